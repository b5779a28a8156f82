-- The words of a currency index in another language, as its amounts in words write them
-- (IDIOMA 'ES' Spanish, 'EN' English): the unit's singular and plural, the cents' singular and
-- plural.
CREATE TABLE KAPRO_FIN.INDICE_EXTENSO (
  CODIGO_INDICE NUMBER(4) NOT NULL,
  IDIOMA VARCHAR2(2) NOT NULL,
  MOEDA_SINGULAR VARCHAR2(30),
  MOEDA_PLURAL VARCHAR2(30),
  FRACAO_SINGULAR VARCHAR2(30),
  FRACAO_PLURAL VARCHAR2(30),
  PRIMARY KEY (CODIGO_INDICE, IDIOMA)
);
