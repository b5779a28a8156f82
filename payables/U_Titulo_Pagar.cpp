/*
 * Runs the window that lists payable titles, searches them and opens them for insertion, change,
 * deletion, printing and receipts. A search gathers the controls into Filtro, rebuilds the query
 * from its base text and then sets the buttons by the user's restrictions and by whether there are
 * rows. The detail form edits the same Q_TituloPagar, so the rules hang on the query's events:
 * defaults after insert, stored state after edit, checks before post and before delete. A refusal
 * there shows its message and aborts the action. The detail form is a single instance kept by the
 * window, so the button handlers set its flags before each opening.
 */
#include "payables/U_Titulo_Pagar.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/gravacao_cache.h"
#include "framework/db/helpers.h"
#include "framework/forms/restricoes.h"
#include "framework/reports/U_Preview7.h"
#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/relatorios_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/guard.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The approval state of the row and the text the list shows for it.
void PoeSituacao(data::DataSet& q, const Variant& situacao) {
  // A letter outside this table changes only SITUACAO_APROVACAO, and the text in SITUACAO stays as
  // it was. With "V" the row gets "V" and "Vistado".
  static const std::pair<const char*, const char*> kSituacoes[] = {
      {"N", "Pendente"}, {"V", "Vistado"}, {"A", "Aprovado"}, {"R", "Não Aprovado"}};
  // The two callers run in AfterInsert and AfterEdit, when the record already accepts values.
  q.FieldByName("SITUACAO_APROVACAO").SetValue(situacao);
  for (const auto& [letra, texto] : kSituacoes)
    if (situacao.AsString() == letra) q.FieldByName("SITUACAO").SetValue(Variant(texto));
}

// Columns the update statements write; the others are the list's own.
bool ColunaDaTabela(const std::string& nome) {
  // A column that the select computes or joins has to be named here as well: a name not found in
  // this table counts as one of the title's own columns.
  static const char* const kComputadas[] = {"VALOR_TITULO",
                                            "VALOR_CAMBIO",
                                            "COTACAO_HOJE",
                                            "COTACAO_DIA",
                                            "VALOR_LIQUIDO",
                                            "VALOR_ATUALIZADO",
                                            "VALOR_ABERTO",
                                            "VALOR_TOTAL",
                                            "CGC_FORNECEDOR",
                                            "RAZAO_SOCIAL_FORNECEDOR",
                                            "TIPO_PESSOA_FORNECEDOR",
                                            "FAVORECIDO",
                                            "NOME_FANTASIA_FORNECEDOR",
                                            "CODIGO_BANCO_F",
                                            "CODIGO_AGENCIA_F",
                                            "DIGITO_AGENCIA_F",
                                            "CONTA_CORRENTE_F",
                                            "DIGITO_CONTA_CORRENTE_F",
                                            "RAZAO_FAVORECIDO",
                                            "CGC_FAVORECIDO",
                                            "BANCO_FAV",
                                            "CODIGO_AGENCIA_FAV",
                                            "CONTA_CORRENTE_FAV",
                                            "RAZAO_SOCIAL_EMPRESA",
                                            "RAZAO_SOCIAL_LOCAL",
                                            "DESCRICAO_ESPECIE_TITULO",
                                            "MASCARA",
                                            "CIFRA",
                                            "DESCRICAO_INDICE",
                                            "NOME_BANCO",
                                            "SITUACAO",
                                            "EXISTE_APROVACAO",
                                            "EXISTE_VISTO",
                                            "RETORNO",
                                            "DESCRICAO_MODALIDADE_PAGAMENTO",
                                            "DESC_TIPO_DESCONTO",
                                            "TIPO_PESSOA_FAVORECIDO_CCE",
                                            "CODIGO_BANCO_FAVORECIDO_CCE",
                                            "CONTA_FAVORECIDO_CCE",
                                            "DIGITO_CONTA_FAVORECIDO_CCE",
                                            "AGENCIA_FAVORECIDO_CCE",
                                            "DIGITO_AGENCIA_CCE",
                                            "CONTRATO_CAMBIO",
                                            "CODIGO_BANCO_PAGAMENTO",
                                            "CODIGO_AGENCIA_PAGAMENTO",
                                            "NUMERO_CONTA_PAGAMENTO",
                                            "DOCUMENTO_PAGAMENTO",
                                            "NUMERO_ORDEM_VENDA",
                                            "NUMERO_REFERENCIA_FRIGORIFICO",
                                            "NUMERO_REFERENCIA_CLIENTE"};
  // The comparison is exact and case-sensitive: "CIFRA" gives false, "VALOR" gives true although
  // "VALOR_TITULO" is listed.
  return std::none_of(std::begin(kComputadas), std::end(kComputadas),
                      [&](const char* c) { return nome == c; });
}

