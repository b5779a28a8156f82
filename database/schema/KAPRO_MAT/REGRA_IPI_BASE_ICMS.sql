-- Whether the IPI value enters the ICMS base of an outgoing item (1) or not (0), by order
-- category, customer and product; an empty key stands for any, the rule naming the product,
-- then the customer, then the category winning over a broader one.
CREATE TABLE KAPRO_MAT.REGRA_IPI_BASE_ICMS (
  ID_REGRA_IPI_BASE_ICMS NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_CATEGORIA_PEDIDO NUMBER(10),
  CODIGO_CLIENTE NUMBER(10),
  SEQUENCIAL_PRODUTO NUMBER(10),
  SOMA_IPI_BASE_ICMS NUMBER(1) DEFAULT 0 NOT NULL
);
CREATE INDEX KAPRO_MAT.IX_REGRA_IPI_BASE_ICMS_PRODUTO ON KAPRO_MAT.REGRA_IPI_BASE_ICMS (SEQUENCIAL_PRODUTO);
