/*
 * Lets the user cut part of an order item's quantity, with a written justification. The item is
 * read once on construction; FormShow fills the labels from that copy and prepares the quantity
 * field to match the item's unit. The button, the menu entry and the Enter or Tab key lead to the
 * same click handler, which validates the input, records the cut through pedido::CortaItem and
 * closes the form. The registration at the end opens the form by the item's key.
 */
#include "sales/U_DigitacaoPedidoCorteProduto.h"

#include <QDoubleValidator>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {
// Longest justification accepted, in characters of the text box.
constexpr int kTamanhoJustificativa = 100;
}

// item_ is a snapshot taken here: the labels and the limit on the cut are based on it and are not
// read again while the form is open.
TF_DigitacaoPedidoCorteProduto::TF_DigitacaoPedidoCorteProduto(db::Connection& conn,
                                                               const Variant& item, QWidget* owner)
    : TCF_Single_Form7(owner), conn_(conn), item_(pedido::LeItemCorte(conn, item)) {
  setObjectName("F_DigitacaoPedidoCorteProduto");
  SetCaption("Cortar Produto do Pedido");
  btnCortarProduto =
      ToolBar1->AddButton("btnCortarProduto", "&Cortar Produto", "Cortar Produto", 110);
  btnCortarProduto->OnClick = [this] { RunAction([this] { btnCortarProdutoClick(); }); };
  // The menu entry clicks the button rather than calling the handler, so it goes through the same
  // path as the mouse.
  CortarProduto1 = Main_PopupMenu->Add("CortarProduto1", "Cortar Produto", {},
                                       [this] { btnCortarProduto->Click(); });
  const auto valor = [this](const char* nome, int caracteres) {
    return ui::Chars(new ui::Label(std::string("LBL_") + nome, "", Client()), caracteres);
  };
  LBL_CodigoProduto = valor("CodigoProduto", 8);
  LBL_Nome = valor("Nome", 40);
  LBL_Quantidade = valor("Quantidade", 16);
  LBL_ValorUnitario = valor("ValorUnitario", 16);
  LBL_QuantidadeOriginal = valor("QuantidadeOriginal", 16);
  LBL_QuantidadeCorte = valor("QuantidadeCorte", 16);
  nedtQtdeCortar = ui::Chars(new ui::Edit("nedtQtdeCortar", Client()), 14);
  nedtQtdeCortar->setAlignment(Qt::AlignRight);
  mmJustificativa = new ui::Memo("mmJustificativa", Client());
  // Cuts typed or pasted text back to the limit. setPlainText raises textChanged again, but the
  // text is then exactly 100 characters long, so the condition fails and the recursion stops after
  // one step.
  QObject::connect(mmJustificativa, &QPlainTextEdit::textChanged, [this] {
    const QString t = mmJustificativa->toPlainText();
    if (t.size() > kTamanhoJustificativa)
      mmJustificativa->setPlainText(t.left(kTamanhoJustificativa));
  });
  ui::Lay(Client(), ui::Column({ui::Fields(
                        {{"lblProduto", "Produto", {LBL_CodigoProduto, ui::Grow(LBL_Nome)}},
                         {"lblQuantidade", "Quantidade", {LBL_Quantidade}},
                         {"lblValorUnitario", "Valor Unitário", {LBL_ValorUnitario}},
                         {"lblQuantidadeOriginal", "Quantidade Original", {LBL_QuantidadeOriginal}},
                         {"lblQuantidadeCorte", "Quantidade Já Cortada", {LBL_QuantidadeCorte}},
                         {"lblQtdeCortar", "Quantidade à Cortar", {nedtQtdeCortar}},
                         {"lblJustificativa", "Justificativa", {ui::Grow(mmJustificativa)}}})}));
  resize(560, 300);
  KeyPreview = true;
  OnKeyPress = [this](QWidget*, QChar& key) { FormKeyPress(key); };
  OnShow = [this] { FormShow(); };
}

