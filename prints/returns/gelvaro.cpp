// Gelvaro and Pranol: items over as many form sets as needed (11 or 15 rows a page, the break
// only when a row follows), the carried total with a row of periods, the free-zone rows, and on
// Gelvaro the receipt stub and the ICMS observations of the first invoice.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "prints/returns/blocos.h"
#include "prints/returns/layouts.h"

namespace kapro::prints::devolucao {
namespace {

using print::TTipoFonte;
using namespace campos;

// DISTINCT prints an observation shared by several items of the invoice once instead of once per
// item. The ICMS rule is found through the product's group, the region of the customer's state and
// the invoice's order category, so a row missing in any of these joins yields no text. The rows
// carry no ORDER BY, so their order on the form is not fixed. Of the 450 characters fetched,
// ImprimeObservacoes prints at most the first 210.
const char* const kSqlObservacoes = R"(SELECT DISTINCT
  SUBSTR(REPLACE(IG.OBSERVACAO, CHR(13), ''), 1, 450) AS OBSERVACAO
FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO ISP
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = ISP.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG
  ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS AND IG.DESTINO = ES.CODIGO_REGIAO_UF
 AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE ISP.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND TRIM(IG.OBSERVACAO) IS NOT NULL)";

// Only the count matters: it tells ImprimeObservacoes how far down its first line must start. The
// single value it is given fills :ID.
const char* const kSqlReferencias = R"(SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA
WHERE ID_DEVOLUCAO_CLIENTE = :ID)";

// Decides where Gelvaro shows the quantity: for KG it joins the description and the quantity
// column shows the weight; any other unit keeps the quantity in its own column.
bool Quilo(const Registro& r) {
  return r.Texto("CODIGO_UNIDADE_MEDIDA") == "KG";
}

// Steers three boxes that must agree for the same recipient: the document becomes a row of zeros,
// the state registration reads ISENTO, and the gross weight is printed.
bool Isento(const Registro& r) {
  return r.Texto("TIPO_PESSOA") == "E";
}

// The operation code as the form's box takes it: its first digit, a point, the rest.
std::string NaturezaPontuada(const Registro& r) {
  // Spaces go first, so that the character before the point is the code's own first one: "5202"
  // becomes "5.202".
  const std::string codigo = RetiraEspacos(r.Texto("CODIGO_NATUREZA_OPERACAO"));
  return Trecho(codigo, 1, 1) + "." + Trecho(codigo, 2, 15);
}

// The operation that reverses the item's: "5202", or "5202.1" with its decimal.
std::string NaturezaReversa(const Registro& r) {
  if (r.Nulo("CODIGO_NATUREZA_REVERSA")) return {};
  // The point is set on a local copy, so the decimal separator used by every other number on the
  // form stays as it was. The mask "0.#" drops a zero decimal, which is what keeps "5202" free of
  // a trailing point and digit.
  FormatSettings ponto = DefaultFormatSettings();
  ponto.DecimalSeparator = '.';
  return FormatFloat("0.#", r.Numero("CODIGO_NATUREZA_REVERSA"), ponto);
}

// The carrier's CNPJ masked; a stored "." as it is; none when it holds no digit.
std::string CnpjTransportadora(const Registro& r) {
  std::string cgc = r.Texto("CGC_TRANSPORTADORA");
  // A lone "." has no digits either, so both cases enter here and the inner test tells them apart.
  // Without it the point would be lost with the blank values, or be sent to the mask.
  if (cgc == "." || SoNumeros(cgc).empty()) return cgc == "." ? cgc : std::string();
  return FormataCNPJ(cgc);
}

// The width is that of the padded result, not of the mask: "###,###,##0.00" has 14 characters, yet
// it is used here with width 10, which 999,999.99 fills exactly.
Campo Direita(int linha, int coluna, const char* campo, const char* formato, int largura) {
  return Num(linha, coluna, campo, formato).Alinha(largura);
}

