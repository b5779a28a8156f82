// The order list's actions over the demo orders: the customer's tax-registry consult through a
// fake, cancelling an order (with its card payment link), moving it to another company and
// back, and the loading positions of a load list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/print/report_output.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/lista/U_Adiciona_Pedido_Romaneio.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/U_DigitacaoPedidoCancelamento.h"
#include "sales/lista/U_DigitacaoPedidoConsultaSaldo.h"
#include "sales/lista/U_DigitacaoPedidoMover.h"
#include "sales/lista/consulta_sefaz_cliente.h"
#include "sales/lista/lista_pedidos.h"
#include "sales/lista/romaneio_pedidos.h"
#include "sales/pedido_regras.h"
#include "tests/sales/base_digitacao.h"
#include "tests/sales/base_pedidos.h"

namespace kapro {
namespace {

// Answers the tax registry's consult with a fixed result, or fails.
class SefazFalso : public ConsultaCadastroSefaz {
 public:
  // The code given here is what the consult returns, except 99, which makes it throw.
  // SefazFalso(1) answers 1 with an XML text; SefazFalso(99) leaves the caller without an answer.
  explicit SefazFalso(int r) : resultado(r) {}
  int ConsultaCNPJ(double empresa, const std::string& cnpj, const std::string& uf,
                   std::string& xml) override {
    // The count and the arguments are stored before the possible throw, so a failed consult is
    // counted too and the table test can expect one call even for 99.
    ++chamadas;
    pedidoEmpresa = empresa;
    pedidoCnpj = cnpj;
    pedidoUf = uf;
    // 99 has a meaning only inside this fake. The throw comes before xml is assigned, so the
    // caller has no text to keep on record.
    if (resultado == 99) throw std::runtime_error("sem conexão");
    // The same text goes out with each code, so whatever the caller concludes must come from the
    // returned number and not from the XML.
    xml = "<retConsCad><cStat>111</cStat></retConsCad>";
    return resultado;
  }
  int resultado;
  int chamadas = 0;
  double pedidoEmpresa = 0;
  std::string pedidoCnpj, pedidoUf;
};

// Records the payment-link calls in order; `falha` names a call that raises.
struct CheckoutFalso : CheckoutCartao {
  // The call list belongs to the fixture and is held here by reference, so the record stays
  // readable after the dialog has disposed of this object.
  CheckoutFalso(std::vector<std::string>& c, std::string f) : chamadas(c), falha(std::move(f)) {}
  // `falha` starting with "!" names a call that answers a refusal instead of raising.
  std::string Chama(const std::string& nome) {
    // The name is recorded before the outcome is decided, so a call that fails or is refused still
    // appears in the list.
    chamadas.push_back(nome);
    // The match is by prefix: "!Excluir" drops its mark and matches "Excluir 39003", which then
    // answers the refusal text. The names passed in do not start with "!", so such a value can
    // never reach the throw below.
    if (falha.starts_with("!") && nome.rfind(falha.substr(1), 0) == 0)
      return "Link de pagamento não encontrado";
    // An empty `falha` is a prefix of any name, so without the second test the default fake would
    // raise on each call.
    if (nome.rfind(falha, 0) == 0 && !falha.empty()) throw std::runtime_error("recusado");
    return "OK";
  }
  std::string ConsultarPagamentoIDLink(const std::string& id, std::string& resposta) override {
    // The answer is filled before Chama runs, so the caller's string is set even when the consult
    // then raises.
    resposta = R"({"orders": [{"orderNumber": "ORD-77"}]})";
    return Chama("Consultar " + id);
  }
  std::string CancelarTransacao(const std::string& numero) override {
    return Chama("Cancelar " + numero);
  }
  std::string ExcluirLinkPagamento(const std::string& id) override {
    return Chama("Excluir " + id);
  }
  std::vector<std::string>& chamadas;
  std::string falha;
};

// Fixture shared by the order list tests: it adds rows to the demo data, keeps a Qt application
// alive for the forms and swaps the message boxes for recorded ones with scripted answers. Forms
// are driven by calling their handlers directly, and the results are read back through SQL on the
// same connection.
class ListaPedidosTest : public teste::BaseDigitacao {
 protected:
  ListaPedidosTest() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static rather than locals of a constructor that returns.
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    // A process may hold a single QApplication, and widgets need it. The first test creates it,
    // and later tests find it through instance(); it is left alive for them and not deleted here.
    if (!QApplication::instance()) new QApplication(argc, argv);
    // A second company of the group, both open to the demo user.
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, TIPO_PESSOA, UF) "
        "VALUES (2, 'FRIGODEMO FILIAL NORTE', '11222333000262', 'J', 'PA')");
    conn->ExecSQL(
        "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 1)");
    conn->ExecSQL(
        "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 2)");
    // Reason 1 is there to show that the cancel dialog leaves it out of its list, while reason 5
    // below is the one Cancela can pick.
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) "
        "VALUES (1, 'MOVIDO PARA OUTRA EMPRESA')");
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) "
        "VALUES (5, 'DESISTENCIA DO CLIENTE')");
  }
  // Reads a numeric result and cuts it to int. It serves for ids as well as counts, so several
  // tests select a key directly through it.
  int Conta(const std::string& sql) { return static_cast<int>(Valor(sql).AsFloat()); }
  std::string Texto(const std::string& sql) {
    // Null and empty both come back as "", so a test can compare the text without handling null
    // first.
    const Variant v = Valor(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  // The order paid by card (species 395, integrated or not) with a link and maybe its number.
  void PedidoCartao(int integracao, const char* link, const char* numero) {
    // The insert is unconditional. A test that calls this more than once has to delete species 395
    // first, as the payment-link table test does in its loop.
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, "
        "TIPO_INTEGRACAO_API) VALUES (395, 'CARTAO LINK', 'CT', :I)",
        {Variant(static_cast<double>(integracao))});
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 395, ID_LINK = :L, ORDER_NUMBER_LINK "
        "= :N WHERE SEQUENCIAL_PEDIDO = 39003",
        {Variant(link), Variant(numero)});
  }
  // Confirms the cancellation of order 39003 with reason `motivo` (0 the blank one).
  void Cancela(int motivo, const std::string& falha = "") {
    // The dialog receives a factory, not a client. The lambda copies `falha` but reaches
    // `chamadas` through the fixture, so calls from successive cancellations pile up in one list
    // until a test clears it.
    TF_DigitacaoPedidoCancelamento dialogo(
        *conn, nullptr, [this, falha] { return std::make_unique<CheckoutFalso>(chamadas, falha); });
    dialogo.pedido = 39003;
    dialogo.FormShow();
    // The reason is chosen by its text, so the test does not depend on its position in the box.
    // Only 5 is told apart: any other `motivo` selects the blank entry.
    for (int i = 0; i < dialogo.cmbMotivo->count(); ++i)
      if (dialogo.cmbMotivo->itemText(i) == (motivo == 5 ? "DESISTENCIA DO CLIENTE" : " "))
        dialogo.cmbMotivo->SetItemIndex(i);
    // The handler is called directly and not through a Qt event, so an exception from a payment
    // step travels out of Cancela and can be caught by the test.
    dialogo.btnConfirmarClick();
  }
  std::string Situacao(int pedido) {
    return Texto("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                 std::to_string(pedido));
  }

  std::vector<std::string> chamadas;
  // Declared before `instala`, which refers to it. Members are destroyed in reverse order, so the
  // scoped installation ends while the recorder still exists; swapping the two lines would break
  // that.
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
};

