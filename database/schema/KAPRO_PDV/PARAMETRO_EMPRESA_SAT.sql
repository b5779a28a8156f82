-- The document model a company's SAT coupons are issued under.
ALTER TABLE KAPRO_PDV.PARAMETRO_EMPRESA ADD SAT_ID_MODELO_DOCUMENTO NUMBER(10);
