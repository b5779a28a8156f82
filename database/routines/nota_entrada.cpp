#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "database/routines/routines.h"
#include "platform/db/oracle_format.h"

namespace kapro::database::routines {
namespace {

// Sum or greatest of one column of the entry invoice's tax rows of one tax and treatment.
db::RoutineSpec Tributo(const char* agregado, const char* coluna, int imposto, int tributacao) {
  const std::string sql = std::string("SELECT NVL(") + agregado + "(" + coluna +
                          "), 0) FROM KAPRO_MAT.TRIBUTACAO_ENTRADA "
                          "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND CODIGO_TIPO_IMPOSTO = " +
                          std::to_string(imposto) +
                          " AND CODIGO_TIPO_TRIBUTACAO = " + std::to_string(tributacao);
  db::RoutineSpec spec;
  spec.Body = [sql](db::RoutineCall& call) { return call.Conn.SelectValue(sql, {call.Arg(0)}); };
  spec.MinArgs = 1;
  spec.MaxArgs = 1;
  spec.Returns = db::FieldType::Float;
  return spec;
}

db::RoutineSpec Natureza() {
  db::RoutineSpec spec;
  spec.Body = [](db::RoutineCall& call) {
    return call.Conn.SelectValue(
        "SELECT CODIGO_NATUREZA_OPERACAO FROM KAPRO_MAT.NOTA_ENTRADA "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
        {call.Arg(0)});
  };
  spec.MinArgs = 1;
  spec.MaxArgs = 1;
  return spec;
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

long long Centavos(double valor) {
  return std::llround(db::RoundHalfAway(valor, 2) * 100.0);
}

double Soma(db::Connection& conn, const std::string& sql, const Variant& nota, bool& existe) {
  auto st = conn.Prepare(sql);
  st->SetParam("NOTA", nota);
  st->Execute();
  existe = st->Next() && !st->IsNull(0);
  const double soma = existe ? st->AsFloat(0) : 0.0;
  st->Close();
  return soma;
}

// KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA: writes the invoice's open divergences again. A
// divergence written off (SITUACAO R) stays, and the same divergence with the same values is
// not written again beside it.
Variant ValidarNota(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0);
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA "
      "AND NVL(SITUACAO, 'P') <> 'R'",
      {nota});
  auto cabecalho = conn.Prepare(
      "SELECT NVL(TOTAL_PRODUTOS, 0), NVL(VALOR_TOTAL, 0), NVL(VALOR_SERVICO, 0) FROM "
      "KAPRO_MAT.NOTA_ENTRADA "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  cabecalho->SetParam("NOTA", nota);
  cabecalho->Execute();
  if (!cabecalho->Next()) return Variant();
  const double produtos = cabecalho->AsFloat(0);
  const double total = cabecalho->AsFloat(1);
  const double servicos = cabecalho->AsFloat(2);
  cabecalho->Close();
  auto resolvida = conn.Prepare(
      "SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA "
      "AND SITUACAO = 'R' AND TIPO_DIVERGENCIA = :ORIGEM AND VALOR_A = :A AND VALOR_B = :B");
  auto diverge = [&](const char* tipo, const char* origem, const char* descricao, double a,
                     double b) {
    if (Centavos(a) == Centavos(b)) return;
    resolvida->SetParam("NOTA", nota);
    resolvida->SetParam("ORIGEM", Variant(origem));
    resolvida->SetParam("A", Variant(db::RoundHalfAway(a, 2)));
    resolvida->SetParam("B", Variant(db::RoundHalfAway(b, 2)));
    resolvida->Execute();
    const bool jaBaixada = resolvida->Next();
    resolvida->Close();
    if (jaBaixada) return;
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, "
        "SEQUENCIAL_NOTA_ENTRADA, TIPO, SITUACAO, TIPO_DIVERGENCIA, DESCRICAO, VALOR_A, VALOR_B) "
        "VALUES (KAPRO_MAT.SQ_NOTA_ENTRADA_DIVERGENCIA.NEXTVAL, :NOTA, :TIPO, 'P', :ORIGEM, "
        ":DESCRICAO, :A, :B)",
        {nota, Variant(tipo), Variant(origem), Variant(descricao), Variant(db::RoundHalfAway(a, 2)),
         Variant(db::RoundHalfAway(b, 2))});
  };
  bool existe = false;
  // An item's VALOR_TOTAL carries its IPI and ICMS ST, which the header keeps apart: the items
  // are compared by their merchandise before the item discount (what the header states as
  // products and services).
  const double itens = Soma(conn,
                            "SELECT SUM(NVL(VALOR_MERCADORIA, 0) + NVL(VALOR_DESCONTO_ITEM, 0)) "
                            "FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                            nota, existe);
  if (existe)
    diverge("O", "IT", "Total dos itens diferente do Valor Produtos e Serviços da nota", itens,
            produtos + servicos);
  // The items with their taxes and expenses against the invoice total: more than a cent apart
  // holds the invoice.
  const double comImpostos =
      Soma(conn,
           "SELECT SUM(NVL(VALOR_MERCADORIA, 0) + NVL(VALOR_IPI, 0) + NVL(VALOR_ICMS_ST, 0) + "
           "NVL(VALOR_FRETE, 0) + NVL(DESPESAS_ACESSORIAS, 0) - NVL(DESCONTO_NOTA, 0)) FROM "
           "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
           nota, existe);
  if (existe && std::llabs(Centavos(comImpostos) - Centavos(total)) > 1)
    diverge("O", "VT", "Total dos itens com impostos e despesas diferente do Valor Total da nota",
            comImpostos, total);
  // A title made for the invoice counts its value; a title linked through VENCIMENTOS_NOTA (an
  // advance, a contract title) counts what the invoice consumes of it.
  const double titulos = Soma(conn,
                              "SELECT SUM(VALOR) FROM (SELECT NVL(T.VALOR, T.VALOR_TITULO) VALOR "
                              "FROM KAPRO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_NOTA_ENTRADA = "
                              ":NOTA AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.VENCIMENTOS_NOTA X "
                              "WHERE X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) "
                              "UNION ALL SELECT V.VALOR_PAGO FROM KAPRO_MAT.VENCIMENTOS_NOTA V "
                              "WHERE V.SEQUENCIAL_NOTA_ENTRADA = :NOTA) TITULOS",
                              nota, existe);
  if (existe)
    diverge("O", "TP", "Soma dos títulos a pagar diferente do Valor Total da nota", titulos, total);
  const double ordens = Soma(conn,
                             "SELECT SUM(VALOR_ENTREGUE) FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE "
                             "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                             nota, existe);
  if (existe)
    diverge("A", "OC", "Valor entregue das ordens de compra diferente do Valor Produtos da nota",
            ordens, produtos);
  return Variant();
}

// KAPRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM: the invoice's own ICMS and IPI tax
// lines again from its items, one line per tax, operation and rate (base and amount summed).
// Lines of other taxes and treatments stay. A line's rates and amounts are
// those the item form and the imports book (ICMS, VALOR_ICMS_NFE, IPI, VALOR_IPI_NFE,
// BASE_CALCULO_IPI); a line that has only the short columns is read from those.
Variant GeraTributacaoItem(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0);
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA "
      "AND CODIGO_TIPO_IMPOSTO IN (1, 2) AND CODIGO_TIPO_TRIBUTACAO = 1",
      {nota});
  const char* const kLinhas[] = {
      "SELECT CODIGO_NATUREZA_OPERACAO, SUM(NVL(BASE_CALCULO_ICMS, 0)), MAX(CASE WHEN "
      "NVL(ICMS, 0) <> 0 THEN ICMS ELSE NVL(ALIQUOTA_ICMS, 0) END), SUM(CASE WHEN "
      "NVL(VALOR_ICMS_NFE, 0) <> 0 THEN VALOR_ICMS_NFE ELSE NVL(VALOR_ICMS, 0) END) FROM "
      "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA GROUP BY "
      "CODIGO_NATUREZA_OPERACAO, CASE WHEN NVL(ICMS, 0) <> 0 THEN ICMS ELSE NVL(ALIQUOTA_ICMS, 0) "
      "END ORDER BY 1, 3",
      "SELECT CODIGO_NATUREZA_OPERACAO, SUM(CASE WHEN NVL(VALOR_IPI_NFE, 0) <> 0 THEN CASE WHEN "
      "NVL(BASE_CALCULO_IPI, 0) <> 0 THEN BASE_CALCULO_IPI ELSE NVL(VALOR_TOTAL, 0) END WHEN "
      "NVL(VALOR_IPI, 0) <> 0 THEN NVL(VALOR_TOTAL, 0) ELSE 0 END), MAX(CASE WHEN NVL(IPI, 0) "
      "<> 0 THEN IPI ELSE NVL(ALIQUOTA_IPI, 0) END), SUM(CASE WHEN NVL(VALOR_IPI_NFE, 0) <> 0 "
      "THEN VALOR_IPI_NFE ELSE NVL(VALOR_IPI, 0) END) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :NOTA GROUP BY CODIGO_NATUREZA_OPERACAO, CASE WHEN NVL(IPI, 0) <> "
      "0 THEN IPI ELSE NVL(ALIQUOTA_IPI, 0) END ORDER BY 1, 3"};
  for (int imposto = 1; imposto <= 2; ++imposto) {
    auto st = conn.Prepare(kLinhas[imposto - 1]);
    st->SetParam("NOTA", nota);
    st->Execute();
    std::vector<std::vector<Variant>> linhas;
    while (st->Next())
      linhas.push_back({st->Value(0), Variant(st->AsFloat(1)), Variant(st->AsFloat(2)),
                        Variant(st->AsFloat(3))});
    st->Close();
    for (const auto& l : linhas) {
      if (l[1].AsFloat() == 0 && l[3].AsFloat() == 0) continue;
      conn.ExecSQL(
          "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
          "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, "
          "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO) VALUES "
          "(KAPRO_MAT.SQ_TRIBUTACAO_ENTRADA.NEXTVAL, :NOTA, :IMPOSTO, 1, :NATUREZA, :BASE, "
          ":ALIQUOTA, :VALOR)",
          {nota, Variant(imposto), l[0], Variant(db::RoundHalfAway(l[1].AsFloat(), 2)), l[2],
           Variant(db::RoundHalfAway(l[3].AsFloat(), 2))});
    }
  }
  return Variant();
}

// KAPRO_MAT.PKG_NOTA_ENTRADA.VINCULA_ADIANTAMENTO(nota, titulo): an advance or contract title
// pays the invoice: it takes the invoice, and the invoice consumes of it what is still open,
// at most what the invoice has not yet covered. Returns the amount consumed.
Variant VinculaAdiantamento(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0), titulo = call.Arg(1);
  const double total = Numero(conn.SelectValue(
      "SELECT NVL(VALOR_TOTAL, 0) FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
      ":NOTA",
      {nota}));
  const double usado = Numero(
      conn.SelectValue("SELECT NVL(SUM(VALOR_PAGO), 0) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
                       "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                       {nota}));
  const double aberto = Numero(conn.SelectValue(
      "SELECT NVL(T.VALOR, T.VALOR_TITULO) - NVL((SELECT SUM(V.VALOR_PAGO) FROM "
      "KAPRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), "
      "0) FROM KAPRO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :TITULO",
      {titulo}));
  const double parte = db::RoundHalfAway(std::max(0.0, std::min(aberto, total - usado)), 2);
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = :NOTA WHERE "
      "SEQUENCIAL_TITULO_PAGAR = :TITULO",
      {nota, titulo});
  if (parte > 0)
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
        "VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES (KAPRO_MAT.SQ_VENCIMENTOS_NOTA.NEXTVAL, "
        ":TITULO, :VALOR, :NOTA)",
        {titulo, Variant(parte), nota});
  return Variant(parte);
}

