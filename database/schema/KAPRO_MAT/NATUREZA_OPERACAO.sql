-- Fiscal operations (CFOP), their names and the operation that reverses each (a sale's return).
CREATE TABLE KAPRO_MAT.NATUREZA_OPERACAO (
  CODIGO_NATUREZA_OPERACAO NUMBER(6,1) PRIMARY KEY,
  NOME VARCHAR2(100),
  CODIGO_NATUREZA_REVERSA NUMBER(6,1)
);
