-- The requester's entity, which the inbound invoice checks is active.
ALTER TABLE KAPRO_RH.FUNCIONARIO ADD ID_ENTIDADE NUMBER(10);
