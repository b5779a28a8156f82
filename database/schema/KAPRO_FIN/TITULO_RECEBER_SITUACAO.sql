-- The title's boleto state: 'I' once printed on a pre-printed form with its bank number.
ALTER TABLE KAPRO_FIN.TITULO_RECEBER ADD SITUACAO CHAR(1);
