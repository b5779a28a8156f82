/*
 * Runs the inbound invoice list, a window whose three pages share one company box and one search
 * bar. The constructor builds the controls, wires the dataset's events and creates the detail
 * form, which edits the list's own Q_Nota_Entrada; FormShow then loads the settings and runs the
 * first search. B_PesquisaClick refills the dataset from the filters on screen, AtualizaConsulta
 * for one invoice. Inserts, posts and deletes come back here through the dataset's events, which
 * set defaults, validate and refuse. The registrations at the end open the list or the detail form
 * from named arguments.
 */
#include "inbound/forms/U_Nota_Entrada_Novo.h"

#include "framework/db/gravacao_cache.h"
#include "inbound/caixa/forms/U_HistoricoManifesto.h"

#include <QColor>
#include <QMetaObject>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/app/form_registry.h"
#include "framework/db/auditoria.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal5Report.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/restricoes.h"
#include "framework/reports/planilha.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/caixa/multicte.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/formularios_entrada.h"
#include "inbound/forms/lista_nota_entrada.h"
#include "inbound/forms/relatorios_nota_entrada.h"
#include "platform/print/report_output.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/menu.h"

namespace kapro {
namespace {

// The column's name is "col" plus the field, and the handlers look cells up by that name:
// ColumnIndex("colSITUACAO") finds the column of SITUACAO. Renaming a field in the grid's table
// therefore means changing those lookups too.
ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

// The font colour of an invoice situation: its check box's and its rows'.
QColor CorSituacao(const std::string& situacao) {
  if (situacao == "D") return QColor(0xFF, 0, 0);
  if (situacao == "V") return QColor(0xC0, 0x80, 0);
  if (situacao == "C" || situacao == "R") return QColor(0x80, 0x80, 0x80);
  if (situacao == "F") return QColor(0, 0, 0xFF);
  // Situations A, O and L end here, as do an empty and an unknown code.
  return QColor(0, 0, 0);
}

// Text that StrToDate rejects gives the default instead of stopping the search with an error. The
// box itself is not corrected.
TDateTime LeData(const ui::Edit& e, TDateTime padrao) {
  try {
    return StrToDate(e.Text());
  } catch (const std::exception&) {
    return padrao;
  }
}

}  // namespace

// The order of construction matters. The pages must exist before a search handler can run, because
// Word_SearchChange reaches into PaginaXml and PaginaMultiCTe, and the companies must be loaded
// before SelecionaEmpresaAtual can pick one.
TF_Nota_Entrada_Novo::TF_Nota_Entrada_Novo(db::Connection& conn, QWidget* owner)
    : TF_Global_Form(owner), Q_Nota_Entrada(&conn), conn_(conn) {
  // A browse form: from its creation on, the library writes the audit log.
  MarcaFormListaCriado();
  setObjectName("F_Nota_Entrada_Novo");
  SetCaption("Notas Entrada");
  resize(1180, 620);
  B_Novo = ToolBar1->AddButton("B_Novo", "&Novo", "Cria um novo registro");
  B_Altera = ToolBar1->AddButton("B_Altera", "&Altera", "Altera o registro corrente");
  B_Exclui = ToolBar1->AddButton("B_Exclui", "&Exclui", "Exclui o registro corrente");
  b_cancela_nota = ToolBar1->AddButton("b_cancela_nota", "&Cancela Nota", "Cancela a nota");
  b_imprime_nota = ToolBar1->AddButton("b_imprime_nota", "&Imprime Nota", "Imprime a nota");
  BtnImprime1 = ToolBar1->AddButton("BtnImprime1", "Im&pressão", "Imprime a nota corrente");
  b_recibo = ToolBar1->AddButton("b_recibo", "&Recibo", "Imprime o recibo da nota");
  BtneDoc = ToolBar1->AddButton("BtneDoc", "e&Doc", "Abrir gerenciador eDoc");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");

  auto* barra = new ui::Panel("pnlPesquisa", Client());
  Combo_Empresa = new ui::ComboBox("Combo_Empresa", barra);
  ComboCampo = new ui::ComboBox("ComboCampo", barra);
  ComboCampo->SetItems(std::vector<std::string>(std::begin(entrada::kCamposPesquisa),
                                                std::end(entrada::kCamposPesquisa)));
  ComboCampo->SetItemIndex(0);
  ComboOperador = new ui::ComboBox("ComboOperador", barra);
  ComboOperador->SetItems(std::vector<std::string>(std::begin(entrada::kOperadoresPesquisa),
                                                   std::end(entrada::kOperadoresPesquisa)));
  // Position 3 is the usual operator; ComboCampoCloseUp goes back to it for every field except the
  // one at position 4.
  ComboOperador->SetItemIndex(3);
  Word_Search = new ui::Edit("Word_Search", barra);
  btnLocaliza = new ui::SpeedButton("btnLocaliza", "&Localiza", barra,
                                    "Localizar os registros de Notas Fiscais");
  btnPesquisaEmitente =
      new ui::SpeedButton("btnPesquisaEmitente", "...", barra, "Pesquisar Emitente");
  lbEmitente = new ui::Label("lbEmitente", "", barra);
  btnPesquisaEmitente->setVisible(false);
  lbEmitente->setVisible(false);
  ui::Lay(barra, ui::Row({ui::Fields({{"lblEmpresa", "Empresa", {ui::Chars(Combo_Empresa, 34)}}}),
                          ui::Fields({{"lblCampo", "Campo", {ui::Chars(ComboCampo, 16)}}}),
                          ui::Fields({{"lblOperador", "Operador", {ui::Chars(ComboOperador, 10)}}}),
                          ui::Fields({{"lblConteudo", "Conteúdo", {ui::Chars(Word_Search, 40)}}}),
                          btnPesquisaEmitente, lbEmitente, btnLocaliza, ui::Stretch()}));
  auto* filtro = new ui::Panel("pnlFiltro", Client());
  edtDataInicial = new ui::Edit("edtDataInicial", filtro);
  edtDataFinal = new ui::Edit("edtDataFinal", filtro);
  auto caixa = [&](const char* nome, const char* legenda, bool marcada) {
    auto* c = new ui::CheckBox(nome, legenda, filtro);
    c->setChecked(marcada);
    return c;
  };
  // These marks decide what the first search, run by FormShow, lists: cancelled, denied and closed
  // invoices stay out until the user ticks their boxes.
  CkbAbertas = caixa("CkbAbertas", "* Abertas", true);
  CkbAdvertencia = caixa("CkbAdvertencia", "* Advertências", true);
  CkbDivergentes = caixa("CkbDivergentes", "* Divergentes", true);
  CkbCanceladas = caixa("CkbCanceladas", "* Canceladas", false);
  CkbDenegadas = caixa("CkbDenegadas", "* Denegadas", false);
  CkbFechadas = caixa("CkbFechadas", "* Fechadas", false);
  ChkAgAnalise = caixa("ChkAgAnalise", "* Ag. Análise", true);
  ChkAnalisado = caixa("ChkAnalisado", "* Analisado", true);
  for (auto [caixa, situacao] :
       {std::pair{CkbAbertas, "A"}, std::pair{CkbAdvertencia, "V"}, std::pair{CkbDivergentes, "D"},
        std::pair{CkbCanceladas, "C"}, std::pair{CkbDenegadas, "R"}, std::pair{CkbFechadas, "F"},
        std::pair{ChkAgAnalise, "O"}, std::pair{ChkAnalisado, "L"}})
    caixa->setStyleSheet("color: " + CorSituacao(situacao).name());
  B_Pesquisa = new ui::SpeedButton("B_Pesquisa", "Pesquisar", filtro);
  btn_ExportaExcelNotaEntrada =
      new ui::SpeedButton("btn_ExportaExcelNotaEntrada", "Exportar para Excel", filtro);
  ui::Lay(
      filtro,
      ui::Row({ui::Fields({{"lblPeriodo",
                            "Entrada",
                            {ui::Chars(edtDataInicial, 10), ui::Chars(edtDataFinal, 10)}}}),
               ui::Fields(
                   {{"lblSituacao",
                     "Situação",
                     {CkbAbertas, CkbAdvertencia, CkbDivergentes, CkbCanceladas}},
                    {"lblSituacao2", "", {CkbDenegadas, ChkAgAnalise, ChkAnalisado, CkbFechadas}}}),
               ui::Stretch(), ui::Column({B_Pesquisa, btn_ExportaExcelNotaEntrada})}));

  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_Nota_Entrada);
  // Field, caption, width and format of each column; the last three are hidden.
  const struct {
    const char *campo, *legenda;
    int largura;
    const char* formato;
  } grade[] = {{"CODIGO_EMPRESA", "Emp.", 40, "0"},
               {"CODIGO_MODELO_DOC", "Mod.", 40, ""},
               {"ESPECIE", "Esp.", 45, ""},
               {"SERIE", "Série", 45, ""},
               {"NOTA_ENTRADA", "Documento", 90, ""},
               {"DESC_SITUACAO", "Situação", 110, ""},
               {"DESC_FORMA_EMISSAO", "Modo", 70, ""},
               {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria", 65, "0"},
               {"CODIGO_CLIENTE_FORNECEDOR", "Remetente", 70, "0"},
               {"NOME_CLIENTE_FORNECEDOR", "Razão Social", 210, ""},
               {"DATA_EMISSAO", "Emissão", 85, ""},
               {"DATA_ENTRADA", "Entrada", 85, ""},
               {"VALOR_TOTAL", "Valor Total", 110, "###,###,##0.00"},
               {"CHAVE_ACESSO_NFE", "Chave de Acesso", 330, ""},
               {"CRIACAO", "Criação", 150, ""},
               {"IMPORTADA_D", "Importada", 70, ""},
               {"ULTIMO_EVENTO", "MDe", 170, ""},
               {"MULTICTE", "Multi Cte", 65, ""},
               {"SITUACAO", "", 0, ""},
               {"SEQUENCIAL_NOTA_ENTRADA", "", 0, "0"},
               {"MDE", "", 0, ""}};
  std::vector<ui::GridColumn> colunas;
  for (const auto& c : grade) colunas.push_back(Col(c.campo, c.legenda, c.largura, c.formato));
  // Hides by position, so a new visible column has to go before SITUACAO in the table above.
  // Hidden columns still carry data: the colour handler reads SITUACAO and the click handler reads
  // MDE.
  for (size_t i = colunas.size() - 3; i < colunas.size(); ++i) colunas[i].Visible = false;
  DBGrid1->SetColumns(colunas);
  // The "MDe" cell of an imported or confirmed invoice opens its key's history, which
  // "&Sincronizar" reads again.
  QObject::connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& indice) {
    ui::DataSetModel* m = DBGrid1->Model();
    if (indice.column() != m->ColumnIndex("colULTIMO_EVENTO")) return;
    const auto valor = [&](const char* coluna) {
      return m->Value(indice.row(), m->ColumnIndex(coluna)).AsString();
    };
    // One of the two is enough: a row that was not imported still opens when its MDE cell holds
    // exactly "Sim/Confirmado".
    if (valor("colIMPORTADA_D") != "Sim" && valor("colMDE") != "Sim/Confirmado") return;
    // The cell texts are copied and captured by value, so the dialog keeps its key even if the
    // grid's row changes while the action runs.
    const std::string chave = valor("colCHAVE_ACESSO_NFE"), especie = valor("colESPECIE");
    RunAction([this, chave, especie] {
      TF_HistoricoManifesto f(conn_, this);
      f.chave = chave;
      f.sEspecie = especie;
      // The company comes from Combo_Empresa, not from the clicked row, and is "0" when none is
      // selected.
      f.empresa = FormatFloat("0", EmpresaSelecionada());
      // The parameter must have its value before the query opens on the next line.
      f.Q_Historico.ParamByName("chave").SetAsString(chave);
      f.Q_Historico.Open();
      f.ShowModal();
    });
  });
  // The rows in the colour of their situation's check box.
  DBGrid1->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    ui::DataSetModel* m = DBGrid1->Model();
    // The grid paints by position, while Value wants the dataset's row. A negative row means there
    // is nothing to colour, and the default colours stay.
    const int linha = m->RowOfPosition(posicao);
    if (linha < 0) return;
    texto = CorSituacao(m->Value(linha, m->ColumnIndex("colSITUACAO")).AsString());
  };
  // The inbox's pages: the invoices, and the documents received for the company.
  pgPrincipal = new ui::PageControl("pgPrincipal", Client());
  ui::TabSheet* tsNotasEntrada = pgPrincipal->AddPage("tsNotasEntrada", "Notas de Entrada");
  ui::TabSheet* tsXml = pgPrincipal->AddPage("tsPaginaImportacaoXML", "Importação XML");
  ui::TabSheet* tsMulti = pgPrincipal->AddPage("tsPaginaMultiCTE", "Multi CTe");
  // The filter panel and the grid were created directly on the client area; here they move to the
  // first page, so they disappear with it when another page comes to the front.
  filtro->setParent(tsNotasEntrada);
  DBGrid1->setParent(tsNotasEntrada);
  ui::Lay(tsNotasEntrada, ui::Column({filtro, ui::Grow(DBGrid1)}));
  // The page receives a function instead of a number, so it reads the company from Combo_Empresa
  // when it needs it and follows later changes of the box.
  PaginaXml = new TF_Caixa_Entrada_XML(conn, tsXml, [this] { return EmpresaSelecionada(); });
  PaginaXml->AtualizaAposGravar = [this](double nota) { AbreNotaImportada(nota); };
  ui::Lay(tsXml, ui::Column({ui::Grow(PaginaXml)}));
  PaginaMultiCTe =
      new TF_Caixa_Entrada_MultiCTe(conn, tsMulti, [this] { return EmpresaSelecionada(); });
  ui::Lay(tsMulti, ui::Column({ui::Grow(PaginaMultiCTe)}));
  // Every page searches when it comes to the front, the XML page only while it holds no row;
  // the invoice commands only on the invoice page.
  connect(pgPrincipal, &QTabWidget::currentChanged, this, [this, tsNotasEntrada, tsXml] {
    if (pgPrincipal->currentWidget() != tsXml || !PaginaXml->RxImportaXML.Active() ||
        PaginaXml->RxImportaXML.IsEmpty())
      RunAction([this] { btnLocalizaClick(); });
    if (pgPrincipal->currentWidget() == tsNotasEntrada) return;
    // B_PesquisaClick sets these four buttons again. It runs when the invoice page returns to the
    // front, provided btnLocalizaClick accepts the search text.
    for (ui::SpeedButton* b : {B_Novo, B_Altera, B_Exclui, BtneDoc}) b->setEnabled(false);
  });
  ui::Lay(Client(), ui::Column({barra, ui::Grow(pgPrincipal)}));
  PaginaXml->Pesquisa = [this] { return Pesquisa(); };
  PaginaMultiCTe->Pesquisa = [this] { return Pesquisa(); };
  PaginaMultiCTe->Posiciona = [this](const std::string& chave, double nota,
                                     const std::string& situacao) {
    PosicionaInconsistencia(chave, nota, situacao);
  };
  btnLocaliza->OnClick = [this] { RunAction([this] { btnLocalizaClick(); }); };
  BtneDoc->OnClick = [this] { RunAction([this] { BtneDocClick(); }); };
  // The form's menu: the e-document manager, and "Importa XML" searches the page in front.
  Popup = new ui::PopupMenu("PopupMenu1", this);
  Popup->Add("eDoc1", "eDoc", QKeySequence(), [this] {
    if (BtneDoc->isEnabled()) BtneDoc->Click();
  });
  Popup->Add("ImportaXML1", "Importa XML", QKeySequence(), [this] { btnLocaliza->Click(); });
  btn_ExportaExcelNotaEntrada->OnClick = [this] {
    RunAction([this] { btn_ExportaExcelNotaEntradaClick(); });
  };
  QObject::connect(Combo_Empresa, &QComboBox::activated, this,
                   [this] { RunAction([this] { btnLocalizaClick(); }); });
  QObject::connect(ComboCampo, &QComboBox::activated, this, [this] { ComboCampoCloseUp(); });
  // Qt emits textChanged for changes made by code as well, so clearing the text in
  // ComboCampoCloseUp or placing a key in PosicionaInconsistencia also updates the filters'
  // enabled state.
  QObject::connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
  // Qt emits editingFinished both when the box loses the focus and on Return, so the supplier's
  // name is looked up in either case; returnPressed, connected below, adds the search.
  QObject::connect(Word_Search, &QLineEdit::editingFinished, this,
                   [this] { RunAction([this] { Word_SearchExit(); }); });
  btnPesquisaEmitente->OnClick = [this] { RunAction([this] { btnPesquisaEmitenteClick(); }); };
  QObject::connect(Word_Search, &QLineEdit::returnPressed, this, [this] {
    if (btnLocaliza->isEnabled()) RunAction([this] { btnLocalizaClick(); });
  });

  // The unchanged query text is kept because B_PesquisaClick and AtualizaConsulta each hand it to
  // ParametrosLista as the starting point, instead of the SQL the previous search left in the
  // dataset.
  SQLOriginalNotaEntrada = entrada::kSqlNotaEntrada;
  Q_Nota_Entrada.SQL.SetText(SQLOriginalNotaEntrada);
  GravaEmCache(Q_Nota_Entrada, Upd_Nota_Entrada, entrada::ComandosGravacaoNota);
  Q_Nota_Entrada.AfterOpen = [](data::DataSet& q) {
    // IMPRIME_NOTA is read by the change statement, never written.
    SoLeitura(q,
              [](const std::string& c) { return entrada::ColunaDaNota(c) || c == "IMPRIME_NOTA"; });
    // FindField gives null for a column the result lacks, so these lists may name fields that a
    // given query does not return. The formats are applied again after every opening.
    for (const char* c : {"TOTAL_PRODUTOS", "DESCONTOS", "FRETE", "DESPESAS_ACESSORIAS",
                          "VALOR_TOTAL", "VALOR_IPI", "VALOR_SERVICO", "VALOR_TITULO"})
      if (data::Field* f = q.FindField(c)) f->DisplayFormat = "###,###,##0.00";
    for (const char* c : {"SUBSTITUICAO_ICMS", "PESO_BRUTO", "PESO_LIQUIDO", "QUANTIDADE_VOLUMES"})
      if (data::Field* f = q.FindField(c)) f->DisplayFormat = ",0.00";
  };
  Q_Nota_Entrada.AfterInsert = [this](data::DataSet&) { Q_Nota_EntradaAfterInsert(); };
  Q_Nota_Entrada.BeforePost = [this](data::DataSet&) { Q_Nota_EntradaBeforePost(); };
  Q_Nota_Entrada.AfterPost = [this](data::DataSet& q) { entrada::AposGravarNota(conn_, q); };
  Q_Nota_Entrada.BeforeDelete = [this](data::DataSet&) { Q_Nota_EntradaBeforeDelete(); };

  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  B_Altera->OnClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  B_Exclui->OnClick = [this] { RunAction([this] { B_ExcluiClick(); }); };
  b_cancela_nota->OnClick = [this] { RunAction([this] { b_cancela_notaClick(); }); };
  b_imprime_nota->OnClick = [this] { RunAction([this] { b_imprime_notaClick(); }); };
  BtnImprime1->OnClick = [this] { RunAction([this] { BtnImprime1Click(); }); };
  b_recibo->OnClick = [this] { RunAction([this] { b_reciboClick(); }); };
  B_Sair->OnClick = [this] { Close(); };
  B_Pesquisa->OnClick = [this] { RunAction([this] { B_PesquisaClick(); }); };
  DBGrid1->OnDblClick = [this] { RunAction([this] { B_AlteraClick(); }); };

  auto empresas = conn_.Prepare(kSqlEmpresasPermitidas);
  empresas->Execute();
  std::vector<std::string> nomes;
  while (empresas->Next()) {
    // The code and the name are appended in the same pass, so item i of Combo_Empresa is always
    // company empresas_[i]. EmpresaSelecionada and SelecionaEmpresaAtual rely on this; sorting or
    // filtering one list alone would select the wrong company.
    empresas_.push_back(empresas->AsFloat(0));
    nomes.push_back(empresas->AsString(1));
  }
  empresas->Close();
  Combo_Empresa->SetItems(nomes);
  const Variant atual = EmpresaAtual(conn_);
  SelecionaEmpresaAtual();
  // The server's clock is used, not the workstation's, and floor drops the time of day. A server
  // value of 45000.75 gives hoje 45000 and an initial date of 44940, sixty days earlier.
  const TDateTime hoje(std::floor(DataServidor(conn_).Value));
  edtDataInicial->SetText(FormatDateTime("dd/mm/yyyy", TDateTime(hoje.Value - 60)));
  edtDataFinal->SetText(FormatDateTime("dd/mm/yyyy", hoje));
  // Created once with the list and reused for every invoice. The button handlers and
  // Q_Nota_EntradaBeforePost count on this form existing, so it has to be made before any command
  // can run.
  F_Nota_Entrada_Detalhe_Novo = new TF_Nota_Entrada_Detalhe_Novo(conn_, *this, this);
  // The analysis states exist only with the divergence console of the company.
  {
    // The company in the box goes first, then the session's current company, and 0 when there is
    // neither.
    const double empresa = EmpresaSelecionada() > 0
                               ? EmpresaSelecionada()
                               : (atual.IsNullOrEmpty() ? 0.0 : atual.AsFloat());
    const bool console =
        BuscaValorCampo(conn_, "KAPRO_MAT.NOTA_ENTRADA_PARAMETROS", "UTILIZA_CONSOLE_DIVERGENCIA",
                        "CODIGO_EMPRESA", "", Variant(empresa))
            .AsString() == "1";
    // Hiding does not untick: both boxes were created ticked, so without the console
    // B_PesquisaClick still passes AgAnalise and Analisado as true.
    ChkAgAnalise->setVisible(console);
    ChkAnalisado->setVisible(console);
  }
  OnShow = [this] { FormShow(); };
  if (entrada::caixa::NotaEntradaUnificadaDesligada(conn_)) {
    vAtivaCadNotaEntrada = false;
    ui::MessageDlg(std::string(entrada::caixa::kMsgNotaEntradaUnificadaDesligada) + "\" ",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // Close is queued because the constructor is still running and the window has not been shown;
    // the event loop carries it out later. Until then vAtivaCadNotaEntrada, now false, makes
    // FormShow return before its queries.
    QMetaObject::invokeMethod(
        this, [this] { Close(); }, Qt::QueuedConnection);
  }
}

