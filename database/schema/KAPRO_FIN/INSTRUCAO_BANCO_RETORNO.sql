-- A bank occurrence of the return side that settles the title.
ALTER TABLE KAPRO_FIN.INSTRUCAO_BANCO ADD LIQUIDA_TITULO NUMBER(1);
