// Boleto output: forms filled from titles, PDFs read back as text and bar codes scanned from the
// rendered pages.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "boleto/bkBancos.h"
#include "boleto/saida/bkPreencherBoleto.h"
#include "boleto/saida/bkQrCode.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "platform/print/text_device.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/boleto/titulo_exemplo.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and a fixed clock. The tests share no files, and env_ has an
// effect only in a test that installs it through ui::ScopedEnvironment.
class SaidaBoleto : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static. The instance is created once per process and is not deleted here, because the later
    // tests of the suite paint and open windows with it.
    static int argc = 1;
    static char nome[] = "saida_test";
    static char* argv[] = {nome, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
  void SetUp() override {
    // The process id and the test's name together keep test processes that run at the same time
    // out of each other's folders.
    pasta_ = fs::temp_directory_path() /
             ("kapro_boleto_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so what an earlier run left under the same name is
    // cleared before the folder is made.
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    env_.now = EncodeDate(2025, 3, 10);
    env_.now.Value += 0.5;  // 12:00:00
    // The trailing slash is part of the value: PdfNamesAreUniqueAndStayInTheTemporaryFolder puts
    // the file name directly after it.
    env_.tempFolder = pasta_.string() + "/";
  }
  void TearDown() override { fs::remove_all(pasta_); }

  // Runs a command, returns its standard output.
  static std::string Saida(const std::string& comando) {
    std::string texto;
    // The output is read until fread returns 0 and only then is the pipe closed, so output longer
    // than one buffer arrives whole. The command's exit status is not passed on: a tool that fails
    // shows up as text that does not match.
    FILE* p = ::popen(comando.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) texto.append(buf, n);
    ::pclose(p);
    return texto;
  }
  std::string Texto(const fs::path& pdf) {
    // -layout keeps what stands side by side on the page on one line of text, which lets the tests
    // search for a whole digitable line. The final "-" sends the text to standard output, where
    // Saida picks it up.
    return Saida("pdftotext -layout '" + pdf.string() + "' -");
  }
  // The codes zbarimg reads from page `pagina` rendered at 300 dpi.
  std::string Barras(const fs::path& pdf, int pagina = 1) {
    // With -singlefile pdftoppm adds just ".png" to this prefix, without a page number, so the
    // name is known beforehand. A second call in the same test overwrites the picture.
    const std::string png = (pasta_ / "pagina").string();
    Saida("pdftoppm -r 300 -gray -png -f " + std::to_string(pagina) + " -l " +
          std::to_string(pagina) + " -singlefile '" + pdf.string() + "' '" + png + "'");
    return Saida("zbarimg --quiet --raw '" + png + ".png' 2>/dev/null");
  }

  fs::path pasta_;
  ui::FixedEnvironment env_;
};

// Every bank's boleto: the digitable line is printed and the bar code read from the page
// rendered at 300 dpi is the code the engine computed.
TEST_F(SaidaBoleto, EveryBankPrintsItsDigitableLineAndItsBarCodeScans) {
  const fs::path arquivo = pasta_ / "todos.pdf";
  // Both lists grow in the order in which the titles are added, so entry i belongs to page i + 1.
  // The scan loop below relies on that.
  std::vector<std::string> codigos, linhas;
  {
    PdfBoletos pdf(arquivo.string());
    for (const TbkBancoRegras& banco : BancosRegistrados()) {
      TbkTitulo t = teste::TituloExemplo(std::string(banco.Codigo));
      // The flag matters for the layout: LayoutBySectionsAndBank shows that bank 399 with 0 here
      // takes the SemRegistro form. Setting it to 1 treats the banks alike.
      t.CobrancaRegistrada = 1;
      const TbkCobCodBar codigo = t.CodigoBarra();
      codigos.push_back(codigo.Codigo);
      linhas.push_back(codigo.LinhaDigitavel());
      pdf.Adicionar(t, EncodeDate(2025, 3, 10));
    }
    pdf.Concluir();
    // One page per title is the condition for pairing pages with codes, so a different count ends
    // the test here instead of giving a mismatch on each later page.
    ASSERT_EQ(pdf.Paginas(), static_cast<int>(codigos.size()));
  }
  const std::string texto = Texto(arquivo);
  for (const std::string& linha : linhas) EXPECT_NE(texto.find(linha), std::string::npos) << linha;
  // Pages at 300 dpi, cut to the band of the bar code so the reader has less to search.
  Saida("pdftoppm -r 300 -gray -png -x 0 -y 2100 -W 2480 -H 450 '" + arquivo.string() + "' '" +
        (pasta_ / "p").string() + "'");
  for (size_t i = 0; i < codigos.size(); ++i) {
    char nome[32];
    // pdftoppm pads the page number to the width of the highest one, so two digits fit a document
    // of 10 to 99 pages: i = 0 reads p-01.png.
    std::snprintf(nome, sizeof nome, "p-%02zu.png", i + 1);
    // The whole output is compared, not searched, so a page passes only if its band holds this one
    // code. --raw leaves out the symbology prefix, and zbarimg ends each code with a newline.
    EXPECT_EQ(Saida("zbarimg --quiet --raw '" + (pasta_ / nome).string() + "' 2>/dev/null"),
              codigos[i] + "\n")
        << "page " << i + 1;
  }
}

TEST_F(SaidaBoleto, FixedTextsOfTheFormsAndTheInstructionLine) {
  TbkTitulo t = teste::TituloExemplo("094");
  t.ImprimeComprovanteEntrega = aSim;
  t.GeraObsevacaoPadraoVariaveis = 1;
  // Currency counts ten-thousandths: 105000 is 10,50, the amount expected in the instruction line.
  t.ValorAbatimento = Currency::FromScaled(105000);
  // Replaces the due date of TituloExemplo, 10/04/2026. The new one has to appear both in its own
  // box and as the last day of the abatement.
  t.DataVencimento = EncodeDate(2025, 3, 31);
  const fs::path arquivo = pasta_ / "094.pdf";
  PdfBoletos pdf(arquivo.string());
  pdf.Adicionar(t, EncodeDate(2025, 3, 10));
  pdf.Concluir();
  const std::string texto = Texto(arquivo);
  // Among these texts, 1.543,21 comes from the value TituloExemplo sets, and 10/03/2025 from the
  // date passed to Adicionar, since the title's own document date is 01/03/2026. 094-9 and 094-1
  // must both be printed for this one title.
  for (const char* fixo :
       {"094-9", "094-1", "Comprovante de Entrega", "Recibo do Pagador",
        "Conceder abatimento de R$ 10,50 para pagamento até 31/03/2025",
        "Autenticação mecânica - Ficha de Compensação", "(=) Valor do Documento",
        "Local de Pagamento (Pagável preferencialmente em qualquer Agência Banco FINAXIS)",
        "1.543,21", "31/03/2025", "10/03/2025"}) {
    EXPECT_NE(texto.find(fixo), std::string::npos) << fixo;
  }
}

TEST_F(SaidaBoleto, BankOfTheCaptionAndTheGuarantorAsThePersonItIs) {
  TbkTitulo t = teste::TituloExemplo("756");
  t.SacadoAvalista.Nome = "José Avalista";
  t.SacadoAvalista.TipoInscricao = tiPessoaFisica;
  t.SacadoAvalista.NumeroCPFCGC = "12345678909";
  // The form is a snapshot: later changes to the title show only after it is filled again, which
  // is why f is reassigned after each change below.
  FormularioBoleto f = FormularioPreenchido(t, EncodeDate(2025, 3, 10));
  SecaoBoleto& c = f.Compensacao();
  EXPECT_EQ(c.Caixa("lblLocalPagamento3").texto,
            "Local de Pagamento (Pagável preferencialmente em qualquer Agência SICOOB)");
  EXPECT_EQ(c.Caixa("txtNomeBanco3").texto, "");
  // Upper case has to cover accented letters too: é becomes É, not just the ASCII letters.
  EXPECT_EQ(c.Caixa("txtSacadoAvalistaNome3").texto, "JOSÉ AVALISTA");
  EXPECT_EQ(c.Caixa("txtSacadoAvalistaCPFCGC3").texto, "CPF: 123.456.789-09");
  // The person type selects both the label and the mask: 11 digits as CPF 123.456.789-09, 14
  // digits as CNPJ 11.222.333/0001-81.
  t.SacadoAvalista.TipoInscricao = tiPessoaJuridica;
  t.SacadoAvalista.NumeroCPFCGC = "11222333000181";
  f = FormularioPreenchido(t, EncodeDate(2025, 3, 10));
  EXPECT_EQ(f.Recibo().Caixa("txtSacadoAvalistaCPFCGC").texto, "CNPJ: 11.222.333/0001-81");
  // The name decides whether there is a guarantor at all. With it empty, the label and the
  // document box are blank although NumeroCPFCGC still holds a number.
  t.SacadoAvalista.Nome.clear();
  f = FormularioPreenchido(t, EncodeDate(2025, 3, 10));
  EXPECT_EQ(f.Recibo().Caixa("lblSacadoAvalista").texto, "");
  EXPECT_EQ(f.Recibo().Caixa("txtSacadoAvalistaCPFCGC").texto, "");
}

TEST_F(SaidaBoleto, HeadersAndCodeBoxesByBank) {
  struct Caso {
    std::string banco, correspondente, codigo, legenda;
  };
  // The printed code depends on the correspondent bank as well: 237 gives 237-2 with 229 but 237-4
  // with 707, and 229 on its own is printed as 237-2. 748-X departs from DigitoModulo11, where 8 x
  // 2 + 4 x 3 + 7 x 4 = 56 leaves remainder 1 and would give 0.
  const Caso casos[] = {
      {"237", "229", "237-2", "Local de Pagamento"},
      {"229", "", "237-2",
       "Local de Pagamento (Pagável preferencialmente em qualquer Agência BRADESCO S.A.)"},
      {"237", "707", "237-4", "Local de Pagamento"},
      {"748", "", "748-X",
       "Local de Pagamento (Pagável preferencialmente em qualquer Agência SICREDI)"},
      {"001", "", "001-9", "Local de Pagamento"},
      {"341", "", "341-7", "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"},
      {"422", "", "422-7",
       "Local de Pagamento (Pagável preferencialmente em qualquer Agência Banco Safra)"},
  };
  for (const Caso& c : casos) {
    TbkTitulo t = teste::TituloExemplo(c.banco);
    t.Cedente.ContaBancaria.BancoCorrespondente = c.correspondente;
    FormularioBoleto f = FormularioPreenchido(t, EncodeDate(2025, 3, 10));
    EXPECT_EQ(f.Recibo().Caixa("txtCodigoBanco").texto, c.codigo) << c.banco;
    EXPECT_EQ(f.Compensacao().Caixa("lblLocalPagamento3").texto, c.legenda) << c.banco;
  }
  TbkTitulo asa = teste::TituloExemplo("594");
  FormularioBoleto f = FormularioPreenchido(asa, EncodeDate(2025, 3, 10));
  EXPECT_EQ(f.Recibo().Caixa("txtNomeBanco").texto, "ASA");
  EXPECT_EQ(f.Recibo().Caixa("txtNomeBanco").pontos, 19);
  EXPECT_EQ(f.Recibo().Caixa("txtNomeBanco").y, 4);
  // Checks the box's place in the list and not just that it exists: for this bank the name is the
  // last box of the section.
  EXPECT_EQ(f.Compensacao().caixas.back().nome, "txtNomeBanco3");
}

TEST_F(SaidaBoleto, LayoutBySectionsAndBank) {
  TbkTitulo t = teste::TituloExemplo("104");
  EXPECT_EQ(EscolherLayout(t), TLayoutBoleto::Boleto104);
  FormularioBoleto f = FormularioPreenchido(t, EncodeDate(2025, 3, 10));
  // With the delivery receipt and the registration slip off, the two sections left fit on one
  // page.
  EXPECT_EQ(PaginarFormulario(f).size(), 1u);
  EXPECT_FALSE(f.Entrega().ligada);
  EXPECT_FALSE(f.Registro().ligada);
  EXPECT_EQ(f.Recibo().Caixa("txtLinhaDigitavel4").texto, t.CodigoBarra().LinhaDigitavel());
  t.ImprimeComprovanteEntrega = aSim;
  t.ImprimeFichaRegistro = tSim;
  // Filling again is what brings the two sections in; changing t does not touch the form already
  // held in f.
  f = FormularioPreenchido(t, EncodeDate(2025, 3, 10));
  const auto paginas = PaginarFormulario(f);
  ASSERT_EQ(paginas.size(), 2u);  // the four sections are taller than one page
  // A section is not split between pages: three go on the first, and the fourth, bandDetalhe,
  // opens the second.
  EXPECT_EQ(paginas[0].size(), 3u);
  EXPECT_EQ(paginas[1][0].secao->nome, "bandDetalhe");
  const fs::path arquivo = pasta_ / "104.pdf";
  PdfBoletos pdf(arquivo.string());
  // This overload takes a form already filled, so the PDF shows the very boxes checked above.
  pdf.Adicionar(f);
  pdf.Concluir();
  EXPECT_NE(Texto(arquivo).find("SAC CAIXA: 0800 726 0101"), std::string::npos);

  TbkTitulo hsbc = teste::TituloExemplo("399");
  // Bank 399 without registration leaves the normal form. In this layout the write-off code is
  // blank, the instalment is shown, and the beneficiary's CNPJ follows the name as bare digits,
  // without the mask used for the guarantor.
  hsbc.CobrancaRegistrada = 0;
  EXPECT_EQ(EscolherLayout(hsbc), TLayoutBoleto::SemRegistro);
  f = FormularioPreenchido(hsbc, EncodeDate(2025, 3, 10));
  EXPECT_EQ(f.Recibo().Caixa("txtCodigoBaixa").texto, "");
  EXPECT_EQ(f.Recibo().Caixa("txtParcela").texto, "1");
  EXPECT_EQ(f.Recibo().Caixa("txtNomeCedente").texto,
            "FRIGORÍFICO SÃO JOÃO LTDA      CNPJ: 12345678000195");
  TbkTitulo banestes = teste::TituloExemplo("021");
  f = FormularioPreenchido(banestes, EncodeDate(2025, 3, 10));
  // TituloExemplo sets no ChaveASBACE, so the expected text is built from what the title holds
  // once the form has been filled.
  EXPECT_EQ(f.Compensacao().Caixa("txtChaveASBACE3").texto,
            "CHAVE ASBACE: " + banestes.ChaveASBACE);
}

TEST_F(SaidaBoleto, EmptyZeroOrNonNumericNossoNumeroStopsBeforeAnyBox) {
  // A number made of zeros counts as blank, just like an empty one. The message repeats the value
  // as it was typed, so "000" gives "(000)".
  for (const char* nn : {"", "000", "."}) {
    TbkTitulo t = teste::TituloExemplo("341");
    t.NossoNumero = nn;
    try {
      FormularioPreenchido(t, EncodeDate(2025, 3, 10));
      // Reached only when the call did not throw. FAIL leaves the test at once, so the remaining
      // values are not tried after the first one accepted.
      FAIL() << nn;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), std::string("Nosso Número em branco ou Inválido (") + nn + ")!");
    }
  }
}

