-- The cargo insurance of a manifest. RESPONSAVEL_SEGURO follows the freight side's codes: 1 the
-- issuer, 2 the contractor, 4 the issuer again, 5 the contractor again (4 and 5 are written as 1
-- and 2); CNPJ_RESPONSAVEL is the responsible party's, the insurer is ID_SEGURADORA.
CREATE TABLE KAPRO_FIS.MDFE_SEGURO (
  ID_MDFE_SEGURO NUMBER(15) NOT NULL PRIMARY KEY,
  ID_MDFE NUMBER(15) NOT NULL,
  RESPONSAVEL_SEGURO NUMBER(1),
  CNPJ_RESPONSAVEL VARCHAR2(20),
  ID_SEGURADORA NUMBER(10),
  NUMERO_APOLICE VARCHAR2(20)
);
CREATE INDEX KAPRO_FIS.IX_MDFE_SEGURO ON KAPRO_FIS.MDFE_SEGURO (ID_MDFE);
