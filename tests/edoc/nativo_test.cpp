// The native manager over the demo's load list on the simulated fiscal component: a batch sent
// and followed through its receipt, resolved by receipt and by key, cancellations, the stored
// XML's export, the recipient's e-mails, the contingency and the number voiding.
#include <gtest/gtest.h>

#include "edoc/U_eDocCancelamento.h"
#include "framework/db/helpers.h"
#include "tests/edoc/nativo_fixture.h"

namespace kapro::teste {
namespace nativo_teste {
namespace {

TEST_F(Nativo, LoteSeguidoPeloReciboAteAutorizadaEDenegada) {
  AbreSimulado("[Roteiro]\n" + kChave4201 + "=autorizada:2\n" + kChave4202 + "=denegada\n");
  Marca({4201, 4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "G");
  EXPECT_EQ(Coluna("NUMERO_RECIBO", 4201).size(), 15u);
  EXPECT_EQ(Coluna("NUMERO_RECIBO", 4201), Coluna("NUMERO_RECIBO", 4202));
  EXPECT_EQ(Coluna("NUMERO_PROTOCOLO", 4201).size(), 15u);
  EXPECT_NE(Coluna("ARQUIVO_NFE", 4201).find("<nfeProc"), std::string::npos);
  EXPECT_NE(Coluna("ARQUIVO_NFE", 4201).find("<chNFe>" + kChave4201), std::string::npos);
  EXPECT_NE(Coluna("ARQUIVO_TX2", 4201).find("ID_A03=NFe" + kChave4201), std::string::npos);
  EXPECT_TRUE(LogTem("NFe 4201 adicionado ao lote.", kCorPreto));
  EXPECT_TRUE(LogTem("Enviando Lote...aguardando retorno da SEFAZ", kCorPreto));
  EXPECT_TRUE(LogTem("NFe: 000004201 : Autorizado o uso da NF-e", kCorVerde));
  EXPECT_TRUE(LogTem("NFe: 000004202 : Código 302  Uso Denegado", kCorVermelho));
  // Every answer of the simulated service says so, on the status line and in the log.
  EXPECT_TRUE(LogTem("Autorizado o uso da NF-e (simulado)", kCorVerde));
  EXPECT_TRUE(LogTem("Irregularidade fiscal do destinatário (simulado)", kCorVermelho));
  EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Homologação (simulado)");

  // The denied note's number is spent: it keeps number, key and situation and cannot be sent.
  const std::string numero = Coluna("NUMERO_DOCUMENTO", 4202);
  tela->PreparaRomaneio();
  Marca({4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão resolver caso "
            "tenha NFe em Processamento.");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "G");
  EXPECT_EQ(Coluna("NUMERO_DOCUMENTO", 4202), numero);
  EXPECT_EQ(Coluna("CHAVE_ACESSO", 4202), kChave4202);
}

// The batch names the user's preferred printer when the preference is neither 0 nor 1.
TEST_F(Nativo, LoteComAImpressoraPreferida) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 4299 WHERE UPPER(USERNAME) = UPPER(:U)",
      {Variant(UsuarioBanco(*base.Conn))});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, "
      "IMPRESSORA, ID_ENTIDADE) VALUES (4299, 1, 'EXPEDICAO', 4299)");
  base.Conn->Commit();
  AbreSimulado();
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "A");
  EXPECT_EQ(Coluna("ARQUIVO_TX2", 4201).find("\r\nimpressora="), std::string::npos);
  base.Conn->ExecSQL("UPDATE KAPRO.USUARIO_PREFERENCIAS SET UTILIZA_IMPRESSAO_EDOC = 2");
  base.Conn->Commit();
  tela->PreparaRomaneio();
  Marca({4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_NE(Coluna("ARQUIVO_TX2", 4202).find("\r\nimpressora=EXPEDICAO\r\n"), std::string::npos);
}

// A page in place of the authority's return: the note stays in processing and the clerk reads
// what came, that nothing changed and what to do; the resolve by key answers the same.
TEST_F(Nativo, RespostaQueNaoERetornoDeixaANotaEmProcessamento) {
  AbreSimulado("[Roteiro]\n" + kChave4201 + "=invalida\n");
  const std::string mensagem =
      "A resposta recebida não é um retorno válido: \"<html><head><title>502 Bad "
      "Gateway</title></head><body>502 Bad Gateway</body></html>\".\rNada foi alterado: o "
      "documento continua em Processamento.\rUtilize o botão Resolver mais tarde para consultar "
      "a sua situação na SEFAZ.";
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "P");
  EXPECT_TRUE(Coluna("NUMERO_PROTOCOLO", 4201).empty());
  EXPECT_TRUE(LogTem(mensagem, kCorVermelho));

  tela->PreparaRomaneio();
  Marca({4201});
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "P");
  EXPECT_TRUE(LogTem(mensagem, kCorVermelho));
}

