#pragma once
// Routines the configuration names: an outgoing-invoice print (CONFIG_KAPRO.imprime_nota_saida),
// a duplicata print (imprime_duplicata), a bank's dot-matrix boleto print
// (BANCO.PROCEDURE_IMPRIME_BOLETO), a customer's order export (ARQUIVO_FATURAMENTO.COMANDO), a
// sanitary certificate (imprime_certificado_inspecao) and a transit guide (imprime_guia_transito).
// Each kind has its own registry: a routine of the library's export table joins the registry
// of its kind, and a name is resolved only in the registry of the kind asked for, so a name of
// another kind, an empty name or a name the library does not export raises ErroCarregandoDll
// before anything is called.
#include <string>
#include <string_view>

#include "platform/data/dataset.h"

namespace kapro {

class TF_Nota_Faturada;
namespace print {
class TextPrinter;
using TRDprint = TextPrinter;
}  // namespace print

enum class TipoRotina {
  ImpressaoNotaSaida,
  ImpressaoDuplicata,
  BoletoBanco,
  ExportacaoPedido,
  CertificadoSanitario,
  GuiaTransito,
};

// The routines' arguments by kind: a reference to the variable holding the billed-invoice form;
// references to the caller's variables holding its boleto data set and its text printer; the
// positioned query of the order export.
using RotinaImpressaoNota = void (*)(TF_Nota_Faturada** F_Nota_Faturada);
using RotinaBoletoBanco = void (*)(data::DataSet** boletos, print::TRDprint** RDprint);
using RotinaExportacaoPedido = void (*)(data::DataSet* consulta);

// A static object of the export file adds an exported routine to its kind's registry.
struct RegistraRotinaConfigurada {
  RegistraRotinaConfigurada(TipoRotina tipo, const char* nome);
};

// The routine the configured name gives: surrounding blanks removed (kept for the bank kind,
// whose column is used as stored), then the exact, case-sensitive name among the library's
// exports of that kind.
void* ResolveRotina(TipoRotina tipo, std::string_view nome);

// Whether the library exports `nome` as a routine of that kind (the exact name).
bool RotinaDoTipo(TipoRotina tipo, std::string_view nome);

// The text without blanks (spaces, tabs, line breaks) at either end.
std::string RemoveBrancos(std::string_view texto);

// The failure text each kind's caller shows for ErroCarregandoDll.
const char* MensagemFalhaRotina(TipoRotina tipo);

}  // namespace kapro