TEST_F(ListaPedidosTest, ConsultaSefazGivesTheStateAndRecordsWhatTheRegistryAnswered) {
  // Each row gives the registry code, the expected state letter and the rows expected in each
  // table. Codes 0, 2 and -1 enable the customer and leave one record; 1 blocks and adds a block
  // row; 9 and a thrown error give "N" and leave no trace.
  struct Caso {
    int resultado;
    const char* letra;
    int ocorrencias, bloqueios;
  } casos[] = {{0, "H", 1, 0}, {2, "H", 1, 0}, {-1, "H", 1, 0},
               {1, "B", 1, 1}, {9, "N", 0, 0}, {99, "N", 0, 0}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.resultado);
    // Both tables are emptied for each case, so the counts below belong to that case alone and do
    // not add up over the loop.
    conn->ExecSQL("DELETE FROM KAPRO_FIN.OCORRENCIA_CLIENTE");
    conn->ExecSQL("DELETE FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    SefazFalso sefaz(caso.resultado);
    EXPECT_EQ(ConsultaSituacaoSEFAZCliente(*conn, sefaz, 3901, 1), caso.letra);
    EXPECT_EQ(sefaz.chamadas, 1);
    EXPECT_EQ(sefaz.pedidoCnpj,
              Texto("SELECT CGC FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 3901"));
    // The filter checks the content as well as the number: a record with another type, text, file
    // or user would not be counted, and the expected 1 would become 0.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 3901 "
                    "AND TIPO_CONSULTA = 'Z' AND HISTORICO = 'Consulta Automática Sefaz' AND "
                    "ARQUIVO LIKE '<retConsCad>%' AND USUARIO = 'DEMO'"),
              caso.ocorrencias);
    // The expected count is 1 for code 1 and 0 for the others, so an enabled or unanswered consult
    // must not leave a block behind.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE "
                    "CODIGO_CLIENTE = 3901 AND TIPO = 'B' AND TIPO_MOTIVO = 7 AND MOTIVO = "
                    "'NEGATIVADO - INATIVO NA SEFAZ'"),
              caso.bloqueios);
  }
  // The file name: the customer's CNPJ, the day and ".xml".
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.OCORRENCIA_CLIENTE"), 0);
  // The loop ended with the 99 case, which stores nothing, and the check above confirms the table
  // is empty. The name read next therefore comes from this single consult.
  SefazFalso habilitado(0);
  ConsultaSituacaoSEFAZCliente(*conn, habilitado, 3901, 1);
  const std::string nome = Texto("SELECT NOME_ARQUIVO FROM KAPRO_FIN.OCORRENCIA_CLIENTE");
  EXPECT_EQ(nome.substr(0, habilitado.pedidoCnpj.size()), habilitado.pedidoCnpj);
  // The 12 extra characters are 8 for the day and 4 for ".xml"; a CNPJ stored with 14 characters
  // gives a name of 26.
  EXPECT_EQ(nome.size(), habilitado.pedidoCnpj.size() + 12);
  // With a name shorter than 4 characters the subtraction would wrap around and substr would
  // throw, which also ends the test as failed.
  EXPECT_EQ(nome.substr(nome.size() - 4), ".xml");
}

TEST_F(ListaPedidosTest, APersonOrAnOrderWithoutRemittanceIsNotConsulted) {
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET TIPO_PESSOA = 'F' WHERE CODIGO_CLIENTE = 3902");
  // The fake would answer 1, which means "B". Any "H" or empty result below therefore shows that
  // the registry was not asked.
  SefazFalso sefaz(1);
  EXPECT_EQ(ConsultaSituacaoSEFAZCliente(*conn, sefaz, 3902, 1), "H");
  // Predicate that accepts any value, so the calls using it can be stopped only by the other
  // conditions: customer 0, or a category that issues no remittance.
  const auto sempre = [](double) { return true; };
  EXPECT_EQ(SituacaoSefazRemessa(*conn, sefaz, 0, 391, 1, sempre), "");
  EXPECT_EQ(SituacaoSefazRemessa(*conn, sefaz, 3901, 391, 1, [](double) { return false; }), "");
  // There is no WHERE, so the change reaches all categories, including 391 used in the calls.
  conn->ExecSQL("UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 0");
  EXPECT_EQ(SituacaoSefazRemessa(*conn, sefaz, 3901, 391, 1, sempre), "");
  // The counter covers the four calls above together: the natural person, customer 0, the refusing
  // predicate and the category without remittance.
  EXPECT_EQ(sefaz.chamadas, 0);
  conn->ExecSQL("UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
  // The arguments are the same as in the last empty answer; only the category flag differs, so
  // that flag alone turns the consult on.
  EXPECT_EQ(SituacaoSefazRemessa(*conn, sefaz, 3901, 391, 1, sempre), "B");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.OCORRENCIA_CLIENTE"), 1);
  // Without e-document parameters the registry cannot answer: the customer stays enabled (a
  // registry outage must not stop the sale) and the failed consult is on record.
  ConsultaCadastroContribuinte consulta(*conn);
  // This differs from a client that throws, which gives "N" and stores nothing: here the client
  // returns an answer, so the result is "H" and a second record joins the one counted above.
  EXPECT_EQ(ConsultaSituacaoSEFAZCliente(*conn, consulta, 3901, 1), "H");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.OCORRENCIA_CLIENTE"), 2);
}

TEST_F(ListaPedidosTest, CancellingAsksForAReasonAndCancelsAnOrderPaidByBoleto) {
  // The blank reason is refused with a message before anything is written, so the order is still
  // "A" and the same order can be cancelled next.
  Cancela(0);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "É Necessário Informar o Motivo de Cancelamento!");
  EXPECT_EQ(Situacao(39003), "A");
  Cancela(5);
  EXPECT_EQ(Situacao(39003), "C");
  // The query selects the reason itself but filters on the cancel date and user, so getting 5
  // proves that all three were stored.
  EXPECT_EQ(Conta("SELECT SEQUENCIAL_MOTIVO_CANCELAMENTO FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 39003 AND DATA_CANCELAMENTO IS NOT NULL AND "
                  "USUARIO_CANCELAMENTO = 'DEMO'"),
            5);
  // This order carries no card species or link, so the payment-link client must not be called at
  // all.
  EXPECT_TRUE(chamadas.empty());
  // The reasons offered: the blank one and every reason but the system's own.
  TF_DigitacaoPedidoCancelamento dialogo(*conn);
  // Nothing is picked after the form is shown, so the check below also covers the starting choice:
  // the blank entry, which counts as reason 0.
  dialogo.FormShow();
  EXPECT_EQ(dialogo.cmbMotivo->Items(), (std::vector<std::string>{" ", "DESISTENCIA DO CLIENTE"}));
  EXPECT_EQ(dialogo.MotivoEscolhido(), 0);
}

TEST_F(ListaPedidosTest, ACardOrderUndoesItsPaymentLinkBeforeItIsCancelled) {
  // Each row sets the species' integration flag, the link and its number, then lists the calls
  // expected in order. With a number the consult is skipped; without one it comes first. Each call
  // carries the order's id 39003. A link on a species that is not integrated makes no call and
  // leaves the order at "A".
  struct Caso {
    const char* nome;
    int integracao;
    const char* link;
    const char* numero;
    std::vector<std::string> chamadas;
    const char* situacao;
  } casos[] = {
      {"not integrated", 0, "LNK-1", "", {}, "A"},
      {"no link", 1, "", "", {}, "C"},
      {"link without number",
       1,
       "LNK-1",
       "",
       {"Consultar 39003", "Cancelar 39003", "Excluir 39003"},
       "C"},
      {"link with number", 1, "LNK-1", "ORD-5", {"Cancelar 39003", "Excluir 39003"}, "C"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // PedidoCartao inserts the species again in each round, so the row of the previous case has to
    // go first.
    conn->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = 395");
    // Three of the cases end with the order cancelled; the next one must start from an approved
    // order again.
    conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 39003");
    PedidoCartao(caso.integracao, caso.link, caso.numero);
    // The list is shared by all the fakes of this test, so without clearing it each case would
    // also see the calls of the one before.
    chamadas.clear();
    Cancela(5);
    EXPECT_EQ(chamadas, caso.chamadas);
    EXPECT_EQ(Situacao(39003), caso.situacao);
  }
  // No case shows a message, not even the one that keeps the order.
  EXPECT_TRUE(dialogos.Messages().empty());
}

TEST_F(ListaPedidosTest, AFailingPaymentLinkStepKeepsTheOrder) {
  // The order number is left blank so that the consult runs first; the failures below therefore
  // happen after earlier steps have succeeded.
  PedidoCartao(1, "LNK-1", "");
  try {
    // "Cancelar" matches the call "Cancelar 39003", so the consult answers OK and the void throws
    // "recusado". The dialog wraps it in an error naming the step, and the fake's text ends up
    // after the carriage return.
    Cancela(5, "Cancelar");
    FAIL() << "the failure of the void was not reported";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Erro cancelamento Cielo (CancelarTransacao) \rrecusado");
  }
  EXPECT_EQ(Situacao(39003), "A");
  // A refusal answer of the link's deletion keeps the order too.
  try {
    // Here the void has already answered OK and the deletion returns a refusal without throwing.
    // The dialog must treat any such answer as a failure, or the order would be cancelled while
    // its link stays.
    Cancela(5, "!Excluir");
    FAIL() << "the refused deletion was not reported";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro cancelamento Cielo(ExcluirLinkPagamento) \rLink de pagamento não encontrado");
  }
  EXPECT_EQ(Situacao(39003), "A");
  // The service's client with no payment-link resource configured: the consult finds nothing
  // and the link is cleared here, recorded as cancelled.
  TF_DigitacaoPedidoCancelamento dialogo(*conn);
  // No factory is passed, so the dialog uses its default client. The payment step is called on its
  // own, without a reason or a confirmation, so this part does not touch the order's own
  // cancellation.
  dialogo.pedido = 39003;
  EXPECT_TRUE(dialogo.CancelaPagamentoCartao("39003"));
  // NVL turns the cleared link into "-", and the card situation "C" follows it, so one string
  // checks both columns.
  EXPECT_EQ(Valor("SELECT NVL(ID_LINK, '-') || CARTAO_SITUACAO FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 39003")
                .AsString(),
            "-C");
  // Exactly one row is expected, so the two failed attempts above must not have left a matching
  // cancellation in the history.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
                  "SEQUENCIAL_PEDIDO = 39003 AND OPERACAO = 'C' AND STATUS = 5"),
            1);
}

