-- The category of a CT-e: a manually issued bill is never preselected by the e-document
-- manager, and one issued outside the system is cancelled at the database only.
CREATE TABLE KAPRO_FIS.CATEGORIA_CTE (
  ID_CATEGORIA_CTE NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  DOCUMENTO_MANUAL NUMBER(1) DEFAULT 0,
  DOCUMENTO_EMITIDO_FORA_SISTEMA NUMBER(1) DEFAULT 0
);
