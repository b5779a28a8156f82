-- Service activity codes of the municipal service lists an electronic service invoice names.
CREATE TABLE KAPRO_MAT.CODIGO_ATIVIDADE (
  CODIGO_ATIVIDADE NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(200)
);
