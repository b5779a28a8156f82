-- The crew a vehicle usually travels with: its driver and first deliverer (employees), offered
-- when a load list takes the vehicle without a crew.
CREATE TABLE KAPRO_VEN.PARAMETRO_EQUIPAMENTO (
  CODIGO_EQUIPAMENTO NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_MOTORISTA NUMBER(10),
  CODIGO_ENTREGADOR NUMBER(10)
);
