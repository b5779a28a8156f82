/*
 * Runs the sales-order list, from its filter bar to the actions on the listed orders. BuscaAtual
 * turns the controls into a Busca, MontaConsulta makes the statement, and B_LocalizaClick opens
 * Q_MainTable with it; moving through that query refreshes the buttons and the item grid. Change,
 * cancel, move and load-list actions open a modal form and then search again through
 * ProcuraDeNovo. Company parameters and user rights decide which columns, boxes and buttons are
 * offered. The list also holds the insert, post and delete rules of an order, which the detail
 * form shares through `Detalhe`; a refusal there ends in Abort.
 */
#include "sales/lista/U_DigitacaoPedido.h"

#include <QColor>
#include <algorithm>
#include <map>
#include <optional>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/preferencias.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/planilha.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "sales/ImpressaoPedidos.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoParametroRelatorio.h"
#include "sales/lista/U_Adiciona_Pedido_Romaneio.h"
#include "sales/lista/U_DigitacaoPedidoCancelamento.h"
#include "sales/lista/U_DigitacaoPedidoConsultaSaldo.h"
#include "sales/lista/U_DigitacaoPedidoMover.h"
#include "sales/lista/romaneio_pedidos.h"

namespace kapro::lista {

namespace {

// Object names of the four production boxes. Index i is the same box here, in
// lista_pedidos::PRODUCAO, in ckbProducao and in Busca::Producao, so an entry can only be moved in
// all of them together.
const char* const kNomesProducao[4] = {
    "ckbProducaoSobEncomendaPlanejamento", "ckbProducaoSobEncomendaProduzindo",
    "ckbProducaoSobEncomendaFinalizado", "ckbProducaoSobEncomendaEstoque"};
// Same order as lista_pedidos::SITUACOES, kCores, cbSituacao and Busca::Situacoes. Moving one
// entry alone would give a box the caption, colour or filter of another situation.
const char* const kNomesSituacao[8] = {"cbIncompletos", "cbPendentes", "cbExpedidos",
                                       "cbEmExpedicao", "cbAprovados", "cbCancelados",
                                       "cbFaturados",   "cbReprovados"};
// The text colour of each situation, in the filter's order.
const QColor kCores[8] = {QColor(255, 0, 0),     QColor(30, 144, 255), QColor(0, 128, 0),
                          QColor(0, 255, 128),   QColor(0, 0, 255),    QColor(140, 0, 140),
                          QColor(128, 128, 128), QColor(255, 111, 40)};

// NULL reads as 0, so a test such as "SEQUENCIAL_ROMANEIO > 0" also covers an order with no load
// list. Use IsNull where NULL and 0 must be told apart.
double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// The same rule for a single value read from the database or the configuration; empty text counts
// as 0 too.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// NULL becomes empty text, so comparing with a code such as "CANCELADO" is simply false for it.
std::string Txt(const data::Field& f) {
  return f.IsNull() ? std::string() : f.AsString();
}

void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

// True for Yes alone; whatever else the dialog returns counts as a refusal.
bool Pergunta(const std::string& texto) {
  return ui::MessageDlg(texto, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

// Codes are held as double; this prints them without decimals, so 1234.0 gives "1234" in messages
// and in the search box.
std::string Cod(double v) {
  return FormatFloat("0", v);
}

// The sum of a field over the visible records, the cursor left where it is.
double Soma(data::DataSet& ds, const char* campo) {
  // A closed query sums to 0, which lets the footers be built when nothing is open.
  if (!ds.Active()) return 0;
  // The field's index is looked up once, then used on each record's values.
  const int i = ds.FieldByName(campo).Index();
  double total = 0;
  // VisibleRecord gives null past the last record, which ends the loop. NULL values add nothing:
  // 10, NULL and 2.5 make 12.5. Records are read directly, so AfterScroll does not run.
  for (int p = 0; const data::Record* r = ds.VisibleRecord(p); ++p) total += Num(r->values[i]);
  return total;
}

}  // namespace

// Builds the controls, ties them to their handlers and fills the company combo, in that order. No
// orders are listed yet: FormShow sets the dates and parameters and runs the first search.
TF_DigitacaoPedido::TF_DigitacaoPedido(db::Connection& conn, QWidget* owner)
    : TF_EntryGrid5(owner),
      Q_MainTable(&conn),
      Q_Empresa(&conn),
      Q_Parametros(&conn),
      Q_VerificaPermissao(&conn),
      Q_ItemPedido(&conn),
      conn_(conn) {
  MarcaFormListaCriado();
  setObjectName("F_DigitacaoPedido");
  SetCaption("Digitação Pedido Venda");
  B_Exclui->setVisible(false);
  B_Pesquisa_Principal->setText("Est&oque");
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  B_Altera->OnClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  B_Localiza->OnClick = [this] { RunAction([this] { B_LocalizaClick(); }); };
  B_Print->OnClick = [this] { RunAction([this] { B_PrintClick(); }); };
  B_Pesquisa_Principal->OnClick = [this] { RunAction([this] { B_Pesquisa_PrincipalClick(); }); };

  // TO_CHAR with '09' pads the code and leaves a blank for the sign, which TRIM removes: company 5
  // shows as "(05) " and its name. ORDER BY 2 sorts on this label, so the padded code comes first
  // in the order.
  Q_Empresa.SQL.SetText(
      "SELECT E.CODIGO_EMPRESA, '(' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || ') ' || "
      "E.RAZAO_SOCIAL RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN (SELECT "
      "CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2");
  // The whole row is fetched because the form reads several parameters by column name. A company
  // may have no row, so readers test IsEmpty before FieldByName.
  Q_Parametros.SQL.SetText(
      "SELECT * FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
  // Permissao reads whichever right its caller names from this row, hence all the columns.
  Q_VerificaPermissao.SQL.SetText(
      "SELECT * FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME LIKE :USUARIO");

  ComboEmpresa = ui::Chars(new ui::ComboBox("ComboEmpresa", Client()), 36);
  ComboPeriodo = ui::Chars(new ui::ComboBox("ComboPeriodo", Client()), 18);
  // BuscaAtual casts the chosen position to lista_pedidos::Periodo, so the entries must keep the
  // enum's order.
  ComboPeriodo->SetItems({"Hoje", "Ontem", "Esta Semana", "Semana Passada", "Este Mês",
                          "Mês Passado", "Periodo Personalizado"});
  ComboTipoData = ui::Chars(new ui::ComboBox("ComboTipoData", Client()), 10);
  ComboTipoData->SetItems({"Emitidos", "Faturados"});
  Data = ui::Chars(new ui::Edit("Data", Client()), 10);
  DataFinal = ui::Chars(new ui::Edit("DataFinal", Client()), 10);
  pnData = new ui::Panel("pnData", Client());
  ui::Lay(pnData, ui::Row({Data, ui::Caption("lb1", "a"), DataFinal}));
  // Shown only while the custom period is chosen. The edits keep their dates while hidden:
  // NovoPedido reads the first one, and B_CarregamentoClick reads both when the company works by
  // loading order.
  pnData->setVisible(false);
  QObject::connect(ComboPeriodo, QOverload<int>::of(&QComboBox::activated), [this](int i) {
    pnData->setVisible(i == static_cast<int>(lista_pedidos::Periodo::Personalizado));
  });
  ComboCampo = ui::Chars(new ui::ComboBox("ComboCampo", Client()), 16);
  // The position is cast to lista_pedidos::Campo, and EqpVenda and RegVenda test for 5 and 6
  // directly. Counting from 0, "Equipe de Venda" is 5 and "Região de Venda" is 6; an entry put
  // before them shifts both.
  ComboCampo->SetItems({"Número Pedido", "Categoria", "Romaneio", "Cliente", "CNPJ/CPF Cliente",
                        "Equipe de Venda", "Região de Venda"});
  ComboOperador = ui::Chars(new ui::ComboBox("ComboOperador", Client()), 9);
  // The two pointers are a range, so the combo takes the nine texts of OPERADORES.
  ComboOperador->SetItems({lista_pedidos::OPERADORES, lista_pedidos::OPERADORES + 9});
  // Entry 3 is the operator in force until the user picks another, and it returns when the search
  // field changes. Enter opens an order for change only under this operator.
  ComboOperador->SetItemIndex(3);
  Word_Search = ui::Chars(new ui::Edit("Word_Search", Client()), 20);
  QObject::connect(Word_Search, &QLineEdit::returnPressed, [this] {
    RunAction([this] {
      if (QString::fromStdString(Word_Search->Text()).trimmed().isEmpty()) return;
      // The search has to come first: the test that follows looks at the new result's record count
      // and, through RecusaAlteracao, at its current record.
      B_LocalizaClick();
      // The one order found opens for change when the user may change it; else the search
      // shows it.
      if (!ChamadaTelaDetalhe && ComboCampo->ItemIndex() == 0 && ComboOperador->ItemIndex() == 3 &&
          Q_MainTable.RecordCount() == 1 && RecusaAlteracao().empty())
        B_AlteraClick();
    });
  });
  lbCliente = ui::Chars(new ui::Label("lbCliente", "", Client()), 30);
  lbEquipeVendas = ui::Chars(new ui::Label("lbEquipeVendas", "", Client()), 30);
  lbRegiaoVenda = ui::Chars(new ui::Label("lbRegiaoVenda", "", Client()), 30);
  // Leaving the box puts the name of the typed code beside it. Pesquisa calls the same method,
  // since text set by code does not leave the box.
  Word_Search->OnExit = [this] { RunAction([this] { Word_SearchExit(); }); };
  btnPesquisaCliente = new ui::SpeedButton("btnPesquisaCliente", "...", Client(), "Cliente");
  btnPesqEquipeVendas =
      new ui::SpeedButton("btnPesqEquipeVendas", "...", Client(), "Equipe de Venda");
  btnPesqRegiaoVenda =
      new ui::SpeedButton("btnPesqRegiaoVenda", "...", Client(), "Região de Venda");
  btnPesquisaCliente->OnClick = [this] { RunAction([this] { btnPesquisaClienteClick(); }); };
  btnPesqEquipeVendas->OnClick = [this] { RunAction([this] { btnPesqEquipeVendasClick(); }); };
  btnPesqRegiaoVenda->OnClick = [this] { RunAction([this] { btnPesqRegiaoVendaClick(); }); };
  for (QWidget* w :
       std::initializer_list<QWidget*>{lbCliente, lbEquipeVendas, lbRegiaoVenda, btnPesquisaCliente,
                                       btnPesqEquipeVendas, btnPesqRegiaoVenda})
    w->setVisible(false);
  // activated comes from the user's choice only, not from an index set in code. The name labels
  // and the typed text are cleared because a code of the former field means nothing in the new
  // one.
  QObject::connect(ComboCampo, QOverload<int>::of(&QComboBox::activated), [this](int i) {
    for (ui::Label* l : {lbCliente, lbEquipeVendas, lbRegiaoVenda}) l->clear();
    const bool cliente = i == static_cast<int>(lista_pedidos::Campo::Cliente);
    const bool equipe = i == static_cast<int>(lista_pedidos::Campo::EquipeVenda);
    const bool regiao = i == static_cast<int>(lista_pedidos::Campo::RegiaoVenda);
    lbCliente->setVisible(cliente);
    btnPesquisaCliente->setVisible(cliente);
    lbEquipeVendas->setVisible(equipe);
    btnPesqEquipeVendas->setVisible(equipe);
    lbRegiaoVenda->setVisible(regiao);
    btnPesqRegiaoVenda->setVisible(regiao);
    Word_Search->clear();
    // Called by hand because clearing the box in code does not emit textEdited. With the text now
    // empty, the period and situation controls become available again.
    HabilitaPeriodo();
    ComboOperador->SetItemIndex(3);
    Word_Search->setFocus();
  });
  // Runs on each keystroke, so the filters go off with the first character of an order or
  // load-list number and come back when it is erased.
  QObject::connect(Word_Search, &QLineEdit::textEdited, [this] { HabilitaPeriodo(); });

  gbSituacoes = new ui::GroupBox("gbSituacoes", "Situações", Client());
  auto* situacoes = new QGridLayout;
  for (int i = 0; i < 8; ++i) {
    cbSituacao[i] = new ui::CheckBox(kNomesSituacao[i], lista_pedidos::SITUACOES[i], gbSituacoes);
    cbSituacao[i]->setChecked(true);
    QPalette p = cbSituacao[i]->palette();
    // The box carries the colour its orders have in the grid, so the group also serves as the
    // legend.
    p.setColor(QPalette::WindowText, kCores[i]);
    cbSituacao[i]->setPalette(p);
    // Four boxes to a row: i = 5 lands on row 1, column 1. Row 2 is left for the box that marks
    // them all.
    situacoes->addWidget(cbSituacao[i], i / 4, i % 4);
    // The overall box is marked only while all eight are: clearing one of eight clears it, marking
    // that one again marks it. cbSituacoes is created further down, which is fine because it is
    // read at the click.
    QObject::connect(cbSituacao[i], &QCheckBox::clicked, [this] {
      bool todas = true;
      for (ui::CheckBox* c : cbSituacao) todas = todas && c->isChecked();
      const QSignalBlocker bloqueio(cbSituacoes);
      cbSituacoes->setChecked(todas);
    });
  }
  cbSituacoes = new ui::CheckBox("cbSituacoes", " &Todas Situações ", gbSituacoes);
  cbSituacoes->setChecked(true);
  situacoes->addWidget(cbSituacoes, 2, 0, 1, 4);
  // setChecked does not emit clicked, so the handlers of the eight boxes do not run in answer to
  // this loop.
  QObject::connect(cbSituacoes, &QCheckBox::clicked, [this](bool marcado) {
    for (ui::CheckBox* c : cbSituacao) c->setChecked(marcado);
  });
  gbSituacoes->setLayout(situacoes);

  gbProducaoEncomenda = new ui::GroupBox("gbProducaoEncomenda", "Encomenda", Client());
  auto* producao = new QGridLayout;
  ckbProducaoSobEncomenda =
      new ui::CheckBox("ckbProducaoSobEncomenda", "&Produção sob Encomenda", gbProducaoEncomenda);
  ckbProducaoSobEncomenda->setChecked(true);
  producao->addWidget(ckbProducaoSobEncomenda, 0, 0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    ckbProducao[i] =
        new ui::CheckBox(kNomesProducao[i], lista_pedidos::PRODUCAO[i], gbProducaoEncomenda);
    ckbProducao[i]->setChecked(true);
    // Row 0 holds the overall box, so i = 3 goes to row 2, column 1.
    producao->addWidget(ckbProducao[i], 1 + i / 2, i % 2);
    QObject::connect(ckbProducao[i], &QCheckBox::clicked, [this, i] { ckbProducaoClick(i); });
  }
  // These setChecked calls do not run ckbProducaoClick, so all four boxes can be cleared from
  // here. BuscaAtual then does not filter by production, because the overall box is clear as well.
  QObject::connect(ckbProducaoSobEncomenda, &QCheckBox::clicked, [this](bool marcado) {
    for (ui::CheckBox* c : ckbProducao) c->setChecked(marcado);
  });
  gbProducaoEncomenda->setLayout(producao);
  // Stays hidden until AbreParametros finds that the company produces to order. BuscaAtual ignores
  // the boxes while the group is hidden.
  gbProducaoEncomenda->setVisible(false);

  grd_Pedido = new ui::DBGrid("grd_Pedido", Client());
  grd_Pedido->SetDataSource(&DS_MainTable);
  grd_Pedido->SetReadOnly(true);
  // The columns of each band after the fixed ones.
  const std::map<std::string, const char*> bandas = {{"colCategoria", "Pedido"},
                                                     {"colRomaneio", "Pedido"},
                                                     {"colEntrega", "Pedido"},
                                                     {"colCliente", "Pedido"},
                                                     {"colNome", "Pedido"},
                                                     {"colPeso", "Pedido"},
                                                     {"colDesconto", "Pedido"},
                                                     {"colValor", "Pedido"},
                                                     {"colAgente", "Condições Comerciais"},
                                                     {"colNomeAgente", "Condições Comerciais"},
                                                     {"colTabela", "Condições Comerciais"},
                                                     {"colCondicao", "Condições Comerciais"},
                                                     {"colEspecie", "Condições Comerciais"},
                                                     {"colTipoPessoa", "Cliente"},
                                                     {"colCnpj", "Cliente"},
                                                     {"colCep", "Cliente"},
                                                     {"colCidade", "Cliente"},
                                                     {"colUF", "Cliente"},
                                                     {"colRegiao", "Cliente"},
                                                     {"colModelo", "Faturamento"},
                                                     {"colEspecieNota", "Faturamento"},
                                                     {"colNotaFiscal", "Faturamento"},
                                                     {"colSerie", "Faturamento"},
                                                     {"colDataFaturamento", "Faturamento"},
                                                     {"colSituacaoNota", "Faturamento"},
                                                     {"colUsuarioCriacao", "Criação"},
                                                     {"colDataCriacao", "Criação"},
                                                     {"colUsuarioAlteracao", "Alteração"},
                                                     {"colDataAlteracao", "Alteração"},
                                                     {"colUsuarioCancelamento", "Cancelamento"},
                                                     {"colDataCancelamento", "Cancelamento"}};
  // Makes a column and looks its band up by the column's name. A name that is not in the map keeps
  // no band from here, as with "colNumero" and the columns of the item grid, which use this helper
  // too.
  const auto col = [&bandas](const char* nome, const char* campo, const char* titulo,
                             const char* formato = "") {
    ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
    c.DisplayFormat = formato;
    if (const auto b = bandas.find(nome); b != bandas.end()) c.Band = b->second;
    return c;
  };
  grd_Pedido->SetColumns({col("colEmpresa", "CODIGO_EMPRESA", "Emp."),
                          col("colNumero", "NUMERO_PEDIDO", "Nº Pedido"),
                          col("colSituacao", "SITUACAO_PED", "Situação"),
                          col("colEncomenda", "DESCRICAO_SITUACAO_PRODUCAO", "Encomenda"),
                          col("colCategoria", "DESCRICAO_CATEGORIA_GRID", "Categoria"),
                          col("colRomaneio", "SEQUENCIAL_ROMANEIO", "Romaneio"),
                          col("colEntrega", "DATA_ENTREGA", "Data Entrega", "dd/mm/yyyy"),
                          col("colCliente", "CODIGO_CLIENTE", "Cliente"),
                          col("colNome", "NOME_CLIENTE", "Nome Fantasia"),
                          col("colPeso", "PESO", "Peso Total", ",0.000;(,0.000)"),
                          col("colDesconto", "TOTAL_DESCONTOS", "Desconto", ",0.00;(,0.00)"),
                          col("colValor", "VALOR_TOTAL_GRID", "Valor Total"),
                          col("colAgente", "CODIGO_REPRESENTANTE", "Agente Vendas"),
                          col("colNomeAgente", "NOME_FANTASIA_REPRESENTANTE", "Nome"),
                          col("colTabela", "DESCRICAO_TABELA_PRECO", "Tabela de Preço"),
                          col("colCondicao", "DESCRICAO_CONDICAO_PAGAMENTO", "Condição Pagamento"),
                          col("colEspecie", "DESCRICAO_ESPECIE_COBRANCA", "Espécie Cobrança"),
                          col("colTipoPessoa", "DESCRICAO_TIPO_PESSOA", "Tipo Pessoa"),
                          col("colCnpj", "CGC_CLIENTE", "CNPJ/CPF"),
                          col("colCep", "CEP", "CEP"),
                          col("colCidade", "CIDADE", "Cidade"),
                          col("colUF", "UF", "UF"),
                          col("colRegiao", "REGIAO_VENDA", "Região de Venda"),
                          col("colModelo", "MODELO_NF", "Modelo"),
                          col("colEspecieNota", "ESPECIE", "Espécie"),
                          col("colNotaFiscal", "NR_NF", "Nota Fiscal"),
                          col("colSerie", "SERIE", "Série"),
                          col("colDataFaturamento", "DATA_FATURAMENTO", "Data", "dd/mm/yyyy"),
                          col("colSituacaoNota", "SITUACAO_NF", "Situação"),
                          col("colUsuarioCriacao", "USUARIO_CRIACAO", "Usuário"),
                          col("colDataCriacao", "DATA_CRIACAO_TRATADA", "Data", "dd/mm/yyyy hh:nn"),
                          col("colUsuarioAlteracao", "USUARIO_ALTERACAO", "Usuário"),
                          col("colDataAlteracao", "DATA_ALTERACAO", "Data", "dd/mm/yyyy hh:nn"),
                          col("colUsuarioCancelamento", "USUARIO_CANCELAMENTO", "Usuário"),
                          col("colDataCancelamento", "DATA_CANCELAMENTO", "Data", "dd/mm/yyyy")});
  // `posicao` is the place on screen and is turned into a row before the situation is read, so the
  // colour follows the order when the display order differs from the row order.
  grd_Pedido->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor& fundo) {
    ui::DataSetModel* m = grd_Pedido->Model();
    const std::string s = m->Text(m->RowOfPosition(posicao), m->ColumnIndex("colSituacao"));
    // The grid's situation text must match a filter caption exactly to be coloured; otherwise the
    // default colour stays.
    for (int i = 0; i < 8; ++i)
      if (s == lista_pedidos::SITUACOES[i]) texto = kCores[i];
    // Striping goes by screen position, so positions 1, 3, 5 are shaded whichever orders stand
    // there.
    if (posicao % 2 == 1) fundo = QColor(244, 244, 244);
  };
  grd_Pedido->OnDblClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  // Each move to another order may query the user's rights and the order's items. Loops that walk
  // the whole list disable the controls, and the test below spares them those queries for each
  // record.
  Q_MainTable.AfterScroll = [this](data::DataSet&) {
    if (Q_MainTable.ControlsDisabled()) return;
    AtualizaBotoes();
    AbreItens();
  };
  Q_ItemPedido.SQL.SetText(lista_pedidos::SQL_ITENS_PEDIDO);
  grd_ItemPedido = new ui::DBGrid("grd_ItemPedido", Client());
  grd_ItemPedido->SetDataSource(&DS_ItemPedido);
  grd_ItemPedido->SetReadOnly(true);
  grd_ItemPedido->SetColumns(
      {col("colItemProduto", "CODIGO_PRODUTO", "Produto"),
       col("colItemDescricao", "NOME", "Descrição"),
       col("colItemQuantidade", "QUANTIDADE", "Quantidade", ",0.000;(,0.000)"),
       col("colItemOriginal", "QUANTIDADE_ORIGINAL", "Qtde Original", ",0.000;(,0.000)"),
       col("colItemPeso", "PESO_LIQUIDO", "Peso", ",0.000;(,0.000)"),
       col("colItemUnidade", "TIPO_UNIDADE", "Und."),
       col("colItemUnitario", "VALOR_UNITARIO", "Unitário", ",0.00;(,0.00)"),
       col("colItemTotal", "VALOR_TOTAL", "Total", ",0.00;(,0.00)")});
  grd_ItemPedido->setFixedHeight(150);
  lblRodapePedido = new ui::Label("lblRodapePedido", "", Client());
  lblRodapeItens = new ui::Label("lblRodapeItens", "", Client());
  b_Expandir = new ui::Button("b_Expandir", "Expandir Ítens", Client());
  b_Retrair = new ui::Button("b_Retrair", "Retrair Ítens", Client());
  b_Expandir->OnClick = [this] { RunAction([this] { b_ExpandirClick(); }); };
  b_Retrair->OnClick = [this] { RunAction([this] { b_RetrairClick(); }); };
  // These hooks apply the order's rules to changes made through Q_MainTable. A refusal in
  // BeforePost goes through Recusa and Abort, so the record is not posted.
  Q_MainTable.AfterInsert = [this](data::DataSet&) { MainTableAfterInsert(); };
  Q_MainTable.BeforePost = [this](data::DataSet&) { MainTableBeforePost(); };
  Q_MainTable.BeforeEdit = [this](data::DataSet&) { MainTableBeforeEdit(); };
  Q_MainTable.BeforeDelete = [this](data::DataSet&) { MainTableBeforeDelete(); };
  Grid = grd_Pedido;
  SetMainTable(&Q_MainTable);
  // After the base's binding, whose after-post step MainTableAfterPost runs itself.
  Q_MainTable.AfterPost = [this](data::DataSet&) { MainTableAfterPost(); };

  // Several rows can be marked for printing. Change, cancel and move act on the current record,
  // and the load list takes the whole listing, whatever is marked.
  grd_Pedido->setSelectionMode(QAbstractItemView::ExtendedSelection);
  b_SelecionarTodos = new ui::Button("b_SelecionarTodos", "Selecionar Todos", Client());
  b_DesmarcarTodos = new ui::Button("b_DesmarcarTodos", "Desmarcar Todos", Client());
  b_InverterSelecao = new ui::Button("b_InverterSelecao", "Inverter Seleção", Client());
  btnExportaExcel = new ui::Button("btnExportaExcel", "Exportar para Excel", Client());
  btnExportaExcel->OnClick = [this] { RunAction([this] { btnExportaExcelClick(); }); };
  cxButton1 = new ui::Button("cxButton1", "Salvar Filtros", Client());
  cxButton1->OnClick = [this] { RunAction([this] { cxButton1Click(); }); };
  cxButton1->setVisible(false);
  b_SelecionarTodos->OnClick = [this] { grd_Pedido->selectAll(); };
  b_DesmarcarTodos->OnClick = [this] { grd_Pedido->clearSelection(); };
  // Toggling the full rectangle of cells inverts the marks: with rows 2 and 3 of 5 marked, rows 1,
  // 4 and 5 end up marked. An empty grid leaves early, as it has no last row to build the
  // rectangle from.
  b_InverterSelecao->OnClick = [this] {
    QItemSelectionModel* s = grd_Pedido->selectionModel();
    const QAbstractItemModel* m = grd_Pedido->model();
    if (m->rowCount() == 0) return;
    s->select(QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
              QItemSelectionModel::Toggle);
  };
  cb_somente_aguardando_liberacao =
      new ui::CheckBox("cb_somente_aguardando_liberacao",
                       "Somente Pedidos aguardando li&beração de preço", Client());
  // This box searches again at once; the situation and production boxes wait for the next search.
  QObject::connect(cb_somente_aguardando_liberacao, &QCheckBox::clicked,
                   [this] { RunAction([this] { B_LocalizaClick(); }); });
  B_Carregamento = new ui::Button("B_Carregamento", "&Gerar Romaneio", Client());
  B_Cancela = new ui::Button("B_Cancela", "&Cancela", Client());
  B_MoverPedido = new ui::Button("B_MoverPedido", "&Mover", Client());
  B_Carregamento->OnClick = [this] { RunAction([this] { B_CarregamentoClick(); }); };
  B_Cancela->OnClick = [this] { RunAction([this] { B_CancelaClick(); }); };
  B_MoverPedido->OnClick = [this] { RunAction([this] { B_MoverPedidoClick(); }); };

  // HabilitaPeriodo finds the captions "lbPeriodo" and "lb1" by these names, so a rename has to be
  // made there too.
  ui::Lay(Client(),
          ui::Column({ui::Row({ui::Column({ui::Fields(
                                   {{"lbEmpresa", "Empresa", {ComboEmpresa}},
                                    {"lbPeriodo", "Período", {ComboTipoData, ComboPeriodo, pnData}},
                                    {"lbCampo",
                                     "Pesquisar",
                                     {ComboCampo, ComboOperador, Word_Search, btnPesquisaCliente,
                                      lbCliente, btnPesqEquipeVendas, lbEquipeVendas,
                                      btnPesqRegiaoVenda, lbRegiaoVenda}}})}),
                               gbSituacoes, gbProducaoEncomenda, ui::Stretch()}),
                      cb_somente_aguardando_liberacao, ui::Grow(grd_Pedido), lblRodapePedido,
                      grd_ItemPedido, lblRodapeItens,
                      ui::Row({b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao,
                               btnExportaExcel, cxButton1, b_Expandir, b_Retrair, ui::Stretch(),
                               B_Carregamento, B_Cancela, B_MoverPedido})}));
  resize(1280, 720);

  // Creation: the companies with the session's one chosen, the user's permissions, the
  // company's parameters and whether the list puts orders on load lists.
  Q_Empresa.Open();
  std::vector<std::string> nomes;
  // The first company is chosen when the session's company is not among the permitted ones.
  int escolhida = 0;
  // empresas_ and nomes grow together, so the combo's index is also the index of the company code.
  // With codes 1, 3 and 7 and a session in company 3, the size is 1 when its row is reached, and
  // entry 1 is chosen.
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    if (Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat() == Num(EmpresaAtual(conn_)))
      escolhida = static_cast<int>(empresas_.size());
    empresas_.push_back(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(Txt(Q_Empresa.FieldByName("RAZAO_SOCIAL")));
  }
  ComboEmpresa->SetItems(nomes);
  // Without a permitted company nothing is chosen, and Empresa() answers 0.
  ComboEmpresa->SetItemIndex(empresas_.empty() ? -1 : escolhida);
  QObject::connect(ComboEmpresa, QOverload<int>::of(&QComboBox::activated), [this](int) {
    RunAction([this] {
      B_LocalizaClick();
      AbreParametros();
    });
  });
  // A missing or zero GERAR_ROMANEIO_PEDIDO hides the button. The user's own right is tested
  // later, at the click.
  B_Carregamento->setVisible(Num(LeConfiguracao(conn_, "GERAR_ROMANEIO_PEDIDO")) != 0);
}

// The query is closed and the controls are destroyed while the queries and data sources still
// exist. Members go only after this body, and the base's own children later still, so controls
// left to the base would outlive what they are bound to.
TF_DigitacaoPedido::~TF_DigitacaoPedido() {
  Q_MainTable.Close();
  MainTable = nullptr;  // the base's destructor must not reach this form's query
  DestroyControls();
}

// Shows the name that belongs to the typed code for a customer, a sales team or a sales region;
// other search fields have no label. It only informs and does not stop a search for an unknown
// code.
void TF_DigitacaoPedido::Word_SearchExit() {
  const std::string t = QString::fromStdString(Word_Search->Text()).trimmed().toStdString();
  const auto nome = [this, &t](ui::Label* rotulo, const std::string& sql) {
    double codigo = 0;
    // Empty or non-numeric text never reaches the database, and a code that is not found returns
    // no value; in either case the label goes blank.
    const Variant v = t.empty() || !TryStrToFloat(t, codigo)
                          ? Variant()
                          : conn_.SelectValue(sql, {Variant(codigo)});
    rotulo->setText(QString::fromStdString(v.IsNullOrEmpty() ? "" : v.AsString()));
  };
  switch (static_cast<lista_pedidos::Campo>(ComboCampo->ItemIndex())) {
    case lista_pedidos::Campo::Cliente:
      nome(lbCliente,
           !Q_Parametros.IsEmpty() && Txt(Q_Parametros.FieldByName("TIPO_NOME_CLIENTE")) == "R"
               ? "SELECT RAZAO_SOCIAL FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C"
               : "SELECT NVL(NOME_FANTAZIA, RAZAO_SOCIAL) FROM KAPRO_FIN.CLIENTE WHERE "
                 "CODIGO_CLIENTE = :C");
      break;
    case lista_pedidos::Campo::EquipeVenda:
      // MAX returns exactly one row: one description when the code matches several teams, NULL
      // when none fits. The join on USER names only teams the user belongs to.
      nome(lbEquipeVendas,
           "SELECT /*PRG #0263*/ MAX(E.DESCRICAO) FROM KAPRO_VEN.EQUIPE_VENDA E INNER JOIN "
           "KAPRO_VEN.EQUIPE_VENDA_USUARIO U ON U.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA WHERE "
           "E.CODIGO_EQUIPE_VENDA = :C AND U.USERNAME = USER");
      break;
    case lista_pedidos::Campo::RegiaoVenda:
      // A user who sees only his regions gets the name of one of them only.
      nome(lbRegiaoVenda,
           Permissao("VISUALIZAR_PEDIDOS") != 0
               ? "SELECT NOME FROM KAPRO_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = :C"
               : "SELECT R.NOME FROM KAPRO_FIN.REGIAO_VENDA R INNER JOIN "
                 "KAPRO_FIN.REGIAO_USUARIO U ON U.SEQUENCIAL_REGIAO_VENDA = "
                 "R.SEQUENCIAL_REGIAO_VENDA WHERE R.SEQUENCIAL_REGIAO_VENDA = :C AND "
                 "U.USERNAME = USER");
      break;
    default:
      break;
  }
}

// Keeps at least one production box marked. When the last one is cleared, the next in order is
// marked, wrapping round: clearing box 3 marks box (3 + 1) % 4 = 0.
void TF_DigitacaoPedido::ckbProducaoClick(int box) {
  for (ui::CheckBox* c : ckbProducao)
    if (c->isChecked()) return;
  ckbProducao[(box + 1) % 4]->setChecked(true);
}

// A search by order or load-list number does not combine with the period and situation filters, so
// they are disabled while a number is typed. Field "Romaneio" with "12" turns them off; blanks
// alone leave them on.
void TF_DigitacaoPedido::HabilitaPeriodo() {
  const bool porNumero =
      (ComboCampo->ItemIndex() == static_cast<int>(lista_pedidos::Campo::NumeroPedido) ||
       ComboCampo->ItemIndex() == static_cast<int>(lista_pedidos::Campo::Romaneio)) &&
      !QString::fromStdString(Word_Search->Text()).trimmed().isEmpty();
  // The two captions are found by object name and may come back null, hence the test in the loop.
  for (QWidget* w : std::initializer_list<QWidget*>{
           ComboTipoData, ComboPeriodo, Data, DataFinal, cb_somente_aguardando_liberacao,
           gbSituacoes, findChild<QWidget*>("lbPeriodo"), findChild<QWidget*>("lb1")})
    if (w) w->setEnabled(!porNumero);
}

// Loads the chosen company's parameters and fits the form to them: the filter kind, the customer
// name's caption and the production column and boxes. It has to run whenever the company changes,
// and it does not search.
void TF_DigitacaoPedido::AbreParametros() {
  Q_Parametros.Close();
  Q_Parametros.ParamByName("CODIGO_EMPRESA").SetAsFloat(Empresa());
  Q_Parametros.Open();
  // A company without a parameters row answers empty text, and the comparisons then fall to their
  // defaults.
  const auto parametro = [this](const char* campo) {
    return Q_Parametros.IsEmpty() ? std::string() : Txt(Q_Parametros.FieldByName(campo));
  };
  // Anything other than "E", a missing row included, counts as "R".
  vFiltro_digitacao_pedido = parametro("FILTRO_DIGITACAO_PEDIDO") == "E" ? "E" : "R";
  // The customer's name column: its company name or its trade name, as the company chose.
  std::vector<ui::GridColumn> colunas = grd_Pedido->Model()->Columns();
  // The production column and boxes where the company produces to order.
  const bool encomenda =
      !Q_Parametros.IsEmpty() && Num(Q_Parametros.FieldByName("UTILIZA_PRODUCAO_ENCOMENDA")) == 1;
  // `colunas` is a copy of the grid's columns, so these changes show only once the whole set is
  // given back by SetColumns.
  for (ui::GridColumn& c : colunas) {
    if (c.Name == "colNome")
      c.Caption = parametro("TIPO_NOME_CLIENTE") == "R" ? "Razão Social" : "Nome Fantasia";
    if (c.Name == "colEncomenda") c.Visible = encomenda;
  }
  grd_Pedido->SetColumns(colunas);
  // This visibility also decides whether BuscaAtual applies the production filter.
  gbProducaoEncomenda->setVisible(encomenda);
}

// 0 stands for no company chosen; the bounds test covers the combo's -1.
double TF_DigitacaoPedido::Empresa() const {
  const int i = ComboEmpresa->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[i] : 0;
}

// Chooses a company from code. A code the user may not use returns false and changes nothing. On
// success the parameters are reloaded but the orders are not, so the caller searches when it needs
// the new list.
bool TF_DigitacaoPedido::EscolheEmpresa(double empresa) {
  const auto i = std::find(empresas_.begin(), empresas_.end(), empresa);
  if (i == empresas_.end()) return false;
  ComboEmpresa->SetItemIndex(static_cast<int>(i - empresas_.begin()));
  AbreParametros();
  return true;
}

// Reads one right of the connected user, querying again at each call so that a changed right
// counts at once. A missing user row or a NULL gives 0, that is, not granted. Each call costs a
// query, so keep it out of loops over the orders.
double TF_DigitacaoPedido::Permissao(const char* coluna) {
  Q_VerificaPermissao.Close();
  Q_VerificaPermissao.ParamByName("USUARIO").SetAsString(UsuarioBanco(conn_));
  Q_VerificaPermissao.Open();
  return Q_VerificaPermissao.IsEmpty() ? 0 : Num(Q_VerificaPermissao.FieldByName(coluna));
}

// The team code as typed, trimmed, when the search is by team; "0" under any other field. The text
// is not checked to be a number.
std::string TF_DigitacaoPedido::EqpVenda() const {
  return ComboCampo->ItemIndex() == 5
             ? QString::fromStdString(Word_Search->Text()).trimmed().toStdString()
             : "0";
}

// As for the team, but blank text also gives "0", meaning no region.
std::string TF_DigitacaoPedido::RegVenda() const {
  const std::string t = QString::fromStdString(Word_Search->Text()).trimmed().toStdString();
  return ComboCampo->ItemIndex() == 6 && !t.empty() ? t : "0";
}

// Takes a snapshot of the filter bar. Besides the search itself, the load-list and stock forms use
// it for the period. An index of -1 is raised to 0, so a combo with no choice counts as its first
// entry.
lista_pedidos::Busca TF_DigitacaoPedido::BuscaAtual() const {
  lista_pedidos::Busca b;
  b.Empresa = static_cast<int>(Empresa());
  b.campo = static_cast<lista_pedidos::Campo>(std::max(0, ComboCampo->ItemIndex()));
  b.Operador = std::max(0, ComboOperador->ItemIndex());
  b.Texto = Word_Search->Text();
  b.TipoData = std::max(0, ComboTipoData->ItemIndex());
  const auto periodo = static_cast<lista_pedidos::Periodo>(std::max(0, ComboPeriodo->ItemIndex()));
  // The date edits are read only for the custom period, so their text does not matter to the
  // others.
  if (periodo == lista_pedidos::Periodo::Personalizado) {
    b.Inicio = StrToDate(Data->Text());
    b.Fim = StrToDate(DataFinal->Text());
  } else {
    // The other periods are worked out from the date DataServidor gives for the connection, the
    // same source FormShow uses for the edits.
    lista_pedidos::IntervaloPeriodo(periodo, DataServidor(conn_), b.Inicio, b.Fim);
  }
  for (int i = 0; i < 8; ++i) b.Situacoes[i] = cbSituacao[i]->isChecked();
  // isVisibleTo asks whether the group would show once the form does. Plain visibility could fail
  // here, since FormShow searches while the form is still opening.
  b.FiltraProducao = gbProducaoEncomenda->isVisibleTo(this) && ckbProducaoSobEncomenda->isChecked();
  for (int i = 0; i < 4; ++i) b.Producao[i] = ckbProducao[i]->isChecked();
  b.Consulta = origem == "CO";
  // HabilitaPeriodo may disable this box while it is still marked; a disabled mark does not count.
  b.SomenteAguardandoLiberacao =
      cb_somente_aguardando_liberacao->isEnabled() && cb_somente_aguardando_liberacao->isChecked();
  return b;
}

// The order matters: dates and parameters first, then the stored boxes, then the search that uses
// them all, and the base's step after the list is open. `origem` goes back to "CA", under which
// RecusaAlteracao checks the user's rights.
void TF_DigitacaoPedido::FormShow() {
  origem = "CA";
  const std::string hoje = FormatDateTime("dd/mm/yyyy", DataServidor(conn_));
  Data->SetText(hoje);
  DataFinal->SetText(hoje);
  AbreParametros();
  ChamadaTelaDetalhe = false;
  // Cleared each time, so that a mark the user can no longer see or remove does not narrow the
  // list.
  cb_somente_aguardando_liberacao->setChecked(false);
  cb_somente_aguardando_liberacao->setVisible(Permissao("PERMITE_LIBERAR_PRECO_VENDA") == 1);
  // Read before the first search, so that search already follows the user's stored situations.
  try {
    LePreferenciaUsuario(conn_, "F_DigitacaoPedido", *gbSituacoes);
  } catch (const std::exception&) {
    // The stored preference never keeps the list from opening.
  }
  B_LocalizaClick();
  TF_EntryGrid5::FormShow();
  AtualizaBotoes();
}

// Builds and opens the list from the controls as they stand, leaving the cursor on the first
// order. ProcuraDeNovo wraps this when an order has to be found again.
void TF_DigitacaoPedido::B_LocalizaClick() {
  TF_EntryGrid5::B_LocalizaClick();
  const lista_pedidos::Consulta c = lista_pedidos::MontaConsulta(BuscaAtual());
  Q_MainTable.Close();
  // The statement is set before the values, because the parameters belong to the new text. The
  // values are bound rather than written into the SQL.
  Q_MainTable.SQL.SetText(c.Sql);
  for (const auto& [nome, valor] : c.Parametros) Q_MainTable.ParamByName(nome).SetValue(valor);
  Q_MainTable.Open();
  Q_MainTable.First();
  // Called here as well as from AfterScroll, so that an empty result also turns the buttons off
  // and clears the items of the former list.
  AtualizaBotoes();
  AbreItens();
  lblRodapePedido->setText(QString::fromStdString(RodapePedidos()));
}

// Shows the items of the current order. The old result is closed first, so leaving early never
// keeps another order's items on screen, and a collapsed item grid costs no query when the user
// moves through the list.
void TF_DigitacaoPedido::AbreItens() {
  Q_ItemPedido.Close();
  if (!grd_ItemPedido->isVisibleTo(this) || !Q_MainTable.Active() || Q_MainTable.IsEmpty()) {
    lblRodapeItens->clear();
    return;
  }
  Q_ItemPedido.ParamByName("SEQUENCIAL_PEDIDO")
      .SetValue(Q_MainTable.FieldByName("SEQUENCIAL_PEDIDO").Value());
  Q_ItemPedido.Open();
  lblRodapeItens->setText(QString::fromStdString(RodapeItens()));
}

void TF_DigitacaoPedido::b_ExpandirClick() {
  // Made visible first, because AbreItens loads nothing for a hidden grid.
  grd_ItemPedido->setVisible(true);
  lblRodapeItens->setVisible(true);
  AbreItens();
}

void TF_DigitacaoPedido::b_RetrairClick() {
  grd_ItemPedido->setVisible(false);
  lblRodapeItens->setVisible(false);
  // With the grid hidden, this call only closes the item query and clears its footer.
  AbreItens();
}

// The count is left out when there are no orders, while the totals still appear as zeros. The
// value summed is VALOR_TOTAL, not the VALOR_TOTAL_GRID shown in the column.
std::string TF_DigitacaoPedido::RodapePedidos() {
  const int pedidos = Q_MainTable.Active() ? Q_MainTable.RecordCount() : 0;
  return (pedidos == 0 ? std::string() : FormatFloat(",0", pedidos) + " Pedidos   ") +
         "Peso Total: " + FormatFloat(",0.000", Soma(Q_MainTable, "PESO")) +
         "   Desconto: " + FormatFloat(",0.00", Soma(Q_MainTable, "TOTAL_DESCONTOS")) +
         "   Valor Total: " + FormatFloat(",0.00", Soma(Q_MainTable, "VALOR_TOTAL"));
}

// Sums the items of the current order only; AbreItens rebuilds it each time it loads them.
std::string TF_DigitacaoPedido::RodapeItens() {
  return "Total: " + FormatFloat(",0.00", Soma(Q_ItemPedido, "VALOR_TOTAL")) +
         "   Quantidade: " + FormatFloat(",0.000", Soma(Q_ItemPedido, "QUANTIDADE")) +
         "   Peso: " + FormatFloat(",0.000", Soma(Q_ItemPedido, "PESO_LIQUIDO")) +
         "   Qtde Original: " + FormatFloat(",0.000", Soma(Q_ItemPedido, "QUANTIDADE_ORIGINAL"));
}

// Runs a lookup and puts the chosen code in the search box. A lookup closed without a choice
// leaves the typed text alone. The orders are not searched until the user asks.
void TF_DigitacaoPedido::Pesquisa(const std::string& sql) {
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Word_Search->SetText(v.IsNumeric() ? Cod(v.AsFloat()) : v.AsString());
  // Text set by code does not leave the box, so the name label is refreshed by hand.
  Word_SearchExit();
}

void TF_DigitacaoPedido::btnPesquisaClienteClick() {
  // The flag is true when the company shows customers by their registered name, the same test that
  // picks the label's name in Word_SearchExit.
  Pesquisa(lista_pedidos::SqlPesquisaCliente(
      !Q_Parametros.IsEmpty() && Txt(Q_Parametros.FieldByName("TIPO_NOME_CLIENTE")) == "R"));
}

void TF_DigitacaoPedido::btnPesqEquipeVendasClick() {
  Pesquisa(lista_pedidos::SqlPesquisaEquipeVenda());
}

void TF_DigitacaoPedido::btnPesqRegiaoVendaClick() {
  // Uses the same right as Word_SearchExit, so the lookup and the name label follow one rule on
  // which regions the user sees.
  Pesquisa(lista_pedidos::SqlPesquisaRegiaoVenda(Permissao("VISUALIZAR_PEDIDOS") != 0));
}

void TF_DigitacaoPedido::btnExportaExcelClick() {
  ExportaGridExcel(*grd_Pedido);
}

void TF_DigitacaoPedido::cxButton1Click() {
  // Saves the situation boxes only, under the key and group FormShow reads back; period, company
  // and search text are not kept.
  if (Pergunta("Deseja salvar as personalização de filtros da tela?"))
    GravaPreferenciaUsuario(conn_, "F_DigitacaoPedido", *gbSituacoes);
}

// Sets the action buttons from the current order. It runs after each search and on each move to
// another order, and the fields are read only when there is a record.
void TF_DigitacaoPedido::AtualizaBotoes() {
  const bool vazio = !Q_MainTable.Active() || Q_MainTable.IsEmpty();
  const bool cancelado = !vazio && Txt(Q_MainTable.FieldByName("CONDICAO_PEDIDO")) == "CANCELADO";
  const bool expedido = !vazio && Num(Q_MainTable.FieldByName("SEQUENCIAL_ROMANEIO")) > 0 &&
                        Num(Q_MainTable.FieldByName("ROM_EXPEDIDO")) != 0;
  // An empty list leaves this button on, since neither condition can hold without an order; a load
  // list can then be started with no orders listed.
  B_Carregamento->setEnabled(!cancelado && !expedido);
  // The right is asked last, so an empty list or a cancelled order costs no query.
  B_Cancela->setEnabled(!vazio && !cancelado && Permissao("CANCELAR_PEDIDO") == 1);
  // An order of a sales contract is changed in its contract.
  B_Altera->setEnabled(!vazio && Q_MainTable.FieldByName("ID_CONTRATO").IsNull());
  // The caption also carries state: B_MoverPedidoClick compares it with "&Mover" to decide between
  // moving and undoing. A new wording has to be made in both places.
  B_MoverPedido->setText(!vazio && !Q_MainTable.FieldByName("CODIGO_EMPRESA_MOVIDO").IsNull() &&
                                 !cancelado
                             ? "Desfazer &Mover"
                             : "&Mover");
}

// Searches again after a modal form and returns to the given order. With a null key the cursor
// stays on the first order, as it does after a new order. An order that no longer fits the filter
// is not in the new list to be found.
void TF_DigitacaoPedido::ProcuraDeNovo(const Variant& pedido) {
  ChamadaTelaDetalhe = true;
  try {
    B_LocalizaClick();
  } catch (...) {
    ChamadaTelaDetalhe = false;
    throw;
  }
  ChamadaTelaDetalhe = false;
  if (!pedido.IsNullOrEmpty()) Q_MainTable.Locate("SEQUENCIAL_PEDIDO", {pedido});
}

// The key is taken before the detail opens, because the cursor and the record may have changed
// when it closes. A null key tells the detail to start a new order.
void TF_DigitacaoPedido::AbreDetalhe(bool novo) {
  const Variant pedido = novo || Q_MainTable.IsEmpty()
                             ? Variant()
                             : Q_MainTable.FieldByName("SEQUENCIAL_PEDIDO").Value();
  {
    TF_DigitacaoPedidoDetalhe detalhe(conn_, *this, this);
    detalhe.Abre(pedido);
  }
  // Runs after the block above has destroyed the detail, which works on this form, so the list is
  // never reopened beneath it.
  ProcuraDeNovo(pedido);
}

void TF_DigitacaoPedido::B_NovoClick() {
  AbreDetalhe(true);
}

// Returns the reason the current order may not be changed, or empty text when it may. The caller
// must make sure there is a record. Only origin "CA" is checked.
std::string TF_DigitacaoPedido::RecusaAlteracao() {
  if (origem != "CA") return {};
  // Either the condition or a shipping mode above 0 makes the order count as shipped. A shipped
  // order depends on ALTERAR_PEDIDOS alone; the right over approved orders is asked only for the
  // others.
  const bool expedido = Txt(Q_MainTable.FieldByName("CONDICAO_PEDIDO")) == "EXPEDIDO" ||
                        Num(Q_MainTable.FieldByName("MODO_EMBARQUE")) > 0;
  if (expedido && Permissao("ALTERAR_PEDIDOS") != 1)
    return "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as "
           "permissões do funcionário!";
  // All three marks are needed: a category that requires approval, SITUACAO "A" and the displayed
  // situation "Aprovado". An approved order of a category without approval passes.
  if (!expedido && Txt(Q_MainTable.FieldByName("CATG_NECESSITA_APROVACAO")) == "S" &&
      Txt(Q_MainTable.FieldByName("SITUACAO")) == "A" &&
      Txt(Q_MainTable.FieldByName("SITUACAO_PED")) == "Aprovado" &&
      Permissao("ALTERA_PEDIDO_APROVADO") != 1)
    return "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as "
           "permissões do funcionário!";
  return {};
}

void TF_DigitacaoPedido::B_AlteraClick() {
  if (Q_MainTable.IsEmpty()) return;
  if (const std::string recusa = RecusaAlteracao(); !recusa.empty()) {
    Aviso(recusa);
    // Stays off until AtualizaBotoes runs again, on the next move or search.
    B_Altera->setEnabled(false);
    return;
  }
  // Composed before the detail opens, so the text holds the order's values as they were before the
  // change.
  Log = TextoAlteracao();
  AbreDetalhe(false);
}

std::string TF_DigitacaoPedido::TextoAlteracao() {
  // DisplayText gives the values as they are shown, formats included, rather than the stored ones.
  auto texto = [this](const char* campo) { return Q_MainTable.FieldByName(campo).DisplayText(); };
  return "(Alteração): Pedido: " + texto("NUMERO_PEDIDO") + " - Usuário: " + UsuarioBanco(conn_) +
         "; Data: " + FormatDateTime("dd/mm/yyyy", DataServidor(conn_)) +
         "; Cliente: " + texto("CODIGO_CLIENTE") + "-" + texto("NOME_FANTASIA_CLIENTE") +
         "; Agente: " + texto("CODIGO_REPRESENTANTE") + "-" + texto("NOME_FANTASIA_REPRESENTANTE") +
         "; Valor: " + texto("VALOR_TOTAL") +
         "; Cond Pagto: " + texto("CODIGO_CONDICAO_PAGAMENTO") + "-" +
         texto("DESCRICAO_CONDICAO_PAGAMENTO") + "; Peso: " + texto("PESO") +
         "; Qtde Itens: " + texto("QUANTIA_ITENS") +
         "; Categoria Pedido: " + texto("SEQUENCIAL_CATEGORIA_PEDIDO");
}

// Finds the route-planner return an order belongs to. Of several rows the one with the lowest
// ID_RETORNO_ROTEIRIZADOR_PEDIDO is taken. NULL ids read as 0, and callers test for an id above 0.
TF_DigitacaoPedido::TRetornoPedido TF_DigitacaoPedido::verificaPedidoTemRoteirizador(
    int codigoEmpresa, int pedido) {
  auto st = conn_.Prepare(
      "SELECT /*PRG# 0263*/ ID_RETORNO_ROTEIRIZADOR, ID_RETORNO_ROTEIRIZADOR_PEDIDO FROM "
      "KAPRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_EMPRESA = :E "
      "ORDER BY ID_RETORNO_ROTEIRIZADOR_PEDIDO");
  st->SetParam("P", Variant(static_cast<double>(pedido)));
  st->SetParam("E", Variant(static_cast<double>(codigoEmpresa)));
  st->Execute();
  TRetornoPedido r;
  if (st->Next()) {
    r.idRoteirizador = static_cast<int>(st->IsNull(0) ? 0 : st->AsInteger(0));
    r.idRoteirizadorPedido = static_cast<int>(st->IsNull(1) ? 0 : st->AsInteger(1));
  }
  return r;
}

// Deletes an order with its items and integration rows, dependent rows first and the order last.
void TF_DigitacaoPedido::excluiPedido(int codigoEmpresa, int sequencialPedido) {
  // The items, the integration rows and the order go together or not at all.
  std::optional<db::Transaction> t;
  // Inside a caller's transaction `t` stays empty: nothing is committed here and the outcome is
  // the caller's. Otherwise this method opens and commits its own.
  if (!conn_.InTransaction()) t.emplace(conn_);
  const Variant pedido(static_cast<double>(sequencialPedido));
  conn_.ExecSQL("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {pedido});
  excluiIntegracao(codigoEmpresa, sequencialPedido);
  conn_.ExecSQL("DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_EMPRESA = :E",
                {pedido, Variant(static_cast<double>(codigoEmpresa))});
  if (t) t->Commit();
}

// Expects the id of the order's row in the return, TRetornoPedido::idRoteirizadorPedido, not the
// id of the return itself.
void TF_DigitacaoPedido::excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido) {
  conn_.ExecSQL(
      "DELETE FROM KAPRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE ID_RETORNO_ROTEIRIZADOR_PEDIDO = :R "
      "AND CODIGO_EMPRESA = :E",
      {Variant(static_cast<double>(idRoteirizadorPedido)),
       Variant(static_cast<double>(codigoEmpresa))});
}

void TF_DigitacaoPedido::excluiIntegracao(int, int sequencialPedido) {
  // In the caller's transaction when one is open.
  conn_.ExecSQL("DELETE FROM KAPRO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :P",
                {Variant(static_cast<double>(sequencialPedido))});
}

// True when the load list holds a single freight type. On false the user has already been told, so
// the caller has only to stop.
bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio) {
  if (romaneio::FreteUnicoRomaneio(conn_, Empresa(), pSequencialRomaneio)) return true;
  ui::MessageBox(
      "Atenção!\nNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
      "diferentes. Verifique!",
      "Atenção", ui::MsgIcon::Warning);
  return false;
}

// Writes the text only when the ativa_log_auditoria setting exists and is 0; otherwise it returns
// with `log` untouched. The text is cleared after the write, so a write that throws leaves it in
// place.
void TF_DigitacaoPedido::Registra_Log_KAPRO(std::string& log, const std::string& action,
                                            const std::string& form) {
  if (Num(LeConfiguracao(conn_, "ativa_log_auditoria")) != 0 ||
      LeConfiguracao(conn_, "ativa_log_auditoria").IsNullOrEmpty())
    return;
  GravaLogAuditoria(conn_, log, action, form);
  log.clear();
}

// Goes through the obstacles from hard refusals to questions, then hands the cancelling itself to
// the dialog. The order's key is kept in `pedido` from the start and used to find the order again
// afterwards.
void TF_DigitacaoPedido::B_CancelaClick() {
  if (Q_MainTable.IsEmpty() || !Pergunta("Deseja cancelar o pedido selecionado ?")) return;
  const double pedido = Q_MainTable.FieldByName("SEQUENCIAL_PEDIDO").AsFloat();
  // MIN returns one row in any case: NULL when the order is in no occurrence report, otherwise the
  // lowest report number, which the warning shows.
  const Variant boletim = conn_.SelectValue(
      "SELECT /*PRG# 0263*/ MIN(ID_BOLETIM_OCORRENCIA_DEV) FROM "
      "KAPRO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :P",
      {Variant(pedido)});
  if (!boletim.IsNullOrEmpty()) {
    Aviso("Não é possivel Cancelar o Pedido " + Cod(pedido) +
          ", ele esta vinculado ao Boletim de Ocorrencia " + Cod(Num(boletim)));
    return;
  }
  // An invoiced order can be cancelled only once its invoices are. NVL turns a NULL situation into
  // a blank, so such an invoice counts as still standing. With none left, the user confirms a
  // second time.
  if (Txt(Q_MainTable.FieldByName("CONDICAO_PEDIDO")) == "FATURADO") {
    if (Num(conn_.SelectValue("SELECT /*PRG# 0263*/ COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                              "SEQUENCIAL_PEDIDO = :P AND NVL(SITUACAO, ' ') <> 'C'",
                              {Variant(pedido)})) > 0) {
      Aviso("É necessário cancelar a(s) nota(s) referente(s) a este pedido! ");
      return;
    }
    if (!Pergunta("Confirma o cancelamento do pedido?")) return;
  }
  // An order of a route-planner return asks first.
  const TRetornoPedido roteirizador = verificaPedidoTemRoteirizador(
      static_cast<int>(Num(Q_MainTable.FieldByName("CODIGO_EMPRESA"))), static_cast<int>(pedido));
  if (roteirizador.idRoteirizador > 0 &&
      !Pergunta("O pedido que está tentando cancelar está vinculado ao roteirizador " +
                std::to_string(roteirizador.idRoteirizador) +
                ", deseja realmente cancelar o pedido?"))
    Abort();
  {
    TF_DigitacaoPedidoCancelamento dialogo(conn_);
    dialogo.pedido = pedido;
    ui::ShowModal(&dialogo);
  }
  ProcuraDeNovo(Variant(pedido));
}

// Refuses orders that are on a load list, cancelled, still open or already moved under the same
// number, in that order, and then opens the move dialog, which also undoes a move.
void TF_DigitacaoPedido::B_MoverPedidoClick() {
  if (Q_MainTable.IsEmpty()) return;
  const double romaneio = Num(Q_MainTable.FieldByName("SEQUENCIAL_ROMANEIO"));
  if (romaneio > 0) {
    Aviso("Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio " +
          Cod(romaneio) + "! Por favor verifique.");
    return;
  }
  if (Txt(Q_MainTable.FieldByName("CONDICAO_PEDIDO")) == "CANCELADO") {
    Aviso(
        "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por "
        "favor verifique.");
    return;
  }
  if (Num(Q_MainTable.FieldByName("FECHADO")) == 0) {
    Aviso(
        "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor "
        "verifique.");
    return;
  }
  // Looks for the same order number in another company with CODIGO_EMPRESA_MOVIDO filled. The
  // order's own company is excluded, so a mark on the order itself does not block its undo.
  auto st = conn_.Prepare(
      "SELECT CODIGO_EMPRESA_MOVIDO, CODIGO_EMPRESA FROM KAPRO_VEN.PEDIDO WHERE NUMERO_PEDIDO = "
      ":N AND CODIGO_EMPRESA <> :E AND CODIGO_EMPRESA_MOVIDO IS NOT NULL");
  st->SetParam("N", Q_MainTable.FieldByName("NUMERO_PEDIDO").Value());
  st->SetParam("E", Q_MainTable.FieldByName("CODIGO_EMPRESA").Value());
  st->Execute();
  if (st->Next()) {
    // The message is built before the statement is closed, since it reads the row.
    const std::string texto = "Atenção, este pedido foi movido da Empresa " + Cod(st->AsFloat(0)) +
                              " para a empresa " + Cod(st->AsFloat(1)) +
                              ". Desfaça a movimentação inicial para que seja possível movê-lo "
                              "para outra empresa.";
    st->Close();
    Aviso(texto);
    return;
  }
  st->Close();
  {
    TF_DigitacaoPedidoMover dialogo(conn_, Q_MainTable, ComboEmpresa->Text(), this);
    // The caption set by AtualizaBotoes tells the two uses apart: "&Mover" moves, "Desfazer
    // &Mover" undoes.
    dialogo.vDesfazer = B_MoverPedido->text() != "&Mover";
    ui::ShowModal(&dialogo);
  }
  // No key is passed, so the list comes back on its first order.
  ProcuraDeNovo(Variant());
}

// Hands the listed orders to the load-list form through the list table, together with the period,
// team, region and rights, then searches again. What the form needs is copied into `lista` before
// it opens.
void TF_DigitacaoPedido::B_CarregamentoClick() {
  // The button's state holds the rule that cancelled and shipped orders do not start a load list,
  // so it is tested here as well for calls that do not come from a click.
  if (!B_Carregamento->isEnabled()) return;
  if (Permissao("PERMITE_GERAR_ROM_TELA_PEDIDO") != 1) {
    Aviso("Atenção! Usuário sem permissão para gerar romaneio! Verifique!");
    return;
  }
  // Keys left by an earlier use must go first, or their orders would be mixed with the ones listed
  // now.
  LimpaClausulaIn(conn_, romaneio::CHAVE_PEDIDOS_LISTA);
  int postos = 0;
  // Walking the list fires AfterScroll for each record; with the controls disabled it returns at
  // once instead of loading rights and items.
  Q_MainTable.DisableControls();
  for (Q_MainTable.First(); !Q_MainTable.Eof(); Q_MainTable.Next()) {
    InsereClausulaIn(conn_, romaneio::CHAVE_PEDIDOS_LISTA,
                     Q_MainTable.FieldByName("SEQUENCIAL_PEDIDO").Value());
    ++postos;
  }
  Q_MainTable.EnableControls();
  // Moves after the controls are enabled again, so the buttons and items match the current order.
  Q_MainTable.First();
  ListaPedidosRomaneio lista;
  lista.Empresa = Empresa();
  const lista_pedidos::Busca b = BuscaAtual();
  lista.Data = b.Inicio;
  lista.DataFinal = b.Fim;
  lista.EqpVenda = EqpVenda();
  lista.RegVenda = RegVenda();
  lista.AlterarPedidos = Permissao("ALTERAR_PEDIDOS") == 1;
  lista.VisualizaPedidosUsuario = Permissao("VISUALIZA_PEDIDOS_USUARIO") == 1;
  lista.UtilizaProducaoEncomenda =
      !Q_Parametros.IsEmpty() && Num(Q_Parametros.FieldByName("UTILIZA_PRODUCAO_ENCOMENDA")) == 1;
  // Companies that work by loading order get the derived form, and the period set above is
  // replaced.
  if (!Q_Parametros.IsEmpty() && Num(Q_Parametros.FieldByName("UTILIZA_ORDEM_CARREGAMENTO")) != 0) {
    // By loading order the period is the one of the date edits, and the listed orders do not
    // narrow the available ones.
    lista.Data = StrToDate(Data->Text());
    lista.DataFinal = StrToDate(DataFinal->Text());
    TF_AdicionaPedidoRomaneioCarregamento form(conn_, lista);
    form.vFiltro_digitacao_pedido = vFiltro_digitacao_pedido;
    ui::ShowModal(&form);
  } else {
    TF_AdicionaPedidoRomaneio form(conn_, lista);
    form.vFiltro_digitacao_pedido = vFiltro_digitacao_pedido;
    // With no order listed, the form is left to offer orders without being limited to the list.
    if (postos > 0) form.FiltraPedidosDaLista();
    ui::ShowModal(&form);
  }
  ProcuraDeNovo(Variant());
}

// Puts the orders to print in the list table and opens the report's parameters: the marked rows,
// or the current order when none is marked.
void TF_DigitacaoPedido::B_PrintClick() {
  if (Q_MainTable.IsEmpty()) return;
  // Cleared first, so that orders of an earlier print are not printed again.
  LimpaClausulaIn(conn_, kapro::CHAVE_PEDIDOS_IMPRESSAO);
  // The marked orders in the grid's order, else the current one.
  const std::vector<int> marcados = grd_Pedido->SelectedPositions();
  // Collecting the marked orders moves the cursor; its place is noted here and restored after the
  // loop.
  const int atual = Q_MainTable.RecNo();
  for (int posicao : marcados) {
    // Positions count from 0 and RecNo from 1, so position 0 is record 1.
    Q_MainTable.SetRecNo(posicao + 1);
    InsereClausulaIn(conn_, kapro::CHAVE_PEDIDOS_IMPRESSAO,
                     Q_MainTable.FieldByName("SEQUENCIAL_PEDIDO").Value());
  }
  if (atual > 0) Q_MainTable.SetRecNo(atual);
  if (marcados.empty())
    InsereClausulaIn(conn_, kapro::CHAVE_PEDIDOS_IMPRESSAO,
                     Q_MainTable.FieldByName("SEQUENCIAL_PEDIDO").Value());
  TF_DigitacaoPedidoParametroRelatorio impressao(conn_);
  impressao.Label2->setText(QString::fromStdString(ComboEmpresa->Text()));
  ui::ShowModal(&impressao);
}

// Opens the stock balance for the company and the chosen team and region. Of the period only its
// start is passed.
void TF_DigitacaoPedido::B_Pesquisa_PrincipalClick() {
  const lista_pedidos::Busca b = BuscaAtual();
  TF_DigitacaoPedidoConsultaSaldo F_DigitacaoPedidoConsultaSaldo(conn_, Empresa(), b.Inicio,
                                                                 RegVenda(), EqpVenda(), this);
  ui::ShowModal(&F_DigitacaoPedidoConsultaSaldo);
}

// The body is empty on purpose: a call to it makes the linker keep this unit even from a static
// library, and with it the registration below, which nothing else refers to.
void VinculaFormsListaPedido() {}

namespace {

// Runs at program start and registers the form under its class name. The form lives on the stack,
// so ShowModal has to last until it is closed.
const RegistraForm kRegistro("TF_DigitacaoPedido", {},
                             [](db::Connection& conn, const ArgumentosForm&) {
                               TF_DigitacaoPedido lista(conn);
                               lista.ShowModal();
                             });

}  // namespace

// Shows a refusal of the saving rules, applies its hints to the detail form and ends in Abort, so
// it does not return to its caller. Any state worth keeping must be stored before the call.
void TF_DigitacaoPedido::Recusa(const gravacao_pedido::Recusa& r) {
  using gravacao_pedido::Dialogo;
  switch (r.Tipo) {
    case Dialogo::Aviso:
      Aviso(r.Mensagem);
      break;
    case Dialogo::Erro:
      ui::MessageDlg(r.Mensagem, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      break;
    case Dialogo::Informacao:
      ui::MessageDlg(r.Mensagem, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      break;
    case Dialogo::CaixaAviso:
      ui::MessageBox(r.Mensagem, r.Titulo.empty() ? Caption() : r.Titulo, ui::MsgIcon::Warning);
      break;
    // No message, yet the hints below and the final Abort still apply.
    case Dialogo::Nenhum:
      break;
  }
  // Each callback is tested first, because the detail may not have supplied it.
  if (r.HabilitaEspecie && Detalhe.HabilitaEspecie) Detalhe.HabilitaEspecie();
  if (r.CategoriaRecusada && Detalhe.RecusaCategoria) Detalhe.RecusaCategoria();
  if (r.MarcaDataEntrega && Detalhe.MarcaDataEntrega) Detalhe.MarcaDataEntrega();
  // The page is brought forward before the focus is set, so a control on it can receive it. A
  // negative page means no change.
  if (r.Pagina >= 0 && Detalhe.MostraPagina) Detalhe.MostraPagina(r.Pagina);
  // The alternative control is tried only when the first one could not take the focus.
  if (!r.Foco.empty() && Detalhe.Foca && !Detalhe.Foca(r.Foco) && !r.FocoAlternativo.empty())
    Detalhe.Foca(r.FocoAlternativo);
  if (r.FechaDetalhe && Detalhe.CancelaEFecha) Detalhe.CancelaEFecha();
  Abort();
}

void TF_DigitacaoPedido::MainTableAfterInsert() {
  NovoPedido(Q_MainTable);
}

// Fills a new order with its defaults, then shows the notices about pending and future-delivery
// orders. It takes the record as a parameter, so it is not tied to Q_MainTable. The notices do not
// stop the insert.
void TF_DigitacaoPedido::NovoPedido(data::DataSet& pedido) {
  gravacao_pedido::Novo novo;
  novo.Empresa = Empresa();
  novo.Filtro = vFiltro_digitacao_pedido;
  novo.EqpVenda = EqpVenda();
  novo.RegVenda = RegVenda();
  // The region name comes from the label, so it is the one Word_SearchExit last found, or empty.
  novo.NomeRegiao = lbRegiaoVenda->text().toStdString();
  novo.Origem = origem;
  // The result is not tested: text that is not a date does not stop the insert.
  TryStrToDate(Data->Text(), novo.InicioPeriodo);
  novo.ClienteRefaturamento = CodigoClienteRefaturamento;
  gravacao_pedido::PadroesNovoPedido(conn_, pedido, novo);
  verificaPedidoPedentes();
  verificaPedidoEntregaFutura();
}

void TF_DigitacaoPedido::verificaPedidoPedentes() {
  // Empty text means there is nothing to report, as in the future-delivery notice.
  const std::string aviso = gravacao_pedido::AvisoPedidosPendentes(conn_, Empresa());
  if (!aviso.empty()) Aviso(aviso);
}

void TF_DigitacaoPedido::verificaPedidoEntregaFutura() {
  const std::string aviso = gravacao_pedido::AvisoEntregaFutura(conn_, Empresa());
  if (!aviso.empty()) Aviso(aviso);
}

void TF_DigitacaoPedido::geraRegistroNumeroReservado() {
  // A returned refusal is shown and aborts the caller's step; no value means the step may go on.
  if (auto r = gravacao_pedido::GeraRegistroNumeroReservado(conn_, Q_MainTable)) Recusa(*r);
}

void TF_DigitacaoPedido::MainTableBeforePost() {
  VerificaGravacao(Q_MainTable);
}

// Gathers what the rules need from the list and the detail, then checks the order before it is
// posted. Nothing is checked while vSelecao is set or validarGravacaoPedido is off.
void TF_DigitacaoPedido::VerificaGravacao(data::DataSet& pedido) {
  if (vSelecao || !validarGravacaoPedido) return;
  gravacao_pedido::Contexto c;
  c.Empresa = Empresa();
  c.Filtro = vFiltro_digitacao_pedido;
  c.NumeroReservadoVisivel = Detalhe.pnlNumeroReservadoVisivel;
  c.TabelaPrecoHabilitada = Detalhe.B_TabelaPrecoHabilitado;
  c.EspeciePagamentoCliente = Detalhe.especie_pagamento_cliente;
  c.GravandoPedido = Detalhe.GravandoPedido;
  c.ValidouDuplicidade = vValidouDuplicidadePedido;
  // Passed in so that the rules can ask the user in the middle of the check.
  c.Pergunta = [](const std::string& texto) { return Pergunta(texto); };
  c.Origem = origem;
  c.UltrapassouLimiteCredito = Detalhe.UltrapassouLimiteCredito;
  c.UltrapassouLimitePedido = Detalhe.UltrapassouLimitePedido;
  c.AtivaConsultaSEFAZ = Detalhe.ativaConsultaSEFAZ;
  c.Sefaz = Detalhe.Sefaz;
  c.PromocionalAte = Detalhe.promocional_ate;
  c.EspecialAte = Detalhe.especial_ate;
  c.FinanceiroAte = Detalhe.financeiro_ate;
  if (Detalhe.LocalEntrega) c.LocalEntrega = Detalhe.LocalEntrega();
  c.ModificaItem = Detalhe.modifica_item;
  c.AbaExportacaoComItens = Detalhe.Tab_ExpComItens;
  c.NotaDevolucaoVisivel = Detalhe.pnlNotaDevolucaoVisivel;
  const auto r = gravacao_pedido::VerificaPedido(conn_, pedido, c);
  // Copied back before a refusal aborts, so that the outcome of the duplicate check survives to
  // the next attempt. AposGravar resets it.
  vValidouDuplicidadePedido = c.ValidouDuplicidade;
  // Shown before the refusal below, which would otherwise skip it. The flag passed along is true
  // for status "N".
  if (c.SituacaoSefaz && Detalhe.MostraSituacaoSefaz)
    Detalhe.MostraSituacaoSefaz(DescricaoSituacaoSintegra(*c.SituacaoSefaz),
                                *c.SituacaoSefaz == "N");
  if (r) Recusa(*r);
}

void TF_DigitacaoPedido::MainTableAfterPost() {
  AposGravar(Q_MainTable);
}

// Runs once the order is posted, so a refused delivery date here no longer prevents the post. With
// vSelecao set, only the two flags are reset; with validation off, they are left as they are.
void TF_DigitacaoPedido::AposGravar(data::DataSet& pedido) {
  if (!vSelecao) {
    if (!validarGravacaoPedido) return;
    Ativa_Desativa_Botoes();
    if (Detalhe.AposGravar) Detalhe.AposGravar();
    // Without a delivery date there is neither a check nor a change of focus.
    if (!pedido.FieldByName("DATA_ENTREGA").IsNull()) {
      if (Detalhe.CheckBox1Marcado) {
        if (auto r = gravacao_pedido::VerificaDataEntrega(conn_, pedido, Empresa())) Recusa(*r);
      } else if (Detalhe.FocaAposGravar) {
        Detalhe.FocaAposGravar();
      }
    }
  }
  // Both flags last for one save: the next post is checked again, duplicates included.
  vSelecao = false;
  vValidouDuplicidadePedido = false;
}

void TF_DigitacaoPedido::MainTableBeforeEdit() {
  // An edit begun normally is always checked on posting, even if an earlier step left the flag
  // set.
  vSelecao = false;
}

void TF_DigitacaoPedido::MainTableBeforeDelete() {
  // Done before the delete, while the record is still there to give its key.
  gravacao_pedido::ExcluiNumeroReservado(conn_,
                                         Q_MainTable.FieldByName("SEQUENCIAL_PEDIDO").Value());
}

}  // namespace kapro::lista
