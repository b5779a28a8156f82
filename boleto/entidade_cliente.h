#pragma once
// SQL of the entity a customer is known by, shared by the boletos, the NF-e and the prints.

// The entity of a customer (KAPRO_FIN.CLIENTE as `c`), the NF-e's recipient and the entity its
// prints and boletos show: the one it is linked to, else, among those with its CNPJ/CPF, the
// one whose code is the customer's, then one in the customer's state, then the first.
#define KAPRO_ENTIDADE_CLIENTE(c) \
  "COALESCE(" c ".ID_ENTIDADE, " KAPRO_ENTIDADE_DO_DOCUMENTO(                         \
      c, " AND EC.CODIGO_ENTIDADE = " c ".CODIGO_CLIENTE") ", " KAPRO_ENTIDADE_DO_DOCUMENTO( \
      c, " AND UPPER(EC.UF) = UPPER(" c ".UF)") ", " KAPRO_ENTIDADE_DO_DOCUMENTO(c, "") ")"
// The first entity with the CNPJ/CPF of the customer `c` that meets `e` (" AND ...").
#define KAPRO_ENTIDADE_DO_DOCUMENTO(c, e)                                                      \
  "(SELECT MIN(EC.ID_ENTIDADE) FROM KAPRO_VEN.ENTIDADE EC WHERE KAPRO.SO_NUMERO(EC.CPF_CNPJ) " \
  "= KAPRO.SO_NUMERO(" c ".CGC) AND LENGTH(KAPRO.SO_NUMERO(" c ".CGC)) > 0" e ")"
