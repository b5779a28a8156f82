/*
 * Lets the user map the lines of a first-generation XML to the company's own materials, tax codes
 * and warehouses, and saves the result as an inbound invoice. The import state imp_ is the master
 * copy, and the memory tables are views rebuilt from it. ExecutaWS parses the XML, FormShow loads
 * the header, and the item lines appear once a category is confirmed. Edits to the mapped columns
 * reach imp_ at once through LinhaMudou, while titles and the document's unit are read back by
 * LeGrades before a save. The flag carregando_ silences the field events while the program itself
 * writes to the tables.
 */
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos.h"

#include <QShortcut>

#include <algorithm>
#include <string>
#include <utility>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "inbound/caixa/forms/danfe_servidor.h"
#include "inbound/caixa/forms/grade_caixa.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "inbound/importacao/sql_importacao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using caixa::Adiciona;

using entrada::importacao::TItemImportacao;
namespace primeira = entrada::importacao::primeira;

// The column is named after its field, and columns with the same band are meant to stand under one
// heading; they are read-only unless asked otherwise.
ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* banda,
                   bool editavel = false, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.Editable = editavel;
  c.DisplayFormat = formato;
  c.Band = banda;
  return c;
}

// Zero stands for "no code" and shows as an empty cell: 0 gives "", 15 gives "15". Valor turns the
// text back, so the pair survives a round trip.
std::string Numero(double v) {
  return v == 0 ? std::string() : FormatFloat("0", v);
}

// Text that does not start with a number also gives 0, the same as an empty cell.
double Valor(const std::string& texto) {
  return texto.empty() ? 0 : std::atof(texto.c_str());
}

// The columns whose values the user maps, with their search kind and their check.
struct ColunaPara {
  const char* Campo;
  // Selects the case in PesquisaColuna that builds the search.
  int Pesquisa;
};
// A field listed here gets F3 search, the OnValidate check and the OnChange handler. The value 7
// has no case of its own and is served by the default branch.
const ColunaPara kColunasPara[] = {
    {"ProdutoPara", 0}, {"CfopPara", 1},           {"IcmsPara", 2},       {"IpiPara", 3},
    {"CofinsPara", 4},  {"CodigoAlmoxarifado", 5}, {"UnidadeMaterial", 7}};

// The caption of a PARA column's refusal: the column's tax.
std::string LegendaDaRecusa(const std::string& mensagem) {
  // The comparison is on the exact text, so these strings must stay identical to the messages the
  // checks return; a changed message falls back to the general caption.
  static const std::pair<const char*, const char*> kLegendas[] = {
      {"CFOP inválido.", "CFOP"},
      {"ICMS inválido.", "ICMS"},
      {"IPI inválido.", "IPI"},
      {"PIS/Cofins inválido.", "PIS/Cofins"}};
  for (const auto& [texto, legenda] : kLegendas)
    if (mensagem == texto) return legenda;
  return "Informação";
}

}  // namespace

