// The boleto web service from the receivables side against a local fake of the service:
// the boleto JSON of the field map, the inclusion of titles, the documents per title and per
// batch, the discard, and what each answer stores in the titles, the stored boletos and the
// service's history.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "collection/webservice/boletos_plugboleto.h"
#include "core/datetime.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "platform/data/query.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/servico_falso.h"

namespace kapro {
namespace {

using json = nlohmann::json;
using teste::ServicoFalso;

// Every run of the fixture puts this value in the settings, and the tests look for it again in the
// token-sh header of the inclusion, consult, print and download requests.
const char* const kToken = "0123456789abcdef0123456789abcdef";
// The explicit length keeps the zero byte inside the text: built from the literal alone, the
// string would end after its first 9 bytes. The 24 counts 9 + 1 + 1 + 8 + 5 bytes and has to
// change with the literal. The zero and 0xFF bytes show that a document is stored and saved as
// bytes, not as text.
const std::string kPdf = std::string("%PDF-1.4\n\x00\xff boleto\n%%EOF", 24);

// Builds a title row as the calls under test read it. An empty id becomes Null, which means not
// yet registered: the inclusion sends only such rows, while the document calls skip them. Account
// 10 is the one the fixture gives the kind PM, and the accented name lets a test check the bytes
// that are sent.
LinhaTitulo Titulo(double seq, const std::string& nossoNumero, const std::string& id = {}) {
  return {{{"SEQUENCIAL_TITULO_RECEBER", Variant(seq)},
           {"ID_INTEGRACAO_PLUGBOLETO", id.empty() ? Variant::Null() : Variant(id)},
           {"NUMERO_TITULO_BANCO", Variant(nossoNumero)},
           {"SEQ_CONTA_CORRENTE_DEFAULT", Variant(10)},
           {"NOME_CLIENTE", Variant("JOÃO DAS AÇÕES")},
           {"VALOR", Variant(1234.5)},
           {"DATA_VENCIMENTO", Variant(EncodeDate(2026, 12, 1))}}};
}

// The service's answer for one accepted boleto. json::array is spelled out because a braced list
// of name and value pairs would otherwise be taken for an object, and both _sucesso and _falha
// have to be lists.
std::string Sucesso(const std::string& id) {
  return json{
      {"_status", "sucesso"},
      {"_dados", {{"_sucesso", json::array({{{"idintegracao", id}}})}, {"_falha", json::array()}}}}
      .dump();
}

// A refusal that comes with status 200, told only by _status and the _falha list. With an id, the
// refused item also names a boleto the service already has, and the title is then expected to keep
// that id.
std::string Falha(const std::string& id) {
  json falha = {{"_erro", {{"erros", {{"SacadoCEP", "CEP inválido"}}}}}};
  if (!id.empty()) falha["_dados"] = {{"idintegracao", id}};
  return json{{"_status", "erro"},
              {"_dados", {{"_sucesso", json::array()}, {"_falha", json::array({falha})}}}}
      .dump();
}

// One dialog shown through the context. The message type is dropped, so the tests can check the
// wording but not the icon.
struct Mensagem {
  std::string Texto, Titulo;
};

// Gives each test its own database, fake service and context. The callbacks of the context write
// into the fixture's vectors, so a test can tell what would have been shown or opened without any
// screen.
class PlugBoletoReceberTest : public ::testing::Test {
 protected:
  PlugBoletoReceberTest() : contexto{*base.Conn, {}, {}, "12345678000195"} {
    // "0" selects the Sandbox addresses, which all point at the fake. An empty value is not a
    // default: the calls refuse it.
    contexto.Configuracao.Producao = "0";
    contexto.Configuracao.UrlSandbox = servico.Endereco();
    contexto.Configuracao.UrlImpressaoSandbox = servico.Endereco();
    contexto.Configuracao.UrlSeguraSandbox = servico.Endereco();
    // The .invalid domain is reserved and never resolves, so a call that picked the production
    // address by mistake would fail instead of reaching a real host.
    contexto.Configuracao.UrlProducao = "https://producao.invalid";
    contexto.Configuracao.CnpjSoftwareHouse = "11111111000191";
    contexto.Configuracao.TokenSoftwareHouse = kToken;
    // The timeout cases delay their answer by 1500 ms, so this limit has to stay clearly below
    // that, and high enough for the local answers without a delay.
    contexto.Configuracao.TimeoutMs = 1000;
    contexto.Interacao.Mensagem = [this](const std::string& t, const std::string& c,
                                         TtipoMensagem) {
      mensagens.push_back({t, c});
    };
    // Action and path are joined in one text, such as "Print /tmp/x.pdf", so one comparison checks
    // both and the order of the deliveries.
    contexto.Interacao.Entrega = [this](const std::string& arquivo, const std::string& acao) {
      entregues.push_back(acao + " " + arquivo);
    };
    // An included title takes its TIPO_REMESSA from its account, so account 10 needs a known kind
    // before any inclusion runs.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE "
        "= 10");
  }

