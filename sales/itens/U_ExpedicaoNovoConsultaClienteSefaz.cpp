/*
 * Consults the tax registry for the customers of a shipping list, shows the outcome as a text
 * table and records it in the database. Rows are collected first, then each customer is consulted
 * at most once per run and the resulting letter is written to that customer's orders. The outcome
 * is left in bloqueado, qtdeNaoConsultado and mensagem for the caller to read after the modal
 * dialog closes. Two variants change the SQL filters and the order column written. A login dialog
 * confirms the release of orders that could not be consulted, and both windows are registered as
 * forms at the end.
 */
#include "sales/itens/U_ExpedicaoNovoConsultaClienteSefaz.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "platform/db/auth.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

// The two variants differ in the filters Parte adds, in the order column that receives the letter,
// and in how the row of a customer who isn't a company ends. The number is the default for a
// category whose remittance setting is null: with 1 its remittance recipients are consulted, with
// 0 they are left out.
const VarianteConsultaSefaz kConsultaSefazFaturamento{true, false, 1, "SITUACAO_SEFAZ_FATURAMENTO",
                                                      " HABILITADO      |     NAO    |"};
const VarianteConsultaSefaz kConsultaSefazExpedicao{false, true, 0, "SITUACAO_SEFAZ_EXPEDICAO",
                                                    " HABILITADO      |     NÃO    |"};

namespace {

const QColor kVermelho(255, 0, 0), kVerde(0, 128, 0), kPreto(0, 0, 0);
// Fixes the table's column widths at 8, 31, 17 and 12 characters. The second one matches what each
// row puts there: 8 for the customer code, 1 for the dash and 22 for the name. The constructor
// also measures this line to size the window.
const char* const kSeparador =
    "+--------+-------------------------------+-----------------+------------+";

// One order and one customer to consult for it. The same customer can appear in several of these,
// and one order can give two of them, one per tipo.
struct Linha {
  double pedido = 0, empresa = 0, cliente = 0;
  int tipo = 1;
  std::string cgc, uf, nome, pessoa;
};

std::string Texto(db::Statement& st, int i) {
  return st.IsNull(i) ? std::string() : st.AsString(i);
}

double Numero(db::Statement& st, int i) {
  return st.IsNull(i) ? 0.0 : st.Value(i).AsFloat();
}

// Right-aligned in `largura` characters.
std::string Direita(double valor, int largura) {
  const QString s = QString::fromStdString(FormatFloat("0", valor));
  return s.rightJustified(largura, ' ').toStdString();
}

// The trade name blank-padded and cut to exactly 22 characters.
std::string Nome22(const std::string& nome) {
  const QString s = QString::fromStdString(nome.empty() ? " " : nome);
  return s.leftJustified(22, ' ', true).toStdString();
}

// One order part of the rows: the customer's own consult (tipo 1) or the remittance
// recipient's (tipo 2).
std::string Parte(const VarianteConsultaSefaz& v, int tipo) {
  const std::string cliente = tipo == 1 ? "PE.CODIGO_CLIENTE" : "PE.CODIGO_CLIENTE_REMESSA";
  std::string sql = "SELECT /*PRG #9001*/ PE.SEQUENCIAL_PEDIDO, " + std::to_string(tipo) +
                    " TIPO_CONSULTA, PE.CODIGO_EMPRESA, CL.CODIGO_CLIENTE, CL.CGC, CL.UF, "
                    "CL.NOME_FANTAZIA, CL.TIPO_PESSOA FROM KAPRO_VEN.PEDIDO PE "
                    "JOIN KAPRO_VEN.ROMANEIO RM ON RM.SEQUENCIAL_ROMANEIO = PE.SEQUENCIAL_ROMANEIO "
                    "JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
                    "PE.SEQUENCIAL_CATEGORIA_PEDIDO JOIN KAPRO_FIN.CLIENTE CL ON "
                    "CL.CODIGO_CLIENTE = " +
                    cliente;
  // The entity table is joined just for the filter further down that skips entities marked to be
  // ignored. The left join keeps customers without an entity, which NVL then treats as not
  // ignored.
  if (v.filtraExpedicao)
    sql += " LEFT JOIN KAPRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = CL.ID_ENTIDADE";
  // With the master option the given number selects every list grouped under it; a list without a
  // master stands for itself through NVL.
  sql += v.romaneiosMestre
             ? " WHERE NVL(RM.SEQUENCIAL_ROMANEIO_MESTRE, RM.SEQUENCIAL_ROMANEIO) = :ROMANEIO"
             : " WHERE PE.SEQUENCIAL_ROMANEIO = :ROMANEIO";
  if (v.filtraExpedicao)
    sql +=
        " AND NVL(EN.IGNORAR_CONSULTA_SEFAZ, 0) = 0 AND (NVL(RM.LOCAL_EXPEDICAO, ' ') <> 'M' OR "
        "PE.LOCAL_EXPEDICAO = 'L')";
  // A null category setting counts as 1 for the customer's own consult, so the category has to
  // switch it off explicitly. The recipient part needs a recipient on the order and uses the
  // variant's default.
  sql += tipo == 1 ? " AND NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1"
                   : " AND PE.CODIGO_CLIENTE_REMESSA IS NOT NULL AND NVL(CP.GERAR_NOTA_REMESSA, " +
                         std::to_string(v.remessaPadrao) + ") = 1";
  return sql;
}

std::string Apara(const std::string& texto) {
  return QString::fromStdString(texto).trimmed().toStdString();
}

// The answer's lines, each ended by CR LF.
std::string LinhasCrLf(const std::string& xml) {
  std::string saida, linha;
  // The limit is inclusive on purpose: the pass at xml.size() flushes a last line without a break,
  // and the size test comes first so that no character is read there.
  for (size_t i = 0; i <= xml.size(); ++i) {
    if (i == xml.size() || xml[i] == '\n') {
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      if (i < xml.size() || !linha.empty()) saida += linha + "\r\n";
      linha.clear();
    } else {
      linha += xml[i];
    }
  }
  return saida;
}

}  // namespace

