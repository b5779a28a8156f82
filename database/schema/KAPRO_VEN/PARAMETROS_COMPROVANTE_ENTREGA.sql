-- 1: the delivery receipt closes each invoice with the payment receipt text.
ALTER TABLE KAPRO_VEN.PARAMETROS ADD IMPRIME_RECIBO_PGTO_ENTREGA NUMBER(1) DEFAULT 0;
