-- Default products of the price release sheet: they always appear in it, priced with the
-- table's minimum while they have no release.
CREATE TABLE KAPRO_VEN.LIBERACAO_PRECO_PRODUTO (
  ID_LIBERACAO_PRECO_PRODUTO NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PRODUTO NUMBER(10) NOT NULL
);
CREATE SEQUENCE KAPRO_VEN.SQ_LIBERACAO_PRECO_PRODUTO;
