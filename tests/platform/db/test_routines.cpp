/*
 * Registers on the given connection small routines that exercise typed results, OUT and IN OUT
 * arguments, application errors, SQL and commits from inside a routine, session state, the clock
 * and rows returned as a table. The handlers capture nothing: they read values with Arg, write OUT
 * values into Args and reach the database through Conn. Specs that declare a result type are built
 * as locals first, because Returns must be set before the spec is moved into the registration. The
 * tables KAPRO.EVENTO and KAPRO.ANOTACAO are needed when their routines are called, not at
 * registration.
 */
#include "tests/platform/db/test_routines.h"

#include <string>

namespace kapro::db::testing {

void RegisterTestRoutines(Connection& conn) {
  RoutineSpec dobro{[](RoutineCall& call) { return Variant(call.Arg(0).AsFloat() * 2); }, 1, 1, {}};
  dobro.Returns = FieldType::Float;
  conn.RegisterRoutine("KAPRO.PKG_TESTE.DOBRO", std::move(dobro));
  // DIVIDE(a IN, b IN, quociente OUT, resto IN OUT): resto enters as a label and leaves as the
  // rest.
  conn.RegisterRoutine("KAPRO.PKG_TESTE.DIVIDE",
                       {[](RoutineCall& call) {
                          const int64_t a = call.Arg(0).AsInteger(), b = call.Arg(1).AsInteger();
                          // Has to come before the division, which is undefined for a zero divisor
                          // in C++. Raising here also leaves both output arguments unwritten.
                          if (b == 0) RaiseApplicationError(-20001, "Divisão por zero!");
                          // Outputs go into Args by position. With 7, 2 and the label "r=", the
                          // quotient is 3 and the last argument leaves as "r=1". Division
                          // truncates toward zero, so -7 and 2 give -3 and "r=-1".
                          call.Args[2] = Variant(static_cast<long long>(a / b));
                          call.Args[3] = Variant(call.Arg(3).AsString() + std::to_string(a % b));
                          return Variant();
                        },
                        4,
                        4,
                        {ParamMode::In, ParamMode::In, ParamMode::Out, ParamMode::InOut}});
  conn.RegisterRoutine("KAPRO.PKG_TESTE.REGISTRA_E_CONFIRMA",
                       {[](RoutineCall& call) {
                          call.Conn.ExecSQL("INSERT INTO KAPRO.EVENTO VALUES (:t)", {call.Arg(0)});
                          // Commits on the connection of the call, so other work pending in its
                          // transaction is committed along with the row.
                          call.Conn.Commit();
                          return Variant();
                        },
                        1,
                        1,
                        {}});
  // The session's company, chosen and read as KAPRO.PKG_KAPRO does.
  conn.RegisterRoutine("KAPRO.PKG_TESTE.ESCOLHE_EMPRESA", {[](RoutineCall& call) {
                                                             // Kept in the session, where EMPRESA reads it back
                                                             // in a later call on the same connection.
                                                             call.Conn.Session().Company =
                                                                 call.Arg(0).AsFloat();
                                                             return Variant();
                                                           },
                                                           1,
                                                           1,
                                                           {}});
  RoutineSpec empresa{
      [](RoutineCall& call) { return Variant(call.Conn.Session().Company); }, 0, 0, {}};
  empresa.Returns = FieldType::Float;
  conn.RegisterRoutine("KAPRO.PKG_TESTE.EMPRESA", std::move(empresa));
  conn.RegisterRoutine(
      "KAPRO.FALHA",
      {[](RoutineCall&) -> Variant { RaiseApplicationError(-20005, "Falhou"); }, 0, 0, {}});
  // ANOTA(texto, dia): notes the text on the day (without its time), a debit when it is 'D';
  // gives the number of notes of that day (of no day when it is Null).
  RoutineSpec anota{[](RoutineCall& call) {
                      // Two values serve the four placeholders, since a repeated name takes the
                      // same value: :t is the text and :d the day.
                      call.Conn.ExecSQL(
                          "INSERT INTO KAPRO.ANOTACAO (TEXTO, DIA, DEBITO) VALUES (:t, "
                          "TRUNC(:d), CASE WHEN :t = 'D' THEN 1 ELSE 0 END)",
                          {call.Arg(0), call.Arg(1)});
                      // Runs after the insert, so the new note is counted and the first of a day
                      // gives 1. The second condition is needed because DIA = NULL is never true
                      // in SQL.
                      return call.Conn.SelectValue(
                          "SELECT COUNT(*) FROM KAPRO.ANOTACAO WHERE DIA = TRUNC(:d) OR "
                          "(TRUNC(:d) IS NULL AND DIA IS NULL)",
                          {call.Arg(1)});
                    },
                    2,
                    2,
                    {}};
  anota.Returns = FieldType::Float;
  conn.RegisterRoutine("KAPRO.PKG_TESTE.ANOTA", std::move(anota));
  // AGORA(): the routine's clock.
  RoutineSpec agora{[](RoutineCall& call) { return Variant(call.Conn.SysDate()); }, 0, 0, {}};
  agora.Returns = FieldType::Date;
  conn.RegisterRoutine("KAPRO.PKG_TESTE.AGORA", std::move(agora));
  // n installments of valor, due every 30 days after 10/01/2024; at least one.
  conn.RegisterTableFunction(
      "KAPRO_VEN.PKG_TESTE.PARCELAS",
      {{{"NUMERO", FieldType::Integer},
        {"VENCIMENTO", FieldType::Date},
        {"VALOR", FieldType::Float}},
       2,
       [](RoutineCall& call) {
         RowSet rows;
         const int64_t n = call.Arg(1).AsInteger();
         // Without this check a count of zero or less would skip the loop and give an empty table
         // instead of an error.
         if (n < 1) RaiseApplicationError(-20002, "Informe ao menos uma parcela.");
         // A valor of 100 in 4 installments gives 25 each, the first due on 09/02/2024 and the
         // second on 10/03/2024. Shares are not rounded: 100 in 3 gives 33.333... in each row.
         for (int64_t k = 1; k <= n; ++k)
           rows.Rows.push_back({Variant(static_cast<long long>(k)),
                                Variant(EncodeDate(2024, 1, 10) + 30.0 * k),
                                Variant(call.Arg(0).AsFloat() / static_cast<double>(n))});
         return rows;
       }});
}

}  // namespace kapro::db::testing
