-- The smallest number of days from issue to due date of a payable title whose distribution
-- has the expense item, for a company's financial parameters (replaces the company's own).
CREATE TABLE KAPRO_FIN.PARAMETROS_EMPENHO (
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  CODIGO_EMPENHO NUMBER(10) NOT NULL,
  DIAS_MINIMO_VENCIMENTO NUMBER(5),
  PRIMARY KEY (CODIGO_EMPRESA, CODIGO_EMPENHO)
);