TF_Nota_Entrada_DE_PARA_Produtos::TF_Nota_Entrada_DE_PARA_Produtos(db::Connection& conn,
                                                                   QWidget* owner)
    : TF_Global_Form(owner), Divergencias(conn, false), conn_(conn) {
  // Only structure is built here: controls, table definitions and event handlers. The data comes
  // later, with ExecutaWS and FormShow.
  setObjectName("F_Nota_Entrada_DE_PARA_Produtos");
  SetCaption("Importação de XML");
  resize(1220, 700);
  B_Novo = ToolBar1->AddButton("B_Novo", "&Imprimir Divergencias");
  B_Novo->setVisible(false);
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  auto* novo = new QShortcut(QKeySequence(Qt::Key_Insert), this);
  QObject::connect(novo, &QShortcut::activated, this, [this] { B_Novo->Click(); });
  B_Grava = ToolBar1->AddButton("B_Grava", "&Grava", "Gravar a nota de entrada");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");

  auto* cab = new ui::Panel("pnlCabecalho", Client());
  L_Documento = new ui::Label("L_Documento", "", cab);
  L_Remetente = new ui::Label("L_Remetente", "", cab);
  L_Valor = new ui::Label("L_Valor", "", cab);
  edt_DataEmi = new ui::Edit("edt_DataEmi", cab);
  edt_Data = new ui::Edit("edt_Data", cab, ui::cls::TcxDateEdit);
  edt_CategoriaEntrada = new ui::Edit("edt_CategoriaEntrada", cab);
  b_Pesquisa = new ui::SpeedButton("b_Pesquisa", "...", cab);
  lblCategoria = new ui::Label("lblCategoria", "", cab);
  Memo_OrdemCompra = new ui::Memo("Memo_OrdemCompra", cab);
  // The user cannot type orders; the text is written only by the order search and the clear
  // button, which keep it in step with imp_.OrdensCompra.
  Memo_OrdemCompra->setEnabled(false);
  Memo_OrdemCompra->setFixedHeight(48);
  B_OrdemCompra = new ui::SpeedButton("B_OrdemCompra", "...", cab);
  B_LimpaOC = new ui::SpeedButton("B_LimpaOC", "Limpar", cab);
  btnPreview = new ui::SpeedButton("btnPreview", "&DANFE", cab);
  L_Remetente->SetMinimumTextWidth(340);
  lblCategoria->SetMinimumTextWidth(260);
  ui::Lay(cab, ui::Column({ui::Row(
                   {ui::Fields({{"lblNota", "Nota Entrada", {L_Documento}},
                                {"lblRemetente", "Remetente", {L_Remetente}},
                                {"lblValor", "Valor", {L_Valor}}}),
                    ui::Fields({{"lblDataEmi", "Data Emissão", {ui::Chars(edt_DataEmi, 10)}},
                                {"lblData", "Data Entrada", {ui::Chars(edt_Data, 10)}},
                                {"lblCategoria1",
                                 "Categoria de Entrada",
                                 {ui::Chars(edt_CategoriaEntrada, 6), b_Pesquisa, lblCategoria}}}),
                    ui::Fields({{"lblOrdemCompra",
                                 "Ordem Compra",
                                 {ui::Chars(Memo_OrdemCompra, 12), B_OrdemCompra, B_LimpaOC}}}),
                    btnPreview, ui::Stretch()})}));

  // Linha holds the index of the row in imp_.Itens and has no grid column. The definitions follow
  // the same order as the values in MostraItens, so a new field has to be added at the same
  // position in both.
  RxMemoryData.AddFieldDef("Linha", data::FieldType::Integer);
  RxMemoryData.AddFieldDef("ProdutoDe", data::FieldType::String, 20);
  RxMemoryData.AddFieldDef("ProdutoDescricao", data::FieldType::String, 40);
  RxMemoryData.AddFieldDef("ProdutoQtde", data::FieldType::Float);
  RxMemoryData.AddFieldDef("UnidadeMedida", data::FieldType::String, 20);
  RxMemoryData.AddFieldDef("ProdutoUnitario", data::FieldType::Float);
  RxMemoryData.AddFieldDef("ProdutoValor", data::FieldType::Float);
  RxMemoryData.AddFieldDef("ProdutoPara", data::FieldType::String, 20);
  RxMemoryData.AddFieldDef("DescricaoProdutoPara", data::FieldType::String, 40);
  RxMemoryData.AddFieldDef("UnidadeMaterial", data::FieldType::String, 20);
  RxMemoryData.AddFieldDef("FatorConversao", data::FieldType::Float);
  RxMemoryData.AddFieldDef("QuantidadeConvertida", data::FieldType::Float);
  RxMemoryData.AddFieldDef("AplicacaoDireta", data::FieldType::Integer);
  RxMemoryData.AddFieldDef("CodigoAlmoxarifado", data::FieldType::String, 10);
  for (const char* c :
       {"CfopDe", "CfopPara", "IcmsDe", "IcmsPara", "IpiDe", "IpiPara", "CofinsDe", "CofinsPara"})
    RxMemoryData.AddFieldDef(c, data::FieldType::String, 20);
  RxMemoryData.CreateDataSet();
  pgcItens = new ui::PageControl("pgcItens", Client());
  auto* itensNota = pgcItens->AddPage("tsItensNota", "Itens Nota");
  cxGrid1 = new ui::DBGrid("cxGrid1", itensNota);
  cxGrid1->SetDataSource(&DataSource);
  // The order matters to the colouring below, which goes by column position.
  cxGrid1->SetColumns({Col("ProdutoDe", "Código", 70, "Itens"),
                       Col("ProdutoDescricao", "Descrição", 220, "Itens"),
                       Col("ProdutoQtde", "Qtde", 70, "Itens", false, "#,###,##0.00"),
                       Col("UnidadeMedida", "Und", 40, "Itens", true),
                       Col("ProdutoUnitario", "Unitário", 75, "Itens", false, "###,###,###,##0.00"),
                       Col("ProdutoValor", "Valor", 85, "Itens", false, "###,###,###,##0.00"),
                       Col("ProdutoPara", "Código", 70, "Material", true),
                       Col("DescricaoProdutoPara", "Descrição", 180, "Material"),
                       Col("UnidadeMaterial", "Und", 55, "Material", true),
                       Col("FatorConversao", "Fator", 50, "Material", true),
                       Col("QuantidadeConvertida", "Quantidade", 80, "Material", false, "#,0.000"),
                       Col("AplicacaoDireta", "Ap.D", 55, "Material"),
                       Col("CodigoAlmoxarifado", "Almox", 50, "Material", true),
                       Col("CfopDe", "DE", 50, "CFOP"),
                       Col("CfopPara", "PARA", 50, "CFOP", true),
                       Col("IcmsDe", "DE", 45, "ICMS"),
                       Col("IcmsPara", "PARA", 45, "ICMS", true),
                       Col("IpiDe", "DE", 45, "IPI"),
                       Col("IpiPara", "PARA", 45, "IPI", true),
                       Col("CofinsDe", "DE", 45, "PIS/COFINS"),
                       Col("CofinsPara", "PARA", 45, "PIS/COFINS", true)});
  // The Material band is light yellow.
  cxGrid1->Model()->OnCellColor = [](int, int coluna, QColor&, QColor& fundo) {
    // Counting from 0, column 6 is ProdutoPara and 12 is CodigoAlmoxarifado; inserting a column
    // before or within them means moving these limits.
    if (coluna >= 6 && coluna <= 12) fundo = QColor(255, 255, 225);
  };
  ui::Lay(itensNota, ui::Column({ui::Grow(cxGrid1)}));
  qryItensCompra.SetConnection(&conn_);
  qryItensCompra.SQL.Add(primeira::kItensCompra);
  auto* itensCompra = pgcItens->AddPage("tsItensCompra", "Itens Compra");
  cxGridItensCompra = new ui::DBGrid("cxGridItensCompra", itensCompra);
  cxGridItensCompra->SetReadOnly(true);
  cxGridItensCompra->SetDataSource(&DS_ItensCompra);
  cxGridItensCompra->SetColumns({Col("ORDEM_COMPRA", "Ordem Compra", 90, ""),
                                 Col("CODIGO_MATERIAL", "Material", 70, ""),
                                 Col("DESCRICAO_MATERIAL", "Descrição", 260, ""),
                                 Col("QUANTIDADE", "Quantidade", 90, "", false, ",0.00"),
                                 Col("CODIGO_UNIDADE_MEDIDA", "Und", 40, ""),
                                 Col("VALOR_UNITARIO", "Unitário", 90, "", false, "###,###,##0.00"),
                                 Col("VALOR_TOTAL", "Total", 100, "", false, "###,###,##0.00")});
  ui::Lay(itensCompra, ui::Column({ui::Grow(cxGridItensCompra)}));

  // The order matches the values in MostraTitulos. Sequencial and Aprovado are carried in the
  // table but have no grid column.
  RxMTitulos.AddFieldDef("Fornecedor", data::FieldType::Float);
  RxMTitulos.AddFieldDef("RazaoSocial", data::FieldType::String, 100);
  RxMTitulos.AddFieldDef("NumeroDuplicata", data::FieldType::String, 7);
  RxMTitulos.AddFieldDef("Valor", data::FieldType::Float);
  RxMTitulos.AddFieldDef("Sequencial", data::FieldType::Integer);
  RxMTitulos.AddFieldDef("DataVencimento", data::FieldType::Date);
  RxMTitulos.AddFieldDef("Aprovado", data::FieldType::Integer);
  RxMTitulos.CreateDataSet();
  gbTitulos = new ui::GroupBox("gbTitulos", "Títulos a Pagar", Client());
  sbInserirTitulo = new ui::SpeedButton("sbInserirTitulo", "Inclui Titulo", gbTitulos);
  sbExcluirTitulo = new ui::SpeedButton("sbExcluirTitulo", "Exclui Titulo", gbTitulos);
  cxGrid2 = new ui::DBGrid("cxGrid2", gbTitulos);
  cxGrid2->SetDataSource(&DS_Titulos);
  cxGrid2->SetColumns({Col("Fornecedor", "Fornecedor", 80, "", true, "0"),
                       Col("RazaoSocial", "Razão Social", 220, ""),
                       Col("NumeroDuplicata", "Duplicata", 80, "", true),
                       Col("Valor", "Valor", 100, "", true, "###,###,###,##0.00"),
                       Col("DataVencimento", "Data Vencimento", 110, "", true)});
  ui::Lay(gbTitulos, ui::Column({ui::Row({sbInserirTitulo, sbExcluirTitulo, ui::Stretch()}),
                                 ui::Grow(cxGrid2)}));

  // Here the order matches the values in FormShow. The issue date is kept as text, and Valor is
  // loaded but not shown.
  RxMemoryDocRelacionados.AddFieldDef("Nota", data::FieldType::String, 20);
  RxMemoryDocRelacionados.AddFieldDef("DataEmissao", data::FieldType::String, 100);
  RxMemoryDocRelacionados.AddFieldDef("especie", data::FieldType::String, 7);
  RxMemoryDocRelacionados.AddFieldDef("serie", data::FieldType::String, 19);
  RxMemoryDocRelacionados.AddFieldDef("chaveacesso", data::FieldType::String, 44);
  RxMemoryDocRelacionados.AddFieldDef("Mod", data::FieldType::String, 20);
  RxMemoryDocRelacionados.AddFieldDef("Valor", data::FieldType::String, 20);
  RxMemoryDocRelacionados.CreateDataSet();
  gbDocumentos = new ui::GroupBox("gbDocumentos", "Documentos Referenciados", Client());
  cxGridDocumentos = new ui::DBGrid("cxGridDBTableView1", gbDocumentos);
  cxGridDocumentos->SetReadOnly(true);
  cxGridDocumentos->SetDataSource(&DS_Documentos);
  cxGridDocumentos->SetColumns({Col("Mod", "Modelo", 50, ""), Col("Nota", "Nota", 70, ""),
                                Col("DataEmissao", "Data Emissão", 85, ""),
                                Col("especie", "Espécie", 55, ""), Col("serie", "Série", 45, ""),
                                Col("chaveacesso", "Chave Acesso", 300, "")});
  ui::Lay(gbDocumentos, ui::Column({ui::Grow(cxGridDocumentos)}));
  ui::Lay(Client(), ui::Column({cab, ui::Grow(pgcItens, 3),
                                ui::Row({ui::Grow(gbTitulos), ui::Grow(gbDocumentos)})}));

  // The checks of the PARA columns refuse a code by aborting the change; a material, a factor
  // and a warehouse change the line's other columns.
  for (const ColunaPara& c : kColunasPara) {
    // The fields exist only after CreateDataSet, so the handlers are attached this late.
    data::Field& campo = RxMemoryData.FieldByName(c.Campo);
    campo.OnValidate = [this](data::Field& f) {
      // Values loaded from imp_ are not checked again, which spares a query per cell and a message
      // box while the table fills.
      if (carregando_) return;
      const std::string v = f.AsString(), nome = f.FieldName();
      std::string mensagem;
      // Only these four fields have a check; for the material, warehouse and unit the message
      // stays empty and the change passes.
      if (nome == "CfopPara") mensagem = primeira::ValidaCfop(conn_, imp_, v);
      if (nome == "IcmsPara") mensagem = primeira::ValidaIcms(conn_, v);
      if (nome == "IpiPara") mensagem = primeira::ValidaIpi(conn_, v);
      if (nome == "CofinsPara") mensagem = primeira::ValidaPisCofins(conn_, v);
      if (mensagem.empty()) return;
      ui::MessageBox(mensagem, LegendaDaRecusa(mensagem), ui::MsgIcon::Information);
      Abort();
    };
    campo.OnChange = [this](data::Field& f) { LinhaMudou(f); };
  }
  // The factor is not in kColunasPara, so it has neither a check nor an F3 search, but its change
  // still recalculates the line.
  RxMemoryData.FieldByName("FatorConversao").OnChange = [this](data::Field& f) { LinhaMudou(f); };

  B_Grava->OnClick = [this] { RunAction([this] { B_GravaClick(); }); };
  B_Sair->OnClick = [this] { Close(); };
  b_Pesquisa->OnClick = [this] { RunAction([this] { b_PesquisaClick(); }); };
  B_OrdemCompra->OnClick = [this] { RunAction([this] { B_OrdemCompraClick(); }); };
  B_LimpaOC->OnClick = [this] { RunAction([this] { B_LimpaOCClick(); }); };
  btnPreview->OnClick = [this] { RunAction([this] { btnPreviewClick(); }); };
  sbInserirTitulo->OnClick = [this] { RunAction([this] { sbInserirTituloClick(); }); };
  sbExcluirTitulo->OnClick = [this] { RunAction([this] { sbExcluirTituloClick(); }); };
  edt_CategoriaEntrada->OnExit = [this] { RunAction([this] { edt_CategoriaEntradaExit(); }); };
  edt_CategoriaEntrada->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    key = 0;
    b_Pesquisa->Click();
  };
  cxGrid1->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    key = 0;
    RunAction([this] { PesquisaColuna(); });
  };
  // A typed supplier code brings its name into the row; an unknown one shows the message and
  // aborts. An emptied code is let through and leaves the old name.
  RxMTitulos.FieldByName("Fornecedor").OnChange = [this](data::Field& f) {
    if (carregando_ || f.IsNull()) return;
    // A scratch title that only receives the name; imp_.Titulos is updated later, in LeGrades.
    primeira::TTitulo t;
    try {
      primeira::FornecedorDoTitulo(conn_, t, f.AsFloat());
    } catch (const Exception& e) {
      ui::MessageBox(e.what(), "Títulos", ui::MsgIcon::Information);
      Abort();
    }
    RxMTitulos.FieldByName("RazaoSocial").SetAsString(t.RazaoSocial);
  };
}

