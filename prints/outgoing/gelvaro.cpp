// Gelvaro and Pranol: each invoice its own document under its stored number, the preview on;
// the installments a few to a line, the item rows of the form's mixed statement over pages with
// the carried amount and a footer of asterisks, the closing blocks on the last page; an invoice
// not printed before is marked with the company's serie. Gelvaro prints on the queue of the
// invoice's billing type and closes with its ICMS summary, the tax remarks and the seller.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;
using print::TTipoFonte;

// The masks print thousands and two decimals. An amount up to 999,999.99 fills the ten-column
// money fields exactly.
const char* const kDinheiro = "###,###,##0.00";
// The two SQL texts below carry the same tag as a comment, and it is passed to the helpers that
// find the queue, find the serie and mark the invoice. Keep the three in step.
const char* const kPrograma = "PRG#6197";
// Gelvaro prints this text on the pages of invoices longer than one page: rodapeContinua puts it
// on each page that continues, the closing block on the last.
const char* const kLegal = "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32";

// The ICMS a sale to a public body has discounted: per item, the reduced base times the rate of
// its treatment (treatments with a rate only).
const char* const kSqlIcmsOrgaoPublico = R"(SELECT /*PRG#6197*/
  SUM(ROUND((B.BASE - ROUND(B.BASE * NVL(B.REDUCAO, 0) / 100, 2)) * B.ALIQUOTA / 100, 2))
    AS VALOR_ICMS
FROM (SELECT ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE ELSE I.PESO END *
        I.VALOR_UNITARIO * (1 - NVL(I.DESCONTO, 0) / 100), 2) AS BASE, IG.REDUCAO, IG.ALIQUOTA
      FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
      JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
      JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
      JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
      JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
      JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
        AND IG.DESTINO = ES.CODIGO_REGIAO_UF
        AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
      WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND IG.ALIQUOTA > 0) B)";

// The reduced bases by rate: the invoice's distinct ICMS rows with a remark and a rate, of the
// rates whose items' treatment reduces the base.
const char* const kSqlBaseReduzida = R"(SELECT /*PRG#6197*/
  'Base C.Reduz.' || TO_CHAR(T.ALIQUOTA) || '%.R$' AS OBSERVACAO,
  SUM(T.BASE_CALCULO) AS BASE_CALCULO
FROM (SELECT DISTINCT TS.ALIQUOTA, TS.BASE_CALCULO
      FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS
      WHERE TS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
        AND TRIM(TS.OBSERVACOES) IS NOT NULL AND TS.ALIQUOTA > 0
        AND EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
          JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
          JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
          JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
          JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
          JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
            AND IG.DESTINO = ES.CODIGO_REGIAO_UF
            AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
          WHERE I.SEQUENCIAL_NOTA_SAIDA = TS.SEQUENCIAL_NOTA_SAIDA AND IG.REDUCAO > 0
            AND IG.ALIQUOTA = TS.ALIQUOTA)) T
GROUP BY T.ALIQUOTA
ORDER BY T.ALIQUOTA)";

// NUMERO_FORMULARIO is not a column to rely on from the query: Documento defines it from
// NOTA_SAIDA, so this must run after that step. Number 123 prints as "000123".
std::string Numero(const Registro& r) {
  return FormatFloat("000000", r.Numero("NUMERO_FORMULARIO"));
}

std::string Dinheiro10(const Registro& r, const char* coluna) {
  return AlinhaDireita(FormatFloat(kDinheiro, r.Numero(coluna)), 10);
}

// Decides two things: the gross weight prints for these customers alone, and Pranol gives them a
// row of zeros as their document.
bool Estrangeiro(const Registro& r) {
  return r.Texto("TIPO_PESSOA") == "E";
}

// Itens sets PAGINA_CONTINUADA to 1 at the first page turn. Until then it has to read as zero, or
// the first header would print as a continued one.
bool PrimeiraPagina(const Registro& r) {
  return r.Numero("PAGINA_CONTINUADA") == 0;
}

// The freight, "0,00" unless the company prints it or the destination's freight is CIF.
Campo Frete(int linha, int coluna) {
  // Both fields tested here are defined by Documento after the item rows are out, so this field
  // belongs in a closing block and not in a header.
  return Calc(linha, coluna, [](const Registro& r) {
    // Both conditions must hold to hide the amount: with the company's flag at 0, a destination
    // type of 2 prints "0,00", while a type of 1 prints the freight itself.
    if (r.Numero("IMPRIME_FRETE_NOTA") == 0 && r.Numero("TIPO_FRETE_DESTINO") != 1)
      return AlinhaDireita("0,00", 10);
    return Dinheiro10(r, "FRETE");
  });
}

