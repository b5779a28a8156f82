/*
 * Builds the cost rows (account, cost object, value) of an imported invoice and the SQL texts that
 * search for accounts and cost objects. DistribuiCustos runs the whole distribution: rows from the
 * purchase orders first, then the multi CT-e row and the freight rows, gathered in imp.Custos. For
 * the orders, RateioOrdensCompra turns order values into fractions and ValoresRateados turns those
 * into money. AplicacaoDiretaPelasOrdens and SugereDistribuicaoCusto do the same for a single
 * item. Rows already in imp.Custos hold back the order-based steps, so the order of calls matters.
 */
#include "inbound/importacao/distribuicao_custo.h"

#include <algorithm>
#include <utility>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::entrada::importacao {

using namespace sql;

namespace {

// Writes a code as plain digits without decimals, so that it can be joined into an SQL text:
// 1234.0 gives "1234".
std::string Codigo(double v) {
  return FormatFloat("0", v);
}

// The accounts of the company (or of a company it is a branch of) standing for the commitment.
const char* const kContaDaEmpresa =
    "CONTA = :C AND (CODIGO_EMPRESA = :E OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM "
    "KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :E))";

}  // namespace

// Accepts an account of the company itself or of one it is a branch of. It throws when there is
// none, so callers must not pass 0 for "no account".
std::string DescricaoContaContabil(db::Connection& conn, double empresa, double conta) {
  const Linha l = Primeira(
      conn, std::string("SELECT DESCRICAO FROM KAPRO_FIS.CONTA_CONTABIL WHERE ") + kContaDaEmpresa,
      {Variant(conta), Variant(empresa)});
  if (l.empty()) throw Exception("Conta Contábil não existe!");
  return S(l, "DESCRICAO");
}

std::string DescricaoObjetoCusto(db::Connection& conn, double objeto) {
  const Linha l =
      Primeira(conn, "SELECT DESCRICAO FROM KAPRO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :O",
               {Variant(objeto)});
  if (l.empty()) throw Exception("Objeto de Custo não existe!");
  return S(l, "DESCRICAO");
}

// Joins three cases by UNION, which also drops duplicates: the group's own commitment when the
// group does not allow all accounts; the commitments listed for the group and family when the
// group has none of its own; and every expense commitment when the group allows all. A null
// PERMITE_TODAS_CONTAS_CONSUMO counts as 0, so it falls in the first case and never in the third.
std::string SqlPesquisaContaMaterial(double material) {
  const std::string m = Codigo(material);
  const std::string colunas =
      "SELECT EMP.CODIGO_EMPENHO \"Conta Contábil\", EMP.DESCRICAO \"Descrição\" FROM "
      "KAPRO_GER.EMPENHO EMP JOIN KAPRO_GER.GRUPO_EMPENHO GEM ON GEM.CODIGO_GRUPO_EMPENHO = "
      "EMP.CODIGO_GRUPO_EMPENHO ";
  // Starts with AND, so each branch must already have a WHERE condition before it. A null ATIVO
  // counts as active.
  const std::string despesa = " AND NVL(EMP.ATIVO, 1) = 1 AND GEM.TIPO IN ('D', 'I')";
  return colunas +
         "JOIN KAPRO_MAT.GRUPO GRP ON GRP.CODIGO_EMPENHO = EMP.CODIGO_EMPENHO JOIN "
         "KAPRO_MAT.MATERIAL MAT ON MAT.CODIGO_GRUPO = GRP.CODIGO_GRUPO WHERE "
         "MAT.CODIGO_MATERIAL = " +
         m + " AND NVL(GRP.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0" + despesa + " UNION " + colunas +
         "JOIN KAPRO_MAT.GRUPO_OBJETO_EMPENHO GOE ON GOE.CODIGO_EMPENHO = EMP.CODIGO_EMPENHO "
         "JOIN KAPRO_MAT.MATERIAL MAT ON MAT.CODIGO_GRUPO = GOE.CODIGO_GRUPO AND "
         "MAT.CODIGO_FAMILIA = GOE.CODIGO_FAMILIA JOIN KAPRO_MAT.GRUPO GRP ON GRP.CODIGO_GRUPO = "
         "MAT.CODIGO_GRUPO WHERE MAT.CODIGO_MATERIAL = " +
         m + " AND GRP.CODIGO_EMPENHO IS NULL" + despesa + " UNION " + colunas +
         "WHERE EXISTS (SELECT 1 FROM KAPRO_MAT.MATERIAL MAT JOIN KAPRO_MAT.GRUPO GRP ON "
         "GRP.CODIGO_GRUPO = MAT.CODIGO_GRUPO WHERE MAT.CODIGO_MATERIAL = " +
         m + " AND GRP.PERMITE_TODAS_CONTAS_CONSUMO = 1)" + despesa;
}

