/*
 * Works out how an item's value is spread over the stored lines of
 * KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA and decides whether a line may be posted. The functions keep
 * no state between calls: sums are read from the table, so a line still being edited counts only
 * through the dataset handed in. TotalCusto gives the amount to offer, ChecaLinhaDistribuicao
 * judges a line by its own balance and by the groups the caller switched on, and
 * DivergenciaRateioItens compares the stored distribution with the items. GravaDespesasViagem
 * makes lines from trip expenses, and LiberaDespesaDaLinha undoes the link it leaves on the
 * expense.
 */
#include "inbound/distribuicao_item_entrada.h"

#include <algorithm>
#include <optional>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/fiscal/calculo_item_entrada.h"

namespace kapro::entrada {

// The cost object and the asset are outer-joined, so a line that lacks either still shows, with
// empty descriptions. NUM_OS_SERVICO gives one order number whatever its kind: the fleet order
// when filled, otherwise the industrial maintenance order.
const char* const kSqlObjetoCustoEmpenho =
    "SELECT /*PRG #1757*/ L.ID_OBJETO_CUSTO_ITEM_ENTRADA, L.SEQUENCIAL_NOTA_ENTRADA, "
    "L.CODIGO_MATERIAL, L.CODIGO_ALMOXARIFADO, L.CODIGO_EMPENHO, L.CODIGO_OBJETO_CUSTO, L.VALOR, "
    "L.ID_BEM, L.QUANTIDADE_COMBUSTIVEL, L.KM_ATUAL, L.NUM_OS_MANUTENCAO_INDUSTRIAL, "
    "L.QUANTIDADE_OS_MANUTENCAO, L.NUM_OS_FROTAS, E.DESCRICAO DESCRICAO_EMPENHO, "
    "OC.DESCRICAO DESCRICAO_OBJETO_CUSTO, B.CODIGO_BEM, B.DESCRICAO DESCRICAO_BEM, "
    "NVL(L.NUM_OS_FROTAS, L.NUM_OS_MANUTENCAO_INDUSTRIAL) NUM_OS_SERVICO "
    "FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA L JOIN KAPRO_GER.EMPENHO E ON "
    "E.CODIGO_EMPENHO = L.CODIGO_EMPENHO LEFT JOIN KAPRO_GER.OBJETO_CUSTO OC ON "
    "OC.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO LEFT JOIN KAPRO_FIS.BEM B ON "
    "B.ID_BEM = L.ID_BEM WHERE L.CODIGO_MATERIAL = :MATERIAL AND L.CODIGO_ALMOXARIFADO = "
    ":ALMOXARIFADO AND L.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "ORDER BY L.ID_OBJETO_CUSTO_ITEM_ENTRADA";

// The line table's own columns as the query above reads them, in the same order, without the key
// ID_OBJETO_CUSTO_ITEM_ENTRADA and without the joined or computed columns. A column stored on the
// line belongs in both places.
const std::vector<const char*> kColunasObjetoCustoEmpenho = {"SEQUENCIAL_NOTA_ENTRADA",
                                                             "CODIGO_MATERIAL",
                                                             "CODIGO_ALMOXARIFADO",
                                                             "CODIGO_EMPENHO",
                                                             "CODIGO_OBJETO_CUSTO",
                                                             "VALOR",
                                                             "ID_BEM",
                                                             "QUANTIDADE_COMBUSTIVEL",
                                                             "KM_ATUAL",
                                                             "NUM_OS_MANUTENCAO_INDUSTRIAL",
                                                             "QUANTIDADE_OS_MANUTENCAO",
                                                             "NUM_OS_FROTAS"};

// Pending means that ID_OBJETO_CUSTO_ITEM_ENTRADA is null, the link GravaDespesasViagem fills and
// LiberaDespesaDaLinha empties. The company is the account's, so an expense without an account
// does not appear even though the account is outer-joined. SELECIONADO is a constant 0 that starts
// every row unchosen.
const char* const kSqlViagemDespesa =
    "SELECT D.ID_CTE_VIAGEM, D.ID_CTE_VIAGEM_DESPESA, D.ID_OBJETO_CUSTO_ITEM_ENTRADA, "
    "D.QUANTIDADE, D.VALOR DESPESA_VALOR, D.ID_BEM, B.DESCRICAO DESCRICAO_BEM, "
    "D.CODIGO_CONTA_CONTABIL, C.CONTA CONTA_CONTABIL, C.DESCRICAO DESCRICAO_CONTA, "
    "D.CODIGO_OBJETO_CUSTO, OC.DESCRICAO DESCRICAO_OBJ_CUSTO, 0 SELECIONADO "
    "FROM KAPRO_FIS.CTE_VIAGEM_DESPESA D LEFT JOIN KAPRO_FIS.CONTA_CONTABIL C ON "
    "C.CODIGO_CONTA_CONTABIL = D.CODIGO_CONTA_CONTABIL LEFT JOIN KAPRO_FIS.BEM B ON "
    "B.ID_BEM = D.ID_BEM LEFT JOIN KAPRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = "
    "D.CODIGO_OBJETO_CUSTO WHERE D.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR AND "
    "D.ID_OBJETO_CUSTO_ITEM_ENTRADA IS NULL AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA "
    "ORDER BY D.ID_CTE_VIAGEM, D.ID_CTE_VIAGEM_DESPESA";

namespace {

// A field the dataset does not have counts as 0, just like a null one, so the sums and checks
// below work on datasets that carry fewer columns.
double N(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat();
}

// Needed for the sums: SUM over no rows gives NULL, which has to count as nothing distributed or
// discounted.
double V(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Passes a missing key as 0, not as null. In the `<> :I` and `<> :L` filters below a null would
// make the comparison unknown and drop every row, while 0 keeps the stored rows when the item or
// line has no key yet.
Variant Chave(const data::DataSet& d, const char* c) {
  return Variant(N(d, c));
}

}  // namespace

// Takes the item's amounts from the dataset, including edits not yet stored, and the lines and the
// invoice's totals from the database. An invoice that is not found leaves products and discounts
// at 0, so no discount is shared.
SaldoDistribuicao TotalCusto(db::Connection& conn, const data::DataSet& item) {
  const Variant nota = Chave(item, "SEQUENCIAL_NOTA_ENTRADA");
  const Variant material = Chave(item, "CODIGO_MATERIAL");
  SaldoDistribuicao s;
  s.Distribuido =
      V(conn.SelectValue("SELECT SUM(VALOR) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                         "SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M",
                         {nota, material}));
  // The invoice's discount is shared only when no item carries a discount of its own.
  const double outrosDescontos = V(
      conn.SelectValue("SELECT SUM(NVL(VALOR_DESCONTO_ITEM, 0)) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
                       "SEQUENCIAL_NOTA_ENTRADA = :N AND SEQUENCIAL_ITEM_ENTRADA <> :I",
                       {nota, Chave(item, "SEQUENCIAL_ITEM_ENTRADA")}));
  // The query skips this item's stored row and its discount is added from the dataset, so a
  // discount just typed or cleared counts at once.
  const bool descontoItem = outrosDescontos + N(item, "VALOR_DESCONTO_ITEM") > 0;
  auto st = conn.Prepare(
      "SELECT NVL(TOTAL_PRODUTOS, 0) + NVL(VALOR_SERVICO, 0), NVL(DESCONTOS, 0) FROM "
      "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N");
  st->SetParam(0, nota);
  st->Execute();
  double produtos = 0, descontos = 0;
  if (st->Next()) {
    produtos = V(st->Value(0));
    descontos = V(st->Value(1));
  }
  double desconto = 0;
  // The share follows the item's part of products plus services, and the test on `produtos` also
  // prevents a division by zero. With discounts of 50 on products of 1000, an item of 200 has 20%
  // and takes 10. If its total is 200, expenses 5 and freight 15, the value is 210; with 150
  // already distributed, 60 is left.
  if (!descontoItem && produtos != 0 && descontos != 0)
    desconto =
        fiscal::Redonda(descontos * (N(item, "VALOR_MERCADORIA") * 100.0 / produtos) / 100.0, 2);
  // Lines hold cents: the balance is exact, as the database's decimals give it.
  s.ADistribuir =
      fiscal::Redonda(fiscal::Redonda(N(item, "VALOR_TOTAL") + N(item, "DESPESAS_ACESSORIAS") +
                                          N(item, "VALOR_FRETE") - desconto,
                                      2) -
                          s.Distribuido,
                      2);
  return s;
}

// A category that is null or not found leaves the defaults: nothing is asked and the order kind is
// empty.
CategoriaDistribuicao LeCategoriaDistribuicao(db::Connection& conn, const Variant& categoria) {
  auto st = conn.Prepare(
      "SELECT NVL(OBJETO_CUSTO_ITEM_NOTA_ENTRADA, 0), NVL(INFORMAR_EQUIPAMENTO_ITEM, 0), "
      "NVL(EXIGE_OS_MNT_APLICACAO_DIRETA, 0), TIPO_OS_APLICACAO_DIRETA FROM "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C");
  st->SetParam(0, categoria);
  st->Execute();
  CategoriaDistribuicao c;
  if (st->Next()) {
    // Accepts any non-zero value, whereas the two flags below must be exactly 1.
    c.DistribuiTodos = st->AsFloat(0) != 0;
    c.InformarEquipamento = st->AsFloat(1) == 1;
    c.ExigeOrdemServico = st->AsFloat(2) == 1;
    c.TipoOrdemServico = st->Value(3).IsNullOrEmpty() ? std::string() : st->Value(3).AsString();
  }
  st->Close();
  return c;
}

// Group and family must both match the same parameter row of the company. A company without a row
// there, or with either code null, has no fuel materials.
bool MaterialFamiliaCombustivel(db::Connection& conn, double material, double empresa) {
  return V(conn.SelectValue(
             "SELECT COUNT(*) FROM KAPRO_MAT.MATERIAL M JOIN KAPRO_FRO.PARAMETRO_EMPRESA P ON "
             "P.CODIGO_GRUPO_COMBUSTIVEL = M.CODIGO_GRUPO AND P.CODIGO_FAMILIA_COMBUSTIVEL = "
             "M.CODIGO_FAMILIA WHERE M.CODIGO_MATERIAL = :M AND P.CODIGO_EMPRESA = :E",
             {Variant(material), Variant(empresa)})) > 0;
}

// Goes from the invoice's delivered purchase orders to their items and from those to the requests.
// DISTINCT is needed because several items or requests can lead to the same order. The result is
// empty when no request names an order, which ChecaLinhaDistribuicao reads as no restriction.
std::vector<double> OrdensServicoDasOrdensCompra(db::Connection& conn, double sequencialNota) {
  auto st = conn.Prepare(
      "SELECT DISTINCT S.SEQUENCIAL_ORDEM_SERVICO FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE E JOIN "
      "KAPRO_MAT.ITEM_COMPRA I ON I.ANO_ORDEM_COMPRA = E.ANO_ORDEM_COMPRA AND "
      "I.NUMERO_ORDEM_COMPRA = E.NUMERO_ORDEM_COMPRA JOIN KAPRO_MAT.SOLICITACAO_COMPRA S ON "
      "S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA WHERE E.SEQUENCIAL_NOTA_ENTRADA = :N AND "
      "S.SEQUENCIAL_ORDEM_SERVICO IS NOT NULL ORDER BY S.SEQUENCIAL_ORDEM_SERVICO");
  st->SetParam(0, Variant(sequencialNota));
  st->Execute();
  std::vector<double> ordens;
  while (st->Next()) ordens.push_back(st->AsFloat(0));
  st->Close();
  return ordens;
}

// Stops at the first refusal, so the order of the checks decides which message the user sees. It
// stores nothing itself, but it does change `linha`, and a line refused after the asset lookup
// keeps the ID_BEM written there.
std::string ChecaLinhaDistribuicao(db::Connection& conn, const data::DataSet& item,
                                   data::DataSet& linha, const GruposDistribuicao& grupos) {
  // Leaves out the line being checked by its key, so changing a stored line does not count its old
  // value against itself.
  const double outras = V(conn.SelectValue(
      "SELECT SUM(VALOR) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M AND CODIGO_ALMOXARIFADO = :A AND "
      "ID_OBJETO_CUSTO_ITEM_ENTRADA <> :L",
      {Chave(item, "SEQUENCIAL_NOTA_ENTRADA"), Chave(item, "CODIGO_MATERIAL"),
       Chave(item, "CODIGO_ALMOXARIFADO"), Chave(linha, "ID_OBJETO_CUSTO_ITEM_ENTRADA")}));
  // This balance is not the one TotalCusto offers: it starts from the merchandise value, adds IPI
  // and ICMS-ST, and takes no discount off. Merchandise of 100 with IPI of 10 and other lines of
  // 70 leaves 40, so a line of 40 passes and one of 40.01 is refused.
  const double saldo = N(item, "VALOR_MERCADORIA") + N(item, "DESPESAS_ACESSORIAS") +
                       N(item, "VALOR_IPI") + N(item, "VALOR_FRETE") - outras +
                       N(item, "VALOR_ICMS_ST");
  // Both sides are compared in cents, so binary residue in the sums cannot refuse a line that uses
  // up the exact balance.
  if (fiscal::Centavos(N(linha, "VALOR")) > fiscal::Centavos(saldo))
    return "Valor maior que saldo a ser Distribuído!!!";
  if (grupos.Bem) {
    const data::Field* codigo = linha.FindField("CODIGO_BEM");
    Variant bem;
    if (codigo != nullptr && !codigo->IsNull())
      bem = conn.SelectValue("SELECT ID_BEM FROM KAPRO_FIS.BEM WHERE CODIGO_BEM = :C",
                             {codigo->AsVariant()});
    // The user gives the asset's code but the line stores its key. An empty or unknown code clears
    // the key, so an earlier asset does not stay behind a changed code.
    linha.FieldByName("ID_BEM").SetValue(bem.IsNullOrEmpty() ? Variant::Null() : bem);
    if (bem.IsNullOrEmpty()) return "É obrigatório a escolha um patrimônio.!";
    if (!conn.SelectValue("SELECT DATA_BAIXA FROM KAPRO_FIS.BEM WHERE ID_BEM = :B", {bem})
             .IsNullOrEmpty())
      return "OPERAÇÃO NÃO PERMITIDA! O Bem informado já foi baixado. Por favor verifique.";
    // The cost object can belong to a different asset from the one chosen, so it gets its own
    // test; a line without a cost object skips it.
    if (N(linha, "CODIGO_OBJETO_CUSTO") != 0 &&
        !conn.SelectValue("SELECT DATA_BAIXA FROM KAPRO_FIS.BEM WHERE CODIGO_OBJETO_CUSTO = :O "
                          "ORDER BY ID_BEM",
                          {Chave(linha, "CODIGO_OBJETO_CUSTO")})
             .IsNullOrEmpty())
      return "OPERAÇÃO NÃO PERMITIDA! O Objeto de Custo informado está vinculado a um Bem que "
             "já foi baixado. Por favor verifique.";
  }
  if (grupos.Conta)
    if (std::string recusa = grupos.Conta(linha); !recusa.empty()) return recusa;
  // Empty fields read as 0 and fail here: the quantity must be above 0 and the odometer at least
  // 1.
  if (grupos.Frotas && (N(linha, "QUANTIDADE_COMBUSTIVEL") <= 0 || N(linha, "KM_ATUAL") < 1))
    return "O Material pertence a um Grupo da Família combustível. \rOs campos Quantidade e KM "
           "Atual são obrigatórios!";
  if (grupos.ManutencaoIndustrial && !grupos.NotaFechada) {
    const double ordem = N(linha, "NUM_OS_MANUTENCAO_INDUSTRIAL");
    if (ordem == 0)
      return "Atenção! A categoria exige que seja informada a ordem de serviço na distribuição "
             "financeira do item!";
    if (N(linha, "QUANTIDADE_OS_MANUTENCAO") == 0)
      return "Atenção! A categoria exige que seja informada a quantidade executada da ordem de "
             "serviço na distribuição financeira do item!";
    const std::vector<double> ordens =
        OrdensServicoDasOrdensCompra(conn, N(item, "SEQUENCIAL_NOTA_ENTRADA"));
    // The restriction holds only when the purchase orders lead to some maintenance order;
    // otherwise any order number is accepted. Comparing doubles for equality works here because
    // the numbers are whole keys.
    if (!ordens.empty() && std::find(ordens.begin(), ordens.end(), ordem) == ordens.end())
      return "Atenção! A categoria exige que seja informada a ordem de serviço na distribuição "
             "financeira do item que esteja relacionado com as Orden(s) de Compra(s) "
             "informado(s) na Nota de Entrada!";
  }
  return {};
}

std::vector<double> GravaDespesasViagem(db::Connection& conn, const data::DataSet& item,
                                        const std::vector<DespesaEscolhida>& despesas) {
  // All the chosen expenses become lines, or none.
  std::optional<db::Transaction> transacao;
  // Inside a caller's transaction none is opened and nothing is committed here: the lines then
  // stand or fall with the caller's commit.
  if (!conn.InTransaction()) transacao.emplace(conn);
  std::vector<double> linhas;
  for (const DespesaEscolhida& d : despesas) {
    auto st = conn.Prepare(
        "SELECT CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_BEM, QUANTIDADE, "
        "ID_OBJETO_CUSTO_ITEM_ENTRADA FROM KAPRO_FIS.CTE_VIAGEM_DESPESA WHERE "
        "ID_CTE_VIAGEM_DESPESA = :D");
    st->SetParam(0, Variant(d.IdDespesa));
    st->Execute();
    // An expense already turned into a line (by another user meanwhile) is left alone.
    if (!st->Next() || !st->Value(4).IsNullOrEmpty()) continue;
    const Variant objeto = st->Value(0), conta = st->Value(1), bem = st->Value(2),
                  quantidade = st->Value(3);
    st->Close();
    // The expense carries an account but the line needs a commitment, so the account's commitment
    // with the lowest code is taken. The line gets null when there is no account or no commitment
    // for it.
    const Variant empenho = conta.IsNullOrEmpty()
                                ? Variant::Null()
                                : conn.SelectValue(
                                      "SELECT CODIGO_EMPENHO FROM KAPRO_GER.EMPENHO WHERE "
                                      "CODIGO_CONTA_CONTABIL = :C ORDER BY CODIGO_EMPENHO",
                                      {conta});
    // The key is drawn before the insert because it is needed three times: in the line, in the
    // expense's link and in the result.
    const double chave = ProximoSequencial(conn, "KAPRO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA");
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, "
        "CODIGO_EMPENHO, VALOR, ID_BEM, QUANTIDADE_COMBUSTIVEL) VALUES (:K, :N, :M, :A, :O, :E, "
        ":V, :B, :Q)",
        {Variant(chave), Chave(item, "SEQUENCIAL_NOTA_ENTRADA"), Chave(item, "CODIGO_MATERIAL"),
         Chave(item, "CODIGO_ALMOXARIFADO"), objeto,
         empenho.IsNullOrEmpty() ? Variant::Null() : empenho, Variant(d.Valor), bem, quantidade});
    conn.ExecSQL(
        "UPDATE KAPRO_FIS.CTE_VIAGEM_DESPESA SET ID_OBJETO_CUSTO_ITEM_ENTRADA = :K WHERE "
        "ID_CTE_VIAGEM_DESPESA = :D AND ID_OBJETO_CUSTO_ITEM_ENTRADA IS NULL",
        {Variant(chave), Variant(d.IdDespesa)});
    // Skipped expenses add no key, so the result can be shorter than `despesas` and must not be
    // matched to it by position. An expense listed twice yields one line, as the second pass finds
    // the link already set.
    linhas.push_back(chave);
  }
  if (transacao) transacao->Commit();
  return linhas;
}

// A line that did not come from an expense matches no row, so this can be called for any line. It
// opens no transaction; a caller that wants the release and the deletion to succeed together has
// to enclose both.
void LiberaDespesaDaLinha(db::Connection& conn, double idLinha) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE_VIAGEM_DESPESA SET ID_OBJETO_CUSTO_ITEM_ENTRADA = NULL WHERE "
      "ID_OBJETO_CUSTO_ITEM_ENTRADA = :L",
      {Variant(idLinha)});
}

