-- The company's NF-e use and entry flow, which the inbound invoice list reads.
ALTER TABLE KAPRO_VEN.PARAMETROS ADD TIPO_EMISSOR NUMBER(1);
ALTER TABLE KAPRO_VEN.PARAMETROS ADD FLUXO_ENTRADA VARCHAR2(2);
-- The series and species of the inbound NF-e the company issues itself: of a raw-material
-- purchase, and of a customer's return (both numbered by the company's NF-e counter of that
-- series).
ALTER TABLE KAPRO_VEN.PARAMETROS ADD SERIE_MATERIA_PRIMA VARCHAR2(5);
ALTER TABLE KAPRO_VEN.PARAMETROS ADD ESPECIE_MATERIA_PRIMA VARCHAR2(5);
ALTER TABLE KAPRO_VEN.PARAMETROS ADD SERIE_DEVOLUCAO_SAIDA VARCHAR2(5);
ALTER TABLE KAPRO_VEN.PARAMETROS ADD ESPECIE_DEVOLUCAO_SAIDA VARCHAR2(5);
-- The series and species of a rural producer's own inbound NF-e (series 920 to 969).
ALTER TABLE KAPRO_VEN.PARAMETROS ADD SERIE_NFE_ENT_PRODUTOR_RURAL VARCHAR2(5);
ALTER TABLE KAPRO_VEN.PARAMETROS ADD ESPECIE_NFE_ENT_PRODUTOR_RURAL VARCHAR2(5);
-- 1: an inbound invoice's new title carries, as a rate, the highest contractual discount of
-- the sales-order items its occurrence reports return.
ALTER TABLE KAPRO_VEN.PARAMETROS ADD GERA_DESC_TIT_ACORDO_COMERCIAL NUMBER(1) DEFAULT 0;
