-- The price table that holds the fiscal price list (pauta) the invoices compare their prices with.
ALTER TABLE KAPRO.CONFIG_KAPRO ADD TABELA_PAUTA NUMBER(10);
