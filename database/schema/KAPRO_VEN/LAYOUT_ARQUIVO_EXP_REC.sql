-- Layouts of the shipment files sent to customers with their invoices. FORMATO is the file kind:
-- T comma-separated text, P semicolon-separated text, F fixed-width text, I "|"-separated text,
-- J JSON, E semicolon-separated CSV with a title line.
CREATE TABLE KAPRO_VEN.LAYOUT_ARQUIVO_EXP_REC (
  ID_LAYOUT_ARQUIVO_EXP_REC NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(100),
  FORMATO CHAR(1)
);
-- The fields of a layout in ORDEM: a column of KAPRO_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC and its
-- format (a number or date picture, a text length, or the fixed text itself).
CREATE TABLE KAPRO_VEN.LAYOUT_EXP_REC_CAMPOS (
  ID_LAYOUT_EXP_REC_CAMPOS NUMBER(10) NOT NULL PRIMARY KEY,
  ID_LAYOUT_ARQUIVO_EXP_REC NUMBER(10) NOT NULL,
  CAMPO VARCHAR2(30) NOT NULL,
  FORMATO VARCHAR2(100),
  ORDEM NUMBER(4) NOT NULL
);
CREATE INDEX KAPRO_VEN.IX_LAYOUT_EXP_REC_CAMPOS ON KAPRO_VEN.LAYOUT_EXP_REC_CAMPOS
  (ID_LAYOUT_ARQUIVO_EXP_REC, ORDEM);
-- The fields a shipment layout may use, with the title the file gives them. Titles beginning
-- with "Texto Fixo" or "Zeros" write the format itself, "Data" the date, "HORA" the time.
CREATE VIEW KAPRO_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP AS
SELECT 'NUMERO_NOTA' CAMPO, 'Número da Nota' DESCRICAO, 0 PERMITE_EDICAO
UNION ALL SELECT 'SERIE', 'Série', 0
UNION ALL SELECT 'CHAVE_ACESSO', 'Chave de Acesso', 0
UNION ALL SELECT 'DATA_EMISSAO', 'Data Emissão', 0
UNION ALL SELECT 'HORA_SAIDA', 'Hora Saída', 0
UNION ALL SELECT 'CNPJ_DESTINATARIO', 'CNPJ Destinatário', 0
UNION ALL SELECT 'CODIGO_PRODUTO', 'Código Produto', 0
UNION ALL SELECT 'DESCRICAO_PRODUTO', 'Descrição Produto', 0
UNION ALL SELECT 'NUMERO_CAIXA', 'Número Caixa', 0
UNION ALL SELECT 'PESO', 'Peso', 0
UNION ALL SELECT 'DATA_PRODUCAO', 'Data Produção', 0
UNION ALL SELECT 'TEXTO_FIXO', 'Texto Fixo', 1
UNION ALL SELECT 'ZEROS', 'Zeros', 1;
