-- The last invoice number billing gave per company and series; advanced inside the billing
-- transaction, so a rolled-back billing gives its numbers back and none is skipped or repeated.
CREATE TABLE KAPRO_MAT.NOTA_SAIDA_SERIE (
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  SERIE VARCHAR2(5) NOT NULL,
  ULTIMO_NUMERO NUMBER(10) NOT NULL
);
CREATE UNIQUE INDEX KAPRO_MAT.UX_NOTA_SAIDA_SERIE ON KAPRO_MAT.NOTA_SAIDA_SERIE (CODIGO_EMPRESA, SERIE);
