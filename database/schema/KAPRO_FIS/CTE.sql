-- Electronic freight bills (CT-e). SITUACAO: D digitação, P processamento, A autorizado,
-- G denegado, C cancelado, R rejeitado. An outgoing invoice names its bill by ID_CTE.
CREATE TABLE KAPRO_FIS.CTE (
  ID_CTE NUMBER(15) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(6),
  NUMERO_DOCUMENTO NUMBER(10),
  SERIE VARCHAR2(5),
  SITUACAO CHAR(1),
  FORMA_EMISSAO NUMBER(1) DEFAULT 1,
  CHAVE_ACESSO VARCHAR2(44),
  -- What an inbound invoice that relates the bill shows of it, and its parties.
  ESPECIE VARCHAR2(5),
  DATA_EMISSAO DATE,
  VALOR_PRESTACAO_SERVICO_TOTAL NUMBER(15,2),
  EMITENTE_ID_ENTIDADE NUMBER(10),
  REMETENTE_ID_ENTIDADE NUMBER(10),
  DESTINATARIO_ID_ENTIDADE NUMBER(10),
  TOMADOR_ID_ENTIDADE NUMBER(10),
  EXPEDIDOR_ID_ENTIDADE NUMBER(10),
  -- 0 normal, 1 complement, 2 cancellation of values, 3 substitute.
  TIPO_CTE NUMBER(1) DEFAULT 0,
  -- The authorised CT-e's XML and its cancellation event's.
  ARQUIVO_CTE CLOB,
  XML_CANCELAMENTO CLOB
);
