/*
 * Proposes a price table and a payment condition for a release and works out the figures shown
 * beside them. Both proposals run from the specific to the general and return nothing when the
 * choice stays open, so an ambiguous match is left undecided. The condition proposal reuses the
 * search text of SqlCondicoesAdmitidas, so it follows the same admission rule as that search. The
 * agreement lookup supplies the discount and the flag that ValorTabela takes as plain numbers.
 */
#include "sales/liberacao/detalhe_liberacao.h"

#include <cmath>

#include "core/format.h"
#include "sales/liberacao/liberacao_regras.h"

namespace kapro::liberacao {

namespace {

std::string Chave(double v) {
  return std::to_string(std::llround(v));
}

}  // namespace

std::optional<TabelaSugerida> SugereTabela(db::Connection& conn, const Variant& cliente,
                                           const Variant& representante, const Variant& empresa,
                                           bool descentralizada) {
  // The :EMPRESA parameter exists only when this filter is in the text, hence the matching
  // condition on each bind below.
  const std::string daEmpresa = descentralizada ? " AND T.CODIGO_EMPRESA = :EMPRESA" : "";
  auto propria = conn.Prepare(
      "SELECT /*PRG#295*/ T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO "
      "FROM KAPRO_FIN.CLIENTE_TABELA_PRECO CT JOIN KAPRO_VEN.TABELA_PRECO T "
      "ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO "
      "WHERE CT.CODIGO_CLIENTE = :CLIENTE AND NVL(T.CANCELADO, 0) <> 1" +
      daEmpresa + " ORDER BY NVL(CT.PADRAO, 0) DESC");
  propria->SetParam("CLIENTE", cliente);
  if (descentralizada) propria->SetParam("EMPRESA", empresa);
  propria->Execute();
  // The descending sort puts the default table first, so one row is enough; without a default,
  // whichever row comes first is proposed.
  if (propria->Next())
    return TabelaSugerida{propria->Value(0), propria->AsString(1), propria->AsString(2)};
  propria->Close();
  if (representante.IsNullOrEmpty()) return std::nullopt;
  auto dele = conn.Prepare(
      "SELECT /*PRG#295*/ T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO "
      "FROM KAPRO_VEN.TABELA_PRECO_REPRESENTANTE TR JOIN KAPRO_VEN.TABELA_PRECO T "
      "ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO "
      "WHERE TR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1" +
      daEmpresa);
  dele->SetParam("REPRESENTANTE", representante);
  if (descentralizada) dele->SetParam("EMPRESA", empresa);
  dele->Execute();
  std::optional<TabelaSugerida> unica;
  int tabelas = 0;
  while (dele->Next()) {
    // Counting goes on past the first row because a second table makes the proposal ambiguous:
    // with two rows the function returns nothing.
    if (++tabelas == 1)
      unica = TabelaSugerida{dele->Value(0), dele->AsString(1), dele->AsString(2)};
  }
  if (tabelas != 1) return std::nullopt;
  return unica;
}

std::optional<CondicaoSugerida> SugereCondicao(db::Connection& conn, double cliente,
                                               double tabela) {
  const std::string sql = SqlCondicoesAdmitidas(cliente, tabela);
  const auto le = [&conn](const std::string& consulta) {
    auto st = conn.Prepare("SELECT /*PRG#295*/ \"Código\", \"Descrição\" FROM (" + consulta +
                           ") C ORDER BY 1");
    st->Execute();
    std::vector<CondicaoSugerida> v;
    while (st->Next()) v.push_back({Variant(), st->AsString(0), st->AsString(1)});
    return v;
  };
  std::vector<CondicaoSugerida> todas = le(sql);
  // Runs for several conditions and for none. The text ends inside its WHERE clause, so another
  // AND can be appended.
  if (todas.size() != 1) todas = le(sql + " AND S.PRINCIPAL = 1");
  if (todas.empty()) return std::nullopt;
  CondicaoSugerida c = todas.front();
  // The search yields just code and description, so the key is read separately by code.
  c.Sequencial = conn.SelectValue(
      "SELECT /*PRG#295*/ SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.CONDICAO_PAGAMENTO "
      "WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO",
      {Variant(c.Codigo)});
  return c;
}

std::optional<Acordo> AcordoComercial(db::Connection& conn, double empresa, double cliente,
                                      double representante, double condicao) {
  // An empty column in the agreement matches any value: for customer 12 this gives "CODIGO_CLIENTE
  // IS NULL OR CODIGO_CLIENTE = 12".
  const auto casa = [](const char* coluna, double v) {
    return std::string(" AND (") + coluna + " IS NULL OR " + coluna + " = " + Chave(v) + ")";
  };
  // Empty keys sort as 0, after filled positive ones, and the columns rank left to right: an
  // agreement naming the company comes before one naming just the customer.
  auto st = conn.Prepare(
      "SELECT /*PRG#295*/ NVL(DESCONTO_INSTRUCAO, 0), NVL(DESCONTO_INSTRUCAO_ACRESCIDO, 0) "
      "FROM KAPRO_VEN.CONDICAO_DESCONTO WHERE 1 = 1" +
      casa("CODIGO_EMPRESA", empresa) + casa("CODIGO_CLIENTE", cliente) +
      casa("CODIGO_REPRESENTANTE", representante) +
      casa("SEQUENCIAL_CONDICAO_PAGAMENTO", condicao) +
      " ORDER BY NVL(CODIGO_EMPRESA, 0) DESC, NVL(CODIGO_CLIENTE, 0) DESC, "
      "NVL(CODIGO_REPRESENTANTE, 0) DESC, NVL(ID_ESPECIE_COBRANCA, 0) DESC, "
      "NVL(SEQUENCIAL_CONDICAO_PAGAMENTO, 0) DESC");
  st->Execute();
  if (!st->Next()) return std::nullopt;
  return Acordo{st->AsFloat(0), static_cast<int>(st->AsFloat(1))};
}

std::string ValorTabela(int acrescido, double desconto, double preco) {
  // Halves to even, as the form's rounding does.
  const double valor =
      acrescido == 1 ? std::nearbyint((preco - preco * desconto / 100) * 100) / 100 : preco;
  return FormatFloat("##,###,##0.0000", valor);
}

}  // namespace kapro::liberacao
