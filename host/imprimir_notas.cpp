#include "host/imprimir_notas.h"

#include "prints/duplicatas/sql_duplicatas.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"

namespace kapro::host {
namespace {

// Q_Imprime_Nota: the invoice, its order, customer and entity, load list, carrier, order
// category and operation; the recipient's address from the entity under the METODO_C and
// METODO_F calculations.
const char* const kSqlImpressao = R"(SELECT /*PRG#4492*/ NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA,
  NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SEQUENCIAL_PEDIDO, NOTA_SAIDA.ESPECIE, NOTA_SAIDA.SERIE,
  NOTA_SAIDA.DATA_SAIDA, TO_CHAR(SYSDATE, 'HH24:MI:SS') AS HORA_SAIDA, NOTA_SAIDA.DATA_EMISSAO,
  NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.VALOR_TOTAL, NOTA_SAIDA.OBSERVACOES, NOTA_SAIDA.DESCONTO,
  NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS, NOTA_SAIDA.OBSERVACOES_CORPO,
  NOTA_SAIDA.OBSERVACOES_ADICIONAIS, NOTA_SAIDA.QUANTIDADE_VOLUMES, NOTA_SAIDA.ESPECIE_VOLUMES,
  NOTA_SAIDA.MARCA, NOTA_SAIDA.SITUACAO, NOTA_SAIDA.SEQUENCIAL_ROMANEIO,
  CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE,
  NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO,
  TRIM(NOTA_SAIDA.SELO_FISCAL_SERIE || ' ' || NOTA_SAIDA.SELO_FISCAL_NUMERO ||
    CASE WHEN NOTA_SAIDA.SELO_FISCAL_DIGITO IS NOT NULL THEN '-' || NOTA_SAIDA.SELO_FISCAL_DIGITO
    END) AS SELO_FISCAL,
  NOTA_SAIDA.VALOR_ICMS_FRETE, NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO AS CATEGORIA_PEDIDO_NOTA,
  E.CODIGO_ENTIDADE || ' - ' || E.NOME AS NOME_CLIENTE, E.NOME AS NOME_ENTIDADE_CLIENTE,
  C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, C.NOME_FANTAZIA, C.CODIGO_CLIENTE, C.TIPO_PESSOA,
  CASE WHEN CFG.CALCULO IN ('METODO_C', 'METODO_F')
    THEN E.ENDERECO || ' ' || E.NUMERO ELSE C.ENDERECO || ' ' || C.NUMERO END AS ENDERECO_CLIENTE,
  CASE WHEN CFG.CALCULO IN ('METODO_C', 'METODO_F') THEN E.BAIRRO ELSE C.BAIRRO END
    AS BAIRRO_CLIENTE,
  CASE WHEN C.UF = 'EX' THEN ''
    WHEN CFG.CALCULO IN ('METODO_C', 'METODO_F') THEN E.CPF_CNPJ ELSE C.CGC END AS CGC_CLIENTE,
  CASE WHEN CFG.CALCULO IN ('METODO_C', 'METODO_F') THEN E.RG_INSCRICAO
    ELSE C.INSCRICAO_ESTADUAL END AS INSCRICAO_ESTADUAL_CLIENTE,
  C.FONE AS FONE_CLIENTE,
  CASE WHEN CFG.CALCULO IN ('METODO_C', 'METODO_F') THEN E.CEP ELSE C.CEP END AS CEP_CLIENTE,
  C.CIDADE AS CIDADE_CLIENTE, CASE WHEN C.UF = 'EX' THEN '' ELSE C.UF END AS UF_CLIENTE,
  C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA,
  NVL(T.RAZAO_SOCIAL, 'O PROPRIO') AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.BAIRRO AS BAIRRO_TRANSPORTADORA,
  T.CIDADE AS CIDADE_TRANSPORTADORA, T.UF AS UF_TRANSPORTADORA, T.CGC AS CGC_TRANSPORTADORA,
  T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP, ET.TIPO_ENTIDADE AS TIPO_PESSOA_TRANSP,
  R.PLACA_VEICULO,
  NVL(P.CODIGO_EMPRESA, NOTA_SAIDA.CODIGO_EMPRESA) AS CODIGO_EMPRESA, P.NUMERO_PEDIDO,
  P.CODIGO_REPRESENTANTE, P.OBSERVACAO_FATURAMENTO AS OBSERVACAO_NOTA,
  P.DATA_EMISSAO AS DATA_PEDIDO, P.DESCONTO_PROMOCIONAL, P.SEQUENCIAL_REGIAO_VENDA,
  P.ORDEM_CARREGAMENTO,
  (SELECT MIN(PO.ORDEM_CARREGAMENTO) FROM KAPRO_VEN.PEDIDO PO
    WHERE PO.SEQUENCIAL_ROMANEIO = NOTA_SAIDA.SEQUENCIAL_ROMANEIO) AS MENOR_ORDEM_CARREGAMENTO,
  RP.NOME_FANTASIA AS NOME_FANTASIA_REPRESENTANTE, ERP.FONE AS FONE_REPRESENTANTE,
  (SELECT LE.ENDERECO || ' ' || LE.NUMERO || ' - ' || LE.CIDADE FROM KAPRO_VEN.LOCAL_ENTREGA LE
    WHERE LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA) AS FILIAL_LOCAL_ENTREGA,
  NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO, NO.NOME AS DESCRICAO_NATUREZA_OPERACAO,
  NOTA_SAIDA.BASE_CALCULO_ICMS AS BASE_ICMS, NOTA_SAIDA.VALOR_ICMS AS IMPOSTO_ICMS,
  NOTA_SAIDA.VALOR_IPI AS VALOR_TOTAL_IPI, NOTA_SAIDA.BASE_ICMS_SUBSTITUICAO,
  NOTA_SAIDA.VALOR_ICMS_SUBSTITUICAO AS IMPOSTO_ICMS_SUBSTITUICAO,
  CP.SERIE AS SERIE_CATEGORIA, CP.ESPECIE AS ESPECIE_CATEGORIA, CP.VALIDA_SUFRAMA,
  CP.DESTACA_ICMS, CP.CALCULA_ICMS_SOBRE_FRETE, CP.CATEGORIA_SEROSA, CP.VENDA_ORGAO_PUBLICO
FROM KAPRO_MAT.NOTA_SAIDA NOTA_SAIDA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE
JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
JOIN (SELECT MAX(CALCULO_FATURAMENTO) AS CALCULO FROM KAPRO.CONFIG_KAPRO) CFG ON 1 = 1
LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NOTA_SAIDA.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NOTA_SAIDA.SEQUENCIAL_ROMANEIO
LEFT JOIN KAPRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
LEFT JOIN KAPRO_VEN.ENTIDADE ERP ON ERP.ID_ENTIDADE = RP.ID_ENTIDADE
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T
  ON T.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_VEN.ENTIDADE ET ON ET.ID_ENTIDADE = T.ID_ENTIDADE
LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP
  ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO
LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NO
  ON TO_CHAR(NO.CODIGO_NATUREZA_OPERACAO) = NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO
WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA > 0)";

// The product rows of Q_Item_Nota and Q_Item_Nota_MetodoC: the ICMS treatment of the product's
// group for the customer's region and the invoice's category; the total by quantity for goods
// sold by unit, else by weight, less the item's discount.
#define KAPRO_PRODUTOS_NOTA                                                                        \
  "SELECT 1 AS TIPO, P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, "                                     \
  "CASE PE.TIPO_FRETE WHEN 'F' THEN 2 WHEN 'S' THEN 3 ELSE 1 END AS TIPO_FRETE, "                  \
  "SUBSTR(P.DESCRICAO_FATURAMENTO, 1, 50) AS DESCRICAO, I.PESO AS PESO_LIQUIDO, "                  \
  "IG.CODIGO_SITUACAO_TRIBUTARIA, COALESCE(I.CODIGO_UNIDADE_MEDIDA, P.CODIGO_UNIDADE_PESO, "       \
  "P.CODIGO_UNIDADE_MEDIDA) "                                                                      \
  "AS CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE, I.VALOR_UNITARIO, "                                     \
  "ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' "                                                   \
  "THEN I.QUANTIDADE ELSE I.PESO END * I.VALOR_UNITARIO * (1 - NVL(I.DESCONTO, 0) / "              \
  "100), 2) AS TOTAL_ITEM, NVL(IG.ALIQUOTA, 0) AS ALIQUOTA_ICMS, I.ALIQUOTA_IPI, I.VALOR_IPI, "    \
  "P.CLASSIFICACAO AS CODIGO_CLASSIFICACAO, P.CLASSIFICACAO_FISCAL, 0 AS DESCONTO_SUFRAMA, "       \
  "NULL AS OBSERVACAO_CORPO, CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' "                               \
  "THEN COALESCE(I.CODIGO_UNIDADE_MEDIDA, P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) END AS " \
  "CODIGO_UNIDADE_MEDIDA_FATURAM "                                                                 \
  "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I "                                                           \
  "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "            \
  "JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "                       \
  "LEFT JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "                  \
  "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "                         \
  "LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF "                                                 \
  "LEFT JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS "  \
  "AND IG.DESTINO = ES.CODIGO_REGIAO_UF "                                                          \
  "AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO "                           \
  "WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"

// Q_Item_Nota_Frig: the products, then the invoice's discounts, the load list's seal, its body
// observation in pieces of 130 characters and its free-zone discount.
const char* const kItensFrig = KAPRO_PRODUTOS_NOTA R"(
UNION ALL
SELECT 2, NULL, NULL, 1,
  CASE D.TIPO WHEN 'PR' THEN 'DESCONTO PROMOCIONAL.....:  ' ELSE 'DESCONTO CONCEDIDO.......:  ' END
    || TRIM(TO_CHAR(D.PERCENTUAL, '990.00')) || '%',
  0, NULL, NULL, 0, 0, D.VALOR, 0, 0, 0, NULL, NULL, 0, NULL, NULL
FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D
WHERE D.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND D.TIPO IN ('PR', 'CO')
UNION ALL
SELECT 3, NULL, NULL, 1, 'NUMERO DO LACRE..........:  ' || R.NUMERO_LACRE,
  0, NULL, NULL, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, NULL, NULL
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND R.NUMERO_LACRE IS NOT NULL
UNION ALL
SELECT 4 + N.PARTE, NULL, NULL, 1, NULL, 0, NULL, NULL, 0, 0, 0, 0, 0, 0, NULL, NULL, 0,
  SUBSTR(NS.OBSERVACOES_CORPO, N.PARTE * 130 + 1, 130), NULL
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN (SELECT 0 AS PARTE FROM DUAL UNION ALL SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL) N
  ON LENGTH(NS.OBSERVACOES_CORPO) > N.PARTE * 130
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
UNION ALL
SELECT 10, NULL, NULL, 1, NULL, 0, NULL, NULL, 0, 0, 0, 0, 0, 0, NULL, NULL, D.VALOR,
  'Desconto Referente ICMS Suframa', NULL
FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP
  ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE D.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND D.TIPO = 'SF'
  AND CP.VALIDA_SUFRAMA = 1 AND C.SUFRAMA IS NOT NULL
  AND C.DATA_VALIDADE_SUFRAMA >= NS.DATA_EMISSAO)";