// The carrier's tax number: "." as stored, masked by the carrier's person type.
Campo DocumentoTransportadora(int linha, int coluna) {
  return Calc(linha, coluna, [](const Registro& r) {
    std::string cgc = r.Texto("CGC_TRANSPORTADORA");
    // These values leave before the masks, which expect digits.
    if (cgc == "." || cgc.empty()) return cgc;
    const std::string tipo = r.Texto("TIPO_PESSOA_TRANSP");
    if (tipo == "J") return FormataCNPJ(cgc);
    if (tipo == "F") return FormataCPF(cgc);
    // A person type other than "J" or "F" prints the number as stored.
    return cgc;
  });
}

Campo InscricaoTransportadora(int linha, int coluna) {
  // A null registration or a stored "0" leaves the place on the form blank.
  return Txt(linha, coluna, "INSCRICAO_ESTADUAL_TRANSP").Se([](const Registro& r) {
    return !r.Nulo("INSCRICAO_ESTADUAL_TRANSP") && r.Texto("INSCRICAO_ESTADUAL_TRANSP") != "0";
  });
}

Campo PesoBruto(int linha, int coluna) {
  return Num(linha, coluna, "PESO_BRUTO", "###.00").Alinha(10).Se(Estrangeiro);
}

// What the two forms place differently.
struct Forma {
  Geometria pagina;
  // Remark, discount and seal rows count towards this as well as products. The carried-amount
  // lines do not.
  int capacidade;   // item rows a page holds
  // Itens advances the counter before it prints, so the first row lands one line below this value.
  int linhaItens;   // the line counter before a page's first row
  Bloco cabecalho;  // every page; PAGINA_CONTINUADA tells the first page from the others
  int linhaParcelas;
  // The number of pairs is also the number of installments in a line. Parcelas divides by it, so
  // the list must not be empty.
  std::vector<std::pair<int, int>> parcelas;  // the date's and the value's column, in a line
  Bloco produto;
  // When left empty, Em prints these texts without naming a font.
  std::optional<print::TFonte> fonteLinhas;  // the discount, seal and amount texts
  print::TFonte fonteObservacao;             // the remark rows
  int colunaDesconto, colunaLacre;
  // Printed just before the page is turned, by which time Itens has defined both fields.
  Bloco rodapeContinua;  // a page that continues: PAGINA and PAGINAS in the record
};

void Em(print::TRDprint& rd, int linha, int coluna, const std::string& texto,
        const std::optional<print::TFonte>& fonte) {
  if (fonte)
    rd.ImpF(linha, coluna, texto, *fonte);
  else
    rd.Imp(linha, coluna, texto);
}