TF_Nota_Entrada_Novo::~TF_Nota_Entrada_Novo() {
  DestroyControls();
}

// If the current company is not among the permitted ones, no item matches and the box keeps the
// selection it had.
void TF_Nota_Entrada_Novo::SelecionaEmpresaAtual() {
  const Variant atual = EmpresaAtual(conn_);
  for (size_t i = 0; i < empresas_.size(); ++i)
    if (empresas_[i] == (atual.IsNullOrEmpty() ? 0 : atual.AsFloat()))
      Combo_Empresa->SetItemIndex(static_cast<int>(i));
}

// Returns false even though it has just put the current company back in the box: the command
// stops, and the user sees the company and gives the command again.
bool TF_Nota_Entrada_Novo::EmpresaEscolhida() {
  if (EmpresaSelecionada() != 0) return true;
  ui::MessageBox("Empresa não foi selecionada.", "Informação", ui::MsgIcon::Information);
  SelecionaEmpresaAtual();
  Combo_Empresa->setFocus();
  return false;
}

// Turns the box's position into a company code; 0 stands for no selection, and callers test for
// it. With empresas_ holding 1, 5 and 9, position 1 gives 5 and position -1 gives 0.
double TF_Nota_Entrada_Novo::EmpresaSelecionada() const {
  const int i = Combo_Empresa->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[static_cast<size_t>(i)] : 0;
}

