-- Days on which no title falls due: a title due on one of them is prorogated to the next day
-- that is not. A null company: every company.
CREATE TABLE KAPRO_FIN.FERIADO (
  DATA DATE NOT NULL,
  CODIGO_EMPRESA NUMBER(6),
  DESCRICAO VARCHAR2(60)
);
CREATE INDEX KAPRO_FIN.IX_FERIADO_DATA ON KAPRO_FIN.FERIADO (DATA);
