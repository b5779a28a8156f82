-- The invoices that return a livestock settlement's cattle: the outgoing one, and the inbound
-- return invoice when the return was also entered.
ALTER TABLE KAPRO_PEC.ACERTO ADD SEQ_NOTA_SAIDA_DEVOLUCAO NUMBER(15);
ALTER TABLE KAPRO_PEC.ACERTO ADD SEQ_NOTA_ENTRADA_DEVOLUCAO NUMBER(15);
