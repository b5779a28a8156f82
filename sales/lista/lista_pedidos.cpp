/*
 * Builds the SQL behind the order list and its search dialogs, and turns the user's search into
 * query text plus bound parameters. One large statement is assembled once at start-up with filter
 * markers written as SQL comments, so it stays valid when a marker is left alone. MontaConsulta
 * copies that text, swaps markers for conditions and binds a value for each parameter that ends up
 * in the text. The label arrays double as filter values, so their spelling has to agree with the
 * CASE expressions in the statement. The period helper gives the inclusive dates a search uses,
 * and nothing here runs a query.
 */
#include "sales/lista/lista_pedidos.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/format.h"
#include "sales/pedido_regras.h"

namespace kapro::lista_pedidos {

namespace {

// An item's value by the item-value routine (I the item, PR its product).
const char* const kValorItem =
    "KAPRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE, "
    "I.QUANTIDADE_PESO, I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, "
    "I.PESO_MEDIO_ESTOQUE, PR.UNIDADE_MEDIDA, PR.UNIDADE_MEDIDA, PR.PESO_LIQUIDO, 0, 0, 0, 2)";

// One correlated total over the order's items.
std::string Itens(const std::string& expressao) {
  // The subquery reads PEDIDO.SEQUENCIAL_PEDIDO from the enclosing query, so it only works where
  // that alias is in scope. An aggregate without GROUP BY returns exactly one row, as a scalar
  // subquery must. An order without items gives COUNT 0 but SUM null, hence the NVL around the
  // sums passed in. The LEFT JOIN keeps items whose product row is absent.
  return "(SELECT " + expressao +
         " FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
         "I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)";
}

// Nests three levels: the innermost reads one row per order with its totals, B derives the status
// texts from those totals, and L exposes them under names a WHERE can use. A condition on a stored
// PEDIDO column can go in the innermost level; one on a derived text has to wait for L.
std::string MontaSql() {
  // Joining the invoice by its MAX sequence keeps one row per order even when the order has
  // several invoices. The client is the only INNER JOIN, so an order without its client row is not
  // listed. The price-release function runs only when :SOMENTE_AGUARDANDO_LIBERACAO is 1 and the
  // user's employee row permits it; otherwise the count is 0, and with the flag at 1 the outer
  // WHERE then drops the row. The visibility test is fully parenthesised, so the conditions put at
  // the markers after it apply to both of its OR branches.
  const std::string pedido =
      "SELECT PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO, PEDIDO.CODIGO_EMPRESA, "
      "PEDIDO.CODIGO_CLIENTE, PEDIDO.CODIGO_ENTIDADE_CLIENTE, PEDIDO.CODIGO_REPRESENTANTE, "
      "PEDIDO.CODIGO_ENTIDADE_REPRESENTANTE, PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO, "
      "PEDIDO.SEQUENCIAL_TABELA_PRECO, PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, "
      "PEDIDO.CODIGO_CONDICAO_PAGAMENTO, "
      "PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.SEQUENCIAL_REGIAO_VENDA, PEDIDO.ID_EQUIPE_VENDA, "
      "PEDIDO.DATA_EMISSAO, PEDIDO.DATA_ENTREGA, PEDIDO.DATA_FATURAMENTO, "
      "PEDIDO.DATA_CANCELAMENTO, PEDIDO.SITUACAO, NVL(PEDIDO.FECHADO, 0) FECHADO, "
      "PEDIDO.SITUACAO_SINTEGRA, PEDIDO.SITUACAO_PRODUCAO, PEDIDO.SEQUENCIAL_ROMANEIO, "
      "PEDIDO.ORDEM_CARREGAMENTO, PEDIDO.USUARIO_DIGITACAO, PEDIDO.CODIGO_EMPRESA_MOVIDO, "
      "PEDIDO.SITUACAO_MOVIDO, PEDIDO.CODIGO_MODALIDADE_FRETE, PEDIDO.PEDIDO_PLATAFORMA, "
      "PEDIDO.CARTAO_SITUACAO, PEDIDO.DESCONTO_PROMOCIONAL, PEDIDO.DESCONTO_ESPECIAL, "
      "PEDIDO.DESCONTO_DUPLICATA, PEDIDO.VALOR_FRETE, PEDIDO.DATA_CRIACAO, PEDIDO.CRIACAO, "
      "NVL(PEDIDO.DATA_CRIACAO, PEDIDO.DATA_EMISSAO) DATA_CRIACAO_TRATADA, "
      "PEDIDO.USUARIO_CRIACAO, PEDIDO.USUARIO_ALTERACAO, PEDIDO.DATA_ALTERACAO, "
      "PEDIDO.USUARIO_CANCELAMENTO, PEDIDO.ID_CONTRATO, NSF.NOTA_SAIDA NR_NF, NSF.ESPECIE, "
      "NSF.SERIE, CASE WHEN NSF.ID_NOTA_FISCAL IS NULL THEN NULL WHEN NSF.SITUACAO = 'G' THEN "
      "'Gerada' WHEN NSF.SITUACAO = 'I' THEN 'Autorizada' WHEN NSF.SITUACAO = 'C' THEN "
      "'Cancelada' WHEN NSF.SITUACAO = 'R' THEN 'Denegada' ELSE 'Divergente' END SITUACAO_NF, "
      "NVL(NF.MODELO_NF, MD.CODIGO_MODELO) MODELO_NF, "
      "CL.CGC CGC_CLIENTE, CL.TIPO_PESSOA, CL.CEP, CL.CIDADE, CL.UF, "
      "SUBSTR(CASE WHEN NVL(PA.TIPO_NOME_CLIENTE, 'F') = 'R' THEN CL.RAZAO_SOCIAL ELSE "
      "NVL(CL.NOME_FANTAZIA, CL.RAZAO_SOCIAL) END, 1, 60) NOME_CLIENTE, "
      "NVL(CL.NOME_FANTAZIA, CL.RAZAO_SOCIAL) NOME_FANTASIA_CLIENTE, "
      "RE.RAZAO_SOCIAL NOME_FANTASIA_REPRESENTANTE, "
      "CP.DESCRICAO DESCRICAO_CATEGORIA, CP.SEQUENCIAL_CATEGORIA_PEDIDO || ' - ' || CP.DESCRICAO "
      "DESCRICAO_CATEGORIA_GRID, CP.NECESSITA_APROVACAO CATG_NECESSITA_APROVACAO, "
      "TP.DESCRICAO DESCRICAO_TABELA_PRECO, CO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, "
      "EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, RV.NOME REGIAO_VENDA, "
      "EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO DESCRICAO_EQUIPE_VENDA, RO.EXPEDIDO ROM_EXPEDIDO, "
      "NVL(PA.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO, "
      "NVL((SELECT MAX(X.PEDIDO_MINIMO) FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES X WHERE "
      "X.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE AND X.ID_ESPECIE_COBRANCA = "
      "PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO, "
      "(SELECT COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE X WHERE X.CODIGO_CLIENTE = "
      "PEDIDO.CODIGO_CLIENTE) ESPCOB_CLIENTE, "
      "(SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = "
      "PEDIDO.SEQUENCIAL_PEDIDO) NOTA_SAIDA, "
      "CASE WHEN TP.VARIACAO_UNIDADE_VENDIDA = 1 AND TP.TIPO_QTDE_NEGOCIADA = 'P' THEN 1 ELSE 0 "
      "END PEDIDO_MIX, " +
      Itens("NVL(SUM(" + std::string(kValorItem) + "), 0)") + " VALOR_TOTAL, " + Itens("COUNT(*)") +
      " QUANTIA_ITENS, " + Itens("NVL(SUM(CASE WHEN I.EXPEDIDO = 1 THEN 1 ELSE 0 END), 0)") +
      " COUNT_EXPEDIDO, " + Itens("NVL(SUM(I.QUANTIDADE_PESO), 0)") + " QUANTIDADE_PESO, " +
      Itens("NVL(SUM(I.QUANTIDADE_EXPEDIDO), 0)") + " QUANTIDADE_EXPEDIDO, " +
      Itens("NVL(SUM(CASE WHEN I.MODO_EMBARQUE = 'B' THEN 1 ELSE 0 END), 0)") + " MODO_EMBARQUE, " +
      Itens(
          "NVL(SUM(CASE WHEN NVL(I.EXPEDIDO, 0) = 1 AND NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN "
          "I.QUANTIDADE_PESO WHEN I.TIPO_UNIDADE = 'U' THEN I.QUANTIDADE * "
          "NVL(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) ELSE I.QUANTIDADE END), 0)") +
      " PESO, CASE WHEN :SOMENTE_AGUARDANDO_LIBERACAO = 1 AND NVL(F.PERMITE_LIBERAR_PRECO_VENDA, "
      "0) <> 0 THEN KAPRO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(PEDIDO.SEQUENCIAL_PEDIDO, "
      "PEDIDO.SEQUENCIAL_TABELA_PRECO, PEDIDO.CODIGO_EMPRESA, PEDIDO.CODIGO_CLIENTE, "
      "PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, PEDIDO.DATA_EMISSAO, PEDIDO.SEQUENCIAL_REGIAO_VENDA, "
      "PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.ID_SECAO_COMERCIAL, "
      "PEDIDO.QUANTIDADE_PREVISTA) ELSE 0 END QTDE_AGUARDANDO_LIBERACAO, "
      "NVL(PEDIDO.DESCONTO_PROMOCIONAL, 0) + NVL(PEDIDO.DESCONTO_ESPECIAL, 0) + "
      "NVL(PEDIDO.DESCONTO_DUPLICATA, 0) + NVL(PEDIDO.CONDICAO_DESCONTO_VALOR, 0) "
      "TOTAL_DESCONTOS, :DATA DATA, :DATA_FINAL DATA_FINAL, :REGIAO_VENDA RE, "
      ":CODIGO_EQUIPE_VENDA EV "
      "FROM KAPRO_VEN.PEDIDO PEDIDO "
      "INNER JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE "
      "LEFT JOIN KAPRO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = "
      "PEDIDO.CODIGO_REPRESENTANTE "
      "LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO "
      "LEFT JOIN KAPRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = "
      "PEDIDO.SEQUENCIAL_TABELA_PRECO "
      "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CO ON CO.SEQUENCIAL_CONDICAO_PAGAMENTO = "
      "PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO "
      "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = "
      "PEDIDO.ID_ESPECIE_COBRANCA "
      "LEFT JOIN KAPRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = "
      "PEDIDO.SEQUENCIAL_REGIAO_VENDA "
      "LEFT JOIN KAPRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA "
      "LEFT JOIN KAPRO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO "
      "LEFT JOIN KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA "
      // The order's latest outgoing invoice and the model of its e-document or category.
      "LEFT JOIN KAPRO_MAT.NOTA_SAIDA NSF ON NSF.SEQUENCIAL_NOTA_SAIDA = (SELECT "
      "MAX(X.SEQUENCIAL_NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA X WHERE X.SEQUENCIAL_PEDIDO = "
      "PEDIDO.SEQUENCIAL_PEDIDO) "
      "LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NSF.ID_NOTA_FISCAL "
      "LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = "
      "CP.ID_MODELO_DOCUMENTO_EFD "
      "LEFT JOIN KAPRO_RH.FUNCIONARIO F ON F.USERNAME = USER "
      "WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0 AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA "
      "AND (:CONSULTA = 1 OR NOT EXISTS (SELECT 1 FROM KAPRO_VEN.CONTAINER CT WHERE "
      "CT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)) "
      // Orders without a team: by the user's regions and own orders; of a team: its members.
      "AND ((PEDIDO.ID_EQUIPE_VENDA IS NULL AND (NVL(F.VISUALIZAR_PEDIDOS, 0) = 1 OR EXISTS "
      "(SELECT 1 FROM KAPRO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = "
      "PEDIDO.SEQUENCIAL_REGIAO_VENDA AND RU.USERNAME = USER)) AND "
      "(NVL(F.VISUALIZA_PEDIDOS_USUARIO, 0) = 0 OR PEDIDO.USUARIO_DIGITACAO = USER OR "
      "PEDIDO.CODIGO_ENTIDADE_REPRESENTANTE = F.ID_ENTIDADE)) OR (PEDIDO.ID_EQUIPE_VENDA IS NOT "
      "NULL AND EXISTS (SELECT 1 FROM KAPRO_VEN.EQUIPE_VENDA_USUARIO EU WHERE "
      "EU.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA AND EU.USERNAME = USER AND "
      "(NVL(EU.VISUALIZA_PEDIDO_EQUIPE, 0) = 1 OR PEDIDO.USUARIO_DIGITACAO = USER)))) "
      "/*FILTRO_DATA*/ /*FILTRO_PEDIDO*/ /*FILTRO_ROMANEIO*/";
  // Branch order decides the status. An order without items stops at 'Incompleto' unless it is
  // cancelled, invoiced or rejected, so 'Expedido' never matches on 0 = 0. Example: a closed 'A'
  // order above its minimum with 3 items, 1 of them shipped weighing 20, fails 3 = 1 and becomes
  // 'Em Expedição' through the weight. There is no ELSE: a row that meets no branch has a null
  // status, which the IN filter on SITUACAO_PED does not match.
  const std::string situacao =
      "CASE WHEN B.FECHADO = 1 AND B.SITUACAO = 'E' AND B.QUANTIA_ITENS > 0 AND (B.PEDIDO_MIX = 0 "
      "OR B.FECHADO = 1) AND (B.VALOR_TOTAL >= B.PEDIDO_MINIMO OR B.CORTE_AUTOMATICO_PEDIDO = 1) "
      "THEN 'Pendente' WHEN B.SITUACAO NOT IN ('C', 'F', 'R') AND (B.FECHADO = 0 OR "
      "B.QUANTIA_ITENS = 0 OR (B.ESPCOB_CLIENTE <> 1 AND B.VALOR_TOTAL < B.PEDIDO_MINIMO AND "
      "B.CORTE_AUTOMATICO_PEDIDO = 0) OR B.SITUACAO_SINTEGRA = 'N') THEN 'Incompleto' WHEN "
      "B.SITUACAO = 'A' AND B.QUANTIA_ITENS = B.COUNT_EXPEDIDO THEN 'Expedido' WHEN B.SITUACAO = "
      "'A' AND (B.QUANTIDADE_EXPEDIDO <> 0 OR B.QUANTIDADE_PESO <> 0) THEN 'Em Expedição' WHEN "
      "B.SITUACAO = 'A' THEN 'Aprovado' WHEN B.SITUACAO = 'C' THEN 'Cancelado' WHEN B.SITUACAO = "
      "'F' THEN 'Faturado' WHEN B.SITUACAO = 'R' THEN 'Reprovado' END";
  // The name before :: is looked up among namespaces and types only, so the local string pedido
  // does not hide the namespace called here. SITUACAO_PED, the text the status filter uses, is a
  // different column from the short code SITUACAO_PEDIDO. The production CASE sends null and
  // unknown codes to 'Estoque'.
  return "SELECT /*PRG# 0263*/ L.* FROM (SELECT B.*, " + situacao +
         " SITUACAO_PED, CASE WHEN B.SITUACAO = 'C' THEN 'CA' WHEN B.QUANTIA_ITENS > 0 AND "
         "B.VALOR_TOTAL >= B.PEDIDO_MINIMO THEN 'C' ELSE 'E' END SITUACAO_PEDIDO, CASE WHEN "
         "B.SITUACAO = 'C' THEN 'CANCELADO' WHEN B.NOTA_SAIDA > 0 OR " +
         pedido::SqlPedidoPlataformaAgrupado("B") +
         " = 1 OR (NVL(B.DESCONTO_ESPECIAL, 0) = 100 AND "
         "B.SITUACAO = 'F') THEN 'FATURADO' WHEN B.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO' ELSE "
         "'EXPEDIDO' END CONDICAO_PEDIDO, CASE B.SITUACAO_SINTEGRA WHEN 'N' THEN 'Não foi possível "
         "consultar...' WHEN 'H' THEN 'HABILITADO' WHEN 'B' THEN 'NÃO HABILITADO - VENDA "
         "BLOQUEADA!' WHEN 'F' THEN 'HABILITADO PELO USUÁRIO' END DESCRICAO_SITUACAO_SINTEGRA, "
         "CASE B.SITUACAO_PRODUCAO WHEN 'PL' THEN 'Planejamento' WHEN 'PR' THEN 'Produzindo' WHEN "
         "'FI' THEN 'Finalizado' ELSE 'Estoque' END DESCRICAO_SITUACAO_PRODUCAO, 'R$ ' || "
         "TO_CHAR(B.VALOR_TOTAL, 'FM999G999G990D00') VALOR_TOTAL_GRID, CASE B.TIPO_PESSOA WHEN "
         "'F' THEN 'Física' ELSE 'Jurídica' END DESCRICAO_TIPO_PESSOA, '0' SELECIONA, 1 "
         "QTD_PEDIDOS FROM (" +
         pedido +
         ") B) L WHERE (:SOMENTE_AGUARDANDO_LIBERACAO = 0 OR L.QTDE_AGUARDANDO_LIBERACAO > 0) "
         "/*FILTRO*/ /*FILTRO_SITUACAO*/ "
         "/*FILTRO_PRODUCAO_ENCOMENDA*/ ORDER BY L.NUMERO_PEDIDO DESC";
}

// Strips spaces and tabs only; other white space stays.
std::string Trim(const std::string& s) {
  const size_t i = s.find_first_not_of(" \t");
  // Blank text has to leave here, because substr with npos as its start throws.
  if (i == std::string::npos) return "";
  // The second argument is a length, hence the + 1: for "  12 " the ends are 2 and 3, giving 2
  // characters.
  return s.substr(i, s.find_last_not_of(" \t") - i + 1);
}

void Substitui(std::string& sql, const std::string& marca, const std::string& texto) {
  const size_t i = sql.find(marca);
  if (i != std::string::npos) sql.replace(i, marca.size(), texto);
}

}  // namespace

// Filled during static initialization, so whatever MontaSql calls must not rely on globals of
// other source files being ready.
const std::string kSqlPedidos = MontaSql();
// Points into kSqlPedidos and must stay defined after it: globals of one source file are
// initialized in order of definition. The string is const, so the pointer holds while the program
// runs.
const char* const SQL_PEDIDOS = kSqlPedidos.c_str();

const std::string SQL_ITENS_PEDIDO =
    std::string(
        "SELECT /*PRG# 0263*/ I.SEQUENCIAL_ITEM, I.SEQUENCIAL_PEDIDO, I.CODIGO_PRODUTO, PR.NOME, "
        "CASE I.TIPO_UNIDADE WHEN 'U' THEN 'Und' ELSE 'Peso' END TIPO_UNIDADE, "
        "NVL(I.QUANTIDADE, 0) QUANTIDADE, NVL(I.QUANTIDADE_ORIGINAL, 0) QUANTIDADE_ORIGINAL, "
        "NVL(I.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE, CASE P.SITUACAO WHEN 'F' THEN "
        "I.QUANTIDADE_PESO_BRUTO WHEN 'C' THEN I.PESO_LIQUIDO ELSE CASE WHEN I.TIPO_UNIDADE = "
        "'U' THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) ELSE I.QUANTIDADE "
        "END END PESO, I.PESO_LIQUIDO, I.VALOR_UNITARIO, ") +
    kValorItem +
    " VALOR_TOTAL FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PEDIDO P ON "
    "P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_VEN.PRODUTO PR ON "
    "PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
    "/*FILTRO*/ ORDER BY I.SEQUENCIAL_ITEM";

// Indexed like Busca's Producao flags. The texts go into the filter as literals and must equal the
// labels of DESCRICAO_SITUACAO_PRODUCAO, accents and case included.
const char* const PRODUCAO[4] = {"Planejamento", "Produzindo", "Finalizado", "Estoque"};

// Indexed like Busca's Situacoes flags and compared with SITUACAO_PED. A label changed here but
// not in the CASE of MontaSql would make its filter find nothing.
const char* const SITUACOES[8] = {"Incompleto", "Pendente",  "Expedido", "Em Expedição",
                                  "Aprovado",   "Cancelado", "Faturado", "Reprovado"};
// The position carries meaning: 0 to 2 become LIKE patterns, and from 3 on the text itself is
// written into the SQL as the operator.
const char* const OPERADORES[9] = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                   "<=",       ">",        ">=",         "<>"};

