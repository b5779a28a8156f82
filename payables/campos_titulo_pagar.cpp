// The payable title detail form: its header lookups, the favoured party and the contract, and
// the rules of the fine, interest and discount fields.
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/auxiliares_detalhe_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// Null and empty both read as 0, so a caller cannot tell a blank field from a typed zero; tests
// such as "> 0" or "!= 0" treat the two alike.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The exit rules and the search use this as their guard before writing to the title, which takes
// values only in Edit or Insert.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

// A number from the row written into a search statement (never typed text).
std::string Numero(const Variant& v) {
  // A blank value becomes "0" rather than nothing, which keeps the concatenated statement valid: a
  // search filtered by a missing supplier compares the code with 0.
  return FormatFloat("0", Num(v));
}

// The species permitted to the session user.
const char* const kEspeciePermitida =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.ESPECIE_TITULO_USUARIO EU WHERE "
    "EU.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = "
    "UPPER(TRIM(USER)))";

// The favoured parties of a supplier: the holders of the accounts its entity registered.
const char* const kFavorecidosDe =
    "FROM KAPRO_FIN.CONTA_CORRENTE_ENTIDADE CCE INNER JOIN KAPRO_MAT.FORNECEDOR F ON "
    "F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO INNER JOIN KAPRO_MAT.FORNECEDOR F2 ON "
    "F2.ID_ENTIDADE = CCE.ID_ENTIDADE ";

}  // namespace

namespace detalhe_pagar {

// Serves both company fields. It draws on the same EMPRESAS_PERMITIDAS that
// VerificaEmpresaPermitida checks, so a company picked here also passes the exit rule. The code is
// the first column, and Pesquisa sets no ResultField for it.
const char* const kSqlEmpresas =
    "SELECT E.CODIGO_EMPRESA \"Código Empresa\", E.RAZAO_SOCIAL \"Razão Social\" FROM "
    "KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM "
    "KAPRO.EMPRESAS_PERMITIDAS P)";

}  // namespace detalhe_pagar

// Call it once per form: a second call would wrap the origin handler around itself, running its
// rules twice, and would give each searchable edit a second F3 shortcut, which Qt then reports as
// ambiguous instead of activating.
void TF_Titulo_Pagar_Detalhe::LigaCampos() {
  const std::pair<const char*, void (TF_Titulo_Pagar_Detalhe::*)()> saidas[] = {
      {"CODIGO_EMPRESA", &TF_Titulo_Pagar_Detalhe::DBEdit20Exit},
      {"CODIGO_EMPRESA_LOCAL", &TF_Titulo_Pagar_Detalhe::DBEdit13Exit},
      {"CODIGO_ESPECIE", &TF_Titulo_Pagar_Detalhe::DBEdit15Exit},
      {"CODIGO_FORNECEDOR", &TF_Titulo_Pagar_Detalhe::DBEdit2Exit},
      {"CODIGO_BANCO", &TF_Titulo_Pagar_Detalhe::DBEdit10Exit},
      {"DATA_VENCIMENTO_ORIGINAL", &TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit},
      {"ID_CONTRATO", &TF_Titulo_Pagar_Detalhe::DBEdit18Exit},
      {"CODIGO_FAVORECIDO", &TF_Titulo_Pagar_Detalhe::edtFavorecidoExit},
      {"ID_ORDEM_VENDA", &TF_Titulo_Pagar_Detalhe::edtOrdemExpExit},
      {"CODIGO_INDICE", &TF_Titulo_Pagar_Detalhe::DBEdit4Exit}};
  // The method pointer is captured by value because the table is local and gone when the handlers
  // run. Edits.at throws when a column has no edit, so a wrong name in the table shows up as soon
  // as the form is wired.
  for (const auto& [coluna, saida] : saidas)
    Edits.at(coluna)->OnExit = [this, saida] { RunAction([this, saida] { (this->*saida)(); }); };
  for (const auto& [coluna, botao] : Botoes) {
    const std::string c = coluna;
    botao->OnClick = [this, c] { RunAction([this, c] { Pesquisa(c); }); };
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), Edits.at(coluna));
    f3->setContext(Qt::WidgetShortcut);
    // F3 works only while this edit has the focus, and it obeys the button's enabled state;
    // disabling the button is therefore enough to close both ways into the search.
    QObject::connect(f3, &QShortcut::activated, this, [this, c] {
      if (Botoes.at(c)->isEnabled()) RunAction([this, c] { Pesquisa(c); });
    });
  }
  // The handler already installed is kept and called first inside the new one; replacing it
  // outright would lose what it does.
  const std::function<void()> escreve = RG_Origem->OnClick;
  RG_Origem->OnClick = [this, escreve] {
    // Read before the chained handler runs, so that RG_OrigemClick has the earlier origin to put
    // back if the user refuses the change.
    const Variant anterior = lista_.Q_TituloPagar.FieldByName("ORIGEM").Value();
    if (escreve) escreve();
    RG_OrigemClick(anterior);
    // Must come last: it reads ORIGEM from the record, so after a refusal it shows the fields of
    // the restored origin, not of the one clicked.
    RG_OrigemChange();
  };
}

