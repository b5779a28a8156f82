/*
 * Looks up and checks the header values of a sales order: customer, representative, region,
 * category, price table, payment condition, collection type and discounts. The functions that take
 * a connection run parameterised queries and return either data or a Recusa holding the message
 * for the user; an empty optional means "accepted" where the type is Recusa and "not found" where
 * it is data. The SqlPesquisa functions run nothing: they return query text with the numbers
 * written into it and quoted column titles. No state is kept between calls, so a value found by
 * one function reaches the next as an argument. The helpers and SQL fragments in the unnamed
 * namespaces serve both groups, and the fragments rely on fixed table aliases in the query around
 * them.
 */
#include "sales/pedido_cabecalho.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::pedido {

namespace {

using Parametros = std::vector<std::pair<const char*, Variant>>;
using Linha = std::vector<Variant>;

// Runs the query and copies the whole result into memory, so the statement is finished with before
// the caller sends its next query. Columns keep the order of the SELECT list and count from 0;
// callers read them by position, so a column inserted in a SELECT shifts the indexes used after
// it.
std::vector<Linha> Linhas(db::Connection& conn, const std::string& sql, const Parametros& p) {
  auto st = conn.Prepare(sql);
  // Names are given without the colon. A name that occurs several times in the text, such as :C in
  // a query and its subquery, is listed once.
  for (const auto& [nome, valor] : p) st->SetParam(nome, valor);
  st->Execute();
  std::vector<Linha> linhas;
  while (st->Next()) {
    Linha l;
    for (int i = 0; i < st->ColumnCount(); ++i) l.push_back(st->Value(i));
    linhas.push_back(std::move(l));
  }
  return linhas;
}

// Null and empty read as 0, so callers cannot tell a missing value from a zero; they test > 0 or
// != 0 to mean "was given".
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Strips spaces and tabs at both ends; other characters such as line breaks stay.
std::string Trim(const std::string& s) {
  const auto inicio = s.find_first_not_of(" \t");
  if (inicio == std::string::npos) return std::string();
  // A character other than a blank exists here, so the second search cannot fail. For "  12 " the
  // first is at 2 and the last at 3, which gives a length of 2.
  return s.substr(inicio, s.find_last_not_of(" \t") - inicio + 1);
}

// A missing key is bound as 0 instead of null. In SQL a comparison with null matches nothing,
// while 0 is compared like any other number and finds a row if one has that key.
Variant Chave(const Variant& v) {
  return v.IsNullOrEmpty() ? Variant(0.0) : ValorChave(v);
}

// A valid link of the customer C to the representative :REPRESENTANTE.
const char* const kVinculo =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE_REPRESENTANTE L WHERE L.CODIGO_CLIENTE = "
    "C.CODIGO_CLIENTE AND L.CODIGO_REPRESENTANTE = :REPRESENTANTE AND L.DATA_EXCLUSAO IS NULL "
    "AND L.USUARIO_EXCLUSAO IS NULL)";

// The condition CP has instalments.
const char* const kComParcelas =
    "EXISTS (SELECT 1 FROM KAPRO_VEN.PARCELA_CONDICAO PC WHERE PC.CODIGO_CONDICAO_PAGAMENTO = "
    "CP.CODIGO_CONDICAO_PAGAMENTO)";

// The condition CP is registered for the table number :NUMERO_TABELA.
const char* const kNaTabela =
    "EXISTS (SELECT 1 FROM KAPRO_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND "
    "(T.TIPO_PRECO = 'UN' OR (T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM "
    "KAPRO_VEN.TABELA_PRECO_CONDICAO X WHERE X.SEQUENCIAL_TABELA_PRECO = "
    "T.SEQUENCIAL_TABELA_PRECO AND X.SEQUENCIAL_CONDICAO_PAGAMENTO = "
    "CP.SEQUENCIAL_CONDICAO_PAGAMENTO)) OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM "
    "KAPRO_VEN.ITEM_PRECO X WHERE X.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND "
    "X.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO))))";

// The conditions the customer's situation allows in the company (the filters follow).
std::string CondicoesSituacao(const std::string& filtros) {
  // The filters are pasted straight after the WHERE clause, so they must be empty or start with "
  // AND", and may use the aliases C, S and CP. DISTINCT is needed because a condition can match
  // twice, once through a row without company and once through a row of the given company. With
  // DISTINCT the sort column has to be in the SELECT list.
  return "SELECT /*PRG#270*/ DISTINCT CP.SEQUENCIAL_CONDICAO_PAGAMENTO, "
         "CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO FROM KAPRO_FIN.CLIENTE C INNER JOIN "
         "KAPRO_FIN.CONDICAO_SITUACAO S ON S.SEQUENCIAL_SITUACAO_CLIENTE = "
         "C.SEQUENCIAL_SITUACAO_CLIENTE INNER JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP ON "
         "CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE "
         "C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND (S.CODIGO_EMPRESA IS NULL OR S.CODIGO_EMPRESA = "
         ":CODIGO_EMPRESA)" +
         filtros + " ORDER BY CP.CODIGO_CONDICAO_PAGAMENTO";
}

// The parameters must cover CODIGO_CLIENTE and CODIGO_EMPRESA, which the base query uses, plus the
// names that occur in the filters. The list comes back ordered by condition code, and
// CondicaoPadrao depends on that order.
std::vector<Condicao> Condicoes(db::Connection& conn, const std::string& filtros,
                                const Parametros& p) {
  std::vector<Condicao> lista;
  // The code is turned from a number into text without decimals; a null code passes through Numero
  // and is formatted as 0.
  for (const Linha& l : Linhas(conn, CondicoesSituacao(filtros), p))
    lista.push_back({l[0], FormatFloat("0", Numero(l[1])), Texto(l[2])});
  return lista;
}

// Shared reader for the customer's and the representative's price tables. The arguments origem and
// chave become part of the SQL text, so they must be fixed table and column names from this code;
// the key value itself goes in as a parameter. Cancelled tables are left out, and a null CANCELADO
// counts as not cancelled.
std::vector<Tabela> Tabelas(db::Connection& conn, const std::string& origem,
                            const std::string& chave, const Variant& valor, const Variant& empresa,
                            bool descentralizada) {
  std::string sql =
      "SELECT /*PRG#270*/ T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO, "
      "T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA FROM " +
      origem +
      " O INNER JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = "
      "O.SEQUENCIAL_TABELA_PRECO WHERE O." +
      chave + " = :CHAVE AND NVL(T.CANCELADO, 0) <> 1";
  Parametros p{{"CHAVE", Chave(valor)}};
  // The company restricts the list only in decentralised mode. The condition and its parameter are
  // added together, so the names bound stay in step with the text.
  if (descentralizada) {
    sql += " AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA";
    p.emplace_back("CODIGO_EMPRESA", Chave(empresa));
  }
  // The customer source is sorted by its PADRAO flag first, which puts the default table at the
  // head of the list. The choice hangs on the exact table name passed by TabelasDoCliente: if one
  // literal changes without the other, the list falls back to plain number order with no error.
  sql += origem == "KAPRO_FIN.CLIENTE_TABELA_PRECO"
             ? " ORDER BY NVL(O.PADRAO, 0) DESC, T.NUMERO_TABELA"
             : " ORDER BY T.NUMERO_TABELA";
  std::vector<Tabela> lista;
  for (const Linha& l : Linhas(conn, sql, p))
    lista.push_back({l[0], Texto(l[1]), Texto(l[2]), Texto(l[3]), l[4]});
  return lista;
}

// Reads the first column of the first row as a count; no row gives 0. The query must therefore
// select its COUNT first.
int Conta(db::Connection& conn, const std::string& sql, const Parametros& p) {
  const std::vector<Linha> l = Linhas(conn, sql, p);
  return l.empty() ? 0 : static_cast<int>(Numero(l[0][0]));
}

// One of the address checks: the postal code, its city, the city's IBGE code.
std::optional<Recusa> VerificaCep(db::Connection& conn, const std::string& cep,
                                  const std::string& semCep, const std::string& semCidade) {
  // A missing row reaches this point as an empty string from VerificaEnderecoCliente, so "no
  // record" and "blank postal code" produce the same message.
  if (Trim(cep).empty()) return Recusa{semCep};
  const std::vector<Linha> cidade = Linhas(
      conn,
      "SELECT /*PRG#270*/ CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE FROM KAPRO_FIN.CEP "
      "CE INNER JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE WHERE CE.CEP = :CEP",
      {{"CEP", Variant(cep)}});
  // The inner join drops a postal code that is not registered as well as one whose city does not
  // exist, so both cases end in this refusal.
  if (cidade.empty()) return Recusa{semCidade + "\nCEP: " + cep};
  // The city was found but lacks its IBGE code. The message names the city by number and
  // description, in the form "15 - Name".
  if (cidade[0][2].IsNullOrEmpty())
    return Recusa{
        "Verifique o cadastro de cidade!\nCódigo do município no IBGE não informado!\nCidade: " +
        FormatFloat("0", Numero(cidade[0][0])) + " - " + Texto(cidade[0][1])};
  return std::nullopt;
}

}  // namespace

