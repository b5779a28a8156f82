-- Goods returns: an outgoing invoice's return record and the inbound invoices it returns.
CREATE TABLE KAPRO_MAT.NOTA_DEVOLUCAO (
  ID_NOTA_DEVOLUCAO NUMBER(15) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_SAIDA NUMBER(15),
  -- The supplier the goods go back to, when the return names one (else the customer's).
  CODIGO_FORNECEDOR NUMBER(10),
  -- How the return is framed: the sender's tax regime (1 Simples Nacional, 2 Simples Nacional
  -- over the gross-revenue limit, 3 normal) and whether it goes to a final consumer (1).
  REGIME_TRIBUTARIO NUMBER(1),
  CONSUMIDOR_FINAL NUMBER(1) DEFAULT 0
);
CREATE INDEX KAPRO_MAT.IX_NOTA_DEVOLUCAO_SAIDA ON KAPRO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_SAIDA);
CREATE TABLE KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO (
  ID_NOTA_DEVOLUCAO NUMBER(15) NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER(15) NOT NULL,
  PRIMARY KEY (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_ENTRADA)
);
