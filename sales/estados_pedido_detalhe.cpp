/*
 * Runs the detail screen of a sales order: it loads one order into Q_Pedido, prepares the
 * controls, and decides from the order's state which of them accept input. Abre has to come before
 * FormShow, which reads the loaded row throughout. FormShow goes through atualizaSituacao to
 * HabilitaEdicaoPedido, which applies the general locking rules, and the steps after that loosen
 * or tighten single controls. The save, leave and close handlers share the flags GravandoPedido,
 * sair, permiteFechar and exibeMensagem, so a change to one handler affects the others.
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

// Only informs the user: the typed quantity is left as it is and nothing is stopped. It needs the
// item form to exist, the parameter to be exactly 1 and the item's MODO_EMBARQUE to be "L".
void TF_DigitacaoPedidoDetalhe::AvisaEstoqueInsuficiente() {
  TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto;
  if (f == nullptr || Parametro("CORTE_AUTOMATICO_PEDIDO") != 1 ||
      Txt(Q_Item_Pedido.FieldByName("MODO_EMBARQUE").Value()) != "L")
    return;
  // The unit chooses the stock column further down: "U" and "UN" compare against boxes, every
  // other unit against weight.
  const std::string unidade = Txt(Q_Item_Pedido.FieldByName("TIPO_UNIDADE_MEDIDA").Value());
  data::Query& estoque = f->Q_Estoque_venda;
  // Stays 0 when the stock query is closed or has no row, so any positive quantity then brings up
  // the warning.
  double disponivel = 0;
  if (estoque.Active() && !estoque.IsEmpty())
    disponivel = Num(
        estoque
            .FieldByName(unidade == "U" || unidade == "UN" ? "DISPONIVEL_CAIXA" : "DISPONIVEL_PESO")
            .Value());
  // A changed item already holds its quantity before the change.
  if (modifica_item) disponivel += f->Quantidade;
  // With 3 in stock, an item changed from 10 to 14 compares 14 with 3 + 10 = 13 and warns; 13
  // would pass, because the comparison is strict.
  if (Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value()) > disponivel)
    ui::MessageDlg(
        "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de "
        "pedidos!",
        ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe() {
  lista_.Detalhe = {};  // the list outlives the form
  // The controls go while the query is still open, so none of them is left to react when Q_Pedido
  // closes.
  DestroyControls();
  Q_Pedido.Close();
  MainTable = nullptr;  // the base's destructor must not reach this form's query
}

// Abre passes 0 for a new order, so that the query is open with its fields before the insert
// starts.
void TF_DigitacaoPedidoDetalhe::AbrePedido(double sequencialPedido) {
  Q_Pedido.Close();
  Q_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(sequencialPedido);
  Q_Pedido.Open();
  // The order is read with its situation texts: they are part of the row as loaded, not a
  // change of it.
  if (Q_Pedido.IsEmpty()) return;
  const pedido::Situacao s = pedido::SituacaoDoPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"));
  // Marks the writes below as part of loading, so that code testing lendo_ can tell them from the
  // user's changes.
  lendo_ = true;
  Q_Pedido.Edit();
  Q_Pedido.FieldByName("SITUACAO_PED").SetAsString(s.SituacaoPed);
  Q_Pedido.FieldByName("SITUACAO_PEDIDO").SetAsString(s.SituacaoPedido);
  Q_Pedido.FieldByName("CONDICAO_PEDIDO").SetAsString(s.CondicaoPedido);
  Q_Pedido.Post();
  // Post leaves the three texts as pending changes; accepting them here makes the row start out
  // unmodified.
  Q_Pedido.CommitUpdates();
  lendo_ = false;
}

// A null or empty key starts a new order; any other key must belong to an existing order, or an
// exception is thrown.
void TF_DigitacaoPedidoDetalhe::Abre(const Variant& pedido) {
  AbrePedido(pedido.IsNullOrEmpty() ? 0 : pedido.AsFloat());
  if (pedido.IsNullOrEmpty()) {
    NovoRegistro(Q_Pedido);
    return;
  }
  // Checked before AlteraRegistro, which would otherwise be asked to edit a row that is not there.
  if (Q_Pedido.IsEmpty())
    throw Exception("não há pedido de venda " + FormatFloat("0", pedido.AsFloat()));
  AlteraRegistro(Q_Pedido);
}

// Reads the row in memory, unsaved changes included, so the result can differ from what a SELECT
// through conn_ finds for the same order.
Variant TF_DigitacaoPedidoDetalhe::Pedido(const char* campo) {
  return Q_Pedido.FieldByName(campo).Value();
}

// Gives 0 when the parameters are not loaded. Tests for 1 then turn their option off, but tests
// for 0 succeed: BUSCA_ESPECIE_COBRANCA_VENDA read as 0 leaves the charge kind open for typing.
double TF_DigitacaoPedidoDetalhe::Parametro(const char* campo) {
  data::Query& parametros = lista_.Q_Parametros;
  if (!parametros.Active() || parametros.IsEmpty()) return 0;
  return Num(parametros.FieldByName(campo).Value());
}

bool TF_DigitacaoPedidoDetalhe::PorEquipe() const {
  return pedido::DigitacaoPorEquipe(lista_.vFiltro_digitacao_pedido);
}

// The order of the calls matters: the items are opened before the situation is evaluated, and the
// exceptions to the general locking come after it.
void TF_DigitacaoPedidoDetalhe::FormShow() {
  TF_DetailGrid5::FormShow();
  MainTable = &Q_Pedido;
  // The two modes exclude each other: "P" with variation 1 negotiates the quantity for the product
  // mix, "I" with variation 1 for each item, and any other combination leaves both off.
  const std::string tipo = Txt(Pedido("TIPO_QTDE_NEGOCIADA"));
  const double variacao = Num(Pedido("VARIACAO_UNIDADE_VENDIDA"));
  vExibirQtdeNegociadaMixProduto = tipo == "P" && variacao == 1;
  vQtdeNegociadaPorItem = tipo == "I" && variacao == 1;
  limite_itens_pedido = static_cast<int>(Num(LeConfiguracao(conn_, "LIMITE_ITENS_PEDIDO")));
  multiTabela_ = Num(LeConfiguracao(conn_, "MULTI_TABELA_APP_PEDIDO")) == 1;
  vUtilizaLimiteCreditoRpl = Parametro("UTILIZA_LIMITE_CREDITO_RPL") == 1;
  sair = false;
  GravandoPedido = false;
  permiteFechar = true;
  exibeMensagem = true;
  vExecutouAtualizacaoLimiteCredCliente = false;
  CheckBox1->setChecked(!Pedido("DATA_ENTREGA").IsNullOrEmpty());
  vcodClienteAntigo = Num(Pedido("CODIGO_ENTIDADE_CLIENTE"));
  // These start as not validated, while the returned invoice and the expected quantity start as
  // accepted; the invoice is set again below, once it is known whether the order has one.
  Agente_OK = Cliente_OK = Categoria_OK = TabelaPreco_OK = CondicaoPagamento_OK =
      EspeciePagamento_OK = Secao_OK = false;
  NotaDevolucao_Ok = QuantidadePrevista_OK = true;
  // The date starts as missing only for layout 3. After that, the exit of the date field sets the
  // flag by whether a date is filled in.
  DataEntrega_OK = Parametro("LAYOUT_EXPORTACAO_DADOS") != 3;
  // Only "D" means a daily limit; any other value, or a customer not yet chosen, shows the limit
  // per order.
  Label20->setText(QString::fromStdString(
      Txt(conn_.SelectValue("SELECT TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE "
                            "CODIGO_CLIENTE = :C",
                            {Pedido("CODIGO_CLIENTE")})) == "D"
          ? "Limite p/ Dia"
          : "Limite p/ Pedido"));
  ConfiguraAbasCategoria();
  Panel_EquipeVenda->setVisible(PorEquipe());
  MostraSecao(false);  // the customer's exit shows it for a customer with sections
  pnlSituacaoPagamento->setVisible(Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT");
  // The freight charged to the customer, for companies that charge it and users who see it.
  const bool frete =
      Parametro("UTILIZA_FRETE_PEDIDO") == 1 &&
      Num(conn_.SelectValue("SELECT NVL(VISUALIZA_FRETE_PEDIDO, 0) FROM KAPRO_RH.FUNCIONARIO "
                            "WHERE USERNAME = USER")) == 1;
  chkCobrarFrete->setVisible(frete);
  Edits.at("edtValorFrete")->setVisible(frete);
  if (auto* l = findChild<QWidget*>("lblValorFrete")) l->setVisible(frete);
  // An order without a delivery place key uses the main address, so the two boxes are always set
  // to opposite values here.
  const bool semLocal = Pedido("SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty();
  check_enderecoprincipal->setChecked(semLocal);
  check_outro->setChecked(!semLocal);
  AbreLocalEntrega(!semLocal);
  // The returned invoice is asked again of an order that has one.
  const bool devolucao = !PedidoNovo() && !Pedido("NOTA_DEVOLUCAO").IsNullOrEmpty();
  pnlNotaDevolucao->setVisible(devolucao);
  NotaDevolucao_Ok = !devolucao;
  gbObservacaoCorpoNota->setVisible(Parametro("PED_EXIBIR_OBS_CORPO") == 1);
  gbObservacaoFaturamento->setVisible(Parametro("PED_EXIBIR_OBS_FATURAMENTO") == 1);
  ckbDistribuicaoRede->setChecked(Num(Pedido("DISTRIBUICAO_REDE")) == 1);
  // USER is the login of the database session, so this right follows the connection and not a name
  // kept by the program.
  vPERMITE_LIBERAR_PRECO_VENDA =
      Num(conn_.SelectValue("SELECT NVL(PERMITE_LIBERAR_PRECO_VENDA, 0) FROM KAPRO_RH.FUNCIONARIO "
                            "WHERE USERNAME = USER")) == 1;
  btnLiberarPrecoVenda->setVisible(vPERMITE_LIBERAR_PRECO_VENDA);
  btnHabilitaPedido->setEnabled(Txt(Pedido("SITUACAO_SINTEGRA")) == "N");
  txtSituacaoConsultaSefaz->setText(
      QString::fromStdString(pedido::DescricaoSituacaoSintegra(Txt(Pedido("SITUACAO_SINTEGRA")))));
  // If the check fails, only the SEFAZ panel is hidden; the order still opens.
  try {
    gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")));
  } catch (const std::exception&) {
    gbConsultaSefaz->setVisible(false);
  }
  PageControl1->setTabVisible(PageControl1->indexOf(tabDistribuicaoRede),
                              ckbDistribuicaoRede->isChecked());
  if (ckbDistribuicaoRede->isChecked()) AbreDistribuicao();
  // The cut commands are offered when the company cuts orders.
  const bool cortes = Parametro("CORTE_AUTOMATICO_PEDIDO") != 0;
  // Any value other than 0 offers these commands, whereas AvisaEstoqueInsuficiente reacts to 1
  // alone.
  for (QWidget* w : {static_cast<QWidget*>(btnListaCortesProdutos),
                     static_cast<QWidget*>(btnCortarProdutoPedido)}) {
    w->setVisible(cortes);
    w->setEnabled(cortes);
  }
  for (ui::MenuItem* i : {ListadeCortesdeProdutos1, CortarProduto1}) {
    i->setVisible(cortes);
    i->setEnabled(cortes);
  }
  RepresentanteDigitando();
  ValidaIndiceDolar();
  Visualiza_Descontos();
  pnlNumeroReservado->setVisible(false);
  // Abre puts a stored order in edit and a new one in insert, so the state tells them apart here.
  if (Q_Pedido.State() == data::DataSetState::Edit) {
    ExibeNumeroReservado();
    // A stored order works with the customer's charge kinds when one is allowed with its
    // condition.
    especie_pagamento_cliente = pedido::EspeciesDoCliente(conn_, Pedido("CODIGO_CLIENTE"),
                                                          Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"))
                                            .Quantidade > 0
                                    ? 1
                                    : 0;
  }
  // Has to precede atualizaSituacao and AtualizaBotaoFechar, because both enable buttons according
  // to whether Q_Item_Pedido has rows.
  AbreItens();
  AtualizaCreditoCliente();
  atualizaSituacao();
  ModalidadeFretePadrao();
  AbreHistoricoReentrega();
  // Sets the flag that the next call tests. The lock follows atualizaSituacao, which would
  // otherwise enable controls again after it.
  VerificaOrdemTransferencia();
  BloqueiaPedidoTransferencia();
  AtualizaBotaoFechar();
  // Comes after the general locking, so the customer's order number can stay open on an order that
  // is otherwise read-only.
  if (PedidoClienteEditavel()) {
    Edits.at("DBEdit12")->SetReadOnly(false);
    Edits.at("DBEdit12")->setEnabled(true);
  }
  HabilitaObservacoesDistribuicao();
  if (FEdicaoDoRomaneio) B_Novo->setEnabled(false);
}

// Checks a stored order's charge kind against its customer and representative on each activation.
// New orders, orders without a charge kind and companies where the system proposes it are skipped.
void TF_DigitacaoPedidoDetalhe::FormActivate() {
  TF_DetailGrid5::FormActivate();
  const Variant especie = Pedido("ID_ESPECIE_COBRANCA");
  if (PedidoNovo() || especie.IsNullOrEmpty() || Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0)
    return;
  if (pedido::EspecieAutorizada(conn_, especie, Pedido("CODIGO_CLIENTE"),
                                Pedido("CODIGO_REPRESENTANTE")))
    return;
  ui::MessageDlg("Essa Espécie Cobrança não é autorizada para este Cliente!", ui::MsgDlgType::Error,
                 {ui::ModalResult::Ok});
  // Opens the field even if HabilitaEdicaoPedido made it read-only, so that the user can replace
  // the refused kind.
  ui::DBEdit* e = Edits.at("DBEdit11");
  e->SetReadOnly(false);
  e->setEnabled(true);
  e->setFocus();
}

// The base's closing step runs only while exibeMensagem is set; HabilitaEdicaoPedido clears it for
// an order that has nothing to save. Orders generated by a transfer are for viewing only, so they
// skip the automatic closing.
void TF_DigitacaoPedidoDetalhe::FormClose(ui::CloseAction& action) {
  if (exibeMensagem) TF_DetailGrid5::FormClose(action);
  if (!v_gerado_automatico_ordem_transferencia) ValidaFecharAutomatico();
  sair = true;
}

// The distribution grid is posted first, so that the checks and the save see its last typed
// quantity. ValidaPedidoCliente may abort, which ends the save before the order is closed or the
// base handler runs.
void TF_DigitacaoPedidoDetalhe::B_GravaClick() {
  PostaDistribuicao();
  GravandoPedido = true;
  ValidaPedidoMinimo();
  ValidaPedidoCliente();
  ValidaFecharAutomatico();
  // Asked only for an open order that is in no romaneio; one that is in a romaneio is handled by
  // ValidaFecharAutomatico without a question.
  if (Num(Pedido("SEQUENCIAL_ROMANEIO")) <= 0 && Num(Pedido("FECHADO")) != 1 &&
      ui::MessageDlg("Fechar o pedido?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    GeraSuperLinkCartao();
    FecharPedido();
  }
  TF_DetailGrid5::B_GravaClick();
  GravandoPedido = false;
}

// The flags are set before the base handler, so whatever it triggers already finds them.
void TF_DigitacaoPedidoDetalhe::B_SairClick() {
  GravandoPedido = false;
  sair = true;
  TF_DetailGrid5::B_SairClick();
}

// Ticking the box only unlocks the field. Unticking also clears the date, but only if there is
// one, so an order without a date is not written to.
void TF_DigitacaoPedidoDetalhe::HabilitaDataEntrega() {
  ui::DBEdit* data = Edits.at("RadiveDBDateTimeEdit1");
  if (CheckBox1->isChecked()) {
    data->SetReadOnly(false);
    return;
  }
  if (!Pedido("DATA_ENTREGA").IsNullOrEmpty()) Poe("DATA_ENTREGA", Variant());
  data->SetReadOnly(true);
}

void TF_DigitacaoPedidoDetalhe::RadiveDBDateTimeEdit1Exit() {
  AtualizaCreditoCliente();
  DataEntrega_OK = !Pedido("DATA_ENTREGA").IsNullOrEmpty();
  // A child order's delivery date, the one thing it may change, is saved at once.
  data::Query& m = Q_Pedido;
  // The close button is disabled for child orders, and requiring a changed record avoids a save
  // each time the field is merely left.
  if (!Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() && !B_FecharPedido->isEnabled() &&
      RegistroAlterado(&m)) {
    Grava();
    // Saving ends the edit, so the row is put back into it for the next change.
    m.Edit();
  }
  CabecalhoCompleto();
}

// Applies only when the customer demands a purchase order number and the order already has items.
// "S/N" counts as not filled in, the same as an empty text.
void TF_DigitacaoPedidoDetalhe::ValidaPedidoCliente() {
  const double exige = Num(conn_.SelectValue(
      "SELECT EXIGE_INF_PEDIDO_COMPRA_XML FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
      {Pedido("CODIGO_CLIENTE")}));
  if (exige != 1 || Q_Item_Pedido.IsEmpty()) return;
  ui::DBEdit* e = Edits.at("DBEdit12");
  // While the field still has the focus its exit has not run, so it is run by hand before the
  // value is read from the row.
  if (e->hasFocus()) ExecutaOnExit();
  const std::string numero = Txt(Pedido("PEDIDO_CLIENTE"));
  if (!numero.empty() && numero != "S/N") {
    sair = permiteFechar = true;
    return;
  }
  ui::MessageDlg(
      "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor "
      "verifique!",
      ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  // Reset before Abort, because the abort skips the line in B_GravaClick that clears
  // GravandoPedido.
  GravandoPedido = sair = permiteFechar = false;
  Abort();
}

// Closes an open order that has been put in a romaneio. The button's caption serves as the state
// here, so changing the text "&Fechar" means changing this test and the one in AtualizaBotaoFechar
// too.
void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico() {
  if (PedidoNovo() || B_FecharPedido->text() != "&Fechar") return;
  // Read from the database and not from Q_Pedido, so a romaneio assigned after the row was loaded
  // counts as well.
  const double romaneio = Num(conn_.SelectValue(
      "SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
      {Pedido("SEQUENCIAL_PEDIDO")}));
  if (romaneio <= 0) return;
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  B_FecharPedidoClick();
}

void TF_DigitacaoPedidoDetalhe::VerificaOrdemTransferencia() {
  // A new order has no stored origin to look up, so the query is skipped for it.
  v_gerado_automatico_ordem_transferencia =
      !PedidoNovo() && pedido::GeradoPorOrdemTransferencia(conn_, Pedido("SEQUENCIAL_PEDIDO"));
}

void TF_DigitacaoPedidoDetalhe::BloqueiaPedidoTransferencia() {
  if (!v_gerado_automatico_ordem_transferencia) return;
  // Disables the whole form first and then gives back B_Sair; in the opposite order the user would
  // have no exit button.
  HabilitaControles(this, false);
  B_Sair->setEnabled(true);
  ui::MessageDlg(
      "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é "
      "permitido visualizar os dados",
      ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

void TF_DigitacaoPedidoDetalhe::PageControl1Change() {
  QWidget* aba = PageControl1->currentWidget();
  if (aba == nullptr) return;
  // The invoice's remarks are typed until the order is billed.
  const bool faturado = !Pedido("DATA_FATURAMENTO").IsNullOrEmpty();
  // This works beside the read-only state set by HabilitaEdicaoPedido: a memo accepts typing only
  // when it is enabled and not read-only.
  DBMemo5->setEnabled(!faturado);
  DBMemo2->setEnabled(!faturado);
  // Reloaded each time the tab is shown, so changes made to the items in between are picked up.
  if (aba == tabComissao) AbreComissoes();
  if (aba == tabDistribuicaoRede) MontaGradeDistribuicaoRede();
  // Runs last because it may enable again the memos just disabled above, for a child of a
  // distributed order.
  HabilitaObservacoesDistribuicao();
}

void TF_DigitacaoPedidoDetalhe::AbreComissoes() {
  Q_ItemComissao.Close();
  Q_ItemComissao.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_ItemComissao.Open();
  // The total comes from the first row and is not summed here, so the query has to carry it on
  // that row.
  const double total = Q_ItemComissao.IsEmpty()
                           ? 0
                           : Num(Q_ItemComissao.FieldByName("VALOR_COMISSAO_TOTAL").Value());
  lblTotalComissao->setText(
      QString::fromStdString("Total Comissão: " + FormatFloat("###,##0.00", total)));
}

// Opens the remarks of a child order whose parent is distributed over a chain. It has to run after
// HabilitaEdicaoPedido, which makes the memos read-only for every child order. The flag is read
// from the parent's record, since the loaded row is the child's.
void TF_DigitacaoPedidoDetalhe::HabilitaObservacoesDistribuicao() {
  const Variant origem = Pedido("SEQUENCIAL_PEDIDO_ORIGEM");
  if (origem.IsNullOrEmpty() ||
      Num(conn_.SelectValue(
          "SELECT DISTRIBUICAO_REDE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
          {origem})) != 1)
    return;
  for (ui::DBMemo* m : {DBMemo1, DBMemo2, DBMemo3, DBMemo5}) {
    m->setEnabled(true);
    m->SetReadOnly(false);
  }
}

// The company and customer settings decide first; the category can only restrict them. With no
// category chosen the consultation stays on, and a category whose setting is null counts as 1,
// also on.
bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(const Variant& categoriaPedido) {
  const double entidade =
      Num(conn_.SelectValue("SELECT ID_ENTIDADE FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
                            {Pedido("CODIGO_CLIENTE")}));
  if (!ConsultaSefazHabilitada(conn_, "PEDIDO", Num(Pedido("CODIGO_EMPRESA")), entidade))
    return false;
  if (Num(categoriaPedido) == 0) return true;
  return Num(conn_.SelectValue("SELECT NVL(CONSULTA_SIT_CLIENTE_SEFAZ, 1) FROM "
                               "KAPRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                               {ValorChave(categoriaPedido)})) == 1;
}

// Tells whether the order's content may be changed. A child order never passes, and a cancelled
// one passes only if it has distribution orders. The tests on the loaded row stand before the
// final query, so most refusals need no database access.
bool TF_DigitacaoPedidoDetalhe::alterarPedido() {
  return Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() && Num(Pedido("FECHADO")) != 1 &&
         Txt(Pedido("SITUACAO_PED")) != "Faturado" &&
         Txt(Pedido("CONDICAO_PEDIDO")) != "FATURADO" &&
         (Txt(Pedido("CONDICAO_PEDIDO")) != "CANCELADO" ||
          pedido::PossuiPedidosDistribuicao(conn_, Pedido("SEQUENCIAL_PEDIDO"))) &&
         Pedido("NUMERO_LACRE").IsNullOrEmpty() &&
         !pedido::PedidoRefaturado(conn_, Pedido("SEQUENCIAL_PEDIDO"));
}

void TF_DigitacaoPedidoDetalhe::atualizaSituacao() {
  // A new order not yet saved keeps the situation the list gave it.
  const pedido::Situacao s =
      PedidoNovo() ? pedido::Situacao{Txt(Pedido("SITUACAO_PED")), Txt(Pedido("SITUACAO_PEDIDO")),
                                      Txt(Pedido("CONDICAO_PEDIDO"))}
                   : pedido::SituacaoDoPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"));
  data::Query& m = Q_Pedido;
  // The texts go into the row before HabilitaEdicaoPedido is called, because alterarPedido reads
  // them from there. Outside edit and insert only the label is refreshed.
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    m.FieldByName("SITUACAO_PED").SetAsString(s.SituacaoPed);
    m.FieldByName("SITUACAO_PEDIDO").SetAsString(s.SituacaoPedido);
    m.FieldByName("CONDICAO_PEDIDO").SetAsString(s.CondicaoPedido);
  }
  txtSituacaoPedido->setText(QString::fromStdString(s.SituacaoPed));
  // The colour is padded to six hexadecimal digits: 65280 becomes "00ff00", where the unpadded
  // "ff00" would be read as another colour. A situation without a colour keeps the label's present
  // style.
  if (auto cor = pedido::CorSituacao(s.SituacaoPed))
    txtSituacaoPedido->setStyleSheet(QString("color: #%1;").arg(*cor, 6, 16, QChar('0')));
  HabilitaEdicaoPedido();
}

// Applies the general rules for what may be typed. Later blocks refine earlier ones, so their
// order must be kept, and it has to run again whenever the situation, the closed flag or the items
// change.
void TF_DigitacaoPedidoDetalhe::HabilitaEdicaoPedido() {
  const bool aberto = alterarPedido();
  B_FecharPedido->setText(
      QString::fromStdString(Num(Pedido("FECHADO")) == 1 ? "&Reabrir" : "&Fechar"));
  for (ui::Button* b : {B_Adiciona, B_Exclui}) b->setEnabled(aberto);
  // Does not depend on the order being open, unlike adding and deleting: the items of a closed
  // order can still be opened.
  B_Altera->setEnabled(!Q_Item_Pedido.IsEmpty());
  const std::string sit = Txt(Pedido("SITUACAO"));
  // A billed order ("F") and a child order can be neither closed nor reopened. A cancelled one
  // ("C") can only if it is distributed: "C" with DISTRIBUICAO_REDE 1 enables the button, "C" with
  // 0 disables it.
  B_FecharPedido->setEnabled(sit != "F" && !(sit == "C" && Num(Pedido("DISTRIBUICAO_REDE")) != 1) &&
                             Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty());
  for (const char* nome :
       {"DBEdit2", "DBEdit7", "DBEdit8", "DBEdit12", "edtQuantidadePrevista", "dblkModalidadeFrete",
        "edtValorFrete", "DBEdit14", "DBEdit15", "DBNotaDevolucao"})
    Edits.at(nome)->SetReadOnly(!aberto);
  for (ui::SpeedButton* b : {b_porto, SpeedButton4, b_nota_dev}) b->setEnabled(aberto);
  Botoes.at("b_representante")->setEnabled(aberto && PedidoNovo());
  Botoes.at("B_Cliente")->setEnabled(aberto && PedidoNovo());
  Botoes.at("b_secao")->setEnabled(aberto && PedidoNovo());
  Botoes.at("B_Categoria")->setEnabled(aberto && sit != "F");
  Botoes.at("B_EspeciePagamento")
      ->setEnabled(aberto && Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") == 0);
  Botoes.at("b_EquipeVenda")->setEnabled(aberto);
  Edits.at("dbEquipeVenda")->SetReadOnly(!aberto);
  // Only the closed case is settled here; for an open order HabilitaCondicaoPagamento decides by
  // the number of items.
  if (!aberto)
    for (const char* b : {"B_TabelaPreco", "B_CondicaoPagamento"}) Botoes.at(b)->setEnabled(false);
  OpcoesLocalEntrega();
  HabilitaCortes();
  // The stores' quantities are typed while a distributed order is open.
  cxGridDistribuicaoRede->SetReadOnly(!(aberto && Num(Pedido("DISTRIBUICAO_REDE")) == 1));
  btnDestinos->setEnabled(aberto);
  // A child order not yet billed keeps its delivery date open.
  const bool dataFilho = !Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() &&
                         Txt(Pedido("CONDICAO_PEDIDO")) != "FATURADO";
  CheckBox1->setEnabled(aberto || dataFilho);
  // Typing needs both the right to change the date and the ticked box, the same rule that
  // HabilitaDataEntrega applies when the box changes.
  Edits.at("RadiveDBDateTimeEdit1")
      ->SetReadOnly(!((aberto || dataFilho) && CheckBox1->isChecked()));
  chkCobrarFrete->setEnabled(aberto);
  for (ui::DBMemo* m : {DBMemo1, DBMemo2, DBMemo3, DBMemo5}) m->SetReadOnly(!aberto);
  // A chain's member may distribute an order of its own over the chain's stores.
  ckbDistribuicaoRede->setEnabled(
      aberto && Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() &&
      !Txt(conn_.SelectValue("SELECT CGC_MATRIZ FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C "
                             "AND NVL(IGNORAR_LIMITE_CREDITO_MATRIZ, 0) <> 1",
                             {Pedido("CODIGO_CLIENTE")}))
           .empty());
  // Representative and customer are typed on a new order only; the category while the order
  // is open and not billed; the charge kind unless the system proposes it.
  const bool novo = PedidoNovo();
  Edits.at("DBEdit1")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit4")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit3")->SetReadOnly(!(aberto && sit != "F"));
  Edits.at("DBEdit9")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit11")->SetReadOnly(!(aberto && Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") == 0));
  if (aberto)
    HabilitaCondicaoPagamento();
  else
    for (const char* e : {"DBEdit5", "DBEdit6"}) Edits.at(e)->SetReadOnly(true);
  DBMemo6->SetReadOnly(!aberto);
  // A representative typing orders by team keeps his own unless he supervises or manages.
  if (vRepresentanteDigitando && PorEquipe() && vTipoRepresentante != "S" &&
      vTipoRepresentante != "G") {
    // Placed after the general rule for the representative, so it can only take the permission
    // away.
    Edits.at("DBEdit1")->SetReadOnly(true);
    Botoes.at("b_representante")->setEnabled(false);
  }
  if (aberto) {
    dblkModalidadeFreteCloseUp();
  } else {
    Edits.at("edtValorFrete")->SetReadOnly(true);
    // Nothing of a closed order is saved on leaving it: no save question; but while its NF-e
    // is still being typed ("D") the order's observation may be changed and saved.
    exibeMensagem = NotaEmDigitacao();
    // Undoes for this one memo the read-only state set by the loop above, and offers saving so
    // that the new text can be stored.
    if (exibeMensagem) {
      DBMemo5->SetReadOnly(false);
      B_Grava->setEnabled(true);
    }
  }
}

// The query returns 1 when the order has an outgoing invoice whose NF-e is in situation "D"; no
// row gives null, which means false.
bool TF_DigitacaoPedidoDetalhe::NotaEmDigitacao() {
  return !conn_
              .SelectValue(
                  "SELECT /*PRG#270*/ 1 FROM KAPRO_MAT.NOTA_SAIDA S INNER JOIN "
                  "KAPRO_NFE.NOTA_FISCAL "
                  "F ON F.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE S.SEQUENCIAL_PEDIDO = :P AND "
                  "F.SITUACAO = 'D'",
                  {Pedido("SEQUENCIAL_PEDIDO")})
              .IsNullOrEmpty();
}