const char* const kClienteSemRegiao =
    " Este cliente não tem uma região de venda cadastrada.\n Cadastre uma região para o cliente "
    "ou informe uma região \n na tela de seleção de pedidos.";
const char* const kCategoriaNaoLocalizada =
    "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou "
    "Representante, ou se está ativa!";

// Only "R" selects entry by region; any other text, the empty one included, means entry by team.
bool DigitacaoPorEquipe(const std::string& filtro) {
  return filtro != "R";
}

// Returns nothing when the customer is accepted. By team, a valid link between customer and
// representative is enough; otherwise the customer's region must fit as well. In SQL a null region
// satisfies neither = nor IN, so in that second mode a customer without a region is refused.
std::optional<Recusa> ClienteDoRepresentante(db::Connection& conn, bool porEquipe,
                                             const Variant& cliente, const Variant& representante,
                                             const Variant& regiao, bool mesmoCliente) {
  // The text ends inside the WHERE clause so that further conditions can be appended. It must call
  // the customer table C and bind :REPRESENTANTE, because kVinculo refers to both.
  std::string sql =
      "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = "
      ":CODIGO_CLIENTE AND " +
      std::string(kVinculo);
  Parametros p{{"CODIGO_CLIENTE", Chave(cliente)}, {"REPRESENTANTE", Chave(representante)}};
  if (porEquipe) {
    if (Conta(conn, sql, p) > 0) return std::nullopt;
    return Recusa{"Este Cliente não é deste Representante!"};
  }
  // The given region is compared directly only if it is above 0 and mesmoCliente is set. With
  // region 5 and mesmoCliente false, the 5 is ignored and the customer's region has to be one of
  // the representative's.
  if (Numero(regiao) > 0 && mesmoCliente) {
    sql += " AND C.SEQUENCIAL_REGIAO_VENDA = :REGIAO";
    p.emplace_back("REGIAO", Chave(regiao));
  } else {
    // This subquery reuses :REPRESENTANTE, which is already in the parameter list, so nothing is
    // added to it here.
    sql +=
        " AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT RR.SEQUENCIAL_REGIAO_VENDA FROM "
        "KAPRO_FIN.REGIAO_REPRESENTANTE RR WHERE RR.CODIGO_REPRESENTANTE = :REPRESENTANTE)";
  }
  if (Conta(conn, sql, p) > 0) return std::nullopt;
  return Recusa{
      "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda "
      "informada!"};
}

// Returns nothing if the customer does not exist or has no region. The LEFT JOIN keeps a customer
// whose region id has no matching region row; the result then carries the id with an empty name.
std::optional<Regiao> RegiaoDoCliente(db::Connection& conn, const Variant& cliente) {
  const std::vector<Linha> l =
      Linhas(conn,
             "SELECT /*PRG#270*/ C.SEQUENCIAL_REGIAO_VENDA, R.NOME FROM KAPRO_FIN.CLIENTE C LEFT "
             "JOIN KAPRO_FIN.REGIAO_VENDA R ON R.SEQUENCIAL_REGIAO_VENDA = "
             "C.SEQUENCIAL_REGIAO_VENDA WHERE C.CODIGO_CLIENTE = :C",
             {{"C", Chave(cliente)}});
  if (l.empty() || l[0][0].IsNullOrEmpty()) return std::nullopt;
  return Regiao{l[0][0], Texto(l[0][1])};
}

// Returns entity codes, the kind of code LeRepresentante takes, and not representative codes. A
// representative is listed if the link to the customer is still valid, the representative covers
// the region, and the user has rights on that same region; :G is bound once for both region tests.
std::vector<Variant> RepresentantesDoCliente(db::Connection& conn, const Variant& cliente,
                                             const Variant& regiao, const std::string& usuario) {
  std::vector<Variant> lista;
  for (const Linha& l : Linhas(
           conn,
           "SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE FROM KAPRO_FIN.CLIENTE_REPRESENTANTE L "
           "INNER JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = "
           "L.CODIGO_REPRESENTANTE INNER JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
           "R.ID_ENTIDADE WHERE L.CODIGO_CLIENTE = :C AND L.DATA_EXCLUSAO IS NULL AND "
           "L.USUARIO_EXCLUSAO IS NULL AND EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_REPRESENTANTE RR "
           "WHERE RR.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE AND RR.SEQUENCIAL_REGIAO_VENDA "
           "= :G) AND EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_USUARIO U WHERE "
           "U.SEQUENCIAL_REGIAO_VENDA = :G AND U.USERNAME = :U) ORDER BY E.CODIGO_ENTIDADE",
           {{"C", Chave(cliente)}, {"G", Chave(regiao)}, {"U", Variant(usuario)}}))
    lista.push_back(l[0]);
  return lista;
}

