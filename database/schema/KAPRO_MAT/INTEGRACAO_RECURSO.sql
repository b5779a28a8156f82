-- The resources (endpoints) switched on for an integration API.
CREATE TABLE KAPRO_MAT.INTEGRACAO_RECURSO (
  ID_INTEGRACAO_RECURSO NUMBER(10) NOT NULL PRIMARY KEY,
  ID_INTEGRACAO_API NUMBER(10),
  NOME_RECURSO VARCHAR2(100),
  RECURSO VARCHAR2(255),
  -- Path appended to the API address; time of the last logged exchange ("dd/mm/yyyy hh:mm:ss").
  STORED_PROCEDURE VARCHAR2(255),
  PONTEIRO_INTEGRACAO VARCHAR2(19),
  FREQUENCIA NUMBER(10),
  -- The class of the last logged exchange ("Integração OK", "Integração com pendências"); the
  -- job and automatic resolving of a scheduled resource.
  ULTIMA_MENSAGEM VARCHAR2(100),
  ID_JOB NUMBER(10),
  RESOLVE_AUTOMATICO NUMBER(1)
);
