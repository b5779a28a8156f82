/*
 * Lets the user pick an existing invoice for the billing form's current load list, by search or by
 * typed number, and hands its id back in a public field. The dialog borrows the billing form,
 * whose Q_Romaneio must stand on the wanted load list, since that row is read again at every
 * search and check. Both ways of picking end in the same eligibility check, which sets or clears
 * the number, the id and the description together. Confirming leaves the id for the caller, while
 * the exit button zeroes it.
 */
#include "billing/faturamento/U_FaturamentoAntecipadoContainer.h"

#include <memory>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The invoices the load list (:ROMANEIO) may be tied to.
const char* const kElegiveis =
    " FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = "
    "NS.ID_NOTA_FISCAL WHERE (NF.SITUACAO = 'A' OR (NF.SITUACAO = 'D' AND NVL(NF.FORMA_EMISSAO, "
    "1) <> 1)) AND NS.CODIGO_CLIENTE IN (SELECT PE.CODIGO_CLIENTE FROM KAPRO_VEN.PEDIDO PE WHERE "
    "PE.SEQUENCIAL_ROMANEIO = :ROMANEIO) AND NS.SEQUENCIAL_PEDIDO_FATURADO IS NULL AND NOT "
    "EXISTS (SELECT 1 FROM KAPRO_VEN.CONTAINER C WHERE C.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO)";

// Strips white space at both ends, so a field holding only blanks counts as empty.
std::string Trim(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

}  // namespace

TF_FaturamentoAntecipadoContainer::TF_FaturamentoAntecipadoContainer(db::Connection& conn,
                                                                     TF_Faturamento& faturamento,
                                                                     QWidget* owner)
    : TF_Single_Form5(owner), conn_(conn), faturamento_(faturamento) {
  setObjectName("F_FaturamentoAntecipadoContainer");
  SetCaption("Faturamento Antecipado");
  btnConfirmar =
      ToolBar1->AddButton("btnConfirmar", "&Confirmar", "Confirmar Faturamento Antecipado", 80);
  // Nothing is tested here: the caller reads SequencialNotaFiscalAntecipada after the Ok and has
  // to expect 0.
  btnConfirmar->OnClick = [this] { SetModalResult(ui::ModalResult::Ok); };
  lblEmpresa = new ui::Label("lblEmpresa", "", Client());
  chkPeriodo = new ui::CheckBox("chkPeriodo", "Período", Client());
  chkPeriodo->setChecked(true);
  edtDataInicial = new ui::Edit("edtDataInicial", Client());
  edtDataFinal = new ui::Edit("edtDataFinal", Client());
  edtNotaFiscal = new ui::Edit("edtNotaFiscal", Client());
  btnNotaFiscal = new ui::SpeedButton("btnNotaFiscal", "", Client());
  ui::SetGlyph(btnNotaFiscal, ui::Glyph::Ellipsis);
  txtNotaFiscal = new ui::Label("txtNotaFiscal", "", Client());
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields({{"lblEmpresaLegenda", "Empresa", {ui::Grow(lblEmpresa)}},
                       {chkPeriodo,
                        {ui::Chars(edtDataInicial, 10), ui::Caption("lblAte", "a"),
                         ui::Chars(edtDataFinal, 10), ui::Stretch()}},
                       {"lblNotaFiscal",
                        "Nota Fiscal",
                        {ui::Chars(edtNotaFiscal, 10), btnNotaFiscal, ui::Grow(txtNotaFiscal)}}}),
           ui::Stretch()}));
  // The clicked signal comes from the user and not from setChecked, so the initial tick above does
  // not run the handler. Code that changes the box has to call chkPeriodoClick itself.
  QObject::connect(chkPeriodo, &QCheckBox::clicked, this, [this] { chkPeriodoClick(); });
  btnNotaFiscal->OnClick = [this] { RunAction([this] { btnNotaFiscalClick(); }); };
  edtNotaFiscal->OnExit = [this] { RunAction([this] { edtNotaFiscalExit(); }); };
  edtNotaFiscal->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) {
      key = 0;
      RunAction([this] { btnNotaFiscalClick(); });
    }
  };
  resize(520, 180);
}

TF_FaturamentoAntecipadoContainer::~TF_FaturamentoAntecipadoContainer() {
  DestroyControls();
}

// Drops the id left by an earlier showing. The company name needs an open, non-empty Q_Empresa
// that has the column; otherwise the label stays blank.
void TF_FaturamentoAntecipadoContainer::FormShow() {
  TF_Single_Form5::FormShow();
  SequencialNotaFiscalAntecipada = 0;
  data::Query& e = faturamento_.Q_Empresa;
  lblEmpresa->setText(e.Active() && !e.IsEmpty() && e.FindField("RAZAO_SOCIAL")
                          ? QString::fromStdString(e.FieldByName("RAZAO_SOCIAL").AsString())
                          : QString());
}

// Unticking also empties both dates, because the search decides on its date filter from the texts
// alone. Ticking again gives back editable but empty fields.
void TF_FaturamentoAntecipadoContainer::chkPeriodoClick() {
  const bool periodo = chkPeriodo->isChecked();
  for (ui::Edit* e : {edtDataInicial, edtDataFinal}) {
    e->setReadOnly(!periodo);
    e->setBackgroundRole(periodo ? QPalette::Base : QPalette::Button);
    if (!periodo) e->clear();
  }
}

