/*
 * Runs the entry form for the order that follows a goods return, where the header belongs to the
 * wizard's Q_Pedido and the items to the form's own Q_Item_Pedido. Header edits are bound to the
 * wizard's data source. Leaving a field, or choosing from its lookup, runs an exit method that
 * checks the code and writes the derived names and keys back through Grava. Adding items first
 * saves the header and its link to the return, then copies the returned goods. Edited items are
 * checked before posting and written straight after it. On closing, an order without items is
 * removed, and a saved one gets its load record.
 */
#include "standalone/U_DevolucaoDigitacaoPedido.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/settlement/U_DevolucaoMercadoria.h"
#include "sales/itens/item_pedido_regras.h"
#include "sales/pedido_cabecalho.h"
#include "standalone/U_AprovacaoTituloPagarDetalhe.h"
#include "standalone/U_DevolucaoMercadoriaAssistente.h"

namespace kapro::avulsa {

// Set by the constructor and cleared by the destructor, so it is null while no such form exists.
// If two forms exist it points to the one built last.
TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido = nullptr;

namespace {

// Null and empty both become 0, which is why the exit methods can test "== 0" to catch a code that
// was never typed as well as a typed zero.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Null becomes an empty string, so callers can compare or test the text without checking for null
// first.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Gives a numeric code as whole digits for joining into SQL text. A null code becomes "0", so the
// statement stays complete even when the field has not been filled in.
std::string Codigo(const Variant& v) {
  return FormatFloat("0", Numero(v));
}

// A new record counts as being edited too. Calling Edit is needed only when this is false.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

// Shows the message and then leaves through Abort, so it never returns. The lines after a call to
// it run only when the check passed, and callers need no return of their own.
[[noreturn]] void Recusa(const std::string& mensagem, ui::MsgDlgType tipo) {
  ui::MessageDlg(mensagem, tipo, {ui::ModalResult::Ok});
  Abort();
}

// Focus is requested only for a control that is visible and enabled, because several edits sit on
// panels that FormShow and ClienteExit hide or are disabled by the order's state.
void Foca(QWidget* w) {
  if (w->isVisible() && w->isEnabled()) w->setFocus();
}

// Builds one grid column and names it after its field: CODIGO_PRODUTO gives the name
// "colCODIGO_PRODUTO". Columns are read only and unformatted unless the caller asks otherwise.
ui::GridColumn Col(const char* campo, const char* legenda, int largura, bool editavel = false,
                   const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.Editable = editavel;
  c.DisplayFormat = formato;
  return c;
}

// The order's items with their product, unit and total.
const char* const kSqlItens =
    "SELECT /*PRG #5122*/ I.SEQUENCIAL_ITEM, I.SEQUENCIAL_PRODUTO, I.SEQUENCIAL_PEDIDO, "
    "I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_UNITARIO_TABELA, I.DESCONTO, I.MODO_EMBARQUE, "
    "I.EXPEDIDO AS EXPEDIDO_ITEM, I.ROTULO, I.QUANTIDADE_FATURAMENTO, "
    "I.UNIDADE_MEDIDA_FATURAMENTO, I.VALOR_UNITARIO_FATURAMENTO, I.PESO_MINIMO_NEGOCIADO, "
    "I.VALOR_UNITARIO_MINIMO, CASE I.TIPO_UNIDADE WHEN 'U' THEN 'UN' WHEN 'P' THEN 'KG' ELSE "
    "I.TIPO_UNIDADE END AS TIPO_UNIDADE_MEDIDA, CASE I.TIPO_UNIDADE WHEN 'U' THEN 'UNIDADE' ELSE "
    "'QUILOS' END AS DESC_UNIDADE, R.CODIGO_PRODUTO, R.NOME, R.SEQUENCIAL_LINHA, R.PESO_BRUTO, "
    "ROUND(CASE I.TIPO_UNIDADE WHEN 'U' THEN I.QUANTIDADE * NVL(R.PESO_LIQUIDO, 0) * "
    "I.VALOR_UNITARIO ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2) AS VALOR_TOTAL, (SELECT "
    "COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO = "
    "I.SEQUENCIAL_ITEM) AS EXPEDIDO FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PRODUTO R "
    "ON R.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = "
    ":SEQUENCIAL_PEDIDO ORDER BY R.CODIGO_PRODUTO, I.SEQUENCIAL_ITEM";

}  // namespace

// Builds the controls first, then the layout, then the field handlers, and the item query's events
// last. The connection and the wizard are held by reference, so both must outlive the form.
TF_DevolucaoDigitacaoPedido::TF_DevolucaoDigitacaoPedido(db::Connection& conn,
                                                         TF_DevolucaoMercadoriaAssistente& a,
                                                         QWidget* owner)
    : TF_DetailGrid2(owner), Q_Item_Pedido(&conn), conn_(conn), assistente_(a) {
  setObjectName("F_DevolucaoDigitacaoPedido");
  SetCaption("Digitação Pedido");
  resize(900, 640);
  F_DevolucaoDigitacaoPedido = this;
  QWidget* c = Client();
  // The edits are bound to the wizard's data source, so typing here changes the wizard's own order
  // record. The form keeps no copy of the header.
  const ui::Binder b{&a.DS_Pedido};
  // Lookup buttons have no caption, just the search glyph. LigaCampo gives each its action later,
  // so a button made here does nothing until then.
  auto botao = [c](const char* nome) {
    auto* s = new ui::SpeedButton(nome, "", c);
    ui::SetGlyph(s, ui::Glyph::Search);
    return s;
  };
  edtEmpresa = b.Edit("edtEmpresa", "CODIGO_EMPRESA");
  b_empresa = botao("b_empresa");
  txtRazaoSocial = b.Text("txtRazaoSocial", "RAZAO_SOCIAL");
  txtNumeroPedido = b.Text("txtNumeroPedido", "NUMERO_PEDIDO");
  txtEmissao = b.Text("txtEmissao", "DATA_EMISSAO");
  pnlRegiao = new ui::Panel("pnlRegiao", c);
  edtRegiao = b.Edit("edtRegiao", "SEQUENCIAL_REGIAO_VENDA");
  b_regiao = botao("b_regiao");
  txtRegiao = b.Text("txtRegiao", "REGIAO_VENDA");
  pnlEquipe = new ui::Panel("pnlEquipe", c);
  edtEquipe = b.Edit("edtEquipe", "CODIGO_EQUIPE_VENDA");
  b_equipe = botao("b_equipe");
  txtEquipe = b.Text("txtEquipe", "DESCRICAO_EQUIPE_VENDA");
  edtRepresentante = b.Edit("edtRepresentante", "CODIGO_ENTIDADE_REPRESENTANTE");
  b_representante = botao("b_representante");
  txtRepresentante = b.Text("txtRepresentante", "NOME_FANTASIA_REPRESENTANTE");
  edtCliente = b.Edit("edtCliente", "CODIGO_ENTIDADE_CLIENTE");
  b_cliente = botao("b_cliente");
  txtCliente = b.Text("txtCliente", "NOME_FANTASIA_CLIENTE");
  pnlSecao = new ui::Panel("pnlSecao", c);
  edtSecao = b.Edit("edtSecao", "ID_SECAO_COMERCIAL");
  b_secao = botao("b_secao");
  txtSecao = b.Text("txtSecao", "DESCRICAO_SECAO_COMERCIAL");
  edtCategoria = b.Edit("edtCategoria", "SEQUENCIAL_CATEGORIA_PEDIDO");
  b_categoria = botao("b_categoria");
  txtCategoria = b.Text("txtCategoria", "DESCRICAO_CATEGORIA");
  edtTabela = b.Edit("edtTabela", "NUMERO_TABELA");
  b_tabela = botao("b_tabela");
  txtTabela = b.Text("txtTabela", "DESCRICAO_TABELA_PRECO");
  edtCondicao = b.Edit("edtCondicao", "CODIGO_CONDICAO_PAGAMENTO");
  b_condicao = botao("b_condicao");
  txtCondicao = b.Text("txtCondicao", "DESCRICAO_CONDICAO_PAGAMENTO");
  edtEspecie = b.Edit("edtEspecie", "ID_ESPECIE_COBRANCA");
  b_especie = botao("b_especie");
  txtEspecie = b.Text("txtEspecie", "DESCRICAO_ESPECIE_COBRANCA");
  ckDataEntrega = new ui::CheckBox("ckDataEntrega", "Data Entrega", c);
  edtDataEntrega = b.Edit("edtDataEntrega", "DATA_ENTREGA", ui::cls::TDBDateEdit);

  // Region, team and section have panels of their own so that FormShow and ClienteExit can hide
  // one whole row, caption and button included, without touching the rest of the layout.
  ui::Lay(pnlRegiao, ui::Row({ui::Caption("lblRegiao", "Região Venda"), ui::Chars(edtRegiao, 8),
                              b_regiao, ui::Grow(txtRegiao)}));
  ui::Lay(pnlEquipe, ui::Row({ui::Caption("lblEquipe", "Equipe Venda"), ui::Chars(edtEquipe, 8),
                              b_equipe, ui::Grow(txtEquipe)}));
  ui::Lay(pnlSecao, ui::Row({ui::Caption("lblSecao", "Seção Comercial"), ui::Chars(edtSecao, 8),
                             b_secao, ui::Grow(txtSecao)}));

  PageControl1 = new ui::PageControl("PageControl1", c);
  tsObservacoes = PageControl1->AddPage("tsObservacoes", "Observações");
  tsDescontos = PageControl1->AddPage("tsDescontos", "Descontos");
  PageControl1->setMaximumHeight(130);
  memObservacao = new ui::DBMemo("memObservacao", tsObservacoes);
  memObservacao->SetDataSource(&a.DS_Pedido);
  memObservacao->SetDataField("OBSERVACAO");
  memObservacaoNota = new ui::DBMemo("memObservacaoNota", tsObservacoes);
  memObservacaoNota->SetDataSource(&a.DS_Pedido);
  memObservacaoNota->SetDataField("OBSERVACAO_NOTA");
  // This is a plain memo, not bound to the order. Its text lives only in the control until
  // FormClose copies it into the load, so it is not stored with the other two notes.
  memObservacaoRomaneio = new ui::Memo("memObservacaoRomaneio", tsObservacoes);
  ui::Lay(tsObservacoes,
          ui::Row({ui::Grow(ui::Column({ui::Caption("lblObsExpedicao", "Obs. Expedição"),
                                        ui::Pixels(memObservacao, 240, 60)})),
                   ui::Grow(ui::Column({ui::Caption("lblObsFaturamento", "Obs. Faturamento"),
                                        ui::Pixels(memObservacaoNota, 240, 60)})),
                   ui::Grow(ui::Column({ui::Caption("lblObsRomaneio", "Obs. Romaneio"),
                                        ui::Pixels(memObservacaoRomaneio, 240, 60)}))}));
  const ui::Binder bd{&a.DS_Pedido};
  edtDescontoPromocional = bd.Edit("edtDescontoPromocional", "DESCONTO_PROMOCIONAL");
  edtDescontoEspecial = bd.Edit("edtDescontoEspecial", "DESCONTO_ESPECIAL");
  edtDescontoFinanceiro = bd.Edit("edtDescontoFinanceiro", "DESCONTO_DUPLICATA");
  lblDescontoPromocional =
      new ui::Label("lblDescontoPromocional", "Desconto Promocional %", tsDescontos);
  lblDescontoEspecial = new ui::Label("lblDescontoEspecial", "Desconto Especial %", tsDescontos);
  lblDescontoFinanceiro =
      new ui::Label("lblDescontoFinanceiro", "Desconto Financeiro %", tsDescontos);
  ui::Lay(tsDescontos,
          ui::Row({lblDescontoPromocional, ui::Chars(edtDescontoPromocional, 6),
                   lblDescontoEspecial, ui::Chars(edtDescontoEspecial, 6), lblDescontoFinanceiro,
                   ui::Chars(edtDescontoFinanceiro, 6), ui::Stretch()}));

  gbSituacao = new ui::GroupBox("gbSituacao", "Situação do Cliente ", c);
  // The credit figures start at zero and are right aligned with a fixed minimum width, so they
  // line up as amounts. AbreSituacaoCliente fills them in.
  auto valor = [this](const char* nome) {
    auto* l = new ui::Label(nome, "0,00", gbSituacao);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->SetMinimumTextWidth(110);
    return l;
  };
  lblLimiteCredito = valor("lblLimiteCredito");
  lblLimiteDebito = valor("lblLimiteDebito");
  lblLimitePedido = valor("lblLimitePedido");
  lblPedidosPendentes = valor("lblPedidosPendentes");
  lblSaldo = valor("lblSaldo");
  lblSituacaoCliente = new ui::Label("lblSituacaoCliente", "", gbSituacao);
  ui::Lay(gbSituacao, ui::Fields({{"lbCredito", "Limite Crédito", {lblLimiteCredito}},
                                  {"lbDebito", "Débito", {lblLimiteDebito}},
                                  {"lbPedido", "Limite Pedido", {lblLimitePedido}},
                                  {"lbPendentes", "Pedidos Pendentes", {lblPedidosPendentes}},
                                  {"lbSaldo", "Saldo", {lblSaldo}},
                                  {"lbSituacao", "Situação", {lblSituacaoCliente}}}));
  lblPeso = new ui::Label("lblPeso", "0,0", c);

  b_adiciona = new ui::SpeedButton("b_adiciona", "&Adiciona Itens", c);
  b_Composicao = new ui::SpeedButton("b_Composicao", "&Composição", c);
  SpeedButton4 = new ui::SpeedButton("SpeedButton4", "Exclui Item", c);
  b_devolucao = new ui::SpeedButton("b_devolucao", "&Devolução", c);
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  DBGrid1->SetDataSource(&DS_Item_Pedido);
  // The billing columns start hidden because the company's parameters are not read yet. FormShow
  // sets the columns again once they are.
  ColunasItens(false);

  ui::Lay(c,
          ui::Column(
              {ui::Row({ui::Grow(ui::Fields(
                            {{"lblEmpresa",
                              "Empresa",
                              {ui::Chars(edtEmpresa, 6), b_empresa, ui::Grow(txtRazaoSocial)}},
                             {"lblPedido",
                              "Pedido",
                              {ui::Chars(txtNumeroPedido, 10), ui::Caption("lblEmissao", "Emissão"),
                               ui::Chars(txtEmissao, 10), ui::Stretch()}},
                             {"lblRepresentante",
                              "Representante",
                              {ui::Chars(edtRepresentante, 8), b_representante,
                               ui::Grow(txtRepresentante)}},
                             {"lblCliente",
                              "Cliente",
                              {ui::Chars(edtCliente, 8), b_cliente, ui::Grow(txtCliente)}},
                             {"lblCategoria",
                              "Categoria",
                              {ui::Chars(edtCategoria, 8), b_categoria, ui::Grow(txtCategoria)}},
                             {"lblTabela",
                              "Tabela Preço",
                              {ui::Chars(edtTabela, 8), b_tabela, ui::Grow(txtTabela)}},
                             {"lblCondicao",
                              "Cond. Pagamento",
                              {ui::Chars(edtCondicao, 8), b_condicao, ui::Grow(txtCondicao)}},
                             {"lblEspecie",
                              "Espécie Cobrança",
                              {ui::Chars(edtEspecie, 8), b_especie, ui::Grow(txtEspecie)}},
                             {ckDataEntrega, {ui::Chars(edtDataEntrega, 10), ui::Stretch()}}})),
                        gbSituacao}),
               pnlRegiao, pnlEquipe, pnlSecao, ui::Pixels(PageControl1, 720, 110),
               ui::Row({b_adiciona, b_Composicao, SpeedButton4, b_devolucao, ui::Stretch(),
                        ui::Caption("lblPesoTotal", "Peso Total Pedido"), lblPeso}),
               ui::Grow(DBGrid1)}));

  // The final argument of LigaCampo decides when the exit check runs: true means on each exit,
  // false means only when the order record has changed. Company, region and payment condition pass
  // true.
  LigaCampo(
      edtEmpresa, b_empresa,
      [this] {
        Pesquisa(edtEmpresa,
                 "SELECT CODIGO_EMPRESA \"Código\", '(' || LPAD(CODIGO_EMPRESA, 2, '0') || ') ' "
                 "|| RAZAO_SOCIAL \"Empresa\" FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN "
                 "(SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 1",
                 1, [this] { EmpresaExit(); });
      },
      [this] { EmpresaExit(); }, true);
  LigaCampo(
      edtRegiao, b_regiao,
      [this] {
        // A user with the Visualizar permission chooses among all regions, others only among those
        // linked to their own database user. RegiaoExit applies the same split to a typed code, so
        // the two must change together.
        Pesquisa(edtRegiao,
                 permissao.Visualizar != 0
                     ? "SELECT SEQUENCIAL_REGIAO_VENDA \"Código\", NOME \"Região\" FROM "
                       "KAPRO_FIN.REGIAO_VENDA ORDER BY NOME"
                     : "SELECT R.SEQUENCIAL_REGIAO_VENDA \"Código\", R.NOME \"Região\" FROM "
                       "KAPRO_FIN.REGIAO_VENDA R INNER JOIN KAPRO_FIN.REGIAO_USUARIO RU ON "
                       "RU.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA WHERE RU.USERNAME "
                       "= USER ORDER BY R.NOME",
                 1, [this] { RegiaoExit(); });
      },
      [this] { RegiaoExit(); }, true);
  LigaCampo(
      edtRepresentante, b_representante,
      [this] {
        // Any filter value other than "R" selects the search by team. The customer lookup below
        // uses the same test.
        const bool porEquipe = vFiltro_digitacao_pedido != "R";
        std::string sql =
            pedido::SqlPesquisaRepresentante(porEquipe, Numero(Campo("SEQUENCIAL_REGIAO_VENDA")), 0,
                                             Numero(Campo("ID_EQUIPE_VENDA")));
        Pesquisa(edtRepresentante, sql, 1, [this] { RepresentanteExit(); });
      },
      [this] { RepresentanteExit(); }, false);
  LigaCampo(
      edtCliente, b_cliente,
      [this] {
        Pesquisa(edtCliente,
                 pedido::SqlPesquisaCliente(vFiltro_digitacao_pedido != "R",
                                            Numero(Campo("CODIGO_REPRESENTANTE")),
                                            Numero(Campo("SEQUENCIAL_REGIAO_VENDA"))),
                 1, [this] { ClienteExit(); });
      },
      [this] { ClienteExit(); }, false);
  LigaCampo(
      edtCategoria, b_categoria,
      [this] {
        Pesquisa(edtCategoria,
                 pedido::SqlPesquisaCategoria(
                     vFiltroCategoriaVenda, Numero(Campo("CODIGO_REPRESENTANTE")),
                     Numero(Campo("CODIGO_CLIENTE")), Numero(Campo("CODIGO_EMPRESA"))),
                 1, [this] { CategoriaExit(); });
      },
      [this] { CategoriaExit(); }, false);
  LigaCampo(
      edtTabela, b_tabela,
      [this] {
        std::string sql =
            "SELECT T.NUMERO_TABELA \"Número\", T.DESCRICAO \"Descrição\" FROM "
            "KAPRO_VEN.TABELA_PRECO T INNER JOIN KAPRO_VEN.TABELA_PRECO_REPRESENTANTE X ON "
            "X.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO WHERE X.CODIGO_REPRESENTANTE "
            "= " +
            Codigo(Campo("CODIGO_REPRESENTANTE")) + " AND NVL(T.CANCELADO, 0) <> 1";
        // With decentralised tables the list is narrowed to the order's company. Without them,
        // tables of other companies linked to the representative are listed as well.
        if (tabela_preco_descentralizada)
          sql += " AND T.CODIGO_EMPRESA = " + Codigo(Campo("CODIGO_EMPRESA"));
        Pesquisa(edtTabela, sql + " ORDER BY T.NUMERO_TABELA", 1, [this] { TabelaExit(); });
      },
      [this] { TabelaExit(); }, false);
  LigaCampo(
      edtCondicao, b_condicao,
      [this] {
        // Lists just the conditions allowed for the customer's situation. The description is the
        // first column and the code the second, hence the result column 2 rather than the 1 used
        // by the lookups that list the code first.
        Pesquisa(edtCondicao,
                 "SELECT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\" FROM "
                 "KAPRO_FIN.CLIENTE C INNER JOIN KAPRO_FIN.CONDICAO_SITUACAO S ON "
                 "S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE INNER JOIN "
                 "KAPRO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
                 "S.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE C.CODIGO_CLIENTE = " +
                     Codigo(Campo("CODIGO_CLIENTE")) + " ORDER BY 2",
                 2, [this] { CondicaoExit(); });
      },
      [this] { CondicaoExit(); }, true);
  LigaCampo(
      edtEspecie, b_especie,
      [this] {
        // The flag is set in ClienteExit when the customer has charging kinds of its own. The list
        // then comes from the customer, otherwise from the representative. EspecieExit passes the
        // same flag to its check, so list and check follow one source.
        const bool doCliente = especie_pagamento_cliente != 0;
        Pesquisa(edtEspecie,
                 std::string("SELECT E.DESCRICAO \"Descrição\", E.ID_ESPECIE_COBRANCA "
                             "\"Código\", CASE E.TIPO WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN "
                             "'Carteira' WHEN 'CH' THEN 'Cheque-Pré' WHEN 'AV' THEN 'À Vista' "
                             "END \"Tipo\" FROM KAPRO_FIN.ESPECIE_COBRANCA E INNER JOIN ") +
                     (doCliente ? "KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE X ON "
                                  "X.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA WHERE "
                                  "X.CODIGO_CLIENTE = " +
                                      Codigo(Campo("CODIGO_CLIENTE"))
                                : "KAPRO_FIN.ESPECIE_COBRANCA_REPRES X ON X.ID_ESPECIE_COBRANCA "
                                  "= E.ID_ESPECIE_COBRANCA WHERE X.CODIGO_REPRESENTANTE = " +
                                      Codigo(Campo("CODIGO_REPRESENTANTE"))),
                 2, [this] { EspecieExit(); });
      },
      [this] { EspecieExit(); }, false);
  LigaCampo(
      edtSecao, b_secao,
      [this] {
        Pesquisa(edtSecao,
                 "SELECT S.DESCRICAO \"Descrição\", S.ID_SECAO_COMERCIAL \"Código\" FROM "
                 "KAPRO_VEN.SECAO_COMERCIAL S INNER JOIN KAPRO_VEN.SECAO_COMERCIAL_CLIENTE X ON "
                 "X.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL WHERE X.CODIGO_CLIENTE = " +
                     Codigo(Campo("CODIGO_CLIENTE")) + " ORDER BY 1",
                 2, [this] { SecaoExit(); });
      },
      [this] { SecaoExit(); }, false);
  LigaCampo(
      edtEquipe, b_equipe,
      [this] {
        Pesquisa(edtEquipe, pedido::SqlPesquisaEquipeVenda(), 1, [this] { EquipeExit(); });
      },
      [this] { EquipeExit(); }, false);
  // This replaces the key handler that LigaCampo installed on the same edit, so it has to come
  // after that call and handle F3 again itself. Enter checks the charging kind and then adds the
  // returned items at once. If EspecieExit refuses the code, its Abort leaves before the items are
  // added.
  edtEspecie->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_especie->isEnabled()) RunAction([this] { b_especie->Click(); });
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
      RunAction([this] {
        EspecieExit();
        if (b_adiciona->isEnabled() && b_adiciona->isVisible()) b_adicionaClick();
      });
  };
  // The date edit follows the box. Ticking it only enables the edit, while unticking also clears a
  // date already entered, so no hidden delivery date stays on the order.
  QObject::connect(ckDataEntrega, &QCheckBox::clicked, this, [this] {
    RunAction([this] {
      edtDataEntrega->setEnabled(ckDataEntrega->isChecked());
      // The date is cleared only when there is one, because Grava would otherwise put an untouched
      // order into edit state just for a click on the box.
      if (!ckDataEntrega->isChecked() && !Campo("DATA_ENTREGA").IsNullOrEmpty())
        Grava("DATA_ENTREGA", Variant());
    });
  });
  b_adiciona->OnClick = [this] { RunAction([this] { b_adicionaClick(); }); };
  b_Composicao->OnClick = [this] { RunAction([this] { b_ComposicaoClick(); }); };
  SpeedButton4->OnClick = [this] { RunAction([this] { SpeedButton4Click(); }); };
  // Opens the return's details in history mode, where the order number rather than a title says
  // what to show. The dialog is a local object and ends with this call.
  b_devolucao->OnClick = [this] {
    RunAction([this] {
      TF_AprovacaoTituloPagarDetalhe detalhe(conn_, this);
      detalhe.titulo_historico = true;
      detalhe.sequencial_pedido_historico = Numero(Campo("SEQUENCIAL_PEDIDO"));
      ui::ShowModal(&detalhe);
    });
  };

  Q_Item_Pedido.SQL.SetText(kSqlItens);
  // Item changes are held in memory until ApplyUpdates sends them through the statements of
  // Upd_Item_Pedido. The query joins the product and computes columns, so the statements below say
  // exactly which columns of the item table are written.
  Q_Item_Pedido.SetCachedUpdates(true);
  Q_Item_Pedido.SetUpdateObject(&Upd_Item_Pedido);
  // Turns the displayed unit back into the stored letter, the reverse of the query's own CASE:
  // "UN" is stored as "U" and "KG" as "P", and another value passes unchanged. A new editable
  // column must be added here too, or its edits never reach the table.
  Upd_Item_Pedido.ModifySQL.SetText(
      "UPDATE /*PRG #5122*/ KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = :QUANTIDADE, VALOR_UNITARIO = "
      ":VALOR_UNITARIO, VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA, TIPO_UNIDADE = CASE "
      ":TIPO_UNIDADE_MEDIDA WHEN 'UN' THEN 'U' WHEN 'KG' THEN 'P' ELSE :TIPO_UNIDADE_MEDIDA END, "
      "VALOR_UNITARIO_FATURAMENTO = :VALOR_UNITARIO_FATURAMENTO, UNIDADE_MEDIDA_FATURAMENTO = "
      ":UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO = :QUANTIDADE_FATURAMENTO, "
      "PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_UNITARIO_MINIMO = "
      ":VALOR_UNITARIO_MINIMO, VALOR_TOTAL = :VALOR_TOTAL WHERE SEQUENCIAL_ITEM = "
      ":OLD_SEQUENCIAL_ITEM");
  // Both statements find the row by the key it had when it was read, so a change to the row in
  // memory cannot redirect the write.
  Upd_Item_Pedido.DeleteSQL.SetText(
      "DELETE FROM /*PRG #5122*/ KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = "
      ":OLD_SEQUENCIAL_ITEM");
  // The grid adds no rows: the items come from the return.
  Q_Item_Pedido.BeforeInsert = [](data::DataSet&) { Abort(); };
  // Checks run before the post, where an Abort still keeps the row from being accepted. The write
  // to the database follows in AfterPost, so a refused row never gets that far.
  Q_Item_Pedido.BeforePost = [this](data::DataSet&) { Q_Item_PedidoBeforePost(); };
  // Each posted row goes to the database at once in its own transaction. The cached changes are
  // marked as done only after the commit. The items are then read again, which refreshes the total
  // weight and the computed columns.
  Q_Item_Pedido.AfterPost = [this](data::DataSet& q) {
    // The key is saved first because AbreItens closes and reopens the query and so loses the
    // current row. Locate then brings the user back to the item just edited.
    const Variant item = q.FieldByName("SEQUENCIAL_ITEM").Value();
    db::Transaction t(conn_);
    q.ApplyUpdates();
    t.Commit();
    q.CommitUpdates();
    AbreItens();
    Q_Item_Pedido.Locate("SEQUENCIAL_ITEM", {item});
  };
  FirstTabField = edtEmpresa;
}

