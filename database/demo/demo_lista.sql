-- The demo user works with the demo company.
INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 1);
