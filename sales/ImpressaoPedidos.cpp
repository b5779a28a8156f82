/*
 * Prints sales orders as fixed-column text for a line printer, reading them through two SQL
 * statements, one for the order headers and one for an order's items. The orders query is narrowed
 * to a stored list of keys, and the items query is reopened for each order with that order's key.
 * The batch routine walks the orders, chooses page and starting row, loads the items and hands
 * both to the routine that draws one order. Both queries have to be prepared, and the orders
 * opened, before the batch runs. The item scans share one cursor and leave it on the first row.
 */
#include "sales/ImpressaoPedidos.h"

#include <algorithm>
#include <cmath>

#include "core/encoding.h"
#include "core/format.h"
#include "framework/db/sql_text.h"

namespace kapro {

// WHERE 1 = 1 gives the marker a place where any text starting with AND fits. Left unreplaced, the
// marker is just an SQL comment and every order is selected. Company and client are inner joins,
// so an order lacking either disappears, while a missing representative, payment condition,
// category, price table or parameter row only leaves nulls.
const char* const SQL_PEDIDOS =
    R"(SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_EMISSAO, P.DATA_ENTREGA,
  P.DATA_FATURAMENTO, P.SITUACAO AS SITUACAO_PED, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA,
  E.CGC AS CNPJ_EMPRESA, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL AS NOME_CLIENTE, C.CGC AS CGC_CLIENTE,
  C.ENDERECO AS ENDERECO_CLIENTE,
  C.ENDERECO || CASE WHEN C.NUMERO IS NULL THEN '' ELSE ', ' || C.NUMERO END
    AS CLIENTE_ENDERECO_NUMERO,
  C.BAIRRO AS CLIENTE_BAIRRO, C.CIDADE_COBRANCA AS CLIENTE_CIDADE, C.UF AS CLIENTE_UF,
  C.CEP AS CLIENTE_CEP, C.FONE AS FONE_CLIENTE, R.NOME AS RAZAO_SOCIAL_REPRESENTANTE,
  R.NOME AS NOME_FANTASIA_REPRESENTANTE, CP.DESCRICAO AS DESCRICAO_CONDICAO_PAGAMENTO,
  P.ESPECIE_COBRANCA, P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO, P.USUARIO_DIGITACAO,
  P.IMPRESSO, CA.DESCRICAO AS DESCRICAO_CATEGORIA, TP.DESCRICAO AS DESCRICAO_TABELA_PRECO,
  PA.MODELO_IMPRESSAO_PEDIDO,
  TRIM(CASE WHEN P.OBSERVACAO IS NULL THEN '' ELSE 'PEDIDO: ' || P.OBSERVACAO || CHR(10) || CHR(10) END ||
    CASE WHEN P.OBSERVACAO_EXPEDICAO IS NULL THEN ''
      ELSE 'EXPEDIÇÃO: ' || P.OBSERVACAO_EXPEDICAO || CHR(10) || CHR(10) END ||
    CASE WHEN P.OBSERVACAO_FATURAMENTO IS NULL THEN ''
      ELSE 'FATURAMENTO: ' || P.OBSERVACAO_FATURAMENTO END) AS OBSERVACOES_CONCATENADAS
FROM KAPRO_VEN.PEDIDO P
JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.ENTIDADE R ON R.ID_ENTIDADE = P.CODIGO_REPRESENTANTE
LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP
  ON CP.CODIGO_CONDICAO_PAGAMENTO = P.CODIGO_CONDICAO_PAGAMENTO
LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CA ON CA.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
LEFT JOIN KAPRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
LEFT JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
WHERE 1 = 1 /*FILTRO*/
ORDER BY P.NUMERO_PEDIDO)";

// The keys must already be listed under CHAVE 2 when the orders query opens; an empty list yields
// no orders.
const char* const FILTRO_PEDIDOS_LISTA =
    "AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2)";

