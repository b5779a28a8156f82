// The CT-e side of the native manager on the simulated CT-e component: the synchronous send
// authorised, denied or rejected, the resolve of a CT-e left in processing or cancelled at the
// authority, the cancellation by event accepted or refused (219), the voiding of a range, the
// mode list and the service status, and the installation without the component.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/abas_cte.h"
#include "edoc/comprovantes_edoc.h"
#include "edoc/documentos_edoc.h"
#include "edoc/gerenciador_cte.h"
#include "edoc/prompts_edoc.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/modal.h"
#include "tests/billing/fake_smtp.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"
#include "tests/edoc/cte_fixture.h"

namespace kapro::teste {
namespace {

namespace fs = std::filesystem;

// Ticks exactly the CT-e of the list whose ids are given.
void MarcaCtes(data::Query& q, std::initializer_list<int> ids) {
  for (q.First(); !q.Eof(); q.Next()) {
    q.Edit();
    const int id = q.FieldByName("ID_CTE").AsInteger();
    q.FieldByName("SEL").SetValue(
        Variant(std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0));
    q.Post();
  }
}

const std::string kChave = "35251211222333000181570010000001231000057018";

class GerenciadorCTe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  GerenciadorCTe()
      : pasta(base.Pasta / "componentes"),
        tomador(base.Pasta / "tomador"),
        configuracao("KAPRO_EDOC_PASTA_CONFIG", (base.Pasta / "componentes").string()) {
    fs::create_directories(pasta);
    db::Connection& conn = *base.Conn;
    InsereCTe(conn);
    conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET FECHADO = 1 WHERE ID_CTE = 5701");
    // A second closed CT-e of the listing, never marked.
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
        "FORMA_EMISSAO, FECHADO) VALUES (5702, 1, 124, '1', 'D', 1, 1)");
    LimpaClausulaIn(conn, 15);
    InsereClausulaIn(conn, 15, Variant(5701));
    InsereClausulaIn(conn, 15, Variant(5702));
  }
  ~GerenciadorCTe() override {
    cte.reset();
    tela.reset();
  }
  void Abre(const std::string& ini) {
    WriteFileBytes(pasta / "cteConfig.ini", ini);
    tela = std::make_unique<TF_eDoc_Nativo>(*base.Conn);
    edoc::configurarCTe(*tela->spdCTe);
    tela->spdCTe->UF = "SP";
    cte = std::make_unique<TGerenciadorCTe>(*tela);
    cte->carregarModosCTe("SP");
    cte->Q_Cte.Open();
  }
  void AbreSimulado(const std::string& extra = "") {
    Abre("[Componente]\nImplementacao=Simulado\nAmbiente=1\nDiretorioXmlTomadorServico=" +
         tomador.string() + "\n" + extra);
  }
  edoc::TServicoCTeSimulado& Simulado() {
    return dynamic_cast<edoc::TServicoCTeSimulado&>(tela->spdCTe->Servico());
  }
  // Marks CT-e 5701 only.
  void Marca() {
    data::Query& q = cte->Q_Cte;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      q.FieldByName("SEL").SetValue(Variant(q.FieldByName("ID_CTE").AsInteger() == 5701 ? 1 : 0));
      q.Post();
    }
  }
  void Envia() {
    Marca();
    cte->enviarCTe(cte->Q_Cte);
  }
  std::string Coluna(const char* coluna, int id = 5701) {
    return base.Valor(std::string("SELECT ") + coluna +
                      " FROM KAPRO_FIS.CTE WHERE ID_CTE = " + std::to_string(id));
  }
  bool LogTem(const std::string& texto, int cor) {
    for (const auto& l : tela->Log())
      if (l.Texto.find(texto) != std::string::npos && l.Cor == cor) return true;
    return false;
  }
  // A receivable title of CT-e 5701, received in part when `recebido` is above 0.
  void InsereTitulo(double recebido) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
        "VALOR_RECEBIDO) VALUES (57019, 1, 5701, 'CTE-123', 'CO', TO_DATE('18/12/2025', "
        "'DD/MM/YYYY'), TO_DATE('18/01/2026', 'DD/MM/YYYY'), 1500, :R)",
        {Variant(recebido)});
    base.Conn->ExecSQL("INSERT INTO KAPRO_FIS.CTE_TITULO_RECEBER VALUES (5701, 57019)");
  }
  std::string Titulos() {
    return base.Valor(
        "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 57019");
  }

  BaseEdoc base;
  fs::path pasta, tomador;
  VariavelAmbiente configuracao;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  std::unique_ptr<TF_eDoc_Nativo> tela;
  std::unique_ptr<TGerenciadorCTe> cte;
};

// Each outcome of a synchronous send: the letter, the protocol and stored XML of an authorised
// CT-e, the database side of a denial, a rejection left in processing for the resolve; the
// unmarked CT-e of the listing is never sent.
TEST_F(GerenciadorCTe, EnvioSincronoPorDesfecho) {
  struct Caso {
    const char* roteiro;
    const char* letra;
    const char* linha;
    int cor;
  };
  for (const Caso& c :
       {Caso{"autorizada", "A", "CTe: 000000123 : Resultado: 100  Autorizado o uso do CT-e",
             kCorVerde},
        Caso{"denegada", "G", "CTe: 000000123 : Resultado: 110  Uso Denegado", kCorVermelho},
        Caso{"rejeitada", "P", "CTe: 000000123 : Resultado: 215  Rejeição: Falha no schema XML",
             kCorVermelho}}) {
    SCOPED_TRACE(c.roteiro);
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'D', NUMERO_PROTOCOLO = NULL, ARQUIVO_CTE = NULL "
        "WHERE ID_CTE = 5701");
    base.Conn->ExecSQL("DELETE FROM KAPRO_FIS.CTE_TITULO_RECEBER");
    base.Conn->ExecSQL(
        "DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 57019");
    InsereTitulo(0);
    fs::remove_all(tomador);
    AbreSimulado(std::string("[Roteiro]\n") + kChave + "=" + c.roteiro + "\n");
    Envia();
    EXPECT_EQ(Coluna("SITUACAO"), c.letra);
    EXPECT_TRUE(LogTem(c.linha, c.cor));
    EXPECT_TRUE(LogTem("CTe 123 enviado a SEFAZ.", kCorPreto));
    EXPECT_EQ(Coluna("SITUACAO", 5702), "D");
    ASSERT_EQ(Simulado().Enviados().size(), 1u);
    EXPECT_NE(Simulado().Enviados()[0].find("Id=\"CTe" + kChave + "\""), std::string::npos);
    EXPECT_NE(Simulado().Enviados()[0].find("<Signature"), std::string::npos);
    EXPECT_FALSE(Coluna("USUARIO_TRANSMISSAO").empty());
    EXPECT_EQ(Coluna("FORMA_EMISSAO"), "1");
    const bool autorizada = std::string(c.letra) == "A";
    EXPECT_EQ(Coluna("NUMERO_PROTOCOLO").size(), autorizada ? 15u : 0u);
    EXPECT_EQ(Coluna("ARQUIVO_CTE").find("<cteProc") != std::string::npos, autorizada);
    // A denial takes the CT-e's receivable titles away.
    EXPECT_EQ(Titulos(), std::string(c.letra) == "G" ? "0" : "1");
  }
}

