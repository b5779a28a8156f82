// The native manager over the demo's load list on the simulated fiscal component: a batch sent
// and followed through its receipt, resolved by receipt and by key, the recipient's e-mails,
// the workstation settings, and the installation without components that leaves every note in
// typing.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <filesystem>

#include "core/format.h"
#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/componente_simulado.h"
#include "edoc/documentos_edoc.h"
#include "edoc/modos_contingencia.h"
#include "edoc/texto_edoc.h"
#include "framework/app/exports.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "prints/duplicatas/sql_duplicatas.h"
#include "prints/outgoing/chamador.h"
#include "tests/billing/fake_smtp.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;

const std::string kChave4201 = "35251211222333000181550010000042011104242015";
const std::string kChave4202 = "35251211222333000181550010000042021104242020";

// Item 9802 of order `pedido`, drawn from a product current account whose material has an EFD
// item type; its boxes are the caller's.
void InsereItemContaCorrente(db::Connection& conn, int pedido) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO) VALUES (9801, '04')",
        "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD) VALUES "
        "(9801, 'CARNE BOVINA', 9801)",
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "CODIGO_MATERIAL) VALUES (9801, 'PICANHA', 9801, 9801)",
        "INSERT INTO KAPRO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, "
        "SEQUENCIAL_PRODUTO) VALUES (9801, 9801)"})
    conn.ExecSQL(sql);
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, SEQ_CONTA_CORRENTE_ENTRADA) VALUES (9802, :P, "
      "9801, 10, 'P', 50, 9801)",
      {Variant(pedido)});
}

class Nativo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  Nativo()
      : pasta(base.Pasta / "componentes"),
        destino(base.Pasta / "destinatario"),
        configuracao("KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string()),
        temporario("TMPDIR", base.Pasta.string()) {
    fs::create_directories(pasta);
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'T'");
    LimpaClausulaIn(*base.Conn, 14);
    InsereClausulaIn(*base.Conn, 14, Variant(4200));
  }
  // The manager over load list 4200 with nfeConfig.ini holding `ini`.
  void Abre(const std::string& ini) {
    WriteFileBytes(pasta / "nfeConfig.ini", ini);
    tela = std::make_unique<TF_eDoc_Nativo>(*base.Conn);
    edoc::configurarNFe(*tela->spdNFe);
    tela->FEsperaPrimeiraConsulta = 0;
    tela->FIntervaloConsultaSefaz = 0;
    ASSERT_TRUE(tela->PreparaRomaneio());
  }
  void AbreSimulado(const std::string& extra = "") {
    Abre("[Componente]\nImplementacao=Simulado\nAmbiente=1\nDiretorioXmlDestinatario=" +
         destino.string() + "\n" + extra);
  }
  edoc::TServicoNFeSimulado& Simulado() {
    return dynamic_cast<edoc::TServicoNFeSimulado&>(tela->spdNFe->Servico());
  }
  void Marca(const std::vector<int>& ids) {
    data::Query& q = tela->Q_Romaneio;
    for (q.First(); !q.Eof(); q.Next()) {
      const int id = static_cast<int>(q.FieldByName("ID_NOTA_FISCAL").AsFloat());
      q.Edit();
      q.FieldByName("SEL").SetValue(
          Variant(std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0));
      q.Post();
    }
  }
  std::string Coluna(const char* coluna, int id) {
    return base.Valor(std::string("SELECT ") + coluna +
                      " FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " + std::to_string(id));
  }
  bool LogTem(const std::string& texto, int cor) {
    for (const auto& l : tela->Log())
      if (l.Texto.find(texto) != std::string::npos && l.Cor == cor) return true;
    return false;
  }

  BaseEdoc base;
  fs::path pasta, destino;
  VariavelAmbiente configuracao, temporario;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc_Nativo> tela;
};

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

// Undo billing over load list 4200 with 4201 and 4202 billed from orders 4281 and 4282, and
// 4201 holding retained ICMS-ST units of inbound item 9001 that invoices 4298 and 4299 also use.
class DesfazerFaturamento : public Nativo {
 protected:
  DesfazerFaturamento() {
    for (const char* sql :
         {"UPDATE KAPRO_MAT.NOTA_SAIDA SET ORIGEM = 'A', SEQUENCIAL_PEDIDO = "
          "SEQUENCIAL_NOTA_SAIDA + 80 WHERE SEQUENCIAL_NOTA_SAIDA IN (4201, 4202)",
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (4281, 4281, 1, "
          "4201, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'F', 4200)",
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (4282, 4282, 1, "
          "4202, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'F', 4200)",
          "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
          "CODIGO_MATERIAL, QUANTIDADE) VALUES (90011, 9001, 1001, 100)",
          "INSERT INTO KAPRO_VEN.CONTROLE_ICMSST_RETIDO VALUES (1, 9001, 1001, 4201, 30, 0)",
          "INSERT INTO KAPRO_VEN.CONTROLE_ICMSST_RETIDO VALUES (2, 9001, 1001, 4299, 50, 20)",
          "INSERT INTO KAPRO_VEN.CONTROLE_ICMSST_RETIDO VALUES (3, 9001, 1001, 4298, 10, 10)"})
      base.Conn->ExecSQL(sql);
    base.Conn->Commit();
    AbreSimulado();
  }
  std::string Ultima() { return dialogs.Messages().back().text; }
};

// The restore writes what the inbound item holds besides the other invoices' units on the
// invoice's own row; an invoice alone on its inbound item changes nothing.
TEST_F(DesfazerFaturamento, RestauraOICMSSTRetidoNaPropriaLinha) {
  const auto disponiveis = [this](int id) {
    return base.Valor(
        "SELECT UNIDADES_DISPONIVEIS FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
        "ID_CONTROLE_ICMSST_RETIDO = " +
        std::to_string(id));
  };
  tela->restaurarICMSSTRetido(Variant(4201));
  EXPECT_EQ(disponiveis(1), "40");
  EXPECT_EQ(disponiveis(2), "20");
  EXPECT_EQ(disponiveis(3), "10");
  base.Conn->ExecSQL(
      "DELETE FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE ID_CONTROLE_ICMSST_RETIDO IN (2, 3)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.CONTROLE_ICMSST_RETIDO SET UNIDADES_DISPONIVEIS = 0 WHERE "
      "ID_CONTROLE_ICMSST_RETIDO = 1");
  tela->restaurarICMSSTRetido(Variant(4201));
  EXPECT_EQ(disponiveis(1), "0");
}

TEST_F(DesfazerFaturamento, SomenteNotasEmDigitacao) {
  Marca({});
  tela->btnDesfazerClick();
  EXPECT_EQ(Ultima(), "Selecione uma nota para prosseguir!");
  Marca({4201, 4204});
  tela->btnDesfazerClick();
  EXPECT_EQ(Ultima(), "Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
  EXPECT_EQ(
      base.Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 4200"),
      "7");
}

// The marked invoice goes with its control rows, its order is open again, the other invoices'
// control rows keep their units; the unmarked invoice stays.
TEST_F(DesfazerFaturamento, DesfazUmaNotaEApagaSeusControles) {
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  tela->btnDesfazerClick();
  EXPECT_EQ(Ultima(), "Processamento Concluído!");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"),
            "0");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 4281"),
            "A");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "D");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 4282"),
            "F");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
                       "SEQUENCIAL_NOTA_SAIDA = 4201"),
            "0");
  EXPECT_EQ(base.Valor("SELECT UNIDADES_DISPONIVEIS FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
                       "ID_CONTROLE_ICMSST_RETIDO = 2"),
            "20");
  EXPECT_EQ(base.Valor("SELECT UNIDADES_DISPONIVEIS FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO WHERE "
                       "ID_CONTROLE_ICMSST_RETIDO = 3"),
            "10");
  EXPECT_FALSE(tela->Q_Romaneio.Locate("ID_NOTA_FISCAL", {Variant(4201)}, {}));
}

// A re-delivery order of the load list left unmarked asks first; a row without its order is
// refused rather than undo the whole load list, and what it began is rolled back.
TEST_F(DesfazerFaturamento, ReentregaNaoMarcadaEPedidoAusente) {
  base.Conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 4282");
  base.Conn->Commit();
  tela->PreparaRomaneio();
  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::No);
  Marca({4201});
  tela->btnDesfazerClick();
  EXPECT_EQ(Ultima(),
            "Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. Deseja "
            "continuar?");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = NULL WHERE SEQUENCIAL_NOTA_SAIDA = "
      "4201");
  base.Conn->Commit();
  tela->PreparaRomaneio();
  dialogs.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes);
  Marca({4201});
  try {
    tela->btnDesfazerClick();
    ADD_FAILURE() << "a row without its order was undone";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "A nota 4201 não tem pedido: o faturamento dela não foi desfeito.");
  }
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");
  EXPECT_EQ(Coluna("SITUACAO", 4202), "D");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());
}

