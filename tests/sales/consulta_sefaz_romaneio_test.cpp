// The load list's tax-registry consult over the demo's load list 39501, with a registry that
// answers by CNPJ: the table written line by line, the order states, occurrences and blocks,
// the orders each variant takes, the latest block entry, and the release with the user's own
// password.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/itens/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "tests/database/demo_na_empresa.h"

namespace kapro {
namespace {

// Answers by CNPJ; a CNPJ it does not know raises, as a broken connection would.
class RegistroFalso : public ConsultaCadastroSefaz {
 public:
  explicit RegistroFalso(std::map<std::string, int> respostas) : respostas_(std::move(respostas)) {}
  int ConsultaCNPJ(double, const std::string& CNPJ, const std::string&, std::string& xml) override {
    // Noted before the lookup, so a consult that fails is listed as well.
    consultados->push_back(CNPJ);
    const auto r = respostas_.find(CNPJ);
    // The exception leaves xml untouched.
    if (r == respostas_.end()) throw Exception("Falha de conexão");
    // The lines end in a bare line feed and the last has none; the stored file is expected with CR
    // LF after each line, the last one included.
    xml = "<retConsCad>\n<CNPJ>" + CNPJ + "</CNPJ>\n</retConsCad>";
    return r->second;
  }
  // Shared, because the registry itself is moved into the dialog; the fixture keeps this second
  // owner to read the list afterwards.
  std::shared_ptr<std::vector<std::string>> consultados =
      std::make_shared<std::vector<std::string>>();