std::string SqlPesquisaObjetoCusto(db::Connection& conn, double empresa, double conta) {
  // The employee and the account are read with bound values; only their codes enter the text.
  const Linha funcionario =
      Primeira(conn, "SELECT CODIGO_FUNCIONARIO FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = :U",
               {Variant(UsuarioBanco(conn))});
  // A user without an employee row gets code -1, which keeps the text valid SQL and leaves the
  // join to decide, instead of failing here.
  std::string sql =
      "SELECT OBJ.CODIGO_OBJETO_CUSTO \"Código\", OBJ.DESCRICAO \"Descrição\" FROM "
      "KAPRO_GER.OBJETO_CUSTO OBJ JOIN KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON "
      "OCF.CODIGO_OBJETO_CUSTO = OBJ.CODIGO_OBJETO_CUSTO WHERE NVL(OBJ.ATIVO, 1) = 1 AND "
      "OCF.CODIGO_FUNCIONARIO = " +
      Codigo(funcionario.empty() ? -1 : F(funcionario, "CODIGO_FUNCIONARIO"));
  // The text ends in "CCO." because kContaDaEmpresa begins with the column CONTA; changing the
  // start of that constant breaks this query. Aggregates without GROUP BY return a row even when
  // nothing matches, with a count of 0 and a null account.
  const Linha contabil = Primeira(conn,
                                  std::string("SELECT MIN(CCO.CODIGO_CONTA_CONTABIL) CONTABIL, "
                                              "COUNT(OCC.CODIGO_OBJETO_CUSTO) OBJETOS FROM "
                                              "KAPRO_FIS.CONTA_CONTABIL CCO JOIN "
                                              "KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO OCC ON "
                                              "OCC.CODIGO_CONTA_CONTABIL = "
                                              "CCO.CODIGO_CONTA_CONTABIL WHERE CCO.") +
                                      kContaDaEmpresa,
                                  {Variant(conta), Variant(empresa)});
  // The account narrows the list only when more than one cost object is linked. With three links
  // the search offers those of the three that the employee may use; with one or none it offers all
  // the employee's objects.
  if (conta > 0 && !contabil.empty() && F(contabil, "OBJETOS") > 1)
    sql +=
        " AND OBJ.CODIGO_OBJETO_CUSTO IN (SELECT OCC.CODIGO_OBJETO_CUSTO FROM "
        "KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO OCC WHERE OCC.CODIGO_CONTA_CONTABIL = " +
        Codigo(F(contabil, "CONTABIL")) + ")";
  // The sort goes last, since the account filter above must still extend the WHERE clause.
  return sql + " ORDER BY 1";
}

// Only a row with an account needs a value: account 10 with value 0 is refused, while a row with
// neither passes.
void ChecaLinhaCusto(const TCustoImportacao& custo) {
  if (custo.Valor == 0 && custo.CodigoContaContabil > 0)
    throw Exception("É necessário informar o Valor! ");
}

// The first order that can be parsed and is found in the database decides for the whole list. If
// the first text is malformed and the second order is direct, the answer is true and the third is
// not read.
bool OrdemCompraDireta(db::Connection& conn, const std::vector<std::string>& ordens) {
  for (const std::string& oc : ordens) {
    Variant ano, numero;
    if (!AnoNumeroOrdem(oc, ano, numero)) continue;
    const Linha l = Primeira(conn,
                             "SELECT NVL(DIRETA, 0) DIRETA FROM KAPRO_MAT.ORDEM_COMPRA WHERE "
                             "ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :N",
                             {ano, numero});
    if (!l.empty()) return F(l, "DIRETA") == 1;
  }
  // No order found counts as not direct, which makes the split go by the purchase requests.
  return false;
}

