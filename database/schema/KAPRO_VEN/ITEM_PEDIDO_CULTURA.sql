-- The customer's crop an order item of a pesticide is sold for (KAPRO_AGR.CULTURA); its
-- agronomic prescriptions are issued for that crop.
ALTER TABLE KAPRO_VEN.ITEM_PEDIDO ADD ID_CULTURA NUMBER(10);
