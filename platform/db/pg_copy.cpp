// Rows inserted by COPY ... FROM STDIN on the server (ExecCopiedRows of batch.h).
#include <algorithm>
#include <cstdint>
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

// Server types of texts, read from their bytes alike in both of COPY's forms.
constexpr Oid kBpchar = 1042, kVarchar = 1043;

void Append16(std::string& data, uint16_t value) {
  const char bytes[] = {static_cast<char>(value >> 8), static_cast<char>(value & 0xff)};
  data.append(bytes, sizeof bytes);
}

void Append32(std::string& data, uint32_t value) {
  const char bytes[] = {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xff),
                        static_cast<char>((value >> 8) & 0xff), static_cast<char>(value & 0xff)};
  data.append(bytes, sizeof bytes);
}

void Append64(std::string& data, uint64_t value) {
  Append32(data, static_cast<uint32_t>(value >> 32));
  Append32(data, static_cast<uint32_t>(value & 0xffffffff));
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number's text ("-12.345") as the server's binary numeric: base-10000 digits from the
// point, the weight of the first, the sign and the text's own scale, which the column then
// rounds as it rounds the text. False for a text of another form.
bool AppendNumeric(std::string& data, std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const size_t dot = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = text.substr(std::min(dot + 1, text.size()));
  if (whole.empty() || !AllDigits(whole) || !AllDigits(fraction) ||
      (dot < text.size() && fraction.empty()))
    return false;
  // The digits in groups of four, the whole part's first group filled from the left and the
  // fraction's last from the right.
  const size_t lead = (4 - whole.size() % 4) % 4;
  const size_t groups = (lead + whole.size() + fraction.size() + 3) / 4;
  constexpr size_t kMaxGroups = 256;
  if (groups > kMaxGroups) return false;
  char digitText[4 * kMaxGroups];
  std::fill_n(digitText, 4 * groups, '0');
  std::copy(whole.begin(), whole.end(), digitText + lead);
  std::copy(fraction.begin(), fraction.end(), digitText + lead + whole.size());
  uint16_t digits[kMaxGroups];
  for (size_t g = 0; g < groups; ++g) {
    const char* d = digitText + 4 * g;
    digits[g] = static_cast<uint16_t>((d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 +
                                      (d[3] - '0'));
  }
  int weight = static_cast<int>((lead + whole.size()) / 4) - 1;
  size_t first = 0, last = groups;
  for (; first < last && digits[first] == 0; ++first) --weight;
  while (last > first && digits[last - 1] == 0) --last;
  if (first == last) weight = 0;
  Append32(data, static_cast<uint32_t>(8 + 2 * (last - first)));
  Append16(data, static_cast<uint16_t>(last - first));
  Append16(data, static_cast<uint16_t>(weight));
  Append16(data, negative && first < last ? 0x4000 : 0);
  Append16(data, static_cast<uint16_t>(fraction.size()));
  for (size_t k = first; k < last; ++k) Append16(data, digits[k]);
  return true;
}

// A value in COPY's binary form for a column of type `column`; false where that form is not
// the one the text would take (a text for a number or a date column, whose own type reads it).
bool AppendBinary(std::string& data, Oid column, const Variant& value, const pg::Bound& bound) {
  if (bound.Null) {
    Append32(data, 0xffffffff);
    return true;
  }
  switch (bound.Type) {
    case 0:
      if (column != pg::kText && column != kVarchar && column != kBpchar) return false;
      [[fallthrough]];
    case pg::kBytea:
      Append32(data, static_cast<uint32_t>(bound.Text.size()));
      data += bound.Text;
      return true;
    case pg::kInt8:
      if (column == pg::kNumeric) return AppendNumeric(data, bound.Text);
      Append32(data, 8);
      Append64(data, static_cast<uint64_t>(value.AsInteger()));
      return true;
    case pg::kNumeric:
      return AppendNumeric(data, bound.Text);
    case pg::kTimestamp: {
      // Microseconds from 2000-01-01, of the parts the text would show.
      const DateParts d = DecodeDate(value.AsDateTime());
      const TimeParts t = DecodeTime(value.AsDateTime());
      const auto days = static_cast<int64_t>(EncodeDate(d.Year, d.Month, d.Day).Value -
                                             EncodeDate(2000, 1, 1).Value);
      const int64_t seconds = days * 86400 + (t.Hour * 60 + t.Minute) * 60 + t.Second;
      Append32(data, 8);
      Append64(data, static_cast<uint64_t>(seconds * 1000000 + t.MilliSecond * 1000));
      return true;
    }
    default:
      return false;
  }
}

// The value as bound for the binary form: a date's text, which that form does not read, is not
// made.
pg::Bound BoundForBinary(const Variant& value) {
  if (value.Type() != VarType::Date) return pg::BindValue(value);
  pg::Bound bound;
  bound.Type = pg::kTimestamp;
  bound.Null = false;
  return bound;
}

}  // namespace

std::optional<PgConnection::Copy> PgConnection::MakeCopy(
    const std::string& table, const std::vector<std::string>& columns,
    const std::vector<std::vector<Variant>>& rows, const std::string& insert) {
  if (!InTransaction() ||
      std::find(temporaries_.begin(), temporaries_.end(), UpperAscii(table)) != temporaries_.end())
    return std::nullopt;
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
  if (std::count(types.begin(), types.end(), 0u) > 0) return std::nullopt;
  // The rows in the server's binary form, which spares it reading each value's text: its
  // signature, flags and header extension, each row's field count and fields, the end mark.
  // Where a value has no binary form here, the rows go in COPY's text form.
  static constexpr char kSignature[] = "PGCOPY\n\377\r\n";
  std::string data(kSignature, sizeof kSignature);           // with its NUL
  data.reserve(32 + rows.size() * (2 + 12 * types.size()));  // about a number's 12 bytes a value
  Append32(data, 0);
  Append32(data, 0);
  bool binary = true;
  for (const std::vector<Variant>& row : rows) {
    if (row.size() != types.size()) return std::nullopt;
    Append16(data, static_cast<uint16_t>(row.size()));
    for (size_t c = 0; c < row.size(); ++c) {
      const pg::Bound bound = BoundForBinary(row[c]);
      if (!bound.Null && !ReadsAlike(types[c], bound.Type)) return std::nullopt;
      binary = binary && AppendBinary(data, types[c], row[c], bound);
    }
  }
  Append16(data, 0xffff);
  if (!binary) {
    data.clear();
    for (const std::vector<Variant>& row : rows) {
      for (size_t c = 0; c < row.size(); ++c) {
        if (c) data += '\t';
        pg::Bound bound = pg::BindValue(row[c]);
        // A text into bytea is its bytes, as the statement's binary form stores them.
        if (types[c] == pg::kBytea) bound.Binary = !bound.Null;
        AppendField(data, bound);
      }
      data += '\n';
    }
  }
  return Copy{"COPY " + target + " FROM STDIN" + (binary ? " (FORMAT binary)" : ""),
              std::move(data), insert};
}

void PgConnection::SendCopies(const std::vector<Copy>& copies) {
  if (copies.empty()) return;
  SendBatch();
  SendOpening();
  ++handle_.Statements->RoundTrips;
  handle_.Statements->Run += copies.size();
  // Each savepoint and its release go with its COPY: a failure undoes that copy's rows alone
  // (and stops the rest).
  std::string text;
  for (const Copy& copy : copies)
    text += (text.empty() ? "SAVEPOINT KAPRO_ST; " : "; SAVEPOINT KAPRO_ST; ") + copy.command +
            "; RELEASE SAVEPOINT KAPRO_ST";
  PGresult* failure = nullptr;
  // The copies whose data went, and the commands done (three a copy).
  size_t sent = 0, done = 0;
  if (PQsendQuery(pg_, text.c_str()) != 1) failure = PQmakeEmptyPGresult(pg_, PGRES_FATAL_ERROR);
  while (PGresult* res = failure ? nullptr : PQgetResult(pg_)) {
    const ExecStatusType status = PQresultStatus(res);
    if (status == PGRES_COPY_IN && sent < copies.size()) {
      // Data the connection could not take ends the copy with a failure of its own.
      const std::string& data = copies[sent++].data;
      bool taken = true;
      for (size_t at = 0; taken && at < data.size(); at += kCopyChunk)
        taken = PQputCopyData(pg_, data.data() + at,
                              static_cast<int>(std::min(kCopyChunk, data.size() - at))) == 1;
      PQputCopyEnd(pg_, taken ? nullptr : PQerrorMessage(pg_));
      PQclear(res);
    } else if (status == PGRES_COMMAND_OK) {
      ++done;
      PQclear(res);
    } else {
      failure = res;
    }
  }
  while (PGresult* rest = PQgetResult(pg_)) PQclear(rest);
  if (!failure) return;
  const EDatabaseError error =
      ResultError(failure, pg_, copies[std::min(done / 3, copies.size() - 1)].insert, false);
  PQclear(failure);
  PQclear(Ask("ROLLBACK TO SAVEPOINT KAPRO_ST; RELEASE SAVEPOINT KAPRO_ST"));
  throw error;
}

}  // namespace kapro::db