// The query's columns are read by position below, so their order must not change. An item without
// lines counts as 0 distributed and is listed unless its own value is also 0.
std::string DivergenciaRateioItens(db::Connection& conn, double sequencialNota) {
  auto st = conn.Prepare(
      "SELECT /*PRG #1757*/ I.CODIGO_MATERIAL, NVL(I.VALOR_TOTAL, 0), NVL(I.DESCONTO_NOTA, 0), "
      "NVL(I.VALOR_FRETE, 0), NVL(I.DESPESAS_ACESSORIAS, 0), CASE WHEN NVL(N.DESCONTOS, 0) > 0 "
      "AND NVL(N.TOTAL_PRODUTOS, 0) + NVL(N.VALOR_SERVICO, 0) > 0 THEN 1 ELSE 0 END, "
      "(SELECT NVL(SUM(L.VALOR), 0) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA L WHERE "
      "L.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA AND L.CODIGO_MATERIAL = "
      "I.CODIGO_MATERIAL AND L.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO) FROM "
      "KAPRO_MAT.ITEM_ENTRADA I JOIN KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
      "I.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON "
      "C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE "
      "I.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND (NVL(C.OBJETO_CUSTO_ITEM_NOTA_ENTRADA, 0) = 1 OR "
      "NVL(I.APLICACAO_DIRETA, 0) = 1) ORDER BY I.SEQUENCIAL_ITEM_ENTRADA");
  st->SetParam("NOTA", Variant(sequencialNota));
  st->Execute();
  std::string lista;
  while (st->Next()) {
    // The discount share is the one stored on the item, taken off only when the invoice has both a
    // discount and a positive products-plus-services total. A total of 200, share of 10, freight
    // of 15 and expenses of 5 give 210; lines adding up to 200 put the material on the list.
    const double valor = st->AsFloat(1) - (st->AsInteger(5) == 1 ? st->AsFloat(2) : 0) +
                         st->AsFloat(3) + st->AsFloat(4);
    if (fiscal::ArredondaFiscal(valor) == fiscal::ArredondaFiscal(st->AsFloat(6))) continue;
    // One entry per diverging item, so a material on two such items appears twice.
    if (!lista.empty()) lista += ",";
    lista += FormatFloat("0", st->AsFloat(0));
  }
  st->Close();
  return lista;
}

}  // namespace kapro::entrada
