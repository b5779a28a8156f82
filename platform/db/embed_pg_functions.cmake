# Writes the file IN into OUT as the C++ text kapro::db::kPgFunctionsSql.
file(READ ${IN} content)
file(WRITE ${OUT} "namespace kapro::db {\nextern const char* const kPgFunctionsSql;\n"
  "const char* const kPgFunctionsSql = R\"kapro_sql(${content})kapro_sql\";\n}  // namespace kapro::db\n")