ConsultaClienteSefazDialogo::ConsultaClienteSefazDialogo(
    db::Connection& conn, const VarianteConsultaSefaz& variante, QWidget* owner,
    std::unique_ptr<ConsultaCadastroSefaz> sefaz)
    : TF_Single_Form5(owner),
      conn_(conn),
      variante_(variante),
      sefaz_(sefaz ? std::move(sefaz) : std::make_unique<ConsultaCadastroContribuinte>(conn)) {
  setObjectName("F_ConsultaClienteSefaz");
  SetCaption("Consulta Cliente Sefaz");
  pnlTopo = new ui::Panel("pnlTopo", Client());
  lblConsultandoRomaneio =
      new ui::Label("lblConsultandoRomaneio", "Consultando Romaneio...", pnlTopo);
  barraProgressoConsulta = new QProgressBar(pnlTopo);
  barraProgressoConsulta->setObjectName("barraProgressoConsulta");
  barraProgressoConsulta->setValue(0);
  ui::Lay(pnlTopo, ui::Column({lblConsultandoRomaneio, barraProgressoConsulta}));
  redtResultado = new QTextEdit(Client());
  redtResultado->setObjectName("redtResultado");
  redtResultado->setReadOnly(true);
  // Without wrapping and with a fixed-pitch font, the columns built from blanks stay aligned.
  redtResultado->setLineWrapMode(QTextEdit::NoWrap);
  redtResultado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fonte("Lucida Console");
  fonte.setStyleHint(QFont::Monospace);
  fonte.setFixedPitch(true);
  redtResultado->setFont(fonte);
  ui::Lay(Client(), ui::Column({pnlTopo, ui::Grow(redtResultado)}));
  // The window is as wide as the table's separator line plus the scroll bar and a margin, but
  // never below 560.
  const int largura = QFontMetrics(fonte).horizontalAdvance(QString(kSeparador)) +
                      redtResultado->verticalScrollBar()->sizeHint().width() + 40;
  setFixedSize(std::max(largura, 560), 420);
  // A window can be activated many times while open, and each consult writes to the database, so
  // consultou_ limits it to one run per opening.
  OnActivate = [this] {
    if (!consultou_) executaConsultaSefaz();
  };
}

