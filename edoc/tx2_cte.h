#pragma once
// The CT-e's TX2 batch: "incluirCTe", the bill's field lines, "salvarCTe", then the child groups
// (documents, value components, cargo, insurance, earlier documents, multimodal CT-e,
// complemented CT-e, toll vouchers, vehicles, drivers), each row between its own verbs. Rows are
// written by incluirTagsTx2; the layout (VERSAO_MODAL "2.00", "3.00" or "4.00") picks the fields.
#include <cstdint>
#include <string>
#include <vector>

#include "edoc/tx2_nfe.h"

namespace kapro::edoc {

// One CT-e while its batch is built.
struct TCTe {
  int64_t id_cte = 0;
  std::vector<std::string> CTe;  // the batch's lines
  std::string chave_acesso;
  std::string descricaoFormaEmissao;
  std::string situacao;
  std::string descricao_situacao;
};

// Builds the batch of cte.id_cte into cte.CTe, sets cte.chave_acesso from the bill's id and
// stores the batch. The technical responsible's idCSRT and hashCSRT follow the company's
// ENVIA_HASH_RESP_TECNICO and the CSRT settings of `opcoes`.
void gerarTX2CTe(db::Connection& conn, TCTe& cte, const OpcoesTx2& opcoes);

// The technical responsible's CSRT id as the CT-e and MDF-e layouts write it: three digits.
std::string IdCsrtTresDigitos(const std::string& id);

// ARQUIVO_TX2 of the bill := the batch text; a failing store leaves the build as it is.
void salvarTX2CTe(db::Connection& conn, const TCTe& cte);

}  // namespace kapro::edoc
