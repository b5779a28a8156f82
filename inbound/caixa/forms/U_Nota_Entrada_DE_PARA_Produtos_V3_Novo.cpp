/*
 * Builds and drives the window that turns one received XML document into an entry invoice, with
 * imp_ as the working model and the memory tables as its copy on screen. The caller sets company,
 * key and kind and then calls ExecutaWS, which shows the header, titles and related documents; the
 * items come later, once a date and a category lead to Mapeia and MostraItens. At save,
 * B_GravaClick reads sections, items, distribution and titles back into imp_ and hands it to
 * Grava. The derived form reuses this flow and changes the names shown and the GeracaoAnterior
 * flag, on which several methods branch. The end of the code registers both forms by name and
 * keeps one reusable form for batch work.
 */
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <QPointer>
#include <QShortcut>
#include <algorithm>
#include <tuple>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/U_Library.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/caixa/caixa_entrada.h"
#include "inbound/caixa/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "inbound/caixa/forms/danfe_servidor.h"
#include "inbound/caixa/forms/formularios_caixa.h"
#include "inbound/caixa/forms/grade_caixa.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/importacao/distribuicao_custo.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "inbound/importacao/primeira_geracao.h"
#include "inbound/importacao/secoes_importacao.h"
#include "inbound/importacao/sql_importacao.h"
#include "inbound/validacao_nota_entrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using caixa::Adiciona;

using caixa::Aviso;
using entrada::importacao::TItemImportacao;
using entrada::importacao::TTituloImportacao;

// The grid column is named after its field with "col" in front, so IcmsPara becomes colIcmsPara;
// ReducaoIcmsValidate finds its column by such a name. A column is read-only unless editavel is
// passed as true.
ui::GridColumn Col(const char* campo, const char* legenda, int largura, bool editavel = false,
                   const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.Editable = editavel;
  c.DisplayFormat = formato;
  return c;
}

// Zero becomes an empty text, so a code that is not set shows as a blank cell, while 123 gives
// "123". The format has no decimals, which suits codes and ids but not quantities. The readers of
// these cells use atof, which turns the blank back into 0.
std::string Numero(double v) {
  return v == 0 ? std::string() : FormatFloat("0", v);
}

// The items' columns as the form opens.
std::vector<ui::GridColumn> ColunasItens() {
  ui::GridColumn agrupa = Col("AgruparMaterial", "Agrupar Qtde", 84, true);
  agrupa.CheckBox = true;
  // Opens as read-only; AplicacaoDiretaDoMaterial makes the column editable after a material has
  // been searched that is not a direct application by itself.
  ui::GridColumn aplicacao = Col("AplicacaoDireta", "Aplicação Direta", 100);
  aplicacao.CheckBox = true;
  // Shown for a category whose items name the remittance they return.
  ui::GridColumn remessa = Col("NotaRemessa", "Nota Remessa", 90, true);
  // MostraSecoesCategoria makes it visible when vRealizaApontamentoRetornoNotaRemessa is 1.
  remessa.Visible = false;
  // The order here is the order on screen. The handlers of this grid translate a column index into
  // its FieldName first, so a column can be moved without changing them. Reinicia asks for this
  // list again, which undoes the visibility and edit rights that the previous document's category
  // and materials had set.
  return {Col("id_item", "Item", 40),
          Col("ProdutoDe", "Produto De", 84),
          Col("ProdutoDescricao", "Descrição", 250),
          Col("UnidadeMedida", "Un.", 40),
          Col("ProdutoQtde", "Qtde", 70, false, "#,###,##0.00"),
          Col("ProdutoValor", "Valor", 85, false, "###,###,##0.00"),
          Col("ProdutoPara", "Produto Para", 90, true),
          Col("DescricaoProdutoPara", "Descrição Para", 170),
          remessa,
          agrupa,
          Col("CfopDe", "CFOP De", 66),
          Col("CfopPara", "CFOP Para", 74, true),
          Col("IcmsDe", "ICMS De", 66),
          Col("IcmsPara", "ICMS Para", 74, true),
          Col("AliquotaIcms", "Alíq.", 50, false, "0.00"),
          Col("ReducaoIcms", "% Redução", 74, true, "0.00"),
          Col("IpiDe", "IPI De", 56),
          Col("IpiPara", "IPI Para", 66, true),
          Col("AliquotaIPI", "Alíq.", 50, false, "0.00"),
          Col("CofinsDe", "Pis/Cofins De", 92),
          Col("CofinsPara", "Pis/Cofins Para", 100, true),
          Col("AliquotaPis", "Alíq.PIS", 64, false, "0.0000"),
          Col("AliquotaCofins", "Alíq.COF", 64, false, "0.0000"),
          Col("UnidadeMaterial", "Un. Compra", 78),
          Col("QtdeCxPc", "Qtde Cx/Pç", 80, true, "0"),
          Col("QuantidadeCompra", "Qtde Compra", 90, false, "#,0.000"),
          Col("FatorConversao", "Fator", 60, true, "0.####"),
          Col("QuantidadeConvertida", "Qtde Estoque", 90, false, "#,0.000"),
          Col("CodigoAlmoxarifado", "Almox.", 55, true),
          aplicacao};
}

}  // namespace

