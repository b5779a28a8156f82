// The trip-monitoring frame's Ravex sends: the trip with its deliveries, notes and items, the
// ids kept between sends, the cancellation and the orders with their registries.
#include <gtest/gtest.h>

#include "tests/freight/monitoramento_fixture.h"

namespace kapro::frete {
namespace monitoramento_teste {
namespace {

// Ravex: the billed trip, its deliveries, invoices and items, and the trip's cancellation.
class Ravex : public Monitoramento {
 protected:
  // Turns the base data into one complete billed trip: list 500, order 901, note 8001 with items
  // 81 and 82, and a CT-e. The values seeded here reappear in the JSON the tests compare in full,
  // so changing one means changing the expected bodies as well.
  void SetUp() override {
    Monitoramento::SetUp();
    // Leaves one order, hence one delivery, which keeps the request counts of the tests small and
    // fixed.
    Exec("DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO <> 901");
    // '9' must match the API row inserted next. EMB-1 comes back as embarcadorId and remetenteId,
    // UN-2 as unidadeId.
    Exec(
        "UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X', ID_API_RAVEX = '9', "
        "ID_EMBARCADOR_RAVEX = 'EMB-1', ID_EMPRESA_RAVEX = 'UN-2'");
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
        "VALUES (9, 'Ravex', :U, 'ravex-user', 'ravex-senha')",
        {Variant(fake_.Endereco())});
    // The placeholders are filled with ids the partner returned earlier: with trip VG-77 and
    // delivery EN-9 the notes go to /viagens/VG-77/entregas/EN-9/notas. The identifier path has no
    // placeholder; the list number is appended to it, giving /viagens/identificador/500.
    const char* const recursos[][2] = {
        {"Authenticate", "/token"},
        {"localizarViagemFaturadaIdentificador", "/viagens/identificador/"},
        {"enviarViagemFaturada", "/faturadas"},
        {"localizarEntrega",
         "/viagens/:id_viagem_monitoramento/pontos/:id_integracao_ravex_pedido"},
        {"enviarEntregas", "/viagens/:id_viagem_monitoramento/entregas"},
        {"enviarNotasFiscais",
         "/viagens/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas"},
        {"enviarItensNotasFiscais",
         "/viagens/:id_viagem_monitoramento/notas/:id_integracao_monitoramento_nota/itens"},
        {"cancelarViagemFaturada", "/viagens/:id_viagem_monitoramento/cancelar"}};
    // Eight rows take ids 40 to 47, clear of the base fixture's 1 to 6 and of the block that
    // starts at 60 in RavexCadastros.
    RecursosRavex(40, recursos);
    Exec(
        "INSERT INTO KAPRO_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, NOME, ID_INTEGRACAO_RAVEX) "
        "VALUES (5, 'Transportes Sul', 'T-5')");
    // Through the owner the vehicle leads to T-5, which the trip sends both as cooperativaId and
    // as transportadoraId.
    Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET CODIGO_PROPRIETARIO = 5, ID_INTEGRACAO_RAVEX = 'V-3'");
    Exec("UPDATE KAPRO_VEN.ROMANEIO SET KM_FINAL = 320");
    Exec(
        "INSERT INTO KAPRO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (2, "
        "'Varejo')");
    // The coordinates are text with a decimal comma and are expected to go out unchanged, unlike
    // the numeric weights. PR-1 is the point id used in the delivery lookup's path.
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, BAIRRO, UF, CIDADE, "
        "SEQUENCIAL_TIPO_CLIENTE, ID_INTEGRACAO_RAVEX, LATITUDE, LONGITUDE) VALUES (1, "
        "'Mercado Central', 'Centro', 'MT', 'Cuiabá', 2, 'PR-1', '-15,6', '-56,1')");
    // This row joins the order and the load list to fiscal note 8001; the CT-e below reaches the
    // order by its key, 7001.
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, "
        "QUANTIDADE_VOLUMES, ID_NOTA_FISCAL) VALUES (7001, 1, '1212', 901, 500, 1234.5, 1200, "
        "5000.75, 40, 8001)");
    Exec(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SERIE, SITUACAO, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, QUANTIDADE_VOLUMES) VALUES "
        "(8001, 1, 1212, '1', 'A', 1234.5, 1200, 5000.75, 40)");
    Exec(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, PESO_BRUTO, ID_INTEGRACAO_RAVEX) "
        "VALUES (200, 'Picanha', 10.5, 'P-200')");
    // Both items are of product 200 but differ in unit, so that one is weighed by its quantity and
    // the other by the product's 10.5. Quantity and volumes differ too (20.5 and 2 for item 81),
    // which shows which of them a field was taken from.
    Exec(
        "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
        "CODIGO_PRODUTO, DESCRICAO, UNIDADE, VALOR_UNITARIO, QUANTIDADE, QUANTIDADE_VOLUMES) "
        "VALUES (81, 8001, 1, '200', 'Picanha', 'KG', 55.9, 20.5, 2), (82, 8001, 2, '200', "
        "'Picanha', 'CX', 120, 3, 3)");
    // Dated the day before kAgora, so the CT-e date in the note's body cannot be confused with the
    // clock.
    Exec(
        "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SITUACAO, "
        "DATA_EMISSAO, VALOR_TOTAL_CARGA) VALUES (9001, 1, 55, 'A', :D, 5000.75)",
        {Variant(EncodeDateTime({2026, 3, 9}, {14, 5, 0, 0}))});
    Exec("INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (1, 9001)");
    // Last link from the CT-e to the order and its note; without it numeroCte "55" would have no
    // source.
    Exec(
        "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 1, 901, 7001)");
    // Defaults for the tests below: the login works and the trip lookup finds nothing. A test adds
    // the other answers it needs.
    fake_.Responde("POST", "/token", {200, R"({"access_token":"tok-r"})"});
    fake_.Responde("GET", "/viagens/identificador/500", {200, R"({"success":false})"});
  }
  // Resources of the Ravex API (9), numbered from `primeiro`.
  template <size_t N>
  void RecursosRavex(int primeiro, const char* const (&recursos)[N][2]) {
    // N is deduced from the array, and primeiro advances once per row, so the ids are consecutive.
    for (const auto& [nome, caminho] : recursos)
      Exec(
          "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
          "NOME_RECURSO, STORED_PROCEDURE) VALUES (:I, 9, :N, :C)",
          {Variant(primeiro++), Variant(nome), Variant(caminho)});
  }
  // Method, path and body (none for a GET) of each request after the login.
  std::vector<std::string> Enviados() const {
    // Logins are left out so that counts and positions do not depend on when the frame asks for a
    // token.
    std::vector<std::string> r;
    for (const auto& p : fake_.Pedidos())
      if (p.Caminho != "/token")
        r.push_back(p.Metodo + " " + p.Caminho + (p.Metodo == "GET" ? "" : " " + p.Corpo));
    return r;
  }
  // Reads the stored partner id of one row. The column depends on the table: trips and orders have
  // their own, and any other name falls to ID_INTEGRACAO_MONITORAMENTO, which fits notes and
  // items. Table and key go into the SQL as text, so they must be literals; the value is bound.
  std::string Id(const char* tabela, const char* chave, int valor) {
    const Variant v =
        Valor(std::string("SELECT ") +
                  (std::string(tabela) == "KAPRO_VEN.ROMANEIO" ? "ID_VIAGEM_MONITORAMENTO"
                   : std::string(tabela) == "KAPRO_VEN.PEDIDO" ? "ID_ENTREGA_MONITORAMENTO"
                                                               : "ID_INTEGRACAO_MONITORAMENTO") +
                  " FROM " + tabela + " WHERE " + chave + " = :K",
              {Variant(valor)});
    // Spelling NULL out keeps the five positions of Ids() readable, as in "VG-77 null null null
    // null".
    return v.IsNull() ? "null" : v.AsString();
  }
  // Runs from the outside in: trip, delivery, note, item 81, item 82. One comparison thus shows
  // how far a send got.
  std::string Ids() {
    return Id("KAPRO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 500) + " " +
           Id("KAPRO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 901) + " " +
           Id("KAPRO_NFE.NOTA_FISCAL", "ID_NOTA_FISCAL", 8001) + " " +
           Id("KAPRO_NFE.ITEM_NOTA", "ID_ITEM_NOTA", 81) + " " +
           Id("KAPRO_NFE.ITEM_NOTA", "ID_ITEM_NOTA", 82);
  }
};

// The full first send, with no id stored yet. Each id the partner returns becomes part of the next
// path: VG-77 from the trip, EN-9 from the delivery, NF-5 from the note.
TEST_F(Ravex, EnviaAViagemSuasEntregasNotasEItens) {
  fake_.Responde("POST", "/faturadas", {200, R"({"success":true,"data":"VG-77"})"});
  // A point not found on the trip is no error here: it leads to the delivery being created.
  fake_.Responde("GET", "/viagens/VG-77/pontos/PR-1", {200, R"({"success":false})"});
  fake_.Responde("POST", "/viagens/VG-77/entregas/EN-9/notas",
                 {200, R"({"success":true,"data":"NF-5"})"});
  // After the more specific paths: the fake answers the first path that starts the request's.
  fake_.Responde("POST", "/viagens/VG-77/entregas", {200, R"({"success":true,"data":"EN-9"})"});
  // Two answers on one path are handed out in the order they were scripted, so item 81 gets IT-1
  // and item 82 gets IT-2.
  fake_.Responde("POST", "/viagens/VG-77/notas/NF-5/itens",
                 {200, R"({"success":true,"data":"IT-1"})"});
  fake_.Responde("POST", "/viagens/VG-77/notas/NF-5/itens",
                 {200, R"({"success":true,"data":"IT-2"})"});
  auto i = Integracao();
  i->Envia();

  const auto enviados = Enviados();
  // Trip lookup, trip, point lookup, delivery, note and two items. The assertion is fatal because
  // the lines below index up to 6.
  ASSERT_EQ(enviados.size(), 7u);
  EXPECT_EQ(enviados[0], "GET /viagens/identificador/500");
  // The server's clock, not the departure date; weights with a point, the km as its text.
  EXPECT_EQ(enviados[1],
            "POST /faturadas "
            R"({"identificador":"500","estimativaInicio":"2026-03-10T09:30:00.000Z",)"
            R"("estimativaFim":"2026-03-11T09:30:00.000Z","temperaturaMinima":"0",)"
            R"("temperaturaMaxima":"0","produto":"","observacoes":"","tipo":"DIS",)"
            R"("pesoBrutoTotal":"1234.5","pesoLiquidoTotal":"1200","valor":"5000.75",)"
            R"("numeroOrdemCarregamento":"","kmEstimado":"320","quantidadeCaixas":"40",)"
            R"("possuiOrdemEspecial":false,"divisaoEmpresarial":"0","computarIndicador":true,)"
            R"("origemId":"0","destinoId":"0","tabelaFreteId":"0","motoristaId":"0",)"
            R"("embarcadorId":"EMB-1","unidadeId":"UN-2","cooperativaId":"T-5",)"
            R"("transportadoraId":"T-5","veiculoId":"V-3","viagemPlanejadaId":"0",)"
            R"("projetoId":"0"})");
  EXPECT_EQ(enviados[2], "GET /viagens/VG-77/pontos/PR-1");
  // The delivery is matched in full, nulls included. The city and state are joined as "Cuiabá/MT",
  // the coordinates keep their comma and the weights, read from the note, have a point.
  EXPECT_EQ(enviados[3],
            "POST /viagens/VG-77/entregas "
            R"({"sequencia":"1","quantidadeEstimadaNotasFiscais":"1","latitude":"-15,6",)"
            R"("longitude":"-56,1","dataEstimadaInicioEntrega":null,)"
            R"("dataEstimadaFimEntrega":null,"pesoBruto":"1234.5","pesoLiquido":"1200",)"
            R"("cubagem":0,"tipoCliente":"Varejo","cidade":"Cuiabá/MT","bairro":"Centro",)"
            R"("pontoReferenciaId":"PR-1","agendamentoDataHora":null})");
  // Some fields are not what their names suggest: quantidadeEstimadaItens is the note's 40
  // volumes, not its two items, and numeroPedido is the delivery id EN-9. The date is the CT-e's
  // own, 9 March at 14:05.
  EXPECT_EQ(enviados[4],
            "POST /viagens/VG-77/entregas/EN-9/notas "
            R"({"sequencia":"1","numero":"1212","serie":"1","tipoOperacao":"E",)"
            R"("estimativaInicio":null,"estimativaFim":null,"pesoBruto":"1234.5",)"
            R"("pesoLiquido":"1200","cubagem":0,"valor":"5000.75","quantidadeCaixas":"40",)"
            R"("observacoes":null,"numeroOrdem":null,"ordemEspecial":false,"numeroCte":"55",)"
            R"("dataEmissaoCte":"2026-03-09T14:05:00.000Z","valorCte":"5000.75",)"
            R"("remetenteId":"EMB-1","quantidadeEstimadaItens":"40","gerenteId":0,)"
            R"("supervisorId":0,"vendedorId":0,"numeroPedido":"EN-9"})");
  // A weighed item weighs its quantity; another its quantity times the product's weight.
  EXPECT_EQ(enviados[5],
            "POST /viagens/VG-77/notas/NF-5/itens "
            R"({"sequencia":"1","referenciaItem":"200","descricaoItem":"Picanha",)"
            R"("unidade":"KG","valorUnitario":"55.9","quantidade":"2","pesoBruto":"20.5",)"
            R"("pesoLiquido":"20.5","prioridade":"1","validoAte":null,"dataFabricacao":null,)"
            R"("produtoId":"P-200"})");
  // Item 82 is sold by the box: 3 times the product's 10.5 gives 31.5.
  EXPECT_NE(enviados[6].find(R"("pesoBruto":"31.5")"), std::string::npos) << enviados[6];
  // Every id returned was written back to its own row, which is what lets a later send skip it.
  EXPECT_EQ(Ids(), "VG-77 EN-9 NF-5 IT-1 IT-2");
  EXPECT_TRUE(i->vViagemFaturada);
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Notas Fiscal Concluída");
  // These two lines appear in a successful send as well, since both lookups were answered with
  // success false.
  EXPECT_EQ(Linhas(CorLog::Destaque),
            (std::vector<std::string>{"Viagem Faturada não encontrada", "Entrega não encontrada"}));
}

// Starts from a send that broke off before its last item: trip, delivery, note and item 81 have
// ids, item 82 has none.
TEST_F(Ravex, UmNovoEnvioSoMandaOQueNaoTemId) {
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = 'VG-77'");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = 'EN-9'");
  Exec("UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = 'NF-5'");
  // The WHERE matters: with an id on item 82 as well there would be nothing left to send.
  Exec(
      "UPDATE KAPRO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = 'IT-1' WHERE ID_ITEM_NOTA = "
      "81");
  fake_.Responde("GET", "/viagens/VG-77/pontos/PR-1", {200, R"({"success":true})"});
  fake_.Responde("POST", "/viagens/VG-77/notas/NF-5/itens",
                 {200, R"({"success":true,"data":"IT-2"})"});
  auto i = Integracao();
  i->Envia();

  const auto enviados = Enviados();
  // Two lookups and one item. The trip is still looked up by identifier although its id is stored,
  // and a negative answer does not make the frame create it again.
  ASSERT_EQ(enviados.size(), 3u);
  EXPECT_EQ(enviados[1], "GET /viagens/VG-77/pontos/PR-1");
  // The sequence is the item's place in the note, not in this send: item 82 goes as "2" even
  // though item 81 is skipped.
  EXPECT_TRUE(enviados[2].starts_with("POST /viagens/VG-77/notas/NF-5/itens {\"sequencia\":\"2\""));
  EXPECT_EQ(Ids(), "VG-77 EN-9 NF-5 IT-1 IT-2");
  // One line per level skipped, in sending order, after the failed trip lookup. Item 82 has no
  // line here because it was sent.
  EXPECT_EQ(Linhas(CorLog::Destaque),
            (std::vector<std::string>{"Viagem Faturada não encontrada",
                                      "Viagem já está integrado com Ravex",
                                      "Entrega do pedido: 901 já está integrado com Ravex",
                                      "Nota Fiscal Documento: 1212 Série: 1 já está integrado com "
                                      "Ravex",
                                      "Item Nota Fiscal: 81 já está integrado com Ravex"}));
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Notas Fiscal Concluída");
}

