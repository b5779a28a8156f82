-- The invoice of an NF-e: the e-document builders find it by its NF-e.
CREATE INDEX KAPRO_MAT.IX_NOTA_SAIDA_NFE ON KAPRO_MAT.NOTA_SAIDA (ID_NOTA_FISCAL);