// Creates controls and tables first and attaches the grid and table handlers near the end, because
// those handlers reach for controls such as GBDistribuicao that must exist by then. Each memory
// table gets its fields before CreateDataSet, and several of them are later filled by position, so
// the order of the AddFieldDef calls is part of the contract with the methods that add rows.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(
    db::Connection& conn, QWidget* owner)
    : TF_Global_Form(owner), Divergencias(conn, true), conn_(conn) {
  setObjectName("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo");
  SetCaption("Importação de XML CTe 3.00 e NFe 4.00");
  resize(1180, 660);
  B_Novo = ToolBar1->AddButton("B_Novo", "&Imprimir Divergencias");
  B_Novo->setVisible(false);
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  // The button itself stays hidden, so the Insert key is the way in. Going through Click keeps one
  // handler, with its RunAction wrapping, for both.
  auto* novo = new QShortcut(QKeySequence(Qt::Key_Insert), this);
  QObject::connect(novo, &QShortcut::activated, this, [this] { B_Novo->Click(); });
  B_Grava = ToolBar1->AddButton("B_Grava", "&Importar", "Importar o XML e gerar a nota de entrada");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");

  auto* cab = new ui::Panel("pnlCabecalho", Client());
  L_Documento = new ui::Label("L_Documento", "", cab);
  L_Remetente = new ui::Label("L_Remetente", "", cab);
  L_Valor = new ui::Label("L_Valor", "", cab);
  edt_Data = new ui::Edit("edt_Data", cab, ui::cls::TcxDateEdit);
  edt_DataEmi = new ui::Edit("edt_DataEmi", cab);
  edt_CategoriaEntrada = new ui::Edit("edt_CategoriaEntrada", cab);
  edt_CategoriaEntrada->setAlignment(Qt::AlignRight);
  b_Pesquisa = new ui::SpeedButton("b_Pesquisa", "", cab);
  btnPreview = new ui::SpeedButton("btnPreview", "&DANFE", cab);
  btnPreview->setVisible(false);
  btnVisualizaRegrasImpostos =
      new ui::SpeedButton("btnVisualizaRegrasImpostos", "Visualizar Regras de Impostos", cab);
  btnVisualizaRegrasImpostos->setVisible(false);
  ui::SetGlyph(b_Pesquisa, ui::Glyph::Ellipsis);
  lblCategoria = new ui::Label("lblCategoria", "", cab);
  lbPreenchimento =
      new ui::Label("lbPreenchimento",
                    "* Preencher a Data de Entrada e Categoria para os ítens serem exibidos", cab);
  lbPreenchimento->setStyleSheet("color: #FF0000");
  auto* agrupar = new ui::Label("lblAgrupar",
                                "*Agrupar Qtde: Não somar a quantidade ao fazer a importação", cab);
  gbOrdemCompra = new ui::GroupBox("gbOrdemCompra", "Ordem Compra", cab);
  Memo_OrdemCompra = new ui::Memo("Memo_OrdemCompra", gbOrdemCompra);
  Memo_OrdemCompra->setToolTip("Ano/Número de cada ordem de compra, uma por linha");
  Memo_OrdemCompra->setFixedHeight(56);
  ui::Lay(gbOrdemCompra, ui::Column({ui::Chars(Memo_OrdemCompra, 14)}));
  gbBoletimOcorrencia = new ui::GroupBox("gbBoletimOcorrencia", "Boletim Ocorrência", cab);
  GRB_RegraFinanceira =
      new ui::RadioGroup("GRB_RegraFinanceira", "Regra Financeira", gbBoletimOcorrencia);
  GRB_RegraFinanceira->SetItems({"Reembolso", "Compensação"});
  // btnAdicionaBOClick adds its rows by position: id, date, order, physical reception, invoice
  // number, kind of return. A field inserted here has to be inserted there at the same place. The
  // physical reception is held in the table without a grid column.
  RxMemoryBO.AddFieldDef("ID_BOLETIM_OCORRENCIA_DEV", data::FieldType::Float);
  RxMemoryBO.AddFieldDef("DATA", data::FieldType::Date);
  RxMemoryBO.AddFieldDef("SEQUENCIAL_PEDIDO", data::FieldType::Float);
  RxMemoryBO.AddFieldDef("DESC_RECEPCAO_FISICA", data::FieldType::String, 3);
  RxMemoryBO.AddFieldDef("NF", data::FieldType::String, 20);
  RxMemoryBO.AddFieldDef("TIPO_DEVOLUCAO", data::FieldType::String, 10);
  RxMemoryBO.CreateDataSet();
  cxGridBO = new ui::DBGrid("cxGridBO", gbBoletimOcorrencia);
  cxGridBO->SetReadOnly(true);
  cxGridBO->SetDataSource(&DS_BO);
  cxGridBO->SetColumns({Col("ID_BOLETIM_OCORRENCIA_DEV", "B.O.", 60, false, "0"),
                        Col("DATA", "Data", 76), Col("SEQUENCIAL_PEDIDO", "Pedido", 60, false, "0"),
                        Col("NF", "N.F.", 60), Col("TIPO_DEVOLUCAO", "Tipo Devolução", 96)});
  cxGridBO->setFixedHeight(80);
  cxGridBO->setMinimumWidth(380);
  btnAdicionaBO = new ui::SpeedButton("btnAdicionaBO", "+", gbBoletimOcorrencia);
  btnAdicionaBO->setToolTip("Adiciona registro ");
  btnExcluiBO = new ui::SpeedButton("btnExcluiBO", "-", gbBoletimOcorrencia);
  btnExcluiBO->setToolTip("Exclui registro ");
  ui::Lay(gbBoletimOcorrencia,
          ui::Row({ui::Grow(cxGridBO), ui::Column({btnAdicionaBO, btnExcluiBO, ui::Stretch()}),
                   GRB_RegraFinanceira}));
  gbContratoDespesas = new ui::GroupBox("gbContratoDespesas", "Contrato Despesas", cab);
  edtContrato = new ui::Edit("edtContrato", gbContratoDespesas);
  edtParcela = new ui::Edit("edtParcela", gbContratoDespesas);
  edtDataVencimento = new ui::Edit("edtDataVencimento", gbContratoDespesas);
  QFont negrito = edtDataVencimento->font();
  negrito.setBold(true);
  edtDataVencimento->setFont(negrito);
  edtParcela->setEnabled(false);
  btnContrato = new ui::SpeedButton("btnContrato", "", gbContratoDespesas);
  ui::SetGlyph(btnContrato, ui::Glyph::Ellipsis);
  btnParcela = new ui::SpeedButton("btnParcela", "", gbContratoDespesas);
  ui::SetGlyph(btnParcela, ui::Glyph::Ellipsis);
  txtContrato = new ui::Label("txtContrato", "", gbContratoDespesas);
  txtContrato->SetMinimumTextWidth(200);
  txtValor = new ui::Label("txtValor", "", gbContratoDespesas);
  txtValor->SetMinimumTextWidth(90);
  ui::Lay(gbContratoDespesas,
          ui::Fields(
              {{"lblContrato", "Contrato", {ui::Chars(edtContrato, 8), btnContrato, txtContrato}},
               {"lblParcela", "Parcela", {ui::Chars(edtParcela, 8), btnParcela, txtValor}},
               {"lblDataVencimento", "Vencimento", {ui::Chars(edtDataVencimento, 10)}}}));
  // This table is used as a single record for the contract of expenses. The fields must be defined
  // and the data set created before ContratoInicial, which appends that record.
  for (const char* c : {"CODIGO_FORNECEDOR", "SEQUENCIAL_NOTA_ENTRADA", "ID_CONTRATO",
                        "VALOR_TITULO", "SEQUENCIAL_TITULO_PAGAR"})
    contrato_.AddFieldDef(c, data::FieldType::Float);
  contrato_.AddFieldDef("SITUACAO", data::FieldType::String, 1);
  contrato_.AddFieldDef("DESCRICAO_CONTRATO", data::FieldType::String, 100);
  contrato_.AddFieldDef("NUMERO_TITULO", data::FieldType::String, 20);
  contrato_.AddFieldDef("VENCIMENTO_PARCELA", data::FieldType::Date);
  contrato_.AddFieldDef("DATA_ENTRADA", data::FieldType::Date);
  contrato_.CreateDataSet();
  ContratoInicial();
  gbOrdemCompraAnimais = new ui::GroupBox("gbOrdemCompraAnimais", "Ordem Compra Animais", cab);
  // Filled by position in btnAdicionaOcAnimaisClick, in this order of four fields;
  // LeSecoesCategoria later takes just the ID_ORDEM_COMPRA_GADO of each row.
  RxMemoryOcAnimais.AddFieldDef("ID_ORDEM_COMPRA_GADO", data::FieldType::Float);
  RxMemoryOcAnimais.AddFieldDef("PECUARISTA", data::FieldType::String, 100);
  RxMemoryOcAnimais.AddFieldDef("PROPRIEDADE", data::FieldType::String, 100);
  RxMemoryOcAnimais.AddFieldDef("VALOR_TOTAL", data::FieldType::Float);
  RxMemoryOcAnimais.CreateDataSet();
  cxGridOcAnimais = new ui::DBGrid("cxGridOcAnimais", gbOrdemCompraAnimais);
  cxGridOcAnimais->SetReadOnly(true);
  cxGridOcAnimais->SetDataSource(&DS_OcAnimais);
  cxGridOcAnimais->SetColumns({Col("ID_ORDEM_COMPRA_GADO", "Número", 60, false, "0"),
                               Col("PECUARISTA", "Pecuarista", 150),
                               Col("PROPRIEDADE", "Propriedade", 130),
                               Col("VALOR_TOTAL", "Valor Total", 90, false, " ,0.00;-,0.00")});
  cxGridOcAnimais->setFixedHeight(80);
  cxGridOcAnimais->setMinimumWidth(450);
  btnAdicionaOcAnimais = new ui::SpeedButton("btnAdicionaOcAnimais", "+", gbOrdemCompraAnimais);
  btnAdicionaOcAnimais->setToolTip("Adiciona registro ");
  btnExcluiOcAnimais = new ui::SpeedButton("btnExcluiOcAnimais", "-", gbOrdemCompraAnimais);
  btnExcluiOcAnimais->setToolTip("Exclui registro ");
  ui::Lay(gbOrdemCompraAnimais,
          ui::Row({ui::Grow(cxGridOcAnimais),
                   ui::Column({btnAdicionaOcAnimais, btnExcluiOcAnimais, ui::Stretch()})}));
  // The four category sections start hidden, since which of them apply is known only after a
  // category has been entered; MostraSecoesCategoria then decides.
  for (ui::GroupBox* g :
       {gbOrdemCompra, gbBoletimOcorrencia, gbContratoDespesas, gbOrdemCompraAnimais})
    g->setVisible(false);
  L_Remetente->SetMinimumTextWidth(360);
  lblCategoria->SetMinimumTextWidth(260);
  ui::Lay(
      cab,
      ui::Column(
          {ui::Row({ui::Fields({{"lblDocumento", "Documento", {L_Documento}},
                                {"lblRemetente", "Remetente", {L_Remetente}},
                                {"lblValor", "Valor", {L_Valor}}}),
                    ui::Fields({{"lblData", "Data Entrada", {ui::Chars(edt_Data, 10)}},
                                {"lblDataEmi", "Data Emissão", {ui::Chars(edt_DataEmi, 10)}},
                                {"lblCategoriaEntrada",
                                 "Categoria Entrada",
                                 {ui::Chars(edt_CategoriaEntrada, 6), b_Pesquisa, lblCategoria}}}),
                    ui::Column({btnPreview, btnVisualizaRegrasImpostos, ui::Stretch()}),
                    ui::Stretch(), gbOrdemCompra, gbBoletimOcorrencia, gbContratoDespesas,
                    gbOrdemCompraAnimais}),
           lbPreenchimento, agrupar}));

  // One row stands for one element of imp_.Itens, and Linha keeps that element's index.
  // MostraItens passes 32 values by position, matching the 32 fields defined here, so a new field
  // has to go to the same place in both lists. The codes of material and warehouse are text, which
  // lets an unset one be blank instead of 0.
  RxMemoryData.AddFieldDef("Linha", data::FieldType::Integer);
  RxMemoryData.AddFieldDef("id_item", data::FieldType::Integer);
  RxMemoryData.AddFieldDef("ProdutoDe", data::FieldType::String, 60);
  RxMemoryData.AddFieldDef("ProdutoDescricao", data::FieldType::String, 40);
  RxMemoryData.AddFieldDef("UnidadeMedida", data::FieldType::String, 6);
  RxMemoryData.AddFieldDef("ProdutoQtde", data::FieldType::Float);
  RxMemoryData.AddFieldDef("ProdutoValor", data::FieldType::Float);
  RxMemoryData.AddFieldDef("ProdutoPara", data::FieldType::String, 10);
  RxMemoryData.AddFieldDef("DescricaoProdutoPara", data::FieldType::String, 60);
  RxMemoryData.AddFieldDef("AgruparMaterial", data::FieldType::String, 1);
  for (const char* c :
       {"CfopDe", "CfopPara", "IcmsDe", "IcmsPara", "IpiDe", "IpiPara", "CofinsDe", "CofinsPara"})
    RxMemoryData.AddFieldDef(c, data::FieldType::String, 6);
  RxMemoryData.AddFieldDef("UnidadeMaterial", data::FieldType::String, 6);
  RxMemoryData.AddFieldDef("QuantidadeConvertida", data::FieldType::Float);
  RxMemoryData.AddFieldDef("CodigoAlmoxarifado", data::FieldType::String, 10);
  RxMemoryData.AddFieldDef("AplicacaoDireta", data::FieldType::Integer);
  RxMemoryData.AddFieldDef("QuantidadeCompra", data::FieldType::Float);
  RxMemoryData.AddFieldDef("ReducaoIcms", data::FieldType::Float);
  RxMemoryData.AddFieldDef("QtdeCxPc", data::FieldType::Float);
  RxMemoryData.AddFieldDef("NotaRemessa", data::FieldType::String, 20);
  RxMemoryData.AddFieldDef("SequencialNotaSaida", data::FieldType::Float);
  RxMemoryData.AddFieldDef("FatorConversao", data::FieldType::Float);
  for (const char* c : {"AliquotaIcms", "AliquotaIPI", "AliquotaPis", "AliquotaCofins"})
    RxMemoryData.AddFieldDef(c, data::FieldType::Float);
  RxMemoryData.CreateDataSet();
  cxGrid1 = new ui::DBGrid("cxGrid1", Client());
  cxGrid1->SetDataSource(&DS_Itens);
  cxGrid1->SetColumns(ColunasItens());

  // MostraTitulos fills these nine fields by position. Sequencial and SequencialTitulo have no
  // grid column: the first numbers the rows, the second ties an advance to the title that already
  // exists.
  RxMTitulos.AddFieldDef("Fornecedor", data::FieldType::Float);
  RxMTitulos.AddFieldDef("RazaoSocial", data::FieldType::String, 100);
  RxMTitulos.AddFieldDef("NumeroDuplicata", data::FieldType::String, 7);
  RxMTitulos.AddFieldDef("Valor", data::FieldType::Float);
  RxMTitulos.AddFieldDef("Sequencial", data::FieldType::Integer);
  RxMTitulos.AddFieldDef("DataVencimento", data::FieldType::Date);
  RxMTitulos.AddFieldDef("Aprovado", data::FieldType::Integer);
  RxMTitulos.AddFieldDef("Adiantamento", data::FieldType::Integer);
  RxMTitulos.AddFieldDef("SequencialTitulo", data::FieldType::Float);
  // Worked out from Adiantamento whenever the row is calculated, so it takes no place in the
  // positional rows of MostraTitulos and LeTitulosDaGrade does not read it.
  RxMTitulos.CalculatedFields.push_back({"AdiantamentoDescricao", data::FieldType::String, 40});
  RxMTitulos.OnCalcFields = [](data::DataSet& d) {
    d.FieldByName("AdiantamentoDescricao")
        .SetAsString(d.FieldByName("Adiantamento").AsInteger() == 1 ? "Adiantamento" : "");
  };
  // An advance is settled as it stands: editing its row is refused without a word.
  RxMTitulos.BeforeEdit = [](data::DataSet& d) {
    // This stops code as well as typing: a call of Edit on such a row, like the one in
    // RxMTitulosfornecedorChange, ends here too. Deleting the row is not an edit and is not held
    // back by this handler.
    if (d.FieldByName("Adiantamento").AsInteger() == 1) Abort();
  };
  RxMTitulos.CreateDataSet();
  cxGrid2 = new ui::DBGrid("cxGrid2", Client());
  cxGrid2->SetDataSource(&DS_Titulos);
  cxGrid2->SetColumns(
      {Col("Fornecedor", "Fornecedor", 80, true, "0"), Col("RazaoSocial", "Razão Social", 260),
       Col("NumeroDuplicata", "Duplicata", 80, true),
       Col("DataVencimento", "Data Vencimento", 110, true),
       Col("Valor", "Valor", 110, true, "###,###,###,##0.00"), Col("Aprovado", "Aprovado", 70),
       Col("AdiantamentoDescricao", "Adiantamento", 100)});
  // No highlight: the current row keeps black text on the window's background.
  cxGrid2->setStyleSheet(
      "QTableView { selection-background-color: palette(base); selection-color: black; }");
  // Paints the text of advances blue. The record is looked up by its visible position, without
  // moving the table's current row; a position that has no record gets the normal text colour.
  cxGrid2->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    const data::Record* r = RxMTitulos.VisibleRecord(posicao);
    const int campo = RxMTitulos.FieldByName("Adiantamento").Index();
    texto = r != nullptr && r->values[campo].AsInteger() == 1
                ? QColor(Qt::blue)
                : palette().color(QPalette::WindowText);
  };
  // Column 0 is Fornecedor by its place in SetColumns. Moving it would also mean changing the 0 in
  // the F3 handler below and in sbInserirTituloClick, which puts the cursor on that column.
  cxGrid2->OnCellEdited = [this](int coluna, const Variant&) {
    if (coluna == 0) RunAction([this] { RxMTitulosfornecedorChange(); });
  };
  cxGrid2->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3 || cxGrid2->SelectedIndex() != 0) return;
    key = 0;
    RunAction([this] { cxGrid2DBTableView1FornedeorPropertiesButtonClick(); });
  };
  sbInserirTitulo = new ui::SpeedButton("sbInserirTitulo", "Inclui Titulo", Client());
  sbExcluirTitulo = new ui::SpeedButton("sbExcluirTitulo", "Exclui Titulo", Client());
  sbInserirTitulo->OnClick = [this] { RunAction([this] { sbInserirTituloClick(); }); };
  sbExcluirTitulo->OnClick = [this] { RunAction([this] { sbExcluirTituloClick(); }); };
  // The grid's menu clicks the buttons, which do nothing while they are off.
  cxGrid2->Popup = new ui::PopupMenu("PopupMenuTitulos", this);
  for (auto [nome, legenda, botao] : {std::tuple{"Adiciona1", "Adiciona", sbInserirTitulo},
                                      std::tuple{"Exclui1", "Exclui", sbExcluirTitulo}})
    cxGrid2->Popup->Add(nome, legenda, QKeySequence(), [botao] {
      if (botao->isEnabled()) botao->Click();
    });
  auto* titulos = new ui::Label("lblTitulos", "Títulos a Pagar", Client());

  gbDocumentos = new ui::GroupBox("gbDocumentos", "Documentos Referenciados", Client());
  for (const char* c :
       {"chaveacesso", "DataEmissao", "serie", "Nota", "Mod", "especie", "tipo_doc", "situacao"})
    RxMemoryDocRelacionados.AddFieldDef(c, data::FieldType::String, 44);
  RxMemoryDocRelacionados.AddFieldDef("Valor", data::FieldType::Float);
  RxMemoryDocRelacionados.AddFieldDef("sequencial_nota", data::FieldType::Float);
  RxMemoryDocRelacionados.AddFieldDef("NotaNaoEncontrada", data::FieldType::Integer);
  RxMemoryDocRelacionados.CreateDataSet();
  cxGridDocumentos = new ui::DBGrid("cxGridDocumentos", gbDocumentos);
  cxGridDocumentos->SetReadOnly(true);
  cxGridDocumentos->SetDataSource(&DS_DocRelacionados);
  cxGridDocumentos->SetColumns({Col("Nota", "Nota", 80), Col("DataEmissao", "Data Emissão", 86),
                                Col("especie", "Espécie", 56), Col("serie", "Série", 44),
                                Col("Mod", "Mod.", 40), Col("tipo_doc", "Tipo", 70),
                                Col("Valor", "Valor", 90, false, "###,###,##0.00"),
                                Col("chaveacesso", "Chave de Acesso", 300)});
  cxGridDocumentos->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    // The table holds the import's documents in their order.
    const auto& docs = imp_.DocumentosReferenciados;
    // The row position serves directly as an index into DocumentosReferenciados, which holds as
    // long as this table is neither sorted nor filtered. The range check is needed because the two
    // can differ in length for a while: during ExecutaWS, imp_ already has the new document while
    // the table still has the rows of the former one.
    if (posicao < 0 || posicao >= static_cast<int>(docs.size())) return;
    std::string aviso;
    switch (entrada::importacao::AvisoDoDocumento(docs[static_cast<size_t>(posicao)], aviso)) {
      case entrada::importacao::AvisoDocumento::NaoEncontrado:
        texto = QColor(Qt::red);
        break;
      case entrada::importacao::AvisoDocumento::SaidaNaoAutorizada:
        texto = QColor(Qt::blue);
        break;
      case entrada::importacao::AvisoDocumento::Nenhum:
        break;
    }
  };
  pnlDocRefNaoEncontrado = new ui::Panel("pnlDocRefNaoEncontrado", gbDocumentos);
  lbDocRefNaoEncontrado = new ui::Label("lbDocRefNaoEncontrado", "", pnlDocRefNaoEncontrado);
  lbDocRefNaoEncontrado->setStyleSheet("color: #FF0000");
  ui::Lay(pnlDocRefNaoEncontrado, ui::Row({lbDocRefNaoEncontrado, ui::Stretch()}));
  pnlDocRefNaoEncontradoSaida = new ui::Panel("pnlDocRefNaoEncontradoSaida", gbDocumentos);
  auto* saida = new ui::Label("lbDocRefNaoEncontradoSaida",
                              "Documento referenciado como Nota de Saída não autorizado.",
                              pnlDocRefNaoEncontradoSaida);
  saida->setStyleSheet("color: #0000FF");
  ui::Lay(pnlDocRefNaoEncontradoSaida, ui::Row({saida, ui::Stretch()}));
  ui::Lay(gbDocumentos, ui::Column({ui::Grow(cxGridDocumentos), pnlDocRefNaoEncontrado,
                                    pnlDocRefNaoEncontradoSaida}));
  pnlGerandoNota = new ui::Panel("pnlGerandoNota", Client());
  ui::Lay(pnlGerandoNota,
          ui::Row({new ui::Label("lbGerandoNota", "Aguarde, criando nota!", pnlGerandoNota)}));
  // The panel is left out of the layout built further down, so it keeps this fixed point and
  // floats over the grids; Atualiza raises it above them before showing it.
  pnlGerandoNota->move(400, 264);
  pnlGerandoNota->setVisible(false);
  for (QWidget* w : std::initializer_list<QWidget*>{gbDocumentos, pnlDocRefNaoEncontrado,
                                                    pnlDocRefNaoEncontradoSaida})
    w->setVisible(false);

  RxMDistribuicaoCusto.AddFieldDef("CodigoContaContabil", data::FieldType::Float);
  RxMDistribuicaoCusto.AddFieldDef("ContaContabil", data::FieldType::String, 100);
  RxMDistribuicaoCusto.AddFieldDef("CodigoObjetoCusto", data::FieldType::String, 7);
  RxMDistribuicaoCusto.AddFieldDef("ObjetoCusto", data::FieldType::String, 19);
  RxMDistribuicaoCusto.AddFieldDef("Valor", data::FieldType::Float);
  RxMDistribuicaoCusto.AddFieldDef("ProdutoPara", data::FieldType::String, 10);
  RxMDistribuicaoCusto.AddFieldDef("CodigoAlmoxarifado", data::FieldType::Float);
  RxMDistribuicaoCusto.AddFieldDef("id_item", data::FieldType::Integer);
  RxMDistribuicaoCusto.CreateDataSet();
  // Lets through the distribution rows whose material is that of the current item row. Both codes
  // are text and are compared as integers, so "0123" matches "123" and a blank counts as 0. The
  // answer depends on the current row of RxMemoryData, not just on the row tested, so the filter
  // has to be applied again whenever that row changes; RxMemoryDataAfterScroll does so.
  RxMDistribuicaoCusto.OnFilterRecord = [this](data::DataSet& d, bool& aceita) {
    aceita = std::atoi(d.FieldByName("ProdutoPara").AsString().c_str()) ==
             std::atoi(RxMemoryData.FieldByName("ProdutoPara").AsString().c_str());
  };

  GBDistribuicao = new ui::GroupBox("GBDistribuicao", "Distribuição Financeira", Client());
  cxGridDBDistribuicaoFinanceira = new ui::DBGrid("cxGridDBDistribuicaoFinanceira", GBDistribuicao);
  cxGridDBDistribuicaoFinanceira->SetDataSource(&DS_DistribuicaoCusto);
  ui::GridColumn valor = Col("Valor", "Valor", 100, true, ",0.00");
  valor.Footer = ui::Summary::Sum;
  valor.FooterFormat = "###,###,###,##0.00";
  cxGridDBDistribuicaoFinanceira->SetColumns({Col("CodigoContaContabil", "Código", 70, true, "0"),
                                              Col("ContaContabil", "Conta Contábil", 260),
                                              Col("CodigoObjetoCusto", "Código", 70, true),
                                              Col("ObjetoCusto", "Objeto Custo", 160), valor});
  BIncluirDistribuicao = new ui::SpeedButton("BIncluirDistribuicao", "+", GBDistribuicao);
  BIncluirDistribuicao->setToolTip("Inclui Distribuição Financeira");
  BExcluirDistribuicao = new ui::SpeedButton("BExcluirDistribuicao", "-", GBDistribuicao);
  BExcluirDistribuicao->setToolTip("Exclui Distribuição Financeira");
  ui::Lay(GBDistribuicao,
          ui::Row({ui::Grow(cxGridDBDistribuicaoFinanceira),
                   ui::Column({BIncluirDistribuicao, BExcluirDistribuicao, ui::Stretch()})}));
  GBDistribuicao->setVisible(false);
  ui::Lay(Client(), ui::Column({cab, ui::Grow(cxGrid1, 3),
                                ui::Row({titulos, ui::Stretch(), sbInserirTitulo, sbExcluirTitulo}),
                                ui::Grow(cxGrid2, 1), ui::Grow(gbDocumentos, 1),
                                ui::Grow(GBDistribuicao, 1)}));
  // Attached at this point because the handler shows or hides GBDistribuicao and filters the
  // distribution table, both of which now exist.
  RxMemoryData.AfterScroll = [this](data::DataSet&) { RxMemoryDataAfterScroll(); };
  // Sends an edited cell to its handler by field name. antes is the value before the edit, which
  // the CFOP and tax situation validators put back when they refuse the new one. A field without a
  // branch here, such as CodigoAlmoxarifado or AgruparMaterial, stays in the row alone until
  // LeItensDaGrade reads it at the save.
  cxGrid1->OnCellEdited = [this](int coluna, const Variant& antes) {
    const std::string campo = cxGrid1->Model()->Columns().at(static_cast<size_t>(coluna)).FieldName;
    if (campo == "ProdutoPara") RunAction([this] { ProdutoParaChange(); });
    if (campo == "NotaRemessa") RunAction([this] { NotaRemessaValidate(); });
    if (campo == "IcmsPara" || campo == "IpiPara" || campo == "CofinsPara")
      RunAction([this, campo, antes] { SituacaoParaValidate(campo, antes); });
    if (campo == "CfopPara") RunAction([this, antes] { CfopParaValidate(antes); });
    if (campo == "ReducaoIcms") RunAction([this] { ReducaoIcmsValidate(); });
    if (campo == "FatorConversao") RunAction([this] { FatorConversaoChange(); });
    if (campo == "AplicacaoDireta")
      RunAction([this] {
        // The box goes straight to the item. The scroll handler is then called by hand, because
        // the current row is the same but the distribution panel has to appear or vanish with the
        // box.
        ItemAtual().AplicacaoDireta = RxMemoryData.FieldByName("AplicacaoDireta").AsInteger();
        RxMemoryDataAfterScroll();
      });
  };
  // F3 searches the focused "Para" column of an NF-e while the entry taxes are not automatic.
  cxGrid1->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3 || RxMemoryData.IsEmpty()) return;
    const int coluna = cxGrid1->SelectedIndex();
    const auto& colunas = cxGrid1->Model()->Columns();
    if (coluna < 0 || coluna >= static_cast<int>(colunas.size())) return;
    // From here the key counts as handled, even if the next line ends the matter: on a CT-e, or
    // with automatic entry taxes, F3 on a column does nothing at all.
    key = 0;
    if (imp_.Documento.CTe || imp_.ImpostoEntradaAutomatico) return;
    const std::string campo = colunas[static_cast<size_t>(coluna)].FieldName;
    RunAction([this, campo] { PesquisaColuna(campo); });
  };
  cxGridDBDistribuicaoFinanceira->OnCellEdited = [this](int coluna, const Variant& antes) {
    // Marks the current distribution row as typed, so that ChecaDistribuicaoDigitada has something
    // to check when the row is left. The scroll and delete handlers below take the mark away
    // again.
    DistribuicaoDigitada = true;
    RunAction([this, coluna, antes] { DistribuicaoEditada(coluna, antes); });
  };
  // A typed row is checked when it is left, as a grid posts its row; a deleted one is not.
  RxMDistribuicaoCusto.BeforeScroll = [this](data::DataSet&) { ChecaDistribuicaoDigitada(); };
  RxMDistribuicaoCusto.AfterScroll = [this](data::DataSet&) { DistribuicaoDigitada = false; };
  RxMDistribuicaoCusto.BeforeDelete = [this](data::DataSet&) { DistribuicaoDigitada = false; };
  // Going to another item also leaves the distribution row, because the filter follows the item's
  // material. The check therefore runs before the move, while the current item is still the one to
  // which the typed row belongs.
  RxMemoryData.BeforeScroll = [this](data::DataSet&) { ChecaDistribuicaoDigitada(); };
  cxGridDBDistribuicaoFinanceira->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    const int coluna = cxGridDBDistribuicaoFinanceira->SelectedIndex();
    // By the order in SetColumns above, 0 is the code of the account and 2 the code of the cost
    // object. In the other columns F3 is left unhandled.
    if (coluna != 0 && coluna != 2) return;
    key = 0;
    RunAction([this, coluna] {
      if (coluna == 0)
        cxGrid5DBCodigoContaContabilPropertiesButtonClick();
      else
        cxGrid5DBCodObjetoCustoPropertiesButtonClick();
    });
  };
  BIncluirDistribuicao->OnClick = [this] { RunAction([this] { BIncluirDistribuicaoClick(); }); };
  BExcluirDistribuicao->OnClick = [this] { RunAction([this] { BExcluirDistribuicaoClick(); }); };

  B_Grava->OnClick = [this] { RunAction([this] { B_GravaClick(); }); };
  B_Sair->OnClick = [this] { Close(); };
  // Qt sends editingFinished on Enter and on loss of focus, so the handler can run again for a
  // category that has not changed. It copes with that: once imp_.Categoria is set it calls
  // TrocaCategoria instead of mapping the document a second time.
  connect(edt_CategoriaEntrada, &QLineEdit::editingFinished, this,
          [this] { RunAction([this] { edt_CategoriaEntradaExit(); }); });
  connect(edt_Data, &QLineEdit::textChanged, this, [this] {
    RunAction([this] { edt_DataChange(); });
    connect(edt_CategoriaEntrada, &QLineEdit::textChanged, this,
            [this] { MostraAvisoPreenchimento(); });
  });
  // Ties F3 in an edit to the search button beside it. A disabled button leaves the key unhandled.
  // The pointers are captured by value, as e and b are parameters that are gone once the lambda
  // returns.
  const auto f3 = [](ui::Edit* e, ui::SpeedButton* b) {
    e->OnKeyDown = [b](int& key, int) {
      if (key != Qt::Key_F3 || !b->isEnabled()) return;
      key = 0;
      b->Click();
    };
  };
  f3(edt_CategoriaEntrada, b_Pesquisa);
  f3(edtContrato, btnContrato);
  f3(edtParcela, btnParcela);
  b_Pesquisa->OnClick = [this] { RunAction([this] { b_PesquisaClick(); }); };
  btnPreview->OnClick = [this] {
    // Company and key are read at the time of the click, so a form reused after Reinicia opens the
    // DANFE of its present document.
    RunAction([this] { entrada::caixa::AbreDanfeDoServidor(conn_, CodigoEmpresa, nChaveAcesso); });
  };
  btnVisualizaRegrasImpostos->OnClick = [this] {
    RunAction([this] { btnVisualizaRegrasImpostosClick(); });
  };
  btnAdicionaBO->OnClick = [this] { RunAction([this] { btnAdicionaBOClick(); }); };
  btnExcluiBO->OnClick = [this] { RunAction([this] { btnExcluiBOClick(); }); };
  btnAdicionaOcAnimais->OnClick = [this] { RunAction([this] { btnAdicionaOcAnimaisClick(); }); };
  btnExcluiOcAnimais->OnClick = [this] { RunAction([this] { btnExcluiOcAnimaisClick(); }); };
  btnContrato->OnClick = [this] { RunAction([this] { btnContratoClick(); }); };
  btnParcela->OnClick = [this] { RunAction([this] { btnParcelaClick(); }); };
  edtContrato->OnExit = [this] { RunAction([this] { edtContratoExit(); }); };
  edtDataVencimento->OnExit = [this] { RunAction([this] { edtDataVencimentoExit(); }); };
}

