#include <gtest/gtest.h>

#include <QApplication>
#include <QTimeEdit>
#include <filesystem>
#include <memory>

#include "core/exceptions.h"
#include "framework/app/exports.h"
#include "platform/print/testing/golden.h"
#include "platform/print/testing/recording_services.h"
#include "platform/ui/recording_dialogs.h"
#include "prints/certificates/certificados.h"
#include "tests/database/database_fixture.h"

namespace kapro::teste {
namespace {

using namespace prints::certificados;

// The library's binding of the configured names.
template <void (*Layout)(TF_Rel_Nota_Avulsa_Certificado_Inspecao&)>
void Rotina(TF_Rel_Nota_Avulsa_Certificado_Inspecao** form) {
  Layout(**form);
}
const ExportEntry kExports[] = {
    {"ex_impressao_certificado_sanitario_dunaxe",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoDunaxe>)},
    {"ex_impressao_certificado_sanitario_polvane",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoPolvane>)},
    {"ex_impressao_certificado_sanitario_sulmaro",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoSulmaro>)},
    {"ex_impressao_certificado_sanitario_senvoro",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoSenvoro>)},
    {"ex_impressao_certificado_sanitario_kelmar",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoKelmar>)},
    {"ex_impressao_certificado_sanitario_ferlux",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoFerlux>)},
    {"ex_impressao_certificado_sanitario_dunaxe_lenfar",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoDunaxeLenfar>)},
    {"ex_impressao_certificado_sanitario_dunaxe_morvel",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoDunaxeMorvel>)},
    {"ex_ImpressaoCertificadoSanitarioDunaxeQuindo",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoDunaxeQuindo>)},
    {"ex_impressao_certificado_sanitario_vinsor",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoVinsor>)},
    {"ex_impressao_certificado_sanitario_polvanenorte",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoPolvaneNorte>)},
    {"ex_impressao_certificado_sanitario_corvela",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoCorvela>)},
    {"ex_impressao_certificado_sanitario_gelvaro",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoGelvaro>)},
    {"ex_impressao_certificado_sanitario_avulso_daltor",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoDaltor>)},
    {"ex_impressao_certificado_sanitario_ruvon_alimentos",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoRuvon>)},
    {"ex_impressao_certificado_sanitario_yrcano",
     reinterpret_cast<void*>(&Rotina<ImprimeCertificadoYrcano>)},
    {"ex_impressao_guia_transito_cambrel", reinterpret_cast<void*>(&Rotina<ImprimeGuiaCambrel>)},
    {"ex_impressao_guia_transito_avulso_daltor",
     reinterpret_cast<void*>(&Rotina<ImprimeGuiaDaltor>)},
    {"ex_impressao_guia_transito_ruvon_alimentos",
     reinterpret_cast<void*>(&Rotina<ImprimeGuiaRuvon>)},
    {"ex_impressao_guia_transito_yrcano", reinterpret_cast<void*>(&Rotina<ImprimeGuiaYrcano>)},
    {"ex_impressao_guia_transito_astrel", reinterpret_cast<void*>(&Rotina<ImprimeGuiaAstrel>)},
    {"ex_impressao_guia_transito_quindo", reinterpret_cast<void*>(&Rotina<ImprimeGuiaQuindo>)},
    {"ex_impressao_guia_transito_polvane", reinterpret_cast<void*>(&Rotina<ImprimeGuiaPolvane>)},
    {"ex_ImpressaoGuiaTransitoKelmar", reinterpret_cast<void*>(&Rotina<ImprimeGuiaKelmar>)},
    {"ex_impressao_guia_transito_senvoro", reinterpret_cast<void*>(&Rotina<ImprimeGuiaSenvoro>)},
    {"ex_impressao_guia_transito_ventrel_merapo",
     reinterpret_cast<void*>(&Rotina<ImprimeGuiaVentrelMerapo>)},
    {"ex_impressaoGuiaTransitoVentrel", reinterpret_cast<void*>(&Rotina<ImprimeGuiaVentrel>)},
    {"ex_impressao_guia_transito_dunaxe", reinterpret_cast<void*>(&Rotina<ImprimeGuiaDunaxe>)},
    {"ex_impressao_guia_transito_dunaxe_lenfar",
     reinterpret_cast<void*>(&Rotina<ImprimeGuiaDunaxeLenfar>)},
    {"ex_ImpressaoGuiaTransitoDunaxeQuindo",
     reinterpret_cast<void*>(&Rotina<ImprimeGuiaDunaxeQuindo>)},
};
const RegistraRotinaConfigurada kRotinas[] = {
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_dunaxe"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_polvane"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_sulmaro"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_senvoro"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_kelmar"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_ferlux"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_dunaxe_lenfar"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_dunaxe_morvel"},
    {TipoRotina::CertificadoSanitario, "ex_ImpressaoCertificadoSanitarioDunaxeQuindo"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_vinsor"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_polvanenorte"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_corvela"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_gelvaro"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_avulso_daltor"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_ruvon_alimentos"},
    {TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_yrcano"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_cambrel"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_avulso_daltor"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_ruvon_alimentos"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_yrcano"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_astrel"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_quindo"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_polvane"},
    {TipoRotina::GuiaTransito, "ex_ImpressaoGuiaTransitoKelmar"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_senvoro"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_ventrel_merapo"},
    {TipoRotina::GuiaTransito, "ex_impressaoGuiaTransitoVentrel"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_dunaxe"},
    {TipoRotina::GuiaTransito, "ex_impressao_guia_transito_dunaxe_lenfar"},
    {TipoRotina::GuiaTransito, "ex_ImpressaoGuiaTransitoDunaxeQuindo"},
};
[[maybe_unused]] const bool kRegistrada = (RegisterExports(kExports), true);