const std::string kSqlItemFrig = std::string("SELECT * FROM (") + kItensFrig + R"() ITENS
ORDER BY CASE WHEN CODIGO_PRODUTO IS NULL THEN 1 ELSE 0 END, CODIGO_PRODUTO, TIPO)";

// The customer's free-zone code while the category validates it and it is valid.
const char* const kCodigoSuframa = R"(
UNION ALL
SELECT 11, NULL, NULL, 1, NULL, 0, NULL, NULL, 0, 0, 0, 0, 0, 0, NULL, NULL, 0,
  'CODIGO SUFRAMA: ' || C.SUFRAMA, NULL
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP
  ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND CP.VALIDA_SUFRAMA = 1
  AND C.SUFRAMA IS NOT NULL AND C.DATA_VALIDADE_SUFRAMA >= NS.DATA_EMISSAO)";

// The remarks of the ICMS treatments of the invoice's items, up to 450 characters.
const char* const kObservacoesGrupo = R"(
UNION ALL
SELECT 12, NULL, NULL, 1, NULL, 0, NULL, NULL, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, G.OBSERVACAO, NULL
FROM (SELECT DISTINCT SUBSTR(REPLACE(IG.OBSERVACAO, CHR(13), ''), 1, 450) AS OBSERVACAO
FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
  AND IG.DESTINO = ES.CODIGO_REGIAO_UF
  AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND TRIM(IG.OBSERVACAO) IS NOT NULL) G)";

