// The native manager's service invoices through the local e-document server: the general
// layout's batch (print data, taxes, printer and e-mail lines) against its golden file, the
// consult rows read by the fields they ask for, Birigui's layout with its service lines, its
// invoices only when there are several, and the company's city named to the resolve, and the
// native tab's print and preview from the server's PDFs.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "core/textfile.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
#include "edoc/nfse_nativo.h"
#include "edoc/prompts_edoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

// Drives the native manager's service-invoice code against a local server and a seeded database,
// and checks the outcome from three sides. SetUp seeds two notes in typing, and each test then
// sends them, either through a TNFSeNativo built by Nfse() or through the TF_eDoc_Nativo form. A
// send passes from the note's rows to a request at the server, and the answers come back into the
// note's columns. Valor reads those columns, Pedidos reads what the server received, and Log reads
// the lines the callback collected. Tests that check one operation after another clear the
// server's requests or the log in between, since both pile up.
class NfseNativo : public ::testing::Test {
 protected:
  // The native manager's NFS-e tab over the service invoices of note 7601.
  bool AbreAbaNfse(TF_eDoc_Nativo& tela) {
    // The list under key 10 is emptied first, so that the tab opens over 7601 alone. Tests that
    // need both notes fill the list themselves instead of calling this.
    LimpaClausulaIn(*base.Conn, 10);
    InsereClausulaIn(*base.Conn, 10, Variant(7601));
    return tela.PreparaNFSe(10);
  }