// The grid name of a column is "col" plus its field, and the cell colours, the picture delegate
// and the event filter look columns up by that name.
ui::GridColumn Coluna(const char* campo, const char* legenda, int caracteres,
                      const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.DisplayFormat = formato;
  const QFontMetrics medida(QApplication::font());
  // The wider of the requested characters and the caption wins, plus 12 pixels. With digits of 8
  // pixels and a caption of 50, 7 characters give max(56, 50) + 12 = 68. Zero characters, as for
  // "PagFor", leaves the caption to decide.
  c.Width = std::max(caracteres * medida.horizontalAdvance(QLatin1Char('0')),
                     medida.horizontalAdvance(QString::fromUtf8(legenda))) +
            12;
  return c;
}

// Atencao never gets here from RecusaTitulo, which shows it in its own message box; whatever is
// neither Aviso nor Informacao becomes an error dialog.
ui::MsgDlgType TipoDialogo(pagar::TipoRecusa tipo) {
  switch (tipo) {
    case pagar::TipoRecusa::Aviso:
      return ui::MsgDlgType::Warning;
    case pagar::TipoRecusa::Informacao:
      return ui::MsgDlgType::Information;
    default:
      return ui::MsgDlgType::Error;
  }
}

// The "PagFor" column: a 16-pixel picture instead of the value, 14 pixels from the cell's
// left and 2 from its top; a clock for a title still waiting for its electronic payment's
// return, an empty ring for any other.
class IconePagFor : public QStyledItemDelegate {
 public:
  // Both pictures are drawn once here, so that painting a cell only copies a pixmap.
  explicit IconePagFor(QObject* pai)
      : QStyledItemDelegate(pai), aguardando_(Desenha(true)), livre_(Desenha(false)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& opcao,
             const QModelIndex& indice) const override {
    // The option arrives const, so a copy is filled from the index. Clearing its text afterwards
    // lets the style still draw background and selection, without the number under the picture.
    QStyleOptionViewItem fundo = opcao;
    initStyleOption(&fundo, indice);
    fundo.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, opcao.widget);
    // The decision is taken from the displayed text: "1" gives the clock, while "0", an empty cell
    // or text that is no number converts to 0 and gives the ring.
    const bool espera = indice.data(Qt::DisplayRole).toString().toDouble() != 0;
    painter->drawPixmap(opcao.rect.left() + 14, opcao.rect.top() + 2,
                        espera ? aguardando_ : livre_);
  }

 private:
  static QPixmap Desenha(bool aguardando) {
    QPixmap figura(16, 16);
    // A new pixmap has undefined contents; without this fill the corners around the circle could
    // show garbage over the cell's background.
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    if (aguardando) {
      p.setPen(QPen(QColor(150, 90, 0), 1.5));
      p.setBrush(QColor(255, 190, 40));
      // The circle spans 1.5 to 14.5, and half of the 1.5 pen adds 0.75 on each side, so it
      // reaches from 0.75 to 15.25 and is not cut by the 16-pixel edge. Its centre is (8, 8),
      // where both hands start.
      p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      p.drawLine(QPointF(8, 8), QPointF(8, 4));
      p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    } else {
      p.setPen(QPen(QColor(160, 160, 160), 1.5));
      // No brush is set in this branch, so the ring's inside stays transparent and shows the
      // selection colour.
      p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    }
    return figura;
  }
  QPixmap aguardando_, livre_;
};

}  // namespace

// Shows a refusal of the rules and stops the action silently.
[[noreturn]] void RecusaTitulo(const pagar::Recusa& r) {
  // Atencao is tested first because TipoDialogo has no case of its own for it and would present it
  // as an error.
  if (r.Tipo == pagar::TipoRecusa::Atencao)
    ui::MessageBox(r.Mensagem, "Atenção", ui::MsgIcon::Warning);
  else
    ui::MessageDlg(r.Mensagem, TipoDialogo(r.Tipo), {ui::ModalResult::Ok});
  // Control does not come back to the caller, so a refusal raised in BeforePost or BeforeDelete
  // keeps the query from going on with the write. Anything the caller still has to do must come
  // before the call.
  Abort();
}

