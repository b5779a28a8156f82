// The boleto web-service client against a local fake of the service: what each batch sends
// (method, path, headers, body) and what each kind of answer stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "collection/webservice/U_PlugBoleto.h"
#include "core/digest.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/servico_falso.h"

namespace kapro {
namespace {

using json = nlohmann::json;
using teste::ServicoFalso;

// Holds one call of the message callback, in the callback's argument order (text, title, kind), so
// a test can assert on what would have been shown without opening a dialog.
struct Mensagem {
  std::string Texto, Titulo;
  TtipoMensagem Tipo;
};

// Each test gets a fresh database, a fresh local service and a context that joins them. Tests
// queue answers on servico, call the client with contexto, then check three places: the requests
// the service received, the rows in the database, and the calls recorded by the two dialog
// callbacks.
class PlugBoletoTest : public ::testing::Test {
 protected:
  // The CNPJ passed here is the one the client must send as the cnpj-cedente header. It differs
  // from CnpjSoftwareHouse below, so a swap of the two headers would show up.
  PlugBoletoTest() : contexto{*base.Conn, {}, {}, "12345678000195"} {
    // "0" selects UrlSandbox, which is the local fake. The production address uses the reserved
    // .invalid domain, so choosing the wrong one fails to resolve instead of reaching a real host.
    contexto.Configuracao.Producao = "0";
    contexto.Configuracao.UrlSandbox = servico.Endereco();
    contexto.Configuracao.UrlProducao = "https://producao.invalid";
    contexto.Configuracao.CnpjSoftwareHouse = "11111111000191";
    contexto.Configuracao.TokenSoftwareHouse = "0123456789abcdef0123456789abcdef";
    // The timeout case in the automatic batch test delays its answer by 2500 ms, so this limit has
    // to stay below that for the case to time out.
    contexto.Configuracao.TimeoutMs = 2000;
    contexto.Interacao.Mensagem = [this](const std::string& t, const std::string& c,
                                         TtipoMensagem k) {
      mensagens.push_back({t, c, k});
    };
    // The proposed name is recorded before salvar is checked, so a cancelled dialog still shows
    // what was offered. An empty optional stands for the cancel; otherwise the file goes into
    // base.Saida.
    contexto.Interacao.SalvarComo = [this](const std::string& nome) -> std::optional<std::string> {
      propostos.push_back(nome);
      if (!salvar) return std::nullopt;
      return (base.Saida / nome).string();
    };
    contexto.Interacao.PastaPrograma = base.Pasta.string();
    Exec(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE "
        "= 10");
    // Gives every title a predictable integration id: title 1001 becomes ID-1001, which is the id
    // the tests send and expect back.
    Exec(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = 'ID-' || "
        "SEQUENCIAL_TITULO_RECEBER");
  }

  void Exec(const std::string& sql) { base.Conn->ExecSQL(sql); }
  Variant Valor(const std::string& sql) { return base.Conn->SelectValue(sql); }
  // Reads one column of remittance 1, the only remittance these tests inspect. The column name is
  // pasted into the SQL, so pass literals only.
  Variant Remessa(const std::string& coluna) {
    return Valor("SELECT " + coluna + " FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 1");
  }
  int Erros() {
    return static_cast<int>(
        Valor("SELECT COUNT(*) FROM KAPRO_FIN.ERROS_REMESSA_PLUGBOLETO").AsInteger());
  }

  // Builds the service's usual envelope, with accepted items in _sucesso and refused ones in
  // _falha. Pass json::array() for an empty side, so that it is serialised as [] and not as null.
  static std::string Resultado(const json& sucesso, const json& falha) {
    return json{{"_status", "sucesso"}, {"_dados", {{"_sucesso", sucesso}, {"_falha", falha}}}}
        .dump();
  }