// A refusal must stop the levels beneath it, since their paths need the id that was not returned.
TEST_F(Ravex, UmaEntregaRecusadaNaoMandaNotas) {
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = 'VG-77'");
  fake_.Responde("GET", "/viagens/VG-77/pontos/PR-1", {200, R"({"success":true})"});
  // The HTTP status is 200; the refusal is in the body's success flag, so the status alone does
  // not decide the outcome.
  fake_.Responde("POST", "/viagens/VG-77/entregas",
                 {200, R"({"success":false,"message":"ponto inexistente"})"});
  auto i = Integracao();
  i->Envia();
  // Trip lookup, point lookup and the refused delivery; no note follows.
  EXPECT_EQ(Enviados().size(), 3u);
  EXPECT_TRUE(i->vErro);
  EXPECT_FALSE(i->vViagemFaturada);
  // The partner's answer is logged as received, ahead of any other red line.
  EXPECT_EQ(Linhas(CorLog::Vermelho).front(), R"({"success":false,"message":"ponto inexistente"})");
  // The trip keeps the id it had, so a retry can resume at the delivery.
  EXPECT_EQ(Ids(), "VG-77 null null null null");

  // A trip the partner refuses sends no delivery.
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL");
  // This refusal comes as HTTP 400, whereas the delivery's came as 200 with success false.
  fake_.Responde("POST", "/faturadas", {400, R"({"success":false})"});
  // The same frame is used again with vErro set by the first send; that does not keep the second
  // from starting.
  i->Envia();
  // The fake's record covers both sends: three requests before, then the trip lookup and the
  // refused trip.
  EXPECT_EQ(Enviados().size(), 5u);
  EXPECT_TRUE(Enviados().back().starts_with("POST /faturadas ")) << Enviados().back();
}