TEST_F(Nativo, RejeitadaVoltaADigitacao) {
  AbreSimulado("[Simulacao]\nPadrao=rejeitada\n");
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");
  EXPECT_EQ(Coluna("FORMA_EMISSAO", 4201), "1");
  EXPECT_TRUE(Coluna("ARQUIVO_NFE", 4201).empty());
  EXPECT_TRUE(LogTem("NFe: 000004201 : Código 225  Rejeição: Falha no Schema XML", kCorVermelho));
}

// A key whose check digit is wrong is refused whatever the script says.
TEST_F(Nativo, ChaveComDigitoErradoRecusada) {
  AbreSimulado("[Simulacao]\nPadrao=autorizada\n");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = :C WHERE ID_NOTA_FISCAL = 4201",
      {Variant(kChave4201.substr(0, 43) + "9")});
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");
  EXPECT_TRUE(LogTem("NFe: 000004201 : Código 253", kCorVermelho));
}

// With NumeroTentativas 2 the receipt is consulted three times in all; still in process, the
// notes stay in processing and Resolve settles the whole receipt after the question.
TEST_F(Nativo, ReciboEmProcessamentoResolvidoPeloLote) {
  AbreSimulado("[Simulacao]\nPadrao=autorizada:3\n");
  Marca({4201, 4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "P");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "P");
  EXPECT_TRUE(LogTem("Lote em processamento", kCorPreto));

  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  tela->resolverNFeFacade(tela->selecionarNFe());
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Deseja resolver todos os documentos em \"Processamento\" deste mesmo Lote/Recibo?");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "A");
  EXPECT_NE(Coluna("ARQUIVO_NFE", 4202).find("<nfeProc"), std::string::npos);
}

// Note by note: consulted by key; authorised at the authority, unknown there, without a key.
TEST_F(Nativo, ResolvePorChave) {
  AbreSimulado("[Simulacao]\nPadrao=autorizada:1\n");
  tela->FNumeroTentativas = 0;
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "P");
  // The authority processes the batch meanwhile.
  Simulado().ConsultarRecibo(Coluna("NUMERO_RECIBO", 4201));
  Simulado().ConsultarRecibo(Coluna("NUMERO_RECIBO", 4201));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL IN (4202, 4203)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = 4203");
  tela->PreparaRomaneio();
  Marca({4201, 4202, 4203});
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");
  EXPECT_FALSE(Coluna("NUMERO_PROTOCOLO", 4201).empty());
  EXPECT_EQ(Coluna("SITUACAO", 4202), "D");  // 217: not at the authority
  EXPECT_EQ(Coluna("SITUACAO", 4203), "D");
  EXPECT_TRUE(LogTem("Consultando NFe ...", kCorPreto));
  EXPECT_TRUE(LogTem("NFe Resolvida!!", kCorPreto));
  EXPECT_TRUE(LogTem("NFe: 000004201 : Autorizado o uso da NF-e", kCorVerde));
}

TEST_F(Nativo, SemComponentesOsDocumentosFicamEmDigitacao) {
  Abre("[Componente]\nAmbiente=1\n");
  Marca({4201, 4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "D");
  EXPECT_TRUE(Coluna("NUMERO_RECIBO", 4201).empty());
  EXPECT_TRUE(
      LogTem("O componente fiscal de NF-e não está disponível nesta instalação", kCorVermelho));
  // Resolve reaches nothing either.
  Marca({4203});
  tela->resolverNFeFacade(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4203), "P");
}

