-- The days after delivery (issue when none) an agent's pending orders of a company wait before
-- they are cancelled, in place of the company's DIAS_CANCELAMENTO_PEDIDO.
CREATE TABLE KAPRO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN (
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  CODIGO_REPRESENTANTE NUMBER(10) NOT NULL,
  DIAS_CANCELAMENTO NUMBER(5)
);
