-- What the assets of an order category's standalone invoices undergo: "B" a write-off, "T" a
-- transfer, anything else a move of location.
ALTER TABLE KAPRO_VEN.CATEGORIA_PEDIDO ADD OPERACAO_CONTROLE_PATRIMONIAL VARCHAR2(20);
