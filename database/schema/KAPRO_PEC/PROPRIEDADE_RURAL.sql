-- Rural properties of livestock producers; a standalone invoice delivered to one prints its
-- address, postal code (and through it the city) and the producer's registration; some forms
-- print the property's description and district in place of the customer's address.
CREATE TABLE KAPRO_PEC.PROPRIEDADE_RURAL (
  ID_PROPRIEDADE_RURAL NUMBER(10) PRIMARY KEY,
  NOME VARCHAR2(100),
  ENDERECO VARCHAR2(100),
  NUMERO VARCHAR2(10),
  CEP VARCHAR2(10),
  INSCRICAO_PRODUTOR VARCHAR2(20),
  DESCRICAO VARCHAR2(100),
  BAIRRO VARCHAR2(60)
);
