-- The one counter of outgoing invoice numbers: the last number given per company, number type
-- (NS outgoing NF-e, NSP rural-producer NF-e, NFS service e-invoice) and series, whatever the
-- species (ESPECIE: the species of the first number drawn). Billing, the invoice generation of a
-- load list, the billed-invoice print run and the standalone invoices all advance it inside
-- their own transaction (KAPRO_MAT.GERAR_NUMERO_NFE, docs/routines.md).
CREATE TABLE KAPRO_MAT.NUMERACAO_NFE (
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  TIPO VARCHAR2(3) NOT NULL,
  SERIE VARCHAR2(5) NOT NULL,
  ESPECIE VARCHAR2(5) NOT NULL,
  ULTIMO_NUMERO NUMBER(10) NOT NULL
);
CREATE UNIQUE INDEX KAPRO_MAT.UX_NUMERACAO_NFE ON KAPRO_MAT.NUMERACAO_NFE (CODIGO_EMPRESA, TIPO, SERIE);
