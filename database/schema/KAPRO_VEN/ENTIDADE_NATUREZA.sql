-- The establishment's nature, as the entry-tax rules tell it: 1 distributor, 2 manufacturer,
-- 3 logistics operator, 4 importer; empty or 0 for none.
ALTER TABLE KAPRO_VEN.ENTIDADE ADD NATUREZA_ESTABELECIMENTO NUMBER(1);
