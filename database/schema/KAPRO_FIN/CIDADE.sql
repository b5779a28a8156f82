CREATE TABLE KAPRO_FIN.CIDADE (
  ID_CIDADE NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(60) NOT NULL,
  UF CHAR(2) NOT NULL,
  CODIGO_MUNICIPIO_IBGE NUMBER(7),
  -- The city's code for the user; a city the postal-code consult adds takes its id.
  CODIGO NUMBER(10)
);