// KAPRO_MAT.PKG_NOTA_ENTRADA.CANCELA_NOTA_SUPRIMENTOS: the invoice is cancelled.
Variant CancelaNota(db::RoutineCall& call) {
  call.Conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {call.Arg(0)});
  return Variant();
}

// KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE: the system's cost row of the invoice
// (ORIGEM A) takes what the typed rows leave of its total, on the header's cost object and
// account; a freight invoice's value is spread over the invoices it carries in proportion to
// their products, rounded half away from zero, the last taking the rest.
Variant GeraCustoNotaFrete(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant nota = call.Arg(0);
  conn.ExecSQL(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA "
      "AND ORIGEM = 'A'",
      {nota});
  auto cab = conn.Prepare(
      "SELECT NVL(N.VALOR_TOTAL, 0), N.CODIGO_OBJETO_CUSTO, N.CODIGO_EMPENHO, "
      "(SELECT NVL(SUM(C.VALOR), 0) FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO C "
      "WHERE C.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
      "FROM KAPRO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  cab->SetParam("NOTA", nota);
  cab->Execute();
  if (!cab->Next()) return Variant();
  const double total = cab->AsFloat(0);
  const Variant objeto = cab->IsNull(1) ? Variant::Null() : Variant(cab->AsFloat(1));
  const Variant empenho = cab->IsNull(2) ? Variant::Null() : Variant(cab->AsFloat(2));
  const double resto = db::RoundHalfAway(total - cab->AsFloat(3), 2);
  cab->Close();
  if (resto > 0 && !(objeto.IsNull() && empenho.IsNull()))
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM) VALUES "
        "(KAPRO_MAT.SQ_NOTA_ENTRADA_CUSTO.NEXTVAL, :NOTA, :OBJETO, :EMPENHO, :VALOR, 'A')",
        {nota, objeto, empenho, Variant(resto)});
  auto ligadas = conn.Prepare(
      "SELECT F.ID_FRETE_NOTA_ENTRADA, NVL(N.TOTAL_PRODUTOS, 0) FROM KAPRO_MAT.FRETE_NOTA_ENTRADA "
      "F "
      "JOIN KAPRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = F.SEQUENCIAL_NOTA_RATEADA "
      "WHERE F.SEQUENCIAL_NOTA_ENTRADA = :NOTA ORDER BY F.ID_FRETE_NOTA_ENTRADA");
  ligadas->SetParam("NOTA", nota);
  ligadas->Execute();
  std::vector<std::pair<Variant, double>> linhas;
  double pesos = 0;
  while (ligadas->Next()) {
    linhas.emplace_back(Variant(ligadas->AsFloat(0)), ligadas->AsFloat(1));
    pesos += ligadas->AsFloat(1);
  }
  ligadas->Close();
  double usado = 0;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const double parte =
        i + 1 == linhas.size()
            ? db::RoundHalfAway(total - usado, 2)
            : db::RoundHalfAway(pesos == 0 ? total / static_cast<double>(linhas.size())
                                           : total * linhas[i].second / pesos,
                                2);
    usado += parte;
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.FRETE_NOTA_ENTRADA SET VALOR_FRETE = :VALOR "
        "WHERE ID_FRETE_NOTA_ENTRADA = :ID",
        {Variant(parte), linhas[i].first});
  }
  return Variant();
}

