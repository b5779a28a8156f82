/*
 * Asks the user to justify a weight or truck-tare divergence, records the answer and mails it to
 * the user's superiors. dadosJustificativa is the shared state: it must be filled before FormShow,
 * which turns it into captions and values, and its tipo picks the tare ('T') or load wording and
 * storage. Saving goes through ValidaJustificativa, GravaJustificativa and EnviaEmail in that
 * order, each step needing the one before. A load's text is written to the database here, while a
 * tare's text goes back in strJustificativa with the modal result. The mail body is an SQL
 * expression that the database evaluates with bound values.
 */
#include "billing/faturamento/U_PesagemJustificativaDivergenciaCarregamento.h"

#include <QEvent>
#include <QString>
#include <cmath>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// Counted in QString units, so an accented letter such as "ã" normally takes one, whatever its
// size in bytes.
const int kMaximoJustificativa = 1020;

// The mail body of a weight divergence ("P"): an expression of the database's SQL.
const char* const kNotificacaoPeso =
    "'Em ' || TO_CHAR(:DATA, 'dd/mm/yyyy hh24:mi:ss') || ' o usuário ' || :USUARIO || "
    "', liberou para faturamento o romaneio ' || :ROMANEIO || "
    "' que apresenta uma diferença de pesagem no Balanção de ' || TO_CHAR(:DIFERENCA, "
    "'999999D999') || ' kg. ' || CHR(13) || CHR(13) || "
    "'Peso Balanção:     ' || TO_CHAR(:BALANCAO, '999999') || ' kg ' || CHR(13) || "
    "'Peso Carregamento: ' || TO_CHAR(:CARREGAMENTO, '999999D999') || ' kg ' || CHR(13) || "
    "CHR(13) || 'Justificativa da liberação: ' || :JUSTIFICATIVA || CHR(13) || CHR(13) || "
    "'Para maiores detalhes sobre as diferenças apresentadas, utilizar o  "
    "\"Relatório de Divergências Balanção X Carregamento\"'";

// The mail body of a truck-tare divergence ("T").
const char* const kNotificacaoTara =
    "'Em ' || TO_CHAR(:DATA, 'dd/mm/yyyy hh24:mi:ss') || ' o usuário ' || :USUARIO || "
    "', pesou o caminhão ' || :PLACA || ' com diferença de tara referente a última pesagem.' "
    "|| CHR(13) || CHR(13) || "
    "'Tara Anterior:  ' || TO_CHAR(:TARA_ANTERIOR, '99999') || ' kg ' || CHR(13) || "
    "'Data Pesagem:   ' || TO_CHAR(:DATA_ANTERIOR, 'dd/mm/yyyy') || CHR(13) || "
    "'Tara Atual:     ' || TO_CHAR(:TARA_ATUAL, '99999') || ' kg ' || CHR(13) || "
    "'Diferença:      ' || TO_CHAR(:DIFERENCA, '99999') || ' kg ' || CHR(13) || "
    "'Limite Maior:   ' || TO_CHAR(:LIMITE_MAIOR, '99999') || ' kg ' || CHR(13) || "
    "'Limite Menor:   ' || TO_CHAR(:LIMITE_MENOR, '99999') || ' kg ' || CHR(13) || CHR(13) || "
    "'Justificativa da diferença: ' || :JUSTIFICATIVA || CHR(13) || CHR(13) || "
    "'Para maiores detalhes sobre as diferenças apresentadas, utilizar o  "
    "\"Relatório de Divergências Tara de Caminhões\"'";

// MontaEmail reads these columns by position, so their order must not change. PORTA has no NVL
// because its null is tested there to choose a default port, while a null flag becomes 0 and
// counts as off.
const char* const kSqlEmpresaEmail =
    "SELECT SMTP, POP3, MAIL_FATURAMENTO_SAIDA, SENHA_FATURAMENTO, PORTA, "
    "NVL(POSSUI_CONEXAO_SEGURA_SSL, 0) POSSUI_CONEXAO_SEGURA_SSL, "
    "NVL(UTILIZA_AUTENTICACAO_SERVIDOR, 0) UTILIZA_AUTENTICACAO_SERVIDOR "
    "FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";

