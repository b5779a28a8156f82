#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "core/digest.h"
#include "edoc/servidor_edoc_local.h"
#include "framework/app/U_Erro.h"
#include "host/capture.h"
#include "host/commands.h"
#include "host/database.h"
#include "host/library.h"
#include "host/sem_tela.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "tests/collection/retornos_bancos.h"
#include "tests/collection/servico_falso.h"
#include "tests/host/host_runner.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::host {
namespace {

// The application of the tests that show windows in this process.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "host_test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

TEST_F(HostTest, HelpDocumentsEveryCommand) {
  const Result r = RunHost({"--help"});
  EXPECT_EQ(r.code, 0);
  for (const char* text :
       {"erp-host init DB [--demo]", "erp-host sql DB", "erp-host call DB LIBRARY EXPORT",
        "--modal", "--offscreen", "--screenshot", "erp-host remessa DB SEQUENCIAL_REMESSA",
        "erp-host pagamento DB SEQUENCIAL_PAGAMENTO", "erp-host retorno-pagamento DB FILE",
        "erp-host boleto DB SEQUENCIAL_TITULO_RECEBER...",
        "erp-host imprimir DB LIBRARY EXPORT --devolucoes ID...", "KAPRO_ROLE_PASSWORD",
        // the form exports of each library and the host's form entry
        "ex_titulo_receber", "ex_impressao_cheque_zamtro", "Ex_F_ArquivoRemessa",
        "Ex_F_ArquivoRetorno", "erp-host abrir DB LIBRARY FORM [KEY=VALUE...]",
        "TF_Titulo_Receber_Novo_Detalhe SEQUENCIAL_TITULO_RECEBER=5101",
        "TF_ArquivoRemessaDetalhe SEQUENCIAL_REMESSA=900", "erp-host abrir --lista [LIBRARY]"})
    EXPECT_TRUE(r.out.contains(text)) << text;
}

TEST_F(HostTest, InitCreatesTheDemoDatabaseAndSqlPrintsRowsAsTabSeparatedText) {
  Result r = RunHost({"init", db, "--demo"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  if (!db::testing::OnServer()) {
    // The simulated fiscal components the demo's native manager is tried with.
    const QString pasta = QFileInfo(db).absoluteFilePath() + ".componentes";
    EXPECT_TRUE(r.out.contains("KAPRO_EDOC_PASTA_CONFIG=" + pasta)) << r.out.toStdString();
    for (const char* arquivo :
         {"nfeConfig.ini", "cteConfig.ini", "mdfeConfig.ini", "nfceConfig.ini"}) {
      QSettings ini(pasta + "/" + arquivo, QSettings::IniFormat);
      EXPECT_EQ(ini.value("Componente/Implementacao").toString(), "Simulado") << arquivo;
      EXPECT_EQ(ini.value("Componente/Ambiente").toString(), "2") << arquivo;  // homologation
      EXPECT_EQ(ini.value("Componente/NumeracaoAmbiente").toString(), "tpAmb") << arquivo;
      EXPECT_EQ(ini.value("Componente/DiretorioXmlDestinatario").toString(), pasta + "/xml");
    }
  }
  r = RunHost({"sql", db, "select 1 UM, 'a\tb' DOIS, NULL TRES from dual"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "UM\tDOIS\tTRES\n1\ta\\tb\t\n");
  r = RunHost({"sql", db, "update KAPRO.KAPRO_session set c_value = 'x' where 1 = 0"});
  EXPECT_EQ(r.out, "0 linha(s) alterada(s)\n");
}

TEST_F(HostTest, WrongCommandLinesGiveAClearMessageAndANonZeroExit) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const bool server = db::testing::OnServer();
  struct Case {
    QStringList args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{}, 2, "usage: erp-host"},
      {{"desconhecido"}, 2, "comando desconhecido: desconhecido"},
      // A server's database is there before init: the loader finds the system's tables.
      {{"init", db},
       server ? 1 : 2,
       server ? "O banco de dados já contém as tabelas do sistema" : "o banco de dados já existe"},
      {{"sql", dir.filePath("nada.db"), "select 1 from dual"}, 2, "banco de dados não encontrado"},
      {{"sql", db, "select * from KAPRO.NAO_EXISTE"}, 1, "NAO_EXISTE"},
      {{"call", dir.filePath("nada.db"), "Vendrix", "ex_x"}, 2, "banco de dados não encontrado"},
      {{"call", db, "Vendrex", "ex_x"}, 2, "biblioteca desconhecida 'Vendrex'"},
      {{"call", db, "Vendrix", "ex_nao_existe", "--offscreen"}, 2, "exportação não encontrada"},
      {{"call", db, "Vendrix", "LibExit", "--offscreen"}, 2, "chamada pelo próprio erp-host"},
      {{"call", db, "Bancora", "SetEmpresa", "x", "--offscreen"}, 2, "código da empresa"},
      {{"call", db, "Vendrix"}, 2, "call recebe DB BIBLIOTECA EXPORTACAO"},
      // An export that opens no form says what runs it instead of being called as one.
      {{"call", db, "Vendrix", "ex_impressao_nota_devolucao_corvela", "--offscreen"},
       2,
       "erp-host imprimir"},
      {{"call", db, "Vendrix", "ex_ImpressaoNotaDevolucaoPessel", "--offscreen"},
       2,
       "erp-host imprimir"},
      {{"call", db, "Finarel", "ex_gera_pagamento_eletronico_itau", "--offscreen"},
       2,
       "erp-host pagamento"},
      {{"call", db, "Bancora", "ex_gera_remessa_cobranca_itau", "--offscreen"},
       2,
       "erp-host remessa"},
      // A picture that could not be saved is refused before anything runs.
      {{"call", db, "Finarel", "ex_titulo_receber", "--screenshot", dir.filePath("nada/t.png")},
       2,
       "--screenshot: a pasta não existe"},
      {{"abrir", db, "Finarel", "TF_Nao_Existe", "--offscreen"}, 2, "os formulários que abre: "},
      {{"abrir", db, "Vendrix", "TF_Nao_Existe", "--offscreen"}, 2, "os formulários que abre: "},
      {{"abrir", db, "Finarel", "TF_Titulo_Receber_Novo_Detalhe", "--offscreen"},
       1,
       "precisa de SEQUENCIAL_TITULO_RECEBER=VALOR"},
      {{"abrir", db, "Finarel", "TF_Titulo_Receber_Novo_Detalhe", "SEQUENCIAL_TITULO_RECEBER=x",
        "--offscreen"},
       1,
       "SEQUENCIAL_TITULO_RECEBER recebe um número: x"},
      {{"abrir", db, "Bancora", "TF_ArquivoRemessaDetalhe", "SEQUENCIAL_REMESSA=900", "CHAVE=1",
        "--offscreen"},
       1,
       "não recebe CHAVE"},
      {{"abrir", db, "Bancora", "TF_ArquivoRemessaDetalhe", "900", "--offscreen"},
       1,
       "os argumentos são CHAVE=VALOR: 900"},
      {{"abrir", db, "Finarel", "TF_Impressao_Cheque_Zamtro", "--modal"}, 2, "não recebe --modal"},
      // The export references of an item that is not of an indirect export.
      {{"abrir", db, "Vendrix", "TF_DigitacaoPedidoDetalheProdutoExportacao",
        "SEQUENCIAL_PEDIDO=4291", "SEQUENCIAL_ITEM_PEDIDO=42911", "--offscreen"},
       1,
       "não é de uma exportação indireta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = RunHost(c.args);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.code, c.code);
    // The server names a missing table in lower case.
    EXPECT_TRUE(r.err.contains(c.message, Qt::CaseInsensitive)) << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("nada.db")));
}

TEST_F(HostTest, CallHandsOverTheSessionAndSavesWhatTheLibraryShows) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  Result r = RunHost({"call", db, "Bancora", "SetEmpresa", "2", "--offscreen"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // With a wrong role password the library reports the failed connection; the screenshot
  // keeps it and the run still ends normally.
  const QString png = dir.filePath("tela.png");
  r = RunHost({"call", db, "Bancora", "SetEmpresa", "2", "--screenshot", png}, "ERRADA");
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("gravado " + png));
  EXPECT_FALSE(QImage(png).isNull());
  // A relative picture name lands in the folder the user called from (scripts/run names it),
  // reported by its full path.
  QDir(dir.path()).mkdir("chamada");
  const QString chamada = dir.filePath("chamada");
  r = RunHost({"call", db, "Bancora", "SetEmpresa", "2", "--screenshot", "tela2.png"}, "ERRADA",
              {{"KAPRO_PASTA_CHAMADA", chamada}});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "gravado " + chamada + "/tela2.png\n");
  EXPECT_FALSE(QImage(chamada + "/tela2.png").isNull());
}

// The database file holds every figure and the users' password hashes: its owner alone reads
// and writes it.
TEST_F(HostTest, InitCreatesTheDatabaseFileForItsOwnerOnly) {
  if (db::testing::OnServer()) GTEST_SKIP() << "a server's database is no file";
  ASSERT_EQ(RunHost({"init", db}).code, 0);
  EXPECT_EQ(QFile::permissions(db) &
                ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
            QFileDevice::Permissions());
  EXPECT_TRUE(QFile::permissions(db) & QFile::ReadOwner);
}

// The demo remittances of the boleto web-service accounts go to the service the settings
// name: "PM" stores the bank file the service built, "PA" records what it sent. Without
// settings nothing is sent and the remittance stays open.
TEST_F(HostTest, RemessaSendsWebServiceRemittancesToTheConfiguredService) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  Result r = RunHost({"remessa", db, "6000", "--dir", dir.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("O serviço de boletos não está configurado")) << r.err.toStdString();

  teste::ServicoFalso servico;
  const std::string arquivo = "REMESSA DO SERVICO\r\n";
  servico.Responde("POST", "/api/v1/remessas/lote",
                   {200, R"({"_dados":{"_sucesso":[{"arquivo":"CB1612.REM","remessa":")" +
                             CodificaBase64Bytes(arquivo) +
                             R"(","situacao":"GERADA","mensagem":"ok"}],"_falha":[]}})"});
  const Settings servicoWeb = {
      {"KAPRO_PLUGBOLETO_PRODUCAO", "0"},
      {"KAPRO_PLUGBOLETO_URL_SANDBOX", QString::fromStdString(servico.Endereco())},
      {"KAPRO_PLUGBOLETO_CNPJ_SH", "11111111000191"},
      {"KAPRO_PLUGBOLETO_TOKEN_SH", "0123456789abcdef0123456789abcdef"}};
  r = RunHost({"remessa", db, "6000", "--dir", dir.path()}, "R0LE-HOST-TESTE", servicoWeb);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString salvo = r.out.trimmed().split("\n").back();
  EXPECT_EQ(salvo, QDir(dir.path()).filePath("CB1612.REM"));
  QFile f(salvo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), arquivo + "\r\n");
  ASSERT_EQ(servico.Pedidos().size(), 1u);
  EXPECT_EQ(servico.Pedidos()[0].Corpo, R"(["Hk3vQ2-6001","Hk3vQ2-6002"])");
  EXPECT_FALSE(r.out.contains("0123456789abcdef")) << "the token is never shown";

  r = RunHost({"remessa", db, "6010", "--dir", dir.path()}, "R0LE-HOST-TESTE", servicoWeb);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("Remessa Automática enviada ao PlugBoleto com sucesso!"));
  r = RunHost({"sql", db,
               "select SITUACAO || '|' || MENSAGEM from KAPRO_FIN.REMESSA where "
               "SEQUENCIAL_REMESSA = 6010"});
  EXPECT_TRUE(r.out.contains("E|Remessa Encaminhada ao Banco")) << r.out.toStdString();
}

