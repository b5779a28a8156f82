// The field lookups and value steps of the receivable title detail: what leaving each coded
// field looks up, fills and refuses, the interest and fine of the collection kind, the discount
// and the first due date, and the methods that enable fields and paint the approval banner.
#include <QRadioButton>
#include <QShortcut>
#include <QString>
#include <cmath>
#include <functional>

#include "boleto/encargos_titulo.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/aba_boleto_titulo.h"
#include "receivables/titles/abas_titulo_receber.h"

namespace kapro {

namespace {

// Null becomes empty text, so callers can compare directly with "1" or "CO" without testing for
// null first.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Only the exact text "1" counts as on; null, empty and other texts count as off.
bool Ligado(const Variant& v) {
  return !v.IsNullOrEmpty() && v.AsString() == "1";
}

// Goes through QString so that accented letters are raised too, which a byte-by-byte conversion of
// UTF-8 would miss.
std::string Maiusculas(const std::string& texto) {
  return QString::fromStdString(texto).toUpper().toStdString();
}

// Null and zero become the same 0 here. Callers that must tell them apart, such as
// CotacaoIndiceHoje, test the Variant themselves.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The first row of a statement whose parameters are bound, as many values as it has columns;
// Nulls when it has no row.
std::vector<Variant> PrimeiraLinha(db::Statement& st) {
  st.Execute();
  // Sized from the column count before the fetch, so callers can index the result without checking
  // for a row: a two-column statement with no row gives two Nulls.
  std::vector<Variant> linha(static_cast<size_t>(st.ColumnCount()), Variant::Null());
  if (st.Next())
    for (size_t i = 0; i < linha.size(); ++i) linha[i] = st.Value(static_cast<int>(i));
  st.Close();
  return linha;
}

const char* const kCorTravada = "background-color: #f0f0f0;";  // clBtnFace
const char* const kCorMenu = "background-color: #f0f0f0;";     // clMenu

// An open field gets an empty style sheet, which drops the grey and returns it to its inherited
// look. This only paints: enabling or locking the field is up to the caller.
void Pinta(QWidget* w, bool aberto, const char* fechado = kCorTravada) {
  w->setStyleSheet(aberto ? "" : fechado);
}

}  // namespace

// Attaches the steps of this class to the edits' leave events. Controls are named by text and
// fetched with at(), which throws on an unknown name, so a renamed edit fails here and not later.
void TF_Titulo_Receber_Novo_Detalhe::LigaCampos() {
  auto liga = [this](const char* controle, void (TF_Titulo_Receber_Novo_Detalhe::*passo)()) {
    Edits.at(controle)->OnExit = [this, passo] { RunAction([this, passo] { (this->*passo)(); }); };
  };
  // The handler already on the group is copied before OnClick is replaced, and runs ahead of the
  // change step. Capturing the member itself instead of a copy would make the new handler call
  // itself.
  std::function<void()> escreve = RadiveDBRadioGroup1->OnClick;
  RadiveDBRadioGroup1->OnClick = [this, escreve] {
    if (escreve) escreve();
    RadiveDBRadioGroup1Change();
  };
  // The account number's handlers also serve the read-only return-invoice edits. Typing an
  // account number (not the row's own changes) asks for its lookup on leaving.
  for (const char* controle : {"DBEdit17", "DBEdit21", "DBEdit22", "DBEdit23"}) {
    liga(controle, &TF_Titulo_Receber_Novo_Detalhe::DBEdit17Exit);
    // textEdited is sent for the user's typing only; textChanged would also fire when the program
    // sets the text and would ask for a lookup nobody typed.
    QObject::connect(Edits.at(controle), &QLineEdit::textEdited, this, [this] {
      if (lista_.Q_Titulo_Receber.State() != data::DataSetState::Browse) PesquisarConta = true;
    });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), Edits.at(controle));
    // Limits F3 to the edit that has the focus. With Qt's default window context, the four
    // shortcuts on the same key would be ambiguous and none would be activated normally.
    f3->setContext(Qt::WidgetShortcut);
    QObject::connect(f3, &QShortcut::activated, this,
                     [this] { RunAction([this] { b_conta_correnteClick(); }); });
  }
  // The exchange-closing value leaves as the discount does.
  liga("DBEdit7", &TF_Titulo_Receber_Novo_Detalhe::DBEdit7Exit);
  liga("DBEdit20", &TF_Titulo_Receber_Novo_Detalhe::DBEdit7Exit);
  liga("DBEdit4", &TF_Titulo_Receber_Novo_Detalhe::DBEdit4Exit);
  liga("DBEdit15", &TF_Titulo_Receber_Novo_Detalhe::DBEdit15Exit);
  liga("RadiveDBDateTimeEdit2", &TF_Titulo_Receber_Novo_Detalhe::RadiveDBDateTimeEdit2Exit);
}

// Ends the calling step with Abort when the entity is refused, so the lines after the call do not
// run. Values the caller wrote to the row before the call stay there.
void TF_Titulo_Receber_Novo_Detalhe::RecusaInativo(const char* tabela, const char* chave,
                                                   const Variant& codigo, const char* papel) {
  const std::string recusa = RecusaEntidade(conn_, tabela, chave, codigo, papel);
  if (recusa.empty()) return;
  ExibeMensagem(recusa, TtipoMensagem::erro);
  Abort();
}

// Fills the client's name, checks the client, then shows its CGC and proposes it as cedente. The
// check comes before the last two, so a refused client is not carried over into the cedente.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit2Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (RetiraEspacos(Edits.at("DBEdit2")->Text()).empty() || q.State() == data::DataSetState::Browse)
    return;
  const Variant cliente = q.FieldByName("CODIGO_CLIENTE").Value();
  q.FieldByName("RAZAO_SOCIAL_CLIENTE")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "",
                                cliente));
  RecusaInativo("KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE", cliente, "Cliente");
  Label32->setText(QString::fromStdString(
      Texto(BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "CGC", "CODIGO_CLIENTE", "", cliente))));
  data::Field& cedente = q.FieldByName("CODIGO_CEDENTE");
  // Zero counts as missing, like null. With client 12 and no cedente, the cedente becomes 12; one
  // already filled in is kept. The leave step is called by hand because setting the field does not
  // move the focus.
  if (cedente.IsNull() || cedente.AsFloat() == 0) {
    cedente.SetValue(cliente);
    edtCedenteExit();
  }
}

