// Service invoices through the local e-document server: a batch sent and each answer line
// followed to the note, an RPS the server already holds found by its number and series, the
// resolve by integration id and then by RPS, the discard of a rejected RPS and the e-mail
// re-send per billing address.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/textfile.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/documentos_edoc.h"
#include "edoc/nfse_edoc.h"
#include "edoc/prompts_edoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

class Nfse : public ::testing::Test {
 protected:
  void SetUp() override {
    base.ApontaServidor(servidor.Porta());
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, CIDADE) VALUES (9190, "
        "'FRIGORIFICO CLIENTE LTDA', '12345678000195', 'LINS')");
    for (const auto& [id, email] :
         {std::pair{9191, "fiscal@cliente.com.br"}, std::pair{9192, "compras@cliente.com.br"}})
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, "
          "EMAIL) VALUES (:I, 9190, 'FA', :E)",
          {Variant(id), Variant(email)});
    for (int id = 9101; id <= 9105; ++id) {
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
          "SERIE, SITUACAO, ID_ENTIDADE_DEST, NOME_DEST, DATA_EMISSAO, VALOR_TOTAL) VALUES (:ID, "
          "1, :N, '1', 'D', 9190, 'FRIGORIFICO CLIENTE LTDA', SYSDATE, 350)",
          {Variant(id), Variant(id - 9101 + 123)});
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
          "DESCRICAO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (:I, :ID, 1, 'ABATE E "
          "DESOSSA DE BOVINOS', 10, 35, 350)",
          {Variant(id * 10), Variant(id)});
      // The sale note and its service item, which the RPS reads.
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ID_NOTA_FISCAL) "
          "VALUES (:S, :N, :ID)",
          {Variant(id * 10), Variant(std::to_string(id - 9101 + 123)), Variant(id)});
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
          "SEQUENCIAL_NOTA_SAIDA, TIPO, DESCRICAO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) "
          "VALUES (:I, :S, 'S', 'ABATE E DESOSSA DE BOVINOS', 10, 35, 350)",
          {Variant(id * 10 + 1), Variant(id * 10)});
    }
    base.Conn->Commit();
    cliente.Configura({"127.0.0.1", std::to_string(servidor.Porta()), "GRUPO 1", "edoc", "senha",
                       "|", "11222333000181", 2000, 5000});
  }
  std::string Situacao(int id) {
    return base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                      std::to_string(id));
  }
  std::string Log() const {
    std::string texto;
    for (const auto& [linha, cor] : log) texto += linha + "\n";
    return texto;
  }

  ServidorEdocLocal servidor;
  BaseEdoc base;
  edoc::ClienteEdoc cliente;
  std::vector<std::pair<std::string, int>> log;
  TNFSeEdoc nfse{*base.Conn, cliente, "LINS",
                 [this](const std::string& t, int cor) { log.emplace_back(t, cor); }};
};