// Cancelled by event once authorised: the database cancellation committed with the authority's
// protocol and the event's XML; a second event is refused and rolls the database back.
TEST_F(Nativo, CancelamentoPorEvento) {
  AbreSimulado();
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "A");
  tela->dadosCancelamento("Pedido digitado em duplicidade", "D", 0, 0, 0, false);
  tela->cancelarNFe(kChave4201, 4201);
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");  // not confirmed: nothing written, nothing sent

  tela->dadosCancelamento("Pedido digitado em duplicidade", "D", 0, 0, 0, true);
  tela->cancelarNFe(kChave4201, 4201);
  EXPECT_EQ(Coluna("SITUACAO", 4201), "C");
  EXPECT_EQ(Coluna("NUMERO_PROTOCOLO_CANCELAMENTO", 4201).size(), 15u);
  EXPECT_FALSE(Coluna("DATA_CANCELAMENTO", 4201).empty());
  EXPECT_NE(Coluna("XML_CANCELAMENTO", 4201).find("<tpEvento>110111</tpEvento>"),
            std::string::npos);
  EXPECT_TRUE(LogTem("Cancelamento de NF-e homologado", kCorVerde));

  // The authority refuses the event of a note it holds authorised: the note is authorised
  // again and the refusal is in the log.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
  Simulado().Roteirizar(kChave4202, {});
  Marca({4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4202), "A");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET NUMERO_PROTOCOLO = '199000000000000' WHERE "
      "ID_NOTA_FISCAL = 4202");
  tela->cancelarNFe(kChave4202, 4202);
  EXPECT_EQ(Coluna("SITUACAO", 4202), "A");
  EXPECT_TRUE(Coluna("DATA_CANCELAMENTO", 4202).empty());
  EXPECT_TRUE(Coluna("NUMERO_PROTOCOLO_CANCELAMENTO", 4202).empty());
  EXPECT_TRUE(
      LogTem("Rejeição: Protocolo de Autorização de Uso difere do cadastrado", kCorVermelho));
  EXPECT_TRUE(LogTem("Cancelamento recusado pela SEFAZ: a NFe continua Autorizada.", kCorVermelho));
}

// No transaction is open while the component waits for the authority: a transport failure
// leaves the note in process with nothing of the database cancellation, and another connection
// writes to the note's row while the event is answered.
TEST_F(Nativo, CancelamentoSemTransacaoDuranteOPedido) {
  AbreSimulado();
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "A");
  const char* kSaida = "SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = 4201";
  const std::string saida = base.Valor(kSaida);
  Simulado().AoCancelar([] { throw Exception("Falha de comunicação com a SEFAZ"); });
  tela->dadosCancelamento("Pedido digitado em duplicidade", "D", 0, 0, 0, true);
  EXPECT_THROW(tela->cancelarNFe(kChave4201, 4201), std::exception);
  EXPECT_FALSE(base.Conn->InTransaction());
  EXPECT_EQ(Coluna("SITUACAO", 4201), "P");
  EXPECT_TRUE(Coluna("DATA_CANCELAMENTO", 4201).empty());
  EXPECT_EQ(base.Valor(kSaida), saida);

  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
  std::string escrita;
  Simulado().AoCancelar([&] {
    escrita = EscreveDeOutraConexao(base,
                                    "UPDATE KAPRO_NFE.NOTA_FISCAL SET MOTIVO_CONTINGENCIA = "
                                    "'Conferida' WHERE ID_NOTA_FISCAL = 4201");
  });
  tela->cancelarNFe(kChave4201, 4201);
  EXPECT_EQ(escrita, "escrita");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "C");
  EXPECT_EQ(Coluna("MOTIVO_CONTINGENCIA", 4201), "Conferida");
  EXPECT_EQ(base.Valor(kSaida), "C");
}

// The export writes the XML stored at the authorisation; a note in typing is refused, and one
// without a stored XML stops the export instead of leaving an empty file.
TEST_F(Nativo, ExportacaoDoXmlArmazenado) {
  AbreSimulado();
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "A");
  const fs::path saida = base.Pasta / "exportados";
  fs::create_directories(saida);

  dialogs.Answer(ui::ModalResult::Yes).AnswerFile(saida.string());
  Marca({4201});
  tela->btnExportaXmlClick();
  EXPECT_EQ(ReadFileBytes(saida / (kChave4201 + ".xml")), Coluna("ARQUIVO_NFE", 4201));
  EXPECT_TRUE(LogTem("Xml gerado com Sucesso no caminho: " + saida.string(), kCorVerde));

  Marca({4202});
  tela->btnExportaXmlClick();
  EXPECT_NE(dialogs.Messages().back().text.find("Somente é permitido exportar XML"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(saida / (kChave4202 + ".xml")));

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = NULL WHERE ID_NOTA_FISCAL = 4204");
  EXPECT_THROW(
      tela->exportarXmlNFe("35251211222333000181550010000042041104242041", saida.string(), 4204),
      Exception);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Problemas ao exportar XML!\rA NF-e 4204 não tem o XML armazenado.");
  EXPECT_FALSE(fs::exists(saida / "35251211222333000181550010000042041104242041.xml"));
}

