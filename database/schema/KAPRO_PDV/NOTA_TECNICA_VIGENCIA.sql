-- When a technical note of the e-document layout comes into force: per note (CODIGO "2020.006"),
-- layout version, document model ("55", "65", "58"), environment (P production, H homologation)
-- and company; a row without company holds for every company without its own row.
CREATE TABLE KAPRO_PDV.NOTA_TECNICA_VIGENCIA (
  ID_NOTA_TECNICA_VIGENCIA NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO VARCHAR2(10) NOT NULL,
  VERSAO NUMBER(5,2) NOT NULL,
  MODELO VARCHAR2(2) NOT NULL,
  AMBIENTE CHAR(1) NOT NULL,
  CODIGO_EMPRESA NUMBER(6),
  DATA_VIGENCIA DATE NOT NULL
);
CREATE INDEX KAPRO_PDV.IX_NOTA_TECNICA_VIGENCIA ON KAPRO_PDV.NOTA_TECNICA_VIGENCIA (CODIGO, MODELO);