TEST_F(ListaPedidosTest, MovingAnOrderCancelsItHereAndCopiesItThereAndUndoingReturnsIt) {
  data::Query pedido(conn.get());
  // The dataset carries the order's own columns plus four display columns given as literals. The
  // form receives this dataset and no order id, so the row it stands on decides which order is
  // moved.
  pedido.SQL.SetText(
      "SELECT P.*, 'R$ 1.572,00' VALOR_TOTAL_GRID, ' ' NOME_FANTASIA_REPRESENTANTE, ' ' "
      "NOME_FANTASIA_CLIENTE, ' ' DESCRICAO_CATEGORIA FROM KAPRO_VEN.PEDIDO P WHERE "
      "SEQUENCIAL_PEDIDO = :S");
  pedido.ParamByName("S").SetAsFloat(39003);
  pedido.Open();
  {
    TF_DigitacaoPedidoMover mover(*conn, pedido, "FRIGORIFICO DEMONSTRACAO LTDA");
    mover.FormShow();
    // The order's own company is never offered.
    EXPECT_EQ(mover.ComboEmpresa->Items(),
              (std::vector<std::string>{"( 02) FRIGODEMO FILIAL NORTE"}));
    EXPECT_EQ(mover.txtEmpresa->text().toStdString(), "1 - FRIGORIFICO DEMONSTRACAO LTDA");
    // The answer is queued just before the click that will ask for it. With No the move is
    // abandoned and the order stays "A"; the second click, answered Yes, carries it out.
    dialogos.Answer(ui::ModalResult::No);
    mover.B_ConfirmarClick();
    EXPECT_EQ(Situacao(39003), "A");
    dialogos.Answer(ui::ModalResult::Yes);
    mover.B_ConfirmarClick();
  }
  EXPECT_EQ(dialogos.Messages()[0].text,
            "O Pedido 7003 será cancelado na Empresa 1 e será movido para a Empresa 2. Confirma a "
            "operação?");
  EXPECT_EQ(Situacao(39003), "C");
  // The copy has a new id, so it is found by what it must keep or gain: number 7003, company 2,
  // origin company 1 and the situation it had there, still closed and for the same customer.
  const int copia = Conta(
      "SELECT SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 2 AND NUMERO_PEDIDO "
      "= 7003 AND CODIGO_EMPRESA_MOVIDO = 1 AND SITUACAO_MOVIDO = 'A' AND SITUACAO = 'A' AND "
      "FECHADO = 1 AND CODIGO_CLIENTE = 3902");
  // The id is built into the statements below, so the test stops here if the copy was not found.
  ASSERT_GT(copia, 0);
  // The item must be copied along with the order, once and with its quantity of 30.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE QUANTIDADE = 30 AND "
                  "SEQUENCIAL_PEDIDO = " +
                  std::to_string(copia)),
            1);
  // A second move of the same order is refused by the database.
  EXPECT_ANY_THROW(
      conn->ExecSQL("BEGIN KAPRO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(39003, 2); END;"));

  // Undoing, from the copy: it is deleted and the order comes back in its first company.
  pedido.Close();
  // The same dataset is pointed at the copy, because undoing starts from the copied order and not
  // from the cancelled original.
  pedido.ParamByName("S").SetAsFloat(copia);
  pedido.Open();
  // The copy is put on load list 880 so that the first attempt to undo has something to be refused
  // for.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 880 WHERE SEQUENCIAL_PEDIDO = :S",
      {Variant(static_cast<double>(copia))});
  // The update went straight to the database, so the dataset must be read again before the form
  // can see the load list in its current row.
  pedido.Close();
  pedido.Open();
  TF_DigitacaoPedidoMover desfaz(*conn, pedido, "FRIGODEMO FILIAL NORTE");
  // Set before FormShow. Once shown in this mode, the company is no longer open to choice: the box
  // is disabled and stands on company 1, where the order came from.
  desfaz.vDesfazer = true;
  desfaz.FormShow();
  EXPECT_FALSE(desfaz.ComboEmpresa->isEnabled());
  EXPECT_EQ(desfaz.EmpresaEscolhida(), 1);
  dialogos.Answer(ui::ModalResult::Yes);
  desfaz.B_ConfirmarClick();
  // The Yes does not carry the undo through: the last message is the refusal, and the original
  // stays cancelled.
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! O pedido 7003 está adicionado ao Romaneio 880. Para que seja possível "
            "desfazer a transferência de empresa, remova o pedido da carga.");
  EXPECT_EQ(Situacao(39003), "C");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = :S",
      {Variant(static_cast<double>(copia))});
  // The form refers to this dataset, so reading it again is enough; the same form object can then
  // try a second time with the copy off the load list.
  pedido.Close();
  pedido.Open();
  dialogos.Answer(ui::ModalResult::Yes);
  desfaz.B_ConfirmarClick();
  // Undoing has to restore the original fully: situation "A" again, no reason left on it, and
  // neither the copy nor its items remaining.
  EXPECT_EQ(Situacao(39003), "A");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                  std::to_string(copia)),
            0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                  std::to_string(copia)),
            0);
  EXPECT_EQ(Texto("SELECT NVL(TO_CHAR(SEQUENCIAL_MOTIVO_CANCELAMENTO), '-') FROM "
                  "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39003"),
            "-");
}

TEST_F(ListaPedidosTest, MovingALoadingPositionSwapsItWithItsNeighbour) {
  // Orders 39001, 39002 and 39003 take positions 1, 2 and 3 on load list 880, which is the
  // starting point for the swaps below.
  for (int i = 0; i < 3; ++i)
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 880, ORDEM_CARREGAMENTO = :O WHERE "
        "SEQUENCIAL_PEDIDO = :P",
        {Variant(static_cast<double>(i + 1)), Variant(static_cast<double>(39001 + i))});
  // Turns the three rows into one string of order ids by position, "39001,39002,39003" at the
  // start. An empty position would leave a gap between the commas, so a lost position shows as
  // well as a wrong one.
  const auto ordem = [this] {
    return Texto(
        "SELECT MAX(CASE WHEN ORDEM_CARREGAMENTO = 1 THEN SEQUENCIAL_PEDIDO END) || ',' "
        "|| MAX(CASE WHEN ORDEM_CARREGAMENTO = 2 THEN SEQUENCIAL_PEDIDO END) || ',' || "
        "MAX(CASE WHEN ORDEM_CARREGAMENTO = 3 THEN SEQUENCIAL_PEDIDO END) FROM "
        "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 880");
  };
  // A procedure name cannot be a bind parameter, so it is joined into the text, while the two ids
  // are bound. The block commits, so each call builds on the result of the one before.
  const auto bloco = [this](const char* rotina, int pedido) {
    conn->ExecSQL(std::string("BEGIN KAPRO_VEN.PKG_PEDIDO.") + rotina +
                      "(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO); COMMIT; END;",
                  {Variant(880.0), Variant(static_cast<double>(pedido))});
  };
  // Order 39003 goes from position 3 to 2 and 39002 drops to 3; the first place is untouched.
  bloco("ADIANTA_ORDEM_CARREGAMENTO", 39003);
  EXPECT_EQ(ordem(), "39001,39003,39002");
  bloco("ADIANTA_ORDEM_CARREGAMENTO", 39001);  // the first stays first
  EXPECT_EQ(ordem(), "39001,39003,39002");
  // Order 39001 goes from position 1 to 2, and 39003 takes the first place.
  bloco("RETARDA_ORDEM_CARREGAMENTO", 39001);
  EXPECT_EQ(ordem(), "39003,39001,39002");
  bloco("RETARDA_ORDEM_CARREGAMENTO", 39002);  // the last stays last
  EXPECT_EQ(ordem(), "39003,39001,39002");
}

// The list's rows of a search: "number:situation" of each, in the list's order.
// A region search text that is not an integer is no region's number: it matches nothing.
TEST(ListaPedidos, RegiaoDeUmTextoQueNaoEhNumeroNaoCasaComNenhuma) {
  EXPECT_EQ(lista_pedidos::RegiaoVendaPesquisa("391"), 391);
  EXPECT_EQ(lista_pedidos::RegiaoVendaPesquisa("0"), 0);
  // The answer is -1 and not 0, because 0 is a valid entry that the region look-up offers as "<
  // Todas >"; a mistyped text must not be taken for it.
  EXPECT_EQ(lista_pedidos::RegiaoVendaPesquisa("SUL"), -1);
}

