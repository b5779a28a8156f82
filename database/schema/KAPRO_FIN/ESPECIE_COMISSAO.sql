-- Commission species; GERAR_TITULO 1: a closing of the species gets a payable title of its own.
CREATE TABLE KAPRO_FIN.ESPECIE_COMISSAO (
  SEQUENCIAL_ESPECIE_COMISSAO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  GERAR_TITULO NUMBER(1) DEFAULT 0,
  -- D: the species debits the agent (a goods return's commission reversal).
  OPERACAO CHAR(1)
);
