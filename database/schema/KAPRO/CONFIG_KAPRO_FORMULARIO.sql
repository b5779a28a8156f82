-- 0: the invoice prints number their forms themselves.
ALTER TABLE KAPRO.CONFIG_KAPRO ADD CONTROLA_FORMULARIO NUMBER(1);