// DestroyControls runs in the destructor's body, when the tables, the data sources and imp_, which
// the handlers use through this, still exist. Members are destroyed only after the body, so
// leaving the controls until later would let them outlive the data they are bound to.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::~TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo() {
  DestroyControls();
}

// Appends the record from which the contract section starts, with situation "A" and no entry
// invoice yet. It expects an empty, created table: the constructor and Reinicia call it after
// CreateDataSet, and a second call without that in between would leave two records.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ContratoInicial() {
  contrato_.Append();
  contrato_.FieldByName("SITUACAO").SetAsString("A");
  contrato_.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(0);
  contrato_.Post();
}

// Brings a used form back to the state the constructor leaves, so that FormImportacaoDoLote can
// hand it out for the next document. Whatever an import changes in the form has to be reset here,
// or the next document inherits it. GeracaoAnterior and AtualizaAposGravar stay as they are: they
// belong to the form and its caller, not to one document.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::Reinicia() {
  CodigoEmpresa = 0;
  nChaveAcesso.clear();
  nEspecie.clear();
  SequenceNotaEntradaImportacao = 0;
  ClienteBOCodigo = 0;
  ClienteBOCnpj.clear();
  QuantidadesEditaveis = false;
  SeqTituloPagar = 0;
  NumeroTitulo.clear();
  DistribuicaoDigitada = false;
  // Emptied before the edits are cleared, because a change in the text of edt_Data runs
  // edt_DataChange, which works on imp_ and should not meet the former document there.
  imp_ = {};
  for (ui::Edit* e :
       {edt_Data, edt_DataEmi, edt_CategoriaEntrada, edtContrato, edtParcela, edtDataVencimento})
    e->SetText("");
  Memo_OrdemCompra->SetText("");
  for (ui::Label* l : {L_Documento, L_Remetente, L_Valor, lblCategoria, lbDocRefNaoEncontrado,
                       txtContrato, txtValor})
    l->setText("");
  for (QWidget* w : std::initializer_list<QWidget*>{edt_DataEmi, sbInserirTitulo, sbExcluirTitulo})
    w->setEnabled(true);
  cxGrid2->SetReadOnly(false);
  for (QWidget* w : std::initializer_list<QWidget*>{lbPreenchimento, GRB_RegraFinanceira})
    w->setVisible(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           btnPreview, btnVisualizaRegrasImpostos, gbOrdemCompra, gbBoletimOcorrencia,
           gbContratoDespesas, gbOrdemCompraAnimais, gbDocumentos, pnlDocRefNaoEncontrado,
           pnlDocRefNaoEncontradoSaida, pnlGerandoNota, GBDistribuicao})
    w->setVisible(false);
  // Creating the data sets again drops their rows and keeps the field definitions. The contract's
  // starting record goes with them, which is why ContratoInicial has to follow.
  for (data::MemTable* t : {&RxMemoryBO, &RxMemoryOcAnimais, &RxMemoryData, &RxMTitulos,
                            &RxMemoryDocRelacionados, &RxMDistribuicaoCusto, &contrato_})
    t->CreateDataSet();
  RxMDistribuicaoCusto.SetFiltered(false);
  ContratoInicial();
  cxGrid1->SetColumns(ColunasItens());
}

