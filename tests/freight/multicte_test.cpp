// The Multi CTe service calls against a recording fake of the platform: the request as the
// platform receives it (token header, namespaces, vehicles and trailers), the result codes each
// operation accepts, and the one integration-log row per key and operation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "core/digest.h"
#include "core/format.h"
#include "database/loader.h"
#include "freight/U_MultiCTe.h"
#include "freight/U_MultiCTeMotivoCancelamento.h"
#include "freight/gerenciador_multicte.h"
#include "freight/multicte.h"
#include "freight/parceiros_locais.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/create_test_database.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/freight/base_frete.h"
#include "tests/inbound/cadastro_multicte.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::frete::multicte {
namespace {

namespace fs = std::filesystem;
using teste::ServicoFalso;

// Builds the SOAP reply the fake sends back, with the operation name in both the Response and the
// Result element. The codigo here is the platform's own result code inside the body, separate from
// the HTTP status that callers pass to Responde, so a refusal is scripted as HTTP 200 with, say,
// 300 in the body. Both objeto and mensagem are pasted in unescaped: objeto may hold nested
// elements, but plain text given to either must already be valid XML.
std::string Resultado(const char* operacao, int codigo, const std::string& objeto,
                      const char* mensagem = "") {
  return std::string("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><") +
         operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao +
         "Result xmlns:a=\"http://schemas.datacontract.org/2004/07/Dominio\"><a:CodigoMensagem>" +
         std::to_string(codigo) + "</a:CodigoMensagem><a:Mensagem>" + mensagem +
         "</a:Mensagem><a:Objeto>" + objeto + "</a:Objeto></" + operacao + "Result></" + operacao +
         "Response></s:Body></s:Envelope>";
}

// The answer to a successful AdicionarCarga: load protocol 771 and order protocol 55. The manager
// fixture seeds its rows with the same pair, so a scripted document that names order 55 lands on
// the seeded item.
const char* const kProtocolos =
    "<a:protocoloIntegracaoCarga>771</a:protocoloIntegracaoCarga>"
    "<a:protocoloIntegracaoPedido>55</a:protocoloIntegracaoPedido>";

// Base fixture: a fresh database whose integration API row 12 points at the in-process fake, plus
// helpers to build a client, a sample load and a readable dump of the integration log. The manager
// fixtures below extend it, so changing the API id or the resource names here affects them as
// well.
class MultiCTe : public teste::BaseFrete {
 protected:
  // The database has to be opened before conn_ is used, and the fake must already have its
  // address, because the URL stored in row 12 is what the client later calls. The suffix /servicos
  // becomes the front of each path the tests script, such as /servicos/Cargas.svc.
  void SetUp() override {
    AbreBanco("kapro-multicte-", "multicte.db");
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, TOKEN) VALUES (12, "
        "'Multi CTe', :U, 'tok-mc')",
        {Variant(fake_.Endereco() + "/servicos")});
    // Registers seven operations as resources 80 to 86 of API 12. A log row needs its operation
    // registered here; without that the call still works but reports a red line, as
    // SemRecursoOLogFalhaMasAChamadaVale shows. BuscarSituacaoCarga is not in the list, and the
    // tests that run it expect neither a log row nor a red line from it.
    int id = 80;
    for (const char* nome :
         {"AdicionarCarga", "EnviarArquivoXMLNFe", "IntegrarNotasFiscais", "BuscarCTesPorCarga",
          "BuscarMDFesPorCarga", "SolicitarCancelamentoDaCarga",
          "ConsultarDetalhesCancelamentoDaCarga"})
      conn_->ExecSQL(
          "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
          "NOME_RECURSO) VALUES (:I, 12, :N)",
          {Variant(id++), Variant(nome)});
  }
  // The client reports progress through this callback, and a red line is stored with the prefix "!
  // " so tests can check text and colour in one string. The lambda captures the fixture, so the
  // client must not outlive the test.
  Cliente Novo() {
    return Cliente(*conn_, 12, [this](const std::string& t, bool vermelho) {
      linhas_.push_back((vermelho ? "! " : "") + t);
    });
  }
  // identifier | situation | message | pending | key, one text per log row.
  std::vector<std::string> Log() {
    // Ordering by the row id keeps the rows in the order they were created, so a retry that
    // updates its old row shows up as a changed text and not as a new last element. The key comes
    // last, which lets a test check the end of a row and skip the long identifier at its start.
    std::vector<std::string> r;
    auto q = conn_->Prepare(
        "SELECT IDENTIFICADOR, SITUACAO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO, CHAVE FROM "
        "KAPRO_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG");
    q->Execute();
    while (q->Next()) {
      std::string linha;
      for (int i = 0; i < 5; ++i) linha += (i ? " | " : "") + q->Value(i).AsString();
      r.push_back(linha);
    }
    return r;
  }
  // A load with two products, a driver, a carrier and three vehicles. The tests change a copy of
  // it when they need a load that must be refused, so it has to stay complete enough to be
  // accepted as it stands.
  static Carga UmaCarga() {
    Carga c;
    c.Destinatario.CPFCNPJ = "12345678000190";
    c.Destinatario.RazaoSocial = "Mercado Central";
    c.Destinatario.Juridica = true;
    c.Destinatario.ClienteExterior = false;
    c.Remetente.ComAtualizar = true;
    c.Remetente.AtualizarEnderecoPessoa = true;
    c.Remetente.RazaoSocial = "Frigorífico Modelo";
    c.NumeroCarga = "500";
    c.NumeroPedidoEmbarcador = "901";
    c.TemMotorista = true;
    c.CPFMotorista = "12345678909";
    // The first element spells out its type and the ones in bare braces take it from there;
    // removing std::pair from the first would leave the list with no type to deduce.
    for (const auto& [codigo, descricao] : {std::pair{"200", "Picanha"}, {"201", "Alcatra"}}) {
      Produto p;
      p.CodigoProduto = codigo;
      p.DescricaoProduto = descricao;
      p.Quantidade = "1";
      c.Produtos.push_back(p);
    }
    Transportadora t;
    t.CNPJ = "98765432000110";
    t.RazaoSocial = "Transportes Sul";
    c.Transportadora = t;
    // One tractor and two trailers, each with a model code of its own. The codes differ on purpose
    // of the checks: after the send, CAV, R1 or R2 in the XML tells which vehicle a model was
    // taken from.
    for (const auto& [ordem, placa, modelo] :
         {std::tuple{1, "ABC1D23", "CAV"}, {2, "REB0001", "R1"}, {3, "REB0002", "R2"}}) {
      Veiculo v;
      v.Ordem = ordem;
      // Order 1 gives type 0, the tractor; orders 2 and 3 give type 1, and those are the two
      // expected inside the Reboques element of the request.
      v.TipoVeiculo = ordem == 1 ? 0 : 1;
      v.Placa = placa;
      v.Modelo.CodigoIntegracao = modelo;
      c.Veiculos.push_back(v);
    }
    return c;
  }

  // Plays the platform and records each request. Replies queued for the same path are handed out
  // in the order they were queued, so the Responde calls of a test must follow the order in which
  // the operations will be called.
  ServicoFalso fake_;
  // Progress lines in the order they were reported, with their colour as a prefix. A test with
  // several runs clears it between them, otherwise exact comparisons would include the earlier
  // run.
  std::vector<std::string> linhas_;
};

// One successful call followed end to end: the protocols read from the reply, the SOAP 1.2 content
// type with the action in it, the request body, and the log row written afterwards.
TEST_F(MultiCTe, AdicionarCargaLevaOTokenOsNamespacesEOsReboques) {
  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("AdicionarCarga", 200, kProtocolos)});
  Cliente c = Novo();
  const Protocolos p = c.AdicionarCarga(UmaCarga(), "8001", "500", "1212");
  EXPECT_EQ(p.Carga, "771");
  EXPECT_EQ(p.Pedido, "55");

  // The auto makes a local copy of the recorded request, which keeps the reference to its body
  // below valid for the rest of the test. If nothing was sent, at(0) throws and the test fails
  // here.
  const auto pedido = fake_.Pedidos().at(0);
  EXPECT_EQ(pedido.Cabecalho("Content-Type"),
            "application/soap+xml; charset=utf-8; "
            "action=\"http://tempuri.org/ICargas/AdicionarCarga\"");
  const std::string& xml = pedido.Corpo;
  EXPECT_NE(xml.find("<SOAP-ENV:Header><Token xmlns=\"Token\">tok-mc</Token></SOAP-ENV:Header>"),
            std::string::npos)
      << xml;
  const std::string produto =
      "<Produto xmlns=\"http://schemas.datacontract.org/2004/07/"
      "Dominio.ObjetosDeValor.Embarcador.Pedido\">";
  // The first and the last occurrence differ only when the text appears at least twice. With one
  // product both searches give the same position, and with none both give npos, so either case
  // fails the check.
  EXPECT_NE(xml.find(produto), xml.rfind(produto));  // both products
  EXPECT_NE(xml.find("<Motorista xmlns=\"http://schemas.datacontract.org/2004/07/"
                     "Dominio.ObjetosDeValor.Embarcador.Carga\"><CPF>12345678909</CPF>"),
            std::string::npos);
  // Two trailers in order under the vehicle, which carries the last trailer's model; the load's
  // model takes its code.
  const size_t reboques = xml.find("<a:Reboques>");
  // Stops the test when the element is absent, because its position is the starting point of the
  // next two searches. Starting there also skips anything before the trailers, such as a plate in
  // another part of the load.
  ASSERT_NE(reboques, std::string::npos);
  EXPECT_LT(xml.find("REB0001", reboques), xml.find("REB0002", reboques));
  // UmaCarga gave the tractor with plate ABC1D23 the model CAV, yet R2 is expected beside that
  // plate: the model of order 3, the last trailer, replaces the tractor's own. Keeping the plate
  // in the searched text ties the model to this vehicle.
  EXPECT_NE(xml.find("<a:ModeloVeicular><a:CodigoIntegracao>R2</a:CodigoIntegracao>"
                     "<a:TipoModeloVeicular>SemModeloVeicular</a:TipoModeloVeicular>"
                     "</a:ModeloVeicular><a:Placa>ABC1D23</a:Placa>"),
            std::string::npos)
      << xml;
  // Here the model element closes right after its code, with no type in between. That separates
  // the load's own model from the vehicle's, which has the same code R2 but is followed by
  // TipoModeloVeicular.
  EXPECT_NE(xml.find("<a:ModeloVeicular><a:CodigoIntegracao>R2</a:CodigoIntegracao>"
                     "</a:ModeloVeicular>"),
            std::string::npos);
  // The body ends with a line break, and FXMLRequest holds exactly the bytes that were sent, token
  // included. The masking checked further down applies to the logged copy alone.
  EXPECT_TRUE(xml.ends_with("\r\n"));
  EXPECT_EQ(c.FXMLRequest, xml);

  // The key is the first argument after the load, 8001, while 500 and 1212 go into the identifier
  // along with the order protocol from the reply. The scripted reply has an empty message, so the
  // success text comes from the client; the 0 marks the row as having nothing left to resolve.
  EXPECT_EQ(Log(), std::vector<std::string>{
                       "Adicionar Cargar: Romaneio(500) Nota Fiscal (1212) Protocolo Integracao "
                       "(55) | Integração Concluída | 200 - Integração realizada com sucesso! | "
                       "0 | 8001"});
  // The token never reaches the log.
  const std::string envio =
      conn_->SelectValue("SELECT JSON_ENVIO FROM KAPRO_MAT.INTEGRACAO_LOG").AsString();
  // Two checks are needed: the first shows the secret is gone, the second that the element is
  // still there with asterisks in its place, so an absent or empty log text would not pass.
  EXPECT_EQ(envio.find("tok-mc"), std::string::npos);
  EXPECT_NE(envio.find("<Token xmlns=\"Token\">********</Token>"), std::string::npos);
}

