-- 1: an IPI situation taxed at a zero rate (no rate nor value typed).
ALTER TABLE KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI ADD TRIBUTADO_ALIQUOTA_ZERO NUMBER(1) DEFAULT 0;
