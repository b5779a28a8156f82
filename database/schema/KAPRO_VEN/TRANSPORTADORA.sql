-- Carriers.
CREATE TABLE KAPRO_VEN.TRANSPORTADORA (
  SEQUENCIAL_TRANSPORTADORA NUMBER(10) PRIMARY KEY,
  ID_ENTIDADE NUMBER(10),
  RAZAO_SOCIAL VARCHAR2(100),
  ENDERECO VARCHAR2(100),
  NUMERO VARCHAR2(10),
  BAIRRO VARCHAR2(40),
  CIDADE VARCHAR2(60),
  CEP VARCHAR2(10),
  UF CHAR(2),
  CGC VARCHAR2(20),
  INSCRICAO_ESTADUAL VARCHAR2(20),
  FONE VARCHAR2(20),
  FAX VARCHAR2(20),
  PLACA_VEICULO VARCHAR2(10),
  UF_PLACA CHAR(2),
  -- 1: billing issues the MDF-e of the company's load lists (the company's own carrier).
  GERA_MDFE_AUTOMATICO NUMBER(1),
  -- 1: the carrier issues its own freight bills (CT-e).
  GERAR_CONHECIMENTO_TRANSPORTE NUMBER(1) DEFAULT 0,
  -- 1: the carrier's loads travel with a cargo manifest (MDF-e).
  MDFE_GERAR NUMBER(1) DEFAULT 0,
  -- 1: the carrier accepts the subcontracted-transport observation on freight bills.
  ACEITA_OBS_SUBCONTRATO NUMBER(1) DEFAULT 0,
  -- 1: the carrier's trips are sent to the SOAP trip service.
  UTILIZA_SISTEMA_MONITORAMENTO NUMBER(1) DEFAULT 0
);
-- 1: the carrier gets an e-mail of the invoices of its load lists, with the text ID_AUTO_TEXTO.
ALTER TABLE KAPRO_VEN.TRANSPORTADORA ADD ENVIAR_EMAIL_TRANSPORTADORA NUMBER(1) DEFAULT 0;
ALTER TABLE KAPRO_VEN.TRANSPORTADORA ADD ID_AUTO_TEXTO NUMBER(10);
