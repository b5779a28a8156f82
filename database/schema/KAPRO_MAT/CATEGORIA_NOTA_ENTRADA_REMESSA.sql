-- 1: every item of an invoice of the category names the company's storage-remittance invoice
-- it returns.
ALTER TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ADD REALIZAR_APONTAMENTO_RET_REM NUMBER(1) DEFAULT 0;