// Q_Item_Nota_Gelvaro and Q_Item_Nota_Geral: the rows of Q_Item_Nota_Frig, the products with the
// invoice's operation, and the customer's free-zone code; Geral also the ICMS groups' remarks.
std::string ItensGelvaro(const char* mais) {
  return std::string(
             "SELECT ITENS.*, CASE WHEN ITENS.CODIGO_PRODUTO IS NOT NULL "
             "THEN NSG.CODIGO_NATUREZA_OPERACAO END AS CODIGO_NATUREZA_OPERACAO FROM (") +
         kItensFrig + kCodigoSuframa + mais +
         ") ITENS JOIN KAPRO_MAT.NOTA_SAIDA NSG ON NSG.SEQUENCIAL_NOTA_SAIDA = "
         ":SEQUENCIAL_NOTA_SAIDA ORDER BY CASE WHEN ITENS.CODIGO_PRODUTO IS NULL THEN 1 ELSE 0 "
         "END, ITENS.CODIGO_PRODUTO, ITENS.TIPO";
}

// In entry order, so that a page prints its rows alike on every database.
const char* const kSqlItem = KAPRO_PRODUTOS_NOTA " ORDER BY I.SEQUENCIAL_ITEM_SAIDA";

// Q_Item_Nota_MetodoC: also the product's NCM code, the row count and the products' total.
const char* const kSqlItemMetodoC =
    "SELECT ITENS.*, COUNT(*) OVER () AS QUANTIDADE_REGISTROS, "
    "SUM(ITENS.TOTAL_ITEM) OVER () AS TOTAL_PRODUTOS, "
    "(SELECT CF.CODIGO_NCM FROM KAPRO_VEN.PRODUTO PN "
    "JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
    "PN.ID_CLASSIFICACAO_FISCAL WHERE PN.SEQUENCIAL_PRODUTO = ITENS.SEQUENCIAL_PRODUTO) "
    "AS CODIGO_NCM FROM (" KAPRO_PRODUTOS_NOTA ") ITENS ORDER BY CODIGO_PRODUTO";

