#pragma once
// The return-invoice prints: what every layout of the family shares, declared once. A layout
// is a `LayoutDevolucao` (its page, its position tables, its item area and continuation, how
// it numbers and when it marks a return printed) run by `ImprimeDevolucoes`; the few layouts
// that do something of their own add it around the run (hand-over by company) or in a field.
//
// A run: the layout's dialog (the caller's print dialog, the printer set-up, or none), the
// job's geometry and `Abrir`, then per return listed under key 0 of KAPRO.CLAUSULA_IN (in the
// order of their ids): the header, the item rows with their continuation pages, the
// observations, the closing blocks and the references, and the write-back; `Novapagina`
// between two returns and `Fechar` after the last. Each return's number and mark are written in
// one short transaction after its page is complete. A return that does not fit a single-page
// form stops the run with "A nota possui mais itens que o permitido!": its page is dropped and
// the returns before it print.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "prints/layout/form_layout.h"
#include "prints/returns/chamador.h"

namespace kapro::prints::devolucao {

inline constexpr int CHAVE_DEVOLUCOES = 0;

enum class Antes { Nada, DialogoImpressao, Setup, DialogoESetup };

// Where the form number comes from.
enum class Numeracao {
  NotaEntrada,  // the entry invoice's number
  // when controla_formulario is 0 and the return is not yet printed: the company's highest
  // entry or outgoing invoice number of series 6, kind NF, plus one; else the entry invoice's
  MaiorNumeroMaisUm,
};

// Which state the write-back tests: it runs while that state is neither I nor C.
enum class Marca { SituacaoNotaEntrada, SituacaoDevolucao };

// Rows of the item query besides the products.
struct Itens {
  bool descontos = true;
  bool observacoesCorpo = true;  // slices of 130 characters of the invoices' body observations
  bool porDescricao = false;     // all rows by description, then invoice link (not by code)
};

// The entry invoice's observations below the rows: one blank line (unless `colada`), then
// pieces of `pedaco` characters at `coluna`, each a row of the page.
struct Observacoes {
  int coluna = 0;  // 0: not printed
  int pedaco = 0;
  bool colada = false;  // right below the last row, and only when there is a row
  // The last row keeps its observation lines on its page (a continuation that reserves them).
  bool reserva = false;
};

// The product rows printed again lower on the form, one line each from `linha` + 1 (rows
// without a product code leave their line empty).
struct ListaRepetida {
  int linha = 0;  // 0: none
  Bloco produto;
};

// The outgoing invoices the return refers to: a heading, then one a line.
struct Referencias {
  int linha = 0;  // 0: not printed
  int coluna = 0;
  int maximo = 0;
};

struct LayoutDevolucao {
  std::string nome;
  Geometria pagina;
  Antes antes = Antes::Nada;
  Bloco cabecalho;  // first page and every continuation page; CONTINUACAO is 1 on the latter
  AreaItens area;
  Itens itens;
  Bloco produto;        // a row with a product code, at the item line
  Bloco desconto;       // a row without product code nor observation
  int colunaTexto = 2;  // ImprimeTextoLinhas of an observation row
  Observacoes observacoes;
  int limite = 0;    // rows a single-page form holds (0: no limit)
  Bloco fechamento;  // totals, carrier, volumes, page label, form number
  Referencias referencias;
  ListaRepetida repeticao;
  Numeracao numeracao = Numeracao::NotaEntrada;
  Marca marca = Marca::SituacaoNotaEntrada;
};

// Prints the returns listed under key 0 on the layout.
void ImprimeDevolucoes(const LayoutDevolucao& layout, db::Connection& conn,
                       TF_Devolucao_Nota_Saida& owner, print::TRDprint& rd);

// The company of the caller's current return (its first outgoing invoice's); 0 when it refers
// to none.
int EmpresaDevolucaoAtual(db::Connection& conn, const TF_Devolucao_Nota_Saida& owner);

// The recipient's CNPJ (TIPO_PESSOA J) or CPF text from the characters of CGC_CLIENTE as they
// are, separators placed by position; empty for an empty CGC.
std::string DocumentoDestinatario(const Registro& r);

// Fields every layout shares.
namespace campos {
// The form number in "000000", expanded.
Campo Numero(int linha, int coluna);
// "Folha 02 / 02" when the return took more than one page.
Campo FolhaFinal(int linha, int coluna);
// "Folha 01 / 02 - Continua..." on a page that continues.
Campo FolhaContinua(int linha, int coluna);
// Number of the entry invoice's picture fields.
Campo Dinheiro(int linha, int coluna, std::string coluna_dados);
// Weights: "#,##0.000" through CompletaEsquerda to 9.
Campo Peso(int linha, int coluna, std::string coluna_dados);
// A carry line at the item line: the label and the running total in a picture.
Campo Transporte(int coluna, std::string rotulo, std::string formato);
inline constexpr const char* kDeTransporte = "DE TRANSPORTE .....  ";
inline constexpr const char* kATransportar = "A TRANSPORTAR....    ";
// The recipient's CNPJ or CPF at a position.
Campo Documento(int linha, int coluna);
// A discount row's value when positive: "#,0.00;0" right-aligned to 10.
Campo ValorDesconto(int coluna);
bool Continuacao(const Registro& r);
bool ValorDescontoPositivo(const Registro& r);
}  // namespace campos

}  // namespace kapro::prints::devolucao
