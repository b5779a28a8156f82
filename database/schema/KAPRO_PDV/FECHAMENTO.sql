-- The cash closings of a checkout: a coupon created before a closing of its checkout can no
-- longer be cancelled.
CREATE TABLE KAPRO_PDV.FECHAMENTO (
  ID_FECHAMENTO NUMBER(15) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PDV NUMBER(10) NOT NULL,
  DATA_FECHAMENTO DATE NOT NULL
);
