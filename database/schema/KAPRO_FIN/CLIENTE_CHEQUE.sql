-- The client's accounting account (a payable title that pays a client back).
ALTER TABLE KAPRO_FIN.CLIENTE ADD CODIGO_CONTA_CONTABIL NUMBER(10);
