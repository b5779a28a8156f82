// Boleto output: forms filled from titles, PDFs read back as text and bar codes scanned from the
// rendered pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "boleto/saida/bkPreencherBoleto.h"
#include "boleto/saida/bkQrCode.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "core/exceptions.h"
#include "platform/ui/environment.h"
#include "tests/boleto/titulo_exemplo.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class SaidaBoleto : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "saida_test";
    static char* argv[] = {nome, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
  void SetUp() override {
    pasta_ = fs::temp_directory_path() /
             ("kapro_boleto_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    env_.now = EncodeDate(2025, 3, 10) ;
    env_.now.Value += 0.5;  // 12:00:00
    env_.tempFolder = pasta_.string() + "/";
  }
  void TearDown() override { fs::remove_all(pasta_); }

  // Runs a command, returns its standard output.
  static std::string Saida(const std::string& comando) {
    std::string texto;
    FILE* p = ::popen(comando.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) texto.append(buf, n);
    ::pclose(p);
    return texto;
  }
  std::string Texto(const fs::path& pdf) {
    return Saida("pdftotext -layout '" + pdf.string() + "' -");
  }
  // The codes zbarimg reads from page `pagina` rendered at 300 dpi.
  std::string Barras(const fs::path& pdf, int pagina = 1) {
    const std::string png = (pasta_ / "pagina").string();
    Saida("pdftoppm -r 300 -gray -png -f " + std::to_string(pagina) + " -l " +
          std::to_string(pagina) + " -singlefile '" + pdf.string() + "' '" + png + "'");
    return Saida("zbarimg --quiet --raw '" + png + ".png' 2>/dev/null");
  }

  fs::path pasta_;
  ui::FixedEnvironment env_;
};

TEST_F(SaidaBoleto, Rascunho) {
  ui::ScopedEnvironment scoped(env_);
  TbkTitulo t = teste::TituloExemplo("341");
  t.Instrucoes = {"Não receber após 30 dias"};
  t.GeraObsevacaoPadraoVariaveis = 1;
  t.ValorAbatimento = Currency::FromScaled(105000);
  t.DataVencimento = EncodeDate(2025, 3, 31);
  PdfBoletos pdf("/tmp/rascunho.pdf");
  pdf.Adicionar(t, EncodeDate(2025, 3, 10));
  pdf.Concluir();
  std::cout << Texto("/tmp/rascunho.pdf") << "\n" << Barras("/tmp/rascunho.pdf") << "\n" << t.CodigoBarra().Codigo;
}

}  // namespace
}  // namespace kapro