// Q_Item_Nota_Hestral: the products (the unit value net of the item's discount, the total by
// weight), the invoice's discounts, then the remarks of the products' ICMS groups, in the
// order's item order.
const char* const kSqlItemHestral = R"(SELECT * FROM (
SELECT 1 AS TIPO, I.SEQUENCIAL_ITEM_SAIDA AS ID_ITEM_SAIDA_PRODUTO, P.CODIGO_PRODUTO,
  P.DESCRICAO_FATURAMENTO AS NOME_PRODUTO, I.QUANTIDADE,
  I.VALOR_UNITARIO * (1 - NVL(I.DESCONTO, 0) / 100) AS VALOR_UNITARIO, I.PESO AS PESO_LIQUIDO,
  ROUND(I.PESO * I.VALOR_UNITARIO * (1 - NVL(I.DESCONTO, 0) / 100), 2) AS VALOR_TOTAL_PRODUTO,
  NVL(IG.ALIQUOTA, 0) AS ALIQUOTA_ICMS, I.ALIQUOTA_IPI, I.VALOR_IPI, IG.CODIGO_SITUACAO_TRIBUTARIA,
  COALESCE(I.CODIGO_UNIDADE_MEDIDA, P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA)
    AS CODIGO_UNIDADE_MEDIDA,
  CASE WHEN TRIM(IG.OBSERVACAO) IS NOT NULL THEN '(' || IG.SEQUENCIAL_GRUPO_ICMS || ')' END
    AS CODIGO_GRUPO,
  NULL AS OBSERVACAO, NVL(I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_ITEM_SAIDA) AS ORDEM
FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
LEFT JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
  AND IG.DESTINO = ES.CODIGO_REGIAO_UF
  AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
UNION ALL
SELECT 2, 0, NULL, CASE D.TIPO WHEN 'PR' THEN 'DESCONTO PROMOCIONAL'
    WHEN 'ES' THEN 'DESCONTO ESPECIAL' WHEN 'CO' THEN 'DESCONTO CONCEDIDO'
    ELSE 'DESCONTO PROMOCIONAL **' END,
  0, 0, 0, D.VALOR, 0, 0, 0, NULL, NULL, NULL, NULL, 9999999999
FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D
WHERE D.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
UNION ALL
SELECT 3, 0, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, G.OBSERVACAO, 9999999999
FROM (SELECT DISTINCT '(' || IG.SEQUENCIAL_GRUPO_ICMS || ') ' || IG.OBSERVACAO AS OBSERVACAO
  FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
  JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
  JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
  JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
  JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
  JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
    AND IG.DESTINO = ES.CODIGO_REGIAO_UF
    AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
  WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND TRIM(IG.OBSERVACAO) IS NOT NULL) G) ITENS
ORDER BY ORDEM, TIPO, NOME_PRODUTO, OBSERVACAO)";

// Q_Item_Pedido: the invoice's products by unit and code (the total by quantity less the item's
// discount), then its discounts, the remarks of the products' ICMS groups and its remarks.
const char* const kSqlItemPedido = R"(SELECT * FROM (
SELECT 1 AS TIPO, I.SEQUENCIAL_ITEM_SAIDA AS ID_ITEM_SAIDA_PRODUTO, P.CODIGO_PRODUTO,
  P.DESCRICAO_FATURAMENTO AS NOME_PRODUTO, P.CLASSIFICACAO AS CLASSIFICACAO_FISCAL, I.QUANTIDADE,
  I.VALOR_UNITARIO, COALESCE(I.CODIGO_UNIDADE_MEDIDA, P.CODIGO_UNIDADE_MEDIDA)
    AS CODIGO_UNIDADE_MEDIDA, IG.CODIGO_SITUACAO_TRIBUTARIA, IG.ALIQUOTA AS ALIQUOTA_ICMS,
  ROUND(I.QUANTIDADE * I.VALOR_UNITARIO * (1 - NVL(I.DESCONTO, 0) / 100), 2)
    AS VALOR_TOTAL_PRODUTO, NULL AS OBSERVACAO, L.DESCRICAO AS NOME_LINHA,
  P.OBSERVACAO AS OBSERVACAO_PRODUTO
FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
LEFT JOIN KAPRO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA
LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
LEFT JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
  AND IG.DESTINO = ES.CODIGO_REGIAO_UF
  AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
