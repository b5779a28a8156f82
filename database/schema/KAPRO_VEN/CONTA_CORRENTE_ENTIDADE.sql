-- Customer current-account entries; an entry of an outgoing invoice carries its form number as
-- DOCUMENTO once the invoice is printed.
CREATE TABLE KAPRO_VEN.CONTA_CORRENTE_ENTIDADE (
  SEQUENCIAL_CONTA_CORRENTE NUMBER(15) NOT NULL PRIMARY KEY,
  ID_ENTIDADE NUMBER(10),
  SEQUENCIAL_NOTA_SAIDA NUMBER(15),
  DATA DATE,
  DOCUMENTO VARCHAR2(20),
  VALOR NUMBER(15,2)
);
