// An inbound invoice imported through the DF-e distribution, opened by the inbound-invoice
// screen: its own tab with print, preview and XML export only, the XML the distribution stored
// saved where the user says, and its DANFE drawn by the (simulated) NF-e component and opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/textfile.h"
#include "edoc/U_eDoc_Nativo.h"
#include "tests/collection/servico_falso.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;

// An NF-e access key is 44 digits. This one carries the issuer's CNPJ 99888777000166, model 55,
// series 001 and number 000008123, so it agrees with the invoice row and with the XML below.
const std::string kChave = "35251299888777000166550010000081231108123012";
// Built from kChave, so it must stay below it: strings at namespace scope in one file are
// initialised in the order they are defined.
const std::string kXml = "<nfeProc><NFe><infNFe Id=\"NFe" + kChave +
                         "\"><ide><nNF>8123</nNF><serie>1</serie></ide><emit><xNome>FRIGORIFICO "
                         "VALE VERDE LTDA</xNome></emit><total><ICMSTot><vNF>4210.00</vNF>"
                         "</ICMSTot></total></infNFe></NFe></nfeProc>";

// Fixture with one imported, closed NF-e (9301) of company 1 and a manager prepared to open it. No
// XML is stored at first, so each test decides when the document becomes available.
class DocumentoDestinado : public ::testing::Test {
 protected:
  // The fixture holds a widget as a member, and Qt needs its application object before any widget
  // is built.
  static void SetUpTestSuite() { EnsureQtApp(); }
  // Members are initialised in declaration order, so both environment variables are set, from
  // base's folder, before tela is built.
  DocumentoDestinado()
      : configuracao("KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string()),
        temporario("TMPDIR", base.Pasta.string()) {
    fs::create_directories(base.Pasta / "componentes");
    // Just the NF-e component gets a configuration here. The CT-e test depends on cteConfig.ini
    // being absent until it writes the file itself.
    WriteFileBytes(base.Pasta / "componentes" / "nfeConfig.ini",
                   "[Componente]\nImplementacao=Simulado\nAmbiente=1\n");
    // The user's right to company 1 is part of the setup because a document of a company outside
    // the user's rights is not offered for management.
    for (const char* sql :
         {"INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 1)",
          "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (9301, "
          "'FRIGORIFICO VALE VERDE LTDA')"})
      base.Conn->ExecSQL(sql);
    // The tests vary this row: IMPORTADA, SITUACAO, ESPECIE and CODIGO_EMPRESA each change the
    // outcome. Several of their updates have no WHERE and so touch the whole table.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, VALOR_TOTAL, ID_NOTA_FISCAL, "
        "CHAVE_ACESSO_NFE, IMPORTADA, ESPECIE, SITUACAO, USUARIO) VALUES (9301, 1, 9301, '8123', "
        "'1', TO_DATE('17/12/2025', 'DD/MM/YYYY'), 4210, 9301, :CHAVE, 1, 'NFe', 'F', 'DEMO')",
        {Variant(kChave)});
    // Tells the manager which screen opened it. With an empty identifier the same invoice gives no
    // document, as SemDocumentoParaGerenciar checks.
    tela.fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
    // Runs last because the ini file is written in this body, when tela and its component already
    // exist.
    edoc::configurarNFe(*tela.spdNFe);
  }
  // Kept out of the constructor so that a test can first see the behaviour with no stored XML.
  // ARQUIVO_ZIP_NOME has no extension; the export adds ".xml" to it.
  void GuardaXml() {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ARQUIVO_XML, ARQUIVO_ZIP_NOME) "
        "VALUES (1, :CHAVE, :XML, :NOME)",
        {Variant(kChave), Variant(kXml), Variant(kChave + "-procNFe")});
  }
  // Text and colour must both match exactly. An EXPECT_FALSE with the wrong colour therefore
  // passes even when the line is in the log, so copy the colour from the matching positive check.
  bool LogTem(const std::string& texto, int cor) {
    for (const auto& l : tela.Log())
      if (l.Texto == texto && l.Cor == cor) return true;
    return false;
  }

  // Declared first because the members below use its folder and connection; being destroyed last,
  // it also outlives tela.
  BaseEdoc base;
  VariavelAmbiente configuracao, temporario;
  // Must come before scoped, which is built from it, and before tela, so the recorder is in place
  // for the manager's whole life.
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  TF_eDoc_Nativo tela{*base.Conn};
};

