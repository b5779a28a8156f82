/*
 * Holds the queries and pages behind most tabs of the receivable title detail. The constructor
 * sets the SQL and builds the pages, Monta places them in the form's tab control, and Abre then
 * loads a title; Monta has to come first because Abre adds and removes tabs. Pages such as
 * conversions, comments and cancellations wait until MudouAba finds them active. The title's key
 * is read from the shared data source at each opening, so a change of title needs Abre again.
 * Fecha must run between titles, since LegendasMoeda appends currency symbols to captions.
 */
#include "receivables/titles/abas_titulo_receber.h"

#include <QEvent>
#include <QLayout>
#include <cmath>
#include <vector>

#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "receivables/titles/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "receivables/titles/boletos_titulo.h"

namespace kapro {

namespace {

// Both formats show a thousands separator, at least one digit before the decimal mark and two
// after it, so 0 is shown with two decimal zeros and 1234567.5 with two separators.
const char* const kDinheiro = "##,###,##0.00";
const char* const kValor = ",0.00";
// Key under which MudouAba stores the title's conversions in KAPRO.CLAUSULA_IN. The SQL of the
// origin titles repeats the number 50 as a literal, so the two have to change together or the
// origin grid reads another list.
constexpr int kChaveConversoes = 50;

// The detail form's tabs, in their order; a tab is put after those before it that exist.
const char* const kOrdemAbas[] = {"TabSheet1", "TabSheet5",    "TabBoleto", "TabSheet4",
                                  "TabSheet2", "TabConversao", "TabSerasa", "TabSheet7",
                                  "TabSheet3", "TabSheet6",    "TabSheet8", "TabSheet9"};

// Settlement history: bank, cheque, invoice, invoice awaiting approval and the settlement kept
// on the title itself. A receipt without a receiving currency was received in the national one.
const char* const kSqlBaixaMovimento =
    "SELECT /*PRG #4050*/ R.DATA, R.USUARIO, R.DATA_CRIACAO, R.CODIGO_TIPO_BAIXA AS TIPO_BAIXA,\n"
    " TB.DESCRICAO AS DESCRICAO_BAIXA, M.CODIGO_ESPECIE_MOVIMENTO AS ESPECIE,\n"
    " NVL(M.DOCUMENTO, '0') AS DOCUMENTO, NVL(M.DATA, R.DATA) AS DATA_LIQUIDACAO,\n"
    " NVL(AG.CODIGO_BANCO, 0) AS BANCO, NVL(AG.CODIGO_AGENCIA, '0') AS AGENCIA,\n"
    " NVL(CC.NUMERO_CONTA, '0') AS CONTA, R.VALOR_BRUTO AS VALOR,\n"
    " NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) AS ACRESCIMOS,\n"
    " NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) AS DESCONTOS, R.VALOR_LIQUIDO,\n"
    " KAPRO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(R.SEQUENCIAL_TITULO_RECEBER, TB.TIPO)\n"
    "  AS ID_TRANSACAO_LIQUIDACAO,\n"
    " (SELECT I.CIFRA FROM KAPRO_FIN.INDICE I WHERE I.CODIGO_INDICE = NVL(R.MOEDA_RECEBIMENTO,\n"
    "  (SELECT K.MOEDA_NACIONAL FROM KAPRO.CONFIG_KAPRO K))) AS CIFRA,\n"
    " R.VALOR_COTACAO, NULL AS NUMERO_COMPROVANTE_RETENCAO, NULL AS DATA_PAGAMENTO,\n"
    " ' ' AS NUMERO_FATURA, ' ' AS OBSERVACAO, 'Aprovação' AS SITUACAO,\n"
    " 'Receber' AS DESCRICAO_ORIGEM_LANCAMENTO\n"
    "FROM KAPRO_FIN.RECEBIMENTO_TITULO R\n"
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    "LEFT JOIN KAPRO_FIN.MOVIMENTO_BANCARIO M\n"
    " ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO\n"
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC\n"
    " ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE\n"
    "LEFT JOIN KAPRO_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
    "WHERE R.SEQUENCIAL_TITULO_RECEBER = :sequencial\n"
    "UNION ALL\n"
    "SELECT R.DATA, R.USUARIO, R.DATA_CRIACAO, R.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'PRE',\n"
    " TO_CHAR(CH.NUMERO_CHEQUE), NULL, CH.CODIGO_BANCO,\n"
    " NVL(AG.CODIGO_AGENCIA, CH.CODIGO_AGENCIA), CH.NUMERO_CONTA,\n"
    " R.VALOR_BRUTO, NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0),\n"
    " NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0), R.VALOR_LIQUIDO, TT.ID_TRANSACAO_LIQUIDACAO,\n"
    " (SELECT I.CIFRA FROM KAPRO_FIN.INDICE I WHERE I.CODIGO_INDICE = NVL(R.MOEDA_RECEBIMENTO,\n"
    "  (SELECT K.MOEDA_NACIONAL FROM KAPRO.CONFIG_KAPRO K))),\n"
    " R.VALOR_COTACAO, NULL, NULL, ' ', ' ', 'Aprovação', 'Receber'\n"
    "FROM KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE R\n"
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    "LEFT JOIN KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE L\n"
    " ON L.ID_RECEBIMENTO_TITULO_CHEQUE = R.ID_RECEBIMENTO_TITULO_CHEQUE\n"
    "LEFT JOIN KAPRO_FIN.CHEQUE_PRE CH ON CH.SEQUENCIAL_CHEQUE_PRE = L.SEQUENCIAL_CHEQUE_PRE\n"
    "LEFT JOIN KAPRO_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CH.SEQUENCIAL_AGENCIA\n"
    "LEFT JOIN KAPRO_FIN.TRANSACAO_BAIXAS_EFETUADAS BE\n"
    " ON BE.SEQUENCIAL_CHEQUE_PRE = CH.SEQUENCIAL_CHEQUE_PRE\n"
    "LEFT JOIN KAPRO_FIN.TRANSACAO_TIPO_BAIXA TT\n"
    " ON TT.ID_TRANSACAO_TIPO_BAIXA = BE.ID_TRANSACAO_TIPO_BAIXA\n"
    "WHERE R.SEQUENCIAL_TITULO_RECEBER = :sequencial\n";

// An invoice settlement, kept or awaiting approval, up to its situation.
const char* const kSqlBaixaFatura =
    "SELECT F.DATA, F.USUARIO, F.DATA_CRIACAO, F.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'FAT',\n"
    " T.NUMERO_TITULO, NULL, 0, ' ', '0', F.VALOR_BRUTO,\n"
    " NVL(F.ACRESCIMO1, 0) + NVL(F.ACRESCIMO2, 0), NVL(F.DESCONTO1, 0) + NVL(F.DESCONTO2, 0),\n"
    " F.VALOR_LIQUIDO,\n"
    " KAPRO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(F.SEQUENCIAL_TITULO_RECEBER, TB.TIPO),\n"
    " (SELECT I.CIFRA FROM KAPRO_FIN.INDICE I, KAPRO.CONFIG_KAPRO K WHERE I.CODIGO_INDICE =\n"
    "  CASE WHEN T.CODIGO_INDICE IN (K.MOEDA_ESTRANGEIRA2, K.MOEDA_ESTRANGEIRA1)\n"
    "  THEN T.CODIGO_INDICE ELSE K.MOEDA_NACIONAL END),\n"
    " F.VALOR_COTACAO, F.NUMERO_COMPROVANTE_RETENCAO, F.DATA_PAGAMENTO, F.NUMERO_FATURA,\n"
    " SUBSTR(F.OBSERVACAO, 1, 240), ";
// Tail shared by both invoice branches. It needs the settlement table under the alias F and ends
// right after the title condition, so that the branch for invoices awaiting approval can add its
// own AND.
const char* const kSqlFaturaTitulo =
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T\n"
    " ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER\n"
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA\n"
    "WHERE F.SEQUENCIAL_TITULO_RECEBER = :sequencial";

// Covers a title settled without any receipt record: the row appears only if none of the three
// receipt tables knows the title, otherwise the same settlement would be listed twice. The closing
// ORDER BY applies to the whole union, by date and then by the ninth column, the bank, so this
// part has to stay last.
const char* const kSqlBaixaTitulo =
    "SELECT T.DATA_BAIXA, T.USUARIO_BAIXA, T.DATA_CRIACAO, T.CODIGO_TIPO_BAIXA, TB.DESCRICAO,\n"
    " 'BAI', T.NUMERO_TITULO, NULL, 0, ' ', '0', T.VALOR, 0, 0, T.VALOR_RECEBIDO,\n"
    " KAPRO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(T.SEQUENCIAL_TITULO_RECEBER, TB.TIPO),\n"
    " I.CIFRA, 0, NULL, NULL, ' ', ' ', 'Aprovação', 'Receber'\n"
    "FROM KAPRO_FIN.TITULO_RECEBER T\n"
    "LEFT JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = T.CODIGO_TIPO_BAIXA\n"
    "LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
    "WHERE T.SEQUENCIAL_TITULO_RECEBER = :sequencial AND T.DATA_BAIXA IS NOT NULL\n"
    " AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.RECEBIMENTO_FATURA X\n"
    "  WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)\n"
    " AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.RECEBIMENTO_TITULO X\n"
    "  WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)\n"
    " AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE X\n"
    "  WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)\n"
    "ORDER BY 1, 9";

// Joins five branches into one history: bank, cheque, stored invoice, invoice awaiting approval,
// and the title's own settlement. The invoice text stops before its last two columns, so each use
// here supplies the situation and the origin. A UNION matches columns by position and takes their
// names from the first branch, so a new column must be added to all of them at the same place.
std::string SqlBaixa() {
  return std::string(kSqlBaixaMovimento) + "\nUNION ALL\n" + kSqlBaixaFatura +
         "'Aprovação',\n"
         " CASE WHEN NVL(F.ORIGEM_LANCAMENTO, 'LTR') = 'LTR' THEN 'Receber' ELSE 'Pagar' END\n"
         "FROM KAPRO_FIN.RECEBIMENTO_FATURA F\n" +
         kSqlFaturaTitulo + "\nUNION ALL\n" + kSqlBaixaFatura +
         "'Aguardando Aprovação', 'Receber'\n"
         "FROM KAPRO_GER.RECEBIMENTO_FATURA_WF F\n" +
         kSqlFaturaTitulo + " AND F.SITUACAO = 'P'\nUNION ALL\n" + kSqlBaixaTitulo;
}

// The foreign receiving currencies of the title's first two bank receipts (in the order of
// their movements) and the currency symbols of the summary's captions.
const char* const kSqlConfigKapro =
    "SELECT /*PRG #4050*/ X.*, N.CIFRA AS CIFRA_NACIONAL, E1.CIFRA AS CIFRA_ESTRANGEIRA1,\n"
    " E2.CIFRA AS CIFRA_ESTRANGEIRA2, I1.CIFRA AS CIFRA_INTERNACIONAL1,\n"
    " I2.CIFRA AS CIFRA_INTERNACIONAL2\n"
    "FROM (SELECT C.MOEDA_NACIONAL, C.MOEDA_ESTRANGEIRA1, C.MOEDA_ESTRANGEIRA2,\n"
    " NVL(C.CONTA_MOEDA_INTERNACIONAL, 0) AS CONTA_MOEDA_INTERNACIONAL,\n"
    " (SELECT M.MOEDA_RECEBIMENTO FROM (SELECT R.MOEDA_RECEBIMENTO,\n"
    "   ROW_NUMBER() OVER (ORDER BY R.SEQUENCIAL_MOVIMENTO_BANCARIO) AS N\n"
    "   FROM KAPRO_FIN.RECEBIMENTO_TITULO R\n"
    "   WHERE R.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber\n"
    "   AND R.MOEDA_RECEBIMENTO <> (SELECT K.MOEDA_NACIONAL FROM KAPRO.CONFIG_KAPRO K)) M\n"
    "  WHERE M.N = 1) AS MOEDA_INTERNACIONAL1,\n"
    " (SELECT M.MOEDA_RECEBIMENTO FROM (SELECT R.MOEDA_RECEBIMENTO,\n"
    "   ROW_NUMBER() OVER (ORDER BY R.SEQUENCIAL_MOVIMENTO_BANCARIO) AS N\n"
    "   FROM KAPRO_FIN.RECEBIMENTO_TITULO R\n"
    "   WHERE R.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber\n"
    "   AND R.MOEDA_RECEBIMENTO <> (SELECT K.MOEDA_NACIONAL FROM KAPRO.CONFIG_KAPRO K)) M\n"
    "  WHERE M.N = 2) AS MOEDA_INTERNACIONAL2\n"
    " FROM KAPRO.CONFIG_KAPRO C) X\n"
    "LEFT JOIN KAPRO_FIN.INDICE N ON N.CODIGO_INDICE = X.MOEDA_NACIONAL\n"
    "LEFT JOIN KAPRO_FIN.INDICE E1 ON E1.CODIGO_INDICE = X.MOEDA_ESTRANGEIRA1\n"
    "LEFT JOIN KAPRO_FIN.INDICE E2 ON E2.CODIGO_INDICE = X.MOEDA_ESTRANGEIRA2\n"
    "LEFT JOIN KAPRO_FIN.INDICE I1 ON I1.CODIGO_INDICE = X.MOEDA_INTERNACIONAL1\n"
    "LEFT JOIN KAPRO_FIN.INDICE I2 ON I2.CODIGO_INDICE = X.MOEDA_INTERNACIONAL2";

// Settled net amounts of the title by currency: per source a row of national (N), first and
// second foreign (E1, E2), first and second receiving currency (I1, I2) and reference (D)
// amounts. A receipt without a receiving currency counts as national. An invoice settlement
// without a quotation (none, or 0) has no reference amount.
const char* const kSqlResumo =
    "SELECT /*PRG #4050*/ NVL(SUM(S.N), 0) AS VALOR_LIQUIDO_N,\n"
    " CASE WHEN NVL(C.CONTA_MOEDA_INTERNACIONAL, 0) = 0 AND NVL(SUM(S.E1), 0) <> 0\n"
    "  THEN SUM(S.E1) ELSE NVL(SUM(S.I1), 0) END AS VALOR_LIQUIDO_E1,\n"
    " CASE WHEN NVL(C.CONTA_MOEDA_INTERNACIONAL, 0) = 0 AND NVL(SUM(S.E2), 0) <> 0\n"
    "  THEN SUM(S.E2) ELSE NVL(SUM(S.I2), 0) END AS VALOR_LIQUIDO_E2,\n"
    " NVL(SUM(S.D), 0) AS VALOR_LIQUIDO_DOLAR\n"
    "FROM KAPRO.CONFIG_KAPRO C, (\n"
    "SELECT CASE WHEN M.MOEDA = K.MOEDA_NACIONAL THEN M.VALOR_LIQUIDO ELSE 0 END AS N,\n"
    " CASE WHEN M.MOEDA = K.MOEDA_ESTRANGEIRA1 THEN M.VALOR_LIQUIDO ELSE 0 END AS E1,\n"
    " CASE WHEN M.MOEDA = K.MOEDA_ESTRANGEIRA2 THEN M.VALOR_LIQUIDO ELSE 0 END AS E2,\n"
    " CASE WHEN M.MOEDA = :moeda_internacional1 THEN M.VALOR_LIQUIDO ELSE 0 END AS I1,\n"
    " CASE WHEN M.MOEDA = :moeda_internacional2 THEN M.VALOR_LIQUIDO ELSE 0 END AS I2,\n"
    " CASE WHEN M.MOEDA = K.MOEDA_NACIONAL THEN M.VALOR_LIQUIDO ELSE 0 END AS D\n"
    "FROM (SELECT NVL(R.MOEDA_RECEBIMENTO, (SELECT MOEDA_NACIONAL FROM KAPRO.CONFIG_KAPRO))\n"
    "  AS MOEDA, R.VALOR_LIQUIDO FROM KAPRO_FIN.RECEBIMENTO_TITULO R\n"
    "  WHERE R.SEQUENCIAL_TITULO_RECEBER = :sequencial) M, KAPRO.CONFIG_KAPRO K\n"
    "UNION ALL\n"
    "SELECT CASE WHEN M.MOEDA IN (NVL(K.MOEDA_ESTRANGEIRA1, -1), NVL(K.MOEDA_ESTRANGEIRA2, -1))\n"
    "  THEN 0 ELSE M.VALOR_LIQUIDO END,\n"
    " CASE WHEN M.MOEDA = K.MOEDA_ESTRANGEIRA1 THEN M.VALOR_LIQUIDO ELSE 0 END,\n"
    " CASE WHEN M.MOEDA = K.MOEDA_ESTRANGEIRA2 THEN M.VALOR_LIQUIDO ELSE 0 END, 0, 0,\n"
    " CASE WHEN M.MOEDA IN (NVL(K.MOEDA_ESTRANGEIRA1, -1), NVL(K.MOEDA_ESTRANGEIRA2, -1))\n"
    "  THEN 0 ELSE M.VALOR_LIQUIDO END\n"
    "FROM (SELECT NVL(R.MOEDA_RECEBIMENTO, (SELECT MOEDA_NACIONAL FROM KAPRO.CONFIG_KAPRO))\n"
    "  AS MOEDA, R.VALOR_LIQUIDO FROM KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE R\n"
    "  WHERE R.SEQUENCIAL_TITULO_RECEBER = :sequencial) M, KAPRO.CONFIG_KAPRO K\n"
    "UNION ALL\n"
    "SELECT CASE WHEN MC.ID_MOVIMENTO_CONTRATO_CAMBIO IS NOT NULL\n"
    "   AND NVL(T.CODIGO_INDICE, -1) <> NVL(K.MOEDA_NACIONAL, -1)\n"
    "  THEN ROUND(MC.VALOR * MC.TAXA_CONVERSAO, 2)\n"
    "  WHEN NVL(T.CODIGO_INDICE, -1) IN (NVL(K.MOEDA_ESTRANGEIRA1, -2),\n"
    "   NVL(K.MOEDA_ESTRANGEIRA2, -2)) THEN 0 ELSE F.VALOR_LIQUIDO END,\n"
    " CASE WHEN T.CODIGO_INDICE = K.MOEDA_ESTRANGEIRA1 THEN F.VALOR_LIQUIDO ELSE 0 END,\n"
    " CASE WHEN T.CODIGO_INDICE = K.MOEDA_ESTRANGEIRA2 THEN F.VALOR_LIQUIDO ELSE 0 END, 0, 0,\n"
    " CASE WHEN NVL(T.CODIGO_INDICE, -1) IN (NVL(K.MOEDA_ESTRANGEIRA1, -2),\n"
    "   NVL(K.MOEDA_ESTRANGEIRA2, -2)) THEN 0\n"
    "  WHEN NVL(T.CODIGO_INDICE, 1) = 1 THEN F.VALOR_LIQUIDO\n"
    "  WHEN MC.ID_MOVIMENTO_CONTRATO_CAMBIO IS NOT NULL THEN MC.VALOR\n"
    "  ELSE F.VALOR_LIQUIDO / NULLIF(F.VALOR_COTACAO, 0) END\n"
    "FROM KAPRO_FIN.RECEBIMENTO_FATURA F\n"
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T\n"
    " ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER\n"
    "LEFT JOIN KAPRO_FIN.MOVIMENTO_CONTRATO_CAMBIO MC\n"
    " ON MC.ID_MOVIMENTO_CONTRATO_CAMBIO = F.ID_MOVIMENTO_CONTRATO_CAMBIO\n"
    "CROSS JOIN KAPRO.CONFIG_KAPRO K\n"
    "WHERE F.SEQUENCIAL_TITULO_RECEBER = :sequencial\n"
    ") S GROUP BY C.CONTA_MOEDA_INTERNACIONAL";

// The bordereau of the title while the title is in a portfolio of the catalogue.
const char* const kSqlBordero =
    "SELECT /*PRG #4050*/ B.SEQUENCIAL_BORDERO, B.SEQUENCIAL_AGENCIA, B.CODIGO_BANCO,\n"
    " B.CODIGO_EMPRESA_COLIGADA, B.CODIGO_FACTORING, B.CODIGO_EMPRESA, B.TAXA, B.DATA,\n"
    " B.CUSTO_REGISTRO, B.CODIGO_REPRESENTANTE,\n"
    " B.CODIGO_BANCO || ' ' || BC.NOME AS NOME_BANCO,\n"
    " T.CARTEIRA_ATUAL || ' ' || (SELECT MIN(CA.DESCRICAO) FROM KAPRO_FIN.CARTEIRA CA\n"
    "  WHERE CA.CODIGO_CARTEIRA = T.CARTEIRA_ATUAL) AS CARTEIRA,\n"
    " (SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER X\n"
    "  WHERE X.SEQUENCIAL_BORDERO = B.SEQUENCIAL_BORDERO) AS QTD_TITULOS,\n"
    " CASE WHEN AG.SEQUENCIAL_AGENCIA IS NULL THEN ''\n"
    "  ELSE 'Agência: ' || AG.CODIGO_AGENCIA || ' ' || CC.NOME_CONTA_CORRENTE END\n"
    "  AS CONTA_CORRENTE,\n"
    " CASE WHEN PF.ID_PRODUTO_FINANCEIRO IS NULL THEN ''\n"
    "  ELSE PF.ID_PRODUTO_FINANCEIRO || ' - ' || PF.DESCRICAO END AS PRODUTO_FINANCEIRO,\n"
    " 0 AS VALOR_TAXA_BANCO, NVL(B.VALOR_BRUTO, 0) AS VALOR_BRUTO,\n"
    " NVL(B.VALOR_JUROS, 0) AS VALOR_JUROS, NVL(B.VALOR_TARIFA, 0) AS VALOR_TARIFA,\n"
    " NVL(B.RECOMPRA, 0) AS RECOMPRA, NVL(B.OUTRAS_TAXAS, 0) AS OUTRAS_TAXAS,\n"
    " NVL(B.VALOR_LIQUIDO, 0) AS VALOR_LIQUIDO,\n"
    " B.CODIGO_FACTORING || ' ' || FA.RAZAO_SOCIAL AS FACTORING\n"
    "FROM KAPRO_FIN.BORDERO B\n"
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T\n"
    " ON T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER\n"
    "LEFT JOIN KAPRO_FIN.BANCO BC ON BC.CODIGO_BANCO = B.CODIGO_BANCO\n"
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC\n"
    " ON CC.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
    "LEFT JOIN KAPRO_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
    "LEFT JOIN KAPRO_FIN.PRODUTO_FINANCEIRO PF\n"
    " ON PF.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO\n"
    "LEFT JOIN KAPRO_FIN.FACTORING FA ON FA.CODIGO_FACTORING = B.CODIGO_FACTORING\n"
    "WHERE B.SEQUENCIAL_BORDERO = :SEQUENCIAL\n"
    " AND EXISTS (SELECT 1 FROM KAPRO_FIN.CARTEIRA CA WHERE CA.CODIGO_CARTEIRA = T.CARTEIRA_ATUAL)";

// The title's instructions with their kind, remittance, return and approval trail.
const char* const kSqlInstrucao =
    "SELECT /*PRG #4050*/ I.DATA, I.DATA_CRIACAO, I.CODIGO_INSTRUCAO_COBRANCA, I.USUARIO,\n"
    " I.COMPLEMENTO, I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_TITULO_RECEBER,\n"
    " NVL(I.USUARIO_CRIACAO, I.USUARIO) AS USERNAME, I.SITUACAO_APROVACAO,\n"
    " I.ID_BOLETIM_OCORRENCIA_DEV, I.OBSERVACAO, SUBSTR(I.OBSERVACAO, 1, 250) AS "
    "OBSERVACAO_MOSTRAR,\n"
    " C.DESCRICAO, C.NECESSITA_APROVACAO, C.CAMPO_MODIFICACAO, R.NUMERO_REMESSA,\n"
    " R.DATA AS DATA_REMESSA, RT.DATA AS DATA_RETORNO, I.SEQUENCIAL_RETORNO,\n"
    " (SELECT MAX(A.USUARIO) FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO A\n"
    "  WHERE A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = 'V'\n"
    "  AND A.DATA = (SELECT MAX(B.DATA) FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO B\n"
    "  WHERE B.SEQUENCIAL_INSTRUCAO_RECEBER = A.SEQUENCIAL_INSTRUCAO_RECEBER AND B.TIPO = 'V'))\n"
    "  AS USUARIO_VISTO,\n"
    " (SELECT TO_CHAR(MAX(A.DATA), 'DD/MM/YYYY HH24:MI:SS') FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO "
    "A\n"
    "  WHERE A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = 'V')\n"
    "  AS DATA_VISTO,\n"
    " (SELECT MAX(A.USUARIO) FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO A\n"
    "  WHERE A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = 'A'\n"
    "  AND A.DATA = (SELECT MAX(B.DATA) FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO B\n"
    "  WHERE B.SEQUENCIAL_INSTRUCAO_RECEBER = A.SEQUENCIAL_INSTRUCAO_RECEBER AND B.TIPO = 'A'))\n"
    "  AS USUARIO_APROVACAO,\n"
    " (SELECT TO_CHAR(MAX(A.DATA), 'DD/MM/YYYY HH24:MI:SS') FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO "
    "A\n"
    "  WHERE A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = 'A')\n"
    "  AS DATA_APROVACAO\n"
    "FROM KAPRO_FIN.INSTRUCAO_TITULO I\n"
    "INNER JOIN KAPRO_FIN.INSTRUCAO_COBRANCA C\n"
    " ON C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA\n"
    "LEFT JOIN KAPRO_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA\n"
    "LEFT JOIN KAPRO_FIN.RETORNO RT ON RT.SEQUENCIAL_RETORNO = I.SEQUENCIAL_RETORNO\n"
    "WHERE I.SEQUENCIAL_TITULO_RECEBER = :sequencial\n"
    "ORDER BY I.DATA_CRIACAO, I.SEQUENCIAL_INSTRUCAO_RECEBER";

// Finds the conversions in which the title took part on either side. UNION drops a conversion
// found twice, and the ascending order matters: MudouAba takes the last row, the highest number,
// as the one whose destination titles are shown.
const char* const kSqlConversao =
    "SELECT /*PRG #4050*/ SEQUENCIAL_CONVERSAO FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER\n"
    "WHERE SEQUENCIAL_TITULO_ORIGEM = :sequencial\n"
    "UNION SELECT SEQUENCIAL_CONVERSAO FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER\n"
    "WHERE SEQUENCIAL_TITULO_DESTINO = :sequencial ORDER BY 1";

// Has no parameter. The conversions come from the helper table, which MudouAba empties and fills
// right before opening this query, so opening it on its own would show whatever the list held
// before.
const char* const kSqlOrigem =
    "SELECT /*PRG #4050*/ I.SEQUENCIAL_ITEM_CONVERSAO, I.SEQUENCIAL_CONVERSAO,\n"
    " I.SEQUENCIAL_TITULO_ORIGEM, I.ORIGEM, I.TIPO_BAIXA, T.DATA_VENCIMENTO, T.VALOR,\n"
    " T.CODIGO_ESPECIE, T.NUMERO_TITULO, T.CODIGO_EMPENHO, T.CODIGO_INDICE, IX.MASCARA,\n"
    " IX.DESCRICAO AS DESCRICAO_INDICE, T.CODIGO_EMPRESA, T.CODIGO_REPRESENTANTE,\n"
    " T.ID_ESPECIE_COBRANCA, T.CODIGO_BANCO\n"
    "FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER I\n"
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T\n"
    " ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_ORIGEM\n"
    "LEFT JOIN KAPRO_FIN.INDICE IX ON IX.CODIGO_INDICE = T.CODIGO_INDICE\n"
    "WHERE I.SEQUENCIAL_CONVERSAO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 50)\n"
    "ORDER BY T.CODIGO_EMPRESA, I.SEQUENCIAL_TITULO_ORIGEM";

// Takes a single conversion, unlike the origin query, which covers the whole list. A null
// parameter matches nothing and gives an empty grid.
const char* const kSqlDestino =
    "SELECT /*PRG #4050*/ I.SEQUENCIAL_ITEM_CONVERSAO, I.SEQUENCIAL_CONVERSAO,\n"
    " I.SEQUENCIAL_TITULO_DESTINO, V.CODIGO_EMPRESA_LOCAL, V.CODIGO_EMPRESA,\n"
    " V.DESCRICAO_INDICE, V.MASCARA, V.CODIGO_ESPECIE, V.NUMERO_TITULO, V.DATA_VENCIMENTO,\n"
    " V.VALOR\n"
    "FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER I\n"
    "INNER JOIN KAPRO_FIN.V_TITULO_RECEBER V\n"
    " ON V.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_DESTINO\n"
    "WHERE I.SEQUENCIAL_CONVERSAO = :sequencial_conversao\n"
    "ORDER BY V.CODIGO_EMPRESA, I.SEQUENCIAL_TITULO_DESTINO";

// The titles of the title's boleto item; when the title is in several, the newest item.
const char* const kSqlOrigemSerasa =
    "SELECT /*PRG #4050*/ T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER,\n"
    " IX.DESCRICAO AS DESCRICAO_INDICE, T.CODIGO_ESPECIE, T.NUMERO_TITULO, T.DATA_VENCIMENTO,\n"
    " T.VALOR\n"
    "FROM KAPRO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D\n"
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T\n"
    " ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER\n"
    "LEFT JOIN KAPRO_FIN.INDICE IX ON IX.CODIGO_INDICE = T.CODIGO_INDICE\n"
    "WHERE D.ID_SERASA_PEFIN_ITEM = (SELECT MAX(D2.ID_SERASA_PEFIN_ITEM)\n"
    " FROM KAPRO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D2\n"
    " INNER JOIN KAPRO_FIN.SERASA_PEFIN_ITEM I ON I.ID_SERASA_PEFIN_ITEM = "
    "D2.ID_SERASA_PEFIN_ITEM\n"
    " WHERE D2.SEQUENCIAL_TITULO_RECEBER = :sequencial AND I.INDICADOR_TIPO_COMUNICADO = 'B')\n"
    "ORDER BY T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER";

// Lists all items of type B that include the title, in ascending order, while the origin query
// above it is limited to the newest of them.
const char* const kSqlBoletoSerasa =
    "SELECT /*PRG #4050*/ I.CODIGO_EMPRESA, I.DATA_EMISSAO, I.DATA_VENCIMENTO, I.VALOR_BOLETO,\n"
    " I.ID_ESPECIE_COBRANCA, I.ID_SERASA_PEFIN_ITEM, I.SEQUENCIAL_TITULO_GERADO,\n"
    " I.NUMERO_TITULO, I.NUMERO_TITULO_BANCO, I.DATA_BASE, P.DATA_FECHAMENTO,\n"
    " P.USUARIO_FECHAMENTO, P.NUMERO_REMESSA\n"
    "FROM KAPRO_FIN.SERASA_PEFIN_ITEM I\n"
    "INNER JOIN KAPRO_FIN.SERASA_PEFIN P ON P.ID_SERASA_PEFIN = I.ID_SERASA_PEFIN\n"
    "WHERE I.INDICADOR_TIPO_COMUNICADO = 'B' AND I.ID_SERASA_PEFIN_ITEM IN\n"
    " (SELECT D.ID_SERASA_PEFIN_ITEM FROM KAPRO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D\n"
    "  WHERE D.SEQUENCIAL_TITULO_RECEBER = :sequencial)\n"
    "ORDER BY I.ID_SERASA_PEFIN_ITEM";

// The whole comment is read (a change saves it whole); the grid shows its first 200
// characters.
const char* const kSqlComentario =
    "SELECT /*PRG #4050*/ DATA_OCORRENCIA, DATA_PROX_OCORRENCIA, COMENTARIO,\n"
    " SUBSTR(COMENTARIO, 1, 200) AS COMENTARIO_MOSTRAR, USUARIO, ID_COMENTARIO_TITULO_RECEBER,\n"
    " SEQUENCIAL_TITULO_RECEBER, ID_OCORRENCIA_TITULO_RECEBER, SEQUENCIAL_CHEQUE_PRE\n"
    "FROM KAPRO_FIN.COMENTARIO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial\n"
    "ORDER BY DATA_OCORRENCIA DESC";

// Destination titles of the conversions whose settlement type passes the commission of this
// title (an origin) on.
const char* const kSqlComissaoTransferida =
    "SELECT /*PRG #4050*/ V.NUMERO_TITULO, V.SEQUENCIAL_TITULO_RECEBER\n"
    "FROM KAPRO_FIN.V_TITULO_RECEBER V WHERE V.SEQUENCIAL_TITULO_RECEBER IN\n"
    " (SELECT D.SEQUENCIAL_TITULO_DESTINO FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER D\n"
    "  WHERE D.SEQUENCIAL_TITULO_DESTINO IS NOT NULL\n"
    "  AND D.SEQUENCIAL_TITULO_DESTINO <> :p_sequencial_titulo_origem\n"
    "  AND D.SEQUENCIAL_CONVERSAO IN (SELECT O.SEQUENCIAL_CONVERSAO\n"
    "   FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER O\n"
    "   INNER JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = O.TIPO_BAIXA\n"
    "   WHERE O.SEQUENCIAL_TITULO_ORIGEM = :p_sequencial_titulo_origem\n"
    "   AND TB.GERAR_ESTORNO_COMISSAO = 2))\n"
    "ORDER BY V.SEQUENCIAL_TITULO_RECEBER";

const char* const kSqlHistCancelamento =
    "SELECT /*PRG #4050*/ NUMERO_TITULO, DATA_CANCELAMENTO, USUARIO, DATA_BAIXA, VALOR\n"
    "FROM KAPRO_FIN.V_CANCELAMENTO_TIT_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE\n"
    "ORDER BY DATA_CANCELAMENTO";

// The format is optional; without one the column gets an empty display format.
ui::GridColumn Coluna(const std::string& nome, const std::string& campo, const std::string& legenda,
                      const std::string& formato = {}) {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, legenda);
  c.DisplayFormat = formato;
  return c;
}

// A value column with a footer total, both in the same format. The total becomes visible only in a
// grid that shows its footer, as those from GradeRodape do.
ui::GridColumn Soma(const std::string& nome, const std::string& campo, const std::string& legenda) {
  ui::GridColumn c = Coluna(nome, campo, legenda, kValor);
  c.Footer = ui::Summary::Sum;
  c.FooterFormat = kValor;
  return c;
}

// Builds a read-only grid that sorts when a title is clicked. Changes to the data go through the
// buttons beside the grid, not through its cells.
ui::DBGrid* Grade(const std::string& nome, QWidget* pai, data::DataSource* fonte,
                  std::vector<ui::GridColumn> colunas) {
  auto* g = new ui::DBGrid(nome, pai);
  g->SetDataSource(fonte);
  g->SetReadOnly(true);
  g->SortOnTitleClick = true;
  g->SetColumns(std::move(colunas));
  return g;
}

// Like Grade, but on the grid type with a footer. The footer is refreshed here while the queries
// are still closed, so MudouAba refreshes it again after it opens them; otherwise the totals would
// not follow the title.
ui::CxGrid* GradeRodape(const std::string& nome, QWidget* pai, data::DataSource* fonte,
                        std::vector<ui::GridColumn> colunas) {
  auto* g = new ui::CxGrid(nome, nome + "DBTV", pai);
  g->View->SetDataSource(fonte);
  g->View->SetReadOnly(true);
  g->View->SetColumns(std::move(colunas));
  g->ShowFooter = true;
  g->RefreshFooter();
  return g;
}

// Columns of a list of titles: company, key, index, species, number, due date and the value
// with its sum.
std::vector<ui::GridColumn> ColunasTitulos(const std::string& chave) {
  // Only the key's field differs between the lists, so it is a parameter; the other field names
  // have to exist in each query bound to these columns.
  return {Coluna("colEmpresa", "CODIGO_EMPRESA", "Empresa"),
          Coluna("colChave", chave, "Chave"),
          Coluna("colIndice", "DESCRICAO_INDICE", "Índice"),
          Coluna("colEspecie", "CODIGO_ESPECIE", "Espécie"),
          Coluna("colNumero", "NUMERO_TITULO", "Número Título"),
          Coluna("colVencimento", "DATA_VENCIMENTO", "Vencimento"),
          Soma("colValor", "VALOR", "Valor")};
}

// A captioned group around a grid.
QWidget* Grupo(const std::string& nome, const std::string& legenda, QWidget* grade) {
  // The group takes the parent the given widget has at this moment. A panel created without a
  // parent therefore gives a group without one, until an outer layout takes it in.
  auto* grupo = new ui::GroupBox(nome, legenda, grade->parentWidget());
  return ui::Lay(grupo, ui::Column({ui::Grow(grade)}));
}

// Keeps a panel over the whole of the widget it covers.
class Cobre : public QObject {
 public:
  // The filter is a child of the panel, so Qt destroys it together with the panel, and Qt drops
  // the event filter of a destroyed object by itself. Nobody else has to keep or delete it.
  Cobre(QWidget* painel, QWidget* coberto) : QObject(painel), painel_(painel) {
    coberto->installEventFilter(this);
  }
  // Reacts to resizes only. The result is false so that the covered widget still gets the event
  // and arranges its own contents.
  bool eventFilter(QObject* coberto, QEvent* evento) override {
    if (evento->type() == QEvent::Resize)
      painel_->setGeometry(static_cast<QWidget*>(coberto)->rect());
    return false;
  }

