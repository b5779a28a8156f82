#pragma once
// The billed-invoice form's duplicata statements, which its duplicata prints read: one row per
// receivable title of the invoices (alias nf), without the list filter or an order, ending
// inside the WHERE clause so that a caller adds "and ..." lines. The columns:
// sequencial_titulo_receber, data_emissao, numero_titulo, data_vencimento, desconto, valor,
// data_desconto, sequencial_nota_saida, nota_saida, razao_social, endereco, cep, cgc,
// inscricao_estadual, descricao (the city) and uf; the statement of invoices without titles has
// no title key.

namespace kapro::prints::duplicatas {

// The title's relation names the invoice when it has one, and the orders match (none is 0).
#define KAPRO_RELACAO_NOTA                                                                    \
  " JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER rel"                                         \
  "   ON rel.sequencial_titulo_receber = t.sequencial_titulo_receber"                         \
  " JOIN KAPRO_MAT.NOTA_SAIDA nf"                                                             \
  "   ON NVL(rel.sequencial_nota_saida, nf.sequencial_nota_saida) = nf.sequencial_nota_saida" \
  "  AND NVL(rel.sequencial_pedido, 0) = NVL(nf.sequencial_pedido, 0)"

#define KAPRO_COLUNAS_TITULO(vencimento)                                                   \
  "SELECT t.sequencial_titulo_receber, t.data_emissao, t.numero_titulo, " vencimento       \
  " data_vencimento, t.desconto, t.valor, t.data_desconto, nf.sequencial_nota_saida,"      \
  " nf.nota_saida, cli.razao_social, cli.endereco || ' ' || cli.numero endereco, cli.cep," \
  " cli.cgc, cli.inscricao_estadual, "

#define KAPRO_VENCIMENTO                                                       \
  "CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original" \
  " ELSE t.data_vencimento END"

// The titles of a collection species of type 'CA', the invoice's client and its city.
inline constexpr const char* kSqlImpressaoDuplicata =
    KAPRO_COLUNAS_TITULO(KAPRO_VENCIMENTO) "cid.descricao, cid.uf"
    " FROM KAPRO_FIN.TITULO_RECEBER t" KAPRO_RELACAO_NOTA
    " JOIN KAPRO_FIN.ESPECIE_COBRANCA e ON e.id_especie_cobranca = t.id_especie_cobranca"
    " JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = nf.codigo_cliente"
    " JOIN KAPRO_FIN.CEP cp ON cp.cep = cli.cep"
    " JOIN KAPRO_FIN.CIDADE cid ON cid.id_cidade = cp.codigo_cidade"
    " WHERE e.tipo = 'CA'\n";

// Every title of the invoices, the title's client, its city and state from the client row.
inline constexpr const char* kSqlImpressaoDuplicataMetodoC =
    KAPRO_COLUNAS_TITULO(KAPRO_VENCIMENTO) "cli.cidade descricao, cli.uf"
    " FROM KAPRO_FIN.TITULO_RECEBER t" KAPRO_RELACAO_NOTA
    " LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA e ON e.id_especie_cobranca = t.id_especie_cobranca"
    " JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = t.codigo_cliente"
    " WHERE 1 = 1\n";

// As MetodoC with the invoice's client, the invoice number "-1" as title number and the
// invoice's total as value.
inline constexpr const char* kSqlDuplicataMarchant =
    "SELECT t.sequencial_titulo_receber, t.data_emissao, nf.nota_saida || '-1' "
    "numero_titulo, " KAPRO_VENCIMENTO
    " data_vencimento, t.desconto, nf.valor_total valor, t.data_desconto,"
    " nf.sequencial_nota_saida, nf.nota_saida, cli.razao_social,"
    " cli.endereco || ' ' || cli.numero endereco, cli.cep, cli.cgc, cli.inscricao_estadual,"
    " cli.cidade descricao, cli.uf"
    " FROM KAPRO_FIN.TITULO_RECEBER t" KAPRO_RELACAO_NOTA
    " LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA e ON e.id_especie_cobranca = t.id_especie_cobranca"
    " JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = nf.codigo_cliente"
    " WHERE 1 = 1\n";

// One row per installment of the order's payment condition of invoices without titles.
inline constexpr const char* kSqlDuplicataSemTitulo =
    "SELECT nf.data_emissao, nf.nota_saida numero_titulo,"
    " nf.data_emissao + pc.dias data_vencimento, 0 desconto, nf.valor_total valor,"
    " CAST(NULL AS DATE) data_desconto, nf.sequencial_nota_saida, nf.nota_saida,"
    " cli.razao_social, cli.endereco || ' ' || cli.numero endereco, cli.cep, cli.cgc,"
    " cli.inscricao_estadual, cli.cidade descricao, cli.uf"
    " FROM KAPRO_MAT.NOTA_SAIDA nf"
    " JOIN KAPRO_VEN.PEDIDO ped ON ped.sequencial_pedido = nf.sequencial_pedido"
    " JOIN KAPRO_VEN.PARCELA_CONDICAO pc"
    "   ON pc.codigo_condicao_pagamento = ped.codigo_condicao_pagamento"
    " JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = nf.codigo_cliente"
    " WHERE 1 = 1\n";

#undef KAPRO_RELACAO_NOTA
#undef KAPRO_COLUNAS_TITULO
#undef KAPRO_VENCIMENTO

}  // namespace kapro::prints::duplicatas