// The same cancellation runs twice on one frame, refused and then accepted, to show that the local
// ids depend on the partner's answer and not on the request having been sent.
TEST_F(Ravex, CancelarLimpaOsIdsQuandoOParceiroAceita) {
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = 'VG-77'");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = 'EN-9'");
  Exec("UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = 'NF-5'");
  // No WHERE, so both items hold 'IT'; that explains the repeated value in the check after the
  // refusal.
  Exec("UPDATE KAPRO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = 'IT'");
  // Taken by the first Cancela(); the answer scripted next serves the second.
  fake_.Responde("PUT", "/viagens/VG-77/cancelar", {200, R"({"success":false,"erro":"em rota"})"});
  fake_.Responde("PUT", "/viagens/VG-77/cancelar", {200, R"({"success":true})"});
  auto i = Integracao();
  i->Cancela();
  EXPECT_EQ(Enviados().back(), R"(PUT /viagens/VG-77/cancelar {"motivoId":20020})");
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            std::vector<std::string>{R"({"success":false,"erro":"em rota"})"});
  // Losing the ids here would cut the link to a trip that is still active at the partner.
  EXPECT_EQ(Ids(), "VG-77 EN-9 NF-5 IT IT");
  i->Cancela();
  // The clearing goes down to both items, so a new send would start again from the trip.
  EXPECT_EQ(Ids(), "null null null null null");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Viagem Faturada cancelada com sucesso");
}

