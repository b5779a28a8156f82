-- Items of a standalone invoice typed by hand: goods (TIPO P) and services (TIPO S), in the
-- order they were typed. A unit of measure '0' marks an item without quantity or unit price.
CREATE TABLE KAPRO_MAT.ITEM_NOTA_SERVICO (
  SEQUENCIAL_ITEM_NOTA_SERVICO NUMBER(15) PRIMARY KEY,
  SEQUENCIAL_NOTA_SAIDA NUMBER(15) NOT NULL,
  TIPO CHAR(1),
  CODIGO_PRODUTO NUMBER(10),
  DESCRICAO VARCHAR2(2000),
  QUANTIDADE NUMBER(15,3),
  PESO NUMBER(15,3),
  VALOR_UNITARIO NUMBER(15,4),
  VALOR_TOTAL NUMBER(15,2),
  INSS NUMBER(5,2),
  IRRF NUMBER(5,2),
  IPI NUMBER(5,2),
  IPI_VALOR NUMBER(15,2),
  ICMS NUMBER(5,2),
  ISS NUMBER(5,2),
  CODIGO_SITUACAO_TRIBUTARIA VARCHAR2(5),
  CODIGO_UNIDADE_MEDIDA VARCHAR2(5),
  CODIGO_NATUREZA_OPERACAO NUMBER(6,1),
  -- The reduction of the item's ICMS base (percentage).
  REDUCAO_BASE_ICMS NUMBER(5,2),
  -- How the ICMS base and the ST base are determined (the e-invoice's modalities).
  MODALIDADE_ICMS NUMBER(1),
  MODALIDADE_ICMS_ST NUMBER(1),
  -- Discount pair, expense and freight shares, and the item's taxes: IPI base, ICMS base and value
  -- (BASE_ICMS_MANUAL 1: typed), deferral, PIS and COFINS, ST, destination state, single phase.
  DESCONTO_PERCENTUAL NUMBER(7,4),
  DESCONTO_VALOR NUMBER(15,2),
  DESPESAS_ACESSORIAS NUMBER(15,2),
  BASE_CALCULO_IPI NUMBER(15,2),
  BASE_CALCULO_ICMS NUMBER(15,2),
  VALOR_ICMS_NFE NUMBER(15,2),
  ALIQUOTA_ICMS_NFE NUMBER(5,2),
  ICMS_DIFERIDO NUMBER(5,2),
  BASE_ICMS_MANUAL NUMBER(1) DEFAULT 0,
  SITUACAO_TRIBUTARIA_IPI VARCHAR2(3),
  SITUACAO_TRIBUTARIA_PIS VARCHAR2(3),
  SITUACAO_TRIBUTARIA_COFINS VARCHAR2(3),
  ALIQUOTA_PERCENTUAL_PIS NUMBER(7,4),
  ALIQUOTA_PERCENTUAL_COFINS NUMBER(7,4),
  BASE_CALCULO_PIS NUMBER(15,2),
  BASE_CALCULO_COFINS NUMBER(15,2),
  VALOR_PIS_NFE NUMBER(15,2),
  VALOR_COFINS_NFE NUMBER(15,2),
  BASE_PIS_MANUAL NUMBER(1) DEFAULT 0,
  BASE_COFINS_MANUAL NUMBER(1) DEFAULT 0,
  -- The revenue nature and the remark of the item's PIS/COFINS (method METODO_B).
  ID_NATUREZA_RECEITA_PIS_COFINS NUMBER(10),
  ID_OBSERVACAO_PIS_COFINS NUMBER(10),
  BASE_CALCULO_ICMS_ST NUMBER(15,2),
  VALOR_ICMS_ST NUMBER(15,2),
  BASE_CALCULO_ICMS_UF_DESTINO NUMBER(15,2),
  ALIQ_ICMS_INTERNA_UF_DESTINO NUMBER(5,2),
  PERCENTUAL_COMBATE_POBREZA NUMBER(5,2),
  VALOR_COMBATE_POBREZA NUMBER(15,2),
  VICMSMONORETEN NUMBER(15,2),
  VALOR_FRETE NUMBER(15,2),
  BASE_CALCULO_ISS NUMBER(15,2),
  VALOR_ISS NUMBER(15,2),
  -- The item's share of the invoice's discounts (KAPRO_MAT.NOTA_SAIDA_DESCONTO).
  DESCONTO_RATEADO NUMBER(15,2),
  -- The fixed asset the item carries (code and key), how its assets are written off (type and
  -- remarks) and where they go (cost object, location, responsible person and remarks).
  ID_BEM NUMBER(15),
  CODIGO_BEM NUMBER(15),
  ID_TIPO_BAIXA_BEM NUMBER(10),
  OBSERVACAO_BAIXA_BEM VARCHAR2(2000),
  CODIGO_OBJETO_CUSTO_BEM NUMBER(10),
  ID_LOCAL_BEM NUMBER(10),
  RESPONSAVEL_BEM VARCHAR2(100),
  OBSERVACAO_LOCAL_BEM VARCHAR2(2000),
  -- The ICMS situation's and the CFOP's names as the item form shows them.
  DESCRICAO_SITUACAO_TRIBUTARIA VARCHAR2(200),
  DESCRICAO_NATUREZA_OPERACAO VARCHAR2(200),
  -- ICMS relief: rate, value, motive (9 other) and adjustment code; 1 when the product's ICMS
  -- group grants the resolution-33 benefit.
  ALIQUOTA_DESONERACAO NUMBER(5,2),
  VALOR_DESONERACAO NUMBER(15,2),
  MOTIVO_DESONERACAO_ICMS NUMBER(2),
  COD_AJUSTE_ICMS_DESONERADO VARCHAR2(10),
  POSSUI_RESOLUCAO_ICMS_SEFAZ NUMBER(1) DEFAULT 0,
  -- Monophasic fuel ICMS: quantity base and ad rem rate subject to retention, the same retained
  -- earlier with its value, the own operation and its deferred part, the ad rem reduction
  -- motive (9 none), the blend index, the destination's share and the ANP product code.
  QBCMONORETEN NUMBER(15,4),
  ADREMICMSRETEN NUMBER(15,4),
  QBCMONORET NUMBER(15,4),
  ADREMICMSRET NUMBER(15,4),
  VICMSMONORET NUMBER(15,2),
  VICMSMONOOP NUMBER(15,2),
  VICMSMONODIF NUMBER(15,2),
  MOTREDADREM NUMBER(2),
  PERCENTUAL_INDICE_MISTURA NUMBER(7,4),
  PERCENTUAL_DESTINO NUMBER(7,4),
  CODIGO_PRODUTO_ANP VARCHAR2(9),
  -- DIFAL: reduction of the destination base, interstate rate, the destination's share, the
  -- two states' parts and the form it was computed in (U single base, D double base, N none).
  ALIQ_INT_REDUCAO_DEST_DIFAL NUMBER(5,2),
  ALIQUOTA_ICMS_INTER NUMBER(5,2),
  PERCENTUAL_ICMS_INTER_PART NUMBER(5,2),
  VALOR_ICMS_INTER_UF_DESTINO NUMBER(15,2),
  VALOR_ICMS_INTER_UF_REM NUMBER(15,2),
  FORMA_CALCULO_DIFAL CHAR(1),
  -- The IPI, PIS and COFINS situations' names, and the IPI as the e-invoice carries it.
  DESCRICAO_SITUACAO_IPI VARCHAR2(200),
  DESCRICAO_SITUACAO_PIS VARCHAR2(200),
  DESCRICAO_SITUACAO_COFINS VARCHAR2(200),
  VALOR_IPI_NFE NUMBER(15,2),
  ALIQUOTA_IPI_NFE NUMBER(5,2),
  -- ICMS substitution typed by hand: rate and base reduction with credit, and the ST retained
  -- without credit (base, reduction, rate, value).
  ALIQUOTA_ICMS_ST NUMBER(5,2),
  REDUCAO_BASE_ICMS_ST NUMBER(5,2),
  BASE_CALCULO_ICMS_ST_RETIDO NUMBER(15,2),
  ALIQUOTA_RED_ICMS_ST_RETIDO NUMBER(5,2),
  ALIQUOTA_ICMS_ST_RETIDO NUMBER(5,2),
  VALOR_ICMS_ST_RETIDO NUMBER(15,2),
  -- The drawback concession number of an exported item.
  NUMERO_DRAWNBACK VARCHAR2(30),
  -- The service's material (or the product's), the product's sale key, the unit's name, the
  -- NCM and fiscal class, the warehouse the goods leave from and the guideline unit value.
  CODIGO_MATERIAL NUMBER(10),
  SEQUENCIAL_PRODUTO NUMBER(10),
  UNIDADE_MEDIDA VARCHAR2(60),
  CODIGO_NCM VARCHAR2(10),
  ID_CLASSIFICACAO_FISCAL NUMBER(10),
  CODIGO_ALMOXARIFADO NUMBER(10),
  DESCRICAO_ALMOXARIFADO VARCHAR2(100),
  VALOR_UNITARIO_PAUTA NUMBER(15,4),
  -- The IVA heading, and the crédito-presumido of the product's ICMS group: its rate, the cost
  -- rate, the retention rate and the accounting codes (document and assessment adjustments,
  -- history).
  IVA_INCISO VARCHAR2(10),
  ALIQUOTA_CREDITO_PRESUMIDO NUMBER(7,4),
  ALIQUOTA_CREDITO_PRESUMIDO_MT NUMBER(7,4),
  ALIQUOTA_RETENCAO NUMBER(7,4),
  COD_AJUSTE_CREDITO_PRESUMIDO VARCHAR2(10),
  ID_HISTORICO_CRED_PRESUMIDO NUMBER(10),
  COD_AJUSTE_PRESUMIDO_APURACAO VARCHAR2(10)
);
CREATE INDEX KAPRO_MAT.IX_ITEM_NOTA_SERVICO_NOTA ON KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_NOTA_SAIDA);
