-- The other expenses the boleto web service reports for a title it reconciled.
ALTER TABLE KAPRO_FIN.TITULO_RECEBER ADD DESPESAS NUMBER(15,2);
