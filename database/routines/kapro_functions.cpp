#include "database/routines/routines.h"

namespace kapro::database::routines {

void RegisterKaproFunctions(db::Connection& conn) {
  // The digits of a text ("11.222.333/0001-81" -> "11222333000181"); Null when there are none.
  conn.RegisterRoutine("KAPRO.SO_NUMERO", SoLeitura(Funcao(1, [](db::RoutineCall& call) {
                         std::string digits;
                         for (char c : call.Arg(0).AsString())
                           if (c >= '0' && c <= '9') digits += c;
                         return digits.empty() ? Variant::Null() : Variant(digits);
                       })));
  // The session's national-language set-up: the users' date format (the SQL functions
  // already write numbers with a decimal ",").
  conn.RegisterRoutine("KAPRO.SET_NLS_PARAMETERS", {[](db::RoutineCall& call) {
                                                      call.Conn.Session().DateFormat = "DD/MM/YYYY";
                                                      return Variant();
                                                    },
                                                    0,
                                                    0,
                                                    {}});
}

}  // namespace kapro::database::routines
