-- Entities (customers, suppliers, representatives) and whether they are active.
CREATE TABLE KAPRO_VEN.ENTIDADE (
  ID_ENTIDADE NUMBER(10) PRIMARY KEY,
  NOME VARCHAR2(100),
  ATIVA NUMBER(1) DEFAULT 1,
  IGNORAR_CONSULTA_SEFAZ NUMBER(1)
);
