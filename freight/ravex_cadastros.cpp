// What Ravex must know before it plans deliveries: the listed orders with their client (as a
// reference point of its client type, with its state and city at the partner), products and
// items; and a carrier's vehicle with its type. Each id the partner returns is stored, and each
// step is skipped for a record that has its id, so the sends can be repeated.
#include <QUrl>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "freight/ravex.h"

namespace kapro::frete {

using namespace ravex;

namespace {

// The client is the remittance client when CODIGO_CLIENTE_REMESSA is neither null nor 0, else the
// order's own. Address, district and postal code come from the delivery place as soon as the order
// has one, while state, city and their partner ids come from it only when the place has a UF. A
// place with a street but no UF therefore gives its own address with the client's city. The column
// identificauf records which side was chosen, and GravaLocalRavex depends on it to store ids where
// this query will read them back.
constexpr const char* kPedido =
    "SELECT P.SEQUENCIAL_PEDIDO AS sequencial_pedido, P.DATA_ENTREGA AS data_entrega, "
    "P.DATA_EMISSAO AS data_emissao, P.VALOR_TOTAL AS valor, P.OBSERVACAO AS observacao, "
    "CLI.CODIGO_CLIENTE AS codigo_cliente, CLI.CGC AS cgc, "
    "CLI.INSCRICAO_ESTADUAL AS inscricao_estadual, CLI.RAZAO_SOCIAL AS razao_social, "
    "CLI.E_MAIL AS e_mail, CLI.CONTATO AS contato, "
    "SUBSTR(KAPRO.SO_NUMERO(ENT.FONE), 1, 20) AS telefone, "
    "CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CLI.ENDERECO || CASE WHEN CLI.NUMERO "
    "IS NULL THEN '' ELSE ', ' || CLI.NUMERO END ELSE LOC.ENDERECO || CASE WHEN LOC.NUMERO IS "
    "NULL THEN '' ELSE ', ' || LOC.NUMERO END END AS endereco, "
    "NVL(CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CLI.BAIRRO ELSE LOC.BAIRRO END, "
    "' ') AS bairro, "
    "SUBSTR(KAPRO.SO_NUMERO(CASE WHEN LOC.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CLI.CEP ELSE "
    "LOC.CEP END), 1, 10) AS cep, "
    "NVL(LOC.LONGITUDE, NVL(CLI.LONGITUDE, '0')) AS longitude, "
    "NVL(LOC.LATITUDE, NVL(CLI.LATITUDE, '0')) AS latitude, "
    "CASE WHEN LOC.UF IS NOT NULL THEN LOC.UF ELSE CLI.UF END AS uf, "
    "CASE WHEN LOC.UF IS NOT NULL THEN LOC.CIDADE ELSE CLI.CIDADE END AS cidade, "
    "CASE WHEN LOC.UF IS NOT NULL THEN 'localEntrega' ELSE 'cliente' END AS identificauf, "
    "CASE WHEN LOC.UF IS NOT NULL THEN LOC.ID_CIDADE_RAVEX ELSE CLI.ID_CIDADE_RAVEX END "
    "AS id_cidade_ravex, "
    "CASE WHEN LOC.UF IS NOT NULL THEN LOC.ID_UF_RAVEX ELSE CLI.ID_UF_RAVEX END AS id_uf_ravex, "
    "P.SEQUENCIAL_LOCAL_ENTREGA AS sequencial_local_entrega, "
    "TCL.ID_INTEGRACAO_RAVEX AS gruporeferenciaid, "
    "CLI.ID_INTEGRACAO_RAVEX AS pontoreferenciaid, "
    "P.ID_INTEGRACAO_RAVEX AS ped_integracao_ravex "
    "FROM KAPRO_VEN.PEDIDO P "
    "JOIN KAPRO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = CASE WHEN "
    "NVL(P.CODIGO_CLIENTE_REMESSA, 0) <> 0 THEN P.CODIGO_CLIENTE_REMESSA ELSE P.CODIGO_CLIENTE "
    "END "
    "LEFT JOIN KAPRO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = CLI.ID_ENTIDADE "
    "LEFT JOIN KAPRO_FIN.TIPO_CLIENTE TCL ON TCL.SEQUENCIAL_TIPO_CLIENTE = "
    "CLI.SEQUENCIAL_TIPO_CLIENTE "
    "LEFT JOIN KAPRO_VEN.LOCAL_ENTREGA LOC ON LOC.SEQUENCIAL_LOCAL_ENTREGA = "
    "P.SEQUENCIAL_LOCAL_ENTREGA "
    "WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// The type is joined with a LEFT JOIN, so a client without a type still yields its row, with the
// type columns null. The two partner ids read here decide whether the client type and the
// reference point still have to be sent.
constexpr const char* kValidaCliente =
    "SELECT CLI.CODIGO_CLIENTE AS codigo_cliente, "
    "CLI.SEQUENCIAL_TIPO_CLIENTE AS sequencial_tipo_cliente, "
    "CLI.ID_INTEGRACAO_RAVEX AS cliente_integracao_ravex, "
    "TCL.ID_INTEGRACAO_RAVEX AS tipo_cliente_integracao_ravex, "
    "TCL.DESCRICAO AS descricao_tipo_cliente "
    "FROM KAPRO_FIN.CLIENTE CLI "
    "LEFT JOIN KAPRO_FIN.TIPO_CLIENTE TCL ON TCL.SEQUENCIAL_TIPO_CLIENTE = "
    "CLI.SEQUENCIAL_TIPO_CLIENTE "
    "WHERE CLI.CODIGO_CLIENTE = :CODIGO_CLIENTE";

// The inner join to PRODUTO drops an item whose product is missing, but total_registro counts
// ITEM_PEDIDO alone and repeats that count on each row. With 3 items and one product missing, 2
// rows come back, each with a total of 3; OperacaoEnviaPedido compares the two numbers before it
// marks the order as sent.
constexpr const char* kItemPedido =
    "SELECT IP.QUANTIDADE AS quantidade, IP.VALOR_UNITARIO AS valor_unitario, "
    "IP.SEQUENCIAL_ITEM AS sequencial_item_pedido, "
    "IP.ID_INTEGRACAO_RAVEX AS item_integracao_ravex, "
    "P.ID_INTEGRACAO_RAVEX AS ped_integracao_ravex, "
    "PR.ID_INTEGRACAO_RAVEX AS prod_integracao_ravex, PR.CODIGO_PRODUTO AS codigo_produto, "
    "PR.SEQUENCIAL_PRODUTO AS sequencial_produto, PR.NOME AS descricao, "
    "PR.UNIDADE_MEDIDA_INDEA AS unidade_medida_indea, PR.PESO_BRUTO AS peso_bruto, "
    "PR.PESO_LIQUIDO AS peso_liquido, PR.PRECO_VENDA AS preco_venda, "
    "(SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO IPT "
    "WHERE IPT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) AS total_registro "
    "FROM KAPRO_VEN.PEDIDO P "
    "JOIN KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
    "JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO "
    "WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
    "ORDER BY IP.SEQUENCIAL_ITEM";

// The weight of an order's first product, in product-code order: a shipped item (not loaded
// in bulk) weighs what was shipped (its quantity when no weight or 0 was shipped); an item sold
// by unit its quantity times its average weight; one sold by weight its quantity.
constexpr const char* kPesoPrimeiroProduto =
    "SELECT SUM(CASE WHEN IP.EXPEDIDO = 1 AND NVL(IP.MODO_EMBARQUE, ' ') <> 'B' "
    "THEN NVL(NULLIF(IP.QUANTIDADE_PESO, 0), IP.QUANTIDADE) "
    "WHEN IP.TIPO_UNIDADE = 'U' "
    "THEN NVL(IP.QUANTIDADE, 1) * NVL(IP.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) "
    "ELSE IP.QUANTIDADE END) AS peso_bruto "
    "FROM KAPRO_VEN.ITEM_PEDIDO IP "
    "JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO "
    "WHERE IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
    "GROUP BY IP.CODIGO_PRODUTO ORDER BY IP.CODIGO_PRODUTO";

// The vehicle with its owner and type (Q_TipoVeiculo and Q_Veiculo read the same row).
constexpr const char* kVeiculo =
    "SELECT PRO.CPF_CNPJ AS cnpj_cpf, PRO.ID_INTEGRACAO_RAVEX AS transportadorid, "
    "TFR.ID_INTEGRACAO_RAVEX AS tipoveiculoid, EQ.NUMERO_PATRIMONIO AS frota, "
    "EQ.PLACA AS placa, TFR.CAPACIDADE_M3 AS peso, TFR.CAPACIDADE_KG AS cubagem, "
    "(SELECT MAX(EQT.TARA_KG) FROM KAPRO_FRO.EQUIPAMENTO EQT "
    "WHERE EQT.CODIGO_TIPO = EQ.CODIGO_TIPO) AS tara_tipo, EQ.TARA_KG AS tara, "
    "CASE WHEN EQ.TIPO_RODADO IN ('02', '05') THEN 2 ELSE 3 END AS tipo_rodado, "
    "TFR.CODIGO_TIPO AS codigo_tipo, PRO.NOME AS nome, "
    "PRO.CODIGO_PROPRIETARIO AS codigo_proprietario, "
    "EQ.CODIGO_EQUIPAMENTO AS codigo_equipamento, EQ.ID_INTEGRACAO_RAVEX AS equipamentoid "
    "FROM KAPRO_FRO.EQUIPAMENTO EQ "
    "JOIN KAPRO_FRO.PROPRIETARIO PRO ON PRO.CODIGO_PROPRIETARIO = EQ.CODIGO_PROPRIETARIO "
    "JOIN KAPRO_FRO.TIPO_FROTA TFR ON TFR.CODIGO_TIPO = EQ.CODIGO_TIPO "
    "WHERE EQ.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO";

// A text as one part of a URL's path.
std::string CodificaCaminho(const std::string& texto) {
  // The text is taken as UTF-8 and everything outside letters, digits, hyphen, point, underscore
  // and tilde is escaped, a slash included, so a name cannot split the path: "São Paulo" becomes
  // "S%C3%A3o%20Paulo".
  return QUrl::toPercentEncoding(QString::fromStdString(texto)).toStdString();
}

// A query without rows gives an empty row here, since front() on an empty vector is undefined
// behaviour. The result is a copy, so it outlives the list it came from.
LinhaRavex Primeira(const std::vector<LinhaRavex>& linhas) {
  return linhas.empty() ? LinhaRavex() : linhas.front();
}

// A weight as the order's body sends it: two decimals after a point.
std::string DuasCasas(const std::string& texto) {
  // The settings are a local copy with the point forced, so the text doesn't follow the decimal
  // separator of the default settings. A weight of 1234.5 goes out as "1234.50", without a
  // thousands separator because the mask has none.
  FormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = '.';
  return FormatFloat("0.00", Numero(texto), fs);
}

}  // namespace

// Refreshes the order and its client together from vCodigoEmpresa and vSequencialPedido, which
// must be set first. The operations read partner ids from these rows and not from the database, so
// this has to run again after a step stores an id that a later step needs.
void IntegracaoMonitoramento::LePedidoRavex() {
  Q_Pedido = Primeira(LeLinhas(conn_, kPedido,
                               {{"CODIGO_EMPRESA", Variant(vCodigoEmpresa)},
                                {"SEQUENCIAL_PEDIDO", Variant(vSequencialPedido)}}));
  // The client code comes from the row just read, so this query must follow the first one; it then
  // checks the same client that kPedido chose, the remittance client included.
  Q_ValidaClienteRavex =
      Primeira(LeLinhas(conn_, kValidaCliente,
                        {{"CODIGO_CLIENTE", Variant(Numero(Campo(Q_Pedido, "codigo_cliente")))}}));
  // These two are the keys under which enviarGrupoReferencia and enviarPontoReferencia store the
  // ids they get back, so they must belong to the order being processed.
  vCodigoCliente = Numero(Campo(Q_ValidaClienteRavex, "codigo_cliente"));
  vSequencialTipoCliente = Numero(Campo(Q_ValidaClienteRavex, "sequencial_tipo_cliente"));
}

// Replaces the whole item list, so a reference to an earlier row is no longer valid afterwards.
// itemAtual_ is an index into this list and has to be restarted after a new read; the query's
// ORDER BY keeps the items in item-number order.
void IntegracaoMonitoramento::LeItensPedidoRavex() {
  Q_ItemPedido = LeLinhas(conn_, kItemPedido,
                          {{"CODIGO_EMPRESA", Variant(vCodigoEmpresa)},
                           {"SEQUENCIAL_PEDIDO", Variant(vSequencialPedido)}});
}

// One query fills both rows, so the type and the vehicle can't disagree. Call it again after an id
// is stored: CorpoVeiculo takes the carrier's and the type's partner ids from the row in memory.
void IntegracaoMonitoramento::LeVeiculoRavex() {
  Q_Veiculo =
      Primeira(LeLinhas(conn_, kVeiculo, {{"CODIGO_EQUIPAMENTO", Variant(vCodigoEquipamento)}}));
  Q_TipoVeiculo = Q_Veiculo;
}

// Where the state and city ids go: the order's delivery place when it has its own state,
// else the client.
void IntegracaoMonitoramento::GravaLocalRavex(const char* coluna, const std::string& id) {
  // A column name can't be a bound parameter, so it is joined into the statement; the callers pass
  // the fixed names ID_UF_RAVEX and ID_CIDADE_RAVEX, which both tables have. The ids and keys are
  // bound.
  const std::string c(coluna);
  // This choice has to match the CASE on LOC.UF in kPedido. If a place with its own UF had the id
  // written to the client instead, the next read would still find the place's column empty and the
  // lookup would be repeated on each run.
  if (Campo(Q_Pedido, "identificauf") == "localEntrega" &&
      !Campo(Q_Pedido, "sequencial_local_entrega").empty())
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.LOCAL_ENTREGA SET " + c + " = :ID WHERE SEQUENCIAL_LOCAL_ENTREGA = :L",
        {Variant(id), Variant(Numero(Campo(Q_Pedido, "sequencial_local_entrega")))});
  else
    conn_.ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET " + c + " = :ID WHERE CODIGO_CLIENTE = :C",
                  {Variant(id), Variant(Numero(Campo(Q_Pedido, "codigo_cliente")))});
}

