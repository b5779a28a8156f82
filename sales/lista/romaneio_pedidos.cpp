/*
 * Builds the SQL for the orders that may go on a load list and for those already on one, and runs
 * the statements that link, position, remove and ship them. Both families of SELECT are assembled
 * from shared text fragments, with one flag choosing the variant for companies that work by
 * loading order. The state lives in the database: PEDIDO.SEQUENCIAL_ROMANEIO says which load list
 * holds an order, and ORDEM_CARREGAMENTO gives its position there, with 0 for none. Removal
 * deletes an emptied load list or renumbers the orders that stay. Only the shipping step opens a
 * transaction, so the other writes are grouped only when the caller has one open.
 */
#include "sales/lista/romaneio_pedidos.h"

#include <algorithm>
#include <optional>

#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"

namespace kapro::romaneio {

// The alias is pasted into the text as it stands, so it must name a KAPRO_VEN.PEDIDO row of the
// enclosing query and must not be RM, TM or CM, which the subquery takes for itself. A null entity
// on either side equals nothing, so such an order does not count.
std::string SqlPedidoMarchant(const std::string& pedido) {
  return "EXISTS (SELECT 1 FROM KAPRO_FIN.REPRESENTANTE RM INNER JOIN KAPRO_FIN.TIPO_COMISSAO TM "
         "ON TM.ID_TIPO_COMISSAO = RM.ID_TIPO_COMISSAO INNER JOIN KAPRO_FIN.CLIENTE CM ON "
         "CM.CODIGO_CLIENTE = " +
         pedido + ".CODIGO_CLIENTE WHERE RM.CODIGO_REPRESENTANTE = " + pedido +
         ".CODIGO_REPRESENTANTE AND TM.COMPOSICAO = 'R' AND RM.ID_ENTIDADE = CM.ID_ENTIDADE)";
}

namespace {

// Reads null as 0, which is what a SUM over no rows gives, so callers cannot tell "nothing found"
// from a true zero.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The value of an item for the minimum order: by unit, the shipped (else ordered) quantity, or
// the quantity times the product's gross weight for a product sold by the kilo; by weight, the
// quantity; times the unit price, rounded to the cent. By loading order only the product's unit
// of measure tells the kilo, and a unit item not yet shipped adds nothing.
std::string ValorPedido(bool carregamento) {
  // For example, with 10 ordered, 8 shipped and a price of 2.50, a unit item counts 20.00; sold by
  // the kilo with a gross weight of 1.2 it counts 10 * 1.2 * 2.50 = 30.00. By loading order the
  // null test comes before the kilo test, so a null shipped quantity drops the item from the SUM,
  // while a shipped 0 falls through to the ordered quantity. When every item is dropped the whole
  // sum is null, not 0, and the minimum-order test relies on that.
  return std::string("(SELECT SUM(ROUND(CASE WHEN I.TIPO_UNIDADE = 'U' THEN CASE ") +
         (carregamento ? "WHEN I.QUANTIDADE_EXPEDIDO IS NULL THEN NULL WHEN PR.UNIDADE_MEDIDA"
                       : "WHEN NVL(PR.UNIDADE_MEDIDA, PR.CODIGO_UNIDADE_PESO)") +
         " = 'KG' THEN I.QUANTIDADE * NVL(PR.PESO_BRUTO, 0) WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> "
         "0 THEN I.QUANTIDADE_EXPEDIDO ELSE I.QUANTIDADE END ELSE I.QUANTIDADE END * "
         "I.VALOR_UNITARIO, 2)) FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PRODUTO PR ON "
         "PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = "
         "PEDIDO.SEQUENCIAL_PEDIDO)";
}

// Written for the alias M, which the counting subqueries of both statement families use. The
// load-list constants further down are built from this text during static initialisation, so it
// has to stay defined above them.
const std::string kMarchant = SqlPedidoMarchant("M");

// The aliases used here (ENT, CL, SC, TP, CO, RE, EC, CP, TC, LE) come from Juncoes, so the two
// must change together. Entity data wins over the customer's own columns. The totals and counts
// are scalar subqueries rather than joins, which keeps one row per order.
std::string Colunas(bool carregamento) {
  return std::string(
             "PEDIDO.*, NVL(ENT.CPF_CNPJ, CL.CGC) CGC_CLIENTE, NVL(ENT.NOME, CL.RAZAO_SOCIAL) "
             "RAZAO_SOCIAL_CLIENTE, NVL(ENT.FANTASIA, NVL(CL.NOME_FANTAZIA, CL.RAZAO_SOCIAL)) "
             "FANTASIA, NVL(ENT.BAIRRO, CL.BAIRRO) BAIRRO, NVL(ENT.CEP, CL.CEP) CEP, "
             "NVL(ENT.CIDADE, CL.CIDADE) CIDADE, CL.UF, CL.SEQUENCIAL_SITUACAO_CLIENTE, "
             "SC.DESCRICAO DESCRICAO_SITUACAO_CLIENTE, TP.NUMERO_TABELA, TP.DESCRICAO "
             "DESCRICAO_TABELA_PRECO, CO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, "
             "RE.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, EC.DESCRICAO "
             "DESCRICAO_ESPECIE_COBRANCA, CP.DESCRICAO DESCRICAO_CATEGORIA, TC.COMPOSICAO, ") +
         ValorPedido(carregamento) +
         " VALOR_TOTAL_ITENS, NVL((SELECT MAX(X.PEDIDO_MINIMO) FROM "
         "KAPRO_FIN.ESPECIE_COBRANCA_REPRES X WHERE X.CODIGO_REPRESENTANTE = "
         "PEDIDO.CODIGO_REPRESENTANTE AND X.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) "
         "PEDIDO_MINIMO, (SELECT COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE X WHERE "
         "X.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) ESPCOB_CLIENTE, CASE PEDIDO.TIPO_FRETE WHEN "
         "'C' THEN 'CIF' WHEN 'F' THEN 'FOB' END FRETE, CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA "
         "IS NULL THEN CL.ENDERECO || ' - ' || CL.NUMERO || ' ,' || CL.CIDADE ELSE LE.ENDERECO "
         "|| ' - ' || LE.NUMERO || ' ,' || LE.CIDADE END LOCAL_ENTREGA, "
         "KAPRO_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO) PESO_TOTAL_PEDIDO";
}

// An inner join here also filters: an order without a customer, entity or charge kind disappears,
// and by loading order so does one whose customer has no situation. The left joins only add
// columns. EV serves the sales-team condition alone. The text must end in a blank because the
// caller appends "WHERE" directly.
std::string Juncoes(bool carregamento) {
  return std::string(
             " FROM KAPRO_VEN.PEDIDO PEDIDO INNER JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE "
             "= PEDIDO.CODIGO_CLIENTE INNER JOIN KAPRO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = "
             "CL.ID_ENTIDADE ") +
         (carregamento ? "INNER" : "LEFT") +
         " JOIN KAPRO_FIN.SITUACAO_CLIENTE SC ON "
         "SC.SEQUENCIAL_SITUACAO_CLIENTE = CL.SEQUENCIAL_SITUACAO_CLIENTE LEFT JOIN "
         "KAPRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO "
         "LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CO ON CO.SEQUENCIAL_CONDICAO_PAGAMENTO = "
         "PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO LEFT JOIN KAPRO_FIN.REPRESENTANTE RE ON "
         "RE.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE LEFT JOIN KAPRO_FIN.TIPO_COMISSAO "
         "TC ON TC.ID_TIPO_COMISSAO = RE.ID_TIPO_COMISSAO INNER JOIN KAPRO_FIN.ESPECIE_COBRANCA EC "
         "ON EC.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA LEFT JOIN "
         "KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
         "PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO LEFT JOIN KAPRO_VEN.LOCAL_ENTREGA LE ON "
         "LE.SEQUENCIAL_LOCAL_ENTREGA = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA LEFT JOIN "
         "KAPRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA ";
}

// Assembles the available-orders statement from fragments picked by the three flags. Each
// combination carries its own set of bind names, so a caller must bind the parameters of the
// variant it asked for. The team is compared as text, with '0' for any, and the region as a
// number, with 0 for any.
std::string Disponiveis(bool porEquipe, bool filtroEntrega, bool carregamento) {
  const std::string vendas =
      porEquipe ? " AND (:CODIGO_EQUIPE_VENDA = '0' OR TO_CHAR(EV.CODIGO_EQUIPE_VENDA) = "
                  ":CODIGO_EQUIPE_VENDA)"
                : " AND (:SEQUENCIAL_REGIAO_VENDA = 0 OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = "
                  ":SEQUENCIAL_REGIAO_VENDA)";
  // TRUNC on both sides drops the time of day, so an order issued at 18:30 on the last day still
  // falls inside the period.
  const std::string emissao =
      " AND TRUNC(PEDIDO.DATA_EMISSAO) BETWEEN TRUNC(:DATA) AND TRUNC(:DATA_FINAL)";
  // The delivery filter is tested first and therefore wins over the loading variant. Only the last
  // branch has :FILTRAR_DATA and the marker, so a condition put in at the marker has no effect on
  // the other two.
  const std::string datas =
      filtroEntrega ? emissao +
                          " AND TRUNC(PEDIDO.DATA_ENTREGA) BETWEEN TRUNC(:DATA_INICIAL_FILTRO) AND "
                          "TRUNC(:DATA_FINAL_FILTRO)"
      : carregamento ? emissao
                     : " AND (:FILTRAR_DATA = 0 OR TRUNC(PEDIDO.DATA_EMISSAO) BETWEEN "
                       "TRUNC(:DATA) AND TRUNC(:DATA_FINAL)) /*FILTRO_PEDIDOS*/";
  // Marchant orders of the same day (and team or region) still free: a load list of their own.
  const bool mesmaEntrega = !carregamento && (filtroEntrega || !porEquipe);
  // Evaluated for each listed order, and counts the order itself when it is a marchant one. NVL
  // makes orders without a team or region match each other; a plain equality would never match two
  // nulls. When the delivery date takes part it is compared with its time of day, unlike the issue
  // date.
  const std::string marchant =
      std::string(
          "(SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO M WHERE M.CODIGO_EMPRESA = "
          "PEDIDO.CODIGO_EMPRESA AND TRUNC(M.DATA_EMISSAO) = TRUNC(PEDIDO.DATA_EMISSAO) "
          "AND NVL(M.SITUACAO, ' ') <> 'C' AND M.SEQUENCIAL_ROMANEIO IS NULL AND ") +
      (porEquipe ? "NVL(M.ID_EQUIPE_VENDA, 0) = NVL(PEDIDO.ID_EQUIPE_VENDA, 0)"
                 : "NVL(M.SEQUENCIAL_REGIAO_VENDA, 0) = NVL(PEDIDO.SEQUENCIAL_REGIAO_VENDA, 0)") +
      (mesmaEntrega ? " AND M.DATA_ENTREGA = PEDIDO.DATA_ENTREGA" : "") + " AND " + kMarchant +
      ") QTDE_MARCHANT";
  // A null SITUACAO satisfies neither test, so such an order is not listed. In the first variant a
  // user sees the orders they typed, and with :VISUALIZA_PEDIDOS_USUARIO = 0 also those of any
  // other typing user; the loading variant has no such bind.
  const std::string situacao =
      carregamento ? "PEDIDO.SITUACAO <> 'C'"
                   : "PEDIDO.SITUACAO NOT IN ('C', 'R', 'E') AND PEDIDO.FECHADO = 1 AND "
                     "(PEDIDO.USUARIO_DIGITACAO = USER OR (:VISUALIZA_PEDIDOS_USUARIO = 0 AND "
                     "PEDIDO.USUARIO_DIGITACAO IS NOT NULL))";
  // The order rows are wrapped as D because the minimum test needs the computed columns, which a
  // WHERE at the same level cannot name. With a minimum of 100, an order worth 80 is left out
  // unless its customer has exactly one charge kind. A null total is replaced by the minimum
  // itself and so passes. The outer WHERE is a bare OR, so a condition added to it needs
  // parentheses around the existing pair.
  return std::string("SELECT /*PRG# ") + (carregamento ? "6544" : "0231") + "*/ D.*" +
         (carregamento ? ""
                       : ", CASE D.COMPOSICAO WHEN 'S' THEN 'Padrão' WHEN 'O' THEN 'Sobre "
                         "Preço' WHEN 'R' THEN 'Repasse' WHEN 'M' THEN 'Margem' END "
                         "DESCRICAO_COMPOSICAO") +
         " FROM (SELECT " + Colunas(carregamento) + ", " + marchant + Juncoes(carregamento) +
         "WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0 AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL AND " +
         situacao +
         " AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(PEDIDO.SITUACAO_SINTEGRA, 'X') NOT "
         "IN ('N', 'B') AND EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_PEDIDO IX WHERE "
         "IX.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)" +
         vendas + datas +
         ") D WHERE NVL(D.VALOR_TOTAL_ITENS, D.PEDIDO_MINIMO) >= D.PEDIDO_MINIMO OR "
         "D.ESPCOB_CLIENTE = 1 ORDER BY " +
         (carregamento ? "D.NUMERO_PEDIDO, " : "") +
         "D.SEQUENCIAL_PEDIDO, D.DATA_EMISSAO, D.VALOR_TOTAL_ITENS, D.CODIGO_CLIENTE, D.FANTASIA, "
         "D.LOCAL_ENTREGA";
}

// The orders of a load list: `ordem` sorts them, `expedido` counts the picked boxes shown.
std::string PedidosRomaneio(bool carregamento) {
  // Orders at positions 2, 0 and 1 are read as 1, 2, 0 in the first variant, where 9999 stands in
  // for "no position", and as 0, 1, 2 by loading order. The order's key comes last so that ties
  // always sort the same way and POSICAO is stable.
  const std::string ordem =
      carregamento ? "NVL(R.ORDEM_CARREGAMENTO, 0), R.NUMERO_PEDIDO, R.SEQUENCIAL_PEDIDO"
                   : "CASE WHEN NVL(R.ORDEM_CARREGAMENTO, 0) = 0 THEN 9999 ELSE "
                     "R.ORDEM_CARREGAMENTO END, R.NUMERO_PEDIDO, R.SEQUENCIAL_PEDIDO";
  // The window functions run over the finished rows of R, so each row repeats the totals of the
  // whole load list. With 3 and 5 picked boxes, QDTE_EXPEDIDO is 8 on both rows in the first
  // variant, and 3 and 5 by loading order. The final test above 0 means load list 0 returns no
  // rows.
  return std::string("SELECT /*PRG# ") + (carregamento ? "6544" : "0231") +
         "*/ R.*, ROW_NUMBER() OVER (ORDER BY " + ordem + ") POSICAO, " +
         (carregamento ? "R.ITEM_EXPEDIDO" : "SUM(R.ITEM_EXPEDIDO) OVER ()") +
         " QDTE_EXPEDIDO, COUNT(*) OVER () QUANTIDADE_REGISTROS FROM (SELECT PEDIDO.*, "
         "NVL(ENT.NOME, CL.RAZAO_SOCIAL) RAZAO_SOCIAL_CLIENTE, NVL(ENT.FANTASIA, "
         "NVL(CL.NOME_FANTAZIA, CL.RAZAO_SOCIAL)) FANTASIA, NVL(ENT.CIDADE, CL.CIDADE) CIDADE, "
         "CL.UF, NVL(ENT.BAIRRO, CL.BAIRRO) BAIRRO, NVL(ENT.CEP, CL.CEP) CEP, " +
         ValorPedido(carregamento) +
         " VALOR_TOTAL_ITENS, (SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L INNER JOIN "
         "KAPRO_VEN.ITEM_PEDIDO IL ON IL.SEQUENCIAL_ITEM = L.SEQUENCIAL_ITEM_PEDIDO WHERE "
         "IL.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) ITEM_EXPEDIDO, (SELECT COUNT(*) FROM "
         "KAPRO_VEN.PEDIDO M WHERE M.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO AND " +
         kMarchant +
         ") MARCHANT, CASE PEDIDO.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' END FRETE, "
         "CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CL.ENDERECO || ' - ' || CL.NUMERO "
         "|| ' ,' || CL.CIDADE ELSE LE.ENDERECO || ' - ' || LE.NUMERO || ' ,' || LE.CIDADE END "
         "LOCAL_ENTREGA, KAPRO_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO) "
         "PESO_TOTAL_PEDIDO FROM KAPRO_VEN.PEDIDO PEDIDO INNER JOIN KAPRO_FIN.CLIENTE CL ON "
         "CL.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE INNER JOIN KAPRO_VEN.ENTIDADE ENT ON "
         "ENT.ID_ENTIDADE = CL.ID_ENTIDADE LEFT JOIN KAPRO_VEN.LOCAL_ENTREGA LE ON "
         "LE.SEQUENCIAL_LOCAL_ENTREGA = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA WHERE "
         "PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA AND PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO AND "
         "PEDIDO.SEQUENCIAL_ROMANEIO > 0) R ORDER BY POSICAO";
}

}  // namespace

std::string SqlPedidosDisponiveis(bool porEquipe) {
  return Disponiveis(porEquipe, false, false);
}

std::string SqlPedidosDisponiveisFiltroData(bool porEquipe) {
  return Disponiveis(porEquipe, true, false);
}

std::string SqlPedidosDisponiveisCarregamento(bool porEquipe, bool filtroEntrega) {
  return Disponiveis(porEquipe, filtroEntrega, true);
}

// Filled while the program starts, so a static object of another source file must not read them in
// its own initialiser. The first is also the default statement of RenumeraPosicoes.
const std::string SQL_PEDIDOS_ROMANEIO = PedidosRomaneio(false);
const std::string SQL_PEDIDOS_ROMANEIO_CARREGAMENTO = PedidosRomaneio(true);

// Only a null or empty mode falls back to the company's default: a mode of 0 on the order is a
// choice and is kept. The reference row must carry both CODIGO_MODALIDADE_FRETE and
// CODIGO_EMPRESA.
double ModalidadeFreteReferencia(db::Connection& conn, const data::DataSet& referencia) {
  const Variant propria = referencia.FieldByName("CODIGO_MODALIDADE_FRETE").Value();
  if (!propria.IsNullOrEmpty()) return propria.AsFloat();
  const Variant padrao = conn.SelectValue(
      "SELECT /*PRG# 0231*/ FRETE_PADRAO FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {referencia.FieldByName("CODIGO_EMPRESA").Value()});
  return Num(padrao);
}

// The number is drawn before the insert so that it can be both stored and returned without reading
// the row back. The reference order itself is not linked here; that is left to VinculaPedido.
double GeraNovoRomaneio(db::Connection& conn, const data::DataSet& referencia) {
  const double numero = ProximoSequencial(conn, "Kapro_Ven.SQ_Romaneio");
  // Stays null when the order has no category or the category has no cost object;
  // ObjetoCustoDivergente later reads that null as 0.
  const Variant objetoCusto = conn.SelectValue(
      "SELECT /*PRG# 0231*/ C.CODIGO_OBJETO_CUSTO FROM KAPRO_VEN.CATEGORIA_PEDIDO C INNER JOIN "
      "KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO WHERE "
      "P.SEQUENCIAL_PEDIDO = :P AND C.CODIGO_OBJETO_CUSTO IS NOT NULL",
      {referencia.FieldByName("SEQUENCIAL_PEDIDO").Value()});
  // The values follow the placeholders in order, and SYSDATE takes none. DATA_SAIDA is filled from
  // the reference's DATA_EMISSAO. USUARIO_VISTO receives the database user, the same value
  // ExcluiRomaneioVazio compares before it deletes a load list.
  conn.ExecSQL(
      "INSERT /*PRG# 0231*/ INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, "
      "DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, CODIGO_OBJETO_CUSTO, "
      "CODIGO_MODALIDADE_FRETE) VALUES (:R, :E, SYSDATE, :S, :G, :U, :O, :M)",
      {Variant(numero), referencia.FieldByName("CODIGO_EMPRESA").Value(),
       referencia.FieldByName("DATA_EMISSAO").Value(),
       referencia.FieldByName("SEQUENCIAL_REGIAO_VENDA").Value(), Variant(UsuarioBanco(conn)),
       objetoCusto, Variant(ModalidadeFreteReferencia(conn, referencia))});
  return numero;
}

// Touches the order by its key alone, without looking at which load list it is on, and an unknown
// key changes nothing and is not reported.
void AtualizaOrdemCarregamento(db::Connection& conn, double pedido, double ordem) {
  conn.ExecSQL(
      "UPDATE /*PRG# 0231*/ KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ordem_carregamento WHERE "
      "SEQUENCIAL_PEDIDO = :sequencial_pedido",
      {Variant(ordem), Variant(pedido)});
}

// An empty state means the order is not in production, so it passes. Any state passes when the
// company does not produce to order; only when it does must the state be "ES" or "FI".
bool LiberadoParaExpedicao(const std::string& situacaoProducao, bool utilizaProducaoEncomenda) {
  return situacaoProducao.empty() || !utilizaProducaoEncomenda || situacaoProducao == "ES" ||
         situacaoProducao == "FI";
}

// The answer comes from the number of rows changed: the condition on a null SEQUENCIAL_ROMANEIO
// makes it 0 when the order is already on a load list, even this one. Reading first and updating
// afterwards would leave a gap in which two users could both link it.
bool VinculaPedido(db::Connection& conn, double pedido, double romaneio, const std::string& usuario,
                   TDateTime data, std::optional<double> ordem) {
  // One statement: an order another user linked meanwhile stays where it is.
  const std::string livre = " WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_ROMANEIO IS NULL";
  // A given 0 is still a position to write; only an absent one leaves ORDEM_CARREGAMENTO as it
  // was.
  if (ordem)
    return conn.ExecSQL(
               "UPDATE /*PRG# 0231*/ KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :R, "
               "USUARIO_INCLUSAO_ROMANEIO = :U, DATA_INCLUSAO_ROMANEIO = :D, "
               "ORDEM_CARREGAMENTO = :O" +
                   livre,
               {Variant(romaneio), Variant(usuario), Variant(data), Variant(*ordem),
                Variant(pedido)}) == 1;
  return conn.ExecSQL(
             "UPDATE /*PRG# 0231*/ KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :R, "
             "USUARIO_INCLUSAO_ROMANEIO = :U, DATA_INCLUSAO_ROMANEIO = :D" +
                 livre,
             {Variant(romaneio), Variant(usuario), Variant(data), Variant(pedido)}) == 1;
}

// The placeholders are numbered by the size of the value list, which already holds the position,
// so orders 70 and 71 give ":P1, :P2" with the values position, 70, 71. An empty list returns
// early because "IN ()" is not valid SQL.
void PosicaoUnica(db::Connection& conn, const std::vector<double>& pedidos, double ordem) {
  if (pedidos.empty()) return;
  std::vector<Variant> parametros = {Variant(ordem)};
  std::string lista;
  for (double p : pedidos) {
    lista += (lista.empty() ? ":P" : ", :P") + std::to_string(parametros.size());
    parametros.emplace_back(p);
  }
  conn.ExecSQL(
      "UPDATE /*PRG# 6544*/ KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :O WHERE "
      "SEQUENCIAL_PEDIDO IN (" +
          lista + ")",
      parametros);
}

// Checks the orders one by one in the order given and stops at the first that differs, returning
// its key and not its order number. The category is an inner join, so an order without one yields
// no row and counts as matching. A category with cost object 5 differs from a load list without
// any, since 5 is compared with 0.
std::optional<double> ObjetoCustoDivergente(db::Connection& conn,
                                            const std::vector<double>& pedidos, double romaneio) {
  for (double pedido : pedidos) {
    const Variant v = conn.SelectValue(
        "SELECT /*PRG# 6544*/ P.SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO P INNER JOIN "
        "KAPRO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = "
        "P.SEQUENCIAL_CATEGORIA_PEDIDO INNER JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
        ":R WHERE P.SEQUENCIAL_PEDIDO = :P AND NVL(C.CODIGO_OBJETO_CUSTO, 0) <> "
        "NVL(R.CODIGO_OBJETO_CUSTO, 0)",
        {Variant(romaneio), Variant(pedido)});
    if (!v.IsNullOrEmpty()) return v.AsFloat();
  }
  return std::nullopt;
}

// Any statement passed in must take CODIGO_EMPRESA and ROMANEIO and return SEQUENCIAL_PEDIDO. Its
// sort decides the result: stored positions 2, 5 and 0 become 1, 2 and 3 in that order with the
// default, while the loading-order statement gives the order at 0 the first place.
void RenumeraPosicoes(db::Connection& conn, double empresa, double romaneio,
                      const std::string& sql) {
  std::vector<double> pedidos;
  {
    // All keys are read before the first update, because the statement sorts by the very positions
    // that are about to be rewritten; the block also ends the statement's life before the updates
    // start.
    auto st = conn.Prepare(sql);
    st->SetParam("CODIGO_EMPRESA", Variant(empresa));
    st->SetParam("ROMANEIO", Variant(romaneio));
    st->Execute();
    const int coluna = st->FindColumn("SEQUENCIAL_PEDIDO");
    while (st->Next()) pedidos.push_back(st->AsFloat(coluna));
  }
  for (size_t i = 0; i < pedidos.size(); ++i)
    AtualizaOrdemCarregamento(conn, pedidos[i], static_cast<double>(i + 1));
}

// The answer speaks of the orders only: it is also true when the load list row stays because it
// belongs to another user or still has load-list items.
bool ExcluiRomaneioVazio(db::Connection& conn, double romaneio, bool confereItens) {
  if (Num(conn.SelectValue(
          "SELECT /*PRG# 0231*/ COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R",
          {Variant(romaneio)})) != 0)
    return false;
  // The test for orders is repeated inside the DELETE so that one linked after the count above
  // keeps its load list. :R appears several times but its value is passed once.
  conn.ExecSQL(std::string("DELETE /*PRG# 0231*/ FROM KAPRO_VEN.ROMANEIO WHERE "
                           "SEQUENCIAL_ROMANEIO = :R AND USUARIO_VISTO = :U AND NOT EXISTS "
                           "(SELECT 1 FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = :R)") +
                   (confereItens ? " AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_ROMANEIO IR "
                                   "WHERE IR.SEQUENCIAL_ROMANEIO = :R)"
                                 : ""),
               {Variant(romaneio), Variant(UsuarioBanco(conn))});
  return true;
}

// Works in two passes, checking and collecting first and updating afterwards, so a billed order
// found last still leaves the earlier ones untouched. The orders are taken off by key alone, so
// the caller must pass orders that belong to `romaneio`.
Remocao RemovePedidos(db::Connection& conn, double empresa, double romaneio,
                      const std::vector<double>& pedidos, const ModoRemocao& modo) {
  Remocao r;
  // Rows left under this key by an earlier use would otherwise be taken off along with the orders
  // passed now.
  LimpaClausulaIn(conn, CHAVE_REMOCAO);
  for (double pedido : pedidos) {
    const Variant situacao = conn.SelectValue(
        "SELECT /*PRG# 0231*/ SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
        {Variant(pedido)});
    if (!situacao.IsNullOrEmpty() && situacao.AsString() == "F") {
      r.Recusa =
          "Operação não Permitida! O Pedido (" + FormatFloat("0", pedido) + "), está Faturado!";
      LimpaClausulaIn(conn, CHAVE_REMOCAO);
      return r;
    }
    InsereClausulaIn(conn, CHAVE_REMOCAO, Variant(pedido));
  }
  // The literal 0 in the subquery is CHAVE_REMOCAO written out, so the two must change together.
  // The position is reset with the link, so the order does not carry an old place to its next load
  // list.
  conn.ExecSQL(
      "UPDATE /*PRG# 0231*/ KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO "
      "= 0 WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)");
  LimpaClausulaIn(conn, CHAVE_REMOCAO);
  r.Vazio = ExcluiRomaneioVazio(conn, romaneio, modo.ConfereItensRomaneio);
  if (r.Vazio) return r;
  // Without a shown order the stored positions still give the sequence, and renumbering only
  // closes the gaps left by the removed orders.
  if (modo.OrdemExibida.empty()) {
    RenumeraPosicoes(conn, empresa, romaneio);
    return r;
  }
  // With 7, 3, 9 shown and 3 removed, 7 gets position 1 and 9 gets 2. An order of the load list
  // that is missing from the shown list keeps its old position.
  double ordem = 0;
  for (double pedido : modo.OrdemExibida)
    if (std::find(pedidos.begin(), pedidos.end(), pedido) == pedidos.end())
      AtualizaOrdemCarregamento(conn, pedido, ++ordem);
  return r;
}

// Positions 1, 2, 3 of orders A, B, C become C 1, B 2, A 3, numbered without gaps. An order at 0
// sorts last and receives a real position. The keys are read in full before any update, as in
// RenumeraPosicoes, and a second call puts distinct positions back.
void InverteOrdem(db::Connection& conn, double romaneio) {
  std::vector<double> pedidos;
  {
    auto st = conn.Prepare(
        "SELECT /*PRG# 0231*/ SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO "
        "= :p_sequencial_romaneio ORDER BY ORDEM_CARREGAMENTO DESC");
    st->SetParam("p_sequencial_romaneio", Variant(romaneio));
    st->Execute();
    while (st->Next()) pedidos.push_back(st->AsFloat(0));
  }
  for (size_t i = 0; i < pedidos.size(); ++i)
    AtualizaOrdemCarregamento(conn, pedidos[i], static_cast<double>(i + 1));
}

double PesoRomaneio(db::Connection& conn, double romaneio) {
  return Num(conn.SelectValue(
      "SELECT /*PRG# 0231*/ SUM(KAPRO_VEN.CALCULA_PESO_ITENS_PEDIDO(SEQUENCIAL_PEDIDO)) FROM "
      "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R",
      {Variant(romaneio)}));
}

// Modes 1 and null count as two and give false; COUNT(DISTINCT) skips nulls, so without the -1
// they would count as one. An empty load list counts 0 and passes.
bool FreteUnicoRomaneio(db::Connection& conn, double empresa, double romaneio) {
  const double valida = Num(conn.SelectValue(
      "SELECT /*PRG# 0231*/ NVL(VALIDAR_TIPO_FRETE_ROMANEIO, 0) FROM KAPRO_VEN.PARAMETROS WHERE "
      "CODIGO_EMPRESA = :E",
      {Variant(empresa)}));
  if (valida == 0) return true;
  return Num(conn.SelectValue(
             "SELECT /*PRG# 0231*/ COUNT(DISTINCT NVL(CODIGO_MODALIDADE_FRETE, -1)) FROM "
             "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R",
             {Variant(romaneio)})) <= 1;
}

namespace {

// With the company's delivery order the positions are reversed; false without its parameters.
bool InverteSeOrdemEntrega(db::Connection& conn, double empresa, double romaneio) {
  {
    // Uses a statement of its own so that a company without a parameters row (false) can be told
    // apart from one whose setting is 0 or null (true, nothing reversed).
    auto st = conn.Prepare(
        "SELECT /*PRG# 0231*/ NVL(UTILIZA_ORDEM_ENTREGA, 0) FROM KAPRO_VEN.PARAMETROS WHERE "
        "CODIGO_EMPRESA = :E");
    st->SetParam("E", Variant(empresa));
    st->Execute();
    if (!st->Next()) return false;
    const bool usa = st->AsFloat(0) == 1;
    st->Close();
    if (!usa) return true;
  }
  InverteOrdem(conn, romaneio);
  return true;
}

}  // namespace

bool EnviaExpedicao(db::Connection& conn, double empresa, double romaneio,
                    const std::string& observacoes, bool ordemEntrega) {
  // Its own transaction, or the caller's when one is open (a refusal writes nothing).
  std::optional<db::Transaction> t;
  // The transaction object exists only when none was open, so its presence decides below whether
  // this function commits or leaves that to the caller.
  if (!conn.InTransaction()) t.emplace(conn);
  // The refusal comes before the first write, so a caller whose own transaction is open has
  // nothing to undo from this call.
  if (ordemEntrega && !InverteSeOrdemEntrega(conn, empresa, romaneio)) return false;
  conn.ExecSQL(
      "UPDATE /*PRG# 0231*/ KAPRO_VEN.ROMANEIO SET EXPEDIDO = 1, OBSERVACOES = :O WHERE "
      "SEQUENCIAL_ROMANEIO = :R",
      {Variant(observacoes), Variant(romaneio)});
  if (t) t->Commit();
  return true;
}

// A weight item of 12.5 and 4 units of a product with a gross weight of 3 give 12.5 + 12 = 24.5.
// The left join keeps an item whose product is not found, and as a unit item it then weighs 0.
double PesoRomaneioCarregamento(db::Connection& conn, double romaneio) {
  return Num(conn.SelectValue(
      "SELECT /*PRG# 6544*/ SUM(CASE WHEN I.TIPO_UNIDADE = 'P' THEN NVL(I.QUANTIDADE, 0) ELSE "
      "NVL(PR.PESO_BRUTO, 0) * NVL(I.QUANTIDADE, 0) END) FROM KAPRO_VEN.PEDIDO P INNER JOIN "
      "KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO LEFT JOIN "
      "KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO WHERE P.SEQUENCIAL_ROMANEIO "
      "= :R",
      {Variant(romaneio)}));
}

// nullopt means either that the company does not check or that nothing is open, so a caller cannot
// tell the two apart. A title due today is not yet overdue, because whole days are compared; the
// cheque query has no such test and takes a returned cheque whatever its due date.
std::optional<TDateTime> VencidoDesde(db::Connection& conn, double empresa, double cliente) {
  const double valida = Num(conn.SelectValue(
      "SELECT /*PRG# 0231*/ NVL(VALIDA_CLIENTE_DEV_ROMANEIO, 0) FROM KAPRO_VEN.PARAMETROS WHERE "
      "CODIGO_EMPRESA = :E",
      {Variant(empresa)}));
  if (valida != 1) return std::nullopt;
  std::optional<TDateTime> desde;
  // Overdue titles, then returned cheques still open: the oldest due date of both.
  for (const char* sql :
       {"SELECT /*PRG# 0231*/ MIN(T.DATA_VENCIMENTO) FROM KAPRO_FIN.TITULO_RECEBER T INNER JOIN "
        "KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA WHERE "
        "T.CODIGO_EMPRESA_LOCAL = :E AND T.CODIGO_CLIENTE = :C AND T.DATA_BAIXA IS NULL AND "
        "TRUNC(T.DATA_VENCIMENTO) < TRUNC(SYSDATE) AND E.TIPO IN ('CO', 'CA')",
        "SELECT /*PRG# 0231*/ MIN(Q.VENCIMENTO) FROM KAPRO_FIN.CHEQUE_PRE Q WHERE "
        "Q.CODIGO_EMPRESA_LOCAL = :E AND Q.CODIGO_CLIENTE = :C AND Q.DATA_BAIXA IS NULL AND "
        "EXISTS (SELECT 1 FROM KAPRO_FIN.MOVIMENTO_CHEQUE_PRE M INNER JOIN "
        "KAPRO_FIN.MOTIVO_DEVOLUCAO D ON D.SEQUENCIAL_MOTIVO_DEVOLUCAO = "
        "M.SEQUENCIAL_MOTIVO_DEVOLUCAO WHERE M.SEQUENCIAL_CHEQUE_PRE = Q.SEQUENCIAL_CHEQUE_PRE "
        "AND M.TIPO = 2)"}) {
    // Both statements name their parameters :E and :C in the same order, which lets one call serve
    // the two. MIN over no rows gives null, which is skipped.
    const Variant v = conn.SelectValue(sql, {Variant(empresa), Variant(cliente)});
    // The earlier date wins: a title due on the 10th and a cheque of the 3rd of the same month
    // give the 3rd.
    if (!v.IsNullOrEmpty() && (!desde || v.AsDateTime().Value < desde->Value))
      desde = v.AsDateTime();
  }
  return desde;
}

}  // namespace kapro::romaneio