// A closed remittance on account and order keeps the billing; with the reclassification
// integration on, its post must answer "OK" before the package runs.
TEST_F(DesfazerFaturamento, RemessaFechadaEReclassificacao) {
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, "
        "EXIGIR_CHAVE_ADIQUIRENTE_ROMAN) VALUES (9701, 1)",
        "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 9701 WHERE SEQUENCIAL_PEDIDO "
        "= 4281",
        "UPDATE KAPRO_VEN.ROMANEIO SET DATA_FECHAMENTO_REMESSA = TO_DATE('18/12/2025', "
        "'DD/MM/YYYY') WHERE SEQUENCIAL_ROMANEIO = 4200",
        "INSERT INTO KAPRO_VEN.NOTA_VENDA_ADQUIRENTE (ID_NOTA_VENDA_ADQUIRENTE, "
        "SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES (1, 4200, 4281)"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  EXPECT_THROW(tela->btnDesfazerClick(), EAbort);
  EXPECT_EQ(Ultima(),
            "Atenção! Este Romaneio possui Remessa por Conta e Ordem fechada.\rÉ necessário "
            "\"desfazer o fechamento\" da Remessa por Conta e Ordem desse romaneio para cancelar "
            "o faturamento.");
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");

  InsereItemContaCorrente(*base.Conn, 4282);
  for (const char* sql :
       {"DELETE FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE",
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
        "SEQUENCIAL_PRODUTO) VALUES (9803, 9802, 9801)",
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (9804, "
        "'QuorvaneWebhooks', 'http://127.0.0.1:9')",
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO) VALUES (9805, 9804, 'Reclassificacao')"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  try {
    tela->btnDesfazerClick();
    ADD_FAILURE() << "undone without the reclassification post";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao comunicar com o WebHooks \nO serviço de reclassificação ainda não está "
              "disponível neste sistema.");
  }
  EXPECT_EQ(Coluna("SITUACAO", 4201), "D");

  std::vector<std::string> postado;
  const auto anterior = edoc::DefinePostReclassificacao(
      [&postado](const std::string& romaneio, const std::string& operacao, const std::string& tipo,
                 const std::string& json) {
        postado = {romaneio, operacao, tipo, json};
        return std::string("OK");
      });
  dialogs.Answer(ui::ModalResult::Yes);
  Marca({4201});
  tela->btnDesfazerClick();
  edoc::DefinePostReclassificacao(anterior);
  EXPECT_EQ(postado, (std::vector<std::string>{"4200", "D", "FAT", "N"}));
  EXPECT_EQ(Ultima(), "Processamento Concluído!");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4201"),
            "0");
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

// A range voided through the component is stored with the authority's protocol; the same
// range again is refused and stored once; without the components the dialog says why.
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
  EXPECT_EQ(dialogs.Messages().back().text, "Inutilização de número homologado (simulado)");
  EXPECT_EQ(d.ultimoProtocolo.size(), 15u);
  EXPECT_EQ(base.Valor("SELECT NUMERO_PROTOCOLO || ' ' || NUMERO_INICIAL || '-' || NUMERO_FINAL "
                       "FROM KAPRO_MAT.INUTILIZACAO_NFE"),
            d.ultimoProtocolo + " 4300-4305");
  d.edtSerie->SetText("1");
  d.edtFaixaInicial->SetText("4305");
  d.edtFaixaFinal->SetText("4310");
  d.edtMotivo->SetText("Numeração pulada por falha");
  EXPECT_FALSE(d.inutiliza());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Problemas ao inutilizar faixa de numeração!\rRejeição: Uma NF-e da faixa já está "
            "inutilizada na Base de dados da SEFAZ (simulado)");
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

// An NFC-e opened as an NF-e is sent by the point of sale only.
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
  ASSERT_TRUE(tela->PreparaNFe(4202));
  tela->btnEnviaClick();
  EXPECT_EQ(Coluna("SITUACAO", 4202), "A");
}

// A note whose order has a goods-return report is left out of the cancellation with a notice.
TEST_F(Nativo, CancelamentoRecusadoComOcorrenciaDeDevolucao) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO) "
      "VALUES (1, 4291)");
  base.Conn->Commit();
  AbreSimulado();
  Marca({4204});
  tela->btnCancelaClick();
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Nota fiscal [00004204] \rcontem Ocorrencia de Devolução não podendo ser cancelada!");
  EXPECT_EQ(dialogs.Messages()[1].text, "Atenção! Selecione uma nota para prosseguir! ");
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

TEST_F(Nativo, StatusDoServicoEValidadeDoCertificado) {
  AbreSimulado();
  tela->atualizarStatusServico();
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "107 - Serviço em Operação (simulado)");
  EXPECT_EQ(tela->lblScan->text().toStdString(),
            "Status do serviço não consultado - SEFAZ em Operação");
  EXPECT_TRUE(tela->Log().empty());
  EXPECT_FALSE(tela->btnAtualiza->isEnabled());
  EXPECT_TRUE(tela->TimerAtualizaStatus.isActive());
  // Pressed again within the three minutes: nothing is consulted.
  tela->btnAtualizaClick();
  EXPECT_TRUE(tela->Log().empty());

  // The normal server stopped: the contingency server is asked too; an expired certificate
  // keeps the button disabled and the log.
  Simulado().DefinirStatus("108", "Serviço Paralisado Momentaneamente");
  Simulado().DefinirVencimentoCertificado(EncodeDate(2020, 1, 1));
  tela->TimerAtualizaStatus.stop();
  tela->btnAtualiza->setEnabled(true);
  tela->atualizarStatusServico();
  EXPECT_EQ(tela->lblSefaz->text().toStdString(),
            "108 - Serviço Paralisado Momentaneamente (simulado)");
  EXPECT_EQ(tela->lblScan->text().toStdString(),
            "108 - Serviço Paralisado Momentaneamente (simulado)");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
  EXPECT_TRUE(LogTem("Consultando Status do Serviço...", kCorPreto));
  EXPECT_FALSE(tela->TimerAtualizaStatus.isActive());
  EXPECT_FALSE(tela->btnAtualiza->isEnabled());
}

TEST_F(Nativo, AvisoDeVencimentoDoCertificado) {
  AbreSimulado();
  const struct {
    int dias, limite;
    const char* aviso;
  } casos[] = {
      {49, 50, "Faltam 49 Dia(s) para vencer o Certificado Digital!"},
      {50, 50, ""},
      {0, 50, "O Certificado Digital Vence Hoje!"},
      {-1, 50, "O Certificado Digital expirou!"},
      {3, 0, ""},
      {0, 0, "O Certificado Digital Vence Hoje!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dias);
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET QTD_DIAS_NOTIFICACAO = :N",
                       {Variant(c.limite)});
    tela->PreparaRomaneio();
    Simulado().DefinirVencimentoCertificado(Date() + c.dias);
    tela->VerificaVencimentoCertificado("nfe");
    EXPECT_EQ(tela->lblInfoCertificado->text().toStdString(), c.aviso);
    EXPECT_EQ(tela->lblInfoDataCertificado->text().toStdString(),
              FormatDateTime("dd/mm/yyyy", Date() + c.dias));
  }
  tela->VerificaVencimentoCertificado("nfse");
  EXPECT_EQ(tela->lblInfoCertificado->text().toStdString(),
            "Data de Validade do Certificado não encontrada!");
}

// Without the components the certificate cannot be read: the error dialog, and the form opens.
TEST_F(Nativo, CertificadoSemComponentes) {
  Abre("[Componente]\nAmbiente=1\n");
  tela->VerificaVencimentoCertificado("nfe");
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text.rfind("Não foi possível localizar o certificado "
                                                 "digital. Favor verifique o parâmetro "
                                                 "\"caminho do certificado\"!\rO componente "
                                                 "fiscal de NF-e não está disponível",
                                                 0),
            0u);
}

TEST_F(Nativo, ModoDeEmissaoDoComponente) {
  AbreSimulado();
  tela->alterarModoNFe("EPEC");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moEPEC);
  EXPECT_FALSE(tela->GroupBoxMotivoContingencia->isHidden());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Modo de Emissão alterado com sucesso para Contingência EPEC\rInforme o Motivo da "
            "Contingência.");
  tela->alterarModoNFe("svc-an");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moSVCAN);
  tela->alterarModoNFe("Normal");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
  EXPECT_TRUE(tela->GroupBoxMotivoContingencia->isHidden());
  EXPECT_EQ(dialogs.Messages().back().text, "Modo de Emissão alterado com sucesso para Normal");
  // A mode the component has not: it keeps its own.
  tela->alterarModoNFe("FS-DA");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
  EXPECT_EQ(dialogs.Messages().back().text, "Modo de Emissão alterado com sucesso para Normal");
}

// The NF-e list: Normal, the contingency server of the component's state, EPEC.
TEST_F(Nativo, ListaDeModosNFe) {
  AbreSimulado();
  for (const auto& [uf, itens, rotulo] :
       std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>{
           {"SP", {"Normal", "SVC-AN", "EPEC"}, "Situação SVC-AN"},
           {"PR", {"Normal", "SVC-RS", "EPEC"}, "Situação SVC-RS"},
           {"", {"Normal", "EPEC"}, "Situação SCAN"}}) {
    tela->spdNFe->UF = uf;
    tela->comboModo->SetItemIndex(1);
    tela->carregarModosNFe();
    EXPECT_EQ(tela->comboModo->Items(), itens) << uf;
    EXPECT_EQ(tela->comboModo->ItemIndex(), 0) << uf;
    EXPECT_EQ(tela->findChild<QLabel*>("LabelScan")->text().toStdString(), rotulo) << uf;
  }
  tela->spdNFe->UF = "SP";
  tela->carregarModosNFe();
  tela->comboModo->SetItemIndex(1);
  EXPECT_EQ(tela->formaEmissaoNFe().codigo, 6);
  EXPECT_EQ(tela->formaEmissaoNFe().descricao, "SVC-AN");
}

