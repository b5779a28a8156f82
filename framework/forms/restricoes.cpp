/*
 * Reads the three flags in one query over DUAL; NVL turns an unset flag into 0, and only an exact
 * 1 counts as a restriction.
 */
#include "framework/forms/restricoes.h"

#include "platform/data/query.h"

namespace kapro {

Restricoes LeRestricoes(db::Connection* conn) {
  data::Query flags(conn);
  flags.SQL.SetText(
      "SELECT NVL(kapro.pkg_kapro.get_NO_INSERT,0) NO_INSERT, "
      "NVL(kapro.pkg_kapro.get_NO_UPDATE,0) NO_UPDATE, "
      "NVL(kapro.pkg_kapro.get_NO_DELETE,0) NO_DELETE from DUAL");
  flags.Open();
  return {flags.FieldByName("NO_INSERT").AsInteger() == 1,
          flags.FieldByName("NO_UPDATE").AsInteger() == 1,
          flags.FieldByName("NO_DELETE").AsInteger() == 1};
}

}  // namespace kapro