// Filter 0 reads the representative's categories, 1 the customer's, and other values read both.
// When somente is given the result is narrowed to that category and it must be active; without it
// ATIVA is not tested. A category linked to both sides appears twice, since duplicates are not
// merged. CategoriaPadrao relies on the order produced here.
std::vector<Categoria> CategoriasDoFiltro(db::Connection& conn, int filtro,
                                          const Variant& representante, const Variant& cliente,
                                          const Variant& somente) {
  // Holds a category with two extra sort keys, which are dropped when the final list is copied
  // out.
  struct Ordenada {
    Categoria c;
    int principal = 0;
    char tipo = 'R';
  };
  std::vector<Ordenada> linhas;
  // Appends the categories of one link table to linhas, marking them with the given type. The
  // table and key column are pasted into the SQL and come from the literals in the two calls
  // below.
  auto le = [&](const char* tabela, const char* chave, const Variant& valor, char tipo) {
    std::string sql = std::string(
                          "SELECT /*PRG#270*/ G.SEQUENCIAL_CATEGORIA_PEDIDO, G.DESCRICAO, "
                          "NVL(V.PADRAO, 0), NVL(G.FATURAMENTO_PRODUTO_FALTA, 0), "
                          "NVL(G.CATEGORIA_DEFAULT, 0) FROM ") +
                      tabela +
                      " V INNER JOIN KAPRO_VEN.CATEGORIA_PEDIDO G ON "
                      "G.SEQUENCIAL_CATEGORIA_PEDIDO = V.SEQUENCIAL_CATEGORIA_PEDIDO WHERE V." +
                      chave + " = :CHAVE";
    Parametros p{{"CHAVE", Chave(valor)}};
    if (!somente.IsNullOrEmpty()) {
      sql += " AND G.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND G.ATIVA = 1";
      p.emplace_back("CATEGORIA", Chave(somente));
    }
    for (const Linha& l : Linhas(conn, sql, p))
      linhas.push_back(
          {{l[0], Texto(l[1]), static_cast<int>(Numero(l[2])), static_cast<int>(Numero(l[3]))},
           static_cast<int>(Numero(l[4])),
           tipo});
  };
  // The two tests overlap on purpose of the filter values: 0 passes just this one, 1 just the
  // next, and 2 or 3 pass both.
  if (filtro != 1)
    le("KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE", "CODIGO_REPRESENTANTE", representante, 'R');
  if (filtro != 0) le("KAPRO_VEN.CATEGORIA_PEDIDO_CLIENTE", "CODIGO_CLIENTE", cliente, 'C');
  // The type is compared before the default flag. Under filter 3 the customer's rows ('C') come
  // first, otherwise the representative's ('R'); so with filter 3 a customer category that is not
  // the default still precedes a representative's default. Within a type, the default comes first
  // and then CATEGORIA_DEFAULT. The queries have no ORDER BY, so rows equal in these keys stay in
  // the order the database returned them.
  std::stable_sort(linhas.begin(), linhas.end(), [filtro](const Ordenada& a, const Ordenada& b) {
    if (a.tipo != b.tipo) return filtro == 3 ? a.tipo < b.tipo : a.tipo > b.tipo;
    if (a.c.Padrao != b.c.Padrao) return a.c.Padrao > b.c.Padrao;
    return a.principal > b.principal;
  });
  std::vector<Categoria> lista;
  for (const Ordenada& l : linhas) lista.push_back(l.c);
  return lista;
}

// A status outside the four handled here, the empty one included, gives an empty text.
std::string DescricaoSituacaoSintegra(const std::string& situacao) {
  if (situacao == "N") return "Não foi possível consultar...";
  if (situacao == "H") return "HABILITADO";
  if (situacao == "B") return "NÃO HABILITADO - VENDA BLOQUEADA!";
  if (situacao == "F") return "HABILITADO PELO USUÁRIO";
  return std::string();
}

// Builds the customer search. DISTINCT is needed because a customer linked to several
// representatives is joined once per link. Without a representative above 0 no WHERE clause is
// added: the region is then ignored and links marked as excluded count too.
std::string SqlPesquisaCliente(bool porEquipe, double representante, double regiao) {
  std::string sql =
      "SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", C.NOME_FANTAZIA \"Fantasia\", "
      "E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\" FROM KAPRO_VEN.ENTIDADE E "
      "INNER JOIN KAPRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE "
      "INNER JOIN KAPRO_FIN.CLIENTE_REPRESENTANTE L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE";
  if (representante > 0) {
    sql += " WHERE L.CODIGO_REPRESENTANTE = " + FormatFloat("0", representante) +
           " AND L.DATA_EXCLUSAO IS NULL AND L.USUARIO_EXCLUSAO IS NULL";
    // By team, neither region condition applies and the valid link decides alone, as in
    // ClienteDoRepresentante.
    if (!porEquipe && regiao > 0) {
      sql += " AND C.SEQUENCIAL_REGIAO_VENDA = " + FormatFloat("0", regiao);
    } else if (!porEquipe) {
      const std::string r = FormatFloat("0", representante);
      // A customer without a region is treated as region 0, and 0 joins the list only when the
      // representative has no regions. With regions 3 and 5 the list is {3, 5} and a customer
      // without a region is left out; with no regions the list is {0} and just such customers, or
      // those stored with region 0, are found.
      sql +=
          " AND NVL(C.SEQUENCIAL_REGIAO_VENDA, 0) IN (SELECT RR.SEQUENCIAL_REGIAO_VENDA FROM "
          "KAPRO_FIN.REGIAO_REPRESENTANTE RR WHERE RR.CODIGO_REPRESENTANTE = " +
          r +
          " UNION SELECT 0 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
          "KAPRO_FIN.REGIAO_REPRESENTANTE RR WHERE RR.CODIGO_REPRESENTANTE = " +
          r + "))";
    }
  }
  return sql + " ORDER BY 2";
}

// Builds the category search with the same filter numbers as CategoriasDoFiltro, but it requires
// active categories and checks that the category may be used in the company. Filters 2 and 3 show
// the extra "Principal" and "Tipo" columns.
std::string SqlPesquisaCategoria(int filtro, double representante, double cliente, double empresa) {
  const bool ambos = filtro == 2 || filtro == 3;
  // Writes the SELECT for one link table. A category whose PERMISSAO_EMPRESA is 0 or null is open
  // to any company; otherwise it needs a row for this company in CATEGORIA_PEDIDO_EMPRESA. The
  // aliases must be the same in both texts, as the outer query refers to the columns by these
  // titles.
  auto linhas = [&](const char* tabela, const char* chave, double valor, const char* tipo) {
    return std::string(
               "SELECT G.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", G.DESCRICAO "
               "\"Descrição\", NVL(V.PADRAO, 0) \"Padrão\", "
               "NVL(G.CATEGORIA_DEFAULT, 0) \"Principal\", '") +
           tipo + "' \"Tipo\" FROM " + tabela +
           " V INNER JOIN KAPRO_VEN.CATEGORIA_PEDIDO G ON G.SEQUENCIAL_CATEGORIA_PEDIDO = "
           "V.SEQUENCIAL_CATEGORIA_PEDIDO WHERE V." +
           chave + " = " + FormatFloat("0", valor) +
           " AND G.ATIVA = 1 AND (NVL(G.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS (SELECT 1 FROM "
           "KAPRO_VEN.CATEGORIA_PEDIDO_EMPRESA CE WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = "
           "G.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = " +
           FormatFloat("0", empresa) + "))";
  };
  const std::string r = linhas("KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE", "CODIGO_REPRESENTANTE",
                               representante, "R");
  const std::string c =
      linhas("KAPRO_VEN.CATEGORIA_PEDIDO_CLIENTE", "CODIGO_CLIENTE", cliente, "C");
  const std::string colunas = ambos
                                  ? "\"Código\", \"Descrição\", \"Padrão\", \"Principal\", \"Tipo\""
                                  : "\"Código\", \"Descrição\", \"Padrão\"";
  // Both texts have been built by now and one or both are used. In the union, a category linked to
  // both sides remains as two rows because "Tipo" differs.
  const std::string origem = filtro == 0 ? r : filtro == 1 ? c : r + " UNION " + c;
  // "Tipo" descending puts 'R' before 'C' for filter 2, ascending puts 'C' first for filter 3.
  // This matches the sort in CategoriasDoFiltro, so both give the same side precedence.
  const std::string ordem = filtro == 2 ? "\"Tipo\" DESC, " : filtro == 3 ? "\"Tipo\", " : "";
  // DISTINCT goes with the wide column list, because sorting under DISTINCT needs the sort columns
  // to be selected. With filter 0 or 1 "Principal" is not shown, yet it can still sort the rows
  // since the inner query supplies it.
  return std::string("SELECT /*PRG#270*/ ") + (ambos ? "DISTINCT " : "") + colunas + " FROM (" +
         origem + ") CATEGORIAS ORDER BY " + ordem + "\"Padrão\" DESC, \"Principal\" DESC";
}