// Every return-invoice print of Vendrix over the demo returns, as the return list form calls
// it: the pages as text and as the printer's stream, the returns marked printed.
TEST_F(HostTest, ImprimirPrintsEveryReturnLayoutOverTheDemoReturns) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const char* const exports[] = {"ex_ImpressaoNotaDevolucaoTirolha",
                                 "ex_impressao_nota_devolucao_polvanenorte",
                                 "ex_impressao_nota_devolucao_hestral",
                                 "ex_ImpressaoNotaDevolucaoHestralNovo",
                                 "ex_impressao_nota_devolucao_nuvaro",
                                 "ex_impressao_nota_devolucao_dunaxe",
                                 "ex_impressao_nota_devolucao_dunaxe_continuo",
                                 "ex_impressao_nota_devolucao_dunaxe_sarpio",
                                 "ex_impressao_nota_devolucao_dunaxe_lenfar",
                                 "ex_impressao_nota_devolucao_dunaxe_quelba",
                                 "ex_impressao_nota_devolucao_dunaxe_morvel",
                                 "ex_impressao_nota_devolucao_corvela",
                                 "ex_impressao_nota_devolucao_corvelacp",
                                 "ex_impressao_nota_devolucao_olmadi",
                                 "ex_impressao_nota_devolucao_gelvaro",
                                 "ex_ImpressaoNotaDevolucaoPessel",
                                 "ex_impressao_nota_devolucao_pranol",
                                 "ex_impressao_nota_devolucao_brasquel",
                                 "ex_impressao_nota_devolucao_calvento",
                                 "ex_impressao_nota_devolucao_ferlux"};
  for (const char* e : exports) {
    const QString texto = dir.filePath(QString(e) + ".txt");
    const Result r = RunHost({"imprimir", db, "Vendrix", e, "--devolucoes", "4001", "4002", "4003",
                              "4004", "4005", "--propriedade", "4001", "--texto", texto});
    EXPECT_EQ(r.code, 0) << e << ": " << r.err.toStdString();
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e;
    // The form number of return 4001 (Brasquel's forms are numbered only under form control).
    EXPECT_TRUE(f.readAll().contains("1234") || QString(e).contains("brasquel")) << e;
  }
  // Tirolha's form holds 13 rows: the 15 of return 4002 are refused with the layout's message.
  Result r = RunHost({"imprimir", db, "Vendrix", "ex_ImpressaoNotaDevolucaoTirolha", "--devolucoes",
                      "4002", "--texto", dir.filePath("t.txt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("A nota possui mais itens que o permitido!")) << r.err.toStdString();
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_devolucao_corvela", "--devolucoes",
               "4001", "--escp", dir.filePath("c.prn")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile escp(dir.filePath("c.prn"));
  ASSERT_TRUE(escp.open(QIODevice::ReadOnly));
  EXPECT_TRUE(
      escp.readAll().startsWith("\x1B@\x1B"
                                "2\x1B"
                                "CB"));
  r = RunHost({"sql", db,
               "select SITUACAO || NUMERO_NOTA_ENTRADA AS S from KAPRO_VEN.DEVOLUCAO_CLIENTE "
               "where ID_DEVOLUCAO_CLIENTE = 4001"});
  EXPECT_EQ(r.out, "S\nI1234\n");
}

// The partner stand-ins as a user starts them: the setting gives every request its failing case,
// a header one request alone, and each request answered is printed on a line of its own.
TEST_F(HostTest, TheStandInsGiveTheirFailingAnswersAndRecordEachRequest) {
  // Ports the system gives as free, not guessed from the process number.
  auto portaLivre = [] {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    bind(s, reinterpret_cast<sockaddr*>(&endereco), tamanho);
    getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    close(s);
    return static_cast<int>(ntohs(endereco.sin_port));
  };
  struct Caso {
    QStringList args;
    const char* caminho;
    std::string corpo;
    int recusa;
    const char* linhaRecusa;
  } casos[] = {
      {{"parceiro-servidor", "ravex", QString::number(portaLivre())},
       "/token",
       "{}",
       400,
       "POST /token (2 bytes) -> 400 [recusa]"},
      {{"viagem-servidor", QString::number(portaLivre())},
       "/SiviraFullWebService.asmx",
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
       "<ImportarViagem xmlns=\"http://tempuri.org/\"/></soap:Body></soap:Envelope>",
       200,
       "[recusa]"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args.join(" ").toStdString());
    QProcess servico;
    servico.setProcessEnvironment(
        HostEnvironment("R0LE-HOST-TESTE", {{"KAPRO_PARCEIRO_CASO", "recusa"}}));
    servico.start(KAPRO_HOST_EXE, c.args);
    ASSERT_TRUE(servico.waitForReadyRead(20000));
    const QString endereco = QString::fromUtf8(servico.readLine());
    ASSERT_TRUE(endereco.contains("(caso recusa)")) << endereco.toStdString();
    httplib::Client cliente("127.0.0.1", c.args.last().toInt());
    const auto recusada = cliente.Post(c.caminho, c.corpo, "text/xml");
    ASSERT_TRUE(recusada);
    EXPECT_EQ(recusada->status, c.recusa);
    const auto cortada = cliente.Post(c.caminho, {{"X-Kapro-Caso", "falha"}}, c.corpo, "text/xml");
    EXPECT_FALSE(cortada && !cortada->body.empty());
    servico.terminate();
    ASSERT_TRUE(servico.waitForFinished(20000));
    const QStringList linhas =
        QString::fromUtf8(servico.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2) << linhas.join("|").toStdString();
    EXPECT_TRUE(linhas[0].endsWith(c.linhaRecusa)) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].endsWith("conexão cortada [falha]")) << linhas[1].toStdString();
  }
}

// A preview shows the pages and writes nothing: no number, no printed mark, no renumbered titles;
// the same print sent numbers and marks the invoice.
TEST_F(HostTest, ImprimirPreviewNeitherNumbersNorMarks) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString estado =
      "select SITUACAO || '/' || NOTA_SAIDA AS S from KAPRO_MAT.NOTA_SAIDA "
      "where SEQUENCIAL_NOTA_SAIDA in (4501, 5001) order by SEQUENCIAL_NOTA_SAIDA";
  const QString titulos =
      "select NUMERO_TITULO AS T from KAPRO_FIN.TITULO_RECEBER "
      "where SEQUENCIAL_TITULO_RECEBER = 500101";
  Result r = RunHost(
      {"imprimir", db, "Vendrix", "ex_ImpressaoNotaSaidaTirolha", "--notas", "5001", "--preview"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_avulsa_dunaxe", "--avulsas", "4501",
               "--preview"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\nG/4567\nN/5001\n");
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, "T\n5001-1\n");
  r = RunHost({"imprimir", db, "Vendrix", "ex_ImpressaoNotaSaidaTirolha", "--notas", "5001",
               "--texto", dir.filePath("t.txt")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\nG/4567\nI/1001\n");
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, "T\n1001-1\n");
}

// A reprint sent uses up the number it printed its titles with: the next invoice, from the
// company's counter or from a typed number, gets the following one, so no two invoices' titles
// share a number.
TEST_F(HostTest, ImprimirReprintUsesUpItsNumber) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("t.txt");
  const QString estado =
      "select SEQUENCIAL_NOTA_SAIDA || ':' || SITUACAO || '/' || NOTA_SAIDA AS S from "
      "KAPRO_MAT.NOTA_SAIDA where SEQUENCIAL_NOTA_SAIDA in (5001, 5002, 5006) order by 1";
  // The first titles of invoices 5001 and 5002.
  const QString titulos =
      "select NUMERO_TITULO AS T from KAPRO_FIN.TITULO_RECEBER where SEQUENCIAL_TITULO_RECEBER "
      "in (500101, 500201) order by SEQUENCIAL_TITULO_RECEBER";
  auto imprime = [&](const char* layout, const QStringList& chave) {
    const Result r = RunHost(QStringList{"imprimir", db, "Vendrix", layout} + chave +
                             QStringList{"--texto", texto});
    EXPECT_EQ(r.code, 0) << layout << ": " << r.err.toStdString();
  };
  imprime("ex_ImpressaoNotaSaidaTirolha", {"--notas", "5001"});
  imprime("ex_impressao_nota_saida_dunaxe", {"--notas", "5001"});  // reprint: titles 1002
  imprime("ex_ImpressaoNotaSaidaTirolha", {"--notas", "5002"});
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\n5001:I/1001\n5002:I/1003\n5006:N/5006\n");
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, "T\n1002-1\n1003-1\n");
  // Typed numbers: the reprint of 5001 takes 700, invoice 5006 the next one.
  ASSERT_EQ(RunHost({"sql", db, "update KAPRO.CONFIG_KAPRO set CONTROLA_FORMULARIO = 1"}).code, 0);
  imprime("ex_ImpressaoNotaSaidaTirolha", {"--notas", "5001", "5006", "--numero-inicial", "700"});
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\n5001:I/1001\n5002:I/1003\n5006:I/701\n");
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, "T\n700-1\n1003-1\n");
}