// Loads one document and shows it without its items, which wait for date and category.
// CodigoEmpresa, nChaveAcesso and nEspecie must be set before the call, as they are copied into a
// fresh imp_ that replaces whatever the former document left. If Carrega throws, the exception
// goes to the caller and nothing below is filled in.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExecutaWS(const std::string& xml) {
  imp_ = {};
  imp_.CodigoEmpresa = CodigoEmpresa;
  imp_.nChaveAcesso = nChaveAcesso;
  imp_.nEspecie = nEspecie;
  imp_.Xml = xml;
  imp_.GeracaoAnterior = GeracaoAnterior;
  entrada::importacao::Carrega(conn_, imp_);
  // imp_ has just been replaced, so the entry date on screen, if there is one, is read into it
  // again and the choice between automatic and typed entry taxes is made for this document.
  edt_DataChange();
  // The sender's open advances are offered at once: a single one by a question, several
  // through the picker.
  if (imp_.Adiantamentos.size() == 1 &&
      ui::MessageDlg("Foi localizado um título de adiantamento lançado para esse fornecedor. "
                     "Deseja adicionar esse título na Nota Entrada?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    // A failure here is shown and goes no further: the import carries on without the advance. Both
    // ways of taking advances come before MostraTitulos below, so that the grid is filled from the
    // titles as they stand after the user's answer.
    try {
      entrada::importacao::AdicionaAdiantamentos(conn_, imp_, imp_.Adiantamentos);
    } catch (const Exception& e) {
      ui::MessageDlg(e.what(), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    }
  } else if (imp_.Adiantamentos.size() > 1 &&
             ui::MessageDlg("Foram localizados adiantamentos lançados para esse fornecedor. "
                            "Deseja selecionar os títulos para adicionar na Nota Entrada?",
                            ui::MsgDlgType::Confirmation,
                            {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 picker(conn_, imp_, this);
    picker.ShowModal();
  }
  btnPreview->setVisible(!imp_.Documento.CTe);
  L_Documento->setText(QString::fromStdString(imp_.Documento.NumeroNota));
  L_Remetente->setText(QString::fromStdString(imp_.NomeEmitente));
  L_Valor->setText(QString::fromStdString(
      FormatFloat("#,##0.00", entrada::importacao::ValorTotalDocumento(imp_))));
  edt_DataEmi->setText(QString::fromStdString(imp_.Documento.DataEmissao));
  // The emission date can be typed only when the document's date text is "//", that is, the
  // separators with no digits between them. Otherwise the date from the document is shown and
  // locked.
  edt_DataEmi->setEnabled(imp_.Documento.DataEmissao == "//");
  MostraTitulos();
  // The rows and both warning panels are cleared first, since the loop below only adds rows and
  // only turns panels on; without this a warning of an earlier document would remain.
  RxMemoryDocRelacionados.EmptyDataSet();
  pnlDocRefNaoEncontrado->setVisible(false);
  pnlDocRefNaoEncontradoSaida->setVisible(false);
  for (const entrada::importacao::TDocumentoReferenciado& d : imp_.DocumentosReferenciados) {
    Adiciona(RxMemoryDocRelacionados,
             {Variant(d.chaveacesso), Variant(d.DataEmissao), Variant(d.serie), Variant(d.Nota),
              Variant(d.Mod), Variant(d.especie), Variant(d.tipo_doc), Variant(d.situacao),
              Variant(d.Valor), Variant(d.sequencial_nota), Variant(d.NotaNaoEncontrada)});
    // Every row is drawn: the panels of the rows with a problem appear.
    std::string aviso;
    switch (entrada::importacao::AvisoDoDocumento(d, aviso)) {
      case entrada::importacao::AvisoDocumento::NaoEncontrado:
        // One label serves the whole list: when two documents are not found, the text given for
        // the later one is what stays.
        lbDocRefNaoEncontrado->setText(QString::fromStdString(aviso));
        pnlDocRefNaoEncontrado->setVisible(true);
        break;
      case entrada::importacao::AvisoDocumento::SaidaNaoAutorizada:
        pnlDocRefNaoEncontradoSaida->setVisible(true);
        break;
      case entrada::importacao::AvisoDocumento::Nenhum:
        break;
    }
  }
  RxMemoryDocRelacionados.First();
  gbDocumentos->setVisible(imp_.Documento.CTe);
}

// Rebuilds the titles grid from imp_.Titulos. What was typed in the grid and not yet read by
// LeTitulosDaGrade is lost, so a caller that has to keep it reads the grid first, as
// sbInserirTituloClick does.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MostraTitulos() {
  RxMTitulos.EmptyDataSet();
  // Counts the ordinary titles only. An advance carries the number of its existing title and takes
  // none from the count: an ordinary title, an advance whose SequencialTitulo is 57 and another
  // ordinary title give 1, 57 and 2.
  int sequencial = 0;
  for (const TTituloImportacao& t : imp_.Titulos)
    Adiciona(RxMTitulos,
             {Variant(t.Fornecedor), Variant(t.RazaoSocial), Variant(t.NumeroDuplicata),
              Variant(t.Valor),
              Variant(t.Adiantamento == 1 ? static_cast<int>(t.SequencialTitulo) : ++sequencial),
              Variant(t.DataVencimento), Variant(t.Aprovado), Variant(t.Adiantamento),
              Variant(t.SequencialTitulo)});
  RxMTitulos.First();
  // The carrier's plan makes a CT-e's titles; an NF-e leaves the grid as it was.
  if (imp_.Documento.CTe) {
    // Titles made by the plan are closed to adding, deleting and typing alike. With
    // TitulosPeloPlano false the same three calls open them again, which matters when the user
    // changes from one category to another.
    sbInserirTitulo->setEnabled(!imp_.TitulosPeloPlano);
    sbExcluirTitulo->setEnabled(!imp_.TitulosPeloPlano);
    cxGrid2->SetReadOnly(imp_.TitulosPeloPlano);
  }
}

// The titles as the grid holds them, typed over by the user.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LeTitulosDaGrade() {
  // A value still in the cell editor has to reach the table before the rows are read. The list is
  // then rebuilt from the rows, so a title deleted in the grid also leaves imp_. Sequencial is not
  // read back, as MostraTitulos numbers the rows anew.
  cxGrid2->CommitEdit();
  imp_.Titulos.clear();
  for (RxMTitulos.First(); !RxMTitulos.Eof(); RxMTitulos.Next()) {
    const auto campo = [this](const char* nome) -> const data::Field& {
      return RxMTitulos.FieldByName(nome);
    };
    TTituloImportacao t;
    t.Fornecedor = campo("Fornecedor").AsFloat();
    t.RazaoSocial = campo("RazaoSocial").AsString();
    t.NumeroDuplicata = campo("NumeroDuplicata").AsString();
    t.Valor = campo("Valor").AsFloat();
    // An empty due date leaves the member at its default instead of converting a null.
    if (!campo("DataVencimento").IsNull()) t.DataVencimento = campo("DataVencimento").AsDateTime();
    t.Aprovado = static_cast<int>(campo("Aprovado").AsInteger());
    t.Adiantamento = static_cast<int>(campo("Adiantamento").AsInteger());
    t.SequencialTitulo = campo("SequencialTitulo").AsFloat();
    imp_.Titulos.push_back(t);
  }
}

// Adds a title by hand, on a CT-e only. The grid is read before the new title is inserted, because
// MostraTitulos rebuilds it from imp_ and would otherwise discard what the user has typed so far.
// The cursor ends in the supplier cell of the last row.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::sbInserirTituloClick() {
  if (!imp_.Documento.CTe) return;
  LeTitulosDaGrade();
  entrada::importacao::InsereTituloManual(imp_);
  MostraTitulos();
  RxMTitulos.Last();
  cxGrid2->setFocus();
  cxGrid2->SetSelectedIndex(0);
}