// The DIFAL of an item (KAPRO_MAT.PKG_ITEM_ENTRADA). Form "U" (single base): the base is the
// goods value and the DIFAL the base times the rate difference. Form "D" (double base): the
// base is the goods value without the origin's ICMS grossed up by the internal rate, and the
// DIFAL the internal ICMS of that base less the origin's ICMS. A released base (1) is taken as
// typed. Rounded to cents half away from zero.
Variant BaseDifal(db::RoutineCall& call) {
  const std::string forma = call.Arg(0).IsNullOrEmpty() ? "U" : call.Arg(0).AsString();
  const double valor = Numero(call.Arg(1));
  const double origem = Numero(call.Arg(3));
  const double interna = Numero(call.Arg(4));
  if (Numero(call.Arg(5)) == 1) return Variant(db::RoundHalfAway(Numero(call.Arg(6)), 2));
  if (forma == "D" && interna < 100)
    return Variant(db::RoundHalfAway((valor - valor * origem / 100.0) / (1 - interna / 100.0), 2));
  return Variant(db::RoundHalfAway(valor, 2));
}

Variant ValorDifal(db::RoutineCall& call) {
  const std::string forma = call.Arg(0).IsNullOrEmpty() ? "U" : call.Arg(0).AsString();
  const double valor = Numero(call.Arg(1));
  const double base = Numero(call.Arg(2));
  const double diferencial = Numero(call.Arg(3));
  const double interna = Numero(call.Arg(4));
  const double origem = Numero(call.Arg(5));
  if (forma == "D")
    return Variant(db::RoundHalfAway(base * interna / 100.0 - valor * origem / 100.0, 2));
  return Variant(db::RoundHalfAway(base * diferencial / 100.0, 2));
}