TEST_F(Nfse, SentFoundDuplicateAndResolved) {
  servidor.Roteiriza("9102", {ServidorEdocLocal::Desfecho::Autoriza, 1});
  servidor.Roteiriza("9103", {ServidorEdocLocal::Desfecho::Rejeita, 0});
  nfse.gerenciaEnvioNFSe({9101, 9102, 9103});
  EXPECT_EQ(Situacao(9101), "A");
  EXPECT_FALSE(base.Valor("SELECT NUMERO_PROTOCOLO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                          "ID_NOTA_FISCAL = 9101")
                   .empty());
  // The NF-e's result line, with the word NFS-e.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& l) {
    return l.first == "NFS-e: 123 : Autorizado o uso da NF-e" && l.second == kCorVerde;
  })) << Log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& l) {
    return l.first.starts_with("NFS-e: 124 : Código ") && l.second == kCorVermelho;
  })) << Log();
  // In process at the server: kept in processing for the resolve.
  EXPECT_EQ(Situacao(9102), "P");
  // Rejected: its RPS discarded at the server, the note typed again.
  EXPECT_EQ(Situacao(9103), "D");
  EXPECT_EQ(servidor.SituacaoNfse("9103"), "");
  const auto pedidos = servidor.Pedidos();
  const std::string lote = pedidos.front().Campo("arquivo");
  EXPECT_TRUE(
      lote.starts_with("formato=tx2\r\npadrao=TecnoNFSe\r\nnomecidade=LINS\r\nINCLUIRRPS\r\n"
                       "NumeroRps=123\r\nSerieRps=1\r\n"));
  for (const std::string linha : {"TipoTributacao=6", "RazaoSocialTomador=FRIGORIFICO CLIENTE LTDA",
                                  "CpfCnpjTomador=12345678000195", "QuantidadeServicos=10.00",
                                  "DiscriminacaoServico=ABATE E DESOSSA DE BOVINOS",
                                  "ValorUnitarioServico=35.00", "IssRetido=2", "idIntegracao=9102"})
    EXPECT_NE(lote.find("\r\n" + linha + "\r\n"), std::string::npos) << linha;
  EXPECT_EQ(std::count_if(pedidos.begin(), pedidos.end(),
                          [](const auto& p) { return p.Caminho == "/ManagerAPIWeb/nfse/resolve"; }),
            3);

  // The note typed again and sent once more: the server names the RPS it holds, which is
  // found by its number and series.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 9101");
  base.Conn->Commit();
  servidor.LimpaPedidos();
  nfse.gerenciaEnvioNFSe({9101});
  EXPECT_EQ(Situacao(9101), "A");
  EXPECT_EQ(servidor.Pedidos().back().Campo("Filtro"),
            "cnpj=11222333000181 and nrps=123 and serie=1");

  // The resolve finds 9102 by its integration id.
  servidor.LimpaPedidos();
  nfse.gerenciaResolucaoNFSe({9102});
  EXPECT_EQ(Situacao(9102), "A");
  ASSERT_EQ(servidor.Pedidos().size(), 1u);
  EXPECT_EQ(servidor.Pedidos()[0].Campo("Filtro"), "idintegracao=9102");

  // A note the server never got: looked for twice and typed again, nothing discarded.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 9104");
  base.Conn->Commit();
  servidor.LimpaPedidos();
  nfse.gerenciaResolucaoNFSe({9104});
  EXPECT_EQ(Situacao(9104), "D");
  EXPECT_EQ(servidor.Pedidos().size(), 2u);
  EXPECT_NE(Log().find("  NFSe não localizada, envie-a novamente..."), std::string::npos);
}

// A note whose resolve fails is logged in red and the next one is resolved all the same.
TEST_F(Nfse, AFailingResolveGoesOnToTheNextNote) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL IN (9104, 9105)");
  base.Conn->ExecSQL(
      "CREATE TRIGGER FALHA_9104 BEFORE UPDATE ON KAPRO_NFE.NOTA_FISCAL WHEN NEW.ID_NOTA_FISCAL "
      "= 9104 BEGIN SELECT RAISE(ABORT, 'falha'); END");
  base.Conn->Commit();
  nfse.gerenciaResolucaoNFSe({9104, 9105});
  EXPECT_EQ(Situacao(9104), "P");
  EXPECT_EQ(Situacao(9105), "D");
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& l) {
    return l.first.starts_with("Problemas ao setar a NFe em digitação") && l.second != 0;
  })) << Log();
}

// A denied RPS refuses its outgoing note as a denied NF-e does. An answer in process or to type
// again leaves a note another desk stored answered as it is, its RPS kept at the server; a note
// another desk sent after this one's check stays out of the batch.
TEST_F(Nfse, DeniedNoteAndAnswersOfANoteAnsweredMeanwhile) {
  servidor.Roteiriza("9101", {ServidorEdocLocal::Desfecho::Denega, 0});
  nfse.gerenciaEnvioNFSe({9101});
  EXPECT_EQ(Situacao(9101), "G");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = 9101"),
            "R");

  nfse.gerenciaEnvioNFSe({9102});
  ASSERT_EQ(Situacao(9102), "A");
  servidor.LimpaPedidos();
  for (const char* letra : {"P", "D"}) {
    TRetornoManager r;
    r.id_documento = 9102;
    r.situacao = letra;
    nfse.gerenciaResultadoNFSe(r);
    EXPECT_EQ(Situacao(9102), "A") << letra;
  }
  EXPECT_TRUE(servidor.Pedidos().empty());
  EXPECT_EQ(servidor.SituacaoNfse("9102"), "AUTORIZADA");

  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 9103");
  base.Conn->Commit();
  log.clear();
  servidor.LimpaPedidos();
  nfse.enviarLoteNFSe({9103, 9104});
  EXPECT_EQ(Situacao(9103), "A");
  EXPECT_EQ(Situacao(9104), "A");
  const std::string lote = servidor.Pedidos().front().Campo("arquivo");
  EXPECT_EQ(lote.find("idIntegracao=9103"), std::string::npos);
  EXPECT_NE(lote.find("idIntegracao=9104"), std::string::npos);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& l) {
    return l.first == "Atenção! A NFS-e 125 já está autorizada e não pode ser enviada novamente." &&
           l.second != 0;
  })) << Log();
}

