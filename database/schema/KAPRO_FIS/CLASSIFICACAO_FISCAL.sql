-- Fiscal classifications: the short code invoices print beside a product and its NCM code; a
-- product names its classification (PRODUTO_CLASSIFICACAO.sql).
CREATE TABLE KAPRO_FIS.CLASSIFICACAO_FISCAL (
  ID_CLASSIFICACAO_FISCAL NUMBER(10) PRIMARY KEY,
  CODIGO_CLASSIFICACAO VARCHAR2(10),
  CODIGO_NCM VARCHAR2(10),
  UNIDADE_TRIBUTAVEL VARCHAR2(5)
);
