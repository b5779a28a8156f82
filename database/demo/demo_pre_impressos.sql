-- The banks whose boletos print on pre-printed forms, and the routine each one uses.
UPDATE KAPRO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = 'ex_imprime_boletos_nota_saida_banco_do_brasil'
 WHERE CODIGO_BANCO = 1;
UPDATE KAPRO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = 'ex_imprime_boletos_nota_saida_bradesco'
 WHERE CODIGO_BANCO = 237;
UPDATE KAPRO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = 'ex_imprime_boletos_nota_saida_real'
 WHERE CODIGO_BANCO = 356;
UPDATE KAPRO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = 'ex_imprime_boletos_nota_saida_credinosp'
 WHERE CODIGO_BANCO = 756;
UPDATE KAPRO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = 'ex_impressao_boleto_ferlux'
 WHERE CODIGO_BANCO = 341;
