#pragma once
// The demo's NF-e the authority answered, finished after the demo's load.
#include "platform/db/connection.h"

namespace kapro::edoc {

// Each stored NF-e of its own issue the authority answered (authorised, cancelled or denied) as
// the authority left it: its protocol (the one it holds, else one of its state, the year of its
// answer and its id), its answer's time (else its emission's) and the whole nfeProc, the note as
// the NF-e builder makes it with the protocol the local server writes. Run once the demo rows
// are in, so the notes dated from the load's clock are built as they stand.
void CompletaNotasRespondidasDemo(db::Connection& conn);

}  // namespace kapro::edoc
