// The Dunaxe firm's standalone-invoice forms: the head office's, with the amount in words, which
// hands the invoices of companies 4 and 5 to the plants' forms, Sarpio's and Quelba's (Sarpio's
// repeats the items on its stub). Every form takes one sheet per invoice: a body of more than 20
// lines is refused.
#include <cctype>

#include "core/Rotinas.h"
#include "core/extenso.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

constexpr int kLimite = 20;

struct Pos {
  int l = 0, c = 0;
};

struct PosCabecalho {
  Pos xx, numero, natureza, cfop, nome, documento, emissao, endereco, bairro, cep, saida, cidade,
      fone, uf, inscricao, hora;
};

Bloco Cabecalho(const PosCabecalho& p) {
  return {Lit(p.xx.l, p.xx.c, "XX"),
          Numero(p.numero.l, p.numero.c, TTipoFonte::comp12),
          Txt(p.natureza.l, p.natureza.c, "DESCRICAO_NATUREZA_OPERACAO").Corta(40),
          Txt(p.cfop.l, p.cfop.c, "CFOP"),
          Txt(p.nome.l, p.nome.c, "NOME_CLIENTE"),
          Txt(p.documento.l, p.documento.c, "DOCUMENTO"),
          Txt(p.emissao.l, p.emissao.c, "DATA_EMISSAO"),
          Txt(p.endereco.l, p.endereco.c, "ENDERECO_CLIENTE"),
          Txt(p.bairro.l, p.bairro.c, "BAIRRO_CLIENTE"),
          Txt(p.cep.l, p.cep.c, "CEP_CLIENTE"),
          Txt(p.saida.l, p.saida.c, "DATA_SAIDA"),
          Txt(p.cidade.l, p.cidade.c, "CIDADE_CLIENTE"),
          Txt(p.fone.l, p.fone.c, "FONE_CLIENTE"),
          Txt(p.uf.l, p.uf.c, "UF_CLIENTE"),
          Inscricao(p.inscricao.l, p.inscricao.c),
          Txt(p.hora.l, p.hora.c, "HORA_SAIDA")};
}

struct PosTotais {
  Pos base, imposto, baseSubstituicao, impostoSubstituicao, produtos;
  Pos frete, seguro, despesas, ipi, total;
  Pos transportadora, tipoFrete, placa, cgc, endereco, cidade, uf, inscricao;
  Pos volumes, especie, bruto, liquido;
};

// Amounts as text from their column, the carrier's plate in 12 cpi, weights "###.00".
Bloco Totais(const PosTotais& p) {
  return {Dinheiro(p.base.l, p.base.c, "BASE_ICMS"),
          Dinheiro(p.imposto.l, p.imposto.c, "IMPOSTO_ICMS"),
          Dinheiro(p.baseSubstituicao.l, p.baseSubstituicao.c, "BASE_ICMS_SUBSTITUICAO"),
          Dinheiro(p.impostoSubstituicao.l, p.impostoSubstituicao.c, "VALOR_ICMS_SUBSTITUICAO"),
          Dinheiro(p.produtos.l, p.produtos.c, "TOTAL_PRODUTOS"),
          Frete(p.frete.l, p.frete.c),
          Lit(p.seguro.l, p.seguro.c, "0,00"),
          Dinheiro(p.despesas.l, p.despesas.c, "DESPESAS_ACESSORIAS"),
          Dinheiro(p.ipi.l, p.ipi.c, "VALOR_TOTAL_IPI"),
          Dinheiro(p.total.l, p.total.c, "VALOR_TOTAL"),
          Txt(p.transportadora.l, p.transportadora.c, "RAZAO_SOCIAL_TRANSPORTADORA"),
          Txt(p.tipoFrete.l, p.tipoFrete.c, "TIPO_FRETE"),
          Txt(p.placa.l, p.placa.c, "PLACA_VEICULO").Em(TTipoFonte::comp12),
          Txt(p.cgc.l, p.cgc.c, "CGC_TRANSPORTADORA"),
          Txt(p.endereco.l, p.endereco.c, "ENDERECO_TRANSPORTADORA"),
          Txt(p.cidade.l, p.cidade.c, "CIDADE_TRANSPORTADORA"),
          Txt(p.uf.l, p.uf.c, "UF_TRANSPORTADORA"),
          Txt(p.inscricao.l, p.inscricao.c, "INSCRICAO_ESTADUAL_TRANSP"),
          Txt(p.volumes.l, p.volumes.c, "QUANTIDADE_VOLUMES"),
          Txt(p.especie.l, p.especie.c, "ESPECIE_VOLUMES"),
          Num(p.bruto.l, p.bruto.c, "PESO_BRUTO", "###.00"),
          Num(p.liquido.l, p.liquido.c, "PESO_LIQUIDO", "###.00")};
}

