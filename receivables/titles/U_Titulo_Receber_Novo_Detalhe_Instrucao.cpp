/*
 * Lets a user give, annotate and remove the collection instructions of a receivable title, through
 * a small dialog and the buttons of a tab. MontaInstrucoes has to come first, as it creates the
 * buttons and hangs the defaults, the checks and the button states on the events of Q_Instrucao. A
 * button then opens the one shared dialog, leaving the code looks the instruction up and shapes
 * the complement field, and the post runs InstrucaoAntesGravar. That check also reads the state of
 * the dialog's complement field, so the two halves depend on each other. Posted rows are held as
 * cached updates.
 */
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

#include <QShortcut>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/codigos_campo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "receivables/titles/abas_titulo_receber.h"

namespace kapro {

// Points at the dialog built last; the constructor sets it and the destructor clears it.
TF_Titulo_Receber_Novo_Detalhe_Instrucao* F_Titulo_Receber_Novo_Detalhe_Instrucao = nullptr;

namespace {

// Keeps the background in step with the enabled state, so a closed field takes the button colour
// instead of the white of an input.
void Cor(QWidget* w, bool habilitado) {
  w->setEnabled(habilitado);
  w->setBackgroundRole(habilitado ? QPalette::Base : QPalette::Button);
}

// "Operação não permitida! …" of a kind the user may not give.
std::string SemPermissao(db::Connection& conn, const std::string& descricao, bool comKind) {
  // With comKind false the description is left out of the text; the delete uses that form because
  // it has not read the description.
  std::string m = "Operação não permitida! Usuário: \"" + RetiraEspacos(UsuarioBanco(conn)) +
                  "\", não tem permissão na instrução de cobrança";
  if (!comKind) return m + ".  Por favor, verifique!";
  return m + ": \"" + descricao + "\".  Por favor, verifique";
}

}  // namespace

// Binds the controls to the row of instrucoes. The titulo source is kept just for the state of its
// dataset, which decides in FormShow whether the date may be typed.
TF_Titulo_Receber_Novo_Detalhe_Instrucao::TF_Titulo_Receber_Novo_Detalhe_Instrucao(
    db::Connection& conn, data::DataSource& instrucoes, data::DataSource& titulo, QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), instrucoes_(instrucoes), titulo_(titulo) {
  setObjectName("F_Titulo_Receber_Novo_Detalhe_Instrucao");
  SetCaption("Detalhes Instrução");
  resize(520, 300);
  F_Titulo_Receber_Novo_Detalhe_Instrucao = this;
  QWidget* c = Client();
  const ui::Binder b{&instrucoes};
  RadiveDBDateTimeEdit1 = b.Edit("RadiveDBDateTimeEdit1", "DATA");
  DBEdit1 = b.Edit("DBEdit1", "CODIGO_INSTRUCAO_COBRANCA");
  b_instrucao = new ui::SpeedButton("b_instrucao", "", c, "Pesquisa instruções");
  ui::SetGlyph(b_instrucao, ui::Glyph::Ellipsis);
  DBText3 = b.Text("DBText3", "DESCRICAO");
  DBEdit2 = b.Edit("DBEdit2", "COMPLEMENTO");
  DBMemo1 = new ui::DBMemo("DBMemo1", c);
  DBMemo1->SetDataSource(&instrucoes);
  DBMemo1->SetDataField("OBSERVACAO");
  // The exit refuses an unknown instruction in its words; the save refuses it as well.
  DeclaraCodigoNaGravacao(conn_, *instrucoes.GetDataSet(), "CODIGO_INSTRUCAO_COBRANCA", "Instrução",
                          "KAPRO_FIN.INSTRUCAO_COBRANCA", "CODIGO_INSTRUCAO_COBRANCA");
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  b_instrucao->OnClick = [this] { b_instrucaoClick(); };
  // F3 works while the code field has the focus. It calls the handler directly, so the button's
  // enabled state has to be tested here, or a closed row could still open the search.
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), DBEdit1);
  f3->setContext(Qt::WidgetShortcut);
  QObject::connect(f3, &QShortcut::activated, this, [this] {
    if (b_instrucao->isEnabled()) RunAction([this] { b_instrucaoClick(); });
  });
  ui::Lay(c, ui::Column({ui::Fields(
                 {{"Label1", "Data", {ui::Chars(RadiveDBDateTimeEdit1, 16)}},
                  {"Label2",
                   "Instrução",
                   {ui::Chars(DBEdit1, 6), b_instrucao, ui::Grow(ui::Chars(DBText3, 30))}},
                  {"Label3", "Complemento", {ui::Chars(DBEdit2, 20)}},
                  {"Label4", "Observação", {ui::Grow(DBMemo1)}}})}));
  OnShow = [this] { FormShow(); };
}

