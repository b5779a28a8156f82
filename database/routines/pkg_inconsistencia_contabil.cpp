#include "database/routines/routines.h"

namespace kapro::database::routines {

void RegisterPkgInconsistenciaContabil(db::Connection& conn) {
  // The online accounting writes its inconsistencies to KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO
  // as it finds them, so recording them needs no further step here.
  conn.RegisterRoutine("KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                       {[](db::RoutineCall&) { return Variant(); }, 0, 0, {}});
  conn.RegisterRoutine("KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                       {[](db::RoutineCall& call) {
                          call.Conn.ExecSQL("DELETE FROM KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO");
                          return Variant();
                        },
                        0,
                        0,
                        {}});
}

}  // namespace kapro::database::routines