// Birigui's layout (the city in any letter case): no standard line in the batch, the RPS with
// its own names (its carrier's too), the invoices only for two titles or more, and one service
// group per item.
TEST_F(Nfse, BiriguiLayoutWithItsInvoicesAndServices) {
  for (const char* sql :
       {"UPDATE KAPRO_VEN.ENTIDADE SET ENDERECO = 'RUA DAS PALMEIRAS', NUMERO = '45', BAIRRO = "
        "'CENTRO', CEP = '16400-000', FONE = '(14) 3522-1000', TIPO_ENTIDADE = 'J', "
        "RG_INSCRICAO = '417123456110', INSCRICAO_MUNICIPAL = '3300441' WHERE ID_ENTIDADE = 9190",
        "UPDATE KAPRO_FIS.EMPRESA SET EMAIL_FINANCEIRO = 'financeiro@frigorifico.com.br' WHERE "
        "CODIGO_EMPRESA = 1",
        "UPDATE KAPRO_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 2 WHERE CODIGO_EMPRESA = 1",
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET DATA_EMISSAO = TO_DATE('18/12/2026', 'DD/MM/YYYY') "
        "WHERE ID_NOTA_FISCAL IN (9101, 9102)",
        "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_NATUREZA_OPERACAO = 5933, "
        "ALIQUOTA_PERCENTUAL_PIS = 1, ALIQUOTA_PERCENTUAL_COFINS = 4, CSLL = 1 WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 91010",
        "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
        "SEQUENCIAL_NOTA_SAIDA, TIPO, DESCRICAO, CODIGO_NATUREZA_OPERACAO, QUANTIDADE, "
        "VALOR_UNITARIO, VALOR_TOTAL, ALIQUOTA_PERCENTUAL_PIS, ALIQUOTA_PERCENTUAL_COFINS, CSLL) "
        "VALUES (91012, 91010, 'S', 'DESOSSA EXTRA', 5949, 2.5, 40, 100, 1, 4, 1)",
        "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC) "
        "VALUES (9190, 'TRANSPORTES NOROESTE LTDA', '11.444.777/0001-61')",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'SERVICO PRESTADO NA PLANTA DE "
        "LINS', CODIGO_ATIVIDADE_SERVICO = 1401, SEQUENCIAL_TRANSPORTADORA = 9190 WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 91010"})
    base.Conn->ExecSQL(sql);
  // Two titles for 9101 (the later one first), one for 9102.
  const std::tuple<int, const char*, const char*, double, int> titulos[] = {
      {91012, "123/2", "16/02/2027", 250.5, 91010},
      {91011, "123/1", "17/01/2027", 200, 91010},
      {91021, "124/1", "17/01/2027", 350, 91020}};
  for (const auto& [id, numero, vencimento, valor, nota] : titulos) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (:I, 1, 9190, :N, 'DM', TO_DATE('18/12/2026', 'DD/MM/YYYY'), TO_DATE(:V, "
        "'DD/MM/YYYY'), :VALOR)",
        {Variant(id), Variant(std::string(numero)), Variant(std::string(vencimento)),
         Variant(valor)});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (:I, :I2, :N)",
        {Variant(id), Variant(id), Variant(nota)});
  }
  base.Conn->Commit();
  TNFSeEdoc birigui{*base.Conn, cliente, "Birigui",
                    [this](const std::string& t, int cor) { log.emplace_back(t, cor); }};
  birigui.impressora = "EXPEDICAO 02";
  birigui.gerenciaEnvioNFSe({9101, 9102});

  const auto envio = [&] {
    for (const auto& p : servidor.Pedidos())
      if (p.Caminho == "/ManagerAPIWeb/nfse/envia") return p.Campo("arquivo");
    return std::string();
  }();
  EXPECT_TRUE(envio.starts_with("formato=tx2\r\nnomecidade=Birigui\r\nINCLUIRRPS\r\n")) << envio;
  const auto linhas = [&](int id) {
    return edoc::Campos(base.Valor("SELECT ARQUIVO_TX2 FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                                   "ID_NOTA_FISCAL = " +
                                   std::to_string(id)),
                        "\r\n");
  };
  std::vector<std::string> tx2 = linhas(9101);
  ASSERT_FALSE(tx2.empty());
  if (tx2.back().empty()) tx2.pop_back();
  EXPECT_EQ(tx2, LinhasGolden("nfse_birigui_9101.tx2"));
  const std::string rps9102 =
      base.Valor("SELECT ARQUIVO_TX2 FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 9102");
  EXPECT_EQ(rps9102.find("INCLUIRFATURA"), std::string::npos);
  EXPECT_NE(rps9102.find("SALVARRPS\r\nINCLUIRSERVICO\r\nQuantidade=10\r\n"), std::string::npos);
  EXPECT_EQ(Situacao(9101), "A");
}

