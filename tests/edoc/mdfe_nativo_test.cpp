// The native manager's MDF-e tab on the simulated MDF-e component: the listing of the closed
// manifests handed over, the selection in the grid's display order, a manifest sent, a driver
// added through the local e-document server, closed and cancelled; the refused cancellation,
// the interrupted send, the resolve, the preview, the selection checks and the trip's listing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <filesystem>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/abas_cte.h"
#include "edoc/abas_mdfe.h"
#include "edoc/servidor_edoc_local.h"
#include "framework/db/clausula_in.h"
#include "platform/net/servidor_roteiro.h"
#include "platform/ui/modal.h"
#include "tests/billing/fake_smtp.h"
#include "tests/edoc/base_edoc.h"
#include "tests/edoc/mdfe_fixture.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;

const char* const kChave7102 = "51251211222333000181580010000000461000071026";
const char* const kChave7103 = "51251211222333000181580010000000471000071031";

// Manifest `id` as a copy of 7101 with its own number and key.
void CopiaMDFe(db::Connection& conn, int id, int numero, const std::string& chave,
               const char* fechamento) {
  data::Query q(&conn);
  q.SQL.SetText("SELECT * FROM KAPRO_FIS.MDFE WHERE ID_MDFE = 7101");
  q.Open();
  std::string colunas, valores;
  for (int i = 0; i < q.FieldCount(); ++i) {
    const std::string nome = q.Fields(i).FieldName();
    colunas += (i ? ", " : "") + nome;
    if (nome == "ID_MDFE")
      valores += (i ? ", " : "") + std::to_string(id);
    else if (nome == "NUMERO_MDFE")
      valores += (i ? ", " : "") + std::to_string(numero);
    else if (nome == "CHAVE_ACESSO")
      valores += (i ? ", '" : "'") + chave + "'";
    else if (nome == "SITUACAO_FECHAMENTO")
      valores += (i ? ", '" : "'") + std::string(fechamento) + "'";
    else
      valores += (i ? ", " : "") + nome;
  }
  conn.ExecSQL("INSERT INTO KAPRO_FIS.MDFE (" + colunas + ") SELECT " + valores +
               " FROM KAPRO_FIS.MDFE WHERE ID_MDFE = 7101");
}