  void SetUp() override {
    // The port comes from the running server, so nothing here depends on a fixed number; the same
    // port goes to the client at the end of SetUp.
    base.ApontaServidor(servidor.Porta());
    db::Connection& c = *base.Conn;
    c.ExecSQL(
        "UPDATE KAPRO_FIS.EMPRESA SET INSCRICAO_MUNICIPAL = '4455667' WHERE "
        "CODIGO_EMPRESA = 1");
    // TheNativeTab expects "Produção" on its label under this value. The Birigui test changes it
    // to 2, and its lines then carry 555555 as the issuer's registration, not the 4455667 stored
    // above.
    c.ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1");
    // Rows the assertions lean on: the recipient has two 'FA' addresses, so mailing both notes
    // gives four requests. The client's billing address differs from its street address, which
    // shows which of the two reaches EndCobranca. The recipient lives in LINS while Birigui has
    // its own IBGE code, so CodigoCidade=3506508 can only be the company's city.
    for (const char* sql : {
             "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
             "VALUES (7601, 'Campinas', 'SP', 3509502)",
             "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
             "VALUES (7602, 'LINS', 'SP', 3527108)",
             "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
             "VALUES (7603, 'BIRIGUI', 'SP', 3506508)",
             "INSERT INTO KAPRO_FIS.PAIS (ID_PAIS, CODIGO_PAIS, NOME) VALUES (7601, '1058', "
             "'BRASIL')",
             "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, "
             "RG_INSCRICAO, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, FONE, ID_PAIS, "
             "INSCRICAO_MUNICIPAL) VALUES (7601, 'FRIGORIFICO CLIENTE LTDA', '12345678000195', "
             "'J', '417000111', 'RUA DAS PALMEIRAS', '100', 'CENTRO', '16400-000', 'LINS', "
             "'(14) 3555-1234', 7601, '88776655')",
             "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, "
             "EMAIL) VALUES (7601, 7601, 'FA', 'fiscal@cliente.com.br')",
             "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, "
             "EMAIL) VALUES (7602, 7601, 'FA', 'compras@cliente.com.br')",
             "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, "
             "ENDERECO_COBRANCA) VALUES (7601, 'FRIGORIFICO CLIENTE LTDA', 'RUA DAS PALMEIRAS', "
             "'RUA DA COBRANCA, 50')",
         })
      c.ExecSQL(sql);
    // 7601: two services and two titles; 7602: one service and one title.
    for (int id : {7601, 7602}) {
      // The document number is the id less 7100: note 7601 is RPS 501 and note 7602 is RPS 502.
      // Requests, log lines and PDF names use the number, while idIntegracao and the server's own
      // lookup use the id.
      c.ExecSQL(
          "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
          "SERIE, SITUACAO, ID_ENTIDADE_DEST, NOME_DEST, DATA_EMISSAO, VALOR_TOTAL) VALUES (:ID, "
          "1, :N, '1', 'D', 7601, 'FRIGORIFICO CLIENTE LTDA', TO_DATE('18/12/2026', "
          "'DD/MM/YYYY'), 500)",
          {Variant(id), Variant(id - 7100)});
      // The outgoing note takes the same key as its invoice, so the items and titles below can
      // attach to 7601 or 7602 directly. A name repeated in the statement takes one value: :ID
      // appears twice but is bound once.
      c.ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
          "ID_NOTA_FISCAL, UF, CODIGO_ATIVIDADE_SERVICO, OBSERVACOES_CORPO) VALUES (:ID, 1, :N, "
          ":ID, 'SP', 1401, 'SERVICO PRESTADO NA PLANTA DE LINS')",
          {Variant(id), Variant(std::to_string(id - 7100))});
    }
    // The line total is derived, so quantity and unit price must add up to the note's 500: 10 x 40
    // + 2 x 50 for 7601, and 4 x 125 for 7602. The INSS rate is 11 on each item, which gives the
    // 55.00 that TheNativeTab looks for. A null basePis leaves the PIS base unset.
    const auto item = [&c](int seq, int nota, const char* descricao, double qtd, double unitario,
                           const Variant& basePis, double iss) {
      c.ExecSQL(
          "INSERT INTO KAPRO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, "
          "SEQUENCIAL_NOTA_SAIDA, TIPO, DESCRICAO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
          "INSS, IRRF, CSLL, ISS, ALIQUOTA_PERCENTUAL_PIS, ALIQUOTA_PERCENTUAL_COFINS, "
          "BASE_CALCULO_PIS, CODIGO_NATUREZA_OPERACAO) VALUES (:S, :N, 'S', :D, :Q, :U, :T, 11, "
          "1.5, 1, :ISS, 1.65, 7.6, :B, 5933)",
          {Variant(seq), Variant(nota), Variant(std::string(descricao)), Variant(qtd),
           Variant(unitario), Variant(qtd * unitario), Variant(iss), basePis});
    };
    // Note 7601 mixes an item without a PIS base and one with it, and two ISS rates, so its golden
    // file covers both cases in one batch.
    item(7601, 7601, "ABATE E DESOSSA DE BOVINOS", 10, 40, Variant::Null(), 2);
    item(7602, 7601, "TRANSPORTE INTERNO DE CARCACAS", 2, 50, Variant(100.0), 5);
    item(7603, 7602, "ARMAZENAGEM FRIGORIFICADA", 4, 125, Variant::Null(), 3);
    // Writes the title and the row that ties it to the outgoing note, both under the same
    // sequence. Without the second row the title would exist but belong to no note.
    const auto titulo = [&c](int seq, int nota, const char* numero, const char* vencimento,
                             double valor) {
      c.ExecSQL(
          "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
          "VALUES (:S, 1, 7601, :NUM, 'DM', TO_DATE('18/12/2026', 'DD/MM/YYYY'), TO_DATE(:V, "
          "'DD/MM/YYYY'), :VAL)",
          {Variant(seq), Variant(std::string(numero)), Variant(std::string(vencimento)),
           Variant(valor)});
      c.ExecSQL(
          "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
          "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (:S, :S, :N)",
          {Variant(seq), Variant(nota)});
    };
    // The number of titles is what matters here: 7601 has two of 250 and gets invoice groups in
    // Birigui's layout, while 7602 has a single one of 500 and gets none.
    titulo(7601, 7601, "501-1", "18/01/2027", 250);
    titulo(7602, 7601, "501-2", "18/02/2027", 250);
    titulo(7603, 7602, "502-1", "18/01/2027", 500);
    // Ties the connected database user to entity 7690, the owner of the preferences row inserted
    // next. This is an update, so it relies on an employee row for that user being there already.
    c.ExecSQL(
        "UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 7690 WHERE UPPER(USERNAME) = UPPER(:U)",
        {Variant(UsuarioBanco(c))});
    c.ExecSQL(
        "INSERT INTO KAPRO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, "
        "IMPRESSORA, ID_ENTIDADE) VALUES (7601, 2, 'EXPEDICAO', 7690)");
    // Closes the seeding transaction, so a rollback in the code under test cannot take these rows
    // with it.
    c.Commit();
    // Used by the tests that build TNFSeNativo directly or post to the server themselves; the
    // forms receive just the connection. The CNPJ given here is the one the cancellation test
    // repeats in its own request.
    cliente.Configura({"127.0.0.1", std::to_string(servidor.Porta()), "GRUPO 1", "edoc", "senha",
                       "|", "11222333000181", 2000, 5000});
  }
  // The column name is pasted into the SQL text as it stands, so pass constants, not data.
  std::string Valor(const std::string& coluna, int id) {
    return base.Valor("SELECT " + coluna +
                      " FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " + std::to_string(id));
  }
  std::string Log() const {
    std::string texto;
    for (const auto& [linha, cor] : log) texto += linha + "\n";
    return texto;
  }
  // The city decides the layout: "CAMPINAS" gives the general one and "BIRIGUI" its own. The
  // callback holds a pointer to the fixture and appends to log, so the returned object must not
  // outlive the test.
  TNFSeNativo Nfse(const std::string& cidade) {
    return TNFSeNativo(*base.Conn, cliente, cidade,
                       [this](const std::string& t, int cor) { log.emplace_back(t, cor); });
  }
  // Returns copies in the order the server lists them, matched on the exact path. It is a
  // snapshot: requests made afterwards need a new call.
  std::vector<ServidorEdocLocal::Pedido> Pedidos(const std::string& caminho) {
    std::vector<ServidorEdocLocal::Pedido> lista;
    for (const auto& p : servidor.Pedidos())
      if (p.Caminho == caminho) lista.push_back(p);
    return lista;
  }

  // Members are built in this order and destroyed in reverse, so the server is there before the
  // database and client that point to it and outlives them both.
  ServidorEdocLocal servidor;
  BaseEdoc base;
  edoc::ClienteEdoc cliente;
  std::vector<std::pair<std::string, int>> log;
};