TEST_F(DocumentoDestinado, AbaDoDocumentoRecebido) {
  ASSERT_TRUE(tela.PreparaNFe(9301));
  ASSERT_TRUE(tela.DocumentoDestinado());
  const int aba = tela.PageControl1->indexOf(tela.TabSheetDFe);
  EXPECT_TRUE(tela.PageControl1->isTabVisible(aba));
  EXPECT_EQ(tela.PageControl1->tabText(aba).toStdString(), " NFe ");
  EXPECT_FALSE(tela.PageControl1->isTabVisible(tela.PageControl1->indexOf(tela.TabSheetNFe)));
  EXPECT_EQ(tela.LblDanfeDacte->text().toStdString(), "DANFE");
  // isHidden() tells whether the button itself was hidden. isVisible() would also be false merely
  // because the window is not shown, and would prove nothing here.
  for (ui::Button* b : {tela.btnEnvia, tela.btnResolve, tela.btnCancela, tela.btnInutiliza,
                        tela.btnReenviaEmail, tela.btnDocumentos})
    EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
  EXPECT_TRUE(tela.btnImprime->isEnabled());
  EXPECT_TRUE(tela.btnPreview->isEnabled());
  EXPECT_FALSE(tela.comboModo->isEnabled());
  const data::Query& q = tela.Q_NotasDestinadas;
  EXPECT_EQ(q.FieldByName("NOME_EMITENTE").AsString(), "FRIGORIFICO VALE VERDE LTDA");
  // The query delivers the situation as text: the row's 'F' arrives as "Fechada".
  EXPECT_EQ(q.FieldByName("SITUACAO_NOTA").AsString(), "Fechada");
  EXPECT_EQ(q.FieldByName("MODO").AsString(), "Importação DFe");

  // An own NF-e afterwards gets its operations back, print and preview still on.
  ASSERT_TRUE(tela.PreparaNFe(4204));
  // The identifier still names the inbound screen, so it alone does not turn a note into a
  // received document.
  EXPECT_FALSE(tela.DocumentoDestinado());
  EXPECT_FALSE(tela.btnEnvia->isHidden());
  EXPECT_TRUE(tela.btnImprime->isEnabled());
  EXPECT_TRUE(tela.comboModo->isEnabled());
}

// Not opened by the inbound-invoice screen, not imported, or of a company the user may not work
// with: there is nothing to manage.
TEST_F(DocumentoDestinado, SemDocumentoParaGerenciar) {
  // One reason for finding nothing: who opened the manager, and the change made to the invoice row
  // beforehand.
  struct Caso {
    const char* Identificador;
    const char* Ajuste;
  };
  // The cases share one row and run in order, so each sets IMPORTADA itself: the second leaves 0
  // and the third puts back 1. The company change comes last because nothing restores it.
  for (const Caso& c : std::vector<Caso>{
           {"", "UPDATE KAPRO_MAT.NOTA_ENTRADA SET IMPORTADA = 1"},
           {"Ex_F_Nota_Entrada_Novo", "UPDATE KAPRO_MAT.NOTA_ENTRADA SET IMPORTADA = 0"},
           {"Ex_F_Nota_Entrada_Novo",
            "UPDATE KAPRO_MAT.NOTA_ENTRADA SET IMPORTADA = 1, CODIGO_EMPRESA = 2"}}) {
    base.Conn->ExecSQL(c.Ajuste);
    tela.fncSetIdentificador(c.Identificador);
    // Messages pile up over the cases, so each one is measured against the count before its own
    // call.
    const size_t antes = dialogs.Messages().size();
    const TNFe fe = tela.gerenciarNFe(9301);
    EXPECT_EQ(fe.id_nota, 0) << c.Ajuste;
    ASSERT_EQ(dialogs.Messages().size(), antes + 1) << c.Ajuste;
    EXPECT_EQ(dialogs.Messages().back().text,
              "Não foi encontrado nenhum documento eletrônico a ser gerenciado");
  }
}

