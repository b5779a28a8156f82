-- Loaded after the customers of demo_receivables.sql, which it names.
-- Demo data of the billed-invoice list: the customers' trade names, which the list shows for
-- meat-packing companies, and the demo user's rights to cancel and to change billed invoices.
-- The billing desk's load lists carry the invoices: 3404 two generated, 3405-3410 printed, 3411
-- one cancelled and one denied.
UPDATE KAPRO_FIN.CLIENTE SET NOME_FANTAZIA = 'BOA COMPRA' WHERE CODIGO_CLIENTE = 5001;
UPDATE KAPRO_FIN.CLIENTE SET NOME_FANTAZIA = 'CASA SAO JORGE' WHERE CODIGO_CLIENTE = 5002;
UPDATE KAPRO_FIN.CLIENTE SET NOME_FANTAZIA = 'SABOR DO CAMPO' WHERE CODIGO_CLIENTE = 5003;
UPDATE KAPRO_FIN.CLIENTE SET NOME_FANTAZIA = 'NORTE ALIMENTOS' WHERE CODIGO_CLIENTE = 5004;
UPDATE KAPRO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1, ALTERAR_NOTA_SAIDA = 1 WHERE USERNAME = 'DEMO';
-- The billed invoices are typed and changed by hand too (manual billing): the billed-invoice
-- list offers "Adiciona", "Modifica" (and its double click) and "Exclui", the way to an
-- invoice's detail with its taxes and titles.
UPDATE KAPRO.CONFIG_KAPRO SET FATURAMENTO_MANUAL = 1;