// The global is cleared only if it still points to this form, so closing an older form does not
// disown a newer one. The controls are destroyed here because the query and data source they are
// bound to are members, and C++ destroys members before the base class.
TF_DevolucaoDigitacaoPedido::~TF_DevolucaoDigitacaoPedido() {
  if (F_DevolucaoDigitacaoPedido == this) F_DevolucaoDigitacaoPedido = nullptr;
  DestroyControls();
  Q_Item_Pedido.Close();
}

// Replaces the whole column set and can be called again at any time. The three billing columns are
// recognised by FATURAMENTO in the field name: with false, VALOR_UNITARIO_FATURAMENTO is hidden
// while VALOR_UNITARIO stays. A new column with that word in its name follows the same switch.
void TF_DevolucaoDigitacaoPedido::ColunasItens(bool faturamento) {
  std::vector<ui::GridColumn> colunas = {
      Col("CODIGO_PRODUTO", "Produto", 70),
      Col("NOME", "Descrição", 220),
      Col("ROTULO", "Validade", 70),
      Col("QUANTIDADE", "Quantidade", 80, true, "###,##0.00"),
      Col("TIPO_UNIDADE_MEDIDA", "Und", 40, true),
      Col("VALOR_UNITARIO", "Unitário", 80, true, "###,##0.00"),
      Col("VALOR_TOTAL", "Total", 90, false, "#,###,###,##0.00"),
      Col("UNIDADE_MEDIDA_FATURAMENTO", "Unidade Faturamento", 110, true),
      Col("QUANTIDADE_FATURAMENTO", "Quantidade Faturamento", 130, true, "###,##0.00"),
      Col("VALOR_UNITARIO_FATURAMENTO", "Vr. Unitário Faturamento", 140, true, "###,##0.00")};
  for (ui::GridColumn& c : colunas)
    if (c.FieldName.find("FATURAMENTO") != std::string::npos) c.Visible = faturamento;
  DBGrid1->SetColumns(std::move(colunas));
}

