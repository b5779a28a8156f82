-- The routine that prints the bank's boletos on pre-printed forms.
ALTER TABLE KAPRO_FIN.BANCO ADD PROCEDURE_IMPRIME_BOLETO VARCHAR2(100);