// Sends the description of the client's type and stores the returned id on TIPO_CLIENTE, so other
// clients of the same type find it there and skip this step. It needs Q_ValidaClienteRavex and
// vSequencialTipoCliente from LePedidoRavex.
bool IntegracaoMonitoramento::enviarGrupoReferencia(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{
      .NomeFalha = "enviarGrupoReferencia",
      .Inicio = "Enviando Tipo de Cliente...",
      .Sucesso = "Tipo de Cliente enviado com sucesso...",
      .Identificador = "Confirmação de Envio do Grupo de Referência Concluído",
      .Pendente = "Envio de Grupo de Referência Pendente",
      .Falha = "Atenção! Falha no Envio do Grupo de Referência - ",
      .Console = kVerifique,
      .AoRecusar = PassoRavex::Recusa::VermelhoFalso,
      .ParaNaExcecao = true};
  json corpo;
  corpo["nome"] = Texto(Q_ValidaClienteRavex, "descricao_tipo_cliente");
  // The lambda passed last is the update for a successful answer; r.Dado is the id taken from the
  // answer's "data" member, the default of PassoRavex.
  return ChamaRavex(AIdAPI, ARecurso, passo, SemMudar, corpo.dump(), "", [this](ResultadoRavex& r) {
    conn_.ExecSQL(
        "UPDATE KAPRO_FIN.TIPO_CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE "
        "SEQUENCIAL_TIPO_CLIENTE = :T",
        {Variant(r.Dado), Variant(vSequencialTipoCliente)});
  });
}

