-- The taxable unit of an NF-e item when it differs from its unit (null: the same).
ALTER TABLE KAPRO_NFE.ITEM_NOTA ADD UNIDADE_TRIBUTAVEL VARCHAR2(6);
