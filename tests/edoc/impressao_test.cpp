// NF-e and NFS-e printing from the local e-document server: in server mode the server prints
// on the user's printer and only the printable documents are asked for; in PDF mode the PDFs
// are fetched from the server, merged and printed here, and nothing goes to a server printer.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/textfile.h"
#include "edoc/impressao_edoc.h"
#include "edoc/servidor_edoc_local.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro::edoc {
namespace {

const std::string kChave = "35251211222333000181550010000042041104242041";

class Impressao : public ::testing::Test {
 protected:
  void SetUp() override {
    cliente.Configura({"127.0.0.1", std::to_string(servidor.Porta()), "GRUPO 1", "edoc", "senha",
                       "|", "11222333000181", 2000, 5000});
    cliente.Post("/ManagerAPIWeb/nfe/envia",
                 {{"arquivo", "NumLote=1\r\nINCLUIR\r\nID_A03=NFe" + kChave +
                                  "\r\nnNF_B08=4204\r\nserie_B07=1\r\nSALVAR\r\n"}});
    cliente.Post("/ManagerAPIWeb/nfse/envia",
                 {{"arquivo",
                   "formato=tx2\r\nINCLUIRRPS\r\nNumeroRps=50\r\nSerieRps=S\r\n"
                   "idIntegracao=4254\r\nSALVARRPS\r\n"}});
    servidor.LimpaPedidos();
    std::filesystem::create_directories(pasta);
    ambiente.tempFolder = pasta.string() + "/";
  }
  void TearDown() override { std::filesystem::remove_all(pasta); }

  ServidorEdocLocal servidor;
  ClienteEdoc cliente;
  const std::filesystem::path pasta =
      std::filesystem::temp_directory_path() / ("impressao_" + std::to_string(::getpid()));
  ui::FixedEnvironment ambiente;
  ui::RecordingDialogs dialogs;
  const std::vector<DocumentoImpressao> notas = {
      {4204, kChave, "4204", "1", "A", 1},
      {4201, "35251211222333000181550010000042011104242015", "4201", "1", "D", 1},
  };
};

TEST_F(Impressao, ServerModePrintsOnTheUsersPrinterAndNamesTheOthers) {
  ui::ScopedDialogs escopo{dialogs};
  const ResultadoImpressao r =
      ImprimeDocumentos(cliente, notas, {false, "", "EXPEDICAO 02", false, false});
  const auto impressoes = servidor.Impressoes();
  ASSERT_EQ(impressoes.size(), 1u);
  EXPECT_EQ(impressoes[0].Documento, "nfe");
  EXPECT_EQ(impressoes[0].Chave, kChave);
  EXPECT_EQ(impressoes[0].Impressora, "EXPEDICAO 02");
  EXPECT_FALSE(impressoes[0].Pdf);
  EXPECT_EQ(r.naoImpressos, std::vector<std::string>{"4201"});
  EXPECT_EQ(ResumoImpressao(r, notas.size()),
            "Os Documentos 4201 não serão impressos pois não se encontram Autorizados, "
            "Cancelados ou Denegados!\rOS outros Documentos Selecionados foram impressos!");
  EXPECT_TRUE(dialogs.printed.empty());

  // A cancelled invoice with the company's cancelled mark goes to the report and counts.
  std::vector<DocumentoImpressao> cancelada = {notas[1]};
  cancelada[0].situacao = "C";
  const ResultadoImpressao marcada =
      ImprimeDocumentos(cliente, cancelada, {false, "", "", false, true});
  EXPECT_EQ(marcada.conferencia, std::vector<int64_t>{4201});
  EXPECT_EQ(ResumoImpressao(marcada, 1), "");
}

TEST_F(Impressao, PdfModeMergesTheServersPdfsAndPrintsThemHere) {
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  ui::ScopedDialogs escopo{dialogs};
  const ResultadoImpressao r =
      ImprimeDocumentos(cliente, notas, {false, "", "EXPEDICAO 02", true, false});
  EXPECT_EQ(r.conferencia, std::vector<int64_t>{4201});
  EXPECT_TRUE(r.naoImpressos.empty());
  ASSERT_EQ(dialogs.printed.size(), 1u);
  EXPECT_EQ(dialogs.printed[0], r.arquivo);
  EXPECT_TRUE(std::filesystem::path(r.arquivo).filename().string().starts_with("Danfe"));
  EXPECT_TRUE(ReadFileBytes(r.arquivo).starts_with("%PDF-"));
  EXPECT_TRUE(std::filesystem::exists(pasta / (kChave + ".pdf")));
  const auto impressoes = servidor.Impressoes();
  ASSERT_EQ(impressoes.size(), 1u);
  EXPECT_TRUE(impressoes[0].Pdf);
  EXPECT_EQ(impressoes[0].Impressora, "");

  // The NFS-e of the same mode: asked for by RPS number and series, saved under its number.
  const ResultadoImpressao nfse = ImprimeDocumentos(cliente, {{4254, "4254", "50", "S", "A", 1}},
                                                    {true, "LINS", "", true, false});
  EXPECT_EQ(nfse.impressos, 1);
  EXPECT_TRUE(std::filesystem::exists(pasta / "50.pdf"));
  EXPECT_EQ(dialogs.printed.size(), 2u);
}

// A document the server refuses to print is named with the server's answer, in either mode;
// the others are still printed.
TEST_F(Impressao, ADocumentTheServerRefusesIsReported) {
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  ui::ScopedDialogs escopo{dialogs};
  const std::vector<DocumentoImpressao> documentos = {
      notas[0], {4205, "35251211222333000181550010000042051104242059", "4205", "1", "A", 1}};
  for (const bool pdf : {false, true}) {
    SCOPED_TRACE(pdf);
    const ResultadoImpressao r =
        ImprimeDocumentos(cliente, documentos, {false, "", "EXPEDICAO 02", pdf, false});
    EXPECT_EQ(r.impressos, 1);
    ASSERT_EQ(r.falhas.size(), 1u);
    EXPECT_TRUE(r.falhas[0].starts_with("Documento 4205: ")) << r.falhas[0];
    EXPECT_EQ(ResumoImpressao(r, documentos.size()), r.falhas[0]);
  }
}

TEST_F(Impressao, APdfOnlyFromTheServersHost) {
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  struct Caso {
    std::string endereco, nome, erro;
  };
  const std::string local = "http://127.0.0.1:" + std::to_string(servidor.Porta());
  const Caso casos[] = {
      {"http://outro.exemplo/a.pdf", "a", "não é do servidor"},
      {"file:///etc/passwd", "a", "não é do servidor"},
      {local + "/pdf/" + kChave + ".pdf", "../x", "Nome de documento inválido"},
      {local + "/ManagerAPIWeb/nfe/status", "a", "não é um PDF"},
  };
  for (const Caso& c : casos) {
    try {
      BaixaPdfServidor(cliente, c.endereco, c.nome);
      ADD_FAILURE() << c.endereco;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kapro::edoc
