// erp-host commands timed whole by the wall clock, in a private folder removed afterwards:
// the duplicatas of one invoice printed to a text file, one page a title (1,000 and 5,000
// pages), the demo's boleto 3101 printed 2,000 times into one PDF, the demo supplier's NF-e
// imported as 500 documents of their own (the inbox's registration and the import form's save,
// each a transaction), and a command's fixed cost (its logon) on the demo database.
// Measured (Release, load average 33 to 35, runs alternated with the build before): the import
// 30 and 32 documents a second when the inbox's registration committed each of its rows (ten
// disk syncs a document), 48 and 53 with the registration one transaction (three); 94 to 167
// (load 15 to 18) with one import form per command, reset for each document; what is left is
// the three commits of a document (registration, the save, the closing check). The pages: 1,000 in
// 0.4 to 0.7 s, 5,000 in 0.6 to 0.9 s (the file is appended to). The logon (load 7 to 12, SQLite):
// Finarel, given the host's session, 0.42 to 0.50 s; Bancora 0.67 to 1.17 s when it logged on again
// from the connection text, 0.34 s on the host's session; both 0.24 to 0.31 s with the derivation
// keeping its digest states. What is left is mostly the two derivations of 600,000 iterations, the
// user's logon and the role's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/pasta_bench.h"
#include "tests/roads/nota_fornecedor.h"

extern char** environ;

namespace {

// The erp-host timed: the build's own, or the one given as the argument (another build's).
const char* host = KAPRO_HOST_EXE;

// The bench's own folder, removed at its end (std::exit included).
const std::filesystem::path& Pasta() {
  static const kapro::bench::PastaBench pasta("bench-host");
  return pasta.Caminho();
}

// Runs erp-host with its output to /dev/null; exits the bench when the command fails.
void Host(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(host)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, host, &acoes, nullptr, argv.data(), environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "erp-host %s failed\n", args.empty() ? "" : args[0].c_str());
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&acoes);
}

double Seconds(const std::vector<std::string>& args) {
  const auto inicio = std::chrono::steady_clock::now();
  Host(args);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// The titles of invoice 5001 grown to `paginas` (the demo has five).
void TitulosDaNota(const std::string& db, int paginas) {
  const std::string n = std::to_string(paginas - 5);
  Host({"sql", db,
        "insert into KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "with recursive n(k) as (select 1 union all select k + 1 from n where k < " +
            n +
            ") select 79000000 + k, 1, 5101, '5001-' || (5 + k), 'DP', DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR from n, KAPRO_FIN.TITULO_RECEBER "
            "where SEQUENCIAL_TITULO_RECEBER = 500101"});
  Host({"sql", db,
        "insert into KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) select "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER, 5001, 5001 from "
        "KAPRO_FIN.TITULO_RECEBER where SEQUENCIAL_TITULO_RECEBER > 79000000"});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) host = argv[1];
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("KAPRO_DB_PASSWORD", "demo-senha", 0);
  setenv("KAPRO_ROLE_PASSWORD", "R0LE-HOST-BENCH", 0);
  const std::filesystem::path& pasta = Pasta();
  for (int paginas : {1000, 5000}) {
    const std::string db = (pasta / ("duplicatas" + std::to_string(paginas) + ".db")).string();
    Host({"init", db, "--demo"});
    TitulosDaNota(db, paginas);
    const double s = Seconds({"imprimir", db, "Vendrix", "ex_impressao_duplicata_calvento",
                              "--duplicatas", "5001", "--texto", (pasta / "dup.txt").string()});
    std::printf("imprimir --duplicatas, %d pages to a text file: %.2f s, %.0f pages/s\n", paginas,
                s, paginas / s);
  }
  {
    constexpr int kBoletos = 2000;
    const std::string db = (pasta / "duplicatas1000.db").string();
    std::vector<std::string> args{"boleto", db};
    args.insert(args.end(), kBoletos, "3101");
    args.insert(args.end(), {"--pdf", (pasta / "boletos.pdf").string()});
    const double s = Seconds(args);
    std::printf("boleto, %d titles into one PDF: %.2f s, %.0f pages/s\n", kBoletos, s,
                kBoletos / s);
  }
  {
    constexpr int kDocumentos = 500;
    const std::string db = (pasta / "importacao.db").string();
    Host({"init", db, "--demo"});
    std::vector<std::string> args{"importar-xml", db};
    for (int d = 0; d < kDocumentos; ++d) {
      std::string chave;
      const std::filesystem::path xml = pasta / ("nfe_" + std::to_string(d) + ".xml");
      kapro::WriteFileBytes(xml, kapro::teste::NotaFornecedor(KAPRO_SOURCE_DIR, 90001 + d, chave));
      args.push_back(xml.string());
    }
    args.insert(args.end(), {"--categoria", "77001"});
    const double s = Seconds(args);
    std::printf("importar-xml, %d documents: %.2f s, %.0f documents/s\n", kDocumentos, s,
                kDocumentos / s);
  }
  // The fixed cost of a command: its logon and the session handed to the library (both take
  // the host's session).
  const std::string db = (pasta / "duplicatas1000.db").string();
  const std::vector<std::vector<std::string>> comandos{
      {"call", db, "Finarel", "ex_titulo_receber", "--offscreen"},
      {"call", db, "Bancora", "SetEmpresa", "1", "--offscreen"}};
  for (const auto& comando : comandos) {
    double melhor = 1e9;
    for (int k = 0; k < 5; ++k) melhor = std::min(melhor, Seconds(comando));
    std::printf("call %s %s (logon, session handed over): %.2f s best of 5\n", comando[2].c_str(),
                comando[3].c_str(), melhor);
  }
  return 0;
}
