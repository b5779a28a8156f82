// Loads the real shared libraries with dlopen, hands them a database as the host does (with
// KAPRO_TEST_ON_SERVER=1 one of its own on the server) and calls their exports.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <set>

#include "database/loader.h"
#include "host/library.h"
#include "host/session.h"
#include "platform/ui/modal.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::host {
namespace {

// The databases are created with this role password and SetUp puts the same value in
// KAPRO_ROLE_PASSWORD, so a test can provoke a wrong role password by changing the environment
// alone.
constexpr const char* kRole = "R0LEDETESTE42";
constexpr const char* kPassword = db::testing::kDemoPassword;

using SyncFn = void (*)(void*, void*, void*);
using SyncXEFn = void (*)(void*, void*, const char*);
using SetEmpresaFn = void (*)(double);
using ExitFn = void (*)();

// One window that no test had scripted. The text is filled for a QMessageBox only and stays empty
// for other forms.
struct Seen {
  QString name, text;
};

// The order of the members matters: the initializer of path uses dir and server, so both must be
// declared before it. Destruction runs in reverse, so the session closes before the server
// database and the temporary folder go.
struct LibsTest : ::testing::Test {
  QTemporaryDir dir;
  std::unique_ptr<db::testing::TestDatabase> server;  // on a server: its database
  std::string path = db::testing::LoaderTarget(dir.filePath("kapro.db").toStdString(), server);
  std::unique_ptr<db::Connection> session;
  SessionOptions options;
  std::vector<Seen> seen;  // windows the libraries showed
  std::unique_ptr<ui::ModalRunner> runner;

  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals of this function.
    static int argc = 1;
    static char name[] = "libs_test";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process. It is created once and never deleted here, so
    // it serves every suite that follows.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }

  void SetUp() override {
    setenv("KAPRO_ROLE_PASSWORD", kRole, 1);
    database::CreateOptions create;
    create.RolePassword = kRole;
    create.DemoPassword = kPassword;
    // The database, with its role and demo user, must exist before the logon below. The options
    // repeat the same logon data, because the libraries get theirs from them and not from this
    // session.
    database::testing::CreateTestDatabase(path, create);
    session = database::OpenDatabase({path, "DEMO", kPassword, "", false, 5000});
    options.database = path;
    options.user = "DEMO";
    options.password = kPassword;
    runner = std::make_unique<ui::ModalRunner>();
    // Answers the windows no test scripted with Then: each is noted and closed, so an unexpected
    // modal window does not hang the run. An empty seen at the end of a test therefore means that
    // no such window appeared.
    runner->SetFallback([this](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      seen.push_back({w->objectName(), box ? box->text() : QString()});
      ui::CloseWindow(w);
    });
  }
  // The environment belongs to the process, so a value left here would reach the tests that run
  // next.
  void TearDown() override { unsetenv("KAPRO_ROLE_PASSWORD"); }

