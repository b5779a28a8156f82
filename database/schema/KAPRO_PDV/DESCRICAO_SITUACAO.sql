-- The description of a coupon's situation letter, as the receipt log and the answers show it.
CREATE TABLE KAPRO_PDV.DESCRICAO_SITUACAO (
  SITUACAO CHAR(1) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(100)
);