// "DE TRANSPORTE" or "A TRANSPORTAR" with a row of periods, and the total.
Bloco Transporte(const char* rotulo, int coluna, const char* formato, int largura) {
  // Both labels have 13 characters, so with the 43 periods the text runs from column 8 to 63 and
  // stops short of the total at 65 or 66. A longer label needs fewer periods, or it would run into
  // the amount. Row 0 is relative to where the item area places the line.
  return {Lit(0, 8, std::string(rotulo) + std::string(43, '.')),
          Direita(0, coluna, "TOTAL_TRANSPORTADO", formato, largura)};
}

// The head both forms print; `f` is the font set a box takes on Gelvaro's (none on Pranol's).
struct Cabecalho {
  // Each position is a line and a column on the sheet, counted from its top and not from the item
  // area.
  blocos::Pos marca, numero, natureza, codigo, razao, documento, emissao, endereco, bairro, cep,
      entrada, cidade, fone, uf, inscricao;
  // Limits in characters for name, address and district; 0 means the text is printed whole, as on
  // Pranol.
  int corteRazao, corteEndereco, corteBairro;
  bool fontes;
};

// Builds the same boxes in the same order for both forms; only positions, cuts and fonts come from
// the structure. A box added here therefore appears on both and needs a position in both
// initialisers.
Bloco Cabeca(const Cabecalho& c) {
  auto fonte = [&](Campo campo, TTipoFonte f) { return c.fontes ? campo.Em(f) : campo; };
  // Zero must not reach Corta as a length, so such a field is returned unchanged. The description
  // of the operation does not pass through here: it is cut at 40 on both forms.
  auto corta = [](Campo campo, int n) { return n > 0 ? campo.Corta(n) : campo; };
  Campo numero = Num(c.numero.l, c.numero.c, "NUMERO_FORMULARIO", "000000");
  return {Lit(c.marca.l, c.marca.c, "XX"),
          fonte(numero, TTipoFonte::expandido),
          fonte(Txt(c.natureza.l, c.natureza.c, "DESCRICAO_NATUREZA_OPERACAO").Corta(40),
                TTipoFonte::comp17),
          fonte(Calc(c.codigo.l, c.codigo.c, NaturezaPontuada), TTipoFonte::comp20),
          fonte(corta(Txt(c.razao.l, c.razao.c, "RAZAO_SOCIAL_CLIENTE"), c.corteRazao),
                TTipoFonte::comp17),
          Calc(c.documento.l, c.documento.c,
               [](const Registro& r) {
                 // For an exempt recipient the stored document is not consulted at all; the zero
                 // mask is printed whatever the record holds.
                 return Isento(r) ? std::string("00.000.000/0000-00") : DocumentoDestinatario(r);
               }),
          Txt(c.emissao.l, c.emissao.c, "DATA_EMISSAO"),
          fonte(corta(Txt(c.endereco.l, c.endereco.c, "ENDERECO_CLIENTE"), c.corteEndereco),
                TTipoFonte::comp17),
          fonte(corta(Txt(c.bairro.l, c.bairro.c, "BAIRRO_CLIENTE"), c.corteBairro),
                TTipoFonte::comp17),
          Txt(c.cep.l, c.cep.c, "CEP_CLIENTE"),
          Txt(c.entrada.l, c.entrada.c, "DATA_ENTRADA"),
          Txt(c.cidade.l, c.cidade.c, "CIDADE_CLIENTE"),
          fonte(Txt(c.fone.l, c.fone.c, "FONE_CLIENTE"), TTipoFonte::comp17),
          Txt(c.uf.l, c.uf.c, "UF_CLIENTE"),
          Calc(c.inscricao.l, c.inscricao.c, [](const Registro& r) {
            return Isento(r) ? std::string("ISENTO") : r.Texto("INSCRICAO_ESTADUAL_CLIENTE");
          })};
}