// AdicionarCarga accepts code 500, but the answer must still bring the protocols. The first reply
// has 500 with an empty object and is an error; the second has 500 with 771 and 55 and counts as
// success. Both replies are queued up front and consumed by the two calls in turn.
TEST_F(MultiCTe, UmCodigo500SoValeComOQueOSucessoTraz) {
  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("AdicionarCarga", 500, "", "Carga já existente")});
  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("AdicionarCarga", 500, kProtocolos)});
  Cliente c = Novo();
  try {
    c.AdicionarCarga(UmaCarga(), "8001", "500", "1212");
    // FAIL leaves the test at once, so the log checks below do not run on a call that was wrongly
    // accepted.
    FAIL() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Código Retorno: 500 Mensagem: Carga já existente");
  }
  // With no protocol in the reply the identifier has none either. The row stays open: the
  // situation is pending, the resolve flag is 1 and the message is the platform's code and text.
  EXPECT_EQ(Log(), std::vector<std::string>{
                       "Adicionar Cargar: Romaneio(500) Nota Fiscal (1212) ) | Integração "
                       "Pendente | 500 - Carga já existente | 1 | 8001"});
  // The retry closes the same row.
  EXPECT_EQ(c.AdicionarCarga(UmaCarga(), "8001", "500", "1212").Carga, "771");
  // Still one row after two calls, because the key 8001 and the operation are the same. The first
  // half of the test left it at 1 and pending; the retry rewrites it to 0, and its message keeps
  // the received code 500 in front of the success text.
  const auto log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].ends_with(
      "| Integração Concluída | 500 - Integração realizada com sucesso! | 0 | 8001"))
      << log[0];
}

// The accepted codes differ per operation, so one code can mean success for one and refusal for
// another: 100 passes for BuscarCTesPorCarga and fails for the cancellation request, 0 passes for
// EnviarArquivoXMLNFe and fails for AdicionarCarga. The pair 299 accepted and 300 refused marks
// the upper edge of the range.
TEST_F(MultiCTe, CadaOperacaoAceitaSeusCodigos) {
  struct Caso {
    const char* Operacao;
    long Codigo;
    bool Aceito;
  };
  for (const Caso& c :
       {Caso{"SolicitarCancelamentoDaCarga", 100, false}, Caso{"BuscarCTesPorCarga", 100, true},
        Caso{"BuscarMDFesPorCarga", 300, false}, Caso{"EnviarArquivoXMLNFe", 0, true},
        Caso{"AdicionarCarga", 0, false}, Caso{"AdicionarCarga", 500, true},
        Caso{"ConsultarDetalhesCancelamentoDaCarga", 500, false},
        Caso{"IntegrarNotasFiscais", 299, true}})
    EXPECT_EQ(CodigoAceito(c.Operacao, c.Codigo), c.Aceito) << c.Operacao << " " << c.Codigo;
}

// Covers two conversions on the way out and in: the invoice text is re-encoded before it is sent,
// and the page of documents is cut to its stated total. It also checks that the fetched documents
// are kept out of the log.
TEST_F(MultiCTe, ONfeViajaEmUtf16EODocumentoDoCTeNaoFicaNoLog) {
  fake_.Responde("POST", "/servicos/NFe.svc",
                 {200, Resultado("EnviarArquivoXMLNFe", 0, "token-nf")});
  // The page says it has 1 record but lists two CTe elements. The second has its own key, extra,
  // so if it slipped through it would be seen in the result. The order protocols use another
  // namespace prefix, which the reader has to cope with.
  fake_.Responde("POST", "/servicos/CTe.svc",
                 {200, Resultado("BuscarCTesPorCarga", 200,
                                 "<a:Itens><a:CTe><a:Chave>5126</a:Chave><a:Numero>55</a:Numero>"
                                 "<a:SituacaoCTeSefaz>Autorizada</a:SituacaoCTeSefaz><a:PDF>JVBE"
                                 "</a:PDF><a:ProtocolosDePedidos><b:int xmlns:b=\"x\">55</b:int>"
                                 "</a:ProtocolosDePedidos></a:CTe><a:CTe><a:Chave>extra</a:Chave>"
                                 "</a:CTe></a:Itens><a:NumeroTotalDeRegistro>1"
                                 "</a:NumeroTotalDeRegistro>")});
  Cliente c = Novo();
  // For this operation the object of the reply is plain text, and the client returns it as it
  // came. Code 0 is a success here.
  EXPECT_EQ(c.EnviarArquivoXMLNFe("Aé", "8001", "500", "1212"), "token-nf");
  // "Aé" as UTF-16LE: 41 00 E9 00, Base64 "QQDpAA==".
  EXPECT_NE(fake_.Pedidos().at(0).Corpo.find("<arquivo>QQDpAA==</arquivo>"), std::string::npos);

  // The last argument, 500, becomes the key of the log row, which is how the row is found a few
  // lines below; 771 is the load protocol the platform knows.
  const std::vector<Documento> ctes = c.BuscarCTesPorCarga("771", 1, "500");
  ASSERT_EQ(ctes.size(), 1u);  // never more than the page's total
  EXPECT_EQ(ctes[0].Chave, "5126");
  EXPECT_EQ(ctes[0].Situacao, "Autorizada");
  EXPECT_EQ(ctes[0].ProtocolosDePedidos, std::vector<std::string>{"55"});
  // The row for the fetch exists, but in place of the response it stores a single space, so the
  // PDFs and XMLs of a page do not fill the log table.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT JSON_RETORNO FROM KAPRO_MAT.INTEGRACAO_LOG WHERE CHAVE = "
                              "'500'")
                .AsString(),
            " ");
}

// Logging is secondary to the call: when the log row cannot be written the protocols are still
// returned and the problem is reported as a red progress line. The second half covers a load
// refused before any request leaves.
TEST_F(MultiCTe, SemRecursoOLogFalhaMasAChamadaVale) {
  // Removes one resource and leaves the API row, so the client can still find the URL and token
  // while the log has no resource to attach to.
  conn_->ExecSQL("DELETE FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'AdicionarCarga'");
  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("AdicionarCarga", 200, kProtocolos)});
  Cliente c = Novo();
  EXPECT_EQ(c.AdicionarCarga(UmaCarga(), "8001", "500", "1212").Pedido, "55");
  // The size is asserted first because the next line indexes the second element. That element
  // carries the red prefix, which shows the log failure was reported as an error and not thrown.
  ASSERT_EQ(linhas_.size(), 2u);
  EXPECT_EQ(linhas_[1],
            "! Erro na Geração do Log. (\r\nNão foi possível gerar log do recurso:AdicionarCarga. "
            "Verifique se está cadastrado no Console de Integração.\r\n)");

  // A load without a carrier is not sent.
  Carga sem = UmaCarga();
  sem.Transportadora.reset();
  // The inner try checks the text and then rethrows, since EXPECT_THROW looks at the type alone
  // and would report a failure if the exception were swallowed here.
  EXPECT_THROW(
      {
        try {
          c.AdicionarCarga(sem, "8001", "500", "1212");
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Transportadora não informada ou não localizada.");
          throw;
        }
      },
      std::exception);
  // The one request is the successful call from the first half, so the load without a carrier was
  // stopped before reaching the network.
  EXPECT_EQ(fake_.Pedidos().size(), 1u);
}

// The platform's situation names as the manager stores and shows them.
TEST(MultiCTeSituacao, LetrasEDescricoes) {
  // Each row runs both steps: the platform's name to the stored letter, then that letter to the
  // text shown. Several names may share a letter, and similar names may not: AnuladoGerencialmente
  // gives C while Anulado gives R. An unknown name gives an empty letter, and for a CT-e that is
  // shown as empty text.
  const std::tuple<const char*, const char*, const char*> cte[] = {
      {"Autorizada", "A", "Autorizada"},
      {"AnuladoGerencialmente", "C", "Cancelada"},
      {"Denegada", "G", "Denegada"},
      {"Anulado", "R", "Rejeitada"},
      {"AguardandoAssinaturaInutilizacao", "P", "Processamento"},
      {"Enviada", "T", "Transmitida"},
      {"EmDigitacao", "I", "Incompleta"},
      {"Desconhecida", "", ""},
  };
  for (const auto& [situacao, letra, descricao] : cte) {
    EXPECT_EQ(SituacaoCTe(situacao), letra) << situacao;
    EXPECT_EQ(DescricaoSituacaoCTe(letra), descricao) << situacao;
  }
  // The MDF-e has its own table, so letters must not be mixed between the two. Rejeicao goes back
  // to D, typing, and Encerrado is stored as A. An unknown status also gives an empty letter, but
  // here the empty letter is shown as Não Emitido.
  const std::tuple<const char*, const char*, const char*> mdfe[] = {
      {"Todos", "P", "Processamento"}, {"EventoInclusaoMotoristaEnviado", "P", "Processamento"},
      {"Rejeicao", "D", "Digitação"},  {"Encerrado", "A", "Autorizada"},
      {"Cancelado", "C", "Cancelada"}, {"Desconhecido", "", "Não Emitido"},
  };
  for (const auto& [status, letra, descricao] : mdfe) {
    EXPECT_EQ(SituacaoMDFe(status), letra) << status;
    EXPECT_EQ(DescricaoSituacaoMDFe(letra), descricao) << status;
  }
  // The letter E has a text of its own although Encerrado maps to A above, so it is tested
  // directly and not through a status name.
  EXPECT_EQ(DescricaoSituacaoMDFe("E"), "Encerrada");
  // The load's situation is stored under the platform's own name, not a letter, and this function
  // turns it into display text. An empty situation is a load list that has not been sent.
  EXPECT_EQ(DescricaoSituacaoCarga(""), "Aguardando Envio");
  EXPECT_EQ(DescricaoSituacaoCarga("PendeciaDocumentos"), "Pendência de Documentos");
  EXPECT_EQ(DescricaoSituacaoCarga("AgImpressaoDocumentos"), "Aguardando Impressão dos Documentos");
  EXPECT_EQ(DescricaoSituacaoCarga("PermiteCTeManual"), "Permite CTe Manual");
}

