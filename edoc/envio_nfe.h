#pragma once
// One NF-e sent to the e-document server as the server-mode manager sends it, without the
// manager's window: the note set in process, its TX2 block built and kept, sent as a batch of
// its own, the server's row for its key read and the situation it gives stored.
#include <cstdint>
#include <string>

#include "edoc/servidor_edoc.h"
#include "edoc/tx2_nfe.h"

namespace kapro::edoc {

// The server settings of the company (KAPRO_NFE.PARAMETROS); raises naming the first one
// missing.
ConfiguracaoServidor ConfiguracaoServidorEmpresa(db::Connection& conn, double empresa);

struct EnvioNFe {
  std::string chave;     // the note's access key
  std::string resposta;  // the server's code and text for the note
  std::string situacao;  // the note's situation stored afterwards
};

// Sends note `id` through `cliente` and stores the outcome.
EnvioNFe EnviaNFe(db::Connection& conn, const ClienteEdoc& cliente, int64_t id,
                  const OpcoesTx2& opcoes);

}  // namespace kapro::edoc
