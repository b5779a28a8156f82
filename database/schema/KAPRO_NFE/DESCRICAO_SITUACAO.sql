-- Texts of the document situations, by kind ("NF" NF-e situations, "NS" invoice situations).
CREATE TABLE KAPRO_NFE.DESCRICAO_SITUACAO (
  TIPO VARCHAR2(2) NOT NULL,
  SITUACAO VARCHAR2(2) NOT NULL,
  DESCRICAO VARCHAR2(40),
  PRIMARY KEY (TIPO, SITUACAO)
);
