#pragma once
// The NF-e send to the e-document server, shared by the server-mode manager and the host: the
// notes set in process, each TX2 block built and kept, the batch posted, the server's row for
// each key read, and the situation an answer gives stored.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "edoc/servidor_edoc.h"
#include "edoc/tx2_nfe.h"

namespace kapro::edoc {

// The server settings of the company (KAPRO_NFE.PARAMETROS); raises naming the first one
// missing.
ConfiguracaoServidor ConfiguracaoServidorEmpresa(db::Connection& conn, double empresa);

// A situation the authority gave: authorised, denied, cancelled or closed.
bool Respondida(const std::string& situacao);

// The document a send names in its refusal: "NFe" (feminine), "CT-e", "MDF-e".
struct DocumentoEnviado {
  const char* Nome;
  bool Feminino;
};
// A document the authority answered is never sent again: refused before any request, naming its
// number and situation ("Atenção! A NFe 12 já está autorizada e não pode ser enviada novamente.").
void RecusaReenvio(const DocumentoEnviado& documento, const Variant& numero,
                   const std::string& situacao);
// Why a send leaves out a document no longer in typing, in `situacao` since the send's checks:
// RecusaReenvio's refusal when answered, else "Atenção! O CT-e 12 não está mais em digitação e
// não foi enviado.".
std::string RecusaEnvio(const DocumentoEnviado& documento, const Variant& numero,
                        const std::string& situacao);

// What the caller of a send adds to it.
struct PassosEnvioNFe {
  // The progress lines; none when empty.
  std::function<void(const std::string&)> Log;
  // Runs for each note once it is in process, before its text is built.
  std::function<void(int64_t)> AntesDoTexto;
  // Runs for each note once its text is in the batch.
  std::function<void(int64_t)> NoLote;
  // A note sent again alone: the server's numbering mode is not asked and the batch says so.
  bool Reenvio = false;
};

struct RespostaNFe {
  int64_t id = 0;
  std::string chave;  // the note's access key as sent
  std::string linha;  // the server's row for the key; empty when it sent none
};

// Sends the notes as one batch through `cliente`: refused when the server numbers notes itself
// (before "Montando lote de envio NFe..." is logged);
// each note set in process ("P"), its carrier rule checked, its TX2 built (a note the build
// sends back to typing is set "D") and kept in ARQUIVO_TX2. One answer per note, in their order.
std::vector<RespostaNFe> EnviaLoteNFe(db::Connection& conn, const ClienteEdoc& cliente,
                                      const std::vector<int64_t>& ids, const OpcoesTx2& opcoes,
                                      const PassosEnvioNFe& passos);

// The note in process, with the user who sends it. With `lida`, only while its situation is still
// that one ("" for none), so a desk never marks in process a note another one stored meanwhile:
// false when it was not.
bool SituacaoProcessamentoNFe(db::Connection& conn, int64_t id,
                              const std::optional<std::string>& lida = std::nullopt);
// The note back in typing.
void SituacaoDigitacaoNFe(db::Connection& conn, int64_t id);
// The note authorised with the answer's date and protocol.
void SituacaoAutorizadaNFe(db::Connection& conn, const TRetornoManager& r);
// The note denied and its outgoing note refused (KAPRO_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE).
void SituacaoDenegadaNFe(db::Connection& conn, int64_t id);
// The authorised note's XML: the answer's, else the server's for the key ("  " when it has none).
void GravaXmlNFe(db::Connection& conn, const ClienteEdoc& cliente, const TRetornoManager& r);
// The server's row for the key (its consult by key) into r; a key the server does not know gives
// a row without a situation. `descricao` gives a situation letter's description.
void ConsultaNFe(const ClienteEdoc& cliente, const std::string& chave, int64_t id,
                 TRetornoManager& r,
                 const std::function<std::string(const std::string&)>& descricao);
// The result line of an answer for the log: `tipo` + ": " + number + " : " and the answer's text,
// with "Código " and the code before it for a note in process, in typing or denied, and its
// colour (green 0x8000 authorised, cancelled or registered in contingency; red 255 in process,
// in typing or denied; black 0 otherwise). Without `canceladaEmVerde` a cancelled note's line is
// written as the other ones neither authorised nor in process: with its code, in black.
struct LinhaResultado {
  std::string Texto;
  int Cor = 0;
};
LinhaResultado LinhaResultadoNFe(const TRetornoManager& r, const std::string& tipo,
                                 bool canceladaEmVerde = true);
// The description of a note's situation letter (KAPRO_NFE.DESCRICAO_SITUACAO).
std::string DescricaoSituacaoNFe(db::Connection& conn, const std::string& letra);
// The authority's protocol an answer names in its text ("[nProt:...]"); empty when none.
std::string ProtocoloDaResposta(const std::string& motivo);
// Discards the key's note on the server.
void DescartaNFe(const ClienteEdoc& cliente, const std::string& chave);

// What the situations of an answer do besides the writes of GravaRetornoNFe.
struct AcoesRetornoNFe {
  std::function<void(const TRetornoManager&)> GravaXml;     // "A"
  std::function<void(const std::string&)> Descarta;         // "D", with the key
  std::function<void(const TRetornoManager&)> Cancelada;    // "C"; nothing when empty
  std::function<void(const TRetornoManager&)> Processando;  // "P"; nothing when empty
  // The server's row for a key (a refusal naming the authority's protocol is settled by it);
  // without it the protocol the refusal names is taken.
  std::function<TRetornoManager(const std::string& chave)> Consulta;
};

// Stores the situation of the answer `r` (id_documento the note): A with its date, protocol and
// XML, G denied, D discarded on the server and back in typing under normal emission. A refusal
// that names the authority's protocol (a duplicate of a note it authorised or denied) is that
// answer: the key's row on the server when it has one, else authorised with the protocol named.
// An answer in process or to type again leaves a note another desk stored answered as it is.
void GravaRetornoNFe(db::Connection& conn, TRetornoManager& r, const AcoesRetornoNFe& acoes);

struct EnvioNFe {
  std::string chave;     // the note's access key
  std::string resposta;  // the server's code and text for the note
  std::string situacao;  // the note's situation stored afterwards
};

// Sends note `id` alone through `cliente` and stores the outcome.
EnvioNFe EnviaNFe(db::Connection& conn, const ClienteEdoc& cliente, int64_t id,
                  const OpcoesTx2& opcoes);

}  // namespace kapro::edoc
