-- Named accounting parameters; VALOR_N holds the numeric ones (for instance
-- 'p$dias_emissao_titulo_avulso', the days a manual receivable title may be dated back).
CREATE TABLE KAPRO_FIS.PARAMETRO_CONTABIL (
  NOME VARCHAR2(60) NOT NULL PRIMARY KEY,
  VALOR_N NUMBER(15,4),
  VALOR_C VARCHAR2(400)
);
