-- Cargo natures of the freight bills, with what the bill's financial documents take from them.
CREATE TABLE KAPRO_PEC.NATUREZA_CARGA (
  ID_NATUREZA_CARGA NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  -- 'I' inactive.
  SITUACAO CHAR(1) DEFAULT 'A',
  -- 1: the bill of this cargo generates its payable side.
  INCLUI_TITULO_PAGAR NUMBER(1) DEFAULT 0,
  -- Each, when filled, fixes that value of the bill's titles.
  CODIGO_EMPENHO_PAGAR NUMBER(10),
  CODIGO_EMPENHO_RECEBER NUMBER(10),
  OBJETO_CUSTO_PAGAR NUMBER(10),
  OBJETO_CUSTO_RECEBER NUMBER(10)
);