// Looks up the partner's id of the order's state by its abbreviation and stores it through
// GravaLocalRavex. The answer carries the id in "id" and not in "data", hence Membro. A refusal
// gives a highlight line, while a raise also sets vErro.
bool IntegracaoMonitoramento::ObterEstado(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "ObterEstado",
                                .Inicio = "Buscando Estado...",
                                .Metodo = "GET",
                                .Precondicao = PassoRavex::Pre::BSemEnvio,
                                .Sucesso = "Estado encontrado com sucesso...",
                                .Identificador = "ObterEstado",
                                .Falha = "Atenção! Falha no ObterEstado - ",
                                .Console = kVerifique,
                                .AoRecusar = PassoRavex::Recusa::Destaque,
                                .Destaque = "Estado não encontrada",
                                .ErroNaExcecao = true,
                                .Membro = "id"};
  const std::string uf = Campo(Q_Pedido, "uf");
  return ChamaRavex(
      AIdAPI, ARecurso, passo,
      [&](const std::string& u) {
        // The URL is a template: with uf "SP", ":sigla" becomes "SP" and ":pais" becomes "Brasil".
        // uf is captured by reference, so the lambda may be used only while this method runs.
        return SubstituiTexto(SubstituiTexto(u, ":sigla", uf), ":pais", "Brasil");
      },
      "{}", Campo(Q_Pedido, "sequencial_pedido"),
      [this](ResultadoRavex& r) { GravaLocalRavex("ID_UF_RAVEX", r.Dado); });
}

