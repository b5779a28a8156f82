#pragma once
// Maps the system's SQL to the SQLite back end, token by token: schema-qualified names
// (KAPRO_FIN.TITULO_RECEBER -> KAPRO_FIN__TITULO_RECEBER), routines (KAPRO.SO_NUMERO(x) ->
// KAPRO__SO_NUMERO(x), a function without arguments gets "()"), table functions
// (TABLE(pkg.fn(a)) -> pkg__fn(a)), sequences (KAPRO.SEQ_X.NEXTVAL -> NEXTVAL('KAPRO.SEQ_X')),
// SYSDATE / USER / UID, "DELETE t" -> "DELETE FROM t", global temporary tables -> TEMP
// tables, a whole-number key column "NUMBER(p) PRIMARY KEY" -> "INTEGER PRIMARY KEY" (the row id),
// named parameters -> ?N, "a || b" -> KAPRO_CONCAT(a, b) (Null as empty text). Unquoted
// words are upper-cased; comments and literals are copied unchanged.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/sql_lexer.h"

namespace kapro::db {

enum class RoutineKind { None, Scalar, Table };

// Looks up an upper-case dotted name; sets `canonical` to the registered full name.
using RoutineResolver = std::function<RoutineKind(const std::string& name, std::string& canonical)>;

struct MappedSql {
  std::string Text;
  std::vector<std::string> Params;  // distinct names in order; ?N is Params[N-1]
  // Per parameter (PostgreSQL): the lone argument of TRUNC or the first of TO_CHAR, whose Null
  // is sent as a date (the server cannot choose between their date and number forms for a Null
  // without a type; the system's SQL gives them dates).
  std::vector<bool> DateWhenNull;
};

MappedSql MapToSqlite(const std::vector<Token>& tokens, const RoutineResolver& resolve);

// The same for the PostgreSQL back end: schemas and sequences are the server's own
// (KAPRO.SEQ_X.NEXTVAL -> NEXTVAL('KAPRO.SEQ_X')), parameters $N, the column types the server's
// (NUMBER -> NUMERIC, VARCHAR2 -> VARCHAR, DATE -> TIMESTAMP(0), CLOB -> TEXT, BLOB -> BYTEA),
// DECODE as CASE, "a || b" -> KAPRO_SYS.KCAT(KAPRO_SYS.KTEXT(a), ...), NVL -> COALESCE, a
// package's routine KAPRO.PKG.F -> KAPRO.PKG__F. SYSDATE, USER and UID come out as the word
// between two kSessionValueMark: the connection binds the session's value there.
// Global temporary tables are the session's own temporary tables there: CREATE GLOBAL
// TEMPORARY TABLE S.T -> CREATE TEMP TABLE IF NOT EXISTS T, and a name in `temporaries`
// ("KAPRO.CLAUSULA_IN") -> PG_TEMP.T.
// Routines `resolve` knows are the server's functions of the same name (KAPRO.PKG.F ->
// KAPRO.PKG__F(...), "()" added where the SQL calls one without arguments).
// A column of a UNION (INTERSECT, EXCEPT) whose first two branches give an untyped NULL takes
// its type from a later branch's expression (a NULL of that type), as the server would type
// the first two NULLs as a text.
// With `cast`, DECODE's and NVL's results take the type of their first
// (KAPRO_SYS.KAS(first, value)), as the database the system was written for converts them; the
// connection maps so a statement the server refused for mixing texts and numbers there.
MappedSql MapToPostgres(const std::vector<Token>& tokens,
                        const std::vector<std::string>& temporaries = {},
                        const RoutineResolver& resolve = {}, bool cast = false);
// The server's name of a routine: "KAPRO_FIN.PKG_REMESSA.NUMERO" ->
// "KAPRO_FIN.PKG_REMESSA__NUMERO".
std::string ServerName(std::string_view fullName);
extern const std::string kSessionValueMark;

// The SQLite name of a dotted full name: "KAPRO.PKG_KAPRO.SET_EMPRESA" ->
// "KAPRO__PKG_KAPRO__SET_EMPRESA".
std::string SqliteName(std::string_view fullName);

// True for the system's schema names (KAPRO, KAPRO_FIN, ...).
bool IsSchemaName(std::string_view upperName);

// Index of `name` among `params` without regard to case, -1 when absent.
int FindName(const std::vector<std::string>& params, std::string_view name);

}  // namespace kapro::db