// Applies the origin just selected in the group: the invoice tab, access to the company field and,
// where the origin takes no invoices, the removal of the linked ones. "anterior" is the origin to
// return to if that removal is refused.
void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(const Variant& anterior) {
  data::Query& q = lista_.Q_TituloPagar;
  const int item = RG_Origem->ItemIndex();
  // No selection gives a negative index, which must not reach the cast to size_t below.
  if (item < 0) return;
  const std::string& origem = RG_Origem->Values[static_cast<size_t>(item)];
  const bool nota = origem == "M" || origem == "T" || origem == "A";
  PageControl1->setTabVisible(PageControl1->indexOf(TabNotaEntrada), nota);
  ui::DBEdit* empresa = Edits.at("CODIGO_EMPRESA");
  empresa->setEnabled(!nota);
  // On an existing record the replication setting replaces the rule just applied by origin. With
  // the setting at 1 the company is disabled, read-only and without its search; with another value
  // or none it is open, whatever the origin.
  if (q.State() == data::DataSetState::Edit) {
    const bool replicacao = Num(LeConfiguracao(conn_, "UTILIZA_REPLICACAO_DADOS")) == 1;
    empresa->setEnabled(!replicacao);
    empresa->SetReadOnly(replicacao);
    Botoes.at("CODIGO_EMPRESA")->setEnabled(!replicacao);
  }
  // "Outras Despesas" and the later origins have no invoice: the linked ones go, if so confirmed.
  if (item < 3 || !Q_NotaEntrada.Active() || Q_NotaEntrada.IsEmpty()) return;
  // Any answer other than Yes, closing the dialog included, goes on to the restoring steps below.
  if (ui::MessageDlg("As notas relacionadas ao título serão excluidas!\nConfirma a exclusão?",
                     ui::MsgDlgType::Warning,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    // The links are removed first and the query reopened afterwards, since the open one still
    // holds the rows read before. The parameter is set again from Chave() so that the list belongs
    // to this title.
    pagar::DesvinculaNotas(conn_, Chave());
    Q_NotaEntrada.Close();
    Q_NotaEntrada.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(Chave());
    Q_NotaEntrada.Open();
    return;
  }
  // Refused: the record and the group are put back separately, the record only while it can be
  // written.
  if (Editando(q)) q.FieldByName("ORIGEM").SetValue(anterior);
  // The group works by position, so the earlier value is looked up among its values: found in the
  // second place, it gives index 1. A value that is not in the list leaves the selection as it is.
  const auto volta =
      std::find(RG_Origem->Values.begin(), RG_Origem->Values.end(), anterior.AsString());
  if (volta != RG_Origem->Values.end())
    RG_Origem->SetItemIndex(static_cast<int>(volta - RG_Origem->Values.begin()));
  RG_Origem->setFocus();
}

// Chooses the search statement by column, opens the dialog and writes the chosen code to the
// title. It then runs the field's own exit rule, so a picked code goes through the same checks as
// a typed one. Outside Edit or Insert, or for a column without a search, nothing happens.
void TF_Titulo_Pagar_Detalhe::Pesquisa(const std::string& coluna) {
  data::Query& q = lista_.Q_TituloPagar;
  if (!Editando(q)) return;
  PesquisaArgs a;
  if (coluna == "CODIGO_EMPRESA" || coluna == "CODIGO_EMPRESA_LOCAL") {
    a.SQL = detalhe_pagar::kSqlEmpresas;
  } else if (coluna == "CODIGO_ESPECIE") {
    a.SQL = std::string(
                "SELECT E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\" FROM "
                "KAPRO_FIN.ESPECIE_TITULO E WHERE ") +
            kEspeciePermitida;
    // ResultField is the position, counted from 1, of the column that is returned: here 1 is the
    // description and 2 the code. Changing the order of a select list means changing this number
    // too; the searches that leave it unset list their code first.
    a.ResultField = 2;
    a.OrderField = "1";
  } else if (coluna == "CODIGO_FORNECEDOR") {
    // Offers only active suppliers whose entity exists in ENTIDADE. DBEdit2Exit makes a further
    // check on the entity's own status after the choice.
    a.SQL =
        "SELECT F.RAZAO_SOCIAL \"Nome\", F.CODIGO_FORNECEDOR \"Código\", F.CGC \"CNPJ\", "
        "F.NOME_FANTASIA \"Nome Fantasia\" FROM KAPRO_MAT.FORNECEDOR F WHERE F.SITUACAO = 'A' "
        "AND F.ID_ENTIDADE IN (SELECT V.ID_ENTIDADE FROM KAPRO_VEN.ENTIDADE V)";
    a.ResultField = 2;
  } else if (coluna == "CODIGO_BANCO") {
    a.SQL = "SELECT B.NOME \"Banco\", B.CODIGO_BANCO \"Código\" FROM KAPRO_FIN.BANCO B";
    a.ResultField = 2;
  } else if (coluna == "ID_CONTRATO") {
    // A contract without a supplier of its own is offered for every title and shows the supplier
    // of its type through the NVL; if the type has none either, the inner join drops it. With no
    // supplier on the title yet, the filter compares with 0, which in practice leaves the
    // contracts that name no supplier.
    a.SQL =
        "SELECT /*PRG #4044*/ C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\", "
        "F.RAZAO_SOCIAL \"Fornecedor\", C.DATA_EMISSAO \"Emissão\", C.DATA_VENCIMENTO "
        "\"Vencimento\", C.VALOR \"Valor\" FROM KAPRO_FIN.CONTRATO C INNER JOIN "
        "KAPRO_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO INNER JOIN "
        "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NVL(C.CODIGO_FORNECEDOR, "
        "TC.CODIGO_FORNECEDOR_TIT) WHERE TC.TIPO IN ('FO', 'DP', 'CG') AND "
        "(C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = " +
        Numero(q.FieldByName("CODIGO_FORNECEDOR").Value()) + ")";
    a.ResultField = 2;
    a.OrderField = "2";
  } else if (coluna == "DOCUMENTO") {
    // The enrolments of the title's company (from the record, not from what was typed).
    a.SQL =
        "SELECT M.MATRICULA \"Matricula\", M.ANO \"Ano\", P.CODIGO_PESSOA \"Código\", P.NOME "
        "\"Aluno\", M.SITUACAO \"Situação\" FROM KAPRO_ACAD.MATRICULA M INNER JOIN "
        "KAPRO_ACAD.PESSOA P ON P.CODIGO_PESSOA = M.CODIGO_PESSOA INNER JOIN KAPRO_ACAD.SERIE S "
        "ON S.ID_SERIE = M.ID_SERIE INNER JOIN KAPRO_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO "
        "WHERE C.CODIGO_EMPRESA = " +
        Numero(q.FieldByName("CODIGO_EMPRESA").Value());
    // Orders by position in the select list: the name (4), then the year (2).
    a.OrderField = "4, 2";
  } else if (coluna == "ID_ORDEM_VENDA") {
    a.SQL =
        "SELECT /*PRG #7801*/ OV.DESCRICAO \"Descrição\", OV.ID_ORDEM_VENDA \"Nº Orden de "
        "Venda\", OV.NUMERO_REFERENCIA_FRIGORIFICO \"N° Ref. Frigorífico\", "
        "OV.NUMERO_REFERENCIA_CLIENTE \"N° Ref. Cliente\" FROM KAPRO_VEN.ORDEM_VENDA OV";
    a.ResultField = 2;
  } else if (coluna == "CODIGO_FAVORECIDO") {
    // The list is made of accounts registered by the title's supplier, so without one there is
    // nothing to search. Abort leaves before the dialog is opened.
    if (q.FieldByName("CODIGO_FORNECEDOR").IsNull()) {
      ui::MessageDlg("Informe o Fornecedor!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
    // Gives one row per account, so a holder with two accounts appears twice under the same code.
    // Only the code goes into the title; edtFavorecidoExit reads the account data again.
    a.SQL = std::string(
                "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", "
                "CCE.CONTA || '-' || CCE.DIGITO_CONTA \"Conta\", CCE.AGENCIA || '-' || "
                "CCE.DIGITO_AGENCIA \"Agência\", F.CGC \"CNPJ\" ") +
            kFavorecidosDe +
            "WHERE F2.CODIGO_FORNECEDOR = " + Numero(q.FieldByName("CODIGO_FORNECEDOR").Value());
    a.DefaultField = 2;
    a.DefaultOperator = 3;
  } else {
    return;
  }
  Edits.at(coluna)->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant escolhido = pesquisa.Open(a);
  // Null means that nothing was chosen; the title keeps its value and the exit rule does not run.
  if (escolhido.IsNull()) return;
  // The enrolment is written as text.
  q.FieldByName(coluna).SetValue(coluna == "DOCUMENTO" ? Variant(Numero(escolhido)) : escolhido);
  // Writing the field from code is not the same as leaving the edit, so the rule is called here to
  // fill the description and validate. The test covers columns that have a search but no exit
  // handler.
  if (Edits.at(coluna)->OnExit) Edits.at(coluna)->OnExit();
}

// Exit rule shared by the amount, rate and date fields; "coluna" says which one was left. The
// rules run in sequence on the same record, then the dates are compared and the net value is
// worked out again.
void TF_Titulo_Pagar_Detalhe::SaidaValores(const std::string& coluna) {
  data::Query& q = lista_.Q_TituloPagar;
  const bool vencimento = coluna == "DATA_VENCIMENTO";
  // The due date is mandatory even when the title is not being edited; Abort stops the remaining
  // rules.
  if (vencimento && q.FieldByName("DATA_VENCIMENTO").IsNull()) {
    ui::MessageDlg("Atenção! Informe a data de vencimento! ", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    FocaCampo("DATA_VENCIMENTO");
    Abort();
  }
  // Reads the record at each call instead of keeping a copy, so a rule sees what the one before it
  // has just written or zeroed.
  auto n = [&](const char* c) { return Num(q.FieldByName(c).Value()); };
  auto zera = [&](const char* c) { q.FieldByName(c).SetAsFloat(0); };
  if (Editando(q)) {
    // Only a positive rate recalculates the fine. A zero or blank rate leaves MULTA alone, so an
    // amount typed directly survives.
    if (coluna == "JUROS_MULTA" && n("JUROS_MULTA") > 0)
      q.FieldByName("MULTA").SetAsFloat(pagar::MultaDaTaxa(n("VALOR"), n("JUROS_MULTA")));
    // The daily interest comes from the title's value and the rate. If it is not zero, it
    // displaces the fixed interest: with VALOR_JUROS at 50, entering a rate that yields a daily
    // amount brings VALOR_JUROS to 0.
    if (coluna == "JUROS_MORA" && n("JUROS_MORA") > 0) {
      q.FieldByName("MORA_DIARIA").SetAsFloat(pagar::MultaDaTaxa(n("VALOR"), n("JUROS_MORA")));
      if (n("MORA_DIARIA") != 0 && n("VALOR_JUROS") != 0) zera("VALOR_JUROS");
    }
    // Daily or fixed interest, a discount or a daily one: the one left clears the other.
    if (coluna == "VALOR_JUROS" && n("VALOR_JUROS") != 0 && n("MORA_DIARIA") != 0) {
      // The rate goes together with the daily amount. Were it left behind, the next exit from
      // JUROS_MORA would calculate the daily amount again and wipe the fixed interest just typed.
      zera("MORA_DIARIA");
      zera("JUROS_MORA");
    }
    // The discount and its type: a discount opens its date (through the type when leaving the
    // discount) and excludes the daily one; none clears the date.
    if (coluna == "DESCONTO" || coluna == "DESC_TIPO_DESCONTO") {
      // With DESCONTO 100 and DESCONTO_DIARIO 5, leaving the discount enables its type and date,
      // zeroes the daily one and moves to the type; leaving the type then moves to the date. With
      // DESCONTO 0 the date is disabled and cleared, and the focus goes to the daily discount.
      const bool desconto = n("DESCONTO") != 0;
      Edits.at("DATA_DESCONTO")->setEnabled(desconto);
      if (coluna == "DESCONTO") Edits.at("DESC_TIPO_DESCONTO")->setEnabled(desconto);
      if (desconto) {
        if (n("DESCONTO_DIARIO") != 0) zera("DESCONTO_DIARIO");
        FocaCampo(coluna == "DESCONTO" ? "DESC_TIPO_DESCONTO" : "DATA_DESCONTO");
      } else {
        q.FieldByName("DATA_DESCONTO").Clear();
        FocaCampo("DESCONTO_DIARIO");
      }
    }
    // The reverse case, where the daily discount was entered last and wins: with DESCONTO 100 and
    // DESCONTO_DIARIO 5, DESCONTO becomes 0 and its limit date is cleared.
    if (coluna == "DESCONTO_DIARIO" && n("DESCONTO_DIARIO") > 0 && n("DESCONTO") > 0) {
      zera("DESCONTO");
      q.FieldByName("DATA_DESCONTO").Clear();
    }
  }
  if (coluna == "MULTA" || coluna == "DATA_DESCONTO" || vencimento) {
    // Inside this block "vencimento" is the date and hides the flag of the same name, which
    // applies again in the last test of the method.
    const Variant vencimento = q.FieldByName("DATA_VENCIMENTO").Value();
    const Variant limite = q.FieldByName("DATA_DESCONTO").Value();
    // The time of day is dropped with floor, so only whole days count: a limit at noon on the due
    // date is accepted, one on the following day is not. If either date is blank there is nothing
    // to compare.
    if (!vencimento.IsNullOrEmpty() && !limite.IsNullOrEmpty() &&
        std::floor(vencimento.AsDateTime().Value) < std::floor(limite.AsDateTime().Value)) {
      ui::MessageDlg(
          "ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de "
          "Vencimento do Título!",
          ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      if (Editando(q)) q.FieldByName("DATA_DESCONTO").Clear();
      // The date edit is disabled while there is no discount, and then the focus stays where it
      // is.
      if (Edits.at("DATA_DESCONTO")->isEnabled()) FocaCampo("DATA_DESCONTO");
    }
  }
  // Leaving the due date changes no amount, so the net value is recalculated only for the other
  // columns.
  if (!vencimento) Calcula_Valor_Liquido();
}

// Shows the exchange closing fields only when the title's currency differs from the national one,
// and empties them when it does not. With no open title, the fields are hidden.
void TF_Titulo_Pagar_Detalhe::VerificaFechamentoCambio() {
  data::Query& q = lista_.Q_TituloPagar;
  bool estrangeira = false;
  if (q.Active() && !q.IsEmpty()) {
    // A failure to read the setting counts as national currency: the fields are hidden and, while
    // editing, cleared below.
    try {
      const Variant nacional = LeConfiguracao(conn_, "MOEDA_NACIONAL");
      estrangeira = q.FieldByName("CODIGO_INDICE").AsString() != nacional.AsString();
    } catch (const std::exception&) {
      estrangeira = false;
    }
  }
  for (const char* c : {"DATA_FECHAMENTO_CAMBIO", "VALOR_FECHAMENTO_CAMBIO"}) {
    // The edit must exist, as at() throws otherwise; its label is optional and is found by the
    // object name "lbl" plus the column.
    Edits.at(c)->setVisible(estrangeira);
    if (QWidget* l = findChild<QWidget*>(QString("lbl") + c)) l->setVisible(estrangeira);
  }
  // A title in the national currency keeps no exchange closing.
  if (estrangeira || !Editando(q)) return;
  // Each field is written only when it holds something, so a title with no closing is not touched
  // for nothing.
  if (!q.FieldByName("DATA_FECHAMENTO_CAMBIO").IsNull())
    q.FieldByName("DATA_FECHAMENTO_CAMBIO").Clear();
  if (Num(q.FieldByName("VALOR_FECHAMENTO_CAMBIO").Value()) != 0)
    q.FieldByName("VALOR_FECHAMENTO_CAMBIO").SetAsFloat(0);
}

// Exit rule of the currency. The description is refreshed only while editing, but the closing
// fields and the currency panels are brought up to date in any state.
void TF_Titulo_Pagar_Detalhe::DBEdit4Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  if (Editando(q)) {
    if (RetiraEspacos(Edits.at("CODIGO_INDICE")->Text()).empty()) {
      // Warned, not stopped: the record keeps the empty code.
      ui::MessageDlg("Moeda Inválida", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      FocaCampo("CODIGO_INDICE");
    } else {
      q.FieldByName("DESCRICAO_INDICE")
          .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", "",
                                    q.FieldByName("CODIGO_INDICE").Value()));
    }
  }
  const Variant indice = q.FieldByName("CODIGO_INDICE").Value();
  // The call both shows or hides the quotation and says whether it is needed, so the query runs
  // only for a visible field. The text is today's date, a dash and the rate with three decimals:
  // 5.25 appears as 5.250, with the session's decimal sign. A rate of 10000 or more exceeds the
  // mask and Oracle prints # signs.
  if (MostraCotacaoDia())
    q.FieldByName("COTACAO_DIA")
        .SetValue(conn_.SelectValue(
            "SELECT /*PRG #4044*/ TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY') || ' - ' || "
            "TO_CHAR(KAPRO_FIN.VALOR_INDICE(:CODIGO_INDICE, TRUNC(SYSDATE)), 'FM9990D000') "
            "FROM DUAL",
            {indice}));
  VerificaFechamentoCambio();
  const Variant nacional = LeConfiguracao(conn_, "MOEDA_NACIONAL");
  const bool outra = indice.AsString() != nacional.AsString();
  // The currency sign is looked up only for a foreign currency; otherwise the label keeps its
  // former text.
  MostraPaineisMoeda(outra);
  if (outra)
    lbMoedaEstrangeira->setText(QString::fromStdString(
        BuscaValorCampo(conn_, "KAPRO_FIN.INDICE", "CIFRA", "CODIGO_INDICE", "", indice)
            .AsString()));
}

// True only for a filled code that is neither the national currency nor MOEDA_ESTRANGEIRA1. The
// blank test comes first, so an empty code needs no reading of the settings.
bool TF_Titulo_Pagar_Detalhe::MostraCotacaoDia() {
  const Variant indice = lista_.Q_TituloPagar.FieldByName("CODIGO_INDICE").Value();
  const std::string codigo = indice.IsNullOrEmpty() ? std::string() : indice.AsString();
  const bool mostra = !codigo.empty() &&
                      codigo != LeConfiguracao(conn_, "MOEDA_NACIONAL").AsString() &&
                      codigo != LeConfiguracao(conn_, "MOEDA_ESTRANGEIRA1").AsString();
  Edits.at("COTACAO_DIA")->setVisible(mostra);
  if (QWidget* l = findChild<QWidget*>("lblCOTACAO_DIA")) l->setVisible(mostra);
  return mostra;
}

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  // A blank edit is let through without a message, and the company name already in the record
  // stays.
  if (!Editando(q) || RetiraEspacos(Edits.at("CODIGO_EMPRESA")->Text()).empty()) return;
  // Has to precede the name lookup: it throws for a company that is not permitted, and the name is
  // then not written.
  VerificaEmpresaPermitida(q.FieldByName("CODIGO_EMPRESA").Value(), "CODIGO_EMPRESA");
  q.FieldByName("RAZAO_SOCIAL_EMPRESA")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "",
                                q.FieldByName("CODIGO_EMPRESA").Value()));
}

