-- How a load list's freight is paid to the transporter: 0 cash, 1 instalments.
CREATE VIEW KAPRO_FIS.V_TIPO_PAGAMENTO_FRETE AS
SELECT 0 AS CODIGO, 'Pagamento a Vista' AS DESCRICAO, '0 - Pagamento a Vista' AS DESCRITIVO
UNION ALL SELECT 1, 'Pagamento a Prazo', '1 - Pagamento a Prazo';
