-- Export containers of orders; FATURAMENTO_ANTECIPADO 1: the order was billed in advance.
CREATE TABLE KAPRO_VEN.CONTAINER (
  ID_CONTAINER NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PEDIDO NUMBER(10),
  NUMERO_CONTAINER VARCHAR2(20),
  FATURAMENTO_ANTECIPADO NUMBER(1),
  -- The exchange rate of the container's sale, in reais per unit of the sales order's currency.
  VALOR_TAXA_CAMBIO NUMBER(15,6),
  -- The export invoice the container ships and its situation (C cancelled).
  ID_INVOICE NUMBER(10),
  SITUACAO CHAR(1),
  -- The freight agreed for the container, checked against its load list's freight.
  VALOR_FRETE NUMBER(15,4)
);
CREATE INDEX KAPRO_VEN.IX_CONTAINER_PEDIDO ON KAPRO_VEN.CONTAINER (SEQUENCIAL_PEDIDO);
