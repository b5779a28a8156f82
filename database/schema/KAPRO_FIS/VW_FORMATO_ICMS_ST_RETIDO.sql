-- The formats of the ICMS withheld before by substitution an item may declare.
CREATE VIEW KAPRO_FIS.VW_FORMATO_ICMS_ST_RETIDO AS
SELECT 1 CODIGO, 'ICMS Retido por ST' DESCRICAO
UNION ALL
SELECT 2 CODIGO, 'ICMS/ST Apurado no Momento da Entrada no Estabelecimento' DESCRICAO;
