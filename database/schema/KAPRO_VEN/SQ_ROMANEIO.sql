-- Numbers of the load lists the system creates itself (route-planner returns).
CREATE SEQUENCE KAPRO_VEN.SQ_ROMANEIO START WITH 100000;