void TF_Nota_Entrada_Novo::FormShow() {
  if (!vAtivaCadNotaEntrada) return;
  v_AprovacaoTituloPagar = false;
  // These settings belong to the session's company, which the database package supplies, not to
  // the one in Combo_Empresa. If the company has no row, the three members keep their values and
  // the Multi CTe page stays hidden.
  auto st = conn_.Prepare(
      "SELECT /*PRG#1753*/ UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR, "
      "NVL(ATIVAR_INTEGRACAO_MULTI_CTE, 0) ATIVAR_INTEGRACAO_MULTI_CTE FROM KAPRO_VEN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = KAPRO.PKG_KAPRO.GET_EMPRESA");
  st->Execute();
  int multiCte = 0;
  if (st->Next()) {
    utiliza_nfe = st->IsNull(0) ? 0 : static_cast<int>(st->AsFloat(0));
    tipo_ambiente = st->IsNull(1) ? 0 : static_cast<int>(st->AsFloat(1));
    tipo_emissor = st->IsNull(2) ? 0 : static_cast<int>(st->AsFloat(2));
    multiCte = static_cast<int>(st->AsFloat(3));
  }
  st->Close();
  // The Multi CTe page only for a company integrated with the platform.
  pgPrincipal->setTabVisible(2, multiCte == 1);
  // Must come before the flow is read, because the flow's company is taken from the row this
  // search leaves current. The result, vFluxoEntrada, is later handed to the validation in
  // Q_Nota_EntradaBeforePost.
  B_PesquisaClick();
  // The inbound flow of the first listed invoice's company (none for an empty list).
  const Variant fluxo =
      Q_Nota_Entrada.IsEmpty()
          ? Variant()
          : conn_.SelectValue(
                "SELECT FLUXO_ENTRADA FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
                {Q_Nota_Entrada.FieldByName("CODIGO_EMPRESA").AsVariant()});
  vFluxoEntrada = fluxo.IsNullOrEmpty() ? std::string() : fluxo.AsString();
}