// The bytes of the attachment `nome` of a multipart message (its base64 lines decoded).
// After the send the authorised note goes to each billing address of its recipient without
// log lines, the denied one to nobody; the manual e-mail logs its steps, and a recipient
// without a billing address is told in red.
TEST_F(Nativo, EmailAoDestinatarioComXmlEDanfe) {
  FakeSmtp smtp;
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.PARAMETROS SET SERVIDOR_SMTP = '127.0.0.1', PORTA_SMTP = " +
      std::to_string(smtp.Port()) +
      ", EMAIL_REMETENTE = 'nfe@frigodemo.com.br', USUARIO_AUT_SMTP = 'nfe', SENHA_EMAIL = "
      "'segredo' WHERE CODIGO_EMPRESA = 1");
  base.Conn->Commit();
  AbreSimulado("[Roteiro]\n" + kChave4202 + "=denegada\n");
  Marca({4201, 4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "A");
  ASSERT_EQ(Coluna("SITUACAO", 4202), "G");
  std::vector<FakeSmtp::Mensagem> enviadas = smtp.Mensagens();
  ASSERT_EQ(enviadas.size(), 2u);
  EXPECT_EQ(enviadas[0].To, std::vector<std::string>{"compras@boacompra.com.br"});
  EXPECT_EQ(enviadas[1].To, std::vector<std::string>{"fiscal@boacompra.com.br"});
  EXPECT_EQ(enviadas[0].From, "nfe@frigodemo.com.br");
  EXPECT_FALSE(enviadas[0].Login.empty());
  EXPECT_FALSE(LogTem("Enviando email...", kCorPreto));
  const std::string& dados = enviadas[0].Data;
  EXPECT_NE(dados.find("Subject: =?UTF-8?B?" +
                       QByteArray("NOTA FISCAL ELETRÔNICA : 4201").toBase64().toStdString()),
            std::string::npos);
  EXPECT_NE(dados.find("Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica"),
            std::string::npos);
  EXPECT_EQ(Anexo(dados, kChave4201 + ".xml"), Coluna("ARQUIVO_NFE", 4201));
  EXPECT_EQ(Anexo(dados, kChave4201 + ".pdf").substr(0, 5), "%PDF-");

  // By hand: the steps logged; the recipient of the cancelled 4207 has no billing address.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = (SELECT N.ARQUIVO_NFE FROM "
      "KAPRO_NFE.NOTA_FISCAL N WHERE N.ID_NOTA_FISCAL = 4201) WHERE ID_NOTA_FISCAL = 4207");
  base.Conn->Commit();
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201, 4207});
  tela->btnReenviaEmailClick();
  EXPECT_EQ(smtp.Mensagens().size(), 4u);
  EXPECT_TRUE(LogTem("Enviando email...", kCorPreto));
  EXPECT_TRUE(LogTem("! Nota: 4201 ! Destinatário :SUPERMERCADO BOA COMPRA LTDA", kCorVerde));
  EXPECT_TRUE(
      LogTem("Não  existe email cadastrado para destinatário: JOSE CARLOS PEREIRA, nota :4207",
             kCorVermelho));
  for (const auto& l : tela->Log()) EXPECT_EQ(l.Texto.find("segredo"), std::string::npos);
}

// Without the components the DANFE cannot be made: nothing is mailed and the log says why.
TEST_F(Nativo, EmailSemComponentes) {
  FakeSmtp smtp;
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET SERVIDOR_SMTP = '127.0.0.1', PORTA_SMTP = " +
                     std::to_string(smtp.Port()) + " WHERE CODIGO_EMPRESA = 1");
  base.Conn->Commit();
  Abre("[Componente]\nAmbiente=1\n");
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4204});
  tela->btnReenviaEmailClick();
  EXPECT_TRUE(smtp.Mensagens().empty());
  EXPECT_TRUE(
      LogTem("O componente fiscal de NF-e não está disponível nesta instalação", kCorVermelho));
}

