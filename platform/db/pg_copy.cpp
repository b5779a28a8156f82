// Rows inserted by COPY ... FROM STDIN on the server (CopyRows of batch.h).
#include <algorithm>
#include <cstdlib>

#include "platform/db/pg_connection.h"

namespace kapro::db {

namespace {

// The COPY's data goes to the connection in parts of this size.
constexpr size_t kCopyChunk = 1 << 20;

// Whether a column of type `column` reads the value's text as the statement's parameter of type
// `value` would be turned into it (0: a text, read by the column's own type).
bool ReadsAlike(Oid column, Oid value) {
  return value == 0 || value == column || (column == pg::kNumeric && value == pg::kInt8);
}

// A value in COPY's text form: \N for Null, the separators and the escape escaped.
void AppendField(std::string& data, const pg::Bound& bound) {
  if (bound.Null) {
    data += "\\N";
    return;
  }
  if (bound.Binary) {  // bytea's hexadecimal form
    static constexpr char kHex[] = "0123456789abcdef";
    data += "\\\\x";
    for (const unsigned char c : bound.Text) {
      data += kHex[c >> 4];
      data += kHex[c & 15];
    }
    return;
  }
  for (const char c : bound.Text) {
    switch (c) {
      case '\\':
        data += "\\\\";
        break;
      case '\t':
        data += "\\t";
        break;
      case '\n':
        data += "\\n";
        break;
      case '\r':
        data += "\\r";
        break;
      default:
        data += c;
    }
  }
}

}  // namespace

bool PgConnection::CopyRows(const std::string& table, const std::vector<std::string>& columns,
                            const std::vector<std::vector<Variant>>& rows,
                            const std::string& insert) {
  if (!InTransaction() ||
      std::find(temporaries_.begin(), temporaries_.end(), UpperAscii(table)) != temporaries_.end())
    return false;
  // Names quoted as the server keeps the unquoted ones, so that none is read as a keyword.
  const auto quoted = [](std::string_view name) {
    std::string text;
    for (size_t start = 0; start <= name.size();) {
      const size_t dot = std::min(name.find('.', start), name.size());
      text += (start ? ".\"" : "\"") + LowerAscii(name.substr(start, dot - start)) + "\"";
      start = dot + 1;
    }
    return text;
  };
  std::string target = quoted(table);
  for (const std::string& column : columns)
    target += (&column == &columns.front() ? " (" : ", ") + quoted(column);
  target += ")";
  auto known = columnTypes_.find(target);
  if (known == columnTypes_.end()) {
    // A table or column the server lacks is left to the INSERT to report.
    SendBatch();
    const char* name[] = {table.c_str()};
    PGresult* res = AskParams(
        "SELECT upper(attname), atttypid FROM pg_attribute WHERE attrelid = to_regclass($1) "
        "AND attnum > 0 AND NOT attisdropped",
        1, nullptr, name, nullptr, nullptr, 0);
    std::vector<Oid> types(columns.size(), 0);
    for (int r = 0; PQresultStatus(res) == PGRES_TUPLES_OK && r < PQntuples(res); ++r) {
      const auto at = std::find(columns.begin(), columns.end(), PQgetvalue(res, r, 0));
      if (at != columns.end())
        types[static_cast<size_t>(at - columns.begin())] =
            static_cast<Oid>(std::strtoul(PQgetvalue(res, r, 1), nullptr, 10));
    }
    PQclear(res);
    known = columnTypes_.emplace(target, std::move(types)).first;
  }
  const std::vector<Oid>& types = known->second;
  if (std::count(types.begin(), types.end(), 0u) > 0) return false;
  std::string data;
  for (const std::vector<Variant>& row : rows) {
    if (row.size() != types.size()) return false;
    for (size_t c = 0; c < row.size(); ++c) {
      pg::Bound bound = pg::BindValue(row[c]);
      if (!bound.Null && !ReadsAlike(types[c], bound.Type)) return false;
      // A text into bytea is its bytes, as the statement's binary form stores them.
      if (types[c] == pg::kBytea) bound.Binary = !bound.Null;
      if (c) data += '\t';
      AppendField(data, bound);
    }
    data += '\n';
  }
  SendBatch();
  SendOpening();
  ++handle_.Statements->RoundTrips;
  ++handle_.Statements->Run;
  // The savepoint goes with the COPY, released in the same round trip: a failure undoes its
  // rows alone (the release after it does not run).
  const std::string copy =
      "SAVEPOINT KAPRO_ST; COPY " + target + " FROM STDIN; RELEASE SAVEPOINT KAPRO_ST";
  PGresult* failure = nullptr;
  if (PQsendQuery(pg_, copy.c_str()) != 1) failure = PQmakeEmptyPGresult(pg_, PGRES_FATAL_ERROR);
  while (PGresult* res = failure ? nullptr : PQgetResult(pg_)) {
    const ExecStatusType status = PQresultStatus(res);
    if (status == PGRES_COPY_IN) {
      // Data the connection could not take ends the copy with a failure of its own.
      bool taken = true;
      for (size_t at = 0; taken && at < data.size(); at += kCopyChunk)
        taken = PQputCopyData(pg_, data.data() + at,
                              static_cast<int>(std::min(kCopyChunk, data.size() - at))) == 1;
      PQputCopyEnd(pg_, taken ? nullptr : PQerrorMessage(pg_));
      PQclear(res);
    } else if (status == PGRES_COMMAND_OK) {
      PQclear(res);
    } else {
      failure = res;
    }
  }
  while (PGresult* rest = PQgetResult(pg_)) PQclear(rest);
  if (!failure) return true;
  const EDatabaseError error = ResultError(failure, pg_, insert, false);
  PQclear(failure);
  PQclear(Ask("ROLLBACK TO SAVEPOINT KAPRO_ST; RELEASE SAVEPOINT KAPRO_ST"));
  throw error;
}

}  // namespace kapro::db