// The order matters: controls first, then the query and its events, then the handlers, and last
// the two secondary forms, since the detail receives this window by reference and works with its
// query.
TF_Titulo_Pagar::TF_Titulo_Pagar(db::Connection& conn, QWidget* owner)
    : TF_Global_Form(owner), Q_TituloPagar(&conn), conn_(conn) {
  setObjectName("F_Titulo_Pagar");
  SetCaption("Título a Pagar");
  resize(1180, 620);
  B_Novo = ToolBar1->AddButton("B_Novo", "&Novo", "Cria um novo registro");
  B_Altera = ToolBar1->AddButton("B_Altera", "&Altera", "Altera o registro corrente");
  B_Exclui = ToolBar1->AddButton("B_Exclui", "&Exclui", "Exclui o registro corrente");
  B_Print = ToolBar1->AddButton("B_Print", "&Imprime", "Imprime a listagem dos títulos");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  // Shown by the configuration: last, so that hidden it leaves no gap.
  B_Recibo = ToolBar1->AddButton("B_Recibo", "&Recibo", "Imprime o recibo de pagamento");
  B_Recibo->setVisible(false);

  auto* filtro = new ui::Panel("pnlFiltro", Client());
  Combo_Empresa = new ui::ComboBox("Combo_Empresa", filtro);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Abertos", filtro);
  CheckBox2 = new ui::CheckBox("CheckBox2", "Liquidados", filtro);
  CheckBox3 = new ui::CheckBox("CheckBox3", "Vencidos", filtro);
  CheckBox4 = new ui::CheckBox("CheckBox4", "PagFor", filtro);
  CheckBox1->setChecked(true);
  ComboBox1 = new ui::ComboBox("ComboBox1", filtro);
  // The position in this list goes to the rules as Filtro.Campo and selects the operators in
  // ComboBox1Change, so the order of the items carries meaning.
  ComboBox1->SetItems(pagar::kCamposPesquisa);
  ComboBox2 = new ui::ComboBox("ComboBox2", filtro);
  Word_Search = new ui::Edit("Word_Search", filtro);
  RadioMaiuscula = new ui::RadioButton("RadioMaiuscula", "&Maiúsculas", filtro);
  RadioMinuscula = new ui::RadioButton("RadioMinuscula", "Mi&núsculas", filtro);
  RadioIdentico = new ui::RadioButton("RadioIdentico", "&Idêntico", filtro);
  RadioMaiuscula->setChecked(true);
  B_Pesquisa = new ui::SpeedButton("B_Pesquisa", "Pesquisar", filtro);
  ui::Lay(
      filtro,
      ui::Row(
          {ui::Fields({{"lblEmpresa", "Empresa", {ui::Chars(Combo_Empresa, 34)}},
                       {"lblSituacao", "Situação", {CheckBox1, CheckBox2, CheckBox3, CheckBox4}}}),
           ui::Fields({{"lblCampo", "Campo", {ui::Chars(ComboBox1, 24)}},
                       {"lblOperador", "Operador", {ui::Chars(ComboBox2, 12)}}}),
           ui::Grow(
               ui::Fields({{"lblConteudo", "Conteúdo", {ui::Grow(Word_Search)}},
                           {"lblCaixa", "", {RadioMaiuscula, RadioMinuscula, RadioIdentico}}})),
           ui::Column({B_Pesquisa})}));

  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_TituloPagar);
  const char* dinheiro = ",0.00";
  DBGrid1->SetColumns({Coluna("CODIGO_EMPRESA", "Empresa", 7, "0"),
                       Coluna("SEQUENCIAL_TITULO_PAGAR", "Chave", 8, "0"),
                       Coluna("CODIGO_ESPECIE", "Espécie", 5),
                       Coluna("NUMERO_TITULO", "Número", 12),
                       Coluna("CODIGO_FORNECEDOR", "Fornecedor", 8, "0"),
                       Coluna("RAZAO_SOCIAL_FORNECEDOR", "Favorecido", 30),
                       Coluna("DATA_VENCIMENTO", "Vencimento", 10),
                       Coluna("CIFRA", "Moeda", 4),
                       Coluna("VALOR", "Valor", 12, dinheiro),
                       Coluna("SITUACAO", "Situação", 11),
                       Coluna("RETORNO", "PagFor", 0, "0"),
                       Coluna("VALOR_ATUALIZADO", "Valor Atualizado", 12, dinheiro),
                       Coluna("VALOR_PAGO", "Valor Pago", 12, dinheiro),
                       Coluna("NUMERO_TITULO_BANCO", "Nº Título Banco", 12),
                       Coluna("DATA_VENCIMENTO_ORIGINAL", "Vencto Original", 10),
                       Coluna("DATA_BAIXA", "Liquidação", 10),
                       Coluna("DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento", 24),
                       Coluna("CODIGO_BANCO_PAGAMENTO", "Banco Pagamento", 8),
                       Coluna("CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento", 8),
                       Coluna("NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento", 10),
                       Coluna("DOCUMENTO_PAGAMENTO", "Documento Pagamento", 16),
                       Coluna("NUMERO_ORDEM_VENDA", "No. Ordem Venda", 16),
                       Coluna("NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico", 18),
                       Coluna("NUMERO_REFERENCIA_CLIENTE", "No. Frigorífico Cliente", 18)});
  // Overdue open titles red, other open ones blue, settled ones as they are.
  DBGrid1->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    // The grid hands over a display position, which must be turned into a row before values are
    // read. A negative row or a filled DATA_BAIXA returns early and leaves the colour untouched.
    ui::DataSetModel* m = DBGrid1->Model();
    const int linha = m->RowOfPosition(posicao);
    if (linha < 0 || !m->Value(linha, m->ColumnIndex("colDATA_BAIXA")).IsNull()) return;
    const Variant v = m->Value(linha, m->ColumnIndex("colDATA_VENCIMENTO"));
    // The time of day is cut off so that a title is not overdue on its own due date: due at 45000,
    // now 45000.6 becomes 45000 and the row is blue; on the next day 45001 > 45000 makes it red. A
    // title without a due date is blue.
    const double hoje = std::floor(ui::Env().Now().Value);
    texto = !v.IsNull() && hoje > v.AsDateTime().Value ? QColor(Qt::red) : QColor(Qt::blue);
  };
  // The index exists only after SetColumns. The view does not take ownership of a delegate, so
  // DBGrid1 is also given as its parent to free it.
  const int pagfor = DBGrid1->Model()->ColumnIndex("colRETORNO");
  DBGrid1->setItemDelegateForColumn(pagfor, new IconePagFor(DBGrid1));
  // Mouse events of a scrolling view arrive at its viewport, so the filter is installed there and
  // not on the grid.
  DBGrid1->viewport()->installEventFilter(this);
  ui::Lay(Client(), ui::Column({filtro, ui::Grow(DBGrid1)}));

  // The base text is kept apart from the query because every search builds its criteria from it
  // again, instead of adding to the text of the previous search.
  sql_titulo_pagar = pagar::kSqlTituloPagar;
  Q_TituloPagar.SQL.SetText(sql_titulo_pagar);
  GravaEmCache(Q_TituloPagar, Upd_TituloPagar, pagar::ComandosGravacao);
  // Runs at each opening, so the formats are applied again after every search. Amounts show two
  // decimals, exchange values and rates four, and a field missing from the result is skipped.
  Q_TituloPagar.AfterOpen = [](data::DataSet& q) {
    SoLeitura(q, ColunaDaTabela);
    for (const char* c : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS",
                          "ABATIMENTO", "DESCONTO", "MULTA", "MORA_DIARIA", "JUROS_MULTA",
                          "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA",
                          "TAXA_BOLETO", "VALOR_ATUALIZADO", "VALOR_TOTAL", "VALOR_ABERTO"})
      if (data::Field* f = q.FindField(c)) f->DisplayFormat = ",0.00";
    for (const char* c : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
      if (data::Field* f = q.FindField(c)) f->DisplayFormat = ",0.0000";
  };
  // The detail's sales-order label follows the current row.
  Q_TituloPagar.AfterScroll = [this](data::DataSet&) {
    // The detail is created only at the end of the constructor, hence the test before use.
    if (F_Titulo_Pagar_Detalhe) F_Titulo_Pagar_Detalhe->MostraOrdemVenda();
  };
  // Tying the rules to the query and not to the buttons makes them apply to the detail form's
  // insert, edit, post and delete on this query too.
  Q_TituloPagar.AfterInsert = [this](data::DataSet&) { Q_TituloPagarAfterInsert(); };
  Q_TituloPagar.BeforePost = [this](data::DataSet&) { Q_TituloPagarBeforePost(); };
  Q_TituloPagar.AfterEdit = [this](data::DataSet&) { Q_TituloPagarAfterEdit(); };
  Q_TituloPagar.BeforeDelete = [this](data::DataSet&) { Q_TituloPagarBeforeDelete(); };

  B_Novo->OnClick = [this] { B_NovoClick(); };
  B_Altera->OnClick = [this] { B_AlteraClick(); };
  B_Exclui->OnClick = [this] { B_ExcluiClick(); };
  B_Print->OnClick = [this] { B_PrintClick(); };
  B_Recibo->OnClick = [this] { B_ReciboClick(); };
  B_Sair->OnClick = [this] { Close(); };
  B_Pesquisa->OnClick = [this] { B_PesquisaClick(); };
  ui::ClickOnEnter(Word_Search, B_Pesquisa);
  // A double click takes the same path as the Altera button, including its test of approved
  // titles.
  DBGrid1->OnDblClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  QObject::connect(f9, &QShortcut::activated, this,
                   [this] { RunAction([this] { B_PesquisaClick(); }); });
  // The activated signal comes from a user's choice and not from a selection made in code, which
  // is why ComboBox1Change is called by hand wherever the item is set to 0.
  QObject::connect(ComboBox1, qOverload<int>(&QComboBox::activated), this,
                   [this](int) { ComboBox1Change(); });
  // Closing the company list reloads the titles, the "PagFor" filter as last searched.
  QObject::connect(Combo_Empresa, qOverload<int>(&QComboBox::activated), this,
                   [this](int) { RunAction([this] { Recarrega(Filtro.RetornoPagfor); }); });
  // "PagFor" asks for open titles, due or not; "Liquidados" clears it.
  QObject::connect(CheckBox4, &QCheckBox::clicked, this, [this](bool marcado) {
    if (!marcado) return;
    CheckBox1->setChecked(true);
    CheckBox3->setChecked(true);
    CheckBox2->setChecked(false);
  });
  // Any click on "Liquidados", ticking or unticking, clears "PagFor".
  QObject::connect(CheckBox2, &QCheckBox::clicked, this,
                   [this](bool) { CheckBox4->setChecked(false); });

  AbreEmpresas();
  ComboBox1->SetItemIndex(0);
  ComboBox1Change();
  F_Titulo_Pagar_Detalhe = new TF_Titulo_Pagar_Detalhe(conn_, *this, this);
  F_Titulo_Pagar_DataPagamento = new TF_Titulo_Pagar_DataPagamento(conn_, this);
  OnShow = [this] { FormShow(); };
}

