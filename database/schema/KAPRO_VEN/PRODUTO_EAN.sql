-- The bar codes (EAN/GTIN) a company gives a product; PADRAO 'UI' marks an internal code that is
-- never offered as the product's GTIN. NATUREZA of the product: 'P' produced here (its EANs
-- must lie in a homologated range), 'M' bought as a material.
CREATE TABLE KAPRO_VEN.PRODUTO_EAN (
  CODIGO_PRODUTO NUMBER(10) NOT NULL,
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  CODIGO_EAN VARCHAR2(20) NOT NULL,
  PADRAO VARCHAR2(2)
);
CREATE INDEX KAPRO_VEN.IX_PRODUTO_EAN_PRODUTO ON KAPRO_VEN.PRODUTO_EAN (CODIGO_PRODUTO);
ALTER TABLE KAPRO_VEN.PRODUTO ADD NATUREZA CHAR(1);
-- A material's own bar code and its standard ('UI' internal).
ALTER TABLE KAPRO_MAT.MATERIAL ADD CODIGO_BARRA VARCHAR2(20);
ALTER TABLE KAPRO_MAT.MATERIAL ADD PADRAO_CODIGO_BARRA VARCHAR2(2);