TEST_F(Nfse, RefusalsAndTheEmailPerBillingAddress) {
  // Only notes in typing are sent and only notes in processing resolved.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 9105");
  base.Conn->Commit();
  nfse.gerenciaEnvioNFSe({9101, 9105});
  nfse.gerenciaResolucaoNFSe({9101});
  nfse.gerenciaEnvioNFSe({});
  EXPECT_TRUE(servidor.Pedidos().empty());
  EXPECT_EQ(Situacao(9101), "D");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].first, "Atenção! Somente é permitido enviar NFS-e em Digitação!");
  EXPECT_EQ(log[0].second, 255);
  EXPECT_EQ(log[1].first, "Atenção! Somente é permitido resolver NFS-e em Processamento!");
  EXPECT_EQ(log[2].first, "Atenção! Selecione uma NFS-e para prosseguir! ");

  nfse.gerenciaEnvioNFSe({9101});
  ASSERT_EQ(Situacao(9101), "A");
  servidor.LimpaPedidos();
  nfse.enviarEmailNFSe(9101, "FRIGORIFICO CLIENTE LTDA", "123", 9190);
  std::vector<std::string> para;
  for (const auto& p : servidor.Pedidos())
    if (p.Caminho == "/ManagerAPIWeb/nfse/email") {
      para.push_back(p.Campo("EmailTomador"));
      EXPECT_EQ(p.Campo("Handle"), "1");
      EXPECT_EQ(p.Campo("Assunto"), "Envio de Nota de Serviço Eletronica - 123");
    }
  EXPECT_EQ(para, (std::vector<std::string>{"compras@cliente.com.br", "fiscal@cliente.com.br"}));
  EXPECT_NE(Log().find("E-mail enviado para fiscal@cliente.com.br! Nota: 123 ! Destinatário "
                       ":FRIGORIFICO CLIENTE LTDA"),
            std::string::npos);

  // A handle the server does not know.
  try {
    nfse.obterHandleNFSe(9104);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "NFSe não encontrada no Manager e-Doc! CNPJ 11222333000181Código Integração: "
                 "9104");
  }
}

// The manager's NFS-e tab over the notes a caller puts under list key 10: the grid pre-marks
// the notes in typing or processing; "Envia" sends the marked ones with the user's printer and
// asks the key of each RPS received by its own number; the list survives the operation (the
// selection's titles also go under key 10); "Atualiza" shows the fixed status and asks the
// server nothing; the e-mail re-send refuses a note not authorised.
// An RPS cancelled at the server outside the manager: the resolve finds it cancelled and runs
// the database cancellation too (the sale note cancelled, the stored justification or the
// default one), which a cancellation made on the tab has already run and is not run again.
TEST_F(Nfse, CancelledOutsideTheManagerIsCancelledAtTheDatabase) {
  nfse.gerenciaEnvioNFSe({9101});
  ASSERT_EQ(Situacao(9101), "A");
  const std::string resposta =
      cliente.Post("/ManagerAPIWeb/nfse/cancela",
                   {{"CNPJ", "11222333000181"}, {"NumRPS", "123"}, {"SerieRPS", "1"}});
  ASSERT_EQ(servidor.SituacaoNfse("9101"), "CANCELADA") << resposta;
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 9101");
  base.Conn->Commit();
  nfse.gerenciaResolucaoNFSe({9101});
  EXPECT_EQ(Situacao(9101), "C");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = 9101"),
            "C");
  const auto coluna = [this](const char* c) {
    return base.Valor(std::string("SELECT ") + c +
                      " FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 9101");
  };
  EXPECT_EQ(coluna("JUSTIFICATIVA_CANCELAMENTO"), "Erro na Digitação da Nota Fiscal");
  EXPECT_FALSE(coluna("USUARIO_CANCELAMENTO").empty());
  EXPECT_FALSE(coluna("NUMERO_PROTOCOLO_CANCELAMENTO").empty());

  // Resolved again: the database side is not run a second time.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', JUSTIFICATIVA_CANCELAMENTO = 'Servico "
      "prestado em duplicidade' WHERE ID_NOTA_FISCAL = 9101");
  base.Conn->Commit();
  nfse.gerenciaResolucaoNFSe({9101});
  EXPECT_EQ(Situacao(9101), "C");
  EXPECT_EQ(coluna("JUSTIFICATIVA_CANCELAMENTO"), "Servico prestado em duplicidade");
}

