/*
 * Holds the SQL that loads and saves one sales order with its items, and the constructor that
 * builds the order's detail form and wires its events. Edits go to data sets with cached updates:
 * a post keeps the change in memory, and ApplyUpdates writes it with the statements defined here.
 * The order list passed to the constructor supplies a new order's defaults and takes part in the
 * checks around its save. Posting an item writes the item and the order together, in one
 * transaction. Most widgets are kept in maps by name, and the later wiring depends on those names.
 * Two entry points at the end open the form, from a load list or by the order's key.
 */
#include "sales/U_DigitacaoPedidoDetalhe.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/db/sql_text.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/tab_order.h"
#include "sales/U_DigitacaoPedidoCorteProduto.h"
#include "sales/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "sales/U_DigitacaoPedidoListaCortesProdutos.h"
#include "sales/U_MotivoSintegra.h"
#include "sales/cartao/U_HistoricoTransacaoPagamento.h"
#include "sales/cartao/checkout_cartao.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/consulta_sefaz_cliente.h"
#include "sales/pedido_cabecalho.h"
#include "sales/pedido_distribuicao.h"
#include "sales/pedido_entrega.h"
#include "sales/tela_pedido.h"

namespace kapro {

using namespace tela_pedido;

namespace {

// Loads one order with the descriptions shown beside its codes. The left joins keep an order
// readable when a code is blank or its row is gone; the description is then null. The returned
// invoice's key is compared as text, through TO_CHAR, because the order column also takes typed
// text. The three blank columns at the end of the list are placeholders in the result, not values
// of the table. The minimum instalment reads "Não há" unless the collection type has its check set
// to 1.
const char* const kPedido =
    "SELECT /*PRG#270*/ P.*, C.RAZAO_SOCIAL NOME_CLIENTE, C.UF UF_CLIENTE, "
    "R.NOME_FANTASIA NOME_FANTASIA_REPRESENTANTE, CP.DESCRICAO DESCRICAO_CATEGORIA, "
    "T.NUMERO_TABELA, T.DESCRICAO DESCRICAO_TABELA_PRECO, T.TIPO_PRECO, T.TIPO_QTDE_NEGOCIADA, "
    "T.VARIACAO_UNIDADE_VENDIDA, CO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, "
    "E.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, E.TIPO TIPO_ESPECIE_COBRANCA, RV.NOME REGIAO_VENDA, "
    "S.DESCRICAO DESCRICAO_SECAO_COMERCIAL, PO.DESCRICAO DESCRICAO_PORTO, "
    "RM.RAZAO_SOCIAL RAZAO_CLIENTE_REMESSA, RO.NUMERO_LACRE, MF.DESCRICAO DESC_MODALIDADE, "
    "EV.DESCRICAO DESCRICAO_EQUIPE_VENDA, CASE P.CARTAO_SITUACAO WHEN 'P' THEN 'Aguardando "
    "Aprovação Financeira' WHEN 'A' THEN 'Financeiro Aprovado' WHEN 'R' THEN 'Financeiro "
    "Reprovado' WHEN 'C' THEN 'Aprovação Cancelado' END DESCRICAO_CARTAO_SITUACAO, "
    "CASE WHEN ND.SEQUENCIAL_NOTA_ENTRADA IS NULL THEN NULL ELSE 'Nota: ' || ND.NOTA_ENTRADA || "
    "' Série: ' || ND.SERIE END DESC_ENTRADA_DEV, ND.NOTA_ENTRADA NRO_NOTA_DEV, "
    "CASE WHEN E.ID_ESPECIE_COBRANCA IS NULL THEN NULL WHEN NVL(E.VALIDA_MINIMO_PARCELAS, 0) <> 1 "
    "THEN 'Não há' ELSE TO_CHAR(NVL(E.VALOR_MINIMO_PARCELA, 0), 'FM999G999G990D00') END "
    "DESCR_VALOR_MIN_PARCELA, C.ID_ENTIDADE ID_ENTIDADE_CLIENTE_CAD, "
    "' ' SITUACAO_PED, ' ' SITUACAO_PEDIDO, ' ' CONDICAO_PEDIDO "
    "FROM KAPRO_VEN.PEDIDO P "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE "
    "LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "P.SEQUENCIAL_CATEGORIA_PEDIDO "
    "LEFT JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO "
    "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CO ON CO.SEQUENCIAL_CONDICAO_PAGAMENTO = "
    "P.SEQUENCIAL_CONDICAO_PAGAMENTO "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA "
    "LEFT JOIN KAPRO_VEN.SECAO_COMERCIAL S ON S.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL "
    "LEFT JOIN KAPRO_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = P.SEQUENCIAL_PORTO "
    "LEFT JOIN KAPRO_FIN.CLIENTE RM ON RM.CODIGO_CLIENTE = P.CODIGO_CLIENTE_REMESSA "
    "LEFT JOIN KAPRO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
    "LEFT JOIN KAPRO_FIS.MODALIDADE_FRETE_NFE MF ON MF.CODIGO_MODALIDADE_FRETE = "
    "P.CODIGO_MODALIDADE_FRETE "
    "LEFT JOIN KAPRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA "
    "LEFT JOIN KAPRO_MAT.NOTA_ENTRADA ND ON TO_CHAR(ND.SEQUENCIAL_NOTA_ENTRADA) = P.NOTA_DEVOLUCAO "
    "WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// The header columns the order's save writes (the closing and reopening blocks write FECHADO,
// SITUACAO, REVALIDAR_PEDIDO and SITUACAO_PRODUCAO).
const char* const kColunasPedido[] = {"CODIGO_CLIENTE",
                                      "CODIGO_ENTIDADE_CLIENTE",
                                      "CODIGO_REPRESENTANTE",
                                      "CODIGO_ENTIDADE_REPRESENTANTE",
                                      "FORMA_PEDIDO",
                                      "SEQUENCIAL_CATEGORIA_PEDIDO",
                                      "SEQUENCIAL_TABELA_PRECO",
                                      "CODIGO_CONDICAO_PAGAMENTO",
                                      "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                      "ID_ESPECIE_COBRANCA",
                                      "SEQUENCIAL_REGIAO_VENDA",
                                      "ID_SECAO_COMERCIAL",
                                      "CODIGO_EQUIPE_VENDA",
                                      "ID_EQUIPE_VENDA",
                                      "NOTA_DEVOLUCAO",
                                      "SEQUENCIAL_LOCAL_ENTREGA",
                                      "DATA_ENTREGA",
                                      "VALOR_TOTAL",
                                      "QUANTIDADE_PREVISTA",
                                      "RESTANTE_MIX_PRODUTO",
                                      "PEDIDO_CLIENTE",
                                      "DESCONTO_PROMOCIONAL",
                                      "DESCONTO_ESPECIAL",
                                      "DESCONTO_DUPLICATA",
                                      "CODIGO_MODALIDADE_FRETE",
                                      "COBRAR_FRETE_VENDA",
                                      "VALOR_FRETE",
                                      "SEQUENCIAL_PORTO",
                                      "CODIGO_CLIENTE_REMESSA",
                                      "OBSERVACAO",
                                      "OBSERVACAO_PEDIDO",
                                      "OBSERVACAO_NOTA",
                                      "OBSERVACAO_CORPO_NOTA",
                                      "OBSERVACAO_NOTA_REMESSA",
                                      "SITUACAO_SINTEGRA",
                                      "DISTRIBUICAO_REDE",
                                      "SITUACAO_SEFAZ_REMESSA",
                                      "NUMERO_RESERVADO_NOTA",
                                      "SERIE_RESERVADO_NOTA",
                                      "TIPO_FRETE",
                                      "MERCADO",
                                      "CONDICAO_DESCONTO_VALOR",
                                      "CONDICAO_DESCONTO_ACRESCER",
                                      "SEQUENCIAL_SETOR_VENDA",
                                      "SEQUENCIAL_COTA",
                                      "SEQUENCIAL_REDESPACHO",
                                      "PREFERENCIA_FATURAMENTO",
                                      "CODIGO_NATUREZA_REMESSA"};
// What only a new order's insert writes.
const char* const kColunasNovoPedido[] = {"SEQUENCIAL_PEDIDO",
                                          "NUMERO_PEDIDO",
                                          "CODIGO_EMPRESA",
                                          "DATA_EMISSAO",
                                          "SITUACAO",
                                          "FECHADO",
                                          "USUARIO_DIGITACAO",
                                          "REENTREGA",
                                          "ORIGEM",
                                          "ORDEM_CARREGAMENTO",
                                          "CRIACAO",
                                          "DATA_CRIACAO",
                                          "DATA_CHEGADA",
                                          "PERCENTUAL_FATURAMENTO",
                                          "PERCENTUAL_RECEBIMENTO",
                                          "PEDIDO_PLATAFORMA"};

// The order's redelivery reports with their reason and load list, newest first.
const char* const kHistoricoReentrega =
    "SELECT /*PRG#270*/ C.SEQUENCIAL_ROMANEIO_REENTREGA, B.ID_BOLETIM_OCORRENCIA_DEV, "
    "M.CODIGO || ' - ' || M.DESCRICAO MOTIVO_OCORRENCIA, B.OBSERVACAO, B.USUARIO, B.DATA "
    "FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B "
    "INNER JOIN KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.ID_MOTIVO_DEVOLUCAO_VENDA = "
    "B.ID_MOTIVO_DEVOLUCAO_VENDA "
    "INNER JOIN KAPRO_VEN.CONTROLE_PEDIDO_ENTREGAS C ON C.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO "
    "AND C.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV "
    "WHERE B.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND B.OPERACAO = 'R' "
    "ORDER BY B.DATA DESC, B.ID_BOLETIM_OCORRENCIA_DEV";

// The order's commission entries, with their balance (credits less debits).
const char* const kComissoes =
    "SELECT /*PRG#270*/ C.DATA_CRIACAO, C.DATA_LIBERACAO, C.DESCRICAO_ESPECIE_COMISSAO NOME, "
    "C.OPERACAO, C.DOCUMENTO, C.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_LIBERACAO, "
    "C.VALOR_BASE, C.ALIQUOTA ALIQUOTA_COMISSAO, C.VALOR_COMISSAO, "
    "(SELECT SUM(CASE WHEN X.OPERACAO = 'C' THEN X.VALOR_COMISSAO ELSE -X.VALOR_COMISSAO END) "
    "FROM KAPRO_FIN.CONTA_CORRENTE_AGENTE X WHERE X.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) "
    "VALOR_COMISSAO_TOTAL FROM KAPRO_FIN.CONTA_CORRENTE_AGENTE C "
    "WHERE C.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
    "ORDER BY C.DATA_CRIACAO, C.ID_CONTA_CORRENTE_AGENTE";

// The parameter of a column; a customer order number left blank is stored as "S/N", a market
// left blank as "I", and blank discounts, freight value, redelivery and platform flags as 0.
std::string Valor(const std::string& coluna) {
  // The replacement is done inside the SQL, so the record on the form keeps its blank while the
  // table gets the default.
  if (coluna == "PEDIDO_CLIENTE") return "NVL(:PEDIDO_CLIENTE, 'S/N')";
  if (coluna == "MERCADO") return "NVL(:MERCADO, 'I')";
  // For example VALOR_FRETE yields "NVL(:VALOR_FRETE, 0)", while a column outside these lists,
  // such as DATA_ENTREGA, yields the plain ":DATA_ENTREGA" and is stored as null when blank.
  for (const char* zero : {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA",
                           "VALOR_FRETE", "REENTREGA", "PEDIDO_PLATAFORMA"})
    if (coluna == zero) return "NVL(:" + coluna + ", 0)";
  return ":" + coluna;
}

// Builds the update from kColunasPedido. Each column leaves a trailing comma, which the audit
// columns appended afterwards complete, so they have to stay last. The row is found by the OLD_
// value of the key, the one it had when loaded.
std::string AlteraPedido() {
  std::string sql = "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO SET ";
  for (const char* c : kColunasPedido) sql += std::string(c) + " = " + Valor(c) + ", ";
  return sql +
         "USUARIO_ALTERACAO = USER, DATA_ALTERACAO = SYSDATE WHERE SEQUENCIAL_PEDIDO = "
         ":OLD_SEQUENCIAL_PEDIDO";
}

// Builds the insert from both column lists. The lambda extends names and values in the same step,
// which keeps them in matching positions. A column must stand in just one of the two lists: if it
// were in both, the statement would name it twice and the database would refuse it.
std::string InserePedido() {
  std::string colunas, valores;
  auto junta = [&](const char* c) {
    colunas += std::string(colunas.empty() ? "" : ", ") + c;
    valores += std::string(valores.empty() ? "" : ", ") + Valor(c);
  };
  for (const char* c : kColunasPedido) junta(c);
  for (const char* c : kColunasNovoPedido) junta(c);
  return "INSERT INTO /*PRG#270*/ KAPRO_VEN.PEDIDO (" + colunas + ", USUARIO_CRIACAO) VALUES (" +
         valores + ", USER)";
}

// Loads the items under the names that the insert and update statements use as parameters.
// EXPEDIDO counts the item's lots, while the item's own shipped flag is EXPEDIDO_ITEM; do not swap
// them. PESO_ITEM is the quantity for items sold by weight and otherwise quantity times average
// stock weight, or the product's net weight when there is none: 10 units of 2.5 give 25. An item
// without its own price table falls back to the order's. The total is calculated by the database
// and needs the V_INDICE_DOLAR parameter.
const char* const kItens =
    "SELECT /*PRG#270*/ I.SEQUENCIAL_ITEM SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PEDIDO, "
    "I.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, PR.NOME, PR.PESO_LIQUIDO, PR.SEQUENCIAL_LINHA, "
    "ROUND(I.QUANTIDADE, 3) QUANTIDADE, "
    "CASE I.TIPO_UNIDADE WHEN 'U' THEN 'UN' ELSE 'KG' END TIPO_UNIDADE_MEDIDA, "
    "I.VALOR_UNITARIO, I.VALOR_UNITARIO_TABELA, I.VALOR_UNITARIO_MINIMO, I.PESO_MINIMO_NEGOCIADO, "
    "I.MODO_EMBARQUE, I.EXPEDIDO EXPEDIDO_ITEM, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO, "
    "I.PESO_MEDIO_ESTOQUE, NVL(I.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO, I.LIMITE_CREDITO_CLIENTE, "
    "I.ROTULO, I.QUANTIDADE_ORIGINAL, NVL(I.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE, 0 PRECO_MINIMO, "
    "KAPRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(NVL(I.SEQUENCIAL_TABELA_PRECO, "
    "P.SEQUENCIAL_TABELA_PRECO), PR.SEQUENCIAL_PRODUTO, CASE WHEN I.EXPEDIDO = 1 THEN CASE WHEN "
    "NVL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END WHEN "
    "I.TIPO_UNIDADE = 'U' THEN NVL(I.QUANTIDADE, 0) WHEN NVL(I.PESO_MEDIO_ESTOQUE, "
    "NVL(PR.PESO_LIQUIDO, 0)) = 0 THEN 0 ELSE I.QUANTIDADE / NVL(I.PESO_MEDIO_ESTOQUE, "
    "NVL(PR.PESO_LIQUIDO, 0)) END) QUANTIDADE_ITEM_FATOR, "
    "(SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L WHERE "
    "L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM) EXPEDIDO, "
    "NVL(I.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO) SEQUENCIAL_TABELA_PRECO, "
    "T.NUMERO_TABELA, T.DESCRICAO DESCRICAO_TABELA, "
    "KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE, I.QUANTIDADE_PESO, "
    "I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE, "
    "PR.CODIGO_UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, CF.CODIGO_PAIS_EMPRESA, "
    ":V_INDICE_DOLAR, CF.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL, "
    "CASE WHEN I.TIPO_UNIDADE = 'U' THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, "
    "NVL(PR.PESO_LIQUIDO, 0)) ELSE NVL(I.QUANTIDADE, 0) END PESO_ITEM, "
    // What the item form shows and edits.
    "I.DESCONTO, I.COMISSAO, I.PRODUTO_ENCOMENDA, NVL(I.CODIGO_UNIDADE_MEDIDA, "
    "NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)) CODIGO_UNIDADE_MEDIDA, "
    "CASE I.TIPO_UNIDADE WHEN 'U' THEN 'UNIDADE' ELSE 'QUILOS' END DESC_UNIDADE, "
    "UMP.DESCRICAO DESC_UNIDADE_PRODUTO, PR.TIPO_CLASSIFICACAO, 0 TRAVA_QTDE_ITEM_REFATURADO, "
    "I.OBSERVACAO, I.NUMERO_DRAWNBACK, I.PERMITE_CARREGAR_PRODUCAO_DIA, I.DESATIVAR_CONTRATO, "
    "I.ID_ORDEM_VENDA, OV.DESCRICAO DESC_ORDEM_VENDA, I.ID_DESTINO_ABATE, DA.DESCRICAO "
    "DESCRICAO_DESTINO_ABATE, I.CODIGO_PRODUTO_FATURAMENTO, PFT.NOME NOME_PRODUTO_FATURAMENTO, "
    "I.UNIDADE_MEDIDA_FATURAMENTO, UMF.DESCRICAO DESC_UNIDADE_MEDIDA_FAT, "
    "I.QUANTIDADE_FATURAMENTO, I.VALOR_UNITARIO_FATURAMENTO, I.VALOR_TOTAL_FATURAMENTO, "
    "I.CODIGO_PRODUTO_CLIENTE, I.CODIGO_ITEM_PEDIDO_CLIENTE, I.QUANTIDADE_AUXILIAR, "
    "I.PESO_MINIMO_EXPEDICAO, NVL(I.CAPOTE, 0) CAPOTE, CFI.DESCRICAO DESCRICAO_CAMPANHA "
    "FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
    "I.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
    "LEFT JOIN KAPRO_MAT.UNIDADE_MEDIDA UMP ON UMP.CODIGO_UNIDADE_MEDIDA = "
    "PR.CODIGO_UNIDADE_MEDIDA LEFT JOIN KAPRO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = "
    "I.ID_ORDEM_VENDA LEFT JOIN KAPRO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = "
    "I.ID_DESTINO_ABATE LEFT JOIN KAPRO_VEN.PRODUTO PFT ON PFT.CODIGO_PRODUTO = "
    "I.CODIGO_PRODUTO_FATURAMENTO LEFT JOIN KAPRO_MAT.UNIDADE_MEDIDA UMF ON "
    "UMF.CODIGO_UNIDADE_MEDIDA = I.UNIDADE_MEDIDA_FATURAMENTO LEFT JOIN KAPRO_VEN.CAMPANHA_FIFO "
    "CFI ON CFI.ID_CAMPANHA_FIFO = I.ID_CAMPANHA_FIFO "
    "LEFT JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = "
    "NVL(I.SEQUENCIAL_TABELA_PRECO, P.SEQUENCIAL_TABELA_PRECO) "
    "LEFT JOIN KAPRO.CONFIG_KAPRO CF ON 1 = 1 "
    "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_ITEM > 0 "
    "ORDER BY I.SEQUENCIAL_ITEM";

// The columns the item form edits besides the posting rules' own.
#define KAPRO_COLUNAS_ITEM_FORM                                                           \
  ", DESCONTO, COMISSAO, PRODUTO_ENCOMENDA, CODIGO_UNIDADE_MEDIDA, OBSERVACAO, "          \
  "NUMERO_DRAWNBACK, PERMITE_CARREGAR_PRODUCAO_DIA, DESATIVAR_CONTRATO, ID_ORDEM_VENDA, " \
  "ID_DESTINO_ABATE, CODIGO_PRODUTO_FATURAMENTO, UNIDADE_MEDIDA_FATURAMENTO, "            \
  "QUANTIDADE_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO, VALOR_TOTAL_FATURAMENTO, "         \
  "CODIGO_PRODUTO_CLIENTE, CODIGO_ITEM_PEDIDO_CLIENTE, QUANTIDADE_AUXILIAR, "             \
  "PESO_MINIMO_EXPEDICAO, CAPOTE"
// The values for the column list above, in the same order, since an INSERT pairs them by position.
// These macros are string literals that the compiler joins to their neighbours, which is why each
// begins with a comma.
#define KAPRO_VALORES_ITEM_FORM                                                               \
  ", :DESCONTO, :COMISSAO, :PRODUTO_ENCOMENDA, :CODIGO_UNIDADE_MEDIDA, :OBSERVACAO, "         \
  ":NUMERO_DRAWNBACK, :PERMITE_CARREGAR_PRODUCAO_DIA, :DESATIVAR_CONTRATO, :ID_ORDEM_VENDA, " \
  ":ID_DESTINO_ABATE, :CODIGO_PRODUTO_FATURAMENTO, :UNIDADE_MEDIDA_FATURAMENTO, "             \
  ":QUANTIDADE_FATURAMENTO, :VALOR_UNITARIO_FATURAMENTO, :VALOR_TOTAL_FATURAMENTO, "          \
  ":CODIGO_PRODUTO_CLIENTE, :CODIGO_ITEM_PEDIDO_CLIENTE, :QUANTIDADE_AUXILIAR, "              \
  ":PESO_MINIMO_EXPEDICAO, NVL(:CAPOTE, 0)"
// The same twenty columns as assignments for the update. A column added to the item form has to go
// into all three macros, and into kItens so that the data set has a field of that name.
#define KAPRO_ALTERA_ITEM_FORM                                                                \
  ", DESCONTO = :DESCONTO, COMISSAO = :COMISSAO, PRODUTO_ENCOMENDA = :PRODUTO_ENCOMENDA, "    \
  "CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, OBSERVACAO = :OBSERVACAO, "                \
  "NUMERO_DRAWNBACK = :NUMERO_DRAWNBACK, PERMITE_CARREGAR_PRODUCAO_DIA = "                    \
  ":PERMITE_CARREGAR_PRODUCAO_DIA, DESATIVAR_CONTRATO = :DESATIVAR_CONTRATO, ID_ORDEM_VENDA " \
  "= :ID_ORDEM_VENDA, ID_DESTINO_ABATE = :ID_DESTINO_ABATE, CODIGO_PRODUTO_FATURAMENTO = "    \
  ":CODIGO_PRODUTO_FATURAMENTO, UNIDADE_MEDIDA_FATURAMENTO = :UNIDADE_MEDIDA_FATURAMENTO, "   \
  "QUANTIDADE_FATURAMENTO = :QUANTIDADE_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO = "           \
  ":VALOR_UNITARIO_FATURAMENTO, VALOR_TOTAL_FATURAMENTO = :VALOR_TOTAL_FATURAMENTO, "         \
  "CODIGO_PRODUTO_CLIENTE = :CODIGO_PRODUTO_CLIENTE, CODIGO_ITEM_PEDIDO_CLIENTE = "           \
  ":CODIGO_ITEM_PEDIDO_CLIENTE, QUANTIDADE_AUXILIAR = :QUANTIDADE_AUXILIAR, "                 \
  "PESO_MINIMO_EXPEDICAO = :PESO_MINIMO_EXPEDICAO, CAPOTE = NVL(:CAPOTE, 0)"

// QUANTIDADE_ORIGINAL takes the quantity at insertion, and kAlteraItem leaves it out, so later
// changes of the quantity keep the first one on record. The table's PESO_LIQUIDO receives
// PESO_ITEM, the weight of the whole item, and not the product's net weight that the query shows
// under the name PESO_LIQUIDO.
const char* const kInsereItem =
    "INSERT INTO /*PRG#270*/ KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
    "CODIGO_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, "
    "VALOR_UNITARIO_MINIMO, PESO_MINIMO_NEGOCIADO, VALOR_TOTAL, PESO_LIQUIDO, MODO_EMBARQUE, "
    "EXPEDIDO, QUANTIDADE_ORIGINAL, LIMITE_CREDITO_CLIENTE, SEQUENCIAL_TABELA_PRECO, "
    "ID_CAMPANHA_FIFO, PESO_MEDIO_ESTOQUE" KAPRO_COLUNAS_ITEM_FORM
    ") VALUES "
    "(:SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, "
    ":CODIGO_PRODUTO, :QUANTIDADE, :TIPO_UNIDADE_MEDIDA, :VALOR_UNITARIO, :VALOR_UNITARIO_TABELA, "
    ":VALOR_UNITARIO_MINIMO, :PESO_MINIMO_NEGOCIADO, :VALOR_TOTAL, :PESO_ITEM, :MODO_EMBARQUE, "
    ":EXPEDIDO_ITEM, :QUANTIDADE, :LIMITE_CREDITO_CLIENTE, :SEQUENCIAL_TABELA_PRECO, "
    ":ID_CAMPANHA_FIFO, :PESO_MEDIO_ESTOQUE" KAPRO_VALORES_ITEM_FORM ")";

// Updates by the key as loaded. Besides the original quantity, the campaign of the item is also
// left untouched here: both are written at insertion alone.
const char* const kAlteraItem =
    "UPDATE /*PRG#270*/ KAPRO_VEN.ITEM_PEDIDO SET CODIGO_PRODUTO = :CODIGO_PRODUTO, "
    "QUANTIDADE = :QUANTIDADE, TIPO_UNIDADE = :TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO = "
    ":VALOR_UNITARIO, VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA, VALOR_UNITARIO_MINIMO = "
    ":VALOR_UNITARIO_MINIMO, PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_TOTAL = "
    ":VALOR_TOTAL, PESO_LIQUIDO = :PESO_ITEM, MODO_EMBARQUE = :MODO_EMBARQUE, EXPEDIDO = "
    ":EXPEDIDO_ITEM, LIMITE_CREDITO_CLIENTE = :LIMITE_CREDITO_CLIENTE, SEQUENCIAL_TABELA_PRECO = "
    ":SEQUENCIAL_TABELA_PRECO, PESO_MEDIO_ESTOQUE = :PESO_MEDIO_ESTOQUE" KAPRO_ALTERA_ITEM_FORM
    " WHERE SEQUENCIAL_ITEM = :OLD_SEQUENCIAL_ITEM_PEDIDO";

// One header line of the form: the edit's name, the order column it is bound to, its caption and
// the column of the description shown beside it.
struct CampoPedido {
  const char* Controle;
  const char* Coluna;
  const char* Legenda;
  const char* Descricao;
};

// The order of these rows matters. The constructor turns them into linhas[0] to linhas[7] and lays
// them out by index, the first four in the left column and the last four in the right. The control
// names are also the keys by which events, search buttons and tab order find the edits.
const CampoPedido kCabecalho[] = {
    {"DBEdit1", "CODIGO_ENTIDADE_REPRESENTANTE", "Agente", "NOME_FANTASIA_REPRESENTANTE"},
    {"DBEdit4", "CODIGO_ENTIDADE_CLIENTE", "Cliente", "NOME_CLIENTE"},
    {"DBEdit9", "ID_SECAO_COMERCIAL", "Seção Comercial", "DESCRICAO_SECAO_COMERCIAL"},
    {"DBEdit3", "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", "DESCRICAO_CATEGORIA"},
    {"DBEdit5", "NUMERO_TABELA", "Tabela Preço", "DESCRICAO_TABELA_PRECO"},
    {"DBEdit6", "CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "DESCRICAO_CONDICAO_PAGAMENTO"},
    {"DBEdit11", "ID_ESPECIE_COBRANCA", "Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA"},
    {"DBEditRegiao", "SEQUENCIAL_REGIAO_VENDA", "Região Venda", "REGIAO_VENDA"},
};

// The order's code fields, the tables that hold their codes and the names shown beside them.
const struct {
  // Each row is passed to DeclaraCodigo near the end of the constructor. NUMERO_TABELA is the
  // price table's code as typed; the order itself is saved with SEQUENCIAL_TABELA_PRECO, as
  // kColunasPedido shows.
  const char* Coluna;
  const char* Legenda;
  const char* Tabela;
  const char* Chave;
  const char* Descricao;
} kCodigos[] = {
    {"CODIGO_ENTIDADE_REPRESENTANTE", "Agente", "KAPRO_VEN.ENTIDADE", "CODIGO_ENTIDADE",
     "NOME_FANTASIA_REPRESENTANTE"},
    {"CODIGO_ENTIDADE_CLIENTE", "Cliente", "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE", "NOME_CLIENTE"},
    {"ID_SECAO_COMERCIAL", "Seção Comercial", "KAPRO_VEN.SECAO_COMERCIAL", "ID_SECAO_COMERCIAL",
     "DESCRICAO_SECAO_COMERCIAL"},
    {"SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", "KAPRO_VEN.CATEGORIA_PEDIDO",
     "SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA"},
    {"NUMERO_TABELA", "Tabela Preço", "KAPRO_VEN.TABELA_PRECO", "NUMERO_TABELA",
     "DESCRICAO_TABELA_PRECO"},
    {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "KAPRO_VEN.CONDICAO_PAGAMENTO",
     "CODIGO_CONDICAO_PAGAMENTO", "DESCRICAO_CONDICAO_PAGAMENTO"},
    {"ID_ESPECIE_COBRANCA", "Espécie Cobrança", "KAPRO_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA",
     "DESCRICAO_ESPECIE_COBRANCA"},
    {"CODIGO_EQUIPE_VENDA", "Equipe de Venda", "KAPRO_VEN.EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA",
     "DESCRICAO_EQUIPE_VENDA"},
    {"SEQUENCIAL_PORTO", "Porto", "KAPRO_VEN.PORTO", "SEQUENCIAL_PORTO", "DESCRICAO_PORTO"},
    {"CODIGO_CLIENTE_REMESSA", "Cliente Remessa", "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE",
     "RAZAO_CLIENTE_REMESSA"},
};

// Per credit line its caption, then the names of the labels for the customer and for the chain.
// "Limite p/ Pedido" has to stay last, because the constructor replaces the last line with one
// that uses Label20 as its caption.
const char* const kLinhasCredito[][3] = {
    {"Limite Crédito", "dbLimiteCreditoC", "dbLimiteCreditoR"},
    {"Tolerância Categ.", "dbTolLimiteCreditoC", "dbTolLimiteCreditoR"},
    {"Débito", "dbDebitoC", "dbDebitoR"},
    {"Pedidos Pendentes", "dbPedPendenteC", "dbPedPendenteR"},
    {"Saldo", "dbSaldoC", "dbSaldoR"},
    {"Limite p/ Pedido", "dbLimitePedidoC", "dbLimitePedidoR"},
};

// Creates an edit bound to a column and records it in the map under its name. The constructor
// looks edits up later with at(), which throws on an unknown name; a second edit with the same
// name would take the first one's place in the map.
ui::DBEdit* Edit(std::map<std::string, ui::DBEdit*>& edits, data::DataSource* ds, const char* nome,
                 const char* coluna, QWidget* pai) {
  auto* e = ui::Bound(new ui::DBEdit(nome, pai), ds, coluna);
  edits[nome] = e;
  return e;
}

ui::DBText* Texto(data::DataSource* ds, const std::string& nome, const char* coluna, QWidget* pai) {
  return ui::Bound(new ui::DBText(nome, pai), ds, coluna);
}

}  // namespace

// Sets up the order's data set first, then the header, credit panel and tabs, and last the events
// and the items' data set that refer to those widgets. The list is kept by reference and has to
// outlive this form. The order itself is not loaded here: that is left to Abre.
TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(db::Connection& conn,
                                                     lista::TF_DigitacaoPedido& lista,
                                                     QWidget* owner)
    : TF_DetailGrid5(owner),
      Q_Pedido(&conn),
      Q_ItemComissao(&conn),
      Q_HistoricoReentrega(&conn),
      Q_Item_Pedido(&conn),
      Q_ItemDistribuicaoRede(&conn),
      conn_(conn),
      lista_(lista) {
  setObjectName("F_DigitacaoPedidoDetalhe");
  SetCaption("Detalhe Pedido");
  resize(1100, 720);
  Q_Pedido.SQL.SetText(kPedido);
  // With cached updates a post does not reach the database. The changes wait in the data set until
  // ApplyUpdates writes them with the update or insert statement set below.
  Q_Pedido.SetCachedUpdates(true);
  Q_Pedido.SetUpdateObject(&UPD_Pedido);
  UPD_Pedido.ModifySQL.SetText(AlteraPedido());
  UPD_Pedido.InsertSQL.SetText(InserePedido());
  // A new order takes the list's defaults and warnings; its save runs the list's checks on this
  // record, and the list's step after the post.
  Q_Pedido.AfterInsert = [this](data::DataSet&) {
    lista_.NovoPedido(Q_Pedido);
    // A new order has no price table yet, so both flags for negotiated quantities start out off.
    // While the first is on, an item can be added only after a planned quantity has been given.
    vExibirQtdeNegociadaMixProduto = false;
    vQtdeNegociadaPorItem = false;
  };
  Q_Pedido.BeforePost = [this](data::DataSet&) {
    // While lendo_ is set, a post passes without the list's checks; AfterPost has the same guard,
    // so the two stay a pair. VerificaGravacao runs before the post, so an exception from it keeps
    // the record from being posted.
    if (lendo_) return;
    InformaLista();
    lista_.VerificaGravacao(Q_Pedido);
  };
  Q_Pedido.AfterPost = [this](data::DataSet&) {
    if (lendo_) return;
    InformaLista();
    lista_.AposGravar(Q_Pedido);
  };
  LigaLista();
  // Read once for the life of the form; a change in the configuration shows when the form is next
  // created.
  vCalculoFaturamento = Txt(LeConfiguracao(conn, "CALCULO_FATURAMENTO"));

  data::DataSource* ds = &DS_Pedido;
  B_FecharPedido = ToolBar1->AddButton("B_FecharPedido", "&Fechar", "Fechar / Reabrir o Pedido");
  B_FecharPedido->OnClick = [this] { RunAction([this] { B_FecharPedidoClick(); }); };
  // Leaving an open order checks its minimum value and the customer's purchase order first.
  OnCloseQuery = [this](bool& podeFechar) {
    // Both flags are set before the validations, so they already hold while ValidaPedidoMinimo and
    // ValidaPedidoCliente run.
    sair = true;
    GravandoPedido = true;
    // An order with FECHADO equal to 1 leaves without these two checks.
    if (Num(Pedido("FECHADO")) != 1) {
      try {
        ValidaPedidoMinimo();
        ValidaPedidoCliente();
      } catch (const EAbort&) {
        // An EAbort from a validation means that the user has to stay on the order, so the closing
        // is refused. Other exceptions are not caught here and go on to the caller.
        podeFechar = false;
        return;
      }
    }
    // With the validations passed, or not needed, permiteFechar still has the last word on whether
    // the form closes.
    podeFechar = permiteFechar;
  };

  // Header.
  auto* cabecalho = new ui::Panel("Panel_Abaixo_DbEdits", Client());
  std::vector<ui::Field> linhas;
  // The search button beside each header field that has one.
  const std::pair<const char*, std::pair<const char*, void (TF_DigitacaoPedidoDetalhe::*)()>>
      pesquisas[] = {
          {"DBEdit1", {"b_representante", &TF_DigitacaoPedidoDetalhe::b_representanteClick}},
          {"DBEdit4", {"B_Cliente", &TF_DigitacaoPedidoDetalhe::B_ClienteClick}},
          {"DBEdit9", {"b_secao", &TF_DigitacaoPedidoDetalhe::b_secaoClick}},
          {"DBEdit3", {"B_Categoria", &TF_DigitacaoPedidoDetalhe::B_CategoriaClick}},
          {"DBEdit5", {"B_TabelaPreco", &TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick}},
          {"DBEdit6",
           {"B_CondicaoPagamento", &TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick}},
          {"DBEdit11",
           {"B_EspeciePagamento", &TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick}}};
  // Builds a line for each row of kCabecalho: the edit, its description and, where pesquisas has
  // an entry for the edit, a search button between them. The region has no entry, so its line
  // keeps the plain form. The edits start as read-only.
  for (const CampoPedido& c : kCabecalho) {
    ui::DBEdit* e = Edit(Edits, ds, c.Controle, c.Coluna, cabecalho);
    e->SetReadOnly(true);
    ui::DBText* d = Texto(ds, std::string("DBText") + c.Controle, c.Descricao, cabecalho);
    d->setWordWrap(true);  // a long name takes a second line, not the credit panel's room
    const std::string controle = c.Controle;
    ui::Field linha{
        std::string("lbl") + c.Controle, c.Legenda, {ui::Chars(e, 8), ui::Chars(d, 28)}};
    for (const auto& [edit, botao] : pesquisas) {
      // controle is a std::string, so this compares the text of the names and not the addresses of
      // two literals.
      if (controle != edit) continue;
      auto* b = new ui::SpeedButton(botao.first, "...", cabecalho);
      // The method pointer is copied to a local because the structured binding refers to the table
      // entry and the click happens long after this loop. The handler then calls that method on
      // this form.
      const auto clique = botao.second;
      b->OnClick = [this, clique] { RunAction([this, clique] { (this->*clique)(); }); };
      Botoes[botao.first] = b;
      linha = {std::string("lbl") + c.Controle, c.Legenda, {ui::Chars(e, 8), b, ui::Chars(d, 28)}};
    }
    // Added in the order of kCabecalho, which the layout further down relies on when it picks
    // lines by index.
    linhas.push_back(linha);
  }
  // The two buttons used by name elsewhere get their own members. at() throws if the table above
  // loses one of these names, so a wrong name shows as soon as the form is created.
  B_Cliente = Botoes.at("B_Cliente");
  B_Categoria = Botoes.at("B_Categoria");
  // The sales team, when orders are typed by team.
  Panel_EquipeVenda = new ui::Panel("Panel_EquipeVenda", cabecalho);
  ui::DBEdit* equipe = Edit(Edits, ds, "dbEquipeVenda", "CODIGO_EQUIPE_VENDA", Panel_EquipeVenda);
  // The team's edit calls its exit handler directly, while the header codes go through SaiDoCampo.
  equipe->OnExit = [this] { RunAction([this] { dbEquipeVendaExit(); }); };
  auto* bEquipe = new ui::SpeedButton("b_EquipeVenda", "...", Panel_EquipeVenda);
  bEquipe->OnClick = [this] { RunAction([this] { b_EquipeVendaClick(); }); };
  Botoes["b_EquipeVenda"] = bEquipe;
  ui::Lay(
      Panel_EquipeVenda,
      ui::Fields(
          {{"lblEquipeVenda",
            "Equipe de Venda",
            {ui::Chars(equipe, 8), bEquipe,
             ui::Chars(Texto(ds, "DBText31", "DESCRICAO_EQUIPE_VENDA", Panel_EquipeVenda), 36)}}}));
  const std::pair<const char*, void (TF_DigitacaoPedidoDetalhe::*)()> saidas[] = {
      {"DBEdit1", &TF_DigitacaoPedidoDetalhe::DBEdit1Exit},
      {"DBEdit4", &TF_DigitacaoPedidoDetalhe::DBEdit4Exit},
      {"DBEdit3", &TF_DigitacaoPedidoDetalhe::DBEdit3Exit},
      {"DBEdit6", &TF_DigitacaoPedidoDetalhe::DBEdit6Exit},
      {"DBEdit11", &TF_DigitacaoPedidoDetalhe::DBEdit11Exit},
      {"DBEdit5", &TF_DigitacaoPedidoDetalhe::DBEdit5Exit},
      {"DBEdit9", &TF_DigitacaoPedidoDetalhe::DBEdit9Exit}};
  // The exit method of each code field is run through SaiDoCampo, which gets the edit along with
  // the method. Both are copied into the handler, since the loop's variables end here. at()
  // requires that the edit was created in the loop over kCabecalho.
  for (const auto& [controle, saida] : saidas) {
    ui::DBEdit* e = Edits.at(controle);
    e->OnExit = [this, e, saida] { SaiDoCampo(e, saida); };
  }
  // Number and issue date are fixed when the order is inserted: they stand in kColunasNovoPedido
  // and not in the update's columns, so a change typed here would not be saved. Hence both edits
  // are read-only.
  ui::DBEdit* numero = Edit(Edits, ds, "DBEditNumero", "NUMERO_PEDIDO", cabecalho);
  numero->SetReadOnly(true);
  ui::DBEdit* emissao = Edit(Edits, ds, "DBEditEmissao", "DATA_EMISSAO", cabecalho);
  emissao->SetReadOnly(true);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Data Entrega", cabecalho);
  ui::DBEdit* entrega = Edit(Edits, ds, "RadiveDBDateTimeEdit1", "DATA_ENTREGA", cabecalho);
  entrega->OnExit = [this, entrega] {
    SaiDoCampo(entrega, &TF_DigitacaoPedidoDetalhe::RadiveDBDateTimeEdit1Exit);
  };
  // clicked is raised by the user's click and not by setChecked, so code that sets the box while
  // loading an order does not start this handler. The date field is enabled or disabled first and
  // the credit figures are refreshed after it.
  QObject::connect(CheckBox1, &QCheckBox::clicked, this, [this] {
    RunAction([this] {
      HabilitaDataEntrega();
      AtualizaCreditoCliente();
    });
  });
  ui::DBEdit* pedidoCliente = Edit(Edits, ds, "DBEdit12", "PEDIDO_CLIENTE", cabecalho);
  txtSituacaoPedido = new ui::Label("txtSituacaoPedido", "", cabecalho);
  QFont grande = txtSituacaoPedido->font();
  grande.setBold(true);
  grande.setPointSize(grande.pointSize() + 4);
  txtSituacaoPedido->setFont(grande);
  // The returned invoice of an order replacing missing products.
  pnlNotaDevolucao = new ui::Panel("pnlNotaDevolucao", cabecalho);
  ui::DBEdit* notaDevolucao =
      Edit(Edits, ds, "DBNotaDevolucao", "NOTA_DEVOLUCAO", pnlNotaDevolucao);
  notaDevolucao->OnExit = [this, notaDevolucao] {
    SaiDoCampo(notaDevolucao, &TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit);
  };
  b_nota_dev = new ui::SpeedButton("b_nota_dev", "...", pnlNotaDevolucao);
  b_nota_dev->OnClick = [this] { RunAction([this] { b_nota_devClick(); }); };
  ui::Lay(pnlNotaDevolucao,
          ui::Fields(
              {{"lblNotaDevolucao",
                "Chave Nota Devolução",
                {ui::Chars(notaDevolucao, 10), b_nota_dev,
                 ui::Chars(Texto(ds, "DBTextNotaDevolucao", "DESC_ENTRADA_DEV", pnlNotaDevolucao),
                           36)}}}));
  pedidoCliente->OnExit = [this] { RunAction([this] { DBEdit12Exit(); }); };
  // The invoice number reserved for the order.
  pnlNumeroReservado = new ui::Panel("pnlNumeroReservado", cabecalho);
  ui::Lay(pnlNumeroReservado,
          ui::Fields({{"lblNumeroReservado",
                       "Número Nota Fiscal Reservado",
                       {ui::Chars(Edit(Edits, ds, "edtNumeroReservado", "NUMERO_RESERVADO_NOTA",
                                       pnlNumeroReservado),
                                  10),
                        ui::Caption("lblSerieReservado", "Série"),
                        ui::Chars(Edit(Edits, ds, "edtSerieReservado", "SERIE_RESERVADO_NOTA",
                                       pnlNumeroReservado),
                                  5)}}}));
  // The order's number, issue date and situation on one line above the two columns of codes
  // (the delivery date and the customer's order at their feet), so the credit panel beside
  // the header stays within a 1366 px screen.
  ui::Lay(
      cabecalho,
      ui::Column(
          {ui::Row({ui::Fields({{"lblNumero", "Número", {ui::Chars(numero, 10)}}}),
                    ui::Fields({{"lblEmissao", "Emissão", {ui::Chars(emissao, 10)}}}),
                    ui::Fields({{"lblSituacao", "Situação", {ui::Chars(txtSituacaoPedido, 14)}}}),
                    ui::Stretch()}),
           ui::Row({ui::Fields({linhas[0],
                                linhas[1],
                                linhas[2],
                                linhas[3],
                                {CheckBox1, {ui::Chars(entrega, 10)}}}),
                    ui::Fields(
                        {linhas[4],
                         linhas[5],
                         linhas[6],
                         linhas[7],
                         {"lblPedidoCliente", "Pedido Cliente", {ui::Chars(pedidoCliente, 12)}}})}),
           Panel_EquipeVenda, pnlNotaDevolucao, pnlNumeroReservado}));

  // Credit situation of the customer.
  gbSituacaoCliente = new ui::GroupBox("gbSituacaoCliente", "Situação do Cliente ", Client());
  std::vector<ui::Field> credito;
  // Makes two labels per credit line, customer on the left and chain on the right, and stores them
  // in Credito under the names from the table, so the code that fills in the figures can find
  // them.
  for (const auto& l : kLinhasCredito) {
    auto* c = new ui::Label(l[1], "", gbSituacaoCliente);
    auto* r = new ui::Label(l[2], "", gbSituacaoCliente);
    c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Credito[l[1]] = c;
    Credito[l[2]] = r;
    credito.push_back({std::string("lbl") + l[1], l[0], {ui::Chars(c, 14), ui::Chars(r, 14)}});
  }
  // These two span both columns, 28 characters against twice 14, and wrap because they hold text
  // instead of a figure.
  for (const char* nome : {"DBText6", "dbSitVencimento"}) {
    Credito[nome] = new ui::Label(nome, "", gbSituacaoCliente);
    Credito[nome]->setWordWrap(true);
  }
  Label20 = new ui::Label("Label20", "Limite p/ Pedido", gbSituacaoCliente);
  // Replaces the line the loop made for the last row, so that its caption is a label the form
  // keeps in a member and not one created by the layout. The two value labels are the same as
  // before.
  credito.back() = {
      Label20,
      {ui::Chars(Credito["dbLimitePedidoC"], 14), ui::Chars(Credito["dbLimitePedidoR"], 14)}};
  credito.push_back({"lblDBText6", "Situação Cliente", {ui::Chars(Credito["DBText6"], 28)}});
  credito.push_back({"lblVencimentos", "Vencimentos", {ui::Chars(Credito["dbSitVencimento"], 28)}});
  // The card payment's situation, for orders paid by credit card.
  pnlSituacaoPagamento = new ui::Panel("pnlSituacaoPagamento", gbSituacaoCliente);
  // btnSituacaoPagamento is created and assigned inside the layout expression, so it has no value
  // before this statement; its click handler can be set only afterwards.
  ui::Lay(pnlSituacaoPagamento,
          ui::Fields(
              {{"lblSituacaoPagamento",
                "Situação Pagamento",
                {ui::Chars(Texto(ds, "DBText10", "DESCRICAO_CARTAO_SITUACAO", pnlSituacaoPagamento),
                           28),
                 btnSituacaoPagamento =
                     new ui::SpeedButton("btnSituacaoPagamento", "...", pnlSituacaoPagamento,
                                         "Consultar Histórico das Transações de Pagamento")}}}));
  btnSituacaoPagamento->OnClick = [this] { RunAction([this] { btnSituacaoPagamentoClick(); }); };
  // The snapshot's remark and its refresh, for companies that check orders against snapshots.
  dbObsAtualizacaoLimiteCredito =
      new ui::Label("dbObsAtualizacaoLimiteCredito", "", gbSituacaoCliente);
  dbObsAtualizacaoLimiteCredito->setWordWrap(true);
  btnAtualizaLimiteCredito =
      new ui::Button("btnAtualizaLimiteCredito", "Atualizar", gbSituacaoCliente);
  btnAtualizaLimiteCredito->setToolTip("Atualizar Situação do Cliente");
  btnAtualizaLimiteCredito->OnClick = [this] {
    RunAction([this] { btnAtualizaLimiteCreditoClick(); });
  };
  B_SolicitaCredito = new ui::Button("B_SolicitaCredito", "Solicitar &Crédito", gbSituacaoCliente);
  B_SolicitaCredito->OnClick = [this] { RunAction([this] { B_SolicitaCreditoClick(); }); };
  auto* colunas = new ui::Label("lblColunas", "Cliente / Rede", gbSituacaoCliente);
  pnlLogoAnaliseCredito = new ui::Panel("pnlLogoAnaliseCredito", gbSituacaoCliente);
  imgFoto = new ui::Label("imgFoto", "", pnlLogoAnaliseCredito);
  imgFoto->setFixedSize(160, 48);
  imgFoto->setAlignment(Qt::AlignCenter);
  ui::Lay(pnlLogoAnaliseCredito, ui::Row({imgFoto, ui::Stretch()}));
  // Hidden at first; the panel takes part in the layout below, so showing it later needs no new
  // arrangement.
  pnlLogoAnaliseCredito->setVisible(false);
  // Uses the lines by index: six from kLinhasCredito and the two text lines added after them. A
  // row added to the table would not appear here until its index is added to this list.
  ui::Lay(gbSituacaoCliente,
          ui::Column({colunas,
                      ui::Fields({credito[0], credito[1], credito[2], credito[3], credito[4],
                                  credito[5], credito[6], credito[7]}),
                      pnlSituacaoPagamento,
                      ui::Row({ui::Grow(dbObsAtualizacaoLimiteCredito), btnAtualizaLimiteCredito}),
                      B_SolicitaCredito, pnlLogoAnaliseCredito, ui::Stretch()}));

  // Tabs.
  PageControl1 = new QTabWidget(Client());
  PageControl1->setObjectName("PageControl1");
  // The pages are created without a parent because addTab hands them to the tab widget, which then
  // owns them.
  auto* produtos = new ui::Panel("Tab_Produto", nullptr);
  cxGridItensDBTV = new ui::DBGrid("cxGridItensDBTV", produtos);
  cxGridItensDBTV->SetDataSource(&DSQ_Item_Pedido);
  cxGridItensDBTV->SetColumns(
      {Coluna("colProduto", "CODIGO_PRODUTO", "Produto", 0, ""),
       Coluna("colNome", "NOME", "Descrição", 260, ""),
       Coluna("colNumItens", "QUANTIDADE_ITEM_FATOR", "Nº Itens", 0, ",##0"),
       Coluna("colQuantidade", "QUANTIDADE", "Quantidade", 0, "###,##0.000"),
       Coluna("colPeso", "PESO_ITEM", "Peso", 0, "###,##0.000"),
       Coluna("colUnd", "TIPO_UNIDADE_MEDIDA", "Und", 0, ""),
       Coluna("colUnitario", "VALOR_UNITARIO", "Unitário", 0, "###,##0.0000"),
       Coluna("colPrecoMinimo", "PRECO_MINIMO", "Preço Mínimo", 0, ""),
       Coluna("colTotal", "VALOR_TOTAL", "Total", 0, "#,###,###,##0.00"),
       Coluna("colQtdeOriginal", "QUANTIDADE_ORIGINAL", "Qtde Original", 0, "###,##0.000"),
       Coluna("colCodigoTabela", "NUMERO_TABELA", "Código", 0, ""),
       Coluna("colTabela", "DESCRICAO_TABELA", "Tabela de Preço", 160, "")});
  // Items are not edited in the grid. Adding, changing and removing go through the same methods
  // from the buttons, the double click and the menu, so the checks in the data set's events apply
  // to each way.
  cxGridItensDBTV->SetReadOnly(true);
  cxGridItensDBTV->OnDblClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  PopupMenu5 = new ui::PopupMenu("PopupMenu5", this);
  Adiciona2 = PopupMenu5->Add("Adiciona2", "&Adiciona", QKeySequence(Qt::Key_Insert),
                              [this] { RunAction([this] { B_AdicionaClick(); }); });
  Modifica2 = PopupMenu5->Add("Modifica2", "&Modifica", QKeySequence("Ctrl+Return"));
  Exclui2 = PopupMenu5->Add("Exclui2", "Exclui", QKeySequence("Ctrl+Del"),
                            [this] { RunAction([this] { B_ExcluiClick(); }); });
  PopupMenu5->AddSeparator("N1");
  ListadeCortesdeProdutos1 =
      PopupMenu5->Add("ListadeCortesdeProdutos1", "Lista de Cortes de Produtos", QKeySequence(),
                      [this] { RunAction([this] { btnListaCortesProdutosClick(); }); });
  CortarProduto1 = PopupMenu5->Add("CortarProduto1", "Cortar Produto", QKeySequence(), [this] {
    RunAction([this] { btnCortarProdutoPedidoClick(); });
  });
  PopupMenu5->AddSeparator("N2");
  IncluirProdutodoBoletimOcorrncia1 =
      PopupMenu5->Add("IncluirProdutodoBoletimOcorrncia1", "Incluir Produto do Boletim Ocorrência");
  IncluirProdutoComposio1 =
      PopupMenu5->Add("IncluirProdutoComposio1", "Incluir Produto Composição");
  // The two entries exist in the menu but are neither shown nor usable. Disabling them as well as
  // hiding them keeps them out of reach by other means than the mouse.
  for (ui::MenuItem* i : {IncluirProdutodoBoletimOcorrncia1, IncluirProdutoComposio1}) {
    i->setVisible(false);
    i->setEnabled(false);
  }
  cxGridItensDBTV->Popup = PopupMenu5;
  auto* painel = new ui::Panel("Panel2", produtos);
  B_Adiciona = new ui::Button("B_Adiciona", "&Adiciona", painel);
  B_Altera = new ui::Button("B_Altera", "&Modifica", painel);
  B_Exclui = new ui::Button("B_Exclui", "E&xclui", painel);
  B_Adiciona->setToolTip("Inclui Itens Pedido");
  B_Altera->setToolTip("Altera Itens Pedido");
  B_Exclui->setToolTip("Exclui Itens Pedido");
  B_Adiciona->OnClick = [this] { RunAction([this] { B_AdicionaClick(); }); };
  B_Altera->OnClick = [this] { RunAction([this] { B_AlteraClick(); }); };
  B_Exclui->OnClick = [this] { RunAction([this] { B_ExcluiClick(); }); };
  lblPeso = new ui::Label("lblPeso", "", painel);
  // Cancelled items red, items cut whole green, prices below the minimum red for users who
  // release prices.
  cxGridItensDBTV->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    // coresItens_ is read by row position, so it has to follow the order of the rows. A position
    // outside the vector, or an invalid colour, leaves the text in the grid's default colour; this
    // covers moments when the grid paints before the colours have been worked out.
    if (posicao >= 0 && posicao < static_cast<int>(coresItens_.size()) &&
        coresItens_[posicao].isValid())
      texto = coresItens_[posicao];
  };
  pnlMensagemGrid = new ui::Label(
      "pnlMensagemGrid", "* Preço unitário venda menor que o preço mínimo permitido", produtos);
  pnlMensagemGrid->setStyleSheet("color: red;");
  pnlMensagemGrid->setVisible(false);
  btnLiberarPrecoVenda = new ui::Button("btnLiberarPrecoVenda", "Liberar Preço de Venda", painel);
  btnLiberarPrecoVenda->OnClick = [this] { RunAction([this] { btnLiberarPrecoVendaClick(); }); };
  // Created together with the form and owned by it.
  F_LiberacaoPreco = ui::CreateForm<TF_LiberacaoPreco>(conn_, this);
  btnListaCortesProdutos = new ui::Button("btnListaCortesProdutos", "Lista de Cortes", painel);
  btnListaCortesProdutos->setToolTip("Lista de Cortes de Produtos");
  btnListaCortesProdutos->OnClick = [this] {
    RunAction([this] { btnListaCortesProdutosClick(); });
  };
  btnCortarProdutoPedido = new ui::Button("btnCortarProdutoPedido", "Cortar Produto", painel);
  btnCortarProdutoPedido->setToolTip("Cortar Produto do Pedido");
  btnCortarProdutoPedido->OnClick = [this] {
    RunAction([this] { btnCortarProdutoPedidoClick(); });
  };
  ckbDistribuicaoRede = new ui::CheckBox("ckbDistribuicaoRede", "Distribuição Rede", painel);
  QObject::connect(ckbDistribuicaoRede, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { ckbDistribuicaoRedeClick(); }); });
  ui::Lay(painel,
          ui::Row({B_Adiciona, B_Altera, B_Exclui, btnListaCortesProdutos, btnCortarProdutoPedido,
                   btnLiberarPrecoVenda, ckbDistribuicaoRede, ui::Stretch(), lblPeso}));
  gbQtdeNegociadaMixProduto = new ui::GroupBox(
      "gbQtdeNegociadaMixProduto", "Quantidade Negociada Por Pedido (Mix de Produtos)", produtos);
  ui::DBEdit* prevista =
      Edit(Edits, ds, "edtQuantidadePrevista", "QUANTIDADE_PREVISTA", gbQtdeNegociadaMixProduto);
  // Leaving the planned quantity runs its exit method through SaiDoCampo. The value matters for
  // the items: BeforeInsert refuses a new one while this quantity is zero or blank and the price
  // table negotiates by order.
  prevista->OnExit = [this, prevista] {
    SaiDoCampo(prevista, &TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit);
  };
  DBText9 = Texto(ds, "DBText9", "RESTANTE_MIX_PRODUTO", gbQtdeNegociadaMixProduto);
  btnCalcular = new ui::Button("btnCalcular", "&Calcular", gbQtdeNegociadaMixProduto);
  btnCalcular->setToolTip("Calcula Preço Mínimo para os itens do pedido");
  btnCalcular->OnClick = [this] { RunAction([this] { btnCalcularClick(); }); };
  ui::Lay(gbQtdeNegociadaMixProduto,
          ui::Row({ui::Fields(
                       {{"lblQuantidadePrevista", "Quantidade Prevista", {ui::Chars(prevista, 10)}},
                        {"lblRestante", "Restante", {ui::Chars(DBText9, 10)}}}),
                   btnCalcular, ui::Stretch()}));
  // The four observation boxes share the panel's width equally (the invoice body and billing
  // ones only when the company shows them).
  auto* pnObs = new ui::Panel("pnObervacao", produtos);
  // Creates a titled box with a memo bound to the given column and returns both, so the caller can
  // keep whichever it needs.
  auto observacao = [&](const char* caixa, const char* titulo, const char* memo,
                        const char* coluna) {
    auto* gb = new ui::GroupBox(caixa, titulo, pnObs);
    auto* m = new ui::DBMemo(memo, gb);
    m->SetDataSource(ds);
    m->SetDataField(coluna);
    ui::Lay(gb, ui::Column({m}));
    return std::pair{gb, m};
  };
  ui::GroupBox* gbPed;
  ui::GroupBox* gbExp;
  // std::tie assigns the pair to existing variables. The boxes for the order and for shipping go
  // to locals, because here they serve the layout alone; the other two boxes are members, since
  // they can be shown or hidden per company.
  std::tie(gbPed, DBMemo5) =
      observacao("gbObservacaoPedido", " Observações do Pedido ", "DBMemo5", "OBSERVACAO_PEDIDO");
  std::tie(gbExp, DBMemo1) =
      observacao("gbObservacaoExpedicao", " Observações de Expedição ", "DBMemo1", "OBSERVACAO");
  std::tie(gbObservacaoCorpoNota, DBMemo2) = observacao(
      "gbObservacaoCorpoNota", " Observações Corpo da Nota ", "DBMemo2", "OBSERVACAO_CORPO_NOTA");
  std::tie(gbObservacaoFaturamento, DBMemo3) = observacao(
      "gbObservacaoFaturamento", " Observações Faturamento", "DBMemo3", "OBSERVACAO_NOTA");
  ui::Lay(pnObs, ui::Row({ui::Grow(gbPed), ui::Grow(gbExp), ui::Grow(gbObservacaoCorpoNota),
                          ui::Grow(gbObservacaoFaturamento)}));
  // Limits the notes so that the items grid, which grows, takes the remaining height of the tab.
  pnObs->setMaximumHeight(110);
  ui::Lay(produtos, ui::Column({gbQtdeNegociadaMixProduto, ui::Grow(cxGridItensDBTV),
                                pnlMensagemGrid, painel, pnObs}));
  PageControl1->addTab(produtos, "&Produtos");

  auto* descontos = new ui::Panel("TabSheet1", nullptr);
  TabSheet1 = descontos;
  Label34 = new ui::Label("Label34", "* Desconto referênte ao Suframa", descontos);
  // The three discounts are percentages, as the signs beside them tell. Left blank, they are
  // written as 0 by the defaults in Valor.
  ui::Lay(descontos,
          ui::Column(
              {ui::Fields(
                   {{"Label14",
                     "Desconto Promocional",
                     {ui::Chars(Edit(Edits, ds, "DBEdit2", "DESCONTO_PROMOCIONAL", descontos), 8),
                      ui::Caption("Label19", "%")}},
                    {"Label15",
                     "Desconto Especial",
                     {ui::Chars(Edit(Edits, ds, "DBEdit7", "DESCONTO_ESPECIAL", descontos), 8),
                      ui::Caption("Label21", "%")}},
                    {"Label16",
                     "Desconto Financeiro",
                     {ui::Chars(Edit(Edits, ds, "DBEdit8", "DESCONTO_DUPLICATA", descontos), 8),
                      ui::Caption("Label22", "%")}}}),
               Label34, ui::Stretch()}));
  PageControl1->addTab(descontos, "&Descontos");

  auto* entregaTab = new ui::Panel("Tab_LocalEntrega", nullptr);
  // The delivery tab holds a second set of tabs: the place of delivery, and the history of
  // redeliveries.
  PgC_LocalEntrega = new QTabWidget(entregaTab);
  PgC_LocalEntrega->setObjectName("PgC_LocalEntrega");
  auto* local = new ui::Panel("TbS_Local", nullptr);
  TbS_HistoricoReentrega = new ui::Panel("TbS_HistoricoReentrega", nullptr);
  auto* historico = new ui::DBGrid("cxGrid_HistoricoReentrega", TbS_HistoricoReentrega);
  historico->SetDataSource(&DS_HistoricoReentrega);
  historico->SetColumns(
      {Coluna("colReentregaRomaneio", "SEQUENCIAL_ROMANEIO_REENTREGA", "Romaneio", 0, ""),
       Coluna("colReentregaBoletim", "ID_BOLETIM_OCORRENCIA_DEV", "Boletim", 0, ""),
       Coluna("colReentregaMotivo", "MOTIVO_OCORRENCIA", "Motivo Ocorrência", 240, ""),
       Coluna("colReentregaObservacao", "OBSERVACAO", "Observação", 260, ""),
       Coluna("colReentregaUsuario", "USUARIO", "Usuário", 0, ""),
       Coluna("colReentregaData", "DATA", "Data", 0, "")});
  historico->SetReadOnly(true);
  ui::Lay(TbS_HistoricoReentrega, ui::Column({ui::Grow(historico)}));
  // Sets the text only; the query is opened elsewhere, once there is an order whose key can fill
  // its parameter.
  Q_HistoricoReentrega.SQL.SetText(kHistoricoReentrega);
  check_enderecoprincipal =
      new ui::CheckBox("check_enderecoprincipal", "Endereço Principal", local);
  check_outro = new ui::CheckBox("check_outro", "Outro", local);
  // As with the delivery date, both boxes react to the user's click alone. One method can
  // therefore set the other box without starting that box's handler.
  QObject::connect(check_enderecoprincipal, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { check_enderecoprincipalClick(); }); });
  QObject::connect(check_outro, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { check_outroClick(); }); });
  B_Local_Entrega = new ui::SpeedButton("B_Local_Entrega", "...", local);
  B_Local_Entrega->OnClick = [this] { RunAction([this] { B_Local_EntregaClick(); }); };
  // The ten address labels are created in one go under the tab and stored by name. The first five
  // then move into the customer's address group, because a widget has to be a child of the box
  // that lays it out; the other five stay with the chosen place of delivery.
  for (const char* nome : {"DBText25", "DBText26", "DBText27", "DBText28", "DBText29",
                           "lb_local_entrega", "lb_bairro_local_entrega", "lb_cidade_local_entrega",
                           "lb_cep_local_entrega", "lb_uf_local_entrega"})
    LocalEntrega[nome] = new ui::Label(nome, "", local);
  auto* principal = new ui::GroupBox("gbEnderecoPrincipal", " Endereço do Cliente ", local);
  for (const char* nome : {"DBText25", "DBText26", "DBText27", "DBText28", "DBText29"})
    LocalEntrega[nome]->setParent(principal);
  ui::Lay(principal,
          ui::Column({LocalEntrega["DBText25"], LocalEntrega["DBText26"], LocalEntrega["DBText27"],
                      LocalEntrega["DBText28"], LocalEntrega["DBText29"]}));
  ui::DBEdit* lookupLocal = Edit(Edits, ds, "DBLookupComboBox2", "SEQUENCIAL_LOCAL_ENTREGA", local);
  lookupLocal->OnExit = [this] { RunAction([this] { DBLookupComboBox2Exit(); }); };
  ui::Lay(local,
          ui::Column({ui::Row({check_enderecoprincipal, check_outro, ui::Stretch()}), principal,
                      ui::Fields({{"lblLocal",
                                   "Local de Entrega",
                                   {ui::Chars(lookupLocal, 8), B_Local_Entrega,
                                    ui::Chars(LocalEntrega["lb_local_entrega"], 60)}},
                                  {"lblBairroLocal",
                                   "",
                                   {ui::Chars(LocalEntrega["lb_bairro_local_entrega"], 40),
                                    ui::Chars(LocalEntrega["lb_cidade_local_entrega"], 40)}},
                                  {"lblCepLocal",
                                   "",
                                   {ui::Chars(LocalEntrega["lb_cep_local_entrega"], 20),
                                    ui::Chars(LocalEntrega["lb_uf_local_entrega"], 10)}}}),
                      ui::Stretch()}));
  ui::Lay(entregaTab, ui::Column({ui::Grow(PgC_LocalEntrega)}));
  PgC_LocalEntrega->addTab(local, "Local");
  PgC_LocalEntrega->addTab(TbS_HistoricoReentrega, "Histórico Reentrega");
  PageControl1->addTab(entregaTab, "&Entrega");

  auto* fretes = new ui::Panel("TabFretes", nullptr);
  chkCobrarFrete = new ui::DBCheckBox("chkCobrarFrete", "Cobrar Frete do Cliente", fretes);
  // Bound straight to the order's column. The separate click handler connected near the end of the
  // constructor runs in addition to this binding.
  chkCobrarFrete->SetDataSource(ds);
  chkCobrarFrete->SetDataField("COBRAR_FRETE_VENDA");
  ui::Lay(
      fretes,
      ui::Column(
          {ui::Fields(
               {{"lblModalidade",
                 "Modalidade Frete",
                 {ui::Chars(
                      Edit(Edits, ds, "dblkModalidadeFrete", "CODIGO_MODALIDADE_FRETE", fretes), 4),
                  ui::Chars(Texto(ds, "DBTextModalidade", "DESC_MODALIDADE", fretes), 50)}},
                {"lblValorFrete",
                 "Valor do Frete ",
                 {ui::Chars(Edit(Edits, ds, "edtValorFrete", "VALOR_FRETE", fretes), 12)}}}),
           chkCobrarFrete, ui::Stretch()}));
  PageControl1->addTab(fretes, "&Fretes");

  Tab_Exp = new ui::Panel("Tab_Exp", nullptr);
  b_porto = new ui::SpeedButton("b_porto", "...", Tab_Exp);
  b_porto->OnClick = [this] { RunAction([this] { b_portoClick(); }); };
  ui::Lay(
      Tab_Exp,
      ui::Column(
          {ui::Fields(
               {{"lblPorto",
                 "Porto",
                 {ui::Chars(Edit(Edits, ds, "DBEdit14", "SEQUENCIAL_PORTO", Tab_Exp), 8), b_porto,
                  ui::Chars(Texto(ds, "DBTextPorto", "DESCRICAO_PORTO", Tab_Exp), 40)}}}),
           ui::Stretch()}));
  PageControl1->addTab(Tab_Exp, "E&xportação");

  tabRemessaContaOrdem = new ui::Panel("tabRemessaContaOrdem", nullptr);
  DBMemo6 = new ui::DBMemo("DBMemo6", tabRemessaContaOrdem);
  DBMemo6->SetDataSource(ds);
  DBMemo6->SetDataField("OBSERVACAO_NOTA_REMESSA");
  SpeedButton4 = new ui::SpeedButton("SpeedButton4", "...", tabRemessaContaOrdem);
  SpeedButton4->OnClick = [this] { RunAction([this] { SpeedButton4Click(); }); };
  // The remittance customer the tax registry reports inactive.
  tabRemessaContaOrdemPanelSituacaoSEFAZ =
      new ui::Panel("tabRemessaContaOrdemPanelSituacaoSEFAZ", tabRemessaContaOrdem);
  auto* negativado = new ui::Label("lblSituacaoSefazRemessa", "NEGATIVADO - INATIVO NA SEFAZ",
                                   tabRemessaContaOrdemPanelSituacaoSEFAZ);
  negativado->setStyleSheet("color: red; font-weight: bold;");
  ui::Lay(tabRemessaContaOrdemPanelSituacaoSEFAZ,
          ui::Row({ui::Caption("lblSituacaoSefaz", "Situação SEFAZ"), negativado, ui::Stretch()}));
  // Starts hidden, so the red notice does not appear before a customer's situation is known.
  tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
  ui::Lay(tabRemessaContaOrdem,
          ui::Column({ui::Fields({{"lblClienteRemessa",
                                   "Cliente",
                                   {ui::Chars(Edit(Edits, ds, "DBEdit15", "CODIGO_CLIENTE_REMESSA",
                                                   tabRemessaContaOrdem),
                                              8),
                                    SpeedButton4,
                                    ui::Chars(Texto(ds, "DBTextRemessa", "RAZAO_CLIENTE_REMESSA",
                                                    tabRemessaContaOrdem),
                                              50)}}}),
                      tabRemessaContaOrdemPanelSituacaoSEFAZ,
                      ui::Caption("lblObsRemessa", "Observação Dados Adic. Nota Remessa"),
                      ui::Grow(DBMemo6), ui::Stretch()}));
  PageControl1->addTab(tabRemessaContaOrdem, "Remessa por Conta e Ordem");

  // The items a store-chain order distributes (the stores' columns come with the chain's
  // distribution).
  tabDistribuicaoRede = new ui::Panel("tabDistribuicaoRede", nullptr);
  cxGridDistribuicaoRede = new ui::DBGrid("cxGridDistribuicaoRede", tabDistribuicaoRede);
  cxGridDistribuicaoRede->SetDataSource(&DS_ItemDistribuicaoRede);
  cxGridDistribuicaoRede->setMinimumWidth(531);
  btnDestinos = new ui::Button("btnDestinos", "Destinos", tabDistribuicaoRede);
  btnDestinos->setToolTip("Adicionar Clientes Distribuição");
  btnDestinos->OnClick = [this] { RunAction([this] { btnDestinosClick(); }); };
  ui::Lay(tabDistribuicaoRede,
          ui::Column({ui::Row({btnDestinos, ui::Stretch()}), ui::Grow(cxGridDistribuicaoRede)}));
  Q_ItemDistribuicaoRede.SQL.SetText(pedido::SqlItensDistribuicao());
  // The distribution has its own cached updates, apart from those of the items, although both show
  // the same order.
  Q_ItemDistribuicaoRede.SetCachedUpdates(true);
  Q_ItemDistribuicaoRede.SetUpdateObject(&UPD_ItemDistribuicaoRede);
  UPD_ItemDistribuicaoRede.ModifySQL.SetText(pedido::SqlAlteraDistribuicao());
  // A quantity that would take the distributed total past the item's is refused in its cell.
  Q_ItemDistribuicaoRede.AfterOpen = [this](data::DataSet&) {
    // The handlers are set after opening because the fields are looked up by name in the open
    // query. Stores are numbered from 1, and n is copied into the handler so that each field knows
    // its own store.
    for (int n = 1; n <= pedido::kLojasDistribuicao; ++n)
      Q_ItemDistribuicaoRede.FieldByName("QUANTIDADE_" + std::to_string(n)).OnValidate =
          [this, n](data::Field& f) {
            // The value being typed is passed with its store number, because the field may still
            // hold the old one. With 100 on the item, 60 for the first store and 30 for the
            // second, typing 50 for the second gives 110, which is above 100: the message appears
            // and Abort refuses the value.
            if (calculaTotalDistribuido(f.Value(), n) >
                Num(Q_ItemDistribuicaoRede.FieldByName("QUANTIDADE").Value())) {
              ui::MessageDlg(pedido::kDistribuicaoExcedida, ui::MsgDlgType::Error,
                             {ui::ModalResult::Ok});
              Abort();
            }
          };
  };
  Q_ItemDistribuicaoRede.BeforePost = [this](data::DataSet&) {
    // Checks the row once more as a whole, this time with store number 0, which matches no store,
    // so the total comes from the row's own values. A total equal to the item's quantity is
    // accepted. The total is then stored in the row before it is posted.
    const double total = calculaTotalDistribuido(Variant(), 0);
    if (Num(Q_ItemDistribuicaoRede.FieldByName("QUANTIDADE").Value()) < total) {
      ui::MessageDlg(pedido::kDistribuicaoExcedida, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
    Q_ItemDistribuicaoRede.FieldByName("TOTAL_DISTRIBUIDO").SetAsFloat(total);
  };
  // Each row's quantities are written as soon as the row is posted.
  Q_ItemDistribuicaoRede.AfterPost = [this](data::DataSet&) {
    // The rows are written in a transaction of their own. CommitUpdates comes after the database
    // commit: if the write or the commit throws, the change stays pending in the cache instead of
    // being marked as written.
    db::Transaction t(conn_);
    Q_ItemDistribuicaoRede.ApplyUpdates();
    t.Commit();
    Q_ItemDistribuicaoRede.CommitUpdates();
  };
  PageControl1->addTab(tabDistribuicaoRede, "Distribuição Rede");

  tabComissao = new ui::Panel("tabComissao", nullptr);
  cxGridComissao = new ui::DBGrid("cxGridComissao", tabComissao);
  cxGridComissao->SetDataSource(&DS_ItemComissao);
  cxGridComissao->SetColumns(
      {Coluna("colComDataCriacao", "DATA_CRIACAO", "Data Criação", 0, ""),
       Coluna("colComDataLiberacao", "DATA_LIBERACAO", "Data Liberação", 0, ""),
       Coluna("colComEspecie", "NOME", "Espécie", 200, ""),
       Coluna("colComOperacao", "OPERACAO", "Operação", 0, ""),
       Coluna("colComDocumento", "DOCUMENTO", "Documento", 0, ""),
       Coluna("colComTitulo", "SEQUENCIAL_TITULO_LIBERACAO", "Título Liberação", 0, ""),
       Coluna("colComBase", "VALOR_BASE", "Valor Base", 0, "###,###0.00"),
       Coluna("colComAliquota", "ALIQUOTA_COMISSAO", "Aliquota (%)", 0, "###,###0.00"),
       Coluna("colComValor", "VALOR_COMISSAO", "Valor Comissão", 0, "###,###0.00")});
  cxGridComissao->SetReadOnly(true);
  lblTotalComissao = new ui::Label("lblTotalComissao", "", tabComissao);
  ui::Lay(tabComissao, ui::Column({ui::Grow(cxGridComissao), lblTotalComissao}));
  PageControl1->addTab(tabComissao, "Comissão");
  // The balance of the commissions comes as a column repeated on each row, worked out by a
  // subquery over the order: credits of 100 and a debit of 30 give 70.
  Q_ItemComissao.SQL.SetText(kComissoes);
  // Connected after the tabs have been added. Adding the first tab to a QTabWidget raises
  // currentChanged, so an earlier connection would run PageControl1Change on a form still under
  // construction.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                   [this](int) { RunAction([this] { PageControl1Change(); }); });

  gbConsultaSefaz = new ui::GroupBox("gbConsultaSefaz", "Situação Sefaz ", Client());
  txtSituacaoConsultaSefaz = new ui::Label("txtSituacaoConsultaSefaz", "", gbConsultaSefaz);
  btnHabilitaPedido = new ui::Button("btnHabilitaPedido", "&Habilitar Pedido", gbConsultaSefaz);
  btnHabilitaPedido->OnClick = [this] { RunAction([this] { btnHabilitaPedidoClick(); }); };
  ui::Lay(gbConsultaSefaz, ui::Row({ui::Grow(txtSituacaoConsultaSefaz), btnHabilitaPedido}));
  ui::Lay(
      Client(),
      ui::Column({ui::Row({ui::Grow(cabecalho), ui::Column({gbSituacaoCliente, gbConsultaSefaz})}),
                  ui::Grow(PageControl1)}));

  // These edits were created inside layout expressions without a variable of their own, so their
  // handlers are attached here through the map.
  Edits.at("dblkModalidadeFrete")->OnExit = [this] {
    RunAction([this] { dblkModalidadeFreteCloseUp(); });
  };
  Edits.at("DBEdit14")->OnExit = [this] { RunAction([this] { DBEdit14Exit(); }); };
  Edits.at("DBEdit15")->OnExit = [this] { RunAction([this] { DBEdit15Exit(); }); };
  // Declares each code of the table on the order's data set, with its lookup table and the
  // description column that goes with it. This needs the columns to carry the names used in
  // kPedido.
  for (const auto& c : kCodigos)
    DeclaraCodigo(conn_, Q_Pedido, c.Coluna, c.Legenda, c.Tabela, c.Chave, ChaveCodigo::Campo,
                  {c.Descricao});
  // Tab follows the screen: the number and date on top, down the first column of the header,
  // then the second.
  const auto e = [this](const char* nome) -> QWidget* { return Edits.at(nome); };
  // Names the header edits in the wanted order. The search buttons and descriptions are not in the
  // list.
  ui::TabOrder({e("DBEditNumero"), e("DBEditEmissao"), e("DBEdit1"), e("DBEdit4"), e("DBEdit9"),
                e("DBEdit3"), e("RadiveDBDateTimeEdit1"), e("DBEdit5"), e("DBEdit6"), e("DBEdit11"),
                e("DBEditRegiao"), e("DBEdit12")});
  QObject::connect(chkCobrarFrete, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { cxDBCheckBox1PropertiesChange(); }); });
  // F3 in an edit clicks the search button beside it (when it is enabled, but the remittance
  // customer's); Escape in the customer goes back to the representative.
  const std::pair<const char*, ui::SpeedButton*> f3[] = {
      {"DBEdit1", Botoes.at("b_representante")},
      {"DBEdit4", B_Cliente},
      {"DBEdit9", Botoes.at("b_secao")},
      {"DBEdit3", B_Categoria},
      {"DBEdit5", Botoes.at("B_TabelaPreco")},
      {"DBEdit6", Botoes.at("B_CondicaoPagamento")},
      {"DBEdit11", Botoes.at("B_EspeciePagamento")},
      {"dbEquipeVenda", Botoes.at("b_EquipeVenda")},
      {"DBEdit14", b_porto},
      {"DBEdit15", SpeedButton4},
      {"DBNotaDevolucao", b_nota_dev}};
  // The binding is copied to b because the handler outlives the loop. The remittance customer's
  // button answers F3 even while disabled; for the others a disabled button makes F3 do nothing.
  for (const auto& [edit, botao] : f3) {
    ui::SpeedButton* b = botao;
    const bool sempre = std::string(edit) == "DBEdit15";
    Edits.at(edit)->OnKeyDown = [this, b, sempre](int& key, int) {
      if (key == Qt::Key_F3 && (sempre || b->isEnabled())) {
        // Zeroing the key marks it as used, so it has no further effect after the search has been
        // opened.
        key = 0;
        b->Click();
      } else if (key == Qt::Key_Escape && b == B_Cliente) {
        key = 0;
        Edits.at("DBEdit1")->setFocus();
      }
    };
  }
  Q_Item_Pedido.SQL.SetText(kItens);
  // Items use cached updates like the order, which lets AfterPost write both together. The three
  // statements below cover insertion, change and removal.
  Q_Item_Pedido.SetCachedUpdates(true);
  Q_Item_Pedido.SetUpdateObject(&UpdQ_Item_Pedido);
  UpdQ_Item_Pedido.InsertSQL.SetText(kInsereItem);
  UpdQ_Item_Pedido.ModifySQL.SetText(kAlteraItem);
  // Removes the item by the key it was loaded with, the same rule as in kAlteraItem.
  UpdQ_Item_Pedido.DeleteSQL.SetText(
      "DELETE /*PRG#270*/ FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = "
      ":OLD_SEQUENCIAL_ITEM_PEDIDO");
  Q_Item_Pedido.BeforeEdit = [this](data::DataSet&) {
    // Remembers the item's total as it stood before the edit, since the record is about to change.
    // A new item sets it to 0 in OnNewRecord, having had no earlier total.
    valorAntes_ = Num(Q_Item_Pedido.FieldByName("VALOR_TOTAL").Value());
  };
  Q_Item_Pedido.OnNewRecord = [this](data::DataSet&) {
    valorAntes_ = 0;
    // The key is taken from the sequence as soon as the item is started, so it is known before the
    // row is written, and the distribution row can be created with it. An item that is given up
    // leaves a gap in the numbers, which is harmless.
    Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO")
        .SetValue(conn_.SelectValue("SELECT KAPRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL"));
    Q_Item_Pedido.FieldByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("UN");
    // Under the company's simplified manual shipping, and for a replacement of returned goods,
    // an item is shipped by hand.
    const bool manual =
        Parametro("EXPEDICAO_MANUAL_SIMPLIFICADA") == 1 || !pnlNotaDevolucao->isHidden();
    // isHidden reports whether the panel itself was hidden. isVisible would also be false while
    // the form around it is not on screen, and a replacement order would then take the wrong mode.
    Q_Item_Pedido.FieldByName("MODO_EMBARQUE").SetAsString(manual ? "B" : "L");
    Q_Item_Pedido.FieldByName("EXPEDIDO_ITEM").SetAsFloat(0);
    Q_Item_Pedido.FieldByName("ID_CAMPANHA_FIFO").SetAsFloat(0);
  };
  Q_Item_Pedido.BeforeInsert = [this](data::DataSet&) {
    // Both refusals stand in BeforeInsert, ahead of the new record: Abort stops the insertion
    // before OnNewRecord runs, so no number is drawn from the sequence and no half-filled row is
    // left behind.
    if (Txt(Pedido("SITUACAO_SINTEGRA")) == "B") {
      ui::MessageDlg("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz",
                     ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
    // A blank planned quantity counts as 0 through Num and is refused like a zero.
    if (vExibirQtdeNegociadaMixProduto && Num(Pedido("QUANTIDADE_PREVISTA")) <= 0) {
      ui::MessageDlg(
          "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade "
          "Negociada por Pedido (Mix de Produtos) e não foi informado a Quantidade "
          "Prevista!",
          ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
  };
  Q_Item_Pedido.BeforePost = [this](data::DataSet&) { Q_Item_PedidoBeforePost(); };
  // Moving to another item can change whether cuts are possible, so the related controls are set
  // again for each current row.
  Q_Item_Pedido.AfterScroll = [this](data::DataSet&) { HabilitaCortes(); };
  Q_Item_Pedido.AfterPost = [this](data::DataSet&) {
    // The item and the order's new total are written together (in the item form's save when
    // it opened one).
    std::optional<db::Transaction> t;
    // Opens a transaction only when none is running. If the item form has already begun one, t
    // stays empty and the commit is left to that form, so its other writes and these succeed or
    // fail together.
    if (!conn_.InTransaction()) t.emplace(conn_);
    // The item goes first, then the order that carries the total, and last the distribution row,
    // which refers to the item by its key and so needs the item's row to be written already.
    Q_Item_Pedido.ApplyUpdates();
    Q_Pedido.ApplyUpdates();
    // An item of a distributed order gets its distribution row with the order's stores.
    if (Num(Pedido("DISTRIBUICAO_REDE")) == 1)
      pedido::LinhaDistribuicaoDoItem(conn_,
                                      Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value(),
                                      Pedido("SEQUENCIAL_PEDIDO"));
    // Commits only a transaction started here. When something above throws, this line is not
    // reached and the two CommitUpdates below do not run either, so the changes remain pending.
    if (t) t->Commit();
    // Applied once: a later post must not write these again.
    Q_Item_Pedido.CommitUpdates();
    // The order's cache needs the same treatment as the item's: without it, the next item would
    // send the order's earlier changes again.
    Q_Pedido.CommitUpdates();
    // The order stays in edit on the form; its condition is fixed once it has items.
    if (Q_Pedido.State() == data::DataSetState::Browse) Q_Pedido.Edit();
    // Runs after the writes, with the new item already in the data set, so that the payment
    // condition is set according to the items that now exist. The stock warning comes last, when
    // the data is already written, and so does not hold up the save.
    HabilitaCondicaoPagamento();
    vExecutouAtualizacaoLimiteCredCliente = false;
    AvisaEstoqueInsuficiente();
  };
}

// Opens an order for editing on behalf of a load list. The detail form works only together with an
// order list, so a list is created for the purpose and not shown here. It is declared before the
// detail form and therefore destroyed after it, which the reference held by the form requires.
void EditaPedidoDoRomaneio(db::Connection& conn, double empresa, double pedido, QWidget* owner) {
  lista::TF_DigitacaoPedido lista(conn, owner);
  lista.origem = "CA";
  // A company the user may not work with ends here with an error, before the detail form is
  // created.
  if (!lista.EscolheEmpresa(empresa))
    throw Exception("Empresa " + FormatFloat("0", empresa) + " não permitida ao usuário.");
  TF_DigitacaoPedidoDetalhe detalhe(conn, lista, owner);
  // Set before Abre, so that the flag already holds while the order is being loaded.
  detalhe.FEdicaoDoRomaneio = true;
  detalhe.Abre(Variant(pedido));
}

// Does nothing by itself. When this code is linked from a static library, a call to the function
// makes the linker take in this object file, and with it kRegistro below, whose construction
// registers the form.
void VinculaFormsPedido() {}

namespace {

// Opened as the order list opens it, over the list of the session's company: to change the
// order of that key, or, with key 0, for a new order.
const RegistraForm kRegistro("TF_DigitacaoPedidoDetalhe", {"SEQUENCIAL_PEDIDO"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               const double chave =
                                   ArgumentoNumero(argumentos, "SEQUENCIAL_PEDIDO");
                               lista::TF_DigitacaoPedido lista(conn);
                               // FormShow is called directly so that the list gets its starting
                               // state without being displayed; the detail form then finds it
                               // ready.
                               lista.FormShow();
                               TF_DigitacaoPedidoDetalhe detalhe(conn, lista);
                               // Key 0 becomes an empty Variant, which asks Abre for a new order;
                               // a key such as 1520 is passed on as that order's number in the
                               // database.
                               detalhe.Abre(chave == 0 ? Variant() : Variant(chave));
                             });

}  // namespace

}  // namespace kapro