// The open return form decides the company. The order's own company is used only when there is no
// such form.
Variant TF_DevolucaoDigitacaoPedido::EmpresaDevolucao() const {
  return F_DevolucaoMercadoria ? Variant(F_DevolucaoMercadoria->Empresa())
                               : Campo("CODIGO_EMPRESA");
}

// Needs the return form to exist as well as the wizard's kind to match, so without that form the
// order is never treated as re-billing.
bool TF_DevolucaoDigitacaoPedido::Refaturamento() const {
  return F_DevolucaoMercadoria && assistente_.Tipo() == kRefaturamento;
}

// The method is const yet hands out a query that can be changed, since the query belongs to the
// wizard and not to this form.
data::Query& TF_DevolucaoDigitacaoPedido::Pedido() const {
  return assistente_.Q_Pedido;
}

// Reads the order's current value, including one written by Grava and not yet posted.
Variant TF_DevolucaoDigitacaoPedido::Campo(const char* nome) const {
  return Pedido().FieldByName(nome).Value();
}

// Opens the record for editing when needed and leaves a new one in its insert state. The value
// stays in the wizard's record until a later Post, so nothing reaches the database here.
void TF_DevolucaoDigitacaoPedido::Grava(const char* nome, const Variant& valor) {
  data::Query& q = Pedido();
  if (!Editando(q)) q.Edit();
  q.FieldByName(nome).SetValue(valor);
}

