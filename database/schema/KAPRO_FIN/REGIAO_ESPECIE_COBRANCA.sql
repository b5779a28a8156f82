-- The charge kinds an order of a sales region may use; a region without rows allows any.
CREATE TABLE KAPRO_FIN.REGIAO_ESPECIE_COBRANCA (
  SEQUENCIAL_REGIAO_VENDA NUMBER(10) NOT NULL,
  ID_ESPECIE_COBRANCA NUMBER(10) NOT NULL
);