// The invoices of tests/prints/certificados.sql and the print-parameter form on one of them,
// its printer keeping what it prints, the session's date 18/12/2026.
class Certificados : public ::testing::Test {
 protected:
  Certificados() {
    static int argc = 1;
    static char nome[] = "certificados_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    conn->SetClock([] { return EncodeDateTime({2026, 12, 18}, {9, 0, 0, 0}); });
    banco.Executa("tests/prints/certificados.sql");
    conn->ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(1); END;");
  }
  ~Certificados() override { form.reset(); }

  // The form on an invoice, shown, the certificate (else the guide) chosen and the print button
  // pressed.
  void Imprime(double sequencial, double numero, const std::string& observacao = {},
               int documento = 1) {
    Abre(sequencial, numero);
    form->rgTipoDocumento->SetItemIndex(documento);
    form->Memo1->setPlainText(QString::fromStdString(observacao));
    form->B_VisualizaClick(form->B_Imprime);
  }
  void Configura(const std::string& certificado) {
    conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_CERTIFICADO_INSPECAO = '" + certificado +
                  "'");
  }
  void Guia(const std::string& guia) {
    conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_GUIA_TRANSITO = '" + guia + "'");
  }
  void Abre(double sequencial, double numero) {
    form = std::make_unique<TF_Rel_Nota_Avulsa_Certificado_Inspecao>(
        *conn, NotaCertificado{1, sequencial, numero}, nullptr, servicos);
    form->FormShow();
    form->edPlaca->setText("ABC1234");
    form->edNumeroLacre->setText("L123");
    form->RadiveDateTimeEdit3->setTime(QTime(8, 30));
  }
  std::vector<std::string> Paginas() const {
    std::vector<std::string> paginas{""};
    for (const std::string& l : print::Linhas(servicos->printed.back().Text())) {
      if (l == "\f") {
        paginas.emplace_back();
        continue;
      }
      paginas.back() += l + "\n";
    }
    return paginas;
  }
  // What the body lines of a page hold: P a product line, x a filler row, O an observation
  // line, - nothing.
  static std::string Corpo(const std::string& pagina, int primeira, int linhas) {
    const auto l = print::Linhas(pagina);
    std::string corpo;
    for (int k = primeira; k < primeira + linhas; ++k) {
      const std::string texto = l.at(k - 1).size() > 7 ? l[k - 1].substr(7, 5) : "";
      corpo += texto.empty() ? '-' : texto == "xxxxx" ? 'x' : texto == "CORTE" ? 'P' : 'O';
    }
    return corpo;
  }

  database::testing::BancoCarregado banco{"kapro-certificados"};
  std::unique_ptr<db::Connection>& conn = banco.conn;
  std::shared_ptr<print::RecordingTextPrinterServices> servicos =
      std::make_shared<print::RecordingTextPrinterServices>();
  std::unique_ptr<TF_Rel_Nota_Avulsa_Certificado_Inspecao> form;
};

// The configured name (blanks around it) prints layout A on the 57-line page of 155 columns:
// the parameters' series, degrees and copies, the plate for an empty transport, the company's SIF.
TEST_F(Certificados, GoldenPage) {
  Imprime(7001, 880);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(servicos->printed[0].Text(),
                                   std::filesystem::path(KAPRO_SOURCE_DIR) /
                                       "tests/prints/golden/certificados/dunaxe_7001.txt"));
  EXPECT_EQ(form->RDprint1.TamanhoQteLPP, print::TLinha::Oito);
  EXPECT_EQ(form->RDprint1.FonteTamanhoPadrao, print::TSize::S20cpp);
}