// Without FS-DA the NF-e list has nothing to refuse: its second item is a contingency server.
// The CT-e list carries FS-DA, marked disabled: a choice of it goes back to the last valid item.
TEST_F(Nativo, ListaDeModosSemFSDA) {
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE, PERMITE_CONTIGENCIA_FSDA",
                                      "1, 0");
  AbreSimulado();
  tela->spdNFe->UF = "SP";
  tela->carregarModosNFe();
  tela->FormShow();
  ASSERT_FALSE(tela->vPermiteContigenciaFSDA);
  tela->comboModo->SetItemIndex(1);
  EXPECT_EQ(tela->comboModo->ItemIndex(), 1);
  dialogs.Answer(ui::ModalResult::Yes);
  tela->comboModoCloseUp();
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moSVCAN);
  tela->alterarModoNFe("Normal");

  tela->comboModo->SetItems({"Normal", "FS-DA", "SVC-SP", "EPEC", "NFF"});
  tela->comboModo->SetItemIndex(0);
  tela->PreparaListaModos();
  EXPECT_EQ(tela->comboModo->itemData(1).toInt(), 1);
  // Marked once, also when the list is prepared again; the mode is still found by its text.
  tela->PreparaListaModos();
  EXPECT_EQ(tela->comboModo->Items(),
            (std::vector<std::string>{"Normal", "FS-DA (Desabilitado)", "SVC-SP", "EPEC", "NFF"}));
  EXPECT_EQ(edoc::IndiceModo(*tela->comboModo, "FS-DA"), 1);
  EXPECT_EQ(edoc::TextoModo(*tela->comboModo, 1), "FS-DA");
  for (const auto& [escolha, esperado] :
       std::vector<std::pair<int, int>>{{1, 0}, {3, 3}, {1, 3}, {0, 0}}) {
    tela->comboModo->SetItemIndex(escolha);
    EXPECT_EQ(tela->comboModo->ItemIndex(), esperado) << escolha;
  }
  // Chosen from the list: already back on the valid item when the list closes, so only the
  // question of the mode change is asked.
  tela->comboModo->SetItemIndex(1);
  tela->comboModoCloseUp();
  EXPECT_EQ(tela->comboModo->ItemIndex(), 0);
  EXPECT_EQ(dialogs.Messages().back().text, "Deseja realmente mudar o Modo de Transmissão?");
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
}

TEST_F(Nativo, ListaDeModosComFSDA) {
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE, PERMITE_CONTIGENCIA_FSDA",
                                      "1, 1");
  AbreSimulado();
  tela->comboModo->SetItems({"Normal", "FS-DA", "SVC-SP", "EPEC", "NFF"});
  tela->FormShow();
  ASSERT_TRUE(tela->vPermiteContigenciaFSDA);
  EXPECT_FALSE(tela->comboModo->itemData(1).isValid());
  tela->comboModo->SetItemIndex(1);
  EXPECT_EQ(tela->comboModo->ItemIndex(), 1);
  EXPECT_EQ(tela->comboModo->Text(), "FS-DA");
}

// A marked item that is the chosen one: the list remembers no valid item; its mode, read
// through the mark, is still FS-DA for the emission form and for the company's guard.
TEST_F(Nativo, ModoDesabilitadoSelecionado) {
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE, PERMITE_CONTIGENCIA_FSDA",
                                      "1, 0");
  AbreSimulado();
  tela->comboModo->SetItems({"Normal", "FS-DA", "EPEC"});
  tela->comboModo->SetItemIndex(1);
  tela->PreparaListaModos();
  EXPECT_EQ(tela->comboModo->Text(), "FS-DA (Desabilitado)");
  EXPECT_EQ(tela->comboModoTag, -1);
  EXPECT_EQ(tela->formaEmissaoNFe().codigo, 5);
  tela->comboModoCloseUp();
  EXPECT_EQ(tela->comboModo->ItemIndex(), 0);
  EXPECT_EQ(dialogs.Messages().back().text,
            "O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais.");
  // Untagged items and a list that allows FS-DA are left as they are.
  tela->DesabilitaModoContingencia(tela->comboModo, 2, true);
  tela->vPermiteContigenciaFSDA = true;
  tela->comboModo->setItemData(2, 1);
  tela->DesabilitaModoContingencia(tela->comboModo, 2, true);
  EXPECT_EQ(tela->comboModo->itemText(2).toStdString(), "EPEC");
}

TEST_F(Nativo, MotivosEFaixaDeContingencia) {
  AbreSimulado();
  tela->carregarMotivosContingencia(" Falha de rede ;; ;SEFAZ fora do ar;");
  EXPECT_EQ(tela->ComboBoxMotivoContingencia->Items(),
            (std::vector<std::string>{"Falha de rede", "SEFAZ fora do ar"}));
  EXPECT_EQ(tela->ComboBoxMotivoContingencia->currentIndex(), -1);
  // The demo's EPEC note 4206 waits for the authority.
  tela->TrataIndicadoresContingencia(tela->formaEmissaoNFe());
  EXPECT_EQ(tela->lblTextoDocumentosPendentes->text().toStdString(),
            "Documentos em Contingência não Autorizados: 1 (Transmitir)");
  EXPECT_TRUE(tela->pnlAlerta->isVisibleTo(tela.get()));
  EXPECT_TRUE(tela->pnlAlerta->isEnabled());
  // A count that fails: the strip shows 0, hidden, and the failure goes on up.
  base.Conn->ExecSQL("ALTER TABLE KAPRO_NFE.NOTA_FISCAL RENAME TO NOTA_FISCAL_FORA");
  EXPECT_ANY_THROW(tela->TrataIndicadoresContingencia(tela->formaEmissaoNFe()));
  EXPECT_EQ(tela->lblTextoDocumentosPendentes->text().toStdString(),
            "Documentos em Contingência não Autorizados: 0 (Transmitir)");
  EXPECT_FALSE(tela->pnlAlerta->isVisibleTo(tela.get()));
  EXPECT_FALSE(tela->pnlAlerta->isEnabled());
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

// The checks of the boleto reprint, of the reclassification of a load list and the company of an
// NF-e.
TEST_F(Nativo, TitulosBaixadosReclassificacaoEEmpresaDaNota) {
  TF_eDoc_Nativo tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 9);
  InsereClausulaIn(*base.Conn, 9, Variant(4201));
  EXPECT_TRUE(tela.verificaTitulosBaixados());  // no title at all
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (91, 1, 4201, '4201/1', 'DM', TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
      "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1875.4)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (91, 91, 4201)");
  EXPECT_FALSE(tela.verificaTitulosBaixados());
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('17/01/2026', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 91");
  EXPECT_TRUE(tela.verificaTitulosBaixados());

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO) VALUES (9800, 9800, 1, 4201, "
      "TO_DATE('18/12/2025', 'DD/MM/YYYY'), 9800)");
  InsereItemContaCorrente(*base.Conn, 9800);
  EXPECT_FALSE(tela.verificaReclassificacaoRomaneio(9800));  // no box read yet
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
      "SEQUENCIAL_PRODUTO) VALUES (9803, 9802, 9801)");
  EXPECT_TRUE(tela.verificaReclassificacaoRomaneio(9800));
  base.Conn->ExecSQL("UPDATE KAPRO_MAT.MATERIAL SET ID_TIPO_ITEM_EFD = NULL");
  EXPECT_FALSE(tela.verificaReclassificacaoRomaneio(9800));

  EXPECT_EQ(tela.retornaEmpresaNota(4201), 1);
  EXPECT_EQ(tela.retornaEmpresaNota(1), 0);
}

