-- Export warehouses a load list ships through (LOCAL_EXPEDICAO 'A' or 'M'): the entity that
-- administers it (its supplier registration issues the return notes) and the import layout of
-- its physical-reception return file.
CREATE TABLE KAPRO_VEN.ARMAZEM_EXPORTACAO (
  ID_ARMAZEM_EXPORTACAO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(100),
  ID_ENTIDADE NUMBER(10),
  ID_LAYOUT_INTEGRACAO_RET_FAT NUMBER(10)
);