// A number drawn from the company's counter passes the numbers its invoices already hold: a
// standalone print leaves the counter at its own number (4567), and 4570 is standalone invoice
// 4504's.
TEST_F(HostTest, ImprimirNumbersPastTheNumbersInUse) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("t.txt");
  Result r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_avulsa_dunaxe", "--avulsas",
                      "4501", "--propriedade", "4001", "--texto", texto});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  for (const char* numero : {"4568", "4569", "4571"}) {
    r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_saida_polvane", "--notas", "5001",
                 "--texto", texto});
    EXPECT_EQ(r.code, 0) << numero << ": " << r.err.toStdString();
    EXPECT_EQ(RunHost({"sql", db,
                       "select NOTA_SAIDA AS N from KAPRO_MAT.NOTA_SAIDA where "
                       "SEQUENCIAL_NOTA_SAIDA = 5001"})
                  .out,
              QString("N\n") + numero + "\n");
  }
}

// Every print export on a fresh demo, as its caller lists its documents: its pages (or the
// layout's own printer file), and for a key that names no document a refusal that names it.
TEST_F(HostTest, ImprimirOfEveryPrintExportPrintsOrRefusesAMissingKey) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  struct Tipo {
    QStringList chave, inexistente;
    const char* recusa;
  };
  const Tipo devolucao{{"--devolucoes", "4001", "--propriedade", "4001"},
                       {"--devolucoes", "4999"},
                       "não há nota de devolução 4999"};
  const Tipo avulsa{{"--avulsas", "4501", "--propriedade", "4001"},
                    {"--avulsas", "4999"},
                    "não há nota avulsa 4999"};
  const Tipo nota{{"--notas", "5001"}, {"--notas", "5999"}, "não há nota fiscal de saída 5999"};
  // The Hestral, Brasquel and Calvento layouts print the invoices of the other lines of business.
  const Tipo notaOutroRamo{
      {"--notas", "5004"}, {"--notas", "5999"}, "não há nota fiscal de saída 5999"};
  const Tipo duplicata{
      {"--duplicatas", "5002"}, {"--duplicatas", "5999"}, "não há nota fiscal de saída 5999"};
  // The invoice with a title of a collection species (Valdemor's and Hestral's rows).
  const Tipo duplicataCarteira{
      {"--duplicatas", "5003"}, {"--duplicatas", "5999"}, "não há nota fiscal de saída 5999"};
  const Tipo boleto{{"--boletos", "1022", "--primeiro-numero", "5000"},
                    {"--boletos", "9999", "--primeiro-numero", "5000"},
                    "nenhum dos títulos"};
  const Tipo certificado{
      {"--certificados", "81001"}, {"--certificados", "4999"}, "não há nota avulsa 4999"};
  const struct {
    const char* biblioteca;
    const Tipo& tipo;
    std::vector<const char*> exportacoes;
  } familias[] = {
      {"Vendrix",
       devolucao,
       {"ex_ImpressaoNotaDevolucaoTirolha",
        "ex_impressao_nota_devolucao_polvanenorte",
        "ex_impressao_nota_devolucao_hestral",
        "ex_ImpressaoNotaDevolucaoHestralNovo",
        "ex_impressao_nota_devolucao_nuvaro",
        "ex_impressao_nota_devolucao_dunaxe",
        "ex_impressao_nota_devolucao_dunaxe_continuo",
        "ex_impressao_nota_devolucao_dunaxe_sarpio",
        "ex_impressao_nota_devolucao_dunaxe_lenfar",
        "ex_impressao_nota_devolucao_dunaxe_quelba",
        "ex_impressao_nota_devolucao_dunaxe_morvel",
        "ex_impressao_nota_devolucao_corvela",
        "ex_impressao_nota_devolucao_corvelacp",
        "ex_impressao_nota_devolucao_olmadi",
        "ex_impressao_nota_devolucao_gelvaro",
        "ex_ImpressaoNotaDevolucaoPessel",
        "ex_impressao_nota_devolucao_pranol",
        "ex_impressao_nota_devolucao_brasquel",
        "ex_impressao_nota_devolucao_calvento",
        "ex_impressao_nota_devolucao_ferlux"}},
      {"Vendrix", avulsa, {"ex_impressao_nota_avulsa_dunaxe",
                           "ex_impressao_nota_avulsa_dunaxe_sarpio",
                           "ex_impressao_nota_avulsa_dunaxe_quelba",
                           "ex_impressao_nota_avulsa_dunaxe_continuo",
                           "ex_impressao_nota_avulsa_dunaxe_lenfar",
                           "ex_impressao_nota_avulsa_dunaxe_morvel",
                           "ex_ImpressaoNotaAvulsaTirolha",
                           "ex_impressao_nota_avulsa_zentra",
                           "ex_impressao_nota_avulsa_nuvaro",
                           "ex_impressao_nota_avulsa_polvane",
                           "ex_impressao_nota_avulsa_polvanenorte",
                           "ex_ImpressaoNotaAvulsaCambrelGotrino",
                           "ex_impressao_nota_avulsa_sulmaro",
                           "ex_impressao_nota_avulsa_hestral",
                           "ex_ImpressaoNotaAvulsaHestralNovo",
                           "ex_impressao_nota_avulsa_filcor",
                           "ex_impressao_nota_avulsa_corvela",
                           "ex_impressao_nota_avulsa_corvelacp",
                           "ex_impressao_nota_avulsa_olmadi",
                           "ex_ImpressaoNotaAvulsaPessel",
                           "ex_impressao_nota_avulsa_ombrel",
                           "ex_impressao_nota_avulsa_brasquel",
                           "ex_impressao_nota_avulsa_ferlux",
                           "ex_impressao_nota_avulsa_calvento",
                           "ex_impressao_nota_avulsa_gelvaro",
                           "ex_impressao_nota_avulsa_pranol",
                           "ex_impressao_nota_avulsa_dabrel",
                           "ex_impressao_nota_saida_avulsa_servico_Cambrels"}},
      {"Vendrix",
       nota,
       {"ex_ImpressaoNotaSaidaTirolha", "ex_impressao_nota_saida_polvane",
        "ex_impressao_nota_saida_polvanenorte", "ex_impressao_nota_saida_nuvaro",
        "ex_impressao_nota_saida_dunaxe", "ex_impressao_nota_saida_dunaxe_sarpio",
        "ex_impressao_nota_saida_dunaxe_quelba", "ex_impressao_nota_saida_dunaxe_continuo",
        "ex_impressao_nota_saida_lenfar", "ex_impressao_nota_saida_dunaxe_morvel",
        "ex_impressao_nota_saida_corvela", "ex_impressao_nota_saida_corvelacp",
        "ex_impressao_nota_saida_olmadi", "ex_ImpressaoNotaSaidaPessel",
        "ex_impressao_nota_saida_ombrel", "ex_impressao_nota_saida_gelvaro",
        "ex_impressao_nota_saida_pranol", "ex_impressao_nota_saida_valdemor",
        "ex_impressao_nota_saida_ferlux"}},
      {"Vendrix",
       notaOutroRamo,
       {"ex_impressao_nota_saida_hestral", "ex_ImpressaoNotaSaidaHestralNovo",
        "ex_impressao_nota_saida_brasquel", "ex_impressao_nota_saida_calvento"}},
      {"Vendrix",
       duplicata,
       {"ex_impressao_duplicata_calvento", "ex_impressao_duplicata_ferlux",
        "ex_impressao_duplicata_sulmaro"}},
      {"Finarel", duplicata, {"ex_impressao_duplicata_sulmaro"}},
      {"Vendrix",
       duplicataCarteira,
       {"ex_impressao_duplicata_valdemor", "ex_impressao_duplicata_hestral"}},
      {"Finarel", duplicataCarteira, {"ex_impressao_duplicata_hestral"}},
      {"Vendrix",
       boleto,
       {"ex_imprime_boletos_nota_saida_banco_do_brasil", "ex_imprime_boletos_nota_saida_bradesco",
        "ex_imprime_boletos_nota_saida_credinosp", "ex_imprime_boletos_nota_saida_real",
        "ex_impressao_boleto_ferlux"}},
      {"Finarel",
       boleto,
       {"ex_imprime_boletos_nota_saida_banco_do_brasil", "ex_imprime_boletos_nota_saida_bradesco",
        "ex_imprime_boletos_nota_saida_credinosp", "ex_imprime_boletos_nota_saida_real",
        "ex_impressao_boleto_ferlux"}},
      {"Vendrix",
       certificado,
       {"ex_ImpressaoCertificadoSanitarioDunaxeQuindo",
        "ex_ImpressaoGuiaTransitoDunaxeQuindo",
        "ex_ImpressaoGuiaTransitoKelmar",
        "ex_impressaoGuiaTransitoVentrel",
        "ex_impressao_certificado_sanitario_avulso_daltor",
        "ex_impressao_certificado_sanitario_corvela",
        "ex_impressao_certificado_sanitario_dunaxe",
        "ex_impressao_certificado_sanitario_dunaxe_lenfar",
        "ex_impressao_certificado_sanitario_dunaxe_morvel",
        "ex_impressao_certificado_sanitario_ferlux",
        "ex_impressao_certificado_sanitario_gelvaro",
        "ex_impressao_certificado_sanitario_kelmar",
        "ex_impressao_certificado_sanitario_polvane",
        "ex_impressao_certificado_sanitario_polvanenorte",
        "ex_impressao_certificado_sanitario_ruvon_alimentos",
        "ex_impressao_certificado_sanitario_senvoro",
        "ex_impressao_certificado_sanitario_sulmaro",
        "ex_impressao_certificado_sanitario_vinsor",
        "ex_impressao_certificado_sanitario_yrcano",
        "ex_impressao_guia_transito_astrel",
        "ex_impressao_guia_transito_avulso_daltor",
        "ex_impressao_guia_transito_cambrel",
        "ex_impressao_guia_transito_dunaxe",
        "ex_impressao_guia_transito_dunaxe_lenfar",
        "ex_impressao_guia_transito_polvane",
        "ex_impressao_guia_transito_quindo",
        "ex_impressao_guia_transito_ruvon_alimentos",
        "ex_impressao_guia_transito_senvoro",
        "ex_impressao_guia_transito_ventrel_merapo",
        "ex_impressao_guia_transito_yrcano"}},
  };
  const QString texto = dir.filePath("pagina.txt");
  for (const auto& f : familias)
    for (const char* e : f.exportacoes) {
      const QStringList base{"imprimir", db, f.biblioteca, e};
      Result r = RunHost(base + f.tipo.chave + QStringList{"--texto", texto});
      EXPECT_EQ(r.code, 0) << f.biblioteca << " " << e << ": " << r.err.toStdString();
      EXPECT_GT(QFileInfo(texto).size(), 0) << e;
      r = RunHost(base + f.tipo.inexistente + QStringList{"--texto", texto});
      EXPECT_NE(r.code, 0) << f.biblioteca << " " << e;
      EXPECT_TRUE(r.err.contains(f.tipo.recusa)) << e << ": " << r.err.toStdString();
    }
  // A layout that finds none of the listed invoices of its kind closes a blank page: refused.
  for (const char* e : {"ex_impressao_nota_saida_brasquel", "ex_impressao_nota_saida_calvento"}) {
    const Result r = RunHost({"imprimir", db, "Vendrix", e, "--notas", "5001", "--texto", texto});
    EXPECT_EQ(r.code, 1) << e;
    EXPECT_TRUE(r.err.contains("nada foi impresso")) << e << ": " << r.err.toStdString();
  }
}