// Looks up the city by name within a state, so the state's partner id must already be in Q_Pedido;
// the caller reads the order again after ObterEstado for that reason. The start line waits until
// the preconditions have passed.
bool IntegracaoMonitoramento::ObterCidade(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "ObterCidade",
                                .Inicio = "Buscando Cidade...",
                                .InicioAposPrecondicoes = true,
                                .Metodo = "GET",
                                .Precondicao = PassoRavex::Pre::BSemEnvio,
                                .Sucesso = "Cidade encontrado com sucesso...",
                                .Identificador = "ObterCidade",
                                .Falha = "Atenção! Falha no ObterCidade - ",
                                .Console = kVerifique,
                                .AoRecusar = PassoRavex::Recusa::Destaque,
                                .Destaque = "Cidade não encontrada",
                                .ErroNaExcecao = true,
                                .Membro = "id"};
  // Both values come from the row in memory. With a stale row the state id would still be empty
  // and ":estadoId" would be replaced by nothing.
  const std::string estado = Campo(Q_Pedido, "id_uf_ravex"), cidade = Campo(Q_Pedido, "cidade");
  return ChamaRavex(
      AIdAPI, ARecurso, passo,
      [&](const std::string& u) {
        // Only the city name is percent-encoded, as it may hold spaces and accents; the state goes
        // in as the id that the partner gave.
        return SubstituiTexto(SubstituiTexto(u, ":estadoId", estado), ":nome",
                              CodificaCaminho(cidade));
      },
      "{}", Campo(Q_Pedido, "sequencial_pedido"),
      [this](ResultadoRavex& r) { GravaLocalRavex("ID_CIDADE_RAVEX", r.Dado); });
}

// Builds the body shared by creating and changing a reference point; comCidade adds the city id,
// which the creation sends and the change leaves out.
std::string IntegracaoMonitoramento::CorpoPontoReferencia(bool comCidade) const {
  const LinhaRavex& p = Q_Pedido;
  json corpo;
  corpo["codigo"] = Texto(p, "codigo_cliente");
  corpo["tipoPessoa"] = "F";
  corpo["cnPjCpf"] = Texto(p, "cgc");
  corpo["numeroIdentificacao"] = Texto(p, "inscricao_estadual");
  corpo["nome"] = Texto(p, "razao_social");
  corpo["telefone"] = Texto(p, "telefone");
  corpo["email"] = Texto(p, "e_mail");
  corpo["contato"] = Texto(p, "e_mail");
  corpo["endereco"] = Texto(p, "endereco");
  corpo["complemento"] = "";
  corpo["bairro"] = Texto(p, "bairro");
  corpo["cep"] = Texto(p, "cep");
  corpo["latitude"] = Texto(p, "latitude");
  corpo["longitude"] = Texto(p, "longitude");
  // The partner's id of the client type, present here only if the order was read again after
  // enviarGrupoReferencia stored it.
  corpo["grupoReferenciaId"] = Texto(p, "gruporeferenciaid");
  if (comCidade) corpo["cidadeId"] = Texto(p, "id_cidade_ravex");
  return corpo.dump();
}

// Creates the client as a reference point and stores its id on CLIENTE. The order must have been
// read after the state and city lookups, because the city id of the body comes from Q_Pedido.
bool IntegracaoMonitoramento::enviarPontoReferencia(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "enviarPontoReferencia",
                                .Inicio = "Enviando Ponto de Referencia...",
                                .Sucesso = "Ponto de Referência enviado com sucesso...",
                                .Identificador = "Envio de Ponto de Referência Concluído",
                                .Pendente = "Envio de Ponto de Referência Pendente",
                                .Falha = "Atenção! Falha no Envio do Ponto de Referência - ",
                                .Console = kVerifique,
                                .ParaNaExcecao = true};
  // The caller reads the order again just before this step, so an empty id means the lookup stored
  // no city. The stop comes before ChamaRavex, so no reference point is posted without its city;
  // the red line tells the user what to correct.
  if (Campo(Q_Pedido, "id_cidade_ravex").empty()) {
    exibirLog(
        "cidadeId não encontrada, verifique se a cidade informada do cliente possui cadastro na "
        "plataforma Ravex e envie novamente.",
        CorLog::Vermelho);
    Abort();
  }
  return ChamaRavex(AIdAPI, ARecurso, passo, SemMudar, CorpoPontoReferencia(true), "",
                    [this](ResultadoRavex& r) {
                      // The partner's id also becomes the key of the log row, so the row can be
                      // matched to the reference point it created.
                      r.Chave = r.Dado;
                      conn_.ExecSQL(
                          "UPDATE KAPRO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE "
                          "CODIGO_CLIENTE = :C",
                          {Variant(r.Dado), Variant(vCodigoCliente)});
                    });
}

// Changes a reference point the partner already has, so pontoreferenciaid must be filled; the
// answer's "id" is then stored on the client again.
bool IntegracaoMonitoramento::alterarPontoReferencia(double AIdAPI, const std::string& ARecurso) {
  const std::string pendente = TextoNumero(vSequencialRomaneio);
  // Not static, unlike the constant descriptions: Pendente points into the local text above, which
  // is gone when the method returns. A static object would keep the pointer from the first call.
  const PassoRavex passo{.NomeFalha = "alterarPontoReferencia",
                         .Inicio = "Alterando Ponto de Referência...",
                         .Metodo = "PUT",
                         .Sucesso = "Ponto de Referência alterado com sucesso...",
                         .Identificador = "Update de Ponto de Referência Concluído",
                         .Pendente = pendente.c_str(),
                         .Falha = "Atenção! Falha na Alteração do Ponto de Referência - ",
                         .Console = "",
                         .ParaNaExcecao = true,
                         .Membro = "id"};
  const std::string ponto = Campo(Q_Pedido, "pontoreferenciaid");
  // The id is appended as it stands, so the configured URL must end where the id begins: with id
  // 512, the last characters of the address are "512".
  return ChamaRavex(
      AIdAPI, ARecurso, passo, [&](const std::string& u) { return u + ponto; },
      CorpoPontoReferencia(false), "",
      [this](ResultadoRavex& r) {
        r.Chave = r.Dado;
        conn_.ExecSQL(
            "UPDATE KAPRO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = :ID WHERE CODIGO_CLIENTE = :C",
            {Variant(r.Dado), Variant(vCodigoCliente)});
      });
}

