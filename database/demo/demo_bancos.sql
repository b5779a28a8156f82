-- Banks whose rows several demo files rely on (their accounts, boletos and returns); loaded
-- before the files that use them.
INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA)
  VALUES (33, 'Banco Santander (Brasil) S.A.', 'ex_gera_remessa_cobranca_santander', 'ST', 'REM');
INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA,
  OBSERVACAO_BOLETO)
  VALUES (104, 'Caixa Econômica Federal', 'ex_gera_remessa_cobranca_caixa', 'CX', 'REM',
  'Ref. NF <numero nota>, cliente <codigo cliente>.<valor abatimento> Após o vencimento, multa de 2% e juros de 0,033% ao dia.');
INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA)
  VALUES (356, 'Banco Real S.A.', 'ex_gera_remessa_cobranca_real', 'RL', 'REM');
INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA)
  VALUES (399, 'HSBC Bank Brasil S.A.', 'ex_gera_remessa_cobranca_hsbc', 'HS', 'REM');
INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA)
  VALUES (409, 'Unibanco S.A.', 'ex_gera_remessa_cobranca_unibanco', 'UB', 'REM');
INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA)
  VALUES (745, 'Banco Citibank S.A.', 'ex_gera_remessa_cobranca_citibank', 'CT', 'REM');
INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA,
  OBSERVACAO_BOLETO)
  VALUES (748, 'Banco Cooperativo Sicredi S.A.', 'ex_gera_remessa_cobranca_sicrediv1', 'SI', 'CRM',
  'Referente à NF <numero nota>.<valor abatimento> Após o vencimento cobrar multa de 2% e juros de 0,033% ao dia.');
