-- Rural properties of agricultural customers; a return invoice may carry one in place of the
-- customer's address.
CREATE TABLE KAPRO_AGR.PROPRIEDADE_RURAL (
  ID_PROPRIEDADE_RURAL NUMBER(10) PRIMARY KEY,
  NOME VARCHAR2(100),
  ENDERECO VARCHAR2(100),
  CIDADE VARCHAR2(60),
  CEP VARCHAR2(10),
  UF CHAR(2),
  INSCRICAO_ESTADUAL VARCHAR2(20),
  -- The way to the property, printed as the itinerary of a delivery order.
  COMPLEMENTO VARCHAR2(200)
);
