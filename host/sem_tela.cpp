/*
 * Sets up Qt's language and date formats and handles the case where no person can see the windows.
 * SemDisplay decides from the platform name, so it and SilenciaPluginSemTela need the application
 * object to exist, whereas DatasBrasileiras must run before it. NinguemResponde reports each
 * unanswered window through TextoDaJanela, closes it and remembers the failure.
 */
#include "host/sem_tela.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTranslator>
#include <ostream>
#include <string_view>

namespace kapro::host {

void TraduzQt(QApplication& app) {
  // Qt's own dialogs (the file dialog's dates and sizes) write as a Brazilian reads.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Owned by `app`, so the translator lives as long as the application uses it; one that fails to
  // load is deleted at once.
  auto* traducao = new QTranslator(&app);
  if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(traducao);
  else
    delete traducao;
}

void DatasBrasileiras() {
  // LC_ALL overrides LC_TIME, so setting the latter would have no effect then. An empty LC_ALL
  // counts as unset.
  if (qEnvironmentVariableIsEmpty("LC_ALL")) qputenv("LC_TIME", "pt_BR.UTF-8");
}

namespace {

// Doubles as the mark that the filter is installed.
QtMessageHandler anterior = nullptr;

void SemRuidoDoPlugin(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // The category can be null, so it is tested before a string_view is built from it.
  if ((context.category && std::string_view(context.category).starts_with("qt.qpa")) ||
      message.startsWith("This plugin does not support"))
    return;
  anterior(type, context, message);
}

}  // namespace

void SilenciaPluginSemTela() {
  // A second installation would return the filter itself as `anterior`, and it would then call
  // itself without end.
  if (!SemDisplay() || anterior) return;
  anterior = qInstallMessageHandler(SemRuidoDoPlugin);
}

bool SemDisplay() {
  const QString plataforma = QGuiApplication::platformName();
  return plataforma == "offscreen" || plataforma == "minimal";
}

std::string TextoDaJanela(QWidget* window) {
  QString corpo;
  if (auto* caixa = qobject_cast<QMessageBox*>(window)) {
    corpo = caixa->text();
  } else {
    // Searches nested children too and joins the non-empty texts with line breaks; editable boxes
    // are left out.
    for (QPlainTextEdit* texto : window->findChildren<QPlainTextEdit*>())
      if (texto->isReadOnly() && !texto->toPlainText().isEmpty())
        corpo += (corpo.isEmpty() ? "" : "\n") + texto->toPlainText();
  }
  const QString titulo = window->windowTitle();
  if (corpo.isEmpty()) return titulo.toStdString();
  // Title "Erro" and text "Falha" give "Erro: Falha"; if one is empty, the other stands alone.
  return (titulo.isEmpty() ? corpo : titulo + ": " + corpo).toStdString();
}

NinguemResponde::NinguemResponde(std::ostream& err) {
  // Keeps `err` by reference, so the stream must outlive this object. The text is read before the
  // window is closed.
  runner_.SetFallback([this, &err](QWidget* window) {
    err << "erp-host: sem tela para responder \"" << TextoDaJanela(window) << "\"" << std::endl;
    falhou_ = true;
    ui::CloseWindow(window);
  });
}

}  // namespace kapro::host
