-- Fiscal operations (CFOP), their names, the operation that reverses each (a sale's return),
-- their kind and their substitution-tax codes of the state's declaration.
CREATE TABLE KAPRO_MAT.NATUREZA_OPERACAO (
  CODIGO_NATUREZA_OPERACAO NUMBER(6,1) PRIMARY KEY,
  NOME VARCHAR2(100),
  CODIGO_NATUREZA_REVERSA NUMBER(6,1),
  TIPO_NATUREZA VARCHAR2(2),
  OPERACAO_ST_DIEF VARCHAR2(5),
  OPERACAO_ST_DIEF_SEM VARCHAR2(5),
  -- E inbound, S outgoing.
  OPERACAO CHAR(1),
  -- The IPI situation an inbound line of the operation takes unless the document says otherwise.
  CST_PADRAO_IPI VARCHAR2(3),
  -- 1: a remittance for export lot formation.
  REMESSA_FORMACAO_LOTE NUMBER(1)
);
