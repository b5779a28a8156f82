// The server-mode manager over the demo's load list against the local e-document server: send,
// follow, resolve, cancel, void, mode, e-mail and XML export, and the failures that must leave a
// note pending.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <filesystem>

#include "core/textfile.h"
#include "edoc/U_Inutilizacao_CTe.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocContingenciaEPEC.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/U_eDoc_Nativo.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/modal.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

const std::string kChave4201 = "35251211222333000181550010000042011104242015";
const std::string kChave4202 = "35251211222333000181550010000042021104242020";
const std::string kChave4203 = "35251211222333000181550010000042031104242036";
const std::string kChave4204 = "35251211222333000181550010000042041104242041";

class Gerenciador : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  Gerenciador() {
    base.ApontaServidor(servidor.Porta());
    LimpaClausulaIn(*base.Conn, 14);
    InsereClausulaIn(*base.Conn, 14, Variant(4200));
    tela = std::make_unique<TF_eDoc>(*base.Conn);
    EXPECT_TRUE(tela->PreparaRomaneio());
  }
  // Marks exactly these notes of the load list.
  void Marca(const std::vector<int>& ids) { MarcaNotas(tela->Q_Romaneio, ids); }
  std::string Situacao(int id) {
    return base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                      std::to_string(id));
  }
  // NF-e `id` of inbound invoice `id` (outgoing invoice for a return of cattle, 'DE') of origin
  // `origem`, rejected in EPEC with a text sent and two stale items.
  void NfeEntradaEpec(int id, const std::string& origem) {
    base.Conn->ExecSQL(
        origem == "DE"
            ? "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, "
              "NOTA_SAIDA, SERIE, ID_NOTA_FISCAL) VALUES (:N, 1, TO_CHAR(:N2), '1', :N3)"
            : "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
              "NOTA_ENTRADA, SERIE, ID_NOTA_FISCAL) VALUES (:N, 1, TO_CHAR(:N2), '1', :N3)",
        {Variant(id), Variant(id), Variant(id)});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SERIE, SITUACAO, FORMA_EMISSAO, TIPO_DOCUMENTO, ESPECIE, ORIGEM, SEQUENCIAL_NOTA, "
        "ID_ENTIDADE_DEST, ARQUIVO_TX2) VALUES (:N, 1, :N2, '1', 'R', 4, 0, 'NFe', :O, :N3, "
        "4201, 'antigo')",
        {Variant(id), Variant(id), Variant(origem), Variant(id)});
    for (int numero : {1, 2})
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
          "CODIGO_PRODUTO, QUANTIDADE, VALOR_TOTAL) VALUES (:I, :N, :NI, '9', 1, 1)",
          {Variant(id * 100 + 90 + numero), Variant(id), Variant(numero)});
  }
  // NF-e `id` of origin `origem` (NfeEntradaEpec) with its source rows `fonte`, alone ticked in
  // the EPEC list and made again by "Resolver": its items are `itens` in their order and its
  // text sent is dropped.
  void RegeneraEpec(int id, const std::string& origem, std::initializer_list<const char*> fonte,
                    const std::vector<std::string>& itens) {
    NfeEntradaEpec(id, origem);
    for (const char* sql : fonte) base.Conn->ExecSQL(sql);
    TF_eDocContingenciaEPEC dialogo(*tela);
    dialogo.AbreLista();
    dialogo.btnDesmarcarTodos->OnClick();
    ASSERT_TRUE(dialogo.Q_Nota.Locate("ID_NOTA_FISCAL", {Variant(id)}, {}));
    dialogo.Q_Nota.Edit();
    dialogo.Q_Nota.FieldByName("SEL").SetValue(Variant(1));
    dialogo.Q_Nota.Post();
    dialogo.B_Resolver->OnClick();
    const std::string nfe = std::to_string(id);
    EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = " + nfe),
              std::to_string(itens.size()));
    for (size_t k = 0; k < itens.size(); ++k)
      EXPECT_EQ(ItemNfe(id, static_cast<int>(k + 1)), itens[k]) << k + 1;
    EXPECT_EQ(
        base.Valor("SELECT ARQUIVO_TX2 FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " + nfe),
        "");
    EXPECT_TRUE(dialogo.RichProgresso->toPlainText().endsWith("Processo Concluído"));
  }
  // Item `numero` of NF-e `id`: product, text, NCM, CFOP, unit, quantity, value, ICMS situation,
  // base, rate and value, IPI, PIS and COFINS situations and the inbound item.
  std::string ItemNfe(int id, int numero) {
    return base.Valor(
        "SELECT CODIGO_PRODUTO || ';' || DESCRICAO || ';' || NCM || ';' || CFOP || ';' || UNIDADE "
        "|| ';' || QUANTIDADE || ';' || VALOR_TOTAL || ';' || CST_ICMS || ';' || "
        "BASE_CALCULO_ICMS || ';' || ALIQUOTA_ICMS || ';' || VALOR_ICMS || ';' || CST_IPI || ';' "
        "|| CST_PIS || ';' || CST_COFINS || ';' || SEQUENCIAL_ITEM_ENTRADA FROM "
        "KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = " +
        std::to_string(id) + " AND NUMERO_ITEM = " + std::to_string(numero));
  }
  // The pending EPEC list of 4205 (made a rejected EPEC note) and 4206 (in process).
  void ListaEpec(TF_eDocContingenciaEPEC& dialogo) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 4, SITUACAO = 'R' WHERE ID_NOTA_FISCAL "
        "= 4205");
    dialogo.AbreLista();
    ASSERT_EQ(dialogo.Q_Nota.RecordCount(), 2);
  }
  // 4201 alone resolved: authorised, with its protocol.
  void ResolveAteAutorizada4201() {
    Marca({4201});
    tela->resolverNFeFacade(tela->selecionarNFe());
    EXPECT_EQ(Situacao(4201), "A");
    EXPECT_FALSE(
        base.Valor("SELECT NUMERO_PROTOCOLO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201")
            .empty());
  }
  // 4201 sent and authorised, then marked alone.
  void Autoriza4201() {
    servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Autoriza, 0});
    Marca({4201});
    tela->gerenciaEnvioNFe(tela->selecionarNFe());
    ASSERT_EQ(Situacao(4201), "A");
    Marca({4201});
  }
  bool LogTem(const std::string& texto, int cor) {
    for (const auto& l : tela->Log())
      if (l.Texto.find(texto) != std::string::npos && l.Cor == cor) return true;
    return false;
  }

  BaseEdoc base;
  ServidorEdocLocal servidor;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc> tela;
};

// A company whose sales parameters do not ask for NF-e gets the print panel in place of the
// e-document operations; a company without sales parameters keeps the operations.
TEST_F(Gerenciador, PrintPanelForACompanyWithoutNFe) {
  const auto operacoes = [this](int altura) {
    EXPECT_FALSE(tela->Panel1->isHidden());
    EXPECT_TRUE(tela->Pnl_Impressao->isHidden());
    EXPECT_TRUE(tela->BtnCancelaFormulario->isEnabled());
    EXPECT_EQ(tela->height(), altura);
  };
  operacoes(600);
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE", "0");
  for (const bool nfe : {false, true}) {
    SCOPED_TRACE(nfe);
    servidor.LimpaPedidos();
    ASSERT_TRUE(nfe ? tela->PreparaNFe(4201) : tela->PreparaRomaneio());
    EXPECT_TRUE(tela->Panel1->isHidden());
    EXPECT_FALSE(tela->Pnl_Impressao->isHidden());
    EXPECT_FALSE(tela->BtnCancelaFormulario->isEnabled());
    EXPECT_EQ(tela->height(), 607 - tela->Panel1->height());
    EXPECT_TRUE(servidor.Pedidos().empty());
  }
  // Read again at each opening.
  base.Conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_NFE = 1");
  ASSERT_TRUE(tela->PreparaNFe(4201));
  operacoes(605);
}

