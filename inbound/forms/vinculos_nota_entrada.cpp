/*
 * Ties an entry note to the records it came from: occurrence reports, a product reception,
 * purchase orders, cattle orders and fuel orders. The handlers follow a common path: a search
 * window returns a key, the key is checked or linked through the entrada functions, and the
 * affected queries are closed and reopened to show the result. The header dataset
 * lista_.Q_Nota_Entrada is shared by them all, so code that writes to it first puts it in edit
 * state. GravaEAltera comes before links that need a stored note. The purchase order window works
 * on the detail window's own queries and passes the order totals back through atualizaDados, while
 * the history window just displays notes for one order item.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"

#include "inbound/item_entrada.h"

#include <QAction>
#include <QTabBar>
#include <cmath>
#include <set>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/boletim_nota_entrada.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/documentos_relacionados.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/historico_bem.h"
#include "inbound/invoices_nota_entrada.h"
#include "inbound/lancamento_item_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "inbound/protocolo_pagamento.h"
#include "inbound/recalculo_itens_nota.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using entrada::tela::Col;
using entrada::tela::EmEdicao;
using entrada::tela::Grade;
using entrada::tela::Num;
using entrada::tela::Recusa;

}  // namespace

namespace {

// The header in edit, as the report's values go into it.
data::DataSet& EmEdicaoCabecalho(data::DataSet& n) {
  // A header still in insert state is left as it is, so a new note can be filled in before its
  // first save. The same dataset is returned, which lets callers chain FieldByName on it.
  if (n.State() != data::DataSetState::Edit && n.State() != data::DataSetState::Insert) n.Edit();
  return n;
}

}  // namespace

// Moves one report's value into or out of the header. Q_BO must still hold the rows from before
// the change, because an empty Q_BO is what marks the first report. With 100.00 in products,
// adding a report of 25.50 gives 125.50, and removing it later gives 100.00 again.
void TF_Nota_Entrada_Detalhe_Novo::PreencherDados(bool Adiciona, double BO) {
  data::DataSet& n = EmEdicaoCabecalho(lista_.Q_Nota_Entrada);
  const double valor = entrada::ValorBoletim(conn_, BO);
  const double produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  if (Adiciona && Q_BO.IsEmpty()) {
    // The first report also decides the client, and DBEdit_ClienteExit is called by hand so that
    // the client's exit step runs for a value nobody typed.
    n.FieldByName("CODIGO_CLIENTE").SetValue(entrada::ClienteBoletim(conn_, BO));
    DBEdit_ClienteExit();
    if (n.FieldByName("DATA_EMISSAO").IsNull())
      n.FieldByName("DATA_EMISSAO").SetAsDateTime(DateOf(DataServidor(conn_)));
    // For the first report the value replaces whatever was in the field instead of being added to
    // it: 80.00 typed earlier and a report of 25.50 leave 25.50.
    n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(valor);
  } else {
    n.FieldByName("TOTAL_PRODUTOS")
        .SetAsFloat(fiscal::ArredondaFiscal(Adiciona ? produtos + valor : produtos - valor));
  }
  // The total is set equal to the products here, without services, discounts or expenses.
  // AposBoletins calls Valor_Total afterwards on the path that adds a report.
  n.FieldByName("VALOR_TOTAL").SetValue(n.FieldByName("TOTAL_PRODUTOS").Value());
}

// Adds a report in a fixed order: check that it has items, remember the totals, fill the header,
// save it if this is the first report, then link. Q_BO is reopened last because PreencherDados and
// the test for the first report both depend on its old contents.
void TF_Nota_Entrada_Detalhe_Novo::SpeedButton8Click() {
  if (!SpeedButton8->isEnabled()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaBoletins);
  pesquisa.Query.ParamByName("EMPRESA").SetValue(n.FieldByName("CODIGO_EMPRESA").Value());
  pesquisa.Query.ParamByName("CLIENTE").SetValue(n.FieldByName("CODIGO_CLIENTE").Value());
  pesquisa.Query.ParamByName("CGC").SetValue(n.FieldByName("CGC_CLIENTE").Value());
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaBoletins;
  a.ResultField = 1;
  a.Style = pgWordSearch;
  const Variant escolhido = pesquisa.Open(a);
  if (!escolhido.IsNullOrEmpty()) {
    const double bo = escolhido.AsFloat();
    // TOTAL_PRODUTOS is about to be rewritten by code, so the focus is moved off its editor first.
    if (auto* produtos = findChild<ui::DBEdit*>("DBEdit_Produtos");
        produtos && produtos->hasFocus())
      if (auto* servicos = findChild<ui::DBEdit*>("DBEdit_Servico")) servicos->setFocus();
    // This test comes before any header value is changed, so a report without items leaves the
    // totals as they were.
    if (!entrada::BoletimTemItens(conn_, bo)) {
      ui::MessageDlg(
          "Não foram encontrados itens para este B.O. selecionado ! Favor verificar "
          "este B.O. ",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
    // Both totals are copied before PreencherDados overwrites them, so that the catch block can
    // put them back.
    const Variant produtos = n.FieldByName("TOTAL_PRODUTOS").Value();
    const Variant total = n.FieldByName("VALOR_TOTAL").Value();
    try {
      // The first report stores the header with its client and value.
      const bool primeiro = Q_BO.IsEmpty();
      PreencherDados(true, bo);
      if (primeiro) GravaEAltera();
      entrada::VinculaBoletim(conn_, bo, Nota(), v_atualiza_boletim);
      Q_BO.Close();
      Q_BO.Open();
    } catch (const std::exception& e) {
      // Note 0 in place of a real number undoes the link. It is sent even if the failure came
      // before the link was made, and then the two saved totals are restored.
      entrada::VinculaBoletim(conn_, bo, 0, v_atualiza_boletim);
      data::DataSet& h = EmEdicaoCabecalho(n);
      h.FieldByName("TOTAL_PRODUTOS").SetValue(produtos);
      h.FieldByName("VALOR_TOTAL").SetValue(total);
      ui::MessageDlg(std::string("Problemas ao adicionar o B.O.! ") + e.what(),
                     ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    }
  }
  // Reached after a successful link, after a handled failure and after a cancelled search, so the
  // items and the financial rule are refreshed in all three cases.
  AposBoletins();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton9Click() {
  if (!SpeedButton9->isEnabled() || Q_BO.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir o registro selecionado?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    // The key is read now because Q_BO is closed and reopened further down.
    const double bo = Num(Q_BO.FieldByName("ID_BOLETIM_OCORRENCIA_DEV"));
    try {
      // The link is removed before the value is subtracted. If either step throws, the catch block
      // links the report to this note again.
      entrada::VinculaBoletim(conn_, bo, 0, v_atualiza_boletim);
      PreencherDados(false, bo);
    } catch (const std::exception& e) {
      entrada::VinculaBoletim(conn_, bo, Nota(), v_atualiza_boletim);
      ui::MessageDlg(std::string("Problemas ao excluir o B.O.! ") + e.what(), ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
    }
  }
  // The list is reread whatever the answer was, so it shows what the database holds even after a
  // failed removal.
  Q_BO.Close();
  Q_BO.Open();
  RegraFinanceiraDevolucao();
}

// Brings the window up to date after reports change. The header values and weights are written
// only if the header is already being edited, since this method does not start an edit itself; the
// financial rule and the item list are refreshed either way.
void TF_Nota_Entrada_Detalhe_Novo::AposBoletins() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (EmEdicao(n)) {
    // The value from the lines taken over, then the total and the weights.
    AtualizaValorNota();
    Valor_Total();
    const entrada::PesosNota pesos = entrada::PesoNota(conn_, Nota());
    n.FieldByName("PESO_BRUTO").SetValue(pesos.Bruto);
    n.FieldByName("PESO_LIQUIDO").SetValue(pesos.Liquido);
  }
  RegraFinanceiraDevolucao();
  Q_Item_Entrada.Close();
  Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Item_Entrada.Open();
}

// Decides whether the user may choose the refund rule. The control is first enabled and then
// locked with "R" if the note's order was paid by card, so a lock left by an earlier report is
// lifted when it no longer applies.
void TF_Nota_Entrada_Detalhe_Novo::RegraFinanceiraDevolucao() {
  // isHidden is true for a control hidden explicitly, as DBDateEdit1Exit does, and not merely
  // because its tab is in the background. isVisible would also be false in that second case and
  // would skip the rule.
  if (cxDB_RegraFinanceira->isHidden()) return;
  vSelecao = true;
  // Resets vSelecao when the method ends, including when the query or the edit throws, so the flag
  // cannot stay raised.
  struct Baixa {
    bool& v;
    ~Baixa() { v = false; }
  } baixa{vSelecao};
  cxDB_RegraFinanceira->setEnabled(true);
  // An order paid by card is refunded.
  if (entrada::BoletimPedidoCartao(conn_, Nota())) {
    EmEdicaoCabecalho(lista_.Q_Nota_Entrada)
        .FieldByName("REGRA_FINANCEIRA_DEVOLUCAO")
        .SetAsString("R");
    cxDB_RegraFinanceira->setEnabled(false);
  }
}

// The visibility set here also acts as the switch for RegraFinanceiraDevolucao, which does nothing
// while the control is hidden.
void TF_Nota_Entrada_Detalhe_Novo::DBDateEdit1Exit() {
  // A return entered since the new financial treatment chooses its rule.
  cxDB_RegraFinanceira->setVisible(entrada::NovaDevolucaoFinanceira(
      conn_, lista_.Q_Nota_Entrada.FieldByName("DATA_ENTRADA").Value()));
}

// Looks up a reception for the note's company and supplier. The chosen key is not taken on trust
// from the search: it goes through DBEdit16Exit, the same check as a typed one.
void TF_Nota_Entrada_Detalhe_Novo::SpeedButton7Click() {
  if (!SpeedButton7->isEnabled()) return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  DBEdit16->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const std::string sql = entrada::SqlPesquisaRecepcao();
  pesquisa.Query.SQL.SetText(sql);
  pesquisa.Query.ParamByName("EMPRESA").SetValue(n.FieldByName("CODIGO_EMPRESA").Value());
  pesquisa.Query.ParamByName("ENTIDADE").SetValue(entrada::EntidadeFornecedor(conn_, n));
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = 1;
  a.Style = pgWordSearch;
  const Variant recepcao = pesquisa.Open(a);
  if (recepcao.IsNullOrEmpty()) return;
  EmEdicaoCabecalho(n).FieldByName("ID_RECEPCAO_PRODUTO").SetValue(recepcao);
  DBEdit16Exit();
}

// Accepts an empty reception. Any other value must pass RecepcaoValida, which also receives the
// value stored in the table for this note, as the dataset may already hold a newer, unsaved one.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit16Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (n.FieldByName("ID_RECEPCAO_PRODUTO").IsNull()) return;
  const Variant gravada = BuscaValorCampo(conn_, "KAPRO_MAT.NOTA_ENTRADA", "ID_RECEPCAO_PRODUTO",
                                          "SEQUENCIAL_NOTA_ENTRADA", "", Variant(Nota()));
  if (entrada::RecepcaoValida(conn_, n, gravada)) return;
  ui::MessageDlg("Recepção do Produto não informada no Sistema!", ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  // The refused key is cleared before the focus returns to the field, and Abort then stops the
  // action that caused the check, so the rejected number does not stay in the header.
  EmEdicaoCabecalho(n).FieldByName("ID_RECEPCAO_PRODUTO").Clear();
  DBEdit16->setFocus();
  Abort();
}

// Reports can be added or removed only in edit state. A note in insert state has both buttons
// disabled, even when reports are required.
void TF_Nota_Entrada_Detalhe_Novo::HabilitaBoletins() {
  const bool habilita =
      lista_.Q_Nota_Entrada.State() == data::DataSetState::Edit && solicita_boletim_ocorrencia == 1;
  SpeedButton8->setEnabled(habilita);
  SpeedButton9->setEnabled(habilita);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ProdutosEnter() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // The old value must be captured before the field is zeroed below. With 350.00 in products and
  // no bound report, old_total_produtos becomes 350.00 and the field 0.
  old_total_produtos = Num(n.FieldByName("TOTAL_PRODUTOS"));
  if (FsolicitarBoletimOcorrencia != 1) return;
  if (Q_BO.Active() && !Q_BO.IsEmpty()) {
    // The products value is the bound reports' value.
    if (auto* servicos = findChild<ui::DBEdit*>("DBEdit_Servico")) servicos->setFocus();
    ui::MessageDlg(
        "Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia "
        "vinculado na Nota de Entrada ",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  EmEdicaoCabecalho(n).FieldByName("TOTAL_PRODUTOS").SetAsFloat(0);
}

bool TF_Nota_Entrada_Detalhe_Novo::validar_emissao_compra() {
  return entrada::ValidarEmissaoCompra(
      conn_, lista_.Q_Nota_Entrada.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value());
}

// Adds a purchase order to the note. Existing items call for a confirmation first, and any answer
// but Yes leaves before anything is saved.
void TF_Nota_Entrada_Detalhe_Novo::b_add_ordemClick() {
  if (!b_add_ordem->isEnabled()) return;
  if (!conn_
           .SelectValue("SELECT 1 FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                        {Variant(Nota())})
           .IsNullOrEmpty() &&
      ui::MessageDlg("Atencão! Existem itens lançados na Nota de Entrada. Confirmar a Operação ?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // The header is saved here because the steps below look up and link orders by Nota().
  GravaEAltera();
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // NotaTemOrdem is asked only for a company that does not accept several orders on one note. For
  // such a company, one order already linked is enough to refuse another.
  if (!entrada::PermiteVariasOrdens(conn_, n.FieldByName("CODIGO_EMPRESA").Value()) &&
      entrada::NotaTemOrdem(conn_, Nota()))
    Recusa(entrada::ERecusaNota(entrada::kMsgVariasOrdens, entrada::TipoRecusa::Erro));
  Q_Ordem_Compra_Entregue.Close();
  Q_Ordem_Compra_Entregue.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Ordem_Compra_Entregue.Open();
  F_Nota_Entrada_Detalhe_Ordem_Novo->NovoRegistro(Q_Ordem_Compra_Entregue);
  data::DataSet& h = EmEdicaoCabecalho(n);
  // Weights are read after the order window has done its work, since that window may have
  // generated items for the note.
  const entrada::PesosNota pesos = entrada::PesoNota(conn_, Nota());
  h.FieldByName("PESO_BRUTO").SetValue(pesos.Bruto);
  h.FieldByName("PESO_LIQUIDO").SetValue(pesos.Liquido);
  DBEdit_ProdutosExit();
  // The total is recalculated only when there is a value to add up: 0 products with 150.00 of
  // services qualifies, 0 and 0 does not.
  if (Num(h.FieldByName("TOTAL_PRODUTOS")) > 0 || Num(h.FieldByName("VALOR_SERVICO")) > 0)
    Valor_Total();
  GravaEAltera();
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_ordemClick() {
  if (!b_exclui_ordem->isEnabled() || Q_Ordem_Compra_Entregue.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Ordem_Novo->ExcluiRegistro(Q_Ordem_Compra_Entregue);
}

// The conditions are ordered from cheap to costly: each query is tested for being active before it
// is tested for rows, and the database is asked only when there is both an order and a current
// item.
void TF_Nota_Entrada_Detalhe_Novo::AtualizaBotaoHistoricoOC() {
  b_Historico_OC->setVisible(
      Q_Ordem_Compra_Entregue.Active() && !Q_Ordem_Compra_Entregue.IsEmpty() &&
      Q_Item_Entrada.Active() && !Q_Item_Entrada.IsEmpty() &&
      entrada::TemHistoricoOrdem(conn_, Nota(),
                                 Q_Item_Entrada.FieldByName("CODIGO_MATERIAL").Value()));
}

// Replaces the header's products, services and IPI with the sums of the linked orders. These are
// new totals, not increments, so calling it again after each order does not count earlier orders
// twice.
void TF_Nota_Entrada_Detalhe_Novo::atualizaDados() {
  const entrada::TotaisOrdens t = entrada::TotaisOrdensNota(conn_, Nota());
  data::DataSet& n = EmEdicaoCabecalho(lista_.Q_Nota_Entrada);
  n.FieldByName("TOTAL_PRODUTOS").SetAsFloat(t.Produtos);
  n.FieldByName("VALOR_SERVICO").SetAsFloat(t.Servicos);
  n.FieldByName("VALOR_IPI").SetAsFloat(t.Ipi);
  // Any service value makes the discount be written, even a zero one. Orders with 200.00 of
  // services and no discount set DESCONTOS to 0, while orders with products only and no discount
  // keep what the header had. The exit step is called by hand because the value was not typed.
  // Additions follow the same rule below.
  if ((t.Descontos > 0 && t.Produtos > 0) || t.Servicos > 0) {
    n.FieldByName("DESCONTOS").SetAsFloat(t.Descontos);
    DBEdit8Exit();
  }
  if ((t.Acrescimos > 0 && t.Produtos > 0) || t.Servicos > 0) {
    n.FieldByName("DESPESAS_ACESSORIAS").SetAsFloat(t.Acrescimos);
    DBEdit_DespesasExit();
  }
}

// Shows the other side of an order item: the notes that received it. The material comes from the
// current item row, and without a matching order item no window is opened.
void TF_Nota_Entrada_Detalhe_Novo::b_Historico_OCClick() {
  if (Q_Item_Entrada.IsEmpty()) return;
  Q_ItensOrdemCompra.Close();
  Q_ItensOrdemCompra.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_ItensOrdemCompra.ParamByName("CODIGO_MATERIAL")
      .SetValue(Q_Item_Entrada.FieldByName("CODIGO_MATERIAL").Value());
  Q_ItensOrdemCompra.Open();
  if (Q_ItensOrdemCompra.IsEmpty()) return;
  for (const char* c : {"VALOR_UNITARIO", "FRETE", "VALOR_IMPOSTOS", "ACRESCIMO_VALOR",
                        "DESCONTO_VALOR", "VALOR_TOTAL"})
    Q_ItensOrdemCompra.FieldByName(c).DisplayFormat = "#,###,###,##0.00";
  for (const char* c : {"QUANTIDADE", "QUANTIDADE_RECEBIDA", "QUANTIDADE_SALDO"})
    Q_ItensOrdemCompra.FieldByName(c).DisplayFormat = "#,###,###,##0.0000 UN";
  // The window shares this window's data source for its heading and has its own Q_Notas for the
  // grid. Q_Notas needs its three parameters set before Open, which is done here rather than in
  // its constructor.
  TF_Nota_Entrada_Detalhe_OC_Novo historico(conn_, DS_ItensOrdemCompra, this);
  data::Query& q = historico.Q_Notas;
  q.ParamByName("ANO_ORDEM_COMPRA")
      .SetValue(Q_ItensOrdemCompra.FieldByName("ANO_ORDEM_COMPRA").Value());
  q.ParamByName("NUMERO_ORDEM_COMPRA")
      .SetValue(Q_ItensOrdemCompra.FieldByName("NUMERO_ORDEM_COMPRA").Value());
  q.ParamByName("CODIGO_MATERIAL")
      .SetValue(Q_ItensOrdemCompra.FieldByName("CODIGO_MATERIAL").Value());
  q.Open();
  historico.DBText3->setText(QString::fromStdString(
      Q_ItensOrdemCompra.FieldByName("CODIGO_DESCRICAO_MATERIAL").AsString()));
  historico.ShowModal();
}

void TF_Nota_Entrada_Detalhe_Novo::btnAdicionaOcClick() {
  if (!btnAdicionaOc->isEnabled()) return;
  // The check on cattle orders is switched off just for this save, because the user is only now
  // about to add the order. The flag is raised again on both paths, and a failed save is rethrown
  // so that the search does not open.
  valida_ordem_compra_animais = false;
  try {
    GravaEAltera();
  } catch (...) {
    valida_ordem_compra_animais = true;
    throw;
  }
  valida_ordem_compra_animais = true;
  EmEdicaoCabecalho(lista_.Q_Nota_Entrada);
  view_OrdCompAnimais->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaOrdensGado);
  pesquisa.Query.ParamByName("NOTA").SetAsFloat(Nota());
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaOrdensGado;
  a.ResultField = 1;
  a.DefaultField = 4;
  a.DefaultOperator = 1;
  a.Style = pgWordSearch;
  const Variant v = pesquisa.Open(a);
  if (!v.IsNullOrEmpty()) {
    qryOrdCompAnimais.Insert();
    qryOrdCompAnimais.FieldByName("ID_ORDEM_COMPRA_GADO").SetValue(v);
    qryOrdCompAnimais.Post();
  }
  // Reopening also runs after a cancelled search and replaces the inserted row with the one read
  // from the database.
  qryOrdCompAnimais.Close();
  qryOrdCompAnimais.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::btnExcluiOcClick() {
  if (!btnExcluiOc->isEnabled() || qryOrdCompAnimais.IsEmpty()) return;
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
    qryOrdCompAnimais.Delete();
}

void TF_Nota_Entrada_Detalhe_Novo::btnAdicionaOrdemAbastecimentoClick() {
  if (!btnAdicionaOrdemAbastecimento->isEnabled()) return;
  view_OrdemAbastecimento->setFocus();
  // The note is saved before the search, so Nota() refers to a stored note when
  // VinculaAbastecimento uses it.
  GravaEAltera();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::kSqlPesquisaAbastecimentos);
  pesquisa.Query.ParamByName("FORNECEDOR")
      .SetValue(lista_.Q_Nota_Entrada.FieldByName("CODIGO_FORNECEDOR").Value());
  PesquisaArgs a;
  a.SQL = entrada::kSqlPesquisaAbastecimentos;
  a.ResultField = 1;
  a.DefaultField = 1;
  a.DefaultOperator = 1;
  a.Style = pgWordSearch;
  const Variant v = pesquisa.Open(a);
  if (!v.IsNullOrEmpty()) entrada::VinculaAbastecimento(conn_, Nota(), v);
  Q_OrdemAbastecimento.Close();
  Q_OrdemAbastecimento.Open();
}

// Removes the link through the fuel record's own key; the note number is not needed for it.
void TF_Nota_Entrada_Detalhe_Novo::btnExcluiOrdemAbastecimentoClick() {
  if (Q_OrdemAbastecimento.IsEmpty()) return;
  if (ui::MessageDlg("Deseja remover a Ordem de Abastecimento selecionada?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  entrada::DesvinculaAbastecimento(
      conn_, Q_OrdemAbastecimento.FieldByName("ID_CTE_VIAGEM_ABASTECIMENTO").Value());
  Q_OrdemAbastecimento.Close();
  Q_OrdemAbastecimento.Open();
}

// Builds the small window in which an order number is typed or searched. It keeps references to
// the connection and the detail window, so both must outlive it. F3 opens the search, while Enter
// and leaving the field run the same lookup.
TF_Nota_Entrada_Detalhe_Ordem_Novo::TF_Nota_Entrada_Detalhe_Ordem_Novo(
    db::Connection& conn, TF_Nota_Entrada_Detalhe_Novo& detalhe, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), detalhe_(detalhe) {
  setObjectName("F_Nota_Entrada_Detalhe_Ordem_Novo");
  SetCaption("Detalhes Ordem Compra");
  resize(520, 200);
  DBEdit1 = new ui::DBEdit("DBEdit1", Client());
  DBEdit1->SetDataSource(&detalhe.DS_Ordem_Compra_Entregue);
  DBEdit1->SetDataField("NUMERO_ORDEM");
  b_pesquisa = new ui::SpeedButton("b_pesquisa", "...", Client());
  auto rotulo = [this](const char* nome) {
    auto* l = new ui::Label(nome, "", Client());
    l->setStyleSheet("font-weight: bold; color: navy");
    return l;
  };
  Edit1 = rotulo("Edit1");
  Edit2 = rotulo("Edit2");
  Edit4 = rotulo("Edit4");
  Edit4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui::Lay(
      Client(),
      ui::Column({ui::Fields({{"lblOrdem", "Ordem Compra", {ui::Chars(DBEdit1, 20), b_pesquisa}},
                              {"lblData", "Data", {ui::Chars(Edit1, 12)}},
                              {"lblProcesso", "Processo Compra", {ui::Chars(Edit2, 14)}},
                              {"lblValor", "Valor", {ui::Chars(Edit4, 18)}}}),
                  ui::Stretch()}));
  FirstTabField = DBEdit1;
  b_pesquisa->OnClick = [this] { RunAction([this] { b_pesquisaClick(); }); };
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  DBEdit1->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) {
      // Clearing the key marks F3 as handled, so it is not processed further.
      key = 0;
      b_pesquisa->Click();
    }
  };
  auto* enter = new QAction(this);
  enter->setShortcut(QKeySequence(Qt::Key_Return));
  // Limits Enter to the moment when DBEdit1 itself has the focus; a wider context would run the
  // lookup from other controls of the window too.
  enter->setShortcutContext(Qt::WidgetShortcut);
  DBEdit1->addAction(enter);
  QObject::connect(enter, &QAction::triggered, this,
                   [this] { RunAction([this] { DBEdit1Exit(); }); });
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::LimpaRotulos() {
  for (ui::Label* l : {Edit1, Edit2, Edit4}) l->setText("");
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::FormShow() {
  TF_DetailGrid2::FormShow();
  LimpaRotulos();
  DBEdit1->setFocus();
}

// Searches orders by the supplier's group, the company and the issue date. A note with no issue
// date yet uses the current moment instead. The result is written as text to NUMERO_ORDEM and
// resolved by DBEdit1Exit, so a searched number and a typed one take the same route.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::b_pesquisaClick() {
  DBEdit1->setFocus();
  data::DataSet& n = detalhe_.MainTable ? *detalhe_.MainTable : *MainTable;
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(entrada::SqlPesquisaOrdens());
  pesquisa.Query.ParamByName("CGC").SetValue(Variant(entrada::CnpjGrupoFornecedor(conn_, n)));
  pesquisa.Query.ParamByName("EMPRESA").SetValue(n.FieldByName("CODIGO_EMPRESA").Value());
  const Variant emissao = n.FieldByName("DATA_EMISSAO").Value();
  pesquisa.Query.ParamByName("DATA_EMISSAO")
      .SetValue(emissao.IsNullOrEmpty() ? Variant(Now()) : emissao);
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = false;
  pesquisa.resize(750, pesquisa.height());
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  MainTable->FieldByName("NUMERO_ORDEM").SetAsString(v.AsString());
  DBEdit1Exit();
}

// Turns the typed number into the order's year and number, the pair that item generation uses.
// Outside insert or edit state it does nothing, as there is no row to write to.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::DBEdit1Exit() {
  data::DataSet& o = *MainTable;
  if (o.State() != data::DataSetState::Insert && o.State() != data::DataSetState::Edit) return;
  // Copies the text still in the editor to the field. Without it, pressing Enter would look up the
  // previous value, because the focus has not left the control yet.
  DBEdit1->UpdateRecord();
  const std::string numero = o.FieldByName("NUMERO_ORDEM").AsString();
  if (numero.empty()) return;
  data::DataSet& n = *detalhe_.MainTable;
  const entrada::OrdemCompra oc = entrada::LocalizaOrdemPendente(
      conn_, numero, entrada::CnpjGrupoFornecedor(conn_, n), n.FieldByName("DATA_EMISSAO").Value());
  if (!oc.Encontrada) {
    LimpaRotulos();
    ui::MessageDlg("Ordem de Compra não cadastrada ou já baixada!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    // Clearing the number makes B_GravaClick refuse the row until a valid order is entered.
    o.FieldByName("NUMERO_ORDEM").Clear();
    return;
  }
  Edit1->setText(QString::fromStdString(oc.Data));
  Edit2->setText(QString::fromStdString(oc.Processo));
  Edit4->setText(QString::fromStdString(oc.Valor));
  o.FieldByName("ANO_ORDEM_COMPRA").SetValue(oc.Ano);
  o.FieldByName("NUMERO_ORDEM_COMPRA").SetValue(oc.Numero);
}

// Saves the order row and then generates the note's items from it. The qualified call below goes
// to the entrada function of the same name, not back to this method.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::GeraItemEntrada() {
  data::DataSet& o = *MainTable;
  if (o.State() == data::DataSetState::Insert || o.State() == data::DataSetState::Edit) {
    Grava();
    // Grava ends the current edit, so the row is put back in edit state for whatever follows.
    o.Edit();
  }
  // Items are generated only if the detail window asks for it and its items tab is visible.
  // Otherwise the header totals are also left alone, because atualizaDados is not reached.
  if (detalhe_.GERAR_ITEM_ENTRADA != 1 ||
      !detalhe_.PageControl1->isTabVisible(detalhe_.PageControl1->indexOf(detalhe_.TabSheetItens)))
    return;
  entrada::GeraItemEntrada(conn_, o.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat(),
                           o.FieldByName("ANO_ORDEM_COMPRA").Value(),
                           o.FieldByName("NUMERO_ORDEM_COMPRA").Value());
  detalhe_.Q_Item_Entrada.Close();
  detalhe_.Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(detalhe_.Nota());
  detalhe_.Q_Item_Entrada.Open();
  detalhe_.atualizaDados();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_GravaClick() {
  LimpaRotulos();
  if (MainTable->FieldByName("NUMERO_ORDEM").AsString().empty()) {
    ui::MessageDlg("Ordem de Compra inválida!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  GeraItemEntrada();
  Close();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_NovoClick() {
  LimpaRotulos();
  data::DataSet& o = *MainTable;
  // The note and order keys are copied before the base class moves to a new row. With year 2023
  // and order 45 on screen, the fields are blank after the base call, but the items are still
  // generated for 2023/45.
  const double nota = o.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  const Variant ano = o.FieldByName("ANO_ORDEM_COMPRA").Value(),
                numero = o.FieldByName("NUMERO_ORDEM_COMPRA").Value();
  TF_DetailGrid2::B_NovoClick();
  // An editable row with an empty number shows that the base class did move on to a new one, and a
  // remembered order number shows that there was an order to generate items from.
  if ((o.State() == data::DataSetState::Insert || o.State() == data::DataSetState::Edit) &&
      o.FieldByName("NUMERO_ORDEM").AsString().empty() && !numero.IsNullOrEmpty())
    entrada::GeraItemEntrada(conn_, nota, ano, numero);
  data::Query& q = detalhe_.Q_Ordem_Compra_Entregue;
  q.Close();
  q.Open();
  detalhe_.Q_Item_Entrada.Close();
  detalhe_.Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(detalhe_.Nota());
  detalhe_.Q_Item_Entrada.Open();
  detalhe_.atualizaDados();
  // Closing the query dropped the blank row made by the base class, so a new one is started as the
  // last step, ready for the next order.
  q.Insert();
}

// Lays out the history window: the order item's values on top and the notes that received it
// below. The top labels follow the current row of the caller's data source, which must stay open
// while the window is shown.
TF_Nota_Entrada_Detalhe_OC_Novo::TF_Nota_Entrada_Detalhe_OC_Novo(db::Connection& conn,
                                                                 data::DataSource& itens,
                                                                 QWidget* owner)
    : TF_Global_Form(owner), Q_Notas(&conn) {
  setObjectName("F_Nota_Entrada_Detalhe_OC_Novo");
  SetCaption("Notas de Entrada vinculadas ao Item da Ordem de Compra");
  resize(1000, 460);
  Q_Notas.SQL.SetText(entrada::kSqlNotasOrdemCompra);
  auto* topo = new ui::Panel("Panel1", Client());
  DBText3 = new ui::Label("DBText3", "", topo);
  DBText3->setStyleSheet("font-weight: bold");
  auto campo = [&](const char* c) {
    auto* t = new ui::DBText(std::string("txt") + c, topo);
    t->SetDataSource(&itens);
    t->SetDataField(c);
    return t;
  };
  ui::Lay(
      topo,
      ui::Column(
          {ui::Fields({{"lblMaterial", "Material", {ui::Grow(DBText3)}}}),
           ui::Row(
               {ui::Fields(
                    {{"lblOrdem",
                      "Ano / Ordem Compra",
                      {ui::Chars(campo("ANO_NUMERO_ORDEM_COMPRA"), 12)}},
                     {"lblUnitario", "Valor Unitário", {ui::Chars(campo("VALOR_UNITARIO"), 14)}},
                     {"lblImpostos", "Impostos", {ui::Chars(campo("VALOR_IMPOSTOS"), 14)}},
                     {"lblFrete", "Frete", {ui::Chars(campo("FRETE"), 14)}}}),
                ui::Fields(
                    {{"lblAcrescimos", "Acréscimos", {ui::Chars(campo("ACRESCIMO_VALOR"), 14)}},
                     {"lblDescontos", "Descontos", {ui::Chars(campo("DESCONTO_VALOR"), 14)}},
                     {"lblTotal", "Valor Total", {ui::Chars(campo("VALOR_TOTAL"), 14)}}}),
                ui::Fields(
                    {{"lblComprada", "Quantidade Comprada", {ui::Chars(campo("QUANTIDADE"), 18)}},
                     {"lblRecebida",
                      "Quantidade Recebida",
                      {ui::Chars(campo("QUANTIDADE_RECEBIDA"), 18)}},
                     {"lblSaldo", "Saldo", {ui::Chars(campo("QUANTIDADE_SALDO"), 18)}}}),
                ui::Stretch()})}));
  auto* grupo = new ui::GroupBox("GroupBox1", " Notas de Entrada ", Client());
  // The quantity and total columns carry a sum in the footer, in the same format as their cells:
  // notes of 10 and 5.5 units add up to 15.5, shown with four decimals. Unit prices get no footer,
  // as their sum would mean nothing.
  ui::GridColumn quantidade = Col("QUANTIDADE", "Quantidade", 90, ",0.0000");
  quantidade.Footer = ui::Summary::Sum;
  quantidade.FooterFormat = ",0.0000";
  ui::GridColumn total = Col("VALOR_TOTAL", "Valor Total", 100, ",0.00");
  total.Footer = ui::Summary::Sum;
  total.FooterFormat = ",0.00";
  view_Notas =
      Grade("view_Notas", grupo, &DS_Notas,
            {Col("MODELO", "Mod.", 40), Col("ESPECIE", "Esp.", 45), Col("SERIE", "Série", 40),
             Col("DOCUMENTO", "Documento", 80), Col("DATA_EMISSAO", "Emissão", 80),
             Col("DATA_ENTRADA", "Entrada", 80), Col("SITUACAO", "Situação", 100),
             Col("REMETENTE", "Remetente", 70), Col("RAZAO_SOCIAL", "Razão Social", 200),
             quantidade, Col("CODIGO_UNIDADE_MEDIDA", "Unid.", 45),
             Col("VALOR_UNITARIO", "Unitário", 90, ",0.00"), total});
  ui::Lay(grupo, ui::Column({ui::Grow(view_Notas)}));
  ui::Lay(Client(), ui::Column({topo, ui::Grow(grupo)}));
}

}  // namespace kapro