// Removes the row from the table only. The title remains in imp_.Titulos until LeTitulosDaGrade
// runs, at the save or at the next inserted title. An NF-e's titles cannot be removed this way.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::sbExcluirTituloClick() {
  if (!imp_.Documento.CTe || RxMTitulos.IsEmpty()) return;
  RxMTitulos.Delete();
}

// Supplier search for the current title. An empty answer means that nothing was chosen and leaves
// the row alone. The code is written to the field directly and not typed in the grid, so the
// lookup of the supplier's name, which OnCellEdited starts for typing, is called here by hand.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::cxGrid2DBTableView1FornedeorPropertiesButtonClick() {
  if (RxMTitulos.IsEmpty() || cxGrid2->ReadOnly()) return;
  cxGrid2->CommitEdit();
  std::string codigo;
  if (PesquisaCampoGrade(6, codigo).empty()) return;
  RxMTitulos.Edit();
  RxMTitulos.FieldByName("Fornecedor").SetAsFloat(std::atof(codigo.c_str()));
  RxMTitulos.Post();
  RxMTitulosfornecedorChange();
}

// Opens the search that belongs to the given column and writes the chosen code to the current row.
// A column outside the table does nothing, and NotaRemessa goes its own way because its number
// must be validated against the item. For IpiPara, type 3 is searched, the code is posted,
// SituacaoParaChange runs and the method ends there.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::PesquisaColuna(const std::string& campo) {
  struct Coluna {
    const char* Campo;
    int Tipo;
  };
  // Tipo is the number that PesquisaCampoGrade receives to choose its search. The tests further
  // down depend on it as well: 2 to 4 are the tax situations and 0 is the material, so renumbering
  // a line here means changing those tests too.
  static constexpr Coluna kColunas[] = {
      {"ProdutoPara", 0}, {"CfopPara", 1},           {"IcmsPara", 2},       {"IpiPara", 3},
      {"CofinsPara", 4},  {"CodigoAlmoxarifado", 5}, {"UnidadeMaterial", 7}};
  if (campo == "NotaRemessa") {
    btnNotaRemessaClick();
    return;
  }
  const auto c = std::find_if(std::begin(kColunas), std::end(kColunas),
                              [&](const Coluna& k) { return campo == k.Campo; });
  if (c == std::end(kColunas)) return;
  std::string codigo;
  if (PesquisaCampoGrade(c->Tipo, codigo).empty()) return;
  // The row may already be in edit because of typing in the grid, and Edit is called only when it
  // is not. The same test stands before the other writes to this table that can follow a cell
  // edit.
  if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
  RxMemoryData.FieldByName(campo).SetAsString(codigo);
  RxMemoryData.Post();
  // A code picked from the search does not pass through SituacaoParaValidate; it goes straight to
  // the step that follows an accepted code.
  if (c->Tipo >= 2 && c->Tipo <= 4) SituacaoParaChange(campo);
  if (c->Tipo != 0) return;
  // The order matters: ProdutoParaChange resets the item and completes it for the new material,
  // and AplicacaoDiretaDoMaterial then reads the resulting material and its direct application
  // flag.
  ProdutoParaChange();
  AplicacaoDiretaDoMaterial();
}

// A material chosen by its search: a direct application by the listed orders, with the
// distribution they propose; the "Aplicação Direta" box typed only for a material that is not
// one by itself.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::AplicacaoDiretaDoMaterial() {
  TItemImportacao& it = ItemAtual();
  if (it.ProdutoPara == 0) return;
  // This list is a copy, so nothing changes on screen until SetColumns gets it back. The other
  // methods that open, close, show or hide a column work the same way.
  std::vector<ui::GridColumn> colunas = cxGrid1->Model()->Columns();
  for (ui::GridColumn& c : colunas)
    if (c.FieldName == "AplicacaoDireta") c.Editable = it.AplicacaoDireta == 0;
  cxGrid1->SetColumns(colunas);
  LeDistribuicao();
  imp_.OrdensCompra = OrdensListadas();
  // The size before the call marks where new distribution rows begin. AplicacaoDiretaPelasOrdens
  // may add entries at the end of imp_.Custos, and only those are appended to the grid's table:
  // with 3 entries before and 5 after, indexes 3 and 4 are added. Starting from 0 would show the
  // existing rows twice, which is also why the grid is read by LeDistribuicao beforehand.
  const size_t antes = imp_.Custos.size();
  entrada::importacao::AplicacaoDiretaPelasOrdens(conn_, imp_, it);
  for (size_t i = antes; i < imp_.Custos.size(); ++i) {
    const entrada::importacao::TCustoImportacao& c = imp_.Custos[i];
    RxMDistribuicaoCusto.Append();
    RxMDistribuicaoCusto.FieldByName("id_item").SetAsInteger(c.id_item);
    RxMDistribuicaoCusto.FieldByName("ProdutoPara").SetAsString(Numero(c.ProdutoPara));
    RxMDistribuicaoCusto.FieldByName("CodigoAlmoxarifado").SetAsFloat(c.CodigoAlmoxarifado);
    RxMDistribuicaoCusto.FieldByName("CodigoContaContabil").SetAsFloat(c.CodigoContaContabil);
    RxMDistribuicaoCusto.FieldByName("ContaContabil").SetAsString(c.ContaContabil);
    // Without a cost object the field stays null.
    if (c.CodigoObjetoCusto > 0)
      RxMDistribuicaoCusto.FieldByName("CodigoObjetoCusto")
          .SetAsString(Numero(c.CodigoObjetoCusto));
    RxMDistribuicaoCusto.FieldByName("ObjetoCusto").SetAsString(c.ObjetoCusto);
    RxMDistribuicaoCusto.FieldByName("Valor").SetAsFloat(c.Valor);
    RxMDistribuicaoCusto.Post();
  }
  // The orders may have turned the item into a direct application, so the flag is written back to
  // the row. The scroll handler then shows the panel and filters the rows just added by the item's
  // material.
  RxMemoryData.Edit();
  RxMemoryData.FieldByName("AplicacaoDireta").SetAsInteger(it.AplicacaoDireta);
  RxMemoryData.Post();
  RxMemoryDataAfterScroll();
}

// A typed entry CFOP must be one the CFOP search offers; one that is not fails first on the
// operation's direction.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CfopParaValidate(const Variant& antes) {
  // A copy and not a reference: the typed CFOP is tried on it, so a refused code does not reach
  // imp_. An accepted one remains in the row, from which LeItensDaGrade takes it at the save.
  TItemImportacao it = ItemAtual();
  it.CfopPara = RxMemoryData.FieldByName("CfopPara").AsString();
  // Puts the former value back in the cell. It is needed on both ways out, because CfopPermitido
  // may answer false or throw with a message of its own, and in neither case should the refused
  // code stay.
  const auto volta = [&] {
    if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
    RxMemoryData.FieldByName("CfopPara").SetValue(antes);
    RxMemoryData.Post();
  };
  bool permitido = false;
  try {
    permitido = entrada::importacao::CfopPermitido(conn_, imp_, it);
  } catch (const Exception&) {
    volta();
    throw;
  }
  if (permitido) return;
  volta();
  Aviso("CFOP Inválido, ou não cadastrado!");
}

// A typed factor converts the document's quantity into the stock's.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FatorConversaoChange() {
  // An emptied factor is not taken as zero: the method ends and the quantities remain as they
  // were.
  const data::Field& fator = RxMemoryData.FieldByName("FatorConversao");
  if (fator.IsNull()) return;
  TItemImportacao& it = ItemAtual();
  entrada::importacao::primeira::AplicaFator(it, fator.AsFloat());
  // The purchase quantity is set to the quantity of the document itself, so a purchase quantity
  // held before is replaced when a factor is typed. The converted quantity shown below is the one
  // the item has after AplicaFator.
  it.QuantidadeCompra = it.ProdutoQtde;
  if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
  RxMemoryData.FieldByName("QuantidadeCompra").SetAsFloat(it.QuantidadeCompra);
  RxMemoryData.FieldByName("QuantidadeConvertida").SetAsFloat(it.QuantidadeConvertida);
  RxMemoryData.Post();
}

// "% Redução" only for ICMS 020 or 070.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ReducaoIcmsValidate() {
  const data::Field& reducao = RxMemoryData.FieldByName("ReducaoIcms");
  const std::string icms = RxMemoryData.FieldByName("IcmsPara").AsString();
  // An empty reduction passes, so the cell cleared below does not raise the message again. With
  // "020" a typed 10 stays; with "000" it is cleared, the user is told and the cursor goes to the
  // ICMS column, where the cause lies.
  if (reducao.IsNull() || icms == "020" || icms == "070") return;
  const std::string texto =
      "Não é possível informar o % Redução para o ICMS Informado. Por Favor, Verifique!";
  if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
  // Cleared before anything is said, so the value is gone on either way out, the exception or the
  // dialog.
  RxMemoryData.FieldByName("ReducaoIcms").Clear();
  RxMemoryData.Post();
  // An automatic import has nobody to answer a dialog, so the same text leaves as an exception for
  // the caller.
  if (imp_.ImportacaoAutomatica) throw Exception(texto);
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  cxGrid1->SetSelectedIndex(cxGrid1->Model()->ColumnIndex("colIcmsPara"));
  Abort();
}

// A situation typed in a "Para" column must exist; else its message and the code taken back.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::SituacaoParaValidate(const std::string& campo,
                                                                    const Variant& antes) {
  const std::string codigo = RxMemoryData.FieldByName(campo).AsString();
  namespace primeira = entrada::importacao::primeira;
  const std::string erro = campo == "IcmsPara"  ? primeira::ValidaIcms(conn_, codigo)
                           : campo == "IpiPara" ? primeira::ValidaIpi(conn_, codigo)
                                                : primeira::ValidaPisCofins(conn_, codigo);
  // An empty text from the validator means that the code is accepted. Only then does
  // SituacaoParaChange copy the codes into the item; on a refusal the item keeps what it had and
  // just the cell is put back.
  if (erro.empty()) {
    SituacaoParaChange(campo);
    return;
  }
  if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
  RxMemoryData.FieldByName(campo).SetValue(antes);
  RxMemoryData.Post();
  // The previous generation's texts begin with the never-filled number's " - ".
  ui::MessageBox((GeracaoAnterior ? " - " : "") + erro,
                 campo == "IcmsPara"  ? "ICMS"
                 : campo == "IpiPara" ? "IPI"
                                      : "PIS/Cofins",
                 ui::MsgIcon::Information);
  Abort();
}