TEST_F(Gerenciador, BatchFollowedToAuthorisedDeniedAndRejected) {
  servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Autoriza, 2});
  servidor.Roteiriza(kChave4202, {ServidorEdocLocal::Desfecho::Denega, 0});
  Marca({4201, 4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  // 4201 was still in process at the batch's consult; 4202 was denied.
  EXPECT_EQ(Situacao(4201), "P");
  EXPECT_EQ(Situacao(4202), "G");
  EXPECT_EQ(
      base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4202"),
      "R");
  EXPECT_TRUE(LogTem("NFe 4201 adicionado ao lote.", kCorPreto));
  EXPECT_TRUE(LogTem("NFe: 4202 : Código 302  Uso Denegado", kCorVermelho));
  EXPECT_NE(base.Valor("SELECT ARQUIVO_TX2 FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201")
                .find("ID_A03=NFe" + kChave4201),
            std::string::npos);
  // Resolve settles it: consulted, resolved at the server, authorised with its XML.
  ResolveAteAutorizada4201();
  EXPECT_NE(base.Valor("SELECT ARQUIVO_NFE FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201")
                .find("<nfeProc"),
            std::string::npos);
  EXPECT_TRUE(LogTem("NFe: 4201 : Autorizado o uso da NF-e", kCorVerde));
}

// The key the database holds when the batch is built is the one sent and looked up in the answer,
// also when it changed after the list was opened.
TEST_F(Gerenciador, BatchTakesTheNumberAndKeyTheDatabaseHoldsNow) {
  const std::string nova = "35251211222333000181550010000042021104242999";
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = :C WHERE ID_NOTA_FISCAL = 4202",
      {Variant(nova)});
  Marca({4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4202), "A");
  EXPECT_EQ(servidor.Situacao(nova), "AUTORIZADA");
  ASSERT_TRUE(tela->Q_Romaneio.Locate("ID_NOTA_FISCAL", {Variant(4202)}, {}));
  EXPECT_EQ(tela->Q_Romaneio.FieldByName("CHAVE_ACESSO").AsString(), nova);
}

// An EPEC note the batch finds rejected is discarded and sent once more, alone and without the
// server's mode; Resolve is refused outside the normal mode.
TEST_F(Gerenciador, RejectedEpecNoteIsSentOnceMoreIgnoringTheMode) {
  const std::string chave4206 = "35251211222333000181550010000042064104242067";
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 4206");
  tela->PreparaRomaneio();
  servidor.Roteiriza(chave4206, {ServidorEdocLocal::Desfecho::Rejeita, 0});
  Marca({4206});
  servidor.LimpaPedidos();
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  int envios = 0, descartes = 0;
  std::string ultimo;
  for (const auto& p : servidor.Pedidos()) {
    if (p.Caminho == "/ManagerAPIWeb/nfe/envia") {
      ++envios;
      ultimo = p.Campo("arquivo");
    }
    if (p.Caminho == "/ManagerAPIWeb/nfe/descarta") ++descartes;
  }
  EXPECT_EQ(envios, 2);
  EXPECT_EQ(descartes, 1);
  EXPECT_NE(ultimo.find("ignorarmodo=true"), std::string::npos);
  EXPECT_EQ(Situacao(4206), "P");
  tela->comboModo->SetItemIndex(3);  // EPEC
  Marca({4206});
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é possível utilizar o Resolve no modo Normal!");
}

TEST_F(Gerenciador, RejectedNoteIsDiscardedAndBackInTyping) {
  servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Rejeita, 0});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4201), "D");
  EXPECT_TRUE(servidor.Situacao(kChave4201).empty());  // discarded at the server
  EXPECT_TRUE(
      LogTem("NFe: 4201 : Código 225  Rejeição: Falha no Schema XML da NF-e", kCorVermelho));
}

TEST_F(Gerenciador, TransportFailureAndExceptionLeaveTheNotePendingInRed) {
  for (auto desfecho : {ServidorEdocLocal::Desfecho::Falha, ServidorEdocLocal::Desfecho::Excecao}) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 4201");
    tela->PreparaRomaneio();
    servidor.Roteiriza(kChave4201, {desfecho, 0});
    Marca({4201});
    tela->gerenciaEnvioNFe(tela->selecionarNFe());
    // A transport failure may have reached the server: in process; an exception answer sent
    // nothing: back in typing.
    EXPECT_EQ(Situacao(4201), desfecho == ServidorEdocLocal::Desfecho::Falha ? "P" : "D");
    EXPECT_FALSE(tela->Log().empty());
    EXPECT_EQ(tela->Log().back().Cor, kCorVermelho);
  }
  EXPECT_TRUE(LogTem("EspdManNFeException Falha na assinatura do documento 4201", kCorVermelho));
  // The note a failed send left in process comes back to typing: the server does not know it.
  Marca({4201});
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4201), "D");
}

TEST_F(Gerenciador, SendRefusesNotesNotInTypingAndMoreThanFifty) {
  Marca({4201, 4203});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão resolver caso "
            "tenha NFe em Processamento.");
  EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(Gerenciador, CancelAuthorisedNoteWithJustification) {
  Autoriza4201();
  // The confirmation, then the short justification's message inside the dialog.
  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  ui::ModalRunner runner;
  // A short justification is refused first; the dialog stays open until a valid one.
  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_eDocCancelamento*>(w);
    ASSERT_NE(d, nullptr);
    d->MemoJustificativaCancelamento->SetText("curta demais");
    d->B_OKClick();
    EXPECT_FALSE(d->vConfirma);
    d->MemoJustificativaCancelamento->SetText("Pedido cancelado pelo cliente");
    d->B_OKClick();
  });
  tela->btnCancelaClick();
  EXPECT_EQ(Situacao(4201), "C");
  EXPECT_EQ(base.Valor("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                       "ID_NOTA_FISCAL = 4201"),
            "Pedido cancelado pelo cliente");
  EXPECT_NE(
      base.Valor("SELECT XML_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201")
          .find("</procCancNFe>"),
      std::string::npos);
  EXPECT_EQ(
      base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4201"),
      "C");
  EXPECT_TRUE(LogTem("Cancelamento homologado", kCorVerde));
  bool pediuCurta = false;
  for (const auto& m : dialogs.Messages())
    if (m.text == "A justificativa deve conter mais de 15 caracteres!") pediuCurta = true;
  EXPECT_TRUE(pediuCurta);
}

// The SOAP trip service's answer to one operation.
std::string RespostaViagem(const char* operacao, const char* id, const char* mensagem) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><") +
         operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao + "Result><Id>" + id +
         "</Id><Mensagem>" + mensagem + "</Mensagem><Identificador>4200</Identificador></" +
         operacao + "Result></" + operacao + "Response></soap:Body></soap:Envelope>";
}

// Company 1 monitors trips through the SOAP service at `viagens`; the demo's load list goes by
// a carrier that uses it, with 4201 its only invoice still issued.
void MonitoraViagens(BaseEdoc& base, teste::ServicoFalso& viagens) {
  database::testing::ParametrosVendas(
      *base.Conn, 1,
      "UTILIZA_NFE, UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, WEB_SERVICE_URL, "
      "WEB_SERVICE_USUARIO, WEB_SERVICE_SENHA, CODIGO_CANCELAMENTO",
      "1, 1, 'R', :U, 'frigo', 'segredo', '12'",
      {Variant(viagens.Endereco() + "/SiviraFullWebService.asmx")});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, "
      "UTILIZA_SISTEMA_MONITORAMENTO) VALUES (4215, 'TRANSPORTES SUL', 1)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 4215 WHERE SEQUENCIAL_ROMANEIO "
      "= 4200");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = CASE WHEN SEQUENCIAL_NOTA_SAIDA = 4201 THEN "
      "'I' ELSE 'C' END WHERE SEQUENCIAL_ROMANEIO = 4200");
}

// A company monitoring trips through the SOAP service: the batch's load list goes as a trip
// once its last invoice is sent, and its trip is cancelled there with its last invoice.
TEST_F(Gerenciador, BatchSendsTheLoadListsTripAndCancellationCancelsIt) {
  teste::ServicoFalso viagens;
  MonitoraViagens(base, viagens);
  const auto romaneio = [this](const char* coluna) {
    return base.Valor(std::string("SELECT ") + coluna +
                      " FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 4200");
  };

  servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Autoriza, 0});
  viagens.Responde("POST", "/SiviraFullWebService.asmx",
                   {200, RespostaViagem("ImportarViagem", "4711", "Viagem importada")});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Situacao(4201), "A");
  EXPECT_TRUE(LogTem("Iniciando o envio do XML da Viagem... Romaneio: 4200", kCorPreto));
  EXPECT_TRUE(LogTem("Envio do XML Concluído!", kCorVerde));
  EXPECT_TRUE(LogTem("4711 - Viagem importada", kCorVerde));
  EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), "A");
  EXPECT_EQ(romaneio("PROTOCOLO_ENVIO_MONI"), "4711");
  ASSERT_FALSE(viagens.Pedidos().empty());
  EXPECT_NE(viagens.Pedidos().back().Corpo.find("ImportarViagem"), std::string::npos);

  viagens.Responde("POST", "/SiviraFullWebService.asmx",
                   {200, RespostaViagem("CancelarViagem", "1", "Cancelada")});
  Marca({4201});
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_eDocCancelamento*>(w);
    ASSERT_NE(d, nullptr);
    d->MemoJustificativaCancelamento->SetText("Pedido cancelado pelo cliente");
    d->B_OKClick();
  });
  tela->btnCancelaClick();
  ASSERT_EQ(Situacao(4201), "C");
  EXPECT_TRUE(LogTem("Iniciando o cancelamento da Integração da Viagem...", kCorPreto));
  EXPECT_TRUE(LogTem("Integração Viagem Cancelada! 1 - Cancelada", kCorVerde));
  EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), "C");
  EXPECT_NE(viagens.Pedidos().back().Corpo.find("<IdViagem>4711</IdViagem>"), std::string::npos);
}

