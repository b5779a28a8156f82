-- The occurrence type that records an advance compensated by hand on a payable title.
ALTER TABLE KAPRO_FIN.PARAMETROS ADD OCORRENCIA_ADIANTAMENTO NUMBER(10);