// Same steps as DBEdit20Exit for the local company; its name also comes from EMPRESA, searched by
// CODIGO_EMPRESA with the local code.
void TF_Titulo_Pagar_Detalhe::DBEdit13Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  if (!Editando(q) || RetiraEspacos(Edits.at("CODIGO_EMPRESA_LOCAL")->Text()).empty()) return;
  VerificaEmpresaPermitida(q.FieldByName("CODIGO_EMPRESA_LOCAL").Value(), "CODIGO_EMPRESA_LOCAL");
  q.FieldByName("RAZAO_SOCIAL_LOCAL")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "",
                                q.FieldByName("CODIGO_EMPRESA_LOCAL").Value()));
}

// Returns quietly when the company is permitted. A null company matches no row in SQL and is
// therefore refused like an unknown one.
void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(const Variant& empresa,
                                                       const std::string& coluna) {
  if (!conn_
           .SelectValue("SELECT 1 FROM KAPRO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :E",
                        {empresa})
           .IsNullOrEmpty())
    return;
  // The focus is moved before the throw, since nothing after it would run. The message travels in
  // the exception, with no dialog opened here.
  FocaCampo(coluna);
  throw Exception("Empresa não permitida!");
}

// Unlike the other code lookups, a blank species is not let through: the description stays null
// and the refusal below applies.
void TF_Titulo_Pagar_Detalhe::DBEdit15Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  const std::string codigo = RetiraEspacos(Edits.at("CODIGO_ESPECIE")->Text());
  Variant descricao;
  // The permission is part of the query, so a species that exists but is not granted to the
  // session user gives the same result as a missing one.
  if (!codigo.empty() && Editando(q))
    descricao = conn_.SelectValue(std::string("SELECT E.DESCRICAO FROM KAPRO_FIN.ESPECIE_TITULO "
                                              "E WHERE E.CODIGO_ESPECIE = :C AND ") +
                                      kEspeciePermitida,
                                  {Variant(codigo)});
  if (descricao.IsNullOrEmpty()) {
    ui::MessageDlg("Espécie de título não permitida para o usuário! Por favor, verifique!",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    // The code is cleared along with its description, so the record does not keep a species that
    // was refused.
    if (Editando(q)) {
      q.FieldByName("CODIGO_ESPECIE").Clear();
      q.FieldByName("DESCRICAO_ESPECIE_TITULO").Clear();
    }
    FocaCampo("CODIGO_ESPECIE");
    Abort();
  }
  q.FieldByName("DESCRICAO_ESPECIE_TITULO").SetValue(descricao);
}

