-- A carrier (SEQUENCIAL_TRANSPORTADORA) whose freight letters print without the issuer's header
-- (1) on contracts without a CIOT, and with it on contracts with one.
ALTER TABLE KAPRO_VEN.PARAMETROS ADD RETIRAR_CABECALHO_CARTA_FRETE NUMBER(1) DEFAULT 0;
