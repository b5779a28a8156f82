-- How the outgoing items' PIS and COFINS are filled: METODO_A typed by situation, METODO_B from
-- the fiscal classification's rules.
ALTER TABLE KAPRO.CONFIG_KAPRO ADD METODO_PIS_COFINS VARCHAR2(10);