// Members are destroyed right after this body, but child widgets only later, in the QWidget base.
// The controls have to go here, while the query and the data source that the grid points to still
// exist.
TF_Titulo_Pagar::~TF_Titulo_Pagar() {
  DestroyControls();
}

// The 40 pixels leave room for the picture, which ends at 14 + 16 = 30. The event is not consumed:
// the base class decides what is returned.
bool TF_Titulo_Pagar::eventFilter(QObject* objeto, QEvent* evento) {
  // Releasing the mouse on the grid gives the "PagFor" column its width back.
  if (evento->type() == QEvent::MouseButtonRelease && objeto == DBGrid1->viewport())
    DBGrid1->setColumnWidth(DBGrid1->Model()->ColumnIndex("colRETORNO"), 40);
  return TF_Global_Form::eventFilter(objeto, evento);
}

// Fills empresas_ and the combo in the same order, so that item i of the combo is the company
// empresas_[i]; sorting or filtering one alone would select the wrong company. The vector is
// cleared because each showing of the window loads it again.
void TF_Titulo_Pagar::AbreEmpresas() {
  auto empresas = conn_.Prepare(kSqlEmpresasPermitidas);
  empresas->Execute();
  std::vector<std::string> nomes;
  empresas_.clear();
  while (empresas->Next()) {
    empresas_.push_back(empresas->AsFloat(0));
    nomes.push_back(empresas->AsString(1));
  }
  Combo_Empresa->SetItems(nomes);
  // Code 0, when the user has it in the list, is the initial choice.
  for (size_t i = 0; i < empresas_.size(); ++i)
    if (empresas_[i] == 0) Combo_Empresa->SetItemIndex(static_cast<int>(i));
}