 private:
  QWidget* painel_;
};

// Compares values by their text, so a number 1 from the database equals Variant(1) whatever its
// numeric type. Null and empty text count as the same: two of them are equal, and one against a
// filled value is different.
bool Igual(const Variant& a, const Variant& b) {
  if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() == b.IsNullOrEmpty();
  return a.AsString() == b.AsString();
}

}  // namespace

AbasTituloReceber::AbasTituloReceber(db::Connection& conn, data::DataSource& titulo, ui::Form& form)
    : Q_Instrucao(&conn),
      Q_Bordero(&conn),
      Q_Baixa(&conn),
      Q_ConfigKapro(&conn),
      Q_Resumo(&conn),
      Q_Conversao(&conn),
      Q_Origem(&conn),
      Q_Destino(&conn),
      Q_OrigemSerasa(&conn),
      Q_BoletoSerasa(&conn),
      Q_Indice(&conn),
      Q_Comentario(&conn),
      QParametroVenda(&conn),
      Q_Comissao_Transferida(&conn),
      Q_HistCancelamentoBaixa(&conn),
      conn_(conn),
      titulo_(titulo),
      form_(form) {
  Q_Instrucao.SQL.SetText(kSqlInstrucao);
  Q_Bordero.SQL.SetText(kSqlBordero);
  Q_Baixa.SQL.SetText(SqlBaixa());
  Q_ConfigKapro.SQL.SetText(kSqlConfigKapro);
  Q_Resumo.SQL.SetText(kSqlResumo);
  Q_Conversao.SQL.SetText(kSqlConversao);
  Q_Origem.SQL.SetText(kSqlOrigem);
  Q_Destino.SQL.SetText(kSqlDestino);
  Q_OrigemSerasa.SQL.SetText(kSqlOrigemSerasa);
  Q_BoletoSerasa.SQL.SetText(kSqlBoletoSerasa);
  Q_Indice.SQL.SetText("SELECT CODIGO_INDICE, DESCRICAO FROM KAPRO_FIN.INDICE ORDER BY DESCRICAO");
  Q_Comentario.SQL.SetText(kSqlComentario);
  Q_HistCancelamentoBaixa.SQL.SetText(kSqlHistCancelamento);
  Q_Comissao_Transferida.SQL.SetText(kSqlComissaoTransferida);
  // Created under the form for now; Monta moves it onto the commission page once the tab control
  // is known.
  Pnl_ComissaoConversao = new ui::Panel("Pnl_ComissaoConversao", &form_);
  Lbl_TituloConversao = new ui::Label("Lbl_TituloConversao", "", Pnl_ComissaoConversao);
  Lbl_TituloConversao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ui::Lay(Pnl_ComissaoConversao,
          ui::Column(
              {ui::Caption("Label_ComissaoConversao", "Comissão transferida para o(s) Título(s)"),
               ui::Grow(Lbl_TituloConversao)}));
  // A Qt child widget normally lets its parent's background through. The panel lies over the
  // commission page, so without its own background the controls beneath would show between its
  // lines.
  Pnl_ComissaoConversao->setAutoFillBackground(true);
  Pnl_ComissaoConversao->hide();

  TabSheet5 = new ui::Panel("TabSheet5", nullptr);
  DBGrid2 = Grade("DBGrid2", TabSheet5, &DSQ_Instrucao_Titulo,
                  {Coluna("colChave", "SEQUENCIAL_INSTRUCAO_RECEBER", "Chave"),
                   Coluna("colData", "DATA", "Data", "dd/mm/yyyy hh:nn"),
                   Coluna("colUsuario", "USERNAME", "Usuário"),
                   Coluna("colInstrucao", "CODIGO_INSTRUCAO_COBRANCA", "Instrução"),
                   Coluna("colDescricao", "DESCRICAO", "Descrição"),
                   Coluna("colComplemento", "COMPLEMENTO", "Complemento"),
                   Coluna("colObservacao", "OBSERVACAO_MOSTRAR", "Observação"),
                   Coluna("colRemessa", "NUMERO_REMESSA", "Remessa"),
                   Coluna("colRetorno", "SEQUENCIAL_RETORNO", "Retorno"),
                   Coluna("colDataRemessa", "DATA_REMESSA", "Data Remessa"),
                   Coluna("colDataRetorno", "DATA_RETORNO", "Data Retorno"),
                   Coluna("colUsuarioVisto", "USUARIO_VISTO", "Usuário Visto"),
                   Coluna("colDataVisto", "DATA_VISTO", "Data Visto"),
                   Coluna("colUsuarioAprovacao", "USUARIO_APROVACAO", "Usuário Aprovação"),
                   Coluna("colDataAprovacao", "DATA_APROVACAO", "Data Aprovação"),
                   Coluna("colDataCriacao", "DATA_CRIACAO", "Data Criação")});
  DBGrid2->setToolTip("Duplo clique para mostrar a observação");
  // Has to come before the layout below, which places the three instruction buttons.
  MontaInstrucoes();
  ui::Lay(TabSheet5, ui::Row({ui::Grow(DBGrid2), ui::Column({b_add_instrucao, b_mod_Instrucao,
                                                             b_del_instrucao, ui::Stretch()})}));

  MontaNegociacao();
  MontaHistorico();
  MontaConversao();
  MontaSerasa();
  MontaLucroPerda();

  TabSheet6 = new ui::Panel("TabSheet6", nullptr);
  DBGrid4 = Grade(
      "DBGrid4", TabSheet6, &Ds_Comentario,
      {Coluna("colDataOcorrencia", "DATA_OCORRENCIA", "Data", "dd/mm/yyyy hh:nn"),
       Coluna("colComentario", "COMENTARIO_MOSTRAR", "Comentário"),
       Coluna("colProxOcorrencia", "DATA_PROX_OCORRENCIA", "Próx. Acompanhamento", "dd/mm/yyyy"),
       Coluna("colUsuarioComentario", "USUARIO", "Usuário")});
  b_add_adiciona = new ui::Button("b_add_adiciona", "Adiciona", TabSheet6);
  b_Mod_Comentario = new ui::Button("b_Mod_Comentario", "Modifica", TabSheet6);
  b_Mod_Comentario->setToolTip("O comentário só poderá ser alterado pelo mesmo usuário que criou.");
  b_Del_comentario = new ui::Button("b_Del_comentario", "Exclui", TabSheet6);
  b_Del_comentario->setToolTip(
      "A exclusão só será possível caso os paramêtros de venda estejam configurados.");
  ui::Lay(TabSheet6, ui::Row({ui::Grow(DBGrid4), ui::Column({b_add_adiciona, b_Mod_Comentario,
                                                             b_Del_comentario, ui::Stretch()})}));
  // The form is the context of the connection, so Qt cuts it when the form is destroyed and the
  // handler is not called after that. RunAction wraps the click in the form's own way of running
  // an action.
  QObject::connect(b_add_adiciona, &QPushButton::clicked, &form_,
                   [this] { form_.RunAction([this] { b_add_adicionaClick(); }); });
  QObject::connect(b_Mod_Comentario, &QPushButton::clicked, &form_,
                   [this] { form_.RunAction([this] { b_Mod_ComentarioClick(); }); });
  QObject::connect(b_Del_comentario, &QPushButton::clicked, &form_,
                   [this] { form_.RunAction([this] { b_exclui_comentarioClick(); }); });
  // A double click does the same as the modify button, including its check of who wrote the
  // comment.
  DBGrid4->OnDblClick = [this] { form_.RunAction([this] { b_Mod_ComentarioClick(); }); };
  DBGrid2->OnDblClick = [this] { form_.RunAction([this] { DBGrid2DblClick(); }); };
  // With cached updates the changes stay in memory until they are applied, and the update object
  // then supplies the statements set below. This is needed because the query has a calculated
  // column, the shortened comment, which belongs to no table column.
  Q_Comentario.SetCachedUpdates(true);
  Q_Comentario.SetUpdateObject(&Upd_Comentario);
  Upd_Comentario.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIN.COMENTARIO_TITULO_RECEBER (ID_COMENTARIO_TITULO_RECEBER,\n"
      " SEQUENCIAL_TITULO_RECEBER, DATA_OCORRENCIA, DATA_PROX_OCORRENCIA, COMENTARIO, USUARIO,\n"
      " ID_OCORRENCIA_TITULO_RECEBER, SEQUENCIAL_CHEQUE_PRE)\n"
      "VALUES (:ID_COMENTARIO_TITULO_RECEBER, :SEQUENCIAL_TITULO_RECEBER, :DATA_OCORRENCIA,\n"
      " :DATA_PROX_OCORRENCIA, :COMENTARIO, :USUARIO, :ID_OCORRENCIA_TITULO_RECEBER,\n"
      " :SEQUENCIAL_CHEQUE_PRE)");
  // An edit writes only the next follow-up date and the text; author, moment and title stay as
  // they were on insertion. The OLD_ prefix names the key as it was read, so the row is found by
  // its stored value.
  Upd_Comentario.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.COMENTARIO_TITULO_RECEBER SET DATA_PROX_OCORRENCIA = "
      ":DATA_PROX_OCORRENCIA,\n COMENTARIO = :COMENTARIO\n"
      "WHERE ID_COMENTARIO_TITULO_RECEBER = :OLD_ID_COMENTARIO_TITULO_RECEBER");
  Upd_Comentario.DeleteSQL.SetText(
      "DELETE FROM KAPRO_FIN.COMENTARIO_TITULO_RECEBER\n"
      "WHERE ID_COMENTARIO_TITULO_RECEBER = :OLD_ID_COMENTARIO_TITULO_RECEBER");
  // Completes each new comment with what the user does not type: key, moment, author and title.
  // The author comes from the same function that b_Mod_ComentarioClick and
  // b_exclui_comentarioClick compare with later, so the two sides must keep using one source.
  Q_Comentario.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_COMENTARIO_TITULO_RECEBER")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_COMENTARIO_TITULO_RECEBER"));
    q.FieldByName("DATA_OCORRENCIA").SetAsDateTime(ui::Env().Now());
    q.FieldByName("USUARIO").SetAsString(UsuarioBanco(conn_));
    q.FieldByName("SEQUENCIAL_TITULO_RECEBER").SetValue(Chave());
  };
  // The outer join keeps the company's parameters even if the user is not on its collection list;
  // in that case U.USUARIO is null, and the deletion rule reads that null as not listed.
  QParametroVenda.SQL.SetText(
      "SELECT /*PRG #4050*/ P.BO_PERMITE_USUARIO_EXCLUIR, P.BO_PERMITE_OUTROS_EXCLUIR, U.USUARIO\n"
      "FROM KAPRO_VEN.PARAMETROS P\n"
      "LEFT JOIN KAPRO_VEN.PARAMETROS_USUARIO_COBRANCA U\n"
      " ON U.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND U.USUARIO = :USUARIO\n"
      "WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");

  TabSheet9 = new ui::Panel("TabSheet9", nullptr);
  ui::GridColumn titulo_cancelado = Coluna("colTitulo", "NUMERO_TITULO", "Título");
  titulo_cancelado.Visible = false;
  DBGridCancelamento =
      Grade("DBGridCancelamento", TabSheet9, &DS_HistCancelamentoBaixa,
            {titulo_cancelado, Coluna("colCancelamento", "DATA_CANCELAMENTO", "Cancelamento"),
             Coluna("colUsuarioCancelamento", "USUARIO", "Usuário"),
             Coluna("colBaixa", "DATA_BAIXA", "Baixa"),
             Coluna("colValorCancelado", "VALOR", "Valor", kValor)});
  ui::Lay(TabSheet9, ui::Column({ui::Grow(DBGridCancelamento)}));
  // Pairs each page with its caption, because a page taken out of the tab control loses its
  // caption there. The list must hold just the pages built by this class at this point, and they
  // must already exist: Monta takes its length as the number of pages to insert and adds the
  // form's own afterwards.
  legendas_ = {{TabSheet5, "Instruções"},
               {TabSheet4, "Negociação"},
               {TabSheet2, "Histórico Recebimento"},
               {TabConversao, "Conversão"},
               {TabSerasa, "Serasa/PEFIN"},
               {TabSheet7, "Lucros e Perdas"},
               {TabSheet6, "Comentários"},
               {TabSheet9, "Hist. Cancelamento Baixa"}};
}

