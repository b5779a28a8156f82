-- The purposes of a TED of the banks whose payment forms the database lists: Banrisul (41),
-- Safra (422), Sofisa (637) and Sicoob (756), as the modality stores them.
CREATE VIEW KAPRO_FIN.V_FINALIDADE_TED_PAGTO AS
SELECT X.FINALIDADE_TED, X.DESCRICAO_FINALIDADE_TED, B.CODIGO_BANCO
FROM (SELECT '1' FINALIDADE_TED, 'Pagamento de Impostos, Tributos e Taxas' DESCRICAO_FINALIDADE_TED
      UNION ALL SELECT '3', 'Pagamento de Dividendos'
      UNION ALL SELECT '4', 'Pagamento de Salários'
      UNION ALL SELECT '5', 'Pagamento de Fornecedores'
      UNION ALL SELECT '6', 'Pagamento de Honorários'
      UNION ALL SELECT '7', 'Pagamento de Aluguéis e Taxas de Condomínio'
      UNION ALL SELECT '8', 'Pagamento de Duplicatas e Títulos'
      UNION ALL SELECT '9', 'Pagamento de Mensalidade Escolar'
      UNION ALL SELECT '10', 'Crédito em Conta'
      UNION ALL SELECT '11', 'Pagamento a Corretoras'
      UNION ALL SELECT '99999', 'Outros') X,
     (SELECT 41 CODIGO_BANCO UNION ALL SELECT 422 UNION ALL SELECT 637
      UNION ALL SELECT 756) B;
