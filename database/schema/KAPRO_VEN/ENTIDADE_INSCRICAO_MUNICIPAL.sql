-- The entity's municipal registration, which service invoices carry for the taker.
ALTER TABLE KAPRO_VEN.ENTIDADE ADD INSCRICAO_MUNICIPAL VARCHAR2(20);
