/*
 * Shows one order and, once confirmed, either moves it to another company through a database
 * procedure or undoes an earlier move with its own statements. FormShow fills the labels from the
 * order's data set and loads the combo, keeping the company codes in a vector whose index matches
 * the combo's; EmpresaEscolhida depends on that pairing. vDesfazer must be set before the dialog
 * is shown, because FormShow uses it to pick and lock the company. The data set is held by
 * reference and read again at each step, so it must stay on the same row until the dialog ends.
 */
#include "sales/lista/U_DigitacaoPedidoMover.h"

#include <optional>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/forms/U_KAPRO.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

std::string Txt(const data::Field& f) {
  return f.IsNull() ? std::string() : f.AsString();
}

// Codes are read as floating numbers, so the format without decimals is what turns 12.0 into "12".
std::string Cod(const data::Field& f) {
  return f.IsNull() ? std::string() : FormatFloat("0", f.AsFloat());
}

// Null and 0 become the same value, which is why the tests below for a load or a moved company
// need no separate null check.
double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// "code - name", or the one of them the order holds.
std::string CodigoNome(const data::Field& codigo, const data::Field& nome) {
  // Joining both parts without the separator is enough when one is missing: code 12 without a name
  // gives "12", and with the name Loja it gives "12 - Loja".
  const std::string c = Cod(codigo), n = Txt(nome);
  return c.empty() || n.empty() ? c + n : c + " - " + n;
}

}  // namespace

// `pedido` is kept as a reference, not copied, so the caller's data set has to outlive the dialog.
TF_DigitacaoPedidoMover::TF_DigitacaoPedidoMover(db::Connection& conn, data::DataSet& pedido,
                                                 std::string razaoSocialEmpresa, QWidget* owner)
    : TF_Single_Form5(owner),
      Q_Empresa(&conn),
      conn_(conn),
      pedido_(pedido),
      razaoSocial_(std::move(razaoSocialEmpresa)) {
  setObjectName("F_DigitacaoPedidoMover");
  SetCaption("Mover Pedido");
  ToolBar1->AddSeparator("ToolButton1", 8);
  B_Confirmar = ToolBar1->AddButton("B_Confirmar", "&Confirmar", "Confirmar");
  B_Confirmar->OnClick = [this] { RunAction([this] { B_ConfirmarClick(); }); };
  // Separator, confirmation, exit.
  for (int i = 0; i < static_cast<int>(ToolBar1->Controls().size()); ++i) {
    QWidget* c = ToolBar1->Controls()[i];
    if (ui::Component* k = ui::AsComponent(c))
      k->Tag = c == B_Sair ? 2 : (c == B_Confirmar ? 1 : 0);
  }
  OrganizaToolBar(ToolBar1);
  // The order's present company is left out as a destination. Column 2 is the text shown, which
  // starts with the zero-padded code, so ordering by it lists the companies by code.
  Q_Empresa.SQL.SetText(
      "SELECT /*PRG# 0263*/ E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || "
      "E.RAZAO_SOCIAL RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN (SELECT "
      "CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) AND E.CODIGO_EMPRESA <> "
      ":CODIGO_EMPRESA_ORIGEM ORDER BY 2");
  const auto rotulo = [this](const char* nome) {
    return ui::Chars(new ui::Label(nome, "", Client()), 40);
  };
  txtEmpresa = rotulo("txtEmpresa");
  txtPedido = rotulo("txtPedido");
  txtAgente = rotulo("txtAgente");
  txtCliente = rotulo("txtCliente");
  txtCategoria = rotulo("txtCategoria");
  txtTotalPedido = rotulo("txtTotalPedido");
  ComboEmpresa = ui::Chars(new ui::ComboBox("ComboEmpresa", Client()), 40);
  ComboEmpresa->setMaxVisibleItems(5);
  auto* origem = new ui::GroupBox("GroupBox1", "Pedido Origem", Client());
  ui::Lay(origem, ui::Fields({{"Label1", "Empresa", {ui::Grow(txtEmpresa)}},
                              {"Label2", "Pedido", {ui::Grow(txtPedido)}},
                              {"Label3", "Agente", {ui::Grow(txtAgente)}},
                              {"Label4", "Cliente", {ui::Grow(txtCliente)}},
                              {"Label5", "Categoria", {ui::Grow(txtCategoria)}},
                              {"Label6", "Total Pedido", {ui::Grow(txtTotalPedido)}}}));
  ui::Lay(Client(),
          ui::Column({origem, ui::Fields({{"Label7", "Empresa Destino", {ui::Grow(ComboEmpresa)}}}),
                      ui::Stretch()}));
  resize(520, 330);
  BindSingleFormEvents(this);
}

