-- The company's PIS/COFINS regime: 1 (or empty) non-cumulative, else cumulative.
ALTER TABLE KAPRO_FIS.EMPRESA ADD INCIDENCIA_TRIB_PIS_COFINS NUMBER(1);
