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

bool Existe(db::Connection& conn, const std::string& sql, const Parametros& p) {
  return !Linhas(conn, sql, p).empty();
}

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

std::string Trim(const std::string& s) {
  const auto inicio = s.find_first_not_of(" \t");
  if (inicio == std::string::npos) return std::string();
  return s.substr(inicio, s.find_last_not_of(" \t") - inicio + 1);
}

// The first `n` characters of a UTF-8 text.
std::string Inicio(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t c = 0; i < s.size() && c < n; ++c) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

Variant Chave(const Variant& v) {
  return v.IsNullOrEmpty() ? Variant(0.0) : ValorChave(v);
}

std::string Cod(const Variant& v) {
  return v.IsNumeric() ? FormatFloat("0", v.AsFloat()) : Txt(v);
}

// A field of the row; Null when the data set has no such field.
Variant V(data::DataSet& p, const char* nome) {
  data::Field* f = p.FindField(nome);
  return f ? f->Value() : Variant();
}

void Poe(data::DataSet& p, const char* nome, const Variant& valor) {
  if (data::Field* f = p.FindField(nome)) f->SetValue(valor);
}

bool Inserindo(data::DataSet& p) {
  return p.State() == data::DataSetState::Insert;
}

bool Iguais(const Variant& a, const Variant& b) {
  if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() && b.IsNullOrEmpty();
  if (a.IsNumeric() && b.IsNumeric()) return a.AsFloat() == b.AsFloat();
  return a.AsString() == b.AsString();
}

// The field's value differs from the one before editing; an inserted row has none before.
bool Mudou(data::DataSet& p, const char* nome) {
  data::Field* f = p.FindField(nome);
  if (!f) return false;
  if (Inserindo(p)) return true;
  return !Iguais(f->OldValue(), f->Value());
}

Variant Parametro(db::Connection& conn, double empresa, const char* coluna) {
  return BuscaValorCampo(conn, "KAPRO_VEN.PARAMETROS", coluna, "CODIGO_EMPRESA", "",
                         Variant(empresa));
}

Variant DoUsuario(db::Connection& conn, const char* coluna) {
  return BuscaValorCampo(conn, "KAPRO_RH.FUNCIONARIO", coluna, "USERNAME", "",
                         Variant(UsuarioBanco(conn)));
}

TDateTime Hoje(db::Connection& conn) {
  return TDateTime(std::floor(DataServidor(conn).Value));
}

// The latest block-history row of the customer: latest DATA, then the highest id.
Linha UltimoBloqueio(db::Connection& conn, const Variant& cliente) {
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
  if (auto r = pedido::VerificaEnderecoCliente(conn, cliente))
    return Falha(r->Mensagem, r->Erro ? Dialogo::Erro : Dialogo::Aviso);
  return std::nullopt;
}

// Check 3: the order's items without an ICMS treatment for the new category and destination.
std::optional<Recusa> GruposIcms(db::Connection& conn, data::DataSet& p) {
  Variant destino = V(p, "CODIGO_REGIAO_UF");
  if (destino.IsNullOrEmpty())
    destino = conn.SelectValue(
        "SELECT /*PRG #0263*/ E.CODIGO_REGIAO_UF FROM KAPRO_FIN.CLIENTE C INNER JOIN "
        "KAPRO_MAT.ESTADO E ON E.UF = C.UF WHERE C.CODIGO_CLIENTE = :C",
        {Chave(V(p, "CODIGO_CLIENTE"))});
  const Variant categoria = V(p, "SEQUENCIAL_CATEGORIA_PEDIDO");
  std::string itens, grupo;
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
  const Variant codigo = V(p, "CODIGO_EQUIPE_VENDA");
  if (codigo.IsNullOrEmpty())
    return Falha("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.",
                 Dialogo::Informacao);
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
  if (c.ValidouDuplicidade) {
    Recusa r = Falha({}, Dialogo::Nenhum);
    r.FechaDetalhe = c.GravandoPedido;
    return r;
  }
  const std::string pergunta =
      "Esse cliente já possui pedido para a entrega no dia " +
      FormatDateTime("dd/mm/yyyy", outro[0][0].AsDateTime()) + ". Este pedido foi digitado em " +
      FormatDateTime("dd/mm/yyyy", outro[0][1].AsDateTime()) + "! Deseja continuar?";
  if (c.Pergunta && c.Pergunta(pergunta)) return std::nullopt;
  c.ValidouDuplicidade = true;
  return Falha({}, Dialogo::Nenhum);
}