TF_Titulo_Receber_Novo_Detalhe_Instrucao::~TF_Titulo_Receber_Novo_Detalhe_Instrucao() {
  // The test keeps the end of an older dialog from wiping the pointer to a newer one.
  if (F_Titulo_Receber_Novo_Detalhe_Instrucao == this)
    F_Titulo_Receber_Novo_Detalhe_Instrucao = nullptr;
  DestroyControls();
}

// The append leaves the dataset in Insert state, which FormShow takes as the sign of a new row and
// answers by opening the code, date and complement.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::Novo() {
  instrucoes_.GetDataSet()->Append();
}

// Opens the identifying fields for a new row alone. On an existing row just the observation stays
// editable, which matches ModifySQL, where OBSERVACAO is the one column written.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::FormShow() {
  FirstTabField = RadiveDBDateTimeEdit1;
  TF_DetailGrid2::FormShow();
  data::DataSet* q = instrucoes_.GetDataSet();
  const bool novo = q->State() == data::DataSetState::Insert;
  for (QWidget* w : {static_cast<QWidget*>(RadiveDBDateTimeEdit1), static_cast<QWidget*>(DBEdit1),
                     static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBText3),
                     static_cast<QWidget*>(b_instrucao)})
    w->setEnabled(novo);
  data::DataSet* titulo = titulo_.GetDataSet();
  // While the title itself is being inserted or edited the date cannot be typed. For a new title
  // it is also set to the server's day: floor drops the time fraction, so 45000.75 becomes 45000.
  if (titulo != nullptr && titulo->State() == data::DataSetState::Insert) {
    if (novo)
      q->FieldByName("DATA").SetValue(Variant(TDateTime(std::floor(DataServidor(conn_).Value))));
    RadiveDBDateTimeEdit1->setEnabled(false);
  } else if (titulo != nullptr && titulo->State() == data::DataSetState::Edit) {
    RadiveDBDateTimeEdit1->setEnabled(false);
  }
  if (DBEdit1->isEnabled()) DBEdit1->setFocus();
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::B_NovoClick() {
  if (DBEdit1->isEnabled()) DBEdit1->setFocus();
  TF_DetailGrid2::B_NovoClick();
}

