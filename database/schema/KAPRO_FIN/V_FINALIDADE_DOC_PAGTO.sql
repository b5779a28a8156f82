-- The service types a payment modality of Banrisul (41), Safra (422), Sofisa (637) and Sicoob
-- (756) sends in its batch header, as the modality stores them.
CREATE VIEW KAPRO_FIN.V_FINALIDADE_DOC_PAGTO AS
SELECT X.FINALIDADE_DOC, X.DESCRICAO_FINALIDADE_DOC, B.CODIGO_BANCO
FROM (SELECT '3' FINALIDADE_DOC, 'Bloqueto Eletrônico' DESCRICAO_FINALIDADE_DOC
      UNION ALL SELECT '10', 'Pagamento Dividendos'
      UNION ALL SELECT '14', 'Consulta de Tributos a Pagar'
      UNION ALL SELECT '20', 'Pagamento Fornecedor'
      UNION ALL SELECT '22', 'Pagamento de Contas, Tributos e Impostos'
      UNION ALL SELECT '30', 'Pagamento Salários'
      UNION ALL SELECT '50', 'Pagamento Sinistros Segurados'
      UNION ALL SELECT '60', 'Pagamento Despesas Viajante em Trânsito'
      UNION ALL SELECT '70', 'Pagamento Autorizado'
      UNION ALL SELECT '75', 'Pagamento Credenciados'
      UNION ALL SELECT '80', 'Pagamento Representantes/Vendedores'
      UNION ALL SELECT '90', 'Pagamento Benefícios'
      UNION ALL SELECT '98', 'Pagamentos Diversos') X,
     (SELECT 41 CODIGO_BANCO UNION ALL SELECT 422 UNION ALL SELECT 637
      UNION ALL SELECT 756) B;