UNION ALL
SELECT 2, 0, NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, 0,
  CASE D.TIPO WHEN 'PR' THEN 'DESCONTO PROMOCIONAL' WHEN 'ES' THEN 'DESCONTO ESPECIAL'
    ELSE 'DESCONTO CONCEDIDO' END || ' R$ ' || TRIM(TO_CHAR(D.VALOR, '999999990.00')), NULL, NULL
FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO D
WHERE D.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA
UNION ALL
SELECT 3, 0, NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, 0, G.OBSERVACAO, NULL, NULL
FROM (SELECT DISTINCT IG.OBSERVACAO
  FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
  JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
  JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
  JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
  JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
  JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
    AND IG.DESTINO = ES.CODIGO_REGIAO_UF
    AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
  WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND TRIM(IG.OBSERVACAO) IS NOT NULL) G
UNION ALL
SELECT 4, 0, NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, 0, NS.OBSERVACOES, NULL, NULL
FROM KAPRO_MAT.NOTA_SAIDA NS
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND TRIM(NS.OBSERVACOES) IS NOT NULL) ITENS
ORDER BY TIPO, CODIGO_UNIDADE_MEDIDA, CODIGO_PRODUTO, OBSERVACAO)";

// Q_Obs_Calvento: "(group) remark" of the ICMS groups of the invoice's items for the region of
// the rural property's or the customer's state, and the invoice's remarks.
const char* const kSqlObsCalvento = R"(SELECT DISTINCT OBSERVACAO FROM (
SELECT '(' || IG.SEQUENCIAL_GRUPO_ICMS || ') ' || IG.OBSERVACAO AS OBSERVACAO
FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
LEFT JOIN KAPRO_AGR.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = NS.ID_PROPRIEDADE_RURAL
JOIN KAPRO_MAT.ESTADO ES ON ES.UF = NVL(PR.UF, C.UF)
JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
  AND IG.DESTINO = ES.CODIGO_REGIAO_UF
  AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND TRIM(IG.OBSERVACAO) IS NOT NULL
UNION ALL
SELECT NS.OBSERVACOES FROM KAPRO_MAT.NOTA_SAIDA NS
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND TRIM(NS.OBSERVACOES) IS NOT NULL) O
ORDER BY 1)";

// Q_TituloNota: the titles of the invoice's order numbered after the invoice, by number.
const char* const kSqlTituloNota = R"(SELECT T.NUMERO_TITULO, T.VALOR AS VALOR_PARCELA,
  TO_CHAR(CASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL
    ELSE T.DATA_VENCIMENTO END, 'DD/MM/YYYY') AS VENCIMENTO,
  SUM(T.VALOR) OVER () AS VALOR, COUNT(*) OVER () AS TOTAL_TITULOS
FROM KAPRO_FIN.TITULO_RECEBER T
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
  ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
  AND SUBSTR(T.NUMERO_TITULO, 1, LENGTH(T.NUMERO_TITULO) - 2) = NS.NOTA_SAIDA
ORDER BY T.NUMERO_TITULO)";

// Q_Fatura: the titles of the invoice's order that name this invoice or none, by due date.
const char* const kSqlFatura = R"(SELECT T.NUMERO_TITULO,
  CASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL
    ELSE T.DATA_VENCIMENTO END AS DATA_VENCIMENTO, T.VALOR
FROM KAPRO_FIN.TITULO_RECEBER T
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
  ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
WHERE R.SEQUENCIAL_PEDIDO = (SELECT SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA
                              WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)
  AND (R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA OR R.SEQUENCIAL_NOTA_SAIDA IS NULL)
ORDER BY 2, T.NUMERO_TITULO)";

// The remarks of the ICMS groups of the invoice's products for the customer's region (the
// invoice's, or its order's under Marchant) and the invoice's category.
#define KAPRO_OBSERVACAO_GRUPOS(CLIENTE, TAMANHO)                                               \
  "SELECT DISTINCT SUBSTR(REPLACE(IG.OBSERVACAO, CHR(13), ''), 1, " TAMANHO                     \
  ") AS OBSERVACAO "                                                                            \
  "FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I "                                                        \
  "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA "         \
  "LEFT JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "               \
  "JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "                    \
  "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = " CLIENTE                                     \
  " "                                                                                           \
  "JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF "                                                   \
  "JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS "    \
  "AND IG.DESTINO = ES.CODIGO_REGIAO_UF "                                                       \
  "AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO "                        \
  "WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND TRIM(IG.OBSERVACAO) IS NOT NULL " \
  "ORDER BY 1"

const char* const kSqlObservacaoMetodoC = KAPRO_OBSERVACAO_GRUPOS("NS.CODIGO_CLIENTE", "450");
const char* const kSqlObservacaoMarchant = KAPRO_OBSERVACAO_GRUPOS("PE.CODIGO_CLIENTE", "145");

