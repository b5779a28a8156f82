-- 1: the category's items shipped by boxes take an auxiliary quantity (billing method M).
ALTER TABLE KAPRO_VEN.CATEGORIA_PEDIDO ADD INFORMAR_QTDE_AUX_MOV_ESTOQUE NUMBER(1) DEFAULT 0;
