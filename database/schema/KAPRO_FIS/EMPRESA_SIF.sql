-- The company's federal inspection (S.I.F.) number, which its invoices name in the producer line.
ALTER TABLE KAPRO_FIS.EMPRESA ADD SIF VARCHAR2(10);
