#pragma once
// The NF-e text file of the issuer program's TXT import: one invoice's records "A|" to "Z|"
// from its header row, referenced documents, items, duplicates and extra observations, and the
// file that joins the invoices of a run. Values are written as their rows hold them; a "|"
// inside a value (the layout's delimiter) is dropped. Records end with a carriage return.
#include <map>
#include <string>
#include <vector>

#include "core/datetime.h"

namespace kapro {

// A row of the export's queries: the layout's field name and its text ("" when absent).
using LinhaNFe = std::map<std::string, std::string>;

// The duplicates of a sale: the invoice's totals (over all its titles) and the titles shown.
struct DuplicatasNFe {
  std::string NFAT, VORIG, VDESC, VLIQ;
  std::vector<LinhaNFe> Titulos;  // NDUP, DVENC, VDUP
  bool Existe = false;            // false: "Y02|" with empty fields
};

struct NotaTextoNFe {
  std::string Tipo;  // "F", "A", "DE", "DS", "FE", "ES", "EC"
  LinhaNFe Cabecalho;
  std::string Numero;                   // the number the run gives the invoice (nNF)
  std::vector<LinhaNFe> Referenciadas;  // refNFe, cUF, AAMM, CNPJ, mod, serie, nNF
  std::vector<LinhaNFe> Itens;          // in nItem order
  DuplicatasNFe Duplicatas;             // kinds "F" and "A"
  std::string ObservacoesExtras;
  bool RecuperaIPI = false;  // the company's configuration writes the "O" records
};

// The invoice's records. An ICMS, PIS or COFINS situation the layout has no group for, and a
// carrier record without its tag, raise Exception naming the invoice and the value.
std::string MontaTextoNFe(const NotaTextoNFe& nota);

// "NOTA FISCAL|" + count + "|" and the invoices' texts, as the file (and each archived
// one-invoice text) holds them.
std::string ConteudoArquivoNFe(const std::vector<std::string>& textos);

// "NFe_<lowest>-<highest>_<user>_<DDMMYYYYHHMMSS><suffix>.txt"; \ / : * ? " < > | are removed
// from the user and the suffix.
std::string NomeArquivoNFe(const std::string& menor, const std::string& maior,
                           const std::string& usuario, TDateTime momento,
                           const std::string& sufixo);

// The ICMS group of a situation code ("02" for "00" ... "10" for "90", "06" for the others).
std::string TagICMS(const std::string& cst);
// The PIS or COFINS group of a situation code ("02" for 01/02, "03" for 03, "05" for 99, else
// "04").
std::string TagPisCofins(const std::string& cst);

}  // namespace kapro