void Parcelas(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Forma& f,
              const Registro& nota) {
  const auto titulos = Executa(conn, form, Comando::Fatura,
                               {{"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  const size_t porLinha = f.parcelas.size();
  for (size_t k = 0; k < titulos.size(); ++k) {
    const int linha = f.linhaParcelas + static_cast<int>(k / porLinha);
    const auto [data, valor] = f.parcelas[k % porLinha];
    rd.Imp(linha, data, titulos[k].Texto("DATA_VENCIMENTO"));
    rd.Imp(linha, valor, CompletaEsquerda(FormatFloat(kDinheiro, titulos[k].Numero("VALOR")), 10));
  }
}

// The server's time as the page's header prints it.
void HoraDaPagina(db::Connection& conn, Registro& nota) {
  // In this mask "nn" stands for minutes. The server is asked at each call, so a page turned later
  // gets its own time.
  nota.Define("HORA_IMPRESSAO", Variant(FormatDateTime("hh:nn:ss", DataServidor(conn))));
}

// The item rows from the page's first line, a page turned after a full page when rows follow
// (its carried amount, footer and header); the page count.
int Itens(db::Connection& conn, print::TRDprint& rd, const Forma& f, Registro& nota,
          const std::vector<Registro>& itens) {
  const int total = static_cast<int>(itens.size());
  // Rounds up, and an invoice without rows still takes one page. With a capacity of 11, 11 rows
  // give 21 / 11 = 1 page and 12 rows give 22 / 11 = 2.
  const int paginas = total == 0 ? 1 : (total + f.capacidade - 1) / f.capacidade;
  // Defined before the loop because the footer of the first full page already prints the total.
  nota.Define("PAGINAS", Variant(int64_t{paginas}));
  // Seal rows (TIPO 3) print their text when this invoice has the lowest loading order; on the
  // others the row stays blank.
  const bool lacre = nota.Numero("ORDEM_CARREGAMENTO") == nota.Numero("MENOR_ORDEM_CARREGAMENTO");
  // Runs over the whole invoice and is not reset at a page turn, so each page carries the sum of
  // all rows so far.
  double transportado = 0;
  bool continua = false;
  int naPagina = 0;
  int pagina = 0;
  int linha = f.linhaItens;
  for (int n = 0; n < total; ++n) {
    const Registro& i = itens[static_cast<size_t>(n)];
    // A page turn sets continua, and the carried amount then goes above the next row. It moves
    // linha but not naPagina, so the page still takes its full number of rows and the count in
    // paginas stays right.
    if (continua && transportado > 0) {
      ++linha;
      rd.ImpF(linha, 8, "DE TRANSPORTE" + std::string(43, '.'), TTipoFonte::comp12);
      rd.ImpF(linha, 65, AlinhaDireita(FormatFloat(kDinheiro, transportado), 10),
              TTipoFonte::comp12);
      continua = false;
    }
    // Both counters move before the row's kind is known, so a seal row that prints nothing still
    // uses a line. That keeps the paging equal to the count computed from the total.
    ++linha;
    ++naPagina;
    // The statement mixes several kinds of row, told apart by the column that is filled: a product
    // code first, then a body remark, and otherwise a discount or seal text.
    if (!i.Nulo("CODIGO_PRODUTO")) {
      Imprime(rd, f.produto, i, linha);
    } else if (!i.Nulo("OBSERVACAO_CORPO")) {
      rd.ImpF(linha, 2, RemoveQuebraLinha(i.Texto("OBSERVACAO_CORPO")), f.fonteObservacao);
      // The discount of a remark row comes in its own column and prints in the amount position
      // beside the text.
      if (i.Numero("DESCONTO_SUFRAMA") != 0)
        Em(rd, linha, 65, Dinheiro10(i, "DESCONTO_SUFRAMA"), f.fonteLinhas);
    } else if (i.Numero("TIPO") != 3 || lacre) {
      Em(rd, linha, i.Numero("TIPO") == 3 ? f.colunaLacre : f.colunaDesconto,
         Primeiros(i.Texto("DESCRICAO"), 40), f.fonteLinhas);
      // Zero and negative amounts are not shown, but the sum below still takes them in.
      if (i.Numero("TOTAL_ITEM") > 0) Em(rd, linha, 65, Dinheiro10(i, "TOTAL_ITEM"), f.fonteLinhas);
    }
    transportado += i.Numero("TOTAL_ITEM");
    // A full page turns only when rows follow, so the page count holds.
    if (naPagina >= f.capacidade && n + 1 < total) {
      continua = true;
      ++linha;
      rd.ImpF(linha, 8, "A TRANSPORTAR" + std::string(43, '.'), TTipoFonte::comp12);
      rd.ImpF(linha, 66, AlinhaDireita(FormatFloat("##,###,##0.00", transportado), 9),
              TTipoFonte::comp12);
      // Raised before it is stored, so the first page prints as 1. The footer reads PAGINA and
      // must go out before Novapagina, while the full page is still the current one.
      nota.Define("PAGINA", Variant(int64_t{++pagina}));
      Imprime(rd, f.rodapeContinua, nota);
      rd.Novapagina();
      // Must come before the header, whose fields use it to drop or shorten what belongs to the
      // first page.
      nota.Define("PAGINA_CONTINUADA", Variant(int64_t{1}));
      HoraDaPagina(conn, nota);
      Imprime(rd, f.cabecalho, nota);
      // The new page starts its lines and its row count afresh, while transportado and pagina go
      // on.
      linha = f.linhaItens;
      naPagina = 0;
    }
  }
  // The closing blocks use the count to decide whether the last page needs a page number.
  return paginas;
}

// One invoice on its own document under its stored number: the header, the installments, the
// rows over pages and the closing blocks `fecha` prints on the last page (with the freight's
// page count); an invoice not printed before is marked
// with the company's serie (or "1" when the company does not number its invoices), unless the
// document is a preview.
void Documento(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Forma& f,
               Registro nota, Comando statement,
               const std::function<void(Registro&, int paginas)>& fecha) {
  // The printer is opened and closed once for each invoice, so each becomes a separate document.
  rd.Abrir();
  rd.Setup();
  // The function gives true on the one path that marks the invoice as printed, and false when
  // nothing was written.
  NaTransacao(conn, rd, [&] {
    const Variant seq = nota.Valor("SEQUENCIAL_NOTA_SAIDA");
    // Also written to the form, which keeps the number of the last invoice printed once the run
    // ends.
    form.numero_nota_inicial = nota.Numero("NOTA_SAIDA");
    // The header and both footers print the number from this field, so it has to exist before the
    // first Imprime.
    nota.Define("NUMERO_FORMULARIO", Variant(form.numero_nota_inicial));
    HoraDaPagina(conn, nota);
    // Worked out once per invoice. The rate column of the product rows depends on it.
    nota.Define("SUFRAMA_NOTA", Variant(static_cast<int64_t>(Suframa(nota))));
    Imprime(rd, f.cabecalho, nota);
    Parcelas(conn, form, rd, f, nota);
    std::vector<Registro> itens = Executa(conn, form, statement, {{"SEQUENCIAL_NOTA_SAIDA", seq}});
    // The product block is printed from the item's record and cannot see the invoice's, so the
    // flag is copied to each row.
    for (Registro& i : itens) i.Define("SUFRAMA_NOTA", nota.Valor("SUFRAMA_NOTA"));
    const int paginas = Itens(conn, rd, f, nota, itens);

    // These are the parameters of the session's company, whereas the serie further down is looked
    // up by the invoice's own company.
    const auto parametros =
        Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
    // Without a parameter row the field is still defined, as null. The freight of the closing
    // block reads it.
    nota.Define("IMPRIME_FRETE_NOTA",
                parametros.empty() ? Variant::Null() : parametros[0].Valor("IMPRIME_FRETE_NOTA"));
    // The freight type is taken from the last row of the item statement, and is null for an
    // invoice without rows.
    const Variant tipoFrete = itens.empty() ? Variant::Null() : itens.back().Valor("TIPO_FRETE");
    const auto frete = Executa(conn, form, Comando::Frete,
                               {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", tipoFrete}});
    nota.Define("TIPO_FRETE_DESTINO",
                frete.empty() ? Variant::Null() : frete[0].Valor("TIPO_FRETE"));
    // Itens leaves the last page open, so the closing blocks land there. They get the record with
    // all the fields defined above.
    fecha(nota, paginas);

    // Preview is read after everything has been printed, not on entry. SITUACAO "I" is an invoice
    // already marked, so a reprint leaves its serie alone.
    if (rd.OpcoesPreview.Preview || nota.Texto("SITUACAO") == "I") return false;
    const auto serie = SerieDaEmpresa(conn, nota.Valor("CODIGO_EMPRESA"), kPrograma);
    // The check for an empty result guards serie[0], here and in the next statement. No row has
    // the same effect as a company that does not number its invoices: the serie becomes "1".
    const bool numera = !serie.empty() && serie[0].Numero("CONTROLA_NUMERACAO_NOTA") != 0;
    MarcaImpressa(conn, nota, numera ? serie[0].Valor("SERIE") : Variant(std::string("1")),
                  kPrograma);
    return true;
  });
  rd.Fechar();
}

// The classifications, `porLinha` to a line at the columns given, up to eight.
void Classificacoes(db::Connection& conn, print::TRDprint& rd, const Registro& nota, int linha,
                    const std::vector<int>& colunas, const std::optional<print::TFonte>& fonte) {
  const auto classificacoes = ClassificacoesDaNota(conn, nota.Valor("SEQUENCIAL_NOTA_SAIDA"));
  // With Gelvaro's four columns the sixth classification has k = 5: 5 / 4 puts it one line down
  // and 5 % 4 at the second column, 18. From the ninth on they are left out.
  for (size_t k = 0; k < classificacoes.size() && k < 8; ++k)
    Em(rd, linha + static_cast<int>(k / colunas.size()), colunas[k % colunas.size()],
       classificacoes[k].Texto("CODIGO_CLASSIFICACAO") + "-" +
           classificacoes[k].Texto("CLASSIFICACAO_FISCAL"),
       fonte);
}

// ---- Gelvaro ---------------------------------------------------------------------------

Bloco RodapeGelvaro() {
  // Shared by the pages that continue and the last one, so customer, total and number appear on
  // every page.
  return {
      Calc(69, 24, [](const Registro& r) { return Primeiros(r.Texto("NOME_CLIENTE"), 60); })
          .Em(TTipoFonte::comp17),
      Num(69, 57, "VALOR_TOTAL", "#0.00").Alinha(10),
      Calc(69, 71, Numero).Em(TTipoFonte::expandido),
  };
}

Forma CriaGelvaro() {
  Forma f;
  f.pagina = {72, 83, print::TLinha::Seis, print::TSize::S10cpp};
  f.capacidade = 11;
  f.linhaItens = 24;
  f.cabecalho = {
      Lit(6, 52, "XX"),
      Calc(6, 70, Numero).Em(TTipoFonte::expandido),
      Txt(11, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
      Calc(11, 28, NaturezaComPonto).Em(TTipoFonte::comp20),
      Txt(14, 2, "NOME_CLIENTE").Corta(94).Em(TTipoFonte::comp17),
      Calc(14, 53, [](const Registro& r) { return DocumentoCliente(r); }),
      Txt(14, 73, "DATA_EMISSAO"),
      Txt(16, 2, "ENDERECO_CLIENTE").Corta(77).Em(TTipoFonte::comp17),
      Txt(16, 49, "BAIRRO_CLIENTE").Corta(23).Em(TTipoFonte::comp17),
      Txt(16, 62, "CEP_CLIENTE"),
      Txt(16, 73, "DATA_SAIDA"),
      Txt(18, 2, "CIDADE_CLIENTE"),
      Txt(18, 38, "FONE_CLIENTE").Em(TTipoFonte::comp17),
      Txt(18, 49, "UF_CLIENTE"),
      Calc(18, 53, InscricaoCliente),
      Txt(18, 74, "HORA_IMPRESSAO").Se(PrimeiraPagina),
      Calc(19, 14,
           [](const Registro& r) {
             // UTILIZA_SELO_FISCAL must be in the record before the header prints;
             // ImprimeNotaSaidaGelvaro defines it ahead of calling Documento.
             return "ESTA NF ACOMPANHA SELO FISCAL N. " + r.Texto("SELO_FISCAL");
           })
          .Se([](const Registro& r) {
            return PrimeiraPagina(r) && r.Numero("UTILIZA_SELO_FISCAL") == 1;
          }),
  };
  f.linhaParcelas = 21;
  f.parcelas = {{8, 19}, {34, 45}, {60, 71}};
  // Captured by value in the fields below, because they live on in kGelvaro after this function
  // has returned.
  const auto kg = [](const Registro& r) { return r.Texto("CODIGO_UNIDADE_MEDIDA") == "KG"; };
  f.produto = {
      Num(0, 2, "CODIGO_PRODUTO", "#####").Alinha(5).Em(TTipoFonte::comp12),
      Calc(0, 8,
           [kg](const Registro& r) {
             // For KG items the quantity column shows the net weight, so the quantity itself is
             // added after a description cut to 20 characters instead of 27.
             if (kg(r))
               return Primeiros(r.Texto("DESCRICAO"), 20) + " - " +
                      FormatFloat("00#.###", r.Numero("QUANTIDADE"));
             return Primeiros(r.Texto("DESCRICAO"), 27);
           })
          .Em(TTipoFonte::comp12),
      Txt(0, 31, "CODIGO_NATUREZA_OPERACAO").Corta(25).Em(TTipoFonte::comp12),
      Txt(0, 36, "CODIGO_CLASSIFICACAO").Corta(4).Em(TTipoFonte::comp12),
      Txt(0, 40, "CODIGO_SITUACAO_TRIBUTARIA").Em(TTipoFonte::comp12),
      Txt(0, 44, "CODIGO_UNIDADE_MEDIDA").Corta(3).Em(TTipoFonte::comp12),
      Calc(0, 45,
           [kg](const Registro& r) {
             // The other half of the KG rule: net weight for those items, quantity for the rest.
             return AlinhaDireita(
                 FormatFloat("##,###.000", r.Numero(kg(r) ? "PESO_LIQUIDO" : "QUANTIDADE")), 12);
           })
          .Em(TTipoFonte::comp12),
      Num(0, 55, "VALOR_UNITARIO", kDinheiro).Alinha(9).Em(TTipoFonte::comp12),
      Num(0, 65, "TOTAL_ITEM", kDinheiro).Alinha(10).Em(TTipoFonte::comp12),
      Num(0, 76, "ALIQUOTA_ICMS", "#0").Alinha(2).Em(TTipoFonte::comp12).Se([](const Registro& r) {
        // Documento copies this flag from the invoice to the item. Any value other than zero
        // leaves the rate blank.
        return r.Numero("SUFRAMA_NOTA") == 0;
      }),
  };
  f.fonteLinhas = TTipoFonte::comp12;
  f.fonteObservacao = TTipoFonte::comp17;
  f.colunaDesconto = 8;
  f.colunaLacre = 8;
  const std::string dez(10, '*'), vinte(20, '*');
  f.rodapeContinua = Bloco{Lit(37, 8, kLegal).Em(TTipoFonte::comp12)} +
                     Repete(47, {2, 20, 36, 50, 67}, dez) + Repete(49, {2, 20, 36, 50, 67}, dez) +
                     Bloco{Lit(52, 2, vinte), Lit(52, 53, dez),  Lit(52, 63, "**"),
                           Lit(52, 67, dez),  Lit(54, 2, vinte), Lit(54, 44, vinte),
                           Lit(54, 63, "**"), Lit(54, 67, dez),  Lit(56, 2, "**")} +
                     Repete(56, {15, 33, 44, 57, 71}, dez) +
                     Bloco{Calc(65, 13,
                                [](const Registro& r) {
                                  // The first page of three prints "Folha 01 / 03 - Continua...".
                                  return "Folha " + FormatFloat("00", r.Numero("PAGINA")) + " / " +
                                         FormatFloat("00", r.Numero("PAGINAS")) + " - Continua...";
                                })} +
                     RodapeGelvaro();
  return f;
}

// Built once at program start and shared by all invoices, so whatever changes from one to the next
// travels in the record.
const Forma kGelvaro = CriaGelvaro();

// The totals, carrier and volume lines of the two forms: money right-aligned to 10.
struct PosTotais {
  // Both forms fill this by position, not by name. A member added or moved here shifts every later
  // number in the two lists, and since nearly all are int the compiler would not notice.
  int linha1, base, icms, produtos;
  int linha2, frete, despesas, ipi, total;
  int linha3, transportadora, tipoFrete, placa, documento;
  std::optional<print::TFonte> fontePlaca;
  int linha4, endereco, cidade, uf, inscricao;
  int linha5, volumes, especie, marca, bruto, liquido;
};

Campo Dinheiro(int linha, int coluna, const char* coluna_dados) {
  return Num(linha, coluna, coluna_dados, kDinheiro).Alinha(10);
}

// Reads the freight fields that Documento defines after the items, so the block fits the last page
// and not a header.
Bloco Totais(const PosTotais& p) {
  Campo placa = Txt(p.linha3, p.placa, "PLACA_VEICULO");
  // Gelvaro names a font for the plate; Pranol gives none and the field keeps its default.
  if (p.fontePlaca) placa = placa.Em(*p.fontePlaca);
  return {
      Dinheiro(p.linha1, p.base, "BASE_ICMS"),
      Dinheiro(p.linha1, p.icms, "IMPOSTO_ICMS"),
      Dinheiro(p.linha1, p.produtos, "TOTAL_PRODUTOS"),
      Frete(p.linha2, p.frete),
      Dinheiro(p.linha2, p.despesas, "DESPESAS_ACESSORIAS"),
      Dinheiro(p.linha2, p.ipi, "VALOR_TOTAL_IPI"),
      Dinheiro(p.linha2, p.total, "VALOR_TOTAL"),
      Txt(p.linha3, p.transportadora, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(p.linha3, p.tipoFrete, "TIPO_FRETE"),
      placa,
      DocumentoTransportadora(p.linha3, p.documento),
      Txt(p.linha4, p.endereco, "ENDERECO_TRANSPORTADORA"),
      Txt(p.linha4, p.cidade, "CIDADE_TRANSPORTADORA"),
      Txt(p.linha4, p.uf, "UF_TRANSPORTADORA"),
      InscricaoTransportadora(p.linha4, p.inscricao),
      Txt(p.linha5, p.volumes, "QUANTIDADE_VOLUMES"),
      Txt(p.linha5, p.especie, "ESPECIE_VOLUMES"),
      Txt(p.linha5, p.marca, "MARCA"),
      PesoBruto(p.linha5, p.bruto),
      Num(p.linha5, p.liquido, "PESO_LIQUIDO", "###.00").Alinha(10),
  };
}

const Bloco kTotaisGelvaro =
    Totais({47, 3, 20, 70, 49, 3,  36, 50, 70, 52, 2, 50, 53, 65, TTipoFonte::comp12,
            54, 2, 44, 63, 66, 56, 6,  19, 33, 56, 70}) +
    Bloco{
        Calc(57, 13,
             [](const Registro& r) {
               return "Vendedor: " + Primeiros(r.Texto("NOME_FANTASIA_REPRESENTANTE"), 30) +
                      r.Texto("FONE_REPRESENTANTE");
             })
            .Em(TTipoFonte::comp17),
        Txt(58, 7, "NUMERO_PEDIDO").Em(TTipoFonte::comp17),
        Txt(58, 28, "CODIGO_REPRESENTANTE").Em(TTipoFonte::comp17),
        Calc(58, 35,
             [](const Registro& r) {
               // Loading order 7 prints as "Seq.007".
               return "Seq." + FormatFloat("000", r.Numero("ORDEM_CARREGAMENTO"));
             }),
    };

// The ICMS summary of line 59: the ICMS a public body's sale discounts, or the reduced bases by
// rate (a third rate over the second).
void ResumoGelvaro(db::Connection& conn, print::TRDprint& rd, const Registro& nota) {
  const Parametros daNota = {{"SEQUENCIAL_NOTA_SAIDA", nota.Valor("SEQUENCIAL_NOTA_SAIDA")}};
  if (nota.Numero("VENDA_ORGAO_PUBLICO") != 0) {
    const auto icms = Executa(conn, kSqlIcmsOrgaoPublico, daNota);
    // The query sums without grouping, so it gives a row even when no item qualifies. The test on
    // the amount is what keeps the line off the form then.
    if (!icms.empty() && icms[0].Numero("VALOR_ICMS") > 0)
      rd.ImpF(59, 2,
              "Valor do ICMS descontado R$ " +
                  FormatFloat("#,###,##0.00", icms[0].Numero("VALOR_ICMS")),
              TTipoFonte::comp12);
    // A sale to a public body ends here, and its reduced bases are not printed.
    return;
  }
  // The first rate prints its text at column 2 and its base at 15; with the shift of 25 the next
  // goes to 27 and 40. The query orders them by rate, so the lowest is on the left.
  int desvio = 0;
  for (const Registro& b : Executa(conn, kSqlBaseReduzida, daNota)) {
    Imprime(rd,
            {Txt(59, 2 + desvio, "OBSERVACAO").Em(TTipoFonte::comp17),
             Num(59, 15 + desvio, "BASE_CALCULO", kDinheiro).Alinha(10).Em(TTipoFonte::comp17)},
            b);
    desvio = 25;
  }
}

// ---- Pranol ----------------------------------------------------------------------------

Bloco RodapePranol() {
  // As on Gelvaro, one block serves both the continued pages and the last page.
  return {
      Txt(90, 80, "NOME_FANTAZIA"),
      Txt(90, 132, "PLACA_VEICULO"),
      Calc(90, 151, Numero),
  };
}

Forma CriaPranol() {
  Forma f;
  f.pagina = {96, 175, print::TLinha::Oito, print::TSize::S20cpp};
  f.capacidade = 20;
  f.linhaItens = 31;
  // The hour has no first-page condition here, so each page shows the time Itens fetched when it
  // turned the page.
  f.cabecalho = {
      Lit(4, 110, "XX"),
      Calc(4, 155, Numero),
      Txt(11, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(40),
      Calc(11, 62, NaturezaComPonto),
      Txt(15, 2, "NOME_CLIENTE"),
      Calc(15, 110,
           [](const Registro& r) {
             if (!Estrangeiro(r)) return DocumentoCliente(r);
             // A foreign customer gets zeros in the shape of a CNPJ. The first page has a further
             // "0" to the right, which the continued pages leave out.
             return std::string(PrimeiraPagina(r) ? "00.000.000/0000-0        0"
                                                  : "00.000.000/0000-00");
           }),
      Txt(15, 151, "DATA_EMISSAO"),
      Txt(17, 2, "ENDERECO_CLIENTE"),
      Txt(17, 90, "BAIRRO_CLIENTE"),
      Txt(17, 130, "CEP_CLIENTE"),
      Txt(17, 151, "DATA_SAIDA"),
      Txt(20, 2, "CIDADE_CLIENTE"),
      Txt(20, 75, "FONE_CLIENTE"),
      Txt(20, 103, "UF_CLIENTE"),
      Calc(20, 115, InscricaoCliente),
      Txt(20, 152, "HORA_IMPRESSAO"),
  };
  f.linhaParcelas = 25;
  // Each pair is date first, then value, and here the value stands to the left: the first
  // installment prints its value at 52 and its date at 90, the second at 120 and 149.
  f.parcelas = {{90, 52}, {149, 120}};
  // Weight and quantity each have a column on this form, so it needs no special case for KG.
  f.produto = {
      Num(0, 1, "CODIGO_PRODUTO", "#####").Alinha(5),
      Txt(0, 11, "DESCRICAO").Corta(27),
      Num(0, 69, "PESO_LIQUIDO", "##,###.000").Alinha(12),
      Txt(0, 87, "CODIGO_CLASSIFICACAO").Corta(4),
      Txt(0, 93, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, 100, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, 103, "QUANTIDADE", "##,###.000").Alinha(12),
      Num(0, 122, "VALOR_UNITARIO", kDinheiro).Alinha(9),
      Num(0, 145, "TOTAL_ITEM", kDinheiro).Alinha(10),
      Num(0, 160, "ALIQUOTA_ICMS", "#0").Alinha(2).Se([](const Registro& r) {
        return r.Numero("SUFRAMA_NOTA") == 0;
      }),
  };
  // fonteLinhas stays empty, so discount, seal and amount texts print without a font of their own.
  f.fonteObservacao = TTipoFonte::comp20;
  f.colunaDesconto = 2;
  f.colunaLacre = 11;
  const std::string dez(10, '*'), vinte(20, '*');
  f.rodapeContinua =
      Repete(60, {3, 40, 77, 115, 145}, dez) + Repete(63, {3, 40, 77, 115, 145}, dez) +
      Bloco{Lit(67, 3, vinte), Lit(67, 89, "**"), Lit(67, 105, dez),  Lit(67, 124, "**"),
            Lit(67, 135, dez), Lit(69, 3, vinte), Lit(69, 75, vinte), Lit(69, 124, "**"),
            Lit(69, 135, dez), Lit(72, 3, "**")} +
      Repete(72, {30, 45, 75, 105, 150}, dez) +
      Bloco{Calc(89, 153,
                 [](const Registro& r) {
                   return FormatFloat("00", r.Numero("PAGINA")) + " / " +
                          FormatFloat("00", r.Numero("PAGINAS"));
                 })} +
      RodapePranol();
  return f;
}

const Forma kPranol = CriaPranol();

// Same member order as Gelvaro's list; nullopt stands in the place of the plate's font.
const Bloco kTotaisPranol =
    Totais({60,           3,  40, 145, 63,  3,   40, 110, 145, 67, 2,  89, 105, 135,
            std::nullopt, 69, 2,  75,  124, 135, 72, 6,   30,  50, 90, 150});

}  // namespace

void ImprimeNotaSaidaGelvaro(db::Connection& conn, TF_Nota_Faturada& form) {
  print::TRDprint& rd = form.Componente(0);
  // Documento looks at this again after printing, so an invoice is marked only if the preview has
  // been switched off by then.
  rd.OpcoesPreview.Preview = true;
  AplicaGeometria(rd, kGelvaro.pagina);
  rd.UsaGerenciadorImpr = true;
  for (Registro& nota : NotasDaChave(conn, form)) {
    // The queue depends on the invoice, so it is set inside the loop and before Documento opens
    // the printer.
    rd.PortaComunicacao = FilaDoFaturamento(conn, nota, kPrograma);
    // The seal line reads the parameters open when the invoice starts: the session company's.
    const auto parametros =
        Executa(conn, form, Comando::Parametros, {{"CODIGO_EMPRESA", EmpresaAtual(conn)}});
    // Has to come before Documento, because the first header already prints the seal line.
    nota.Define("UTILIZA_SELO_FISCAL",
                parametros.empty() ? Variant::Null() : parametros[0].Valor("UTILIZA_SELO_FISCAL"));
    Documento(
        conn, form, rd, kGelvaro, nota, Comando::ItemNotaGelvaro, [&](Registro& n, int paginas) {
          ResumoGelvaro(conn, rd, n);
          int linha = 60;
          // The remarks are fetched when part of the products is outside the ICMS base. With equal
          // values linha stays at 60.
          if (n.Numero("TOTAL_PRODUTOS") != n.Numero("BASE_ICMS"))
            for (const Registro& o :
                 Executa(conn, form, Comando::ObservacaoMetodoC,
                         {{"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}})) {
              // Line breaks go first, so that the text can be cut by length alone.
              const std::string junto = RemoveQuebraLinha(o.Texto("OBSERVACAO"));
              // Positions count from 1, and the pieces start at 1, 71 and 141, so up to 210
              // characters print. A remark of 150 gives lines of 70, 70 and 10; an empty piece
              // takes no line.
              for (int inicio = 1; inicio <= 141; inicio += 70) {
                const std::string parte = Trecho(junto, inicio, 70);
                if (!parte.empty()) rd.ImpF(linha++, 2, parte, TTipoFonte::comp17);
              }
            }
          // The continued pages have this text from their footer, so the last page adds it here.
          // An invoice of one page goes without.
          if (paginas > 1) rd.Imp(37, 8, kLegal);
          Imprime(rd, kTotaisGelvaro, n);
          if (paginas > 1)
            rd.Imp(65, 13,
                   "Folha " + FormatFloat("00", paginas) + " / " + FormatFloat("00", paginas));
          // After two remark lines linha is 62: an invoice of one page prints the classifications
          // there, a longer one leaves a line blank and starts at 63.
          Classificacoes(conn, rd, n, paginas > 1 ? linha + 1 : linha, {2, 18, 34, 50},
                         TTipoFonte::comp17);
          Imprime(rd, RodapeGelvaro(), n);
        });
  }
}

void ImprimeNotaSaidaPranol(db::Connection& conn, TF_Nota_Faturada& form) {
  print::TRDprint& rd = form.Componente(0);
  rd.OpcoesPreview.Preview = true;
  AplicaGeometria(rd, kPranol.pagina);
  // Unlike Gelvaro, the loop below chooses no queue and leaves PortaComunicacao as it finds it.
  rd.UsaGerenciadorImpr = true;
  for (Registro& nota : NotasDaChave(conn, form))
    Documento(conn, form, rd, kPranol, nota, Comando::ItemNotaGeral, [&](Registro& n, int paginas) {
      Imprime(rd, kTotaisPranol, n);
      // The last page has no "continues" footer, so its number is printed here, at the place that
      // footer uses. On the last of two pages it reads "02 / 02".
      if (paginas > 1)
        rd.Imp(89, 153, FormatFloat("00", paginas) + " / " + FormatFloat("00", paginas));
      // The eight classifications side by side on their line.
      Classificacoes(conn, rd, n, paginas > 1 ? 78 : 77, {2, 18, 34, 50, 66, 82, 98, 114},
                     std::nullopt);
      Imprime(rd, RodapePranol(), n);
    });
}

}  // namespace kapro::prints::saida
