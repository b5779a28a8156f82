-- Crops a pesticide is applied to; an order item of a pesticide names the customer's crop.
CREATE TABLE KAPRO_AGR.CULTURA (
  ID_CULTURA NUMBER(10) PRIMARY KEY,
  DESCRICAO VARCHAR2(60) NOT NULL
);
