-- The sales representative of a receivable title.
ALTER TABLE KAPRO_FIN.TITULO_RECEBER ADD CODIGO_REPRESENTANTE NUMBER(10);
