-- The modality a payment settled (none: settled outside the title's modalities), and a bank
-- movement's reconciliation ("C": reconciled with the statement).
ALTER TABLE KAPRO_FIN.PAGAMENTO_TITULO ADD ID_TITULO_PAGAR_MODALIDADE NUMBER(15);
ALTER TABLE KAPRO_FIN.MOVIMENTO_BANCARIO ADD SITUACAO CHAR(1);
