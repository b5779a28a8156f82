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
  CONSIDERA_VALOR_FINANCEIRO NUMBER(1) DEFAULT 0,
  -- Social-security withholding of inbound items: a type of entries (ENTRADA = 1) that is a
  -- withholding (REINF_RETENCAO_PREVIDENCIARIA = 1), for every entry category or only those of
  -- TIPO_IMPOSTO_CATEGORIA_ENTRADA (PERMITIR_TODAS_CATEGORIAS = 0), with its principal rate, the
  -- rate of a supplier taxed on gross revenue (CPRB), the additional rates and whether an item
  -- may type other rates.
  ENTRADA NUMBER(1) DEFAULT 0,
  REINF_RETENCAO_PREVIDENCIARIA NUMBER(1) DEFAULT 0,
  PERMITIR_TODAS_CATEGORIAS NUMBER(1),
  REINF_ALIQUOTA_PRINCIPAL NUMBER(7,4),
  REINF_ALIQUOTA_CPRB NUMBER(7,4),
  REINF_ALIQUOTA_15_ANOS NUMBER(7,4),
  REINF_ALIQUOTA_20_ANOS NUMBER(7,4),
  REINF_ALIQUOTA_25_ANOS NUMBER(7,4),
  PERMITIR_ALIQUOTAS_DIVERSAS NUMBER(1) DEFAULT 0
);
-- The entry categories a tax type with PERMITIR_TODAS_CATEGORIAS = 0 is allowed on.
CREATE TABLE KAPRO_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA (
  CODIGO_TIPO_IMPOSTO NUMBER(3) NOT NULL,
  SEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10) NOT NULL,
  PRIMARY KEY (CODIGO_TIPO_IMPOSTO, SEQUENCIAL_CATEGORIA_ENTRADA)
);
