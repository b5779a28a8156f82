#pragma once
// The checks a title passes before a boleto of its own is issued from the receivable screens.
#include <string>

#include "platform/db/connection.h"

namespace kapro {

inline constexpr const char* kTituloComRecebimento =
    "Operação não permitida porque o título já possui histórico de recebimento. Por favor "
    "utilize a opção Complementar!";
inline constexpr const char* kValorTituloModificado =
    "Operação não permitida porque o valor original do título já foi modificado. Por favor "
    "utilize a opção Substituir ou Complementar!";

// Empty when the title's outgoing invoice is missing or authorised, else its document number.
std::string NotaNaoAutorizada(db::Connection& conn, double titulo);
// The title has received payments (its own or through an invoice of titles).
bool PossuiHistoricoRecebimento(db::Connection& conn, double titulo);
// An instruction changed the title's value after a boleto was stored.
bool ValorModificadoPorInstrucao(db::Connection& conn, double titulo);

// The boleto of a credit-bureau boleto item (KAPRO_FIN.SERASA_PEFIN_ITEM), viewed: refused
// (message and silent stop) while its batch is not closed; otherwise the database makes the
// item's temporary title, the issuing worker stores the boleto on the item and opens it, and
// the temporary title is removed again, also when the issuing fails.
void VisualizaBoletoSerasa(db::Connection& conn, double item, double empresa);

}  // namespace kapro
