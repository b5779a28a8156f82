-- Products. UNIDADE_MEDIDA is the weight unit (KG, ...); PESO_LIQUIDO and PESO_BRUTO are the
-- weights of one unit.
CREATE TABLE KAPRO_VEN.PRODUTO (
  CODIGO_PRODUTO NUMBER(10) PRIMARY KEY,
  NOME VARCHAR2(100) NOT NULL,
  UNIDADE_MEDIDA VARCHAR2(5),
  CLASSIFICACAO VARCHAR2(5),
  PESO_LIQUIDO NUMBER(15,3),
  PESO_BRUTO NUMBER(15,3),
  -- The unit an invoice prints for a product sold by weight, and its fiscal class.
  CODIGO_UNIDADE_PESO VARCHAR2(5),
  ID_CLASSIFICACAO_FISCAL NUMBER(10),
  ROMANEIO_COMPOSICAO NUMBER(1) DEFAULT 0,
  CODIGO_MATERIAL NUMBER(10),
  -- CCO bone-in meat (hooks), CSO boneless meat (pallets).
  TIPO_CLASSIFICACAO VARCHAR2(5),
  -- Packaging: 0 when the shipped quantity is counted in boxes of PESO_LIQUIDO each; the
  -- units of one package, the weights of the individual and the collective packaging, and
  -- the packaging register's row.
  APURACAO_QUANTIDADE_EXPEDIDA NUMBER(1) DEFAULT 0,
  QUANTIDADE_EMBALAGEM NUMBER(15,3),
  EMBALAGEM_INDIVIDUAL NUMBER(15,3),
  EMBALAGEM_COLETIVA NUMBER(15,3),
  CODIGO_EMBALAGEM NUMBER(10),
  -- The tare the production line weighs with one unit.
  TARA_PRODUCAO NUMBER(15,3),
  -- How the product is kept (KAPRO_VEN.TIPO_CONSERVACAO).
  ID_TIPO_CONSERVACAO NUMBER(10)
);