// Each showing starts over with the first search field and its operators and searches again; the
// check boxes and the search text keep what they had.
void TF_Titulo_Pagar::FormShow() {
  AbreEmpresas();
  ComboBox1->SetItemIndex(0);
  ComboBox1Change();
  B_PesquisaClick();
  const Variant recibo = LeConfiguracao(conn_, "RECIBO_TITULO_PAGAR");
  // Only the value 1 shows the button; a missing, empty or different setting hides it.
  B_Recibo->setVisible(!recibo.IsNullOrEmpty() && recibo.AsInteger() == 1);
  // These three are reset at every showing, so a value assigned before the window is shown is
  // lost. With v_origem at "T", VerificaExclusao receives false for its last argument.
  titulo = false;
  utiliza_devolucao = 0;
  v_origem = "T";
}

// Returns 0 when nothing is selected, the same value as choosing the entry of code 0, so callers
// cannot tell the two apart.
double TF_Titulo_Pagar::EmpresaSelecionada() const {
  const int i = Combo_Empresa->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[static_cast<size_t>(i)] : 0;
}

// The operators depend on the field, so the previous choice is dropped and the first valid one
// selected.
void TF_Titulo_Pagar::ComboBox1Change() {
  ComboBox2->SetItems(pagar::OperadoresCampo(ComboBox1->ItemIndex()));
  ComboBox2->SetItemIndex(0);
}

