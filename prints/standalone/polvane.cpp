// The Polvane firm's standalone-invoice forms, the Polvane one and the Polvane Norte one, and the
// Sulmaro firm's: one design with three sets of positions. The form number comes from the
// company's sequence when the forms are controlled; an invoice goes on over further sheets, 14
// rows to a Polvane or Sulmaro sheet and 11 to a Polvane Norte one, the amount carried from
// sheet to sheet.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// Drives three invoice forms from one body, with the positions, row counts and fonts held as data
// in a FormaPolvane. CorpoPolvane prints the header, passes the items to a Folhas that turns the
// sheets and carries the amount, then writes remarks, totals and the number at the foot of the
// last sheet. Folhas prints the header again on each further sheet, which is why the header
// belongs to the body here and is not set in the layout. CriaPolvane builds the layouts, which
// number their forms from the sequence and go to ImprimeAvulsas.
struct FormaPolvane {
  // Sulmaro's form sets this too, so it selects fonts and number text rather than a firm.
  bool norte;  // everything in the default font, the number always "000000"
  int linhas;  // rows a sheet holds
  // Row of the first item; on further sheets the carried amount takes it and the items start one
  // below.
  int primeiraLinha;
  // Listed in the order the constants fill them. An `hora` with row 0 prints no time, as on
  // Sulmaro's form.
  Pos xx, numero, natureza, codigo, nome, documento, emissao, endereco, bairro, cep, saida, hora,
      cidade, fone, uf, inscricao;
  // Applied after the code is joined on: with Polvane's 25, a code of 5 characters and its "-"
  // leave 19 for the name.
  int naturezaCorte;
  bool codigoNaNatureza;    // the operation's code and "-" before its name
  bool lugarDaPropriedade;  // the rural property's description and district as the address
  Bloco item;
  int linhaObservacoes;
  PosTotais totais;
  // Printed in place of the totals on a sheet that is continued.
  Bloco asteriscos;
  int linhaAdicionais, colunaAdicionais;
  int linhaRodape;  // the number at the foot
};

// The form number: "000000"; Polvane's prints the last six characters of a longer number.
std::string TextoNumero(double numero) {
  const std::string texto = FormatFloat("0", numero);
  // For 1234567 this takes six characters from the second one on, giving "234567"; 42 goes through
  // the format below and gives "000042".
  if (Comprimento(texto) > 6) return Trecho(texto, Comprimento(texto) - 5, 6);
  return FormatFloat("000000", numero);
}

void ImprimeNumero(const FormaPolvane& f, print::TRDprint& rd, int linha, int coluna,
                   double numero) {
  const std::string texto = TextoNumero(numero);
  // The forms with `norte` set skip the cut to six characters. On Polvane's form a number cut to
  // six is printed in the default font, and a shorter one in the normal font.
  if (f.norte || Comprimento(FormatFloat("0", numero)) > 6)
    rd.Imp(linha, coluna, f.norte ? FormatFloat("000000", numero) : texto);
  else
    rd.ImpF(linha, coluna, texto, TTipoFonte::normal);
}

void Cabecalho(const FormaPolvane& f, Nota& n) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  const std::string natureza =
      Primeiros((f.codigoNaNatureza ? r.Texto("CODIGO_NATUREZA_OPERACAO") + "-" : std::string()) +
                    r.Texto("DESCRICAO_NATUREZA_OPERACAO"),
                f.naturezaCorte);
  // Picks a part of the address. Forms without lugarDaPropriedade take the customer's; the others
  // take the property's, or the entity's when the property field is null. Postal code, city and
  // state come from the customer either way.
  auto lugar = [&](const char* propriedade, const char* entidade, const char* cliente) {
    if (!f.lugarDaPropriedade) return r.Texto(cliente);
    return r.Nulo(propriedade) ? r.Texto(entidade) : r.Texto(propriedade);
  };
  const std::string inscricao = n.Inscricao();
  const std::pair<Pos, std::string> campos[] = {
      {f.xx, "XX"},
      {f.natureza, natureza},
      {f.codigo, r.Texto("CODIGO_NATUREZA_OPERACAO")},
      {f.nome, r.Texto("NOME_ENTIDADE")},
      {f.documento, DocumentoPorTipo(r)},
      {f.emissao, r.Texto("DATA_EMISSAO")},
      {f.endereco, lugar("DESCRICAO_PROPRIEDADE", "ENDERECO_ENTIDADE", "ENDERECO_CLIENTE")},
      {f.bairro, lugar("BAIRRO_PROPRIEDADE", "BAIRRO_ENTIDADE", "BAIRRO_CLIENTE")},
      {f.cep, r.Texto("CEP_CLIENTE")},
      {f.saida, r.Texto("DATA_SAIDA")},
      {f.cidade, r.Texto("CIDADE_CLIENTE")},
      {f.fone, r.Texto("FONE_CLIENTE")},
      {f.uf, r.Texto("UF_CLIENTE")},
      {f.inscricao, inscricao}};
  for (const auto& [pos, texto] : campos) {
    if (f.norte)
      rd.Imp(pos.l, pos.c, texto);
    else
      rd.ImpF(pos.l, pos.c, texto, TTipoFonte::normal);
  }
  ImprimeNumero(f, rd, f.numero.l, f.numero.c, r.Numero("NUMERO_FORMULARIO"));
  // The server's time is asked for again on each sheet, and its first five characters keep hours
  // and minutes: "14:35:20" prints as "14:35".
  if (f.hora.l > 0)
    rd.Imp(f.hora.l, f.hora.c, Primeiros(FormatDateTime("hh:nn:ss", DataServidor(n.conn)), 5));
}

