-- Inconsistencies found by the online accounting of a business transaction: each session's own
-- rows, so clearing them leaves other sessions' alone.
CREATE GLOBAL TEMPORARY TABLE KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA NUMBER(10),
  DATA DATE,
  CHAVE VARCHAR2(100),
  ESPECIE VARCHAR2(30),
  DOCUMENTO VARCHAR2(60),
  DESCRICAO_ERRO VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;