TEST_F(NfseNativo, GeneralLayoutSentAndConsulted) {
  TNFSeNativo nfse = Nfse("CAMPINAS");
  nfse.gerenciaEnvioNFSe({7601});
  const auto envios = Pedidos("/ManagerAPIWeb/nfse/envia");
  ASSERT_EQ(envios.size(), 1u);
  const std::string lote = envios[0].Campo("arquivo");
  // The batch ends in a line break; its two characters are cut off so that splitting does not add
  // an empty last line the golden file lacks.
  EXPECT_EQ(edoc::Campos(lote.substr(0, lote.size() - 2), "\r\n"),
            LinhasGolden("nfse_rps_7601.tx2"));
  // The text kept on the note is its own RPS, starting at INCLUIRRPS; the twelve characters are
  // that word's ten plus the line break.
  EXPECT_EQ(Valor("ARQUIVO_TX2", 7601).substr(0, 12), "INCLUIRRPS\r\n");

  // The consult row read by its own fields: protocol, authorisation date and number in place.
  EXPECT_EQ(Valor("SITUACAO", 7601), "A");
  EXPECT_FALSE(Valor("NUMERO_PROTOCOLO", 7601).empty());
  EXPECT_FALSE(Valor("DATA_AUTORIZACAO", 7601).empty());
  EXPECT_NE(Log().find("NFS-e: 501 : Autorizado o uso da NF-e"), std::string::npos) << Log();
  const auto resolucoes = Pedidos("/ManagerAPIWeb/nfse/resolve");
  ASSERT_EQ(resolucoes.size(), 1u);
  EXPECT_NE(resolucoes[0].Corpo.find("NomeCidade=CAMPINAS"), std::string::npos);
}

// An RPS found cancelled at the server by the resolve: its result line carries its code, in
// black, as the native manager writes a cancelled note's.
TEST_F(NfseNativo, CancelledAtTheServerLogsItsCodeInBlack) {
  TNFSeNativo nfse = Nfse("CAMPINAS");
  nfse.gerenciaEnvioNFSe({7601});
  ASSERT_EQ(Valor("SITUACAO", 7601), "A");
  // Cancelled straight at the server, past the manager, so the database still shows the note as
  // authorised. The request names the RPS, 501 series 1, while the check below looks it up by
  // integration id 7601.
  const std::string resposta =
      cliente.Post("/ManagerAPIWeb/nfse/cancela",
                   {{"CNPJ", "11222333000181"}, {"NumRPS", "501"}, {"SerieRPS", "1"}});
  ASSERT_EQ(servidor.SituacaoNfse("7601"), "CANCELADA") << resposta;
  // Back in processing, so that the 'C' read afterwards has to come from the resolve. The log is
  // cleared for the same reason: lines from the send must not satisfy the search below.
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 7601");
  base.Conn->Commit();
  log.clear();
  nfse.gerenciaResolucaoNFSe({7601});
  EXPECT_EQ(Valor("SITUACAO", 7601), "C");
  bool linha = false;
  for (const auto& [texto, cor] : log)
    linha = linha || (texto.starts_with("NFS-e: 501 : Código ") && cor == 0);
  EXPECT_TRUE(linha) << Log();
}