// A CT-e with a title partly received cannot be cancelled; the ICMS guides of a cattle purchase
// count only where the company asks for them.
TEST_F(Nativo, TituloRecebidoDoCteEGuiaDeRecolhimento) {
  TF_eDoc_Nativo tela(*base.Conn);
  EXPECT_FALSE(tela.verificaTituloRecebidoCTe(71));  // no title
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
      "VALUES (92, 1, 4201, 'CTE71/1', 'DM', TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
      "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 950)");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_TITULO_RECEBER (ID_CTE, SEQUENCIAL_TITULO_RECEBER) VALUES (71, "
      "92)");
  EXPECT_FALSE(tela.verificaTituloRecebidoCTe(71));  // open, nothing received
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 0.01 WHERE SEQUENCIAL_TITULO_RECEBER "
      "= 92");
  EXPECT_TRUE(tela.verificaTituloRecebidoCTe(71));
  EXPECT_FALSE(tela.verificaTituloRecebidoCTe(72));

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (ID_ORDEM_COMPRA_GUIA_REC_ICMS, "
      "ID_ORDEM_COMPRA_GADO, NUMERO_GUIA) VALUES (1, 61, '2025000123')");
  EXPECT_FALSE(tela.verificaGuiaRecolhimento(61, 1));  // the company has no parameter row
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, "
      "INFORMAR_GUIA_RECOLHIMENTO) VALUES (1, 0)");
  EXPECT_FALSE(tela.verificaGuiaRecolhimento(61, 1));
  base.Conn->ExecSQL(
      "UPDATE KAPRO_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET INFORMAR_GUIA_RECOLHIMENTO = 1");
  EXPECT_TRUE(tela.verificaGuiaRecolhimento(61, 1));
  EXPECT_FALSE(tela.verificaGuiaRecolhimento(62, 1));  // an order without guides
  EXPECT_FALSE(tela.verificaGuiaRecolhimento(61, 2));  // another company

  // NF-e 4202 as the inbound invoice of a settlement of order 61.
  for (const char* sql :
       {"INSERT INTO KAPRO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO) VALUES (63, 61)",
        "INSERT INTO KAPRO_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, "
        "SEQUENCIAL_NOTA_ENTRADA) VALUES (64, 63, 9064)",
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = 9064 WHERE ID_NOTA_FISCAL = 4202"})
    base.Conn->ExecSQL(sql);
  for (const auto& [origem, guia] :
       std::vector<std::pair<const char*, bool>>{{"FE", true}, {"ES", false}}) {
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ORIGEM = :O WHERE ID_NOTA_FISCAL = 4202",
                       {Variant(std::string(origem))});
    ASSERT_TRUE(tela.PreparaNFe(4202));
    EXPECT_EQ(tela.V_ExistGuiaRecolhimento, guia) << origem;
  }
}

// The boletos of the load list's invoices: the remittance type of the first title's account
// decides between the in-house engine ("SM") and the web service; the hand-off registers the
// titles, fetches their documents and opens the first one.
TEST_F(Nativo, BoletosDoRomaneioPeloServicoWeb) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')",
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, TIPO_REMESSA) VALUES (9610, 1, 341, 1, "
        "'12345', 'PM')",
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9601, 'BOLETO ITAU', 'CO')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC) VALUES (4201, "
        "'SUPERMERCADO BOA COMPRA LTDA', '45987654000199')",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (9601, 1, 4201, '4201/1', 'DM', 9601, 341, 9610, '15', TO_DATE('18/12/2025', "
        "'DD/MM/YYYY'), TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1875.4)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9601, 4201)"})
    base.Conn->ExecSQL(sql);
  AbreSimulado();
  struct Caso {
    const char* Ajuste;
    const char* Tipo;
  };
  for (const Caso& c : std::vector<Caso>{
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM'", "PM"},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET ID_CONTA_PLUGBOLETO = 7", "PG"},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET ID_CONTA_PLUGBOLETO = NULL, TIPO_REMESSA = NULL",
            "SM"},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA'", "PA"},
           // A title already paid, or of another species, is no boleto of the load list.
           {"UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('17/01/2026', "
            "'DD/MM/YYYY')",
            "SM"},
           {"UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL", "PA"},
           {"UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CA'", "SM"},
           {"UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CO'", "PA"},
           // The invoice of another load list counts when its master load list is listed.
           {"UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = 9620 WHERE "
            "SEQUENCIAL_NOTA_SAIDA = 4201",
            "SM"},
           {"INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_MESTRE) "
            "VALUES (9620, 4200)",
            "PA"}}) {
    base.Conn->ExecSQL(c.Ajuste);
    EXPECT_EQ(tela->BuscaTipoRemessa(), c.Tipo) << c.Ajuste;
  }

  teste::ServicoFalso servico;
  PreparaServicoBoletoWeb(servico, tela->servicoBoletoWeb, {"INT-9601"});
  tela->IncluiBoletosPlugBoletoEdoc();
  const auto pedidos = servico.Pedidos();
  ASSERT_GE(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].Metodo + " " + pedidos[0].Caminho, "POST /api/v1/boletos/lote");
  EXPECT_EQ(base.Valor("SELECT ID_INTEGRACAO_PLUGBOLETO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = 9601"),
            "INT-9601");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = 9601"),
            "1");
  EXPECT_EQ(dialogs.opened.size(), 1u);
  EXPECT_TRUE(LogTem("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde...", kCorPreto));
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (9, 10, 12, 13)"),
            "0");
}

// "Documentos" on the in-house boleto engine: the duplicatas by the configured layout (one not
// accepted stops everything), then the selection must be authorised, then the boletos unless
// their titles are settled.
TEST_F(Nativo, DocumentosDuplicatasEBoletos) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9701, 'CARTEIRA', 'CA')",
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9702, 'BOLETO', 'CO')",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9701 WHERE SEQUENCIAL_NOTA_SAIDA = "
        "4201",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9702 WHERE SEQUENCIAL_NOTA_SAIDA = "
        "4202",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, DATA_BAIXA) VALUES (9702, 1, 4202, '4202/1', 'DM', 9702, "
        "TO_DATE('18/12/2025', 'DD/MM/YYYY'), TO_DATE('17/01/2026', 'DD/MM/YYYY'), 312, "
        "TO_DATE('19/12/2025', 'DD/MM/YYYY'))",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9702, 9702, 4202)"})
    base.Conn->ExecSQL(sql);
  AbreSimulado();
  Marca({4201, 4202});
  struct Caso {
    const char* Layout;
    const char* Situacao;
    std::string Mensagem;
  };
  const std::string baixados =
      "Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto "
      "no programa de Títulos a Receber.";
  for (const Caso& c : std::vector<Caso>{
           {"layout_proprio", "A",
            "Layout de Duplicata (LAYOUT_PROPRIO) não homologado para o eDoc! Verifique os "
            "parametros de configuração do sistema."},
           {"EX_EDOC_IMPRESSAO_DUPLICATA_HESTRAL", "A", baixados},
           {"", "D",
            "Não é permitido a impressão dos Documentos da(s) nota(s) 4201,4202 pois somente é "
            "permitido a impressão de Documentos de notas fiscais Autorizadas ou Emitidas em "
            "Contingência! "},
           {"", "A", baixados}}) {
    base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = :L",
                       {*c.Layout ? Variant(std::string(c.Layout)) : Variant::Null()});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL IN "
        "(4201, 4202)",
        {Variant(std::string(c.Situacao))});
    const size_t antes = dialogs.Messages().size();
    tela->btnDocumentosClick();
    const auto mensagens = dialogs.Messages();
    ASSERT_GT(mensagens.size(), antes) << c.Layout;
    EXPECT_EQ(mensagens.back().text, c.Mensagem) << c.Layout;
    if (std::string(c.Layout).starts_with("EX_")) {
      EXPECT_EQ(mensagens[mensagens.size() - 2].text,
                "Não foi possível executar a impressão da(s) duplicata(s)!");
    }
    EXPECT_TRUE(tela->btnEnvia->isEnabled());
    EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (7, 8, 9)"), "0");
  }
  // Open titles whose species is not homologated for the account: the warning, no boleto.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL");
  tela->btnDocumentosClick();
  EXPECT_NE(
      dialogs.Messages().back().text.find("Não está homologada a impressão de boleto para a conta"),
      std::string::npos);
  EXPECT_TRUE(dialogs.opened.empty());
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (7, 8, 9)"), "0");

  // A returned-goods duplicata note gets its documents only where the materials parameters
  // bill returned goods: without them the refused layout is never reached.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = DATA_EMISSAO");
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = 'layout_proprio'");
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ORIGEM = 'DE' WHERE ID_NOTA_FISCAL = 4201");
  base.Conn->ExecSQL("DELETE FROM KAPRO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1");
  tela->btnDocumentosClick();
  EXPECT_EQ(dialogs.Messages().back().text, baixados);
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, DEVOLUCAO_ENTRADA_BOLETO) "
      "VALUES (1, 1)");
  tela->btnDocumentosClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Layout de Duplicata (LAYOUT_PROPRIO) não homologado para o eDoc! Verifique os "
            "parametros de configuração do sistema.");
}

// Documents and certificates print for authorised notes and for notes issued in contingency
// still waiting; the others are listed; Certificados opens one print form per note.
TEST_F(Nativo, SelecaoAutorizadaECertificados) {
  AbreSimulado();
  struct Caso {
    const char* Situacao;
    int Forma;
    bool Aceita;
  };
  for (const Caso& c : std::vector<Caso>{{"A", 1, true},
                                         {"D", 4, true},
                                         {"P", 5, true},
                                         {"D", 1, false},
                                         {"P", 1, false},
                                         {"C", 4, false},
                                         {"G", 1, false}}) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S, FORMA_EMISSAO = :F WHERE "
        "ID_NOTA_FISCAL = 4202",
        {Variant(std::string(c.Situacao)), Variant(c.Forma)});
    base.Conn->ExecSQL(
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
    Marca({4201, 4202});
    const size_t avisos = dialogs.Messages().size();
    bool abortou = false;
    try {
      tela->verificaSelecaoAutorizada(tela->selecionarNFe());
    } catch (const EAbort&) {
      abortou = true;
    }
    EXPECT_EQ(abortou, !c.Aceita) << c.Situacao << c.Forma;
    if (!c.Aceita) {
      ASSERT_EQ(dialogs.Messages().size(), avisos + 1);
      EXPECT_EQ(dialogs.Messages().back().text,
                "Não é permitido a impressão dos Documentos da(s) nota(s) 4202 pois somente é "
                "permitido a impressão de Documentos de notas fiscais Autorizadas ou Emitidas "
                "em Contingência! ");
    }
  }
  Marca({});
  EXPECT_THROW(tela->verificaSelecaoAutorizada(tela->selecionarNFe()), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text, "Atenção! Selecione uma nota para prosseguir! ");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', FORMA_EMISSAO = 1 WHERE ID_NOTA_FISCAL "
      "IN (4201, 4202)");
  Marca({4201, 4202});
  std::vector<std::string> formularios;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    formularios.push_back(w->metaObject()->className());
    ui::CloseWindow(w);
  });
  tela->BtnCertificadosClick();
  EXPECT_EQ(formularios.size(), 2u);
}

