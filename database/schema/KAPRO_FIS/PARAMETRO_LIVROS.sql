-- The fiscal books' parameters of a company: CAMINHO_BASE is the folder the stored XML of the
-- inbound invoices is exported into ("Importação XML" of the fiscal parameters).
CREATE TABLE KAPRO_FIS.PARAMETRO_LIVROS (
  CODIGO_EMPRESA NUMBER(6) NOT NULL PRIMARY KEY,
  CAMINHO_BASE VARCHAR2(255),
  -- 1: the NF-e items carry their presumed ICMS credit group.
  ENVIA_GRUPO_CRED_PRESUMIDO_XML NUMBER(1) DEFAULT 0
);
