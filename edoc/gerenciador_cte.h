#pragma once
// The CT-e side of the native manager: the working selection of a CT-e listing, its send
// through the CT-e component (batch, XML, signature, synchronous send, each return applied),
// the resolve that consults each CT-e in processing, the switch of the component's mode, the
// cancellation by event and the number voiding. Every step writes to the manager's progress
// log; the statements are those of situacao_cte.h.
#include <string>

#include "edoc/U_eDoc_Nativo.h"
#include "edoc/situacao_cte.h"
#include "platform/data/query.h"

namespace kapro {

namespace edoc {
// The trip listings both managers show: the closed CT-e of the trips under list key 14, by
// species, series and number; the same of the trips of a load list's invoices
// (:SEQUENCIAL_ROMANEIO); and those trips (ID_CTE_VIAGEM).
const std::string& SqlViagem();
const std::string& SqlViagemRomaneio();
const char* SqlViagensRomaneio();
}  // namespace edoc

class TGerenciadorCTe {
 public:
  explicit TGerenciadorCTe(TF_eDoc_Nativo& tela);
  ~TGerenciadorCTe();
  TGerenciadorCTe(const TGerenciadorCTe&) = delete;
  TGerenciadorCTe& operator=(const TGerenciadorCTe&) = delete;

  // Key 1 rebuilt from the marks of `grade`; the selection reopened.
  data::Query& selecionarCTe(data::DataSet& grade);

  // The mode list of the CT-e: "Normal", "FS-DA", the contingency server of the emitter's
  // state `uf` ("SVC-SP" or "SVC-RS"; none for a state without one), "EPEC", "NFF"; the first
  // item selected.
  void carregarModosCTe(const std::string& uf);
  // The service status of the CT-e component's normal server into lblSefaz and of the
  // contingency server of its state into lblScan; the component's mode is kept.
  void statusServicoCTe();
  // "Atualiza" on the CT-e: the status, the button back after the status timer while the
  // certificate is valid.
  void atualizarStatusCTe();
  // The emission form of the mode list's item.
  TFormaEmissao formaEmissao() const;
  // The component's mode switched to `descricao`, the reason box shown for the contingencies
  // that ask for it and the user told; a failure is shown as an error.
  void alterarModoCTe(const std::string& descricao);

  // The checks of a send ('E') or resolve ('R'); each failing one shows its warning.
  bool validarOperacaoCTe(char operacao);
  // Send: checks, the log cleared, each marked CT-e of `grade` transmitted; a failure re-marks
  // the listing and is logged in red.
  void enviarCTe(data::DataSet& grade);
  // Each row of `grade` (in its order) that is in the selection `sel` built, signed, sent and
  // its return applied (its XML stored once authorised); a return that cannot be applied is
  // logged and the run goes on, any other failure ends it. `r`: the last CT-e's return.
  void transmitirCTe(data::DataSet& grade, data::Query& sel, TRetornoManager& r);
  // Resolve of the selection (only in the Normal form): each CT-e consulted and applied.
  void resolverCTeSelecionados(data::DataSet& grade);
  // One CT-e consulted and its letter applied (typing allowed); failures are logged.
  void resolverCTe(int64_t id, const std::string& chave, TRetornoManager& r);
  // The authority's situation of `chave` normalised for the CT-e `id`; an answer that cannot
  // be read is scanned for its cStat, nProt, key and xMotivo.
  void consultarCTe(const std::string& chave, TRetornoManager& r, int64_t id);
  void exibirResultadoCTe(const TRetornoManager& r);
  // `grade` reopened and the selection's rows marked again.
  void remarcarSelecaoCTe(data::DataSet& grade);
  // The insurer's endorsement of `ctes` and of the pending cancellations (averbacao_cte.h), then
  // `grade` re-marked; a failure is logged (abas_cte_selecao.cpp).
  void AverbaSeguroCTes(data::DataSet& ctes, data::DataSet& grade);

  // Refuses (a warning and a silent abort) a selection with a CT-e not authorised, an empty
  // one, and one with a CT-e sent in SCAN (form 3) while the NF-e form is not SCAN.
  void verificaSelecaoCancelamentoCTe(data::Query& sel);
  // "Cancela" on the CT-e: the checks, the question, the dialog, each CT-e cancelled.
  void cancelarFacadeCTe(data::DataSet& grade);
  // Each CT-e of the selection cancelled once the dialog's answers are confirmed.
  void gerenciaCancelamentoCTe(data::Query& sel, data::DataSet& grade);
  // One authorised CT-e: in processing, the database cancellation in a transaction, the event
  // through the component, committed and marked cancelled when the authority accepts it (101,
  // 135); refused, rolled back and the CT-e consulted: authorised again when the authority holds
  // it authorised, else left in processing, the refusal logged.
  void cancelarCTe(int64_t id);
  // The accepted cancellation recorded (protocol, justification, user, date, letter C) without
  // a commit; another code raises `mensagem`. Returns the code.
  std::string validaRetornoCancelamentoCTe(const std::string& protocolo, const std::string& codigo,
                                           const std::string& mensagem,
                                           const std::string& justificativa, int64_t id,
                                           const std::string& dataCancelamento);
  // The database side of the cancellation (KAPRO_FIS.PKG_CTE.CANCELAR_CTE); a blank
  // justification takes the stored one, else "Erro na Digitação da Nota Fiscal".
  void cancelarCTeBanco(int64_t id, const std::string& dataCancelamento);
  // The justification the event sends (after cancelarCTeBanco).
  const std::string& Justificativa() const { return FJustificativa; }