// Items sold by weight show three decimals and " KG", the others whole numbers and " UN". The same
// flag sets the decimals the quantity field accepts: 2,5 can be typed for weight but not for
// units.
void TF_DigitacaoPedidoCorteProduto::FormShow() {
  const char* mascara = item_.PorPeso ? "###,##0.000" : "###,##0";
  const std::string unidade = item_.PorPeso ? " KG" : " UN";
  const auto quantidade = [&](double v) {
    return QString::fromStdString(FormatFloat(mascara, v) + unidade);
  };
  LBL_CodigoProduto->setText(QString::fromStdString(FormatFloat("0", item_.Codigo)));
  LBL_Nome->setText(QString::fromStdString(item_.Nome));
  LBL_Quantidade->setText(quantidade(item_.Quantidade));
  LBL_ValorUnitario->setText(
      QString::fromStdString(FormatFloat("###,##0.0000", item_.ValorUnitario)));
  LBL_QuantidadeOriginal->setText(quantidade(item_.QuantidadeOriginal));
  LBL_QuantidadeCorte->setText(quantidade(item_.QuantidadeCortada));
  auto* validador = new QDoubleValidator(0, 1e9, item_.PorPeso ? 3 : 0, nedtQtdeCortar);
  validador->setNotation(QDoubleValidator::StandardNotation);
  // Brazilian format takes the comma as decimal mark. Group separators are refused, so a typed
  // point cannot be taken for a thousands mark.
  QLocale local(QLocale::Portuguese, QLocale::Brazil);
  local.setNumberOptions(QLocale::RejectGroupSeparator);
  validador->setLocale(local);
  nedtQtdeCortar->setValidator(validador);
  nedtQtdeCortar->clear();
  mmJustificativa->clear();
  nedtQtdeCortar->setFocus();
}

double TF_DigitacaoPedidoCorteProduto::QuantidadeCortar() const {
  return StrToFloatDef(nedtQtdeCortar->Text(), 0);
}

void TF_DigitacaoPedidoCorteProduto::FormKeyPress(QChar& key) {
  // Enter or Tab anywhere cuts once a quantity and a justification are there.
  if (key != QChar('\r') && key != QChar('\t')) return;
  if (QuantidadeCortar() <= 0 ||
      QString::fromStdString(mmJustificativa->Text()).trimmed().isEmpty())
    return;
  // Clearing the key keeps Enter or Tab from also having its normal effect once the cut starts.
  // While the quantity or the justification is missing, the method returned earlier and the key
  // works as usual.
  key = QChar(0);
  btnCortarProduto->Click();
}

// Checks, in this order, that the quantity is positive, that the justification is more than blanks
// and that the cut fits in the balance pedido::SaldoCorte gives for the item. A failed check shows
// a message and leaves the form open with its input.
void TF_DigitacaoPedidoCorteProduto::btnCortarProdutoClick() {
  if (!btnCortarProduto->isEnabled()) return;
  const double quantidade = QuantidadeCortar();
  const std::string justificativa = mmJustificativa->Text();
  const auto informa = [](const char* texto, ui::MsgDlgType tipo) {
    ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
  };
  if (quantidade <= 0) {
    informa("A quantidade à cortar deve ser maior que zero!", ui::MsgDlgType::Information);
    return;
  }
  if (QString::fromStdString(justificativa).trimmed().isEmpty()) {
    informa("A Justificativa deve ser preenchida!", ui::MsgDlgType::Information);
    mmJustificativa->setFocus();
    return;
  }
  if (quantidade > pedido::SaldoCorte(item_)) {
    informa(
        "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade "
        "Original do item do pedido!",
        ui::MsgDlgType::Warning);
    return;
  }
  // If recording the cut throws, Close is not reached and the typed values remain on the form.
  pedido::CortaItem(conn_, item_.Sequencial, quantidade, justificativa);
  Close();
}

namespace {

// Opened as the order form opens it, on one of the order's items.
const RegistraForm kRegistro(
    "TF_DigitacaoPedidoCorteProduto", {"SEQUENCIAL_ITEM_PEDIDO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      const double item = ArgumentoNumero(argumentos, "SEQUENCIAL_ITEM_PEDIDO");
      // Reading the item first turns an unknown key into a clear error instead of a form without
      // an item.
      if (pedido::LeItemCorte(conn, Variant(item)).Sequencial.IsNullOrEmpty())
        throw Exception("não há item de pedido de venda " + FormatFloat("0", item));
      TF_DigitacaoPedidoCorteProduto corte(conn, Variant(item), nullptr);
      corte.ShowModal();
    });

}  // namespace

}  // namespace kapro