// The "PE" addresses of the superiors of the employee with that user name.
const char* const kSqlDestinatarios =
    "SELECT EM.EMAIL FROM KAPRO_RH.FUNCIONARIO SUB "
    "JOIN KAPRO_RH.FUNCIONARIO_SUBORDINADO FS ON FS.CODIGO_FUNCIONARIO_SUBORDINADO = "
    "SUB.CODIGO_FUNCIONARIO "
    "JOIN KAPRO_RH.FUNCIONARIO SUP ON SUP.CODIGO_FUNCIONARIO = FS.CODIGO_FUNCIONARIO "
    "JOIN KAPRO_VEN.ENTIDADE_EMAIL EM ON EM.ID_ENTIDADE = SUP.ID_ENTIDADE "
    "WHERE SUB.USERNAME = :USUARIO AND EM.TIPO_MAIL = 'PE' AND EM.EMAIL IS NOT NULL "
    "ORDER BY SUP.CODIGO_FUNCIONARIO, EM.ID_ENTIDADE_EMAIL";

// Goes through QString so that whitespace is recognised on decoded text and not on single UTF-8
// bytes; inner spaces stay.
std::string Trim(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

// The mask alone decides the decimals, which lets CarregaDados show tares and load weights through
// the same helper.
std::string Kg(const char* mascara, double valor) {
  return FormatFloat(mascara, valor) + " Kg";
}

// Resizing the title or value row lays its cells out again.
class Redimensiona : public QObject {
 public:
  // The form is passed twice: as QObject parent it owns the filter, and as form_ it receives the
  // layout calls.
  Redimensiona(QObject* parent, TF_PesagemJustificativaDivergenciaCarregamento* form)
      : QObject(parent), form_(form) {}
  // Qt sends the resize event after the widget has taken its new geometry, so AjustaGrade already
  // reads the new width. The base result lets the event go on to the panel.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) form_->AjustaGrade();
    return QObject::eventFilter(watched, event);
  }

 private:
  TF_PesagemJustificativaDivergenciaCarregamento* form_;
};

}  // namespace

