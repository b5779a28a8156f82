-- Ways of applying a pesticide (ground spraying, aerial, seed treatment).
CREATE TABLE KAPRO_AGR.FORMA_APLICACAO (
  ID_FORMA_APLICACAO NUMBER(10) PRIMARY KEY,
  DESCRICAO VARCHAR2(60) NOT NULL
);