// A single category is taken even when it is not marked as default. With several, only the first
// is examined, so the list must come sorted from CategoriasDoFiltro: a default further down,
// behind rows of the other type, is not picked.
std::optional<Categoria> CategoriaPadrao(const std::vector<Categoria>& categorias) {
  if (categorias.size() == 1 || (!categorias.empty() && categorias[0].Padrao == 1))
    return categorias[0];
  return std::nullopt;
}

// If the customer has a table flagged as default it is the first entry, because Tabelas sorts this
// source by that flag. The representative's list has no such precedence and starts with the lowest
// table number.
std::vector<Tabela> TabelasDoCliente(db::Connection& conn, const Variant& cliente,
                                     const Variant& empresa, bool descentralizada) {
  return Tabelas(conn, "KAPRO_FIN.CLIENTE_TABELA_PRECO", "CODIGO_CLIENTE", cliente, empresa,
                 descentralizada);
}

std::vector<Tabela> TabelasDoRepresentante(db::Connection& conn, const Variant& representante,
                                           const Variant& empresa, bool descentralizada) {
  return Tabelas(conn, "KAPRO_VEN.TABELA_PRECO_REPRESENTANTE", "CODIGO_REPRESENTANTE",
                 representante, empresa, descentralizada);
}

// Adds to the conditions allowed by the customer's situation that they have instalments and suit
// the price table. What suits depends on the table's TIPO_PRECO: 'UN' accepts any condition, 'CA'
// needs a row linking table and condition, 'CO' needs an item price for that condition. With
// principais set, just the conditions marked PRINCIPAL for the situation remain.
std::vector<Condicao> CondicoesDoCliente(db::Connection& conn, const Variant& cliente,
                                         const Variant& empresa, const std::string& numeroTabela,
                                         bool principais) {
  return Condicoes(conn,
                   std::string(" AND ") + kComParcelas + " AND " + kNaTabela +
                       (principais ? " AND S.PRINCIPAL = 1" : ""),
                   {{"CODIGO_CLIENTE", Chave(cliente)},
                    {"CODIGO_EMPRESA", Chave(empresa)},
                    {"NUMERO_TABELA", Variant(numeroTabela)}});
}

// Picks the condition to propose, and sets unica on each path, so the caller may read it even when
// nothing is returned. A sole allowed condition wins without being principal; otherwise the
// principal one with the lowest code is taken. With 10, 20 and 30 allowed and 20 and 30 principal,
// the result is 20 and unica is false.
std::optional<Condicao> CondicaoPadrao(db::Connection& conn, const Variant& cliente,
                                       const Variant& empresa, const std::string& numeroTabela,
                                       bool& unica) {
  const std::vector<Condicao> todas =
      CondicoesDoCliente(conn, cliente, empresa, numeroTabela, false);
  unica = todas.size() == 1;
  if (unica) return todas[0];
  // The second query is needed just when there is no sole condition. It narrows the first, so if
  // nothing was allowed it comes back empty as well.
  const std::vector<Condicao> principais =
      CondicoesDoCliente(conn, cliente, empresa, numeroTabela, true);
  if (principais.empty()) return std::nullopt;
  return principais[0];
}

// Checks a typed condition code, from the widest test to the narrowest: allowed for the customer,
// has instalments, registered for the price table. The first failure sets Motivo and ends the
// check. Valor and Altera are already filled by then, so a refused entry still carries the code
// that was typed and whatever was found for it.
CondicaoDigitada ValidaCondicaoPagamento(db::Connection& conn, const std::string& codigo,
                                         const Variant& cliente, const Variant& empresa,
                                         const std::string& numeroTabela) {
  CondicaoDigitada r;
  const std::string texto = Trim(codigo);
  if (texto.empty()) return r;
  int64_t numero = 0;
  std::vector<Linha> achada;
  // Text that is not a whole number skips the query, which leaves achada empty and leads to the
  // "not authorised" refusal below.
  if (TryStrToInt(texto, numero))
    achada = Linhas(conn,
                    "SELECT /*PRG#270*/ SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO FROM "
                    "KAPRO_VEN.CONDICAO_PAGAMENTO WHERE CODIGO_CONDICAO_PAGAMENTO = :C",
                    {{"C", Variant(static_cast<double>(numero))}});
  // A typed "0" counts as a blank entry unless a condition with code 0 exists. The comparison is
  // on the text, so "00" is not covered and goes on to be refused.
  if (achada.empty() && texto == "0") return r;
  r.Altera = true;
  r.Valor.Codigo = texto;
  if (!achada.empty()) {
    r.Valor.Sequencial = achada[0][0];
    r.Valor.Descricao = Texto(achada[0][1]);
  }
  // If nothing was found, Sequencial has not been set and the key has no condition behind it; the
  // test below stops at achada.empty() and does not run the query with it.
  Parametros p{{"CODIGO_CLIENTE", Chave(cliente)},
               {"CODIGO_EMPRESA", Chave(empresa)},
               {"CHAVE", Chave(r.Valor.Sequencial)}};
  const std::string chave = " AND CP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CHAVE";
  if (achada.empty() || Condicoes(conn, chave, p).empty()) {
    r.Motivo = Recusa{"Esta Condição de Pagamento não é autorizada para este Cliente!", true};
    return r;
  }
  // Instalments are linked by the condition's code, not by its sequential, so the typed number is
  // bound. It is a valid number here because a row was found with it.
  if (Conta(conn,
            "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_VEN.PARCELA_CONDICAO WHERE "
            "CODIGO_CONDICAO_PAGAMENTO = :C",
            {{"C", Variant(static_cast<double>(numero))}}) == 0) {
    r.Motivo = Recusa{"Esta Condição de Pagamento não possui parcelas cadastradas !"};
    return r;
  }
  // Added only now because the earlier Condicoes call has no :NUMERO_TABELA in its text. The
  // remaining parameters are reused.
  p.emplace_back("NUMERO_TABELA", Variant(numeroTabela));
  if (Condicoes(conn, chave + " AND " + kNaTabela, p).empty())
    r.Motivo =
        Recusa{"Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"};
  return r;
}

// Returns nothing both for an unknown id and for one that the database function does not permit
// with the condition, so the caller cannot tell these apart. The minimum instalment comes back as
// display text: the amount with two decimals if VALIDA_MINIMO_PARCELAS is 1, otherwise "Não há".
std::optional<Especie> EspeciePermitida(db::Connection& conn, const Variant& especie,
                                        const Variant& condicao) {
  const std::vector<Linha> l = Linhas(
      conn,
      "SELECT /*PRG#270*/ E.DESCRICAO, E.TIPO, NVL(E.VALIDA_MINIMO_PARCELAS, 0), "
      "E.VALOR_MINIMO_PARCELA FROM KAPRO_FIN.ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = :E "
      "AND KAPRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA, :C) = "
      "1",
      {{"E", Chave(especie)}, {"C", Chave(condicao)}});
  if (l.empty()) return std::nullopt;
  return Especie{especie, Texto(l[0][0]), Texto(l[0][1]),
                 Numero(l[0][2]) == 1 ? FormatFloat(",0.00", Numero(l[0][3])) : "Não há"};
}

