// The server-mode manager as it is created (no workstation settings, no printer list), its
// certificate notice asked of the local e-document server, the card captures of the load-list
// send and resolve, the trip-monitoring integration after a send, and the undo of a load list's
// billing.
#include <gtest/gtest.h>

#include <QApplication>

#include <QComboBox>
#include <filesystem>

#include "core/format.h"
#include "core/textfile.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/servidor_edoc_local.h"
#include "framework/db/clausula_in.h"
#include "freight/parceiros_locais.h"
#include "platform/db/sql_lexer.h"
#include "platform/net/servidor_roteiro.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/edoc/base_edoc.h"
#include "tests/sales/api_falsa.h"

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
  // Order 4291 (invoice 4204) paid by a card collection species of the payment link, whose
  // service answers `api.resposta`; a pre-authorisation of 2.450,75 in force for five days.
  void CartaoNoLink() {
    api.falsa.Responde = [this](const teste::Requisicao&) { return std::pair{200, api.resposta}; };
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, "
        "TOKEN, VALIDADE_TOKEN) VALUES (81, 'CHECKOUT', :U, 'cliente', 'segredo', 'tok', "
        "SYSDATE + 1)",
        {Variant(api.falsa.Endereco())});
    int recurso = 810;
    for (const char* nome : {"CapturarTransacao", "ConsultarPagamentoCheckoutOrderNumber"})
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
          "NOME_RECURSO, STORED_PROCEDURE) VALUES (:I, 81, :N, 'api/v1/links')",
          {Variant(++recurso), Variant(std::string(nome))});
    for (const char* sql :
         {"INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, "
          "TIPO_INTEGRACAO_API, ID_INTEGRACAO_API) VALUES (9180, 'CARTAO LINK', 'CT', 1, 81)",
          "UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 9180, ORDER_NUMBER_LINK = 'ord-1' "
          "WHERE SEQUENCIAL_PEDIDO = 4291",
          "INSERT INTO KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, "
          "SEQUENCIAL_PEDIDO, OPERACAO, DATA, STATUS, VALOR, VIGENCIA_AUTORIZACAO) VALUES (9180, "
          "4291, 'A', SYSDATE, 1, 2450.75, SYSDATE + 5)"})
      base.Conn->ExecSQL(sql);
    base.Conn->Commit();
  }
  size_t Capturas() {
    size_t n = 0;
    for (const auto& r : api.falsa.Requisicoes()) n += r.caminho.ends_with("/capture");
    return n;
  }
  std::string Aviso() const { return tela->lblInfoCertificado->text().toStdString(); }
  std::string DataAviso() const { return tela->lblInfoDataCertificado->text().toStdString(); }

  BaseEdoc base;
  ServidorEdocLocal servidor;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  VariavelAmbiente configuracao{"KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string()};
  struct {
    teste::ApiFalsa falsa;
    std::string resposta;
  } api;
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
  // The tabs start at the top of either form: no empty toolbar strip above them.
  for (TF_eDoc* f : {tela.get(), static_cast<TF_eDoc*>(&nativo)}) {
    f->show();
    QApplication::processEvents();
    EXPECT_LT(f->PageControl1->mapTo(f, QPoint(0, 0)).y(), 12) << f->objectName().toStdString();
    f->hide();
  }
}

// Opening the load lists asks the server for the NF-e certificate by group and tax number (the

// An id with no note to manage: the server-mode warning, no form, an empty result. The load
// list's gross weight shows with three decimals.
TEST_F(GerenciadorServidor, NoNoteToManageAndTheLoadListWeight) {
  tela = std::make_unique<TF_eDoc>(*base.Conn);
  const TNFe fe = tela->gerenciarNFe(987654);
  EXPECT_EQ(fe.id_nota, 0);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Nenhum documento eletrônico (Próprio) a ser gerenciado");
  EXPECT_FALSE(tela->isVisible());

  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET PESO_BRUTO = 1234.5 WHERE "
      "SEQUENCIAL_ROMANEIO = 4200");
  ASSERT_TRUE(tela->PreparaRomaneio());
  EXPECT_EQ(tela->Q_Romaneio.FieldByName("PESO_BRUTO").DisplayText(), "1.234,500");
}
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