 private:
  std::map<std::string, int> respostas_;
};

const char* const kAtacado = "12345678000195";  // 3951
const char* const kArmazem = "34567890000130";  // 3954, recipient of order 39503

// Red marks a blocked row or a failed consult, green a customer in order, and black the frame and
// a row that could not be consulted.
const QColor kVermelho(255, 0, 0), kVerde(0, 128, 0), kPreto(0, 0, 0);

// Builds the dialog around a fake registry, runs the check and reads the result back from two
// sides: the text and colours in the dialog, and the rows left in the database. Consulta only
// builds the dialog, Executa also runs the check, and Linhas and Pedidos read the table of the
// dialog built last.
class ConsultaSefazRomaneio : public database::testing::DemoNaEmpresa {
 protected:
  // The dialog works on *conn_, so it is destroyed before the base class takes its database down.
  void TearDown() override {
    consulta.reset();
    DemoNaEmpresa::TearDown();
  }
  void Exec(const std::string& sql) { conn_->ExecSQL(sql); }
  Variant Valor(const std::string& sql) { return conn_->SelectValue(sql); }
  // Null and empty both give "", so an expected "" means that nothing was written.
  std::string Texto(const std::string& sql) {
    const Variant v = Valor(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  // Replaces the previous dialog and its list of consulted CNPJs, so each call starts with an
  // empty list.
  ConsultaClienteSefazDialogo& Consulta(
      std::map<std::string, int> respostas,
      const VarianteConsultaSefaz& variante = kConsultaSefazExpedicao) {
    auto registro = std::make_unique<RegistroFalso>(std::move(respostas));
    // Must come before the move below, after which registro is null.
    consultados = registro->consultados;
    consulta = std::make_unique<ConsultaClienteSefazDialogo>(*conn_, variante, nullptr,
                                                             std::move(registro));
    return *consulta;
  }
  // Runs the check of load list 39501 as the activation handler does.
  ConsultaClienteSefazDialogo& Executa(
      std::map<std::string, int> respostas,
      const VarianteConsultaSefaz& variante = kConsultaSefazExpedicao) {
    ConsultaClienteSefazDialogo& c = Consulta(std::move(respostas), variante);
    // The check reads the load list from this member, so it is set before the call.
    c.romaneioConsulta = 39501;
    c.executaConsultaSefaz();
    return c;
  }
  std::vector<std::pair<std::string, QColor>> Linhas() {
    std::vector<std::pair<std::string, QColor>> linhas;
    // Each table line is one text block. The colour is taken from its first fragment and stands
    // for the whole line.
    for (QTextBlock b = consulta->redtResultado->document()->begin(); b.isValid(); b = b.next())
      linhas.emplace_back(b.text().toStdString(),
                          b.begin().fragment().charFormat().foreground().color());
    return linhas;
  }
  // "order-customer" of each row line of the table.
  std::vector<std::string> Pedidos() {
    std::vector<std::string> pedidos;
    // The columns have fixed places: the order in characters 1 to 8, the customer in 10 to 17. "|
    // 39501|    3951-ATACADO" gives "39501-3951". Character 8 is a digit only in row lines; the
    // heading has a blank there and the separators start with "+".
    for (const auto& [texto, cor] : Linhas())
      if (texto.size() > 20 && texto[0] == '|' && texto[8] >= '0' && texto[8] <= '9')
        pedidos.push_back(QString::fromStdString(texto.substr(1, 8)).trimmed().toStdString() + "-" +
                          QString::fromStdString(texto.substr(10, 8)).trimmed().toStdString());
    return pedidos;
  }

  std::unique_ptr<ConsultaClienteSefazDialogo> consulta;
  std::shared_ptr<std::vector<std::string>> consultados;
  ui::RecordingDialogs dialogos;
  // Declared after dialogos, so it is destroyed first and the recorder outlives its installation.
  ui::ScopedDialogs instala{dialogos};
};

const char* const kSeparador =
    "+--------+-------------------------------+-----------------+------------+";

// Three orders give four rows, because 39503 is checked for its customer and again for its
// recipient. The registry answers 0 for the wholesaler, shown as HABILITADO, and 1 for the
// warehouse, shown as BLOQUEADO.
TEST_F(ConsultaSefazRomaneio, TabelaEstadosOcorrenciasEBloqueios) {
  ConsultaClienteSefazDialogo& c = Executa({{kAtacado, 0}, {kArmazem, 1}});
  // The name is padded or cut to 22 characters, so the customer column is 31 wide: 8 for the code,
  // 1 for the dash and 22 for the name. The warehouse's name is cut after "DO".
  const std::vector<std::pair<std::string, QColor>> esperadas = {
      {kSeparador, kPreto},
      {"| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |", kPreto},
      {kSeparador, kPreto},
      {"|   39501|    3951-ATACADO CENTRAL       | HABILITADO      |     NÃO    |", kVerde},
      {"|   39502|    3952-BOI GORDO             | NAO CONSULTADO  |     SIM    |", kVermelho},
      {"|   39503|    3953-SITIO BOA VISTA       | HABILITADO      |     NÃO    |", kVerde},
      {"|   39503|    3954-ARMAZEM FRIGORIFICO DO| BLOQUEADO       |     SIM    |", kVermelho},
      {kSeparador, kPreto}};
  EXPECT_EQ(Linhas(), esperadas);
  EXPECT_EQ(c.lblConsultandoRomaneio->text().toStdString(), "Consultando o Romaneio... 39501");
  // The bar advances for every row, also for the two that were not consulted.
  EXPECT_EQ(c.barraProgressoConsulta->value(), 4);
  EXPECT_TRUE(c.bloqueado);
  // Each blocked customer adds a carriage return and its code.
  EXPECT_EQ(c.mensagem, "\r3952\r3954");
  // Customer 3952 is shown as NAO CONSULTADO, but being blocked it is not counted here.
  EXPECT_EQ(c.qtdeNaoConsultado, 0);
  // The blocked butcher and the natural person are not consulted.
  EXPECT_EQ(*consultados, (std::vector<std::string>{kAtacado, kArmazem}));

  auto estado = [&](int pedido, const char* coluna) {
    return Texto(std::string("SELECT ") + coluna +
                 " FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(pedido));
  };
  // The customer's answer goes to the EXPEDICAO column and the recipient's to REMESSA, so 39503
  // holds H and B at once. FATURAMENTO stays empty, as the shipping variant ran.
  EXPECT_EQ(estado(39501, "SITUACAO_SEFAZ_EXPEDICAO"), "H");
  EXPECT_EQ(estado(39501, "SITUACAO_SEFAZ_REMESSA"), "");
  EXPECT_EQ(estado(39502, "SITUACAO_SEFAZ_EXPEDICAO"), "");
  EXPECT_EQ(estado(39503, "SITUACAO_SEFAZ_EXPEDICAO"), "H");
  EXPECT_EQ(estado(39503, "SITUACAO_SEFAZ_REMESSA"), "B");
  EXPECT_EQ(estado(39503, "SITUACAO_SEFAZ_FATURAMENTO"), "");

  const std::string hoje = FormatDateTime("ddmmyyyy", Now());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE IN "
                  "(3952, 3953)")
                .AsInteger(),
            0);
  // Both consulted customers get one occurrence each, whether the registry cleared them or not.
  for (const auto& [cliente, cnpj] : {std::pair{3951, kAtacado}, std::pair{3954, kArmazem}}) {
    const std::string onde =
        " FROM KAPRO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = " + std::to_string(cliente);
    EXPECT_EQ(Valor("SELECT COUNT(*)" + onde).AsInteger(), 1);
    EXPECT_EQ(Texto("SELECT HISTORICO" + onde), "Consulta Automática Sefaz");
    EXPECT_EQ(Texto("SELECT TIPO_CONSULTA || '/' || TIPO_OCORRENCIA || '/' || USUARIO" + onde),
              "Z/0/DEMO");
    // The file is named by the CNPJ followed by the day as ddmmyyyy, as in
    // 1234567800019516122026.xml.
    EXPECT_EQ(Texto("SELECT NOME_ARQUIVO" + onde), std::string(cnpj) + hoje + ".xml");
    EXPECT_EQ(Texto("SELECT ARQUIVO" + onde),
              "<retConsCad>\r\n<CNPJ>" + std::string(cnpj) + "</CNPJ>\r\n</retConsCad>\r\n");
  }
  // Only the answer 1 adds an entry to the block history; the wholesaler, answered 0, gets none.
  EXPECT_EQ(Texto("SELECT MOTIVO || '/' || TIPO || '/' || TIPO_MOTIVO || '/' || USUARIO FROM "
                  "KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = 3954"),
            "NEGATIVADO - INATIVO NA SEFAZ/B/7/DEMO");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE "
                  "CODIGO_CLIENTE = 3951")
                .AsInteger(),
            0);
}

// Answers 0 and -1 both store H and differ only in the text shown. Answer 9 stores N, counts as
// not consulted and does not block, and still leaves an occurrence, with a text that gives the
// reason.
TEST_F(ConsultaSefazRomaneio, CadaRespostaDoRegistro) {
  // Takes the other orders off the load list, so the table has a single row.
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO <> 39501 "
      "AND SEQUENCIAL_ROMANEIO = 39501");
  struct Caso {
    int resposta;
    const char* cauda;
    QColor cor;
    const char* estado;
    int naoConsultados, ocorrencias;
    const char* historico;
  } casos[] = {
      {0, " HABILITADO      |     NÃO    |", kVerde, "H", 0, 1, "Consulta Automática Sefaz"},
      {-1, " ISENTO          |     NÃO    |", kVerde, "H", 0, 1, "Consulta Automática Sefaz"},
      {9, " NAO CONSULTADO |     NÃO     |", kPreto, "N", 1, 1,
       "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com "
       "conexão na Internet."},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.resposta);
    // The cases share one database, so the state and the occurrences left by the previous answer
    // are removed first.
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_SEFAZ_EXPEDICAO = NULL WHERE SEQUENCIAL_PEDIDO = "
        "39501");
    Exec("DELETE FROM KAPRO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 3951");
    ConsultaClienteSefazDialogo& c = Executa({{kAtacado, caso.resposta}});
    // Three heading lines, the one row and the closing separator; the row is therefore at index 3.
    ASSERT_EQ(Linhas().size(), 5u);
    EXPECT_EQ(Linhas()[3].first,
              std::string("|   39501|    3951-ATACADO CENTRAL       |") + caso.cauda);
    EXPECT_EQ(Linhas()[3].second, caso.cor);
    EXPECT_FALSE(c.bloqueado);
    EXPECT_EQ(c.qtdeNaoConsultado, caso.naoConsultados);
    EXPECT_EQ(Texto("SELECT SITUACAO_SEFAZ_EXPEDICAO FROM KAPRO_VEN.PEDIDO WHERE "
                    "SEQUENCIAL_PEDIDO = 39501"),
              caso.estado);
    EXPECT_EQ(Texto("SELECT HISTORICO FROM KAPRO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = "
                    "3951"),
              caso.historico);
  }
}

