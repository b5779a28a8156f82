-- Physical receptions of goods coming back from a customer. TIPO_RECEPCAO: N normal; a
-- reception is closed once DATA_ENCERRAMENTO is set. SEQUENCIAL_NOTA_SAIDA is the outgoing
-- invoice whose goods it receives.
CREATE TABLE KAPRO_VEN.RECEPCAO_PRODUTO (
  ID_RECEPCAO_PRODUTO NUMBER(15) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(6),
  TIPO_RECEPCAO CHAR(1),
  DATA_RECEPCAO DATE,
  DATA_ENCERRAMENTO DATE,
  SEQUENCIAL_NOTA_SAIDA NUMBER(15),
  -- The load list it came with, the inbound invoice (number and series) it announces and the
  -- supplier's entity.
  NUMERO_ROMANEIO NUMBER(10),
  NUMERO_NOTA_ENTRADA NUMBER(10),
  SERIE VARCHAR2(5),
  ID_ENTIDADE NUMBER(10)
);
CREATE INDEX KAPRO_VEN.IX_RECEPCAO_PRODUTO_NOTA ON KAPRO_VEN.RECEPCAO_PRODUTO (SEQUENCIAL_NOTA_SAIDA);
