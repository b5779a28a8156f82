// The native manager's NF-e list holding an NFC-e: its DANFCE comes from the e-document server as
// the coupons' prints do, on the chosen printer or as the server's PDF (merged and printed here,
// or opened by the preview).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/textfile.h"
#include "edoc/U_eDoc_Nativo.h"
#include "platform/ui/environment.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;

const std::string kChave = "35261211222333000181650010000851901851908510";

class DanfceNativo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  DanfceNativo() {
    base.ApontaServidor(servidor.Porta());
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SERIE, MODELO_NF, SITUACAO, FORMA_EMISSAO, CHAVE_ACESSO, DATA_EMISSAO, VALOR_TOTAL) "
        "VALUES (85190, 1, 85190, '1', '65', 'A', 1, :C, TO_DATE('18/12/2026', 'DD/MM/YYYY'), "
        "42.5)",
        {Variant(kChave)});
    base.Conn->Commit();
    edoc::ClienteEdoc cliente;
    cliente.Configura({"127.0.0.1", std::to_string(servidor.Porta()), "FRIGODEMO", "edoc",
                       "demo-edoc", "|", "11222333000181", 2000, 5000});
    cliente.Post("/ManagerAPIWeb/nfce/envia",
                 {{"arquivo", "NumLote=1\r\nINCLUIR\r\nId_A03=NFCe" + kChave +
                                  "\r\nnNF_B08=85190\r\nSALVAR\r\n"}});
    fs::create_directories(pasta);
    ambiente.tempFolder = pasta.string() + "/";
    tela = std::make_unique<TF_eDoc_Nativo>(*base.Conn);
    EXPECT_TRUE(tela->PreparaNFe(85190));
    tela->FNomeImpressora = "CAIXA 1";
    servidor.LimpaPedidos();
  }

  edoc::ServidorEdocLocal servidor;
  BaseEdoc base;
  fs::path pasta = base.Pasta / "danfce";
  ui::FixedEnvironment ambiente;
  ui::ScopedEnvironment escopoAmbiente{ambiente};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc_Nativo> tela;
};

// The list opens with its print on, as every view does.
TEST_F(DanfceNativo, PrintedByTheServerOnTheChosenPrinter) {
  ASSERT_TRUE(tela->btnImprime->isEnabled());
  tela->btnImprime->click();
  const auto impressoes = servidor.Impressoes();
  ASSERT_EQ(impressoes.size(), 1u);
  EXPECT_EQ(impressoes[0].Documento, "nfce");
  EXPECT_EQ(impressoes[0].Chave, kChave);
  EXPECT_EQ(impressoes[0].Impressora, "CAIXA 1");
  EXPECT_FALSE(impressoes[0].Pdf);
  EXPECT_TRUE(impressoes[0].TextoLivre.empty());
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");
  EXPECT_TRUE(tela->btnImprime->isEnabled());
}

TEST_F(DanfceNativo, ThePdfModeAndThePreviewFetchTheServersPdf) {
  database::testing::ParametrosVendas(*base.Conn, 1, "IMPRIME_DOCUMENTO_PDF", "1");
  base.Conn->Commit();
  tela->imprimeFacade();
  ASSERT_EQ(dialogs.printed.size(), 1u);
  EXPECT_EQ(fs::path(dialogs.printed[0]).filename().string().substr(0, 5), "Danfe");
  EXPECT_TRUE(ReadFileBytes(dialogs.printed[0]).starts_with("%PDF-"));
  EXPECT_TRUE(fs::exists(pasta / (kChave + ".pdf")));
  tela->previewNFe();
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_TRUE(ReadFileBytes(dialogs.opened[0]).starts_with("%PDF-"));
  const auto impressoes = servidor.Impressoes();
  ASSERT_EQ(impressoes.size(), 2u);
  for (const auto& i : impressoes) {
    EXPECT_EQ(i.Documento, "nfce");
    EXPECT_TRUE(i.Pdf);
  }
}

// A key the server does not know: the print fails in the log, nothing is said to be printed.
TEST_F(DanfceNativo, AServerRefusalIsLogged) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = "
      "'35261211222333000181650010000851991851998510' "
      "WHERE ID_NOTA_FISCAL = 85190");
  base.Conn->Commit();
  ASSERT_TRUE(tela->PreparaNFe(85190));
  tela->imprimeFacade();
  EXPECT_TRUE(servidor.Impressoes().empty());
  bool logado = false;
  for (const auto& l : tela->Log())
    logado =
        logado || (l.Cor == kCorVermelho && l.Texto.find("não encontrado") != std::string::npos);
  EXPECT_TRUE(logado);
  for (const auto& m : dialogs.Messages())
    EXPECT_NE(m.text, "Documentos impressos na impressora padrão!");
}

// An NFC-e on the NF-e tab is shown in the single mode "Normal", without the contingency reason,
// with the NFC-e service's status as the e-document server gives it.
TEST_F(DanfceNativo, ModeAndStatusOfTheNfceService) {
  ASSERT_EQ(tela->comboModo->count(), 1);
  EXPECT_EQ(tela->comboModo->itemText(0).toStdString(), "Normal");
  EXPECT_EQ(tela->comboModo->currentIndex(), 0);
  EXPECT_TRUE(tela->GroupBoxMotivoContingencia->isHidden());
  tela->atualizarStatusServico();
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço em Operação");
  EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Homologação");
  size_t pedidos = 0;
  for (const auto& p : servidor.Pedidos()) pedidos += p.Caminho == "/ManagerAPIWeb/nfce/status";
  EXPECT_EQ(pedidos, 1u);
}

// Cancelling an NFC-e of the list goes to the e-document server (the NFC-e component's
// stand-in): the coupon and the note are cancelled together once the server answers the key
// cancelled; a refused justification leaves both authorised, never in processing.
TEST_F(DanfceNativo, CancellationGoesThroughTheServerWithTheCoupon) {
  db::Connection& conn = *base.Conn;
  conn.ExecSQL(
      "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, NUMERO_DOCUMENTO, "
      "SERIE, SITUACAO, CHAVE_ACESSO) VALUES (851, 1, 1, 85190, '1', 'A', :C)",
      {Variant(kChave)});
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "SERIE, ID_NOTA_FISCAL, ID_CUPOM) VALUES (85190, 1, '85190', '1', 85190, 851)");
  conn.Commit();
  const auto situacoes = [this] {
    return base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 85190") +
           base.Valor("SELECT SITUACAO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 851");
  };
  struct Caso {
    const char* justificativa;
    const char* situacoes;
    const char* servidor;
  };
  for (const Caso& c : {Caso{"Curta", "AA", "AUTORIZADA"},
                        Caso{"Venda desfeita pelo consumidor", "CC", "CANCELADA"}}) {
    SCOPED_TRACE(c.justificativa);
    tela->selecionarNFe();
    tela->dadosCancelamento(c.justificativa, "", 0, 0, 0, true);
    EXPECT_NO_THROW(tela->cancelarNFe(kChave, 85190));
    EXPECT_EQ(situacoes(), c.situacoes);
    EXPECT_EQ(servidor.Situacao(kChave), c.servidor);
  }
  EXPECT_FALSE(base.Valor("SELECT NUMERO_PROTOCOLO_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL "
                          "WHERE ID_NOTA_FISCAL = 85190")
                   .empty());
  EXPECT_EQ(base.Valor("SELECT CANCELAMENTO_MOTIVO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 851"),
            "Venda desfeita pelo consumidor");
}

}  // namespace
}  // namespace kapro::teste