  Variant Valor(const std::string& sql) { return base.Conn->SelectValue(sql); }
  // A title whose id is NULL gives an empty text here, which is how the tests check that nothing
  // was stored.
  std::string IdDoTitulo(int seq) {
    return Valor(
               "SELECT ID_INTEGRACAO_PLUGBOLETO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
               "SEQUENCIAL_TITULO_RECEBER = " +
               std::to_string(seq))
        .AsString();
  }
  int Contagem(const std::string& tabela) {
    return static_cast<int>(Valor("SELECT COUNT(*) FROM KAPRO_FIN." + tabela).AsInteger());
  }
  // The newest history row: title, sent, answer, result, message.
  std::vector<std::string> Historico() {
    // Rows pile up within a test, so the descending id is what makes the first row the latest
    // exchange.
    auto st = base.Conn->Prepare(
        "SELECT SEQUENCIAL_TITULO_RECEBER, JSON_ENVIO, JSON_RETORNO, RESULTADO, MENSAGEM FROM "
        "KAPRO_FIN.HISTORICO_PLUGBOLETO ORDER BY ID_HISTORICO_PLUGBOLETO DESC");
    st->Execute();
    // With no history the result is empty. Callers that index it directly, as in Historico()[3],
    // rely on a row having been written before.
    if (!st->Next()) return {};
    std::vector<std::string> linha;
    for (int i = 0; i < 5; ++i) linha.push_back(st->AsString(i));
    return linha;
  }