TEST(Instrucoes, GeneratedLinesOwnLinesAndAssignmentLines) {
  TbkTitulo t = teste::TituloExemplo("341");
  t.Instrucoes = {"Própria 1", "Própria 2", "Própria 3"};
  // Without GeraObsevacaoPadraoVariaveis the title's own lines come back unchanged and nothing is
  // generated.
  EXPECT_EQ(LinhasInstrucao(t, TLayoutBoleto::Boleto), t.Instrucoes);
  t.GeraObsevacaoPadraoVariaveis = 1;
  t.DataVencimento = EncodeDate(2025, 3, 31);
  t.DataProtesto = EncodeDate(2025, 4, 10);
  t.ValorAbatimento = Currency::FromScaled(105000);
  // A negative discount still produces its line, with the sign ahead of the currency: -50000
  // ten-thousandths becomes -R$ 5,00.
  t.ValorDesconto = Currency::FromScaled(-50000);
  t.ValorMoraJuros = Currency::FromScaled(3300);
  t.DataMoraJuros = EncodeDate(2025, 4, 1);
  const std::vector<std::string> geradas = {
      "Protestar em 10/04/2025", "Conceder abatimento de R$ 10,50 para pagamento até 31/03/2025",
      "Conceder desconto de -R$ 5,00",
      "Cobrar juros de R$ 0,33 por dia de atraso para pagamento a partir de 01/04/2025"};
  // The usual order is generated lines first and the title's own lines after them. A form with
  // limited room makes this order matter.
  std::vector<std::string> esperadas = geradas;
  esperadas.insert(esperadas.end(), t.Instrucoes.begin(), t.Instrucoes.end());
  EXPECT_EQ(LinhasInstrucao(t, TLayoutBoleto::Boleto), esperadas);

  TbkTitulo qi = t;
  // The same data under bank 329 turns the order round: own lines first, then the generated ones.
  qi.Cedente.ContaBancaria.Banco.SetCodigo("329");
  std::vector<std::string> primeiro = t.Instrucoes;
  primeiro.insert(primeiro.end(), geradas.begin(), geradas.end());
  EXPECT_EQ(LinhasInstrucao(qi, TLayoutBoleto::Boleto), primeiro);

  // Own lines and generated ones are both switched off, so that whatever comes back is due to
  // correspondent 320 alone.
  t.Instrucoes.clear();
  t.GeraObsevacaoPadraoVariaveis = 0;
  t.Cedente.ContaBancaria.BancoCorrespondente = "320";
  t.Cedente.RazaoSocial = "Frigo SA";
  t.Cedente.NumeroCPFCGC = "12345678000195";
  t.Cedente.Endereco.Rua = "Rua A";
  t.Cedente.Endereco.Numero = "10";
  t.Cedente.Endereco.CEP = "89801000";
  t.Cedente.Endereco.Bairro = "Centro";
  t.Cedente.Endereco.Cidade = "Chapecó";
  t.Cedente.Endereco.Estado = "SC";
  EXPECT_EQ(LinhasInstrucao(t, TLayoutBoleto::Boleto104),
            (std::vector<std::string>{
                "Titulo cedido fiduciariamente, não pagar diretamente a Frigo SA",
                "Frigo SA CNPJ: 12345678000195", "Rua A, 10 - 89801000 Centro Chapecó SC"}));
  // The layout matters too: the same title that gave three assignment lines for Boleto104 gives
  // none for Boleto021.
  EXPECT_TRUE(LinhasInstrucao(t, TLayoutBoleto::Boleto021).empty());
}