// The social-security withholding of an item: the principal retention (base x rate) and the
// additional one of the special retirements (each base of 15, 20 and 25 years x its rate), each
// rounded to cents half away from zero, into the IN OUT arguments 2 and 9.
Variant CalcularImpostosPrevidencia(db::RoutineCall& call) {
  call.Args[2] = Variant(db::RoundHalfAway(Numero(call.Arg(0)) * Numero(call.Arg(1)) / 100.0, 2));
  double adicional = 0;
  for (size_t i = 3; i <= 7; i += 2)
    adicional += Numero(call.Arg(i)) * Numero(call.Arg(i + 1)) / 100.0;
  call.Args[9] = Variant(db::RoundHalfAway(adicional, 2));
  return Variant();
}

// The CIAP instalments of an asset item (PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA:
// item, number of instalments, credit, instalment value): the item's rows replaced by one per
// instalment of the value given (to the tenth of a cent, half away from zero), the last taking
// what the others leave of the credit so that they add up to it. An instalment value that would
// leave the last one negative is refused.
Variant GerarParcelaItemEntrada(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant item = call.Arg(0);
  const int parcelas = static_cast<int>(Numero(call.Arg(1)));
  const double credito = Numero(call.Arg(2));
  const double valor = db::RoundHalfAway(Numero(call.Arg(3)), 3);
  const double ultima = db::RoundHalfAway(credito - valor * (parcelas - 1), 4);
  if (valor < 0 || ultima < 0)
    db::RaiseApplicationError(
        -20001,
        "O valor da parcela do CIAP deixaria a última parcela negativa. Por favor verifique!");
  conn.ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
               {item});
  for (int i = 1; i <= parcelas; ++i)
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP (ID_ITEM_ENTRADA_BEM_CIAP, "
        "SEQUENCIAL_ITEM_ENTRADA, NUMERO_PARCELA, VALOR) VALUES "
        "(KAPRO_MAT.SQ_ITEM_ENTRADA_BEM_CIAP.NEXTVAL, :I, :N, :V)",
        {item, Variant(i), Variant(i < parcelas ? valor : ultima)});
  return Variant();
}

