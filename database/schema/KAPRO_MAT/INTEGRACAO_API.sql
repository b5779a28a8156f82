-- Outside APIs the system integrates with (webhooks, monitoring partners), by name and address.
CREATE TABLE KAPRO_MAT.INTEGRACAO_API (
  ID_INTEGRACAO_API NUMBER(10) NOT NULL PRIMARY KEY,
  NOME VARCHAR2(100),
  URL VARCHAR2(255)
);