// Resolve: a CT-e left in processing is authorised by its consult; one the authority does not
// know goes back to typing; only the Normal form resolves.
TEST_F(GerenciadorCTe, ResolveConsultaEAplica) {
  AbreSimulado("[Simulacao]\nPadrao=processamento\n");
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "P");
  EXPECT_TRUE(LogTem("CTe: 000000123 : Resultado: 105  Lote em processamento", kCorVermelho));

  tela->comboModo->SetItemIndex(2);  // SVC-SP
  cte->resolverCTeSelecionados(cte->Q_Cte);
  EXPECT_EQ(Coluna("SITUACAO"), "P");
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é possível utilizar o Resolve no modo Normal!");

  tela->comboModo->SetItemIndex(0);
  Marca();
  cte->resolverCTeSelecionados(cte->Q_Cte);
  EXPECT_EQ(Coluna("SITUACAO"), "A");
  EXPECT_EQ(Coluna("NUMERO_PROTOCOLO").size(), 15u);
  EXPECT_TRUE(LogTem("Consultando CTe ...", kCorPreto));
  EXPECT_TRUE(LogTem("CTe: 000000123 : Resultado: 100  Autorizado o uso do CT-e", kCorVerde));

  // Unknown at the authority: typing again, the normal form.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'P', FORMA_EMISSAO = 8 WHERE ID_CTE = 5702");
  TRetornoManager r;
  cte->resolverCTe(5702, "35251211222333000181570010000001241000057020", r);
  EXPECT_EQ(Coluna("SITUACAO", 5702), "D");
  EXPECT_EQ(Coluna("FORMA_EMISSAO", 5702), "1");
}

// A CT-e cancelled at the authority is found cancelled by the resolve: the letter C with the
// consult's XML and date, and the database side of the cancellation run.
TEST_F(GerenciadorCTe, ResolveDeCanceladaNaSefaz) {
  AbreSimulado();
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  InsereTitulo(0);
  edoc::TEventoCancelamento evento;
  evento.ChaveAcesso = kChave;
  evento.Protocolo = Coluna("NUMERO_PROTOCOLO");
  Simulado().CancelarCTEvento(evento);
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'P' WHERE ID_CTE = 5701");
  TRetornoManager r;
  cte->resolverCTe(5701, kChave, r);
  EXPECT_EQ(Coluna("SITUACAO"), "C");
  EXPECT_NE(Coluna("XML_CANCELAMENTO").find("<procEventoCTe"), std::string::npos);
  EXPECT_FALSE(Coluna("DATA_CANCELAMENTO").empty());
  EXPECT_FALSE(Coluna("USUARIO_CANCELAMENTO").empty());
  EXPECT_EQ(Titulos(), "0");
}

// Cancellation by event: not confirmed nothing is sent; accepted (135) the CT-e is cancelled
// with the event's protocol, XML and the stand-in justification, its titles gone; refused for
// circulation (219) the database cancellation is rolled back and the CT-e, which the authority
// holds authorised, is authorised again with the refusal in the log.
TEST_F(GerenciadorCTe, CancelamentoPorEvento) {
  AbreSimulado(std::string("[Roteiro]\n") + kChave + "=autorizada+circulacao\n");
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  InsereTitulo(0);

  tela->dadosCancelamento("", "D", 0, 0, 0, true);
  cte->cancelarCTe(5701);
  EXPECT_EQ(Coluna("SITUACAO"), "A");
  EXPECT_EQ(Titulos(), "1");
  EXPECT_TRUE(Coluna("DATA_CANCELAMENTO").empty());
  EXPECT_TRUE(Coluna("NUMERO_PROTOCOLO_CANCELAMENTO").empty());
  EXPECT_TRUE(LogTem("Rejeição: Circulação do CT-e verificada", kCorVermelho));
  EXPECT_TRUE(LogTem("Cancelamento recusado pela SEFAZ: a CTe continua Autorizada.", kCorVermelho));

  Simulado().Roteirizar(kChave, {});
  tela->dadosCancelamento("", "D", 0, 0, 0, false);
  cte->cancelarCTe(5701);
  EXPECT_EQ(Coluna("SITUACAO"), "A");  // not confirmed: nothing written, nothing sent
  EXPECT_TRUE(Coluna("NUMERO_PROTOCOLO_CANCELAMENTO").empty());

  tela->dadosCancelamento("", "D", 0, 0, 0, true);
  cte->cancelarCTe(5701);
  EXPECT_EQ(Coluna("SITUACAO"), "C");
  EXPECT_EQ(Coluna("NUMERO_PROTOCOLO_CANCELAMENTO").size(), 15u);
  EXPECT_EQ(Coluna("JUSTIFICATIVA_CANCELAMENTO"), "Erro na Digitação da Nota Fiscal");
  EXPECT_NE(Coluna("XML_CANCELAMENTO").find("<retEventoCTe"), std::string::npos);
  EXPECT_FALSE(Coluna("DATA_CANCELAMENTO").empty());
  EXPECT_EQ(Titulos(), "0");
  EXPECT_TRUE(LogTem("Evento registrado e vinculado a CT-e", kCorVerde));
}