TEST_F(ConsultaSefazRomaneio, ClienteRepetidoConsultadoUmaVezEErroDaConsulta) {
  // A second order of the wholesaler on the load list, and a registry that fails for the
  // warehouse.
  Exec(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SEQUENCIAL_ROMANEIO) VALUES "
      "(39504, 39504, 1, 3951, 391, TO_DATE('15/12/2026', 'DD/MM/YYYY'), 39501)");
  ConsultaClienteSefazDialogo& c = Executa({{kAtacado, 9}});
  // Two orders of the wholesaler cause one consult. The warehouse is listed because the attempt is
  // noted before it fails.
  EXPECT_EQ(*consultados, (std::vector<std::string>{kAtacado, kArmazem}));
  // Order 39504 gets no row of its own, and the warehouse's row is replaced by the error line that
  // follows the three rows.
  EXPECT_EQ(Pedidos(), (std::vector<std::string>{"39501-3951", "39502-3952", "39503-3953"}));
  EXPECT_EQ(Linhas()[6],
            (std::pair<std::string, QColor>{"***ERRO NA CONSULTA A SEFAZ***", kVermelho}));
  // Counted by customer, not by order, and without the consult that failed: 1, not 2 or 3.
  EXPECT_EQ(c.qtdeNaoConsultado, 1);
  EXPECT_EQ(c.mensagem, "\r3952");
  // The single answer is stored on the customer's second order too, although it has no row in the
  // table.
  EXPECT_EQ(Texto("SELECT SITUACAO_SEFAZ_EXPEDICAO FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 39504"),
            "N");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 3951")
                .AsInteger(),
            1);
  // The failed consult changes nothing of the warehouse.
  EXPECT_EQ(Texto("SELECT SITUACAO_SEFAZ_REMESSA FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 39503"),
            "");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 3954")
                .AsInteger(),
            0);
}