// Opened, the NFS-e view asks the server when the certificate of the company's city expires.
TEST_F(Nfse, OpeningAsksTheCertificatesExpiry) {
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  servidor.DefineVencimentoCertificado("31/12/2099");
  TF_eDoc tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 10);
  InsereClausulaIn(*base.Conn, 10, Variant(9101));
  ASSERT_TRUE(tela.PreparaNFSe(10));
  const auto pedidos = servidor.Pedidos();
  EXPECT_TRUE(std::any_of(pedidos.begin(), pedidos.end(), [](const auto& p) {
    return p.Caminho == "/ManagerAPIWeb/nfse/modo" &&
           p.Consulta.starts_with("GETVENCIMENTOCERTIFICADO&nomecidade=");
  }));
  EXPECT_EQ(tela.lblInfoDataCertificado->text().toStdString(), "31/12/2099");
}

TEST_F(Nfse, TheManagersTab) {
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL IN (9104, 9105)");
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET IMPRESSORAS_EDOC = 'FATURAMENTO;EXPEDICAO'");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 9390 WHERE UPPER(USERNAME) = UPPER(:U)",
      {Variant(UsuarioBanco(*base.Conn))});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, "
      "IMPRESSORA, ID_ENTIDADE) VALUES (1, 1, 'EXPEDICAO', 9390)");
  base.Conn->Commit();
  TF_eDoc tela(*base.Conn);

  LimpaClausulaIn(*base.Conn, 10);
  tela.gerenciarNFSe(10);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Nenhum documento eletrônico (Próprio) a ser gerenciado");

  for (int id = 9105; id >= 9101; --id) InsereClausulaIn(*base.Conn, 10, Variant(id));
  ASSERT_TRUE(tela.PreparaNFSe(10));
  EXPECT_TRUE(tela.abaNFSeAtiva());
  EXPECT_FALSE(tela.PageControl1->isTabVisible(tela.PageControl1->indexOf(tela.TabSheetNFe)));
  const auto marcas = [&tela] {
    std::string texto;
    data::Query& q = tela.Q_NFSe;
    for (q.First(); !q.Eof(); q.Next())
      texto += q.FieldByName("NUMERO_DOCUMENTO").AsString() + ":" +
               q.FieldByName("SEL").AsString() + " ";
    return texto;
  };
  EXPECT_EQ(marcas(), "123:1 124:1 125:1 126:0 127:0 ");
  tela.carregarPreferenciasImpressao();
  EXPECT_EQ(tela.impressoraServidor(), "EXPEDICAO");

  // 124 left out of the batch.
  data::Query& q = tela.Q_NFSe;
  ASSERT_TRUE(q.Locate("ID_NOTA_FISCAL", {Variant(9102)}, {}));
  q.Edit();
  q.FieldByName("SEL").SetValue(Variant(0));
  q.Post();
  std::vector<std::string> chaves;
  ui::ModalRunner runner;
  runner.SetFallback([&chaves](QWidget* w) {
    auto* d = dynamic_cast<TF_eDocSetaChaveNFSe*>(w);
    ASSERT_NE(d, nullptr);
    chaves.push_back(d->edNFSe->text().toStdString());
    ui::CloseWindow(w);
  });
  tela.btnEnviaClick();
  EXPECT_EQ(chaves, (std::vector<std::string>{"123", "125"}));
  EXPECT_EQ(Situacao(9101), "A");
  EXPECT_EQ(Situacao(9102), "D");
  EXPECT_EQ(Situacao(9103), "A");
  const auto pedidos = servidor.Pedidos();
  const auto envio = std::find_if(pedidos.begin(), pedidos.end(), [](const auto& p) {
    return p.Caminho == "/ManagerAPIWeb/nfse/envia";
  });
  ASSERT_NE(envio, pedidos.end());
  const std::string lote = envio->Campo("arquivo");
  // The printer chosen on the form, after the print data and before the recipients.
  EXPECT_NE(lote.find("idIntegracao=9101\r\ndadosimpressao=|Observacao=\r\nIMPRESSORA=EXPEDICAO\r\n"
                      "EmailDestinatario=compras@cliente.com.br;fiscal@cliente.com.br\r\n"),
            std::string::npos)
      << lote;
  EXPECT_EQ(tela.Q_NFSe.RecordCount(), 5);

  // "Inutiliza" on this tab voids RPS numbers at the server's NFS-e path.
  {
    ui::ModalRunner inutilizacao;
    inutilizacao.SetFallback([](QWidget* w) {
      if (auto* d = dynamic_cast<TF_Inutilizacao_eDoc*>(w)) {
        d->edtSerie->SetText("9");
        d->edtFaixaInicial->SetText("15");
        d->edtFaixaFinal->SetText("16");
        d->edtMotivo->SetText("RPS perdidos na troca de série");
        d->inutiliza();
      }
      ui::CloseWindow(w);
    });
    servidor.LimpaPedidos();
    tela.btnInutilizaClick();
    ASSERT_FALSE(servidor.Pedidos().empty());
    EXPECT_EQ(servidor.Pedidos().back().Caminho, "/ManagerAPIWeb/nfse/inutiliza");
  }

  // A company of country 5860 has no status shown for any kind.
  const std::string texto = base.Valor("SELECT CODIGO_PAIS_EMPRESA FROM KAPRO.CONFIG_KAPRO");
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 5860");
  tela.lblAmbiente->setText("antes");
  tela.btnAtualizaClick();
  EXPECT_EQ(tela.lblAmbiente->text().toStdString(), "antes");
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = :P",
                     {texto.empty() ? Variant::Null() : Variant(texto)});

  servidor.LimpaPedidos();
  tela.btnAtualizaClick();
  EXPECT_EQ(tela.lblAmbiente->text().toStdString(), "Produção");
  EXPECT_EQ(tela.lblSefaz->text().toStdString(), "-");
  EXPECT_FALSE(tela.comboModo->isEnabled());
  EXPECT_TRUE(servidor.Pedidos().empty());

  // 124 (typing) marked with 126 (authorised): nothing is e-mailed.
  for (q.First(); !q.Eof(); q.Next()) {
    const double id = q.FieldByName("ID_NOTA_FISCAL").AsFloat();
    q.Edit();
    q.FieldByName("SEL").SetValue(Variant(id == 9102 || id == 9104 ? 1 : 0));
    q.Post();
  }
  tela.btnReenviaEmailClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Para a(s) NFSe(s) 124 selecionada(s) não é permitido envio de email! Somente é "
            "permitido enviar e-mail de NFSes Autorizadas ou Canceladas! ");
  EXPECT_TRUE(servidor.Pedidos().empty());
}