ConsultaClienteSefazDialogo::~ConsultaClienteSefazDialogo() = default;

// A null category setting counts as 1, so one order without an explicit refusal is enough to
// require the consult. With no orders the sum is null and the answer is false.
bool ConsultaClienteSefazDialogo::romaneioExigeConsulta(double romaneio) {
  const Variant v = conn_.SelectValue(
      "SELECT SUM(NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1)) FROM KAPRO_VEN.PEDIDO PE JOIN "
      "KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "PE.SEQUENCIAL_CATEGORIA_PEDIDO WHERE PE.SEQUENCIAL_ROMANEIO = :ROMANEIO",
      {Variant(romaneio)});
  return !v.IsNullOrEmpty() && v.AsFloat() > 0;
}

// Entry point for callers. Results are reset before the test, so when no consult is required the
// dialog isn't shown and the caller reads a clean outcome instead of the previous list's. Clearing
// consultou_ lets the activation inside ShowModal start the new run.
void ConsultaClienteSefazDialogo::gerenciaConsultaClienteSefaz(double romaneio) {
  romaneioConsulta = romaneio;
  bloqueado = false;
  qtdeNaoConsultado = 0;
  mensagem.clear();
  if (!romaneioExigeConsulta(romaneio)) return;
  consultou_ = false;
  ShowModal();
}

// Type of the customer's latest history row, or "N" when there is none. Rows sharing the latest
// date are decided by the highest key, which the descending order brings first.
std::string ConsultaClienteSefazDialogo::ultimoTipoBloqueio(double codigoCliente) {
  auto st = conn_.Prepare(
      "SELECT /*PRG# 9001*/ H.TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE "
      "H.CODIGO_CLIENTE = :CLIENTE AND H.DATA = (SELECT MAX(H2.DATA) FROM "
      "KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2 WHERE H2.CODIGO_CLIENTE = :CLIENTE) ORDER BY "
      "H.ID_HISTORICO_BLOQUEIO_CLIENTE DESC");
  st->SetParam("CLIENTE", Variant(codigoCliente));
  st->Execute();
  const std::string tipo = st->Next() ? Texto(*st, 0) : "N";
  st->Close();
  return tipo;
}

