/*
 * Lists, validates, saves and derives accounts-payable titles against the Oracle schemas. At
 * start-up it expands one large list statement, and MontaCriterios then switches that statement's
 * marked condition blocks on or off for each search. The checking functions return a Recusa, empty
 * when the operation may go on and otherwise carrying the message, the kind and the field to show.
 * Some of them also fill in or correct fields of the row while checking, so they must run before
 * the row is written. Instalments, cost shares and invoice links are written directly, with
 * transactions where several statements belong together. What the user may see or do comes from
 * the database session's user and from configuration values read on demand.
 */
#include "payables/titulos_pagar.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/db/sql_text.h"

namespace kapro::pagar {

// Null means that new titles are entered on their own. While it points to an invoice,
// DefaultsNovoTitulo copies that invoice's data over the plain defaults, so the object must stay
// alive as long as the pointer is set; nothing here frees or clears it.
const NotaEntradaDoTitulo* NotaEntradaAberta = nullptr;

namespace {

// What is left of a title's value: less the rebate, the payments and the invoice payments
// (abatements, compensations). The package rounds it
// to cents and takes nothing below 0, so a title whose rest rounds to no cent has nothing
// open; the test is written on the rest itself, and only a title with something open pays
// for the rounding (the list works it out for every row).
const char* const kResto =
    "(COALESCE(T.VALOR, T.VALOR_TITULO, 0) - COALESCE(T.ABATIMENTO, 0) - COALESCE(PG.PAGO, 0) - "
    "COALESCE(PF.PAGO, 0))";
const char* const kAberto =
    "CASE WHEN T.DATA_BAIXA IS NOT NULL OR @RESTO@ * 100 < 0.5 THEN 0\n"
    "  ELSE ROUND(@RESTO@ * 100) / 100 END";
// The updated value: after the due date the fine and the daily interest for every day late,
// and the fixed interest, rounded to cents as the package does; a settled title has none. A
// title without fine and interest (most of them) is its open value: no second rounding and no
// days counted.
const char* const kAtualizado =
    "CASE WHEN T.DATA_BAIXA IS NOT NULL OR @RESTO@ * 100 < 0.5 THEN 0\n"
    "  WHEN @VENCIMENTO@ IS NULL OR (COALESCE(T.MULTA, 0) = 0 AND COALESCE(T.MORA_DIARIA, 0) = 0\n"
    "  AND COALESCE(T.VALOR_JUROS, 0) = 0) THEN ROUND(@RESTO@ * 100) / 100\n"
    "  ELSE ROUND((ROUND(@RESTO@ * 100) / 100 + CASE WHEN @VENCIMENTO@ < TRUNC(:HOJE)\n"
    "  THEN COALESCE(T.MULTA, 0) + COALESCE(T.MORA_DIARIA, 0) * (TRUNC(:HOJE) -\n"
    "  TRUNC(@VENCIMENTO@)) ELSE 0 END + COALESCE(T.VALOR_JUROS, 0)) * 100) / 100 END";

// The list's condition blocks, on a title (@T@), its species (@ES@) and its supplier (@F@): the
// list's own and, the same, in the branches that gather its sales orders.
const char* const kCriterios =
    // The user's species as one list, not a search per title.
    "/*CRITERIO-U2(I)*/ AND @ES@.SEQUENCIAL_ESPECIE_TITULO IN (SELECT "
    "EU.SEQUENCIAL_ESPECIE_TITULO\n"
    "  FROM KAPRO_FIN.ESPECIE_TITULO_USUARIO EU WHERE EU.USUARIO = UPPER(:USUARIO))\n"
    "  /*CRITERIO-U2(F)*/\n"
    "/*CRITERIO-00(I)*/ AND @T@.NUMERO_TITULO == :NUMERO_TITULO /*CRITERIO-00(F)*/\n"
    "/*CRITERIO-01(I)*/ AND @T@.SEQUENCIAL_TITULO_PAGAR == :CHAVE /*CRITERIO-01(F)*/\n"
    "/*CRITERIO-02(I)*/ AND @T@.CODIGO_ESPECIE == :CODIGO_ESPECIE /*CRITERIO-02(F)*/\n"
    "/*CRITERIO-03(I)*/ AND @T@.NUMERO_TITULO_BANCO == :NUMERO_TITULO_BANCO /*CRITERIO-03(F)*/\n"
    "/*CRITERIO-04(I)*/ AND @F@.RAZAO_SOCIAL == :FAVORECIDO /*CRITERIO-04(F)*/\n"
    "/*CRITERIO-05(I)*/ AND @F@.NOME_FANTASIA == :NOME_FANTASIA /*CRITERIO-05(F)*/\n"
    "/*CRITERIO-06(I)*/ AND @T@.DATA_EMISSAO == :DATA_EMISSAO /*CRITERIO-06(F)*/\n"
    "/*CRITERIO-07(I)*/ AND @T@.DATA_VENCIMENTO == :DATA_VENCIMENTO /*CRITERIO-07(F)*/\n"
    "/*CRITERIO-08(I)*/ AND @T@.DATA_BAIXA == :DATA_BAIXA /*CRITERIO-08(F)*/\n"
    "/*CRITERIO-09(I)*/ AND @T@.VALOR == :VALOR /*CRITERIO-09(F)*/\n"
    "/*CRITERIO-10(I)*/ AND TO_CHAR(@T@.CODIGO_FORNECEDOR) == :CODIGO_FORNECEDOR "
    "/*CRITERIO-10(F)*/\n"
    "/*CRITERIO-A(I)*/ AND @T@.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/\n"
    "/*CRITERIO-B(I)*/ AND @T@.DATA_VENCIMENTO >= :HOJE /*CRITERIO-B(F)*/\n"
    "/*CRITERIO-C(I)*/ AND @T@.DATA_VENCIMENTO < :HOJE /*CRITERIO-C(F)*/\n"
    "/*CRITERIO-D(I)*/ AND @T@.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') "
    "/*CRITERIO-D(F)*/\n"
    "/*CRITERIO-F(I)*/ AND (@T@.DATA_VENCIMENTO >= :HOJE "
    "OR @T@.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')) /*CRITERIO-F(F)*/\n"
    "/*CRITERIO-U(I)*/ AND @T@.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/\n"
    "/*CRITERIO-E(I)*/ AND @T@.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-E(F)*/\n"
    "/*CRITERIO-R(I)*/ AND @T@.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM\n"
    "  KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO IP WHERE IP.SEQUENCIAL_TITULO_PAGAR =\n"
    "  @T@.SEQUENCIAL_TITULO_PAGAR AND IP.RETORNO IS NULL) /*CRITERIO-R(F)*/\n";

// The sales orders behind a title's inbound invoice (@LIGACAO@: the title's own invoice, or the
// invoices whose maturities it pays), through the invoice's export invoices: read from the
// invoices that have export invoices, which are few beside the titles.
const char* const kSqlOrdens =
    "SELECT T2.SEQUENCIAL_TITULO_PAGAR, OV2.ID_ORDEM_VENDA, OV2.NUMERO_REFERENCIA_FRIGORIFICO,\n"
    "  OV2.NUMERO_REFERENCIA_CLIENTE FROM KAPRO_MAT.NOTA_ENTRADA_INVOICE NEI\n"
    "  INNER JOIN KAPRO_VEN.INVOICE INV ON INV.ID_INVOICE = NEI.ID_INVOICE\n"
    "  INNER JOIN KAPRO_VEN.ORDEM_VENDA OV2 ON OV2.ID_ORDEM_VENDA = INV.ID_ORDEM_VENDA\n"
    "@LIGACAO@"
    "  INNER JOIN KAPRO_FIN.ESPECIE_TITULO ES2 ON ES2.CODIGO_ESPECIE = T2.CODIGO_ESPECIE\n"
    "  LEFT JOIN KAPRO_MAT.FORNECEDOR F2 ON F2.CODIGO_FORNECEDOR = T2.CODIGO_FORNECEDOR\n"
    "  WHERE 1 = 1\n"
    "@CRITERIOS@";

// Each gathered list: its distinct values joined with commas, cut to 100 characters.
const char* const kListaOrdens =
    "SUBSTR(LISTAGG(DISTINCT OVR.@C@, ',') WITHIN GROUP (ORDER BY OVR.@C@), 1, 100)";

// Payments, approvals, modalities and pending items are grouped by title before they are joined,
// so a title with three payments still gives one row and its amounts are not multiplied.
// CONFIG_KAPRO is joined without a key and must therefore hold at most one row, or titles would
// repeat. The inner select is wrapped as X so that the ordering can use its column aliases.
const char* const kSqlLista =
    "SELECT /*PRG #4043*/ X.* FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA,\n"
    " T.CODIGO_EMPRESA_LOCAL, T.SEQUENCIAL_ESPECIE_TITULO, T.NUMERO_TITULO, "
    "T.NUMERO_TITULO_BANCO,\n"
    " T.CODIGO_FORNECEDOR, T.CODIGO_CLIENTE, T.CODIGO_FAVORECIDO, T.ID_CONTA_CORRENTE_ENTIDADE,\n"
    " T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR, T.CODIGO_INDICE,\n"
    " T.MULTA, T.MORA_DIARIA, T.JUROS_MULTA, T.JUROS_MORA, T.VALOR_JUROS, T.DESCONTO,\n"
    " T.TIPO_DESCONTO, T.DATA_DESCONTO, T.DESCONTO_DIARIO, T.ABATIMENTO, T.DESPESAS,\n"
    " T.TAXA_BOLETO, T.VALOR_CARTEIRA, T.ORIGEM, T.SEQUENCIAL_NOTA_ENTRADA, "
    "T.SEQUENCIAL_TRIBUTACAO_ENTRADA, "
    "T.CODIGO_OBJETO_CUSTO,\n"
    " T.CODIGO_EMPENHO, T.CODIGO_BANCO, T.MODALIDADE_PAGAMENTO, T.FINALIDADE_DOC, "
    "T.TIPO_DOCUMENTO, T.ID_CONTRATO,\n"
    " T.DATA_FECHAMENTO_CAMBIO, T.VALOR_FECHAMENTO_CAMBIO, T.DOCUMENTO, T.OBSERVACAO,\n"
    " T.OBSERVACAO_PAGFOR, T.ID_ORDEM_VENDA, T.CODIGO_USUARIO, T.USUARIO_CRIACAO, T.DATA_CRIACAO,\n"
    " T.SITUACAO_APROVACAO, T.DATA_BAIXA, T.VALOR_PAGO, T.PEDIDO_CHEQUE, T.CODIGO_ESPECIE,\n"
    " CASE WHEN T.CODIGO_INDICE = CFG.MOEDA_NACIONAL THEN T.VALOR\n"
    "  ELSE ROUND(T.VALOR * KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE), 2) END VALOR_TITULO,\n"
    " CASE WHEN T.CODIGO_INDICE = CFG.MOEDA_NACIONAL THEN 1\n"
    "  ELSE KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE) END VALOR_CAMBIO,\n"
    // A title in the national currency is quoted 1 without asking the index.
    " CASE WHEN T.CODIGO_INDICE = CFG.MOEDA_NACIONAL THEN 1\n"
    "  ELSE KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE) END COTACAO_HOJE,\n"
    // The national currency's quotation text is the same for every row: worked out once.
    " TO_CHAR(:HOJE, 'DD/MM/YYYY') || ' - ' || CASE WHEN T.CODIGO_INDICE = CFG.MOEDA_NACIONAL\n"
    "  THEN TO_CHAR(1, 'FM9990D000')\n"
    "  ELSE TO_CHAR(KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE), 'FM9990D000') END "
    "COTACAO_DIA,\n"
    // The package's open and updated values worked out here for every title at once.
    " @ATUALIZADO@ VALOR_LIQUIDO, @ATUALIZADO@ VALOR_ATUALIZADO,\n"
    " @ABERTO@ VALOR_ABERTO,\n"
    " T.VALOR VALOR_TOTAL,\n"
    " COALESCE(C.CGC, F.CGC) CGC_FORNECEDOR,\n"
    " COALESCE(C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,\n"
    " COALESCE(C.TIPO_PESSOA, F.TIPO_PESSOA) TIPO_PESSOA_FORNECEDOR,\n"
    " F.RAZAO_SOCIAL FAVORECIDO, F.NOME_FANTASIA NOME_FANTASIA_FORNECEDOR,\n"
    " F.CODIGO_BANCO CODIGO_BANCO_F, F.CODIGO_AGENCIA CODIGO_AGENCIA_F,\n"
    " F.DIGITO_AGENCIA DIGITO_AGENCIA_F, F.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE_F,\n"
    " F.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_F,\n"
    " FAV.RAZAO_SOCIAL RAZAO_FAVORECIDO, FAV.CGC CGC_FAVORECIDO,\n"
    // Without a favoured party each of these reads "-".
    " CASE WHEN @SEM_FAVORECIDO@ THEN '-' ELSE\n"
    "  COALESCE(CCE.CODIGO_BANCO, FAV.CODIGO_BANCO) || '-' || BF.NOME END BANCO_FAV,\n"
    " CASE WHEN @SEM_FAVORECIDO@ THEN '-' ELSE COALESCE(CCE.AGENCIA, FAV.CODIGO_AGENCIA) ||\n"
    "  '-' || COALESCE(CCE.DIGITO_AGENCIA, FAV.DIGITO_AGENCIA) END CODIGO_AGENCIA_FAV,\n"
    " CASE WHEN @SEM_FAVORECIDO@ THEN '-' ELSE\n"
    "  COALESCE(CCE.CONTA, FAV.CONTA_CORRENTE_FORNECEDOR) || '-' ||\n"
    "  COALESCE(CCE.DIGITO_CONTA, FAV.DIGITO_CONTA_CORRENTE) END CONTA_CORRENTE_FAV,\n"
    " COALESCE(CCE.TIPO_PESSOA_FAVORECIDO, FAV.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO_CCE,\n"
    " COALESCE(CCE.CODIGO_BANCO, FAV.CODIGO_BANCO) CODIGO_BANCO_FAVORECIDO_CCE,\n"
    " COALESCE(CCE.CONTA, FAV.CONTA_CORRENTE_FORNECEDOR) CONTA_FAVORECIDO_CCE,\n"
    " COALESCE(CCE.DIGITO_CONTA, FAV.DIGITO_CONTA_CORRENTE) DIGITO_CONTA_FAVORECIDO_CCE,\n"
    " COALESCE(CCE.AGENCIA, FAV.CODIGO_AGENCIA) AGENCIA_FAVORECIDO_CCE,\n"
    " COALESCE(CCE.DIGITO_AGENCIA, FAV.DIGITO_AGENCIA) DIGITO_AGENCIA_CCE,\n"
    " 0 CONTRATO_CAMBIO,\n"
    " PG.CODIGO_BANCO_PAGAMENTO, PG.CODIGO_AGENCIA_PAGAMENTO, PG.NUMERO_CONTA_PAGAMENTO,\n"
    " PG.DOCUMENTO_PAGAMENTO,\n"
    " E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EL.RAZAO_SOCIAL RAZAO_SOCIAL_LOCAL,\n"
    " ES.DESCRICAO DESCRICAO_ESPECIE_TITULO,\n"
    " I.MASCARA, I.CIFRA, I.DESCRICAO DESCRICAO_INDICE, B.NOME NOME_BANCO,\n"
    " CASE T.SITUACAO_APROVACAO WHEN 'N' THEN 'Pendente' WHEN 'V' THEN 'Vistado'\n"
    "  WHEN 'A' THEN 'Aprovado' WHEN 'R' THEN 'Não Aprovado' END SITUACAO,\n"
    " COALESCE(AP.EXISTE_APROVACAO, 0) EXISTE_APROVACAO,\n"
    " COALESCE(AP.EXISTE_VISTO, 0) EXISTE_VISTO,\n"
    " CASE WHEN T.DATA_BAIXA IS NULL AND IPE.SEQUENCIAL_TITULO_PAGAR IS NOT NULL THEN 1 ELSE 0\n"
    "  END RETORNO,\n"
    " MO.DESCRICAO_MODALIDADE_PAGAMENTO,\n"
    " CASE T.TIPO_DESCONTO WHEN 'P' THEN '%' WHEN 'V' THEN '$' END DESC_TIPO_DESCONTO,\n"
    " OVT.NUMERO_ORDEM_VENDA, OVT.NUMERO_REFERENCIA_FRIGORIFICO, OVT.NUMERO_REFERENCIA_CLIENTE\n"
    " FROM KAPRO_FIN.TITULO_PAGAR T\n"
    " INNER JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
    " INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
    " INNER JOIN KAPRO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL\n"
    " INNER JOIN KAPRO_FIN.ESPECIE_TITULO ES ON ES.CODIGO_ESPECIE = T.CODIGO_ESPECIE\n"
    " LEFT JOIN KAPRO.CONFIG_KAPRO CFG ON 1 = 1\n"
    " LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
    " LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    " LEFT JOIN KAPRO_MAT.FORNECEDOR FAV ON FAV.CODIGO_FORNECEDOR = T.CODIGO_FAVORECIDO\n"
    " LEFT JOIN KAPRO_FIN.CONTA_CORRENTE_ENTIDADE CCE\n"
    "  ON CCE.ID_CONTA_CORRENTE_ENTIDADE = T.ID_CONTA_CORRENTE_ENTIDADE\n"
    " LEFT JOIN KAPRO_FIN.BANCO BF ON BF.CODIGO_BANCO = COALESCE(CCE.CODIGO_BANCO, "
    "FAV.CODIGO_BANCO)\n"
    " LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO\n"
    // What the title's approvals, modalities, pending electronic items and payments add up
    // to, each read once for the whole list.
    " LEFT JOIN (SELECT AP.SEQUENCIAL_TITULO_PAGAR,\n"
    "  SUM(CASE WHEN AP.TIPO = 'A' THEN 1 ELSE 0 END) EXISTE_APROVACAO,\n"
    "  SUM(CASE WHEN AP.TIPO = 'V' THEN 1 ELSE 0 END) EXISTE_VISTO\n"
    "  FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO AP GROUP BY AP.SEQUENCIAL_TITULO_PAGAR) AP\n"
    "  ON AP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
    " LEFT JOIN (SELECT M.SEQUENCIAL_TITULO_PAGAR,\n"
    "  CASE WHEN COUNT(DISTINCT NVL(M.DESCRICAO_MODALIDADE, M.MODALIDADE_PAGAMENTO)) > 1\n"
    "  THEN 'DIVERSAS' ELSE MAX(NVL(M.DESCRICAO_MODALIDADE, M.MODALIDADE_PAGAMENTO)) END\n"
    "  DESCRICAO_MODALIDADE_PAGAMENTO FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M\n"
    "  GROUP BY M.SEQUENCIAL_TITULO_PAGAR) MO ON MO.SEQUENCIAL_TITULO_PAGAR =\n"
    "  T.SEQUENCIAL_TITULO_PAGAR\n"
    " LEFT JOIN (SELECT DISTINCT IP.SEQUENCIAL_TITULO_PAGAR FROM\n"
    "  KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO IP WHERE IP.RETORNO IS NULL) IPE\n"
    "  ON IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
    " LEFT JOIN (SELECT PP.SEQUENCIAL_TITULO_PAGAR, SUM(PP.VALOR) PAGO,\n"
    "  CASE WHEN COUNT(DISTINCT NVL(TO_CHAR(CCP.CODIGO_BANCO), '0')) > 1 THEN 'DIVERSOS'\n"
    "  ELSE MAX(NVL(TO_CHAR(CCP.CODIGO_BANCO), '0')) END CODIGO_BANCO_PAGAMENTO,\n"
    "  CASE WHEN COUNT(DISTINCT NVL(AGP.CODIGO_AGENCIA, '0')) > 1 THEN 'DIVERSAS'\n"
    "  ELSE MAX(NVL(AGP.CODIGO_AGENCIA, '0')) END CODIGO_AGENCIA_PAGAMENTO,\n"
    "  CASE WHEN COUNT(DISTINCT NVL(CCP.NUMERO_CONTA, '0')) > 1 THEN 'DIVERSAS'\n"
    "  ELSE MAX(NVL(CCP.NUMERO_CONTA, '0')) END NUMERO_CONTA_PAGAMENTO,\n"
    "  CASE WHEN COUNT(DISTINCT NVL(MP.DOCUMENTO, '0')) > 1 THEN 'DIVERSOS'\n"
    "  ELSE MAX(CASE WHEN MP.SEQUENCIAL_MOVIMENTO_BANCARIO IS NULL THEN '0' ELSE '(' ||\n"
    "  MP.CODIGO_ESPECIE_MOVIMENTO || ') ' || MP.DOCUMENTO END) END DOCUMENTO_PAGAMENTO\n"
    "  FROM KAPRO_FIN.PAGAMENTO_TITULO PP LEFT JOIN KAPRO_FIN.MOVIMENTO_BANCARIO MP ON\n"
    "  MP.SEQUENCIAL_MOVIMENTO_BANCARIO = PP.SEQUENCIAL_MOVIMENTO_BANCARIO\n"
    "  LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CCP ON\n"
    "  CCP.SEQUENCIAL_CONTA_CORRENTE = MP.SEQUENCIAL_CONTA_CORRENTE\n"
    "  LEFT JOIN KAPRO_FIN.AGENCIA AGP ON AGP.SEQUENCIAL_AGENCIA = CCP.SEQUENCIAL_AGENCIA\n"
    "  GROUP BY PP.SEQUENCIAL_TITULO_PAGAR) PG ON PG.SEQUENCIAL_TITULO_PAGAR =\n"
    "  T.SEQUENCIAL_TITULO_PAGAR\n"
    " LEFT JOIN (SELECT PFT.SEQUENCIAL_TITULO_PAGAR, SUM(PFT.VALOR_BRUTO) PAGO\n"
    "  FROM KAPRO_FIN.PAGAMENTO_FATURA PFT GROUP BY PFT.SEQUENCIAL_TITULO_PAGAR) PF\n"
    "  ON PF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"  // The sales orders gathered
                                                                     // only for the titles the
                                                                     // list's blocks let through.
    " LEFT JOIN (SELECT OVR.SEQUENCIAL_TITULO_PAGAR, @LISTA_NUMERO_ORDEM_VENDA@ "
    "NUMERO_ORDEM_VENDA,\n"
    "  @LISTA_NUMERO_REFERENCIA_FRIGORIFICO@ NUMERO_REFERENCIA_FRIGORIFICO,\n"
    "  @LISTA_NUMERO_REFERENCIA_CLIENTE@ NUMERO_REFERENCIA_CLIENTE FROM (\n"
    "@ORDENS_NOTA@ UNION ALL\n@ORDENS_VENCIMENTOS@) OVR GROUP BY OVR.SEQUENCIAL_TITULO_PAGAR) OVT\n"
    "  ON OVT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
    " WHERE +T.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS P)\n"
    " AND +T.CODIGO_EMPRESA_LOCAL IN (SELECT P.CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS P)\n"
    "@CRITERIOS@"
    // The gathered sales orders compared as the texts the list shows.
    "/*CRITERIO-11(I)*/ AND OVT.NUMERO_ORDEM_VENDA == :NUMERO_ORDEM_VENDA /*CRITERIO-11(F)*/\n"
    "/*CRITERIO-12(I)*/ AND OVT.NUMERO_REFERENCIA_FRIGORIFICO == :NUMERO_REFERENCIA_FRIGORIFICO "
    "/*CRITERIO-12(F)*/\n"
    "/*CRITERIO-13(I)*/ AND OVT.NUMERO_REFERENCIA_CLIENTE == :NUMERO_REFERENCIA_CLIENTE "
    "/*CRITERIO-13(F)*/\n"
    ") X\n"
    "/* Clausula ORDER BY */ ORDER BY X.DATA_VENCIMENTO, X.SEQUENCIAL_TITULO_PAGAR";

// The list statement with the open and updated values written out.
const std::string kSqlListaCompleta = [] {
  // The same block text serves the list and its subqueries; only the aliases differ. Parameter
  // names stay identical, so one bound value narrows all the copies.
  auto criterios = [](const char* titulo, const char* especie, const char* fornecedor) {
    std::string c = SubstituiTexto(kCriterios, "@T@", titulo);
    c = SubstituiTexto(c, "@ES@", especie);
    return SubstituiTexto(c, "@F@", fornecedor);
  };
  // Completes one branch that gathers sales orders: the join that reaches the titles changes,
  // while the conditions are the list's own under the inner aliases T2, ES2 and F2.
  auto ordens = [&](const char* ligacao) {
    std::string o = SubstituiTexto(kSqlOrdens, "@LIGACAO@", ligacao);
    return SubstituiTexto(o, "@CRITERIOS@", criterios("T2", "ES2", "F2"));
  };
  // After these replacements each block from kCriterios stands three times in the statement, once
  // for the list and once per gathering branch. Whatever switches a block or changes its operator
  // has to treat the copies alike, or the orders would be gathered for other titles than those
  // listed.
  std::string sql = SubstituiTexto(kSqlLista, "@CRITERIOS@", criterios("T", "ES", "F"));
  sql = SubstituiTexto(sql, "@ORDENS_NOTA@",
                       ordens("  INNER JOIN KAPRO_FIN.TITULO_PAGAR T2\n"
                              "  ON T2.SEQUENCIAL_NOTA_ENTRADA = NEI.SEQUENCIAL_NOTA_ENTRADA\n"));
  // This second branch reaches the titles through the invoice maturities they pay. A title found
  // by both branches does not show an order twice, because the lists are built from distinct
  // values.
  sql = SubstituiTexto(sql, "@ORDENS_VENCIMENTOS@",
                       ordens("  INNER JOIN KAPRO_MAT.VENCIMENTOS_NOTA VN\n"
                              "  ON VN.SEQUENCIAL_NOTA_ENTRADA = NEI.SEQUENCIAL_NOTA_ENTRADA\n"
                              "  INNER JOIN KAPRO_FIN.TITULO_PAGAR T2\n"
                              "  ON T2.SEQUENCIAL_TITULO_PAGAR = VN.SEQUENCIAL_TITULO_PAGAR\n"));
  // The order number is called ID_ORDEM_VENDA in the gathering branches but NUMERO_ORDEM_VENDA in
  // the list, hence the one exception; the two reference columns have the same name on both sides.
  for (const char* coluna :
       {"NUMERO_ORDEM_VENDA", "NUMERO_REFERENCIA_FRIGORIFICO", "NUMERO_REFERENCIA_CLIENTE"})
    sql = SubstituiTexto(
        sql, std::string("@LISTA_") + coluna + "@",
        SubstituiTexto(kListaOrdens, "@C@",
                       std::string(coluna) == "NUMERO_ORDEM_VENDA" ? "ID_ORDEM_VENDA" : coluna));
  // The order matters from here on: these two expressions bring @VENCIMENTO@ and @RESTO@ marks
  // with them, so those marks can only be replaced afterwards. Replacing @RESTO@ earlier would
  // leave raw marks in the SQL.
  sql = SubstituiTexto(sql, "@ATUALIZADO@", kAtualizado);
  sql = SubstituiTexto(sql, "@ABERTO@", kAberto);
  // Lateness is counted from the original due date when there is one, and from the current due
  // date otherwise; CalculaValorPagarHoje chooses the same way.
  sql = SubstituiTexto(sql, "@VENCIMENTO@",
                       "COALESCE(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO)");
  // "No favoured party" requires both the favoured code and the registered account to be missing;
  // either of them is enough for the bank columns to be shown.
  sql = SubstituiTexto(sql, "@SEM_FAVORECIDO@",
                       "T.CODIGO_FAVORECIDO IS NULL AND T.ID_CONTA_CORRENTE_ENTIDADE IS NULL");
  return SubstituiTexto(sql, "@RESTO@", kResto);
}();

}  // namespace

// Points into the string built just above, which lives until the program ends. It is set during
// dynamic initialisation, so a static initialiser in another translation unit must not rely on it.
const char* const kSqlTituloPagar = kSqlListaCompleta.c_str();

// The position of a name is its search code: it selects the block CRITERIO-00 to CRITERIO-13 and
// the entry of kParametros with the same index. Inserting or moving a name means changing those
// two and the ranges in CampoNumerico and CampoData as well.
const std::vector<std::string> kCamposPesquisa = {"Numero_Titulo",
                                                  "Sequencial_Titulo_Pagar",
                                                  "Codigo_Especie",
                                                  "Numero_Titulo_Banco",
                                                  "Favorecido",
                                                  "Nome_Fantasia_Fornecedor",
                                                  "Data_Emissao",
                                                  "Data_Vencimento",
                                                  "Data_Baixa",
                                                  "Valor",
                                                  "Código Fornecedor",
                                                  "No. Ordem Venda",
                                                  "No. Referência Frigorifico",
                                                  "No. Referência Cliente"};

namespace {

// Bind names by search code, parallel to kCamposPesquisa. Code 4, for example, activates
// CRITERIO-04 and binds FAVORECIDO.
const char* const kParametros[] = {"NUMERO_TITULO",
                                   "CHAVE",
                                   "CODIGO_ESPECIE",
                                   "NUMERO_TITULO_BANCO",
                                   "FAVORECIDO",
                                   "NOME_FANTASIA",
                                   "DATA_EMISSAO",
                                   "DATA_VENCIMENTO",
                                   "DATA_BAIXA",
                                   "VALOR",
                                   "CODIGO_FORNECEDOR",
                                   "NUMERO_ORDEM_VENDA",
                                   "NUMERO_REFERENCIA_FRIGORIFICO",
                                   "NUMERO_REFERENCIA_CLIENTE"};

// Code 1 is the title's key, 6 to 8 are the dates and 9 is the value. Dates count as numeric
// because they get the same set of operators. The supplier's code, 10, is left out: its block
// compares TO_CHAR of the column, so it is searched as text.
bool CampoNumerico(int campo) {
  return campo == 1 || (campo >= 6 && campo <= 9);
}
// These codes are a subset of the numeric ones, so a caller that treats dates apart has to ask
// this question first.
bool CampoData(int campo) {
  return campo >= 6 && campo <= 8;
}

// Two digits are required to match the markers in the SQL: code 3 gives CRITERIO-03.
std::string Bloco(int campo) {
  return "CRITERIO-" + FormatFloat("00", campo);
}

// Names the blocks that MontaCriterios turns off before choosing. A block added to the SQL but not
// listed here would stay in whatever state the text has it.
const std::vector<std::string> kTodosBlocos = [] {
  std::vector<std::string> blocos;
  for (int i = 0; i <= 13; ++i) blocos.push_back(Bloco(i));
  for (const char* b : {"CRITERIO-A", "CRITERIO-B", "CRITERIO-C", "CRITERIO-D", "CRITERIO-E",
                        "CRITERIO-U", "CRITERIO-U2", "CRITERIO-R", "CRITERIO-F"})
    blocos.emplace_back(b);
  return blocos;
}();

// Null and empty count as 0 throughout the checks, so a missing configuration value behaves like
// one that is set to 0.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}
double Num(const data::DataSet& q, const char* campo) {
  return Num(q.FieldByName(campo).Value());
}
std::string Txt(const data::DataSet& q, const char* campo) {
  return q.FieldByName(campo).AsString();
}
// Drops the time of day so that differences come out in whole days. The value must not be null;
// callers test for that first.
double Dia(const Variant& v) {
  return std::floor(v.AsDateTime().Value);
}
// Rounds to two decimals, halves away from zero.
double Centavos(double v) {
  return std::round(v * 100.0) / 100.0;
}

// Builds a refusal in one expression. By default it is an error that is not tied to a field; a
// named field tells the caller where the problem lies.
Recusa Recusou(std::string mensagem, TipoRecusa tipo = TipoRecusa::Erro, std::string campo = "") {
  Recusa r;
  r.Mensagem = std::move(mensagem);
  r.Tipo = tipo;
  r.Campo = std::move(campo);
  return r;
}

// Uses the same EMPRESAS_PERMITIDAS source that restricts the list. A null company equals no row
// in SQL and is therefore not permitted.
bool EmpresaPermitida(db::Connection& conn, const Variant& empresa) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :EMPRESA",
                  {empresa})
              .IsNullOrEmpty();
}

