-- Reasons for cancelling a sales order (PEDIDO.SEQUENCIAL_MOTIVO_CANCELAMENTO). Reason 1 is the
-- system's own (an order moved to another company) and is not offered to the user.
CREATE TABLE KAPRO_VEN.MOTIVO_CANCELAMENTO (
  SEQUENCIAL_MOTIVO_CANCELAMENTO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(100) NOT NULL
);