TF_Nota_Entrada_DE_PARA_Produtos::~TF_Nota_Entrada_DE_PARA_Produtos() {
  // The controls are destroyed while the tables and data sources they use, members of this form,
  // still exist.
  DestroyControls();
  qryItensCompra.Close();
}

void TF_Nota_Entrada_DE_PARA_Produtos::ExecutaWS(const std::string& xml) {
  // Everything from an earlier document is dropped, including a supplier code set from outside, so
  // callers write to Importacao() only after this call. CodigoEmpresa must be set before it.
  imp_ = {};
  imp_.CodigoEmpresa = CodigoEmpresa;
  imp_.Xml = xml;
  primeira::ExecutaWS(imp_);
  CTe = imp_.CTe;
}

void TF_Nota_Entrada_DE_PARA_Produtos::FormShow() {
  // The category starts empty for each document; callers that prefill it do so after this method.
  edt_CategoriaEntrada->SetText("");
  // Everything below shows what this call leaves in imp_, so it has to come first.
  primeira::Carrega(conn_, imp_);
  const bool nfe = !imp_.CTe;
  for (QWidget* w :
       std::initializer_list<QWidget*>{Memo_OrdemCompra, B_OrdemCompra, B_LimpaOC, btnPreview})
    w->setVisible(nfe);
  gbDocumentos->setVisible(!nfe);
  // Index 1 is the purchase items page, the second one added in the constructor.
  pgcItens->setTabVisible(1, nfe);
  pgcItens->setCurrentIndex(0);
  sbInserirTitulo->setVisible(!nfe);
  sbExcluirTitulo->setVisible(!nfe);
  L_Documento->setText(QString::fromStdString(imp_.Documento.NumeroNota));
  L_Remetente->setText(QString::fromStdString(imp_.NomeEmitente));
  L_Valor->setText(QString::fromStdString(imp_.Documento.ValorTotal));
  // A date found in the document is shown and locked; without one the field is empty and open, and
  // B_GravaClick reads what the user typed.
  edt_DataEmi->SetText(imp_.DataEmissaoDoDocumento ? FormatDateTime("dd/mm/yyyy", imp_.DataEmissao)
                                                   : std::string());
  edt_DataEmi->setEnabled(!imp_.DataEmissaoDoDocumento);
  MostraTitulos();
  carregando_ = true;
  RxMemoryDocRelacionados.EmptyDataSet();
  for (const primeira::TDocumentoRelacionado& d : imp_.Documentos)
    Adiciona(RxMemoryDocRelacionados,
             {Variant(d.Nota), Variant(d.DataEmissao), Variant(d.especie), Variant(d.serie),
              Variant(d.chaveacesso), Variant(d.Mod), Variant(d.Valor)});
  carregando_ = false;
  // The items grid is left empty on purpose: the lines are shown by edt_CategoriaEntradaExit once
  // a category is given.
  RxMemoryData.EmptyDataSet();
}