  // Declaration order matters: contexto is initialised from *base.Conn, so base must be
  // constructed before it and destroyed after it.
  teste::BaseCobranca base;
  ServicoFalso servico;
  ContextoPlugBoleto contexto;
  std::vector<Mensagem> mensagens;
  std::vector<std::string> propostos;
  bool salvar = true;
};

TEST_F(PlugBoletoTest, ManualRegistrationSendsTheIdsAndStoresTheFileTheServiceBuilt) {
  // The last record ends in ten blanks and has no line break, so the checks below can tell whether
  // trailing blanks survive and where a final CRLF is added.
  const std::string arquivo = "01REMESSA01COBRANCA       \r\n9" + std::string(10, ' ');
  servico.Responde("POST", "/api/v1/remessas/lote",
                   {200, Resultado(json::array({{{"arquivo", "CB181201.REM"},
                                                 {"remessa", CodificaBase64Bytes(arquivo)},
                                                 {"situacao", "GERADA"},
                                                 {"mensagem", "Remessa gerada"}}}),
                                   json::array())});

  // The second id carries embedded quotes. The body expected below has plain ID-1002, so they must
  // be removed and not escaped.
  ASSERT_TRUE(
      EnviaRemessaPlugBoleto(contexto, {"ID-1001", "ID-\"1002\""}, 1, ModoPlugBoleto::Manual, 1))
      << (mensagens.empty() ? "" : mensagens[0].Texto);

  const auto pedidos = servico.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Metodo, "POST");
  EXPECT_EQ(pedidos[0].Caminho, "/api/v1/remessas/lote");
  EXPECT_EQ(pedidos[0].Corpo, R"(["ID-1001","ID-1002"])");
  EXPECT_EQ(pedidos[0].Cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(pedidos[0].Cabecalho("cnpj-sh"), "11111111000191");
  EXPECT_EQ(pedidos[0].Cabecalho("token-sh"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(pedidos[0].Cabecalho("cnpj-cedente"), "12345678000195");

  const std::filesystem::path salvo = base.Saida / "CB181201.REM";
  // The saved file gains a closing CRLF, while the ARQUIVO column keeps the decoded bytes exactly
  // as the service sent them.
  EXPECT_EQ(ReadFileBytes(salvo), arquivo + "\r\n");
  // The answer's situation GERADA is stored as G. The cancelled-dialog test covers another value,
  // OUTRA, which is stored as E.
  EXPECT_EQ(Remessa("SITUACAO").AsString(), "G");
  EXPECT_EQ(Remessa("ARQUIVO").AsString(), arquivo);
  EXPECT_EQ(Remessa("MENSAGEM").AsString(), "Remessa gerada");
  EXPECT_EQ(Remessa("NOME_ARQUIVO").AsString(), salvo.string());
  EXPECT_FALSE(Remessa("DATA_ENVIO").IsNull());
  // The folder picked in the save dialog is remembered in the company's parameters.
  EXPECT_EQ(Valor("SELECT DIRETORIO_REMESSA FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1")
                .AsString(),
            base.Saida.string());
}

TEST_F(PlugBoletoTest, RefusedTitlesBecomeErrorRowsAndLeaveTheRemittanceOpen) {
  servico.Responde(
      "POST", "/api/v1/remessas/lote",
      {200, Resultado(json::array(),
                      json::array(
                          {{{"idintegracao", "ID-1001"}, {"_erro", ": CEP do sacado inválido"}},
                           {{"idintegracao", "ID-1002"}, {"_erro", ": título já registrado"}}}))});

  EXPECT_FALSE(
      EnviaRemessaPlugBoleto(contexto, {"ID-1001", "ID-1002"}, 1, ModoPlugBoleto::Manual, 1));
  EXPECT_EQ(Erros(), 2);
  // The row text is the id followed directly by _erro. The colon comes from the service's text:
  // "ID-1001" plus ": CEP do sacado inválido".
  EXPECT_EQ(Valor("SELECT ERRO FROM KAPRO_FIN.ERROS_REMESSA_PLUGBOLETO WHERE ERRO LIKE 'ID-1001%'")
                .AsString(),
            "ID-1001: CEP do sacado inválido");
  EXPECT_TRUE(Remessa("SITUACAO").IsNull());
  EXPECT_TRUE(Remessa("DATA_ENVIO").IsNull());
}

TEST_F(PlugBoletoTest, TheServicesFileNameNeverChoosesTheFolderAndACancelledDialogWritesNoFile) {
  salvar = false;
  servico.Responde("POST", "/api/v1/remessas/lote",
                   {200, Resultado(json::array({{{"arquivo", "../../etc/CB1.REM"},
                                                 {"remessa", CodificaBase64Bytes("X")},
                                                 {"situacao", "OUTRA"},
                                                 {"mensagem", "m"}}}),
                                   json::array())});
  ASSERT_TRUE(EnviaRemessaPlugBoleto(contexto, {"ID-1001"}, 1, ModoPlugBoleto::Manual, 1));
  // Only the last path component is offered, so "../../etc/CB1.REM" becomes CB1.REM.
  EXPECT_EQ(propostos, std::vector<std::string>{"CB1.REM"});
  // Cancelling the dialog does not undo the batch: the call still returns true and the remittance
  // is updated. Having no chosen path, NOME_ARQUIVO keeps the bare name and no folder is
  // remembered.
  EXPECT_EQ(Remessa("SITUACAO").AsString(), "E");
  EXPECT_EQ(Remessa("NOME_ARQUIVO").AsString(), "CB1.REM");
  EXPECT_TRUE(Valor("SELECT DIRETORIO_REMESSA FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1")
                  .IsNull());
}

TEST_F(PlugBoletoTest, AutomaticBatchIsRecordedAsSentOnlyWhenTheServiceAcceptedIt) {
  struct Caso {
    const char* nome;
    ServicoFalso::Resposta resposta;
    bool enviada;
  };
  // The second case answers 200 with every title in _falha and must still count as not sent, so
  // the HTTP status alone does not decide the outcome.
  const std::vector<Caso> casos = {
      {"accepted",
       {200, Resultado(json::array({{{"idintegracao", "ID-1001"}}}), json::array())},
       true},
      {"every title refused",
       {200,
        Resultado(json::array(), json::array({{{"idintegracao", "ID-1001"}, {"_erro", "x"}}}))},
       false},
      {"validation error", {400, R"({"_mensagem":"campo obrigatório"})"}, false},
      {"unauthorised", {401, R"({"_mensagem":"token inválido"})"}, false},
      {"forbidden", {403, "{}"}, false},
      {"server error", {500, "falha interna"}, false},
      {"malformed answer", {200, "{\"_dados\": [ nao e json"}, false},
      {"timeout", {200, "{}", std::chrono::milliseconds(2500)}, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // All cases share remittance 1, and the accepted case runs first. Without this reset its E
    // would still be there when the refused cases are checked.
    Exec("UPDATE KAPRO_FIN.REMESSA SET SITUACAO = NULL, ARQUIVO = NULL, DATA_ENVIO = NULL");
    mensagens.clear();
    // A new service for each case keeps one case's queued or delayed answer away from the next. It
    // is gone at the end of the iteration, so the sandbox address is set again each time and
    // restored after the loop.
    ServicoFalso local;
    local.Responde("POST", "/api/v1/remessas/lote", caso.resposta);
    contexto.Configuracao.UrlSandbox = local.Endereco();
    bool enviada = false;
    // A failed batch may either return false or throw, and both are accepted here. On a throw
    // enviada stays false, and the exception must carry some text.
    try {
      enviada = EnviaRemessaPlugBoleto(contexto, {"ID-1001"}, 1, ModoPlugBoleto::Automatico, 1);
    } catch (const Exception& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_EQ(enviada, caso.enviada);
    EXPECT_EQ(Remessa("SITUACAO").AsString(), caso.enviada ? "E" : "");
    if (caso.enviada) {
      EXPECT_EQ(Remessa("MENSAGEM").AsString(), "Remessa Encaminhada ao Banco");
      EXPECT_EQ(Remessa("NOME_ARQUIVO").AsString(), "Remessa Automatica 1");
      // In automatic mode the stored file is the JSON body that was sent plus CRLF, and the same
      // bytes are written to a text file in the program folder.
      EXPECT_EQ(Remessa("ARQUIVO").AsString(), "[\"ID-1001\"]\r\n");
      EXPECT_EQ(ReadFileBytes(base.Pasta / "QUORVANERemessaAutomatica.txt"), "[\"ID-1001\"]\r\n");
      ASSERT_EQ(mensagens.size(), 1u);
      EXPECT_EQ(mensagens[0].Texto, "Remessa Automática enviada ao PlugBoleto com sucesso!");
      EXPECT_EQ(mensagens[0].Titulo, "PlugBoleto Automático");
    }
  }
  contexto.Configuracao.UrlSandbox = servico.Endereco();
}

TEST_F(PlugBoletoTest, ManualWriteOffConsultsItsProtocolOnce) {
  servico.Responde("POST", "/api/v1/boletos/baixa/lote",
                   {200, R"({"_dados":{"protocolo":"PR'OT-77"}})"});
  servico.Responde("GET", "/api/v1/boletos/baixa/lote/",
                   {200, Resultado(json::array({{{"arquivo", "BX.REM"},
                                                 {"remessa", CodificaBase64Bytes("BAIXA")},
                                                 {"situacao", "GERADA"},
                                                 {"mensagem", "ok"}}}),
                                   json::array())});
  // A write-off takes two steps: the POST returns a protocol, then a GET on that protocol fetches
  // the file. Exactly two requests are expected, so the client must not poll again after an
  // answer.
  ASSERT_TRUE(EnviaBaixaPlugBoleto(contexto, {"ID-1001"}, 1, ModoPlugBoleto::Manual, 1));
  const auto pedidos = servico.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].Metodo, "GET");
  // The apostrophe in PR'OT-77 is dropped before the protocol becomes part of the path.
  EXPECT_EQ(pedidos[1].Caminho, "/api/v1/boletos/baixa/lote/PROT-77");
  EXPECT_EQ(pedidos[1].Cabecalho("token-sh"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(Remessa("ARQUIVO").AsString(), "BAIXA");
}

TEST_F(PlugBoletoTest, AnAnswerWithoutDadosNamesItselfWhenAProtocolIsRead) {
  servico.Responde("POST", "/api/v1/boletos/baixa/lote", {200, R"({"_status":"erro"})"});
  try {
    EnviaBaixaPlugBoleto(contexto, {"ID-1001"}, 1, ModoPlugBoleto::Manual, 1);
    // Reached only if nothing was thrown; without it the test would pass when the call simply
    // returned.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Atenção boleto não processado! Objeto _dados não encontrado");
  }
  EXPECT_TRUE(Remessa("DATA_ENVIO").IsNull());
}

// Builds one instruction per complement, numbering titles from 1001: {"1,00", "2,00"} yields
// ID-1001 and ID-1002. The final 6 is the instruction number that reappears in the refusal message
// checked further down.
std::vector<InstrucaoPlugBoleto> Alteracoes(const std::vector<std::string>& complementos) {
  std::vector<InstrucaoPlugBoleto> linhas;
  int titulo = 1001;
  for (const std::string& c : complementos)
    linhas.push_back({"ID-" + std::to_string(titulo++), c, 1, 1, 6});
  return linhas;
}

// The second argument is the kind, repeated as text in Tipo. Kind 0 copies the date as given,
// while 1 and 2 parse a decimal comma and write two decimals, so "1234,5" becomes "1.234,50". Kind
// 7 adds no value field and never parses "x".
TEST_F(PlugBoletoTest, AlterationDocumentsCarryOneValueFieldByKind) {
  EXPECT_EQ(
      MontaJsonAlteracao(Alteracoes({"31/03/2027"}), 0),
      R"({"Boletos":[{"IdIntegracao":"ID-1001","TituloDataVencimento":"31/03/2027"}],"Tipo":"0"})");
  EXPECT_EQ(MontaJsonAlteracao(Alteracoes({"1234,5"}), 1),
            R"({"Boletos":[{"IdIntegracao":"ID-1001","TituloValor":"1.234,50"}],"Tipo":"1"})");
  EXPECT_EQ(
      MontaJsonAlteracao(Alteracoes({"10,5"}), 2),
      R"({"Boletos":[{"IdIntegracao":"ID-1001","TituloValorAbatimento":"10,50"}],"Tipo":"2"})");
  EXPECT_EQ(MontaJsonAlteracao(Alteracoes({"x"}), 7),
            R"({"Boletos":[{"IdIntegracao":"ID-1001"}],"Tipo":"7"})");
  // One unreadable amount rejects the whole document, even after two good ones.
  EXPECT_THROW(MontaJsonAlteracao(Alteracoes({"1,00", "2,00", "abc"}), 1), EConvertError);
}

TEST_F(PlugBoletoTest, AlterationMarksItsTitlesOnlyAfterTheServiceTookTheBatch) {
  const auto marcados = [this] {
    return Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE TIPO_REMESSA = 'PA'")
        .AsInteger();
  };
  // A bad complement stops before anything is sent.
  EXPECT_THROW(EnviaAlteracaoPlugBoleto(contexto, Alteracoes({"1,00", "2,00", "abc"}), 1,
                                        ModoPlugBoleto::Manual),
               EConvertError);
  EXPECT_TRUE(servico.Pedidos().empty());
  EXPECT_EQ(marcados(), 0);

  // Answers for the same route are served in the order queued: the first call below gets the 422,
  // the second gets protocol A1.
  servico.Responde("POST", "/api/v1/boletos/altera/lote", {422, R"({"_mensagem":"x"})"});
  servico.Responde("POST", "/api/v1/boletos/altera/lote",
                   {200, R"({"_dados":{"protocolo":"A1"}})"});
  EXPECT_FALSE(EnviaAlteracaoPlugBoleto(contexto, Alteracoes({"1,00"}), 1, ModoPlugBoleto::Manual));
  // One message in total, so the conversion error above was reported by its exception alone.
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].Texto,
            "Não Existe a Instrução 6 Cadastrada para o Banco Selecionado ou Existe Titulo(s) não "
            "transmitidos para o Plug Boleto");
  EXPECT_EQ(marcados(), 0);

  servico.Responde("GET", "/api/v1/boletos/altera/lote/",
                   {200, Resultado(json::array(), json::array())});
  // The result is false because the consultation lists no titles, yet both titles are marked:
  // marking follows the accepted POST, not the outcome of the GET.
  EXPECT_FALSE(
      EnviaAlteracaoPlugBoleto(contexto, Alteracoes({"1,00", "2,00"}), 1, ModoPlugBoleto::Manual));
  EXPECT_EQ(marcados(), 2);
  EXPECT_EQ(Erros(), 0);  // an empty result writes nothing
  EXPECT_EQ(servico.Pedidos().back().Caminho, "/api/v1/boletos/altera/lote/A1");
}

TEST_F(PlugBoletoTest, SettingsChooseTheAddressAndMissingOnesRefuse) {
  // Works on a copy, so the fixture's own settings stay as they were.
  ConfiguracaoPlugBoleto c = contexto.Configuracao;
  c.Producao = "1";
  EXPECT_EQ(TServicosPlugBoleto(c).GeraArquivoRemessaBaixa(),
            "https://producao.invalid/api/v1/boletos/baixa/lote");
  c.UrlProducao = "servico.exemplo:8080/";
  EXPECT_EQ(TServicosPlugBoleto(c).ConsultaBoleto(), "http://servico.exemplo:8080/api/v1/boletos");
  // An empty or unknown Producao is refused in the constructor, with no fallback to either
  // address.
  for (const std::string producao : {"", "2", "sim"}) {
    c.Producao = producao;
    EXPECT_THROW(TServicosPlugBoleto{c}, Exception) << producao;
  }
  c.Producao = "0";
  c.TokenSoftwareHouse.clear();
  EXPECT_THROW(TServicosPlugBoleto{c}, Exception);

  // Stands in for the settings reader. Blanks around " 1 " are trimmed, and the timeout is given
  // in seconds with a decimal comma, so "2,5" becomes 2500 ms.
  const auto lido = LeConfiguracaoPlugBoleto([](const char*, const char* chave, const char* secao) {
    EXPECT_STREQ(secao, "BoletoWeb");
    return std::string(chave) == "Producao"          ? " 1 "
           : std::string(chave) == "TimeoutSegundos" ? "2,5"
                                                     : "x";
  });
  EXPECT_EQ(lido.Producao, "1");
  EXPECT_EQ(lido.TimeoutMs, 2500);
}

TEST(PlugBoletoTexto, EscapesAndProtocols) {
  EXPECT_EQ(ReplaceHexToString(R"(Jo\u00e3o \u0041\u00C7 \u12 \x)"), "João AÇ \\u12 \\x");
  EXPECT_EQ(ReplaceCommaText(R"("a"b")"), "ab");
  EXPECT_EQ(LeProtocoloPlugBoleto(R"({"_dados":{"protocolo":"P-1"}})"), "P-1");
  EXPECT_EQ(LeProtocoloPlugBoleto(R"({"_dados":{"protocolo":null}})"), "null");
  EXPECT_THROW(LeProtocoloPlugBoleto("<html>"), Exception);
}

}  // namespace
}  // namespace kapro