void ConsultaClienteSefazDialogo::adicionarLinha(const std::string& texto, const QColor& cor) {
  QTextCharFormat formato;
  formato.setForeground(cor);
  formato.setFontWeight(QFont::Normal);
  QTextCursor cursor(redtResultado->document());
  cursor.movePosition(QTextCursor::End);
  // A new block is started just when there is text already, so the table doesn't begin with an
  // empty line.
  if (!redtResultado->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(QString::fromStdString(texto), formato);
  // The consult loop runs on the interface thread, so pending events are handled here to let each
  // row and the progress bar appear while it works.
  QApplication::processEvents();
}

// Records one consult in the customer's occurrences. An answer with text is stored as a file named
// after the CGC plus the day, month and year; with an empty answer both the file name and the
// content are null.
void ConsultaClienteSefazDialogo::gravarOcorrenciaCliente(double cliente, const std::string& cgc,
                                                          const std::string& xml,
                                                          const std::string& historico) {
  const bool arquivo = !xml.empty();
  conn_.ExecSQL(
      "INSERT /*PRG #9001*/ INTO KAPRO_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, "
      "CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO, "
      "NOME_ARQUIVO, ARQUIVO) VALUES (KAPRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CLIENTE, SYSDATE, "
      "'Z', 0, :HISTORICO, SYSDATE, :USUARIO, :NOME, :ARQUIVO)",
      {Variant(cliente), Variant(historico), Variant(UsuarioBanco(conn_)),
       arquivo ? Variant(cgc + FormatDateTime("ddmmyyyy", Now()) + ".xml") : Variant(),
       arquivo ? Variant(LinhasCrLf(xml)) : Variant()});
}

// Adds a history row of type B. The next run finds it through ultimoTipoBloqueio and reports the
// customer as blocked without consulting again, until a newer row has another type.
void ConsultaClienteSefazDialogo::gravarBloqueioCliente(double cliente) {
  conn_.ExecSQL(
      "INSERT /*PRG #9001*/ INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE "
      "(ID_HISTORICO_BLOQUEIO_CLIENTE, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO) "
      "VALUES (KAPRO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, SYSDATE, "
      "'NEGATIVADO - INATIVO NA SEFAZ', 'B', :CLIENTE, :USUARIO, 7)",
      {Variant(cliente), Variant(UsuarioBanco(conn_))});
}

// Writes the letter to one of two columns with a single statement: tipo 1 fills the variant's
// column, tipo 2 the remittance one, and DECODE assigns the other column its own value. The values
// are listed in the order in which the names first appear in the text.
void ConsultaClienteSefazDialogo::atualizarSituacaoSefazPedido(const std::string& situacao,
                                                               int tipo, double pedido) {
  // A column name can't be a bind parameter, so it is joined into the SQL; it comes from the
  // constant variants above.
  const std::string coluna = variante_.colunaSituacao;
  conn_.ExecSQL("UPDATE /*PRG #9001*/ KAPRO_VEN.PEDIDO SET " + coluna + " = DECODE(:TIPO, 1, :S, " +
                    coluna +
                    "), SITUACAO_SEFAZ_REMESSA = DECODE(:TIPO, 2, :S, SITUACAO_SEFAZ_REMESSA) "
                    "WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
                {Variant(tipo), Variant(situacao), Variant(pedido)});
}

void ConsultaClienteSefazDialogo::executaConsultaSefaz() {
  // Set before the run, not after: adicionarLinha handles pending events, and an activation
  // arriving then would otherwise start a second consult inside the first.
  consultou_ = true;
  consultarClientesRomaneio(romaneioConsulta);
}

// For each row the order of tests is: customer already handled in this run, latest history row a
// block, not a company, and last the consult itself. Only that last case calls the service. A
// failure in one consult writes an error line and the loop goes on with the next row.
void ConsultaClienteSefazDialogo::consultarClientesRomaneio(double romaneio) {
  bloqueado = false;
  qtdeNaoConsultado = 0;
  mensagem.clear();
  redtResultado->clear();
  std::vector<Linha> linhas;
  {
    // The tipo column keeps the two parts distinct, so UNION removes just true repeats. Sorting by
    // order and tipo puts an order's own customer ahead of its remittance recipient.
    auto st =
        conn_.Prepare(Parte(variante_, 1) + " UNION " + Parte(variante_, 2) + " ORDER BY 1, 2");
    st->SetParam("ROMANEIO", Variant(romaneio));
    st->Execute();
    while (st->Next())
      linhas.push_back({Numero(*st, 0), Numero(*st, 2), Numero(*st, 3),
                        static_cast<int>(Numero(*st, 1)), Texto(*st, 4), Texto(*st, 5),
                        Texto(*st, 6), Texto(*st, 7)});
    st->Close();
  }
  // Leaves the outcome fields at their cleared values, so the caller sees nothing blocked and
  // nothing pending.
  if (linhas.empty()) {
    redtResultado->setPlainText("NÃO EXISTEM PEDIDOS PARA CONSULTAR");
    return;
  }
  barraProgressoConsulta->setMaximum(static_cast<int>(linhas.size()));
  barraProgressoConsulta->setValue(0);
  lblConsultandoRomaneio->setText(
      QString::fromStdString("Consultando o Romaneio... " + FormatFloat("0", romaneio)));
  adicionarLinha(kSeparador, kPreto);
  adicionarLinha("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |",
                 kPreto);
  adicionarLinha(kSeparador, kPreto);
  // The state letter each customer got in this run ("" when his orders keep theirs).
  std::map<double, std::string> vistos;
  for (const Linha& l : linhas) {
    // Advanced before the repeat test, so the bar reaches its maximum even when customers appear
    // more than once.
    barraProgressoConsulta->setValue(barraProgressoConsulta->value() + 1);
    // A customer already handled gets no second consult and no second table row; the remembered
    // letter goes to this order under its own tipo. If a customer on orders 10 and 11 got "H" at
    // order 10, order 11 just receives "H".
    if (const auto v = vistos.find(l.cliente); v != vistos.end()) {
      if (!v->second.empty()) atualizarSituacaoSefazPedido(v->second, l.tipo, l.pedido);
      continue;
    }
    // Creates the entry as an empty text right away, so a customer who leaves the loop body
    // without a letter still counts as handled. The reference stays valid because a map doesn't
    // move its elements on insertion.
    std::string& letra = vistos[l.cliente];
    const std::string cabeca =
        "|" + Direita(l.pedido, 8) + "|" + Direita(l.cliente, 8) + "-" + Nome22(l.nome) + "|";
    const std::string codigo = FormatFloat("0", l.cliente);
    if (ultimoTipoBloqueio(l.cliente) == "B") {
      adicionarLinha(cabeca + " NAO CONSULTADO  |     SIM    |", kVermelho);
      bloqueado = true;
      // Blocked customer codes are each preceded by a CR, so 120 and 345 give CR 120 CR 345. The
      // repeat test above keeps a code from being added twice.
      mensagem += "\r" + codigo;
      continue;
    }
    // Just companies, type J, are consulted; others are marked "H" at once and leave no
    // occurrence.
    if (l.pessoa != "J") {
      atualizarSituacaoSefazPedido("H", l.tipo, l.pedido);
      letra = "H";
      adicionarLinha(cabeca + variante_.caudaPessoaFisica, kVerde);
      continue;
    }
    try {
      std::string xml;
      const int resultado = sefaz_->ConsultaCNPJ(l.empresa, l.cgc, l.uf, xml);
      // These are the conclusive answers: 1 blocks the customer, while 0 and -1 both store "H" and
      // differ only in the text shown, enabled or exempt. Any other number means that no answer
      // was obtained.
      if (resultado == 0 || resultado == 1 || resultado == -1) {
        gravarOcorrenciaCliente(l.cliente, l.cgc, xml, "Consulta Automática Sefaz");
        if (resultado == 1) gravarBloqueioCliente(l.cliente);
        const std::string situacao = resultado == 1 ? "B" : "H";
        atualizarSituacaoSefazPedido(situacao, l.tipo, l.pedido);
        letra = situacao;
        if (resultado == 1) {
          adicionarLinha(cabeca + " BLOQUEADO       |     SIM    |", kVermelho);
          bloqueado = true;
          mensagem += "\r" + codigo;
        } else {
          adicionarLinha(cabeca + (resultado == 0 ? " HABILITADO      |     NÃO    |"
                                                  : " ISENTO          |     NÃO    |"),
                         kVerde);
        }
      } else {
        gravarOcorrenciaCliente(l.cliente, l.cgc, xml,
                                "Não foi possível efetuar a consulta na Sefaz no momento da "
                                "Expedição por problemas com conexão na Internet.");
        // "N" marks the order as not consulted and the counter goes up, but bloqueado is left
        // alone, so the caller can tell a pending customer from a blocked one. Further orders of
        // the same customer get "N" without raising the counter again.
        atualizarSituacaoSefazPedido("N", l.tipo, l.pedido);
        letra = "N";
        adicionarLinha(cabeca + " NAO CONSULTADO |     NÃO     |", kPreto);
        qtdeNaoConsultado += 1;
      }
    } catch (const std::exception&) {
      adicionarLinha("***ERRO NA CONSULTA A SEFAZ***", kVermelho);
    }
  }
  adicionarLinha(kSeparador, kPreto);
}

// Decides whether orders without a consult may go on. The session's user needs the release flag at
// exactly 1 in the employee table; a missing row, a null or another value gives a warning and
// leaves through Abort. A permitted user must then confirm in the login dialog, and true is
// returned only when that was accepted.
bool ConsultaClienteSefazDialogo::validarPedidosSemConsulta() {
  const Variant libera = conn_.SelectValue(
      "SELECT LIBERA_PEDIDO_SEM_SINTEGRA FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = :USUARIO",
      {Variant(Apara(UsuarioBanco(conn_)))});
  if (libera.IsNullOrEmpty() || libera.AsFloat() != 1) {
    ui::MessageDlg("Usuário sem permissão para Liberar Romaneio", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Abort();
  }
  // A window of its own: the caller usually asks after this dialog was closed.
  std::unique_ptr<TF_ExpedicaoLogin> login(ui::CreateForm<TF_ExpedicaoLogin>(&conn_));
  login->ShowModal();
  return login->Conectou == 1;
}

TF_ExpedicaoNovoConsultaClienteSefaz::TF_ExpedicaoNovoConsultaClienteSefaz(
    db::Connection& conn, QWidget* owner, std::unique_ptr<ConsultaCadastroSefaz> sefaz)
    : ConsultaClienteSefazDialogo(conn, kConsultaSefazExpedicao, owner, std::move(sefaz)) {
  setObjectName("F_ExpedicaoNovoConsultaClienteSefaz");
}

TF_ExpedicaoLogin::TF_ExpedicaoLogin(db::Connection* connection, QWidget* owner)
    : LoginDialogBase(connection, owner) {
  setObjectName("F_ExpedicaoLogin");
  // Its captions are the edits' keys.
  Label2->setText("&Usuário");
  Label2->setBuddy(Usuario);
  Label3->setText("&Senha");
  Label3->setBuddy(Senha);
  // Each showing starts unconfirmed, with the user filled in and the focus on the password, so a
  // result from an earlier showing doesn't carry over.
  OnShow = [this] {
    PreencheUsuario();
    Conectou = 0;
    Senha->setFocus();
  };
  // Leaving the password for another control of the dialog confirms it.
  Senha->OnExit = [this] {
    // Skips the automatic confirmation while a check is running, after one was accepted, with an
    // empty password, or when the focus changes because the dialog is closing.
    if (provando_ || Conectou == 1 || Senha->Text().empty() || !isVisible()) return;
    // Focus that moves to another window doesn't confirm, because the focus widget is then null or
    // lies outside this dialog.
    if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco)) B_OK->Click();
  };
}