// Every certificate and transit-guide layout on the invoice of edible goods (and, where a layout
// has a second form, on the one of inedible goods), each page written out by hand; series "1"
// where a guide prints it as "3" (Cambrel's as typed).
TEST_F(Certificados, EveryLayoutGoldenPage) {
  struct Caso {
    const char* rotina;
    int documento;  // 1 certificate, 0 transit guide
    double sequencial, numero;
    const char* pagina;
    const char* serie = "2";
  };
  const Caso casos[] = {
      {"ex_impressao_certificado_sanitario_dunaxe", 1, 7004, 883, "dunaxe_7004"},
      {"ex_impressao_certificado_sanitario_dunaxe_lenfar", 1, 7001, 880, "dunaxe_lenfar_7001"},
      {"ex_impressao_certificado_sanitario_dunaxe_morvel", 1, 7001, 880, "dunaxe_morvel_7001"},
      {"ex_ImpressaoCertificadoSanitarioDunaxeQuindo", 1, 7001, 880, "dunaxe_7001"},
      {"ex_impressao_certificado_sanitario_vinsor", 1, 7001, 880, "vinsor_7001"},
      {"ex_impressao_certificado_sanitario_vinsor", 1, 7004, 883, "vinsor_7004"},
      {"ex_impressao_certificado_sanitario_polvanenorte", 1, 7001, 880, "polvanenorte_7001"},
      {"ex_impressao_certificado_sanitario_sulmaro", 1, 7001, 880, "sulmaro_7001"},
      {"ex_impressao_certificado_sanitario_corvela", 1, 7001, 880, "corvela_7001"},
      {"ex_impressao_certificado_sanitario_gelvaro", 1, 7001, 880, "gelvaro_7001"},
      {"ex_impressao_certificado_sanitario_kelmar", 1, 7001, 880, "kelmar_7001"},
      {"ex_impressao_certificado_sanitario_kelmar", 1, 7004, 883, "kelmar_7004"},
      {"ex_impressao_certificado_sanitario_avulso_daltor", 1, 7001, 880, "daltor_7001"},
      {"ex_impressao_certificado_sanitario_ruvon_alimentos", 1, 7001, 880, "ruvon_7001"},
      {"ex_impressao_certificado_sanitario_yrcano", 1, 7001, 880, "yrcano_7001"},
      {"ex_impressao_certificado_sanitario_ferlux", 1, 7001, 880, "ferlux_7001"},
      {"ex_impressao_guia_transito_dunaxe", 0, 7004, 883, "guia_dunaxe_7004", "1"},
      {"ex_impressao_guia_transito_dunaxe_lenfar", 0, 7001, 880, "guia_dunaxe_lenfar_7001", "1"},
      {"ex_ImpressaoGuiaTransitoDunaxeQuindo", 0, 7001, 880, "guia_dunaxe_quindo_7001", "1"},
      {"ex_impressao_guia_transito_cambrel", 0, 7001, 880, "guia_cambrel_7001", "1"},
      {"ex_impressao_guia_transito_quindo", 0, 7001, 880, "guia_quindo_7001", "1"},
      {"ex_impressao_guia_transito_quindo", 0, 7004, 883, "guia_quindo_7004", "1"},
      {"ex_impressao_guia_transito_polvane", 0, 7001, 880, "guia_polvane_7001"},
      {"ex_impressao_guia_transito_senvoro", 0, 7001, 880, "guia_senvoro_7001"},
      {"ex_impressao_guia_transito_avulso_daltor", 0, 7001, 880, "guia_daltor_7001"},
      {"ex_impressao_guia_transito_avulso_daltor", 0, 7004, 883, "guia_daltor_7004"},
      {"ex_impressao_guia_transito_ruvon_alimentos", 0, 7001, 880, "guia_ruvon_7001"},
      {"ex_impressao_guia_transito_yrcano", 0, 7001, 880, "yrcano_7001"},
      {"ex_impressao_guia_transito_ventrel_merapo", 0, 7001, 880, "guia_ventrel_merapo_7001"},
      {"ex_impressaoGuiaTransitoVentrel", 0, 7001, 880, "guia_ventrel_7001"},
      {"ex_impressao_guia_transito_astrel", 0, 7001, 880, "guia_astrel_7001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pagina);
    conn->ExecSQL(std::string("UPDATE KAPRO_VEN.PARAMETROS SET SERIE_CERTIFICADO = '") + c.serie +
                  "'");
    (c.documento == 0 ? Guia(c.rotina) : Configura(c.rotina));
    servicos->printed.clear();
    servicos->previewed.clear();
    Imprime(c.sequencial, c.numero, {}, c.documento);
    // Sulmaro switches the preview on.
    const auto& trabalhos = servicos->printed.empty() ? servicos->previewed : servicos->printed;
    ASSERT_EQ(trabalhos.size(), 1u);
    EXPECT_TRUE(print::MatchesGolden(trabalhos[0].Text(), std::filesystem::path(KAPRO_SOURCE_DIR) /
                                                              "tests/prints/golden/certificados" /
                                                              (std::string(c.pagina) + ".txt")));
  }
}

// The body area of layout A (lines 16 to 33) over pages: product lines, filler rows and the
// observation below them, the observation repeated on the last page, a page of its own when it
// no longer fits.
TEST_F(Certificados, BodyAreaOverPages) {
  struct Caso {
    int produtos;
    int observacao;
    std::vector<std::string> corpos;
  };
  const std::string P18(18, 'P');
  // Fewest products last: each case keeps the invoice's first lines.
  const Caso casos[] = {
      {40, 0, {P18, P18, "PPPP" + std::string(14, 'x')}},
      {35, 100, {std::string(17, 'P') + "O", P18, std::string(17, 'x') + "O"}},
      {33,
       200,
       {std::string(16, 'P') + "OO", std::string(17, 'P') + "O", std::string(16, 'x') + "O-"}},
      {20, 100, {std::string(17, 'P') + "O", "PPP" + std::string(14, 'x') + "O"}},
      {17, 100, {std::string(17, 'P') + "O"}},
      {5, 1, {"PPPPP" + std::string(12, 'x') + "O"}},
      {5, 121, {"PPPPP" + std::string(11, 'x') + "OO"}},
      {5, 960, {"PPPPP" + std::string(5, 'x') + "OOOOOOOO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.produtos) + " products, observation " +
                 std::to_string(c.observacao));
    conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > " +
                  std::to_string(100 + c.produtos));
    servicos->printed.clear();
    Imprime(7002, 881, std::string(c.observacao, 'a'));
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), c.corpos.size());
    for (size_t p = 0; p < paginas.size(); ++p) EXPECT_EQ(Corpo(paginas[p], 16, 18), c.corpos[p]);
  }
}

