-- Order categories, active or not. VALIDA_SUFRAMA 1: the invoices of the category carry the
-- customer's free-zone code while it is valid.
CREATE TABLE KAPRO_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO NUMBER(10) PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  VALIDA_SUFRAMA NUMBER(1) DEFAULT 0,
  ATIVA NUMBER(1),
  -- Billing consults the customer's state tax registry for orders of the category.
  CONSULTA_SIT_CLIENTE_SEFAZ NUMBER(1),
  GERAR_NOTA_REMESSA NUMBER(1),
  -- The truck of a load list with orders of the category must be weighed.
  OBRIGA_CONFERENCIA_PESAGEM NUMBER(1),
  GERA_DOC_SEM_VALIDADE_FISCAL NUMBER(1)
);