void TF_ExpedicaoLogin::B_OKClick() {
  // Messages and focus changes during the check can trigger the password's exit handler, which
  // clicks this button again; the flag makes the nested call return at once.
  if (provando_) return;
  provando_ = true;
  // Only the session's own user may confirm.
  const bool proprio = Apara(Usuario->Text()) == Apara(UsuarioBanco(*connection_));
  // For another user's name the password isn't tried at all, because the && stops before Prova.
  const bool ok = proprio && Prova();
  provando_ = false;
  if (!ok) {
    // The result is cleared before the refusal is shown, so nothing keeps a user from an earlier
    // attempt.
    Conectou = 0;
    Current_User.clear();
    return Recusa();
  }
  // Set before Close, since closing takes the focus from the password and its exit handler tests
  // this value.
  Conectou = 1;
  Current_User = UsuarioBanco(*connection_);
  Codigo_User = static_cast<int>(CodigoUsuarioBanco(*connection_));
  Close();
}

void TF_ExpedicaoLogin::B_CancelaClick() {
  Close();
}

namespace {

const RegistraForm kConsultaSefaz("TF_ExpedicaoNovoConsultaClienteSefaz", {"SEQUENCIAL_ROMANEIO"},
                                  [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                    // The table is written before the dialog shows.
                                    TF_ExpedicaoNovoConsultaClienteSefaz consulta(conn);
                                    consulta.romaneioConsulta =
                                        ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO");
                                    // This way in skips gerenciaConsultaClienteSefaz and its test.
                                    // The call also sets consultou_, so the activation inside
                                    // ShowModal doesn't consult and write everything a second
                                    // time.
                                    consulta.executaConsultaSefaz();
                                    consulta.ShowModal();
                                  });

const RegistraForm kLogin("TF_ExpedicaoLogin", {}, [](db::Connection& conn, const ArgumentosForm&) {
  std::unique_ptr<TF_ExpedicaoLogin> login(ui::CreateForm<TF_ExpedicaoLogin>(&conn));
  login->ShowModal();
});

}  // namespace

// Empty on purpose: a call to it from another source makes the linker keep this object file when
// it sits in a static library, and with it the form registrations above, which nothing refers to
// by name.
void VinculaFormsConsultaSefaz() {}

}  // namespace kapro
