-- 1: the e-document manager's "Documentos" lists the customers' invoices whose delivery stub has
-- not come back yet.
ALTER TABLE KAPRO_VEN.PARAMETROS ADD IMPRIME_CANHOTO_PENDENTE_FAT NUMBER(1) DEFAULT 0;