// Searches the eligible invoices and passes the chosen one through Valida. With the period ticked
// both dates must parse, or the search does not open.
void TF_FaturamentoAntecipadoContainer::btnNotaFiscalClick() {
  TDateTime inicio, fim;
  const bool temInicio = TryStrToDate(Trim(edtDataInicial->Text()), inicio);
  const bool temFim = TryStrToDate(Trim(edtDataFinal->Text()), fim);
  if (chkPeriodo->isChecked() && (!temInicio || !temFim)) {
    ui::MessageDlg(
        "ATENÇÃO! É necessário preencher a Data Inicial e a Data Final. Por favor verifique.",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    edtDataInicial->setFocus();
    return;
  }
  // The search dialog takes a text: only numbers and dates the program formats go in it.
  std::string sql = std::string(
                        "SELECT NS.SEQUENCIAL_NOTA_SAIDA \"Código\", NS.NOTA_SAIDA \"Nota Saída\", "
                        "NS.DATA_SAIDA \"Data Saída\"") +
                    kElegiveis;
  // Puts the load list's number where the parameter stood, as the dialog takes finished text. The
  // 9 is the length of ":ROMANEIO", which occurs once in the statement; for load list 1234 the
  // condition ends in "= 1234)".
  sql.replace(
      sql.find(":ROMANEIO"), 9,
      FormatFloat("0", faturamento_.Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat()));
  // TRUNC drops the time of day, so an invoice that left at 15:30 on the final date is still
  // inside the period.
  if (temInicio && temFim)
    sql += " AND TRUNC(NS.DATA_SAIDA) BETWEEN TO_DATE('" + FormatDateTime("dd/mm/yyyy", inicio) +
           "', 'DD/MM/YYYY') AND TO_DATE('" + FormatDateTime("dd/mm/yyyy", fim) +
           "', 'DD/MM/YYYY')";
  sql += " ORDER BY NS.DATA_SAIDA DESC";
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  // The first column, SEQUENCIAL_NOTA_SAIDA, is what Open returns and what is stored as the id
  // below, so it has to stay first in the SELECT.
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 4;
  const Variant escolhida = pesquisa.Open(a);
  // Leaving the search without a choice keeps whatever invoice was accepted before.
  if (escolhida.IsNullOrEmpty()) return;
  SequencialNotaFiscalAntecipada = escolhida.AsFloat();
  Valida(true);
}

void TF_FaturamentoAntecipadoContainer::edtNotaFiscalExit() {
  if (Trim(edtNotaFiscal->Text()).empty()) return;
  Valida(false);
}

// Looks the invoice up under the eligibility conditions, by id after a search (escolhida) or by
// the typed number. The id must already be in SequencialNotaFiscalAntecipada in the first case, as
// it is bound from there. The period is not applied, so a typed number outside the dates can be
// accepted.
void TF_FaturamentoAntecipadoContainer::Valida(bool escolhida) {
  std::string sql = std::string(
                        "SELECT NS.NOTA_SAIDA, NS.SEQUENCIAL_NOTA_SAIDA, TO_CHAR(NS.DATA_SAIDA, "
                        "'DD/MM/YYYY')") +
                    kElegiveis;
  sql += escolhida ? " AND NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL" : " AND NS.NOTA_SAIDA = :NOTA";
  // A number may match several invoices; only the first row is used, so of number 500 dated
  // 10/03/2024 and 02/01/2023 the 2024 one is taken and shown as "500-10/03/2024".
  auto st = conn_.Prepare(sql + " ORDER BY NS.DATA_SAIDA DESC");
  st->SetParam("ROMANEIO", faturamento_.Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").Value());
  if (escolhida)
    st->SetParam("SEQUENCIAL", Variant(SequencialNotaFiscalAntecipada));
  else
    st->SetParam("NOTA", Variant(Trim(edtNotaFiscal->Text())));
  st->Execute();
  if (st->Next()) {
    edtNotaFiscal->SetText(st->Value(0).AsString());
    SequencialNotaFiscalAntecipada = st->AsFloat(1);
    txtNotaFiscal->setText(
        QString::fromStdString(st->Value(0).AsString() + "-" + st->Value(2).AsString()));
    return;
  }
  // A failed check also discards the previous choice, so no id remains without its number on
  // screen. The emptied field makes the next exit return at once instead of warning again.
  SequencialNotaFiscalAntecipada = 0;
  edtNotaFiscal->clear();
  txtNotaFiscal->clear();
  ui::MessageDlg("ATENÇÃO! Nota Fiscal não localizada. Por favor verifique.",
                 ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

// Zeroes the id before closing, so leaving this way never hands back an invoice accepted earlier.
void TF_FaturamentoAntecipadoContainer::B_SairClick() {
  SequencialNotaFiscalAntecipada = 0;
  Close();
}

}  // namespace kapro

namespace kapro {

namespace {

// As billing opens it for its current load list.
const RegistraForm kAntecipado(
    "TF_FaturamentoAntecipadoContainer", {"SEQUENCIAL_ROMANEIO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // Builds a whole billing form first, because the dialog takes its company and load list from
      // that form's queries. The page and the four state boxes are set before the search runs.
      const double romaneio = ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO");
      std::unique_ptr<TF_Faturamento> f(ui::CreateForm<TF_Faturamento>(conn));
      f->FormShow();
      f->pgcPrincipal->SetActivePage(f->tbsFaturamento);
      for (ui::CheckBox* c : {f->cbPendentes, f->cbAptosFaturar, f->cbFaturados, f->cbAutorizados})
        c->setChecked(true);
      f->b_executaClick();
      // Locate does more than test existence: it places Q_Romaneio on the row the dialog will
      // read.
      if (!f->Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(romaneio)}))
        throw Exception("não há romaneio " + FormatFloat("0", romaneio));
      // Declared after f, so it is destroyed first and its reference to the billing form stays
      // valid throughout.
      TF_FaturamentoAntecipadoContainer d(conn, *f);
      d.ShowModal();
    });

}  // namespace

}  // namespace kapro