// Ravex master data: the listed orders with what they need, and a vehicle with its type.
class RavexCadastros : public Ravex {
 protected:
  // Removes the ids that Ravex::SetUp gave the customer and the product, so that sending an order
  // has to register them first, and adds what those registrations need.
  void SetUp() override {
    Ravex::SetUp();
    const char* const recursos[][2] = {{"enviarGrupoReferencia", "/grupos"},
                                       {"obterEstado", "/estados/:pais/:sigla"},
                                       {"obterCidade", "/cidades/:estadoId/:nome"},
                                       {"enviarPontoReferencia", "/pontos"},
                                       {"enviarProdutos", "/produtos"},
                                       {"enviarPedido", "/pedidos"},
                                       {"enviarItensPedido", "/pedidos/:id_pedido/itens"},
                                       {"enviarTipoVeiculo", "/tiposveiculo"},
                                       {"localizarTransportadora", "/transportadoras/"},
                                       {"enviarVeiculo", "/veiculos"}};
    // Ten rows, ids 60 to 69, after the 40 to 47 of the trip resources.
    RecursosRavex(60, recursos);
    // CEP and CGC are both stored with punctuation, but the point's body has the CEP as digits,
    // "78000100", and the CGC as stored.
    Exec(
        "UPDATE KAPRO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = NULL, E_MAIL = "
        "'compras@mercado.example', CGC = '12.345.678/0001-90', CEP = '78.000-100', ENDERECO = "
        "'Rua A', NUMERO = '10'");
    Exec("UPDATE KAPRO_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = NULL, UNIDADE_MEDIDA_INDEA = 'KG'");
    // 20.5 at 55.9 makes 1145.95, the order total set below.
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (9101, 901, 200, 20.5, 'P', 55.9)");
    Exec("UPDATE KAPRO_VEN.PEDIDO SET VALOR_TOTAL = 1145.95, OBSERVACAO = 'Entregar cedo'");
    // List 1 holds the orders to send; it is emptied first so that 901 is the sole entry.
    LimpaClausulaIn(*conn_, 1);
    InsereClausulaIn(*conn_, 1, Variant(901));
  }
  // Scripts an accepting partner for the whole order. Passing false changes the city lookup alone,
  // leaving the other steps able to succeed.
  void RespostasPedido(bool cidadeEncontrada = true) {
    fake_.Responde("POST", "/grupos", {200, R"({"success":true,"data":"GR-2"})"});
    // Lookups return their result under "id", while the sends return it under "data".
    fake_.Responde("GET", "/estados/Brasil/MT", {200, R"({"success":true,"id":"UF-51"})"});
    // The path stops before the city name: the fake matches by the start of the path, so the test
    // need not spell out how "Cuiabá" is encoded. UF-51 comes from the state's answer.
    fake_.Responde(
        "GET", "/cidades/UF-51/",
        {200, cidadeEncontrada ? R"({"success":true,"id":"CI-9"})" : R"({"success":false})"});
    fake_.Responde("POST", "/pontos", {200, R"({"success":true,"data":"PR-1"})"});
    fake_.Responde("POST", "/produtos", {200, R"({"success":true,"data":"P-200"})"});
    // Must be scripted before "/pedidos", which is also the start of this path and would otherwise
    // answer the items with PD-1.
    fake_.Responde("POST", "/pedidos/PD-1/itens", {200, R"({"success":true,"data":"IT-9"})"});
    fake_.Responde("POST", "/pedidos", {200, R"({"success":true,"data":"PD-1"})"});
  }
  // Compares the whole path and returns the first match, so a repeated send to one path is not
  // seen here. "(none)" means the request never went out, which an empty body would not tell.
  std::string Corpo(const std::string& caminho) const {
    for (const auto& p : fake_.Pedidos())
      if (p.Caminho == caminho) return p.Corpo;
    return "(none)";
  }
};

