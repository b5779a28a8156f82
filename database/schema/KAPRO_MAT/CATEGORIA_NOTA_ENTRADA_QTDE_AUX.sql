-- 1: the stock movements of the category's invoices carry the auxiliary quantity as typed; 0:
-- an imported item's unit quantity is its purchase conversion of the document's quantity.
ALTER TABLE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA ADD INFORMAR_QTDE_AUX_MOV_ESTOQUE NUMBER(1) DEFAULT 0;
