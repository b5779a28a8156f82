-- Point-of-sale parameters of a company: the field delimiter of the SAT manager's answers, the
-- software house's CNPJ, the NFC-e environment (1 production, 2 homologation) and the NFC-e
-- layout version (empty: 4.00).
CREATE TABLE KAPRO_PDV.PARAMETROS (
  CODIGO_EMPRESA NUMBER(6) NOT NULL PRIMARY KEY,
  SAT_DELIMITADOR VARCHAR2(5),
  CNPJ_SOFTWARE_HOUSE VARCHAR2(14),
  IDENTIFICACAO_AMBIENTE_NFCE NUMBER(1) DEFAULT 1,
  VERSAO_XML_NFCE VARCHAR2(10)
);