const char* const kSqlParametros = R"(SELECT IMPRIME_FRETE_NOTA, UTILIZA_SELO_FISCAL,
  PERCENTUAL_BASE, SERIE, IMPRIME_TIPO_NOTA, IMPRIME_IPI_NOTA
FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// Q_Frete: the freight price of the invoice's company for the customer's city and the type.
const char* const kSqlFrete = R"(SELECT NS.CODIGO_CLIENTE, PF.FRETE, PF.ALIQUOTA_ICMS,
  NVL(PF.TIPO_FRETE, 1) AS TIPO_FRETE
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
JOIN KAPRO_PEC.PRECO_FRETE PF ON PF.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
  AND PF.CIDADE = C.CIDADE AND PF.UF = C.UF AND NVL(PF.TIPO_FRETE, 1) = :TIPO_FRETE
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// Q_PesquisaEmpresa: the company's state and the invoice's (its customer's).
const char* const kSqlPesquisaEmpresa = R"(SELECT EM.UF AS UF_EMPRESA, C.UF AS UF_NOTA
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
LEFT JOIN KAPRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = :CODIGO_EMPRESA
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

const char* const kSqlPesoNota = R"(SELECT SUM(I.PESO) AS PESO_LIQUIDO,
  SUM(I.PESO) + SUM(NVL(P.PESO_BRUTO - P.PESO_LIQUIDO, 0) * I.QUANTIDADE) AS PESO_BRUTO
FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

// Q_VerificaPauta: the product's price in the price table, when above 0.
const char* const kSqlVerificaPauta = R"(SELECT PRECO_TABELA AS PRECO FROM KAPRO_VEN.ITEM_PRECO
WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO
  AND PRECO_TABELA > 0)";

// Q_VerificaReducao: the rate and base reduction of the product group's ICMS treatment for the
// order's customer region and category.
const char* const kSqlVerificaReducao = R"(SELECT IG.ALIQUOTA, IG.REDUCAO
FROM KAPRO_VEN.PEDIDO PE
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PE.CODIGO_CLIENTE
JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF
JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
JOIN KAPRO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS
  AND IG.DESTINO = ES.CODIGO_REGIAO_UF
  AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = PE.SEQUENCIAL_CATEGORIA_PEDIDO
WHERE PE.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// Q_Resumo: the invoice's own-operation ICMS rows, the operation as "9999" or "9999.9".
const char* const kSqlResumo = R"(SELECT DISTINCT
  REPLACE(TO_CHAR(TS.CODIGO_NATUREZA_OPERACAO), ',', '.') AS CODIGO_NATUREZA_OPERACAO,
  TS.BASE_CALCULO, TS.ALIQUOTA, TS.IMPOSTO_DEBITADO, SUBSTR(TS.OBSERVACOES, 1, 20) AS OBSERVACAO
FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS
WHERE TS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 1
  AND TS.CODIGO_TIPO_TRIBUTACAO = 1
ORDER BY 1, 2)";

// The order's titles of the invoice get the form number before their suffix ("-1", "-2").
#define KAPRO_RENUMERA_TITULOS(FILTRO)                                                             \
  "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO = :NOTA || "                                  \
  "CASE WHEN INSTR(NUMERO_TITULO, '-') > 0 THEN SUBSTR(NUMERO_TITULO, INSTR(NUMERO_TITULO, '-')) " \
  "ELSE '' END "                                                                                   \
  "WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER "                        \
  "FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R "                                                \
  "WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND (R.SEQUENCIAL_NOTA_SAIDA = "                 \
  ":SEQUENCIAL_NOTA_SAIDA OR R.SEQUENCIAL_NOTA_SAIDA IS NULL))" FILTRO

const char* const kSqlAtualizaTitulo = "/*PRG#4492*/ " KAPRO_RENUMERA_TITULOS("");

// The invoice printed with its number, serie and kind, the order's print date, the titles, the
// company's last number and the customer-account entries.
const char* const kSqlAtualizaNotaC = R"(UPDATE KAPRO_MAT.NOTA_SAIDA
SET SITUACAO = 'I', SERIE = :SERIE, ESPECIE = :ESPECIE, NOTA_SAIDA = :NOTA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA;
UPDATE KAPRO_VEN.PEDIDO SET DATA_IMPRESSAO_NOTA = SYSDATE
WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;
)" KAPRO_RENUMERA_TITULOS("") R"(;
UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :NOTA WHERE CODIGO_EMPRESA = :EMPRESA;
UPDATE KAPRO_VEN.CONTA_CORRENTE_ENTIDADE SET DOCUMENTO = :NOTA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA
  AND (DOCUMENTO IS NULL OR DOCUMENTO <> TO_CHAR(:NOTA)))";