// Refills the list from the boxes, the period and the search bar, then sets the buttons to suit
// the result and the user's restrictions. Besides its own button, it serves FormShow,
// btnLocalizaClick and PosicionaInconsistencia.
void TF_Nota_Entrada_Novo::B_PesquisaClick() {
  entrada::SituacoesLista s;
  s.Aberta = CkbAbertas->isChecked();
  s.Advertencia = CkbAdvertencia->isChecked();
  s.Divergente = CkbDivergentes->isChecked();
  s.Cancelada = CkbCanceladas->isChecked();
  s.Denegada = CkbDenegadas->isChecked();
  s.Fechada = CkbFechadas->isChecked();
  s.AgAnalise = ChkAgAnalise->isChecked();
  s.Analisado = ChkAnalisado->isChecked();
  const TDateTime hoje(std::floor(DataServidor(conn_).Value));
  // A date that can't be read falls back to the period the constructor proposed, from sixty days
  // ago to today. The 0 is the invoice key, which only AtualizaConsulta fills.
  entrada::ParametrosLista(Q_Nota_Entrada, SQLOriginalNotaEntrada, EmpresaSelecionada(), s,
                           LeData(*edtDataInicial, TDateTime(hoje.Value - 60)),
                           LeData(*edtDataFinal, hoje), 0, Pesquisa());
  Q_Nota_Entrada.Open();
  const Variant console =
      BuscaValorCampo(conn_, "KAPRO_MAT.NOTA_ENTRADA_PARAMETROS", "UTILIZA_CONSOLE_DIVERGENCIA",
                      "CODIGO_EMPRESA", "", EmpresaAtual(conn_));
  utiliza_console_divergencia = console.IsNullOrEmpty() ? 0 : static_cast<int>(console.AsInteger());
  const Restricoes r = LeRestricoes(&conn_);
  const bool linha = !Q_Nota_Entrada.IsEmpty();
  B_Novo->setEnabled(!r.NO_Insert);
  B_Altera->setEnabled(linha);
  // A user who may not update keeps the button, since the same command also opens the invoice for
  // viewing; only the caption changes. Deleting, in contrast, is disabled outright.
  B_Altera->setText(r.NO_Update ? "&Visualiza" : "&Altera");
  B_Exclui->setEnabled(linha && !r.NO_Delete);
  BtneDoc->setEnabled(true);
}