TF_PesagemJustificativaDivergenciaCarregamento::TF_PesagemJustificativaDivergenciaCarregamento(
    db::Connection& conn, QWidget* owner)
    : TF_Single_Form5(owner), conn_(conn) {
  setObjectName("F_PesagemJustificativaDivergenciaCarregamento");
  SetCaption("Justificativa Diferença de Peso");
  btnGravar = ToolBar1->AddButton("btnGravar", "&Gravar", "Gravar Justificativa", 65);
  btnGravar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  btnGravar->OnClick = [this] { RunAction([this] { btnGravarClick(); }); };
  pnlMensagemSuperior = new ui::Label("pnlMensagemSuperior", "", Client());
  pnlMensagemSuperior->setAlignment(Qt::AlignCenter);
  QFont negrito = pnlMensagemSuperior->font();
  negrito.setBold(true);
  negrito.setPointSize(negrito.pointSize() + 2);
  pnlMensagemSuperior->setFont(negrito);
  pnlColunas = new ui::Panel("pnlColunas", Client());
  pnlLinhas = new ui::Panel("pnlLinhas", Client());
  // The labels are children of the two panels but join no layout; AjustaGrade sets their position
  // and size by hand. Index i ties a title in pnlCol to its value in pnlLin.
  for (size_t i = 0; i < 5; ++i) {
    const std::string n = "0" + std::to_string(i + 1);
    pnlCol[i] = new ui::Label("pnlCol" + n, "", pnlColunas);
    pnlCol[i]->setAlignment(Qt::AlignCenter);
    pnlCol[i]->setFrameShape(QFrame::Panel);
    QFont f = pnlCol[i]->font();
    f.setBold(true);
    pnlCol[i]->setFont(f);
    pnlLin[i] = new ui::Label("pnlLin" + n, "", pnlLinhas);
    pnlLin[i]->setAlignment(Qt::AlignCenter);
    pnlLin[i]->setFrameShape(QFrame::Panel);
  }
  // The hand-placed cells request no height from a layout, so these minimums keep both rows
  // readable.
  pnlColunas->setMinimumHeight(26);
  pnlLinhas->setMinimumHeight(26);
  // One filter serves both rows, since AjustaGrade lays out the two together whichever was
  // resized.
  auto* filtro = new Redimensiona(this, this);
  pnlColunas->installEventFilter(filtro);
  pnlLinhas->installEventFilter(filtro);
  lblMensagemJustificativa =
      new ui::Label("lblMensagemJustificativa", "Justifique a diferença para continuar!", Client());
  memoJustificativa = new ui::Memo("memoJustificativa", Client());
  // Cuts pasted as well as typed text: 1100 characters keep the first 1020. setPlainText fires
  // textChanged again, but the second pass finds exactly 1020 and stops. It also puts the cursor
  // at the start, so the cursor is moved back to the end for further typing.
  QObject::connect(memoJustificativa, &QPlainTextEdit::textChanged, this, [this] {
    const QString texto = memoJustificativa->toPlainText();
    if (texto.size() > kMaximoJustificativa) {
      memoJustificativa->setPlainText(texto.left(kMaximoJustificativa));
      memoJustificativa->moveCursor(QTextCursor::End);
    }
  });
  // The hidden memos stay out of the layout and only hold the templates that MontaEmail reads.
  // Their :NAMES must match the parameters bound there.
  mmNotificacaoPeso = new ui::Memo("mmNotificacaoPeso", Client());
  mmNotificacaoPeso->SetText(kNotificacaoPeso);
  mmNotificacaoPeso->hide();
  mmNotificacaoTara = new ui::Memo("mmNotificacaoTara", Client());
  mmNotificacaoTara->SetText(kNotificacaoTara);
  mmNotificacaoTara->hide();
  ui::Lay(Client(), ui::Column({pnlMensagemSuperior, pnlColunas, pnlLinhas,
                                lblMensagemJustificativa, ui::Grow(memoJustificativa)}));
  resize(780, 320);
}

TF_PesagemJustificativaDivergenciaCarregamento::~TF_PesagemJustificativaDivergenciaCarregamento() {
  DestroyControls();
}

// The base class does its own work first, then the labels are filled from the data of this
// showing.
void TF_PesagemJustificativaDivergenciaCarregamento::FormShow() {
  TF_Single_Form5::FormShow();
  CarregaDados();
}

// Splits each row into five cells, the last taking what rounding leaves so that the row is filled
// exactly. A width of 783 gives 156.6, rounded to 157; four cells use 628 and the fifth gets 155.
void TF_PesagemJustificativaDivergenciaCarregamento::AjustaGrade() {
  for (auto [linha, celulas] : {std::pair{pnlColunas, &pnlCol}, std::pair{pnlLinhas, &pnlLin}}) {
    const int largura = linha->width();
    const int celula = static_cast<int>(std::nearbyint(largura / 5.0));
    for (int i = 0; i < 5; ++i)
      (*celulas)[static_cast<size_t>(i)]->setGeometry(
          i * celula, 0, i == 4 ? largura - 4 * celula : celula, linha->height());
  }
}

// A tipo other than 'T' gets the load captions and three decimals. The entries of titulos and
// valores must stay in the same order, because they are paired by index.
void TF_PesagemJustificativaDivergenciaCarregamento::CarregaDados() {
  const TDadosJustificativa& d = dadosJustificativa;
  pnlMensagemSuperior->setText(QString::fromStdString(d.strMensagem));
  // Tares in whole kilos; a load's weights, the truck's beside what it carries, in grams.
  std::array<std::string, 5> titulos;
  const char* mascara = "###,###,##0.000";
  if (d.tipo == 'T') {
    titulos = {"Pesagem Anterior", "Pesagem Atual", "Diferença", "Limite Maior", "Limite Menor"};
    mascara = "###,###,##0";
  } else {
    titulos = {"Pesagem Caminhão", "Peso Carregamento", "Diferença", "Limite Maior",
               "Limite Menor"};
  }
  const std::array<double, 5> valores = {d.pesagem1, d.pesagem2, d.diferenca, d.limiteMaior,
                                         d.limiteMenor};
  for (size_t i = 0; i < 5; ++i) {
    pnlCol[i]->setText(QString::fromStdString(titulos[i]));
    pnlLin[i]->setText(QString::fromStdString(Kg(mascara, valores[i])));
  }
  // Places the cells at once, without waiting for a resize event.
  AjustaGrade();
}

