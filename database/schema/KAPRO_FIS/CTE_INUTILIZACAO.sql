-- Number ranges of CT-e voided at the tax authority for an emitter (ID_ENTIDADE_EMIT, a carrier
-- entity); a row is written only once the voiding is accepted (NUMERO_PROTOCOLO).
-- CODIGO_EMPRESA is empty when the company has no emitter entity of its own.
CREATE TABLE KAPRO_FIS.CTE_INUTILIZACAO (
  ID_CTE_INUTILIZACAO NUMBER(15) NOT NULL PRIMARY KEY,
  SERIE VARCHAR2(5),
  NUMERO_INICIAL NUMBER(10),
  NUMERO_FINAL NUMBER(10),
  DATA_CRIACAO DATE,
  USUARIO_CRIACAO VARCHAR2(30),
  MOTIVO VARCHAR2(255),
  CODIGO_EMPRESA NUMBER(6),
  NUMERO_PROTOCOLO VARCHAR2(20),
  ID_ENTIDADE_EMIT NUMBER(10)
);