// Sends order 901 with nothing registered: customer group, state, city, reference point, product,
// order and item each get their id, and later bodies carry the earlier ones.
TEST_F(RavexCadastros, EnviaPedidosComClienteProdutosEItens) {
  RespostasPedido();
  auto i = Integracao();
  i->EnviaPedidos();

  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FIN.TIPO_CLIENTE").AsString(), "GR-2");
  // The state and city ids are kept on the customer, so a second send can do without both lookups.
  EXPECT_EQ(Valor("SELECT ID_UF_RAVEX || ' ' || ID_CIDADE_RAVEX || ' ' || ID_INTEGRACAO_RAVEX "
                  "FROM KAPRO_FIN.CLIENTE")
                .AsString(),
            "UF-51 CI-9 PR-1");
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_VEN.PRODUTO").AsString(), "P-200");
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_VEN.PEDIDO").AsString(), "PD-1");
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_VEN.ITEM_PEDIDO").AsString(), "IT-9");
  EXPECT_EQ(Corpo("/grupos"), R"({"nome":"Varejo"})");
  // Every point is a "F" person with the e-mail twice; the city just found goes with it.
  EXPECT_EQ(Corpo("/pontos"),
            R"({"codigo":"1","tipoPessoa":"F","cnPjCpf":"12.345.678/0001-90",)"
            R"("numeroIdentificacao":"","nome":"Mercado Central","telefone":"",)"
            R"("email":"compras@mercado.example","contato":"compras@mercado.example",)"
            R"("endereco":"Rua A, 10","complemento":"","bairro":"Centro","cep":"78000100",)"
            R"("latitude":"-15,6","longitude":"-56,1","grupoReferenciaId":"GR-2",)"
            R"("cidadeId":"CI-9"})");
  // The product's 10.5 is expected with a decimal comma, and the net weight, which was not seeded,
  // as an empty text.
  EXPECT_EQ(Corpo("/produtos"),
            R"({"codigo":"200","descricao":"Picanha","unidade":"KG","pesoLiquido":"",)"
            R"("pesoBruto":"10,5"})");
  const std::string pedido = Corpo("/pedidos");
  // The order's weight is the item's quantity written with two decimals, "20.50". A fragment is
  // searched for, so the rest of the body is not checked here.
  EXPECT_NE(pedido.find(R"("pesoBruto":"20.50","pesoLiquido":"20.50","valorPedido":"1145.95",)"
                        R"("observacoes":"Entregar cedo","unidadeId":"UN-2",)"
                        R"("pontoReferenciaId":"PR-1"})"),
            std::string::npos)
      << pedido;
  // Within this one body the quantity has a comma and the price a point.
  EXPECT_EQ(Corpo("/pedidos/PD-1/itens"),
            R"({"quantidade":"20,5","valorUnitario":"55.9","produtoId":"P-200"})");
  // Three columns in one text: F, then E, then API. The E is the situation checked again after the
  // second send.
  EXPECT_EQ(Valor("SELECT SITUACAO_PEDIDO || SITUACAO_INTEGRACAO || NOME_ARQUIVO FROM "
                  "KAPRO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 901")
                .AsString(),
            "FEAPI");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Pedido 901 integrado com sucesso...");

  // Sent again, everything has its id: nothing goes out and the mark stays one row.
  const size_t antes = fake_.Pedidos().size();
  // Changing the mark by hand shows that the second send rewrites it: an untouched row would still
  // read 'P'.
  Exec("UPDATE KAPRO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'P'");
  i->EnviaPedidos();
  // The count includes logins, so the second send did not even authenticate.
  EXPECT_EQ(fake_.Pedidos().size(), antes);
  // A duplicate row would read "2E", and one left at 'P' would form a second group.
  EXPECT_EQ(Valor("SELECT COUNT(*) || SITUACAO_INTEGRACAO FROM KAPRO_VEN.PEDIDO_INTEGRACAO "
                  "GROUP BY SITUACAO_INTEGRACAO")
                .AsString(),
            "1E");
  // Searched for anywhere in the log, since its position among the lines of two sends is not what
  // matters.
  EXPECT_NE(
      std::find(linhas_.begin(), linhas_.end(),
                std::make_pair(std::string("Cidade e Estado já parametrizados..."), CorLog::Preto)),
      linhas_.end());
}

