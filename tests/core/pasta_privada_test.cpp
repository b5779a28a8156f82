#include "core/pasta_privada.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/exceptions.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// A shared temporary folder of the test's own (TMPDIR), where another local user could plant
// links, and a folder of the user's the links point to.
class PastaPrivada : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* t = std::getenv("TMPDIR")) anterior_ = t;
    compartilhada_ =
        fs::temp_directory_path() / ("kapro-pasta-privada-" + std::to_string(getpid()));
    fs::remove_all(compartilhada_);
    fs::create_directories(alvo());
    fs::permissions(alvo(), fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("TMPDIR", compartilhada_.c_str(), 1);
  }
  void TearDown() override {
    if (anterior_.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", anterior_.c_str(), 1);
    fs::remove_all(compartilhada_);
  }
  fs::path alvo() const { return compartilhada_ / "alvo"; }
  std::string Privada() const {
    return (compartilhada_ / ("kapro-" + std::to_string(geteuid()))).string();
  }
  static std::string Recusa(const std::string& pasta) {
    return "A pasta " + pasta + " não é uma pasta particular do usuário.";
  }
  void EsperaRecusa(const std::function<void()>& f, const std::string& pasta) {
    try {
      f();
      ADD_FAILURE() << "aceita: " << pasta;
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), Recusa(pasta));
    }
  }

  fs::path compartilhada_;
  std::string anterior_;
};

TEST_F(PastaPrivada, LinkPlantadoNaoESeguido) {
  // Every name the system once used in the shared folder, planted as a link to the user's
  // folder: the private folder's name among them is refused, the others are never used.
  const std::string uid = std::to_string(geteuid());
  for (const std::string& nome :
       {"kapro-" + uid, "kapro-anexos-" + uid, "kapro-pesos-" + uid, "kapro-faturamento-" + uid,
        "kapro-boletos-" + uid, std::string("kapro-golden-actual"), std::string("eDOC.ini"),
        std::string("kapro_data_bench.db"), std::string("kapro_db_bench.db"),
        std::string("kapro_bench_boletos")})
    fs::create_symlink(alvo(), compartilhada_ / nome);
  EsperaRecusa([] { (void)PastaTemporariaPrivada(); }, Privada());
  EsperaRecusa([&] { GarantePastaPrivada((compartilhada_ / ("kapro-anexos-" + uid)).string()); },
               (compartilhada_ / ("kapro-anexos-" + uid)).string());
  EsperaRecusa([&] { (void)GravaArquivoPrivado(Privada(), "boleto", ".pdf", "%PDF"); }, Privada());
  EXPECT_TRUE(fs::is_empty(alvo()));

  // A folder open to others, and a file, where the folder should be: refused as well.
  fs::remove(Privada());
  fs::create_directory(Privada());
  fs::permissions(Privada(), fs::perms::owner_all | fs::perms::others_all,
                  fs::perm_options::replace);
  EsperaRecusa([] { (void)PastaTemporariaPrivada(); }, Privada());
  fs::remove(Privada());
  std::ofstream(Privada()) << "x";
  EsperaRecusa([] { (void)PastaTemporariaPrivada(); }, Privada());

  // Without them the folder is made for the user alone; a link planted inside at a file's
  // name is not followed either: the file takes the next name.
  fs::remove(Privada());
  EXPECT_EQ(PastaTemporariaPrivada(), Privada() + "/");
  struct stat info {};
  ASSERT_EQ(::lstat(Privada().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  fs::create_symlink(alvo() / "roubado.pdf", Privada() + "/boleto-1.pdf");
  EXPECT_EQ(GravaArquivoPrivado(Privada(), "boleto", ".pdf", "%PDF"), Privada() + "/boleto-2.pdf");
  EXPECT_TRUE(fs::is_empty(alvo()));
  // A folder made below it (the attachments', the weights') is private too.
  GarantePastaPrivada(Privada() + "/anexos/");
  ASSERT_EQ(::lstat((Privada() + "/anexos").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace kapro