TEST_F(DocumentoDestinado, ExportaOXmlArmazenado) {
  ASSERT_TRUE(tela.PreparaNFe(9301));
  // The XML is looked up at the click, not in PreparaNFe: after GuardaXml the same prepared screen
  // exports it without being prepared again.
  tela.btnExportaXml->click();
  EXPECT_TRUE(LogTem("Documento eletrônico ainda não disponibilizado pela Sefaz...", kCorVermelho));
  EXPECT_TRUE(dialogs.All().empty());

  GuardaXml();
  const fs::path arquivo = base.Pasta / "exportado.xml";
  // Two answers are queued: the path serves the next export, and the nullopt cancels the one after
  // it.
  dialogs.AnswerFile(arquivo.string()).AnswerFile(std::nullopt);
  tela.btnExportaXml->click();
  ASSERT_EQ(dialogs.All().size(), 1u);
  EXPECT_EQ(dialogs.All()[0].file.fileName, kChave + "-procNFe.xml");
  EXPECT_EQ(dialogs.All()[0].file.filter, "Xml Files (.xml)|.xml");
  // Compared byte for byte, so the export may not reformat or re-encode the stored XML.
  EXPECT_EQ(ReadFileBytes(arquivo), kXml);
  EXPECT_TRUE(LogTem("Documento eletrônico salvo na pasta selecionada...", kCorVerde));
  // Each export starts on an empty log.
  EXPECT_FALSE(
      LogTem("Documento eletrônico ainda não disponibilizado pela Sefaz...", kCorVermelho));
  // A cancelled save dialog writes nothing and says nothing was saved.
  tela.LimpaLog();
  tela.btnExportaXml->click();
  EXPECT_FALSE(LogTem("Documento eletrônico salvo na pasta selecionada...", kCorVerde));
  EXPECT_TRUE(tela.btnExportaXml->isEnabled());
}

// The DANFE of a closed received NF-e is drawn from the stored XML and opened; one not closed
// is not downloaded, and one without a stored XML is refused.
TEST_F(DocumentoDestinado, VisualizaODanfe) {
  ASSERT_TRUE(tela.PreparaNFe(9301));
  // Without a stored XML the preview refuses with a message box, whereas the export above writes a
  // red log line and shows no dialog.
  tela.btnPreview->click();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Nenhum Documento Selecionado para ser Impresso!");
  EXPECT_TRUE(dialogs.opened.empty());

  GuardaXml();
  // In this mode the print button also ends in an opened PDF, so it is checked like a preview.
  tela.btnImprime->click();
  EXPECT_TRUE(LogTem("Buscando documentos eletrônicos...", kCorPreto));
  EXPECT_TRUE(LogTem("Realizando download da NF-e 8123 ...", kCorPreto));
  // This line is black for an NF-e but green for a CT-e and in server mode; LogTem compares the
  // colour, so the expectations cannot be shared.
  EXPECT_TRUE(LogTem("Donwload realizado com sucesso, abrindo arquivo ...", kCorPreto));
  ASSERT_EQ(dialogs.opened.size(), 1u);
  const fs::path aberto = dialogs.opened[0];
  EXPECT_EQ(aberto.filename().string().substr(0, 5), "Danfe");
  EXPECT_EQ(ReadFileBytes(aberto).substr(0, 5), "%PDF-");
  EXPECT_TRUE(tela.btnPreview->isEnabled());

  // The XML stays stored, so the situation alone is what stops the download. The count of opened
  // files remains 1, from the print above.
  base.Conn->ExecSQL("UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'A'");
  ASSERT_TRUE(tela.PreparaNFe(9301));
  tela.btnPreview->click();
  EXPECT_FALSE(LogTem("Realizando download da NF-e 8123 ...", kCorPreto));
  EXPECT_EQ(dialogs.opened.size(), 1u);
}