// Tests the row's field and not the edit's text, so it also works when DBEdit2Exit calls it just
// after setting the field. A cedente is a client record: the same table is read and only the role
// in the message differs.
void TF_Titulo_Receber_Novo_Detalhe::edtCedenteExit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.FieldByName("CODIGO_CEDENTE").IsNull() || q.State() == data::DataSetState::Browse) return;
  const Variant cedente = q.FieldByName("CODIGO_CEDENTE").Value();
  q.FieldByName("RAZAO_SOCIAL_CEDENTE")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "",
                                cedente));
  RecusaInativo("KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE", cedente, "Cedente");
}

// Writes the description first and checks afterwards, so the row already shows what the refused
// code stands for when the message appears.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit3Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  const std::string codigo = RetiraEspacos(Edits.at("DBEdit3")->Text());
  if (codigo.empty() || q.State() == data::DataSetState::Browse) return;
  const Variant empenho = q.FieldByName("CODIGO_EMPENHO").Value();
  q.FieldByName("DESCRICAO_EMPENHO")
      .SetValue(
          BuscaValorCampo(conn_, "KAPRO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", empenho));
  if (plano_contas_unificado == 1) verifica_conta_contabil(Numero(empenho));
  const std::string recusa = RecusaEmpenho(empenho, q.FieldByName("CODIGO_EMPRESA").Value());
  if (recusa.empty()) return;
  ExibeMensagem(recusa, TtipoMensagem::alerta);
  // The focus goes back before Abort, since nothing after Abort runs.
  Edits.at("DBEdit3")->setFocus();
  Abort();
}

// Returns the first refusal that applies, or empty when the account may be used. An unregistered
// code is caught first, so the later queries can read missing values as "not active" without
// mistaking them for an unknown code.
std::string TF_Titulo_Receber_Novo_Detalhe::RecusaEmpenho(const Variant& empenho,
                                                          const Variant& empresa) {
  const std::string codigo = Texto(empenho);
  if (BuscaValorCampo(conn_, "KAPRO_GER.EMPENHO", "CODIGO_EMPENHO", "CODIGO_EMPENHO", "", empenho)
          .IsNullOrEmpty())
    return MensagemCodigoNaoCadastrado("Empenho", codigo);
  if (plano_contas_unificado != 0) {
    auto st = conn_.Prepare(
        "SELECT KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL), E.ATIVO, "
        "E.TIPO_EMPENHO_FINANCEIRO FROM KAPRO_GER.EMPENHO E INNER JOIN KAPRO_FIS.CONTA_CONTABIL "
        "CC ON CC.CONTA = E.CODIGO_EMPENHO AND (CC.CODIGO_EMPRESA = :EMPRESA OR "
        "CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F "
        "WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)) WHERE E.CODIGO_EMPENHO = :EMPENHO");
    st->SetParam("EMPRESA", empresa);
    st->SetParam("EMPENHO", empenho);
    // The join keeps only accounting accounts of the company or of a company it is a branch of.
    // When none matches, the row is three Nulls: the first test reads 0 and passes, the second
    // reads 0 and refuses the account as disabled.
    const std::vector<Variant> v = PrimeiraLinha(*st);
    if (Numero(v[0]) == 1)
      return "Não pode haver lançamentos para conta " + codigo +
             " porque ela não é do Ultimo Nível";
    if (Numero(v[1]) == 0) return "Conta Contábil Desativada!!";
    if (Numero(v[2]) == 0) return "Conta Contábil não ativada para Financeiro!!";
    return "";
  }
  auto st = conn_.Prepare(
      "SELECT ATIVO, TIPO_EMPENHO_FINANCEIRO FROM KAPRO_GER.EMPENHO "
      "WHERE CODIGO_EMPENHO = :EMPENHO");
  st->SetParam("EMPENHO", empenho);
  const std::vector<Variant> v = PrimeiraLinha(*st);
  // A null flag counts as 0 and therefore refuses, here and in the test below.
  if (Numero(v[0]) == 0) return "Empenho Desativado!!";
  if (Numero(v[1]) == 0) return "Empenho não ativado para Financeiro!!";
  return "";
}

// The name found is written even when it is empty, which removes the name of an earlier agent. The
// inactive check runs only when a name was found, so a title can go without an agent.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit16Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.State() == data::DataSetState::Browse) return;
  const Variant agente = q.FieldByName("CODIGO_REPRESENTANTE").Value();
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.REPRESENTANTE", "RAZAO_SOCIAL",
                                       "CODIGO_REPRESENTANTE", "", agente);
  q.FieldByName("RAZAO_SOCIAL_REPRESENTANTE").SetValue(nome);
  if (Texto(nome).empty()) return;
  RecusaInativo("KAPRO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", agente, "Agente");
}

// In Browse the name is left alone, but the cost object test still runs, so the field also appears
// while a title is only being viewed.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit30Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  const Variant empresa = q.FieldByName("CODIGO_EMPRESA").Value();
  if (q.State() != data::DataSetState::Browse)
    q.FieldByName("RAZAO_SOCIAL_EMPRESA")
        .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "",
                                  empresa));
  // The company's parameters may ask for a cost object: its field appears (nothing hides it).
  if (Texto(BuscaValorCampo(conn_, "KAPRO_FIN.PARAMETROS", "OBRIGATORIO_OBJETO_CUSTO",
                            "CODIGO_EMPRESA", "", empresa)) == "1") {
    Edits.at("DBEdit15")->show();
    // The caption is searched by object name and may not exist, hence the null test.
    if (auto* nome = findChild<QWidget*>("DBTextDBEdit15")) nome->show();
  }
}

