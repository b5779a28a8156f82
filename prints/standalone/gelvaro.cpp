// The Gelvaro and Pranol firms' standalone-invoice forms: goods and services in areas of their
// own (duas_areas.h), 10 product lines a sheet and five service lines a pass, the amounts carried
// from sheet to sheet. Both open in preview and mark an invoice printed only when the preview was
// switched off in the printer set-up.
#include <cmath>
#include <cstdio>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/standalone/duas_areas.h"
#include "prints/standalone/layouts.h"

namespace kapro::prints::avulsa {
namespace {

using print::TTipoFonte;
using namespace campos;

// What the two-area forms read of the invoice beyond the standard header.
const char* const kSqlNota = R"(SELECT N.MARCA, C.NOME_FANTAZIA, CP.VENDA_ORGAO_PUBLICO
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// The ICMS a sale to a public body discounts: each item's base (less its reduction and the
// invoice's discounts) at its ICMS rate, at its IPI rate when the IPI is recovered, at its ISS
// rate when it has one; each share rounded to the cent.
const char* const kSqlIcmsDescontado = R"(SELECT SUM(ROUND(V.BASE_CALCULO * V.ALIQUOTA) / 100)
  AS VALOR_ICMS
FROM (SELECT I.VALOR_TOTAL - I.VALOR_TOTAL * (NVL(I.REDUCAO_BASE_ICMS, 0) / 100)
    - I.VALOR_TOTAL * (D.DESCONTO / 100) AS BASE_CALCULO, I.ICMS AS ALIQUOTA
  FROM KAPRO_MAT.ITEM_NOTA_SERVICO I
  CROSS JOIN (SELECT NVL(SUM(A.PERCENTUAL), 0) AS DESCONTO FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO A
    WHERE A.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL) D
  WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL
  UNION ALL
  SELECT I.VALOR_TOTAL - I.VALOR_TOTAL * (D.DESCONTO / 100), I.IPI
  FROM KAPRO_MAT.ITEM_NOTA_SERVICO I
  CROSS JOIN (SELECT NVL(SUM(A.PERCENTUAL), 0) AS DESCONTO FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO A
    WHERE A.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL) D
  CROSS JOIN KAPRO.CONFIG_KAPRO CF
  WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL AND I.VALOR_TOTAL > 0 AND CF.RECUPERA_IPI = 1
  UNION ALL
  SELECT I.VALOR_TOTAL - I.VALOR_TOTAL * (NVL(I.REDUCAO_BASE_ICMS, 0) / 100)
    - I.VALOR_TOTAL * (D.DESCONTO / 100), I.ISS
  FROM KAPRO_MAT.ITEM_NOTA_SERVICO I
  CROSS JOIN (SELECT NVL(SUM(A.PERCENTUAL), 0) AS DESCONTO FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO A
    WHERE A.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL) D
  WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL AND I.ISS > 0) V)";

// The reduced ICMS bases of the invoice's tax book, one row per rate, when a reduced-base tax rule
// applies to its items.
const std::string kSqlBasesReduzidas = std::string(
                                           R"(SELECT V.ALIQUOTA, SUM(V.BASE_CALCULO) AS BASE_CALCULO
FROM (SELECT DISTINCT TS.ALIQUOTA, TS.BASE_CALCULO
)") + kJuncaoGrupoIcms + R"(
  JOIN KAPRO_FIS.TRIBUTACAO_SAIDA TS ON TS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
  WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL AND I.REDUCAO_BASE_ICMS > 0 AND TS.ALIQUOTA > 0
    AND G.REDUCAO > 0) V
GROUP BY V.ALIQUOTA
ORDER BY V.ALIQUOTA)";

// Whether an item of the invoice names a registered product.
const char* const kSqlProdutosCadastrados = R"(SELECT COUNT(*)
FROM KAPRO_MAT.ITEM_NOTA_SERVICO I
JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL)";

