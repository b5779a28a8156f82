#pragma once
// The standalone-invoice layouts: one routine per export (arguments as the host passes them,
// plus the library's database), and the declarations the routines print, for tests.
#include "prints/standalone/avulsa.h"

namespace kapro::prints::avulsa {

// The Dunaxe firm: the head office's form, which hands companies 4 and 5 to their plants'
// forms (Sarpio, Quelba).
extern const LayoutAvulsa Dunaxe, DunaxeSarpio, DunaxeQuelba;
void ImprimeNotaAvulsaDunaxe(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaDunaxeSarpio(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaDunaxeQuelba(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

}  // namespace kapro::prints::avulsa