// Check 16 to 18: the price table of the order's table number.
std::optional<Recusa> TabelaPreco(db::Connection& conn, data::DataSet& p, double empresa,
                                  bool descentralizada, bool habilitada, std::string& numero) {
  numero = Txt(V(p, "NUMERO_TABELA"));
  if (p.FindField("NUMERO_TABELA")) {
    const std::vector<Linha> t = Linhas(
        conn,
        std::string("SELECT /*PRG #0263*/ T.SEQUENCIAL_TABELA_PRECO FROM KAPRO_VEN.TABELA_PRECO "
                    "T WHERE T.NUMERO_TABELA = :N") +
            (descentralizada ? " AND T.CODIGO_EMPRESA = :E" : "") +
            " ORDER BY T.SEQUENCIAL_TABELA_PRECO",
        {{"N", Variant(numero)}, {"E", Variant(empresa)}});
    Poe(p, "SEQUENCIAL_TABELA_PRECO", t.empty() ? Variant(0.0) : t[0][0]);
  } else {
    numero =
        Txt(conn.SelectValue("SELECT /*PRG #0263*/ NUMERO_TABELA FROM KAPRO_VEN.TABELA_PRECO WHERE "
                             "SEQUENCIAL_TABELA_PRECO = :T",
                             {Chave(V(p, "SEQUENCIAL_TABELA_PRECO"))}));
  }
  const Variant tabela = Chave(V(p, "SEQUENCIAL_TABELA_PRECO"));
  const std::vector<Linha> ocorrencia =
      Linhas(conn,
             "SELECT /*PRG #0263*/ O.SITUACAO FROM KAPRO_VEN.OCORRENCIA_TABELA_PRECO O WHERE "
             "O.SEQUENCIAL_TABELA_PRECO = :T ORDER BY O.DATA DESC",
             {{"T", tabela}});
  if (!ocorrencia.empty() && Txt(ocorrencia[0][0]) == "B")
    return Falha("Não é possível realizar esta operação com uma Tabela Bloqueada!", Dialogo::Erro);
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
  const pedido::CondicaoDigitada cd =
      pedido::ValidaCondicaoPagamento(conn, Cod(V(p, "CODIGO_CONDICAO_PAGAMENTO")),
                                      V(p, "CODIGO_CLIENTE"), V(p, "CODIGO_EMPRESA"), numeroTabela);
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
  const std::string tabela =
      doCliente ? "KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE X WHERE X.CODIGO_CLIENTE = :D"
                : "KAPRO_FIN.ESPECIE_COBRANCA_REPRES X WHERE X.CODIGO_REPRESENTANTE = :D";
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
  r.HabilitaEspecie = true;
  return r;
}

const char* const kRegiaoRepresentante =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_REPRESENTANTE RR WHERE RR.SEQUENCIAL_REGIAO_VENDA = "
    ":G AND RR.CODIGO_REPRESENTANTE = :R)";
const char* const kRegiaoUsuario =
    "EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = :G AND "
    "TRIM(RU.USERNAME) = TRIM(USER))";

bool Vale(db::Connection& conn, const std::string& condicao, const Variant& regiao,
          const Variant& representante) {
  return Existe(conn, "SELECT /*PRG #0263*/ 1 FROM DUAL WHERE " + condicao,
                {{"G", Chave(regiao)}, {"R", Chave(representante)}});
}

// Check 24: the region's charge kinds, the agent of the region and the user's regions.
std::optional<Recusa> RegrasRegiao(db::Connection& conn, data::DataSet& p) {
  const Variant regiao = V(p, "SEQUENCIAL_REGIAO_VENDA");
  const Parametros r{{"G", Chave(regiao)}};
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

}  // namespace

