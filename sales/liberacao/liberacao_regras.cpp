/*
 * Decides whether a price release may be saved and which price it starts from. ValidaLiberacao is
 * the main path: it checks the entities and required fields, measures the discount against the
 * user's ranges, then checks table, condition and quantity, writing results into the release as it
 * goes. The range decision is split so that AvaliaFaixas is pure arithmetic, while VerificaFaixas
 * brings in the database. Likewise PrecoDaLinha computes from a row that BuscaPrecoLiberacao has
 * loaded. The two condition functions share their SQL fragments, so the check on saving and the
 * search list apply one rule.
 */
#include "sales/liberacao/liberacao_regras.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::liberacao {

namespace {

const char kAtencaoCliente[] =
    "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
const char kAtencaoAgente[] =
    "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";

// Zero counts as not filled, the same as null or empty.
bool Preenchido(const Variant& v) {
  return !v.IsNullOrEmpty() && v.AsFloat() != 0;
}

// An entity code of the release names an inactive entity.
bool EntidadeInativa(db::Connection& conn, const Variant& codigo) {
  // A release without this entity passes; there is nothing to look up.
  if (!Preenchido(codigo)) return false;
  // Two steps are needed: the release holds the entity's code, while EntidadeAtiva takes its id.
  const Variant id =
      BuscaValorCampo(conn, "kapro_ven.entidade", "id_entidade", "codigo_entidade", "", codigo);
  return EntidadeAtiva(conn, id.AsFloat()) == 0;
}

}  // namespace

ResultadoFaixa AvaliaFaixas(const std::vector<Faixa>& faixas, bool permissao, double anterior,
                            double liberado) {
  // Both measures are rounded before they meet the bounds. Lowering 200 to 185 gives a percentage
  // of 7.5 and an amount of 15, so a "V" range of 10 to 20 accepts it while a percentage range of
  // 0 to 5 does not.
  const double percentual = Arredonda(2, (anterior - liberado) / anterior * 100);
  const double valor = Arredonda(2, anterior - liberado);
  // A user without ranges depends on the permission alone, and the refusal has its own message
  // because there is no range kind to word it with.
  if (faixas.empty()) {
    if (!permissao) return {Alcada::Recusada, "Usuário não tem permissão para liberação de preço."};
    return {Alcada::Fora, ""};
  }
  for (const Faixa& f : faixas) {
    const double medida = f.Tipo == "V" ? valor : percentual;
    // Both bounds are inclusive, and ranges of different kinds can be mixed, each tested against
    // its own measure.
    if (f.Minimo <= medida && medida <= f.Maximo) return {Alcada::Dentro, ""};
  }
  // Only the last range's kind names the refused amount.
  if (permissao) return {Alcada::Fora, ""};
  // The list is not empty here, so back() is valid. For a "V" range the message shows the released
  // price, not the discount; otherwise it shows the percentage.
  const std::string quanto = faixas.back().Tipo == "V" ? FormatFloat("R$ ##,###,##0.0000", liberado)
                                                       : FloatToStr(percentual) + "%";
  return {Alcada::Recusada, "Usuário não tem permissão de liberação de preço de " + quanto};
}

std::vector<Faixa> FaixasDoUsuario(db::Connection& conn) {
  // The kind is trimmed because AvaliaFaixas compares it with exactly "V", and the user name is
  // trimmed on both sides so that padding does not prevent a match. Amount ranges are sorted by
  // the same minimum column as percentages.
  auto st = conn.Prepare(
      "SELECT /*PRG#295*/ F.PERCENTUAL_MINIMO, F.PERCENTUAL_MAXIMO, TRIM(F.TIPO_FAIXA) "
      "FROM KAPRO_VEN.FAIXA_LIBERACAO_PRECO F "
      "JOIN KAPRO_VEN.FAIXA_LIBERACAO_PRECO_USER U "
      "ON U.ID_FAIXA_LIBERACAO_PRECO = F.ID_FAIXA_LIBERACAO_PRECO "
      "WHERE TRIM(U.USUARIO) = TRIM(:USUARIO) ORDER BY F.PERCENTUAL_MINIMO");
  st->SetParam(0, Variant(UsuarioBanco(conn)));
  st->Execute();
  std::vector<Faixa> faixas;
  while (st->Next()) faixas.push_back({st->AsFloat(0), st->AsFloat(1), st->AsString(2)});
  st->Close();
  return faixas;
}

