#include "libs/bancora/host_retorno.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collection/returns/U_ArquivoRetorno.h"
#include "collection/returns/U_ArquivoRetornoDetalhe.h"
#include "collection/returns/importa_retorno.h"
#include "core/format.h"
#include "core/pasta_privada.h"
#include "framework/app/U_Global_Library.h"
#include "framework/app/saida_host.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

namespace kapro {
namespace {

// The confirming user who chooses the given file and declines the offer to process the return
// after its import (the command processes it itself, see Processa).
class UsuarioRetorno : public UsuarioConfirma {
 public:
  explicit UsuarioRetorno(std::string arquivo) : arquivo_(std::move(arquivo)) {}

  ui::ModalResult Message(const ui::MessageRequest& request) override {
    const ui::ModalResult r = UsuarioConfirma::Message(request);
    if (request.text == "Deseja processar o retorno?") {
      Mensagens.pop_back();
      return ui::ModalResult::No;
    }
    return r;
  }
  const std::string& Arquivo() const { return arquivo_; }
  std::optional<std::string> ChooseFile(const ui::FileRequest& request) override {
    if (request.kind == ui::FileRequest::Kind::Open) return arquivo_;
    return UsuarioConfirma::ChooseFile(request);
  }

 private:
  std::string arquivo_;
};

// Whether `arquivo` lies in a version-control checkout (a folder above it holds .git).
bool NumRepositorio(const std::filesystem::path& arquivo) {
  for (std::filesystem::path p = arquivo.parent_path(); !p.empty(); p = p.parent_path()) {
    std::error_code erro;
    if (std::filesystem::exists(p / ".git", erro)) return true;
    if (p == p.root_path()) break;
  }
  return false;
}

// The return's file as its log and its row name it.
void NomeiaArquivo(db::Connection& conn, double retorno, const std::string& arquivo) {
  const Variant r(static_cast<int64_t>(retorno));
  conn.ExecSQL("UPDATE KAPRO_FIN.LOG_RETORNO SET ARQUIVO = :A WHERE SEQUENCIAL_RETORNO = :R",
               {Variant(arquivo), r});
  conn.ExecSQL("UPDATE KAPRO_FIN.RETORNO SET NOME_ARQUIVO = :A WHERE SEQUENCIAL_RETORNO = :R",
               {Variant(arquivo), r});
}

// Processes the return of `arquivo`. Processing reads and renames to .BAK the file the return's
// log names: a file of a checkout (the demo's) is processed from a copy, so the checkout stays
// as it is, and the return then names the file itself, as a desk's run does.
void Processa(db::Connection& conn, TF_ArquivoRetornoDetalhe& form, double retorno,
              const std::string& arquivo, std::vector<std::string>& resultado) {
  NomeiaArquivo(conn, retorno, arquivo);
  if (!NumRepositorio(arquivo)) {
    form.B_ProcessarRetorno->Click();
    return;
  }
  resultado.push_back(arquivo +
                      " está num repositório: processa-se uma cópia, e o arquivo fica como está");
  struct Pasta {
    std::filesystem::path caminho;
    ~Pasta() {
      std::error_code erro;
      std::filesystem::remove_all(caminho, erro);
    }
  } pasta{PastaTemporariaPrivada() + "erp-host-retorno-" + std::to_string(getpid())};
  GarantePastaPrivada(pasta.caminho.string());
  const std::filesystem::path copia = pasta.caminho / std::filesystem::path(arquivo).filename();
  std::filesystem::copy_file(arquivo, copia, std::filesystem::copy_options::overwrite_existing);
  NomeiaArquivo(conn, retorno, copia.string());
  try {
    form.B_ProcessarRetorno->Click();
  } catch (...) {
    NomeiaArquivo(conn, retorno, arquivo);
    throw;
  }
  NomeiaArquivo(conn, retorno, arquivo);
}

// The desk's way past lines whose title was not found, which stop the processing: the clerk
// ticks them in the grid, excludes them ("Excluir") and processes again. True when a line of
// the run rejected was such a line and is now excluded; each is named in the result.
bool ExcluiNaoLocalizados(TF_ArquivoRetornoDetalhe& form, std::vector<std::string>& resultado) {
  data::Query& linhas = form.cdsRetorno;
  bool marcou = false;
  for (linhas.First(); !linhas.Eof(); linhas.Next()) {
    const bool semTitulo = linhas.FieldByName("SEQUENCIAL_TITULO_RECEBER").IsNull() ||
                           linhas.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat() <= 0;
    if (!semTitulo || linhas.FieldByName("REJEITADO").AsString() != "1") continue;
    linhas.Edit();
    linhas.FieldByName("SELECIONA").SetValue(Variant(1));
    linhas.Post();
    resultado.push_back("excluída	linha " + linhas.FieldByName("LINHA").AsString() +
                        "	título não localizado");
    marcou = true;
  }
  if (marcou) form.btnExcluir->Click();
  return marcou;
}

// Processes the return; with `excluir`, a run rejected by lines whose title was not found runs
// again without them, as the desk's clerk would.
void ProcessaExcluindo(db::Connection& conn, TF_ArquivoRetornoDetalhe& form, double retorno,
                       const std::string& arquivo, bool excluir,
                       std::vector<std::string>& resultado) {
  Processa(conn, form, retorno, arquivo, resultado);
  if (excluir && !form.UltimoProcessamento.Processado && ExcluiNaoLocalizados(form, resultado))
    Processa(conn, form, retorno, arquivo, resultado);
}

// The first `colunas` columns of each row of the query for the return, tab-separated, below
// the header of their kind.
void Linhas(db::Connection& conn, const std::string& sql, double retorno, int colunas,
            const std::string& cabecalho, std::vector<std::string>& destino) {
  auto q = conn.Prepare(sql);
  q->SetParam("R", Variant(static_cast<int64_t>(retorno)));
  q->Execute();
  for (bool primeira = true; q->Next(); primeira = false) {
    if (primeira) destino.push_back(cabecalho);
    std::string texto;
    for (int c = 0; c < colunas; ++c) texto += (c ? "\t" : "") + CelulaSaida(*q, c);
    destino.push_back(texto);
  }
}

// The log items of the return the detail form processed (each posted, held for the clerk or
// ignored), and its summary.
void Postados(db::Connection& conn, const TF_ArquivoRetornoDetalhe& form, double retorno,
              std::vector<std::string>& destino) {
  const ResultadoProcessamento& p = form.UltimoProcessamento;
  Linhas(conn,
         "SELECT CASE WHEN I.MOTIVO = '" + std::string(kMotivoRetidaConferencia) +
             "' THEN 'retido' WHEN I.MOTIVO = 'Linha Ignorada' THEN 'ignorado' ELSE 'postado' "
             "END, I.SEQUENCIAL_TITULO_RECEBER, I.CODIGO_OCORRENCIA, I.VALOR_PAGO, "
             "CASE WHEN I.LIQUIDADO = 1 THEN 'Sim' WHEN I.LIQUIDADO = 0 THEN 'Não' END, I.MOTIVO "
             "FROM KAPRO_FIN.LOG_RETORNO_ITEM I "
             "INNER JOIN KAPRO_FIN.LOG_RETORNO L ON L.ID_LOG_RETORNO = I.ID_LOG_RETORNO "
             "WHERE L.SEQUENCIAL_RETORNO = :R ORDER BY I.ID_LOG_RETORNO_ITEM",
         retorno, 6,
         CabecalhoSaida("postado", {"título", "ocorrência", "valor pago", "liquidado", "motivo"}),
         destino);
  destino.push_back(std::string(p.Processado ? "processado" : "não processado") + "\t" +
                    std::to_string(p.Postados) + " linha(s) postada(s)\t" +
                    std::to_string(p.Retidos) + " retida(s) para conferência\t" +
                    std::to_string(p.Rejeitados) + " rejeitada(s)\t" + std::to_string(p.Excluidos) +
                    " ignorada(s)");
}

}  // namespace
}  // namespace kapro

