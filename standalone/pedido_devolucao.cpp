/*
 * Holds the queries, checks and writes behind an order that comes from a return. The lookups and
 * checks read the database and report through an optional, a list, a bool or a refusal text,
 * leaving messages and decisions to the caller. The writes add returned products to an order,
 * delete an order with its dependent rows, and group orders under a new load list. Nothing is
 * remembered between calls: each function works from its arguments and the connection, and
 * GeraRomaneio also takes its orders from the rows of KAPRO.CLAUSULA_IN under key 0, which must be
 * in place before it runs.
 */
#include "standalone/pedido_devolucao.h"

#include "core/format.h"
#include "framework/db/helpers.h"
#include "sales/itens/item_pedido_regras.h"
#include "sales/pedido_cabecalho.h"

namespace kapro::avulsa {

namespace {

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// A missing key becomes 0 rather than null. This matters in comparisons such as <>, where Oracle
// would match no row against a null.
Variant Chave(const Variant& v) {
  return v.IsNullOrEmpty() ? Variant(0.0) : ValorChave(v);
}

using Linha = std::vector<Variant>;

// Reads the whole result into memory before returning. Values keep the order of the SELECT list,
// so callers index them by position, and changing a column list means changing the indexes too.
std::vector<Linha> Linhas(db::Connection& conn, const std::string& sql,
                          const std::vector<std::pair<const char*, Variant>>& p) {
  auto st = conn.Prepare(sql);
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

// Table and column names cannot be bound as parameters, so they are joined into the text; the two
// callers pass fixed literals. The inner join makes an entity without a row in that table come
// back as nullopt, the same as an unknown entity.
std::optional<Entidade> DaEntidade(db::Connection& conn, const char* tabela, const char* codigo,
                                   const Variant& entidade) {
  const auto l = Linhas(conn,
                        std::string("SELECT /*PRG #5122*/ X.") + codigo +
                            ", E.FANTASIA FROM KAPRO_VEN.ENTIDADE E INNER JOIN " + tabela +
                            " X ON X.ID_ENTIDADE = E.ID_ENTIDADE WHERE E.CODIGO_ENTIDADE = :E",
                        {{"E", Chave(entidade)}});
  if (l.empty()) return std::nullopt;
  return Entidade{l[0][0], Texto(l[0][1])};
}

}  // namespace

// PedidoNoDia, ClienteBloqueado and ClienteDoRepresentante return a bare bool and show no message
// themselves.
const char* const kPedidoNoDia =
    "Já existe pedido para este Cliente nesta mesma data! Deseja continuar?";
const char* const kClienteBloqueado =
    "Não é possível realizar esta operação com um Cliente Bloqueado!";
const char* const kClienteNaoERepresentante = "Esse Cliente não é desse Representante!";

// A company without a parameters row gets the defaults of ParametrosPedido. The two flags are on
// for exactly 1; any other value, null included, reads as off.
ParametrosPedido LeParametrosPedido(db::Connection& conn, const Variant& empresa) {
  ParametrosPedido p;
  const auto l = Linhas(conn,
                        "SELECT /*PRG #5122*/ NVL(FILTRO_CATEGORIA_PEDIDO, 0), "
                        "FILTRO_DIGITACAO_PEDIDO, NVL(TABELA_PRECO_DESCENTRALIZADA, 0), SQ_PEDIDO, "
                        "NVL(HABILITA_CRITERIO_FATURAMENTO, 0) FROM KAPRO_VEN.PARAMETROS "
                        "WHERE CODIGO_EMPRESA = :E",
                        {{"E", Chave(empresa)}});
  if (l.empty()) return p;
  p.FiltroCategoria = static_cast<int>(Numero(l[0][0]));
  p.FiltroDigitacao = Texto(l[0][1]);
  p.TabelaDescentralizada = Numero(l[0][2]) == 1;
  p.SequenciaPedido = Texto(l[0][3]);
  p.CriterioFaturamento = Numero(l[0][4]) == 1;
  return p;
}

// Null permissions read as 0, and a user without an employee row gets a default PermissaoPedido.
PermissaoPedido LePermissao(db::Connection& conn) {
  const auto l = Linhas(conn,
                        "SELECT /*PRG #5122*/ NVL(VISUALIZAR_PEDIDOS, 0), NVL(ALTERAR_PEDIDOS, 0) "
                        "FROM KAPRO_RH.FUNCIONARIO WHERE UPPER(USERNAME) LIKE UPPER(:U)",
                        {{"U", Variant(UsuarioBanco(conn))}});
  if (l.empty()) return {};
  return {static_cast<int>(Numero(l[0][0])), static_cast<int>(Numero(l[0][1]))};
}

// The path runs from employee to entity to representative, and both joins are inner: a user whose
// employee record has no entity, or whose entity is not a representative, gives nullopt.
std::optional<RepresentanteUsuario> RepresentanteConectado(db::Connection& conn) {
  const auto l = Linhas(conn,
                        "SELECT /*PRG #5122*/ E.CODIGO_ENTIDADE, R.CODIGO_REPRESENTANTE, "
                        "E.FANTASIA, R.TIPO_AGENTE FROM KAPRO_RH.FUNCIONARIO F INNER JOIN "
                        "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE INNER JOIN "
                        "KAPRO_FIN.REPRESENTANTE R ON R.ID_ENTIDADE = E.ID_ENTIDADE WHERE "
                        "UPPER(F.USERNAME) = UPPER(:U)",
                        {{"U", Variant(UsuarioBanco(conn))}});
  if (l.empty()) return std::nullopt;
  return RepresentanteUsuario{l[0][0], l[0][1], Texto(l[0][2]), Texto(l[0][3])};
}

std::optional<Entidade> ClienteDaEntidade(db::Connection& conn, const Variant& entidade) {
  return DaEntidade(conn, "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE", entidade);
}

std::optional<Entidade> RepresentanteDaEntidade(db::Connection& conn, const Variant& entidade) {
  return DaEntidade(conn, "KAPRO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", entidade);
}

// Two conditions must hold. The category must be among those the filter allows for the
// representative or client, and it must be open to the company: PERMISSAO_EMPRESA null or 0 opens
// it to all companies, any other value needs a row for this one in CATEGORIA_PEDIDO_EMPRESA. The
// second query is skipped when the first condition fails.
bool CategoriaPermitida(db::Connection& conn, int filtro, const Variant& representante,
                        const Variant& cliente, const Variant& empresa, const Variant& categoria) {
  if (pedido::CategoriasDoFiltro(conn, filtro, representante, cliente, categoria).empty())
    return false;
  return Numero(conn.SelectValue(
             "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.CATEGORIA_PEDIDO G WHERE "
             "G.SEQUENCIAL_CATEGORIA_PEDIDO = :G AND (NVL(G.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS "
             "(SELECT 1 FROM KAPRO_VEN.CATEGORIA_PEDIDO_EMPRESA X WHERE "
             "X.SEQUENCIAL_CATEGORIA_PEDIDO = G.SEQUENCIAL_CATEGORIA_PEDIDO AND X.CODIGO_EMPRESA = "
             ":E))",
             {Chave(categoria), Chave(empresa)})) > 0;
}

// The text follows the filter number: 0 speaks of the agent, 1 of the client, and all other values
// of both.
std::string CategoriaInvalida(int filtro) {
  switch (filtro) {
    case 0:
      return "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do "
             "Pedido!";
    case 1:
      return "Esta não é uma Categoria válida para o Cliente, ou não permitida para a Empresa do "
             "Pedido!!";
    default:
      return "Esta não é uma Categoria válida para o Agente/Cliente, ou não permitida para a "
             "Empresa do Pedido!!";
  }
}

// The number is compared as exact text, so "01" does not find "1". The first match wins, and
// nullopt means the table is not among those of the representative.
std::optional<Variant> TabelaDoRepresentante(db::Connection& conn, const std::string& numero,
                                             const Variant& representante, const Variant& empresa,
                                             bool descentralizada) {
  for (const pedido::Tabela& t :
       pedido::TabelasDoRepresentante(conn, representante, empresa, descentralizada))
    if (t.Numero == numero) return t.Sequencial;
  return std::nullopt;
}

std::optional<TabelaPreco> TabelaDoNumero(db::Connection& conn, const std::string& numero,
                                          const Variant& empresa, bool descentralizada) {
  std::string sql =
      "SELECT /*PRG #5122*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO FROM KAPRO_VEN.TABELA_PRECO "
      "WHERE NUMERO_TABELA = :N";
  std::vector<std::pair<const char*, Variant>> p{{"N", Variant(numero)}};
  // The company is bound only together with its condition, so the parameter list keeps matching
  // the names in the SQL.
  if (descentralizada) {
    sql += " AND CODIGO_EMPRESA = :E";
    p.emplace_back("E", Chave(empresa));
  }
  // One number can belong to several tables; the ordering makes the one with the lowest sequence
  // win, so the answer is the same at each call.
  const auto l = Linhas(conn, sql + " ORDER BY SEQUENCIAL_TABELA_PRECO", p);
  if (l.empty()) return std::nullopt;
  return TabelaPreco{l[0][0], Texto(l[0][1])};
}

// Takes the first table in the order TabelasDoCliente delivers, so a change of order there changes
// the table chosen here.
std::optional<std::pair<std::string, std::string>> TabelaDoCliente(db::Connection& conn,
                                                                   const Variant& cliente,
                                                                   const Variant& empresa,
                                                                   bool descentralizada) {
  const auto tabelas = pedido::TabelasDoCliente(conn, cliente, empresa, descentralizada);
  if (tabelas.empty()) return std::nullopt;
  return std::pair{tabelas[0].Numero, tabelas[0].Descricao};
}

// The conditions hang on the client's situation, not on the client. A client without a situation,
// or a situation without conditions, gives an empty list.
std::vector<CondicaoPagamento> CondicoesDaSituacao(db::Connection& conn, const Variant& cliente) {
  std::vector<CondicaoPagamento> r;
  for (const Linha& l :
       Linhas(conn,
              "SELECT /*PRG #5122*/ DISTINCT CP.SEQUENCIAL_CONDICAO_PAGAMENTO, "
              "CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO FROM KAPRO_FIN.CLIENTE C INNER JOIN "
              "KAPRO_FIN.CONDICAO_SITUACAO S ON S.SEQUENCIAL_SITUACAO_CLIENTE = "
              "C.SEQUENCIAL_SITUACAO_CLIENTE INNER JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP ON "
              "CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE "
              "C.CODIGO_CLIENTE = :C ORDER BY CP.CODIGO_CONDICAO_PAGAMENTO",
              {{"C", Chave(cliente)}}))
    r.push_back({l[0], l[1], Texto(l[2])});
  return r;
}

// Here nullopt means accepted and a text means refused. doCliente switches table, key and message
// together; they must stay in step, since :D stands for the client in one query and the
// representative in the other.
std::optional<std::string> RecusaEspecie(db::Connection& conn, const Variant& especie,
                                         bool doCliente, const Variant& cliente,
                                         const Variant& representante) {
  const double achou = Numero(conn.SelectValue(
      doCliente ? "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE "
                  "ID_ESPECIE_COBRANCA = :E AND CODIGO_CLIENTE = :D"
                : "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA_REPRES WHERE "
                  "ID_ESPECIE_COBRANCA = :E AND CODIGO_REPRESENTANTE = :D",
      {Chave(especie), Chave(doCliente ? cliente : representante)}));
  if (achou > 0) return std::nullopt;
  return doCliente ? "Essa Espécie de Pagamento não é autorizada para este Cliente!"
                   : "Essa Espécie de Pagamento não é desse Representante!";
}

// Quantidade counts all the species of the client, while Padrao is filled only when exactly one is
// marked as default.
EspeciesCliente EspeciesDoCliente(db::Connection& conn, const Variant& cliente) {
  EspeciesCliente r;
  int padroes = 0;
  for (const Linha& l : Linhas(conn,
                               "SELECT /*PRG #5122*/ ID_ESPECIE_COBRANCA, NVL(PADRAO, 0) FROM "
                               "KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C",
                               {{"C", Chave(cliente)}})) {
    ++r.Quantidade;
    if (Numero(l[1]) == 1) {
      ++padroes;
      r.Padrao = l[0];
    }
  }
  // With two defaults the loop has kept the last one read, which depends on row order, so the
  // choice is dropped. Three species with two defaults give Quantidade 3 and an empty Padrao.
  if (padroes != 1) r.Padrao = Variant();
  return r;
}

// The day is the database server's, so a wrong clock on the workstation does not matter, and TRUNC
// ignores the time. The order being edited is left out; a new order without a key excludes 0, so
// the client's other orders of the day still count.
bool PedidoNoDia(db::Connection& conn, const Variant& cliente, const Variant& pedido) {
  const TDateTime hoje = DataServidor(conn);
  return Numero(conn.SelectValue(
             "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE CODIGO_CLIENTE = :C AND "
             "TRUNC(DATA_EMISSAO) = TRUNC(:D) AND SEQUENCIAL_PEDIDO <> :P",
             {Chave(cliente), Variant(hoje), Chave(pedido)})) > 0;
}

// The latest history entry decides, and the greatest id breaks a tie on the same date. A "B"
// followed by a later entry of another type is therefore not blocked, nor is a client without
// history.
bool ClienteBloqueado(db::Connection& conn, const Variant& cliente) {
  const auto l =
      Linhas(conn,
             "SELECT /*PRG #5122*/ TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE "
             "CODIGO_CLIENTE = :C ORDER BY DATA DESC, ID_HISTORICO_BLOQUEIO_CLIENTE DESC",
             {{"C", Chave(cliente)}});
  return !l.empty() && Texto(l[0][0]) == "B";
}

// A link with an exclusion date has ended and does not count, even though its row remains.
bool ClienteDoRepresentante(db::Connection& conn, const Variant& cliente,
                            const Variant& representante) {
  return Numero(conn.SelectValue(
             "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_FIN.CLIENTE_REPRESENTANTE WHERE "
             "CODIGO_CLIENTE = :C AND CODIGO_REPRESENTANTE = :R AND DATA_EXCLUSAO IS NULL",
             {Chave(cliente), Chave(representante)})) > 0;
}

// USER is the Oracle session's own user, so no parameter is bound. EXISTS lists a team once even
// if the user has several member rows in it.
std::vector<EquipeUsuario> EquipesDoUsuario(db::Connection& conn) {
  std::vector<EquipeUsuario> r;
  for (const Linha& l : Linhas(conn,
                               "SELECT /*PRG #5122*/ Q.CODIGO_EQUIPE_VENDA, Q.ID_EQUIPE_VENDA, "
                               "Q.DESCRICAO FROM KAPRO_VEN.EQUIPE_VENDA Q WHERE EXISTS (SELECT 1 "
                               "FROM KAPRO_VEN.EQUIPE_VENDA_MEMBRO U WHERE U.ID_EQUIPE_VENDA = "
                               "Q.ID_EQUIPE_VENDA AND U.USERNAME = USER) ORDER BY "
                               "Q.CODIGO_EQUIPE_VENDA",
                               {}))
    r.push_back({l[0], l[1], Texto(l[2])});
  return r;
}

bool RepresentanteDaRegiao(db::Connection& conn, const Variant& representante,
                           const Variant& regiao, bool doUsuario) {
  std::string sql =
      "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_FIN.REGIAO_REPRESENTANTE RR WHERE "
      "RR.CODIGO_REPRESENTANTE = :R AND RR.SEQUENCIAL_REGIAO_VENDA = :G";
  // Narrows the check to regions the connected user also holds. The added text has no bind names,
  // so the same two values serve both forms.
  if (doUsuario)
    sql +=
        " AND EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_USUARIO U WHERE U.SEQUENCIAL_REGIAO_VENDA = "
        "RR.SEQUENCIAL_REGIAO_VENDA AND U.USERNAME = USER)";
  return Numero(conn.SelectValue(sql, {Chave(representante), Chave(regiao)})) > 0;
}

int SecoesDoCliente(db::Connection& conn, const Variant& cliente) {
  return static_cast<int>(Numero(conn.SelectValue(
      "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.SECAO_COMERCIAL_CLIENTE WHERE CODIGO_CLIENTE "
      "= :C",
      {Chave(cliente)})));
}

// Either Recusa is filled and the price fields keep their defaults, or Recusa is empty and they
// are set. Prices are compared after item::ArredondaValor with 2, so differences it removes do not
// cause a refusal.
PrecoConferido ConferePrecoTabela(double unitario, const std::string& codigoProduto,
                                  const pedido::LinhaPreco& l) {
  PrecoConferido r;
  auto c = [](double v) { return item::ArredondaValor(2, v); };
  // Only fills in the refusal, naming the limit that was broken; the caller of the lambda must
  // still return.
  auto menor = [&](double limite) {
    r.Recusa = "Valor unitário não pode ser menor que " + FormatFloat("0.00", limite) + " !";
  };
  const double valor = c(unitario);
  if (l.TabelaPrecoBase != 0) {
    // A product absent from the base table is refused whatever its price, before the base price is
    // looked at.
    if (l.SequencialProdutoBase.IsNullOrEmpty()) {
      r.Recusa = "O Produto " + codigoProduto + " não está informado na Tabela Base " +
                 l.NumeroTabelaBase + " .Verifique!";
      return r;
    }
    // Below the base price, a released price takes precedence over a promotion, and a promotion
    // over the base. With base 10.00, promotion 9.00 and nothing released, 9.50 passes and 8.50 is
    // refused with limit 9.00. With 9.80 released as well, 9.50 is refused with limit 9.80,
    // because the promotion is no longer consulted.
    if (c(l.PrecoBase) > valor) {
      if (l.PrecoLiberado <= 0) {
        if (l.PrecoPromocao <= 0)
          menor(l.PrecoBase);
        else if (valor < c(l.PrecoPromocao))
          menor(l.PrecoPromocao);
      } else if (valor < c(l.PrecoLiberado)) {
        menor(l.PrecoLiberado);
      }
      if (r.Recusa) return r;
    }
  } else if (valor < c(l.PrecoMinimo)) {
    menor(l.PrecoMinimo);
    return r;
  }
  // Both values come from PrecoMinimo, also when the check above ran against the base table.
  r.ValorUnitarioTabela = r.ValorUnitarioMinimo = l.PrecoMinimo;
  r.PesoMinimoNegociado = l.PesoMinimoNegociado;
  return r;
}

// For type "U" the gross weight joins the product: 10 units of 2.5 at 4.00 give 100.00. For other
// types the weight is ignored, and 10 at 4.00 give 40.00.
double ValorTotalItem(double quantidade, double unitario, const std::string& tipoUnidade,
                      double pesoBruto) {
  return item::ArredondaValor(
      2, tipoUnidade == "U" ? quantidade * pesoBruto * unitario : quantidade * unitario);
}

// Returns false and inserts nothing when the product is already in the order, so an order gets one
// item per product this way. It opens no transaction of its own, unlike the deletes below.
bool InsereItemDevolvido(db::Connection& conn, const Variant& pedido, data::DataSet& d,
                         bool refaturamento) {
  // A column the data set does not have reads as an empty value instead of failing, so data sets
  // with different column sets can be passed.
  auto campo = [&d](const char* nome) {
    const data::Field* f = d.FindField(nome);
    return f ? f->Value() : Variant();
  };
  const Variant produto = campo("SEQUENCIAL_PRODUTO");
  if (Numero(conn.SelectValue("SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                              "SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_PRODUTO = :S",
                              {Chave(pedido), Chave(produto)})) > 0)
    return false;
  const std::string tipo = Texto(campo("TIPO_UNIDADE_MEDIDA"));
  const Variant unidadeFaturamento = campo("UNIDADE_MEDIDA_FATURAMENTO");
  // The quantity follows the unit type: boxes for "U", the plain quantity otherwise.
  const Variant quantidade = tipo == "U" ? campo("QUANTIDADE_CAIXAS") : campo("QUANTIDADE");
  // Without a billing unit the item goes in at price 0, which PossuiItemSemValor later reports.
  const Variant unitario =
      Texto(unidadeFaturamento).empty() ? Variant(0.0) : Variant(Numero(campo("valor_unitario")));
  // Product code and the loading permission come from the product register, not from the returned
  // row. The table price is kept just when refaturamento is true; otherwise it is stored as null.
  conn.ExecSQL(
      "INSERT INTO /*PRG #5122*/ KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
      "CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE, "
      "MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA, EXPEDIDO, UNIDADE_MEDIDA_FATURAMENTO, "
      "VALOR_UNITARIO_FATURAMENTO, QUANTIDADE_FATURAMENTO, VALOR_UNITARIO_TABELA) SELECT "
      "KAPRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :P, R.CODIGO_PRODUTO, R.SEQUENCIAL_PRODUTO, :Q, :V, :T, "
      "'B', R.PERMITE_CARREGAR_PRODUCAO_DIA, 1, :UF, :VF, :QF, :VT FROM KAPRO_VEN.PRODUTO R "
      "WHERE R.SEQUENCIAL_PRODUTO = :S",
      {Chave(pedido), Variant(Numero(quantidade)), unitario, Variant(tipo), unidadeFaturamento,
       campo("VALOR_UNITARIO_FATURAMENTO"), campo("QUANTIDADE_FATURAMENTO"),
       refaturamento ? campo("VALOR_UNITARIO_TABELA") : Variant(), Chave(produto)});
  return true;
}

// Returns false and leaves the order alone while it still has an item. Otherwise the link to this
// return goes first and the order after it, since the link refers to the order; the single commit
// makes both deletions take effect together.
bool ExcluiPedidoSemItens(db::Connection& conn, const Variant& pedido, const Variant& idDevolucao) {
  if (Numero(conn.SelectValue(
          "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
          {Chave(pedido)})) > 0)
    return false;
  db::Transaction t(conn);
  conn.ExecSQL(
      "DELETE FROM /*PRG #5122*/ KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = "
      ":P AND ID_DEVOLUCAO_PEDIDO = :D",
      {Chave(pedido), Chave(idDevolucao)});
  conn.ExecSQL("DELETE FROM /*PRG #5122*/ KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
               {Chave(pedido)});
  t.Commit();
  return true;
}

// A null price counts as 0, and negative prices count as well.
bool PossuiItemSemValor(db::Connection& conn, const Variant& pedido) {
  return Numero(conn.SelectValue(
             "SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = "
             ":P AND NVL(VALOR_UNITARIO, 0) <= 0",
             {Chave(pedido)})) > 0;
}

// Deletes without looking at the order's contents. Items and links refer to the order, so they go
// first. Unlike ExcluiPedidoSemItens, the links to all returns are removed, not just one.
void ExcluiPedido(db::Connection& conn, const Variant& pedido) {
  db::Transaction t(conn);
  conn.ExecSQL("DELETE FROM /*PRG #5122*/ KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
               {Chave(pedido)});
  conn.ExecSQL(
      "DELETE FROM /*PRG #5122*/ KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = "
      ":P",
      {Chave(pedido)});
  conn.ExecSQL("DELETE FROM /*PRG #5122*/ KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
               {Chave(pedido)});
  t.Commit();
}

// The result is the new list's sequence, or 0 when none of the selected orders exists any more;
// the caller has to tell the two apart.
double GeraRomaneio(db::Connection& conn, const CargaDevolucao& c) {
  // No load list for orders that are all gone.
  if (Numero(conn.SelectValue("SELECT /*PRG #5122*/ COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE "
                              "SEQUENCIAL_PEDIDO IN (SELECT L.NUMERO FROM KAPRO.CLAUSULA_IN L "
                              "WHERE L.CHAVE = 0)")) == 0)
    return 0;
  // Drawn before the transaction opens. An Oracle sequence does not roll back, so a failure
  // further on leaves a gap in the numbers.
  const double romaneio = ProximoSequencial(conn, "Kapro_Ven.SQ_Romaneio");
  db::Transaction t(conn);
  // :R appears twice but has one value in the list, so sequence and visible number are always
  // equal. The remaining values follow the order in which their names first appear.
  conn.ExecSQL(
      "INSERT INTO /*PRG #5122*/ KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, "
      "CODIGO_EMPRESA, DATA, DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, OBSERVACOES, "
      "PLACA_VEICULO, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA, LIBERADO) VALUES (:R, :R, :E, "
      "SYSDATE, :S, :G, :U, :O, :PL, :L, :T, 1)",
      {Variant(romaneio), c.Empresa, c.DataSaida, c.Regiao, Variant(UsuarioBanco(conn)),
       Variant(c.Observacoes), Variant(c.Placa), Variant(c.Lacre), c.Transportadora});
  // Uses the same selection as the count above, so CLAUSULA_IN must not change in between. An
  // order already on another list moves to this one, and its loading position restarts at 0.
  // Sharing the transaction with the insert keeps a list from being stored without its orders.
  conn.ExecSQL(
      "UPDATE /*PRG #5122*/ KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 0, SEQUENCIAL_ROMANEIO = :R "
      "WHERE SEQUENCIAL_PEDIDO IN (SELECT L.NUMERO FROM KAPRO.CLAUSULA_IN L WHERE L.CHAVE = 0)",
      {Variant(romaneio)});
  t.Commit();
  return romaneio;
}

}  // namespace kapro::avulsa