bool PermiteForaDaFaixa(db::Connection& conn) {
  // MAX yields a row even when no employee matches, and NVL turns its null into 0, so an unknown
  // user has no permission.
  const Variant v = conn.SelectValue(
      "SELECT /*PRG#295*/ NVL(MAX(PERMITE_PREC_FORA_FX_LIBERACAO), 0) FROM KAPRO_RH.FUNCIONARIO "
      "WHERE USERNAME = TRIM(:USUARIO)",
      {Variant(UsuarioBanco(conn))});
  return v.AsFloat() != 0;
}

ResultadoFaixa VerificaFaixas(db::Connection& conn, double anterior, double liberado) {
  const std::vector<Faixa> faixas = FaixasDoUsuario(conn);
  // Passing false makes Recusada mean "no range accepted it", also for an empty list. The
  // permission then turns that refusal into Fora, dropping the message.
  const ResultadoFaixa r = AvaliaFaixas(faixas, false, anterior, liberado);
  // The permission is read only when no range holds the discount.
  if (r.Resultado != Alcada::Recusada || !PermiteForaDaFaixa(conn)) return r;
  return {Alcada::Fora, ""};
}

namespace {

// The conditions of the customer's situation that the table takes: a table of type "CA" lists
// them, one of type "CO" has an item price with them, one of type "UN" takes any. C, S, CP and
// T are the customer, the situation's condition, the condition and the table.
const char kCondicoesAdmitidas[] =
    "FROM KAPRO_FIN.CLIENTE C "
    "JOIN KAPRO_FIN.CONDICAO_SITUACAO S "
    "ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE "
    "JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP "
    "ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO "
    "JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = ";
// The outer parentheses keep the three table kinds a single condition, so a caller can append a
// further AND that applies to all of them.
const char kTabelaAdmite[] =
    " AND (T.TIPO_PRECO = 'UN' "
    "OR (T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM KAPRO_VEN.TABELA_PRECO_CONDICAO TC "
    "WHERE TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO "
    "AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO)) "
    "OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_PRECO IP "
    "WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO "
    "AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO)))";

}  // namespace

bool CondicaoAdmitida(db::Connection& conn, const Variant& cliente, const Variant& tabela,
                      const Variant& condicao) {
  // The shared fragment ends in an open comparison with the table key, completed here by :TABELA.
  // That makes the table the first parameter, before customer and condition, and the value list
  // must keep this order.
  const Variant v = conn.SelectValue(
      std::string("SELECT /*PRG#295*/ 1 ") + kCondicoesAdmitidas +
          ":TABELA WHERE C.CODIGO_CLIENTE = :CLIENTE AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = "
          ":CONDICAO" +
          kTabelaAdmite,
      {ValorChave(tabela), ValorChave(cliente), ValorChave(condicao)});
  return !v.IsNullOrEmpty();
}

std::string SqlCondicoesAdmitidas(double cliente, double tabela) {
  // The keys go in as literals, so the result is a complete text that needs no binding and can be
  // wrapped in another query. SugereCondicao selects the quoted column names and appends to the
  // WHERE clause, so both names and ending matter to it.
  return std::string(
             "SELECT DISTINCT /*PRG #6575*/ CP.DESCRICAO \"Descrição\", "
             "CP.CODIGO_CONDICAO_PAGAMENTO \"Código\" ") +
         kCondicoesAdmitidas + std::to_string(std::llround(tabela)) +
         " WHERE C.CODIGO_CLIENTE = " + std::to_string(std::llround(cliente)) + kTabelaAdmite;
}