TEST_F(SaidaBoleto, PdfNamesAreUniqueAndStayInTheTemporaryFolder) {
  // GerarPDF receives neither folder nor clock. It takes both from the environment installed here,
  // which makes the exact names below predictable.
  ui::ScopedEnvironment scoped(env_);
  TbkTitulo t = teste::TituloExemplo("341");
  // Slashes and dots become underscores, so the document number cannot lead out of the folder:
  // "../../etc/1234/1" turns into "______etc_1234_1". After it come the date 10032025 and the time
  // 120000.
  t.NumeroDocumento = "../../etc/1234/1";
  t.Instrucoes = {"Não receber após o vencimento"};
  std::vector<std::string> linhas;
  const std::string primeiro = GerarPDF(t, "X", "A", linhas);
  // Same title and same second, so the plain name is already taken and the second file gets the
  // suffix -2 instead of replacing the first.
  const std::string segundo = GerarPDF(t, "X", "A", linhas);
  EXPECT_EQ(primeiro, env_.tempFolder + "Tit12345678______etc_1234_110032025120000.pdf");
  EXPECT_EQ(segundo, env_.tempFolder + "Tit12345678______etc_1234_110032025120000-2.pdf");
  EXPECT_TRUE(fs::is_regular_file(primeiro));
  EXPECT_TRUE(fs::is_regular_file(segundo));
  EXPECT_GT(fs::file_size(primeiro), 0u);
  // Two calls filled the same vector, yet it holds the instructions once: GerarPDF replaces its
  // content and does not append.
  EXPECT_EQ(linhas, t.Instrucoes);
}