// Price table and payment condition are open only while the order has no items, since existing
// items were entered under the current ones. The count comes from the database, so items not yet
// saved do not lock them.
void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento() {
  const double itens = Num(
      conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                        {Pedido("SEQUENCIAL_PEDIDO")}));
  Edits.at("DBEdit6")->SetReadOnly(itens > 0);
  Edits.at("DBEdit5")->SetReadOnly(itens > 0);
  Botoes.at("B_CondicaoPagamento")->setEnabled(itens == 0);
  Botoes.at("B_TabelaPreco")->setEnabled(itens == 0);
}

void TF_DigitacaoPedidoDetalhe::AtualizaBotaoFechar() {
  // Child orders never show the mix panel, even when the negotiation mode is on.
  const bool mix =
      Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() && vExibirQtdeNegociadaMixProduto;
  gbQtdeNegociadaMixProduto->setVisible(mix);
  btnCalcular->setEnabled(mix && Num(Pedido("FECHADO")) != 1 && !Q_Item_Pedido.IsEmpty());
  // The caption must be set before the next statement, which compares it to decide whether prices
  // can be released.
  B_FecharPedido->setText(
      QString::fromStdString(Num(Pedido("FECHADO")) != 1 ? "&Fechar" : "&Reabrir"));
  btnLiberarPrecoVenda->setEnabled(B_FecharPedido->text() == "&Fechar" &&
                                   Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty());
}

}  // namespace kapro
