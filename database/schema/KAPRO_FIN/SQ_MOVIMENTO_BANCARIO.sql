-- Starts above the keys of the demo's own rows of the table.
CREATE SEQUENCE KAPRO_FIN.SQ_MOVIMENTO_BANCARIO START WITH 1000000;