// The item's per-unit asset rows made as many as `unidades`, the newest ones removed or new
// empty ones added; their keys and serial numbers in order.
std::vector<std::pair<Variant, Variant>> UnidadesBem(db::Connection& conn, const Variant& item,
                                                     int unidades) {
  auto le = [&] {
    auto st = conn.Prepare(
        "SELECT ID_ITEM_ENTRADA_BEM, NUMERO_SERIE FROM KAPRO_MAT.ITEM_ENTRADA_BEM WHERE "
        "SEQUENCIAL_ITEM_ENTRADA = :I ORDER BY ID_ITEM_ENTRADA_BEM");
    st->SetParam(0, item);
    st->Execute();
    std::vector<std::pair<Variant, Variant>> linhas;
    while (st->Next()) linhas.emplace_back(st->Value(0), st->Value(1));
    st->Close();
    return linhas;
  };
  const auto linhas = le();
  if (linhas.size() == static_cast<size_t>(unidades)) return linhas;
  for (size_t i = static_cast<size_t>(unidades); i < linhas.size(); ++i)
    conn.ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA_BEM WHERE ID_ITEM_ENTRADA_BEM = :ID",
                 {linhas[i].first});
  for (size_t i = linhas.size(); i < static_cast<size_t>(unidades); ++i)
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA) "
        "VALUES (KAPRO_MAT.SQ_ITEM_ENTRADA_BEM.NEXTVAL, :I)",
        {item});
  return le();
}

int Unidades(const Variant& quantidade) {
  return std::max(0, static_cast<int>(Numero(quantidade)));
}

// PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA_BEM(item, quantity): one unit row per whole unit.
Variant GeraItemEntradaBem(db::RoutineCall& call) {
  UnidadesBem(call.Conn, call.Arg(0), Unidades(call.Arg(1)));
  return Variant();
}

// PKG_ITEM_ENTRADA.EXCLUIR_BEM(item): the assets the item bought removed, its unit rows kept.
Variant ExcluirBem(db::RoutineCall& call) {
  call.Conn.ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA_BEM SET ID_BEM = NULL WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
      {call.Arg(0)});
  call.Conn.ExecSQL("DELETE FROM KAPRO_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {call.Arg(0)});
  return Variant();
}

// A key passed as a number or a text: Null for 0 or an empty text.
bool SemValor(const Variant& v) {
  return v.IsNullOrEmpty() || (v.StringIf() && v.StringIf()->empty());
}
Variant Chave(const Variant& v) {
  return SemValor(v) || v.AsFloat() == 0 ? Variant::Null() : Variant(v.AsFloat());
}
Variant Texto(const Variant& v) {
  return SemValor(v) ? Variant::Null() : Variant(v.AsString());
}

