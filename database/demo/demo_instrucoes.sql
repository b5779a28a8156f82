-- Bank instructions of goods returns in the demo: an abatement for a partial or whole return
-- and for a classification, a withdrawal for a return against another sale without sending;
-- the banks' boleto species are of electronic collection.
UPDATE KAPRO_FIN.PARAMETROS SET CODIGO_INSTRUCAO_PARCIAL = 4, CODIGO_INSTRUCAO_INTEGRAL = 4,
  INSTRUCAO_PARCIAL_DEPOSITO = 4, INSTRUCAO_INTEGRAL_DEPOSITO = 4, CLASSIFICACAO_SEM_ENVIO = 4,
  CLASSIFICACAO_COM_ENVIO = 4, DEVOLUCAO_OUTRA_VENDA_C_ENVIO = 4, DEVOLUCAO_OUTRA_VENDA_S_ENVIO = 2
WHERE CODIGO_EMPRESA = 1;
UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET COBRANCA_ELETRONICA = 1
WHERE ID_ESPECIE_COBRANCA IN (3001, 3002, 3003, 3004, 3005);