// Sends the product of the item at itemAtual_ and stores its id on PRODUTO, where later orders
// with the same product find it. The caller must set itemAtual_ and vSequencialProduto from the
// same row, because the body uses the first and the update the second.
bool IntegracaoMonitoramento::enviarProdutos(double AIdAPI, const std::string& ARecurso) {
  const std::string produto = TextoNumero(vSequencialProduto);
  const std::string inicio = "Enviando Produto: " + produto;
  const std::string sucesso = "Produto: " + produto + " enviado com sucesso!";
  // Built anew on each call because Inicio and Sucesso point into the texts above, which carry
  // this product's number and live only as long as the call.
  const PassoRavex passo{.NomeFalha = "enviarProdutos",
                         .Inicio = inicio.c_str(),
                         .Sucesso = sucesso.c_str(),
                         .Identificador = "Envio de Produto Concluído",
                         .Falha = "Atenção! Falha no Envio do Produto - ",
                         .Console = kVerifique};
  // at() throws std::out_of_range for an index past the list, where operator[] would read outside
  // it. The reference holds only while Q_ItemPedido isn't read again.
  const LinhaRavex& i = Q_ItemPedido.at(itemAtual_);
  json corpo;
  corpo["codigo"] = Texto(i, "codigo_produto");
  corpo["descricao"] = Texto(i, "descricao");
  corpo["unidade"] = Texto(i, "unidade_medida_indea");
  corpo["pesoLiquido"] = Texto(i, "peso_liquido");
  corpo["pesoBruto"] = Texto(i, "peso_bruto");
  return ChamaRavex(AIdAPI, ARecurso, passo, SemMudar, corpo.dump(), produto,
                    [this](ResultadoRavex& r) {
                      // vSequencialProduto carries the value of codigo_produto, as the caller
                      // fills it from that column, so it is matched against CODIGO_PRODUTO.
                      conn_.ExecSQL(
                          "UPDATE KAPRO_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = :ID WHERE "
                          "CODIGO_PRODUTO = :P",
                          {Variant(r.Dado), Variant(vSequencialProduto)});
                    });
}

// Sends the order's header; its items follow separately in enviarItensPedido and need the id
// stored here. No success line is set, since the caller writes one after the items are through.
bool IntegracaoMonitoramento::enviarPedido(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "enviarPedido",
                                .Inicio = "Enviando Pedido",
                                .Identificador = "Confirmação de Envio do Pedido Concluído",
                                .Falha = "Atenção! Falha no Envio do Pedido - "};
  const std::vector<LinhaRavex> pesos =
      LeLinhas(conn_, kPesoPrimeiroProduto, {{"SEQUENCIAL_PEDIDO", Variant(vSequencialPedido)}});
  // The query gives one row per product and the first is used; an order without items gives no
  // row, and its weight goes as an empty text.
  const std::string peso = pesos.empty() ? std::string() : DuasCasas(Campo(pesos[0], "peso_bruto"));
  // The partner's id of the company is a parameter of the sending company; a null value is sent as
  // an empty text.
  const Variant unidade = conn_.SelectValue(
      "SELECT ID_EMPRESA_RAVEX FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {Variant(vCodigoEmpresa)});
  const LinhaRavex& p = Q_Pedido;
  json corpo;
  corpo["numero"] = Texto(p, "sequencial_pedido");
  corpo["estimativaEntrega"] = Texto(p, "data_entrega");
  corpo["dataPedido"] = Texto(p, "data_emissao");
  corpo["pesoBruto"] = peso;
  corpo["pesoLiquido"] = peso;
  corpo["valorPedido"] = ComPonto(p, "valor");
  corpo["observacoes"] = Texto(p, "observacao");
  corpo["unidadeId"] = unidade.IsNull() ? std::string() : unidade.AsString();
  // Filled only if the order was read after the client's reference point was stored, which is why
  // the caller reads it again just before this step.
  corpo["pontoReferenciaId"] = Texto(p, "pontoreferenciaid");
  return ChamaRavex(AIdAPI, ARecurso, passo, SemMudar, corpo.dump(), "", [this](ResultadoRavex& r) {
    r.Chave = r.Dado;
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET ID_INTEGRACAO_RAVEX = :ID WHERE "
        "SEQUENCIAL_PEDIDO = :P",
        {Variant(r.Dado), Variant(vSequencialPedido)});
  });
}