// A received CT-e: its DACTE drawn by the CT-e component from the stored XML and opened; without
// the CT-e component the log says so and nothing opens.
TEST_F(DocumentoDestinado, VisualizaODacteDeUmCTeRecebido) {
  // Same layout as kChave, with model 57 for a CT-e and number 000007701.
  const std::string chave = "35251299888777000166570010000077011000770112";
  const std::string xml =
      "<cteProc><CTe><infCte Id=\"CTe" + chave +
      "\"><ide><nCT>7701</nCT><serie>1</serie><dhEmi>2025-12-17T08:00:00-03:00</dhEmi></ide>"
      "<emit><CNPJ>99888777000166</CNPJ><xNome>TRANSPORTES RAPIDO SUL</xNome></emit>"
      "<rem><xNome>FRIGORIFICO VALE VERDE LTDA</xNome></rem><dest><xNome>FRIGORIFICO "
      "DEMONSTRACAO LTDA</xNome></dest><vPrest><vTPrest>850.00</vTPrest></vPrest></infCte>"
      "</CTe><protCTe><infProt><nProt>135250000077011</nProt></infProt></protCTe></cteProc>";
  // Turns the fixture's invoice into a CT-e instead of adding another. ESPECIE decides the DACTE
  // label and which component draws the document.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ESPECIE = 'CTe', NOTA_ENTRADA = '7701', "
      "CHAVE_ACESSO_NFE = :CHAVE",
      {Variant(chave)});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ARQUIVO_XML, ARQUIVO_ZIP_NOME) "
      "VALUES (1, :CHAVE, :XML, :NOME)",
      {Variant(chave), Variant(xml), Variant(chave + "-procCTe")});
  ASSERT_TRUE(tela.PreparaNFe(9301));
  EXPECT_EQ(tela.LblDanfeDacte->text().toStdString(), "DACTE");

  // The missing component is noticed after the download line is logged, so that line and the red
  // warning both appear.
  tela.btnPreview->click();
  EXPECT_TRUE(LogTem("Realizando download da CT-e 7701 ...", kCorPreto));
  EXPECT_TRUE(dialogs.opened.empty());
  // The warning is matched by its beginning, which leaves the rest of its text free to change.
  bool avisou = false;
  for (const auto& l : tela.Log())
    avisou = avisou || (l.Cor == kCorVermelho &&
                        l.Texto.starts_with("O componente fiscal de CT-e não está disponível"));
  EXPECT_TRUE(avisou);

  // From here the component is available. It has to be configured explicitly, since the
  // constructor did so for NF-e alone.
  WriteFileBytes(base.Pasta / "componentes" / "cteConfig.ini",
                 "[Componente]\nImplementacao=Simulado\nAmbiente=1\n");
  edoc::configurarCTe(*tela.spdCTe);
  ASSERT_TRUE(tela.PreparaNFe(9301));
  tela.btnPreview->click();
  EXPECT_TRUE(LogTem("Donwload realizado com sucesso, abrindo arquivo ...", kCorVerde));
  ASSERT_EQ(dialogs.opened.size(), 1u);
  const fs::path aberto = dialogs.opened[0];
  EXPECT_EQ(aberto.filename().string().substr(0, 6), "Dactes");
  EXPECT_EQ(ReadFileBytes(aberto).substr(0, 5), "%PDF-");
}