// Both ends are whole days and inclusive, matching the BETWEEN over truncated dates in
// MontaConsulta.
void IntervaloPeriodo(Periodo periodo, TDateTime hoje, TDateTime& inicio, TDateTime& fim) {
  // Drops the time of day so the week arithmetic works on whole days. For 45000.6, a Wednesday, d
  // is 45000, (45000 - 2) mod 7 is 2, and segunda becomes 44998. The extra + 7 and second fmod
  // keep the remainder from going negative, since fmod takes the sign of its first argument.
  const double d = std::floor(hoje.Value);
  // Delphi days: 1899-12-30 was a Saturday, so (d - 2) mod 7 is 0 on Mondays.
  const double segunda = d - std::fmod(std::fmod(d - 2, 7) + 7, 7);
  int ano, mes, dia;
  DecodeDate(TDateTime(d), ano, mes, dia);
  const double primeiro = EncodeDate(ano, mes, 1).Value;
  switch (periodo) {
    case Periodo::Hoje:
      inicio = fim = TDateTime(d);
      break;
    case Periodo::Ontem:
      inicio = fim = TDateTime(d - 1);
      break;
    case Periodo::EstaSemana:
      // The current week ends today rather than on Sunday; on a Monday both ends are the same day.
      inicio = TDateTime(segunda), fim = TDateTime(d);
      break;
    case Periodo::SemanaPassada:
      // Monday to Sunday of the week before: with segunda at 44998, days 44991 to 44997.
      inicio = TDateTime(segunda - 7), fim = TDateTime(segunda - 1);
      break;
    case Periodo::EsteMes:
      inicio = TDateTime(primeiro), fim = TDateTime(d);
      break;
    case Periodo::MesPassado: {
      int a, m, x;
      // The day before the 1st belongs to the previous month, whatever its length, and in January
      // it also steps back a year; its own year and month then give the start.
      DecodeDate(TDateTime(primeiro - 1), a, m, x);
      inicio = EncodeDate(a, m, 1);
      fim = TDateTime(primeiro - 1);
      break;
    }
    // Leaves inicio and fim as the caller passed them.
    case Periodo::Personalizado:
      break;
  }
}

