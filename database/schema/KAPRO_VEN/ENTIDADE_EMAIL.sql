-- E-mail addresses of an entity by type: FI Financeiro, FA Faturamento, CO Comercial,
-- EX Exportação, PE Pessoal, CP Compras.
CREATE TABLE KAPRO_VEN.ENTIDADE_EMAIL (
  ID_ENTIDADE_EMAIL NUMBER(10) PRIMARY KEY,
  ID_ENTIDADE NUMBER(10) NOT NULL,
  TIPO_MAIL VARCHAR2(2),
  EMAIL VARCHAR2(200)
);
