/*
 * Lets a user pick a document template by number, fill in one input row per visible parameter and
 * preview or print the result. Leaving the number field drives the loading: the previous
 * template's objects are released, its rows deleted, and the new description and rows read from
 * the database. The buttons then read the template's kind and pass the collected values either to
 * the report engine or to the route that fills copies in the temporary folder and hands them to
 * the desktop. The rows are kept in two parallel lists, one describing parameters and one owning
 * widgets, which are rebuilt and cleared together. The calls that work without a visible screen
 * run these same handlers, so a template must be loaded before its values are set.
 */
#include "servicos/U_ImprimeDocumento.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/screen_fit.h"
#include "servicos/conversor_pdf.h"

namespace kapro {

namespace {

const char* const kTitulo = ".:: Advertência ::.";

// The templates of the groups the session's user belongs to.
const char* const kTabelasModelo =
    "KAPRO.MODELO_DOCUMENTO MODELO, KAPRO.GRUPO_DOCUMENTO_PASTA PASTA, "
    "KAPRO.GRUPO_DOCUMENTO_USUARIO GRUPO";
// Uses the aliases MODELO, PASTA and GRUPO declared in kTabelasModelo, so the two strings must
// change together. Both the search dialog and the check of a typed number use this pair, which
// keeps a number typed by hand under the same group rule as one picked from the list.
const char* const kCondicaoModelo =
    "MODELO.ID_GRUPO_DOCUMENTO_PASTA = PASTA.ID_GRUPO_DOCUMENTO_PASTA AND "
    "PASTA.ID_GRUPO_DOCUMENTO = GRUPO.ID_GRUPO_DOCUMENTO AND GRUPO.USUARIO LIKE TRIM(USER)";

std::string Trim(const std::string& texto) {
  return QString::fromStdString(texto).trimmed().toStdString();
}

// Goes through QString so that accented letters change case too: "numérico" becomes "NUMÉRICO",
// the spelling the parameter types are compared with.
std::string Maiusculas(const std::string& texto) {
  return QString::fromStdString(texto).toUpper().toStdString();
}

// Splits a memo's text into items. Empty lines at the start and end are dropped, while those
// between items are kept: "\nA\n\nB\n" gives "A", "", "B".
std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  for (const QString& l : QString::fromStdString(texto).split('\n'))
    if (!l.isEmpty() || !linhas.empty()) linhas.push_back(QString(l).remove('\r').toStdString());
  while (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
  return linhas;
}

// A value as a string literal of the statement: quoted, its quotes doubled.
std::string Literal(const std::string& valor) {
  std::string saida = "'";
  // Doubling the quote keeps it inside the literal: O'Neil becomes 'O''Neil'. Without it the value
  // would end the literal early and the rest would be read as SQL.
  for (char c : valor) saida += c == '\'' ? std::string("''") : std::string(1, c);
  return saida + "'";
}

}  // namespace

std::string NomeNaPasta(const std::string& nome) {
  // Both separators count, whatever the platform, because the stored name may come from another
  // system: "modelos\carta.odt" and "modelos/carta.odt" both give "carta.odt".
  const size_t barra = nome.find_last_of("/\\");
  std::string r = barra == std::string::npos ? nome : nome.substr(barra + 1);
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 32) c = '_';
  while (!r.empty() && r.front() == '.') r.erase(r.begin());
  // A name made up of dots alone, or one ending in a separator, is empty by now and takes the
  // fixed name, so the caller has a file name to write to.
  return r.empty() ? "modelo.odt" : r;
}

