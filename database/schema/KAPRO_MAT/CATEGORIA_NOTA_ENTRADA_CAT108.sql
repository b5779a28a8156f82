-- 1: an import category under the CAT 108/2013 rule, whose invoices keep the total they were
-- given (it is not recomputed from the header's amounts).
ALTER TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ADD PORTARIA_CAT108_2013 NUMBER(1) DEFAULT 0;
