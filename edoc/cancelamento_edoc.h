#pragma once
// A cancellation asked of the authority (the e-document server or the in-process component)
// with no transaction open while it answers.
#include <functional>

#include "platform/db/connection.h"

namespace kapro::edoc {

// `cancelarBanco` (the database side) runs first in a transaction rolled back before the
// request, so one the database refuses never reaches the authority; `pedir` asks and tells
// whether the authority confirmed; then `cancelarBanco` and `gravar` (the confirmed answer)
// run in one transaction of their own. A refusal (false or a throw) leaves the document as it
// was before the request. True when the cancellation was written.
bool cancelarSemTransacaoAberta(db::Connection& conn, const std::function<void()>& cancelarBanco,
                                const std::function<bool()>& pedir,
                                const std::function<void()>& gravar);

}  // namespace kapro::edoc
