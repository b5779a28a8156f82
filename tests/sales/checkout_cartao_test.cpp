// The card payment link of demo order 39001 (number 7001) against a payment-link service on
// 127.0.0.1: the token asked when it expired, the link sent and recorded, captures and voids by
// the invoice total, deletions and consults, and the refusals before any request.
#include <QApplication>
#include <nlohmann/json.hpp>

#include "core/format.h"
#include "sales/cartao/U_HistoricoTransacaoPagamento.h"
#include "sales/cartao/checkout_cartao.h"
#include "tests/sales/api_falsa.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

using teste::Requisicao;

// Runs the card-link operations of TCieloCheckout against a fake API and compares what that API
// received with what the order and its history hold afterwards. The constructor points order
// 39001's charge kind at integration 81, whose URL is the fake's address, and registers a resource
// for each operation. The fake answers the token path with a fixed token and any other path with
// the members status and resposta, so a test sets those two before the call they are meant for.
// Steps within a test build on each other, since the order's state and history rows carry over.
class CheckoutCartaoTest : public teste::BaseDigitacao {
 protected:
  CheckoutCartaoTest() {
    // Static because QApplication keeps references to argc and argv for as long as it lives, which
    // is longer than this constructor.
    static int argc = 1;
    static char nome[] = "test_sales_cartao";
    static char* argv[] = {nome, nullptr};
    // Qt allows one application object per process, so later fixtures reuse the one made first.
    if (!QApplication::instance()) new QApplication(argc, argv);
    // The integration hangs on the charge kind, not on the order, so the row is found through the
    // order's ID_ESPECIE_COBRANCA. Type 1 is what the checkout accepts; with type 2 the last
    // refusal below is given.
    conn->ExecSQL(
        "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 1, ID_INTEGRACAO_API = 81 "
        "WHERE ID_ESPECIE_COBRANCA = (SELECT ID_ESPECIE_COBRANCA FROM KAPRO_VEN.PEDIDO WHERE "
        "SEQUENCIAL_PEDIDO = 39001)");
    // The address is bound because the fake's is known only at run time. USUARIO and SENHA are
    // what the token request's Basic header is made from.
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
        "VALUES (81, 'CHECKOUT', :U, 'cliente', 'segredo')",
        {Variant(api.Endereco())});
    int id = 810;
    // STORED_PROCEDURE holds the path. All operations but Token share api/v1/links, so they differ
    // only in method and in what is appended to the path. The id is raised before use: Token gets
    // 811 and CancelarTransacao 819.
    for (const char* recurso :
         {"Token", "CriarLinkPagamento", "AtualizarLinkPagamento", "ConsultarLinkPagamento",
          "ExcluirLinkPagamento", "ConsultarPagamentoIDLink",
          "ConsultarPagamentoCheckoutOrderNumber", "CapturarTransacao", "CancelarTransacao"})
      conn->ExecSQL(
          "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
          "NOME_RECURSO, STORED_PROCEDURE) VALUES (:I, 81, :N, :S)",
          {Variant(static_cast<double>(++id)), Variant(std::string(recurso)),
           Variant(std::string(recurso) == "Token" ? "oauth/token" : "api/v1/links")});
    // The lambda reads status and resposta through this at the moment of each request, so a test
    // may change them after construction.
    api.Responde = [this](const Requisicao& r) {
      // The token has its own answer, so a status such as 404 set for an operation does not spoil
      // it. The text is wrapped in std::string because both returns must deduce the same pair
      // type.
      if (r.caminho == "/oauth/token")
        return std::pair{201, std::string(R"({"access_token":"novo-1","expires_in":1200})")};
      return std::pair{status, resposta};
    };
  }
  // The argument is pasted into the SELECT, so it may be any SQL expression, such as several
  // columns joined with ||. A null or empty result comes back as "".
  std::string Pedido(const std::string& colunas) {
    const Variant v =
        Valor("SELECT " + colunas + " FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001");
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  // The history rows, "OPERACAO/STATUS/VALOR" joined by spaces.
  std::string Historico() {
    // Rows come by id, so the text shows the order of events only while the ids grow with each
    // insert.
    std::string r;
    auto st = conn->Prepare(
        "SELECT OPERACAO, STATUS, VALOR FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
        "SEQUENCIAL_PEDIDO = 39001 ORDER BY ID_HISTORICO_TRANSACAO_CARTAO");
    st->Execute();
    // The amount is in currency with a decimal comma, not in cents, and a null one prints as "-":
    // "A/1/8339,75" or "C/5/-".
    while (st->Next())
      r += (r.empty() ? "" : " ") + st->AsString(0) + "/" + FormatFloat("0", st->AsFloat(1)) + "/" +
           (st->IsNull(2) ? std::string("-") : FormatFloat("0.00", st->AsFloat(2)));
    return r;
  }
  // Records a link of this amount as already sent, without a request. Its validity ended
  // yesterday, which the expired-payment consult relies on, and the amount is the ceiling an
  // invoice is compared with.
  void Enviado(double valor) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, "
        "SEQUENCIAL_PEDIDO, OPERACAO, STATUS, VALOR, VIGENCIA_AUTORIZACAO) VALUES (:I, 39001, 'A', "
        "1, :V, SYSDATE - 1)",
        {Variant(static_cast<double>(++historico)), Variant(valor)});
  }

  teste::ApiFalsa api;
  int status = 201;
  // The id and shortUrl given here are what a successful creation stores in ID_LINK and URL_LINK.
  std::string resposta = R"({"id":"lnk-1","shortUrl":"https://pg.exemplo/abc","price":833975})";
  int historico = -100;  // below the sequence, so the history keeps its order
  cartao::TCieloCheckout checkout{*conn};
  std::string retorno;
};

