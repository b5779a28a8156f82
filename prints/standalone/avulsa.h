#pragma once
// The standalone-invoice prints: what every layout of the family shares, declared once. A
// layout is a `LayoutAvulsa` (its page, the dialog before the job, its hand-overs by company,
// its header and its body) run by `ImprimeAvulsas`.
//
// A run: the hand-over to another layout when the highest company of the list asks for one
// (the call then ends with the silent abort), the list form's print dialog, the job's geometry,
// `Abrir` and the printer set-up (cancelled: nothing is printed or written), then per standalone
// invoice (ORIGEM M) listed under key 0 of KAPRO.CLAUSULA_IN, in the order of their keys: the
// header, the layout's body and, for an invoice not yet printed, the write-back (state 'I', the
// titles renumbered with the form number, the company's last form number moved forward), done
// in one short transaction after the invoice's page is complete, the form number drawn in the
// same transaction; `Novapagina` between two invoices and `Fechar` after the last. An invoice
// that does not fit its single-page form stops the run with "A nota possui mais itens que o
// permitido!": its pages are dropped and the invoices before it print.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "prints/layout/consulta.h"
#include "prints/layout/form_layout.h"
#include "prints/standalone/nota_avulsa.h"

namespace kapro::prints::avulsa {

inline constexpr int CHAVE_AVULSAS = 0;

// The invoice (N), its customer (C) and state (ES), items (I), products (P) and the ICMS rules
// (G) that apply to them: the FROM of the tax rules' queries.
extern const char* const kJuncaoGrupoIcms;

using Rotina = void (*)(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd);

// What comes before the job: the list form's print dialog, the printer set-up after `Abrir`.
enum class Antes { Nada, DialogoImpressao, Setup, DialogoESetup };

enum class Numeracao {
  NotaSaida,  // the invoice's own number
  // when controla_formulario is 0 and the invoice is not printed: the company's next number of
  // KAPRO_MAT.NOTA_SAIDA_SEQUENCIA (1 without a row), stored as the invoice's number too
  Sequencia,
  // the layout numbers and marks the invoice itself (its body, inside the invoice's transaction)
  Propria,
};

// The highest company code of the list hands the run to another layout.
struct Delegacao {
  int empresa;
  Rotina rotina;
};

class Nota;

struct LayoutAvulsa {
  std::string nome;
  Geometria pagina;
  bool preview = false;
  bool gerenciador = false;  // UsaGerenciadorImpr
  Antes antes = Antes::Nada;
  std::vector<Delegacao> delegacoes;
  Bloco cabecalho;  // NUMERO_FORMULARIO, DOCUMENTO and CFOP are in the record
  // Everything below the header: items, observations, totals, carrier, stub.
  std::function<void(Nota&)> corpo;
  Numeracao numeracao = Numeracao::NotaSaida;
  std::function<double(double)> ajusteSequencia;  // a number drawn from the sequence, mended
  const char* sqlCabecalho = nullptr;  // a header query of the layout's own (no parameters)
  // The layout reads the list form's rural property (ID_PROPRIEDADE_LISTA in the record): it
  // needs the form, as the print dialog does.
  bool lePropriedade = false;
};

// One invoice being printed: its header row and what its body reads.
class Nota {
 public:
  Nota(db::Connection& conn, print::TRDprint& rd, Registro& r) : conn(conn), rd(rd), r(r) {}
  db::Connection& conn;
  print::TRDprint& rd;
  Registro& r;