// A CT-e carried by a manifest neither in typing nor cancelled is not cancelled; one of a category
// issued outside the system is cancelled at the database alone, committed, with no event.
TEST_F(GerenciadorCTe, CancelamentoNoManifestoEForaDoSistema) {
  AbreSimulado();
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SERIE, SITUACAO_MDFE) "
      "VALUES (57101, 1, 57101, 1, 'A')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_CTE) "
      "VALUES (57101, 57101, 1, 5701)");
  base.Conn->Commit();
  tela->dadosCancelamento("Frete lançado em duplicidade", "D", 0, 0, 0, true);
  cte->cancelarCTe(5701);
  ASSERT_FALSE(dialogs.Messages().empty());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a "
            "situação \"Autorizado\"!");
  EXPECT_EQ(Coluna("SITUACAO"), "A");

  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'C' WHERE ID_MDFE = 57101");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DESCRICAO, DOCUMENTO_MANUAL, "
      "DOCUMENTO_EMITIDO_FORA_SISTEMA) VALUES (57102, 'FRETE EMITIDO FORA', 0, 1)");
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET ID_CATEGORIA_CTE = 57102 WHERE ID_CTE = 5701");
  base.Conn->Commit();
  tela->dadosCancelamento("Frete lançado em duplicidade", "D", 0, 0, 0, true);
  cte->cancelarCTe(5701);
  EXPECT_EQ(Coluna("SITUACAO"), "C");
  EXPECT_FALSE(Coluna("DATA_CANCELAMENTO").empty());
  EXPECT_TRUE(Coluna("NUMERO_PROTOCOLO_CANCELAMENTO").empty());
  EXPECT_FALSE(base.Conn->InTransaction());
}

// No transaction is open while the component waits for the authority: a transport failure
// leaves the CT-e in process with its titles, and another connection writes to the CT-e's row
// while the event is answered.
TEST_F(GerenciadorCTe, CancelamentoSemTransacaoDuranteOPedido) {
  AbreSimulado();
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  InsereTitulo(0);
  Simulado().AoCancelar([] { throw Exception("Falha de comunicação com a SEFAZ"); });
  tela->dadosCancelamento("", "D", 0, 0, 0, true);
  EXPECT_THROW(cte->cancelarCTe(5701), std::exception);
  EXPECT_FALSE(base.Conn->InTransaction());
  EXPECT_EQ(Coluna("SITUACAO"), "P");
  EXPECT_EQ(Titulos(), "1");
  EXPECT_TRUE(Coluna("DATA_CANCELAMENTO").empty());

  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = 5701");
  std::string escrita;
  Simulado().AoCancelar([&] {
    escrita = EscreveDeOutraConexao(
        base, "UPDATE KAPRO_FIS.CTE SET OBSERVACAO = 'Conferido' WHERE ID_CTE = 5701");
  });
  cte->cancelarCTe(5701);
  EXPECT_EQ(escrita, "escrita");
  EXPECT_EQ(Coluna("SITUACAO"), "C");
  EXPECT_EQ(Coluna("OBSERVACAO"), "Conferido");
  EXPECT_EQ(Titulos(), "0");
}

// "Cancela": answered No nothing changes and no dialog opens; answered Yes the dialog's
// justification goes with the event and the CT-e is cancelled.
TEST_F(GerenciadorCTe, CancelaPeloDialogo) {
  AbreSimulado();
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  tela->LimpaLog();
  Marca();
  ui::ModalRunner runner;
  dialogs.Answer(ui::ModalResult::No);
  cte->cancelarFacadeCTe(cte->Q_Cte);
  EXPECT_EQ(Coluna("SITUACAO"), "A");
  EXPECT_TRUE(tela->Log().empty());
  EXPECT_EQ(runner.Unscripted(), 0);

  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_eDocCancelamento*>(w);
    ASSERT_NE(d, nullptr);
    d->MemoJustificativaCancelamento->SetText("Frete lançado em duplicidade no sistema");
    d->B_OKClick();
  });
  dialogs.Answer(ui::ModalResult::Yes);
  Marca();
  cte->cancelarFacadeCTe(cte->Q_Cte);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Coluna("SITUACAO"), "C");
  EXPECT_EQ(Coluna("JUSTIFICATIVA_CANCELAMENTO"), "Frete lançado em duplicidade no sistema");
}

// The cancellation's refusals: a selection with a CT-e not authorised (only its number listed),
// a received title, and the database side that refuses a settled title.
TEST_F(GerenciadorCTe, CancelamentoRecusado) {
  AbreSimulado();
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  data::Query& q = cte->Q_Cte;
  for (q.First(); !q.Eof(); q.Next()) {
    q.Edit();
    q.FieldByName("SEL").SetValue(Variant(1));
    q.Post();
  }
  data::Query& sel = cte->selecionarCTe(q);
  sel.First();
  EXPECT_THROW(cte->verificaSelecaoCancelamentoCTe(sel), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Não é permitido o cancelamento da(s) CTe(s) 124 pois somente é permitido o "
            "cancelamento de CTe Autorizadas! ");

  InsereTitulo(100);
  tela->dadosCancelamento("Frete lançado em duplicidade", "D", 0, 0, 0, true);
  cte->cancelarCTe(5701);
  EXPECT_EQ(Coluna("SITUACAO"), "A");
  EXPECT_NE(dialogs.Messages().back().text.find("existe titulo receber baixado"),
            std::string::npos);

  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 0, DATA_BAIXA = TO_DATE('20/12/2025', "
      "'DD/MM/YYYY') WHERE SEQUENCIAL_TITULO_RECEBER = 57019");
  EXPECT_THROW(cte->cancelarCTeBanco(5701, "20/12/2025 10:00:00"), Exception);
  EXPECT_EQ(cte->Justificativa(), "Frete lançado em duplicidade");
  EXPECT_EQ(Titulos(), "1");
}

