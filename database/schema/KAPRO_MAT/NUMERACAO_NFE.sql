-- The last number KAPRO_MAT.GERAR_NUMERO_NFE gave per company, number type (NS outgoing NF-e,
-- NSP rural-producer NF-e, NFS service e-invoice), series and species. A number is drawn in a
-- short transaction of its own and never given again, whatever the caller then does with it.
CREATE TABLE KAPRO_MAT.NUMERACAO_NFE (
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  TIPO VARCHAR2(3) NOT NULL,
  SERIE VARCHAR2(5) NOT NULL,
  ESPECIE VARCHAR2(5) NOT NULL,
  ULTIMO_NUMERO NUMBER(10) NOT NULL
);
CREATE UNIQUE INDEX KAPRO_MAT.UX_NUMERACAO_NFE ON KAPRO_MAT.NUMERACAO_NFE (CODIGO_EMPRESA, TIPO, SERIE, ESPECIE);