void TF_Nota_Entrada_DE_PARA_Produtos::MostraTitulos() {
  // The table is rebuilt from imp_.Titulos, so grid edits that LeGrades has not yet read back are
  // lost here.
  carregando_ = true;
  RxMTitulos.EmptyDataSet();
  for (const primeira::TTitulo& t : imp_.Titulos)
    Adiciona(RxMTitulos, {Variant(t.Fornecedor), Variant(t.RazaoSocial), Variant(t.NumeroDuplicata),
                          Variant(t.Valor), Variant(t.Sequencial), Variant(t.DataVencimento),
                          Variant(t.Aprovado)});
  RxMTitulos.First();
  carregando_ = false;
  // Titles can be changed only for a CT-e with TitulosDoTransportador unset; in every other case
  // the grid and both buttons are locked.
  const bool editaveis = imp_.CTe && !imp_.TitulosDoTransportador;
  sbInserirTitulo->setEnabled(editaveis);
  sbExcluirTitulo->setEnabled(editaveis);
  cxGrid2->SetReadOnly(!editaveis);
}

void TF_Nota_Entrada_DE_PARA_Produtos::MostraItens() {
  // Without the flag, each appended row would run the checks and LinhaMudou, which would write
  // back into the list being read.
  carregando_ = true;
  RxMemoryData.EmptyDataSet();
  for (size_t i = 0; i < imp_.Itens.size(); ++i) {
    // The loop index is stored in Linha, the link from a grid row back to its item. A factor of 0
    // means none is set: factor and converted quantity are then both null, not 0.
    const TItemImportacao& l = imp_.Itens[i];
    Adiciona(RxMemoryData,
             {Variant(static_cast<int>(i)),
              Variant(l.ProdutoDe),
              Variant(l.ProdutoDescricao),
              Variant(l.ProdutoQtde),
              Variant(l.UnidadeMedida),
              Variant(l.ProdutoUnitario),
              Variant(l.ProdutoValor),
              Variant(Numero(l.ProdutoPara)),
              Variant(l.DescricaoProdutoPara),
              Variant(l.UnidadeMaterial),
              l.FatorConversao == 0 ? Variant::Null() : Variant(l.FatorConversao),
              l.FatorConversao == 0 ? Variant::Null() : Variant(l.QuantidadeConvertida),
              Variant(l.AplicacaoDireta),
              Variant(Numero(l.CodigoAlmoxarifado)),
              Variant(l.CfopDe),
              Variant(l.CfopPara),
              Variant(l.IcmsDe),
              Variant(l.IcmsPara),
              Variant(l.IpiDe),
              Variant(l.IpiPara),
              Variant(l.CofinsDe),
              Variant(l.CofinsPara)});
  }
  RxMemoryData.First();
  carregando_ = false;
}

