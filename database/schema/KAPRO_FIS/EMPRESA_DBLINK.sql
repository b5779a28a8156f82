-- The database link of a company whose data lie in another database (a link name the
-- installation's settings resolve; empty when its data are in this one).
ALTER TABLE KAPRO_FIS.EMPRESA ADD DBLINK VARCHAR2(30);