// Goes by the database session's user. A null species finds no row and is refused, which is how a
// species code that does not exist is caught when a title is saved.
bool EspeciePermitida(db::Connection& conn, const Variant& especie) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_FIN.ESPECIE_TITULO_USUARIO WHERE "
                  "SEQUENCIAL_ESPECIE_TITULO = :ESPECIE AND USUARIO = UPPER(TRIM(USER))",
                  {especie})
              .IsNullOrEmpty();
}

}  // namespace

std::vector<std::string> OperadoresCampo(int campo) {
  return OperadoresPesquisa(CampoNumerico(campo));
}

// The restrictive answer is the default: a session user without an employee row, or with the flag
// null or 0, sees only the titles he created.
bool SomenteTitulosProprios(db::Connection& conn) {
  const Variant v = conn.SelectValue(
      "SELECT VISUALIZAR_TITULO_PAGAR FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)");
  return v.IsNullOrEmpty() || v.AsInteger() == 0;
}

// Prepares the list query for one search: restores the text, switches blocks, replaces operators
// and binds values. The parameters bound must match the blocks left active, so each optional block
// and its parameter depend on the same condition.
void MontaCriterios(db::Connection& conn, data::Query& q, const std::string& original,
                    const Filtro& f) {
  // Starts from the untouched statement each time, because the operators are replaced inside the
  // text; building on a previous search would find its operators already in place.
  q.SQL.SetText(original);
  // Everything is switched off first, so no condition from the statement's initial state stays
  // behind unnoticed.
  AtivaCriterioSQL(q, kTodosBlocos, false);
  // The day comes from the server and loses its time of day, so a title due today still satisfies
  // DATA_VENCIMENTO >= :HOJE at three in the afternoon.
  const TDateTime hoje(std::floor(DataServidor(conn).Value));
  // The user's permitted species apply to every search, even one for a single key.
  std::vector<std::string> ativos = {"CRITERIO-U2"};
  if (SomenteTitulosProprios(conn)) ativos.emplace_back("CRITERIO-U");
  if (f.Empresa != 0) ativos.emplace_back("CRITERIO-E");
  if (f.RetornoPagfor) ativos.emplace_back("CRITERIO-R");
  // With a key given, the open, settled and overdue choices are left out, so the title is found
  // whatever its situation. The company, species and own-title restrictions still hold.
  if (f.Chave != 0) {
    ativos.emplace_back("CRITERIO-01");
  } else {
    for (std::string& b : BlocosSituacao(f.Aberto, f.Liquidado, f.Vencido))
      ativos.push_back(std::move(b));
  }
  const std::string texto = RetiraEspacos(f.Texto);
  // The typed search is ignored when the text is blank, when the code lies outside the list, or
  // when it would search the key although a key is already given: both use CRITERIO-01 and the
  // CHAVE parameter, and the given key wins.
  const bool pesquisa = !texto.empty() && f.Campo >= 0 &&
                        f.Campo < static_cast<int>(kCamposPesquisa.size()) &&
                        !(f.Chave != 0 && f.Campo == 1);
  if (pesquisa) ativos.push_back(Bloco(f.Campo));
  AtivaCriterioSQL(q, ativos, true);
  // The "==" in the blocks is a mark and no Oracle operator, so an active block that contains it
  // needs its real operator before the query runs.
  if (f.Chave != 0) TrocaOperadorCriterio(q, "CRITERIO-01", "=");
  if (pesquisa) TrocaOperadorCriterio(q, Bloco(f.Campo), f.Operador);
  // HOJE and USUARIO are bound unconditionally: the selected columns use the day, and the species
  // block, which is on in every search, uses the user.
  q.ParamByName("HOJE").SetAsDateTime(hoje);
  q.ParamByName("USUARIO").SetAsString(RetiraEspacos(UsuarioBanco(conn)));
  // Zero means no company filter. The parameter is bound under the very condition that activated
  // CRITERIO-E.
  if (f.Empresa != 0) q.ParamByName("EMPRESA").SetAsFloat(f.Empresa);
  if (f.Chave != 0) q.ParamByName("CHAVE").SetAsFloat(f.Chave);
  if (!pesquisa) return;
  data::Param& p = q.ParamByName(kParametros[f.Campo]);
  // Dates must be tested before numbers, because CampoNumerico is also true for codes 6 to 8 and
  // the typed date would otherwise be converted as a number.
  if (CampoData(f.Campo)) {
    p.SetAsDateTime(StrToDate(texto));
  } else if (CampoNumerico(f.Campo)) {
    p.SetAsFloat(StrToFloat(texto));
  } else {
    // Only a text search depends on the letter-case choice and on the operator; dates and numbers
    // are bound as converted.
    p.SetAsString(ValorPesquisa(texto, f.CaixaTexto, f.Operador));
  }
}

