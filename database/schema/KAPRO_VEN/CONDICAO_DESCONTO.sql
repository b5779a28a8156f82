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
  ACRESCER NUMBER(1) DEFAULT 0,
  -- The commercial agreement of an order: its financial or instruction discount and whether
  -- each is added back, for the section it names (null: any), and for the head office's
  -- branches too when INCLUIR_REDE is 1.
  DESCONTO_INSTRUCAO NUMBER(7,4) DEFAULT 0,
  DESCONTO_FINANCEIRO_ACRESCIDO NUMBER(1) DEFAULT 0,
  DESCONTO_INSTRUCAO_ACRESCIDO NUMBER(1) DEFAULT 0,
  INCLUIR_REDE NUMBER(1) DEFAULT 0,
  ID_SECAO_COMERCIAL NUMBER(10)
);
CREATE SEQUENCE KAPRO_VEN.SQ_CONDICAO_DESCONTO;
