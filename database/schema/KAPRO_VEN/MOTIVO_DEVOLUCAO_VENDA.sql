-- Reasons of the sales returns and redeliveries an occurrence report gives.
CREATE TABLE KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA (
  ID_MOTIVO_DEVOLUCAO_VENDA NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO NUMBER(5),
  DESCRICAO VARCHAR2(100),
  -- The code a goods return records, whether the reason is a weight break, is confirmed at the
  -- physical reception and is still offered.
  CODIGO_MOTIVO_DEVOLUCAO_VENDA NUMBER(10),
  QUEBRA_PESO NUMBER(1) DEFAULT 0,
  CONFIRMAR_MOTIVO NUMBER(1) DEFAULT 1,
  ATIVO NUMBER(1) DEFAULT 1
);