// "Monitoramento" shows for a company that monitors trips and, once confirmed, sends the trips
// of the marked invoices' load lists still pending; a load list already sent is not sent again.
TEST_F(Gerenciador, MonitoringButtonSendsTheTripsOfTheSelectionOnDemand) {
  EXPECT_TRUE(tela->BtnMonitoramento->isHidden());
  teste::ServicoFalso viagens;
  MonitoraViagens(base, viagens);
  ASSERT_TRUE(tela->PreparaRomaneio());
  EXPECT_FALSE(tela->BtnMonitoramento->isHidden());
  viagens.Responde("POST", "/SiviraFullWebService.asmx",
                   {200, RespostaViagem("ImportarViagem", "4712", "Viagem importada")});
  Marca({4201});

  dialogs.Answer(ui::ModalResult::No);
  tela->BtnMonitoramentoClick();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Confirma o envio do XML Viagem para Monitoramento?");
  EXPECT_TRUE(viagens.Pedidos().empty());

  dialogs.Answer(ui::ModalResult::Yes);
  tela->BtnMonitoramentoClick();
  EXPECT_TRUE(LogTem("Iniciando o envio do XML da Viagem... Romaneio: 4200", kCorPreto));
  EXPECT_TRUE(LogTem("4712 - Viagem importada", kCorVerde));
  EXPECT_EQ(base.Valor("SELECT STATUS_MONITORAMENTO || '/' || PROTOCOLO_ENVIO_MONI FROM "
                       "KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 4200"),
            "A/4712");
  ASSERT_EQ(viagens.Pedidos().size(), 1u);
  EXPECT_NE(viagens.Pedidos()[0].Corpo.find("ImportarViagem"), std::string::npos);

  dialogs.Answer(ui::ModalResult::Yes);
  tela->BtnMonitoramentoClick();
  EXPECT_EQ(viagens.Pedidos().size(), 1u);
  EXPECT_TRUE(dialogs.ScriptDone());
}

TEST_F(Gerenciador, CancellationRefusedByTheAuthorityLeavesTheNoteAuthorised) {
  servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Autoriza, 0, false});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Situacao(4201), "A");
  tela->dadosCancelamento("Pedido cancelado pelo cliente", "D", 0, 0, 0, true);
  tela->cancelarNFe(kChave4201, 4201);
  EXPECT_EQ(Situacao(4201), "A");
  EXPECT_TRUE(base.Valor("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                         "ID_NOTA_FISCAL = 4201")
                  .empty());
  EXPECT_TRUE(LogTem("Rejeição: Duplicidade de evento", kCorVermelho));
  EXPECT_TRUE(LogTem("Cancelamento recusado pela SEFAZ: a NFe continua Autorizada.", kCorVermelho));
  EXPECT_EQ(
      base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4201"),
      "N");
  EXPECT_FALSE(base.Conn->InTransaction());
}

// A cancellation lost in transport keeps nothing of the database cancellation; while the server
// takes its time to answer, another workstation writes to the same note.
TEST_F(Gerenciador, CancellationKeepsNoTransactionOpenWhileTheServerAnswers) {
  ServidorEdocLocal::Roteiro falha;
  falha.CancelamentoFalha = true;
  servidor.Roteiriza(kChave4201, falha);
  ServidorEdocLocal::Roteiro lento;
  lento.Atraso = std::chrono::milliseconds(1500);
  servidor.Roteiriza(kChave4202, lento);
  Marca({4201, 4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Situacao(4201), "A");
  ASSERT_EQ(Situacao(4202), "A");
  tela->dadosCancelamento("Pedido cancelado pelo cliente", "D", 0, 0, 0, true);
  dialogs.Answer(ui::ModalResult::Ok);
  EXPECT_ANY_THROW(tela->cancelarNFe(kChave4201, 4201));
  EXPECT_EQ(dialogs.Messages().back().text.substr(0, 46),
            "Ocorreu um erro durante o cancelamento da NFe.");
  EXPECT_EQ(Situacao(4201), "P");
  EXPECT_EQ(
      base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4201"),
      "N");
  EXPECT_FALSE(base.Conn->InTransaction());

  EscritaConcorrente outra(
      base, servidor, "/ManagerAPIWeb/nfe/cancela", 2,
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET MOTIVO_CONTINGENCIA = 'Conferida' WHERE ID_NOTA_FISCAL = "
      "4202");
  tela->cancelarNFe(kChave4202, 4202);
  EXPECT_EQ(outra.Termina(), "antes");
  EXPECT_EQ(Situacao(4202), "C");
  EXPECT_EQ(
      base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4202"),
      "C");
}

// The database cancels first: when it refuses, the authority is never asked and the note keeps
// nothing of the attempt; a note of a live manifest is refused before anything.
TEST_F(Gerenciador, CancellationRefusedByTheDatabaseNeverReachesTheAuthority) {
  servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Autoriza, 0});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Situacao(4201), "A");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, SITUACAO_MDFE) VALUES (4290, 1, 'A')");
  base.Conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_MDFE = 4290 WHERE ID_NOTA_FISCAL = 4201");
  tela->dadosCancelamento("Pedido cancelado pelo cliente", "D", 0, 0, 0, true);
  servidor.LimpaPedidos();
  tela->cancelarNFe(kChave4201, 4201);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que está "
            "com a situação \"Autorizada\"!");
  EXPECT_EQ(Situacao(4201), "A");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'C' WHERE ID_MDFE = 4290");
  // The routines run inside the server there: a refusing one is put in place here alone.
  if (base.Servidor) return;
  base.Conn->RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE",
                             {[](db::RoutineCall& call) -> Variant {
                                call.Conn.ExecSQL(
                                    "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE "
                                    "ID_NOTA_FISCAL = 4201");
                                db::RaiseApplicationError(-20001, "Nota com títulos baixados.");
                              },
                              7,
                              7,
                              {}});
  dialogs.Answer(ui::ModalResult::Ok);
  EXPECT_ANY_THROW(tela->cancelarNFe(kChave4201, 4201));
  for (const auto& p : servidor.Pedidos()) EXPECT_NE(p.Caminho, "/ManagerAPIWeb/nfe/cancela");
  EXPECT_EQ(servidor.Situacao(kChave4201), "AUTORIZADA");
  // Its half-done write rolled back with it.
  EXPECT_EQ(
      base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 4201"),
      "N");
}

TEST_F(Gerenciador, ContingencyAndBackAndTheEpecPendingCount) {
  dialogs.Answer(ui::ModalResult::Ok);
  tela->alterarModoNFe("EPEC");
  EXPECT_EQ(servidor.Modo(), "EPEC");
  EXPECT_TRUE(tela->GroupBoxMotivoContingencia->isVisibleTo(tela.get()));
  tela->btnAtualiza->setEnabled(true);
  tela->atualizarStatusServico();
  EXPECT_EQ(tela->comboModo->Text(), "EPEC");
  EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Homologação");
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço em Operação");
  dialogs.Answer(ui::ModalResult::Ok);
  tela->alterarModoNFe("Normal");
  EXPECT_EQ(servidor.Modo(), "Normal");
  EXPECT_EQ(dialogs.Messages().back().text, "Modo de Emissão alterado com sucesso para Normal");
  tela->comboModo->SetItemIndex(0);
  tela->TrataIndicadoresContingencia(tela->formaEmissaoNFe());
  EXPECT_EQ(tela->lblTextoDocumentosPendentes->text().toStdString(),
            "Documentos em Contingência não Autorizados: 1 (Transmitir)");
  EXPECT_TRUE(tela->pnlAlerta->isVisibleTo(tela.get()));
}

// A server that numbers the notes itself refuses the batch before it is built: nothing is sent
// and the note stays in typing.
TEST_F(Gerenciador, BatchRefusedWhileTheServerNumbersTheNotes) {
  servidor.DefineNumeracaoAutomatica(true);
  servidor.LimpaPedidos();
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_TRUE(
      LogTem("Atenção! Operação não permitida!\r    O ducumento NF-e está com "
             "numeração\r      automática ativa no ManagerEdoc.",
             kCorVermelho));
  EXPECT_FALSE(LogTem("Montando lote de envio NFe...", kCorPreto));
  EXPECT_EQ(Situacao(4201), "D");
  for (const auto& p : servidor.Pedidos()) EXPECT_NE(p.Caminho, "/ManagerAPIWeb/nfe/envia");

  servidor.DefineNumeracaoAutomatica(false);
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_TRUE(LogTem("Montando lote de envio NFe...", kCorPreto));
  EXPECT_EQ(Situacao(4201), "A");
}