// Reads the search bar at the moment of the call. The XML and Multi CTe pages receive this same
// method, so one bar serves all three searches.
entrada::PesquisaCaixa TF_Nota_Entrada_Novo::Pesquisa() const {
  entrada::PesquisaCaixa p;
  // The field travels as its position in kCamposPesquisa, and other methods use fixed positions: 1
  // for the access key, 2 for the supplier. Reordering that list means changing them as well.
  p.Campo = ComboCampo->ItemIndex();
  p.Operador = ComboOperador->currentText().toStdString();
  p.Texto = Word_Search->Text();
  return p;
}

void TF_Nota_Entrada_Novo::btnLocalizaClick() {
  const std::string recusa = entrada::RecusaPesquisa(Pesquisa());
  // An empty string means the search is accepted. A refusal returns before any query is opened, so
  // the rows of the last search stay on screen.
  if (!recusa.empty()) {
    ui::MessageBox(recusa, "Informação", ui::MsgIcon::Information);
    Word_Search->setFocus();
    return;
  }
  // The received documents and the Multi CTe bills are searched for one company.
  if (pgPrincipal->currentIndex() != 0 && !EmpresaEscolhida()) return;
  // The numbers follow the order of the AddPage calls. Hiding the Multi CTe tab with setTabVisible
  // does not shift them. The invoice page alone may be searched without a company, in which case
  // B_PesquisaClick passes 0.
  if (pgPrincipal->currentIndex() == 1)
    PaginaXml->btnLocalizarClick();
  else if (pgPrincipal->currentIndex() == 2)
    PaginaMultiCTe->btnLocalizarClick();
  else
    B_PesquisaClick();
}

