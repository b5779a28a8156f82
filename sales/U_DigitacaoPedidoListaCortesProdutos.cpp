/*
 * Shows a customer's product cuts on two pages, pending and discarded, and recovers or discards
 * the ticked pending ones. AbreListas fills both memory tables through LeCortes, on showing, on a
 * change of filter and after an action. Ticks are kept in the FLAG field of Q_Pendentes: Seleciona
 * writes them in bulk and Selecionados turns them into a list of item keys. Recovery first asks
 * the credit function given to the constructor, and closes the form when done, while discarding
 * keeps it open with fresh lists.
 */
#include "sales/U_DigitacaoPedidoListaCortesProdutos.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/pedido_corte.h"

namespace kapro {

namespace {

// The column name is built from the field, so QTDE_CORTE becomes colQTDE_CORTE. The band tells
// apart columns that share a title, such as the "Qtde" of the cut and that of the stock. The
// footer takes the same format as the cells, so a sum reads like the values above it.
ui::GridColumn Coluna(const char* campo, const char* titulo, const char* banda, int largura,
                      const char* formato = "", ui::Summary rodape = ui::Summary::None) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, titulo);
  c.Band = banda;
  c.Width = largura;
  c.DisplayFormat = formato;
  c.Footer = rodape;
  c.FooterFormat = formato;
  return c;
}

// Reads null as 0, so an empty flag counts as not ticked and empty stock as no stock.
double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// Keeps the data set's grids still while the rows are walked, and its cursor where it was.
class GradeParada {
 public:
  explicit GradeParada(data::DataSet& d) : d_(d), linha_(d.RecNo()) { d_.DisableControls(); }
  // The cursor is restored before the controls are enabled, so the grids do not follow the move.
  // The range check skips the restore when there was no current row or when the table now has
  // fewer rows than the saved number.
  ~GradeParada() {
    if (linha_ > 0 && linha_ <= d_.RecordCount()) d_.SetRecNo(linha_);
    d_.EnableControls();
  }
  // A copy would run the destructor a second time and enable the controls once too often.
  GradeParada(const GradeParada&) = delete;
  GradeParada& operator=(const GradeParada&) = delete;

 private:
  data::DataSet& d_;
  int linha_;
};

}  // namespace