const char* const SQL_ITENS_PEDIDO = R"(SELECT I.CODIGO_PRODUTO, PR.NOME,
  ROW_NUMBER() OVER (ORDER BY I.SEQUENCIAL_ITEM) AS NUMERO_ITEM,
  I.CODIGO_PRODUTO || ' ' || PR.NOME AS COD_NOME_PRODUTO, I.QUANTIDADE,
  CASE WHEN I.TIPO_UNIDADE = 'U' THEN 'Und' ELSE 'Peso' END AS TIPO_UNIDADE,
  CASE WHEN I.TIPO_UNIDADE <> 'U' THEN PR.UNIDADE_MEDIDA
    WHEN PR.CLASSIFICACAO = 'CCO' THEN 'PC' ELSE 'CX' END AS TIPO_UNIDADE_MEDIDA_PRODUTO,
  I.VALOR_UNITARIO,
  CASE WHEN COALESCE(I.SITUACAO_ITEM, ' ') <> 'E' AND PR.UNIDADE_MEDIDA = 'KG'
    THEN ROUND(I.PESO_LIQUIDO * I.VALOR_UNITARIO, 2) ELSE I.VALOR_TOTAL END AS VALOR_TOTAL,
  CASE WHEN I.TIPO_UNIDADE = 'U' THEN I.QUANTIDADE * PR.PESO_LIQUIDO ELSE I.QUANTIDADE END
    AS PESO_LIQUIDO,
  I.PESO_BRUTO,
  NVL((SELECT MAX(G.ALIQUOTA) FROM KAPRO_VEN.ITEM_GRUPO_ICMS G
    WHERE G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS
      AND G.SEQUENCIAL_CATEGORIA_PEDIDO = PE.SEQUENCIAL_CATEGORIA_PEDIDO
      AND G.DESTINO = UF.CODIGO_REGIAO_UF), 0) AS ALIQ_ICMS,
  CASE WHEN EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_GRUPO_ICMS G
    WHERE G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS
      AND G.SEQUENCIAL_CATEGORIA_PEDIDO = PE.SEQUENCIAL_CATEGORIA_PEDIDO
      AND G.DESTINO = UF.CODIGO_REGIAO_UF) THEN ' ' ELSE '*' END AS PROBLEMA_CADASTRAL,
  0 AS ALIQ_IPI, 0 AS VALOR_IPI,
  NVL(I.VALOR_TOTAL, 0) + CASE WHEN PE.TIPO_FRETE = 'C' AND NVL(PE.VALOR_FRETE, 0) <> 0 THEN
    ROUND(PE.VALOR_FRETE * NVL(I.VALOR_TOTAL, 0) / NULLIF((SELECT SUM(X.VALOR_TOTAL)
      FROM KAPRO_VEN.ITEM_PEDIDO X WHERE X.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO), 0), 2)
    ELSE 0 END AS TOTAL_ITEM
FROM KAPRO_VEN.ITEM_PEDIDO I
JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO
JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = PE.CODIGO_CLIENTE
LEFT JOIN KAPRO_MAT.ESTADO UF ON UF.UF = CL.UF
WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
ORDER BY I.SEQUENCIAL_ITEM)";

namespace {

// Serves as page width, rule length and right edge of right-aligned text, so these stay
// consistent.
constexpr int kColunaDireita = 80;

// Cuts by code point rather than by byte, so an accented letter is never split into invalid UTF-8.
std::string Corta(std::string_view texto, size_t tamanho) {
  std::u32string letras = Utf8ToU32(texto);
  if (letras.size() > tamanho) letras.resize(tamanho);
  return U32ToUtf8(letras);
}

void ImpDireita(print::TRDprint& rd, int linha, std::string_view texto) {
  // The length is counted in letters, not bytes: "UNITÁRIO" has 8, so it starts at column 73 and
  // ends at 80.
  rd.Imp(linha, kColunaDireita + 1 - static_cast<int>(Utf8Length(texto)), texto);
}

void Regua(print::TRDprint& rd, int linha) {
  rd.Imp(linha, 1, std::string(kColunaDireita, '-'));
}

std::string Texto(const data::DataSet& ds, std::string_view campo) {
  return ds.FieldByName(campo).AsString();
}

}  // namespace

void PreparaConsultasPedidos(db::Connection& conn, data::Query& pedidos, data::Query& itens) {
  pedidos.SetConnection(&conn);
  pedidos.SQL.SetText(SQL_PEDIDOS);
  // The filter must be in place before the query is opened; neither query is opened here.
  SubstituiMarcadorSQL(pedidos, "/*FILTRO*/", FILTRO_PEDIDOS_LISTA);
  itens.SetConnection(&conn);
  itens.SQL.SetText(SQL_ITENS_PEDIDO);
}

void AbreItensPedido(const data::DataSet& pedidos, data::Query& itens) {
  // Closed first so that reopening runs the statement with the new key instead of keeping the
  // previous order's items.
  itens.Close();
  itens.ParamByName("SEQUENCIAL_PEDIDO")
      .SetAsInteger(pedidos.FieldByName("SEQUENCIAL_PEDIDO").AsInteger());
  itens.Open();
}

// Returns the largest number of decimals any unit price really uses. The mask drops trailing zeros
// and has no thousands separator, so a comma can only be the decimal one: 12,50 becomes "12,5" and
// counts 1, while 1,234 counts 3. No items, or only whole prices, give 0.
int QtdeDecimal(data::DataSet& itens) {
  int casas = 0;
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const std::string valor =
        FormatFloat("0.##########", itens.FieldByName("VALOR_UNITARIO").AsFloat());
    const size_t virgula = valor.find(',');
    if (virgula != std::string::npos)
      casas = std::max(casas, static_cast<int>(valor.size() - virgula - 1));
  }
  itens.First();
  return casas;
}

bool ProblemaCadastral(data::DataSet& itens) {
  bool problema = false;
  for (itens.First(); !itens.Eof(); itens.Next())
    problema = problema || (!itens.FieldByName("PROBLEMA_CADASTRAL").IsNull() &&
                            itens.FieldByName("PROBLEMA_CADASTRAL").AsString() == "*");
  // Rewinds because the scan ran to the end; the caller's earlier position is not kept.
  itens.First();
  return problema;
}

