-- The products a sales order (contract) covers: an order item may name the sales order only
-- when the order has its product.
CREATE TABLE KAPRO_VEN.ORDEM_VENDA_ITEM (
  ID_ORDEM_VENDA NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO NUMBER(10) NOT NULL,
  PRIMARY KEY (ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO)
);