int Ex_Host_ImportaRetorno(double sequencialContaCorrente, const char* arquivo, bool processar,
                           bool excluirNaoLocalizados, LinhaRetornoHost linha, void* contexto,
                           ProgressoRetornoHost progresso) {
  using namespace kapro;
  UsuarioRetorno usuario(arquivo ? arquivo : "");
  std::vector<std::string> resultado;
  bool sucesso = false;
  db::Connection* transacao = nullptr;  // the connection of the new return's transaction
  {
    ui::ScopedDialogs escopo(usuario);
    ui::ModalRunner janelas;
    janelas.SetFallback([](QWidget* janela) { ui::CloseWindow(janela); });
    ui::Guard([&] {
      db::Connection& conn = Global_Library->DBXConnection;
      auto conta = conn.Prepare(
          "SELECT A.CODIGO_BANCO, CC.CODIGO_EMPRESA FROM KAPRO_FIN.CONTA_CORRENTE CC "
          "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
          "WHERE CC.SEQUENCIAL_CONTA_CORRENTE = :CONTA");
      conta->SetParam("CONTA", Variant(static_cast<int64_t>(sequencialContaCorrente)));
      conta->Execute();
      if (!conta->Next()) {
        resultado.push_back("Conta Corrente não encontrada! ");
        return;
      }
      const double banco = conta->AsFloat(0), empresa = conta->AsFloat(1);
      conta->Close();
      // A file whose return was imported and not processed (a run stopped in between) is
      // that return's to process, not a new one's to import.
      const double pendente = RetornoPendenteDoArquivo(conn, sequencialContaCorrente,
                                                       DigestDoArquivoRetorno(usuario.Arquivo()));
      if (pendente > 0 && processar) {
        TF_ArquivoRetornoDetalhe form(conn, pendente, empresa);
        resultado.push_back("retorno " + FormatFloat("0", pendente) +
                            "\timportado antes e não processado: processando");
        ProcessaExcluindo(conn, form, pendente, usuario.Arquivo(), excluirNaoLocalizados,
                          resultado);
        Postados(conn, form, pendente, resultado);
        sucesso = form.UltimoProcessamento.Processado;
        return;
      }
      // The return is made for this file alone: its row commits with the file's rows, and a
      // refused file or a stop before then leaves none behind.
      conn.StartTransactionWithoutWriteLock();
      transacao = &conn;
      double retorno = 0;
      {
        TF_ArquivoRetorno lista(conn);
        lista.SelecionaEmpresa(empresa);
        lista.nedtCodBanco->SetText(FormatFloat("0", banco));
        retorno = lista.NovoRetorno(sequencialContaCorrente, false);
      }
      TF_ArquivoRetornoDetalhe form(conn, retorno, empresa);
      if (progresso)
        form.AoProgredir = [&](size_t lidas, size_t total) { progresso(lidas, total, contexto); };
      form.B_ImportarArquivo->Click();
      if (!form.UltimaImportacao.Importado) {
        conn.Rollback();
        conn.ExecSQL("DELETE FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                     {Variant(static_cast<int64_t>(retorno))});
        conn.ExecSQL("DELETE FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                     {Variant(static_cast<int64_t>(retorno))});
        return;
      }
      // The Nulls of the errors are typed as the columns beside them, so the server keeps
      // those whole numbers.
      Linhas(conn,
             "SELECT 'linha', A.LINHA, A.CODIGO_OCORRENCIA, A.NOSSO_NUMERO, "
             "A.SEQUENCIAL_TITULO_RECEBER, A.VALOR_PAGO, "
             "CASE WHEN A.SITUACAO = 'O' THEN 'OK' WHEN A.SITUACAO = 'R' THEN 'Rejeitado' "
             "WHEN A.EXECUTA_MOV_BANCARIO = 1 THEN 'liquida' ELSE 'instrução' END, "
             "A.OBS_IMPORTACAO, A.ID_ARQUIVO_RETORNO AS ORDEM "
             "FROM KAPRO_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :R "
             "UNION ALL SELECT 'erro', E.LINHA, CAST(NULL AS NUMBER(4)), NULL, "
             "CAST(NULL AS NUMBER(15)), NULL, 'erro', E.MENSAGEM, "
             "E.ID_LOG_RETORNO_ERRO FROM KAPRO_FIN.LOG_RETORNO_ERRO E "
             "INNER JOIN KAPRO_FIN.LOG_RETORNO L ON L.ID_LOG_RETORNO = E.ID_LOG_RETORNO "
             "WHERE L.SEQUENCIAL_RETORNO = :R ORDER BY 2, 1 DESC, 9",
             retorno, 8,
             CabecalhoSaida("linha", {"linha do arquivo", "ocorrência", "nosso número", "título",
                                      "valor pago", "situação", "observação"}),
             resultado);
      resultado.push_back("retorno " + FormatFloat("0", retorno) + "\t" +
                          std::to_string(form.UltimaImportacao.Linhas) +
                          " linha(s) importada(s)\t" + std::to_string(form.UltimaImportacao.Erros) +
                          " linha(s) com erro");
      sucesso = !processar;
      if (!processar) return;
      ProcessaExcluindo(conn, form, retorno, usuario.Arquivo(), excluirNaoLocalizados, resultado);
      Postados(conn, form, retorno, resultado);
      sucesso = form.UltimoProcessamento.Processado;
    });
    // A stop between the return's row and its file's rows keeps neither.
    if (transacao && transacao->InTransaction()) transacao->Rollback();
  }
  for (const std::string& m : usuario.Mensagens) linha(m.c_str(), contexto);
  for (const std::string& r : resultado) linha(r.c_str(), contexto);
  return sucesso ? 0 : 1;
}
