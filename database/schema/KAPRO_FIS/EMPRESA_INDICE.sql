-- Currency index of a company's new titles.
ALTER TABLE KAPRO_FIS.EMPRESA ADD CODIGO_INDICE NUMBER(4);