void TF_Titulo_Pagar_Detalhe::DBEdit2Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  if (!Editando(q) || RetiraEspacos(Edits.at("CODIGO_FORNECEDOR")->Text()).empty()) return;
  // Only an active supplier returns a row. No row therefore means either an unknown code or an
  // inactive supplier, and the branch below tells them apart.
  auto st = conn_.Prepare(
      "SELECT RAZAO_SOCIAL, CGC, TIPO_PESSOA, ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE "
      "CODIGO_FORNECEDOR = :F AND SITUACAO = 'A'");
  st->SetParam("F", q.FieldByName("CODIGO_FORNECEDOR").Value());
  st->Execute();
  if (!st->Next()) {
    st->Close();
    q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Clear();
    // A supplier without a row is refused here (the save refuses it in its own words); an
    // inactive one only loses its name.
    try {
      // Caught only to bring the focus back to the supplier; the rethrow keeps the action aborted.
      RecusaCodigoNaoCadastrado(conn_, q.FieldByName("CODIGO_FORNECEDOR"), "Fornecedor",
                                "KAPRO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR");
    } catch (const EAbort&) {
      FocaCampo("CODIGO_FORNECEDOR");
      throw;
    }
    return;
  }
  q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetValue(st->Value(0));
  q.FieldByName("CGC_FORNECEDOR").SetValue(st->Value(1));
  q.FieldByName("TIPO_PESSOA_FORNECEDOR").SetValue(st->Value(2));
  const Variant entidade = st->Value(3);
  st->Close();
  // The supplier row may be active while its entity is not, hence this second check. The name, tax
  // number and person type have already been written at this point and Abort does not undo them.
  if (!entidade.IsNullOrEmpty() && EntidadeAtiva(conn_, entidade.AsFloat()) == 0) {
    ui::MessageDlg(
        "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
        "Entidades! ",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    FocaCampo("CODIGO_FORNECEDOR");
    Abort();
  }
}

