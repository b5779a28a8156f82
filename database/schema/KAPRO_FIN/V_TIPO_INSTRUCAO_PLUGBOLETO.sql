-- The kinds of instruction the boleto web service takes: 99 registration, 98 write-off,
-- and the alterations 0 (due date), 1 (value) and 2 (abatement).
CREATE VIEW KAPRO_FIN.V_TIPO_INSTRUCAO_PLUGBOLETO AS
SELECT 99 AS OCORRENCIA_PLUGBOLETO, 'Registro' AS DESCRICAO
UNION ALL SELECT 98, 'Baixa'
UNION ALL SELECT 0, 'Alteração de vencimento'
UNION ALL SELECT 1, 'Alteração de valor'
UNION ALL SELECT 2, 'Abatimento';