// The second half depends on the first: the update finds the token and the link id that the
// creation stored, so it adds one request and not two.
TEST_F(CheckoutCartaoTest, ALinkIsSentWithANewTokenAndRecorded) {
  EXPECT_EQ(checkout.CriarLinkPagamento("39001", retorno), "OK");
  const std::vector<Requisicao> r = api.Requisicoes();
  // ASSERT stops the test here, because r[0] and r[1] would be read out of range if a request were
  // missing.
  ASSERT_EQ(r.size(), 2u);
  // No validity: the token first, with the API's user and password.
  EXPECT_EQ(r[0].caminho, "/oauth/token");
  EXPECT_EQ(r[0].autorizacao, "Basic Y2xpZW50ZTpzZWdyZWRv");
  EXPECT_EQ(r[1].metodo, "POST");
  EXPECT_EQ(r[1].caminho, "/api/v1/links");
  // The token is the one the fake has just handed out.
  EXPECT_EQ(r[1].autorizacao, "Bearer novo-1");
  const nlohmann::json corpo = nlohmann::json::parse(r[1].corpo);
  // The texts sent carry the order's number, 7001, and not its key 39001.
  EXPECT_EQ(corpo["name"], "Pedido (7001)");
  EXPECT_EQ(corpo["SoftDescriptor"], "Pedido7001");
  // This and the price travel as JSON strings; a boolean true or a number would not compare equal.
  EXPECT_EQ(corpo["showDescription"], "true");
  EXPECT_EQ(corpo["price"], "833975");  // the items' 8.339,75 in cents
  EXPECT_EQ(corpo["shipping"]["type"], "Free");
  EXPECT_EQ(Pedido("ID_LINK || ' ' || URL_LINK || ' ' || SITUACAO || ' ' || CARTAO_SITUACAO"),
            "lnk-1 https://pg.exemplo/abc E P");
  EXPECT_EQ(Historico(), "A/1/8339,75");
  // Without an expiration date the link holds for 15 days.
  const double vigencia =
      Valor("SELECT VIGENCIA_AUTORIZACAO - DATA FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO")
          .AsFloat();
  // Subtracting dates gives days, so the tolerance of 0.01 is about 14 minutes.
  EXPECT_NEAR(vigencia, 15, 0.01);
  EXPECT_EQ(
      Valor("SELECT TOKEN FROM KAPRO_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = 81").AsString(),
      "novo-1");

  // The token still valid: the change goes alone, by the link, without showDescription.
  EXPECT_EQ(checkout.AtualizarLinkPagamento("39001", retorno), "OK");
  // One token request, one creation and one update.
  ASSERT_EQ(api.Requisicoes().size(), 3u);
  EXPECT_EQ(api.Requisicoes()[2].metodo, "PUT");
  EXPECT_EQ(api.Requisicoes()[2].caminho, "/api/v1/links/lnk-1");
  EXPECT_FALSE(nlohmann::json::parse(api.Requisicoes()[2].corpo).contains("showDescription"));
}