// The same with serie "1", no kind and no customer-account entries; advance titles keep their
// numbers.
const char* const kSqlAtualizaNota = R"(/*PRG#4492*/ UPDATE KAPRO_MAT.NOTA_SAIDA
SET SITUACAO = 'I', SERIE = '1', NOTA_SAIDA = :NOTA
WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA;
UPDATE KAPRO_VEN.PEDIDO SET DATA_IMPRESSAO_NOTA = SYSDATE
WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;
)" KAPRO_RENUMERA_TITULOS(
    " AND SEQUENCIAL_TITULO_RECEBER NOT IN (SELECT SEQUENCIAL_TITULO_RECEBER "
    "FROM KAPRO_FIN.TITULO_RECEBER WHERE CODIGO_ESPECIE = 'AD')") R"(;
UPDATE KAPRO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :NOTA WHERE CODIGO_EMPRESA = :EMPRESA)";

// Orders of the load list whose representative is paid by commission type 3, and whether the
// load list is distributed.
const char* const kSqlVerificaDistribuicao = R"(SELECT CASE WHEN R.DISTRIBUIR = 'C' THEN 1 ELSE 0
  END AS QUANTIDADE
FROM KAPRO_MAT.NOTA_SAIDA NS
JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :NOTA)";

const char* const kSqlNota = R"(SELECT NS.SITUACAO, NVL(P.CODIGO_EMPRESA, NS.CODIGO_EMPRESA)
FROM KAPRO_MAT.NOTA_SAIDA NS
LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
WHERE NS.SEQUENCIAL_NOTA_SAIDA = :NOTA)";

const char* const kSqlNfe = R"(SELECT UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE
FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA)";

// The design values of RDprint, RDprint1 to RDprint4: lines, columns, line spacing, pitch.
struct Desenho {
  int linhas, colunas;
  print::TLinha lpp;
  print::TSize passo;
};
constexpr Desenho kDesenhos[] = {
    {72, 170, print::TLinha::Seis, print::TSize::S20cpp},
    {64, 80, print::TLinha::Oito, print::TSize::S17cpp},
    {66, 80, print::TLinha::Seis, print::TSize::S12cpp},
    {66, 80, print::TLinha::Seis, print::TSize::S12cpp},
    {66, 80, print::TLinha::Seis, print::TSize::S10cpp},
    {36, 80, print::TLinha::Seis, print::TSize::S10cpp},  // RDPrintDup
};

}  // namespace

NotasFaturadas::NotasFaturadas(db::Connection& conn,
                               std::shared_ptr<print::TextPrinterServices> servicos, double atual)
    : conn_(conn), atual_(atual) {
  sql_impressao = kSqlImpressao;
  for (const Desenho& d : kDesenhos) {
    auto rd = std::make_unique<print::TRDprint>(servicos);
    rd->TamanhoQteLinhas = d.linhas;
    rd->TamanhoQteColunas = d.colunas;
    rd->TamanhoQteLPP = d.lpp;
    rd->FonteTamanhoPadrao = d.passo;
    componentes_.push_back(std::move(rd));
  }
  componentes_[0]->OnCancel = [] { Abort(); };
  // The duplicatas' condensed items run past the 80 columns of their 10 cpi page.
  componentes_.back()->CortaColunas = false;
}

std::string NotasFaturadas::Sql(Comando comando) const {
  switch (comando) {
    case Comando::ItemNota:
      return kSqlItem;
    case Comando::ItemNotaFrig:
      return kSqlItemFrig;
    case Comando::ItemNotaMetodoC:
      return kSqlItemMetodoC;
    case Comando::ItemNotaHestral:
      return kSqlItemHestral;
    case Comando::ItemNotaGelvaro:
      return ItensGelvaro("");
    case Comando::ItemNotaGeral:
      return ItensGelvaro(kObservacoesGrupo);
    case Comando::Fatura:
      return kSqlFatura;
    case Comando::ItemPedido:
      return kSqlItemPedido;
    case Comando::TituloNota:
      return kSqlTituloNota;
    case Comando::ObsCalvento:
      return kSqlObsCalvento;
    case Comando::ObservacaoMetodoC:
      return kSqlObservacaoMetodoC;
    case Comando::ObservacaoMarchant:
      return kSqlObservacaoMarchant;
    case Comando::Parametros:
      return kSqlParametros;
    case Comando::Frete:
      return kSqlFrete;
    case Comando::PesoNota:
      return kSqlPesoNota;
    case Comando::PesquisaEmpresa:
      return kSqlPesquisaEmpresa;
    case Comando::Resumo:
      return kSqlResumo;
    case Comando::VerificaPauta:
      return kSqlVerificaPauta;
    case Comando::VerificaReducao:
      return kSqlVerificaReducao;
    case Comando::AtualizaTitulo:
      return kSqlAtualizaTitulo;
    case Comando::AtualizaNotaC:
      return kSqlAtualizaNotaC;
    case Comando::DuplicataSemTitulo:
      return prints::duplicatas::kSqlDuplicataSemTitulo;
    case Comando::AtualizaNota:
      return kSqlAtualizaNota;
  }
  return {};
}

