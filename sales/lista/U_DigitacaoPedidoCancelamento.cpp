/*
 * Asks for a reason and cancels one order in the database, undoing its card payment link first.
 * The caller sets the order number before showing the dialog; showing it loads the reasons, and
 * confirming runs the payment steps and then the package procedure. The payment service is reached
 * through a factory passed to the constructor, so another client can take its place. An exception
 * in a payment step ends the confirmation before the order is cancelled.
 */
#include "sales/lista/U_DigitacaoPedidoCancelamento.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/U_KAPRO.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/cartao/checkout_cartao.h"

namespace kapro {

namespace {

// Adapts the payment client to the interface the dialog uses. Cancelling and deleting drop the raw
// answer and pass on only the result text; the consultation hands back both, because the order
// number is read from its JSON.
class CheckoutServico : public CheckoutCartao {
 public:
  explicit CheckoutServico(db::Connection& conn) : cliente_(conn) {}
  std::string ConsultarPagamentoIDLink(const std::string& pedido, std::string& resposta) override {
    return cliente_.ConsultarPagamentoIDLink(pedido, resposta);
  }
  std::string CancelarTransacao(const std::string& pedido) override {
    std::string resposta;
    return cliente_.CancelarTransacao(pedido, resposta);
  }
  std::string ExcluirLinkPagamento(const std::string& pedido) override {
    std::string resposta;
    return cliente_.ExcluirLinkPagamento(pedido, resposta);
  }