// Under the billing-date control the send is refused before anything is marked when the date
// is not open for the company or a load-list invoice issued normally leaves on another day.
TEST_F(Nativo, DataDeFaturamentoControlada) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET DATA_SAIDA_ENTRADA = TO_DATE('18/12/2025 09:00:00', "
      "'DD/MM/YYYY HH24:MI:SS')");
  int id = 0;
  for (const char* dia : {"16/12/2025", "17/12/2025", "18/12/2025", "19/12/2025", "20/12/2025"})
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, "
        "CODIGO_EMPRESA, DATA_FATURAMENTO, SITUACAO) VALUES (:I, 1, TO_DATE(:D, 'DD/MM/YYYY'), "
        ":S)",
        {Variant(++id), Variant(dia),
         Variant(std::string(dia) == "16/12/2025"   ? "P"
                 : std::string(dia) == "20/12/2025" ? "F"
                                                    : "A")});
  base.Conn->Commit();
  AbreSimulado();
  Marca({4201});
  const struct {
    const char* data;
    std::string mensagem;
  } casos[] = {
      {"15/12/2025", "Operação não permitida! A Data de Faturamento escolhida não foi aberta! "},
      {"16/12/2025", "Operação não permitida! A Data de Faturamento escolhida não foi aberta! "},
      {"20/12/2025", "Operação não permitida! A Data de Faturamento escolhida está Fechada! "},
      {"17/12/2025", "A Data Movimento 18/12/2025 maior que a Data do Faturamento 17/12/2025"},
      {"19/12/2025",
       "Operação não permitida! A nota selecionada não pertence a mesma data de faturamento "
       "escolhida na tela principal! (Data Saída Nota: 18/12/2025 Data de Faturamento: "
       "19/12/2025)"},
  };
  for (const auto& c : casos) {
    tela->parametroControleDataFaturamento(1, c.data, 1);
    tela->btnEnviaClick();
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().text, c.mensagem) << c.data;
    EXPECT_EQ(Coluna("SITUACAO", 4201), "D") << c.data;
  }
  // Resolve and cancel are held by the same control.
  tela->parametroControleDataFaturamento(1, "17/12/2025", 1);
  const size_t antes = dialogs.Messages().size();
  tela->btnResolveClick();
  tela->btnCancelaClick();
  const std::vector<ui::MessageRequest> mensagens = dialogs.Messages();
  ASSERT_EQ(mensagens.size(), antes + 2);
  for (size_t i = antes; i < mensagens.size(); ++i)
    EXPECT_EQ(mensagens[i].text,
              "A Data Movimento 18/12/2025 maior que a Data do Faturamento 17/12/2025");
  // Company 2 has no open date: the control reads the company handed over.
  tela->parametroControleDataFaturamento(1, "18/12/2025", 2);
  tela->btnEnviaClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Operação não permitida! A Data de Faturamento escolhida não foi aberta! ");
  tela->parametroControleDataFaturamento(1, "18/12/2025", 1);
  tela->btnEnviaClick();
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");
}

// In EPEC the batch registers the contingency (124) and the note is sent at once again,
// ignoring the mode, to the normal authority; back in Normal the next note goes as usual.
TEST_F(Nativo, ContingenciaEpecEVolta) {
  AbreSimulado();
  tela->comboModo->SetItemIndex(tela->comboModo->findText("EPEC"));
  tela->alterarModoNFe("EPEC");
  tela->ComboBoxMotivoContingencia->setCurrentIndex(0);
  ASSERT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moEPEC);
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("FORMA_EMISSAO", 4201), "4");
  EXPECT_TRUE(LogTem("NFe emitida em Contingência EPEC", kCorVerde));
  EXPECT_TRUE(LogTem("Envio NFe...", kCorPreto));
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");
  EXPECT_NE(Coluna("ARQUIVO_TX2", 4201).find("ID_A03=NFe"), std::string::npos);

  tela->comboModo->SetItemIndex(0);
  tela->alterarModoNFe("Normal");
  Marca({4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("FORMA_EMISSAO", 4202), "1");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "A");
}