// The import problem lands on every item of the order protocol and only there; empty clears it.
TEST_F(MultiCTe, GravaLogErroDasItensDoProtocolo) {
  // Items 1 and 2 share protocol 55 and item 3 has 56. All start with the text antes, so an item
  // that was not touched can be told apart from one that was cleared.
  for (const auto& [id, protocolo] : {std::pair{1, "55"}, std::pair{2, "55"}, std::pair{3, "56"}})
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, SEQUENCIAL_ROMANEIO, "
        "PROTOCOLO_INTEGRACAO, CTE_LOG_ERROS) VALUES (:I, 500, :P, 'antes')",
        {Variant(id), Variant(protocolo)});
  // Shows a null as a marker text, because the last check has to tell a column set to null from
  // one that was left alone.
  const auto erros = [this] {
    std::vector<std::string> r;
    auto q = conn_->Prepare(
        "SELECT CTE_LOG_ERROS FROM KAPRO_VEN.ITEM_MULTICTE ORDER BY ID_ITEM_MULTICTE");
    q->Execute();
    while (q->Next()) r.push_back(q->Value(0).IsNull() ? "<null>" : q->Value(0).AsString());
    return r;
  };
  GravaLogErroMultiCTE(*conn_, "55", "Categoria não configurada");
  EXPECT_EQ(erros(), (std::vector<std::string>{"Categoria não configurada",
                                               "Categoria não configurada", "antes"}));
  // An empty message stores null on both items of protocol 55, while item 3 keeps its old text:
  // clearing is limited to the protocol just as writing is.
  GravaLogErroMultiCTE(*conn_, "55", "");
  EXPECT_EQ(erros(), (std::vector<std::string>{"<null>", "<null>", "antes"}));
}

// The configuration a send needs, refused setting by setting in the order they are checked.
TEST_F(MultiCTe, ValidaConfiguracaoAPIRecusaOQueFalta) {
  std::vector<std::pair<Cor, std::string>> log;
  // The callback receives text and then colour, but the pairs are stored colour first, so the
  // expected values below are written in that order.
  const Progresso progresso = [&log](const std::string& t, Cor c) { log.emplace_back(c, t); };
  // Runs the validation and expects it to throw exactly this text. ADD_FAILURE lets the test go on
  // when nothing is thrown, so one wrongly accepted setting does not hide the results of the
  // others.
  const auto recusa = [&](const char* esperado) {
    try {
      ValidaConfiguracaoAPI(*conn_, 1, progresso);
      ADD_FAILURE() << "aceitou: " << esperado;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), esperado);
    }
  };
  recusa("Processo abortado! É necessário configurar a API de Integração Multi CTe.");
  // Each step supplies the setting the previous refusal asked for, and the next refusal then names
  // the following one: no API, then no branch code, then no token. Moving a step would change
  // which message comes first.
  database::testing::ParametrosVendas(*conn_, 1, "ID_INTEGRACAO_API_MULTI_CTE", "12");
  recusa("Processo abortado! É necessário configurar o Código Filial da Integração Multi CTe.");
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CODIGO_FILIAL_INTEG_MULTI_CTE = 7");
  conn_->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = NULL");
  recusa(
      "Processo abortado! É necessário configurar o Token de Integração Multi CTe na API Multi "
      "CTe.");
  conn_->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = 'tok-mc'");
  // Drops whatever the refused runs reported, so the size check below counts the lines of the
  // successful run alone.
  log.clear();
  const DadosAPI d = ValidaConfiguracaoAPI(*conn_, 1, progresso);
  EXPECT_EQ(d.CodigoFilial, 7);
  EXPECT_EQ(d.IdApi, 12);
  EXPECT_EQ(d.Token, "tok-mc");
  EXPECT_EQ(d.Url, fake_.Endereco() + "/servicos");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], std::make_pair(Cor::Preto,
                                   std::string("Iniciando Validação das configurações da API.")));
  EXPECT_EQ(log[1], std::make_pair(Cor::Verde,
                                   std::string("Validação das configurações da API concluído.")));
}

// An invoice in A or T lets the send go on, as the first call shows. In the second call both V and
// P would block it, and the error names Validada because checking stops at the first one in list
// order.
TEST(MultiCTeSituacao, ValidaSituacaoNFeParaNaPrimeiraAberta) {
  std::vector<std::string> log;
  const Progresso progresso = [&log](const std::string& t, Cor) { log.push_back(t); };
  EXPECT_NO_THROW(ValidaSituacaoNFe({{"A", "Autorizada"}, {"T", "Transmitida"}}, progresso));
  EXPECT_EQ(log.back(), "Validação da situação das NFe(s) concluída.");
  try {
    ValidaSituacaoNFe({{"A", "Autorizada"}, {"V", "Validada"}, {"P", "Pendente"}}, progresso);
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "Existe(m) Nota(s) com a situação \"Validada\". Para o envio do Multi CTe todas "
                 "as notas deverão estar com a situação \"Autorizada\".");
  }
  EXPECT_TRUE(MotivoCancelamentoValido("Carga montada errada\r\n"));
  // The text has 16 characters and its line break adds 2, giving 18, below the minimum of 20. The
  // reason above has 20 characters and reaches 22 with the break.
  EXPECT_FALSE(MotivoCancelamentoValido("Erro na montagem\r\n"));
  EXPECT_TRUE(MotivoCancelamentoValido("Ação não realizada é"));  // 20 characters, more bytes
}

// A send writes the order's item and the load's row; after the load is cancelled the same load
// list starts a new load with new rows, and the dead ones stay as they were.
TEST_F(MultiCTe, OEnvioGravaItemECargaEUmaCargaCanceladaRecomeca) {
  // Dumps a query as one text per row with a dash for null, for whatever number of columns it
  // returns, so items and loads can be compared with the same helper.
  const auto linhas = [this](const char* sql) {
    std::vector<std::string> r;
    auto q = conn_->Prepare(sql);
    q->Execute();
    while (q->Next()) {
      std::string linha;
      for (int i = 0; i < q->ColumnCount(); ++i)
        linha += (i ? " | " : "") + (q->IsNull(i) ? std::string("-") : q->Value(i).AsString());
      r.push_back(linha);
    }
    return r;
  };
  const char* const kItens =
      "SELECT SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, INTEGRADO, PROTOCOLO_INTEGRACAO, "
      "PROTOCOLO_INTEGRACAO_CARGA, TOKEN_NF FROM KAPRO_VEN.ITEM_MULTICTE ORDER BY "
      "ID_ITEM_MULTICTE";
  const char* const kCargas =
      "SELECT SEQUENCIAL_ROMANEIO, PROTOCOLO_INTEGRACAO, SITUACAO_CARGA_MULTICTE, "
      "SITUACAO_CANCELAMENTO FROM KAPRO_VEN.ROMANEIO_MULTICTE ORDER BY ID_ROMANEIO_MULTICTE";

  // The braces hold the load protocol first and the order protocol second, while the item query
  // prints them the other way round: {771, 55} reads back as 55 | 771.
  GravaItemEnviado(*conn_, 500, 31, {"771", "55"});
  GravaItemEnviado(*conn_, 500, 32, {"771", "56"});
  GravaProtocoloCarga(*conn_, 500, "771");
  GravaSituacaoCarga(*conn_, 500, "AgNFe");
  // A resend edits the same item and puts it back to not integrated.
  GravaTokenNF(*conn_, 500, 32, "tok-32");
  // Both items are marked before the resend of order 31. Its flag going back to 0 while order 32
  // keeps 1 and its token shows that a resend touches the one item.
  MarcaIntegrado(*conn_, 500, 31);
  MarcaIntegrado(*conn_, 500, 32);
  GravaItemEnviado(*conn_, 500, 31, {"771", "57"});
  EXPECT_EQ(linhas(kItens), (std::vector<std::string>{"500 | 31 | 0 | 57 | 771 | -",
                                                      "500 | 32 | 1 | 56 | 771 | tok-32"}));
  EXPECT_EQ(linhas(kCargas), (std::vector<std::string>{"500 | 771 | AgNFe | -"}));

  // The letter C is what makes a load dead. From here on the same load list number 500 must get
  // new rows, since writes for it no longer find a live load.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ROMANEIO_MULTICTE SET SITUACAO_CANCELAMENTO = 'C'");
  // The situation is written before the protocol this time, so this call has to create the new
  // load row and GravaProtocoloCarga must fill that same row. A second new row would show up as a
  // third line in the load check below.
  GravaSituacaoCarga(*conn_, 500, "Nova");
  GravaItemEnviado(*conn_, 500, 31, {"900", "60"});
  GravaProtocoloCarga(*conn_, 500, "900");
  MarcaIntegrado(*conn_, 500, 31);  // the new load's item, not the dead one
  // The dead item of order 31 keeps 57 and its 0, although MarcaIntegrado was called for the same
  // load list and order; the new item with protocol 60 is the one that got the 1.
  EXPECT_EQ(linhas(kItens), (std::vector<std::string>{"500 | 31 | 0 | 57 | 771 | -",
                                                      "500 | 32 | 1 | 56 | 771 | tok-32",
                                                      "500 | 31 | 1 | 60 | 900 | -"}));
  EXPECT_EQ(linhas(kCargas),
            (std::vector<std::string>{"500 | 771 | AgNFe | C", "500 | 900 | Nova | -"}));
}

// The cancellation as the platform reports it lands on the live load row.
TEST_F(MultiCTe, ACancelamentoGravaOQueAPlataformaInforma) {
  // Creates the live load row that the cancellation functions update. It is the only row in the
  // table, which is why the reader below needs no filter.
  GravaProtocoloCarga(*conn_, 500, "771");
  GravaCancelamentoSolicitado(*conn_, 500);
  // Reads the four text columns with a dash for null and adds the date as a day without its time.
  // The date is column 4, outside the loop, because it needs its own formatting.
  const auto carga = [this] {
    auto q = conn_->Prepare(
        "SELECT SITUACAO_CANCELAMENTO, MOTIVO_REJEICAO_CANCELAMENTO, USUARIO_CANCELAMENTO, "
        "MOTIVO_CANCELAMENTO, DATA_CANCELAMENTO FROM KAPRO_VEN.ROMANEIO_MULTICTE");
    q->Execute();
    EXPECT_TRUE(q->Next());
    std::string r;
    for (int i = 0; i < 4; ++i)
      r += (i ? " | " : "") + (q->IsNull(i) ? "-" : q->Value(i).AsString());
    return r + " | " + (q->IsNull(4) ? "-" : DateToStr(q->Value(4).AsDateTime()));
  };
  EXPECT_EQ(carga(), "E | - | - | - | -");
  // The fields are, in order, the date, the reason for cancelling, the reason for the rejection,
  // the situation and the user. The two reasons sit side by side, so swapping them would compile
  // and put each in the other's column.
  const Cancelamento rejeitado{"05/03/2026 10:20:00", "Carga duplicada no embarque",
                               "Documentos já emitidos", "CancelamentoRejeitado", "KAPRO"};
  GravaCancelamento(*conn_, 500, rejeitado);
  EXPECT_EQ(carga(),
            "R | Documentos já emitidos | KAPRO | Carga duplicada no embarque | 05/03/2026");
  // The copy still carries the rejection text, yet the stored column is expected to be null: that
  // text is kept for a rejected cancellation and cleared for one that is waiting or done. The
  // waiting situation is stored as E, the same letter as a cancellation just requested.
  Cancelamento aguardando = rejeitado;
  aguardando.SituacaoCancelamento = "AguardandoAprovacao";
  GravaCancelamento(*conn_, 500, aguardando);
  EXPECT_EQ(carga(), "E | - | KAPRO | Carga duplicada no embarque | 05/03/2026");
  Cancelamento cancelada = rejeitado;
  cancelada.SituacaoCancelamento = "Cancelada";
  GravaCancelamento(*conn_, 500, cancelada);
  EXPECT_EQ(carga(), "C | - | KAPRO | Carga duplicada no embarque | 05/03/2026");
}