// Tests first whether the collection type suits the payment condition, then whether it belongs to
// the customer or the representative. Motivo tells if the entry was refused; an empty Valor does
// not, since Valor also stays empty when no condition above 0 is given and the first test is
// skipped.
EspecieDigitada ValidaEspecieCobranca(db::Connection& conn, const Variant& especie,
                                      const Variant& condicao, bool buscaEspecieVenda,
                                      int especiePagamentoCliente, const Variant& cliente,
                                      const Variant& representante) {
  EspecieDigitada r;
  if (Numero(condicao) > 0) {
    r.Valor = EspeciePermitida(conn, especie, condicao);
    if (!r.Valor) {
      r.Motivo = Recusa{
          "Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!"};
      return r;
    }
  }
  // With this flag the link to customer or representative is not required, so passing the first
  // test is enough.
  if (buscaEspecieVenda) return r;
  // Any value other than 0 selects the customer's list. The same choice decides the table, the
  // code bound as :D and the message, so the three must change together.
  const bool doCliente = especiePagamentoCliente != 0;
  const int achou =
      Conta(conn,
            doCliente ? "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE "
                        "ID_ESPECIE_COBRANCA = :E AND CODIGO_CLIENTE = :D"
                      : "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES WHERE "
                        "ID_ESPECIE_COBRANCA = :E AND CODIGO_REPRESENTANTE = :D",
            {{"E", Chave(especie)}, {"D", Chave(doCliente ? cliente : representante)}});
  if (achou == 0)
    r.Motivo = Recusa{doCliente ? "Essa Espécie Cobrança não é autorizada para este Cliente!"
                                : "Essa Espécie Cobrança não é deste Representante!"};
  return r;
}

// Reduces the customer's collection types permitted for the condition to three facts: the first
// one, how many different ones there are, and how many are marked as default. Rows (7, default),
// (3), (3) give Primeira 7, Quantidade 2 and Padroes 1.
EspeciesCliente EspeciesDoCliente(db::Connection& conn, const Variant& cliente,
                                  const Variant& condicao) {
  EspeciesCliente r;
  std::set<double> distintas;
  for (const Linha& l : Linhas(
           conn,
           "SELECT /*PRG#270*/ X.ID_ESPECIE_COBRANCA, NVL(X.PADRAO, 0) FROM "
           "KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE X WHERE X.CODIGO_CLIENTE = :C AND "
           "KAPRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(X.ID_ESPECIE_COBRANCA, :K) = "
           "1 ORDER BY NVL(X.PADRAO, 0) DESC, X.ID_ESPECIE_COBRANCA",
           {{"C", Chave(cliente)}, {"K", Chave(condicao)}})) {
    // The query sorts defaults first and then by id, so the first row holds the default type if
    // there is one, and otherwise the lowest id.
    if (r.Primeira.IsNullOrEmpty()) r.Primeira = l[0];
    distintas.insert(Numero(l[0]));
    // Adds the flag itself, so with flags of 0 and 1 the sum is the number of rows marked as
    // default.
    r.Padroes += static_cast<int>(Numero(l[1]));
  }
  r.Quantidade = static_cast<int>(distintas.size());
  return r;
}

// Returns an empty value when the representative has none or more than one. DISTINCT makes
// repeated rows for the same type count as one.
Variant EspecieUnicaRepresentante(db::Connection& conn, const Variant& representante) {
  const std::vector<Linha> l = Linhas(
      conn,
      "SELECT /*PRG#270*/ DISTINCT ID_ESPECIE_COBRANCA FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES "
      "WHERE CODIGO_REPRESENTANTE = :R",
      {{"R", Chave(representante)}});
  return l.size() == 1 ? l[0][0] : Variant();
}

// Tries three sources in turn: the customer's own permitted types, the customer's latest order,
// and last the company default passed in. Zero stands for "not found" throughout, so a type with
// id 0 would be passed over. The condition is taken into account only in the first source.
double BuscaEspecieCobrancaPadrao(db::Connection& conn, const Variant& empresa,
                                  const Variant& cliente, const Variant& categoria,
                                  const Variant& condicao, double padraoEmpresa) {
  const EspeciesCliente proprias = EspeciesDoCliente(conn, cliente, condicao);
  double especie = Numero(proprias.Primeira);
  if (especie == 0) {
    // The subquery repeats the customer, category, company and situation conditions of the outer
    // query. Without them the latest date could belong to another category or company, and the
    // outer query would find no order on it. If several orders share the date, the lowest
    // SEQUENCIAL_PEDIDO is used; a null type in that order reads as 0 and leads to the company
    // default.
    const std::vector<Linha> l = Linhas(
        conn,
        "SELECT /*PRG#270*/ P.ID_ESPECIE_COBRANCA FROM KAPRO_VEN.PEDIDO P WHERE P.SITUACAO = 'F' "
        "AND P.CODIGO_CLIENTE = :C AND P.SEQUENCIAL_CATEGORIA_PEDIDO = :G AND P.CODIGO_EMPRESA = "
        ":E AND P.DATA_CRIACAO = (SELECT MAX(Q.DATA_CRIACAO) FROM KAPRO_VEN.PEDIDO Q WHERE "
        "Q.SITUACAO = 'F' AND Q.CODIGO_CLIENTE = :C AND Q.SEQUENCIAL_CATEGORIA_PEDIDO = :G AND "
        "Q.CODIGO_EMPRESA = :E) ORDER BY P.SEQUENCIAL_PEDIDO",
        {{"C", Chave(cliente)}, {"G", Chave(categoria)}, {"E", Chave(empresa)}});
    if (!l.empty()) especie = Numero(l[0][0]);
  }
  return especie == 0 ? padraoEmpresa : especie;
}

// Checks two postal codes with the same rules, the entity's first and then the customer's own; the
// second is read only after the first passes. The same value is bound as entity code in one lookup
// and as customer code in the other. The messages differ so that the user knows which record to
// correct.
std::optional<Recusa> VerificaEnderecoCliente(db::Connection& conn, const Variant& cliente) {
  const std::vector<Linha> entidade = Linhas(
      conn, "SELECT /*PRG#270*/ E.CEP FROM KAPRO_VEN.ENTIDADE E WHERE E.CODIGO_ENTIDADE = :C",
      {{"C", Chave(cliente)}});
  if (auto r = VerificaCep(conn, entidade.empty() ? std::string() : Texto(entidade[0][0]),
                           "Verifique o cadastro de entidade!\nCEP da entidade do cliente não "
                           "informado!",
                           "Verifique o cadastro de CEP!\nCidade não informada para o CEP da "
                           "entidade do cliente!"))
    return r;
  const std::vector<Linha> proprio =
      Linhas(conn, "SELECT /*PRG#270*/ CEP FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
             {{"C", Chave(cliente)}});
  return VerificaCep(conn, proprio.empty() ? std::string() : Texto(proprio[0][0]),
                     "Verifique o detalhe do cliente no cadastro de entidade!\nCEP do cliente "
                     "não informado!",
                     "Verifique o cadastro de CEP!\nCidade não informada para o CEP do cliente!");
}

