-- 1: the order category's invoices send goods to storage; their returns come in as inbound
-- items that name them.
ALTER TABLE KAPRO_VEN.CATEGORIA_PEDIDO ADD REMESSA_ARMAZENAGEM NUMBER(1) DEFAULT 0;