// A changed material, factor or warehouse: the line's own columns follow.
void TF_Nota_Entrada_DE_PARA_Produtos::LinhaMudou(data::Field& campo) {
  // The writes at the end of this method raise the same event again; the flag stops that
  // recursion.
  if (carregando_) return;
  // The item is found by the stored index, not by the row's position; at() throws if the index
  // does not fit the list.
  TItemImportacao& l =
      imp_.Itens.at(static_cast<size_t>(RxMemoryData.FieldByName("Linha").AsInteger()));
  const std::string nome = campo.FieldName();
  if (nome == "ProdutoPara") {
    l.ProdutoPara = Valor(campo.AsString());
    // The new material's data is loaded into the item, and the block at the end copies it to the
    // row.
    primeira::CarregaMaterial(conn_, imp_, l);
  } else if (nome == "FatorConversao") {
    // An emptied factor is not applied; the block below then writes the previous one back into the
    // cell.
    if (!campo.IsNull()) primeira::AplicaFator(l, campo.AsFloat());
  } else if (nome == "CodigoAlmoxarifado") {
    l.CodigoAlmoxarifado = Valor(campo.AsString());
  } else if (nome == "UnidadeMaterial") {
    l.UnidadeMaterial = campo.AsString();
  } else {
    std::string ipi;
    if (nome == "CfopPara") {
      l.CfopPara = campo.AsString();
      // OnValidate has already accepted the code, so the returned message is ignored; this second
      // call is for the IPI code that may come with the CFOP.
      primeira::ValidaCfop(conn_, imp_, l.CfopPara, &ipi);
      if (!ipi.empty()) l.IpiPara = ipi;
    }
    if (nome == "IcmsPara") l.IcmsPara = campo.AsString();
    if (nome == "IpiPara") l.IpiPara = campo.AsString();
    if (nome == "CofinsPara") l.CofinsPara = campo.AsString();
    // Without an IPI code brought by the CFOP, no other column of the row changes and the rewrite
    // can be skipped.
    if (ipi.empty()) return;
  }
  // The whole group is rewritten from the item, whichever column changed, so that row and item
  // agree again.
  carregando_ = true;
  RxMemoryData.FieldByName("ProdutoPara").SetAsString(Numero(l.ProdutoPara));
  RxMemoryData.FieldByName("DescricaoProdutoPara").SetAsString(l.DescricaoProdutoPara);
  RxMemoryData.FieldByName("UnidadeMaterial").SetAsString(l.UnidadeMaterial);
  RxMemoryData.FieldByName("FatorConversao")
      .SetValue(l.FatorConversao == 0 ? Variant::Null() : Variant(l.FatorConversao));
  RxMemoryData.FieldByName("QuantidadeConvertida")
      .SetValue(l.FatorConversao == 0 ? Variant::Null() : Variant(l.QuantidadeConvertida));
  RxMemoryData.FieldByName("AplicacaoDireta").SetAsInteger(l.AplicacaoDireta);
  RxMemoryData.FieldByName("CodigoAlmoxarifado").SetAsString(Numero(l.CodigoAlmoxarifado));
  RxMemoryData.FieldByName("IpiPara").SetAsString(l.IpiPara);
  carregando_ = false;
}

