/*
 * Sets up the parameter dialog and carries out its outputs: preview, spreadsheet and PDF. The two
 * spreadsheet routes differ: exportar_excel converts each cell by ComoPlanilha and lets errors
 * reach its caller, while exportar_excel2 takes a ready sheet from PlanilhaDoDataSet and turns
 * errors into a message. exportar_relatorio writes nothing itself but passes its arguments on to a
 * modal dialog. As the guard wraps the handlers it finds, FormCreate must run after the preview
 * and print buttons are bound.
 */
#include "framework/reports/C_Print_Form5.h"

#include <filesystem>

#include "core/format.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "framework/reports/U_Preview.h"
#include "framework/reports/U_RelatorioExportar.h"
#include "framework/reports/planilha.h"
#include "platform/data/dataset.h"
#include "platform/print/report_output.h"

namespace kapro {

namespace {

const char* const kSucesso = "Relatório exportado com sucesso";

void Informa(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

// A text column is a text cell (codes keep their leading zeros); any other value as the
// spreadsheet program takes its text: a number when it reads as one, else a date, else the text.
Variant ComoPlanilha(const data::Field& campo) {
  // Null is settled first, since its text would otherwise go on to the number and date tests.
  if (campo.IsNull()) return Variant::Null();
  const std::string texto = campo.AsString();
  // Text columns leave before any parsing: the code "00123" stays "00123", where the number test
  // below would make it 123.
  if (campo.DataType() == data::FieldType::String || campo.DataType() == data::FieldType::Memo)
    return texto;
  double numero = 0;
  // The number test comes before the date test, so a text that both would accept becomes a number.
  if (TryStrToFloat(texto, numero)) return numero;
  TDateTime data;
  if (TryStrToDateTime(texto, data)) return data;
  return texto;
}

}  // namespace

bool ConfirmaSobrescrita(const std::string& caminho) {
  std::error_code erro;
  // The error_code overload does not throw; a path whose state cannot be read counts as absent and
  // brings no question.
  if (!std::filesystem::exists(caminho, erro)) return true;
  return ui::MessageDlg(
             "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?",
             ui::MsgDlgType::Warning,
             {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

TF_Print_Form5::TF_Print_Form5(QWidget* owner) : TF_Global_Form5(owner) {
  setObjectName("F_Print_Form5");
  SetCaption("Relatorio");
  KeyPreview = true;
  B_Visualiza = ToolBar1->AddButton("B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo");
  B_Imprime = ToolBar1->AddButton("B_Imprime", "&Imprime", "Imprimir o relatório");
  B_Exportar = ToolBar1->AddButton("B_Exportar", "E&xportar", "Exportar");
  B_Envia = ToolBar1->AddButton("B_Envia", "&Envia", "Enviar E-mail");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  B_Sair->OnClick = [this] { B_SairClick(); };
  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  Visualiza1 = PopupMenu1->Add("Visualiza1", "&Visualiza", QKeySequence(Qt::CTRL | Qt::Key_L));
  Imprime1 = PopupMenu1->Add("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P));
  Sair1 = PopupMenu1->Add("Sair1", "&Sair", QKeySequence(Qt::Key_Escape));
  Popup = PopupMenu1;
  OnCreate = [this] { FormCreate(); };
}

void TF_Print_Form5::FormCreate() {
  guarda_.Protege(*this, {B_Visualiza, B_Imprime});
}

void TF_Print_Form5::B_ConfiguraClick() {
  ui::Dialogs().Print(ui::PrintSettings{});
}

void TF_Print_Form5::Preview(print::BandReport& report) {
  auto* preview = new TF_Preview(nullptr);
  // The preview has no owner widget, so this deletes it when Execute returns or throws. The report
  // is only lent and must live through the call.
  struct Release {
    TF_Preview* form;
    ~Release() { delete form; }
  } release{preview};
  preview->Execute(report);
}

void TF_Print_Form5::exportar_excel(data::DataSet& Q_Registro, const std::string& caminho,
                                    int NumeroTotalColunas) {
  if (!ConfirmaSobrescrita(caminho)) return;
  if (!Q_Registro.Active()) Q_Registro.Open();
  // Zero stands for all columns, and a larger count is cut to the fields there are: with 8 fields,
  // 0 gives 8, 5 gives 5 and 12 gives 8.
  const int colunas = NumeroTotalColunas != 0
                          ? std::min(NumeroTotalColunas, Q_Registro.FieldCount())
                          : Q_Registro.FieldCount();
  Planilha planilha;
  for (int c = 0; c < colunas; ++c)
    planilha.cabecalhos.push_back(Q_Registro.Fields(c).DisplayName());
  // The walk starts at the first row wherever the cursor stood, and leaves the data set open at
  // its end.
  for (Q_Registro.First(); !Q_Registro.Eof(); Q_Registro.Next()) {
    std::vector<Variant> linha;
    for (int c = 0; c < colunas; ++c) linha.push_back(ComoPlanilha(Q_Registro.Fields(c)));
    planilha.linhas.push_back(std::move(linha));
  }
  GravaXlsx(planilha, caminho);
  Informa(kSucesso);
}

void TF_Print_Form5::exportar_excel2(data::DataSet& Q_Registro, const std::string& caminho) {
  // The try covers the question and the opening as well as the writing, so a standard exception
  // from any of them ends in the message below.
  try {
    GravaXlsx(PlanilhaDoDataSet(Q_Registro, "Relatório"), caminho);
    // The order of the && matters: the document is opened only after Yes, and the warning appears
    // only when that opening reports failure.
    if (ui::MessageBox("Exportação concluída! \r\nDeseja visualizar a planilha?",
                       ".:: Processo Concluído ::.", ui::MsgIcon::Question,
                       ui::MsgBoxButtons::YesNo) == ui::ModalResult::Yes &&
        !ui::Dialogs().OpenDocument(caminho))
      ui::MessageBox(
          "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum "
          "destes softwares estão instalado!",
          ".:: Advertência ::.", ui::MsgIcon::Warning);
  } catch (const std::exception&) {
    Informa(
        "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
        "OpenOffice.");
  }
}

void TF_Print_Form5::exportar_pdf(print::BandReport& relatorio, const std::string& caminho) {
  if (!ConfirmaSobrescrita(caminho)) return;
  print::WritePdf(relatorio, caminho);
  // Reached only when WritePdf did not throw, so the success message never follows a failed write.
  Informa(kSucesso);
}

void TF_Print_Form5::exportar_relatorio(data::DataSet& Q_Registro, print::BandReport& relatorio,
                                        int NumeroTotalColunas) {
  auto* exportar = ui::CreateForm<TF_RelatorioExportar>(nullptr);
  struct Release {
    TF_RelatorioExportar* form;
    ~Release() { delete form; }
  } release{exportar};
  // The dialog gets addresses, not copies, so the data set and the report must stay alive until
  // ShowModal returns. They are set first because the dialog runs inside that call.
  exportar->Q_Registro = &Q_Registro;
  exportar->ppRelatorio = &relatorio;
  exportar->NumeroTotalColunas = NumeroTotalColunas;
  exportar->ShowModal();
}

}  // namespace kapro