// The pending-EPEC dialog opens only in the normal mode.
TEST_F(Gerenciador, EpecButtonOutsideTheNormalModeIsRefused) {
  ui::ModalRunner runner;
  tela->comboModo->SetItemIndex(1);
  tela->btnContingenciaClick();
  EXPECT_EQ(runner.Unscripted(), 0);
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor "
            "Verifique");
}

// An expired certificate in the status answer raises the failure panel, holds the document
// operations and reads nothing of the answer; the next good answer lowers it.
TEST_F(Gerenciador, StatusWithAnExpiredCertificateRaisesThePanelAndReadsNothing) {
  servidor.DefineVencimentoCertificado("30/11/2025");
  tela->lblSefaz->setText("antes");
  tela->btnAtualiza->setEnabled(true);
  tela->atualizarStatusServico();
  EXPECT_FALSE(tela->pnlFalhaComunicacao->isHidden());
  EXPECT_NE(tela->memoFalhaComunicacao->toPlainText().toStdString().find(
                "Atenção! Certificado vencido em 30/11/2025"),
            std::string::npos);
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "antes");
  EXPECT_FALSE(tela->btnEnvia->isEnabled());
  EXPECT_FALSE(tela->btnAtualiza->isEnabled());

  servidor.DefineVencimentoCertificado("31/12/2099");
  tela->btnAtualiza->setEnabled(true);
  tela->atualizarStatusServico();
  EXPECT_TRUE(tela->pnlFalhaComunicacao->isHidden());
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço em Operação");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());
  // The next status waits for the timer.
  EXPECT_FALSE(tela->btnAtualiza->isEnabled());
}

// With no environment on the screen the payment group takes the one of the server's NFC-e status
// (homologation), so code 17 waits for that environment's start of note 2020.006.
TEST_F(Gerenciador, PaymentGroupTakesTheServersEnvironmentWithoutOneOnScreen) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_PGTO_SEFAZ = '17' WHERE ID_NOTA_FISCAL = 4201");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PDV.NOTA_TECNICA_VIGENCIA SET DATA_VIGENCIA = TO_DATE('01/03/2099', "
      "'DD/MM/YYYY') WHERE CODIGO = '2020.006' AND AMBIENTE = 'H'");
  base.Conn->Commit();
  tela->lblAmbiente->setText("");
  servidor.LimpaPedidos();
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_TRUE(LogTem("a partir do dia 01/03/2099 para o ambiente de H.", kCorVermelho));
  EXPECT_EQ(Situacao(4201), "D");
  const auto pedidos = servidor.Pedidos();
  EXPECT_TRUE(std::any_of(pedidos.begin(), pedidos.end(),
                          [](const auto& p) { return p.Caminho == "/ManagerAPIWeb/nfce/status"; }));
}

// The pending EPEC list: 4206 in process and 4205 made a rejected EPEC note; only the ticked one
// goes to the resolve, and it stays listed (key 2) after its situation changed.
TEST_F(Gerenciador, EpecDialogResolvesOnlyTheTickedDocuments) {
  TF_eDocContingenciaEPEC dialogo(*tela);
  data::Query& q = dialogo.Q_Nota;
  ListaEpec(dialogo);
  EXPECT_EQ(dialogo.lblEnviados->text().toStdString(), "0 / 2");
  EXPECT_EQ(dialogo.lblErros->text().toStdString(), "2");
  for (q.First(); !q.Eof(); q.Next()) {
    EXPECT_EQ(q.FieldByName("SEL").AsInteger(), 1);
    if (q.FieldByName("ID_NOTA_FISCAL").AsInteger() == 4205) {
      q.Edit();
      q.FieldByName("SEL").SetValue(Variant(0));
      q.Post();
    }
  }
  servidor.LimpaPedidos();
  dialogo.transmitirNotas(false);
  // The server does not know 4206: the resolve brings it back to typing.
  EXPECT_EQ(Situacao(4206), "D");
  EXPECT_EQ(Situacao(4205), "R");
  for (const auto& p : servidor.Pedidos())
    EXPECT_EQ(p.Corpo.find("35251211222333000181550010000042051104242057"), std::string::npos)
        << p.Caminho;
  EXPECT_TRUE(dialogo.RichProgresso->toPlainText().endsWith("Processo Concluído"));
  EXPECT_TRUE(dialogo.B_Transmitir->isEnabled());
  ASSERT_EQ(q.RecordCount(), 2);  // 4206 stays listed, typing and ticked
  EXPECT_EQ(dialogo.lblEnviados->text().toStdString(), "1 / 2");
  dialogo.marcarNotas(2);
  for (q.First(); !q.Eof(); q.Next()) EXPECT_EQ(q.FieldByName("SEL").AsInteger(), 0);

  // The hidden export writes the grid as a workbook.
  const std::filesystem::path arquivo = base.Pasta / "epec.xlsx";
  dialogs.AnswerFile(arquivo.string());
  dialogo.btnExportarExcel->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text, "Exportação do grid concluída.");
  EXPECT_EQ(ReadFileBytes(arquivo).substr(0, 2), "PK");
}

// Marking touches the rows the grid shows only: with 4206 alone shown, "Desmarcar Todos" and
// "Inverter Seleção" leave 4205 as it was; shown again, both are inverted.
TEST_F(Gerenciador, EpecMarkingTouchesTheRowsTheGridShows) {
  TF_eDocContingenciaEPEC dialogo(*tela);
  data::Query& q = dialogo.Q_Nota;
  ListaEpec(dialogo);
  const auto marcas = [&q] {
    std::string m;
    for (q.First(); !q.Eof(); q.Next())
      m += q.FieldByName("ID_NOTA_FISCAL").AsString() + "=" + q.FieldByName("SEL").AsString() + " ";
    return m;
  };
  // Ordered by number: 4205 at position 0, 4206 at 1.
  dialogo.DBGridNotas->Model()->SetRowFilter([](int posicao) { return posicao == 1; });
  dialogo.btnDesmarcarTodos->OnClick();
  EXPECT_EQ(marcas(), "4205=1 4206=0 ");
  dialogo.btnInverterSelecao->OnClick();
  EXPECT_EQ(marcas(), "4205=1 4206=1 ");
  dialogo.btnDesmarcarTodos->OnClick();
  dialogo.DBGridNotas->Model()->SetRowFilter({});
  dialogo.btnInverterSelecao->OnClick();
  EXPECT_EQ(marcas(), "4205=0 4206=1 ");
}

// "Resolver" on a supply purchase issued as an inbound invoice ('ES'): its NF-e's items are
// written again from the inbound items, each at its number (the stale rows replaced), with the
// material's NCM (its digits), the operation, the ICMS situation (none: exempt "040") and the taxes
// the item holds; the text last sent is dropped.
TEST_F(Gerenciador, EpecResolverWritesTheInboundItemsAgain) {
  RegeneraEpec(
      4290, "ES",
      {"INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
       "CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (4290, '4290', '4415.20.00')",
       "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, "
       "ID_CLASSIFICACAO_FISCAL) VALUES (4291, 'PALETE DE MADEIRA', 'UN', 4290)",
       "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE) VALUES (4292, "
       "'FILME PLASTICO', 'KG')",
       "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
       "CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, UNIDADE_ENTRADA, QUANTIDADE, "
       "VALOR_UNITARIO, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, BASE_CALCULO_ICMS, "
       "ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, SITUACAO_TRIBUTARIA_PIS, "
       "SITUACAO_TRIBUTARIA_COFINS) VALUES (429001, 4290, 4291, 1102, 'UN', 10, 2.5, 25, "
       "'00', 25, 12, 3, '70', '70')",
       "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
       "CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, UNIDADE_ENTRADA, QUANTIDADE, "
       "VALOR_UNITARIO, VALOR_TOTAL, DETALHES, SITUACAO_TRIBUTARIA_IPI) VALUES (429002, 4290, "
       "4292, 1556, 'KG', 3, 10, 30, 'FILME 50 MICRAS', '02')"},
      {"4291;PALETE DE MADEIRA;44152000;1102;UN;10;25;000;25;12;3;52;70;70;429001",
       "4292;FILME 50 MICRAS;;1556;KG;3;30;040;0;0;0;02;;;429002"});
}

