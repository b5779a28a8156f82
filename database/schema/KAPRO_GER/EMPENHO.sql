-- Commitments: what a bank movement that pays no title was spent on.
CREATE TABLE KAPRO_GER.EMPENHO (
  CODIGO_EMPENHO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(100)
);
