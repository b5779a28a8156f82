-- Connection types of an energy supply.
CREATE VIEW KAPRO_FIS.V_TIPO_LIGACAO AS
SELECT 1 CODIGO, 'Monofásico' DESCRICAO
UNION ALL SELECT 2, 'Bifásico'
UNION ALL SELECT 3, 'Trifásico';