// Example with price 10, an allowed discount of 10%, limits 100 and 500 and amounts 2 and 1: the
// discounted price is 9, and quantity 300 passes the first limit and takes the second band, giving
// 10. An increase of 5% and a limit of 2% then give 10 + 0.50 - 0.20 = 10.30.
double PrecoDaLinha(const LinhaVariacao& l, double quantidade) {
  double base = l.Preco;
  if (l.VariacaoUnidadeVendida == 1) {
    const double descontado =
        l.PermiteDesconto == 1 ? l.Preco - l.Preco * l.Desconto / 100 : l.Preco;
    // The sixth band is the fallback when all six limits are filled and the quantity exceeds the
    // fifth.
    int faixa = 5;
    for (int i = 0; i < 5; ++i)
      if (l.Faixa[i + 1].IsNullOrEmpty() || quantidade <= l.Faixa[i].AsFloat()) {
        faixa = i;
        break;
      }
    base = descontado + l.ValorFaixa[faixa];
  }
  // The database's ROUND: halves away from zero.
  const auto arredonda = [&](double v) {
    // With a precision of 2 the scale is 100, so 0.125 becomes 0.13.
    const double escala = std::pow(10.0, l.Precisao);
    return std::round(v * escala) / escala;
  };
  // Both terms are computed from the same base, so the discount limit is not applied on top of the
  // increase.
  return base + (l.Acrescimo == 0 ? 0 : arredonda(base * l.Acrescimo / 100)) -
         (l.LimiteDesconto == 0 ? 0 : arredonda(base * l.LimiteDesconto / 100));
}

std::optional<PrecoLiberacao> BuscaPrecoLiberacao(db::Connection& conn, const Variant& tabela,
                                                  const Variant& produto, const Variant& condicao,
                                                  double quantidade) {
  // The left join keeps the price row when the table has no terms for the condition. The column
  // order is a contract with the numeric indexes read below.
  auto st = conn.Prepare(
      "SELECT /*PRG#295*/ V.PRECO, V.PRECO_CUSTO, V.DESCONTO, V.PERMITE_DESCONTO, "
      "V.VARIACAO_UNIDADE_VENDIDA, V.VENDA_LIBERADA, V.FAIXA1, V.FAIXA2, V.FAIXA3, V.FAIXA4, "
      "V.FAIXA5, V.FAIXA6, V.VLR_DESCONTO_FAIXA, V.VLR_DESCONTO_FAIXA2, V.VLR_DESCONTO_FAIXA3, "
      "V.VLR_DESCONTO_FAIXA4, V.VLR_DESCONTO_FAIXA5, V.VLR_DESCONTO_FAIXA6, TC.ACRESCIMO, "
      "TC.PRECISAO, TC.LIMITE_DESCONTO FROM KAPRO_VEN.V_TABELA_PRECO_VARIACAO V "
      "LEFT JOIN KAPRO_VEN.TABELA_PRECO_CONDICAO TC "
      "ON TC.SEQUENCIAL_TABELA_PRECO = V.SEQUENCIAL_TABELA_PRECO "
      "AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO "
      "WHERE V.SEQUENCIAL_TABELA_PRECO = :TABELA AND V.SEQUENCIAL_PRODUTO = :PRODUTO "
      "ORDER BY V.SEQUENCIAL_CONDICAO_PAGAMENTO");
  // Parameters are numbered by their place in the text, and :CONDICAO in the join comes before the
  // WHERE clause.
  st->SetParam(0, ValorChave(condicao));
  st->SetParam(1, ValorChave(tabela));
  st->SetParam(2, ValorChave(produto));
  st->Execute();
  if (!st->Next()) return std::nullopt;
  LinhaVariacao l;
  l.Preco = st->AsFloat(0);
  l.PrecoCusto = st->AsFloat(1);
  l.Desconto = st->AsFloat(2);
  l.PermiteDesconto = static_cast<int>(st->AsInteger(3));
  l.VariacaoUnidadeVendida = static_cast<int>(st->AsInteger(4));
  l.VendaLiberada = static_cast<int>(st->AsInteger(5));
  for (int i = 0; i < 6; ++i) {
    // Limits are in columns 6 to 11 and amounts in 12 to 17. The limit stays a Variant because
    // PrecoDaLinha treats an empty one as the end of the bands, which a plain 0 could not express.
    l.Faixa[i] = st->Value(6 + i);
    l.ValorFaixa[i] = st->AsFloat(12 + i);
  }
  l.Acrescimo = st->AsFloat(18);
  l.Precisao = static_cast<int>(st->AsInteger(19));
  l.LimiteDesconto = st->AsFloat(20);
  st->Close();
  return PrecoLiberacao{PrecoDaLinha(l, quantidade), l.PrecoCusto, l.VendaLiberada};
}