// Runs the very SQL and parameters the builder produces and flattens the result, for example
// "7004:Faturado 7003:Aprovado". No rows give an empty string, so one comparison checks content,
// order and count.
std::string Lista(db::Connection& conn, const lista_pedidos::Busca& busca) {
  const lista_pedidos::Consulta c = lista_pedidos::MontaConsulta(busca);
  auto st = conn.Prepare(c.Sql);
  // Parameters are bound by name from the list built with the SQL, so text and list must agree on
  // each name.
  for (const auto& [nome, valor] : c.Parametros) st->SetParam(nome, valor);
  st->Execute();
  std::string r;
  const int numero = st->FindColumn("NUMERO_PEDIDO"), situacao = st->FindColumn("SITUACAO_PED");
  while (st->Next())
    r += (r.empty() ? "" : " ") + std::to_string(static_cast<int>(st->AsFloat(numero))) + ":" +
         st->AsString(situacao);
  return r;
}

// Base search of the tests: company 1 and December 2026, with the remaining fields at their
// defaults. Each test changes a copy of it.
lista_pedidos::Busca BuscaDezembro() {
  lista_pedidos::Busca b;
  b.Empresa = 1;
  b.Inicio = EncodeDate(2026, 12, 1);
  b.Fim = EncodeDate(2026, 12, 31);
  return b;
}

TEST_F(ListaPedidosTest, TheListGivesEachOrderItsSituation) {
  // 7001 open, 7002 closed but typed only, 7003 approved, 7004 billed.
  const std::string antes = Lista(*conn, BuscaDezembro());
  // Each expected pair only has to occur somewhere in the list, so other demo orders in the period
  // do not disturb the check.
  for (const char* esperado :
       {"7001:Incompleto", "7002:Pendente", "7003:Aprovado", "7004:Faturado"})
    EXPECT_NE(antes.find(esperado), std::string::npos) << esperado << " in " << antes;
  EXPECT_LT(antes.find("7004"), antes.find("7003"));  // newest number first
  // Order 7003 changed from approved, closed and enabled, its item neither weighed nor shipped.
  struct Caso {
    const char* muda;
    const char* situacao;
  } casos[] = {
      {"UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39003", "Incompleto"},
      {"UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 39003",
       "Incompleto"},
      {"UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 10 WHERE SEQUENCIAL_PEDIDO = 39003",
       "Em Expedição"},
      {"UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 39003", "Expedido"},
      {"UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 39003", "Pendente"},
      {"UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 39003", "Cancelado"},
      {"UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'R' WHERE SEQUENCIAL_PEDIDO = 39003", "Reprovado"},
  };
  // Each case applies one change to the same approved order. The order and its item are first put
  // back to the base state, otherwise an earlier change, such as the recorded weight, could decide
  // the situation of a later case.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.situacao);
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 1, SITUACAO = 'A', SITUACAO_SINTEGRA = 'H' WHERE "
        "SEQUENCIAL_PEDIDO = 39003");
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = NULL, EXPEDIDO = 0 WHERE "
        "SEQUENCIAL_PEDIDO = 39003");
    conn->ExecSQL(caso.muda);
    lista_pedidos::Busca b = BuscaDezembro();
    // Searching by number narrows the list to this order, so the whole result can be compared as
    // one pair.
    b.campo = lista_pedidos::Campo::NumeroPedido;
    b.Texto = "7003";
    EXPECT_EQ(Lista(*conn, b), std::string("7003:") + caso.situacao);
  }
}

// A platform order counts as billed once a grouping took its items, in the list and on the
// form alike; a store-chain distribution of its items is no grouping.
TEST_F(ListaPedidosTest, APlatformOrderIsBilledOnceAGroupingTookItsItems) {
  // Returns the billing condition the list shows for order 7003, and on each call also compares it
  // with the one computed for the form. The two must agree, so a change to one rule without the
  // other fails here.
  auto condicao = [this] {
    lista_pedidos::Busca b = BuscaDezembro();
    b.campo = lista_pedidos::Campo::NumeroPedido;
    b.Texto = "7003";
    const lista_pedidos::Consulta c = lista_pedidos::MontaConsulta(b);
    auto st = conn->Prepare(c.Sql);
    for (const auto& [nome, valor] : c.Parametros) st->SetParam(nome, valor);
    st->Execute();
    // This must be EXPECT and not ASSERT: ASSERT leaves with a plain return, which does not
    // compile in a lambda that returns a string.
    EXPECT_TRUE(st->Next());
    const std::string lista = st->AsString(st->FindColumn("CONDICAO_PEDIDO"));
    EXPECT_EQ(pedido::SituacaoDoPedido(*conn, Variant(39003.0)).CondicaoPedido, lista);
    return lista;
  };
  // The load list is cleared so that it cannot influence the condition; from here on only the
  // distribution rows and the platform mark vary.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 1, SEQUENCIAL_ROMANEIO = NULL "
      "WHERE SEQUENCIAL_PEDIDO = 39003");
  EXPECT_EQ(condicao(), "ABERTO");
  // The item is linked to a store-chain distribution, with its own id reused as the key. The
  // condition must stay "ABERTO".
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
      "SEQUENCIAL_ITEM_PEDIDO) SELECT SEQUENCIAL_ITEM, SEQUENCIAL_ITEM FROM KAPRO_VEN.ITEM_PEDIDO "
      "WHERE "
      "SEQUENCIAL_PEDIDO = 39003");
  EXPECT_EQ(condicao(), "ABERTO");
  // Grouping 77 belongs to order 39004, and its item row names 39003 as the source. That second
  // row is what turns 39003 into "FATURADO".
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, "
      "SEQUENCIAL_PEDIDO) VALUES (77, 39004)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, "
      "SEQUENCIAL_PEDIDO) VALUES (77, 39003)");
  EXPECT_EQ(condicao(), "FATURADO");
  // The grouping rows stay in place. Without the platform mark they no longer count, so the order
  // is "ABERTO" again.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 0 WHERE SEQUENCIAL_PEDIDO = 39003");
  EXPECT_EQ(condicao(), "ABERTO");
}

TEST_F(ListaPedidosTest, TheSearchNarrowsByFieldPeriodAndSituations) {
  using lista_pedidos::Campo;
  lista_pedidos::Busca b = BuscaDezembro();
  // Only the situations ticked; all eight or none mean no condition.
  for (bool& s : b.Situacoes) s = false;
  // With no box ticked the result must equal that of the default search, so clearing the boxes
  // does not empty the list.
  EXPECT_EQ(Lista(*conn, b), Lista(*conn, BuscaDezembro()));
  b.Situacoes[6] = true;  // Faturado
  EXPECT_EQ(Lista(*conn, b), "7004:Faturado");
  // An order number ignores the period and the situations.
  b.Inicio = b.Fim = EncodeDate(2020, 1, 1);
  b.campo = Campo::NumeroPedido;
  // The blanks around the number must not matter. Only the billed box is still ticked and the
  // period is a day in 2020, yet the approved order is found.
  b.Texto = " 7003 ";
  EXPECT_EQ(Lista(*conn, b), "7003:Aprovado");
  // Other fields keep the period: nothing in 2020.
  b.campo = Campo::Cliente;
  b.Texto = "3902";
  EXPECT_EQ(Lista(*conn, b), "");
  // The search is rebuilt from the base, which also drops the ticked situation; customer 3902's
  // newest order, 7003, then comes first.
  b = BuscaDezembro();
  b.campo = Campo::Cliente;
  b.Texto = "3902";
  EXPECT_EQ(Lista(*conn, b).substr(0, 4), "7003");
  b.campo = Campo::NumeroPedido;
  // The operator stays on this search object until it is set again. As a prefix, "700" matches
  // 7001 to 7004, so some rows must come back.
  b.Operador = 1;  // "Iniciado"
  b.Texto = "700";
  EXPECT_EQ(Lista(*conn, b).size() > 0, true);
  b.Operador = 6;  // ">"
  b.campo = Campo::Categoria;
  // With the "greater than" operator, no category of the listed orders lies above 99999, so the
  // list is empty.
  b.Texto = "99999";
  EXPECT_EQ(Lista(*conn, b), "");
  b.Texto = "abc";  // a field compared as a number refuses a text
  // Building the SQL and running it both happen inside Lista, so the check does not depend on
  // which of the two refuses the text.
  EXPECT_ANY_THROW(Lista(*conn, b));
  // Period bounds seen from Wednesday 16/12/2026.
  struct Caso {
    lista_pedidos::Periodo periodo;
    TDateTime inicio, fim;
  } casos[] = {
      {lista_pedidos::Periodo::Hoje, EncodeDate(2026, 12, 16), EncodeDate(2026, 12, 16)},
      {lista_pedidos::Periodo::Ontem, EncodeDate(2026, 12, 15), EncodeDate(2026, 12, 15)},
      {lista_pedidos::Periodo::EstaSemana, EncodeDate(2026, 12, 14), EncodeDate(2026, 12, 16)},
      {lista_pedidos::Periodo::SemanaPassada, EncodeDate(2026, 12, 7), EncodeDate(2026, 12, 13)},
      {lista_pedidos::Periodo::EsteMes, EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 16)},
      {lista_pedidos::Periodo::MesPassado, EncodeDate(2026, 11, 1), EncodeDate(2026, 11, 30)},
  };
  // The reference moment carries 0.7 of a day, about 16:48, while both bounds must come back as
  // whole days. Weeks start on Monday: this week runs from 14/12 to the current day, 16/12, and
  // last week from 7/12 to 13/12.
  for (const Caso& caso : casos) {
    TDateTime inicio, fim;
    lista_pedidos::IntervaloPeriodo(caso.periodo, TDateTime(EncodeDate(2026, 12, 16).Value + 0.7),
                                    inicio, fim);
    EXPECT_EQ(inicio.Value, caso.inicio.Value) << static_cast<int>(caso.periodo);
    EXPECT_EQ(fim.Value, caso.fim.Value) << static_cast<int>(caso.periodo);
  }
}

