#include <string>
#include <utility>
#include <vector>

#include "database/routines/routines.h"
#include "platform/db/oracle_format.h"

namespace kapro::database::routines {

namespace {

Variant Codigo(const db::Statement& st, int coluna) {
  return st.IsNull(coluna) ? Variant::Null() : Variant(st.AsFloat(coluna));
}

// KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR (invoice, title [, due date]): the
// title's distribution becomes the invoice's, scaled to the title's value. Each pair of cost
// object and expense item of the invoice's distribution (the header's pair when the invoice has
// none) gets its share of the value, rounded half away from zero, the last taking the rest; the
// rows are of origin "A". An invoice without a distribution or a title that is not stored leaves
// the title's rows as they are. The due date the callers pass does not change the shares.
Variant GeraCustoTituloPagar(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0), titulo = call.Arg(1);
  const Variant valorTitulo = conn.SelectValue(
      "SELECT NVL(VALOR, NVL(VALOR_TITULO, 0)) FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T",
      {titulo});
  if (valorTitulo.IsNull()) return Variant();
  const double valor = valorTitulo.AsFloat();

  struct Cota {
    Variant Objeto, Empenho;
    double Peso = 0;
  };
  std::vector<Cota> cotas;
  double pesos = 0;
  auto linhas = conn.Prepare(
      "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, SUM(VALOR) FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NVL(VALOR, 0) <> 0 GROUP BY "
      "CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO ORDER BY MIN(ID_NOTA_ENTRADA_CUSTO)");
  linhas->SetParam("NOTA", nota);
  linhas->Execute();
  while (linhas->Next()) {
    cotas.push_back({Codigo(*linhas, 0), Codigo(*linhas, 1), linhas->AsFloat(2)});
    pesos += linhas->AsFloat(2);
  }
  linhas->Close();
  if (cotas.empty() || pesos == 0) {
    cotas.clear();
    auto cab = conn.Prepare(
        "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :NOTA");
    cab->SetParam("NOTA", nota);
    cab->Execute();
    if (cab->Next() && !(cab->IsNull(0) && cab->IsNull(1)))
      cotas.push_back({Codigo(*cab, 0), Codigo(*cab, 1), 1});
    cab->Close();
    pesos = 1;
  }
  if (cotas.empty()) return Variant();

  conn.ExecSQL("DELETE FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
               {titulo});
  double usado = 0;
  for (size_t i = 0; i < cotas.size(); ++i) {
    const double parte = i + 1 == cotas.size()
                             ? db::RoundHalfAway(valor - usado, 2)
                             : db::RoundHalfAway(valor * cotas[i].Peso / pesos, 2);
    usado += parte;
    if (parte == 0) continue;
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
        "SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM) VALUES "
        "(KAPRO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :T, :OBJETO, :EMPENHO, :VALOR, 'A')",
        {titulo, cotas[i].Objeto, cotas[i].Empenho, Variant(parte)});
  }
  return Variant();
}

// The sharing table's items (cost object, expense item, percentage) in their order; refuses a
// table without items.
std::vector<std::pair<std::pair<Variant, Variant>, double>> ItensTabelaRateio(
    db::Connection& conn, const Variant& tabela) {
  std::vector<std::pair<std::pair<Variant, Variant>, double>> itens;
  auto st = conn.Prepare(
      "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, PERCENTUAL FROM KAPRO_GER.TABELA_RATEIO_ITEM "
      "WHERE ID_TABELA_RATEIO = :R ORDER BY ID_TABELA_RATEIO_ITEM");
  st->SetParam("R", tabela);
  st->Execute();
  while (st->Next()) itens.push_back({{Codigo(*st, 0), Codigo(*st, 1)}, st->AsFloat(2)});
  st->Close();
  if (itens.empty())
    db::RaiseApplicationError(-20001, "Tabela de rateio sem itens ou não cadastrada!");
  return itens;
}

// Each item's percentage of `valor`, rounded half away from zero, the last taking the rest.
std::vector<double> PartesTabelaRateio(
    const std::vector<std::pair<std::pair<Variant, Variant>, double>>& itens, double valor) {
  std::vector<double> partes;
  double usado = 0;
  for (size_t i = 0; i < itens.size(); ++i) {
    const double parte = i + 1 == itens.size()
                             ? db::RoundHalfAway(valor - usado, 2)
                             : db::RoundHalfAway(valor * itens[i].second / 100.0, 2);
    usado += parte;
    partes.push_back(parte);
  }
  return partes;
}