std::optional<Recusa> ValidaLiberacao(db::Connection& conn, Liberacao& r) {
  if (EntidadeInativa(conn, r.CodigoEntidadeCliente)) return Recusa{kAtencaoCliente};
  if (EntidadeInativa(conn, r.CodigoEntidadeRepresentante)) return Recusa{kAtencaoAgente};
  if (r.SequencialProduto.IsNullOrEmpty())
    return Recusa{"Não foi informado o produto. Por favor, verifique!", true, Foco::Produto};
  if (r.PrecoLiberado.IsNullOrEmpty())
    return Recusa{"Não foi informado o Preço Liberado. Por favor, verifique!", true,
                  Foco::PrecoLiberado};
  // Cleared before the range check so that a flag from an earlier save does not survive.
  r.LiberadoForaAlcada = 0;
  const double liberado = r.PrecoLiberado.AsFloat();
  // An equal or higher price needs no range, and then Usuario keeps the value it came with.
  if (r.PrecoAnterior > liberado) {
    const ResultadoFaixa f = VerificaFaixas(conn, r.PrecoAnterior, liberado);
    if (f.Resultado == Alcada::Recusada) return Recusa{f.Mensagem, false};
    r.Usuario = UsuarioBanco(conn);
    // This early end also skips the price reading further down, so PrecoAnterior stays as given.
    if (f.Resultado == Alcada::Dentro) return std::nullopt;
    r.LiberadoForaAlcada = 1;
  }
  // A company without a parameter row yields 0, and the table number is then looked up without a
  // company filter.
  const bool descentralizada = conn.SelectValue(
                                       "SELECT /*PRG#295*/ NVL(MAX(TABELA_PRECO_DESCENTRALIZADA), "
                                       "0) FROM KAPRO_VEN.PARAMETROS "
                                       "WHERE CODIGO_EMPRESA = :EMPRESA",
                                       {ValorChave(r.CodigoEmpresa)})
                                   .AsFloat() == 1;
  auto st = conn.Prepare(
      std::string("SELECT /*PRG#295*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO, TRIM(TIPO_PRECO) "
                  "FROM KAPRO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO") +
      (descentralizada ? " AND CODIGO_EMPRESA = :EMPRESA" : ""));
  st->SetParam(0, Variant(r.NumeroTabela));
  if (descentralizada) st->SetParam(1, ValorChave(r.CodigoEmpresa));
  st->Execute();
  if (!st->Next())
    return Recusa{"Tabela de Preço não existente ou não permitida para a empresa selecionada! "};
  const std::string tipo = st->AsString(2);
  st->Close();
  if (r.RelePreco) {
    // The quantity matters just for banded tables; others pass 0. When no price is found, the
    // previous values stay in the release.
    const std::optional<PrecoLiberacao> p =
        BuscaPrecoLiberacao(conn, r.SequencialTabela, r.SequencialProduto, r.SequencialCondicao,
                            r.VariacaoUnidadeVendida == 1 ? r.PesoMinimo : 0);
    if (p) {
      r.PrecoAnterior = p->Preco;
      r.PrecoCustoAnterior = p->PrecoCusto;
    }
  }
  // A "UN" table takes any condition, so the release is stored without one; the other kinds must
  // pass the admission check.
  if (tipo == "UN") {
    r.SequencialCondicao = Variant();
  } else if (!CondicaoAdmitida(conn, r.CodigoCliente, r.SequencialTabela, r.SequencialCondicao)) {
    return Recusa{
        "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", false};
  }
  // The quantity selects the price band, so a banded table cannot do without a positive one.
  if (r.VariacaoUnidadeVendida == 1 && r.PesoMinimo <= 0)
    return Recusa{
        "A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor "
        "verifique."};
  return std::nullopt;
}

}  // namespace kapro::liberacao