TEST_F(Nativo, ConfiguracaoDaEstacao) {
  // A new workstation: the defaults are written into [NFe].
  Abre("[Componente]\nAmbiente=0\n");
  EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Produção");
  {
    QSettings ini(QString::fromStdString((pasta / "nfeConfig.ini").string()), QSettings::IniFormat);
    EXPECT_EQ(ini.value("NFe/IntervaloConsulta").toString(), "5000");
    EXPECT_EQ(ini.value("NFe/NumeroTentativas").toString(), "2");
    EXPECT_EQ(ini.value("Componente/Ambiente").toString(), "1");  // tpAmb of production
    EXPECT_EQ(ini.value("Componente/NumeracaoAmbiente").toString(), "tpAmb");
  }
  WriteFileBytes(pasta / "nfeConfig.ini", "[NFe]\nIntervaloConsulta=750\nNumeroTentativas=4\n");
  // The station's file lives in the user's private scratch folder (TMPDIR is the test's).
  WriteFileBytes(std::filesystem::path(PastaTemporariaPrivada()) / "eDOC.ini",
                 "[NFe]\nPrinter=Impressora que não existe\n");
  TF_eDoc_Nativo outra(*base.Conn);
  EXPECT_EQ(outra.FIntervaloConsultaSefaz, 750);
  EXPECT_EQ(outra.FNumeroTentativas, 4);
  EXPECT_EQ(outra.FNomeImpressora, "Impressora que não existe");
  EXPECT_EQ(outra.cmbImpressoras->currentIndex(), -1);

  WriteFileBytes(pasta / "nfeConfig.ini", "[NFe]\nIntervaloConsulta=5s\n");
  EXPECT_THROW(TF_eDoc_Nativo(*base.Conn), Exception);
}

// The boletos of the invoices under list key 7 go out only when every group of their titles
// (charge species and account) is homologated or carries the card supplier's authorisation.
TEST_F(Nativo, BoletosHomologados) {
  TF_eDoc_Nativo tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 7);
  EXPECT_FALSE(tela.boletosHomologados());  // no invoice, no title
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')",
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO) VALUES (9610, 1, 341, 1, "
        "'12345', '6')",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (9601, 1, 4201, "
        "'4201/1', 'DM', 9601, 341, 9610, TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
        "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1000)",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
        "SUPPLIER_CODIGO_AUTORIZACAO) VALUES (9602, 1, 4201, '4201/2', 'DM', 9602, 341, 9610, "
        "TO_DATE('18/12/2025', 'DD/MM/YYYY'), TO_DATE('17/02/2026', 'DD/MM/YYYY'), 875.4, "
        "'A7Q2')",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9601, 4201)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9602, 9602, 4201)"})
    base.Conn->ExecSQL(sql);
  InsereClausulaIn(*base.Conn, 7, Variant(4201));
  struct Caso {
    const char* Ajuste;
    bool Homologados;
  };
  for (const Caso& c : std::vector<Caso>{
           {"", false},  // species 9601 of the account is not homologated
           {"INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
            "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA) VALUES (1, 9610, 9601)",
            true},  // 9602 passes by the supplier's authorisation
           {"UPDATE KAPRO_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = NULL WHERE "
            "SEQUENCIAL_TITULO_RECEBER = 9602",
            false}}) {
    if (*c.Ajuste) base.Conn->ExecSQL(c.Ajuste);
    const size_t antes = dialogs.Messages().size();
    EXPECT_EQ(tela.boletosHomologados(), c.Homologados) << c.Ajuste;
    EXPECT_EQ(dialogs.Messages().size(), antes + (c.Homologados ? 0 : 1)) << c.Ajuste;
  }
  LimpaClausulaIn(*base.Conn, 7);
}

// A duplicata routine of the library's own: what the manager handed it.
struct ChamadaDuplicata {
  std::string Sql;
  double NotaAtual = 0;
  std::string Chave0;  // count and first value of list key 0
};
std::vector<ChamadaDuplicata> chamadasDuplicata;
db::Connection* conexaoDuplicata = nullptr;
void DuplicataEdocTeste(TF_Nota_Faturada* form) {
  const auto valor = [](const char* sql) {
    return FloatToStr(conexaoDuplicata->SelectValue(sql).AsFloat());
  };
  chamadasDuplicata.push_back(
      {form->sql_impressao_duplicata, form->NotaAtual(),
       valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0") + ":" +
           valor("SELECT MIN(NUMERO) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0")});
}
const ExportEntry kDuplicataEdocTeste[] = {
    {"ex_edoc_impressao_duplicata_sulmaro", reinterpret_cast<void*>(&DuplicataEdocTeste)}};
const RegistraRotinaConfigurada kRotinaDuplicataEdoc(TipoRotina::ImpressaoDuplicata,
                                                     "ex_edoc_impressao_duplicata_sulmaro");

// The configured routine (the name as stored) gets the duplicatas under list key 0 and the
// statement of the company's branch: the marchant one for a load list with pass-on orders or
// distributed by the customer, the one without titles when it has marchant agents.
TEST_F(Nativo, DocumentosRotinaDeDuplicataPeloRamo) {
  static const bool registrado = (RegisterExports(kDuplicataEdocTeste), true);
  (void)registrado;
  conexaoDuplicata = base.Conn.get();
  chamadasDuplicata.clear();
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9701, 'CARTEIRA', 'CA')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (9801, "
        "'SUPERMERCADO BOA COMPRA LTDA', 4201)",
        "INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (3, "
        "'MARCHANT', 'R')",
        "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (9801, "
        "'AGENTE')",
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES "
        "(9801, 9801, 1, 9801, 9801, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'F', 4200)",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9701 WHERE SEQUENCIAL_NOTA_SAIDA = "
        "4201",
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201",
        "UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = 'ex_edoc_impressao_duplicata_sulmaro'"})
    base.Conn->ExecSQL(sql);
  AbreSimulado();
  Marca({4201});
  namespace dup = prints::duplicatas;
  struct Caso {
    const char* Ajuste;
    const char* Sql;
  };
  for (const Caso& c : std::vector<Caso>{
           {"UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'OUTR'", dup::kSqlImpressaoDuplicata},
           {"UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG'",
            dup::kSqlImpressaoDuplicataMetodoC},
           {"UPDATE KAPRO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 3", dup::kSqlDuplicataSemTitulo},
           // The agent is the customer itself: a pass-on order of the load list.
           {"UPDATE KAPRO_FIN.REPRESENTANTE SET ID_ENTIDADE = 4201", dup::kSqlDuplicataMarchant},
           {"UPDATE KAPRO_FIN.REPRESENTANTE SET ID_ENTIDADE = NULL, ID_TIPO_COMISSAO = NULL",
            dup::kSqlImpressaoDuplicataMetodoC},
           {"UPDATE KAPRO_VEN.ROMANEIO SET DISTRIBUIR = 'C' WHERE SEQUENCIAL_ROMANEIO = 4200",
            dup::kSqlDuplicataMarchant},
           {"UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'SOAP'", dup::kSqlDuplicataMarchant}}) {
    base.Conn->ExecSQL(c.Ajuste);
    chamadasDuplicata.clear();
    tela->btnDocumentosClick();
    ASSERT_EQ(chamadasDuplicata.size(), 1u) << c.Ajuste;
    EXPECT_EQ(chamadasDuplicata[0].Sql, c.Sql) << c.Ajuste;
    EXPECT_EQ(chamadasDuplicata[0].NotaAtual, 4201);
    EXPECT_EQ(chamadasDuplicata[0].Chave0, "1:4201");
    EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (0, 7, 8, 9)"),
              "0");
  }
  // A name the library exports only in other letters is no routine.
  base.Conn->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = 'EX_EDOC_IMPRESSAO_DUPLICATA_SULMARO'");
  chamadasDuplicata.clear();
  tela->btnDocumentosClick();
  EXPECT_TRUE(chamadasDuplicata.empty());
  bool erro = false;
  for (const auto& m : dialogs.Messages())
    erro = erro || m.text == "Não foi possível executar a impressão da(s) duplicata(s)!";
  EXPECT_TRUE(erro);
}

// A small picture of one colour, as the company logo is stored.
std::string Png(Qt::GlobalColor cor) {
  QImage imagem(8, 4, QImage::Format_RGB32);
  imagem.fill(cor);
  QByteArray png;
  QBuffer saida(&png);
  saida.open(QIODevice::WriteOnly);
  imagem.save(&saida, "PNG");
  return png.toStdString();
}