  // base has to stay declared before contexto: members are initialised in the order of
  // declaration, and contexto is built from *base.Conn.
  teste::BaseCobranca base;
  ServicoFalso servico;
  ContextoPlugBoleto contexto;
  std::vector<Mensagem> mensagens;
  std::vector<std::string> entregues;
  // Passing &log or nullptr chooses how an inclusion reports: with a log the refusals become
  // coloured lines, without one they become dialogs or an exception at the end.
  LogPlugBoleto log;
};

// ---- the field map ----------------------------------------------------------------------------

TEST(MapaPlugBoleto, TheBoletoObjectHasEveryMemberInTheServicesOrderWithItsDefaults) {
  LinhaTitulo t{{{"VALOR", Variant(1234.5)},
                 {"cidade", Variant("ÁGUAS LINDAS")},
                 {"DATA_EMISSAO", Variant(EncodeDate(2026, 11, 30))},
                 {"hibrido", Variant(1)},
                 {"DIAS_PROTESTO", Variant(5)}}};
  // An integer amount must still be written with two decimals, 100 as "100,00", and a row without
  // the hibrido column must give false rather than leave the member out.
  LinhaTitulo inteiro{{{"VALOR", Variant(100)}}};
  // ordered_json keeps the members in the order they were written. Plain json sorts them by name,
  // and the check of the first member would then say nothing about the order sent.
  const auto boletos = nlohmann::ordered_json::parse(MontaJSONBoletos(
      {t, inteiro}, MapaBoleto(), [](const LinhaTitulo&) { return std::string(); }));
  ASSERT_EQ(boletos.size(), 2u);
  // The rows hold five columns and one, yet the object has its full set of members: a column that
  // is missing gives a default and does not shorten the object.
  EXPECT_EQ(boletos[0].size(), 59u);
  EXPECT_EQ(boletos[0].begin().key(), "TituloLocalPagamento");
  EXPECT_EQ(boletos[0]["TituloValor"], "1.234,50");
  EXPECT_EQ(boletos[1]["TituloValor"], "100,00");
  EXPECT_EQ(boletos[0]["SacadoEnderecoCidade"], "AGUAS LINDAS");
  EXPECT_EQ(boletos[0]["TituloDataEmissao"], "30/11/2026");
  EXPECT_EQ(boletos[0]["TituloPrazoProtesto"], "5");
  EXPECT_EQ(boletos[0]["titulocodprotesto"], "");
  EXPECT_EQ(boletos[0]["TituloDocEspecie"], "");
  EXPECT_EQ(boletos[0]["hibrido"], true);
  EXPECT_EQ(boletos[1]["hibrido"], false);
  // The callback returned no message, so no message member is written at all, unlike the mapped
  // members, which stay with an empty text.
  EXPECT_FALSE(boletos[0].contains("TituloMensagem01"));

  // Parsing into plain json sorts the names, so Boletos comes first in this dump. The raw text
  // checked below shows the order really written, with TipoImpressao first. A row without the
  // column prints with type 0.
  const json pdf = json::parse(MontaJSONImpressao(t, MapaImpressao(), {"A", "B"}));
  EXPECT_EQ(pdf.dump(), R"({"Boletos":["A","B"],"TipoImpressao":0})");
  LinhaTitulo tipo{{{"TIPO_IMPRESSAO_PLUGBOLETO", Variant(3)}}};
  EXPECT_EQ(MontaJSONImpressao(tipo, MapaImpressao(), {}), R"({"TipoImpressao":3,"Boletos":[]})");
}

// A sentence counts only when a full stop ends it, so the text after the last one is dropped and a
// message without any gives no line. Line breaks vanish without leaving a space, accents are
// reduced to plain letters, and a character with no such form becomes a question mark.
TEST(MapaPlugBoleto, TheMessageIsCutIntoSentencesOfAtMostSeventyCharactersAndEightLines) {
  struct Caso {
    std::string texto;
    std::vector<std::string> linhas;
  };
  std::string dez;
  for (int i = 1; i <= 10; ++i) dez += "Frase " + std::to_string(i) + ". ";
  // 91 characters with the full stop: the line is cut to its first 70, so the rest of the sentence
  // and its stop are lost and do not wrap onto a second line.
  const std::string longa = std::string(90, 'x') + ".";
  const std::vector<Caso> casos = {
      {"Não receber após o vencimento. Sujeito a", {"Nao receber apos o vencimento."}},
      {"Sem ponto algum", {}},
      {"   ", {}},
      {"Linha\r\num. Dois.", {"Linhaum.", "Dois."}},
      {dez,
       {"Frase 1.", "Frase 2.", "Frase 3.", "Frase 4.", "Frase 5.", "Frase 6.", "Frase 7.",
        "Frase 8."}},
      {longa, {std::string(70, 'x')}},
      {"Preço € 5.", {"Preco ? 5."}},
  };
  for (const Caso& c : casos) EXPECT_EQ(LinhasMensagemBoleto(c.texto), c.linhas) << c.texto;

  // The print map is used here on purpose, with an empty row: the message members come from the
  // callback and not from the map. They are numbered with two digits from 01.
  const json boletos =
      json::parse(MontaJSONBoletos({LinhaTitulo{}}, MapaImpressao(),
                                   [](const LinhaTitulo&) { return std::string("Um. Dois."); }));
  EXPECT_EQ(boletos[0]["TituloMensagem01"], "Um.");
  EXPECT_EQ(boletos[0]["TituloMensagem02"], "Dois.");
}

TEST(MapaPlugBoleto, SecretsAreMaskedAtAnyDepthAndOtherTextsPassUnchanged) {
  // Masking keeps the order of the members and reaches objects inside lists. A secret that is null
  // stays null, so the history still shows that no value was there.
  EXPECT_EQ(MascaraSegredos(R"({"ConvenioApiKey":"k","a":[{"token-sh":"t","x":1}],"Senha":null})"),
            R"({"ConvenioApiKey":"****","a":[{"token-sh":"****","x":1}],"Senha":null})");
  // The history also stores plain addresses and error texts, so an input that is not JSON has to
  // come back as it is.
  EXPECT_EQ(MascaraSegredos("https://h/api/v1/boletos?IdIntegracao=1"),
            "https://h/api/v1/boletos?IdIntegracao=1");
}

// ---- inclusion --------------------------------------------------------------------------------

TEST_F(PlugBoletoReceberTest, AnIncludedTitleKeepsItsIdAndKindAndTheExchangeIsRecorded) {
  // The answer carries an extra token so that the test can follow it into the history, where only
  // its masked form may appear.
  json resposta = json::parse(Sucesso("INT-1001"));
  resposta["_dados"]["token_acesso"] = "segredo-do-servico";
  servico.Responde("POST", "/api/v1/boletos/lote", {200, resposta.dump()});
  // Title 1002 already has an id and must be left out, which is why a single request is expected
  // for two titles.
  const std::vector<LinhaTitulo> titulos = {Titulo(1001, "15"), Titulo(1002, "16", "JA-TEM")};
  IncluiBoletosPlugBoleto(
      contexto, titulos, [](const LinhaTitulo&) { return std::string("Não receber. Resto"); },
      &log);

  const auto pedidos = servico.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Metodo, "POST");
  EXPECT_EQ(pedidos[0].Caminho, "/api/v1/boletos/lote");
  EXPECT_EQ(pedidos[0].Cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(pedidos[0].Cabecalho("cnpj-sh"), "11111111000191");
  EXPECT_EQ(pedidos[0].Cabecalho("token-sh"), kToken);
  EXPECT_EQ(pedidos[0].Cabecalho("cnpj-cedente"), "12345678000195");
  // One boleto per request, accented letters as Windows-1252 bytes.
  const std::string corpo = Cp1252ToUtf8(pedidos[0].Corpo);
  // The literal is split after \xD5 because a hex escape takes every hex digit that follows: the E
  // of "ES" would be read as part of it.
  EXPECT_NE(pedidos[0].Corpo.find("JO\xC3O DAS A\xC7\xD5"
                                  "ES"),
            std::string::npos);
  const json enviado = json::parse(corpo);
  ASSERT_TRUE(enviado.is_array());
  ASSERT_EQ(enviado.size(), 1u);
  EXPECT_EQ(enviado[0]["TituloNossoNumero"], "15");
  EXPECT_EQ(enviado[0]["TituloDataVencimento"], "01/12/2026");
  EXPECT_EQ(enviado[0]["TituloMensagem01"], "Nao receber.");

  EXPECT_EQ(IdDoTitulo(1001), "INT-1001");
  EXPECT_EQ(Valor("SELECT TIPO_REMESSA FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 1001")
                .AsString(),
            "PM");
  const auto h = Historico();
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h[0], "1001");
  // The request goes out as Windows-1252 but the history keeps it as UTF-8, so the stored text is
  // compared with the converted body and not with the raw bytes.
  EXPECT_EQ(h[1], corpo);
  // The history never keeps a secret of the exchange.
  resposta["_dados"]["token_acesso"] = "****";
  EXPECT_EQ(json::parse(h[2]), resposta);
  EXPECT_EQ(h[2].find("segredo"), std::string::npos);
  EXPECT_EQ(h[3], "Sucesso");
  EXPECT_EQ(h[4], "Boleto com título nosso número 15 foi incluído.");
  EXPECT_EQ(Contagem("HISTORICO_PLUGBOLETO"), 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Texto, "Boleto com título nosso número 15 foi incluído.");
  EXPECT_EQ(log[0].Cor, CorLogPlugBoleto::VerdeEscuro);

