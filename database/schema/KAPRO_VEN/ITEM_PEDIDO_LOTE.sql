-- The label boxes shipped for an order item with the label reader (one row per box).
CREATE TABLE KAPRO_VEN.ITEM_PEDIDO_LOTE (
  ID_ITEM_PEDIDO_LOTE NUMBER(15) NOT NULL PRIMARY KEY,
  SEQUENCIAL_ITEM_PEDIDO NUMBER(10) NOT NULL,
  CODIGO_ETIQUETA VARCHAR2(40),
  PESO NUMBER(15,3),
  -- The product current-account movement of the box.
  SEQUENCIAL_CONTA_CORRENTE NUMBER(15),
  -- The box's product (KAPRO_VEN.PRODUTO.SEQUENCIAL_PRODUTO).
  SEQUENCIAL_PRODUTO NUMBER(10),
  -- The box handed to an invoice item by the distribution.
  DISTRIBUIDO NUMBER(1) DEFAULT 0,
  ID_ITEM_SAIDA_PRODUTO NUMBER(15),
  -- A box weighed on the production line (weights file): batch code, box number, production
  -- date, pieces, when it was read and the packaging's weight.
  ID_LOTE VARCHAR2(60),
  NUMERO_CAIXA VARCHAR2(11),
  DATA_PRODUCAO DATE,
  QUANTIDADE NUMBER(15,3),
  DATA_MOVIMENTACAO DATE,
  PESO_EMBALAGEM NUMBER(15,3)
);
CREATE INDEX KAPRO_VEN.IX_ITEM_PEDIDO_LOTE_ITEM ON KAPRO_VEN.ITEM_PEDIDO_LOTE (SEQUENCIAL_ITEM_PEDIDO);
