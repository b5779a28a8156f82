#pragma once
// The MDF-e side of the native manager: every operation on the manager's selection through the
// MDF-e component: the send (batch, XML, signature, synchronous send, the return applied), the
// resolve of the manifests left in processing, the cancellation and closing events, the e-mail,
// the preview, the mode switch and the service status. The listing, its marks, the selection and
// its checks, the trip's manifests and the further driver (through the e-document server) are
// the manager's own (`TF_eDoc`). Every step writes to the manager's progress log.
#include <string>

#include "edoc/U_eDoc_Nativo.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"

namespace kapro {

namespace edoc {
struct TMDFe;
}

class TGerenciadorMDFe {
 public:
  explicit TGerenciadorMDFe(TF_eDoc_Nativo& tela);
  ~TGerenciadorMDFe();
  TGerenciadorMDFe(const TGerenciadorMDFe&) = delete;
  TGerenciadorMDFe& operator=(const TGerenciadorMDFe&) = delete;

  // The listing, its marks and the selection are the manager's (`TF_eDoc`): Q_MDFe and
  // Q_MDFeSelecionado below are its queries.

  // ---- Emission form, mode and status ----
  void carregarModosMDFe();
  void alterarModoMDFe(const std::string& descricao);
  void statusServicoMDFe();
  void atualizarStatusMDFe();

  // ---- Send and resolve ----
  void enviarMDFe();
  // Each row of the grid, in its order, that is in the selection `sel`: built, signed, sent and
  // its return applied; any failure ends the run with its text. `r`: the last return.
  void gerenciarEnvioMDFe(data::Query& sel, TRetornoManager& r);
  void resolverMDFe();
  void resolverMDFeDocumento(int64_t id, const std::string& chave, TRetornoManager& r);
  void consultarMDFe(const std::string& chave, TRetornoManager& r, int64_t id);

  // ---- Situations (each committed on its own) ----
  void setarFormaEmissaoMDFe(edoc::TMDFe& mdfe, const TFormaEmissao& forma);
  void setarSituacaoMDFeProcessamento(int64_t id);
  void setarSituacaoMDFeAutorizado(const TRetornoManager& r);
  void setarSituacaoMDFeDenegado(int64_t id);
  void setarSituacaoMDFeCancelado(const std::string& chave, const std::vector<std::string>& xml,
                                  int64_t id, const std::string& dataCancelamento);
  void setarSituacaoMDFeDigitacao(int64_t id);
  void setarSituacaoMDFeEncerrado(const TRetornoManager& r);
  void aplicarSituacaoMDFe(const TRetornoManager& r, bool permiteDigitacao);
  void exibirResultadoMDFe(const TRetornoManager& r);

  // ---- Cancellation and closing ----
  void cancelarMDFeSelecionados();
  void cancelarMDFe(int64_t id);
  // Code 135 records the cancellation (no commit) and is true; any other is false.
  bool validaRetornoCancelamentoMDFe(const TRetornoManager& r, const std::string& justificativa,
                                     int64_t id);
  void encerrarFacade();
  void encerrarMDFe(int64_t id);

  // ---- Export, e-mail and preview ----
  void exportarXmlFacadeMDFe();
  void reenviarEmailFacadeMDFe();
  void gerenciaReenvioEmailsMDFe(data::Query& sel, bool aposAutorizacao);
  void enviarEmailMDFe(const std::string& chave, int64_t id, const std::string& xml,
                       const Variant& empresa, const std::string& numero, bool verboso);
  void previewMDFe();

  data::Query &Q_MDFe, &Q_MDFeSelecionado;

 private:
  void Log(const std::string& texto, int cor = kCorPreto) { tela_.exibirLog(texto, cor); }
  // The manifest's XML file of the component's recipient folder into ARQUIVO_MDFE; its text.
  std::string salvarXmlMDFe(int64_t id, const std::string& chave);
  // The time zone of the row's company state (UF; EMITENTE_UF when empty).
  std::string Fuso(data::DataSet& q);
  db::Connection& conn_;
  TF_eDoc_Nativo& tela_;
};

}  // namespace kapro