// Boletos on pre-printed forms through both libraries: each title takes the next number from the
// first one, the same titles print again on their numbers, a number another title holds is refused.
TEST_F(HostTest, ImprimirBoletosNumbersTheTitlesAndRefusesANumberInUse) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("boletos.txt");
  for (const char* biblioteca : {"Finarel", "Vendrix"}) {
    const Result r =
        RunHost({"imprimir", db, biblioteca, "ex_imprime_boletos_nota_saida_banco_do_brasil",
                 "--boletos", "1022", "1021", "--primeiro-numero", "5000", "--texto", texto});
    ASSERT_EQ(r.code, 0) << biblioteca << ": " << r.err.toStdString();
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray paginas = f.readAll();
    EXPECT_TRUE(paginas.contains(" 5.000\n") && paginas.contains(" 5.001\n")) << biblioteca;
  }
  Result r = RunHost({"sql", db,
                      "select NUMERO_TITULO_BANCO || SITUACAO AS N from KAPRO_FIN.TITULO_RECEBER "
                      "where SEQUENCIAL_TITULO_RECEBER in (1021, 1022) order by 1"});
  EXPECT_EQ(r.out, "N\n5000I\n5001I\n");
  r = RunHost({"imprimir", db, "Vendrix", "ex_imprime_boletos_nota_saida_bradesco", "--boletos",
               "1023", "--primeiro-numero", "5001", "--texto", texto});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("O número de boleto 5001 já foi dado a outro título deste banco"))
      << r.err.toStdString();
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_boleto_ferlux", "--boletos", "1023",
               "--texto", texto});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains("--primeiro-numero")) << r.err.toStdString();
}

// Each print option calls its export with the arguments of its kind: an export of another kind
// (or no print at all) is refused before it is called, which would crash the host.
TEST_F(HostTest, ImprimirRefusesAnExportOfAnotherKind) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("pagina.txt");
  const struct {
    const char* biblioteca;
    const char* exportacao;
    QStringList opcao;
    const char* recusa;
  } casos[] = {
      {"Vendrix",
       "ex_ImpressaoNotaSaidaTirolha",
       {"--avulsas", "4501"},
       "ex_ImpressaoNotaSaidaTirolha não é impressão de nota avulsa"},
      {"Vendrix",
       "ex_impressao_nota_saida_dunaxe",
       {"--avulsas", "4501"},
       "não é impressão de nota avulsa"},
      {"Vendrix",
       "ex_impressao_nota_devolucao_dunaxe",
       {"--avulsas", "4501"},
       "não é impressão de nota avulsa"},
      {"Vendrix", "Ex_Host_Abrir", {"--avulsas", "4501"}, "não é impressão de nota avulsa"},
      {"Vendrix",
       "ex_impressao_nota_avulsa_dunaxe",
       {"--notas", "5001"},
       "ex_impressao_nota_avulsa_dunaxe não é impressão de nota de saída"},
      {"Vendrix",
       "ex_impressao_nota_saida_avulsa_servico_Cambrels",
       {"--notas", "5001"},
       "não é impressão de nota de saída"},
      {"Vendrix",
       "ex_impressao_nota_avulsa_corvela",
       {"--devolucoes", "4001"},
       "não é impressão de nota de devolução"},
      {"Vendrix",
       "ex_impressao_nota_saida_polvane",
       {"--duplicatas", "5002"},
       "não é impressão de duplicata"},
      {"Finarel",
       "ex_imprime_boletos_nota_saida_bradesco",
       {"--duplicatas", "5002"},
       "não é impressão de duplicata"},
      {"Vendrix",
       "ex_impressao_duplicata_calvento",
       {"--boletos", "1022", "--primeiro-numero", "5000"},
       "não é impressão de boleto"},
      {"Finarel",
       "ex_impressao_duplicata_hestral",
       {"--boletos", "1022", "--primeiro-numero", "5000"},
       "não é impressão de boleto"},
  };
  for (const auto& c : casos) {
    const Result r = RunHost(QStringList{"imprimir", db, c.biblioteca, c.exportacao} + c.opcao +
                             QStringList{"--texto", texto});
    EXPECT_EQ(r.code, 2) << c.exportacao << ": " << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.recusa)) << c.exportacao << ": " << r.err.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(texto));
  const char* const estado =
      "select SITUACAO || '/' || NOTA_SAIDA as S from KAPRO_MAT.NOTA_SAIDA "
      "where SEQUENCIAL_NOTA_SAIDA = 4501";
  EXPECT_EQ(RunHost({"sql", db, estado}).out, "S\nG/4567\n");
}

// Certificates and transit guides of an issued standalone invoice through the print-parameter
// form; an invoice not issued prints nothing, an export of another kind is refused.
TEST_F(HostTest, ImprimirCertificadosPrintsTheIssuedInvoice) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("certificado.txt");
  Result r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_certificado_sanitario_dunaxe",
                      "--certificados", "4501", "--texto", texto});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Não há produtos para imprimir!")) << r.err.toStdString();
  ASSERT_EQ(RunHost({"sql", db,
                     "update KAPRO_MAT.NOTA_SAIDA set SITUACAO = 'I' "
                     "where SEQUENCIAL_NOTA_SAIDA = 4501"})
                .code,
            0);
  for (const char* e :
       {"ex_impressao_certificado_sanitario_dunaxe", "ex_impressao_guia_transito_cambrel"}) {
    r = RunHost({"imprimir", db, "Vendrix", e, "--certificados", "4501", "--texto", texto});
    ASSERT_EQ(r.code, 0) << e << ": " << r.err.toStdString();
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("LINGUICA TOSCANA")) << e;
  }
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_nota_avulsa_dunaxe", "--certificados",
               "4501", "--texto", texto});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("não é impressão de certificado sanitário nem de guia de trânsito"))
      << r.err.toStdString();
}

// Duplicatas of a billed invoice: the text-file layout's printer text, its title marked
// printed; an RDprint layout's page per title.
TEST_F(HostTest, ImprimirDuplicatasWritesTheFormsAndMarksTheTitles) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString texto = dir.filePath("duplicatas.txt");
  Result r = RunHost({"imprimir", db, "Finarel", "ex_impressao_duplicata_sulmaro", "--duplicatas",
                      "5002", "--texto", texto});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile f(texto);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray arquivo = f.readAll();
  EXPECT_TRUE(arquivo.startsWith("\x1B\x0F\r\n")) << arquivo.left(20).toStdString();
  EXPECT_TRUE(arquivo.contains("OITOCENTOS E CINQUENTA E OITO REAIS"));
  r = RunHost({"sql", db,
               "select SITUACAO_DUPLICATA AS S from KAPRO_FIN.TITULO_RECEBER "
               "where SEQUENCIAL_TITULO_RECEBER = 500201"});
  EXPECT_EQ(r.out, "S\nI\n");
  r = RunHost({"imprimir", db, "Vendrix", "ex_impressao_duplicata_calvento", "--duplicatas", "5001",
               "--texto", texto});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().count("\f\n"), 4) << "five pages, one a title";
}