void TF_Titulo_Pagar::B_PesquisaClick() {
  Recarrega(CheckBox4->isChecked());
}

void TF_Titulo_Pagar::Recarrega(bool retornoPagfor) {
  // The company handler passes Filtro.RetornoPagfor itself. It arrives by value, so this reset
  // does not lose it.
  Filtro = pagar::Filtro();
  Filtro.Empresa = EmpresaSelecionada();
  Filtro.Aberto = CheckBox1->isChecked();
  Filtro.Liquidado = CheckBox2->isChecked();
  Filtro.Vencido = CheckBox3->isChecked();
  Filtro.RetornoPagfor = retornoPagfor;
  Filtro.Campo = ComboBox1->ItemIndex();
  Filtro.Operador = ComboBox2->Text();
  Filtro.Texto = Word_Search->Text();
  Filtro.CaixaTexto = CaixaEscolhida(*RadioMaiuscula, *RadioMinuscula);
  AbreTitulos();
}

// Opens with Filtro as it stands, without reading the controls; printing relies on this when the
// list is closed.
void TF_Titulo_Pagar::AbreTitulos() {
  Q_TituloPagar.Close();
  try {
    pagar::MontaCriterios(conn_, Q_TituloPagar, sql_titulo_pagar, Filtro);
    Q_TituloPagar.Open();
  } catch (...) {
    // A failure in the criteria or in the opening leaves the query closed, and the error goes on
    // to the caller before the buttons are touched.
    Q_TituloPagar.Close();
    throw;
  }
  const Restricoes r = LeRestricoes(&conn_);
  // With an empty list Altera and Exclui are disabled, while Novo depends only on the insert
  // restriction. A user who may not update keeps the Altera button, captioned "Visualiza".
  const bool linha = !Q_TituloPagar.IsEmpty();
  B_Novo->setEnabled(!r.NO_Insert);
  B_Altera->setEnabled(linha);
  B_Altera->setText(r.NO_Update ? "&Visualiza" : "&Altera");
  B_Exclui->setEnabled(linha && !r.NO_Delete);
}

// The issue date is open only for a record being inserted whose ORIGEM starts with "D" and while
// the configured number of days is above 0. The parameter comes last, so it is read only when the
// first two hold; an empty ORIGEM gives false.
bool TF_Titulo_Pagar::habilitarDataEmissao(data::DataSet& q) {
  return q.State() == data::DataSetState::Insert &&
         q.FieldByName("ORIGEM").AsString().substr(0, 1) == "D" &&
         pagar::DiasEmissaoTituloAvulso(conn_) > 0;
}

// The parameter is that of the current title's company, not of the company chosen in the filter.
// Missing or 0 means no.
bool TF_Titulo_Pagar::PermiteAlterarAprovados() {
  const Variant v =
      BuscaValorCampo(conn_, "KAPRO_FIN.PARAMETROS", "ALTERA_TITULO_PAGAR", "CODIGO_EMPRESA", "",
                      Q_TituloPagar.FieldByName("CODIGO_EMPRESA").Value());
  return !v.IsNullOrEmpty() && v.AsInteger() != 0;
}