// Clears the labels and the typed text but leaves dadosJustificativa alone, so CarregaDados can
// fill the labels again from it.
void TF_PesagemJustificativaDivergenciaCarregamento::LimpaCampos() {
  pnlMensagemSuperior->clear();
  for (size_t i = 0; i < 5; ++i) {
    pnlCol[i]->clear();
    pnlLin[i]->clear();
  }
  memoJustificativa->clear();
}

// A refused or unsaved justification stops here, so no mail reports a release that was not
// recorded.
void TF_PesagemJustificativaDivergenciaCarregamento::btnGravarClick() {
  if (!ValidaJustificativa()) return;
  if (!GravaJustificativa()) return;
  EnviaEmail();
}

// Outer whitespace does not count but inner spaces do: ten blanks measure 0 and are refused, while
// "peso maior" measures exactly 10 and passes. On refusal the focus returns to the memo.
bool TF_PesagemJustificativaDivergenciaCarregamento::ValidaJustificativa() {
  if (QString::fromStdString(memoJustificativa->Text()).trimmed().size() >= 10) return true;
  ui::MessageDlg("A justificativa deverá conter pelo menos 10 (Dez) caracteres!",
                 ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  memoJustificativa->setFocus();
  return false;
}

bool TF_PesagemJustificativaDivergenciaCarregamento::GravaJustificativa() {
  // A tare has no database write here; the trimmed text is handed back through dadosJustificativa,
  // and the OK result marks it as accepted.
  if (dadosJustificativa.tipo == 'T') {
    dadosJustificativa.strJustificativa = Trim(memoJustificativa->Text());
    SetModalResult(ui::ModalResult::Ok);
    return true;
  }
  try {
    // Applies to every ROMANEIO row with this ID_PESAGEM. SYSDATE takes the release time from the
    // database, not from this machine's clock, and the text is stored as typed, without trimming.
    conn_.ExecSQL(
        "UPDATE /*PRG#8978*/ KAPRO_VEN.ROMANEIO SET DATA_LIBERACAO_PESO = SYSDATE, "
        "USUARIO_LIBERACAO_PESO = :USUARIO, JUSTIFICATIVA_LIBERACAO_PESO = :JUSTIFICATIVA "
        "WHERE ID_PESAGEM = :ID_PESAGEM",
        {Variant(dadosJustificativa.usuario), Variant(memoJustificativa->Text()),
         Variant(dadosJustificativa.idPesagem)});
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Operação Cancelada! Erro ao gravar justificativa. \r") + e.what(),
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // No modal result has been set at this point, and the typed text is still in the memo for
    // another attempt.
    return false;
  }
  SetModalResult(ui::ModalResult::Ok);
  return true;
}

// Builds the message, or returns nothing when the company row is missing or no superior has an
// address. The settings come first, then the recipients, then the body, so the body query is not
// run for a mail that cannot be sent.
std::optional<net::SmtpMessage> TF_PesagemJustificativaDivergenciaCarregamento::MontaEmail() {
  TDadosJustificativa& d = dadosJustificativa;
  auto empresa = conn_.Prepare(kSqlEmpresaEmail);
  empresa->SetParam("CODIGO_EMPRESA", Variant(d.codigoEmpresa));
  empresa->Execute();
  if (!empresa->Next()) return std::nullopt;
  net::SmtpMessage m;
  // The company's SMTP host also serves as its POP host, which plain SMTP does not use.
  m.Host = Trim(empresa->Value(0).AsString());
  m.User = empresa->Value(2).AsString();
  m.Password = empresa->Value(3).AsString();
  // A null PORTA gives 25, the standard SMTP port; a stored 587 is used as it is.
  m.Port = empresa->IsNull(4) ? 25 : static_cast<long>(empresa->AsFloat(4));
  m.Ssl = empresa->AsFloat(5) == 1;
  m.Authenticate = empresa->AsFloat(6) == 1;
  // The company's billing mailbox serves both as login and as sender.
  m.From = m.User;
  empresa->Close();
  std::string destinatarios;
  auto dest = conn_.Prepare(kSqlDestinatarios);
  dest->SetParam("USUARIO", Variant(Trim(d.usuario)));
  dest->Execute();
  while (dest->Next()) destinatarios += dest->Value(0).AsString() + ";";
  dest->Close();
  // Each row added its address and a semicolon, so two superiors yield two addresses in one
  // string, which is split here into the recipient list. No rows leave it empty and end the method
  // below.
  m.To = net::SplitAddresses(destinatarios);
  if (m.To.empty()) return std::nullopt;
  // For a tare this repeats what GravaJustificativa stored; for a load it is the first assignment,
  // and the body needs it just below.
  d.strJustificativa = Trim(memoJustificativa->Text());
  std::string modelo;
  // These three names occur in both templates. Each branch adds the rest, so that every
  // placeholder of its template gets a value and no name is bound that the template lacks; a new
  // placeholder needs its entry here too.
  std::vector<std::pair<std::string, Variant>> valores = {
      {"DATA", Variant(DataServidor(conn_))},
      {"USUARIO", Variant(d.usuario)},
      {"JUSTIFICATIVA", Variant(d.strJustificativa)}};
  // pesagem1 and pesagem2 change meaning with the type: for 'P' they are the truck scale and the
  // load weight, for 'T' the previous and the current tare.
  if (d.tipo == 'P') {
    m.Subject = "Liberação Romaneio " + d.romaneio + " com divergência de peso";
    modelo = mmNotificacaoPeso->Text();
    valores.insert(valores.end(), {{"ROMANEIO", Variant(d.romaneio)},
                                   {"DIFERENCA", Variant(d.diferenca)},
                                   {"BALANCAO", Variant(d.pesagem1)},
                                   {"CARREGAMENTO", Variant(d.pesagem2)}});
  } else if (d.tipo == 'T') {
    m.Subject = "Divergência de Tara do caminhão " + d.placa;
    modelo = mmNotificacaoTara->Text();
    valores.insert(valores.end(), {{"PLACA", Variant(d.placa)},
                                   {"TARA_ANTERIOR", Variant(d.pesagem1)},
                                   {"DATA_ANTERIOR", Variant(d.ultimaPesagem)},
                                   {"TARA_ATUAL", Variant(d.pesagem2)},
                                   {"DIFERENCA", Variant(d.diferenca)},
                                   {"LIMITE_MAIOR", Variant(d.limiteMaior)},
                                   {"LIMITE_MENOR", Variant(d.limiteMenor)}});
  }
  if (!modelo.empty()) {
    // The template becomes the single column of a one-row query on dual, so the database does the
    // joining and number formatting. The user's text travels as a bound value, so an apostrophe in
    // it cannot end an SQL string.
    auto corpo = conn_.Prepare("select " + modelo + " corpo from dual");
    for (const auto& [nome, valor] : valores) corpo->SetParam(nome, valor);
    corpo->Execute();
    if (corpo->Next()) m.Body = corpo->Value(0).AsString();
    corpo->Close();
  }
  return m;
}

void TF_PesagemJustificativaDivergenciaCarregamento::EnviaEmail() {
  const std::optional<net::SmtpMessage> email = MontaEmail();
  // Having no company row or no recipients is not treated as an error: the method ends without a
  // message.
  if (!email) return;
  // The modal result was already set to OK in GravaJustificativa, so a failed delivery only warns
  // and does not change the outcome of the dialog.
  try {
    net::SendMail(*email);
  } catch (const net::ENetError& e) {
    // The release stands; the user learns that the superiors were not told.
    ui::MessageDlg(
        std::string("A justificativa foi gravada, mas o e-mail não foi enviado: ") + e.what(),
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  }
}

}  // namespace kapro
