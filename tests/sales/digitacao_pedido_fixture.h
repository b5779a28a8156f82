#pragma once
// The order form over the demo orders, opened as the order list opens it, with its dialogs
// recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_DigitacaoPedidoCorteProduto.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "sales/U_DigitacaoPedidoListaCortesProdutos.h"
#include "sales/U_LiberacaoPreco.h"
#include "sales/U_LiberacaoPrecoDetalhe.h"
#include "sales/U_MotivoSintegra.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/pedido_cabecalho.h"
#include "sales/pedido_distribuicao.h"
#include "sales/pedido_entrega.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace digitacao_teste {

class DigitacaoPedidoTest : public teste::BaseDigitacao {
 protected:
  DigitacaoPedidoTest() {
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    UsuarioDaEmpresa();
  }
  // The order list as it stands when it opens the order form, and the form over it.
  void AbreLista() {
    form.reset();
    lista = std::make_unique<lista::TF_DigitacaoPedido>(*conn);
    lista->FormShow();
    form.reset(ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, *lista));
  }
  // Opens the order as the list's change command does, without the modal loop.
  void Abre(double pedido) {
    form.reset();
    AbreLista();
    form->AbrePedido(pedido);
    form->Q_Pedido.Edit();
    form->FormShow();
  }
  // Posts a new item through the item dialog; the message of a refusal, or "".
  std::string Posta(const char* produto, double quantidade, const char* unidade, double unitario) {
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    data::Query& it = form->Q_Item_Pedido;
    const size_t antes = dialogos.Messages().size();
    it.Insert();
    it.FieldByName("CODIGO_PRODUTO").SetAsString(produto);
    it.FieldByName("QUANTIDADE").SetAsFloat(quantidade);
    it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString(unidade);
    it.FieldByName("VALOR_UNITARIO").SetAsFloat(unitario);
    try {
      it.Post();
    } catch (const EAbort&) {
      it.Cancel();
      const auto mensagens = dialogos.Messages();
      return mensagens.size() > antes ? mensagens.back().text : "(abort without message)";
    }
    return "";
  }
  // Opens a new order as the list's new command does, without the modal loop.
  void AbreNovo() {
    form.reset();
    AbreLista();
    form->AbrePedido(0);
    form->Q_Pedido.Insert();
    form->FormShow();
  }
  // Types a header field and leaves it; the message of a refusal, or "".
  std::string Digita(const char* campo, const Variant& valor,
                     void (TF_DigitacaoPedidoDetalhe::*saida)()) {
    const size_t antes = dialogos.Messages().size();
    form->Q_Pedido.FieldByName(campo).SetValue(valor);
    try {
      (form.get()->*saida)();
    } catch (const EAbort&) {
      const auto mensagens = dialogos.Messages();
      return mensagens.size() > antes ? mensagens.back().text : "(abort without message)";
    }
    return "";
  }
  std::string Campo(const char* campo) {
    const Variant v = form->Q_Pedido.FieldByName(campo).Value();
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  }
  double ValorPedido(double pedido) {
    return Valor("SELECT VALOR_TOTAL FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                 std::to_string(static_cast<int>(pedido)))
        .AsFloat();
  }

  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<lista::TF_DigitacaoPedido> lista;
  std::unique_ptr<TF_DigitacaoPedidoDetalhe> form;
};

}  // namespace digitacao_teste
}  // namespace kapro