// The mode list by the emitter's state, the component's mode switched and kept through the
// status check, and the status labels.
TEST_F(GerenciadorCTe, ModosEStatus) {
  AbreSimulado(
      "[Simulacao]\nStatusServico=108\nMotivoStatusServico=Serviço Paralisado "
      "Momentaneamente\n");
  struct Caso {
    const char* uf;
    std::vector<std::string> itens;
  };
  for (const Caso& c : {Caso{"SP", {"Normal", "FS-DA", "SVC-SP", "EPEC", "NFF"}},
                        Caso{"RS", {"Normal", "FS-DA", "SVC-RS", "EPEC", "NFF"}},
                        Caso{"XX", {"Normal", "FS-DA", "EPEC", "NFF"}}}) {
    cte->carregarModosCTe(c.uf);
    EXPECT_EQ(tela->comboModo->Items(), c.itens) << c.uf;
  }
  cte->carregarModosCTe("SP");
  tela->comboModo->SetItemIndex(4);
  EXPECT_EQ(cte->formaEmissao().codigo, 3);
  cte->alterarModoCTe(cte->formaEmissao().descricao);
  EXPECT_EQ(tela->spdCTe->ModoOperacaoCTe, edoc::TModoOperacaoCTe::moNFF);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Modo de Emissão alterado com sucesso para Contingência NFF\rInforme o Motivo da "
            "Contingência.");
  // Every contingency shows the reason box, FS-DA too (its send asks for the reason).
  for (const auto& [modo, caixa] : {std::pair{"FS-DA", true}, {"Normal", false}, {"NFF", true}}) {
    cte->alterarModoCTe(modo);
    EXPECT_EQ(!tela->GroupBoxMotivoContingencia->isHidden(), caixa) << modo;
  }
  cte->statusServicoCTe();
  EXPECT_EQ(tela->spdCTe->ModoOperacaoCTe, edoc::TModoOperacaoCTe::moNFF);
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço Paralisado Momentaneamente (simulado)");
  EXPECT_EQ(tela->lblScan->text().toStdString(), "Serviço Paralisado Momentaneamente (simulado)");
  tela->spdCTe->UF = "EX";
  cte->statusServicoCTe();
  EXPECT_EQ(tela->lblScan->text().toStdString(), "UF não possui servidor de SCAN");
}

// A range voided through the component, an overlapping one refused; "Inutiliza" on the CT-e
// only tells that the authority no longer voids CT-e numbers.
TEST_F(GerenciadorCTe, Inutilizacao) {
  AbreSimulado();
  TRetornoManager r;
  cte->prcInutilizarCTe("25", "11222333000181", "57", "1", "130", "135", "Falha na numeração", r);
  EXPECT_EQ(r.codigoRetorno, "102");
  EXPECT_EQ(r.protocolo.size(), 15u);
  cte->prcInutilizarCTe("25", "11222333000181", "57", "1", "135", "140", "Falha na numeração", r);
  EXPECT_EQ(r.codigoRetorno, "256");
  cte->inutilizarCTe();
  EXPECT_NE(dialogs.Messages().back().text.find("Inutilização de CT-e será desativado"),
            std::string::npos);
}

// The manager on the CT-e tab lists the closed CT-e of key 15 and its Envia sends the marked
// one; on the trip tab it lists the trip's CT-e; a trip without a closed CT-e is not shown.
TEST_F(GerenciadorCTe, AbasDoCTeEDaViagem) {
  AbreSimulado();
  TAbasCTe abas(*tela);
  ASSERT_TRUE(abas.PreparaCTe());
  EXPECT_TRUE(abas.abaCTeAtiva());
  EXPECT_EQ(&abas.documentoAtivo(), &abas.cte.Q_Cte);
  EXPECT_EQ(abas.cte.Q_Cte.RecordCount(), 2);
  EXPECT_EQ(tela->comboModo->Items().at(2), "SVC-SP");
  EXPECT_EQ(tela->lblAmbiente->text().toStdString(), "Homologação (simulado)");
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço em operação");
  data::Query& q = abas.cte.Q_Cte;
  for (q.First(); !q.Eof(); q.Next()) {
    q.Edit();
    q.FieldByName("SEL").SetValue(Variant(q.FieldByName("ID_CTE").AsInteger() == 5701 ? 1 : 0));
    q.Post();
  }
  tela->btnEnvia->Click();
  EXPECT_EQ(Coluna("SITUACAO"), "A");
  EXPECT_EQ(Coluna("SITUACAO", 5702), "D");

  base.Conn->ExecSQL("INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (57, 5702)");
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(57));
  ASSERT_TRUE(abas.PreparaViagem());
  EXPECT_EQ(&abas.documentoAtivo(), &abas.cte.Q_Viagem);
  EXPECT_EQ(abas.cte.Q_Viagem.FieldByName("NUMERO_DOCUMENTO").AsInteger(), 124);
  EXPECT_EQ(abas.cte.Q_Viagem.FieldByName("ID_CTE_VIAGEM").AsInteger(), 57);
  EXPECT_FALSE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(abas.TabSheetCTe)));

  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET FECHADO = 0 WHERE ID_CTE = 5702");
  EXPECT_FALSE(abas.PreparaViagem());
  EXPECT_EQ(dialogs.Messages().back().text, "Nenhum documento eletrônico a ser gerenciado");
}

// The factory's native manager opens on its own CT-e tab, the only one shown, whose Envia
// sends the marked CT-e; then on its trip tab; an empty listing only warns and shows nothing.
TEST_F(GerenciadorCTe, FabricaAbreAbasDoCTeEDaViagem) {
  WriteFileBytes(pasta / "cteConfig.ini",
                 "[Componente]\nImplementacao=Simulado\nAmbiente=1\nDiretorioXmlTomadorServico=" +
                     tomador.string() + "\n");
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'T' WHERE CODIGO_EMPRESA = 1");
  IImplementsEdoc* gerenciador = nullptr;
  obterTelaEdoc(3, gerenciador, *base.Conn, 1);
  auto* nativo = dynamic_cast<TF_eDoc_Nativo*>(gerenciador);
  ASSERT_NE(nativo, nullptr);
  ui::PageControl* paginas = nativo->PageControl1;
  const auto visiveis = [paginas] {
    std::string abas;
    for (int i = 0; i < paginas->count(); ++i)
      if (paginas->isTabVisible(i)) abas += paginas->widget(i)->objectName().toStdString() + ";";
    return abas;
  };

  std::string abasCTe, ativaCTe, modo, ambiente, abasViagem;
  int linhas = 0, documentoViagem = 0;
  ui::ModalRunner modal;
  modal
      .Then([&](QWidget* janela) {
        ASSERT_EQ(janela, nativo);
        abasCTe = visiveis();
        ativaCTe = paginas->ActivePage()->objectName().toStdString();
        ambiente = nativo->lblAmbiente->text().toStdString();
        modo = nativo->comboModo->Items().at(2);
        data::Query& q = nativo->abasCTe().cte.Q_Cte;
        linhas = q.RecordCount();
        for (q.First(); !q.Eof(); q.Next()) {
          q.Edit();
          q.FieldByName("SEL").SetValue(
              Variant(q.FieldByName("ID_CTE").AsInteger() == 5701 ? 1 : 0));
          q.Post();
        }
        nativo->btnEnvia->Click();
        ui::CloseWindow(janela);
      })
      .Then([&](QWidget* janela) {
        abasViagem = visiveis();
        documentoViagem =
            nativo->abasCTe().cte.Q_Viagem.FieldByName("NUMERO_DOCUMENTO").AsInteger();
        ui::CloseWindow(janela);
      });
  gerenciador->gerenciarCTe();
  EXPECT_EQ(abasCTe, "TabSheetCTe;");
  EXPECT_EQ(ativaCTe, "TabSheetCTe");
  EXPECT_EQ(linhas, 2);
  EXPECT_EQ(modo, "SVC-SP");
  EXPECT_EQ(ambiente, "Homologação (simulado)");
  EXPECT_EQ(Coluna("SITUACAO"), "A");
  EXPECT_EQ(Coluna("SITUACAO", 5702), "D");

  base.Conn->ExecSQL("INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (57, 5702)");
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(57));
  gerenciador->gerenciarViagem();
  EXPECT_EQ(abasViagem, "TabSheetViagem;");
  EXPECT_EQ(documentoViagem, 124);
  EXPECT_TRUE(modal.Done());

  LimpaClausulaIn(*base.Conn, 15);
  gerenciador->gerenciarCTe();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Nenhum documento eletrônico (Próprio) a ser gerenciado");
  EXPECT_EQ(modal.Unscripted(), 0);
  delete nativo;
}