// A sum of the invoice's rows; 0 without rows.
double Valor(Nota& n, const char* sql) {
  // A SUM over no rows comes back as NULL and becomes 0 here, so callers can compare the result
  // with 0 directly. BlocoInferiorGelvaro uses this both for a money sum and for a COUNT, which is
  // never null.
  const Variant v = n.conn.SelectValue(sql, {n.r.Valor("SEQUENCIAL_NOTA_SAIDA")});
  return v.IsNull() ? 0 : v.AsFloat();
}

// The item's operation code as the column's text: whole when its first decimal is 0, else with
// one decimal, after a blank for the sign. The column holds one decimal, read from the tenths
// (the binary fraction of 1101.1 lies under a tenth).
std::string CfopItem(const Registro& i) {
  // An item without a code yields empty text, so its column stays blank instead of showing a 0.
  if (i.Nulo("CFOP_ITEM")) return {};
  const double cfop = i.Numero("CFOP_ITEM");
  // For 5102 the tenths are 51020, ending in 0, and "%5.0f" gives " 5102"; for 1101.1 they are
  // 11011 and "%7.1f" gives " 1101.1". Rounding matters: a product truncated to 11010 would count
  // as whole and lose its decimal.
  const bool inteiro = std::llround(cfop * 10) % 10 == 0;
  char texto[32];
  std::snprintf(texto, sizeof texto, inteiro ? "%5.0f" : "%7.1f", cfop);
  return texto;
}

// A goods description: 27 characters on the item line, six more pieces of 32 below it.
std::vector<std::string> PedacosProduto(const Registro& p) {
  // The first piece is added without a test, so an empty description still yields one (empty)
  // piece.
  const std::string d = Descricao(p);
  std::vector<std::string> pedacos{Trecho(d, 1, 27)};
  // Piece k starts at character 28 + 32k and is added when the text reaches past the pieces before
  // it. A description of 60 characters gives 1-27, 28-59 and 60. With six extra pieces the limit
  // is 27 + 192 = 219 characters, and anything longer is cut there.
  for (int k = 0; k < 6 && Comprimento(d) > 27 + 32 * k; ++k)
    pedacos.push_back(Trecho(d, 28 + 32 * k, 32));
  return pedacos;
}

// Money right-aligned in 10.
Campo Direita10(int linha, int coluna, const char* dados, const char* formato = "###,###,##0.00") {
  return Num(linha, coluna, dados, formato).Alinha(10);
}

// The carrier's CNPJ: "." as stored, another text in its mask, nothing when empty.
Campo CgcTransportadora(int linha, int coluna) {
  return Calc(linha, coluna, [](const Registro& r) {
    std::string cgc = r.Texto("CGC_TRANSPORTADORA");
    if (cgc.empty() || cgc == ".") return cgc;
    return FormataCNPJ(cgc);
  });
}

// The rows of the duplicatas, `porLinha` to a line from `linha` at `colunas` (value, date pairs
// in the order the columns give them); the first value of every line after the first in a
// narrower picture. At most 12.
void Parcelas(Nota& n, int linha, int porLinha, const std::vector<std::pair<int, int>>& colunas,
              bool valorPrimeiro) {
  const auto duplicatas = n.Duplicatas();
  for (size_t k = 0; k < duplicatas.size() && k < 12; ++k) {
    const int l = linha + static_cast<int>(k) / porLinha;
    const size_t c = k % porLinha;
    const char* formato = c == 0 && l > linha ? "###,##0.00" : "###,###,##0.00";
    const std::string valor =
        CompletaEsquerda(FormatFloat(formato, duplicatas[k].Numero("VALOR")), 10);
    // Both branches end as (date column, value column). Gelvaro passes {8, 19} as date then value
    // and takes the pair as it stands; Pranol passes {52, 90} as value then date, so the pair is
    // swapped and the date goes to 90.
    const auto [colunaData, colunaValor] =
        valorPrimeiro ? std::pair{colunas[c].second, colunas[c].first} : colunas[c];
    n.rd.Imp(l, colunaData, duplicatas[k].Texto("DATA_VENCIMENTO"));
    n.rd.Imp(l, colunaValor, valor);
  }
}

