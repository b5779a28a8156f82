-- The service-type complements (the purpose of a DOC) of the banks whose payment forms the
-- database lists: Banrisul (41), Safra (422), Sofisa (637) and Sicoob (756).
CREATE VIEW KAPRO_FIN.V_COMP_TIPO_SERVICO_PAGTO AS
SELECT X.COMP_TIPO_SERVICO, X.DESCRICAO_COMP_TIPO_SERVICO, B.CODIGO_BANCO
FROM (SELECT '01' COMP_TIPO_SERVICO, 'Crédito em Conta' DESCRICAO_COMP_TIPO_SERVICO
      UNION ALL SELECT '02', 'Pagamento de Aluguel/Condomínio'
      UNION ALL SELECT '03', 'Pagamento de Duplicata/Títulos'
      UNION ALL SELECT '04', 'Pagamento de Dividendos'
      UNION ALL SELECT '05', 'Pagamento de Mensalidade Escolar'
      UNION ALL SELECT '06', 'Pagamento de Salários'
      UNION ALL SELECT '07', 'Pagamento a Fornecedores'
      UNION ALL SELECT '08', 'Operações de Câmbios/Fundos/Bolsa de Valores'
      UNION ALL SELECT '09', 'Repasse de Arrecadação/Pagamento de Tributos'
      UNION ALL SELECT '10', 'Transferência Internacional em Real'
      UNION ALL SELECT '11', 'DOC para Poupança'
      UNION ALL SELECT '12', 'DOC para Depósito Judicial'
      UNION ALL SELECT '13', 'Outros'
      UNION ALL SELECT '16', 'Pagamento de bolsa auxílio'
      UNION ALL SELECT '17', 'Remuneração à cooperado'
      UNION ALL SELECT '18', 'Pagamento de honorários'
      UNION ALL SELECT '19', 'Pagamento de prebenda (Remuneração a padres e sacerdotes)') X,
     (SELECT 41 CODIGO_BANCO UNION ALL SELECT 422 UNION ALL SELECT 637
      UNION ALL SELECT 756) B;