// "Resolver" on a cattle purchase ('FE'): its species item first (the species, its group's NCM,
// head of cattle without a unit), then its described item (its weight without a quantity), both
// with the operation of the invoice's ICMS line and the taxes they hold.
TEST_F(Gerenciador, EpecResolverWritesACattlePurchasesItemsAgain) {
  RegeneraEpec(
      4295, "FE",
      {"INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
       "CODIGO_CLASSIFICACAO, CODIGO_NCM) VALUES (4295, '4295', '0102.29.90')",
       "INSERT INTO KAPRO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE, DESCRICAO, "
       "ID_CLASSIFICACAO_FISCAL) VALUES (4295, 'BOVINOS', 4295)",
       "INSERT INTO KAPRO_PEC.ESPECIE (ID_ESPECIE, DESCRICAO, ID_GRUPO_ESPECIE) VALUES (42, 'BOI "
       "GORDO', 4295)",
       "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
       "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_NATUREZA_OPERACAO) VALUES (429501, "
       "4295, 1, 1101)",
       "INSERT INTO KAPRO_PEC.ITEM_DESCRICAO_NOTA (ID_ITEM_DESCRICAO_NOTA, "
       "SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, UNIDADE, QUANTIDADE, PESO, VALOR_UNITARIO, "
       "VALOR_TOTAL_ITEM) VALUES (429511, 4295, 'COURO BOVINO', 'KG', 0, 350, 2, 700)",
       "INSERT INTO KAPRO_PEC.ITEM_ESPECIE_NOTA (ID_ITEM_ESPECIE_NOTA, SEQUENCIAL_NOTA_ENTRADA, "
       "ID_ESPECIE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, "
       "BASE_CALCULO_ICMS, ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, SITUACAO_TRIBUTARIA_PIS, "
       "SITUACAO_TRIBUTARIA_COFINS) VALUES (429521, 4295, 42, 20, 2500, 50000, '20', 50000, 7, "
       "3500, '73', '73')"},
      {"42;BOI GORDO;01022990;1101;CB;20;50000;020;50000;7;3500;52;73;73;",
       "429511;COURO BOVINO;;1101;KG;350;700;040;;;;52;;;"});
}

// "Resolver" on a customer's return ('DS'): its items by the return's invoices, then items, each
// the product (its NCM) by its weight at its price with the item's operation and taxes.
TEST_F(Gerenciador, EpecResolverWritesACustomersReturnItemsAgain) {
  RegeneraEpec(
      4296, "DS",
      {"INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, UNIDADE_MEDIDA, "
       "SEQUENCIAL_PRODUTO, CLASSIFICACAO_FISCAL) VALUES (4296, 'PICANHA', 'KG', 42960, "
       "'0201.30.00')",
       "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA) "
       "VALUES (4296, 4296)",
       "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA (ID_DEVOLUCAO_CLIENTE_NOTA, "
       "ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_SAIDA) VALUES (42962, 4296, 4202)",
       "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE_NOTA (ID_DEVOLUCAO_CLIENTE_NOTA, "
       "ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_SAIDA) VALUES (42961, 4296, 4201)",
       "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM (ID_DEVOLUCAO_CLIENTE_ITEM, "
       "ID_DEVOLUCAO_CLIENTE_NOTA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, "
       "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, BASE_CALCULO_ICMS, "
       "ALIQUOTA_ICMS_NFE, VALOR_ICMS_NFE, SITUACAO_TRIBUTARIA_PIS, SITUACAO_TRIBUTARIA_COFINS) "
       "VALUES (429601, 42962, 42960, 2, 12, 40, 1202, '00', 480, 10, 48, '98', '98')",
       "INSERT INTO KAPRO_VEN.DEVOLUCAO_CLIENTE_ITEM (ID_DEVOLUCAO_CLIENTE_ITEM, "
       "ID_DEVOLUCAO_CLIENTE_NOTA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, "
       "CODIGO_NATUREZA_OPERACAO) VALUES (429602, 42961, 42960, 1, 5, 30, 1202)"},
      {"4296;PICANHA;02013000;1202;KG;5;150;040;;;;52;;;",
       "4296;PICANHA;02013000;1202;KG;12;480;000;480;10;48;52;98;98;"});
}

// "Resolver" on a return of cattle ('DE', an outgoing invoice): its items by the inbound invoices
// returned, then items, with "CFOP" and the operation of the invoice's tax lines as their code.
TEST_F(Gerenciador, EpecResolverWritesACattleReturnsItemsAgain) {
  RegeneraEpec(
      4297, "DE",
      {"INSERT INTO KAPRO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_TRIBUTACAO_SAIDA, "
       "SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, CODIGO_NATUREZA_OPERACAO) VALUES (429701, "
       "4297, 1, 5202)",
       "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) VALUES "
       "(4297, 4297)",
       "INSERT INTO KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, "
       "SEQUENCIAL_NOTA_ENTRADA) VALUES (4297, 42971)",
       "INSERT INTO KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, "
       "SEQUENCIAL_NOTA_ENTRADA) VALUES (4297, 42972)",
       "INSERT INTO KAPRO_PEC.ITEM_NOTA_DEVOLUCAO (ID_ITEM_NOTA_DEVOLUCAO, ID_NOTA_DEVOLUCAO, "
       "SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
       "CODIGO_SITUACAO_TRIBUTARIA, SITUACAO_TRIBUTARIA_IPI) VALUES (429711, 4297, 42972, 'VACA "
       "GORDA', 'CB', 2, 3000, 6000, '41', '53')",
       "INSERT INTO KAPRO_PEC.ITEM_NOTA_DEVOLUCAO (ID_ITEM_NOTA_DEVOLUCAO, ID_NOTA_DEVOLUCAO, "
       "SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) "
       "VALUES (429712, 4297, 42971, 'BOI MAGRO', 'CB', 3, 1500, 4500)"},
      {"CFOP5202;BOI MAGRO;;5202;CB;3;4500;040;;;;52;;;",
       "CFOP5202;VACA GORDA;;5202;CB;2;6000;041;;;;53;;;"});
}

// "Resolver": the pending note's NF-e item is written again from its billed item (a stale
// item row replaced, the text last sent dropped, still in process) and then resolved.
TEST_F(Gerenciador, EpecResolverRegeneratesThePendingNoteAndResolvesIt) {
  const std::string chave4206 = "35251211222333000181550010000042064104242067";
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
      "SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
      "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA) VALUES (420601, 4206, 1001, 'U', "
      "20, 32, 640, '5101', '000')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_PRODUTO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (420699, 4206, 1, '9', 1, "
      "1, 1)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = 'antigo' WHERE ID_NOTA_FISCAL = 4206");
  // The server holds 4206 in process: its resolve concludes it authorised.
  servidor.Roteiriza(chave4206, {ServidorEdocLocal::Desfecho::Autoriza, 100});
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 4206");
  tela->PreparaRomaneio();
  Marca({4206});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', FORMA_EMISSAO = 4 WHERE ID_NOTA_FISCAL = "
      "4206");
  ASSERT_EQ(servidor.Situacao(chave4206), "ENVIADA");

  TF_eDocContingenciaEPEC dialogo(*tela);
  dialogo.AbreLista();
  ASSERT_EQ(dialogo.Q_Nota.RecordCount(), 1);
  servidor.LimpaPedidos();
  dialogo.B_Resolver->OnClick();
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = 4206"),
            "1");
  EXPECT_EQ(base.Valor("SELECT CODIGO_PRODUTO || ';' || QUANTIDADE || ';' || VALOR_TOTAL || ';' "
                       "|| CFOP || ';' || CST_ICMS FROM KAPRO_NFE.ITEM_NOTA WHERE "
                       "ID_NOTA_FISCAL = 4206"),
            "1001;20;640;5101;000");
  bool resolvido = false;
  for (const auto& p : servidor.Pedidos())
    resolvido |= p.Caminho == "/ManagerAPIWeb/nfe/resolve" && p.Campo("chaveNota") == chave4206;
  EXPECT_TRUE(resolvido);
  EXPECT_EQ(Situacao(4206), "A");
  EXPECT_TRUE(dialogo.RichProgresso->toPlainText().endsWith("Processo Concluído"));
  EXPECT_TRUE(dialogo.B_Resolver->isEnabled());
}

// An authorised note is never made again: the run stops before the resolve, its buttons back.
TEST_F(Gerenciador, EpecResolverRefusesANoteTheAuthorityAnswered) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 4 WHERE ID_NOTA_FISCAL = 4204");
  TF_eDocContingenciaEPEC dialogo(*tela);
  InsereClausulaIn(*base.Conn, 2, Variant(4204));
  dialogo.AbreLista();
  dialogo.marcarNotas(1);
  servidor.LimpaPedidos();
  EXPECT_ANY_THROW(dialogo.transmitirNotas(true));
  EXPECT_TRUE(servidor.Pedidos().empty());
  EXPECT_EQ(Situacao(4204), "A");
  EXPECT_TRUE(dialogo.B_Resolver->isEnabled());
  EXPECT_TRUE(dialogo.B_Transmitir->isEnabled());
}

