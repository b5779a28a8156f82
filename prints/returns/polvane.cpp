// PolvaneNorte and Ferlux: one page per return however many items, a number drawn from the
// company's sequence while the form count is controlled, and the entry invoice's ICMS by
// operation below the volumes.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/returns/blocos.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using print::TTipoFonte;
using namespace campos;
using namespace blocos;

// DISTINCT compares the five selected columns after the note has been cut to 20 characters, so two
// rows that differ only further on in the note print once. There is no ORDER BY, so the order of
// the printed rows is the database's choice. The parameter name has to match the one bound in
// Tributos.
const char* const kSqlTributos =
    R"(SELECT DISTINCT CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA,
  IMPOSTO_CREDITADO, SUBSTR(OBSERVACOES, 1, 20) AS OBSERVACAO
FROM KAPRO_MAT.TRIBUTACAO_ENTRADA
WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND CODIGO_TIPO_IMPOSTO = 1
  AND CODIGO_TIPO_TRIBUTACAO = 3)";

// The blanks place the words over the fields that Tributos prints: "Base" starts at offset 9,
// where BASE_CALCULO is put, so this text and those offsets have to change together.
const char* const kTituloTributos =
    "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota";

// The entry invoice's ICMS by operation: a heading at `linha`, one row a line below it.
auto Tributos(int linha, int coluna) {
  // The query needs the connection, which a Calc field, working from a record alone, does not get;
  // hence a function kept in the layout and run at print time. Line and column are captured by
  // value because Tributos has returned by then. The last argument goes unused, and the heading
  // prints even when the query gives no rows.
  return [linha, coluna](db::Connection& conn, print::TRDprint& rd, const Registro& r,
                         const std::vector<Registro>&) {
    rd.Imp(linha, coluna, kTituloTributos);
    int l = linha;
    for (const Registro& t :
         Consulta(conn, kSqlTributos,
                  {{"SEQUENCIAL_NOTA_ENTRADA", r.Valor("SEQUENCIAL_NOTA_ENTRADA")}})) {
      Imprime(
          rd,
          {Txt(0, coluna, "CODIGO_NATUREZA_OPERACAO").Alinha(7, Ajuste::CompletaEsquerda),
           Num(0, coluna + 9, "BASE_CALCULO", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
           Txt(0, coluna + 22, "OBSERVACAO").Alinha(22, Ajuste::CompletaDireita),
           Num(0, coluna + 47, "IMPOSTO_CREDITADO", "#,###,##0.00")
               .Alinha(12, Ajuste::CompletaEsquerda),
           Num(0, coluna + 64, "ALIQUOTA", "##0.00")},
          t, ++l);
    }
  };
}

// The return's observation: longer than 120 characters, its first 150 on the line and the rest
// (to 300) on the next; else whole on the line.
Bloco Observacao(int linha, int coluna) {
  auto texto = [](const Registro& r) { return RemoveQuebraLinha(r.Texto("OBSERVACAO")); };
  return {Calc(linha, coluna,
               [texto](const Registro& r) {
                 const std::string t = texto(r);
                 return Comprimento(t) > 120 ? Primeiros(t, 150) : t;
               }),
          Calc(linha + 1, coluna, [texto](const Registro& r) {
            // The test has to match the one for the first line. With 200 characters, 1 to 150 go
            // above and 151 to 200 here; with 130 the first line already holds them all; with 120
            // or fewer this field is an empty string.
            const std::string t = texto(r);
            return Comprimento(t) > 120 ? Trecho(t, 151, 150) : std::string();
          })};
}

// What differs in place between the two forms. The item columns are plain numbers because the
// fields of a row share one line. Both forms fill this in by member name, which C++ accepts only
// in the order of declaration, so a member moved here has to be moved in both lists. `totais`
// leaves `frete`, `bruto` and `liquido` empty, since Cria prints those from the separate members
// after it.
struct Posicoes {
  Pos numero, marca;
  PosCabecalho cabecalho;
  int linhaItens;
  int codigo, descricao, situacao, unidade, quantidade, peso, unitario, total, aliquota;
  Pos observacao;
  PosTotais totais;
  Pos freteEntrada, bruto, liquido, tributos, rodape;
};

// Builds what the two forms share; the arguments carry the rest: `aliquota` is the mask of the
// rate column and `substituicao` goes on to Totais. Both callers give the mask as a string
// literal, which lasts as long as the program, so it is still valid when the layout is printed.
LayoutDevolucao Cria(std::string nome, Geometria pagina, const Posicoes& p,
                     std::optional<print::TFonte> fonteNatureza, const char* aliquota,
                     bool substituicao) {
  LayoutDevolucao l;
  l.nome = std::move(nome);
  l.pagina = pagina;
  l.antes = Antes::DialogoImpressao;
  // This replaces the whole of `itens`, so a member not named here falls back to its default.
  l.itens = {.descontos = false,
             .observacoesCorpo = false,
             .ordem = Ordem::Item,
             .totalPorQuantidade = false};
  l.numeracao = Numeracao::SequenciaConfigurada;
  // Puts zero in place of the volume count in the record held in memory and leaves the database
  // alone, so a field that reads the record afterwards sees 0 and not the stored count.
  // `int64_t{0}` states the integer type outright, where a bare 0 could suit more than one kind of
  // value.
  l.ajusta = [](db::Connection&, Registro& r) {
    r.Define("QUANTIDADE_VOLUMES", Variant(int64_t{0}));
  };
  l.cabecalho = Bloco{NumeroDigitos(p.numero.l, p.numero.c).Em(TTipoFonte::expandido),
                      Lit(p.marca.l, p.marca.c, "XX")} +
                Cabecalho(p.cabecalho, fonteNatureza);
  l.area.linhaInicial = p.linhaItens;
  l.produto = {Txt(0, p.descricao, "DESCRICAO_PRODUTO").Corta(53),
               Txt(0, p.situacao, "CODIGO_SITUACAO_TRIBUTARIA"),
               Txt(0, p.unidade, "CODIGO_UNIDADE_MEDIDA").Corta(3),
               Num(0, p.quantidade, "QUANTIDADE", "00#.###").Alinha(7),
               Num(0, p.peso, "PESO", "#,###,###.000").Alinha(12),
               Num(0, p.unitario, "VALOR_UNITARIO", "###,###,##0.00").Alinha(10),
               Num(0, p.total, "VALOR_TOTAL_PRODUTO", "###,###,##0.00").Alinha(10),
               Num(0, p.aliquota, "ALIQUOTA_ICMS", aliquota)};
  // A column of 0 means the form has no code column: PolvaneNorte gives 2 and Ferlux 0. The field
  // can go last because it carries its own column, whatever its place in the list.
  if (p.codigo) l.produto.push_back(Num(0, p.codigo, "CODIGO_PRODUTO", "#######").Alinha(7));
  l.fechamento = Observacao(p.observacao.l, p.observacao.c) + Totais(p.totais, substituicao) +
                 Bloco{Dinheiro(p.freteEntrada.l, p.freteEntrada.c, "FRETE"),
                       Num(p.bruto.l, p.bruto.c, "PESO_BRUTO", "###.000"),
                       Num(p.liquido.l, p.liquido.c, "PESO_LIQUIDO", "###.000"),
                       NumeroDigitos(p.rodape.l, p.rodape.c).Em(TTipoFonte::expandido)};
  l.extra = Tributos(p.tributos.l, p.tributos.c);
  return l;
}

LayoutDevolucao CriaPolvaneNorte() {
  // The rate prints with one decimal here and two in Ferlux, and comp17 is the heading font that
  // Ferlux goes without.
  return Cria("PolvaneNorte", {66, 166, print::TLinha::Seis, print::TSize::S20cpp},
              {.numero = {2, 145},
               .marca = {2, 101},
               .cabecalho = {.natureza = {7, 2},
                             .codigo = {7, 51},
                             .razao = {10, 2},
                             .documento = {10, 110},
                             .emissao = {10, 145},
                             .endereco = {12, 2},
                             .bairro = {12, 90},
                             .cep = {12, 123},
                             .entrada = {12, 145},
                             .cidade = {14, 2},
                             .fone = {14, 64},
                             .uf = {14, 94},
                             .inscricao = {14, 110},
                             .hora = {}},
               .linhaItens = 21,
               .codigo = 2,
               .descricao = 11,
               .situacao = 86,
               .unidade = 91,
               .quantidade = 97,
               .peso = 105,
               .unitario = 117,
               .total = 138,
               .aliquota = 157,
               .observacao = {36, 11},
               .totais = {.base = {40, 12},
                          .imposto = {40, 44},
                          .baseSubstituicao = {40, 80},
                          .impostoSubstituicao = {40, 110},
                          .produtos = {40, 138},
                          .frete = {},
                          .seguro = {42, 44},
                          .despesas = {42, 80},
                          .ipi = {42, 110},
                          .total = {42, 138},
                          .transportadora = {45, 4},
                          .tipoFrete = {45, 94},
                          .placa = {45, 103},
                          .cgc = {45, 128},
                          .endereco = {47, 4},
                          .cidade = {47, 82},
                          .uf = {47, 120},
                          .inscricao = {47, 128},
                          .volumes = {49, 15},
                          .especie = {49, 34},
                          .bruto = {},
                          .liquido = {}},
               .freteEntrada = {42, 12},
               .bruto = {49, 116},
               .liquido = {49, 142},
               .tributos = {52, 4},
               .rodape = {61, 142}},
              TTipoFonte::comp17, "#0.0", false);
}

LayoutDevolucao CriaFerlux() {
  LayoutDevolucao l = Cria("Ferlux", {72, 170, print::TLinha::Seis, print::TSize::S20cpp},
                           {.numero = {7, 144},
                            .marca = {8, 119},
                            .cabecalho = {.natureza = {14, 8},
                                          .codigo = {14, 52},
                                          .razao = {17, 9},
                                          .documento = {17, 115},
                                          .emissao = {17, 150},
                                          .endereco = {19, 9},
                                          .bairro = {19, 89},
                                          .cep = {19, 128},
                                          .entrada = {19, 150},
                                          .cidade = {21, 9},
                                          .fone = {21, 70},
                                          .uf = {21, 98},
                                          .inscricao = {21, 120},
                                          .hora = {}},
                            .linhaItens = 27,
                            .codigo = 0,
                            .descricao = 18,
                            .situacao = 91,
                            .unidade = 97,
                            .quantidade = 100,
                            .peso = 70,
                            .unitario = 108,
                            .total = 135,
                            .aliquota = 156,
                            .observacao = {41, 9},
                            .totais = {.base = {45, 26},
                                       .imposto = {45, 60},
                                       .baseSubstituicao = {45, 90},
                                       .impostoSubstituicao = {45, 120},
                                       .produtos = {45, 148},
                                       .frete = {},
                                       .seguro = {47, 60},
                                       .despesas = {47, 90},
                                       .ipi = {47, 120},
                                       .total = {47, 148},
                                       .transportadora = {50, 9},
                                       .tipoFrete = {50, 92},
                                       .placa = {50, 103},
                                       .cgc = {50, 138},
                                       .endereco = {52, 9},
                                       .cidade = {52, 79},
                                       .uf = {52, 122},
                                       .inscricao = {52, 138},
                                       .volumes = {54, 20},
                                       .especie = {54, 34},
                                       .bruto = {},
                                       .liquido = {}},
                            .freteEntrada = {47, 26},
                            .bruto = {54, 130},
                            .liquido = {54, 152},
                            .tributos = {57, 10},
                            .rodape = {68, 107}},
                           std::nullopt, "##0.00", true);
  // Set after Cria, which takes no argument for either, so PolvaneNorte keeps the defaults. This
  // `marca` is a setting of the layout, not the position of the "XX" that Posicoes holds under the
  // same name.
  l.marca = Marca::NotaEntradaNaoImpressa;
  l.preview = true;
  return l;
}

}  // namespace

// The functions stored in these layouts hold their own copies of lines and columns, so they do not
// depend on the Posicoes lists, which are gone once the calls return.
const LayoutDevolucao PolvaneNorte = CriaPolvaneNorte();
const LayoutDevolucao Ferlux = CriaFerlux();

void ImprimeNotaDevolucaoPolvaneNorte(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                      print::TRDprint& rd) {
  ImprimeDevolucoes(PolvaneNorte, conn, owner, rd);
}

void ImprimeNotaDevolucaoFerlux(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                print::TRDprint& rd) {
  ImprimeDevolucoes(Ferlux, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