  // The tests pass names in either case ("bancora", "Bancora"); Resolve turns them into the path
  // of the file. The caller owns the library.
  std::unique_ptr<HostLibrary> Load(const char* name) {
    return HostLibrary::Load(HostLibrary::Resolve(name, KAPRO_LIB_DIR));
  }
  // In LIKE the asterisks are plain characters and only the last % is a wildcard, so this counts
  // the rows whose name begins with *BDE*.
  Variant SessionRows() {
    return session->SelectValue(
        "select count(*) from KAPRO.KAPRO_session where name like '*BDE*%'");
  }
  // Plays the host's part: the session rows must be written first, since DBSync reads them from
  // the session it is handed and deletes them.
  void Sync(const HostLibrary& library) {
    WriteSessionRows(*session, options);
    // The compiler cannot check an export's signature across dlopen, so SyncFn and the other
    // function types must match the libraries' definitions by hand.
    library.FindAs<SyncFn>("DBSync")(nullptr, session->NativeHandle(), nullptr);
  }
  // Makes the library's delete of the session rows fail with an application error.
  void BlockSessionDelete() {
    // RAISE(ABORT) undoes the failing DELETE, so the rows stay. An ASSERT in a helper leaves only
    // the helper: the calling test is marked failed but goes on.
    ASSERT_EQ(sqlite3_exec(static_cast<sqlite3*>(session->NativeHandle()),
                           "CREATE TRIGGER BLOQUEIA BEFORE DELETE ON KAPRO__KAPRO_SESSION BEGIN "
                           "SELECT RAISE(ABORT, 'ORA-20001: Sessão bloqueada'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
};

// Vendrix and Finarel are synchronised through DBSync, Bancora through DBSyncXE, and none offers
// the other entry. LibExit is called here without any synchronisation before it, so it must cope
// with that too.
TEST_F(LibsTest, ExportTablesListTheFrameRoutines) {
  for (const char* name : {"Vendrix", "Finarel"}) {
    auto library = Load(name);
    EXPECT_NE(library->Find("DBSync"), nullptr);
    EXPECT_NE(library->Find("LibExit"), nullptr);
    EXPECT_EQ(library->Find("DBSyncXE"), nullptr);
    EXPECT_EQ(library->Find("LibraryLoad"), nullptr) << "only the exports are visible";
    library->FindAs<ExitFn>("LibExit")();
  }
  auto bancora = Load("bancora");
  for (const char* name : {"DBSyncXE", "SetEmpresa", "LibExit", "Ex_F_ArquivoRemessa",
                           "ex_gera_remessa_cobranca_cnab240", "Ex_Host_GeraRemessa"})
    EXPECT_NE(bancora->Find(name), nullptr) << name;
  EXPECT_EQ(bancora->Find("DBSync"), nullptr);
  bancora->FindAs<ExitFn>("LibExit")();
  EXPECT_TRUE(seen.empty());
}

// The names of the rows of a library's export tables: the files its CMakeLists.txt lists under
// EXPORTS (paths relative to the library's folder).
std::set<std::string> NamesOfTheExportTables(const char* library) {
  std::set<std::string> names;
  const QDir folder(QString(KAPRO_SOURCE_DIR "/libs/%1").arg(library));
  QFile cmake(folder.filePath("CMakeLists.txt"));
  EXPECT_TRUE(cmake.open(QIODevice::ReadOnly)) << cmake.fileName().toStdString();
  // Splitting at blanks and parentheses flattens the CMake text: "EXPORTS a.cpp b.cpp)" becomes
  // the words EXPORTS, a.cpp, b.cpp.
  const QStringList words = QString::fromUtf8(cmake.readAll())
                                .split(QRegularExpression(R"re([\s()]+)re"), Qt::SkipEmptyParts);
  // indexOf gives -1 for a missing word, so 0 after the addition means there is no EXPORTS.
  const qsizetype first = words.indexOf("EXPORTS") + 1;
  EXPECT_GT(first, 0) << library << ": no EXPORTS";
  // The list ends at the first word that is not a .cpp file, such as the next CMake keyword.
  for (qsizetype k = first; k < words.size() && words[k].endsWith(".cpp"); ++k) {
    QFile file(folder.filePath(words[k]));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString source = QString::fromUtf8(file.readAll());
    const qsizetype start = source.indexOf("kExports[] = {");
    EXPECT_GE(start, 0) << file.fileName().toStdString() << ": no export table";
    // Cuts the source down to the table, up to the first closing brace at the start of a line, so
    // that similar rows elsewhere in the file are not counted.
    const QString table = source.mid(start, source.indexOf("\n};", start) - start);
    // Takes the string that opens a row: {"DBSync", gives DBSync. The raw string needs its own
    // delimiter because the pattern itself contains a parenthesis followed by a quote.
    static const QRegularExpression row(R"re(\{"([A-Za-z_]\w*)",)re");
    for (const auto& match : row.globalMatch(table)) names.insert(match.captured(1).toStdString());
  }
  return names;
}

// What the dynamic loader can find in a library file: its defined dynamic symbols.
std::set<std::string> DynamicSymbols(const QString& file) {
  QProcess nm;
  // -D reads the dynamic symbol table, and --defined-only drops the symbols the library merely
  // imports.
  nm.start("nm", {"-D", "--defined-only", file});
  EXPECT_TRUE(nm.waitForFinished(60000));
  EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
  std::set<std::string> names;
  // A defined symbol prints as address, type and name, for example "0000000000001139 T DBSync",
  // and the third field is kept. Lines with another number of fields, such as the empty last one,
  // are skipped.
  for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n'))
    if (const QStringList fields = line.split(' ', Qt::SkipEmptyParts); fields.size() == 3)
      names.insert(fields[2].toStdString());
  return names;
}

// Comparing whole sets catches both directions: a table row that was not exported and an internal
// symbol that leaked out. It needs neither database nor windows, hence no fixture.
TEST(LibraryFiles, ExportExactlyTheNamesOfTheirExportTables) {
  for (const char* library : {"vendrix", "finarel", "bancora"}) {
    SCOPED_TRACE(library);
    const std::set<std::string> table = NamesOfTheExportTables(library);
    // Guards the comparison against a parse that found next to nothing.
    EXPECT_GT(table.size(), 2u);
    EXPECT_EQ(DynamicSymbols(QString::fromStdString(HostLibrary::Resolve(library, KAPRO_LIB_DIR))),
              table);
  }
}

TEST_F(LibsTest, DBSyncTakesOverTheHostSessionAndConsumesItsRows) {
  for (const char* name : {"Vendrix", "Finarel"}) {
    SCOPED_TRACE(name);
    auto library = Load(name);
    Sync(*library);
    EXPECT_EQ(SessionRows(), 0);
    // Again: nothing to read, nothing fails.
    library->FindAs<SyncFn>("DBSync")(nullptr, session->NativeHandle(), nullptr);
    library->FindAs<ExitFn>("LibExit")();
  }
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(runner->Unscripted(), 0);
}

TEST_F(LibsTest, AFailureShowsTheErrorFormWithTheTranslatedTextAndCopiesBothTexts) {
  auto library = Load("Vendrix");
  BlockSessionDelete();
  QString memo;
  // The script must be queued before Sync, because the error form is modal and Sync returns only
  // once it is closed. The text is copied out to memo since the form is not examined afterwards.
  runner->Then([&](QWidget* w) {
    EXPECT_EQ(w->objectName(), "F_Erro");
    memo = w->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    w->findChild<QAction*>("Copiarinformaestcnicas1")->trigger();
    w->findChild<QPushButton*>("SpeedButton1")->click();
  });
  Sync(*library);
  EXPECT_TRUE(runner->Done());
  // The user sees the message without its ORA-20001 prefix; the copied technical part keeps it.
  EXPECT_EQ(memo, "Sessão bloqueada");
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(
      copied.startsWith("****** Mensagem Exibida ******\r\nSessão bloqueada\r\n\r\n"
                        "****** Mensagem Técnica ******\r\n"))
      << copied.toStdString();
  EXPECT_TRUE(copied.contains("ORA-20001: Sessão bloqueada")) << copied.toStdString();
  EXPECT_EQ(SessionRows(), 5) << "the rows stay when their delete fails";
  library->FindAs<ExitFn>("LibExit")();
  EXPECT_TRUE(seen.empty());
}

TEST_F(LibsTest, BancoraOpensItsOwnConnectionAndReportsFailuresInAMessageBox) {
  auto library = Load("Bancora");
  const auto syncXE = library->FindAs<SyncXEFn>("DBSyncXE");
  // With no session handed over, Bancora has to connect from the text alone; SetEmpresa then works
  // on that connection.
  syncXE(nullptr, nullptr, ConnectionText(options).c_str());
  library->FindAs<SetEmpresaFn>("SetEmpresa")(5);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(SessionRows(), 0) << "Bancora writes no session rows";

  // Only the role password changes. The user's logon in the text stays right, so the refusal can
  // come from the role alone.
  setenv("KAPRO_ROLE_PASSWORD", "SENHAERRADA", 1);
  syncXE(nullptr, nullptr, ConnectionText(options).c_str());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "senha inválida para o papel KAPRO_USER");

  SessionOptions missing = options;
  missing.database = dir.filePath("nao-existe.db").toStdString();
  // The right role password is restored so that the missing database is the only cause of the next
  // failure.
  setenv("KAPRO_ROLE_PASSWORD", kRole, 1);
  syncXE(nullptr, nullptr, ConnectionText(missing).c_str());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[1].text.contains("nao-existe.db")) << seen[1].text.toStdString();
  // SQLite by default creates a file it cannot find, so a failed connection must also leave no
  // empty database behind.
  EXPECT_FALSE(QFile::exists(dir.filePath("nao-existe.db")));
  library->FindAs<ExitFn>("LibExit")();
}

// Given the host's session, Bancora works on it without logging on again (the text's password
// is not proved), but only when that session is the logon of the text's user.
TEST_F(LibsTest, BancoraTakesTheHostSessionOnlyWhenItIsTheUsersLogon) {
  auto library = Load("Bancora");
  const auto syncXE = library->FindAs<SyncXEFn>("DBSyncXE");
  const auto setEmpresa = library->FindAs<SetEmpresaFn>("SetEmpresa");
  // Reads the company through the host's own session, so a change made by the library shows here
  // only if it works on that same session.
  auto empresa = [this] {
    return session->SelectValue("select KAPRO.PKG_KAPRO.GET_EMPRESA from dual").AsFloat();
  };
  session->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY :senha", {Variant(kRole)});
  SessionOptions handed = options;
  // A wrong password on purpose: a second logon would fail, so success shows that the handed
  // session was used.
  handed.password = "nao-e-a-senha";
  handed.company = "4";
  syncXE(nullptr, session->NativeHandle(), ConnectionText(handed).c_str());
  // The streamed text is evaluated only when the expectation fails, so seen[0] is not touched
  // while the vector is empty.
  EXPECT_TRUE(seen.empty()) << seen[0].text.toStdString();
  EXPECT_EQ(empresa(), 4) << "the default company selected on the host's session";
  setEmpresa(5);
  EXPECT_EQ(empresa(), 5);

  // Without a user: on a server the administrator's session, which may add a user.
  auto semLogon = database::OpenDatabase({path, "", "", "", false, 5000});
  // The user must be stored before the second case below logs on as OUTRO.
  db::SaveUser(*semLogon, "OUTRO", 7, "senha-do-outro");
  // Each case owns its connection, which keeps the raw handle given to the library valid during
  // the calls.
  struct Case {
    const char* what;
    std::unique_ptr<db::Connection> forged;
  };
  Case cases[] = {
      {"a session without the user's logon", std::move(semLogon)},
      {"another user's logon",
       database::OpenDatabase({path, "OUTRO", "senha-do-outro", "", false, 5000})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the count of one below means one message for this case.
    seen.clear();
    syncXE(nullptr, c.forged->NativeHandle(), ConnectionText(options).c_str());
    // After a refusal this must change nothing: the company stays 5, which also shows that the
    // session accepted earlier is no longer being used.
    setEmpresa(3);
    ASSERT_EQ(seen.size(), 1u) << "the refusal, once; SetEmpresa after it ends silently";
    EXPECT_EQ(seen[0].text,
              "logon negado: a sessão recebida não é o logon do usuário informado (DEMO)");
    EXPECT_EQ(empresa(), 5);
  }
  library->FindAs<ExitFn>("LibExit")();
}

TEST_F(LibsTest, ThreeLibrariesInOneProcessKeepTheirGlobalsApart) {
  auto vendrix = Load("Vendrix");
  auto finarel = Load("Finarel");
  auto bancora = Load("Bancora");
  Sync(*vendrix);
  Sync(*finarel);
  bancora->FindAs<SyncXEFn>("DBSyncXE")(nullptr, nullptr, ConnectionText(options).c_str());
  // Vendrix frees its globals; Finarel's error form and data module must be its own.
  vendrix->FindAs<ExitFn>("LibExit")();
  vendrix.reset();
  // Blocked only now, after both first synchronisations went through, so that Finarel has to show
  // its error form once Vendrix is gone.
  BlockSessionDelete();
  runner->Then([&](QWidget* w) {
    EXPECT_EQ(w->objectName(), "F_Erro");
    ui::CloseWindow(w);
  });
  Sync(*finarel);
  EXPECT_TRUE(runner->Done());
  finarel->FindAs<ExitFn>("LibExit")();
  // Bancora, synchronised before the other two shut down, must still accept calls after them.
  bancora->FindAs<SetEmpresaFn>("SetEmpresa")(2);
  bancora->FindAs<ExitFn>("LibExit")();
  EXPECT_TRUE(seen.empty());
}

// The item forms and the billed invoices' footer open on the demo with their figures as a clerk
// reads them: the places of the column, the thousands point and the decimal comma; codes as they
// are. Invoice item 500101: 10 x 50 kg at 38,50 = 1.925,00, no pauta price (0); standalone item
// 5501: 20 boxes, 100 kg at 10,00 = 1.000,00; inbound item 95001: 2.000 units at 3,20 = 6.400,00
// with IPI 320,00; order item 39011 at 68,50 = 5.856,75; load list 5001: 340,5 kg.
TEST_F(LibsTest, ItemFormsOpenWithTheirFiguresInTheBrazilianForm) {
  auto vendrix = Load("Vendrix");
  // The session with the application role, as the host hands it over.
  session->ExecSQL(std::string("SET ROLE KAPRO_USER IDENTIFIED BY ") + kRole);
  Sync(*vendrix);
  using LinhaFn = void (*)(const char*, void*);
  using AbrirFn = int (*)(const char*, const char* const*, int, LinhaFn, void*);
  const auto abrir = vendrix->FindAs<AbrirFn>("Ex_Host_Abrir");
  ASSERT_NE(abrir, nullptr);
  // Each case gives the form to open, its keys as NAME=value, and the text expected in each named
  // control.
  const struct {
    const char* form;
    std::vector<const char*> chaves;
    std::vector<std::pair<const char*, const char*>> textos;  // control, text
  } casos[] = {
      {"TF_Faturamento_Nota_Saida_Item",
       {"SEQUENCIAL_NOTA_SAIDA=5001", "SEQUENCIAL_ITEM_SAIDA=500101"},
       {{"DBEdit1", "5102"},
        {"DBEdit3", "10,000"},
        {"DBEdit4", "38,50"},
        {"DBEdit2", "50,000"},
        {"DBText1", "1.925,00"},
        {"DBText3", "0,00"}}},
      {"TF_Nota_Avulsa_Detalhe_Item",
       {"SEQUENCIAL_NOTA_SAIDA=5501", "SEQUENCIAL_ITEM_NOTA_SERVICO=5501", "ABA=0"},
       {{"edtQuantidade", "20,000"},
        {"edtPeso", "100,000"},
        {"edtUnitario", "10,00"},
        {"edtTotal", "1.000,00"}}},
      {"TF_Nota_Entrada_Detalhe_Item_Novo",
       {"SEQUENCIAL_NOTA_ENTRADA=95001", "ABA=0", "PAGINA=0"},
       {{"DBEdit18", "2101"},
        {"DBEdit13", "2.000,0000"},
        {"DBEdit3", "3,200000"},
        {"DBEdit14", "6.400,00"},
        {"DBEdit15", "320,00"},
        {"DBEditTotal", "6.400,00"}}},
      {"TF_DigitacaoPedidoDetalheProduto",
       {"SEQUENCIAL_PEDIDO=39001", "SEQUENCIAL_ITEM_PEDIDO=39011", "ABA=0"},
       {{"DBEdit3", "68,5000"}, {"DBTextTotal", "5.856,75"}}},
      {"TF_Nota_Faturada", {"SEQUENCIAL_ROMANEIO=5001"}, {{"DBText1", "340,500"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.form);
    // The script runs inside the abrir call below, while the form is open, so capturing the case
    // by reference is valid.
    runner->Then([&](QWidget* w) {
      for (const auto& [controle, texto] : c.textos) {
        SCOPED_TRACE(controle);
        QWidget* campo = w->findChild<QWidget*>(controle);
        ASSERT_NE(campo, nullptr);
        // The figures sit in line edits or in labels, depending on the form; a control of any
        // other kind counts as a failure.
        if (auto* edit = qobject_cast<QLineEdit*>(campo))
          EXPECT_EQ(edit->text().toStdString(), texto);
        else if (auto* rotulo = qobject_cast<QLabel*>(campo))
          EXPECT_EQ(rotulo->text().toStdString(), texto);
        else
          ADD_FAILURE() << "no text";
      }
      ui::CloseWindow(w);
    });
    // The callback is a plain function pointer and can capture nothing, so the vector travels
    // through the void pointer. Its first line explains a result other than 0.
    std::vector<std::string> linhas;
    EXPECT_EQ(
        abrir(
            c.form, c.chaves.data(), static_cast<int>(c.chaves.size()),
            [](const char* l, void* d) { static_cast<std::vector<std::string>*>(d)->push_back(l); },
            &linhas),
        0)
        << (linhas.empty() ? std::string() : linhas.front());
    // Proves that the form really opened and its controls were compared; a result of 0 alone would
    // not show that.
    EXPECT_TRUE(runner->Done());
  }
  vendrix->FindAs<ExitFn>("LibExit")();
}

}  // namespace
}  // namespace kapro::host
