-- A freight category's cost distribution: the commitment and cost object the whole freight
-- goes to, or (OBTER_CONTA_DOC_REFERENCIADO = 1) the stock accounts of the items of the
-- inbound invoice the freight refers to.
ALTER TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ADD EMPENHO_FRETE NUMBER(10);
ALTER TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ADD OBJETO_CUSTO_FRETE NUMBER(10);
ALTER TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ADD OBTER_CONTA_DOC_REFERENCIADO NUMBER(1) DEFAULT 0;
