#pragma once
// The Oracle functions of the system's SQL, registered on each SQLite connection: NVL, NVL2,
// DECODE, TO_CHAR, TO_DATE, TO_NUMBER, TRUNC, ROUND, LPAD, RPAD, INSTR, SUBSTR, LENGTH,
// ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, GREATEST, LEAST, UPPER, LOWER, CHR, REPLACE, TRIM, LTRIM,
// RTRIM, SYSDATE, USER, UID, and NEXTVAL / CURRVAL of sequences. A text result that is empty is
// Null, as on the database the system was written for.
namespace kapro::db {

class SqliteConnection;

void RegisterOracleFunctions(SqliteConnection& conn);
// NEXTVAL and CURRVAL alone, under the connection's own function names (the connection of an
// attached file draws from that file's sequences).
void RegisterSequenceFunctions(SqliteConnection& conn);

}  // namespace kapro::db
