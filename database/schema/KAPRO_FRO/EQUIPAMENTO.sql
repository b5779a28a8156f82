-- Vehicles of the fleet.
CREATE TABLE KAPRO_FRO.EQUIPAMENTO (
  CODIGO_EQUIPAMENTO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO_EQUIPAMENTO VARCHAR2(100),
  CODIGO_TIPO NUMBER(10),
  PLACA VARCHAR2(10),
  RENAVAM VARCHAR2(20),
  CAPACIDADE_CARGA NUMBER(15,3),
  -- The vehicle's owner (KAPRO_FRO.PROPRIETARIO).
  CODIGO_PROPRIETARIO NUMBER(10),
  -- The vehicle's tracker: its number, its maker and how it communicates (the risk manager's codes).
  RASTREADOR VARCHAR2(30),
  ID_FABRICANTE NUMBER(10),
  ID_TIPO_COMUNICACAO NUMBER(3),
  -- A: the vehicle is in use.
  ATIVO_INATIVO CHAR(1) DEFAULT 'A',
  -- The carrier registration (RNTRC) of the vehicle.
  RNTRC VARCHAR2(20),
  -- The vehicle's make (KAPRO_FRO.MARCA), the plate's state and the trailer's plate.
  CODIGO_MARCA NUMBER(10),
  UF_PLACA VARCHAR2(2),
  PLACA_CARRETA VARCHAR2(10),
  -- The vehicle's code at the Trafegus trip monitoring.
  ID_INTEGRACAO_TRAFEGUS VARCHAR2(60)
);
