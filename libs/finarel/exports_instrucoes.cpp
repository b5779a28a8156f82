// The bank-instruction form for many titles is opened by the goods-return wizard and by the
// host's "abrir", never by an export: naming it here keeps it in the library.
#include "receivables/instructions/U_Instrucao_Titulo.h"

namespace {

const bool kFormsInstrucao = (kapro::LigaFormsInstrucao(), true);

}  // namespace
