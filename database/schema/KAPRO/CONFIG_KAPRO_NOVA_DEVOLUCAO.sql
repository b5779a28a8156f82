-- From this day on a customer return's inbound invoice carries its financial rule
-- ("Reembolso" or "Compensação").
ALTER TABLE KAPRO.CONFIG_KAPRO ADD INICIO_NOVA_DEV_FINANCEIRA DATE;
