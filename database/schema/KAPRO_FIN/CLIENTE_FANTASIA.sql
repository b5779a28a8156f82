-- The customer's trade name, shown with a return row's title.
ALTER TABLE KAPRO_FIN.CLIENTE ADD NOME_FANTAZIA VARCHAR2(60);
