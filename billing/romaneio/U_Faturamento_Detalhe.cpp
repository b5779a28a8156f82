/*
 * Lists the orders under a load list and, when the configuration forma_faturamento is "P", lets a
 * shipped order be returned to shipping. The registration at the end opens the query before
 * showing the form; FormShow then reads the configuration. From there each move in the grid
 * decides again whether the button is enabled. The click clears the EXPEDIDO mark, reads the list
 * again and returns to the same order.
 */
#include "billing/romaneio/U_Faturamento_Detalhe.h"

#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// NVL takes the master of a load list, or the load list itself when it has none. Asked for 100, it
// returns the orders of 100 and those of 101 whose master is 100; asked for 101, it does not
// return 101's own orders. The outer joins keep orders without a matching customer or
// representative, and a SITUACAO outside the four letters shows an empty description.
constexpr const char* kSqlPedido =
    "SELECT P.SEQUENCIAL_ROMANEIO, P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO, "
    "P.DATA_EMISSAO, P.DATA_CHEGADA, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL, "
    "P.CODIGO_REPRESENTANTE, RE.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, P.SITUACAO, "
    "NVL(P.EXPEDIDO, 0) EXPEDIDO, CASE P.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'E' THEN "
    "'EXPEDIDO' WHEN 'F' THEN 'FATURADO' WHEN 'C' THEN 'CANCELADO' END SITUACAO_PEDIDO FROM "
    "KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
    "P.SEQUENCIAL_ROMANEIO LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE "
    "WHERE NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, "
    "R.SEQUENCIAL_ROMANEIO) = :sequencial_romaneio ORDER BY P.ORDEM_CARREGAMENTO, "
    "P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_PEDIDO";

// A width of 0 fits the column to its caption and its values.
ui::GridColumn Coluna(const char* campo, const char* legenda, int largura) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  return c;
}

}  // namespace

TF_Faturamento_Detalhe::TF_Faturamento_Detalhe(db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner), Q_Pedido(&conn), conn_(conn) {
  setObjectName("F_Faturamento_Detalhe");
  SetCaption("Detalhe do Romaneio");
  resize(1100, 420);
  b_volta_expedicao =
      ToolBar1->AddButton("b_volta_expedicao", "&Voltar para Expedição", "Continuar Expedição");
  Q_Pedido.SQL.SetText(kSqlPedido);
  // Set as an event because the click closes and opens the query again, and the date formats are
  // then put on the fields after each opening.
  Q_Pedido.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"DATA_EMISSAO", "DATA_CHEGADA"})
      if (data::Field* f = q.FindField(c)) f->DisplayFormat = "dd/mm/yyyy";
  };
  Q_Pedido.AfterScroll = [this](data::DataSet&) { Q_PedidoAfterScroll(); };
  DBGrid2 = new ui::DBGrid("DBGrid2", Client());
  DBGrid2->SetDataSource(&DS_Pedido);
  DBGrid2->SetReadOnly(true);
  DBGrid2->SetColumns(
      {Coluna("SEQUENCIAL_ROMANEIO", "Romaneio", 70), Coluna("NUMERO_PEDIDO", "Número Pedido", 95),
       Coluna("ORDEM_CARREGAMENTO", "Sequência", 70), Coluna("DATA_EMISSAO", "Data Emissão", 0),
       Coluna("DATA_CHEGADA", "Data Chegada", 0), Coluna("CODIGO_CLIENTE", "Cliente", 60),
       Coluna("RAZAO_SOCIAL", "Razão Social", 240), Coluna("CODIGO_REPRESENTANTE", "Agente", 60),
       Coluna("RAZAO_SOCIAL_REPRESENTANTE", "Razão Social", 180),
       Coluna("SITUACAO_PEDIDO", "Situação", 85)});
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid2)}));
  b_volta_expedicao->OnClick = [this] { RunAction([this] { b_volta_expedicaoClick(); }); };
}

// The grid refers to DS_Pedido and Q_Pedido, which are destroyed before the base class, so the
// controls have to go here.
TF_Faturamento_Detalhe::~TF_Faturamento_Detalhe() {
  DestroyControls();
}

void TF_Faturamento_Detalhe::FormShow() {
  // A missing configuration becomes an empty text, which hides the button as any value other than
  // "P" does.
  const Variant forma = LeConfiguracao(conn_, "forma_faturamento");
  v_forma_faturamento = forma.IsNullOrEmpty() ? std::string() : forma.AsString();
  b_volta_expedicao->setVisible(v_forma_faturamento == "P");
  // The query may have been opened before the form was shown, when the billing mode was still
  // empty and the scroll event returned at once. This call sets the button for the first row.
  Q_PedidoAfterScroll();
}

void TF_Faturamento_Detalhe::Q_PedidoAfterScroll() {
  if (v_forma_faturamento != "P") return;
  // The tests for an open query with rows come first, so no field is read without a current row.
  // An order 'F' with EXPEDIDO 1 keeps the button enabled and is refused in the click with an
  // explanation; an order 'A' with EXPEDIDO 0 disables it.
  b_volta_expedicao->setEnabled(Q_Pedido.Active() && !Q_Pedido.IsEmpty() &&
                                Q_Pedido.FieldByName("SITUACAO").AsString() != "C" &&
                                Q_Pedido.FieldByName("EXPEDIDO").AsFloat() != 0);
}

void TF_Faturamento_Detalhe::b_volta_expedicaoClick() {
  // The method is public and can be called without the button, so the button's state is checked
  // again. In Qt isHidden looks at the button's own state, while isVisible would also be false
  // when its window is not shown.
  if (b_volta_expedicao->isHidden() || !b_volta_expedicao->isEnabled()) return;
  if (Q_Pedido.FieldByName("SITUACAO").AsString() == "F") {
    ui::MessageDlg(
        "ATENÇÃO: É necessário desfazer o faturamento deste pedido antes de voltar para "
        "expedição.!",
        ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  // Kept before the query closes, as both the update and the search for the row afterwards need
  // it.
  const Variant pedido = Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").Value();
  // The order back to shipping, committed at once.
  conn_.ExecSQL(
      "UPDATE /*PRG #7843*/ KAPRO_VEN.PEDIDO SET EXPEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = "
      ":sequencial_pedido",
      {pedido});
  Q_Pedido.Close();
  Q_Pedido.Open();
  // Opening again starts at the first row, so the cursor is brought back to the order just
  // changed.
  Q_Pedido.Locate("SEQUENCIAL_PEDIDO", {pedido});
  // Evaluates the button on the fresh row whether or not the search moved the cursor; with
  // EXPEDIDO now 0 it becomes disabled.
  Q_PedidoAfterScroll();
}

namespace {

// The constructor of this constant registers the form during static initialisation, before
// anything asks for it by name. The load list parameter must be set before Open, and the form
// lives only until ShowModal returns.
const RegistraForm kRegistro("TF_Faturamento_Detalhe", {"SEQUENCIAL_ROMANEIO"},
                             [](db::Connection& conn, const ArgumentosForm& a) {
                               TF_Faturamento_Detalhe form(conn);
                               form.Q_Pedido.ParamByName("sequencial_romaneio")
                                   .SetAsFloat(ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO"));
                               form.Q_Pedido.Open();
                               form.ShowModal();
                             });

}  // namespace

// The body is empty on purpose: a call from another file makes the linker keep this object file
// when it comes from a static library, and with it the registration above.
void LigaFormResumoRomaneio() {}

}  // namespace kapro
