/*
 * Runs the parts of the order screen around the order itself: price release, freight, shipment
 * customer, delivery place, return invoice, store distribution, product cuts and the item grid.
 * The handlers share the current row of Q_Pedido, read through Pedido and written through Poe. A
 * search that returns a value ends in the exit handler of its field, so a picked value and a typed
 * one take the same path. Dialogs that work on the database are followed by a fresh read, through
 * AbreItens or MontaGradeDistribuicaoRede, even when they throw. AbreItens also renews the
 * formats, column visibility and minimum prices that the item grid shows.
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

// Searches for a release that already fits the current item and hands its id to F_LiberacaoPreco;
// with id 0 the request carries the data of the order and the item instead. A positive
// RESTANTE_MIX_PRODUTO stops it: 0.5 left is refused, 0 goes on.
void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick() {
  if (Q_Item_Pedido.IsEmpty()) return;
  if (Num(Pedido("RESTANTE_MIX_PRODUTO")) > 0) {
    ui::MessageDlg(
        "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior "
        "que zero",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  auto campo = [this](const char* c) { return Q_Item_Pedido.FieldByName(c).Value(); };
  // A release of this very item comes before a general one.
  auto st = conn_.Prepare(
      "SELECT /*PRG#270*/ ID_LIBERACAO_PRECO FROM KAPRO_VEN.LIBERACAO_PRECO WHERE "
      "CODIGO_CLIENTE = :C AND CODIGO_REPRESENTANTE = :R AND SEQUENCIAL_TABELA_PRECO = :T AND "
      "SEQUENCIAL_PRODUTO = :P AND CODIGO_EMPRESA = :E AND DATA_VENCIMENTO = :V AND "
      "PESO_MINIMO_LIBERACAO = :Q AND (SEQUENCIAL_ITEM_PEDIDO IS NULL OR SEQUENCIAL_ITEM_PEDIDO = "
      ":I) ORDER BY SEQUENCIAL_ITEM_PEDIDO");
  st->SetParam("C", Pedido("CODIGO_CLIENTE"));
  st->SetParam("R", Pedido("CODIGO_REPRESENTANTE"));
  st->SetParam("T", Pedido("SEQUENCIAL_TABELA_PRECO"));
  st->SetParam("P", campo("SEQUENCIAL_PRODUTO"));
  st->SetParam("E", Pedido("CODIGO_EMPRESA"));
  st->SetParam("V", Pedido("DATA_EMISSAO"));
  st->SetParam("Q", Variant(Num(Pedido("QUANTIDADE_PREVISTA"))));
  st->SetParam("I", campo("SEQUENCIAL_ITEM_PEDIDO"));
  st->Execute();
  // Only the first row counts. The ascending order relies on nulls sorting last, Oracle's default,
  // so a release tied to this item wins over one with no item. 0 stands for "none found" from here
  // on.
  const double encontrada = st->Next() ? st->AsFloat(0) : 0;
  st->Close();
  TLiberacaoTelaPedido r;
  r.PRECO_LIBERADO = Num(campo("VALOR_UNITARIO"));
  // With a release found, the request carries the item's price and nothing else. The request takes
  // its customer and representative from the CODIGO_ENTIDADE_ fields, while the search matched on
  // CODIGO_CLIENTE and CODIGO_REPRESENTANTE; the two pairs are separate fields of the order.
  if (encontrada == 0) {
    r.CODIGO_CLIENTE = Num(Pedido("CODIGO_ENTIDADE_CLIENTE"));
    r.CODIGO_EMPRESA = Num(Pedido("CODIGO_EMPRESA"));
    r.CODIGO_REPRESENTANTE = Num(Pedido("CODIGO_ENTIDADE_REPRESENTANTE"));
    r.SEQUENCIAL_TABELA_PRECO = Num(Pedido("SEQUENCIAL_TABELA_PRECO"));
    r.NUMERO_TABELA = Txt(Pedido("NUMERO_TABELA"));
    r.CODIGO_PRODUTO = Txt(campo("CODIGO_PRODUTO"));
    r.DATA = Txt(Pedido("DATA_EMISSAO"));
    const std::string tipo = Txt(Pedido("TIPO_QTDE_NEGOCIADA"));
    // The minimum weight follows the negotiated type. With a forecast of 500 and an item quantity
    // of 120, "P" sends 500 and "I" sends 120; another type leaves the member at its initial
    // value.
    if (tipo == "P") r.PESO_MINIMO_LIBERACAO = Num(Pedido("QUANTIDADE_PREVISTA"));
    if (tipo == "I") r.PESO_MINIMO_LIBERACAO = Num(campo("QUANTIDADE_ITEM_FATOR"));
    r.SEQUENCIAL_CONDICAO_PAGAMENTO = Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    r.CODIGO_CONDICAO_PAGAMENTO = Num(Pedido("CODIGO_CONDICAO_PAGAMENTO"));
    r.SEQUENCIAL_ITEM_PEDIDO = Num(campo("SEQUENCIAL_ITEM_PEDIDO"));
  }
  // F_LiberacaoPreco is not created here but shared, so a request left in it would still be there
  // at its next opening. That is why both the normal and the failing path reset it.
  F_LiberacaoPreco->vLiberacaoTelaPedido = r;
  F_LiberacaoPreco->IdLiberacao = encontrada;
  // The request lives only while the release runs; the items are read again in any case.
  try {
    F_LiberacaoPreco->Abre();
  } catch (...) {
    F_LiberacaoPreco->vLiberacaoTelaPedido.reset();
    AbreItens();
    throw;
  }
  F_LiberacaoPreco->vLiberacaoTelaPedido.reset();
  AbreItens();
}