void TF_Titulo_Pagar::Q_TituloPagarAfterInsert() {
  pagar::DefaultsNovoTitulo(conn_, Q_TituloPagar, EmpresaSelecionada(), ui::Env().Now());
  // Stored pending: the list shows it so from the start.
  PoeSituacao(Q_TituloPagar, Variant(std::string("N")));
}

// Adds to the row what the rules cannot read from it: the current moment, whether the detail holds
// a distribution and whether the issue date was editable. A result that tests true is a refusal.
pagar::Recusa TF_Titulo_Pagar::VerificaTitulo() {
  pagar::ContextoGravacao ctx;
  ctx.Hoje = ui::Env().Now();
  ctx.TemDistribuicao = F_Titulo_Pagar_Detalhe->TemDistribuicao();
  ctx.EmissaoEditavel = habilitarDataEmissao(Q_TituloPagar);
  return pagar::VerificaGravacao(conn_, Q_TituloPagar, ctx);
}

void TF_Titulo_Pagar::Q_TituloPagarBeforePost() {
  if (const pagar::Recusa r = VerificaTitulo()) {
    // The focus moves first because RecusaTitulo does not return.
    F_Titulo_Pagar_Detalhe->FocaCampo(r.Campo);
    RecusaTitulo(r);
  }
}