// Builds the bordereau page, bound to DS_Bordero. Abre decides whether it is shown at all, since a
// title without a bordereau has nothing to put in it.
void AbasTituloReceber::MontaNegociacao() {
  TabSheet4 = new ui::Panel("TabSheet4", nullptr);
  ui::Binder b{&DS_Bordero};
  cxRB_Factoring = new ui::CheckBox("cxRB_Factoring", "Factoring", TabSheet4);
  // This box and the bank one are disabled because they are indicators: the handler at the end of
  // this method ticks them from the opened bordereau.
  cxRB_Factoring->setEnabled(false);
  cxRB_Banco = new ui::CheckBox("cxRB_Banco", "Banco", TabSheet4);
  cxRB_Banco->setEnabled(false);
  dbckbTitRetornaCartCobranca = new ui::DBCheckBox(
      "dbckbTitRetornaCartCobranca", "Título retornado para a Carteira de Cobrança", TabSheet4);
  // Bound to the title and not to the bordereau like the rest of the page, because the return to
  // the collection portfolio is a column of the title.
  dbckbTitRetornaCartCobranca->SetDataSource(&titulo_);
  dbckbTitRetornaCartCobranca->SetDataField("RETORNADO_CARTEIRA_COBRANC");
  dbckbTitRetornaCartCobranca->setEnabled(false);
  // Names each control after its field, so a field used twice on this page would give two controls
  // of the same name.
  auto texto = [&](const std::string& campo, int largura) {
    return ui::Chars(b.Text("DBText" + campo, campo), largura);
  };
  auto* factoring = new ui::GroupBox("gbFactoring", "", TabSheet4);
  ui::Lay(factoring,
          ui::Column(
              {cxRB_Factoring,
               ui::Fields({{"lbFactoring", "Factoring ", {texto("FACTORING", 30)}},
                           {"lbTaxa", "Taxa ", {texto("TAXA", 14)}},
                           {"lbCustoRegistro", "Custo Registro ", {texto("CUSTO_REGISTRO", 14)}}}),
               ui::Stretch()}));
  auto* banco = new ui::GroupBox("gbBanco", "", TabSheet4);
  ui::Lay(
      banco,
      ui::Column(
          {cxRB_Banco,
           ui::Fields(
               {{"lbBanco", "Banco ", {texto("NOME_BANCO", 30)}},
                {"lbContaCorrente", "Conta Corrente ", {texto("CONTA_CORRENTE", 30)}},
                {"lbProdutoFinanceiro", "Produto Financeiro ", {texto("PRODUTO_FINANCEIRO", 30)}},
                {"lbValorBruto", "Valor Bruto ", {texto("VALOR_BRUTO", 14)}},
                {"lbTaxaBanco", "Taxa ", {texto("VALOR_TAXA_BANCO", 14)}},
                {"lbJuros", "Juros ", {texto("VALOR_JUROS", 14)}},
                {"lbTarifa", "Tarifa ", {texto("VALOR_TARIFA", 14)}},
                {"lbRecompra", "Recompra ", {texto("RECOMPRA", 14)}},
                {"lbOutrasTaxas", "Outras Taxas ", {texto("OUTRAS_TAXAS", 14)}},
                {"lbValorLiquido", "Valor Líquido ", {texto("VALOR_LIQUIDO", 14)}}}),
           ui::Stretch()}));
  ui::Lay(TabSheet4,
          ui::Column(
              {ui::Row({ui::Fields({{"lbBordero", "Borderô", {texto("SEQUENCIAL_BORDERO", 10)}},
                                    {"lbData", "Data ", {texto("DATA", 10)}}}),
                        ui::Fields(
                            {{"lbCarteira", "Carteira ", {texto("CARTEIRA", 24)}},
                             {"lbQtdTitulos", "Quantidade Títulos ", {texto("QTD_TITULOS", 6)}}}),
                        ui::Stretch()}),
               ui::Row({ui::Grow(factoring), ui::Grow(banco)}), dbckbTitRetornaCartCobranca,
               ui::Stretch()}));
  // Runs at each opening. Formats the amounts, then clears both boxes before choosing, so that the
  // tick of the previous title does not remain when the new one has no bordereau.
  Q_Bordero.AfterOpen = [this](data::DataSet& q) {
    for (const char* campo :
         {"TAXA", "CUSTO_REGISTRO", "VALOR_TAXA_BANCO", "VALOR_BRUTO", "VALOR_JUROS",
          "VALOR_TARIFA", "RECOMPRA", "OUTRAS_TAXAS", "VALOR_LIQUIDO"})
      q.FieldByName(campo).DisplayFormat = kDinheiro;
    cxRB_Factoring->setChecked(false);
    cxRB_Banco->setChecked(false);
    // A bordereau with an affiliated company ticks neither box. Otherwise the bank is tested
    // first: with both codes filled only the bank is ticked, and factoring needs an empty bank
    // code.
    if (q.IsEmpty() || !q.FieldByName("CODIGO_EMPRESA_COLIGADA").IsNull()) return;
    if (!q.FieldByName("CODIGO_BANCO").IsNull())
      cxRB_Banco->setChecked(true);
    else if (!q.FieldByName("CODIGO_FACTORING").IsNull())
      cxRB_Factoring->setChecked(true);
  };
}

