-- Voltage groups and subgroups of an energy supply.
CREATE VIEW KAPRO_FIS.V_GRUPO_TENSAO AS
SELECT 1 CODIGO, 'A1 - Alta Tensão (230kV ou mais)' DESCRICAO
UNION ALL SELECT 2, 'A2 - Alta Tensão (88 a 138kV)'
UNION ALL SELECT 3, 'A3 - Alta Tensão (69kV)'
UNION ALL SELECT 4, 'A3a - Alta Tensão (30kV a 44kV)'
UNION ALL SELECT 5, 'A4 - Alta Tensão (2,3kV a 25kV)'
UNION ALL SELECT 6, 'AS - Alta Tensão Subterrâneo'
UNION ALL SELECT 7, 'B1 - Residencial'
UNION ALL SELECT 8, 'B1 - Residencial Baixa Renda'
UNION ALL SELECT 9, 'B2 - Rural'
UNION ALL SELECT 10, 'B2 - Cooperativa de Eletrificação Rural'
UNION ALL SELECT 11, 'B2 - Serviço Público de Irrigação'
UNION ALL SELECT 12, 'B3 - Demais Classes'
UNION ALL SELECT 13, 'B4a - Iluminação Pública - rede de distribuição'
UNION ALL SELECT 14, 'B4b - Iluminação Pública - bulbo de lâmpada';
