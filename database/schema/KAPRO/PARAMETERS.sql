-- Parameters of the database instance; NAME of the smallest row names the database.
CREATE TABLE KAPRO.PARAMETERS (
  NAME VARCHAR2(100) NOT NULL
);
