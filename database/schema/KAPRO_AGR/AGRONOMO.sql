-- Agronomists who sign the agronomic prescriptions of pesticide sales.
CREATE TABLE KAPRO_AGR.AGRONOMO (
  ID_AGRONOMO NUMBER(10) PRIMARY KEY,
  NOME VARCHAR2(100) NOT NULL,
  CPF VARCHAR2(14),
  CREA VARCHAR2(20),
  -- The visa of the professional council in the state of the sale.
  VISTO VARCHAR2(20),
  ENDERECO VARCHAR2(100),
  BAIRRO VARCHAR2(60),
  CIDADE VARCHAR2(60),
  UF CHAR(2)
);