// Takes the entity code that users see and type, as delivered by SqlPesquisaRepresentante, and
// returns the internal representative code that the other functions expect.
std::optional<Representante> LeRepresentante(db::Connection& conn, const Variant& entidade) {
  const std::vector<Linha> l = Linhas(
      conn,
      "SELECT /*PRG#270*/ R.CODIGO_REPRESENTANTE, E.ID_ENTIDADE, R.NOME_FANTASIA, R.VENDA_PADRAO "
      " FROM KAPRO_VEN.ENTIDADE E INNER JOIN "
      "KAPRO_FIN.REPRESENTANTE R ON R.ID_ENTIDADE = E.ID_ENTIDADE WHERE E.CODIGO_ENTIDADE = :E",
      {{"E", Chave(entidade)}});
  if (l.empty()) return std::nullopt;
  return Representante{l[0][0], l[0][1], Texto(l[0][2]), Texto(l[0][3])};
}

// Counts the ties between representative and user in one of three ways: through a shared sales
// team, through the given region, or through any region both have. By team the region argument is
// ignored, and by region the team is. Each branch sets the query and its message together, so the
// refusal fits the test that failed.
std::optional<Recusa> RepresentanteDoUsuario(db::Connection& conn, bool porEquipe,
                                             const Variant& representante, const Variant& regiao,
                                             const Variant& equipe, const std::string& usuario) {
  Parametros p{{"R", Chave(representante)}, {"U", Variant(usuario)}};
  std::string sql;
  const char* mensagem = nullptr;
  if (porEquipe) {
    // The representative and the user must be members of the same team; it is not enough that each
    // belongs to some team.
    sql =
        "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_VEN.EQUIPE_VENDA_MEMBRO M INNER JOIN "
        "KAPRO_VEN.EQUIPE_VENDA Q ON Q.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA WHERE "
        "M.CODIGO_REPRESENTANTE = :R AND EXISTS (SELECT 1 FROM KAPRO_VEN.EQUIPE_VENDA_MEMBRO U "
        "WHERE U.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND U.USERNAME = :U)";
    // Without a team, any shared one will do. The value compared is the team's code, not its
    // ID_EQUIPE_VENDA, for which EquipeDoUsuario does the lookup.
    if (Numero(equipe) != 0) {
      sql += " AND Q.CODIGO_EQUIPE_VENDA = :Q";
      p.emplace_back("Q", Chave(equipe));
    }
    mensagem =
        "Este representante não existe ou não está relacionado\rcom a Equipe de Venda "
        "informada !";
  } else if (Numero(regiao) != 0) {
    sql =
        "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_FIN.REGIAO_REPRESENTANTE RR WHERE "
        "RR.CODIGO_REPRESENTANTE = :R AND RR.SEQUENCIAL_REGIAO_VENDA = :G AND EXISTS (SELECT 1 "
        "FROM KAPRO_FIN.REGIAO_USUARIO U WHERE U.SEQUENCIAL_REGIAO_VENDA = "
        "RR.SEQUENCIAL_REGIAO_VENDA AND U.USERNAME = :U)";
    // Bound in this branch alone, since the other two texts have no :G.
    p.emplace_back("G", Chave(regiao));
    mensagem =
        "Este representante não está relacionado com pelo a região de venda ou \rnão há "
        "permissões nas região de venda para o usuário ! ";
  } else {
    sql =
        "SELECT /*PRG#270*/ COUNT(*) FROM KAPRO_FIN.REGIAO_REPRESENTANTE RR WHERE "
        "RR.CODIGO_REPRESENTANTE = :R AND EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_USUARIO U WHERE "
        "U.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA AND U.USERNAME = :U)";
    mensagem =
        "Este representante não está relacionado com pelo menos uma região de venda ou "
        "\rnão há permissões nas regiões de venda para o usuário ! ";
  }
  if (Conta(conn, sql, p) > 0) return std::nullopt;
  return Recusa{mensagem};
}

// Returns a team code only if exactly one team fits; none and several both give an empty text.
// With a representative, that person must be in the team too; without one, the user's membership
// decides. DISTINCT counts codes, so two teams with the same code are one result.
std::string EquipeVendaRepresentante(db::Connection& conn, const Variant& representante,
                                     const std::string& usuario) {
  std::string sql =
      "SELECT /*PRG#270*/ DISTINCT Q.CODIGO_EQUIPE_VENDA FROM KAPRO_VEN.EQUIPE_VENDA Q WHERE "
      "EXISTS (SELECT 1 FROM KAPRO_VEN.EQUIPE_VENDA_MEMBRO U WHERE U.ID_EQUIPE_VENDA = "
      "Q.ID_EQUIPE_VENDA AND U.USERNAME = :U)";
  Parametros p{{"U", Variant(usuario)}};
  if (Numero(representante) != 0) {
    sql +=
        " AND EXISTS (SELECT 1 FROM KAPRO_VEN.EQUIPE_VENDA_MEMBRO M WHERE M.ID_EQUIPE_VENDA = "
        "Q.ID_EQUIPE_VENDA AND M.CODIGO_REPRESENTANTE = :R)";
    p.emplace_back("R", Chave(representante));
  }
  const std::vector<Linha> l = Linhas(conn, sql, p);
  return l.size() == 1 ? FormatFloat("0", Numero(l[0][0])) : std::string();
}

// Checks a typed table number: it must not be blocked, and it must belong to the customer or,
// failing that, to the representative. On refusal Motivo is set and the function returns before
// Valor and TipoPreco are filled.
TabelaDigitada ValidaTabelaPreco(db::Connection& conn, const std::string& numero,
                                 const Variant& cliente, const Variant& representante,
                                 const Variant& empresa, bool descentralizada) {
  TabelaDigitada r;
  // The state comes from the latest occurrence of the table; "B" there refuses it. A table without
  // occurrences counts as not blocked, and an older block is lifted by a later occurrence with
  // another state.
  const std::vector<Linha> ocorrencia =
      Linhas(conn,
             "SELECT /*PRG#270*/ O.SITUACAO FROM KAPRO_VEN.OCORRENCIA_TABELA_PRECO O WHERE "
             "O.NUMERO_TABELA = :N AND O.DATA = (SELECT MAX(X.DATA) FROM "
             "KAPRO_VEN.OCORRENCIA_TABELA_PRECO X WHERE X.NUMERO_TABELA = :N)",
             {{"N", Variant(numero)}});
  if (!ocorrencia.empty() && Texto(ocorrencia[0][0]) == "B") {
    r.Motivo = Recusa{"Não é possível realizar esta operação com uma Tabela Bloqueada!"};
    return r;
  }
  // Both halves of the union use this column list, which keeps them compatible and the indexes
  // below valid. Unlike Tabelas, null quantity type and variation are replaced here, by 'I' and 0.
  const std::string colunas =
      "SELECT /*PRG#270*/ T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO, "
      "NVL(T.TIPO_QTDE_NEGOCIADA, 'I'), NVL(T.VARIACAO_UNIDADE_VENDIDA, 0), T.TIPO_PRECO FROM "
      "KAPRO_VEN.TABELA_PRECO T ";
  const std::string empresaFiltro = descentralizada ? " AND T.CODIGO_EMPRESA = :E" : "";
  Parametros p{{"N", Variant(numero)}, {"R", Chave(representante)}, {"C", Chave(cliente)}};
  if (descentralizada) p.emplace_back("E", Chave(empresa));
  // The first half applies only when the customer has no tables of their own, so the two halves
  // exclude each other and UNION ALL cannot repeat a table across them. One own table is enough to
  // shut out the representative's tables. The company filter is appended to both halves, as each
  // has its own WHERE clause.
  const std::vector<Linha> l = Linhas(
      conn,
      colunas +
          "INNER JOIN KAPRO_VEN.TABELA_PRECO_REPRESENTANTE V ON V.SEQUENCIAL_TABELA_PRECO = "
          "T.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :N AND V.CODIGO_REPRESENTANTE = :R "
          "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE_TABELA_PRECO X WHERE X.CODIGO_CLIENTE "
          "= :C)" +
          empresaFiltro + " UNION ALL " + colunas +
          "INNER JOIN KAPRO_FIN.CLIENTE_TABELA_PRECO V ON V.SEQUENCIAL_TABELA_PRECO = "
          "T.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :N AND V.CODIGO_CLIENTE = :C" +
          empresaFiltro,
      p);
  if (l.empty()) {
    r.Motivo = Recusa{"Essa Tabela de Preço não pertence ao Cliente ou ao Representante!"};
    return r;
  }
  r.Valor = Tabela{l[0][0], Texto(l[0][1]), Texto(l[0][2]), Texto(l[0][3]), l[0][4]};
  r.TipoPreco = Texto(l[0][5]);
  return r;
}