// PKG_ITEM_ENTRADA.INCLUIR_BEM(invoice, quantity, item, description, complement, category,
// brand, model, unit value, depreciation base, life, rate, accumulated depreciation, cost
// object, location, responsible, asset, location remarks, first code, CIAP credit, PIS credit
// and rate, COFINS credit and rate, aggregate, CIAP instalments, original CIAP value): one asset
// of the invoice's company per whole unit, coded from the first code on, each tied to the
// item's next unit row (made when missing).
Variant IncluirBem(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant item = call.Arg(2);
  const int unidades = Unidades(call.Arg(1));
  const Variant empresa = conn.SelectValue(
      "SELECT CODIGO_EMPRESA FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
      {call.Arg(0)});
  const auto linhas = UnidadesBem(conn, item, unidades);
  const double primeiro = SemValor(call.Arg(18)) ? 0 : call.Arg(18).AsFloat();
  for (size_t i = 0; i < linhas.size(); ++i) {
    const Variant id = conn.SelectValue("SELECT KAPRO_FIS.SQ_BEM.NEXTVAL FROM DUAL");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIS.BEM (ID_BEM, CODIGO_BEM, CODIGO_EMPRESA, SEQUENCIAL_ITEM_ENTRADA, "
        "DESCRICAO, COMPLEMENTO, ID_CATEGORIA, ID_MARCA_BEM, ID_MODELO_BEM, NUMERO_SERIE, "
        "VALOR_AQUISICAO, VALOR_BASE_DEPRECIACAO, VIDA_UTIL, TAXA_DEPRECIACAO, "
        "VALOR_DEPRECIACAO_ACUMULADA, CODIGO_OBJETO_CUSTO, ID_LOCAL, RESPONSAVEL, "
        "OBSERVACAO_LOCAL, VALOR_BASE_CIAP, CREDITA_PIS, ALIQUOTA_PIS, CREDITA_COFINS, "
        "ALIQUOTA_COFINS, ID_AGREGADO, NUMERO_PARCELA_CIAP, VALOR_ORIGINAL_CIAP) VALUES (:ID, "
        ":CODIGO, :EMPRESA, :ITEM, :DESCRICAO, :COMPLEMENTO, :CATEGORIA, :MARCA, :MODELO, :SERIE, "
        ":VALOR, :BASE, :VIDA, :TAXA, :ACUMULADA, :OBJETO, :LOCAL, :RESPONSAVEL, :OBSERVACAO, "
        ":CIAP, :CREDITA_PIS, :ALIQUOTA_PIS, :CREDITA_COFINS, :ALIQUOTA_COFINS, :AGREGADO, "
        ":PARCELAS, :ORIGINAL)",
        {id,
         Variant(primeiro + static_cast<double>(i)),
         empresa,
         item,
         Texto(call.Arg(3)),
         Texto(call.Arg(4)),
         Chave(call.Arg(5)),
         Chave(call.Arg(6)),
         Chave(call.Arg(7)),
         linhas[i].second,
         Variant(Numero(call.Arg(8))),
         Variant(Numero(call.Arg(9))),
         Variant(Numero(call.Arg(10))),
         Variant(Numero(call.Arg(11))),
         Variant(Numero(call.Arg(12))),
         Chave(call.Arg(13)),
         Chave(call.Arg(14)),
         Texto(call.Arg(15)),
         Texto(call.Arg(17)),
         Variant(Numero(call.Arg(19))),
         Variant(Numero(call.Arg(20))),
         Variant(Numero(call.Arg(21))),
         Variant(Numero(call.Arg(22))),
         Variant(Numero(call.Arg(23))),
         Chave(call.Arg(24)),
         Chave(call.Arg(25)),
         Variant(Numero(call.Arg(26)))});
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA_BEM SET ID_BEM = :B WHERE ID_ITEM_ENTRADA_BEM = :ID",
        {id, linhas[i].first});
  }
  return Variant();
}

// KAPRO_MAT.F_FATOR_CONVERSAO_COMPRA(material, purchase unit): the factor of the material's
// registered conversion of that unit to its stock unit; 1 when the unit has none.
Variant FatorConversaoCompra(db::RoutineCall& call) {
  const Variant fator = call.Conn.SelectValue(
      "SELECT FATOR_CONVERSAO FROM KAPRO_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = :M AND "
      "UNIDADE_MEDIDA_CONVERSAO = :U",
      {call.Arg(0), call.Arg(1)});
  return Variant(fator.IsNullOrEmpty() || fator.AsFloat() == 0 ? 1.0 : fator.AsFloat());
}

// A product quantity in its material's stock unit: the quantity times the product's
// QUANTIDADE_CAIXA (units of the material in one of the product), 1 when it has none.
Variant QuantidadeConvertida(db::RoutineCall& call) {
  const Variant caixa = call.Conn.SelectValue(
      "SELECT QUANTIDADE_CAIXA FROM KAPRO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :P",
      {call.Arg(0)});
  const double fator = caixa.IsNullOrEmpty() || caixa.AsFloat() == 0 ? 1 : caixa.AsFloat();
  return Variant(Numero(call.Arg(1)) * fator);
}