// Sends one item to an order the partner already has. A refusal returns false without a line of
// its own (NadaFalso), and the caller then ends the run; items sent before it keep their ids and
// are skipped next time.
bool IntegracaoMonitoramento::enviarItensPedido(double AIdAPI, const std::string& ARecurso) {
  const std::string item = TextoNumero(vSequencialItemPedido);
  const std::string inicio = "Enviando Item: " + item;
  const std::string sucesso = "Itens do Pedido: " + item + " enviado com sucesso...";
  // Like the product's description, this holds pointers into local texts with the item's number
  // and so can't be static.
  const PassoRavex passo{.NomeFalha = "enviarItensPedido",
                         .Inicio = inicio.c_str(),
                         .Sucesso = sucesso.c_str(),
                         .Identificador = "Confirmação de Envio de Itens do Pedido Concluído",
                         .Falha = "Atenção! Falha no Envio de Itens do Pedido - ",
                         .Console = kVerifique,
                         .AoRecusar = PassoRavex::Recusa::NadaFalso};
  const LinhaRavex& i = Q_ItemPedido.at(itemAtual_);
  json corpo;
  corpo["quantidade"] = Texto(i, "quantidade");
  corpo["valorUnitario"] = ComPonto(i, "valor_unitario");
  // The product's and the order's partner ids come from the item row, so the list must be read
  // again after the products and the order were sent; the first list of the run may still have
  // them empty.
  corpo["produtoId"] = Texto(i, "prod_integracao_ravex");
  const std::string pedido = Campo(i, "ped_integracao_ravex");
  return ChamaRavex(
      AIdAPI, ARecurso, passo,
      [&](const std::string& u) { return SubstituiTexto(u, ":id_pedido", pedido); }, corpo.dump(),
      item,
      [this](ResultadoRavex& r) {
        conn_.ExecSQL(
            "UPDATE KAPRO_VEN.ITEM_PEDIDO SET ID_INTEGRACAO_RAVEX = :ID WHERE "
            "SEQUENCIAL_ITEM = :I",
            {Variant(r.Dado), Variant(vSequencialItemPedido)});
      });
}

// Sends the vehicle's type and stores the id on TIPO_FROTA, which spares the other vehicles of
// that type this step. It reads Q_TipoVeiculo, filled by LeVeiculoRavex.
bool IntegracaoMonitoramento::enviarTipoVeiculo(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "enviarTipoVeiculo",
                                .Inicio = "Enviando Tipo Veículo...",
                                .Sucesso = "Tipo Veículo enviado com sucesso...",
                                .Identificador = "Envio de Tipo Veículo Concluído",
                                .Pendente = "Envio de Tipo Veículo Pendente",
                                .Falha = "Atenção! Falha no Envio do Tipo Veículo - ",
                                .Console = kVerifique,
                                .ParaNaExcecao = true};
  const LinhaRavex& t = Q_TipoVeiculo;
  json corpo;
  corpo["nome"] = Texto(t, "nome");
  corpo["peso"] = Texto(t, "peso");
  corpo["cubagem"] = Texto(t, "cubagem");
  // The type's tare is the highest tare among the vehicles of that type, not the tare of the one
  // being sent: with vehicles of 7000 and 7500 kg, 7500 is sent.
  corpo["tara"] = Texto(t, "tara_tipo");
  corpo["descricao"] = "";
  corpo["ehCavalo"] = false;
  return ChamaRavex(AIdAPI, ARecurso, passo, SemMudar, corpo.dump(), Campo(t, "codigo_tipo"),
                    [&](ResultadoRavex& r) {
                      conn_.ExecSQL(
                          "UPDATE KAPRO_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = :ID WHERE "
                          "CODIGO_TIPO = :T",
                          {Variant(r.Dado), Variant(Numero(Campo(t, "codigo_tipo")))});
                    });
}

// Asks the partner for the carrier by the owner's document and stores the id on PROPRIETARIO. A
// refusal counts as done (Recusa::Nada), so a true result doesn't prove the carrier was found; the
// caller judges that by the stored id.
bool IntegracaoMonitoramento::localizarTransportadora(double AIdAPI, const std::string& ARecurso) {
  static const PassoRavex passo{.NomeFalha = "localizarTransportadora",
                                .Inicio = "Localizando Transportadora...",
                                .Metodo = "GET",
                                .Sucesso = "Atualização Transportadora enviado com sucesso...",
                                .Pendente = "Consulta de Transportadora Pendente",
                                .Falha = "Atenção! Falha na Consulta da Transportadora - ",
                                .Console = kVerifique,
                                .AoRecusar = PassoRavex::Recusa::Nada,
                                .ParaNaExcecao = true,
                                .Membro = "id"};
  // Cleared before the call and set again only in the update of a successful answer, so a refusal
  // or a raise leaves it false and no value from an earlier vehicle remains.
  vExisteTransportadora = false;
  const std::string documento = Campo(Q_TipoVeiculo, "cnpj_cpf");
  return ChamaRavex(
      AIdAPI, ARecurso, passo, [&](const std::string& u) { return u + documento; }, "{}",
      Campo(Q_Veiculo, "codigo_proprietario"),
      [this](ResultadoRavex& r) {
        r.Identificador = r.Dado;
        conn_.ExecSQL(
            "UPDATE KAPRO_FRO.PROPRIETARIO SET ID_INTEGRACAO_RAVEX = :ID WHERE "
            "CODIGO_PROPRIETARIO = :P",
            {Variant(r.Dado), Variant(Numero(Campo(Q_Veiculo, "codigo_proprietario")))});
        vExisteTransportadora = true;
      });
}

// Creation and change send different bodies: carrier, plate, axles and the foreign flag go only
// with a new vehicle, while type, fleet number, weight, volume and tare go with both.
std::string IntegracaoMonitoramento::CorpoVeiculo(bool novo) const {
  const LinhaRavex& v = Q_Veiculo;
  json corpo;
  if (novo) corpo["transportadoraId"] = Texto(v, "transportadorid");
  corpo["tipoVeiculoId"] = Texto(v, "tipoveiculoid");
  corpo["frota"] = Texto(v, "frota");
  if (novo) corpo["placa"] = Texto(v, "placa");
  corpo["peso"] = novo ? ComPonto(v, "peso") : Texto(v, "peso");
  corpo["cubagem"] = Texto(v, "cubagem");
  corpo["tara"] = novo ? ComPonto(v, "tara") : Texto(v, "tara");
  // The query has already turned the wheel type into a number of axles: '02' and '05' give 2, and
  // any other value, null included, gives 3.
  if (novo) corpo["eixos"] = Texto(v, "tipo_rodado");
  corpo["spot"] = !novo;
  if (novo) corpo["estrangeiro"] = false;
  return corpo.dump();
}