// Builds the lines of both notes without sending them, to compare two titles with one, and
// afterwards sends 7602 along the rejection path.
TEST_F(NfseNativo, BiriguiLayoutAndTheCompanysCity) {
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 2");
  base.Conn->ExecSQL("UPDATE KAPRO.USUARIO_PREFERENCIAS SET UTILIZA_IMPRESSAO_EDOC = 1");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET CIDADE = 'BIRIGUI' WHERE CODIGO_EMPRESA = 1");
  base.Conn->Commit();
  TNFSeNativo nfse = Nfse("BIRIGUI");
  const std::vector<std::string> varias = nfse.gerarNFSe(7601);
  const std::vector<std::string> uma = nfse.gerarNFSe(7602);
  const auto conta = [](const std::vector<std::string>& l, const std::string& s) {
    return std::count(l.begin(), l.end(), s);
  };
  // Invoices only with more than one title; a service group per item; no printer line.
  EXPECT_EQ(conta(varias, "INCLUIRFATURA"), 2);
  EXPECT_EQ(conta(uma, "INCLUIRFATURA"), 0);
  EXPECT_EQ(conta(varias, "INCLUIRSERVICO"), 2);
  for (const std::string& l : varias) EXPECT_FALSE(l.starts_with("IMPRESSORA=")) << l;
  const std::vector<std::string> esperadas = {"INCLUIRRPS",
                                              "Numerort=502",
                                              "codigoseriert=1",
                                              "DataEmissaoRT=2026-12-18",
                                              "NumeroNfd=0",
                                              "CodSerieDocumento=1",
                                              "CodNaturezaOperacao=5933",
                                              "CodigoCidade=3506508",
                                              "InscricaoMunicipalEmissor=555555"};
  EXPECT_EQ(std::vector<std::string>(uma.begin(), uma.begin() + 9), esperadas);
  // SALVARRPS is the anchor for what follows: the service group comes after it, while the
  // integration id and the print data are the two lines just before it. The assertion stops the
  // test before a missing anchor could be dereferenced.
  const auto salvar = std::find(uma.begin(), uma.end(), "SALVARRPS");
  ASSERT_NE(salvar, uma.end());
  EXPECT_EQ(std::vector<std::string>(salvar, salvar + 8),
            (std::vector<std::string>{"SALVARRPS", "INCLUIRSERVICO", "Quantidade=4",
                                      "Descricao=ARMAZENAGEM FRIGORIFICADA", "Codatividade=1401",
                                      "ValorUnitario=125", "Aliquota=3", "SALVARSERVICO"}));
  EXPECT_EQ(*(salvar - 1), "idIntegracao=7602");
  // The single title of 502 gets no invoice group, but its number, due date and value appear here,
  // with 500.00 also spelled out. The address is the client's billing one.
  EXPECT_EQ(*(salvar - 2),
            "DADOSIMPRESSAO=NumeroFatura=502-1|ValorTotalLiquido=500.00|DataVencimentoFatura=18/"
            "01/2027|PrestacaoServ=xxxxx|ValorExtenso=quinhentos reais|EndCobranca=RUA DA "
            "COBRANCA, 50")
      << *(salvar - 2);

  // Sent, rejected by the city hall and discarded: each request names the company's city.
  servidor.Roteiriza("7602", {ServidorEdocLocal::Desfecho::Rejeita, 0});
  nfse.gerenciaEnvioNFSe({7602});
  // The note was already 'D' before the send, so this alone proves little; the resolve and discard
  // requests checked below show that it went out and came back.
  EXPECT_EQ(Valor("SITUACAO", 7602), "D");
  // Thirty-three characters cover exactly the two header lines, 13 and 20 with their line breaks.
  EXPECT_EQ(Pedidos("/ManagerAPIWeb/nfse/envia")[0].Campo("arquivo").substr(0, 33),
            "formato=tx2\r\nnomecidade=BIRIGUI\r\n");
  const auto resolve = Pedidos("/ManagerAPIWeb/nfse/resolve");
  ASSERT_EQ(resolve.size(), 1u);
  EXPECT_NE(resolve[0].Corpo.find("NomeCidade=BIRIGUI"), std::string::npos);
  const auto descarte = Pedidos("/ManagerAPIWeb/nfse/descarta");
  ASSERT_EQ(descarte.size(), 1u);
  EXPECT_EQ(descarte[0].Campo("NomeCidade"), "BIRIGUI");
}