// The link's description takes the first 20 characters of each product's name: an accent at
// the cut is kept whole, and the text sent is valid UTF-8.
TEST_F(CheckoutCartaoTest, TheDescriptionCutsProductNamesByCharacter) {
  // Every product of the order gets the name, so it does not matter which item the description
  // starts with. The Á is the 20th character; a cut at 20 bytes would end after "FR", since Ç
  // takes two bytes.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET NOME = 'LINGUIÇA TOSCANA FRÁGIL' WHERE CODIGO_PRODUTO IN "
      "(SELECT CODIGO_PRODUTO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001)");
  ASSERT_EQ(checkout.CriarLinkPagamento("39001", retorno), "OK") << retorno;
  const std::vector<Requisicao> r = api.Requisicoes();
  ASSERT_EQ(r.size(), 2u);
  // Parsing is itself the check of the encoding, as the JSON library raises on invalid UTF-8.
  const std::string descricao = nlohmann::json::parse(r[1].corpo)["description"];
  const std::string esperado = "LINGUIÇA TOSCANA FRÁ - ";
  // Only the beginning is compared. Both size and substr count bytes, so the accents do not shift
  // the cut.
  EXPECT_EQ(descricao.substr(0, esperado.size()), esperado);
}

// Four steps on one order: a capture denied, a capture accepted, a void under a smaller invoice
// and a capture refused for a larger one. The amount sent stays 100 throughout.
TEST_F(CheckoutCartaoTest, CaptureAndVoidFollowTheInvoiceTotal) {
  // With a valid token no token request gets in between, so the last request is the operation's
  // own.
  conn->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = 'tok', VALIDADE_TOKEN = SYSDATE + 1");
  // Capture and void address the payment by this order number, which appears in their path.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ord-9' WHERE "
      "SEQUENCIAL_PEDIDO = 39001");
  Enviado(100);
  // Not authorised: the reason, and nothing recorded.
  resposta = R"({"status":3})";
  EXPECT_EQ(checkout.CapturarTransacao("39001", retorno),
            "Erro ao capturar a transação: Transação não autorizada");
  EXPECT_EQ(api.Requisicoes().back().caminho, "/api/v1/links/ord-9/capture");
  // Without an invoice there is no amount to send, so the capture has no query.
  EXPECT_EQ(api.Requisicoes().back().parametros, "");
  EXPECT_EQ(Historico(), "A/1/100,00");
  resposta = R"({"status":7})";
  EXPECT_EQ(checkout.CapturarTransacao("39001", retorno), "OK");
  EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "A");
  // The amount recorded is the 100 sent, as no invoice limits it yet.
  EXPECT_EQ(Historico(), "A/1/100,00 V/7/100,00");

  // An invoice below the amount sent: its total in cents; above it, refused before sending.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (990001, 1, 3901, '1-1', 'DP', SYSDATE, SYSDATE, 80.5)");
  // The title names only the customer; this row is what ties it to the order and makes its 80.50
  // count as the invoice total.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (990001, 990001, 39001)");
  resposta = R"({"status":0})";
  EXPECT_EQ(checkout.CancelarTransacao("39001", retorno), "OK");  // status 0: nothing
  // The fake leaves the "?" at the end of caminho and puts the query in parametros. The capture
  // without an amount above had no "?".
  EXPECT_EQ(api.Requisicoes().back().caminho, "/api/v1/links/ord-9/void?");
  EXPECT_EQ(api.Requisicoes().back().parametros, "amount=8050");
  EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "A");
  const size_t enviadas = api.Requisicoes().size();
  // One cent above the 100 sent, the smallest excess that must be refused.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 100.01 WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 990001");
  EXPECT_EQ(checkout.CapturarTransacao("39001", retorno),
            "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de "
            "Crédito, Verifique.");
  EXPECT_EQ(api.Requisicoes().size(), enviadas);
}