// The XML export writes the stored XML of an authorised CT-e named by its key; a typed CT-e in
// the selection refuses the export and the e-mail, an empty selection the e-mail (unless it
// follows the authorisation).
TEST_F(GerenciadorCTe, ExportacaoDoXmlEVerificacaoDoEmail) {
  AbreSimulado();
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  const fs::path saida = base.Pasta / "exportados";
  fs::create_directories(saida);
  dialogs.Answer(ui::ModalResult::Yes).AnswerFile(saida.string());
  Marca();
  cte->exportarXmlFacadeCTe(cte->Q_Cte);
  EXPECT_EQ(ReadFileBytes(saida / (kChave + ".xml")), Coluna("ARQUIVO_CTE"));
  EXPECT_TRUE(LogTem("Xml gerado com Sucesso no caminho: " + saida.string(), kCorVerde));

  data::Query& q = cte->Q_Cte;
  for (q.First(); !q.Eof(); q.Next()) {
    q.Edit();
    q.FieldByName("SEL").SetValue(Variant(1));
    q.Post();
  }
  data::Query& sel = cte->selecionarCTe(q);
  EXPECT_THROW(cte->verificaSelecaoExportaXMLCTe(sel), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text,
            "A(s) CTe(s) 124 selecionada(s) não podem ser exportadas! Somente é permitido "
            "exportar XML de CTes Autorizadas ou Canceladas! ");
  EXPECT_THROW(cte->verificaSelecaoReenviarEmailCTe(sel, false), EAbort);
  EXPECT_NO_THROW(cte->verificaSelecaoReenviarEmailCTe(sel, true));

  LimpaClausulaIn(*base.Conn, 1);
  cte->Q_CTeSelecionado.Close();
  cte->Q_CTeSelecionado.Open();
  EXPECT_THROW(cte->verificaSelecaoReenviarEmailCTe(cte->Q_CTeSelecionado, false), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text, "Atenção! Selecione uma CTe para prosseguir! ");
}

// Once authorised the CT-e goes to each billing address of its taker (the sender, role 0) as a
// message of its own with the same XML and DACTE, without log lines; by hand the steps are
// logged, and a role that names no party is told in red.
TEST_F(GerenciadorCTe, EmailAoTomador) {
  FakeSmtp smtp;
  for (const std::string& sql :
       {"UPDATE KAPRO_NFE.PARAMETROS SET SERVIDOR_SMTP = '127.0.0.1', PORTA_SMTP = " +
            std::to_string(smtp.Port()) +
            ", EMAIL_REMETENTE = 'cte@frigodemo.com.br', USUARIO_AUT_SMTP = 'cte', SENHA_EMAIL = "
            "'segredo' WHERE CODIGO_EMPRESA = 1",
        std::string("INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, "
                    "TIPO_MAIL, EMAIL) VALUES (57011, 5701, 'FA', 'nfe@parceiro.com.br')"),
        std::string("INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, "
                    "TIPO_MAIL, EMAIL) VALUES (57012, 5701, 'FA', 'xml@parceiro.com.br')"),
        std::string("INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, "
                    "TIPO_MAIL, EMAIL) VALUES (57013, 5702, 'FA', 'compras@bomcorte.com.br')")})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  AbreSimulado();
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  std::vector<FakeSmtp::Mensagem> enviadas = smtp.Mensagens();
  ASSERT_EQ(enviadas.size(), 2u);
  EXPECT_EQ(enviadas[0].To, std::vector<std::string>{"nfe@parceiro.com.br"});
  EXPECT_EQ(enviadas[1].To, std::vector<std::string>{"xml@parceiro.com.br"});
  EXPECT_EQ(enviadas[0].From, "cte@frigodemo.com.br");
  EXPECT_FALSE(LogTem("Enviando email...", kCorPreto));
  for (const FakeSmtp::Mensagem& m : enviadas) {
    EXPECT_NE(m.Data.find("Subject: =?UTF-8?B?" +
                          QByteArray("Envio de Conhecimento Transporte Eletrônico CT-e: 123")
                              .toBase64()
                              .toStdString()),
              std::string::npos);
    EXPECT_NE(m.Data.find("Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico"),
              std::string::npos);
    EXPECT_EQ(Anexo(m.Data, kChave + ".xml"), Coluna("ARQUIVO_CTE"));
    EXPECT_EQ(Anexo(m.Data, kChave + ".pdf").substr(0, 5), "%PDF-");
  }
  EXPECT_EQ(Anexo(enviadas[0].Data, kChave + ".pdf"), Anexo(enviadas[1].Data, kChave + ".pdf"));

  dialogs.Answer(ui::ModalResult::Yes);
  Marca();
  cte->reenviarEmailFacadeCTe(cte->Q_Cte);
  EXPECT_EQ(smtp.Mensagens().size(), 4u);
  EXPECT_TRUE(LogTem("Enviando email...", kCorPreto));
  EXPECT_TRUE(LogTem("! CTe: 123 ! Destinatário :FRIGORIFICO PARCEIRO LTDA", kCorVerde));
  EXPECT_EQ(dialogs.Messages().back().text, "Deseja reenviar o email da CTe?");

  // The recipient (role 3) has its own address; a role outside 0-4 has no party.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET TOMADOR_PAPEL = 3 WHERE ID_CTE = 5701");
  dialogs.Answer(ui::ModalResult::Yes);
  Marca();
  cte->reenviarEmailFacadeCTe(cte->Q_Cte);
  ASSERT_EQ(smtp.Mensagens().size(), 5u);
  EXPECT_EQ(smtp.Mensagens().back().To, std::vector<std::string>{"compras@bomcorte.com.br"});
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.CTE SET TOMADOR_PAPEL = 7 WHERE ID_CTE = 5701");
  dialogs.Answer(ui::ModalResult::Yes);
  Marca();
  cte->reenviarEmailFacadeCTe(cte->Q_Cte);
  EXPECT_EQ(smtp.Mensagens().size(), 5u);
  EXPECT_TRUE(LogTem("Não existe email cadastrado para destinatário: , cte :123", kCorVermelho));
  for (const auto& l : tela->Log()) EXPECT_EQ(l.Texto.find("segredo"), std::string::npos);
}

