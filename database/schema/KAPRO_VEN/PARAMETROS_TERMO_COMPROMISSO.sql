-- The document template of the commitment term the e-document managers print for load lists.
ALTER TABLE KAPRO_VEN.PARAMETROS ADD ID_DOCUMENTO_TERMO_COMPROMISSO NUMBER(10);
