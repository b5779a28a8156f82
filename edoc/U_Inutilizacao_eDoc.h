#pragma once
// TF_Inutilizacao_eDoc: voids a range of NF-e (or NFS-e) numbers at the tax authority through
// the e-document server, or for the native manager through its fiscal component, and keeps the
// accepted voidings in KAPRO_MAT.INUTILIZACAO_NFE.
#include <functional>
#include <optional>
#include <string>

#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/servidor_edoc.h"
#include "framework/forms/C_Global_Form7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

namespace edoc {
// A voiding answer fails when it holds "EXCEPTION", a rejection ("REJEICAO", "Rejeição" in any
// case) or no "|102|": the error is the answer less its first two comma-separated fields.
void ValidaRespostaInutilizacao(const std::string& retorno);
// The protocol and the return text of an accepted answer ("|" and ";" read as blanks): the
// protocol is the first word; the text follows the first comma (NF-e) or the next word (CT-e).
void LeRespostaInutilizacao(const std::string& retorno, bool cte, std::string& protocolo,
                            std::string& texto);
// The e-document server of a parameters row (EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO,
// EDOC_SENHA, EDOC_DELIMITADOR, CNPJ).
ConfiguracaoServidor ConfiguracaoDosParametros(data::DataSet& p);
// The entry checks of both voiding dialogs, each failure shown: initial, final, series, the
// emitter (CT-e: `temEmitente` given), final not below initial, a reason of 15 characters.
bool ValidaEntradaInutilizacao(const std::string& serie, const std::string& inicial,
                               const std::string& final, const std::string& motivo,
                               std::optional<bool> temEmitente);
// Runs a dialog's voiding: true when it went through; an abort, or a failure shown with its
// cause, gives false.
bool ExecutaInutilizacao(const std::function<void()>& inutilizar);
}  // namespace edoc

class TF_Inutilizacao_eDoc : public TCF_Global_Form7 {
 public:
  TF_Inutilizacao_eDoc(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Inutilizacao_eDoc() override;

  // 0 NF-e, any other value NFS-e.
  void setarTipoInutilizacao(double tipo);
  // The NF-e voiding of the native manager (year, CNPJ, model, series, first, last number,
  // reason), answered with the authority's outcome; unset, the e-document server voids.
  using TEventoInutilizacaoNFe = std::function<TRetornoManager(
      const std::string& aAno, const std::string& aCNPJCPF, const std::string& aModelo,
      const std::string& aSerie, const std::string& aNFIni, const std::string& aNFFin,
      const std::string& aJustificativa)>;
  TEventoInutilizacaoNFe OnInutilizarNFe;
  // Checks the entry and voids the range; false when refused or failed (nothing stored).
  bool inutiliza();
  void validaException(const std::string& retorno);
  void validaRetornoInutilizacao(const std::string& retorno);
  void FormShow();

  ui::SpeedButton* B_Inutilizar;
  ui::Edit *edtSerie, *edtFaixaInicial, *edtFaixaFinal, *edtMotivo;
  ui::ComboBox* cbxOperacao;
  ui::DBGrid* gridHistorico;
  data::Query Q_Historico;
  data::DataSource DS_Historico;
  std::string ServerURL;
  std::string ultimoProtocolo, ultimoRetorno;

 private:
  void inutilizarFaixa();
  // Stores the accepted voiding with its protocol (and the native return's XML) and clears the
  // entry.
  void registraInutilizacao(const std::string& protocolo, const std::string& xml);
  db::Connection& conn_;
  double tipo_ = 0;
};

}  // namespace kapro
