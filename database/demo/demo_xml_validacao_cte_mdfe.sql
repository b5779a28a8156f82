-- The demo company issues its CT-e in layout 4.00 (the authority takes no other), and so do its
-- freight bills in typing, in process or authorised.
UPDATE KAPRO_NFE.PARAMETROS SET VERSAO_CTE_MODAL = '4.00' WHERE CODIGO_EMPRESA = 1;
UPDATE KAPRO_FIS.CTE SET VERSAO_MODAL = '4.00' WHERE NVL(SITUACAO, 'D') IN ('D', 'P', 'A');
