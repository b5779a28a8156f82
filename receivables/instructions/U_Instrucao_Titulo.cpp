/*
 * Lets the user pick open receivable titles, attach a collection instruction to them and store
 * those instructions in the database. Titles come from the query Q_Titulo; b_adicionaClick copies
 * them into Q_Instrucao, an in-memory list of pending lines, with the detail dialog supplying
 * complement and note. b_confirmarClick then inserts the pending lines together. Number lists kept
 * by key in KAPRO.CLAUSULA_IN hide titles that are already pending or confirmed. The devolucao
 * flag turns on return mode, in which titles, instruction and complement come from a goods return;
 * it must be set before the form is shown, because FormShow branches on it.
 */
#include "receivables/instructions/U_Instrucao_Titulo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QShortcut>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>

#include "boleto/encargos_titulo.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/C_EntryGrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/settlement/U_DevolucaoMercadoria.h"
#include "receivables/settlement/pesquisa.h"

namespace kapro {

// Points to the form constructed last. The destructor clears it only if it still points to the
// form being destroyed, so closing an older form does not wipe a newer one.
TF_Instrucao_Titulo* F_Instrucao_Titulo = nullptr;

namespace {

const char* const kAtencao = ".:: Atenção ::.";
const char* const kNenhum = "< Nenhum >";
const char* const kInvalida = "Instrução cobrança inválida !";

// The list-table keys: titles found by search-and-include, confirmed in return mode, pending.
constexpr int kChaveIncluidos = 0, kChaveConfirmados = 5, kChavePendentes = 6;

// The quoted aliases are the names the grid, the search box and the pending lines read, so
// renaming one breaks those lookups. A company of 0 makes DECODE compare the column with itself,
// which lets through all companies the user is permitted. The text ends inside its WHERE clause
// with a blank, so TextoBase can append further AND conditions directly.
const char* const kSqlTitulo =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER AS \"Chave\", T.NUMERO_TITULO AS \"Numero\", "
    "T.CODIGO_EMPRESA AS \"Codigo Empresa\", T.CODIGO_ESPECIE AS \"Especie\", "
    "SUBSTR(KAPRO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) AS "
    "\"Favorecido\", T.DATA_VENCIMENTO AS \"Vencimento\", T.VALOR AS \"Valor\", "
    "T.CODIGO_CLIENTE AS \"Codigo Cliente\", T.DATA_EMISSAO AS \"Data Emissão\", T.ORIGEM AS "
    "\"Origem\", T.CODIGO_BANCO AS \"Codigo Banco\", T.ABATIMENTO AS \"Abatimento\", "
    "T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_BORDERO AS \"Borderô\", "
    "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) AS VALOR_ABERTO "
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "WHERE T.DATA_BAIXA IS NULL "
    "AND T.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS P) "
    "AND T.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, T.CODIGO_EMPRESA, :EMPRESA) "
    "AND NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) = DECODE(:CODIGO_EMPRESA_LOCAL, 0, "
    "NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA), :CODIGO_EMPRESA_LOCAL) ";

// Open titles of a bank-remittance species and registered collection whose order travelled on
// a closed load list, with no instruction sent to the bank yet.
const char* const kSqlPastasFechadas =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER AS \"Chave\", T.NUMERO_TITULO AS \"Numero\", "
    "T.CODIGO_EMPRESA AS \"Codigo Empresa\", E.CODIGO_ESPECIE AS \"Especie\", "
    "SUBSTR(KAPRO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) AS "
    "\"Favorecido\", T.DATA_VENCIMENTO AS \"Vencimento\", T.VALOR AS \"Valor\", "
    "T.CODIGO_CLIENTE AS \"Codigo Cliente\", T.DATA_EMISSAO AS \"Data Emissão\", T.ORIGEM AS "
    "\"Origem\", T.CODIGO_BANCO AS \"Codigo Banco\", T.ABATIMENTO AS \"Abatimento\", "
    "T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_BORDERO AS \"Borderô\", "
    "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) AS VALOR_ABERTO "
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "INNER JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE "
    "INNER JOIN KAPRO_FIN.ESPECIE_COBRANCA C ON C.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "WHERE T.DATA_BAIXA IS NULL AND E.REMESSA_BANCARIA = 1 AND C.TIPO = 'CO' "
    "AND T.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS P) "
    "AND T.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, T.CODIGO_EMPRESA, :EMPRESA) "
    "AND NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) = DECODE(:CODIGO_EMPRESA_LOCAL, 0, "
    "NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA), :CODIGO_EMPRESA_LOCAL) "
    "AND EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER REL "
    "INNER JOIN KAPRO_VEN.ITEM_ROMANEIO IRO ON IRO.SEQUENCIAL_PEDIDO = REL.SEQUENCIAL_PEDIDO "
    "INNER JOIN KAPRO_VEN.ROMANEIO ROM ON ROM.SEQUENCIAL_ROMANEIO = IRO.SEQUENCIAL_ROMANEIO "
    "WHERE REL.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND ROM.DATA_BAIXA IS NOT "
    "NULL) "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO ITI "
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA ICO ON ICO.CODIGO_INSTRUCAO_COBRANCA = "
    "ITI.CODIGO_INSTRUCAO_COBRANCA WHERE ITI.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER AND ICO.GERA_REMESSA = 1) ";

// OrdenaPorColuna cuts the list's text at this marker to replace an earlier sort. It differs on
// purpose from the plain ORDER BY comment that the search texts carry, so a search text is not
// mistaken for an already sorted one.
const char* const kMarcaOrdem = "/* Clausula ORDER BY T */";

// The hourglass while a list's text is built and opened.
struct Ampulheta {
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. Doing it in the
  // destructor covers early returns and exceptions as well.
  Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

// The 6 is written out here and must stay equal to kChavePendentes, the key under which
// MarcaPendentes stores the titles. It filters on the alias Chave, so the title text has to be
// wrapped in an outer SELECT first.
const char* const kExcluiPendentes =
    "WHERE \"Chave\" NOT IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 6)";

// Turns a null or empty value into an empty text, so callers can show or compare it without
// testing for null themselves.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Text that is empty or not a number becomes 0, which the callers treat as no code given.
double Numero(const std::string& texto) {
  return StrToFloatDef(RetiraEspacos(texto), 0);
}

// The instruction's description, kind of change and the user's permission.
struct Instrucao {
  // All flags start false, so an instruction that is not found also counts as not permitted and
  // without complement.
  bool existe = false, permitida = false, temComplemento = false, geraRemessa = false;
  std::string campo, descricao, tipoComplemento;
};

// Reads the instruction and the user's right to it in one query. Callers must test existe before
// they use the other members; an empty or non-numeric code is looked up as 0.
Instrucao LeInstrucao(db::Connection& conn, const std::string& codigo) {
  Instrucao r;
  auto s = conn.Prepare(
      "SELECT I.CAMPO_MODIFICACAO, I.DESCRICAO, I.TIPO_COMPLEMENTO, I.COMPLEMENTO, "
      "I.GERA_REMESSA, KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO("
      "I.CODIGO_INSTRUCAO_COBRANCA) FROM KAPRO_FIN.INSTRUCAO_COBRANCA I "
      "WHERE I.CODIGO_INSTRUCAO_COBRANCA = :C");
  s->SetParam("C", Variant(static_cast<int64_t>(Numero(codigo))));
  s->Execute();
  if (s->Next()) {
    r.existe = true;
    r.campo = s->AsString(0);
    r.descricao = s->AsString(1);
    r.tipoComplemento = s->AsString(2);
    // The flags are numeric columns where only 1 means yes; null counts as no.
    r.temComplemento = !s->IsNull(3) && s->AsFloat(3) == 1;
    r.geraRemessa = !s->IsNull(4) && s->AsFloat(4) == 1;
    r.permitida = !s->IsNull(5) && s->AsFloat(5) == 1;
  }
  s->Close();
  return r;
}

std::string SemPermissao(db::Connection& conn, const std::string& descricao) {
  return "Operação não permitida! Usuário: \"" + RetiraEspacos(UsuarioBanco(conn)) +
         "\", não tem permissão na instrução de cobrança: \"" + descricao +
         "\".  Por favor, verifique";
}

// The field name serves both as the column's own name and as the field it shows; only the caption
// differs.
ui::GridColumn Coluna(const char* campo, const char* legenda, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(campo, campo, legenda);
  c.DisplayFormat = formato;
  return c;
}

// The local company's list of accounts of a bank, directly or through a branch.
const char* const kSqlContas =
    "SELECT CC.NUMERO_CONTA AS \"Número\", CC.NOME_CONTA_CORRENTE AS \"Descrição\", "
    "A.CODIGO_BANCO AS \"Banco\", B.NOME AS \"Nome Banco\", A.CODIGO_AGENCIA AS \"Agência\", "
    "A.NOME AS \"Nome Agência\", CC.SEQUENCIAL_CONTA_CORRENTE AS \"Chave\" "
    "FROM KAPRO_FIN.CONTA_CORRENTE CC "
    "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
    "WHERE A.CODIGO_BANCO = :BANCO AND (CC.CODIGO_EMPRESA = :LOCAL OR CC.CODIGO_EMPRESA IN "
    "(SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :LOCAL)) ";

}  // namespace

// Loads the account by its internal key, together with its branch and bank. When there is no such
// row the members are cleared, so a key of 0 afterwards tells the caller that nothing was loaded.
void TContaCorrente::carregaDados(db::Connection& conn, double sequencial) {
  auto s = conn.Prepare(
      "SELECT CC.NUMERO_CONTA, CC.NOME_CONTA_CORRENTE, A.CODIGO_BANCO, B.NOME, A.CODIGO_AGENCIA, "
      "A.NOME, CC.SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.CONTA_CORRENTE CC "
      "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
      "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
      "WHERE CC.SEQUENCIAL_CONTA_CORRENTE = :C");
  s->SetParam("C", Variant(sequencial));
  s->Execute();
  if (!s->Next()) {
    s->Close();
    limpaDados();
    return;
  }
  // The account number is stored as text; one that is not a number is kept as 0.
  numeroConta = StrToFloatDef(s->AsString(0), 0);
  descricaoConta = s->AsString(1);
  codigoBanco = s->AsFloat(2);
  nomeBanco = s->AsString(3);
  codigoAgencia = s->AsString(4);
  nomeAgencia = s->AsString(5);
  sequencialContaCorrente = s->AsFloat(6);
  s->Close();
}

void TContaCorrente::limpaDados() {
  sequencialContaCorrente = numeroConta = codigoBanco = 0;
  descricaoConta.clear();
  nomeBanco.clear();
  codigoAgencia.clear();
  nomeAgencia.clear();
}

// "Detalhes Instrução"

TF_Instrucao_Titulo_Detalhe::TF_Instrucao_Titulo_Detalhe(db::Connection& conn,
                                                         TF_Instrucao_Titulo& form)
    : TFilter(&form), conn_(conn), form_(form) {
  setObjectName("F_Instrucao_Titulo_Detalhe");
  SetCaption("Detalhes Instrução");
  resize(460, 260);
  QWidget* c = Client();
  // The dialog's fields are bound to the main form's pending list, so typing here writes into the
  // line being inserted there. The dialog therefore only makes sense while Q_Instrucao has an open
  // line.
  const ui::Binder b{&form.DS_Instrucao};
  RadiveDBDateTimeEdit1 = b.Edit("RadiveDBDateTimeEdit1", "DATA");
  DBEdit1 = b.Edit("DBEdit1", "COMPLEMENTO");
  DBMemo1 = new ui::DBMemo("DBMemo1", c);
  DBMemo1->SetDataSource(&form.DS_Instrucao);
  DBMemo1->SetDataField("OBSERVACAO");
  ui::Lay(c, ui::Column({ui::Fields({{"Label1", "Data", {ui::Chars(RadiveDBDateTimeEdit1, 12)}},
                                     {"Label2", "Complemento", {ui::Chars(DBEdit1, 30)}},
                                     {"Label3", "Observação", {ui::Grow(DBMemo1)}}})}));
  // Runs on each showing, not once: the same dialog object is reused for every instruction added.
  OnShow = [this] { FormShow(); };
}

TF_Instrucao_Titulo_Detalhe::~TF_Instrucao_Titulo_Detalhe() {
  DestroyControls();
}

void TF_Instrucao_Titulo_Detalhe::FormShow() {
  // RegrasComplemento has already enabled or disabled this field for the chosen instruction before
  // the dialog opens.
  if (DBEdit1->isEnabled()) DBEdit1->setFocus();
  // Puts the server's date into the line on each showing and locks the field, so the user cannot
  // choose another. floor drops the time of day: 45000.73 becomes 45000.
  form_.Q_Instrucao.FieldByName("DATA").SetValue(
      Variant(TDateTime(std::floor(DataServidor(conn_).Value))));
  RadiveDBDateTimeEdit1->setEnabled(false);
}

void TF_Instrucao_Titulo_Detalhe::B_OKClick() {
  // Taking the focus away and calling UpdateRecord moves text still being typed from the control
  // into the field; the checks below read the field, not the control.
  SetActiveControl(nullptr);
  DBEdit1->UpdateRecord();
  // The complement's type is looked up again from the code in the main form's field, since the
  // dialog does not receive it.
  const std::string tipo = Texto(BuscaValorCampo(
      conn_, "KAPRO_FIN.INSTRUCAO_COBRANCA", "TIPO_COMPLEMENTO", "CODIGO_INSTRUCAO_COBRANCA", "",
      Variant(static_cast<int64_t>(Numero(form_.Edit_Instrucao->Text())))));
  const std::string complemento =
      RetiraEspacos(form_.Q_Instrucao.FieldByName("COMPLEMENTO").AsString());
  if (tipo == "N") {
    // Zero is accepted. A negative value leaves the dialog open with the focus back on the field,
    // because the modal result is not set.
    if (StrToFloat(complemento) < 0) {
      ExibeMensagem("Não são permitidos valores negativos!", TtipoMensagem::erro);
      DBEdit1->setFocus();
      return;
    }
  } else if (tipo == "D") {
    TDateTime d;
    // For a date instruction the text must parse as a date; an empty one is refused here too.
    if (!TryStrToDate(complemento, d)) {
      ExibeMensagem("Data inválida. Por favor, verifique!", TtipoMensagem::erro);
      DBEdit1->setFocus();
      return;
    }
  }
  SetModalResult(ui::ModalResult::Ok);
}

void TF_Instrucao_Titulo_Detalhe::B_CancelaClick() {
  SetModalResult(ui::ModalResult::Cancel);
}

// "Instruções"

TF_Instrucao_Titulo::TF_Instrucao_Titulo(db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner), Q_Titulo(&conn), Q_Empresa(&conn), Q_Auxiliar(&conn), conn_(conn) {
  setObjectName("F_Instrucao_Titulo");
  SetCaption("Instruções");
  resize(1000, 640);
  F_Instrucao_Titulo = this;
  b_adiciona = ToolBar1->AddButton("b_adiciona", "&Adiciona", "Adiciona a instrução aos títulos");
  b_remove = ToolBar1->AddButton("b_remove", "&Remove", "Remove a instrução pendente");
  b_confirmar = ToolBar1->AddButton("b_confirmar", "&Confirmar", "Confirmar operação");
  b_adiciona->OnClick = [this] { b_adicionaClick(); };
  b_remove->OnClick = [this] { b_removeClick(); };
  b_confirmar->OnClick = [this] { b_confirmarClick(); };
  // The shortcuts belong to the form and not to the buttons, so the button's state is tested by
  // hand; otherwise the Insert key would add titles while the button is disabled.
  for (auto [tecla, acao] : std::initializer_list<std::pair<QKeySequence, ui::SpeedButton*>>{
           {QKeySequence(Qt::Key_Insert), b_adiciona},
           {QKeySequence(Qt::CTRL | Qt::Key_Delete), b_remove}}) {
    auto* atalho = new QShortcut(tecla, this);
    QObject::connect(atalho, &QShortcut::activated, this, [acao] {
      if (acao->isEnabled()) acao->Click();
    });
  }
  QWidget* c = Client();
  auto botao = [c](const char* nome, const char* dica) {
    auto* b = new ui::SpeedButton(nome, "", c, dica);
    ui::SetGlyph(b, ui::Glyph::Ellipsis);
    return b;
  };
  // WidgetShortcut limits F3 to the moment its own edit has the focus. With a wider context the
  // several F3 shortcuts of this window would be ambiguous and Qt would run none of them.
  auto f3 = [this](ui::Edit* e, ui::SpeedButton* b) {
    auto* k = new QShortcut(QKeySequence(Qt::Key_F3), e);
    k->setContext(Qt::WidgetShortcut);
    QObject::connect(k, &QShortcut::activated, this, [b] {
      if (b->isEnabled()) b->Click();
    });
  };
  Edit_Instrucao = new ui::Edit("Edit_Instrucao", c);
  b_instrucao = botao("b_instrucao", "Pesquisa instruções");
  Lb_Instrucao = new ui::Label("Lb_Instrucao", kNenhum, c);
  Edit_Especie = new ui::Edit("Edit_Especie", c);
  b_especie = botao("b_especie", "Pesquisa espécies de cobrança");
  Lb_Especie = new ui::Label("Lb_Especie", kNenhum, c);
  // The enabled state of this field is also read as data: PreencheLinha and b_adicionaClick take
  // an enabled field to mean that the chosen instruction changes the collection species. Enabling
  // it for any other reason would change what gets stored.
  Edit_Especie->setEnabled(false);
  b_especie->setEnabled(false);
  f3(Edit_Instrucao, b_instrucao);
  f3(Edit_Especie, b_especie);
  Edit_Instrucao->OnExit = [this] { RunAction([this] { Edit_InstrucaoExit(); }); };
  b_instrucao->OnClick = [this] { RunAction([this] { b_instrucaoClick(); }); };
  Edit_Especie->OnExit = [this] { RunAction([this] { Edit_EspecieExit(); }); };
  b_especie->OnClick = [this] { RunAction([this] { b_especieClick(); }); };

  pnlContaCorrente = new ui::Panel("pnlContaCorrente", c);
  EdtEmpresaLocal = new ui::Edit("EdtEmpresaLocal", pnlContaCorrente);
  b_pesquisaEmpresaLocal =
      new ui::SpeedButton("b_pesquisaEmpresaLocal", "", pnlContaCorrente, "Pesquisa empresas");
  ui::SetGlyph(b_pesquisaEmpresaLocal, ui::Glyph::Ellipsis);
  lblDescricaoEmpresaLocal = new ui::Label("lblDescricaoEmpresaLocal", "", pnlContaCorrente);
  EdtContaCorrente = new ui::Edit("EdtContaCorrente", pnlContaCorrente);
  b_pesquisaContaCorrente = new ui::SpeedButton("b_pesquisaContaCorrente", "", pnlContaCorrente,
                                                "Pesquisa contas correntes");
  ui::SetGlyph(b_pesquisaContaCorrente, ui::Glyph::Ellipsis);
  lblDescricaoContaCorrente = new ui::Label("lblDescricaoContaCorrente", "", pnlContaCorrente);
  lblDescricaoBanco = new ui::Label("lblDescricaoBanco", "", pnlContaCorrente);
  lblDescricaoAgencia = new ui::Label("lblDescricaoAgencia", "", pnlContaCorrente);
  f3(EdtEmpresaLocal, b_pesquisaEmpresaLocal);
  f3(EdtContaCorrente, b_pesquisaContaCorrente);
  EdtEmpresaLocal->OnExit = [this] { RunAction([this] { SelecionaEmpresaLocal(false); }); };
  b_pesquisaEmpresaLocal->OnClick = [this] { RunAction([this] { SelecionaEmpresaLocal(true); }); };
  EdtContaCorrente->OnExit = [this] { RunAction([this] { SelecionaContaCorrente(false); }); };
  b_pesquisaContaCorrente->OnClick = [this] {
    RunAction([this] { SelecionaContaCorrente(true); });
  };
  ui::Lay(pnlContaCorrente,
          ui::Fields({{"Label7",
                       "Local ",
                       {ui::Chars(EdtEmpresaLocal, 6), b_pesquisaEmpresaLocal,
                        ui::Grow(ui::Chars(lblDescricaoEmpresaLocal, 30))}},
                      {"Label8",
                       "Conta Corrente ",
                       {ui::Chars(EdtContaCorrente, 10), b_pesquisaContaCorrente,
                        ui::Grow(ui::Chars(lblDescricaoContaCorrente, 30))}},
                      {"Label9", "Banco", {ui::Grow(ui::Chars(lblDescricaoBanco, 30))}},
                      {"Label10", "Agência", {ui::Grow(ui::Chars(lblDescricaoAgencia, 30))}}}));
  pnlMoraMulta = new ui::Panel("pnlMoraMulta", c);
  lblMoraDiariaValor = new ui::Label("lblMoraDiariaValor", "", pnlMoraMulta);
  lblMultaValor = new ui::Label("lblMultaValor", "", pnlMoraMulta);
  ui::Lay(pnlMoraMulta, ui::Fields({{"Label11", "Mora Diária", {ui::Chars(lblMoraDiariaValor, 8)}},
                                    {"Label12", "Multa", {ui::Chars(lblMultaValor, 8)}}}));

  auto* titulos = new ui::GroupBox("GroupBox1", " Títulos ", c);
  ComboBox1 = new ui::ComboBox("ComboBox1", titulos);
  ComboBox2 = new ui::ComboBox("ComboBox2", titulos);
  ComboBox2->SetItems({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
  Word_Search = new ui::Edit("Word_Search", titulos);
  Word_Search->SetCharCase(ui::CharCase::ecUpperCase);
  RadioMaiuscula = new ui::RadioButton("RadioMaiuscula", "&Maiúsculas", titulos);
  RadioMinuscula = new ui::RadioButton("RadioMinuscula", "Mi&núsculas", titulos);
  RadioIdentico = new ui::RadioButton("RadioIdentico", "&Idêntico", titulos);
  // Qt makes radio buttons with the same parent exclusive among themselves. The two groups keep
  // the letter-case choice and the date choice apart, although both sets sit in the same box.
  auto* caixa = new QButtonGroup(titulos);
  for (ui::RadioButton* r : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) caixa->addButton(r);
  RadioMaiuscula->setChecked(true);
  DBLookupComboBox1 = new ui::ComboBox("DBLookupComboBox1", titulos);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Período", titulos);
  RadioButton1 = new ui::RadioButton("RadioButton1", "Vencimento", titulos);
  RadioButton2 = new ui::RadioButton("RadioButton2", "Emissão", titulos);
  auto* periodo = new QButtonGroup(titulos);
  periodo->addButton(RadioButton1);
  periodo->addButton(RadioButton2);
  RadioButton1->setChecked(true);
  RadiveDateTimeEdit1 = new ui::Edit("RadiveDateTimeEdit1", titulos, ui::cls::TcxDateEdit);
  RadiveDateTimeEdit2 = new ui::Edit("RadiveDateTimeEdit2", titulos, ui::cls::TcxDateEdit);
  // Ticking the period shows its fields, sets both dates to today and clears the closed-folders
  // box; that box does the same in return. This cannot loop, because setChecked(false) on a box
  // that is already clear emits no signal.
  QObject::connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
    for (QWidget* w :
         {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
          static_cast<QWidget*>(RadiveDateTimeEdit1), static_cast<QWidget*>(RadiveDateTimeEdit2)})
      w->setVisible(marcado);
    if (!marcado) return;
    CheckBox2->setChecked(false);
    const std::string hoje = FormatDateTime("dd/mm/yyyy", ui::Env().Now());
    RadiveDateTimeEdit1->SetText(hoje);
    RadiveDateTimeEdit2->SetText(hoje);
  });
  CheckBox2 = new ui::CheckBox("CheckBox2", "Todos os Títulos de Pastas Fechadas", titulos);
  cbEspecie = new ui::CheckBox("cbEspecie", "Espécie", titulos);
  edEspecie = new ui::Edit("edEspecie", titulos);
  edEspecie->SetCharCase(ui::CharCase::ecUpperCase);
  SpeedButton1 = new ui::SpeedButton("SpeedButton1", "", titulos, "Pesquisa espécies de título");
  ui::SetGlyph(SpeedButton1, ui::Glyph::Ellipsis);
  lbEspecie = new ui::Label("lbEspecie", "", titulos);
  f3(edEspecie, SpeedButton1);
  edEspecie->OnExit = [this] { RunAction([this] { edEspecieExit(); }); };
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
  // The species filter is cleared on each change, so it cannot stay active while its controls are
  // hidden.
  QObject::connect(CheckBox2, &QCheckBox::toggled, this, [this](bool marcado) {
    for (QWidget* w : {static_cast<QWidget*>(cbEspecie), static_cast<QWidget*>(edEspecie),
                       static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(lbEspecie)})
      w->setVisible(marcado);
    cbEspecie->setChecked(false);
    if (marcado) CheckBox1->setChecked(false);
  });
  // The species code can be typed or searched only while its box is ticked.
  QObject::connect(cbEspecie, &QCheckBox::toggled, this, [this](bool marcado) {
    edEspecie->setEnabled(marcado);
    SpeedButton1->setEnabled(marcado);
    if (marcado) edEspecie->setFocus();
  });
  B_Pesquisa = new ui::SpeedButton("B_Pesquisa", "&Pesquisar", titulos);
  B_Pesquisa->OnClick = [this] { RunAction([this] { B_PesquisaClick(); }); };
  ui::ClickOnEnter(Word_Search, B_Pesquisa);
  SpeedButton2 = new ui::SpeedButton("SpeedButton2", "Pesquisar e &Incluir", titulos);
  SpeedButton2->OnClick = [this] { RunAction([this] { SpeedButton2Click(); }); };
  b_seleciona = new ui::SpeedButton("b_seleciona", "Selecionar &Todos", titulos);
  b_seleciona->OnClick = [this] { b_selecionaClick(); };
  DBGrid1 = new ui::DBGrid("DBGrid1", titulos);
  DBGrid1->SetDataSource(&DS_Titulo);
  DBGrid1->SetReadOnly(true);
  // The grid reports a column index; the sort needs the field name behind it, which is the alias
  // in the query.
  DBGrid1->OnTitleClick = [this](int coluna) {
    RunAction([this, coluna] {
      OrdenaPorColuna(DBGrid1->Model()->Columns().at(static_cast<size_t>(coluna)).FieldName);
    });
  };
  // Allows several rows to be marked; b_adicionaClick then gives one instruction to all of them.
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->SetColumns({Coluna("Codigo Empresa", "Empresa"), Coluna("Chave", "Chave"),
                       Coluna("Especie", "Esp."), Coluna("Numero", "Número"),
                       Coluna("NUMERO_TITULO_BANCO", "No Titulo Banco"),
                       Coluna("Favorecido", "Favorecido"), Coluna("Vencimento", "Vencimento"),
                       Coluna("Valor", "Valor", ",0.00")});
  ui::Lay(
      titulos,
      ui::Column(
          {ui::Row({ui::Chars(ComboBox1, 16), ui::Chars(ComboBox2, 10),
                    ui::Grow(ui::Chars(Word_Search, 20)), RadioMaiuscula, RadioMinuscula,
                    RadioIdentico}),
           ui::Fields({{"Label13",
                        "E&mpresa",
                        {ui::Chars(DBLookupComboBox1, 30), CheckBox1, RadioButton1, RadioButton2,
                         ui::Chars(RadiveDateTimeEdit1, 10), ui::Chars(RadiveDateTimeEdit2, 10),
                         ui::Stretch(), B_Pesquisa, SpeedButton2, b_seleciona}}}),
           ui::Row({CheckBox2, cbEspecie, ui::Chars(edEspecie, 6), SpeedButton1,
                    ui::Grow(ui::Chars(lbEspecie, 30))}),
           ui::Grow(DBGrid1)}));
  CheckBox1->setChecked(false);
  // The boxes are already clear, so no toggled signal has fired and the handlers have not hidden
  // these fields; it has to be done here once.
  for (QWidget* w :
       {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
        static_cast<QWidget*>(RadiveDateTimeEdit1), static_cast<QWidget*>(RadiveDateTimeEdit2),
        static_cast<QWidget*>(cbEspecie), static_cast<QWidget*>(edEspecie),
        static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(lbEspecie)})
    w->setVisible(false);
  edEspecie->setEnabled(false);
  SpeedButton1->setEnabled(false);

  DBGrid2 = new ui::DBGrid("DBGrid2", c);
  DBGrid2->SetDataSource(&DS_Instrucao);
  DBGrid2->SetReadOnly(true);
  DBGrid2->SetColumns(
      {Coluna("SEQUENCIAL_TITULO_RECEBER", "Chave"), Coluna("NUMERO_TITULO", "Número"),
       Coluna("NUMERO_TITULO_BANCO", "No Título Banco"), Coluna("DATA_VENCIMENTO", "Vencimento"),
       Coluna("VALOR", "Valor", ",0.00"), Coluna("DESCRICAO_INSTRUCAO", "Instrução"),
       Coluna("COMPLEMENTO", "Complemento"), Coluna("OBSERVACAO", "Observação")});
  Label5 = new ui::Label("Label5", "Total", c);
  Label6 = new ui::Label("Label6", "0,00", c);
  ui::Lay(c,
          ui::Column({ui::Fields({{"Label1",
                                   "Ins&trução",
                                   {ui::Chars(Edit_Instrucao, 6), b_instrucao,
                                    ui::Grow(ui::Chars(Lb_Instrucao, 40))}},
                                  {"Label2",
                                   "Espécie Co&brança",
                                   {ui::Chars(Edit_Especie, 6), b_especie,
                                    ui::Grow(ui::Chars(Lb_Especie, 40))}}}),
                      ui::Row({pnlContaCorrente, pnlMoraMulta, ui::Stretch()}), ui::Grow(titulos),
                      DBGrid2, ui::Row({ui::Stretch(), Label5, ui::Chars(Label6, 14)})}));

  // The columns of the in-memory pending list. They must be defined before FormShow calls
  // CreateDataSet. The names are used as plain strings by PreencheLinha, the dialog and
  // b_confirmarClick, so a change here has to be made there too.
  for (auto [nome, tipo, tamanho] :
       std::initializer_list<std::tuple<const char*, data::FieldType, int>>{
           {"SEQUENCIAL_TITULO_RECEBER", data::FieldType::Float, 0},
           {"NUMERO_TITULO", data::FieldType::String, 30},
           {"NUMERO_TITULO_BANCO", data::FieldType::String, 30},
           {"DATA_VENCIMENTO", data::FieldType::Date, 0},
           {"VALOR", data::FieldType::Float, 0},
           {"FAVORECIDO", data::FieldType::String, 40},
           {"CODIGO_INSTRUCAO_COBRANCA", data::FieldType::Float, 0},
           {"DATA", data::FieldType::Date, 0},
           {"USUARIO", data::FieldType::Float, 0},
           {"COMPLEMENTO", data::FieldType::String, 30},
           {"DESCRICAO_INSTRUCAO", data::FieldType::String, 40},
           {"ID_ESPECIE_COBRANCA", data::FieldType::Float, 0},
           {"OBSERVACAO", data::FieldType::String, 1024},
           {"SEQUENCIAL_CONTA_CORRENTE", data::FieldType::Float, 0}})
    Q_Instrucao.AddFieldDef(nome, tipo, tamanho);

  Q_Titulo.SQL.SetText(kSqlTitulo);
  // Runs after each opening of the list, also after sorting or searching. The display format is
  // set again there, and adding is possible only while the list has titles.
  Q_Titulo.AfterOpen = [this](data::DataSet& q) {
    if (q.FindField("Valor") != nullptr) q.FieldByName("Valor").DisplayFormat = ",0.00";
    b_adiciona->setEnabled(!q.IsEmpty());
  };
  // The first SELECT adds a row with company 0 for all companies, the value that switches the
  // filter off in the title queries.
  Q_Empresa.SQL.SetText(
      "SELECT 0 AS CODIGO_EMPRESA, '<Todas>' AS RAZAO_SOCIAL FROM DUAL UNION "
      "SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL "
      "FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM "
      "KAPRO.EMPRESAS_PERMITIDAS P) ORDER BY 2");
  // Two texts with different lives: sql_anterior_titulo stays the plain base that each search
  // starts from, while sql_apos_pesquisa is replaced by each search and is what Montar_SQL_Titulo
  // wraps.
  sql_anterior_titulo = sql_apos_pesquisa = Q_Titulo.SQL.Text();
  F_Instrucao_Titulo_Detalhe = new TF_Instrucao_Titulo_Detalhe(conn_, *this);
  Q_Empresa.Open();
  std::vector<std::string> nomes;
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    // empresas_ and the combo's items are filled in the same order, so the item index is also the
    // index of the company code in Empresa().
    empresas_.push_back(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
  }
  DBLookupComboBox1->SetItems(nomes);
  // The rows are sorted by name, so the position of the all-companies row is searched for rather
  // than assumed.
  for (size_t i = 0; i < empresas_.size(); ++i)
    if (empresas_[i] == 0) DBLookupComboBox1->SetItemIndex(static_cast<int>(i));
  // Starts from the value passed in and replaces it with the answer of PodeFechar, which may ask
  // the user.
  OnCloseQuery = [this](bool& pode) { RunAction([&] { pode = PodeFechar(); }); };
  BindSingleFormEvents(this);
}

TF_Instrucao_Titulo::~TF_Instrucao_Titulo() {
  if (F_Instrucao_Titulo == this) F_Instrucao_Titulo = nullptr;
  delete F_Instrucao_Titulo_Detalhe;
  DestroyControls();
}

// No choice, or an index outside the list, counts as company 0 and so as all companies.
double TF_Instrucao_Titulo::Empresa() const {
  const int i = DBLookupComboBox1->ItemIndex();
  return i < 0 || i >= static_cast<int>(empresas_.size()) ? 0 : empresas_[i];
}

// To be called after each change to the pending list: it shows the running total and allows
// removing and confirming only while there are pending lines.
void TF_Instrucao_Titulo::EstadoBotoes() {
  Label6->setText(QString::fromStdString(FormatFloat("0.00", valor_total)));
  b_remove->setEnabled(Q_Instrucao.Active() && !Q_Instrucao.IsEmpty());
  b_confirmar->setEnabled(b_remove->isEnabled());
}

void TF_Instrucao_Titulo::FormShow() {
  pnlContaCorrente->setVisible(false);
  // Clears all three keyed lists, so that numbers left from an earlier use cannot hide or include
  // titles in this one.
  for (int chave : {kChaveIncluidos, kChaveConfirmados, kChavePendentes})
    LimpaClausulaIn(conn_, chave);
  if (!devolucao) Lb_Instrucao->setText(kNenhum);
  Lb_Especie->setText(kNenhum);
  // In return mode AbreInstrucaoDevolucao has already opened the list and set the instruction's
  // name, so both are left alone here.
  if (!devolucao) AbreTitulos(Q_Titulo.SQL.Text());
  std::vector<std::string> campos =
      Q_Titulo.Active() ? Q_Titulo.FieldNames() : std::vector<std::string>{};
  ComboBox1->SetItems(campos);
  // Index 4 is Favorecido in kSqlTitulo, which makes the name the default search field. Moving a
  // column in that query would change this default.
  ComboBox1->SetItemIndex(campos.size() > 4 ? 4 : 0);
  ComboBox2->SetItemIndex(0);
  // Must run before the first Append; it turns the field definitions from the constructor into an
  // open, empty list.
  Q_Instrucao.CreateDataSet();
  b_remove->setEnabled(false);
  b_confirmar->setEnabled(false);
  AtualizaMoraMulta(InstrucaoAlteraEspecie(), Numero(Edit_Especie->Text()));
}

// Opens the title list on `sql` with the company, the local company and the period bound.
void TF_Instrucao_Titulo::AbreTitulos(const std::string& sql) {
  Q_Titulo.Close();
  // The text has to be set before Vincula, because the query's parameters are taken from it, and
  // the binding must be done before Open.
  Q_Titulo.SQL.SetText(sql);
  Vincula(Q_Titulo);
  Q_Titulo.Open();
}

// Binds the parameters of the list's texts that `q` has: company, local company, period,
// species of the closed folders and the search value.
void TF_Instrucao_Titulo::Vincula(data::Query& q) {
  // The texts that come through here differ: a period, a species or a search value is present only
  // in some. Binding by name only what exists lets one method serve them all.
  const auto temParam = [&q](const char* nome) { return q.GetParams().FindParam(nome) != nullptr; };
  if (temParam("EMPRESA")) q.ParamByName("EMPRESA").SetAsFloat(Empresa());
  // Without the account panel in use, 0 is bound and the local company does not restrict the list.
  if (temParam("CODIGO_EMPRESA_LOCAL"))
    q.ParamByName("CODIGO_EMPRESA_LOCAL")
        .SetAsFloat(ComContaCorrente() ? Numero(EdtEmpresaLocal->Text()) : 0);
  if (CheckBox1->isChecked() && temParam("DATA_INICIAL")) {
    TDateTime de, ate;
    TryStrToDate(RetiraEspacos(RadiveDateTimeEdit1->Text()), de);
    TryStrToDate(RetiraEspacos(RadiveDateTimeEdit2->Text()), ate);
    q.ParamByName("DATA_INICIAL").SetAsDateTime(de);
    q.ParamByName("DATA_FINAL").SetAsDateTime(ate);
  }
  if (cbEspecie->isChecked() && temParam("CODIGO_ESPECIE"))
    q.ParamByName("CODIGO_ESPECIE").SetAsString(RetiraEspacos(edEspecie->Text()));
  if (temParam("VALOR_PESQUISA")) {
    std::string v = Word_Search->Text();
    // Text comparison in Oracle is case-sensitive by default, so the user picks the form that
    // matches the stored data. With the third option the text is sent as typed. The chosen case is
    // applied here, whatever the field itself shows.
    if (RadioMaiuscula->isChecked()) v = QString::fromStdString(v).toUpper().toStdString();
    if (RadioMinuscula->isChecked()) v = QString::fromStdString(v).toLower().toStdString();
    q.ParamByName("VALOR_PESQUISA").SetAsString(RetiraEspacos(v));
  }
}

// True only for an existing instruction whose modified field is I. A code of 0 or less returns
// false without a query.
bool TF_Instrucao_Titulo::InstrucaoAlteraEspecie() {
  if (Numero(Edit_Instrucao->Text()) <= 0) return false;
  const Instrucao i = LeInstrucao(conn_, Edit_Instrucao->Text());
  return i.existe && i.campo == "I";
}

// Shows the daily interest and fine percentages of a species, but only when the instruction
// changes the species and one is given. Otherwise the panel is hidden and its labels emptied, so
// old values do not come back later.
void TF_Instrucao_Titulo::AtualizaMoraMulta(bool alteraEspecie, double idEspecie) {
  if (!alteraEspecie || idEspecie <= 0) {
    pnlMoraMulta->setVisible(false);
    lblMoraDiariaValor->setText("");
    lblMultaValor->setText("");
    return;
  }
  pnlMoraMulta->setVisible(true);
  auto s = conn_.Prepare(
      "SELECT PERCENTUAL_MORA_DIARIA, PERCENTUAL_MULTA FROM KAPRO_FIN.ESPECIE_COBRANCA "
      "WHERE ID_ESPECIE_COBRANCA = :E");
  s->SetParam("E", Variant(idEspecie));
  s->Execute();
  const bool achou = s->Next();
  // A species that is not found shows 0,00 for both percentages rather than leaving the previous
  // ones.
  lblMoraDiariaValor->setText(
      QString::fromStdString(FormatFloat(",0.00", achou ? s->AsFloat(0) : 0)));
  lblMultaValor->setText(QString::fromStdString(FormatFloat(",0.00", achou ? s->AsFloat(1) : 0)));
  s->Close();
}

void TF_Instrucao_Titulo::b_instrucaoClick() {
  Edit_Instrucao->setFocus();
  // Only instructions the user has permission for are offered, so a code picked here passes the
  // permission test that follows.
  std::string sql =
      "SELECT UPPER(DESCRICAO) AS \"Descrição\", CODIGO_INSTRUCAO_COBRANCA AS \"Código\" FROM "
      "KAPRO_FIN.INSTRUCAO_COBRANCA WHERE UPPER(DESCRICAO) LIKE :WordSearch AND "
      "KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1";
  // The current company may have a highest instruction code set. With 50, for example, codes above
  // 50 are left out of this search; without a value there is no limit. A typed code is not held to
  // it.
  const Variant maximo = conn_.SelectValue(
      "SELECT CODIGO_INSTRUCAO_COBRANCA FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {EmpresaAtual(conn_)});
  if (!maximo.IsNullOrEmpty())
    sql += " AND CODIGO_INSTRUCAO_COBRANCA <= " + FormatFloat("0", maximo.AsFloat());
  // The 2 is the position of the code in the SELECT; the column order and this number have to
  // change together.
  const Variant v = PesquisaLiquidacao(conn_, this, sql + " ORDER BY 1", 2, true);
  if (v.IsNullOrEmpty()) return;
  Edit_Instrucao->SetText(v.AsString());
  // Called directly, so that the name, the species field and the panels follow the picked code at
  // once instead of when the field is left.
  Edit_InstrucaoExit();
}

// Checks the typed code and sets up the rest of the form for it. The name is reset first, so an
// invalid or forbidden code leaves it at none.
void TF_Instrucao_Titulo::Edit_InstrucaoExit() {
  Lb_Instrucao->setText(kNenhum);
  if (RetiraEspacos(Edit_Instrucao->Text()).empty()) return;
  const Instrucao i = LeInstrucao(conn_, Edit_Instrucao->Text());
  if (!i.existe) {
    ExibeMensagem(kInvalida, TtipoMensagem::erro);
    Edit_Instrucao->setFocus();
    return;
  }
  if (!i.permitida) {
    ExibeMensagem(SemPermissao(conn_, i.descricao), TtipoMensagem::informacao);
    return;
  }
  Lb_Instrucao->setText(QString::fromStdString(i.descricao));
  const bool especie = i.campo == "I";
  Edit_Especie->setEnabled(especie);
  b_especie->setEnabled(especie);
  if (especie) {
    Edit_Especie->setFocus();
  } else {
    // For any other instruction species, local company and account have no meaning. They are
    // emptied, so that values from a former choice do not end up in a pending line.
    for (ui::Edit* e : {EdtEmpresaLocal, EdtContaCorrente, Edit_Especie}) e->SetText("");
    for (ui::Label* l : {lblDescricaoEmpresaLocal, lblDescricaoContaCorrente, lblDescricaoBanco,
                         lblDescricaoAgencia, Lb_Especie})
      l->setText("");
    pnlContaCorrente->setVisible(false);
    // In return mode the search field is disabled, so the focus stays where it is.
    if (ComboBox1->isEnabled()) ComboBox1->setFocus();
  }
  AtualizaMoraMulta(especie, Numero(Edit_Especie->Text()));
}

void TF_Instrucao_Titulo::b_especieClick() {
  Edit_Especie->setFocus();
  // Here the code is the first column, hence the 1.
  const Variant v = PesquisaLiquidacao(
      conn_, this,
      "SELECT ID_ESPECIE_COBRANCA AS \"Código\", DESCRICAO AS \"Descrição\" FROM "
      "KAPRO_FIN.ESPECIE_COBRANCA ORDER BY DESCRICAO",
      1, false);
  if (v.IsNullOrEmpty()) return;
  Edit_Especie->SetText(v.AsString());
  Edit_EspecieExit();
}

// Reads the species and decides whether an account is needed. An empty field only brings a
// message; the earlier name and panels stay as they are.
void TF_Instrucao_Titulo::Edit_EspecieExit() {
  if (RetiraEspacos(Edit_Especie->Text()).empty()) {
    ExibeMensagem("É necessário selecionar uma Espécie Cobrança!", TtipoMensagem::alerta);
    return;
  }
  const double especie = Numero(Edit_Especie->Text());
  AtualizaMoraMulta(InstrucaoAlteraEspecie(), especie);
  // Hidden first and shown again only for type CO, so a species of another type, or one that does
  // not exist, leaves no account panel behind.
  pnlContaCorrente->setVisible(false);
  auto s = conn_.Prepare(
      "SELECT EC.DESCRICAO, EC.TIPO FROM KAPRO_FIN.ESPECIE_COBRANCA EC "
      "WHERE EC.ID_ESPECIE_COBRANCA = :E");
  s->SetParam("E", Variant(especie));
  s->Execute();
  Lb_Especie->setText("");
  if (s->Next()) {
    Lb_Especie->setText(QString::fromStdString(s->AsString(0)));
    if (s->AsString(1) == "CO") pnlContaCorrente->setVisible(true);
  }
  s->Close();
  // In return mode the species decides the instruction, the reverse of the normal order of entry.
  if (devolucao) InstrucaoDaEspecie();
}

// Return mode: the instruction that the species and the kind of return call for.
void TF_Instrucao_Titulo::InstrucaoDaEspecie() {
  if (F_DevolucaoMercadoria == nullptr) return;
  const Variant eletronica = conn_.SelectValue(
      "SELECT NVL(COBRANCA_ELETRONICA, 0) FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE "
      "ID_ESPECIE_COBRANCA = :E",
      {Variant(Numero(Edit_Especie->Text()))});
  // NVL already turns a null flag into 0, so an empty result means that the species does not
  // exist; the instruction is then left unchanged.
  if (eletronica.IsNullOrEmpty()) return;
  const bool envio = eletronica.AsFloat() == 1;
  const int tipo = F_DevolucaoMercadoria->RadiveRadioGroup1->ItemIndex();
  const int escopo = F_DevolucaoMercadoria->RadiveRadioGroup2->ItemIndex();
  const bool quebra = F_DevolucaoMercadoria->CheckBox1->isChecked();
  std::string coluna;
  // Picks the parameter column holding the instruction's code. The order counts: kind 0 with the
  // box ticked must be caught before the partial and whole cases. Example: kind 1, scope 0 and an
  // electronic species give CODIGO_INSTRUCAO_PARCIAL; the same with scope 1 gives
  // CODIGO_INSTRUCAO_INTEGRAL. Any kind not named here returns and keeps the current instruction.
  if (tipo == 6 || (tipo == 0 && quebra))
    coluna = envio ? "CLASSIFICACAO_COM_ENVIO" : "CLASSIFICACAO_SEM_ENVIO";
  else if ((tipo == 0 || tipo == 1) && escopo == 0)
    coluna = envio ? "CODIGO_INSTRUCAO_PARCIAL" : "INSTRUCAO_PARCIAL_DEPOSITO";
  else if (tipo == 0 || tipo == 1)
    coluna = envio ? "CODIGO_INSTRUCAO_INTEGRAL" : "INSTRUCAO_INTEGRAL_DEPOSITO";
  else if (tipo == 8)
    coluna = envio ? "DEVOLUCAO_OUTRA_VENDA_C_ENVIO" : "DEVOLUCAO_OUTRA_VENDA_S_ENVIO";
  else
    return;
  const Variant codigo =
      conn_.SelectValue("SELECT " + coluna + " FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
                        {EmpresaAtual(conn_)});
  // A parameter without a value empties the field, so a code left from the former species is not
  // used.
  Edit_Instrucao->SetText(codigo.IsNullOrEmpty() ? "" : FormatFloat("0", codigo.AsFloat()));
  Lb_Instrucao->setText(QString::fromStdString(
      Texto(BuscaValorCampo(conn_, "KAPRO_FIN.INSTRUCAO_COBRANCA", "DESCRICAO",
                            "CODIGO_INSTRUCAO_COBRANCA", "", codigo))));
}

// Serves both the exit of the field (false) and the search button (true). A picked code goes into
// the field and then passes the same check as a typed one; after a cancelled search the code
// already there is checked again.
void TF_Instrucao_Titulo::SelecionaEmpresaLocal(bool pesquisar) {
  const char* const lista =
      "SELECT CODIGO_EMPRESA AS \"Código\", RAZAO_SOCIAL AS \"Razão Social\" FROM "
      "KAPRO_FIS.EMPRESA ";
  if (pesquisar && b_pesquisaEmpresaLocal->isEnabled()) {
    const Variant v =
        PesquisaLiquidacao(conn_, this, std::string(lista) + "ORDER BY CODIGO_EMPRESA", 1, false);
    if (!v.IsNullOrEmpty()) EdtEmpresaLocal->SetText(v.AsString());
  }
  if (RetiraEspacos(EdtEmpresaLocal->Text()).empty()) return;
  const Variant nome =
      conn_.SelectValue("SELECT RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E",
                        {Variant(Numero(EdtEmpresaLocal->Text()))});
  if (nome.IsNullOrEmpty()) {
    ui::MessageBox("Empresa Local não cadastrada!", kAtencao, ui::MsgIcon::Warning);
    lblDescricaoEmpresaLocal->setText("");
    EdtEmpresaLocal->setFocus();
    return;
  }
  lblDescricaoEmpresaLocal->setText(QString::fromStdString(nome.AsString()));
  // The title list is filtered by local company, so it is read again. In return mode
  // B_PesquisaClick returns at once and the list stays.
  B_PesquisaClick();
}

// Finds the account by typed number or by search, loads it into contaCorrenteSelecionada and
// returns true only if one was loaded. b_adicionaClick calls it with false as a last check before
// titles are added.
bool TF_Instrucao_Titulo::SelecionaContaCorrente(bool pesquisar) {
  // Returns false itself, so each refusal can show its message, move the focus and leave the
  // method in one statement.
  const auto recusa = [this](const std::string& texto, QWidget* foco,
                             ui::MsgIcon icone = ui::MsgIcon::Warning) {
    ui::MessageBox(texto, kAtencao, icone);
    if (foco != nullptr) foco->setFocus();
    return false;
  };
  if (RetiraEspacos(Edit_Especie->Text()).empty())
    return recusa("Informe a Epécie de Cobrança!", Edit_Especie);
  auto s = conn_.Prepare(
      "SELECT CODIGO_BANCO FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :E");
  s->SetParam("E", Variant(Numero(Edit_Especie->Text())));
  s->Execute();
  const bool existe = s->Next();
  // Taken before Close, and kept apart from existe so that an unknown species and a species
  // without a bank get different messages.
  const Variant banco = existe ? s->Value(0) : Variant();
  s->Close();
  if (!existe) return recusa("Espécie de Cobrança não cadastrada!", nullptr);
  if (banco.IsNullOrEmpty()) return recusa("Banco não informado na Epécie de Cobrança!", nullptr);
  // Species, bank and local company are checked in this order because the account query needs both
  // the bank and the company as parameters.
  if (RetiraEspacos(EdtEmpresaLocal->Text()).empty())
    return recusa("Informe a Empresa Local!", nullptr, ui::MsgIcon::Information);
  const Variant local(Numero(EdtEmpresaLocal->Text()));
  double chave = 0;
  if (pesquisar && b_pesquisaContaCorrente->isEnabled()) {
    const Variant v = PesquisaLiquidacao(
        conn_, this, std::string(kSqlContas) + "ORDER BY A.CODIGO_BANCO, CC.NUMERO_CONTA", 7, false,
        {banco, local});
    // Column 7 of the list is the account's key, not its number, since the same number may occur
    // more than once.
    chave = v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  if (RetiraEspacos(EdtContaCorrente->Text()).empty() && !pesquisar)
    return recusa(
        "Conta Corrente não Informada!\nPreenchimento obrigatório para Instruções de alteração "
        "de Espécie de Cobrança.",
        EdtContaCorrente);
  std::string sql = kSqlContas;
  // The typed number narrows the query only on exit; after a search the picked key does.
  // Parameters below are set under the same conditions as the text here, and the two must stay in
  // step.
  if (!pesquisar) sql += "AND CC.NUMERO_CONTA = :NUMERO ";
  if (chave != 0) sql += "AND CC.SEQUENCIAL_CONTA_CORRENTE = :CHAVE ";
  auto contas = conn_.Prepare(sql);
  contas->SetParam("BANCO", banco);
  contas->SetParam("LOCAL", local);
  if (!pesquisar) contas->SetParam("NUMERO", Variant(RetiraEspacos(EdtContaCorrente->Text())));
  if (chave != 0) contas->SetParam("CHAVE", Variant(chave));
  contas->Execute();
  int linhas = 0;
  while (contas->Next()) {
    ++linhas;
    // Holds the key of the last row read, which is the right one only when exactly one row came
    // back; the other counts are dealt with below.
    chave = contas->AsFloat(6);
  }
  contas->Close();
  if (linhas == 0) {
    for (ui::Label* l : {lblDescricaoContaCorrente, lblDescricaoBanco, lblDescricaoAgencia})
      l->setText("");
    return recusa("Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!",
                  EdtContaCorrente);
  }
  // Several accounts fit, so the user has to choose one. Cancelling gives key 0, for which no
  // account is expected; the data is then cleared and the method returns false.
  if (linhas > 1) {
    const Variant v = PesquisaLiquidacao(
        conn_, this, std::string(kSqlContas) + "ORDER BY A.CODIGO_BANCO, CC.NUMERO_CONTA", 7, false,
        {banco, local});
    chave = v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  contaCorrenteSelecionada.carregaDados(conn_, chave);
  if (contaCorrenteSelecionada.getSequencialContaCorrente() <= 0) return false;
  const TContaCorrente& cc = contaCorrenteSelecionada;
  lblDescricaoContaCorrente->setText(QString::fromStdString(cc.descricaoConta));
  lblDescricaoBanco->setText(
      QString::fromStdString(FormatFloat("0", cc.codigoBanco) + " - " + cc.nomeBanco));
  lblDescricaoAgencia->setText(QString::fromStdString(cc.codigoAgencia + " - " + cc.nomeAgencia));
  EdtContaCorrente->SetText(FormatFloat("0", cc.numeroConta));
  return true;
}

// Prepares the complement field of the dialog and of the open pending line for the type of
// instruction. It writes to Q_Instrucao, so a line must have been appended before the call.
void TF_Instrucao_Titulo::RegrasComplemento(const std::string& tipo, bool temComplemento) {
  ui::DBEdit* e = F_Instrucao_Titulo_Detalhe->DBEdit1;
  // The dialog is reused, so a date mask from an earlier instruction has to be taken off first.
  e->SetEditMask("");
  if (temComplemento) {
    e->setEnabled(true);
    e->SetReadOnly(false);
    if (tipo == "D") e->SetEditMask("99/99/0000");
    if (tipo == "V") {
      // A single point stands for a complement the user does not enter, here and for instructions
      // without one. For type V the field stays enabled but cannot be changed.
      Q_Instrucao.FieldByName("COMPLEMENTO").SetAsString(".");
      e->SetReadOnly(true);
    }
  } else {
    Q_Instrucao.FieldByName("COMPLEMENTO").SetAsString(".");
    e->setEnabled(false);
  }
  // Last on purpose: in return mode the amount computed from the return replaces whatever was set
  // above.
  if (devolucao) Q_Instrucao.FieldByName("COMPLEMENTO").SetAsString(ComplementoDevolucao());
}

// Despite its name it rounds to cents, half upwards. For 12.345 the fraction gives 34.5001, the
// cents are 34 and the next digit is 5, so 12.34 becomes 12.35; 12.344 gives 34.4001 and stays
// 12.34.
double TF_Instrucao_Titulo::Truncar(double Valor) {
  double inteiro = 0;
  const double f = std::modf(Valor, &inteiro);
  // The small addition makes up for binary fractions: 0.29 * 100 comes out just below 29 and would
  // otherwise be cut to 28.
  const double a = f * 100 + 0.0001;
  const auto centavos = static_cast<int16_t>(a);
  double r = inteiro + centavos / 100.0;
  double ia = 0;
  if (static_cast<int>(std::modf(a, &ia) * 10) >= 5) r += 0.01;
  return r;
}

// Return mode: the complement of the current title from the return's totals.
std::string TF_Instrucao_Titulo::ComplementoDevolucao() {
  // Without an open return form there are no totals to take, so the complement is the point that
  // stands for none.
  if (F_DevolucaoMercadoria == nullptr) return ".";
  const TF_DevolucaoMercadoria& d = *F_DevolucaoMercadoria;
  const TotaisDevolucao& t = d.Q_WorkItemPedido;
  // The cases are tried in order and the first that fits decides: this commission setting, then a
  // grouped order, then a whole return, and last the partial one.
  if (d.composicao_comissao == "O") return FloatToStr(Truncar(t.DESCONTO_SOBREPRECO));
  const double valor = Q_Titulo.FieldByName("Valor").AsFloat();
  const double abatimento = Q_Titulo.FieldByName("Abatimento").AsFloat();
  // The discount is limited to what the title has left after its abatement. With a value of 100,
  // an abatement of 30 and a discount of 80, 100 is less than 110, so 70 is used; with a value of
  // 200 the full 80 is.
  if (d.pedido_agrupado)
    return FloatToStr(valor < abatimento + t.TOTAL_DESCONTO ? valor - abatimento
                                                            : t.TOTAL_DESCONTO);
  const int tipo = d.RadiveRadioGroup1->ItemIndex();
  if (d.RadiveRadioGroup2->ItemIndex() == 1 || tipo == 3 || tipo == 6) {
    // For a whole return, or kinds 3 and 6, the amount is discount plus ICMS ST, but no more than
    // the title's open amount. A limit of 150 against 120 still open gives 120.
    const double limite = t.TOTAL_DESCONTO_2 + t.TOTAL_VALOR_ICMS_ST;
    const double aberto = Q_Titulo.FieldByName("VALOR_ABERTO").AsFloat();
    // Without thousands separators: the closing check and the remittance read it as a number.
    return aberto >= limite ? FormatFloat("0.00", limite) : FloatToStr(aberto);
  }
  return FloatToStr(t.TOTAL_GERAL);
}

// The appended pending line from the title list's current row.
void TF_Instrucao_Titulo::PreencheLinha(const std::string& data, const std::string& complemento,
                                        const std::string& observacao, bool comDados) {
  // Copies the title on which Q_Titulo stands, so callers must move to the right record first and
  // have a line open in Q_Instrucao.
  data::Field& f = Q_Instrucao.FieldByName("SEQUENCIAL_TITULO_RECEBER");
  f.SetValue(Q_Titulo.FieldByName("Chave").Value());
  Q_Instrucao.FieldByName("CODIGO_INSTRUCAO_COBRANCA").SetAsFloat(Numero(Edit_Instrucao->Text()));
  Q_Instrucao.FieldByName("DESCRICAO_INSTRUCAO").SetAsString(Lb_Instrucao->text().toStdString());
  // Left null for instructions that do not change the species; b_confirmarClick tests for that
  // null to decide whether interest and fine need recalculating.
  if (Edit_Especie->isEnabled())
    Q_Instrucao.FieldByName("ID_ESPECIE_COBRANCA").SetAsFloat(Numero(Edit_Especie->Text()));
  Q_Instrucao.FieldByName("NUMERO_TITULO").SetValue(Q_Titulo.FieldByName("Numero").Value());
  Q_Instrucao.FieldByName("NUMERO_TITULO_BANCO")
      .SetValue(Q_Titulo.FieldByName("NUMERO_TITULO_BANCO").Value());
  Q_Instrucao.FieldByName("DATA_VENCIMENTO").SetValue(Q_Titulo.FieldByName("Vencimento").Value());
  Q_Instrucao.FieldByName("VALOR").SetValue(Q_Titulo.FieldByName("Valor").Value());
  Q_Instrucao.FieldByName("FAVORECIDO").SetValue(Q_Titulo.FieldByName("Favorecido").Value());
  if (ComContaCorrente())
    Q_Instrucao.FieldByName("SEQUENCIAL_CONTA_CORRENTE")
        .SetAsFloat(contaCorrenteSelecionada.getSequencialContaCorrente());
  // For a single title the date, complement and note are filled in by the caller and the dialog,
  // so they must not be overwritten here.
  if (!comDados) return;
  TDateTime d;
  // A text that is not a date leaves the DATA field as it was.
  if (TryStrToDate(data, d)) Q_Instrucao.FieldByName("DATA").SetValue(Variant(d));
  Q_Instrucao.FieldByName("COMPLEMENTO").SetAsString(complemento);
  Q_Instrucao.FieldByName("OBSERVACAO").SetAsString(observacao);
}

// Checks account, instruction and permission, then appends pending lines: one for the current
// title or one for each marked title. Nothing is written to the database until b_confirmarClick.
void TF_Instrucao_Titulo::b_adicionaClick() {
  if (!Q_Titulo.Active() || Q_Titulo.IsEmpty()) return;
  // Checked again here because species, company or account may have been changed since the account
  // was chosen.
  if (ComContaCorrente() && !SelecionaContaCorrente(false)) return;
  const Instrucao ins = LeInstrucao(conn_, Edit_Instrucao->Text());
  if (RetiraEspacos(Edit_Instrucao->Text()).empty() || !ins.existe) {
    ExibeMensagem(kInvalida, TtipoMensagem::erro);
    Edit_Instrucao->setFocus();
    return;
  }
  if (!ins.permitida) {
    ExibeMensagem(SemPermissao(conn_, ins.descricao), TtipoMensagem::informacao);
    return;
  }
  const bool trocaEspecie = Edit_Especie->isEnabled();
  const std::string hoje = FormatDateTime("dd/mm/yyyy", ui::Env().Now());
  // The line must be open before RegrasComplemento and the dialog, since both write into it. From
  // here each way out has to post or cancel it.
  Q_Instrucao.Append();
  RegrasComplemento(ins.tipoComplemento, ins.temComplemento);
  const std::vector<int> marcados = DBGrid1->SelectedPositions();
  // With no row marked or just one, the list's current record is used.
  if (marcados.size() < 2) {
    PreencheLinha(hoje, "", "", false);
    Q_Instrucao.FieldByName("DATA").SetValue(Variant(TDateTime(std::floor(ui::Env().Now().Value))));
    if (trocaEspecie) {
      // When the species changes, its code is the complement and a point the note, so the dialog
      // is not shown.
      Q_Instrucao.FieldByName("COMPLEMENTO").SetAsString(RetiraEspacos(Edit_Especie->Text()));
      Q_Instrucao.FieldByName("OBSERVACAO").SetAsString(".");
      Q_Instrucao.Post();
    } else if (ui::ShowModal(F_Instrucao_Titulo_Detalhe) == static_cast<int>(ui::ModalResult::Ok)) {
      Q_Instrucao.Post();
    } else {
      Q_Instrucao.Cancel();
      EstadoBotoes();
      return;
    }
    // After Post the new line is still the current one, so its value can be read back for the
    // total.
    valor_total += Q_Instrucao.FieldByName("VALOR").AsFloat();
    // Reads the title list again without the title just added. In return mode the list stays whole
    // until confirmation.
    if (!devolucao) Montar_SQL_Titulo();
    EstadoBotoes();
    return;
  }
  // Several titles: the dialog once, its values for every selected title.
  Q_Titulo.SetRecNo(marcados.front() + 1);
  // Repeated after the move, because in return mode the complement shown in the dialog depends on
  // the current title.
  RegrasComplemento(ins.tipoComplemento, ins.temComplemento);
  Q_Instrucao.FieldByName("DATA").SetValue(Variant(TDateTime(std::floor(ui::Env().Now().Value))));
  std::string data = hoje, complemento, observacao;
  if (trocaEspecie) {
    complemento = RetiraEspacos(Edit_Especie->Text());
    observacao = ".";
  } else {
    if (ui::ShowModal(F_Instrucao_Titulo_Detalhe) != static_cast<int>(ui::ModalResult::Ok)) {
      Q_Instrucao.Cancel();
      if (!devolucao) Montar_SQL_Titulo();
      EstadoBotoes();
      return;
    }
    // The values are copied out now, since the line that holds them is posted in the first turn of
    // the loop.
    data = Q_Instrucao.FieldByName("DATA").IsNull()
               ? hoje
               : FormatDateTime("dd/mm/yyyy", Q_Instrucao.FieldByName("DATA").AsDateTime());
    complemento = Q_Instrucao.FieldByName("COMPLEMENTO").AsString();
    observacao = Q_Instrucao.FieldByName("OBSERVACAO").AsString();
  }
  // In these three cases each line keeps the complement that RegrasComplemento gave it; otherwise
  // the one typed in the dialog goes to all lines. A species change overrides both and uses the
  // species code.
  const bool complementoProprio = devolucao || ins.tipoComplemento == "V" || !ins.temComplemento;
  // Keeps the grid from following each move through the marked titles.
  Q_Titulo.DisableControls();
  for (int p : marcados) {
    Q_Titulo.SetRecNo(p + 1);
    // The first title uses the line already opened for the dialog; each later one needs its own.
    // With three marked titles, two lines are appended here.
    if (Q_Instrucao.State() != data::DataSetState::Insert) {
      Q_Instrucao.Append();
      RegrasComplemento(ins.tipoComplemento, ins.temComplemento);
    }
    // Has to be read before PreencheLinha, which overwrites the field.
    const std::string proprio = Q_Instrucao.FieldByName("COMPLEMENTO").AsString();
    PreencheLinha(data, complementoProprio && !trocaEspecie ? proprio : complemento, observacao,
                  true);
    Q_Instrucao.Post();
    valor_total += Q_Instrucao.FieldByName("VALOR").AsFloat();
  }
  Q_Titulo.EnableControls();
  // Only after the loop: reopening the list inside it would change the record positions held in
  // marcados.
  if (!devolucao) Montar_SQL_Titulo();
  EstadoBotoes();
}

void TF_Instrucao_Titulo::b_removeClick() {
  if (!Q_Instrucao.Active() || Q_Instrucao.IsEmpty()) return;
  // The value has to be taken off before Delete, which moves to another line.
  valor_total -= Q_Instrucao.FieldByName("VALOR").AsFloat();
  Q_Instrucao.Delete();
  // The removed title is no longer excluded and shows up in the list again, if it fits the last
  // search.
  Montar_SQL_Titulo();
  EstadoBotoes();
}

// Stores the titles of all pending lines under key 6. It does not clear the key, so callers do
// that first. The walk leaves Q_Instrucao at its end. False means there is nothing to exclude, and
// the exclusion clause can be left out.
bool TF_Instrucao_Titulo::MarcaPendentes() {
  bool pendentes = false;
  for (Q_Instrucao.First(); !Q_Instrucao.Eof(); Q_Instrucao.Next()) {
    InsereClausulaIn(conn_, kChavePendentes,
                     Q_Instrucao.FieldByName("SEQUENCIAL_TITULO_RECEBER").Value());
    pendentes = true;
  }
  return pendentes;
}

void TF_Instrucao_Titulo::Montar_SQL_Titulo() {
  LimpaClausulaIn(conn_, kChavePendentes);
  if (devolucao) return;  // the returned order's list keeps every title until it is confirmed
  // Wraps the last search instead of changing it, so the exclusion can be rebuilt after each
  // addition or removal without piling up clauses.
  std::string sql = "SELECT * FROM ( " + sql_apos_pesquisa + " ) ";
  if (MarcaPendentes()) sql += kExcluiPendentes;
  AbreTitulos(sql);
}

// Builds the condition on the chosen field. Quoting makes the alias match exactly, including
// blanks and lower case, and the value stays a parameter. Favorecido with Iniciado gives a LIKE on
// the value followed by a percent sign, so ABC finds names that begin with ABC.
std::string TF_Instrucao_Titulo::Predicado(const std::string& operador) const {
  const std::string coluna = "\"" + ComboBox1->currentText().toStdString() + "\"";
  if (operador == "Contendo") return coluna + " LIKE '%' || :VALOR_PESQUISA || '%'";
  if (operador == "Iniciado") return coluna + " LIKE :VALOR_PESQUISA || '%'";
  if (operador == "Finalizado") return coluna + " LIKE '%' || :VALOR_PESQUISA";
  return coluna + " " + operador + " :VALOR_PESQUISA";
}

std::string TF_Instrucao_Titulo::Operador() const {
  // Must keep the same order as the items given to ComboBox2 in the constructor, as only the index
  // links them. Without a choice the first, Contendo, applies.
  static const std::vector<std::string> operadores{"Contendo", "Iniciado", "Finalizado", "=", "<",
                                                   "<=",       ">",        ">=",         "<>"};
  const int i = ComboBox2->ItemIndex();
  return operadores[i < 0 || i >= static_cast<int>(operadores.size()) ? 0 : static_cast<size_t>(i)];
}

// The title query before the search condition. The period extends the plain query; the closed
// folders use a query of their own. The two boxes switch each other off, so at most one of these
// applies.
std::string TF_Instrucao_Titulo::TextoBase() const {
  if (CheckBox1->isChecked())
    return sql_anterior_titulo +
           (RadioButton1->isChecked()
                ? "AND T.DATA_VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL "
                : "AND T.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL ");
  if (CheckBox2->isChecked())
    return std::string(kSqlPastasFechadas) +
           (cbEspecie->isChecked() ? " AND E.CODIGO_ESPECIE = :CODIGO_ESPECIE" : "");
  return sql_anterior_titulo;
}

void TF_Instrucao_Titulo::B_PesquisaClick() {
  if (devolucao) return;
  Ampulheta espera;
  // The base query becomes an inner SELECT because Oracle does not accept a column alias in the
  // WHERE clause of the same SELECT. Montar_SQL_Titulo then removes the pending titles and opens
  // the list.
  sql_apos_pesquisa = "SELECT * FROM (" + TextoBase() + ")\n/* Clausula WHERE */\nWHERE " +
                      Predicado(Operador()) + "\n/* Clausula ORDER BY */\n";
  Montar_SQL_Titulo();
}

// Searches and adds in one step. The matches are first read through Q_Auxiliar and stored under
// key 0, then the list is opened on that key, and finally b_adicionaClick runs as if pressed by
// the user.
void TF_Instrucao_Titulo::SpeedButton2Click() {
  LimpaClausulaIn(conn_, kChavePendentes);
  if (devolucao) return;
  const std::string base = "SELECT * FROM (" + TextoBase() + ")";
  // From now on the list's base is the set of included titles and not the search. Key 0 is not
  // emptied between two calls, so titles from earlier searches stay in that set.
  sql_apos_pesquisa =
      base + " WHERE \"Chave\" IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)";
  sql_apos_pesquisa2 = base + "\n/* Clausula WHERE */\nWHERE " + Predicado(Operador()) +
                       "\n/* Clausula ORDER BY */\n";
  // Key 6 was cleared at the top and is filled again here, so titles already pending are neither
  // found nor listed a second time.
  const bool pendentes = MarcaPendentes();
  const std::string exclusao = pendentes ? kExcluiPendentes : "";
  Q_Auxiliar.Close();
  Q_Auxiliar.SQL.SetText("SELECT * FROM ( " + sql_apos_pesquisa2 + " ) " + exclusao);
  Vincula(Q_Auxiliar);
  Q_Auxiliar.Open();
  const bool achou = !Q_Auxiliar.IsEmpty();
  for (Q_Auxiliar.First(); !Q_Auxiliar.Eof(); Q_Auxiliar.Next())
    InsereClausulaIn(conn_, kChaveIncluidos, Q_Auxiliar.FieldByName("Chave").Value());
  Q_Auxiliar.Close();
  AbreTitulos("SELECT * FROM ( " + sql_apos_pesquisa + " ) " + exclusao);
  // Without a match the list is still opened, but nothing is added, although it may show titles
  // included earlier.
  if (achou) b_adicionaClick();
}

// The first click wraps the current text and adds the marker with the sort. The next click cuts at
// the marker and puts the new sort there, so sorting by Valor and then by Numero leaves one ORDER
// BY and no deeper nesting.
void TF_Instrucao_Titulo::OrdenaPorColuna(const std::string& campo) {
  Ampulheta espera;
  std::string sql = Q_Titulo.SQL.Text();
  const size_t marca = sql.find(kMarcaOrdem);
  sql = marca != std::string::npos ? sql.substr(0, marca) : "SELECT * FROM (" + sql + ") X\n";
  AbreTitulos(sql + kMarcaOrdem + "\nORDER BY " + CampoEntreAspas(campo));
}

void TF_Instrucao_Titulo::SpeedButton1Click() {
  edEspecie->setFocus();
  const Variant v =
      PesquisaLiquidacao(conn_, this,
                         "SELECT DESCRICAO AS \"Descrição\", CODIGO_ESPECIE AS \"Código\" FROM "
                         "KAPRO_FIN.ESPECIE_TITULO ORDER BY DESCRICAO",
                         2, false);
  if (v.IsNullOrEmpty()) return;
  // The picked code passes through the same exit handler as a typed one, which shows its name; an
  // unknown code shows an empty name.
  edEspecie->SetText(v.AsString());
  edEspecieExit();
}

void TF_Instrucao_Titulo::edEspecieExit() {
  lbEspecie->setText(QString::fromStdString(
      Texto(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE", "",
                            Variant(RetiraEspacos(edEspecie->Text()))))));
}

void TF_Instrucao_Titulo::b_selecionaClick() {
  // Marks the rows so that the next addition covers all of them.
  DBGrid1->selectAll();
  Q_Titulo.First();
}

void TF_Instrucao_Titulo::b_confirmarClick() {
  if (!Q_Instrucao.Active() || Q_Instrucao.IsEmpty()) return;
  // All rows or none, in return mode too: a failed row leaves no half-confirmed list behind.
  std::unique_ptr<db::Transaction> transacao;
  // If the caller already has a transaction open, the inserts join it and the commit is left to
  // that caller; a new one is started only when there is none.
  if (!conn_.InTransaction()) transacao = std::make_unique<db::Transaction>(conn_);
  // Collected apart and moved to instrucoesConfirmadas_ only after the commit, so that list holds
  // no key of an insert that failed.
  std::vector<double> confirmadas;
  const std::string usuario = std::to_string(CodigoUsuarioBanco(conn_));
  for (Q_Instrucao.First(); !Q_Instrucao.Eof(); Q_Instrucao.Next()) {
    // The key is fetched before the insert because it is needed again to link the instruction to
    // the return and to remember it for PodeFechar.
    const double chave = ProximoSequencial(conn_, "KAPRO_FIN.SQ_INSTRUCAO_TITULO");
    const Variant titulo = Q_Instrucao.FieldByName("SEQUENCIAL_TITULO_RECEBER").Value();
    // A line without an account reads as 0 and is stored as null.
    const double conta = Q_Instrucao.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat();
    conn_.ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
        "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, "
        "OBSERVACAO, SEQ_CONTA_CORRENTE) VALUES (:CHAVE, :INSTRUCAO, :TITULO, :DATA, :USUARIO, "
        ":COMPLEMENTO, :OBSERVACAO, :SEQ_CONTA_CORRENTE)",
        {Variant(chave), Q_Instrucao.FieldByName("CODIGO_INSTRUCAO_COBRANCA").Value(), titulo,
         Variant(Q_Instrucao.FieldByName("DATA").AsDateTime()), Variant(usuario),
         Variant(Q_Instrucao.FieldByName("COMPLEMENTO").AsString()),
         Variant(Q_Instrucao.FieldByName("OBSERVACAO").AsString()),
         conta != 0 ? Variant(conta) : Variant::Null()});
    if (devolucao) {
      conn_.ExecSQL(
          "BEGIN KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO(:ID_DEVOLUCAO_PEDIDO, "
          ":SEQUENCIAL_INSTRUCAO_RECEBER); END;",
          {Variant(F_DevolucaoMercadoria != nullptr ? F_DevolucaoMercadoria->id_devolucao_pedido
                                                    : 0),
           Variant(chave)});
      // Under key 5 the title is left out when the return's list is opened again below.
      InsereClausulaIn(conn_, kChaveConfirmados, titulo);
      confirmadas.push_back(chave);
    } else if (!Q_Instrucao.FieldByName("ID_ESPECIE_COBRANCA").IsNull()) {
      AtualizaMoraMultaTitulo(titulo.AsFloat(),
                              Q_Instrucao.FieldByName("ID_ESPECIE_COBRANCA").AsFloat());
    }
  }
  if (transacao) transacao->Commit();
  instrucoesConfirmadas_.insert(instrucoesConfirmadas_.end(), confirmadas.begin(),
                                confirmadas.end());
  Atualiza_Dados();
  b_confirmar->setEnabled(false);
  b_remove->setEnabled(false);
  if (devolucao) {
    // The condition is appended to the list's present text, so that text has to end inside its
    // WHERE clause, and the table alias T must be visible there.
    AbreTitulos(Q_Titulo.SQL.Text() +
                " AND T.SEQUENCIAL_TITULO_RECEBER NOT IN(SELECT NUMERO FROM KAPRO.CLAUSULA_IN "
                "WHERE CHAVE = 5)");
  } else {
    Edit_Instrucao->setFocus();
  }
  ExibeMensagem("Operação confirmada !", TtipoMensagem::informacao);
}

// After a species change of a manual title to another bank's registered collection.
void TF_Instrucao_Titulo::AtualizaMoraMultaTitulo(double titulo, double especie) {
  auto s = conn_.Prepare(
      "SELECT TIPO, CODIGO_BANCO, PERCENTUAL_MORA_DIARIA, PERCENTUAL_MULTA "
      "FROM KAPRO_FIN.ESPECIE_COBRANCA "
      "WHERE ID_ESPECIE_COBRANCA = :E");
  s->SetParam("E", Variant(especie));
  s->Execute();
  if (!s->Next()) {
    s->Close();
    return;
  }
  const std::string tipo = s->AsString(0);
  const Variant banco = s->Value(1);
  const double mora = s->AsFloat(2), multa = s->AsFloat(3);
  s->Close();
  // Titles already settled are not found here and so keep their values.
  auto t = conn_.Prepare(
      "SELECT ORIGEM, CODIGO_BANCO, VALOR FROM KAPRO_FIN.TITULO_RECEBER WHERE "
      "SEQUENCIAL_TITULO_RECEBER = :T AND DATA_BAIXA IS NULL");
  t->SetParam("T", Variant(titulo));
  t->Execute();
  if (!t->Next()) {
    t->Close();
    return;
  }
  const std::string origem = t->AsString(0);
  const Variant bancoTitulo = t->Value(1);
  const double valor = t->AsFloat(2);
  t->Close();
  // All three must hold: origin D, a species of type CO, and a bank other than the title's. Banks
  // are compared as text, so a missing bank on both sides counts as the same one and nothing is
  // changed.
  if (origem != "D" || tipo != "CO" || Texto(bancoTitulo) == Texto(banco)) return;
  // A setting that cannot be read counts as an empty text, so the confirmation goes on instead of
  // failing on it.
  const auto calculo = [this](const char* nome) {
    try {
      return Texto(LeConfiguracao(conn_, nome));
    } catch (const std::exception&) {
      return std::string();
    }
  };
  const double moraTitulo = MoraDaEspecie(calculo("CALCULO_MORA"), valor, mora);
  const double multaTitulo = MultaDaEspecie(calculo("CALCULO_MULTA"), valor, multa);
  conn_.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET MULTA = :MULTA, MORA_DIARIA = :MORA WHERE "
      "SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(multaTitulo), Variant(moraTitulo), Variant(titulo)});
}

// Resets the entry fields after confirmation. In return mode the instruction and its name stay,
// because they belong to the return and serve for its remaining titles.
void TF_Instrucao_Titulo::Atualiza_Dados() {
  Q_Instrucao.EmptyDataSet();
  if (!devolucao) Edit_Instrucao->SetText("");
  Edit_Especie->SetText("");
  for (ui::Label* l :
       {Lb_Instrucao, Lb_Especie, lblDescricaoEmpresaLocal, lblDescricaoContaCorrente,
        lblDescricaoBanco, lblDescricaoAgencia, lblMoraDiariaValor, lblMultaValor})
    if (!(devolucao && l == Lb_Instrucao)) l->setText("");
  EdtEmpresaLocal->SetText("");
  EdtContaCorrente->SetText("");
  pnlContaCorrente->setVisible(false);
}

// Before a whole return is closed, compares the sum of the stored instructions with the return's
// discount. Partial returns, other kinds, grouped orders and commission setting O are not compared
// and close at once.
bool TF_Instrucao_Titulo::PodeFechar() {
  if (!devolucao || F_DevolucaoMercadoria == nullptr) return true;
  const TF_DevolucaoMercadoria& d = *F_DevolucaoMercadoria;
  const int tipo = d.RadiveRadioGroup1->ItemIndex();
  if (d.pedido_agrupado || (tipo != 0 && tipo != 1) || d.RadiveRadioGroup2->ItemIndex() != 1 ||
      d.composicao_comissao == "O")
    return true;
  const double pedido = Numero(d.Edit_Pedido->Text());
  // The complement is a text column and is converted to a number for the sum, so each instruction
  // found here has to hold a plain number.
  const Variant soma = conn_.SelectValue(
      "SELECT SUM(TO_NUMBER(I.COMPLEMENTO)) FROM KAPRO_FIN.INSTRUCAO_TITULO I "
      "INNER JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "I.SEQUENCIAL_TITULO_RECEBER WHERE I.CODIGO_INSTRUCAO_COBRANCA = :C AND "
      "R.SEQUENCIAL_PEDIDO = :P",
      {Variant(d.Q_Parametros.codigo_instrucao_integral), Variant(pedido)});
  const double instruido = soma.IsNullOrEmpty() ? 0 : soma.AsFloat();
  const double total = d.Q_WorkItemPedido.TOTAL_DESCONTO;
  // Amounts are doubles, so a difference under half a cent counts as equal: 150.00 against 150.004
  // passes, against 150.01 it asks.
  if (std::abs(instruido - total) < 0.005) return true;
  const ui::ModalResult r =
      ui::MessageBox("Valor da Instrução (R$ " + FormatFloat("###,###,##0.00", instruido) +
                         ") não confere com o Valor Total da Devolução (R$ " +
                         FormatFloat("###,###,##0.00", total) + "). Deseja Continuar!",
                     "Informação", ui::MsgIcon::Information, ui::MsgBoxButtons::YesNo);
  // Yes closes the form and keeps the instructions despite the difference.
  if (r == ui::ModalResult::Yes) return true;
  // The instructions of the returned order's titles this form confirmed and not yet sent;
  // older ones of the same titles stay.
  db::Transaction tx(conn_);
  // On No, the keys gathered by b_confirmarClick are deleted one by one. The form then stays open,
  // because false is returned, and the user can enter the instructions again.
  for (const double instrucao : instrucoesConfirmadas_)
    conn_.ExecSQL(
        "DELETE FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :I AND "
        "SEQUENCIAL_REMESSA IS NULL AND SEQUENCIAL_TITULO_RECEBER IN (SELECT "
        "R.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE "
        "R.SEQUENCIAL_PEDIDO = :P)",
        {Variant(instrucao), Variant(pedido)});
  tx.Commit();
  // Only after the commit; a failed deletion keeps the keys for another try.
  instrucoesConfirmadas_.clear();
  return false;
}

// Opens the form on the titles of a returned order and waits until it is closed. The caller
// supplies the title query, which must have a parameter SEQUENCIAL_PEDIDO.
void AbreInstrucaoDevolucao(db::Connection& conn, const std::string& sqlTitulos, double pedido,
                            double instrucao, QWidget* owner, bool soTitulos) {
  TF_Instrucao_Titulo f(conn, owner);
  // Has to come before ShowModal, so that FormShow keeps the list and the instruction name
  // prepared here.
  f.devolucao = true;
  f.Q_Titulo.Close();
  f.Q_Titulo.SQL.SetText(sqlTitulos);
  // Bound directly, since Vincula does not know the order's parameter.
  f.Q_Titulo.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(pedido);
  f.Q_Titulo.Open();
  // Searching would replace the order's titles, so its controls are switched off; FormShow and
  // Edit_InstrucaoExit rely on the disabled field only for the focus.
  for (QWidget* w : {static_cast<QWidget*>(f.ComboBox1), static_cast<QWidget*>(f.ComboBox2),
                     static_cast<QWidget*>(f.B_Pesquisa)})
    w->setEnabled(false);
  if (soTitulos)
    for (QWidget* w :
         {static_cast<QWidget*>(f.CheckBox1), static_cast<QWidget*>(f.DBLookupComboBox1),
          static_cast<QWidget*>(f.b_seleciona)})
      w->setEnabled(false);
  const Variant codigo(instrucao);
  // An instruction of 0 or less leaves the field empty, and the user or the chosen species has to
  // supply one.
  f.Edit_Instrucao->SetText(instrucao > 0 ? FormatFloat("0", instrucao) : "");
  f.Lb_Instrucao->setText(QString::fromStdString(
      Texto(BuscaValorCampo(conn, "KAPRO_FIN.INSTRUCAO_COBRANCA", "DESCRICAO",
                            "CODIGO_INSTRUCAO_COBRANCA", "", codigo))));
  ui::ShowModal(&f);
  f.devolucao = false;
}

// Does nothing itself. When this code sits in a static library, a reference to the function makes
// the linker take in this object, and with it the form registrations below.
void LigaFormsInstrucao() {}

namespace {

// Registered while static objects are initialised, before main begins. The form lives on the stack
// and is destroyed as soon as the modal call returns.
const RegistraForm kInstrucao("TF_Instrucao_Titulo", {},
                              [](db::Connection& conn, const ArgumentosForm&) {
                                TF_Instrucao_Titulo f(conn);
                                ui::ShowModal(&f);
                              });

// The form in goods-return mode as the wizard's instruction step opens it: the returned order's
// titles and the return's instruction, over a whole return of the goods-return stand-in.
const RegistraForm kInstrucaoDevolucao(
    "TF_Instrucao_Titulo_Devolucao", {"SEQUENCIAL_PEDIDO", "CODIGO_INSTRUCAO_COBRANCA"},
    [](db::Connection& conn, const ArgumentosForm& a) {
      // Declared first and used as owner, so it outlives the instruction form, which reads the
      // return's totals and options while it is open.
      TF_DevolucaoMercadoria retorno(conn);
      const double pedido = ArgumentoNumero(a, "SEQUENCIAL_PEDIDO");
      const double instrucao = ArgumentoNumero(a, "CODIGO_INSTRUCAO_COBRANCA");
      retorno.Edit_Pedido->SetText(FormatFloat("0", pedido));
      // Index 1 is the whole return, the case in which ComplementoDevolucao limits the amount to
      // the open value and PodeFechar compares the sums.
      retorno.RadiveRadioGroup2->SetItemIndex(1);
      // PodeFechar adds up the stored instructions with this code, so it has to be the same one
      // the form is opened with.
      retorno.Q_Parametros.codigo_instrucao_integral = instrucao;
      AbreInstrucaoDevolucao(conn, retorno.Q_InstrucaoTitulo, pedido, instrucao, &retorno);
    });

}  // namespace

}  // namespace kapro
