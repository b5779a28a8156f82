-- Employees; USERNAME links an employee to a database user, whose rights are columns here.
CREATE TABLE KAPRO_RH.FUNCIONARIO (
  CODIGO_FUNCIONARIO NUMBER(10) PRIMARY KEY,
  NOME VARCHAR2(100) NOT NULL,
  USERNAME VARCHAR2(30) UNIQUE,
  CODIGO_EMPRESA NUMBER(10),
  EMAIL VARCHAR2(100),
  ATIVO NUMBER(1) DEFAULT 1,
  PERMITE_LIBERAR_PRECO_VENDA NUMBER(1) DEFAULT 0,
  CTE_PERMITIR_FATURAR NUMBER(1),
  PERMITE_CLIENTE_DEV_ROMANEIO NUMBER(1) DEFAULT 0,
  ENCERRAR_ITEM_EXPEDICAO NUMBER(1) DEFAULT 0,
  LIBERAR_EXPEDICAO NUMBER(1) DEFAULT 0,
  PERMITE_DESFAZER_REMESSA_BANC NUMBER(1),
  -- The billed-invoice list: the user may cancel invoices, and add, change or delete them.
  CANCELAR_PEDIDO NUMBER(1) DEFAULT 0,
  ALTERAR_NOTA_SAIDA NUMBER(1) DEFAULT 0,
  -- The load-list detail form: the user may close, reopen and change a load list's freight.
  PERMITE_FECHAMENTO_FRETE_VENDA NUMBER(1) DEFAULT 0,
  -- The sales order list: orders of every region (1) or of the user's regions; only the orders the
  -- user typed (1); change shipped and approved orders; put orders on load lists from the list;
  -- change a load list already sent to the route planner.
  VISUALIZAR_PEDIDOS NUMBER(1) DEFAULT 1,
  VISUALIZA_PEDIDOS_USUARIO NUMBER(1) DEFAULT 0,
  ALTERAR_PEDIDOS NUMBER(1) DEFAULT 0,
  ALTERA_PEDIDO_APROVADO NUMBER(1) DEFAULT 0,
  PERMITE_GERAR_ROM_TELA_PEDIDO NUMBER(1) DEFAULT 0,
  PERMITE_ALTERAR_ROM_INTEGRADO NUMBER(1) DEFAULT 0,
  -- 0: the user's orders must be of one of his own sales regions.
  VISUALIZAR_REGIOES NUMBER(1) DEFAULT 1,
  -- The user may release sale prices outside the ranges of the price-release ranges.
  PERMITE_PREC_FORA_FX_LIBERACAO NUMBER(1) DEFAULT 0,
  -- The person's code at the Trafegus trip monitoring (drivers and deliverymen alike).
  ID_MOTORISTA_TRAFEGUS VARCHAR2(60)
);
