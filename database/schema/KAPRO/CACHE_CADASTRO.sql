-- Answers of the taxpayer-registry consult, kept for a day by CNPJ and state. DATA is the
-- moment the answer was stored.
CREATE TABLE KAPRO.CACHE_CADASTRO (
  CNPJ VARCHAR2(20) NOT NULL,
  UF VARCHAR2(2) NOT NULL,
  XML VARCHAR2(4000),
  DATA DATE NOT NULL
);
CREATE INDEX KAPRO.IX_CACHE_CADASTRO ON KAPRO.CACHE_CADASTRO (CNPJ, UF);
