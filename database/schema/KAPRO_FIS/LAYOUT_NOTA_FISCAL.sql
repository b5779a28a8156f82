-- Layouts of invoices printed on pre-printed paper forms, found by DESCRICAO; LAYOUT holds the
-- layout text. Order and inbound categories name the layout of their invoices.
CREATE TABLE KAPRO_FIS.LAYOUT_NOTA_FISCAL (
  ID_LAYOUT_NOTA_FISCAL NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(40),
  LAYOUT BLOB
);
CREATE SEQUENCE KAPRO_FIS.SQ_LAYOUT_NOTA_FISCAL;