// The closing block shows each page's own totals.
TEST_F(Certificados, PageTotals) {
  Imprime(7002, 881);
  const auto paginas = Paginas();
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_EQ(print::Linhas(paginas[0]).at(34).substr(79, 33), "        180,000             18,00");
  EXPECT_EQ(print::Linhas(paginas[2]).at(34).substr(79, 33), "         40,000              4,00");
}

// Inedible products take the other layout (B: body from line 19); an invoice not issued and
// one of products the catalogue lacks print nothing; no document type is asked for first.
TEST_F(Certificados, LayoutChoiceAndRefusals) {
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instalados(dialogos);
  Imprime(7004, 883);
  ASSERT_EQ(servicos->printed.size(), 1u);
  const auto linhas = print::Linhas(servicos->printed[0].Text());
  EXPECT_EQ(linhas.at(18).substr(7, 15), "SEBO INDUSTRIAL");

  Abre(7003, 882);
  form->rgTipoDocumento->SetItemIndex(1);
  EXPECT_THROW(form->B_VisualizaClick(form->B_Imprime), EAbort);
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_PRODUTO = 999 WHERE "
      "SEQUENCIAL_NOTA_SAIDA = 7001");
  Abre(7001, 880);
  form->rgTipoDocumento->SetItemIndex(1);
  EXPECT_THROW(form->B_VisualizaClick(form->B_Imprime), EAbort);
  Abre(7001, 880);
  form->B_VisualizaClick(form->B_Imprime);
  const auto mensagens = dialogos.Messages();
  ASSERT_EQ(mensagens.size(), 3u);
  EXPECT_EQ(mensagens[0].text, "Não há produtos para imprimir!");
  EXPECT_EQ(mensagens[1].text, "Não há produtos para imprimir!");
  EXPECT_EQ(mensagens[2].text, "Informe o tipo de Documento para imprimir!");
  EXPECT_EQ(servicos->printed.size(), 1u);
}

// The plant's guide on its edible form: series "1" printed as "3", the footer from line 36.
TEST_F(Certificados, GuideGoldenPage) {
  conn->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_dunaxe'");
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET SERIE_CERTIFICADO = '1'");
  Imprime(7001, 880, {}, 0);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(servicos->printed[0].Text(),
                                   std::filesystem::path(KAPRO_SOURCE_DIR) /
                                       "tests/prints/golden/certificados/guia_dunaxe_7001.txt"));
}

