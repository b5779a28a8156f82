-- The documents a carrier requires for a bill's payer (an entity), as document templates of a
-- company; and the template of the carriage-service contract of the company's subcontracted
-- CT-e.
CREATE TABLE KAPRO_VEN.DOCUMENTOS_TRANSPORTADORA (
  ID_DOCUMENTOS_TRANSPORTADORA NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  ID_ENTIDADE NUMBER(10) NOT NULL,
  ID_MODELO_DOCUMENTO NUMBER(10) NOT NULL
);
ALTER TABLE KAPRO_VEN.PARAMETROS ADD ID_MODELO_DOCUMENTO_CONTRATO NUMBER(10);
-- The CT-e this one substitutes.
ALTER TABLE KAPRO_FIS.CTE ADD ID_CTE_SUBSTITUIDO NUMBER(15);
