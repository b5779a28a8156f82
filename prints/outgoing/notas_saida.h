#pragma once
// The outgoing-invoice prints: what every layout of the family shares. A layout runs on the
// billed-invoice form it is given (its fields, its text printers and its statements) and the
// library's database session.
//
// A run reads the invoices the form listed (the print query rebuilt on the form's design text),
// then lays out each invoice and writes its number and printed mark in one short transaction of
// its own, after its page is complete: an invoice printed for real is committed before its
// document goes to the printer; a preview or a refused invoice writes nothing (the titles
// renumbered for the page are rolled back with it). What a reprint writes is the layout's:
// nothing on the model layouts, its number and mark on the forms that number every sheet. A
// cancelled printer set-up ends the run with the silent abort before anything of that invoice is
// written, and an error on an invoice leaves the invoices before it printed and numbered and the
// ones after it untouched.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "prints/layout/form_layout.h"
#include "prints/outgoing/chamador.h"

namespace kapro::prints::saida {

inline constexpr int CHAVE_NOTAS = 0;
inline constexpr const char* kMensagemLimite = "A nota possui mais itens que o permitido!";
inline constexpr const char* kClausulaFrete =
    "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ ";

using Parametros = std::vector<std::pair<const char*, Variant>>;

// Runs the statement (every command of it, when it holds several) with the parameters it
// names; the rows of the last command.
std::vector<Registro> Executa(db::Connection& conn, const std::string& sql,
                              const Parametros& params = {});
std::vector<Registro> Executa(db::Connection& conn, const TF_Nota_Faturada& form,
                              TF_Nota_Faturada::Comando comando, const Parametros& params = {});

// The form's print query with the invoices of list key 0, in invoice-number order.
std::vector<Registro> NotasDaChave(db::Connection& conn, const TF_Nota_Faturada& form);

// The invoices of the form's `clausula_in`, each read by `sql` (its one parameter
// :SEQUENCIAL_NOTA_SAIDA), in invoice-number order; a list that holds anything but invoice keys
// selects nothing.
std::vector<Registro> NotasDaLista(db::Connection& conn, const TF_Nota_Faturada& form,
                                   const char* sql);

// The company's next form number: the last one of KAPRO_MAT.NOTA_SAIDA_SEQUENCIA plus one (1
// without a row). Read inside the invoice's transaction, which also stores it.
double ProximaNota(db::Connection& conn, const Variant& empresa);

// The statement with its program's mark: "PRG#0000" in its comment becomes `programa`.
std::string Programa(const char* sql, const char* programa);

// The printer queue of the invoice's billing type (KAPRO_VEN.TIPO_FATURAMENTO: 4 for NS/99, 5
// for NA/150, else 3). A type without a queue, or whose queue names a path or a device file,
// shows the warning and ends the run with the silent abort.
std::string FilaDoFaturamento(db::Connection& conn, const Registro& nota, const char* programa);

// The company's sales parameters' CONTROLA_NUMERACAO_NOTA and SERIE (no row without them).
std::vector<Registro> SerieDaEmpresa(db::Connection& conn, const Variant& empresa,
                                     const char* programa);
// The invoice marked printed with the serie, its order's print date stamped.
void MarcaImpressa(db::Connection& conn, const Registro& nota, const Variant& serie,
                   const char* programa);

// The distinct fiscal classifications of the invoice's products (CODIGO_CLASSIFICACAO and
// CLASSIFICACAO_FISCAL, the NCM code), by code.
std::vector<Registro> ClassificacoesDaNota(db::Connection& conn, const Variant& nota);

// The recipient's tax number: CNPJ mask for TIPO_PESSOA J, CPF mask otherwise, and
// "00.000.000/0000-00" for a foreign customer (E) when `estrangeiro`.
std::string DocumentoCliente(const Registro& r, bool estrangeiro = true);
// The state registration, "ISENTO" for a foreign customer.
std::string InscricaoCliente(const Registro& r);
// The state registration as the database formats it for the person type and state
// (KAPRO.FORMATA_RG_INSCRICAO).
std::string InscricaoFormatada(db::Connection& conn, const Registro& r);
// The nature-of-operation code with a point after its first character (5101: "5.101").
std::string NaturezaComPonto(const Registro& r);
// The category validates the free-zone code, the customer has one and it is still valid on the
// issue date: the items' ICMS rate is left blank.
bool Suframa(const Registro& r);

// The text's lines joined and word-wrapped into lines of at most `largura` characters, broken
// at spaces and tabs (a word longer than a line stays whole on a line of its own).
std::vector<std::string> QuebraEmLinhas(const std::string& texto, int largura);

// A form number of more than six digits whose last six are zeros is never printed: the next one.
double PulaMilhao(double numero);
// The number as the Polvane and Hestral forms print it: its last six characters when it has
// more, else "000000".
std::string NumeroSeisDigitos(double numero);

// The number's decimal text, its last six characters when it has more (the Hestral and Brasquel
// forms).
std::string TextoNumero(double numero);

// A box of a form: its line and column; line 0 is a box the form does not have.
struct Pos {
  int l = 0, c = 0;
};
// The text in the box, when the form has it.
void Em(print::TRDprint& rd, Pos p, const std::string& texto);

// Each column's text in its box of the layout `m`.
template <typename Layout>
void EmColunas(print::TRDprint& rd, const Layout& m, const Registro& n,
               std::initializer_list<std::pair<Pos Layout::*, const char*>> colunas) {
  for (const auto& [p, coluna] : colunas) Em(rd, m.*p, n.Texto(coluna));
}

// The recipient's boxes of the header, placed by the layout `m` (its boxes codigo ... hora): the
// operation's code, the customer's name, tax number, address and registration, the dates.
template <typename Layout>
void Destinatario(print::TRDprint& rd, const Layout& m, const Registro& n) {
  Em(rd, m.codigo, NaturezaComPonto(n));
  Em(rd, m.documento, DocumentoCliente(n));
  Em(rd, m.inscricao, InscricaoCliente(n));
  EmColunas(rd, m, n,
            {{&Layout::nome, "NOME_CLIENTE"},
             {&Layout::emissao, "DATA_EMISSAO"},
             {&Layout::endereco, "ENDERECO_CLIENTE"},
             {&Layout::bairro, "BAIRRO_CLIENTE"},
             {&Layout::cep, "CEP_CLIENTE"},
             {&Layout::saida, "DATA_SAIDA"},
             {&Layout::cidade, "CIDADE_CLIENTE"},
             {&Layout::fone, "FONE_CLIENTE"},
             {&Layout::uf, "UF_CLIENTE"},
             {&Layout::hora, "HORA_SAIDA"}});
}

// The carrier's and the volumes' boxes of the layout `m` (transportadora ... marcaV), the plate
// in 12 cpi when `placa12`, and the order's number.
template <typename Layout>
void Transporte(print::TRDprint& rd, const Layout& m, const Registro& n, bool placa12) {
  EmColunas(rd, m, n,
            {{&Layout::transportadora, "RAZAO_SOCIAL_TRANSPORTADORA"},
             {&Layout::tipoFrete, "TIPO_FRETE"},
             {&Layout::cgcT, "CGC_TRANSPORTADORA"},
             {&Layout::enderecoT, "ENDERECO_TRANSPORTADORA"},
             {&Layout::cidadeT, "CIDADE_TRANSPORTADORA"},
             {&Layout::ufT, "UF_TRANSPORTADORA"},
             {&Layout::inscricaoT, "INSCRICAO_ESTADUAL_TRANSP"},
             {&Layout::especie, "ESPECIE_VOLUMES"},
             {&Layout::marcaV, "MARCA"}});
  if (placa12)
    rd.ImpF(m.placa.l, m.placa.c, n.Texto("PLACA_VEICULO"), print::TTipoFonte::comp12);
  else
    Em(rd, m.placa, n.Texto("PLACA_VEICULO"));
  if (n.Numero("QUANTIDADE_VOLUMES") != 0) Em(rd, m.volumes, n.Texto("QUANTIDADE_VOLUMES"));
  Em(rd, m.pedido, "Pedido No. - " + n.Texto("NUMERO_PEDIDO"));
}

// The body-text helpers of a layout, at its line counter and body-line count.
struct Corpo {
  print::TRDprint& rd;
  int linha = 0;
  int contagem = 0;
  void Avanca() {
    ++linha;
    ++contagem;
  }
  // The text's lines joined, then up to three pieces of `pedaco` characters at `coluna`, each
  // advancing the counters; what passes the third piece is not printed.
  void TextoEmPartes(const std::string& texto, int pedaco, int coluna);
  // The text without accents, one line per carriage return at `coluna`; each line that ends in
  // one advances the counters, the last does not.
  void TextoPorLinha(const std::string& texto, int coluna);
};

// A fixed body of the model layouts: its item rows from the line after `linhaAntes` (product
// rows in `produto`, which may read SUFRAMA_NOTA; text rows' DESCRICAO and amount; remark rows
// line by line with their SUFRAMA amount), the tax-rule observations in pieces, a blank line
// when the body has room, the freight clause when the invoice has freight; more than `limite`
// body lines refuse the invoice (LimiteExcedido).
struct FormaCorpo {
  int linhaAntes = 0;
  const Bloco* produto = nullptr;
  int colunaTexto = 0, corteTexto = 0, colunaValor = 0;
  int colunaObservacao = 0;  // remark rows, observation pieces and the freight clause
  int pedaco = 0;            // the observation pieces' length
  int limite = 0;
};
// The freight type of the last item row; the rows in `itens` when given.
Variant CorpoFixo(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
                  const Registro& nota, const FormaCorpo& forma,
                  std::vector<Registro>* itens = nullptr);

// The fiscal price list of the Dunaxe forms: the items whose price in the configured price
// table is above their unit price, up to 12, each group of entries under its header line, the
// title above the first; a group that reaches `ultima` goes on at `reinicio`, `passo` columns
// to the right.
struct FormaPauta {
  int colunaTitulo = 0;
  int cabecalho = 0, ultima = 0, reinicio = 0;
  int codigo = 0, preco = 0, passo = 0;
  int quebra = 0;  // the line past which a group goes on at `reinicio` (0: `ultima`)
};
void Pauta(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const FormaPauta& p,
           const std::vector<Registro>& itens);

// "MERCADORIA PRODUZIDA POR " + the plant + " SIF " + the number, for the invoice's company when
// it has an S.I.F. number (empty otherwise); the plant of companies 2 and 6 by name, of company
// 9 too when `tessimo`, else the company's legal name.
std::string LinhaProdutor(db::Connection& conn, const Registro& nota, bool tessimo);

// An invoice of company 4 or 5 on its plant's Dunaxe form (Sarpio, Quelba); false, printing
// nothing, for any other company.
bool ImprimeNaPlanta(db::Connection& conn, TF_Nota_Faturada& form, Registro& nota);

// One invoice of the model layouts (Tirolha, the Dunaxe, Olmadi, Pessel and Ombrel forms): its
// own document and set-up dialog (a preview's print button inactive), the form number (the
// company's next one when `controla_formulario` is 0), the invoice's titles renumbered to it
// (Q_Atualiza_Titulo), the page `compoe` lays out with it, and Q_Atualiza_NotaC, after which a
// typed number advances. A preview writes nothing; a reprint (SITUACAO "I") prints the run's
// number with the titles as they stand and writes nothing: the counter stays and a typed number
// does not advance.
void NotaModelo(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, Registro& nota,
                const std::function<void(double numero)>& compoe);

// The invoices of a run on one document, a page each: `compoe` lays out each invoice with its
// form number (the company's next one when `controla_formulario` is 0, past a number ending in
// six zeros when `pulaMilhao`), then a real print writes `atualiza` (Q_Atualiza_Nota or
// Q_Atualiza_NotaC) for the invoice, a reprint too, in the invoice's transaction, and a typed
// number advances; a preview writes nothing.
void PaginaPorNota(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
                   const std::vector<Registro>& notas, TF_Nota_Faturada::Comando atualiza,
                   bool pulaMilhao,
                   const std::function<void(Registro& nota, double numero)>& compoe);

// One invoice of a run that numbers and marks it itself: `compoe` lays out its page inside the
// invoice's transaction and answers whether the print really goes out (its writes are then
// committed, else rolled back). An invoice that does not fit its form (LimiteExcedido) is rolled
// back, its pages dropped, the message shown and the run ended with the silent abort. On a
// refusal or an error the document keeps the first `paginasAntes` pages (the invoices before
// this one in a document of the whole run), which are printed.
struct LimiteExcedido {};
void NaTransacao(db::Connection& conn, print::TRDprint& rd, const std::function<bool()>& compoe,
                 size_t paginasAntes = 0);

}  // namespace kapro::prints::saida