// Creates or changes the vehicle with one shared call: novo picks the description (POST or PUT),
// the address and the body, and in both cases the returned id is stored under vCodigoEquipamento.
// Q_Veiculo must hold that same vehicle.
bool IntegracaoMonitoramento::GravaVeiculoRavex(double AIdAPI, const std::string& ARecurso,
                                                bool novo) {
  static const PassoRavex envio{.NomeFalha = "enviarVeiculoRavex",
                                .Inicio = "Enviando Veículo",
                                .Sucesso = "Veículo enviado com sucesso...",
                                .Pendente = "Envio de Veículo Pendente",
                                .Falha = "Atenção! Falha no Envio do Veículo - ",
                                .Console = kVerifique,
                                .ParaNaExcecao = true};
  static const PassoRavex alteracao{.NomeFalha = "alterarVeiculoRavex",
                                    .Inicio = "Enviando Atualização Veículo...",
                                    .Metodo = "PUT",
                                    .Sucesso = "Veículo enviado com sucesso...",
                                    .Pendente = "Atualização de Veículo Pendente",
                                    .Falha = "Atenção! Falha na Atualização do Veículo - ",
                                    .Console = kVerifique,
                                    .ParaNaExcecao = true};
  // An update goes to the vehicle's own id at the partner.
  const std::string id = Campo(Q_Veiculo, "equipamentoid");
  return ChamaRavex(
      AIdAPI, ARecurso, novo ? envio : alteracao,
      [&](const std::string& u) { return novo ? u : u + id; }, CorpoVeiculo(novo),
      Campo(Q_Veiculo, "codigo_equipamento"),
      [this](ResultadoRavex& r) {
        // The partner's vehicle id serves as the log identifier, as neither description sets one.
        r.Identificador = r.Dado;
        conn_.ExecSQL(
            "UPDATE KAPRO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = :ID WHERE "
            "CODIGO_EQUIPAMENTO = :E",
            {Variant(r.Dado), Variant(vCodigoEquipamento)});
      });
}

bool IntegracaoMonitoramento::enviarVeiculoRavex(double AIdAPI, const std::string& ARecurso) {
  return GravaVeiculoRavex(AIdAPI, ARecurso, true);
}

// Needs a vehicle that already has its partner id: with equipamentoid empty, nothing would be
// appended and the PUT would go to the bare address.
bool IntegracaoMonitoramento::alterarVeiculoRavex(double AIdAPI, const std::string& ARecurso) {
  return GravaVeiculoRavex(AIdAPI, ARecurso, false);
}

