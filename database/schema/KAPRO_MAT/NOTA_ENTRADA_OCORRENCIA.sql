-- The purchasing divergence console: it groups an invoice's divergences into occurrences
-- (SITUACAO P pending, A awaiting approval, R resolved) and resolves them outside the invoice
-- form. An invoice sent to the console for analysis (SITUACAO O) keeps its earlier situation.
CREATE TABLE KAPRO_MAT.NOTA_ENTRADA_OCORRENCIA (
  ID_NOTA_ENTRADA_OCORRENCIA NUMBER(15) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA NUMBER(15),
  SITUACAO CHAR(1) DEFAULT 'P',
  USUARIO_CRIACAO VARCHAR2(30),
  DATA_CRIACAO DATE
);
CREATE SEQUENCE KAPRO_MAT.SQ_NOTA_ENTRADA_OCORRENCIA;
ALTER TABLE KAPRO_MAT.NOTA_ENTRADA ADD SITUACAO_ANTERIOR CHAR(1);
