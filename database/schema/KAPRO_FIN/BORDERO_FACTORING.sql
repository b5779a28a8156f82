-- The factoring firm a bordereau was negotiated with.
ALTER TABLE KAPRO_FIN.BORDERO ADD CODIGO_FACTORING NUMBER(6);
