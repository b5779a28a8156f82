#pragma once
// Processing a return: every active row posts, in one transaction, the instruction the bank
// returned, the receipt with its bank movement (or the invoice receipt of a bordereau title),
// the rebate instruction of a discount and the bank's identifiers on the title. A line that
// fails rolls the whole run back; the failed lines are then marked rejected and their errors
// stored. The run claims the return (and its file's content) first, in its own transaction, so
// a return, or another copy of its file, is never posted twice.
//
// File returns (accounts of kind "SM") post the rows the importer read; returns of the boleto
// web service ("PM", "PA") post the rows its consult wrote, their amounts worked out again from
// each title. The rows are read and posted a lot at a time, so memory does not grow with the
// return. A run cancelled between two lots keeps the lots it finished: their rows are marked
// processed and the return stays open, and the next run goes on after them.
#include <functional>
#include <string>

#include "framework/app/TipoMensagem.h"
#include "platform/db/connection.h"

namespace kapro {

// The log item's reason of a line held for the clerk because it paid more than twice what its
// title holds open: no receipt is posted, and the line counts as held, not posted.
inline constexpr const char* kMotivoRetidaConferencia = "Valor pago acima do dobro do título";

struct ResultadoProcessamento {
  bool Processado = false;  // the run was committed
  int Postados = 0;
  int Retidos = 0;  // held for the clerk (kMotivoRetidaConferencia)
  int Rejeitados = 0;
  int Excluidos = 0;
  int Lotes = 0;  // the lots a cancelled run kept
};

// Processes the return for the company filter `empresa` of the list (its collection
// parameters). Questions and messages go through `mensageiro` with their caption (true: Yes or
// OK).
// `progresso`, when given, hears the lines done out of the return's lines before the first lot
// and after each one; false stops the run there: the lots finished are kept (rolled back whole
// when a line failed or no lot was finished).
using MensageiroProcesso =
    std::function<bool(const std::string& texto, TtipoMensagem tipo, const std::string& titulo)>;
using ProgressoProcesso = std::function<bool(int feitas, int total)>;
ResultadoProcessamento ProcessaRetorno(db::Connection& conn, double sequencialRetorno,
                                       double empresa, const MensageiroProcesso& mensageiro,
                                       const ProgressoProcesso& progresso = {});

// The collection instruction of a bank's return occurrence; 0 when none, -1 for no row.
int BuscaInstrucaoBanco(db::Connection& conn, int instrucaoRecebida, int banco);

}  // namespace kapro