// Looks up the typed code, sets the complement field to suit that kind of instruction and fills
// the description. InstrucaoAntesGravar later relies on the enabled and read-only state left here.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1Exit() {
  data::DataSet* q = instrucoes_.GetDataSet();
  // In Browse state the row is not being edited and its fields cannot be assigned, so there is
  // nothing to look up.
  if (q->State() == data::DataSetState::Browse) return;
  // An empty code is tolerated on leaving the field, so the user can move about; the post refuses
  // it.
  if (q->FieldByName("CODIGO_INSTRUCAO_COBRANCA").IsNull()) {
    q->FieldByName("COMPLEMENTO").SetValue(Variant::Null());
    return;
  }
  // A null COMPLEMENTO counts as 0, a kind without complement. A code that exists but has
  // VISIVEL_TITULO_RECEBER other than 1 returns no row and is reported as invalid.
  auto s = conn_.Prepare(
      "SELECT DESCRICAO, NVL(COMPLEMENTO, 0), TIPO_COMPLEMENTO, "
      "KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) FROM "
      "KAPRO_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = :C AND "
      "VISIVEL_TITULO_RECEBER = 1");
  s->SetParam("C", q->FieldByName("CODIGO_INSTRUCAO_COBRANCA").Value());
  s->Execute();
  if (!s->Next()) {
    ExibeMensagem("A instrução de cobrança informada não é válida.", TtipoMensagem::erro);
    DBEdit1->setFocus();
    return;
  }
  const std::string descricao = s->AsString(0);
  const bool complemento = s->AsFloat(1) == 1;
  const std::string tipo = s->AsString(2);
  const bool permitida = s->AsFloat(3) == 1;
  s->Close();
  if (!permitida) {
    ExibeMensagem(SemPermissao(conn_, descricao, true), TtipoMensagem::informacao);
    Abort();
  }
  // Cleared first, so that the date mask of a previously typed instruction does not stay on the
  // next one.
  DBEdit2->setInputMask("");
  if (complemento) {
    Cor(DBEdit2, true);
    // An earlier kind "V" may have left the field read-only, so it is opened again before the type
    // is looked at.
    DBEdit2->SetReadOnly(false);
    // The mask demands the digits of day and month but lets year digits be missing, and it knows
    // nothing of calendars; the real date check is made at the post.
    if (tipo == "D") DBEdit2->setInputMask("99/99/0000");
    // Kind "V" takes no typing: the field stays enabled but read-only, and "." fills COMPLEMENTO
    // so that it is not null.
    if (tipo == "V") {
      q->FieldByName("COMPLEMENTO").SetAsString(".");
      DBEdit2->SetReadOnly(true);
    }
  } else {
    // A kind without complement also stores ".", here with the field disabled. Either state
    // exempts the row from the required-complement check at the post.
    q->FieldByName("COMPLEMENTO").SetAsString(".");
    Cor(DBEdit2, false);
  }
  q->FieldByName("DESCRICAO").SetAsString(descricao);
}

// Offers the visible instructions this user may give and puts the chosen code in the row. A
// cancelled search leaves the row as it was.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::b_instrucaoClick() {
  DBEdit1->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT DESCRICAO \"Descrição\", CODIGO_INSTRUCAO_COBRANCA \"Código\" FROM "
      "KAPRO_FIN.INSTRUCAO_COBRANCA WHERE UPPER(DESCRICAO) LIKE :WordSearch AND "
      "VISIVEL_TITULO_RECEBER = 1 AND "
      "KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1 "
      "ORDER BY DESCRICAO");
  // The second column of the query, the code, is what the search hands back.
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  instrucoes_.GetDataSet()->FieldByName("CODIGO_INSTRUCAO_COBRANCA").SetValue(v);
  // Assigning the field does not count as leaving it, so the lookup is run by hand; otherwise the
  // description and the complement's state would still belong to the former code.
  DBEdit1Exit();
}

// The title's instruction tab: its buttons and the checks before a row is posted or deleted.

