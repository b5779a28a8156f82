#pragma once
// The report preview: the pages of a band report on screen, with page navigation, a page
// number field, zoom choices, keyboard scrolling from the page field and a print button.
// Created per preview by the caller, shown once by Execute, released by the caller. Every page
// is laid out before the form shows, so any page can be reached at once.
#include <QScrollArea>
#include <functional>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"

class QLabel;

namespace kapro {
namespace print {
class BandReport;
}

// The viewer: one page at a time, scaled by the zoom.
class TppViewer : public QScrollArea {
 public:
  explicit TppViewer(QWidget* parent);
  void SetReport(print::BandReport* report);
  int PageCount() const;
  int AbsolutePageNo() const { return page_; }  // 1-based; 0 without pages
  void GotoPage(int page);
  // Percent of the page's natural size (96 dots per inch).
  double Zoom() const { return zoom_; }
  void SetZoom(double percent);
  // The page's width, or the whole page, in the viewer: kept as the viewer's size changes
  // (the first show lays the form out after the zoom was chosen) until another zoom is set.
  void FitWidth();
  void FitPage();
  std::string Status() const;

  std::function<void()> OnPageChange, OnStatusChange;

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  enum class Fit { None, Width, Page };
  void Refit();
  void Render();
  print::BandReport* report_ = nullptr;
  QLabel* pageView_;
  int page_ = 0;
  double zoom_ = 100;
  Fit fit_ = Fit::None;
};

class TF_Preview : public ui::Form {
 public:
  explicit TF_Preview(QWidget* owner = nullptr);

  TppViewer* ppViewer1;
  ui::Panel* Panel1;
  ui::Label* L_Status;
  ui::ToolBar* ToolBar1;
  ui::SpeedButton *B_Sair, *B_Imprime;
  ui::SpeedButton *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6;
  ui::Edit* NumEdit1;
  ui::ComboBox* RadiveComboBox1;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem *Imprime1, *Irparapgina1, *Zoom1, *Sair1;

  // Lays the report out and shows the form modally. The caller owns the report.
  void Execute(print::BandReport& report);
  // Execute without the modal loop (the pages are laid out and the first one shown).
  void Load(print::BandReport& report);

  void FormShow();
  void RadiveComboBox1Change();
  void NumEdit1Exit();
  // The keys of the page number field; true when the key was handled.
  bool NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
  void B_ImprimeClick();
  // Runs once the report has gone to the printer (not when the print dialog is cancelled).
  std::function<void()> OnPrintingComplete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPageNumber();
  print::BandReport* report_ = nullptr;
};

}  // namespace kapro
