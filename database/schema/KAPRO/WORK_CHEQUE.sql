-- The cheque printing form's list: private to the database session (each workstation has
-- its own), emptied when the form opens. It has no schema prefix, as the form names it.
CREATE GLOBAL TEMPORARY TABLE WORK_CHEQUE (
  DOCUMENTO VARCHAR2(10) NOT NULL,
  NOMINAL VARCHAR2(40),
  VALOR NUMBER(12,2) NOT NULL,
  IMPRIME NUMBER(1),
  RECIBO NUMBER(1),
  SEQUENCIAL_MOVIMENTO_BANCARIO NUMBER NOT NULL,
  SEQUENCIAL_CONTA_CORRENTE NUMBER NOT NULL,
  DATA DATE
) ON COMMIT PRESERVE ROWS;