// The fetched documents: a CT-e lands on the item of the first order it covers, with its day,
// letter, XML and the PDF's raw bytes; the MDF-e on the load's row, the last one staying.
TEST_F(MultiCTe, OsDocumentosBuscadosFicamNoItemENaCarga) {
  GravaItemEnviado(*conn_, 500, 31, {"771", "55"});
  GravaItemEnviado(*conn_, 500, 32, {"771", "56"});
  GravaProtocoloCarga(*conn_, 500, "771");
  // The length is given because the content has a zero byte in the middle; built from the literal
  // alone the string would end after four bytes. The zero and the two bytes after it show that the
  // PDF column takes raw binary and not text.
  const std::string pdf("%PDF\0\xff\x01", 7);
  // The PDF travels as Base64 inside the document and is decoded when stored. The order list is
  // {56, 55}, so the CT-e belongs to order 32, whose item holds protocol 56, even though order 31
  // is also in the list.
  Documento cte{"35261212345678000190570010000012341000012345",
                "19/12/2026 14:30:00",
                "1234",
                "1",
                "Cancelada",
                "<cteProc/>",
                CodificaBase64Bytes(pdf),
                {"56", "55"}};
  Documento semPedido = cte;
  semPedido.Numero = "9999";
  // A CT-e that names no order has no item to go to. Its number 9999 differs from 1234, so the
  // checks below would show it if it overwrote the item.
  semPedido.ProtocolosDePedidos.clear();
  GravaCTes(*conn_, {cte, semPedido});
  auto q = conn_->Prepare(
      "SELECT SEQUENCIAL_PEDIDO, CTE_NUMERO, CTE_SERIE, CTE_CHAVE_ACESSO, CTE_DATA_EMISSAO, "
      "CTE_SITUACAO, CTE_XML, CTE_PDF FROM KAPRO_VEN.ITEM_MULTICTE ORDER BY SEQUENCIAL_PEDIDO");
  q->Execute();
  ASSERT_TRUE(q->Next());
  EXPECT_TRUE(q->IsNull(1));  // order 31 is not the first the CT-e names
  ASSERT_TRUE(q->Next());
  EXPECT_EQ(q->AsInteger(1), 1234);
  EXPECT_EQ(q->AsString(2), "1");
  EXPECT_EQ(q->AsString(3), cte.Chave);
  // The document came with a time of day, but the column holds the day alone, and so the formatted
  // text has no time in it.
  EXPECT_EQ(DateTimeToStr(q->AsDateTime(4)), "19/12/2026");
  EXPECT_EQ(q->AsString(5), "C");
  EXPECT_EQ(q->AsString(6), "<cteProc/>");
  EXPECT_EQ(q->AsBlob(7), pdf);
  q->Close();

  // The first MDF-e is pending and has no PDF; the second is a copy with another number, a final
  // status and a PDF. Both belong to load 771 and share its one row, so after both are written the
  // number is 78 and the letter A, from Encerrado.
  Documento mdfe{"5126", "18/12/2026 08:00:00", "77", "2", "Pendente", "", "", {}};
  Documento segundo = mdfe;
  segundo.Numero = "78";
  segundo.Situacao = "Encerrado";
  segundo.Pdf = CodificaBase64Bytes(pdf);
  // The MDF-e is placed by load protocol, unlike a CT-e, which is placed by the order protocols it
  // lists.
  GravaMDFes(*conn_, "771", {mdfe, segundo});
  auto m = conn_->Prepare(
      "SELECT MDFE_NUMERO, MDFE_SERIE, MDFE_DATA_EMISSAO, MDFE_SITUACAO, MDFE_PDF FROM "
      "KAPRO_VEN.ROMANEIO_MULTICTE");
  m->Execute();
  ASSERT_TRUE(m->Next());
  EXPECT_EQ(m->AsInteger(0), 78);
  EXPECT_EQ(m->AsString(1), "2");
  EXPECT_EQ(DateTimeToStr(m->AsDateTime(2)), "18/12/2026");
  EXPECT_EQ(m->AsString(3), "A");
  EXPECT_EQ(m->AsBlob(4), pdf);
}

// A load list of company 1 with two NF-e: 1212 authorised (order 31, on load 771 as order 55)
// and 1213 cancelled (order 32); the company's platform API is row 12.
class GerenciadorMultiCTe : public MultiCTe {
 protected:
  // The manager's form needs a Qt application before a widget is created. Doing it once for the
  // suite is enough, and fixtures derived from this one inherit it.
  static void SetUpTestSuite() { EnsureQtApp(); }
  // The base must run first: it opens the database and creates API row 12, which the sales
  // parameters written here refer to. The branch code 3 given beside it is the value later
  // expected in the request's Filial element.
  void SetUp() override {
    MultiCTe::SetUp();
    database::testing::ParametrosVendas(
        *conn_, 1, "CODIGO_FILIAL_INTEG_MULTI_CTE, ID_INTEGRACAO_API_MULTI_CTE", "3, 12");
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (500, 1)");
    for (const auto& [id, numero, situacao, pedido] :
         {std::tuple{8001, 1212, "A", 31}, {8002, 1213, "C", 32}}) {
      conn_->ExecSQL(
          "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
          "SITUACAO, ARQUIVO_NFE, SEQUENCIAL_ROMANEIO) VALUES (:I, 1, :N, :S, '<nfe/>', 500)",
          {Variant(id), Variant(numero), Variant(situacao)});
      conn_->ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
          "ID_NOTA_FISCAL, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (:I, 1, :N, :I, :P, 500)",
          {Variant(id), Variant(std::to_string(numero)), Variant(pedido)});
    }
    // Order 31 alone gets an item and the load gets protocol 771, so the list starts with one
    // invoice already sent and not yet integrated. Tests of a first send delete both rows.
    GravaItemEnviado(*conn_, 500, 31, {"771", "55"});
    GravaProtocoloCarga(*conn_, 500, "771");
  }
  // Replaces the base helper with one that builds the manager for load list 500. Its callback has
  // a colour instead of a flag: red lines get "! ", green ones "+ " and the others no prefix.
  Gerenciador Novo() {
    return Gerenciador(*conn_, 500, [this](const std::string& t, Cor cor) {
      linhas_.push_back((cor == Cor::Vermelho ? "! " : cor == Cor::Verde ? "+ " : "") + t);
    });
  }
  // The situation query shares the Cargas.svc path with sending and cancelling, so this must be
  // called after the replies of the operations that run before the refresh.
  void Situacao(const char* situacao) {
    fake_.Responde("POST", "/servicos/Cargas.svc",
                   {200, Resultado("BuscarSituacaoCarga", 200,
                                   std::string("<a:CargaSituacao><a:SituacaoCarga>") + situacao +
                                       "</a:SituacaoCarga></a:CargaSituacao>")});
  }
  // Finds which operation each request called by reading the element name just before the service
  // namespace. If the opening bracket is at 100 and the blank before xmlns at 115, it takes 14
  // characters from 101, which is AdicionarCarga.
  std::vector<std::string> Operacoes() {
    std::vector<std::string> r;
    for (const auto& p : fake_.Pedidos()) {
      const size_t fim = p.Corpo.find(" xmlns=\"http://tempuri.org/\"");
      const size_t inicio = p.Corpo.rfind('<', fim);
      r.push_back(p.Corpo.substr(inicio + 1, fim - inicio - 1));
    }
    return r;
  }
  // Reads one row, that of order 31, and joins the requested columns with a dash for null. It
  // suits tests where that order has a single item.
  std::string Item(const char* colunas) {
    auto q = conn_->Prepare(std::string("SELECT ") + colunas +
                            " FROM KAPRO_VEN.ITEM_MULTICTE WHERE SEQUENCIAL_PEDIDO = 31");
    q->Execute();
    EXPECT_TRUE(q->Next());
    std::string r;
    for (int i = 0; i < q->ColumnCount(); ++i)
      r += (i ? " | " : "") + (q->IsNull(i) ? std::string("-") : q->Value(i).AsString());
    return r;
  }
  // Returns one value from the load table, so several columns have to be concatenated in the SQL.
  // Inside this fixture the name Carga means this method and hides the struct that UmaCarga
  // builds.
  std::string Carga(const char* colunas) {
    return conn_
        ->SelectValue(std::string("SELECT ") + colunas + " FROM KAPRO_VEN.ROMANEIO_MULTICTE")
        .AsString();
  }
};