  // Refuse (a warning and a silent abort) an empty selection and CT-e neither authorised nor
  // cancelled: for the XML export, and for the e-mail unless it follows the authorisation.
  void verificaSelecaoExportaXMLCTe(data::Query& sel);
  void verificaSelecaoReenviarEmailCTe(data::Query& sel, bool aposAutorizacao);
  // "Exporta XML" on the CT-e: the check, the question, the folder, each CT-e's stored XML.
  void exportarXmlFacadeCTe(data::DataSet& grade);
  // Each CT-e's stored XML into `pasta`, named by its key.
  void gerenciaExportacaoCTe(data::Query& sel, const std::string& pasta);
  // Writes `xml` as pasta/nome.xml; a failure is shown and raised as "Problemas ao exportar
  // XML!\r" and the cause.
  void salvarXmlExportado(const std::string& nome, const std::string& pasta,
                          const std::string& xml);

  // "Reenvia Email" on the CT-e: the check, the question, each CT-e mailed to its taker.
  void reenviarEmailFacadeCTe(data::DataSet& grade);
  // Each CT-e of the selection mailed to the taker its role names (after the authorisation
  // only the authorised ones, without log lines).
  void gerenciaReenvioEmailsCte(data::Query& sel, bool aposAutorizacao);
  // The CT-e's XML and its DACTE (in the temporary folder, named by the key) sent through the
  // component to every billing address of `entidade` with the company's mail account. A
  // failure is logged (when `verboso`) and ends this CT-e's e-mails only.
  void enviarEmailCTe(const std::string& chave, bool verboso, const std::string& xml,
                      const Variant& empresa, const std::string& nome, const std::string& numero,
                      const Variant& entidade);
  // "Imprime" on the CT-e: the DACTE of each CT-e authorised or cancelled (or issued in a
  // contingency form) printed on the chosen printer; the others are named in the closing
  // message.
  void imprimeFacadeCTe(data::DataSet& grade);
  // "Preview" on the CT-e: the DACTE of the authorised, cancelled and FS-DA CT-e merged into one
  // PDF and opened; the others in the conference report.
  void previewCTe(data::DataSet& grade);

  // "Inutiliza" on the CT-e: the authority no longer voids CT-e numbers; only the message.
  void inutilizarCTe();
  // A CT-e number range voided through the component (the voiding dialog's callback).
  void prcInutilizarCTe(const std::string& aAno, const std::string& aCNPJCPF,
                        const std::string& aModelo, const std::string& aSerie,
                        const std::string& aNFIni, const std::string& aNFFin,
                        const std::string& aJustificativa, TRetornoManager& pRetorno);

  // The trips of the load list's invoices (Q_VerificaFat_NFe_CTe); with one the manager serves
  // the load list, and its first trip and the load list are kept and its CT-e listed.
  void carregarViagemRomaneio(int romaneio);
  // The trip listing turned to the CT-e of the load list's trips; whether it has any.
  bool habilitaEdoc_Nfe_Cte(int romaneio);
  data::Query Q_VerificaFat_NFe_CTe;
  int v_sequencial_romaneio_viagem = 0;
  double v_id_viagem_romaneio = 0;

  // The CT-e listing of the ids under key 15 that are closed, SEL 1 for those in typing or
  // processing, by number.
  data::Query Q_Cte;
  // The trip listing: the closed CT-e of the trips under key 14, by species, series and number.
  data::Query Q_Viagem;
  data::Query Q_CTeSelecionado;
  // The manager serves a load list: its CT-e go only once their trip's NF-e are authorised.
  bool ServeRomaneio = false;

 private:
  void Log(const std::string& texto, int cor = kCorPreto) { tela_.exibirLog(texto, cor); }
  // The numbers of the selection's CT-e neither authorised nor cancelled, joined by ",", and
  // whether the selection has a row.
  std::pair<std::string, bool> NaoAutorizadas(data::Query& sel);
  // The current CT-e of `sel` has no DACTE yet: neither authorised nor cancelled, in the Normal
  // form.
  static bool Pendente(data::Query& sel);
  // The temporary folder's file of the key (digits only) with the extension.
  static std::string ArquivoTemporario(const std::string& chave, const std::string& extensao);
  db::Connection& conn_;
  TF_eDoc_Nativo& tela_;
  std::string FJustificativa;
};

}  // namespace kapro