// Decides who controls the bank, interest and fine. For origins other than 0, or a kind whose type
// is not "CO", the user fills them in. For a "CO" kind the bank comes from the kind and is locked,
// and its rates wait in `mora` and `multa` until DBEdit4Exit applies them.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit8Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.State() == data::DataSetState::Browse) return;
  const Variant especie = q.FieldByName("ID_ESPECIE_COBRANCA").Value();
  q.FieldByName("DESCRICAO_ESPECIE_COBRANCA")
      .SetValue(especie.IsNullOrEmpty()
                    ? Variant(std::string("< Todos >"))
                    : BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO",
                                      "ID_ESPECIE_COBRANCA", "", especie));
  ui::DBEdit* banco = Edits.at("DBEdit27");
  auto abreBanco = [&] {
    banco->setEnabled(true);
    Pinta(banco, true);
  };
  auto abreJurosMulta = [&] {
    for (const char* c : {"DBEdit6", "DBEdit5"}) {
      Edits.at(c)->setEnabled(true);
      Pinta(Edits.at(c), true);
    }
  };
  // Leaves before the account is cleared and without touching `mora` and `multa`. Old rates do no
  // harm there, because DBEdit4Exit also stops for these origins.
  if (RadiveDBRadioGroup1->ItemIndex() != 0) {
    abreBanco();
    abreJurosMulta();
    PageControl1Change();
    return;
  }
  auto st = conn_.Prepare(
      "SELECT TIPO, CODIGO_BANCO, PERCENTUAL_MORA_DIARIA, PERCENTUAL_MULTA "
      "FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ESPECIE");
  st->SetParam("ESPECIE", especie);
  // An empty kind matches no row, so the type reads as empty text and takes the branch that is not
  // "CO".
  const std::vector<Variant> k = PrimeiraLinha(*st);
  // Must come before the bank's leave step, which may fill in the new bank's default account;
  // clearing afterwards would wipe it out again.
  LimpaContaCorrente();
  if (Texto(k[0]) != "CO") {
    abreBanco();
    // Zero means "no rate from the kind": DBEdit4Exit then leaves interest and fine open and does
    // not calculate them.
    mora = 0;
    multa = 0;
    abreJurosMulta();
    PageControl1Change();
    return;
  }
  q.FieldByName("CODIGO_BANCO").SetValue(k[1]);
  // Run by hand because the bank was set by code. OldCodBanco still holds the earlier bank at this
  // point: going from 5 to 7 counts as a change and may bring the default account of 7.
  DBEdit27Exit();
  DBEdit27Enter();
  banco->setEnabled(false);
  Pinta(banco, false);
  // Only the rates are kept here. The interest and fine amounts depend on the title's value and
  // are written when the value field is left.
  mora = Numero(k[2]);
  multa = Numero(k[3]);
  PageControl1Change();
}

// Remembers the bank on entry so that DBEdit27Exit can tell a real change from merely passing
// through the field. A null bank is remembered as 0.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit27Enter() {
  OldCodBanco = Numero(lista_.Q_Titulo_Receber.FieldByName("CODIGO_BANCO").Value());
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit27Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  const Variant banco = q.FieldByName("CODIGO_BANCO").Value();
  NewCodBanco = Numero(banco);
  // With nothing to look up, the remembered bank still has to follow the current one, or the next
  // leave would compare with an outdated code.
  if (q.State() == data::DataSetState::Browse || banco.IsNullOrEmpty()) {
    OldCodBanco = NewCodBanco;
    return;
  }
  q.FieldByName("NOME_BANCO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco));
  // The default account is proposed only when the setting is on and the bank really changed.
  // Passing through the field again thus keeps an account the user picked by hand.
  if (Ligado(LeConfiguracao(conn_, "CONTA_CORRENTE_TITULO_RECEBER")) &&
      NewCodBanco != OldCodBanco) {
    const auto [conta, numero] = ContaPadraoBanco(banco, q.FieldByName("CODIGO_EMPRESA").Value());
    // A bank without a default account, or one belonging to another company, leaves the row's
    // account as it is.
    if (!Texto(numero).empty()) {
      q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta);
      q.FieldByName("NUMERO_CONTA").SetValue(numero);
    }
  }
  OldCodBanco = NewCodBanco;
}

