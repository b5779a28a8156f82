// "Termo Compromisso" of both managers on the load-list tab: refused while the company names no
// template; otherwise the template printed once for the distinct load lists of the marked
// invoices (a page written by hand from the demo template's layout), and nothing printed when
// no invoice is marked.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <memory>

#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"
#include "tests/framework/reports/xlsx_reader.h"

namespace kapro::teste {
namespace {

class TermoCompromisso : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    EnsureQtApp();
    for (const std::string& c : db::SplitStatements(ReadFileBytes(
             std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_termo_compromisso.sql")))
      base.Conn->ExecSQL(c);
    database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE", "1");
    LimpaClausulaIn(*base.Conn, 14);
    for (int romaneio : {4200, 82001}) InsereClausulaIn(*base.Conn, 14, Variant(romaneio));
    base.Conn->Commit();
    tela = GetParam() ? std::make_unique<TF_eDoc_Nativo>(*base.Conn)
                      : std::make_unique<TF_eDoc>(*base.Conn);
    ASSERT_TRUE(tela->PreparaRomaneio());
  }
  std::string Pdf() const { return (base.Pasta / "termo.pdf").string(); }
  // The page's text lines, trimmed, without the blank ones.
  std::vector<std::string> Pagina() const {
    std::vector<std::string> linhas;
    const QString texto = QString::fromStdString(Shell("pdftotext -raw '" + Pdf() + "' -"));
    for (const QString& l : texto.split('\n', Qt::SkipEmptyParts))
      if (!l.trimmed().isEmpty()) linhas.push_back(l.trimmed().toStdString());
    return linhas;
  }

  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc> tela;
};

TEST_P(TermoCompromisso, ImpressoParaOsRomaneiosDasNotasMarcadas) {
  EXPECT_TRUE(tela->btnTermoCompromisso->isVisibleTo(tela.get()));
  tela->btnTermoCompromisso->Click();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "É necessário parametrizar o documento referente ao Termo de Compromisso nos "
            "Parâmetros Comerciais aba Faturamento. Verifique!");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET ID_DOCUMENTO_TERMO_COMPROMISSO = 82001 WHERE "
      "CODIGO_EMPRESA = 1");
  base.Conn->Commit();
  // Two invoices of load list 4200 and the one of 82001: each load list once.
  MarcaNotas(tela->Q_Romaneio, {});
  tela->btnTermoCompromisso->Click();
  EXPECT_FALSE(std::filesystem::exists(Pdf()));
  MarcaNotas(tela->Q_Romaneio, {4201, 4202, 82001});
  dialogs.AnswerPrint(ui::PrintSettings{Pdf()});
  tela->btnTermoCompromisso->Click();
  EXPECT_EQ(dialogs.Messages().size(), 1u) << dialogs.Messages().back().text;
  EXPECT_EQ(Pagina(), LinhasGolden("termo_compromisso_82001.txt"));

  // Only the load-list tab shows the command.
  tela->PageControl1->setTabVisible(tela->PageControl1->indexOf(tela->TabSheetNFe), true);
  tela->PageControl1->SetActivePage(tela->TabSheetNFe);
  EXPECT_FALSE(tela->btnTermoCompromisso->isVisibleTo(tela.get()));
}

INSTANTIATE_TEST_SUITE_P(Gerenciadores, TermoCompromisso, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Nativo" : "Servidor"; });

}  // namespace
}  // namespace kapro::teste