// "Imprime" prints the authorised CT-e on the chosen printer and names the typed one; with the
// typed one alone nothing prints. "Preview" merges the authorised one's DACTE into one PDF and
// shows the typed one in the conference report.
TEST_F(GerenciadorCTe, ImpressaoEPreview) {
  AbreSimulado();
  Envia();
  ASSERT_EQ(Coluna("SITUACAO"), "A");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE_DOCUMENTO (ID_CTE_DOCUMENTO, ID_CTE, MODELO, CHAVE_ACESSO) "
      "VALUES (57021, 5702, 55, '35251245987654000110550010000007791000779013')");
  tela->FNomeImpressora = "Expedicao";
  const auto marca = [this](std::initializer_list<int> ids) { MarcaCtes(cte->Q_Cte, ids); };
  const std::string naoImpressos =
      "Os Documentos 124 não serão impressos pois não se encontram Autorizados, Cancelados ou "
      "Denegados!";
  marca({5701, 5702});
  cte->imprimeFacadeCTe(cte->Q_Cte);
  using Impresso = std::pair<std::string, std::string>;
  EXPECT_EQ(Simulado().Impressos(), std::vector<Impresso>{Impresso(kChave, "Expedicao")});
  EXPECT_EQ(dialogs.Messages().back().text,
            naoImpressos + "\rOS outros Documentos Selecionados foram impressos!");
  marca({5702});
  cte->imprimeFacadeCTe(cte->Q_Cte);
  EXPECT_EQ(Simulado().Impressos().size(), 1u);
  EXPECT_EQ(dialogs.Messages().back().text, naoImpressos);
  marca({5701});
  cte->imprimeFacadeCTe(cte->Q_Cte);
  EXPECT_EQ(Simulado().Impressos().size(), 2u);
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");
  marca({});
  EXPECT_THROW(cte->imprimeFacadeCTe(cte->Q_Cte), EAbort);
  EXPECT_EQ(dialogs.Messages().back().text, "Nenhum Documento Selecionado para ser Impresso!");
  EXPECT_TRUE(tela->btnEnvia->isEnabled());

  std::vector<std::string> paginas;
  ui::ModalRunner modal;
  modal.SetFallback([&paginas](QWidget* janela) {
    paginas.push_back(janela->windowTitle().toStdString());
    ui::CloseWindow(janela);
  });
  marca({5701, 5702});
  cte->previewCTe(cte->Q_Cte);
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(fs::path(dialogs.opened[0]).filename().string().substr(0, 6), "Dactes");
  EXPECT_EQ(ReadFileBytes(dialogs.opened[0]).substr(0, 5), "%PDF-");
  EXPECT_EQ(paginas, std::vector<std::string>{"DACTE Conferência"});
  marca({5701});
  cte->previewCTe(cte->Q_Cte);
  EXPECT_EQ(dialogs.opened.size(), 2u);
  EXPECT_EQ(paginas.size(), 1u);

  // The conference copy of the typed CT-e: its parties, values, the NF-e it carries, its service
  // components and its cargo.
  LimpaClausulaIn(*base.Conn, 5);
  InsereClausulaIn(*base.Conn, 5, Variant(5702));
  InsereClausulaIn(*base.Conn, 5, Variant(5701));
  edoc::DacteConferencia conferencia(*base.Conn);
  std::vector<std::string> textos;
  modal.SetFallback([&](QWidget* janela) {
    for (const print::ReportPage& p : conferencia.Relatorio.Pages()) textos.push_back(p.Text());
    ui::CloseWindow(janela);
  });
  EXPECT_TRUE(conferencia.Imprime());
  ASSERT_EQ(textos.size(), 2u);
  for (const char* texto :
       {"Documento para Conferência\n", "1/1\n", "123\n", kChave.c_str(),
        "FRIGORIFICO PARCEIRO LTDA\n", "ACOUGUE BOM CORTE\n", "1.500,00\n", "25.000,00\n",
        "CHAVE: 35251245987654000110550010000007781000778015 NF 000000778\n", "1/778\n",
        "FRETE PESO CARNE RESFRIADA: 1.300,00   PEDAGIO: 200,00\n",
        "CAIXAS: 480,000   PESO BRUTO: 12.500,500\n"})
    EXPECT_NE(textos[0].find(texto), std::string::npos) << texto;
  EXPECT_NE(textos[1].find("1/2\n"), std::string::npos);
  EXPECT_NE(textos[1].find("NF 000000779\n"), std::string::npos);
  EXPECT_EQ(textos[1].find("NF 000000778\n"), std::string::npos);
  LimpaClausulaIn(*base.Conn, 5);
}