// "Cancela" on the NFS-e tab asks the server by the RPS and commits the database cancellation;
// the note's situation comes from the server at the resolve.
TEST_F(Nfse, CancelledOnTheManagersTabByItsRps) {
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  nfse.gerenciaEnvioNFSe({9101});
  ASSERT_EQ(Situacao(9101), "A");
  TF_eDoc tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 10);
  InsereClausulaIn(*base.Conn, 10, Variant(9101));
  ASSERT_TRUE(tela.PreparaNFSe(10));
  data::Query& q = tela.Q_NFSe;
  q.First();
  q.Edit();
  q.FieldByName("SEL").SetValue(Variant(1));
  q.Post();
  servidor.LimpaPedidos();
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  runner.SetFallback([](QWidget* w) {
    if (auto* d = dynamic_cast<TF_eDocCancelamento*>(w)) {
      d->MemoJustificativaCancelamento->SetText("Servico prestado em duplicidade");
      d->B_OKClick();
    }
  });
  tela.btnCancelaClick();
  EXPECT_EQ(servidor.SituacaoNfse("9101"), "CANCELADA");
  const auto pedidos = servidor.Pedidos();
  const auto cancela = std::find_if(pedidos.begin(), pedidos.end(), [](const auto& p) {
    return p.Caminho == "/ManagerAPIWeb/nfse/cancela";
  });
  ASSERT_NE(cancela, pedidos.end());
  EXPECT_EQ(cancela->Campo("NumRPS"), "123");
  EXPECT_EQ(cancela->Campo("SerieRPS"), "1");
  EXPECT_EQ(cancela->Campo("IDIntegracao"), "9101");
  EXPECT_EQ(cancela->Campo("CNPJ"), "11222333000181");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = 9101"),
            "C");
  EXPECT_EQ(base.Valor("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
                       "ID_NOTA_FISCAL = 9101"),
            "Servico prestado em duplicidade");
  EXPECT_EQ(Situacao(9101), "P");
  EXPECT_EQ(tela.Log().back().Texto, "Cancelamento de NFSe feito com sucesso!");
  nfse.gerenciaResolucaoNFSe({9101});
  EXPECT_EQ(Situacao(9101), "C");

  // Already cancelled at the server: its refusal, and the database cancellation rolled back.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', JUSTIFICATIVA_CANCELAMENTO = NULL WHERE "
      "ID_NOTA_FISCAL = 9101");
  base.Conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N' WHERE ID_NOTA_FISCAL = 9101");
  base.Conn->Commit();
  LimpaClausulaIn(*base.Conn, 10);
  InsereClausulaIn(*base.Conn, 10, Variant(9101));
  ASSERT_TRUE(tela.PreparaNFSe(10));
  q.First();
  q.Edit();
  q.FieldByName("SEL").SetValue(Variant(1));
  q.Post();
  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  tela.btnCancelaClick();
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = 9101"),
            "N");
  EXPECT_EQ(tela.Log().back().Texto, "EspdManNFSeException RPS 123 não autorizado");
}

