-- What the title's instruction tab and its dialog read: whether a kind takes a complement and
-- is offered on receivable titles, the users a kind is limited to, and the employee's right to
-- delete instructions.
ALTER TABLE KAPRO_FIN.INSTRUCAO_COBRANCA ADD COMPLEMENTO NUMBER(1) DEFAULT 1;
ALTER TABLE KAPRO_FIN.INSTRUCAO_COBRANCA ADD VISIVEL_TITULO_RECEBER NUMBER(1) DEFAULT 1;
CREATE TABLE KAPRO_FIN.INSTRUCAO_COBRANCA_USUARIO (
  CODIGO_INSTRUCAO_COBRANCA NUMBER(4) NOT NULL,
  USERNAME VARCHAR2(30) NOT NULL,
  PRIMARY KEY (CODIGO_INSTRUCAO_COBRANCA, USERNAME)
);
