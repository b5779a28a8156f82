-- Starts above the keys of the demo's own rows of the table.
CREATE SEQUENCE KAPRO_FIN.SQ_INSTRUCAO_TITULO START WITH 1000000;
