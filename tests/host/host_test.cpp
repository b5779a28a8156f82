// The host's commands: help, init, wrong command lines, the call and its session, the partner
// stand-ins, the displays and form captures, the form entry and Qt's own texts.
#include <gtest/gtest.h>

#include "tests/host/host_fixture.h"

namespace kapro::host {
namespace host_teste {
namespace {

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
  // Without the cipher key the demo is created and the key it needs is named.
  // Run from a folder of its own: a server's components are written in the current folder.
  const QString atual = dir.filePath("atual");
  ASSERT_TRUE(QDir().mkpath(atual));
  Result r = RunHost({"init", db, "--demo"}, "R0LE-HOST-TESTE", {{"KAPRO_CIFRA_CHAVE", ""}}, atual);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(
      r.out.contains("aviso: sem chave de cifra: configure KAPRO_CIFRA_CHAVE (ou "
                     "ChaveCifra no kapro.ini) antes de emitir boletos ou remessas\n"))
      << r.out.toStdString();
  // The simulated fiscal components the demo's native manager and inbox are tried with:
  // beside a file, or named by a server's connection text.
  const QString pasta = db::testing::OnServer()
                            ? atual + "/" +
                                  QString(db).replace(QRegularExpression("[^A-Za-z0-9.-]+"), "_") +
                                  ".componentes"
                            : QFileInfo(db).absoluteFilePath() + ".componentes";
  EXPECT_TRUE(
      r.out.contains("componentes fiscais simulados: KAPRO_EDOC_PASTA_CONFIG=" + pasta + "\n"))
      << r.out.toStdString();
  for (const char* arquivo :
       {"nfeConfig.ini", "cteConfig.ini", "mdfeConfig.ini", "nfceConfig.ini"}) {
    QSettings ini(pasta + "/" + arquivo, QSettings::IniFormat);
    EXPECT_EQ(ini.value("Componente/Implementacao").toString(), "Simulado") << arquivo;
    EXPECT_EQ(ini.value("Componente/Ambiente").toString(), "2") << arquivo;  // homologation
    EXPECT_EQ(ini.value("Componente/NumeracaoAmbiente").toString(), "tpAmb") << arquivo;
    EXPECT_EQ(ini.value("Componente/DiretorioXmlDestinatario").toString(), pasta + "/xml");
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

}  // namespace
}  // namespace host_teste
}  // namespace kapro::host
