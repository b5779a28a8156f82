-- The product's CEST (the tax-substitution goods code its NF-e items declare); null: none.
ALTER TABLE KAPRO_VEN.PRODUTO ADD CEST VARCHAR2(7);