TF_DigitacaoPedidoMover::~TF_DigitacaoPedidoMover() {
  DestroyControls();
}

void TF_DigitacaoPedidoMover::PreencheDadosPedido() {
  const auto f = [this](const char* c) -> data::Field& { return pedido_.FieldByName(c); };
  const auto poe = [](ui::Label* l, const std::string& t) {
    l->setText(QString::fromStdString(t));
  };
  poe(txtEmpresa, Cod(f("CODIGO_EMPRESA")) + " - " + razaoSocial_);
  poe(txtPedido, Cod(f("NUMERO_PEDIDO")));
  poe(txtAgente, CodigoNome(f("CODIGO_ENTIDADE_REPRESENTANTE"), f("NOME_FANTASIA_REPRESENTANTE")));
  poe(txtCliente, CodigoNome(f("CODIGO_ENTIDADE_CLIENTE"), f("NOME_FANTASIA_CLIENTE")));
  poe(txtCategoria, CodigoNome(f("SEQUENCIAL_CATEGORIA_PEDIDO"), f("DESCRICAO_CATEGORIA")));
  // This column already holds formatted text, currency sign included, so it is shown as it comes
  // instead of going through Cod.
  poe(txtTotalPedido, Txt(f("VALOR_TOTAL_GRID")));
}

void TF_DigitacaoPedidoMover::FormShow() {
  PreencheDadosPedido();
  Q_Empresa.Close();
  // The query is closed before the parameter changes and opened again on each show, so the list
  // follows the order's current company.
  Q_Empresa.ParamByName("CODIGO_EMPRESA_ORIGEM")
      .SetAsFloat(Num(pedido_.FieldByName("CODIGO_EMPRESA")));
  Q_Empresa.Open();
  empresas_.clear();
  std::vector<std::string> nomes;
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    // Both vectors grow in the same loop and no row is skipped: the position in the combo is the
    // only link back to the company's code.
    empresas_.push_back(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(Txt(Q_Empresa.FieldByName("RAZAO_SOCIAL")));
  }
  ComboEmpresa->SetItems(nomes);
  const double movido = Num(pedido_.FieldByName("CODIGO_EMPRESA_MOVIDO"));
  // The first company is preselected, or nothing when the list is empty.
  int escolhida = empresas_.empty() ? -1 : 0;
  if (vDesfazer && movido != 0)
    for (size_t i = 0; i < empresas_.size(); ++i)
      if (empresas_[i] == movido) escolhida = static_cast<int>(i);
  ComboEmpresa->SetItemIndex(escolhida);
  // When undoing, the company is a fact of the order and not a choice, so the combo is locked.
  // Desfaz takes it from CODIGO_EMPRESA_MOVIDO and not from the combo.
  ComboEmpresa->setEnabled(!(vDesfazer && movido != 0));
}

// The bounds test covers both an unselected combo (-1) and an empty list.
double TF_DigitacaoPedidoMover::EmpresaEscolhida() const {
  const int i = ComboEmpresa->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[i] : 0;
}

