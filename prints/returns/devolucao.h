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
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "prints/layout/form_layout.h"
#include "prints/returns/chamador.h"

namespace kapro::prints::devolucao {

inline constexpr int CHAVE_DEVOLUCOES = 0;

// SetupObrigatorio: a cancelled printer set-up ends the run with the silent abort.
enum class Antes { Nada, DialogoImpressao, Setup, DialogoESetup, SetupObrigatorio };

// Where the form number comes from. The numbers a layout draws are read and written in the
// return's own transaction.
enum class Numeracao {
  NotaEntrada,  // the entry invoice's number
  // when controla_formulario is 0 and the return is not yet printed: the company's highest
  // entry or outgoing invoice number of series 6, kind NF, plus one; else the entry invoice's
  MaiorNumeroMaisUm,
  // when controla_formulario is 0 and the entry invoice is not printed: the company's next
  // number in KAPRO_MAT.NOTA_SAIDA_SEQUENCIA; else the entry invoice's
  SequenciaConfigurada,
  // while the return is not printed: the company's next number, skipping a number whose last
  // six digits are zeros; else the entry invoice's
  SequenciaDevolucao,
  // when controla_formulario is 0 the entry invoice's number, else 0
  NotaEntradaConfigurada,
};

// Which state the write-back tests and what it writes.
enum class Marca {
  SituacaoNotaEntrada,     // runs while the entry invoice is neither I nor C
  SituacaoDevolucao,       // runs while the return is neither I nor C
  NotaEntradaNaoImpressa,  // runs while the entry invoice is not I
  // runs while the entry invoice is not C and marks the return printed, writing no number
  SomenteSituacao,
};

enum class Ordem {
  CodigoItem,  // product code, then item; discounts and observations after
  Descricao,   // all rows by description, then invoice link
  Item,        // item, then description
};

// Rows of the item query besides the products.
struct Itens {
  bool descontos = true;
  // Discounts as the Gelvaro forms print them: free-zone discounts too ("DESCONTO DE "), their
  // value as the row's total; and a row with the customer's free-zone code per invoice whose
  // order category asks for it.
  bool descontosSuframa = false;
  bool observacoesCorpo = true;  // slices of 130 characters of the invoices' body observations
  Ordem ordem = Ordem::CodigoItem;
  bool totalPorQuantidade = false;  // a product's total is quantity times price, whatever its unit
};

// The ICMS group's observation of a product row, on the line below it: the first characters at a
// column; the line is one of the page's.
struct ObservacaoItem {
  int coluna = 0;  // 0: not printed
  int tamanho = 0;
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
  bool preview = false;  // the job goes to the preview window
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
  ObservacaoItem observacaoItem;
  bool porNotaEntrada = false;           // returns in entry-invoice number order (else by id)
  bool propriedadeDoChamador = true;     // the caller's rural property replaces the address
  std::vector<std::string> doCabecalho;  // header columns the item rows read too
  // The layout's own values of a return (read before anything of it prints).
  std::function<void(db::Connection&, Registro&)> ajusta;
  // A layout that reads, counts, prints, numbers or marks its rows its own way.
  struct Proprio {
    // Once, with every return of the list, before the first prints.
    std::function<void(db::Connection&, std::vector<Registro>&)> prepara;
    std::function<std::vector<Registro>(db::Connection&, const Registro&)> itens;
    std::function<int(const Registro&)> linhasItem;  // page lines an item row takes
    // Prints the row at the paginator's line; the lines it takes below are its to occupy.
    std::function<void(print::TRDprint&, Paginador&, const Registro&)> imprimeItem;
    std::function<double(db::Connection&, const Registro&)> numera;
    std::function<void(db::Connection&, const Registro&)> marca;  // NUMERO_FORMULARIO is set
  } proprio;
  // What the layout prints of its own after the closing blocks (the return and its item rows).
  std::function<void(db::Connection&, print::TRDprint&, const Registro&,
                     const std::vector<Registro>&)>
      extra;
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

// The company's next number of KAPRO_MAT.NOTA_SAIDA_SEQUENCIA (1 without a row), skipping a
// number whose last six digits are zeros; read inside the return's transaction.
double ProximoNumero(db::Connection& conn, const Registro& r);
// The write-back of a numbered return: printed with `numero`, the company's last number moved
// forward to it.
void MarcaNumero(db::Connection& conn, const Registro& r, double numero);
bool ControlaFormulario(db::Connection& conn);

// Runs a statement with named parameters; each row a record.
std::vector<Registro> Consulta(db::Connection& conn, const char* sql,
                               const std::vector<std::pair<const char*, Variant>>& params);

// Fields every layout shares.
namespace campos {
// The form number in "000000", expanded.
Campo Numero(int linha, int coluna);
// The form number in plain digits, its last six when longer.
Campo NumeroDigitos(int linha, int coluna);
// "Folha 02 / 02" when the return took more than one page.
Campo FolhaFinal(int linha, int coluna);
// "Folha 01 / 02 - Continua..." on a page that continues.
Campo FolhaContinua(int linha, int coluna);
// Number of the entry invoice's picture fields.
Campo Dinheiro(int linha, int coluna, std::string coluna_dados);
// Money through CompletaEsquerda to a width.
Campo DinheiroLargura(int linha, int coluna, std::string coluna_dados, int largura);
// Weights: "#,##0.000" through CompletaEsquerda to 9.
Campo Peso(int linha, int coluna, std::string coluna_dados);
// A carry line at the item line: the label and the running total in a picture.
Bloco Transporte(int coluna, std::string rotulo, std::string formato);
inline constexpr const char* kDeTransporte = "DE TRANSPORTE .....  ";
inline constexpr const char* kATransportar = "A TRANSPORTAR....    ";
// The recipient's CNPJ or CPF at a position.
Campo Documento(int linha, int coluna);
// A discount row's value when positive: "#,0.00;0" right-aligned to 10.
Campo ValorDesconto(int coluna);
bool Continuacao(const Registro& r);
bool PrimeiraPagina(const Registro& r);
// The postal code as "99999-999" on a continuation page.
Campo CepContinuacao(int linha, int coluna);
// Characters from `inicio` of the return's observation on one line.
Campo TrechoObservacao(int linha, int coluna, int inicio, int tamanho);
// A row's ICMS rate as "0%", or, without one, zero in `semValor` ("###%" prints a lone "%"),
// through CompletaEsquerda to `largura`.
Campo AliquotaPercentual(int coluna, int largura, const char* semValor,
                         const char* campo = "ALIQUOTA_ICMS");
bool ValorDescontoPositivo(const Registro& r);
}  // namespace campos

}  // namespace kapro::prints::devolucao
