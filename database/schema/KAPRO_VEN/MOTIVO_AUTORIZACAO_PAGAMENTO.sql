-- The response codes of the card service and what each means, shown with the card transaction
-- history of an order.
CREATE TABLE KAPRO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO (
  CODIGO_RESPOSTA VARCHAR2(10) NOT NULL PRIMARY KEY,
  SIGNIFICADO VARCHAR2(500)
);
