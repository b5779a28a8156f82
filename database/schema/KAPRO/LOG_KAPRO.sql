-- Audit log of the forms' inserts, changes and deletions.
CREATE TABLE KAPRO.LOG_KAPRO (
  USUARIO VARCHAR2(30),
  DATA DATE,
  FORM VARCHAR2(100),
  ACTION VARCHAR2(20),
  OBSERVACAO VARCHAR2(4000),
  -- The field an entry is about, with its value before and after (null for other entries).
  CAMPO VARCHAR2(100),
  VALOR_ANTERIOR VARCHAR2(4000),
  VALOR_ATUAL VARCHAR2(4000)
);