// The order of steps matters: the deletion leaves the order without a link and with
// CARTAO_SITUACAO C, and the first two refusals need exactly that.
TEST_F(CheckoutCartaoTest, ConsultsDeletionsAndRefusals) {
  conn->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = 'tok', VALIDADE_TOKEN = SYSDATE + 1");
  // The delivery date, like the validity of the history row that follows, is already past when the
  // 404 arrives.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET ID_LINK = 'lnk-1', URL_LINK = 'u', SITUACAO = 'E', "
      "CARTAO_SITUACAO = 'P', DATA_ENTREGA = SYSDATE - 3 WHERE SEQUENCIAL_PEDIDO = 39001");
  Enviado(50);
  // The payment by link: 404 without a body after the validity passed is an expired payment.
  status = 404;
  resposta = "";
  EXPECT_EQ(checkout.ConsultarPagamentoIDLink("39001", retorno), "OK");
  EXPECT_EQ(api.Requisicoes().back().caminho, "/api/v1/links/lnk-1/payments");
  EXPECT_EQ(Pedido("SITUACAO || CARTAO_SITUACAO"), "CC");
  // The expiry adds a row with status 4, the code RetornaStatusPagamento gives for "Expirado", and
  // a zero amount.
  EXPECT_EQ(Historico(), "A/1/50,00 C/4/0,00");

  // By order number: a paid payment with its brand.
  status = 200;
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ord-9' WHERE "
      "SEQUENCIAL_PEDIDO = 39001");
  resposta =
      R"({"cart":{"items":[{"unitPrice":5000}]},"payment":{"createdDate":"2026-12-18T10:00:00Z",)"
      R"("finishedDate":"2026-12-18T10:05:00Z","status":"Paid","brand":"Visa",)"
      R"("authorizationCode":"A1"}})";
  EXPECT_EQ(checkout.ConsultarPagamentoCheckoutOrderNumber("39001", retorno), "OK");
  // The paid answer brings the card state back from C to A.
  EXPECT_EQ(Pedido("CARTAO_SITUACAO"), "A");
  // "Paid" becomes status 2 and the unitPrice of 5000 cents becomes 50,00.
  EXPECT_EQ(Historico(), "A/1/50,00 C/4/0,00 F/2/50,00");
  EXPECT_EQ(Valor("SELECT BANDEIRA || CODIGO_AUTORIZACAO FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO "
                  "WHERE OPERACAO = 'F'")
                .AsString(),
            "VisaA1");

  // A deletion whose resource is switched off clears the link without a request.
  conn->ExecSQL(
      "DELETE FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = "
      "'ExcluirLinkPagamento'");
  const size_t enviadas = api.Requisicoes().size();
  EXPECT_EQ(checkout.ExcluirLinkPagamento("39001", retorno), "OK");
  EXPECT_EQ(api.Requisicoes().size(), enviadas);
  // NVL turns each null into "-", so "--C" means both link columns are empty.
  EXPECT_EQ(Pedido("NVL(ID_LINK, '-') || NVL(URL_LINK, '-') || CARTAO_SITUACAO"), "--C");
  EXPECT_EQ(Historico(), "A/1/50,00 C/4/0,00 F/2/50,00 C/5/-");

  // Refusals, nothing sent.
  EXPECT_EQ(checkout.ConsultarLinkPagamento("39001", retorno),
            "ID Link Checkout Cielo não localizado, Verifique.");
  EXPECT_EQ(checkout.CancelarTransacao("39001", retorno),
            "A Transação já está cancelado no sistema Cielo, Verifique.");
  EXPECT_EQ(checkout.CriarLinkPagamento("1", retorno), "Pedido não foi encontrado, Verifique.");
  conn->ExecSQL("UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 2");
  EXPECT_EQ(checkout.CriarLinkPagamento("39001", retorno),
            "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.");
  // The count was taken before the deletion, so this covers the deletion and all four refusals.
  EXPECT_EQ(api.Requisicoes().size(), enviadas);
}

