-- Electronic freight bills (CT-e). SITUACAO: D digitação, P processamento, A autorizado,
-- G denegado, C cancelado, R rejeitado. An outgoing invoice names its bill by ID_CTE.
CREATE TABLE KAPRO_FIS.CTE (
  ID_CTE NUMBER(15) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(6),
  NUMERO_DOCUMENTO NUMBER(10),
  SERIE VARCHAR2(5),
  SITUACAO CHAR(1),
  FORMA_EMISSAO NUMBER(1) DEFAULT 1,
  CHAVE_ACESSO VARCHAR2(44)
);