TEST_F(SaidaBoleto, PixQrCodeIsPaintedAndScans) {
  TbkTitulo t = teste::TituloExemplo("341");
  t.EmissaoQrCode.Gerar = 1;
  t.QRCodePix.QrCode =
      "00020101021226470014br.gov.bcb.pix2525pix.exemplo.com/qr/v2/abc5204000053039865802BR5916"
      "FRIGORIFICO DEMO6008CAMPINAS62070503***6304ABCD";
  FormularioBoleto f = FormularioPreenchido(t, EncodeDate(2025, 3, 10));
  EXPECT_TRUE(f.Compensacao().Caixa("ImgQRCode3").visivel);
  EXPECT_EQ(f.Compensacao().Caixa("txtInstrucoes3").w, 368);
  const fs::path arquivo = pasta_ / "pix.pdf";
  PdfBoletos pdf(arquivo.string());
  pdf.Adicionar(f);
  pdf.Concluir();
  const std::string lidos = Barras(arquivo);
  // The payer's receipt and the ficha de compensação each carry the QR code (the reader takes
  // the byte-order mark as the text's encoding).
  EXPECT_NE(lidos.find(t.QRCodePix.QrCode + "\n" + t.QRCodePix.QrCode + "\n"), std::string::npos)
      << lidos;
  // Searched on its own, because the page holds two kinds of code and the test does not depend on
  // which of them zbarimg reports first.
  EXPECT_NE(lidos.find(t.CodigoBarra().Codigo + "\n"), std::string::npos) << lidos;
}

