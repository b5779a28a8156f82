/*
 * Turns a stored run into the two records a payment writer takes and runs the writer without
 * letting its exceptions out. The run's row is read first, because its account selects the
 * parameters; the three statements are only stored as text, for the writer to bind and execute
 * later. The password record answers the dialogs through callbacks that collect texts and pick a
 * free file name, so a run needs nobody at the screen.
 */
#include "payments/remittance/form_envio.h"

#include <filesystem>

#include "core/exceptions.h"
#include "core/format.h"
#include "payments/remittance/gerador_pagamento.h"

namespace kapro {

namespace {

// Only the first row is read, so the statement should select by a unique key. It must also have a
// single parameter, bound by position 0. No row gives nullopt, which the caller treats as an error
// for the run but accepts for the account's parameters.
std::optional<RegistroConsulta> Registro(db::Connection& base, const char* sql,
                                         const Variant& chave) {
  auto consulta = base.Prepare(sql);
  consulta->SetParam(0, chave);
  consulta->Execute();
  if (!consulta->Next()) return std::nullopt;
  RegistroConsulta registro;
  for (int c = 0; c < consulta->ColumnCount(); ++c)
    registro.emplace(consulta->ColumnAt(c).Name, consulta->Value(c));
  return registro;
}

}  // namespace

EnvioPagamento CarregaEnvioPagamento(db::Connection& base, double sequencial) {
  EnvioPagamento envio;
  // Borrowed, not owned: the connection must outlive the returned record.
  envio.Base = &base;
  auto pagamento = Registro(
      base, "SELECT * FROM KAPRO_FIN.V_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = :S",
      sequencial);
  if (!pagamento)
    throw Exception("Pagamento eletrônico " + Variant(sequencial).AsString() + " não encontrado");
  envio.Q_Pagamento = std::move(*pagamento);
  envio.Q_Parametro = Registro(base,
                               "SELECT * FROM KAPRO_FIN.V_PARAMETRO_PAGAMENTO "
                               "WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
                               envio.Q_Pagamento.at("SEQUENCIAL_CONTA_CORRENTE"));
  // The run's total and count (titles and transfers) are subqueries of the run's key alone,
  // computed once for the whole walk.
  envio.SQLArquivo =
      "SELECT V.*, "
      "NVL((SELECT SUM(I.VALOR_PAGAMENTO) FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO I "
      "WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO), 0) + "
      "NVL((SELECT SUM(X.VALOR) FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA X "
      "WHERE X.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO), 0) VALOR_TOTAL, "
      "(SELECT COUNT(*) FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO I "
      "WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO) + "
      "(SELECT COUNT(*) FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA X "
      "WHERE X.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO) QTD_PAGAMENTOS "
      "FROM (SELECT * FROM KAPRO_FIN.V_ARQUIVO_PAGAMENTO "
      "WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO) V";
  // UNION also drops duplicates: three titles sharing one modality and purpose give a single batch
  // row.
  envio.SQLLote =
      "SELECT M.MODALIDADE_PAGAMENTO, M.FINALIDADE_DOC "
      "FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO I "
      "JOIN KAPRO_FIN.TITULO_PAGAR_MODALIDADE M "
      "ON M.ID_TITULO_PAGAR_MODALIDADE = I.ID_TITULO_PAGAR_MODALIDADE "
      "WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO "
      "UNION SELECT X.MODALIDADE_PAGAMENTO, X.FINALIDADE_DOC "
      "FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA X "
      "WHERE X.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO ORDER BY 1, 2";
  // Counts the runs of the date that already have a file name, which is set when a run is marked
  // as sent: two sent runs give 3.
  envio.SQLRemessa =
      "SELECT COUNT(*) + 1 REMESSA FROM KAPRO_FIN.PAGAMENTO_ELETRONICO "
      "WHERE DATA_PAGAMENTO = :DATA AND NOME_ARQUIVO IS NOT NULL";
  return envio;
}

void ChamaEscritorPagamento(EnvioPagamento** Envio, SenhaPagamento* Senha,
                            EscritorPagamento escritor) {
  // With a null argument the writer isn't called and Falha keeps its value.
  if (Envio == nullptr || *Envio == nullptr || Senha == nullptr) return;
  try {
    escritor(Envio, Senha);
  } catch (...) {
    Senha->Falha = std::current_exception();
  }
}

// For PG050301.TXT the prefix is PG0503 and the number 1, so PG050302.TXT is tried first. A stem
// of one or two characters is kept whole and numbered from 00.
std::string ProximoNomeLivre(const std::string& nome) {
  const std::filesystem::path caminho(nome);
  const std::string raiz = caminho.stem().string();
  const std::string prefixo = raiz.size() > 2 ? raiz.substr(0, raiz.size() - 2) : raiz;
  int64_t atual = -1;
  if (raiz.size() > 2) TryStrToInt(raiz.substr(raiz.size() - 2), atual);
  for (int64_t numero = atual + 1; numero < 1000; ++numero) {
    std::string sufixo = std::to_string(numero);
    if (sufixo.size() < 2) sufixo.insert(0, 1, '0');
    const auto outro = caminho.parent_path() / (prefixo + sufixo + caminho.extension().string());
    // The name is free only at this moment; GravaArquivo creates the file exclusively and asks
    // again if it was taken meanwhile.
    if (!std::filesystem::exists(outro)) return outro.string();
  }
  throw Exception("Nenhum nome livre para " + nome);
}

SenhaPagamento SenhaConfirmada(std::vector<std::string>& mensagens) {
  SenhaPagamento senha;
  // Held by reference: the vector must outlive the returned record and its copies.
  senha.Mensagem = [&mensagens](TipoMensagem, const std::string& texto) {
    mensagens.push_back(texto);
  };
  senha.RelatorioLog = [&mensagens](db::Connection& base, const RegistroConsulta& pagamento) {
    for (std::string& linha : LinhasRelatorioLog(base, pagamento))
      mensagens.push_back(std::move(linha));
  };
  // Never answers as a cancel; running out of names raises an exception instead.
  senha.OpenDialog1 = [](const std::string& nome) -> std::optional<std::string> {
    return ProximoNomeLivre(nome);
  };
  return senha;
}

}  // namespace kapro
