-- 1: the product is taxed by IPI at its fiscal classification's rate.
ALTER TABLE KAPRO_VEN.PRODUTO ADD TRIBUTA_IPI NUMBER(1) DEFAULT 0;
