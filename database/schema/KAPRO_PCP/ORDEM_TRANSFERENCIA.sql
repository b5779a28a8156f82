-- Slaughter transfer orders; TRANSF_ROMANEIO is the load list the order closed by itself,
-- TRANSF_SEQUENCIAL_PEDIDO the sales order it generated (read-only on the order form).
CREATE TABLE KAPRO_PCP.ORDEM_TRANSFERENCIA (
  ID_ORDEM_TRANSFERENCIA NUMBER(10) NOT NULL PRIMARY KEY,
  TRANSF_ROMANEIO NUMBER(10),
  TRANSF_SEQUENCIAL_PEDIDO NUMBER(10)
);