TEST_F(SaidaBoleto, PicturesOfTheGenericFormAndTheHsbcSum) {
  TbkTitulo t = teste::TituloExemplo("104");
  const QImage boleto = ImagemBoleto(t);
  EXPECT_EQ(boleto.format(), QImage::Format_Mono);
  EXPECT_EQ(boleto.width(), 794);
  const QImage ficha = ImagemFichaCompensacao(t);
  EXPECT_EQ(ficha.width(), boleto.width());
  // The slip alone is as wide as the whole boleto and 719 rows shorter.
  EXPECT_EQ(ficha.height(), boleto.height() - 719);
  // The terms and the result are text with a decimal comma: 1 + 2,5 + 3 gives 6,5. A term that is
  // not a number raises an error instead of counting as zero.
  EXPECT_EQ(ModuloHsbc("1", "2,5", "3"), "6,5");
  EXPECT_THROW(ModuloHsbc("1", "x", "3"), EConvertError);
}

// The preview window shows the boleto under the report's title; its print button prints on
// the printer chosen in the dialog (here a PDF file) and its save button offers PDF first.
TEST_F(SaidaBoleto, PreviewPrintsOnTheChosenPrinter) {
  TbkTitulo t = teste::TituloExemplo("756");
  const std::string impresso = (pasta_ / "impresso.pdf").string();
  const std::string salvo = (pasta_ / "salvo.pdf").string();
  ui::RecordingDialogs dialogs;
  ui::PrintSettings escolha;
  escolha.printer = impresso;
  // The answers are queued in the order of the clicks below: first the print dialog, then the file
  // dialog.
  dialogs.AnswerPrint(escolha).AnswerFile(salvo);
  ui::ScopedDialogs scoped(dialogs);
  std::string titulo;
  ui::ModalRunner runner;
  // The step is registered before Visualizar because that call blocks while the window is open.
  // The runner works the window from inside it, and CloseWindow is what lets Visualizar return.
  runner.Then([&](QWidget* janela) {
    titulo = janela->windowTitle().toStdString();
    janela->findChild<ui::Button*>("B_Imprime")->Click();
    janela->findChild<ui::Button*>("B_Salva")->Click();
    ui::CloseWindow(janela);
  });
  Visualizar(t);
  EXPECT_EQ(titulo, " Cobrança - 1234/1  SICOOB - Sacado: Açougue Boi Gordo");
  EXPECT_NE(Texto(impresso).find(t.CodigoBarra().LinhaDigitavel()), std::string::npos);
  EXPECT_NE(Texto(salvo).find(t.CodigoBarra().LinhaDigitavel()), std::string::npos);
  ASSERT_EQ(dialogs.All().size(), 2u);
  // Shows that the second dialog was the save dialog and that its filter list starts with PDF.
  // Only the first 18 characters are compared.
  EXPECT_EQ(dialogs.All()[1].file.filter.substr(0, 18), "Arquivos PDF (*.pd");
}

