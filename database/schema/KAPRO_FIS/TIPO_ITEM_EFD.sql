-- EFD item types (00 goods for resale, 01 raw material, 04 finished product, ...) of materials.
CREATE TABLE KAPRO_FIS.TIPO_ITEM_EFD (
  ID_TIPO_ITEM_EFD NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO VARCHAR2(2) NOT NULL,
  DESCRICAO VARCHAR2(100)
);
