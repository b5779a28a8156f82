// Installments of a payable title: the generation dialog and the detail form's button.
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/auxiliares_detalhe_pagar.h"
#include "payables/regras_modalidade.h"
#include "payables/relatorios_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

using namespace detalhe_pagar;

// Builds the dialog with its defaults: one installment, mode 2 ("Projeção Dias") with 30 days
// between due dates, and the origin kept. The title key, first due date, company and issue date
// are not set here; b_parcelaClick fills them in before ShowModal.
TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(db::Connection& conn, QWidget* owner)
    : TF_Global_Form(owner), conn_(conn) {
  setObjectName("F_GerarParcelasContasPagar");
  SetCaption("Gerar Parcelas Contas Pagar");
  resize(460, 300);
  B_OK = ToolBar1->AddButton("B_OK", "&OK", "Grava e fecha a tela");
  Edit1 = new ui::Edit("Edit1", Client());
  Edit1->SetText("1");
  Label7 = new ui::Label("Label7", "", Client());
  RadiveRadioGroup1 = new ui::RadioGroup("RadiveRadioGroup1", "Vencimento", Client());
  // The order of these items matters: RadiveRadioGroup1Click tests the indexes 0 and 2, and
  // B_OKClick casts the index straight to pagar::ModoVencimento.
  RadiveRadioGroup1->SetItems({"Data Fixa", "Dia Fixo", "Projeção Dias"});
  RadiveRadioGroup1->SetItemIndex(2);
  cxDateEdit1 = new ui::Edit("cxDateEdit1", Client());
  Edit2 = new ui::Edit("Edit2", Client());
  Edit2->SetText("30");
  cxRadioGroup1 = new ui::RadioGroup("cxRadioGroup1", "Origem", Client());
  cxRadioGroup1->SetItems({"Manter  Origem", "Previsão"});
  cxRadioGroup1->SetItemIndex(0);
  Panel2 = new ui::Panel("Panel2", Client());
  EditEmpresaLocal = new ui::Edit("EditEmpresaLocal", Panel2);
  B_Local = new ui::SpeedButton("B_Local", "...", Panel2);
  Label10 = new ui::Label("Label10", "", Panel2);
  cxDateEdit2 = new ui::Edit("cxDateEdit2", Panel2);
  ui::Lay(
      Panel2,
      ui::Fields({{"Label8", "Local", {ui::Chars(EditEmpresaLocal, 6), B_Local, ui::Grow(Label10)}},
                  {"Label9", "Emissão", {ui::Chars(cxDateEdit2, 10)}}}));
  ui::Lay(Client(), ui::Column({ui::Fields({{"lblParcelas", "Parcelas", {ui::Chars(Edit1, 6)}},
                                            {"lblValor", "Valor", {ui::Chars(Label7, 16)}},
                                            {"lblData", "Data", {ui::Chars(cxDateEdit1, 10)}},
                                            {"lblPrazo", "Prazo", {ui::Chars(Edit2, 6)}}}),
                                RadiveRadioGroup1, cxRadioGroup1, Panel2}));
  B_OK->OnClick = [this] { B_OKClick(); };
  B_Local->OnClick = [this] { B_LocalClick(); };
  RadiveRadioGroup1->OnClick = [this] { RadiveRadioGroup1Click(); };
  cxRadioGroup1->OnClick = [this] { cxRadioGroup1Click(); };
  EditEmpresaLocal->OnExit = [this] { EditEmpresaLocalExit(); };
  EditEmpresaLocal->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) B_LocalClick();
  };
  Edit1->OnExit = [this] { Edit1Exit(); };
  OnShow = [this] { FormShow(); };
}

void TF_GerarParcelasContasPagar::FormShow() {
  double n = 0;
  if (TryStrToFloat(RetiraEspacos(Edit1->Text()), n)) Edit1->SetText(FormatFloat("####", n));
  // Zero means that nothing was generated. b_parcelaClick reads this after the dialog closes and
  // then falls back to the source title.
  v_new_sequencial = 0;
  cxRadioGroup1->SetItemIndex(0);
  Panel2->setVisible(false);
  // Called by hand so that the date and days fields match the selected mode from the first
  // display.
  RadiveRadioGroup1Click();
}

