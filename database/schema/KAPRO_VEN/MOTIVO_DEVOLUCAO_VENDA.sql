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
  ATIVO NUMBER(1) DEFAULT 1,
  -- The sector the occurrence is charged to, and what a return of the reason does to stock,
  -- titles, sales quotas and commissions and which instructions it gives.
  ID_SETOR_OCORRENCIA_DEVOLUCAO NUMBER(10),
  GERA_ENTRADA_ESTOQUE NUMBER(1) DEFAULT 0,
  EFETUA_ABATIMENTO_TITULO NUMBER(1) DEFAULT 0,
  CODIGO_BAIXA_DEVOLUCAO NUMBER(5),
  DEDUZIR_COTA_VENDA NUMBER(1) DEFAULT 0,
  GERA_DEBITO_COMISSAO_AGENTE NUMBER(1) DEFAULT 0,
  INSTRUCAO_COBRANCA_COM_ENVIO NUMBER(4),
  INSTRUCAO_COBRANCA_SEM_ENVIO NUMBER(4)
);
