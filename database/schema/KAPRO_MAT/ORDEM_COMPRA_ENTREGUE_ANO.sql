-- The year of each purchase order an inbound invoice delivers.
ALTER TABLE KAPRO_MAT.ORDEM_COMPRA_ENTREGUE ADD ANO_ORDEM_COMPRA NUMBER(4);