// The old text is dropped because a value typed for one field would mean nothing for another. The
// supplier's name and its search button are shown only for position 2.
void TF_Nota_Entrada_Novo::ComboCampoCloseUp() {
  Word_Search->SetText("");
  lbEmitente->setText("");
  const bool emitente = ComboCampo->ItemIndex() == 2;
  lbEmitente->setVisible(emitente);
  btnPesquisaEmitente->setVisible(emitente);
  ComboOperador->SetItemIndex(ComboCampo->ItemIndex() == 4 ? 0 : 3);
  Word_Search->setFocus();
}

// Sets the state both ways on each change, so the filters come back as soon as the bar no longer
// holds a search by key.
void TF_Nota_Entrada_Novo::Word_SearchChange() {
  // A search by access key ignores the situations and the three pages' periods.
  const bool livre = !Pesquisa().PorChave();
  for (QWidget* w : std::initializer_list<QWidget*>{
           CkbAbertas, CkbDivergentes, CkbFechadas, CkbAdvertencia, CkbCanceladas, CkbDenegadas,
           edtDataInicial, edtDataFinal, PaginaXml->cxDataInicial, PaginaXml->cxDataFinal,
           PaginaMultiCTe->cxDataInicialMultiCTE, PaginaMultiCTe->cxDataFinalMultiCTE})
    w->setEnabled(livre);
}

void TF_Nota_Entrada_Novo::Word_SearchExit() {
  if (ComboCampo->ItemIndex() != 2) return;
  const std::string codigo = RetiraEspacos(Word_Search->Text());
  double n = 0;
  // The tests run in this order for a reason: TryStrToFloat fills n before BuscaValorCampo uses
  // it, and an empty or non-numeric code costs no query. In those cases, and for an unknown code,
  // the label is cleared.
  const Variant nome = codigo.empty() || !TryStrToFloat(codigo, n)
                           ? Variant()
                           : BuscaValorCampo(conn_, "KAPRO_MAT.FORNECEDOR", "RAZAO_SOCIAL",
                                             "CODIGO_FORNECEDOR", "", Variant(n));
  lbEmitente->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
}

void TF_Nota_Entrada_Novo::btnPesquisaEmitenteClick() {
  Word_Search->setFocus();
  TF_PesquisaGlobal5Report pesquisa(&conn_, this);
  pesquisa.parametrosPesquisa.Sql =
      "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", F.CGC \"CNPJ\" "
      "FROM KAPRO_MAT.FORNECEDOR F";
  const std::optional<std::vector<std::string>> escolhidos = pesquisa.Open();
  // A cancelled or empty choice leaves the typed text and the label as they were.
  if (!escolhidos || escolhidos->empty()) return;
  Word_Search->SetText(escolhidos->front());
  // Called by hand because text set by code does not make Qt emit editingFinished; without it the
  // label would go on showing the previous supplier's name.
  Word_SearchExit();
}

// Borrows the search bar to bring up one document by its access key, then gives the user's own
// search back. The bar has to be filled for real because the pages read it through Pesquisa.
void TF_Nota_Entrada_Novo::PosicionaInconsistencia(const std::string& chave, double nota,
                                                   const std::string& situacao) {
  const int campo = ComboCampo->ItemIndex(), operador = ComboOperador->ItemIndex();
  const std::string texto = Word_Search->Text();
  const auto restaura = [&] {
    ComboCampo->SetItemIndex(campo);
    ComboOperador->SetItemIndex(operador);
    Word_Search->SetText(texto);
  };
  ComboCampo->SetItemIndex(1);
  ComboOperador->SetItemIndex(3);
  Word_Search->SetText(chave);
  try {
    // A nota of 0 means there is no invoice to show, so the key is searched among the received
    // documents on the XML page; any other value leads to the invoice list.
    if (nota == 0) {
      pgPrincipal->setCurrentIndex(1);
      // Changing the page can already start a search through currentChanged, but not when the page
      // is in front already or holds rows. The explicit call makes sure the key is searched.
      PaginaXml->btnLocalizarClick();
    } else {
      pgPrincipal->setCurrentIndex(0);
      B_PesquisaClick();
      // Only situations A and D go on to the detail form; an invoice in any other situation is
      // just listed. The bar still holds the key while the form is open, since it is restored
      // afterwards.
      if ((situacao == "A" || situacao == "D") && !Q_Nota_Entrada.IsEmpty()) B_AlteraClick();
    }
  } catch (...) {
    // Without this a failed search or edit would leave the key in the user's search bar. The error
    // is then passed on unchanged.
    restaura();
    throw;
  }
  restaura();
}

// Reopens the list for one invoice, leaving the screen's filters aside. With chave 0 the current
// row's key is used: on a row with key 1234, a call with 0 reloads 1234. The key must be read
// before Open replaces the rows. If the list is closed or empty, it stays 0.
void TF_Nota_Entrada_Novo::AtualizaConsulta(double chave) {
  if (chave == 0 && Q_Nota_Entrada.Active() && !Q_Nota_Entrada.IsEmpty())
    chave = Q_Nota_Entrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  entrada::SituacoesLista todas;
  // Closed, cancelled and denied invoices are let in too, so one that b_cancela_notaClick has just
  // cancelled is not left out for its new situation. Company and dates go as 0 for the same
  // purpose.
  todas.Fechada = todas.Cancelada = todas.Denegada = true;
  entrada::ParametrosLista(Q_Nota_Entrada, SQLOriginalNotaEntrada, 0, todas, TDateTime(0),
                           TDateTime(0), chave);
  Q_Nota_Entrada.Open();
}

