# Writes OUT, a C++ source holding every .sql file below ROOT/schema and ROOT/demo as text,
# so the loader needs no files at run time.
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/schema/*.sql ${ROOT}/demo/*.sql)
list(SORT files)
set(body "")
foreach(f IN LISTS files)
  file(READ ${ROOT}/${f} text)
  string(APPEND body "      {\"${f}\", R\"KAPRO_SQL(${text})KAPRO_SQL\"},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from database/schema and database/demo; do not edit.
#include \"database/loader.h\"

namespace kapro::database {

const std::vector<Script>& Scripts() {
  static const std::vector<Script> scripts = {
${body}  };
  return scripts;
}

}  // namespace kapro::database
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
