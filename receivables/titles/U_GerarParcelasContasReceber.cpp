/*
 * Asks how many installments to make and how they are spaced, then has the detail form create
 * them. The radio choice decides whether the days box counts, and the user confirms before
 * GeraParcelas is called. The key and number of the last title stay in public fields, where a
 * caller can read them while the form remains open.
 */
#include "receivables/titles/U_GerarParcelasContasReceber.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"

namespace kapro {

TF_GerarParcelasContasReceber::TF_GerarParcelasContasReceber(
    TF_Titulo_Receber_Novo_Detalhe& detalhe, data::DataSource& titulo)
    : TF_Single_Form(&detalhe), detalhe_(detalhe) {
  setObjectName("F_GerarParcelasContasReceber");
  SetCaption("Gerar Parcelas Contas Receber");
  B_OK = ToolBar1->AddButton("B_OK", "&OK");
  B_OK->setToolTip("Grava e fecha a tela");
  QWidget* c = Client();
  Label1 = new ui::Label("Label1", "Parcelas", c);
  Edit1 = new ui::Edit("Edit1", c);
  Label2 = new ui::Label("Label2", "Prazo", c);
  RadiveRadioGroup1 = new ui::RadioGroup("RadiveRadioGroup1", "", c);
  RadiveRadioGroup1->SetItems({"Fixo", "Projeção Dias"});
  Label3 = new ui::Label("Label3", "", c);
  Edit2 = new ui::Edit("Edit2", c);
  Edit2->SetText("30");
  Label4 = new ui::Label("Label4", "Valor Parcela", c);
  Label7 = new ui::Label("Label7", "", c);
  Label5 = new ui::Label("Label5", "Valor Total Parcela", c);
  Label8 = new ui::Label("Label8", "", c);
  Label6 = new ui::Label("Label6", "Valor Contrato", c);
  DBText1 = new ui::DBText("DBText1", c);
  DBText1->SetDataSource(&titulo);
  DBText1->SetDataField("VALOR");
  ui::Lay(c, ui::Column({ui::Fields({{Label1, {ui::Chars(Edit1, 6)}},
                                     {Label2, {RadiveRadioGroup1, Label3, ui::Chars(Edit2, 6)}},
                                     {Label4, {ui::Chars(Label7, 14)}},
                                     {Label5, {ui::Chars(Label8, 14)}},
                                     {Label6, {ui::Chars(DBText1, 14)}}}),
                         ui::Stretch()}));
  RadiveRadioGroup1->OnClick = [this] { RadiveRadioGroup1Click(); };
  Edit1->OnExit = [this] { Edit1Exit(); };
  B_OK->OnClick = [this] { B_OKClick(); };
  BindSingleFormEvents(this);
}

TF_GerarParcelasContasReceber::~TF_GerarParcelasContasReceber() {
  DestroyControls();
}

void TF_GerarParcelasContasReceber::FormShow() {
  TF_Single_Form::FormShow();
  v_new_sequencial = 0;
}

void TF_GerarParcelasContasReceber::RadiveRadioGroup1Click() {
  // Item 0 is the fixed term; any other index counts as an interval in days, here and in B_OKClick
  // alike.
  const bool fixo = RadiveRadioGroup1->ItemIndex() == 0;
  Label3->setVisible(fixo);
  Edit2->setVisible(!fixo);
}

void TF_GerarParcelasContasReceber::Edit1Exit() {
  if (RetiraEspacos(Edit1->Text()).empty()) {
    ExibeMensagem("Digite a quantidade de parcelas !", TtipoMensagem::erro);
    Edit1->setFocus();
    return;
  }
  Label4->show();
}

void TF_GerarParcelasContasReceber::B_OKClick() {
  // Edit1Exit runs only when the box loses the focus, so OK tests the count for itself.
  if (RetiraEspacos(Edit1->Text()).empty()) {
    ExibeMensagem("Digite a quantidade de parcelas !", TtipoMensagem::erro);
    Edit1->setFocus();
    return;
  }
  // The cast cuts decimals: a count of 3.7 asks for 3 installments.
  const int n = static_cast<int>(StrToFloat(Edit1->Text()));
  const bool fixo = RadiveRadioGroup1->ItemIndex() == 0;
  if (ui::MessageDlg("Confirma a criação das parcelas?", ui::MsgDlgType::Information,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // With the fixed term Edit2 is hidden and not read, so text left in it has no effect and the
  // interval goes as 0.
  const int dias = fixo ? 0 : static_cast<int>(StrToFloat(Edit2->Text()));
  // Zeroed before the call, so an exception or an empty result leaves 0 behind. v_numero_titulo is
  // not cleared with it and belongs to this run only while the key is not 0.
  v_new_sequencial = 0;
  const ResultadoParcelas r = detalhe_.GeraParcelas(n, fixo, dias);
  if (r.Chaves.empty()) return;
  v_new_sequencial = r.Chaves.back();
  v_numero_titulo = r.Numeros.back();
  ExibeMensagem("Parcelas geradas com sucesso !", TtipoMensagem::alerta);
  Edit1->setFocus();
}

}  // namespace kapro