// The card pre-authorisation of authorised invoice 4204 (order 4291, 2.450,75) through the
// payment link: captured, or back in processing when the service refuses; the consult by order
// number passes a payment in force that covers the invoice and stops one that expired or falls
// short.
TEST_F(GerenciadorServidor, CardPreAuthorisationCapturedAndChecked) {
  CartaoNoLink();
  tela = std::make_unique<TF_eDoc>(*base.Conn);
  LimpaClausulaIn(*base.Conn, 1);
  InsereClausulaIn(*base.Conn, 1, Variant(4204));
  const auto situacao = [this] {
    return base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4204");
  };
  const auto ultima = [this] {
    return tela->Log().empty() ? TF_eDoc::LinhaLog{} : tela->Log().back();
  };
  const auto autoriza = [this] {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4204");
    base.Conn->Commit();
  };

  api.resposta = R"({"status":7})";
  tela->capturarTransacoesCartao();
  EXPECT_EQ(ultima().Texto, "Integração Vendas Cartão - Transação OK");
  EXPECT_EQ(ultima().Cor, kCorVerde);
  EXPECT_EQ(situacao(), "A");
  EXPECT_EQ(api.falsa.Requisicoes().back().caminho, "/api/v1/links/ord-1/capture");
  api.resposta = R"({"status":3})";
  tela->capturarTransacoesCartao();
  EXPECT_EQ(ultima().Texto, "Erro ao capturar a transação: Transação não autorizada");
  EXPECT_EQ(ultima().Cor, kCorVermelho);
  EXPECT_EQ(situacao(), "P");

  struct Caso {
    const char* preco;  // cents
    std::string pagoEm, falha;
  };
  const std::string hoje = FormatDateTime("yyyy-mm-dd", Date());
  const Caso casos[] = {
      {"300000", hoje, ""},
      {"200000", hoje,
       "O Valor da Nota Fiscal (2.450,75) ultrapassa o valor Pré Autorizado no Cartão de "
       "Crédito (2.000,00)"},
      {"300000", "2025-01-02", "A Pré Autorização do Cartão de Crédito do Pedido 4291 expirou!"},
  };
  for (const Caso& c : casos) {
    autoriza();
    api.resposta = std::string(R"({"cart":{"items":[{"unitPrice":)") + c.preco +
                   R"(}]},"payment":{"createdDate":")" + c.pagoEm +
                   R"(T08:00:00Z","finishedDate":")" + c.pagoEm +
                   R"(T08:05:00Z","status":"Paid","brand":"Visa"}})";
    tela->consultarPagamentosCartao();
    if (c.falha.empty()) {
      EXPECT_EQ(ultima().Texto, "Integração Vendas Cartão - Consultando Pagamento ...NFe 4204");
      EXPECT_EQ(situacao(), "A");
    } else {
      EXPECT_EQ(ultima().Texto, c.falha);
      EXPECT_EQ(ultima().Cor, kCorVermelho);
      EXPECT_EQ(situacao(), "P") << c.falha;
    }
  }
}

// The load-list send captures the card pre-authorisation of the invoice it authorised, and so
// does the resolve; the send from the NF-e tab leaves the capture to the load list's.
TEST_F(GerenciadorServidor, LoadListSendAndResolveCaptureTheCard) {
  CartaoNoLink();
  api.resposta = R"({"status":7})";
  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 4291 WHERE SEQUENCIAL_NOTA_SAIDA = "
      "4201");
  base.Conn->Commit();
  tela = std::make_unique<TF_eDoc>(*base.Conn);
  ASSERT_TRUE(tela->PreparaRomaneio());
  MarcaNotas(tela->Q_Romaneio, {4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  const auto situacao = [this] {
    return base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201");
  };
  ASSERT_EQ(situacao(), "A");
  EXPECT_EQ(Capturas(), 1u);
  const auto capturou = [this] {
    for (const auto& l : tela->Log())
      if (l.Texto == "Integração Vendas Cartão - Transação OK" && l.Cor == kCorVerde) return true;
    return false;
  };
  EXPECT_TRUE(capturou());

  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 4201");
  base.Conn->Commit();
  ASSERT_TRUE(tela->PreparaRomaneio());
  MarcaNotas(tela->Q_Romaneio, {4201});
  tela->resolverNFeFacade(tela->selecionarNFe());
  ASSERT_EQ(situacao(), "A");
  EXPECT_EQ(Capturas(), 2u);

  // Another invoice of the same order (the server answers a key it authorised as a duplicate).
  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 4291 WHERE SEQUENCIAL_NOTA_SAIDA = "
      "4202");
  base.Conn->Commit();
  ASSERT_TRUE(tela->PreparaNFe(4202));
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4202"),
            "A");
  EXPECT_EQ(Capturas(), 2u);
}

