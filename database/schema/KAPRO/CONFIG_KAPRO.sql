-- The central configuration row.
CREATE TABLE KAPRO.CONFIG_KAPRO (
  ATIVA_LOG_AUDITORIA NUMBER(1),
  CODIGO_PAIS_EMPRESA NUMBER(5),
  MOEDA_NACIONAL NUMBER(5),
  MOEDA_ESTRANGEIRA1 NUMBER(5),
  CALCULO_FATURAMENTO VARCHAR2(20),
  CONTROLA_NUMERACAO_PEDIDO NUMBER(1),
  CALCULO_MORA VARCHAR2(20),
  CALCULO_MULTA VARCHAR2(20),
  IMPRIME_NOTA_SAIDA VARCHAR2(100),
  IMPRIME_DUPLICATA VARCHAR2(100),
  IMPRIME_GUIA_TRANSITO VARCHAR2(100),
  IMPRIME_CERTIFICADO_INSPECAO VARCHAR2(100),
  IMPRIME_NOTA_ENTRADA VARCHAR2(100),
  IMPRIME_CTRC VARCHAR2(100),
  -- 1: title instructions must be approved before they go to a bank.
  APROVACAO_PAGAMENTO NUMBER(1) DEFAULT 0,
  -- 1: the payment files check the check digits of each supplier's CNPJ or CPF.
  VALIDAR_CNPJ_CPF NUMBER(1) DEFAULT 0,
  -- O: invoices print their titles' original due dates.
  IMPRESSAO_VENCIMENTO_FAT CHAR(1),
  -- 1: a load list must be released before it is billed.
  UTILIZA_LIBERACAO_ROMANEIO NUMBER(1),
  UTILIZA_PEDIDO_BALCAO NUMBER(1),
  -- How a load list is billed: "P" through the orders dialog, "R" by reader, ...
  FORMA_FATURAMENTO VARCHAR2(5),
  -- 1: the IPI is recovered (a public-body sale discounts its share of ICMS too).
  RECUPERA_IPI NUMBER(1),
  -- Billed invoices: added, changed and deleted by hand (1); freight bills offered (1).
  FATURAMENTO_MANUAL NUMBER(1) DEFAULT 0,
  EXPORTACAO_FRETE NUMBER(1) DEFAULT 0,
  -- From when inbound invoices pay sales-commission and purchase-commission closings.
  INICIO_FECHAMENTO_COMISSAO DATE,
  INI_FECHAMENTO_COMISSAO_COMPRA DATE,
  -- 1: the sales order list puts its orders on load lists ("Gerar Romaneio").
  GERAR_ROMANEIO_PEDIDO NUMBER(1) DEFAULT 0,
  -- "1": orders of the sales platform are grouped by the order-grouping program.
  UTILIZA_PEDIDO_PLATAFORMA VARCHAR2(10),
  -- 1: an inbound item's material search lists every material, the supplier's codes aside.
  UTILIZA_MATERIAL_FORNECEDOR NUMBER(1) DEFAULT 0,
  -- 1: printing a freight bill generates its payable and receivable titles.
  GERAR_TITULO_FRETE_CTRC NUMBER(1) DEFAULT 0,
  -- From when purchase orders are received at the invoice's closing, not at its import.
  INICIO_BAIXA_OC_FECHAMENTO DATE,
  -- 1: an inbound invoice's new payable title is stored before the clerk completes it.
  INSERE_TITULO_AUTOMATICO_NF NUMBER(1) DEFAULT 0
);
