-- The employee's job function; the drivers a manifest may add are the employees of the
-- configured driver function (KAPRO.CONFIG_KAPRO.CODIGO_FUNCAO_MOTORISTA).
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD CODIGO_FUNCAO NUMBER(10);