// An accepted situation: a PIS/COFINS one proposes its rates; the rate column of the
// situation then opens or closes as it is taxed.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::SituacaoParaChange(const std::string& campo) {
  TItemImportacao& it = ItemAtual();
  // The three situations are copied together, not just the edited one, so the item agrees with its
  // row before rates are proposed and the rate column is judged.
  it.IcmsPara = RxMemoryData.FieldByName("IcmsPara").AsString();
  it.IpiPara = RxMemoryData.FieldByName("IpiPara").AsString();
  it.CofinsPara = RxMemoryData.FieldByName("CofinsPara").AsString();
  // Only the current generation proposes the situation's rates.
  if (campo == "CofinsPara" && !GeracaoAnterior)
    entrada::importacao::AplicaSituacaoPisCofins(conn_, it);
  // One answer covers the columns that belong to the edited situation: AliquotaIcms for IcmsPara,
  // AliquotaIPI for IpiPara, and both AliquotaPis and AliquotaCofins for CofinsPara. The other
  // rate columns keep the edit rights they had.
  const bool editavel = entrada::importacao::AliquotaEditavel(conn_, imp_, campo, it);
  std::vector<ui::GridColumn> colunas = cxGrid1->Model()->Columns();
  for (ui::GridColumn& c : colunas) {
    const bool daSituacao = campo == "IcmsPara" ? c.FieldName == "AliquotaIcms"
                            : campo == "IpiPara"
                                ? c.FieldName == "AliquotaIPI"
                                : c.FieldName == "AliquotaPis" || c.FieldName == "AliquotaCofins";
    if (daSituacao) c.Editable = editavel;
  }
  cxGrid1->SetColumns(colunas);
  if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
  RxMemoryData.FieldByName("AliquotaIcms").SetAsFloat(it.AliquotaIcms);
  RxMemoryData.FieldByName("AliquotaIPI").SetAsFloat(it.AliquotaIPI);
  RxMemoryData.FieldByName("AliquotaPis").SetAsFloat(it.AliquotaPis);
  RxMemoryData.FieldByName("AliquotaCofins").SetAsFloat(it.AliquotaCofins);
  RxMemoryData.Post();
}

// The entry-tax rules of the current item, in their own form.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnVisualizaRegrasImpostosClick() {
  if (RxMemoryData.IsEmpty()) return;
  const TItemImportacao& it = ItemAtual();
  std::string erro;
  // The form is opened by its registered name, with arguments written as NAME=value. An item
  // without a rule for one of the taxes has id 0, which Numero turns into an empty value. The
  // callback keeps the reason given when the form does not open, and that reason becomes the text
  // of the exception below.
  const ResultadoAbertura r =
      AbreFormRegistrado(conn_, "TF_Nota_Entrada_Detalhe_Item_RegrasImposto",
                         {"ID_PARAMETRO_IMP_ENT_ICMS=" + Numero(it.IdRegraIcms),
                          "ID_PARAMETRO_IMP_ENT_IPI=" + Numero(it.IdRegraIpi),
                          "ID_PARAMETRO_IMP_ENT_PISCOFINS=" + Numero(it.IdRegraPisCofins)},
                         [&](const std::string& m) { erro = m; });
  if (r != ResultadoAbertura::Aberto) throw Exception(erro);
}

// Picks the remittance note from a search. The number is posted to the row first, because
// NotaRemessaValidate reads it from there, exactly as for a typed one.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnNotaRemessaClick() {
  std::string numero;
  if (PesquisaCampoGrade(10, numero).empty()) return;
  if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
  RxMemoryData.FieldByName("NotaRemessa").SetAsString(numero);
  RxMemoryData.Post();
  NotaRemessaValidate();
}

// Checks the remittance note against the current item. Material and number are taken from the row
// first, so that the check works on what the user sees and not on an older state of the item.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::NotaRemessaValidate() {
  TItemImportacao& it = ItemAtual();
  it.ProdutoPara = std::atof(RxMemoryData.FieldByName("ProdutoPara").AsString().c_str());
  it.NotaRemessa = RxMemoryData.FieldByName("NotaRemessa").AsString();
  const bool valida = entrada::importacao::ValidaNotaRemessa(conn_, imp_, it);
  if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
  // The sequence of the outgoing invoice goes from the item into a field without a column, from
  // which LeItensDaGrade reads it at the save. It is written before the verdict is acted on, so
  // row and item also agree after a refusal.
  RxMemoryData.FieldByName("SequencialNotaSaida").SetAsFloat(it.SequencialNotaSaida);
  RxMemoryData.Post();
  if (valida) return;
  ui::MessageBox("Nota Remessa inválido ou não localizada.", "Nota Remessa",
                 ui::MsgIcon::Information);
  Abort();
}

// Fills in the name for the supplier code of the current title, after typing or after the search.
// An empty code is left alone. When the lookup throws, the method ends before the edit below, so
// the name in the row stays as it was.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMTitulosfornecedorChange() {
  const data::Field& f = RxMTitulos.FieldByName("Fornecedor");
  if (f.IsNull()) return;
  std::string nome;
  try {
    nome = entrada::importacao::RazaoSocialFornecedor(conn_, f.AsFloat());
  } catch (const Exception& e) {
    // The previous generation says it in a message box of its own.
    if (!GeracaoAnterior) throw;
    ui::MessageBox(std::string(" - ") + e.what(), "Títulos", ui::MsgIcon::Information);
    Abort();
  }
  RxMTitulos.Edit();
  RxMTitulos.FieldByName("RazaoSocial").SetAsString(nome);
  RxMTitulos.Post();
}

// Runs at every change of the text, so a half-typed date such as "12/0" is normal here; it does
// not parse and counts as no date. The choice of automatic entry taxes is made again each time,
// and the button for the tax rules follows it.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_DataChange() {
  TDateTime entrada;
  imp_.DataEntrada = TryStrToDate(edt_Data->Text(), entrada) ? entrada : TDateTime();
  entrada::importacao::DecideImpostoEntradaAutomatico(conn_, imp_);
  btnVisualizaRegrasImpostos->setVisible(imp_.ImpostoEntradaAutomatico);
  MostraAvisoPreenchimento();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MostraAvisoPreenchimento() {
  TDateTime entrada;
  const std::string texto = edt_CategoriaEntrada->Text();
  // Judges the form of the text only: digits, at least one of them not zero. "12" and "0012" pass;
  // an empty text, "000" and "12a" do not. Whether the category exists is found out later, in
  // edt_CategoriaEntradaExit.
  const bool categoria = !texto.empty() &&
                         texto.find_first_not_of("0123456789") == std::string::npos &&
                         texto.find_first_not_of('0') != std::string::npos;
  lbPreenchimento->setVisible(!TryStrToDate(edt_Data->Text(), entrada) || !categoria);
}

// The step that brings the items onto the screen. It needs both a readable date and a category and
// may run many times for one document: the first valid category maps the items, later ones go to
// TrocaCategoria. After that the titles of a CT-e, the edit rights on quantities, the box column
// and the category sections are set to suit the category.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_CategoriaEntradaExit() {
  const std::string texto = edt_CategoriaEntrada->Text();
  TDateTime entrada;
  const bool temData = TryStrToDate(edt_Data->Text(), entrada);
  MostraAvisoPreenchimento();
  // With one of the two still missing, the red hint is the only thing refreshed. The user may fill
  // them in either order, but the loading starts from leaving the category.
  if (texto.empty() || !temData) return;
  const double categoria = std::atof(texto.c_str());
  // No category yet: the save asks for one.
  if (categoria <= 0) {
    lblCategoria->setText("");
    return;
  }
  const Variant descricao = BuscaValorCampo(conn_, "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA", "DESCRICAO",
                                            "SEQUENCIAL_CATEGORIA_ENTRADA", "", Variant(categoria));
  // An unknown category stops here, before imp_ is changed, so a document already mapped keeps its
  // former category.
  if (descricao.IsNullOrEmpty()) throw Exception("Categoria de entrada não cadastrada");
  lblCategoria->setText(QString::fromStdString(descricao.AsString()));
  imp_.DataEntrada = entrada;
  // The items are loaded once per document.
  if (imp_.Categoria != 0) {
    entrada::importacao::TrocaCategoria(conn_, imp_, categoria);
  } else {
    // Must be set before Mapeia, which maps by what imp_ holds. From now on it is no longer 0, so
    // another category entered for this document takes the branch above.
    imp_.Categoria = categoria;
    // False means that Mapeia has already closed the form, so there is nothing left to set up.
    if (!Mapeia()) return;
  }
  btnVisualizaRegrasImpostos->setVisible(imp_.ImpostoEntradaAutomatico);
  // A CT-e's titles again, by the carrier's parcel plan of a freight category.
  if (imp_.Documento.CTe) {
    entrada::importacao::TitulosCTe(conn_, imp_, false);
    MostraTitulos();
  }
  // The stock and purchase quantities are typed only on a return or a complement.
  const entrada::importacao::sql::Linha cat = entrada::importacao::sql::Categoria(conn_, categoria);
  // The flag works in two places: it opens the two quantity columns below, and it tells
  // LeItensDaGrade to take the quantities from the grid. Both have to agree, or typed quantities
  // would not reach the item.
  QuantidadesEditaveis = entrada::importacao::sql::F(cat, "DEVOLUCAO") == 1 ||
                         entrada::importacao::sql::F(cat, "NOTA_COMPLEMENTO") == 1;
  // "Qtde Cx/Pç" only for a category that uses the boxes or pieces.
  const bool caixas =
      conn_
          .SelectValue(
              "SELECT NVL(MAX(UTILIZA_QUANTIDADE_CAIXA), 0) FROM "
              "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
              {Variant(categoria)})
          .AsInteger() == 1;
  std::vector<ui::GridColumn> colunas = cxGrid1->Model()->Columns();
  for (ui::GridColumn& c : colunas) {
    if (c.FieldName == "QuantidadeCompra" || c.FieldName == "QuantidadeConvertida")
      c.Editable = QuantidadesEditaveis;
    if (c.FieldName == "QtdeCxPc") c.Visible = caixas;
  }
  cxGrid1->SetColumns(colunas);
  // Without items there is no current row whose ICMS situation could decide on the reduction
  // column, so these two steps are left out.
  if (!imp_.Itens.empty()) {
    ColunaReducao();
    MostraSecoesCategoria();
  }
}