// The demo remittance through the detail form: one CNAB 240 file of 240-character records
// ended by CR LF in Windows-1252, the path on the last line; a second run is refused.
TEST_F(HostTest, RemessaGeneratesTheDemoRemittanceAndRefusesItsRepetition) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  Result r = RunHost({"remessa", db, "900", "--dir", dir.path()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList linhas = r.out.trimmed().split("\n");
  const QString arquivo = linhas.back();
  EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  const QByteArray bytes = f.readAll();
  ASSERT_FALSE(bytes.isEmpty());
  ASSERT_EQ(bytes.size() % 242, 0);
  for (qsizetype i = 0; i < bytes.size(); i += 242) {
    EXPECT_EQ(bytes.mid(i, 240).indexOf('\r'), -1) << "record at " << i;
    EXPECT_EQ(bytes.mid(i + 240, 2), "\r\n") << "record at " << i;
  }
  EXPECT_TRUE(bytes.startsWith("756")) << "bank code of the header";
  // Title 12346/01 (250,00 with a 5 % discount until 10/01/2027): its segment P (the file's
  // sixth record) holds the discount code, date and value at 142-165.
  EXPECT_EQ(bytes.mid(5 * 242 + 141, 24), "110012027000000000001250");
  EXPECT_EQ(bytes.mid(bytes.size() - 242 + 7, 1), "9") << "file trailer last";
  r = RunHost(
      {"sql", db, "select NOME_ARQUIVO from KAPRO_FIN.REMESSA where SEQUENCIAL_REMESSA = 900"});
  EXPECT_TRUE(r.out.contains(arquivo));

  r = RunHost({"remessa", db, "900", "--dir", dir.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Esta remessa já foi gerada.")) << r.err.toStdString();
  // Undone, it is generated again without --dir into the account's folder, under the name
  // stored: the file-name dialog is confirmed as proposed.
  const QString pastaConta = dir.filePath("conta");
  ASSERT_TRUE(QDir().mkpath(pastaConta));
  r = RunHost({"sql", db,
               "update KAPRO_FIN.CONTA_CORRENTE set DIRETORIO_REMESSA_CONTA = '" + pastaConta +
                   "' where SEQUENCIAL_CONTA_CORRENTE = (select SEQUENCIAL_CONTA_CORRENTE from "
                   "KAPRO_FIN.REMESSA where SEQUENCIAL_REMESSA = 900)"});
  ASSERT_EQ(r.out, "1 linha(s) alterada(s)\n") << r.err.toStdString();
  RunHost(
      {"sql", db, "update KAPRO_FIN.REMESSA set DATA_ENVIO = NULL where SEQUENCIAL_REMESSA = 900"});
  r = RunHost({"remessa", db, "900"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString deNovo = r.out.trimmed().split("\n").back();
  EXPECT_EQ(QFileInfo(deNovo).absolutePath(), QFileInfo(pastaConta).absoluteFilePath());
  EXPECT_EQ(QFileInfo(deNovo).fileName(), QFileInfo(arquivo).fileName());
  // A stored name the file-name dialog would refuse ("..") gives way to a new name.
  RunHost({"sql", db,
           "update KAPRO_FIN.REMESSA set DATA_ENVIO = NULL, NOME_ARQUIVO = NOME_ARQUIVO || '..' "
           "where SEQUENCIAL_REMESSA = 900"});
  r = RunHost({"remessa", db, "900"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(QFileInfo(r.out.trimmed().split("\n").back()).fileName(),
            QFileInfo(arquivo).fileName());

  r = RunHost({"remessa", db, "12345", "--dir", dir.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Remessa 12345 não encontrada.")) << r.err.toStdString();
  EXPECT_EQ(RunHost({"remessa", db, "x"}).code, 2);

  // The remittance list, modal and modeless, saved and closed; the modeless one is freed
  // before the library goes.
  for (const char* modo : {"--modal", "--offscreen"}) {
    const QString png = dir.filePath(QString("lista%1.png").arg(modo));
    r = RunHost({"call", db, "Bancora", "Ex_F_ArquivoRemessa", modo, "--screenshot", png});
    EXPECT_FALSE(r.crashed) << modo;
    EXPECT_EQ(r.code, 0) << modo << r.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull()) << modo;
  }
}

// The demo remittances of 400 positions, each through the writer its account or bank names:
// Bradesco (950), the factoring account at Bradesco (951), Safra (960, a rebate in a record of
// its own) and Banco do Nordeste (970).
TEST_F(HostTest, RemessaGeneratesTheDemoCnab400Remittances) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const struct {
    const char* remessa;
    qsizetype registros;
    const char* banco;  // at 77 of the header
  } casos[] = {{"950", 4, "237BRADESCO"},
               {"951", 4, "237BRADESCO"},
               {"960", 5, "422BANCO SAFRA"},
               {"970", 4, "004B.DO NORDESTE"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.remessa);
    const Result r = RunHost({"remessa", db, caso.remessa, "--dir", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(r.out.trimmed().split("\n").back());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), caso.registros * 402);
    for (qsizetype i = 0; i < bytes.size(); i += 402) EXPECT_EQ(bytes.mid(i + 400, 2), "\r\n");
    EXPECT_TRUE(bytes.startsWith("01REMESSA01COBRANCA"));
    EXPECT_EQ(bytes.mid(76, qstrlen(caso.banco)), caso.banco);
    EXPECT_EQ(bytes.mid((caso.registros - 1) * 402, 1), "9");
  }
}

// The demo payment run through Finarel's CNAB 240 writer, then the bank's answer to that file
// read back by the return reader of its bank.
TEST_F(HostTest, PagamentoSendsTheDemoRunAndRetornoPagamentoReadsTheBanksAnswer) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString pasta = dir.filePath("Pagamentos BB");
  ASSERT_TRUE(QDir().mkpath(pasta));
  Result r = RunHost({"pagamento", db, "900", "--dir", pasta});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString arquivo = r.out.trimmed().split("\n").back();
  EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QFileInfo(pasta).absoluteFilePath());
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  QList<QByteArray> linhas = f.readAll().split('\n');
  ASSERT_EQ(linhas.takeLast(), "");
  ASSERT_EQ(linhas.size(), 18);  // header, 4 batches (6 + 3 + 3 + 4 records), trailer
  r = RunHost({"sql", db,
               "select SITUACAO from KAPRO_FIN.PAGAMENTO_ELETRONICO "
               "where SEQUENCIAL_PAGAMENTO = 900"});
  EXPECT_EQ(r.out, "SITUACAO\nE\n");
  // The run sent is not written again.
  r = RunHost({"pagamento", db, "900", "--dir", pasta});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(
      "erp-host: Esta remessa já foi gerada. Desfaça a remessa para gerá-la novamente. "
      "Arquivo gerado: " +
      QFileInfo(arquivo).completeBaseName() + ".\n"))
      << r.err.toStdString();
  EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QFileInfo(arquivo).fileName()});

  // The bank's answer: a return code in the header, every payment confirmed.
  for (QByteArray& l : linhas) {
    l.chop(1);
    if (l[7] == '0') l[142] = '2';
    if (l[7] == '3') {
      l.replace(230, 2, "00");
      if (l[13] == 'A') l.replace(154, 23, "17032025" + l.mid(119, 15));
    }
  }
  QFile retorno(dir.filePath("retorno.ret"));
  ASSERT_TRUE(retorno.open(QIODevice::WriteOnly));
  retorno.write(linhas.join("\r\n") + "\r\n");
  retorno.close();
  r = RunHost({"retorno-pagamento", db, retorno.fileName(), "--banco", "001"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out,
            "OK\t00\t\t\t\t\tDISTRIBUIDORA DE EMBALAGENS SA\t900\t9000\t2350.40\t17/03/2025\n"
            "OK\t00\t\t\t\t\tFRIGORIFICO DEMONSTRACAO LTDA\t900\t900\t15000.00\t17/03/2025\n"
            "OK\t00\t\t\t\t\tSANEAMENTO MUNICIPAL\t902\t9002\t312.77\t17/03/2025\n"
            "OK\t00\t\t\t\t\tFRIGORIFICO DEMONSTRACAO LTDA\t903\t9003\t1210.55\t17/03/2025\n"
            "OK\t00\t\t\t\t\tDISTRIBUIDORA DE EMBALAGENS SA\t901\t9001\t980.00\t17/03/2025\n");
  r = RunHost({"retorno-pagamento", db, retorno.fileName(), "--banco", "341"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(
      "erp-host: Arquivo de retorno do banco 001: este leitor lê os retornos do banco 341!\n"))
      << r.err.toStdString();
  EXPECT_EQ(RunHost({"retorno-pagamento", db, retorno.fileName(), "--banco", "x"}).code, 1);
  EXPECT_EQ(RunHost({"retorno-pagamento", db, retorno.fileName()}).code, 2);

  // A run whose directory is not set is refused and stays as it was.
  RunHost({"sql", db, "update KAPRO_FIN.PAGAMENTO_ELETRONICO set SITUACAO = NULL"});
  r = RunHost({"pagamento", db, "900"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("É necessário parametrizar o diretório do arquivo de remessa!"))
      << r.err.toStdString();
  // A problem of a payment cancels the run with the problem report (shown and closed too).
  RunHost({"sql", db,
           "update KAPRO_FIN.TITULO_PAGAR_MODALIDADE set CARTEIRA = NULL "
           "where ID_TITULO_PAGAR_MODALIDADE = 901"});
  r = RunHost({"pagamento", db, "900", "--dir", pasta});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(r.crashed);
  EXPECT_TRUE(
      r.err.contains("DUP-5502\t900\tDistribuidora de Embalagens São Jorge\tO campo "
                     "\"carteira\" não pode ser zero"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Envio do arquivo cancelado !")) << r.err.toStdString();
  // An account whose writer Finarel lacks is refused before anything runs.
  RunHost({"sql", db,
           "update KAPRO_FIN.PARAMETRO_PAGAMENTO_ELETRONICO "
           "set REMESSA_PAGAMENTO_ELETRONICO = 'ex_gera_pagamento_eletronico_nenhum'"});
  r = RunHost({"pagamento", db, "900", "--dir", pasta});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("ex_gera_pagamento_eletronico_nenhum")) << r.err.toStdString();
  EXPECT_EQ(RunHost({"pagamento", db, "12345"}).code, 1);
  EXPECT_EQ(RunHost({"pagamento", db}).code, 2);
}

// Payment runs over the demo's captured modalities written by erp-host pagamento: Banco do
// Brasil's segments A and B credit the favoured party and account the modality holds (not the
// title's supplier), Bradesco CNAB 240's segment J pays the boleto cut into the modality and its
// J-52 names the modality's beneficiary.
TEST_F(HostTest, PagamentoWritesWhatTheModalityCaptured) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  struct Campo {
    int linha;  // of the file, from 0
    char segmento;
    int posicao;  // 1-based, as the layout counts
    const char* valor;
  };
  const struct {
    const char *run, *conta, *modalidade;
    std::vector<Campo> campos;
  } casos[] = {
      {"9302",
       "2002",
       "9201",
       {{2, 'A', 21, "00103344X0000005566778 JOSE CARLOS PEREIRA           "},
        {2, 'A', 94, "21122026"},
        {3, 'B', 18, "100012345678909"}}},
      {"9301",
       "2001",
       "9204",
       {{2, 'J', 18, "23791123400001250000452090000001234500123450EMBALAGENS PAULISTA S.A."},
        {2, 'J', 145, "21122026"},
        {3, 'J', 18, "522"},
        {3, 'J', 76, "2023456789000104EMBALAGENS PAULISTA S.A."}}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.modalidade);
    ASSERT_EQ(RunHost({"sql", db,
                       QString("INSERT INTO KAPRO_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, "
                               "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, NUMERO_PAGAMENTO, "
                               "DATA_PAGAMENTO, REMESSA_PIX) VALUES (%1, 1, %2, 7, "
                               "TO_DATE('21/12/2026', 'DD/MM/YYYY'), 0)")
                           .arg(caso.run, caso.conta)})
                  .code,
              0);
    ASSERT_EQ(
        RunHost({"sql", db,
                 QString("INSERT INTO KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO "
                         "(SEQUENCIAL_ITEM_PAGAMENTO, SEQUENCIAL_PAGAMENTO, "
                         "SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, VALOR_PAGAMENTO) "
                         "SELECT %1, %1, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
                         "VALOR FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE "
                         "WHERE ID_TITULO_PAGAR_MODALIDADE = %2")
                     .arg(caso.run, caso.modalidade)})
            .code,
        0);
    const Result r = RunHost({"pagamento", db, caso.run, "--dir", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(r.out.trimmed().split("\n").back());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("PECUARIA BOA VISTA"));  // the titles' own supplier
    QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.takeLast(), "");
    ASSERT_EQ(linhas.size(), 6);  // header, batch header, two details, batch trailer, trailer
    for (QByteArray& l : linhas) {
      ASSERT_TRUE(l.endsWith('\r'));
      l.chop(1);
      EXPECT_EQ(l.size(), 240);
    }
    for (const Campo& c : caso.campos) {
      SCOPED_TRACE(c.valor);
      const QByteArray& l = linhas[c.linha];
      EXPECT_EQ(l.mid(7, 1) + l.mid(13, 1), QByteArray("3") + c.segmento);
      EXPECT_EQ(l.mid(c.posicao - 1, qstrlen(c.valor)), c.valor);
    }
    EXPECT_EQ(RunHost({"sql", db,
                       QString("select SITUACAO from KAPRO_FIN.PAGAMENTO_ELETRONICO "
                               "where SEQUENCIAL_PAGAMENTO = %1")
                           .arg(caso.run)})
                  .out,
              "SITUACAO\nE\n");
  }
}

// Runs a tool of the machine (poppler, zbar) and returns what it prints.
QString Ferramenta(const QString& programa, const QStringList& args) {
  QProcess process;
  process.start(programa, args);
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The demo boletos of banks 001, 237, 341, 756 and 104 into one PDF: per title the code and the
// digitable line; the PDF's text shows them and a bar-code reader gets the same 44 digits back
// from each page rendered at 300 dpi, and the stored PIX text from the Itaú boleto's QR code.
TEST_F(HostTest, BoletoWritesTheDemoTitlesIntoOnePdfWhoseBarCodesScan) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString pdf = dir.filePath("boletos.pdf");
  const QStringList titulos = {"3101", "3102", "3103", "3104", "3105"};
  Result r = RunHost(QStringList{"boleto", db} + titulos + QStringList{"--pdf", pdf});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList linhas = r.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 7);
  EXPECT_EQ(linhas.first(), QString::fromUtf8("#título\tcódigo de barras\tlinha digitável"));
  EXPECT_EQ(linhas.last(), "gravado " + pdf);
  const QString texto = Ferramenta("pdftotext", {"-layout", pdf, "-"});
  for (int i = 0; i < titulos.size(); ++i) {
    const QStringList campos = linhas[i + 1].split('\t');
    ASSERT_EQ(campos.size(), 3) << linhas[i + 1].toStdString();
    EXPECT_EQ(campos[0], titulos[i]);
    EXPECT_EQ(campos[1].size(), 44);
    EXPECT_TRUE(texto.contains(campos[2])) << campos[2].toStdString();
    const QString png = dir.filePath(QString("pagina%1").arg(i + 1));
    Ferramenta("pdftoppm", {"-r", "300", "-gray", "-png", "-f", QString::number(i + 1), "-l",
                            QString::number(i + 1), "-singlefile", pdf, png});
    const QStringList lidos =
        Ferramenta("zbarimg", {"--quiet", "--raw", png + ".png"}).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lidos.contains(campos[1])) << titulos[i].toStdString();
    if (titulos[i] == "3103") {
      EXPECT_EQ(lidos.count(lidos.first()), 2);  // payer's receipt and ficha de compensação
      EXPECT_TRUE(lidos.first().startsWith("00020101021226590014br.gov.bcb.pix"))
          << lidos.first().toStdString();
    }
  }
  for (const char* fixo :
       {"001-9", "237-2", "341-7", "756-0", "104-0", "SAC CAIXA",
        "Conceder abatimento de R$ 10,50 para pagamento até 31/03/2027",
        // Title 3104's discount is 5 % of its 315,60 until 05/04/2027.
        "Conceder desconto de R$ 15,78 para pagamento até 05/04/2027",
        "Não receber após 30 dias do vencimento", "CPF: 123.456.789-09",
        "Local de Pagamento (Pagável preferencialmente em qualquer Agência SICOOB)"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(fixo))) << fixo;

  // One picture per boleto in the folder.
  r = RunHost({"boleto", db, "3104", "3105", "--png", dir.path()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList comImagem = r.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(comImagem.size(), 3) << r.out.toStdString();
  EXPECT_EQ(comImagem.first(),
            QString::fromUtf8("#título\tcódigo de barras\tlinha digitável\timagem"));
  for (const QString& linha : comImagem.mid(1)) {
    const QStringList campos = linha.split('\t');
    ASSERT_EQ(campos.size(), 4);
    EXPECT_TRUE(campos[3].startsWith(dir.path() + "/Tit"));
    EXPECT_TRUE(Ferramenta("zbarimg", {"--quiet", "--raw", campos[3]}).contains(campos[1]));
  }
  // A title that does not exist writes nothing.
  const QString outro = dir.filePath("outro.pdf");
  r = RunHost({"boleto", db, "3101", "99999", "--pdf", outro});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("Título a receber não encontrado: 99999")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(outro));
  EXPECT_EQ(RunHost({"boleto", db, "3101"}).code, 2);
}

// A title that exists but lacks what its boleto is made of is named with what it lacks.
TEST_F(HostTest, BoletoNamesWhatAStoredTitleLacks) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  for (const char* sql : {"UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237 WHERE "
                          "SEQUENCIAL_TITULO_RECEBER = 5205",
                          "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 3999 "
                          "WHERE SEQUENCIAL_TITULO_RECEBER = 3102"})
    ASSERT_EQ(RunHost({"sql", db, sql}).code, 0) << sql;
  const struct {
    const char* titulo;
    const char* mensagem;
  } casos[] = {
      {"5204", "O título a receber 5204 (4920/1) não tem banco nem conta corrente de cobrança."},
      {"5205", "O título a receber 5205 (4921/1) do banco 237 não tem conta corrente de cobrança."},
      {"3102",
       "A conta corrente de cobrança 3999 do título a receber 3102 (3102/01) não foi encontrada."},
      {"99999", "Título a receber não encontrado: 99999"},
  };
  const QString pdf = dir.filePath("nada.pdf");
  for (const auto& caso : casos) {
    const Result r = RunHost({"boleto", db, "3101", caso.titulo, "--pdf", pdf});
    EXPECT_EQ(r.code, 1) << caso.titulo;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("erp-host: ") + QString::fromUtf8(caso.mensagem)))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf)) << caso.titulo;
  }
}

