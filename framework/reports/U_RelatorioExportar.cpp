/*
 * Lets the user pick a file and a format, then hands the export to a print form that is never
 * shown here. FormCreate must run before the save button is used, since it creates the form that
 * does the exporting. The caller sets Q_Registro or ppRelatorio beforehand: the spreadsheet is
 * built from the first, the PDF from the second.
 */
#include "framework/reports/U_RelatorioExportar.h"

#include <QGridLayout>
#include <QString>

#include "framework/reports/C_Print_Form5.h"

namespace kapro {

namespace {

// The path with the extension, added only when the path does not end in it (in any case).
std::string ComExtensao(const std::string& caminho, const std::string& extensao) {
  // The comparison ignores case, so "nota.PDF" stays as it is while "nota" becomes "nota.pdf".
  return QString::fromStdString(caminho).endsWith(QString::fromStdString(extensao),
                                                  Qt::CaseInsensitive)
             ? caminho
             : caminho + extensao;
}

}  // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* owner) : TF_Consult_Form5(owner) {
  setObjectName("F_RelatorioExportar");
  SetCaption("Exportar");
  B_Localiza->setText("&Salvar");
  B_Localiza->setToolTip("Salvar");
  b_detalhe->hide();
  b_imprime->hide();
  auto* grid = new QGridLayout(Client());
  Label1 = new ui::Label("Label1", "Caminho", Client());
  caminho = new ui::Edit("caminho", Client());
  b_arquivo = new ui::SpeedButton("b_arquivo", "...", Client());
  Label2 = new ui::Label("Label2", "Formato", Client());
  cxComboFormaExportar = new ui::ComboBox("cxComboFormaExportar", Client());
  cxComboFormaExportar->SetItems({"Excel", "PDF"});
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(caminho, 1, 0);
  grid->addWidget(b_arquivo, 1, 1);
  grid->addWidget(Label2, 2, 0);
  grid->addWidget(cxComboFormaExportar, 3, 0);
  b_arquivo->OnClick = [this] { b_arquivoClick(); };
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
  // The print form was created without an owner, so it is released here; if FormCreate never ran,
  // the pointer is null and the delete does nothing.
  delete F_Print_Form5;
}

void TF_RelatorioExportar::FormCreate() {
  TF_Consult_Form5::FormCreate();
  F_Print_Form5 = ui::CreateForm<TF_Print_Form5>(nullptr);
}

void TF_RelatorioExportar::FormShow() {
  TF_Consult_Form5::FormShow();
  // Index 0 is "Excel", so each showing starts from that format whatever was chosen before.
  cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Save;
  pedido.defaultExt = "xlsx";
  if (auto escolhido = ui::Dialogs().ChooseFile(pedido)) caminho->SetText(*escolhido);
}

void TF_RelatorioExportar::B_LocalizaClick() {
  TF_Consult_Form5::B_LocalizaClick();
  if (caminho->Text().empty()) {
    ui::MessageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    caminho->setFocus();
    return;
  }
  // The branches compare the item texts given to SetItems in the constructor; renaming an item
  // there without changing it here would make the button do nothing.
  if (cxComboFormaExportar->Text() == "PDF") {
    if (ppRelatorio)
      F_Print_Form5->exportar_pdf(*ppRelatorio, ComExtensao(caminho->Text(), ".pdf"));
  } else if (cxComboFormaExportar->Text() == "Excel") {
    // A format whose source was not set by the caller exports nothing and shows no message.
    if (Q_Registro) F_Print_Form5->exportar_excel2(*Q_Registro, caminho->Text());
  }
}

}  // namespace kapro
