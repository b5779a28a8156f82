/*
 * Lists, searches, totals, saves and clones receivable titles, and decides which controls of the
 * title form may be edited. MontaCriterios takes a large query text, switches its marked criteria
 * blocks on or off and binds their parameters; one numbering of the search fields ties labels,
 * blocks and parameters together. The commands for saving are handed out as text, while
 * GeraParcelas runs its copies itself inside a transaction. Checks such as SolicitaAprovacao and
 * VerificaAdiantamento return a message, empty when the operation is accepted. The form rules at
 * the end map control names to states, and later entries override earlier ones.
 */
#include "receivables/titles/titulos_receber.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "boleto/encargos_titulo.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/forms/codigos_campo.h"
#include "platform/ui/rows.h"

namespace kapro {

// MAX makes this an aggregate without GROUP BY, so it gives exactly one row, null when no index
// matches. The title query embeds it as a scalar subquery, where a second row would be an Oracle
// error.
#define KAPRO_SQL_CIFRA_MOEDA_NACIONAL                                    \
  "SELECT MAX(IX.CIFRA) FROM KAPRO_FIN.INDICE IX, KAPRO.CONFIG_KAPRO KX " \
  "WHERE IX.CODIGO_INDICE = KX.MOEDA_NACIONAL"

// Runs alone the same text that the title query embeds, so a screen and the listed rows take the
// currency symbol from one definition.
Variant CifraMoedaNacional(db::Connection& conn) {
  return conn.SelectValue(KAPRO_SQL_CIFRA_MOEDA_NACIONAL);
}

// The updated value of a title in the national currency, as the package gives it (0 once
// settled): what is open today (receipts dated after today taken back) with the fine, once,
// and the daily interest of each day past due, both over that open value.
#define KAPRO_SQL_ABERTO_HOJE                                          \
  "(T.VALOR - COALESCE(T.ABATIMENTO, 0) - CASE WHEN T.VALOR_RECEBIDO " \
  "- COALESCE(FUT.VALOR, 0) > 0 THEN T.VALOR_RECEBIDO - COALESCE(FUT.VALOR, 0) ELSE 0.0 END)"
// Whole days past due: both dates lose their time, so a title due on the 10th gives 3 on the 13th
// at whatever hour. It is 0 on the due day and negative before it, and the updated value adds
// charges only when it is above 0.
#define KAPRO_SQL_DIAS_ATRASO "(TRUNC(SYSDATE) - TRUNC(T.DATA_VENCIMENTO))"
// Expects the aliases T (title) and FUT (settlements after today) in the surrounding query. Open
// value first: 1000 less 100 of rebate, with 500 received of which 200 is dated after today,
// leaves 1000 - 100 - 300 = 600. The interest is multiplied by the days before it is rounded, so
// 0.333 a day over 3 days adds 1.00 and not 0.99. A title not yet due, or with nothing open,
// yields the open value itself.
#define KAPRO_SQL_ATUALIZADO_NACIONAL \
  "CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0.0 WHEN " KAPRO_SQL_ABERTO_HOJE                 \
  " > 0 AND " KAPRO_SQL_DIAS_ATRASO " > 0 THEN ROUND(" KAPRO_SQL_ABERTO_HOJE " + ROUND(" \
  KAPRO_SQL_VALOR_MULTA("(SELECT MAX(CALCULO_MULTA) FROM KAPRO.CONFIG_KAPRO)",            \
                        KAPRO_SQL_ABERTO_HOJE, "T.MULTA")                                 \
  ", 2) + ROUND((" KAPRO_SQL_VALOR_MORA("(SELECT MAX(CALCULO_MORA) FROM KAPRO.CONFIG_KAPRO)", \
                                       KAPRO_SQL_ABERTO_HOJE, "T.MORA_DIARIA")            \
  ") * " KAPRO_SQL_DIAS_ATRASO ", 2), 2) ELSE " KAPRO_SQL_ABERTO_HOJE " END"

// Everything is computed inside X so that the criteria can filter on derived columns such as
// GERADO. WHERE 1 = 1 lets each block begin with AND, whichever blocks stay active. The "==" in
// numbered blocks is a placeholder, not Oracle syntax: MontaCriterios replaces it with the chosen
// operator. A title without an index finds no K row either, so it is treated as being in the
// national currency. CAN, FUT, BI and BB are grouped by title, and DEV is cut to ORDEM = 1, so
// these joins do not multiply a title's row.
const char* const kSqlTituloReceber =
    "SELECT * FROM (\n"
    "SELECT /*PRG #4049*/ 0 AS \"check\", T.SEQUENCIAL_TITULO_RECEBER AS CHAVE, T.*,\n"
    " EMT.RAZAO_SOCIAL AS EMITENTE, ES.DESCRICAO AS DESCRICAO_ESPECIE_TITULO,\n"
    " SUBSTR(NVL(C.RAZAO_SOCIAL, EM.DESCRICAO), 1, 40) AS DESCRICAO_TITULO,\n"
    " SUBSTR(NVL(C.RAZAO_SOCIAL, EM.DESCRICAO), 1, 40) AS FAVORECIDO,\n"
    " C.NOME_FANTAZIA AS NOME_FANTASIA_CLIENTE, C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,\n"
    " C.CGC AS CLIENTE_CNPJ, C.CIDADE_COBRANCA AS CIDADE_CLIENTE,\n"
    " CED.RAZAO_SOCIAL AS RAZAO_SOCIAL_CEDENTE,\n"
    " R.RAZAO_SOCIAL AS RAZAO_SOCIAL_REPRESENTANTE, EM.DESCRICAO AS DESCRICAO_EMPENHO,\n"
    " EL.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA_ORIGEM, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA,\n"
    " COALESCE(T.VALOR - T.VALOR_RECEBIDO, 0) AS VALOR_LIQUIDO,\n"
    " EC.TIPO AS TIPO_COBRANCA, EC.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA,\n"
    " I.DESCRICAO AS DESCRICAO_INDICE, I.MASCARA, I.CIFRA,\n"
    " (" KAPRO_SQL_CIFRA_MOEDA_NACIONAL
    ") AS CIFRA_MOEDA_NACIONAL,\n"

