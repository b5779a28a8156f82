-- The currency index a payable title's payment was made in (empty: the national currency).
ALTER TABLE KAPRO_FIN.PAGAMENTO_TITULO ADD MOEDA_PAGAMENTO NUMBER(4);
