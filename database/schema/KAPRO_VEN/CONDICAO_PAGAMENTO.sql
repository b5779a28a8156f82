-- Payment terms of the sales orders.
CREATE TABLE KAPRO_VEN.CONDICAO_PAGAMENTO (
  CODIGO_CONDICAO_PAGAMENTO NUMBER(10) PRIMARY KEY,
  DESCRICAO VARCHAR2(60) NOT NULL,
  -- 0 cash, 1 on credit, 2 other (the NF-e's payment indicator).
  TIPO_CONDICAO NUMBER(1)
);
