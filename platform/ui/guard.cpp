/*
 * Sorts a caught exception by rethrowing it and catching it by type: an abort ends in silence, a
 * std::exception goes to the installed handler, and anything else, or a failing handler, ends in a
 * message box.
 */
#include "platform/ui/guard.h"

#include <QApplication>

#include "core/exceptions.h"
#include "platform/ui/dialogs.h"

namespace kapro::ui {

namespace {

ExceptionHandler& Handler() {
  static ExceptionHandler handler;
  return handler;
}

// What the application shows when nobody handles an exception.
void ShowException(std::exception_ptr error) noexcept {
  // The outer try takes what building or showing the message throws; escaping this noexcept
  // function would end the program.
  try {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      MessageBox(e.what(), QApplication::applicationName().toStdString(), MsgIcon::Error);
    } catch (...) {
      MessageBox("Erro desconhecido", QApplication::applicationName().toStdString(),
                 MsgIcon::Error);
    }
  } catch (...) {
    // Nothing is left to report with.
  }
}

}  // namespace

void SetExceptionHandler(ExceptionHandler handler) {
  Handler() = std::move(handler);
}

void HandleException(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& e) {
    if (!Handler()) return ShowException(error);
    try {
      Handler()(e);
    } catch (const EAbort&) {
    } catch (...) {
      // The box shows the handler's own failure, not the first error.
      ShowException(std::current_exception());
    }
  } catch (...) {
    ShowException(error);
  }
}

}  // namespace kapro::ui
