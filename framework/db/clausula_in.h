#pragma once
// The list table KAPRO.CLAUSULA_IN: producers clear a key, insert values under it, and the
// consumer's SQL tests membership against the rows of that key. Nothing is committed.
#include <cstdint>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro {

void LimpaClausulaIn(db::Connection& conn, int Chave);
// Numbers go to NUMERO, dates to DATA, texts to CARACTER; any other value (Null, Empty,
// Boolean) raises "Tipo de dado inválido!" before anything reaches the database.
void InsereClausulaIn(db::Connection& conn, int Chave, const Variant& Valor);

}  // namespace kapro
