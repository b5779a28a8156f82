-- Kinds of relationship an entity has with the company (customer, supplier, rural producer, ...),
-- by their code.
CREATE TABLE KAPRO_VEN.TIPO_ENTIDADE (
  ID_TIPO_ENTIDADE NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_TIPO_ENTIDADE NUMBER(5) NOT NULL,
  DESCRICAO VARCHAR2(60)
);