// Adds up the material's order values per account and cost object over all the orders, then
// divides each sum by the total. Both queries must return the same five columns in the same order,
// because the rows are read by position.
std::vector<TRateioCusto> RateioOrdensCompra(db::Connection& conn,
                                             const std::vector<std::string>& ordens,
                                             double material, bool direta) {
  // A direct order's items carry their own split; the others take their request's account.
  const char* const sql =
      direta
          ? "SELECT CUS.CODIGO_EMPENHO, CUS.CODIGO_OBJETO_CUSTO, EMPE.DESCRICAO DESC_EMPENHO, "
            "OBJC.DESCRICAO DESC_OBJETO_CUSTO, SUM(CUS.VALOR) VALOR FROM KAPRO_MAT.ITEM_COMPRA "
            "ITC JOIN KAPRO_MAT.ITEM_COMPRA_CUSTO CUS ON CUS.ID_ITEM_COMPRA = ITC.ID_ITEM_COMPRA "
            "LEFT JOIN KAPRO_GER.EMPENHO EMPE ON EMPE.CODIGO_EMPENHO = CUS.CODIGO_EMPENHO LEFT "
            "JOIN KAPRO_GER.OBJETO_CUSTO OBJC ON OBJC.CODIGO_OBJETO_CUSTO = "
            "CUS.CODIGO_OBJETO_CUSTO WHERE ITC.ANO_ORDEM_COMPRA = :A AND "
            "ITC.NUMERO_ORDEM_COMPRA = :N AND ITC.CODIGO_MATERIAL = :M GROUP BY "
            "CUS.CODIGO_EMPENHO, CUS.CODIGO_OBJETO_CUSTO, EMPE.DESCRICAO, OBJC.DESCRICAO ORDER "
            "BY 1, 2"
          : "SELECT SOLC.CODIGO_EMPENHO, SOLC.CODIGO_OBJETO_CUSTO, EMPE.DESCRICAO DESC_EMPENHO, "
            "OBJC.DESCRICAO DESC_OBJETO_CUSTO, SUM(ITC.VALOR_TOTAL) VALOR FROM "
            "KAPRO_MAT.ITEM_COMPRA ITC LEFT JOIN KAPRO_MAT.SOLICITACAO_COMPRA SOLC ON "
            "SOLC.ID_ITEM_COMPRA = ITC.ID_ITEM_COMPRA LEFT JOIN KAPRO_GER.EMPENHO EMPE ON "
            "EMPE.CODIGO_EMPENHO = SOLC.CODIGO_EMPENHO LEFT JOIN KAPRO_GER.OBJETO_CUSTO OBJC ON "
            "OBJC.CODIGO_OBJETO_CUSTO = SOLC.CODIGO_OBJETO_CUSTO WHERE ITC.ANO_ORDEM_COMPRA = "
            ":A AND ITC.NUMERO_ORDEM_COMPRA = :N AND ITC.CODIGO_MATERIAL = :M GROUP BY "
            "SOLC.CODIGO_EMPENHO, SOLC.CODIGO_OBJETO_CUSTO, EMPE.DESCRICAO, OBJC.DESCRICAO "
            "ORDER BY 1, 2";
  std::vector<TRateioCusto> grupos;
  // Runs parallel to grupos: entry i holds the sum of group i until the total is known.
  std::vector<double> valores;
  double total = 0;
  for (const std::string& oc : ordens) {
    Variant ano, numero;
    if (!AnoNumeroOrdem(oc, ano, numero)) continue;
    auto st = conn.Prepare(sql);
    st->SetParam("A", ano);
    st->SetParam("N", numero);
    st->SetParam("M", Variant(material));
    st->Execute();
    while (st->Next()) {
      // The outer joins can leave account and object null. They become 0, so all lines without
      // either fall into one group and still weigh in the total.
      const double conta = st->Value(0).IsNullOrEmpty() ? 0 : st->AsFloat(0);
      const double objeto = st->Value(1).IsNullOrEmpty() ? 0 : st->AsFloat(1);
      const double valor = st->Value(4).IsNullOrEmpty() ? 0 : st->AsFloat(4);
      size_t i = 0;
      while (i < grupos.size() && (grupos[i].Conta != conta || grupos[i].Objeto != objeto)) ++i;
      // GROUP BY merges rows within one order only; this search merges the same pair across
      // orders. A new pair takes its descriptions from the row where it first appears.
      if (i == grupos.size()) {
        grupos.push_back({conta, objeto, st->Value(2).IsNullOrEmpty() ? "" : st->AsString(2),
                          st->Value(3).IsNullOrEmpty() ? "" : st->AsString(3), 0});
        valores.push_back(0);
      }
      valores[i] += valor;
      total += valor;
    }
    st->Close();
  }
  // Nothing to split by: no share is made up from a zero total.
  if (total == 0) return {};
  // The share is a fraction, not a percentage: sums of 300 and 100 give 0.75 and 0.25.
  for (size_t i = 0; i < grupos.size(); ++i) grupos[i].Rateio = valores[i] / total;
  return grupos;
}

