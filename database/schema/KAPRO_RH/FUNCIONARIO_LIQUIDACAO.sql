-- 1: the employee may cancel settlements of receivable titles.
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD CANCELAR_LIQUIDACAO NUMBER(1) DEFAULT 0;
-- 1: the employee may delete the bank instructions of receivable titles.
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD PERMITE_EXCLUIR_INSTRUCOES NUMBER(1) DEFAULT 0;