// One row per table item by `insercao` (parameters: the owner's key, OBJETO, EMPENHO, VALOR,
// ORIGEM), each its share of `valor`.
void InsereCotasTabelaRateio(
    db::Connection& conn, const char* insercao,
    const std::vector<std::pair<std::pair<Variant, Variant>, double>>& itens, double valor,
    const Variant& dono, const Variant& origem) {
  const std::vector<double> partes = PartesTabelaRateio(itens, valor);
  for (size_t i = 0; i < itens.size(); ++i)
    conn.ExecSQL(insercao,
                 {dono, itens[i].first.first, itens[i].first.second, Variant(partes[i]), origem});
}

// KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR (table, title): the title's
// distribution becomes the sharing table's, each item its percentage of the title's value; the
// rows take the title's origin. Refuses a table without items and a title that is not stored,
// changing nothing.
Variant IncluirCustoTituloPagar(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant tabela = call.Arg(0), titulo = call.Arg(1);
  auto t = conn.Prepare(
      "SELECT NVL(VALOR, NVL(VALOR_TITULO, 0)), ORIGEM FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :T");
  t->SetParam("T", titulo);
  t->Execute();
  if (!t->Next()) db::RaiseApplicationError(-20001, "Título a pagar não encontrado!");
  const double valor = t->AsFloat(0);
  const Variant origem = t->Value(1);
  t->Close();
  const auto itens = ItensTabelaRateio(conn, tabela);
  conn.ExecSQL("DELETE FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
               {titulo});
  InsereCotasTabelaRateio(conn,
                          "INSERT INTO KAPRO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
                          "SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, "
                          "ORIGEM) VALUES (KAPRO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :T, :OBJETO, "
                          ":EMPENHO, :VALOR, :ORIGEM)",
                          itens, valor, titulo, origem);
  return Variant();
}

// KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_ENTRADA (table, warehouse, material,
// invoice): what the inbound item (the invoice's line of the material in the warehouse) has not
// yet distributed becomes distribution lines by the sharing table's percentages. The item's
// value is the one the invoice's distribution check compares: its total, less its share of the
// header's discount, plus freight and expenses. Refuses a table without items, an item that is
// not stored and an item with nothing left, changing nothing.
Variant IncluirDistribuicaoEntrada(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant tabela = call.Arg(0), almoxarifado = call.Arg(1), material = call.Arg(2),
                nota = call.Arg(3);
  auto st = conn.Prepare(
      "SELECT NVL(I.VALOR_TOTAL, 0) - CASE WHEN NVL(N.DESCONTOS, 0) > 0 AND "
      "NVL(N.TOTAL_PRODUTOS, 0) + NVL(N.VALOR_SERVICO, 0) > 0 THEN NVL(I.DESCONTO_NOTA, 0) ELSE 0 "
      "END + NVL(I.VALOR_FRETE, 0) + NVL(I.DESPESAS_ACESSORIAS, 0), (SELECT NVL(SUM(L.VALOR), 0) "
      "FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = "
      "I.SEQUENCIAL_NOTA_ENTRADA AND L.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND "
      "L.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO) FROM KAPRO_MAT.ITEM_ENTRADA I JOIN "
      "KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA WHERE "
      "I.SEQUENCIAL_NOTA_ENTRADA = :N AND I.CODIGO_MATERIAL = :M AND I.CODIGO_ALMOXARIFADO = :A "
      "ORDER BY I.SEQUENCIAL_ITEM_ENTRADA");
  st->SetParam("N", nota);
  st->SetParam("M", material);
  st->SetParam("A", almoxarifado);
  st->Execute();
  if (!st->Next()) db::RaiseApplicationError(-20001, "Item da nota de entrada não encontrado!");
  const double resto = db::RoundHalfAway(st->AsFloat(0) - st->AsFloat(1), 2);
  st->Close();
  const auto itens = ItensTabelaRateio(conn, tabela);
  if (resto <= 0) db::RaiseApplicationError(-20001, "Não há mais Saldo a ser Distribuído!!!");
  const std::vector<double> partes = PartesTabelaRateio(itens, resto);
  for (size_t i = 0; i < itens.size(); ++i)
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, "
        "CODIGO_EMPENHO, VALOR) VALUES (KAPRO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA.NEXTVAL, :N, :M, "
        ":A, :OBJETO, :EMPENHO, :VALOR)",
        {nota, material, almoxarifado, itens[i].first.first, itens[i].first.second,
         Variant(partes[i])});
  return Variant();
}

// KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_NOTA_ENTRADA_CUSTO (table, invoice): what the
// invoice's total leaves after its typed distribution lines becomes typed lines (ORIGEM M) by
// the sharing table's percentages; the system's line (ORIGEM A), which held that rest, goes.
// Refuses a table without items, an invoice that is not stored and one with nothing left,
// changing nothing.
Variant IncluirNotaEntradaCusto(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant tabela = call.Arg(0), nota = call.Arg(1);
  const Variant resto = conn.SelectValue(
      "SELECT NVL(N.VALOR_TOTAL, 0) - (SELECT NVL(SUM(C.VALOR), 0) FROM "
      "KAPRO_MAT.NOTA_ENTRADA_CUSTO C WHERE C.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA "
      "AND NVL(C.ORIGEM, 'M') <> 'A') FROM KAPRO_MAT.NOTA_ENTRADA N WHERE "
      "N.SEQUENCIAL_NOTA_ENTRADA = :N",
      {nota});
  if (resto.IsNull()) db::RaiseApplicationError(-20001, "Nota de entrada não encontrada!");
  const double valor = db::RoundHalfAway(resto.AsFloat(), 2);
  const auto itens = ItensTabelaRateio(conn, tabela);
  if (valor <= 0) db::RaiseApplicationError(-20001, "Não há mais Saldo a ser Distribuído!!!");
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND ORIGEM = "
      "'A'",
      {nota});
  InsereCotasTabelaRateio(conn,
                          "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, "
                          "SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, "
                          "ORIGEM) VALUES (KAPRO_MAT.SQ_NOTA_ENTRADA_CUSTO.NEXTVAL, :N, :OBJETO, "
                          ":EMPENHO, :VALOR, :ORIGEM)",
                          itens, valor, nota, Variant("M"));
  return Variant();
}

// KAPRO_FIN.PROCURA_CONTA_EMPENHO (expense item, company, cost object): the number of the
// accounting account the company books the expense item under for that cost object (an empty
// one as 0 in KAPRO_GER.EMPENHO_CONTA), the item's own account when the row names none; Null
// where the company does not split the item over that cost object.
Variant ProcuraContaEmpenho(db::RoutineCall& call) {
  // The arguments as numbers: a caller's Null reaches a server routine untyped.
  auto numero = [&](size_t i) {
    return call.Arg(i).IsNull() ? Variant() : Variant(call.Arg(i).AsFloat());
  };
  return call.Conn.SelectValue(
      "SELECT CC.CONTA FROM KAPRO_GER.EMPENHO_CONTA EC INNER JOIN KAPRO_GER.EMPENHO E ON "
      "E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO INNER JOIN KAPRO_FIS.CONTA_CONTABIL CC ON "
      "CC.CODIGO_CONTA_CONTABIL = NVL(EC.CODIGO_CONTA_CONTABIL, E.CODIGO_CONTA_CONTABIL) WHERE "
      "EC.CODIGO_EMPENHO = :E AND EC.CODIGO_EMPRESA = :C AND EC.CODIGO_OBJETO_CUSTO = :O",
      {numero(0), numero(1), call.Arg(2).IsNull() ? Variant(0.0) : numero(2)});
}

}  // namespace

void RegisterCustoTituloPagar(db::Connection& conn) {
  db::RoutineSpec gera = Funcao(2, GeraCustoTituloPagar);
  gera.MaxArgs = 3;
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR", gera);
  conn.RegisterRoutine("KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR",
                       Funcao(2, IncluirCustoTituloPagar));
  conn.RegisterRoutine("KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_ENTRADA",
                       Funcao(4, IncluirDistribuicaoEntrada));
  conn.RegisterRoutine("KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_NOTA_ENTRADA_CUSTO",
                       Funcao(2, IncluirNotaEntradaCusto));
  conn.RegisterRoutine("KAPRO_FIN.PROCURA_CONTA_EMPENHO",
                       SoLeitura(Funcao(3, ProcuraContaEmpenho, db::FieldType::Float)));
}

}  // namespace kapro::database::routines