// The price table comes from the link between section and customer, so one section can carry
// different tables for different customers. The inner joins mean that a section not linked to the
// customer, or linked without an existing table, gives no result.
std::optional<Secao> SecaoDoCliente(db::Connection& conn, const Variant& cliente,
                                    const Variant& secao) {
  const std::vector<Linha> l = Linhas(
      conn,
      "SELECT /*PRG#270*/ S.DESCRICAO, T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO, "
      "T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA FROM KAPRO_VEN.SECAO_COMERCIAL S INNER "
      "JOIN KAPRO_VEN.SECAO_COMERCIAL_CLIENTE SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL "
      "INNER JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = "
      "SC.SEQUENCIAL_TABELA_PRECO WHERE SC.CODIGO_CLIENTE = :C AND S.ID_SECAO_COMERCIAL = :S",
      {{"C", Chave(cliente)}, {"S", Chave(secao)}});
  if (l.empty()) return std::nullopt;
  return Secao{Texto(l[0][0]), {l[0][1], Texto(l[0][2]), Texto(l[0][3]), Texto(l[0][4]), l[0][5]}};
}

// Here the company is required in any mode, whereas the table lookups above apply it only when
// decentralised. A table without an index, or one of another company, gives no result.
std::optional<Indice> IndiceDaTabela(db::Connection& conn, const std::string& numero,
                                     const Variant& empresa) {
  const std::vector<Linha> l = Linhas(
      conn,
      "SELECT /*PRG#270*/ I.CODIGO_INDICE, I.DESCRICAO FROM KAPRO_FIN.INDICE I INNER JOIN "
      "KAPRO_VEN.TABELA_PRECO T ON T.CODIGO_INDICE = I.CODIGO_INDICE WHERE T.NUMERO_TABELA = :N "
      "AND T.CODIGO_EMPRESA = :E",
      {{"N", Variant(numero)}, {"E", Chave(empresa)}});
  if (l.empty()) return std::nullopt;
  return Indice{Numero(l[0][0]), Texto(l[0][1])};
}

// Collects the discount rights and values for one combination of order data in a single row. The
// rights come from the representative, except PermiteEspecial, which comes from the customer; the
// values are calculated by database functions. If the customer or the representative does not
// exist there is no row, and a default Descontos is returned.
Descontos LeDescontos(db::Connection& conn, const Variant& empresa, const Variant& representante,
                      const Variant& cliente, const Variant& especie, const Variant& condicao,
                      const Variant& categoria, const Variant& emissao) {
  // The state is joined with LEFT JOIN so that a customer with an unregistered UF still gives a
  // row; the SUFRAMA rate is then null, as no destination matches. The SUFRAMA flag needs a
  // registration that is not blank and a validity date not before the issue date; a null date on
  // either side makes the comparison fail and yields 0.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ NVL(R.DESCONTO_PROMOCIONAL, 0), NVL(R.DESCONTO_CONCEDIDO, 0), "
      "NVL(R.DESCONTO_ESPECIAL, 0), NVL(C.PERMITIR_DESCONTO_ESPECIAL, 0), "
      "KAPRO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_PROMOCIONAL(:E, :R, :C, :K, :P), "
      "KAPRO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_ESPECIAL(:E, :R, :C, :K, :P), "
      "KAPRO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_FINANCEIRO(:E, :R, :C, :K, :P), "
      "(SELECT MAX(G.DESCONTO_SUFRAMA) FROM KAPRO_VEN.ITEM_GRUPO_ICMS G WHERE "
      "G.SEQUENCIAL_CATEGORIA_PEDIDO = :G AND G.DESTINO = ES.CODIGO_REGIAO_UF), "
      "CASE WHEN TRIM(C.SUFRAMA) IS NOT NULL AND :D <= C.DATA_VALIDADE_SUFRAMA THEN 1 ELSE 0 END "
      "FROM KAPRO_FIN.CLIENTE C INNER JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = "
      ":R LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = C.UF WHERE C.CODIGO_CLIENTE = :C");
  st->SetParam("E", Variant(Numero(empresa)));
  st->SetParam("R", Variant(Numero(representante)));
  st->SetParam("C", Variant(Numero(cliente)));
  st->SetParam("K", Variant(Numero(especie)));
  st->SetParam("P", Variant(Numero(condicao)));
  st->SetParam("G", Variant(Numero(categoria)));
  // Bound as received, without going through Numero, because the query compares it with a date.
  st->SetParam("D", emissao);
  st->Execute();
  Descontos d;
  if (!st->Next()) return d;
  // Reads a column by its position in the SELECT, from 0 to 8, with null as 0. This matters for
  // the SUFRAMA rate, where MAX over no rows is null.
  auto n = [&](int i) { return st->IsNull(i) ? 0.0 : st->AsFloat(i); };
  d.Promocional = n(0) == 1;
  d.Concedido = n(1) == 1;
  d.Especial = n(2) == 1;
  d.PermiteEspecial = n(3) == 1;
  d.ValorPromocional = n(4);
  d.ValorEspecial = n(5);
  d.Financeiro = n(6);
  d.AliquotaSuframa = n(7);
  d.Suframa = n(8) == 1;
  return d;
}

namespace {

// Writes a code as a plain whole number for use inside SQL text, with no decimal or thousands
// separator to break the statement.
std::string Codigo(double valor) {
  return FormatFloat("0", valor);
}

// The teams the session user belongs to.
const char* const kEquipeDoUsuario =
    "EXISTS (SELECT 1 FROM KAPRO_VEN.EQUIPE_VENDA_MEMBRO U WHERE U.ID_EQUIPE_VENDA = "
    "Q.ID_EQUIPE_VENDA AND U.USERNAME = USER)";

}  // namespace