// Works on a copy of the base statement, so each search starts with its markers intact. Operador
// indexes OPERADORES and must lie between 0 and 8. Conditions and parameters are added together,
// because a parameter such as VALOR_BUSCA exists in the text only once its condition does.
Consulta MontaConsulta(const Busca& busca) {
  Consulta c;
  c.Sql = SQL_PEDIDOS;
  const std::string t = Trim(busca.Texto);
  // A search by order number or romaneio ignores the period and the status boxes, so the order is
  // found whatever its date. With blank text the same fields fall back to the normal filters.
  const bool porNumero =
      (busca.campo == Campo::NumeroPedido || busca.campo == Campo::Romaneio) && !t.empty();
  if (!t.empty()) {
    const std::string op = OPERADORES[busca.Operador];
    const bool like = busca.Operador <= 2;
    // Order number and CGC are compared as text under all operators, so "=" needs the same
    // characters, leading zeros included. The remaining columns are text only under LIKE.
    const bool texto =
        like || busca.campo == Campo::NumeroPedido || busca.campo == Campo::CnpjCliente;
    std::string valor = busca.campo == Campo::EquipeVenda ? SoNumeros(t) : t;
    // Typing 12 gives %12%, 12% or %12 for operators 0, 1 and 2. A % or _ typed by the user also
    // acts as a wildcard.
    if (busca.Operador == 0) valor = "%" + valor + "%";
    if (busca.Operador == 1) valor = valor + "%";
    if (busca.Operador == 2) valor = "%" + valor;
    const char* coluna = "";
    const char* marca = "/*FILTRO*/";
    switch (busca.campo) {
      case Campo::NumeroPedido:
        coluna = "PEDIDO.NUMERO_PEDIDO", marca = "/*FILTRO_PEDIDO*/";
        break;
      case Campo::Romaneio:
        coluna = "PEDIDO.SEQUENCIAL_ROMANEIO", marca = "/*FILTRO_ROMANEIO*/";
        break;
      case Campo::Categoria:
        coluna = "L.SEQUENCIAL_CATEGORIA_PEDIDO";
        break;
      case Campo::Cliente:
        coluna = "L.CODIGO_CLIENTE";
        break;
      case Campo::CnpjCliente:
        coluna = "L.CGC_CLIENTE";
        break;
      case Campo::EquipeVenda:
        coluna = "L.CODIGO_EQUIPE_VENDA";
        break;
      case Campo::RegiaoVenda:
        coluna = "L.SEQUENCIAL_REGIAO_VENDA";
        break;
    }
    // A text column compared as text; numbers compared as numbers (a text that is no number
    // fails the conversion).
    const std::string lado = texto ? std::string("TO_CHAR(") + coluna + ")" : coluna;
    // Only fixed column names and operators enter the SQL text; the typed value is bound. Client
    // 120 with "=" gives L.CODIGO_CLIENTE = :VALOR_BUSCA with the number 120, while "Contendo"
    // gives TO_CHAR(L.CODIGO_CLIENTE) LIKE :VALOR_BUSCA with %120%.
    Substitui(c.Sql, marca, " AND " + lado + (like ? " LIKE " : " " + op + " ") + ":VALOR_BUSCA ");
    c.Parametros.emplace_back("VALOR_BUSCA", texto ? Variant(valor) : Variant(StrToFloat(valor)));
  }
  if (!porNumero) {
    // TipoData 0 filters by issue date and other values by invoicing date; in the latter case
    // orders not yet invoiced have a null date and drop out.
    Substitui(c.Sql, "/*FILTRO_DATA*/",
              " AND  DECODE(:TIPO_DATA, 0, TRUNC(PEDIDO.DATA_EMISSAO), "
              "TRUNC(PEDIDO.DATA_FATURAMENTO)) BETWEEN TRUNC(:DATA) AND TRUNC(:DATA_FINAL)");
    c.Parametros.emplace_back("TIPO_DATA", Variant(static_cast<double>(busca.TipoData)));
    std::string lista;
    int marcadas = 0;
    for (int i = 0; i < 8; ++i)
      if (busca.Situacoes[i]) {
        // The postfix increment counts the box and leaves out the comma before the first label:
        // boxes 1 and 5 give 'Pendente', 'Cancelado'.
        lista += std::string(marcadas++ ? ", " : "") + "'" + SITUACOES[i] + "'";
      }
    // No box checked means the same as all eight: no condition, which also avoids an empty IN
    // list.
    if (marcadas > 0 && marcadas < 8)
      Substitui(c.Sql, "/*FILTRO_SITUACAO*/", " AND (SITUACAO_PED IN ( " + lista + " ) ) ");
  }
  // Applies to searches by number too, unlike the period and status filters. None or all four
  // checked again adds no condition.
  if (busca.FiltraProducao) {
    std::string lista;
    int marcadas = 0;
    for (int i = 0; i < 4; ++i)
      if (busca.Producao[i]) lista += std::string(marcadas++ ? ", " : "") + "'" + PRODUCAO[i] + "'";
    if (marcadas > 0 && marcadas < 4)
      Substitui(c.Sql, "/*FILTRO_PRODUCAO_ENCOMENDA*/",
                " AND (DESCRICAO_SITUACAO_PRODUCAO IN ( " + lista + " ) ) ");
  }
  // DATA and DATA_FINAL are also selected as columns of the base statement, so they are bound even
  // when the period filter is left out.
  c.Parametros.emplace_back("DATA", Variant(busca.Inicio));
  c.Parametros.emplace_back("DATA_FINAL", Variant(busca.Fim));
  // These two zeros are only returned as the columns RE and EV; they restrict nothing.
  c.Parametros.emplace_back("REGIAO_VENDA", Variant(0.0));
  c.Parametros.emplace_back("CODIGO_EQUIPE_VENDA", Variant(0.0));
  c.Parametros.emplace_back("SOMENTE_AGUARDANDO_LIBERACAO",
                            Variant(busca.SomenteAguardandoLiberacao ? 1.0 : 0.0));
  // With 0, orders that have a CONTAINER row are hidden; with 1 they are listed.
  c.Parametros.emplace_back("CONSULTA", Variant(busca.Consulta ? 1.0 : 0.0));
  c.Parametros.emplace_back("CODIGO_EMPRESA", Variant(static_cast<double>(busca.Empresa)));
  return c;
}