// Takes the value through three stages: conversion to national currency on a new title, refresh of
// the currency panels and summary, then interest and fine from the kind's rates. The middle stage
// also runs in Browse; the last one only for origin 0 while the row is being edited.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit4Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  const double valor = Numero(q.FieldByName("VALOR").Value());
  const Variant indice = q.FieldByName("CODIGO_INDICE").Value();
  const bool nacional = MoedaNacional();
  // An existing title keeps its stored conversion; recalculating it here would replace it with
  // figures at today's rate.
  if (q.State() == data::DataSetState::Insert) {
    // The exchange rate (billing's, for an invoice title) and the quotation of the emission
    // date (the day before's when that day has none).
    auto st = conn_.Prepare(
        "SELECT /*PRG #4050*/ CASE WHEN :ORIGEM = 'F'\n"
        "  THEN NVL(:VALOR, KAPRO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE))\n"
        "  ELSE KAPRO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) END AS VALOR_CAMBIO,\n"
        " NVL(NULLIF(KAPRO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE), 0),\n"
        "  KAPRO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE - 1)) AS COTACAO_HOJE\n"
        "FROM DUAL");
    // Despite its name, the parameter carries the emission date. Today's rate comes separately
    // from CotacaoIndiceHoje and is the one used to convert the value.
    st->SetParam("HOJE", q.FieldByName("DATA_EMISSAO").Value());
    st->SetParam("ORIGEM", q.FieldByName("ORIGEM").Value());
    // Used for origin 'F' only; when billing left no rate, NVL falls back to the index's rate on
    // the emission date.
    st->SetParam("VALOR", q.FieldByName("VALOR_CAMBIO_FATURAMENTO").Value());
    st->SetParam("CODIGO_INDICE", indice);
    const std::vector<Variant> emissao = PrimeiraLinha(*st);
    // A value of 200 in an index quoted at 5.20 is converted to 1040; in national currency the
    // factor 1 leaves it at 200.
    const double cotacao = nacional ? 1 : CotacaoIndiceHoje(indice);
    // This test is on index code 1 itself, not on the configured national currency. For code 1 the
    // open value and the converted total are not written here.
    if (Numero(indice) != 1) {
      q.FieldByName("VALOR_ABERTO").SetAsFloat(valor * cotacao);
      q.FieldByName("VALOR_TOTAL_CONVERTIDO").SetAsFloat(valor);
    }
    q.FieldByName("VALOR_CONVERTIDO").SetAsFloat(valor * cotacao);
    q.FieldByName("VALOR_ATUALIZADO").SetAsFloat(valor * cotacao);
    // Read by position: the order of the two columns in the statement above must stay as it is.
    q.FieldByName("VALOR_CAMBIO").SetValue(emissao[0]);
    q.FieldByName("COTACAO_HOJE").SetValue(emissao[1]);
  }
  Abas->ExibePaineisMoeda(!nacional);
  if (!nacional)
    Abas->lbMoedaEstrangeira->setText(QString::fromStdString(CifraMoeda(Numero(indice))));
  Abas->MostraResumo();
  // Everything from here on writes interest and fine, which needs an editable row and an origin
  // whose rates come from the collection kind.
  if (RadiveDBRadioGroup1->ItemIndex() != 0 || q.State() == data::DataSetState::Browse) return;
  ui::DBEdit* juros = Edits.at("DBEdit6");
  ui::DBEdit* edMulta = Edits.at("DBEdit5");
  // A rate from the kind replaces whatever interest was typed, and the field is then locked. With
  // rate 0 the typed amount stays and the field is open. The setting CALCULO_MORA selects how the
  // amount is worked out.
  if (mora != 0)
    q.FieldByName("MORA_DIARIA")
        .SetAsFloat(MoraDaEspecie(Texto(LeConfiguracao(conn_, "CALCULO_MORA")), valor, mora));
  juros->setEnabled(mora == 0);
  Pinta(juros, mora == 0);
  // Decided apart from the interest: a kind with interest but no fine locks the first field and
  // leaves this one open.
  if (multa != 0)
    q.FieldByName("MULTA").SetAsFloat(
        MultaDaEspecie(Texto(LeConfiguracao(conn_, "CALCULO_MULTA")), valor, multa));
  edMulta->setEnabled(multa == 0);
  Pinta(edMulta, multa == 0);
}

// The currency signs and the display formats are refreshed even in Browse, as they only affect
// what is shown. The description and the day's quotation are row fields and are written only while
// editing.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit13Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  const bool estrangeira = !MoedaNacional();
  for (ui::DBText* cifra : {DBTextMoeda1, DBTextMoeda2}) cifra->setVisible(estrangeira);
  if (q.State() != data::DataSetState::Browse) {
    const Variant indice = q.FieldByName("CODIGO_INDICE").Value();
    q.FieldByName("DESCRICAO_INDICE")
        .SetValue(indice.IsNullOrEmpty() ? Variant::Null()
                                         : BuscaValorCampo(conn_, "KAPRO_FIN.INDICE", "DESCRICAO",
                                                           "CODIGO_INDICE", "", indice));
    // The database builds the finished text, so the row holds a string and not a number: a
    // quotation of 5.2 appears with five decimals, as 5.20000, with the session's decimal mark.
    if (estrangeira)
      q.FieldByName("COTACAO_DIA")
          .SetValue(conn_.SelectValue(
              "SELECT TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY') || ' - R$ ' || "
              "TO_CHAR(KAPRO_FIN.VALOR_INDICE(:INDICE, TRUNC(SYSDATE)), 'FM9999D00000') "
              "FROM DUAL",
              {indice}));
    pnCotacaoDia->setVisible(estrangeira);
  }
  // The other amounts copy the format of VALOR, so a currency with different decimals shows alike
  // in all of them. VALOR must already have its format when this runs.
  const std::string formato = q.FieldByName("VALOR").DisplayFormat;
  for (const char* c :
       {"MULTA", "VALOR_ATUALIZADO", "VALOR_CONVERTIDO", "VALOR_ABERTO", "DESPESAS", "ABATIMENTO"})
    q.FieldByName(c).DisplayFormat = formato;
}

// Opens the discount date as soon as the discount is entered, so that it can be filled in next.
// AjustaDataDesconto closes it again if the discount ends up as zero.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit7Enter() {
  ui::DBEdit* data = Edits.at("DBDateEdit4");
  data->SetReadOnly(false);
  Pinta(data, true);
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit7Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  // An emptied discount is stored as 0 and not null, before the date is adjusted to it.
  if (q.State() != data::DataSetState::Browse && q.FieldByName("DESCONTO").IsNull())
    q.FieldByName("DESCONTO").SetAsFloat(0);
  AjustaDataDesconto();
}

// Has three outcomes. An enabled discount other than zero leaves the date open and untouched. An
// enabled discount of zero clears the date and locks it. A disabled discount, as HabilitaDesconto
// sets it, locks the date but keeps its value.
void TF_Titulo_Receber_Novo_Detalhe::AjustaDataDesconto() {
  data::Query& q = lista_.Q_Titulo_Receber;
  const bool habilitado = Edits.at("DBEdit7")->isEnabled();
  if (habilitado && Numero(q.FieldByName("DESCONTO").Value()) != 0) return;
  // The date is cleared only while the row is being edited, so viewing a title with no discount
  // does not alter it.
  if (habilitado && q.State() != data::DataSetState::Browse) q.FieldByName("DATA_DESCONTO").Clear();
  ui::DBEdit* data = Edits.at("DBDateEdit4");
  data->SetReadOnly(true);
  Pinta(data, false, kCorMenu);
}

