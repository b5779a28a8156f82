-- When the note went into contingency (its emission type other than 1): the NF-e's dhCont.
ALTER TABLE KAPRO_NFE.NOTA_FISCAL ADD DATA_CONTINGENCIA DATE;