// Copies the extra columns into the invoice's own record, where the layout blocks look fields up
// by name. It has to run before BlocoInferiorGelvaro tests VENDA_ORGAO_PUBLICO and before the
// closing blocks print MARCA and NOME_FANTAZIA. The joins are inner ones, so an invoice lacking
// its customer or order category gives no row and these fields are left as they were.
void LeNota(Nota& n) {
  for (const Registro& extra :
       Consulta(n.conn, kSqlNota, {{"SEQUENCIAL_NOTA_SAIDA", n.r.Valor("SEQUENCIAL_NOTA_SAIDA")}}))
    for (const char* c : {"MARCA", "NOME_FANTAZIA", "VENDA_ORGAO_PUBLICO"})
      n.r.Define(c, extra.Valor(c));
}

// The goods as item rows of the family.
std::vector<Registro> Produtos(Nota& n) {
  // The rows are changed in place, so the order in which Itens returns them is kept. CorpoPranol
  // takes the returned list as its own and appends blank rows to it.
  auto produtos = n.Itens(false, "P");
  for (Registro& p : produtos) p.Define("TIPO", Variant(std::string("I")));
  return produtos;
}
// The services get the same TIPO as the goods, so the two kinds are told apart by the list they
// travel in and no longer by that field.
std::vector<Registro> Servicos(Nota& n) {
  auto servicos = n.Itens(false, "S");
  for (Registro& s : servicos) s.Define("TIPO", Variant(std::string("I")));
  return servicos;
}

// The print mark of a job printed without the preview.
void Marca(Nota& n) {
  // Both conditions must hold: an invoice already in state "I" is not marked again, and a job run
  // with the preview leaves the state alone. The number recorded is the invoice's own NOTA_SAIDA;
  // none is drawn here. Both bodies call this last, so an exception while composing the sheets
  // leaves the invoice unmarked.
  if (n.r.Texto("SITUACAO") != "I" && !n.rd.OpcoesPreview.Preview)
    GravaImpressao(n.conn, n.r, n.r.Numero("NOTA_SAIDA"), false);
}

// Puts the database server's time in the record as HORA. It is read afresh for each following
// sheet, so the times on a long invoice can differ from sheet to sheet.
void DefineHora(Nota& n) {
  n.r.Define("HORA", Variant(FormatDateTime("hh:nn:ss", DataServidor(n.conn))));
}

// ---- Gelvaro -------------------------------------------------------------------------------

