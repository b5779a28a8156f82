-- The value-added margin (percentage) of an ICMS group treatment whose situation charges ICMS
-- ST: the ST base is the item's value with IPI raised by it.
ALTER TABLE KAPRO_VEN.ITEM_GRUPO_ICMS ADD MARGEM_LUCRO NUMBER(7,4);