// The list form over December's orders.
std::unique_ptr<lista::TF_DigitacaoPedido> ListaDezembro(db::Connection& conn) {
  // Built as the user would leave it: shown, set to a custom period, dated and searched. Callers
  // change the database first when the rows they need have to appear in this search.
  auto f = std::make_unique<lista::TF_DigitacaoPedido>(conn);
  f->FormShow();
  // The enum value is used as the box index, so the entries must keep the enum's order. The custom
  // period is chosen before the dates are typed.
  f->ComboPeriodo->SetItemIndex(static_cast<int>(lista_pedidos::Periodo::Personalizado));
  f->Data->SetText("01/12/2026");
  f->DataFinal->SetText("31/12/2026");
  f->B_LocalizaClick();
  return f;
}

// Esc in "Selecione o Romaneio" cancels it, whatever the box holds; it confirms nothing.
TEST_F(ListaPedidosTest, EscCancelsTheLoadListChoice) {
  for (const char* texto : {"", " ", "880"}) {
    SCOPED_TRACE(texto);
    TF_DigitacaoPedidoSelecionaRomaneio d(*conn);
    // The dialog is really shown, so that the key events reach its edit box and the visibility
    // check at the end proves that Esc closed it.
    d.show();
    d.NumEdit1->setFocus();
    QTest::keyClicks(d.NumEdit1, texto);
    // The count is taken after the typing, so only messages caused by Esc itself would show up as
    // a difference.
    const size_t antes = dialogos.Messages().size();
    QTest::keyClick(d.NumEdit1, Qt::Key_Escape);
    EXPECT_EQ(d.cancela, 1);
    // Even with "880" typed, nothing may count as chosen.
    EXPECT_EQ(d.escolhido, 0);
    EXPECT_EQ(dialogos.Messages().size(), antes);
    EXPECT_FALSE(d.isVisible());
  }
}

// Enter in the search box searches; the one order found opens for change only when the user
// may change it, so an expedited order is only shown, without a refusal.
TEST_F(ListaPedidosTest, EnterInTheSearchBoxSearchesWithoutRefusingTheOrderFound) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_PEDIDO = 39001");
  auto f = ListaDezembro(*conn);
  // The count is taken after the list has been opened, so any refusal shown by the search would be
  // noticed below.
  const size_t antes = dialogos.Messages().size();
  f->Word_Search->setFocus();
  QTest::keyClicks(f->Word_Search, "7001");
  QTest::keyClick(f->Word_Search, Qt::Key_Return);
  ASSERT_EQ(f->Q_MainTable.RecordCount(), 1);
  EXPECT_EQ(f->Q_MainTable.FieldByName("NUMERO_PEDIDO").AsFloat(), 7001);
  EXPECT_EQ(dialogos.Messages().size(), antes);
  EXPECT_TRUE(f->B_Altera->isEnabled());
}

TEST_F(ListaPedidosTest, TheListsActionsRefuseWhatTheOrderDoesNotAllow) {
  // Each row names a preparation, the order to stand on, the list's action as a pointer to member
  // function, and the message it must refuse with. An empty preparation leaves the order as the
  // reset made it.
  struct Caso {
    const char* nome;
    const char* prepara;
    int pedido;
    void (lista::TF_DigitacaoPedido::*acao)();
    const char* mensagem;
  } casos[] = {
      {"move an order on a load list",
       "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 880 WHERE SEQUENCIAL_PEDIDO = 39003",
       7003, &lista::TF_DigitacaoPedido::B_MoverPedidoClick,
       "Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio 880! "
       "Por favor verifique."},
      {"move a cancelled order",
       "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 39003", 7003,
       &lista::TF_DigitacaoPedido::B_MoverPedidoClick,
       "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor "
       "verifique."},
      {"move an open order", "", 7001, &lista::TF_DigitacaoPedido::B_MoverPedidoClick,
       "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor "
       "verifique."},
      {"load list without the right", "", 7003, &lista::TF_DigitacaoPedido::B_CarregamentoClick,
       "Atenção! Usuário sem permissão para gerar romaneio! Verifique!"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Order 39003 is freed from the load list and approved again, so the preparation of one case
    // does not carry over to the next.
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, SITUACAO = 'A' WHERE "
        "SEQUENCIAL_PEDIDO = 39003");
    if (*caso.prepara) conn->ExecSQL(caso.prepara);
    // The form is opened after the preparation, so the row it stands on already holds the changed
    // values.
    auto f = ListaDezembro(*conn);
    ASSERT_TRUE(
        f->Q_MainTable.Locate("NUMERO_PEDIDO", {Variant(static_cast<double>(caso.pedido))}));
    // The situation is read just before the action, because the cancelled case starts from "C" and
    // the others from "A"; a refusal must leave it as it was.
    const std::string situacao = Situacao(39003);
    ((*f).*caso.acao)();
    EXPECT_EQ(dialogos.Messages().back().text, caso.mensagem);
    EXPECT_EQ(Situacao(39003), situacao);
  }
  // A billed order is cancelled only once its invoices are.
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SEQUENCIAL_PEDIDO, SITUACAO) VALUES (880001, 1, '880001', 39004, 'G')");
  auto f = ListaDezembro(*conn);
  ASSERT_TRUE(f->Q_MainTable.Locate("NUMERO_PEDIDO", {Variant(7004.0)}));
  // The Yes answers the cancel question. The invoice of this order still blocks it, so the order
  // remains "F".
  dialogos.Answer(ui::ModalResult::Yes);
  f->B_CancelaClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "É necessário cancelar a(s) nota(s) referente(s) a este pedido! ");
  EXPECT_EQ(Situacao(39004), "F");
}

TEST_F(ListaPedidosTest, AReBilledOrderIsNotCancelled) {
  // One row linking the order to report 4417 is enough to block the cancellation. The message
  // names the order by its id 39003, not by its number 7003.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_PEDIDO) VALUES (4417, 39003)");
  auto f = ListaDezembro(*conn);
  ASSERT_TRUE(f->Q_MainTable.Locate("NUMERO_PEDIDO", {Variant(7003.0)}));
  dialogos.Answer(ui::ModalResult::Yes);
  f->B_CancelaClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não é possivel Cancelar o Pedido 39003, ele esta vinculado ao Boletim de Ocorrencia "
            "4417");
  EXPECT_EQ(Situacao(39003), "A");
}