Bloco CabecalhoGelvaro(bool seguinte) {
  // The header of the first sheet and, with `seguinte`, of the following ones. Positions are line
  // and column; cuts and narrower fonts keep long texts out of the next box. The 40 characters of
  // the operation's description at 17 cpi take about 24 columns of 10 cpi, so from column 2 they
  // end short of the CFOP at 28.
  Bloco b = {Lit(6, 52, "XX"),
             Numero(6, 70, TTipoFonte::expandido),
             Txt(11, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
             Txt(11, 28, "CFOP").Em(TTipoFonte::comp20),
             Txt(14, 2, "NOME_CLIENTE").Corta(94).Em(TTipoFonte::comp17),
             Txt(14, 53, "DOCUMENTO"),
             Txt(14, 73, "DATA_EMISSAO"),
             Txt(16, 2, "ENDERECO_CLIENTE").Corta(77).Em(TTipoFonte::comp17),
             Txt(16, 49, "BAIRRO_CLIENTE").Corta(23).Em(TTipoFonte::comp17),
             Txt(16, 62, "CEP_CLIENTE"),
             Txt(16, 73, "DATA_SAIDA"),
             Txt(18, 2, "CIDADE_CLIENTE"),
             Txt(18, 38, "FONE_CLIENTE").Em(TTipoFonte::comp17),
             Txt(18, 49, "UF_CLIENTE"),
             Inscricao(18, 53)};
  // HORA exists in the record once DefineHora has run, which happens just before a following
  // sheet's header; the first sheet is printed without it.
  if (seguinte) b.push_back(Txt(18, 74, "HORA"));
  return b;
}

Campo C12(Campo c) {
  return c.Em(TTipoFonte::comp12);
}

const Bloco kItemGelvaro = {
    C12(Num(0, 2, "CODIGO_PRODUTO", "#####").Alinha(5).Se([](const Registro& i) {
      // A null code leaves the column empty; without the test a numeric field would have to print
      // something for it.
      return !i.Nulo("CODIGO_PRODUTO");
    })),
    C12(Calc(0, 31, [](const Registro& i) { return Primeiros(CfopItem(i), 25); })),
    C12(Txt(0, 36, "CODIGO_CLASSIFICACAO").Corta(4)),
    C12(Txt(0, 40, "CODIGO_SITUACAO_TRIBUTARIA")),
    C12(Txt(0, 44, "CODIGO_UNIDADE_MEDIDA").Corta(3)),
    C12(Num(0, 46, "QUANTIDADE", "00#.###").Alinha(7)),
    C12(Num(0, 55, "VALOR_UNITARIO", "###,###,##0.00").Alinha(9)),
    C12(Num(0, 65, "VALOR_TOTAL", "###,###,##0.00").Alinha(10)),
    C12(Num(0, 76, "ICMS", "#0"))};

Bloco AsteriscosGelvaro() {
  const std::string dez(10, '*'), vinte(20, '*');
  const auto servicos = [](Campo c) {
    return c.Se([](const Registro& r) { return r.Numero("SERVICOS") > 0; });
  };
  return Bloco{servicos(Lit(42, 70, "******")), servicos(Lit(44, 70, "******"))} +
         Repete(47, {2, 20, 36, 50, 67}, dez) + Repete(49, {2, 20, 36, 50, 67}, dez) +
         Bloco{Lit(52, 2, vinte), Lit(52, 53, dez),  Lit(52, 63, "**"),
               Lit(52, 67, dez),  Lit(54, 2, vinte), Lit(54, 44, vinte),
               Lit(54, 63, "**"), Lit(54, 67, dez),  Lit(56, 2, "**")} +
         Repete(56, {15, 33, 44, 57, 71}, dez) + Bloco{Numero(69, 71, TTipoFonte::expandido)};
}

// The two forms' areas: 10 product lines a sheet, five 27-character service lines a pass in
// 12 cpi, the carried goods brought forward at column 8 and the services at 2.
FormaDuasAreas FormaDezProdutos(int linhaProdutos, int linhaServicos, int colunaDescricao,
                                std::optional<print::TFonte> fonteDescricao, const Bloco& item,
                                Bloco (*asteriscos)(), Bloco (*cabecalho)(bool)) {
  // Everything the two forms share is fixed here and the parameters carry what differs. `item` is
  // captured by reference and outlives this call inside the returned form, so callers must pass an
  // object with static lifetime; a temporary would leave the reference dangling. The two block
  // builders are plain function pointers, copied into their lambdas.
  return {.linhaProdutos = linhaProdutos,
          .produtosFolha = 10,
          .linhaServicos = linhaServicos,
          .linhasServico = 5,
          .pedacoServico = 27,
          .colunaServico = 8,
          .fonteServico = TTipoFonte::comp12,
          .estimativaPedaco = 27,
          .colunaDeTransporteProdutos = 8,
          .colunaDeTransporteServicos = 2,
          .pedacos = PedacosProduto,
          .colunaDescricao = colunaDescricao,
          .fonteDescricao = fonteDescricao,
          .itemProduto = [&item](Nota& n, const Registro& p,
                                 int linha) { Imprime(n.rd, item, p, linha); },
          .folhaContinua = [asteriscos](Nota& n) { Imprime(n.rd, asteriscos(), n.r); },
          .cabecalhoSeguinte =
              [cabecalho](Nota& n) {
                // The time has to be in the record first, because the header built with `true`
                // prints HORA from it.
                DefineHora(n);
                Imprime(n.rd, cabecalho(true), n.r);
              }};
}

const FormaDuasAreas kGelvaro = FormaDezProdutos(25, 39, 8, TTipoFonte::comp12, kItemGelvaro,
                                                 AsteriscosGelvaro, CabecalhoGelvaro);

// The lower block from line 59: the ICMS a public body is spared, or the reduced bases; the
// additional information; the tax rules' texts.
void BlocoInferiorGelvaro(Nota& n) {
  // `linha` is the running print line for the whole block. Each part advances it just when it
  // prints, so a part with nothing to say leaves no gap and the next one moves up.
  print::TRDprint& rd = n.rd;
  const Registro& r = n.r;
  int linha = 59;
  bool adicionais = false;
  // A sale to a public body shows the discounted ICMS and always allows the additional
  // information, even when the amount is 0 and its line is skipped. Other sales show the reduced
  // bases instead and allow that information under the stricter test below.
  if (r.Numero("VENDA_ORGAO_PUBLICO") != 0) {
    const double icms = Valor(n, kSqlIcmsDescontado);
    if (icms > 0)
      rd.ImpF(linha++, 2, "Valor do ICMS descontado R$ " + FormatFloat("#,###,##0.00", icms),
              TTipoFonte::comp12);
    adicionais = true;
  } else {
    const auto bases = Consulta(n.conn, kSqlBasesReduzidas.c_str(),
                                {{"SEQUENCIAL", r.Valor("SEQUENCIAL_NOTA_SAIDA")}});
    for (const Registro& b : bases) {
      // Label and amount share one line, so `linha` advances with the second print. A rate of 12
      // gives "Base Calc.Reduzida12%.R$" at column 2, with its base right-aligned from column 29.
      rd.ImpF(linha, 2, "Base Calc.Reduzida" + FloatToStr(b.Numero("ALIQUOTA")) + "%.R$",
              TTipoFonte::comp17);
      rd.ImpF(linha++, 29,
              AlinhaDireita(FormatFloat("###,###,##0.00", b.Numero("BASE_CALCULO")), 10),
              TTipoFonte::comp17);
    }
    // The additional information is allowed here when there is no reduced base and no item names a
    // registered product. The count query is skipped as soon as a base was found.
    adicionais = bases.empty() && Valor(n, kSqlProdutosCadastrados) == 0;
  }
  // Prints a text in up to four pieces of 70, starting at characters 1, 71, 141 and 211, so at
  // most 280 characters appear. A text of 150 gives lines of 70, 70 and 10; the empty fourth piece
  // takes no line.
  auto pedacos = [&](const std::string& texto) {
    for (int k = 0; k < 4; ++k) {
      const std::string parte = Trecho(texto, k * 70 + 1, 70);
      if (!parte.empty()) rd.ImpF(linha++, 2, parte, TTipoFonte::comp17);
    }
  };
  if (adicionais && !r.Nulo("OBSERVACOES_ADICIONAIS")) {
    pedacos(RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS")));
    // Leaves one blank line between the additional information and the tax rules' texts.
    ++linha;
  }
  for (const Registro& o : n.ObservacoesGrupo()) pedacos(RemoveQuebraLinha(o.Texto("OBSERVACAO")));
}

void CorpoGelvaro(Nota& n) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  // The button follows the same flag that Marca tests: inactive while the preview is on, active
  // when it is off.
  rd.OpcoesPreview.BotaoImprimir =
      rd.OpcoesPreview.Preview ? print::TBotaoPreview::Inativo : print::TBotaoPreview::Ativo;
  LeNota(n);
  Imprime(rd, CabecalhoGelvaro(false), r);
  Parcelas(n, 21, 3, {{8, 19}, {34, 45}, {60, 71}}, false);
  const auto produtos = Produtos(n);
  const auto servicos = Servicos(n);
  // Must be set before the areas are printed, because AsteriscosGelvaro reads SERVICOS on every
  // sheet that continues. The closing block reads it again for the ISS and service totals.
  r.Define("SERVICOS", Variant(static_cast<double>(servicos.size())));
  ImprimeDuasAreas(n, kGelvaro, produtos, servicos);

  BlocoInferiorGelvaro(n);
  const std::string corpo = RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO"));
  // Two lines of 95 characters hold the first 190 of the remarks; the rest is not printed. At 12
  // cpi, 95 characters take about 79 columns of 10 cpi.
  rd.ImpF(36, 2, Trecho(corpo, 1, 95), TTipoFonte::comp12);
  rd.ImpF(37, 2, Trecho(corpo, 96, 95), TTipoFonte::comp12);
  // These two totals are computed just for invoices with services. The fields that print them
  // carry the same condition, so they are never asked for when undefined.
  if (!servicos.empty()) {
    r.Define("VALOR_ISS", Variant(TotalIss(n)));
    r.Define("VALOR_TOTAL_SERVICO", Variant(TotalServicos(n)));
  }
  r.Define("VALOR_TOTAL_PRODUTO", Variant(TotalProdutos(n)));
  const auto servico = [](Campo c) {
    return c.Se([](const Registro& r) { return r.Numero("SERVICOS") > 0; });
  };
  const Bloco fim = {servico(Direita10(42, 70, "VALOR_ISS")),
                     servico(Direita10(44, 70, "VALOR_TOTAL_SERVICO")),
                     Direita10(47, 3, "BASE_ICMS"),
                     Direita10(47, 20, "IMPOSTO_ICMS"),
                     Direita10(47, 70, "VALOR_TOTAL_PRODUTO"),
                     Direita10(49, 3, "FRETE"),
                     Direita10(49, 36, "DESPESAS_ACESSORIAS"),
                     Direita10(49, 50, "VALOR_TOTAL_IPI"),
                     Direita10(49, 70, "VALOR_TOTAL"),
                     Txt(52, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
                     Txt(52, 50, "TIPO_FRETE"),
                     C12(Txt(52, 53, "PLACA_VEICULO")),
                     CgcTransportadora(52, 65),
                     Txt(54, 2, "ENDERECO_TRANSPORTADORA"),
                     Txt(54, 44, "CIDADE_TRANSPORTADORA"),
                     Txt(54, 62, "UF_TRANSPORTADORA"),
                     Txt(54, 66, "INSCRICAO_ESTADUAL_TRANSP"),
                     Txt(56, 6, "QUANTIDADE_VOLUMES"),
                     Txt(56, 19, "ESPECIE_VOLUMES"),
                     Txt(56, 33, "MARCA"),
                     Direita10(56, 56, "PESO_BRUTO", "###.00"),
                     Direita10(56, 70, "PESO_LIQUIDO", "###.00"),
                     Txt(69, 24, "NOME_CLIENTE").Corta(60).Em(TTipoFonte::comp17),
                     Direita10(69, 57, "VALOR_TOTAL", "#0.00"),
                     Numero(69, 71, TTipoFonte::expandido)};
  Imprime(rd, fim, r);
  Marca(n);
}

// ---- Pranol --------------------------------------------------------------------------------

Bloco CabecalhoPranol(bool seguinte) {
  // The sheet is set in 20 cpi, so columns run to about twice Gelvaro's and the texts need no
  // narrower font of their own. HORA is again added for following sheets alone.
  Bloco b = {Lit(4, 110, "XX"),
             Num(4, 155, "NOTA_SAIDA", "000000"),
             Txt(11, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(40),
             Txt(11, 62, "CFOP"),
             Txt(15, 2, "NOME_CLIENTE"),
             Txt(15, 110, "DOCUMENTO"),
             Txt(15, 151, "DATA_EMISSAO"),
             Txt(17, 2, "ENDERECO_CLIENTE"),
             Txt(17, 90, "BAIRRO_CLIENTE"),
             Txt(17, 130, "CEP_CLIENTE"),
             Txt(17, 151, "DATA_SAIDA"),
             Txt(20, 2, "CIDADE_CLIENTE"),
             Txt(20, 75, "FONE_CLIENTE"),
             Txt(20, 103, "UF_CLIENTE"),
             Inscricao(20, 115)};
  if (seguinte) b.push_back(Txt(20, 152, "HORA"));
  return b;
}

// Unlike Gelvaro's row, this one prints a weight and no operation code, and sets no font. The null
// test on the code also keeps that column empty on the blank rows CorpoPranol adds after the
// goods.
const Bloco kItemPranol = {Num(0, 1, "CODIGO_PRODUTO", "#####").Alinha(5).Se([](const Registro& i) {
                             return !i.Nulo("CODIGO_PRODUTO");
                           }),
                           Num(0, 69, "PESO", "##,###.000").Alinha(12),
                           Txt(0, 87, "CODIGO_CLASSIFICACAO").Corta(4),
                           Txt(0, 93, "CODIGO_SITUACAO_TRIBUTARIA"),
                           Txt(0, 100, "CODIGO_UNIDADE_MEDIDA").Corta(3),
                           Num(0, 103, "QUANTIDADE", "00#.###").Alinha(7),
                           Num(0, 122, "VALOR_UNITARIO", "###,###,##0.00").Alinha(9),
                           Num(0, 145, "VALOR_TOTAL", "###,###,##0.00").Alinha(10),
                           Num(0, 160, "ICMS", "#0")};

// The stub's name and plate, on every sheet.
const Bloco kRodapePranol = {Txt(90, 80, "NOME_FANTAZIA"), Txt(90, 132, "PLACA_VEICULO")};

// The asterisks for a sheet that continues, with kRodapePranol appended so that its name and plate
// reach these sheets; CorpoPranol appends the same block to the last one.
Bloco AsteriscosPranol() {
  const std::string dez(10, '*'), vinte(20, '*');
  return Repete(60, {3, 40, 77, 115, 145}, dez) + Repete(63, {3, 40, 77, 115, 145}, dez) +
         Bloco{Lit(67, 3, vinte), Lit(67, 89, "**")} + Repete(67, {105, 135}, dez) +
         Bloco{Lit(67, 124, "**")} + Repete(69, {3, 75}, vinte) +
         Bloco{Lit(69, 124, "**"), Lit(69, 135, dez), Num(69, 71, "NOTA_SAIDA", "000000"),
               Lit(72, 3, "**")} +
         Repete(72, {30, 45, 75, 105, 150}, dez) + kRodapePranol;
}

const FormaDuasAreas kPranol =
    FormaDezProdutos(31, 45, 11, std::nullopt, kItemPranol, AsteriscosPranol, CabecalhoPranol);

void CorpoPranol(Nota& n) {
  print::TRDprint& rd = n.rd;
  Registro& r = n.r;
  // Here the button is active with or without the preview, while Marca still tests the preview
  // flag.
  rd.OpcoesPreview.BotaoImprimir = print::TBotaoPreview::Ativo;
  LeNota(n);
  Imprime(rd, CabecalhoPranol(false), r);
  Parcelas(n, 25, 2, {{52, 90}, {120, 149}}, true);
  // The goods, then a blank line for each of the tax rules' texts, which print in full below.
  auto produtos = Produtos(n);
  const auto observacoes = n.ObservacoesGrupo();
  // One empty row is added per text, whatever its length. These rows count in the goods area like
  // the others: 8 one-line goods and 3 texts hand over 11 rows for a sheet of 10.
  for (size_t k = 0; k < observacoes.size(); ++k) produtos.emplace_back();
  // The returned line is where the remarks below start, and the lambda moves it on with each line
  // printed.
  int linha = ImprimeDuasAreas(n, kPranol, produtos, Servicos(n));

  auto pedacos = [&](const std::string& texto, int tamanho) {
    // The test looks at everything still to print, not just the next piece, so a blank stretch in
    // the middle does not stop the text while trailing blanks print nothing. With pieces of 150, a
    // text of 320 gives 150, 150 and 20; an empty text takes no line.
    for (int k = 0; !RetiraEspacos(Trecho(texto, k * tamanho + 1, Comprimento(texto))).empty(); ++k)
      rd.Imp(linha++, 1, Trecho(texto, k * tamanho + 1, tamanho));
  };
  pedacos(RemoveQuebraLinha(r.Texto("OBSERVACOES_CORPO")), 150);
  for (const Registro& o : observacoes) pedacos(RemoveQuebraLinha(o.Texto("OBSERVACAO")), 145);

  r.Define("VALOR_TOTAL_PRODUTO", Variant(TotalProdutos(n)));
  const Bloco fim = Bloco{Direita10(60, 3, "BASE_ICMS"),
                          Direita10(60, 40, "IMPOSTO_ICMS"),
                          Direita10(60, 145, "VALOR_TOTAL_PRODUTO"),
                          Direita10(63, 3, "FRETE"),
                          Direita10(63, 60, "DESPESAS_ACESSORIAS"),
                          Direita10(63, 110, "VALOR_TOTAL_IPI"),
                          Direita10(63, 145, "VALOR_TOTAL"),
                          Txt(67, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
                          Txt(67, 89, "TIPO_FRETE"),
                          Txt(67, 105, "PLACA_VEICULO"),
                          CgcTransportadora(67, 135),
                          Txt(69, 2, "ENDERECO_TRANSPORTADORA"),
                          Txt(69, 75, "CIDADE_TRANSPORTADORA"),
                          Txt(69, 124, "UF_TRANSPORTADORA"),
                          Txt(69, 135, "INSCRICAO_ESTADUAL_TRANSP"),
                          Txt(72, 6, "QUANTIDADE_VOLUMES"),
                          Txt(72, 30, "ESPECIE_VOLUMES"),
                          Txt(72, 50, "MARCA"),
                          Direita10(72, 90, "PESO_BRUTO", "###.00"),
                          Direita10(72, 150, "PESO_LIQUIDO", "###.00"),
                          Num(90, 151, "NOTA_SAIDA", "000000")} +
                    kRodapePranol;
  Imprime(rd, fim, r);
  // Two lines of 60 hold the first 120 characters, and the second is printed when the text passes
  // 60.
  if (!r.Nulo("OBSERVACOES_ADICIONAIS")) {
    const std::string adicionais = RemoveQuebraLinha(r.Texto("OBSERVACOES_ADICIONAIS"));
    rd.Imp(82, 26, Trecho(adicionais, 1, 60));
    if (Comprimento(adicionais) > 60) rd.Imp(83, 26, Trecho(adicionais, 61, 60));
  }
  Marca(n);
}

}  // namespace

// The lambda runs once at start-up, so the layout can be filled field by field and still be const.
// The sheet has 72 lines at six to the inch, which is 12 inches.
const LayoutAvulsa Gelvaro = [] {
  LayoutAvulsa l;
  l.nome = "Gelvaro";
  l.pagina = {72, 83, print::TLinha::Seis, print::TSize::S10cpp};
  l.preview = true;
  l.gerenciador = true;
  l.antes = Antes::Setup;
  l.numeracao = Numeracao::Propria;
  l.corpo = CorpoGelvaro;
  return l;
}();

// At eight lines to the inch the 96 lines make the same 12 inches as Gelvaro's sheet. Apart from
// the page and the body, it differs in what it runs beforehand: a dialog as well as the set-up.
const LayoutAvulsa Pranol = [] {
  LayoutAvulsa l;
  l.nome = "Pranol";
  l.pagina = {96, 175, print::TLinha::Oito, print::TSize::S20cpp};
  l.preview = true;
  l.gerenciador = true;
  l.antes = Antes::DialogoESetup;
  l.numeracao = Numeracao::Propria;
  l.corpo = CorpoPranol;
  return l;
}();

void ImprimeNotaAvulsaGelvaro(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Gelvaro, conn, owner, rd);
}
void ImprimeNotaAvulsaPranol(db::Connection& conn, FormNotaAvulsa* owner, print::TRDprint& rd) {
  ImprimeAvulsas(Pranol, conn, owner, rd);
}

}  // namespace kapro::prints::avulsa
