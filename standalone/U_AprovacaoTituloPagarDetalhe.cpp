/*
 * Shows the detail of a return's receivable title: its order, invoices and agent above three tabs
 * with collection instructions, returned items and the commission account. The constructor only
 * builds the controls and sets the SQL; FormShow opens the queries, so the title number, and for a
 * historical title the order number, must be set before the form is shown. The title's query is
 * opened first, because the order it yields is the parameter of the item and commission queries.
 * The two buttons lead on to the title's approval and to the order in consult mode.
 */
#include "standalone/U_AprovacaoTituloPagarDetalhe.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "inbound/forms/U_Titulo_Receber_Aprovacao.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "standalone/U_DevolucaoDigitacaoPedido.h"
#include "standalone/U_DevolucaoMercadoriaAssistente.h"

namespace kapro::avulsa {

namespace {

// Shared by the grid columns and the totals below them, so both read alike.
constexpr const char* kValor = "##,###,##0.00";

// `campo` is both the field shown and the end of the column's component name: "DATA" gives
// "colDATA". It must match a column or alias of the grid's query.
ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

ui::DBText* TextoDB(const char* nome, QWidget* pai, data::DataSource* ds, const char* campo) {
  auto* t = new ui::DBText(nome, pai);
  t->SetDataSource(ds);
  t->SetDataField(campo);
  return t;
}

// Null and empty count as 0, and the form uses 0 for "none" when it handles orders and agents.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The totals are window sums that the query repeats on every row, so the current row is enough and
// no loop is needed. A closed or empty query gives 0, which the labels show as 0.00.
double Soma(data::Query& q, const char* campo) {
  return q.Active() && !q.IsEmpty() ? Numero(q.FieldByName(campo).Value()) : 0.0;
}

}  // namespace

TF_AprovacaoTituloPagarDetalhe::TF_AprovacaoTituloPagarDetalhe(db::Connection& conn, QWidget* owner)
    : TF_Consult_Form(owner),
      Q_Detalhes(&conn),
      Q_Instrucao(&conn),
      Q_Comissao(&conn),
      Q_ContaCorrente(&conn),
      conn_(conn) {
  setObjectName("F_AprovacaoTituloPagarDetalhe");
  SetCaption("Detalhes da Devolução");
  resize(780, 480);
  b_detalhe->setText("&Título Receber");
  b_imprime->setText("&Pedido");
  // The longer caption widens its button; the next one moves along.
  if (const int mais = b_detalhe->sizeHint().width() - b_detalhe->width(); mais > 0) {
    b_detalhe->resize(b_detalhe->width() + mais, b_detalhe->height());
    b_imprime->move(b_imprime->x() + mais, b_imprime->y());
  }
  b_detalhe->OnClick = [this] { RunAction([this] { b_detalheClick(); }); };
  b_imprime->OnClick = [this] { RunAction([this] { b_imprimeClick(); }); };

  // Subqueries with MIN instead of a join keep the result at one row per title, even when the
  // title is related to several orders: with orders 95 and 120 the form shows 95. The agent is the
  // title's own and, if that is null, the lowest agent code among its related orders.
  Q_Detalhes.SQL.SetText(
      "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.CODIGO_EMPRESA, "
      "(SELECT MIN(R.SEQUENCIAL_PEDIDO) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE "
      "R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) AS SEQUENCIAL_PEDIDO, "
      "NVL(T.CODIGO_REPRESENTANTE, (SELECT MIN(P.CODIGO_REPRESENTANTE) FROM KAPRO_VEN.PEDIDO P "
      "INNER JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)) AS "
      "CODIGO_REPRESENTANTE FROM KAPRO_FIN.TITULO_RECEBER T "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER");
  // The outer joins keep instructions that have no remittance or bank return yet.
  // OBSERVACAO_MOSTRAR is the first 250 characters, for the grid; the full note stays in
  // OBSERVACAO. The sequence settles the order of instructions with the same date.
  Q_Instrucao.SQL.SetText(
      "SELECT I.DATA, I.CODIGO_INSTRUCAO_COBRANCA, C.DESCRICAO, I.USUARIO, I.COMPLEMENTO, "
      "I.USUARIO_CRIACAO AS USERNAME, RM.NUMERO_REMESSA, RM.DATA AS DATA_REMESSA, "
      "RT.SEQUENCIAL_RETORNO, RT.DATA AS DATA_RETORNO, I.OBSERVACAO, SUBSTR(I.OBSERVACAO, 1, 250) "
      "AS OBSERVACAO_MOSTRAR FROM KAPRO_FIN.INSTRUCAO_TITULO I LEFT JOIN "
      "KAPRO_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = "
      "I.CODIGO_INSTRUCAO_COBRANCA LEFT JOIN KAPRO_FIN.REMESSA RM ON RM.SEQUENCIAL_REMESSA = "
      "I.SEQUENCIAL_REMESSA LEFT JOIN KAPRO_FIN.RETORNO RT ON RT.SEQUENCIAL_RETORNO = "
      "I.SEQUENCIAL_RETORNO WHERE I.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER "
      "ORDER BY I.DATA, I.SEQUENCIAL_INSTRUCAO_RECEBER");
  // Each item with a discount once per reversing commission entry of the order (species of
  // operation D or none), or once with 0 when the order has no entry.
  const std::string item =
      "SELECT P.NOME AS PRODUTO, I.QUANTIDADE_DEVOLVIDA, I.DESCONTO, M.DESCRICAO AS MOTIVO, "
      "CASE I.TIPO_DEVOLUCAO WHEN 'D' THEN 'Devolução' WHEN 'B' THEN 'Bonificação' WHEN 'Q' "
      "THEN 'Quebra de Peso' WHEN 'R' THEN 'Refaturamento' END AS TIPO, ";
  // `item` and `origem` are used by both halves of the union, which must have the same columns.
  // `item` stops just before DESC_COMISSAO, the one column that differs, and `origem` ends in a
  // blank so that a join or a WHERE can follow.
  const std::string origem =
      " FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
      "I.SEQUENCIAL_PRODUTO LEFT JOIN KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON "
      "M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = I.CODIGO_MOTIVO_DEVOLUCAO ";
  // The halves exclude each other: the first needs a commission entry for the order, the second
  // that none exists. UNION ALL keeps identical item lines apart, where UNION would merge them.
  // DESCONTO_TOTAL is computed outside the union, so it covers the rows of either half.
  Q_Comissao.SQL.SetText(
      "SELECT X.*, SUM(X.DESCONTO) OVER () AS DESCONTO_TOTAL FROM (" + item +
      "CC.VALOR_COMISSAO AS DESC_COMISSAO" + origem +
      "INNER JOIN KAPRO_FIN.CONTA_CORRENTE_AGENTE CC ON CC.SEQUENCIAL_PEDIDO = "
      "I.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_FIN.ESPECIE_COMISSAO E ON "
      "E.SEQUENCIAL_ESPECIE_COMISSAO = CC.ESPECIE_COMISSAO WHERE I.SEQUENCIAL_PEDIDO = "
      ":SEQUENCIAL_PEDIDO AND I.DESCONTO <> 0 AND (CC.ESPECIE_COMISSAO IS NULL OR E.OPERACAO = "
      "'D') UNION ALL " +
      item + "0 AS DESC_COMISSAO" + origem +
      "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.DESCONTO <> 0 AND NOT EXISTS "
      "(SELECT 1 FROM KAPRO_FIN.CONTA_CORRENTE_AGENTE CC WHERE CC.SEQUENCIAL_PEDIDO = "
      "I.SEQUENCIAL_PEDIDO)) X ORDER BY X.PRODUTO");
  // The inner query reduces TIPO_LIBERACAO to "D" or "C", null included; without that, a null
  // would fail both comparisons in the sums and drop out of the totals. Entries of 100 (C, base
  // 1000) and 30 (D, base 300) give VALOR_PEDIDO 1000, VALOR_COMISSAO 100 and EXTORNO_COMISSAO 30:
  // the reversal is shown apart, not subtracted.
  Q_ContaCorrente.SQL.SetText(
      "SELECT X.*, SUM(CASE WHEN X.TIPO <> 'D' THEN X.VALOR_BASE ELSE 0 END) OVER () AS "
      "VALOR_PEDIDO, SUM(CASE WHEN X.TIPO <> 'D' THEN X.VALOR ELSE 0 END) OVER () AS "
      "VALOR_COMISSAO, SUM(CASE WHEN X.TIPO = 'D' THEN X.VALOR ELSE 0 END) OVER () AS "
      "EXTORNO_COMISSAO FROM (SELECT CASE WHEN CC.TIPO_LIBERACAO = 'D' THEN 'D' ELSE 'C' END AS "
      "TIPO, CC.DATA_CRIACAO, CC.USUARIO, CC.DATA_LIBERACAO, CC.DOCUMENTO, CC.VALOR_COMISSAO AS "
      "VALOR, CC.VALOR_BASE, CC.ALIQUOTA AS ALIQUOTA_COMISSAO, CC.ID_CONTA_CORRENTE_AGENTE FROM "
      "KAPRO_FIN.CONTA_CORRENTE_AGENTE CC WHERE CC.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) X "
      "ORDER BY X.DATA_CRIACAO, X.ID_CONTA_CORRENTE_AGENTE");

  txtPedido = TextoDB("txtPedido", Client(), &DS_Detalhes, "SEQUENCIAL_PEDIDO");
  // Has no data source, unlike its neighbours: the invoice numbers come from a database function,
  // and FormShow writes them as text.
  txtNota = new ui::DBText("txtNota", Client());
  txtTitulo = TextoDB("txtTitulo", Client(), &DS_Detalhes, "NUMERO_TITULO");
  lblAgente = new ui::Label("lblAgente", "", Client());
  PageControl1 = new ui::PageControl("PageControl1", Client());
  tsInstrucoes = PageControl1->AddPage("tsInstrucoes", "Instruções");
  tsItens = PageControl1->AddPage("tsItens", "Itens Devolvidos");
  tsContaCorrente = PageControl1->AddPage("tsContaCorrente", "Conta Corrente");

  GridInstrucao = new ui::DBGrid("GridInstrucao", tsInstrucoes);
  GridInstrucao->SetDataSource(&DS_Instrucao);
  // The column names are aliases of Q_Instrucao; renaming one there means renaming it here. The
  // note uses the shortened alias.
  GridInstrucao->SetColumns(
      {Col("DATA", "Data", 90), Col("USUARIO", "Usuário", 100), Col("DESCRICAO", "Descrição", 220),
       Col("COMPLEMENTO", "Complemento", 140), Col("OBSERVACAO_MOSTRAR", "Observação", 220)});
  ui::Lay(tsInstrucoes, ui::Column({ui::Grow(GridInstrucao)}));

  GridComissao = new ui::DBGrid("GridComissao", tsItens);
  GridComissao->SetDataSource(&DS_Comissao);
  GridComissao->SetColumns(
      {Col("PRODUTO", "Produto", 220), Col("QUANTIDADE_DEVOLVIDA", "Qtd Devolvida", 100, kValor),
       Col("DESCONTO", "Desconto", 90, kValor), Col("MOTIVO", "Motivo", 180),
       Col("DESC_COMISSAO", "Desc. Comissão", 110, kValor), Col("TIPO", "Tipo", 110)});
  // This total and those of the third tab are plain labels that FormShow fills from the window
  // sums, so they do not follow later changes to the grids by themselves.
  lblDescontoTotal = new ui::Label("lblDescontoTotal", "", tsItens);
  ui::Lay(tsItens, ui::Column({ui::Grow(GridComissao),
                               ui::Row({ui::Stretch(), ui::Caption("Label5", "Desconto Total"),
                                        lblDescontoTotal})}));

  GridContaCorrente = new ui::DBGrid("GridContaCorrente", tsContaCorrente);
  GridContaCorrente->SetDataSource(&DS_ContaCorrente);
  GridContaCorrente->SetColumns(
      {Col("TIPO", "Tipo", 40), Col("DATA_CRIACAO", "Data Criação", 90),
       Col("USUARIO", "Usuário", 90), Col("DATA_LIBERACAO", "Liberação", 90),
       Col("DOCUMENTO", "Documento", 110), Col("VALOR", "Comissão", 90, kValor),
       Col("VALOR_BASE", "Valor Base", 100, kValor),
       Col("ALIQUOTA_COMISSAO", "Alíquota", 70, kValor)});
  lblValorBase = new ui::Label("lblValorBase", "", tsContaCorrente);
  lblComissao = new ui::Label("lblComissao", "", tsContaCorrente);
  lblExtorno = new ui::Label("lblExtorno", "", tsContaCorrente);
  ui::Lay(tsContaCorrente,
          ui::Column({ui::Grow(GridContaCorrente),
                      ui::Row({ui::Stretch(), ui::Caption("Label6", "Total Valor Base"),
                               lblValorBase, ui::Caption("Label7", "Comissão"), lblComissao,
                               ui::Caption("Label8", "Extorno Comissão"), lblExtorno})}));
  // The tabs are for consulting only, so editing is turned off for all three grids in one place.
  for (ui::DBGrid* g : {GridInstrucao, GridComissao, GridContaCorrente}) g->SetReadOnly(true);

  ui::Lay(Client(), ui::Column({ui::Fields({{"Label1", "Pedido", {ui::Chars(txtPedido, 12)}},
                                            {"Label2", "Nota Fiscal", {ui::Grow(txtNota)}},
                                            {"Label3", "Título", {ui::Chars(txtTitulo, 16)}},
                                            {"Label4", "Agente", {ui::Grow(lblAgente)}}}),
                                ui::Grow(PageControl1)}));
  BindSingleFormEvents(this);
}

// The body of a destructor runs before the members are destroyed. The controls hold pointers to
// the DS_ members, so they have to go here, while those still exist.
TF_AprovacaoTituloPagarDetalhe::~TF_AprovacaoTituloPagarDetalhe() {
  DestroyControls();
}

// Closes first so that the query runs again with the new value; closing also makes it usable on
// every showing of the form.
void TF_AprovacaoTituloPagarDetalhe::Abre(data::Query& q, const char* parametro, double valor) {
  q.Close();
  q.ParamByName(parametro).SetAsFloat(valor);
  q.Open();
}

// A historical title brings its order in sequencial_pedido_historico; otherwise the order comes
// from Q_Detalhes. When there is no title row or no related order, 0 is bound to the order
// queries.
void TF_AprovacaoTituloPagarDetalhe::FormShow() {
  Abre(Q_Detalhes, "SEQUENCIAL_TITULO_RECEBER", sequencial_titulo_receber);
  const double pedido =
      titulo_historico
          ? sequencial_pedido_historico
          : (Q_Detalhes.IsEmpty() ? 0
                                  : Numero(Q_Detalhes.FieldByName("SEQUENCIAL_PEDIDO").Value()));
  Abre(Q_Instrucao, "SEQUENCIAL_TITULO_RECEBER", sequencial_titulo_receber);
  Abre(Q_Comissao, "SEQUENCIAL_PEDIDO", pedido);
  Abre(Q_ContaCorrente, "SEQUENCIAL_PEDIDO", pedido);
  std::string notas, agente;
  // Without a title row the invoices and the agent stay blank. Both strings are written to the
  // controls in any case, which clears what an earlier showing left there.
  if (!Q_Detalhes.IsEmpty()) {
    // The function's text is cut to 100 characters in the query; a null result becomes an empty
    // string.
    const Variant n = conn_.SelectValue(
        "SELECT SUBSTR(KAPRO_VEN.NOTAS_PEDIDO(:P), 1, 100) FROM DUAL", {Variant(pedido)});
    notas = n.IsNullOrEmpty() ? "" : n.AsString();
    const double representante = Numero(Q_Detalhes.FieldByName("CODIGO_REPRESENTANTE").Value());
    // 0 means that neither the title nor its orders name an agent, so no lookup is made.
    if (representante != 0) {
      const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.REPRESENTANTE", "RAZAO_SOCIAL",
                                           "CODIGO_REPRESENTANTE", "", Variant(representante));
      // The code is padded to eight digits: 42 gives "00000042 - " and the name. If the agent's
      // record is not found, the code is still shown.
      agente = FormatFloat("00000000", representante) + " - " +
               (nome.IsNullOrEmpty() ? "" : nome.AsString());
    }
  }
  txtNota->setText(QString::fromStdString(notas));
  lblAgente->setText(QString::fromStdString(agente));
  // The totals are read from the rows of queries opened above, so this has to stay after the Abre
  // calls.
  lblDescontoTotal->setText(
      QString::fromStdString(FormatFloat(kValor, Soma(Q_Comissao, "DESCONTO_TOTAL"))));
  lblValorBase->setText(
      QString::fromStdString(FormatFloat(kValor, Soma(Q_ContaCorrente, "VALOR_PEDIDO"))));
  lblComissao->setText(
      QString::fromStdString(FormatFloat(kValor, Soma(Q_ContaCorrente, "VALOR_COMISSAO"))));
  lblExtorno->setText(
      QString::fromStdString(FormatFloat(kValor, Soma(Q_ContaCorrente, "EXTORNO_COMISSAO"))));
  // Each showing starts on the instructions, whichever tab was left open before.
  PageControl1->SetActivePage(tsInstrucoes);
  b_imprime->setEnabled(!titulo_historico);
}

// The company is that of the title. A historical title, or one without a row, takes the current
// company instead, as there is no row to rely on.
void TF_AprovacaoTituloPagarDetalhe::b_detalheClick() {
  AprovacaoTituloReceber a;
  a.Empresa = titulo_historico || Q_Detalhes.IsEmpty()
                  ? Numero(EmpresaAtual(conn_))
                  : Numero(Q_Detalhes.FieldByName("CODIGO_EMPRESA").Value());
  a.Titulo = sequencial_titulo_receber;
  // An empty callback: this form refreshes nothing when the approval calls it.
  a.ReativaAtualizacao = [] {};
  ExibeTituloReceberAprovacao(conn_, this, a);
}

// The button is disabled for a historical title, but the test is repeated here, which also covers
// a title that gave no row.
void TF_AprovacaoTituloPagarDetalhe::b_imprimeClick() {
  if (titulo_historico || Q_Detalhes.IsEmpty()) return;
  // A wizard of its own only for its order data set.
  TF_DevolucaoMercadoriaAssistente assistente(conn_, this);
  // `digitacao` is given the wizard by reference, so the wizard is declared first and is destroyed
  // last.
  TF_DevolucaoDigitacaoPedido digitacao(conn_, assistente, this);
  // Q_Pedido is filled by this call, so it comes before the emptiness test; with no order found,
  // the entry form is not shown.
  assistente.AbrePedido(Numero(Q_Detalhes.FieldByName("SEQUENCIAL_PEDIDO").Value()));
  if (assistente.Q_Pedido.IsEmpty()) return;
  // Consult mode is set before the record is handed over, so the order is opened for viewing.
  digitacao.Consulta(true);
  digitacao.AlteraRegistro(assistente.Q_Pedido);
}

// The body has nothing to do. A call to it from another unit makes the linker bring in this object
// file when it sits in a static library, and with it the registration below, which nothing else
// refers to by name.
void LigaFormsAprovacao() {}

namespace {

// As the financial approval opens it over its current title.
const RegistraForm kDetalhe("TF_AprovacaoTituloPagarDetalhe", {"SEQUENCIAL_TITULO_RECEBER"},
                            [](db::Connection& conn, const ArgumentosForm& a) {
                              // A local without an owner is enough: ShowModal returns only when
                              // the form is closed.
                              TF_AprovacaoTituloPagarDetalhe f(conn);
                              // Set before ShowModal, because FormShow uses it as the parameter of
                              // its first query.
                              f.sequencial_titulo_receber =
                                  ArgumentoNumero(a, "SEQUENCIAL_TITULO_RECEBER");
                              f.ShowModal();
                            });

}  // namespace

}  // namespace kapro::avulsa
