-- The kinds of tax of the tax books (CODIGO_TIPO_IMPOSTO of TRIBUTACAO_SAIDA): 1 ICMS, 2 IPI,
-- 11 ISS and the withheld federal taxes.
CREATE TABLE KAPRO_FIS.TIPO_IMPOSTO (
  CODIGO_TIPO_IMPOSTO NUMBER(3) PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  -- 1: a tax of outgoing invoices.
  SAIDA NUMBER(1) DEFAULT 0
);