// An EPEC note (emission 4 in its key) still in processing after its single re-send is left
// for the resolve: it is not sent again and again.
TEST_F(Nativo, NotaEpecReenviadaUmaSoVez) {
  const std::string chave4206 = "35251211222333000181550010000042064104242067";
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 4206");
  base.Conn->Commit();
  AbreSimulado("[Roteiro]\n" + chave4206 + "=duplicidade\n");
  Marca({4206});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_EQ(Coluna("SITUACAO", 4206), "P");
  int reenvios = 0;
  for (const auto& l : tela->Log()) reenvios += l.Texto == "Envio NFe..." ? 1 : 0;
  EXPECT_EQ(reenvios, 1);
  EXPECT_TRUE(LogTem("NFe: 000004206 : Código 204  Rejeição: Duplicidade de NF-e", kCorVermelho));
}

// Load list 4200 shipped on an acquirer's account (its orders' category asks for the acquirer's
// key) without the shipment closed: the send stops with the reason in red, nothing is marked.
TEST_F(Nativo, RemessaPorContaEOrdemSemChaveNaoTransmite) {
  AbreSimulado();
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, "
      "EXIGIR_CHAVE_ADIQUIRENTE_ROMAN) VALUES (4299, 1)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 4299 WHERE SEQUENCIAL_ROMANEIO "
      "= 4200");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET DATA_FECHAMENTO_REMESSA = NULL WHERE SEQUENCIAL_ROMANEIO = "
      "4200");
  base.Conn->Commit();
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  EXPECT_TRUE(LogTem("Para faturamentos do tipo Remessa por Conta e Ordem é necessário informar",
                     kCorVermelho));
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");
}

// A range voided through the component is stored with the authority's protocol and its return
// XML, the answer shown as "102 - ..."; the same range again is shown with its code and stored
// once; without the components the dialog says why.
TEST_F(Nativo, InutilizacaoPeloComponente) {
  AbreSimulado();
  TF_Inutilizacao_eDoc d(*base.Conn);
  tela->prepararInutilizacao(d);
  const auto preenche = [&d] {
    d.edtSerie->SetText("1");
    d.edtFaixaInicial->SetText("4300");
    d.edtFaixaFinal->SetText("4305");
    d.edtMotivo->SetText("Numeração pulada por falha");
  };
  preenche();
  EXPECT_TRUE(d.inutiliza());
  EXPECT_EQ(dialogs.Messages().back().text, "102 - Inutilização de número homologado (simulado)");
  EXPECT_EQ(d.ultimoProtocolo.size(), 15u);
  EXPECT_EQ(base.Valor("SELECT NUMERO_PROTOCOLO || ' ' || NUMERO_INICIAL || '-' || NUMERO_FINAL "
                       "FROM KAPRO_MAT.INUTILIZACAO_NFE"),
            d.ultimoProtocolo + " 4300-4305");
  const std::string xml = base.Valor("SELECT XML FROM KAPRO_MAT.INUTILIZACAO_NFE");
  EXPECT_NE(xml.find("<infInut"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<nProt>" + d.ultimoProtocolo + "</nProt>"), std::string::npos) << xml;
  d.edtSerie->SetText("1");
  d.edtFaixaInicial->SetText("4305");
  d.edtFaixaFinal->SetText("4310");
  d.edtMotivo->SetText("Numeração pulada por falha");
  EXPECT_FALSE(d.inutiliza());
  EXPECT_EQ(dialogs.Messages().back().text,
            "256 - Rejeição: Uma NF-e da faixa já está inutilizada na Base de dados da SEFAZ "
            "(simulado)");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_MAT.INUTILIZACAO_NFE"), "1");

  Abre("[Componente]\nAmbiente=1\n");
  TF_Inutilizacao_eDoc semComponente(*base.Conn);
  tela->prepararInutilizacao(semComponente);
  semComponente.edtSerie->SetText("1");
  semComponente.edtFaixaInicial->SetText("4400");
  semComponente.edtFaixaFinal->SetText("4400");
  semComponente.edtMotivo->SetText("Numeração pulada por falha");
  EXPECT_FALSE(semComponente.inutiliza());
  EXPECT_NE(dialogs.Messages().back().text.find(
                "O componente fiscal de NF-e não está disponível nesta instalação"),
            std::string::npos);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_MAT.INUTILIZACAO_NFE"), "1");
}

// An NFC-e opened as an NF-e is sent and resolved by the point of sale only.
TEST_F(Nativo, NFCeNaoEEnviadaPeloGerenciador) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET MODELO_NF = '65' WHERE ID_NOTA_FISCAL = 4201");
  base.Conn->Commit();
  AbreSimulado();
  ASSERT_TRUE(tela->PreparaNFe(4201));
  tela->btnEnviaClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Operação não permitida. O envio de documento NFC-e deve ser feito pelo PDV!");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 4201");
  base.Conn->Commit();
  tela->btnResolveClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Operação não permitida. Resolver documento NFC-e deve ser feito pelo PDV!");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "P");
  ASSERT_TRUE(tela->PreparaNFe(4202));
  tela->btnEnviaClick();
  EXPECT_EQ(Coluna("SITUACAO", 4202), "A");
}