// A link another user plants under each temporary name of a write, just before the writer makes
// it, and under the name "<file>.tmp": the write fails, and the file the links point to, the
// file being written and the folder keep what they held.
class LinkPlantado {
 public:
  // The current calls are saved in the initializer, before the body replaces Mkdir; the destructor
  // puts them back. The target and the count are static, so a second object alive at the same time
  // would overwrite both.
  explicit LinkPlantado(fs::path alvo) : antes_(CurrentSyncedWriteCalls()) {
    Alvo() = std::move(alvo);
    // Starts from zero for each object, so the count expected after one write does not include
    // earlier writers.
    Plantados() = 0;
    CurrentSyncedWriteCalls().Mkdir = [](const char* caminho, mode_t modo) {
      // The link takes the name first, so the real mkdir that follows fails with EEXIST: mkdir
      // does not follow a link at the final name. Only links that were really made are counted.
      if (::symlink(Alvo().c_str(), caminho) == 0) ++Plantados();
      return ::mkdir(caminho, modo);
    };
  }
  ~LinkPlantado() { CurrentSyncedWriteCalls() = antes_; }
  LinkPlantado(const LinkPlantado&) = delete;
  LinkPlantado& operator=(const LinkPlantado&) = delete;
  static int& Plantados() {
    static int n = 0;
    return n;
  }

