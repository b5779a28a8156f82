-- The base folder the stored XML of company 1's inbound invoices is exported into.
INSERT INTO KAPRO_FIS.PARAMETRO_LIVROS (CODIGO_EMPRESA, CAMINHO_BASE) VALUES (1, '/tmp/kapro/xml');
-- An invoice of supplier 9002 entered in September 2026 from the NF-e XML the company received,
-- closed, with the XML kept under its access key: the one the export lists for that month (older
-- than the inbound list's sixty days).
INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR,
  NOTA_ENTRADA, SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, TOTAL_PRODUTOS, FRETE,
  DESPESAS_ACESSORIAS, DESCONTOS, VALOR_IPI, SUBSTITUICAO_ICMS, VALOR_SERVICO, VALOR_TOTAL,
  ORIGEM, SITUACAO, SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_INDICE, TIPO_FRETE, IMPORTADA,
  CODIGO_MODELO_DOCUMENTO, CHAVE_ACESSO_NFE, CONFERIDA)
VALUES (95008, 1, 9002, '18800', '1', 'NFE', TO_DATE('14/09/2026', 'DD/MM/YYYY'),
  TO_DATE('15/09/2026', 'DD/MM/YYYY'), 640, 0, 0, 0, 0,
  0, 0, 640, 'M', 'F', 9501, 1, 'C', 1, '55', '35260923456789000104550010000188001000188003',
  'N');
INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, TIPO_CONSULTA, ARQUIVO_XML) VALUES (95108,
  '35260923456789000104550010000188001000188003', 'NFE', '<?xml version="1.0" encoding="UTF-8"?><nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><NFe><infNFe Id="NFe35260923456789000104550010000188001000188003" versao="4.00"><ide><cUF>35</cUF><cNF>00018800</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>18800</nNF><tpNF>1</tpNF><tpEmis>1</tpEmis><cDV>3</cDV></ide><emit><CNPJ>23456789000104</CNPJ><xNome>EMBALAGENS PAULISTA S.A.</xNome></emit><dest><CNPJ>11222333000181</CNPJ><xNome>FRIGORIFICO DEMONSTRACAO LTDA</xNome></dest><total><ICMSTot><vProd>640.00</vProd><vNF>640.00</vNF></ICMSTot></total></infNFe></NFe><protNFe versao="4.00"><infProt><chNFe>35260923456789000104550010000188001000188003</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>');
