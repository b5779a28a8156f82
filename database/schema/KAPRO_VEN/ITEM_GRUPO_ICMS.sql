-- The ICMS treatment of a product group per destination region and order category: tax
-- situation, rate and the text the invoice carries.
CREATE TABLE KAPRO_VEN.ITEM_GRUPO_ICMS (
  SEQUENCIAL_ITEM_GRUPO_ICMS NUMBER(10) PRIMARY KEY,
  SEQUENCIAL_GRUPO_ICMS NUMBER(10) NOT NULL,
  DESTINO NUMBER(3),
  SEQUENCIAL_CATEGORIA_PEDIDO NUMBER(10),
  CODIGO_SITUACAO_TRIBUTARIA VARCHAR2(5),
  ALIQUOTA NUMBER(5,2),
  OBSERVACAO VARCHAR2(2000),
  CODIGO_NATUREZA_OPERACAO NUMBER(6,1),
  -- 1: the item's ICMS-ST was retained earlier (taken from the inbound invoices).
  CALCULA_ICMSST_RETIDO_ANT NUMBER(1),
  -- The ICMS base reduction (percentage) of the treatment.
  REDUCAO NUMBER(5,2),
  -- 1: the remark applies only to customers under the RICMS decree 49113 regime.
  REGIME_RICMS_DECRETO_49113 NUMBER(1) DEFAULT 0,
  -- The discount (percentage) a Suframa customer of the destination gets on its orders.
  DESCONTO_SUFRAMA NUMBER(7,4) DEFAULT 0,
  -- 1: the treatment's own rules take the ICMS (and FECP) out of the PIS and COFINS bases, in
  -- place of the company's.
  POSSUI_EXCECAO_BASE_PIS_COFINS NUMBER(1) DEFAULT 0,
  DEDUZ_ICMS_BASE_PIS NUMBER(1) DEFAULT 0,
  DEDUZ_ICMS_BASE_COFINS NUMBER(1) DEFAULT 0,
  DEDUZ_FECP_BASE_PIS NUMBER(1) DEFAULT 0,
  DEDUZ_FECP_BASE_COFINS NUMBER(1) DEFAULT 0
);
-- A treatment by its order category, group and destination, as billing looks it up.
CREATE INDEX KAPRO_VEN.IX_ITEM_GRUPO_ICMS_CATEGORIA ON KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_GRUPO_ICMS, DESTINO);
