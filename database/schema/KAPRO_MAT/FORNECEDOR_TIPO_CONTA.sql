-- The supplier's account type ("2": savings), proposed to a new payment modality.
ALTER TABLE KAPRO_MAT.FORNECEDOR ADD TIPO_CONTA CHAR(1);
