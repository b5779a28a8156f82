-- Banks whose rows several demo files rely on (their accounts, boletos and returns); loaded
-- before the files that use them.
INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (104, 'Caixa Econômica Federal');