std::string NotasFaturadas::TipoFreteAtual() const {
  return conn_
      .SelectValue(
          "SELECT TIPO_FRETE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
          {Variant(atual_)})
      .AsString();
}

double NotasFaturadas::VerificaMarchant() const {
  return 0;  // no commission types are kept for representatives yet
}

double NotasFaturadas::VerificaDistribuicao() const {
  const Variant v = conn_.SelectValue(kSqlVerificaDistribuicao, {Variant(atual_)});
  return v.IsNull() ? 0 : v.AsFloat();
}

print::TRDprint& NotasFaturadas::Componente(int numero) {
  return *componentes_.at(static_cast<size_t>(numero));
}

print::TRDprint& NotasFaturadas::RDPrintDup() {
  return *componentes_.back();
}

bool PreparaDuplicatas(db::Connection& conn, NotasFaturadas& form, const std::vector<double>& notas,
                       std::ostream& err) {
  namespace dup = prints::duplicatas;
  LimpaClausulaIn(conn, 0);
  LimpaClausulaIn(conn, 1);
  double empresa = 0;
  for (double id : notas) {
    auto st = conn.Prepare(kSqlNota);
    st->SetParam("NOTA", Variant(id));
    st->Execute();
    if (!st->Next()) {
      err << "erp-host: no outgoing invoice " << FloatToStr(id) << "\n";
      return false;
    }
    if (empresa == 0) empresa = st->AsFloat(1);
    InsereClausulaIn(conn, 0, Variant(id));
    InsereClausulaIn(conn, 1, Variant(id));
  }
  // The select the form sets when it is shown, by the line of business of the current
  // invoice's company and the load list's distribution.
  const std::string ramo = RamoAtividadeEmpresa(conn, empresa);
  if (ramo != "FRIG" && ramo != "SOAP")
    form.sql_impressao_duplicata = dup::kSqlImpressaoDuplicata;
  else if (form.VerificaDistribuicao() > 0)
    form.sql_impressao_duplicata = dup::kSqlDuplicataMarchant;
  else if (form.VerificaMarchant() > 0)
    form.sql_impressao_duplicata = dup::kSqlDuplicataSemTitulo;
  else
    form.sql_impressao_duplicata = dup::kSqlImpressaoDuplicataMetodoC;
  form.VerificouCondEspeciais = false;
  return true;
}

bool PreparaNotas(db::Connection& conn, NotasFaturadas& form, const std::vector<double>& notas,
                  std::optional<double> numeroInicial, std::ostream& err) {
  form.clausula_in.clear();
  LimpaClausulaIn(conn, 0);
  for (double id : notas) {
    auto st = conn.Prepare(kSqlNota);
    st->SetParam("NOTA", Variant(id));
    st->Execute();
    if (!st->Next()) {
      err << "erp-host: no outgoing invoice " << FloatToStr(id) << "\n";
      return false;
    }
    const std::string situacao = st->AsString(0);
    if (situacao == "C" || situacao == "D") continue;  // cancelled or denied
    const std::string ramo = RamoAtividadeEmpresa(conn, st->AsFloat(1));
    if (ramo == "FRIG" || ramo == "SOAP") {
      InsereClausulaIn(conn, 0, Variant(id));
    } else {
      if (!form.clausula_in.empty()) form.clausula_in += ",";
      form.clausula_in += FloatToStr(id);
    }
  }
  const Variant controla = LeConfiguracao(conn, "controla_formulario");
  form.controla_formulario = controla.IsNull() ? 0 : controla.AsFloat();
  if (form.controla_formulario > 0) {
    if (!numeroInicial) {
      err << "erp-host: the configuration controls form numbers: give --numero-inicial N\n";
      return false;
    }
    form.numero_nota_inicial = *numeroInicial;
  }
  const Variant empresa = EmpresaAtual(conn);
  auto st = conn.Prepare(kSqlNfe);
  st->SetParam("EMPRESA", empresa);
  st->Execute();
  if (st->Next()) {
    const double utiliza = st->IsNull(0) ? 0 : st->AsFloat(0);
    const double ambiente = st->IsNull(1) ? 0 : st->AsFloat(1);
    if (utiliza != 0 && !(utiliza == 1 && ambiente == 2)) {
      err << "erp-host: company " << empresa.AsString()
          << " issues electronic invoices: its invoices are not printed on forms\n";
      return false;
    }
  }
  return true;
}

}  // namespace kapro::host