// Sends the listed orders one by one in the order their ids depend on each other: client type,
// state, city, reference point, products, order header, items. Rows are read again between steps
// to pick up the ids just stored. A step that returns false ends the whole run, so the orders
// after it wait for the next one, which resumes at the first missing id.
void IntegracaoMonitoramento::OperacaoEnviaPedido(double AIdAPI, const std::string& L) {
  vErro = false;
  if (!ValidaParametrizacao(AIdAPI, L)) Abort();
  if (!Autenticacao(AIdAPI, "Authenticate")) Abort();
  // The orders to send are the numbers found in CLAUSULA_IN under key 1, so that list must be
  // filled before the operation starts.
  auto lista = conn_.Prepare(
      "SELECT P.SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO P WHERE EXISTS (SELECT 1 FROM "
      "KAPRO.CLAUSULA_IN CLA WHERE CLA.CHAVE = 1 AND CLA.NUMERO = P.SEQUENCIAL_PEDIDO) "
      "ORDER BY P.SEQUENCIAL_PEDIDO");
  lista->Execute();
  // The numbers are copied and the cursor closed before any order is processed, so the queries and
  // updates of the loop don't run while the list is still being read.
  std::vector<double> pedidos;
  while (lista->Next()) pedidos.push_back(lista->AsFloat(0));
  lista->Close();
  for (const double pedido : pedidos) {
    // Must be set before LePedidoRavex, which binds it; the item list, the weight query and the
    // order's update use it too.
    vSequencialPedido = pedido;
    const std::string numero = TextoNumero(pedido);
    exibirLog("Integrando Pedido " + numero + "...", CorLog::Preto);
    LePedidoRavex();
    // The && sends the type only when its id is missing; a type that has one goes straight on
    // without a call.
    if (Campo(Q_ValidaClienteRavex, "tipo_cliente_integracao_ravex").empty() &&
        !enviarGrupoReferencia(AIdAPI, "enviarGrupoReferencia"))
      return;
    // Brings in the client type's new id, which the reference point's body sends as its group.
    LePedidoRavex();
    // The city id is tested first because a stored city needs no state lookup. With the state id
    // present and the city id missing, ObterEstado is skipped and ObterCidade uses the stored
    // state.
    if (Campo(Q_Pedido, "id_cidade_ravex").empty()) {
      if (Campo(Q_Pedido, "id_uf_ravex").empty()) {
        if (!ObterEstado(AIdAPI, "obterEstado")) return;
        // The city lookup takes the state just found.
        LePedidoRavex();
      }
      if (!ObterCidade(AIdAPI, "obterCidade")) return;
    } else {
      exibirLog("Cidade e Estado já parametrizados...", CorLog::Preto);
    }
    if (Campo(Q_ValidaClienteRavex, "cliente_integracao_ravex").empty()) {
      // Brings in the city id that ObterCidade may have just stored; without it
      // enviarPontoReferencia would stop on an empty city.
      LePedidoRavex();
      if (!enviarPontoReferencia(AIdAPI, "enviarPontoReferencia")) return;
    }
    LeItensPedidoRavex();
    // The loop runs on the member itemAtual_ because enviarProdutos takes its row from there. All
    // products go before the order's items, which refer to them by partner id.
    for (itemAtual_ = 0; itemAtual_ < Q_ItemPedido.size(); ++itemAtual_) {
      vSequencialProduto = Numero(Campo(Q_ItemPedido[itemAtual_], "codigo_produto"));
      if (Campo(Q_ItemPedido[itemAtual_], "prod_integracao_ravex").empty() &&
          !enviarProdutos(AIdAPI, "enviarProdutos"))
        return;
    }
    // Brings in the reference point's id for the order's body and shows whether the order itself
    // was sent in an earlier run.
    LePedidoRavex();
    if (Campo(Q_Pedido, "ped_integracao_ravex").empty() && !enviarPedido(AIdAPI, "enviarPedido"))
      return;
    // The second read fills in the ids of the products and of the order sent since the first; the
    // item's address and body are built from them.
    LeItensPedidoRavex();
    // Each row carries the same total, so the first is enough; an empty list has no row to read it
    // from and gives 0.
    const size_t total =
        Q_ItemPedido.empty()
            ? 0
            : static_cast<size_t>(Numero(Campo(Q_ItemPedido[0], "total_registro")));
    size_t contados = 0;
    for (itemAtual_ = 0; itemAtual_ < Q_ItemPedido.size(); ++itemAtual_) {
      vSequencialItemPedido = Numero(Campo(Q_ItemPedido[itemAtual_], "sequencial_item_pedido"));
      if (Campo(Q_ItemPedido[itemAtual_], "item_integracao_ravex").empty() &&
          !enviarItensPedido(AIdAPI, "enviarItensPedido"))
        return;
      // Counts items sent now and items that already had an id alike, so a repeated run reaches
      // the total too: with 5 items of which 3 were sent before, the count still ends at 5.
      ++contados;
    }
    // The order is marked only when the items handled match the count of ITEM_PEDIDO; an item
    // dropped by the join to its product keeps the numbers apart and the order unmarked.
    if (contados == total) {
      // Takes the order's integration row with the lowest id; if there are several, the others
      // stay as they are.
      auto marca = conn_.Prepare(
          "SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_INTEGRACAO FROM KAPRO_VEN.PEDIDO_INTEGRACAO "
          "WHERE SEQUENCIAL_PEDIDO = :P ORDER BY ID_PEDIDO_INTEGRACAO");
      marca->SetParam("P", Variant(pedido));
      marca->Execute();
      if (marca->Next()) {
        const double id = marca->AsFloat(0);
        // Null is tested before the text is read, and a null status counts as not sent. Both
        // values are copied out before the cursor is closed.
        const bool enviado = !marca->IsNull(1) && marca->AsString(1) == "E";
        marca->Close();
        if (!enviado)
          conn_.ExecSQL(
              "UPDATE KAPRO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'E' WHERE "
              "ID_PEDIDO_INTEGRACAO = :ID",
              {Variant(id)});
      } else {
        marca->Close();
        // An order without an integration row gets one created already as sent ('E'), with its id
        // drawn from the sequence.
        conn_.ExecSQL(
            "INSERT INTO KAPRO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
            "SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (:ID, :P, 'F', 'E', "
            "'API')",
            {Variant(ProximoSequencial(conn_, "KAPRO_VEN.SQ_PEDIDO_INTEGRACAO")), Variant(pedido)});
      }
      exibirLog("Pedido " + numero + " integrado com sucesso...", CorLog::Verde);
    }
    exibirLog("....................................", CorLog::Preto);
  }
}

// Sends the vehicle in vCodigoEquipamento after what it refers to: its type first, then its
// carrier. A vehicle that already has a partner id isn't sent again and isn't changed here either;
// alterarVeiculoRavex is separate.
void IntegracaoMonitoramento::OperacaoEnviaCarga(double AIdAPI, const std::string& L) {
  vErro = false;
  if (!ValidaParametrizacao(AIdAPI, L)) Abort();
  if (!Autenticacao(AIdAPI, "Authenticate")) Abort();
  LeVeiculoRavex();
  if (Campo(Q_TipoVeiculo, "tipoveiculoid").empty() &&
      !enviarTipoVeiculo(AIdAPI, "enviarTipoVeiculo"))
    return;
  // Brings in the type's new id, which goes into the vehicle's body as tipoVeiculoId.
  LeVeiculoRavex();
  vExisteTransportadora = false;
  // An owner without a document can't be looked up, so the step is skipped and the stored carrier
  // id alone decides below.
  if (!Campo(Q_Veiculo, "cnpj_cpf").empty() &&
      !localizarTransportadora(AIdAPI, "localizarTransportadora"))
    return;
  // The vehicle goes only to a carrier the partner knows, with the carrier's id read again.
  LeVeiculoRavex();
  // Tests the stored id and not vExisteTransportadora, so a carrier found in an earlier run still
  // passes when this lookup is refused.
  if (Campo(Q_Veiculo, "transportadorid").empty()) {
    exibirLog("Transportadora não localizada", CorLog::Destaque);
    return;
  }
  if (Campo(Q_Veiculo, "equipamentoid").empty()) enviarVeiculoRavex(AIdAPI, "enviarVeiculo");
}

// Entry point for orders; vCodigoEmpresa must be set, because kPedido filters on it, and the order
// list must be in place.
void IntegracaoMonitoramento::EnviaPedidos() {
  Executa("Envia Pedido", &IntegracaoMonitoramento::OperacaoEnviaPedido);
}

// Entry point for a vehicle; it works on the single one in vCodigoEquipamento, which must be set
// before the call.
void IntegracaoMonitoramento::EnviaCarga() {
  Executa("Envia Carga", &IntegracaoMonitoramento::OperacaoEnviaCarga);
}

}  // namespace kapro::frete