// The pages of the previews `acao` opens: the window's title, then each page's text.
std::vector<std::string> Visualizacoes(const std::function<void()>& acao,
                                       const print::BandReport* relatorio = nullptr) {
  std::vector<std::string> vistas;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    std::string vista = w->windowTitle().toStdString();
    if (relatorio)
      for (const print::ReportPage& p : relatorio->Pages()) vista += "\n" + p.Text();
    vistas.push_back(vista);
    ui::CloseWindow(w);
  });
  acao();
  return vistas;
}

// After the boletos, "Documentos" previews the NF-e's unused credit voucher, the customers'
// invoices whose stub has not come back and the pallet voucher of the invoice; the send shows
// the pallet voucher too. Each report's logo is read on the form's first print of it.
TEST_F(Nativo, DocumentosValeDevolucaoCanhotosEPallet) {
  for (const char* sql : {
           "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, CIDADE, UF) VALUES "
           "(9801, 'SUPERMERCADO BOA COMPRA LTDA', '45987654000199', 'CAMPINAS', 'SP')",
           "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES "
           "(9801, 'TRANSPORTES RAPIDO SUL')",
           "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 9801 WHERE "
           "SEQUENCIAL_ROMANEIO = 4200",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, QUANTIDADE_PALLET) VALUES "
           "(9801, 9801, 1, 9801, TO_DATE('18/12/2025', 'DD/MM/YYYY'), 'F', 4200, 6)",
           "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 9801 WHERE SEQUENCIAL_NOTA_SAIDA = "
           "4201",
           "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201",
           // The credit voucher of a return bound to the NF-e; a refund one is no voucher.
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
           "NOTA_ENTRADA, SERIE, DATA_EMISSAO, VALOR_TOTAL, ID_NOTA_FISCAL, VOUCHER_UTILIZADO) "
           "VALUES (9801, 1, '7788', '1', TO_DATE('19/12/2025', 'DD/MM/YYYY'), 245.5, 4201, 0)",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, DATA, "
           "CODIGO_EMPRESA, CODIGO_CLIENTE, OPCAO_DEVOLUCAO, SEQUENCIAL_NOTA_ENTRADA, OBSERVACAO) "
           "VALUES (9801, TO_DATE('19/12/2025', 'DD/MM/YYYY'), 1, 9801, 'C', 9801, 'AVARIA NA "
           "ENTREGA')",
           "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
           "CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, OPCAO_DEVOLUCAO, SEQUENCIAL_NOTA_ENTRADA) VALUES (9802, 1, 9801, 'D', "
           "9801)",
           // The customer's older invoices: one pending, one whose stub came back, one cancelled.
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, DATA_EMISSAO, VALOR_TOTAL, CODIGO_CLIENTE) VALUES (9811, 1, '3911', '1', "
           "TO_DATE('02/12/2025', 'DD/MM/YYYY'), 1200, 9801)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, DATA_EMISSAO, VALOR_TOTAL, CODIGO_CLIENTE) VALUES (9812, 1, '3912', '1', "
           "TO_DATE('03/12/2025', 'DD/MM/YYYY'), 800, 9801)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA_CANHOTO (ID_NOTA_SAIDA_CANHOTO, "
           "SEQUENCIAL_NOTA_SAIDA) "
           "VALUES (9812, 9812)",
           "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
           "SERIE, DATA_EMISSAO, VALOR_TOTAL, CODIGO_CLIENTE, SITUACAO) VALUES (9813, 1, '3913', "
           "'1', TO_DATE('04/12/2025', 'DD/MM/YYYY'), 500, 9801, 'C')",
       })
    base.Conn->ExecSQL(sql);
  database::testing::ParametrosVendas(*base.Conn, 1, "UTILIZA_NFE, IMPRIME_CANHOTO_PENDENTE_FAT",
                                      "1, 1");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET LOGOTIPO = :L", {Variant(Png(Qt::red))});
  AbreSimulado();
  Marca({4201});
  struct Caso {
    const char* Ajuste;
    std::vector<std::string> Vistas;
  };
  for (const Caso& c : std::vector<Caso>{
           {"UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_DUPLICATA = NULL",
            {"Vale Devolução", "Canhotos Pendentes", "Vale Pallet"}},
           {"UPDATE KAPRO_MAT.NOTA_ENTRADA SET VOUCHER_UTILIZADO = 1",
            {"Canhotos Pendentes", "Vale Pallet"}},
           {"UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_CANHOTO_PENDENTE_FAT = 0", {"Vale Pallet"}},
           {"UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 4201",
            {}}}) {
    base.Conn->ExecSQL(c.Ajuste);
    EXPECT_EQ(Visualizacoes([&] { tela->btnDocumentosClick(); }), c.Vistas) << c.Ajuste;
    EXPECT_TRUE(tela->btnEnvia->isEnabled());
  }
  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'N' WHERE SEQUENCIAL_NOTA_SAIDA = 4201");
  base.Conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA SET VOUCHER_UTILIZADO = 0");
  base.Conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_CANHOTO_PENDENTE_FAT = 1");

  // While the documents show, the command buttons are off; a company of country 5860 keeps
  // them and has the print panel off instead. Both are back on at the end.
  const std::string texto = base.Valor("SELECT CODIGO_PAIS_EMPRESA FROM KAPRO.CONFIG_KAPRO");
  const Variant pais = texto.empty() ? Variant::Null() : Variant(texto);
  for (const bool painel : {false, true}) {
    base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = :P",
                       {painel ? Variant(5860) : pais});
    std::vector<std::pair<bool, bool>> estados;
    ui::ModalRunner runner;
    runner.SetFallback([&](QWidget* w) {
      estados.emplace_back(tela->btnEnvia->isEnabled(), tela->btnDocumentosPy->isEnabled());
      ui::CloseWindow(w);
    });
    tela->btnDocumentosClick();
    ASSERT_FALSE(estados.empty()) << painel;
    EXPECT_EQ(estados.front(), std::pair(painel, !painel)) << painel;
    EXPECT_TRUE(tela->btnEnvia->isEnabled());
    EXPECT_TRUE(tela->btnDocumentosPy->isEnabled());
  }
  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = :P", {pais});

  // What each one prints.
  edoc::ValeDevolucao vale(*base.Conn);
  const auto voucher = Visualizacoes([&] { vale.Imprime(4201); }, &vale.Relatorio);
  ASSERT_EQ(voucher.size(), 1u);
  for (const char* texto : {"VALE DEVOLUÇÃO\n", "9801\n", "SUPERMERCADO BOA COMPRA LTDA\n",
                            "7788\n", "19/12/2025\n", "245,50\n", "AVARIA NA ENTREGA\n"})
    EXPECT_NE(voucher[0].find(texto), std::string::npos) << texto;
  EXPECT_EQ(vale.Relatorio.PageCount(), 1);  // the refund report prints nothing

  edoc::CanhotosPendentes canhotos(*base.Conn);
  const auto pendentes = Visualizacoes([&] { canhotos.Imprime(); }, &canhotos.Relatorio);
  ASSERT_EQ(pendentes.size(), 1u);
  const std::string& lista = pendentes[0];
  EXPECT_NE(lista.find("RELAÇÃO DE CANHOTOS PENDENTES\n"), std::string::npos);
  EXPECT_LT(lista.find("3911\n1\n02/12/2025\n"), lista.find("4201\n1\n18/12/2025\n"));
  EXPECT_NE(lista.find("1.200,00\n"), std::string::npos);
  EXPECT_EQ(lista.find("3912\n"), std::string::npos);
  EXPECT_EQ(lista.find("3913\n"), std::string::npos);
  EXPECT_EQ(lista.find("4202\n"), std::string::npos);
  // The whole page, as the layout lays it out: header, the customer's group, its two pending
  // invoices (the older one without load list) and the count.
  std::vector<std::string> pagina = edoc::Campos(lista, "\n");
  ASSERT_GE(pagina.size(), 2u);
  EXPECT_EQ(pagina.front(), "Canhotos Pendentes");  // the preview's title
  pagina.erase(pagina.begin());
  if (pagina.back().empty()) pagina.pop_back();
  EXPECT_EQ(pagina, LinhasGolden("canhotos_pendentes_4200.txt"));

  edoc::ValePallet pallet(*base.Conn);
  const auto vias = Visualizacoes([&] { pallet.Imprime(4201); }, &pallet.Relatorio);
  ASSERT_EQ(vias.size(), 1u);
  ASSERT_EQ(pallet.Relatorio.PageCount(), 1);
  size_t inicio = 0;
  for (const char* via :
       {"1º Via: Cliente", "2º Via: Cliente", "1º Via: Transportadora", "2º Via: Transportadora"}) {
    inicio = vias[0].find(std::string(via) + "\n", inicio);
    ASSERT_NE(inicio, std::string::npos) << via;
    const size_t fim = vias[0].find("Assinatura / Data", inicio);
    const std::string copia = vias[0].substr(inicio, fim - inicio);
    for (const char* texto : {"4201\n", "4200\n", "9801\n", "TRANSPORTES RAPIDO SUL\n", "6\n"})
      EXPECT_NE(copia.find(texto), std::string::npos) << via << " " << texto;
  }

  // The send of the note shows its pallet voucher once the batch is answered.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 4201");
  Marca({4201});
  EXPECT_EQ(Visualizacoes([&] { tela->gerenciaEnvioNFe(tela->selecionarNFe()); }),
            std::vector<std::string>{"Vale Pallet"});
  EXPECT_EQ(Coluna("SITUACAO", 4201), "A");

  // The logo of each report is the one read on the form's first print of it: a logo changed
  // since reaches a new form's report, not this form's.
  for (const edoc::LogoRelatorio* logo :
       {&tela->logos_.Voucher, &tela->logos_.Relatorio, &tela->logos_.ValePallet}) {
    EXPECT_TRUE(logo->carregado);
    EXPECT_EQ(logo->imagem.pixelColor(0, 0), QColor(Qt::red));
  }
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET LOGOTIPO = :L", {Variant(Png(Qt::blue))});
  const auto logoImpresso = [](const edoc::DocumentoAuxiliar& d) {
    for (const print::ReportItem& i : d.Relatorio.detail.items)
      if (i.kind == print::ItemKind::Image) return i.image.pixelColor(0, 0);
    return QColor();
  };
  Marca({4201});
  for (const bool daTela : {true, false}) {
    edoc::ValePallet pallet(*base.Conn);
    if (daTela) pallet.LogoDoFormulario(tela->logos_.ValePallet);
    Visualizacoes([&] { pallet.Imprime(4201); });
    EXPECT_EQ(logoImpresso(pallet), QColor(daTela ? Qt::red : Qt::blue)) << daTela;
  }
}