// Each component is rounded on its own before the sum. With a rate of 0.25, product 100, discount
// 10 and freight 5 give 25 - 2.50 + 1.25 = 23.75; an IPI of 8 adds 2.00 when taxes count.
double ValorRateado(const TItemImportacao& item, double rateio, bool impostos) {
  // Each share to cents with ties to even, so that shares of a value sum back to it.
  auto r = [rateio](double v) { return Arredonda(2, rateio * v); };
  double v =
      r(item.ProdutoValor) - r(item.DescontoItem) + r(item.DespesasAcessorias) + r(item.ValorFrete);
  if (impostos) v += r(item.ValorIPI) + r(item.ValorIcmsStRetido);
  return v;
}

// Returns one value per rate, in the same order, and an empty list for no rates.
std::vector<double> ValoresRateados(const TItemImportacao& item, const std::vector<double>& rateios,
                                    bool impostos) {
  std::vector<double> valores;
  double repartido = 0;
  for (size_t i = 0; i < rateios.size(); ++i) {
    // The last row takes what the others left of the full value, so the rows add up to the item.
    // Three equal shares of 100 give 33.33, 33.33 and 100 - 66.66 = 33.34. The outer rounding
    // removes the binary residue of the subtraction. A single row gets the whole value whatever
    // its rate.
    const double v = i + 1 < rateios.size()
                         ? ValorRateado(item, rateios[i], impostos)
                         : Arredonda(2, ValorRateado(item, 1, impostos) - repartido);
    valores.push_back(v);
    repartido += v;
  }
  return valores;
}

namespace {

// Fills only what links a row to its item. ProdutoPara is also the key by which
// SugereDistribuicaoCusto recognises a material that already has rows.
TCustoImportacao LinhaDoItem(const TItemImportacao& item) {
  TCustoImportacao c;
  c.id_item = item.id_item;
  c.ProdutoPara = item.ProdutoPara;
  c.CodigoAlmoxarifado = item.CodigoAlmoxarifado;
  return c;
}

// The item's rows of its material's split over the orders.
void LinhasDasOrdens(db::Connection& conn, const std::vector<std::string>& ordens,
                     const TItemImportacao& item, bool direta, bool impostos,
                     std::vector<TCustoImportacao>& linhas) {
  const std::vector<TRateioCusto> grupos =
      RateioOrdensCompra(conn, ordens, item.ProdutoPara, direta);
  std::vector<double> rateios;
  for (const TRateioCusto& g : grupos) rateios.push_back(g.Rateio);
  // Has the length and order of grupos, which lets the loop below use one index for both. Without
  // groups no row is added.
  const std::vector<double> valores = ValoresRateados(item, rateios, impostos);
  for (size_t i = 0; i < grupos.size(); ++i) {
    const TRateioCusto& g = grupos[i];
    TCustoImportacao c = LinhaDoItem(item);
    c.CodigoContaContabil = g.Conta;
    c.ContaContabil = g.DescricaoConta;
    // Without a cost object the field keeps its initial value instead of being set to 0.
    if (g.Objeto > 0) c.CodigoObjetoCusto = g.Objeto;
    c.ObjetoCusto = g.DescricaoObjeto;
    c.Valor = valores[i];
    linhas.push_back(std::move(c));
  }
}

// A row the freight category adds: its account and cost object get their descriptions, and one
// that does not exist stops the save.
void AdicionaFrete(db::Connection& conn, TImportacao& imp, double conta, double objeto,
                   double valor) {
  // Freight rows hang on the first item, so the caller must make sure that there is one;
  // distribuiFrete returns early on an empty list.
  TCustoImportacao c = LinhaDoItem(imp.Itens.front());
  c.CodigoContaContabil = conta;
  // 0 means no account and skips the lookup, which would throw for it. The same holds for the cost
  // object below.
  if (conta != 0) c.ContaContabil = DescricaoContaContabil(conn, imp.CodigoEmpresa, conta);
  c.CodigoObjetoCusto = objeto;
  if (objeto != 0) c.ObjetoCusto = DescricaoObjetoCusto(conn, objeto);
  c.Valor = valor;
  // Added only after both lookups succeeded, so a missing account or object leaves no half-filled
  // row.
  imp.Custos.push_back(std::move(c));
}

}  // namespace