  // The invoice's items in the order they were typed; `unidadePeso`: the product's weight unit
  // when it has one; `tipo`: only goods ('P') or services ('S').
  std::vector<Registro> Itens(bool unidadePeso, const char* tipo = nullptr) const;
  std::vector<Registro> Duplicatas() const;  // data_vencimento, VALOR, NUMERO_TITULO
  // OBSERVACAO; `regimeRicms`: the texts of the RICMS decree regime for its customers only
  std::vector<Registro> ObservacoesGrupo(bool regimeRicms = false) const;
  std::vector<Registro> IcmsPorCfop() const;     // the ICMS rows by operation
  std::vector<Registro> Classificacoes() const;  // Codigo_Classificacao, Classificacao_Fiscal
  // Every receivable title of the invoice, whatever its kind, with its current due date, by due
  // date and title number: SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR.
  std::vector<Registro> Titulos() const;
  // The recipient's state registration in its state's mask (KAPRO.FORMATA_RG_INSCRICAO).
  std::string Inscricao() const;
  // The body holds more lines than the single-page form: the run stops with the message.
  [[noreturn]] void ItensDemais() const;
};

// controla_formulario is 0: the layouts that number forms draw from the company's sequence.
bool FormulariosControlados(db::Connection& conn);
// The company's next form number (1 for a company without a sequence row).
double ProximoNumero(db::Connection& conn, const Registro& r);
// The write-back of a first print: state 'I' (and the number, and the state's UF, when given),
// the titles renumbered, the company's last number moved forward only.
void GravaImpressao(db::Connection& conn, const Registro& r, double numero, bool gravaNumero,
                    const Variant& uf = Variant::Null());

// State 'I' alone: the number, the titles and the sequence as they are.
void MarcaImpressa(db::Connection& conn, const Registro& r);
// The invoice's titles numbered `numero` followed by their installment ("-1").
void RenumeraTitulos(db::Connection& conn, const Registro& r, double numero);
// A number drawn from the sequence whose last six digits are zeros (1000000) gives the next one.
double SemSeisZeros(double numero);
// The number in plain digits, its last six when it has more (the stubs of continued sheets).
std::string UltimosSeis(double numero);

// Prints the standalone invoices listed under key 0 on the layout.
void ImprimeAvulsas(const LayoutAvulsa& layout, db::Connection& conn, FormNotaAvulsa* owner,
                    print::TRDprint& rd);

using prints::Consulta;

// Fields and texts the layouts share.
namespace campos {
// The recipient's CNPJ or CPF text from the digits of CGC_CLIENTE, separators placed by position
// (an empty CGC gives the separators alone); "00.000.000/0000-00" for a foreign recipient (E).
std::string Documento(const Registro& r);
// The same without the foreign case: 14 digits take the CNPJ mask and 11 the CPF one; any other
// count the CNPJ mask for TIPO_PESSOA J, the CPF one otherwise.
std::string DocumentoPorTipo(const Registro& r);
// The operation code as "5.101": its first character, ".", characters 2 to 16.
std::string Cfop(const Registro& r);
// The item's description without accents, on one line.
std::string Descricao(const Registro& item);
// The state registration, or "ISENTO" for a foreign recipient.
Campo Inscricao(int linha, int coluna);
// The form number "000000" in a font.
Campo Numero(int linha, int coluna, print::TFonte fonte);
// Money "###,###,##0.00" as text.
Campo Dinheiro(int linha, int coluna, std::string coluna_dados);
// The freight box: FRETE when the freight is not the issuer's (TIPO_FRETE 2), else "0,00".
Campo Frete(int linha, int coluna);
bool Cif(const Registro& r);  // TIPO_FRETE 1 with FRETE above 0
inline constexpr const char* kFraseCif =
    "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ ";
// The producer line of the Dunaxe plants: "MERCADORIA PRODUZIDA POR " + name + " SIF " + SIF,
// empty without SIF.
std::string Producao(const Registro& r);
// The ICMS row by operation: code (7), base (12), observation (22), amount (12), rate at the
// five columns; the blanks that pad them are not written, so a code that runs into the base's
// column keeps its last digit.
void ImprimeIcms(print::TRDprint& rd, const Registro& icms, int linha,
                 const std::array<int, 5>& colunas);

struct Pos {
  int l = 0, c = 0;  // l 0: the form has no such box
};

// Up to four titles side by side, each column right-aligned in 20: the number, the due date and
// the value on their three lines.
void TitulosEmColunas(Nota& n, const std::array<int, 4>& colunas, int linhaNumero,
                      int linhaVencimento, int linhaValor);

struct PosCabecalho {
  Pos xx, numero, natureza, cfop, nome, documento, emissao, endereco, bairro, cep, saida, cidade,
      fone, uf, inscricao, hora;
};

// The header every form prints: the exit mark "XX", the form number in `fonteNumero`, the
// operation's name (40 characters) and code, the recipient's block and the dates; a box at line
// 0 is left out.
Bloco Cabecalho(const PosCabecalho& p, print::TFonte fonteNumero = print::TTipoFonte::comp12);

struct PosTotais {
  Pos base, imposto, baseSubstituicao, impostoSubstituicao, produtos;
  Pos frete, seguro, despesas, ipi, total;
  Pos transportadora, tipoFrete, placa, cgc, endereco, cidade, uf, inscricao;
  Pos volumes, especie, bruto, liquido;
};

struct FormatoTotais {
  int larguraPeso = 0;  // weights right-aligned in it (0: as formatted)
  const char* formatoPeso = "###.00";
  bool substituicao = true;  // false: "0,00" in the ICMS substitution boxes
  bool placaComp12 = true;   // the carrier's plate in 12 cpi
  bool freteDoTipo = true;   // the freight box by the freight's type (else FRETE)
};

// The tax totals as "###,###,##0.00" text, the carrier's block and the volumes; a box at line 0
// is left out.
Bloco Totais(const PosTotais& p, const FormatoTotais& f = {});
}  // namespace campos

}  // namespace kapro::prints::avulsa
