-- The storage-remittance invoice (KAPRO_MAT.NOTA_SAIDA) an inbound item returns.
ALTER TABLE KAPRO_MAT.ITEM_ENTRADA ADD SEQUENCIAL_NOTA_SAIDA NUMBER(15);