    // What cancellation settlements wrote off, and what was settled up to today: what the
    // title records as received less the settlements dated after today (never below nothing).
    " COALESCE(CAN.VALOR, 0.0) AS VALOR_CANCELADO,\n"
    " CASE WHEN T.VALOR_RECEBIDO - COALESCE(FUT.VALOR, 0) > 0\n"
    "  THEN T.VALOR_RECEBIDO - COALESCE(FUT.VALOR, 0) ELSE 0.0 END AS VALOR_RECEBIDO_GRID,\n"
    // K joins only titles in an index other than the national currency's; the others (nearly
    // all) take the cheap branch, whose quotation is 1. An index that is none of the company's
    // currencies counts what is still owed in it, at today's quotation. The package gives a
    // title's amounts in its own index: those of the company's foreign currencies are worth
    // them, in the national currency, at the emission day's quotation (today's when that day
    // has none), and in their own currency what the package gives.
    " CASE WHEN T.ORIGEM = 'F' AND T.VALOR_CAMBIO_FATURAMENTO IS NOT NULL\n"
    "  THEN T.VALOR_CAMBIO_FATURAMENTO WHEN K.MN IS NULL THEN 1.0\n"
    "  ELSE KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, T.DATA_EMISSAO) END AS VALOR_CAMBIO,\n"
    // A title whose profit or loss is kept in another index is worth, in the national
    // currency, its profit/loss value carried to today (to its settlement day once settled).
    " CASE WHEN T.CODIGO_INDICE_LUCRO_PERDA IS NOT NULL AND NVL(T.VALOR_LUCRO_PERDA, 0) <> 0\n"
    "  AND (T.CODIGO_INDICE IS NULL OR T.CODIGO_INDICE_LUCRO_PERDA <> T.CODIGO_INDICE)\n"
    "  THEN KAPRO_FIN.VALOR_TITULO_LUCRO_PERDA(T.SEQUENCIAL_TITULO_RECEBER,\n"
    "  TRUNC(NVL(T.DATA_BAIXA, SYSDATE)))\n"
    "  WHEN K.MN IS NULL THEN T.VALOR ELSE T.VALOR *\n"
    "  CASE WHEN T.ORIGEM = 'F' AND T.VALOR_CAMBIO_FATURAMENTO IS NOT NULL\n"
    "  THEN T.VALOR_CAMBIO_FATURAMENTO\n"
    "  ELSE KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, T.DATA_EMISSAO) END END\n"
    "  AS VALOR_CONVERTIDO,\n"
    " CASE WHEN T.CODIGO_INDICE_LUCRO_PERDA IS NOT NULL AND NVL(T.VALOR_LUCRO_PERDA, 0) <> 0\n"
    "  AND (T.CODIGO_INDICE IS NULL OR T.CODIGO_INDICE_LUCRO_PERDA <> T.CODIGO_INDICE)\n"
    "  THEN KAPRO_FIN.VALOR_TITULO_LUCRO_PERDA(T.SEQUENCIAL_TITULO_RECEBER,\n"
    "  TRUNC(NVL(T.DATA_BAIXA, SYSDATE)))\n"
    "  ELSE T.VALOR END AS VALOR_TOTAL_CONVERTIDO,\n"
    " CASE WHEN K.MN IS NULL THEN 1.0 ELSE NVL(NULLIF(\n"
    "  KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(SYSDATE)), 0),\n"
    "  KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(SYSDATE) - 1)) END AS COTACAO_HOJE,\n"
    " CASE WHEN K.MN IS NOT NULL THEN TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY')\n"
    "  || ' - ' || TO_CHAR(KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(SYSDATE)),\n"
    "  'FM9990D00000') END AS COTACAO_DIA,\n"
    " CASE WHEN K.MN IS NOT NULL THEN TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY')\n"
    "  || ' - ' || TO_CHAR(KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, T.DATA_EMISSAO),\n"
    "  'FM9990D00000') END AS COTACAO_EMISSAO,\n"
    " CASE WHEN K.MN IS NULL THEN " KAPRO_SQL_ATUALIZADO_NACIONAL
    "\n"
    "  WHEN T.CODIGO_INDICE IN (NVL(K.E1, -1), NVL(K.E2, -1))\n"
    "  THEN KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER) * NVL(\n"
    "  NULLIF(KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, T.DATA_EMISSAO), 0),\n"
    "  NULLIF(KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(SYSDATE)), 0))\n"
    "  ELSE ROUND(T.VALOR - KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(\n"
    "  T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE), T.CODIGO_INDICE), 2)\n"
    "  * KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(SYSDATE)) END\n"
    "  AS VALOR_ATUALIZADO,\n"
    " CASE WHEN K.MN IS NULL THEN CASE WHEN T.DATA_BAIXA IS NULL\n"
    "  THEN (T.VALOR - COALESCE(T.ABATIMENTO, 0) - COALESCE(T.VALOR_RECEBIDO, 0)) ELSE 0.0 END\n"
    "  WHEN T.CODIGO_INDICE IN (NVL(K.E1, -1), NVL(K.E2, -1))\n"
    "  THEN KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) * NVL(\n"
    "  NULLIF(KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, T.DATA_EMISSAO), 0),\n"
    "  NULLIF(KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(SYSDATE)), 0))\n"
    "  ELSE ROUND(T.VALOR - KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(\n"
    "  T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE), T.CODIGO_INDICE), 2)\n"
    "  * KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, TRUNC(SYSDATE)) END\n"
    "  AS VALOR_ABERTO,\n"
    " CASE WHEN K.MN IS NULL THEN " KAPRO_SQL_ATUALIZADO_NACIONAL
    "\n"
    "  WHEN T.CODIGO_INDICE IN (NVL(K.E1, -1), NVL(K.E2, -1))\n"
    "  THEN KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER)\n"
    "  ELSE ROUND(T.VALOR - KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(\n"
    "  T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE), T.CODIGO_INDICE), 2) END\n"
    "  AS VALOR_ATUALIZADO_DOLAR,\n"
    " CASE WHEN K.MN IS NULL THEN CASE WHEN T.DATA_BAIXA IS NULL\n"
    "  THEN (T.VALOR - COALESCE(T.ABATIMENTO, 0) - COALESCE(T.VALOR_RECEBIDO, 0)) ELSE 0.0 END\n"
    "  WHEN T.CODIGO_INDICE IN (NVL(K.E1, -1), NVL(K.E2, -1))\n"
    "  THEN KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER)\n"
    "  ELSE ROUND(T.VALOR - KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(\n"
    "  T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE), T.CODIGO_INDICE), 2) END\n"
    "  AS VALOR_ABERTO_DOLAR,\n"
    " CC.NUMERO_CONTA, CC.NOME_CONTA_CORRENTE, CR.NUMERO_CONTA AS NUMERO_CONTA_CORRES,\n"
    " CR.NOME_CONTA_CORRENTE AS NOME_CONTA_CORRES, B.NOME AS NOME_BANCO,\n"
    " BC.NOME AS NOME_BANCO_CORRESPONDENTE,\n"
    " N.NOTA_SAIDA, N.ESPECIE AS ESPECIE_NOTA, N.SERIE AS SERIE_NOTA,\n"
    " DEV.NOTA_ENTRADA, DEV.ESPECIE, DEV.SERIE,\n"
    " NULL AS NUMERO_INVOICE, NULL AS NUMERO_ORDEM_VENDA,\n"
    " NULL AS NUMERO_REFERENCIA_FRIGORIFICO, NULL AS NUMERO_REFERENCIA_CLIENTE,\n"
    " DECODE(T.SITUACAO_APROVACAO, 'P', 'Pendente', 'N', 'Aguardando Aprovação',\n"
    "  'R', 'Reprovado', 'Aprovado') AS DESCRICAO_SITUACAO_APROVACAO,\n"
    " NVL(T.SITUACAO_APROVACAO, 'A') AS SITUACAO_APROVA,\n"
    " CASE WHEN T.SITUACAO_APROVACAO IS NULL THEN T.DATA_CRIACAO\n"
    "  WHEN T.SITUACAO_APROVACAO = 'P' THEN NULL ELSE T.DATA_APROVACAO END AS DATA_APROVA,\n"
    " CASE WHEN T.SITUACAO_APROVACAO IS NULL THEN T.USUARIO_CRIACAO\n"
    "  WHEN T.SITUACAO_APROVACAO = 'P' THEN NULL ELSE T.USUARIO_APROVACAO END AS USUARIO_APROVA,\n"
    " COALESCE(T.RETORNADO_CARTEIRA_COBRANCA, 0) AS RETORNADO_CARTEIRA_COBRANC,\n"
    " CASE WHEN BI.QTDE IS NULL AND BB.QTDE > 0 THEN 'Sim' ELSE 'Não' END AS GERADO,\n"
    " COALESCE(BI.QTDE, 0) AS QTDE_INCONSISTENCIAS, COALESCE(BB.QTDE, 0) AS QTDE_BOLETOS,\n"
    " OC.DESCRICAO AS DESCRICAO_OBJETO_CUSTO\n"
    "FROM KAPRO_FIN.TITULO_RECEBER T\n"
    "INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
    " AND +T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS)\n"
    "INNER JOIN KAPRO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO\n"
    "INNER JOIN KAPRO_FIN.ESPECIE_TITULO ES ON ES.CODIGO_ESPECIE = T.CODIGO_ESPECIE\n"
    "LEFT JOIN KAPRO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL\n"
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "LEFT JOIN KAPRO_FIN.CLIENTE EMT ON EMT.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE\n"
    "LEFT JOIN KAPRO_FIN.CLIENTE CED ON CED.CODIGO_CLIENTE = T.CODIGO_CEDENTE\n"
    "LEFT JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA\n"
    "LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
    "LEFT JOIN (SELECT MAX(MOEDA_NACIONAL) AS MN, MAX(MOEDA_ESTRANGEIRA1) AS E1,\n"
    " MAX(MOEDA_ESTRANGEIRA2) AS E2 FROM KAPRO.CONFIG_KAPRO) K ON K.MN <> T.CODIGO_INDICE\n"
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC\n"
    " ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE\n"
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CR\n"
    " ON CR.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRESPONDENTE\n"
    "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO\n"
    "LEFT JOIN KAPRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO\n"
    "LEFT JOIN KAPRO_FIN.BANCO BC ON BC.CODIGO_BANCO = T.BANCO_CORRESPONDENTE\n"
    "LEFT JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT\n"
    " ON RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA\n"
    // The highest return invoice of the outgoing invoice (numbers compared as numbers).
    "LEFT JOIN (SELECT D.SEQUENCIAL_NOTA_SAIDA, NE.NOTA_ENTRADA, NE.ESPECIE, NE.SERIE,\n"
    " ROW_NUMBER() OVER (PARTITION BY D.SEQUENCIAL_NOTA_SAIDA\n"
    "  ORDER BY LENGTH(LTRIM(NE.NOTA_ENTRADA, '0')) DESC, LTRIM(NE.NOTA_ENTRADA, '0') DESC,\n"
    "  NE.SEQUENCIAL_NOTA_ENTRADA DESC) AS ORDEM\n"
    " FROM KAPRO_MAT.NOTA_DEVOLUCAO D\n"
    " INNER JOIN KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO ED ON ED.ID_NOTA_DEVOLUCAO = "
    "D.ID_NOTA_DEVOLUCAO\n"
    " INNER JOIN KAPRO_MAT.NOTA_ENTRADA NE\n"
    "  ON NE.SEQUENCIAL_NOTA_ENTRADA = ED.SEQUENCIAL_NOTA_ENTRADA) DEV\n"
    " ON DEV.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA AND DEV.ORDEM = 1\n"
    // Per title: the gross amounts of its settlements of a cancellation type (TIPO 'N'), and
    // what its settlements dated after today are worth (gross and discounts, as the open value
    // counts them).
    "LEFT JOIN (SELECT F.SEQUENCIAL_TITULO_RECEBER, SUM(F.VALOR_BRUTO) AS VALOR\n"
    " FROM KAPRO_FIN.RECEBIMENTO_FATURA F INNER JOIN KAPRO_FIN.TIPO_BAIXA TB\n"
    "  ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA AND TB.TIPO = 'N'\n"
    " GROUP BY F.SEQUENCIAL_TITULO_RECEBER) CAN\n"
    " ON CAN.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    "LEFT JOIN (SELECT P.SEQUENCIAL_TITULO_RECEBER, SUM(P.VALOR) AS VALOR FROM (\n"
    " SELECT R.SEQUENCIAL_TITULO_RECEBER,\n"
    "  COALESCE(R.VALOR_BRUTO, 0) + COALESCE(R.DESCONTO1, 0) AS VALOR\n"
    "  FROM KAPRO_FIN.RECEBIMENTO_TITULO R WHERE R.DATA >= TRUNC(SYSDATE) + 1\n"
    " UNION ALL SELECT F.SEQUENCIAL_TITULO_RECEBER,\n"
    "  COALESCE(F.VALOR_BRUTO, 0) + COALESCE(F.DESCONTO1, 0) + COALESCE(F.DESCONTO2, 0)\n"
    "  FROM KAPRO_FIN.RECEBIMENTO_FATURA F WHERE F.DATA >= TRUNC(SYSDATE) + 1\n"
    " UNION ALL SELECT C.SEQUENCIAL_TITULO_RECEBER,\n"
    "  COALESCE(C.VALOR_BRUTO, 0) + COALESCE(C.DESCONTO1, 0) + COALESCE(C.DESCONTO2, 0)\n"
    "  FROM KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE C WHERE C.DATA >= TRUNC(SYSDATE) + 1) P\n"
    " GROUP BY P.SEQUENCIAL_TITULO_RECEBER) FUT\n"
    " ON FUT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    "LEFT JOIN (SELECT SEQUENCIAL_TITULO_RECEBER, COUNT(*) AS QTDE\n"
    " FROM KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA GROUP BY SEQUENCIAL_TITULO_RECEBER) BI\n"
    " ON BI.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    "LEFT JOIN (SELECT SEQUENCIAL_TITULO_RECEBER, COUNT(*) AS QTDE\n"
    " FROM KAPRO_FIN.TITULO_RECEBER_BOLETO GROUP BY SEQUENCIAL_TITULO_RECEBER) BB\n"
    " ON BB.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    ") X WHERE 1 = 1\n"
    "/*CRITERIO-00(I)*/ AND X.NUMERO_TITULO == :NUMERO_TITULO /*CRITERIO-00(F)*/\n"
    "/*CRITERIO-01(I)*/ AND X.SEQUENCIAL_TITULO_RECEBER == :CHAVE /*CRITERIO-01(F)*/\n"
    "/*CRITERIO-02(I)*/ AND X.CODIGO_ESPECIE == :CODIGO_ESPECIE /*CRITERIO-02(F)*/\n"
    "/*CRITERIO-03(I)*/ AND X.NUMERO_TITULO_BANCO == :NUMERO_TITULO_BANCO /*CRITERIO-03(F)*/\n"
    "/*CRITERIO-04(I)*/ AND X.RAZAO_SOCIAL_CLIENTE == :FAVORECIDO /*CRITERIO-04(F)*/\n"
    "/*CRITERIO-05(I)*/ AND X.NOME_FANTASIA_CLIENTE == :NOME_FANTAZIA /*CRITERIO-05(F)*/\n"
    "/*CRITERIO-06(I)*/ AND X.NOTA_SAIDA == :nota_saida /*CRITERIO-06(F)*/\n"
    "/*CRITERIO-07(I)*/ AND X.DATA_EMISSAO == :DATA_EMISSAO /*CRITERIO-07(F)*/\n"
    "/*CRITERIO-08(I)*/ AND X.DATA_VENCIMENTO == :DATA_VENCIMENTO /*CRITERIO-08(F)*/\n"
    "/*CRITERIO-09(I)*/ AND X.DATA_VENCIMENTO_ORIGINAL == :DATA_VENCIMENTO_ORIGINAL "
    "/*CRITERIO-09(F)*/\n"
    "/*CRITERIO-10(I)*/ AND X.DATA_BAIXA == :DATA_BAIXA /*CRITERIO-10(F)*/\n"
    "/*CRITERIO-11(I)*/ AND X.VALOR == :VALOR /*CRITERIO-11(F)*/\n"
    "/*CRITERIO-12(I)*/ AND X.RAZAO_SOCIAL_REPRESENTANTE == :AGENTE /*CRITERIO-12(F)*/\n"
    "/*CRITERIO-13(I)*/ AND X.DESCRICAO_EMPENHO == :EMPENHO /*CRITERIO-13(F)*/\n"
    "/*CRITERIO-14(I)*/ AND X.SEQUENCIAL_BORDERO == :BORDERO /*CRITERIO-14(F)*/\n"
    "/*CRITERIO-15(I)*/ AND X.CODIGO_CLIENTE == :CODIGO_CLIENTE /*CRITERIO-15(F)*/\n"
    "/*CRITERIO-16(I)*/ AND X.NUMERO_INVOICE == :NUMERO_INVOICE /*CRITERIO-16(F)*/\n"
    "/*CRITERIO-17(I)*/ AND X.NUMERO_ORDEM_VENDA == :NUMERO_ORDEM_VENDA /*CRITERIO-17(F)*/\n"
    "/*CRITERIO-18(I)*/ AND X.NUMERO_REFERENCIA_FRIGORIFICO == :NUMERO_REFERENCIA_FRIGORIFICO "
    "/*CRITERIO-18(F)*/\n"
    "/*CRITERIO-19(I)*/ AND X.NUMERO_REFERENCIA_CLIENTE == :NUMERO_REFERENCIA_CLIENTE "
    "/*CRITERIO-19(F)*/\n"
    "/*CRITERIO-20(I)*/ AND X.GERADO == :GERADO /*CRITERIO-20(F)*/\n"
    "/*CRITERIO-A(I)*/ AND X.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/\n"
    "/*CRITERIO-B(I)*/ AND X.DATA_VENCIMENTO >= :HOJE /*CRITERIO-B(F)*/\n"
    "/*CRITERIO-C(I)*/ AND X.DATA_VENCIMENTO < :HOJE /*CRITERIO-C(F)*/\n"
    "/*CRITERIO-D(I)*/ AND X.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') "
    "/*CRITERIO-D(F)*/\n"
    "/*CRITERIO-U(I)*/ AND X.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/\n"
    "/*CRITERIO-E(I)*/ AND X.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-E(F)*/\n"
    "/*CRITERIO-F(I)*/ AND (X.DATA_VENCIMENTO >= :HOJE "
    "OR X.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')) /*CRITERIO-F(F)*/\n"
    "/*CRITERIO-21(I)*/ AND X.DATA_VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL "
    "/*CRITERIO-21(F)*/\n"
    "/*ORDENACAO*/";

// The position in this list is the field number used everywhere else: position 14, "Borderô", goes
// with CRITERIO-14 and with BORDERO in kParametros. Inserting a label in the middle shifts all of
// these, and also the number ranges in CampoNumerico and CampoData. The last entry, the period,
// has no place in kParametros because it binds two dates of its own.
const std::vector<std::string> kCamposPesquisaTitulo = {"Numero Titulo",
                                                        "Chave",
                                                        "Codigo Especie",
                                                        "Numero Titulo Banco",
                                                        "Favorecido",
                                                        "Nome Fantasia Cliente",
                                                        "Nota Saida",
                                                        "Data Emissao",
                                                        "Data Vencimento",
                                                        "Vencimento Original",
                                                        "Data Baixa",
                                                        "Valor",
                                                        "Agente",
                                                        "Conta Contabil - Empenho",
                                                        "Borderô",
                                                        "Código Cliente",
                                                        "Invoice",
                                                        "No. Ordem Venda",
                                                        "No. Referência Frigorífico",
                                                        "No. Referência Cliente",
                                                        "Boleto Gerado",
                                                        "Data Vencimento (Período)"};

namespace {

// Parameter of each search field, by index.
const char* const kParametros[] = {"NUMERO_TITULO",
                                   "CHAVE",
                                   "CODIGO_ESPECIE",
                                   "NUMERO_TITULO_BANCO",
                                   "FAVORECIDO",
                                   "NOME_FANTAZIA",
                                   "nota_saida",
                                   "DATA_EMISSAO",
                                   "DATA_VENCIMENTO",
                                   "DATA_VENCIMENTO_ORIGINAL",
                                   "DATA_BAIXA",
                                   "VALOR",
                                   "AGENTE",
                                   "EMPENHO",
                                   "BORDERO",
                                   "CODIGO_CLIENTE",
                                   "NUMERO_INVOICE",
                                   "NUMERO_ORDEM_VENDA",
                                   "NUMERO_REFERENCIA_FRIGORIFICO",
                                   "NUMERO_REFERENCIA_CLIENTE",
                                   "GERADO"};

// The range 6 to 11 takes in the date fields 7 to 10 on purpose of the operators offered:
// OperadoresCampo gives dates the same list as numbers. Code that converts the typed text must
// therefore test CampoData first. The codes of kind and client (2 and 15) are not here and are
// searched as text.
bool CampoNumerico(int campo) {
  return campo == 1 || (campo >= 6 && campo <= 11) || campo == 14 || campo == 17;
}
// The four dates: issue, due, original due and settlement. The period field is also about a date
// but is handled apart, through its own block and two parameters.
bool CampoData(int campo) {
  return campo >= 7 && campo <= 10;
}

// Pads to two digits to match the markers in the query: field 1 gives CRITERIO-01, field 14 gives
// CRITERIO-14.
std::string Bloco(int campo) {
  return "CRITERIO-" + FormatFloat("00", campo);
}

// Names each block that the title query carries, so that MontaCriterios can switch them all off
// before turning on the wanted ones. A block added to the query must be added here too, or its
// condition is not switched off with the others. The period's block, 21, is listed by hand because
// the loop stops at the last field with a single parameter.
const std::vector<std::string> kTodosBlocos = [] {
  std::vector<std::string> blocos;
  for (int i = 0; i <= 20; ++i) blocos.push_back(Bloco(i));
  for (const char* b : {"CRITERIO-A", "CRITERIO-B", "CRITERIO-C", "CRITERIO-D", "CRITERIO-U",
                        "CRITERIO-E", "CRITERIO-F", "CRITERIO-21"})
    blocos.emplace_back(b);
  return blocos;
}();

// True when the database user may see just the titles that user created. A null, empty or zero
// permission restricts, so the wider view has to be granted explicitly with a non-zero value.
bool RestringeTitulosUsuario(db::Connection& conn) {
  const Variant v = conn.SelectValue(
      "SELECT visualizar_titulo_receber FROM kapro_rh.funcionario WHERE username = trim(user)");
  return v.IsNullOrEmpty() || v.AsInteger() == 0;
}

// Turns unreadable text into 0 instead of an error; used for the fields whose search should simply
// run with 0 when the text is not a number.
double NumeroOuZero(const std::string& texto) {
  double v = 0;
  return TryStrToFloat(texto, v) ? v : 0;
}

}  // namespace

// The period takes two dates and so has "Entre" as its single choice. The other fields get the
// numeric or the text list, according to CampoNumerico.
std::vector<std::string> OperadoresCampo(int campo) {
  if (campo == kCampoPeriodo) return {"Entre"};
  return OperadoresPesquisa(CampoNumerico(campo));
}

// The GERADO column of the query holds exactly 'Sim' or 'Não', so typed variants are brought to
// that spelling: "SIM" becomes "Sim" and "nao" becomes "Não". QString does the lowering because it
// also handles the accented letter, as in "NÃO". Other text comes back untouched.
std::string NormalizaBoletoGerado(const std::string& texto) {
  const std::string minusculo = QString::fromStdString(texto).toLower().toStdString();
  if (minusculo == "sim") return "Sim";
  if (minusculo == "não" || minusculo == "nao") return "Não";
  return texto;
}

// Keeps the list of sorted columns, where position is priority, up to date with a click on a
// column title. Retira drops the column, and does nothing if it was not sorted. Acrescenta
// reverses a column already in the list without changing its priority, or adds it last in
// ascending order. Another kind of click makes the column the only one sorted.
void OrdenaPorColuna(std::vector<ColunaOrdenada>& ordem, const std::string& campo,
                     CliqueOrdenacao clique) {
  auto coluna = std::find_if(ordem.begin(), ordem.end(),
                             [&](const ColunaOrdenada& c) { return c.Campo == campo; });
  const bool ordenada = coluna != ordem.end();
  if (clique == CliqueOrdenacao::Retira) {
    if (ordenada) ordem.erase(coluna);
  } else if (clique == CliqueOrdenacao::Acrescenta) {
    if (ordenada) {
      coluna->Descendente = !coluna->Descendente;
    } else {
      ordem.push_back({campo, false});
    }
  } else {
    // A single sorted column alternates: ascending becomes descending, then ascending again. With
    // two columns sorted, clicking one of them starts over with it ascending, since size is not 1.
    // The value is worked out before the assignment below, which replaces the elements that coluna
    // points into.
    const bool descendente = ordenada && ordem.size() == 1 && !coluna->Descendente;
    ordem = {{campo, descendente}};
  }
}

// Joins the columns in priority order, without the words ORDER BY, which MontaCriterios adds.
// VALOR descending followed by CHAVE ascending gives "VALOR DESC ,CHAVE ASC". An empty list gives
// an empty string, which leaves the query unordered.
std::string ClausulaOrdenacao(const std::vector<ColunaOrdenada>& ordem) {
  std::string clausula;
  for (const ColunaOrdenada& c : ordem) {
    if (!clausula.empty()) clausula += ",";
    clausula += c.Campo + (c.Descendente ? " DESC " : " ASC");
  }
  return clausula;
}

// Rebuilds the query text from the original on each call, so nothing of the previous search
// remains. The order matters: blocks are chosen, operators and sorting written into the text, and
// parameters bound at the end, when the text is final. f.Campo must be the period field or a
// position of kParametros, since it is used as an index there without a check.
void MontaCriterios(db::Connection& conn, data::Query& q, const std::string& original,
                    const FiltroTitulos& f) {
  q.SQL.SetText(original);
  AtivaCriterioSQL(q, kTodosBlocos, false);
  // Today comes from the database server and loses its time. Due dates are compared with midnight,
  // so a title due today meets DATA_VENCIMENTO >= :HOJE and does not count as overdue, even late
  // in the day.
  const TDateTime hoje(std::floor(DataServidor(conn).Value));
  std::vector<std::string> ativos;
  // The limits by user and by company are added before the key is looked at, so they also hold
  // when a single title is asked for by its key.
  if (RestringeTitulosUsuario(conn)) ativos.emplace_back("CRITERIO-U");
  if (f.Empresa != 0) ativos.emplace_back("CRITERIO-E");
  // A key identifies one title, so the filters by open, settled and overdue are left out; with
  // them, a title asked for by key could be missing because of its situation.
  if (f.Chave != 0) {
    ativos.emplace_back("CRITERIO-01");
  } else {
    for (std::string& b : BlocosSituacao(f.Aberto, f.Liquidado, f.Vencido))
      ativos.push_back(std::move(b));
  }
  const std::string texto = RetiraEspacos(f.Texto);
  // A field search needs typed text; blank text, once trimmed, lists without that criterion. The
  // period is excluded because its values come from DataInicial and DataFinal, and a key search
  // overrides both.
  const bool pesquisaCampo = f.Chave == 0 && f.Campo != kCampoPeriodo && !texto.empty();
  if (pesquisaCampo) ativos.push_back(Bloco(f.Campo));
  if (f.Chave == 0 && f.Campo == kCampoPeriodo) ativos.emplace_back("CRITERIO-21");
  AtivaCriterioSQL(q, ativos, true);
  // CRITERIO-01 serves the direct key and also the search field "Chave". For the direct key the
  // placeholder operator becomes "="; the search field gets the operator the user chose, in the
  // line below.
  if (f.Chave != 0) TrocaOperadorCriterio(q, "CRITERIO-01", "=");
  if (pesquisaCampo) TrocaOperadorCriterio(q, Bloco(f.Campo), f.Operador);
  // Without an ordering the marker stays in the text, where it is just an SQL comment.
  if (!f.Ordenacao.empty()) {
    SubstituiMarcadorSQL(q, "/*ORDENACAO*/", " ORDER BY " + f.Ordenacao + "  ");
  }
  // Binds by block because a parameter matters when its block is active. Several blocks may share
  // HOJE, and binding it again with the same value changes nothing. A new block with a parameter
  // of its own needs a line here.
  for (const std::string& b : ativos) {
    if (b == "CRITERIO-U") q.ParamByName("USUARIO").SetAsString(RetiraEspacos(UsuarioBanco(conn)));
    if (b == "CRITERIO-E") q.ParamByName("EMPRESA").SetAsFloat(f.Empresa);
    if (b == "CRITERIO-01") q.ParamByName("CHAVE").SetAsFloat(f.Chave);
    if (b == "CRITERIO-B" || b == "CRITERIO-C" || b == "CRITERIO-F")
      q.ParamByName("HOJE").SetAsDateTime(hoje);
    if (b == "CRITERIO-21") {
      // Both ends are inclusive and lose their time. The last day is therefore compared as
      // midnight, which covers all of it as long as due dates are stored without a time; the
      // commands in ComandosGravacaoTitulo see to that with TRUNC.
      q.ParamByName("DATA_INICIAL").SetAsDateTime(TDateTime(std::floor(f.DataInicial.Value)));
      q.ParamByName("DATA_FINAL").SetAsDateTime(TDateTime(std::floor(f.DataFinal.Value)));
    }
  }
  // From here on there is exactly one field parameter to fill, and f.Campo is known not to be the
  // period, so it indexes kParametros.
  if (!pesquisaCampo) return;
  data::Param& p = q.ParamByName(kParametros[f.Campo]);
  // Dates come first because CampoNumerico is also true for them; with the tests swapped,
  // "10/05/2024" would be read as a number.
  if (CampoData(f.Campo)) {
    p.SetAsDateTime(StrToDate(texto));
  } else if (f.Campo == 14 || f.Campo == 17) {
    p.SetAsFloat(NumeroOuZero(texto));
  } else if (CampoNumerico(f.Campo)) {
    p.SetAsFloat(StrToFloat(texto));
  } else {
    // The boleto field is compared with the spelling as given, because the column holds 'Sim' and
    // 'Não' in that exact case. The other text fields follow the case option the user chose. The
    // operator is passed along since it affects how the text is prepared.
    p.SetAsString(ValorPesquisa(
        texto, f.Campo == kCampoBoletoGerado ? Caixa::Identico : f.CaixaTexto, f.Operador));
  }
}

// Returns the three commands through its parameters and runs nothing. Parameters are named after
// their columns, except the key: :CHAVE on insert and :OLD_CHAVE to find the row on update and
// delete. The columns written out by hand in the insert, such as DATA_BAIXA, ABATIMENTO,
// NUMERO_TITULO_BANCO and SITUACAO_APROVACAO, are absent from the update, so saving an edited
// title through it leaves them as stored.
void ComandosGravacaoTitulo(std::string& insere, std::string& altera, std::string& exclui) {
  static const char* const kColunas[] = {"CODIGO_EMPENHO",
                                         "CODIGO_CLIENTE",
                                         "SEQUENCIAL_ESPECIE_TITULO",
                                         "CODIGO_ESPECIE",
                                         "CODIGO_TIPO_BAIXA",
                                         "CODIGO_REPRESENTANTE",
                                         "CODIGO_EMPRESA",
                                         "SEQUENCIAL_BORDERO",
                                         "SEQUENCIAL_NOTA_SAIDA",
                                         "NUMERO_TITULO",
                                         "ORIGEM",
                                         "JUSTIFICATIVA",
                                         "NUMERO_RECNO_DATAFLEX",
                                         "CODIGO_INDICE",
                                         "CODIGO_BANCO",
                                         "ID_ESPECIE_COBRANCA",
                                         "CODIGO_EMPRESA_LOCAL",
                                         "OBSERVACAO",
                                         "CODIGO_CLIENTE_EMITENTE",
                                         "CODIGO_OBJETO_CUSTO",
                                         "SEQUENCIAL_CONTA_CORRENTE",
                                         "SEQ_CONTA_CORRESPONDENTE",
                                         "BANCO_CORRESPONDENTE",
                                         "CODIGO_CEDENTE",
                                         "USUARIO_BAIXA",
                                         "CODIGO_INDICE_LUCRO_PERDA",
                                         "SEQUENCIAL_COBRANCA",
                                         "SEQUENCIAL_TRANSPORTADORA",
                                         "SEQUENCIAL_TITULO_ANTERIOR",
                                         "USUARIO_REABERTURA",
                                         "DATA_REABERTURA",
                                         "DATA_COMISSAO",
                                         "CODIGO_REPRESENTANTE_BAIXA",
                                         "SEQUENCIAL_AD",
                                         "DATA_FECHAMENTO_CAMBIO"};
  // Stored at midnight, because searches and the overdue count work on whole days: an issue date
  // saved with 14:30 would not equal the date typed in a search.
  static const char* const kTruncadas[] = {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL",
                                           "DATA_VENCIMENTO", "DATA_DESCONTO", "DATA_LUCRO_PERDA"};
  // Null becomes 0 on the way in. The query subtracts some of these directly, as in T.VALOR -
  // T.VALOR_RECEBIDO, and in SQL a single null would make the whole result null.
  static const char* const kZeros[] = {"VALOR",
                                       "MULTA",
                                       "MORA_DIARIA",
                                       "DESCONTO",
                                       "VALOR_RECEBIDO",
                                       "DESPESAS",
                                       "VALOR_LUCRO_PERDA",
                                       "COMISSAO",
                                       "TERMO_RESPONSABILIDADE",
                                       "NUMERO_COBRANCA",
                                       "VALOR_FECHAMENTO_CAMBIO"};
  std::string colunas, valores, sets;
  // Feeds one column to the insert and to the update at once, so the two cannot drift apart. For
  // VALOR it adds ", VALOR", ", NVL(:VALOR, 0)" and "VALOR = NVL(:VALOR, 0)". The first two always
  // start with a comma because the key column stands before them; the SET list begins with its
  // first column, hence the test.
  auto junta = [&](const std::string& coluna, const std::string& valor) {
    colunas += ", " + coluna;
    valores += ", " + valor;
    sets += std::string(sets.empty() ? "" : ", ") + coluna + " = " + valor;
  };
  for (const char* c : kColunas) junta(c, std::string(":") + c);
  for (const char* c : kTruncadas) junta(c, std::string("TRUNC(:") + c + ")");
  for (const char* c : kZeros) junta(c, std::string("NVL(:") + c + ", 0)");
  // The generated names and values must stay in the same order, as must the fixed columns at the
  // end and their values. MANUAL is not a parameter: it follows from the origin, 1 for 'D' and 0
  // for others. User and creation time are taken from the database session, not from the form.
  insere =
      "INSERT /*PRG #4049*/ INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER" + colunas +
      ", DATA_BAIXA, ID_CONTRATO, SEQUENCIAL_ROMANEIO, ABATIMENTO, MANUAL, "
      "SITUACAO_APROVACAO, NUMERO_TITULO_BANCO, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (:CHAVE" +
      valores +
      ", :DATA_BAIXA, :ID_CONTRATO, :SEQUENCIAL_ROMANEIO, NVL(:ABATIMENTO, 0), "
      "CASE WHEN :ORIGEM = 'D' THEN 1 ELSE 0 END, "
      ":SITUACAO_APROVACAO, :NUMERO_TITULO_BANCO, USER, SYSDATE)";
  altera = "UPDATE /*PRG #4049*/ KAPRO_FIN.TITULO_RECEBER SET " + sets +
           " WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_CHAVE";
  exclui =
      "DELETE /*PRG #4049*/ FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = "
      ":OLD_CHAVE";
}

// Adds up the rows visible in the dataset, so a filter applied there changes the totals. A closed
// dataset returns the totals as they are constructed. Field positions are looked up once, before
// the loop, and then used to read the record values directly.
TotaisTitulos SomaTitulos(data::DataSet& q) {
  TotaisTitulos t;
  if (!q.Active()) return t;
  const int valor = q.FieldByName("VALOR").Index();
  const int recebido = q.FieldByName("VALOR_RECEBIDO_GRID").Index();
  const int atualizado = q.FieldByName("VALOR_ATUALIZADO").Index();
  // A null amount counts as 0, so a title without a quotation, whose updated value may come out
  // null, still counts in the quantity.
  auto numero = [](const Variant& v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); };
  // Read without moving the cursor: the grid keeps its row and no scroll event fires.
  for (const data::Record* r : ui::VisibleRecords(q)) {
    ++t.Quantidade;
    t.Valor += numero(r->values[static_cast<size_t>(valor)]);
    t.Recebido += numero(r->values[static_cast<size_t>(recebido)]);
    t.Atualizado += numero(r->values[static_cast<size_t>(atualizado)]);
  }
  return t;
}

// Repeats in code the DECODE of the title query, so both must change together. An empty letter
// means the title never went through approval and reads as approved, as does a letter not listed
// here.
std::string DescricaoSituacaoAprovacao(const std::string& letra) {
  if (letra == "P") return "Pendente";
  if (letra == "N") return "Aguardando Aprovação";
  if (letra == "R") return "Reprovado";
  return "Aprovado";
}

// Splits a title number into prefix and installment. Both "/" and "-" are first turned into the
// company's separator, "-" when none is set, so "1234/2" and "1234-2" both give prefix 1234 and
// installment 2. Just the part between the first and the second separator is read: "1234-2-5" also
// gives 2. A number without a separator has no prefix and is itself the installment.
NumeroParcela SeparaNumeroTitulo(const std::string& numero, const std::string& separador) {
  const std::string s = separador.empty() ? "-" : separador;
  std::string formatado = SubstituiTexto(SubstituiTexto(numero, "/", "-"), "-", s);
  NumeroParcela r;
  const size_t primeiro = formatado.find(s);
  std::string parcela;
  if (primeiro == std::string::npos) {
    parcela = RetiraEspacos(formatado);
  } else {
    // The prefix is cut from the number as received, not from the converted text. The position is
    // valid in both, since nothing before the first separator was replaced.
    r.Prefixo = numero.substr(0, primeiro);
    const size_t segundo = formatado.find(s, primeiro + s.size());
    parcela = RetiraEspacos(formatado.substr(
        primeiro + s.size(),
        segundo == std::string::npos ? std::string::npos : segundo - primeiro - s.size()));
  }
  double v = 0;
  // Blank text counts as installment 1, so "1234-" is taken as the first. Text that is not a whole
  // number, such as "A" or "2.5", gives 0, which GeraParcelas reads as a sign to start counting at
  // 1.
  r.Parcela = parcela.empty()                                   ? 1
              : TryStrToFloat(parcela, v) && v == std::floor(v) ? static_cast<int>(v)
                                                                : 0;
  return r;
}

// The inverse of SeparaNumeroTitulo: prefix 1234, separator "/" and installment 4 give "1234/4".
// Without a prefix the number stands alone, with no leading separator.
std::string FormataNumeroParcela(const std::string& prefixo, const std::string& separador,
                                 int parcela) {
  const std::string numero = FormatFloat("0", parcela);
  return prefixo.empty() ? numero : prefixo + (separador.empty() ? "-" : separador) + numero;
}

namespace {

// The columns an installment copies from its source title.
const std::string kColunasCopiadas =
    "SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPENHO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, "
    "CODIGO_ESPECIE, CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE, CODIGO_EMPRESA, SEQUENCIAL_BORDERO, "
    "DATA_EMISSAO, VALOR, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, DATA_BAIXA, "
    "VALOR_RECEBIDO, ORIGEM, JUSTIFICATIVA, NUMERO_TITULO_BANCO, ABATIMENTO, DESPESAS, "
    "NUMERO_RECNO_DATAFLEX, CODIGO_INDICE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
    "BANCO_CORRESPONDENTE, OBSERVACAO, ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, "
    "CODIGO_CLIENTE_EMITENTE, CODIGO_OBJETO_CUSTO, MANUAL, SITUACAO_APROVACAO, "
    "SEQUENCIAL_COBRANCA, SEQUENCIAL_TRANSPORTADORA, SEQUENCIAL_TITULO_ANTERIOR, USUARIO_BAIXA, "
    "COMISSAO, TERMO_RESPONSABILIDADE, USUARIO_REABERTURA, DATA_REABERTURA, DATA_COMISSAO, "
    "NUMERO_COBRANCA, CODIGO_REPRESENTANTE_BAIXA, SEQUENCIAL_AD, DATA_LUCRO_PERDA, "
    "CODIGO_INDICE_LUCRO_PERDA, VALOR_LUCRO_PERDA, ID_CONTRATO";

// One installment: the source's stored row with its own key, number and due dates.
const std::string kCopiaParcela =
    "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, DATA_VENCIMENTO_ORIGINAL, "
    "DATA_VENCIMENTO, NUMERO_TITULO, " +
    kColunasCopiadas +
    ", USUARIO_CRIACAO, DATA_CRIACAO) SELECT :NOVO, :VENCIMENTO, :VENCIMENTO, :NUMERO, " +
    kColunasCopiadas +
    ", USER, SYSDATE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :ORIGEM";

}  // namespace

// Creates new titles as copies of the stored source title. The amount is copied whole, not
// divided: three installments of a title of 300 are three more titles of 300. Returns the new keys
// and numbers, or a message in Recusa with both lists empty when a number already exists. A
// quantity of zero or less returns an empty result; a missing source title raises an exception.
ResultadoParcelas GeraParcelas(db::Connection& conn, double origem, int quantidade, bool fixo,
                               int dias) {
  ResultadoParcelas r;
  if (quantidade <= 0) return r;
  auto st = conn.Prepare(
      "SELECT /*PRG #6085*/ T.NUMERO_TITULO, T.CODIGO_EMPRESA, T.SEQUENCIAL_ESPECIE_TITULO, "
      "T.DATA_EMISSAO, T.CODIGO_CLIENTE, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, "
      "P.SEPARADOR_SUFIXO_PARCELA FROM KAPRO_FIN.TITULO_RECEBER T "
      "LEFT JOIN KAPRO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL");
  st->SetParam("SEQUENCIAL", Variant(origem));
  st->Execute();
  if (!st->Next()) throw Exception("Título " + FormatFloat("0", origem) + " não encontrado.");
  const std::string numero = st->Value(0).AsString();
  const Variant empresa = st->Value(1), especie = st->Value(2), emissao = st->Value(3),
                cliente = st->Value(4);
  // Due dates count from the original due date, and from the current one when the original is
  // null. The read title is then closed before the copies are made.
  TDateTime vencimento = (st->Value(5).IsNull() ? st->Value(6) : st->Value(5)).AsDateTime();
  const std::string separador = st->Value(7).AsString();
  st->Close();
  const NumeroParcela partes = SeparaNumeroTitulo(numero, separador);
  // Numbering continues from the source: "1234-3" makes 1234-4, 1234-5 and so on. A blank
  // installment was read as 1, so the first copy is 2. An unreadable one was read as 0, so copies
  // start at 1. Without a prefix, title "1234" is followed by "1235".
  int parcela = partes.Parcela <= 0 ? 1 : partes.Parcela + 1;
  // Opens a transaction just when none is running. Inside a caller's transaction this method
  // neither commits nor rolls back, so the caller decides the fate of the copies, including those
  // made before a refusal or an error.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    // Empties list 33 before the loop puts the new keys in it; otherwise keys of an earlier run
    // would stay mixed with these. It happens inside the transaction, like the inserts.
    LimpaClausulaIn(conn, 33);
    for (int i = 1; i <= quantidade; ++i, ++parcela) {
      // Days accumulate: from 10 March with 30 days, the copies fall due on 9 April and 9 May.
      // With fixo, they all keep the starting date and differ just in their number.
      if (!fixo) vencimento = vencimento + dias;
      const std::string novoNumero = FormataNumeroParcela(partes.Prefixo, separador, parcela);
      // Looks for a title with the same number, company, kind, issue date and client. NVL makes
      // two titles without a kind count as equal, which a plain comparison with null would not.
      // The query runs after each insert on the same connection, so it also sees the copies
      // already made in this call.
      const Variant existe = conn.SelectValue(
          "SELECT 1 FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N "
          "AND CODIGO_EMPRESA = :E AND NVL(SEQUENCIAL_ESPECIE_TITULO, 0) = NVL(:S, 0) "
          "AND DATA_EMISSAO = :D AND CODIGO_CLIENTE = :C",
          {Variant(novoNumero), empresa, especie, emissao, cliente});
      // One number in use refuses the whole set, not just that installment. The lists are cleared
      // because the keys gathered so far belong to copies that the rollback has undone.
      if (!existe.IsNullOrEmpty()) {
        if (propria) conn.Rollback();
        r.Chaves.clear();
        r.Numeros.clear();
        r.Recusa =
            "Operação não permitida! Já existe um título a receber com este mesmo número, "
            "cliente, data emissão, espécie e empresa!";
        return r;
      }
      const double chave = ProximoSequencial(conn, "KAPRO_FIN.SQ_TITULO_RECEBER");
      InsereClausulaIn(conn, 33, Variant(chave));
      // Four values serve five places: they follow the order in which the names first appear, and
      // :VENCIMENTO fills both the original and the current due date. :ORIGEM is the source key in
      // the WHERE, not the column ORIGEM, which is copied with the rest. The copy reads the stored
      // row, so edits not yet saved on the form are not carried over.
      conn.ExecSQL(kCopiaParcela,
                   {Variant(chave), Variant(vencimento), Variant(novoNumero), Variant(origem)});
      r.Chaves.push_back(chave);
      r.Numeros.push_back(novoNumero);
    }
    if (propria) conn.Commit();
  } catch (...) {
    // Rolls back what this call started, then passes the error on. The second test covers a
    // failure that already ended the transaction.
    if (propria && conn.InTransaction()) conn.Rollback();
    throw;
  }
  return r;
}

// Moves a title into approval: mode 'F' sets 'N', awaiting approval, and another mode sets 'P',
// pending. Returns an empty string when done, or the reason for refusing, in which case nothing is
// updated. It handles no transaction itself, so the change follows the one the caller has on this
// connection.
std::string SolicitaAprovacao(db::Connection& conn, double chave, char modo) {
  auto st = conn.Prepare(
      "SELECT DATA_BAIXA, SITUACAO_APROVACAO FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE");
  st->SetParam("CHAVE", Variant(chave));
  st->Execute();
  if (!st->Next()) return "Título " + FormatFloat("0", chave) + " não encontrado.";
  // Settlement is tested first, so a title both settled and awaiting approval is refused for being
  // settled.
  const bool baixado = !st->Value(0).IsNull();
  const std::string letra = st->Value(1).AsString();
  st->Close();
  if (baixado) return "Operação não permitida! O Título já foi baixado.";
  if (letra == "N") {
    return "Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo "
           "processo de Aprovação para Reabrir e realizar novas alterações!.";
  }
  // The previous approval's date and user are wiped together with the letter, so a title sent
  // round again does not show the old approver.
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = :SITUACAO, "
      "DATA_APROVACAO = NULL, USUARIO_APROVACAO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
      {Variant(std::string(1, modo == 'F' ? 'N' : 'P')), Variant(chave)});
  return {};
}

// Finds the ledger account whose CONTA equals the commitment code, in the given company or in the
// company that has it as a branch. If several match, the one with the lowest code wins through the
// ORDER BY. When none matches, the result keeps its initial values, with Achou not set.
ContaContabil LeContaContabil(db::Connection& conn, const Variant& empenho,
                              const Variant& empresa) {
  auto st = conn.Prepare(
      "SELECT CC.CODIGO_CONTA_CONTABIL, NVL(CC.POSSUI_CENTRO_CUSTO, 0), "
      "(SELECT COUNT(*) FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O "
      "WHERE O.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL), "
      "(SELECT MAX(O.CODIGO_OBJETO_CUSTO) FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O "
      "WHERE O.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) "
      "FROM KAPRO_GER.EMPENHO E INNER JOIN KAPRO_FIS.CONTA_CONTABIL CC "
      "ON CC.CONTA = E.CODIGO_EMPENHO AND (CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN "
      "(SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)) "
      "WHERE E.CODIGO_EMPENHO = :EMPENHO ORDER BY CC.CODIGO_CONTA_CONTABIL");
  st->SetParam("EMPRESA", empresa);
  st->SetParam("EMPENHO", empenho);
  st->Execute();
  ContaContabil c;
  if (st->Next()) {
    c.Achou = true;
    c.Codigo = st->Value(0);
    c.PossuiCentroCusto = static_cast<int>(st->Value(1).AsInteger());
    c.PossuiObjetoCusto = static_cast<int>(st->Value(2).AsInteger());
    // PossuiObjetoCusto is a count, not a flag. With exactly one cost object, MAX is that object
    // and it can be suggested. With two or more, MAX would be an arbitrary choice, so the user has
    // to pick.
    if (c.PossuiObjetoCusto == 1) c.ObjetoCusto = st->Value(3);
  }
  st->Close();
  if (!c.ObjetoCusto.IsNullOrEmpty())
    c.DescricaoObjetoCusto = BuscaValorCampo(conn, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO",
                                             "CODIGO_OBJETO_CUSTO", "", c.ObjetoCusto);
  return c;
}

// Uses the same link between commitment and account as LeContaContabil, but accepts less: the
// commitment must be active and of the financial type, and the account must have no child
// accounts. LeContaContabil can therefore find an account that is refused here.
bool ContaContabilValida(db::Connection& conn, const Variant& empenho, const Variant& empresa) {
  auto st = conn.Prepare(
      "SELECT 1 FROM KAPRO_GER.EMPENHO E INNER JOIN KAPRO_FIS.CONTA_CONTABIL CC "
      "ON CC.CONTA = E.CODIGO_EMPENHO AND (CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN "
      "(SELECT F.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)) "
      "WHERE E.CODIGO_EMPENHO = :EMPENHO AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 "
      "AND KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0");
  st->SetParam("EMPRESA", empresa);
  st->SetParam("EMPENHO", empenho);
  st->Execute();
  const bool valida = st->Next();
  st->Close();
  return valida;
}

// A parameter that is missing or empty counts as 0 days.
int DiasEmissaoTituloAvulso(db::Connection& conn) {
  const Variant v = conn.SelectValue(
      "SELECT VALOR_N FROM KAPRO_FIS.PARAMETRO_CONTABIL "
      "WHERE NOME = 'p$dias_emissao_titulo_avulso'");
  return v.IsNullOrEmpty() ? 0 : static_cast<int16_t>(v.AsInteger());
}

// Checks that a title tied to a supplier advance does not take the total above the advance. The
// amount paid, the other titles of the advance and this title's value together may reach the limit
// but not pass it: with a limit of 1000, 300 paid and 500 in other titles, 200.00 is accepted and
// 200.01 refused. An empty string means accepted.
std::string VerificaAdiantamento(db::Connection& conn, double adiantamento, double chave,
                                 double valor) {
  auto st = conn.Prepare(
      "SELECT ROUND(NVL((SELECT SUM(NVL(V.VALOR_PAGO, 0)) FROM KAPRO_MAT.VENCIMENTOS_NOTA V "
      "WHERE V.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR), 0), 2), "
      "ROUND(NVL((SELECT SUM(T.VALOR) FROM KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO R "
      "INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER "
      "WHERE R.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR "
      "AND R.SEQUENCIAL_TITULO_RECEBER <> :CHAVE), 0), 2), A.DATA_CRIACAO, "
      "A.VALOR_ADIANTAMENTO FROM KAPRO_FIN.ADIANTAMENTO_FORNECEDOR A "
      "WHERE A.ID_ADIANTAMENTO_FORNECEDOR = :ADIANTAMENTO");
  // The title being checked is left out of the sum, because its stored value may be the old one;
  // valor, the value now on the form, takes its place. Otherwise editing a title would count it
  // twice.
  st->SetParam("CHAVE", Variant(chave));
  st->SetParam("ADIANTAMENTO", Variant(adiantamento));
  st->Execute();
  // An advance that does not exist sets no limit, so the title is accepted.
  if (!st->Next()) {
    st->Close();
    return {};
  }
  const double pago = st->Value(0).AsFloat();
  const double titulos = st->Value(1).AsFloat();
  const Variant criacao = st->Value(2);
  const double limite = st->Value(3).IsNullOrEmpty() ? 0 : st->Value(3).AsFloat();
  st->Close();
  // The sums are rounded before they are compared because binary fractions are inexact: 0.10 and
  // 0.20 add up to slightly more than 0.30, and without rounding a limit of 0.30 would refuse
  // them.
  if (Arredonda(2, valor + Arredonda(2, pago + titulos)) <= Arredonda(2, limite)) return {};
  return "Este título pertence a um Adiantamento de Fornecedores do dia " +
         (criacao.IsNullOrEmpty() ? std::string() : DateToStr(criacao.AsDateTime())) +
         ".A somatória dos ressarcimentos: " + FormatFloat("####0.00", titulos + valor) +
         " com valor compensado :" + FormatFloat("####0.00", pago) +
         ", ultrapassa o valor do adiantamento:" + FormatFloat("####0.00", limite) +
         ". Por Favor, verifique!";
}

std::string MensagemEntidadeInativa(const std::string& papel) {
  return "Atenção! Esse " + papel +
         " encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
}

// Returns why an entity cannot be used on a title: first that its code is not registered, then
// that it is inactive. Empty means it can be used. Reading the key column by the key itself is the
// existence test, and a code that is null or empty ends up as not registered, shown blank in the
// message.
std::string RecusaEntidade(db::Connection& conn, const char* tabela, const char* chave,
                           const Variant& codigo, const std::string& papel) {
  if (BuscaValorCampo(conn, tabela, chave, chave, "", codigo).IsNullOrEmpty())
    return MensagemCodigoNaoCadastrado(papel, codigo.IsNullOrEmpty() ? "" : codigo.AsString());
  return EntidadeCadastroInativa(conn, tabela, chave, codigo) ? MensagemEntidadeInativa(papel) : "";
}

// The permission is compared as text with "1", so another value denies. It is read from the
// database at each call, so a changed permission takes effect without signing in again.
bool PodeAlterarTitulo(db::Connection& conn) {
  const Variant v = BuscaValorCampo(conn, "KAPRO_RH.FUNCIONARIO", "ALTERAR_TITULO", "USERNAME", "",
                                    Variant(UsuarioBanco(conn)));
  return v.AsString() == "1";
}

// Validates the bank and account of the title in q and fills in the fields that follow from them.
// estado remembers the last accepted pair, so an unchanged account is not looked up again. Returns
// an empty string when accepted. On a refusal estado is left as it was, so the next attempt is
// still compared with the last good pair.
std::string ValidaContaCorrente(db::Connection& conn, data::DataSet& q, ContaValidada& estado) {
  data::Field& banco = q.FieldByName("CODIGO_BANCO");
  data::Field& conta = q.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
  auto limpa = [&](std::initializer_list<const char*> campos) {
    for (const char* c : campos) q.FieldByName(c).Clear();
  };
  // Reads the fields when it is called, not when it is defined, so it stores the pair after the
  // changes made below. That matters for a correspondent account: the swapped pair is remembered,
  // and the next validation sees no change and does not swap again.
  auto aceita = [&] {
    estado.AntigoBanco = banco.AsFloat();
    estado.AntigaConta = conta.AsFloat();
    return std::string();
  };
  // A settled title keeps its account as it is, with no checks and no rewriting.
  if (!q.FieldByName("DATA_BAIXA").IsNull()) return aceita();
  const bool mudou = conta.AsFloat() != estado.AntigaConta || banco.AsFloat() != estado.AntigoBanco;
  if (!q.FieldByName("NUMERO_CONTA").IsNull() && mudou) {
    auto st = conn.Prepare(
        "SELECT C.NOME_CONTA_CORRENTE, C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, "
        "A.CODIGO_BANCO, B.BANCO_CORRESPONDENTE, C.SEQ_CONTA_CORRESPONDENTE, "
        "CR.NUMERO_CONTA, AR.CODIGO_BANCO, C.CODIGO_EMPRESA "
        "FROM KAPRO_FIN.CONTA_CORRENTE C "
        "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
        "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
        "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CR "
        "ON CR.SEQUENCIAL_CONTA_CORRENTE = C.SEQ_CONTA_CORRESPONDENTE "
        "LEFT JOIN KAPRO_FIN.AGENCIA AR ON AR.SEQUENCIAL_AGENCIA = CR.SEQUENCIAL_AGENCIA "
        "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND A.CODIGO_BANCO = :BANCO");
    st->SetParam("CONTA", conta.Value());
    st->SetParam("BANCO", banco.Value());
    st->Execute();
    // The account must exist and belong to the bank informed, since the query filters on both. On
    // failure the account key and its name are cleared, so the title does not keep a pair that
    // does not match.
    if (!st->Next()) {
      limpa({"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE"});
      return "Conta corrente inválida ou não pertence ao banco informado!";
    }
    // Copied in the order of the SELECT: 0 name, 1 key, 2 number, 3 bank, 4 whether the bank works
    // through a correspondent, 5 to 7 key, number and bank of the correspondent account, 8
    // company. The steps below use these positions, so a change to the columns must be made in
    // both places.
    const std::vector<Variant> c = {st->Value(0), st->Value(1), st->Value(2),
                                    st->Value(3), st->Value(4), st->Value(5),
                                    st->Value(6), st->Value(7), st->Value(8)};
    st->Close();
    // When titles carry a local company, the account has to belong to that same company.
    if (estado.UtilizaEmpresaLocal &&
        c[8].AsFloat() != q.FieldByName("CODIGO_EMPRESA_LOCAL").AsFloat()) {
      limpa({"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE"});
      return "A Conta Corrente informada pertence a outra empresa. Por favor verifique!";
    }
    q.FieldByName("NOME_CONTA_CORRENTE").SetValue(c[0]);
    // An ordinary account: the bank does not use a correspondent, or the account names none, with
    // 0 counting as none. Correspondent fields left from an earlier choice are cleared.
    if (c[4].AsString() != "1" || c[5].IsNullOrEmpty() || c[5].AsFloat() == 0) {
      conta.SetValue(c[1]);
      limpa({"SEQ_CONTA_CORRESPONDENTE", "BANCO_CORRESPONDENTE"});
    } else {
      // The table name's letter at index 10 is the first after "KAPRO_FIN.", so 'B' stands for
      // BANCO, whose name column is NOME, and the other table uses NOME_CONTA_CORRENTE. A table
      // from a schema with a name of another length would break this test.
      auto nome = [&](const char* tabela, const char* chave, const Variant& valor) {
        return BuscaValorCampo(conn, tabela, tabela[10] == 'B' ? "NOME" : "NOME_CONTA_CORRENTE",
                               chave, "", valor);
      };
      // The accounts trade places: the title is collected through the correspondent, and the
      // account typed moves to the correspondent fields. Account 10 of bank 5 with correspondent
      // account 20 of bank 1 leaves the title with account 20 and bank 1, and 10 and 5 in
      // SEQ_CONTA_CORRESPONDENTE and BANCO_CORRESPONDENTE. The values come from c, so overwriting
      // conta and banco first loses nothing.
      conta.SetValue(c[5]);
      banco.SetValue(c[7]);
      q.FieldByName("NUMERO_CONTA").SetValue(c[6]);
      q.FieldByName("NOME_CONTA_CORRENTE")
          .SetValue(nome("KAPRO_FIN.CONTA_CORRENTE", "NUMERO_CONTA", c[6]));
      q.FieldByName("NOME_BANCO_CORRESPONDENTE")
          .SetValue(nome("KAPRO_FIN.BANCO", "CODIGO_BANCO", c[3]));
      q.FieldByName("NOME_CONTA_CORRES")
          .SetValue(nome("KAPRO_FIN.CONTA_CORRENTE", "NUMERO_CONTA", c[2]));
      q.FieldByName("SEQ_CONTA_CORRESPONDENTE").SetValue(c[1]);
      q.FieldByName("BANCO_CORRESPONDENTE").SetValue(c[3]);
      q.FieldByName("NUMERO_CONTA_CORRES").SetValue(c[2]);
    }
  } else if (conta.AsFloat() != estado.AntigaConta &&
             !q.FieldByName("BANCO_CORRESPONDENTE").IsNull()) {
    const Variant ativa = BuscaValorCampo(conn, "KAPRO_FIN.CONTA_CORRENTE", "ATIVA",
                                          "SEQUENCIAL_CONTA_CORRENTE", "", conta.Value());
    if (ativa.AsString() == "S") {
      conta.Clear();
      return "Número da conta inválido! Verifique!";
    }
  }
  // Erasing the number means the title has no account, so the keys and names that came with it go
  // too. The bank itself is kept, since a title may name a bank without an account.
  if (q.FieldByName("NUMERO_CONTA").IsNull()) {
    limpa({"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE", "NOME_BANCO_CORRESPONDENTE",
           "NOME_CONTA_CORRES", "SEQ_CONTA_CORRESPONDENTE", "BANCO_CORRESPONDENTE",
           "NUMERO_CONTA_CORRES"});
  }
  return aceita();
}

namespace {

using Regras = std::map<std::string, EstadoCampo>;
// The three date edits are always put in the same state, through Datas.
const char* const kDatas[] = {"RadiveDBDateTimeEdit1", "RadiveDBDateTimeEdit2",
                              "RadiveDBDateTimeEdit3"};

// Edit and its search button.
const std::map<std::string, std::string> kBotoes = {
    {"DBEdit2", "b_cliente"},       {"DBEdit3", "b_empenho"},  {"DBEdit16", "b_representante"},
    {"DBEdit15", "b_objeto_custo"}, {"DBEdit12", "B_Especie"}, {"DBEdit8", "b_Especie_Cobranca"},
    {"DBEdit27", "b_banco"},        {"DBEdit30", "b_empresa"}, {"DBEdit11", "b_Local"},
    {"DBEdit13", "b_indice"},       {"DBEdit14", "b_emitente"}};

// Sets the state of the listed edits and, with comBotao, of their search buttons: enabled when the
// edit is open or enabled, disabled when it is locked or disabled. Without that, a locked edit
// could still be changed by picking from its search. With comBotao false the button keeps the
// state it had. Entries already in the map are overwritten, so the order of calls decides.
void Poe(Regras& r, std::initializer_list<const char*> campos, EstadoCampo estado,
         bool comBotao = true) {
  for (const char* c : campos) {
    r[c] = estado;
    const auto b = kBotoes.find(c);
    if (comBotao && b != kBotoes.end())
      r[b->second] = estado == EstadoCampo::Aberto || estado == EstadoCampo::Habilitado
                         ? EstadoCampo::Habilitado
                         : EstadoCampo::Desabilitado;
  }
}
void Datas(Regras& r, EstadoCampo estado) {
  for (const char* d : kDatas) r[d] = estado;
}
// Under data replication the company is locked, and otherwise open; it applies to existing titles,
// since Insercao opens the company itself.
void RegraEmpresa(Regras& r, const EntradaRegras& e) {
  Poe(r, {"DBEdit30"}, e.ReplicacaoDados ? EstadoCampo::Travado : EstadoCampo::Aberto);
}
// The value stays open just while the outgoing invoice is open.
void RegraValor(Regras& r, const EntradaRegras& e) {
  Poe(r, {"DBEdit4"}, e.NotaSaidaAberta ? EstadoCampo::Aberto : EstadoCampo::Travado);
}
// The company names no default collection kind: interest and kind are locked, except on an
// imported invoice title, where client, agent, kind and interest stay open.
void RegraEspecieCobranca(Regras& r, const EntradaRegras& e) {
  // With a default kind the rules set earlier stand. Without one, this must run after the general
  // locks, because for an imported invoice title it reopens edits that RegrasEdicao and
  // TravaTitulo have just locked.
  if (!e.SemEspecieCobrancaPadrao) return;
  if (e.Origem == "F" && e.Integrado) {
    Poe(r, {"DBEdit2", "DBEdit16", "DBEdit8", "DBEdit6"}, EstadoCampo::Aberto);
  } else {
    Poe(r, {"DBEdit6", "DBEdit8"}, EstadoCampo::Travado);
  }
}
// A new title has nearly everything open. DBEdit11 and DBEdit14 get no entry here, so they are
// absent from the map unless a later rule sets them.
void Insercao(Regras& r) {
  Poe(r,
      {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit7", "DBEdit8",
       "DBEdit9", "DBEdit12", "DBEdit13", "DBEdit15", "DBEdit16", "DBEdit27", "DBEdit30"},
      EstadoCampo::Aberto);
  Datas(r, EstadoCampo::Aberto);
}

}  // namespace

// Gives the search button of an edit, or an empty string when it has none, from the same table
// that Poe uses.
std::string BotaoPesquisa(const std::string& controle) {
  const auto b = kBotoes.find(controle);
  return b == kBotoes.end() ? std::string() : b->second;
}

// Builds the state of the controls in layers: first a base set by origin and rights, then
// exceptions that overwrite parts of it. The last write wins, so moving a rule changes the result.
// A control missing from the map has no rule here.
std::map<std::string, EstadoCampo> RegrasEdicao(const EntradaRegras& e) {
  Regras r;
  // Insertion is tested before the origin, so a new title is open even with origin 'F' or 'M'. For
  // existing ones those two origins come before the user's right to alter, which therefore does
  // not unlock them.
  if (e.Inserindo) {
    Insercao(r);
  } else if (e.Origem == "F" || e.Origem == "M") {
    // The bank is opened without touching its button, unlike the rule for the collection bank
    // further down, which sets both.
    Poe(r, {"DBEdit27"}, EstadoCampo::Aberto, false);
    Poe(r, {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit15", "DBEdit16"}, EstadoCampo::Travado);
    Datas(r, EstadoCampo::Travado);
    Poe(r, {"DBEdit13"}, EstadoCampo::Desabilitado);
    RegraEmpresa(r, e);
    RegraValor(r, e);
    RegraEspecieCobranca(r, e);
  } else if (e.Origem == "P" || e.DireitoAlterar) {
    Poe(r,
        {"DBEdit1", "DBEdit3", "DBEdit4", "DBEdit6", "DBEdit8", "DBEdit12", "DBEdit13", "DBEdit15",
         "DBEdit16"},
        EstadoCampo::Aberto);
    Datas(r, EstadoCampo::Aberto);
    // Origin 'P' enters this branch even without the right to alter, but its client stays locked;
    // with the right and another origin, the client is open.
    Poe(r, {"DBEdit2"}, e.Origem == "P" ? EstadoCampo::Travado : EstadoCampo::Aberto);
    RegraEmpresa(r, e);
  } else {
    Poe(r,
        {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit6", "DBEdit8", "DBEdit13", "DBEdit15",
         "DBEdit16"},
        EstadoCampo::Travado);
    Datas(r, EstadoCampo::Travado);
    RegraEmpresa(r, e);
  }
  if (e.RegraBancoCobranca) {
    Poe(r, {"DBEdit27"}, e.BancoDaCobranca ? EstadoCampo::Desabilitado : EstadoCampo::Habilitado);
  }
  // An imported number reopens DBEdit1 even where the base set locked it, as for origins 'F' and
  // 'M'.
  if (e.NumeroImportado) Poe(r, {"DBEdit1"}, EstadoCampo::Aberto);
  if (e.Origem == "D") {
    Poe(r, {"DBEdit14"}, e.UtilizaEmitente ? EstadoCampo::Habilitado : EstadoCampo::Desabilitado);
  }
  // The index cannot change once there are settlements. The state of its button tells whether an
  // earlier rule left it open. count comes first because r[...] would insert an entry for a button
  // that has no rule.
  if (r.count("b_indice") && r["b_indice"] == EstadoCampo::Habilitado && e.TemBaixas)
    Poe(r, {"DBEdit13"}, EstadoCampo::Desabilitado);
  if (!e.Inserindo && e.Ressarcimento) Poe(r, {"DBEdit2"}, EstadoCampo::Travado);
  // A title with a shipping list has its client, local company and company disabled, even on
  // insertion. The radio group is enabled just when inserting with an origin other than 'F'.
  if (e.TemRomaneio) {
    Poe(r, {"DBEdit2", "DBEdit11", "DBEdit30"}, EstadoCampo::Desabilitado);
    r["RadiveDBRadioGroup1"] = EstadoCampo::Desabilitado;
  } else {
    r["RadiveDBRadioGroup1"] =
        e.Inserindo && e.Origem != "F" ? EstadoCampo::Habilitado : EstadoCampo::Desabilitado;
  }
  // Comes last so that the lock prevails: a manual title of origin 'D' that has left the pending
  // state is closed again, even for a user with the right to alter. The entries are merged one by
  // one, so controls that TravaTitulo does not mention, such as DBEdit14, keep their earlier
  // state.
  if (!e.Inserindo && e.Manual && e.Origem == "D" && e.SituacaoAprovacao != "P") {
    for (const auto& [campo, estado] : TravaTitulo(e)) r[campo] = estado;
  }
  return r;
}

// The set for a title that is past editing: number, client, agent and dates are locked and the
// index disabled, while the bank stays open. The result holds just the controls it decides, so it
// can be laid over the rules of RegrasEdicao.
std::map<std::string, EstadoCampo> TravaTitulo(const EntradaRegras& e) {
  Regras r;
  Poe(r, {"DBEdit1", "DBEdit2", "DBEdit16"}, EstadoCampo::Travado);
  r["DBEdit15"] = EstadoCampo::Travado;
  Poe(r, {"DBEdit27"}, EstadoCampo::Aberto, false);
  Poe(r, {"DBEdit13"}, EstadoCampo::Desabilitado);
  Datas(r, EstadoCampo::Travado);
  // Commitment and cost object stay open on a title of origin 'D' while approval is not mandatory;
  // where it is, changing them would alter what was approved.
  Poe(r, {"DBEdit3", "DBEdit15"},
      e.Origem == "D" && !e.AprovacaoObrigatoria ? EstadoCampo::Aberto : EstadoCampo::Travado);
  RegraEmpresa(r, e);
  // The value and collection kind rules follow the locks so that their exceptions hold here as
  // well: an open invoice still leaves the value open.
  RegraValor(r, e);
  RegraEspecieCobranca(r, e);
  return r;
}

}  // namespace kapro
