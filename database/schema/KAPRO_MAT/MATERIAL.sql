-- Materials bought by the company, with their stock unit.
CREATE TABLE KAPRO_MAT.MATERIAL (
  CODIGO_MATERIAL NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(100) NOT NULL,
  UNIDADE VARCHAR2(6),
  -- 'S': the material is controlled by lot and expiry date.
  UTILIZA_LOTE_VALIDADE CHAR(1),
  -- The material's EFD item type (KAPRO_FIS.TIPO_ITEM_EFD).
  ID_TIPO_ITEM_EFD NUMBER(10),
  -- The fiscal classification (NCM) the entry-tax rules are looked up by.
  ID_CLASSIFICACAO_FISCAL NUMBER(10),
  -- 1: consumed at once instead of going into stock.
  APLICACAO_DIRETA NUMBER(1) DEFAULT 0,
  -- 'B' blocked, 'D' unblocked.
  SITUACAO CHAR(1) DEFAULT 'D',
  -- 'P' product, 'M' material, 'S' service.
  TIPO_MATERIAL CHAR(1) DEFAULT 'M',
  CODIGO_ALMOXARIFADO NUMBER(10),
  -- 1: the IPI of the material's entries enters their ICMS base.
  DESTACA_IPI_BASE_CALCULO_ICMS NUMBER(1) DEFAULT 0
);
