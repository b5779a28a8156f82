-- The duplicata's printed state: G generated, I printed on the client's form.
ALTER TABLE KAPRO_FIN.TITULO_RECEBER ADD SITUACAO_DUPLICATA CHAR(1) DEFAULT 'G';
