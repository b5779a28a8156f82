#pragma once
// A client form declared as data: the page geometry, the fields with their line, column,
// format and font, and the item area with its continuation rules. One engine prints a
// declaration on the text printer; a layout adds code only for what it alone does (the
// `valor` and `quando` of a field, or a routine of its own around the engine).
//
// A field prints one text at a fixed line and column, or at the current item line when its
// line is 0. The text comes from a column of the record (`Registro`), a literal, or a value
// the layout computes; a picture formats numbers ("###,###,##0.00"), a cut keeps the first
// characters, and an alignment pads to a width without ever cutting.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/variant.h"
#include "platform/print/text_printer.h"

namespace kapro::prints {

// The values of one document row (and the layout's own values), by column name in any case.
class Registro {
 public:
  Variant Valor(std::string_view nome) const;  // Null when absent
  bool Nulo(std::string_view nome) const;
  // The text as a form prints it: empty for Null, dates as dd/mm/yyyy (with the time when it
  // has one), numbers in their shortest decimal-comma form.
  std::string Texto(std::string_view nome) const;
  double Numero(std::string_view nome) const;  // 0 for Null
  void Define(std::string_view nome, Variant valor);

 private:
  std::map<std::string, Variant, std::less<>> campos_;
};

struct Geometria {
  int linhas = 66;
  int colunas = 80;
  print::TLinha lpp = print::TLinha::Seis;
  print::TSize passo = print::TSize::S10cpp;
};

// Padding of a field's text to its width: none, spaces before (`AlinhaDireita`, or
// `CompletaEsquerda`, which also trims) or spaces after (`CompletaDireita`).
enum class Ajuste { Nenhum, AlinhaDireita, CompletaEsquerda, CompletaDireita };

struct Campo {
  int linha = 0;  // 0: the current line of the item area
  int coluna = 1;
  std::string coluna_dados;  // column of the record, or empty for `literal` / `valor`
  std::string literal;
  std::string formato;  // picture of a number; empty prints the text as stored
  int corte = 0;        // only the first n characters (0: whole)
  int largura = 0;
  Ajuste ajuste = Ajuste::Nenhum;
  std::optional<print::TFonte> fonte;  // ImpF with this set; none: Imp in the default font
  std::function<std::string(const Registro&)> valor;
  std::function<bool(const Registro&)> quando;

  Campo Corta(int n) const;
  Campo Em(print::TFonte f) const;
  Campo Alinha(int n, Ajuste a = Ajuste::AlinhaDireita) const;
  Campo Se(std::function<bool(const Registro&)> condicao) const;
  Campo Linha(int l) const;
  // The text this field prints for the record.
  std::string Texto(const Registro& r) const;
};

using Bloco = std::vector<Campo>;

// A column as stored, a number in a picture, a literal, a layout's own value.
Campo Txt(int linha, int coluna, std::string coluna_dados);
Campo Num(int linha, int coluna, std::string coluna_dados, std::string formato);
Campo Lit(int linha, int coluna, std::string texto);
Campo Calc(int linha, int coluna, std::function<std::string(const Registro&)> valor);
// `quantos` copies of `texto` at each column of one line (the asterisks of a continued page).
Bloco Repete(int linha, std::initializer_list<int> colunas, std::string texto);
Bloco operator+(Bloco a, const Bloco& b);

// Prints every field of the block whose condition holds; fields of line 0 go to `linhaItem`.
// The blanks that pad a field are not written, so a field that runs into the next one's
// padding keeps its characters.
void Imprime(print::TRDprint& rd, const Bloco& bloco, const Registro& r, int linhaItem = 0);

// Sets the job's geometry (before `Abrir`). Text past the declared columns prints.
void AplicaGeometria(print::TRDprint& rd, const Geometria& g);

// The helpers the forms' pictures and positions use.
std::string AlinhaDireita(std::string_view texto, int largura);
std::string Primeiros(std::string_view texto, int n);                 // first n characters
std::string Trecho(std::string_view texto, int inicio, int tamanho);  // 1-based slice
int Comprimento(std::string_view texto);                              // in characters

// ---- The item area --------------------------------------------------------------------

// How a long document continues on further pages. Every kind prints the carry-out line
// ("A TRANSPORTAR" and the total so far) on the line below the last row of a full page, the
// page's `folhaContinua` block (asterisks in the totals boxes, the page label, the number),
// then a new page with the header, and a carry-in line ("DE TRANSPORTE" and the same total)
// before the next row.
enum class Quebra {
  Nenhuma,        // every row on one page, however many
  DepoisDaLinha,  // after a row that fills the page, also after the last row
  AntesDaLinha,   // before a row that no longer fits; never after the last row
  // before a row that no longer fits, or before the last row when what follows it (its
  // `reserva`) would not fit either; no page budget, and the carry-in line always prints and
  // takes a row of the page
  AntesDaLinhaComReserva,
};

struct Continuacao {
  Quebra quebra = Quebra::Nenhuma;
  int primeira = 0;        // rows the first page holds
  int seguintes = 0;       // rows a continued page holds (the carry-in line takes one)
  int divisorPaginas = 0;  // page count = rows / divisor rounded up; 0: the pages rows fill
  int linhaReinicio = 0;   // the line counter on a continued page
  // Carry-out and carry-in: a label and the running total in a picture, at a column of the
  // item line. The record's TOTAL_TRANSPORTADO holds the total.
  Bloco aTransportar;
  Bloco deTransporte;
  bool quebraAposUltima = true;  // a full page breaks after the document's last row too
  // Printed on a page that continues, before the new page; PAGINA and PAGINAS are in the
  // record.
  Bloco folhaContinua;
};

struct AreaItens {
  int linhaInicial = 0;  // the line counter at the top of a document: the first row prints below
  Continuacao continuacao;
};

// The page count a document of `linhas` rows is given under a continuation rule.
int PaginasNecessarias(const Continuacao& c, int linhas);

// Places the rows of one document in the item area: the line counter, the rows on the page,
// the running total, the carry lines and the page breaks. The document record gets
// TOTAL_TRANSPORTADO, PAGINA and PAGINAS for the carry lines and the continued-page block.
class Paginador {
 public:
  Paginador(print::TRDprint& rd, const AreaItens& area, Registro& documento, int linhas,
            std::function<void()> cabecalho);
  // The line of the next row (the break before it and the carry-in line come first). `reserva`:
  // the lines that must fit after the last row.
  int ProximaLinha(bool ultima = false, int reserva = 0);
  // After the row: its amount joins the running total; a full page breaks.
  void Depois(double valor, bool ultima = false);
  int Linha() const { return linha_; }
  void Avanca(int linhas) { linha_ += linhas; }  // a row that took further lines
  // Further lines of the row that count as the page's rows.
  void Ocupa(int linhas) {
    linha_ += linhas;
    naPagina_ += linhas;
  }
  // A row that weighs more than one line on the page without taking more lines.
  void Pesa(int linhas) { naPagina_ += linhas; }
  int Paginas() const { return paginas_; }

 private:
  bool Cheia(int reserva) const;
  void Quebra();

  print::TRDprint& rd_;
  const AreaItens& area_;
  Registro& documento_;
  std::function<void()> cabecalho_;
  int paginas_;
  int restantes_;
  int pagina_ = 0;
  int linha_;
  int naPagina_ = 0;
  double total_ = 0;
  bool transportado_ = false;  // a carry-in line was printed on this document
  bool pendente_ = false;
};

}  // namespace kapro::prints