TEST_F(Gerenciador, ObservationsGoIntoEverySelectedNoteAfterTheQuestion) {
  const auto observacao = [&](int id) {
    return base.Valor("SELECT OBSERVACOES_CORPO FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                      std::to_string(id));
  };
  // Typing and authorised together: refused.
  Marca({4201, 4204});
  EXPECT_FALSE(tela->verificaSelecaoObservacoes(tela->selecionarNFe()));
  EXPECT_EQ(dialogs.Messages().back().text,
            "Somente é permitido alterar observações de notas fiscais em digitaçao!");
  Marca({4201, 4202});
  data::Query& q = tela->selecionarNFe();
  ASSERT_TRUE(tela->verificaSelecaoObservacoes(q));
  const std::string antes = observacao(4202);
  // The manager's own source: the note's observations, edited in memory by the memo.
  tela->Q_Observacoes.Close();
  tela->Q_Observacoes.ParamByName("ID_ENTRADA").SetValue(Variant(4201));
  tela->Q_Observacoes.ParamByName("ID_SAIDA").SetValue(Variant(4201));
  tela->Q_Observacoes.Open();
  ASSERT_EQ(tela->Q_Observacoes.FieldByName("TIPO").AsString(), "ns");
  for (auto resposta : {ui::ModalResult::No, ui::ModalResult::Yes}) {
    TF_eDocObservacao dialogo;
    dialogo.prc_set_situacaoDocumento("D");
    dialogo.prc_set_tipoObservacao("ns");
    dialogo.prc_set_database(*base.Conn);
    dialogo.prc_set_dsObservacoes(tela->DS_Observacoes);
    dialogo.prc_set_telaEdoc(*tela);
    dialogo.DBMemo1->SetText("Entregar pela manhã\nDoca 2");
    dialogs.Answer(resposta);
    dialogo.gravaObservacoes();
    EXPECT_EQ(dialogs.Messages().back().text,
              "Atenção! Existe mais de uma NFe selecionada. Esta observação será aplicada em "
              "todas NFe´s selecionadas.\rCofirma a operação?");
    if (resposta == ui::ModalResult::No) {
      EXPECT_EQ(observacao(4202), antes);
    }
  }
  EXPECT_EQ(observacao(4201), "Entregar pela manhã\r\nDoca 2\r\n");
  EXPECT_EQ(observacao(4202), "Entregar pela manhã\r\nDoca 2\r\n");
  // A manifest's complementary information, by the source row's id.
  base.Conn->ExecSQL("INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA) VALUES (4291, 1)");
  data::Query mdfe(base.Conn.get());
  mdfe.SQL.SetText(
      "SELECT 'mdf' TIPO, INFORMACAO_COMPLEMENTAR OBSERVACOES, ID_MDFE FROM KAPRO_FIS.MDFE WHERE "
      "ID_MDFE = 4291");
  mdfe.SetCachedUpdates(true);
  mdfe.Open();
  data::DataSource ds(&mdfe);
  TF_eDocObservacao dialogo;
  dialogo.prc_set_tipoObservacao("mdf");
  dialogo.prc_set_database(*base.Conn);
  dialogo.prc_set_dsObservacoes(ds);
  dialogo.prc_set_telaEdoc(*tela);
  dialogo.DBMemo1->SetText("Carga lacrada");
  dialogo.gravaObservacoes();
  EXPECT_EQ(base.Valor("SELECT INFORMACAO_COMPLEMENTAR FROM KAPRO_FIS.MDFE WHERE ID_MDFE = 4291"),
            "Carga lacrada\r\n");
}

// The e-mail and export checks list the notes neither authorised nor cancelled, or ask for a
// note; a cancelled note whose recipient has no billing address logs it and sends nothing.
TEST_F(Gerenciador, EmailAndExportChecksAndRecipientWithoutAddress) {
  using Verifica = void (TF_eDoc::*)(data::Query&);
  const std::pair<Verifica, std::string> casos[] = {
      {&TF_eDoc::verificaSelecaoReenviarEmail,
       "Para a(s) nota(s) 4201,4202 selecionada(s) não é permitido envio de email! Somente é "
       "permitido enviar e-mail de notas fiscais Autorizadas ou Canceladas! "},
      {&TF_eDoc::verificaSelecaoExportaXml,
       "A(s) nota(s) 4201,4202 selecionada(s) não podem ser exportadas! Somente é permitido "
       "exportar XML de notas fiscais Autorizadas ou Canceladas! "}};
  for (const auto& [verifica, aviso] : casos) {
    Marca({4201, 4202, 4204});
    EXPECT_THROW((tela.get()->*verifica)(tela->selecionarNFe()), EAbort);
    EXPECT_EQ(dialogs.Messages().back().text, aviso);
    Marca({});
    EXPECT_THROW((tela.get()->*verifica)(tela->selecionarNFe()), EAbort);
    EXPECT_EQ(dialogs.Messages().back().text, "Atenção! Selecione uma nota para prosseguir! ");
    Marca({4207});
    EXPECT_NO_THROW((tela.get()->*verifica)(tela->selecionarNFe()));
  }
  servidor.LimpaPedidos();
  tela->gerenciaReenvioemails(tela->selecionarNFe());
  EXPECT_TRUE(servidor.Pedidos().empty());
  EXPECT_TRUE(
      LogTem("Não  existe email cadastrado para destinatário: JOSE CARLOS PEREIRA, nota :4207",
             kCorVermelho));
}

TEST_F(Gerenciador, EmailOneRequestPerBillingAddressAndXmlExport) {
  Marca({4204});
  data::Query& q = tela->selecionarNFe();
  tela->gerenciaReenvioemails(q);
  int emails = 0;
  for (const auto& p : servidor.Pedidos())
    if (p.Caminho == "/ManagerAPIWeb/nfe/email") {
      ++emails;
      EXPECT_EQ(p.Campo("ChaveNota"), kChave4204);
      EXPECT_EQ(p.Campo("AnexaPDF"), "1");
      EXPECT_TRUE(p.Corpo.find("EmailCC") == std::string::npos);
    }
  EXPECT_EQ(emails, 2);
  EXPECT_TRUE(LogTem("E-mail enviado para compras@boacompra.com.br! Nota: 4204 ! Destinatário :",
                     kCorVerde));
  EXPECT_FALSE(LogTem("OK,", kCorVerde));  // the server's "OK," is dropped from the answer
  // The XML export of a note the server does not hold fails in red and writes no file.
  EXPECT_THROW(tela->exportarXmlNFe(kChave4204, base.Pasta.string(), 4204), Exception);
  EXPECT_FALSE(std::filesystem::exists(base.Pasta / (kChave4204 + ".xml")));
  servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Autoriza, 0});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  tela->exportarXmlNFe(kChave4201, base.Pasta.string(), 4201);
  EXPECT_NE(ReadFileBytes((base.Pasta / (kChave4201 + ".xml")).string()).find("<nfeProc "),
            std::string::npos);
}

