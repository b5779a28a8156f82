/*
 * Fills a new order row with defaults and, before an order is stored, runs it through a numbered
 * chain of checks. VerificaPedido runs PrimeiraEtapa and then SegundaEtapa; each check returns a
 * Recusa (message, dialog kind, control to focus) or nothing, and the first refusal ends the
 * chain. The checks also write to the row, so their order matters: region, price table and payment
 * condition are resolved early and read by later steps. Contexto carries the form's settings and
 * callbacks in, and the duplicate-order flag and registry letter back out. Statements run on the
 * caller's connection without a commit here.
 */
#include "sales/lista/gravacao_pedido.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/regras_avisos.h"
#include "sales/pedido_cabecalho.h"

namespace kapro::gravacao_pedido {

namespace {

using Parametros = std::vector<std::pair<const char*, Variant>>;
using Linha = std::vector<Variant>;

// Binds by name and skips names the statement lacks, so callers can pass one parameter list to SQL
// whose conditions vary. The rows are copied into memory, with values in SELECT order, so callers
// address columns by position: changing a column list means changing the indexes too.
std::vector<Linha> Linhas(db::Connection& conn, const std::string& sql, const Parametros& p) {
  auto st = conn.Prepare(sql);
  for (const auto& [nome, valor] : p)
    if (st->FindParam(nome) >= 0) st->SetParam(nome, valor);
  st->Execute();
  std::vector<Linha> linhas;
  while (st->Next()) {
    Linha l;
    for (int i = 0; i < st->ColumnCount(); ++i) l.push_back(st->Value(i));
    linhas.push_back(std::move(l));
  }
  return linhas;
}

// True when the query gives at least one row; the content of the row does not matter, hence the
// SELECT 1 of the callers.
bool Existe(db::Connection& conn, const std::string& sql, const Parametros& p) {
  return !Linhas(conn, sql, p).empty();
}

// Null, empty text and 0 cannot be told apart after this call. Where the difference matters, the
// callers test IsNullOrEmpty first.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Strips spaces and tabs only. A text made of nothing else becomes empty, which is how a blank
// series or sequence name is recognised.
std::string Trim(const std::string& s) {
  const auto inicio = s.find_first_not_of(" \t");
  if (inicio == std::string::npos) return std::string();
  return s.substr(inicio, s.find_last_not_of(" \t") - inicio + 1);
}

// The first `n` characters of a UTF-8 text.
std::string Inicio(const std::string& s, size_t n) {
  // Counts characters, not bytes: after each lead byte the inner loop skips the continuation bytes
  // (10xxxxxx), so a letter is not cut in half. For "AÇO" and n = 2 it takes 1 byte for A and 2
  // for Ç, and returns the 3 bytes of "AÇ".
  size_t i = 0;
  for (size_t c = 0; i < s.size() && c < n; ++c) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// Turns an empty key into 0. In SQL a comparison with NULL is not true, while 0 can be compared
// and simply matches no row unless a row really holds 0.
Variant Chave(const Variant& v) {
  return v.IsNullOrEmpty() ? Variant(0.0) : ValorChave(v);
}

// Numbers lose their decimals for messages, 12.0 giving "12"; other values pass as text.
std::string Cod(const Variant& v) {
  return v.IsNumeric() ? FormatFloat("0", v.AsFloat()) : Txt(v);
}

// A field of the row; Null when the data set has no such field.
Variant V(data::DataSet& p, const char* nome) {
  // A missing field and an empty field look alike to the callers. Checks that must tell them apart
  // call FindField themselves, as TabelaPreco does.
  data::Field* f = p.FindField(nome);
  return f ? f->Value() : Variant();
}

// Does nothing when the data set lacks the field, so the same checks serve data sets with
// different columns. A misspelt name is therefore not reported.
void Poe(data::DataSet& p, const char* nome, const Variant& valor) {
  if (data::Field* f = p.FindField(nome)) f->SetValue(valor);
}

bool Inserindo(data::DataSet& p) {
  return p.State() == data::DataSetState::Insert;
}

// Null equals empty text, but null does not equal 0: a field going from null to 0 counts as
// changed. Numbers are compared by value, so 1 and 1.0 are equal, and the rest is compared as
// text.
bool Iguais(const Variant& a, const Variant& b) {
  if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() && b.IsNullOrEmpty();
  if (a.IsNumeric() && b.IsNumeric()) return a.AsFloat() == b.AsFloat();
  return a.AsString() == b.AsString();
}

// The field's value differs from the one before editing; an inserted row has none before.
bool Mudou(data::DataSet& p, const char* nome) {
  // The missing-field test comes first, so a field the data set lacks counts as unchanged even on
  // an inserted row.
  data::Field* f = p.FindField(nome);
  if (!f) return false;
  if (Inserindo(p)) return true;
  return !Iguais(f->OldValue(), f->Value());
}

// Reads one column of the company's row in the sales parameters. Callers mostly wrap it in Num or
// Txt, so a missing row acts as 0 or as empty text.
Variant Parametro(db::Connection& conn, double empresa, const char* coluna) {
  return BuscaValorCampo(conn, "KAPRO_VEN.PARAMETROS", coluna, "CODIGO_EMPRESA", "",
                         Variant(empresa));
}

// Reads one column of the employee row of the connected database user, for the permission flags.
Variant DoUsuario(db::Connection& conn, const char* coluna) {
  return BuscaValorCampo(conn, "KAPRO_RH.FUNCIONARIO", coluna, "USERNAME", "",
                         Variant(UsuarioBanco(conn)));
}

// The day comes from the server and not from the workstation clock. TDateTime counts days with the
// time as a fraction, so floor leaves midnight: 45000.75 becomes 45000.
TDateTime Hoje(db::Connection& conn) {
  return TDateTime(std::floor(DataServidor(conn).Value));
}

// The latest block-history row of the customer: latest DATA, then the highest id.
Linha UltimoBloqueio(db::Connection& conn, const Variant& cliente) {
  // Only the newest row decides whether a customer is blocked: a "B" followed by a later row of
  // another type no longer counts. The id breaks ties between rows with the same date. The result
  // is {TIPO, TIPO_MOTIVO}, or an empty row without history, so callers test empty() before
  // indexing.
  const std::vector<Linha> l =
      Linhas(conn,
             "SELECT /*PRG #0263*/ H.TIPO, H.TIPO_MOTIVO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE "
             "H WHERE H.CODIGO_CLIENTE = :C ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO_CLIENTE "
             "DESC",
             {{"C", Chave(cliente)}});
  return l.empty() ? Linha{} : l[0];
}

// The representative as the region and team tables know him: his entity code.
Variant EntidadeRepresentante(data::DataSet& p) {
  // Falls back to the representative code when the row has no entity code, or no such field.
  const Variant e = V(p, "CODIGO_ENTIDADE_REPRESENTANTE");
  return e.IsNullOrEmpty() ? V(p, "CODIGO_REPRESENTANTE") : e;
}

Recusa Falha(std::string mensagem, Dialogo tipo, std::string foco = {}) {
  Recusa r;
  r.Mensagem = std::move(mensagem);
  r.Tipo = tipo;
  r.Foco = std::move(foco);
  return r;
}

std::optional<Recusa> Endereco(db::Connection& conn, const Variant& cliente) {
  // Keeps the message of the shared address check and only maps its error flag to the kind of
  // dialog.
  if (auto r = pedido::VerificaEnderecoCliente(conn, cliente))
    return Falha(r->Mensagem, r->Erro ? Dialogo::Erro : Dialogo::Aviso);
  return std::nullopt;
}

// Check 3: the order's items without an ICMS treatment for the new category and destination.
std::optional<Recusa> GruposIcms(db::Connection& conn, data::DataSet& p) {
  // The destination is the state region held in the row or, when that is empty, the one of the
  // customer's state.
  Variant destino = V(p, "CODIGO_REGIAO_UF");
  if (destino.IsNullOrEmpty())
    destino = conn.SelectValue(
        "SELECT /*PRG #0263*/ E.CODIGO_REGIAO_UF FROM KAPRO_FIN.CLIENTE C INNER JOIN "
        "KAPRO_MAT.ESTADO E ON E.UF = C.UF WHERE C.CODIGO_CLIENTE = :C",
        {Chave(V(p, "CODIGO_CLIENTE"))});
  const Variant categoria = V(p, "SEQUENCIAL_CATEGORIA_PEDIDO");
  std::string itens, grupo;
  // NOT EXISTS keeps the items whose product group has no treatment for this exact pair of
  // destination and category, so an order without items passes.
  for (const Linha& l :
       Linhas(conn,
              "SELECT /*PRG #0263*/ PR.CODIGO_PRODUTO, PR.NOME, PR.SEQUENCIAL_GRUPO_ICMS FROM "
              "KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
              "I.CODIGO_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :P AND NOT EXISTS (SELECT 1 FROM "
              "KAPRO_VEN.ITEM_GRUPO_ICMS G WHERE G.SEQUENCIAL_GRUPO_ICMS = "
              "PR.SEQUENCIAL_GRUPO_ICMS AND G.DESTINO = :D AND G.SEQUENCIAL_CATEGORIA_PEDIDO = "
              ":G) ORDER BY I.SEQUENCIAL_ITEM",
              {{"P", Chave(V(p, "SEQUENCIAL_PEDIDO"))},
               {"D", Chave(destino)},
               {"G", Chave(categoria)}})) {
    // One line per product, with the name cut to 20 characters to keep the box readable. `grupo`
    // is overwritten in each pass, so the message shows the group of the last item listed.
    itens += "\n" + Cod(l[0]) + " " + Inicio(Txt(l[1]), 20);
    grupo = Cod(l[2]);
  }
  if (itens.empty()) return std::nullopt;
  return Falha(
      "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a "
      "categoria " +
          Cod(categoria) + " e destino " + Cod(destino) + "\nGrupo ICMS: " + grupo +
          "\nProdutos: " + itens,
      Dialogo::CaixaAviso);
}

// Check 10: the sales team of an order typed by team.
std::optional<Recusa> EquipeVenda(db::Connection& conn, data::DataSet& p) {
  // Works in two steps: the connected user must belong to the team, and then the representative
  // must be a member of it. Each failure has its own message and focus.
  const Variant codigo = V(p, "CODIGO_EQUIPE_VENDA");
  if (codigo.IsNullOrEmpty())
    return Falha("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.",
                 Dialogo::Informacao);
  // Shared by both queries below, so the second one tests the membership under the same user
  // restriction as the first.
  const char* const daEquipe =
      "FROM KAPRO_VEN.EQUIPE_VENDA Q INNER JOIN KAPRO_VEN.EQUIPE_VENDA_USUARIO U ON "
      "U.ID_EQUIPE_VENDA = Q.ID_EQUIPE_VENDA AND U.USERNAME = USER WHERE "
      "Q.CODIGO_EQUIPE_VENDA = :Q";
  const std::vector<Linha> equipe =
      Linhas(conn, std::string("SELECT /*PRG #0263*/ Q.ID_EQUIPE_VENDA, Q.DESCRICAO ") + daEquipe,
             {{"Q", Chave(codigo)}});
  if (equipe.empty())
    return Falha("O usuário \"" + UsuarioBanco(conn) +
                     "\" não possui permissão de cadastro de pedidos\nna Equipe de Venda "
                     "informada ou a equipe de venda não existe.\n\nInforme uma Equipe de Venda "
                     "válida!",
                 Dialogo::Informacao, "dbEquipeVenda");
  // The id and description are written as soon as the team is found, so they stay in the row even
  // if the representative is refused next.
  Poe(p, "ID_EQUIPE_VENDA", equipe[0][0]);
  Poe(p, "DESCRICAO_EQUIPE_VENDA", equipe[0][1]);
  if (!Existe(conn,
              std::string("SELECT /*PRG #0263*/ 1 ") + daEquipe +
                  " AND EXISTS (SELECT 1 FROM KAPRO_VEN.EQUIPE_VENDA_MEMBRO M WHERE "
                  "M.ID_EQUIPE_VENDA = Q.ID_EQUIPE_VENDA AND M.CODIGO_REPRESENTANTE = :R)",
              {{"Q", Chave(codigo)}, {"R", Chave(EntidadeRepresentante(p))}})) {
    Recusa r = Falha(
        "Este representante não existe ou não está relacionado\ncom a Equipe de Venda "
        "informada !",
        Dialogo::Aviso, "DBEdit1");
    r.FocoAlternativo = "PageControl1";
    return r;
  }
  return std::nullopt;
}

// Check 12: another open order of the customer for the same delivery day.
std::optional<Recusa> Duplicidade(db::Connection& conn, data::DataSet& p, Contexto& c) {
  const Variant entrega = V(p, "DATA_ENTREGA");
  if (entrega.IsNullOrEmpty()) return std::nullopt;
  // Looks for orders in situation E or A that are not on a load, leaving out the order being
  // stored so that it does not match itself. The lowest sequence comes first, and it supplies the
  // dates of the question.
  const std::vector<Linha> outro = Linhas(
      conn,
      "SELECT /*PRG #0263*/ P.DATA_ENTREGA, NVL(P.DATA_EMISSAO, P.DATA_CRIACAO) FROM "
      "KAPRO_VEN.PEDIDO P WHERE P.CODIGO_CLIENTE = :C AND P.CODIGO_EMPRESA = :E AND "
      "P.SEQUENCIAL_PEDIDO <> :P AND P.SITUACAO IN ('E', 'A') AND P.SEQUENCIAL_ROMANEIO IS NULL "
      "AND P.DATA_ENTREGA = :D ORDER BY P.SEQUENCIAL_PEDIDO",
      {{"C", Chave(V(p, "CODIGO_CLIENTE"))},
       {"E", Variant(c.Empresa)},
       {"P", Chave(V(p, "SEQUENCIAL_PEDIDO"))},
       {"D", entrega}});
  if (outro.empty()) return std::nullopt;
  // After a "no" the flag stays set in the context, so a further attempt is refused without asking
  // again. Whether the detail form closes then depends on GravandoPedido.
  if (c.ValidouDuplicidade) {
    Recusa r = Falha({}, Dialogo::Nenhum);
    r.FechaDetalhe = c.GravandoPedido;
    return r;
  }
  const std::string pergunta =
      "Esse cliente já possui pedido para a entrega no dia " +
      FormatDateTime("dd/mm/yyyy", outro[0][0].AsDateTime()) + ". Este pedido foi digitado em " +
      FormatDateTime("dd/mm/yyyy", outro[0][1].AsDateTime()) + "! Deseja continuar?";
  // A missing callback counts as "no". A "yes" leaves the flag unset, so the question comes back
  // at the next check while the other order is still open.
  if (c.Pergunta && c.Pergunta(pergunta)) return std::nullopt;
  c.ValidouDuplicidade = true;
  return Falha({}, Dialogo::Nenhum);
}

// Check 16 to 18: the price table of the order's table number.
std::optional<Recusa> TabelaPreco(db::Connection& conn, data::DataSet& p, double empresa,
                                  bool descentralizada, bool habilitada, std::string& numero) {
  // Works in both directions. With a NUMERO_TABELA field the typed number is translated into the
  // table's sequence; without the field the number is looked up from the sequence. `numero` is
  // handed back because the payment condition is validated against it.
  numero = Txt(V(p, "NUMERO_TABELA"));
  if (p.FindField("NUMERO_TABELA")) {
    // With decentralised tables the same number may exist in several companies, so the company
    // joins the filter; otherwise :E is absent from the SQL and Linhas leaves it unbound. The
    // lowest sequence wins.
    const std::vector<Linha> t = Linhas(
        conn,
        std::string("SELECT /*PRG #0263*/ T.SEQUENCIAL_TABELA_PRECO FROM KAPRO_VEN.TABELA_PRECO "
                    "T WHERE T.NUMERO_TABELA = :N") +
            (descentralizada ? " AND T.CODIGO_EMPRESA = :E" : "") +
            " ORDER BY T.SEQUENCIAL_TABELA_PRECO",
        {{"N", Variant(numero)}, {"E", Variant(empresa)}});
    // An unknown number stores 0 and not null. The refusal, if there is one, comes from the link
    // test further down.
    Poe(p, "SEQUENCIAL_TABELA_PRECO", t.empty() ? Variant(0.0) : t[0][0]);
  } else {
    numero =
        Txt(conn.SelectValue("SELECT /*PRG #0263*/ NUMERO_TABELA FROM KAPRO_VEN.TABELA_PRECO WHERE "
                             "SEQUENCIAL_TABELA_PRECO = :T",
                             {Chave(V(p, "SEQUENCIAL_TABELA_PRECO"))}));
  }
  const Variant tabela = Chave(V(p, "SEQUENCIAL_TABELA_PRECO"));
  // As with customers, only the latest occurrence counts: a table blocked in the past and given
  // another situation later passes.
  const std::vector<Linha> ocorrencia =
      Linhas(conn,
             "SELECT /*PRG #0263*/ O.SITUACAO FROM KAPRO_VEN.OCORRENCIA_TABELA_PRECO O WHERE "
             "O.SEQUENCIAL_TABELA_PRECO = :T ORDER BY O.DATA DESC",
             {{"T", tabela}});
  if (!ocorrencia.empty() && Txt(ocorrencia[0][0]) == "B")
    return Falha("Não é possível realizar esta operação com uma Tabela Bloqueada!", Dialogo::Erro);
  // A link to the representative or to the customer is enough, hence the UNION ALL. The test is
  // skipped when the form does not enable it.
  if (habilitada &&
      !Existe(conn,
              "SELECT /*PRG #0263*/ 1 FROM KAPRO_VEN.TABELA_PRECO_REPRESENTANTE WHERE "
              "SEQUENCIAL_TABELA_PRECO = :T AND CODIGO_REPRESENTANTE = :R UNION ALL SELECT 1 FROM "
              "KAPRO_FIN.CLIENTE_TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T AND "
              "CODIGO_CLIENTE = :C",
              {{"T", tabela},
               {"R", Chave(V(p, "CODIGO_REPRESENTANTE"))},
               {"C", Chave(V(p, "CODIGO_CLIENTE"))}}))
    return Falha("Essa Tabela de Preço não pertence a este Representante!", Dialogo::Aviso);
  return std::nullopt;
}

// Check 19 to 22: the payment condition of the order's condition code.
std::optional<Recusa> CondicaoPagamento(db::Connection& conn, data::DataSet& p,
                                        const std::string& numeroTabela) {
  // The typed code is checked against the customer, the company and the price-table number, so
  // TabelaPreco must have run before.
  const pedido::CondicaoDigitada cd =
      pedido::ValidaCondicaoPagamento(conn, Cod(V(p, "CODIGO_CONDICAO_PAGAMENTO")),
                                      V(p, "CODIGO_CLIENTE"), V(p, "CODIGO_EMPRESA"), numeroTabela);
  // The row is updated before the refusals: an unauthorised condition clears the sequence, so a
  // stale one does not stay beside the new code. EspecieCobranca reads this field next.
  Poe(p, "SEQUENCIAL_CONDICAO_PAGAMENTO", cd.Altera ? cd.Valor.Sequencial : Variant());
  if (!cd.Altera)
    return Falha("Esta Condição de Pagamento não é autorizada para este Cliente!", Dialogo::Erro);
  if (!cd.Motivo) return std::nullopt;
  // The situation and the instalments are errors, the price table a warning.
  const bool tabela = cd.Motivo->Mensagem.find("tabela de preço") != std::string::npos;
  return Falha(cd.Motivo->Mensagem, tabela ? Dialogo::Aviso : Dialogo::Erro);
}

// Check 23: the charge kind of the customer or of the representative, permitted with the
// condition.
std::optional<Recusa> EspecieCobranca(db::Connection& conn, data::DataSet& p, bool doCliente) {
  // The same question is put to one of two link tables, and :D must be the key of the table
  // chosen: the customer code or the representative code.
  const std::string tabela =
      doCliente ? "KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE X WHERE X.CODIGO_CLIENTE = :D"
                : "KAPRO_FIN.ESPECIE_COBRANCA_REPRES X WHERE X.CODIGO_REPRESENTANTE = :D";
  // A link row alone is not enough; the database function must also accept the charge kind
  // together with the payment condition written by check 19 to 22.
  if (Existe(conn,
             "SELECT /*PRG #0263*/ 1 FROM " + tabela +
                 " AND X.ID_ESPECIE_COBRANCA = :E AND "
                 "KAPRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(X.ID_ESPECIE_COBRANCA,"
                 " :K) = 1",
             {{"D", Chave(V(p, doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE"))},
              {"E", Chave(V(p, "ID_ESPECIE_COBRANCA"))},
              {"K", Chave(V(p, "SEQUENCIAL_CONDICAO_PAGAMENTO"))}}))
    return std::nullopt;
  if (!doCliente)
    return Falha(
        "Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de "
        "Pagamento!",
        Dialogo::Erro);
  Recusa r = Falha(
      "Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a "
      "Condição de Pagamento!",
      Dialogo::Erro, "DBEdit11");
  // Asks for the charge-kind field to be enabled, so that the user can correct it; only the
  // customer branch sets this.
  r.HabilitaEspecie = true;
  return r;
}

// A condition, not a full statement: Vale wraps it in a SELECT from DUAL, and it can be joined
// with the user condition by AND. :G and :R are bound there.
const char* const kRegiaoRepresentante =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_REPRESENTANTE RR WHERE RR.SEQUENCIAL_REGIAO_VENDA = "
    ":G AND RR.CODIGO_REPRESENTANTE = :R)";
// Has no :R, so the representative given to Vale is ignored when this condition is used alone.
// TRIM on both sides keeps padding blanks from breaking the match.
const char* const kRegiaoUsuario =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = :G AND "
    "TRIM(RU.USERNAME) = TRIM(USER))";

// DUAL has a single row, so the query returns one row exactly when the condition holds.
bool Vale(db::Connection& conn, const std::string& condicao, const Variant& regiao,
          const Variant& representante) {
  return Existe(conn, "SELECT /*PRG #0263*/ 1 FROM DUAL WHERE " + condicao,
                {{"G", Chave(regiao)}, {"R", Chave(representante)}});
}

// Check 24: the region's charge kinds, the agent of the region and the user's regions.
std::optional<Recusa> RegrasRegiao(db::Connection& conn, data::DataSet& p) {
  const Variant regiao = V(p, "SEQUENCIAL_REGIAO_VENDA");
  const Parametros r{{"G", Chave(regiao)}};
  // A region with no charge-kind rows accepts every kind, and so does one with a row for kind 0.
  // With rows 3 and 5, kind 4 is refused; with a row 0 added, 4 passes.
  if (Existe(conn,
             "SELECT /*PRG #0263*/ 1 FROM KAPRO_FIN.REGIAO_ESPECIE_COBRANCA WHERE "
             "SEQUENCIAL_REGIAO_VENDA = :G",
             r) &&
      !Existe(conn,
              "SELECT /*PRG #0263*/ 1 FROM KAPRO_FIN.REGIAO_ESPECIE_COBRANCA WHERE "
              "SEQUENCIAL_REGIAO_VENDA = :G AND ID_ESPECIE_COBRANCA IN (:E, 0)",
              {{"G", Chave(regiao)}, {"E", Chave(V(p, "ID_ESPECIE_COBRANCA"))}}))
    return Falha("Espécie de Cobrança não permitida para esta Região de Venda! ", Dialogo::Erro);
  const Variant agente = EntidadeRepresentante(p);
  // With VISUALIZAR_PEDIDOS set, the agent and the user's region are tested apart, each with its
  // own message, and VISUALIZAR_REGIOES lifts the second test. Without it, both must hold together
  // and share one message.
  if (Num(DoUsuario(conn, "VISUALIZAR_PEDIDOS")) != 0) {
    if (!Vale(conn, kRegiaoRepresentante, regiao, agente))
      return Falha("Este agente não é permitido para a região do cliente!", Dialogo::Informacao);
    if (Num(DoUsuario(conn, "VISUALIZAR_REGIOES")) == 0 &&
        !Vale(conn, kRegiaoUsuario, regiao, agente))
      return Falha(
          "Região de Venda não permitida para o usuário!\nUsuário sem permissão de visualizar "
          "todas as regiões de venda",
          Dialogo::Informacao);
    return std::nullopt;
  }
  if (!Vale(conn, std::string(kRegiaoRepresentante) + " AND " + kRegiaoUsuario, regiao, agente))
    return Falha("Este não é um agente válido ou \nRegião de Venda não permitida para o usuário! ",
                 Dialogo::Informacao);
  return std::nullopt;
}

// The user's own orders of the company still open from earlier days: the representative is
// the user's entity.
const char* const kPedidosDoUsuario =
    "FROM KAPRO_VEN.PEDIDO P INNER JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = "
    "P.CODIGO_REPRESENTANTE INNER JOIN KAPRO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = R.ID_ENTIDADE "
    "AND F.USERNAME = USER WHERE P.CODIGO_EMPRESA = :E AND P.SITUACAO IN ('E', 'A') AND "
    "P.SEQUENCIAL_ROMANEIO IS NULL";

// Check 25: the order's category among the filter's, permitted to the order's company; whether
// it returns processed goods to a third party.
std::optional<Recusa> CategoriaDoFiltro(db::Connection& conn, data::DataSet& p, double empresa,
                                        bool& retornoTerceiro) {
  // The company's parameter decides whose link to the category counts: 0 the agent's, 1 the
  // customer's, 2 and 3 either of them.
  const int filtro = static_cast<int>(Num(Parametro(conn, empresa, "FILTRO_CATEGORIA_PEDIDO")));
  const std::string doAgente =
      "SELECT /*PRG# 0263*/ C.SEQUENCIAL_CATEGORIA_PEDIDO, NVL(C.RETORNO_BENEF_TERCEIRO, 0) FROM "
      "KAPRO_VEN.CATEGORIA_PEDIDO C INNER JOIN KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE X ON "
      "X.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND X.CODIGO_REPRESENTANTE = "
      ":R";
  const std::string doCliente =
      "SELECT /*PRG# 0263*/ C.SEQUENCIAL_CATEGORIA_PEDIDO, NVL(C.RETORNO_BENEF_TERCEIRO, 0) FROM "
      "KAPRO_VEN.CATEGORIA_PEDIDO C INNER JOIN KAPRO_VEN.CATEGORIA_PEDIDO_CLIENTE X ON "
      "X.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND X.CODIGO_CLIENTE = :C";
  // A category without the company restriction is open to every company; one with it needs a row
  // for the order's own company. The text is appended to either query, so both must keep the alias
  // C.
  const std::string permitida =
      " WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = :G AND (NVL(C.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS "
      "(SELECT 1 FROM KAPRO_VEN.CATEGORIA_PEDIDO_EMPRESA E WHERE E.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "C.SEQUENCIAL_CATEGORIA_PEDIDO AND E.CODIGO_EMPRESA = :E))";
  std::string sql;
  const char* mensagem = nullptr;
  switch (filtro) {
    case 0:
      sql = doAgente + permitida;
      mensagem =
          "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!";
      break;
    case 1:
      sql = doCliente + permitida;
      mensagem =
          "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  "
          "Pedido!";
      break;
    case 2:
    case 3:
      // Either link is enough here. Both halves select the same category, so they return the same
      // flag and it does not matter which row is read.
      sql = doAgente + permitida + " UNION ALL " + doCliente + permitida;
      mensagem =
          "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a empresa "
          "do  Pedido!";
      break;
    default:
      return std::nullopt;  // no look-up for other values
  }
  // The full parameter list is passed for each filter kind; Linhas drops :R or :C where the chosen
  // SQL has none.
  const std::vector<Linha> l = Linhas(conn, sql,
                                      {{"R", Chave(V(p, "CODIGO_REPRESENTANTE"))},
                                       {"C", Chave(V(p, "CODIGO_CLIENTE"))},
                                       {"G", Chave(V(p, "SEQUENCIAL_CATEGORIA_PEDIDO"))},
                                       {"E", Chave(V(p, "CODIGO_EMPRESA"))}});
  if (l.empty()) return Falha(mensagem, Dialogo::Informacao);
  // Set only on success. For other filter kinds the caller's false stays, and ClienteDoAgente then
  // skips the third-party stock.
  retornoTerceiro = Num(l[0][1]) == 1;
  return std::nullopt;
}

// Check 26: the customer's entity linked to the agent, with a third-party stock when the
// category returns processed goods.
std::optional<Recusa> ClienteDoAgente(db::Connection& conn, data::DataSet& p,
                                      bool retornoTerceiro) {
  // Starts from the entity code typed in the order and not from the customer code, so it also
  // proves that the entity has a customer linked to this agent.
  const std::vector<Linha> l = Linhas(
      conn,
      "SELECT /*PRG# 0263*/ E.CODIGO_ENTIDADE, C.RAZAO_SOCIAL FROM KAPRO_FIN.CLIENTE_REPRESENTANTE "
      "CR INNER JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE INNER JOIN "
      "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE WHERE E.CODIGO_ENTIDADE = :ENT AND "
      "CR.CODIGO_REPRESENTANTE = :R ORDER BY C.NOME_FANTAZIA",
      {{"ENT", Chave(V(p, "CODIGO_ENTIDADE_CLIENTE"))},
       {"R", Chave(V(p, "CODIGO_REPRESENTANTE"))}});
  if (l.empty())
    return Falha("Este Cliente não pertence ao Agente informado! ", Dialogo::Informacao);
  if (retornoTerceiro &&
      !Existe(conn,
              "SELECT /*PRG# 0263*/ 1 FROM KAPRO_MAT.V_ALMOXARIFADO WHERE ID_ENTIDADE_RELACIONADA "
              "= :ENT",
              {{"ENT", Chave(l[0][0])}}))
    return Falha(
        "Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro " +
            Cod(l[0][0]) + " - " + Txt(l[0][1]),
        Dialogo::Erro);
  return std::nullopt;
}

// Check 27: a shipped order keeps the inbound consistency of its category.
std::optional<Recusa> CategoriaExpedido(db::Connection& conn, data::DataSet& p) {
  // Concerns stored orders whose category is being changed; a new order cannot have been shipped
  // yet.
  if (Inserindo(p) || !Mudou(p, "SEQUENCIAL_CATEGORIA_PEDIDO")) return std::nullopt;
  // Lists may bring the situation text as a column. When the data set has no such field it is
  // worked out from the database; a field that is present but empty is taken as it is.
  std::string situacao = Txt(V(p, "SITUACAO_PED"));
  if (!p.FindField("SITUACAO_PED"))
    situacao = pedido::SituacaoDoPedido(conn, V(p, "SEQUENCIAL_PEDIDO")).SituacaoPed;
  if (situacao != "Expedido" && situacao != "Em Expedição") return std::nullopt;
  const Variant antiga = p.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").OldValue();
  const Variant nova = V(p, "SEQUENCIAL_CATEGORIA_PEDIDO");
  // A category without a row, or with an empty flag, counts as 0, so it agrees with a category
  // that has the flag off.
  auto consistencia = [&](const Variant& categoria) {
    return static_cast<int>(
        Num(BuscaValorCampo(conn, "KAPRO_VEN.CATEGORIA_PEDIDO", "GERA_CONSISTENCIA_ENTRADA",
                            "SEQUENCIAL_CATEGORIA_PEDIDO", "", Chave(categoria))));
  };
  if (consistencia(antiga) == consistencia(nova)) return std::nullopt;
  return Falha("Não é permitido alterar a Categoria Pedido " + Cod(antiga) + " para categoria " +
                   Cod(nova) +
                   ", pois divergem no parâmetro Gera Consistência Entrada.\nInforme uma "
                   "categoria com o parâmetro Gera Consistência Entrada, parametrizado conforme a "
                   "categoria anterior, ou caso \nseja necessário gere um novo pedido com a "
                   "categoria desejada, e transfira as caixas expedidas pelo programa de "
                   "\"Exportação Produtos Expedidos\".",
               Dialogo::Informacao);
}

// Check 29: the discounts within the order form's ceilings (0: none).
std::optional<Recusa> Descontos(data::DataSet& p, const Contexto& c) {
  // Each discount field is paired with its ceiling and message, and the first one exceeded is
  // reported. With a ceiling of 5, a discount of 5 passes and 5.01 is refused.
  const struct {
    const char* campo;
    double teto;
    const char* mensagem;
  } tetos[] = {
      {"DESCONTO_PROMOCIONAL", c.PromocionalAte,
       "O desconto promocional informado é maior que o desconto promocional máximo permitido."},
      {"DESCONTO_ESPECIAL", c.EspecialAte,
       "O desconto especial informado é maior que o desconto especial máximo permitido."},
      {"DESCONTO_DUPLICATA", c.FinanceiroAte,
       "O desconto financeiro informado é maior que o desconto financeiro máximo permitido."},
  };
  for (const auto& t : tetos)
    if (t.teto != 0 && Num(V(p, t.campo)) > t.teto) return Falha(t.mensagem, Dialogo::Erro);
  return std::nullopt;
}

// Check 32: a Suframa customer's registration in force, for a category that validates it.
std::optional<Recusa> Suframa(db::Connection& conn, data::DataSet& p) {
  // Four ways out before the refusal: the category does not validate, the customer row is missing,
  // the registration is blank, or its date has not passed.
  if (Num(BuscaValorCampo(conn, "KAPRO_VEN.CATEGORIA_PEDIDO", "VALIDA_SUFRAMA",
                          "SEQUENCIAL_CATEGORIA_PEDIDO", "",
                          Chave(V(p, "SEQUENCIAL_CATEGORIA_PEDIDO")))) != 1)
    return std::nullopt;
  const std::vector<Linha> l =
      Linhas(conn,
             "SELECT /*PRG #0263*/ SUFRAMA, DATA_VALIDADE_SUFRAMA FROM KAPRO_FIN.CLIENTE WHERE "
             "CODIGO_CLIENTE = :C",
             {{"C", Chave(V(p, "CODIGO_CLIENTE"))}});
  if (l.empty() || Trim(Txt(l[0][0])).empty()) return std::nullopt;
  // A registration without a validity date is refused like an expired one, and the message then
  // shows no day.
  const bool semData = l[0][1].IsNullOrEmpty();
  const double validade = semData ? 0 : std::floor(l[0][1].AsDateTime().Value);
  // Whole days are compared, so the registration still holds on its last day: valid until the 10th
  // passes on the 10th and fails on the 11th.
  if (!semData && Hoje(conn).Value <= validade) return std::nullopt;
  Recusa r =
      Falha("A data de validade SUFRAMA deste cliente venceu dia " +
                (semData ? std::string() : FormatDateTime("dd/mm/yyyy", TDateTime(validade))) +
                "!\r\nAtualize o cadastro do Cliente ou escolha outra Categoria de Pedido "
                "que não valide clientes suframa.",
            Dialogo::Erro);
  // Tells the caller that the category is what was refused, as the message offers choosing another
  // one.
  r.CategoriaRecusada = true;
  return r;
}

// Check 33: a platform order grouped by the order-grouping program.
std::optional<Recusa> PedidoAgrupado(db::Connection& conn, data::DataSet& p) {
  const Variant pedido = Chave(V(p, "SEQUENCIAL_PEDIDO"));
  const double distribuicoes = Num(conn.SelectValue(
      "SELECT /*PRG #0263*/ COUNT(*) FROM KAPRO_VEN.DISTRIBUICAO_PEDIDO D INNER JOIN "
      "KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = "
      "D.ID_DISTRIBUICAO_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = :P",
      {pedido}));
  // The outer join makes a grouping whose order has no invoice yet count as one row, while
  // cancelled invoices ('C') are left out. One grouping with a single cancelled invoice gives 0,
  // and the change is allowed.
  const double notas = Num(conn.SelectValue(
      "SELECT /*PRG #0263*/ COUNT(*) FROM KAPRO_VEN.DISTRIBUICAO_PEDIDO D INNER JOIN "
      "KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = "
      "D.ID_DISTRIBUICAO_PEDIDO LEFT JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = "
      "D.SEQUENCIAL_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = :P AND (N.SEQUENCIAL_NOTA_SAIDA IS NULL "
      "OR N.SITUACAO <> 'C')",
      {pedido}));
  if (distribuicoes != 0 && notas == 1)
    return Falha(
        "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de "
        "Pedidos!",
        Dialogo::Erro);
  return std::nullopt;
}

// Check 34: the stored order billed with its invoice transmitted.
std::optional<Recusa> FaturadoTransmitido(db::Connection& conn, data::DataSet& p) {
  // Reads the situation from the table and not from the edited row, because the row may already
  // hold the new one. The inner joins mean that an order without an electronic invoice gives no
  // rows and passes.
  const std::vector<Linha> l =
      Linhas(conn,
             "SELECT /*PRG #0263*/ P.SITUACAO, NF.SITUACAO FROM KAPRO_VEN.PEDIDO P INNER JOIN "
             "KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO INNER JOIN "
             "KAPRO_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA = N.SEQUENCIAL_NOTA_SAIDA AND "
             "NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE P.SEQUENCIAL_PEDIDO = :P ORDER BY "
             "N.SEQUENCIAL_NOTA_SAIDA",
             {{"P", Chave(V(p, "SEQUENCIAL_PEDIDO"))}});
  // Only the first invoice by sequence is judged, and an invoice in situation "D" does not stop
  // the change.
  if (!l.empty() && Txt(l[0][0]) == "F" && Txt(l[0][1]) != "D")
    return Falha("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!",
                 Dialogo::Erro);
  return std::nullopt;
}

// Check 35: the port of an indirect export.
std::optional<Recusa> PortoExportacao(db::Connection& conn, data::DataSet& p) {
  const Variant porto = V(p, "SEQUENCIAL_PORTO");
  if (porto.IsNullOrEmpty() ||
      Num(BuscaValorCampo(conn, "KAPRO_VEN.CATEGORIA_PEDIDO", "VENDA_EXPORTACAO_INDIRETA",
                          "SEQUENCIAL_CATEGORIA_PEDIDO", "",
                          Chave(V(p, "SEQUENCIAL_CATEGORIA_PEDIDO")))) <= 0 ||
      Existe(conn, "SELECT 1 FROM KAPRO_VEN.PORTO WHERE SEQUENCIAL_PORTO = :S",
             {{"S", Chave(porto)}}))
    return std::nullopt;
  Recusa r = Falha(
      "ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor "
      "válido! Por favor verifique.",
      Dialogo::Aviso, "DBEdit14");
  r.Pagina = 5;
  return r;
}

// Check 45 and 46: the customer's and the agent's entities active.
std::optional<Recusa> EntidadesAtivas(db::Connection& conn, data::DataSet& p) {
  // The customer is tested before the agent by the same loop; another entity would be one more
  // entry with its table and key column.
  const struct {
    const char *campo, *tabela, *chave, *mensagem;
  } entidades[] = {
      {"CODIGO_CLIENTE", "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE",
       "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! "},
      {"CODIGO_REPRESENTANTE", "KAPRO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE",
       "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
       "Entidades! "},
  };
  for (const auto& e : entidades) {
    const Variant codigo = V(p, e.campo);
    // An order without this code is not judged here.
    if (Num(codigo) == 0) continue;
    const Variant id = BuscaValorCampo(conn, e.tabela, "ID_ENTIDADE", e.chave, "", Chave(codigo));
    if (EntidadeAtiva(conn, Num(id)) == 0) return Falha(e.mensagem, Dialogo::Erro);
  }
  return std::nullopt;
}

}  // namespace

// Fills the row but does not post it. The sequence number is drawn at once, so an abandoned order
// leaves a gap in the numbering.
void PadroesNovoPedido(db::Connection& conn, data::DataSet& p, const Novo& novo) {
  // Each company may name its own sequence in the parameters; a blank name falls back to the
  // shared one.
  std::string sequencia = Txt(Parametro(conn, novo.Empresa, "SQ_PEDIDO"));
  if (Trim(sequencia).empty()) sequencia = "Kapro_Ven.SQ_Pedido";
  // One number serves as key and as visible order number, so both start out equal.
  const double numero = ProximoSequencial(conn, sequencia);
  Poe(p, "SEQUENCIAL_PEDIDO", Variant(numero));
  Poe(p, "NUMERO_PEDIDO", Variant(numero));
  Poe(p, "CODIGO_EMPRESA", Variant(novo.Empresa));
  Poe(p, "USUARIO_DIGITACAO", Variant(UsuarioBanco(conn)));
  // The region the list is searched by, else none (the customer's comes with the post).
  const int regiao = StrToIntDef(novo.RegVenda, 0);
  // Text that is not a number gives 0 and leaves the region null. Check 7 of PrimeiraEtapa then
  // takes the customer's region.
  Poe(p, "SEQUENCIAL_REGIAO_VENDA",
      regiao != 0 ? Variant(static_cast<double>(regiao)) : Variant::Null());
  const std::string equipe = Trim(novo.EqpVenda);
  // The team is copied only when the list is filtered by team and names one; "0" stands for none.
  // The dash is a provisional description, which EquipeVenda replaces when the order is checked.
  if (novo.Filtro == "E" && !equipe.empty() && equipe != "0") {
    Poe(p, "CODIGO_EQUIPE_VENDA", Variant(static_cast<double>(StrToIntDef(equipe, 0))));
    Poe(p, "ID_EQUIPE_VENDA",
        BuscaValorCampo(conn, "KAPRO_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA",
                        "", Variant(static_cast<double>(StrToIntDef(equipe, 0)))));
    Poe(p, "DESCRICAO_EQUIPE_VENDA", Variant(std::string("-")));
  }
  // The server clock is read once, and the day is derived from that reading, so the creation time
  // and the dates agree even around midnight.
  const TDateTime agora = DataServidor(conn);
  const TDateTime hoje(std::floor(agora.Value));
  Poe(p, "MERCADO", Variant(std::string("I")));
  Poe(p, "SITUACAO", Variant(std::string("A")));
  Poe(p, "DATA_CHEGADA", Variant(hoje));
  Poe(p, "CRIACAO", Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", agora)));
  Poe(p, "DATA_CRIACAO", Variant(agora));
  // The later of the list's start day and today. With today on the 7th, a period starting on the
  // 10th gives the 10th, and one starting on the 1st gives the 7th.
  Poe(p, "DATA_EMISSAO",
      Variant(novo.InicioPeriodo.Value > hoje.Value
                  ? TDateTime(std::floor(novo.InicioPeriodo.Value))
                  : hoje));
  Poe(p, "PERCENTUAL_FATURAMENTO", Variant(std::string("0")));
  Poe(p, "PERCENTUAL_RECEBIMENTO", Variant(std::string("0")));
  Poe(p, "ORDEM_CARREGAMENTO", Variant(0.0));
  Poe(p, "REGIAO_VENDA", Variant(novo.NomeRegiao));
  Poe(p, "TIPO_FRETE", Variant(std::string("C")));
  for (const char* zero :
       {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
        "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO", "COBRAR_FRETE_VENDA", "REENTREGA"})
    Poe(p, zero, Variant(0.0));
  Poe(p, "SITUACAO_PED", Variant(std::string("Incompleto")));
  // The company's default modality. Check 2 derives TIPO_FRETE from this field again, so the "C"
  // set above is only a starting value.
  Poe(p, "CODIGO_MODALIDADE_FRETE", Parametro(conn, novo.Empresa, "FRETE_PADRAO"));
  Poe(p, "DESCRICAO_CARTAO_SITUACAO", Variant(std::string("Aguardando geração do link.")));
  if (novo.Origem == "BO") {
    // Without a customer to bill again the field stays as it was, but the origin is marked "R" in
    // both cases. SegundaEtapa asks for a sales team for that origin under the team filter.
    if (novo.ClienteRefaturamento > 0)
      Poe(p, "CODIGO_ENTIDADE_CLIENTE", Variant(novo.ClienteRefaturamento));
    Poe(p, "ORIGEM", Variant(std::string("R")));
  }
  // With controlled numbering, the drawn number is registered at once, before the order row itself
  // is posted by this code.
  if (Num(LeConfiguracao(conn, "CONTROLA_NUMERACAO_PEDIDO")) == 1)
    conn.ExecSQL(
        "INSERT INTO KAPRO_VEN.OCORRENCIA_PEDIDO (ID_OCORRENCIA_PEDIDO, SEQUENCIAL_PEDIDO, "
        "CODIGO_EMPRESA, DATA_ULT_ALTERACAO, DATA_PEDIDO, STATUS_PEDIDO, STATUS_FATURAMENTO, "
        "USUARIO_ULT_ALT_PEDIDO) VALUES (:ID, :P, :E, SYSDATE, SYSDATE, 0, 0, :U)",
        {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_OCORRENCIA_PEDIDO")), Variant(numero),
         Variant(novo.Empresa), Variant(UsuarioBanco(conn))});
}

// An empty result means no warning: the alert is off for the company or the user has no such
// orders.
std::string AvisoPedidosPendentes(db::Connection& conn, double empresa) {
  if (Num(Parametro(conn, empresa, "EMITIR_ALERTA_PEDIDO_PENDENTE")) != 1) return {};
  const TDateTime hoje = Hoje(conn);
  // The cancellation period comes from the agent's exception for the company, then from the
  // company's parameter, else 0. MAX makes each subquery return one row even when nothing matches.
  const std::vector<Linha> l = Linhas(
      conn,
      std::string("SELECT /*PRG #0263*/ NVL(P.DATA_ENTREGA, P.DATA_EMISSAO), NVL((SELECT "
                  "MAX(X.DIAS_CANCELAMENTO) FROM KAPRO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN X WHERE "
                  "X.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND X.CODIGO_REPRESENTANTE = "
                  "P.CODIGO_REPRESENTANTE), NVL((SELECT MAX(PA.DIAS_CANCELAMENTO_PEDIDO) FROM "
                  "KAPRO_VEN.PARAMETROS PA WHERE PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA), 0)) ") +
          kPedidosDoUsuario + " AND P.DATA_EMISSAO < :HOJE ORDER BY P.SEQUENCIAL_PEDIDO",
      {{"E", Variant(empresa)}, {"HOJE", Variant(hoje)}});
  if (l.empty()) return {};
  const std::string aviso =
      "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar "
      "as infromações.";
  // The countdown is added only where the company cancels such orders automatically.
  if (Num(Parametro(conn, empresa, "CANCELAR_AUT_PEDIDOS")) != 1) return aviso;
  // Counted for the first order alone, the one with the lowest sequence. Delivery on the 10th with
  // 5 days, seen on the 12th, gives 10 + 5 - 12 = 3 days; a period already over gives 0 and not a
  // negative number.
  const double dias =
      std::max(0.0, std::floor(l[0][0].AsDateTime().Value) + Num(l[0][1]) - hoje.Value);
  return aviso + " Não havendo atualizações o pedido será cancelado em " + FormatFloat("0", dias) +
         " dias!";
}

std::string AvisoEntregaFutura(db::Connection& conn, double empresa) {
  if (Num(Parametro(conn, empresa, "EMITIR_ALERT_PEDIDO_DT_FUTURA")) != 1) return {};
  const TDateTime hoje = Hoje(conn);
  // Both limits are whole days: created before today's midnight, and delivered tomorrow or later.
  // An order due today is left out.
  if (!Existe(conn,
              std::string("SELECT /*PRG #0263*/ 1 ") + kPedidosDoUsuario +
                  " AND P.DATA_CRIACAO < :HOJE AND P.DATA_ENTREGA >= :AMANHA",
              {{"E", Variant(empresa)},
               {"HOJE", Variant(hoje)},
               {"AMANHA", Variant(TDateTime(hoje.Value + 1))}}))
    return {};
  return "Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, "
         "verifique os pedidos para evitar futuros problemas!";
}

// Releases the number reserved for an order, matching by order and not by number, so it also works
// after the number in the row has changed.
void ExcluiNumeroReservado(db::Connection& conn, const Variant& sequencialPedido) {
  conn.ExecSQL("DELETE FROM KAPRO_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = :P",
               {Chave(sequencialPedido)});
}

std::optional<Recusa> GeraRegistroNumeroReservado(db::Connection& conn, data::DataSet& p) {
  const Variant pedido = Chave(V(p, "SEQUENCIAL_PEDIDO"));
  // The old reservation goes before the new number is looked at, so clearing or changing the
  // number releases the previous one, and storing the order again does not create a second row.
  ExcluiNumeroReservado(conn, pedido);
  const Variant numero = V(p, "NUMERO_RESERVADO_NOTA");
  if (Num(numero) == 0) return std::nullopt;
  const Variant serie = V(p, "SERIE_RESERVADO_NOTA");
  // Only a reservation tied to another order is a conflict; its stored reason names that order in
  // the message.
  const std::vector<Linha> outro =
      Linhas(conn,
             "SELECT MOTIVO FROM KAPRO_MAT.INUTILIZACAO_NFE WHERE SERIE = :S AND NUMERO_INICIAL "
             "= :N AND SEQUENCIAL_PEDIDO IS NOT NULL AND SEQUENCIAL_PEDIDO <> :P",
             {{"S", Variant(Txt(serie))}, {"N", Chave(numero)}, {"P", pedido}});
  if (!outro.empty())
    return Falha(
        "Numeração de Nota Fiscal Reservada não permitida! " + Txt(outro[0][0]) + "! Verifique!",
        Dialogo::Aviso);
  // One number is reserved, so it is both start and end of the range. :N appears twice in the SQL
  // but once in the value list, which follows the order in which the names first appear.
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, "
      "NUMERO_FINAL, MOTIVO, USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO) "
      "VALUES (:ID, :S, :N, :N, :M, :U, SYSDATE, :E, :P)",
      {Variant(ProximoSequencial(conn, "kapro_mat.sq_inutilizacao_nfe")), Variant(Txt(serie)),
       Chave(numero), Variant("Numeração Reservada para o Pedido " + Cod(pedido)),
       Variant(UsuarioBanco(conn)), Chave(V(p, "CODIGO_EMPRESA")), pedido});
  return std::nullopt;
}

// Runs checks 1 to 24. Fields written before a refusal keep their new values, so a second attempt
// starts from the row as the first one left it.
std::optional<Recusa> PrimeiraEtapa(db::Connection& conn, data::DataSet& p, Contexto& c) {
  // 1. The category is active (CategoriaPedidoAtiva shows why not).
  if ((Inserindo(p) || Mudou(p, "SEQUENCIAL_CATEGORIA_PEDIDO")) &&
      !CategoriaPedidoAtiva(conn, Num(V(p, "SEQUENCIAL_CATEGORIA_PEDIDO"))))
    return Falha({}, Dialogo::Nenhum, "DBEdit3");
  // 2. Freight paid by the receiver for modalities 1, 2 and 4.
  const double modalidade = Num(V(p, "CODIGO_MODALIDADE_FRETE"));
  // Recomputed at each check, so a freight type set elsewhere is overwritten. Modality 2 gives
  // "F"; 0, 3 and an empty modality give "C".
  Poe(p, "TIPO_FRETE",
      Variant(std::string(modalidade == 1 || modalidade == 2 || modalidade == 4 ? "F" : "C")));
  // 3. ICMS treatments of the items for a changed category.
  if (!Inserindo(p) && !V(p, "SEQUENCIAL_CATEGORIA_PEDIDO").IsNullOrEmpty() &&
      Mudou(p, "SEQUENCIAL_CATEGORIA_PEDIDO"))
    if (auto r = GruposIcms(conn, p)) return r;
  // 4 and 5. The addresses of the customer's entity and of the customer.
  const Variant cliente = V(p, "CODIGO_CLIENTE");
  if (!cliente.IsNullOrEmpty())
    if (auto r = Endereco(conn, cliente)) return r;
  // 6. Without the consult the customer counts as enabled.
  const double empresaPedido = Num(V(p, "CODIGO_EMPRESA"));
  // Only an empty state is filled, so an earlier result is kept.
  if (Num(Parametro(conn, empresaPedido, "CONSULTAR_SEFAZ_PEDIDO")) == 0 &&
      V(p, "SITUACAO_SINTEGRA").IsNullOrEmpty())
    Poe(p, "SITUACAO_SINTEGRA", Variant(std::string("H")));
  // 7. The customer's region when the order has none.
  if (Num(V(p, "SEQUENCIAL_REGIAO_VENDA")) == 0) {
    // The field is filled here because checks 9, 24 and 42 depend on it; without a region for the
    // customer the order cannot go on.
    const Variant regiao = BuscaValorCampo(conn, "KAPRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA",
                                           "CODIGO_CLIENTE", "", Chave(cliente));
    if (regiao.IsNullOrEmpty())
      return Falha(
          " Este cliente não tem uma região de venda cadastrada.\n Cadastre uma região para o "
          "cliente ou informe uma região \n na tela de seleção de pedidos.",
          Dialogo::Informacao);
    Poe(p, "SEQUENCIAL_REGIAO_VENDA", regiao);
  }
  // 8. The reserved invoice number.
  if (c.NumeroReservadoVisivel) {
    // The series is demanded before the reservation is rewritten, since the reservation is stored
    // and compared by series and number.
    if (Num(V(p, "NUMERO_RESERVADO_NOTA")) > 0 && Trim(Txt(V(p, "SERIE_RESERVADO_NOTA"))).empty())
      return Falha(
          "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por "
          "Favor Verifique!",
          Dialogo::Aviso);
    if (auto r = GeraRegistroNumeroReservado(conn, p)) return r;
  }
  // Read again on purpose: check 7 may just have filled the field.
  const Variant regiao = V(p, "SEQUENCIAL_REGIAO_VENDA");
  // 9. The region is the user's.
  if (c.Filtro == "R") {
    const bool todas = Num(DoUsuario(conn, "VISUALIZAR_PEDIDOS")) != 0;
    // A user who may see all orders only needs the region to exist; others need it among their own
    // regions.
    if (!(todas ? Existe(conn,
                         "SELECT 1 FROM KAPRO_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = :G",
                         {{"G", Chave(regiao)}})
                : Vale(conn, kRegiaoUsuario, regiao, Variant())))
      return Falha("Região de Venda não permitida para o usuário! ", Dialogo::Erro);
  }
  // 10. The sales team.
  if (c.Filtro != "E") {
    // An order not typed by team must not keep the id of an earlier one.
    Poe(p, "ID_EQUIPE_VENDA", Variant());
  } else if (auto r = EquipeVenda(conn, p)) {
    return r;
  }
  // 11.
  Poe(p, "CODIGO_AGENTE", V(p, "CODIGO_REPRESENTANTE"));
  // 12. Another order of the customer for the same delivery day.
  if (Num(Parametro(conn, c.Empresa, "VALIDAR_DUPLICIDADE_PEDIDO")) == 1)
    if (auto r = Duplicidade(conn, p, c)) return r;
  // 13 and 14. Blocked customer, and a remittance customer inactive at the tax authority.
  Variant tipoEspecie = V(p, "TIPO_ESPECIE_COBRANCA");
  // Lists without this column get the type from the charge kind itself.
  if (!p.FindField("TIPO_ESPECIE_COBRANCA"))
    tipoEspecie = BuscaValorCampo(conn, "KAPRO_FIN.ESPECIE_COBRANCA", "TIPO", "ID_ESPECIE_COBRANCA",
                                  "", Chave(V(p, "ID_ESPECIE_COBRANCA")));
  // Orders with a charge kind of type "CT" skip both block checks.
  if (Txt(tipoEspecie) != "CT") {
    const Linha bloqueio = UltimoBloqueio(conn, cliente);
    if (!bloqueio.empty() && Txt(bloqueio[0]) == "B")
      return Falha("Não é possível realizar esta operação com um Cliente Bloqueado!",
                   Dialogo::Erro);
    const Variant remessa = V(p, "CODIGO_CLIENTE_REMESSA");
    const Linha bloqueioRemessa = remessa.IsNullOrEmpty() ? Linha{} : UltimoBloqueio(conn, remessa);
    // The remittance customer is refused only for reason 7, the one GravaBloqueio records after
    // the tax-registry consult; blocks for other reasons stop only the order's main customer.
    if (!bloqueioRemessa.empty() && Txt(bloqueioRemessa[0]) == "B" && Num(bloqueioRemessa[1]) == 7)
      return Falha(
          "Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está \"NEGATIVADO "
          "- INATIVO NA SEFAZ\"!",
          Dialogo::Erro);
  }
  // 15. The customer is the representative's.
  if (!Existe(conn,
              "SELECT /*PRG #0263*/ 1 FROM KAPRO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE "
              "= :C AND CODIGO_REPRESENTANTE = :R",
              {{"C", Chave(cliente)}, {"R", Chave(V(p, "CODIGO_REPRESENTANTE"))}}))
    return Falha("Esse Cliente não é deste Representante!", Dialogo::Erro);
  // 16 to 18. The price table.
  const double empresa = c.Empresa;
  // Filled by TabelaPreco and passed to CondicaoPagamento, so the two cannot change places.
  std::string numeroTabela;
  if (auto r = TabelaPreco(conn, p, empresa,
                           Num(Parametro(conn, empresa, "TABELA_PRECO_DESCENTRALIZADA")) == 1,
                           c.TabelaPrecoHabilitada, numeroTabela))
    return r;
  // 19 to 22. The payment condition.
  if (auto r = CondicaoPagamento(conn, p, numeroTabela)) return r;
  // 23. The charge kind.
  if (Num(Parametro(conn, empresa, "BUSCA_ESPECIE_COBRANCA_VENDA")) == 0)
    if (auto r = EspecieCobranca(conn, p, c.EspeciePagamentoCliente)) return r;
  // 24. The region's rules.
  if (c.Filtro == "R")
    if (auto r = RegrasRegiao(conn, p)) return r;
  return std::nullopt;
}

// Finds the discount agreement that fits the order. An agreement leaves a key empty to mean "no
// restriction", so several may fit at once and the sort below picks one. Nothing is returned when
// none fits.
std::optional<Acordo> AcordoComercial(db::Connection& conn, const Variant& empresa,
                                      const Variant& cliente, const Variant& representante,
                                      const Variant& especie, const Variant& condicao,
                                      const Variant& secao) {
  // The financial discount has priority and brings its own surcharge column: financial 0 and
  // instruction 3 give 3 with the instruction surcharge. The sort reads this list by position:
  // after the leading 0 or 1 come value, surcharge and, from 3 to 7, the keys.
  const std::string colunas =
      " CASE WHEN NVL(D.DESCONTO_FINANCEIRO, 0) > 0 THEN D.DESCONTO_FINANCEIRO ELSE "
      "NVL(D.DESCONTO_INSTRUCAO, 0) END, CASE WHEN NVL(D.DESCONTO_FINANCEIRO, 0) > 0 THEN "
      "NVL(D.DESCONTO_FINANCEIRO_ACRESCIDO, 0) ELSE NVL(D.DESCONTO_INSTRUCAO_ACRESCIDO, 0) END, "
      "D.CODIGO_EMPRESA, D.CODIGO_CLIENTE, D.CODIGO_REPRESENTANTE, D.ID_ESPECIE_COBRANCA, "
      "D.SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.CONDICAO_DESCONTO D ";
  // Section 0, which Chave also gives for an empty section, switches the section test off; another
  // value must match exactly, so an agreement without a section does not fit it.
  const std::string chaves =
      "(D.CODIGO_EMPRESA IS NULL OR D.CODIGO_EMPRESA = :E) AND (D.CODIGO_REPRESENTANTE IS NULL "
      "OR D.CODIGO_REPRESENTANTE = :R) AND (D.ID_ESPECIE_COBRANCA IS NULL OR "
      "D.ID_ESPECIE_COBRANCA = :K) AND (D.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR "
      "D.SEQUENCIAL_CONDICAO_PAGAMENTO = :P) AND (:S = 0 OR NVL(D.ID_SECAO_COMERCIAL, 0) = :S)";
  // The first half finds agreements made with the customer or open to all customers. The second
  // finds those of the head office that extend to its network: the customer's CGC_MATRIZ must
  // equal the CGC of the agreement's customer.
  std::vector<Linha> l = Linhas(
      conn,
      "SELECT /*DB# 1325*/ 0," + colunas +
          "WHERE (D.CODIGO_CLIENTE IS NULL OR D.CODIGO_CLIENTE = "
          ":C) AND " +
          chaves + " UNION ALL SELECT /*DB# 1325*/ 1," + colunas +
          "INNER JOIN KAPRO_FIN.CLIENTE M ON M.CODIGO_CLIENTE = D.CODIGO_CLIENTE WHERE "
          "NVL(D.INCLUIR_REDE, 0) = 1 AND M.CGC = (SELECT F.CGC_MATRIZ FROM KAPRO_FIN.CLIENTE F "
          "WHERE F.CODIGO_CLIENTE = :C) AND " +
          chaves,
      {{"E", Chave(empresa)},
       {"C", Chave(cliente)},
       {"R", Chave(representante)},
       {"K", Chave(especie)},
       {"P", Chave(condicao)},
       {"S", Chave(secao)}});
  if (l.empty()) return std::nullopt;
  // Direct rows first; then each key descending with the empty ones first.
  std::stable_sort(l.begin(), l.end(), [](const Linha& a, const Linha& b) {
    // Column 0 tells direct rows (0) from network rows (1), so a network agreement is used only
    // when no direct one fits.
    if (Num(a[0]) != Num(b[0])) return Num(a[0]) < Num(b[0]);
    for (size_t i = 3; i <= 7; ++i) {
      const bool va = a[i].IsNullOrEmpty(), vb = b[i].IsNullOrEmpty();
      // Between two direct rows that differ in the company, the one with an empty company comes
      // first; between companies 2 and 5, the one for 5 does. Returning false for full ties is
      // what a valid sort order requires, and the stable sort then keeps the query's order.
      if (va != vb) return va;
      if (!va && Num(a[i]) != Num(b[i])) return Num(a[i]) > Num(b[i]);
    }
    return false;
  });
  return Acordo{Num(l[0][1]), Num(l[0][2])};
}

// Runs checks 25 to 47 and relies on the region, charge kind and payment condition left in the row
// by PrimeiraEtapa.
std::optional<Recusa> SegundaEtapa(db::Connection& conn, data::DataSet& p, Contexto& c) {
  const bool inserindo = Inserindo(p);
  // 25 and 26. The category of the filter and the customer of the agent.
  bool retornoTerceiro = false;
  if (auto r = CategoriaDoFiltro(conn, p, c.Empresa, retornoTerceiro)) return r;
  if (auto r = ClienteDoAgente(conn, p, retornoTerceiro)) return r;
  // 27.
  if (auto r = CategoriaExpedido(conn, p)) return r;
  // 28. Credit limits.
  const bool categoria = Mudou(p, "SEQUENCIAL_CATEGORIA_PEDIDO");
  // A new order without value has nothing to weigh against the credit limit; a stored one is
  // tested again when its value, customer or category changes.
  const bool testaCredito =
      inserindo ? Num(V(p, "VALOR_TOTAL")) != 0
                : Mudou(p, "VALOR_TOTAL") || Mudou(p, "CODIGO_CLIENTE") || categoria;
  auto limite = [](const char* mensagem) {
    Recusa r = Falha(mensagem, Dialogo::CaixaAviso);
    r.Titulo = ".:: Advertência ::.";
    return r;
  };
  // Both limits come from callbacks, and one not supplied is skipped. The per-order limit is asked
  // on each run, not only after a change.
  if (testaCredito && c.UltrapassouLimiteCredito && c.UltrapassouLimiteCredito())
    return limite("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
  if (c.UltrapassouLimitePedido && c.UltrapassouLimitePedido())
    return limite("Valor do Pedido Ultrapassou o limite por pedido do Cliente !");
  // 29.
  if (auto r = Descontos(p, c)) return r;
  // 30. The delivery place chosen in the order form.
  if (c.LocalEntrega) Poe(p, "SEQUENCIAL_LOCAL_ENTREGA", *c.LocalEntrega);
  // 31. The commercial section of the customer.
  const Variant cliente = V(p, "CODIGO_CLIENTE");
  const Variant secao = V(p, "ID_SECAO_COMERCIAL");
  // A customer without sections loses the order's section, which may come from a customer chosen
  // before. With sections, an empty one is accepted and a foreign one refused.
  if (!Existe(conn,
              "SELECT /*PRG #0263*/ 1 FROM KAPRO_VEN.SECAO_COMERCIAL_CLIENTE WHERE CODIGO_CLIENTE "
              "= :C",
              {{"C", Chave(cliente)}})) {
    Poe(p, "ID_SECAO_COMERCIAL", Variant());
  } else if (!secao.IsNullOrEmpty() &&
             !Existe(conn,
                     "SELECT /*PRG #0263*/ 1 FROM KAPRO_VEN.SECAO_COMERCIAL_CLIENTE WHERE "
                     "CODIGO_CLIENTE = :C AND ID_SECAO_COMERCIAL = :S",
                     {{"C", Chave(cliente)}, {"S", Chave(secao)}})) {
    return Falha("Seção inválida para o cliente informado !", Dialogo::Erro);
  }
  // 32.
  if (auto r = Suframa(conn, p)) return r;
  // 33. Editing a grouped platform order.
  if (!inserindo && !c.ModificaItem && Num(V(p, "PEDIDO_PLATAFORMA")) == 1 &&
      Txt(LeConfiguracao(conn, "UTILIZA_PEDIDO_PLATAFORMA")) == "1")
    if (auto r = PedidoAgrupado(conn, p)) return r;
  // 34.
  if (!inserindo && Mudou(p, "SITUACAO"))
    if (auto r = FaturadoTransmitido(conn, p)) return r;
  // 35.
  if (c.AbaExportacaoComItens)
    if (auto r = PortoExportacao(conn, p)) return r;
  // 36 and 37. The tax-registry states of the customer and of the remittance customer.
  ConsultaCadastroContribuinte substituto(conn);
  // The caller's implementation is used when it is given; otherwise the one built just above,
  // which lives until this method ends.
  ConsultaCadastroSefaz& sefaz = c.Sefaz ? *c.Sefaz : substituto;
  const double categoriaPedido = Num(V(p, "SEQUENCIAL_CATEGORIA_PEDIDO"));
  if (c.AtivaConsultaSEFAZ && (inserindo || Mudou(p, "CODIGO_CLIENTE") || categoria) &&
      c.AtivaConsultaSEFAZ(categoriaPedido)) {
    // The letter goes both to the row and to the context, so the caller can react to "B". This
    // check itself does not refuse the order.
    const std::string letra = ConsultaSituacaoSEFAZCliente(conn, sefaz, Num(cliente), c.Empresa);
    Poe(p, "SITUACAO_SINTEGRA", Variant(letra));
    c.SituacaoSefaz = letra;
  }
  if (c.AtivaConsultaSEFAZ && (inserindo || Mudou(p, "CODIGO_CLIENTE_REMESSA") || categoria))
    Poe(p, "SITUACAO_SEFAZ_REMESSA",
        Variant(SituacaoSefazRemessa(conn, sefaz, Num(V(p, "CODIGO_CLIENTE_REMESSA")),
                                     categoriaPedido, c.Empresa, c.AtivaConsultaSEFAZ)));
  // 38 and 39.
  if (c.Origem == "BO") Poe(p, "ORIGEM", Variant(std::string("R")));
  // Comes after the origin is set, so an order from "BO" is already "R" here and needs its team.
  if (c.Filtro == "E" && Txt(V(p, "ORIGEM")) == "R" && V(p, "CODIGO_EQUIPE_VENDA").IsNullOrEmpty())
    return Falha("Atenção! Informe a Equipe de Venda!", Dialogo::Aviso);
  // 40. The commercial agreement.
  bool acordo = inserindo;
  // The fields used as keys in AcordoComercial; a change in one of them may select another
  // agreement. Without a change the stored values stay, even if agreements have been altered
  // since.
  for (const char* campo :
       {"CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA",
        "SEQUENCIAL_CONDICAO_PAGAMENTO", "ID_SECAO_COMERCIAL"})
    acordo = acordo || Mudou(p, campo);
  if (acordo) {
    const auto a =
        AcordoComercial(conn, V(p, "CODIGO_EMPRESA"), cliente, V(p, "CODIGO_REPRESENTANTE"),
                        V(p, "ID_ESPECIE_COBRANCA"), V(p, "SEQUENCIAL_CONDICAO_PAGAMENTO"),
                        V(p, "ID_SECAO_COMERCIAL"));
    // When no agreement fits, both fields are cleared, so values of a former customer or condition
    // do not remain.
    Poe(p, "CONDICAO_DESCONTO_VALOR", a ? Variant(a->Valor) : Variant());
    Poe(p, "CONDICAO_DESCONTO_ACRESCER", a ? Variant(a->Acrescer) : Variant());
  }
  // 41. The return invoice the category asks for.
  if (c.NotaDevolucaoVisivel && V(p, "NOTA_DEVOLUCAO").IsNullOrEmpty())
    return Falha(
        "Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor "
        "verifique!",
        Dialogo::Erro, "DBNotaDevolucao");
  // 42. The region's sales sector.
  if (Num(V(p, "SEQUENCIAL_REGIAO_VENDA")) != 0)
    Poe(p, "SEQUENCIAL_SETOR_VENDA",
        BuscaValorCampo(conn, "KAPRO_FIN.REGIAO_VENDA", "SEQUENCIAL_SETOR_VENDA",
                        "SEQUENCIAL_REGIAO_VENDA", "", Chave(V(p, "SEQUENCIAL_REGIAO_VENDA"))));
  // 43. An order no longer distributed loses its items' distribution rows.
  if (!inserindo && Num(V(p, "DISTRIBUICAO_REDE")) == 0 && p.FindField("DISTRIBUICAO_REDE") &&
      Num(p.FieldByName("DISTRIBUICAO_REDE").OldValue()) == 1)
    conn.ExecSQL(
        "DELETE /*PRG #0263*/ FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE "
        "SEQUENCIAL_ITEM_PEDIDO IN (SELECT SEQUENCIAL_ITEM FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
        "SEQUENCIAL_PEDIDO = :P)",
        {Chave(V(p, "SEQUENCIAL_PEDIDO"))});
  // 44. The delivery date some export layouts need.
  const double layout = Num(Parametro(conn, c.Empresa, "LAYOUT_EXPORTACAO_DADOS"));
  // Only layouts 3 and 5 demand the date; with others an order may be stored without one.
  if ((layout == 3 || layout == 5) && V(p, "DATA_ENTREGA").IsNullOrEmpty()) {
    Recusa r = Falha("É necessário informar a data de entrega!", Dialogo::Informacao,
                     "RadiveDBDateTimeEdit1");
    r.MarcaDataEntrega = true;
    return r;
  }
  // 45 and 46.
  if (auto r = EntidadesAtivas(conn, p)) return r;
  // 47. Freight charged to the customer.
  const double modalidade = Num(V(p, "CODIGO_MODALIDADE_FRETE"));
  // A missing modality counts as 0 and passes. With freight charged, modality 1 is refused, while
  // 0 and 3 go through.
  if (modalidade != 0 && modalidade != 3 && Num(V(p, "COBRAR_FRETE_VENDA")) == 1)
    return Falha(
        "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ",
        Dialogo::Erro);
  return std::nullopt;
}

// The second stage, with its registry consult and deletions, runs only when the first one finds
// nothing to refuse.
std::optional<Recusa> VerificaPedido(db::Connection& conn, data::DataSet& p, Contexto& c) {
  if (auto r = PrimeiraEtapa(conn, p, c)) return r;
  return SegundaEtapa(conn, p, c);
}

// Separate from VerificaPedido, which does not call it. The delivery day must lie between the
// issue day and the limit, both included; an order without a delivery date passes.
std::optional<Recusa> VerificaDataEntrega(db::Connection& conn, data::DataSet& p, double empresa) {
  const Variant entrega = V(p, "DATA_ENTREGA");
  if (entrega.IsNullOrEmpty()) return std::nullopt;
  const double dias = Num(Parametro(conn, empresa, "DIAS_MAXIMO_ENTREGA"));
  std::string tipo = Txt(Parametro(conn, empresa, "TIPO_DIAS_MAXIMO_ENTREGA"));
  // Without a configured type the days are calendar days.
  if (tipo.empty()) tipo = "C";
  const bool uteis = tipo == "U";
  const double emissao = std::floor(V(p, "DATA_EMISSAO").AsDateTime().Value);
  double limite = emissao;
  if (!uteis) {
    limite += dias;
  } else {
    // Moves on one day at a time and lets the database function shift each result. If it turns a
    // Saturday into Monday, Friday plus 1 day gives Monday, and the next step starts from there. A
    // fractional number of days is cut by the cast.
    for (int i = 0; i < static_cast<int>(dias); ++i)
      limite = std::floor(
          conn.SelectValue("SELECT KAPRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:E, :D) "
                           "FROM DUAL",
                           {Variant(empresa), Variant(TDateTime(limite + 1))})
              .AsDateTime()
              .Value);
  }
  const double data = std::floor(entrega.AsDateTime().Value);
  // Issued on the 10th with 5 calendar days, the limit is the 15th: the 10th to the 15th pass,
  // while the 9th and the 16th are refused with the same message.
  if (data <= limite && emissao <= data) return std::nullopt;
  return Falha("Data de Entrega ultrapassou o limite permitido de " + FormatFloat("0", dias) +
                   " dias" + (uteis ? " úteis" : "") +
                   "! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro "
                   "Comercial!",
               Dialogo::Erro);
}

}  // namespace kapro::gravacao_pedido
