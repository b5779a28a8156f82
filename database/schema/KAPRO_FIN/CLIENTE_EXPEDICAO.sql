-- The expedition file the customer receives by e-mail with each invoice: 1 sends it, in the
-- layout named here.
ALTER TABLE KAPRO_FIN.CLIENTE ADD ENVIAR_ARQUIVO_EXPEDICAO_EMAIL NUMBER(1) DEFAULT 0;
ALTER TABLE KAPRO_FIN.CLIENTE ADD ID_LAYOUT_ARQUIVO_EXP_REC NUMBER(10);
