-- The CT-e layout the company sends to the e-document server: "4.00" sends one CT-e a request,
-- any other a batch of the selection.
ALTER TABLE KAPRO_NFE.PARAMETROS ADD VERSAO_CTE_MODAL VARCHAR2(5);
