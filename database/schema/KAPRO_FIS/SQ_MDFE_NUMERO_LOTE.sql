-- The batch numbers of the MDF-e sends.
CREATE SEQUENCE KAPRO_FIS.SQ_MDFE_NUMERO_LOTE;