// Mode 0 shows the base date (the first due date again), mode 2 the days between installments;
// mode 1 counts months from the base date it keeps.
void TF_GerarParcelasContasPagar::RadiveRadioGroup1Click() {
  const int modo = RadiveRadioGroup1->ItemIndex();
  // Choosing mode 0 replaces whatever date was typed before. The other modes leave the text alone,
  // so a date edited in mode 0 stays as the base after switching to mode 1.
  if (modo == 0) cxDateEdit1->SetText(PrimeiroVencimento);
  // The captions are created inside ui::Fields and have no member pointer, so both widgets of a
  // row are found by object name. A renamed widget would be skipped silently and stay visible in
  // every mode.
  for (const char* nome : {"lblData", "cxDateEdit1"})
    if (auto* w = findChild<QWidget*>(nome)) w->setVisible(modo == 0);
  for (const char* nome : {"lblPrazo", "Edit2"})
    if (auto* w = findChild<QWidget*>(nome)) w->setVisible(modo == 2);
}

void TF_GerarParcelasContasPagar::cxRadioGroup1Click() {
  const bool previsao = cxRadioGroup1->ItemIndex() == 1;
  Panel2->setVisible(previsao);
  if (!previsao) return;
  // The caller's values are loaded again each time "Previsão" is clicked, which discards earlier
  // edits in the panel.
  EditEmpresaLocal->SetText(EmpresaLocal);
  Label10->setText(QString::fromStdString(RazaoSocialLocal));
  cxDateEdit2->SetText(Emissao);
}

void TF_GerarParcelasContasPagar::B_LocalClick() {
  PesquisaArgs a;
  a.SQL = kSqlEmpresas;
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  const Variant escolhido = pesquisa.Open(a);
  if (escolhido.IsNullOrEmpty()) return;
  EditEmpresaLocal->SetText(escolhido.AsString());
  // Runs the exit handler directly so that the company name beside the code follows the chosen
  // row.
  EditEmpresaLocalExit();
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit() {
  double codigo = 0;
  // Text that is not a number skips the lookup and clears the name, while the typed code stays in
  // the field.
  const bool numero = TryStrToFloat(RetiraEspacos(EditEmpresaLocal->Text()), codigo);
  const Variant nome = numero ? BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL",
                                                "CODIGO_EMPRESA", "", Variant(codigo))
                              : Variant::Null();
  Label10->setText(QString::fromStdString(nome.IsNull() ? std::string() : nome.AsString()));
}