  // Registered titles are not sent again.
  IncluiBoletosPlugBoleto(contexto, {Titulo(1001, "15", IdDoTitulo(1001))}, {}, &log);
  // The count still stands at one: the title now carries the id read back from the database, and
  // that alone keeps it from being sent twice.
  EXPECT_EQ(servico.Pedidos().size(), 1u);
  EXPECT_EQ(Contagem("HISTORICO_PLUGBOLETO"), 1);
}

TEST_F(PlugBoletoReceberTest, TitlesReadFromAQuerySendTheirAmountsAndDatesInTheServicesForms) {
  // This one answer serves both requests, so both titles end with INT-A and the final count is 2.
  servico.Responde("POST", "/api/v1/boletos/lote", {200, Sucesso("INT-A")});
  data::Query q(base.Conn.get());
  // The alias gives the account column the name the inclusion looks up, the same as in Titulo().
  // The ordering makes the first request belong to title 1001.
  q.SQL.SetText(
      "SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, VALOR, DATA_VENCIMENTO, "
      "ID_INTEGRACAO_PLUGBOLETO, SEQUENCIAL_CONTA_CORRENTE AS SEQ_CONTA_CORRENTE_DEFAULT FROM "
      "KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (1001, 1002) ORDER BY 1");
  q.Open();
  IncluiBoletosPlugBoleto(contexto, LinhasTitulos(q), {}, &log);
  // An account that does not exist gives an empty kind and no exception.
  EXPECT_EQ(TipoRemessaConta(*base.Conn, 424242), "");
  const auto p = servico.Pedidos();
  ASSERT_EQ(p.size(), 2u);
  const json primeiro = json::parse(p[0].Corpo)[0], segundo = json::parse(p[1].Corpo)[0];
  EXPECT_EQ(primeiro["TituloValor"], "1.500,50");
  EXPECT_EQ(segundo["TituloValor"], "250,00");
  EXPECT_EQ(primeiro["TituloDataVencimento"], "31/12/2026");
  EXPECT_EQ(segundo["TituloNossoNumero"], "16");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE ID_INTEGRACAO_PLUGBOLETO "
                  "= 'INT-A' AND TIPO_REMESSA = 'PM'")
                .AsInteger(),
            2);
}

