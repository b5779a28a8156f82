/*
 * Shows the manifestation events stored for one access key in a grid, with the web service's
 * answer for the current row in a memo below. The grid and the memo share one data source, so
 * moving in the grid changes the memo. The query is prepared in the constructor but not opened:
 * the caller sets :chave first and then opens it.
 */
#include "inbound/caixa/forms/U_HistoricoManifesto.h"

#include "inbound/nota_entrada.h"

#include "framework/app/form_registry.h"
#include "inbound/caixa/forms/formularios_caixa.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

ui::GridColumn Col(const char* nome, const char* campo, const char* titulo, int largura,
                   const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

}  // namespace

TF_HistoricoManifesto::TF_HistoricoManifesto(db::Connection& conn, QWidget* owner)
    : TF_DetailGrid5(owner), Q_Historico(&conn) {
  setObjectName("F_HistoricoManifesto");
  SetCaption("Histórico de Manifestação do Destinatário");
  // The inherited buttons are reused: B_Grava becomes the refresh button and stays hidden unless
  // the caller shows it.
  B_Novo->hide();
  B_Grava->setText("&Sincronizar");
  B_Grava->hide();
  // The answer is cut to its first 512 characters under its own alias, which is the field the memo
  // is bound to.
  Q_Historico.SQL.SetText(
      std::string("SELECT H.*, ") + entrada::kSqlDescricaoEvento +
      " DESCR_EVENTO, SUBSTR(H.WEBSERVICE_RETORNO, 1, 512) RETORNO_WEB_SERVICE FROM "
      "KAPRO_NFE.HISTORICO_MANIFESTO H WHERE H.CHAVE_ACESSO = :chave ORDER BY H.DATA_EVENTO "
      "DESC");
  cxGridHistorico = new ui::DBGrid("cxGridHistorico", Client());
  cxGridHistorico->SetDataSource(&DS_Historico);
  cxGridHistorico->SetColumns(
      {Col("colChave", "CHAVE_ACESSO", "Chave", 300),
       Col("colEvento", "DESCR_EVENTO", "Evento", 170),
       Col("colDataEvento", "DATA_EVENTO", "Data Evento", 130, "dd/mm/yyyy hh:nn:ss"),
       Col("colUsuario", "USUARIO", "Usuário", 100),
       Col("colJustificativa", "JUSTIFICATIVA", "Justificativa", 220)});
  pnlRetorno = new ui::Panel("pnlRetorno", Client());
  auto* legenda = new ui::Label("lblRetorno", "   Retorno Web Service", pnlRetorno);
  DBMemoRetorno = new ui::DBMemo("DBMemoRetorno", pnlRetorno);
  DBMemoRetorno->SetDataSource(&DS_Historico);
  DBMemoRetorno->SetDataField("RETORNO_WEB_SERVICE");
  DBMemoRetorno->SetReadOnly(true);
  ui::Lay(pnlRetorno, ui::Column({legenda, ui::Grow(DBMemoRetorno)}));
  ui::Lay(Client(), ui::Column({ui::Grow(cxGridHistorico), pnlRetorno}));
  resize(960, 460);
}

TF_HistoricoManifesto::~TF_HistoricoManifesto() {
  // The controls go first, while the query and data source they are bound to, both members, still
  // exist.
  DestroyControls();
}

void TF_HistoricoManifesto::B_GravaClick() {
  // The key is taken from the parameter, not from the member, because a caller may have set only
  // the parameter.
  chave = Q_Historico.ParamByName("chave").AsString();
  Q_Historico.Close();
  Q_Historico.ParamByName("chave").SetAsString(chave);
  Q_Historico.Open();
}

namespace {

// The history of CHAVE as the inbox's pages open it; SINCRONIZAR=1 shows "&Sincronizar", as
// the invoice page does.
void AbreHistorico(db::Connection& conn, const ArgumentosForm& argumentos) {
  TF_HistoricoManifesto f(conn);
  // CHAVE is required: at() throws when it is missing, whereas SINCRONIZAR is compared with 1 to
  // decide the button.
  f.Q_Historico.ParamByName("chave").SetAsString(argumentos.at("CHAVE"));
  f.B_Grava->setVisible(ArgumentoNumero(argumentos, "SINCRONIZAR") == 1);
  f.Q_Historico.Open();
  f.ShowModal();
}

const RegistraForm kHistorico("TF_HistoricoManifesto", {"CHAVE", "SINCRONIZAR"}, AbreHistorico);

}  // namespace

void LigaFormHistoricoManifesto() {}

}  // namespace kapro