// The guides' body areas: Lenfar's 12 lines from 17, Quindo's 18 from 16, the plant's inedible 17
// from 17; a line break typed in the observation counts two characters and prints two blanks.
TEST_F(Certificados, GuideBodyAreas) {
  struct Caso {
    const char* rotina;
    int produtos;
    std::string observacao;
    int primeira, linhas;
    std::vector<std::string> corpos;
  };
  const Caso casos[] = {
      {"ex_impressao_guia_transito_dunaxe_lenfar",
       13,
       "",
       17,
       12,
       {std::string(12, 'P'), "P" + std::string(11, 'x')}},
      {"ex_ImpressaoGuiaTransitoDunaxeQuindo",
       13,
       "",
       16,
       18,
       {std::string(13, 'P') + std::string(5, 'x')}},
      {"ex_impressao_guia_transito_dunaxe",
       13,
       std::string(130, 'a'),
       17,
       18,
       {std::string(13, 'P') + std::string(3, 'x') + "OO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rotina);
    conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_GUIA_TRANSITO = '" +
                  std::string(c.rotina) + "'");
    conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > " +
                  std::to_string(100 + c.produtos));
    servicos->printed.clear();
    Imprime(7002, 881, c.observacao, 0);
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), c.corpos.size());
    for (size_t p = 0; p < paginas.size(); ++p)
      EXPECT_EQ(Corpo(paginas[p], c.primeira, c.linhas), c.corpos[p]);
  }
  servicos->printed.clear();
  Imprime(7002, 881, "  AB\nCD  ", 0);
  EXPECT_EQ(print::Linhas(Paginas()[0]).at(33), "       AB  CD");
}

// The full-page model on the form's 44-line page: items from line 11, the closing line of
// asterisks, the footer from line 24.
TEST_F(Certificados, FullPageGoldenPage) {
  conn->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET "
      "IMPRIME_CERTIFICADO_INSPECAO = 'ex_impressao_certificado_sanitario_polvane'");
  Imprime(7001, 880);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(servicos->printed[0].Text(),
                                   std::filesystem::path(KAPRO_SOURCE_DIR) /
                                       "tests/prints/golden/certificados/polvane_7001.txt"));
}

// Page breaks of the model: "CONTINUA..." on the last item row of a page another follows, the
// closing line only where the body has room or a memo follows, observation lines breaking the
// page; a sender "BRENDUVA" prints company 3 and the Polvane plant.
TEST_F(Certificados, FullPageBreaks) {
  conn->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET "
      "IMPRIME_CERTIFICADO_INSPECAO = 'ex_impressao_certificado_sanitario_polvane'");
  struct Caso {
    int produtos;
    std::string memo;
    std::vector<std::string> corpos;  // lines 11 to 22: P item, * closing line, O observation
    std::vector<int> continua;        // the line of "CONTINUA..." on each page but the last
  };
  const Caso casos[] = {
      {13, "", {std::string(12, 'P'), "P*" + std::string(10, '-')}, {22}},
      {12, "OBS", {std::string(12, 'P'), "O" + std::string(11, '-')}, {22}},
      {11, std::string(130, 'a'), {std::string(11, 'P') + "*", "OO" + std::string(10, '-')}, {21}},
      {5, std::string(400, 'a'), {"PPPPP*OOO---"}, {}},
  };
  auto corpo = [](const std::string& pagina) {
    const auto l = print::Linhas(pagina);
    std::string c;
    for (int k = 11; k <= 22; ++k) {
      const std::string t = l.at(k - 1).size() > 8 ? l[k - 1].substr(8, 5) : "";
      c += t.empty() ? '-' : t == "CORTE" ? 'P' : t == "*****" ? '*' : 'O';
    }
    return c;
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.produtos);
    conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > " +
                  std::to_string(100 + caso.produtos));
    servicos->printed.clear();
    Imprime(7002, 881, caso.memo);
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), caso.corpos.size());
    for (size_t p = 0; p < paginas.size(); ++p) {
      EXPECT_EQ(corpo(paginas[p]), caso.corpos[p]);
      const auto l = print::Linhas(paginas[p]);
      for (int k = 1; k <= static_cast<int>(l.size()); ++k) {
        const bool continua = l[k - 1].size() >= 134 && l[k - 1].substr(123, 11) == "CONTINUA...";
        EXPECT_EQ(continua, p < caso.continua.size() && caso.continua[p] == k) << k;
      }
    }
  }
  conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET RAZAO_SOCIAL = 'BRENDUVA'");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'BRENDUVA "
      "ALIMENTOS S.A.')");
  servicos->printed.clear();
  Imprime(7001, 880);
  const auto l = print::Linhas(Paginas()[0]);
  EXPECT_EQ(l.at(25).substr(85), "BRENDUVA ALIMENTOS S.A.");
  EXPECT_EQ(l.at(27).substr(85), "FRIGORIFICO POLVANE LTDA");
}

