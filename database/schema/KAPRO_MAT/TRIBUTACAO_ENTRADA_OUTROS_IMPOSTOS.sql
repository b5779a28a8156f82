-- The lines of an inbound invoice's other taxes (any type but ICMS, IPI, PIS, COFINS and ISS):
-- ORIGEM 'A' generated (null counts as 'A'), 'M' typed; DESTACADO 1 shown on the document, 0
-- withheld at source; the retention type chosen by its code; LIBERADO_IMPOSTO_CREDITADO 1 when
-- the value was typed instead of computed from the base and rate.
ALTER TABLE KAPRO_MAT.TRIBUTACAO_ENTRADA ADD ORIGEM CHAR(1);
ALTER TABLE KAPRO_MAT.TRIBUTACAO_ENTRADA ADD DESTACADO NUMBER(1) DEFAULT 1;
ALTER TABLE KAPRO_MAT.TRIBUTACAO_ENTRADA ADD ID_TIPO_RETENCAO_IRRF NUMBER(10);
ALTER TABLE KAPRO_MAT.TRIBUTACAO_ENTRADA ADD LIBERADO_IMPOSTO_CREDITADO NUMBER(1) DEFAULT 0;
