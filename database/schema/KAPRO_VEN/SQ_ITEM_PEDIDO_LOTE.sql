-- Ids of the boxes the weights import writes.
CREATE SEQUENCE KAPRO_VEN.SQ_ITEM_PEDIDO_LOTE START WITH 1000000;