// Sulmaro's observation block: asterisks, "Obs:" and the memo filled with "X" in the last body
// lines of a full first page, "CONTINUA..." below the body, the last page filled to its end; the
// preview is switched on.
TEST_F(Certificados, SulmaroObservationBlock) {
  conn->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET "
      "IMPRIME_CERTIFICADO_INSPECAO = 'ex_impressao_certificado_sanitario_sulmaro'");
  struct Caso {
    int produtos;
    int memo;
    std::vector<std::string> corpos;  // lines 11 to 23
  };
  const Caso casos[] = {
      {15, 50, {std::string(10, 'P') + "*OC", "PPPPP*O" + std::string(5, 'X') + "-"}},
      {5, 200, {"PPPPP*OO" + std::string(4, 'X') + "-"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.produtos);
    conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > " +
                  std::to_string(100 + caso.produtos));
    servicos->previewed.clear();
    Imprime(7002, 881, std::string(caso.memo, 'a'));
    ASSERT_EQ(servicos->previewed.size(), 1u);
    std::vector<std::string> paginas{""};
    for (const std::string& l : print::Linhas(servicos->previewed[0].Text())) {
      if (l == "\f") {
        paginas.emplace_back();
        continue;
      }
      paginas.back() += l + "\n";
    }
    ASSERT_EQ(paginas.size(), caso.corpos.size());
    for (size_t p = 0; p < paginas.size(); ++p) {
      const auto l = print::Linhas(paginas[p]);
      std::string corpo;
      for (int k = 11; k <= 23; ++k) {
        const std::string& linha = l.at(k - 1);
        const std::string t = linha.size() > 8 ? linha.substr(8, 5) : "";
        if (linha.find("CONTINUA...") != std::string::npos)
          corpo += 'C';
        else if (t.empty())
          corpo += '-';
        else
          corpo += t == "CORTE" ? 'P' : t == "*****" ? '*' : t == "XXXXX" ? 'X' : 'O';
      }
      EXPECT_EQ(corpo, caso.corpos[p]);
    }
  }
}

// The compact model (Senvoro) on its 64-line page of 133 columns: product lines from line 14,
// rows of asterisks to line 29, its own closing block with the plant's registration for a blank
// brand and road transport for a plate alone.
TEST_F(Certificados, CompactGoldenPage) {
  Configura("ex_impressao_certificado_sanitario_senvoro");
  Imprime(7001, 880);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(servicos->printed[0].Text(),
                                   std::filesystem::path(KAPRO_SOURCE_DIR) /
                                       "tests/prints/golden/certificados/senvoro_7001.txt"));
}

// Senvoro's pages: "CONTINUA..." on the last product line, or below the closing block when the
// observation breaks the page; the observation joined, prefixed and filled with asterisks.
// Kelmar's layout by edibility; Ferlux's separator under its product lines.
TEST_F(Certificados, CompactPages) {
  Configura("ex_impressao_certificado_sanitario_senvoro");
  auto corpo = [](const std::string& pagina, int primeira, int linhas, int coluna) {
    const auto l = print::Linhas(pagina);
    std::string c;
    for (int k = primeira; k < primeira + linhas; ++k) {
      const std::string t =
          l.at(k - 1).size() > static_cast<size_t>(coluna) ? l[k - 1].substr(coluna - 1, 5) : "";
      c += t.empty() ? '-' : t == "CORTE" ? 'P' : t == "*****" ? '*' : 'O';
    }
    return c;
  };
  conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > 117");
  Imprime(7002, 881);
  auto paginas = Paginas();
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(corpo(paginas[0], 14, 16, 5), std::string(16, 'P'));
  EXPECT_EQ(print::Linhas(paginas[0]).at(28).substr(124), "CONTINUA...");
  EXPECT_EQ(corpo(paginas[1], 14, 16, 5), "P" + std::string(15, '*'));

  conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > 116");
  servicos->printed.clear();
  Imprime(7002, 881, "  CARGA \n  LACRADA ");
  paginas = Paginas();
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(print::Linhas(paginas[0]).at(32).substr(124), "CONTINUA...");
  EXPECT_EQ(print::Linhas(paginas[1]).at(13).substr(4),
            "OBS: CARGA LACRADA" + std::string(114, '*'));
  EXPECT_EQ(corpo(paginas[1], 14, 16, 5), "O" + std::string(15, '*'));

  Configura("ex_impressao_certificado_sanitario_kelmar");
  servicos->printed.clear();
  Imprime(7004, 883);
  EXPECT_EQ(print::Linhas(Paginas()[0]).at(11).substr(3, 15), "SEBO INDUSTRIAL");
  servicos->printed.clear();
  Imprime(7001, 880);
  EXPECT_EQ(print::Linhas(Paginas()[0]).at(14).substr(3, 14), "ACEM RESFRIADO");

  Configura("ex_impressao_certificado_sanitario_ferlux");
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'");
  conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > 103");
  servicos->printed.clear();
  Imprime(7002, 881);
  const auto l = print::Linhas(Paginas()[0]);
  EXPECT_EQ(l.at(12).substr(4, 8), "CORTE 01");
  EXPECT_EQ(l.at(14).substr(4, 8), "CORTE 03");
  EXPECT_EQ(l.at(15).substr(4), std::string(70, '*'));
  EXPECT_EQ(l.at(16), "");
}