// "Exporta XML" on the NFS-e tab asks the server for the note's own number and issue date and
// the company's city, and saves the XML it points to under the number; a note the server does
// not hold is a failure and leaves no file.
TEST_F(Nfse, XmlExportedByItsOwnNumber) {
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET CIDADE = 'LINS' WHERE CODIGO_EMPRESA = 1");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET DATA_EMISSAO = TO_DATE('18/12/2026', 'DD/MM/YYYY') WHERE "
      "ID_NOTA_FISCAL IN (9101, 9102)");
  base.Conn->Commit();
  nfse.gerenciaEnvioNFSe({9101});
  ASSERT_EQ(Situacao(9101), "A");
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 9102");
  base.Conn->Commit();
  TF_eDoc tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 10);
  InsereClausulaIn(*base.Conn, 10, Variant(9101));
  ASSERT_TRUE(tela.PreparaNFSe(10));
  tela.Q_NFSe.First();
  tela.Q_NFSe.Edit();
  tela.Q_NFSe.FieldByName("SEL").SetValue(Variant(1));
  tela.Q_NFSe.Post();
  servidor.LimpaPedidos();
  tela.configurarManager();
  tela.gerenciaExportacao(tela.selecionarNFe(), base.Pasta.string());
  const auto pedidos = servidor.Pedidos();
  ASSERT_FALSE(pedidos.empty());
  EXPECT_EQ(pedidos.front().Caminho, "/ManagerAPIWeb/nfse/exportaxml");
  for (const auto& [campo, valor] :
       {std::pair{"DtInicial", "18/12/2026"}, std::pair{"DtFinal", "18/12/2026"},
        std::pair{"NInicial", "123"}, std::pair{"NFinal", "123"}, std::pair{"Tipo", "EMISSAO"},
        std::pair{"NomeCidade", "LINS"}, std::pair{"URL", "1"},
        std::pair{"CNPJ", "11222333000181"}})
    EXPECT_EQ(pedidos.front().Campo(campo), valor) << campo;
  EXPECT_NE(ReadFileBytes(base.Pasta / "123.xml").find("<Numero>123</Numero>"), std::string::npos);

  // 124 was never sent: the server holds none, nothing is saved.
  EXPECT_THROW(tela.exportarXmlNFSe(9102, base.Pasta.string()), Exception);
  EXPECT_FALSE(std::filesystem::exists(base.Pasta / "124.xml"));
  EXPECT_NE(dialogs.Messages().back().text.find("Problemas ao exportar XML!"), std::string::npos);
}