// Only fills in the bank's name; nothing here stops the user from leaving the field.
void TF_Titulo_Pagar_Detalhe::DBEdit10Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  if (!Editando(q) || RetiraEspacos(Edits.at("CODIGO_BANCO")->Text()).empty()) return;
  q.FieldByName("NOME_BANCO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "",
                                q.FieldByName("CODIGO_BANCO").Value()));
}

// Suggests the original due date as the due date. It never overwrites a date already filled, nor
// writes one when the due date edit is disabled.
void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  if (!Editando(q) || !Edits.at("DATA_VENCIMENTO")->isEnabled()) return;
  if (q.FieldByName("DATA_VENCIMENTO").IsNull() &&
      !q.FieldByName("DATA_VENCIMENTO_ORIGINAL").IsNull())
    q.FieldByName("DATA_VENCIMENTO").SetValue(q.FieldByName("DATA_VENCIMENTO_ORIGINAL").Value());
}

// The contract is checked only for origin "T", the one for which RG_OrigemChange shows the field.
void TF_Titulo_Pagar_Detalhe::DBEdit18Exit() {
  data::Query& q = lista_.Q_TituloPagar;
  if (!Editando(q) || q.FieldByName("ORIGEM").AsString() != "T" ||
      RetiraEspacos(Edits.at("ID_CONTRATO")->Text()).empty())
    return;
  if (!pagar::ContratoDoFornecedor(conn_, q.FieldByName("ID_CONTRATO").Value(),
                                   q.FieldByName("CODIGO_FORNECEDOR").Value())) {
    ui::MessageDlg("Este contrato não pertence a este fornecedor !", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    FocaCampo("ID_CONTRATO");
    Abort();
  }
}

// Fills in the favoured party's name, tax number and account from the accounts registered by the
// title's supplier. A blank, zero or negative code is left unchecked.
void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit() {
  data::Query& q = lista_.Q_TituloPagar;
  if (!Editando(q) || Num(q.FieldByName("CODIGO_FAVORECIDO").Value()) <= 0) return;
  // F is the holder of the account and F2 the supplier that registered it; both must match. If the
  // holder has several accounts, the one with the lowest ID_CONTA_CORRENTE_ENTIDADE is used, as
  // only the first row is read. The left join keeps an account whose bank is not registered.
  auto st = conn_.Prepare(
      std::string("SELECT F.RAZAO_SOCIAL, F.CGC, CCE.CODIGO_BANCO, CCE.AGENCIA, "
                  "CCE.DIGITO_AGENCIA, CCE.CONTA, CCE.DIGITO_CONTA, BC.NOME, "
                  "CCE.TIPO_PESSOA_FAVORECIDO, CCE.ID_CONTA_CORRENTE_ENTIDADE ") +
      kFavorecidosDe +
      "LEFT JOIN KAPRO_FIN.BANCO BC ON BC.CODIGO_BANCO = CCE.CODIGO_BANCO WHERE "
      "F.CODIGO_FORNECEDOR = :FAVORECIDO AND F2.CODIGO_FORNECEDOR = :FORNECEDOR ORDER BY "
      "CCE.ID_CONTA_CORRENTE_ENTIDADE");
  st->SetParam("FAVORECIDO", q.FieldByName("CODIGO_FAVORECIDO").Value());
  st->SetParam("FORNECEDOR", q.FieldByName("CODIGO_FORNECEDOR").Value());
  st->Execute();
  if (!st->Next()) {
    for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV",
                          "CONTA_CORRENTE_FAV"})
      q.FieldByName(c).Clear();
    ui::MessageDlg("Favorecido inválido, ou não ativo no Sistema!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    FocaCampo("CODIGO_FAVORECIDO");
    Abort();
  }
  auto txt = [&](int i) { return st->AsString(i); };
  q.FieldByName("RAZAO_FAVORECIDO").SetValue(st->Value(0));
  q.FieldByName("CGC_FAVORECIDO").SetValue(st->Value(1));
  // Joined text for display: bank code 1 with name X becomes "1-X". The same parts also go one by
  // one into the _CCE fields below, so the text need not be split again.
  q.FieldByName("BANCO_FAV").SetAsString(txt(2) + "-" + txt(7));
  q.FieldByName("CODIGO_AGENCIA_FAV").SetAsString(txt(3) + "-" + txt(4));
  q.FieldByName("CONTA_CORRENTE_FAV").SetAsString(txt(5) + "-" + txt(6));
  q.FieldByName("CODIGO_BANCO_FAVORECIDO_CCE").SetValue(st->Value(2));
  q.FieldByName("AGENCIA_FAVORECIDO_CCE").SetValue(st->Value(3));
  q.FieldByName("DIGITO_AGENCIA_CCE").SetValue(st->Value(4));
  q.FieldByName("CONTA_FAVORECIDO_CCE").SetValue(st->Value(5));
  q.FieldByName("DIGITO_CONTA_FAVORECIDO_CCE").SetValue(st->Value(6));
  q.FieldByName("TIPO_PESSOA_FAVORECIDO_CCE").SetValue(st->Value(8));
  // Must follow the writing of TIPO_PESSOA_FAVORECIDO_CCE, which it reads to choose the label.
  MascaraFavorecido();
}

