// The server-mode manager as it is created (no workstation settings, no printer list) and its
// certificate notice, the expiry date asked of the local e-document server.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>

#include "core/format.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/servidor_edoc_local.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

class GerenciadorServidor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  GerenciadorServidor() {
    base.ApontaServidor(servidor.Porta());
    LimpaClausulaIn(*base.Conn, 14);
    InsereClausulaIn(*base.Conn, 14, Variant(4200));
  }
  std::string Aviso() const { return tela->lblInfoCertificado->text().toStdString(); }
  std::string DataAviso() const { return tela->lblInfoDataCertificado->text().toStdString(); }

  BaseEdoc base;
  ServidorEdocLocal servidor;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  VariavelAmbiente configuracao{"KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string()};
  std::unique_ptr<TF_eDoc> tela;
};

// The server-mode form reads and writes no component settings and has no printer list; both
// forms hide the received-documents tab.
TEST_F(GerenciadorServidor, CreatedWithoutWorkstationSettings) {
  std::filesystem::create_directories(base.Pasta / "componentes");
  tela = std::make_unique<TF_eDoc>(*base.Conn);
  EXPECT_FALSE(std::filesystem::exists(base.Pasta / "componentes" / "nfeConfig.ini"));
  EXPECT_EQ(tela->findChild<QComboBox*>("cmbImpressoras"), nullptr);
  EXPECT_FALSE(tela->FSemControle);
  EXPECT_EQ(tela->vParametroDataFaturamento, 0);
  EXPECT_TRUE(tela->vDataFaturamento.empty());
  EXPECT_FALSE(tela->V_ValidaSigSifApuracaoFechamentoAbate);
  EXPECT_FALSE(tela->V_ExistGuiaRecolhimento);
  EXPECT_FALSE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(tela->TabSheetDFe)));

  TF_eDoc_Nativo nativo(*base.Conn);
  EXPECT_NE(nativo.findChild<QComboBox*>("cmbImpressoras"), nullptr);
  EXPECT_FALSE(nativo.PageControl1->isTabVisible(nativo.PageControl1->indexOf(nativo.TabSheetDFe)));
}

// Opening the load lists asks the server for the NF-e certificate by group and tax number (the
// local server's is due in ten days); the NFS-e one also names the company's city first.
TEST_F(GerenciadorServidor, CertificateExpiryFromTheServer) {
  tela = std::make_unique<TF_eDoc>(*base.Conn);
  ASSERT_TRUE(tela->PreparaRomaneio());
  servidor.LimpaPedidos();
  tela->FormShow();
  EXPECT_EQ(Aviso(), "Faltam 10 Dia(s) para vencer o Certificado Digital!");
  EXPECT_EQ(DataAviso(), FormatDateTime("dd/mm/yyyy", Date() + 10));
  const std::string grupo =
      base.Valor("SELECT XML_GRUPO FROM KAPRO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1");
  const std::string cnpj =
      base.Valor("SELECT KAPRO.SO_NUMERO(CGC) FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
  const std::string cidade =
      base.Valor("SELECT CIDADE FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
  ASSERT_FALSE(grupo.empty());
  ASSERT_FALSE(cidade.empty());
  const auto pedidoCertificado = [this] {
    for (const auto& p : servidor.Pedidos())
      if (p.Consulta.starts_with("GETVENCIMENTOCERTIFICADO")) return p;
    return ServidorEdocLocal::Pedido{};
  };
  auto pedido = pedidoCertificado();
  EXPECT_EQ(pedido.Caminho, "/ManagerAPIWeb/nfe/modo");
  EXPECT_TRUE(pedido.Consulta.starts_with("GETVENCIMENTOCERTIFICADO&Grupo=")) << pedido.Consulta;
  EXPECT_EQ(pedido.Campo("Grupo"), grupo);
  EXPECT_EQ(pedido.Campo("CNPJ"), cnpj);
  EXPECT_EQ(pedido.Campo("nomecidade"), "");

  servidor.LimpaPedidos();
  servidor.DefineVencimentoCertificado(FormatDateTime("dd/mm/yyyy", Date()) + " 23:59:59");
  tela->VerificaVencimentoCertificado("nfse");
  EXPECT_EQ(Aviso(), "O Certificado Digital Vence Hoje!");
  pedido = pedidoCertificado();
  EXPECT_EQ(pedido.Caminho, "/ManagerAPIWeb/nfse/modo");
  EXPECT_TRUE(pedido.Consulta.starts_with("GETVENCIMENTOCERTIFICADO&nomecidade="))
      << pedido.Consulta;
  EXPECT_EQ(pedido.Campo("nomecidade"), cidade);
  EXPECT_EQ(pedido.Campo("Grupo"), grupo);

  servidor.DefineVencimentoCertificado("");
  tela->VerificaVencimentoCertificado("cte");
  EXPECT_EQ(Aviso(), "Data de Validade do Certificado não encontrada!");
  EXPECT_TRUE(dialogs.Messages().empty());

  // An exception answer ends in the dialog that points at the server's registration.
  servidor.DefineVencimentoCertificado("EXCEPTION|EspdManException|Certificado não cadastrado");
  tela->VerificaVencimentoCertificado("mdfe");
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text.rfind("Não foi possível localizar o certificado digital. "
                                             "Favor verifique o cadastro no Manager eDoc!\r",
                                             0),
            0u)
      << dialogs.Messages()[0].text;
  EXPECT_TRUE(Aviso().empty());
}

}  // namespace
}  // namespace kapro::teste
