-- E-document parameters of a company: the e-document server (host, port, group, user and
-- password of the company there) and the field delimiter of its text answers.
CREATE TABLE KAPRO_NFE.PARAMETROS (
  CODIGO_EMPRESA NUMBER(6) NOT NULL PRIMARY KEY,
  XML_HOST VARCHAR2(200),
  XML_PORTA NUMBER(6),
  XML_GRUPO VARCHAR2(60),
  XML_USUARIO VARCHAR2(60),
  XML_SENHA VARCHAR2(100),
  EDOC_DELIMITADOR VARCHAR2(5),
  -- The DANFE template file.
  ARQUIVO_RTM VARCHAR2(255)
);