// Columns of an item line (0: the form has no such box) and the unit price's width.
struct ColunasItem {
  int codigo, descricao, quantidade, classificacao, situacao, unidade, peso, unitario, total, icms,
      ipi;
  int larguraUnitario;
};

Campo DescricaoItem(int coluna, int inicio) {
  return Calc(0, coluna, [inicio](const Registro& r) { return Trecho(Descricao(r), inicio, 50); });
}

Bloco Item(const ColunasItem& c) {
  Bloco b = {Txt(0, c.codigo, "CODIGO_PRODUTO").Alinha(7),
             DescricaoItem(c.descricao, 1),
             Num(0, c.quantidade, "QUANTIDADE", "00#.###").Alinha(7),
             Txt(0, c.situacao, "CODIGO_SITUACAO_TRIBUTARIA"),
             Txt(0, c.unidade, "CODIGO_UNIDADE_MEDIDA").Corta(3),
             Num(0, c.peso, "PESO", "#####.00").Alinha(6),
             Num(0, c.unitario, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(c.larguraUnitario),
             Num(0, c.total, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
             Num(0, c.icms, "ICMS", "#0.0")};
  if (c.classificacao > 0) b.push_back(Txt(0, c.classificacao, "CODIGO_CLASSIFICACAO").Corta(4));
  if (c.ipi > 0) b.push_back(Num(0, c.ipi, "IPI", "#0.0"));
  return b;
}

// A text on consecutive lines in pieces of `pedaco` (at most `pedacos`), each non-empty piece a
// counted line; `colunaSeguinte` for the pieces after the first. Returns the next line.
int Pedacos(print::TRDprint& rd, const std::string& texto, int linha, int coluna,
            int colunaSeguinte, int pedaco, int pedacos, int& contadas) {
  for (int k = 0; k < pedacos; ++k) {
    const std::string parte = Trecho(texto, k * pedaco + 1, pedaco);
    if (parte.empty()) continue;
    rd.Imp(linha++, k == 0 ? coluna : colunaSeguinte, parte);
    ++contadas;
  }
  return linha;
}

// The items and their description pieces from `linha`, then the body's remarks and the CIF
// sentence; more than 20 counted lines refuse the invoice.
struct Corpo {
  int linha;
  int coluna;  // remarks and the CIF sentence
  int pedacoCorpo, pedacoGrupo, colunaGrupoSeguinte;
};

int ImprimeCorpo(Nota& n, const std::vector<Registro>& itens, const Bloco& item,
                 const ColunasItem& colunas, const Corpo& c) {
  int linha = c.linha;
  int contadas = 0;
  for (const Registro& i : itens) {
    Imprime(n.rd, item, i, linha);
    ++contadas;
    const std::string descricao = Descricao(i);
    for (int inicio = 51; inicio <= 151 && inicio <= Comprimento(descricao); inicio += 50) {
      n.rd.Imp(++linha, colunas.descricao, Trecho(descricao, inicio, 50));
      ++contadas;
    }
    ++linha;
  }
  linha = Pedacos(n.rd, RemoveQuebraLinha(n.r.Texto("OBSERVACOES_CORPO")), linha, c.coluna,
                  c.coluna, c.pedacoCorpo, 2, contadas);
  for (const Registro& o : n.ObservacoesGrupo())
    linha = Pedacos(n.rd, RemoveQuebraLinha(o.Texto("OBSERVACAO")), linha, c.coluna,
                    c.colunaGrupoSeguinte, c.pedacoGrupo, 3, contadas);
  if (contadas < 19) ++linha;
  if (Cif(n.r)) {
    n.rd.Imp(linha++, c.coluna, kFraseCif + FormatFloat("#,###,##0.00", n.r.Numero("FRETE")));
    ++contadas;
  }
  if (contadas > kLimite) n.ItensDemais();
  return linha;
}

void ImprimeClassificacoes(Nota& n, int linha, const std::array<int, 4>& colunas) {
  const auto classes = n.Classificacoes();
  for (size_t k = 0; k < classes.size() && k < 8; ++k)
    n.rd.Imp(
        linha + static_cast<int>(k / 4), colunas[k % 4],
        classes[k].Texto("CODIGO_CLASSIFICACAO") + "-" + classes[k].Texto("CLASSIFICACAO_FISCAL"));
}

// ---- The plants: Sarpio and Quelba ---------------------------------------------------------

struct Planta {
  int linhaItens;
  ColunasItem colunas;
  int titulos;  // slots: two a line from line 17, the fifth on line 19 at the right
  PosTotais totais;
  int linhaRodape, linhaIcms, linhaClassificacao;
  int linhaCanhoto;
  bool segundoCanhoto;  // Sarpio: the stub's second line and the items again from line 72
};

void CorpoPlanta(Nota& n, const Planta& p) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  // Titles in due-date order; the slots left over stay blank.
  const auto titulos = n.Duplicatas();
  static constexpr std::array<std::array<int, 4>, 5> kSlots = {{{17, 12, 38, 57},
                                                                {17, 79, 104, 123},
                                                                {18, 12, 38, 57},
                                                                {18, 79, 104, 123},
                                                                {19, 79, 104, 123}}};
  for (int k = 0; k < p.titulos && k < static_cast<int>(titulos.size()); ++k) {
    const auto& s = kSlots[k];
    rd.Imp(s[0], s[1], titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(s[0], s[2], titulos[k].Texto("DATA_VENCIMENTO"));
    rd.Imp(s[0], s[3],
           CompletaEsquerda(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR")), 10));
  }
  const auto itens = n.Itens(true);
  ImprimeCorpo(n, itens, Item(p.colunas), p.colunas, {p.linhaItens, 16, 122, 122, 11});
  Imprime(rd, Totais(p.totais), r);

  int linha = p.linhaRodape;
  int contadas = 0;
  linha = Pedacos(rd, RemoveQuebraLinha(Producao(r)), linha, 5, 5, 48, 3, contadas);
  Pedacos(rd, RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS")), linha, 5, 5, 48, 6, contadas);
  int linhaIcms = p.linhaIcms;
  for (const Registro& icms : n.IcmsPorCfop())
    ImprimeIcms(rd, icms, linhaIcms++, {54, 63, 76, 95, 111});
  ImprimeClassificacoes(n, p.linhaClassificacao, {54, 70, 86, 102});

  const int c = p.linhaCanhoto;
  rd.Imp(c, 20, r.Texto("DATA_EMISSAO"));
  rd.Imp(c, 36, Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), 52));
  rd.Imp(c, 90, "Valor Total: " + FormatFloat("###,###,##0.00", r.Numero("VALOR_TOTAL")));
  rd.ImpF(c, 118, FormatFloat("000000", r.Numero("NUMERO_FORMULARIO")), TTipoFonte::comp12);
  if (!p.segundoCanhoto) return;
  rd.Imp(70, 11, Primeiros(r.Texto("NOME_CLIENTE"), 52));
  rd.Imp(70, 75, FormatFloat("000000", r.Numero("NUMERO_FORMULARIO")));
  rd.Imp(70, 114, r.Texto("DATA_EMISSAO"));
  const Bloco repetido = {Txt(0, 9, "CODIGO_PRODUTO").Alinha(7), DescricaoItem(17, 1),
                          Num(0, 101, "PESO", "#####.00").Alinha(6),
                          Num(0, 108, "VALOR_UNITARIO", "###,###,##0.0000").Alinha(12),
                          Num(0, 122, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)};
  int linhaItem = 72;
  for (const Registro& i : itens) Imprime(rd, repetido, i, linhaItem++);
}

constexpr Geometria kPlantas = {96, 150, print::TLinha::Oito, print::TSize::S20cpp};

const Planta kSarpio = {
    22,
    {6, 16, 68, 0, 78, 82, 91, 104, 122, 134, 0, 12},
    5,
    {{43, 21},  {43, 46},  {43, 75}, {43, 101}, {43, 126}, {45, 21},  {45, 46}, {45, 75},
     {45, 101}, {45, 126}, {48, 5},  {48, 89},  {48, 92},  {48, 120}, {50, 5},  {50, 74},
     {50, 102}, {50, 120}, {52, 11}, {52, 32},  {52, 100}, {52, 120}},
    55,
    55,
    62,
    66,
    true};

const Planta kQuelba = {
    21,
    {6, 16, 72, 0, 83, 87, 91, 100, 118, 133, 0, 12},
    4,
    {{39, 21},  {39, 46},  {39, 75}, {39, 101}, {39, 126}, {41, 21},  {41, 46}, {41, 75},
     {41, 101}, {41, 126}, {44, 5},  {45, 89},  {45, 91},  {45, 120}, {46, 5},  {47, 74},
     {47, 102}, {47, 120}, {48, 11}, {48, 32},  {49, 100}, {49, 120}},
    51,
    52,
    59,
    64,
    false};

LayoutAvulsa CriaPlanta(std::string nome, const Planta& planta, const PosCabecalho& cabecalho) {
  LayoutAvulsa l;
  l.nome = std::move(nome);
  l.pagina = kPlantas;
  l.antes = Antes::Setup;
  l.cabecalho = Cabecalho(cabecalho);
  l.corpo = [&planta](Nota& n) { CorpoPlanta(n, planta); };
  return l;
}

// ---- The head office ------------------------------------------------------------------------

const ColunasItem kColunasDunaxe = {1, 11, 60, 70, 76, 84, 97, 113, 135, 149, 155, 10};

std::string Maiusculas(std::string texto) {
  for (char& ch : texto) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return texto;
}

void CorpoDunaxe(Nota& n) {
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  // The amount in words, 80 characters a line from line 25 (three lines at most); the
  // installments from the line of its last piece.
  TExtenso extenso;
  extenso.Value = r.Numero("VALOR_TOTAL");
  const std::string palavras = Maiusculas(RemoveAcentos(extenso.Text()));
  int linha = 25;
  for (int k = 0; k < 3; ++k) {
    const std::string parte = Trecho(palavras, k * 80 + 1, 80);
    if (parte.empty()) break;
    linha = 25 + k;
    rd.Imp(linha, 14, parte);
  }
  const auto titulos = n.Duplicatas();
  for (size_t k = 0; k < titulos.size() && k < 5; ++k, ++linha) {
    rd.Imp(linha, 101, titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(linha, 123, titulos[k].Texto("DATA_VENCIMENTO"));
    rd.Imp(linha, 145,
           CompletaEsquerda(FormatFloat("###,###,##0.00", titulos[k].Numero("VALOR")), 10));
  }
  ImprimeCorpo(n, n.Itens(true), Item(kColunasDunaxe), kColunasDunaxe, {33, 11, 150, 143, 11});
  Imprime(rd, Totais({{56, 19},  {56, 50},  {56, 85},  {56, 115}, {56, 145}, {59, 19},
                      {59, 50},  {59, 85},  {59, 115}, {59, 145}, {63, 2},   {63, 95},
                      {63, 100}, {63, 126}, {65, 2},   {65, 90},  {65, 120}, {65, 126},
                      {68, 11},  {68, 20},  {68, 120}, {68, 146}}),
          r);
  if (r.Numero("CODIGO_EMPRESA") != 15 && !r.Nulo("SIF")) rd.Imp(71, 2, Producao(r));
  linha = 71;
  for (const Registro& icms : n.IcmsPorCfop())
    ImprimeIcms(rd, icms, ++linha, {81, 90, 103, 128, 145});
  ++linha;
  const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
  if (!adicionais.empty()) {
    rd.Imp(linha, 2, Trecho(adicionais, 1, 70));
    if (Comprimento(adicionais) > 70) rd.Imp(linha + 1, 2, Trecho(adicionais, 71, 70));
  }
  ImprimeClassificacoes(n, 77, {84, 100, 116, 132});
  rd.Imp(86, 36, Primeiros("Cliente: " + r.Texto("NOME_CLIENTE"), 60));
  rd.Imp(86, 104, "Valor Total: " + FormatFloat("###,###,##0.00", r.Numero("VALOR_TOTAL")));
}

LayoutAvulsa CriaDunaxe() {
  LayoutAvulsa l;
  l.nome = "Dunaxe";
  l.pagina = {86, 160, print::TLinha::Oito, print::TSize::S20cpp};
  l.antes = Antes::Setup;
  l.delegacoes = {{4, ImprimeNotaAvulsaDunaxeSarpio}, {5, ImprimeNotaAvulsaDunaxeQuelba}};
  l.cabecalho = Cabecalho({{6, 98},
                           {4, 98},
                           {12, 1},
                           {12, 52},
                           {16, 1},
                           {16, 96},
                           {16, 140},
                           {19, 1},
                           {19, 83},
                           {19, 112},
                           {19, 140},
                           {21, 1},
                           {21, 61},
                           {21, 89},
                           {21, 96},
                           {21, 140}});
  l.corpo = CorpoDunaxe;
  return l;
}

}  // namespace

const LayoutAvulsa DunaxeSarpio = CriaPlanta("DunaxeSarpio", kSarpio,
                                             {{3, 87},
                                              {3, 120},
                                              {8, 5},
                                              {8, 48},
                                              {11, 5},
                                              {11, 92},
                                              {11, 123},
                                              {13, 5},
                                              {13, 81},
                                              {13, 104},
                                              {13, 123},
                                              {15, 5},
                                              {15, 61},
                                              {15, 83},
                                              {15, 92},
                                              {15, 123}});
const LayoutAvulsa DunaxeQuelba = CriaPlanta("DunaxeQuelba", kQuelba,
                                             {{2, 85},
                                              {2, 120},
                                              {7, 5},
                                              {7, 47},
                                              {10, 5},
                                              {11, 88},
                                              {11, 123},
                                              {12, 5},
                                              {13, 81},
                                              {13, 103},
                                              {13, 123},
                                              {14, 5},
                                              {15, 61},
                                              {15, 81},
                                              {15, 92},
                                              {15, 123}});
const LayoutAvulsa Dunaxe = CriaDunaxe();

void ImprimeNotaAvulsaDunaxe(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Dunaxe, conn, owner, rd);
}
void ImprimeNotaAvulsaDunaxeSarpio(db::Connection& conn, FormNotaAvulsa* owner,
                                   print::TRDprint& rd) {
  ImprimeAvulsas(DunaxeSarpio, conn, owner, rd);
}
void ImprimeNotaAvulsaDunaxeQuelba(db::Connection& conn, FormNotaAvulsa* owner,
                                   print::TRDprint& rd) {
  ImprimeAvulsas(DunaxeQuelba, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
