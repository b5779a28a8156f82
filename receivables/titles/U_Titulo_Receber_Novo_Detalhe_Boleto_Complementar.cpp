/*
 * Creates a complementary title from the list's current title through a database routine, then
 * lets the user view it, print its boleto or undo it. FormShow proposes values from the list row,
 * the exit handlers check the typed codes and fill in descriptions, and Gera checks bank and
 * account again before calling the routine. ReabreGerado reloads the result after each change, and
 * the button states follow what it finds. The origin is read from the list row at each use, so
 * that row must stay current while the dialog is open. A second form shows the generated title
 * field by field.
 */
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include <QEvent>
#include <QGridLayout>
#include <QShortcut>
#include <algorithm>
#include <cmath>
#include <vector>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/boletos_armazenados.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/boleto_impressao.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

namespace kapro {

namespace {

// Goes from the origin title to its conversions and from these to their destination titles, so it
// returns the titles generated from the origin and not the origin itself. The left joins keep a
// title whose account, agent or other reference is missing. The order by key matters, as the
// callers read the first row. The form Visualiza binds to these column aliases by name, so
// renaming one here means changing its table too.
const char* const kSqlGerado =
    "SELECT T.*, CC.NUMERO_CONTA, "
    "T.CODIGO_EMPRESA_LOCAL || ' - ' || EL.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA_ORIGEM, "
    "T.CODIGO_EMPRESA || ' - ' || EM.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, "
    "T.CODIGO_ESPECIE || ' - ' || ET.DESCRICAO AS DESCRICAO_ESPECIE_TITULO, "
    "T.CODIGO_CLIENTE || ' - ' || CL.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, "
    "T.CODIGO_CLIENTE_EMITENTE || ' - ' || EMI.RAZAO_SOCIAL AS EMITENTE, "
    "T.CODIGO_REPRESENTANTE || ' - ' || R.RAZAO_SOCIAL AS RAZAO_SOCIAL_REPRESENTANTE, "
    "T.CODIGO_EMPENHO || ' - ' || EP.DESCRICAO AS DESCRICAO_EMPENHO, "
    "T.CODIGO_OBJETO_CUSTO || ' - ' || OC.DESCRICAO AS DESCRICAO_OBJETO_CUSTO, "
    "T.ID_ESPECIE_COBRANCA || ' - ' || EC.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA, "
    "T.CODIGO_BANCO || ' - ' || B.NOME AS NOME_BANCO, "
    "CC.NUMERO_CONTA || ' - ' || CC.NOME_CONTA_CORRENTE AS NOME_CONTA_CORRENTE, "
    "T.CODIGO_INDICE || ' - ' || I.DESCRICAO AS DESCRICAO_INDICE, "
    "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE)) "
    "AS VALOR_ATUALIZADO, SUBSTR(T.OBSERVACAO, 1, 250) AS DESC_OBSERVACAO "
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
    "T.SEQUENCIAL_CONTA_CORRENTE "
    "LEFT JOIN KAPRO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL "
    "LEFT JOIN KAPRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
    "LEFT JOIN KAPRO_FIN.ESPECIE_TITULO ET ON ET.CODIGO_ESPECIE = T.CODIGO_ESPECIE "
    "LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_FIN.CLIENTE EMI ON EMI.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE "
    "LEFT JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE "
    "LEFT JOIN KAPRO_GER.EMPENHO EP ON EP.CODIGO_EMPENHO = T.CODIGO_EMPENHO "
    "LEFT JOIN KAPRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
    "LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE "
    "WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT D.SEQUENCIAL_TITULO_DESTINO "
    "FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER D WHERE D.SEQUENCIAL_CONVERSAO IN (SELECT "
    "O.SEQUENCIAL_CONVERSAO FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER O "
    "WHERE O.SEQUENCIAL_TITULO_ORIGEM = :sequencial_titulo_receber)) "
    "ORDER BY T.SEQUENCIAL_TITULO_RECEBER";

// The captions double as the state of B_Gravar: B_GravarClick compares the button's text with this
// one to choose between generating and undoing.
const char* const kGravar = "&Gravar";
const char* const kDesfazer = "&Desfazer";

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double NumeroDe(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

void Aviso(const std::string& texto) {
  ExibeMensagem(texto, TtipoMensagem::alerta);
}

// Position (1-based) of the n-th occurrence of `s` in `texto`, 0 when there is none.
int Posicao(const std::string& texto, const std::string& s, int n) {
  // Each search starts after the previous match, so matches do not overlap. In "12-3-4" the second
  // "-" is found at index 4 and returned as 5.
  size_t p = 0;
  for (int i = 0; i < n; ++i) {
    p = texto.find(s, i == 0 ? 0 : p + s.size());
    if (p == std::string::npos) return 0;
  }
  return static_cast<int>(p) + 1;
}

}  // namespace

// Splits a title number into prefix, installment and suffix. "1234-02" gives i = 6, the 1-based
// position after the first separator, and j = -1 for want of a third one; "-1" is 2 characters
// wide, so the prefix takes 6 - 2 = 4 characters, "1234", and the installment is 2. Without a
// separator, "1234" gives i = 1, an empty prefix and installment 1234.
PartesNumeroTitulo SeparaPartesNumero(const std::string& numero, const std::string& separador) {
  const std::string s = separador.empty() ? "-" : separador;
  // "/" and "-" both become the separator, so either one divides the parts. Positions found in
  // this copy are used to cut the original number, which fits while the separator is one character
  // long and both texts have the same length.
  const std::string f = SubstituiTexto(SubstituiTexto(numero, "/", "-"), "-", s);
  const int i = Posicao(f, s, 1) + 1;
  const int j = Posicao(f, s, 3) - 1;
  const int largura = static_cast<int>(std::to_string(j).size());
  PartesNumeroTitulo r;
  if (i - largura > 0) r.Prefixo = numero.substr(0, std::min<size_t>(i - largura, numero.size()));
  // A suffix exists only after a third separator, which stands at index j; the text is taken from
  // the original number, so a "/" inside it is kept.
  if (j > 0 && static_cast<size_t>(j + 1) < numero.size()) r.Sufixo = numero.substr(j + 1, 100);
  std::string meio;
  if (static_cast<size_t>(i) <= f.size())
    meio = j < i ? f.substr(i - 1, 100) : f.substr(i - 1, j - i + 1);
  const std::string digitos = RetiraEspacos(SoNumeros(meio));
  double v = 0;
  // A number without digits in this part, such as "1234-" or an empty one, counts as installment
  // 1.
  r.Parcela = digitos.empty() ? 1 : TryStrToFloat(digitos, v) ? static_cast<int>(v) : 1;
  return r;
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(db::Connection& conn,
                                                       TF_Titulo_Receber_Novo& lista,
                                                       TF_Titulo_Receber_Novo_Detalhe& detalhe,
                                                       QWidget* owner)
    : TF_Consult_Form5(owner),
      Q_TituloReceberGerado(&conn),
      conn_(conn),
      lista_(lista),
      detalhe_(detalhe) {
  setObjectName("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar");
  SetCaption("Título a Receber Detalhe - Boleto Complementar");
  B_Localiza->hide();
  b_grafico->hide();
  B_Gravar = ToolBar1->AddButton("B_Gravar", kGravar, "Gravar boleto complementar", 65);
  // The buttons this form uses read whole ("&Desfazer" included).
  B_Gravar->setText(kDesfazer);
  for (ui::SpeedButton* b : {b_detalhe, b_imprime, B_Gravar})
    b->setFixedWidth(std::max(b->width(), b->sizeHint().width() + 8));
  B_Gravar->setText(kGravar);
  QWidget* c = Client();
  txtCliente = new ui::Label("txtCliente", "", c);
  edtTitulo = new ui::Edit("edtTitulo", c);
  // Creates the edit, search button and description of one code field and stores them in the
  // members passed by reference, so the three are set before the layout and the handlers use them.
  auto codigo = [&](const char* edit, const char* botao, const char* descricao, ui::Edit*& e,
                    ui::SpeedButton*& b, ui::Label*& l) {
    e = new ui::Edit(edit, c);
    b = new ui::SpeedButton(botao, "...", c, "Pesquisa");
    l = new ui::Label(descricao, "", c);
  };
  codigo("edtContaContabil", "btnContaContabil", "txtDescricaoContaContabil", edtContaContabil,
         btnContaContabil, txtDescricaoContaContabil);
  codigo("edtEspecieCobranca", "btnEspecieCobranca", "txtDescricaoEspecieCobranca",
         edtEspecieCobranca, btnEspecieCobranca, txtDescricaoEspecieCobranca);
  codigo("edtBanco", "btnBanco", "txtDescricaoBanco", edtBanco, btnBanco, txtDescricaoBanco);
  codigo("edtContaCorrente", "btnContaCorrente", "txtDescricaoContaCorrente", edtContaCorrente,
         btnContaCorrente, txtDescricaoContaCorrente);
  edtDataVencimento = new ui::Edit("edtDataVencimento", c, ui::cls::TcxDateEdit);
  cxRadioGroupValor = new ui::RadioGroup("cxRadioGroupValor", "", c);
  cxRadioGroupValor->SetItems({"Aberto", "Atualizado"});
  // Index 1, "Atualizado", is the default; cxRadioGroupValorClick and Gera both test for 1, so the
  // order of the items matters to them.
  cxRadioGroupValor->SetItemIndex(1);
  txtValor = new ui::Label("txtValor", "", c);
  auto linha = [](const char* nome, const char* legenda, ui::Edit* e, ui::SpeedButton* b,
                  ui::Label* l) {
    return ui::Field{nome, legenda, {ui::Chars(e, 10), b, ui::Chars(l, 36)}};
  };
  ui::Lay(c, ui::Column(
                 {ui::Fields({
                      {"lblCliente", "Cliente", {ui::Chars(txtCliente, 50)}},
                      {"lblTitulo", "Título", {ui::Chars(edtTitulo, 20)}},
                      linha("lblContaContabil", "Conta Contábil", edtContaContabil,
                            btnContaContabil, txtDescricaoContaContabil),
                      linha("lblEspecieCobranca", "Espécie Cobrança", edtEspecieCobranca,
                            btnEspecieCobranca, txtDescricaoEspecieCobranca),
                      linha("lblBanco", "Banco", edtBanco, btnBanco, txtDescricaoBanco),
                      linha("lblContaCorrente", "Conta Corrente", edtContaCorrente,
                            btnContaCorrente, txtDescricaoContaCorrente),
                      {"lblDataVencimento", "Data Vencimento", {ui::Chars(edtDataVencimento, 10)}},
                      {"lblValor", "Valor", {cxRadioGroupValor, ui::Chars(txtValor, 14)}},
                  }),
                  ui::Stretch()}));
  edtContaContabil->OnExit = [this] { RunAction([this] { edtContaContabilExit(); }); };
  edtEspecieCobranca->OnExit = [this] { RunAction([this] { edtEspecieCobrancaExit(); }); };
  edtBanco->OnExit = [this] { RunAction([this] { edtBancoExit(); }); };
  edtContaCorrente->OnExit = [this] { RunAction([this] { edtContaCorrenteExit(); }); };
  btnContaContabil->OnClick = [this] { btnContaContabilClick(); };
  btnEspecieCobranca->OnClick = [this] { btnEspecieCobrancaClick(); };
  btnBanco->OnClick = [this] { btnBancoClick(); };
  btnContaCorrente->OnClick = [this] { btnContaCorrenteClick(); };
  // F3 searches while the field's button is enabled; entering the bank or account keeps the
  // bank.
  for (auto [e, b] :
       {std::pair{edtContaContabil, btnContaContabil},
        std::pair{edtEspecieCobranca, btnEspecieCobranca}, std::pair{edtBanco, btnBanco},
        std::pair{edtContaCorrente, btnContaCorrente}}) {
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), e);
    // Limits each shortcut to its own edit having the focus; with a window-wide context the four
    // F3 shortcuts would be ambiguous.
    f3->setContext(Qt::WidgetShortcut);
    // The init capture copies the pointer under its own name, as a structured binding cannot be
    // captured directly before C++20.
    QObject::connect(f3, &QShortcut::activated, this, [b = b] {
      if (b->isEnabled()) b->Click();
    });
  }
  for (ui::Edit* e : {edtBanco, edtContaCorrente}) e->installEventFilter(this);
  cxRadioGroupValor->OnClick = [this] { cxRadioGroupValorClick(); };
  B_Gravar->OnClick = [this] { B_GravarClick(); };
  b_imprime->OnClick = [this] { b_imprimeClick(); };
  b_detalhe->OnClick = [this] { b_detalheClick(); };
  Q_TituloReceberGerado.SQL.SetText(kSqlGerado);
  // Formats are set after each opening, when the fields are there to be found by name. The daily
  // interest gets four decimals, the other amounts two.
  Q_TituloReceberGerado.AfterOpen = [](data::DataSet& q) {
    for (const char* f : {"VALOR", "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO"})
      q.FieldByName(f).DisplayFormat = ",0.00";
    q.FieldByName("MORA_DIARIA").DisplayFormat = ",0.0000";
  };
  resize(720, 380);
  FormCreate();
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar() {
  // Runs while the query and the other members still exist; the base class destructor starts only
  // after they are gone, too late for controls whose handlers use them.
  DestroyControls();
}

bool TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::eventFilter(QObject* objeto,
                                                                     QEvent* evento) {
  // Entering the bank or the account field records the current bank, against which edtBancoExit
  // later decides whether it changed. The event is then passed on, so the focus change goes its
  // usual way.
  if (evento->type() == QEvent::FocusIn && (objeto == edtBanco || objeto == edtContaCorrente))
    edtBancoEnter();
  return TF_Consult_Form5::eventFilter(objeto, evento);
}

double TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Numero(const ui::Edit* e) const {
  double v = 0;
  // Empty or unreadable text gives 0, which the callers take as "no code".
  return TryStrToFloat(RetiraEspacos(e->Text()), v) ? v : 0;
}

double TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Origem() const {
  return lista_.Q_Titulo_Receber.FieldByName("CHAVE").AsFloat();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormShow() {
  TF_Consult_Form5::FormShow();
  const data::DataSet& q = lista_.Q_Titulo_Receber;
  auto texto = [&](const char* campo) { return Texto(q.FieldByName(campo).Value()); };
  txtCliente->setText(
      QString::fromStdString(texto("CODIGO_CLIENTE") + " - " + texto("RAZAO_SOCIAL_CLIENTE")));
  edtContaContabil->SetText(texto("CODIGO_EMPENHO"));
  edtEspecieCobranca->SetText(texto("ID_ESPECIE_COBRANCA"));
  // True when the title has no correspondent bank, contrary to what the name suggests. In that
  // case bank, account, key and names come from the title's own columns, otherwise from those of
  // the correspondent; all of them must follow the same choice to stay consistent.
  const bool correspondente = q.FieldByName("BANCO_CORRESPONDENTE").IsNull();
  edtBanco->SetText(texto(correspondente ? "CODIGO_BANCO" : "BANCO_CORRESPONDENTE"));
  edtContaCorrente->SetText(texto(correspondente ? "NUMERO_CONTA" : "NUMERO_CONTA_CORRES"));
  v_sequencial_conta_corrente = NumeroDe(
      q.FieldByName(correspondente ? "SEQUENCIAL_CONTA_CORRENTE" : "SEQ_CONTA_CORRESPONDENTE")
          .Value());
  txtDescricaoBanco->setText(
      QString::fromStdString(texto(correspondente ? "NOME_BANCO" : "NOME_BANCO_CORRESPONDENTE")));
  txtDescricaoContaCorrente->setText(
      QString::fromStdString(texto(correspondente ? "NOME_CONTA_CORRENTE" : "NOME_CONTA_CORRES")));
  cxRadioGroupValorClick();
  txtDescricaoContaContabil->setText(QString::fromStdString(texto("DESCRICAO_EMPENHO")));
  txtDescricaoEspecieCobranca->setText(QString::fromStdString(texto("DESCRICAO_ESPECIE_COBRANCA")));
  const TDateTime hoje = DateOf(DataServidor(conn_));
  const TDateTime vencimento = DateOf(q.FieldByName("DATA_VENCIMENTO").AsDateTime());
  // Proposes the later of today and the title's due date: due on the 5th with today the 12th gives
  // the 12th, due on the 20th keeps the 20th.
  edtDataVencimento->SetText(DateToStr(hoje.Value > vencimento.Value ? hoje : vencimento));
  v_numero_titulo = ProximoNumeroTitulo(Origem());
  edtTitulo->SetText(v_numero_titulo);
  // Nothing has been generated in this session yet, so there is nothing to view or print; Gera
  // enables both buttons when it succeeds.
  b_detalhe->setEnabled(false);
  b_imprime->setEnabled(false);
  B_Gravar->setEnabled(true);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::cxRadioGroupValorClick() {
  const data::DataSet& q = lista_.Q_Titulo_Receber;
  // Only the display changes here. Gera passes the routine a code for the chosen option and not
  // this amount.
  const double valor =
      q.FieldByName(cxRadioGroupValor->ItemIndex() == 1 ? "VALOR_ATUALIZADO" : "VALOR_ABERTO")
          .AsFloat();
  txtValor->setText(QString::fromStdString(FormatFloat("###,###,##0.00", valor)));
}

// Finds a free number by counting the installment up. From "1234-02" it asks
// FormataNumeroTituloReceber for installment 3 of prefix "1234"; if a title already has that
// number, the loop goes on from that title and tries 4, until a candidate is not found. The search
// covers titles of the same company, client and species sequence.
std::string TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ProximoNumeroTitulo(double titulo) {
  const data::DataSet& origem = lista_.Q_Titulo_Receber;
  const Variant empresa = origem.FieldByName("CODIGO_EMPRESA").Value();
  const std::string separador = Texto(BuscaValorCampo(
      conn_, "KAPRO_FIN.PARAMETROS", "SEPARADOR_SUFIXO_PARCELA", "CODIGO_EMPRESA", "", empresa));
  double atual = titulo;
  // A year's worth of installments all taken would be a broken numbering: the last candidate
  // stands.
  std::string candidato;
  for (int tentativa = 0; tentativa < 1000; ++tentativa) {
    const std::string numero =
        Texto(BuscaValorCampo(conn_, "KAPRO_FIN.TITULO_RECEBER", "NUMERO_TITULO",
                              "SEQUENCIAL_TITULO_RECEBER", "", Variant(atual)));
    const PartesNumeroTitulo p = SeparaPartesNumero(numero, separador);
    // A number without a prefix counts up as a whole: "1234" has installment 1234, so "1235"
    // becomes the prefix.
    const std::string prefixo =
        RetiraEspacos(p.Prefixo).empty() ? FormatFloat("0", p.Parcela + 1) : p.Prefixo;
    candidato =
        FormataNumeroTituloReceber(conn_, prefixo, "", "", NumeroDe(empresa), p.Parcela + 1);
    // The suffix is put back behind a "/", which SeparaPartesNumero reads as a separator again on
    // the next round.
    if (!p.Sufixo.empty()) candidato += "/" + p.Sufixo;
    const Variant achado = conn_.SelectValue(
        "SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM KAPRO_FIN.TITULO_RECEBER "
        "WHERE NUMERO_TITULO LIKE :NUMERO_TITULO AND CODIGO_EMPRESA = :E "
        "AND CODIGO_CLIENTE = :C AND NVL(SEQUENCIAL_ESPECIE_TITULO, 0) = NVL(:S, 0)",
        {Variant(candidato), empresa, origem.FieldByName("CODIGO_CLIENTE").Value(),
         origem.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value()});
    // MAX returns one row even when no title matches, then with a null that NumeroDe turns into 0;
    // this is how a free number is recognised.
    if (NumeroDe(achado) <= 0) break;
    atual = NumeroDe(achado);
  }
  return candidato;
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit() {
  const std::string codigo = RetiraEspacos(edtContaContabil->Text());
  // An empty code is accepted without a check, and the description shown before stays.
  if (codigo.empty()) return;
  const Variant empenho(Numero(edtContaContabil));
  txtDescricaoContaContabil->setText(QString::fromStdString(Texto(
      BuscaValorCampo(conn_, "KAPRO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", empenho))));
  if (detalhe_.plano_contas_unificado == 1)
    detalhe_.verifica_conta_contabil(Numero(edtContaContabil));
  const std::string recusa = detalhe_.RecusaEmpenho(
      empenho, lista_.Q_Titulo_Receber.FieldByName("CODIGO_EMPRESA").Value());
  if (recusa.empty()) return;
  Aviso(recusa);
  edtContaContabil->setFocus();
  // Stops the caller as well, so a refused code does not go on as if it were accepted; the focus
  // is already back on the field.
  Abort();
}

// The collection species decides whether the bank is free. Type "CO", on a title without a
// correspondent bank, fixes the bank to that of the species and disables its field; other types,
// or a code that is not found, enable it again. An empty code returns early and leaves bank,
// account and lock as they were.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit() {
  if (RetiraEspacos(edtEspecieCobranca->Text()).empty()) {
    txtDescricaoEspecieCobranca->setText("< Todos >");
    return;
  }
  const Variant especie(Numero(edtEspecieCobranca));
  txtDescricaoEspecieCobranca->setText(QString::fromStdString(Texto(BuscaValorCampo(
      conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", especie))));
  auto st = conn_.Prepare(
      "SELECT TIPO, CODIGO_BANCO FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :E");
  st->SetParam("E", especie);
  st->Execute();
  std::string tipo;
  Variant banco;
  if (st->Next()) {
    tipo = Texto(st->Value(0));
    banco = st->Value(1);
  }
  st->Close();
  // The account is dropped on each exit with a code filled in, even an unchanged one, because the
  // bank may change below; edtBancoExit may fill in the default account afterwards.
  edtContaCorrente->SetText("");
  txtDescricaoContaCorrente->clear();
  v_sequencial_conta_corrente = 0;
  const bool travaBanco =
      tipo == "CO" && lista_.Q_Titulo_Receber.FieldByName("BANCO_CORRESPONDENTE").IsNull();
  if (travaBanco) {
    edtBanco->SetText(Texto(banco));
    // The order counts: edtBancoExit compares the new bank with OldCodBanco, and only then does
    // edtBancoEnter record the new one. The other way round the two would be equal and the default
    // account would not be looked up.
    edtBancoExit();
    edtBancoEnter();
  }
  edtBanco->setEnabled(!travaBanco);
  btnBanco->setEnabled(!travaBanco);
  ui::SetColor(edtBanco, travaBanco ? ui::MenuColor() : QColor(Qt::white));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter() {
  OldCodBanco = Numero(edtBanco);
}

// Validates the bank and, if CONTA_CORRENTE_TITULO_RECEBER is "1" and the bank differs from the
// one recorded on entry, takes over its default account. An unknown bank only gives a warning and
// does not hold the user in the field; Gera checks it again and stops there. Code 0 clears the
// description and leaves the account alone.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit() {
  const double banco = Numero(edtBanco);
  if (banco == 0) {
    NewCodBanco = 0;
    txtDescricaoBanco->clear();
    return;
  }
  const Variant nome =
      BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", Variant(banco));
  if (nome.IsNullOrEmpty()) {
    Aviso("Banco inválido! Verifique!");
    return;
  }
  txtDescricaoBanco->setText(QString::fromStdString(nome.AsString()));
  NewCodBanco = banco;
  if (Texto(LeConfiguracao(conn_, "CONTA_CORRENTE_TITULO_RECEBER")) == "1" &&
      NewCodBanco != OldCodBanco) {
    const auto [conta, numero] = detalhe_.ContaPadraoBanco(
        Variant(banco), lista_.Q_Titulo_Receber.FieldByName("CODIGO_EMPRESA").Value());
    // A bank without a default account leaves the account field and its key unchanged.
    if (!Texto(numero).empty()) {
      v_sequencial_conta_corrente = NumeroDe(conta);
      edtContaCorrente->SetText(Texto(numero));
    }
  }
}

// Resolves the typed number to the account key that Gera sends. No match clears the field, one
// match is taken with its name, and several open the search, since the number alone does not tell
// them apart.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaCorrenteExit() {
  if (Numero(edtContaCorrente) == 0) {
    v_sequencial_conta_corrente = 0;
    txtDescricaoContaCorrente->clear();
    return;
  }
  auto limpa = [this] {
    edtContaCorrente->SetText("");
    txtDescricaoContaCorrente->clear();
    v_sequencial_conta_corrente = 0;
  };
  try {
    // Only an account of the bank in the edit is taken, never one of another bank by its
    // number alone.
    const auto contas = detalhe_.ContasDoNumero(
        Variant(RetiraEspacos(edtContaCorrente->Text())), Variant(Numero(edtBanco)),
        lista_.Q_Titulo_Receber.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
    if (contas.empty()) return limpa();
    if (contas.size() == 1) {
      v_sequencial_conta_corrente = NumeroDe(contas[0].first);
      txtDescricaoContaCorrente->setText(QString::fromStdString(Texto(contas[0].second)));
      return;
    }
    Aviso(
        "Existem várias contas correntes com o número informado..\r Informe a conta corrente "
        "desejada na pesquisa a seguir!");
    btnContaCorrenteClick();
    if (v_sequencial_conta_corrente == 0) {
      // Reached when the search ends with no account key held; "0" is read by Numero as no
      // account, so the next exit clears the rest.
      edtContaCorrente->SetText("0");
      txtDescricaoContaCorrente->clear();
    }
  } catch (const EAbort&) {
    // An abort passes through with the fields untouched; on other errors the account is cleared
    // first, so no key remains that belongs to a different number than the one typed.
    throw;
  } catch (...) {
    limpa();
    throw;
  }
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaContabilClick() {
  edtContaContabil->setFocus();
  TF_PesquisaGlobal7 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(detalhe_.PesquisaDoCampo("DBEdit3"));
  if (v.IsNullOrEmpty()) return;
  edtContaContabil->SetText(FormatFloat("0", NumeroDe(v)));
  // Setting the text from code does not leave the field, so the exit handler is called directly to
  // check the code and fill in the description. A cancelled search returned earlier and changed
  // nothing.
  edtContaContabilExit();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnEspecieCobrancaClick() {
  edtEspecieCobranca->setFocus();
  TF_PesquisaGlobal7 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(detalhe_.PesquisaDoCampo("DBEdit8"));
  if (v.IsNullOrEmpty()) return;
  edtEspecieCobranca->SetText(FormatFloat("0", NumeroDe(v)));
  edtEspecieCobrancaExit();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnBancoClick() {
  edtBanco->setFocus();
  // Called explicitly because setFocus raises no focus event when the field already has the focus,
  // as after F3; OldCodBanco would then still hold the bank of an earlier entry.
  edtBancoEnter();
  TF_PesquisaGlobal7 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(detalhe_.PesquisaDoCampo("DBEdit27"));
  if (v.IsNullOrEmpty()) return;
  edtBanco->SetText(FormatFloat("0", NumeroDe(v)));
  edtBancoExit();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaCorrenteClick() {
  edtContaCorrente->setFocus();
  const Variant escolhida = detalhe_.pesquisaContaCorrente(
      5, Variant(Numero(edtBanco)),
      lista_.Q_Titulo_Receber.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
  if (escolhida.IsNullOrEmpty()) return;
  // The key comes straight from the chosen row. edtContaCorrenteExit is not called here: it opens
  // this search when a number has several accounts, so the two would call each other.
  v_sequencial_conta_corrente = NumeroDe(escolhida);
  edtContaCorrente->SetText(Texto(BuscaValorCampo(conn_, "KAPRO_FIN.CONTA_CORRENTE", "NUMERO_CONTA",
                                                  "SEQUENCIAL_CONTA_CORRENTE", "", escolhida)));
  txtDescricaoContaCorrente->setText(QString::fromStdString(
      Texto(BuscaValorCampo(conn_, "KAPRO_FIN.CONTA_CORRENTE", "NOME_CONTA_CORRENTE",
                            "SEQUENCIAL_CONTA_CORRENTE", "", escolhida))));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ReabreGerado() {
  // Closed first so that the query runs again with the current origin and shows what the routine
  // has just created or removed.
  Q_TituloReceberGerado.Close();
  Q_TituloReceberGerado.ParamByName("sequencial_titulo_receber").SetValue(Variant(Origem()));
  Q_TituloReceberGerado.Open();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_GravarClick() {
  if (B_Gravar->text().toStdString() == kGravar) {
    Gera();
  } else {
    Desfaz();
  }
}

// Checks bank and account, calls the routine that creates the title and reloads the result. The
// bank may be unknown at this point because its exit handler only warns. The new state, with
// "Desfazer" and the view and print buttons enabled, is set only if the reload finds a title.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Gera() {
  const Variant banco(Numero(edtBanco));
  if (BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco)
          .IsNullOrEmpty()) {
    Aviso("Banco inválido! Verifique!");
    // The field is disabled when the species fixes the bank, and a disabled field cannot take the
    // focus.
    if (edtBanco->isEnabled()) edtBanco->setFocus();
    Abort();
  }
  const auto contas =
      detalhe_.ContasDoNumero(Variant(RetiraEspacos(edtContaCorrente->Text())), banco,
                              lista_.Q_Titulo_Receber.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
  if (contas.empty()) {
    Aviso("Número da conta inválido ou não pertence ao Banco! Verifique!");
    if (edtContaCorrente->isEnabled()) edtContaCorrente->setFocus();
    Abort();
  }
  TDateTime vencimento;
  // An empty or invalid due date is passed on as 0 and does not stop the generation here.
  if (!TryStrToDate(edtDataVencimento->Text(), vencimento)) vencimento = TDateTime{};
  // The values are passed by position, so their order has to match the routine's parameters.
  std::vector<Variant> argumentos{
      Variant(Origem()),
      Variant(edtTitulo->Text()),
      Variant(Numero(edtContaContabil)),
      Variant(Numero(edtEspecieCobranca)),
      banco,
      Variant(v_sequencial_conta_corrente),
      Variant(vencimento),
      Variant(v_origem_processo),
      Variant(std::string(cxRadioGroupValor->ItemIndex() == 1 ? "VT" : "VA"))};
  {
    // The block ends the transaction before ReabreGerado runs, so the reload sees committed data
    // and the transaction is not held open behind the message.
    db::Transaction tx(conn_);
    conn_.CallRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR", argumentos);
    tx.Commit();
  }
  ReabreGerado();
  if (Q_TituloReceberGerado.IsEmpty()) return;
  ExibeMensagem(
      "Conversão realizada com sucesso! Gerado a Chave " +
          FormatFloat("0",
                      Q_TituloReceberGerado.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat()),
      TtipoMensagem::informacao);
  B_Gravar->setText(kDesfazer);
  b_detalhe->setEnabled(true);
  b_imprime->setEnabled(true);
}

// Removes the complementary title after a confirmation, but not once a boleto is stored for it.
// Success is judged by reloading: only when no generated title is left does the button return to
// "Gravar", so the user can generate again.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Desfaz() {
  if (ui::MessageDlg("Deseja realmente desfazer a Conversão do Título?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // The query may still be closed or empty, and then there is no key to look up; the stored boleto
  // is checked for the first row.
  if (Q_TituloReceberGerado.Active() && !Q_TituloReceberGerado.IsEmpty() &&
      ExisteBoletoArmazenado(
          conn_, Q_TituloReceberGerado.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat())) {
    ExibeMensagem("Operação não permitida o boleto já foi impresso!", TtipoMensagem::erro);
    return;
  }
  {
    std::vector<Variant> argumentos{Variant(Origem())};
    db::Transaction tx(conn_);
    conn_.CallRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.EXCLUI_TITULO_COMPLEMENTAR", argumentos);
    tx.Commit();
  }
  ReabreGerado();
  if (!Q_TituloReceberGerado.IsEmpty()) return;
  ExibeMensagem("Conversão desfeita com sucesso!", TtipoMensagem::informacao);
  B_Gravar->setText(kGravar);
  b_detalhe->setEnabled(false);
  b_imprime->setEnabled(false);
}

// Prints a stored boleto again or, if there is none, opens the dialog that issues one. The query
// is reloaded first, so the key and the accounts are the ones now in the database.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_imprimeClick() {
  if (!b_imprime->isEnabled()) return;
  ReabreGerado();
  if (Q_TituloReceberGerado.IsEmpty()) return;
  const data::DataSet& g = Q_TituloReceberGerado;
  const double gerado = g.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
  const Variant empresa = lista_.Q_Titulo_Receber.FieldByName("CODIGO_EMPRESA").Value();
  if (ExisteBoletoArmazenado(conn_, gerado)) {
    // TipoParametrizacao: an account of the web service has the stored boleto registered
    // again and printed as a batch.
    const std::string tipo = Texto(conn_.SelectValue(
        "SELECT CC.TIPO_REMESSA FROM KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIN.CONTA_CORRENTE CC "
        "ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
        "WHERE T.SEQUENCIAL_TITULO_RECEBER = :T",
        {Variant(gerado)}));
    // These two account types go through the web service; other accounts reprint from the stored
    // boleto below. Neither path opens the dialog, so no date or justification is asked for.
    if (tipo == "PM" || tipo == "PA") {
      BoletoServicoWeb(conn_, gerado, 0, ui::Env().Now(), "", AcaoServicoWeb::ImprimeLote,
                       ServicoWeb);
      return;
    }
    TF_eDocImpressaoBoleto emissor(conn_);
    emissor.Empresa = NumeroDe(empresa);
    emissor.ImprimeBoletoGerado(gerado, true);
    return;
  }
  // Built with a null run state, so the dialog works on its own and shows its failures as
  // messages.
  TF_Titulo_Receber_Novo_Detalhe_Boleto dialogo(conn_, nullptr, this);
  const double correspondente = NumeroDe(g.FieldByName("SEQ_CONTA_CORRESPONDENTE").Value());
  // Homologation is checked for the correspondent account when there is one, otherwise for the
  // title's own account. A refusal ends here, before the dialog is shown.
  if (!BoletoHomologado(conn_, Texto(g.FieldByName("NUMERO_CONTA").Value()), true,
                        correspondente > 0
                            ? correspondente
                            : NumeroDe(g.FieldByName("SEQUENCIAL_CONTA_CORRENTE").Value()),
                        NumeroDe(g.FieldByName("ID_ESPECIE_COBRANCA").Value())))
    return;
  const Variant trava = BuscaValorCampo(conn_, "KAPRO_VEN.PARAMETROS", "DESCONTO_ABATIMENTO_BOLETO",
                                        "CODIGO_EMPRESA", "", empresa);
  // FormShow queries by the title, so the title is set before it. The lock comes after, because
  // FormShow fills in today's date, which locking has to clear.
  dialogo.setSequencialTitulo(gerado);
  dialogo.FormShow();
  // Only the value 1 locks the value option; a null parameter leaves it free.
  dialogo.habilitaOpcaoValorDocumento(!trava.IsNullOrEmpty() && trava.AsInteger() == 1);
  dialogo.ShowModal();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_detalheClick() {
  if (!b_detalhe->isEnabled()) return;
  // Reloaded before the form opens, as that form shows the fields of this query through the data
  // source it is given.
  ReabreGerado();
  TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza visualiza(DS_TituloReceberGerado, this);
  visualiza.ShowModal();
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(
    data::DataSource& gerado, QWidget* owner)
    : TF_Consult_Form5(owner) {
  setObjectName("F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza");
  SetCaption("Detalhes Título Receber");
  for (ui::SpeedButton* b : {B_Localiza, b_detalhe, b_imprime, b_grafico}) b->hide();
  const ui::Binder u{&gerado};
  // One line of the form: the name that forms the "lbl" and "txt" control names, the caption, the
  // column of the query and the width in characters.
  struct Linha {
    const char *nome, *legenda, *campo;
    int largura;
  };
  // Adding a field takes one more entry here, with a column that the query behind the data source
  // returns.
  const Linha linhas[] = {
      {"Chave", "Chave", "SEQUENCIAL_TITULO_RECEBER", 12},
      {"Local", "Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM", 40},
      {"Empresa", "Empresa", "RAZAO_SOCIAL_EMPRESA", 40},
      {"Especie", "Espécie", "DESCRICAO_ESPECIE_TITULO", 40},
      {"Numero", "Número", "NUMERO_TITULO", 20},
      {"Cliente", "Cliente", "RAZAO_SOCIAL_CLIENTE", 40},
      {"Emitente", "Emitente", "EMITENTE", 40},
      {"Agente", "Agente", "RAZAO_SOCIAL_REPRESENTANTE", 40},
      {"Empenho", "Empenho", "DESCRICAO_EMPENHO", 40},
      {"EspecieCobranca", "Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA", 40},
      {"Banco", "Banco", "NOME_BANCO", 40},
      {"ContaCorrente", "Conta Corrente", "NOME_CONTA_CORRENTE", 40},
      {"Emissao", "Emissão", "DATA_EMISSAO", 10},
      {"VencimentoOriginal", "Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", 10},
      {"Vencimento", "Vencimento", "DATA_VENCIMENTO", 10},
      {"Moeda", "Moeda", "DESCRICAO_INDICE", 30},
      {"Valor", "Valor", "VALOR", 14},
      {"Multa", "Multa", "MULTA", 14},
      {"MoraDiaria", "Mora Diária", "MORA_DIARIA", 14},
      {"Desconto", "Desconto", "DESCONTO", 14},
      {"Abatimento", "Abatimento", "ABATIMENTO", 14},
      {"ValorAtualizado", "Valor Atualizado", "VALOR_ATUALIZADO", 14},
      {"NumeroTituloBanco", "Nº Título Banco", "NUMERO_TITULO_BANCO", 20},
      {"Observacao", "Observação", "DESC_OBSERVACAO", 50},
  };
  std::vector<ui::Field> campos;
  for (const Linha& l : linhas)
    campos.push_back({std::string("lbl") + l.nome,
                      l.legenda,
                      {ui::Chars(u.Text(std::string("txt") + l.nome, l.campo), l.largura)}});
  auto* grade = new QGridLayout;
  for (size_t i = 0; i < campos.size(); ++i) {
    auto* legenda = new ui::Label(campos[i].labelName, campos[i].caption, Client());
    // Twelve fields go into each vertical block, with captions in the even and values in the odd
    // grid columns. Entry 13, "Vencimento Original", lands in row 13 % 12 = 1 and columns 13 / 12
    // * 2 = 2 and 3.
    grade->addWidget(legenda, static_cast<int>(i % 12), static_cast<int>(i / 12) * 2);
    grade->addWidget(campos[i].controls[0].widget, static_cast<int>(i % 12),
                     static_cast<int>(i / 12) * 2 + 1);
  }
  ui::Lay(Client(), ui::Column({grade, ui::Stretch()}));
  FormCreate();
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza() {
  // Called here, before the base class destructor takes over, as in the form above.
  DestroyControls();
}

}  // namespace kapro