class MDFeNativo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  MDFeNativo()
      : pasta(base.Pasta / "componentes"),
        destinatario(base.Pasta / "destinatario"),
        configuracao("KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string()) {
    fs::create_directories(pasta);
    base.ApontaServidor(servidor.Porta());
    db::Connection& conn = *base.Conn;
    InsereMDFe(conn);
    CopiaMDFe(conn, 7102, 46, kChave7102, "F");
    CopiaMDFe(conn, 7103, 47, kChave7103, "F");
    // Handed over but not closed for sending: never listed.
    CopiaMDFe(conn, 7104, 48, "51251211222333000181580010000000481000071047", "A");
    LimpaClausulaIn(conn, 16);
    for (int id : {7101, 7102, 7103, 7104}) InsereClausulaIn(conn, 16, Variant(id));
  }
  ~MDFeNativo() override { tela.reset(); }

  void Abre(const std::string& extra = "") {
    WriteFileBytes(pasta / "mdfeConfig.ini",
                   "[Componente]\nImplementacao=Simulado\nAmbiente=1\nDiretorioXmlDestinatario=" +
                       destinatario.string() + "\n" + extra);
    tela = std::make_unique<TF_eDoc_Nativo>(*base.Conn);
    edoc::configurarMDFe(*tela->spdMDFe);
    ASSERT_TRUE(Abas().PreparaMDFe());
  }
  TAbasMDFe& Abas() { return tela->abasMDFe(); }
  TGerenciadorMDFe& Mdfe() { return Abas().mdfe; }
  edoc::TServicoMDFeSimulado& Simulado() {
    return dynamic_cast<edoc::TServicoMDFeSimulado&>(tela->spdMDFe->Servico());
  }
  // Marks exactly the manifests of `ids`.
  void Marca(std::initializer_list<int> ids) {
    data::Query& q = Mdfe().Q_MDFe;
    for (q.First(); !q.Eof(); q.Next()) {
      const int id = q.FieldByName("ID_MDFE").AsInteger();
      q.Edit();
      q.FieldByName("SEL").SetValue(
          Variant(std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0));
      q.Post();
    }
  }
  std::vector<int> Selecionados() {
    std::vector<int> ids;
    data::Query& sel = tela->selecionarMDFe();
    for (sel.First(); !sel.Eof(); sel.Next()) ids.push_back(sel.FieldByName("ID_MDFE").AsInteger());
    return ids;
  }
  std::string Coluna(const char* coluna, int id = 7101) {
    return base.Valor(std::string("SELECT ") + coluna +
                      " FROM KAPRO_FIS.MDFE WHERE ID_MDFE = " + std::to_string(id));
  }
  bool LogTem(const std::string& texto, int cor) {
    for (const auto& l : tela->Log())
      if (l.Texto.find(texto) != std::string::npos && l.Cor == cor) return true;
    return false;
  }
  // The cancellation dialog answered with a justification.
  void CancelaComJustificativa(ui::ModalRunner& runner) {
    runner.Then([](QWidget* w) {
      auto* d = dynamic_cast<TF_eDocCancelamento*>(w);
      ASSERT_NE(d, nullptr);
      d->MemoJustificativaCancelamento->SetText("Viagem desfeita antes da saída do veículo");
      d->B_OKClick();
    });
  }

  BaseEdoc base;
  edoc::ServidorEdocLocal servidor;
  fs::path pasta, destinatario;
  VariavelAmbiente configuracao;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc_Nativo> tela;
};

// The tab lists the closed manifests only, all marked; the selection follows what the grid
// shows (a filter hides a marked row from it); the marks of the speed buttons.
TEST_F(MDFeNativo, ListagemESelecaoPelaGrade) {
  Abre();
  EXPECT_TRUE(Abas().abaMDFeAtiva());
  // One MDF-e page: the server-mode form's is not in this one.
  int paginasMDFe = 0;
  for (int i = 0; i < tela->PageControl1->count(); ++i)
    paginasMDFe += tela->PageControl1->widget(i)->objectName() == "TabSheetMDFe";
  EXPECT_EQ(paginasMDFe, 1);
  EXPECT_EQ(tela->comboModo->Items(), (std::vector<std::string>{"Normal", "Contingência"}));
  EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Homologação (simulado)");
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DAMDFE");
  EXPECT_EQ(Mdfe().Q_MDFe.RecordCount(), 3);
  EXPECT_EQ(Selecionados(), (std::vector<int>{7101, 7102, 7103}));

  ui::DataSetModel* modelo = Abas().cxGridDBTVMDFe->Model();
  modelo->SetRowFilter([](int posicao) { return posicao != 1; });  // 7102 hidden
  EXPECT_EQ(Selecionados(), (std::vector<int>{7101, 7103}));
  modelo->SetRowFilter(nullptr);

  tela->btnDesmarcarTodos->Click();
  EXPECT_TRUE(Selecionados().empty());
  Marca({7102});
  tela->btnInverterSelecao->Click();
  EXPECT_EQ(Selecionados(), (std::vector<int>{7101, 7103}));
  tela->btnSelecionarTodos->Click();
  EXPECT_EQ(Selecionados().size(), 3u);

  // The mode list switches the MDF-e component only.
  tela->comboModo->SetItemIndex(1);
  emit tela->comboModo->activated(1);
  EXPECT_EQ(tela->spdMDFe->ModoOperacao, edoc::TModoOperacao::moSVCAN);
  EXPECT_EQ(tela->spdNFe->ModoOperacao, edoc::TModoOperacao::moNormal);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Modo de Emissão alterado com sucesso para Contingência Contingência\rInforme o "
            "Motivo da Contingência.");
  EXPECT_EQ(tela->formaEmissaoMDFe().codigo, 2);
  // The service's status goes under the label of the component's mode.
  const QString normal = tela->lblSefaz->text();
  EXPECT_FALSE(normal.isEmpty());
  Mdfe().statusServicoMDFe();
  EXPECT_EQ(tela->lblScan->text(), normal);
  EXPECT_TRUE(tela->lblSefaz->text().isEmpty());
  EXPECT_EQ(tela->spdMDFe->ModoOperacao, edoc::TModoOperacao::moSVCAN);

  LimpaClausulaIn(*base.Conn, 16);
  InsereClausulaIn(*base.Conn, 16, Variant(7104));
  EXPECT_FALSE(Abas().PreparaMDFe());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Nenhum documento eletrônico (Próprio) a ser gerenciado");
}