// After a send the authorised invoices paid by boleto get their boletos from the in-house engine
// once their account and species are homologated; an account remitting through the boleto web
// service hands them there; duplicatas get none.
TEST_F(Nativo, BoletosAposAutorizacao) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')",
        "INSERT INTO KAPRO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
        "CODIGO_BANCO, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO) VALUES (9610, 1, 341, 1, "
        "'12345', '6')",
        "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
        "(9601, 'BOLETO', 'CO')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC) VALUES (4201, "
        "'SUPERMERCADO BOA COMPRA LTDA', '45987654000199')",
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_ESPECIE_COBRANCA = 9601 WHERE SEQUENCIAL_NOTA_SAIDA = "
        "4201",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
        "SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (9601, 1, 4201, "
        "'4201/1', 'DM', 9601, 341, 9610, TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
        "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1875.4)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9601, 4201)",
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201"})
    base.Conn->ExecSQL(sql);
  AbreSimulado();
  Marca({4201});
  const std::string iniciando = "Iniciando geração e envio dos Boletos...";
  struct Caso {
    const char* Ajuste;
    bool Gera;        // the engine runs
    bool Aviso;       // the homologation warning
    bool WebService;  // handed to the boleto web service
  };
  for (const Caso& c : std::vector<Caso>{
           {"", false, true, false},
           {"INSERT INTO KAPRO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, "
            "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA) VALUES (1, 9610, 9601)",
            true, false, false},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA'", false, false, true},
           {"UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = NULL", true, false, false},
           // A return invoice: its boletos only where the materials parameters allow them.
           {"UPDATE KAPRO_NFE.NOTA_FISCAL SET ORIGEM = 'DE' WHERE ID_NOTA_FISCAL = 4201", false,
            false, false},
           {"INSERT INTO KAPRO_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, "
            "DEVOLUCAO_ENTRADA_BOLETO) VALUES (1, 1)",
            true, false, false},
           // A duplicata: no boleto at all.
           {"UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CA'", false, false, false}}) {
    base.Conn->ExecSQL(c.Ajuste);
    tela->LimpaLog();
    const size_t avisos = dialogs.Messages().size();
    try {
      tela->gerenciarBoletosAposAutorizacao(tela->selecionarNFe());
    } catch (const std::exception&) {
      // the web service is not configured here
    }
    EXPECT_EQ(LogTem(iniciando, kCorPreto), c.Gera) << c.Ajuste;
    EXPECT_EQ(LogTem("Geração dos Boletos Concluída...", kCorVerde), c.Gera) << c.Ajuste;
    EXPECT_EQ(dialogs.Messages().size() > avisos &&
                  dialogs.Messages().back().text.find(
                      "Não está homologada a impressão de boleto") != std::string::npos,
              c.Aviso)
        << c.Ajuste;
    EXPECT_EQ(LogTem("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde...", kCorPreto),
              c.WebService)
        << c.Ajuste;
    if (!c.WebService) {
      EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (7, 9)"), "0");
    }
  }
}

// The check copy of NF-e without a DANFE: one page per NF-e under list key 5, each with its own
// instalments and items under the stamp the caller sets.
TEST_F(Nativo, DanfeConferenciaPorNota) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES "
        "(9601, 1, 4201, '4201/2', 'DM', "
        "TO_DATE('18/12/2025', 'DD/MM/YYYY'), TO_DATE('17/02/2026', 'DD/MM/YYYY'), 875.4)",
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES "
        "(9602, 1, 4201, '4201/1', 'DM', "
        "TO_DATE('18/12/2025', 'DD/MM/YYYY'), TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1000)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9601, 9601, 4201)",
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9602, 9602, 4201)"})
    base.Conn->ExecSQL(sql);
  LimpaClausulaIn(*base.Conn, 5);
  edoc::DanfeConferencia danfe(*base.Conn);
  EXPECT_TRUE(Visualizacoes([&] { EXPECT_FALSE(danfe.Imprime()); }).empty());
  InsereClausulaIn(*base.Conn, 5, Variant(4202));
  InsereClausulaIn(*base.Conn, 5, Variant(4201));
  danfe.Carimbo("Documento", "para", "Conferência");
  const auto vistas = Visualizacoes([&] { EXPECT_TRUE(danfe.Imprime()); }, &danfe.Relatorio);
  ASSERT_EQ(vistas.size(), 1u);
  ASSERT_EQ(danfe.Relatorio.PageCount(), 2);
  const std::string p1 = danfe.Relatorio.Pages()[0].Text();
  const std::string p2 = danfe.Relatorio.Pages()[1].Text();
  EXPECT_NE(p1.find("Documento\npara\nConferência\n"), std::string::npos);
  EXPECT_NE(p1.find(kChave4201 + "\n"), std::string::npos);
  EXPECT_NE(p1.find("001  17/01/2026  1.000,00   002  17/02/2026  875,40\n"), std::string::npos);
  EXPECT_NE(p1.find("CONTRAFILE BOVINO RESFRIADO\n"), std::string::npos);
  EXPECT_NE(p1.find("ACEM BOVINO CONGELADO\n"), std::string::npos);
  EXPECT_EQ(p1.find("LINGUICA TOSCANA\n"), std::string::npos);
  EXPECT_NE(p2.find(kChave4202 + "\n"), std::string::npos);
  EXPECT_NE(p2.find("LINGUICA TOSCANA\n"), std::string::npos);
  EXPECT_EQ(p2.find("CONTRAFILE BOVINO RESFRIADO\n"), std::string::npos);
  EXPECT_EQ(p2.find("001  "), std::string::npos);  // 4202 has no instalments
  LimpaClausulaIn(*base.Conn, 5);
}