// Sets what the two forms have in common; the caller must still supply the head, the item and
// discount rows, the closing and the continued sheet. The first page and the following ones hold
// the same number of rows, so that one number also serves as the page divisor.
LayoutDevolucao Base(std::string nome, Geometria pagina, int inicial, int porPagina) {
  LayoutDevolucao l;
  l.nome = std::move(nome);
  l.pagina = pagina;
  l.itens.observacoesCorpo = false;
  l.itens.descontosSuframa = true;
  l.doCabecalho = {"SUFRAMA"};
  l.area.linhaInicial = inicial;
  // This must be a reference: with a plain auto the settings below would go to a copy and be lost
  // on return.
  auto& c = l.area.continuacao;
  c.quebra = Quebra::DepoisDaLinha;
  c.primeira = porPagina;
  c.seguintes = porPagina;
  c.divisorPaginas = porPagina;
  c.linhaReinicio = inicial;
  // With 11 rows a page, exactly 11 items stay on one sheet, and the twelfth is what opens a
  // second one.
  c.quebraAposUltima = false;
  // The carried amounts end at the same column: 65 with width 10 and 66 with width 9 both reach
  // column 74. Changing one column or width means changing its partner.
  c.deTransporte = Transporte("DE TRANSPORTE", 65, "###,###,##0.00", 10);
  c.aTransportar = Transporte("A TRANSPORTAR", 66, "##,###,##0.00", 9);
  return l;
}

// The closing sheet is the last one, so its page number equals the total and PAGINAS serves for
// both halves: "03 / 03". A continued sheet reads PAGINA as well: "01 / 03". The flag is captured
// by value because the field outlives this call.
Campo Pagina(int linha, int coluna, bool continua) {
  return Calc(linha, coluna, [continua](const Registro& r) {
    const std::string n = FormatFloat("00", r.Numero("PAGINAS"));
    return continua ? FormatFloat("00", r.Numero("PAGINA")) + " / " + n : n + " / " + n;
  });
}

// The observations of the ICMS groups of the return's first invoice, each in up to three
// slices of 70 characters, when the products' total is not all taxed.
void ImprimeObservacoes(db::Connection& conn, print::TRDprint& rd, const Registro& r,
                        const std::vector<Registro>& itens) {
  const int64_t referencias =
      conn.SelectValue(kSqlReferencias, {r.Valor("ID_DEVOLUCAO_CLIENTE")}).AsInteger();
  // The observations start below the reference lines, which begin at 59 and number at most 3, as
  // l.referencias in CriaGelvaro also says; the two must change together. One reference gives 59 +
  // 1 + 2 = 62, three or more give 64, and none gives 60. The count is capped before it is used,
  // so a large one cannot push the text further down.
  int linha = referencias > 0 ? 59 + static_cast<int>(std::min<int64_t>(referencias, 3)) + 2 : 60;
  // The empty test must come first, since the query below takes the invoice from the first item.
  // Equal totals mean that the whole value is taxed, and nothing is printed.
  if (itens.empty() || r.Numero("TOTAL_PRODUTOS") == r.Numero("BASE_ICMS")) return;
  for (const Registro& o :
       Consulta(conn, kSqlObservacoes,
                {{"SEQUENCIAL_NOTA_SAIDA", itens.front().Valor("SEQUENCIAL_NOTA_SAIDA")}})) {
    // The query removes only CR; the breaks that remain are taken out before slicing, so that a
    // slice stays on its own printed line.
    const std::string texto = RemoveQuebraLinha(o.Texto("OBSERVACAO"));
    // The slices start at characters 1, 71 and 141. A text of 160 characters gives 70, 70 and 20.
    for (int inicio = 1; inicio <= 141; inicio += 70) {
      const std::string fatia = Trecho(texto, inicio, 70);
      // An empty slice uses no line, so the next observation follows directly under the last text
      // printed.
      if (!fatia.empty()) rd.ImpF(linha++, 2, fatia, TTipoFonte::comp17);
    }
  }
}