// One manifest's life: sent and authorised (its XML and batch stored, a contingency left over
// cleared), a driver added through the server, closed at the issuer's municipality; a second one
// sent and cancelled; the closed one passes the selection check but is refused as not
// authorised.
TEST_F(MDFeNativo, EnviadoCondutorEncerradoECancelado) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.MDFE SET CONTINGENCIA_DATA = SYSDATE, CONTINGENCIA_JUSTIFICATIVA = "
      "'SEFAZ fora' WHERE ID_MDFE = 7101");
  Abre();
  Marca({7101});
  tela->btnEnvia->Click();
  EXPECT_EQ(Coluna("SITUACAO_MDFE"), "A");
  EXPECT_FALSE(Coluna("NUMERO_PROTOCOLO").empty());
  EXPECT_NE(Coluna("ARQUIVO_MDFE").find(kChaveMDFe7101), std::string::npos);
  EXPECT_EQ(Coluna("ARQUIVO_TX2").rfind("incluirenviMDFe", 0), 0u);
  EXPECT_EQ(Coluna("CONTINGENCIA_DATA"), "");
  EXPECT_EQ(Coluna("CONTINGENCIA_JUSTIFICATIVA"), "");
  EXPECT_EQ(Coluna("FORMA_EMISSAO"), "1");
  EXPECT_EQ(Coluna("SITUACAO_MDFE", 7102), "D");
  EXPECT_TRUE(LogTem("MDFe 45 adicionado ao lote.", kCorPreto));
  EXPECT_TRUE(LogTem("MDFe: 000000045 : Resultado: 100  Autorizado o uso do MDF-e", kCorVerde));
  ASSERT_EQ(Simulado().Lotes().size(), 1u);
  EXPECT_EQ(Simulado().Lotes()[0].rfind("Formato=tx2\r\nincluirenviMDFe", 0), 0u);

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE) VALUES (7201, "
      "'CARLOS MOTORISTA', '39053344705', 'F')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE, CODIGO_FUNCAO) "
      "VALUES (7201, 'CARLOS MOTORISTA', 7201, 3)");
  // A server that does not take the event: no driver row, the answer in red.
  Marca({7101});
  EXPECT_THROW(tela->inserirCondutorMDFe(tela->selecionarMDFe(), Variant(7201)), Exception);
  EXPECT_TRUE(LogTem("MDF-e não autorizado", kCorVermelho));
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDFE_MOTORISTA WHERE ID_MDFE = 7101"), "1");

  net::ServidorRoteiro evento;
  evento.Responde("POST", "/ManagerAPIWeb/mdfe/inccond",
                  {200, "935250000009999|135|Evento de inclusão de condutor"});
  base.ApontaServidor(std::stoi(evento.Endereco().substr(evento.Endereco().rfind(':') + 1)));
  tela->TF_eDoc::configurarManager();
  Marca({7101});
  tela->inserirCondutorMDFe(tela->selecionarMDFe(), Variant(7201));
  EXPECT_EQ(base.Valor("SELECT NOME FROM KAPRO_FIS.MDFE_MOTORISTA WHERE ID_MDFE = 7101 AND "
                       "ID_ENTIDADE = 7201"),
            "CARLOS MOTORISTA");
  ASSERT_EQ(evento.Pedidos().size(), 1u);
  const std::string corpo = evento.Pedidos()[0].Corpo;
  for (const std::string& campo :
       {std::string("ChaveNota=") + kChaveMDFe7101, "NumProtocolo=" + Coluna("NUMERO_PROTOCOLO"),
        std::string("SequenciaEvento=1"), std::string("Documento=ICO"),
        std::string("NomeCondutor=CARLOS%20MOTORISTA"), std::string("CPFCondutor=39053344705")})
    EXPECT_NE(corpo.find(campo), std::string::npos) << campo << " in " << corpo;
  EXPECT_EQ(Coluna("SITUACAO_MDFE"), "A");

  Marca({7101});
  dialogs.Answer(ui::ModalResult::Yes);
  Abas().btnEncerra->Click();
  EXPECT_EQ(Coluna("SITUACAO_MDFE"), "E");
  EXPECT_FALSE(Coluna("NUMERO_PROTOCOLO_ENCERRAMENTO").empty());
  EXPECT_FALSE(Coluna("DATA_ENCERRAMENTO").empty());
  ASSERT_EQ(Simulado().Encerramentos().size(), 1u);
  EXPECT_EQ(Simulado().Encerramentos()[0].CodigoMunicipio, "5103403");
  EXPECT_EQ(Simulado().Encerramentos()[0].CodigoUF, "51");

  Marca({7102});
  tela->btnEnvia->Click();
  ASSERT_EQ(Coluna("SITUACAO_MDFE", 7102), "A");
  Marca({7102});
  ui::ModalRunner runner;
  CancelaComJustificativa(runner);
  dialogs.Answer(ui::ModalResult::Yes);
  tela->btnCancela->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Coluna("SITUACAO_MDFE", 7102), "C");
  EXPECT_EQ(Coluna("JUSTIFICATIVA_CANCELAMENTO", 7102),
            "Viagem desfeita antes da saída do veículo");
  EXPECT_FALSE(Coluna("NUMERO_PROTOCOLO_CANCELAMENTO", 7102).empty());
  EXPECT_TRUE(LogTem("Evento registrado e vinculado a MDF-e", kCorVerde));

  // The closed manifest: past the selection check, refused by the manifest's own.
  Marca({7101});
  CancelaComJustificativa(runner);
  dialogs.Answer(ui::ModalResult::Yes);
  tela->btnCancela->Click();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!");
  EXPECT_EQ(Coluna("SITUACAO_MDFE"), "E");
  EXPECT_EQ(runner.Unscripted(), 0);
}

