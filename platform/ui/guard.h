#pragma once
// Every entry point the user triggers (button, menu, key, timer, data-set event fired from
// the UI) and every export of a library runs inside Guard: a silent abort ends the action
// without a message; any other exception goes to the library's exception handler, or, when
// none is installed, is shown in an error message box with its own text.
#include <exception>
#include <functional>

namespace kapro::ui {

using ExceptionHandler = std::function<void(const std::exception&)>;

// Installs the library's handler (an empty function removes it).
void SetExceptionHandler(ExceptionHandler handler);

// Routes one caught exception. Never throws: a failure of the handler itself is shown with
// the default message box.
void HandleException(std::exception_ptr error) noexcept;

template <class F>
void Guard(F&& action) noexcept {
  try {
    action();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

}  // namespace kapro::ui
