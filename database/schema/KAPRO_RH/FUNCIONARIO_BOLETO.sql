-- How the user wants the e-documents and boletos of a run at its end: 'V' shown, else printed.
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD MODO_EMISSAO_DOCUMENTO_EDOC CHAR(1);
