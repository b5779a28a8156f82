-- Product lines.
CREATE TABLE KAPRO_VEN.LINHA (
  SEQUENCIAL_LINHA NUMBER(10) PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  -- Where the line is loaded: 1 boxes, 2 hanging meat.
  LOCAL_EMBARQUE NUMBER(1)
);
