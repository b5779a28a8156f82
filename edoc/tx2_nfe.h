#pragma once
// The NF-e's block of the e-document server's TX2 text: "INCLUIR", the header's field lines,
// the items between "INCLUIRITEM" and "SALVARITEM", the e-mail lines, "SALVAR". Field lines come
// from queries whose column aliases are the layout's field identifiers; the last column of each
// query is the row's key and is never written.
#include <functional>
#include <string>
#include <vector>

#include "edoc/U_ControleTipoDocumento.h"

// SQL of a date and time with the issuer's time zone: its state's (KAPRO_MAT.ESTADO as ES),
// else by the state of the company (E): Acre, the western states, the rest.
#define KAPRO_FUSO_EMITENTE                                                                  \
  "COALESCE(ES.FUSO_HORARIO, CASE WHEN E.UF = 'AC' THEN '-05:00' WHEN E.UF IN ('AM', 'RO', " \
  "'RR', 'MT', 'MS') THEN '-04:00' ELSE '-03:00' END)"
#define KAPRO_DATA_HORA_EMITENTE(x) \
  "TO_CHAR(" x ", 'YYYY-MM-DD') || 'T' || TO_CHAR(" x ", 'HH24:MI:SS') || " KAPRO_FUSO_EMITENTE

namespace kapro::data {
class DataSet;
}

namespace kapro::edoc {

// Appends the current row of `q`: alias=value for every column but the last, when not null,
// the value's line breaks folded and trimmed.
void incluirTagsTx2(std::vector<std::string>& linhas, data::DataSet& q);

// The billing e-mails ("FA") of the note's recipient and of its carrier, each list joined with
// `separador`: the recipient's as EmailDestinatario and the carrier's as EmailCCo, or the one
// list there is as EmailDestinatario. False, and no line, without any address.
bool MontarDestinatariosEmail(db::Connection& conn, std::vector<std::string>& linhas, int64_t id,
                              const std::string& separador);

struct OpcoesTx2 {
  std::string ImpressoraEdoc;  // the user's e-document printer; empty: none
  int NaoEnviaTransp = 0;      // NAO_ENVIAR_TRANSP_OP_INTERMUN of the company
  std::string Ambiente = "P";  // first letter of the environment shown by the status
  // The payment group's environment when the status shows none (the server's); empty: Ambiente.
  std::string AmbientePagamento;
  // The technical responsible's CSRT and its id (installation settings, secret): with both set
  // and the company's ENVIA_HASH_RESP_TECNICO 1, the note carries idCSRT and hashCSRT.
  std::string Csrt, IdCsrt;
  // The progress lines of the build (the inbound category's check); none when empty.
  std::function<void(const std::string&)> Log;
};

// The CSRT settings of the installation (KAPRO_EDOC_CSRT / KAPRO_EDOC_ID_CSRT, or Csrt and
// IdCsrt of [eDoc] in kapro.ini).
void LeCsrt(OpcoesTx2& opcoes);

// Base64 of the SHA-1 digest of CSRT + access key (28 characters).
std::string HashCsrt(const std::string& csrt, const std::string& chaveAcesso);

// Builds the block of fe.id_nota into fe.NFe and sets fe.chave_acesso.
void montarTx2NFe(db::Connection& conn, TNFe& fe, const OpcoesTx2& opcoes);

// The next batch number of KAPRO_NFE.SQ_NUMERO_LOTE; appends "NumLote=" + number.
double gerarNumeroLoteNFe(db::Connection& conn, std::vector<std::string>& linhas);

// The lines joined with CR LF.
std::string TextoTx2(const std::vector<std::string>& linhas);

}  // namespace kapro::edoc