// A shipped item weighs what was shipped; an empty or zero shipped weight falls back to the
// quantity (20.5).
class RavexPesoExpedido
    : public RavexCadastros,
      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(RavexPesoExpedido, OPesoDoPedido) {
  // The parameter is pasted in as SQL, so "NULL" becomes a real NULL and not a text. EXPEDIDO = 1
  // marks the item as shipped.
  Exec(std::string("UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_PESO = ") +
       GetParam().first);
  RespostasPedido();
  // The frame is a temporary, gone at the end of this statement; the check reads the fake's record
  // instead.
  Integracao()->EnviaPedidos();
  const std::string pedido = Corpo("/pedidos");
  // Gross and net carry the same weight: "18.25" when that was shipped, otherwise "20.50" from the
  // quantity.
  EXPECT_NE(pedido.find(std::string(R"("pesoBruto":")") + GetParam().second +
                        R"(","pesoLiquido":")" + GetParam().second + R"(")"),
            std::string::npos)
      << pedido;
}

// NULL and 0 are separate cases because both must lead to the quantity; testing for NULL alone
// would send a weight of zero.
INSTANTIATE_TEST_SUITE_P(Pesos, RavexPesoExpedido,
                         ::testing::Values(std::make_pair("18.25", "18.25"),
                                           std::make_pair("NULL", "20.50"),
                                           std::make_pair("0", "20.50")));

