-- The administrative and judicial processes the company registered for the social-security
-- withholding, their suspensions, and the codes of the kinds of process and of suspension.
CREATE TABLE KAPRO_FIS.REINF_PROCESSO (
  ID_REINF_PROCESSO NUMBER(15) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(10) NOT NULL,
  -- 1 administrative, 2 judicial.
  CODIGO_TIPO_PROCESSO NUMBER(1) NOT NULL,
  NUMERO_PROCESSO VARCHAR2(21) NOT NULL,
  DATA_INICIO_VALIDADE DATE,
  DATA_FIM_VALIDADE DATE
);
CREATE TABLE KAPRO_FIS.REINF_PROCESSO_SUSPENSAO (
  ID_REINF_PROCESSO_SUSPENSAO NUMBER(15) NOT NULL PRIMARY KEY,
  ID_REINF_PROCESSO NUMBER(15) NOT NULL,
  CODIGO_SUSPENSAO VARCHAR2(14),
  CODIGO_INDICATIVO_SUSPENSAO VARCHAR2(2) NOT NULL,
  DATA_DECISAO DATE
);
CREATE INDEX KAPRO_FIS.IX_REINF_SUSPENSAO_PROCESSO ON KAPRO_FIS.REINF_PROCESSO_SUSPENSAO
  (ID_REINF_PROCESSO);
CREATE VIEW KAPRO_FIS.V_REINF_TIPO_PROCESSO AS
SELECT 1 AS CODIGO, 'Administrativo' AS DESCRICAO
UNION ALL SELECT 2, 'Judicial';
CREATE VIEW KAPRO_FIS.V_REINF_INDICATIVO_SUSPENSAO AS
SELECT '01' AS CODIGO, 'Liminar em Mandado de Segurança' AS DESCRICAO
UNION ALL SELECT '02', 'Depósito Judicial do Montante Integral'
UNION ALL SELECT '03', 'Depósito Administrativo do Montante Integral'
UNION ALL SELECT '04', 'Antecipação de Tutela'
UNION ALL SELECT '05', 'Liminar em Medida Cautelar'
UNION ALL SELECT '08', 'Sentença em Mandado de Segurança Favorável ao Contribuinte'
UNION ALL SELECT '09', 'Sentença em Ação Ordinária Favorável ao Contribuinte e Confirmada pelo TRF'
UNION ALL SELECT '10', 'Acórdão do TRF Favorável ao Contribuinte'
UNION ALL SELECT '11', 'Acórdão do STJ em Recurso Especial Favorável ao Contribuinte'
UNION ALL SELECT '12', 'Acórdão do STF em Recurso Extraordinário Favorável ao Contribuinte'
UNION ALL SELECT '13', 'Sentença 1ª instância não transitada em julgado com efeito suspensivo'
UNION ALL SELECT '90', 'Decisão Definitiva a favor do contribuinte'
UNION ALL SELECT '92', 'Sem suspensão da exigibilidade';
