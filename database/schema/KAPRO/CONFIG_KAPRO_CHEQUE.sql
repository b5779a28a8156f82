-- 1: cheque receipts only for the titles paid through a bank.
ALTER TABLE KAPRO.CONFIG_KAPRO ADD OBRIGATORIO_BANCO_PAGAR NUMBER(1) DEFAULT 0;