// The boleto output and issuing are compiled into the libraries, not into the host.
TEST(HostProgram, HoldsNoBoletoOutputOrIssuingCode) {
  QProcess nm;
  nm.start("nm", {"-C", "--defined-only", KAPRO_HOST_EXE});
  ASSERT_TRUE(nm.waitForFinished(60000));
  ASSERT_EQ(nm.exitCode(), 0);
  const QString simbolos = QString::fromUtf8(nm.readAllStandardOutput());
  EXPECT_TRUE(simbolos.contains("kapro::host::Run")) << "the host keeps its symbols";
  for (const char* nome : {"kapro::PdfBoletos::", "kapro::TF_eDocImpressaoBoleto::"})
    EXPECT_FALSE(simbolos.contains(nome)) << nome;
}

// The 44-digit bar code a digitable line stands for, and whether its general check digit
// (modulo 11 over the other 43 digits, weights 2 to 9) is right.
QString CodigoDaLinha(QString linha) {
  linha.remove(' ').remove('.');
  if (linha.size() != 47) return {};
  return linha.mid(0, 4) + linha.mid(32, 1) + linha.mid(33, 14) + linha.mid(4, 5) +
         linha.mid(10, 10) + linha.mid(21, 10);
}
bool DigitoGeralCerto(const QString& codigo) {
  const QString sem = codigo.left(4) + codigo.mid(5);
  int soma = 0, peso = 2;
  for (int i = sem.size() - 1; i >= 0; --i) {
    soma += sem[i].digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = 11 - soma % 11;
  const int dv = resto == 0 || resto == 10 || resto == 11 ? 1 : resto;
  return codigo[4].digitValue() == dv;
}

TEST_F(HostTest, EmitirBoletosIssuesStoresAndReprintsTheDemoTitles) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString pdf = dir.filePath("emitidos.pdf");
  const QStringList titulos = {"9101", "9102", "9103", "9104", "9105", "9106"};
  Result r =
      RunHost(QStringList{"emitir-boletos", db} + titulos + QStringList{"--pdf", pdf, "--email"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();  // 9106, below its species' minimum, too
  const QStringList linhas = r.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 9) << r.out.toStdString();
  EXPECT_EQ(linhas[0],
            QString::fromUtf8("#título\tnúmero\tnosso número\tlinha digitável\tsituação\tmotivo"));
  EXPECT_EQ(linhas[7], "gravado " + pdf);
  EXPECT_EQ(linhas[8], QString::fromUtf8(
                           "6 boleto(s) gerado(s), 0 reaproveitado(s), 0 título(s) recusado(s)."));
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("ATENÇÃO! Conta Corrente em Homologação!")));
  for (int i = 0; i < 6; ++i) {
    const QStringList campos = linhas[i + 1].split('\t');
    ASSERT_EQ(campos.size(), 6) << linhas[i + 1].toStdString();
    EXPECT_EQ(campos[0], titulos[i]);
    EXPECT_EQ(campos[4], "emitido");
    const QString codigo = CodigoDaLinha(campos[3]);
    EXPECT_TRUE(DigitoGeralCerto(codigo)) << campos[3].toStdString();
    const QString png = dir.filePath(QString("emitido%1").arg(i + 1));
    Ferramenta("pdftoppm", {"-r", "300", "-gray", "-png", "-f", QString::number(i + 1), "-l",
                            QString::number(i + 1), "-singlefile", pdf, png});
    EXPECT_TRUE(Ferramenta("zbarimg", {"--quiet", "--raw", png + ".png"}).contains(codigo))
        << titulos[i].toStdString();
  }
  EXPECT_EQ(RunHost({"sql", db,
                     "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                     "WHERE SEQUENCIAL_TITULO_RECEBER BETWEEN 9101 AND 9106"})
                .out.split('\n', Qt::SkipEmptyParts)
                .last(),
            "6");
  // A second run reprints the stored boletos with the same numbers and lines.
  r = RunHost({"emitir-boletos", db, "9101", "9102"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList de_novo = r.out.split('\n', Qt::SkipEmptyParts);
  for (int i = 1; i < 3; ++i)
    EXPECT_EQ(de_novo[i], QString(linhas[i]).replace("emitido", "reaproveitado"));
}

// A failed connection of the library is reported once (the export after it ends silently) and
// the run ends normally.
TEST_F(HostTest, AFailedConnectionIsShownOnceByAFormExport) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString png = dir.filePath("erro.png");
  const Result r =
      RunHost({"call", db, "Bancora", "Ex_F_ArquivoRemessa", "--screenshot", png}, "ERRADA");
  EXPECT_FALSE(r.crashed);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.toStdString(), ("gravado " + png + "\n").toStdString());
}

TEST_F(HostTest, ADisplayThatCannotBeOpenedIsReportedWithoutACrash) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  QProcess process;
  process.setProcessEnvironment(HostEnvironment("R0LE-HOST-TESTE", {}, ":987"));
  process.start(KAPRO_HOST_EXE, {"call", db, "Bancora", "SetEmpresa", "2"});
  ASSERT_TRUE(process.waitForFinished(60000));
  const Result r = Finished(process);
  EXPECT_FALSE(r.crashed);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("erp-host: não foi possível abrir a tela :987"))
      << r.err.toStdString();
}