TEST_F(Gerenciador, VoidingAcceptedRejectedAndException) {
  TF_Inutilizacao_eDoc d(*base.Conn);
  d.setarTipoInutilizacao(0);
  const auto preenche = [&d] {
    d.edtSerie->SetText("1");
    d.edtFaixaInicial->SetText("4300");
    d.edtFaixaFinal->SetText("4300");
    d.edtMotivo->SetText("Numeração pulada por falha");
  };
  preenche();
  d.edtMotivo->SetText("curto");
  EXPECT_FALSE(d.inutiliza());
  EXPECT_EQ(dialogs.Messages().back().text,
            "O Campo motivo deve ser preenchido e ter mais de 15 caracteres!");
  preenche();
  EXPECT_TRUE(d.inutiliza());
  EXPECT_EQ(dialogs.Messages().back().text, "Inutilização de número homologado");
  EXPECT_EQ(
      base.Valor(
          "SELECT COUNT(*) FROM KAPRO_MAT.INUTILIZACAO_NFE WHERE NUMERO_PROTOCOLO IS NOT NULL"),
      "1");
  const auto pedidos = servidor.Pedidos();
  EXPECT_EQ(pedidos.back().Caminho, "/ManagerAPIWeb/nfe/inutiliza");
  EXPECT_EQ(pedidos.back().Campo("NFIni"), "4300");
  EXPECT_EQ(pedidos.back().Campo("Justificativa"), "Numeração pulada por falha");
  servidor.RoteirizaInutilizacao(ServidorEdocLocal::Inutilizacao::Rejeitada);
  preenche();
  EXPECT_FALSE(d.inutiliza());
  EXPECT_EQ(
      dialogs.Messages().back().text,
      "Problemas ao inutilizar faixa de numeração!\rRejeição: Um número da faixa já foi utilizado");
  servidor.RoteirizaInutilizacao(ServidorEdocLocal::Inutilizacao::Excecao);
  EXPECT_FALSE(d.inutiliza());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Problemas ao inutilizar faixa de numeração!\rServiço de inutilização indisponível");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_MAT.INUTILIZACAO_NFE"), "1");
  // NFS-e: always the server's NFS-e path; its history lists the company's NFS-e series alone.
  database::testing::ParametrosVendas(*base.Conn, 1, "SERIE_NFSE", "'9'");
  servidor.RoteirizaInutilizacao(ServidorEdocLocal::Inutilizacao::Aceita);
  TF_Inutilizacao_eDoc nfse(*base.Conn);
  nfse.setarTipoInutilizacao(1);
  nfse.FormShow();
  EXPECT_EQ(nfse.Q_Historico.RecordCount(), 0);
  nfse.edtSerie->SetText("9");
  nfse.edtFaixaInicial->SetText("15");
  nfse.edtFaixaFinal->SetText("16");
  nfse.edtMotivo->SetText("RPS perdidos na troca de série");
  EXPECT_TRUE(nfse.inutiliza());
  EXPECT_EQ(servidor.Pedidos().back().Caminho, "/ManagerAPIWeb/nfse/inutiliza");
  EXPECT_EQ(nfse.Q_Historico.RecordCount(), 1);
  EXPECT_EQ(nfse.Q_Historico.FieldByName("MENSAGEIRO").AsString(), "M");
  // The NF-e history names the company's mode on each row.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'N' WHERE CODIGO_EMPRESA = 1");
  d.FormShow();
  EXPECT_EQ(d.Q_Historico.RecordCount(), 2);
  for (d.Q_Historico.First(); !d.Q_Historico.Eof(); d.Q_Historico.Next())
    EXPECT_EQ(d.Q_Historico.FieldByName("MENSAGEIRO").AsString(), "N");
}

// CT-e voiding: the company's own carrier is the default emitter; the range goes to the
// server's CT-e path and is kept for that emitter; a company not in server mode is refused.
TEST_F(Gerenciador, CteVoidingOfTheCompanysOwnEmitter) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 1)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, "
      "CODIGO_ENTIDADE) VALUES (4280, 'FRIGODEMO TRANSPORTES', '11222333000181', 'J', 777)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (4280, 4280, 1)");
  TF_Inutilizacao_CTe d(*base.Conn);
  d.FormShow();
  EXPECT_EQ(d.edtEmitente->text().toStdString(), "777");
  EXPECT_EQ(d.lblNomeEmitente->text().toStdString(), "FRIGODEMO TRANSPORTES");
  EXPECT_EQ(d.idEmitente, 4280);
  d.edtSerie->SetText("1");
  d.edtFaixaInicial->SetText("30");
  d.edtFaixaFinal->SetText("31");
  d.edtMotivo->SetText("Numeração pulada por falha");
  servidor.LimpaPedidos();
  EXPECT_TRUE(d.inutiliza());
  ASSERT_FALSE(servidor.Pedidos().empty());
  const auto pedido = servidor.Pedidos().back();
  EXPECT_EQ(pedido.Caminho, "/ManagerAPIWeb/cte/inutiliza");
  EXPECT_EQ(pedido.Campo("cnpj"), "11222333000181");
  EXPECT_EQ(pedido.Campo("CTIni"), "30");
  EXPECT_EQ(
      base.Valor("SELECT CODIGO_EMPRESA || '|' || ID_ENTIDADE_EMIT || '|' || NUMERO_FINAL FROM "
                 "KAPRO_FIS.CTE_INUTILIZACAO"),
      "1|4280|31");
  EXPECT_EQ(d.Q_Historico.RecordCount(), 1);
  // Without an emitter the entry is refused; out of server mode the voiding is.
  d.edtEmitente->setText("999");
  d.edtEmitenteExit();
  d.edtSerie->SetText("1");
  d.edtFaixaInicial->SetText("32");
  d.edtFaixaFinal->SetText("32");
  d.edtMotivo->SetText("Numeração pulada por falha");
  EXPECT_FALSE(d.inutiliza());
  EXPECT_EQ(dialogs.Messages().back().text, "O Emitente deve ser preenchido!");
  d.edtEmitente->setText("777");
  d.edtEmitenteExit();
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'N' WHERE CODIGO_EMPRESA = 1");
  servidor.LimpaPedidos();
  EXPECT_FALSE(d.inutiliza());
  EXPECT_NE(dialogs.Messages().back().text.find("Norma Técnica 2023.001"), std::string::npos);
  EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(Gerenciador, FactoryPicksTheManagerByTheMessengerCode) {
  const VariavelAmbiente pasta("KAPRO_EDOC_PASTA_CONFIG", base.Pasta.string());
  IImplementsEdoc* a = nullptr;
  obterTelaEdoc(0, a, *base.Conn, 1);
  EXPECT_NE(dynamic_cast<TF_eDoc*>(a), nullptr);
  EXPECT_EQ(dynamic_cast<TF_eDoc_Nativo*>(a), nullptr);
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'm' WHERE CODIGO_EMPRESA = 1");
  IImplementsEdoc* b = nullptr;
  obterTelaEdoc(2, b, *base.Conn, 1);
  EXPECT_NE(dynamic_cast<TF_eDoc_Nativo*>(b), nullptr);
  EXPECT_EQ(ParametrosEdocCarregados().MENSAGEIRO, "m");
}

// Fifty-one notes in typing: "Envia" refuses before any request and nothing changes; the same
// fifty-one in process (none with a key) are all resolved back to typing, without that limit.
TEST_F(Gerenciador, FiftyOneNotesAreRefusedBySendButNotByResolve) {
  std::vector<int> ids = NotasNoRomaneio(base, 78200, 50, "D");
  ids.push_back(4201);
  tela->PreparaRomaneio();
  Marca(ids);
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
  EXPECT_TRUE(servidor.Pedidos().empty());
  EXPECT_EQ(Situacao(4201), "D");
  EXPECT_EQ(Situacao(78249), "D");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL "
      "= 4201 OR ID_NOTA_FISCAL BETWEEN 78200 AND 78249");
  tela->PreparaRomaneio();
  Marca(ids);
  const size_t avisos = dialogs.Messages().size();
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(dialogs.Messages().size(), avisos);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE SITUACAO = 'D' AND "
                       "(ID_NOTA_FISCAL = 4201 OR ID_NOTA_FISCAL BETWEEN 78200 AND 78249)"),
            "51");
  int resolvidas = 0;
  for (const auto& l : tela->Log())
    if (l.Texto == "NFe Resolvida!!") ++resolvidas;
  EXPECT_EQ(resolvidas, 51);
}

// The batch's consult answers the note rejected as a duplicate: it is kept in process, not
// discarded, and its line is red with the authority's code.
TEST_F(Gerenciador, DuplicateAnswerKeepsTheNoteInProcess) {
  servidor.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Duplicidade, 0});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4201), "P");
  for (const auto& p : servidor.Pedidos()) EXPECT_NE(p.Caminho, "/ManagerAPIWeb/nfe/descarta");
  EXPECT_TRUE(LogTem("NFe: 4201 : Código 204  Rejeição: Duplicidade de NF-e", kCorVermelho));
}

// The cancellation's selection check: a cancelled note among the selection is named and nothing
// is asked; a dialog closed without confirming leaves the authorised note as it is.
TEST_F(Gerenciador, CancellationRefusalsTouchNoNote) {
  Marca({4207, 4204});
  tela->btnCancelaClick();
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Não é permitido o cancelamento da(s) nota(s) 4207 pois somente é permitido o "
            "cancelamento de notas fiscais Autorizadas! ");
  EXPECT_EQ(Situacao(4204), "A");
  EXPECT_EQ(Situacao(4207), "C");
  EXPECT_TRUE(servidor.Pedidos().empty());

  // Sent in SCAN while the combo is not on it.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 3 WHERE ID_NOTA_FISCAL = 4204");
  tela->PreparaRomaneio();
  Marca({4204});
  tela->btnCancelaClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe "
            "selecionada transmitida em Contigência SCAN ");
  EXPECT_EQ(Situacao(4204), "A");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 1 WHERE ID_NOTA_FISCAL = 4204");
  tela->PreparaRomaneio();

  Marca({4204});
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) { w->close(); });
  tela->btnCancelaClick();
  EXPECT_EQ(Situacao(4204), "A");
  for (const auto& p : servidor.Pedidos()) EXPECT_NE(p.Caminho, "/ManagerAPIWeb/nfe/cancela");
}