// The quoted aliases become the column names of the result, so renaming one changes what a reader
// by column name finds.
std::string SqlPesquisaCliente(bool razaoSocial) {
  return razaoSocial ? "SELECT /*PRG# 0263*/ CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Razão "
                       "Social\" FROM KAPRO_FIN.CLIENTE"
                     : "SELECT /*PRG# 0263*/ CODIGO_CLIENTE \"Código\", NOME_FANTAZIA \"Nome "
                       "Fantasia\" FROM KAPRO_FIN.CLIENTE";
}

// USER is the login of the database session, so the teams returned depend on the connection that
// runs the query.
std::string SqlPesquisaEquipeVenda() {
  return "SELECT /*PRG# 0263*/ E.CODIGO_EQUIPE_VENDA \"Código\", E.DESCRICAO \"Descrição\" FROM "
         "KAPRO_VEN.EQUIPE_VENDA E INNER JOIN KAPRO_VEN.EQUIPE_VENDA_USUARIO U ON "
         "U.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA WHERE U.USERNAME = USER ORDER BY E.DESCRICAO";
}

// The UNION takes its column names from the first SELECT. The WHERE belongs to the second one
// alone, so the '< Todas >' row with code 0 comes back even for a user without regions.
std::string SqlPesquisaRegiaoVenda(bool todas) {
  return std::string(
             "SELECT /*PRG# 0263*/ 0 \"Código\", '< Todas >' \"Nome\" FROM DUAL UNION ALL "
             "SELECT R.SEQUENCIAL_REGIAO_VENDA, R.NOME FROM KAPRO_FIN.REGIAO_VENDA R") +
         (todas ? ""
                : " WHERE EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_USUARIO U WHERE "
                  "U.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA AND U.USERNAME = USER)");
}

// "0" gives 0, the code of '< Todas >', while text that is not an integer gives -1, so callers can
// tell the two apart.
double RegiaoVendaPesquisa(const std::string& regVenda) {
  int64_t regiao = 0;
  return TryStrToInt(regVenda, regiao) ? static_cast<double>(regiao) : -1;
}

}  // namespace kapro::lista_pedidos
