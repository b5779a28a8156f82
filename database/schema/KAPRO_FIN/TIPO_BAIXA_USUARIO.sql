-- The users who may settle with a settlement type; a type without rows is open to every user.
CREATE TABLE KAPRO_FIN.TIPO_BAIXA_USUARIO (
  CODIGO_TIPO_BAIXA NUMBER(5) NOT NULL,
  USERNAME VARCHAR2(30) NOT NULL,
  PRIMARY KEY (CODIGO_TIPO_BAIXA, USERNAME)
);