// Builds the representative search. The text takes no parameters, so the user is the database
// session's USER, whereas RepresentanteDoUsuario receives the user name as an argument. By team,
// region and customer are ignored; otherwise the team is. A code of 0 means no restriction.
// DISTINCT is needed because a representative in several teams or regions would appear several
// times.
std::string SqlPesquisaRepresentante(bool porEquipe, double regiao, double cliente, double equipe) {
  if (porEquipe) {
    std::string sql =
        "SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", R.NOME_FANTASIA \"Nome "
        "Fantasia\", R.RAZAO_SOCIAL \"Razão Social\" FROM KAPRO_FIN.REPRESENTANTE R INNER JOIN "
        "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE INNER JOIN "
        "KAPRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE "
        "INNER JOIN KAPRO_VEN.EQUIPE_VENDA Q ON Q.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA WHERE " +
        std::string(kEquipeDoUsuario);
    if (equipe != 0) sql += " AND Q.CODIGO_EQUIPE_VENDA = " + Codigo(equipe);
    return sql + " ORDER BY 2";
  }
  std::string sql =
      "SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", R.NOME_FANTASIA \"Nome "
      "Fantasia\" FROM KAPRO_FIN.REPRESENTANTE R INNER JOIN KAPRO_VEN.ENTIDADE E ON "
      "E.ID_ENTIDADE = R.ID_ENTIDADE INNER JOIN KAPRO_FIN.REGIAO_REPRESENTANTE RR ON "
      "RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE WHERE EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA "
      "AND RU.USERNAME = USER)";
  if (regiao != 0) sql += " AND RR.SEQUENCIAL_REGIAO_VENDA = " + Codigo(regiao);
  // Keeps the representatives with a valid link to the customer, under the same two exclusion
  // tests as kVinculo.
  if (cliente != 0)
    sql +=
        " AND EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE_REPRESENTANTE L WHERE "
        "L.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND L.CODIGO_CLIENTE = " +
        Codigo(cliente) + " AND L.DATA_EXCLUSAO IS NULL AND L.USUARIO_EXCLUSAO IS NULL)";
  return sql + " ORDER BY 2";
}

// The team table must have the alias Q, because the membership condition refers to it. The code
// listed here is the one EquipeDoUsuario takes.
std::string SqlPesquisaEquipeVenda() {
  return "SELECT /*PRG#270*/ DISTINCT Q.CODIGO_EQUIPE_VENDA \"Código\", Q.DESCRICAO "
         "\"Descrição\" FROM KAPRO_VEN.EQUIPE_VENDA Q WHERE " +
         std::string(kEquipeDoUsuario) + " ORDER BY 2";
}

// Turns a team code into its internal id and description. An unknown code and a team the session
// user is not a member of give the same empty result.
std::optional<EquipeVenda> EquipeDoUsuario(db::Connection& conn, const Variant& codigo) {
  const std::vector<Linha> l =
      Linhas(conn,
             "SELECT /*PRG#270*/ Q.ID_EQUIPE_VENDA, Q.DESCRICAO FROM KAPRO_VEN.EQUIPE_VENDA Q "
             "WHERE Q.CODIGO_EQUIPE_VENDA = :C AND " +
                 std::string(kEquipeDoUsuario),
             {{"C", Chave(codigo)}});
  if (l.empty()) return std::nullopt;
  return EquipeVenda{l[0][0], Texto(l[0][1])};
}

// Lists the customer's own tables or, if there are none, the representative's, the same precedence
// as in ValidaTabelaPreco. The outer brackets around the second branch matter: the cancelled and
// company tests belong to the representative's tables alone and do not narrow the customer's.
std::string SqlPesquisaTabelaPreco(double cliente, double representante, double empresa,
                                   bool descentralizada) {
  const std::string c = Codigo(cliente);
  return "SELECT /*PRG#270*/ T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\" FROM "
         "KAPRO_VEN.TABELA_PRECO T WHERE EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE_TABELA_PRECO X "
         "WHERE X.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND X.CODIGO_CLIENTE = " +
         c +
         ") OR (NOT EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE_TABELA_PRECO X WHERE "
         "X.CODIGO_CLIENTE = " +
         c +
         ") AND NVL(T.CANCELADO, 0) <> 1 AND EXISTS (SELECT 1 FROM "
         "KAPRO_VEN.TABELA_PRECO_REPRESENTANTE X WHERE X.SEQUENCIAL_TABELA_PRECO = "
         "T.SEQUENCIAL_TABELA_PRECO AND X.CODIGO_REPRESENTANTE = " +
         Codigo(representante) + ")" +
         (descentralizada ? " AND T.CODIGO_EMPRESA = " + Codigo(empresa) : std::string()) +
         ") ORDER BY T.NUMERO_TABELA";
}

// Lists the sections linked to the customer. The "Código" column is the id that SecaoDoCliente
// takes, which also looks up the section's price table.
std::string SqlPesquisaSecao(double cliente) {
  return "SELECT /*PRG#270*/ S.DESCRICAO \"Descrição\", S.ID_SECAO_COMERCIAL \"Código\" FROM "
         "KAPRO_VEN.SECAO_COMERCIAL S INNER JOIN KAPRO_VEN.SECAO_COMERCIAL_CLIENTE X ON "
         "X.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL WHERE X.CODIGO_CLIENTE = " +
         Codigo(cliente) + " ORDER BY S.DESCRICAO";
}

// Applies the same rules as CondicoesDoCliente without principais, so the search offers the
// conditions that function would return. The price table is given here by its sequential, not by
// its number.
std::string SqlPesquisaCondicao(double cliente, double empresa, double tabela) {
  std::string naTabela = kNaTabela;
  const std::string marcador = ":NUMERO_TABELA";
  // The shared fragment compares with a bound table number, which this text cannot have, so the
  // marker is replaced by a subquery: for table 42 it selects the number of the table whose
  // sequential is 42. Only the first occurrence is replaced, and replace throws if the marker is
  // not found, so kNaTabela must contain it exactly once.
  naTabela.replace(naTabela.find(marcador), marcador.size(),
                   "(SELECT Z.NUMERO_TABELA FROM KAPRO_VEN.TABELA_PRECO Z WHERE "
                   "Z.SEQUENCIAL_TABELA_PRECO = " +
                       Codigo(tabela) + ")");
  return "SELECT /*PRG#270*/ DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO "
         "\"Código\" FROM KAPRO_FIN.CLIENTE C INNER JOIN KAPRO_FIN.CONDICAO_SITUACAO S ON "
         "S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE INNER JOIN "
         "KAPRO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
         "S.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE C.CODIGO_CLIENTE = " +
         Codigo(cliente) +
         " AND (S.CODIGO_EMPRESA IS NULL OR S.CODIGO_EMPRESA = " + Codigo(empresa) + ") AND " +
         kComParcelas + " AND " + naTabela + " ORDER BY 2";
}

// The meaning of codigo follows doCliente: a customer code if true, a representative code if
// false. The permission for the condition is tested even when the condition is 0, whereas
// ValidaEspecieCobranca skips that test. A TIPO outside the five translated ones is shown as
// stored.
std::string SqlPesquisaEspecie(double condicao, bool doCliente, double codigo) {
  return std::string(
             "SELECT /*PRG#270*/ DISTINCT E.DESCRICAO \"Descrição\", E.ID_ESPECIE_COBRANCA "
             "\"Código\", CASE E.TIPO WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN "
             "'CH' THEN 'Cheque-Pré' WHEN 'AV' THEN 'À Vista' WHEN 'CT' THEN 'Cartão de Crédito' "
             "ELSE E.TIPO END \"Tipo\" FROM KAPRO_FIN.ESPECIE_COBRANCA E INNER JOIN ") +
         (doCliente ? "KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE X ON X.ID_ESPECIE_COBRANCA = "
                      "E.ID_ESPECIE_COBRANCA WHERE X.CODIGO_CLIENTE = "
                    : "KAPRO_FIN.ESPECIE_COBRANCA_REPRES X ON X.ID_ESPECIE_COBRANCA = "
                      "E.ID_ESPECIE_COBRANCA WHERE X.CODIGO_REPRESENTANTE = ") +
         Codigo(codigo) +
         " AND KAPRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA, " +
         Codigo(condicao) + ") = 1 ORDER BY 2";
}

}  // namespace kapro::pedido