// The credit function is taken by value and moved into the form. It may be empty, in which case
// btnRecuperarClick skips the credit check.
TF_DigitacaoPedidoListaCortesProdutos::TF_DigitacaoPedidoListaCortesProdutos(db::Connection& conn,
                                                                             const Variant& cliente,
                                                                             const Variant& pedido,
                                                                             GateCredito credito,
                                                                             QWidget* owner)
    : TCF_Single_Form7(owner),
      conn_(conn),
      cliente_(cliente),
      pedido_(pedido),
      credito_(std::move(credito)) {
  setObjectName("F_DigitacaoPedidoListaCortesProdutos");
  SetCaption("Lista de Cortes de Produtos");
  btnRecuperar = ToolBar1->AddButton("btnRecuperar", "&Recuperar", "Recuperar Produto");
  btnRecuperar->OnClick = [this] { RunAction([this] { btnRecuperarClick(); }); };
  btnDescartar = ToolBar1->AddButton("btnDescartar", "&Descartar", "Descartar Produto");
  btnDescartar->OnClick = [this] { RunAction([this] { btnDescartarClick(); }); };
  // The menu entries click the toolbar buttons instead of calling the handlers, so both ways take
  // the same path through RunAction.
  Recuperar1 =
      Main_PopupMenu->Add("Recuperar1", "Recuperar ", {}, [this] { btnRecuperar->Click(); });
  Descartar1 =
      Main_PopupMenu->Add("Descartar1", "Descartar", {}, [this] { btnDescartar->Click(); });
  rdgTipoFiltro = new ui::RadioGroup("rdgTipoFiltro", "", Client());
  rdgTipoFiltro->SetItems({"Todos", "Meu Pedido"});
  // The default is set before OnClick is attached, so it cannot start AbreListas while the pages,
  // grids and buttons are still to be created.
  rdgTipoFiltro->SetItemIndex(0);
  rdgTipoFiltro->OnClick = [this] { RunAction([this] { AbreListas(); }); };
  PageControl1 = new ui::PageControl("PageControl1", Client());
  tbsPendentes = PageControl1->AddPage("tbsPendentes", "Pendentes");
  tbsDescartados = PageControl1->AddPage("tbsDescartados", "Descartados");

  using ui::Summary;
  grdPendentes = new ui::CxGrid("grdPendentes", "viewPendentes", tbsPendentes);
  ui::GridColumn flag = Coluna("FLAG", " ", "", 24);
  flag.CheckBox = true;
  flag.Editable = true;
  grdPendentes->View->SetColumns(
      {flag, Coluna("CODIGO_PRODUTO", "Código", "", 0, "0"),
       Coluna("DESCRICAO_PRODUTO", "Descrição", "", 230),
       Coluna("NUMERO_PEDIDO", "Pedido", "", 0, "0"),
       Coluna("QTDE_CORTE", "Qtde", "Corte", 0, "###,##0", Summary::Sum),
       Coluna("PESO_CORTE", "KG", "Corte", 0, "###,##0.000", Summary::Sum),
       Coluna("CODIGO_UNIDADE_MEDIDO", "Unid.", "", 0),
       Coluna("VALOR_UNITARIO", "Vlr. Unit.", "", 0, "###,##0.0000"),
       Coluna("VALOR_TOTAL_ITEM", "Vlr. Total Item", "", 0, "###,##0.00"),
       Coluna("DISPONIVEL_CAIXA", "Qtde", "Estoque Diponível", 0, "###,##0", Summary::Sum),
       Coluna("DISPONIVEL_PESO", "KG", "Estoque Diponível", 0, "###,##0.000", Summary::Sum),
       Coluna("DATA_CORTE", "Data Corte", "", 0, "dd/mm/yyyy hh:nn"),
       Coluna("USUARIO_CORTE", "Usuário Corte", "", 0),
       Coluna("JUSTIFICATIVA_CORTE", "Justificativa Corte", "", 220)});
  grdPendentes->View->SetDataSource(&DS_Pendentes);
  grdPendentes->ShowFooter = true;
  btnSelecionarTodos = new ui::Button("btnSelecionarTodos", "Selecionar Todos", tbsPendentes);
  btnSelecionarTodos->OnClick = [this] { RunAction([this] { Seleciona(1); }); };
  btnDesmarcarTodos = new ui::Button("btnDesmarcarTodos", "Desmarcar Todos", tbsPendentes);
  btnDesmarcarTodos->OnClick = [this] { RunAction([this] { Seleciona(0); }); };
  btnInverterSelecao = new ui::Button("btnInverterSelecao", "Inverter Seleção", tbsPendentes);
  btnInverterSelecao->OnClick = [this] { RunAction([this] { Seleciona(-1); }); };
  ui::Lay(tbsPendentes,
          ui::Row({ui::Grow(grdPendentes), ui::Column({btnSelecionarTodos, btnDesmarcarTodos,
                                                       btnInverterSelecao, ui::Stretch()})}));

  grdDescartados = new ui::CxGrid("grdDescartados", "viewDescartados", tbsDescartados);
  grdDescartados->View->SetColumns(
      {Coluna("CODIGO_PRODUTO", "Código", "", 0, "0"),
       Coluna("DESCRICAO_PRODUTO", "Descrição", "", 230),
       Coluna("NUMERO_PEDIDO", "Pedido", "", 0, "0"),
       Coluna("QTDE_CORTE", "Qtde", "Corte", 0, "###,##0", Summary::Sum),
       Coluna("PESO_CORTE", "KG", "Corte", 0, "###,##0.000", Summary::Sum),
       Coluna("CODIGO_UNIDADE_MEDIDO", "Unid.", "", 0),
       Coluna("VALOR_UNITARIO", "Vlr. Unit.", "", 0, "###,##0.0000"),
       Coluna("DATA_DESCARTE", "Data Descarte", "", 0, "dd/mm/yyyy hh:nn"),
       Coluna("USUARIO_DESCARTE", "Usuário Descarte", "", 0)});
  grdDescartados->View->SetDataSource(&DS_Descartados);
  grdDescartados->ShowFooter = true;
  ui::Lay(tbsDescartados, ui::Column({ui::Grow(grdDescartados)}));

  ui::Lay(Client(), ui::Column({ui::Row({rdgTipoFiltro, ui::Stretch()}), ui::Grow(PageControl1)}));
  resize(1100, 460);
  OnShow = [this] { FormShow(); };
}

TF_DigitacaoPedidoListaCortesProdutos::~TF_DigitacaoPedidoListaCortesProdutos() {
  // The grids are bound to data sources that are members of this class, so they are destroyed
  // before those members go.
  DestroyControls();
}

void TF_DigitacaoPedidoListaCortesProdutos::FormShow() {
  PageControl1->setCurrentWidget(tbsPendentes);
  AbreListas();
}

