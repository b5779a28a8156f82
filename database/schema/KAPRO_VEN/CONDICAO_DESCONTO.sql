-- The commercial discount conditions: the promotional, special and financial (invoice-title)
-- discounts granted while the condition is in force, to orders of the company, representative,
-- customer, charge kind and payment condition it names (null: any). ACRESCER 1: the agreed
-- price adds the discount back (the order's CONDICAO_DESCONTO_ACRESCER).
CREATE TABLE KAPRO_VEN.CONDICAO_DESCONTO (
  ID_CONDICAO_DESCONTO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(100),
  CODIGO_EMPRESA NUMBER(6),
  CODIGO_REPRESENTANTE NUMBER(10),
  CODIGO_CLIENTE NUMBER(10),
  ID_ESPECIE_COBRANCA NUMBER(10),
  SEQUENCIAL_CONDICAO_PAGAMENTO NUMBER(10),
  DESCONTO_PROMOCIONAL NUMBER(7,4) DEFAULT 0,
  DESCONTO_ESPECIAL NUMBER(7,4) DEFAULT 0,
  DESCONTO_FINANCEIRO NUMBER(7,4) DEFAULT 0,
  DATA_INICIO DATE,
  DATA_FIM DATE,
  ACRESCER NUMBER(1) DEFAULT 0
);
CREATE SEQUENCE KAPRO_VEN.SQ_CONDICAO_DESCONTO;
