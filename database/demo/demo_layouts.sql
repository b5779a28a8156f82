-- Paper-form invoices and document templates: layout 7801 prints the invoices of order category
-- 7801 on the 18 x 18 cm form (header, items, then the IVA totals, the footer line and the
-- total in Spanish and English words under the items); template 7801 lists the customers of
-- the states typed in its list parameter.
INSERT INTO KAPRO_FIS.LAYOUT_NOTA_FISCAL (ID_LAYOUT_NOTA_FISCAL, DESCRICAO, LAYOUT) VALUES (7801,
'FORMULARIO CONTINUO 18X18', '{
 "pagina": {"largura": 180, "altura": 180, "margens": [8, 8, 8, 8]},
 "dados": "NotaFiscal",
 "detalhe": {"altura": 36, "itens": [
  {"tipo": "texto", "texto": "FACTURA", "x": 0, "y": 0, "largura": 40, "altura": 6,
   "fonte": {"tamanho": 12, "negrito": true}},
  {"tipo": "campo", "campo": "SAIDA", "x": 100, "y": 0, "largura": 6, "altura": 5},
  {"tipo": "campo", "campo": "ENTRADA", "x": 115, "y": 0, "largura": 6, "altura": 5},
  {"tipo": "campo", "campo": "NUMERO_DOCUMENTO", "x": 134, "y": 0, "largura": 30, "altura": 5,
   "alinhamento": "direita"},
  {"tipo": "campo", "campo": "DATA_EMISSAO", "formato": "dd/mm/yyyy", "x": 0, "y": 8,
   "largura": 30, "altura": 5},
  {"tipo": "campo", "campo": "NATUREZA_OPERACAO", "x": 40, "y": 8, "largura": 124,
   "altura": 5},
  {"tipo": "campo", "campo": "NOME_DESTINATARIO", "x": 0, "y": 15, "largura": 100, "altura": 5},
  {"tipo": "campo", "campo": "CNPJ_CPF_DEST", "x": 120, "y": 15, "largura": 44, "altura": 5},
  {"tipo": "campo", "campo": "ENDERECO_DEST", "x": 0, "y": 22, "largura": 100, "altura": 5},
  {"tipo": "campo", "campo": "CONDICAO_VENDA", "x": 120, "y": 22, "largura": 44,
   "altura": 5}]},
 "subrelatorio": {"dados": "ItemNota",
  "detalhe": {"altura": 6, "itens": [
   {"tipo": "campo", "campo": "CODIGO_PRODUTO", "x": 0, "y": 0, "largura": 14, "altura": 5},
   {"tipo": "campo", "campo": "DESC_ITEM", "x": 16, "y": 0, "largura": 84, "altura": 5},
   {"tipo": "campo", "campo": "BASE_IVA_5", "formato": "#,##0.00", "x": 102, "y": 0,
    "largura": 20, "altura": 5, "alinhamento": "direita"},
   {"tipo": "campo", "campo": "BASE_IVA_10", "formato": "#,##0.00", "x": 124, "y": 0,
    "largura": 20, "altura": 5, "alinhamento": "direita"},
   {"tipo": "campo", "campo": "TOTAL_ITEM", "x": 146, "y": 0, "largura": 18, "altura": 5,
    "alinhamento": "direita"}]},
  "rodape": {"altura": 28, "itens": [
   {"tipo": "texto", "texto": "IVA 5%", "x": 0, "y": 2, "largura": 20, "altura": 5},
   {"tipo": "campo", "campo": "NotaFiscal.VALOR_IVA_5", "x": 22, "y": 2, "largura": 20,
    "altura": 5},
   {"tipo": "texto", "texto": "IVA 10%", "x": 50, "y": 2, "largura": 20, "altura": 5},
   {"tipo": "campo", "campo": "NotaFiscal.VALOR_IVA_10", "x": 72, "y": 2, "largura": 20,
    "altura": 5},
   {"tipo": "texto", "texto": "TOTAL", "x": 110, "y": 2, "largura": 20, "altura": 5},
   {"tipo": "campo", "campo": "NotaFiscal.TOTAL_PRODUTOS", "x": 134, "y": 2, "largura": 30,
    "altura": 5, "alinhamento": "direita"},
   {"tipo": "campo", "campo": "NotaFiscal.RODAPE", "x": 0, "y": 10, "largura": 164,
    "altura": 5},
   {"tipo": "campo", "campo": "NotaFiscal.VALOR_TOTAL_EXTENSO", "x": 0, "y": 16,
    "largura": 164, "altura": 5},
   {"tipo": "campo", "campo": "NotaFiscal.VALOR_TOTAL_EXTENSO_INGLES", "x": 0, "y": 22,
    "largura": 164, "altura": 5}]}}
}');
INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO,
  ID_LAYOUT_NOTA_FISCAL) VALUES (7801, 'VENDA FORMULARIO', 7801);
INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO)
  VALUES (7802, 'VENDA SEM LAYOUT');
-- The real's words in the paper forms' amounts in words.
INSERT INTO KAPRO_FIN.INDICE_EXTENSO (CODIGO_INDICE, IDIOMA, MOEDA_SINGULAR, MOEDA_PLURAL,
  FRACAO_SINGULAR, FRACAO_PLURAL) VALUES (1, 'ES', 'real', 'reales', 'centavo', 'centavos');
INSERT INTO KAPRO_FIN.INDICE_EXTENSO (CODIGO_INDICE, IDIOMA, MOEDA_SINGULAR, MOEDA_PLURAL,
  FRACAO_SINGULAR, FRACAO_PLURAL) VALUES (1, 'EN', 'real', 'reais', 'cent', 'cents');

INSERT INTO KAPRO.GRUPO_DOCUMENTO (ID_GRUPO_DOCUMENTO, DESCRICAO) VALUES (7801, 'COMERCIAL');
INSERT INTO KAPRO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, ID_GRUPO_DOCUMENTO, DESCRICAO)
  VALUES (7801, 7801, 'DECLARACOES');
INSERT INTO KAPRO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES (7801, 'DEMO');
INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, ID_GRUPO_DOCUMENTO_PASTA,
  MODELO) VALUES (7801, 'CLIENTES POR ESTADO', 'R', 7801, '{
 "pagina": {"largura": 210, "altura": 297},
 "dados": "CLIENTES",
 "titulo": {"altura": 12, "itens": [
  {"tipo": "texto", "texto": "CLIENTES POR ESTADO", "x": 0, "y": 0, "largura": 190, "altura": 7,
   "alinhamento": "centro", "fonte": {"tamanho": 12, "negrito": true}}]},
 "detalhe": {"altura": 6, "itens": [
  {"tipo": "campo", "campo": "CODIGO_CLIENTE", "x": 0, "y": 0, "largura": 20, "altura": 5,
   "alinhamento": "direita"},
  {"tipo": "campo", "campo": "RAZAO_SOCIAL", "x": 25, "y": 0, "largura": 120, "altura": 5},
  {"tipo": "campo", "campo": "UF", "x": 150, "y": 0, "largura": 10, "altura": 5}]}
}');
INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME,
  COMANDO_SQL) VALUES (7801, 7801, 'CLIENTES', 'SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, UF FROM
  KAPRO_FIN.CLIENTE WHERE UF IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1)
  ORDER BY RAZAO_SOCIAL');
INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, LABEL, TIPO, TAMANHO,
  ORDEM) VALUES (7801, 'UF', 'Estados', 'LISTA DE VALORES', 60, 1);