// A cancellation the authority refuses leaves the manifest authorised, as the authority holds it,
// with the refusal in the log.
TEST_F(MDFeNativo, CancelamentoRecusadoContinuaAutorizado) {
  Abre(std::string("[Roteiro]\n") + kChaveMDFe7101 + "=autorizada+recusacancelamento\n");
  Marca({7101});
  tela->btnEnvia->Click();
  ASSERT_EQ(Coluna("SITUACAO_MDFE"), "A");
  Marca({7101});
  ui::ModalRunner runner;
  CancelaComJustificativa(runner);
  dialogs.Answer(ui::ModalResult::Yes);
  tela->btnCancela->Click();
  EXPECT_EQ(Coluna("SITUACAO_MDFE"), "A");
  EXPECT_EQ(Coluna("NUMERO_PROTOCOLO_CANCELAMENTO"), "");
  EXPECT_TRUE(
      LogTem("Rejeição: MDF-e já está cancelado ou fora do prazo de cancelamento", kCorVermelho));
  EXPECT_TRUE(
      LogTem("Cancelamento recusado pela SEFAZ: a MDFe continua Autorizada.", kCorVermelho));
}

// A manifest whose batch cannot be built stops the run: it stays in processing and the later
// manifest of the run is untouched. Without the component nothing is marked.
TEST_F(MDFeNativo, EnvioInterrompido) {
  Abre();
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.MDFE SET CHAVE_ACESSO = NULL, EMITENTE_UF = 'XX' WHERE ID_MDFE = 7101");
  Marca({7101, 7102});
  tela->btnEnvia->Click();
  EXPECT_EQ(Coluna("SITUACAO_MDFE"), "P");
  EXPECT_EQ(Coluna("SITUACAO_MDFE", 7102), "D");
  EXPECT_TRUE(LogTem("Atenção! A Chave de acesso não foi gerada corretamente!", kCorVermelho));

  WriteFileBytes(pasta / "mdfeConfig.ini", "[Componente]\nImplementacao=Nenhuma\n");
  edoc::configurarMDFe(*tela->spdMDFe);
  tela->LimpaLog();
  Marca({7102});
  tela->btnEnvia->Click();
  EXPECT_EQ(Coluna("SITUACAO_MDFE", 7102), "D");
  EXPECT_TRUE(LogTem("não está disponível", kCorVermelho));
}

