#pragma once
// The forms erp-host abrir opens, with keys of a fresh demo database that open each one.
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace kapro::host {

struct FormDemo {
  const char* Classe;
  // KEY=VALUE texts separated by blanks that open the form on a fresh demo ("" when it takes
  // none); null when the demo has none, `Motivo` then says why.
  const char* Chaves;
  // With keys: what else shows (printed after the keys in brackets); without: why there are none.
  const char* Motivo = nullptr;
  // The windows the form shows on the demo with these keys, itself among them.
  int Janelas = 1;
  // Why the form shows no record with these keys (a dialog that asks for what to do); null
  // when it shows the demo's data.
  const char* SemDados = nullptr;
};

std::span<const FormDemo> FormsDemo();
// The entry of a form; null when the table has none.
const FormDemo* FormDemoDe(std::string_view classe);

// erp-host abrir --lista [LIBRARY]: loads the library (each of the three without one) and
// prints, per form it registers, a line "LIBRARY<TAB>FORM<TAB>KEYS<TAB>DEMO KEYS" (keys
// separated by blanks; the demo keys, with what else shows in brackets after them and why the
// form shows no record with them, or "-" and why there are none). 1 when a library cannot be
// loaded.
int ListaFormsAbrir(std::ostream& out, const std::string& biblioteca);

}  // namespace kapro::host
