-- The CSLL rate withheld on the service item (percentage of its value).
ALTER TABLE KAPRO_MAT.ITEM_NOTA_SERVICO ADD CSLL NUMBER(5,2);
