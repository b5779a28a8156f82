-- Countries; CODIGO_PAIS "55" is Brazil (its companies' invoices get the generated tax lines).
CREATE TABLE KAPRO_FIS.PAIS (
  ID_PAIS NUMBER(10) PRIMARY KEY,
  CODIGO_PAIS VARCHAR2(5),
  NOME VARCHAR2(60),
  -- The country's code in the central bank's table (1058 Brazil).
  CODIGO_BACEN VARCHAR2(5)
);