// Shown on the CT-e tab the form keeps the CT-e status it opened with: the NF-e component's
// status and certificate are not asked for.
TEST_F(GerenciadorCTe, ExibicaoNaAbaDoCTe) {
  AbreSimulado();
  ASSERT_TRUE(tela->abasCTe().PreparaCTe());
  tela->LimpaLog();
  tela->FormShow();
  EXPECT_EQ(tela->lblSefaz->text().toStdString(), "Serviço em operação");
  for (const auto& l : tela->Log()) EXPECT_EQ(l.Texto.find("NF-e"), std::string::npos) << l.Texto;
  EXPECT_TRUE(tela->btnImprime->isEnabled());
  EXPECT_TRUE(tela->btnPreview->isEnabled());
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DACTE");
}

// The stand-alone grid's marks set the buttons by the last CT-e of the selection: an electronic
// one enables every document button, a paper one ("CT") print and preview alone with the
// commitment term hidden (and cancel when its category issues outside the system), none
// disables them all.
TEST_F(GerenciadorCTe, MarcasDefinemOsBotoes) {
  db::Connection& conn = *base.Conn;
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CATEGORIA_CTE (ID_CATEGORIA_CTE, DOCUMENTO_EMITIDO_FORA_SISTEMA) "
      "VALUES (91, 1)");
  conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET ESPECIE = 'CTe' WHERE ID_CTE = 5701");
  conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET ESPECIE = 'CT' WHERE ID_CTE = 5702");
  AbreSimulado();
  TAbasCTe& abas = tela->abasCTe();
  ASSERT_TRUE(abas.PreparaCTe());
  const auto marca = [&abas](std::initializer_list<int> ids) { MarcaCtes(abas.cte.Q_Cte, ids); };
  const std::vector<ui::Button*> todos = {
      tela->btnEnvia,      tela->btnResolve,      tela->btnCancela,    tela->btnImprime,
      tela->btnPreview,    tela->btnReenviaEmail, tela->btnExportaXml, tela->btnInutiliza,
      tela->btnEncerra,    tela->btnAtualiza,     tela->btnDocumentos, tela->btnTermoCompromisso,
      tela->btnComprovante};
  const auto habilitados = [&todos] {
    std::vector<std::string> nomes;
    for (ui::Button* b : todos)
      if (b->isEnabled()) nomes.push_back(b->objectName().toStdString());
    return nomes;
  };
  marca({});
  for (ui::Button* b : todos) b->setEnabled(true);
  marca({5701});
  EXPECT_EQ(habilitados().size(), todos.size());
  tela->btnTermoCompromisso->setVisible(true);
  marca({5701, 5702});  // 124 (5702) is the selection's last
  EXPECT_EQ(habilitados(), (std::vector<std::string>{"btnImprime", "btnPreview", "btnAtualiza",
                                                     "btnTermoCompromisso", "btnComprovante"}));
  EXPECT_FALSE(tela->btnTermoCompromisso->isVisibleTo(tela.get()));
  conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET ID_CATEGORIA_CTE = 91 WHERE ID_CTE = 5702");
  marca({5701, 5702});
  EXPECT_TRUE(tela->btnCancela->isEnabled());
  marca({});
  EXPECT_TRUE(habilitados().empty());
}

// Load list 4200's invoice 4201 travels on trip 57 of CT-e 124: the load-list tab links it and
// shows the trip tab; scrolling within the same load list does not link again; the tab change
// gives each tab its mode list and print label.
TEST_F(GerenciadorCTe, ViagemDoRomaneio) {
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'T'");
  base.Conn->ExecSQL("INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (57, 5702)");
  const char* const pedidoViagem =
      "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, "
      "SEQUENCIAL_NOTA_SAIDA) VALUES (5701, 57, 4201)";
  base.Conn->ExecSQL(pedidoViagem);
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(4200));
  AbreSimulado();
  TAbasCTe& abas = tela->abasCTe();
  ui::PageControl* paginas = tela->PageControl1;
  const auto viagemVisivel = [&] {
    return paginas->isTabVisible(paginas->indexOf(abas.TabSheetViagem));
  };
  ASSERT_TRUE(tela->PreparaRomaneio());
  EXPECT_EQ(abas.v_sequencial_romaneio_selecionado, 4200);
  EXPECT_TRUE(viagemVisivel());
  EXPECT_TRUE(abas.cte.ServeRomaneio);
  EXPECT_EQ(abas.cte.v_id_viagem_romaneio, 57);
  EXPECT_EQ(abas.cte.v_sequencial_romaneio_viagem, 4200);
  ASSERT_EQ(abas.cte.Q_Viagem.RecordCount(), 1);
  EXPECT_EQ(abas.cte.Q_Viagem.FieldByName("NUMERO_DOCUMENTO").AsInteger(), 124);
  EXPECT_FALSE(abas.abaCTeAtiva());

  // The same load list on the next row: the listing is not reopened.
  base.Conn->ExecSQL("DELETE FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO");
  tela->Q_Romaneio.Next();
  EXPECT_EQ(abas.cte.Q_Viagem.RecordCount(), 1);
  base.Conn->ExecSQL(pedidoViagem);

  paginas->SetActivePage(abas.TabSheetViagem);
  EXPECT_TRUE(abas.abaCTeAtiva());
  EXPECT_EQ(&abas.documentoAtivo(), &abas.cte.Q_Viagem);
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DACTE");
  EXPECT_EQ(tela->comboModo->Items().back(), "NFF");
  EXPECT_TRUE(tela->btnImprime->isEnabled());
  paginas->SetActivePage(tela->TabSheetRomaneio);
  EXPECT_FALSE(abas.abaCTeAtiva());
  EXPECT_EQ(tela->LblDanfeDacte->text().toStdString(), "DANFE");
  // The native manager's NF-e list: the company's state has no contingency server.
  EXPECT_EQ(tela->comboModo->Items(), (std::vector<std::string>{"Normal", "EPEC"}));

  // A load list whose invoices travel on no trip keeps the trip tab hidden.
  base.Conn->ExecSQL("DELETE FROM KAPRO_FIS.CTE_VIAGEM_PEDIDO");
  abas.v_sequencial_romaneio_selecionado = 0;
  paginas->setTabVisible(paginas->indexOf(abas.TabSheetViagem), false);
  abas.Q_RomaneioAfterScroll();
  EXPECT_FALSE(abas.cte.ServeRomaneio);
  EXPECT_FALSE(viagemVisivel());
}