 private:
  static fs::path& Alvo() {
    static fs::path alvo;
    return alvo;
  }
  SyncedWriteCalls antes_;
};

TEST_F(SaidaBoleto, EveryWriterLeavesThePlantedLinksTargetUntouched) {
  const TbkTitulo titulo = teste::TituloExemplo("756");
  print::TextDocument impresso;
  impresso.pages.emplace_back();
  impresso.pages.back().Write(1, 1, "Cheque", print::DefaultStyle(print::TSize::S10cpp, {}));
  const std::string bytes = "0011234500000         2\r\n";
  struct Caso {
    const char* escritor;
    std::function<void(const fs::path&)> grava;
  };
  // One entry per way of writing a file. Each lambda runs its writer through to the final commit
  // or output, so the error may come at any step of it.
  const std::vector<Caso> casos = {
      {"texto", [&](const fs::path& a) { WriteAnsiLines(a, {"linha"}); }},
      {"bytes", [&](const fs::path& a) { WriteFileBytes(a, bytes); }},
      {"arquivo de banco", [&](const fs::path& a) { WriteFileBytesSynced(a, bytes); }},
      {"arquivo de banco em blocos",
       [&](const fs::path& a) {
         StreamedFile arquivo(a, {}, true);
         arquivo.Chunk() = bytes;
         arquivo.Commit();
       }},
      {"temporário",
       [&](const fs::path& a) {
         TemporaryFile arquivo(a);
         arquivo.Write(bytes);
         arquivo.Commit();
       }},
      {"PDF de boletos",
       [&](const fs::path& a) {
         // titulo is const and shared by the test, so this writer works on a copy of its own.
         TbkTitulo t = titulo;
         PdfBoletos pdf(a.string());
         pdf.Adicionar(t, EncodeDate(2025, 3, 10));
         pdf.Concluir();
       }},
      {"impressão em arquivo",
       [&](const fs::path& a) { print::FileDevice(a, 1).Output(impresso); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escritor);
    // A folder per writer lets the entry count at the end speak for that writer alone.
    const fs::path pasta = pasta_ / c.escritor;
    fs::create_directories(pasta);
    const fs::path alvo = pasta / "alvo.txt", arquivo = pasta / "saida.dat";
    // Written before LinkPlantado exists: WriteFileBytes is itself one of the writers tested and
    // would fail under the replaced Mkdir.
    WriteFileBytes(alvo, "do outro usuário");
    fs::create_symlink(alvo, pasta / "saida.dat.tmp");
    {
      LinkPlantado link(alvo);
      EXPECT_THROW(c.grava(arquivo), Exception);
      // Exactly one link means that the writer reached the directory step and gave up there,
      // without trying another name.
      EXPECT_EQ(LinkPlantado::Plantados(), 1);
    }
    // Read after the block has restored the real calls. Unchanged content shows that nothing was
    // written through either link.
    EXPECT_EQ(ReadFileBytes(alvo), "do outro usuário");
    EXPECT_FALSE(fs::exists(arquivo));
    size_t entradas = 0;
    for (const auto& e : fs::directory_iterator(pasta)) {
      ++entradas;
      if (e.path() != alvo) {
        // is_symlink looks at the entry itself and not at its target, so a link replaced by a
        // regular file or a folder would be noticed.
        EXPECT_TRUE(fs::is_symlink(e.path())) << e.path();
      }
    }
    // The target, the link at "<file>.tmp" and the one planted at the temporary's name.
    EXPECT_EQ(entradas, 3u);
  }
}

}  // namespace
}  // namespace kapro
