-- The weight a deboning weighing weighed.
ALTER TABLE KAPRO_PEC.PESAGEM_DESOSSA ADD PESO NUMBER(15,3);
