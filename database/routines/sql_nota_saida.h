#pragma once
// SQL expressions on outgoing invoices shared by billing, the NF-e and the invoice prints.
#include "boleto/entidade_cliente.h"

// A billed item (KAPRO_VEN.ITEM_SAIDA_PRODUTO as I): its quantity sold (its weight when sold by
// weight) and its value before its own discount rate, which its invoice's products total and
// its NF-e item declare (the discount apart).
#define KAPRO_QUANTIDADE_ITEM_SAIDA \
  "CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.PESO ELSE I.QUANTIDADE END"
#define KAPRO_BRUTO_ITEM_SAIDA                                                                   \
  "CASE WHEN NVL(I.DESCONTO, 0) = 0 THEN I.VALOR_TOTAL ELSE ROUND((" KAPRO_QUANTIDADE_ITEM_SAIDA \
  ") * I.VALOR_UNITARIO, 2) END"

// An item of a standalone invoice (KAPRO_MAT.ITEM_NOTA_SERVICO as `i`) of the company `empresa`:
// the quantity its value is reckoned on, its weight for the unit "KG" in any case (its
// QUANTIDADE then counts boxes) unless the company's line of business is "AGRI".
#define KAPRO_QUANTIDADE_ITEM_AVULSO(i, empresa)                                            \
  "CASE WHEN UPPER(" i                                                                      \
  ".CODIGO_UNIDADE_MEDIDA) = 'KG' AND NVL((SELECT RA.RAMO_ATIVIDADE FROM "                  \
  "KAPRO_FIS.EMPRESA RA WHERE RA.CODIGO_EMPRESA = " empresa "), ' ') <> 'AGRI' THEN NVL(" i \
  ".PESO, 0) ELSE NVL(" i ".QUANTIDADE, 0) END"

// A billed invoice (KAPRO_MAT.NOTA_SAIDA as `ns`) as its prints show it, whose item lines are
// net of the items' own discount rates: its products and its discount (its discount rows) less
// what those rates took off.
#define KAPRO_DESCONTO_ITENS_NOTA_SAIDA(ns) \
  "(SELECT NVL(SUM(" KAPRO_BRUTO_ITEM_SAIDA \
  " - I.VALOR_TOTAL), 0) FROM "             \
  "KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE I.SEQUENCIAL_NOTA_SAIDA = " ns ".SEQUENCIAL_NOTA_SAIDA)"
#define KAPRO_PRODUTOS_IMPRESSOS_NOTA_SAIDA(ns) \
  "(" ns ".TOTAL_PRODUTOS - " KAPRO_DESCONTO_ITENS_NOTA_SAIDA(ns) ")"
#define KAPRO_DESCONTO_IMPRESSO_NOTA_SAIDA(ns) \
  "(" ns ".DESCONTO - " KAPRO_DESCONTO_ITENS_NOTA_SAIDA(ns) ")"

// The NF-e's recipient entity of a billed invoice (KAPRO_MAT.NOTA_SAIDA as `ns`, its customer
// KAPRO_FIN.CLIENTE as `c`, outer-joined): the customer's entity, else, without a customer, its
// supplier's.
#define KAPRO_ENTIDADE_DESTINATARIO(ns, c)                                        \
  "CASE WHEN " c                                                                  \
  ".CODIGO_CLIENTE IS NULL THEN (SELECT F.ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR " \
  "F WHERE F.CODIGO_FORNECEDOR = " ns ".CODIGO_FORNECEDOR) ELSE " KAPRO_ENTIDADE_CLIENTE(c) " END"

// A recipient entity (KAPRO_VEN.ENTIDADE as `e`) abroad: state "EX", or no state and a country
// other than Brazil.
#define KAPRO_ENTIDADE_EXTERIOR(e)                    \
  "(NVL(UPPER(" e ".UF), ' ') = 'EX' OR " e           \
  ".UF IS NULL AND NVL((SELECT PX.CODIGO_BACEN FROM " \
  "KAPRO_FIS.PAIS PX WHERE PX.ID_PAIS = " e ".ID_PAIS), '1058') <> '1058')"

// The state of a recipient entity (KAPRO_VEN.ENTIDADE as `e`) as its NF-e declares it: "EX"
// abroad, else its state in capitals.
#define KAPRO_UF_DESTINATARIO(e) \
  "(CASE WHEN " KAPRO_ENTIDADE_EXTERIOR(e) " THEN 'EX' ELSE UPPER(" e ".UF) END)"

// The recipient's ICMS standing, one definition for billing's taxes and the NF-e, over the
// customer (KAPRO_FIN.CLIENTE as `c`, may be absent) and its recipient entity (KAPRO_VEN.ENTIDADE
// as `e`). The indicator the NF-e declares (indIEDest): 9 not a taxpayer (the customer marked
// so, the entity without state registration, or abroad), 2 a taxpayer exempt from registration
// ("ISENTO"), 1 a registered taxpayer.
#define KAPRO_INDICADOR_IE_DESTINATARIO(c, e)                                \
  "(CASE WHEN NVL(" c ".NAO_CONTRIBUINTE_ICMS, 0) = 1 OR NVL(LENGTH(TRIM(" e \
  ".RG_INSCRICAO)), 0) = 0 OR " KAPRO_ENTIDADE_EXTERIOR(                     \
      e) " THEN 9 WHEN UPPER(TRIM(" e ".RG_INSCRICAO)) = 'ISENTO' THEN 2 ELSE 1 END)"
// The recipient buys as a final consumer (the NF-e's indFinal 1; the item's IPI enters its ICMS
// base): one that is not a registered taxpayer cannot resell, and a registered one does when the
// customer is marked a final consumer.
#define KAPRO_CONSUMIDOR_FINAL(c, e) \
  "(NVL(" c ".CONSUMIDOR_FINAL, 0) = 1 OR " KAPRO_INDICADOR_IE_DESTINATARIO(c, e) " <> 1)"
