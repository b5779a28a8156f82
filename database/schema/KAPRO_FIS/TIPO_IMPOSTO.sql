-- The kinds of tax of the tax books (CODIGO_TIPO_IMPOSTO of TRIBUTACAO_SAIDA): 1 ICMS, 2 IPI,
-- 11 ISS and the withheld federal taxes.
CREATE TABLE KAPRO_FIS.TIPO_IMPOSTO (
  CODIGO_TIPO_IMPOSTO NUMBER(3) PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  -- 1: a tax of outgoing invoices.
  SAIDA NUMBER(1) DEFAULT 0,
  -- 1: withheld at source by the payer of an inbound invoice.
  RETENCAO_FONTE NUMBER(1) DEFAULT 0,
  -- 1: the withheld amount is paid by a payable title of its own (TIPO_IMPOSTO_TITULO).
  GERA_TITULO_PAGAR NUMBER(1) DEFAULT 0,
  -- 1: a tax with a title of its own still comes off the supplier's title.
  CONSIDERA_VALOR_FINANCEIRO NUMBER(1) DEFAULT 0
);
