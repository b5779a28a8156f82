-- The company's tax regime as its NF-e declare it: 1 Simples Nacional, 2 Simples Nacional over
-- the gross-revenue limit, 3 normal regime, 4 MEI.
ALTER TABLE KAPRO_FIS.EMPRESA ADD CRT NUMBER(1) DEFAULT 3;
