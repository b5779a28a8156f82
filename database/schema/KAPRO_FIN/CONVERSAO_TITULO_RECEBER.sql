-- Conversions of receivable titles into new titles; the titles are the conversion's items.
CREATE TABLE KAPRO_FIN.CONVERSAO_TITULO_RECEBER (
  SEQUENCIAL_CONVERSAO NUMBER(15) NOT NULL PRIMARY KEY,
  DATA DATE,
  CODIGO_CLIENTE NUMBER(10)
);