// Index 1 of the filter is "Meu Pedido" and limits the reading to the current order. The buttons
// and menu entries depend on the pending list alone, since they act on its rows; discarded cuts do
// not enable them. The footers are refreshed last, once both tables hold their new rows.
void TF_DigitacaoPedidoListaCortesProdutos::AbreListas() {
  pedido::LeCortes(conn_, cliente_, pedido_, rdgTipoFiltro->ItemIndex() == 1, Q_Pendentes,
                   Q_Descartados);
  const bool linhas = !Q_Pendentes.IsEmpty();
  for (QWidget* w :
       {static_cast<QWidget*>(btnRecuperar), static_cast<QWidget*>(btnDescartar),
        static_cast<QWidget*>(btnSelecionarTodos), static_cast<QWidget*>(btnDesmarcarTodos),
        static_cast<QWidget*>(btnInverterSelecao)})
    w->setEnabled(linhas);
  Recuperar1->setEnabled(linhas);
  Descartar1->setEnabled(linhas);
  grdPendentes->RefreshFooter();
  grdDescartados->RefreshFooter();
}

// Works in two passes. The positions of the shown rows are copied first, so that posting a flag
// cannot disturb the row mapping while it is being read; rows without a record give a negative
// position and are left out.
void TF_DigitacaoPedidoListaCortesProdutos::Seleciona(int marca) {
  ui::DataSetModel* m = grdPendentes->View->Model();
  std::vector<int> posicoes;
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->RecordPosition(r) >= 0) posicoes.push_back(m->RecordPosition(r));
  GradeParada parada(Q_Pendentes);
  for (int p : posicoes) {
    // Model positions count from 0 and record numbers from 1, so position 0 is record 1.
    Q_Pendentes.SetRecNo(p + 1);
    data::Field& flag = Q_Pendentes.FieldByName("FLAG");
    // With -1, a flag of 1 becomes 0 and a flag of 0 or null becomes 1. Other calls write marca
    // itself.
    const double novo = marca >= 0 ? marca : (Num(flag) == 1 ? 0 : 1);
    Q_Pendentes.Edit();
    flag.SetAsFloat(novo);
    Q_Pendentes.Post();
  }
}

// Walks the whole table, not just the rows the grid shows. The sum is added to whatever valor
// already holds, so the caller must start it at 0; a null pointer skips the sum.
std::vector<Variant> TF_DigitacaoPedidoListaCortesProdutos::Selecionados(bool comEstoque,
                                                                         double* valor) {
  std::vector<Variant> itens;
  GradeParada parada(Q_Pendentes);
  for (Q_Pendentes.First(); !Q_Pendentes.Eof(); Q_Pendentes.Next()) {
    if (Num(Q_Pendentes.FieldByName("FLAG")) != 1) continue;
    // Both stock figures must be above zero: 12.5 KG with 0 units is left out, and so is a row
    // where either one is null.
    if (comEstoque && (Num(Q_Pendentes.FieldByName("DISPONIVEL_PESO")) <= 0 ||
                       Num(Q_Pendentes.FieldByName("DISPONIVEL_CAIXA")) <= 0))
      continue;
    itens.push_back(Q_Pendentes.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value());
    if (valor != nullptr) *valor += Num(Q_Pendentes.FieldByName("VALOR_TOTAL_ITEM"));
  }
  return itens;
}

void TF_DigitacaoPedidoListaCortesProdutos::btnDescartarClick() {
  // The method is public and can be called without the button, so the enabled state set by
  // AbreListas is checked here too.
  if (!btnDescartar->isEnabled()) return;
  // Stock does not matter for a discard, so every ticked row is taken.
  const std::vector<Variant> itens = Selecionados(false, nullptr);
  if (itens.empty()) {
    ui::MessageDlg("Não há itens selecionados para realizar o descarte!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  if (ui::MessageDlg("Os itens selecionados serão descartados e não aparecerão mais como corte a "
                     "ser resgatado. Confirma Operação?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  pedido::DescartaCortes(conn_, itens);
  // Reads both lists again, since the discard has changed what belongs in each.
  AbreListas();
}

void TF_DigitacaoPedidoListaCortesProdutos::btnRecuperarClick() {
  if (!btnRecuperar->isEnabled()) return;
  double valor = 0;
  // Two selections are made. itens holds the ticked rows with stock, and valor their total; algum
  // tells whether anything was ticked at all, with or without stock. With ticked items of 100.00
  // in stock and 40.00 out of stock, the credit function is asked about 100.00.
  const std::vector<Variant> itens = Selecionados(true, &valor);
  const bool algum = !Selecionados(false, nullptr).empty();
  if (credito_) {
    // A returned text is the refusal: it is shown and nothing is recovered. No value means the
    // recovery may go on.
    if (const auto recusa = credito_(valor)) {
      ui::MessageBox(*recusa, ".:: Advertência ::.", ui::MsgIcon::Warning);
      return;
    }
  }
  if (!algum) {
    ui::MessageDlg("Não há itens selecionados para recuperar!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  // Only the items with stock are passed, together with the order that receives them. If this call
  // throws, the lists are not reloaded and the form stays open.
  pedido::RecuperaCortes(conn_, pedido_, itens);
  AbreListas();
  Close();
}

}  // namespace kapro
