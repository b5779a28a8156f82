/*
 * Reads the remittance's instructions with one query and sends them to the boleto service as one
 * batch. The occurrence code of the last row picks the sender: write-off, registration, or an
 * alteration carrying the instruction details. All the rows are in memory before any sender runs.
 * Messages and file choices of the senders go back to the caller through the callbacks in
 * `opcoes`.
 */
#include "collection/remittance/servico_web_remessa.h"

#include <algorithm>
#include <filesystem>

#include "collection/remittance/acoes_remessa.h"
#include "collection/webservice/U_PlugBoleto.h"
#include "core/exceptions.h"

namespace kapro {

namespace {

// The remittance's instructions as the detail form's grid lists them, with the service's code
// of each instruction and the title's id at the service.
const std::string kSqlInstrucoes =
    "SELECT /*PRG# 7572*/ T.ID_INTEGRACAO_PLUGBOLETO, I.COMPLEMENTO, I.SEQUENCIAL_REMESSA, "
    "T.CODIGO_EMPRESA, I.CODIGO_INSTRUCAO_COBRANCA, IC.OCORRENCIA_PLUGBOLETO, "
    "(SELECT COUNT(*) FROM KAPRO_FIN.V_TIPO_INSTRUCAO_PLUGBOLETO V "
    "WHERE V.OCORRENCIA_PLUGBOLETO = IC.OCORRENCIA_PLUGBOLETO) AS CADASTRADA "
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
    "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
    "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
    "WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND NVL(T.SITUACAO_APROVACAO, 'A') = 'A' "
    "AND " +
    std::string(kSqlInstrucaoAprovada) + "ORDER BY T.NUMERO_TITULO, I.SEQUENCIAL_INSTRUCAO_RECEBER";

// The occurrence stays a Variant because it can be null in the charge instruction's registration.
// `Cadastrada` then turns out false, as a null matches no row of V_TIPO_INSTRUCAO_PLUGBOLETO, and
// the remittance is refused before the code is converted to a number.
struct Linha {
  InstrucaoPlugBoleto Instrucao;
  Variant Ocorrencia;
  bool Cadastrada = false;
};

std::vector<Linha> LeInstrucoes(db::Connection& conn, double sequencialRemessa) {
  // Values are read by position, 0 to 6, so the order of the columns in kSqlInstrucoes must change
  // together with this loop. A title without a company gets company 0.
  auto q = conn.Prepare(kSqlInstrucoes);
  q->SetParam("SEQUENCIAL_REMESSA", Variant(sequencialRemessa));
  q->Execute();
  std::vector<Linha> linhas;
  while (q->Next())
    linhas.push_back({{q->Value(0).AsString(), q->Value(1).AsString(), q->AsFloat(2),
                       q->Value(3).IsNull() ? 0 : q->AsFloat(3), q->AsFloat(4)},
                      q->Value(5),
                      q->AsFloat(6) > 0});
  q->Close();
  return linhas;
}

}  // namespace

bool EnviaRemessaServicoWeb(db::Connection& conn, double sequencialRemessa, double empresa,
                            const std::string& tipoRemessa, const OpcoesGeracao& opcoes) {
  const auto mensagem = [&](const std::string& texto, TtipoMensagem tipo) {
    if (opcoes.Mensageiro) opcoes.Mensageiro(texto, tipo);
  };
  const std::vector<Linha> linhas = LeInstrucoes(conn, sequencialRemessa);
  if (linhas.empty()) {
    mensagem("A remessa não tem instruções a enviar ao banco.", TtipoMensagem::alerta);
    return false;
  }
  // The list is not empty at this point, so reading the first row is valid; the order of these two
  // checks matters.
  if (!linhas.front().Cadastrada) {
    mensagem("Esse Tipo de Instrução não esta Cadastrada! Verifique", TtipoMensagem::alerta);
    return false;
  }
  ContextoPlugBoleto contexto{conn, {}, {}, CnpjEmpresa(conn, empresa)};
  // Without a configuration source the context keeps its default settings.
  if (opcoes.ConfiguracaoServicoWeb)
    contexto.Configuracao = LeConfiguracaoPlugBoleto(opcoes.ConfiguracaoServicoWeb);
  contexto.Interacao.Mensagem = [&](const std::string& texto, const std::string&,
                                    TtipoMensagem tipo) { mensagem(texto, tipo); };
  // A folder given in `opcoes.Pasta` wins and nobody is asked. Otherwise the user chooses,
  // starting from the company's remittance folder; with neither a folder nor a chooser there is no
  // file name. The callbacks capture local variables by reference, so they must not be kept after
  // this function returns.
  contexto.Interacao.SalvarComo = [&](const std::string& nome) -> std::optional<std::string> {
    if (!opcoes.Pasta.empty()) return (opcoes.Pasta / nome).string();
    if (!opcoes.EscolheArquivo) return std::nullopt;
    const std::string pasta =
        conn.SelectValue(
                "SELECT DIRETORIO_REMESSA FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
                {Variant(empresa)})
            .AsString();
    return opcoes.EscolheArquivo(pasta, nome);
  };
  contexto.Interacao.PastaPrograma = opcoes.PastaPrograma;
  const ModoPlugBoleto modo =
      tipoRemessa == "PA" ? ModoPlugBoleto::Automatico : ModoPlugBoleto::Manual;
  try {
    // A remittance holds one kind of instruction: the last row's.
    const int ocorrencia = static_cast<int>(linhas.back().Ocorrencia.AsInteger());
    // An alteration needs each instruction's own data, so rows are passed on one by one, even when
    // two belong to the same title. Codes 98 and 99 act on whole titles and need just their ids.
    if (ocorrencia != 98 && ocorrencia != 99) {
      std::vector<InstrucaoPlugBoleto> instrucoes;
      for (const Linha& l : linhas) instrucoes.push_back(l.Instrucao);
      return EnviaAlteracaoPlugBoleto(contexto, instrucoes, ocorrencia, modo);
    }
    // Ids keep the order of their first appearance, that of the title number: rows A, A, B give A,
    // B.
    std::vector<std::string> ids;  // each title once
    for (const Linha& l : linhas)
      if (std::find(ids.begin(), ids.end(), l.Instrucao.IdIntegracao) == ids.end())
        ids.push_back(l.Instrucao.IdIntegracao);
    return ocorrencia == 98
               ? EnviaBaixaPlugBoleto(contexto, ids, sequencialRemessa, modo, empresa)
               : EnviaRemessaPlugBoleto(contexto, ids, sequencialRemessa, modo, empresa);
  } catch (const Exception& e) {
    // Just what fails inside the try ends as a message and false. An error while reading the
    // instructions, the tax number or the configuration goes up to the caller.
    mensagem(e.what(), TtipoMensagem::erro);
    return false;
  }
}

}  // namespace kapro
