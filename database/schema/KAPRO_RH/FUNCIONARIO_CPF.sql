-- The employee's CPF (a driver's on the trip documents).
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD CPF VARCHAR2(14);