// Resolve sends the authorised NF-e's XML, integrates it, fetches the CT-e (as many as the
// load list has NF-e) and the MDF-e, and refreshes the load's situation; the cancelled NF-e is
// passed over.
TEST_F(GerenciadorMultiCTe, ResolveIntegraBuscaOsDocumentosEAtualizaASituacao) {
  // Two operations share NFe.svc, so their replies are queued in call order: first the token for
  // the XML, then the confirmation of its integration.
  fake_.Responde("POST", "/servicos/NFe.svc", {200, Resultado("EnviarArquivoXMLNFe", 0, "tok-1")});
  fake_.Responde("POST", "/servicos/NFe.svc",
                 {200, Resultado("IntegrarNotasFiscais", 200, "true")});
  fake_.Responde(
      "POST", "/servicos/CTe.svc",
      {200, Resultado("BuscarCTesPorCarga", 200,
                      "<a:Itens><a:CTe><a:Numero>4321</a:Numero><a:SituacaoCTeSefaz>"
                      "Autorizada</a:SituacaoCTeSefaz><a:ProtocolosDePedidos><b:int "
                      "xmlns:b=\"x\">55</b:int></a:ProtocolosDePedidos></a:CTe>"
                      "</a:Itens><a:NumeroTotalDeRegistro>1</a:NumeroTotalDeRegistro>")});
  fake_.Responde("POST", "/servicos/MDFe.svc",
                 {200, Resultado("BuscarMDFesPorCarga", 200,
                                 "<a:Itens><a:MDFe><a:Numero>88</a:Numero><a:StatusMDFe>"
                                 "Autorizado</a:StatusMDFe></a:MDFe></a:Itens>"
                                 "<a:NumeroTotalDeRegistro>1</a:NumeroTotalDeRegistro>")});
  // The situation is queued last and is the only Cargas.svc call of this test; its value ends up
  // in the load row checked at the end.
  Situacao("ProntoTransporte");
  Novo().Resolve();

  EXPECT_EQ(Operacoes(), (std::vector<std::string>{"EnviarArquivoXMLNFe", "IntegrarNotasFiscais",
                                                   "BuscarCTesPorCarga", "BuscarMDFesPorCarga",
                                                   "BuscarSituacaoCarga"}));
  // The third request asks for at most 2 documents. The list has two invoices, and the cancelled
  // one counts here even though its XML is not sent.
  EXPECT_NE(fake_.Pedidos().at(2).Corpo.find("<limite>2</limite>"), std::string::npos);
  EXPECT_EQ(linhas_, (std::vector<std::string>{
                         "+ Envio do XML da NFe: 1212 realizado com sucesso!",
                         "+ Token NFe integrado com sucesso!", "Iniciando Busca de CTEs por Carga.",
                         " ", "+ Busca de CTEs por Carga realizada com sucesso!", " ",
                         "Iniciando Busca de MDFes por Carga.", " ",
                         "+ Busca de MDFes por Carga realizada com sucesso!", " ",
                         // The fetched CT-e's import stops: no automatic entry-tax rules.
                         "Iniciando importação da Nota Fiscal de Entrada.", " "}));
  // The fetched CT-e names order protocol 55, which is the seeded item of order 31, so the token,
  // the flag and the CT-e number all meet in one row.
  EXPECT_EQ(Item("TOKEN_NF, INTEGRADO, CTE_NUMERO, CTE_SITUACAO"), "tok-1 | 1 | 4321 | A");
  EXPECT_EQ(Carga("MDFE_NUMERO || ' ' || MDFE_SITUACAO || ' ' || SITUACAO_CARGA_MULTICTE"),
            "88 A ProntoTransporte");
}

// The host's stand-in answers each operation of a shared path by its SOAP action: Resolve runs
// through with its token, documents and the load's situation.
TEST_F(GerenciadorMultiCTe, OParceiroLocalRespondeCadaOperacaoPelaAcao) {
  // Loads a ready script into the fake in place of queued replies, and returns true when it knows
  // the partner. It is asserted because without the script the calls below would have no answers.
  ASSERT_TRUE(RoteiroParceiroLocal("multicte", fake_));
  Novo().Resolve();
  EXPECT_EQ(Operacoes(), (std::vector<std::string>{"EnviarArquivoXMLNFe", "IntegrarNotasFiscais",
                                                   "BuscarCTesPorCarga", "BuscarMDFesPorCarga",
                                                   "BuscarSituacaoCarga"}));
  EXPECT_EQ(Item("TOKEN_NF, INTEGRADO"), "demo-token-nf | 1");
  EXPECT_EQ(Carga("MDFE_NUMERO || ' ' || MDFE_SITUACAO || ' ' || SITUACAO_CARGA_MULTICTE"),
            "1502 A ProntoTransporte");
}

// A failing step ends Resolve with its red line and the steps after it are not run; the
// situation refresh still is. A 500 for the XML gives the token to integrate, not to store.
TEST_F(GerenciadorMultiCTe, ResolveParaNaFalhaEAtualizaASituacaoMesmoAssim) {
  // The 500 comes with a token, tok-ja. It goes into the integration request, but the item's token
  // column stays null while the item is still marked as integrated.
  fake_.Responde("POST", "/servicos/NFe.svc",
                 {200, Resultado("EnviarArquivoXMLNFe", 500, "tok-ja")});
  fake_.Responde("POST", "/servicos/NFe.svc",
                 {200, Resultado("IntegrarNotasFiscais", 200, "true")});
  // Code 300 is outside the range accepted for this operation, so the client throws and the MDF-e
  // step is skipped. The situation reply queued next is still consumed by the refresh.
  fake_.Responde("POST", "/servicos/CTe.svc",
                 {200, Resultado("BuscarCTesPorCarga", 300, "", "Carga sem CTe")});
  Situacao("AgNFe");
  Novo().Resolve();
  EXPECT_EQ(Operacoes(), (std::vector<std::string>{"EnviarArquivoXMLNFe", "IntegrarNotasFiscais",
                                                   "BuscarCTesPorCarga", "BuscarSituacaoCarga"}));
  EXPECT_NE(fake_.Pedidos().at(1).Corpo.find("<a:Token>tok-ja</a:Token>"), std::string::npos);
  EXPECT_EQ(linhas_.back(),
            "! Erro ao resolver a Carga. (\r\nCódigo Retorno: 300 Mensagem: Carga sem CTe\r\n)");
  EXPECT_EQ(Item("TOKEN_NF, INTEGRADO"), "- | 1");
  EXPECT_EQ(Carga("SITUACAO_CARGA_MULTICTE"), "AgNFe");
  for (const std::string& linha : Log())  // the XML's 500 writes no log row
    EXPECT_EQ(linha.find("EnviarArquivoXMLNFe"), std::string::npos) << linha;
  EXPECT_EQ(Log().size(), 2u);

  // An integrated NF-e is not sent again; one without its XML stops before any call.
  conn_->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = NULL");
  // Puts the invoice back among those to be integrated, so the run gets as far as looking for its
  // XML, which the statement above removed. Left integrated, the invoice would be passed over.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET INTEGRADO = 0");
  linhas_.clear();
  Novo().Resolve();
  EXPECT_EQ(linhas_, (std::vector<std::string>{
                         " ",
                         "! Erro ao resolver a Carga. (\r\nNão encontrado o Arquivo XML para "
                         "a NFe: 1212\r\n)"}));
  // Four requests came from the first Resolve, so the fifth is the one new request. No reply was
  // queued for it, and its outcome adds no progress line after the red one.
  EXPECT_EQ(Operacoes().size(), 5u);  // the situation refresh only
}

// Cancela: a refusal leaves the load as it was; an accepted request is followed by the query,
// and while the cancellation is under way Resolve only queries it again. Once cancelled the
// load list has no header and can be sent anew.
TEST_F(GerenciadorMultiCTe, CancelaSolicitaConsultaEResolveSoConsulta) {
  // Code 100 is refused for this operation, so the first Cancela ends after the request and the
  // refresh. The replies for the second attempt are queued later, once this run has used up its
  // two.
  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("SolicitarCancelamentoDaCarga", 100, "", "Carga em viagem")});
  Situacao("EmTransporte");
  // The same manager is used for both cancellations and for Resolve, so each step has to pick up
  // from the database what the step before it wrote.
  Gerenciador g = Novo();
  g.Cancela("Carga duplicada no embarque\r\n", "KAPRO");
  EXPECT_EQ(linhas_, (std::vector<std::string>{
                         "Iniciando o Cancelamento da Carga.", " ",
                         "! Erro no cancelamento da Carga. (\r\nCódigo Retorno: 100 Mensagem: "
                         "Carga em viagem\r\n)"}));
  // The dash stands for a null cancellation letter: the refused request left no mark on the load,
  // while its situation was still refreshed.
  EXPECT_EQ(Carga("COALESCE(SITUACAO_CANCELAMENTO, '-') || SITUACAO_CARGA_MULTICTE"),
            "-EmTransporte");

  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("SolicitarCancelamentoDaCarga", 200, "")});
  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("ConsultarDetalhesCancelamentoDaCarga", 200,
                                 "<a:SituacaoCancelamento>AguardandoAprovacao"
                                 "</a:SituacaoCancelamento><a:UsuarioERP>KAPRO</a:UsuarioERP>")});
  Situacao("EmTransporte");
  linhas_.clear();
  g.Cancela("Carga duplicada no embarque\r\n", "KAPRO");
  // Index 2 is the second cancellation request: 0 was the refused one and 1 the situation refresh
  // after it.
  const std::string pedido = fake_.Pedidos().at(2).Corpo;
  EXPECT_NE(pedido.find("<motivoDoCancelamento>Carga duplicada no embarque"), std::string::npos);
  EXPECT_NE(pedido.find("<usuarioERPSolicitouCancelamento>KAPRO<"), std::string::npos);
  EXPECT_EQ(linhas_, (std::vector<std::string>{
                         "Iniciando o Cancelamento da Carga.",
                         "+ Cancelamento de Carga realizada com sucesso!", " ",
                         "Iniciando a Consulta do Cancelamento da Carga.",
                         "+ Consulta do Cancelamento de Carga realizada com sucesso!", " "}));
  EXPECT_EQ(g.LeCabecalho().SituacaoCancelamento, "E");

  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("ConsultarDetalhesCancelamentoDaCarga", 200,
                                 "<a:SituacaoCancelamento>Cancelada</a:SituacaoCancelamento>")});
  // Remembers how many requests were made so far, so the check below can look at what Resolve
  // adds. That must be the one query: no invoice is sent, no document is fetched and the situation
  // is not refreshed.
  const size_t antes = fake_.Pedidos().size();
  g.Resolve();
  const std::vector<std::string> operacoes = Operacoes();
  EXPECT_EQ(std::vector<std::string>(operacoes.begin() + static_cast<long>(antes), operacoes.end()),
            std::vector<std::string>{"ConsultarDetalhesCancelamentoDaCarga"});
  // After the platform answers Cancelada the load counts as dead, and the header reader reports
  // that no live load exists for the list.
  EXPECT_FALSE(g.LeCabecalho().Existe);
  EXPECT_EQ(g.LeNotas().at(0).IdItem, 0);  // the dead load's item is gone from the list
}