// The point's body needs the city id, so a city the partner does not know stops the order before
// the point is sent.
TEST_F(RavexCadastros, UmaCidadeNaoEncontradaParaNoPontoDeReferencia) {
  RespostasPedido(false);
  auto i = Integracao();
  i->EnviaPedidos();
  EXPECT_EQ(Corpo("/pontos"), "(none)");
  EXPECT_EQ(Linhas(CorLog::Destaque).back(), "Cidade não encontrada");
  // The first red line tells the user what to correct; the highlighted one reports the lookup
  // itself.
  EXPECT_EQ(Linhas(CorLog::Vermelho).front(),
            "cidadeId não encontrada, verifique se a cidade informada do cliente possui "
            "cadastro na plataforma Ravex e envie novamente.");
  // The order gets neither an id nor a mark, so it stays open for a later send.
  EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_VEN.PEDIDO").IsNull());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_INTEGRACAO").AsInteger(), 0);
}

TEST_F(RavexCadastros, UmGrupoRecusadoParaOEnvio) {
  // Has to come before RespostasPedido(), which scripts success for the same path: the first
  // answer is the one taken, and the send stops before the second.
  fake_.Responde("POST", "/grupos", {200, R"({"success":false,"message":"nome duplicado"})"});
  RespostasPedido();
  auto i = Integracao();
  i->EnviaPedidos();
  // The whole red list is compared, so the steps that were skipped must not log errors of their
  // own.
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            std::vector<std::string>{R"({"success":false,"message":"nome duplicado"})"});
  EXPECT_EQ(Corpo("/pontos"), "(none)");
  EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FIN.TIPO_CLIENTE").IsNull());
}

