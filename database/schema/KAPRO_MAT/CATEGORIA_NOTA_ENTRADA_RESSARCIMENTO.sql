-- 1: the category refunds ICMS ST, so its items' ICMS needs no rate nor value at posting.
ALTER TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ADD RESSARCIMENTO_ST NUMBER(1) DEFAULT 0;
