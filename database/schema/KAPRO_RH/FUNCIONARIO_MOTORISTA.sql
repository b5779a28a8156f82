-- The employee's job function: drivers are the employees of the function
-- KAPRO.CONFIG_KAPRO.CODIGO_FUNCAO_MOTORISTA (their CPF and name are those of ID_ENTIDADE).
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD CODIGO_FUNCAO NUMBER(10);