// A note whose order has a goods-return report with returned products stops the whole
// cancellation with its notice: neither it nor the other selected note is cancelled. A report
// that returns nothing does not count.
TEST_F(Nativo, CancelamentoParadoComOcorrenciaDeDevolucao) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO) "
      "VALUES (1, 4291)");
  base.Conn->Commit();
  AbreSimulado();
  EXPECT_FALSE(tela->VerificaBO(4204));
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
      "ID_BOLETIM_OCORRENCIA_DEV, QUANTIDADE) VALUES (1, 1, 2)");
  base.Conn->Commit();
  EXPECT_TRUE(tela->VerificaBO(4204));
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "A");
  Marca({4201, 4204});
  const size_t antes = dialogs.Messages().size();
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  runner.SetFallback([](QWidget* w) {
    if (auto* d = dynamic_cast<TF_eDocCancelamento*>(w)) {
      d->MemoJustificativaCancelamento->SetText("Pedido cancelado pelo cliente");
      d->B_OKClick();
    }
  });
  tela->btnCancelaClick();
  const std::vector<ui::MessageRequest> mensagens = dialogs.Messages();
  ASSERT_EQ(mensagens.size(), antes + 1);
  EXPECT_EQ(mensagens.back().text,
            "Nota fiscal [00004204] \rcontem Ocorrencia de Devolução não podendo ser cancelada!");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");
  EXPECT_EQ(Coluna("SITUACAO", 4204), "A");
}

// The load list's grid as a workbook.
TEST_F(Nativo, RomaneioExportadoParaExcel) {
  AbreSimulado();
  const fs::path arquivo = base.Pasta / "romaneio.xlsx";
  dialogs.AnswerFile(arquivo.string());
  tela->btnExportaRomaneioExcel->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text, "Exportação do grid concluída.");
  EXPECT_EQ(ReadFileBytes(arquivo).substr(0, 2), "PK");
}

// Marking all of a list longer than a batch asks whether to stop at the first 50 notes.
TEST_F(Nativo, SelecionarTodosAteCinquenta) {
  for (int i = 0; i < 75; ++i) {
    const Variant id(5000 + i);
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SERIE, SITUACAO, FORMA_EMISSAO, TIPO_DOCUMENTO) VALUES (:I, 1, :I, '1', 'D', 1, 1)",
        {id});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, ID_NOTA_FISCAL, SEQUENCIAL_ROMANEIO) VALUES (:I, 1, :I, '1', :I, 4200)",
        {id});
  }
  base.Conn->Commit();
  AbreSimulado();
  const auto marcadas = [this] {
    std::vector<int> ids;
    data::Query& q = tela->Q_Romaneio;
    for (q.First(); !q.Eof(); q.Next())
      if (q.FieldByName("SEL").AsFloat() == 1)
        ids.push_back(static_cast<int>(q.FieldByName("ID_NOTA_FISCAL").AsFloat()));
    return ids;
  };
  dialogs.Answer(ui::ModalResult::Yes);
  tela->btnSelecionarTodos->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text, "Deseja selecionar apenas as 50 primeiras NFe´s ?");
  std::vector<int> ids = marcadas();
  ASSERT_EQ(ids.size(), 50u);
  EXPECT_EQ(ids.front(), 4201);
  EXPECT_EQ(ids.back(), 5000 + 42);  // 4201..4207, then 5000..5042 by number
  tela->btnInverterSelecao->OnClick();
  EXPECT_EQ(marcadas().size(), 32u);
  dialogs.Answer(ui::ModalResult::No);
  tela->btnSelecionarTodos->OnClick();
  EXPECT_EQ(marcadas().size(), 82u);
}

