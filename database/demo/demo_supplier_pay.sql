-- A customer whose credit an outside financing analyses (credit form 2), reporting invoices
-- issued in FS-DA contingency while still in processing, with an open order pre-authorised
-- under the financing's transaction TX-DEMO-7750: billed and sent, its invoice goes through the
-- financing's revalidation, billing and boleto calls.
INSERT INTO KAPRO_FIN.TIPO_ANALISE_CREDITO (ID_TIPO_ANALISE_CREDITO, DESCRICAO,
  SUPPLIER_ENVIO_NFE_FSDA)
  VALUES (2, 'SUPPLIER PAY', 1);
INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CGC, ENDERECO, NUMERO,
  BAIRRO, CEP, UF, FORMA_ANALISE_CREDITO)
  VALUES (7750, 'Empório Financiado Alimentos Ltda', 'J', '45.997.418/0001-53', 'Rua das Palmeiras',
  '77', 'Centro', '13010000', 'SP', 2);
INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,
  DATA_EMISSAO, SITUACAO, SUPPLIER_CODIGO_TRANSACAO)
  VALUES (7750, 7750, 1, 7750, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'A', 'TX-DEMO-7750');
