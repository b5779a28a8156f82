#pragma once
// Paper forms defined on the workstation's printers, in place of the print spooler's forms that
// Qt does not reach: a named paper size per printer, the form a printer prints on next (the one
// selected last) and the printer's default form. They live in an INI file of the user's
// settings on the workstation (formularios_papel.ini in the system's settings folder, unless a
// path is given) so every later print of the user on that printer finds them.
#include <optional>
#include <string>

namespace kapro::print {

struct PaperForm {
  std::string name;
  double widthMm = 0, heightMm = 0;
};

class PaperForms {
 public:
  explicit PaperForms(std::string path = {});

  // Defines `form` on `printer`, replacing a form of the same name, and selects it for the next
  // prints. Without a printer ("") nothing changes and the result is false.
  bool Define(const std::string& printer, const PaperForm& form);
  // Makes form `name` the default of `printer` and drops the selection, so that the printer
  // prints on its default again. Raises "OpenPrinter() failed." without a printer.
  void SetDefault(const std::string& printer, const std::string& name);
  // The form `name` of `printer`, when defined.
  std::optional<PaperForm> Find(const std::string& printer, const std::string& name) const;
  // The form `printer` prints on: the one selected, else its default; none when neither is
  // a defined form.
  std::optional<PaperForm> Current(const std::string& printer) const;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The printer the user's prints go to: `preferred` when set, else the system's default printer;
// "" when there is none.
std::string CurrentPrinter(const std::string& preferred);

}  // namespace kapro::print