// Envia: every authorised NF-e not integrated goes as an order of the load, the last one to go
// closing it (the cancelled NF-e neither goes nor counts); the request carries the recipient,
// the sender, the carrier, the items and the tractor with its trailer.
TEST_F(GerenciadorMultiCTe, EnviaAdicionaCadaNotaEAUltimaFechaACarga) {
  // Removes the item and load seeded by the fixture, so the invoices are seen as not yet sent and
  // the rows checked at the end come from this send.
  conn_->ExecSQL("DELETE FROM KAPRO_VEN.ITEM_MULTICTE");
  conn_->ExecSQL("DELETE FROM KAPRO_VEN.ROMANEIO_MULTICTE");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, "
      "TIPO_PESSOA) VALUES (1, 'Frigorífico Modelo', 'Modelo', '11222333000181', 'J')");
  // The street is stored with blanks around it and is expected in the request as Rua A, so the
  // send has to trim it.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE, ENDERECO) "
      "VALUES (70, 'Mercado Central', '12345678000190', 'E', '  Rua A  ')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, RNTRC, "
      "LIBERACAO_PAGAMENTO) VALUES (9, 'Transportes Sul', '98765432000110', '0451', 1)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CODIGO_MODELO_VEICULAR) VALUES "
      "(4, 'Carreta', 'CAR3')");
  // The plate is registered with a dash, while the load list names it without one; the trailer is
  // expected in the request all the same. The capacity 27000.5 goes out as the whole number 27000.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_TIPO, PLACA, TIPO_RODADO, "
      "TIPO_CARROCERIA, CAPACIDADE_CARGA) VALUES (1, 4, 'REB-0001', '03', '05', 27000.5)");
  // The tractor plate has a blank that must be gone in the request. The distance is the difference
  // between the two readings, 340 - 100 = 240. The second trailer plate has no equipment row, so
  // it is left out of the request.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 9, PLACA_VEICULO = 'ABC 1D23', "
      "PLACA_CARRETA = 'REB0001', PLACA_CARRETA2 = 'XYZ9999', KM_INICIAL = 100, KM_FINAL = 340");
  conn_->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_ENTIDADE_DEST = 70, PESO_BRUTO = 1250.5, "
      "PESO_LIQUIDO = 1200");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, CODIGO_PRODUTO, "
      "DESCRICAO, QUANTIDADE, UNIDADE, VALOR_UNITARIO) VALUES (1, 8001, 1, 200, 'Picanha', 12.5, "
      "'KG', 39.9)");
  // A third invoice, transmitted but not yet authorised, which the situation check lets through.
  // The list now has 1212, the cancelled 1213 and 1214, so 1214 is the last to go and must be the
  // one that closes the load.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
      "SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (8003, 1, 1214, 'T', 500)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
      "ID_NOTA_FISCAL, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (8003, 1, '1214', 8003, 33, "
      "500)");
  const char* const kSegundo =
      "<a:protocoloIntegracaoCarga>771</a:protocoloIntegracaoCarga>"
      "<a:protocoloIntegracaoPedido>57</a:protocoloIntegracaoPedido>";
  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("AdicionarCarga", 200, kProtocolos)});
  // The second order is answered with 500 plus its protocols, which counts as added. Its order
  // protocol is 57 under the same load 771.
  fake_.Responde("POST", "/servicos/Cargas.svc", {200, Resultado("AdicionarCarga", 500, kSegundo)});
  Situacao("AgNFe");
  Novo().Envia(false);

  EXPECT_EQ(Operacoes(),
            (std::vector<std::string>{"AdicionarCarga", "AdicionarCarga", "BuscarSituacaoCarga"}));
  const std::string primeiro = fake_.Pedidos().at(0).Corpo;
  // Each fragment ends at the bracket after the value, so a longer value with the same start would
  // not match; 240 cannot pass for 2400. The wheel type 03 and body type 05 of the equipment are
  // expected as the platform's names CavaloMecanico and Sider.
  for (const char* trecho :
       {"<a:FecharCargaAutomaticamente>false<",
        "<a:Filial><a:CodigoIntegracao>3<",
        "<a:NumeroCarga>500<",
        "<a:NumeroPedidoEmbarcador>31<",
        "<a:Distancia>240<",
        "<a:PesoBruto>1250.5<",
        "<a:CPFCNPJ>12345678000190</a:CPFCNPJ><a:ClienteExterior>true<",
        "<a:Logradouro>Rua A</a:Logradouro>",
        "<a:RazaoSocial>Mercado Central<",
        "<a:TipoPessoa>Juridica<",
        "<CodigoProduto>200</CodigoProduto>",
        "<Quantidade>12.5</Quantidade>",
        "<ValorUnitario>39.9</ValorUnitario>",
        "<a:TipoCargaEmbarcador><a:CodigoIntegracao>3</a:CodigoIntegracao><a:Descricao>MISTA<",
        "<a:CNPJ>98765432000110<",
        "<a:LiberacaoParaPagamentoAutomatico>true<",
        "<a:RNTRC>0451<",
        "<a:CapacidadeKG>27000<",
        "<a:Placa>REB0001<",
        "<a:TipoCarroceria>Sider<",
        "<a:TipoRodado>CavaloMecanico<",
        "<a:Placa>ABC1D23<",
        "<a:ModeloVeicular><a:CodigoIntegracao>CAR3<"}) {
    EXPECT_NE(primeiro.find(trecho), std::string::npos) << trecho;
  }
  EXPECT_EQ(primeiro.find("XYZ9999"), std::string::npos);  // not registered as equipment
  // The first request carried false here and this one carries true: the load is closed by the last
  // invoice that is really sent, and the cancelled invoice does not shift that point.
  EXPECT_NE(fake_.Pedidos().at(1).Corpo.find("<a:FecharCargaAutomaticamente>true<"),
            std::string::npos);
  EXPECT_EQ(
      linhas_,
      (std::vector<std::string>{
          "Iniciando Validação das configurações da API.",
          "+ Validação das configurações da API concluído.", "Iniciando o Envio da Carga.",
          "Realizando validação da situação das NFe(s).",
          "+ Validação da situação das NFe(s) concluída.", "Preparando o envio da NFe: 1212",
          "+ NFe: 1212 adicionada a carga com sucesso!", " ", "Preparando o envio da NFe: 1214",
          "+ NFe: 1214 adicionada a carga com sucesso!", " "}));
  // Sending gives the item its protocols and leaves it not integrated; the integration is the work
  // of a later Resolve.
  EXPECT_EQ(Item("PROTOCOLO_INTEGRACAO, PROTOCOLO_INTEGRACAO_CARGA, INTEGRADO"), "55 | 771 | 0");
  EXPECT_EQ(Carga("PROTOCOLO_INTEGRACAO || ' ' || SITUACAO_CARGA_MULTICTE"), "771 AgNFe");
}

// A resend with every NF-e integrated sends each again, puts it back to not integrated and
// closes nothing; a failure stops the send with its red line and the refresh still runs.
TEST_F(GerenciadorMultiCTe, ReenviaSemFecharEFalhaParaOEnvio) {
  // With each item integrated a normal send would have nothing to do. The resend is told by its
  // argument to take them anyway, and the flag going back to 0 at the end shows it did.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET INTEGRADO = 1");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) VALUES (9, "
      "'Transportes Sul')");
  conn_->ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 9");
  fake_.Responde("POST", "/servicos/Cargas.svc",
                 {200, Resultado("AdicionarCarga", 200,
                                 "<a:protocoloIntegracaoCarga>771</a:protocoloIntegracaoCarga>"
                                 "<a:protocoloIntegracaoPedido>58</a:protocoloIntegracaoPedido>")});
  Situacao("AgNFe");
  Novo().Envia(true);
  EXPECT_NE(fake_.Pedidos().at(0).Corpo.find("<a:FecharCargaAutomaticamente>false<"),
            std::string::npos);
  // Index 5 is the first line after the five opening ones, two for the configuration, one for the
  // start and two for the invoices' situation. The wording for a resend differs from that of a
  // first send.
  EXPECT_EQ(linhas_.at(5), "Preparando o reenvio da NFe: 1212");
  EXPECT_EQ(Item("PROTOCOLO_INTEGRACAO, INTEGRADO"), "58 | 0");
  EXPECT_EQ(Carga("PROTOCOLO_INTEGRACAO"), "771");

  // Without a carrier the client throws before any request, so the last operation recorded is the
  // situation refresh and the error is the last line reported.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = NULL");
  linhas_.clear();
  Novo().Envia(true);
  EXPECT_EQ(linhas_.back(),
            "! Erro no reenvio da Carga. (\r\nTransportadora não informada ou não localizada.)");
  EXPECT_EQ(Operacoes().back(), "BuscarSituacaoCarga");
}

// The manager's form: the send button's caption and the other buttons follow the load's
// situation, the CT-e situation shows in words, and a load list whose only load is cancelled
// shows no header while the buttons keep their state.
TEST_F(GerenciadorMultiCTe, OFormularioSegueASituacaoDaCarga) {
  // With no load row the form treats the list as not sent, even though the item of order 31 is
  // still there: the header alone decides the caption and the buttons.
  conn_->ExecSQL("DELETE FROM KAPRO_VEN.ROMANEIO_MULTICTE");
  ui::RecordingDialogs dialogos;
  // Routes the form's dialogs to the recorder while it is in scope. The recorder is declared first
  // so that it is still alive when the redirection ends.
  ui::ScopedDialogs escopo(dialogos);
  TF_MultiCTe tela(*conn_);
  // The load list number must be set before FormShow, which loads the header and the invoices for
  // it.
  tela.SequencialRomaneio = 500;
  tela.FormShow();
  EXPECT_EQ(tela.btnEnviarNFe->text().toStdString(), "Envia");
  EXPECT_FALSE(tela.btnResolveNFe->isEnabled());
  EXPECT_FALSE(tela.btnCancelaNFe->isEnabled());
  EXPECT_EQ(tela.lblSituacaoCarga->text().toStdString(), "Aguardando Envio");
  EXPECT_EQ(tela.Q_NotasFiscais.RecordCount(), 2);

  GravaProtocoloCarga(*conn_, 500, "771");
  GravaSituacaoCarga(*conn_, 500, "AgNFe");
  conn_->ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_SITUACAO = 'A', CTE_NUMERO = 4321");
  // The rows were changed behind the form, so it has to read them again before its caption and
  // buttons can follow.
  tela.Atualiza();
  EXPECT_EQ(tela.btnEnviarNFe->text().toStdString(), "Reenvia");
  EXPECT_TRUE(tela.btnResolveNFe->isEnabled());
  EXPECT_TRUE(tela.btnCancelaNFe->isEnabled());
  EXPECT_TRUE(tela.btnImprimirCTe->isEnabled());
  // Printing follows the document: the CT-e button opens because an item has an authorised CT-e,
  // while the load has no MDF-e yet and its button stays closed.
  EXPECT_FALSE(tela.btnImprimirMDFe->isEnabled());
  EXPECT_EQ(tela.lblSituacaoCarga->text().toStdString(), "Aguardando NFe");
  EXPECT_EQ(tela.lblMDFeSituacao->text().toStdString(), "Não Emitido");
  // The column still holds the letter A; the word is produced when the field is displayed.
  EXPECT_EQ(tela.Q_NotasFiscais.FieldByName("CTE_SITUACAO").DisplayText(), "Autorizada");

  conn_->ExecSQL("UPDATE KAPRO_VEN.ROMANEIO_MULTICTE SET SITUACAO_CANCELAMENTO = 'C'");
  tela.Atualiza();
  EXPECT_TRUE(tela.Q_Romaneio.IsEmpty());
  // There is no live load any more, yet the caption stays at Reenvia instead of going back to
  // Envia, while the item columns of the invoices turn null.
  EXPECT_EQ(tela.btnEnviarNFe->text().toStdString(), "Reenvia");
  EXPECT_TRUE(tela.Q_NotasFiscais.FieldByName("ID_ITEM_MULTICTE").IsNull());
}

