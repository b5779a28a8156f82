/*
 * Rehearses the database cancellation, asks for confirmation, then repeats it and stores the
 * answer.
 */
#include "edoc/cancelamento_edoc.h"

namespace kapro::edoc {

bool cancelarSemTransacaoAberta(db::Connection& conn, const std::function<void()>& cancelarBanco,
                                const std::function<bool()>& pedir,
                                const std::function<void()>& gravar) {
  {
    // Never committed: the block's end rolls it back before `pedir` runs.
    db::Transaction ensaio(conn);
    cancelarBanco();
  }
  if (!pedir()) return false;
  db::Transaction t(conn);
  cancelarBanco();
  gravar();
  t.Commit();
  return true;
}

}  // namespace kapro::edoc
