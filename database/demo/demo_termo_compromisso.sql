-- The commitment term of company 1's load lists: template 82001 (a report of the load lists
-- named in its list parameter SEQUENCIAL_ROMANEIO, on an A4 page), and load list 82001 with
-- its invoice 82001 in typing, listed beside load list 4200; the template is the demo user's. The company's sales parameters
-- name the template where an installation keeps them
-- (KAPRO_VEN.PARAMETROS.ID_DOCUMENTO_TERMO_COMPROMISSO).
INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, DATA,
  PLACA_VEICULO)
  VALUES (82001, 82001, 1, TO_DATE('19/12/2025', 'DD/MM/YYYY'), 'FRG4E21');
INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, NUMERO_DOCUMENTO,
  SERIE, SITUACAO, FORMA_EMISSAO, TIPO_DOCUMENTO, ESPECIE, ORIGEM, SEQUENCIAL_NOTA,
  ID_ENTIDADE_DEST, NATUREZA_OPERACAO, DATA_EMISSAO, VALOR_PRODUTOS, VALOR_TOTAL, DATA_CRIACAO,
  USUARIO_CRIACAO)
VALUES (82001, 1, '35251211222333000181550010000820011108200014', 82001, '1', 'D', 1, 1, 'NFe',
  'F', 82001, 4201, 'VENDA DE PRODUCAO DO ESTABELECIMENTO', TRUNC(SYSDATE) - 1 + 0.32, 640.00,
  640.00, TRUNC(SYSDATE) - 1 + 0.32, 'DEMO');
INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE,
  DATA_EMISSAO, VALOR_TOTAL, ID_NOTA_FISCAL, SEQUENCIAL_ROMANEIO)
VALUES (82001, 1, '82001', '1', TRUNC(SYSDATE) - 1, 640.00, 82001, 82001);
INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, CODIGO_PRODUTO,
  DESCRICAO, NCM, CFOP, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, ORIGEM_MERCADORIA,
  CST_ICMS, CST_PIS, CST_COFINS)
VALUES (8200101, 82001, 1, '1002', 'ACEM BOVINO CONGELADO', '02023000', '5101', 'KG', 25.6, 25, 640, 0, '000', '01', '01');

-- The template's folder is in the documents group of the demo user.
INSERT INTO KAPRO.GRUPO_DOCUMENTO (ID_GRUPO_DOCUMENTO, DESCRICAO) VALUES (82001, 'EXPEDICAO');
INSERT INTO KAPRO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, ID_GRUPO_DOCUMENTO) VALUES
  (82001, 82001);
INSERT INTO KAPRO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES (82001, 'DEMO');
INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, ID_GRUPO_DOCUMENTO_PASTA,
  MODELO) VALUES (82001, 'TERMO DE COMPROMISSO DO MOTORISTA', 'R', 82001, '{
  "pagina": {"largura": 210, "altura": 297, "margens": [15, 15, 15, 15]},
  "dados": "ROMANEIOS",
  "titulo": {"altura": 46, "itens": [
    {"tipo": "campo", "campo": "EMPRESA.RAZAO_SOCIAL", "x": 0, "y": 0, "largura": 180,
     "altura": 6, "alinhamento": "centro", "fonte": {"tamanho": 11, "negrito": true}},
    {"tipo": "texto", "texto": "TERMO DE COMPROMISSO", "x": 0, "y": 10, "largura": 180,
     "altura": 8, "alinhamento": "centro", "fonte": {"tamanho": 14, "negrito": true}},
    {"tipo": "texto", "texto": "Declaro ter recebido as mercadorias dos romaneios abaixo,",
     "x": 0, "y": 22, "largura": 180, "altura": 5},
    {"tipo": "texto", "texto": "comprometendo-me a entregá-las com as notas fiscais que as acompanham.",
     "x": 0, "y": 27, "largura": 180, "altura": 5},
    {"tipo": "texto", "texto": "Romaneio", "x": 0, "y": 38, "largura": 30, "altura": 5,
     "fonte": {"negrito": true}},
    {"tipo": "texto", "texto": "Data", "x": 40, "y": 38, "largura": 30, "altura": 5,
     "fonte": {"negrito": true}},
    {"tipo": "texto", "texto": "Placa", "x": 80, "y": 38, "largura": 30, "altura": 5,
     "fonte": {"negrito": true}},
    {"tipo": "texto", "texto": "Notas", "x": 120, "y": 38, "largura": 20, "altura": 5,
     "alinhamento": "direita", "fonte": {"negrito": true}}]},
  "detalhe": {"altura": 6, "itens": [
    {"tipo": "campo", "campo": "NUMERO_ROMANEIO", "x": 0, "y": 0, "largura": 30, "altura": 5},
    {"tipo": "campo", "campo": "DATA", "x": 40, "y": 0, "largura": 30, "altura": 5},
    {"tipo": "campo", "campo": "PLACA", "x": 80, "y": 0, "largura": 30, "altura": 5},
    {"tipo": "campo", "campo": "NOTAS", "x": 120, "y": 0, "largura": 20, "altura": 5,
     "alinhamento": "direita"}]},
  "sumario": {"altura": 40, "itens": [
    {"tipo": "texto", "texto": "Romaneios:", "x": 0, "y": 4, "largura": 25, "altura": 5},
    {"tipo": "contagem", "x": 25, "y": 4, "largura": 15, "altura": 5},
    {"tipo": "linha", "x": 40, "y": 30, "largura": 100, "altura": 1},
    {"tipo": "texto", "texto": "Assinatura do Motorista", "x": 40, "y": 32, "largura": 100,
     "altura": 5, "alinhamento": "centro"}]}
}');
INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME,
  COMANDO_SQL) VALUES (82001, 82001, 'ROMANEIOS', 'SELECT R.NUMERO_ROMANEIO,
  TO_CHAR(R.DATA, ''DD/MM/YYYY'') DATA, NVL(R.PLACA_VEICULO, ''-'') PLACA, (SELECT COUNT(*)
  FROM KAPRO_MAT.NOTA_SAIDA S WHERE S.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) NOTAS FROM
  KAPRO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO IN (SELECT TO_NUMBER(CARACTER) FROM
  KAPRO.CLAUSULA_IN WHERE CHAVE = 2) ORDER BY R.SEQUENCIAL_ROMANEIO');
INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME,
  COMANDO_SQL) VALUES (82002, 82001, 'EMPRESA', 'SELECT E.RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA E
  WHERE E.CODIGO_EMPRESA IN (SELECT R.CODIGO_EMPRESA FROM KAPRO_VEN.ROMANEIO R WHERE
  R.SEQUENCIAL_ROMANEIO IN (SELECT TO_NUMBER(CARACTER) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2))');
INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, ORDEM) VALUES
  (82001, 'SEQUENCIAL_ROMANEIO', 'LISTA DE VALORES', 2);
-- The invoice in typing is dated the day before the load, its key from that day.
UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = KAPRO_MAT.CHAVE_ACESSO_NFE(82001, 'S')
  WHERE ID_NOTA_FISCAL = 82001;