void TF_Titulo_Pagar_Detalhe::MascaraFavorecido() {
  const std::string tipo =
      lista_.Q_TituloPagar.FieldByName("TIPO_PESSOA_FAVORECIDO_CCE").AsString();
  // Any type other than "J", blank included, is labelled CPF.
  if (lblCNPJ != nullptr) lblCNPJ->setText(tipo == "J" ? "CNPJ" : "CPF");
}

// Shows the fields that belong to the origin held in the record. It changes no data, so it can be
// called whenever the displayed title or its origin changes.
void TF_Titulo_Pagar_Detalhe::RG_OrigemChange() {
  data::Query& q = lista_.Q_TituloPagar;
  const std::string origem = q.FieldByName("ORIGEM").AsString();
  const int nota = PageControl1->indexOf(TabNotaEntrada);
  PageControl1->setTabVisible(nota, origem == "M" || origem == "T" || origem == "A");
  // CONTRATO_CAMBIO blank or zero shows the contract; any other number hides it even for origin
  // "T".
  const bool contrato = origem == "T" && Num(q.FieldByName("CONTRATO_CAMBIO").Value()) == 0;
  Edits.at("ID_CONTRATO")->setVisible(contrato);
  Botoes.at("ID_CONTRATO")->setVisible(contrato);
  if (QWidget* l = findChild<QWidget*>("lblID_CONTRATO")) l->setVisible(contrato);
  const bool documento = origem == "C";
  Edits.at("DOCUMENTO")->setVisible(documento);
  Botoes.at("DOCUMENTO")->setVisible(documento);
  if (QWidget* l = findChild<QWidget*>("lblDOCUMENTO")) l->setVisible(documento);
}

