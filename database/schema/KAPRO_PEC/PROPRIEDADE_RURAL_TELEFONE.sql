-- The property's telephone, listed by the related documents' property search.
ALTER TABLE KAPRO_PEC.PROPRIEDADE_RURAL ADD TELEFONE VARCHAR2(20);