// The resolve only in the Normal form; a manifest left in processing by the send is resolved to
// what the authority decided.
TEST_F(MDFeNativo, Resolve) {
  Abre(std::string("[Roteiro]\n") + kChaveMDFe7101 + "=processamento\n");
  Marca({7101});
  tela->btnEnvia->Click();
  ASSERT_EQ(Coluna("SITUACAO_MDFE"), "P");
  tela->comboModo->SetItemIndex(1);
  Marca({7101});
  tela->btnResolve->Click();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é possível utilizar o Resolve no modo Normal!");
  EXPECT_EQ(Coluna("SITUACAO_MDFE"), "P");
  tela->comboModo->SetItemIndex(0);
  Marca({7101, 7102});
  tela->btnResolve->Click();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido resolver MDFe em Processamento!\rUtilize o botão "
            "enviar caso tenha MDFe em Digitação.");
  Marca({7101});
  tela->btnResolve->Click();
  EXPECT_EQ(Coluna("SITUACAO_MDFE"), "A");
}

// The preview: an authorised manifest whose XML is only in the recipient folder (loaded and
// stored), one in typing issued in contingency, both merged and opened; the one in typing issued
// normally named in the closing warning.
TEST_F(MDFeNativo, PreviewDosImprimiveis) {
  Abre();
  Marca({7101});
  tela->btnEnvia->Click();
  ASSERT_EQ(Coluna("SITUACAO_MDFE"), "A");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET ARQUIVO_MDFE = NULL WHERE ID_MDFE = 7101");
  base.Conn->ExecSQL(
      std::string("UPDATE KAPRO_FIS.MDFE SET FORMA_EMISSAO = 2, ARQUIVO_MDFE = '<MDFe><infMDFe "
                  "Id=\"MDFe") +
      kChave7102 + "\"><ide><nMDF>46</nMDF></ide></infMDFe></MDFe>' WHERE ID_MDFE = 7102");
  Marca({7101, 7102, 7103});
  tela->btnPreview->Click();
  EXPECT_NE(Coluna("ARQUIVO_MDFE").find(kChaveMDFe7101), std::string::npos);
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_NE(dialogs.opened[0].find("MDFe"), std::string::npos);
  EXPECT_TRUE(fs::exists(dialogs.opened[0]));
  EXPECT_EQ(dialogs.Messages().back().text,
            "Os Documentos 47 não serão impressos pois não se encontram Autorizados, Cancelados "
            "ou Denegados!\rOS outros Documentos Selecionados foram impressos!");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());

  Marca({7103});
  tela->btnPreview->Click();
  EXPECT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Os Documentos 47 não serão impressos pois não se encontram Autorizados, Cancelados "
            "ou Denegados!");
}

