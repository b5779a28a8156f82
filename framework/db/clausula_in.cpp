/*
 * Deletes and inserts the rows of a key in KAPRO.CLAUSULA_IN. Inserts only add, so a key must be
 * cleared before it is filled again, or its older values stay in the list.
 */
#include "framework/db/clausula_in.h"

#include "core/exceptions.h"
#include "platform/data/query.h"

namespace kapro {

void LimpaClausulaIn(db::Connection& conn, int Chave) {
  data::Query query(&conn);
  query.SQL.Add("DELETE KAPRO.CLAUSULA_IN WHERE CHAVE = :Chave");
  query.ParamByName("Chave").SetAsInteger(Chave);
  query.ExecSQL();
}

void InsereClausulaIn(db::Connection& conn, int Chave, const Variant& Valor) {
  const char* column = nullptr;
  switch (Valor.Type()) {
    case VarType::Integer:
    case VarType::Double:
    case VarType::Currency:
      column = "NUMERO ) ";
      break;
    case VarType::Date:
      column = "DATA )";
      break;
    case VarType::String:
      column = "CARACTER ) ";
      break;
    default:
      throw Exception("Tipo de dado inválido!");
  }
  data::Query query(&conn);
  query.SQL.Add("INSERT INTO KAPRO.CLAUSULA_IN ( CHAVE , ");
  // Only one of the fixed column texts above enters the statement, and it also closes the column
  // list opened in the line before; the key and the value are bound.
  query.SQL.Add(column);
  query.SQL.Add("VALUES ( :CHAVE , :DADOS )");
  query.ParamByName("CHAVE").SetAsInteger(Chave);
  query.ParamByName("DADOS").SetValue(Valor);
  query.ExecSQL();
}

}  // namespace kapro
