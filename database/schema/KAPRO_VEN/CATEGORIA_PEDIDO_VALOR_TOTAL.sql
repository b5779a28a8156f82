-- 1: the category's standalone items are typed by their total, the unit value derived.
ALTER TABLE KAPRO_VEN.CATEGORIA_PEDIDO ADD LANCAR_ITEM_VALOR_TOTAL NUMBER(1) DEFAULT 0;