TEST_F(ListaPedidosTest, TheOperationsOtherFormsCall) {
  auto f = ListaDezembro(*conn);
  // The route-planner return of an order, and its row deleted.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
      "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO) VALUES (71, 7, 1, 39003)");
  // The result carries two ids: 7 for the route-planner return and 71 for this order's row in it.
  // Deleting needs the second one; both read 0 once nothing is found.
  auto r = f->verificaPedidoTemRoteirizador(1, 39003);
  EXPECT_EQ(r.idRoteirizador, 7);
  EXPECT_EQ(r.idRoteirizadorPedido, 71);
  EXPECT_EQ(f->verificaPedidoTemRoteirizador(2, 39003).idRoteirizador, 0);
  f->excluiPedidoRoteirizador(2, 71);  // another company's: kept
  EXPECT_EQ(f->verificaPedidoTemRoteirizador(1, 39003).idRoteirizadorPedido, 71);
  // Inside the caller's transaction the deletion joins it: a rollback keeps the row.
  conn->StartTransaction();
  // The transaction must still be open after the call: had the deletion committed by itself, the
  // rollback could not bring the row back.
  f->excluiPedidoRoteirizador(1, 71);
  EXPECT_TRUE(conn->InTransaction());
  conn->Rollback();
  EXPECT_EQ(f->verificaPedidoTemRoteirizador(1, 39003).idRoteirizadorPedido, 71);
  // The same call without a surrounding transaction takes effect, and the row is gone.
  f->excluiPedidoRoteirizador(1, 71);
  EXPECT_EQ(f->verificaPedidoTemRoteirizador(1, 39003).idRoteirizador, 0);
  // An order with its items and integration rows; another company's order row stays.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO) VALUES "
      "(1, 39003)");
  // Inside the caller's transaction the deletion is all or nothing with it.
  const int itens =
      Conta("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39003");
  // The deletion touches the items, the integration row and the order. The rollback must restore
  // all three, which the counts below check one by one.
  conn->StartTransaction();
  f->excluiPedido(1, 39003);
  conn->Rollback();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39003"),
            itens);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_INTEGRACAO"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39003"), 1);
  // The company guards only the order's own row. With company 2 the items and integration rows of
  // 39003 go while the order stays; the later call with company 1 removes it.
  f->excluiPedido(2, 39003);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39003"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_INTEGRACAO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39003"), 1);
  f->excluiPedido(1, 39003);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39003"), 0);
  // A load list mixing freight modes, when the company checks them.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 77 WHERE SEQUENCIAL_PEDIDO IN "
      "(39001, 39005)");
  // Orders 39001 and 39005 share load list 77 with different freight modes. While the company's
  // parameter is off the check accepts them, and once it is on the same list is refused.
  EXPECT_TRUE(f->ValidaTipoFretePedidoRomaneio(77));
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = 1");
  EXPECT_FALSE(f->ValidaTipoFretePedidoRomaneio(77));
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção!\nNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de "
            "Frete diferentes. Verifique!");
  EXPECT_EQ(dialogos.Messages().back().caption, "Atenção");
  // The change text of the focused order, and its audit row when auditing is on.
  ASSERT_TRUE(f->Q_MainTable.Locate("NUMERO_PEDIDO", {Variant(7002.0)}));
  std::string log = f->TextoAlteracao();
  // Searching backwards from position 0 is a starts-with test. It stops before the date, which
  // changes from run to run; the other parts are looked for anywhere in the text.
  EXPECT_EQ(log.rfind("(Alteração): Pedido: 7002 - Usuário: DEMO; Data: ", 0), 0u) << log;
  EXPECT_NE(log.find("; Cliente: 3901-"), std::string::npos) << log;
  EXPECT_NE(log.find("; Cond Pagto: 391-28/35/42 DIAS; "), std::string::npos) << log;
  EXPECT_NE(log.find("; Qtde Itens: 1; Categoria Pedido: 391"), std::string::npos) << log;
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 1");
  // The text is passed so that the call can change it: with auditing on it is left as it was, with
  // auditing off it comes back empty.
  f->Registra_Log_KAPRO(log, "update", "F_DigitacaoPedido");
  EXPECT_FALSE(log.empty());
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
  // A copy is kept because the next call empties `log`, and the audit row has to be compared with
  // the original text.
  const std::string texto = log;
  f->Registra_Log_KAPRO(log, "update", "F_DigitacaoPedido");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Texto("SELECT USUARIO || '/' || FORM || '/' || ACTION || '/' || OBSERVACAO FROM "
                  "KAPRO.LOG_KAPRO"),
            "DEMO/F_DigitacaoPedido/update/" + texto);
}

TEST_F(ListaPedidosTest, AReturnedChequeMakesTheCustomerOverdueOnALoadList) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1");
  // The company's check is already on, so this answer comes from the lack of a returned cheque and
  // not from a disabled parameter.
  EXPECT_FALSE(romaneio::VencidoDesde(*conn, 1, 3901));
  // An open cheque of the customer, returned by the bank.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_CLIENTE, "
      "CODIGO_EMPRESA_LOCAL, NUMERO_CHEQUE, VALOR, VENCIMENTO) VALUES (5, 3901, 1, 851, 300, "
      "TO_DATE('30/12/2026', 'DD/MM/YYYY'))");
  EXPECT_FALSE(romaneio::VencidoDesde(*conn, 1, 3901));  // not returned
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.MOTIVO_DEVOLUCAO (SEQUENCIAL_MOTIVO_DEVOLUCAO, DESCRICAO) VALUES "
      "(11, 'INSUFICIENCIA DE FUNDOS')");
  // The cheque becomes a returned one through this movement, which carries a return reason; the
  // cheque's own row does not change.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.MOVIMENTO_CHEQUE_PRE (SEQUENCIAL_MOVIMENTO_CHEQUE_PRE, "
      "SEQUENCIAL_CHEQUE_PRE, TIPO, SEQUENCIAL_MOTIVO_DEVOLUCAO) VALUES (1, 5, 2, 11)");
  auto desde = romaneio::VencidoDesde(*conn, 1, 3901);
  ASSERT_TRUE(desde);
  // The date reported is the cheque's due date, 30/12/2026, not the date of the return.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", *desde), "30/12/2026");
  // The cheque belongs to company 1, so it does not count against the customer in company 2.
  EXPECT_FALSE(romaneio::VencidoDesde(*conn, 2, 3901));
  // Once the cheque has a settlement date it no longer counts, although its return movement is
  // still there.
  conn->ExecSQL("UPDATE KAPRO_FIN.CHEQUE_PRE SET DATA_BAIXA = TO_DATE('18/12/2026', 'DD/MM/YYYY')");
  EXPECT_FALSE(romaneio::VencidoDesde(*conn, 1, 3901));
}

TEST_F(ListaPedidosTest, TheSituationBoxesAreKeptAndTheGridExported) {
  {
    // This form lives inside the block, so it is gone before the second one is created; the
    // unticked box can reach the second form only through what was stored.
    auto f = ListaDezembro(*conn);
    f->cbSituacao[5]->setChecked(false);  // "Cancelados"
    dialogos.Answer(ui::ModalResult::Yes);
    f->cxButton1Click();
    const std::string arquivo = (pasta / "pedidos.xlsx").string();
    // Queues the path the save dialog will return, inside the test's own folder.
    dialogos.AnswerFile(arquivo);
    f->btnExportaExcelClick();
    EXPECT_TRUE(std::filesystem::exists(arquivo));
  }
  auto f = ListaDezembro(*conn);
  EXPECT_FALSE(f->cbSituacao[5]->isChecked());
  // A neighbouring box is checked too, so that a form coming up with all its boxes cleared would
  // not pass.
  EXPECT_TRUE(f->cbSituacao[4]->isChecked());
}

TEST_F(ListaPedidosTest, PostingAnOrderRowRunsTheChecksUnlessItComesFromTheGrid) {
  auto f = ListaDezembro(*conn);
  // With cached updates a posted row stays in memory, so the test can post a change of
  // representative and discard it at the end.
  f->Q_MainTable.SetCachedUpdates(true);  // the order form's edit of the list's row
  ASSERT_TRUE(f->Q_MainTable.Locate("NUMERO_PEDIDO", {Variant(7001.0)}));
  f->Q_MainTable.Edit();
  f->Q_MainTable.FieldByName("CODIGO_REPRESENTANTE").SetValue(Variant(392.0));
  // The check shows its message and then aborts the post. The row stays in edit, so the user can
  // correct the value without typing the rest again.
  EXPECT_THROW(f->Q_MainTable.Post(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text, "Esse Cliente não é deste Representante!");
  EXPECT_EQ(f->Q_MainTable.State(), data::DataSetState::Edit);
  const size_t mostradas = dialogos.Messages().size();
  // The mark skips the checks for one post only: the same wrong representative is now accepted
  // without a message, and the post clears the mark itself.
  f->vSelecao = true;
  f->Q_MainTable.Post();
  EXPECT_EQ(dialogos.Messages().size(), mostradas);
  EXPECT_FALSE(f->vSelecao);
  f->Q_MainTable.CancelUpdates();
}

TEST_F(ListaPedidosTest, TheLookUpsOfTheSearchField) {
  // Wraps the look-up's SQL as a subquery, so it must be a plain SELECT with the code first and
  // the text second. A row reads like "3903 BOM PRECO 2".
  auto linhas = [this](const std::string& sql) {
    std::vector<std::string> r;
    auto st = conn->Prepare("SELECT * FROM (" + sql + ") X");
    st->Execute();
    while (st->Next()) r.push_back(FormatFloat("0", st->AsFloat(0)) + " " + st->AsString(1));
    return r;
  };
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET NOME_FANTAZIA = 'BOM PRECO 2' WHERE CODIGO_CLIENTE "
      "= 3903");
  // The flag picks the name that is offered: false gives the trade name, true the registered
  // company name.
  const auto clientes = linhas(lista_pedidos::SqlPesquisaCliente(false));
  EXPECT_NE(std::find(clientes.begin(), clientes.end(), "3903 BOM PRECO 2"), clientes.end());
  const auto razao = linhas(lista_pedidos::SqlPesquisaCliente(true));
  EXPECT_NE(std::find(razao.begin(), razao.end(), "3901 SUPERMERCADO PAULISTA LTDA"), razao.end());
  // Only the user's teams.
  EXPECT_TRUE(linhas(lista_pedidos::SqlPesquisaEquipeVenda()).empty());
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (391, "
      "'DEMO')");
  EXPECT_EQ(linhas(lista_pedidos::SqlPesquisaEquipeVenda()),
            std::vector<std::string>{"391 EQUIPE VAREJO INTERIOR"});
  // "< Todas >" first, then every region or the user's.
  conn->ExecSQL("DELETE FROM KAPRO_FIN.REGIAO_USUARIO WHERE SEQUENCIAL_REGIAO_VENDA = 392");
  // Region 392 was just taken from the user's regions. With true it must still be listed; with
  // false, below, only 391 is left after the "< Todas >" entry.
  const auto todas = linhas(lista_pedidos::SqlPesquisaRegiaoVenda(true));
  ASSERT_GE(todas.size(), 3u);
  EXPECT_EQ(todas[0], "0 < Todas >");
  EXPECT_NE(std::find(todas.begin(), todas.end(), "392 VALE DO PARAIBA"), todas.end());
  EXPECT_EQ(linhas(lista_pedidos::SqlPesquisaRegiaoVenda(false)),
            (std::vector<std::string>{"0 < Todas >", "391 GRANDE CAMPINAS"}));
}