// Title 1001 gets the refusal of the case and title 1002 is always accepted, so the second request
// and its stored id prove that the run went on. The cases run once with a log and once without, as
// the two report differently.
TEST_F(PlugBoletoReceberTest, EachRefusalIsRecordedAndReportedAndTheRunGoesOn) {
  struct Caso {
    const char* nome;
    ServicoFalso::Resposta resposta;
    std::string id;  // what the title keeps
    std::string mensagemHistorico;
    std::vector<std::string> log;  // the red line's lines, with a log
    std::string aviso;             // the warning, without a log
  };
  // The service's errors are reported as the members of the erros object without its outer braces.
  const std::string erros = R"("SacadoCEP":"CEP inválido")";
  // In the second case the refusal names an id, so the title takes it and nothing is reported,
  // though the history still says Erro. Statuses 401 and 500 are left in the history only: no red
  // line, no warning and no exception.
  const std::vector<Caso> casos = {
      {"refused by the service", {200, Falha("")}, "", erros, {"Ocorreu um erro:" + erros}, ""},
      {"already known", {200, Falha("INT-VELHO")}, "INT-VELHO", erros, {}, ""},
      {"validation error",
       {400, R"({"_mensagem":"campos"})"},
       "",
       R"({"_mensagem":"campos"})",
       {"Boleto com o título nosso número 15 não foi incluído. ",
        "Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente Convenio "
        "Número. Campos Obrigatórios. "},
       " Boleto 15 não Gerado, Verifique os campos Cedente Conta Número, Cedente Código Banco "
       "e/ou Cedente Convenio Número. Campos Obrigatórios."},
      {"forbidden",
       {403, "proibido"},
       "",
       "proibido",
       {"Boleto com título nosso número 15 não foi incluído. ",
        "Número do Banco, Conta e/ou Dígito Verificador Inválidos. "},
       " Boleto 15 não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. "},
      {"unauthorised", {401, "token inválido"}, "", "token inválido", {}, ""},
      {"server error", {500, "falha interna"}, "", "falha interna", {}, ""},
  };
  for (const bool comLog : {true, false}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.nome) + (comLog ? " with a log" : " in a dialog"));
      // The case with a known id leaves INT-VELHO in the title, and the cases after it expect an
      // empty one, so ids and kinds are cleared before each run.
      base.Conn->ExecSQL(
          "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = NULL, TIPO_REMESSA = "
          "NULL");
      log.clear();
      mensagens.clear();
      // A new fake for each case starts with no requests counted and no answers left over from the
      // case before.
      ServicoFalso local;
      // Two answers on the same path are given in the order they were added: the refusal goes to
      // title 1001 and the success to title 1002.
      local.Responde("POST", "/api/v1/boletos/lote", c.resposta);
      local.Responde("POST", "/api/v1/boletos/lote", {200, Sucesso("INT-1002")});
      contexto.Configuracao.UrlSandbox = local.Endereco();
      std::string erro;
      try {
        IncluiBoletosPlugBoleto(contexto, {Titulo(1001, "15"), Titulo(1002, "16")}, {},
                                comLog ? &log : nullptr);
      } catch (const Exception& e) {
        erro = e.what();
      }
      EXPECT_EQ(local.Pedidos().size(), 2u);
      EXPECT_EQ(IdDoTitulo(1001), c.id);
      EXPECT_EQ(IdDoTitulo(1002), "INT-1002");
      // History rows are not cleared between cases, so the newest row of the title comes first and
      // is the one read. Result and message are joined by a bar to compare them in one go.
      EXPECT_EQ(Valor("SELECT RESULTADO || '|' || MENSAGEM FROM KAPRO_FIN.HISTORICO_PLUGBOLETO "
                      "WHERE SEQUENCIAL_TITULO_RECEBER = 1001 ORDER BY ID_HISTORICO_PLUGBOLETO "
                      "DESC")
                    .AsString(),
                "Erro|" + c.mensagemHistorico);
      std::string vermelho;
      for (const std::string& l : c.log) vermelho += (vermelho.empty() ? "" : "\n") + l;
      if (comLog) {
        EXPECT_TRUE(erro.empty()) << erro;
        EXPECT_TRUE(mensagens.empty());
        // The success line of title 1002 is always there. A red line comes before it only when the
        // case expects one, so the size is 1 or 2.
        ASSERT_EQ(log.size(), c.log.empty() ? 1u : 2u);
        if (!c.log.empty()) {
          EXPECT_EQ(log[0].Texto, vermelho);
          EXPECT_EQ(log[0].Cor, CorLogPlugBoleto::Vermelho);
        }
        EXPECT_EQ(log.back().Texto, "Boleto com título nosso número 16 foi incluído.");
      } else {
        // Only the service's own refusals raise, at the end; request refusals are warnings.
        EXPECT_EQ(erro, c.aviso.empty() && !c.log.empty() ? vermelho : "");
        ASSERT_EQ(mensagens.size(), c.aviso.empty() ? 0u : 1u);
        if (!c.aviso.empty()) {
          EXPECT_EQ(mensagens[0].Texto, c.aviso);
        }
      }
    }
  }
}

