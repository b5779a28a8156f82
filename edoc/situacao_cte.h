#pragma once
// The CT-e's emission forms and the component modes they select, the statements that move a
// CT-e's situation letter before and after a send (D typing, P processing, A authorised), its
// stored XML and emission form, the result line of one return and the checks a selection must
// pass before a send or a resolve.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edoc/U_ControleTipoDocumento.h"
#include "edoc/tx2_cte.h"

namespace kapro::edoc {

enum class TModoOperacaoCTe { moNormal, moFSDA, moSVCRS, moSVCSP, moEPEC, moNFF };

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
// Back to typing in the normal emission form.
void setarSituacaoCTeDigitacao(db::Connection& conn, int64_t id);
// Only for a return whose letter is A: its date ("dd/mm/yyyy hh:mm:ss") and protocol.
void setarSituacaoCTeAutorizado(db::Connection& conn, const TRetornoManager& r);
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

}  // namespace kapro::edoc