// Works from the text in the edit and writes nothing to the record, so it needs no edit state. An
// empty text clears the description.
void TF_Titulo_Pagar_Detalhe::edtOrdemExpExit() {
  const std::string ordem = RetiraEspacos(Edits.at("ID_ORDEM_VENDA")->Text());
  lblOrdemVenda->setText(
      ordem.empty()
          ? QString()
          : QString::fromStdString(BuscaValorCampo(conn_, "KAPRO_VEN.ORDEM_VENDA", "DESCRICAO",
                                                   "ID_ORDEM_VENDA", "", Variant(ordem))
                                       .AsString()));
}

// Counterpart of edtOrdemExpExit that takes the order from the record instead of the edit, for
// when nothing was typed.
void TF_Titulo_Pagar_Detalhe::MostraOrdemVenda() {
  const Variant ordem = lista_.Q_TituloPagar.FieldByName("ID_ORDEM_VENDA").Value();
  lblOrdemVenda->setText(
      ordem.IsNullOrEmpty()
          ? QString()
          : QString::fromStdString(BuscaValorCampo(conn_, "KAPRO_VEN.ORDEM_VENDA", "DESCRICAO",
                                                   "ID_ORDEM_VENDA", "", ordem)
                                       .AsString()));
}

// One linked receipt is enough for true. The inner join leaves out transactions of this title that
// have no matching receipt.
bool TF_Titulo_Pagar_Detalhe::CompensadoComReceber() {
  // The receipts of receivables that a compensation posted against the title (the
  // compensation's own record: every such row is a compensation).
  return Num(conn_.SelectValue(
             "SELECT COUNT(*) FROM KAPRO_FIN.TRANSACAO_RECEBER_PAGAR TRP INNER JOIN "
             "KAPRO_FIN.RECEBIMENTO_FATURA RF ON RF.SEQUENCIAL_RECEBIMENTO_FATURA = "
             "TRP.SEQUENCIAL_RECEBIMENTO_FATURA WHERE TRP.SEQUENCIAL_TITULO_PAGAR = :T",
             {Variant(Chave())})) > 0;
}

}  // namespace kapro