void TF_GerarParcelasContasPagar::Edit1Exit() {
  if (!RetiraEspacos(Edit1->Text()).empty()) return;
  ui::MessageDlg("Digite a quantidade de parcelas !", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  Edit1->setFocus();
}

void TF_GerarParcelasContasPagar::B_OKClick() {
  // Pressing OK with a blank quantity shows the same message as leaving the field, then Abort
  // stops the click before anything is asked or written.
  if (RetiraEspacos(Edit1->Text()).empty()) {
    Edit1Exit();
    Abort();
  }
  pagar::PedidoParcelas p;
  p.Origem = Titulo;
  p.Quantidade = static_cast<int>(StrToInt(RetiraEspacos(Edit1->Text())));
  if (p.Quantidade <= 0) return;  // nothing to create, nothing to report
  if (ui::MessageDlg("Confirma a criação das parcelas?", ui::MsgDlgType::Information,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  p.Modo = static_cast<pagar::ModoVencimento>(RadiveRadioGroup1->ItemIndex());
  // The base date is read in all three modes, even when the field is hidden, so it must already
  // hold a date when OK is pressed.
  p.DataBase = StrToDate(cxDateEdit1->Text());
  // Text that is not a number counts as 30 days, and a fraction is cut off, so a value of 15.9
  // gives 15.
  p.Dias = static_cast<int>(StrToFloatDef(Edit2->Text(), 30));
  p.Previsao = cxRadioGroup1->ItemIndex() == 1;
  if (p.Previsao) {
    // The company and issue date are sent only for "Previsão", and a blank field leaves the
    // request's default value in place.
    if (!RetiraEspacos(EditEmpresaLocal->Text()).empty())
      p.EmpresaLocal = Variant(StrToFloat(EditEmpresaLocal->Text()));
    if (!RetiraEspacos(cxDateEdit2->Text()).empty())
      p.Emissao = Variant(StrToDate(cxDateEdit2->Text()));
  }
  // Cleared before the call so that a failed run cannot leave the key of an earlier one for the
  // caller to open.
  v_new_sequencial = 0;
  const pagar::ResultadoParcelas r = pagar::GeraParcelas(conn_, p);
  if (r.Motivo) RecusaTitulo(r.Motivo);
  // Keeps the last key returned: for keys 101, 102 and 103 the detail form will open 103.
  v_new_sequencial = r.Chaves.empty() ? 0 : r.Chaves.back();
  // The last installment's value: the invoice's remainder when it closes the invoice.
  if (!r.Chaves.empty())
    Label7->setText(QString::fromStdString(FormatFloat(
        "##,###,##0.00",
        Num(conn_.SelectValue(
            "SELECT VALOR FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
            {Variant(v_new_sequencial)})))));
  ui::MessageDlg("Parcelas geradas com sucesso !", ui::MsgDlgType::Information,
                 {ui::ModalResult::Ok});
  Edit1->setFocus();
}

void TF_Titulo_Pagar_Detalhe::b_parcelaClick() {
  data::Query& q = lista_.Q_TituloPagar;
  // Checked before costs are generated or anything is saved, so a title without a value leaves
  // this method unchanged.
  if (q.FieldByName("VALOR").IsNull()) {
    ui::MessageDlg("Valor deve ser digitado !", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    FocaCampo("CODIGO_INDICE");
    Abort();
  }
  GeraCustoTituloPagar();
  // GeraParcelas receives only the connection and the title's key, so pending edits have to be
  // saved before the dialog opens.
  if (AtivaOuDesativa) GravaSePreciso();
  TF_GerarParcelasContasPagar dialogo(conn_, this);
  dialogo.Titulo = Chave();
  dialogo.Label7->setText(
      QString::fromStdString(FormatFloat("##,###,##0.00", Num(q.FieldByName("VALOR")))));
  dialogo.PrimeiroVencimento = q.FieldByName("DATA_VENCIMENTO_ORIGINAL").DisplayText();
  // FormShow copies the first due date into the field only in mode 0. The dialog opens in mode 2,
  // so without this line the base date would be blank there and in mode 1.
  dialogo.cxDateEdit1->SetText(dialogo.PrimeiroVencimento);
  dialogo.EmpresaLocal = q.FieldByName("CODIGO_EMPRESA_LOCAL").AsString();
  dialogo.RazaoSocialLocal = q.FieldByName("RAZAO_SOCIAL_LOCAL").AsString();
  dialogo.Emissao = q.FieldByName("DATA_EMISSAO").DisplayText();
  numero = q.FieldByName("NUMERO_TITULO").AsString();
  dialogo.ShowModal();
  // Picks the title to show next: the last installment created, or the current title if the dialog
  // closed without creating one. It is worked out before the query is cancelled and reopened.
  const double k = dialogo.v_new_sequencial != 0 ? dialogo.v_new_sequencial : Chave();
  if (q.State() != data::DataSetState::Browse) q.Cancel();
  // Starts from a blank filter so that earlier list criteria cannot hide the title; only the key
  // restricts the reopened query.
  lista_.Filtro = pagar::Filtro();
  lista_.Filtro.Chave = k;
  lista_.AbreTitulos();
  // Edit mode is entered only if the key found a row. The sub-tables are opened afterwards, once
  // the main query stands on its new title.
  if (!q.IsEmpty()) q.Edit();
  AbreSubTabelas();
  FocaDocumento("DATA_VENCIMENTO_ORIGINAL");
  gerou_parcela = 1;
}

}  // namespace kapro