bool TF_DevolucaoDigitacaoPedido::Alterado() const {
  return RegistroAlterado(&Pedido());
}

// Joins an edit, its button and its exit check. The button and F3 lead to the same search, and F3
// is ignored while the button is disabled. The handlers copy the two functions instead of keeping
// references, because the constructor passes temporaries that are gone once this call ends.
void TF_DevolucaoDigitacaoPedido::LigaCampo(ui::DBEdit* edit, ui::SpeedButton* botao,
                                            const std::function<void()>& pesquisa,
                                            const std::function<void()>& saida, bool sempre) {
  botao->OnClick = [this, pesquisa] { RunAction(pesquisa); };
  edit->OnKeyDown = [this, botao](int& key, int) {
    if (key == Qt::Key_F3 && botao->isEnabled()) RunAction([botao] { botao->Click(); });
  };
  edit->OnExit = [this, saida, sempre] {
    RunAction([this, saida, sempre] {
      if (sempre || Alterado()) saida();
    });
  };
}

// Writes the chosen value into the field the edit is bound to and then runs the exit check, so a
// chosen code passes the same rules as a typed one. The number "resultado" is the position of the
// code in the list's columns. If nothing is chosen, the order stays as it was and no check runs.
void TF_DevolucaoDigitacaoPedido::Pesquisa(ui::DBEdit* edit, const std::string& sql, int resultado,
                                           const std::function<void()>& saida) {
  Foca(edit);
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  const Variant escolhido = pesquisa.Open(a);
  if (escolhido.IsNullOrEmpty()) return;
  Grava(edit->Link.FieldName().c_str(), escolhido);
  saida();
}

// Resets the flags, reads the parameters and permission, loads the customer's figures and the
// items, and then sets which controls can be used. The order matters: the item query must be open
// before the table colour and the composition button are decided, and the read-only step must come
// last.
void TF_DevolucaoDigitacaoPedido::FormShow() {
  TF_DetailGrid2::FormShow();
  sair = false;
  efetivado = false;
  // These parameters follow the company of the return, while the decentralised table setting below
  // is read for the company on the order.
  parametros = LeParametrosPedido(conn_, EmpresaDevolucao());
  vFiltroCategoriaVenda = parametros.FiltroCategoria;
  vFiltro_digitacao_pedido = parametros.FiltroDigitacao;
  // Team and region exclude each other: the filter "E" shows the team row, and every other value
  // shows the region row.
  pnlEquipe->setVisible(vFiltro_digitacao_pedido == "E");
  pnlRegiao->setVisible(vFiltro_digitacao_pedido != "E");
  tabela_preco_descentralizada =
      LeParametrosPedido(conn_, Campo("CODIGO_EMPRESA")).TabelaDescentralizada;
  // A missing setting becomes 0, which Q_Item_PedidoBeforePost takes as no limit.
  LimiteItensPedido = static_cast<int>(Numero(LeConfiguracao(conn_, "LIMITE_ITENS_PEDIDO")));
  MainTable = &Pedido();
  data::Query& q = Pedido();
  const bool novo = q.State() == data::DataSetState::Insert;
  // An existing order shows its delivery date and the discounts its representative and customer
  // allow. For other states the discount tab stays hidden until RepresentanteExit or ClienteExit
  // calls Visualiza_Descontos.
  if (q.State() == data::DataSetState::Edit) {
    ckDataEntrega->setChecked(!Campo("DATA_ENTREGA").IsNullOrEmpty());
    Visualiza_Descontos();
  } else {
    tsDescontos->setVisible(false);
    PageControl1->setTabVisible(PageControl1->indexOf(tsDescontos), false);
  }
  edtDataEntrega->setEnabled(ckDataEntrega->isChecked());
  pnlSecao->setVisible(false);
  permissao = LePermissao(conn_);
  AbreSituacaoCliente();
  AbreItens();
  // True when the order has no table taken from the customer, the reverse of what the name
  // suggests. The table can be changed only then. ClienteExit fills TABELA_CLIENTE when it finds
  // the customer's table.
  const bool tabelaCliente = Campo("TABELA_CLIENTE").IsNullOrEmpty();
  edtTabela->setEnabled(tabelaCliente);
  b_tabela->setEnabled(tabelaCliente);
  // An order with items keeps its table: the edit is drawn greyed.
  ui::SetColor(edtTabela, Q_Item_Pedido.IsEmpty() ? QColor(Qt::white) : kCorTabelaComItens);
  // On an order that already exists, the payment condition can be changed only by a user whose
  // Visualizar permission is 1.
  const bool condicao = novo || permissao.Visualizar == 1;
  edtCondicao->setEnabled(condicao);
  b_condicao->setEnabled(condicao);
  b_devolucao->setVisible(Historico_Pedido);
  b_devolucao->setEnabled(Historico_Pedido);
  b_Composicao->setEnabled(!Q_Item_Pedido.IsEmpty());
  b_adiciona->setEnabled(true);
  ColunasItens(parametros.CriterioFaturamento);
  // Holds a value when the connected user is a representative. RepresentanteExit later uses the
  // stored flag to decide whether to send the focus back to the edit.
  const auto conectado = RepresentanteConectado(conn_);
  vRepresentanteDigitando = conectado.has_value();
  if (conectado) {
    vCodigoRepresentanteConectado = Numero(conectado->Entidade);
    vTipoRepresentante = conectado->TipoAgente;
    // In team mode a new order starts with the connected representative already filled in. Types
    // "S" and "G" may pick someone else; for others the edit is read only and the lookup disabled.
    if (vFiltro_digitacao_pedido == "E" && novo) {
      Grava("CODIGO_ENTIDADE_REPRESENTANTE", conectado->Entidade);
      Grava("CODIGO_REPRESENTANTE", conectado->Codigo);
      Grava("NOME_FANTASIA_REPRESENTANTE", Variant(conectado->Fantasia));
      const bool livre = vTipoRepresentante == "S" || vTipoRepresentante == "G";
      edtRepresentante->SetReadOnly(!livre);
      b_representante->setEnabled(livre);
    }
  } else if (novo) {
    // When the user is no representative, whatever representative the new order already carries is
    // cleared, and the user has to choose one.
    for (const char* campo :
         {"CODIGO_ENTIDADE_REPRESENTANTE", "CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE"})
      Grava(campo, Variant());
    edtRepresentante->SetReadOnly(false);
    b_representante->setEnabled(true);
  }
  // Runs last because the steps above enable controls one by one and would undo it. After
  // everything is disabled, the exit button is enabled again so that the form can still be left.
  if (somente_leitura_) {
    HabilitaControles(Client(), false);
    for (ui::SpeedButton* b : {B_Novo, B_Grava}) b->setEnabled(false);
    B_Sair->setEnabled(true);
  }
}