// The XML export writes the stored XML as key.xml in the folder chosen; a manifest without one is
// refused with the export's error.
TEST_F(MDFeNativo, ExportaXml) {
  Abre();
  Marca({7101});
  tela->btnEnvia->Click();
  ASSERT_EQ(Coluna("SITUACAO_MDFE"), "A");
  const fs::path pastaXml = base.Pasta / "exportados";
  fs::create_directories(pastaXml);
  Marca({7101});
  dialogs.Answer(ui::ModalResult::Yes).AnswerFile(pastaXml.string());
  tela->btnExportaXml->Click();
  EXPECT_EQ(ReadFileBytes(pastaXml / (std::string(kChaveMDFe7101) + ".xml")),
            Coluna("ARQUIVO_MDFE"));
  EXPECT_TRUE(LogTem("Xml gerado com Sucesso no caminho: " + pastaXml.string(), kCorVerde));

  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET ARQUIVO_MDFE = NULL WHERE ID_MDFE = 7101");
  Marca({7101});
  dialogs.Answer(ui::ModalResult::Yes).AnswerFile(pastaXml.string());
  tela->btnExportaXml->Click();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Problemas ao exportar XML!\rO MDFe 45 não tem XML armazenado.");
}

// Once authorised the manifest goes to each billing address of its documents' recipients and of
// its issuer, one message each through the company's mail account; other kinds of address get
// nothing.
TEST_F(MDFeNativo, EmailAposAutorizacao) {
  FakeSmtp smtp;
  for (const std::string& sql : {
           "UPDATE KAPRO_NFE.PARAMETROS SET SERVIDOR_SMTP = '127.0.0.1', PORTA_SMTP = " +
               std::to_string(smtp.Port()) +
               ", EMAIL_REMETENTE = 'mdfe@frigodemo.com.br' WHERE CODIGO_EMPRESA = 1",
           std::string("UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_ENTIDADE_DEST = 7101 WHERE "
                       "ID_NOTA_FISCAL = 7101"),
           std::string("UPDATE KAPRO_FIS.MDFE_DOCUMENTO SET DESTINATARIO_ID_ENTIDADE = 7120 "
                       "WHERE ID_MDFE_DOCUMENTO = 71013"),
           std::string("UPDATE KAPRO_FIS.MDFE SET EMITENTE_ID_ENTIDADE = 7121 WHERE ID_MDFE = "
                       "7101"),
           std::string("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (7120, "
                       "'MERCADO RIO')"),
           std::string("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (7121, "
                       "'FRIGORIFICO KAPRO')"),
           std::string("INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL VALUES (7101, 7101, 'FA', "
                       "'nf@atacado.com.br')"),
           std::string("INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL VALUES (7102, 7101, 'CO', "
                       "'compras@atacado.com')"),
           std::string("INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL VALUES (7103, 7120, 'FA', "
                       "'fiscal@mercado.com.br')"),
           std::string("INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL VALUES (7104, 7121, 'FA', "
                       "'mdfe@kapro.com.br')"),
       })
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  Abre();
  Marca({7101});
  tela->btnEnvia->Click();
  ASSERT_EQ(Coluna("SITUACAO_MDFE"), "A");
  std::vector<std::vector<std::string>> para;
  for (const FakeSmtp::Mensagem& m : smtp.Mensagens()) {
    para.push_back(m.To);
    EXPECT_EQ(m.From, "mdfe@frigodemo.com.br");
  }
  EXPECT_EQ(para, (std::vector<std::vector<std::string>>{
                      {"fiscal@mercado.com.br"}, {"mdfe@kapro.com.br"}, {"nf@atacado.com.br"}}));
}