// The first mapping of the loaded document; the items mapped before a refusal stay in the grid.
// A refused CFOP warns, a refused situation shows its box; a failed rule step of the previous
// generation shows the missing rule's warning and its own error, then closes the form, so nothing
// of the document is saved.
bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::Mapeia() {
  // Handlers are tried in their order, so the general one has to stay last; placed first it would
  // pass on the refusals that are meant to be told to the user. The handlers call MostraItens
  // before any message, so the user sees how far the mapping came while reading it.
  try {
    entrada::importacao::MapeiaItens(conn_, imp_);
  } catch (const entrada::importacao::CfopRecusado& e) {
    MostraItens();
    Aviso(e.what());
  } catch (const entrada::importacao::SituacaoRecusada& e) {
    MostraItens();
    // After the box the method goes on to its normal end and answers true: a refused situation
    // does not stop the rest of the category's setup.
    ui::MessageBox(e.what(), e.Titulo, ui::MsgIcon::Information);
  } catch (const entrada::importacao::FalhaRegraImposto& e) {
    MostraItens();
    if (!GeracaoAnterior) throw;
    if (!e.Aviso.empty()) ui::MessageDlg(e.Aviso, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    ui::MessageDlg(e.what(), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Close();
    return false;
  } catch (const Exception&) {
    MostraItens();
    throw;
  }
  MostraItens();
  return true;
}

// "% Redução" by the current item's ICMS situation: shown only for a taxed situation with a
// reduction; a taxed one without reduction also clears the item's reduction.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ColunaReducao() {
  // The situation is the one the document brought, not the one typed for the entry, and a blank
  // one is looked up as "0".
  const std::string de = RxMemoryData.FieldByName("IcmsDe").AsString();
  const entrada::importacao::sql::Linha st = entrada::importacao::sql::Primeira(
      conn_,
      "SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0) TIPO, NVL(CODIGO_TIPO_REDUCAO, 0) REDUCAO FROM "
      "KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :C",
      {Variant(entrada::importacao::sql::Tres(de.empty() ? "0" : de))});
  const bool tributada = entrada::importacao::sql::F(st, "TIPO") == 1;
  // Three outcomes follow. TIPO 1 with REDUCAO 2 shows the column; TIPO 1 with REDUCAO 0 hides it
  // and sets the item's reduction to 0; any other TIPO hides it and leaves the value alone. The
  // column is hidden or shown as a whole, by the item that is current when this runs.
  const bool reduz = tributada && entrada::importacao::sql::F(st, "REDUCAO") != 0;
  std::vector<ui::GridColumn> colunas = cxGrid1->Model()->Columns();
  for (ui::GridColumn& c : colunas)
    if (c.FieldName == "ReducaoIcms") c.Visible = reduz;
  cxGrid1->SetColumns(colunas);
  if (tributada && !reduz && !RxMemoryData.IsEmpty()) {
    ItemAtual().ReducaoIcms = 0;
    if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
    RxMemoryData.FieldByName("ReducaoIcms").SetAsFloat(0);
    RxMemoryData.Post();
  }
}

// Empties the category sections before choosing which of them to show. LeSecoesCategoria reads
// them without asking whether they are visible, so an order or an occurrence report left in a
// section that is now hidden would otherwise be carried to the save.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MostraSecoesCategoria() {
  edtContrato->setText("");
  edtParcela->setText("");
  edtDataVencimento->setText("");
  ComContrato([](data::DataSet&) {});
  Memo_OrdemCompra->SetText("");
  RxMemoryBO.EmptyDataSet();
  RxMemoryOcAnimais.EmptyDataSet();
  // The previous generation has no category boxes: only its purchase orders.
  if (GeracaoAnterior) {
    gbOrdemCompra->setVisible(true);
    for (ui::GroupBox* g : {gbBoletimOcorrencia, gbContratoDespesas, gbOrdemCompraAnimais})
      g->setVisible(false);
    return;
  }
  std::vector<ui::GridColumn> colunas = cxGrid1->Model()->Columns();
  for (ui::GridColumn& c : colunas)
    if (c.FieldName == "NotaRemessa") c.Visible = imp_.vRealizaApontamentoRetornoNotaRemessa == 1;
  cxGrid1->SetColumns(colunas);
  gbOrdemCompra->setVisible(imp_.gbOrdemCompra);
  gbBoletimOcorrencia->setVisible(imp_.gbBoletimOcorrencia);
  GRB_RegraFinanceira->setVisible(imp_.GRB_RegraFinanceira);
  gbContratoDespesas->setVisible(imp_.gbContratoDespesas);
  gbOrdemCompraAnimais->setVisible(imp_.gbOrdemCompraAnimais);
}

// The purchase orders of the memo, one "year/number" a line.
std::vector<std::string> TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::OrdensListadas() const {
  // Spaces around a line are cut and blank lines are skipped, while order and repeated entries are
  // kept. "2023/15", an empty line and " 2023/16 " give two orders. The form of an entry is not
  // checked here.
  std::vector<std::string> ordens;
  for (const QString& l : QString::fromStdString(Memo_OrdemCompra->Text()).split('\n')) {
    const QString ordem = l.trimmed();
    if (!ordem.isEmpty()) ordens.push_back(ordem.toStdString());
  }
  return ordens;
}

// What the category's boxes hold goes into the import.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LeSecoesCategoria() {
  // The lists in imp_ are replaced, not added to, so a second attempt to save does not double
  // them. Reports and animal orders go in as text without decimals, 1234 as "1234".
  imp_.OrdensCompra = OrdensListadas();
  imp_.BoletinsOcorrencia.clear();
  for (RxMemoryBO.First(); !RxMemoryBO.Eof(); RxMemoryBO.Next())
    imp_.BoletinsOcorrencia.push_back(
        FormatFloat("0", RxMemoryBO.FieldByName("ID_BOLETIM_OCORRENCIA_DEV").AsFloat()));
  imp_.OrdensCompraAnimais.clear();
  for (RxMemoryOcAnimais.First(); !RxMemoryOcAnimais.Eof(); RxMemoryOcAnimais.Next())
    imp_.OrdensCompraAnimais.push_back(
        FormatFloat("0", RxMemoryOcAnimais.FieldByName("ID_ORDEM_COMPRA_GADO").AsFloat()));
  imp_.Contrato = QString::fromStdString(edtContrato->Text()).trimmed().toStdString();
  TDateTime vencimento;
  // An unreadable due date goes in as the empty date, without a message from this method.
  imp_.DataVencimentoContrato =
      TryStrToDate(edtDataVencimento->Text(), vencimento) ? vencimento : TDateTime();
}

// Rebuilds the items grid from imp_.Itens. Values typed in the grid and not yet held by the items
// are lost, so this belongs right after the mapping and not in the middle of the user's work.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MostraItens() {
  RxMemoryData.EmptyDataSet();
  for (size_t i = 0; i < imp_.Itens.size(); ++i) {
    const TItemImportacao& it = imp_.Itens[i];
    // The values follow the field order of the constructor exactly. The first is the index of the
    // item, kept in Linha; AgruparMaterial is written as "1" or "0", the text that LeItensDaGrade
    // compares with.
    Adiciona(RxMemoryData, {Variant(static_cast<int>(i)),
                            Variant(it.id_item),
                            Variant(it.ProdutoDe),
                            Variant(it.ProdutoDescricao),
                            Variant(it.UnidadeMedida),
                            Variant(it.ProdutoQtde),
                            Variant(it.ProdutoValor),
                            Variant(Numero(it.ProdutoPara)),
                            Variant(it.DescricaoProdutoPara),
                            Variant(std::string(it.AgruparMaterial ? "1" : "0")),
                            Variant(it.CfopDe),
                            Variant(it.CfopPara),
                            Variant(it.IcmsDe),
                            Variant(it.IcmsPara),
                            Variant(it.IpiDe),
                            Variant(it.IpiPara),
                            Variant(it.CofinsDe),
                            Variant(it.CofinsPara),
                            Variant(it.UnidadeMaterial),
                            Variant(it.QuantidadeConvertida),
                            Variant(Numero(it.CodigoAlmoxarifado)),
                            Variant(it.AplicacaoDireta),
                            Variant(it.QuantidadeCompra),
                            Variant(it.ReducaoIcms),
                            Variant(it.QtdeCxPc),
                            Variant(it.NotaRemessa),
                            Variant(it.SequencialNotaSaida),
                            Variant(it.FatorConversao),
                            Variant(it.AliquotaIcms),
                            Variant(it.AliquotaIPI),
                            Variant(it.AliquotaPis),
                            Variant(it.AliquotaCofins)});
  }
  RxMemoryData.First();
  // Called directly so that the distribution panel is also right when First has nothing to move
  // to, as with an empty list, where it ends up hidden.
  RxMemoryDataAfterScroll();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMemoryDataAfterScroll() {
  // The handler can run while the table is closed or empty, when there is no row to read the flag
  // from; both count as no direct application.
  const bool direta = RxMemoryData.Active() && !RxMemoryData.IsEmpty() &&
                      RxMemoryData.FieldByName("AplicacaoDireta").AsFloat() == 1;
  if (direta) {
    // Off and on again makes the table test its rows anew. The distribution rows themselves have
    // not changed, but the item that OnFilterRecord compares them with has, and leaving the filter
    // on would keep the rows of the former material.
    RxMDistribuicaoCusto.SetFiltered(false);
    RxMDistribuicaoCusto.SetFiltered(true);
  }
  GBDistribuicao->setVisible(direta);
}

// Reacts to a new material in the current row, whether typed or searched. The item is reset,
// completed from the database and then copied back to the row, so that the description, unit,
// factor, converted quantity, warehouse and direct application shown belong to the new code.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ProdutoParaChange() {
  TItemImportacao& it = ItemAtual();
  it.ProdutoPara = std::atof(RxMemoryData.FieldByName("ProdutoPara").AsString().c_str());
  // What came from the old material is cleared before the new one is completed. With an empty code
  // nothing is completed, so these stay blank instead of describing a material that is no longer
  // there.
  it.CodigoAlmoxarifado = 0;
  it.AplicacaoDireta = 0;
  it.DescricaoProdutoPara.clear();
  // Brought up to date from the memo first, because CompletaMaterial works on imp_ and would
  // otherwise see the orders listed at some earlier moment.
  imp_.OrdensCompra = OrdensListadas();
  bool desconhecido = false;
  try {
    if (it.ProdutoPara != 0) entrada::importacao::CompletaMaterial(conn_, imp_, it);
  } catch (const Exception&) {
    // The previous generation says so in a box of its own and clears the material.
    if (!GeracaoAnterior) throw;
    ui::MessageBox(" - Material não existe ou está bloqueado!", "Material",
                   ui::MsgIcon::Information);
    // The code is removed from the item here and from the row below, so the rest of the row is
    // refreshed as for a row without material.
    it.ProdutoPara = 0;
    desconhecido = true;
  }
  RxMemoryData.Edit();
  if (desconhecido) RxMemoryData.FieldByName("ProdutoPara").Clear();
  RxMemoryData.FieldByName("DescricaoProdutoPara").SetAsString(it.DescricaoProdutoPara);
  RxMemoryData.FieldByName("UnidadeMaterial").SetAsString(it.UnidadeMaterial);
  RxMemoryData.FieldByName("QuantidadeConvertida").SetAsFloat(it.QuantidadeConvertida);
  RxMemoryData.FieldByName("FatorConversao").SetAsFloat(it.FatorConversao);
  RxMemoryData.FieldByName("CodigoAlmoxarifado").SetAsString(Numero(it.CodigoAlmoxarifado));
  RxMemoryData.FieldByName("AplicacaoDireta").SetAsInteger(it.AplicacaoDireta);
  RxMemoryData.Post();
  RxMemoryDataAfterScroll();
}