void TF_Nota_Entrada_DE_PARA_Produtos::edt_CategoriaEntradaExit() {
  const double categoria = Valor(edt_CategoriaEntrada->Text());
  const Variant descricao = BuscaValorCampo(conn_, "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA", "DESCRICAO",
                                            "SEQUENCIAL_CATEGORIA_ENTRADA", "", Variant(categoria));
  // The caption is refreshed before any check, so an unknown or emptied category clears the old
  // description.
  lblCategoria->setText(
      QString::fromStdString(descricao.IsNullOrEmpty() ? "" : descricao.AsString()));
  // An empty, zero or negative category stops here without an error and leaves the import as it
  // was.
  if (categoria <= 0) return;
  // Read before the call because ConfirmaCategoria works on imp_, and the handler below tests the
  // same field again afterwards. Zero means that no category had been taken yet, so the lines
  // still have to be shown.
  const bool carregar = imp_.old_Categoria == 0;
  try {
    primeira::ConfirmaCategoria(conn_, imp_, categoria);
  } catch (const Exception& e) {
    MostraItens();  // the lines loaded before a refused code stay
    // An unknown category, or the check of a code the lines were mapped to.
    ui::MessageBox(e.what(),
                   imp_.old_Categoria == 0 ? ".:: Informação ::." : LegendaDaRecusa(e.what()),
                   ui::MsgIcon::Information);
    // The focus returns to the category only if none has been taken; otherwise the refusal
    // concerns a mapped code and the lines are there to be corrected.
    if (imp_.old_Categoria == 0) edt_CategoriaEntrada->setFocus();
    Abort();
  }
  // With a later category the items grid is not rebuilt, so its rows and position stay, whereas
  // the titles are refreshed each time.
  if (carregar) MostraItens();
  MostraTitulos();
}