// The selection checks of each operation by the situations selected.
TEST_F(MDFeNativo, VerificacoesDaSelecao) {
  Abre();
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE ID_MDFE = 7101");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'C' WHERE ID_MDFE = 7102");
  struct Caso {
    std::initializer_list<int> ids;
    std::function<void(data::Query&)> verificacao;
    const char* aviso;  // nullptr: passes
  };
  const auto exporta = [this](data::Query& s) { tela->verificaSelecaoExportaXMLMDFe(s); };
  const auto email = [this](data::Query& s) { tela->verificaSelecaoReenviarEmailMDFe(s, false); };
  const auto observacao = [this](data::Query& s) { tela->verificaSelecaoObservacaoMDFe(s); };
  const auto cancela = [this](data::Query& s) { tela->verificaSelecaoCancelamentoMDFe(s); };
  const Caso casos[] = {
      {{7101, 7102}, exporta, nullptr},
      {{7101, 7103},
       exporta,
       "O(s) MDFe(s) 47 selecionado(s) não podem ser exportados! Somente é permitido exportar "
       "XML de MDFes Autorizados ou Cancelados! "},
      {{}, exporta, "Atenção! Selecione uma MDFe para prosseguir! "},
      {{7101, 7102, 7103},
       email,
       "Para a(s) mdfe(s) 46,47 selecionada(s) não é permitido envio de email! Somente é "
       "permitido enviar e-mail de MDFes Autorizadas! "},
      {{7103}, observacao, nullptr},
      {{7101}, observacao, "Somente é permitido alterar observações de MDFe em digitaçao!"},
      {{}, observacao, "Selecione um mdfe para prosseguir!"},
      {{7102},
       cancela,
       "Não é permitido o cancelamento da(s) MDFe(s) 46 pois somente é permitido o "
       "cancelamento de MDFe Autorizadas! "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso ? c.aviso : "passa");
    Marca(c.ids);
    const size_t antes = dialogs.Messages().size();
    data::Query& sel = tela->selecionarMDFe();
    if (c.aviso) {
      EXPECT_THROW(c.verificacao(sel), EAbort);
      ASSERT_EQ(dialogs.Messages().size(), antes + 1);
      EXPECT_EQ(dialogs.Messages().back().text, c.aviso);
    } else {
      EXPECT_NO_THROW(c.verificacao(sel));
      EXPECT_EQ(dialogs.Messages().size(), antes);
    }
  }
  // The send's checks: only in typing, and a reason in contingency.
  Marca({7101, 7103});
  tela->selecionarMDFe();
  EXPECT_FALSE(tela->validaSelecaoMDFe('E'));
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido enviar MDFe em Digitação!\rUtilize o botão resolver "
            "caso tenha MDFe em Processamento.");
  Marca({7103});
  tela->selecionarMDFe();
  tela->comboModo->SetItemIndex(1);
  EXPECT_FALSE(tela->validaSelecaoMDFe('E'));
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Informe o motivo da Contingência para prosseguir! ");
}

// The driver: a search cancelled does nothing; an employee without entity is logged with no
// blank before "não localizado"; a manifest not authorised refuses.
TEST_F(MDFeNativo, CondutorRecusas) {
  Abre();
  ui::ModalRunner runner;
  runner.Then([](QWidget* janela) { ui::CloseWindow(janela); });
  Abas().btnInserirCondutor->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(tela->Log().empty());

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (7202, 'SEM ENTIDADE')");
  tela->inserirCondutorMDFe(tela->selecionarMDFe(), Variant(7202));
  EXPECT_TRUE(LogTem("Condutor 7202não localizado...", kCorVermelho));

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE) VALUES (7201, "
      "'CARLOS MOTORISTA', '39053344705', 'F')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (7201, "
      "'CARLOS MOTORISTA', 7201)");
  Marca({7101});
  tela->inserirCondutorMDFe(tela->selecionarMDFe(), Variant(7201));
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação "
            "\"Autorizada\"!");
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDFE_MOTORISTA WHERE ID_MDFE = 7101"), "1");
}

