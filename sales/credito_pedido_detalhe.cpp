/*
 * Handles credit checking, closing and reopening of the order on the entry form.
 * AtualizaCreditoCliente fills CreditoCliente, the row that the limit checks compare with and the
 * credit panel shows. Closing runs in a fixed order from B_FecharPedidoClick: minimum value, card
 * payment link, then FecharPedido, and an Abort or exception in one step keeps the next from
 * running. The steps share Q_Pedido, which they save and put back into edit, and flags such as
 * FechandoPedido, sair and permiteFechar.
 */
#include "sales/U_DigitacaoPedidoDetalhe.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/db/sql_text.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "sales/U_DigitacaoPedidoCorteProduto.h"
#include "sales/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "sales/U_DigitacaoPedidoListaCortesProdutos.h"
#include "sales/U_MotivoSintegra.h"
#include "sales/cartao/U_HistoricoTransacaoPagamento.h"
#include "sales/cartao/checkout_cartao.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/consulta_sefaz_cliente.h"
#include "sales/pedido_cabecalho.h"
#include "sales/pedido_distribuicao.h"
#include "sales/pedido_entrega.h"
#include "sales/tela_pedido.h"

namespace kapro {

using namespace tela_pedido;

// Reloads CreditoCliente and repaints the whole credit panel from it. It runs from the limit
// checks as well as from the refresh button, so it may be called many times for one order.
void TF_DigitacaoPedidoDetalhe::AtualizaCreditoCliente() {
  // Snapshot mode: the customer's snapshot is written once between two changes of the order.
  if (vUtilizaLimiteCreditoRpl && !vExecutouAtualizacaoLimiteCredCliente &&
      !Txt(Pedido("CODIGO_ENTIDADE_CLIENTE")).empty()) {
    try {
      pedido::AtualizaHistoricoCredito(conn_, Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_EMPRESA"));
    } catch (const std::exception&) {
      // the row below shows the snapshot there is
    }
    // Set after a failed write too, so the attempt is not repeated at each later check.
    // btnAtualizaLimiteCreditoClick clears it when the user asks for another refresh.
    vExecutouAtualizacaoLimiteCredCliente = true;
  }
  // The snapshot reader also takes the order number, which the live reader does not.
  CreditoCliente = vUtilizaLimiteCreditoRpl
                       ? pedido::LeCreditoInstantaneo(
                             conn_, Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"),
                             Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Pedido("CODIGO_EMPRESA"),
                             Pedido("DATA_ENTREGA"), Pedido("SEQUENCIAL_PEDIDO"))
                       : pedido::LeCredito(conn_, Pedido("CODIGO_CLIENTE"),
                                           Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"),
                                           Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                           Pedido("CODIGO_EMPRESA"), Pedido("DATA_ENTREGA"));
  const pedido::LinhaCredito& c = CreditoCliente;
  // A customer whose credit an outside supplier analyses shows the supplier's logo, and neither
  // the snapshot's refresh nor the credit request.
  const std::optional<std::string> logo =
      pedido::LogoAnaliseCredito(conn_, Pedido("CODIGO_CLIENTE"));
  pnlLogoAnaliseCredito->setVisible(logo.has_value());
  QPixmap imagem;
  if (logo)
    imagem.loadFromData(reinterpret_cast<const uchar*>(logo->data()),
                        static_cast<uint>(logo->size()), "JPG");
  // The pixmap is null both when there is no logo and when its bytes cannot be read as JPG. Either
  // way the old picture is cleared, so the previous customer's logo does not stay on screen.
  if (imagem.isNull())
    imgFoto->clear();
  else
    imgFoto->setPixmap(
        imagem.scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // Q_ValidaBotaoSolicitaCredito: the session company's switch and the user's permission row.
  const Variant empresa = EmpresaAtual(conn_);
  const bool ativo = Num(conn_.SelectValue("SELECT ATIVAR_CONTROLE_ANALI_CREDITO FROM "
                                           "KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
                                           {empresa})) == 1;
  const bool solicita =
      Num(conn_.SelectValue("SELECT SOLICITAR_CREDITO FROM KAPRO_VEN.PERMISSAO_ANALISE_CREDITO "
                            "WHERE CODIGO_EMPRESA = :E AND USUARIO = :U",
                            {empresa, Variant(UsuarioBanco(conn_))})) == 1;
  // Visibility follows the company's switch and the absence of a logo, while the user's permission
  // only enables the button. A user without permission still sees it, with the reason in the
  // tooltip.
  B_SolicitaCredito->setVisible(!logo && ativo);
  B_SolicitaCredito->setEnabled(solicita);
  B_SolicitaCredito->setToolTip(solicita ? "Criar Solicitação de Crédito"
                                         : "Você não possui permissão para Solicitar Crédito!");
  dbObsAtualizacaoLimiteCredito->setVisible(vUtilizaLimiteCreditoRpl && !logo);
  btnAtualizaLimiteCredito->setVisible(vUtilizaLimiteCreditoRpl && !logo);
  dbObsAtualizacaoLimiteCredito->setText(
      QString::fromStdString(c.Aberta ? c.ObservacaoAtualizacao : ""));
  dbObsAtualizacaoLimiteCredito->setStyleSheet(c.SituacaoAtualizacao == 0 ? "color: red;"
                                                                          : "color: black;");
  // True when the customer names a head office and is not marked to ignore that office's limit. It
  // decides which of the two sets of labels is visible.
  const bool rede =
      !Txt(conn_.SelectValue("SELECT CGC_MATRIZ FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C "
                             "AND NVL(IGNORAR_LIMITE_CREDITO_MATRIZ, 0) <> 1",
                             {Pedido("CODIGO_CLIENTE")}))
           .empty();
  const char* const mascara = "#,###,###,##0.00";
  // Writes the same value to the label ending in C and its twin ending in R, then shows only one
  // of them. With no credit row open both are left blank, so a missing row is not shown as 0.00.
  auto poe = [&](const char* c1, const char* r1, double valor) {
    Credito[c1]->setText(QString::fromStdString(c.Aberta ? FormatFloat(mascara, valor) : ""));
    Credito[r1]->setText(QString::fromStdString(c.Aberta ? FormatFloat(mascara, valor) : ""));
    Credito[c1]->setVisible(!rede);
    Credito[r1]->setVisible(rede);
  };
  poe("dbLimiteCreditoC", "dbLimiteCreditoR", c.CreditoTotal);
  poe("dbTolLimiteCreditoC", "dbTolLimiteCreditoR", c.Tolerancia);
  poe("dbDebitoC", "dbDebitoR", c.DebitoFinanceiro);
  poe("dbPedPendenteC", "dbPedPendenteR", c.PedidosPendentes);
  poe("dbSaldoC", "dbSaldoR", c.Disponivel);
  // Has to follow the calls above, which hide this label for a customer under a head office; the
  // debit stays visible for both kinds.
  Credito["dbDebitoC"]->setVisible(true);
  // The two per-order limits are different values, unlike the pairs above, and so are written one
  // by one.
  Credito["dbLimitePedidoC"]->setText(QString::fromStdString(FormatFloat(mascara, c.LimitePedido)));
  Credito["dbLimitePedidoR"]->setText(
      QString::fromStdString(FormatFloat(mascara, c.LimitePedidoRede)));
  // Zero counts as exhausted: 0.00 is red and 0.01 is navy.
  for (const char* saldo : {"dbSaldoC", "dbSaldoR"})
    Credito[saldo]->setStyleSheet(c.Disponivel <= 0 ? "color: red;" : "color: navy;");
  Credito["DBText6"]->setText(QString::fromStdString(c.DescricaoSituacao));
  Credito["dbSitVencimento"]->setText(QString::fromStdString(c.Vencimentos));
}

// Tells whether the pending value breaks the customer's credit limit, and with atualizaItem also
// stores the available credit on the current item.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) {
  const bool cartao = Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT";
  // Card orders leave before anything is read, so for them CreditoCliente may still be unopened
  // and the item receives no limit.
  if (cartao) return false;
  // With the parameter at 0 the credit is read again at each check, so the decision does not rest
  // on an earlier row. Otherwise a row already open is reused.
  if (!CreditoCliente.Aberta || Parametro("UTILIZA_LIMITE_CREDITO_RPL") == 0)
    AtualizaCreditoCliente();
  if (atualizaItem) {
    // A field can be written only while the dataset is in edit or insert. The item is left in that
    // state here, and posting it is up to the caller.
    if (Q_Item_Pedido.State() != data::DataSetState::Edit &&
        Q_Item_Pedido.State() != data::DataSetState::Insert)
      Q_Item_Pedido.Edit();
    Q_Item_Pedido.FieldByName("LIMITE_CREDITO_CLIENTE").SetAsFloat(CreditoCliente.Disponivel);
  }
  // The order's category says whether exceeding the limit blocks; the flag goes to
  // UltrapassaCredito together with the credit row.
  const bool bloqueia =
      Num(conn_.SelectValue("SELECT BLOQUEIO_POR_LIMITE FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                            "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            {Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")})) == 1;
  return pedido::UltrapassaCredito(CreditoCliente, cartao, bloqueia, valorPendente);
}

// Returns the text of the first limit broken, or nullptr when the value is accepted. The texts are
// literals, so the caller must not free them.
const char* TF_DigitacaoPedidoDetalhe::RecusaCredito(double valorPendente, bool atualizaItem) {
  if (UltrapassouLimiteCredito(valorPendente, atualizaItem))
    return "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
  // The per-order and per-day limits exclude each other. Only "D" selects the daily one; any other
  // value, an empty one included, selects the limit per order.
  const bool porDia =
      Txt(conn_.SelectValue(
          "SELECT TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
          {Pedido("CODIGO_CLIENTE")})) == "D";
  if (!porDia && UltrapassouLimitePedido(valorPendente))
    return "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !";
  if (porDia && UltrapassouLimiteDia(valorPendente))
    return "Valor do Pedido Ultrapassou o limite por Dia do Cliente !";
  return nullptr;
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente) {
  // Needed for card orders, for which UltrapassouLimiteCredito returns before loading the row.
  if (!CreditoCliente.Aberta) AtualizaCreditoCliente();
  return pedido::UltrapassaPedido(CreditoCliente, Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT",
                                  Num(Pedido("VALOR_TOTAL")), valorPendente);
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente) {
  const double dia =
      pedido::ValorPedidosDia(conn_, Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_PEDIDO"),
                              Pedido("DATA_EMISSAO"), CreditoCliente.LimitePedidoRede);
  if (!CreditoCliente.Aberta) AtualizaCreditoCliente();
  return pedido::UltrapassaDia(CreditoCliente, dia, Num(Pedido("VALOR_TOTAL")), valorPendente);
}

// Shows a refusal, puts the focus on the field at fault and ends the operation with Abort, so code
// after a call to it does not run.
void TF_DigitacaoPedidoDetalhe::Recusa(const pedido::Recusa& r) {
  ui::MessageDlg(r.Mensagem, r.Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  // The product window may not exist. For unit price and product code the focus moves only if that
  // window is visible; for Padrao the window itself chooses the field.
  if (F_DigitacaoPedidoDetalheProduto != nullptr) {
    if (r.Campo == pedido::Foco::ValorUnitario && F_DigitacaoPedidoDetalheProduto->isVisible())
      F_DigitacaoPedidoDetalheProduto->DBEdit3->setFocus();
    else if (r.Campo == pedido::Foco::CodigoProduto && F_DigitacaoPedidoDetalheProduto->isVisible())
      F_DigitacaoPedidoDetalheProduto->Codigo_Produto->setFocus();
    else if (r.Campo == pedido::Foco::Padrao)
      F_DigitacaoPedidoDetalheProduto->FocaEditAposMensagem();
  }
  Abort();
}

// Holds the order to the minimum value agreed for its collection species and representative. It
// either returns, letting the caller go on, or ends in Abort. The check is skipped when
// especie_pagamento_cliente is not 0.
void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimo() {
  exibeMensagem = true;
  if (especie_pagamento_cliente != 0) return;
  // Counts items marked EXPEDIDO whose shipped quantity is null or 0. A single such item is enough
  // to lift the minimum.
  const double expedidos = Num(conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND EXPEDIDO = 1 "
      "AND NVL(QUANTIDADE_EXPEDIDO, 0) = 0",
      {Pedido("SEQUENCIAL_PEDIDO")}));
  const Variant minimo = conn_.SelectValue(
      "SELECT PEDIDO_MINIMO FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :E "
      "AND CODIGO_REPRESENTANTE = :R",
      {Pedido("ID_ESPECIE_COBRANCA"), Pedido("CODIGO_REPRESENTANTE")});
  // With no minimum configured or no items there is nothing to compare. This exit skips the save
  // below and leaves permiteFechar as it was.
  if ((minimo.IsNullOrEmpty() || Q_Item_Pedido.IsEmpty()) && expedidos == 0) return;
  // Refuses only a total strictly below the minimum, and only while saving or closing. With a
  // minimum of 500 and no such item, a total of 450 is refused and 500 passes.
  if (Num(minimo) > Num(Pedido("VALOR_TOTAL")) && expedidos == 0 &&
      (GravandoPedido || FechandoPedido)) {
    const std::string texto = "O Valor do pedido está abaixo do valor mínimo ( " +
                              FormatFloat("##,###,##0.00", Num(minimo)) +
                              " ) para a Espécie Pagamento ( " +
                              Txt(Pedido("ID_ESPECIE_COBRANCA")) + " )!";
    if (!sair) {
      ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      // The flags are cleared before Abort because nothing after it runs. Left set, FechandoPedido
      // would make later calls act as if the order were still being closed.
      GravandoPedido = permiteFechar = FechandoPedido = false;
      Abort();
    }
    // Leaving: go on typing, or leave without the items.
    if (ui::MessageDlg(texto + "\rDeseja continuar digitando o pedido?", ui::MsgDlgType::Error,
                       {ui::ModalResult::Ok, ui::ModalResult::Cancel}) == ui::ModalResult::Ok) {
      // sair is cleared as well, which calls off the leaving and keeps the user on the order.
      GravandoPedido = sair = permiteFechar = FechandoPedido = false;
      Abort();
    }
    // The user chose to leave: the items are deleted, closing is allowed, and the return skips the
    // save below.
    pedido::ExcluiItensPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"));
    permiteFechar = true;
    FechandoPedido = false;
    exibeMensagem = false;
    return;
  }
  data::Query& m = Q_Pedido;
  // Saving takes the dataset out of edit, so Edit follows at once. FecharPedido does its work only
  // in edit or insert and would otherwise pass over the order.
  if (!sair && (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert)) {
    Grava();
    m.Edit();
  }
  permiteFechar = true;
  exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick() {
  // The caption doubles as the state: "&Fechar" means the order is open. FecharPedido and
  // ReabrirPedido change it, so a new caption text must be changed in all these places.
  if (B_FecharPedido->text() != "&Fechar") {
    ReabrirPedido();
  } else {
    if (Num(Pedido("DISTRIBUICAO_REDE")) == 1) PostaDistribuicao();
    // Must be set before ValidaPedidoMinimo, which enforces the minimum only while this flag or
    // GravandoPedido is on.
    FechandoPedido = true;
    ValidaPedidoMinimo();
    // Comes before FecharPedido so that a link that cannot be created raises while the order is
    // still open.
    GeraSuperLinkCartao();
    FecharPedido();
    // A distributed order is distributed by its approval: it waits for it, or it was
    // distributed and cancelled.
    if (Num(Pedido("DISTRIBUICAO_REDE")) == 1 && Num(Pedido("FECHADO")) == 1) {
      // Asked of the database rather than of the form, since the closing may have changed the
      // situation there.
      const std::string situacao =
          pedido::SituacaoDoPedido(conn_, Pedido("SEQUENCIAL_PEDIDO")).SituacaoPed;
      if (situacao == "Pendente")
        ui::MessageDlg(
            "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que "
            "no momento da aprovação a distribuição será gerada automativamente!",
            ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      else if (situacao == "Cancelado")
        ui::MessageDlg(
            "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será "
            "cancelado.",
            ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    }
    // FECHADO is tested again because FecharPedido can return without closing, when the dataset is
    // not in edit. The form then stays open.
    if (Num(Pedido("FECHADO")) == 1) close();
    AtualizaBotaoFechar();
    atualizaSituacao();
  }
  // Opened from the load list's order editing, the form types no other order.
  if (FEdicaoDoRomaneio) B_Novo->setEnabled(false);
}

void TF_DigitacaoPedidoDetalhe::ExibeNumeroReservado() {
  // Both conditions are required, and the category is queried only when the configured country
  // matches. A null switch on the category counts as off.
  pnlNumeroReservado->setVisible(
      Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860 &&
      Num(conn_.SelectValue("SELECT NVL(UTILIZA_NUMERACAO_NF_RESERVADA, 0) FROM "
                            "KAPRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            {ValorChave(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"))})) == 1);
}

void TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao() {
  // The checkout receives just the connection and the order number, so values still pending on the
  // form have to be saved before it runs.
  if (Q_Pedido.State() == data::DataSetState::Edit ||
      Q_Pedido.State() == data::DataSetState::Insert) {
    Grava();
    Q_Pedido.Edit();
  }
  auto st = conn_.Prepare(
      "SELECT TIPO, TIPO_INTEGRACAO_API FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE "
      "ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA");
  st->SetParam("ID_ESPECIE_COBRANCA", ValorChave(Pedido("ID_ESPECIE_COBRANCA")));
  st->Execute();
  // Only species of type "CT" with integration 1 get a link. An unknown species or a null in
  // either column returns quietly, and the closing goes on without one.
  if (!st->Next() || st->IsNull(0) || st->AsString(0) != "CT" || st->IsNull(1) ||
      st->AsFloat(1) != 1)
    return;
  st->Close();
  cartao::TCieloCheckout checkout(conn_);
  std::string resposta;
  // The format "0" turns the numeric key into plain digits, 12345.0 into "12345", with no decimals
  // or separators. The raw answer in resposta is not used here; only the returned text decides.
  const std::string r =
      checkout.CriarLinkPagamento(FormatFloat("0", Num(Pedido("SEQUENCIAL_PEDIDO"))), resposta);
  if (r != "OK") throw Exception("Erro ao comunicar com a Cielo \r" + r);
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick() {
  // The window is a local object that lasts as long as the modal display, and it needs its order
  // number before it is shown.
  TF_HistoricoTransacaoPagamento F_HistoricoTransacaoPagamento(conn_, this);
  F_HistoricoTransacaoPagamento.SetSequencialPedido(Num(Pedido("SEQUENCIAL_PEDIDO")));
  ui::ShowModal(&F_HistoricoTransacaoPagamento);
}

// Checks the order, closes it through pedido::FechaPedido and marks it closed on the form. When
// the dataset is not in edit or insert, it only posts the distribution and clears exibeMensagem.
void TF_DigitacaoPedidoDetalhe::FecharPedido() {
  PostaDistribuicao();
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    // An unticked box means no delivery date, so the field is emptied before the save and not
    // after it.
    if (!CheckBox1->isChecked()) m.FieldByName("DATA_ENTREGA").SetValue(Variant::Null());
    Grava();
    m.Edit();
    // This and the following checks come after the save, so a refusal leaves the order open but
    // with its data already stored.
    if (tabRemessaContaOrdem->isVisible() && Num(Pedido("CODIGO_CLIENTE_REMESSA")) <= 0) {
      ui::MessageDlg(
          "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. "
          "Por favor verifique.",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
    // An empty list may only mean that the items were not loaded yet. They are opened once, and
    // only a second empty result is refused.
    if (Q_Item_Pedido.IsEmpty()) AbreItens();
    if (Q_Item_Pedido.IsEmpty()) {
      ui::MessageDlg("Atenção! É Necessário informar os itens do pedido.", ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      Abort();
    }
    if (vExibirQtdeNegociadaMixProduto) {
      edtQuantidadePrevistaExit();
      double total = 0;
      // Summing moves the current record, so the item dataset ends past its last row.
      for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next())
        total += Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value());
      // With 100 planned and items adding up to 90 the closing is refused. With 120 it goes on,
      // and the planned quantity is then replaced by the items' total.
      if (Num(Pedido("QUANTIDADE_PREVISTA")) > total) {
        ui::MessageDlg(
            "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! "
            "Ajuste a Quantidade Prevista para realizar o Fechamento do Pedido!",
            ui::MsgDlgType::Error, {ui::ModalResult::Ok});
        Abort();
      }
      m.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(pedido::ArredondaDecimais(0, total));
    }
    // Both the company parameter and at least one item marked as made to order are needed; the
    // result chooses the code passed to FechaPedido.
    const bool encomenda =
        Parametro("UTILIZA_PRODUCAO_ENCOMENDA") == 1 &&
        Num(conn_.SelectValue("SELECT SUM(PRODUTO_ENCOMENDA) FROM "
                              "KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                              {Pedido("SEQUENCIAL_PEDIDO")})) > 0;
    pedido::FechaPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"), encomenda ? "PL" : "ES");
    Grava();
    m.Edit();
    // Set only after FechaPedido and the save have succeeded, so an earlier failure leaves the
    // field unmarked. B_FecharPedidoClick reads this field to decide on its messages and on
    // closing the form.
    m.FieldByName("FECHADO").SetAsFloat(1);
    btnCalcular->setEnabled(false);
    B_FecharPedido->setText(QString::fromStdString("&Reabrir"));
  }
  exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::ReabrirPedido() {
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    // A reason not to reopen is shown with its own severity and ends in Abort, before the order,
    // its fields or the button caption are touched.
    if (auto r = pedido::MotivoNaoReabrir(conn_, Pedido("SEQUENCIAL_PEDIDO"))) {
      ui::MessageDlg(r->Mensagem, r->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      Abort();
    }
    // Asked before the reopening, and the one answer serves twice: it is passed to ReabrePedido
    // and then decides whether SITUACAO goes back to "A".
    const bool distribuicao = pedido::PossuiPedidosDistribuicao(conn_, Pedido("SEQUENCIAL_PEDIDO"));
    pedido::ReabrePedido(conn_, Pedido("SEQUENCIAL_PEDIDO"), distribuicao);
    m.FieldByName("FECHADO").SetAsFloat(0);
    if (distribuicao) m.FieldByName("SITUACAO").SetAsString("A");
    btnCalcular->setEnabled(false);
  }
  B_FecharPedido->setText(QString::fromStdString("&Fechar"));
  exibeMensagem = true;
  atualizaSituacao();
}

void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick() {
  if (ui::MessageDlg("Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo "
                     "com a Matriz?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  if (Txt(Pedido("CODIGO_CLIENTE")).empty()) {
    ui::MessageDlg("É necessário informar o cliente para poder atualizar a Situação !!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit4");
    return;
  }
  // Asked only when the snapshot was already refreshed. Yes clears the flag, so the call below
  // writes the snapshot again; No leaves it set, and the call only rereads and repaints the stored
  // one.
  if (vExecutouAtualizacaoLimiteCredCliente &&
      ui::MessageDlg("O cliente deste pedido já atualizou os dados recentemente. Deseja realmente "
                     "atualizar os dados novamente?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
    vExecutouAtualizacaoLimiteCredCliente = false;
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick() {
  if (Pedido("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty()) {
    ui::MessageDlg("É Necessário Selecionar um Cliente Para Solicitar Crédito",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Edits.at("DBEdit4")->setFocus();
    // Without a customer the focus goes to the customer field and Abort keeps the request form
    // from being created.
    Abort();
  }
  // The request form is local and is destroyed when this handler ends; it is given the customer's
  // code before that.
  TF_Solicita_Alteracao_Limite_Credito solicitacao(conn_);
  solicitacao.F_Detalhe->DadosCliente(Num(Pedido("CODIGO_CLIENTE")), "PD");
}

}  // namespace kapro
