-- Companies of the group.
CREATE TABLE KAPRO_FIS.EMPRESA (
  CODIGO_EMPRESA NUMBER(10) PRIMARY KEY,
  RAZAO_SOCIAL VARCHAR2(100) NOT NULL,
  NOME_FANTASIA VARCHAR2(60),
  CGC VARCHAR2(20),
  TIPO_PESSOA CHAR(1),
  ENDERECO VARCHAR2(100),
  NUMERO VARCHAR2(10),
  BAIRRO VARCHAR2(40),
  CEP VARCHAR2(10),
  CIDADE VARCHAR2(60),
  UF VARCHAR2(2),
  RAMO_ATIVIDADE VARCHAR2(10),
  LOGOTIPO BLOB,
  -- The plant's federal sanitary-inspection number.
  SIF VARCHAR2(10),
  FAX VARCHAR2(20),
  -- The company's country (KAPRO_FIS.PAIS).
  ID_PAIS NUMBER(10),
  EMAIL_FINANCEIRO VARCHAR2(100),
  -- The municipal registration and the economic activity (CNAE) the NF-e names.
  INSCRICAO_MUNICIPAL VARCHAR2(20),
  CNAE VARCHAR2(10),
  -- 1: the ICMS (and the poverty fund, FECP) is taken out of the PIS and COFINS bases of the
  -- company's standalone invoices, unless the item's ICMS treatment has rules of its own.
  DEDUZ_ICMS_PIS NUMBER(1) DEFAULT 0,
  DEDUZ_ICMS_COFINS NUMBER(1) DEFAULT 0,
  DEDUZ_FECP_BASE_PIS NUMBER(1) DEFAULT 0,
  DEDUZ_FECP_BASE_COFINS NUMBER(1) DEFAULT 0
);
