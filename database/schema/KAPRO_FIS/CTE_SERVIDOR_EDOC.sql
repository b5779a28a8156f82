-- What the server-mode manager reads of a CT-e: its category and whether it was imported from
-- a third party.
ALTER TABLE KAPRO_FIS.CTE ADD ID_CATEGORIA_CTE NUMBER(10);
ALTER TABLE KAPRO_FIS.CTE ADD CTE_IMPORTADO_TERCEIRO NUMBER(1) DEFAULT 0;
