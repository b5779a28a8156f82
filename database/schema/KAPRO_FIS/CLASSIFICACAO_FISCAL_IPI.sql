-- The IPI of a fiscal classification: its rate and the situation of an outgoing item; a
-- product taxed by IPI (KAPRO_VEN.PRODUTO.TRIBUTA_IPI) takes the rate.
ALTER TABLE KAPRO_FIS.CLASSIFICACAO_FISCAL ADD ALIQUOTA_IPI NUMBER(5,2);
ALTER TABLE KAPRO_FIS.CLASSIFICACAO_FISCAL ADD CODIGO_SITUACAO_IPI VARCHAR2(3);
