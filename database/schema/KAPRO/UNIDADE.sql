-- The group's production units: the company each is, and the database link of a unit whose
-- data lie in another database (empty when they are in this one).
CREATE TABLE KAPRO.UNIDADE (
  ID_UNIDADE NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(5),
  DESCRICAO VARCHAR2(60),
  DBLINK VARCHAR2(30)
);
