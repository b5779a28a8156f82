-- States and the tax region each belongs to.
CREATE TABLE KAPRO_MAT.ESTADO (
  UF CHAR(2) PRIMARY KEY,
  NOME VARCHAR2(40),
  CODIGO_REGIAO_UF NUMBER(3),
  -- The state's offset from UTC as the tax authority's events carry it ("-03:00").
  FUSO_HORARIO VARCHAR2(6)
);
