-- Entities (customers, suppliers, representatives, guarantors) and whether they are active. The
-- tax number (digits only) and the address find a guarantor's postal address for the collection
-- remittances that carry it.
CREATE TABLE KAPRO_VEN.ENTIDADE (
  ID_ENTIDADE NUMBER(10) PRIMARY KEY,
  NOME VARCHAR2(100),
  ATIVA NUMBER(1) DEFAULT 1,
  IGNORAR_CONSULTA_SEFAZ NUMBER(1),
  CPF_CNPJ VARCHAR2(14),
  TIPO_ENTIDADE VARCHAR2(1),
  RG_INSCRICAO VARCHAR2(20),
  ENDERECO VARCHAR2(60),
  NUMERO VARCHAR2(10),
  BAIRRO VARCHAR2(40),
  CEP VARCHAR2(10),
  CIDADE VARCHAR2(60),
  FONE VARCHAR2(20),
  FANTASIA VARCHAR2(60),
  -- The entity's country (KAPRO_FIS.PAIS), foreign customers' NF-e country.
  ID_PAIS NUMBER(10)
);
CREATE INDEX KAPRO_VEN.IX_ENTIDADE_CPF_CNPJ ON KAPRO_VEN.ENTIDADE (CPF_CNPJ);