// An X server of the test's own (Xvfb), and the windows on it closed as a person would
// (the window manager's WM_DELETE_WINDOW message).
class XDisplay {
 public:
  XDisplay() {
    server_.setProgram("Xvfb");
    server_.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    server_.start();
    if (!server_.waitForStarted(10000)) return;
    // A loaded machine can take long to bring the server up: its display number comes when it is.
    QDeadlineTimer ready(60000);
    while (!server_.canReadLine() && !ready.hasExpired() && server_.state() == QProcess::Running)
      server_.waitForReadyRead(200);
    const QString number = QString::fromUtf8(server_.readLine()).trimmed();
    if (!number.isEmpty()) name_ = ":" + number;
  }
  ~XDisplay() {
    if (connection_) xcb_disconnect(connection_);
    server_.terminate();
    server_.waitForFinished(10000);
  }
  const QString& Name() const { return name_; }

  // Asks every window shown to close; returns how many windows were seen for the first time
  // since the last call of Forget (window ids are reused by the next program).
  void Forget() { closed_.clear(); }
  int CloseWindows() {
    if (!connection_) {
      connection_ = xcb_connect(name_.toUtf8().constData(), nullptr);
      protocols_ = Atom("WM_PROTOCOLS");
      delete_ = Atom("WM_DELETE_WINDOW");
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr), &free);
    int seen = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int k = 0; tree && k < xcb_query_tree_children_length(tree.get()); ++k) {
      const xcb_window_t window = children[k];
      std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
          xcb_get_window_attributes_reply(connection_,
                                          xcb_get_window_attributes(connection_, window), nullptr),
          &free);
      if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      if (closed_.insert(window).second) ++seen;
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = window;
      message.type = protocols_;
      message.data.data32[0] = delete_;
      message.data.data32[1] = XCB_CURRENT_TIME;
      xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection_);
    return seen;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name),
            nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  QProcess server_;
  QString name_;
  xcb_connection_t* connection_ = nullptr;
  xcb_atom_t protocols_ = XCB_ATOM_NONE, delete_ = XCB_ATOM_NONE;
  std::set<xcb_window_t> closed_;
};

// On a real display a modeless form export runs until its form is closed, and the program
// then ends; a failed connection shows one error there too.
TEST_F(HostTest, OnARealDisplayTheCallEndsWhenItsFormsAreClosed) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  XDisplay display;
  ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  for (const char* role : {"R0LE-HOST-TESTE", "ERRADA"}) {
    SCOPED_TRACE(role);
    display.Forget();
    QProcess process;
    process.setProcessEnvironment(HostEnvironment(role, {}, display.Name()));
    process.start(KAPRO_HOST_EXE, {"call", db, "Bancora", "Ex_F_ArquivoRemessa"});
    ASSERT_TRUE(process.waitForStarted(10000));
    int windows = 0;
    for (int k = 0; k < 300 && !process.waitForFinished(100); ++k)
      windows += display.CloseWindows();
    ASSERT_EQ(process.state(), QProcess::NotRunning) << "erp-host still runs";
    const Result r = Finished(process);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(windows, 1) << "the list form, or the connection's error";
  }
}

TEST(FormCapture, SavesEachFormAsPngAndClosesIt) {
  EnsureApp();
  QTemporaryDir dir;
  FormCapture capture(dir.filePath("erro.png"));
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) { capture(w); });
  TF_Erro form;
  ui::ShowModal(&form);
  ui::ShowModal(&form);
  EXPECT_EQ(capture.Saved(), (QStringList{dir.filePath("erro.png"), dir.filePath("erro-2.png")}));
  const QImage picture(dir.filePath("erro.png"));
  EXPECT_EQ(picture.size(), QSize(479, 208));
  EXPECT_FALSE(form.isVisible());
}