// The NFS-e preview: the authorised note's PDF fetched by RPS number and opened, the one in
// typing shown in the conference report; a cancelled note is not shown without the company's
// cancelled mark.
TEST_F(Nfse, PreviewDownloadsTheAuthorisedAndShowsTheRestForConference) {
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  const std::filesystem::path pasta = base.Pasta / "previa";
  std::filesystem::create_directories(pasta);
  ui::FixedEnvironment ambiente;
  ambiente.tempFolder = pasta.string() + "/";
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  for (const char* sql :
       {"UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 9104",
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET DATA_EMISSAO = TO_DATE('18/12/2026', 'DD/MM/YYYY') "
        "WHERE ID_NOTA_FISCAL = 9101",
        "UPDATE KAPRO_VEN.ENTIDADE SET ENDERECO = 'RUA DAS PALMEIRAS', NUMERO = '45' WHERE "
        "ID_ENTIDADE = 9190"})
    base.Conn->ExecSQL(sql);
  // The instalments of 123 on its conference copy, by due date; a title of no value is none.
  const std::tuple<int, const char*, double> titulos[] = {
      {91012, "16/02/2027", 250.5}, {91011, "17/01/2027", 200}, {91013, "17/03/2027", 0}};
  for (const auto& [id, vencimento, valor] : titulos) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (:I, 1, 9190, :N, 'DM', TO_DATE('18/12/2026', 'DD/MM/YYYY'), TO_DATE(:V, "
        "'DD/MM/YYYY'), :VALOR)",
        {Variant(id), Variant(std::to_string(id)), Variant(std::string(vencimento)),
         Variant(valor)});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (:I, :I2, 91010)",
        {Variant(id), Variant(id)});
  }
  base.Conn->Commit();
  cliente.Post("/ManagerAPIWeb/nfse/envia",
               {{"arquivo",
                 "formato=tx2\r\nINCLUIRRPS\r\nNumeroRps=126\r\nSerieRps=1\r\n"
                 "idIntegracao=9104\r\nSALVARRPS\r\n"}});
  TF_eDoc tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 10);
  for (const int id : {9101, 9104}) InsereClausulaIn(*base.Conn, 10, Variant(id));
  ASSERT_TRUE(tela.PreparaNFSe(10));
  data::Query& q = tela.Q_NFSe;
  const auto marca = [&q](int id, int sel) {
    ASSERT_TRUE(q.Locate("ID_NOTA_FISCAL", {Variant(id)}, {}));
    q.Edit();
    q.FieldByName("SEL").SetValue(Variant(sel));
    q.Post();
  };
  marca(9104, 1);
  servidor.LimpaPedidos();

  std::vector<std::string> pagina;
  std::string titulo;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    titulo = w->windowTitle().toStdString();
    ui::CloseWindow(w);
  });
  tela.previewNFSe();
  EXPECT_EQ(titulo, "NFS-e Conferência");
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_TRUE(ReadFileBytes(dialogs.opened[0]).starts_with("%PDF-"));
  EXPECT_TRUE(std::filesystem::exists(pasta / "126.pdf"));
  bool pedidoPdf = false;
  for (const auto& p : servidor.Pedidos())
    if (p.Caminho == "/ManagerAPIWeb/nfse/imprime")
      pedidoPdf = p.Campo("NumRPS") == "126" && p.Campo("url") == "1";
  EXPECT_TRUE(pedidoPdf);
  std::string log;
  for (const auto& l : tela.Log()) log += l.Texto + "\n";
  EXPECT_NE(log.find("Realizando download da NFS-e 126 ...\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Donwload realizado com sucesso, abrindo arquivo ...\n"), std::string::npos);
  EXPECT_TRUE(tela.btnPreview->isEnabled());

  // The conference copy of 123, as the report lays it out.
  edoc::NFSeConferencia conferencia(*base.Conn);
  runner.SetFallback([&](QWidget* w) {
    ASSERT_EQ(conferencia.Relatorio.PageCount(), 1);
    std::istringstream texto(conferencia.Relatorio.Pages()[0].Text());
    for (std::string l; std::getline(texto, l);) pagina.push_back(l);
    ui::CloseWindow(w);
  });
  EXPECT_TRUE(conferencia.Imprime());
  EXPECT_EQ(pagina, LinhasGolden("nfse_conferencia_9101.txt"));

  // Cancelled and alone in the selection: refused, as the company prints no cancelled mark.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 9101");
  base.Conn->Commit();
  marca(9104, 0);
  marca(9101, 1);
  titulo.clear();
  runner.SetFallback([&](QWidget* w) {
    titulo = w->windowTitle().toStdString();
    ui::CloseWindow(w);
  });
  tela.previewNFSe();
  EXPECT_TRUE(titulo.empty());
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!");
}

}  // namespace
}  // namespace kapro::teste
