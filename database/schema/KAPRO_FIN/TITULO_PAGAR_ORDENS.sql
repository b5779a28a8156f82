-- The titles of an inbound invoice, found from the invoice: the payable list gathers the sales
-- orders behind each title starting from the invoices that have export invoices.
CREATE INDEX KAPRO_FIN.IX_TITULO_PAGAR_NOTA_ENTRADA ON KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_NOTA_ENTRADA);
