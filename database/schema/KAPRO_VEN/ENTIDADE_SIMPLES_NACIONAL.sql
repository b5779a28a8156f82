-- Whether the entity is taxed under the Simples Nacional.
ALTER TABLE KAPRO_VEN.ENTIDADE ADD SIMPLES_NACIONAL NUMBER(1) DEFAULT 0;
