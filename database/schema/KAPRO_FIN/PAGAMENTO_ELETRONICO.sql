-- Payment runs: the approved payables of one bank account sent in one payment file.
-- SITUACAO: null while open, 'E' once its file was written and checked.
-- ARQUIVO_RESERVADO: the full name of the run's file, recorded before the file is written, so a
-- send that stopped before its mark is finished with that file instead of writing another.
CREATE TABLE KAPRO_FIN.PAGAMENTO_ELETRONICO (
  SEQUENCIAL_PAGAMENTO NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(10) NOT NULL,
  SEQUENCIAL_CONTA_CORRENTE NUMBER(10) NOT NULL,
  NUMERO_PAGAMENTO NUMBER(6) NOT NULL,
  DATA_PAGAMENTO DATE NOT NULL,
  REMESSA_PIX NUMBER(1) DEFAULT 0,
  SITUACAO CHAR(1),
  NOME_ARQUIVO VARCHAR2(255),
  ARQUIVO_RESERVADO VARCHAR2(1000)
);