// The ticks: over 50 NF-e the user may keep to the first 50; inverting flips each one; printing
// CT-e needs a ticked one and ticked rows without a CT-e number give no file.
TEST_F(GerenciadorMultiCTe, ASelecaoDasNotasEAImpressaoSemCTe) {
  // Adds 58 invoices to the 2 of the fixture, for 60 in all, which is past the limit of 50 that
  // brings up the question.
  for (int i = 0; i < 58; ++i) {
    const int id = 9000 + i;
    conn_->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (:I, 1, :I, 'A', 500)",
        {Variant(id)});
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "ID_NOTA_FISCAL, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (:I, 1, 'N', :I, :I, 500)",
        {Variant(id)});
  }
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  TF_MultiCTe tela(*conn_);
  tela.SequencialRomaneio = 500;
  tela.FormShow();
  for (const auto& [resposta, marcadas] :
       {std::pair{ui::ModalResult::Yes, 50}, {ui::ModalResult::No, 60}}) {
    // The answer is queued before the tick, since the question is asked and answered inside
    // MarcaTodos. Yes leaves 50 ticked, and No ticks all 60, including those ticked by the first
    // pass.
    dialogos.Answer(resposta);
    tela.MarcaTodos(1);
    EXPECT_EQ(tela.QuantidadeSelecionados(), marcadas);
  }
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja selecionar apenas as 50 primeiras NFe´s ?");
  // All 60 are ticked at this point, so inverting leaves none.
  tela.InverteSelecao();
  EXPECT_EQ(tela.QuantidadeSelecionados(), 0);
  tela.MarcaTodos(0);
  EXPECT_EQ(tela.QuantidadeSelecionados(), 0);
  EXPECT_EQ(dialogos.Messages().size(), 2u);  // unticking asks nothing

  // The first NF-e's CT-e is authorised (the buttons open) but has no number yet.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_SITUACAO = 'A'");
  tela.Atualiza();
  // The first argument picks the CT-e over the MDF-e and the second picks printing over viewing.
  // Nothing is ticked here, so this call must stop with the message about the selection.
  tela.ImprimeVisualizaDocumento(true, true);
  // From none ticked to all 60 ticked, so the next call passes the selection check and fails
  // later, because no ticked row has a CT-e number to make a file from.
  tela.InverteSelecao();
  tela.ImprimeVisualizaDocumento(true, false);
  const QString log = tela.RichProgresso->toPlainText();
  EXPECT_TRUE(log.contains("Erro ao Imprimir CTe. (\nNão foi selecionado nenhum CTe"));
  EXPECT_TRUE(log.contains("Erro ao Visualizar CTe. (\nNenhum arquivo pdf foi gerado.\n)"));
  EXPECT_TRUE(dialogos.printed.empty());
  EXPECT_TRUE(dialogos.opened.empty());
}

// The reason dialog counts the line breaks: 17 characters on one line are 19 and refused,
// 18 are 20 and close it with OK.
TEST(MultiCTeMotivo, OMotivoPrecisaDeVinteCaracteresComAsQuebras) {
  // This test has no fixture to start Qt for it, and the dialog is a widget, so the application
  // has to exist before the next line.
  EnsureQtApp();
  TF_MultiCTeMotivoCancelamento dialogo;
  dialogo.FormShow();
  dialogo.edtMotivo->SetText(std::string(17, 'x'));
  EXPECT_EQ(dialogo.Motivo().size(), 19u);
  try {
    dialogo.btnConfirmarClick();
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "O Motivo cancelamento da Carga MultiCTe deverá possir ao menos 20 caracteres.");
  }
  // A refused reason must leave the dialog without an OK result, or the caller would go on to
  // cancel the load.
  EXPECT_NE(dialogo.GetModalResult(), ui::ModalResult::Ok);
  dialogo.edtMotivo->SetText("Carga\nduplicadas!");  // 16 characters and two line breaks
  // The editor returns each line closed by a two-character break, the last one too: 5 + 2 + 11 + 2
  // = 20, exactly the minimum.
  EXPECT_EQ(dialogo.Motivo(), "Carga\r\nduplicadas!\r\n");
  EXPECT_NO_THROW(dialogo.btnConfirmarClick());
  EXPECT_EQ(dialogo.GetModalResult(), ui::ModalResult::Ok);
}

// A page as the platform's PDF would be.
std::string UmPdf(const char* texto) {
  // Makes a real PDF in memory, because the code that merges files has to be able to read it.
  // Drawing text needs the Qt application, so this is called from tests whose suite has started
  // it.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the painter and then the writer before the bytes are returned. The end
    // of the document is written when drawing finishes, so reading the buffer earlier would give
    // an incomplete PDF.
    QPdfWriter pdf(&buffer);
    QPainter pintor(&pdf);
    pintor.drawText(100, 100, texto);
  }
  return bytes.toStdString();
}

// "Visualizar" of the CT-e writes each ticked CT-e's PDF to the temporary folder and opens the
// merged file; the MDF-e's "Imprimir" prints the load's.
TEST_F(GerenciadorMultiCTe, OsPDFsDosDocumentosSaoAbertosEImpressos) {
  const std::string pdf = UmPdf("CTe 2301");
  Documento cte;
  cte.Numero = "2301";
  cte.Situacao = "Autorizada";
  cte.Pdf = CodificaBase64Bytes(pdf);
  // Protocol 55 ties the CT-e to order 31. The MDF-e copied from it below has the same PDF but is
  // stored on the load, by protocol 771.
  cte.ProtocolosDePedidos = {"55"};
  GravaCTes(*conn_, {cte});
  Documento mdfe = cte;
  mdfe.Numero = "1501";
  mdfe.Situacao = "Autorizado";
  GravaMDFes(*conn_, "771", {mdfe});
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  TF_MultiCTe tela(*conn_);
  tela.SequencialRomaneio = 500;
  tela.FormShow();
  // Both invoices are ticked, but the one of order 32 has no CT-e, so a ticked row without a
  // document does not keep the others from being opened.
  tela.MarcaTodos(1);
  tela.ImprimeVisualizaDocumento(true, false);
  ASSERT_EQ(dialogos.opened.size(), 1u) << tela.RichProgresso->toPlainText().toStdString();
  EXPECT_EQ(fs::path(dialogos.opened[0]).filename(), "Merge.pdf");
  // The single file is left in the same folder as the merged one and named after the CT-e number.
  // It is read in binary and compared whole, so the Base64 round trip through the database is
  // checked as well.
  std::ifstream gravado(fs::path(dialogos.opened[0]).parent_path() / "CTe_2301.PDF",
                        std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(gravado), {}), pdf);
  tela.ImprimeVisualizaDocumento(false, true);
  ASSERT_EQ(dialogos.printed.size(), 1u);
  EXPECT_EQ(fs::path(dialogos.printed[0]).filename(), "Merge.pdf");
  EXPECT_TRUE(fs::exists(fs::path(dialogos.printed[0]).parent_path() / "MDFe_1501.PDF"));
}

// The NF-e list: an invoice on a remittance-to-order order reads that order; a redelivered order
// shows only once its redelivery on this load list is billed.
TEST_F(GerenciadorMultiCTe, AListaDeNotasLeOPedidoDeRemessaEAReentrega) {
  // Builds a new manager on each call, so each reading reflects the rows as they are at that
  // moment.
  const auto pedidos = [this] {
    std::vector<double> r;
    for (const NotaCarga& n : Novo().LeNotas()) r.push_back(n.SequencialPedido);
    return r;
  };
  // Invoice 8002 was on order 32. With this column filled the list must show 41 in place of 32,
  // and the other invoice is not affected.
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SQ_PEDIDO_REMESSA_CONTA_ORDEM = 41 WHERE ID_NOTA_FISCAL = "
      "8002");
  EXPECT_EQ(pedidos(), (std::vector<double>{31, 41}));
  // Creates order 41 and marks it as a redelivery. It has no delivery control row yet, so the
  // invoice drops out of the list.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, REENTREGA) VALUES (41, 41, 1, 1, TRUNC(SYSDATE), 1)");
  EXPECT_EQ(pedidos(), std::vector<double>{31});
  // Both conditions must hold: list 500 with A is not billed, 501 with F is billed on another
  // list, and 500 with F alone brings the invoice back. The table is emptied each time so that one
  // row decides each case.
  for (const auto& [romaneio, situacao, mostra] :
       {std::tuple{500, "A", false}, {501, "F", false}, {500, "F", true}}) {
    conn_->ExecSQL("DELETE FROM KAPRO_VEN.CONTROLE_PEDIDO_ENTREGAS");
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO_REENTREGA, SITUACAO) VALUES (1, 41, :R, :S)",
        {Variant(romaneio), Variant(situacao)});
    EXPECT_EQ(pedidos().size(), mostra ? 2u : 1u) << romaneio << situacao;
  }
}

// The platform's CT-e imported as inbound invoices: the company and the carrier's state, the
// rows of the import (entry-tax rules in force from 16/12/2026), and the company's Multi CTe
// parameters.
const char* const kEmpresaCTe[] = {
    "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF) VALUES (1, "
    "'COMPANHIA DEMO', '98765432000110', 'MS')",
    "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_ORGAO_SEFAZ, FUSO_HORARIO) VALUES ('SP', "
    "'SAO PAULO', 35, '-03:00')",
};
const char kParametrosCTe[] =
    "UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 2, MULTICTE_CONTA_CONTABIL = 3001, "
    "MULTICTE_OBJETO_CUSTO = 7001";

// Each key goes with the XML file of its layout version, 3.00 on order 31 and 4.00 on order 32.
// The imported invoice is later looked up by this key, so key and file have to be changed
// together.
const char kChaveCTe300[] = "35261211222333000181570010000000771000000779";
const char kChaveCTe400[] = "35261211222333000181570010000000781000000780";

