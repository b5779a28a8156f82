-- The users of a company allowed to write an inbound invoice's divergences off (USUARIO upper
-- case, as the database user names them).
CREATE TABLE KAPRO_MAT.PARAMETRO_MATERIAIS_USUARIO_CP (
  CODIGO_EMPRESA NUMBER(6) NOT NULL,
  USUARIO VARCHAR2(30) NOT NULL,
  PRIMARY KEY (CODIGO_EMPRESA, USUARIO)
);
-- 2: divergences of physical reception (TIPO_DIVERGENCIA RF) are never written off.
ALTER TABLE KAPRO.CONFIG_KAPRO ADD VERSAO_CONTROLE_ESTOQUE NUMBER(2);
