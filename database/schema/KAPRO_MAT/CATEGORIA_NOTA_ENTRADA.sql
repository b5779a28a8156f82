-- Categories of inbound invoices: the switchboard of the inbound invoice form (customer return,
-- complement, own numbering, required orders and receptions, tabs shown).
CREATE TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (
  SEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(100) NOT NULL,
  ATIVA NUMBER(1) DEFAULT 1,
  DEVOLUCAO NUMBER(1) DEFAULT 0,
  IMPRIME_NOTA_DEVOLUCAO NUMBER(1) DEFAULT 0,
  NOTA_COMPLEMENTO NUMBER(1) DEFAULT 0,
  FRETE NUMBER(1) DEFAULT 0,
  LIVRO_FISCAL NUMBER(1) DEFAULT 0,
  CONTA_DEBITO NUMBER(10),
  CONTABILIZAR NUMBER(1) DEFAULT 0,
  ATUALIZA_ESTOQUE_ENTRADA CHAR(1) DEFAULT 'S',
  SOLICITA_NUMERO_RECEPCAO NUMBER(1) DEFAULT 0,
  POSSUI_RECEPCAO_FISICA NUMBER(1) DEFAULT 0,
  EXIGE_ORDEM_COMPRA_ANIMAIS NUMBER(1) DEFAULT 0,
  UTILIZA_PERMISSAO_USUARIO NUMBER(1) DEFAULT 0,
  INFORMAR_EQUIPAMENTO_ITEM NUMBER(1) DEFAULT 0,
  UTILIZA_INVOICE NUMBER(1) DEFAULT 0,
  IMPORTACAO NUMBER(1) DEFAULT 0,
  RELACIONAR_DOCUMENTOS NUMBER(1) DEFAULT 0,
  PERMITIR_DIGITACAO_MANUAL NUMBER(1) DEFAULT 1,
  OBRIGATORIO_ORDEM_COMPRA NUMBER(1),
  OBRIGATORIO_TITULO_PAGAR NUMBER(1) DEFAULT 0,
  CONTRATO_DESPESA NUMBER(1) DEFAULT 0,
  SOLICITAR_BOLETIM_OCORRENCIA NUMBER(1) DEFAULT 0,
  CREDITO_ICMS_ATIVO_PERMANENTE NUMBER(1) DEFAULT 0,
  CODIGO_MODELO_DOCUMENTO VARCHAR2(2),
  ID_MODELO_DOCUMENTO_EFD NUMBER(10),
  -- The invoice pays a sales-commission closing, a purchase-commission or a purchase-freight
  -- closing of the supplier.
  VALIDA_COMISSAO NUMBER(1) DEFAULT 0,
  VALIDA_COMISSAO_COMPRA NUMBER(1) DEFAULT 0,
  VALIDA_FECHAMENTO_FRETE_COMPRA NUMBER(1) DEFAULT 0,
  -- Every item is distributed over commitments and cost objects, direct application or not.
  OBJETO_CUSTO_ITEM_NOTA_ENTRADA NUMBER(1) DEFAULT 0,
  -- 1: each distribution line names a maintenance order, of the kind TIPO_OS_APLICACAO_DIRETA
  -- ('M' industrial maintenance, 'F' fleet).
  EXIGE_OS_MNT_APLICACAO_DIRETA NUMBER(1) DEFAULT 0,
  TIPO_OS_APLICACAO_DIRETA CHAR(1),
  -- The items are fixed assets; the operation's first letter: 'A' acquisition, 'T' transfer.
  CONTROLE_PATRIMONIAL NUMBER(1) DEFAULT 0,
  OPERACAO_CONTROLE_PATRIMONIAL VARCHAR2(20),
  -- The stock movement type (an outgoing one) that reverses the entry when its NF-e is
  -- cancelled; a category that does not update stock needs it before its NF-e is sent.
  TIPO_MOVIMENTACAO_CANCELAMENTO NUMBER(10),
  -- 1: the invoices are of services (their value is the service's, not the products'); the
  -- transport modality the invoices of the category take.
  SERVICOS NUMBER(1) DEFAULT 0,
  ID_MODALIDADE_TRANSPORTE NUMBER(10),
  -- The freight type (TIPO_FRETE) a transport document of the category takes and keeps.
  TIPO_FRETE CHAR(1),
  -- 1: the XML import asks each item's boxes or pieces ("Qtde Cx/Pç").
  UTILIZA_QUANTIDADE_CAIXA NUMBER(1) DEFAULT 0,
  -- 1: the items take the special-regime ICMS relief.
  POSSUI_REGIME_ESPECIAL NUMBER(1) DEFAULT 0,
  -- 1: an ICMS transfer; a "090" item keeps its typed rate and its ICMS is computed from it.
  NOTA_TRANSFERENCIA_ICMS NUMBER(1) DEFAULT 0,
  -- 1: the invoice is a rural producer's own NF-e (its series and counter).
  NFE_PRODUTOR_RURAL NUMBER(1) DEFAULT 0
);
-- The users a category with UTILIZA_PERMISSAO_USUARIO = 1 is granted to.
CREATE TABLE KAPRO_MAT.CATEGORIA_ENTRADA_USUARIO (
  SEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10) NOT NULL,
  USUARIO VARCHAR2(30) NOT NULL,
  PRIMARY KEY (SEQUENCIAL_CATEGORIA_ENTRADA, USUARIO)
);
