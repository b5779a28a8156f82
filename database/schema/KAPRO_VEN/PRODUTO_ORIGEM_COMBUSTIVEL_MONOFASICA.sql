-- Whether the fuel product of an origin row is taxed once at the source (monophasic ICMS), by
-- the kind of the query ("P": the product's own taxation; Null reads as "P"), and the fuel
-- product's blend index and ANP code.
ALTER TABLE KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL ADD TRIBUTACAO_MONOFASICA NUMBER(1) DEFAULT 0;
ALTER TABLE KAPRO_VEN.PRODUTO_ORIGEM_COMBUSTIVEL ADD TIPO_TRIBUTACAO_MONOFASICA CHAR(1);
ALTER TABLE KAPRO_VEN.PRODUTO ADD INDICE_MISTURA NUMBER(7,4);
ALTER TABLE KAPRO_VEN.PRODUTO ADD CODIGO_PRODUTO_ANP VARCHAR2(9);