// The native manager's NFS-e tab: opened without the NF-e component's status or certificate,
// its send builds the native layout and asks the key of each RPS received.
TEST_F(NfseNativo, TheNativeTab) {
  // Qt needs its application object before any widget exists, so this precedes the form.
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  TF_eDoc_Nativo tela(*base.Conn);
  ASSERT_TRUE(AbreAbaNfse(tela));
  tela.FormShow();
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_TRUE(tela.Log().empty());
  EXPECT_EQ(tela.lblAmbiente->text().toStdString(), "Produção");
  std::vector<std::string> chaves;
  ui::ModalRunner runner;
  // Runs for each modal window the send opens. It must close the window, or the click would not
  // return. The assertion leaves just this lambda, not the test.
  runner.SetFallback([&chaves](QWidget* w) {
    auto* d = dynamic_cast<TF_eDocSetaChaveNFSe*>(w);
    ASSERT_NE(d, nullptr);
    chaves.push_back(d->edNFSe->text().toStdString());
    ui::CloseWindow(w);
  });
  // Nothing is marked by hand here: the note in typing already comes selected when the tab loads.
  tela.btnEnviaClick();
  EXPECT_EQ(chaves, (std::vector<std::string>{"501"}));
  EXPECT_EQ(Valor("SITUACAO", 7601), "A");
  const std::string lote = Pedidos("/ManagerAPIWeb/nfse/envia").at(0).Campo("arquivo");
  // The line breaks on both sides make these match whole lines, not a piece of a longer one.
  // ValorInss is 11% of 400 + 100, that is 55.00.
  EXPECT_NE(lote.find("\r\nIMPRESSORA=EXPEDICAO\r\n"), std::string::npos) << lote;
  EXPECT_NE(lote.find("\r\nValorInss=55.00\r\n"), std::string::npos) << lote;
}

// The batch e-mail of the listed NFS-e: one request per billing address of each note's
// recipient, the buttons enabled again afterwards.
TEST_F(NfseNativo, TheBatchEmailGoesToEveryAddressOfEachNote) {
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  TF_eDoc_Nativo tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 10);
  for (const int id : {7601, 7602}) InsereClausulaIn(*base.Conn, 10, Variant(id));
  ASSERT_TRUE(tela.PreparaNFSe(10));
  tela.FormShow();
  // Marks rows of the query that PreparaNFSe has just filled, so it has to come after it.
  MarcaNotas(tela.Q_NFSe, {7601, 7602});
  ui::ModalRunner runner;
  runner.SetFallback([](QWidget* w) { ui::CloseWindow(w); });
  tela.btnEnviaClick();
  // Both notes must be authorised before the e-mail step, or the addresses counted below would not
  // come from two notes.
  ASSERT_EQ(Valor("SITUACAO", 7602), "A");
  servidor.LimpaPedidos();
  tela.gerenciaEnvioemailsNFSe(tela.Q_NFSe);
  std::vector<std::string> enderecos;
  for (const auto& p : Pedidos("/ManagerAPIWeb/nfse/email"))
    enderecos.push_back(p.Campo("EmailTomador"));
  // Sorted because the order of sending is not under test; the count is, at two notes times two
  // addresses.
  std::sort(enderecos.begin(), enderecos.end());
  EXPECT_EQ(enderecos,
            (std::vector<std::string>{"compras@cliente.com.br", "compras@cliente.com.br",
                                      "fiscal@cliente.com.br", "fiscal@cliente.com.br"}));
  EXPECT_TRUE(tela.btnEnvia->isEnabled());
}

