-- Fiscal classifications: the short code invoices print beside a product and its NCM code; a
-- product names its classification (PRODUTO_CLASSIFICACAO.sql).
CREATE TABLE KAPRO_FIS.CLASSIFICACAO_FISCAL (
  ID_CLASSIFICACAO_FISCAL NUMBER(10) PRIMARY KEY,
  CODIGO_CLASSIFICACAO VARCHAR2(10),
  CODIGO_NCM VARCHAR2(10),
  UNIDADE_TRIBUTAVEL VARCHAR2(5),
  DESCRICAO VARCHAR2(255),
  -- 1: the classification's own DIFAL form ("U" single base, "D" double) holds over the
  -- supplier's.
  POSSUI_EXCECAO_REGRA_DIFAL NUMBER(1) DEFAULT 0,
  FORMA_CALCULO_DIFAL CHAR(1)
);