// The lots proposed for an inbound item without any: one empty lot (quantity 0) of each product
// of the item's material, for the user to fill in.
Variant GeraLoteValidade(db::RoutineCall& call) {
  call.Conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE) SELECT KAPRO_MAT.SQ_LOTE_VALIDADE.NEXTVAL, :I, "
      "P.SEQUENCIAL_PRODUTO, 0 FROM KAPRO_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = :M AND "
      "P.SEQUENCIAL_PRODUTO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.LOTE_VALIDADE L "
      "WHERE L.SEQUENCIAL_ITEM_ENTRADA = :I)",
      {call.Arg(0), call.Arg(1)});
  return Variant();
}

constexpr int kIcms = 1;
constexpr int kIpi = 2;
constexpr int kPropria = 1;
constexpr int kSubstituicao = 2;

}  // namespace

// KAPRO_MAT.PKG_ITEM_ENTRADA.ATUALIZAR_DISTRIBUICAO_FINANC(item, desconto antigo, despesas
// antigas, desconto novo, despesas novas): the change of the line's share of the invoice's
// expenses less its discount share is spread over the line's distribution by their values,
// rounded to cents, the last line taking what the rounding leaves.
Variant AtualizarDistribuicaoFinanc(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const double variacao = db::RoundHalfAway(
      (Numero(call.Arg(4)) - Numero(call.Arg(2))) - (Numero(call.Arg(3)) - Numero(call.Arg(1))), 2);
  if (variacao == 0) return Variant();
  auto st = conn.Prepare(
      "SELECT L.ID_OBJETO_CUSTO_ITEM_ENTRADA, NVL(L.VALOR, 0) FROM "
      "KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA L JOIN KAPRO_MAT.ITEM_ENTRADA I ON "
      "I.SEQUENCIAL_NOTA_ENTRADA = L.SEQUENCIAL_NOTA_ENTRADA AND I.CODIGO_MATERIAL = "
      "L.CODIGO_MATERIAL AND I.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO WHERE "
      "I.SEQUENCIAL_ITEM_ENTRADA = :ITEM ORDER BY L.ID_OBJETO_CUSTO_ITEM_ENTRADA");
  st->SetParam("ITEM", call.Arg(0));
  st->Execute();
  std::vector<std::pair<Variant, double>> linhas;
  double total = 0;
  while (st->Next()) {
    linhas.emplace_back(st->Value(0), st->AsFloat(1));
    total += st->AsFloat(1);
  }
  st->Close();
  if (linhas.empty()) return Variant();
  double repartido = 0;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const double parte =
        i + 1 == linhas.size()
            ? db::RoundHalfAway(variacao - repartido, 2)
            : db::RoundHalfAway(total == 0 ? 0 : variacao * linhas[i].second / total, 2);
    repartido += parte;
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = NVL(VALOR, 0) + :PARTE WHERE "
        "ID_OBJETO_CUSTO_ITEM_ENTRADA = :ID",
        {Variant(parte), linhas[i].first});
  }
  return Variant();
}

