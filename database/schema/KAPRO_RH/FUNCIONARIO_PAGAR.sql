-- Rights of an employee on payable titles: all titles (else only the user's own), deleting
-- occurrences, changing the distribution of approved or seen titles.
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD VISUALIZAR_TITULO_PAGAR NUMBER(1);
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD PERMITE_EXCLUIR_OCORRENCIA NUMBER(1);
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD ALTERAR_DISTRIBUICAO NUMBER(1);
