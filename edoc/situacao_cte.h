#pragma once
// The CT-e's emission forms and the component modes they select, the statements that move a
// CT-e's situation letter (D typing, P processing, A authorised, G denied, C cancelled), its
// stored XML and emission form, the result line of one return and the checks a selection must
// pass before a send or a resolve.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/componente_fiscal.h"
#include "edoc/tx2_cte.h"

namespace kapro::edoc {

// The mode list's item: "Normal" 1, "FS-DA" 5, "SVC-RS" 7, "SVC-SP" 8, "EPEC" 2, "NFF" 3;
// any other item is Normal.
TFormaEmissao formaEmissaoCTe(const std::string& item);
// The component mode of a form's description (any case); none for an unknown one.
std::optional<TModoOperacaoCTe> modoOperacaoCTe(const std::string& descricao);
// Every contingency mode asks for its reason (FS-DA too: the send refuses it without one).
bool pedeMotivoContingenciaCTe(TModoOperacaoCTe modo);
// What the switch to `descricao` tells the user.
std::string mensagemModoCTe(const std::string& descricao);

// Each statement commits; an error raises its text followed by the database's message.
void setarSituacaoCTeProcessamento(db::Connection& conn, int64_t id);
// The CT-e in process for a send, only while still in typing as the send's checks read it: a
// CT-e another desk sent or answered meanwhile is left as it is and its refusal returned (empty
// once in process).
std::string setarSituacaoCTeEnvio(db::Connection& conn, int64_t id);
// Back to typing in the normal emission form.
void setarSituacaoCTeDigitacao(db::Connection& conn, int64_t id);
// Only for a return whose letter is A: its date ("dd/mm/yyyy hh:mm:ss") and protocol.
void setarSituacaoCTeAutorizado(db::Connection& conn, const TRetornoManager& r);
// Denied: the letter G in replication mode, then the database side of the denial
// (KAPRO_FIS.PKG_CTE.CANCELAR_CTE with the server's date and 'G').
void setarSituacaoCTeDenegado(db::Connection& conn, int64_t id);
// Cancelled, in replication mode: the letter C, the event's XML when given (the stored one
// kept otherwise) and the cancellation's date ("dd/mm/yyyy hh:mm:ss"); kind "R" (a return of
// the authority) also runs the database side of the cancellation, kind "N" (the cancellation
// flow, which ran it) does not.
void setarSituacaoCTeCancelado(db::Connection& conn, int64_t id, const std::string& tipo,
                               const std::vector<std::string>* xmlCancelamento,
                               const std::string& dataCancelamento);
// True when the authority answered the CT-e (authorised, denied, cancelled): an answer in
// process or to type again (a duplicate) leaves it as it is.
bool respondidoCTe(db::Connection& conn, int64_t id);
// Refuses, before any request, a CT-e the authority answered, naming its number.
void recusaReenvioCTe(db::Connection& conn, int64_t id);
// The letter of a normalised return applied: A, G, C (kind "R"), P; D only with
// `permiteDigitacao`; any other letter changes nothing, and P or D nothing of an answered CT-e.
void atualizarSituacaoCTe(db::Connection& conn, const TRetornoManager& r, bool permiteDigitacao);
// The justification a cancellation is sent with: `justificativa`, else the stored one, else
// "Erro na Digitação da Nota Fiscal".
std::string justificativaCancelamentoCTe(db::Connection& conn, int64_t id,
                                         const std::string& justificativa);
// The database side of a cancellation (KAPRO_FIS.PKG_CTE.CANCELAR_CTE with `data` and 'C'),
// without a commit.
void cancelarCTeBanco(db::Connection& conn, int64_t id, const std::string& data);
// A CT-e issued outside the system has no event to send: its database cancellation at `data`,
// committed, and the CT-e marked cancelled.
void cancelarCTeEmitidoForaSistema(db::Connection& conn, int64_t id, const std::string& data);
// An accepted cancellation recorded (protocol, justification, user, date, letter C) without a
// commit.
void registrarCancelamentoCTe(db::Connection& conn, int64_t id, const std::string& protocolo,
                              const std::string& justificativa,
                              const std::string& dataCancelamento);
// ARQUIVO_CTE := the lines joined, unless empty; no commit of its own.
void salvarXmlCTe(db::Connection& conn, const std::vector<std::string>& xml, int64_t id);
// FORMA_EMISSAO := the form's code; FS-DA (5) keeps the server's date and `motivo` as the
// contingency's, any other form clears them. The record takes the form's description.
void setarFormaEmissaoCTe(db::Connection& conn, TCTe& cte, const TFormaEmissao& forma,
                          const std::string& motivo);

struct LinhaLogCTe {
  std::string Texto;
  int Cor = 0;  // kCorPreto, kCorVerde, kCorVermelho
};
// "CTe: N : Resultado: " and the return's code and text, coloured by its letter.
LinhaLogCTe resultadoCTe(const TRetornoManager& r);

// The warnings that stop a send ('E') or a resolve ('R') of the selection under key 1 of
// KAPRO.CLAUSULA_IN; none when it may go on. `conferirNotas`: the manager was opened for a load
// list, whose CT-e may be sent only once their trip's NF-e are authorised.
std::vector<std::string> validarOperacaoCTe(db::Connection& conn, char operacao,
                                            const TFormaEmissao& forma, const std::string& motivo,
                                            bool conferirNotas);

// The ID_CTE of every row of `grade` marked in SEL ("1") added to list key 1, in the grid's
// order; the grid's current row is kept.
void marcarSelecaoCTe(db::Connection& conn, data::DataSet& grade);

}  // namespace kapro::edoc