void TF_Nota_Entrada_Novo::AbreNotaImportada(double nota) {
  AtualizaConsulta(nota);
  if (Q_Nota_Entrada.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Novo->DBEdit5->setEnabled(false);
  // Must be set before AlteraRegistro, because a post made in the detail form runs
  // Q_Nota_EntradaBeforePost, which passes this flag to the validation. B_AlteraClick sets it back
  // to false for ordinary edits.
  NotaImportada = true;
  F_Nota_Entrada_Detalhe_Novo->AlteraRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::BtneDocClick() {
  if (Q_Nota_Entrada.IsEmpty() || Q_Nota_Entrada.FieldByName("ID_NOTA_FISCAL").IsNull()) {
    ui::MessageDlg("Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  IImplementsEdoc* tela = nullptr;
  obterTelaEdoc(0, tela, conn_, Q_Nota_Entrada.FieldByName("CODIGO_EMPRESA").AsFloat());
  tela->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
  tela->gerenciarNFe(static_cast<int>(Q_Nota_Entrada.FieldByName("ID_NOTA_FISCAL").AsFloat()));
  // Closing and opening runs the same query again with the same parameters, so the list shows what
  // was changed in the e-document manager.
  Q_Nota_Entrada.Close();
  Q_Nota_Entrada.Open();
}

void TF_Nota_Entrada_Novo::btn_ExportaExcelNotaEntradaClick() {
  if (Q_Nota_Entrada.Active() && !Q_Nota_Entrada.IsEmpty()) ExportaGridExcel(*DBGrid1);
}

void TF_Nota_Entrada_Novo::B_NovoClick() {
  // EmpresaEscolhida has already told the user why, so Abort just ends the command. The company is
  // needed at once: the insert triggers Q_Nota_EntradaAfterInsert, which passes it to the new
  // invoice's defaults.
  if (!EmpresaEscolhida()) Abort();
  F_Nota_Entrada_Detalhe_Novo->DBEdit5->setEnabled(true);
  F_Nota_Entrada_Detalhe_Novo->NovoRegistro(Q_Nota_Entrada);
}

// Also serves the grid's double click, PosicionaInconsistencia and the registered opener of the
// detail form. DBEdit5 is locked for an existing invoice and open only for a new one.
void TF_Nota_Entrada_Novo::B_AlteraClick() {
  if (Q_Nota_Entrada.IsEmpty()) return;
  NotaImportada = false;
  F_Nota_Entrada_Detalhe_Novo->DBEdit5->setEnabled(false);
  F_Nota_Entrada_Detalhe_Novo->AlteraRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::B_ExcluiClick() {
  if (Q_Nota_Entrada.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Novo->ExcluiRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::b_cancela_notaClick() {
  if (Q_Nota_Entrada.IsEmpty()) return;
  const double nota = Q_Nota_Entrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat();
  const Variant emitente = conn_.SelectValue(
      "SELECT EMITENTE FROM KAPRO_NFE.NOTA_FISCAL WHERE SEQUENCIAL_NOTA = :NOTA", {Variant(nota)});
  // An invoice with no row in NOTA_FISCAL, or with a null EMITENTE, counts as 1 and so passes the
  // test below. Only a stored 0, together with the three settings at 1, sends the user to the
  // issuer program.
  const int e = emitente.IsNullOrEmpty() ? 1 : static_cast<int>(emitente.AsInteger());
  if (utiliza_nfe == 1 && tipo_ambiente == 1 && tipo_emissor == 1 && e == 0) {
    ui::MessageDlg("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor KAPRO.",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  if (ui::MessageDlg("Confirma o cancelamento da Nota de Entrada? ", ui::MsgDlgType::Information,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  entrada::CancelaNota(conn_, nota);
  // Reloads the invoice by its key, so the list shows its new situation.
  AtualizaConsulta(nota);
}

void TF_Nota_Entrada_Novo::BtnImprime1Click() {
  F_Nota_Entrada_Detalhe_Novo->MainTable = &Q_Nota_Entrada;
  TF_Rel_Nota_Entrada_Unica dialogo(conn_, *this);
  dialogo.ShowModal();
}

void TF_Nota_Entrada_Novo::b_reciboClick() {
  if (Q_Nota_Entrada.IsEmpty()) return;
  TF_Login_Confirmacao login(&conn_, this);
  // The user box is locked, so only the user the dialog already shows can confirm. Unless conectou
  // is true after the dialog, no receipt is made.
  login.Usuario->setEnabled(false);
  login.ShowModal();
  if (!login.conectou) return;
  TF_Relatorio_Recibo_Nota recibo(conn_);
  for (const char* r : {"QRLabel9", "QRLabel20", "QRLabel21", "QRLabel22"})
    recibo.detail.Item(r).text.clear();
  recibo.Abre(Q_Nota_Entrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat());
  // Filled after Abre, with the user who confirmed the login; the loop above had blanked it along
  // with the other three labels.
  recibo.detail.Item("QRLabel22").text = login.current_user;
  print::PrintReport(recibo);
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterInsert() {
  entrada::DefaultsNovaNota(conn_, Q_Nota_Entrada, EmpresaSelecionada());
}

// Gathers what the validation needs from the detail form and the list into two plain structures,
// then lets ValidaNotaEntrada judge the row about to be saved. The callbacks hold the detail form
// by reference, which is valid because it outlives this call.
void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforePost() {
  TF_Nota_Entrada_Detalhe_Novo& d = *F_Nota_Entrada_Detalhe_Novo;
  EstadoDetalheNota detalhe;
  detalhe.ErroChaveAcessoSefaz = d.ChaveSefaz.ErroChaveAcessoSefaz;
  detalhe.vNFE_Produtor_Rural = d.vNFE_Produtor_Rural;
  // The state is read from the button's caption: any text other than "&Fechar Nota" counts as
  // closed. Changing that caption, even its accelerator, changes the outcome of the validation.
  detalhe.NotaFechada = d.b_conferir_nota->text() != "&Fechar Nota";
  detalhe.Visivel = d.isVisible();
  detalhe.ChaveHabilitada = d.DBEdit_ChaveAcessoNFe->isEnabled();
  // A customer's return names the client, every other invoice the supplier.
  const data::Field* devolucao = Q_Nota_Entrada.FindField("DEVOLUCAO");
  // DEVOLUCAO may be absent from the query or null; both count as not a return, and the
  // structure's own party field and caption stay.
  if (devolucao != nullptr && !devolucao->IsNull() && devolucao->AsFloat() == 1) {
    detalhe.CampoParte = "CODIGO_CLIENTE";
    detalhe.LegendaParte = "Cliente";
  }
  detalhe.Foca = [&d](const std::string& nome) {
    // Looks the control up by object name at any depth of the detail form. An unknown name or a
    // disabled control leaves the focus where it is.
    if (auto* w = d.findChild<QWidget*>(QString::fromStdString(nome)))
      if (w->isEnabled()) w->setFocus();
  };
  detalhe.MostraItens = [&d] { d.PageControl1->SetActivePage(d.TabSheetItens); };
  detalhe.SituacaoNfe = [&d](double nota) { return d.retornaSituacaoNfe(nota); };
  detalhe.ValidarEmissaoCompra = d.validar_emissao_compra();
  detalhe.valida_ordem_compra_animais = d.valida_ordem_compra_animais;
  detalhe.OrdensCompraAnimaisVazias =
      !d.qryOrdCompAnimais.Active() || d.qryOrdCompAnimais.IsEmpty();
  ParametrosListaNota lista;
  lista.utiliza_nfe = utiliza_nfe;
  lista.tipo_ambiente = tipo_ambiente;
  lista.NotaImportada = NotaImportada;
  lista.vFluxoEntrada = vFluxoEntrada;
  const Variant cgc = BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "",
                                      Variant(EmpresaSelecionada()));
  lista.CnpjEmpresaLista = cgc.IsNullOrEmpty() ? "" : cgc.AsString();
  ValidaNotaEntrada(conn_, Q_Nota_Entrada, detalhe, lista);
  // Comes after the validation so that an invoice refused with an exception never gets this far.
  entrada::NumeroPropriaNaGravacao(conn_, Q_Nota_Entrada);
}

// An empty answer allows the deletion. Otherwise the reason is shown and Abort raises the
// exception that keeps the row from being deleted.
void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforeDelete() {
  const std::string recusa = entrada::VerificaExclusaoNota(
      conn_, Q_Nota_Entrada.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat());
  if (!recusa.empty()) {
    ui::MessageDlg(recusa, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

// Shared by the two openers below that start from a key. It throws on an empty result, so they
// stop before the detail form is used without a row.
void AbreNotaNaLista(TF_Nota_Entrada_Novo& lista, double chave) {
  lista.AtualizaConsulta(chave);
  if (lista.Q_Nota_Entrada.IsEmpty())
    throw Exception("a nota de entrada " + FormatFloat("0", chave) +
                    " não está entre as notas que o usuário pode ver");
}

namespace {

// ABA: the page in front, 0 "Notas de Entrada", 1 "Importação XML", 2 "Multi CTe".
const RegistraForm kLista("TF_Nota_Entrada_Novo", {"ABA"},
                          [](db::Connection& conn, const ArgumentosForm& argumentos) {
                            TF_Nota_Entrada_Novo lista(conn);
                            lista.pgPrincipal->setCurrentIndex(
                                static_cast<int>(ArgumentoNumero(argumentos, "ABA")));
                            lista.ShowModal();
                          });
// ABA: the page brought to the front (0 "I&tens", 1 "Imp&ostos", ...), as the opener does.
const RegistraForm kDetalhe("TF_Nota_Entrada_Detalhe_Novo", {"SEQUENCIAL_NOTA_ENTRADA", "ABA"},
                            [](db::Connection& conn, const ArgumentosForm& argumentos) {
                              const double chave =
                                  ArgumentoNumero(argumentos, "SEQUENCIAL_NOTA_ENTRADA");
                              // This list is never shown; it supplies the dataset and the detail
                              // form that B_AlteraClick opens. PaginaInicial has to be set before
                              // that call, and both forms are gone when the function ends.
                              TF_Nota_Entrada_Novo lista(conn);
                              AbreNotaNaLista(lista, chave);
                              lista.F_Nota_Entrada_Detalhe_Novo->PaginaInicial =
                                  static_cast<int>(ArgumentoNumero(argumentos, "ABA"));
                              lista.B_AlteraClick();
                            });

// TIPO: the kind of related documents chosen on the invoice before the addition.
const RegistraForm kDocumentoRelacionado(
    "TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo", {"SEQUENCIAL_NOTA_ENTRADA", "TIPO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      const double chave = ArgumentoNumero(argumentos, "SEQUENCIAL_NOTA_ENTRADA");
      TF_Nota_Entrada_Novo lista(conn);
      AbreNotaNaLista(lista, chave);
      TF_Nota_Entrada_Detalhe_Novo& detalhe = *lista.F_Nota_Entrada_Detalhe_Novo;
      detalhe.MainTable = &lista.Q_Nota_Entrada;
      // The row must be in edit state before TIPO can be written to it. FormShow is called by hand
      // because the detail form itself is not shown here.
      lista.Q_Nota_Entrada.Edit();
      detalhe.FormShow();
      const auto tipo = argumentos.find("TIPO");
      // A missing or empty TIPO keeps the kind already stored on the invoice.
      if (tipo != argumentos.end() && !tipo->second.empty())
        lista.Q_Nota_Entrada.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").SetAsString(tipo->second);
      detalhe.b_addDocumentosRelacionadosClick();
    });

}  // namespace

void LigaFormsEntrada() {
  LigaFormRegrasImposto();
  LigaFormMsgRegraNaoLocalizada();
  LigaFormItemEntrada();
}

}  // namespace kapro
