-- Point-of-sale parameters of a company: the series of its consumer e-invoices.
CREATE TABLE KAPRO_PDV.PARAMETRO_EMPRESA (
  CODIGO_EMPRESA NUMBER(6) NOT NULL PRIMARY KEY,
  SERIE_NFE VARCHAR2(3)
);
