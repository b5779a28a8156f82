-- The purchase order an advance was paid for (0 or null: none), so an inbound invoice that
-- delivers the order links the settled advance by itself.
ALTER TABLE KAPRO_FIN.ADIANTAMENTO_FORNECEDOR ADD ANO_ORDEM_COMPRA NUMBER(4);
ALTER TABLE KAPRO_FIN.ADIANTAMENTO_FORNECEDOR ADD NUMERO_ORDEM_COMPRA NUMBER(15);
