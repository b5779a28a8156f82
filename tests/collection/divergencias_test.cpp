/*
 * Checks the divergence report in two ways: printed directly from rows the test inserts, and
 * raised by a send that is refused after a homologated setting changed. Both tests pass their
 * action to `Previsto`, which answers the modal windows it opens and returns the text of the
 * previewed pages, and `NaOrdem` then checks the order of the lines. The fixture gives each test
 * its own database and recorded dialogs, while the application object and the registered export
 * are set up once for the suite.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "collection/remittance/relatorio_divergencias.h"
#include "framework/app/exports.h"
#include "framework/reports/U_Preview.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

// The cast drops the function's type, so the compiler cannot notice if the signature of
// `RotinaCnab240` stops matching the one its caller uses.
const ExportEntry kExportadas[] = {
    {"ex_gera_remessa_cobranca_cnab240", reinterpret_cast<void*>(&teste::RotinaCnab240)},
};

// The lines of `texto` from `de` on, in order, each found after the previous one.
::testing::AssertionResult NaOrdem(const std::string& texto, const std::vector<std::string>& de) {
  size_t pos = 0;
  for (const std::string& linha : de) {
    // The added newline ties the match to a line end, so "N" is not found inside "Valor Novo".
    const size_t achado = texto.find(linha + "\n", pos);
    if (achado == std::string::npos)
      return ::testing::AssertionFailure()
             << "\"" << linha << "\" missing after " << pos << " in:\n"
             << texto;
    // `pos` stops on the newline after the match, so one occurrence cannot serve two entries: "CB"
    // found at 40 resumes the search at 42.
    pos = achado + linha.size();
  }
  return ::testing::AssertionSuccess();
}

class Divergencias : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static because QApplication keeps references to `argc` and `argv` for as long as it lives.
    static int argc = 1;
    static char nome[] = "divergencias_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    RegisterExports(kExportadas);
  }
  void Divergencia(const char* campo, const char* antigo, const char* novo) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO (SEQUENCIAL_CONTA_CORRENTE, "
        "ID_ESPECIE_COBRANCA, SEQUENCIAL_TITULO_RECEBER, CAMPO_ALTERADO, VALOR_ANTIGO, "
        "VALOR_NOVO) VALUES (10, 1, 1001, :C, :A, :N)",
        {Variant(campo), Variant(antigo), Variant(novo)});
  }
  // The pages of the divergence report previewed while `acao` runs.
  std::vector<std::string> Previsto(const std::function<void()>& acao) {
    ui::ModalRunner runner;
    std::vector<std::string> paginas;
    // Runs for the modal windows that `acao` opens: the file form is accepted so that the send
    // goes on, and anything else is expected to be the preview.
    runner.SetFallback([&](QWidget* w) {
      if (auto* d = dynamic_cast<TF_ArquivoRemessaDetalheArquivo*>(w)) return d->B_OK->Click();
      EXPECT_NE(dynamic_cast<TF_Preview*>(w), nullptr);
      // The window received is the preview, not the report that holds the pages. In the refused
      // send the test has no handle on that report, so it is searched for among the top-level
      // widgets, which include hidden ones.
      for (QWidget* janela : QApplication::topLevelWidgets())
        if (auto* r = dynamic_cast<TF_Rel_DivergenciaHomologacaoRemessa*>(janela))
          for (const print::ReportPage& p : r->ppReport.Pages()) paginas.push_back(p.Text());
      ui::CloseWindow(w);
    });
    acao();
    return paginas;
  }

  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  // Declared after `dialogos`, which it refers to, and therefore destroyed before it.
  ui::ScopedDialogs escopo{dialogos};
};

// Header of the pair, column heads, one line per changed item by its caption, user and date.
TEST_F(Divergencias, ReportListsTheChangedItemsOfThePair) {
  base.Conn->Session().User = "DEMO";
  // Inserted before "Aceite" but expected after it, which shows that the report does not follow
  // insertion order.
  Divergencia("Prefixo Remessa", "CB", "SC");
  Divergencia("Aceite", "N", "S");
  TF_Rel_DivergenciaHomologacaoRemessa relatorio(*base.Conn);
  const std::vector<std::string> paginas =
      Previsto([&] { relatorio.Pr_ImprimeDivergenciaHomologacao(1); });
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_TRUE(NaOrdem(paginas[0], {"Divergências Homologação Remessa/Retorno",
                                   "Empresa:",
                                   "(01)FRIGORIFICO DEMONSTRACAO LTDA",
                                   "Banco:",
                                   "756 - Banco Cooperativo do Brasil",
                                   "Agência:",
                                   "3069 - Sicoob Centro",
                                   "Conta Corrente:",
                                   "12345-6 - Sicoob Cobrança",
                                   "Espécie Cobrança:",
                                   "1 - Boleto Sicoob",
                                   "Campo Alterado",
                                   "Valor Antigo",
                                   "Valor Novo",
                                   "Aceite",
                                   "N",
                                   "S",
                                   "Prefixo Remessa",
                                   "CB",
                                   "SC",
                                   "Usuário:",
                                   "DEMO",
                                   "Emissão:"}));
  EXPECT_FALSE(relatorio.Q_DivergenciaHomologacaoBoleto.Active());
}

// A homologated pair whose parametrization changed: the refusal, then the report; nothing is
// written and the remittance stays open.
TEST_F(Divergencias, ChangedHomologatedKeyRefusesAndPreviewsTheReport) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
      "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA) VALUES (1, 10, 1)");
  TF_ArquivoRemessaDetalhe form(*base.Conn, 1);
  form.Pasta = base.Saida;
  EXPECT_TRUE(Previsto([&] { form.b_Enviar->Click(); }).empty());
  ASSERT_TRUE(form.UltimaGeracao.Gerada);  // in homologation: the key is stored
  // With the first file gone, a file found in the folder at the end could only come from the
  // second send.
  std::filesystem::remove(form.nome_arquivo);
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL, NOME_ARQUIVO = NULL "
      "WHERE SEQUENCIAL_REMESSA = 1");
  // This and the prefix change must follow the first send: the stored key has to hold the old
  // prefix "CB" for "SC" to count as a divergence.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = '1'");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET PREFIXO_REMESSA = 'SC' "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 10");

  // A new form has its own `UltimaGeracao`, so the true `Gerada` of the first send cannot leak
  // into the check below.
  TF_ArquivoRemessaDetalhe outro(*base.Conn, 1);
  outro.Pasta = base.Saida;
  const std::vector<std::string> paginas = Previsto([&] { outro.b_Enviar->Click(); });
  EXPECT_EQ(dialogos.Messages().back().text,
            "Chave inválida! Não é possível gerar a remessa porque a parametrização homologada "
            "foi alterada!");
  // One page also means that the preview opened only once, since each preview appends its pages.
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_TRUE(NaOrdem(paginas[0], {"Campo Alterado", "Prefixo Remessa", "CB", "SC"}));
  EXPECT_FALSE(outro.UltimaGeracao.Gerada);
  EXPECT_TRUE(std::filesystem::is_empty(base.Saida));
  EXPECT_TRUE(
      base.Conn
          ->SelectValue("SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 1")
          .IsNull());
}

}  // namespace
}  // namespace kapro