// The server-mode form integrates the trips of a company monitoring with layout "A" (the
// Sorriso branch's load list 9794 against the local SMP stand-in), which the native form leaves
// alone; the trip's SMP is recorded on the load list.
TEST_F(GerenciadorServidor, TripOfLayoutAGoesToTheMonitoringPartner) {
  for (const std::string& c : db::SplitStatements(ReadFileBytes(
           std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_frete_monitoramento.sql")))
    base.Conn->ExecSQL(c);
  base.Conn->ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(94); END;");
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(9794));
  base.Conn->Commit();
  net::ServidorRoteiro parceiro;
  ASSERT_TRUE(frete::RoteiroParceiroLocal("apisul", parceiro));
  VariavelAmbiente smp{"KAPRO_APISUL_SMP_URL", parceiro.Endereco() + "/SMP.svc"};
  const auto smpDoRomaneio = [this] {
    return base.Valor(
        "SELECT ID_INTEGRACAO_APISUL FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9794");
  };

  TF_eDoc_Nativo nativo(*base.Conn);
  nativo.validarIntegracaoMonitoramento();
  EXPECT_TRUE(nativo.Log().empty());
  EXPECT_EQ(smpDoRomaneio(), "");

  tela = std::make_unique<TF_eDoc>(*base.Conn);
  tela->validarIntegracaoMonitoramento();
  std::vector<std::pair<std::string, int>> linhas;
  for (const auto& l : tela->Log()) linhas.emplace_back(l.Texto, l.Cor);
  ASSERT_GE(linhas.size(), 3u);
  EXPECT_EQ(linhas[0], std::pair(std::string("Iniciando Integração"), kCorPreto));
  EXPECT_EQ(linhas[2], std::pair(std::string("Envio da Integração Concluída!"), kCorVerde));
  EXPECT_EQ(smpDoRomaneio(), "5001/2026");

  // Sent once: the next send passes it over.
  tela->LimpaLog();
  tela->validarIntegracaoMonitoramento();
  for (const auto& l : tela->Log()) EXPECT_NE(l.Texto, "Envio da Integração Concluída!");
}

// The demo's load list 84100 in the server-mode form: an authorised invoice is refused; 84101
// is undone with its title and retained ICMS-ST control once the unmarked re-delivery is
// accepted; the marked re-delivery 84102 asks nothing more. The undo never calls the server.
TEST_F(GerenciadorServidor, UndoBillingOfTheDemoLoadList) {
  for (const std::string& c : db::SplitStatements(ReadFileBytes(
           std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_servidor_desfazer.sql")))
    base.Conn->ExecSQL(c);
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(84100));
  base.Conn->Commit();
  tela = std::make_unique<TF_eDoc>(*base.Conn);
  ASSERT_TRUE(tela->PreparaRomaneio());
  servidor.LimpaPedidos();
  const auto conta = [this](const std::string& onde) {
    return base.Valor("SELECT COUNT(*) FROM " + onde);
  };
  const auto pedido = [this](int id) {
    return base.Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                      std::to_string(id));
  };
  // The messages shown since the last call.
  size_t vistas = 0;
  const auto mensagens = [this, &vistas] {
    std::vector<std::string> textos;
    const auto todas = dialogs.Messages();
    for (; vistas < todas.size(); ++vistas) textos.push_back(todas[vistas].text);
    return textos;
  };

  MarcaNotas(tela->Q_Romaneio, {84101, 84103});
  tela->btnDesfazerClick();
  EXPECT_EQ(mensagens(), std::vector<std::string>{"Somente é permitido Desfazer o faturamento de "
                                                  "notas fiscais em digitaçao!"});
  EXPECT_EQ(conta("KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 84100"), "3");

  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes);
  MarcaNotas(tela->Q_Romaneio, {84101});
  tela->btnDesfazerClick();
  EXPECT_EQ(mensagens(),
            (std::vector<std::string>{
                "Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?",
                "Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. "
                "Deseja continuar?",
                "Processamento Concluído!"}));
  EXPECT_EQ(conta("KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 84101"), "0");
  EXPECT_EQ(conta("KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 84101"), "0");
  EXPECT_EQ(conta("KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 84101"), "0");
  EXPECT_EQ(conta("KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 84101"),
            "0");
  EXPECT_EQ(conta("KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = 84101"), "0");
  EXPECT_EQ(base.Valor("SELECT UNIDADES_DISPONIVEIS FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
                       "ID_CONTROLE_ICMSST_RETIDO = 84103"),
            "50");
  EXPECT_EQ(pedido(84181), "A");
  EXPECT_EQ(pedido(84182), "F");
  EXPECT_FALSE(tela->Q_Romaneio.Locate("ID_NOTA_FISCAL", {Variant(84101)}, {}));

  dialogs.Answer(ui::ModalResult::Yes);
  MarcaNotas(tela->Q_Romaneio, {84102});
  tela->btnDesfazerClick();
  EXPECT_EQ(mensagens(),
            (std::vector<std::string>{"Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?",
                                      "Processamento Concluído!"}));
  EXPECT_EQ(pedido(84182), "A");
  EXPECT_EQ(pedido(84183), "F");
  EXPECT_EQ(conta("KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 84100"), "1");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());
  EXPECT_TRUE(servidor.Pedidos().empty());
}

}  // namespace
}  // namespace kapro::teste