// Copies the original due date to the current one for a new title or when `gerou_parcela` is 1.
// Any other title may have had its due date moved since, and the copy would undo that.
void TF_Titulo_Receber_Novo_Detalhe::RadiveDBDateTimeEdit2Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.State() != data::DataSetState::Insert && gerou_parcela != 1) return;
  // With `gerou_parcela` at 1 the row may be in Browse, and it has to be in edit before the field
  // is written.
  if (q.State() == data::DataSetState::Browse) q.Edit();
  q.FieldByName("DATA_VENCIMENTO").SetValue(q.FieldByName("DATA_VENCIMENTO_ORIGINAL").Value());
  Edits.at("RadiveDBDateTimeEdit3")->setEnabled(false);
  ui::DBEdit* indice = Edits.at("DBEdit13");
  // The focus moves on to the currency, unless that edit is disabled or hidden and could not take
  // it.
  if (indice->isEnabled() && indice->isVisible()) indice->setFocus();
}

// The issuer is a client record too. Its name goes into the row even when empty, and the inactive
// check is skipped in that case, so a title may have no issuer.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit14Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.State() == data::DataSetState::Browse) return;
  const Variant emitente = q.FieldByName("CODIGO_CLIENTE_EMITENTE").Value();
  const Variant nome =
      BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", emitente);
  q.FieldByName("EMITENTE").SetValue(nome);
  if (Texto(nome).empty()) return;
  RecusaInativo("KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE", emitente, "Emitente");
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit15Exit() {
  data::Query& q = lista_.Q_Titulo_Receber;
  if (q.State() == data::DataSetState::Browse ||
      RetiraEspacos(Edits.at("DBEdit15")->Text()).empty())
    return;
  const Variant objeto = q.FieldByName("CODIGO_OBJETO_CUSTO").Value();
  q.FieldByName("DESCRICAO_OBJETO_CUSTO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO",
                                "", objeto));
  const Variant ativo =
      BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "ATIVO", "CODIGO_OBJETO_CUSTO", "", objeto);
  // Only a stored 0 refuses the cost object; a null flag passes. RecusaEmpenho treats null the
  // other way round, as inactive.
  if (ativo.IsNullOrEmpty() || ativo.AsFloat() != 0) return;
  ExibeMensagem("Objeto de Custo Desativado!!", TtipoMensagem::alerta);
  Edits.at("DBEdit15")->setFocus();
  Abort();
}

