-- Exchange rate that billing fixed for a title in a foreign currency.
ALTER TABLE KAPRO_FIN.TITULO_RECEBER ADD VALOR_CAMBIO_FATURAMENTO NUMBER(15,6);