void AbasTituloReceber::MontaInstrucoes() {
  // Must run before Q_Instrucao is opened, because AfterOpen goes straight to these buttons
  // through EstadoBotoesInstrucao.
  b_add_instrucao = new ui::Button("b_add_instrucao", "Adiciona", TabSheet5);
  b_mod_Instrucao = new ui::Button("b_mod_Instrucao", "Modifica", TabSheet5);
  b_del_instrucao = new ui::Button("b_del_instrucao", "Exclui", TabSheet5);
  QObject::connect(b_add_instrucao, &QPushButton::clicked, &form_,
                   [this] { form_.RunAction([this] { b_add_instrucaoClick(); }); });
  QObject::connect(b_mod_Instrucao, &QPushButton::clicked, &form_,
                   [this] { form_.RunAction([this] { b_mod_InstrucaoClick(); }); });
  QObject::connect(b_del_instrucao, &QPushButton::clicked, &form_,
                   [this] { form_.RunAction([this] { b_del_instrucaoClick(); }); });
  // Inserts, changes and deletes stay in the dataset until they are applied, and then go through
  // the three statements of Upd_Instrucao.
  Q_Instrucao.SetCachedUpdates(true);
  Q_Instrucao.SetUpdateObject(&Upd_Instrucao);
  // USUARIO_CRIACAO is taken from the database session with USER, unlike USUARIO, which comes from
  // the row.
  Upd_Instrucao.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, "
      "OBSERVACAO, DATA_CRIACAO, USUARIO_CRIACAO) VALUES (:SEQUENCIAL_INSTRUCAO_RECEBER, "
      ":CODIGO_INSTRUCAO_COBRANCA, :SEQUENCIAL_TITULO_RECEBER, :DATA, :USUARIO, :COMPLEMENTO, "
      ":OBSERVACAO, :DATA_CRIACAO, USER)");
  Upd_Instrucao.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET OBSERVACAO = :OBSERVACAO "
      "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER");
  Upd_Instrucao.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIN.INSTRUCAO_TITULO "
      "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER");
  // Fills the key, the link to the title, the user and the dates as soon as a row is appended,
  // before anything is typed. USERNAME is in none of the update statements, so it serves the row
  // on screen. DATA_CRIACAO matters later: the delete compares it to find the last instruction
  // created.
  Q_Instrucao.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_INSTRUCAO_RECEBER")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_INSTRUCAO_TITULO"));
    q.FieldByName("SEQUENCIAL_TITULO_RECEBER").SetValue(Chave());
    q.FieldByName("USUARIO").SetValue(Variant(std::to_string(CodigoUsuarioBanco(conn_))));
    q.FieldByName("USERNAME").SetAsString(RetiraEspacos(UsuarioBanco(conn_)));
    q.FieldByName("DATA").SetValue(Variant(DataServidor(conn_)));
    q.FieldByName("DATA_CRIACAO").SetValue(Variant(DataServidor(conn_)));
  };
  Q_Instrucao.BeforePost = [this](data::DataSet& q) { InstrucaoAntesGravar(q); };
  // The buttons depend on the current row, so they are recalculated on every move as well as on
  // opening.
  Q_Instrucao.AfterScroll = [this](data::DataSet&) { EstadoBotoesInstrucao(); };
  Q_Instrucao.AfterOpen = [this](data::DataSet&) { EstadoBotoesInstrucao(); };
}

TF_Titulo_Receber_Novo_Detalhe_Instrucao& AbasTituloReceber::DialogoInstrucao() {
  // Built at first use and then reused, with the form as owner. AoGravarInstrucao is tested when a
  // commit happens, not here, so it may be assigned after the dialog exists.
  if (instrucao_ == nullptr) {
    instrucao_ =
        new TF_Titulo_Receber_Novo_Detalhe_Instrucao(conn_, DSQ_Instrucao_Titulo, titulo_, &form_);
    instrucao_->OnCommit = [this](bool excluindo) {
      if (AoGravarInstrucao) AoGravarInstrucao(excluindo);
    };
  }
  return *instrucao_;
}

void AbasTituloReceber::EstadoBotoesInstrucao() {
  const bool linha = Q_Instrucao.Active() && !Q_Instrucao.IsEmpty();
  // A row that has a SEQUENCIAL_RETORNO or a NUMERO_REMESSA cannot be deleted. With no row, linha
  // is false and the fields are not read.
  b_del_instrucao->setEnabled(linha && Q_Instrucao.FieldByName("SEQUENCIAL_RETORNO").IsNull() &&
                              Q_Instrucao.FieldByName("NUMERO_REMESSA").IsNull());
  if (!linha) {
    b_mod_Instrucao->setEnabled(false);
    return;
  }
  const Variant aprovacao = LeConfiguracao(conn_, "APROVACAO_PAGAMENTO");
  // Modifying is barred when three things hold together: APROVACAO_PAGAMENTO is set and not 0,
  // NECESSITA_APROVACAO is 1 and SITUACAO_APROVACAO is "A". With 1, 1 and "A" the button is off;
  // with the setting empty or 0 it is on whatever the row says.
  b_mod_Instrucao->setEnabled(aprovacao.IsNullOrEmpty() || aprovacao.AsFloat() == 0 ||
                              Q_Instrucao.FieldByName("NECESSITA_APROVACAO").AsFloat() != 1 ||
                              Q_Instrucao.FieldByName("SITUACAO_APROVACAO").AsString() != "A");
}

