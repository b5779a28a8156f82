-- Customer current-account entries; an entry of an outgoing invoice carries its form number as
-- DOCUMENTO once the invoice is printed.
CREATE TABLE KAPRO_VEN.CONTA_CORRENTE_ENTIDADE (
  SEQUENCIAL_CONTA_CORRENTE NUMBER(15) NOT NULL PRIMARY KEY,
  ID_ENTIDADE NUMBER(10),
  SEQUENCIAL_NOTA_SAIDA NUMBER(15),
  DATA DATE,
  DOCUMENTO VARCHAR2(20),
  VALOR NUMBER(15,2),
  -- Purchase-commission ('CG') and purchase-freight ('FG') closings of the entity, which an
  -- inbound invoice pays when their commission species generates no payable title of its own.
  ID_CONTA_CORRENTE_ENTIDADE NUMBER(15),
  SEQUENCIAL_ESPECIE_COMISSAO NUMBER(10),
  SEQUENCIAL_TITULO_PAGAR NUMBER(15),
  DATA_CRIACAO DATE,
  TIPO VARCHAR2(2),
  ID_HISTORICO_COMISSAO_ENTIDADE NUMBER(15),
  ORIGEM CHAR(1)
);
