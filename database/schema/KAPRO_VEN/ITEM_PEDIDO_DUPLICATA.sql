-- The item's contractual discount: a commercial agreement the duplicatas name.
ALTER TABLE KAPRO_VEN.ITEM_PEDIDO ADD DESCONTO_CONTRATUAL NUMBER(15,2);
