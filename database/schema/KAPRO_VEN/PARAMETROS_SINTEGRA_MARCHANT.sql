-- Whether the manual distribution asks for the customer's tax-registry lookup of the order.
ALTER TABLE KAPRO_VEN.PARAMETROS ADD CONSULTA_SINTEGRA_MARCHANT NUMBER(1);
