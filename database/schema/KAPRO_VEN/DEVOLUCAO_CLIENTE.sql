-- Customer returns of goods, each recorded by an entry invoice. SITUACAO: I once its return
-- invoice was printed. NUMERO_NOTA_ENTRADA: the form number it was printed under.
CREATE TABLE KAPRO_VEN.DEVOLUCAO_CLIENTE (
  ID_DEVOLUCAO_CLIENTE NUMBER(10) PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA NUMBER(15),
  SITUACAO CHAR(1),
  OBSERVACAO VARCHAR2(2000),
  TIPO_NOTA CHAR(1),
  NUMERO_NOTA_ENTRADA NUMBER(10)
);