TEST_F(ConsultaSefazRomaneio, PedidosDeCadaVariante) {
  // Every CNPJ is answered 0, so the cases differ only in the rows each variant selects.
  const std::map<std::string, int> todos = {{kAtacado, 0}, {kArmazem, 0}};
  // The shipping variant is the narrower one. It leaves out orders of a child load list, customers
  // whose entity ignores the consult, orders not matching the load list's place and recipients
  // where GERAR_NOTA_REMESSA is null; billing keeps all of these. A category that does not consult
  // drops the customer in both, but the recipient 3954 stays.
  struct Caso {
    const char* nome;
    std::vector<std::string> preparo;
    std::vector<std::string> expedicao, faturamento;
  } casos[] = {
      {"como na demonstração",
       {},
       {"39501-3951", "39502-3952", "39503-3953", "39503-3954"},
       {"39501-3951", "39502-3952", "39503-3953", "39503-3954"}},
      {"romaneio filho do 39501",
       {"INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
        "DATA, SEQUENCIAL_ROMANEIO_MESTRE) VALUES (39502, 39502, 1, TO_DATE('16/12/2026', "
        "'DD/MM/YYYY'), 39501)",
        "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 39502 WHERE SEQUENCIAL_PEDIDO = 39502"},
       {"39501-3951", "39503-3953", "39503-3954"},
       {"39501-3951", "39502-3952", "39503-3953", "39503-3954"}},
      {"entidade que ignora a consulta",
       {"INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, "
        "IGNORAR_CONSULTA_SEFAZ) VALUES (39501, 39501, 'ATACADO CENTRAL', 1)",
        "UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 39501 WHERE CODIGO_CLIENTE = 3951"},
       {"39502-3952", "39503-3953", "39503-3954"},
       {"39501-3951", "39502-3952", "39503-3953", "39503-3954"}},
      {"romaneio expedido de M",
       {"UPDATE KAPRO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'M' WHERE SEQUENCIAL_ROMANEIO = 39501",
        "UPDATE KAPRO_VEN.PEDIDO SET LOCAL_EXPEDICAO = 'L' WHERE SEQUENCIAL_PEDIDO = 39502"},
       {"39502-3952"},
       {"39501-3951", "39502-3952", "39503-3953", "39503-3954"}},
      {"categoria sem remessa informada",
       {"UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = NULL WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = 393"},
       {"39501-3951", "39502-3952", "39503-3953"},
       {"39501-3951", "39502-3952", "39503-3953", "39503-3954"}},
      {"categoria que não consulta",
       {"UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 0 WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = 393"},
       {"39501-3951", "39502-3952", "39503-3954"},
       {"39501-3951", "39502-3952", "39503-3954"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The preparation and the states written by both runs are undone at the end of the case, so
    // each one starts from the demo's data.
    conn_->StartTransaction();
    for (const std::string& s : caso.preparo) Exec(s);
    Executa(todos, kConsultaSefazExpedicao);
    EXPECT_EQ(Pedidos(), caso.expedicao);
    // Runs after the shipping check in the same transaction, so the states just written must not
    // change which rows billing takes.
    Executa(todos, kConsultaSefazFaturamento);
    EXPECT_EQ(Pedidos(), caso.faturamento);
    conn_->Rollback();
  }
}

// The pairs B, D and D, B are tried both ways round, so the result has to come from the higher id
// and not from the letter.
TEST_F(ConsultaSefazRomaneio, UltimoBloqueioDecide) {
  // Two entries of the same latest day: the higher id decides; an older day does not count.
  struct Caso {
    const char* b;
    const char* c;
    const char* esperado;
  } casos[] = {{"B", "D", "D"}, {"D", "B", "B"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.esperado);
    conn_->StartTransaction();
    Exec(
        "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
        "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (39590, 3951, 7, TO_DATE('20/12/2026', "
        "'DD/MM/YYYY'), "
        "'B')");
    // The letter X on an earlier day would show up in the result if older days were considered.
    Exec(
        std::string("INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE "
                    "(ID_HISTORICO_BLOQUEIO_CLIENTE, CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) "
                    "VALUES (39591, 3951, 7, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 'X')"));
    Exec(std::string("INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE "
                     "(ID_HISTORICO_BLOQUEIO_CLIENTE, CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) "
                     "VALUES (39592, 3951, 7, TO_DATE('20/12/2026', 'DD/MM/YYYY'), '") +
         caso.b + "')");
    // The highest id of the latest day, so this letter is the one expected.
    Exec(std::string("INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE "
                     "(ID_HISTORICO_BLOQUEIO_CLIENTE, CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) "
                     "VALUES (39593, 3951, 7, TO_DATE('20/12/2026', 'DD/MM/YYYY'), '") +
         caso.c + "')");
    EXPECT_EQ(Consulta({}).ultimoTipoBloqueio(3951), caso.esperado);
    // Customer 3953, for whom no entry is made here, gives "N".
    EXPECT_EQ(consulta->ultimoTipoBloqueio(3953), "N");
    // Also frees the ids 39590 to 39593 for the next case.
    conn_->Rollback();
  }
}

TEST_F(ConsultaSefazRomaneio, SoMostraQuandoOPedidoExigeEConsultaAoAbrir) {
  ConsultaClienteSefazDialogo& c = Consulta({{kAtacado, 0}, {kArmazem, 0}});
  // Leftovers of an earlier check, which the call must reset even when it shows nothing.
  c.bloqueado = true;
  c.qtdeNaoConsultado = 3;
  Exec(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 0 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO IN (391, 393)");
  {
    // This runner has no script; a dialog opened during the call would be counted as unscripted.
    ui::ModalRunner nada;
    c.gerenciaConsultaClienteSefaz(39501);
    EXPECT_EQ(nada.Unscripted(), 0);
  }
  EXPECT_FALSE(c.bloqueado);
  EXPECT_EQ(c.qtdeNaoConsultado, 0);
  EXPECT_TRUE(consultados->empty());
  // Any order of its own whose category consults (a null flag consults) shows the dialog.
  Exec(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = NULL WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 393");
  ui::ModalRunner runner;
  // Registered before the call, since that call returns only once the dialog is closed. By the
  // time B_Sair is clicked the opening has already run the check.
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(w, &c);
    c.B_Sair->Click();
  });
  c.gerenciaConsultaClienteSefaz(39501);
  EXPECT_TRUE(runner.Done());
  // Category 391 is still switched off, so only the two rows of 39503 are left.
  EXPECT_EQ(Pedidos(), (std::vector<std::string>{"39503-3953", "39503-3954"}));
  // The call itself sets the load list that the check then reads.
  EXPECT_EQ(c.romaneioConsulta, 39501);

  // A load list without orders.
  Exec(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA) "
      "VALUES (39509, 39509, 1)");
  c.romaneioConsulta = 39509;
  // The same dialog is used again, and the message has to be its whole text, with nothing left of
  // the earlier table.
  c.executaConsultaSefaz();
  EXPECT_EQ(c.redtResultado->toPlainText().toStdString(), "NÃO EXISTEM PEDIDOS PARA CONSULTAR");
}

// The permission is tested before any password is asked for. Without it the call shows a message
// and raises EAbort; with it the login decides between true and false.
TEST_F(ConsultaSefazRomaneio, LiberacaoPelaSenhaDoProprioUsuario) {
  ConsultaClienteSefazDialogo& c = Consulta({});
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0 WHERE USERNAME = 'DEMO'");
  EXPECT_THROW(c.validarPedidosSemConsulta(), EAbort);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "Usuário sem permissão para Liberar Romaneio");

  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'DEMO'");
  {
    ui::ModalRunner runner;
    // The script runs while the login is open inside validarPedidosSemConsulta, so each click is
    // answered before the next line.
    runner.Then([&](QWidget* w) {
      auto* login = dynamic_cast<TF_ExpedicaoLogin*>(w);
      ASSERT_NE(login, nullptr);
      EXPECT_EQ(login->Label2->text().toStdString(), "&Usuário");
      EXPECT_EQ(login->Label3->buddy(), login->Senha);
      // The login opens with the session's user already filled in.
      EXPECT_EQ(login->Usuario->Text(), "DEMO");
      login->Senha->SetText("errada");
      login->B_OK->Click();
      // A refused login stays open for another try, which lets the script go on with the same
      // window.
      EXPECT_TRUE(login->isVisible());
      // Another user, even with a good password, does not confirm the session's user.
      login->Usuario->SetText("OUTRO");
      login->Senha->SetText(db::testing::kDemoPassword);
      login->B_OK->Click();
      EXPECT_TRUE(login->isVisible());
      EXPECT_EQ(login->Conectou, 0);
      // The good password is still in its field from the attempt before, so only the name changes.
      // Lower case is accepted for the user DEMO.
      login->Usuario->SetText("demo");
      login->B_OK->Click();
    });
    EXPECT_TRUE(c.validarPedidosSemConsulta());
    EXPECT_TRUE(runner.Done());
  }
  const auto m = dialogos.Messages();
  // The permission message and the two refused attempts; the successful login adds none.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].text, "Senha e usuário não combinam !");
  EXPECT_EQ(m[2].text, "Senha e usuário não combinam !");

  ui::ModalRunner cancela;
  cancela.Then([](QWidget* w) { dynamic_cast<TF_ExpedicaoLogin*>(w)->B_Cancela->Click(); });
  // Cancelling gives false, where the missing permission raised an exception.
  EXPECT_FALSE(c.validarPedidosSemConsulta());
}

}  // namespace
}  // namespace kapro