// Registers a vehicle in order of need: its type, then its carrier, then the vehicle, whose body
// carries TV-4 and T-5.
TEST_F(RavexCadastros, EnviaCargaComOTipoATransportadoraEOVeiculo) {
  Exec(
      "INSERT INTO KAPRO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CAPACIDADE_M3, CAPACIDADE_KG) "
      "VALUES (4, 'Truck', 60, 14000)");
  Exec(
      "UPDATE KAPRO_FRO.EQUIPAMENTO SET CODIGO_TIPO = 4, TARA_KG = 8500.5, NUMERO_PATRIMONIO = "
      "'F-12', TIPO_RODADO = '05', ID_INTEGRACAO_RAVEX = NULL");
  // With the id removed, the carrier has to be looked up, and its CPF_CNPJ ends the lookup's path.
  Exec(
      "UPDATE KAPRO_FRO.PROPRIETARIO SET CPF_CNPJ = '12345678000190', ID_INTEGRACAO_RAVEX = "
      "NULL");
  fake_.Responde("POST", "/tiposveiculo", {200, R"({"success":true,"data":"TV-4"})"});
  fake_.Responde("GET", "/transportadoras/12345678000190", {200, R"({"success":true,"id":"T-5"})"});
  fake_.Responde("POST", "/veiculos", {200, R"({"success":true,"data":"V-3"})"});
  auto i = Integracao();
  // Chooses the vehicle and must be set before EnviaCarga(); 3 is the equipment from the base
  // fixture.
  i->vCodigoEquipamento = 3;
  i->EnviaCarga();
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(Corpo("/tiposveiculo"),
            R"({"nome":"Transportes Sul","peso":"60","cubagem":"14000","tara":"8500,5",)"
            R"("descricao":"","ehCavalo":false})");
  EXPECT_EQ(Corpo("/veiculos"),
            R"({"transportadoraId":"T-5","tipoVeiculoId":"TV-4","frota":"F-12",)"
            R"("placa":"ABC1D23","peso":"60","cubagem":"14000","tara":"8500.5","eixos":"2",)"
            R"("spot":false,"estrangeiro":false})");
  EXPECT_TRUE(i->vExisteTransportadora);
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FRO.EQUIPAMENTO").AsString(), "V-3");
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FRO.TIPO_FROTA").AsString(), "TV-4");

  // A carrier the partner does not know gets no vehicle.
  Exec("UPDATE KAPRO_FRO.PROPRIETARIO SET ID_INTEGRACAO_RAVEX = NULL");
  // The type keeps TV-4, so this second send goes straight to the carrier and makes a single
  // request.
  Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = NULL");
  fake_.Responde("GET", "/transportadoras/12345678000190", {200, R"({"success":false})"});
  const size_t antes = fake_.Pedidos().size();
  i->EnviaCarga();
  EXPECT_EQ(fake_.Pedidos().size(), antes + 1);  // the carrier lookup (the token is reused)
  EXPECT_EQ(Linhas(CorLog::Destaque).back(), "Transportadora não localizada");
  // The vehicle stays without an id, so it can be sent once the carrier is known.
  EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FRO.EQUIPAMENTO").IsNull());
}

// A vehicle type the partner refuses stops the send in silence with its pending identifier.
TEST_F(RavexCadastros, UmTipoDeVeiculoRecusadoParaOEnvio) {
  Exec(
      "INSERT INTO KAPRO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CAPACIDADE_M3, CAPACIDADE_KG) "
      "VALUES (4, 'Truck', 60, 14000)");
  // The owner keeps T-5 from Ravex::SetUp, so the type is the one thing that can stop this send.
  Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET CODIGO_TIPO = 4, ID_INTEGRACAO_RAVEX = NULL");
  fake_.Responde("POST", "/tiposveiculo", {200, R"({"success":false})"});
  auto i = Integracao();
  i->vCodigoEquipamento = 3;
  i->EnviaCarga();
  EXPECT_EQ(i->vIdentificador, "Envio de Tipo Veículo Pendente");
  const auto vermelhas = Linhas(CorLog::Vermelho);
  // Looked up among the red lines because its position is not fixed by the test. The partner's
  // answer is embedded in the message as received.
  EXPECT_NE(std::find(vermelhas.begin(), vermelhas.end(),
                      R"(Atenção! Falha no Envio do Tipo Veículo - {"success":false}, verifique )"
                      "no console de integração"),
            vermelhas.end());
  EXPECT_EQ(Corpo("/veiculos"), "(none)");
  // No id is stored for a refused type, so the next send would offer it again.
  EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FRO.TIPO_FROTA").IsNull());
}

}  // namespace
}  // namespace monitoramento_teste
}  // namespace kapro::frete