// Builds the three statements from one set of columns, so a column added to a list here reaches
// the insert and the update together and the two cannot drift apart.
void ComandosGravacao(std::string& insere, std::string& altera, std::string& exclui) {
  // Written by both statements; the update leaves the key, the creator and the invoice.
  static const char* const kColunas[] = {"CODIGO_EMPENHO",
                                         "CODIGO_FORNECEDOR",
                                         "NUMERO_TITULO",
                                         "SEQUENCIAL_ESPECIE_TITULO",
                                         "CODIGO_ESPECIE",
                                         "ORIGEM",
                                         "CODIGO_EMPRESA",
                                         "CODIGO_INDICE",
                                         "CODIGO_OBJETO_CUSTO",
                                         "CODIGO_BANCO",
                                         "ID_CONTRATO",
                                         "OBSERVACAO",
                                         "CODIGO_EMPRESA_LOCAL",
                                         "MODALIDADE_PAGAMENTO",
                                         "FINALIDADE_DOC",
                                         "TIPO_DOCUMENTO",
                                         "DOCUMENTO",
                                         "TIPO_DESCONTO",
                                         "DATA_FECHAMENTO_CAMBIO",
                                         "CODIGO_FAVORECIDO",
                                         "OBSERVACAO_PAGFOR",
                                         "ID_CONTA_CORRENTE_ENTIDADE",
                                         "ID_ORDEM_VENDA",
                                         "DESCONTO",
                                         "VALOR",
                                         "VALOR_CARTEIRA",
                                         "TAXA_BOLETO"};
  // Stored without time of day, so that comparing them with a plain day works.
  static const char* const kTruncadas[] = {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL",
                                           "DATA_VENCIMENTO", "DATA_DESCONTO"};
  // These amounts are stored as 0 when the row has null, which spares later sums and comparisons a
  // null operand.
  static const char* const kZeros[] = {"MULTA",      "MORA_DIARIA",     "ABATIMENTO",
                                       "DESPESAS",   "DESCONTO_DIARIO", "JUROS_MULTA",
                                       "JUROS_MORA", "VALOR_JUROS"};
  std::string colunas, valores, sets;
  // Adds one column to the three growing texts. With VALOR and :VALOR it appends ", VALOR" and ",
  // :VALOR" to the insert's lists and "VALOR = :VALOR" to the update. The insert's lists begin
  // with a comma because they follow the key; the update's first assignment has none.
  auto junta = [&](const std::string& coluna, const std::string& valor) {
    colunas += ", " + coluna;
    valores += ", " + valor;
    sets += std::string(sets.empty() ? "" : ", ") + coluna + " = " + valor;
  };
  for (const char* c : kColunas) junta(c, std::string(":") + c);
  for (const char* c : kTruncadas) junta(c, std::string("TRUNC(:") + c + ")");
  for (const char* c : kZeros) junta(c, std::string("NVL(:") + c + ", 0)");
  // A title without a bank number is stored with "." in that column, not null.
  junta("NUMERO_TITULO_BANCO", "NVL(:NUMERO_TITULO_BANCO, '.')");
  // The columns the payment files read follow the title's own.
  junta("VALOR_TITULO", ":VALOR");
  // Bound from the same parameter as DATA_DESCONTO, so the copy follows the title's own discount
  // date in inserts and updates alike.
  junta("DATA_DESCONTO1", "TRUNC(:DATA_DESCONTO)");
  junta("VALOR_MORA", "NVL(:VALOR_JUROS, 0)");
  // The columns named here are written at creation only, except the exchange-closing value, which
  // the update also sets. A new title starts with approval status 'N', shown as pending in the
  // list.
  insere = "INSERT /*PRG #4043*/ INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR" + colunas +
           ", CODIGO_CLIENTE, CODIGO_USUARIO, USUARIO_CRIACAO, SEQUENCIAL_NOTA_ENTRADA, "
           "VALOR_FECHAMENTO_CAMBIO, DATA_CRIACAO, SITUACAO_APROVACAO) VALUES "
           "(:SEQUENCIAL_TITULO_PAGAR" +
           valores +
           ", :CODIGO_CLIENTE, :CODIGO_USUARIO, :USUARIO_CRIACAO, :SEQUENCIAL_NOTA_ENTRADA, "
           ":VALOR_FECHAMENTO_CAMBIO, SYSDATE, 'N')";
  // The row is found by its old key. Approval status, creation date and customer are not among the
  // assignments, so an ordinary edit leaves them as they are.
  altera = "UPDATE /*PRG #4043*/ KAPRO_FIN.TITULO_PAGAR SET " + sets +
           ", VALOR_FECHAMENTO_CAMBIO = NVL(:VALOR_FECHAMENTO_CAMBIO, 0)"
           " WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR";
  exclui =
      "DELETE /*PRG #4043*/ FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
      ":OLD_SEQUENCIAL_TITULO_PAGAR";
}

