/*
 * Turns the layout and page format chosen on screen into one of three outputs for the orders the
 * query holds. Showing the form reads the orders once to learn the company's print model, and
 * either button reads them again before it prints or previews. The dot-matrix layout goes straight
 * to its own routine; the other layouts build a report object and end in Emite, which marks the
 * orders as printed once the print call succeeds. Positions in the radio groups double as layout
 * constants and enum values, so items, constants and enum have to keep the same order.
 */
#include "sales/U_DigitacaoPedidoParametroRelatorio.h"

#include <QGridLayout>

#include "platform/print/report_output.h"
#include "platform/ui/dialogs.h"
#include "sales/ImpressaoPedidos.h"
#include "sales/RelatorioPedidos.h"

namespace kapro {

namespace {
// Positions in kLayouts and also item indexes of RadioGroup1: 1 is both kLayouts[1] and the second
// button. Moving a name means moving its constant.
constexpr int kLayoutVenda = 0;
constexpr int kLayoutMatricial = 1;
constexpr int kLayoutDistribuicao = 2;
const char* const kLayouts[] = {"Venda", "Venda (Matricial)", "Distribuição"};
}  // namespace

TF_DigitacaoPedidoParametroRelatorio::TF_DigitacaoPedidoParametroRelatorio(db::Connection& conn,
                                                                           QWidget* owner)
    : TF_Print_Form5(owner) {
  setObjectName("F_DigitacaoPedidoParametroRelatorio");
  SetCaption("Impressão de Pedidos");
  auto* grid = new QGridLayout(Client());
  Label1 = new ui::Label("Label1", "Empresa", Client());
  Label2 = new ui::Label("Label2", "", Client());
  RadioGroup1 = new ui::RadioGroup("RadioGroup1", "Layout", Client());
  RadioGroup1->SetItems({kLayouts[0], kLayouts[1], kLayouts[2]});
  RadioGroup1->SetItemIndex(kLayoutVenda);
  RadioGroup2 = new ui::RadioGroup("RadioGroup2", "Formato Página", Client());
  RadioGroup2->SetItems({"Contínuo", "Um por Página", "Dois por Página"});
  RadioGroup2->SetItemIndex(static_cast<int>(TFormatoPagina::Continuo));
  CheckBox2 = new ui::CheckBox("CheckBox2", "Somente Pedidos não Impressos", Client());
  CheckBox2->setEnabled(false);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(RadioGroup1, 1, 0);
  grid->addWidget(RadioGroup2, 1, 1);
  grid->addWidget(CheckBox2, 2, 0, 1, 2);
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  B_Visualiza->OnClick = [this] { B_ImprimeClick(false); };
  B_Imprime->OnClick = [this] { B_ImprimeClick(true); };
  PreparaConsultasPedidos(conn, Q_Pedidos, Q_ItemPedido);
  OnShow = [this] { FormShow(); };
}

// Choosing dot-matrix selects two orders per page, whatever was selected before; one per page can
// still be picked afterwards, since RadioGroup2Click refuses just the continuous format there.
void TF_DigitacaoPedidoParametroRelatorio::RadioGroup1Click() {
  CheckBox2->setEnabled(RadioGroup1->ItemIndex() == kLayoutDistribuicao);
  if (RadioGroup1->ItemIndex() == kLayoutMatricial)
    RadioGroup2->SetItemIndex(static_cast<int>(TFormatoPagina::DoisPorPagina));
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup2Click() {
  if (RadioGroup1->ItemIndex() != kLayoutMatricial ||
      RadioGroup2->ItemIndex() != static_cast<int>(TFormatoPagina::Continuo))
    return;
  ui::MessageDlg(std::string("Opção não permitida para \"") + kLayouts[kLayoutMatricial] + "\"",
                 ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  RadioGroup2->SetItemIndex(static_cast<int>(TFormatoPagina::DoisPorPagina));
}

void TF_DigitacaoPedidoParametroRelatorio::FormShow() {
  Q_Pedidos.Close();
  Q_Pedidos.Open();
  // The empty test comes first because without orders there is no row to read the model from; no
  // rows and a null model both count as not B.
  modeloB_ = !Q_Pedidos.IsEmpty() && !Q_Pedidos.FieldByName("MODELO_IMPRESSAO_PEDIDO").IsNull() &&
             Q_Pedidos.FieldByName("MODELO_IMPRESSAO_PEDIDO").AsString() == "B";
  if (modeloB_) {
    RadioGroup1->SetItemIndex(kLayoutVenda);
    RadioGroup2->SetItemIndex(static_cast<int>(TFormatoPagina::UmPorPagina));
  }
  RadioGroup1->setEnabled(!modeloB_);
  RadioGroup2->setEnabled(!modeloB_);
  CheckBox2->setEnabled(false);
}

namespace {

// The orders a report sent to the printer, marked as printed, in one transaction.
void MarcaImpressos(data::Query& pedidos) {
  // The keys are gathered before the first update, so the walk through the query is over when the
  // transaction starts.
  std::vector<Variant> chaves;
  for (pedidos.First(); !pedidos.Eof(); pedidos.Next())
    chaves.push_back(pedidos.FieldByName("SEQUENCIAL_PEDIDO").Value());
  db::Connection& conn = pedidos.CheckedConnection();
  db::Transaction t(conn);
  for (const Variant& pedido : chaves)
    conn.ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET IMPRESSO = 1 WHERE SEQUENCIAL_PEDIDO = :P", {pedido});
  t.Commit();
}

// The report to the printer, its orders then marked as printed; or to the preview.
void Emite(TF_Print_Form5& form, TRelatorioPedidos& relatorio, data::Query& pedidos, bool imprime) {
  if (!imprime) {
    form.Preview(relatorio);
    return;
  }
  // A print that returns false leaves the orders unmarked, so they still count as not printed next
  // time.
  if (print::PrintReport(relatorio)) MarcaImpressos(pedidos);
}

}  // namespace

void TF_DigitacaoPedidoParametroRelatorio::B_ImprimeClick(bool imprime) {
  // Read again on each click, so that orders changed since the form was shown, such as those a
  // previous print marked, come with their current values.
  Q_Pedidos.Close();
  Q_Pedidos.Open();
  const auto formato = static_cast<TFormatoPagina>(RadioGroup2->ItemIndex());
  if (modeloB_) {
    TRelatorioPedidos relatorio(Q_Pedidos, Q_ItemPedido, TFormatoPagina::UmPorPagina,
                                TLayoutRelatorioPedido::ModeloB);
    Emite(*this, relatorio, Q_Pedidos, imprime);
    return;
  }
  if (RadioGroup1->ItemIndex() == kLayoutMatricial) {
    ImprimePedidosMatricial(RDprint1, Q_Pedidos, Q_ItemPedido, formato, !imprime);
    return;
  }
  auto layout = TLayoutRelatorioPedido::Venda;
  if (RadioGroup1->ItemIndex() == kLayoutDistribuicao) {
    layout = TLayoutRelatorioPedido::Distribuicao;
    if (CheckBox2->isChecked()) {
      const std::string filtro = Q_Pedidos.Filter();
      Q_Pedidos.SetFilter(filtro.empty() ? "IMPRESSO = 0" : filtro + " AND IMPRESSO = 0");
      Q_Pedidos.SetFiltered(true);
    }
  }
  TRelatorioPedidos relatorio(Q_Pedidos, Q_ItemPedido, formato, layout);
  Emite(*this, relatorio, Q_Pedidos, imprime);
}

}  // namespace kapro
