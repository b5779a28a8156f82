#pragma once
// A column of the current row by name, an empty value read as empty text or 0.
#include <string>

#include "platform/db/connection.h"

namespace kapro::frete {

inline std::string Texto(const db::Statement& q, const char* coluna) {
  const int i = q.FindColumn(coluna);
  return q.IsNull(i) ? std::string() : q.Value(i).AsString();
}

inline double Numero(const db::Statement& q, const char* coluna) {
  const int i = q.FindColumn(coluna);
  return q.IsNull(i) ? 0 : q.AsFloat(i);
}

}  // namespace kapro::frete
