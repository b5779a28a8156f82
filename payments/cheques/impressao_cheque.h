#pragma once
// The printed cheque: the front on the bank's continuous cheque forms (placed by the bank
// record's layout columns), the back with the titles a cheque pays, and the listing copy.
// These routines only lay the texts out on the text printer; the cheque form reads the data,
// numbers the cheques and opens and closes the print jobs.
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "platform/data/dataset.h"
#include "platform/print/text_printer.h"

namespace kapro {

// Lines and columns of the printer's page grid where a cheque's texts go (columns of the
// first cheque of a sheet; the cheque at position k is LARGURA x k columns to the right).
struct LayoutCheque {
  bool oitavos = false;  // lines of 1/8 inch, else 1/6
  int largura = 80;      // columns of one cheque
  int quantidade = 1;    // cheques side by side on a sheet
  int linhas = 24;       // lines of a sheet
  int linhaValor = 0, colunaValor = 0;
  int linhaExtenso1 = 0, colunaExtenso1 = 0;
  int linhaExtenso2 = 0, colunaExtenso2 = 0;
  int linhaNominal = 0, colunaNominal = 0;
  int linhaData = 0, colunaData = 0;
  int linhaAno = 0, colunaAno = 0;
};

// The layout of the current record of a data set over KAPRO_FIN.BANCO (empty columns 0).
LayoutCheque LayoutDoBanco(const data::DataSet& banco);

// The amount in words as the cheque prints it: only the letters a to z upper-cased.
std::string ExtensoCheque(double valor);
// The amount in figures of the front ("###,###,##0.00").
std::string ValorCheque(double valor);

// The two lines of the amount in words, filled with asterisks up to their closing bracket;
// `comValor` puts the amount in figures before the words (IMPRIMIR_VALOR_EXTENSO not 0).
std::pair<std::string, std::string> LinhasExtenso(double valor, bool comValor);

struct ChequeFrente {
  double valor = 0;
  std::string nominal;
  TDateTime data;
  bool valorNoExtenso = false;
};

// Sets the printer's page to the layout's sheet (columns, lines and, for the front, the line
// height).
void GeometriaCheque(print::TextPrinter& rd, const LayoutCheque& layout, bool frente);

// The fronts, QUANTIDADE_CHEQUES to a sheet, on the open document. `cidade` is the company's
// city written before the day.
void ImprimeFrentes(print::TextPrinter& rd, const LayoutCheque& layout, const std::string& cidade,
                    const std::vector<ChequeFrente>& cheques);

// One title a cheque pays, as the back and the copy show it.
struct TituloCheque {
  std::string especie;
  std::string numeroTitulo;
  std::string numeroBanco;
  std::string razaoSocial;  // the copy's description, already blank-filled
  double valorLiquido = 0;
};

// The back's text: "kind-number" of each title separated by ", ", the bank's number unless it
// is "." or "-".
std::string TextoVerso(const std::vector<TituloCheque>& titulos);

// The backs of the cheques that pay titles (an empty text prints nothing and takes no
// place on the sheet).
void ImprimeVersos(print::TextPrinter& rd, const LayoutCheque& layout,
                   const std::vector<std::string>& textos);

// A listing copy of one cheque.
struct CopiaCheque {
  int numero = 0;  // the copy number
  std::string nomeBanco;
  std::string agencia;  // the agency code typed on the form
  TDateTime data;
  std::string documento;
  double valor = 0;
  std::string nominal;
  std::vector<TituloCheque> titulos;
};

// The lines of a copy: its heading and up to 14 titles a page, the pages joined by the
// continuation lines, each page filled with empty lines to its length.
std::vector<std::string> LinhasCopia(const CopiaCheque& copia);

// The copies on the open document, one page each.
void ImprimeCopias(print::TextPrinter& rd, const std::vector<CopiaCheque>& copias);

}  // namespace kapro