void TF_DigitacaoPedidoMover::B_ConfirmarClick() {
  const std::string numero = Cod(pedido_.FieldByName("NUMERO_PEDIDO"));
  const std::string empresa = Cod(pedido_.FieldByName("CODIGO_EMPRESA"));
  const std::string destino = FormatFloat("0", EmpresaEscolhida());
  const std::string texto =
      vDesfazer ? "O Pedido " + numero + " será excluído na Empresa " + empresa +
                      " e será reativado para a Empresa " + destino + ". Confirma a operação?"
                : "O Pedido " + numero + " será cancelado na Empresa " + empresa +
                      " e será movido para a Empresa " + destino + ". Confirma a operação?";
  // Closing the question in another way than with Yes counts as a refusal, and the dialog stays
  // open.
  if (ui::MessageDlg(texto, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  if (vDesfazer) {
    Desfaz();
    return;
  }
  // The block commits inside the database, so work still pending in the same session is committed
  // with it. If it fails, the exception leaves before Close and the dialog stays open.
  conn_.ExecSQL(
      " BEGIN KAPRO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:SEQUENCIAL_PEDIDO_ORIGEM, "
      ":CODIGO_EMPRESA_DESTINO); COMMIT; END;",
      {pedido_.FieldByName("SEQUENCIAL_PEDIDO").Value(), Variant(EmpresaEscolhida())});
  Close();
}

// Deletes the copy in the current company and reopens the order in the company it came from. For
// order 5012 moved from company 1 to 2, the rows of the copy in company 2 go, and 5012 in company
// 1 gets back the situation saved in SITUACAO_MOVIDO.
void TF_DigitacaoPedidoMover::Desfaz() {
  const data::Field& romaneio = pedido_.FieldByName("SEQUENCIAL_ROMANEIO");
  // An order on a load is refused before anything is deleted; a null load counts as 0 and passes.
  if (Num(romaneio) > 0) {
    ui::MessageDlg("Atenção! O pedido " + Cod(pedido_.FieldByName("NUMERO_PEDIDO")) +
                       " está adicionado ao Romaneio " + Cod(romaneio) +
                       ". Para que seja possível desfazer a transferência de empresa, remova o "
                       "pedido da carga.",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  // Undoing needs the company the order came from: without it the order would only be deleted.
  const Variant movido = pedido_.FieldByName("CODIGO_EMPRESA_MOVIDO").Value();
  if (movido.IsNullOrEmpty()) {
    ui::MessageDlg("Atenção! Este pedido não foi movido de outra Empresa.", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  const Variant sequencial = pedido_.FieldByName("SEQUENCIAL_PEDIDO").Value();
  // Its own transaction, or the caller's when one is open.
  std::optional<db::Transaction> t;
  if (!conn_.InTransaction()) t.emplace(conn_);
  try {
    // Items and integration rows go first, because they refer to the order row deleted after them.
    conn_.ExecSQL("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {sequencial});
    conn_.ExecSQL("DELETE FROM KAPRO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :P",
                  {sequencial});
    conn_.ExecSQL(
        "DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_EMPRESA = :E",
        {sequencial, pedido_.FieldByName("CODIGO_EMPRESA").Value()});
    // The original is found by company and number, since the row at hand only knows its own
    // sequence. Clearing the cancellation date and reason belongs with restoring the situation.
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = :S, DATA_CANCELAMENTO = NULL, "
        "SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL WHERE CODIGO_EMPRESA = :E AND NUMERO_PEDIDO = :N",
        {pedido_.FieldByName("SITUACAO_MOVIDO").Value(), movido,
         pedido_.FieldByName("NUMERO_PEDIDO").Value()});
    if (t) t->Commit();
  } catch (const std::exception& e) {
    // Inside the caller's transaction the error must travel on, so that the caller decides about
    // its whole work. With a transaction of its own, this method ends it uncommitted before
    // showing the message, so it is not held open while the user reads.
    if (!t) throw;
    t.reset();
    ui::MessageDlg(e.what(), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  Close();
}

// Has no effect when run. A reference to it from another unit makes the linker take this object
// out of a static library, and the kRegistro initialiser with it.
void VinculaFormsMoverPedido() {}

namespace {

// Opened as the order list opens it, on one order: DESFAZER=1 undoes its move.
const RegistraForm kRegistro(
    "TF_DigitacaoPedidoMover", {"SEQUENCIAL_PEDIDO", "DESFAZER"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // Declared before the dialog, so it is destroyed after it; the dialog reads this query until
      // ShowModal returns.
      data::Query pedido(&conn);
      // The aliases must match the field names PreencheDadosPedido and Desfaz ask for. The joins
      // are outer joins, so an order without a representative, customer or category row still
      // opens.
      pedido.SQL.SetText(
          "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, "
          "P.CODIGO_ENTIDADE_REPRESENTANTE, R.NOME_FANTASIA NOME_FANTASIA_REPRESENTANTE, "
          "P.CODIGO_ENTIDADE_CLIENTE, NVL(C.NOME_FANTAZIA, C.RAZAO_SOCIAL) NOME_FANTASIA_CLIENTE, "
          "P.SEQUENCIAL_CATEGORIA_PEDIDO, CP.DESCRICAO DESCRICAO_CATEGORIA, "
          "'R$ ' || TO_CHAR(NVL(P.VALOR_TOTAL, 0), 'FM999G999G990D00') VALOR_TOTAL_GRID, "
          "P.SEQUENCIAL_ROMANEIO, P.CODIGO_EMPRESA_MOVIDO, P.SITUACAO_MOVIDO, E.RAZAO_SOCIAL "
          "FROM KAPRO_VEN.PEDIDO P LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
          "P.CODIGO_CLIENTE LEFT JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = "
          "P.CODIGO_REPRESENTANTE LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON "
          "CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO LEFT JOIN "
          "KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
          "WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
      pedido.ParamByName("SEQUENCIAL_PEDIDO")
          .SetAsFloat(ArgumentoNumero(argumentos, "SEQUENCIAL_PEDIDO"));
      pedido.Open();
      if (pedido.IsEmpty()) throw Exception("pedido de venda não encontrado");
      TF_DigitacaoPedidoMover dialogo(conn, pedido, Txt(pedido.FieldByName("RAZAO_SOCIAL")));
      dialogo.vDesfazer = ArgumentoNumero(argumentos, "DESFAZER") == 1;
      dialogo.ShowModal();
    });

}  // namespace

}  // namespace kapro