// Just stores the choice. FormShow applies it, so this has to be called before the form is shown.
void TF_DevolucaoDigitacaoPedido::Consulta(bool somenteLeitura) {
  somente_leitura_ = somenteLeitura;
}

// Reopens the items of the current order and recomputes the weight from the database, so unsaved
// item changes are not counted. Items sold by weight add their quantity, others add quantity times
// net weight: 30 in "P" plus 10 units of 2.5 give 55. A product without net weight adds 0, and an
// order without items shows 0.
void TF_DevolucaoDigitacaoPedido::AbreItens() {
  Q_Item_Pedido.Close();
  Q_Item_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Campo("SEQUENCIAL_PEDIDO"));
  Q_Item_Pedido.Open();
  const double peso = Numero(conn_.SelectValue(
      "SELECT /*PRG #5122*/ SUM(CASE I.TIPO_UNIDADE WHEN 'P' THEN I.QUANTIDADE ELSE "
      "NVL(R.PESO_LIQUIDO, 0) * I.QUANTIDADE END) FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN "
      "KAPRO_VEN.PRODUTO R ON R.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE "
      "I.SEQUENCIAL_PEDIDO = :P",
      {Campo("SEQUENCIAL_PEDIDO")}));
  lblPeso->setText(QString::fromStdString(FormatFloat(",0.0", peso)));
}

// Fills the credit panel for the order's customer. Without a customer the search uses code 0, and
// if no row comes back all amounts stay 0 and the situation is blank, so figures of a previous
// customer do not linger.
void TF_DevolucaoDigitacaoPedido::AbreSituacaoCliente() {
  const Variant cliente = Campo("CODIGO_CLIENTE");
  auto st = conn_.Prepare(
      "SELECT /*PRG #5122*/ NVL(C.VALOR_LIMITE_CREDITO, 0), "
      "NVL(KAPRO_FIN.PKG_CLIENTE.VALOR_DEBITO(C.CODIGO_CLIENTE), 0), NVL(C.VALOR_LIMITE_PEDIDO, "
      "0), S.DESCRICAO, "
      "NVL(KAPRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, :E, :P), 0) FROM "
      "KAPRO_FIN.CLIENTE C LEFT JOIN KAPRO_FIN.SITUACAO_CLIENTE S ON "
      "S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE WHERE C.CODIGO_CLIENTE = :C");
  st->SetParam("E", Campo("CODIGO_EMPRESA"));
  st->SetParam("P", Campo("SEQUENCIAL_PEDIDO"));
  st->SetParam("C", cliente.IsNullOrEmpty() ? Variant(0.0) : cliente);
  st->Execute();
  double credito = 0, debito = 0, limite = 0, pendentes = 0;
  std::string situacao;
  if (st->Next()) {
    credito = Numero(st->Value(0));
    debito = Numero(st->Value(1));
    limite = Numero(st->Value(2));
    situacao = Texto(st->Value(3));
    pendentes = Numero(st->Value(4));
  }
  const char* mascara = "#,###,###,##0.00";
  lblLimiteCredito->setText(QString::fromStdString(FormatFloat(mascara, credito)));
  lblLimiteDebito->setText(QString::fromStdString(FormatFloat(mascara, debito)));
  lblLimitePedido->setText(QString::fromStdString(FormatFloat(mascara, limite)));
  lblPedidosPendentes->setText(QString::fromStdString(FormatFloat(mascara, pendentes)));
  // The balance is the credit limit less debt and pending orders: 10000 - 3000 - 2500 shows 4500.
  // It can be negative, and the limit per order takes no part in it.
  lblSaldo->setText(QString::fromStdString(FormatFloat(mascara, credito - debito - pendentes)));
  lblSituacaoCliente->setText(QString::fromStdString(situacao));
}

// Refreshes the company name from the code on each exit and refuses nothing.
void TF_DevolucaoDigitacaoPedido::EmpresaExit() {
  Grava("RAZAO_SOCIAL", BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL",
                                        "CODIGO_EMPRESA", "", Campo("CODIGO_EMPRESA")));
}

// A user with the Visualizar permission just gets the name looked up. For others the region must
// be linked to their database user, and an empty or zero code is accepted without a check.
void TF_DevolucaoDigitacaoPedido::RegiaoExit() {
  const Variant regiao = Campo("SEQUENCIAL_REGIAO_VENDA");
  if (permissao.Visualizar != 0) {
    Grava("REGIAO_VENDA", BuscaValorCampo(conn_, "KAPRO_FIN.REGIAO_VENDA", "NOME",
                                          "SEQUENCIAL_REGIAO_VENDA", "", regiao));
    return;
  }
  if (Numero(regiao) == 0) return;
  const Variant nome = conn_.SelectValue(
      "SELECT /*PRG #5122*/ R.NOME FROM KAPRO_FIN.REGIAO_VENDA R INNER JOIN "
      "KAPRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA "
      "WHERE R.SEQUENCIAL_REGIAO_VENDA = :R AND RU.USERNAME = USER",
      {regiao});
  // No row means the region does not exist or is not this user's. The old name is cleared so that
  // it does not stand beside the wrong code, and the focus returns to the edit without a message.
  if (nome.IsNullOrEmpty()) {
    Grava("REGIAO_VENDA", Variant());
    Foca(edtRegiao);
    Abort();
  }
  Grava("REGIAO_VENDA", nome);
}