// Notes issued under EPEC re-sent as one batch of their signed XMLs: each document of the
// receipt goes to its own row; an empty batch is the component's refusal, raised.
TEST_F(Nativo, NotasEpecReenviadasEmUmLote) {
  AbreSimulado();
  Marca({4201, 4202});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4202), "A");
  const std::string reciboAnterior = Coluna("NUMERO_RECIBO", 4201);
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', NUMERO_PROTOCOLO = NULL WHERE "
      "ID_NOTA_FISCAL IN (4201, 4202)");
  base.Conn->Commit();
  data::Query q(base.Conn.get());
  q.SQL.SetText(
      "SELECT ID_NOTA_FISCAL, CHAVE_ACESSO, ARQUIVO_NFE FROM KAPRO_NFE.NOTA_FISCAL WHERE "
      "ID_NOTA_FISCAL IN (4201, 4202) ORDER BY ID_NOTA_FISCAL");
  q.Open();
  tela->enviar_nfeEpec_completo(q);
  for (int id : {4201, 4202}) {
    EXPECT_EQ(Coluna("SITUACAO", id), "A") << id;
    EXPECT_EQ(Coluna("NUMERO_PROTOCOLO", id).size(), 15u) << id;
  }
  EXPECT_NE(Coluna("NUMERO_RECIBO", 4201), reciboAnterior);
  EXPECT_EQ(Coluna("NUMERO_RECIBO", 4201), Coluna("NUMERO_RECIBO", 4202));
  EXPECT_NE(Coluna("ARQUIVO_NFE", 4202).find("<chNFe>" + kChave4202), std::string::npos);
  EXPECT_TRUE(LogTem("Processando retorno...", kCorPreto));
  q.Last();
  q.Next();  // nothing left from the current row on
  EXPECT_THROW(tela->enviar_nfeEpec_completo(q), Exception);

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, SEQUENCIAL_PDV, SITUACAO) VALUES "
      "(77, 1, 1, 'P')");
  tela->MarcaCupomNaoTransmitido(77);
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_PDV.CUPOM WHERE ID_CUPOM = 77"), "B");
}

// The native manager's result line: a cancelled note's with its code in black, as any other note
// neither authorised nor in process; a contingency registration's and an authorised one's in green.
TEST_F(Nativo, LinhaDeResultadoPorSituacao) {
  AbreSimulado();
  struct Caso {
    const char* situacao;
    const char* forma;
    const char* codigo;
    const char* descricao;
    const char* linha;
    int cor;
  };
  const Caso casos[] = {
      {"A", "", "100", "Autorizado o uso da NF-e", "NFe: 000004201 : Autorizado o uso da NF-e",
       kCorVerde},
      {"C", "", "101", "Cancelamento de NF-e homologado",
       "NFe: 000004201 : Código 101  Cancelamento de NF-e homologado", kCorPreto},
      {"X", "", "656", "Consumo Indevido", "NFe: 000004201 : Código 656  Consumo Indevido",
       kCorPreto},
      {"P", "EPEC", "124", "NFe emitida em Contingência EPEC",
       "NFe: 000004201 : NFe emitida em Contingência EPEC", kCorVerde},
      {"P", "", " 105 ", "Lote em processamento",
       "NFe: 000004201 : Código 105  Lote em processamento", kCorVermelho},
      {"G", "", "302", "Uso Denegado", "NFe: 000004201 : Código 302  Uso Denegado", kCorVermelho},
  };
  for (const Caso& c : casos) {
    TRetornoManager r;
    r.numero_documento = "000004201";
    r.situacao = c.situacao;
    r.descricaoFormaEmissao = c.forma;
    r.codigoRetorno = c.codigo;
    r.descricaoRetorno = c.descricao;
    tela->LimpaLog();
    tela->exibirResultadoNFe(r, "NFe");
    ASSERT_EQ(tela->Log().size(), 1u) << c.situacao;
    EXPECT_EQ(tela->Log().front().Texto, c.linha);
    EXPECT_EQ(tela->Log().front().Cor, c.cor) << c.situacao;
  }
}

}  // namespace
}  // namespace nativo_teste
}  // namespace kapro::teste