void PadroesNovoPedido(db::Connection& conn, data::DataSet& p, const Novo& novo) {
  std::string sequencia = Txt(Parametro(conn, novo.Empresa, "SQ_PEDIDO"));
  if (Trim(sequencia).empty()) sequencia = "Kapro_Ven.SQ_Pedido";
  const double numero = ProximoSequencial(conn, sequencia);
  Poe(p, "SEQUENCIAL_PEDIDO", Variant(numero));
  Poe(p, "NUMERO_PEDIDO", Variant(numero));
  Poe(p, "CODIGO_EMPRESA", Variant(novo.Empresa));
  Poe(p, "USUARIO_DIGITACAO", Variant(UsuarioBanco(conn)));
  Poe(p, "SEQUENCIAL_REGIAO_VENDA", Variant(static_cast<double>(StrToIntDef(novo.RegVenda, 0))));
  const std::string equipe = Trim(novo.EqpVenda);
  if (novo.Filtro == "E" && !equipe.empty() && equipe != "0") {
    Poe(p, "CODIGO_EQUIPE_VENDA", Variant(static_cast<double>(StrToIntDef(equipe, 0))));
    Poe(p, "ID_EQUIPE_VENDA",
        BuscaValorCampo(conn, "KAPRO_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA",
                        "", Variant(static_cast<double>(StrToIntDef(equipe, 0)))));
    Poe(p, "DESCRICAO_EQUIPE_VENDA", Variant(std::string("-")));
  }
  const TDateTime agora = DataServidor(conn);
  const TDateTime hoje(std::floor(agora.Value));
  Poe(p, "MERCADO", Variant(std::string("I")));
  Poe(p, "SITUACAO", Variant(std::string("A")));
  Poe(p, "DATA_CHEGADA", Variant(hoje));
  Poe(p, "CRIACAO", Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", agora)));
  Poe(p, "DATA_CRIACAO", Variant(agora));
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
  Poe(p, "CODIGO_MODALIDADE_FRETE", Parametro(conn, novo.Empresa, "FRETE_PADRAO"));
  Poe(p, "DESCRICAO_CARTAO_SITUACAO", Variant(std::string("Aguardando geração do link.")));
  if (novo.Origem == "BO") {
    if (novo.ClienteRefaturamento > 0)
      Poe(p, "CODIGO_ENTIDADE_CLIENTE", Variant(novo.ClienteRefaturamento));
    Poe(p, "ORIGEM", Variant(std::string("R")));
  }
  if (Num(LeConfiguracao(conn, "CONTROLA_NUMERACAO_PEDIDO")) == 1)
    conn.ExecSQL(
        "INSERT INTO KAPRO_VEN.OCORRENCIA_PEDIDO (ID_OCORRENCIA_PEDIDO, SEQUENCIAL_PEDIDO, "
        "CODIGO_EMPRESA, DATA_ULT_ALTERACAO, DATA_PEDIDO, STATUS_PEDIDO, STATUS_FATURAMENTO, "
        "USUARIO_ULT_ALT_PEDIDO) VALUES (:ID, :P, :E, SYSDATE, SYSDATE, 0, 0, :U)",
        {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_OCORRENCIA_PEDIDO")), Variant(numero),
         Variant(novo.Empresa), Variant(UsuarioBanco(conn))});
}

std::string AvisoPedidosPendentes(db::Connection& conn, double empresa) {
  if (Num(Parametro(conn, empresa, "EMITIR_ALERTA_PEDIDO_PENDENTE")) != 1) return {};
  const TDateTime hoje = Hoje(conn);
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
  if (Num(Parametro(conn, empresa, "CANCELAR_AUT_PEDIDOS")) != 1) return aviso;
  const double dias =
      std::max(0.0, std::floor(l[0][0].AsDateTime().Value) + Num(l[0][1]) - hoje.Value);
  return aviso + " Não havendo atualizações o pedido será cancelado em " + FormatFloat("0", dias) +
         " dias!";
}

std::string AvisoEntregaFutura(db::Connection& conn, double empresa) {
  if (Num(Parametro(conn, empresa, "EMITIR_ALERT_PEDIDO_DT_FUTURA")) != 1) return {};
  const TDateTime hoje = Hoje(conn);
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

void ExcluiNumeroReservado(db::Connection& conn, const Variant& sequencialPedido) {
  conn.ExecSQL("DELETE FROM KAPRO_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = :P",
               {Chave(sequencialPedido)});
}

std::optional<Recusa> GeraRegistroNumeroReservado(db::Connection& conn, data::DataSet& p) {
  const Variant pedido = Chave(V(p, "SEQUENCIAL_PEDIDO"));
  ExcluiNumeroReservado(conn, pedido);
  const Variant numero = V(p, "NUMERO_RESERVADO_NOTA");
  if (Num(numero) == 0) return std::nullopt;
  const Variant serie = V(p, "SERIE_RESERVADO_NOTA");
  const std::vector<Linha> outro =
      Linhas(conn,
             "SELECT MOTIVO FROM KAPRO_MAT.INUTILIZACAO_NFE WHERE SERIE = :S AND NUMERO_INICIAL "
             "= :N AND SEQUENCIAL_PEDIDO IS NOT NULL AND SEQUENCIAL_PEDIDO <> :P",
             {{"S", Variant(Txt(serie))}, {"N", Chave(numero)}, {"P", pedido}});
  if (!outro.empty())
    return Falha(
        "Numeração de Nota Fiscal Reservada não permitida! " + Txt(outro[0][0]) + "! Verifique!",
        Dialogo::Aviso);
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, "
      "NUMERO_FINAL, MOTIVO, USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO) "
      "VALUES (:ID, :S, :N, :N, :M, :U, SYSDATE, :E, :P)",
      {Variant(ProximoSequencial(conn, "kapro_mat.sq_inutilizacao_nfe")), Variant(Txt(serie)),
       Chave(numero), Variant("Numeração Reservada para o Pedido " + Cod(pedido)),
       Variant(UsuarioBanco(conn)), Chave(V(p, "CODIGO_EMPRESA")), pedido});
  return std::nullopt;
}

std::optional<Recusa> PrimeiraEtapa(db::Connection& conn, data::DataSet& p, Contexto& c) {
  // 1. The category is active (CategoriaPedidoAtiva shows why not).
  if ((Inserindo(p) || Mudou(p, "SEQUENCIAL_CATEGORIA_PEDIDO")) &&
      !CategoriaPedidoAtiva(conn, Num(V(p, "SEQUENCIAL_CATEGORIA_PEDIDO"))))
    return Falha({}, Dialogo::Nenhum, "DBEdit3");
  // 2. Freight paid by the receiver for modalities 1, 2 and 4.
  const double modalidade = Num(V(p, "CODIGO_MODALIDADE_FRETE"));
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
  if (Num(Parametro(conn, empresaPedido, "CONSULTAR_SEFAZ_PEDIDO")) == 0 &&
      V(p, "SITUACAO_SINTEGRA").IsNullOrEmpty())
    Poe(p, "SITUACAO_SINTEGRA", Variant(std::string("H")));
  // 7. The customer's region when the order has none.
  if (Num(V(p, "SEQUENCIAL_REGIAO_VENDA")) == 0) {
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
    if (Num(V(p, "NUMERO_RESERVADO_NOTA")) > 0 && Trim(Txt(V(p, "SERIE_RESERVADO_NOTA"))).empty())
      return Falha(
          "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por "
          "Favor Verifique!",
          Dialogo::Aviso);
    if (auto r = GeraRegistroNumeroReservado(conn, p)) return r;
  }
  const Variant regiao = V(p, "SEQUENCIAL_REGIAO_VENDA");
  // 9. The region is the user's.
  if (c.Filtro == "R") {
    const bool todas = Num(DoUsuario(conn, "VISUALIZAR_PEDIDOS")) != 0;
    if (!(todas ? Existe(conn,
                         "SELECT 1 FROM KAPRO_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = :G",
                         {{"G", Chave(regiao)}})
                : Vale(conn, kRegiaoUsuario, regiao, Variant())))
      return Falha("Região de Venda não permitida para o usuário! ", Dialogo::Erro);
  }
  // 10. The sales team.
  if (c.Filtro != "E") {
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
  if (!p.FindField("TIPO_ESPECIE_COBRANCA"))
    tipoEspecie = BuscaValorCampo(conn, "KAPRO_FIN.ESPECIE_COBRANCA", "TIPO", "ID_ESPECIE_COBRANCA",
                                  "", Chave(V(p, "ID_ESPECIE_COBRANCA")));
  if (Txt(tipoEspecie) != "CT") {
    const Linha bloqueio = UltimoBloqueio(conn, cliente);
    if (!bloqueio.empty() && Txt(bloqueio[0]) == "B")
      return Falha("Não é possível realizar esta operação com um Cliente Bloqueado!",
                   Dialogo::Erro);
    const Variant remessa = V(p, "CODIGO_CLIENTE_REMESSA");
    const Linha bloqueioRemessa = remessa.IsNullOrEmpty() ? Linha{} : UltimoBloqueio(conn, remessa);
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

}  // namespace kapro::gravacao_pedido