// Extends the manager fixture until both CT-e are ready to be imported: session, company, inbound
// registrations, tax-rule start and complete parameters. Each test then breaks one setting and
// watches what is refused.
class ImportacaoCTe : public GerenciadorMultiCTe {
 protected:
  void SetUp() override {
    GerenciadorMultiCTe::SetUp();
    // The user and the company belong to the session, not to the manager's arguments, and are set
    // before the import needs them.
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    for (const char* sql : kEmpresaCTe) conn_->ExecSQL(sql);
    for (const char* sql : testing::kCadastroMultiCTe) conn_->ExecSQL(sql);
    conn_->ExecSQL(kParametrosCTe);
    // The update that follows needs a row to change, so one is added when the table is empty; an
    // existing one is kept.
    if (conn_->SelectValue("SELECT COUNT(*) FROM KAPRO.CONFIG_KAPRO").AsFloat() == 0)
      conn_->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (INICIO_IMPOSTO_ENTRADA_AUTO) VALUES (NULL)");
    conn_->ExecSQL(
        "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('16/12/2026', "
        "'DD/MM/YYYY')");
    // Both NF-e authorised and integrated, each order with its authorised CT-e.
    conn_->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', VALOR_TOTAL = 1340");
    // The base fixture created an item for order 31 alone; this adds order 32 to the same load
    // under protocol 56 before the loop fills in both CT-e.
    GravaItemEnviado(*conn_, 500, 32, {"771", "56"});
    for (const auto& [pedido, chave, numero, arquivo] :
         {std::tuple{31, kChaveCTe300, 77, "cte_300.xml"}, {32, kChaveCTe400, 78, "cte_400.xml"}})
      conn_->ExecSQL(
          "UPDATE KAPRO_VEN.ITEM_MULTICTE SET INTEGRADO = 1, CTE_SITUACAO = 'A', CTE_SERIE = '1', "
          "CTE_NUMERO = :N, CTE_CHAVE_ACESSO = :C, CTE_DATA_EMISSAO = :D, CTE_XML = :X WHERE "
          "SEQUENCIAL_PEDIDO = :P",
          {Variant(numero), Variant(std::string(chave)),
           Variant(EncodeDateTime({2026, 12, 16}, {8, 0, 0, 0})), Variant(CTe(arquivo)),
           Variant(pedido)});
  }
  // Reads a fixture file byte for byte from the source tree, so the tests do not depend on the
  // folder they are started in. A missing file is reported by name.
  static std::string CTe(const char* arquivo) {
    std::ifstream f(std::string(KAPRO_SOURCE_DIR) + "/tests/inbound/fixtures/importacao/" + arquivo,
                    std::ios::binary);
    EXPECT_TRUE(f.good()) << arquivo;
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Turns null into a dash, so a cleared error column can be compared as text and told apart from
  // one with a message.
  std::string Valor(const std::string& sql) {
    const Variant v = conn_->SelectValue(sql);
    return v.IsNull() ? "-" : v.AsString();
  }
  std::string Erros(int pedido) {
    return Valor("SELECT CTE_LOG_ERROS FROM KAPRO_VEN.ITEM_MULTICTE WHERE SEQUENCIAL_PEDIDO = " +
                 std::to_string(pedido));
  }
  // The lines after the platform's part of Resolve (which fails: the fake answers nothing).
  std::vector<std::string> LinhasDaImportacao() {
    // When the opening line was not reported the search gives the end of the list and the result
    // is empty, which is how a test checks that no import was attempted.
    auto inicio = std::find(linhas_.begin(), linhas_.end(),
                            "Iniciando importação da Nota Fiscal de Entrada.");
    return {inicio, linhas_.end()};
  }
};

// Each authorised CT-e is registered in the company's inbox and imported by the generation of
// its layout; a missing configuration stops the load list's imports and records the problem on
// the first item only, and a registered CT-e is never imported again from here, whatever its
// outcome, while the others wait for the next Resolve.
TEST_F(ImportacaoCTe, ResolveRegistraEImportaOsCTesEParaNaConfiguracao) {
  // A category of 0 counts as not configured, just like an absent one would.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 0");
  Novo().Resolve();
  EXPECT_EQ(LinhasDaImportacao(),
            (std::vector<std::string>{"Iniciando importação da Nota Fiscal de Entrada.", " "}));
  EXPECT_EQ(Erros(31),
            "Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!\r"
            "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> \"Categoria CTe\".");
  // The missing setting would refuse the second CT-e too, so the run stops after the first and
  // this item gets no message.
  EXPECT_EQ(Erros(32), "-");
  // The row is in the inbox although the import was refused, since registering comes first. The
  // five flags are joined in column order, so SSSNN reads as S for the first three and N for the
  // invalid-file and manual-import ones. The value 1340 is the one the fixture put on the invoice,
  // and the issuer is the company itself.
  EXPECT_EQ(Valor("SELECT CHAVE || '|' || CODIGO_EMPRESA || '|' || TIPO_CONSULTA || '|' || SERIE "
                  "|| '|' || NNF || '|' || SITUACAO_NFE || '|' || VALOR_TOTAL || '|' || "
                  "CNPJ_EMITENTE || '|' || NOME_EMITENTE || '|' || CIENCIAOPERACAO_CONFIRMADA || "
                  "XML_DOWNLOAD || XML_EXPORTADO || ARQUIVO_XML_INVALIDO || "
                  "CHAVE_IMPORTADAMANUAL || '|' || WEBSERVICE_RETORNO || '|' || "
                  "TO_CHAR(DHEMI, 'DD/MM/YYYY HH24:MI') || '|' || "
                  "CASE WHEN DATA_HORA_CRIACAO IS NULL THEN 'sem' ELSE 'com' END FROM "
                  "KAPRO_FIS.MDE_CONSULTARETORNO"),
            std::string(kChaveCTe300) +
                "|1|CTE|1|77|A|1340|98765432000110|COMPANHIA DEMO|SSSNN|Inserção Multi "
                "Cte|16/12/2026 08:00|com");

  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_CATEGORIA = 2");
  linhas_.clear();
  // The CT-e of order 31 is already registered and is passed over without a line; the one pair of
  // result lines belongs to order 32.
  Novo().Resolve();
  EXPECT_EQ(LinhasDaImportacao(),
            (std::vector<std::string>{"Iniciando importação da Nota Fiscal de Entrada.", " ",
                                      "+ Nota Fiscal de Entrada importada com sucesso.", " "}));
  EXPECT_NE(Erros(31), "-");  // left as the first attempt wrote it
  EXPECT_EQ(Erros(32), "-");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDE_CONSULTARETORNO"), "2");
  // The 4.00 CT-e went through the previous generation, which leaves the parameters' account
  // and cost object out.
  EXPECT_EQ(Valor("SELECT NOTA_ENTRADA || '/' || CODIGO_FORNECEDOR || '/' || ESPECIE FROM "
                  "KAPRO_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = '" +
                  std::string(kChaveCTe400) + "'"),
            "78/200/CTe");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"), "0");
  // One is the invoice just imported and the other the seeded one, which the next test leaves out
  // by its number 500. The CT-e of order 31 brought none.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA"), "2");

  // Nothing more to import.
  linhas_.clear();
  // Both CT-e are registered by now, so even the opening line of the import is not reported.
  Novo().Resolve();
  EXPECT_TRUE(LinhasDaImportacao().empty());
}

// One CT-e under each refusal: a configuration problem stops Resolve (false) with no line after
// the opening one; an import problem is a red line and Resolve goes on; an emission on the
// rules' first day and an account without cost centres are accepted.
TEST_F(ImportacaoCTe, ConfiguracaoEProblemasDaImportacaoFicamNoItem) {
  // The three possible reports: the opening alone for a configuration problem, the opening plus a
  // red line for an import problem, and the opening plus a green line for success.
  const std::vector<std::string> abre = {"Iniciando importação da Nota Fiscal de Entrada.", " "};
  std::vector<std::string> falha = abre;
  falha.insert(falha.end(),
               {"! Houveram inconsistências na importação da Nota Fiscal de Entrada.", " "});
  std::vector<std::string> sucesso = abre;
  sucesso.insert(sucesso.end(), {"+ Nota Fiscal de Entrada importada com sucesso.", " "});
  // A case is one statement that changes the setup, whether Resolve may go on, the lines expected
  // and the text left on the item, where a dash means it was cleared.
  struct Caso {
    const char* sql;
    bool segue;
    std::vector<std::string> linhas;
    std::string erro;
  } casos[] = {
      {"UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL", false, abre,
       "É necessário ativar as Regras de Imposto Automático para realizar a importação do Multi "
       "Cte"},
      {"UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('17/12/2026', "
       "'DD/MM/YYYY')",
       false, abre,
       "Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático"},
      {"UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_CONTA_CONTABIL = NULL", false, abre,
       "Não foi configurado uma \"Conta Contábil\" para a importação do Multi Cte!\rVerifique em: "
       "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Conta "
       "Contábil\"."},
      {"UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_OBJETO_CUSTO = 0", false, abre,
       "Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\rVerifique em: "
       "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Objeto "
       "de Custo\"."},
      // An empty XML is a failure, not the success line.
      {"UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_XML = NULL", true, falha,
       "Erro ao importar XML do CTe: Chave de Acesso: " + std::string(kChaveCTe300) +
           " não encontrada!"},
      {"UPDATE KAPRO_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 0", true, sucesso, "-"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    conn_->ExecSQL(c.sql);
    linhas_.clear();
    // Gives both items an old message. On success the first must lose it, on a refusal it must be
    // replaced, and the second must keep it in each case.
    conn_->ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_LOG_ERROS = 'anterior'");
    // The invoice is read after the case's statement has run, because it carries the item's data,
    // the XML included, into the import.
    const NotaCarga nota = Novo().LeNotas().at(0);
    EXPECT_EQ(Novo().ImportaCTe(nota, 1), c.segue);
    EXPECT_EQ(linhas_, c.linhas);
    EXPECT_EQ(Erros(31), c.erro);
    EXPECT_EQ(Erros(32), "anterior");
    // Registered before the import, whatever its outcome: the same CT-e is passed over.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIS.MDE_CONSULTARETORNO"), "1");
    linhas_.clear();
    // The repeated call returns true even after a configuration refusal and reports nothing: a
    // registered CT-e is skipped before its settings are looked at.
    EXPECT_TRUE(Novo().ImportaCTe(nota, 1));
    EXPECT_TRUE(linhas_.empty());
    // Back to a complete configuration for the next case.
    conn_->ExecSQL("DELETE FROM KAPRO_FIS.MDE_CONSULTARETORNO");
    // Restores what the cases change, except the cost-centre flag of the account, so the case that
    // clears that flag has to stay the last one. Deleting the inbox row above is what lets the
    // same CT-e be tried again.
    conn_->ExecSQL(
        "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('16/12/2026', "
        "'DD/MM/YYYY')");
    conn_->ExecSQL(
        "UPDATE KAPRO_VEN.PARAMETROS SET MULTICTE_CONTA_CONTABIL = 3001, MULTICTE_OBJETO_CUSTO = "
        "7001");
    conn_->ExecSQL("UPDATE KAPRO_VEN.ITEM_MULTICTE SET CTE_XML = :X WHERE SEQUENCIAL_PEDIDO = 31",
                   {Variant(CTe("cte_300.xml"))});
  }
  // The last case imported the 3.00 CT-e with the parameters' account.
  EXPECT_EQ(Valor("SELECT NOTA_ENTRADA || '/' || ESPECIE FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA <> 500"),
            "77/CTe");
  // With layout 3.00 the parameters' account 3001 reaches the cost object row, with the value 250.
  // The other test finds no such row for layout 4.00.
  EXPECT_EQ(Valor("SELECT CODIGO_EMPENHO || '/' || VALOR FROM "
                  "KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA"),
            "3001/250");
}

}  // namespace
}  // namespace kapro::frete::multicte