// The listed row may be older than the table. If the list says "N" and the title has since been
// stored as "A", the edit starts with "A" and "Aprovado", so the checks do not work on the old
// state.
void TF_Titulo_Pagar::Q_TituloPagarAfterEdit() {
  data::Query& q = Q_TituloPagar;
  // The edit starts from the stored approval state and due date.
  auto st = conn_.Prepare(
      "SELECT SITUACAO_APROVACAO, DATA_VENCIMENTO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T");
  st->SetParam("T", q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  st->Execute();
  // Without a stored row the listed values stay and the detail's last step is skipped as well.
  if (!st->Next()) return;
  const Variant situacao = st->Value(0), vencimento = st->Value(1);
  st->Close();
  // Fields are set only when they differ, and an empty stored due date does not erase the listed
  // one.
  if (situacao.AsString() != q.FieldByName("SITUACAO_APROVACAO").AsString())
    PoeSituacao(q, situacao);
  if (!vencimento.IsNullOrEmpty() &&
      vencimento.AsString() != q.FieldByName("DATA_VENCIMENTO").AsString())
    q.FieldByName("DATA_VENCIMENTO").SetValue(vencimento);
  F_Titulo_Pagar_Detalhe->desabilita_origem_avulso();
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete() {
  if (const pagar::Recusa r = pagar::VerificaExclusao(conn_, Q_TituloPagar, v_origem == "O"))
    RecusaTitulo(r);
}

void TF_Titulo_Pagar::B_NovoClick() {
  // The flags stay in the detail from one opening to the next. B_AlteraClick turns b_parcela off,
  // so a new title has to turn it on again.
  F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
  F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(true);
  F_Titulo_Pagar_Detalhe->NovoRegistro(Q_TituloPagar);
}

void TF_Titulo_Pagar::B_AlteraClick() {
  if (!Q_TituloPagar.Active() || Q_TituloPagar.IsEmpty()) return;
  data::Query& q = Q_TituloPagar;
  // Either an approval or a "visto" is enough to mark the title. With EXISTE_VISTO = 1 and no
  // parameter for the company, the title opens for consultation only; unmarked titles never read
  // the parameter.
  const bool marcado = q.FieldByName("EXISTE_APROVACAO").AsFloat() > 0 ||
                       q.FieldByName("EXISTE_VISTO").AsFloat() > 0;
  if (marcado && !PermiteAlterarAprovados()) {
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = false;
    F_Titulo_Pagar_Detalhe->ConsultaRegistro(q);
    return;
  }
  F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
  // Composed before the detail opens, so the text holds the values as they were before the change.
  Log_Kapro = "Chave: " + q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString() +
              "; Emissao: " + q.FieldByName("DATA_EMISSAO").DisplayText() +
              "; Vencimento: " + q.FieldByName("DATA_VENCIMENTO").DisplayText() +
              "; Valor: " + FormatFloat("###,###,##0.00", q.FieldByName("VALOR").AsFloat()) +
              "; Baixa: " + q.FieldByName("DATA_BAIXA").DisplayText() + "; Valor Pago: " +
              FormatFloat("###,###,##0.00", q.FieldByName("VALOR_PAGO").AsFloat()) +
              "; Local de cobrança: " + q.FieldByName("CODIGO_EMPRESA_LOCAL").AsString();
  F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(false);
  F_Titulo_Pagar_Detalhe->AlteraRegistro(q);
}

void TF_Titulo_Pagar::B_ExcluiClick() {
  if (!Q_TituloPagar.Active() || Q_TituloPagar.IsEmpty()) return;
  data::Query& q = Q_TituloPagar;
  F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
  // Built while the title is still the current row; after a deletion the same fields would belong
  // to another record.
  Log_Kapro = "Número: " + q.FieldByName("NUMERO_TITULO").AsString() +
              "; Emissao: " + q.FieldByName("DATA_EMISSAO").DisplayText() +
              "; Vencimento: " + q.FieldByName("DATA_VENCIMENTO").DisplayText() +
              "; Valor: " + FormatFloat("###,###,##0.00", q.FieldByName("VALOR").AsFloat()) +
              "; Baixa: " + q.FieldByName("DATA_BAIXA").DisplayText() + "; Valor Pago: " +
              FormatFloat("###,###,##0.00", q.FieldByName("VALOR_PAGO").AsFloat());
  F_Titulo_Pagar_Detalhe->ExcluiRegistro(q);
}

void TF_Titulo_Pagar::B_PrintClick() {
  CabecalhoTitulosPagar cabecalho;
  cabecalho.Abertos = CheckBox1->isChecked();
  cabecalho.Liquidados = CheckBox2->isChecked();
  cabecalho.Vencidos = CheckBox3->isChecked();
  cabecalho.PagFor = CheckBox4->isChecked();
  cabecalho.Empresa = Combo_Empresa->Text();
  cabecalho.Usuario = RetiraEspacos(UsuarioBanco(conn_));
  if (!Q_TituloPagar.Active()) AbreTitulos();
  // The logo is loaded at the first print and kept for the later ones of this window.
  if (!logotipo_) logotipo_ = LogotipoEmpresa(conn_);
  TRelatorioTitulosPagar relatorio(Q_TituloPagar, cabecalho, [this] { return *logotipo_; });
  // The grid stays where it was while the report walks the rows.
  const data::Bookmark atual = Q_TituloPagar.GetBookmark();
  // Without this the grid would follow every row the report visits.
  Q_TituloPagar.DisableControls();
  // Used on both exits, so an error in the preview does not leave the grid detached. The row is
  // restored before the controls are enabled, and the grid wakes up already in place.
  auto volta = [&] {
    Q_TituloPagar.GotoBookmark(atual);
    Q_TituloPagar.EnableControls();
  };
  try {
    TCF_Preview7 preview(this);
    preview.Execute(relatorio);
  } catch (...) {
    volta();
    throw;
  }
  volta();
}

std::vector<double> TF_Titulo_Pagar::ChavesSelecionadas() {
  std::vector<int> posicoes = DBGrid1->SelectedPositions();
  // Puts the keys in list order whatever the order of selection: positions 7, 2, 5 become 2, 5, 7.
  std::sort(posicoes.begin(), posicoes.end());
  std::vector<double> chaves;
  const int campo = Q_TituloPagar.FieldByName("SEQUENCIAL_TITULO_PAGAR").Index();
  // Reads the records by position without moving the query's cursor, so the current row stays and
  // AfterScroll does not fire. A position without a record is skipped.
  for (int posicao : posicoes)
    if (const data::Record* r = Q_TituloPagar.VisibleRecord(posicao))
      chaves.push_back(r->values[campo].AsFloat());
  return chaves;
}

void TF_Titulo_Pagar::B_ReciboClick() {
  if (!Q_TituloPagar.Active() || Q_TituloPagar.IsEmpty()) Abort();
  const std::vector<double> chaves = ChavesSelecionadas();
  const double atual = Q_TituloPagar.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat();
  // The current title must itself be selected, since its company and number go along with all the
  // keys. With 10 and 12 selected and the cursor on 15 the message appears, as it does with no
  // selection at all.
  if (std::find(chaves.begin(), chaves.end(), atual) == chaves.end()) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar o(s) Título(s) !", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    DBGrid1->setFocus();
    Abort();
  }
  F_Titulo_Pagar_DataPagamento->ImprimeRecibos(
      chaves, atual, Q_TituloPagar.FieldByName("CODIGO_EMPRESA").Value(),
      Q_TituloPagar.FieldByName("NUMERO_TITULO").AsString());
}

}  // namespace kapro