// Fills a new row in layers: plain defaults first, then, when an invoice is open, the invoice's
// values over them. A default moved below the invoice part would overwrite what the invoice
// supplied.
void DefaultsNovoTitulo(db::Connection& conn, data::DataSet& q, double empresaLista,
                        TDateTime hoje) {
  auto poe = [&](const char* campo, const Variant& v) { q.FieldByName(campo).SetValue(v); };
  // The number is drawn from the sequence at once, before saving, so an entry that is given up
  // leaves a gap in the keys.
  poe("SEQUENCIAL_TITULO_PAGAR", Variant(ProximoSequencial(conn, "KAPRO_FIN.SQ_TITULO_PAGAR")));
  const Variant sessao = EmpresaAtual(conn);
  // The company chosen in the list wins; 0 there means none was chosen and the session's company
  // is used.
  const Variant empresa = empresaLista != 0 ? Variant(empresaLista) : sessao;
  poe("CODIGO_EMPRESA", empresa);
  poe("RAZAO_SOCIAL_EMPRESA",
      BuscaValorCampo(conn, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", empresa));
  // The default billing company is looked up under the session's company, not under the one chosen
  // in the list. Without a configured one the session's company serves.
  Variant local = BuscaValorCampo(conn, "KAPRO_FIN.PARAMETROS", "CODIGO_EMPRESA_LOCAL_TIT_PAGAR",
                                  "CODIGO_EMPRESA", "", sessao);
  if (local.IsNullOrEmpty()) local = sessao;
  poe("CODIGO_EMPRESA_LOCAL", local);
  poe("RAZAO_SOCIAL_LOCAL",
      BuscaValorCampo(conn, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", local));
  poe("CODIGO_USUARIO", Variant(static_cast<double>(CodigoUsuarioBanco(conn))));
  poe("ORIGEM", Variant("D"));
  poe("USUARIO_CRIACAO", Variant(UsuarioBanco(conn)));
  // The same value that VerificaGravacao puts in when the modality is blank.
  poe("MODALIDADE_PAGAMENTO", Variant("00"));
  for (const char* c :
       {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
        "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
        "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
    poe(c, Variant(0.0));
  poe("TIPO_DESCONTO", Variant("P"));
  poe("DESC_TIPO_DESCONTO", Variant("%"));
  // The first species permitted to the user: "DUP", then "TIT", then any other.
  auto st = conn.Prepare(
      "SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO "
      "FROM KAPRO_FIN.ESPECIE_TITULO E INNER JOIN KAPRO_FIN.ESPECIE_TITULO_USUARIO U "
      "ON U.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO "
      "WHERE U.USUARIO = UPPER(TRIM(USER)) ORDER BY CASE E.CODIGO_ESPECIE WHEN 'DUP' THEN 0 "
      "WHEN 'TIT' THEN 1 ELSE 2 END, E.CODIGO_ESPECIE");
  st->Execute();
  // Only the first row of the ordering is read. A user with no permitted species gets 0 as the
  // species key and no code, and has to choose one himself.
  if (st->Next()) {
    poe("SEQUENCIAL_ESPECIE_TITULO", st->Value(0));
    poe("CODIGO_ESPECIE", st->Value(1));
    poe("DESCRICAO_ESPECIE_TITULO", st->Value(2));
  } else {
    poe("SEQUENCIAL_ESPECIE_TITULO", Variant(0.0));
  }
  st->Close();
  // The currency is that of the company chosen above; its description and symbol are filled in
  // with it so that the row can be shown before it is saved.
  const Variant indice =
      BuscaValorCampo(conn, "KAPRO_FIS.EMPRESA", "CODIGO_INDICE", "CODIGO_EMPRESA", "", empresa);
  poe("CODIGO_INDICE", indice);
  poe("DESCRICAO_INDICE",
      BuscaValorCampo(conn, "KAPRO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", "", indice));
  poe("CIFRA", BuscaValorCampo(conn, "KAPRO_FIN.INDICE", "CIFRA", "CODIGO_INDICE", "", indice));
  // From here on the open invoice replaces defaults set above; without one the block is skipped
  // and the title stays with origin "D".
  if (const NotaEntradaDoTitulo* nota = NotaEntradaAberta) {
    poe("SEQUENCIAL_NOTA_ENTRADA", nota->Sequencial);
    poe("CODIGO_EMPRESA", nota->Empresa);
    // An invoice without a supplier, having a customer instead, puts the customer's code in the
    // supplier field, which must not be empty when the title is saved.
    if (!nota->Fornecedor.IsNullOrEmpty())
      poe("CODIGO_FORNECEDOR", nota->Fornecedor);
    else
      poe("CODIGO_FORNECEDOR", nota->Cliente);
    // This origin has consequences later: VerificaExclusao refuses to delete such a title
    // directly, and its cost shares may be governed by the invoice.
    poe("ORIGEM", Variant("M"));
    poe("VALOR", nota->ValorTotal);
    poe("NUMERO_TITULO", Variant(nota->Numero.AsString()));
    poe("NUMERO_TITULO_BANCO", Variant(SoNumeros(nota->Numero.AsString())));
    // Both due dates start equal. Without a maturity they stay as they were.
    if (!nota->Vencimento.IsNullOrEmpty()) {
      poe("DATA_VENCIMENTO_ORIGINAL", nota->Vencimento);
      poe("DATA_VENCIMENTO", nota->Vencimento);
    }
    // The rate is a percentage and comes together with its limit date, since VerificaGravacao
    // refuses a discount that has no date. A rate of 0 leaves the defaults as they are.
    if (nota->TaxaDesconto > 0) {
      poe("DESCONTO", Variant(nota->TaxaDesconto));
      poe("DATA_DESCONTO", nota->DataDesconto);
      poe("TIPO_DESCONTO", Variant("P"));
      poe("DESC_TIPO_DESCONTO", Variant("%"));
    }
    // Looked up from the field and not from the invoice, so it follows whichever code was chosen
    // above.
    poe("RAZAO_SOCIAL_FORNECEDOR",
        BuscaValorCampo(conn, "KAPRO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "",
                        q.FieldByName("CODIGO_FORNECEDOR").Value()));
  }
  // Set last and for both kinds of title, from the day the caller passes, without the time of day.
  poe("DATA_EMISSAO", Variant(TDateTime(std::floor(hoje.Value))));
}

// How many days back a manually entered title may be dated. A missing parameter gives 0, which
// leaves today as the only accepted date.
int DiasEmissaoTituloAvulso(db::Connection& conn) {
  const Variant v = conn.SelectValue(
      "SELECT VALOR_N FROM KAPRO_FIS.PARAMETRO_CONTABIL WHERE NOME = "
      "'p$dias_emissao_titulo_avulso'");
  return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

// The title's rebate is the sum of its occurrences that are configured to add to it.
// VerificaGravacao stores this sum over whatever the row holds, so a rebate typed by hand does not
// survive saving.
double AbatimentoOcorrencias(db::Connection& conn, const Variant& chave) {
  auto st = conn.Prepare(
      "SELECT H.COMPLEMENTO FROM KAPRO_FIN.HISTORICO_OCORRENCIA H INNER JOIN "
      "KAPRO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR "
      "WHERE H.SEQUENCIAL_TITULO_PAGAR = :T AND O.TIPO_COMPLEMENTO = 'N' AND "
      "O.CAMPO_MODIFICACAO = 'A' AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1");
  st->SetParam("T", chave);
  st->Execute();
  double soma = 0;
  while (st->Next()) {
    double v = 0;
    // The complement is free text; one that does not read as a number adds nothing and does not
    // stop the sum.
    if (TryStrToFloat(st->AsString(0), v)) soma += v;
  }
  return Centavos(soma);
}

// A contract without a supplier serves any supplier, otherwise the two must match. Contracts
// outside the three listed types do not count.
bool ContratoDoFornecedor(db::Connection& conn, const Variant& contrato,
                          const Variant& fornecedor) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_FIN.CONTRATO C INNER JOIN KAPRO_FIN.TIPO_CONTRATO TC ON "
                  "TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO WHERE C.ID_CONTRATO = :C AND TC.TIPO "
                  "IN ('FO', 'DP', 'CG') AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR "
                  "= :F)",
                  {contrato, fornecedor})
              .IsNullOrEmpty();
}

// Checks a title before it is written and completes it on the way: modality, supplier name,
// species key, rebate, discount type and the favoured party's account. The first failed rule
// returns at once, so the fields filled in before it keep their new values even though the title
// is refused.
Recusa VerificaGravacao(db::Connection& conn, data::DataSet& q, const ContextoGravacao& ctx) {
  using T = TipoRecusa;
  if (Txt(q, "MODALIDADE_PAGAMENTO").empty())
    q.FieldByName("MODALIDADE_PAGAMENTO").SetValue(Variant("00"));
  const Variant fornecedor = q.FieldByName("CODIGO_FORNECEDOR").Value();
  // For a customer's title the name comes from the customer's register, for the others from the
  // supplier's.
  const Variant razao =
      !q.FieldByName("CODIGO_CLIENTE").IsNull()
          ? BuscaValorCampo(conn, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "",
                            q.FieldByName("CODIGO_CLIENTE").Value())
          : BuscaValorCampo(conn, "KAPRO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "",
                            fornecedor);
  // A name that is not found leaves the one already in the row, so the next test fails for lack of
  // a name only when the row had none either.
  if (!razao.IsNullOrEmpty()) q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetValue(razao);
  // Both are required: a customer's title also needs a code in the supplier field.
  if (Txt(q, "RAZAO_SOCIAL_FORNECEDOR").empty() || fornecedor.IsNullOrEmpty())
    return Recusou("Fornecedor inexistente ou inativo!", T::Erro, "CODIGO_FORNECEDOR");
  // The key is derived again from the code, so the two cannot disagree. The species permission
  // test further down uses this key and depends on the lookup coming first.
  q.FieldByName("SEQUENCIAL_ESPECIE_TITULO")
      .SetValue(BuscaValorCampo(conn, "KAPRO_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO",
                                "CODIGO_ESPECIE", "", q.FieldByName("CODIGO_ESPECIE").Value()));
  // An academic title's enrolment belongs to a course of the title's company; a document that
  // is no whole number fails its conversion.
  if (Txt(q, "ORIGEM") == "C" &&
      conn.SelectValue(
              "SELECT 1 FROM KAPRO_ACAD.MATRICULA M INNER JOIN KAPRO_ACAD.SERIE S ON S.ID_SERIE = "
              "M.ID_SERIE INNER JOIN KAPRO_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO WHERE "
              "M.MATRICULA = :MATRICULA AND C.CODIGO_EMPRESA = :EMPRESA",
              {Variant(static_cast<double>(StrToInt(Txt(q, "DOCUMENTO")))),
               q.FieldByName("CODIGO_EMPRESA").Value()})
          .IsNullOrEmpty())
    return Recusou("A matrícula informada não pertence a mesma empresa do título!", T::Erro,
                   "DOCUMENTO");
  // The limit on distant due dates applies only to titles with a cost distribution. It belongs to
  // the billing company, and 0 or null means no limit. With a limit of 30, a title issued on 10
  // March may fall due on 9 April but not on 10 April.
  if (ctx.TemDistribuicao) {
    const Variant limite =
        BuscaValorCampo(conn, "KAPRO_FIN.PARAMETROS", "DIAS_VENCIMENTO_FUTURO_PAGAR",
                        "CODIGO_EMPRESA", "", q.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
    if (Num(limite) > 0 && !q.FieldByName("DATA_EMISSAO").IsNull() &&
        !q.FieldByName("DATA_VENCIMENTO").IsNull() &&
        Dia(q.FieldByName("DATA_VENCIMENTO").Value()) - Dia(q.FieldByName("DATA_EMISSAO").Value()) >
            Num(limite))
      return Recusou("Data vencimento maior que " + FormatFloat("0", Num(limite)) + " dias!",
                     T::Informacao, "DATA_VENCIMENTO");
  }
  // The inactive tests concern suppliers, so customers' titles skip them.
  if (q.FieldByName("CODIGO_CLIENTE").IsNull()) {
    auto st = conn.Prepare(
        "SELECT SITUACAO, ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F");
    st->SetParam("F", fornecedor);
    st->Execute();
    if (st->Next()) {
      if (st->AsString(0) == "I")
        return Recusou("ATENÇÃO: Este fornecedor está inativo !", T::Erro, "CODIGO_FORNECEDOR");
      // An active supplier can still belong to an inactive entity; a supplier that is not linked
      // to an entity passes.
      if (!st->Value(1).IsNullOrEmpty() && EntidadeAtiva(conn, st->Value(1).AsFloat()) == 0)
        return Recusou(
            "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ",
            T::Erro, "CODIGO_FORNECEDOR");
    }
  }
  // Titles of origin "T" need a contract that suits the supplier, unless the row carries an
  // exchange contract.
  if (Txt(q, "ORIGEM") == "T" && Num(q, "CONTRATO_CAMBIO") == 0) {
    if (Num(q, "ID_CONTRATO") == 0)
      return Recusou("É necessário informar o contrato !", T::Aviso, "ID_CONTRATO");
    if (!ContratoDoFornecedor(conn, q.FieldByName("ID_CONTRATO").Value(),
                              q.FieldByName("CODIGO_FORNECEDOR").Value()))
      return Recusou("Este contrato não pertence a este fornecedor !", T::Aviso, "ID_CONTRATO");
  }
  // Written only when it differs, so a title whose rebate already agrees is not marked as changed.
  const double abatimento =
      AbatimentoOcorrencias(conn, q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  if (Num(q, "ABATIMENTO") != abatimento) q.FieldByName("ABATIMENTO").SetAsFloat(abatimento);
  if (!EmpresaPermitida(conn, q.FieldByName("CODIGO_EMPRESA").Value()))
    return Recusou("Empresa não permitida para este usuário! ", T::Erro, "CODIGO_EMPRESA");
  if (!EmpresaPermitida(conn, q.FieldByName("CODIGO_EMPRESA_LOCAL").Value()))
    return Recusou("Local de Cobrança não permitido para este usuário! ", T::Erro,
                   "CODIGO_EMPRESA_LOCAL");
  // Without the limit date CalculaValorPagarHoje would never grant this discount, so it is refused
  // here.
  if (Num(q, "DESCONTO") != 0 && q.FieldByName("DATA_DESCONTO").IsNull())
    return Recusou(
        "Foi informado Desconto para este Título mas não foi informado a Data Limite do "
        "Desconto. Por favor, verifique!",
        T::Erro, "DATA_DESCONTO");
  if (!EspeciePermitida(conn, q.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value()))
    return Recusou("Espécie de título não permitida para o usuário! Por favor, verifique!", T::Erro,
                   "CODIGO_ESPECIE");
  // The row is edited through the symbol and stored by the letter. Anything other than "%", an
  // empty text included, is stored as a fixed amount.
  q.FieldByName("TIPO_DESCONTO").SetValue(Variant(Txt(q, "DESC_TIPO_DESCONTO") == "%" ? "P" : "V"));
  // With 5 days allowed and today being 20 May, dates from 15 to 20 May pass, both ends included.
  // Titles whose issue date cannot be edited are not tested.
  if (ctx.EmissaoEditavel) {
    const int d = DiasEmissaoTituloAvulso(conn);
    const double hoje = std::floor(ctx.Hoje.Value);
    // A missing date becomes a value far below any real day, so it fails the range test and needs
    // no message of its own.
    const double emissao =
        q.FieldByName("DATA_EMISSAO").IsNull() ? -1e9 : Dia(q.FieldByName("DATA_EMISSAO").Value());
    if (emissao < hoje - d || emissao > hoje)
      return Recusou("Data de Emissão não permitida!\r Informe uma data entre " +
                         FormatDateTime("dd/mm/yyyy", TDateTime(hoje - d)) + " e " +
                         FormatDateTime("dd/mm/yyyy", TDateTime(hoje)),
                     T::Atencao, "DATA_EMISSAO");
  }
  // The favoured party's account: the first the supplier's entity registered for it.
  if (Num(q, "CODIGO_FAVORECIDO") <= 0)
    q.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").Clear();
  else
    q.FieldByName("ID_CONTA_CORRENTE_ENTIDADE")
        .SetValue(conn.SelectValue(
            "SELECT MIN(CCE.ID_CONTA_CORRENTE_ENTIDADE) FROM KAPRO_FIN.CONTA_CORRENTE_ENTIDADE "
            "CCE INNER JOIN KAPRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CCE.ID_ENTIDADE INNER "
            "JOIN KAPRO_MAT.FORNECEDOR FV ON FV.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO WHERE "
            "F.CODIGO_FORNECEDOR = :F AND FV.CODIGO_FORNECEDOR = :FAV",
            {q.FieldByName("CODIGO_FORNECEDOR").Value(),
             q.FieldByName("CODIGO_FAVORECIDO").Value()}));
  // Only an existing title can have been approved, so the change of favoured party is tested in
  // edits and not in inserts.
  if (q.State() == data::DataSetState::Edit) {
    const Variant antes = q.FieldByName("CODIGO_FAVORECIDO").OldValue();
    // Null, 0 and negative codes all mean "none". Going from null to 0 is no change, while going
    // from 12 to 0, or from 12 to 15, is one.
    const bool mudou = !(Num(antes) <= 0 && Num(q, "CODIGO_FAVORECIDO") <= 0) &&
                       Num(antes) != Num(q, "CODIGO_FAVORECIDO");
    // With the approval process switched off the favoured party may be changed freely.
    if (mudou && Num(LeConfiguracao(conn, "APROVACAO_PAGAMENTO")) == 1) {
      // The status is read from the stored title and not from the row being edited. It blocks the
      // change only when the species requires approval.
      const Variant aprovado = conn.SelectValue(
          "SELECT 1 FROM KAPRO_FIN.TITULO_PAGAR T INNER JOIN KAPRO_FIN.ESPECIE_TITULO E "
          "ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO WHERE "
          "T.SEQUENCIAL_TITULO_PAGAR = :T AND T.SITUACAO_APROVACAO = 'A' AND "
          "E.NECESSITA_APROVACAO = 1",
          {q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()});
      if (!aprovado.IsNullOrEmpty())
        return Recusou(
            "Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário "
            "desfaça o processo de aprovação!",
            T::Erro, "CODIGO_FAVORECIDO");
    }
  }
  return {};
}

// Decides whether a title may be deleted; it changes nothing. The origin is tested first because
// it needs no query.
Recusa VerificaExclusao(db::Connection& conn, const data::DataSet& q, bool origemOculta) {
  using T = TipoRecusa;
  const std::string origem = Txt(q, "ORIGEM");
  // Titles of these origins are removed through the screens that created them. The caller lifts
  // the rule with origemOculta, but the approval rules below still apply.
  if (!origemOculta && (origem == "M" || origem == "T" || origem == "A" || origem == "O"))
    return Recusou(
        "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, "
        "Adiantamentos e Conversão por suas respectivas Telas!",
        T::Informacao);
  // Without the approval process the recorded steps have no effect on deletion.
  if (Num(LeConfiguracao(conn, "APROVACAO_PAGAMENTO")) != 1) return {};
  const Variant chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  // Counts the title's recorded steps of one type. Any recorded step is enough to refuse, even
  // when the title's current status is another.
  auto conta = [&](const char* tipo) {
    return Num(
        conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR_APROVACAO WHERE "
                         "SEQUENCIAL_TITULO_PAGAR = :T AND TIPO = :TIPO",
                         {chave, Variant(tipo)}));
  };
  if (conta("A") > 0)
    return Recusou("Atenção! Não é permitido excluir um título já aprovado!", T::Informacao);
  if (conta("V") > 0)
    return Recusou("Atenção! Não é permitido excluir um título já vistado!", T::Informacao);
  if (conta("R") > 0)
    return Recusou("Atenção! Não é permitido excluir um título reprovado!", T::Informacao);
  return {};
}

// Works out what has to be paid today. For example 1000.00 with a fine of 20.00 and 1.50 a day, 10
// days late, gives 1000 + 20 + 15 = 1035.00. The result is not rounded, and a settled title gives
// 0.
double CalculaValorPagarHoje(const ValoresTitulo& v, TDateTime hojeData) {
  if (!v.DataBaixa.IsNullOrEmpty()) return 0;
  const double hoje = std::floor(hojeData.Value);
  // A negative rebate is ignored, so it cannot raise the value.
  const double base = v.Valor - (v.Abatimento > 0 ? v.Abatimento : 0);
  // A title without an original due date counts from its due date.
  const Variant& origem =
      !v.VencimentoOriginal.IsNullOrEmpty() ? v.VencimentoOriginal : v.Vencimento;
  // Without any due date the title counts as due today, so it has neither delay nor days in
  // advance.
  double d = origem.IsNullOrEmpty() ? hoje : Dia(origem);
  // Kept because d may be moved past a weekend below, while the discount for paying early is
  // counted to the real due date.
  const double original = d;
  // Monday after a weekend due date: no delay.
  const auto semana = [](double dia) { return (static_cast<long long>(dia) + 6) % 7; };  // 0 Sunday
  // A title due on Saturday or Sunday is treated as due on Monday, but only when today is a
  // Monday. On Tuesday the same Saturday title is 3 days late, counted from the Saturday. The
  // Saturday test comes first and moves the date straight to Monday, so the Sunday test does not
  // add another day.
  if (semana(hoje) == 1) {
    if (semana(d) == 6) d += 2;
    if (semana(d) == 0) d += 1;
  }
  // The fine is a single amount, charged once from the first day of delay; the interest grows with
  // the days.
  const double multa = hoje > d && v.Multa > 0 ? v.Multa : 0;
  const double juros = hoje > d && v.MoraDiaria > 0 ? (hoje - d) * v.MoraDiaria : 0;
  // Fixed interest does not depend on delay and is added even before the due date.
  const double fixo = v.ValorJuros > 0 ? v.ValorJuros : 0;
  double desconto = 0;
  // The limit date itself still earns the discount. A percentage is taken from the full value, not
  // from the value less the rebate: 5 percent of 1000.00 is 50.00 even with a rebate of 100.00.
  if (!v.DataDesconto.IsNullOrEmpty() && hoje <= Dia(v.DataDesconto) && v.Desconto > 0)
    desconto = v.DescontoPercentual ? v.Desconto / 100 * v.Valor : v.Desconto;
  // Pays for each day still missing to the due date: 2.00 a day, 10 days early, is 20.00. On the
  // due date and after it, it is 0.
  const double diario =
      original > hoje && v.DescontoDiario > 0 ? v.DescontoDiario * (original - hoje) : 0;
  const double bruto = base + multa + juros + fixo;
  double r;
  // With a gross of 900.00, a discount of 50.00 and 20.00 for paying early, a title without rebate
  // gets both and comes to 830.00. One with a rebate gets a single discount, the dated one when it
  // applies: 850.00.
  if (v.Abatimento <= 0)
    r = bruto - desconto - diario;
  else
    r = desconto > 0 ? bruto - desconto : bruto - diario;
  // The slip's fee is added after the discounts and is not reduced by them.
  return r + v.TaxaBoleto;
}

// The rate is a percentage: 250.00 at 2 gives 5.00. The result is not rounded.
double MultaDaTaxa(double valor, double taxa) {
  return valor * taxa / 100;
}

// Replaces accented letters with plain ones and certain signs with a dot, so "Nº 12-Ã" becomes "N.
// 12-A". The work is done on a QString because an accented letter takes several bytes in UTF-8,
// and a byte-by-byte replacement would break it.
std::string LimpaNumeroTitulo(const std::string& numero) {
  QString s = QString::fromStdString(numero);
  QString r;
  const QString ponto = QString::fromUtf8("$@^~ª´º`");
  struct Troca {
    const char* de;
    char para;
  };
  static const Troca kTrocas[] = {{"ÀÁÂÃÄ", 'A'}, {"ÈÉÊË", 'E'},  {"ÌÍÎÏ", 'I'}, {"ÒÓÔÕÖ", 'O'},
                                  {"ÙÚÛÜ", 'U'},  {"àáâãä", 'a'}, {"èéêë", 'e'}, {"ìíîï", 'i'},
                                  {"òóôõö", 'o'}, {"ùúûü", 'u'}};
  for (const QChar c : s) {
    // A sign becomes a dot instead of disappearing, so the number keeps its length in characters.
    if (ponto.contains(c)) {
      r += '.';
      continue;
    }
    // Characters found in no group pass unchanged; "ç", for one, is in none of them.
    QChar novo = c;
    for (const Troca& t : kTrocas)
      if (QString::fromUtf8(t.de).contains(c)) novo = QChar(t.para);
    r += novo;
  }
  return r.toStdString();
}

// Derives the number of instalment i from the original title's number, read as prefix, counter and
// suffix. "123/1" with i = 2 gives "123-3", and "123-1-A" with i = 1 gives "123-2/A".
std::string NumeroParcela(const std::string& numero, int i) {
  // Slashes become dashes first, so both ways of writing the number are split alike.
  const std::string n = SubstituiTexto(numero, "/", "-");
  const size_t primeiro = n.find('-');
  std::string prefixo, contador, sufixo;
  if (primeiro == std::string::npos) {
    contador = n;
  } else {
    prefixo = n.substr(0, primeiro);
    // Only the first two dashes separate parts; later ones remain inside the suffix.
    const size_t segundo = n.find('-', primeiro + 1);
    if (segundo == std::string::npos) {
      contador = n.substr(primeiro + 1);
    } else {
      contador = n.substr(primeiro + 1, segundo - primeiro - 1);
      sufixo = n.substr(segundo + 1);
    }
  }
  contador = RetiraEspacos(contador);
  // An empty counter counts as 1, so "123-" continues with "123-2".
  if (contador.empty()) contador = "1";
  double c = 0;
  // The digit test is needed beside the conversion, because texts such as "1.5" or "-3" may
  // convert and still be no counter.
  const bool inteiro = TryStrToFloat(contador, c) && c == std::floor(c) &&
                       contador.find_first_not_of("0123456789") == std::string::npos;
  // A counter that is no plain number is dropped and the instalment's own position takes its
  // place: "123-A" with i = 1 gives "123-1".
  const long long proximo = inteiro ? static_cast<long long>(c) + i : i;
  std::string r = prefixo + "-" + std::to_string(proximo);
  if (!sufixo.empty()) r += "/" + sufixo;
  return r;
}

// Copies the cost shares of one title to another, scaled to the new value. It opens no transaction
// of its own; GeraParcelas calls it inside the one that also inserts the title.
void CopiaCustoTituloPagar(db::Connection& conn, double valor, double destino, double origem) {
  // A title that already has shares is left alone, so a repeated call does not double its
  // distribution.
  if (!conn.SelectValue("SELECT 1 FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE "
                        "SEQUENCIAL_TITULO_PAGAR = :T",
                        {Variant(destino)})
           .IsNullOrEmpty())
    return;
  // One share as read from the source title. Only the value is recomputed; the other fields are
  // carried over as they are.
  struct Cota {
    Variant objeto, empenho, origem, historico, codigoHistorico, observacao;
    double valor;
  };
  // The shares are collected before the first insert because the scaling needs their total, which
  // is known only after the last one has been read.
  std::vector<Cota> cotas;
  auto st = conn.Prepare(
      "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO, CODIGO_HISTORICO, "
      "OBSERVACAO, VALOR FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T "
      "ORDER BY ID_CUSTO_TITULO_PAGAR");
  st->SetParam("T", Variant(origem));
  st->Execute();
  double soma = 0;
  while (st->Next()) {
    cotas.push_back({st->Value(0), st->Value(1), st->Value(2), st->Value(3), st->Value(4),
                     st->Value(5), Num(st->Value(6))});
    soma += cotas.back().valor;
  }
  st->Close();
  if (cotas.empty()) return;
  // Each share keeps its part of the whole; rounding is left to the last one.
  double distribuido = 0;
  for (size_t i = 0; i < cotas.size(); ++i) {
    // Three equal shares scaled to 100.00 become 33.33, 33.33 and 33.34: the last takes what is
    // left, so the shares add up to the new value. When the source shares sum to 0 there is no
    // proportion, and those before the last keep their own value.
    double v;
    if (i + 1 == cotas.size())
      v = Centavos(valor - distribuido);
    else
      v = soma != 0 ? Centavos(cotas[i].valor * valor / soma) : cotas[i].valor;
    distribuido += v;
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
        "CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM, ID_HISTORICO, CODIGO_HISTORICO, "
        "OBSERVACAO) VALUES (KAPRO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :T, :O, :E, :V, :OR, :H, "
        ":CH, :OBS)",
        {Variant(destino), cotas[i].objeto, cotas[i].empenho, Variant(v), cotas[i].origem,
         cotas[i].historico, cotas[i].codigoHistorico, cotas[i].observacao});
  }
}

// Requires the cost shares to add up to the title's value, but only for species configured so. A
// title with value 0 passes. Where the rule applies, a title without shares sums to 0 and is
// refused.
Recusa VerificaRateio(db::Connection& conn, double chave, const std::string& especie,
                      double valor) {
  if (valor == 0) return {};
  if (Num(BuscaValorCampo(conn, "KAPRO_FIN.ESPECIE_TITULO", "OBRIGATORIO_RATEIO_CUSTO_PAGAR",
                          "CODIGO_ESPECIE", "", Variant(especie))) != 1)
    return {};
  const double soma = Num(conn.SelectValue(
      "SELECT SUM(VALOR) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(chave)}));
  // The amounts are compared as the texts shown in the message, so differences below a cent that
  // come from floating point do not matter: 99.9999999 and 100 both read as one hundred.
  const std::string s = FormatFloat("##,###,###,##0.00", soma);
  const std::string v = FormatFloat("##,###,###,##0.00", valor);
  if (s == v) return {};
  return Recusou("O total do rateio custo ( " + s + " ) não confere com o \nvalor do título ( " +
                 v + " ) !");
}

// Returns 0 when the time between issue and due date is long enough, and otherwise the minimum
// number of days that was missed, which the caller can show.
int PrazoVencimentoCurto(db::Connection& conn, const data::DataSet& titulo, bool alterado) {
  auto st = conn.Prepare(
      "SELECT NVL(P.DIAS_MINIMO_VENCIMENTO, 0) FROM KAPRO_FIN.PARAMETROS P "
      "WHERE P.CODIGO_EMPRESA = :E");
  st->SetParam("E", titulo.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
  st->Execute();
  // Without parameters for the billing company nothing is required, and the expense items'
  // minimums are not consulted either.
  if (!st->Next()) return 0;
  double minimo = Num(st->Value(0));
  st->Close();
  const Variant emissao = titulo.FieldByName("DATA_EMISSAO").Value();
  const Variant vencimento = titulo.FieldByName("DATA_VENCIMENTO").Value();
  // A missing date counts as 0 days, so such a title falls short of any positive minimum.
  const double dias =
      emissao.IsNullOrEmpty() || vencimento.IsNullOrEmpty()
          ? 0
          : std::floor(vencimento.AsDateTime().Value) - std::floor(emissao.AsDateTime().Value);
  // For a changed title the smallest minimum among its shares' expense items replaces the
  // company's, even when it is lower. With 10 for the company and 3 for the item, a title of 5
  // days passes. An item minimum of 0 lifts the requirement.
  if (alterado) {
    const Variant item = conn.SelectValue(
        "SELECT MIN(PE.DIAS_MINIMO_VENCIMENTO) FROM KAPRO_FIN.PARAMETROS_EMPENHO PE "
        "INNER JOIN KAPRO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = PE.CODIGO_EMPRESA "
        "WHERE PE.CODIGO_EMPRESA = :E AND PE.CODIGO_EMPENHO IN (SELECT C.CODIGO_EMPENHO FROM "
        "KAPRO_FIN.CUSTO_TITULO_PAGAR C WHERE C.SEQUENCIAL_TITULO_PAGAR = :T)",
        {titulo.FieldByName("CODIGO_EMPRESA").Value(),
         titulo.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()});
    if (!item.IsNullOrEmpty() && item.AsFloat() >= 0) minimo = item.AsFloat();
  }
  return minimo > 0 && dias < minimo ? static_cast<int>(minimo) : 0;
}

// Two permissions are involved: a general one for touching the distribution, and a second one for
// titles already approved or endorsed. No employee row means that neither is granted.
Recusa PermissaoDistribuicao(db::Connection& conn, const data::DataSet& titulo, int operacao) {
  static const char* const kOperacoes[] = {"adicionar", "alterar", "excluir"};
  // The operation only chooses the verb of the message; the rules are the same for the three. A
  // number out of range takes the nearest verb and does not read past the array.
  const std::string operacao_ = kOperacoes[std::clamp(operacao, 0, 2)];
  auto st = conn.Prepare(
      "SELECT /*PRG #4050*/ NVL(PERMITE_EXCLUIR_DISTRIB_FIN, 0), NVL(ALTERAR_DISTRIBUICAO, 0) "
      "FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = USER");
  st->Execute();
  const bool achou = st->Next();
  const bool permite = achou && st->AsInteger(0) != 0;
  const bool alteraAprovados = achou && st->AsInteger(1) != 0;
  st->Close();
  if (!permite)
    return Recusou(
        "Usuário não possui permissão para " + operacao_ + " a Distribuição Financeira !",
        TipoRecusa::Informacao);
  const std::string situacao = titulo.FieldByName("SITUACAO_APROVACAO").AsString();
  // The second permission matters only while the approval process is on, the title is approved or
  // endorsed, and it is not a forecast of origin "P". If one of these fails, the general
  // permission is enough.
  if (Num(LeConfiguracao(conn, "APROVACAO_PAGAMENTO")) != 1 ||
      (situacao != "A" && situacao != "V") || titulo.FieldByName("ORIGEM").AsString() == "P" ||
      alteraAprovados)
    return {};
  return Recusou("Usuário não possui permissão para " + operacao_ +
                     " a Distribuição Financeira de Títulos Aprovados ou Vistados !",
                 TipoRecusa::Informacao);
}

namespace {

// The title comes from an inbound invoice of origin "M" entered from the cost-system date on,
// whose distribution is the invoice's.
bool DistribuicaoDaNota(db::Connection& conn, const data::DataSet& titulo) {
  // Both the link and the origin "M" are needed: a title that merely refers to an invoice keeps
  // its own distribution.
  const Variant nota = titulo.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
  if (nota.IsNullOrEmpty() || titulo.FieldByName("ORIGEM").AsString() != "M") return false;
  // Without a configured date the invoice's distribution governs no title.
  const Variant desde = LeConfiguracao(conn, "DATA_SISTEMA_CUSTO_NE");
  if (desde.IsNullOrEmpty()) return false;
  auto st = conn.Prepare(
      "SELECT ORIGEM, DATA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N");
  st->SetParam("N", nota);
  st->Execute();
  if (!st->Next()) return false;
  // The configured day itself is included. An invoice without an entry date does not count.
  const bool daNota = st->AsString(0) == "M" && !st->IsNull(1) &&
                      desde.AsDateTime().Value <= st->AsDateTime(1).Value;
  st->Close();
  return daNota;
}

const char* const kDistribuicaoDaNota =
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de "
    "Notas de Entrada, é necessário ajustar a Distribuição Financeira da Nota!";

// Compares the codes as numbers, so the same code held in two representations is no change. Going
// from empty to a code, or back, is a change; empty on both sides is not.
bool MudouCodigo(const data::Field& f) {
  const Variant antes = f.OldValue(), agora = f.Value();
  if (antes.IsNullOrEmpty() || agora.IsNullOrEmpty())
    return antes.IsNullOrEmpty() != agora.IsNullOrEmpty();
  return antes.AsFloat() != agora.AsFloat();
}

}  // namespace

namespace {

// The accounts an expense item stands for with the unified chart: those whose number is the
// item, of the company or of a company it is a branch of.
const char* const kContasDoEmpenho =
    " FROM KAPRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :E AND (CC.CODIGO_EMPRESA = :C OR "
    "CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL FI WHERE "
    "FI.CODIGO_EMPRESA_FILIAL = :C))";

}  // namespace

// Finds the ledger account that stands for an expense item, with the number of cost objects linked
// to it. VerificaCusto uses that count to decide how strictly the cost object is examined. When no
// account matches, the default-constructed result is returned.
ContaEmpenho ContaContabilEmpenho(db::Connection& conn, const Variant& empenho,
                                  const Variant& empresa) {
  auto st = conn.Prepare(
      std::string("SELECT /*PRG #4046*/ CC.CODIGO_CONTA_CONTABIL, NVL(CC.POSSUI_CENTRO_CUSTO, 0), "
                  "(SELECT COUNT(*) FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE "
                  "CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL), (SELECT "
                  "MIN(CO.CODIGO_OBJETO_CUSTO) FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO "
                  "WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL)") +
      kContasDoEmpenho + " ORDER BY CC.CODIGO_CONTA_CONTABIL");
  st->SetParam("E", empenho);
  st->SetParam("C", empresa);
  st->Execute();
  ContaEmpenho c;
  // Several accounts can match, the company's own and those of a company it is a branch of; the
  // one with the lowest key is taken, so the answer is the same at each call.
  if (st->Next()) {
    c.Codigo = st->Value(0);
    c.CentroCusto = st->AsInteger(1);
    c.Objetos = st->AsInteger(2);
    // With exactly one linked object there is nothing to choose, so it is handed back for use.
    // With several, the field stays empty, although the query returned the smallest of them.
    if (c.Objetos == 1) c.ObjetoUnico = st->Value(3);
  }
  st->Close();
  if (!c.ObjetoUnico.IsNullOrEmpty())
    c.DescricaoObjeto = conn.SelectValue(
        "SELECT DESCRICAO FROM KAPRO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :O",
        {c.ObjetoUnico});
  return c;
}

// The link alone is not enough, the cost object must also be active. A null object equals no row
// and gives false.
bool ObjetoDaConta(db::Connection& conn, const Variant& conta, const Variant& objeto) {
  return Num(conn.SelectValue(
             "SELECT /*PRG #1754*/ COUNT(*) FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO INNER "
             "JOIN KAPRO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = CO.CODIGO_OBJETO_CUSTO "
             "WHERE CO.CODIGO_CONTA_CONTABIL = :K AND CO.CODIGO_OBJETO_CUSTO = :O AND O.ATIVO = 1",
             {conta, objeto})) > 0;
}

// Returns a condition to be placed in a larger query, which must call KAPRO_GER.EMPENHO E and
// KAPRO_GER.GRUPO_EMPENHO G. The company argument goes into the text twice as SQL, so it has to be
// an expression such as the bind name ":C" that ContaVisivelFinanceiro passes. Only accounts
// without child accounts count, and doGrupo also requires the account's expense group to be the
// item's own.
std::string CondicaoContaVisivelFinanceiro(const std::string& empresa, bool doGrupo) {
  return "E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I') AND EXISTS "
         "(SELECT 1 FROM KAPRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = E.CODIGO_EMPENHO AND "
         "(CC.CODIGO_EMPRESA = " +
         empresa +
         " OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KAPRO_FIS.FILIAL FI WHERE "
         "FI.CODIGO_EMPRESA_FILIAL = " +
         empresa +
         ")) AND KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0" +
         (doGrupo ? " AND CC.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO)" : ")");
}

// The company's bind name stands twice in the statement but takes one value, so the list holds two
// values in the order of first appearance: the item, then the company.
bool ContaVisivelFinanceiro(db::Connection& conn, const Variant& empenho, const Variant& empresa,
                            bool doGrupo) {
  return Num(conn.SelectValue("SELECT COUNT(*) FROM KAPRO_GER.EMPENHO E INNER JOIN "
                              "KAPRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = "
                              "E.CODIGO_GRUPO_EMPENHO WHERE E.CODIGO_EMPENHO = :E AND " +
                                  CondicaoContaVisivelFinanceiro(":C", doGrupo),
                              {empenho, empresa})) > 0;
}

// Checks one cost share against its title before it is written. The title is only read, but the
// share may be changed: its cost object is cleared when the account has no cost centre. The checks
// run from the user's rights, through the item and the due date, to the unified chart and the
// source invoice, and the first failure ends them.
Recusa VerificaCusto(db::Connection& conn, const data::DataSet& titulo, data::DataSet& custo) {
  const Variant empenho = custo.FieldByName("CODIGO_EMPENHO").Value();
  const Variant objeto = custo.FieldByName("CODIGO_OBJETO_CUSTO").Value();
  const Variant empresa = titulo.FieldByName("CODIGO_EMPRESA").Value();
  // A missing setting reads as 0 and means no unified chart. The value is kept as a number because
  // some rules below ask for exactly 1 and others for anything but 0.
  const double unificado = Num(LeConfiguracao(conn, "PLANO_CONTAS_UNIFICADO"));
  // With this setting the first tests of the user's assignments are skipped in both branches.
  const bool metodoC = LeConfiguracao(conn, "CALCULO_FATURAMENTO").AsString() == "METODO_C";
  const bool comObjeto = !objeto.IsNullOrEmpty();
  auto conta = [&](const std::string& sql, const std::vector<Variant>& p) {
    return Num(conn.SelectValue(sql, p)) > 0;
  };
  // The expense item and the cost object among those assigned to the user (not checked under
  // the billing integration), and the pair configured together (a share without cost object as
  // cost object 0).
  if (unificado == 0) {
    // Without the unified chart of accounts: the pairs of KAPRO_GER.EMPENHO_CONTA of the company.
    const std::string doUsuario =
        "SELECT COUNT(*) FROM KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF INNER JOIN "
        "KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO INNER JOIN "
        "KAPRO_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO "
        "INNER JOIN KAPRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO WHERE "
        "F.USERNAME = USER AND EC.CODIGO_EMPRESA = :C AND EC.CODIGO_EMPENHO = :E";
    // Extends the user's query with one more condition. The values follow the order of the bind
    // names in the text: company, item, object.
    const auto objetoDoUsuario = [&] {
      return conta(doUsuario + " AND OCF.CODIGO_OBJETO_CUSTO = :O", {empresa, empenho, objeto});
    };
    if (!metodoC && !conta(doUsuario, {empresa, empenho}))
      return Recusou("Empenho Inexistente ou não permitido para o usuário!", TipoRecusa::Aviso,
                     "CODIGO_EMPENHO");
    if (!metodoC && comObjeto && !objetoDoUsuario())
      return Recusou("Objeto Custo Inexistente ou não permitido para o usuário!", TipoRecusa::Aviso,
                     "CODIGO_OBJETO_CUSTO");
    // A share without a cost object still needs a configured pair, the one registered with object
    // 0. The item must be active and of the financial type.
    if (!conta("SELECT COUNT(*) FROM KAPRO_GER.EMPENHO_CONTA EC INNER JOIN KAPRO_GER.EMPENHO E "
               "ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO WHERE EC.CODIGO_EMPRESA = :C AND "
               "EC.CODIGO_EMPENHO = :E AND EC.CODIGO_OBJETO_CUSTO = :O AND E.ATIVO = 1 AND "
               "E.TIPO_EMPENHO_FINANCEIRO = 1",
               {empresa, empenho, comObjeto ? objeto : Variant(0.0)}))
      return Recusou("Empenho não cadastrado ou não permitido para o objeto de custo!",
                     TipoRecusa::Aviso, "CODIGO_EMPENHO");
    // This test has no exception for METODO_C, so with that setting it is here that a cost object
    // not assigned to the user is refused. Otherwise the same query has already passed above.
    if (comObjeto && !objetoDoUsuario())
      return Recusou("Objeto Custo não cadastrado ou não permitido para o usuário!",
                     TipoRecusa::Aviso, "CODIGO_OBJETO_CUSTO");
  } else {
    // With it: the user's active cost objects and their accounts' links (KAPRO_FIS.
    // CONTA_CONTABIL_OBJETO_CUSTO), refused only where the item's account has several cost
    // objects to choose from.
    const bool varios = ContaContabilEmpenho(conn, empenho, empresa).Objetos > 1;
    // The trailing space matters, because the tests below append their joins directly to this
    // text.
    const std::string objetosDoUsuario =
        "SELECT COUNT(*) FROM KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF INNER JOIN "
        "KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO INNER JOIN "
        "KAPRO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO AND "
        "O.ATIVO = 1 ";
    // Accounts whose number is the row's item, or no expense item at all.
    const char* const doEmpenho =
        "LEFT JOIN KAPRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = CC.CONTA WHERE F.USERNAME = USER "
        "AND (E.CODIGO_EMPENHO = :E OR E.CODIGO_EMPENHO IS NULL)";
    // Uses inner joins, so the object must really be linked to an account, unlike the test of the
    // item below.
    const auto objetoDoUsuario = [&] {
      return conta(objetosDoUsuario +
                       "INNER JOIN KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON "
                       "CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO INNER JOIN "
                       "KAPRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = "
                       "CO.CODIGO_CONTA_CONTABIL " +
                       doEmpenho + " AND O.CODIGO_OBJETO_CUSTO = :O",
                   {empenho, objeto});
    };
    // The outer joins keep the user's objects that have no linked account. Together with the IS
    // NULL alternative in doEmpenho, a user with such an object passes whatever the item is.
    if (!metodoC && varios &&
        !conta(objetosDoUsuario +
                   "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON CO.CODIGO_OBJETO_CUSTO "
                   "= O.CODIGO_OBJETO_CUSTO LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CC ON "
                   "CC.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL " +
                   doEmpenho,
               {empenho}))
      return Recusou("Conta Contábil Inexistente ou não permitida para o usuário!",
                     TipoRecusa::Aviso, "CODIGO_EMPENHO");
    if (!metodoC && unificado == 1 && varios && comObjeto && !objetoDoUsuario())
      return Recusou(
          "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a "
          "conta, verifique no Plano de Contas Unificado, aba Objeto Custo!",
          TipoRecusa::Aviso, "CODIGO_OBJETO_CUSTO");
    // The pair itself must be linked, with object 0 standing for a share without one. The user
    // plays no part here, so METODO_C does not skip it.
    if (varios && !conta("SELECT COUNT(*) FROM KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO INNER "
                         "JOIN KAPRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = "
                         "CO.CODIGO_CONTA_CONTABIL WHERE CO.CODIGO_OBJETO_CUSTO = :O AND "
                         "CC.CONTA = :E",
                         {comObjeto ? objeto : Variant(0.0), empenho}))
      return Recusou("Conta Contábil não cadastrada ou não permitida para o objeto de custo!",
                     TipoRecusa::Aviso, "CODIGO_EMPENHO");
    // Repeats the user's test without the METODO_C exception, as in the branch without the unified
    // chart.
    if (unificado == 1 && varios && comObjeto && !objetoDoUsuario())
      return Recusou("Objeto Custo não cadastrado ou não permitido para o usuário!",
                     TipoRecusa::Aviso, "CODIGO_OBJETO_CUSTO");
  }
  // Holds with and without the unified chart: the item's group must be of type 'D' or 'I'.
  if (Num(conn.SelectValue(
          "SELECT COUNT(*) FROM KAPRO_GER.EMPENHO E INNER JOIN KAPRO_GER.GRUPO_EMPENHO G ON "
          "G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO WHERE E.CODIGO_EMPENHO = :E AND "
          "G.TIPO IN ('D', 'I')",
          {empenho})) == 0)
    return Recusou(
        "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' "
        "!",
        TipoRecusa::Erro, "CODIGO_EMPENHO");

  // Due-date window: the local company's minimum while the title is open, the expense item's
  // smallest one for the title's company when it has one.
  double minimo = 0, dias = 0;
  auto st = conn.Prepare(
      "SELECT NVL(P.DIAS_MINIMO_VENCIMENTO, 0) FROM KAPRO_FIN.PARAMETROS P WHERE "
      "P.CODIGO_EMPRESA = :E");
  st->SetParam("E", titulo.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
  st->Execute();
  if (st->Next()) {
    // A settled title has no minimum of its own, since its due date no longer matters. The days
    // are still counted because an expense item may bring a minimum below.
    minimo = titulo.FieldByName("DATA_BAIXA").IsNull() ? Num(st->Value(0)) : 0;
    const Variant emissao = titulo.FieldByName("DATA_EMISSAO").Value();
    const Variant vencimento = titulo.FieldByName("DATA_VENCIMENTO").Value();
    if (!emissao.IsNullOrEmpty() && !vencimento.IsNullOrEmpty())
      dias = std::floor(vencimento.AsDateTime().Value) - std::floor(emissao.AsDateTime().Value);
  }
  st->Close();
  const Variant item = conn.SelectValue(
      "SELECT MIN(PE.DIAS_MINIMO_VENCIMENTO) FROM KAPRO_FIN.PARAMETROS_EMPENHO PE INNER JOIN "
      "KAPRO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = PE.CODIGO_EMPRESA WHERE PE.CODIGO_EMPRESA = "
      ":C AND PE.CODIGO_EMPENHO = :E",
      {empresa, empenho});
  // The item's minimum takes the place of the company's, whether higher or lower, and applies to
  // settled titles too. A value of 0 removes the requirement, and a negative one is ignored.
  if (!item.IsNullOrEmpty() && item.AsFloat() >= 0) minimo = item.AsFloat();
  const Variant vencimento = titulo.FieldByName("DATA_VENCIMENTO").Value();
  // The release is looked up only when the title falls short. With a minimum of 10, a title of 10
  // days passes and one of 9 needs a release for this number, user, company, supplier and due
  // date.
  if (minimo > 0 && dias < minimo &&
      VerificaLiberacaoVencimentoPagar(
          conn, titulo.FieldByName("NUMERO_TITULO").AsString(),
          QString::fromStdString(RetiraEspacos(UsuarioBanco(conn))).toUpper().toStdString(),
          Num(titulo.FieldByName("CODIGO_EMPRESA").Value()),
          Num(titulo.FieldByName("CODIGO_FORNECEDOR").Value()),
          vencimento.IsNullOrEmpty() ? TDateTime(0) : vencimento.AsDateTime()) == 0)
    return Recusou("O prazo de vencimento deve ser maior que " +
                       std::to_string(static_cast<int>(minimo)) + " dias!",
                   TipoRecusa::Informacao);

  // Unified chart of accounts: the expense item's account decides the cost object.
  if (Num(LeConfiguracao(conn, "PLANO_CONTAS_UNIFICADO")) == 1 && !empenho.IsNullOrEmpty()) {
    // Looked up here independently of the earlier branch, which kept only whether there were
    // several objects.
    const ContaEmpenho conta = ContaContabilEmpenho(conn, empenho, empresa);
    // As soon as the account has linked objects the share must use an active one of them, so a
    // share without a cost object is refused as well.
    if (conta.Objetos >= 1 && !ObjetoDaConta(conn, conta.Codigo, objeto))
      return Recusou(
          "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
          TipoRecusa::Erro, "CODIGO_OBJETO_CUSTO");
    // An account without a cost centre takes no cost object, so it is removed silently instead of
    // being refused. The invoice rule at the end sees the cleared field, and there the removal
    // counts as a change.
    if (conta.CentroCusto == 0 && !objeto.IsNullOrEmpty())
      custo.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(Variant::Null());
    // Called without the group argument, so the default from the declaration decides whether the
    // expense group must match.
    if (!ContaVisivelFinanceiro(conn, empenho, empresa))
      return Recusou(
          "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário "
          "configurá-la no cadastro de Plano de Contas! ",
          TipoRecusa::Erro, "CODIGO_EMPENHO");
  }

  // When the invoice governs the distribution, new shares and changes of item or object are
  // refused, while an edit that leaves both codes alone passes. This stands last because the cost
  // object may have been cleared above.
  if (DistribuicaoDaNota(conn, titulo) && (custo.State() == data::DataSetState::Insert ||
                                           MudouCodigo(custo.FieldByName("CODIGO_EMPENHO")) ||
                                           MudouCodigo(custo.FieldByName("CODIGO_OBJETO_CUSTO"))))
    return Recusou(kDistribuicaoDaNota);
  return {};
}

// Removing a share changes the invoice's distribution in any case, so here no comparison of codes
// is needed.
Recusa VerificaExclusaoCusto(db::Connection& conn, const data::DataSet& titulo) {
  if (DistribuicaoDaNota(conn, titulo)) return Recusou(kDistribuicaoDaNota);
  return {};
}

// A title is tied to an invoice in two ways, by its own column and by the maturities it pays. Both
// are undone in one transaction, since the list follows either link to find sales orders and half
// an unlinking would still show them.
void DesvinculaNotas(db::Connection& conn, double chave) {
  db::Transaction tx(conn);
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(chave)});
  conn.ExecSQL("DELETE FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :T",
               {Variant(chave)});
  tx.Commit();
}

// Fills the displayed amounts of a new title. For 100.00 in a foreign index other than 1, quoted
// at 5, the open value and the total stay 100.00, while the title and updated values become
// 500.00.
void ConverteValorNovoTitulo(db::Connection& conn, data::DataSet& q) {
  const Variant indice = q.FieldByName("CODIGO_INDICE").Value();
  // An empty index is not taken for the national currency, even when the setting is empty too.
  const bool nacional =
      !indice.IsNullOrEmpty() && Num(indice) == Num(LeConfiguracao(conn, "MOEDA_NACIONAL"));
  const double hoje = Num(
      conn.SelectValue("SELECT KAPRO_FIN.VALOR_INDICE(:I, TRUNC(SYSDATE)) FROM DUAL", {indice}));
  // The national currency is worth 1 whatever quotation is stored for it.
  const double r = nacional ? 1 : hoje;
  const double valor = Num(q.FieldByName("VALOR").Value());
  // Index 1 swaps the two columns: the total is the converted amount and the title value stays as
  // typed. In the other indexes it is the other way round.
  const bool moedaUm = Num(indice) == 1;
  q.FieldByName("VALOR_TOTAL").SetAsFloat(moedaUm ? valor * r : valor);
  q.FieldByName("VALOR_TITULO").SetAsFloat(moedaUm ? valor : valor * r);
  q.FieldByName("VALOR_ATUALIZADO").SetAsFloat(valor * r);
  q.FieldByName("VALOR_ABERTO").SetAsFloat(valor);
  // A title of origin "T" keeps the exchange value already in the row, while the others take the
  // index's quotation. The parameter called HOJE receives the title's issue date here, so both
  // quotations are those of that day.
  auto st = conn.Prepare(
      "SELECT DECODE(:ORIGEM, 'T', :VALOR, KAPRO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE)) "
      "VALOR_CAMBIO, KAPRO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) COTACAO_HOJE FROM DUAL");
  st->SetParam("ORIGEM", q.FieldByName("ORIGEM").Value());
  st->SetParam("VALOR", q.FieldByName("VALOR_CAMBIO").Value());
  st->SetParam("CODIGO_INDICE", indice);
  st->SetParam("HOJE", q.FieldByName("DATA_EMISSAO").Value());
  st->Execute();
  if (!st->Next()) return;
  q.FieldByName("VALOR_CAMBIO").SetValue(st->Value(0));
  q.FieldByName("COTACAO_HOJE").SetValue(st->Value(1));
}

// Creates further titles from an existing one, with numbers that continue its own, and returns
// their keys. The source title is not changed. The conditions that can be tested beforehand are
// checked before the transaction opens; a duplicate number can still stop the loop later.
ResultadoParcelas GeraParcelas(db::Connection& conn, const PedidoParcelas& p) {
  ResultadoParcelas r;
  auto st = conn.Prepare(
      "SELECT NUMERO_TITULO, VALOR, ORIGEM, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO, "
      "CODIGO_FORNECEDOR, SEQUENCIAL_NOTA_ENTRADA, CODIGO_ESPECIE FROM KAPRO_FIN.TITULO_PAGAR "
      "WHERE SEQUENCIAL_TITULO_PAGAR = :T");
  st->SetParam("T", Variant(p.Origem));
  st->Execute();
  // A missing source is an exception and not a refusal, because the user has nothing to correct.
  if (!st->Next()) throw Exception("Título a pagar não encontrado.");
  const std::string numero = st->AsString(0);
  const double valor = Num(st->Value(1));
  const std::string origemTitulo = st->AsString(2);
  const Variant empresa = st->Value(3), especie = st->Value(4), fornecedor = st->Value(5),
                nota = st->Value(6), codigoEspecie = st->Value(7);
  st->Close();
  // A forecast does not take the billing company and the issue date from the source title, so both
  // must be given. Ordinary instalments copy them and need neither.
  if (p.Previsao) {
    if (p.EmpresaLocal.IsNullOrEmpty())
      return {{}, Recusou("É necessário informar a Empresa Local!  ")};
    if (p.Emissao.IsNullOrEmpty()) return {{}, Recusou("É necessário informar data de Emissão!  ")};
  }
  // The source's cost shares are copied in proportion to each instalment, so a distribution that
  // does not match the title is refused before anything is written.
  if (Recusa rateio = VerificaRateio(conn, p.Origem, codigoEspecie.AsString(), valor))
    return {{}, rateio};
  const std::string origem = p.Previsao ? "P" : origemTitulo;
  // The instalments are written together: Commit comes after the last one, and the refusal inside
  // the loop returns before reaching it.
  db::Transaction tx(conn);
  double vencimento = std::floor(p.DataBase.Value);
  for (int i = 1; i <= p.Quantidade; ++i) {
    // The days add up from one instalment to the next: from 1 June with 30 days the due dates are
    // 1 July and 31 July.
    if (p.Modo == ModoVencimento::ProjecaoDias) vencimento += p.Dias;
    // Counted from the base date with i months and not from the previous instalment, so a shorter
    // month in between does not move the later ones. In any other mode the instalments fall on the
    // base date.
    if (p.Modo == ModoVencimento::DiaFixo) vencimento = std::floor(IncMonth(p.DataBase, i).Value);
    // The source's value is not divided: each instalment gets the whole of it, except possibly the
    // last one of an invoice.
    double valorParcela = valor;
    // The last instalment takes what the invoice still lacks. With an invoice of 1000.00 and a
    // source title of 300.00, three instalments come out as 300.00, 300.00 and 100.00, because the
    // sum already includes the source and the two inserted in this loop. When nothing is left it
    // keeps the source's value. Forecasts are not adjusted.
    if (i == p.Quantidade && origem != "P" && !nota.IsNullOrEmpty()) {
      const double resto = Num(conn.SelectValue(
          "SELECT N.VALOR_TOTAL - (SELECT NVL(SUM(T.VALOR), 0) FROM KAPRO_FIN.TITULO_PAGAR T "
          "WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) FROM "
          "KAPRO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N",
          {nota}));
      if (Centavos(resto) > 0) valorParcela = Centavos(resto);
    }
    const std::string novoNumero = NumeroParcela(numero, i);
    // The number must be unique for the same company, species and supplier. The keys collected so
    // far are not returned with the refusal, because those titles are not committed.
    if (!conn.SelectValue("SELECT 1 FROM KAPRO_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = :N AND "
                          "CODIGO_EMPRESA = :E AND SEQUENCIAL_ESPECIE_TITULO = :S AND "
                          "CODIGO_FORNECEDOR = :F",
                          {Variant(novoNumero), empresa, especie, fornecedor})
             .IsNullOrEmpty())
      return {{},
              Recusou("Operação não permitida! Já existe um título a pagar com este mesmo "
                      "número, fornecedor, espécie e empresa!",
                      TipoRecusa::Aviso)};
    const double chave = ProximoSequencial(conn, "KAPRO_FIN.SQ_TITULO_PAGAR");
    // The values follow the order in which the bind names first appear, and a repeated name such
    // as :ORIGEM, :VENC or :VALOR takes one value. A new name in the text therefore needs its
    // value at the matching place in the list. Both due dates receive the same day, and approval
    // starts again at 'N'.
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, DATA_EMISSAO, "
        "DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, VALOR_TITULO, NUMERO_TITULO, ORIGEM, "
        "CODIGO_USUARIO, USUARIO_CRIACAO, CODIGO_EMPRESA_LOCAL, CODIGO_EMPENHO, CODIGO_FORNECEDOR, "
        "CODIGO_CLIENTE, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO, "
        "DATA_DESCONTO1, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, ABATIMENTO, DESPESAS, "
        "CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, CODIGO_BANCO, "
        "DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA, ID_CONTRATO, "
        "VALOR_JUROS, VALOR_MORA, OBSERVACAO, MODALIDADE_PAGAMENTO, TIPO_DOCUMENTO, DATA_CRIACAO, "
        "SITUACAO_APROVACAO) SELECT :CHAVE, CASE WHEN :ORIGEM = 'P' THEN TRUNC(:EMISSAO) ELSE "
        "DATA_EMISSAO END, :VENC, :VENC, :VALOR, :VALOR, :NUMERO, :ORIGEM, UID, USER, "
        "CASE WHEN :ORIGEM = 'P' THEN :LOCAL ELSE CODIGO_EMPRESA_LOCAL END, CODIGO_EMPENHO, "
        "CODIGO_FORNECEDOR, CODIGO_CLIENTE, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, "
        "DATA_DESCONTO, DATA_DESCONTO1, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, ABATIMENTO, "
        "DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, "
        "CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA, "
        "ID_CONTRATO, VALOR_JUROS, VALOR_MORA, OBSERVACAO, MODALIDADE_PAGAMENTO, TIPO_DOCUMENTO, "
        "SYSDATE, 'N' FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :ORIGEM_T",
        {Variant(chave), Variant(origem), p.Emissao.IsNullOrEmpty() ? Variant::Null() : p.Emissao,
         Variant(TDateTime(vencimento)), Variant(valorParcela), Variant(novoNumero),
         p.EmpresaLocal.IsNullOrEmpty() ? Variant::Null() : p.EmpresaLocal, Variant(p.Origem)});
    // Comes after the insert, so the shares refer to an existing title, and uses the instalment's
    // own value, which may differ from the source's for the last one.
    CopiaCustoTituloPagar(conn, valorParcela, chave, p.Origem);
    r.Chaves.push_back(chave);
  }
  tx.Commit();
  return r;
}

// Decides what the complement field of an occurrence starts with and whether it can be edited,
// from the occurrence's configuration.
Complemento ConfiguraComplemento(const Variant& complemento, const std::string& tipo,
                                 const std::string& campo, const Variant& numeroTitulo,
                                 const Variant& numeroBanco) {
  Complemento c;
  // An occurrence that takes no complement gets "." and a locked field. The dot is needed because
  // VerificaOcorrencia refuses an empty complement.
  if (Num(complemento) != 1 || tipo == "V") {
    c.Habilitado = false;
    c.Valor = Variant(".");
    return c;
  }
  if (tipo == "D") c.Mascara = "!99/99/0000;0;";
  // For type "C" the field to be modified decides: "U" proposes the title's number, "R" the bank's
  // number, and "G" is locked with the dot. Any other field leaves the value as the structure
  // initialises it.
  if (tipo == "C") {
    if (campo == "U") c.Valor = numeroTitulo;
    if (campo == "R") c.Valor = numeroBanco;
    if (campo == "G") {
      c.Habilitado = false;
      c.Valor = Variant(".");
    }
  }
  return c;
}

// The database package decides about the permission; a null answer counts as refused.
bool PermissaoOcorrencia(db::Connection& conn, const Variant& id) {
  return Num(conn.SelectValue("SELECT KAPRO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(:ID) "
                              "FROM DUAL",
                              {id})) != 0;
}

std::string MensagemSemPermissaoOcorrencia(const std::string& usuario,
                                           const std::string& descricao) {
  return "Operação não permitida! Usuário: \"" + usuario +
         "\", não tem permissão na oocorrencia a pagar: \"" + descricao +
         "\".  Por favor, verifique!";
}

Recusa VerificaOcorrencia(db::Connection& conn, const data::DataSet& o) {
  const Variant id = o.FieldByName("ID_OCORRENCIA_PAGAR").Value();
  const Variant descricao = BuscaValorCampo(conn, "KAPRO_FIN.OCORRENCIA_PAGAR", "DESCRICAO",
                                            "ID_OCORRENCIA_PAGAR", "", id);
  // The permission is asked only for an occurrence that exists with a description, which the
  // message also needs.
  if (!descricao.IsNullOrEmpty() && !PermissaoOcorrencia(conn, id))
    return Recusou(MensagemSemPermissaoOcorrencia(UsuarioBanco(conn), descricao.AsString()),
                   TipoRecusa::Erro, "ID_OCORRENCIA_PAGAR");
  // The complement is compulsory for every occurrence; those that need none carry the dot set by
  // ConfiguraComplemento.
  if (o.FieldByName("COMPLEMENTO").AsString().empty())
    return Recusou("Por Favor informe o Complemento!", TipoRecusa::Aviso, "ID_OCORRENCIA_PAGAR");
  return {};
}

// Two rules protect an occurrence: one for those generated automatically, and one that keeps the
// order among those that changed the title.
Recusa VerificaExclusaoOcorrencia(db::Connection& conn, const data::DataSet& o) {
  // Three signs together mark the automatic ones: a linked invoice, origin "A" and an observation
  // that begins with "(CVF)". A shorter observation is simply compared as it is and does not
  // match.
  if (!o.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull() && Txt(o, "ORIGEM") == "A" &&
      Txt(o, "OBSERVACAO").substr(0, 5) == "(CVF)")
    return Recusou(
        "Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de "
        "Vencimento em dias Fixo. Por favor verifique.");
  const Variant atualiza =
      BuscaValorCampo(conn, "KAPRO_FIN.OCORRENCIA_PAGAR", "ATUALIZA_TITULO", "ID_OCORRENCIA_PAGAR",
                      "", o.FieldByName("ID_OCORRENCIA_PAGAR").Value());
  // Occurrences that do not update the title can be deleted in any order, so the comparison of
  // dates is skipped for them.
  if (Num(atualiza) == 1) {
    const Variant ultima = conn.SelectValue(
        "SELECT MAX(H.DATA_CRIACAO) FROM KAPRO_FIN.HISTORICO_OCORRENCIA H INNER JOIN "
        "KAPRO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR "
        "WHERE H.SEQUENCIAL_TITULO_PAGAR = :T AND O.ATUALIZA_TITULO = 1",
        {o.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()});
    // Only the latest updating occurrence may go. Of two created at 10:00 and 11:00, the first is
    // refused until the second has been deleted. Without a creation date there is nothing to
    // compare and the deletion passes.
    if (!ultima.IsNullOrEmpty() && !o.FieldByName("DATA_CRIACAO").IsNull() &&
        ultima.AsDateTime().Value != o.FieldByName("DATA_CRIACAO").Value().AsDateTime().Value)
      return Recusou(
          "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
          "titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última "
          "criada deverá ser a primeira a ser excluída.");
  }
  return {};
}

}  // namespace kapro::pagar