// "Inutiliza" on the native NFS-e tab voids the service invoices' range at the e-document
// server, never through the NF-e component.
TEST_F(NfseNativo, TheNativeTabVoidsNfseNumbersAtTheServer) {
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  TF_eDoc_Nativo tela(*base.Conn);
  ASSERT_TRUE(AbreAbaNfse(tela));
  TF_Inutilizacao_eDoc d(*base.Conn);
  // Prepares the dialog for the tab's kind of document, and so comes before inutiliza. The dialog
  // is never shown: its fields are filled and the action called directly.
  tela.prepararInutilizacao(d);
  d.edtSerie->SetText("1");
  d.edtFaixaInicial->SetText("620");
  d.edtFaixaFinal->SetText("625");
  d.edtMotivo->SetText("Numeração pulada por falha");
  d.inutiliza();
  const auto pedidos = Pedidos("/ManagerAPIWeb/nfse/inutiliza");
  // One request covers the whole range, 620 to 625, not one per number.
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Campo("NFIni"), "620");
  EXPECT_EQ(pedidos[0].Campo("NFFin"), "625");
}

// "Imprime" and "Preview" on the native NFS-e tab go to the server as the server-mode tab's:
// the authorised RPS printed there (no taxable-unit setting asked first) or its PDF opened, the
// one in typing named, then shown in the conference copy.
TEST_F(NfseNativo, TheNativeTabPrintsAndPreviewsTheServersPdfs) {
  EnsureQtApp();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  const std::filesystem::path pasta = base.Pasta / "nfse_previa";
  std::filesystem::create_directories(pasta);
  ui::FixedEnvironment ambiente;
  // Downloads go to a folder of this test, where 501.pdf is looked for later. The environment
  // object is declared before its scope guard, so it is still alive when the guard ends.
  ambiente.tempFolder = pasta.string() + "/";
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  TF_eDoc_Nativo tela(*base.Conn);
  LimpaClausulaIn(*base.Conn, 10);
  for (const int id : {7601, 7602}) InsereClausulaIn(*base.Conn, 10, Variant(id));
  ASSERT_TRUE(tela.PreparaNFSe(10));
  tela.FormShow();
  // Just 7601 is sent; 502 stays in typing to be the note that cannot be printed.
  MarcaNotas(tela.Q_NFSe, {7601});
  ui::ModalRunner runner;
  runner.SetFallback([](QWidget* w) { ui::CloseWindow(w); });
  tela.btnEnviaClick();
  ASSERT_EQ(Valor("SITUACAO", 7601), "A");
  // A click on a disabled button does nothing in Qt, so without this check a disabled button would
  // show up below as a missing print.
  ASSERT_TRUE(tela.btnImprime->isEnabled());

  servidor.LimpaPedidos();
  MarcaNotas(tela.Q_NFSe, {7601, 7602});
  tela.btnImprime->click();
  const auto impressoes = servidor.Impressoes();
  // Two notes are marked but one is printed. Pdf is false because the server prints it itself; the
  // preview further down is the one that fetches a file.
  ASSERT_EQ(impressoes.size(), 1u);
  EXPECT_EQ(impressoes[0].Documento, "nfse");
  EXPECT_FALSE(impressoes[0].Pdf);
  const auto pedido = Pedidos("/ManagerAPIWeb/nfse/imprime").at(0);
  EXPECT_EQ(pedido.Campo("NumRPS"), "501");
  EXPECT_EQ(pedido.Campo("NomeCidade"), base.Valor("SELECT CIDADE FROM KAPRO_FIS.EMPRESA WHERE "
                                                   "CODIGO_EMPRESA = 1"));
  EXPECT_TRUE(Pedidos("/ManagerAPIWeb/nfe/modo").empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Os Documentos 502 não serão impressos pois não se encontram Autorizados, Cancelados "
            "ou Denegados!\rOS outros Documentos Selecionados foram impressos!");
  EXPECT_TRUE(tela.btnImprime->isEnabled());

  std::vector<std::string> janelas;
  // Replaces the earlier handler so that window titles are recorded from here on.
  runner.SetFallback([&janelas](QWidget* w) {
    janelas.push_back(w->windowTitle().toStdString());
    ui::CloseWindow(w);
  });
  // Both notes are still marked: 501 is opened as a PDF from the server, and 502 produces the
  // single conference window.
  tela.btnPreview->click();
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_TRUE(ReadFileBytes(dialogs.opened[0]).starts_with("%PDF-"));
  EXPECT_TRUE(std::filesystem::exists(pasta / "501.pdf"));
  EXPECT_EQ(janelas, std::vector<std::string>{"NFS-e Conferência"});
  EXPECT_TRUE(tela.btnPreview->isEnabled());
}

}  // namespace
}  // namespace kapro::teste