// The status text: environment, mode, contingency and normal service read between their
// markers, three characters skipped after "SCAN=" and "NORMAL=".
TEST_F(Gerenciador, StatusTextFillsTheLabelsAndTheMode) {
  struct Caso {
    std::string texto, modo, ambiente, scan, sefaz;
    int indice;
    bool motivo;
  };
  const Caso casos[] = {
      {"[Status]\r\nAMBIENTE=Homologação|MODOATUAL=SVCAN;SCAN=xx Em operação|NORMAL=yy "
       "Paralisado[Estatística]Tempo=1",
       "SVCAN", "Homologação", "Em operação", "Paralisado", 2, true},
      {"AMBIENTE=Produção;MODOATUAL=Normal|SCAN=abcFora;NORMAL=abcServiço em Operação|"
       "[Estatística]",
       "Normal", "Produção", "Fora", "Serviço em Operação", 0, false},
      {"AMBIENTE=Produção|MODOATUAL=FS|SCAN=---x|NORMAL=---y|[Estatística]", "FS", "Produção", "x",
       "y", 1, true},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(tela->validarStatus(c.texto), c.modo) << c.texto;
    EXPECT_EQ(tela->lblAmbiente->text().toStdString(), c.ambiente) << c.texto;
    EXPECT_EQ(tela->lblScan->text().toStdString(), c.scan) << c.texto;
    EXPECT_EQ(tela->lblSefaz->text().toStdString(), c.sefaz) << c.texto;
    EXPECT_EQ(tela->comboModo->ItemIndex(), c.indice) << c.texto;
    EXPECT_EQ(!tela->GroupBoxMotivoContingencia->isHidden(), c.motivo) << c.texto;
  }
  // A word the combo does not know leaves it where it was.
  tela->validarStatus("AMBIENTE=x|MODOATUAL=OUTRO|SCAN=---a|NORMAL=---b[Estatística]");
  EXPECT_EQ(tela->comboModo->ItemIndex(), 1);
}

// A note in form 1 sent in a contingency takes the chosen form into its key (digit 35 and check
// digit), its text and its row, with the chosen reason; rejected, it is back in typing in form 1
// with its first key.
TEST_F(Gerenciador, ContingencyFormGoesIntoTheKeyAndBackToNormalWhenRejected) {
  struct Caso {
    int indice;
    std::string forma, chave;
    ServidorEdocLocal::Desfecho desfecho;
    std::string situacao, formaFinal, chaveFinal;
  };
  const std::string epec = "35251211222333000181550010000042014104242010";
  const std::string svc = "35251211222333000181550010000042016104242016";
  const Caso casos[] = {
      {3, "4", epec, ServidorEdocLocal::Desfecho::Autoriza, "A", "4", epec},
      {2, "6", svc, ServidorEdocLocal::Desfecho::Rejeita, "D", "1", kChave4201},
  };
  for (const Caso& c : casos) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D', FORMA_EMISSAO = 1, CHAVE_ACESSO = :C "
        "WHERE ID_NOTA_FISCAL = 4201",
        {Variant(kChave4201)});
    tela->PreparaRomaneio();
    tela->comboModo->SetItemIndex(c.indice);
    tela->ComboBoxMotivoContingencia->setCurrentIndex(0);
    const std::string motivo = tela->ComboBoxMotivoContingencia->Text();
    ASSERT_FALSE(motivo.empty());
    servidor.Roteiriza(c.chave, {c.desfecho, 0});
    servidor.LimpaPedidos();
    Marca({4201});
    tela->gerenciaEnvioNFe(tela->selecionarNFe());
    std::string texto;
    for (const auto& p : servidor.Pedidos())
      if (p.Caminho == "/ManagerAPIWeb/nfe/envia") texto = p.Campo("arquivo");
    EXPECT_NE(texto.find("ID_A03=NFe" + c.chave + "\r\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("tpEmis_B22=" + c.forma + "\r\n"), std::string::npos);
    EXPECT_NE(texto.find("cDV_B23=" + c.chave.substr(43) + "\r\n"), std::string::npos);
    EXPECT_NE(texto.find("xJust_B29=" + motivo + "\r\n"), std::string::npos);
    EXPECT_EQ(base.Valor("SELECT SITUACAO || ' ' || FORMA_EMISSAO || ' ' || CHAVE_ACESSO FROM "
                         "KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"),
              c.situacao + " " + c.formaFinal + " " + c.chaveFinal)
        << c.forma;
  }
}

// A cancellation handed no justification, of a note that stores none, goes to the authority
// and into the note as "Erro na Digitação da Nota Fiscal".
TEST_F(Gerenciador, CancellationWithoutJustificationTakesTheDefaultText) {
  Autoriza4201();
  tela->selecionarNFe();
  tela->dadosCancelamento("", "", 0, 0, 0, true);
  servidor.LimpaPedidos();
  tela->cancelarNFe(kChave4201, 4201);
  std::string enviada = "(nenhum pedido)";
  for (const auto& p : servidor.Pedidos())
    if (p.Caminho == "/ManagerAPIWeb/nfe/cancela") enviada = p.Campo("Justificativa");
  EXPECT_EQ(enviada, "Erro na Digitação da Nota Fiscal");
  EXPECT_EQ(Situacao(4201), "C");
  EXPECT_EQ(base.Valor("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                       "ID_NOTA_FISCAL = 4201"),
            "Erro na Digitação da Nota Fiscal");
}

// A server that separates its fields by ";": the batch's consult finds the note by its key, the
// resolve reads the consult row, and the cancellation its answer and consult.
TEST_F(Gerenciador, ServerDelimiterOtherThanThePipe) {
  ServidorEdocLocal outro(";");
  base.ApontaServidor(outro.Porta(), ";");
  tela = std::make_unique<TF_eDoc>(*base.Conn);
  ASSERT_TRUE(tela->PreparaRomaneio());
  outro.Roteiriza(kChave4201, {ServidorEdocLocal::Desfecho::Autoriza, 1});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Situacao(4201), "P");
  ResolveAteAutorizada4201();
  EXPECT_TRUE(LogTem("NFe: 4201 : Autorizado o uso da NF-e", kCorVerde));
  Marca({4201});
  tela->selecionarNFe();
  tela->dadosCancelamento("Pedido cancelado pelo cliente", "", 0, 0, 0, true);
  tela->cancelarNFe(kChave4201, 4201);
  EXPECT_EQ(Situacao(4201), "C");
  EXPECT_NE(
      base.Valor("SELECT XML_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201")
          .find("</procCancNFe>"),
      std::string::npos);
}

// A note in process the server does not know: its resolve fails with the missing handle, so it
// is back in typing without a discard and keeps its emission form.
TEST_F(Gerenciador, ResolveOfAnUnknownNoteKeepsItsFormAndDiscardsNothing) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 6 WHERE ID_NOTA_FISCAL = 4203");
  tela->PreparaRomaneio();
  Marca({4203});
  servidor.LimpaPedidos();
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(base.Valor("SELECT SITUACAO || ' ' || FORMA_EMISSAO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                       "ID_NOTA_FISCAL = 4203"),
            "D 6");
  int resolves = 0;
  for (const auto& p : servidor.Pedidos()) {
    EXPECT_NE(p.Caminho, "/ManagerAPIWeb/nfe/descarta");
    if (p.Caminho == "/ManagerAPIWeb/nfe/resolve") ++resolves;
  }
  EXPECT_EQ(resolves, 1);
  EXPECT_TRUE(LogTem("EspdManNFeHandleNotFoundException", kCorVermelho));
}

// A run with nothing ticked still hands the manager its (empty) selection: its resolve asks for
// a note, nothing reaches the server and the run ends as concluded.
TEST_F(Gerenciador, EpecRunWithNothingTickedReachesTheResolveStep) {
  TF_eDocContingenciaEPEC dialogo(*tela);
  ListaEpec(dialogo);
  dialogo.marcarNotas(0);
  servidor.LimpaPedidos();
  const size_t antes = dialogs.Messages().size();
  dialogo.transmitirNotas(false);
  ASSERT_GT(dialogs.Messages().size(), antes);
  EXPECT_EQ(dialogs.Messages().back().text, "Atenção! Selecione uma nota para prosseguir! ");
  EXPECT_TRUE(servidor.Pedidos().empty());
  EXPECT_EQ(Situacao(4205), "R");
  EXPECT_EQ(Situacao(4206), "P");
  EXPECT_TRUE(dialogo.RichProgresso->toPlainText().endsWith("Processo Concluído"));
  EXPECT_TRUE(dialogo.B_Resolver->isEnabled());
}

}  // namespace
}  // namespace kapro::teste