// The Cambrel guide (131-character rows from column 1 on a 49-line page at 8 lines per inch) and
// the Quindo guide (product code and inspection number first; edible goods take the
// observation right below their rows and one row of "x").
TEST_F(Certificados, CambrelAndQuindoGuides) {
  auto corpo = [](const std::string& pagina, int primeira, int linhas, int coluna) {
    const auto l = print::Linhas(pagina);
    std::string c;
    for (int k = primeira; k < primeira + linhas; ++k) {
      const std::string& linha = l.at(k - 1);
      const std::string t =
          linha.size() >= static_cast<size_t>(coluna + 4) ? linha.substr(coluna - 1, 5) : "";
      c += t.empty()                                  ? '-'
           : linha.find("CORTE") != std::string::npos ? 'P'
           : t == "xxxxx"                             ? 'x'
                                                      : 'O';
    }
    return c;
  };
  struct Caso {
    const char* rotina;
    int produtos;
    int observacao;
    bool comestivel;
    int primeira, linhas, coluna;
    std::vector<std::string> corpos;
  };
  // clang-format off
  // Fewest products last: each case keeps the invoice's first lines.
  const Caso casos[] = {
      {"ex_impressao_guia_transito_cambrel", 14, 100, true, 17, 14, 1,
       {std::string(13, 'P') + "O", "P" + std::string(12, 'x') + "O"}},
      {"ex_impressao_guia_transito_quindo", 13, 0, false, 15, 12, 8,
       {std::string(12, 'P'), "P" + std::string(11, 'x')}},
      {"ex_impressao_guia_transito_cambrel", 5, 0, true, 17, 14, 1,
       {"PPPPP" + std::string(9, 'x')}},
      {"ex_impressao_guia_transito_quindo", 5, 250, true, 15, 12, 8,
       {"PPPPPOOOx" + std::string(3, '-')}},
  };
  // clang-format on

  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.rotina) + " " + std::to_string(c.produtos));
    conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_GUIA_TRANSITO = '" +
                  std::string(c.rotina) + "'");
    conn->ExecSQL("UPDATE KAPRO_VEN.PRODUTO SET COMESTIVEL = " +
                  std::string(c.comestivel ? "1" : "0") + " WHERE CODIGO_PRODUTO = 506");
    conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > " +
                  std::to_string(100 + c.produtos));
    servicos->printed.clear();
    Imprime(7002, 881, std::string(c.observacao, 'a'), 0);
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), c.corpos.size());
    for (size_t p = 0; p < paginas.size(); ++p)
      EXPECT_EQ(corpo(paginas[p], c.primeira, c.linhas, c.coluna), c.corpos[p]);
  }
  // Quindo's edible end: one row of "x" from column 7 below the observation; its product code.
  const auto l = print::Linhas(Paginas()[0]);
  EXPECT_EQ(l.at(22).substr(6), std::string(120, 'x'));
  EXPECT_EQ(l.at(14).substr(6, 18), "506/1234     CORTE");
  EXPECT_EQ(form->RDprint1.TamanhoQteLPP, print::TLinha::Seis);
}

