-- 1: a CT-e of the category may be carried between states; with a row of
-- CATEGORIA_EXCECAO_UF_CFOP for the recipient's state its entry CFOP is not tied to the
-- carrier's state.
ALTER TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ADD PERMITIR_TRANSP_INTERESTADUAL NUMBER(1) DEFAULT 0;