// Adds one occurrence report to the list. The customer that matches the document's emitter is
// found first, and its code narrows the search to that customer's reports; an empty answer from
// the search ends the method without a change.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnAdicionaBOClick() {
  entrada::importacao::TClienteBoletim cliente;
  const bool achou = entrada::importacao::ClienteDoEmitente(conn_, imp_.IdEntidade, cliente);
  ClienteBOCodigo = cliente.Codigo;
  ClienteBOCnpj = cliente.Cnpj;
  if (!achou) Aviso("Cliente não encontrado! ");
  Variant escolha;
  if (AbrePesquisa(entrada::importacao::SqlPesquisaBoletim(CodigoEmpresa, ClienteBOCodigo), escolha,
                   1, 1)
          .empty())
    return;
  entrada::importacao::TBoletimImportacao bo;
  if (!entrada::importacao::LeBoletim(conn_, escolha.AsFloat(), bo))
    Aviso("Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ");
  // A zero date goes in as null, so the cell is blank instead of showing the day that stands for
  // zero. The order of the values is that of the fields in the constructor.
  Adiciona(RxMemoryBO, {Variant(bo.Id), bo.Data.Value == 0 ? Variant::Null() : Variant(bo.Data),
                        Variant(bo.Pedido), Variant(bo.RecepcaoFisica), Variant(bo.NF),
                        Variant(bo.TipoDevolucao)});
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnExcluiBOClick() {
  if (ui::MessageDlg("Confirma exclusão do registro selecionado?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  if (!RxMemoryBO.IsEmpty()) RxMemoryBO.Delete();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnAdicionaOcAnimaisClick() {
  cxGridOcAnimais->setFocus();
  Variant escolha;
  if (AbrePesquisa(entrada::importacao::SqlPesquisaOrdemCompraAnimais(), escolha, 4, 1).empty())
    return;
  entrada::importacao::TOrdemCompraAnimais ordem;
  // An order that cannot be read is passed over without a message, and the list stays as it was.
  if (!entrada::importacao::LeOrdemCompraAnimais(conn_, escolha.AsFloat(), ordem)) return;
  Adiciona(RxMemoryOcAnimais, {Variant(ordem.Id), Variant(ordem.Pecuarista),
                               Variant(ordem.Propriedade), Variant(ordem.ValorTotal)});
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnExcluiOcAnimaisClick() {
  if (ui::MessageDlg("Confirma exclusão do registro selecionado?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  if (!RxMemoryOcAnimais.IsEmpty()) RxMemoryOcAnimais.Delete();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LeItensDaGrade() {
  // Posts the value still in the cell editor; otherwise the last thing typed before pressing the
  // save button would be missing.
  cxGrid1->CommitEdit();
  for (RxMemoryData.First(); !RxMemoryData.Eof(); RxMemoryData.Next()) {
    // ItemAtual goes by the table's current row, so walking the table also walks the items. Each
    // pass copies what the user may have changed into the item of that row, without adding or
    // removing items.
    TItemImportacao& it = ItemAtual();
    const double material = std::atof(RxMemoryData.FieldByName("ProdutoPara").AsString().c_str());
    it.AgruparMaterial = RxMemoryData.FieldByName("AgruparMaterial").AsString() == "1";
    it.CfopPara = RxMemoryData.FieldByName("CfopPara").AsString();
    it.IcmsPara = RxMemoryData.FieldByName("IcmsPara").AsString();
    it.IpiPara = RxMemoryData.FieldByName("IpiPara").AsString();
    it.CofinsPara = RxMemoryData.FieldByName("CofinsPara").AsString();
    it.CodigoAlmoxarifado =
        std::atof(RxMemoryData.FieldByName("CodigoAlmoxarifado").AsString().c_str());
    it.ReducaoIcms = RxMemoryData.FieldByName("ReducaoIcms").AsFloat();
    it.QtdeCxPc = RxMemoryData.FieldByName("QtdeCxPc").AsFloat();
    it.NotaRemessa = RxMemoryData.FieldByName("NotaRemessa").AsString();
    it.SequencialNotaSaida = RxMemoryData.FieldByName("SequencialNotaSaida").AsFloat();
    it.AplicacaoDireta = RxMemoryData.FieldByName("AplicacaoDireta").AsInteger();
    it.AliquotaIcms = RxMemoryData.FieldByName("AliquotaIcms").AsFloat();
    it.AliquotaIPI = RxMemoryData.FieldByName("AliquotaIPI").AsFloat();
    it.AliquotaPis = RxMemoryData.FieldByName("AliquotaPis").AsFloat();
    it.AliquotaCofins = RxMemoryData.FieldByName("AliquotaCofins").AsFloat();
    // On other categories these two columns are closed to typing, so the item keeps the quantities
    // it has worked out itself.
    if (QuantidadesEditaveis) {
      it.QuantidadeCompra = RxMemoryData.FieldByName("QuantidadeCompra").AsFloat();
      it.QuantidadeConvertida = RxMemoryData.FieldByName("QuantidadeConvertida").AsFloat();
    }
    // A difference means that the row holds a material the item has not taken in yet. Row 200
    // against item 100: the item gets 200, the warehouse read above is dropped as it was shown for
    // 100, and CompletaMaterial completes the rest. When the codes are equal, a warehouse typed by
    // the user is kept.
    if (material != it.ProdutoPara) {
      it.ProdutoPara = material;
      it.CodigoAlmoxarifado = 0;
      if (material != 0) entrada::importacao::CompletaMaterial(conn_, imp_, it);
    }
  }
}

// The refresh after saving, under the waiting panel.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::Atualiza() {
  pnlGerandoNota->raise();
  pnlGerandoNota->setVisible(true);
  // Draws at once instead of waiting for the event loop, so the panel is on screen before the
  // refresh starts.
  pnlGerandoNota->repaint();
  // The callback is optional; without one the panel appears and goes away with nothing done in
  // between.
  if (AtualizaAposGravar) AtualizaAposGravar(SequenceNotaEntradaImportacao);
  pnlGerandoNota->setVisible(false);
}

// Saves in fixed steps: the screen is read into imp_, Grava writes the invoice, the key and the
// invoice are checked, and an NF-e is confirmed. A failure up to Grava leaves the form open for
// correction. After it the invoice exists, so the later steps report problems but do not undo it.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_GravaClick() {
  TDateTime entrada, emissao;
  imp_.DataEntrada = TryStrToDate(edt_Data->Text(), entrada) ? entrada : TDateTime();
  imp_.DataEmissao = TryStrToDate(edt_DataEmi->Text(), emissao) ? emissao : TDateTime();
  // The listed orders first: a material changed in the grid is completed by them.
  LeSecoesCategoria();
  LeItensDaGrade();
  LeDistribuicao();
  LeTitulosDaGrade();
  try {
    // The date is the database server's, not the workstation's, whose clock may be wrong; DateOf
    // drops the time of day.
    SequenceNotaEntradaImportacao =
        entrada::importacao::Grava(conn_, imp_, TDateTime(DateOf(DataServidor(conn_))));
  } catch (const entrada::importacao::FalhaGravacao& e) {
    // The box shows the text meant for the user, and the exception then goes on, so nothing below
    // runs and the form stays open with the data entered.
    ui::MessageBox(e.Aviso, "Nota Entrada", ui::MsgIcon::Information);
    throw;
  }
  // The closing runs hidden: a key that does not fit the invoice is told and the closing goes on.
  const std::string avisoChave = AvisoChaveNotaImportada(conn_, SequenceNotaEntradaImportacao);
  if (!avisoChave.empty())
    ui::MessageDlg(avisoChave, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  // False leaves the invoice in place and ends the import with a warning: the caller's view is
  // refreshed and the form closes, but the confirmation of the operation further down is not sent.
  if (!entrada::importacao::ConfereNotaImportada(conn_, SequenceNotaEntradaImportacao,
                                                 Componentes)) {
    ui::MessageBox("Documento " + imp_.Documento.NumeroNota + " - Importado com inconsistências!",
                   "Atenção", ui::MsgIcon::Warning);
    Atualiza();
    Close();
    return;
  }
  // The invoice is committed: a refused confirmation leaves it and keeps the form open; one
  // that cannot be sent, for want of the fiscal components, is told and the import ends.
  if (nEspecie == "NFE") {
    std::string semComponentes;
    try {
      // Called just to see whether it throws; its result is not used. Trying it separately tells
      // missing components from a refusal by ConfirmaOperacao, which is not called when this
      // fails. The first case ends as a warning, the second as an error.
      Componentes(CodigoEmpresa, "NFE");
    } catch (const Exception& e) {
      semComponentes = e.what();
    }
    const Variant cnpj = BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "",
                                         Variant(CodigoEmpresa));
    const std::string motivo =
        !semComponentes.empty()
            ? semComponentes
            : entrada::caixa::ConfirmaOperacao(conn_, Componentes, CodigoEmpresa, nChaveAcesso,
                                               cnpj.IsNullOrEmpty() ? "" : cnpj.AsString());
    if (!motivo.empty()) {
      ui::MessageDlg("Chave de Acesso " + nChaveAcesso +
                         " não pode ser manifestada pelo seguinte motivo: " + motivo + "!",
                     semComponentes.empty() ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      // Leaves before the success message, Atualiza and Close. When the components were missing,
      // the method goes on to all three.
      if (semComponentes.empty()) Abort();
    }
  }
  ui::MessageBox("Documento " + imp_.Documento.NumeroNota + " - Dados Importados com sucesso.",
                 "Informação", ui::MsgIcon::Information);
  Atualiza();
  Close();
}

// The same window for the earlier layouts. The base constructor has already run when the flag is
// set here, so code in that constructor cannot depend on GeracaoAnterior; the branches on it
// belong in methods that run later, from ExecutaWS on.
TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(
    db::Connection& conn, QWidget* owner)
    : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(conn, owner) {
  setObjectName("F_Nota_Entrada_DE_PARA_Produtos_V2_Novo");
  SetCaption("Importação de XML CTe 2.00 e NFe 3.10");
  GeracaoAnterior = true;
}

namespace {

// The stored XML of a received document, opened as the inbox's import command does; for trying,
// DATA_ENTRADA (dd/mm/yyyy) and CATEGORIA, when not 0, are typed in as a user would.
template <class Form>
void AbreImportacao(db::Connection& conn, const ArgumentosForm& argumentos) {
  // One body serves both forms. The order of the calls is the one any caller needs: company, key
  // and kind first, then ExecutaWS, then date and category, and ShowModal last. The form is a
  // local object and is destroyed when the dialog ends.
  const std::string chave = argumentos.at("CHAVE");
  auto st = conn.Prepare(
      "SELECT X.ARQUIVO_XML, UPPER(X.TIPO_CONSULTA) FROM KAPRO_FIS.MDE_XMLNFE X WHERE X.CHAVE = "
      ":K");
  st->SetParam("K", Variant(chave));
  st->Execute();
  if (!st->Next()) throw Exception("não há XML guardado para a chave " + chave);
  const std::string xml = st->AsString(0), especie = st->AsString(1);
  // Text and kind have been copied out by now, so the statement can be closed before the form
  // starts its own work on the same connection.
  st->Close();
  Form f(conn);
  f.CodigoEmpresa = ArgumentoNumero(argumentos, "CODIGO_EMPRESA");
  f.nChaveAcesso = chave;
  // A blank kind counts as NFE, the value B_GravaClick tests before it confirms the operation.
  f.nEspecie = especie.empty() ? "NFE" : especie;
  f.ExecutaWS(xml);
  if (ArgumentoNumero(argumentos, "CATEGORIA") != 0) {
    // The date goes in before the category is handled, as edt_CategoriaEntradaExit returns without
    // mapping when it finds no valid date. Text set from code does not send Qt's editingFinished,
    // so the handler is called by hand.
    f.edt_Data->setText(QString::fromStdString(argumentos.at("DATA_ENTRADA")));
    f.edt_CategoriaEntrada->setText(QString::fromStdString(argumentos.at("CATEGORIA")));
    f.edt_CategoriaEntradaExit();
  }
  f.ShowModal();
}

// These two objects register the forms while the program's static data is being initialised,
// before any form is asked for by name. The list holds the argument names that AbreImportacao
// reads; a new argument has to be added in both places.
const RegistraForm kImportacao("TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo",
                               {"CODIGO_EMPRESA", "CHAVE", "DATA_ENTRADA", "CATEGORIA"},
                               AbreImportacao<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>);
const RegistraForm kImportacaoAnterior("TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo",
                                       {"CODIGO_EMPRESA", "CHAVE", "DATA_ENTRADA", "CATEGORIA"},
                                       AbreImportacao<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>);

}  // namespace

// Does nothing when called. A reference to it from elsewhere makes the linker take in this object
// file from a static library, and the registrations above come along with it.
void LigaFormImportacaoXml() {}

namespace {

// The batch form together with the connection it was built on. QPointer turns null by itself when
// the form is deleted elsewhere, so testing form is enough to know whether it still exists. conn
// is compared, not owned: the form keeps a reference to its connection and can be reused for that
// one only.
struct FormDoLote {
  QPointer<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form;
  db::Connection* conn = nullptr;
};

// A static inside the function is created at the first call and there is one for the whole
// program, so the two functions below share the same form.
FormDoLote& Lote() {
  static FormDoLote lote;
  return lote;
}

}  // namespace

// Gives a batch one form for many documents instead of building the window for each. The same
// connection gets the existing form back after Reinicia; another connection, or a form deleted
// meanwhile, leads to a new one. The reference holds until the form is discarded, until a call
// with a different connection, or until the library ends.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& FormImportacaoDoLote(db::Connection& conn) {
  FormDoLote& lote = Lote();
  if (lote.form && lote.conn == &conn) {
    lote.form->Reinicia();
    return *lote.form;
  }
  DescartaFormImportacaoDoLote();
  lote.form = new TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(conn);
  lote.conn = &conn;
  // The lambda holds its own QPointer to this particular form. If the form has been discarded
  // before the library ends, the pointer is null and deleting null does nothing, so the entries
  // left by earlier forms do no harm.
  AoSairDaBiblioteca([vivo = lote.form] { delete vivo.data(); });
  return *lote.form;
}

// May be called with no form at hand, since deleting null has no effect. The QPointer empties
// itself when the form goes, while the plain connection pointer has to be reset by hand.
void DescartaFormImportacaoDoLote() {
  delete Lote().form.data();
  Lote().conn = nullptr;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_NovoClick() {
  Divergencias.Imprime(CodigoEmpresa);
}

}  // namespace kapro
