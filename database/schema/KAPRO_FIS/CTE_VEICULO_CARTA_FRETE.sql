-- What a freight letter prints of a CT-e's driver (identity, driving licence and its validity,
-- social-security number, phone and town) and the town of each vehicle's plate. A vehicle's
-- CODIGO_INTERNO is the fleet's equipment code when it is one of the fleet's vehicles; the
-- letter takes its make from there.
ALTER TABLE KAPRO_FIS.CTE_MOTORISTA ADD RG VARCHAR2(20);
ALTER TABLE KAPRO_FIS.CTE_MOTORISTA ADD CNH VARCHAR2(20);
ALTER TABLE KAPRO_FIS.CTE_MOTORISTA ADD VALIDADE_CNH DATE;
ALTER TABLE KAPRO_FIS.CTE_MOTORISTA ADD PIS VARCHAR2(20);
ALTER TABLE KAPRO_FIS.CTE_MOTORISTA ADD FONE VARCHAR2(20);
ALTER TABLE KAPRO_FIS.CTE_MOTORISTA ADD CIDADE VARCHAR2(60);
ALTER TABLE KAPRO_FIS.CTE_MOTORISTA ADD UF CHAR(2);
ALTER TABLE KAPRO_FIS.CTE_VEICULO ADD CIDADE_PLACA VARCHAR2(60);
