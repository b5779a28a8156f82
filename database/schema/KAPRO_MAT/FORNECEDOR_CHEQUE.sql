-- The supplier's address number and its accounting account (the issued-cheques list).
ALTER TABLE KAPRO_MAT.FORNECEDOR ADD NUMERO VARCHAR2(10);
ALTER TABLE KAPRO_MAT.FORNECEDOR ADD CODIGO_CONTA_CONTABIL NUMBER(10);