// Builds the settlement history with its summary below: the national amounts, the quotation, and
// the amounts in the title's own currency. The amounts are plain labels, not bound controls, so
// they change only when MostraResumo runs.
void AbasTituloReceber::MontaHistorico() {
  TabSheet2 = new ui::Panel("TabSheet2", nullptr);
  DBGrid1 = Grade("DBGrid1", TabSheet2, &DS_Baixa,
                  {Coluna("colRecebimento", "DATA", "Recebimento"),
                   Coluna("colCreditoConta", "DATA_LIQUIDACAO", "Crédito Conta"),
                   Coluna("colTipoBaixa", "TIPO_BAIXA", "Tipo Baixa"),
                   Coluna("colDescricaoBaixa", "DESCRICAO_BAIXA", "Descrição"),
                   Coluna("colEspecie", "ESPECIE", "Espécie"),
                   Coluna("colDocumento", "DOCUMENTO", "Documento"),
                   Coluna("colBanco", "BANCO", "Banco"),
                   Coluna("colAgencia", "AGENCIA", "Agência"),
                   Coluna("colConta", "CONTA", "Conta"),
                   Coluna("colSituacao", "SITUACAO", "Situação"),
                   Coluna("colTransacao", "ID_TRANSACAO_LIQUIDACAO", "Código Transação"),
                   Coluna("colMoeda", "CIFRA", "Moeda"),
                   Coluna("colValor", "VALOR", "Valor", kDinheiro),
                   Coluna("colAcrescimos", "ACRESCIMOS", "Acréscimos", kDinheiro),
                   Coluna("colDescontos", "DESCONTOS", "Descontos", kDinheiro),
                   Coluna("colValorLiquido", "VALOR_LIQUIDO", "Valor Líquido", kDinheiro),
                   Coluna("colCotacao", "VALOR_COTACAO", "Cotação", kDinheiro),
                   Coluna("colUsuario", "USUARIO", "Usuário"),
                   Coluna("colDataCriacao", "DATA_CRIACAO", "Data Criação"),
                   Coluna("colComprovante", "NUMERO_COMPROVANTE_RETENCAO", "Comprov. Retenção"),
                   Coluna("colDataPagto", "DATA_PAGAMENTO", "Data Pagto"),
                   Coluna("colFatura", "NUMERO_FATURA", "Fatura"),
                   Coluna("colObservacao", "OBSERVACAO", "Observação"),
                   Coluna("colOrigem", "DESCRICAO_ORIGEM_LANCAMENTO", "Origem")});

  Q_Baixa.AfterOpen = [](data::DataSet& q) {
    for (const char* campo : {"VALOR", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_COTACAO"})
      q.FieldByName(campo).DisplayFormat = kDinheiro;
  };
  // Creates an amount label and files it in Valores under its column name. MostraResumo and
  // LegendasMoeda look labels up by these names, so a renamed key has to be renamed there as well.
  auto valor = [&](const std::string& coluna) {
    auto* l = new ui::Label("lbl" + coluna, "", TabSheet2);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::SetChars(l, 14);
    Valores[coluna] = l;
    return l;
  };
  pMoedaNacional = new ui::Panel("pMoedaNacional", TabSheet2);
  lbMoedaNacional = new ui::Label("lbMoedaNacional", "Moeda Nacional", pMoedaNacional);
  LbNacional = new ui::Label("LbNacional", "Liquidado", pMoedaNacional);
  LbEstrangeira1 = new ui::Label("LbEstrangeira1", "Liquidado", pMoedaNacional);
  LbEstrangeira2 = new ui::Label("LbEstrangeira2", "Liquidado", pMoedaNacional);
  // The reference amount stands on both foreign rows, yet Valores holds one label per key. The
  // second copy therefore has its own key, VALOR_LIQUIDO_DOLAR_2, which is no column of the query;
  // MostraResumo fills it from VALOR_LIQUIDO_DOLAR.
  ui::Lay(pMoedaNacional,
          ui::Column(
              {lbMoedaNacional,
               ui::Fields(
                   {{"lbOriginal", "Original", {valor("VALOR_CONVERTIDO")}},
                    {"lbEmAberto", "Em Aberto", {valor("VALOR_ABERTO")}},
                    {"lbAtualizado", "Atualizado", {valor("VALOR_ATUALIZADO")}},
                    {LbNacional, {valor("VALOR_LIQUIDO_N")}},
                    {LbEstrangeira1, {valor("VALOR_LIQUIDO_E1"), valor("VALOR_LIQUIDO_DOLAR")}},
                    {LbEstrangeira2, {valor("VALOR_LIQUIDO_E2"), valor("VALOR_LIQUIDO_DOLAR_2")}}}),
               ui::Stretch()}));
  pMoedaEstrangeira = new ui::Panel("pMoedaEstrangeira", TabSheet2);
  // Left empty because LegendasMoeda puts the currency symbol of the title here.
  lbMoedaEstrangeira = new ui::Label("lbMoedaEstrangeira", "", pMoedaEstrangeira);
  ui::Lay(pMoedaEstrangeira,
          ui::Column(
              {lbMoedaEstrangeira,
               ui::Fields({{"lbTotalConvertido", "Original", {valor("VALOR_TOTAL_CONVERTIDO")}},
                           {"lbAtualizadoDolar", "Atualizado", {valor("VALOR_ATUALIZADO_DOLAR")}},
                           {"lbAbertoDolar", "Em Aberto", {valor("VALOR_ABERTO_DOLAR")}}}),
               ui::Stretch()}));
  pCotacao = new ui::Panel("pCotacao", TabSheet2);
  ui::Lay(pCotacao, ui::Column({ui::Fields({{"lbCotacaoHoje", "Cotação", {valor("COTACAO_HOJE")}},
                                            {"lbValorCambio", "Câmbio", {valor("VALOR_CAMBIO")}}}),
                                ui::Stretch()}));
  // Left to right: the national panel, the quotation, the title's own currency.
  ui::Lay(TabSheet2, ui::Column({ui::Grow(DBGrid1), ui::Row({pMoedaNacional, pCotacao,
                                                             pMoedaEstrangeira, ui::Stretch()})}));
}

// Builds the two conversion grids from the same columns, each with its own key field. The
// destination list gets one more column in front, the local company, which only the destination
// query supplies.
void AbasTituloReceber::MontaConversao() {
  TabConversao = new ui::Panel("TabConversao", nullptr);
  grdOrigem = GradeRodape("grdOrigem", TabConversao, &DS_Origem,
                          ColunasTitulos("SEQUENCIAL_TITULO_ORIGEM"));
  std::vector<ui::GridColumn> destino = ColunasTitulos("SEQUENCIAL_TITULO_DESTINO");
  destino.insert(destino.begin(), Coluna("colLocal", "CODIGO_EMPRESA_LOCAL", "Local"));
  grdDestino = GradeRodape("grdDestino", TabConversao, &DS_Destino, std::move(destino));
  ui::Lay(TabConversao, ui::Column({ui::Grow(Grupo("gbOrigem", "Origem", grdOrigem)),
                                    ui::Grow(Grupo("gbDestino", "Destino", grdDestino))}));
}

void AbasTituloReceber::MontaSerasa() {
  TabSerasa = new ui::Panel("TabSerasa", nullptr);
  grdOrigemSerasa = GradeRodape("grdOrigemSerasa", TabSerasa, &DS_OrigemSerasa,
                                ColunasTitulos("SEQUENCIAL_TITULO_RECEBER"));
  grdDestinoSerasa =
      GradeRodape("grdDestinoSerasa", TabSerasa, &DS_BoletoSerasa,
                  {Coluna("colEmpresa", "CODIGO_EMPRESA", "Empresa"),
                   Coluna("colNumero", "NUMERO_TITULO", "Número Título"),
                   Coluna("colNumeroBanco", "NUMERO_TITULO_BANCO", "Número Título Banco"),
                   Coluna("colEmissao", "DATA_EMISSAO", "Emissão"),
                   Coluna("colVencimento", "DATA_VENCIMENTO", "Vencimento"),
                   Coluna("colValor", "VALOR_BOLETO", "Valor", kValor)});
  // None of these columns has a total, so the footer that GradeRodape turned on is turned off
  // again, and the refresh makes the grid take the change.
  grdDestinoSerasa->ShowFooter = false;
  grdDestinoSerasa->RefreshFooter();
  btnVisualizaBoletoSerasa = new ui::Button("btnVisualizaBoletoSerasa", "Visualiza", TabSerasa);
  btnVisualizaBoletoSerasa->OnClick = [this] { btnVisualizaBoletoSerasaClick(); };
  // The second group surrounds a panel and not the grid itself, so that the button stands inside
  // the group next to the grid.
  ui::Lay(TabSerasa,
          ui::Column(
              {ui::Grow(Grupo("gbOrigemSerasa", "Origem", grdOrigemSerasa)),
               ui::Grow(Grupo(
                   "gbDestinoSerasa", "Boleto Destino",
                   ui::Lay(new ui::Panel("pnlDestinoSerasa", nullptr),
                           ui::Row({ui::Grow(grdDestinoSerasa),
                                    ui::Column({btnVisualizaBoletoSerasa, ui::Stretch()})}))))}));
}

// Does nothing when the button is disabled or no item was found. The company comes from the title,
// with 0 for null. The query is read again afterwards so that the grid shows the item as it is
// stored once the call is over.
void AbasTituloReceber::btnVisualizaBoletoSerasaClick() {
  if (!btnVisualizaBoletoSerasa->isEnabled() || Q_BoletoSerasa.IsEmpty()) return;
  const Variant empresa = titulo_.GetDataSet()->FieldByName("CODIGO_EMPRESA").Value();
  VisualizaBoletoSerasa(conn_, Q_BoletoSerasa.FieldByName("ID_SERASA_PEFIN_ITEM").AsFloat(),
                        empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat());
  Reabre(Q_BoletoSerasa, "sequencial");
}

// These controls are bound to the title itself, so what is typed here becomes part of the title's
// pending edit and is saved or cancelled with it.
void AbasTituloReceber::MontaLucroPerda() {
  TabSheet7 = new ui::Panel("TabSheet7", nullptr);
  DBEditDataLucroPerda = new ui::DBEdit("DBEditDataLucroPerda", TabSheet7, ui::cls::TcxDBDateEdit);
  DBEditDataLucroPerda->SetDataSource(&titulo_);
  DBEditDataLucroPerda->SetDataField("DATA_LUCRO_PERDA");
  DBLookupComboBox3 = new ui::DBLookupComboBox("DBLookupComboBox3", TabSheet7);
  DBLookupComboBox3->SetDataSource(&titulo_);
  DBLookupComboBox3->SetDataField("CODIGO_INDICE_LUCRO_PERDA");
  // The list shows the description and stores the code. Its query does not depend on the title and
  // is opened by Abre, so before the first title the list is empty.
  DBLookupComboBox3->SetList(&DS_Indice, "CODIGO_INDICE", "DESCRICAO");
  // Qt emits activated only when the user picks an entry, not when the program changes it. Moving
  // to another title therefore does not recalculate a stored loss value.
  QObject::connect(DBLookupComboBox3, &QComboBox::activated, &form_,
                   [this] { form_.RunAction([this] { IndiceLucroPerdaExit(); }); });
  DBEditValorLucroPerda = new ui::DBEdit("DBEditValorLucroPerda", TabSheet7);
  DBEditValorLucroPerda->SetDataSource(&titulo_);
  DBEditValorLucroPerda->SetDataField("VALOR_LUCRO_PERDA");
  ui::Lay(TabSheet7,
          ui::Column(
              {ui::Fields({{"lbDataLucroPerda", "Data", {ui::Chars(DBEditDataLucroPerda, 10)}},
                           {"lbIndiceLucroPerda", "Índice", {ui::Chars(DBLookupComboBox3, 20)}},
                           {"lbValorLucroPerda", "Valor", {ui::Chars(DBEditValorLucroPerda, 14)}}}),
               ui::Stretch()}));
}

// Joins this class's pages with the tabs the form already has. It needs the complete tab control,
// because the captions of the form's tabs are read here and the commission page is searched by its
// object name.
void AbasTituloReceber::Monta(QTabWidget* pages) {
  pages_ = pages;
  // The transferred-commission panel covers the form's commission tab.
  for (int i = 0; i < pages->count(); ++i) {
    QWidget* comissao = pages->widget(i);
    if (comissao->objectName() != "TabSheet8") continue;
    // Qt hides a widget when its parent changes, and the explicit hide makes it stay hidden when
    // the page itself is shown. Only MudouAba brings the panel up.
    Pnl_ComissaoConversao->setParent(comissao);
    Pnl_ComissaoConversao->hide();
    // Needs no variable, since the new object belongs to the panel and goes with it.
    new Cobre(Pnl_ComissaoConversao, comissao);
  }
  // The form's own tabs keep their captions, to be put back where they stood.
  const size_t minhas = legendas_.size();
  for (int i = 0; i < pages->count(); ++i)
    legendas_.emplace_back(pages->widget(i), pages->tabText(i));
  for (size_t i = 0; i < minhas; ++i) MostraAba(legendas_[i].first, true);
}

// Shows or hides a page by putting it into the tab control or taking it out. Asking for the state
// it already has changes nothing, so Abre can call it for each title without checking first.
void AbasTituloReceber::MostraAba(QWidget* aba, bool visivel) {
  const int atual = pages_->indexOf(aba);
  if (!visivel) {
    // Qt only takes the page out of the control and does not delete it, so the same pointer can be
    // inserted again for the next title.
    if (atual >= 0) pages_->removeTab(atual);
    return;
  }
  if (atual >= 0) return;
  // Gives the fixed place of a page in kOrdemAbas. An unknown name gets a place after the last
  // known one, so such a page goes to the end.
  auto posicao = [](const QString& nome) {
    for (size_t i = 0; i < std::size(kOrdemAbas); ++i)
      if (nome == kOrdemAbas[i]) return static_cast<int>(i);
    return static_cast<int>(std::size(kOrdemAbas));
  };
  const int minha = posicao(aba->objectName());
  int indice = 0;
  // Walks past the tabs whose fixed place is lower than that of the new one. With TabSheet1,
  // TabSheet5 and TabSheet2 present, at places 0, 1 and 4, TabSheet4 with place 3 stops at index 2
  // and goes in front of TabSheet2. This relies on the tabs already standing in the fixed order.
  while (indice < pages_->count() && posicao(pages_->widget(indice)->objectName()) < minha)
    ++indice;
  // The caption comes from legendas_; a page not registered there is not inserted.
  for (const auto& [a, legenda] : legendas_)
    if (a == aba) pages_->insertTab(indice, aba, legenda);
}

// Read from the current row at each call and not kept, so the queries always follow the title on
// which the data source stands.
Variant AbasTituloReceber::Chave() const {
  return titulo_.GetDataSet()->FieldByName("CHAVE").Value();
}

// Closes, binds the title's key and opens again, which also drops the old rows and returns to the
// first one. The name of the parameter is passed in because the queries do not agree on it.
void AbasTituloReceber::Reabre(data::Query& q, const std::string& parametro) {
  q.Close();
  q.ParamByName(parametro).SetValue(Chave());
  q.Open();
}

// Loads the part of the detail needed for any title. The order matters at two points: the
// bordereau has to be open before its tab is decided, and AbreResumo has to run before
// LegendasMoeda, which reads the configuration query opened there.
void AbasTituloReceber::Abre() {
  data::DataSet& t = *titulo_.GetDataSet();
  Pnl_ComissaoConversao->hide();
  Reabre(Q_Instrucao, "sequencial");
  Reabre(Q_Baixa, "sequencial");
  Q_Bordero.Close();
  // A title without a bordereau passes null, which equals no row in SQL, so the query comes back
  // empty and the tab is hidden below.
  Q_Bordero.ParamByName("SEQUENCIAL").SetValue(t.FieldByName("SEQUENCIAL_BORDERO").Value());
  Q_Bordero.ParamByName("SEQUENCIAL_TITULO_RECEBER").SetValue(Chave());
  // The controls show the bordereau once its amounts have their format.
  Q_Bordero.DisableControls();
  Q_Bordero.Open();
  Q_Bordero.EnableControls();
  MostraAba(TabSheet4, !Q_Bordero.IsEmpty());
  AbreResumo();
  // The page appears only if the setting is 1; a missing setting differs from 1 and hides it.
  MostraAba(TabSheet7, Igual(LeConfiguracao(conn_, "controla_lucro_perda"), Variant(1)));
  // The observation rows belong to cooperatives.
  if (QWidget* observacoes = pages_->parentWidget()->findChild<QWidget*>("TabSheet3")) {
    const Variant cooperativa = LeConfiguracao(conn_, "codigo_cooperativa");
    MostraAba(observacoes, !cooperativa.IsNullOrEmpty() && cooperativa.AsFloat() > 0);
  }
  // The list of indexes is the same for any title, so it is read once and then kept open.
  if (!Q_Indice.Active()) Q_Indice.Open();
  LegendasMoeda();
}

// The configuration query comes first because it finds the foreign currencies in which the title
// was received, and these are parameters of the summary query. Opened the other way round, the
// summary would add up the currencies of the previous title.
void AbasTituloReceber::AbreResumo() {
  Reabre(Q_ConfigKapro, "sequencial_titulo_receber");
  Q_Resumo.Close();
  const bool config = !Q_ConfigKapro.IsEmpty();
  // Null stands for a currency that does not exist. In SQL no currency equals null, so the
  // matching column of the summary adds zeros instead of failing.
  Q_Resumo.ParamByName("moeda_internacional1")
      .SetValue(config ? Q_ConfigKapro.FieldByName("MOEDA_INTERNACIONAL1").Value()
                       : Variant::Null());
  Q_Resumo.ParamByName("moeda_internacional2")
      .SetValue(config ? Q_ConfigKapro.FieldByName("MOEDA_INTERNACIONAL2").Value()
                       : Variant::Null());
  Q_Resumo.ParamByName("sequencial").SetValue(Chave());
  Q_Resumo.Open();
  MostraResumo();
}

// Copies the amounts from the title's row and from Q_Resumo into the labels. The labels are not
// bound, so this has to run again whenever one of the two sources changes.
void AbasTituloReceber::MostraResumo() {
  data::DataSet& t = *titulo_.GetDataSet();
  // Leaves the label blank when the source is closed or empty, the column is missing or the value
  // is null, and so keeps no value apart from zero. A title with no settlement gives the grouped
  // summary query no row at all, so its settled amounts are blank, not 0.00.
  auto mostra = [&](const std::string& rotulo, data::DataSet& fonte, const std::string& coluna) {
    const data::Field* f = fonte.Active() && !fonte.IsEmpty() ? fonte.FindField(coluna) : nullptr;
    Valores[rotulo]->setText(f == nullptr || f->IsNull()
                                 ? QString()
                                 : QString::fromStdString(FormatFloat(kValor, f->AsFloat())));
  };
  // A title without its value in the national currency shows its face value.
  mostra("VALOR_CONVERTIDO", t, t.FindField("VALOR_CONVERTIDO") ? "VALOR_CONVERTIDO" : "VALOR");
  for (const char* c :
       {"VALOR_ABERTO", "VALOR_ATUALIZADO", "VALOR_TOTAL_CONVERTIDO", "VALOR_ATUALIZADO_DOLAR",
        "VALOR_ABERTO_DOLAR", "COTACAO_HOJE", "VALOR_CAMBIO"})
    mostra(c, t, c);
  for (const char* c :
       {"VALOR_LIQUIDO_N", "VALOR_LIQUIDO_E1", "VALOR_LIQUIDO_E2", "VALOR_LIQUIDO_DOLAR"})
    mostra(c, Q_Resumo, c);
  // The second foreign row repeats the reference amount under its own label.
  mostra("VALOR_LIQUIDO_DOLAR_2", Q_Resumo, "VALOR_LIQUIDO_DOLAR");
}

// Puts the currency symbols into the captions, decides which foreign rows and panels are visible,
// and records the outcome in LayoutResumo as a letter from A to E. It reads Q_ConfigKapro and the
// title's row, so both must already stand on the new title.
void AbasTituloReceber::LegendasMoeda() {
  data::DataSet& t = *titulo_.GetDataSet();
  // Appends to the caption instead of replacing it: Liquidado with the symbol X becomes Liquidado
  // (X). A second call without Fecha in between would add a second symbol.
  auto acrescenta = [](ui::Label* l, const Variant& cifra) {
    l->setText(l->text() + " (" + QString::fromStdString(cifra.AsString()) + ") ");
  };
  // Shows or hides a whole foreign row, the caption together with both amounts, so that no amount
  // is left standing without its caption.
  auto linhas = [&](bool primeira, bool segunda) {
    for (ui::Label* l :
         {LbEstrangeira1, Valores["VALOR_LIQUIDO_E1"], Valores["VALOR_LIQUIDO_DOLAR"]})
      l->setVisible(primeira);
    for (ui::Label* l :
         {LbEstrangeira2, Valores["VALOR_LIQUIDO_E2"], Valores["VALOR_LIQUIDO_DOLAR_2"]})
      l->setVisible(segunda);
  };
  // Without a configuration row there is no symbol to show, so both foreign rows are hidden and
  // the method ends before it touches the captions.
  if (Q_ConfigKapro.IsEmpty()) {
    linhas(false, false);
    LayoutResumo = 'A';
    return;
  }
  data::Query& c = Q_ConfigKapro;
  acrescenta(lbMoedaNacional, c.FieldByName("CIFRA_NACIONAL").Value());
  lbMoedaEstrangeira->setText(QString::fromStdString(t.FieldByName("CIFRA").AsString()));
  // The foreign-currency panels stand beside the national one for a title in another currency.
  ExibePaineisMoeda(
      !Igual(t.FieldByName("CODIGO_INDICE").Value(), c.FieldByName("MOEDA_NACIONAL").Value()));
  const Variant i1 = c.FieldByName("CIFRA_INTERNACIONAL1").Value();
  const Variant i2 = c.FieldByName("CIFRA_INTERNACIONAL2").Value();
  const bool conta = c.FieldByName("CONTA_MOEDA_INTERNACIONAL").AsInteger() == 1;
  const bool semInternacional = i1.IsNullOrEmpty() && i2.IsNullOrEmpty();
  // Layout A: no first foreign currency is configured, the international account setting is 0, and
  // the title has no receipt in a foreign currency. Nothing could fill the foreign rows, so both
  // are hidden.
  if (c.FieldByName("CIFRA_ESTRANGEIRA1").IsNull() &&
      c.FieldByName("CONTA_MOEDA_INTERNACIONAL").AsInteger() == 0 && semInternacional) {
    linhas(false, false);
    LayoutResumo = 'A';
    return;
  }
  // Layout B: the title has no foreign receipts and the account setting is not 1, so the rows are
  // named after the two foreign currencies of the configuration.
  if (!conta && semInternacional) {
    acrescenta(LbEstrangeira1, c.FieldByName("CIFRA_ESTRANGEIRA1").Value());
    acrescenta(LbEstrangeira2, c.FieldByName("CIFRA_ESTRANGEIRA2").Value());
    LayoutResumo = 'B';
    return;
  }
  // From here on the rows are named after the currencies actually received, the first two by order
  // of bank movement, and a row without a currency is hidden.
  if (!i1.IsNullOrEmpty()) acrescenta(LbEstrangeira1, i1);
  if (!i2.IsNullOrEmpty()) acrescenta(LbEstrangeira2, i2);
  linhas(!i1.IsNullOrEmpty(), !i2.IsNullOrEmpty());
  const int visiveis = (i1.IsNullOrEmpty() ? 0 : 1) + (i2.IsNullOrEmpty() ? 0 : 1);
  // One currency found gives D and two give C. None gives E, which is reached only with the
  // international account setting at 1, because the branches above have already returned for the
  // other cases without a foreign receipt.
  LayoutResumo = visiveis == 2 ? 'C' : visiveis == 1 ? 'D' : 'E';
}

// The national panel is always shown, the other two only together.
void AbasTituloReceber::ExibePaineisMoeda(bool exibe) {
  pMoedaNacional->show();
  pMoedaEstrangeira->setVisible(exibe);
  pCotacao->setVisible(exibe);
  // Alone, the national panel spans the room the three take together.
  int largura = 0;
  // The width comes from the layouts' size hints, which exist for hidden panels too. With hints of
  // 200, 120 and 180 the national panel gets at least 500. When all three are shown the sum stays
  // 0, which takes back a minimum left by an earlier title.
  if (!exibe)
    for (QWidget* p : {pMoedaNacional, pCotacao, pMoedaEstrangeira})
      largura += p->layout()->sizeHint().width();
  pMoedaNacional->setMinimumWidth(largura);
}

// Puts the captions back to the texts they had when built, because LegendasMoeda only appends to
// them. The caption of the foreign panel is missing here since it is replaced as a whole for each
// title.
void AbasTituloReceber::Fecha() {
  for (ui::Label* l : {LbNacional, LbEstrangeira1, LbEstrangeira2}) l->setText("Liquidado");
  lbMoedaNacional->setText("Moeda Nacional");
}

// Loads the page that has just become active, each time it does, so going back to a tab also
// refreshes it. The queries of pages that are not visited are not run for the title.
void AbasTituloReceber::MudouAba() {
  QWidget* ativa = pages_->currentWidget();
  // Hidden first in any case; the last branch shows it again if the commission page is active and
  // there is something to tell.
  Pnl_ComissaoConversao->hide();
  if (ativa == TabSheet6) Reabre(Q_Comentario, "sequencial");
  if (ativa == TabConversao) {
    Reabre(Q_Conversao, "sequencial");
    // Emptied before it is filled, or the conversions of the title viewed before would still count
    // as this title's own.
    LimpaClausulaIn(conn_, kChaveConversoes);
    // Ends up as the highest conversion number because the query is in ascending order. With
    // conversions 12, 15 and 20 the origin grid covers all three and the destination grid shows
    // those of 20. With none it stays null, and both grids are empty.
    Variant ultima = Variant::Null();
    for (Q_Conversao.First(); !Q_Conversao.Eof(); Q_Conversao.Next()) {
      ultima = Q_Conversao.FieldByName("SEQUENCIAL_CONVERSAO").Value();
      InsereClausulaIn(conn_, kChaveConversoes, ultima);
    }
    Q_Origem.Close();
    Q_Origem.Open();
    Q_Destino.Close();
    Q_Destino.ParamByName("sequencial_conversao").SetValue(ultima);
    Q_Destino.Open();
    // The totals do not follow the reopened queries by themselves, so both footers are refreshed
    // once the rows are there.
    grdOrigem->RefreshFooter();
    grdDestino->RefreshFooter();
  }
  if (ativa == TabSerasa) {
    Reabre(Q_OrigemSerasa, "sequencial");
    Reabre(Q_BoletoSerasa, "sequencial");
    grdOrigemSerasa->RefreshFooter();
    // The button depends on there being an item to view; its handler checks the same again.
    btnVisualizaBoletoSerasa->setEnabled(!Q_BoletoSerasa.IsEmpty());
  }
  if (ativa == TabSheet9) Reabre(Q_HistCancelamentoBaixa, "CHAVE");
  // Recognised by its object name because this page belongs to the form and this class has no
  // member for it.
  if (ativa != nullptr && ativa->objectName() == "TabSheet8") {
    Reabre(Q_Comissao_Transferida, "p_sequencial_titulo_origem");
    if (!Q_Comissao_Transferida.IsEmpty()) {
      // One line per destination title, its number and then its key, for instance A-1, chave 77.
      // The text is built completely before it replaces that of the previous title.
      std::string linhas;
      for (Q_Comissao_Transferida.First(); !Q_Comissao_Transferida.Eof();
           Q_Comissao_Transferida.Next())
        linhas += Q_Comissao_Transferida.FieldByName("NUMERO_TITULO").AsString() + ", chave " +
                  Q_Comissao_Transferida.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsString() + "\n";
      Lbl_TituloConversao->setText(QString::fromStdString(linhas));
      // The cover object reacts only to later resizes, so the present size is set here. Raising
      // puts the panel above the page's other controls, which would otherwise be drawn over it.
      Pnl_ComissaoConversao->setGeometry(ativa->rect());
      Pnl_ComissaoConversao->raise();
      Pnl_ComissaoConversao->show();
    }
  }
}

// Sets today's quotation to 0 on a title that is fully settled. Both conditions are needed:
// nothing open, and some settled amount above zero. With 0 open and 150 settled it is cleared;
// with 0 open and nothing settled it stays. The settled amounts come from Q_Resumo, so AbreResumo
// has to have run.
void AbasTituloReceber::ZeraCotacaoLiquidado() {
  data::DataSet& t = *titulo_.GetDataSet();
  // Looked up in the tolerant way, because a missing quotation column ends the method quietly and
  // is no error.
  data::Field* cotacao = t.FindField("COTACAO_HOJE");
  if (cotacao == nullptr || !Q_Resumo.Active() || Q_Resumo.IsEmpty()) return;
  if (t.FieldByName("VALOR_ABERTO").AsFloat() != 0) return;
  bool liquidado = false;
  for (const char* c : {"VALOR_LIQUIDO_N", "VALOR_LIQUIDO_E2", "VALOR_LIQUIDO_E1"})
    liquidado = liquidado || Q_Resumo.FieldByName(c).AsFloat() > 0;
  if (!liquidado) return;
  // A field can be written only in edit or insert, so a row that is merely being browsed is put
  // into edit first; a pending edit is left as it is.
  if (t.State() == data::DataSetState::Browse) t.Edit();
  cotacao->SetAsFloat(0);
}

// Proposes the loss value after the user has picked an index. On a row that is not being edited it
// does nothing, since there the result could not be written.
void AbasTituloReceber::IndiceLucroPerdaExit() {
  data::DataSet& t = *titulo_.GetDataSet();
  if (t.State() == data::DataSetState::Browse) return;
  // The database multiplies the open amount by the value of the chosen index on the due date: 1000
  // open with an index value of 0.2 gives 200. Amount and due date are those stored for the title,
  // while the index is the one just chosen on screen.
  auto st = conn_.Prepare(
      "SELECT KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) *\n"
      " KAPRO_FIN.VALOR_INDICE(:INDICE, T.DATA_VENCIMENTO)\n"
      "FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE");
  st->SetParam("INDICE", t.FieldByName("CODIGO_INDICE_LUCRO_PERDA").Value());
  st->SetParam("CHAVE", Chave());
  st->Execute();
  // With no stored title for the key there is no row, and the loss value on screen is left as it
  // was.
  if (st->Next()) t.FieldByName("VALOR_LUCRO_PERDA").SetValue(st->Value(0));
  st->Close();
}

}  // namespace kapro

namespace kapro {

// Opens the full observation, since the grid shows only its first 250 characters. An instruction
// without an observation opens nothing. The window gets the grid's own data source and so shows
// the row that was clicked.
void AbasTituloReceber::DBGrid2DblClick() {
  if (!Q_Instrucao.Active() || Q_Instrucao.IsEmpty() ||
      Q_Instrucao.FieldByName("OBSERVACAO").AsString().empty())
    return;
  TF_Titulo_Receber_Novo_Observacao_Instrucao observacao(DSQ_Instrucao_Titulo, &form_);
  observacao.ShowModal();
}

// Creates the follow-up form when it is first needed and keeps it for later calls. It gets the
// form as its owner and is tied to Ds_Comentario, so adding, changing and deleting all work on the
// same comment query.
TF_Acompanhamento_Titulo_Receber* AbasTituloReceber::Acompanhamento() {
  if (acompanhamento_ == nullptr)
    acompanhamento_ = new TF_Acompanhamento_Titulo_Receber(Ds_Comentario, &form_);
  return acompanhamento_;
}

// The query may still be closed if the comments page was never active for this title, and a new
// row needs it open. Reading it again at the end puts the new comment in its place by date and
// also removes a row that was not kept.
void AbasTituloReceber::b_add_adicionaClick() {
  if (!Q_Comentario.Active()) Reabre(Q_Comentario, "sequencial");
  Acompanhamento()->NovoRegistro(Q_Comentario);
  Reabre(Q_Comentario, "sequencial");
}

void AbasTituloReceber::b_Mod_ComentarioClick() {
  if (!Q_Comentario.Active() || Q_Comentario.IsEmpty()) return;
  // Only the author may change a comment. The check compares the stored user with the present
  // database user and comes before the form is opened, so nobody types a change that would then be
  // refused.
  if (Q_Comentario.FieldByName("USUARIO").AsString() != UsuarioBanco(conn_)) {
    ui::MessageBox(
        "Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!",
        "Mensagem do Sistema", ui::MsgIcon::Information);
    return;
  }
  Acompanhamento()->AlteraRegistro(Q_Comentario);
  Reabre(Q_Comentario, "sequencial");
}

// Decides by the company's sales parameters whether the comment may be deleted, then leaves the
// deletion to the follow-up form and reads the list again.
void AbasTituloReceber::b_exclui_comentarioClick() {
  if (!Q_Comentario.Active() || Q_Comentario.IsEmpty()) return;
  const std::string usuario = UsuarioBanco(conn_);
  QParametroVenda.Close();
  QParametroVenda.ParamByName("USUARIO").SetValue(Variant(usuario));
  QParametroVenda.ParamByName("CODIGO_EMPRESA")
      .SetValue(titulo_.GetDataSet()->FieldByName("CODIGO_EMPRESA").Value());
  QParametroVenda.Open();
  const bool proprio = Q_Comentario.FieldByName("USUARIO").AsString() == usuario;
  // Two ways lead to permission: the comment is the user's own and own deletion is allowed, or
  // deletion of others' comments is allowed and the user is on the company's collection list. The
  // second way does not look at the author, so a listed user may delete any comment, even with own
  // deletion switched off. A company without a parameter row permits nothing.
  const bool permitido =
      !QParametroVenda.IsEmpty() &&
      ((Igual(QParametroVenda.FieldByName("BO_PERMITE_USUARIO_EXCLUIR").Value(), Variant(1)) &&
        proprio) ||
       (Igual(QParametroVenda.FieldByName("BO_PERMITE_OUTROS_EXCLUIR").Value(), Variant(1)) &&
        !QParametroVenda.FieldByName("USUARIO").IsNull()));
  if (!permitido) {
    ui::MessageBox(
        "Não foi possível excluir o comentário. Por favor, verifique os parametros de "
        "\"Crédito e Cobrança\" nos Parâmetros de Vendas!",
        "Mensagem do Sistema", ui::MsgIcon::Information);
    return;
  }
  Acompanhamento()->ExcluiRegistro(Q_Comentario, true, 0);
  Reabre(Q_Comentario, "sequencial");
}

}  // namespace kapro
