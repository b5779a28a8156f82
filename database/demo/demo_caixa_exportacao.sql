-- The base folder the stored XML of company 1's inbound invoices is exported into.
INSERT INTO KAPRO_FIS.PARAMETRO_LIVROS (CODIGO_EMPRESA, CAMINHO_BASE) VALUES (1, '/tmp/kapro/xml');