// The server-mode manager asks the e-document server for the received document: its PDF
// downloaded and opened as "Danfe" + time stamp, or the print on the user's printer; an exception
// answer is logged in red and nothing opens.
TEST_F(DocumentoDestinado, ServidorVisualizaEImprime) {
  ServicoFalso fake;
  const std::string endereco = fake.Endereco();
  // The port is what follows the last colon: an address ending in ":40123" gives 40123. Searching
  // from the end skips a colon in the scheme.
  base.ApontaServidor(std::stoi(endereco.substr(endereco.rfind(':') + 1)));
  TF_eDoc servidor(*base.Conn);
  servidor.fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
  GuardaXml();
  base.Conn->Commit();
  ASSERT_TRUE(servidor.PreparaNFe(9301));
  // LogTem reads the log of the fixture's tela, while this test drives a manager of its own.
  const auto logTem = [&servidor](const std::string& texto, int cor) {
    for (const auto& l : servidor.Log())
      if (l.Texto == texto && l.Cor == cor) return true;
    return false;
  };
  // A preview takes two requests: the print route answers with an address, and the PDF is then
  // fetched from there.
  fake.Responde("GET", "/ManagerAPIWeb/nfe/imprime", {200, endereco + "/pdf/" + kChave});
  fake.Responde("GET", "/pdf/", {200, "%PDF-1.4 danfe"});
  servidor.btnPreview->click();
  const auto pedidos = fake.Pedidos();
  ASSERT_FALSE(pedidos.empty());
  EXPECT_EQ(pedidos[0].Caminho, "/ManagerAPIWeb/nfe/imprime");
  // Alvo includes the query string, Caminho does not. The key, the url flag and the PDF mode are
  // all pinned here.
  EXPECT_EQ(pedidos[0].Alvo,
            "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + kChave + "&url=1&ModoImpressao=PDF");
  EXPECT_TRUE(logTem("Buscando documento eletrônico...", kCorPreto));
  EXPECT_TRUE(logTem("Realizando download da NF-e 8123 ...", kCorPreto));
  EXPECT_TRUE(logTem("Donwload realizado com sucesso, abrindo arquivo ...", kCorVerde));
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(fs::path(dialogs.opened[0]).filename().string().substr(0, 5), "Danfe");
  EXPECT_EQ(ReadFileBytes(dialogs.opened[0]).substr(0, 5), "%PDF-");

  // Replaces the earlier answer of the same route. Printing on the server returns a status text
  // instead of an address, so no file is downloaded.
  fake.Responde("GET", "/ManagerAPIWeb/nfe/imprime", {200, "OK|Documento impresso"});
  servidor.btnImprime->click();
  const auto impressao = fake.Pedidos().back();
  EXPECT_EQ(impressao.Caminho, "/ManagerAPIWeb/nfe/imprime");
  EXPECT_TRUE(impressao.Alvo.ends_with("&ModoImpressao=Impressora&quantidade=1&Url=0"))
      << impressao.Alvo;
  EXPECT_EQ(dialogs.Messages().back().text, "Documento impresso na impressora padrão!");

  // The failure arrives with HTTP status 200, so the manager has to recognise it from the
  // "EXCEPTION|" text and not from the status.
  fake.Responde("GET", "/ManagerAPIWeb/nfe/imprime",
                {200, "EXCEPTION|EspdManException|Documento não encontrado"});
  servidor.btnPreview->click();
  EXPECT_TRUE(logTem("EXCEPTION|EspdManException|Documento não encontrado", kCorVermelho));
  EXPECT_EQ(dialogs.opened.size(), 1u);
}

// The received document of another company than the session's is asked of its own company's
// e-document server.
TEST_F(DocumentoDestinado, ServidorDaEmpresaDoDocumento) {
  ServicoFalso fake;
  const std::string endereco = fake.Endereco();
  base.ApontaServidor(1);  // the session company's server: nobody answers there
  // Company 97 needs the user's right as well, or the invoice moved to it would not be found at
  // all.
  for (const char* sql :
       {"INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (97, 'FILIAL')",
        "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 97)",
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET CODIGO_EMPRESA = 97 WHERE SEQUENCIAL_NOTA_ENTRADA = "
        "9301"})
    base.Conn->ExecSQL(sql);
  // Copies company 1's parameters and changes just the port to the fake server's, so the port
  // decides which server is asked.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, XML_GRUPO, "
      "XML_USUARIO, XML_SENHA, EDOC_DELIMITADOR) SELECT 97, XML_HOST, :P, XML_GRUPO, XML_USUARIO, "
      "XML_SENHA, EDOC_DELIMITADOR FROM KAPRO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1",
      {Variant(std::stoi(endereco.substr(endereco.rfind(':') + 1)))});
  TF_eDoc servidor(*base.Conn);
  servidor.fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
  base.Conn->Commit();
  ASSERT_TRUE(servidor.PreparaNFe(9301));
  fake.Responde("GET", "/ManagerAPIWeb/nfe/imprime", {200, "OK|Documento impresso"});
  servidor.btnImprime->click();
  const auto pedidos = fake.Pedidos();
  // Exactly one request: printing has no PDF to fetch, and had the session company's server been
  // asked, the fake would have received none.
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Caminho, "/ManagerAPIWeb/nfe/imprime");
  EXPECT_EQ(dialogs.Messages().back().text, "Documento impresso na impressora padrão!");
}

}  // namespace
}  // namespace kapro::teste
