-- Suppliers: who the company pays, with the account that credits reach.
CREATE TABLE KAPRO_MAT.FORNECEDOR (
  CODIGO_FORNECEDOR NUMBER(10) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL VARCHAR2(100) NOT NULL,
  TIPO_PESSOA CHAR(1),
  CGC VARCHAR2(20),
  ENDERECO VARCHAR2(100),
  BAIRRO VARCHAR2(40),
  CIDADE VARCHAR2(60),
  CEP VARCHAR2(10),
  UF VARCHAR2(2),
  EMAIL VARCHAR2(100),
  FONE VARCHAR2(20),
  -- The supplier's PIX key (type "01" phone ... "04" random key) for new payment modalities.
  TIPO_CHAVE VARCHAR2(3),
  CHAVE_PIX VARCHAR2(99),
  -- The supplier's salesman, printed on the payment protocol of its titles.
  NOME_VENDEDOR VARCHAR2(60),
  -- The CNPJ of the supplier's head office: branches share its purchase orders.
  CGC_MATRIZ VARCHAR2(20),
  -- 1: the supplier's social-security contribution is on its gross revenue (CPRB).
  PREVIDENCIA_SOBRE_RECEITA_BRU NUMBER(1) DEFAULT 0,
  -- 1: a court order excludes the ICMS from the PIS/COFINS bases of the supplier's invoices.
  LIMINAR_EXCLUIR_ICMS_BASE_PIS NUMBER(1) DEFAULT 0
);