// KAPRO_MAT.CALCULA_VALOR_UNITARIO(nota, material, desconto, total produtos): the stock value of
// the material's lines on the invoice with their share of the invoice discount: merchandise,
// IPI, ICMS ST, DIFAL, expenses and freight, less the taxes the company credits. Lines that
// carry discounts of their own are already net of the discount: no share is taken then.
Variant CalculaValorUnitario(db::RoutineCall& call) {
  const bool descontoNosItens =
      Numero(call.Conn.SelectValue("SELECT NVL(SUM(VALOR_DESCONTO_ITEM), 0) FROM "
                                   "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                                   {call.Arg(0)})) != 0;
  const double desconto = descontoNosItens ? 0 : Numero(call.Arg(2)),
               produtos = Numero(call.Arg(3));
  auto st = call.Conn.Prepare(
      "SELECT NVL(VALOR_MERCADORIA, 0), NVL(VALOR_DESCONTO_ITEM, 0), NVL(VALOR_IPI, 0), "
      "NVL(VALOR_ICMS_ST, 0) + NVL(VALOR_ICMS_ST_RETIDO, 0) + NVL(VALOR_DIFERENCIAL_ALIQUOTA, 0) "
      "+ NVL(DESPESAS_ACESSORIAS, 0) + NVL(VALOR_FRETE, 0), CASE WHEN NVL(CREDITA_ICMS, 0) = 1 "
      "THEN NVL(VALOR_ICMS_NFE, 0) ELSE 0 END + CASE WHEN NVL(CREDITA_IPI, 0) = 1 THEN "
      "NVL(VALOR_IPI_NFE, 0) ELSE 0 END + CASE WHEN NVL(CREDITA_PIS, 0) = 1 THEN "
      "NVL(VALOR_PIS_NFE, 0) ELSE 0 END + CASE WHEN NVL(CREDITA_COFINS, 0) = 1 THEN "
      "NVL(VALOR_COFINS_NFE, 0) ELSE 0 END FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :NOTA AND CODIGO_MATERIAL = :MATERIAL");
  st->SetParam("NOTA", call.Arg(0));
  st->SetParam("MATERIAL", call.Arg(1));
  st->Execute();
  double valor = 0;
  while (st->Next()) {
    const double parte =
        produtos == 0
            ? 0
            : db::RoundHalfAway(desconto * (st->AsFloat(0) + st->AsFloat(1)) / produtos, 2);
    valor += st->AsFloat(0) + st->AsFloat(2) + st->AsFloat(3) - st->AsFloat(4) - parte;
  }
  st->Close();
  return Variant(db::RoundHalfAway(valor, 2));
}

void RegisterNotaEntrada(db::Connection& conn) {
  // The operation of the entry invoice: printed beside the name, and the one whose name prints.
  conn.RegisterRoutine("KAPRO_MAT.F_NATUREZA_OPERACAO", Natureza());
  conn.RegisterRoutine("KAPRO_MAT.NATUREZA_DEVOLUCAO", Natureza());
  conn.RegisterRoutine("KAPRO_MAT.F_ALIQUOTA_ICMS", Tributo("MAX", "ALIQUOTA", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_MAT.F_BASE_ICMS", Tributo("SUM", "BASE_CALCULO", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_MAT.F_VALOR_ICMS",
                       Tributo("SUM", "IMPOSTO_CREDITADO", kIcms, kPropria));
  conn.RegisterRoutine("KAPRO_MAT.F_VALOR_IPI",
                       Tributo("SUM", "IMPOSTO_CREDITADO", kIpi, kPropria));
  conn.RegisterRoutine("KAPRO_FIS.BASE_ICMS_SUBSTITUICAO_ENTR",
                       Tributo("SUM", "BASE_CALCULO", kIcms, kSubstituicao));
  conn.RegisterRoutine("KAPRO_FIS.VALOR_ICMS_SUBSTITUICAO_ENTR",
                       Tributo("SUM", "IMPOSTO_CREDITADO", kIcms, kSubstituicao));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA", Funcao(1, ValidarNota));
  conn.RegisterRoutine("KAPRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM",
                       Funcao(1, GeraTributacaoItem));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_ENTRADA.VINCULA_ADIANTAMENTO",
                       Funcao(2, VinculaAdiantamento, db::FieldType::Float));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_ENTRADA.CANCELA_NOTA_SUPRIMENTOS",
                       Funcao(1, CancelaNota));
  conn.RegisterRoutine("KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE",
                       Funcao(1, GeraCustoNotaFrete));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA",
                       Funcao(4, GerarParcelaItemEntrada));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA_BEM",
                       Funcao(2, GeraItemEntradaBem));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_ENTRADA.EXCLUIR_BEM", Funcao(1, ExcluirBem));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_ENTRADA.INCLUIR_BEM", Funcao(27, IncluirBem));
  conn.RegisterRoutine("KAPRO_MAT.F_FATOR_CONVERSAO_COMPRA",
                       SoLeitura(Funcao(2, FatorConversaoCompra, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA",
                       SoLeitura(Funcao(2, QuantidadeConvertida, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_MAT.PKG_LOTE_VALIDADE.GERA_LOTE_VALIDADE",
                       Funcao(2, GeraLoteValidade));
  db::RoutineSpec previdencia = Funcao(10, CalcularImpostosPrevidencia);
  previdencia.Modes.assign(10, db::ParamMode::In);
  previdencia.Modes[2] = previdencia.Modes[9] = db::ParamMode::InOut;
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA", previdencia);
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_ENTRADA.CALCULA_BASE_DIF_ALIQUOTA",
                       SoLeitura(Funcao(7, BaseDifal, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_ENTRADA.ATUALIZAR_DISTRIBUICAO_FINANC",
                       Funcao(5, AtualizarDistribuicaoFinanc));
  conn.RegisterRoutine("KAPRO_MAT.CALCULA_VALOR_UNITARIO",
                       SoLeitura(Funcao(4, CalculaValorUnitario, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_MAT.PKG_ITEM_ENTRADA.CALCULA_VALOR_DIF_ALIQUOTA",
                       SoLeitura(Funcao(6, ValorDifal, db::FieldType::Float)));
}

}  // namespace kapro::database::routines
