-- Order categories, active or not. VALIDA_SUFRAMA 1: the invoices of the category carry the
-- customer's free-zone code while it is valid.
CREATE TABLE KAPRO_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO NUMBER(10) PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  VALIDA_SUFRAMA NUMBER(1) DEFAULT 0,
  ATIVA NUMBER(1),
  SERIE VARCHAR2(5),
  ESPECIE VARCHAR2(5),
  -- The truck of a load list with orders of the category must be weighed.
  OBRIGA_CONFERENCIA_PESAGEM NUMBER(1),
  GERA_DOC_SEM_VALIDADE_FISCAL NUMBER(1),
  -- The fiscal document model of the category's invoices.
  ID_MODELO_DOCUMENTO_EFD NUMBER(10),
  -- 1: only the companies of CATEGORIA_PEDIDO_EMPRESA type orders of the category.
  PERMISSAO_EMPRESA NUMBER(1) DEFAULT 0,
  -- The invoices' prints: 1 shows the ICMS amount, 1 takes the ICMS on the freight, 1 is a
  -- category of the serosa trade (freight in the totals), 1 a sale to a public body.
  DESTACA_ICMS NUMBER(1) DEFAULT 1,
  CALCULA_ICMS_SOBRE_FRETE NUMBER(1) DEFAULT 0,
  CATEGORIA_SEROSA NUMBER(1) DEFAULT 0,
  VENDA_ORGAO_PUBLICO NUMBER(1) DEFAULT 0,
  -- The category's operation: V sale, R return, B bonus, ... (prescriptions skip returns).
  OPERACAO CHAR(1),
  -- Standalone invoices of the category: a series of its own, allowed at all, fixed assets moved,
  -- service e-invoice (NFS-e), rural-producer NF-e, NF-e sent outside this system, ICMS transfer,
  -- complementary invoice.
  UTILIZA_SERIE_ESPECIFICA NUMBER(1) DEFAULT 0,
  SERIE_ESPECIFICA VARCHAR2(5),
  ESPECIE_ESPECIFICA VARCHAR2(5),
  PERMITE_NOTA_AVULSA NUMBER(1) DEFAULT 0,
  CONTROLE_PATRIMONIAL NUMBER(1) DEFAULT 0,
  NOTA_SERVICO_ELETRONICA NUMBER(1) DEFAULT 0,
  NFE_PRODUTOR_RURAL NUMBER(1) DEFAULT 0,
  NFE_TRANSMITIDA_FORA_SISTEMA NUMBER(1) DEFAULT 0,
  NOTA_TRANSFERENCIA_ICMS NUMBER(1) DEFAULT 0,
  NOTA_COMPLEMENTO NUMBER(1) DEFAULT 0,
  -- 2: the category's invoices carry no receivable titles.
  OBRIGATORIO_TITULO_RECEBER NUMBER(1) DEFAULT 0,
  -- The cost object a new load list of the category's orders takes.
  CODIGO_OBJETO_CUSTO NUMBER(10),
  -- 1: the category's orders may reserve their invoice number (companies of country 5860).
  UTILIZA_NUMERACAO_NF_RESERVADA NUMBER(1) DEFAULT 0,
  -- 1: goods processed for another party go back to it (the party needs a third-party stock).
  RETORNO_BENEF_TERCEIRO NUMBER(1) DEFAULT 0,
  -- 1: the category's shipments generate the inbound consistency; a shipped order keeps it.
  GERA_CONSISTENCIA_ENTRADA NUMBER(1) DEFAULT 0,
  -- 1: a standalone invoice of the category lists the NF-e it refers to; 1: it lists another
  -- company's service orders with their containers.
  INFORMAR_REF_NFE NUMBER(1) DEFAULT 0,
  INFORMAR_OS_TERCEIRO NUMBER(1) DEFAULT 0,
  -- 1: a standalone invoice of the category refers to a fiscal coupon of an ECF equipment.
  CUPOM_FISCAL_REFERENCIADO NUMBER(1) DEFAULT 0,
  -- 1: the category's orders sell against the sales quotas (KAPRO_VEN.COTA_ESTOQUE_VENDA).
  UTILIZA_COTA_ESTOQUE NUMBER(1) DEFAULT 0,
  -- 1: the invoice total of a meat-packing company carries the invoice's freight.
  FRETE_VALOR_FIXO NUMBER(1) DEFAULT 0,
  -- 1: the load list's remittance on account and order needs the access key of the acquirer's
  -- sale invoice for the category's orders.
  EXIGIR_CHAVE_ADIQUIRENTE_ROMAN NUMBER(1) DEFAULT 0,
  -- 1: the category's invoices go to record 70 of the state tax file.
  REGISTRO_70 NUMBER(1) DEFAULT 0,
  -- The platform the category's orders are sold through (the NF-e's payment intermediary): its
  -- CNPJ and the seller's profile there; 1: the coupons of the category declare it.
  CNPJ_INTERMEDIADOR VARCHAR2(14),
  UTILIZA_INTERMEDIADOR NUMBER(1) DEFAULT 0,
  IDENTIFICACAO_PERFIL VARCHAR2(60),
  -- 1: an export sale of goods sent before to a batch-formation site.
  VENDA_EXPORTACAO_LOTE NUMBER(1) DEFAULT 0
);
