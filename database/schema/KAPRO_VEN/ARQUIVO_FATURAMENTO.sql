-- Billing-file definitions: COMANDO names the order-export routine of the customers that point
-- to the definition.
CREATE TABLE KAPRO_VEN.ARQUIVO_FATURAMENTO (
  ID_ARQUIVO_FATURAMENTO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  COMANDO VARCHAR2(100)
);