TEST_F(ListaPedidosTest, LeavingTheSearchTextNamesTheCustomerOrRegion) {
  auto f = ListaDezembro(*conn);
  // The label to read is given as a pointer to data member, so one loop serves both the customer
  // and the region label.
  struct Caso {
    lista_pedidos::Campo campo;
    const char* texto;
    ui::Label* lista::TF_DigitacaoPedido::*rotulo;
    const char* nome;
  } casos[] = {
      {lista_pedidos::Campo::Cliente, "3902", &lista::TF_DigitacaoPedido::lbCliente,
       "ACOUGUE BOI NOBRE ME"},
      {lista_pedidos::Campo::Cliente, "abc", &lista::TF_DigitacaoPedido::lbCliente, ""},
      {lista_pedidos::Campo::RegiaoVenda, "392", &lista::TF_DigitacaoPedido::lbRegiaoVenda,
       "VALE DO PARAIBA"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    f->ComboCampo->SetItemIndex(static_cast<int>(caso.campo));
    f->Word_Search->SetText(caso.texto);
    // The exit handler is called directly, so no focus change is needed.
    f->Word_SearchExit();
    EXPECT_EQ(((*f).*caso.rotulo)->text().toStdString(), caso.nome);
  }
}

TEST_F(ListaPedidosTest, GerarRomaneioHandsTheListedOrdersToTheLoadListForm) {
  // Without this right the action is refused with a message, so it is granted to the employees
  // before the form is opened.
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 1");
  auto f = ListaDezembro(*conn);
  f->ComboCampo->SetItemIndex(static_cast<int>(lista_pedidos::Campo::Cliente));
  f->Word_Search->SetText("3902");
  f->B_LocalizaClick();
  const int listados = f->Q_MainTable.RecordCount();
  ASSERT_GT(listados, 0);
  {
    // The action opens a modal form, which would wait for a user forever; the runner closes it.
    // One unscripted form means that exactly one was opened.
    ui::ModalRunner fecha;  // the load-list form is closed without a choice
    f->B_CarregamentoClick();
    EXPECT_EQ(fecha.Unscripted(), 1);
  }
  // The order ids are handed over through rows with key 2. Their number must equal the listed
  // rows, and the join below shows that none belongs to another customer.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2"), listados);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN C INNER JOIN KAPRO_VEN.PEDIDO P ON "
                  "P.SEQUENCIAL_PEDIDO = C.NUMERO WHERE C.CHAVE = 2 AND P.CODIGO_CLIENTE <> 3902"),
            0);
  // A company that loads by loading order gets the other form.
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 1");
  // The form was opened before the parameter changed, so the company is chosen again to make it
  // take the new value.
  f->EscolheEmpresa(1);
  std::string aberto;
  {
    ui::ModalRunner fecha;
    // The scripted step notes which form opened and must close it itself, or the call below would
    // not return. The name lives outside the block, so it can be read after the runner is gone.
    fecha.Then([&aberto](QWidget* w) {
      aberto = w->objectName().toStdString();
      w->close();
    });
    f->B_CarregamentoClick();
  }
  EXPECT_EQ(aberto, "F_AdicionaPedidoRomaneioCarregamento");
}

TEST_F(ListaPedidosTest, ProductionBoxesContractOrdersAndTheSearchByNumber) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_PRODUCAO_ENCOMENDA = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_PRODUCAO = 'PL', ID_CONTRATO = 5 WHERE "
      "SEQUENCIAL_PEDIDO = 39001");
  auto f = ListaDezembro(*conn);
  // isVisibleTo asks whether the box would show inside its form, so the answer does not depend on
  // the form being on the screen.
  ASSERT_TRUE(f->gbProducaoEncomenda->isVisibleTo(f.get()));
  // Only "Planejamento" ticked: the order being planned alone; the state boxes never leave
  // all four unticked.
  for (int i = 1; i < 4; ++i) f->ckbProducao[i]->click();
  f->B_LocalizaClick();
  ASSERT_EQ(f->Q_MainTable.RecordCount(), 1);
  EXPECT_EQ(f->Q_MainTable.FieldByName("NUMERO_PEDIDO").AsFloat(), 7001);
  // An order of a sales contract is not changed here.
  EXPECT_FALSE(f->B_Altera->isEnabled());
  // This unticks the last box left. The next one is then ticked by the form, so the production
  // filter always keeps at least one state.
  f->ckbProducao[0]->click();
  EXPECT_TRUE(f->ckbProducao[1]->isChecked());
  // Without production to order, no box and no filter.
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_PRODUCAO_ENCOMENDA = 0");
  // Choosing the company again makes the open form take the changed parameter; the search then
  // returns more than the one planned order.
  f->EscolheEmpresa(1);
  f->B_LocalizaClick();
  EXPECT_FALSE(f->gbProducaoEncomenda->isVisibleTo(f.get()));
  EXPECT_GT(f->Q_MainTable.RecordCount(), 1);
  // A number typed in the order search sets the period and situations aside.
  f->Word_Search->SetText("7001");
  // A number in the box disables both the period and the situations, in line with the search,
  // which ignores them for an order number. Once the field is the customer, the period is enabled
  // again.
  f->HabilitaPeriodo();
  EXPECT_FALSE(f->ComboPeriodo->isEnabled());
  EXPECT_FALSE(f->gbSituacoes->isEnabled());
  f->ComboCampo->SetItemIndex(static_cast<int>(lista_pedidos::Campo::Cliente));
  f->HabilitaPeriodo();
  EXPECT_TRUE(f->ComboPeriodo->isEnabled());
}

// The order's discount is the sum of its four rates; the commercial condition's add-on mark is
// not one of them.
TEST_F(ListaPedidosTest, TheOrdersDiscountSumsItsFourRates) {
  // The four rates give 1.5 + 2 + 3 + 0.5 = 7. The add-on mark is set to 1, so counting it by
  // mistake would give 8.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET DESCONTO_PROMOCIONAL = 1.5, DESCONTO_ESPECIAL = 2, "
      "DESCONTO_DUPLICATA = 3, CONDICAO_DESCONTO_VALOR = 0.5, CONDICAO_DESCONTO_ACRESCER = 1 "
      "WHERE NUMERO_PEDIDO = 7001");
  auto f = ListaDezembro(*conn);
  f->Word_Search->SetText("7001");
  f->B_LocalizaClick();
  ASSERT_EQ(f->Q_MainTable.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(f->Q_MainTable.FieldByName("TOTAL_DESCONTOS").AsFloat(), 7.0);
}

