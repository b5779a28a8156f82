-- The components a freight payment's contract value is made of; 99 (other) needs a description.
CREATE VIEW KAPRO_FIS.V_TIPO_COMPONENTE_FRETE AS
SELECT '01' AS CODIGO, 'Vale Pedágio' AS DESCRICAO
UNION ALL SELECT '02', 'Impostos, taxas e contribuições'
UNION ALL SELECT '03', 'Despesas (bancárias, meios de pagamento, outras)'
UNION ALL SELECT '04', 'Frete'
UNION ALL SELECT '99', 'Outros';