// The item line: code (none when the product has none), description, situation, unit,
// quantity, weight in `formatoPeso`, unit price, total and ICMS rate at the columns.
Bloco Item(const std::array<int, 7>& colunas, const char* formatoPeso, bool comp12) {
  Bloco b = {Num(0, 1, "CODIGO_PRODUTO", "#####").Alinha(5).Se([](const Registro& r) {
               return !r.Nulo("CODIGO_PRODUTO");
             }),
             Calc(0, 7, [](const Registro& r) { return Trecho(Descricao(r), 1, 40); }),
             Txt(0, colunas[0], "CODIGO_SITUACAO_TRIBUTARIA"),
             Txt(0, colunas[1], "CODIGO_UNIDADE_MEDIDA").Corta(3),
             Num(0, colunas[2], "QUANTIDADE", "00#.###").Alinha(7),
             Num(0, colunas[3], "PESO", formatoPeso).Alinha(6),
             Num(0, colunas[4], "VALOR_UNITARIO", "###,##0.00").Alinha(8),
             Num(0, colunas[5], "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
             Num(0, colunas[6], "ICMS", "#0")};
  // Folhas prints the further description lines in comp12 for the same forms, so an item's lines
  // match.
  if (comp12)
    for (Campo& c : b) c = c.Em(TTipoFonte::comp12);
  return b;
}

// Keeps the place on the sheet across the items. Between calls linha_ is the row the next line
// goes on, so Item prints first and moves on afterwards.
class Folhas {
 public:
  Folhas(const FormaPolvane& f, Nota& n, int linhas)
      : f_(f), n_(n), linha_(f.primeiraLinha), total_(linhas) {}

  void VerificaQuebraPagina() {
    print::TRDprint& rd = n_.rd;
    // With 14 rows a sheet, 14 one-line items never turn the sheet, since the total does not
    // exceed 14. With 15, the check after item 14 (row 32 on Polvane's form) puts the carried
    // amount on row 33, and item 15 goes on row 20 of the next sheet.
    if (naFolha_ >= f_.linhas - extra_ && total_ > f_.linhas) {
      transporte_ = true;
      rd.Imp(++linha_, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", soma_));
      // Asterisks and foot number belong to the sheet being closed, so they must be printed before
      // Novapagina.
      Imprime(rd, f_.asteriscos, n_.r);
      ImprimeNumero(f_, rd, f_.linhaRodape, 86, n_.r.Numero("NUMERO_FORMULARIO"));
      rd.Novapagina();
      Cabecalho(f_, n_);
      // One above the first row, because the increment below is shared with the case where no
      // sheet is turned.
      linha_ = f_.primeiraLinha - 1;
      naFolha_ = 0;
    }
    ++linha_;
    // Skipped while the sum is zero. Once the amount has been printed, extra_ stays 1 and later
    // sheets hold one row fewer.
    if (transporte_ && soma_ > 0) {
      rd.Imp(linha_, 10, "DE TRANSPORTE .....  " + FormatFloat("###,###,##0.00", soma_));
      extra_ = 1;
      transporte_ = false;
      ++linha_;
    }
  }

  void Item(const Registro& i) {
    ++naFolha_;
    Imprime(n_.rd, f_.item, i, linha_);
    soma_ += i.Numero("VALOR_TOTAL");
    const std::string descricao = Descricao(i);
    // Up to four further lines, reaching character 200. Each is added to both counts before the
    // check, because the constructor's total has one row per item.
    for (int inicio = 41; inicio <= 161 && inicio <= Comprimento(descricao); inicio += 40) {
      ++naFolha_;
      ++total_;
      VerificaQuebraPagina();
      if (f_.norte)
        n_.rd.Imp(linha_, 7, Trecho(descricao, inicio, 40));
      else
        n_.rd.ImpF(linha_, 7, Trecho(descricao, inicio, 40), TTipoFonte::comp12);
    }
    // Moves to the row of the next item, turning the sheet first if this one is full.
    VerificaQuebraPagina();
  }

 private:
  const FormaPolvane& f_;
  Nota& n_;
  int linha_;
  int total_;
  int naFolha_ = 0;
  int extra_ = 0;
  double soma_ = 0;
  bool transporte_ = false;
};

void CorpoPolvane(const FormaPolvane& f, Nota& n) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  // The first sheet's header; Folhas prints it for the others.
  Cabecalho(f, n);
  const auto itens = n.Itens(false);
  Folhas folhas(f, n, static_cast<int>(itens.size()));
  for (const Registro& i : itens) folhas.Item(i);

  const std::string observacoes = RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"));
  // These remarks have fixed rows of their own on the last sheet, so they are not counted as item
  // rows. At most 360 characters are printed.
  for (int k = 0; k < 4; ++k) {
    const std::string parte = Trecho(observacoes, k * 90 + 1, 90);
    if (!parte.empty()) rd.Imp(f.linhaObservacoes + k, 7, parte);
  }
  Bloco totais = Totais(f.totais, {0, "###.000", false, false, false});
  if (!f.norte) {
    // The index follows the order of the positions in `totais`. On Polvane's form the city starts
    // at column 48, so 18 characters end at 65, before the state at 71.
    totais[15] = totais[15].Corta(18);  // the carrier's city
    for (Campo& c : totais) c = c.Em(TTipoFonte::normal);
  }
  Imprime(rd, totais, r);
  const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
  // Up to 168 characters, 42 to a row.
  for (int k = 0; k < 4; ++k) {
    const std::string parte = Trecho(adicionais, k * 42 + 1, 42);
    if (parte.empty()) continue;
    if (f.norte)
      rd.Imp(f.linhaAdicionais + k, f.colunaAdicionais, parte);
    else
      rd.ImpF(f.linhaAdicionais + k, f.colunaAdicionais, parte, TTipoFonte::comp12);
  }
  ImprimeNumero(f, rd, f.linhaRodape, 86, r.Numero("NUMERO_FORMULARIO"));
}

// Builds the fillers for the totals and carrier boxes. The columns written in the body (59, 75,
// 10, 20, 67, 84) are the same in the `totais` of all three forms; only those that differ are
// parameters. A form with other columns there would need them passed in as well.
Bloco AsteriscosPolvane(std::initializer_list<int> totais, int linhaTotal, Pos transportadora,
                        Pos tipo, int linhaEndereco, std::initializer_list<int> endereco, Pos uf,
                        int linhaVolumes) {
  const std::string seis = "******", dezesseis = "****************", oito = "********";
  return Repete(linhaTotal, totais, seis) + Repete(linhaTotal + 2, totais, seis) +
         Bloco{Lit(transportadora.l, transportadora.c, dezesseis), Lit(tipo.l, tipo.c, "**")} +
         Repete(transportadora.l, {59, 75}, oito) + Repete(linhaEndereco, endereco, dezesseis) +
         Bloco{Lit(uf.l, uf.c, "***"), Lit(linhaEndereco, 75, "*********"),
               Lit(linhaVolumes, 10, "***"), Lit(linhaVolumes, 20, "*****")} +
         Repete(linhaVolumes, {67, 84}, "*******");
}

// Filled by position in the order of FormaPolvane. The 14 item rows run from 19 to 32, and the
// remarks start on 34.
const FormaPolvane kPolvane = {
    false,
    14,
    19,
    {3, 60},
    {3, 86},
    {8, 2},
    {8, 30},
    {11, 2},
    {11, 62},
    {11, 85},
    {13, 2},
    {13, 53},
    {13, 73},
    {13, 85},
    {14, 86},
    {15, 2},
    {15, 38},
    {15, 57},
    {15, 62},
    25,
    true,
    false,
    Item({51, 55, 57, 65, 72, 83, 94}, "#####.00", true),
    34,
    {{41, 8},  {41, 24}, {41, 50}, {41, 70}, {41, 82}, {43, 8},  {43, 24}, {43, 50},
     {43, 70}, {43, 82}, {46, 2},  {46, 56}, {46, 59}, {46, 75}, {48, 2},  {48, 48},
     {48, 71}, {48, 75}, {50, 10}, {50, 20}, {50, 67}, {50, 84}},
    AsteriscosPolvane({8, 24, 50, 70, 82}, 41, {46, 2}, {46, 56}, 48, {2, 48}, {48, 71}, 50),
    53,
    1,
    61};

// The 11 rows run from 22 to 32, so the item area ends on the same row as Polvane's.
const FormaPolvane kPolvaneNorte = {
    true,
    11,
    22,
    {2, 61},
    {2, 88},
    {7, 2},
    {7, 31},
    {10, 2},
    {10, 62},
    {10, 86},
    {12, 2},
    {12, 53},
    {12, 73},
    {12, 86},
    {14, 86},
    {14, 2},
    {14, 37},
    {14, 57},
    {14, 62},
    28,
    false,
    false,
    Item({51, 55, 57, 65, 72, 83, 94}, "#####.00", false),
    34,
    {{40, 14}, {40, 30}, {40, 55}, {40, 70}, {40, 82}, {42, 14}, {42, 30}, {42, 55},
     {42, 70}, {42, 82}, {45, 4},  {45, 57}, {45, 59}, {45, 75}, {47, 4},  {47, 48},
     {47, 70}, {47, 75}, {49, 10}, {49, 20}, {49, 67}, {49, 84}},
    AsteriscosPolvane({14, 30, 55, 70, 82}, 40, {45, 4}, {45, 57}, 47, {4, 48}, {47, 70}, 49),
    53,
    2,
    61};

// The one form that takes the address from the rural property; its weights show one decimal place
// instead of two.
const FormaPolvane kSulmaro = {
    true,
    14,
    20,
    {4, 60},
    {4, 86},
    {9, 2},
    {9, 30},
    {12, 2},
    {12, 62},
    {12, 86},
    {14, 2},
    {14, 52},
    {14, 73},
    {14, 86},
    {},
    {16, 2},
    {16, 37},
    {16, 56},
    {16, 62},
    28,
    false,
    true,
    Item({50, 54, 56, 64, 72, 83, 94}, "#####.0", false),
    33,
    {{42, 8},  {42, 24}, {42, 50}, {42, 70}, {42, 82}, {44, 8},  {44, 24}, {44, 50},
     {44, 70}, {44, 82}, {47, 4},  {47, 55}, {47, 59}, {47, 75}, {49, 4},  {49, 48},
     {49, 70}, {49, 75}, {51, 10}, {51, 20}, {51, 67}, {51, 84}},
    AsteriscosPolvane({8, 24, 50, 70, 82}, 42, {47, 4}, {47, 55}, 49, {4, 48}, {49, 70}, 51),
    54,
    1,
    63};

// The body holds `forma` by reference, so it must outlive the layout, as the constants above do.
LayoutAvulsa CriaPolvane(std::string nome, const FormaPolvane& forma, int colunas) {
  LayoutAvulsa l;
  l.nome = std::move(nome);
  l.pagina = {66, colunas, print::TLinha::Seis, print::TSize::S12cpp};
  l.antes = Antes::DialogoImpressao;
  l.numeracao = Numeracao::Sequencia;
  // Compared by address, so only kPolvane itself matches and a copy would not. Its TextoNumero
  // keeps the last six digits, and 1000000 would print as "000000".
  if (&forma == &kPolvane)  // a number whose last six digits are zeros takes the next one
    l.ajusteSequencia = SemSeisZeros;
  l.corpo = [&forma](Nota& n) { CorpoPolvane(forma, n); };
  return l;
}

}  // namespace

// Defined after the three constants because their blocks are built at start-up, in the order of
// the file.
const LayoutAvulsa Polvane = CriaPolvane("Polvane", kPolvane, 96);
const LayoutAvulsa PolvaneNorte = CriaPolvane("PolvaneNorte", kPolvaneNorte, 166);
const LayoutAvulsa Sulmaro = CriaPolvane("Sulmaro", kSulmaro, 166);

void ImprimeNotaAvulsaPolvane(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Polvane, conn, owner, rd);
}
void ImprimeNotaAvulsaPolvaneNorte(db::Connection& conn, FormNotaAvulsa* owner,
                                   print::TRDprint& rd) {
  ImprimeAvulsas(PolvaneNorte, conn, owner, rd);
}
void ImprimeNotaAvulsaSulmaro(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Sulmaro, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