// The carrier e-mails of the load lists of the authorised invoices: ten sale notes an e-mail,
// the higher load list first, placeholders in any case filled, one row per address and none
// queued again by a second run.
TEST_F(Nativo, EmailTransportadora) {
  for (const char* sql :
       {"UPDATE KAPRO_FIS.EMPRESA SET MAIL_FATURAMENTO_SAIDA = 'fat@empresa.com.br', "
        "RAZAO_SOCIAL = 'FRIGORIFICO SUL' WHERE CODIGO_EMPRESA = 1",
        "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
        "RAZAO_SOCIAL, ENVIAR_EMAIL_TRANSPORTADORA, ID_AUTO_TEXTO) VALUES (77, 7700, "
        "'TRANSPORTES RIO', 1, 770)",
        "INSERT INTO KAPRO.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, "
        "MENSAGEM) VALUES (770, 12, 'Romaneio <SEQUENCIAL_ROMANEIO> placa <PLACA_VEICULO>', "
        "'<razao_social_transportadora>, notas da <Razao_Social_Empresa>:' || CHR(13) || "
        "CHR(10) || '<lista_dados_notas>')",
        "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "VALUES (1, 7700, 'FA', 'a@rio.com.br')",
        "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "VALUES (2, 7700, 'FI', 'a@rio.com.br')",
        "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "VALUES (3, 7700, 'CO', 'b@rio.com.br')",
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, PLACA_VEICULO, "
        "SEQUENCIAL_TRANSPORTADORA) VALUES (500, 'ABC1D23', 77)",
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, PLACA_VEICULO, "
        "SEQUENCIAL_TRANSPORTADORA) VALUES (400, 'XYZ9K87', 77)"})
    base.Conn->ExecSQL(sql);
  // Load list 500 holds 25 invoices, 400 one.
  for (int i = 1; i <= 26; ++i) {
    const int id = 95000 + i;
    const std::vector<Variant> v = {Variant(id), Variant(i <= 25 ? 500 : 400)};
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, "
        "CHAVE_ACESSO, DATA_EMISSAO) VALUES (:I, 1, 'A', '4125' || :I, TO_DATE('18/12/2026', "
        "'DD/MM/YYYY'))",
        {v[0]});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, "
        "ID_NOTA_FISCAL, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, PESO_BRUTO, VALOR_TOTAL) VALUES "
        "(:I, :I, 1, :I, :R, 7000 + :I, 1250, 312)",
        {v[0], v[1]});
  }
  // The two selected invoices carry their XML (UTF-8, with accented names).
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc><NFe><infNFe Id=\"NFe" + kChave4201 +
      "\"><ide><nNF>4201</nNF><serie>1</serie></ide><emit><xNome>FRIGORÍFICO SUL</xNome>"
      "</emit><dest><xNome>AÇOUGUE SÃO JOÃO</xNome><CNPJ>12345678000195</CNPJ></dest>"
      "</infNFe></NFe></nfeProc>";
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = :X WHERE ID_NOTA_FISCAL IN (95003, 95026)",
      {Variant(xml)});
  data::Query selecao(base.Conn.get());
  selecao.SQL.SetText(
      "SELECT SITUACAO, ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, ARQUIVO_NFE FROM "
      "KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (95003, 95026) ORDER BY ID_NOTA_FISCAL");
  AbreSimulado();

  // No authorised invoice: nothing queued, nothing logged.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'G' WHERE ID_NOTA_FISCAL = 95003");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 95026");
  selecao.Open();
  const size_t linhas = tela->Log().size();
  tela->EnviarEmailTransportadora(selecao);
  EXPECT_EQ(tela->Log().size(), linhas);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO"), "0");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL >= 95001");
  selecao.Close();
  selecao.Open();
  for (int vez = 0; vez < 2; ++vez) {
    tela->EnviarEmailTransportadora(selecao);
    // Three e-mails of load list 500 and one of 400, to each of the two addresses.
    EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE ENVIADO = 0 AND TIPO = 'E' "
                         "AND ID_PROCESSO_NOTIFICACAO = 12 AND REMETENTE = 'fat@empresa.com.br' "
                         "AND CODIGO_EMPRESA = 1 AND TABELA = 'KAPRO_NFE.NOTA_FISCAL'"),
              "8");
  }
  EXPECT_EQ(base.Valor("SELECT ASSUNTO || '|' || DESTINATARIO || '|' || CHAVE FROM "
                       "KAPRO.NOTIFICACAO WHERE ID_NOTIFICACAO = (SELECT MIN(ID_NOTIFICACAO) FROM "
                       "KAPRO.NOTIFICACAO)"),
            "Romaneio 500 placa ABC1D23|a@rio.com.br|95001");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE MENSAGEM LIKE "
                       "'%CONTINUE...'"),
            "4");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO WHERE MENSAGEM LIKE "
                       "'%Nota: 95025%' AND MENSAGEM NOT LIKE '%Nota: 95020%' AND MENSAGEM LIKE "
                       "'%Nota: 95021%'"),
            "2");
  EXPECT_EQ(base.Valor("SELECT MENSAGEM FROM KAPRO.NOTIFICACAO WHERE ASSUNTO = 'Romaneio 400 "
                       "placa XYZ9K87' AND DESTINATARIO = 'b@rio.com.br'"),
            "TRANSPORTES RIO, notas da FRIGORIFICO SUL:\r\n"
            "     Pedido: 102026\r\n"
            "     Nota: 95026\r\n"
            "     Data: 18/12/2026\r\n"
            "     Chave de Acesso: 412595026\r\n"
            "     Peso Bruto: 1250 Kg \r\n"
            "     Valor Total: R$ 312\r\n"
            "\r\n");
  EXPECT_TRUE(LogTem("E-mail do Romaneio (500) enviado para Transportadora (77).", kCorPreto));
  EXPECT_TRUE(LogTem("Envio de email para Transportadora finalizado.", kCorPreto));
  // Only the selected invoices go with their files: the first message of 500 (with 95003) and
  // the one of 400, to both addresses; the XML as stored, byte for byte.
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO_ANEXO A JOIN KAPRO.NOTIFICACAO N "
                       "ON N.ID_NOTIFICACAO = A.ID_NOTIFICACAO WHERE (N.MENSAGEM LIKE "
                       "'%Nota: 95003%' AND A.NOME_ARQUIVO IN ('412595003.xml', "
                       "'412595003.pdf')) OR (N.MENSAGEM LIKE '%Nota: 95026%' AND A.NOME_ARQUIVO "
                       "IN ('412595026.xml', '412595026.pdf'))"),
            "8");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO_ANEXO"), "8");
  const Variant anexo = base.Conn->SelectValue(
      "SELECT ANEXO FROM KAPRO.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO_ANEXO = (SELECT "
      "MIN(ID_NOTIFICACAO_ANEXO) FROM KAPRO.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = "
      "'412595026.xml')",
      {});
  EXPECT_EQ(anexo.AsString(), xml);
}

// "Imprime" on the NF-e list: the authorised note on the chosen printer, the pending one named;
// in PDF mode the DANFEs merged and printed here, a pending note left to the conference report
// and named nowhere. "Preview" opens the merged DANFEs and shows the pending one's conference
// copy; a cancelled note without the company's stamp is refused.
TEST_F(Nativo, ImpressaoEPreviewDaListaNFe) {
  AbreSimulado("[Roteiro]\n" + kChave4201 + "=autorizada\n");
  Marca({4201});
  tela->gerenciaEnvioNFe(tela->selecionarNFe());
  ASSERT_EQ(Coluna("SITUACAO", 4201), "A");
  tela->FNomeImpressora = "Expedicao";
  const std::string naoImpressos =
      "Os Documentos 4202 não serão impressos pois não se encontram Autorizados, Cancelados ou "
      "Denegados!";
  using Impresso = std::pair<std::string, std::string>;
  Marca({4201, 4202});
  tela->imprimeFacade();
  EXPECT_EQ(Simulado().Impressos(), std::vector<Impresso>{Impresso(kChave4201, "Expedicao")});
  EXPECT_EQ(dialogs.Messages().back().text,
            naoImpressos + "\rOS outros Documentos Selecionados foram impressos!");
  Marca({});
  EXPECT_THROW(tela->imprimeFacade(), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text, "Nenhum Documento Selecionado para ser Impresso!");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());

  database::testing::ParametrosVendas(*base.Conn, 1, "IMPRIME_DOCUMENTO_PDF", "1");
  Marca({4201, 4202});
  tela->imprimeFacade();
  ASSERT_EQ(dialogs.printed.size(), 1u);
  EXPECT_EQ(fs::path(dialogs.printed[0]).filename().string().substr(0, 5), "Danfe");
  EXPECT_EQ(ReadFileBytes(dialogs.printed[0]).substr(0, 5), "%PDF-");
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");
  Marca({4202});
  tela->imprimeFacade();
  EXPECT_EQ(dialogs.printed.size(), 1u);
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");

  std::vector<std::string> paginas;
  ui::ModalRunner modal;
  modal.SetFallback([&paginas](QWidget* janela) {
    paginas.push_back(janela->windowTitle().toStdString());
    ui::CloseWindow(janela);
  });
  Marca({4201, 4202});
  tela->btnPreview->click();
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(fs::path(dialogs.opened[0]).filename().string().substr(0, 5), "Danfe");
  EXPECT_EQ(paginas, std::vector<std::string>{"DANFE Conferência"});
  EXPECT_TRUE(LogTem("Realizando download da NF-e 4201 ...", kCorPreto));

  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 4202");
  Marca({4202});
  EXPECT_THROW(tela->previewNFe(), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text,
            "ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!");
  EXPECT_EQ(paginas.size(), 1u);
  // With the company's stamp the cancelled note counts as printed: its stamped copy.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET IMPRIME_DOCUMENTO_PDF = 0, NFE_TARJA_CANCELADA = 1");
  tela->imprimeFacade();
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");
  EXPECT_EQ(Simulado().Impressos().size(), 1u);
}

// The manager over notes in every situation (typing, rejected, processing, authorised, denied,
// EPEC, cancelled) with the service status read: it fits the 1366 x 768 screen without
// scrolling and cuts no control; its picture is kept as kapro_F_eDoc_Nativo.png.
TEST_F(Nativo, CabeNaTelaComNotasEmCadaSituacao) {
  const std::pair<int, const char*> situacoes[] = {{4202, "R"}, {4205, "G"}, {4207, "C"}};
  for (const auto& [id, situacao] : situacoes)
    base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL = :ID",
                       {Variant(situacao), Variant(id)});
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', FORMA_EMISSAO = 4 WHERE ID_NOTA_FISCAL = "
      "4206");  // 4201 typing, 4203 processing, 4204 authorised as the demo has them
  AbreSimulado();
  tela->Show();  // sized to the screen, as the host shows it
  tela->atualizarStatusServico();
  EXPECT_EQ(tela->findChild<QWidget*>("FormScroll"), nullptr);
  EXPECT_EQ(ui::CutControls(tela.get()), std::vector<std::string>{});
  EXPECT_LE(tela->frameGeometry().height(), 768);
  const auto arquivo = fs::path(PastaTemporariaPrivada()) / "kapro_F_eDoc_Nativo.png";
  EXPECT_TRUE(tela->grab().save(QString::fromStdString(arquivo.string())));
}

}  // namespace
}  // namespace kapro::teste
