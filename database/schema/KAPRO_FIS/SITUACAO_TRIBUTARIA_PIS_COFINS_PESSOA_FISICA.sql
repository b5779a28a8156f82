-- 1: the PIS/COFINS situation may be used with a natural-person supplier ("Permite Lançamento
-- para Pessoa Fisica"); 0 or empty refuses it for one.
ALTER TABLE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS ADD PERMITE_PESSOA_FISICA NUMBER(1);
