-- 0: the material (a service) may not be billed on a standalone invoice.
ALTER TABLE KAPRO_MAT.MATERIAL ADD HABILITA_FATURAMENTO NUMBER(1) DEFAULT 1;