// Draws the current row of the orders with items that must already be open. Every row is an offset
// from s: with s = 1 the heading fills rows 2 to 10, items run from 11 to 28 and the closing
// notice takes 29 and 30.
void ImprimePedidoMatricial(print::TRDprint& rd, const data::DataSet& pedidos, data::DataSet& itens,
                            int s) {
  rd.Imp(s + 1, 2, "PEDIDO " + Texto(pedidos, "NUMERO_PEDIDO"));
  ImpDireita(
      rd, s + 1,
      "DATA " + FormatDateTime("dd/mm/yyyy", pedidos.FieldByName("DATA_EMISSAO").AsDateTime()));
  Regua(rd, s + 2);
  rd.Imp(s + 3, 2,
         Corta("CLIENTE    " + Texto(pedidos, "CODIGO_CLIENTE") + " - " +
                   Texto(pedidos, "NOME_CLIENTE"),
               49));
  rd.Imp(s + 3, 50, Corta("VENDEDOR " + Texto(pedidos, "NOME_FANTASIA_REPRESENTANTE"), 40));
  rd.Imp(s + 4, 2, "ENDERECO   " + Texto(pedidos, "CLIENTE_ENDERECO_NUMERO"));
  rd.Imp(s + 4, 50, "BAIRRO   " + Texto(pedidos, "CLIENTE_BAIRRO"));
  rd.Imp(s + 5, 2,
         "CIDADE     " + Texto(pedidos, "CLIENTE_CIDADE") + "-" + Texto(pedidos, "CLIENTE_UF"));
  rd.Imp(s + 5, 50, "FONE     " + Texto(pedidos, "FONE_CLIENTE"));
  rd.Imp(s + 6, 2,
         "COND PAGTO " + Texto(pedidos, "DESCRICAO_CONDICAO_PAGAMENTO") + " - " +
             Texto(pedidos, "ESPECIE_COBRANCA"));
  Regua(rd, s + 7);
  rd.Imp(s + 8, 2, "PRODUTO");
  rd.Imp(s + 8, 10, "DESCRIÇÃO");
  rd.Imp(s + 8, 52, "UNID.");
  rd.Imp(s + 8, 60, "QTDE");
  ImpDireita(rd, s + 8, "UNITÁRIO");
  Regua(rd, s + 9);

  // The footer takes s+28 and s+29, so the items end at s+27.
  const char* formatoUnitario = QtdeDecimal(itens) >= 3 ? ",0.0000#" : ",0.00#";
  // The first page holds 18 items, s+10 to s+27.
  int linha = s + 10;
  for (itens.First(); !itens.Eof(); itens.Next()) {
    // Tested before printing an item, so exactly 18 items cause no extra page; the 19th does. The
    // continuation keeps s, so an order stays in its half of the sheet, without a repeated
    // heading.
    if (linha > s + 27) {
      ImpDireita(rd, s + 28, "**Continua**");
      rd.Novapagina();
      linha = s + 11;
    }
    rd.Imp(linha, 2, Texto(itens, "CODIGO_PRODUTO"));
    rd.Imp(linha, 10, Corta(Texto(itens, "NOME"), 40));
    rd.Imp(linha, 52, Texto(itens, "TIPO_UNIDADE_MEDIDA_PRODUTO"));
    rd.Imp(linha, 60, FormatFloat(",0.00#", itens.FieldByName("QUANTIDADE").AsFloat()));
    ImpDireita(rd, linha,
               FormatFloat(formatoUnitario, itens.FieldByName("VALOR_UNITARIO").AsFloat()));
    ++linha;
  }
  rd.Imp(s + 28, 3, "FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
  rd.Imp(s + 29, 3, "NAO ACEITAREMOS RECLAMACOES POSTERIORES");
}

void ImprimePedidosMatricial(print::TRDprint& rd, data::DataSet& pedidos, data::Query& itens,
                             TFormatoPagina formato, bool preview) {
  // Continuous paper uses the two-per-page layout.
  if (formato == TFormatoPagina::Continuo) formato = TFormatoPagina::DoisPorPagina;
  rd.TamanhoQteLinhas = formato == TFormatoPagina::UmPorPagina ? 33 : 66;
  rd.TamanhoQteColunas = kColunaDireita;
  rd.Titulo = "Impressão de Pedidos";
  rd.OpcoesPreview.Preview = preview;
  rd.Abrir();
  int inicio = 1;
  int qtdePedidos = 1;
  bool primeiro = true;
  for (pedidos.First(); !pedidos.Eof(); pedidos.Next()) {
    // No page break comes before the first order, which would leave a blank page.
    if (!primeiro) {
      // With two per page, the first order starts at 1, the second at 35, and the third opens a
      // new page at 1. The second block ends at row 64, within the 66 lines.
      if (formato == TFormatoPagina::UmPorPagina || qtdePedidos >= 2) {
        rd.Novapagina();
        inicio = 1;
        qtdePedidos = 1;
      } else {
        inicio = 35;
        ++qtdePedidos;
      }
    }
    primeiro = false;
    // Must precede the drawing, which reads whatever items are open.
    AbreItensPedido(pedidos, itens);
    ImprimePedidoMatricial(rd, pedidos, itens, inicio);
  }
  rd.Fechar();
}

}  // namespace kapro
