-- The freight letter of a CT-e whose service a subcontracted carrier performs: its series and
-- number, the freight contract's CIOT registration, the value agreed with the carrier, the
-- quantity delivered with the tolerance accepted (TIPO_TOLERANCIA: the tolerance's measure) and
-- the other discounts the carrier accepts.
CREATE TABLE KAPRO_FIS.CTE_CARTA_FRETE (
  SEQUENCIAL_CARTA_FRETE NUMBER(15) NOT NULL PRIMARY KEY,
  ID_CTE NUMBER(15) NOT NULL,
  SERIE NUMBER(3),
  NUMERO NUMBER(10),
  REGISTRO_CIOT VARCHAR2(20),
  VALOR_ACORDADO NUMBER(15,2),
  QUANTIDADE_ENTREGUE NUMBER(15,3),
  PERCENTUAL_TOLERANCIA NUMBER(7,4),
  TIPO_TOLERANCIA VARCHAR2(20),
  OUTROS_DESCONTOS NUMBER(15,2)
);
CREATE INDEX KAPRO_FIS.IX_CTE_CARTA_FRETE_CTE ON KAPRO_FIS.CTE_CARTA_FRETE (ID_CTE);
-- Each real print of a freight letter: who printed it and when (a watermarked copy has none).
CREATE TABLE KAPRO_FIS.CTE_CARTA_FRETE_EMISSAO (
  ID_CTE_CARTA_FRETE_EMISSAO NUMBER(15) NOT NULL PRIMARY KEY,
  ID_CTE_CARTA_FRETE NUMBER(15) NOT NULL,
  USUARIO VARCHAR2(30),
  DATA DATE
);
CREATE INDEX KAPRO_FIS.IX_CTE_CARTA_FRETE_EMISSAO ON KAPRO_FIS.CTE_CARTA_FRETE_EMISSAO (ID_CTE_CARTA_FRETE);
CREATE SEQUENCE KAPRO_FIS.SQ_CTE_CARTA_FRETE_EMISSAO;
-- The subcontracted carrier of a CT-e (an entity) and what it is paid: the subcontracting total
-- and, taken from it, the insurance, toll, INSS, SEST/SENAT and IRRF withheld and the advance.
CREATE TABLE KAPRO_FIS.CTE_SUBCONTRATACAO (
  ID_CTE NUMBER(15) NOT NULL PRIMARY KEY,
  ID_ENTIDADE_SUBCONTRATADO NUMBER(10) NOT NULL,
  TOTAL_SUBCONTRATACAO NUMBER(15,2),
  VALOR_SEGURO NUMBER(15,2),
  VALOR_PEDAGIO NUMBER(15,2),
  VALOR_INSS NUMBER(15,2),
  VALOR_SEST_SENAT NUMBER(15,2),
  VALOR_IRRF NUMBER(15,2),
  VALOR_ADIANTAMENTO NUMBER(15,2)
);
-- The database users allowed to print a real second copy of a document (a freight letter).
CREATE TABLE KAPRO_FIS.PARAMETROS_USUARIO_2VIA (
  USUARIO VARCHAR2(30) NOT NULL PRIMARY KEY
);
