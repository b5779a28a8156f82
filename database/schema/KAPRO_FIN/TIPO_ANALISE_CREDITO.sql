-- The ways customers' credit is analysed; a customer's FORMA_ANALISE_CREDITO names one. Key 2 is
-- the analysis by an outside supplier, whose logo (JPEG) the order form shows.
CREATE TABLE KAPRO_FIN.TIPO_ANALISE_CREDITO (
  ID_TIPO_ANALISE_CREDITO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  SUPPLIER_LOGOTIPO BLOB
);