// The trip tab opened shows the MDF-e tab beside it with the trip CT-e's manifests, unmarked;
// the tab change swaps the modes and buttons; the same trip again runs nothing.
TEST_F(MDFeNativo, ListagemDaViagem) {
  Abre();
  db::Connection& conn = *base.Conn;
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
      "FORMA_EMISSAO, FECHADO) VALUES (5702, 1, 124, '1', 'D', 1, 1)");
  conn.ExecSQL("INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (57, 5702)");
  conn.ExecSQL("UPDATE KAPRO_FIS.MDFE SET ID_CTE_VIAGEM = 57 WHERE ID_MDFE = 7102");
  LimpaClausulaIn(conn, 14);
  InsereClausulaIn(conn, 14, Variant(57));
  ui::PageControl* paginas = tela->PageControl1;
  bool abaMDFe = false, encerraNaViagem = true;
  std::vector<std::string> modosMDFe;
  int linhas = 0, marca = -1;
  ui::ModalRunner modal;
  modal.Then([&](QWidget* janela) {
    abaMDFe = paginas->isTabVisible(paginas->indexOf(Abas().TabSheetMDFe));
    data::Query& q = Mdfe().Q_MDFe;
    linhas = q.RecordCount();
    marca = q.FieldByName("SEL").AsInteger();
    paginas->SetActivePage(Abas().TabSheetMDFe);
    modosMDFe = tela->comboModo->Items();
    paginas->SetActivePage(tela->abasCTe().TabSheetViagem);
    encerraNaViagem = Abas().btnEncerra->isVisible();
    ui::CloseWindow(janela);
  });
  tela->gerenciarViagem();
  EXPECT_TRUE(modal.Done());
  EXPECT_TRUE(abaMDFe);
  EXPECT_EQ(linhas, 1);
  EXPECT_EQ(Mdfe().Q_MDFe.FieldByName("ID_MDFE").AsInteger(), 7102);
  EXPECT_EQ(marca, 0);
  EXPECT_EQ(modosMDFe, (std::vector<std::string>{"Normal", "Contingência"}));
  EXPECT_FALSE(encerraNaViagem);
  EXPECT_FALSE(tela->seguirViagemMDFe(57));
  EXPECT_FALSE(tela->seguirViagemMDFe(58));

  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, "
      "MODELO_TIPO, ID_CTE) VALUES (72011, 7102, 1, 5701)");
  EXPECT_FALSE(tela->documentoEmMDFeAtivo(5701, 0));  // in typing
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE ID_MDFE = 7102");
  EXPECT_TRUE(tela->documentoEmMDFeAtivo(5701, 0));
  EXPECT_FALSE(tela->documentoEmMDFeAtivo(5799, 0));
}

// A click on the NF-e tab's access key pops up the menu whose item copies the NF-e's key.
TEST_F(MDFeNativo, CopiaChaveAcessoDaNFe) {
  tela = std::make_unique<TF_eDoc_Nativo>(*base.Conn);
  ASSERT_TRUE(tela->PreparaNFe(4202));
  auto* chave = tela->findChild<QWidget*>("DBText4");
  ASSERT_NE(chave, nullptr);
  QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(chave, &clique);
  EXPECT_TRUE(tela->ppChaveAcesso->isVisible());
  tela->ppChaveAcesso->hide();
  tela->CopiarChaveAcesso1->trigger();
  EXPECT_EQ(dialogs.clipboard, "35251211222333000181550010000042021104242020");
}

// "Documentos" on the MDF-e tab opens the CT-e documents screen; the manifests handed over
// under key 16 are still listed after it.
TEST_F(MDFeNativo, DocumentosAbreATelaDeDocumentosDoCTe) {
  Abre();
  std::vector<std::string> janelas;
  ui::ModalRunner modal;
  modal.SetFallback([&janelas](QWidget* janela) {
    janelas.push_back(janela->windowTitle().toStdString());
    ui::CloseWindow(janela);
  });
  tela->btnDocumentosClick();
  EXPECT_EQ(janelas, std::vector<std::string>{"Impressão de Documentos"});
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 16 AND NUMERO IN "
                       "(7101, 7102, 7103, 7104)"),
            "4");
  ASSERT_TRUE(Abas().PreparaMDFe());
  EXPECT_EQ(Mdfe().Q_MDFe.RecordCount(), 3);
}

}  // namespace
}  // namespace kapro::teste
