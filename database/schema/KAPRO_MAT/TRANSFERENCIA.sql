-- Transfers of goods between the group's warehouses: the outgoing invoice that moves them and
-- the warehouse that receives them (the receiving company is the warehouse's).
CREATE TABLE KAPRO_MAT.TRANSFERENCIA (
  ID_TRANSFERENCIA NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_SAIDA NUMBER(15),
  CODIGO_ALMOXARIFADO_DESTINO NUMBER(10)
);
CREATE INDEX KAPRO_MAT.IX_TRANSFERENCIA_NOTA ON KAPRO_MAT.TRANSFERENCIA (SEQUENCIAL_NOTA_SAIDA);
