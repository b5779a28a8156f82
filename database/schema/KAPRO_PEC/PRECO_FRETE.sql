-- Freight prices of a company per destination city and freight type (1 CIF, 2 FOB).
CREATE TABLE KAPRO_PEC.PRECO_FRETE (
  SEQUENCIAL_PRECO_FRETE NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(6),
  CIDADE VARCHAR2(60),
  UF CHAR(2),
  TIPO_FRETE NUMBER(1),
  FRETE NUMBER(15,2),
  ALIQUOTA_ICMS NUMBER(5,2),
  -- The toll a freight bill of this price takes when the price is chosen.
  VALOR_PEDAGIO NUMBER(15,2)
);