void TF_Nota_Entrada_DE_PARA_Produtos::b_PesquisaClick() {
  const std::string v = Pesquisa(
      "Select sequencial_categoria_entrada \"Código\", descricao \"Descrição\" From "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ORDER BY descricao");
  if (v.empty()) return;
  edt_CategoriaEntrada->SetText(v);
  // Choosing from the search does not raise the exit event, so the category is confirmed here.
  edt_CategoriaEntradaExit();
}

// Runs a search dialog and returns the chosen value as text. Empty text means that nothing was
// chosen, and the callers then change nothing.
std::string TF_Nota_Entrada_DE_PARA_Produtos::Pesquisa(const std::string& sql, int resultado) {
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

void TF_Nota_Entrada_DE_PARA_Produtos::PesquisaColuna() {
  // Without a row there is no line to receive the value.
  if (RxMemoryData.IsEmpty()) return;
  const int coluna = cxGrid1->SelectedIndex();
  const auto& colunas = cxGrid1->Model()->Columns();
  if (coluna < 0 || coluna >= static_cast<int>(colunas.size())) return;
  const std::string campo = colunas[static_cast<size_t>(coluna)].FieldName;
  const auto c = std::find_if(std::begin(kColunasPara), std::end(kColunasPara),
                              [&](const ColunaPara& p) { return campo == p.Campo; });
  // F3 on a column outside the table, such as a DE column or the factor, does nothing.
  if (c == std::end(kColunasPara)) return;
  // The line's material narrows the warehouse and unit searches; it is 0 when the line has none
  // yet.
  const double material = Valor(RxMemoryData.FieldByName("ProdutoPara").AsString());
  std::string sql;
  switch (c->Pesquisa) {
    case 0:
      sql = entrada::importacao::SqlPesquisaMaterial({});
      break;
    case 1:
      // The list of CFOPs depends on what FornecedorDoEstado answers for the issuer and the
      // company.
      sql = entrada::importacao::SqlPesquisaCfopEntrada(
          entrada::importacao::FornecedorDoEstado(conn_, imp_.CNPJEmitente, CodigoEmpresa));
      break;
    case 2:
      sql = entrada::importacao::SqlPesquisaSituacaoIcms();
      break;
    case 3:
      sql = entrada::importacao::SqlPesquisaSituacaoIpi();
      break;
    case 4:
      sql = entrada::importacao::SqlPesquisaSituacaoPisCofins();
      break;
    case 5:
      sql = entrada::importacao::SqlPesquisaAlmoxarifado(CodigoEmpresa, material);
      break;
    default:
      sql = entrada::importacao::SqlPesquisaUnidadeMaterial(material);
  }
  const std::string v = Pesquisa(sql);
  if (v.empty()) return;
  // A field can be written only while the row is being edited; a row already in edit keeps its
  // pending changes.
  if (RxMemoryData.State() == data::DataSetState::Browse) RxMemoryData.Edit();
  // The assignment raises the same check and change events as typing, so a chosen code can still
  // be refused.
  RxMemoryData.FieldByName(c->Campo).SetAsString(v);
  // Tax codes and the unit are posted at once. A material (0) or a warehouse (5) leaves the row in
  // edit, to be posted later by the user or by LeGrades.
  if (c->Pesquisa != 0 && c->Pesquisa != 5) RxMemoryData.Post();
}

void TF_Nota_Entrada_DE_PARA_Produtos::sbInserirTituloClick() {
  if (!imp_.CTe) return;
  // Pending edits are saved into imp_ first, because MostraTitulos rebuilds the table from it.
  LeGrades();
  primeira::TTitulo t;
  // The new title starts with the import's supplier, the issuer's name as shown in the header,
  // duplicate number "0" and the issue date as due date; the value is for the user to fill in.
  t.Fornecedor = imp_.FornecedorTitulos;
  t.RazaoSocial = L_Remetente->text().toStdString();
  t.NumeroDuplicata = "0";
  t.DataVencimento = imp_.DataEmissao;
  imp_.Titulos.push_back(t);
  MostraTitulos();
  // MostraTitulos ends on the first row, so the cursor is moved to the title just added.
  RxMTitulos.Last();
}

void TF_Nota_Entrada_DE_PARA_Produtos::sbExcluirTituloClick() {
  if (!imp_.CTe || RxMTitulos.IsEmpty()) return;
  // RecNo counts from 1 and the vector from 0: the third row is index 2. The position is taken
  // before LeGrades, which walks the table and leaves the cursor elsewhere.
  const int linha = RxMTitulos.RecNo() - 1;
  LeGrades();
  imp_.Titulos.erase(imp_.Titulos.begin() + linha);
  MostraTitulos();
}

void TF_Nota_Entrada_DE_PARA_Produtos::B_OrdemCompraClick() {
  TDateTime entrada;
  // Without a readable entry date, the search uses the server's current date with the time cut
  // off.
  if (!TryStrToDate(edt_Data->Text(), entrada)) entrada = TDateTime(DateOf(DataServidor(conn_)));
  PesquisaArgs a;
  a.SQL = primeira::SqlPesquisaOrdensCompra(imp_.CNPJEmitente, CodigoEmpresa, entrada);
  a.ResultField = 1;
  a.Style = pgSingle;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant escolhida = pesquisa.Open(a);
  if (escolhida.IsNullOrEmpty()) return;
  const std::string v = escolhida.AsString();
  std::string texto = Memo_OrdemCompra->Text();
  // Each order stands on its own line: with "100" in the memo, choosing 101 gives "100", a line
  // break and "101".
  if (!texto.empty() && texto.back() != '\n') texto += "\n";
  Memo_OrdemCompra->SetText(texto + v);
  // The import works from this list; the memo only displays it.
  imp_.OrdensCompra.push_back(v);
  // The current line's material again, now by the orders.
  if (!RxMemoryData.IsEmpty()) {
    TItemImportacao& l =
        imp_.Itens.at(static_cast<size_t>(RxMemoryData.FieldByName("Linha").AsInteger()));
    // A line without a material has nothing to look up again. MostraItens then rebuilds the grid
    // and returns to the first row.
    if (l.ProdutoPara != 0) {
      primeira::CarregaMaterial(conn_, imp_, l);
      MostraItens();
    }
  }
  carregaItensCompra();
}

void TF_Nota_Entrada_DE_PARA_Produtos::B_LimpaOCClick() {
  // The memo and the list are emptied together. Lines already mapped keep their material data;
  // only the purchase items are reloaded.
  Memo_OrdemCompra->SetText("");
  imp_.OrdensCompra.clear();
  carregaItensCompra();
}

void TF_Nota_Entrada_DE_PARA_Produtos::carregaItensCompra() {
  // The list of orders is handed over before the query is reopened, since the query receives no
  // parameter here; an empty list is handed over as well.
  primeira::ListaOrdensCompra(conn_, imp_.OrdensCompra);
  qryItensCompra.Close();
  qryItensCompra.Open();
}

void TF_Nota_Entrada_DE_PARA_Produtos::btnPreviewClick() {
  // Uses the key the caller put in ChaveNFe; for an NF-e the opening form replaces it with the
  // document's own key.
  entrada::caixa::AbreDanfeDoServidor(conn_, CodigoEmpresa, ChaveNFe);
}

// What the user typed in the titles grid goes back into the import.
void TF_Nota_Entrada_DE_PARA_Produtos::LeGrades() {
  // The order counts: the cell editors hand their text to the tables first, and only then are the
  // open rows posted. A check that refuses a value aborts here, before anything is saved.
  cxGrid1->CommitEdit();
  cxGrid2->CommitEdit();
  if (RxMTitulos.State() != data::DataSetState::Browse) RxMTitulos.Post();
  if (RxMemoryData.State() != data::DataSetState::Browse) RxMemoryData.Post();
  size_t i = 0;
  // Titles are matched by position, which holds because rows are added and removed in imp_.Titulos
  // and the table is rebuilt after each change. Sequencial and Aprovado are not read back.
  for (RxMTitulos.First(); !RxMTitulos.Eof() && i < imp_.Titulos.size(); RxMTitulos.Next(), ++i) {
    primeira::TTitulo& t = imp_.Titulos[i];
    t.Fornecedor = RxMTitulos.FieldByName("Fornecedor").AsFloat();
    t.RazaoSocial = RxMTitulos.FieldByName("RazaoSocial").AsString();
    t.NumeroDuplicata = RxMTitulos.FieldByName("NumeroDuplicata").AsString();
    t.Valor = RxMTitulos.FieldByName("Valor").AsFloat();
    t.DataVencimento = RxMTitulos.FieldByName("DataVencimento").AsDateTime();
  }
  for (RxMemoryData.First(); !RxMemoryData.Eof(); RxMemoryData.Next()) {
    TItemImportacao& l =
        imp_.Itens.at(static_cast<size_t>(RxMemoryData.FieldByName("Linha").AsInteger()));
    // The only editable item column without a change handler; the others were already stored by
    // LinhaMudou.
    l.UnidadeMedida = RxMemoryData.FieldByName("UnidadeMedida").AsString();
  }
}

void TF_Nota_Entrada_DE_PARA_Produtos::B_GravaClick() {
  // An emptied category field does not erase the category already in the import.
  if (const double c = Valor(edt_CategoriaEntrada->Text()); c != 0) imp_.SeqCategoriaEntrada = c;
  TDateTime entrada, emissao;
  // A date that cannot be read is passed on as an empty TDateTime, and so replaces any earlier
  // value in imp_.
  imp_.DataEntrada = TryStrToDate(edt_Data->Text(), entrada) ? entrada : TDateTime();
  imp_.DataEmissao = TryStrToDate(edt_DataEmi->Text(), emissao) ? emissao : TDateTime();
  // Must run before the save, or a cell still being edited would be missing from the invoice.
  LeGrades();
  primeira::TResultado r;
  try {
    // The third argument is the database server's date without its time, so the workstation's
    // clock plays no part.
    r = primeira::Grava(conn_, imp_, TDateTime(DateOf(DataServidor(conn_))));
  } catch (const Exception& e) {
    const std::string m = e.what();
    const bool data = m.starts_with("Operação não realizada!");
    ui::MessageBox(m, data ? ".:: Informação ::." : "Informação", ui::MsgIcon::Information);
    // The field to correct is found from words in the message. The tests are not exclusive: if
    // several match, the last one gets the focus.
    if (m.find("Data Entrada") != std::string::npos) edt_Data->setFocus();
    if (m.find("Data Emissão") != std::string::npos) edt_DataEmi->setFocus();
    if (m.find("Categoria") != std::string::npos) edt_CategoriaEntrada->setFocus();
    // Ends the click with the form still open, so the user can correct the data and save again.
    Abort();
  }
  // Set only after a successful save; the caller reads a nonzero value as "imported".
  SequenceNotaEntradaImportacao = r.Nota;
  ui::MessageBox("Dados Importados com sucesso.", "Informação", ui::MsgIcon::Information);
  if (r.AplicacaoDireta)
    ui::MessageBox(
        "No documento importado existem itens de aplicação direta.\rAntes de fechar esta nota de "
        "entrada deverá ser informado a distribuição de custos do item.",
        "Importação XML", ui::MsgIcon::Information);
  Close();
}

void TF_Nota_Entrada_DE_PARA_Produtos::B_NovoClick() {
  Divergencias.Imprime(CodigoEmpresa);
}

}  // namespace kapro