LayoutDevolucao CriaGelvaro() {
  LayoutDevolucao l = Base("Gelvaro", {72, 83, print::TLinha::Seis, print::TSize::S10cpp}, 24, 11);
  l.antes = Antes::DialogoESetup;
  l.cabecalho = Cabeca({.marca = {6, 61},
                        .numero = {6, 70},
                        .natureza = {11, 2},
                        .codigo = {11, 28},
                        .razao = {14, 2},
                        .documento = {14, 53},
                        .emissao = {14, 73},
                        .endereco = {16, 2},
                        .bairro = {16, 49},
                        .cep = {16, 62},
                        .entrada = {16, 73},
                        .cidade = {18, 2},
                        .fone = {18, 38},
                        .uf = {18, 49},
                        .inscricao = {18, 53},
                        .corteRazao = 94,
                        .corteEndereco = 77,
                        .corteBairro = 23,
                        .fontes = true});
  const TTipoFonte c12 = TTipoFonte::comp12;
  // Row 0 here means the current item line, unlike the head and the closing, whose rows are fixed
  // on the sheet.
  l.produto = {
      Num(0, 2, "CODIGO_PRODUTO", "#####").Alinha(5).Em(c12),
      Calc(0, 8,
           [](const Registro& r) {
             // A KG item gives up seven characters of its description, 27 down to 20, to make room
             // for the quantity that its column does not show.
             if (!Quilo(r)) return Primeiros(r.Texto("DESCRICAO_PRODUTO"), 27);
             return Primeiros(r.Texto("DESCRICAO_PRODUTO"), 20) + " - " +
                    FormatFloat("00#.###", r.Numero("QUANTIDADE"));
           })
          .Em(c12),
      Calc(0, 31, NaturezaReversa).Corta(25).Em(c12),
      Txt(0, 36, "CLASSIFICACAO_FISCAL").Corta(4).Em(c12),
      Txt(0, 40, "CODIGO_SITUACAO_TRIBUTARIA").Em(c12),
      Txt(0, 44, "CODIGO_UNIDADE_MEDIDA").Corta(2).Em(c12),
      Calc(0, 45,
           [](const Registro& r) {
             // Calc returns finished text, so the number is formatted and padded to 12 here rather
             // than by the field.
             return AlinhaDireita(
                 FormatFloat("##,###.000", r.Numero(Quilo(r) ? "PESO" : "QUANTIDADE")), 12);
           })
          .Em(c12),
      Direita(0, 55, "VALOR_UNITARIO", "###,###,##0.00", 9).Em(c12),
      Direita(0, 65, "VALOR_TOTAL_PRODUTO", "###,###,##0.00", 10).Em(c12),
      Num(0, 76, "ALIQUOTA_ICMS", "#0").Em(c12).Se([](const Registro& r) {
        // The rate is left blank for a customer with a SUFRAMA value; this item row relies on the
        // head field that Base names in doCabecalho.
        return r.Texto("SUFRAMA").empty();
      }),
  };
  // Uses the description and total columns of the item row, so the amount falls under the item
  // totals.
  l.desconto = {
      Txt(0, 8, "DESCRICAO_PRODUTO").Corta(50).Em(c12),
      Direita(0, 65, "VALOR_TOTAL_PRODUTO", "###,###,##0.00", 10).Em(c12).Se([](const Registro& r) {
        // A null amount leaves a line of text alone instead of a zero value.
        return !r.Nulo("VALOR_TOTAL_PRODUTO");
      })};
  // Added to both the continued sheet and the closing one, so every sheet has its stub, with the
  // return's full total even when more sheets follow.
  const Bloco canhoto = {
      Txt(69, 24, "RAZAO_SOCIAL_CLIENTE").Corta(60).Em(TTipoFonte::comp17),
      Direita(69, 57, "VALOR_TOTAL", "#0.00", 10),
      Numero(69, 71),
  };
  auto estrelas = [](int n) { return std::string(n, '*'); };
  l.area.continuacao.folhaContinua =
      Bloco{Lit(37, 8, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32")} +
      Repete(47, {2, 20, 36, 50, 67}, estrelas(10)) +
      Repete(49, {2, 20, 36, 50, 67}, estrelas(10)) +
      Bloco{Lit(52, 2, estrelas(20)),  Lit(52, 53, estrelas(10)), Lit(52, 63, "**"),
            Lit(52, 67, estrelas(10)), Lit(54, 2, estrelas(20)),  Lit(54, 44, estrelas(20)),
            Lit(54, 63, "**"),         Lit(54, 67, estrelas(10)), Lit(56, 2, "**")} +
      Repete(56, {15, 33, 44, 57, 71}, estrelas(10)) +
      Bloco{Calc(65, 13,
                 [](const Registro& r) {
                   return "Folha " + FormatFloat("00", r.Numero("PAGINA")) + " / " +
                          FormatFloat("00", r.Numero("PAGINAS")) + " - Continua...";
                 })} +
      canhoto;
  l.fechamento = Bloco{Direita(47, 3, "BASE_ICMS", "###,###,##0.00", 10),
                       Direita(47, 20, "IMPOSTO_ICMS", "###,###,##0.00", 10),
                       Direita(47, 70, "TOTAL_PRODUTOS", "###,###,##0.00", 10),
                       Direita(49, 3, "FRETE", "###,###,##0.00", 10),
                       Direita(49, 36, "DESPESAS_ACESSORIAS", "###,###,##0.00", 10),
                       Direita(49, 50, "VALOR_TOTAL_IPI", "###,###,##0.00", 10),
                       Direita(49, 70, "VALOR_TOTAL", "###,###,##0.00", 10),
                       Txt(52, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
                       Txt(52, 50, "TIPO_FRETE"),
                       Txt(52, 53, "PLACA_VEICULO").Em(c12),
                       Calc(52, 65, CnpjTransportadora),
                       Txt(54, 2, "ENDERECO_TRANSPORTADORA"),
                       Txt(54, 44, "CIDADE_TRANSPORTADORA"),
                       Txt(54, 63, "UF_TRANSPORTADORA"),
                       Txt(54, 66, "INSCRICAO_ESTADUAL_TRANSP"),
                       Txt(56, 6, "QUANTIDADE_VOLUMES"),
                       Txt(56, 19, "ESPECIE_VOLUMES"),
                       Direita(56, 56, "PESO_BRUTO", "###.00", 10).Se(Isento),
                       Direita(56, 70, "PESO_LIQUIDO", "###.00", 10),
                       FolhaFinal(65, 13)} +
                 canhoto;
  l.referencias = {59, 2, 3};
  l.extra = ImprimeObservacoes;
  return l;
}

// Unlike Gelvaro it sets no extra step, so no ICMS observations are printed, and its head keeps
// one font and uncut texts.
LayoutDevolucao CriaPranol() {
  LayoutDevolucao l = Base("Pranol", {96, 175, print::TLinha::Oito, print::TSize::S20cpp}, 31, 15);
  l.antes = Antes::Setup;
  l.preview = true;
  l.cabecalho = Cabeca({.marca = {4, 125},
                        .numero = {4, 155},
                        .natureza = {11, 2},
                        .codigo = {11, 62},
                        .razao = {15, 2},
                        .documento = {15, 110},
                        .emissao = {15, 151},
                        .endereco = {17, 2},
                        .bairro = {17, 90},
                        .cep = {17, 130},
                        .entrada = {17, 151},
                        .cidade = {20, 2},
                        .fone = {20, 75},
                        .uf = {20, 103},
                        .inscricao = {20, 115},
                        .corteRazao = 0,
                        .corteEndereco = 0,
                        .corteBairro = 0,
                        .fontes = false});
  // Weight and quantity have separate columns here, so the unit does not change what is shown, and
  // the description keeps 27 characters for KG items too.
  l.produto = {
      Num(0, 1, "CODIGO_PRODUTO", "#####").Alinha(5),
      Txt(0, 11, "DESCRICAO_PRODUTO").Corta(27),
      Direita(0, 69, "PESO", "##,###.000", 12),
      Txt(0, 87, "CLASSIFICACAO_FISCAL").Corta(4),
      Txt(0, 93, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 100, "CODIGO_UNIDADE_MEDIDA").Corta(2),
      Direita(0, 103, "QUANTIDADE", "##,###.000", 12),
      Direita(0, 122, "VALOR_UNITARIO", "###,###,##0.00", 9),
      Direita(0, 145, "VALOR_TOTAL_PRODUTO", "###,###,##0.00", 10),
      Num(0, 160, "ALIQUOTA_ICMS", "#0").Se([](const Registro& r) {
        return r.Texto("SUFRAMA").empty();
      }),
  };
  l.desconto = {
      Txt(0, 11, "DESCRICAO_PRODUTO").Corta(50),
      Direita(0, 145, "VALOR_TOTAL_PRODUTO", "###,###,##0.00", 10).Se([](const Registro& r) {
        return !r.Nulo("VALOR_TOTAL_PRODUTO");
      })};
  auto estrelas = [](int n) { return std::string(n, '*'); };
  l.area.continuacao.folhaContinua =
      Repete(60, {3, 40, 77, 115, 145}, estrelas(10)) +
      Repete(63, {3, 40, 77, 115, 145}, estrelas(10)) +
      Bloco{Lit(67, 3, estrelas(20)),  Lit(67, 89, "**"),          Lit(67, 105, estrelas(10)),
            Lit(67, 124, "**"),        Lit(67, 135, estrelas(10)), Lit(69, 3, estrelas(20)),
            Lit(69, 75, estrelas(20)), Lit(69, 124, "**"),         Lit(69, 135, estrelas(10)),
            Lit(72, 3, "**")} +
      Repete(72, {30, 45, 75, 105, 150}, estrelas(10)) +
      Bloco{Pagina(89, 153, true), Num(90, 151, "NUMERO_FORMULARIO", "000000")};
  l.fechamento = {
      Direita(60, 3, "BASE_ICMS", "###,###,##0.00", 10),
      Direita(60, 40, "IMPOSTO_ICMS", "###,###,##0.00", 10),
      Direita(60, 145, "TOTAL_PRODUTOS", "###,###,##0.00", 10),
      Direita(63, 3, "FRETE", "###,###,##0.00", 10),
      Direita(63, 40, "DESPESAS_ACESSORIAS", "###,###,##0.00", 10),
      Direita(63, 110, "VALOR_TOTAL_IPI", "###,###,##0.00", 10),
      Direita(63, 145, "VALOR_TOTAL", "###,###,##0.00", 10),
      Txt(67, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(67, 89, "TIPO_FRETE"),
      Txt(67, 105, "PLACA_VEICULO"),
      Calc(67, 135, CnpjTransportadora),
      Txt(69, 2, "ENDERECO_TRANSPORTADORA"),
      Txt(69, 75, "CIDADE_TRANSPORTADORA"),
      Txt(69, 124, "UF_TRANSPORTADORA"),
      Txt(69, 135, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(72, 6, "QUANTIDADE_VOLUMES"),
      Txt(72, 30, "ESPECIE_VOLUMES"),
      Direita(72, 90, "PESO_BRUTO", "###.00", 10).Se(Isento),
      Direita(72, 150, "PESO_LIQUIDO", "###.00", 10),
      Pagina(89, 153, false).Se([](const Registro& r) { return r.Numero("PAGINAS") > 1; }),
      Num(90, 151, "NUMERO_FORMULARIO", "000000")};
  l.referencias = {50, 2, 6};
  return l;
}

}  // namespace

// Built once during static initialisation and then shared, unchanged, by every print. The
// functions stored in the fields must therefore work from the record they receive and hold no
// reference to locals of the builders. Another global must not read these layouts while it is
// itself being initialised, as the order between source files is not fixed.
const LayoutDevolucao Gelvaro = CriaGelvaro();
const LayoutDevolucao Pranol = CriaPranol();

// Only chooses the layout; reading the returns and paging them is left to ImprimeDevolucoes, so a
// change to the form belongs in CriaGelvaro.
void ImprimeNotaDevolucaoGelvaro(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                 print::TRDprint& rd) {
  ImprimeDevolucoes(Gelvaro, conn, owner, rd);
}

void ImprimeNotaDevolucaoPranol(db::Connection& conn, TF_Devolucao_Nota_Saida& owner,
                                print::TRDprint& rd) {
  ImprimeDevolucoes(Pranol, conn, owner, rd);
}

}  // namespace kapro::prints::devolucao
