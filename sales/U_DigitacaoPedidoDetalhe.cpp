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
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Solicita_Alteracao_Limite_Credito.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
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

namespace kapro {

namespace {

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
    "THEN 'Não há' ELSE NULL END DESCR_VALOR_MIN_PARCELA, C.ID_ENTIDADE ID_ENTIDADE_CLIENTE_CAD, "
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
    "C.OPERACAO, C.DOCUMENTO, C.VALOR_BASE, C.ALIQUOTA ALIQUOTA_COMISSAO, C.VALOR_COMISSAO, "
    "(SELECT SUM(CASE WHEN X.OPERACAO = 'C' THEN X.VALOR_COMISSAO ELSE -X.VALOR_COMISSAO END) "
    "FROM KAPRO_FIN.CONTA_CORRENTE_AGENTE X WHERE X.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) "
    "VALOR_COMISSAO_TOTAL FROM KAPRO_FIN.CONTA_CORRENTE_AGENTE C "
    "WHERE C.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
    "ORDER BY C.DATA_CRIACAO, C.ID_CONTA_CORRENTE_AGENTE";

// The parameter of a column; a customer order number left blank is stored as "S/N", a market
// left blank as "I", and blank discounts, freight value, redelivery and platform flags as 0.
std::string Valor(const std::string& coluna) {
  if (coluna == "PEDIDO_CLIENTE") return "NVL(:PEDIDO_CLIENTE, 'S/N')";
  if (coluna == "MERCADO") return "NVL(:MERCADO, 'I')";
  for (const char* zero : {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA",
                           "VALOR_FRETE", "REENTREGA", "PEDIDO_PLATAFORMA"})
    if (coluna == zero) return "NVL(:" + coluna + ", 0)";
  return ":" + coluna;
}

std::string AlteraPedido() {
  std::string sql = "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO SET ";
  for (const char* c : kColunasPedido) sql += std::string(c) + " = " + Valor(c) + ", ";
  return sql +
         "USUARIO_ALTERACAO = USER, DATA_ALTERACAO = SYSDATE WHERE SEQUENCIAL_PEDIDO = "
         ":OLD_SEQUENCIAL_PEDIDO";
}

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
#define KAPRO_VALORES_ITEM_FORM                                                               \
  ", :DESCONTO, :COMISSAO, :PRODUTO_ENCOMENDA, :CODIGO_UNIDADE_MEDIDA, :OBSERVACAO, "         \
  ":NUMERO_DRAWNBACK, :PERMITE_CARREGAR_PRODUCAO_DIA, :DESATIVAR_CONTRATO, :ID_ORDEM_VENDA, " \
  ":ID_DESTINO_ABATE, :CODIGO_PRODUTO_FATURAMENTO, :UNIDADE_MEDIDA_FATURAMENTO, "             \
  ":QUANTIDADE_FATURAMENTO, :VALOR_UNITARIO_FATURAMENTO, :VALOR_TOTAL_FATURAMENTO, "          \
  ":CODIGO_PRODUTO_CLIENTE, :CODIGO_ITEM_PEDIDO_CLIENTE, :QUANTIDADE_AUXILIAR, "              \
  ":PESO_MINIMO_EXPEDICAO, NVL(:CAPOTE, 0)"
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

const char* const kAlteraItem =
    "UPDATE /*PRG#270*/ KAPRO_VEN.ITEM_PEDIDO SET CODIGO_PRODUTO = :CODIGO_PRODUTO, "
    "QUANTIDADE = :QUANTIDADE, TIPO_UNIDADE = :TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO = "
    ":VALOR_UNITARIO, VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA, VALOR_UNITARIO_MINIMO = "
    ":VALOR_UNITARIO_MINIMO, PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_TOTAL = "
    ":VALOR_TOTAL, PESO_LIQUIDO = :PESO_ITEM, MODO_EMBARQUE = :MODO_EMBARQUE, EXPEDIDO = "
    ":EXPEDIDO_ITEM, LIMITE_CREDITO_CLIENTE = :LIMITE_CREDITO_CLIENTE, SEQUENCIAL_TABELA_PRECO = "
    ":SEQUENCIAL_TABELA_PRECO, PESO_MEDIO_ESTOQUE = :PESO_MEDIO_ESTOQUE" KAPRO_ALTERA_ITEM_FORM
    " WHERE SEQUENCIAL_ITEM = :OLD_SEQUENCIAL_ITEM_PEDIDO";

ui::GridColumn Coluna(const char* nome, const char* campo, const char* titulo, int largura,
                      const char* formato) {
  ui::GridColumn c;
  c.Name = nome;
  c.FieldName = campo;
  c.Caption = titulo;
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

struct CampoPedido {
  const char* Controle;
  const char* Coluna;
  const char* Legenda;
  const char* Descricao;
};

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

const char* const kLinhasCredito[][3] = {
    {"Limite Crédito", "dbLimiteCreditoC", "dbLimiteCreditoR"},
    {"Tolerância Categ.", "dbTolLimiteCreditoC", "dbTolLimiteCreditoR"},
    {"Débito", "dbDebitoC", "dbDebitoR"},
    {"Pedidos Pendentes", "dbPedPendenteC", "dbPedPendenteR"},
    {"Saldo", "dbSaldoC", "dbSaldoR"},
    {"Limite p/ Pedido", "dbLimitePedidoC", "dbLimitePedidoR"},
};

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
  Q_Pedido.SetCachedUpdates(true);
  Q_Pedido.SetUpdateObject(&UPD_Pedido);
  UPD_Pedido.ModifySQL.SetText(AlteraPedido());
  UPD_Pedido.InsertSQL.SetText(InserePedido());
  // A new order takes the list's defaults and warnings; its save runs the list's checks on this
  // record, and the list's step after the post.
  Q_Pedido.AfterInsert = [this](data::DataSet&) {
    lista_.NovoPedido(Q_Pedido);
    vExibirQtdeNegociadaMixProduto = false;
    vQtdeNegociadaPorItem = false;
  };
  Q_Pedido.BeforePost = [this](data::DataSet&) {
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
  vCalculoFaturamento = Txt(LeConfiguracao(conn, "CALCULO_FATURAMENTO"));

  data::DataSource* ds = &DS_Pedido;
  B_FecharPedido = ToolBar1->AddButton("B_FecharPedido", "&Fechar", "Fechar / Reabrir o Pedido");
  B_FecharPedido->OnClick = [this] { RunAction([this] { B_FecharPedidoClick(); }); };
  // Leaving an open order checks its minimum value and the customer's purchase order first.
  OnCloseQuery = [this](bool& podeFechar) {
    sair = true;
    GravandoPedido = true;
    if (Num(Pedido("FECHADO")) != 1) {
      try {
        ValidaPedidoMinimo();
        ValidaPedidoCliente();
      } catch (const EAbort&) {
        podeFechar = false;
        return;
      }
    }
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
  for (const CampoPedido& c : kCabecalho) {
    ui::DBEdit* e = Edit(Edits, ds, c.Controle, c.Coluna, cabecalho);
    e->SetReadOnly(true);
    ui::DBText* d = Texto(ds, std::string("DBText") + c.Controle, c.Descricao, cabecalho);
    const std::string controle = c.Controle;
    ui::Field linha{
        std::string("lbl") + c.Controle, c.Legenda, {ui::Chars(e, 8), ui::Chars(d, 36)}};
    for (const auto& [edit, botao] : pesquisas) {
      if (controle != edit) continue;
      auto* b = new ui::SpeedButton(botao.first, "...", cabecalho);
      const auto clique = botao.second;
      b->OnClick = [this, clique] { RunAction([this, clique] { (this->*clique)(); }); };
      Botoes[botao.first] = b;
      linha = {std::string("lbl") + c.Controle, c.Legenda, {ui::Chars(e, 8), b, ui::Chars(d, 36)}};
    }
    linhas.push_back(linha);
  }
  B_Cliente = Botoes.at("B_Cliente");
  B_Categoria = Botoes.at("B_Categoria");
  // The sales team, when orders are typed by team.
  Panel_EquipeVenda = new ui::Panel("Panel_EquipeVenda", cabecalho);
  ui::DBEdit* equipe = Edit(Edits, ds, "dbEquipeVenda", "CODIGO_EQUIPE_VENDA", Panel_EquipeVenda);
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
  for (const auto& [controle, saida] : saidas)
    Edits.at(controle)->OnExit = [this, saida] { RunAction([this, saida] { (this->*saida)(); }); };
  ui::DBEdit* numero = Edit(Edits, ds, "DBEditNumero", "NUMERO_PEDIDO", cabecalho);
  numero->SetReadOnly(true);
  ui::DBEdit* emissao = Edit(Edits, ds, "DBEditEmissao", "DATA_EMISSAO", cabecalho);
  emissao->SetReadOnly(true);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Data Entrega", cabecalho);
  ui::DBEdit* entrega = Edit(Edits, ds, "RadiveDBDateTimeEdit1", "DATA_ENTREGA", cabecalho);
  entrega->OnExit = [this] { RunAction([this] { RadiveDBDateTimeEdit1Exit(); }); };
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
  notaDevolucao->OnExit = [this] { RunAction([this] { DBNotaDevolucaoExit(); }); };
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
  ui::Lay(cabecalho,
          ui::Column(
              {ui::Row({ui::Fields({linhas[0], linhas[1], linhas[2], linhas[3]}),
                        ui::Fields({linhas[4], linhas[5], linhas[6], linhas[7]}),
                        ui::Fields(
                            {{"lblNumero", "Número", {ui::Chars(numero, 10)}},
                             {"lblEmissao", "Emissão", {ui::Chars(emissao, 10)}},
                             {CheckBox1, {ui::Chars(entrega, 10)}},
                             {"lblPedidoCliente", "Pedido Cliente", {ui::Chars(pedidoCliente, 12)}},
                             {"lblSituacao", "Situação", {ui::Chars(txtSituacaoPedido, 14)}}})}),
               Panel_EquipeVenda, pnlNotaDevolucao, pnlNumeroReservado}));

  // Credit situation of the customer.
  gbSituacaoCliente = new ui::GroupBox("gbSituacaoCliente", "Situação do Cliente ", Client());
  std::vector<ui::Field> credito;
  for (const auto& l : kLinhasCredito) {
    auto* c = new ui::Label(l[1], "", gbSituacaoCliente);
    auto* r = new ui::Label(l[2], "", gbSituacaoCliente);
    c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Credito[l[1]] = c;
    Credito[l[2]] = r;
    credito.push_back({std::string("lbl") + l[1], l[0], {ui::Chars(c, 14), ui::Chars(r, 14)}});
  }
  for (const char* nome : {"DBText6", "dbSitVencimento"}) {
    Credito[nome] = new ui::Label(nome, "", gbSituacaoCliente);
    Credito[nome]->setWordWrap(true);
  }
  Label20 = new ui::Label("Label20", "Limite p/ Pedido", gbSituacaoCliente);
  credito.back() = {
      Label20,
      {ui::Chars(Credito["dbLimitePedidoC"], 14), ui::Chars(Credito["dbLimitePedidoR"], 14)}};
  credito.push_back({"lblDBText6", "Situação Cliente", {ui::Chars(Credito["DBText6"], 28)}});
  credito.push_back({"lblVencimentos", "Vencimentos", {ui::Chars(Credito["dbSitVencimento"], 28)}});
  // The card payment's situation, for orders paid by credit card.
  pnlSituacaoPagamento = new ui::Panel("pnlSituacaoPagamento", gbSituacaoCliente);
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
  pnlLogoAnaliseCredito->setVisible(false);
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
  prevista->OnExit = [this] { RunAction([this] { edtQuantidadePrevistaExit(); }); };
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
  pnObs->setMaximumHeight(110);
  ui::Lay(produtos, ui::Column({gbQtdeNegociadaMixProduto, ui::Grow(cxGridItensDBTV),
                                pnlMensagemGrid, painel, pnObs}));
  PageControl1->addTab(produtos, "&Produtos");

  auto* descontos = new ui::Panel("TabSheet1", nullptr);
  TabSheet1 = descontos;
  Label34 = new ui::Label("Label34", "* Desconto referênte ao Suframa", descontos);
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
  Q_HistoricoReentrega.SQL.SetText(kHistoricoReentrega);
  check_enderecoprincipal =
      new ui::CheckBox("check_enderecoprincipal", "Endereço Principal", local);
  check_outro = new ui::CheckBox("check_outro", "Outro", local);
  QObject::connect(check_enderecoprincipal, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { check_enderecoprincipalClick(); }); });
  QObject::connect(check_outro, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { check_outroClick(); }); });
  B_Local_Entrega = new ui::SpeedButton("B_Local_Entrega", "...", local);
  B_Local_Entrega->OnClick = [this] { RunAction([this] { B_Local_EntregaClick(); }); };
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
  Q_ItemDistribuicaoRede.SetCachedUpdates(true);
  Q_ItemDistribuicaoRede.SetUpdateObject(&UPD_ItemDistribuicaoRede);
  UPD_ItemDistribuicaoRede.ModifySQL.SetText(pedido::SqlAlteraDistribuicao());
  // A quantity that would take the distributed total past the item's is refused in its cell.
  Q_ItemDistribuicaoRede.AfterOpen = [this](data::DataSet&) {
    for (int n = 1; n <= pedido::kLojasDistribuicao; ++n)
      Q_ItemDistribuicaoRede.FieldByName("QUANTIDADE_" + std::to_string(n)).OnValidate =
          [this, n](data::Field& f) {
            if (calculaTotalDistribuido(f.Value(), n) >
                Num(Q_ItemDistribuicaoRede.FieldByName("QUANTIDADE").Value())) {
              ui::MessageDlg(pedido::kDistribuicaoExcedida, ui::MsgDlgType::Error,
                             {ui::ModalResult::Ok});
              Abort();
            }
          };
  };
  Q_ItemDistribuicaoRede.BeforePost = [this](data::DataSet&) {
    const double total = calculaTotalDistribuido(Variant(), 0);
    if (Num(Q_ItemDistribuicaoRede.FieldByName("QUANTIDADE").Value()) < total) {
      ui::MessageDlg(pedido::kDistribuicaoExcedida, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
    Q_ItemDistribuicaoRede.FieldByName("TOTAL_DISTRIBUIDO").SetAsFloat(total);
  };
  // Each row's quantities are written as soon as the row is posted.
  Q_ItemDistribuicaoRede.AfterPost = [this](data::DataSet&) {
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
       Coluna("colComBase", "VALOR_BASE", "Valor Base", 0, "#,###,###,##0.00"),
       Coluna("colComAliquota", "ALIQUOTA_COMISSAO", "Alíquota", 0, "##0.0000"),
       Coluna("colComValor", "VALOR_COMISSAO", "Valor Comissão", 0, "#,###,###,##0.00")});
  cxGridComissao->SetReadOnly(true);
  lblTotalComissao = new ui::Label("lblTotalComissao", "", tabComissao);
  ui::Lay(tabComissao, ui::Column({ui::Grow(cxGridComissao), lblTotalComissao}));
  PageControl1->addTab(tabComissao, "Comissão");
  Q_ItemComissao.SQL.SetText(kComissoes);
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

  Edits.at("dblkModalidadeFrete")->OnExit = [this] {
    RunAction([this] { dblkModalidadeFreteCloseUp(); });
  };
  Edits.at("DBEdit14")->OnExit = [this] { RunAction([this] { DBEdit14Exit(); }); };
  Edits.at("DBEdit15")->OnExit = [this] { RunAction([this] { DBEdit15Exit(); }); };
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
  for (const auto& [edit, botao] : f3) {
    ui::SpeedButton* b = botao;
    const bool sempre = std::string(edit) == "DBEdit15";
    Edits.at(edit)->OnKeyDown = [this, b, sempre](int& key, int) {
      if (key == Qt::Key_F3 && (sempre || b->isEnabled())) {
        key = 0;
        b->Click();
      } else if (key == Qt::Key_Escape && b == B_Cliente) {
        key = 0;
        Edits.at("DBEdit1")->setFocus();
      }
    };
  }
  Q_Item_Pedido.SQL.SetText(kItens);
  Q_Item_Pedido.SetCachedUpdates(true);
  Q_Item_Pedido.SetUpdateObject(&UpdQ_Item_Pedido);
  UpdQ_Item_Pedido.InsertSQL.SetText(kInsereItem);
  UpdQ_Item_Pedido.ModifySQL.SetText(kAlteraItem);
  UpdQ_Item_Pedido.DeleteSQL.SetText(
      "DELETE /*PRG#270*/ FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = "
      ":OLD_SEQUENCIAL_ITEM_PEDIDO");
  Q_Item_Pedido.BeforeEdit = [this](data::DataSet&) {
    valorAntes_ = Num(Q_Item_Pedido.FieldByName("VALOR_TOTAL").Value());
  };
  Q_Item_Pedido.OnNewRecord = [this](data::DataSet&) {
    valorAntes_ = 0;
    Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO")
        .SetValue(conn_.SelectValue("SELECT KAPRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL"));
    Q_Item_Pedido.FieldByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("UN");
    // A replacement of returned goods is shipped by hand.
    Q_Item_Pedido.FieldByName("MODO_EMBARQUE")
        .SetAsString(pnlNotaDevolucao->isHidden() ? "L" : "B");
    Q_Item_Pedido.FieldByName("EXPEDIDO_ITEM").SetAsFloat(0);
    Q_Item_Pedido.FieldByName("ID_CAMPANHA_FIFO").SetAsFloat(0);
  };
  Q_Item_Pedido.BeforeInsert = [this](data::DataSet&) {
    if (Txt(Pedido("SITUACAO_SINTEGRA")) == "B") {
      ui::MessageDlg("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz",
                     ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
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
  Q_Item_Pedido.AfterScroll = [this](data::DataSet&) { HabilitaCortes(); };
  Q_Item_Pedido.AfterPost = [this](data::DataSet&) {
    // The item and the order's new total are written together (in the item form's save when
    // it opened one).
    std::optional<db::Transaction> t;
    if (!conn_.InTransaction()) t.emplace(conn_);
    Q_Item_Pedido.ApplyUpdates();
    Q_Pedido.ApplyUpdates();
    // An item of a distributed order gets its distribution row with the order's stores.
    if (Num(Pedido("DISTRIBUICAO_REDE")) == 1)
      pedido::LinhaDistribuicaoDoItem(conn_,
                                      Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value(),
                                      Pedido("SEQUENCIAL_PEDIDO"));
    if (t) t->Commit();
    // Applied once: a later post must not write these again.
    Q_Item_Pedido.CommitUpdates();
    Q_Pedido.CommitUpdates();
    // The order stays in edit on the form; its condition is fixed once it has items.
    if (Q_Pedido.State() == data::DataSetState::Browse) Q_Pedido.Edit();
    HabilitaCondicaoPagamento();
    vExecutouAtualizacaoLimiteCredCliente = false;
    AvisaEstoqueInsuficiente();
  };
}

void TF_DigitacaoPedidoDetalhe::AvisaEstoqueInsuficiente() {
  TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto;
  if (f == nullptr || Parametro("CORTE_AUTOMATICO_PEDIDO") != 1 ||
      Txt(Q_Item_Pedido.FieldByName("MODO_EMBARQUE").Value()) != "L")
    return;
  const std::string unidade = Txt(Q_Item_Pedido.FieldByName("TIPO_UNIDADE_MEDIDA").Value());
  data::Query& estoque = f->Q_Estoque_venda;
  double disponivel = 0;
  if (estoque.Active() && !estoque.IsEmpty())
    disponivel = Num(
        estoque
            .FieldByName(unidade == "U" || unidade == "UN" ? "DISPONIVEL_CAIXA" : "DISPONIVEL_PESO")
            .Value());
  // A changed item already holds its quantity before the change.
  if (modifica_item) disponivel += f->Quantidade;
  if (Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value()) > disponivel)
    ui::MessageDlg(
        "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de "
        "pedidos!",
        ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe() {
  lista_.Detalhe = {};  // the list outlives the form
  DestroyControls();
  Q_Pedido.Close();
  MainTable = nullptr;  // the base's destructor must not reach this form's query
}

void TF_DigitacaoPedidoDetalhe::AbrePedido(double sequencialPedido) {
  Q_Pedido.Close();
  Q_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(sequencialPedido);
  Q_Pedido.Open();
  // The order is read with its situation texts: they are part of the row as loaded, not a
  // change of it.
  if (Q_Pedido.IsEmpty()) return;
  const pedido::Situacao s = pedido::SituacaoDoPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"));
  lendo_ = true;
  Q_Pedido.Edit();
  Q_Pedido.FieldByName("SITUACAO_PED").SetAsString(s.SituacaoPed);
  Q_Pedido.FieldByName("SITUACAO_PEDIDO").SetAsString(s.SituacaoPedido);
  Q_Pedido.FieldByName("CONDICAO_PEDIDO").SetAsString(s.CondicaoPedido);
  Q_Pedido.Post();
  Q_Pedido.CommitUpdates();
  lendo_ = false;
}

void TF_DigitacaoPedidoDetalhe::Abre(const Variant& pedido) {
  AbrePedido(pedido.IsNullOrEmpty() ? 0 : pedido.AsFloat());
  if (pedido.IsNullOrEmpty()) {
    NovoRegistro(Q_Pedido);
    return;
  }
  if (Q_Pedido.IsEmpty()) throw Exception("no sales order " + FormatFloat("0", pedido.AsFloat()));
  AlteraRegistro(Q_Pedido);
}

Variant TF_DigitacaoPedidoDetalhe::Pedido(const char* campo) {
  return Q_Pedido.FieldByName(campo).Value();
}

double TF_DigitacaoPedidoDetalhe::Parametro(const char* campo) {
  data::Query& parametros = lista_.Q_Parametros;
  if (!parametros.Active() || parametros.IsEmpty()) return 0;
  return Num(parametros.FieldByName(campo).Value());
}

bool TF_DigitacaoPedidoDetalhe::PorEquipe() const {
  return pedido::DigitacaoPorEquipe(lista_.vFiltro_digitacao_pedido);
}

void TF_DigitacaoPedidoDetalhe::FormShow() {
  TF_DetailGrid5::FormShow();
  MainTable = &Q_Pedido;
  const std::string tipo = Txt(Pedido("TIPO_QTDE_NEGOCIADA"));
  const double variacao = Num(Pedido("VARIACAO_UNIDADE_VENDIDA"));
  vExibirQtdeNegociadaMixProduto = tipo == "P" && variacao == 1;
  vQtdeNegociadaPorItem = tipo == "I" && variacao == 1;
  limite_itens_pedido = static_cast<int>(Num(LeConfiguracao(conn_, "LIMITE_ITENS_PEDIDO")));
  multiTabela_ = Num(LeConfiguracao(conn_, "MULTI_TABELA_APP_PEDIDO")) == 1;
  vUtilizaLimiteCreditoRpl = Parametro("UTILIZA_LIMITE_CREDITO_RPL") == 1;
  sair = false;
  GravandoPedido = false;
  permiteFechar = true;
  exibeMensagem = true;
  vExecutouAtualizacaoLimiteCredCliente = false;
  CheckBox1->setChecked(!Pedido("DATA_ENTREGA").IsNullOrEmpty());
  vcodClienteAntigo = Num(Pedido("CODIGO_ENTIDADE_CLIENTE"));
  Agente_OK = Cliente_OK = Categoria_OK = TabelaPreco_OK = CondicaoPagamento_OK =
      EspeciePagamento_OK = Secao_OK = false;
  NotaDevolucao_Ok = QuantidadePrevista_OK = true;
  DataEntrega_OK = Parametro("LAYOUT_EXPORTACAO_DADOS") != 3;
  Label20->setText(QString::fromStdString(
      Txt(conn_.SelectValue("SELECT TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE "
                            "CODIGO_CLIENTE = :C",
                            {Pedido("CODIGO_CLIENTE")})) == "D"
          ? "Limite p/ Dia"
          : "Limite p/ Pedido"));
  ConfiguraAbasCategoria();
  Panel_EquipeVenda->setVisible(PorEquipe());
  MostraSecao(false);  // the customer's exit shows it for a customer with sections
  pnlSituacaoPagamento->setVisible(Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT");
  // The freight charged to the customer, for companies that charge it and users who see it.
  const bool frete =
      Parametro("UTILIZA_FRETE_PEDIDO") == 1 &&
      Num(conn_.SelectValue("SELECT NVL(VISUALIZA_FRETE_PEDIDO, 0) FROM KAPRO_RH.FUNCIONARIO "
                            "WHERE USERNAME = USER")) == 1;
  chkCobrarFrete->setVisible(frete);
  Edits.at("edtValorFrete")->setVisible(frete);
  if (auto* l = findChild<QWidget*>("lblValorFrete")) l->setVisible(frete);
  const bool semLocal = Pedido("SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty();
  check_enderecoprincipal->setChecked(semLocal);
  check_outro->setChecked(!semLocal);
  AbreLocalEntrega(!semLocal);
  // The returned invoice is asked again of an order that has one.
  const bool devolucao = !PedidoNovo() && !Pedido("NOTA_DEVOLUCAO").IsNullOrEmpty();
  pnlNotaDevolucao->setVisible(devolucao);
  NotaDevolucao_Ok = !devolucao;
  gbObservacaoCorpoNota->setVisible(Parametro("PED_EXIBIR_OBS_CORPO") == 1);
  gbObservacaoFaturamento->setVisible(Parametro("PED_EXIBIR_OBS_FATURAMENTO") == 1);
  ckbDistribuicaoRede->setChecked(Num(Pedido("DISTRIBUICAO_REDE")) == 1);
  vPERMITE_LIBERAR_PRECO_VENDA =
      Num(conn_.SelectValue("SELECT NVL(PERMITE_LIBERAR_PRECO_VENDA, 0) FROM KAPRO_RH.FUNCIONARIO "
                            "WHERE USERNAME = USER")) == 1;
  btnLiberarPrecoVenda->setVisible(vPERMITE_LIBERAR_PRECO_VENDA);
  btnHabilitaPedido->setEnabled(Txt(Pedido("SITUACAO_SINTEGRA")) == "N");
  txtSituacaoConsultaSefaz->setText(
      QString::fromStdString(pedido::DescricaoSituacaoSintegra(Txt(Pedido("SITUACAO_SINTEGRA")))));
  try {
    gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")));
  } catch (const std::exception&) {
    gbConsultaSefaz->setVisible(false);
  }
  PageControl1->setTabVisible(PageControl1->indexOf(tabDistribuicaoRede),
                              ckbDistribuicaoRede->isChecked());
  if (ckbDistribuicaoRede->isChecked()) AbreDistribuicao();
  // The cut commands are offered when the company cuts orders.
  const bool cortes = Parametro("CORTE_AUTOMATICO_PEDIDO") != 0;
  for (QWidget* w : {static_cast<QWidget*>(btnListaCortesProdutos),
                     static_cast<QWidget*>(btnCortarProdutoPedido)}) {
    w->setVisible(cortes);
    w->setEnabled(cortes);
  }
  for (ui::MenuItem* i : {ListadeCortesdeProdutos1, CortarProduto1}) {
    i->setVisible(cortes);
    i->setEnabled(cortes);
  }
  RepresentanteDigitando();
  ValidaIndiceDolar();
  Visualiza_Descontos();
  pnlNumeroReservado->setVisible(false);
  if (Q_Pedido.State() == data::DataSetState::Edit) {
    ExibeNumeroReservado();
    // A stored order works with the customer's charge kinds when one is allowed with its
    // condition.
    especie_pagamento_cliente = pedido::EspeciesDoCliente(conn_, Pedido("CODIGO_CLIENTE"),
                                                          Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"))
                                            .Quantidade > 0
                                    ? 1
                                    : 0;
  }
  AbreItens();
  AtualizaCreditoCliente();
  atualizaSituacao();
  ModalidadeFretePadrao();
  AbreHistoricoReentrega();
  VerificaOrdemTransferencia();
  BloqueiaPedidoTransferencia();
  AtualizaBotaoFechar();
  if (PedidoClienteEditavel()) {
    Edits.at("DBEdit12")->SetReadOnly(false);
    Edits.at("DBEdit12")->setEnabled(true);
  }
  HabilitaObservacoesDistribuicao();
  if (FEdicaoDoRomaneio) B_Novo->setEnabled(false);
}

void TF_DigitacaoPedidoDetalhe::FormActivate() {
  TF_DetailGrid5::FormActivate();
  const Variant especie = Pedido("ID_ESPECIE_COBRANCA");
  if (PedidoNovo() || especie.IsNullOrEmpty() || Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0)
    return;
  if (pedido::EspecieAutorizada(conn_, especie, Pedido("CODIGO_CLIENTE"),
                                Pedido("CODIGO_REPRESENTANTE")))
    return;
  ui::MessageDlg("Essa Espécie Cobrança não é autorizada para este Cliente!", ui::MsgDlgType::Error,
                 {ui::ModalResult::Ok});
  ui::DBEdit* e = Edits.at("DBEdit11");
  e->SetReadOnly(false);
  e->setEnabled(true);
  e->setFocus();
}

void TF_DigitacaoPedidoDetalhe::FormClose(ui::CloseAction& action) {
  if (exibeMensagem) TF_DetailGrid5::FormClose(action);
  if (!v_gerado_automatico_ordem_transferencia) ValidaFecharAutomatico();
  sair = true;
}

void TF_DigitacaoPedidoDetalhe::B_GravaClick() {
  PostaDistribuicao();
  GravandoPedido = true;
  ValidaPedidoMinimo();
  ValidaPedidoCliente();
  ValidaFecharAutomatico();
  if (Num(Pedido("SEQUENCIAL_ROMANEIO")) <= 0 && Num(Pedido("FECHADO")) != 1 &&
      ui::MessageDlg("Fechar o pedido?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes) {
    GeraSuperLinkCartao();
    FecharPedido();
  }
  TF_DetailGrid5::B_GravaClick();
  GravandoPedido = false;
}

void TF_DigitacaoPedidoDetalhe::B_SairClick() {
  GravandoPedido = false;
  sair = true;
  TF_DetailGrid5::B_SairClick();
}

void TF_DigitacaoPedidoDetalhe::HabilitaDataEntrega() {
  ui::DBEdit* data = Edits.at("RadiveDBDateTimeEdit1");
  if (CheckBox1->isChecked()) {
    data->SetReadOnly(false);
    return;
  }
  if (!Pedido("DATA_ENTREGA").IsNullOrEmpty()) Poe("DATA_ENTREGA", Variant());
  data->SetReadOnly(true);
}

void TF_DigitacaoPedidoDetalhe::RadiveDBDateTimeEdit1Exit() {
  AtualizaCreditoCliente();
  DataEntrega_OK = !Pedido("DATA_ENTREGA").IsNullOrEmpty();
  // A child order's delivery date, the one thing it may change, is saved at once.
  data::Query& m = Q_Pedido;
  if (!Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() && !B_FecharPedido->isEnabled() &&
      RegistroAlterado(&m)) {
    Grava();
    m.Edit();
  }
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoCliente() {
  const double exige = Num(conn_.SelectValue(
      "SELECT EXIGE_INF_PEDIDO_COMPRA_XML FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
      {Pedido("CODIGO_CLIENTE")}));
  if (exige != 1 || Q_Item_Pedido.IsEmpty()) return;
  ui::DBEdit* e = Edits.at("DBEdit12");
  if (e->hasFocus()) ExecutaOnExit();
  const std::string numero = Txt(Pedido("PEDIDO_CLIENTE"));
  if (!numero.empty() && numero != "S/N") {
    sair = permiteFechar = true;
    return;
  }
  ui::MessageDlg(
      "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor "
      "verifique!",
      ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  GravandoPedido = sair = permiteFechar = false;
  Abort();
}

void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico() {
  if (PedidoNovo() || B_FecharPedido->text() != "&Fechar") return;
  const double romaneio = Num(conn_.SelectValue(
      "SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
      {Pedido("SEQUENCIAL_PEDIDO")}));
  if (romaneio <= 0) return;
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  B_FecharPedidoClick();
}

void TF_DigitacaoPedidoDetalhe::VerificaOrdemTransferencia() {
  v_gerado_automatico_ordem_transferencia =
      !PedidoNovo() && pedido::GeradoPorOrdemTransferencia(conn_, Pedido("SEQUENCIAL_PEDIDO"));
}

void TF_DigitacaoPedidoDetalhe::BloqueiaPedidoTransferencia() {
  if (!v_gerado_automatico_ordem_transferencia) return;
  HabilitaControles(this, false);
  B_Sair->setEnabled(true);
  ui::MessageDlg(
      "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é "
      "permitido visualizar os dados",
      ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

void TF_DigitacaoPedidoDetalhe::PageControl1Change() {
  QWidget* aba = PageControl1->currentWidget();
  if (aba == nullptr) return;
  // The invoice's remarks are typed until the order is billed.
  const bool faturado = !Pedido("DATA_FATURAMENTO").IsNullOrEmpty();
  DBMemo5->setEnabled(!faturado);
  DBMemo2->setEnabled(!faturado);
  if (aba == tabComissao) AbreComissoes();
  if (aba == tabDistribuicaoRede) MontaGradeDistribuicaoRede();
  HabilitaObservacoesDistribuicao();
}

void TF_DigitacaoPedidoDetalhe::AbreComissoes() {
  Q_ItemComissao.Close();
  Q_ItemComissao.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_ItemComissao.Open();
  const double total = Q_ItemComissao.IsEmpty()
                           ? 0
                           : Num(Q_ItemComissao.FieldByName("VALOR_COMISSAO_TOTAL").Value());
  lblTotalComissao->setText(
      QString::fromStdString("Total Comissão: " + FormatFloat("#,###,###,##0.00", total)));
}

void TF_DigitacaoPedidoDetalhe::HabilitaObservacoesDistribuicao() {
  const Variant origem = Pedido("SEQUENCIAL_PEDIDO_ORIGEM");
  if (origem.IsNullOrEmpty() ||
      Num(conn_.SelectValue(
          "SELECT DISTRIBUICAO_REDE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
          {origem})) != 1)
    return;
  for (ui::DBMemo* m : {DBMemo1, DBMemo2, DBMemo3, DBMemo5}) {
    m->setEnabled(true);
    m->SetReadOnly(false);
  }
}

bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(const Variant& categoriaPedido) {
  const double entidade =
      Num(conn_.SelectValue("SELECT ID_ENTIDADE FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
                            {Pedido("CODIGO_CLIENTE")}));
  if (!ConsultaSefazHabilitada(conn_, "PEDIDO", Num(Pedido("CODIGO_EMPRESA")), entidade))
    return false;
  if (Num(categoriaPedido) == 0) return true;
  return Num(conn_.SelectValue("SELECT NVL(CONSULTA_SIT_CLIENTE_SEFAZ, 1) FROM "
                               "KAPRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                               {ValorChave(categoriaPedido)})) == 1;
}

void TF_DigitacaoPedidoDetalhe::B_ClienteClick() {
  Edits.at("DBEdit4")->setFocus();
  const bool porEquipe = PorEquipe();
  const double representante = Pedido("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty()
                                   ? 0
                                   : Num(Pedido("CODIGO_REPRESENTANTE"));
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      pedido::SqlPesquisaCliente(porEquipe, representante, Num(Pedido("SEQUENCIAL_REGIAO_VENDA")));
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_ENTIDADE_CLIENTE", v);
  if (porEquipe || representante <= 0)
    CarregaClienteRegiao();
  else
    DBEdit4Exit();
}

Variant TF_DigitacaoPedidoDetalhe::Pesquisa(const std::string& sql, int resultado, int coluna,
                                            int operador) {
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = coluna;
  a.DefaultOperator = operador;
  return pesquisa.Open(a);
}

void TF_DigitacaoPedidoDetalhe::MostraSecao(bool visivel) {
  Edits.at("DBEdit9")->setVisible(visivel);
  Botoes.at("b_secao")->setVisible(visivel);
  for (const char* nome : {"lblDBEdit9", "DBTextDBEdit9"})
    if (auto* w = findChild<QWidget*>(nome)) w->setVisible(visivel);
}

void TF_DigitacaoPedidoDetalhe::RepresentanteDigitando() {
  auto st = conn_.Prepare(
      "SELECT /*PRG#270*/ E.CODIGO_ENTIDADE, R.CODIGO_REPRESENTANTE, R.TIPO_AGENTE, "
      "R.NOME_FANTASIA, R.VENDA_PADRAO FROM KAPRO_FIN.REPRESENTANTE R INNER JOIN "
      "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE INNER JOIN KAPRO_RH.FUNCIONARIO F "
      "ON F.ID_ENTIDADE = R.ID_ENTIDADE WHERE F.USERNAME = USER");
  st->Execute();
  vRepresentanteDigitando = st->Next();
  vTipoRepresentante = vRepresentanteDigitando && !st->IsNull(2) ? st->AsString(2) : "";
  if (!PedidoNovo()) return;
  const std::pair<const char*, int> colunas[] = {{"CODIGO_ENTIDADE_REPRESENTANTE", 0},
                                                 {"CODIGO_REPRESENTANTE", 1},
                                                 {"NOME_FANTASIA_REPRESENTANTE", 3},
                                                 {"FORMA_PEDIDO", 4}};
  // A representative's new order is his own; anyone else's starts without one.
  for (const auto& [coluna, i] : colunas)
    Poe(coluna, vRepresentanteDigitando ? st->Value(i) : Variant());
  if (vRepresentanteDigitando && PorEquipe() && Pedido("CODIGO_EQUIPE_VENDA").IsNullOrEmpty()) {
    const std::string equipe =
        pedido::EquipeVendaRepresentante(conn_, st->Value(1), UsuarioBanco(conn_));
    if (!equipe.empty()) {
      Poe("CODIGO_EQUIPE_VENDA", Variant(equipe));
      dbEquipeVendaExit();
    }
  }
}

void TF_DigitacaoPedidoDetalhe::b_representanteClick() {
  Edits.at("DBEdit1")->setFocus();
  const bool porEquipe = PorEquipe();
  const Variant v = Pesquisa(pedido::SqlPesquisaRepresentante(
                                 porEquipe, Num(Pedido("SEQUENCIAL_REGIAO_VENDA")),
                                 Num(Pedido("CODIGO_CLIENTE")), Num(Pedido("CODIGO_EQUIPE_VENDA"))),
                             1, 2, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_ENTIDADE_REPRESENTANTE", v);
  DBEdit1Exit();
  if (porEquipe || !Pedido("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty()) DBEdit4Exit();
}

void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick() {
  Edits.at("dbEquipeVenda")->setFocus();
  const Variant v = Pesquisa(pedido::SqlPesquisaEquipeVenda(), 1, 2, 1);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_EQUIPE_VENDA", v);
  dbEquipeVendaExit();
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit() {
  if (Pedido("CODIGO_EQUIPE_VENDA").IsNullOrEmpty() || !RegistroAlterado(&Q_Pedido)) return;
  const auto equipe = pedido::EquipeDoUsuario(conn_, Pedido("CODIGO_EQUIPE_VENDA"));
  Poe("ID_EQUIPE_VENDA", equipe ? equipe->Id : Variant());
  Poe("DESCRICAO_EQUIPE_VENDA", equipe ? Variant(equipe->Descricao) : Variant());
}

void TF_DigitacaoPedidoDetalhe::b_secaoClick() {
  Edits.at("DBEdit9")->setFocus();
  const Variant v = Pesquisa(pedido::SqlPesquisaSecao(Num(Pedido("CODIGO_CLIENTE"))), 2, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("ID_SECAO_COMERCIAL", v);
  DBEdit9Exit();
}

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick() {
  Edits.at("DBEdit5")->setFocus();
  const Variant v =
      Pesquisa(pedido::SqlPesquisaTabelaPreco(
                   Num(Pedido("CODIGO_CLIENTE")), Num(Pedido("CODIGO_REPRESENTANTE")),
                   Num(Pedido("CODIGO_EMPRESA")), Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1),
               2, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("NUMERO_TABELA", v);
  DBEdit5Exit();
}

void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick() {
  Edits.at("DBEdit6")->setFocus();
  const Variant v = Pesquisa(
      pedido::SqlPesquisaCondicao(Num(Pedido("CODIGO_CLIENTE")), Num(Pedido("CODIGO_EMPRESA")),
                                  Num(Pedido("SEQUENCIAL_TABELA_PRECO"))),
      2, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_CONDICAO_PAGAMENTO", v);
  DBEdit6Exit();
}

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick() {
  Edits.at("DBEdit11")->setFocus();
  if (Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) return;
  const bool doCliente = especie_pagamento_cliente != 0;
  const std::string sql = pedido::SqlPesquisaEspecie(
      Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")), doCliente,
      Num(Pedido(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE")));
  auto st = conn_.Prepare(sql);
  st->Execute();
  const bool alguma = st->Next();
  st->Close();
  if (!alguma) {
    ui::MessageDlg(doCliente ? "As Espécies de Cobrança permitidas neste Cliente não estão "
                               "cadastradas na Condição, verifique!"
                             : "As Espécies de Cobrança permitidas neste Representante não estão "
                               "cadastradas na Condição, verifique!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  const Variant v = Pesquisa(sql, 2, 1, 3);
  if (v.IsNullOrEmpty()) return;
  Poe("ID_ESPECIE_COBRANCA", v);
  DBEdit11Exit();
}

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick() {
  Edits.at("DBEdit3")->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = pedido::SqlPesquisaCategoria(
      static_cast<int>(Parametro("FILTRO_CATEGORIA_PEDIDO")), Num(Pedido("CODIGO_REPRESENTANTE")),
      Num(Pedido("CODIGO_CLIENTE")), Num(Pedido("CODIGO_EMPRESA")));
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Poe("SEQUENCIAL_CATEGORIA_PEDIDO", v);
  DBEdit3Exit();
}

void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick() {
  const std::string situacao = Txt(Pedido("SITUACAO_SINTEGRA"));
  if (situacao == "B" || situacao == "H" || situacao == "F") {
    ui::MessageDlg("Não é possivel Habilitar o pedido por que o pedido esta com a situação: " +
                       txtSituacaoConsultaSefaz->text().toStdString(),
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  if (Num(conn_.SelectValue("SELECT LIBERA_PEDIDO_SEM_SINTEGRA FROM KAPRO_RH.FUNCIONARIO "
                            "WHERE USERNAME = TRIM(USER)")) != 1) {
    ui::MessageDlg("Usuário sem permissão para Habilitar o Pedido", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Abort();
  }
  std::unique_ptr<TF_Login_Confirmacao> login(ui::CreateForm<TF_Login_Confirmacao>(&conn_, this));
  const auto hook = OnCommit;
  try {
    login->ShowModal();
    if (!login->conectou) return;
    std::unique_ptr<TF_MotivoSintegra> motivo(ui::CreateForm<TF_MotivoSintegra>(this));
    motivo->ShowModal();
    if (!motivo->ok) return;
    txtSituacaoConsultaSefaz->setText(QString::fromStdString("HABILITADO PELO USUÁRIO"));
    data::Query& m = Q_Pedido;
    if (m.State() == data::DataSetState::Browse) m.Edit();
    m.FieldByName("SITUACAO_SINTEGRA").SetAsString("F");
    // The occurrence and the order's new state are saved together.
    const std::string historico = motivo->Memo1->Text();
    OnCommit = [this, historico, hook](bool excluindo) {
      if (hook) hook(excluindo);
      if (excluindo) return;
      conn_.ExecSQL(
          "INSERT INTO KAPRO_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, "
          "CODIGO_CLIENTE, "
          "DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO) VALUES "
          "(KAPRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :C, SYSDATE, 'O', 0, :H, SYSDATE, USER)",
          {Pedido("CODIGO_CLIENTE"), Variant(historico)});
    };
    btnHabilitaPedido->setEnabled(false);
    motivo.reset();
    Grava();
    OnCommit = hook;
    m.Edit();
  } catch (const std::exception&) {
    OnCommit = hook;  // the enabling ends without a word
  }
}

void TF_DigitacaoPedidoDetalhe::ConfiguraAbasCategoria() {
  auto cat = conn_.Prepare(
      "SELECT NVL(SUB_OPERACAO, ' '), NVL(GERAR_NOTA_REMESSA, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  cat->SetParam("C", Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
  cat->Execute();
  bool exportacao = false, remessa = false;
  if (cat->Next()) {
    exportacao = cat->AsString(0) == "EXP" || Txt(Pedido("UF_CLIENTE")) == "EX";
    remessa = cat->AsFloat(1) == 1;
  }
  cat->Close();
  const bool editando = Q_Pedido.State() != data::DataSetState::Browse;
  PageControl1->setTabVisible(PageControl1->indexOf(Tab_Exp), exportacao);
  if (!exportacao && editando && !Pedido("SEQUENCIAL_PORTO").IsNullOrEmpty())
    Poe("SEQUENCIAL_PORTO", Variant());
  PageControl1->setTabVisible(PageControl1->indexOf(tabRemessaContaOrdem), remessa);
  tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(
      remessa && Num(Pedido("CODIGO_CLIENTE_REMESSA")) > 0 &&
      pedido::ClienteInativoSefaz(conn_, Pedido("CODIGO_CLIENTE_REMESSA")));
  if (!remessa && editando) {
    if (!Pedido("CODIGO_CLIENTE_REMESSA").IsNullOrEmpty()) Poe("CODIGO_CLIENTE_REMESSA", Variant());
    if (!Txt(Pedido("OBSERVACAO_NOTA_REMESSA")).empty()) Poe("OBSERVACAO_NOTA_REMESSA", Variant());
  }
}

void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick() {
  if (Q_Item_Pedido.IsEmpty()) return;
  if (Num(Pedido("RESTANTE_MIX_PRODUTO")) > 0) {
    ui::MessageDlg(
        "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior "
        "que zero",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  auto campo = [this](const char* c) { return Q_Item_Pedido.FieldByName(c).Value(); };
  // A release of this very item comes before a general one.
  auto st = conn_.Prepare(
      "SELECT /*PRG#270*/ ID_LIBERACAO_PRECO FROM KAPRO_VEN.LIBERACAO_PRECO WHERE "
      "CODIGO_CLIENTE = :C AND CODIGO_REPRESENTANTE = :R AND SEQUENCIAL_TABELA_PRECO = :T AND "
      "SEQUENCIAL_PRODUTO = :P AND CODIGO_EMPRESA = :E AND DATA_VENCIMENTO = :V AND "
      "PESO_MINIMO_LIBERACAO = :Q AND (SEQUENCIAL_ITEM_PEDIDO IS NULL OR SEQUENCIAL_ITEM_PEDIDO = "
      ":I) ORDER BY SEQUENCIAL_ITEM_PEDIDO");
  st->SetParam("C", Pedido("CODIGO_CLIENTE"));
  st->SetParam("R", Pedido("CODIGO_REPRESENTANTE"));
  st->SetParam("T", Pedido("SEQUENCIAL_TABELA_PRECO"));
  st->SetParam("P", campo("SEQUENCIAL_PRODUTO"));
  st->SetParam("E", Pedido("CODIGO_EMPRESA"));
  st->SetParam("V", Pedido("DATA_EMISSAO"));
  st->SetParam("Q", Variant(Num(Pedido("QUANTIDADE_PREVISTA"))));
  st->SetParam("I", campo("SEQUENCIAL_ITEM_PEDIDO"));
  st->Execute();
  const double encontrada = st->Next() ? st->AsFloat(0) : 0;
  st->Close();
  TLiberacaoTelaPedido r;
  r.PRECO_LIBERADO = Num(campo("VALOR_UNITARIO"));
  if (encontrada == 0) {
    r.CODIGO_CLIENTE = Num(Pedido("CODIGO_ENTIDADE_CLIENTE"));
    r.CODIGO_EMPRESA = Num(Pedido("CODIGO_EMPRESA"));
    r.CODIGO_REPRESENTANTE = Num(Pedido("CODIGO_ENTIDADE_REPRESENTANTE"));
    r.SEQUENCIAL_TABELA_PRECO = Num(Pedido("SEQUENCIAL_TABELA_PRECO"));
    r.NUMERO_TABELA = Txt(Pedido("NUMERO_TABELA"));
    r.CODIGO_PRODUTO = Txt(campo("CODIGO_PRODUTO"));
    r.DATA = Txt(Pedido("DATA_EMISSAO"));
    const std::string tipo = Txt(Pedido("TIPO_QTDE_NEGOCIADA"));
    if (tipo == "P") r.PESO_MINIMO_LIBERACAO = Num(Pedido("QUANTIDADE_PREVISTA"));
    if (tipo == "I") r.PESO_MINIMO_LIBERACAO = Num(campo("QUANTIDADE"));
    r.SEQUENCIAL_CONDICAO_PAGAMENTO = Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    r.CODIGO_CONDICAO_PAGAMENTO = Num(Pedido("CODIGO_CONDICAO_PAGAMENTO"));
    r.SEQUENCIAL_ITEM_PEDIDO = Num(campo("SEQUENCIAL_ITEM_PEDIDO"));
  }
  F_LiberacaoPreco->vLiberacaoTelaPedido = r;
  F_LiberacaoPreco->IdLiberacao = encontrada;
  // The request lives only while the release runs; the items are read again in any case.
  try {
    F_LiberacaoPreco->Abre();
  } catch (...) {
    F_LiberacaoPreco->vLiberacaoTelaPedido.reset();
    AbreItens();
    throw;
  }
  F_LiberacaoPreco->vLiberacaoTelaPedido.reset();
  AbreItens();
}

void TF_DigitacaoPedidoDetalhe::AbreHistoricoReentrega() {
  PgC_LocalEntrega->setCurrentIndex(0);
  const int aba = PgC_LocalEntrega->indexOf(TbS_HistoricoReentrega);
  PgC_LocalEntrega->setTabVisible(aba, false);
  Q_HistoricoReentrega.Close();
  if (Num(Pedido("REENTREGA")) != 1) return;
  Q_HistoricoReentrega.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_HistoricoReentrega.Open();
  PgC_LocalEntrega->setTabVisible(aba, !Q_HistoricoReentrega.IsEmpty());
}

void TF_DigitacaoPedidoDetalhe::ModalidadeFretePadrao() {
  const auto modos =
      pedido::ModalidadesFrete(conn_, Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"));
  if (modos.empty() || !PedidoNovo()) return;
  Poe("CODIGO_MODALIDADE_FRETE", Variant(modos.front().Codigo));
  Poe("DESC_MODALIDADE", Variant(modos.front().Descricao));
  dblkModalidadeFreteCloseUp();
  if (chkCobrarFrete->isEnabled()) {
    Poe("COBRAR_FRETE_VENDA", Variant(modos.front().CobrarFrete == 1 ? 1.0 : 0.0));
    cxDBCheckBox1PropertiesChange();
  }
}

void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp() {
  const double modo = Num(Pedido("CODIGO_MODALIDADE_FRETE"));
  const bool permite =
      !Pedido("CODIGO_MODALIDADE_FRETE").IsNullOrEmpty() && (modo == 0 || modo == 3);
  if (!permite) {
    if (Q_Pedido.State() != data::DataSetState::Browse && Num(Pedido("COBRAR_FRETE_VENDA")) != 0)
      Poe("COBRAR_FRETE_VENDA", Variant(0.0));
    chkCobrarFrete->setEnabled(false);
  } else {
    chkCobrarFrete->setEnabled(Num(Pedido("FECHADO")) == 0);
  }
  cxDBCheckBox1PropertiesChange();
}

void TF_DigitacaoPedidoDetalhe::cxDBCheckBox1PropertiesChange() {
  ui::DBEdit* valor = Edits.at("edtValorFrete");
  if (Num(Pedido("COBRAR_FRETE_VENDA")) != 1) {
    valor->SetReadOnly(true);
    if (Q_Pedido.State() != data::DataSetState::Browse && Num(Pedido("VALOR_FRETE")) > 0)
      Poe("VALOR_FRETE", Variant(0.0));
  } else if (Num(Pedido("FECHADO")) == 0) {
    valor->SetReadOnly(false);
  }
}

void TF_DigitacaoPedidoDetalhe::DBEdit14Exit() {
  if (Pedido("SEQUENCIAL_PORTO").IsNullOrEmpty()) return;
  Poe("DESCRICAO_PORTO", Variant(Txt(conn_.SelectValue(
                             "SELECT DESCRICAO FROM KAPRO_VEN.PORTO WHERE SEQUENCIAL_PORTO = :P",
                             {ValorChave(Pedido("SEQUENCIAL_PORTO"))}))));
}

void TF_DigitacaoPedidoDetalhe::DBEdit15Exit() {
  const Variant remessa = Pedido("CODIGO_CLIENTE_REMESSA");
  if (remessa.IsNullOrEmpty()) {
    tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
    return;
  }
  if (const auto nome =
          pedido::ClienteRemessaDoRepresentante(conn_, remessa, Pedido("CODIGO_REPRESENTANTE"))) {
    Poe("RAZAO_CLIENTE_REMESSA", Variant(*nome));
    ConsultaClienteNotaRemessaSituacaoSEFAZ();
    return;
  }
  ui::MessageDlg("Cliente não Encontrado", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  Poe("RAZAO_CLIENTE_REMESSA", Variant());
  Poe("CODIGO_CLIENTE_REMESSA", Variant());
  tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(false);
}

void TF_DigitacaoPedidoDetalhe::SpeedButton4Click() {
  Edits.at("DBEdit15")->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = pedido::SqlPesquisaClienteRemessa(Num(Pedido("CODIGO_REPRESENTANTE")));
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Poe("CODIGO_CLIENTE_REMESSA", v);
  DBEdit15Exit();
}

void TF_DigitacaoPedidoDetalhe::ConsultaClienteNotaRemessaSituacaoSEFAZ() {
  const double remessa = Num(Pedido("CODIGO_CLIENTE_REMESSA"));
  const double categoria = Num(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
  if (remessa > 0 && categoria > 0) {
    ConsultaCadastroContribuinte sefaz(conn_);
    const std::string situacao =
        SituacaoSefazRemessa(conn_, sefaz, remessa, categoria, lista_.Empresa(),
                             [this](double c) { return ativaConsultaSEFAZ(Variant(c)); });
    Poe("SITUACAO_SEFAZ_REMESSA", situacao.empty() ? Variant() : Variant(situacao));
  }
  tabRemessaContaOrdemPanelSituacaoSEFAZ->setVisible(
      Num(Pedido("CODIGO_CLIENTE_REMESSA")) > 0 &&
      pedido::ClienteInativoSefaz(conn_, Pedido("CODIGO_CLIENTE_REMESSA")));
}

void TF_DigitacaoPedidoDetalhe::b_portoClick() {
  Edits.at("DBEdit14")->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = pedido::SqlPesquisaPorto();
  a.DefaultField = 2;
  a.DefaultOperator = 1;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Poe("SEQUENCIAL_PORTO", v);
  DBEdit14Exit();
}

void TF_DigitacaoPedidoDetalhe::AbreLocalEntrega(bool comTextos) {
  const auto locais = pedido::LocaisEntrega(conn_, Pedido("CODIGO_CLIENTE"), Variant(), comTextos);
  const pedido::Endereco vazio;
  const pedido::Endereco& cliente = locais.empty() ? vazio : locais.front().Cliente;
  const std::pair<const char*, const std::string*> textosCliente[] = {
      {"DBText25", &cliente.Endereco},
      {"DBText26", &cliente.Bairro},
      {"DBText27", &cliente.Cidade},
      {"DBText28", &cliente.Cep},
      {"DBText29", &cliente.Uf}};
  for (const auto& [nome, texto] : textosCliente)
    LocalEntrega.at(nome)->setText(QString::fromStdString(*texto));
  // The chosen place's texts, read with the place's row.
  const Variant escolhido = Pedido("SEQUENCIAL_LOCAL_ENTREGA");
  const pedido::Endereco* local = &vazio;
  if (!escolhido.IsNullOrEmpty())
    for (const pedido::LocalEntrega& l : locais)
      if (!l.Sequencial.IsNullOrEmpty() && l.Sequencial.AsFloat() == Num(escolhido))
        local = &l.Local;
  const std::pair<const char*, const std::string*> textosLocal[] = {
      {"lb_local_entrega", &local->Endereco},
      {"lb_bairro_local_entrega", &local->Bairro},
      {"lb_cidade_local_entrega", &local->Cidade},
      {"lb_cep_local_entrega", &local->Cep},
      {"lb_uf_local_entrega", &local->Uf}};
  for (const auto& [nome, texto] : textosLocal)
    LocalEntrega.at(nome)->setText(QString::fromStdString(*texto));
  OpcoesLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::OpcoesLocalEntrega() {
  // One of the two options is ticked at a time: the other waits until it is unticked.
  const bool principal = check_enderecoprincipal->isChecked();
  const bool aberto = alterarPedido();
  check_enderecoprincipal->setEnabled(aberto && principal);
  check_outro->setEnabled(aberto && !principal);
  B_Local_Entrega->setEnabled(aberto && !principal);
  Edits.at("DBLookupComboBox2")->SetReadOnly(principal || !aberto);
}

void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick() {
  const bool marcado = check_enderecoprincipal->isChecked();
  check_outro->setChecked(!marcado);
  if (marcado && !Pedido("SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty())
    Poe("SEQUENCIAL_LOCAL_ENTREGA", Variant());
  AbreLocalEntrega(!marcado);
}

void TF_DigitacaoPedidoDetalhe::check_outroClick() {
  const bool marcado = check_outro->isChecked();
  check_enderecoprincipal->setChecked(!marcado);
  if (!marcado && !Pedido("SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty())
    Poe("SEQUENCIAL_LOCAL_ENTREGA", Variant());
  AbreLocalEntrega(marcado);
}

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick() {
  if (Pedido("CODIGO_CLIENTE").IsNullOrEmpty()) {
    ui::MessageDlg("É necessário informar o Cliente!", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Foca("DBEdit4");
    Abort();
  }
  Edits.at("DBLookupComboBox2")->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = pedido::SqlPesquisaLocalEntrega(Num(Pedido("CODIGO_CLIENTE")));
  a.DefaultField = 1;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Poe("SEQUENCIAL_LOCAL_ENTREGA", v);
  DBLookupComboBox2Exit();
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit() {
  AbreLocalEntrega(!Pedido("SEQUENCIAL_LOCAL_ENTREGA").IsNullOrEmpty() || check_outro->isChecked());
}

void TF_DigitacaoPedidoDetalhe::b_nota_devClick() {
  Edits.at("DBNotaDevolucao")->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = pedido::SqlPesquisaNotaDevolucao(Num(Pedido("CODIGO_EMPRESA")));
  a.DefaultField = 4;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Poe("NOTA_DEVOLUCAO", Variant(FormatFloat("0", Num(v))));
  DBNotaDevolucaoExit();
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit() {
  if (Num(Pedido("NOTA_DEVOLUCAO")) == 0 || Q_Pedido.State() == data::DataSetState::Browse) return;
  const auto nota = pedido::NotaDevolucaoDoCliente(
      conn_, Pedido("NOTA_DEVOLUCAO"), Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"));
  if (!nota) {
    NotaDevolucao_Ok = false;
    ui::MessageDlg(pedido::kNotaDevolucaoRecusada, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
  Poe("DESC_ENTRADA_DEV", Variant("Nota: " + nota->Numero + " Série: " + nota->Serie));
  Poe("NRO_NOTA_DEV", Variant(nota->Numero));
  NotaDevolucao_Ok = true;
  CabecalhoCompleto();
}

bool TF_DigitacaoPedidoDetalhe::PedidoClienteEditavel() {
  return !PedidoNovo() && pedido::PedidoClienteEditavel(conn_, Pedido("SEQUENCIAL_PEDIDO"),
                                                        Pedido("SEQUENCIAL_PEDIDO_ORIGEM"));
}

void TF_DigitacaoPedidoDetalhe::DBEdit12Exit() {
  if (!PedidoClienteEditavel() || Pedido("PEDIDO_CLIENTE").IsNullOrEmpty()) return;
  pedido::GravaPedidoClienteFilho(conn_, Pedido("SEQUENCIAL_PEDIDO"),
                                  Txt(Pedido("PEDIDO_CLIENTE")));
}

void TF_DigitacaoPedidoDetalhe::AbreDistribuicao() {
  Q_ItemDistribuicaoRede.Close();
  Q_ItemDistribuicaoRede.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_ItemDistribuicaoRede.Open();
  const bool editavel = alterarPedido() && Num(Pedido("DISTRIBUICAO_REDE")) == 1;
  std::vector<ui::GridColumn> colunas{
      Coluna("colDistProduto", "CODIGO_PRODUTO", "Produto", 0, ""),
      Coluna("colDistDescricao", "DESCRICAO", "Descrição", 220, ""),
      Coluna("colDistQtde", "QUANTIDADE_ITEM", "Qtde", 0, "###,##0.#"),
      Coluna("colDistPeso", "PESO_ITEM", "Peso", 0, "###,###0.000"),
      Coluna("colDistUnd", "TIPO_UNIDADE_MEDIDA", "Und.", 0, ""),
      Coluna("colDistTotal", "TOTAL_DISTRIBUIDO", "Total   Distribuido", 0, "###,###0.000")};
  // A column per slot that has a store, captioned with the store.
  if (!Q_ItemDistribuicaoRede.IsEmpty())
    for (const pedido::LojaDistribuicao& l :
         pedido::LojasDistribuicao(conn_, Pedido("SEQUENCIAL_PEDIDO"))) {
      const std::string n = std::to_string(l.Coluna);
      ui::GridColumn c = Coluna(("cxGridDistribuicaoRedeDBBTVQUANTIDADE_" + n).c_str(),
                                ("QUANTIDADE_" + n).c_str(), "", 100, "###,##0.000");
      c.Caption = pedido::TituloLoja(l);
      c.Editable = editavel;
      c.Band = "Distribuição";
      colunas.push_back(c);
    }
  cxGridDistribuicaoRede->SetColumns(colunas);
  cxGridDistribuicaoRede->SetReadOnly(!editavel);
}

void TF_DigitacaoPedidoDetalhe::MontaGradeDistribuicaoRede() {
  pedido::SincronizaDistribuicaoRede(conn_, Pedido("SEQUENCIAL_PEDIDO"));
  AbreDistribuicao();
}

void TF_DigitacaoPedidoDetalhe::PostaDistribuicao() {
  if (Q_ItemDistribuicaoRede.State() == data::DataSetState::Edit ||
      Q_ItemDistribuicaoRede.State() == data::DataSetState::Insert)
    Q_ItemDistribuicaoRede.Post();
}

double TF_DigitacaoPedidoDetalhe::calculaTotalDistribuido(const Variant& novoValor, int coluna) {
  if (!Q_ItemDistribuicaoRede.Active() || Q_ItemDistribuicaoRede.IsEmpty()) return 0;
  double total = 0;
  for (int n = 1; n <= pedido::kLojasDistribuicao; ++n)
    total +=
        n == coluna
            ? Num(novoValor)
            : Num(Q_ItemDistribuicaoRede.FieldByName("QUANTIDADE_" + std::to_string(n)).Value());
  return total;
}

void TF_DigitacaoPedidoDetalhe::btnDestinosClick() {
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    Grava();
    m.Edit();
  }
  // The store-chain dialog assigns the stores to the slots; the grid follows them in any case.
  try {
    std::unique_ptr<TF_DigitacaoPedidoDetalhesRedeLojas> lojas(
        ui::CreateForm<TF_DigitacaoPedidoDetalhesRedeLojas>(conn_, Pedido("SEQUENCIAL_PEDIDO"),
                                                            this));
    lojas->ShowModal();
  } catch (...) {
    MontaGradeDistribuicaoRede();
    throw;
  }
  MontaGradeDistribuicaoRede();
}

bool TF_DigitacaoPedidoDetalhe::PedidoFilhoDistribuicao() {
  const Variant origem = Pedido("SEQUENCIAL_PEDIDO_ORIGEM");
  return !origem.IsNullOrEmpty() &&
         Num(conn_.SelectValue("SELECT NVL(DISTRIBUICAO_REDE, 0) FROM KAPRO_VEN.PEDIDO WHERE "
                               "SEQUENCIAL_PEDIDO = :P",
                               {origem})) == 1;
}

void TF_DigitacaoPedidoDetalhe::HabilitaCortes() {
  if (Parametro("CORTE_AUTOMATICO_PEDIDO") == 0) return;
  // Closed, derived, billed or re-billed orders and items in expedition are not cut.
  const bool permite = alterarPedido() && !Q_Item_Pedido.IsEmpty() &&
                       Num(Q_Item_Pedido.FieldByName("EXPEDIDO").Value()) <= 0;
  btnListaCortesProdutos->setEnabled(permite);
  btnCortarProdutoPedido->setEnabled(permite);
  ListadeCortesdeProdutos1->setEnabled(permite);
  CortarProduto1->setEnabled(permite);
}

bool TF_DigitacaoPedidoDetalhe::ValidaItemSemExpedicao(const Variant& item) {
  const auto produto = pedido::ProdutoEmExpedicao(conn_, item);
  if (!produto) return true;
  ui::MessageDlg("ATENÇÃO: O produto " + *produto +
                     " encontra-se em expedição! Não será possível realizar o corte de produtos.",
                 ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  return false;
}

void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick() {
  if (!btnListaCortesProdutos->isEnabled()) return;
  // The cut forms write to the database: the items, weight and credit are read again after.
  try {
    // The recovery passes the customer's credit gate with the value it brings back.
    auto credito = [this](double pendente) -> std::optional<std::string> {
      CreditoCliente.Aberta = false;
      const char* recusa = RecusaCredito(pendente, !Q_Item_Pedido.IsEmpty());
      if (recusa == nullptr) return std::nullopt;
      return std::string(recusa);
    };
    std::unique_ptr<TF_DigitacaoPedidoListaCortesProdutos> lista(
        ui::CreateForm<TF_DigitacaoPedidoListaCortesProdutos>(
            conn_, Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_PEDIDO"), credito, this));
    lista->ShowModal();
  } catch (...) {
    AbreItens();
    AtualizaCreditoCliente();
    throw;
  }
  AbreItens();
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick() {
  if (!btnCortarProdutoPedido->isEnabled() || Q_Item_Pedido.IsEmpty()) return;
  const Variant item = Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value();
  if (!ValidaItemSemExpedicao(item)) Abort();
  try {
    std::unique_ptr<TF_DigitacaoPedidoCorteProduto> corte(
        ui::CreateForm<TF_DigitacaoPedidoCorteProduto>(conn_, item, this));
    corte->ShowModal();
  } catch (...) {
    AbreItens();
    AtualizaCreditoCliente();
    throw;
  }
  AbreItens();
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick() {
  if (!ckbDistribuicaoRede->isEnabled()) return;
  const bool marcado = ckbDistribuicaoRede->isChecked();
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert)
    m.FieldByName("DISTRIBUICAO_REDE").SetAsFloat(marcado ? 1 : 0);
  PageControl1->setTabVisible(PageControl1->indexOf(tabDistribuicaoRede), marcado);
  if (marcado)
    AbreDistribuicao();
  else
    Q_ItemDistribuicaoRede.Close();
}

void TF_DigitacaoPedidoDetalhe::AbreItens() {
  Q_Item_Pedido.Close();
  Q_Item_Pedido.ParamByName("V_INDICE_DOLAR").SetAsFloat(vIndiceDolar);
  Q_Item_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_Item_Pedido.Open();
  // The minimum price is shown beside the item, never stored.
  Q_Item_Pedido.FieldByName("PRECO_MINIMO").OnGetText = [this](const data::Field&,
                                                               std::string& texto, bool) {
    const auto p =
        precoMinimo_.find(Num(Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value()));
    texto = FormatFloat("###,##0.0000", p == precoMinimo_.end() ? 0 : p->second);
  };
  const bool variacao = Num(Pedido("VARIACAO_UNIDADE_VENDIDA")) > 0;
  std::vector<ui::GridColumn> colunas = cxGridItensDBTV->Model()->Columns();
  for (ui::GridColumn& c : colunas)
    if (c.Name == "colNumItens" || c.Name == "colPrecoMinimo")
      c.Visible = variacao;
    else if (c.Name == "colCodigoTabela" || c.Name == "colTabela")
      c.Visible = multiTabela_;  // items priced on tables of their own
  cxGridItensDBTV->SetColumns(colunas);
  AtualizaPrecoMinimoGrid();
  const Variant peso = conn_.SelectValue(
      "SELECT SUM(CASE WHEN NVL(I.ROTULO, ' ') = 'CANCELADO' THEN 0 WHEN I.TIPO_UNIDADE = 'P' THEN "
      "I.QUANTIDADE ELSE NVL(PR.PESO_LIQUIDO, 0) * I.QUANTIDADE END) FROM KAPRO_VEN.ITEM_PEDIDO I "
      "LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
      "WHERE I.SEQUENCIAL_PEDIDO = :P",
      {Pedido("SEQUENCIAL_PEDIDO")});
  lblPeso->setText(QString::fromStdString(
      "Peso Bruto: " + FormatFloat("#,###,###,##0.000", Num(peso)) +
      "    Total: " + FormatFloat("#,###,###,##0.00", Num(Pedido("VALOR_TOTAL")))));
}

void TF_DigitacaoPedidoDetalhe::AtualizaPrecoMinimoGrid() {
  coresItens_.clear();
  if (Num(Pedido("FECHADO")) > 0) return;
  if (Num(Pedido("VARIACAO_UNIDADE_VENDIDA")) > 0) pnlMensagemGrid->setVisible(false);
  precoMinimo_.clear();
  const bool mix = vExibirQtdeNegociadaMixProduto;
  const double prevista = Num(Pedido("QUANTIDADE_PREVISTA"));
  const double total = mix ? TotalQuantidadeItens() : 0;
  bool abaixo = false;
  for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next()) {
    auto campo = [&](const char* c) { return Q_Item_Pedido.FieldByName(c).Value(); };
    const double q = mix ? std::max(prevista, total) : Num(campo("QUANTIDADE_ITEM_FATOR"));
    const double minimo =
        pedido::LePreco(conn_, {campo("SEQUENCIAL_TABELA_PRECO"), campo("SEQUENCIAL_PRODUTO"),
                                Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"),
                                Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), campo("SEQUENCIAL_LINHA"),
                                Pedido("SEQUENCIAL_REGIAO_VENDA"), Pedido("CODIGO_REPRESENTANTE"),
                                Pedido("ID_ESPECIE_COBRANCA"), Pedido("ID_SECAO_COMERCIAL"),
                                Variant(q), campo("SEQUENCIAL_ITEM_PEDIDO"),
                                campo("ID_CAMPANHA_FIFO"), Pedido("DATA_EMISSAO")})
            .PrecoMinimo;
    precoMinimo_[Num(campo("SEQUENCIAL_ITEM_PEDIDO"))] = minimo;
    QColor cor;
    if (Txt(campo("ROTULO")) == "CANCELADO")
      cor = Qt::red;
    else if (Num(campo("QUANTIDADE")) == 0 && Num(campo("QUANTIDADE_CORTE")) > 0)
      cor = QColor(0, 128, 0);
    if (vPERMITE_LIBERAR_PRECO_VENDA && Num(campo("VALOR_UNITARIO")) < minimo) {
      cor = Qt::red;
      abaixo = true;
    }
    coresItens_.push_back(cor);
  }
  Q_Item_Pedido.First();
  if (abaixo) pnlMensagemGrid->setVisible(true);
}

bool TF_DigitacaoPedidoDetalhe::alterarPedido() {
  return Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() && Num(Pedido("FECHADO")) != 1 &&
         Txt(Pedido("SITUACAO_PED")) != "Faturado" && Num(Pedido("PEDIDO_REFATURADO")) != 1 &&
         Txt(Pedido("CONDICAO_PEDIDO")) != "FATURADO" &&
         (Txt(Pedido("CONDICAO_PEDIDO")) != "CANCELADO" ||
          pedido::PossuiPedidosDistribuicao(conn_, Pedido("SEQUENCIAL_PEDIDO"))) &&
         Pedido("NUMERO_LACRE").IsNullOrEmpty();
}

void TF_DigitacaoPedidoDetalhe::atualizaSituacao() {
  // A new order not yet saved keeps the situation the list gave it.
  const pedido::Situacao s =
      PedidoNovo() ? pedido::Situacao{Txt(Pedido("SITUACAO_PED")), Txt(Pedido("SITUACAO_PEDIDO")),
                                      Txt(Pedido("CONDICAO_PEDIDO"))}
                   : pedido::SituacaoDoPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"));
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    m.FieldByName("SITUACAO_PED").SetAsString(s.SituacaoPed);
    m.FieldByName("SITUACAO_PEDIDO").SetAsString(s.SituacaoPedido);
    m.FieldByName("CONDICAO_PEDIDO").SetAsString(s.CondicaoPedido);
  }
  txtSituacaoPedido->setText(QString::fromStdString(s.SituacaoPed));
  if (auto cor = pedido::CorSituacao(s.SituacaoPed))
    txtSituacaoPedido->setStyleSheet(QString("color: #%1;").arg(*cor, 6, 16, QChar('0')));
  HabilitaEdicaoPedido();
}

void TF_DigitacaoPedidoDetalhe::HabilitaEdicaoPedido() {
  const bool aberto = alterarPedido();
  B_FecharPedido->setText(
      QString::fromStdString(Num(Pedido("FECHADO")) == 1 ? "&Reabrir" : "&Fechar"));
  for (ui::Button* b : {B_Adiciona, B_Exclui}) b->setEnabled(aberto);
  B_Altera->setEnabled(!Q_Item_Pedido.IsEmpty());
  const std::string sit = Txt(Pedido("SITUACAO"));
  B_FecharPedido->setEnabled(sit != "F" && !(sit == "C" && Num(Pedido("DISTRIBUICAO_REDE")) != 1) &&
                             Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty());
  for (const char* nome :
       {"DBEdit2", "DBEdit7", "DBEdit8", "DBEdit12", "edtQuantidadePrevista", "dblkModalidadeFrete",
        "edtValorFrete", "DBEdit14", "DBEdit15", "DBNotaDevolucao"})
    Edits.at(nome)->SetReadOnly(!aberto);
  for (ui::SpeedButton* b : {b_porto, SpeedButton4, b_nota_dev}) b->setEnabled(aberto);
  Botoes.at("b_representante")->setEnabled(aberto && PedidoNovo());
  Botoes.at("B_Cliente")->setEnabled(aberto && PedidoNovo());
  Botoes.at("b_secao")->setEnabled(aberto && PedidoNovo());
  Botoes.at("B_Categoria")->setEnabled(aberto && sit != "F");
  Botoes.at("B_EspeciePagamento")
      ->setEnabled(aberto && Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") == 0);
  Botoes.at("b_EquipeVenda")->setEnabled(aberto);
  Edits.at("dbEquipeVenda")->SetReadOnly(!aberto);
  if (!aberto)
    for (const char* b : {"B_TabelaPreco", "B_CondicaoPagamento"}) Botoes.at(b)->setEnabled(false);
  OpcoesLocalEntrega();
  HabilitaCortes();
  // The stores' quantities are typed while a distributed order is open.
  cxGridDistribuicaoRede->SetReadOnly(!(aberto && Num(Pedido("DISTRIBUICAO_REDE")) == 1));
  btnDestinos->setEnabled(aberto);
  // A child order not yet billed keeps its delivery date open.
  const bool dataFilho = !Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() &&
                         Txt(Pedido("CONDICAO_PEDIDO")) != "FATURADO";
  CheckBox1->setEnabled(aberto || dataFilho);
  Edits.at("RadiveDBDateTimeEdit1")
      ->SetReadOnly(!((aberto || dataFilho) && CheckBox1->isChecked()));
  chkCobrarFrete->setEnabled(aberto);
  for (ui::DBMemo* m : {DBMemo1, DBMemo2, DBMemo3, DBMemo5}) m->SetReadOnly(!aberto);
  // A chain's member may distribute an order of its own over the chain's stores.
  ckbDistribuicaoRede->setEnabled(
      aberto && Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() &&
      !Txt(conn_.SelectValue("SELECT CGC_MATRIZ FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C "
                             "AND NVL(IGNORAR_LIMITE_CREDITO_MATRIZ, 0) <> 1",
                             {Pedido("CODIGO_CLIENTE")}))
           .empty());
  // Representative and customer are typed on a new order only; the category while the order
  // is open and not billed; the charge kind unless the system proposes it.
  const bool novo = PedidoNovo();
  Edits.at("DBEdit1")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit4")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit3")->SetReadOnly(!(aberto && sit != "F"));
  Edits.at("DBEdit9")->SetReadOnly(!(aberto && novo));
  Edits.at("DBEdit11")->SetReadOnly(!(aberto && Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") == 0));
  if (aberto)
    HabilitaCondicaoPagamento();
  else
    for (const char* e : {"DBEdit5", "DBEdit6"}) Edits.at(e)->SetReadOnly(true);
  DBMemo6->SetReadOnly(!aberto);
  // A representative typing orders by team keeps his own unless he supervises or manages.
  if (vRepresentanteDigitando && PorEquipe() && vTipoRepresentante != "S" &&
      vTipoRepresentante != "G") {
    Edits.at("DBEdit1")->SetReadOnly(true);
    Botoes.at("b_representante")->setEnabled(false);
  }
  if (aberto) {
    dblkModalidadeFreteCloseUp();
  } else {
    Edits.at("edtValorFrete")->SetReadOnly(true);
  }
}

void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento() {
  const double itens = Num(
      conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                        {Pedido("SEQUENCIAL_PEDIDO")}));
  Edits.at("DBEdit6")->SetReadOnly(itens > 0);
  Edits.at("DBEdit5")->SetReadOnly(itens > 0);
  Botoes.at("B_CondicaoPagamento")->setEnabled(itens == 0);
  Botoes.at("B_TabelaPreco")->setEnabled(itens == 0);
}

void TF_DigitacaoPedidoDetalhe::AtualizaBotaoFechar() {
  const bool mix =
      Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty() && vExibirQtdeNegociadaMixProduto;
  gbQtdeNegociadaMixProduto->setVisible(mix);
  btnCalcular->setEnabled(mix && Num(Pedido("FECHADO")) != 1 && !Q_Item_Pedido.IsEmpty());
  B_FecharPedido->setText(
      QString::fromStdString(Num(Pedido("FECHADO")) != 1 ? "&Fechar" : "&Reabrir"));
  btnLiberarPrecoVenda->setEnabled(B_FecharPedido->text() == "&Fechar" &&
                                   Pedido("SEQUENCIAL_PEDIDO_ORIGEM").IsNullOrEmpty());
}

void TF_DigitacaoPedidoDetalhe::AtualizaCreditoCliente() {
  // Snapshot mode: the customer's snapshot is written once between two changes of the order.
  if (vUtilizaLimiteCreditoRpl && !vExecutouAtualizacaoLimiteCredCliente &&
      !Txt(Pedido("CODIGO_ENTIDADE_CLIENTE")).empty()) {
    try {
      pedido::AtualizaHistoricoCredito(conn_, Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_EMPRESA"));
    } catch (const std::exception&) {
      // the row below shows the snapshot there is
    }
    vExecutouAtualizacaoLimiteCredCliente = true;
  }
  CreditoCliente = vUtilizaLimiteCreditoRpl
                       ? pedido::LeCreditoInstantaneo(
                             conn_, Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"),
                             Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Pedido("CODIGO_EMPRESA"),
                             Pedido("DATA_ENTREGA"), Pedido("SEQUENCIAL_PEDIDO"))
                       : pedido::LeCredito(conn_, Pedido("CODIGO_CLIENTE"),
                                           Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"),
                                           Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                           Pedido("CODIGO_EMPRESA"), Pedido("DATA_ENTREGA"));
  const pedido::LinhaCredito& c = CreditoCliente;
  // A customer whose credit an outside supplier analyses shows the supplier's logo, and neither
  // the snapshot's refresh nor the credit request.
  const std::optional<std::string> logo =
      pedido::LogoAnaliseCredito(conn_, Pedido("CODIGO_CLIENTE"));
  pnlLogoAnaliseCredito->setVisible(logo.has_value());
  QPixmap imagem;
  if (logo)
    imagem.loadFromData(reinterpret_cast<const uchar*>(logo->data()),
                        static_cast<uint>(logo->size()), "JPG");
  if (imagem.isNull())
    imgFoto->clear();
  else
    imgFoto->setPixmap(
        imagem.scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  B_SolicitaCredito->setVisible(!logo && Parametro("ATIVAR_CONTROLE_ANALI_CREDITO") == 1);
  dbObsAtualizacaoLimiteCredito->setVisible(vUtilizaLimiteCreditoRpl && !logo);
  btnAtualizaLimiteCredito->setVisible(vUtilizaLimiteCreditoRpl && !logo);
  dbObsAtualizacaoLimiteCredito->setText(
      QString::fromStdString(c.Aberta ? c.ObservacaoAtualizacao : ""));
  dbObsAtualizacaoLimiteCredito->setStyleSheet(c.SituacaoAtualizacao == 0 ? "color: red;"
                                                                          : "color: black;");
  const bool rede =
      !Txt(conn_.SelectValue("SELECT CGC_MATRIZ FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C "
                             "AND NVL(IGNORAR_LIMITE_CREDITO_MATRIZ, 0) <> 1",
                             {Pedido("CODIGO_CLIENTE")}))
           .empty();
  const char* const mascara = "#,###,###,##0.00";
  auto poe = [&](const char* c1, const char* r1, double valor) {
    Credito[c1]->setText(QString::fromStdString(c.Aberta ? FormatFloat(mascara, valor) : ""));
    Credito[r1]->setText(QString::fromStdString(c.Aberta ? FormatFloat(mascara, valor) : ""));
    Credito[c1]->setVisible(!rede);
    Credito[r1]->setVisible(rede);
  };
  poe("dbLimiteCreditoC", "dbLimiteCreditoR", c.CreditoTotal);
  poe("dbTolLimiteCreditoC", "dbTolLimiteCreditoR", c.Tolerancia);
  poe("dbDebitoC", "dbDebitoR", c.DebitoFinanceiro);
  poe("dbPedPendenteC", "dbPedPendenteR", c.PedidosPendentes);
  poe("dbSaldoC", "dbSaldoR", c.Disponivel);
  Credito["dbDebitoC"]->setVisible(true);
  Credito["dbLimitePedidoC"]->setText(QString::fromStdString(FormatFloat(mascara, c.LimitePedido)));
  Credito["dbLimitePedidoR"]->setText(
      QString::fromStdString(FormatFloat(mascara, c.LimitePedidoRede)));
  for (const char* saldo : {"dbSaldoC", "dbSaldoR"})
    Credito[saldo]->setStyleSheet(c.Disponivel <= 0 ? "color: red;" : "color: navy;");
  Credito["DBText6"]->setText(QString::fromStdString(c.DescricaoSituacao));
  Credito["dbSitVencimento"]->setText(QString::fromStdString(c.Vencimentos));
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) {
  const bool cartao = Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT";
  if (cartao) return false;
  if (!CreditoCliente.Aberta || Parametro("UTILIZA_LIMITE_CREDITO_RPL") == 0)
    AtualizaCreditoCliente();
  if (atualizaItem) {
    if (Q_Item_Pedido.State() != data::DataSetState::Edit &&
        Q_Item_Pedido.State() != data::DataSetState::Insert)
      Q_Item_Pedido.Edit();
    Q_Item_Pedido.FieldByName("LIMITE_CREDITO_CLIENTE").SetAsFloat(CreditoCliente.Disponivel);
  }
  const bool bloqueia =
      Num(conn_.SelectValue("SELECT BLOQUEIO_POR_LIMITE FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                            "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            {Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")})) == 1;
  return pedido::UltrapassaCredito(CreditoCliente, cartao, bloqueia, valorPendente);
}

const char* TF_DigitacaoPedidoDetalhe::RecusaCredito(double valorPendente, bool atualizaItem) {
  if (UltrapassouLimiteCredito(valorPendente, atualizaItem))
    return "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
  const bool porDia =
      Txt(conn_.SelectValue(
          "SELECT TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
          {Pedido("CODIGO_CLIENTE")})) == "D";
  if (!porDia && UltrapassouLimitePedido(valorPendente))
    return "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !";
  if (porDia && UltrapassouLimiteDia(valorPendente))
    return "Valor do Pedido Ultrapassou o limite por Dia do Cliente !";
  return nullptr;
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente) {
  if (!CreditoCliente.Aberta) AtualizaCreditoCliente();
  return pedido::UltrapassaPedido(CreditoCliente, Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT",
                                  Num(Pedido("VALOR_TOTAL")), valorPendente);
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente) {
  const double dia =
      pedido::ValorPedidosDia(conn_, Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_PEDIDO"),
                              Pedido("DATA_EMISSAO"), CreditoCliente.LimitePedidoRede);
  if (!CreditoCliente.Aberta) AtualizaCreditoCliente();
  return pedido::UltrapassaDia(CreditoCliente, dia, Num(Pedido("VALOR_TOTAL")), valorPendente);
}

void TF_DigitacaoPedidoDetalhe::Recusa(const pedido::Recusa& r) {
  ui::MessageDlg(r.Mensagem, r.Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  if (F_DigitacaoPedidoDetalheProduto != nullptr) {
    if (r.Campo == pedido::Foco::ValorUnitario && F_DigitacaoPedidoDetalheProduto->isVisible())
      F_DigitacaoPedidoDetalheProduto->DBEdit3->setFocus();
    else if (r.Campo == pedido::Foco::CodigoProduto && F_DigitacaoPedidoDetalheProduto->isVisible())
      F_DigitacaoPedidoDetalheProduto->Codigo_Produto->setFocus();
    else if (r.Campo == pedido::Foco::Padrao)
      F_DigitacaoPedidoDetalheProduto->FocaEditAposMensagem();
  }
  Abort();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost() {
  data::Query& it = Q_Item_Pedido;
  const bool inserindo = it.State() == data::DataSetState::Insert;
  auto campo = [&](const char* nome) { return it.FieldByName(nome).Value(); };
  // 1. An item keeps a table of its own only when it differs from the order's.
  Variant tabela = campo("SEQUENCIAL_TABELA_PRECO");
  if (tabela.IsNullOrEmpty() || Num(tabela) == Num(Pedido("SEQUENCIAL_TABELA_PRECO"))) {
    tabela = Pedido("SEQUENCIAL_TABELA_PRECO");
    it.FieldByName("SEQUENCIAL_TABELA_PRECO").SetValue(Variant::Null());
  }
  // The item form's checks: its own price table, the shipped quantity, the commission right.
  if (TF_DigitacaoPedidoDetalheProduto* f = F_DigitacaoPedidoDetalheProduto) {
    if (multiTabela_ && !campo("SEQUENCIAL_TABELA_PRECO").IsNullOrEmpty())
      f->validaTabelaPrecoItem();
    f->VerificaExpedicao();
    if (!inserindo && lista_.origem != "BO" && !f->ValidaPermissaoUsuario(Num(campo("COMISSAO"))))
      Abort();
  }
  // 4. Items per order.
  if (inserindo && limite_itens_pedido > 0 &&
      limite_itens_pedido <=
          Num(conn_.SelectValue("SELECT /*PRG#4189*/ COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                                "SEQUENCIAL_PEDIDO = :PEDIDO",
                                {Pedido("SEQUENCIAL_PEDIDO")})))
    Recusa({"Quantidade de itens maior que a quantidade permitida."});
  // 7. Quantity.
  const double quantidade = Num(campo("QUANTIDADE"));
  if (quantidade <= 0)
    Recusa(
        {"Valor inválido para o campo quantidade.\rValor informado: " + Txt(campo("QUANTIDADE"))});
  // 8. The product's line must be released to the representative.
  if (conn_
          .SelectValue(
              "SELECT 1 FROM KAPRO_VEN.LINHA_REPRESENTANTE L INNER JOIN KAPRO_VEN.PRODUTO P "
              "ON P.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA WHERE L.CODIGO_REPRESENTANTE = "
              ":R AND P.CODIGO_PRODUTO = :P",
              {Pedido("CODIGO_REPRESENTANTE"), campo("CODIGO_PRODUTO")})
          .IsNullOrEmpty())
    Recusa(
        {"Este produto pertence a uma linha que não está liberada para o agente.\rVerifique "
         "as preferências do cadastro do agente."});
  // 10. Product key and weight.
  auto produto = conn_.Prepare(
      "SELECT SEQUENCIAL_PRODUTO, PESO_LIQUIDO, SEQUENCIAL_LINHA FROM KAPRO_VEN.PRODUTO "
      "WHERE CODIGO_PRODUTO = :P");
  produto->SetParam("P", campo("CODIGO_PRODUTO"));
  produto->Execute();
  if (!produto->Next() || produto->IsNull(1) || produto->AsFloat(1) <= 0)
    Recusa({"Produto sem Peso Líquido Cadastrado!"});
  const Variant sequencialProduto = produto->Value(0);
  const double pesoLiquido = produto->AsFloat(1);
  const Variant linha = produto->Value(2);
  produto->Close();
  it.FieldByName("SEQUENCIAL_PRODUTO").SetValue(sequencialProduto);
  // 11-12. The price list for the quantity.
  const bool porPeso =
      Txt(campo("TIPO_UNIDADE_MEDIDA")) == "KG" || Txt(campo("TIPO_UNIDADE_MEDIDA")) == "P";
  double q;
  if (vExibirQtdeNegociadaMixProduto)
    q = std::max(quantidade, Num(Pedido("QUANTIDADE_PREVISTA")));
  else
    q = Num(conn_.SelectValue(
        "SELECT KAPRO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(:T, :P, :Q) QUANTIDADE_FATOR FROM DUAL",
        {tabela, sequencialProduto, Variant(porPeso ? quantidade / pesoLiquido : quantidade)}));
  pedido::ConsultaPreco consulta{tabela,
                                 sequencialProduto,
                                 Pedido("CODIGO_EMPRESA"),
                                 Pedido("CODIGO_CLIENTE"),
                                 Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                 linha,
                                 Pedido("SEQUENCIAL_REGIAO_VENDA"),
                                 Pedido("CODIGO_REPRESENTANTE"),
                                 Pedido("ID_ESPECIE_COBRANCA"),
                                 Pedido("ID_SECAO_COMERCIAL"),
                                 Variant(q),
                                 campo("SEQUENCIAL_ITEM_PEDIDO"),
                                 campo("ID_CAMPANHA_FIFO"),
                                 Pedido("DATA_EMISSAO")};
  const pedido::LinhaPreco lista = pedido::LePreco(conn_, consulta);
  if (lista.VendaLiberada != 1) Recusa({"Este produto não está liberado na tabela de preço ! "});
  // 13-14. FIFO floor and price regime.
  pedido::RegimePreco regime;
  regime.ValorUnitario = Num(campo("VALOR_UNITARIO"));
  regime.CampanhaFifo = static_cast<int>(Num(campo("ID_CAMPANHA_FIFO")));
  regime.CodigoProduto = Txt(campo("CODIGO_PRODUTO"));
  regime.ItemAbaixoTabela = Parametro("ITEM_PEDIDO_ABAIXO_TABELA") != 0;
  regime.CondicaoDescontoAcrescer = Num(Pedido("CONDICAO_DESCONTO_ACRESCER")) == 1;
  regime.UtilizaTabelaPreco = Num(LeConfiguracao(conn_, "UTILIZA_TABELA_PRECO")) == 1;
  regime.NecessitaAprovacao =
      Txt(conn_.SelectValue("SELECT NECESSITA_APROVACAO FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
                            "SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            {Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")})) == "S";
  regime.CalculoFaturamento = vCalculoFaturamento;
  std::optional<pedido::Recusa> recusa;
  const pedido::PrecoAceito aceito = pedido::VerificaPreco(regime, lista, recusa);
  if (recusa) {
    if (recusa->LimpaQuantidadeValor) {
      it.FieldByName("QUANTIDADE").SetValue(Variant::Null());
      it.FieldByName("VALOR_UNITARIO").SetValue(Variant::Null());
    }
    Recusa(*recusa);
  }
  if (!aceito.AvisoAprovacao.empty())
    ui::MessageDlg(aceito.AvisoAprovacao, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  if (aceito.ValorUnitarioTabela)
    it.FieldByName("VALOR_UNITARIO_TABELA").SetAsFloat(*aceito.ValorUnitarioTabela);
  if (aceito.ValorUnitarioMinimo)
    it.FieldByName("VALOR_UNITARIO_MINIMO").SetAsFloat(*aceito.ValorUnitarioMinimo);
  if (aceito.PesoMinimoNegociado)
    it.FieldByName("PESO_MINIMO_NEGOCIADO").SetAsFloat(*aceito.PesoMinimoNegociado);
  // 18. The product must be on the table.
  if (conn_
          .SelectValue("SELECT 1 FROM KAPRO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T AND "
                       "SEQUENCIAL_PRODUTO = :P",
                       {tabela, sequencialProduto})
          .IsNullOrEmpty())
    Recusa({"Este produto não pertence à esta tabela! "});
  // 22-23. The stored price is truncated to 4 decimals by the database.
  double unitario = Num(campo("VALOR_UNITARIO"));
  if (unitario < aceito.PisoFifo && regime.CampanhaFifo > 0)
    unitario = aceito.PisoFifo;
  else
    unitario = Num(conn_.SelectValue("select /*PRG#270*/ trunc(:valor,4) valor from dual",
                                     {Variant(unitario)}));
  it.FieldByName("VALOR_UNITARIO").SetAsFloat(unitario);
  if (unitario == 0)
    Recusa(
        {"O item está com o valor unitário zerado. Verifique!", true, pedido::Foco::ValorUnitario});
  // 30. A billed order takes no change.
  if (Txt(conn_.SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                            {Pedido("SEQUENCIAL_PEDIDO")})) == "F")
    Recusa({"Alteração não permitida! O Pedido já foi faturado!", true});
  // The item's value at the truncated price, and the weight column.
  const double peso = porPeso ? quantidade : quantidade * pesoLiquido;
  it.FieldByName("PESO_ITEM").SetAsFloat(peso);
  const double valor = Num(conn_.SelectValue(
      "SELECT KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(0, :TIPO, 0, :UNITARIO, 0, "
      ":QUANTIDADE, "
      "NULL, PR.CODIGO_UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, 0, 0, 0, 2) FROM "
      "KAPRO_VEN.PRODUTO PR WHERE PR.CODIGO_PRODUTO = :PRODUTO",
      {Variant(porPeso ? "P" : "U"), Variant(unitario), Variant(quantidade),
       campo("CODIGO_PRODUTO")}));
  it.FieldByName("VALOR_TOTAL").SetAsFloat(valor);
  // 3. A new item, or a new value, calls for a new snapshot of the customer's credit.
  if (inserindo || valor != valorAntes_) vExecutouAtualizacaoLimiteCredCliente = false;
  // 16. Credit gate on what the order grows by.
  const double pendente = pedido::ArredondaDecimais(2, inserindo ? valor : valor - valorAntes_);
  if (inserindo || pendente > 0) {
    CreditoCliente.Aberta = false;
    if (const char* recusa = RecusaCredito(pendente, true)) {
      ui::MessageBox(recusa, ".:: Advertência ::.", ui::MsgIcon::Warning);
      if (F_DigitacaoPedidoDetalheProduto != nullptr)
        F_DigitacaoPedidoDetalheProduto->FocaEditAposMensagem();
      Abort();
    }
  }
  // 17. The order's total grows only once the item is accepted.
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  m.FieldByName("VALOR_TOTAL").SetAsFloat(Num(Pedido("VALOR_TOTAL")) + pendente);
  // 36. The unit code back to its stored form.
  const std::string unidade = Txt(campo("TIPO_UNIDADE_MEDIDA"));
  if (unidade == "KG") it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("P");
  if (unidade == "UN") it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("U");
}

void TF_DigitacaoPedidoDetalhe::ComandoItem(
    const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& comando) {
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    Grava();
    m.Edit();
  }
  auto dialogo = std::make_unique<TF_DigitacaoPedidoDetalheProduto>(*this);
  try {
    comando(*dialogo);
  } catch (...) {
    dialogo.reset();
    AbreItens();
    throw;
  }
  dialogo.reset();
  AbreItens();
  AtualizaCreditoCliente();
  atualizaSituacao();
  AtualizaBotaoFechar();
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick() {
  if (vExibirQtdeNegociadaMixProduto && Num(Pedido("QUANTIDADE_PREVISTA")) == 0) {
    ui::MessageDlg("Por favor Informe a Quantidade Prevista, não pode ser 0",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  // The menu's command follows the button.
  if (!B_Adiciona->isEnabled()) return;
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) { d.NovoRegistro(Q_Item_Pedido); });
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick() {
  if (Q_Item_Pedido.IsEmpty()) return;
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) {
    d.Quantidade = Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value());
    modifica_item = true;
    try {
      d.AlteraRegistro(Q_Item_Pedido);
    } catch (...) {
      modifica_item = false;
      throw;
    }
    modifica_item = false;
  });
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick() {
  if (Q_Item_Pedido.IsEmpty() || !B_Exclui->isEnabled()) return;
  ComandoItem([this](TF_DigitacaoPedidoDetalheProduto& d) {
    const double valor = Num(Q_Item_Pedido.FieldByName("VALOR_TOTAL").Value());
    const double antes = Num(Pedido("VALOR_TOTAL"));
    const Variant item = Q_Item_Pedido.FieldByName("SEQUENCIAL_ITEM_PEDIDO").Value();
    // The order's total, the item's export rows and its distribution row go in the deletion's
    // own transaction.
    data::Query& m = Q_Pedido;
    Q_Item_Pedido.AfterDelete = [this, &m, valor, antes, item](data::DataSet&) {
      conn_.ExecSQL(
          "DELETE /*PRG#270*/ FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM = :I",
          {item});
      conn_.ExecSQL(
          "DELETE /*PRG#270*/ FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE "
          "SEQUENCIAL_ITEM_PEDIDO = :I",
          {item});
      if (m.State() == data::DataSetState::Browse) m.Edit();
      m.FieldByName("VALOR_TOTAL").SetAsFloat(antes - valor);
      m.ApplyUpdates();
    };
    try {
      d.ExcluiRegistro(Q_Item_Pedido, true, 0);
    } catch (...) {
      Q_Item_Pedido.AfterDelete = nullptr;
      if (m.State() == data::DataSetState::Browse) m.Edit();
      m.FieldByName("VALOR_TOTAL").SetAsFloat(antes);
      throw;
    }
    Q_Item_Pedido.AfterDelete = nullptr;
    m.CommitUpdates();
    if (m.State() == data::DataSetState::Browse) m.Edit();
  });
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit() {
  if (!vExibirQtdeNegociadaMixProduto) return;
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  const double resto = Num(Pedido("QUANTIDADE_PREVISTA")) - TotalQuantidadeItens();
  m.FieldByName("RESTANTE_MIX_PRODUTO").SetAsFloat(resto < 0 ? 0 : resto);
  QuantidadePrevista_OK = Num(Pedido("QUANTIDADE_PREVISTA")) > 0;
  AtualizaPrecoMinimoGrid();
}

double TF_DigitacaoPedidoDetalhe::TotalQuantidadeItens() {
  double total = 0;
  for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next())
    if (Txt(Q_Item_Pedido.FieldByName("ROTULO").Value()) != "CANCELADO")
      total += Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value());
  return pedido::ArredondaDecimais(0, total);
}

void TF_DigitacaoPedidoDetalhe::btnCalcularClick() {
  if (!btnCalcular->isEnabled()) return;
  data::Query& m = Q_Pedido;
  auto grava = [&] {
    if (m.State() != data::DataSetState::Edit && m.State() != data::DataSetState::Insert) return;
    if (alterarPedido())
      Grava();
    else
      m.Cancel();
    m.Edit();
  };
  const double total = TotalQuantidadeItens();
  if (Num(Pedido("RESTANTE_MIX_PRODUTO")) > 0) {
    if (ui::MessageDlg("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja "
                       "atualizar a quantidade prevista e prosseguir?\r\n(Obs: O Valor Unitário "
                       "Mínimo será calculado com base na nova quantidade prevista).",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
      Abort();
    grava();
    Poe("QUANTIDADE_PREVISTA", Variant(total));
    Poe("RESTANTE_MIX_PRODUTO", Variant(0.0));
  }
  grava();
  // Every item to its minimum price for the quantity reached, all or none.
  db::Transaction transacao(conn_);
  for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next()) {
    auto campo = [&](const char* c) { return Q_Item_Pedido.FieldByName(c).Value(); };
    const pedido::LinhaPreco preco = pedido::LePreco(
        conn_,
        {Pedido("SEQUENCIAL_TABELA_PRECO"), campo("SEQUENCIAL_PRODUTO"), Pedido("CODIGO_EMPRESA"),
         Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Variant(0.0),
         Pedido("SEQUENCIAL_REGIAO_VENDA"), Pedido("CODIGO_REPRESENTANTE"),
         Pedido("ID_ESPECIE_COBRANCA"), Pedido("ID_SECAO_COMERCIAL"), Variant(total),
         campo("SEQUENCIAL_ITEM_PEDIDO"), campo("ID_CAMPANHA_FIFO"), Pedido("DATA_EMISSAO")});
    if (preco.PrecoMinimo <= 0) continue;
    conn_.ExecSQL(
        "UPDATE /*PRG#270*/ KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = :M, PESO_MINIMO_NEGOCIADO "
        "= :P, VALOR_UNITARIO_TABELA = :T, VALOR_UNITARIO_MINIMO = :M WHERE SEQUENCIAL_ITEM = :I",
        {Variant(preco.PrecoMinimo), Variant(preco.PesoMinimoNegociado),
         Variant(preco.PrecoMinimoTabela), campo("SEQUENCIAL_ITEM_PEDIDO")});
  }
  transacao.Commit();
  AbreItens();
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimo() {
  exibeMensagem = true;
  if (especie_pagamento_cliente != 0) return;
  const double expedidos = Num(conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND EXPEDIDO = 1 "
      "AND NVL(QUANTIDADE_EXPEDIDO, 0) = 0",
      {Pedido("SEQUENCIAL_PEDIDO")}));
  const Variant minimo = conn_.SelectValue(
      "SELECT PEDIDO_MINIMO FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :E "
      "AND CODIGO_REPRESENTANTE = :R",
      {Pedido("ID_ESPECIE_COBRANCA"), Pedido("CODIGO_REPRESENTANTE")});
  if ((minimo.IsNullOrEmpty() || Q_Item_Pedido.IsEmpty()) && expedidos == 0) return;
  if (Num(minimo) > Num(Pedido("VALOR_TOTAL")) && expedidos == 0 &&
      (GravandoPedido || FechandoPedido)) {
    const std::string texto = "O Valor do pedido está abaixo do valor mínimo ( " +
                              FormatFloat("##,###,##0.00", Num(minimo)) +
                              " ) para a Espécie Pagamento ( " +
                              Txt(Pedido("ID_ESPECIE_COBRANCA")) + " )!";
    if (!sair) {
      ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      GravandoPedido = permiteFechar = FechandoPedido = false;
      Abort();
    }
    // Leaving: go on typing, or leave without the items.
    if (ui::MessageDlg(texto + "\rDeseja continuar digitando o pedido?", ui::MsgDlgType::Error,
                       {ui::ModalResult::Ok, ui::ModalResult::Cancel}) == ui::ModalResult::Ok) {
      GravandoPedido = sair = permiteFechar = FechandoPedido = false;
      Abort();
    }
    pedido::ExcluiItensPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"));
    permiteFechar = true;
    FechandoPedido = false;
    exibeMensagem = false;
    return;
  }
  data::Query& m = Q_Pedido;
  if (!sair && (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert)) {
    Grava();
    m.Edit();
  }
  permiteFechar = true;
  exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick() {
  if (B_FecharPedido->text() != "&Fechar") {
    ReabrirPedido();
  } else {
    if (Num(Pedido("DISTRIBUICAO_REDE")) == 1) PostaDistribuicao();
    FechandoPedido = true;
    ValidaPedidoMinimo();
    GeraSuperLinkCartao();
    FecharPedido();
    // A distributed order is distributed by its approval: it waits for it, or it was
    // distributed and cancelled.
    if (Num(Pedido("DISTRIBUICAO_REDE")) == 1 && Num(Pedido("FECHADO")) == 1) {
      const std::string situacao =
          pedido::SituacaoDoPedido(conn_, Pedido("SEQUENCIAL_PEDIDO")).SituacaoPed;
      if (situacao == "Pendente")
        ui::MessageDlg(
            "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que "
            "no momento da aprovação a distribuição será gerada automativamente!",
            ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      else if (situacao == "Cancelado")
        ui::MessageDlg(
            "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será "
            "cancelado.",
            ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    }
    if (Num(Pedido("FECHADO")) == 1) close();
    AtualizaBotaoFechar();
    atualizaSituacao();
  }
  // Opened from the load list's order editing, the form types no other order.
  if (FEdicaoDoRomaneio) B_Novo->setEnabled(false);
}

void TF_DigitacaoPedidoDetalhe::ExibeNumeroReservado() {
  pnlNumeroReservado->setVisible(
      Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860 &&
      Num(conn_.SelectValue("SELECT NVL(UTILIZA_NUMERACAO_NF_RESERVADA, 0) FROM "
                            "KAPRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            {ValorChave(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"))})) == 1);
}

void TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao() {
  if (Q_Pedido.State() == data::DataSetState::Edit ||
      Q_Pedido.State() == data::DataSetState::Insert) {
    Grava();
    Q_Pedido.Edit();
  }
  auto st = conn_.Prepare(
      "SELECT TIPO, TIPO_INTEGRACAO_API FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE "
      "ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA");
  st->SetParam("ID_ESPECIE_COBRANCA", ValorChave(Pedido("ID_ESPECIE_COBRANCA")));
  st->Execute();
  if (!st->Next() || st->IsNull(0) || st->AsString(0) != "CT" || st->IsNull(1) ||
      st->AsFloat(1) != 1)
    return;
  st->Close();
  cartao::TCieloCheckout checkout(conn_);
  std::string resposta;
  const std::string r =
      checkout.CriarLinkPagamento(FormatFloat("0", Num(Pedido("SEQUENCIAL_PEDIDO"))), resposta);
  if (r != "OK") throw Exception("Erro ao comunicar com a Cielo \r" + r);
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick() {
  TF_HistoricoTransacaoPagamento F_HistoricoTransacaoPagamento(conn_, this);
  F_HistoricoTransacaoPagamento.SetSequencialPedido(Num(Pedido("SEQUENCIAL_PEDIDO")));
  ui::ShowModal(&F_HistoricoTransacaoPagamento);
}

void TF_DigitacaoPedidoDetalhe::FecharPedido() {
  PostaDistribuicao();
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    if (!CheckBox1->isChecked()) m.FieldByName("DATA_ENTREGA").SetValue(Variant::Null());
    Grava();
    m.Edit();
    if (tabRemessaContaOrdem->isVisible() && Num(Pedido("CODIGO_CLIENTE_REMESSA")) <= 0) {
      ui::MessageDlg(
          "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. "
          "Por favor verifique.",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Abort();
    }
    if (Q_Item_Pedido.IsEmpty()) AbreItens();
    if (Q_Item_Pedido.IsEmpty()) {
      ui::MessageDlg("Atenção! É Necessário informar os itens do pedido.", ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      Abort();
    }
    if (vExibirQtdeNegociadaMixProduto) {
      edtQuantidadePrevistaExit();
      double total = 0;
      for (Q_Item_Pedido.First(); !Q_Item_Pedido.Eof(); Q_Item_Pedido.Next())
        total += Num(Q_Item_Pedido.FieldByName("QUANTIDADE").Value());
      if (Num(Pedido("QUANTIDADE_PREVISTA")) > total) {
        ui::MessageDlg(
            "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! "
            "Ajuste a Quantidade Prevista para realizar o Fechamento do Pedido!",
            ui::MsgDlgType::Error, {ui::ModalResult::Ok});
        Abort();
      }
      m.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(pedido::ArredondaDecimais(0, total));
    }
    const bool encomenda =
        Parametro("UTILIZA_PRODUCAO_ENCOMENDA") == 1 &&
        Num(conn_.SelectValue("SELECT SUM(PRODUTO_ENCOMENDA) FROM "
                              "KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                              {Pedido("SEQUENCIAL_PEDIDO")})) > 0;
    pedido::FechaPedido(conn_, Pedido("SEQUENCIAL_PEDIDO"), encomenda ? "PL" : "ES");
    Grava();
    m.Edit();
    m.FieldByName("FECHADO").SetAsFloat(1);
    btnCalcular->setEnabled(false);
    B_FecharPedido->setText(QString::fromStdString("&Reabrir"));
  }
  exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::ReabrirPedido() {
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert) {
    if (auto r = pedido::MotivoNaoReabrir(conn_, Pedido("SEQUENCIAL_PEDIDO"))) {
      ui::MessageDlg(r->Mensagem, r->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                     {ui::ModalResult::Ok});
      Abort();
    }
    const bool distribuicao = pedido::PossuiPedidosDistribuicao(conn_, Pedido("SEQUENCIAL_PEDIDO"));
    pedido::ReabrePedido(conn_, Pedido("SEQUENCIAL_PEDIDO"), distribuicao);
    m.FieldByName("FECHADO").SetAsFloat(0);
    if (distribuicao) m.FieldByName("SITUACAO").SetAsString("A");
    btnCalcular->setEnabled(false);
  }
  B_FecharPedido->setText(QString::fromStdString("&Fechar"));
  exibeMensagem = true;
  atualizaSituacao();
}

void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick() {
  if (ui::MessageDlg("Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo "
                     "com a Matriz?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  if (Txt(Pedido("CODIGO_CLIENTE")).empty()) {
    ui::MessageDlg("É necessário informar o cliente para poder atualizar a Situação !!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit4");
    return;
  }
  if (vExecutouAtualizacaoLimiteCredCliente &&
      ui::MessageDlg("O cliente deste pedido já atualizou os dados recentemente. Deseja realmente "
                     "atualizar os dados novamente?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
    vExecutouAtualizacaoLimiteCredCliente = false;
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick() {
  if (Pedido("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty()) {
    ui::MessageDlg("É Necessário Selecionar um Cliente Para Solicitar Crédito",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Edits.at("DBEdit4")->setFocus();
    Abort();
  }
  TF_Solicita_Alteracao_Limite_Credito solicitacao(conn_);
  solicitacao.F_Detalhe->DadosCliente(Num(Pedido("CODIGO_CLIENTE")), "PD");
}

void TF_DigitacaoPedidoDetalhe::Poe(const char* campo, const Variant& valor) {
  data::Query& m = Q_Pedido;
  if (m.State() == data::DataSetState::Browse) m.Edit();
  m.FieldByName(campo).SetValue(valor);
}

bool TF_DigitacaoPedidoDetalhe::PedidoNovo() {
  return Q_Pedido.State() == data::DataSetState::Insert;
}

void TF_DigitacaoPedidoDetalhe::Foca(const char* controle) {
  ui::DBEdit* e = Edits.at(controle);
  if (e->isVisible() && e->isEnabled()) e->setFocus();
}

void TF_DigitacaoPedidoDetalhe::LigaLista() {
  lista::TF_DigitacaoPedido::EstadoDetalhe& d = lista_.Detalhe;
  d.UltrapassouLimiteCredito = [this] { return UltrapassouLimiteCredito(0, false); };
  d.UltrapassouLimitePedido = [this] { return UltrapassouLimitePedido(0); };
  d.ativaConsultaSEFAZ = [this](double categoria) {
    return ativaConsultaSEFAZ(Variant(categoria));
  };
  // The delivery place's look-up is bound to the order's own column: nothing to copy.
  d.Foca = [this](const std::string& nome) {
    QWidget* w =
        nome == "PageControl1" ? PageControl1 : findChild<QWidget*>(QString::fromStdString(nome));
    if (w == nullptr || w->isHidden() || !w->isEnabled()) return false;
    w->setFocus();
    return true;
  };
  d.HabilitaEspecie = [this] {
    ui::DBEdit* e = Edits.at("DBEdit11");
    e->SetReadOnly(false);
    e->setEnabled(true);
    Botoes.at("B_EspeciePagamento")->setEnabled(true);
  };
  d.CancelaEFecha = [this] {
    Q_Pedido.Cancel();
    Q_Pedido.CancelUpdates();
    sair = true;
    close();
  };
  d.MostraPagina = [this](int pagina) { PageControl1->setCurrentIndex(pagina); };
  d.RecusaCategoria = [this] { Categoria_OK = false; };
  d.MarcaDataEntrega = [this] {
    CheckBox1->setChecked(true);
    HabilitaDataEntrega();
  };
  d.MostraSituacaoSefaz = [this](const std::string& texto, bool habilitaPedido) {
    txtSituacaoConsultaSefaz->setText(QString::fromStdString(texto));
    btnHabilitaPedido->setEnabled(habilitaPedido);
  };
  d.AposGravar = [this] {
    Edits.at("DBEdit5")->setEnabled(false);
    Botoes.at("B_TabelaPreco")->setEnabled(false);
  };
  d.FocaAposGravar = [this] {
    for (const char* nome : {"DBEdit1", "dbEquipeVenda", "Panel_AgenteCliente", "PageControl1"})
      if (lista_.Detalhe.Foca(nome)) return;
  };
}

void TF_DigitacaoPedidoDetalhe::InformaLista() {
  lista::TF_DigitacaoPedido::EstadoDetalhe& d = lista_.Detalhe;
  d.pnlNumeroReservadoVisivel = !pnlNumeroReservado->isHidden();
  d.B_TabelaPrecoHabilitado = Botoes.at("B_TabelaPreco")->isEnabled();
  d.especie_pagamento_cliente = especie_pagamento_cliente != 0;
  d.GravandoPedido = GravandoPedido;
  d.modifica_item = modifica_item;
  d.Tab_ExpComItens = PageControl1->isTabVisible(PageControl1->indexOf(Tab_Exp)) &&
                      Q_Item_Pedido.Active() && !Q_Item_Pedido.IsEmpty();
  d.pnlNotaDevolucaoVisivel = !pnlNotaDevolucao->isHidden();
  d.CheckBox1Marcado = CheckBox1->isChecked();
}

void TF_DigitacaoPedidoDetalhe::CabecalhoCompleto() {
  if (!PedidoNovo() || !Agente_OK) return;
  // The field before the first one missing, in the header's order.
  const std::pair<bool, const char*> ordem[] = {{Cliente_OK, "DBEdit1"},
                                                {Secao_OK, "DBEdit4"},
                                                {Categoria_OK, "DBEdit9"},
                                                {TabelaPreco_OK, "DBEdit3"},
                                                {CondicaoPagamento_OK, "DBEdit5"},
                                                {EspeciePagamento_OK, "DBEdit6"},
                                                {NotaDevolucao_Ok, "DBEdit11"},
                                                {DataEntrega_OK, "RadiveDBDateTimeEdit1"},
                                                {QuantidadePrevista_OK, "edtQuantidadePrevista"}};
  for (const auto& [pronto, controle] : ordem)
    if (!pronto) {
      Foca(controle);
      return;
    }
  B_AdicionaClick();
}

void TF_DigitacaoPedidoDetalhe::DBEdit1Exit() {
  const Variant entidade = Pedido("CODIGO_ENTIDADE_REPRESENTANTE");
  const bool alterado = RegistroAlterado(&Q_Pedido);
  if (Num(entidade) != 0 && alterado && !sair) {
    const auto representante = pedido::LeRepresentante(conn_, entidade);
    if (auto r = pedido::RepresentanteDoUsuario(
            conn_, PorEquipe(), representante ? representante->Codigo : Variant(),
            Pedido("SEQUENCIAL_REGIAO_VENDA"), Pedido("CODIGO_EQUIPE_VENDA"),
            UsuarioBanco(conn_))) {
      ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      Foca("DBEdit1");
      Abort();
    }
  }
  const auto representante =
      Num(entidade) != 0 ? pedido::LeRepresentante(conn_, entidade) : std::nullopt;
  // The representative's columns follow a typed change only: leaving the field unchanged
  // leaves the order as it was read.
  if (representante && alterado) {
    Poe("CODIGO_REPRESENTANTE", representante->Codigo);
    Poe("NOME_FANTASIA_REPRESENTANTE", Variant(representante->Fantasia));
    Poe("FORMA_PEDIDO", Variant(representante->VendaPadrao));
    if (PorEquipe() && Pedido("CODIGO_EQUIPE_VENDA").IsNullOrEmpty()) {
      const std::string equipe =
          pedido::EquipeVendaRepresentante(conn_, representante->Codigo, UsuarioBanco(conn_));
      if (!equipe.empty()) Poe("CODIGO_EQUIPE_VENDA", Variant(equipe));
      dbEquipeVendaExit();
    }
  } else if (!representante && alterado) {
    for (const char* c : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"})
      Poe(c, Variant());
  }
  Visualiza_Descontos();
  Agente_OK = representante.has_value();
  if (representante && EntidadeAtiva(conn_, Num(representante->IdEntidade)) == 0) {
    ui::MessageDlg(
        "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
        "Entidades! ",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

void TF_DigitacaoPedidoDetalhe::CarregaClienteRegiao() {
  const auto regiao = pedido::RegiaoDoCliente(conn_, Pedido("CODIGO_ENTIDADE_CLIENTE"));
  if (!regiao) {
    ui::MessageDlg(pedido::kClienteSemRegiao, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  Poe("SEQUENCIAL_REGIAO_VENDA", regiao->Sequencial);
  Poe("REGIAO_VENDA", Variant(regiao->Nome));
  const auto representantes = pedido::RepresentantesDoCliente(
      conn_, Pedido("CODIGO_ENTIDADE_CLIENTE"), regiao->Sequencial, UsuarioBanco(conn_));
  if (representantes.empty()) {
    ui::MessageDlg("Não existe Representante relacionado com este cliente!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit4");
    Abort();
  }
  if (representantes.size() == 1) {
    Poe("CODIGO_ENTIDADE_REPRESENTANTE", representantes[0]);
    DBEdit1Exit();
  }
}

void TF_DigitacaoPedidoDetalhe::PoeEspecie(const Variant& especie) {
  Poe("ID_ESPECIE_COBRANCA", especie);
  const auto e = pedido::EspeciePermitida(conn_, especie, Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
  Poe("DESCRICAO_ESPECIE_COBRANCA", e ? Variant(e->Descricao) : Variant());
  Poe("TIPO_ESPECIE_COBRANCA", e ? Variant(e->Tipo) : Variant());
  Poe("DESCR_VALOR_MIN_PARCELA", e ? Variant(e->MinimoParcela) : Variant());
}

void TF_DigitacaoPedidoDetalhe::CarregaCliente(bool alterado) {
  Poe("ID_ESPECIE_COBRANCA", Variant());
  const Variant cliente = Pedido("CODIGO_ENTIDADE_CLIENTE");
  auto st = conn_.Prepare(
      "SELECT /*PRG#270*/ CODIGO_CLIENTE, RAZAO_SOCIAL, UF, ID_ENTIDADE, NVL(TEM_SECAO, 0), "
      "TIPO_LIMITE_PEDIDO FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C");
  st->SetParam("C", ValorChave(cliente));
  st->Execute();
  const bool achou = st->Next();
  const Variant codigo = achou ? st->Value(0) : Variant();
  Poe("CODIGO_CLIENTE", codigo);
  Poe("NOME_CLIENTE", achou ? st->Value(1) : Variant());
  Poe("UF_CLIENTE", achou ? st->Value(2) : Variant());
  Poe("ID_ENTIDADE_CLIENTE", achou ? st->Value(3) : Variant());
  const bool secoes = achou && st->AsFloat(4) > 0;
  MostraSecao(secoes);
  const bool porDia = achou && st->AsString(5) == "D";
  st->Close();
  PageControl1->setTabVisible(PageControl1->indexOf(Tab_Exp), Txt(Pedido("UF_CLIENTE")) == "EX");
  if (!achou) return;
  Label20->setText(QString::fromStdString(porDia ? "Limite p/ Dia" : "Limite p/ Pedido"));
  Cliente_OK = true;
  AbreLocalEntrega(check_outro->isChecked());
  // Region: kept for the same customer, else the customer's.
  if (!(Num(Pedido("SEQUENCIAL_REGIAO_VENDA")) > 0 && vcodClienteAntigo == vcodClienteNovo)) {
    const auto regiao = pedido::RegiaoDoCliente(conn_, codigo);
    if (!regiao) {
      ui::MessageDlg(pedido::kClienteSemRegiao, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    }
    Poe("SEQUENCIAL_REGIAO_VENDA", regiao->Sequencial);
    Poe("REGIAO_VENDA", Variant(regiao->Nome));
  }
  // Category.
  if (Pedido("SEQUENCIAL_CATEGORIA_PEDIDO").IsNullOrEmpty() || alterado) {
    const bool semCategoria = Pedido("SEQUENCIAL_CATEGORIA_PEDIDO").IsNullOrEmpty();
    const auto categoria = pedido::CategoriaPadrao(
        pedido::CategoriasDoFiltro(conn_, static_cast<int>(Parametro("FILTRO_CATEGORIA_PEDIDO")),
                                   Pedido("CODIGO_REPRESENTANTE"), codigo));
    if (categoria && (PedidoNovo() || semCategoria)) {
      Poe("SEQUENCIAL_CATEGORIA_PEDIDO", categoria->Codigo);
      Poe("DESCRICAO_CATEGORIA", Variant(categoria->Descricao));
      DBEdit3Exit();
    }
  }
  Categoria_OK = Num(Pedido("SEQUENCIAL_CATEGORIA_PEDIDO")) != 0;
  // Price table, for a customer without commercial sections.
  if (!secoes) {
    Secao_OK = true;
    if (Txt(Pedido("NUMERO_TABELA")).empty() || alterado) {
      const bool descentralizada = Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1;
      auto tabelas =
          pedido::TabelasDoCliente(conn_, codigo, Pedido("CODIGO_EMPRESA"), descentralizada);
      bool unica = tabelas.size() == 1;
      if (tabelas.empty()) {
        tabelas = pedido::TabelasDoRepresentante(conn_, Pedido("CODIGO_REPRESENTANTE"),
                                                 Pedido("CODIGO_EMPRESA"), descentralizada);
        unica = tabelas.size() == 1;
        if (!unica) tabelas.clear();
      }
      if (!tabelas.empty()) {
        const pedido::Tabela& t = tabelas.front();
        Poe("SEQUENCIAL_TABELA_PRECO", t.Sequencial);
        Poe("NUMERO_TABELA", Variant(t.Numero));
        Poe("DESCRICAO_TABELA_PRECO", Variant(t.Descricao));
        Poe("TIPO_QTDE_NEGOCIADA", Variant(t.TipoQtdeNegociada));
        Poe("VARIACAO_UNIDADE_VENDIDA", t.VariacaoUnidadeVendida);
        TabelaPreco_OK = true;
        vExibirQtdeNegociadaMixProduto =
            t.TipoQtdeNegociada == "P" && Num(t.VariacaoUnidadeVendida) == 1;
        vQtdeNegociadaPorItem = t.TipoQtdeNegociada == "I" && Num(t.VariacaoUnidadeVendida) == 1;
      }
    }
  }
  // Payment condition.
  if (Pedido("CODIGO_CONDICAO_PAGAMENTO").IsNullOrEmpty() || alterado) {
    bool unica = false;
    if (const auto condicao = pedido::CondicaoPadrao(conn_, codigo, Pedido("CODIGO_EMPRESA"),
                                                     Txt(Pedido("NUMERO_TABELA")), unica)) {
      Poe("CODIGO_CONDICAO_PAGAMENTO", Variant(condicao->Codigo));
      Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant(condicao->Descricao));
      Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", condicao->Sequencial);
      CondicaoPagamento_OK = unica;
    }
  }
  // Charge kind: the customer's single one allowed with the condition, its default, the
  // representative's single one, or the one the system proposes.
  const Variant condicao = Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO");
  const pedido::EspeciesCliente proprias = pedido::EspeciesDoCliente(conn_, codigo, condicao);
  especie_pagamento_cliente = proprias.Quantidade;
  Variant especie;
  if (proprias.Quantidade == 1 || proprias.Padroes == 1) {
    especie = proprias.Primeira;
    EspeciePagamento_OK = proprias.Quantidade == 1;
  } else if (proprias.Quantidade == 0 && Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) {
    especie = Variant(pedido::BuscaEspecieCobrancaPadrao(
        conn_, Pedido("CODIGO_EMPRESA"), codigo, Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"), condicao,
        Parametro("ID_ESPECIE_COBRANCA_PADRAO")));
    EspeciePagamento_OK = Num(especie) != 0;
  } else {
    especie = pedido::EspecieUnicaRepresentante(conn_, Pedido("CODIGO_REPRESENTANTE"));
    EspeciePagamento_OK = proprias.Quantidade == 0 && !especie.IsNullOrEmpty();
  }
  if (Num(especie) != 0) PoeEspecie(especie);
  // The customer's address.
  if (auto r = pedido::VerificaEnderecoCliente(conn_, codigo)) {
    ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit() {
  data::Query& m = Q_Pedido;
  if (Pedido("CODIGO_ENTIDADE_CLIENTE").IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse) {
      Poe("CODIGO_CLIENTE", Variant());
      Poe("NOME_CLIENTE", Variant());
      Poe("UF_CLIENTE", Variant());
      Poe("ID_ENTIDADE_CLIENTE", Variant(0.0));
    }
    return;
  }
  const bool alterado = RegistroAlterado(&m);
  if (Pedido("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty() && alterado && !sair)
    CarregaClienteRegiao();
  vcodClienteNovo = Num(Pedido("CODIGO_ENTIDADE_CLIENTE"));
  if (!Pedido("CODIGO_ENTIDADE_REPRESENTANTE").IsNullOrEmpty() && alterado) {
    const bool porEquipe = PorEquipe();
    if (auto r = pedido::ClienteDoRepresentante(
            conn_, porEquipe, Pedido("CODIGO_ENTIDADE_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"),
            Pedido("SEQUENCIAL_REGIAO_VENDA"), vcodClienteAntigo == vcodClienteNovo)) {
      ui::MessageDlg(r->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      if (!porEquipe) Poe("CODIGO_ENTIDADE_CLIENTE", Variant());
      Foca("DBEdit4");
      Abort();
    }
    if (!sair) CarregaCliente(alterado);
  }
  Visualiza_Descontos();
  if (vcodClienteAntigo != vcodClienteNovo) {
    vExecutouAtualizacaoLimiteCredCliente = false;
    ModalidadeFretePadrao();
  }
  vcodClienteAntigo = vcodClienteNovo;
  AtualizaCreditoCliente();
  if (Cliente_OK && EntidadeAtiva(conn_, Num(Pedido("ID_ENTIDADE_CLIENTE"))) == 0) {
    ui::MessageDlg(
        "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
        "Entidades! ",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit() {
  data::Query& m = Q_Pedido;
  const Variant categoria = Pedido("SEQUENCIAL_CATEGORIA_PEDIDO");
  if (categoria.IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse) Poe("DESCRICAO_CATEGORIA", Variant());
    return;
  }
  if (Num(categoria) == 0 || !RegistroAlterado(&m)) return;
  ConfiguraAbasCategoria();
  Poe("DESCRICAO_CATEGORIA",
      conn_.SelectValue("SELECT DESCRICAO FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
                        "SEQUENCIAL_CATEGORIA_PEDIDO = :C AND ATIVA = 1",
                        {ValorChave(categoria)}));
  const auto achadas = pedido::CategoriasDoFiltro(
      conn_, static_cast<int>(Parametro("FILTRO_CATEGORIA_PEDIDO")), Pedido("CODIGO_REPRESENTANTE"),
      Pedido("CODIGO_CLIENTE"), categoria);
  Categoria_OK = !achadas.empty();
  AtualizaCreditoCliente();
  if (achadas.empty()) {
    ui::MessageDlg(pedido::kCategoriaNaoLocalizada, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit3");
    Abort();
  }
  // A category that bills missing products asks for the returned invoice.
  const bool devolucao = achadas.front().FaturamentoProdutoFalta == 1;
  NotaDevolucao_Ok = !devolucao;
  pnlNotaDevolucao->setVisible(devolucao);
  if (!devolucao && !Pedido("NOTA_DEVOLUCAO").IsNullOrEmpty()) Poe("NOTA_DEVOLUCAO", Variant());
  gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(categoria));
  if (Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") == 1)
    PoeEspecie(Variant(pedido::BuscaEspecieCobrancaPadrao(
        conn_, Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_CLIENTE"), categoria,
        Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Parametro("ID_ESPECIE_COBRANCA_PADRAO"))));
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit() {
  data::Query& m = Q_Pedido;
  const std::string codigo = Txt(Pedido("CODIGO_CONDICAO_PAGAMENTO"));
  if (codigo.empty()) {
    if (m.State() != data::DataSetState::Browse) {
      Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant());
      Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", Variant());
    }
    return;
  }
  if (!RegistroAlterado(&m)) return;
  const pedido::CondicaoDigitada r =
      pedido::ValidaCondicaoPagamento(conn_, codigo, Pedido("CODIGO_CLIENTE"),
                                      Pedido("CODIGO_EMPRESA"), Txt(Pedido("NUMERO_TABELA")));
  if (!r.Altera) return;
  Poe("DESCRICAO_CONDICAO_PAGAMENTO", Variant(r.Valor.Descricao));
  Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", r.Valor.Sequencial);
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem,
                   r.Motivo->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    Foca("DBEdit6");
    Abort();
  }
  CondicaoPagamento_OK = true;
  CabecalhoCompleto();
  Visualiza_Descontos();
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit11Exit() {
  data::Query& m = Q_Pedido;
  const Variant especie = Pedido("ID_ESPECIE_COBRANCA");
  if (especie.IsNullOrEmpty()) {
    if (m.State() != data::DataSetState::Browse)
      for (const char* c :
           {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"})
        Poe(c, Variant());
    return;
  }
  if (Num(especie) == 0 || !RegistroAlterado(&m)) return;
  const pedido::EspecieDigitada r = pedido::ValidaEspecieCobranca(
      conn_, especie, Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
      Parametro("BUSCA_ESPECIE_COBRANCA_VENDA") != 0, especie_pagamento_cliente,
      Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"));
  if (r.Valor) {
    Poe("DESCRICAO_ESPECIE_COBRANCA", Variant(r.Valor->Descricao));
    Poe("TIPO_ESPECIE_COBRANCA", Variant(r.Valor->Tipo));
    Poe("DESCR_VALOR_MIN_PARCELA", Variant(r.Valor->MinimoParcela));
  } else if (Num(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")) > 0) {
    Poe("DESCRICAO_ESPECIE_COBRANCA", Variant());
    Poe("DESCR_VALOR_MIN_PARCELA", Variant());
  }
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit11");
    Abort();
  }
  EspeciePagamento_OK = true;
  // A card order shows its payment's situation; the link comes when it is saved or closed.
  const bool cartao = Txt(Pedido("TIPO_ESPECIE_COBRANCA")) == "CT";
  pnlSituacaoPagamento->setVisible(cartao);
  if (cartao && Pedido("DESCRICAO_CARTAO_SITUACAO").IsNullOrEmpty())
    Poe("DESCRICAO_CARTAO_SITUACAO", Variant(std::string("Aguardando geração do link.")));
  CabecalhoCompleto();
  if (CheckBox1->isVisible() && CheckBox1->isEnabled()) CheckBox1->setFocus();
}

void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar() {
  vIndiceDolar = 0;
  if (Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) != 5860) return;
  if (const auto indice =
          pedido::IndiceDaTabela(conn_, Txt(Pedido("NUMERO_TABELA")), Pedido("CODIGO_EMPRESA")))
    vIndiceDolar = indice->Codigo;
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit() {
  data::Query& m = Q_Pedido;
  const std::string numero = Txt(Pedido("NUMERO_TABELA"));
  if (numero.empty()) {
    if (m.State() != data::DataSetState::Browse) Poe("DESCRICAO_TABELA_PRECO", Variant());
    return;
  }
  if (numero == "0" || !RegistroAlterado(&m)) return;
  const pedido::TabelaDigitada r = pedido::ValidaTabelaPreco(
      conn_, numero, Pedido("CODIGO_CLIENTE"), Pedido("CODIGO_REPRESENTANTE"),
      Pedido("CODIGO_EMPRESA"), Parametro("TABELA_PRECO_DESCENTRALIZADA") == 1);
  if (r.Motivo) {
    ui::MessageDlg(r.Motivo->Mensagem, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Foca("DBEdit5");
    Abort();
  }
  const pedido::Tabela& t = *r.Valor;
  vExibirQtdeNegociadaMixProduto = t.TipoQtdeNegociada == "P" && Num(t.VariacaoUnidadeVendida) == 1;
  vQtdeNegociadaPorItem = t.TipoQtdeNegociada == "I" && Num(t.VariacaoUnidadeVendida) == 1;
  Poe("SEQUENCIAL_TABELA_PRECO", t.Sequencial);
  Poe("TIPO_PRECO", Variant(r.TipoPreco));
  Poe("VARIACAO_UNIDADE_VENDIDA", t.VariacaoUnidadeVendida);
  Poe("TIPO_QTDE_NEGOCIADA", Variant(t.TipoQtdeNegociada));
  std::string descricao = t.Descricao;
  if (Num(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860) {
    const auto indice = pedido::IndiceDaTabela(conn_, numero, Pedido("CODIGO_EMPRESA"));
    vIndiceDolar = indice ? indice->Codigo : 0;
    if (indice) descricao += " - " + indice->Descricao;
  }
  Poe("DESCRICAO_TABELA_PRECO", Variant(descricao));
  TabelaPreco_OK = true;
  AtualizaBotaoFechar();
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit() {
  if (Pedido("ID_SECAO_COMERCIAL").IsNullOrEmpty() || !RegistroAlterado(&Q_Pedido)) return;
  const auto secao =
      pedido::SecaoDoCliente(conn_, Pedido("CODIGO_CLIENTE"), Pedido("ID_SECAO_COMERCIAL"));
  if (!secao) return;
  Poe("DESCRICAO_SECAO_COMERCIAL", Variant(secao->Descricao));
  Poe("SEQUENCIAL_TABELA_PRECO", secao->TabelaPreco.Sequencial);
  Poe("NUMERO_TABELA", Variant(secao->TabelaPreco.Numero));
  Poe("DESCRICAO_TABELA_PRECO", Variant(secao->TabelaPreco.Descricao));
  Secao_OK = TabelaPreco_OK = true;
  CabecalhoCompleto();
}

void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos() {
  const pedido::Descontos d = pedido::LeDescontos(
      conn_, Pedido("CODIGO_EMPRESA"), Pedido("CODIGO_REPRESENTANTE"), Pedido("CODIGO_CLIENTE"),
      Pedido("ID_ESPECIE_COBRANCA"), Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"),
      Pedido("SEQUENCIAL_CATEGORIA_PEDIDO"), Pedido("DATA_EMISSAO"));
  const bool especial = d.PermiteEspecial && d.Especial;
  const int aba = PageControl1->indexOf(TabSheet1);
  PageControl1->setTabVisible(aba, d.Promocional || d.Concedido || d.ValorPromocional > 0 ||
                                       d.Financeiro > 0 || d.Suframa || especial);
  if (!PageControl1->isTabVisible(aba)) return;
  // A billed order keeps its discounts: only what is shown follows.
  const bool podeGravar = Txt(Pedido("SITUACAO")) != "F";
  auto grava = [&](const char* coluna, double valor) {
    if (podeGravar && Num(Pedido(coluna)) != valor) Poe(coluna, Variant(valor));
  };
  auto mostra = [&](const char* edit, const char* legenda, const char* sinal, bool visivel,
                    bool habilitado) {
    Edits.at(edit)->setVisible(visivel);
    Edits.at(edit)->setEnabled(habilitado);
    for (const char* nome : {legenda, sinal})
      if (auto* l = TabSheet1->findChild<QWidget*>(nome)) l->setVisible(visivel);
  };
  // Promotional: the Suframa rate, else what the representative grants; a commercial condition's
  // discount replaces either.
  Label34->setVisible(d.Suframa);
  if (d.Suframa) {
    mostra("DBEdit2", "Label14", "Label19", true, false);
    grava("DESCONTO_PROMOCIONAL", d.AliquotaSuframa);
  } else {
    mostra("DBEdit2", "Label14", "Label19", d.Promocional, true);
    if (!d.Promocional) grava("DESCONTO_PROMOCIONAL", 0);
  }
  if (d.ValorPromocional > 0) {
    grava("DESCONTO_PROMOCIONAL", d.ValorPromocional);
    mostra("DBEdit2", "Label14", "Label19", true, false);
  }
  // Financial.
  mostra("DBEdit8", "Label16", "Label22", d.Concedido, true);
  if (!d.Concedido) grava("DESCONTO_DUPLICATA", 0);
  if (d.Financeiro > 0) {
    grava("DESCONTO_DUPLICATA", d.Financeiro);
    mostra("DBEdit8", "Label16", "Label22", true, false);
  }
  // Special.
  mostra("DBEdit7", "Label15", "Label21", especial, true);
  if (!especial) grava("DESCONTO_ESPECIAL", 0);
  if (d.ValorEspecial > 0) {
    grava("DESCONTO_ESPECIAL", d.ValorEspecial);
    mostra("DBEdit7", "Label15", "Label21", true, false);
  }
}

void EditaPedidoDoRomaneio(db::Connection& conn, double empresa, double pedido, QWidget* owner) {
  lista::TF_DigitacaoPedido lista(conn, owner);
  lista.origem = "CA";
  if (!lista.EscolheEmpresa(empresa))
    throw Exception("Empresa " + FormatFloat("0", empresa) + " não permitida ao usuário.");
  TF_DigitacaoPedidoDetalhe detalhe(conn, lista, owner);
  detalhe.FEdicaoDoRomaneio = true;
  detalhe.Abre(Variant(pedido));
}

void VinculaFormsPedido() {}

namespace {

// Opened as the order list opens it, over the list of the session's company: to change the
// order of that key, or, with key 0, for a new order.
const RegistraForm kRegistro("TF_DigitacaoPedidoDetalhe", {"SEQUENCIAL_PEDIDO"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               const double chave =
                                   ArgumentoNumero(argumentos, "SEQUENCIAL_PEDIDO");
                               lista::TF_DigitacaoPedido lista(conn);
                               lista.FormShow();
                               TF_DigitacaoPedidoDetalhe detalhe(conn, lista);
                               detalhe.Abre(chave == 0 ? Variant() : Variant(chave));
                             });

}  // namespace

}  // namespace kapro
