-- Outside APIs the system integrates with (webhooks, monitoring partners), by name and address.
CREATE TABLE KAPRO_MAT.INTEGRACAO_API (
  ID_INTEGRACAO_API NUMBER(10) NOT NULL PRIMARY KEY,
  NOME VARCHAR2(100),
  URL VARCHAR2(255),
  -- The login of the API (DOMINIO: the operation code some partners ask) and its cached access token.
  DOMINIO VARCHAR2(100),
  USUARIO VARCHAR2(100),
  SENHA VARCHAR2(255),
  TOKEN VARCHAR2(4000),
  -- Until when TOKEN is valid.
  VALIDADE_TOKEN DATE
);
