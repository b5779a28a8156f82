-- The emission of a cattle purchase order (the newest are offered first to an invoice).
ALTER TABLE KAPRO_PEC.ORDEM_COMPRA_GADO ADD DATA_EMISSAO DATE;