// Leaves existing rows alone: when imp.Custos has even one row, nothing is suggested. Only items
// of direct application get rows, with taxes included unless the previous generation is in use.
void distribuiPorOrdemCompra(db::Connection& conn, TImportacao& imp) {
  if (!imp.Custos.empty() || imp.OrdensCompra.empty()) return;
  const bool direta = OrdemCompraDireta(conn, imp.OrdensCompra);
  // Collected apart and moved at the end, so an exception in a query leaves imp.Custos empty and a
  // later call can start again.
  std::vector<TCustoImportacao> linhas;
  for (const TItemImportacao& it : imp.Itens)
    if (it.AplicacaoDireta == 1)
      LinhasDasOrdens(conn, imp.OrdensCompra, it, direta, !imp.GeracaoAnterior, linhas);
  imp.Custos = std::move(linhas);
}

// Tells whether the item is of direct application, marking it as such when an order proves it, and
// suggests its cost rows in that case. It changes both item and imp.
bool AplicacaoDiretaPelasOrdens(db::Connection& conn, TImportacao& imp, TItemImportacao& item) {
  if (item.AplicacaoDireta == 0 && !imp.OrdensCompra.empty()) {
    for (const std::string& oc : imp.OrdensCompra) {
      Variant ano, numero;
      if (!AnoNumeroOrdem(oc, ano, numero)) continue;
      // Counts the requests of type 2 for this material on an order of the same supplier; one is
      // enough, and the remaining orders are not read.
      const Variant n = conn.SelectValue(
          "SELECT COUNT(*) FROM KAPRO_MAT.ORDEM_COMPRA O JOIN KAPRO_MAT.ITEM_COMPRA I ON "
          "I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = "
          "O.NUMERO_ORDEM_COMPRA JOIN KAPRO_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = "
          "I.ID_ITEM_COMPRA WHERE O.ANO_ORDEM_COMPRA = :A AND O.NUMERO_ORDEM_COMPRA = :N AND "
          "O.CODIGO_FORNECEDOR = :F AND S.TIPO = 2 AND S.CODIGO_MATERIAL = :M",
          {ano, numero, Variant(imp.codFornec), Variant(item.ProdutoPara)});
      if (n.AsInteger() == 0) continue;
      item.AplicacaoDireta = 1;
      break;
    }
  }
  // Also runs for an item that arrived already marked, not only for one marked just above.
  if (item.AplicacaoDireta == 1 && !imp.OrdensCompra.empty())
    SugereDistribuicaoCusto(conn, imp, item);
  return item.AplicacaoDireta == 1;
}

void SugereDistribuicaoCusto(db::Connection& conn, TImportacao& imp, const TItemImportacao& item) {
  // Rows are looked up by material, so repeated calls for the same item do not duplicate its rows
  // or overwrite edited ones.
  if (std::any_of(imp.Custos.begin(), imp.Custos.end(),
                  [&](const TCustoImportacao& c) { return c.ProdutoPara == item.ProdutoPara; }))
    return;
  // The previous generation takes the requests' accounts and leaves the taxes out.
  const bool atual = !imp.GeracaoAnterior;
  // With the previous generation the && stops before OrdemCompraDireta, so that query is not run.
  LinhasDasOrdens(conn, imp.OrdensCompra, item, atual && OrdemCompraDireta(conn, imp.OrdensCompra),
                  atual, imp.Custos);
}

// Adds a single row, for automatic imports only, with the account and cost object already held in
// imp. Its value is the first item's product amount, without discount, expenses or taxes.
void distribuiMultiCTe(TImportacao& imp) {
  if (!imp.ImportacaoAutomatica || imp.Itens.empty()) return;
  TCustoImportacao c = LinhaDoItem(imp.Itens.front());
  c.CodigoContaContabil = imp.MultiCte_CONTA;
  c.ContaContabil = imp.MultiCte_DESCR_CONTA_CONTABIL_MC;
  if (imp.MultiCte_OBJETO_CUSTO > 0) c.CodigoObjetoCusto = imp.MultiCte_OBJETO_CUSTO;
  c.ObjetoCusto = imp.MultiCte_DESCR_OBJETO_CUSTO_MC;
  c.Valor = R2(imp.Itens.front().ProdutoValor);
  imp.Custos.push_back(std::move(c));
}