TEST_F(ListaPedidosTest, TheCurrentOrdersItemsAndTheFooters) {
  auto f = ListaDezembro(*conn);
  const std::string todos = f->lblRodapePedido->text().toStdString();
  EXPECT_EQ(
      todos.rfind(std::to_string(f->Q_MainTable.RecordCount()) + " Pedidos   Peso Total: ", 0), 0u)
      << todos;
  f->Word_Search->SetText("7001");
  f->B_LocalizaClick();
  ASSERT_EQ(f->Q_MainTable.RecordCount(), 1);
  // Order 7001: 85.5 kg and 25 units (54 kg net); the items' value is the order's.
  EXPECT_EQ(f->Q_ItemPedido.RecordCount(), 2);
  // The expected value is taken from the order's row, so the check ties the items' footer to the
  // order's total and not to a fixed amount.
  const std::string valor =
      FormatFloat(",0.00", f->Q_MainTable.FieldByName("VALOR_TOTAL").AsFloat());
  // The quantity adds kilos and units as they stand, 85.5 + 25 = 110.5. The weight uses the net
  // weight of the units, 85.5 + 54 = 139.5.
  EXPECT_EQ(f->lblRodapeItens->text().toStdString(),
            "Total: " + valor + "   Quantidade: 110,500   Peso: 139,500   Qtde Original: 110,500");
  EXPECT_EQ(f->lblRodapePedido->text().toStdString(),
            "1 Pedidos   Peso Total: " +
                FormatFloat(",0.000", f->Q_MainTable.FieldByName("PESO").AsFloat()) +
                "   Desconto: " +
                FormatFloat(",0.00", f->Q_MainTable.FieldByName("TOTAL_DESCONTOS").AsFloat()) +
                "   Valor Total: " + valor);
  // Collapsed, no items are read; expanded, they follow the current order.
  f->b_RetrairClick();
  EXPECT_FALSE(f->Q_ItemPedido.Active());
  f->Word_Search->SetText("7002");
  f->B_LocalizaClick();
  // A new search must not reopen the items while the panel is collapsed; they are read only when
  // it is expanded, for the order then current.
  EXPECT_FALSE(f->Q_ItemPedido.Active());
  f->b_ExpandirClick();
  ASSERT_EQ(f->Q_ItemPedido.RecordCount(), 1);
  EXPECT_EQ(f->Q_ItemPedido.FieldByName("TIPO_UNIDADE").AsString(), "Peso");
  // An empty list has no count.
  f->Word_Search->SetText("999999");
  f->B_LocalizaClick();
  // With no rows the footer drops the count and the word "Pedidos" altogether, and the three
  // totals show zero.
  EXPECT_EQ(f->lblRodapePedido->text().toStdString(),
            "Peso Total: 0,000   Desconto: 0,00   Valor Total: 0,00");
  EXPECT_TRUE(f->lblRodapeItens->text().isEmpty());
}

TEST_F(ListaPedidosTest, PrintingHandsTheMarkedOrdersOrTheCurrentOne) {
  auto f = ListaDezembro(*conn);
  // Reads back the ids handed to printing, in ascending order and each followed by a blank, so the
  // expected texts end in a blank too.
  const auto impressos = [this] {
    std::string r;
    auto st = conn->Prepare("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY NUMERO");
    st->Execute();
    while (st->Next()) r += std::to_string(static_cast<int>(st->AsFloat(0))) + " ";
    return r;
  };
  // Declared once for the rest of the test, so it closes the print form for both clicks below.
  ui::ModalRunner fecha;  // the print form closes without printing
  ASSERT_TRUE(f->Q_MainTable.Locate("NUMERO_PEDIDO", {Variant(7003.0)}));
  f->B_PrintClick();
  EXPECT_EQ(impressos(), "39003 ");
  std::vector<int> linhas;
  for (double numero : {7001.0, 7004.0}) {
    ASSERT_TRUE(f->Q_MainTable.Locate("NUMERO_PEDIDO", {Variant(numero)}));
    // The dataset counts records from 1 and the grid's model from 0, hence the minus one. The
    // model then translates the position into the row on display, which need not be the same.
    linhas.push_back(f->grd_Pedido->Model()->RowOfPosition(f->Q_MainTable.RecNo() - 1));
  }
  // Moving to the orders above may have left a row selected, so the rows are gathered first and
  // marked only after the selection is cleared.
  f->grd_Pedido->clearSelection();
  for (int linha : linhas)
    f->grd_Pedido->selectionModel()->select(
        f->grd_Pedido->model()->index(linha, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  f->B_PrintClick();
  // The current order no longer matters once rows are marked, and 39003 from the first print is
  // gone, so each print replaces the earlier ids.
  EXPECT_EQ(impressos(), "39001 39004 ");
}

TEST_F(ListaPedidosTest, OnlyOrdersAwaitingAPriceReleaseForAUserWhoReleasesPrices) {
  // The minimum is set one above the price on the item, which makes this the one order waiting for
  // a price release.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO_MINIMO = VALOR_UNITARIO + 1 WHERE "
      "SEQUENCIAL_PEDIDO = 39003");
  // Both values of the right are tried on the same data: without it the filter returns nothing,
  // with it order 7003.
  for (int permite : {0, 1}) {
    SCOPED_TRACE(permite);
    conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = :P",
                  {Variant(static_cast<double>(permite))});
    lista_pedidos::Busca b = BuscaDezembro();
    b.SomenteAguardandoLiberacao = true;
    EXPECT_EQ(Lista(*conn, b), permite ? "7003:Aprovado" : "");
  }
}

TEST_F(ListaPedidosTest, TheStockBalanceShowsTheDaysAllotmentOfTheRegionOrTeam) {
  const char* const linhas[] = {
      "INSERT INTO KAPRO_VEN.DISPONIBILIDADE_VENDA VALUES (1, 1, TO_DATE('16/12/2026', "
      "'DD/MM/YYYY'))",
      "INSERT INTO KAPRO_VEN.DISPONIBILIDADE_PRODUTO VALUES (11, 1, 3901)",
      "INSERT INTO KAPRO_VEN.DISPONIBILIDADE_PRODUTO VALUES (12, 1, 3902)",
      // Region 391: 3902 allotted 100, 20 reallocated, 30 sold; 3901 only reallocated.
      "INSERT INTO KAPRO_VEN.DISPONIBILIDADE_REGIAO VALUES (12, 391, 100, 20, 30)",
      "INSERT INTO KAPRO_VEN.DISPONIBILIDADE_REGIAO VALUES (11, 391, 0, 50, NULL)",
      "INSERT INTO KAPRO_VEN.DISPONIBILIDADE_REGIAO VALUES (11, 392, 70, NULL, NULL)",
      "INSERT INTO KAPRO_VEN.DISPONIBILIDADE_EQUIPE_VENDA VALUES (11, 391, 40, NULL, 5)"};
  for (const char* l : linhas) conn->ExecSQL(l);
  // The company's filter kind is stored before the form is created, because it decides which
  // balance the form opens: "R" the region's, "E" the sales team's.
  const auto abre = [this](const char* filtro, const char* regiao, const char* equipe) {
    conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = :F",
                  {Variant(filtro)});
    auto f = std::make_unique<TF_DigitacaoPedidoConsultaSaldo>(*conn, 1, EncodeDate(2026, 12, 16),
                                                               regiao, equipe);
    f->FormShow();
    return f;
  };
  // Writes each product as stock/sold/available and walks the dataset from the first row, so a
  // surplus or missing product changes the string.
  const auto linhasDe = [](data::DataSet& q) {
    std::string r;
    for (q.First(); !q.Eof(); q.Next())
      r += q.FieldByName("DESCRICAO_PRODUTO").AsString() + " " +
           FormatFloat("0", q.FieldByName("ESTOQUE").AsFloat()) + "/" +
           FormatFloat("0", q.FieldByName("VENDIDOS").AsFloat()) + "/" +
           FormatFloat("0", q.FieldByName("DISPONIVEL").AsFloat()) + ";";
    return r;
  };
  // For region 391, product 3902 has 100 + 20 = 120 in stock, 30 sold and 90 available. Product
  // 3901 is left out because it has only a reallocation there, and its 70 belong to region 392.
  auto regiao = abre("R", "391", "0");
  // The masks "000000" and "000" keep a blank for the sign.
  EXPECT_EQ(linhasDe(regiao->Q_ConsultaEstoqueR),
            " 003902-CONTRA FILE BOVINO RESFRIADO 120/30/90;");
  EXPECT_EQ(regiao->Q_ConsultaEstoqueR.FieldByName("REGIAO_VENDA").AsString(),
            " 391 - GRANDE CAMPINAS");
  auto relatorio = regiao->Relatorio();
  // The report is dereferenced next, so a missing one must end the test here; a form opened with
  // an unknown filter kind does return none.
  ASSERT_NE(relatorio, nullptr);
  const std::string pdf = (pasta / "saldo.pdf").string();
  ASSERT_EQ(print::WritePdf(*relatorio, pdf), 1);
  const std::string texto = teste::PdfParaTexto(pdf);
  for (const char* esperado : {"Saldo Estoque", "Região de Venda:", "391 - GRANDE CAMPINAS",
                               "Saldo para Venda", "120,000", "90,000", "Usuário:", "DEMO"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // For team 391 the empty reallocation counts as zero: 40 in stock, 5 sold, 35 available.
  auto equipe = abre("E", "0", "391");
  EXPECT_EQ(linhasDe(equipe->Q_ConsultaEstoqueE), " 003901-PICANHA BOVINA RESFRIADA 40/5/35;");
  // Another filter kind opens nothing and prints nothing.
  auto outro = abre("X", "0", "0");
  EXPECT_FALSE(outro->Q_ConsultaEstoqueR.Active());
  EXPECT_FALSE(outro->Q_ConsultaEstoqueE.Active());
  EXPECT_EQ(outro->Relatorio(), nullptr);
}

}  // namespace
}  // namespace kapro