namespace {

bool ContinuaNome(char c) {
  // The cast is required: isalnum has undefined behaviour for negative values, which a plain char
  // can hold for bytes of accented text.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

namespace {

// The copies converted to PDF, all of them before the first is printed, and printed.
bool ImprimeCopias(const std::vector<std::string>& copias) {
  // Nothing to print counts as success and returns before a converter is looked for, so the
  // message about a missing converter is not shown for an empty list.
  if (copias.empty()) return true;
  const std::string conversor = servicos::ConversorPdf();
  if (conversor.empty()) {
    const std::string pasta = copias.empty()
                                  ? ui::Env().TempFolder()
                                  : std::filesystem::path(copias.front()).parent_path().string();
    ui::MessageBox(
        "Nenhum conversor de documentos para PDF está instalado. As cópias foram "
        "gravadas em " +
            pasta + " para serem impressas.",
        kTitulo, ui::MsgIcon::Information);
    // The copies stay on disk; false tells the caller not to announce that the process is
    // complete.
    return false;
  }
  std::vector<std::string> pdfs;
  // A copy that fails to convert ends the run here, before the print loop, so a bad third copy
  // does not leave the first two on paper.
  try {
    const std::string pasta = servicos::PastaConversao();
    for (const std::string& copia : copias)
      pdfs.push_back(servicos::ConvertePdf(conversor, copia, pasta));
  } catch (const std::exception& e) {
    ui::MessageBox(e.what(), kTitulo, ui::MsgIcon::Error);
    return false;
  }
  // Printing stops at the first failure. PDFs before it have already been handed to the printer,
  // and the message names the one that failed.
  for (const std::string& pdf : pdfs)
    if (!ui::Dialogs().PrintDocument(pdf)) {
      ui::MessageBox("Não foi possível imprimir o arquivo " + pdf + ".", kTitulo,
                     ui::MsgIcon::Error);
      return false;
    }
  return true;
}

}  // namespace

bool EntregaCopias(const std::vector<std::string>& copias, bool imprimir) {
  if (imprimir) return ImprimeCopias(copias);
  // Stops at the first copy that cannot be opened, so one missing program gives one message
  // instead of one per copy. Copies opened earlier stay open.
  for (const std::string& copia : copias)
    if (!ui::Dialogs().OpenDocument(copia)) {
      ui::MessageBox(
          "Não existe nenhum Software necessário para visualizar o documento!\rVerifique a "
          "instalação do Microsoft Office ou OpenOffice",
          kTitulo, ui::MsgIcon::Error);
      return false;
    }
  return true;
}

std::string SubstituiParametrosPesquisa(
    const std::string& sql, const std::vector<std::pair<std::string, std::string>>& literais) {
  // One pass over the statement, so a literal already put in is never read for placeholders.
  std::string saida;
  // Each turn takes one token: a colon with the name characters after it, or a single other
  // character. With UF in the list, ":UF" is replaced, while ":UF2" is read whole as the name UF2,
  // finds no match and is copied unchanged.
  for (size_t pos = 0; pos < sql.size();) {
    size_t fim = pos + 1;
    if (sql[pos] == ':')
      while (fim < sql.size() && ContinuaNome(sql[fim])) ++fim;
    // For a character other than a colon the name is empty, which is why the replacement below
    // tests for the colon as well as for a match. At the last character pos + 1 equals the size, a
    // position substr still accepts.
    const std::string nome = sql.substr(pos + 1, fim - pos - 1);
    const auto literal = std::find_if(literais.begin(), literais.end(),
                                      [&nome](const auto& l) { return l.first == nome; });
    saida +=
        sql[pos] == ':' && literal != literais.end() ? literal->second : sql.substr(pos, fim - pos);
    pos = fim;
  }
  return saida;
}

TF_ImprimeDocumento::TF_ImprimeDocumento(db::Connection& conn, QWidget* owner)
    : TF_Print_Form5(owner), conn_(conn), motor_(conn, servicos::TelaModelo::Impressao) {
  setObjectName("F_ImprimeDocumento");
  SetCaption("Impressão de Documentos");
  edtDocumento = new ui::Edit("edtDocumento", Client());
  btnDocumento = new ui::SpeedButton("btnDocumento", "...", Client());
  lblDocumento = new ui::Label("lblDocumento", "<Nenhum>", Client());
  lblDocumento->setStyleSheet("color: navy; font-weight: bold;");
  gbParametros = new ui::GroupBox("gbParametros", "Parâmetros", Client());
  // The rows scroll inside the box when the screen cannot hold them.
  rolagem_ = new QScrollArea(gbParametros);
  rolagem_->setFrameShape(QFrame::NoFrame);
  // Lets the scroll area stretch the inner widget to the viewport's width; the vertical bar
  // appears when the rows need more height than the viewport has.
  rolagem_->setWidgetResizable(true);
  quadro_ = new QWidget;
  // Passing the widget as parent installs the grid as its layout. CriaParametros fetches it back
  // through quadro_->layout() and casts it to QGridLayout, so no other layout type may be put
  // here.
  new QGridLayout(quadro_);
  rolagem_->setWidget(quadro_);
  auto* caixa = new QVBoxLayout(gbParametros);
  caixa->setContentsMargins(0, 0, 0, 0);
  caixa->addWidget(rolagem_);
  ui::Lay(Client(),
          ui::Column(
              {ui::Fields({{"lblModelo",
                            "Modelo",
                            {ui::Chars(edtDocumento, 10), btnDocumento, ui::Grow(lblDocumento)}}}),
               ui::Grow(gbParametros)}));
  btnDocumento->OnClick = [this] { btnDocumentoClick(); };
  // Qt emits textEdited for typing and not for text set by code. Code that fills in the number
  // therefore has to call edtDocumentoExit itself.
  QObject::connect(edtDocumento, &QLineEdit::textEdited, [this] { edtDocumentoChange(); });
  // Emitted on Enter and on loss of focus. The abort raised for an unknown template is caught here
  // because an exception must not pass through Qt's signal delivery.
  QObject::connect(edtDocumento, &QLineEdit::editingFinished, [this] {
    try {
      edtDocumentoExit();
    } catch (const EAbort&) {
      // The warning was shown.
    }
  });
  // Both buttons share one handler, which tells preview from print by comparing the pointer it
  // receives with B_Imprime.
  B_Visualiza->OnClick = [this] { B_VisualizaClick(B_Visualiza); };
  B_Imprime->OnClick = [this] { B_VisualizaClick(B_Imprime); };
  FormCreate();
  resize(width(), 140);
}

TF_ImprimeDocumento::~TF_ImprimeDocumento() {
  // Reads the number from the edit, so it has to run before the controls are destroyed.
  motor_.LiberaQuerys(StrToFloatDef(edtDocumento->Text(), 0));
  DestroyControls();
}

double TF_ImprimeDocumento::Numero() const {
  // Blank or non-numeric text counts as template 0 instead of raising an error.
  return StrToFloatDef(Trim(edtDocumento->Text()), 0);
}

void TF_ImprimeDocumento::btnDocumentoClick() {
  edtDocumento->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = std::string(
              "SELECT MODELO.ID_MODELO_DOCUMENTO \"Código\", MODELO.DESCRICAO \"Descrição\" "
              "FROM ") +
          kTabelasModelo + " WHERE " + kCondicaoModelo;
  a.DefaultOperator = 2;
  const Variant v = pesquisa.Open(a);
  // Closing the dialog without a choice leaves the current template and its rows as they are.
  if (v.IsNullOrEmpty()) return;
  edtDocumento->SetText(FormatFloat("0", v.AsFloat()));
  // Called directly because setting the text from code does not emit editingFinished; without it
  // the number would change while the old rows stayed.
  edtDocumentoExit();
}

void TF_ImprimeDocumento::edtDocumentoChange() {
  NovoDocumento = edtDocumento->Text();
}

void TF_ImprimeDocumento::edtDocumentoExit() {
  NovoDocumento = edtDocumento->Text();
  // Leaving the field with the same text does nothing, which keeps the values already typed in the
  // rows. The raw text is compared, so an added space counts as a change and reloads the template.
  if (NovoDocumento == AntigoDocumento) return;
  motor_.LiberaQuerys(StrToFloatDef(Trim(AntigoDocumento), 0));
  // Set after the old number was used for the release and before the lookup. A rejected number is
  // thus remembered, and leaving the field again with the same text does not repeat the warning.
  AntigoDocumento = NovoDocumento;
  LimpaParametros();
  AjustaAltura();
  lblDocumento->setText("<Nenhum>");
  const std::string numero = Trim(NovoDocumento);
  if (numero.empty()) return;
  double id = 0;
  const Variant descricao =
      TryStrToFloat(numero, id)
          ? BuscaValorCampo(conn_, kTabelasModelo, "MODELO.DESCRICAO", "MODELO.ID_MODELO_DOCUMENTO",
                            kCondicaoModelo, Variant(id))
          : Variant::Null();
  if (descricao.IsNullOrEmpty()) {
    ui::MessageDlg("Atenção! Documento não localizado. Por favor verifique.",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    // Leaves by exception, so the rows stay cleared and a caller that loads the template from code
    // does not go on to preview or print.
    Abort();
  }
  lblDocumento->setText(QString::fromStdString(descricao.AsString()));
  CriaParametros(id);
  AjustaAltura();
}

void TF_ImprimeDocumento::AjustaAltura() {
  // The form follows its rows within the screen; rows beyond it scroll.
  if (QLayout* grade = layout()) grade->activate();
  // Qt lays widgets out lazily; activating the layouts first makes the size hint and the viewport
  // height below reflect the rows just added or removed.
  quadro_->layout()->activate();
  // The difference is signed. With a form 140 high, a viewport of 20 and rows needing 95, the form
  // grows by 75 to 215; after the rows are cleared the difference can be negative and the form
  // shrinks.
  const int falta = quadro_->sizeHint().height() - rolagem_->viewport()->height();
  resize(width(), std::min(height() + falta, ui::ScreenRoom(this).height()));
}

void TF_ImprimeDocumento::CriaParametros(double id) {
  // Columns are read by position below, 0 for NOME up to 6 for PESQUISA_DESCRICAO, so a new column
  // belongs at the end. Parameters marked as internal get no row, and a null mark counts as
  // visible.
  auto s = conn_.Prepare(
      "SELECT P.NOME, P.LABEL, P.TIPO, P.VALOR_DEFAULT, P.TAMANHO, P.ORDEM, "
      "P.PESQUISA_DESCRICAO FROM "
      "KAPRO.MODELO_DOCUMENTO_PARAMETRO P WHERE P.ID_MODELO_DOCUMENTO = :ID AND "
      "NVL(P.PARAMETRO_INTERNO, 0) = 0 ORDER BY P.ORDEM");
  s->SetParam(0, Variant(id));
  s->Execute();
  auto* grade = static_cast<QGridLayout*>(quadro_->layout());
  int linha = 0;
  while (s->Next()) {
    Linha l;
    l.nome = s->AsString(0);
    l.tipo = Maiusculas(s->AsString(2));
    // ORDEM is more than the sort order: Valores uses it as the key of a memo's list, and the list
    // search stores the lines under it.
    l.ordem = static_cast<int>(s->AsFloat(5));
    // Used as the minimum width of the control, not as a limit on the text length; null gives 100.
    const int tamanho = s->IsNull(4) ? 100 : static_cast<int>(s->AsFloat(4));
    auto* rotulo = new ui::Label("lbl" + l.nome, s->AsString(1), quadro_);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(rotulo, linha, 0);
    controles_.push_back(rotulo);
    // The type decides the control. A type outside these branches leaves the control null: its
    // label is shown, but lookups by name skip the row and it contributes no value.
    if (l.tipo == "CARACTER" || l.tipo == "NUMÉRICO") {
      auto* edit = new ui::Edit(l.nome, quadro_);
      edit->SetText(s->IsNull(3) ? std::string() : s->AsString(3));
      l.controle = edit;
    } else if (l.tipo == "DATA") {
      auto* data = new ui::Edit(l.nome, quadro_, ui::cls::TcxDateEdit);
      // Date rows start with today's date; the stored default is read for the text and number
      // types alone.
      data->SetText(FormatDateTime("dd/mm/yyyy", ui::Env().Now()));
      l.controle = data;
    } else if (l.tipo == "LISTA DE VALORES") {
      auto* memo = new ui::Memo(l.nome, quadro_);
      memo->setToolTip("Pressione Ctrl+ENTER para adicionar itens");
      memo->setFixedHeight(50);
      l.controle = memo;
    }
    if (l.controle) {
      l.controle->setMinimumWidth(tamanho);
      grade->addWidget(l.controle, linha, 1);
      controles_.push_back(l.controle);
    }
    const bool lista = l.tipo == "LISTA DE VALORES";
    // Date rows get no lookup button even when the parameter asks for one.
    if (l.controle && l.tipo != "DATA" && !s->IsNull(6) && s->AsFloat(6) == 1) {
      auto* botao = new ui::SpeedButton("psq" + l.nome, "...", quadro_);
      // The handlers outlive this loop turn, so they capture a copy of the name and find the row
      // again when they run. A pointer to l would dangle once the turn ends.
      const std::string nome = l.nome;
      botao->OnClick = [this, nome, lista] {
        RunAction([&] { lista ? PesquisaListaValores(nome) : PesquisaParametro(nome); });
      };
      grade->addWidget(botao, linha, 2);
      controles_.push_back(botao);
      // F3 inside the control does the same as a click on its lookup button.
      ui::AsComponent(l.controle)->OnKeyDown = [botao](int& key, int) {
        if (key != Qt::Key_F3) return;
        key = 0;
        botao->Click();
      };
      // A list memo holds several values, so it gets neither a single description nor the check on
      // leaving the field.
      if (!lista) {
        auto* descricao = new ui::Label("lblPsq" + l.nome, "", quadro_);
        descricao->setStyleSheet("color: navy; font-weight: bold;");
        grade->addWidget(descricao, linha, 3);
        controles_.push_back(descricao);
        l.descricao = descricao;
        // The static cast holds because dates were excluded above and lists just now, which leaves
        // the two types created as ui::Edit.
        QObject::connect(static_cast<ui::Edit*>(l.controle), &QLineEdit::editingFinished,
                         [this, nome] { RunAction([&] { ParametroExit(nome); }); });
      }
    }
    linhas_.push_back(l);
    ++linha;
  }
  // Shown now, so the form's height counts them before it is fitted.
  for (QWidget* c : controles_) c->show();
}

void TF_ImprimeDocumento::LimpaParametros() {
  // Deleting a widget also takes it out of the grid. The rows in linhas_ point to these same
  // widgets, so that list has to be emptied in this method too.
  for (QWidget* c : controles_) delete c;
  controles_.clear();
  // A new grid: the old one keeps the count of its rows.
  delete quadro_->layout();
  // Must follow the deletion above: Qt refuses to install a second layout on a widget that still
  // has one.
  new QGridLayout(quadro_);
  linhas_.clear();
}

// Compares names without regard to case and returns the first match that has a control. The
// pointer goes into linhas_, so it is valid until the rows are rebuilt.
const TF_ImprimeDocumento::Linha* TF_ImprimeDocumento::LinhaDe(const std::string& nome) const {
  for (const Linha& l : linhas_)
    if (l.controle && Maiusculas(l.nome) == Maiusculas(nome)) return &l;
  return nullptr;
}

QWidget* TF_ImprimeDocumento::Parametro(const std::string& nome) const {
  const Linha* l = LinhaDe(nome);
  return l ? l->controle : nullptr;
}

std::string TF_ImprimeDocumento::ComandoPesquisa(const std::string& nome) const {
  // The template is taken from the number in the edit at the moment of the call, and the name is
  // compared in upper case on both sides.
  const Variant sql = conn_.SelectValue(
      "SELECT Q.COMANDO_SQL FROM KAPRO.MODELO_DOCUMENTO_QUERY Q JOIN "
      "KAPRO.MODELO_DOCUMENTO_PARAMETRO P ON P.ID_MODELO_DOCUMENTO_QUERY = "
      "Q.ID_MODELO_DOCUMENTO_QUERY WHERE UPPER(P.NOME) = UPPER(:NOME) AND "
      "P.ID_MODELO_DOCUMENTO = :ID",
      {Variant(nome), Variant(static_cast<int64_t>(Numero()))});
  return sql.IsNullOrEmpty() ? std::string() : sql.AsString();
}

void TF_ImprimeDocumento::PesquisaParametro(const std::string& nome) {
  auto* edit = dynamic_cast<ui::Edit*>(Parametro(nome));
  const std::string sql = ComandoPesquisa(nome);
  if (!edit || sql.empty()) return;
  // The prepared statement is not kept; if preparing it throws, the dialog is not opened.
  conn_.PrepareReadOnly(sql);
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.DefaultOperator = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  edit->SetText(v.AsString());
  // Refreshes the description by hand, since text set from code does not emit editingFinished.
  ParametroExit(nome);
  edit->setFocus();
}

void TF_ImprimeDocumento::PesquisaListaValores(const std::string& nome) {
  auto* memo = dynamic_cast<ui::Memo*>(Parametro(nome));
  std::string sql = ComandoPesquisa(nome);
  if (!memo || sql.empty()) return;
  std::vector<std::pair<std::string, std::string>> literais;
  for (const Linha& l : linhas_) {
    if (auto* m = dynamic_cast<ui::Memo*>(l.controle)) {
      // A memo contributes its first line alone, because a placeholder takes one literal. The full
      // list is stored separately under the parameter's ORDEM further down.
      const std::vector<std::string> linhas = Linhas(m->Text());
      literais.emplace_back(l.nome, Literal(linhas.empty() ? std::string() : linhas.front()));
    } else if (auto* e = dynamic_cast<ui::Edit*>(l.controle)) {
      if (l.tipo == "DATA") {
        TDateTime dia;
        // The date is parsed and written again so that its text matches the DD/MM/YYYY mask in
        // TO_DATE; text that does not parse becomes an empty literal.
        const std::string texto =
            TryStrToDate(e->Text(), dia) ? FormatDateTime("dd/mm/yyyy", dia) : std::string();
        literais.emplace_back(l.nome, "TO_DATE(" + Literal(texto) + ", 'DD/MM/YYYY')");
      } else {
        literais.emplace_back(l.nome, Literal(e->Text()));
      }
    }
  }
  sql = SubstituiParametrosPesquisa(sql, literais);
  conn_.PrepareReadOnly(sql);
  // Binding the loop to a member of the returned temporary keeps the whole object alive for the
  // loop. Each list is cleared before it is filled, so lines from an earlier search do not mix
  // with the current ones.
  for (const auto& [ordem, linhas] : Valores().listas) {
    LimpaClausulaIn(conn_, ordem);
    for (const std::string& linha : linhas) InsereClausulaIn(conn_, ordem, Variant(linha));
  }
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  memo->appendPlainText(QString::fromStdString(v.AsString()));
  memo->setFocus();
}

void TF_ImprimeDocumento::ParametroExit(const std::string& nome) {
  const Linha* l = LinhaDe(nome);
  auto* edit = l ? dynamic_cast<ui::Edit*>(l->controle) : nullptr;
  if (!edit || !l->descricao) return;
  // Cleared before the early returns, so an emptied field or a value that is not found does not
  // keep the description of the previous one.
  l->descricao->setText("");
  const std::string sql = ComandoPesquisa(nome);
  if (edit->Text().empty() || sql.empty()) return;
  // This first run serves to learn the name of the query's first column, the one the typed value
  // is compared with.
  auto consulta = conn_.PrepareReadOnly(sql);
  consulta->Execute();
  const std::string coluna = consulta->ColumnAt(0).Name;
  consulta->Close();
  // Quoted as an identifier because a column alias may hold lower case, accents or spaces, which
  // Oracle accepts only between double quotes.
  std::string quoted = "\"";
  for (char c : coluna) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  quoted += "\"";
  // Wraps the lookup as an inner query, so its text must be valid between parentheses. TO_CHAR
  // lets a numeric key match typed text: a first column named Código and the value 15 give
  // TO_CHAR(PSQ."Código") = '15'.
  auto descricao = conn_.PrepareReadOnly("SELECT * FROM (" + sql + ") PSQ WHERE TO_CHAR(PSQ." +
                                         quoted + ") = " + Literal(edit->Text()));
  descricao->Execute();
  // Takes the first matching row; a lookup with a single column has nothing to show and leaves the
  // label blank.
  if (descricao->Next() && descricao->ColumnCount() > 1)
    l->descricao->setText(QString::fromStdString(descricao->AsString(1)));
  descricao->Close();
}

// Collects the rows in two forms: a value per parameter name, and for memos also the list of lines
// keyed by ORDEM. Rows that share a name or an ORDEM overwrite one another, the last one winning.
servicos::ValoresModelo TF_ImprimeDocumento::Valores() const {
  servicos::ValoresModelo v;
  for (const Linha& l : linhas_) {
    if (auto* memo = dynamic_cast<ui::Memo*>(l.controle)) {
      v.controles[l.nome] = Variant(memo->Text());
      v.listas[l.ordem] = Linhas(memo->Text());
    } else if (auto* edit = dynamic_cast<ui::Edit*>(l.controle)) {
      TDateTime dia;
      // Dates travel as date values, with the current moment standing in for text that does not
      // parse. Number rows are passed on as the text typed.
      if (l.tipo == "DATA")
        v.controles[l.nome] =
            TryStrToDate(edit->Text(), dia) ? Variant(dia) : Variant(ui::Env().Now());
      else
        v.controles[l.nome] = Variant(edit->Text());
    }
  }
  return v;
}

void TF_ImprimeDocumento::B_VisualizaClick(QObject* comando) {
  if (Trim(edtDocumento->Text()).empty()) {
    ui::MessageBox("Informe um modelo antes !!!", kTitulo, ui::MsgIcon::Warning);
    return;
  }
  const double id = Numero();
  std::string tipo;
  try {
    // NVL turns an empty TIPO into a space, so null is left for the case where no value came back.
    const Variant t = conn_.SelectValue(
        "SELECT NVL(TIPO, ' ') FROM KAPRO.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = :ID",
        {Variant(id)});
    // The text is empty because the handler below shows its own message, the same one used when
    // the query itself fails.
    if (t.IsNullOrEmpty()) throw Exception("");
    tipo = t.AsString();
  } catch (const std::exception&) {
    ui::MessageBox("Problemas ao buscar o modelo. Verifique o cadastro de modelos!", kTitulo,
                   ui::MsgIcon::Error);
    return;
  }
  // Kind R goes to the report engine and every other value to the word-processor route.
  if (tipo == "R") {
    if (comando == B_Imprime)
      motor_.ImprimeRelatorio(id, Valores());
    else
      motor_.VisualizaRelatorio(id, Valores());
  } else {
    Texto(comando, id);
  }
  // The query objects last for one run, while the rows and their values stay on screen, ready for
  // another preview or print.
  motor_.LiberaQuerys(id);
}

void TF_ImprimeDocumento::Texto(QObject* comando, double id) {
  std::vector<std::string> copias;
  try {
    auto s = conn_.Prepare(
        "SELECT NOME_ARQUIVO, MODELO FROM KAPRO.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = :ID");
    s->SetParam(0, Variant(id));
    s->Execute();
    // A missing row, file name or model content all end in the shared message below.
    if (!s->Next() || s->IsNull(0) || s->IsNull(1)) throw Exception("");
    // Folder and name are joined without a separator, so TempFolder() has to end with one.
    // NomeNaPasta removes any path from the stored name, which keeps the file directly in that
    // folder.
    const std::string arquivo = ui::Env().TempFolder() + NomeNaPasta(s->AsString(0));
    const std::string modelo = s->AsBlob(1);
    s->Close();
    // The order matters: objects left from an earlier run are released, the queries created, their
    // parameters filled, and then the records read to produce the copies.
    motor_.LiberaQuerys(id);
    motor_.CriaQuerys('D', id);
    motor_.PreencheParametros('D', id, Valores());
    copias = servicos::CopiasModeloTexto(modelo, arquivo, motor_.Registros(id));
  } catch (const std::exception&) {
    ui::MessageBox(
        "Não foi possível acessar o modelo do OpenOffice.\r\nVerifique se existe layout do "
        "modelo cadastrado ou se o mesmo não está sendo visualizado!",
        kTitulo, ui::MsgIcon::Warning);
    return;
  }
  // Kept outside the try block, so a failure to open or print shows its own message and not the
  // one about the model.
  if (!EntregaCopias(copias, comando == B_Imprime)) return;
  ui::MessageBox("Processo Concluído!", ".:: Aviso ::.", ui::MsgIcon::Information);
}

void TF_ImprimeDocumento::SemTela(double id, const data::Params& params, bool imprime) {
  edtDocumento->SetText(FormatFloat("0", id));
  // Builds the rows the loop below fills. If the same number was already loaded nothing is
  // rebuilt, and parameters the caller omits keep their current values.
  edtDocumentoExit();
  for (int i = 0; i < params.Count(); ++i) {
    const Linha* l = LinhaDe(params[i].Name());
    // A parameter without a matching input row is skipped without an error.
    if (!l) continue;
    if (auto* memo = dynamic_cast<ui::Memo*>(l->controle))
      memo->SetText(params[i].AsString());
    else if (auto* edit = dynamic_cast<ui::Edit*>(l->controle))
      edit->SetText(l->tipo == "DATA" ? FormatDateTime("dd/mm/yyyy", params[i].AsDateTime())
                                      : params[i].AsString());
  }
  // Goes through the button handler, so the caller's values are read back from the controls. That
  // is why dates were written in the format Valores parses.
  B_VisualizaClick(imprime ? B_Imprime : B_Visualiza);
}

void TF_ImprimeDocumento::VisualizaDocumentoSemTela(double id, const data::Params& params,
                                                    QObject*) {
  SemTela(id, params, false);
}

void TF_ImprimeDocumento::ImprimeDocumentoSemTela(double id, const data::Params& params, QObject*) {
  SemTela(id, params, true);
}

namespace {

// The registration happens while static objects are initialised, before the screen is asked for.
// ShowModal returns when the screen closes, so a local object lives long enough.
const RegistraForm kRegistro("TF_ImprimeDocumento", {},
                             [](db::Connection& conn, const ArgumentosForm&) {
                               TF_ImprimeDocumento tela(conn);
                               tela.ShowModal();
                             });

}  // namespace

void LigaImprimeDocumento() {}

}  // namespace kapro
