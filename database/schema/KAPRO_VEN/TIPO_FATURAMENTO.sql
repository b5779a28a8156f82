-- Billing types: the printer queue the invoices of each type print on (3 sales, 4 NS/99
-- shipments, 5 NA/150 shipments).
CREATE TABLE KAPRO_VEN.TIPO_FATURAMENTO (
  ID_TIPO_FATURAMENTO NUMBER(10) PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  PORTA_IMPRESSORA VARCHAR2(100)
);