// Works only for a category whose FRETE is 1. The net product value of all items is charged either
// over the accounts of the referenced invoice or, without one to follow, to the category's own
// account.
void distribuiFrete(db::Connection& conn, TImportacao& imp, const Linha& categoria) {
  if (F(categoria, "FRETE") != 1 || imp.Itens.empty()) return;
  double total = 0;
  for (const TItemImportacao& it : imp.Itens) total += it.ProdutoValorLiquido;
  const double objeto = F(categoria, "OBJETO_CUSTO_FRETE");
  // The current referenced document is the last one the document lists.
  const std::vector<std::string>& refs = imp.Documento.ChavesReferenciadas;
  if (F(categoria, "OBTER_CONTA_DOC_REFERENCIADO") != 0 && !refs.empty()) {
    const Linha nota = Primeira(conn,
                                "SELECT SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL FROM "
                                "KAPRO_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :K AND "
                                "CODIGO_EMPRESA = :E",
                                {Variant(refs.back()), Variant(imp.CodigoEmpresa)});
    // A referenced invoice that is not found ends the step with no freight row; the category's
    // account is not used in its place.
    if (nota.empty()) return;
    const double valorNota = F(nota, "VALOR_TOTAL");
    // The outer joins keep items whose material group has no stock account; those go on with
    // account 0.
    auto st = conn.Prepare(
        "SELECT NVL(IE.VALOR_TOTAL, 0) VALOR_TOTAL, CC.CONTA FROM KAPRO_MAT.ITEM_ENTRADA IE JOIN "
        "KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA "
        "LEFT JOIN KAPRO_MAT.MATERIAL MAT ON MAT.CODIGO_MATERIAL = IE.CODIGO_MATERIAL LEFT JOIN "
        "KAPRO_MAT.GRUPO_CONTA_CONTABIL GCC ON GCC.CODIGO_GRUPO = MAT.CODIGO_GRUPO AND "
        "GCC.CODIGO_EMPRESA = NE.CODIGO_EMPRESA LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CC ON "
        "CC.CODIGO_CONTA_CONTABIL = GCC.CONTA_ESTOQUE WHERE IE.SEQUENCIAL_NOTA_ENTRADA = :N "
        "ORDER BY IE.SEQUENCIAL_ITEM_ENTRADA");
    st->SetParam("N", nota.at("SEQUENCIAL_NOTA_ENTRADA"));
    st->Execute();
    std::vector<std::pair<double, double>> partes;  // account, percentage
    // Each item's percentage of the invoice total; a total of 0 gives 0 instead of a division by
    // zero. For freight of 200, an item of 250 on an invoice of 1000 has 25 and later receives 200
    // * 25 / 100 = 50.00.
    while (st->Next())
      partes.emplace_back(st->Value(1).IsNullOrEmpty() ? 0 : st->AsFloat(1),
                          valorNota == 0 ? 0 : st->AsFloat(0) / valorNota * 100);
    st->Close();
    // The cursor is read to its end and closed first, because AdicionaFrete runs queries of its
    // own on the same connection.
    for (const auto& [conta, perc] : partes)
      AdicionaFrete(conn, imp, conta, objeto, R2(total * perc / 100));
    return;
  }
  // Reached when the category does not ask for the referenced account or the document lists no
  // reference: one row takes the whole freight.
  AdicionaFrete(conn, imp, F(categoria, "EMPENHO_FRETE"), objeto, R2(total));
}

// The orders must go first, since distribuiPorOrdemCompra gives up once imp.Custos has rows; a
// CT-e or freight row added earlier would suppress the split by orders. The previous generation
// stops after that step.
void DistribuiCustos(db::Connection& conn, TImportacao& imp, const Linha& categoria) {
  distribuiPorOrdemCompra(conn, imp);
  if (imp.GeracaoAnterior) return;
  distribuiMultiCTe(imp);
  distribuiFrete(conn, imp, categoria);
}

}  // namespace kapro::entrada::importacao
