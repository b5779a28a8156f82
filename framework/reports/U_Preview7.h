#pragma once
// The seventh generation's report preview "Visualização": the report preview of the framework,
// maximised. The caller creates it, calls Execute (the report is laid out as the form is shown)
// and frees it afterwards.
#include "framework/reports/U_Preview.h"
#include "platform/print/band_report.h"

namespace kapro {

class TCF_Preview7 : public TF_Preview {
 public:
  explicit TCF_Preview7(QWidget* owner = nullptr) : TF_Preview(owner) {
    setObjectName("CF_Preview7");
    setWindowState(Qt::WindowMaximized);
  }

  // The report was laid out into the viewer.
  bool Executed = false;

  void Execute(print::BandReport& report) {
    Executed = false;
    Load(report);
    Executed = true;
    ShowModal();
  }
};

}  // namespace kapro
