/*
 * Reads and writes price releases as an editable sheet for one company, representative, customer,
 * table, condition and period. CasaLiberacao holds the rule for which releases belong to that
 * choice, and listing, update and delete all use it, so a line shown is matched the same way when
 * saved or removed. Parametros binds the choice to each of those statements. The grouped range
 * check reduces the user's ranges before handing them to AvaliaFaixas. The remaining functions
 * maintain the list of default products, which appear on the sheet even without a release.
 */
#include "sales/liberacao/planilha_liberacao.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/db/helpers.h"

namespace kapro::liberacao {

namespace {

// The releases the sheet's choice matches; `lp` prefixes the release's columns.
std::string CasaLiberacao(const std::string& lp = "LP.") {
  // A release with no final date is valid for its single starting day.
  const std::string periodo = " BETWEEN " + lp + "DATA_VENCIMENTO AND NVL(" + lp +
                              "DATA_VENCIMENTO_FINAL, " + lp + "DATA_VENCIMENTO)";
  // Both ends of the sheet's period must lie within the release's validity: a release for days 1
  // to 31 matches a sheet for 5 to 10, but one for 1 to 8 does not. Condition 0 stands for
  // releases without a condition. Update and delete pass an empty prefix, as they use no alias.
  return lp + "CODIGO_EMPRESA = :EMPRESA AND " + lp + "CODIGO_REPRESENTANTE = :REPRESENTANTE AND " +
         lp + "CODIGO_CLIENTE = :CLIENTE AND " + lp + "SEQUENCIAL_TABELA_PRECO = :TABELA AND NVL(" +
         lp + "SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = :CONDICAO AND :INICIO" + periodo + " AND :FIM" +
         periodo;
}

// The releases of products grouped per product, condition and forced-release value; PD is
// the default product's entry.
std::string ComLiberacao(bool padrao) {
  // Several matching releases collapse into one line with the lowest prices and the highest weight
  // and commission: 9.50 and 9.20 show as 9.20. The flag switches between EXISTS and NOT EXISTS,
  // so the two variants never return the same product.
  return std::string(
             "SELECT /*PRG #6575*/ PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.NOME, "
             "MAX(LP.PESO_MINIMO_LIBERACAO) PESO, MIN(LP.PRECO_ANTERIOR) ANTERIOR, "
             "MIN(LP.PRECO_LIBERADO) LIBERADO, NVL(LP.VENDA_LIBERADA, 0) VENDA, "
             "MAX(LP.ALTERA_COMISSAO) ALTERA, MAX(LP.COMISSAO) COMISSAO, "
             "NVL(LP.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) CONDICAO, ") +
         (padrao ? "1" : "0") +
         " PADRAO FROM KAPRO_VEN.LIBERACAO_PRECO LP "
         "JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO WHERE " +
         CasaLiberacao() + (padrao ? " AND" : " AND NOT") +
         " EXISTS (SELECT 1 FROM KAPRO_VEN.LIBERACAO_PRECO_PRODUTO PD "
         "WHERE PD.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO) "
         "GROUP BY PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.NOME, NVL(LP.VENDA_LIBERADA, 0), "
         "NVL(LP.SEQUENCIAL_CONDICAO_PAGAMENTO, 0)";
}

// The table's minimum price of a product for the condition: the condition's own row, else the
// row without one.
const char kPrecoMinimoDe[] =
    "COALESCE((SELECT MIN(IP.PRECO_MINIMO) FROM KAPRO_VEN.ITEM_PRECO IP "
    "WHERE IP.SEQUENCIAL_TABELA_PRECO = :TABELA AND IP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO "
    "AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO), "
    "(SELECT MIN(IP.PRECO_MINIMO) FROM KAPRO_VEN.ITEM_PRECO IP "
    "WHERE IP.SEQUENCIAL_TABELA_PRECO = :TABELA AND IP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO "
    "AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL), 0)";

Variant Dia(TDateTime d) {
  // Drops the time of day (45000.75 becomes 45000), so a period ending on a release's last day
  // still falls inside the BETWEEN.
  return Variant(TDateTime(std::floor(d.Value)));
}

void Parametros(db::Statement& st, const Planilha& p) {
  const std::pair<const char*, Variant> v[] = {{"EMPRESA", Variant(p.Empresa)},
                                               {"REPRESENTANTE", Variant(p.Representante)},
                                               {"CLIENTE", Variant(p.Cliente)},
                                               {"TABELA", Variant(p.Tabela)},
                                               {"CONDICAO", Variant(p.Condicao)},
                                               {"INICIO", Dia(p.Inicio)},
                                               {"FIM", Dia(p.Fim)}};
  // Names the statement lacks are skipped, which lets one list serve different texts: the INSERT,
  // for one, has no :CONDICAO.
  for (const auto& [nome, valor] : v)
    if (st.FindParam(nome) >= 0) st.SetParam(nome, valor);
}

double Num(db::Statement& st, int i) {
  return st.IsNull(i) ? 0 : st.AsFloat(i);
}

}  // namespace

double PrecoMinimo(db::Connection& conn, double tabela, double produto, double condicao) {
  // The fragment refers to the product through the alias PR, so the outer query must provide it.
  // The values follow the first appearance of each name: table, condition, product.
  const Variant v =
      conn.SelectValue(std::string("SELECT /*PRG #6575*/ ") + kPrecoMinimoDe +
                           " FROM KAPRO_VEN.PRODUTO PR WHERE PR.SEQUENCIAL_PRODUTO = :PRODUTO",
                       {Variant(tabela), Variant(condicao), Variant(produto)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

std::vector<LinhaPlanilha> LinhasDaPlanilha(db::Connection& conn, const Planilha& p) {
  // Three disjoint blocks are joined: default products with a matching release, default products
  // without one, and other products with one. The middle block offers the table's minimum price as
  // the previous price and 0 as the released price. UNION ALL matches columns by position, so a
  // column added to one block must be added to all, and to the indexes below.
  const std::string sql =
      "SELECT * FROM (" + ComLiberacao(true) +
      " UNION ALL SELECT PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.NOME, NULL PESO, " +
      kPrecoMinimoDe +
      " ANTERIOR, 0 LIBERADO, 0 VENDA, 0 ALTERA, 0 COMISSAO, 0 CONDICAO, 1 PADRAO "
      "FROM KAPRO_VEN.LIBERACAO_PRECO_PRODUTO PD "
      "JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO "
      "WHERE NOT EXISTS (SELECT 1 FROM KAPRO_VEN.LIBERACAO_PRECO LP "
      "WHERE LP.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO AND " +
      CasaLiberacao() + ") UNION ALL " + ComLiberacao(false) +
      ") LINHAS ORDER BY CODIGO_PRODUTO, PADRAO DESC";
  auto st = conn.Prepare(sql);
  Parametros(*st, p);
  st->Execute();
  std::vector<LinhaPlanilha> linhas;
  while (st->Next()) {
    LinhaPlanilha l;
    l.Produto = st->AsFloat(0);
    l.Codigo = st->AsFloat(1);
    l.Descricao = st->AsString(2);
    // Kept as a Variant so an empty weight stays empty, unlike the numbers that Num turns into 0.
    l.Peso = st->Value(3);
    l.PrecoTabela = Num(*st, 4);
    l.PrecoLiberado = Num(*st, 5);
    l.VendaLiberada = Num(*st, 6);
    l.AlteraComissao = Num(*st, 7);
    l.Comissao = Num(*st, 8);
    l.Condicao = Num(*st, 9);
    l.Padrao = static_cast<int>(Num(*st, 10));
    linhas.push_back(std::move(l));
  }
  return linhas;
}

// Ranges of one kind merge into their full span, gaps included: 0 to 5 and 10 to 15 become 0 to
// 15, which accepts 7. Of the merged kinds, just the one with the highest minimum is tested, so
// with percentages 0 to 15 and amounts 20 to 50 the amounts decide. An empty list passes through
// to AvaliaFaixas, which settles it by permission.
ResultadoFaixa AvaliaFaixasAgrupadas(const std::vector<Faixa>& faixas, bool permissao,
                                     double anterior, double liberado) {
  std::map<std::string, Faixa> grupos;
  for (const Faixa& f : faixas) {
    // The first range of a kind is copied whole and sets the starting bounds; later ones widen
    // them.
    auto [g, novo] = grupos.try_emplace(f.Tipo, f);
    if (novo) continue;
    g->second.Minimo = std::min(g->second.Minimo, f.Minimo);
    g->second.Maximo = std::max(g->second.Maximo, f.Maximo);
  }
  std::vector<Faixa> ordem;
  for (const auto& [tipo, g] : grupos) ordem.push_back(g);
  // On equal minimums the stable sort keeps the map's order by kind, so the later kind in text
  // order is the one that stays.
  std::stable_sort(ordem.begin(), ordem.end(),
                   [](const Faixa& a, const Faixa& b) { return a.Minimo < b.Minimo; });
  // Earlier groups never decide: the walk over the last one alone.
  if (ordem.size() > 1) ordem.erase(ordem.begin(), ordem.end() - 1);
  return AvaliaFaixas(ordem, permissao, anterior, liberado);
}

ResultadoFaixa VerificaFaixasAgrupadas(db::Connection& conn, double anterior, double liberado) {
  // Works in the same two steps as VerificaFaixas: evaluate without the permission, then read it
  // just for a refusal.
  const ResultadoFaixa r = AvaliaFaixasAgrupadas(FaixasDoUsuario(conn), false, anterior, liberado);
  if (r.Resultado != Alcada::Recusada || !PermiteForaDaFaixa(conn)) return r;
  return {Alcada::Fora, ""};
}

void GravaLinha(db::Connection& conn, const Planilha& p, const LinhaPlanilha& l, bool rede,
                int foraAlcada) {
  // The key is taken whether the row updates or adds a release.
  const double id = ProximoSequencial(conn, "KAPRO_VEN.SQ_LIBERACAO_PRECO");
  // Inside a caller's transaction, commit and rollback are left to the caller, so several lines
  // can be saved as one unit.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    // A released price of 0 means the line was not filled, as with default products that have no
    // release; nothing is written for it.
    if (l.PrecoLiberado != 0) {
      const Variant peso = rede ? Variant::Null() : l.Peso;
      // Both statements take their values from here, each picking the names it contains, so an
      // update and an insert store the same data.
      const auto valores = [&](db::Statement& st) {
        Parametros(st, p);
        // Condition 0 is stored as null, the form that CasaLiberacao's NVL matches with 0 when the
        // sheet is read again.
        const std::pair<const char*, Variant> v[] = {
            {"PRODUTO", Variant(l.Produto)},
            {"ANTERIOR", Variant(l.PrecoTabela)},
            {"LIBERADO", Variant(l.PrecoLiberado)},
            {"PESO", peso},
            {"COMISSAO", Variant(l.Comissao)},
            {"ALTERA", Variant(l.AlteraComissao)},
            {"REDE", Variant(rede ? 1.0 : 0.0)},
            {"VENDA", Variant(l.VendaLiberada)},
            {"FORA", Variant(static_cast<double>(foraAlcada))},
            {"ID", Variant(id)},
            {"CONDICAO_GRAVADA", p.Condicao == 0 ? Variant::Null() : Variant(p.Condicao)}};
        for (const auto& [nome, valor] : v)
          if (st.FindParam(nome) >= 0) st.SetParam(nome, valor);
      };
      // The WHERE clause sees the dates from before the update, while SET writes the sheet's
      // period: a release for days 1 to 31 saved from a sheet for 5 to 10 ends up valid for 5 to
      // 10.
      auto altera = conn.Prepare(
          std::string("UPDATE /*PRG #6575*/ KAPRO_VEN.LIBERACAO_PRECO SET "
                      "PRECO_ANTERIOR = :ANTERIOR, PRECO_LIBERADO = :LIBERADO, "
                      "PESO_MINIMO_LIBERACAO = :PESO, DATA_VENCIMENTO = :INICIO, "
                      "DATA_VENCIMENTO_FINAL = :FIM, COMISSAO = :COMISSAO, "
                      "ALTERA_COMISSAO = :ALTERA, REDE = :REDE, VENDA_LIBERADA = :VENDA, "
                      "LIBERADO_PRECO_FORA_ALCADA = :FORA "
                      "WHERE SEQUENCIAL_PRODUTO = :PRODUTO AND ") +
          CasaLiberacao(""));
      valores(*altera);
      altera->Execute();
      // No row touched means that no release matched the choice, so a new one is added with the
      // key taken above.
      if (altera->RowsAffected() == 0) {
        auto insere = conn.Prepare(
            "INSERT /*PRG #6575*/ INTO KAPRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, "
            "CODIGO_EMPRESA, CODIGO_REPRESENTANTE, CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, "
            "SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO, "
            "PESO_MINIMO_LIBERACAO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, COMISSAO, "
            "ALTERA_COMISSAO, REDE, VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA) VALUES (:ID, "
            ":EMPRESA, :REPRESENTANTE, :CLIENTE, :TABELA, :CONDICAO_GRAVADA, :PRODUTO, "
            ":ANTERIOR, :LIBERADO, :PESO, :INICIO, :FIM, :COMISSAO, :ALTERA, :REDE, :VENDA, "
            ":FORA)");
        valores(*insere);
        insere->Execute();
      }
    }
    if (propria) conn.Commit();
  } catch (...) {
    // The check avoids a rollback when the transaction has already ended; the error still reaches
    // the caller.
    if (propria && conn.InTransaction()) conn.Rollback();
    throw;
  }
}

// Removes all releases of the product that match the choice, including those the sheet shows
// merged into one line. It opens no transaction of its own.
void ExcluiLinha(db::Connection& conn, const Planilha& p, double produto) {
  auto st = conn.Prepare(std::string("DELETE /*PRG #6575*/ FROM KAPRO_VEN.LIBERACAO_PRECO "
                                     "WHERE SEQUENCIAL_PRODUTO = :PRODUTO AND ") +
                         CasaLiberacao(""));
  Parametros(*st, p);
  // Bound separately because Parametros covers the sheet's choice but not the product.
  st->SetParam("PRODUTO", Variant(produto));
  st->Execute();
}

std::string SqlProdutosPadrao() {
  // The key comes first, unlabelled, because ExcluiProdutoPadrao takes it rather than the code.
  return "SELECT /*PRG #6575*/ PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO \"Código\", "
         "PR.NOME \"Descrição\" FROM KAPRO_VEN.LIBERACAO_PRECO_PRODUTO PD "
         "JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO "
         "ORDER BY PR.CODIGO_PRODUTO";
}

std::string SqlPesquisaProdutos() {
  // Products already on the default list are left out, so the search does not offer them a second
  // time. It yields the code, which AdicionaProdutoPadrao expects.
  return "SELECT /*PRG #6575*/ PR.CODIGO_PRODUTO \"Código\", PR.NOME \"Descrição\" "
         "FROM KAPRO_VEN.PRODUTO PR WHERE NOT EXISTS (SELECT 1 FROM "
         "KAPRO_VEN.LIBERACAO_PRECO_PRODUTO PD WHERE PD.SEQUENCIAL_PRODUTO = "
         "PR.SEQUENCIAL_PRODUTO)";
}

bool AdicionaProdutoPadrao(db::Connection& conn, const Variant& codigo) {
  const Variant produto = BuscaValorCampo(conn, "KAPRO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO",
                                          "CODIGO_PRODUTO", "", codigo);
  // An unknown code returns false before a sequence number is taken or a row inserted.
  if (produto.IsNullOrEmpty()) return false;
  conn.ExecSQL(
      "INSERT /*PRG #6575*/ INTO KAPRO_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, "
      "SEQUENCIAL_PRODUTO) VALUES (:ID, :PRODUTO)",
      {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_LIBERACAO_PRECO_PRODUTO")), produto});
  return true;
}

void ExcluiProdutoPadrao(db::Connection& conn, double produto) {
  // Releases of the product are not touched: on the sheet it then appears among the other products
  // if a release matches, and otherwise drops out.
  conn.ExecSQL(
      "DELETE /*PRG #6575*/ FROM KAPRO_VEN.LIBERACAO_PRECO_PRODUTO WHERE SEQUENCIAL_PRODUTO = "
      ":PRODUTO",
      {Variant(produto)});
}

}  // namespace kapro::liberacao
