-- The title parameters of a tax withheld at source for a company: a tax type with a title of
-- its own needs its row for the invoice's company before the invoice's titles are added.
CREATE TABLE KAPRO_FIS.TIPO_IMPOSTO_TITULO (
  CODIGO_EMPRESA NUMBER(5) NOT NULL,
  CODIGO_TIPO_IMPOSTO NUMBER(3) NOT NULL,
  PRIMARY KEY (CODIGO_EMPRESA, CODIGO_TIPO_IMPOSTO)
);
