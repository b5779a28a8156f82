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

}  // namespace

void RegisterCustoTituloPagar(db::Connection& conn) {
  db::RoutineSpec gera = Funcao(2, GeraCustoTituloPagar);
  gera.MaxArgs = 3;
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR", gera);
}

}  // namespace kapro::database::routines
