#pragma once
// SQL expressions on outgoing invoices shared by billing, the NF-e and the invoice prints.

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

// The entity of a customer (KAPRO_FIN.CLIENTE as `c`), the NF-e's recipient: the one it is
// linked to, else the one with its CNPJ/CPF.
#define KAPRO_ENTIDADE_CLIENTE(c)                                                           \
  "NVL(" c                                                                                  \
  ".ID_ENTIDADE, (SELECT MIN(EC.ID_ENTIDADE) FROM KAPRO_VEN.ENTIDADE EC WHERE "             \
  "KAPRO.SO_NUMERO(EC.CPF_CNPJ) = KAPRO.SO_NUMERO(" c ".CGC) AND LENGTH(KAPRO.SO_NUMERO(" c \
  ".CGC)) > 0))"
