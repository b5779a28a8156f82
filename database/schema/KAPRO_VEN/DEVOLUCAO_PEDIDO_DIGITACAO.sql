-- The order a goods return enters: the key of its link to the return, the cash payment condition
-- a price table of type CA or CO is priced with, and how the table value of a return order's item
-- is taken ("T": the table's own value through the price package).
ALTER TABLE KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO ADD ID_DEVOLUCAO_PEDIDO_REFATURADO NUMBER(10);
CREATE SEQUENCE KAPRO_VEN.SQ_DEVOLUCAO_PEDIDO_REFATURADO;
ALTER TABLE KAPRO.CONFIG_KAPRO ADD CONDICAO_PAGAMENTO_VISTA NUMBER(10);
ALTER TABLE KAPRO.CONFIG_KAPRO ADD VALOR_UNITARIO_TABELA_PRECO VARCHAR2(1);
