-- How the managers print a company's NF-e (its sales parameters): as one merged PDF of the
-- DANFEs (1) or on the chosen printer (0); whether a cancelled NF-e prints as the conference
-- copy stamped "Cancelado" (1).
ALTER TABLE KAPRO_VEN.PARAMETROS ADD IMPRIME_DOCUMENTO_PDF NUMBER(1) DEFAULT 0;
ALTER TABLE KAPRO_VEN.PARAMETROS ADD NFE_TARJA_CANCELADA NUMBER(1) DEFAULT 0;
