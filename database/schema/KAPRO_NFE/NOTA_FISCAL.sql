-- Electronic invoices (NF-e) of outgoing and inbound notes. SITUACAO: A autorizada,
-- D denegada, C cancelada, R rejeitada, P pendente. FORMA_EMISSAO 1 is the normal issue; other
-- values are contingency issues. ARQUIVO_NFE holds the authorised XML.
CREATE TABLE KAPRO_NFE.NOTA_FISCAL (
  ID_NOTA_FISCAL NUMBER(15) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(6),
  CHAVE_ACESSO VARCHAR2(44),
  NUMERO_DOCUMENTO NUMBER(10),
  SERIE VARCHAR2(5),
  SITUACAO CHAR(1),
  FORMA_EMISSAO NUMBER(1) DEFAULT 1,
  ARQUIVO_NFE CLOB
);
