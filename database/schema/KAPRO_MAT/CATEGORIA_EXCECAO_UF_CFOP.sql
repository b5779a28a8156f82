-- The recipient states for which a category that permits interstate transport takes any entry
-- CFOP on a CT-e, whatever the carrier's state.
CREATE TABLE KAPRO_MAT.CATEGORIA_EXCECAO_UF_CFOP (
  SEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10) NOT NULL,
  UF VARCHAR2(2) NOT NULL,
  PRIMARY KEY (SEQUENCIAL_CATEGORIA_ENTRADA, UF)
);
