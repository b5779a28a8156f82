-- The card payment of an order through its payment link, one row per change the acquirer
-- reported. OPERACAO: A pre-authorisation (link created, changed or consulted), C cancellation,
-- P payment consulted by link, F payment consulted by order number, V amount captured. STATUS: 1
-- pending, 2 paid, 3 denied, 4 expired, 5 cancelled, 6 not finished, 7 authorised, 8 chargeback.
CREATE TABLE KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO (
  ID_HISTORICO_TRANSACAO_CARTAO NUMBER(15) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL,
  OPERACAO CHAR(1),
  DATA DATE,
  DATA_EVENTO DATE,
  VIGENCIA_AUTORIZACAO DATE,
  VALOR NUMBER(15,2),
  STATUS NUMBER(2),
  LINK_PREAUTORIZACAO VARCHAR2(500),
  BANDEIRA VARCHAR2(40),
  CODIGO_AUTORIZACAO VARCHAR2(40),
  -- The card service's response code (KAPRO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO), filled by other
  -- modules.
  MOTIVO VARCHAR2(10)
);
CREATE INDEX KAPRO_VEN.IX_HISTORICO_TRANSACAO_PEDIDO ON KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO (SEQUENCIAL_PEDIDO);
CREATE SEQUENCE KAPRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO;
