/*
 * Shows a finished report on screen, one page at a time, and prints it. TppViewer holds the page
 * and zoom state and draws the current page as an image; TF_Preview puts toolbar, menu and
 * keyboard around it. Commands go down to GotoPage, SetZoom and the two fit methods, and the
 * viewer answers through OnPageChange and OnStatusChange, which refresh the page field and the
 * status text. Both classes keep only a pointer to the report, so it must live as long as the
 * window uses it.
 */
#include "framework/reports/U_Preview.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/print/band_report.h"
#include "platform/print/report_output.h"

namespace kapro {

namespace {

// Resolution at 100 % zoom. Page sizes are in millimetres, so a width of 210 becomes 210 / 25.4 *
// 96, about 794 pixels.
constexpr double kScreenDpi = 96;
constexpr int kPageGap = 30;  // the viewer's dead space around the page, pixels

// RadiveComboBox1Change compares the first three texts literally and reads the others as numbers,
// so a changed text must be changed there too. The first entry is the one FormShow selects.
const std::vector<std::string> kZoomItems = {"Largura da Página",
                                             "Página Inteira",
                                             "Tamanho Normal",
                                             "10%",
                                             "25%",
                                             "50%",
                                             "75%",
                                             "100%",
                                             "150%"};

}  // namespace

// The gap is part of the label's own margins, which is why Refit subtracts it twice from the
// visible area. The scroll area takes ownership of the label.
TppViewer::TppViewer(QWidget* parent) : QScrollArea(parent), pageView_(new QLabel) {
  setObjectName("ppViewer1");
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setBackgroundRole(QPalette::Window);
  pageView_->setContentsMargins(kPageGap, kPageGap, kPageGap, kPageGap);
  setWidget(pageView_);
}

void TppViewer::SetReport(print::BandReport* report) {
  report_ = report;
  // Pages count from 1; 0 means that there is nothing to show, either without a report or with an
  // empty one.
  page_ = PageCount() > 0 ? 1 : 0;
  Render();
  if (OnPageChange) OnPageChange();
}

int TppViewer::PageCount() const {
  return report_ ? report_->PageCount() : 0;
}

void TppViewer::GotoPage(int page) {
  if (PageCount() == 0) return;
  // Clamping lets the buttons ask for the page before the first or after the last without
  // checking. Such a request ends on the current page and triggers no redraw or callback.
  page = std::clamp(page, 1, PageCount());
  if (page == page_) return;
  page_ = page;
  Render();
  if (OnPageChange) OnPageChange();
}

void TppViewer::SetZoom(double percent) {
  // A fixed percentage switches the fit off, so resizing the window no longer changes the zoom.
  fit_ = Fit::None;
  zoom_ = percent;
  Render();
}

void TppViewer::FitWidth() {
  fit_ = Fit::Width;
  Refit();
}

void TppViewer::FitPage() {
  fit_ = Fit::Page;
  Refit();
}

// Computes the zoom at which the page and its gaps fit the visible area. With 854 visible pixels
// and a page 794 wide, (854 - 60) / 794 gives 100 %. Fitting the whole page takes the smaller of
// the width and height factors.
void TppViewer::Refit() {
  if (!report_ || fit_ == Fit::None) return;
  const double w = report_->pageWidth / 25.4 * kScreenDpi;
  const double h = report_->pageHeight / 25.4 * kScreenDpi;
  const double byWidth = (viewport()->width() - 2 * kPageGap) / w;
  const double zoom =
      100.0 *
      (fit_ == Fit::Width ? byWidth : std::min(byWidth, (viewport()->height() - 2 * kPageGap) / h));
  // Drawing a page is skipped when the size did not really change the zoom.
  if (zoom == zoom_) return;
  zoom_ = zoom;
  Render();
}

bool TppViewer::viewportEvent(QEvent* event) {
  // Keeps a chosen fit valid while the window is resized; with a fixed zoom Refit returns at once.
  if (event->type() == QEvent::Resize) Refit();
  return QScrollArea::viewportEvent(event);
}

std::string TppViewer::Status() const {
  if (PageCount() == 0) return "...";
  return "Página " + std::to_string(page_) + " de " + std::to_string(PageCount());
}

void TppViewer::Render() {
  if (page_ > 0) {
    // The report counts pages from 0, the viewer from 1. The lower limit of 1 % keeps the
    // resolution positive when a very small window makes Refit compute a negative zoom. At 150 %
    // the page is drawn with 144 dpi.
    pageView_->setPixmap(
        QPixmap::fromImage(report_->PageImage(page_ - 1, kScreenDpi * std::max(zoom_, 1.0) / 100)));
  } else {
    pageView_->clear();
  }
  // The scroll area does not resize its widget by itself, so the label must take the size of the
  // new image for the scroll bars to match.
  pageView_->adjustSize();
  if (OnStatusChange) OnStatusChange();
}

TF_Preview::TF_Preview(QWidget* owner) : ui::Form(owner) {
  setObjectName("F_Preview");
  SetCaption("Visualização");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  ToolBar1 = new ui::ToolBar("ToolBar1", this);
  ToolBar1->ButtonWidth = 87;
  ToolBar1->ButtonHeight = 50;
  ToolBar1->setMinimumHeight(54);
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  B_Imprime = ToolBar1->AddButton("B_Imprime", "&Imprime", "Imprimir o relatório");
  ToolBar1->AddControl(new ui::Label("Label1", "Paginação", ToolBar1), 70);
  SpeedButton3 = ToolBar1->AddButton("SpeedButton3", "|<", "Primeira página", 40);
  SpeedButton4 = ToolBar1->AddButton("SpeedButton4", "<", "Página anterior", 40);
  NumEdit1 = new ui::Edit("NumEdit1", ToolBar1);
  NumEdit1->setToolTip("Ir para a página ...");
  NumEdit1->setAlignment(Qt::AlignCenter);
  NumEdit1->SetText("1");
  ToolBar1->AddControl(NumEdit1, 60);
  SpeedButton5 = ToolBar1->AddButton("SpeedButton5", ">", "Próxima página", 40);
  SpeedButton6 = ToolBar1->AddButton("SpeedButton6", ">|", "Última página", 40);
  ToolBar1->AddControl(new ui::Label("Label2", "Zoom", ToolBar1), 45);
  RadiveComboBox1 = new ui::ComboBox("RadiveComboBox1", ToolBar1);
  RadiveComboBox1->SetItems(kZoomItems);
  ToolBar1->AddControl(RadiveComboBox1, 150);
  layout->addWidget(ToolBar1);

  ppViewer1 = new TppViewer(this);
  layout->addWidget(ppViewer1, 1);
  Panel1 = new ui::Panel("Panel1", this);
  auto* status = new QVBoxLayout(Panel1);
  L_Status = new ui::Label("L_Status", "...", Panel1);
  status->addWidget(L_Status);
  layout->addWidget(Panel1);

  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  // The menu entries press the toolbar buttons, so both ways run the same handler.
  Imprime1 = PopupMenu1->Add("Imprime1", "Imprime", QKeySequence(Qt::CTRL | Qt::Key_P),
                             [this] { B_Imprime->Click(); });
  Irparapgina1 =
      PopupMenu1->Add("Irparapgina1", "Ir para página ...", QKeySequence(Qt::CTRL | Qt::Key_G),
                      [this] { NumEdit1->setFocus(); });
  Zoom1 = PopupMenu1->Add("Zoom1", "Zoom", QKeySequence(Qt::CTRL | Qt::Key_Z),
                          [this] { RadiveComboBox1->setFocus(); });
  Sair1 =
      PopupMenu1->Add("Sair1", "Sair", QKeySequence(Qt::Key_Escape), [this] { B_Sair->Click(); });
  Popup = PopupMenu1;

  B_Sair->OnClick = [this] { Close(); };
  B_Imprime->OnClick = [this] { B_ImprimeClick(); };
  SpeedButton3->OnClick = [this] { ppViewer1->GotoPage(1); };
  SpeedButton4->OnClick = [this] { ppViewer1->GotoPage(ppViewer1->AbsolutePageNo() - 1); };
  SpeedButton5->OnClick = [this] { ppViewer1->GotoPage(ppViewer1->AbsolutePageNo() + 1); };
  SpeedButton6->OnClick = [this] { ppViewer1->GotoPage(ppViewer1->PageCount()); };
  ppViewer1->OnPageChange = [this] { ShowPageNumber(); };
  ppViewer1->OnStatusChange = [this] {
    L_Status->setText(QString::fromStdString(ppViewer1->Status()));
  };
  // This signal comes only from a choice by the user. Setting the index in code does not raise it,
  // so FormShow calls the handler itself.
  QObject::connect(RadiveComboBox1, qOverload<int>(&QComboBox::activated), this,
                   [this](int) { RunAction([this] { RadiveComboBox1Change(); }); });
  NumEdit1->OnExit = [this] { NumEdit1Exit(); };
  // The page field normally has the focus, so its keys are caught here and used to move the
  // report.
  NumEdit1->installEventFilter(this);
  OnShow = [this] { FormShow(); };
  resize(900, 700);
}

void TF_Preview::Load(print::BandReport& report) {
  report_ = &report;
  // Comes before SetReport, which asks for the number of pages straight away.
  report.Prepare();
  ppViewer1->SetReport(&report);
  FormShow();
}

void TF_Preview::Execute(print::BandReport& report) {
  Load(report);
  ShowModal();
}

void TF_Preview::FormShow() {
  RadiveComboBox1->SetItemIndex(0);
  RadiveComboBox1Change();
}

void TF_Preview::RadiveComboBox1Change() {
  const std::string choice = RadiveComboBox1->Text();
  if (choice == "Largura da Página") {
    ppViewer1->FitWidth();
  } else if (choice == "Página Inteira") {
    ppViewer1->FitPage();
  } else if (choice == "Tamanho Normal") {
    ppViewer1->SetZoom(100);
  } else if (!choice.empty()) {
    // The conversion stops at the percent sign, so "75%" gives 75.
    ppViewer1->SetZoom(std::stod(choice));
  }
  // Gives the focus back to the page field, where the navigation keys are handled.
  if (isVisible()) NumEdit1->setFocus();
}

void TF_Preview::NumEdit1Exit() {
  bool ok = false;
  // Dots are dropped as thousands separators, so "1.000" means page 1000. GotoPage then limits the
  // number to the existing pages.
  const int page = NumEdit1->text().remove('.').toInt(&ok);
  if (ok) ppViewer1->GotoPage(page);
  // Also needed when the page stays the same, since GotoPage then raises no event and the wrong or
  // limited entry would remain in the field.
  ShowPageNumber();
}

void TF_Preview::ShowPageNumber() {
  NumEdit1->SetText(std::to_string(ppViewer1->AbsolutePageNo()));
}

// Returns true for a key it has used, which keeps it from the edit field; the arrows, Home and End
// therefore scroll the page and do not move the text cursor.
bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift) {
  QScrollBar* v = ppViewer1->verticalScrollBar();
  QScrollBar* h = ppViewer1->horizontalScrollBar();
  const bool ctrlOnly =
      (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
  const int page = ppViewer1->AbsolutePageNo();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      NumEdit1Exit();
      return true;
    case Qt::Key_PageUp:
      // Scrolls within the page first and changes page only at its edge. Going back lands at the
      // bottom of the previous page, so reading continues without a jump; the page is changed
      // first because the scroll range belongs to the new one.
      if (v->value() != 0) {
        v->setValue(v->value() - 10 * v->singleStep());
      } else if (page > 1) {
        ppViewer1->GotoPage(page - 1);
        v->setValue(v->maximum());
      }
      return true;
    case Qt::Key_PageDown:
      if (v->value() != v->maximum()) {
        v->setValue(v->value() + 10 * v->singleStep());
      } else if (page < ppViewer1->PageCount()) {
        ppViewer1->GotoPage(page + 1);
        v->setValue(0);
      }
      return true;
    case Qt::Key_End:
      if (ctrlOnly) {
        ppViewer1->GotoPage(ppViewer1->PageCount());
      } else {
        v->setValue(v->maximum());
      }
      return true;
    case Qt::Key_Home:
      if (ctrlOnly) {
        ppViewer1->GotoPage(1);
      } else {
        v->setValue(0);
      }
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      h->setValue(h->value() + (key == Qt::Key_Left ? -1 : 1) * h->singleStep());
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      v->setValue(v->value() + (key == Qt::Key_Up ? -1 : 1) * v->singleStep());
      return true;
    default:
      return false;
  }
}

void TF_Preview::B_ImprimeClick() {
  // The completion callback runs only when printing reports success, not after a refused or failed
  // print.
  if (report_ && print::PrintReport(*report_) && OnPrintingComplete) OnPrintingComplete();
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NumEdit1) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      bool handled = false;
      RunAction([&] { handled = NumEdit1KeyDown(key->key(), key->modifiers()); });
      // A used key ends here; all other events, such as typed digits, go on to the field.
      if (handled) return true;
    }
  }
  return ui::Form::eventFilter(watched, event);
}

}  // namespace kapro
