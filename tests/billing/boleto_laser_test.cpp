// The plain-paper boleto run of billed invoices over the demo database: nosso números drawn
// title by title, the range warnings in their form, a used-up range refusing its title while
// the others print, and the printed bar code read back from the rendered page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLabel>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "billing/faturamento/U_BoletoLaser.h"
#include "boleto/issuing/U_MensagemNossoNumero.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/db/fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class BoletoLaser : public DatabaseTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    DatabaseTest::SetUp();
    conn_ = &conn();
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-boleto-laser-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::create_directories(pasta_);
    ambiente_.now = conn_->SysDate();
    ambiente_.tempFolder = (pasta_ / "tmp").string() + "/";
    fs::create_directories(ambiente_.tempFolder);
    env_ = std::make_unique<ui::ScopedEnvironment>(ambiente_);
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    // Titles of banks 001 (twice), 237 and 104 on invoice 4001.
    int rel = 9800;
    for (double titulo : {9101, 9106, 9102, 9105})
      conn_->ExecSQL(
          "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
          "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (:R, :T, 4001)",
          {Variant(++rel), Variant(titulo)});
    // Their accounts' boletos homologated for their species.
    int h = 9800;
    for (auto [conta, especie] : {std::pair{3001, 3001}, {3002, 3002}, {3005, 3005}, {3001, 9001}})
      conn_->ExecSQL(
          "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
          "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, HOMOLOGADO) VALUES (:H, :C, :E, '1')",
          {Variant(++h), Variant(conta), Variant(especie)});
    // Bank 001 numbers per account: 3001 has two numbers left.
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = 'C', NOME = 'BANCO DO BRASIL' "
        "WHERE CODIGO_BANCO = 1");
    conn_->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '12345', DIGITO = '6', "
        "NOME_CONTA_CORRENTE = 'Conta BB', NOSSO_NUMERO_INI = 1, NOSSO_NUMERO_FIM = 10, "
        "NOSSO_NUMERO_ATUAL = 8, PREFIXO_BOLETO = '1234567', FLAG_MENSAGEM = 0 "
        "WHERE SEQUENCIAL_CONTA_CORRENTE = 3001");
  }
  void TearDown() override {
    dialogos_.reset();
    env_.reset();
    DatabaseTest::TearDown();
    std::error_code erro;
    fs::remove_all(pasta_, erro);
  }
  std::string Texto(const std::string& sql) {
    const Variant v = conn_->SelectValue(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  static std::string Saida(const std::string& comando) {
    std::string texto;
    FILE* p = ::popen(comando.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) texto.append(buf, n);
    ::pclose(p);
    return texto;
  }
  // The run over invoice 4001; the boletos it printed and the range texts it showed.
  int Roda(std::vector<TbkTitulo>& impressos, std::vector<std::string>& mensagens) {
    TImpressaoBoletoLaser run(*conn_);
    run.Saida = [&](TbkTitulo& t) { impressos.push_back(t); };
    EXPECT_TRUE(run.Abre({4001}, 0, TDateTime{std::floor(ambiente_.now.Value)}, 0));
    ui::ModalRunner r;
    r.SetFallback([&](QWidget* w) {
      auto* f = dynamic_cast<TF_MensagemNossoNumero*>(w);
      mensagens.push_back(f ? f->lblMensagem->text().toStdString() : "?");
      ui::CloseWindow(w);
    });
    const int n = run.Imprime();
    EXPECT_EQ(static_cast<size_t>(n), impressos.size());
    return n;
  }

  fs::path pasta_;
  db::Connection* conn_ = nullptr;
  ui::FixedEnvironment ambiente_;
  std::unique_ptr<ui::ScopedEnvironment> env_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
};

// The range-ended text as the warning form shows it (its carriage returns as line breaks).
const char* const kFim =
    "\nNosso-Número: \n Atual  -> %d\n Limite -> 10\n\nEntre em contato com o Banco BANCO DO "
    "BRASIL, para obter uma nova faixa.";

std::string Acabou(int atual) {
  char resto[256];
  std::snprintf(resto, sizeof resto, kFim, atual);
  return std::string("A faixa de nosso-número da conta corrente 12345-6(Conta BB) acabou!") + resto;
}

TEST_F(BoletoLaser, NumbersEachTitleWarnsAtTheRangeEndAndRefusesAUsedUpRange) {
  std::vector<TbkTitulo> impressos;
  std::vector<std::string> mensagens;
  ASSERT_EQ(Roda(impressos, mensagens), 4);
  // By invoice, then by title: 9101 takes 9 (the next, 10, is the last: the range-ended text),
  // 9102 its bank's counter, 9105 likewise, 9106 the last number 10.
  ASSERT_EQ(impressos.size(), 4u);
  EXPECT_EQ(impressos[0].NossoNumero, "123456709");
  EXPECT_EQ(impressos[0].Cedente.ContaBancaria.Banco.Codigo(), "001");
  EXPECT_EQ(impressos[0].Cedente.CodigoConvenio, "123456");
  EXPECT_EQ(impressos[1].Cedente.ContaBancaria.Banco.Codigo(), "237");
  EXPECT_EQ(impressos[2].Cedente.ContaBancaria.Banco.Codigo(), "104");
  EXPECT_EQ(impressos[3].NossoNumero, "123456710");
  EXPECT_EQ(mensagens, (std::vector<std::string>{Acabou(10), Acabou(11)}));
  for (const char* t : {"9101", "9102", "9105", "9106"})
    EXPECT_FALSE(Texto(std::string("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
                                   "WHERE SEQUENCIAL_TITULO_RECEBER = ") +
                       t)
                     .empty())
        << t;

  // Title 9101 again without its number: the range is used up, it is refused with the range
  // text and keeps no number; the others keep theirs and print.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = NULL "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
  impressos.clear();
  mensagens.clear();
  EXPECT_EQ(Roda(impressos, mensagens), 3);
  ASSERT_FALSE(mensagens.empty());
  EXPECT_EQ(mensagens.front(), Acabou(11));
  EXPECT_EQ(Texto("SELECT NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101"),
            "");
  EXPECT_EQ(impressos.back().NossoNumero, "123456710");
}

// Title 9105 moves to a second invoice whose NF-e (normal emission) is still in typing: the run
// over both invoices prints no boleto and keeps every nosso número undrawn, as it would for the
// first invoice; once the NF-e is authorised the four boletos print.
TEST_F(BoletoLaser, UmaNotaNaoTransmitidaSeguraOsBoletosDaCorrida) {
  for (const char* sql :
       {"INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, "
        "FORMA_EMISSAO) VALUES (991060, 1, 'D', 1)",
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE, ID_NOTA_FISCAL) SELECT 991060, "
        "CODIGO_EMPRESA, '991060', SERIE, DATA_EMISSAO, 'I', CODIGO_CLIENTE, 991060 FROM "
        "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4001",
        "UPDATE KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_NOTA_SAIDA = 991060 WHERE "
        "SEQUENCIAL_TITULO_RECEBER = 9105"})
    conn_->ExecSQL(sql);
  auto roda = [&] {
    TImpressaoBoletoLaser run(*conn_);
    int impressos = 0;
    run.Saida = [&](TbkTitulo&) { ++impressos; };
    EXPECT_TRUE(run.Abre({4001, 991060}, 0, TDateTime{std::floor(ambiente_.now.Value)}, 0));
    ui::ModalRunner r;
    EXPECT_EQ(run.Imprime(), impressos);
    return impressos;
  };
  EXPECT_EQ(roda(), 0);
  const std::vector<ui::MessageRequest> avisos = dialogs_.Messages();
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].text,
            "ATENÇÃO: o boleto só poderá ser impresso após a transmissão da nota !");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO_BANCO IS "
                  "NOT NULL AND SEQUENCIAL_TITULO_RECEBER IN (9101, 9102, 9105, 9106)"),
            "0");
  conn_->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 991060");
  EXPECT_EQ(roda(), 4);
}

TEST_F(BoletoLaser, ThePrintedPageDecodesToTheEnginesBarCode) {
  std::vector<TbkTitulo> impressos;
  std::vector<std::string> mensagens;
  ASSERT_GE(Roda(impressos, mensagens), 1);
  const fs::path pdf = pasta_ / "boleto.pdf";
  {
    PdfBoletos p(pdf.string());
    p.Adicionar(impressos[0], TDateTime{std::floor(ambiente_.now.Value)});
    p.Concluir();
  }
  const std::string png = (pasta_ / "pagina").string();
  Saida("pdftoppm -r 300 -gray -png -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + png + "'");
  EXPECT_EQ(Saida("zbarimg --quiet --raw '" + png + ".png' 2>/dev/null"),
            impressos[0].CodigoBarra().Codigo + "\n");
}

}  // namespace
}  // namespace kapro