// Hides the tab, returns to the first page and closes the query before deciding anything, so that
// nothing of a previously shown order stays visible. The tab comes back only for an order with
// REENTREGA 1 whose query has rows.
void TF_DigitacaoPedidoDetalhe::AbreHistoricoReentrega() {
  PgC_LocalEntrega->setCurrentIndex(0);
  const int aba = PgC_LocalEntrega->indexOf(TbS_HistoricoReentrega);
  PgC_LocalEntrega->setTabVisible(aba, false);
  Q_HistoricoReentrega.Close();
  if (Num(Pedido("REENTREGA")) != 1) return;
  Q_HistoricoReentrega.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_HistoricoReentrega.Open();
  PgC_LocalEntrega->setTabVisible(aba, !Q_HistoricoReentrega.IsEmpty());
}

void TF_DigitacaoPedidoDetalhe::ModalidadeFretePadrao() {
  const auto modos =
      pedido::ModalidadesFrete(conn_, Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"));
  // The first entry of the list is the default, so the order in which ModalidadesFrete returns the
  // modes matters. An existing order keeps the mode it has, and an empty list changes nothing.
  if (modos.empty() || !PedidoNovo()) return;
  Poe("CODIGO_MODALIDADE_FRETE", Variant(modos.front().Codigo));
  Poe("DESC_MODALIDADE", Variant(modos.front().Descricao));
  dblkModalidadeFreteCloseUp();
  // dblkModalidadeFreteCloseUp has to run first, because it sets the enabled state tested here.
  // With mode 1 as default the box is disabled and the mode's CobrarFrete is ignored; with mode 0
  // on an open order a CobrarFrete of 1 ticks the charge.
  if (chkCobrarFrete->isEnabled()) {
    Poe("COBRAR_FRETE_VENDA", Variant(modos.front().CobrarFrete == 1 ? 1.0 : 0.0));
    cxDBCheckBox1PropertiesChange();
  }
}

void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp() {
  const double modo = Num(Pedido("CODIGO_MODALIDADE_FRETE"));
  // Mode 0 is a real mode that allows charging freight, as is 3. The separate test for an empty
  // field keeps an order without a mode from being taken for mode 0.
  const bool permite =
      !Pedido("CODIGO_MODALIDADE_FRETE").IsNullOrEmpty() && (modo == 0 || modo == 3);
  if (!permite) {
    // The charge is cleared only while the order is being edited or inserted; showing an order in
    // Browse must not write to it. The box is still disabled in both cases.
    if (Q_Pedido.State() != data::DataSetState::Browse && Num(Pedido("COBRAR_FRETE_VENDA")) != 0)
      Poe("COBRAR_FRETE_VENDA", Variant(0.0));
    chkCobrarFrete->setEnabled(false);
  } else {
    // An allowed mode does not reopen a closed order: the box stays disabled unless FECHADO is 0.
    chkCobrarFrete->setEnabled(Num(Pedido("FECHADO")) == 0);
  }
  cxDBCheckBox1PropertiesChange();
}

// Keeps the freight value in step with the charge flag. If the flag goes from 1 to 0 with a
// freight of 35 during an edit, the value becomes 0 and the field read-only. A charged order that
// is closed keeps the read-only state the field already had.
void TF_DigitacaoPedidoDetalhe::cxDBCheckBox1PropertiesChange() {
  ui::DBEdit* valor = Edits.at("edtValorFrete");
  if (Num(Pedido("COBRAR_FRETE_VENDA")) != 1) {
    valor->SetReadOnly(true);
    if (Q_Pedido.State() != data::DataSetState::Browse && Num(Pedido("VALOR_FRETE")) > 0)
      Poe("VALOR_FRETE", Variant(0.0));
  } else if (Num(Pedido("FECHADO")) == 0) {
    valor->SetReadOnly(false);
  }
}

void TF_DigitacaoPedidoDetalhe::DBEdit14Exit() {
  if (Pedido("SEQUENCIAL_PORTO").IsNullOrEmpty()) return;
  Poe("DESCRICAO_PORTO", Variant(Txt(conn_.SelectValue(
                             "SELECT DESCRICAO FROM KAPRO_VEN.PORTO WHERE SEQUENCIAL_PORTO = :P",
                             {ValorChave(Pedido("SEQUENCIAL_PORTO"))}))));
}

// The code is looked up together with the order's representative. When no name comes back, both
// the name and the code are cleared so that the refused customer does not stay on the order. The
// status panel is hidden whenever there is no accepted customer.
void TF_DigitacaoPedidoDetalhe::DBEdit15Exit() {
  const Variant remessa = Pedido("CODIGO_CLIENTE_REMESSA");
  if (remessa.IsNullOrEmpty()) {
    tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
    return;
  }
  if (const auto nome =
          pedido::ClienteRemessaDoRepresentante(conn_, remessa, Pedido("CODIGO_REPRESENTANTE"))) {
    Poe("RAZAO_CLIENTE_REMESSA", Variant(*nome));
    ConsultaClienteNotaRemessaSituacaoSEFAZ();
    return;
  }
  ui::MessageDlg("Cliente não Encontrado", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  Poe("RAZAO_CLIENTE_REMESSA", Variant());
  Poe("CODIGO_CLIENTE_REMESSA", Variant());
  tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
}

void TF_DigitacaoPedidoDetalhe::SpeedButton4Click() {
  Edits.at("DBEdit15")->setFocus();
  const Variant v =
      Pesquisa(pedido::SqlPesquisaClienteRemessa(Num(Pedido("CODIGO_REPRESENTANTE"))), 1, 2, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_CLIENTE_REMESSA", v);
  DBEdit15Exit();
}

void TF_DigitacaoPedidoDetalhe::ConsultaClienteNotaRemessaSituacaoSEFAZ() {
  const double remessa = Num(Pedido("CODIGO_CLIENTE_REMESSA"));
  const double categoria = Num(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
  // The lookup needs both the shipment customer and the order category. An empty answer is stored
  // as null, and without one of the two codes the stored status is left untouched.
  if (remessa > 0 && categoria > 0) {
    ConsultaCadastroContribuinte sefaz(conn_);
    const std::string situacao =
        SituacaoSefazRemessa(conn_, sefaz, remessa, categoria, lista_.Empresa(),
                             [this](double c) { return ativaConsultaSEFAZ(Variant(c)); });
    Poe("SITUACAO_SEFAZ_REMESSA", situacao.empty() ? Variant() : Variant(situacao));
  }
  // Decided in any case, also when the lookup above was skipped for lack of a category: the panel
  // depends on the customer alone.
  tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(
      Num(Pedido("CODIGO_CLIENTE_REMESSA")) > 0 &&
      pedido::ClienteInativoSefaz(conn_, Pedido("CODIGO_CLIENTE_REMESSA")));
}

void TF_DigitacaoPedidoDetalhe::b_portoClick() {
  Edits.at("DBEdit14")->setFocus();
  const Variant v = Pesquisa(pedido::SqlPesquisaPorto(), 1, 2, 1);
  if (v.IsNullOrEmpty()) return;
  Poe("SEQUENCIAL_PORTO", v);
  DBEdit14Exit();
}

// Fills two sets of labels: the customer's own address and that of the chosen delivery place.
// comTextos is passed on to LocaisEntrega. The last step sets the options again, so callers need
// not call OpcoesLocalEntrega themselves.
void TF_DigitacaoPedidoDetalhe::AbreLocalEntrega(bool comTextos) {
  const auto locais = pedido::LocaisEntrega(conn_, Pedido("CODIGO_CLIENTE"), Variant(), comTextos);
  const pedido::Endereco vazio;
  // The customer's address is taken from the first row, and an empty list gives blank labels. Both
  // branches are const objects that live until the end of the method, so the reference is bound
  // without a copy.
  const pedido::Endereco& cliente = locais.empty() ? vazio : locais.front().Cliente;
  const std::pair<const char*, const std::string*> textosCliente[] = {
      {"DBText25", &cliente.Endereco},
      {"DBText26", &cliente.Bairro},
      {"DBText27", &cliente.Cidade},
      {"DBText28", &cliente.Cep},
      {"DBText29", &cliente.Uf}};
  for (const auto& [nome, texto] : textosCliente)
    LocalEntrega.at(nome)->setText(QString::fromStdString(*texto));
  // The chosen place's texts, read with the place's row.
  const Variant escolhido = Pedido("SEQUENCIAL_LOCAL_ENTREGA");
  // Starting from the blank address clears the labels when no place is chosen or the chosen one is
  // not in the list; otherwise they would keep the previous place's text. With 7 chosen and places
  // 3 and 7 listed, the second row is used.
  const pedido::Endereco* local = &vazio;
  if (!escolhido.IsNullOrEmpty())
    for (const pedido::LocalEntrega& l : locais)
      if (!l.Sequencial.IsNullOrEmpty() && l.Sequencial.AsFloat() == Num(escolhido))
        local = &l.Local;
  const std::pair<const char*, const std::string*> textosLocal[] = {
      {"lb_local_entrega", &local->Endereco},
      {"lb_bairro_local_entrega", &local->Bairro},
      {"lb_cidade_local_entrega", &local->Cidade},
      {"lb_cep_local_entrega", &local->Cep},
      {"lb_uf_local_entrega", &local->Uf}};
  for (const auto& [nome, texto] : textosLocal)
    LocalEntrega.at(nome)->setText(QString::fromStdString(*texto));
  OpcoesLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::OpcoesLocalEntrega() {
  // One of the two options is ticked at a time: the other waits until it is unticked.
  const bool principal = check_enderecoprincipal->isChecked();
  // An order that cannot be changed disables both options and the search, and makes the lookup
  // read-only. On a changeable order with the main address ticked, unticking it is the way to the
  // other option, since check_outro is disabled until then.
  const bool aberto = alterarPedido();
  check_enderecoprincipal->setEnabled(aberto && principal);
  check_outro->setEnabled(aberto && !principal);
  B_Local_Entrega->setEnabled(aberto && !principal);
  Edits.at("DBLookupComboBox2")->SetReadOnly(principal || !aberto);
}

void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick() {
  const bool marcado = check_enderecoprincipal->isChecked();
  check_outro->setChecked(!marcado);
  // The main address is expressed by an empty place, so a place chosen earlier has to go. Testing
  // it first avoids a needless write to the order, and clearing it before AbreLocalEntrega lets
  // the labels show the new state.
  if (marcado && !Pedido("SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty())
    Poe("SEQUENCIAL_LOCAL_ENTREGA", Variant());
  AbreLocalEntrega(!marcado);
}

void TF_DigitacaoPedidoDetalhe::check_outroClick() {
  const bool marcado = check_outro->isChecked();
  check_enderecoprincipal->setChecked(!marcado);
  if (!marcado && !Pedido("SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty())
    Poe("SEQUENCIAL_LOCAL_ENTREGA", Variant());
  AbreLocalEntrega(marcado);
}

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick() {
  // The search lists the places of one customer, so it cannot run without a customer code.
  if (Pedido("CODIGO_CLIENTE").IsNullOrEmpty()) {
    ui::MessageDlg("É necessário informar o Cliente!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Foca("DBEdit4");
    Abort();
  }
  Edits.at("DBLookupComboBox2")->setFocus();
  const Variant v =
      Pesquisa(pedido::SqlPesquisaLocalEntrega(Num(Pedido("CODIGO_CLIENTE"))), 1, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("SEQUENCIAL_LOCAL_ENTREGA", v);
  DBLookupComboBox2Exit();
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit() {
  // The texts are asked for when a place is chosen, and also when the other option is ticked but
  // no place has been picked yet.
  AbreLocalEntrega(!Pedido("SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty() || check_outro->isChecked());
}

void TF_DigitacaoPedidoDetalhe::b_nota_devClick() {
  Edits.at("DBNotaDevolucao")->setFocus();
  const Variant v =
      Pesquisa(pedido::SqlPesquisaNotaDevolucao(Num(Pedido("CODIGO_EMPRESA"))), 1, 4, 3);
  if (v.IsNullOrEmpty()) return;
  // Stored as text without decimals: 1234 becomes "1234".
  Poe("NOTA_DEVOLUCAO", Variant(FormatFloat("0", Num(v))));
  DBNotaDevolucaoExit();
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit() {
  // Without an invoice, or with an order merely being viewed, nothing is checked and
  // NotaDevolucao_Ok keeps its previous value.
  if (Num(Pedido("NOTA_DEVOLUCAO")) == 0 || Q_Pedido.State() == data::DataSetState::Browse) return;
  const auto nota = pedido::NotaDevolucaoDoCliente(
      conn_, Pedido("NOTA_DEVOLUCAO"), Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"));
  if (!nota) {
    // Set before the message and Abort so that the refusal is on record once the handler is left.
    // The lines after this block read nota without testing it and so rely on Abort not returning.
    NotaDevolucao_Ok = false;
    ui::MessageDlg(pedido::kNotaDevolucaoRecusada, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  Poe("DESC_ENTRADA_DEV", Variant("Nota: " + nota->Numero + " Série: " + nota->Serie));
  Poe("NRO_NOTA_DEV", Variant(nota->Numero));
  NotaDevolucao_Ok = true;
  CabecalhoCompleto();
}

bool TF_DigitacaoPedidoDetalhe::PedidoClienteEditavel() {
  // A new order is answered at once, without a query. For others the rule depends on the order and
  // on the one it derives from.
  return !PedidoNovo() && pedido::PedidoClienteEditavel(conn_, Pedido("SEQUENCIAL_PEDIDO"),
                                                        Pedido("SEQUENCIAL_PEDIDO_ORIGEM"));
}

void TF_DigitacaoPedidoDetalhe::DBEdit12Exit() {
  if (!PedidoClienteEditavel() || Pedido("PEDIDO_CLIENTE").IsNullOrEmpty()) return;
  pedido::GravaPedidoClienteFilho(conn_, Pedido("SEQUENCIAL_PEDIDO"),
                                  Txt(Pedido("PEDIDO_CLIENTE")));
}

void TF_DigitacaoPedidoDetalhe::AbreDistribuicao() {
  Q_ItemDistribuicaoRede.Close();
  Q_ItemDistribuicaoRede.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_ItemDistribuicaoRede.Open();
  // Editing needs both a changeable order and the distribution flag. The same value drives each
  // store column and the grid as a whole, so the two cannot disagree.
  const bool editavel = alterarPedido() && Num(Pedido("DISTRIBUICAO_REDE")) == 1;
  std::vector<ui::GridColumn> colunas{
      Coluna("colDistProduto", "CODIGO_PRODUTO", "Produto", 0, ""),
      Coluna("colDistDescricao", "DESCRICAO", "Descrição", 220, ""),
      Coluna("colDistQtde", "QUANTIDADE_ITEM", "Qtde", 0, "###,##0.#"),
      Coluna("colDistPeso", "PESO_ITEM", "Peso", 0, "###,###0.000"),
      Coluna("colDistUnd", "TIPO_UNIDADE_MEDIDA", "Und.", 0, ""),
      Coluna("colDistTotal", "TOTAL_DISTRIBUIDO", "Total   Distribuido", 0, "###,###0.000")};
  // A column per slot that has a store, captioned with the store.
  if (!Q_ItemDistribuicaoRede.IsEmpty())
    for (const pedido::LojaDistribuicao& l :
         pedido::LojasDistribuicao(conn_, Pedido("SEQUENCIAL_PEDIDO"))) {
      // The slot number, not the position in the list, names the column and its field: a store in
      // slot 3 is bound to QUANTIDADE_3 even if slot 2 is vacant.
      const std::string n = std::to_string(l.Coluna);
      ui::GridColumn c = Coluna(("cxGridDistribuicaoRedeDBBTVQUANTIDADE_" + n).c_str(),
                                ("QUANTIDADE_" + n).c_str(), "", 100, "###,##0.000");
      c.Caption = pedido::TituloLoja(l);
      c.Editable = editavel;
      c.Band = "Distribuição";
      colunas.push_back(c);
    }
  cxGridDistribuicaoRede->SetColumns(colunas);
  cxGridDistribuicaoRede->SetReadOnly(!editavel);
}

void TF_DigitacaoPedidoDetalhe::MontaGradeDistribuicaoRede() {
  // The synchronisation works on the connection, not on the open query, so the query is reopened
  // afterwards to show its result.
  pedido::SincronizaDistribuicaoRede(conn_, Pedido("SEQUENCIAL_PEDIDO"));
  AbreDistribuicao();
}

void TF_DigitacaoPedidoDetalhe::PostaDistribuicao() {
  if (Q_ItemDistribuicaoRede.State() == data::DataSetState::Edit ||
      Q_ItemDistribuicaoRede.State() == data::DataSetState::Insert)
    Q_ItemDistribuicaoRede.Post();
}

// Adds up the row as it will be once the cell being edited is accepted: novoValor replaces the
// stored quantity of slot coluna. With 10, 20 and 5 stored and 30 typed in slot 2, the total is
// 45. A closed or empty query gives 0.
double TF_DigitacaoPedidoDetalhe::calculaTotalDistribuido(const Variant& novoValor, int coluna) {
  if (!Q_ItemDistribuicaoRede.Active() || Q_ItemDistribuicaoRede.IsEmpty()) return 0;
  double total = 0;
  for (int n = 1; n <= pedido::kLojasDistribuicao; ++n)
    total +=
        n == coluna
            ? Num(novoValor)
            : Num(Q_ItemDistribuicaoRede.FieldByName("QUANTIDADE_" + std::to_string(n)).Value());
  return total;
}

void TF_DigitacaoPedidoDetalhe::btnDestinosClick() {
  data::Query& m = Q_Pedido;
  // The dialog receives the connection and the order key, not the edited row, so pending changes
  // are saved before it opens. Edit then puts the order back into editing; an order in Browse
  // skips both.
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    Grava();
    m.Edit();
  }
  // The store-chain dialog assigns the stores to the slots; the grid follows them in any case.
  try {
    std::unique_ptr<TF_DigitacaoPedidoDetalhesRedeLojas> lojas(
        ui::CreateForm<TF_DigitacaoPedidoDetalhesRedeLojas>(conn_, Pedido("SEQUENCIAL_PEDIDO"),
                                                            this));
    lojas->ShowModal();
  } catch (...) {
    MontaGradeDistribuicaoRede();
    throw;
  }
  MontaGradeDistribuicaoRede();
}

// True for an order derived from one that is distributed among stores. Without an origin no query
// is made, and a null flag on the origin counts as 0.
bool TF_DigitacaoPedidoDetalhe::PedidoFilhoDistribuicao() {
  const Variant origem = Pedido("SEQUENCIAL_PEDIDO_ORIGEM");
  return !origem.IsNullOrEmpty() &&
         Num(conn_.SelectValue("SELECT NVL(DISTRIBUICAO_REDE, 0) FROM KAPRO_VEN.PEDIDO WHERE "
                               "SEQUENCIAL_PEDIDO = :P",
                               {origem})) == 1;
}

void TF_DigitacaoPedidoDetalhe::HabilitaCortes() {
  // With the parameter at 0 the buttons and menu entries keep the state they already have.
  if (Parametro("CORTE_AUTOMATICO_PEDIDO") == 0) return;
  // Closed, derived, billed or re-billed orders and items in expedition are not cut.
  const bool permite = alterarPedido() && !Q_Item_Pedido.IsEmpty() &&
                       Num(Q_Item_Pedido.FieldByName("EXPEDIDO").Value()) <= 0;
  // The expedition test looks at the current item, so the result holds for that row alone and must
  // be worked out again when the row changes.
  btnListaCortesProdutos->setEnabled(permite);
  btnCortarProdutoPedido->setEnabled(permite);
  ListadeCortesdeProdutos1->setEnabled(permite);
  CortarProduto1->setEnabled(permite);
}

bool TF_DigitacaoPedidoDetalhe::ValidaItemSemExpedicao(const Variant& item) {
  // Asks the database at the moment of the cut, because the item shown in the grid may have
  // entered expedition after it was read. No product returned means the cut may go on.
  const auto produto = pedido::ProdutoEmExpedicao(conn_, item);
  if (!produto) return true;
  ui::MessageDlg("ATENÇÃO: O produto " + *produto +
                     " encontra-se em expedição! Não será possível realizar o corte de produtos.",
                 ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  return false;
}

// The cut forms write to the database: the items, weight and credit are read again after, also
// when the form fails.
void TF_DigitacaoPedidoDetalhe::ExecutaCorte(const std::function<void()>& corte) {
  try {
    corte();
  } catch (...) {
    AbreItens();
    AtualizaCreditoCliente();
    throw;
  }
  // Both paths repeat the same two reads, so a step added to one belongs in the other as well.
  AbreItens();
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick() {
  if (!btnListaCortesProdutos->isEnabled()) return;
  ExecutaCorte([this] {
    // The recovery passes the customer's credit gate with the value it brings back.
    auto credito = [this](double pendente) -> std::optional<std::string> {
      CreditoCliente.Aberta = false;
      const char* recusa = RecusaCredito(pendente, !Q_Item_Pedido.IsEmpty());
      // A null pointer means the credit was accepted. It is turned into nullopt first, because
      // building a std::string from a null pointer is undefined.
      if (recusa == nullptr) return std::nullopt;
      return std::string(recusa);
    };
    std::unique_ptr<TF_DigitacaoPedidoListaCortesProdutos> lista(
        ui::CreateForm<TF_DigitacaoPedidoListaCortesProdutos>(
            conn_, Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_PEDIDO"), credito, this));
    lista->ShowModal();
  });
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick() {
  if (!btnCortarProdutoPedido->isEnabled() || Q_Item_Pedido.IsEmpty()) return;
  // The key is copied before the form opens, so it does not depend on the grid's row afterwards.
  // The lambda may hold it by reference because ExecutaCorte runs it before returning.
  const Variant item = Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value();
  if (!ValidaItemSemExpedicao(item)) Abort();
  ExecutaCorte([this, &item] {
    std::unique_ptr<TF_DigitacaoPedidoCorteProduto> corte(
        ui::CreateForm<TF_DigitacaoPedidoCorteProduto>(conn_, item, this));
    corte->ShowModal();
  });
}

void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick() {
  if (!ckbDistribuicaoRede->isEnabled()) return;
  const bool marcado = ckbDistribuicaoRede->isChecked();
  data::Query& m = Q_Pedido;
  // The field is written only during an edit, while the tab and its query follow the box in any
  // state. Once unticked, the query is closed and calculaTotalDistribuido gives 0.
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert)
    m.FieldByName("DISTRIBUICAO_REDE").SetAsFloat(marcado ? 1 : 0);
  PageControl1->setTabVisible(PageControl1->indexOf(tabDistribuicaoRede), marcado);
  if (marcado)
    AbreDistribuicao();
  else
    Q_ItemDistribuicaoRede.Close();
}

// Reads the items again and rebuilds what hangs on them: formats, visible columns, mix remainder,
// minimum prices and the weight label. The grid's former row is not restored, so a caller that
// needs it has to keep its key.
void TF_DigitacaoPedidoDetalhe::AbreItens() {
  Q_Item_Pedido.Close();
  Q_Item_Pedido.ParamByName("V_INDICE_DOLAR").SetAsFloat(vIndiceDolar);
  Q_Item_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_Item_Pedido.Open();
  const auto formato = [this](const char* campo, const char* mascara) {
    // FindField gives null for a field the query does not have, and its format is then skipped.
    if (data::Field* f = Q_Item_Pedido.FindField(campo)) f->DisplayFormat = mascara;
  };
  formato("DESCONTO", "#,###,###,##0.00");
  for (const char* c : {"VALOR_UNITARIO", "VALOR_UNITARIO_FATURAMENTO"}) formato(c, "###,##0.0000");
  for (const char* c : {"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"})
    formato(c, "###,##0.00");
  for (const char* c :
       {"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"})
    formato(c, "###,###0.000");
  formato("QUANTIDADE_ITEM", "###,##0.#");
  const bool estrangeira = ValoresEmMoedaEstrangeira();
  formato("VALOR_TOTAL", estrangeira ? "###,###0.000" : "#,###,###,##0.00");
  formato("VALOR_TOTAL_GERAL_PEDIDO", estrangeira ? "###,##0.000" : "###,##0.00");
  // The minimum price is shown beside the item, never stored.
  Q_Item_Pedido.FieldByName("PRECO_MINIMO").OnGetText = [this](const data::Field&,
                                                               std::string& texto, bool) {
    // Runs when the text is needed, so the map may be filled after this handler is set, as happens
    // further down. An item without an entry shows a price of zero.
    const auto p =
        precoMinimo_.find(Num(Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value()));
    texto = FormatFloat("###,##0.0000", p == precoMinimo_.end() ? 0 : p->second);
  };
  const bool variacao = Num(Pedido("VARIACAO_UNIDADE_VENDIDA")) > 0;
  // Starts from the grid's present columns and changes only their visibility, so their other
  // settings survive the reload.
  std::vector<ui::GridColumn> colunas = cxGridItensDBTV->Model()->Columns();
  for (ui::GridColumn& c : colunas)
    if (c.Name == "colNumItens" || c.Name == "colPrecoMinimo")
      c.Visible = variacao;
    else if (c.Name == "colCodigoTabela" || c.Name == "colTabela")
      c.Visible = multiTabela_;  // items priced on tables of their own
  cxGridItensDBTV->SetColumns(colunas);
  // What remains of the forecast follows the items read; an order only looked at keeps its own.
  const data::DataSetState estado = Q_Pedido.State();
  if (vExibirQtdeNegociadaMixProduto &&
      (estado == data::DataSetState::Edit || estado == data::DataSetState::Insert))
    AtualizaRestanteMix();
  AtualizaPrecoMinimoGrid();
  // Cancelled items weigh nothing, items of unit 'P' count their quantity as weight, and the rest
  // multiply it by the product's net weight. 12.5 of type 'P' plus 4 pieces of 2.5 gives 22.5. A
  // product missing from PRODUTO adds 0 thanks to the left join.
  const Variant peso = conn_.SelectValue(
      "SELECT SUM(CASE WHEN NVL(I.ROTULO, ' ') = 'CANCELADO' THEN 0 WHEN I.TIPO_UNIDADE = 'P' THEN "
      "I.QUANTIDADE ELSE NVL(PR.PESO_LIQUIDO, 0) * I.QUANTIDADE END) FROM KAPRO_VEN.ITEM_PEDIDO I "
      "LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
      "WHERE I.SEQUENCIAL_PEDIDO = :P",
      {Pedido("SEQUENCIAL_PEDIDO")});
  lblPeso->setText(QString::fromStdString(
      "Peso Bruto: " + FormatFloat("#,###,###,##0.000", Num(peso)) +
      "    Total: " + FormatFloat("#,###,###,##0.00", Num(Pedido("VALOR_TOTAL")))));
}

// Looks up the minimum price of each item and picks its row colour. coresItens_ gets exactly one
// entry per row, in dataset order, so a row's position is its index. Closed orders return early,
// with no colours and no price lookups.
void TF_DigitacaoPedidoDetalhe::AtualizaPrecoMinimoGrid() {
  coresItens_.clear();
  if (Num(Pedido("FECHADO")) > 0) return;
  if (Num(Pedido("VARIACAO_UNIDADE_VENDIDA")) > 0) pnlMensagemGrid->setVisible(false);
  precoMinimo_.clear();
  const bool mix = vExibirQtdeNegociadaMixProduto;
  const double prevista = Num(Pedido("QUANTIDADE_PREVISTA"));
  const double total = mix ? TotalQuantidadeItens() : 0;
  bool abaixo = false;
  for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next()) {
    auto campo = [&](const char* c) { return Q_Item_Pedido.FieldByName(c).Value(); };
    // In mix mode every item is priced on the same quantity, the larger of forecast and total: a
    // forecast of 500 with 620 entered uses 620, with 300 entered it uses 500. Otherwise each item
    // uses its own quantity.
    const double q = mix ? std::max(prevista, total) : Num(campo("QUANTIDADE_ITEM_FATOR"));
    const double minimo =
        pedido::LePreco(conn_, {campo("SEQUENCIAL_TABELA_PRECO"), campo("SEQUENCIAL_PRODUTO"),
                                Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"),
                                Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), campo("SEQUENCIAL_LINHA"),
                                Pedido("SEQUENCIAL_REGIAO_VENDA"), Pedido("CODIGO_REPRESENTANTE"),
                                Pedido("ID_ESPECIE_COBRANCA"), Pedido("ID_SECAO_COMERCIAL"),
                                Variant(q), campo("SEQUENCIAL_ITEM_PEDIDO"),
                                campo("ID_CAMPANHA_FIFO"), Pedido("DATA_EMISSAO")})
            .PrecoMinimo;
    precoMinimo_[Num(campo("SEQUENCIAL_ITEM_PEDIDO"))] = minimo;
    // A default QColor is invalid and stands for no special colour. Red marks a cancelled item,
    // green one whose quantity was cut down to zero.
    QColor cor;
    if (Txt(campo("ROTULO")) == "CANCELADO")
      cor = Qt::red;
    else if (Num(campo("QUANTIDADE")) == 0 && Num(campo("QUANTIDADE_CORTE")) > 0)
      cor = QColor(0, 128, 0);
    // Comes last so that a price below the minimum overrides green. A price equal to the minimum
    // passes. Without vPERMITE_LIBERAR_PRECO_VENDA neither the colour nor the message is raised
    // here.
    if (vPERMITE_LIBERAR_PRECO_VENDA && Num(campo("VALOR_UNITARIO")) < minimo) {
      cor = Qt::red;
      abaixo = true;
    }
    coresItens_.push_back(cor);
  }
  // The loop ends past the last item; going back to the first gives the handlers that read the
  // current row an item again.
  Q_Item_Pedido.First();
  if (abaixo) pnlMensagemGrid->setVisible(true);
}

}  // namespace kapro