// "Comprovante" over load list 4200: invoices in typing are named and nothing prints; once
// authorised the dialog's stub list shows one stub per invoice.
TEST_F(GerenciadorCTe, RelacaoDeCanhotos) {
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET MENSAGEIRO = 'T'");
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(4200));
  AbreSimulado();
  ASSERT_TRUE(tela->PreparaRomaneio());
  const auto marca = [this] {
    data::Query& q = tela->Q_Romaneio;
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const int id = q.FieldByName("ID_NOTA_FISCAL").AsInteger();
      q.Edit();
      q.FieldByName("SEL").SetValue(Variant(id == 4201 || id == 4202 ? 1 : 0));
      q.Post();
    }
  };
  marca();
  btnComprovanteClick(*tela);
  EXPECT_EQ(dialogs.Messages().back().text,
            "Os Documentos 4201, 4202 não serão impressos pois não se encontram Autorizados, "
            "Cancelados ou Denegados!");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL IN "
      "(4201, 4202)");
  marca();
  std::string paginas;
  ui::ModalRunner modal;
  modal
      .Then([](QWidget* janela) {
        auto* d = dynamic_cast<TF_eDoc_Impressao_Comprovantes*>(janela);
        ASSERT_NE(d, nullptr);
        d->cbxComprovanteEntrega->setChecked(false);
        d->cbxRelacaoCanhotos->setChecked(true);
        d->Confirma(true);
      })
      .Then([&paginas](QWidget* janela) {
        paginas = janela->windowTitle().toStdString();
        ui::CloseWindow(janela);
      });
  btnComprovanteClick(*tela);
  EXPECT_TRUE(modal.Done());
  EXPECT_EQ(paginas, "Relação de Canhotos");

  edoc::RelacaoCanhotos canhotos(*base.Conn);
  std::vector<std::string> linhas;
  modal.SetFallback([&](QWidget* janela) {
    ASSERT_EQ(canhotos.Relatorio.PageCount(), 1);
    std::istringstream texto(canhotos.Relatorio.Pages()[0].Text());
    for (std::string l; std::getline(texto, l);) linhas.push_back(l);
    ui::CloseWindow(janela);
  });
  EXPECT_TRUE(canhotos.Imprime(true));
  EXPECT_EQ(linhas, LinhasGolden("canhotos_4200.txt"));
  LimpaClausulaIn(*base.Conn, 13);
  EXPECT_FALSE(canhotos.Imprime(true));
}

// Invoice 4201 with 27 items in pages of 13: three pages, the totals, titles and receipt (the
// company prints it) only on the third (the hand-written page), the filler on the others; 4202
// follows on a page of its own with its own totals.
TEST_F(GerenciadorCTe, ComprovanteDeEntregaPorPaginas) {
  db::Connection& conn = *base.Conn;
  conn.ExecSQL("DELETE FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = 4201");
  for (int i = 1; i <= 27; ++i)
    conn.ExecSQL(
        "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
        "CODIGO_PRODUTO, DESCRICAO, UNIDADE, QUANTIDADE, QUANTIDADE_VOLUMES, VALOR_UNITARIO) "
        "VALUES (:ID, 4201, :N, :C, :D, :U, :Q, :V, 10)",
        {Variant(990000 + i), Variant(i), Variant("P" + std::to_string(i)),
         Variant((i < 10 ? "ITEM 0" : "ITEM ") + std::to_string(i)), Variant(i % 2 ? "KG" : "CX"),
         Variant(i), i % 2 ? Variant() : Variant(2)});
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES "
      "(9602, 1, 4201, '4201/1', 'DM', TO_DATE('18/12/2025', 'DD/MM/YYYY'), "
      "TO_DATE('17/01/2026', 'DD/MM/YYYY'), 1000)");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (9602, 9602, 4201)");
  database::testing::ParametrosVendas(conn, 1, "IMPRIME_RECIBO_PGTO_ENTREGA", "1");
  LimpaClausulaIn(conn, 1);
  InsereClausulaIn(conn, 1, Variant(4202));
  InsereClausulaIn(conn, 1, Variant(4201));
  edoc::ComprovanteEntrega comprovante(conn);
  std::vector<std::string> paginas;
  ui::ModalRunner modal;
  modal.SetFallback([&](QWidget* janela) {
    for (const print::ReportPage& p : comprovante.Relatorio.Pages()) paginas.push_back(p.Text());
    ui::CloseWindow(janela);
  });
  EXPECT_TRUE(comprovante.Imprime(13, true));
  ASSERT_EQ(paginas.size(), 4u);
  const std::string continua = "Continua na próxima página";
  for (int p = 0; p < 2; ++p) {
    EXPECT_NE(paginas[p].find(continua), std::string::npos);
    EXPECT_EQ(paginas[p].find("Itens: "), std::string::npos);
    EXPECT_EQ(paginas[p].find("Recebemos de"), std::string::npos);
  }
  EXPECT_NE(paginas[0].find("ITEM 01\n"), std::string::npos);
  EXPECT_NE(paginas[0].find("ITEM 13\n"), std::string::npos);
  EXPECT_EQ(paginas[0].find("ITEM 14\n"), std::string::npos);
  EXPECT_NE(paginas[1].find("ITEM 14\n"), std::string::npos);
  EXPECT_NE(paginas[1].find("ITEM 26\n"), std::string::npos);
  std::vector<std::string> terceira;
  std::istringstream texto(paginas[2]);
  for (std::string l; std::getline(texto, l);) terceira.push_back(l);
  EXPECT_EQ(terceira, LinhasGolden("comprovante_4201_p3.txt"));
  EXPECT_NE(paginas[3].find("Itens: 1\n"), std::string::npos);
  EXPECT_NE(paginas[3].find("Recebemos de JOSE CARLOS PEREIRA (52998224725) a importância de R$ "
                            "312,00\n"),
            std::string::npos);
  EXPECT_EQ(paginas[3].find(continua), std::string::npos);
  LimpaClausulaIn(conn, 1);
  EXPECT_FALSE(comprovante.Imprime(13, true));
}

// Without the component the send ends before any CT-e is touched.
TEST_F(GerenciadorCTe, SemComponente) {
  Abre("[Componente]\nImplementacao=Nenhuma\n");
  Envia();
  EXPECT_EQ(Coluna("SITUACAO"), "D");
  EXPECT_TRUE(LogTem("O componente fiscal de CT-e não está disponível", kCorVermelho));
}

}  // namespace
}  // namespace kapro::teste