// Turns the typed entity code into the representative's own code, which the later checks and
// searches use. In team mode an unknown or foreign representative is refused. In the other modes
// an unknown one merely clears the code and name.
void TF_DevolucaoDigitacaoPedido::RepresentanteExit() {
  if (sair) return;
  const Variant entidade = Campo("CODIGO_ENTIDADE_REPRESENTANTE");
  if (Numero(entidade) == 0) return;
  const auto representante = RepresentanteDaEntidade(conn_, entidade);
  if (vFiltro_digitacao_pedido == "E") {
    // The test for a found representative comes first, so the query that reads its code does not
    // run without one. A null team matches no member in SQL, so it counts as not belonging.
    const bool daEquipe =
        representante &&
        Numero(conn_.SelectValue(
            "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.EQUIPE_VENDA_MEMBRO M WHERE "
            "M.CODIGO_REPRESENTANTE = :R AND M.ID_EQUIPE_VENDA = :Q",
            {representante->Codigo, Campo("ID_EQUIPE_VENDA")})) > 0;
    if (!daEquipe) {
      ui::MessageDlg(
          "Este representante não existe ou não está relacionado\rcom a Equipe de Venda "
          "informada !",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      // Focus goes back only when the user is not a representative, since in team mode a connected
      // representative may have the edit locked.
      if (!vRepresentanteDigitando) Foca(edtRepresentante);
      Abort();
    }
  }
  Grava("CODIGO_REPRESENTANTE", representante ? representante->Codigo : Variant());
  Grava("NOME_FANTASIA_REPRESENTANTE",
        representante ? Variant(representante->Fantasia) : Variant());
  // The order's form follows the representative's default. It reads CODIGO_REPRESENTANTE back from
  // the order, so it must stay after the line that writes it.
  Grava("FORMA_PEDIDO", BuscaValorCampo(conn_, "KAPRO_FIN.REPRESENTANTE", "VENDA_PADRAO",
                                        "CODIGO_REPRESENTANTE", "", Campo("CODIGO_REPRESENTANTE")));
  Visualiza_Descontos();
}

// Runs all refusals before writing anything but the typed code, so a refused customer leaves the
// order's customer key and name as they were. Once accepted, the customer drives the discounts,
// credit figures, sections, price table, payment condition and charging kind. The last two are
// filled only where the order has none.
void TF_DevolucaoDigitacaoPedido::ClienteExit() {
  if (sair) return;
  const Variant entidade = Campo("CODIGO_ENTIDADE_CLIENTE");
  if (entidade.IsNullOrEmpty()) return;
  const auto cliente = ClienteDaEntidade(conn_, entidade);
  const Variant codigo = cliente ? cliente->Codigo : Variant();
  // An order on the same day is a question, not a refusal: any answer but Yes stops here. The
  // current order's key is passed along with the customer.
  if (PedidoNoDia(conn_, codigo, Campo("SEQUENCIAL_PEDIDO")) &&
      ui::MessageDlg(kPedidoNoDia, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    Abort();
  if (ClienteBloqueado(conn_, codigo)) Recusa(kClienteBloqueado, ui::MsgDlgType::Error);
  if (!ClienteDoRepresentante(conn_, codigo, Campo("CODIGO_REPRESENTANTE")))
    Recusa(kClienteNaoERepresentante, ui::MsgDlgType::Error);
  Grava("CODIGO_CLIENTE", codigo);
  Grava("NOME_FANTASIA_CLIENTE", cliente ? Variant(cliente->Fantasia) : Variant());
  // Both calls read CODIGO_CLIENTE from the order, so they must come after it has been written.
  Visualiza_Descontos();
  AbreSituacaoCliente();
  // A customer with sections gets its price table from the section chosen in SecaoExit. That is
  // why the customer's own table is looked for only when there are no sections and no table number
  // has been entered.
  const bool secoes = SecoesDoCliente(conn_, codigo) > 0;
  pnlSecao->setVisible(secoes);
  if (!secoes && Texto(Campo("NUMERO_TABELA")).empty()) {
    const auto tabela =
        TabelaDoCliente(conn_, codigo, Campo("CODIGO_EMPRESA"), tabela_preco_descentralizada);
    if (tabela) {
      Grava("NUMERO_TABELA", Variant(tabela->first));
      const auto t = TabelaDoNumero(conn_, tabela->first, Campo("CODIGO_EMPRESA"),
                                    tabela_preco_descentralizada);
      Grava("DESCRICAO_TABELA_PRECO", t ? Variant(t->Descricao) : Variant());
      // Storing the table's key here is what makes FormShow lock the table field when the order is
      // opened again.
      Grava("TABELA_CLIENTE", t ? t->Sequencial : Variant());
    }
    // A table found for the customer is locked. With none found, the user has to be able to type
    // one.
    edtTabela->setEnabled(!tabela);
    b_tabela->setEnabled(!tabela);
  } else if (Pedido().State() == data::DataSetState::Insert) {
    // On a new order with sections the table stays locked, because the section supplies it.
    edtTabela->setEnabled(!secoes);
    b_tabela->setEnabled(!secoes);
  }
  if (Numero(Campo("CODIGO_CONDICAO_PAGAMENTO")) == 0) {
    const auto condicoes = CondicoesDaSituacao(conn_, codigo);
    // Filled in only when there is exactly one allowed condition. With two or more the user has to
    // choose, and with none the field stays empty.
    if (condicoes.size() == 1) {
      Grava("CODIGO_CONDICAO_PAGAMENTO", condicoes[0].Codigo);
      Grava("SEQUENCIAL_CONDICAO_PAGAMENTO", condicoes[0].Sequencial);
      Grava("DESCRICAO_CONDICAO_PAGAMENTO", Variant(condicoes[0].Descricao));
    }
  }
  if (Numero(Campo("ID_ESPECIE_COBRANCA")) == 0) {
    const EspeciesCliente especies = EspeciesDoCliente(conn_, codigo);
    especie_pagamento_cliente = especies.Quantidade > 0 ? 1 : 0;
    if (!especies.Padrao.IsNullOrEmpty()) {
      Grava("ID_ESPECIE_COBRANCA", especies.Padrao);
      Grava("DESCRICAO_ESPECIE_COBRANCA",
            BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA",
                            "", especies.Padrao));
    }
  }
  // The next stop is the section when the customer has any, since it settles the price table.
  // Otherwise it is the category.
  if (pnlSecao->isVisible() && edtSecao->isEnabled())
    Foca(edtSecao);
  else
    Foca(edtCategoria);
}

// Checks the category against the customer, representative and company on the order, so those
// should be filled in first. A refused code keeps the focus on the edit, and the description is
// written only after acceptance.
void TF_DevolucaoDigitacaoPedido::CategoriaExit() {
  const Variant categoria = Campo("SEQUENCIAL_CATEGORIA_PEDIDO");
  if (Numero(categoria) == 0) return;
  if (!CategoriaPermitida(conn_, vFiltroCategoriaVenda, Campo("CODIGO_REPRESENTANTE"),
                          Campo("CODIGO_CLIENTE"), Campo("CODIGO_EMPRESA"), categoria)) {
    ui::MessageDlg("Essa Categoria não pertence a este Cliente ou Representante!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca(edtCategoria);
    Abort();
  }
  Grava("DESCRICAO_CATEGORIA", BuscaValorCampo(conn_, "KAPRO_VEN.CATEGORIA_PEDIDO", "DESCRICAO",
                                               "SEQUENCIAL_CATEGORIA_PEDIDO", "", categoria));
}

// An empty number is accepted without a check. A table not linked to the representative is refused
// before the description is touched.
void TF_DevolucaoDigitacaoPedido::TabelaExit() {
  const std::string numero = Texto(Campo("NUMERO_TABELA"));
  if (numero.empty()) return;
  if (!TabelaDoRepresentante(conn_, numero, Campo("CODIGO_REPRESENTANTE"), Campo("CODIGO_EMPRESA"),
                             tabela_preco_descentralizada))
    Recusa("Essa Tabela de Preço não pertence a este Representante!", ui::MsgDlgType::Error);
  const auto t = TabelaDoNumero(conn_, numero, Campo("CODIGO_EMPRESA"), true);
  Grava("DESCRICAO_TABELA_PRECO", t ? Variant(t->Descricao) : Variant());
}

// Looks the typed code up among the conditions allowed for the customer's situation, comparing as
// numbers so that the field's type does not matter. A match also supplies the internal key, which
// the price check of the items uses.
void TF_DevolucaoDigitacaoPedido::CondicaoExit() {
  const Variant codigo = Campo("CODIGO_CONDICAO_PAGAMENTO");
  if (Numero(codigo) == 0) return;
  for (const CondicaoPagamento& c : CondicoesDaSituacao(conn_, Campo("CODIGO_CLIENTE")))
    if (Numero(c.Codigo) == Numero(codigo)) {
      Grava("SEQUENCIAL_CONDICAO_PAGAMENTO", c.Sequencial);
      Grava("DESCRICAO_CONDICAO_PAGAMENTO", Variant(c.Descricao));
      return;
    }
  // Reached only when the loop found no match, so an existing condition that is not allowed for
  // this customer is refused like an unknown one.
  Recusa("Esta Condição de Pagamento não é autorizada para este Cliente!", ui::MsgDlgType::Error);
}

// The rule lives in RecusaEspecie, which gives back the message to show or nothing when the kind
// is accepted. The description is written only in the second case.
void TF_DevolucaoDigitacaoPedido::EspecieExit() {
  const Variant especie = Campo("ID_ESPECIE_COBRANCA");
  if (Numero(especie) == 0) return;
  if (const auto recusa = RecusaEspecie(conn_, especie, especie_pagamento_cliente != 0,
                                        Campo("CODIGO_CLIENTE"), Campo("CODIGO_REPRESENTANTE")))
    Recusa(*recusa, ui::MsgDlgType::Error);
  Grava("DESCRICAO_ESPECIE_COBRANCA",
        BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "",
                        especie));
}

// The section brings its price table along, replacing the number and description on the order. A
// section the customer does not have clears the section's description and leaves the table alone.
void TF_DevolucaoDigitacaoPedido::SecaoExit() {
  const Variant secao = Campo("ID_SECAO_COMERCIAL");
  if (Numero(secao) == 0) return;
  const auto s = pedido::SecaoDoCliente(conn_, Campo("CODIGO_CLIENTE"), secao);
  Grava("DESCRICAO_SECAO_COMERCIAL", s ? Variant(s->Descricao) : Variant());
  if (!s) return;
  Grava("NUMERO_TABELA", Variant(s->TabelaPreco.Numero));
  Grava("DESCRICAO_TABELA_PRECO", Variant(s->TabelaPreco.Descricao));
}

// Stores the internal team key beside the typed code, because that key is what RepresentanteExit
// compares. An unknown team is not refused here but clears the key, and in team mode no
// representative then passes as a member.
void TF_DevolucaoDigitacaoPedido::EquipeExit() {
  const Variant codigo = Campo("CODIGO_EQUIPE_VENDA");
  if (Numero(codigo) == 0) return;
  const auto equipe = pedido::EquipeDoUsuario(conn_, codigo);
  Grava("DESCRICAO_EQUIPE_VENDA", equipe ? Variant(equipe->Descricao) : Variant());
  Grava("ID_EQUIPE_VENDA", equipe ? equipe->Id : Variant());
}

// Decides which discounts the order may carry, from flags of the representative and the customer.
// The special discount needs both of them to allow it. If the representative is missing or
// unknown, no row comes back and all three are hidden.
void TF_DevolucaoDigitacaoPedido::Visualiza_Descontos() {
  auto st = conn_.Prepare(
      "SELECT /*PRG #5122*/ NVL(R.DESCONTO_PROMOCIONAL, 0), NVL(R.DESCONTO_CONCEDIDO, 0), "
      "NVL(R.DESCONTO_ESPECIAL, 0), NVL((SELECT C.PERMITIR_DESCONTO_ESPECIAL FROM "
      "KAPRO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :C), 0) FROM KAPRO_FIN.REPRESENTANTE R WHERE "
      "R.CODIGO_REPRESENTANTE = :R");
  st->SetParam("C",
               Campo("CODIGO_CLIENTE").IsNullOrEmpty() ? Variant(0.0) : Campo("CODIGO_CLIENTE"));
  st->SetParam("R", Campo("CODIGO_REPRESENTANTE").IsNullOrEmpty() ? Variant(0.0)
                                                                  : Campo("CODIGO_REPRESENTANTE"));
  st->Execute();
  bool promocional = false, concedido = false, especial = false;
  if (st->Next()) {
    promocional = Numero(st->Value(0)) == 1;
    concedido = Numero(st->Value(1)) == 1;
    especial = Numero(st->Value(2)) == 1 && Numero(st->Value(3)) == 1;
  }
  // The tab itself disappears when none of the three discounts is allowed, so the user does not
  // meet an empty page.
  const bool aba = promocional || concedido || especial;
  PageControl1->setTabVisible(PageControl1->indexOf(tsDescontos), aba);
  auto mostra = [this](ui::Label* l, ui::DBEdit* e, bool sim, const char* campo) {
    l->setVisible(sim);
    e->setVisible(sim);
    // A discount that is no longer allowed is set to zero, or it would go on counting out of
    // sight, for instance after a change of representative. The test for non-zero keeps an
    // untouched order out of edit state.
    if (!sim && Numero(Campo(campo)) != 0) Grava(campo, Variant(0.0));
  };
  mostra(lblDescontoPromocional, edtDescontoPromocional, promocional, "DESCONTO_PROMOCIONAL");
  mostra(lblDescontoFinanceiro, edtDescontoFinanceiro, concedido, "DESCONTO_DUPLICATA");
  mostra(lblDescontoEspecial, edtDescontoEspecial, especial, "DESCONTO_ESPECIAL");
}

// Puts the order into edit state even when nothing was changed, so the base class always finds a
// record to save. The flag is raised before the save and lowered again if it throws, so FormClose
// does not make a load for a failed save.
void TF_DevolucaoDigitacaoPedido::B_GravaClick() {
  data::Query& q = Pedido();
  if (!Editando(q)) q.Edit();
  efetivado = true;
  try {
    TF_DetailGrid2::B_GravaClick();
  } catch (...) {
    efetivado = false;
    throw;
  }
}

// A new order has no items yet, so the button that b_adicionaClick turned off is enabled again.
void TF_DevolucaoDigitacaoPedido::B_NovoClick() {
  TF_DetailGrid2::B_NovoClick();
  b_adiciona->setEnabled(true);
}

// Saves the header, then copies each returned item into the order. The check at the top is needed
// because the method can be called without a click on the button, as the Enter key on the charging
// kind does.
void TF_DevolucaoDigitacaoPedido::b_adicionaClick() {
  if (!b_adiciona->isEnabled() || !b_adiciona->isVisible()) return;
  data::Query& q = Pedido();
  TF_DevolucaoMercadoria& r = assistente_.Retorno();
  const Variant pedido = Campo("SEQUENCIAL_PEDIDO");
  if (Editando(q)) {
    // The header must exist in the database before the link and the items can refer to it. Header
    // and link share one transaction, so neither is stored without the other.
    db::Transaction t(conn_);
    q.Post();
    q.ApplyUpdates();
    conn_.ExecSQL(
        "INSERT INTO /*PRG #5122*/ kapro_ven.devolucao_pedido_refaturado "
        "(id_devolucao_pedido_refaturado, id_devolucao_pedido, sequencial_pedido) VALUES "
        "(kapro_ven.sq_devolucao_pedido_refaturado.NEXTVAL, :id, :pedido)",
        {Variant(r.id_devolucao_pedido), pedido});
    t.Commit();
    q.CommitUpdates();
    // The header returns to edit state so that the user can go on changing it after the items have
    // been added.
    q.Edit();
  }
  const bool refaturamento = Refaturamento();
  data::DataSet& devolvidos = r.Q_ItensDevolvidos;
  {
    // The items have a transaction of their own and are committed together: if one insert fails,
    // the commit is not reached. The header saved above stays stored either way.
    db::Transaction t(conn_);
    for (devolvidos.First(); !devolvidos.Eof(); devolvidos.Next())
      InsereItemDevolvido(conn_, pedido, devolvidos, refaturamento);
    t.Commit();
  }
  AbreItens();
  // Turned off so that a second click does not copy the same goods again. Deleting an item,
  // opening a composition or starting a new order turns it back on.
  b_adiciona->setEnabled(false);
  b_Composicao->setEnabled(true);
  DBGrid1->setFocus();
}

// Replaces the current item with the components of its product. The header is saved first if it is
// being edited, and the current item is lost, so its quantity and price are not carried over to
// the components.
void TF_DevolucaoDigitacaoPedido::b_ComposicaoClick() {
  if (Q_Item_Pedido.IsEmpty() || Q_Item_Pedido.State() == data::DataSetState::Insert) return;
  data::Query& q = Pedido();
  if (q.State() == data::DataSetState::Edit) {
    db::Transaction t(conn_);
    q.Post();
    q.ApplyUpdates();
    t.Commit();
    q.CommitUpdates();
  }
  const Variant produto = Q_Item_Pedido.FieldByName("SEQUENCIAL_PRODUTO").Value();
  const double componentes = Numero(conn_.SelectValue(
      "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.COMPOSICAO WHERE SEQUENCIAL_PRODUTO = :P",
      {produto}));
  // The refusal comes before the transaction, so a product without components keeps its item.
  if (componentes == 0) Recusa("Este produto não possui composição!", ui::MsgDlgType::Information);
  data::DataSet& devolvidos = assistente_.Retorno().Q_ItensDevolvidos;
  const data::Field* tipo = devolvidos.FindField("TIPO_UNIDADE_MEDIDA");
  // The components take the unit of the return's current item, or "P" when the return has no items
  // or no such field.
  const Variant unidade = tipo && !devolvidos.IsEmpty() ? tipo->Value() : Variant("P");
  // Delete and insert belong to one transaction. Otherwise a failed insert would leave the order
  // without the item and without its components.
  db::Transaction t(conn_);
  conn_.ExecSQL("DELETE FROM /*PRG #5122*/ KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = :I",
                {Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM").Value()});
  // Quantity and price start at 0 and have to be entered by the user. FormClose warns about items
  // still without a price.
  conn_.ExecSQL(
      "INSERT INTO /*PRG #5122*/ KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
      "CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE, "
      "MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA) SELECT KAPRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :P, "
      "R.CODIGO_PRODUTO, R.SEQUENCIAL_PRODUTO, 0, 0, :T, 'B', R.PERMITE_CARREGAR_PRODUCAO_DIA "
      "FROM KAPRO_VEN.COMPOSICAO X INNER JOIN KAPRO_VEN.PRODUTO R ON R.SEQUENCIAL_PRODUTO = "
      "X.SEQUENCIAL_PRODUTO_FILHO WHERE X.SEQUENCIAL_PRODUTO = :S",
      {Campo("SEQUENCIAL_PEDIDO"), unidade, produto});
  t.Commit();
  b_adiciona->setEnabled(true);
  AbreItens();
}

// Deletes the current item in memory and then in the database through DeleteSQL. The cached
// deletion is confirmed only after the commit, and the reload brings the weight up to date.
void TF_DevolucaoDigitacaoPedido::SpeedButton4Click() {
  if (!Q_Item_Pedido.Active() || Q_Item_Pedido.IsEmpty()) return;
  db::Transaction t(conn_);
  Q_Item_Pedido.Delete();
  Q_Item_Pedido.ApplyUpdates();
  t.Commit();
  Q_Item_Pedido.CommitUpdates();
  b_adiciona->setEnabled(true);
  AbreItens();
}

// Normalises the unit, recomputes the total, then checks the item count, the product's place in
// the price table and the price itself. A refusal aborts the post, so AfterPost does not write the
// row. The final part settles which table price is kept, depending on re-billing and the
// representative's commission type.
void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoBeforePost() {
  data::DataSet& i = Q_Item_Pedido;
  auto v = [&i](const char* campo) { return i.FieldByName(campo).Value(); };
  const std::string letra = Texto(v("TIPO_UNIDADE_MEDIDA"));
  // Accepts short forms of the unit: "G", "K" and "P" become "KG", while "N" and "U" become "UN".
  // Capitals are expected, and any other text passes through unchanged.
  const std::string unidade = letra == "G" || letra == "K" || letra == "P" || letra == "KG" ? "KG"
                              : letra == "N" || letra == "U" || letra == "UN"               ? "UN"
                                                                                            : letra;
  i.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString(unidade);
  // The total and the price weight need the stored letter rather than the displayed unit, so a
  // typed "K" has become "KG" above and turns into "P" here.
  const std::string tipo = unidade == "KG" ? "P" : unidade == "UN" ? "U" : unidade;
  const double quantidade = Numero(v("QUANTIDADE")), unitario = Numero(v("VALOR_UNITARIO"));
  i.FieldByName("VALOR_TOTAL")
      .SetAsFloat(ValorTotalItem(quantidade, unitario, tipo, Numero(v("PESO_BRUTO"))));
  // Counts the rows already stored, which include the one being edited because the grid adds none.
  // With a limit of 50, an order of 50 items passes and one of 51 is refused.
  if (LimiteItensPedido > 0 &&
      Numero(conn_.SelectValue(
          "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
          {Campo("SEQUENCIAL_PEDIDO")})) > LimiteItensPedido)
    Recusa("Quantidade de itens maior que a quantidade permitida.", ui::MsgDlgType::Warning);
  // The product must have a price in the order's table. Without a table the search uses 0 instead
  // of null, since a comparison with null would match nothing.
  const Variant tabela = Campo("SEQUENCIAL_TABELA_PRECO");
  if (Numero(conn_.SelectValue(
          "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.ITEM_PRECO WHERE "
          "SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_PRODUTO = :P",
          {tabela.IsNullOrEmpty() ? Variant(0.0) : tabela, v("SEQUENCIAL_PRODUTO")})) == 0)
    Recusa("Este produto não pertence à esta tabela! ", ui::MsgDlgType::Error);
  // Kept because the price check below overwrites the field, and re-billing has to put the earlier
  // value back.
  const Variant tabelaAnterior = v("VALOR_UNITARIO_TABELA");
  // Stays 0 when price tables are not in use, and otherwise receives the minimum price found
  // below. The last branch of this method may write it as the table price.
  double minimo = 0;
  if (Numero(LeConfiguracao(conn_, "UTILIZA_TABELA_PRECO")) == 1) {
    const std::string tipoPreco = Texto(BuscaValorCampo(
        conn_, "KAPRO_VEN.TABELA_PRECO", "TIPO_PRECO", "SEQUENCIAL_TABELA_PRECO", "", tabela));
    const Variant vista = LeConfiguracao(conn_, "condicao_pagamento_vista");
    pedido::ConsultaPreco c;
    c.Tabela = tabela;
    c.Produto = v("SEQUENCIAL_PRODUTO");
    c.Empresa = Campo("CODIGO_EMPRESA");
    c.Cliente = Campo("CODIGO_CLIENTE");
    // Tables of type "CA" or "CO" are priced at the configured cash condition, if one is set. In
    // the other cases the order's own payment condition applies.
    c.Condicao = (tipoPreco == "CA" || tipoPreco == "CO") && Numero(vista) != 0
                     ? vista
                     : Campo("SEQUENCIAL_CONDICAO_PAGAMENTO");
    c.Data = Campo("DATA_EMISSAO");
    c.Linha = Variant(static_cast<double>(sequencial_linha));
    c.Regiao = Campo("SEQUENCIAL_REGIAO_VENDA");
    c.Representante = Campo("CODIGO_REPRESENTANTE");
    c.Especie = Campo("ID_ESPECIE_COBRANCA");
    c.Secao = Campo("ID_SECAO_COMERCIAL");
    c.QuantidadePrevista = Variant(0.0);
    c.Item = v("SEQUENCIAL_ITEM");
    c.CampanhaFifo = Variant(0.0);
    // The price lookup receives a weight. A quantity in "P" is used as it is, while units are
    // multiplied by the gross weight: 10 units of 2.5 give 25.
    const double peso = tipo == "P" ? quantidade : quantidade * Numero(v("PESO_BRUTO"));
    const pedido::LinhaPreco linha = pedido::LePreco(conn_, c, Variant(peso));
    const PrecoConferido p = ConferePrecoTabela(unitario, Codigo(v("CODIGO_PRODUTO")), linha);
    // The refusal comes before the three price fields are set, so a rejected price leaves them
    // unchanged.
    if (p.Recusa) Recusa(*p.Recusa, ui::MsgDlgType::Warning);
    i.FieldByName("VALOR_UNITARIO_TABELA").SetAsFloat(p.ValorUnitarioTabela);
    i.FieldByName("VALOR_UNITARIO_MINIMO").SetAsFloat(p.ValorUnitarioMinimo);
    i.FieldByName("PESO_MINIMO_NEGOCIADO").SetAsFloat(p.PesoMinimoNegociado);
    minimo = linha.PrecoMinimo;
  }
  // Re-billing keeps the table price the item already had, although the entered price has been
  // checked like any other. Returning here also skips the commission rule below.
  if (Refaturamento()) {
    i.FieldByName("VALOR_UNITARIO_TABELA").SetValue(tabelaAnterior);
    return;
  }
  const std::string composicao = Texto(conn_.SelectValue(
      "SELECT /*PRG #5122*/ T.COMPOSICAO FROM KAPRO_FIN.REPRESENTANTE R INNER JOIN "
      "KAPRO_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO WHERE "
      "R.CODIGO_REPRESENTANTE = :R",
      {Campo("CODIGO_REPRESENTANTE")}));
  // Just the commission composition "O" replaces the table price again. For others the value set
  // by the price check stands.
  if (composicao != "O") return;
  // With "T" the table price comes from the database package, for the order's condition, customer
  // and region. Any other setting uses the minimum price found above.
  if (Texto(LeConfiguracao(conn_, "valor_unitario_tabela_preco")) == "T")
    i.FieldByName("VALOR_UNITARIO_TABELA")
        .SetValue(conn_.SelectValue(
            "SELECT /*PRG #5122*/ KAPRO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(:T, :P, :L, "
            ":C, :K, :G) FROM DUAL",
            {tabela, v("SEQUENCIAL_PRODUTO"), Variant(static_cast<double>(sequencial_linha)),
             Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"), Campo("CODIGO_CLIENTE"),
             Campo("SEQUENCIAL_REGIAO_VENDA")}));
  else
    i.FieldByName("VALOR_UNITARIO_TABELA").SetAsFloat(minimo);
}

// Posts an item still being edited, lets the base class decide on closing, and then tidies up the
// order. The item goes first so that its price counts in the zero-price check. If its checks
// refuse it, the Abort leaves before anything is closed or removed.
void TF_DevolucaoDigitacaoPedido::FormClose(ui::CloseAction& action) {
  if (Q_Item_Pedido.State() == data::DataSetState::Edit) Q_Item_Pedido.Post();
  TF_DetailGrid2::FormClose(action);
  // Only an order entered here is removed or loaded.
  if (action == ui::CloseAction::caNone || assistente_.pedido == 0) return;
  const Variant pedido(assistente_.pedido);
  const Variant devolucao(assistente_.Retorno().id_devolucao_pedido);
  // An order without items is removed without a question. The search for items without a price
  // runs only when the order was not removed that way.
  if (!ExcluiPedidoSemItens(conn_, pedido, devolucao) && PossuiItemSemValor(conn_, pedido)) {
    if (ui::MessageDlg("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido "
                       "será excluído. Deseja continuar?",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
      // Any answer but Yes cancels the close, so the user returns to the form and can enter the
      // missing prices.
      action = ui::CloseAction::caNone;
      return;
    }
    ExcluiPedido(conn_, pedido);
  }
  // The load is made only after a successful B_GravaClick. Leaving the form without saving does
  // not create one.
  if (!efetivado) return;
  TF_DevolucaoMercadoria& r = assistente_.Retorno();
  CargaDevolucao carga;
  // The load combines three sources: date and region from the order, vehicle, seal and carrier
  // from the return, and the remarks from the unbound memo. All must be read before the form is
  // destroyed.
  carga.Empresa = EmpresaDevolucao();
  carga.DataSaida = Campo("DATA_EMISSAO");
  carga.Regiao = Campo("SEQUENCIAL_REGIAO_VENDA");
  carga.Observacoes = memObservacaoRomaneio->Text();
  carga.Placa = r.placa_veiculo_devolucao;
  carga.Lacre = r.numero_lacre_devolucao;
  carga.Transportadora = Variant(r.transportadora_devolucao);
  GeraRomaneio(conn_, carga);
}

namespace {

// The new order of a return of the order PEDIDO, of kind TIPO (1 re-billing, 3 bonus), as the
// wizard's "&Gerar Pedido" opens it.
const RegistraForm kDigitacao("TF_DevolucaoDigitacaoPedido", {"PEDIDO", "TIPO"},
                              [](db::Connection& conn, const ArgumentosForm& a) {
                                // Rebuilds the chain the wizard normally provides: return, wizard,
                                // form. Each object refers to the one before it, and as locals
                                // they are destroyed in reverse order, so none outlives what it
                                // depends on.
                                TF_DevolucaoMercadoria retorno(conn);
                                CarregaDevolucao(conn, retorno, ArgumentoNumero(a, "PEDIDO"));
                                // The kind is selected before the wizard is built on this return
                                // and opens the order.
                                retorno.RadiveRadioGroup1->SetItemIndex(
                                    static_cast<int>(ArgumentoNumero(a, "TIPO")));
                                TF_DevolucaoMercadoriaAssistente assistente(conn, &retorno);
                                // The wizard's order must be open before the form starts a new
                                // record in it, since the form has no header query of its own.
                                assistente.AbrePedido(retorno.pedido_devolvido);
                                TF_DevolucaoDigitacaoPedido f(conn, assistente, &assistente);
                                f.NovoRegistro(assistente.Q_Pedido);
                              });

}  // namespace

}  // namespace kapro::avulsa
