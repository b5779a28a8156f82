-- The order an invoice issued in advance has billed; empty while it has billed none.
ALTER TABLE KAPRO_MAT.NOTA_SAIDA ADD SEQUENCIAL_PEDIDO_FATURADO NUMBER(10);