// Unlike a refusal, an answer that never comes or can't be understood stops the run, even with a
// log: title 1002 is not tried, because the state at the service is unknown.
TEST_F(PlugBoletoReceberTest, AnUnreachableOrUnreadableServiceEndsTheRunAfterRecordingIt) {
  struct Caso {
    const char* nome;
    ServicoFalso::Resposta resposta;
  };
  // The last two answers are valid JSON but lack what the inclusion needs: the _dados object, or
  // the id of the accepted boleto. Both count as unreadable, not as a success.
  const std::vector<Caso> casos = {
      {"timeout", {200, Sucesso("INT-1"), std::chrono::milliseconds(1500)}},
      {"malformed answer", {200, "{\"_dados\": [ nao e json"}},
      {"answer without _dados", {200, R"({"_status":"sucesso"})"}},
      {"success without its id", {200, R"({"_dados":{"_sucesso":[{}],"_falha":[]}})"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ServicoFalso local;
    local.Responde("POST", "/api/v1/boletos/lote", c.resposta);
    contexto.Configuracao.UrlSandbox = local.Endereco();
    const int antes = Contagem("HISTORICO_PLUGBOLETO");
    EXPECT_THROW(
        IncluiBoletosPlugBoleto(contexto, {Titulo(1001, "15"), Titulo(1002, "16")}, {}, &log),
        Exception);
    EXPECT_EQ(local.Pedidos().size(), 1u);
    EXPECT_EQ(IdDoTitulo(1001), "");
    // The failed exchange is recorded before the exception leaves the call, so the count grows by
    // one in each case.
    EXPECT_EQ(Contagem("HISTORICO_PLUGBOLETO"), antes + 1);
    EXPECT_EQ(Historico()[3], "Erro");
    EXPECT_FALSE(Historico()[4].empty());
  }
  EXPECT_TRUE(log.empty());
}

// The settings are checked before the first request, as the empty request list at the end shows.
TEST_F(PlugBoletoReceberTest, MissingSettingsRefuseBeforeAnythingIsSent) {
  contexto.Configuracao.Producao = "";
  EXPECT_THROW(IncluiBoletosPlugBoleto(contexto, {Titulo(1001, "15")}, {}, &log), Exception);
  // The environment has to be valid again, or the discard would stop on it and never reach the
  // check of its secure address.
  contexto.Configuracao.Producao = "0";
  contexto.Configuracao.UrlSeguraSandbox.clear();
  try {
    DescartaBoletoPlugBoleto(contexto, "INT-1");
    // Reached only if the discard did not throw; without it the test would pass with no exception
    // at all.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("falta o endereço seguro"), std::string::npos);
  }
  contexto.CnpjCedente.clear();
  EXPECT_THROW(IncluiBoletosPlugBoleto(contexto, {Titulo(1001, "15")}, {}, &log), Exception);
  EXPECT_TRUE(servico.Pedidos().empty());
}

// ---- documents per title ----------------------------------------------------------------------

class PlugBoletoPdfTest : public PlugBoletoReceberTest {
 protected:
  // The fake answers by path prefix: the documents' path goes first, before the consult's.
  PlugBoletoPdfTest() { servico.Responde("GET", "/api/v1/boletos/impressao/lote/", {200, kPdf}); }
  // The consult's answer names INT-1 whatever id was asked for. The motivo is the text that a
  // discarded boleto's exception repeats.
  void Consulta(const std::string& situacao) {
    servico.Responde("GET", "/api/v1/boletos",
                     {200, json{{"_dados", json::array({{{"situacao", situacao},
                                                         {"idintegracao", "INT-1"},
                                                         {"motivo", "CEP inválido"}}})}}
                               .dump()});
  }
  // The answer to a print request holds a protocol, and the download address ends with it: PR-01
  // gives /api/v1/boletos/impressao/lote/PR-01.
  void Protocolo(const std::string& status, const std::string& extra = "") {
    servico.Responde(
        "POST", "/api/v1/boletos/impressao/lote",
        {200, json{{"_status", status}, {"_mensagem", extra}, {"_dados", {{"protocolo", "PR-01"}}}}
                  .dump()});
  }
  int Boletos(int seq) {
    return static_cast<int>(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE "
                                  "SEQUENCIAL_TITULO_RECEBER = " +
                                  std::to_string(seq))
                                .AsInteger());
  }
};

TEST_F(PlugBoletoPdfTest, TheDocumentIsConsultedRequestedDownloadedAndStored) {
  Consulta("emitido");
  // The message holds the word FALHA while the status is a success: only _status may decide on a
  // discard, so this run must still store the document.
  Protocolo("sucesso", "texto com FALHA no meio");
  ImprimeBoletosPlugBoleto(contexto, {Titulo(1003, "17"), Titulo(1001, "15", "INT-1")},
                           "FINANCEIRO", "TITULOS_RECEBER", "reemissão");

  const auto p = servico.Pedidos();
  // One title takes three requests: consult, print request and download. Title 1003 has no id and
  // causes none.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].Metodo + " " + p[0].Caminho + "?" + p[0].Consulta,
            "GET /api/v1/boletos?IdIntegracao=INT-1");
  EXPECT_EQ(p[1].Metodo + " " + p[1].Caminho, "POST /api/v1/boletos/impressao/lote");
  EXPECT_EQ(p[1].Corpo, R"({"TipoImpressao":0,"Boletos":["INT-1"]})");
  EXPECT_EQ(p[2].Metodo + " " + p[2].Caminho, "GET /api/v1/boletos/impressao/lote/PR-01");
  for (const auto& pedido : p) EXPECT_EQ(pedido.Cabecalho("token-sh"), kToken);

  auto st = base.Conn->Prepare(
      "SELECT NOME_ARQUIVO, BOLETO_IMPRESSO, ORIGEM, VALOR_BOLETO, JUSTIFICATIVA, DATA_CRIACAO "
      "FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  st->Execute();
  ASSERT_TRUE(st->Next());
  // The name is made of pb_, the current day and the boleto's id.
  EXPECT_EQ(st->AsString(0), "pb_" + FormatDateTime("dd-mm-yyyy", Date()) + "_INT-1.pdf");
  EXPECT_EQ(st->AsBlob(1), kPdf);
  // The origin follows the screen that asked: TITULOS_RECEBER gives M here, E-DOC gives A in the
  // next test.
  EXPECT_EQ(st->AsString(2), "M");
  EXPECT_DOUBLE_EQ(st->AsFloat(3), 1234.5);
  EXPECT_EQ(st->AsString(4), "reemissão");
  EXPECT_FALSE(st->IsNull(5));
  EXPECT_FALSE(st->Next());
  const auto h = Historico();
  EXPECT_EQ(h[0], "1001");
  // For a document the sent column holds the address of the consult, as that request has no body.
  // The three requests share one history row.
  EXPECT_EQ(h[1], servico.Endereco() + "/api/v1/boletos?IdIntegracao=INT-1");
  EXPECT_EQ(h[3], "Sucesso");
  EXPECT_EQ(Contagem("HISTORICO_PLUGBOLETO"), 1);
  EXPECT_TRUE(mensagens.empty());

  // From the title screen every download is one more stored boleto.
  ImprimeBoletosPlugBoleto(contexto, {Titulo(1001, "15", "INT-1")}, "FINANCEIRO", "TITULOS_RECEBER",
                           "");
  EXPECT_EQ(Boletos(1001), 2);
}

TEST_F(PlugBoletoPdfTest, FromEDocumentsATitleKeepsItsStoredBoletoAndTheNextIsStillDone) {
  Consulta("REGISTRADO");
  Protocolo("sucesso", "PROCESSANDO");
  // Title 1001 starts with a stored boleto. Coming from E-DOC, it must keep that one and gain no
  // second, whereas the title screen adds one on each download.
  GravaBoletoTitulo(*base.Conn, {1001, 1, "velho.pdf", "%PDF-velho"}, "GESTAO_VENDAS", "");
  ImprimeBoletosPlugBoleto(contexto, {Titulo(1001, "15", "INT-1"), Titulo(1002, "16", "INT-2")},
                           "GESTAO_VENDAS", "E-DOC", "");
  EXPECT_EQ(Boletos(1001), 1);
  EXPECT_EQ(Boletos(1002), 1);
  EXPECT_EQ(Valor("SELECT ORIGEM FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 1002")
                .AsString(),
            "A");
  EXPECT_EQ(Historico()[3], "Sucesso");
  EXPECT_EQ(Historico()[4], "Impressão em processamento");
  // Two history rows are left although only title 1002 gained a document.
  EXPECT_EQ(Contagem("HISTORICO_PLUGBOLETO"), 2);
}

// A failure status on the print request leads to a second consult, which brings the reason, and
// then to the discard. The run ends there with an exception, so title 1002 is never asked about.
TEST_F(PlugBoletoPdfTest, OnlyTheServicesFailureStatusDiscardsTheBoleto) {
  Consulta("FALHA");
  Protocolo("falha");
  servico.Responde("POST", "/api/v1/boletos/descarta/lote", {200, R"({"_status":"sucesso"})"});
  try {
    ImprimeBoletosPlugBoleto(contexto, {Titulo(1001, "15", "INT-1"), Titulo(1002, "16", "INT-2")},
                             "FINANCEIRO", "TITULOS_RECEBER", "");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Boleto em situação de Falha, descartado no serviço de boletos: CEP inválido");
  }
  const auto p = servico.Pedidos();
  // Consult, print request, second consult and discard, all for INT-1.
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[2].Metodo + " " + p[2].Caminho + "?" + p[2].Consulta,
            "GET /api/v1/boletos?idIntegracao=INT-1");
  EXPECT_EQ(p[3].Metodo + " " + p[3].Caminho, "POST /api/v1/boletos/descarta/lote");
  // The discard sends a bare list of ids, not an object.
  EXPECT_EQ(p[3].Corpo, R"(["INT-1"])");
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].Texto,
            "Atenção! Boleto em situação de Falha, por favor, verifique os dados do título.");
  EXPECT_EQ(Boletos(1001), 0);
  EXPECT_EQ(Historico()[3], "Erro");
  EXPECT_EQ(Contagem("HISTORICO_PLUGBOLETO"), 1);
}