// Runs before each post, for new and changed rows alike; each refusal ends in Abort, which keeps
// the row from being posted.
void AbasTituloReceber::InstrucaoAntesGravar(data::DataSet& q) {
  if (q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").IsNull()) {
    ExibeMensagem("É necessário informar uma instrução de cobrança! Por Favor verifique! .",
                  TtipoMensagem::erro);
    Abort();
  }
  // The left join from DUAL yields one row even for an unknown code, so the result of Next needs
  // no test. Such a code shows up as a null DESCRICAO, which is then treated as not permitted.
  auto s = conn_.Prepare(
      "SELECT CAMPO_MODIFICACAO, DESCRICAO, "
      "KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(:C), TIPO_COMPLEMENTO FROM DUAL LEFT "
      "JOIN "
      "KAPRO_FIN.INSTRUCAO_COBRANCA ON CODIGO_INSTRUCAO_COBRANCA = :C");
  s->SetParam("C", Variant(q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").AsInteger()));
  s->Execute();
  s->Next();
  const std::string campo = s->AsString(0), descricao = s->AsString(1), tipo = s->AsString(3);
  const bool permitida = !s->IsNull(1) && s->AsFloat(2) == 1;
  s->Close();
  if (!permitida) {
    ExibeMensagem(SemPermissao(conn_, descricao, true), TtipoMensagem::informacao);
    Abort();
  }
  if (campo == "I") {
    ui::MessageBox(
        "ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser cadastrada a "
        "partir do programa específico para inclusão de instruções -> \"Cadastro de Instruções\"",
        ".:: Atenção ::.", ui::MsgIcon::Information);
    Abort();
  }
  // OBSERVACAO_MOSTRAR is not written by the update statements, so it is copied here to match the
  // observation just typed.
  q.FieldByName("OBSERVACAO_MOSTRAR").SetValue(q.FieldByName("OBSERVACAO").Value());
  if (!q.FieldByName("ID_BOLETIM_OCORRENCIA_DEV").IsNull()) {
    ExibeMensagem(kDevolucaoFinanceira, TtipoMensagem::erro);
    Abort();
  }
  // The complement is required when the dialog left its field open for typing, as after an
  // instruction of type "D". A disabled or read-only field already holds "." and passes. Existing
  // rows are exempt, since their complement cannot be changed.
  if (q.State() == data::DataSetState::Insert && DialogoInstrucao().DBEdit2->isEnabled() &&
      !DialogoInstrucao().DBEdit2->ReadOnly() && q.FieldByName("COMPLEMENTO").IsNull()) {
    ExibeMensagem(
        "É necessário preencher o complemento para esta instrução! Por Favor verifique! .",
        TtipoMensagem::erro);
    Abort();
  }
  // A date the bank will be sent (a new due date) is a date of the calendar.
  TDateTime data;
  // A value such as 31/02/2024 fits the input mask and is stopped here.
  if (tipo == "D" && !q.FieldByName("COMPLEMENTO").IsNull() &&
      !TryStrToDate(RetiraEspacos(q.FieldByName("COMPLEMENTO").AsString()), data)) {
    ExibeMensagem("Data inválida. Por favor, verifique!", TtipoMensagem::erro);
    Abort();
  }
}

const char* const AbasTituloReceber::kDevolucaoFinanceira =
    "Esta instrução foi gerada através da uma devolução financeira, utilize este programa "
    "(Devolução Financeira) para efetuar a manutenção da instrução.";

// AntesInstrucao and DepoisInstrucao are optional hooks for the owner of the tab; true tells the
// first that a row is being added. The second is called once the dialog call returns, without
// looking at whether a row was saved.
void AbasTituloReceber::b_add_instrucaoClick() {
  if (AntesInstrucao) AntesInstrucao(true);
  DialogoInstrucao().NovoRegistro(Q_Instrucao);
  EstadoBotoesInstrucao();
  if (DepoisInstrucao) DepoisInstrucao(OperacaoInstrucao::Adiciona);
}

void AbasTituloReceber::b_mod_InstrucaoClick() {
  // The button's state is tested again so that a call by another route obeys the same approval
  // rule.
  if (!Q_Instrucao.Active() || Q_Instrucao.IsEmpty() || !b_mod_Instrucao->isEnabled()) return;
  if (AntesInstrucao) AntesInstrucao(false);
  DialogoInstrucao().AlteraRegistro(Q_Instrucao);
  EstadoBotoesInstrucao();
  if (DepoisInstrucao) DepoisInstrucao(OperacaoInstrucao::Modifica);
}

// Goes through the user's general right, the right to this instruction, the row's own state and
// the order of creation, and deletes when none of them objects.
void AbasTituloReceber::b_del_instrucaoClick() {
  if (!Q_Instrucao.Active() || Q_Instrucao.IsEmpty()) return;
  // The right and the rules are checked here, whatever the button's state.
  const Variant direito = conn_.SelectValue(
      "SELECT PERMITE_EXCLUIR_INSTRUCOES FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = :U",
      {Variant(RetiraEspacos(UsuarioBanco(conn_)))});
  // A user without a row in FUNCIONARIO, or with an empty value there, is refused just like one
  // with 0.
  if (direito.IsNullOrEmpty() || direito.AsFloat() == 0) {
    ExibeMensagem("Usuário não possui permissão para excluir a Instrução !",
                  TtipoMensagem::informacao);
    return;
  }
  const Variant codigo = Variant(Q_Instrucao.FieldByName("CODIGO_INSTRUCAO_COBRANCA").AsInteger());
  const Variant permissao = conn_.SelectValue(
      "SELECT KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(:C) FROM DUAL", {codigo});
  if (permissao.IsNullOrEmpty() || permissao.AsFloat() == 0) {
    ExibeMensagem(SemPermissao(conn_, "", false), TtipoMensagem::informacao);
    return;
  }
  // The same condition that disables the button, repeated without a message.
  if (!Q_Instrucao.FieldByName("SEQUENCIAL_RETORNO").IsNull() ||
      !Q_Instrucao.FieldByName("NUMERO_REMESSA").IsNull())
    return;
  const Variant atualiza = BuscaValorCampo(conn_, "KAPRO_FIN.INSTRUCAO_COBRANCA", "ATUALIZA_TITULO",
                                           "CODIGO_INSTRUCAO_COBRANCA", "", codigo);
  // Instructions that update the title have to be undone last in, first out, so the newest stored
  // one of this kind is looked up for the title. Other kinds may be deleted in any order.
  if (!atualiza.IsNullOrEmpty() && atualiza.AsFloat() == 1) {
    const Variant ultima = conn_.SelectValue(
        "SELECT MAX(I.DATA_CRIACAO) FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN "
        "KAPRO_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = "
        "I.CODIGO_INSTRUCAO_COBRANCA WHERE I.SEQUENCIAL_TITULO_RECEBER = :T AND "
        "C.ATUALIZA_TITULO = 1",
        {Chave()});
    const Variant esta = Q_Instrucao.FieldByName("DATA_CRIACAO").Value();
    // Dates are compared as day fractions with a tolerance of half a second, about 0.0000058 of a
    // day, to absorb rounding. With instructions created at 10:00:00 and 10:00:05, the first
    // differs from the maximum by 5 seconds and is refused, while the second differs by 0 and
    // passes. A row without a creation date is refused if a stored maximum exists.
    if (!ultima.IsNullOrEmpty() &&
        (esta.IsNullOrEmpty() ||
         std::abs(ultima.AsDateTime().Value - esta.AsDateTime().Value) > 1.0 / 86400 / 2)) {
      ExibeMensagem(
          "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
          "titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última "
          "criada deverá ser a primeira a ser excluída.",
          TtipoMensagem::erro);
      return;
    }
  }
  // Repeated from InstrucaoAntesGravar because that check hangs on BeforePost, and a deletion is
  // not a post.
  if (!Q_Instrucao.FieldByName("ID_BOLETIM_OCORRENCIA_DEV").IsNull()) {
    ExibeMensagem(kDevolucaoFinanceira, TtipoMensagem::erro);
    return;
  }
  DialogoInstrucao().ExcluiRegistro(Q_Instrucao);
  // The deletion may leave another row current or none at all, so the buttons are set again before
  // DepoisInstrucao is told.
  EstadoBotoesInstrucao();
  if (DepoisInstrucao) DepoisInstrucao(OperacaoInstrucao::Exclui);
}

}  // namespace kapro
