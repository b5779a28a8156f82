-- Parameters of the session: the host writes its connection parameters here as rows named
-- "*BDE*" followed by the parameter name, and the libraries read and delete them.
CREATE GLOBAL TEMPORARY TABLE KAPRO.KAPRO_SESSION (
  NAME VARCHAR2(100) NOT NULL,
  C_VALUE VARCHAR2(4000),
  N_VALUE NUMBER
) ON COMMIT PRESERVE ROWS;