TEST_F(PlugBoletoPdfTest, ErrorsOfEachStepAreRecordedAndStopTheRun) {
  struct Caso {
    const char* nome;
    std::string consulta;
    // Used for the step that the case makes fail: the consult when consulta is empty, otherwise
    // the print request.
    int statusPdf;
    std::string documento;
    std::chrono::milliseconds atraso{0};  // of the download
  };
  const std::string emitido = R"({"_dados":[{"situacao":"EMITIDO"}]})";
  const std::vector<Caso> casos = {
      {"not a PDF", emitido, 200, "<html>erro</html>"},
      {"consult unauthorised", "", 401, kPdf},
      {"request forbidden", emitido, 403, kPdf},
      {"request failed", emitido, 500, kPdf},
      {"malformed consult", "{\"_dados\": [", 200, kPdf},
      {"download timeout", emitido, 200, kPdf, std::chrono::milliseconds(1500)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ServicoFalso local;
    // Consult and print use separate address settings, so both must point at this case's fake or
    // one of them would still go to the fixture's.
    contexto.Configuracao.UrlSandbox = local.Endereco();
    contexto.Configuracao.UrlImpressaoSandbox = local.Endereco();
    local.Responde("GET", "/api/v1/boletos/impressao/lote/", {200, c.documento, c.atraso});
    if (c.consulta.empty())
      local.Responde("GET", "/api/v1/boletos", {c.statusPdf, "token inválido"});
    else
      local.Responde("GET", "/api/v1/boletos", {200, c.consulta});
    local.Responde("POST", "/api/v1/boletos/impressao/lote",
                   {c.consulta.empty() ? 200 : c.statusPdf, R"({"_dados":{"protocolo":"P"}})"});
    EXPECT_THROW(ImprimeBoletosPlugBoleto(
                     contexto, {Titulo(1001, "15", "INT-1"), Titulo(1002, "16", "INT-2")},
                     "FINANCEIRO", "TITULOS_RECEBER", ""),
                 Exception);
    EXPECT_EQ(Contagem("TITULO_RECEBER_BOLETO"), 0);
    EXPECT_EQ(Historico()[0], "1001");
    EXPECT_EQ(Historico()[3], "Erro");
    // No consult may name the second title, since an error in any step ends the run at the first.
    for (const auto& pedido : local.Pedidos())
      EXPECT_EQ(pedido.Consulta.find("INT-2"), std::string::npos);
  }
}

// ---- batch document ---------------------------------------------------------------------------

TEST_F(PlugBoletoPdfTest, TheBatchDocumentIsSavedUnderANewPrivateNameAndHandedOver) {
  servico.Responde("GET", "/api/v1/boletos",
                   {200, R"({"_dados":[{"situacao":"EMITIDO","idintegracao":"INT-1"},)"
                         R"({"situacao":"REJEITADO","idintegracao":"INT-2"}]})"});
  Protocolo("sucesso");
  // Only INT-1 may reach the print request: the service reports INT-2 as rejected, and title 1003
  // has no id to ask about.
  const std::vector<LinhaTitulo> titulos = {Titulo(1001, "15", "INT-1"),
                                            Titulo(1002, "16", "INT-2"), Titulo(1003, "17")};
  const std::string pasta = (base.Pasta / "tmp").string();
  std::filesystem::create_directory(pasta);
  const std::string primeiro =
      ImprimeLoteBoletosPlugBoleto(contexto, titulos, "Print", &log, pasta);
  const std::string segundo = ImprimeLoteBoletosPlugBoleto(contexto, titulos, "Open", &log, pasta);

  const auto p = servico.Pedidos();
  // Three requests for each of the two batches: one consult with the ids joined by commas, one
  // print request and one download.
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0].Consulta, "IdIntegracao=INT-1,INT-2");
  EXPECT_EQ(p[1].Corpo, R"({"TipoImpressao":0,"Boletos":["INT-1"]})");
  EXPECT_NE(primeiro, segundo);
  for (const std::string& arquivo : {primeiro, segundo}) {
    EXPECT_EQ(ReadFileBytes(arquivo), kPdf);
    struct stat info {};
    ASSERT_EQ(::stat(arquivo.c_str(), &info), 0);
    // The mask 0777 drops the file type bits and leaves the permissions. Only the owner may read
    // or write the document, and only the owner may enter its folder, checked below as 0700.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  struct stat info {};
  ASSERT_EQ(::stat(std::filesystem::path(primeiro).parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(entregues, (std::vector<std::string>{"Print " + primeiro, "Open " + segundo}));
  EXPECT_TRUE(log.empty());

  // A folder that is not private refuses.
  ::chmod(std::filesystem::path(primeiro).parent_path().c_str(), 0755);
  EXPECT_THROW(ImprimeLoteBoletosPlugBoleto(contexto, titulos, "Print", &log, pasta), Exception);
}

// A refused print request gives an empty path and a log line, not an exception. The client
// statuses 400 to 404 listed here also show a dialog; 500 does not.
TEST_F(PlugBoletoPdfTest, ABatchRefusedByTheServiceLeavesNoDocument) {
  struct Caso {
    int status;
    bool aviso;
  };
  for (const Caso& c :
       {Caso{400, true}, Caso{401, true}, Caso{403, true}, Caso{404, true}, Caso{500, false}}) {
    SCOPED_TRACE(c.status);
    mensagens.clear();
    ServicoFalso local;
    contexto.Configuracao.UrlSandbox = local.Endereco();
    local.Responde("GET", "/api/v1/boletos", {200, R"({"_dados":[]})"});
    local.Responde("POST", "/api/v1/boletos/impressao/lote", {c.status, "{}"});
    log.clear();
    EXPECT_EQ(ImprimeLoteBoletosPlugBoleto(contexto, {Titulo(1001, "15", "INT-1")}, "Print", &log,
                                           base.Pasta.string()),
              "");
    // An empty consult still asks, with no boleto.
    ASSERT_EQ(local.Pedidos().size(), 2u);
    EXPECT_EQ(local.Pedidos()[1].Corpo, R"({"TipoImpressao":0,"Boletos":[]})");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Texto, "Não foi possível solicitar os Boletos");
    ASSERT_EQ(mensagens.size(), c.aviso ? 1u : 0u);
    if (c.aviso) {
      EXPECT_EQ(mensagens[0].Texto,
                "Ocorreu algum Erro ao Solicitar o Processo de Geração de Boletos. ");
    }
  }
  // Checked once after the loop, as the list is never cleared: none of the cases handed over a
  // file.
  EXPECT_TRUE(entregues.empty());
}

}  // namespace
}  // namespace kapro
