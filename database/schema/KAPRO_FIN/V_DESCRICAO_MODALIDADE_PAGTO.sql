-- The payment forms each bank of a database-supplied list offers for its payment files:
-- Banrisul (41), Safra (422, letter codes), Sofisa (637) and Sicoob (756).
CREATE VIEW KAPRO_FIN.V_DESCRICAO_MODALIDADE_PAGTO AS
SELECT '01' MODALIDADE_PAGAMENTO, 'Crédito em Conta Corrente' DESCRICAO_MODALIDADE, 41 CODIGO_BANCO, 'C' TIPO, 0 EVIAR_OBSERVACAO
UNION ALL SELECT '03', 'DOC', 41, 'C', 0
UNION ALL SELECT '05', 'Crédito em Conta Poupança', 41, 'C', 0
UNION ALL SELECT '10', 'Ordem de Pagamento', 41, 'C', 0
UNION ALL SELECT '41', 'TED - Outra Titularidade', 41, 'C', 0
UNION ALL SELECT '43', 'TED - Mesma Titularidade', 41, 'C', 0
UNION ALL SELECT '45', 'PIX Transferência', 41, 'P', 0
UNION ALL SELECT '11', 'Contas e Tributos com Código de Barras', 41, 'B', 0
UNION ALL SELECT '16', 'Tributo - DARF Normal', 41, 'I', 0
UNION ALL SELECT '17', 'Tributo - GPS', 41, 'I', 0
UNION ALL SELECT '18', 'Tributo - DARF Simples', 41, 'I', 0
UNION ALL SELECT '20', 'Pagamento com Autenticação', 41, 'T', 0
UNION ALL SELECT '30', 'Títulos do Próprio Banco', 41, 'T', 0
UNION ALL SELECT '31', 'Títulos de Outros Bancos', 41, 'T', 0
UNION ALL SELECT 'CC', 'Crédito em Conta Corrente', 422, 'C', 0
UNION ALL SELECT 'DOC', 'DOC', 422, 'C', 0
UNION ALL SELECT 'TED', 'TED', 422, 'C', 0
UNION ALL SELECT 'CHQ', 'Cheque Administrativo', 422, 'C', 0
UNION ALL SELECT 'CAB', 'Cobrança Safra', 422, 'T', 0
UNION ALL SELECT 'COB', 'Cobrança de Outros Bancos', 422, 'T', 0
UNION ALL SELECT '01', 'Crédito em Conta Corrente', 637, 'C', 0
UNION ALL SELECT '03', 'DOC', 637, 'C', 0
UNION ALL SELECT '41', 'TED - Outra Titularidade', 637, 'C', 0
UNION ALL SELECT '43', 'TED - Mesma Titularidade', 637, 'C', 0
UNION ALL SELECT '11', 'Contas e Tributos com Código de Barras', 637, 'B', 0
UNION ALL SELECT '16', 'Tributo - DARF Normal', 637, 'I', 0
UNION ALL SELECT '17', 'Tributo - GPS', 637, 'I', 0
UNION ALL SELECT '30', 'Títulos do Próprio Banco', 637, 'T', 0
UNION ALL SELECT '31', 'Títulos de Outros Bancos', 637, 'T', 0
UNION ALL SELECT '45', 'PIX Transferência', 637, 'P', 0
UNION ALL SELECT '47', 'PIX QR-Code', 637, 'P', 0
UNION ALL SELECT '01', 'Crédito em Conta Corrente', 756, 'C', 0
UNION ALL SELECT '03', 'DOC', 756, 'C', 0
UNION ALL SELECT '05', 'Crédito em Conta Poupança', 756, 'C', 0
UNION ALL SELECT '41', 'TED - Outra Titularidade', 756, 'C', 0
UNION ALL SELECT '43', 'TED - Mesma Titularidade', 756, 'C', 0
UNION ALL SELECT '11', 'Contas e Tributos com Código de Barras', 756, 'B', 0
UNION ALL SELECT '30', 'Títulos do Próprio Banco', 756, 'T', 0
UNION ALL SELECT '31', 'Títulos de Outros Bancos', 756, 'T', 0;
