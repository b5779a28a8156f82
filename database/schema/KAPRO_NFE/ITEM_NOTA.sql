-- The items of an NF-e, numbered from 1 in NUMERO_ITEM. CST_ICMS is the ICMS situation with its
-- origin digit ("000", "900", "051"); CST_PIS and CST_COFINS the two-digit situations.
CREATE TABLE KAPRO_NFE.ITEM_NOTA (
  ID_ITEM_NOTA NUMBER(15) NOT NULL PRIMARY KEY,
  ID_NOTA_FISCAL NUMBER(15) NOT NULL,
  NUMERO_ITEM NUMBER(4) NOT NULL,
  CODIGO_PRODUTO VARCHAR2(60),
  DESCRICAO VARCHAR2(120),
  NCM VARCHAR2(8),
  CFOP VARCHAR2(4),
  UNIDADE VARCHAR2(6),
  QUANTIDADE NUMBER(15,4),
  VALOR_UNITARIO NUMBER(21,10),
  VALOR_TOTAL NUMBER(15,2),
  ORIGEM_MERCADORIA NUMBER(1),
  CST_ICMS VARCHAR2(3),
  CST_PIS VARCHAR2(2),
  CST_COFINS VARCHAR2(2),
  -- The lines the NF-e item was made from: the standalone invoice's item, the order item and the
  -- inbound item (whose import declaration the item carries).
  SEQUENCIAL_ITEM_NOTA_SERVICO NUMBER(15),
  SEQUENCIAL_ITEM_PEDIDO NUMBER(10),
  SEQUENCIAL_ITEM_ENTRADA NUMBER(15),
  -- The item's presumed ICMS credit: its benefit code, percentage and value.
  CODIGO_CRED_PRESUMIDO VARCHAR2(10),
  PERCENTUAL_CRED_PRESUMIDO NUMBER(7,4),
  VALOR_CRED_PRESUMIDO NUMBER(15,2),
  -- The material of the item's product.
  CODIGO_MATERIAL NUMBER(10),
  -- The item's tax rules as issued: ICMS rate, base modality, reduction and deferral; ST
  -- modality, rate and reduction; the IPI situation (two digits) and rate; the PIS and COFINS
  -- rates; the IVA heading; DIFAL: the destination's internal rate, its share, the reduction of
  -- the destination base, the interstate rate and the poverty-fund rate.
  ALIQUOTA_ICMS NUMBER(5,2),
  MODALIDADE_ICMS NUMBER(1),
  ALIQUOTA_REDUCAO NUMBER(5,2),
  ICMS_DIFERIDO NUMBER(5,2),
  MODALIDADE_ICMS_ST NUMBER(1),
  ALIQUOTA_ICMS_ST NUMBER(5,2),
  ALIQUOTA_REDUCAO_ST NUMBER(5,2),
  CST_IPI VARCHAR2(2),
  ALIQUOTA_IPI NUMBER(5,2),
  ALIQUOTA_PIS NUMBER(7,4),
  ALIQUOTA_COFINS NUMBER(7,4),
  IVA_INCISO VARCHAR2(10),
  ALIQ_ICMS_INTERNA_UF_DESTINO NUMBER(5,2),
  PERCENTUAL_ICMS_INTER_PART NUMBER(5,2),
  ALIQ_INT_REDUCAO_DEST_DIFAL NUMBER(5,2),
  ALIQUOTA_ICMS_INTER NUMBER(5,2),
  PERCENTUAL_COMBATE_POBREZA NUMBER(5,2)
);
CREATE INDEX KAPRO_NFE.IX_ITEM_NOTA_NOTA_FISCAL ON KAPRO_NFE.ITEM_NOTA (ID_NOTA_FISCAL);