 private:
  cartao::TCieloCheckout cliente_;
};

std::string Txt(const data::Field& f) {
  return f.IsNull() ? std::string() : f.AsString();
}

}  // namespace

std::unique_ptr<CheckoutCartao> CheckoutCartaoServico(db::Connection& conn) {
  return std::make_unique<CheckoutServico>(conn);
}

// An empty factory is replaced by one that builds the real client. That one holds the connection
// by reference, so the connection must outlive the dialog.
TF_DigitacaoPedidoCancelamento::TF_DigitacaoPedidoCancelamento(db::Connection& conn, QWidget* owner,
                                                               FabricaCheckoutCartao checkout)
    : TF_Single_Form5(owner),
      Q_Motivo(&conn),
      Q_Pedido(&conn),
      conn_(conn),
      checkout_(checkout ? std::move(checkout)
                         : FabricaCheckoutCartao([&conn] { return CheckoutCartaoServico(conn); })) {
  setObjectName("F_DigitacaoPedidoCancelamento");
  SetCaption("Motivo Cancelamento Pedido");
  B_Sair->setToolTip("Fechar tela");
  btnConfirmar = ToolBar1->AddButton("btnConfirmar", "&Confirmar", "Confirmar o Cancelamento");
  btnConfirmar->OnClick = [this] { RunAction([this] { btnConfirmarClick(); }); };
  // The union adds a blank entry with key 0, which sorts ahead of the positive keys and stands for
  // "no reason chosen yet". Reason 1 is not offered here.
  Q_Motivo.SQL.SetText(
      "SELECT /*PRG# 0263*/ 0 SEQUENCIAL_MOTIVO_CANCELAMENTO, ' ' DESCRICAO FROM DUAL UNION ALL "
      "SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO FROM KAPRO_VEN.MOTIVO_CANCELAMENTO "
      "WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO <> 1 ORDER BY 1");
  Q_Pedido.SQL.SetText(
      "SELECT /*PRG# 0263*/ P.ID_LINK, P.ORDER_NUMBER_LINK, E.TIPO, E.TIPO_INTEGRACAO_API FROM "
      "KAPRO_VEN.PEDIDO P LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = "
      "P.ID_ESPECIE_COBRANCA WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
  cmbMotivo = ui::Chars(new ui::ComboBox("cmbMotivo", Client()), 40);
  ui::Lay(Client(), ui::Column({ui::Fields({{"lblMotivo", "Motivo", {ui::Grow(cmbMotivo)}}}),
                                ui::Stretch()}));
  // The confirmation first on the tool bar, the exit right after it.
  for (QWidget* c : ToolBar1->Controls())
    if (ui::Component* k = ui::AsComponent(c))
      k->Tag = c == btnConfirmar ? 0 : (c == B_Sair ? 1 : 9);
  OrganizaToolBar(ToolBar1);
  resize(460, 130);
  BindSingleFormEvents(this);
}

TF_DigitacaoPedidoCancelamento::~TF_DigitacaoPedidoCancelamento() {
  DestroyControls();
}

void TF_DigitacaoPedidoCancelamento::FormShow() {
  Q_Motivo.Close();
  Q_Motivo.Open();
  // Keys and texts are filled in the same pass, so a position in the combo box is also the
  // position of its key in motivos_.
  motivos_.clear();
  std::vector<std::string> textos;
  for (Q_Motivo.First(); !Q_Motivo.Eof(); Q_Motivo.Next()) {
    motivos_.push_back(Q_Motivo.FieldByName("SEQUENCIAL_MOTIVO_CANCELAMENTO").AsFloat());
    textos.push_back(Txt(Q_Motivo.FieldByName("DESCRICAO")));
  }
  cmbMotivo->SetItems(textos);
  cmbMotivo->SetItemIndex(0);
}

double TF_DigitacaoPedidoCancelamento::MotivoEscolhido() const {
  const int i = cmbMotivo->ItemIndex();
  return i >= 0 && i < static_cast<int>(motivos_.size()) ? motivos_[i] : 0;
}

bool TF_DigitacaoPedidoCancelamento::CancelaPagamentoCartao(const std::string& numeroPedido) {
  Q_Pedido.Close();
  Q_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetAsString(numeroPedido);
  Q_Pedido.Open();
  // An order without a collection species has a null TIPO through the left join, read here as
  // empty text, so it passes as having no card payment to undo.
  if (Txt(Q_Pedido.FieldByName("TIPO")) != "CT") return true;
  if (Q_Pedido.FieldByName("TIPO_INTEGRACAO_API").IsNull() ||
      Q_Pedido.FieldByName("TIPO_INTEGRACAO_API").AsFloat() != 1)
    return false;
  const std::string idLink = Txt(Q_Pedido.FieldByName("ID_LINK"));
  if (idLink.empty()) return true;
  std::string numero = Txt(Q_Pedido.FieldByName("ORDER_NUMBER_LINK"));
  // Each step gets its own client, and an exception is raised again with the step's name in front.
  // Refusals thrown by aceito inside a step take the same path.
  const auto passo = [this](const char* erro, const std::function<void(CheckoutCartao&)>& f) {
    try {
      f(*checkout_());
    } catch (const std::exception& e) {
      throw Exception(std::string(erro) + "\r" + e.what());
    }
  };
  // Without a stored order number the service is asked for it. If the answer is not "OK" the
  // number stays empty, the transaction cancel is skipped and only the link is deleted.
  if (numero.empty())
    passo("Erro cancelamento Cielo (ConsultarPagamentoIDLink) ", [&](CheckoutCartao& c) {
      std::string resposta;
      if (c.ConsultarPagamentoIDLink(numeroPedido, resposta) == "OK")
        numero = cartao::getCamposJsonString(resposta, "orderNumber");
    });
  // A refusal answer stops the cancellation as a failure does, with the service's text.
  const auto aceito = [](const std::string& resposta) {
    if (resposta != "OK") throw Exception(resposta);
  };
  if (!numero.empty())
    passo("Erro cancelamento Cielo (CancelarTransacao) ",
          [&](CheckoutCartao& c) { aceito(c.CancelarTransacao(numeroPedido)); });
  passo("Erro cancelamento Cielo(ExcluirLinkPagamento) ",
        [&](CheckoutCartao& c) { aceito(c.ExcluirLinkPagamento(numeroPedido)); });
  return true;
}

void TF_DigitacaoPedidoCancelamento::btnConfirmarClick() {
  const double motivo = MotivoEscolhido();
  if (motivo == 0) {
    ui::MessageDlg("É Necessário Informar o Motivo de Cancelamento!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  // The payment comes first, so that a failure there leaves the order uncancelled. The block
  // commits by itself, so a later rollback can't undo it. A false answer skips the block, and the
  // dialog closes either way.
  if (CancelaPagamentoCartao(FormatFloat("0", pedido)))
    conn_.ExecSQL(
        " BEGIN /*PRG# 0263*/ kapro_ven.pkg_pedido.cancelar(:sequencial_pedido, :data, "
        ":sequencial_motivo ); COMMIT; END;",
        {Variant(pedido), Variant(DataServidor(conn_)), Variant(motivo)});
  Close();
}

// The body is empty because the call alone is enough: it makes the linker take this object file
// from a static library, and with it kRegistro below, which registers the form during static
// initialization.
void VinculaFormsCancelamentoPedido() {}

namespace {

// Opened as the order list opens it, on one order.
const RegistraForm kRegistro("TF_DigitacaoPedidoCancelamento", {"SEQUENCIAL_PEDIDO"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               TF_DigitacaoPedidoCancelamento dialogo(conn);
                               dialogo.pedido = ArgumentoNumero(argumentos, "SEQUENCIAL_PEDIDO");
                               dialogo.ShowModal();
                             });

}  // namespace

}  // namespace kapro