// The Polvane plant's guide: rows in the order of their product codes from line 12, the
// observation block at the foot of a full page and below the last row, then rows of "X".
TEST_F(Certificados, PolvaneGuide) {
  conn->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_polvane'");
  auto corpo = [](const std::string& pagina) {
    const auto l = print::Linhas(pagina);
    std::string c;
    for (int k = 12; k <= 26; ++k) {
      const std::string& linha = l.at(k - 1);
      const std::string t = linha.size() > 8 ? linha.substr(4, 5) : "";
      c += t.empty() ? '-' : t == "CORTE" ? 'P' : t == "*****" ? '*' : t == "XXXXX" ? 'X' : 'O';
    }
    return c;
  };
  conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > 114");
  Imprime(7002, 881, std::string(100, 'a'), 0);
  auto paginas = Paginas();
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(corpo(paginas[0]), std::string(13, 'P') + "*O");
  EXPECT_EQ(corpo(paginas[1]), "P*O" + std::string(12, 'X'));
  EXPECT_EQ(print::Linhas(paginas[1]).at(13).substr(4),
            "Obs:" + std::string(100, 'a') + std::string(22, 'X'));

  conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > 105");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_PRODUTO = 505 "
      "WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = 105");
  servicos->printed.clear();
  Imprime(7002, 881, {}, 0);
  const auto l = print::Linhas(Paginas()[0]);
  EXPECT_EQ(corpo(Paginas()[0]), "PPPPP*" + std::string(9, '-'));
  EXPECT_EQ(l.at(11).substr(4, 8), "CORTE 05");  // product 505 before the others' 506
  EXPECT_EQ(l.at(12).substr(4, 8), "CORTE 01");
  EXPECT_EQ(l.at(30).substr(27, 15), "CARIMBO OFICIAL");
  EXPECT_EQ(l.at(31).substr(34, 9), "FRIGODEMO");
}

// The compact guides' model (Kelmar) on its 48-line page: every column one to the left, rows of
// asterisks to the end of the body, the footer from line 26 with the form's totals.
TEST_F(Certificados, CompactGuideGoldenPage) {
  Guia("ex_ImpressaoGuiaTransitoKelmar");
  Imprime(7001, 880, {}, 0);
  ASSERT_EQ(servicos->printed.size(), 1u);
  EXPECT_TRUE(print::MatchesGolden(servicos->printed[0].Text(),
                                   std::filesystem::path(KAPRO_SOURCE_DIR) /
                                       "tests/prints/golden/certificados/guia_kelmar_7001.txt"));
}

// A memo on a full page of the block family's guide breaks it ("CONTINUA..." on the last item);
// the observation page repeats the totals of the page before. The three-line guides close the
// items with an asterisk rule and print the memo in lines of 126 characters; Ventrel's body
// starts higher and further left for the billing method "METODO_C".
TEST_F(Certificados, CompactAndThreeLineGuides) {
  Guia("ex_impressao_guia_transito_senvoro");
  conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > 116");
  Imprime(7002, 881, "CARGA LACRADA", 0);
  auto paginas = Paginas();
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(print::Linhas(paginas[0]).at(28).substr(124), "CONTINUA...");
  EXPECT_EQ(print::Linhas(paginas[1]).at(13).substr(4, 18), "OBS: CARGA LACRADA");
  EXPECT_EQ(print::Linhas(paginas[0]).at(30).substr(75, 15), "        160,000");
  EXPECT_EQ(print::Linhas(paginas[1]).at(30).substr(75, 15), "        160,000");

  Guia("ex_impressao_guia_transito_ventrel_merapo");
  conn->ExecSQL("DELETE FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_ITEM_NOTA_SERVICO > 105");
  servicos->printed.clear();
  Imprime(7002, 881, std::string(127, 'a'), 0);
  auto l = print::Linhas(Paginas()[0]);
  EXPECT_EQ(l.at(10).substr(1, 8), "CORTE 01");
  EXPECT_EQ(l.at(15).substr(2), std::string(70, '*'));
  EXPECT_EQ(l.at(16).substr(9), std::string(126, 'a'));
  EXPECT_EQ(l.at(17).substr(9), "a");
  EXPECT_EQ(l.at(26).substr(19, 7), "VENTREL");

  Guia("ex_impressaoGuiaTransitoVentrel");
  servicos->printed.clear();
  Imprime(7002, 881, {}, 0);
  EXPECT_EQ(print::Linhas(Paginas()[0]).at(11).substr(14, 8), "CORTE 01");
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'");
  servicos->printed.clear();
  Imprime(7002, 881, {}, 0);
  EXPECT_EQ(print::Linhas(Paginas()[0]).at(10).substr(9, 8), "CORTE 01");
}

TEST(RemoveChar, BreaksInsideTheTrimmedLengthBecomeBlanks) {
  using F = TF_Rel_Nota_Avulsa_Certificado_Inspecao;
  EXPECT_EQ(F::RemoveChar("AB\rC"), "AB C");
  EXPECT_EQ(F::RemoveChar("AB\r\n"), "AB\r\n");
  EXPECT_EQ(F::RemoveChar("A\nB\r\n"), "A B\r\n");
}

}  // namespace
}  // namespace kapro::teste