// The ids run against the expected order: row 3 (17/12 09:00), row 2 (17/12 11:00), row 1 (18/12).
// Listing by id would therefore fail.
TEST_F(CheckoutCartaoTest, TheHistoryFormListsTheRowsByDateAndEvent) {
  // The history row keeps only the code 51; the form shows the meaning found in this table.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO (CODIGO_RESPOSTA, SIGNIFICADO) VALUES "
      "('51', 'Saldo insuficiente.')");
  const char* const linhas[] = {
      "(1, 'V', TO_DATE('18/12/2026', 'DD/MM/YYYY'), TO_DATE('18/12/2026 10:00', 'DD/MM/YYYY "
      "HH24:MI'), 8, NULL, 39001)",
      "(2, 'X', TO_DATE('17/12/2026', 'DD/MM/YYYY'), TO_DATE('17/12/2026 11:00', 'DD/MM/YYYY "
      "HH24:MI'), 3, '51', 39001)",
      "(3, 'A', TO_DATE('17/12/2026', 'DD/MM/YYYY'), TO_DATE('17/12/2026 09:00', 'DD/MM/YYYY "
      "HH24:MI'), 1, NULL, 39001)"};
  for (const char* l : linhas)
    conn->ExecSQL(std::string("INSERT INTO KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO "
                              "(ID_HISTORICO_TRANSACAO_CARTAO, OPERACAO, DATA, DATA_EVENTO, "
                              "STATUS, MOTIVO, SEQUENCIAL_PEDIDO) VALUES ") +
                  l);
  TF_HistoricoTransacaoPagamento form(*conn);
  // The order is set before FormShow, which lists that order's rows.
  form.SetSequencialPedido(39001);
  form.FormShow();
  std::string r;
  data::Query& q = form.Q_HistoricoTransacaoPagamento;
  for (q.First(); !q.Eof(); q.Next())
    r += "[" + q.FieldByName("OPERACAO").AsString() + "|" + q.FieldByName("STATUS").AsString() +
         "|" + q.FieldByName("MOTIVO").AsString() + "]";
  // Operation X has no text of its own and shows as empty, while its status and reason are still
  // resolved.
  EXPECT_EQ(r,
            "[Pré-Autorização Crédito|Pendente|][|Negado|Saldo insuficiente.][Captura de "
            "Valor|Chargeback|]");
  form.SetSequencialPedido(39002);
  // Showing the same form again for an order without rows must leave none of the earlier ones in
  // the query.
  form.FormShow();
  EXPECT_TRUE(q.IsEmpty());
}

// Status texts match in Portuguese or English and in any of the letter cases listed; an unknown
// text gives 0 and no error.
TEST(CheckoutCartao, StatusTextsAndTheFieldSearch) {
  const struct {
    const char* texto;
    int status;
  } casos[] = {{"Pendente", 1},   {"paid", 2},       {"DENIED", 3},
               {"Expirado", 4},   {"Voided", 5},     {"Not Finished", 6},
               {"Authorized", 7}, {"Chargeback", 8}, {"outro", 0}};
  for (const auto& c : casos)
    EXPECT_EQ(cartao::RetornaStatusPagamento(c.texto), c.status) << c.texto;
  // The search ignores case and goes into arrays: ORDERNUMBER finds orderNumber inside the first
  // element of orders.
  EXPECT_EQ(cartao::getCamposJsonString(R"({"$id":"1","orders":[{"orderNumber":"ord-9"}]})",
                                        "ORDERNUMBER"),
            "ord-9");
  // Text that is not JSON gives "" and does not raise.
  EXPECT_EQ(cartao::getCamposJsonString("não é json", "id"), "");
  EXPECT_EQ(cartao::getCamposJsonString(R"({"a":[],"id":"x"})", "id"), "");
}

}  // namespace
}  // namespace kapro
