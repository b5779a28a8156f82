-- The boleto message a bank prints, with placeholders the remittance writers replace.
ALTER TABLE KAPRO_FIN.BANCO ADD OBSERVACAO_BOLETO VARCHAR2(1000);