// One return file of each bank layout family, imported by erp-host through the demo account
// of its importer: each detail becomes a row of its title.
TEST_F(HostTest, RetornoImportsAFileOfEachBankFamily) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  for (const teste::RetornoExemplo& e : teste::RetornosDeExemplo()) {
    SCOPED_TRACE(e.familia);
    const teste::ContaRetorno& c = teste::ContaDoImportador(e.exportacao);
    QFile arquivo(dir.filePath(QString::fromStdString(e.familia) + ".ret"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(e.bytes.data(), static_cast<qint64>(e.bytes.size()));
    arquivo.close();
    const Result r =
        RunHost({"retorno", db, arquivo.fileName(), "--conta", QString::number(c.conta, 'f', 0)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("retorno ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("2 linha(s) importada(s)\t0 linha(s) com erro"))
        << r.out.toStdString();
    const QString titulo = QString::number(teste::Titulo(c, 1), 'f', 0);
    EXPECT_TRUE(r.out.contains(QRegularExpression("\nlinha\t2\t6\t[^\t]*\t" + titulo + "\t")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(
        "#linha\tlinha do arquivo\tocorrência\tnosso número\ttítulo\tvalor pago\tsituação\t"
        "observação\n")))
        << r.out.toStdString();
  }
}
// The whole road of a hand-written return of the demo's account 10 (titles 1001 paid 1,480.50
// of 1,500.50, 1002 written off, 1003 paid 1,000.00 of 3,210.40; the demo company accepts what
// the bank paid, the difference a discount): erp-host imports and processes it, every title
// and the account end as worked out by hand, and another copy of the file is refused.
TEST_F(HostTest, RetornoProcessarPostsAHandWrittenReturnOnce) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  QStringList copias;
  for (const char* pasta : {"a", "b"}) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(pasta));
    copias << dir.filePath(QString(pasta) + "/CB281226.RET");
    ASSERT_TRUE(QFile::copy(KAPRO_SOURCE_DIR "/tests/collection/fixtures/retorno_liquidacoes.ret",
                            copias.back()));
  }
  Result r = RunHost({"retorno", db, copias[0], "--conta", "10", "--processar"});
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("processado\t3 linha(s) postada(s)\t0 rejeitada(s)"))
      << r.out.toStdString();
  // 1001 and 1003 paid and settled, 1002 written off and still open.
  EXPECT_TRUE(r.out.contains(
      QString::fromUtf8("#postado\ttítulo\tocorrência\tvalor pago\tliquidado\tmotivo\n"
                        "postado\t1001\t6\t1.480,50\tSim\t\npostado\t1002\t9\t0,00\tNão\t\n"
                        "postado\t1003\t6\t1.000,00\tSim\t\n")))
      << r.out.toStdString();
  const QString titulos =
      "SELECT SEQUENCIAL_TITULO_RECEBER AS T, "
      "TO_CHAR(ROUND((VALOR - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0)) * 100)) AS ABERTO, "
      "TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') AS BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER IN (1001, 1002, 1003) ORDER BY 1";
  const QString movimentos =
      "SELECT TO_CHAR(ROUND(VALOR * 100)) AS CENTAVOS, TO_CHAR(DATA, 'DD/MM/YYYY') AS DIA, "
      "SEQUENCIAL_CONTA_CORRENTE AS CONTA FROM KAPRO_FIN.MOVIMENTO_BANCARIO "
      "WHERE ORIGEM = 'R' ORDER BY 1";
  const QString esperadoTitulos =
      "T\tABERTO\tBAIXA\n1001\t0\t28/12/2026\n1002\t25000\t\n1003\t0\t28/12/2026\n";
  const QString esperadoMovimentos =
      "CENTAVOS\tDIA\tCONTA\n100000\t28/12/2026\t10\n148050\t28/12/2026\t10\n";
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, esperadoTitulos);
  EXPECT_EQ(RunHost({"sql", db, movimentos}).out, esperadoMovimentos);

  r = RunHost({"retorno", db, copias[1], "--conta", "10", "--processar"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE((r.out + r.err).contains("Este arquivo já foi importado no retorno"))
      << r.out.toStdString();
  EXPECT_EQ(RunHost({"sql", db, titulos}).out, esperadoTitulos);
  EXPECT_EQ(RunHost({"sql", db, movimentos}).out, esperadoMovimentos);
}

// The billing desk bills the demo's load list 3402 as a confirming user: its two invoices with
// the ICMS of group 4001 (12 %, base less 10 %) and their titles; the load list billed, a second
// run fails saying so.
TEST_F(HostTest, FaturarBillsTheDemoLoadListOnceWithItsTaxesAndTitles) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  Result r = RunHost({"faturar", db, "3402"});
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  QStringList notas, titulos;
  for (const QString& l : r.out.split('\n')) {
    const QStringList c = l.split('\t');
    if (c.first() == "nota") notas << c.mid(4).join('|');
    if (c.first() == "titulo") titulos << c.last();
  }
  // 340201: 300 kg x 18,90 + 10 x 45,00 = 6.120,00; base 5.508,00; ICMS 660,96. 340202: 12 x
  // 45,00 = 540,00; base 486,00; ICMS 58,32. Order, products, discount, base, ICMS, ST, IPI, total.
  EXPECT_EQ(notas, (QStringList{"340201|6.120,00|0,00|5.508,00|660,96|0,00|0,00|6.120,00",
                                "340202|540,00|0,00|486,00|58,32|0,00|0,00|540,00"}));
  EXPECT_EQ(titulos, (QStringList{"3.060,00", "3.060,00", "540,00"}));
  // Each kind of line under a header naming its columns.
  EXPECT_TRUE(r.out.contains(QString::fromUtf8(
      "#nota\tsequencial\tnúmero\tsérie\tpedido\tprodutos\tdesconto\tbase ICMS\tICMS\t"
      "ICMS ST\tIPI\ttotal\nnota\t")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(
      QString::fromUtf8("\n#titulo\tnota\tsequencial\tnúmero\tvencimento\tvalor\ntitulo\t")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("romaneio 3402 faturado"));
  EXPECT_TRUE(r.err.contains("Confirma a geração do Faturamento ?"));
  r = RunHost({"faturar", db, "3402"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("erp-host: Romaneio 3402 já faturado.")) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains("nota\t")) << r.out.toStdString();
}

// The host's form entry opens each form a library registers by its class name, with the keys
// its opener hands over, and saves it; Qt's platform plugin adds nothing to standard error.
TEST_F(HostTest, AbrirOpensEachRegisteredFormAsItsOpenerDoes) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString arquivo = dir.filePath("CB281226.RET");
  ASSERT_TRUE(QFile::copy(KAPRO_SOURCE_DIR "/database/demo/CB281226.RET", arquivo));
  ASSERT_EQ(RunHost({"retorno", db, arquivo, "--conta", "10"}).code, 0);
  const QString retorno =
      RunHost({"sql", db, "select max(SEQUENCIAL_RETORNO) R from KAPRO_FIN.RETORNO"})
          .out.split('\n')
          .value(1);
  ASSERT_FALSE(retorno.isEmpty());
  {
    const Result r = RunHost({"abrir", db, "Finarel", "TF_Titulo_Receber_Novo_Detalhe",
                              "SEQUENCIAL_TITULO_RECEBER=99999", "--offscreen"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("o título a receber 99999")) << r.err.toStdString();
  }
  // The managers ask the e-document server for their certificate as they show: a local one
  // answers, and the demo's company is pointed at it.
  edoc::ServidorEdocLocal edoc;
  ApontaServidorEdoc(edoc.Porta());
  struct Case {
    QStringList args;
    QSize minimo;
  };
  const Case cases[] = {
      {{"Finarel", "TF_Titulo_Receber_Novo_Detalhe", "SEQUENCIAL_TITULO_RECEBER=5101"}, {600, 400}},
      {{"Finarel", "TF_Impressao_Cheque_Zamtro"}, {400, 300}},
      {{"Bancora", "TF_ArquivoRemessaDetalhe", "SEQUENCIAL_REMESSA=900"}, {400, 300}},
      {{"Bancora", "TF_ArquivoRetornoDetalhe", "SEQUENCIAL_RETORNO=" + retorno, "CODIGO_EMPRESA=1"},
       {400, 300}},
      // A settlement line of the demo's cheque type (a code of four digits).
      {{"Finarel", "TF_Recebimento_Titulo_Cheque", "CODIGO_CLIENTE=100"}, {600, 400}},
      // The manager stays alive after its call: LibExit frees it before the library goes.
      {{"Vendrix", "TF_eDoc", "CODIGO_EMPRESA=1", "ID_NOTA_FISCAL=0", "SEQUENCIAL_ROMANEIO=4200"},
       {600, 400}},
      // The manager on the NFS-e tab over the demo's service invoices.
      {{"Vendrix", "TF_eDoc_NFSe", "CODIGO_EMPRESA=1", "NOTAS=4251,4252,4253,4254"}, {600, 400}},
      // The manager on the CT-e tab over the demo's closed CT-e.
      {{"Vendrix", "TF_eDoc_CTeServidor", "CODIGO_EMPRESA=1", "CTE=0"}, {600, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const QString png = dir.filePath(c.args[1] + ".png");
    const Result r = RunHost(QStringList{"abrir", db} + c.args + QStringList{"--screenshot", png});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "gravado " + png + "\n");
    EXPECT_FALSE(r.err.contains("This plugin does not support")) << r.err.toStdString();
    const QImage picture(png);
    EXPECT_GE(picture.width(), c.minimo.width());
    EXPECT_GE(picture.height(), c.minimo.height());
  }
}

// Without a display nobody answers a window: it is written to standard error with its text
// and closed, and the command fails, instead of waiting forever.
TEST_F(HostTest, WithoutADisplayEveryWindowFailsFastWithItsText) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  const QString arquivo = dir.filePath("CB281226.RET");
  ASSERT_TRUE(QFile::copy(KAPRO_SOURCE_DIR "/database/demo/CB281226.RET", arquivo));
  struct Case {
    QStringList args;
    QString role;
    const char* message;
  };
  const Case cases[] = {
      {{"remessa", db, "900", "--dir", dir.path()}, "", "sem senha do papel"},
      {{"remessa", db, "900", "--dir", dir.path()}, "ERRADA", "senha inválida para o papel"},
      {{"retorno", db, arquivo, "--conta", "10"}, "", "sem senha do papel"},
      {{"retorno", db, arquivo, "--conta", "10"}, "ERRADA", "senha inválida para o papel"},
      // Offscreen without --offscreen: nobody sees the list form.
      {{"call", db, "Bancora", "Ex_F_ArquivoRemessa"},
       "R0LE-HOST-TESTE",
       "sem tela para responder \"Arquivo de Remessa"},
      {{"abrir", db, "Bancora", "TF_ArquivoRemessaDetalhe", "SEQUENCIAL_REMESSA=900"},
       "R0LE-HOST-TESTE",
       "sem tela para responder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString() + " / " + c.role.toStdString());
    QProcess process;
    process.setProcessEnvironment(HostEnvironment(c.role));
    process.start(KAPRO_HOST_EXE, c.args);
    ASSERT_TRUE(process.waitForFinished(30000)) << "erp-host waits";
    const Result r = Finished(process);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    process.kill();
  }
  // Nothing was generated meanwhile.
  EXPECT_EQ(RunHost({"sql", db,
                     "select count(*) N from KAPRO_FIN.REMESSA where SEQUENCIAL_REMESSA = 900 "
                     "and DATA_ENVIO is not null"})
                .out,
            "N\n0\n");
}

// Finarel and Vendrix get the session as the client hands it over: logged on with the role
// and the company selected (through the shared handle the library sees the same session); a
// role password the database refuses is not handed over. Bancora gets the same session.
// The session's current company.
double Empresa(db::Connection& session) {
  return session.SelectValue("select KAPRO.PKG_KAPRO.GET_EMPRESA from dual").AsFloat();
}

TEST_F(HostTest, TheSessionHandedToFinarelHasTheRoleAndTheCompany) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  Result r = RunHost({"call", db, "Finarel", "ex_titulo_receber", "--offscreen"}, "ERRADA");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("senha inválida para o papel")) << r.err.toStdString();

  EnsureApp();
  setenv("KAPRO_ROLE_PASSWORD", "R0LE-HOST-TESTE", 1);
  SessionOptions options;
  options.database = db.toStdString();
  options.user = "DEMO";
  options.password = db::testing::kDemoPassword;
  options.company = "2";
  auto session = OpenSession(options.database, options.user, options.password);
  auto finarel = HostLibrary::Load(
      HostLibrary::Resolve("Finarel", QFileInfo(KAPRO_HOST_EXE).absolutePath().toStdString()));
  EntregaSessao(*finarel, *session, options);
  EXPECT_EQ(Empresa(*session), 2);
  EXPECT_EQ(
      session->SelectValue("select count(*) from KAPRO.KAPRO_session where name like '*BDE*%'")
          .AsInteger(),
      0)
      << "the library consumed the session rows";
  // A session that took the role proved its password once; one the database refused the role
  // is not handed over.
  setenv("KAPRO_ROLE_PASSWORD", "ERRADA", 1);
  auto recusada = OpenSession(options.database, options.user, options.password);
  options.company = "3";
  EXPECT_THROW(EntregaSessao(*finarel, *recusada, options), Exception);
  EXPECT_EQ(Empresa(*session), 2);
  unsetenv("KAPRO_ROLE_PASSWORD");
  finarel->FindAs<void (*)()>("LibExit")();
  // Bancora works on the same session: its default company is selected there.
  auto bancora = HostLibrary::Load(
      HostLibrary::Resolve("Bancora", QFileInfo(KAPRO_HOST_EXE).absolutePath().toStdString()));
  options.company = "6";
  EntregaSessao(*bancora, *session, options);
  EXPECT_EQ(Empresa(*session), 6);
  bancora->FindAs<void (*)()>("LibExit")();
}

// A form whose close question the offscreen answer ("No") keeps open still goes after its
// picture: its modal loop ends, and the question is saved as the next picture.
TEST(FormCapture, AFormThatRefusesToCloseStillGoes) {
  EnsureApp();
  QTemporaryDir dir;
  FormCapture capture(dir.filePath("nota.png"));
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) { capture(w); });
  ui::Form form;
  form.resize(200, 100);
  int perguntas = 0;
  form.OnCloseQuery = [&](bool& podeFechar) {
    ++perguntas;
    podeFechar =
        ui::MessageDlg("Deseja realmente sair?", ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
  };
  EXPECT_EQ(form.ShowModal(), ui::ModalResult::Cancel);
  EXPECT_EQ(perguntas, 1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(capture.Saved(), (QStringList{dir.filePath("nota.png"), dir.filePath("nota-2.png")}));
}

TEST(FormCapture, APictureThatCannotBeSavedIsReported) {
  EnsureApp();
  QTemporaryDir dir;
  FormCapture capture(dir.filePath("nada/erro.png"));
  QWidget window;
  window.resize(100, 100);
  window.show();
  capture(&window);
  EXPECT_TRUE(capture.Saved().isEmpty());
  EXPECT_EQ(capture.Failed(), QStringList{dir.filePath("nada/erro.png")});
  EXPECT_FALSE(window.isVisible());
}

// Qt's own dialogs speak the system's language.
TEST(QtTranslations, QtsOwnTextsArePortuguese) {
  EnsureApp();
  TraduzQt(*qApp);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Procurar em:");
}

// A demo note in typing sent as the server-mode manager sends it, through the local e-document
// server: the key, the server's answer, the authorisation stored with the note's text and XML;
// a note that does not exist is named and fails the run.
TEST_F(HostTest, NfeEnviarSendsEachNoteThroughTheLocalServerAndStoresItsSituation) {
  ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
  edoc::ServidorEdocLocal edoc;
  ApontaServidorEdoc(edoc.Porta());
  const Result r = RunHost({"nfe", db, "4201", "--enviar"});
  EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  const QStringList partes = r.out.trimmed().split(' ');
  ASSERT_GE(partes.size(), 4) << r.out.toStdString();
  EXPECT_EQ(partes[0], "4201");
  EXPECT_TRUE(QRegularExpression("^\\d{44}$").match(partes[1]).hasMatch())
      << partes[1].toStdString();
  EXPECT_EQ(partes[2], "100") << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith(" situacao A\n")) << r.out.toStdString();
  const Result guardada = RunHost(
      {"sql", db,
       "SELECT SITUACAO, CHAVE_ACESSO, CASE WHEN ARQUIVO_TX2 LIKE '%INCLUIR%' THEN 1 ELSE 0 END T, "
       "CASE WHEN ARQUIVO_NFE IS NULL THEN 0 ELSE 1 END X, CASE WHEN NUMERO_PROTOCOLO IS NULL "
       "THEN 0 ELSE 1 END P FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"});
  EXPECT_EQ(guardada.out.split('\n').value(1), "A\t" + partes[1] + "\t1\t1\t1")
      << guardada.out.toStdString();

  const Result falta = RunHost({"nfe", db, "999", "--enviar"});
  EXPECT_EQ(falta.code, 1);
  EXPECT_EQ(falta.out, "999 falha: não há NF-e 999\n");
}

}  // namespace
}  // namespace kapro::host
