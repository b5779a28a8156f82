-- The plant's establishment of origin printed on its sanitary certificates.
ALTER TABLE KAPRO_FIS.EMPRESA ADD ESTABELECIMENTO_ORIGEM VARCHAR2(60);
