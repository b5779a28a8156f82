-- An agronomist's records of technical responsibility; prescriptions are issued under an open
-- one (ENCERRADO 0).
CREATE TABLE KAPRO_AGR.AGRONOMO_ART (
  ID_AGRONOMO_ART NUMBER(10) PRIMARY KEY,
  ID_AGRONOMO NUMBER(10) NOT NULL,
  NUMERO_ART NUMBER(15) NOT NULL,
  ENCERRADO NUMBER(1) DEFAULT 0
);
