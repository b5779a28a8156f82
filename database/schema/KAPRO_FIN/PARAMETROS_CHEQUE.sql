-- 1: the cheque front repeats the amount in figures before the amount in words.
ALTER TABLE KAPRO_FIN.PARAMETROS ADD IMPRIMIR_VALOR_EXTENSO NUMBER(1) DEFAULT 0;
