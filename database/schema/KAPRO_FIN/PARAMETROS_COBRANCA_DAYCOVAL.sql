-- The Daycoval operation and beneficiary code of an account and collection species, read by the
-- boletos issued from the e-document managers' NF-e and NFS-e pages.
ALTER TABLE KAPRO_FIN.PARAMETROS_COBRANCA ADD CODIGO_OPERACAO VARCHAR2(20);
ALTER TABLE KAPRO_FIN.PARAMETROS_COBRANCA ADD CODIGO_CEDENTE VARCHAR2(20);
ALTER TABLE KAPRO_FIN.PARAMETROS_COBRANCA ADD DIGITO_CEDENTE VARCHAR2(2);
