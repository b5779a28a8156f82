-- States and the tax region each belongs to.
CREATE TABLE KAPRO_MAT.ESTADO (
  UF CHAR(2) PRIMARY KEY,
  NOME VARCHAR2(40),
  CODIGO_REGIAO_UF NUMBER(3)
);