// Sets the fields to suit the chosen origin: client, account and bank are opened for each of them,
// and only the issuer depends on which one it is. Called after the group's own click handler, see
// LigaCampos.
void TF_Titulo_Receber_Novo_Detalhe::RadiveDBRadioGroup1Change() {
  ConfiguraEnvioAprovacao();
  MostraDocumentoOrigem();
  const int origem = RadiveDBRadioGroup1->ItemIndex();
  data::Query& q = lista_.Q_Titulo_Receber;
  // Origin 1 starts without a client, so one chosen under another origin is dropped. In Browse the
  // row is left alone.
  if (origem == 1 && q.State() != data::DataSetState::Browse)
    q.FieldByName("CODIGO_CLIENTE").Clear();
  // Also undoes the bank lock that DBEdit8Exit sets for a "CO" kind.
  for (const char* c : {"DBEdit2", "DBEdit3", "DBEdit27"}) {
    Edits.at(c)->setEnabled(true);
    Pinta(Edits.at(c), true);
  }
  ui::DBEdit* emitente = Edits.at("DBEdit14");
  if (origem == 1 || origem == 2) {
    emitente->setEnabled(true);
    Pinta(emitente, true);
  } else if (origem == 0) {
    // An unset setting counts as on: only a stored 0 closes the issuer. Origins above 2 reach
    // neither branch and leave the issuer as it was.
    const Variant utiliza = LeConfiguracao(conn_, "UTILIZA_EMITENTE_TITULO");
    const bool usa = utiliza.IsNullOrEmpty() || utiliza.AsFloat() != 0;
    emitente->setEnabled(usa);
    Pinta(emitente, usa);
  }
  // The current account follows the bank.
  ui::DBEdit* conta = Edits.at("DBEdit17");
  // Read after the loop above has opened the bank, so the account takes the new state and colour
  // and not those of a lock just lifted.
  conta->setEnabled(Edits.at("DBEdit27")->isEnabled());
  conta->setStyleSheet(Edits.at("DBEdit27")->styleSheet());
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaItensOrigem() {
  // A new title is made only as "Diversos" or "Previsões"; the other origins come from the
  // processes that create titles.
  const bool novo = lista_.Q_Titulo_Receber.State() == data::DataSetState::Insert;
  const QList<QRadioButton*> itens = RadiveDBRadioGroup1->findChildren<QRadioButton*>();
  // Positions 0 and 1 stay open on a new title, and in other states all of them are open. The
  // index follows the order of the buttons among the group's children, so a new option placed
  // first would shift the rule.
  for (qsizetype i = 0; i < itens.size(); ++i) itens[i]->setEnabled(!novo || i < 2);
}

void TF_Titulo_Receber_Novo_Detalhe::MostraDocumentoOrigem() {
  const bool faturamento = RadiveDBRadioGroup1->ItemIndex() == 2;
  Label40->setVisible(faturamento);
  DBText26->setVisible(faturamento);
}

// Tells whether the title has an instruction that modifies the given field letter; one row is
// enough, so no more are fetched. PageControl1Change asks for "T" before opening the discount and
// "L" before opening the local company.
bool TF_Titulo_Receber_Novo_Detalhe::PossuiInstrucaoModificacao(const std::string& campo) {
  auto st = conn_.Prepare(
      "SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO T INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA C "
      "ON C.CODIGO_INSTRUCAO_COBRANCA = T.CODIGO_INSTRUCAO_COBRANCA "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND C.CAMPO_MODIFICACAO = :CAMPO");
  // A null key matches nothing in SQL, so a title without a key gives false and its fields stay
  // open.
  st->SetParam("CHAVE", lista_.Q_Titulo_Receber.FieldByName("CHAVE").Value());
  st->SetParam("CAMPO", Variant(Maiusculas(campo)));
  st->Execute();
  const bool possui = st->Next();
  st->Close();
  return possui;
}

// Disabling the discount edit has a further effect: AjustaDataDesconto looks at that state and
// then keeps the stored discount date instead of clearing it.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaDesconto(bool habilita) {
  for (const char* c : {"DBEdit7", "DBDateEdit4"}) {
    Edits.at(c)->setEnabled(habilita);
    Pinta(Edits.at(c), habilita, kCorMenu);
  }
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaEmpresaLocal(bool habilita) {
  ui::DBEdit* local = Edits.at("DBEdit11");
  local->setEnabled(habilita);
  Pinta(local, habilita, kCorMenu);
}

// Both flags are set together because other code looks at either one: FocaPrimeiroCampoEditavel,
// for instance, skips an edit that is disabled or read-only.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaDataEmissao() {
  const bool habilita = lista_.habilitarDataEmissao(lista_.Q_Titulo_Receber);
  ui::DBEdit* emissao = Edits.at("RadiveDBDateTimeEdit1");
  emissao->setEnabled(habilita);
  emissao->SetReadOnly(!habilita);
  Pinta(emissao, habilita);
}

// The order of the list is the order of preference, so a new edit belongs where the user should
// meet it. When none of them can be edited, the focus stays where it is.
void TF_Titulo_Receber_Novo_Detalhe::FocaPrimeiroCampoEditavel() {
  for (const char* c :
       {"DBEdit11", "DBEdit30", "DBEdit12", "DBEdit1", "DBEdit2", "DBEdit14", "DBEdit16", "DBEdit3",
        "DBEdit15", "DBEdit8", "DBEdit27", "DBEdit17", "DBEdit21", "DBEdit22", "DBEdit23",
        "DBEdit13", "DBEdit4", "DBEdit5", "DBEdit6"}) {
    ui::DBEdit* e = Edits.at(c);
    if (e->isEnabled() && e->isVisible() && !e->ReadOnly()) {
      e->setFocus();
      return;
    }
  }
}

// The account's key, number and name are cleared together, so that the number of one account is
// not left beside the key of another. The row must be in an editable state; DBEdit8Exit makes sure
// of it before calling.
void TF_Titulo_Receber_Novo_Detalhe::LimpaContaCorrente() {
  data::Query& q = lista_.Q_Titulo_Receber;
  for (const char* c : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"})
    q.FieldByName(c).Clear();
}

void TF_Titulo_Receber_Novo_Detalhe::ExibeSituacaoAprovacao() {
  std::string letra = lista_.Q_Titulo_Receber.FieldByName("SITUACAO_APROVACAO").AsString();
  // An empty situation is shown as "P". That letter, and others without a branch below, keep the
  // blue background with white text.
  if (letra.empty()) letra = "P";
  QString fundo = "rgb(43, 120, 228)";
  QString texto = "white";
  if (letra == "N") {
    fundo = "rgb(255, 255, 0)";
    texto = "black";
  } else if (letra == "A") {
    fundo = "rgb(0, 158, 15)";
  } else if (letra == "R") {
    fundo = "rgb(255, 0, 0)";
  }
  pnlSituacaoAprovacao->setStyleSheet("color: " + texto + "; background-color: " + fundo + ";");
  // Only "R" changes the caption; the remaining situations are shown under the approval one.
  const std::string rotulo = letra == "R" ? "Reprovação" : "Aprovação";
  Label36->setText(QString::fromStdString(rotulo));
  pnlSituacaoAprovacao->setText(QString::fromStdString(
      lista_.Q_Titulo_Receber.FieldByName("DESCRICAO_SITUACAO_APROVACAO").AsString()));
}

// Brings the row up to date with the database without making it look changed, and leaves it ready
// for editing. The argument has no effect.
void TF_Titulo_Receber_Novo_Detalhe::RecarregaTituloReceber(bool) {
  data::Query& q = lista_.Q_Titulo_Receber;
  auto st = conn_.Prepare(
      "SELECT /*PRG #4050*/ T.*, B.NOME AS NOME_BANCO, C.NUMERO_CONTA, C.NOME_CONTA_CORRENTE, "
      "BC.NOME AS NOME_BANCO_CORRESPONDENTE, CR.NUMERO_CONTA AS NUMERO_CONTA_CORRES, "
      "CR.NOME_CONTA_CORRENTE AS NOME_CONTA_CORRES, "
      "EC.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA, "
      "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER) "
      "AS VALOR_ATUALIZADO FROM KAPRO_FIN.TITULO_RECEBER T "
      "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
      "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE C "
      "ON C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
      "LEFT JOIN KAPRO_FIN.BANCO BC ON BC.CODIGO_BANCO = T.BANCO_CORRESPONDENTE "
      "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CR "
      "ON CR.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRESPONDENTE "
      "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL");
  st->SetParam("SEQUENCIAL", Variant(q.FieldByName("CHAVE").AsFloat()));
  st->Execute();
  if (st->Next()) {
    // The values are gathered first and written only after the statement is closed. Columns with
    // no field of the same name in the row are skipped, so the SELECT may return more than the row
    // has.
    std::vector<std::pair<data::Field*, Variant>> valores;
    for (int i = 0; i < st->ColumnCount(); ++i)
      if (data::Field* f = q.FindField(st->ColumnAt(i).Name)) valores.emplace_back(f, st->Value(i));
    st->Close();
    if (q.State() == data::DataSetState::Browse) q.Edit();
    for (auto& [campo, valor] : valores) campo->SetValue(valor);
    // The values are the stored ones: posted without the save's checks and taken as the
    // record's state, nothing is written.
    lista_.vSelecao = true;
    q.Post();
    // Comes after Post, since only posted values can be taken as the record's state; otherwise
    // they would remain as pending changes.
    q.CommitUpdates();
  } else {
    st->Close();
  }
  // Post has put the row back in Browse, so it is opened again. When no record was found, a row
  // already in Insert or Edit stays in that state.
  if (q.State() == data::DataSetState::Browse) q.Edit();
}

// Builds the search for an edit: the SQL, the column returned and the default column, both counted
// from 1. A control not listed here comes back with empty SQL.
PesquisaArgs TF_Titulo_Receber_Novo_Detalhe::PesquisaDoCampo(const std::string& controle) {
  data::Query& q = lista_.Q_Titulo_Receber;
  // The search form takes no parameters: codes of the row go in as whole numbers.
  const std::string empresa = FormatFloat("0", Numero(q.FieldByName("CODIGO_EMPRESA").Value()));
  // Covers the company itself and any company it is a branch of. If FILIAL lists 3 as a branch of
  // 1, a title of company 3 finds the accounts of both 3 and 1.
  const std::string daEmpresa =
      "(CC.CODIGO_EMPRESA = " + empresa +
      " OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F "
      "WHERE F.CODIGO_EMPRESA_FILIAL = " +
      empresa + "))";
  // Most searches below list the description first and the code second, hence these values: the
  // code is returned. A search with another column order has to set both again, as the one for
  // DBEdit8 does.
  PesquisaArgs args;
  args.ResultField = 2;
  args.DefaultField = 1;
  if (controle == "DBEdit2" || controle == "edtCedente" || controle == "DBEdit14") {
    args.SQL =
        "SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_CLIENTE \"Código\", CGC \"CGC\" "
        "FROM KAPRO_FIN.CLIENTE";
  } else if (controle == "DBEdit16") {
    args.SQL =
        "SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_REPRESENTANTE \"Código\" "
        "FROM KAPRO_FIN.REPRESENTANTE";
    // Only the client's agents when the company asks so (none without a client).
    if (Ligado(BuscaValorCampo(conn_, "KAPRO_FIN.PARAMETROS", "FILTRA_AGENTE_TITULO_RECEBER",
                               "CODIGO_EMPRESA", "", q.FieldByName("CODIGO_EMPRESA").Value()))) {
      // Without a client the text becomes "= NULL", which is not true for any row in SQL, so the
      // list is empty and the statement is still valid.
      const data::Field& cliente = q.FieldByName("CODIGO_CLIENTE");
      args.SQL +=
          " WHERE CODIGO_REPRESENTANTE IN (SELECT CODIGO_REPRESENTANTE FROM "
          "KAPRO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE = " +
          (cliente.IsNull() ? std::string("NULL") : FormatFloat("0", cliente.AsFloat())) + ")";
    }
  } else if (controle == "DBEdit30" || controle == "DBEdit11") {
    args.SQL =
        "SELECT RAZAO_SOCIAL \"Empresa\", CODIGO_EMPRESA \"Código\" FROM KAPRO_FIS.EMPRESA "
        "WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS)";
  } else if (controle == "DBEdit3") {
    // Active financial accounts of revenue or non-operating groups; with the unified chart
    // only accounting accounts of the company without children.
    args.SQL =
        "SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\" FROM KAPRO_GER.EMPENHO E "
        "INNER JOIN KAPRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = "
        "E.CODIGO_GRUPO_EMPENHO WHERE G.TIPO IN ('R', 'I') AND E.ATIVO = 1 AND "
        "E.TIPO_EMPENHO_FINANCEIRO = 1";
    if (plano_contas_unificado == 1)
      args.SQL +=
          " AND E.CODIGO_EMPENHO IN (SELECT CC.CONTA FROM KAPRO_FIS.CONTA_CONTABIL CC "
          "WHERE " +
          daEmpresa +
          " AND KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0)";
    args.OrderField = "Código";
  } else if (controle == "DBEdit12") {
    args.SQL =
        "SELECT DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" FROM KAPRO_FIN.ESPECIE_TITULO";
    args.OrderField = "Descrição";
    args.Style = pgSingle;
  } else if (controle == "DBEdit8") {
    args.SQL =
        "SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" "
        "FROM KAPRO_FIN.ESPECIE_COBRANCA";
    // The code is the first column here, so the two positions are swapped from the usual ones.
    args.ResultField = 1;
    args.DefaultField = 2;
  } else if (controle == "DBEdit13") {
    args.SQL = "SELECT DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\" FROM KAPRO_FIN.INDICE";
    args.Style = pgSingle;
  } else if (controle == "DBEdit27") {
    args.SQL = "SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KAPRO_FIN.BANCO";
  } else if (controle == "DBEdit15") {
    // Active cost objects; with the unified chart, those of the account when it has several.
    args.SQL =
        "SELECT DESCRICAO \"Descrição\", CODIGO_OBJETO_CUSTO \"Código\" "
        "FROM KAPRO_GER.OBJETO_CUSTO WHERE ATIVO = 1";
    if (plano_contas_unificado == 1) {
      const ContaContabil conta =
          verifica_conta_contabil(Numero(q.FieldByName("CODIGO_EMPENHO").Value()));
      // With no cost object or a single one linked to the account, the list is not narrowed and
      // shows all the active ones.
      if (conta.PossuiObjetoCusto > 1)
        args.SQL +=
            " AND CODIGO_OBJETO_CUSTO IN (SELECT CODIGO_OBJETO_CUSTO FROM "
            "KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_CONTA_CONTABIL = " +
            FormatFloat("0", Numero(conta.Codigo)) + ")";
    }
  }
  return args;
}

std::pair<Variant, Variant> TF_Titulo_Receber_Novo_Detalhe::ContaPadraoBanco(
    const Variant& banco, const Variant& empresa) {
  // The bank's default account, of the company (or a company it is a branch of) when accounts
  // are kept per local company.
  std::string sql =
      "SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA FROM KAPRO_FIN.BANCO B "
      "INNER JOIN KAPRO_FIN.CONTA_CORRENTE C "
      "ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE "
      "WHERE B.CODIGO_BANCO = :BANCO";
  if (Conta.UtilizaEmpresaLocal)
    sql +=
        " AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA "
        "FROM KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))";
  auto st = conn_.Prepare(sql);
  st->SetParam("BANCO", banco);
  // Bound under the same condition that added :EMPRESA to the text; the two tests must change
  // together, or the statement and its parameters no longer match.
  if (Conta.UtilizaEmpresaLocal) st->SetParam("EMPRESA", empresa);
  st->Execute();
  // Stays a pair of empty values when there is no row; DBEdit27Exit tests the account number
  // before using either one.
  std::pair<Variant, Variant> r;
  if (st->Next()) r = {st->Value(0), st->Value(1)};
  st->Close();
  return r;
}

// Searches with the row's bank and its local company, the field CODIGO_EMPRESA_LOCAL, not the
// title's own company.
Variant TF_Titulo_Receber_Novo_Detalhe::pesquisaContaCorrente(int colunaRetorno) {
  data::Query& q = lista_.Q_Titulo_Receber;
  return pesquisaContaCorrente(colunaRetorno, q.FieldByName("CODIGO_BANCO").Value(),
                               q.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
}

// Lets the user pick an account of the bank and returns the column asked for, counted from 1: 1 is
// the number and 5 the key. A null bank goes in as 0, and the company filter applies only when
// accounts are kept per local company.
Variant TF_Titulo_Receber_Novo_Detalhe::pesquisaContaCorrente(int colunaRetorno,
                                                              const Variant& banco,
                                                              const Variant& empresaLocal) {
  // The search form takes no parameters: the bank and company codes go in as whole numbers.
  PesquisaArgs args;
  args.SQL =
      "SELECT C.NUMERO_CONTA \"Conta\", C.NOME_CONTA_CORRENTE \"Nome\", B.NOME \"Banco\", "
      "A.NOME \"Agência\", C.SEQUENCIAL_CONTA_CORRENTE \"ID\" FROM KAPRO_FIN.CONTA_CORRENTE C "
      "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
      "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO WHERE A.CODIGO_BANCO = " +
      FormatFloat("0", Numero(banco));
  if (Conta.UtilizaEmpresaLocal) {
    const std::string local = FormatFloat("0", Numero(empresaLocal));
    args.SQL += " AND (C.CODIGO_EMPRESA = " + local +
                " OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F "
                "WHERE F.CODIGO_EMPRESA_FILIAL = " +
                local + "))";
  }
  args.ResultField = colunaRetorno;
  args.DefaultField = 2;
  TF_PesquisaGlobal7 pesquisa(&conn_, this);
  return pesquisa.Open(args);
}

void TF_Titulo_Receber_Novo_Detalhe::b_conta_correnteClick() {
  data::Query& q = lista_.Q_Titulo_Receber;
  ui::DBEdit* conta = Edits.at("DBEdit17");
  // F3 reaches this method directly from the edit, so the state of the field is checked here and
  // not left to a button.
  if (q.State() == data::DataSetState::Browse || !conta->isEnabled() || conta->ReadOnly()) return;
  conta->setFocus();
  const Variant escolhida = pesquisaContaCorrente(5);
  if (!escolhida.IsNullOrEmpty()) {
    q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(escolhida);
    // The names serve both as columns of the account table and as fields of the row, so they must
    // be the same in both.
    for (const char* c : {"NUMERO_CONTA", "NOME_CONTA_CORRENTE"})
      q.FieldByName(c).SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.CONTA_CORRENTE", c,
                                                "SEQUENCIAL_CONTA_CORRENTE", "", escolhida));
  }
  // Reset even when the search is closed without a choice; the row then keeps its account and the
  // pending lookup is dropped.
  PesquisarConta = false;
}

// A title without an index counts as national. With an index but no MOEDA_NACIONAL setting the
// answer is false, so the title is treated as foreign.
bool TF_Titulo_Receber_Novo_Detalhe::MoedaNacional() {
  const Variant indice = lista_.Q_Titulo_Receber.FieldByName("CODIGO_INDICE").Value();
  if (indice.IsNullOrEmpty()) return true;
  const Variant nacional = LeConfiguracao(conn_, "MOEDA_NACIONAL");
  return !nacional.IsNullOrEmpty() && indice.AsFloat() == nacional.AsFloat();
}

// Uses the database server's date with the time cut off, not the clock of the workstation. A
// missing quotation gives 1, which leaves a value of 200 at 200; a stored quotation of 0 is
// returned as it is.
double TF_Titulo_Receber_Novo_Detalhe::CotacaoIndiceHoje(const Variant& indice) {
  auto st = conn_.Prepare("SELECT KAPRO_FIN.VALOR_INDICE(:INDICE, :HOJE) FROM DUAL");
  st->SetParam("INDICE", indice);
  st->SetParam("HOJE", Variant(DateOf(DataServidor(conn_))));
  const Variant cotacao = PrimeiraLinha(*st)[0];
  return cotacao.IsNullOrEmpty() ? 1 : cotacao.AsFloat();
}

// Refreshes what depends on the visible tab and on the title's instructions. DBEdit8Exit calls it
// too, so it also runs without a change of tab and has to bear being repeated.
void TF_Titulo_Receber_Novo_Detalhe::PageControl1Change() {
  Abas->MudouAba();
  if (PageControl1->currentWidget() == Boleto->TabBoleto) Boleto->HabilitaBotoes();
  // Runs for whichever tab is showing, and after HabilitaBotoes, so the restrictions are applied
  // on top of the buttons just enabled.
  Boleto->RestringeBotoesBoleto();
  // The field is open only while no instruction of the title modifies it; the same rule follows
  // for the local company.
  HabilitaDesconto(!PossuiInstrucaoModificacao("T"));
  HabilitaEmpresaLocal(!PossuiInstrucaoModificacao("L"));
  Abas->ZeraCotacaoLiquidado();
}

std::string TF_Titulo_Receber_Novo_Detalhe::CifraMoeda(double indice) {
  return Texto(
      BuscaValorCampo(conn_, "KAPRO_FIN.INDICE", "CIFRA", "CODIGO_INDICE", "", Variant(indice)));
}

}  // namespace kapro
