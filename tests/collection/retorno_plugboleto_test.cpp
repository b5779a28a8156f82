// Returns of a boleto web-service account through the return form: the file goes to a local
// fake of the service, the consult turns its answer into return rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "collection/returns/U_ArquivoRetornoDetalhe.h"
#include "core/digest.h"
#include "core/textfile.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_retorno.h"
#include "tests/collection/servico_falso.h"

namespace kapro {
namespace {

using json = nlohmann::json;

// Each test gets its own database, fake service, scripted dialogs and form, so nothing carries
// over between tests. The constructor's order matters: account 40 is switched to the web service
// and the occurrence mapping is stored first, then the return is created, and only then is the
// form opened on it. Tests script the service's answers and the dialog answers before each click,
// then check the requests the fake recorded and the rows left in the database.
class RetornoPlugBoleto : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static and the application is not deleted.
    static int argc = 1;
    static char nome[] = "retorno_plugboleto_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  RetornoPlugBoleto() {
    // This comes before the form is built because the first test expects the web-service panel
    // right after construction.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE "
        "= 40");
    // Ties the service's movement codes to local instructions: 2 to 80 and 6 to 81. A movement
    // sent with code "6" is therefore expected as CODIGO_OCORRENCIA 81.
    for (const auto& [codigo, ocorrencia] : {std::pair{80, 2}, std::pair{81, 6}})
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
          "GERA_REMESSA, OCORRENCIA_PLUGBOLETO) VALUES (:C, 'Serviço', 0, :O)",
          {Variant(codigo), Variant(ocorrencia)});
    retorno = base.NovoRetorno(40);
    form = std::make_unique<TF_ArquivoRetornoDetalhe>(*base.Conn, retorno, 1);
    // Answers by key alone, ignoring the other two arguments, and gives empty text for a key not
    // listed. The sandbox address is the fake's own, so with Producao at "0" the requests stay on
    // this machine.
    form->ConfiguracaoServicoWeb = [this](const char*, const char* chave, const char*) {
      const std::string k = chave;
      return k == "Producao"             ? std::string("0")
             : k == "UrlSandbox"         ? servico.Endereco()
             : k == "CnpjSoftwareHouse"  ? std::string("11111111000191")
             : k == "TokenSoftwareHouse" ? std::string("0123456789abcdef0123456789abcdef")
                                         : std::string();
    };
  }
  // The SQL must take :R as its one parameter, the return's key, which is held as a double and
  // bound as an integer.
  int64_t Conta(const std::string& sql) {
    return base.Conta(sql, {Variant(static_cast<int64_t>(retorno))});
  }

  teste::BaseRetorno base;
  teste::ServicoFalso servico;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
  double retorno = 0;
  // Declared last so that it is destroyed first, while the connection, the fake service its
  // configuration callback reads and the dialogs still exist. It is a pointer because it can be
  // built only once the constructor body has prepared the account and the return.
  std::unique_ptr<TF_ArquivoRetornoDetalhe> form;
};

TEST_F(RetornoPlugBoleto, TheFileGoesToTheServiceAndTheConsultBuildsTheRows) {
  // The form is never shown here, so isVisible would be false. isVisibleTo tells whether the panel
  // would appear if the form were.
  EXPECT_TRUE(form->PNL_RetornoPlugBoleto->isVisibleTo(form.get()));
  EXPECT_FALSE(form->B_ConsultaRetornoPlugBoleto->isEnabled());

  const std::filesystem::path arquivo = base.Pasta / "CB201226.RET";
  WriteFileBytes(arquivo, "02RETORNO\r\n9\r\n");
  servico.Responde("POST", "/api/v1/retornos", {200, R"({"_dados":{"protocolo":"R-9"}})"});
  dialogos.AnswerFile(arquivo.string()).Answer(ui::ModalResult::Ok);
  form->B_ImportarArquivo->Click();
  // An assertion that stops the test, since the lines below index the first request.
  ASSERT_EQ(servico.Pedidos().size(), 1u);
  EXPECT_EQ(json::parse(servico.Pedidos()[0].Corpo)["Arquivo"],
            CodificaBase64Bytes("02RETORNO\r\n9\r\n"));
  // The account holder's number, not the software house's 11111111000191 from the configuration
  // above.
  EXPECT_EQ(servico.Pedidos()[0].Cabecalho("cnpj-cedente"), "11222333000181");
  // The protocol in the service's answer is kept on the return, and the consult below asks for it
  // by that name in its path.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.RETORNO WHERE TOKEN_RETORNO_PLUGBOLETO = 'R-9' "
                  "AND SEQUENCIAL_RETORNO = :R"),
            1);
  EXPECT_TRUE(form->B_ConsultaRetornoPlugBoleto->isEnabled());

  // The two lists are handled differently. A reconciled title brings just its integration id, so
  // its data needs a second request, while an unreconciled one carries all its data here.
  servico.Responde(
      "GET", "/api/v1/retornos/R-9",
      {200,
       json{{"_dados",
             {{"titulos", json::array({{{"idIntegracao", "A1"}}})},
              {"titulosNaoConciliados", json::array({{{"Ocorrencias", json::array({"Liquidação"})},
                                                      {"CodigoMovimento", "6"},
                                                      {"TituloNossoNumero", "000160"},
                                                      {"PagamentoValorPago", "160,00"},
                                                      {"PagamentoData", "20/12/2026"},
                                                      {"PagamentoRealizado", "true"},
                                                      {"PagamentoDataCredito", nullptr},
                                                      {"TituloNumeroDocumento", "7002/01"},
                                                      {"PagamentoValorTaxaCobranca", "1,50"},
                                                      {"TituloIdentificacaoEmpresa", "3002"}}})},
              {"mensagem", "ok"}}}}
           .dump()});
  // One boleto with two movements gives two rows. The second movement has an empty date on
  // purpose, to exercise the fallback checked below.
  servico.Responde(
      "GET", "/api/v1/boletos",
      {200,
       json{{"_dados",
             json::array({{{"situacao", "LIQUIDADO"},
                           {"PagamentoRealizado", "true"},
                           {"PagamentoValorPago", "150,00"},
                           {"TituloValorJuros", "0,50"},
                           {"TituloValorDesconto", "0,00"},
                           {"TituloNossoNumeroImpressao", "150-7"},
                           {"TituloNossoNumero", "150"},
                           {"CedenteConta", "12345"},
                           {"CedenteContaNumeroDV", "6"},
                           {"CedenteAgencia", "0452"},
                           {"CedenteAgenciaDV", "9"},
                           {"TituloNumeroDocumento", "7001/01"},
                           {"PagamentoData", "20/12/2026"},
                           {"PagamentoDataCredito", "21/12/2026"},
                           {"TituloDataEmissao", "01/12/2026"},
                           {"CedenteCarteira", "9"},
                           {"PagamentoValorOutrasDespesas", "2,00"},
                           {"TituloMovimentos", json::array({{{"codigo", "2"},
                                                              {"mensagem", "Entrada Confirmada"},
                                                              {"data", "02/12/2026"},
                                                              {"taxa", "0,00"}},
                                                             {{"codigo", "6"},
                                                              {"mensagem", "Liquidação"},
                                                              {"data", ""},
                                                              {"taxa", "1,50"}}})}}})}}
           .dump()});
  dialogos.Answer(ui::ModalResult::Ok);
  form->B_ConsultaRetornoPlugBoletoClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Processo de Consulta de títulos no Plug Boleto concluído!");
  // Request 0 was the upload and request 1 the consult of the return, so request 2 is the lookup
  // of the boleto.
  EXPECT_EQ(servico.Pedidos()[2].Consulta, "IdIntegracao=A1");
  // Two movements of A1 plus the one unreconciled title.
  EXPECT_EQ(form->CDS_RetornoPlugBoleto.RecordCount(), 3);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
                  "AND SEQUENCIAL_TITULO_RECEBER = 3001 AND CONCILIADO = 'S' AND "
                  "EXECUTA_MOV_BANCARIO = 1"),
            2);
  // The movement without a date takes the title's issue date, 01/12/2026. Its fee is kept as the
  // text received, comma included, and its description is stored without accents.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
                  "AND CODIGO_OCORRENCIA = 81 AND COMPLEMENTO = '1,50' AND DATA_MOVIMENTO = "
                  "TO_DATE('01/12/2026', 'DD/MM/YYYY') AND DESCRICAO_OCORRENCIA = 'Liquidacao'"),
            1);
  // The unreconciled title is found by the digits of its nosso número; its credit date is the
  // payment's when the service sends none.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
                  "AND SEQUENCIAL_TITULO_RECEBER = 3002 AND CONCILIADO = 'N' AND VALOR_PAGO = 160 "
                  "AND VALOR_DESPESA = 1.5 AND DATA_CREDITO = TO_DATE('20/12/2026', "
                  "'DD/MM/YYYY')"),
            1);
  // The consult itself writes the boleto's other expenses, "2,00", on the title; no processing has
  // run yet.
  EXPECT_EQ(base.Conta("SELECT DESPESAS FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = 3001"),
            2);
  EXPECT_EQ(Conta("SELECT REGISTROS FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R"), 3);
  EXPECT_TRUE(form->B_ProcessarRetorno->isEnabled());

  // A consult that reports nothing replaces the rows only after the question and inserts none.
  servico.Responde(
      "GET", "/api/v1/retornos/R-9",
      {200, R"({"_dados":{"titulos":[],"titulosNaoConciliados":[],"mensagem":"vazio"}})"});
  // Refusing the question leaves the three rows as they were.
  dialogos.Answer(ui::ModalResult::No);
  form->B_ConsultaRetornoPlugBoletoClick();
  EXPECT_EQ(form->CDS_RetornoPlugBoleto.RecordCount(), 3);
  dialogos.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::Ok);
  form->B_ConsultaRetornoPlugBoletoClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R"),
            0);
  bool mostrou = false;
  // Accepting brings up two messages after the question, so the whole record is searched instead
  // of just the last one. The service's own "vazio" is part of the text, and the trailing space
  // counts in the comparison.
  for (const auto& m : dialogos.Messages())
    mostrou |= m.text == "Ocorreu um Erro ao Tentar Consultar o Arquivo vazio ";
  EXPECT_TRUE(mostrou);
}

TEST_F(RetornoPlugBoleto, ARefusedUploadKeepsTheRowsAndStoresNoProtocol) {
  // A row already in the return, so that losing it to a failed upload would show.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ARQUIVO_RETORNO (ID_ARQUIVO_RETORNO, SEQUENCIAL_RETORNO, LINHA) "
      "VALUES (99001, :R, 1)",
      {Variant(static_cast<int64_t>(retorno))});
  const std::filesystem::path arquivo = base.Pasta / "CB201226.RET";
  WriteFileBytes(arquivo, "X\r\n");
  servico.Responde("POST", "/api/v1/retornos", {400, R"({"_mensagem":"arquivo inválido"})"});
  dialogos.AnswerFile(arquivo.string()).Answer(ui::ModalResult::Ok);
  form->B_ImportarArquivo->Click();
  // The body of the service's answer is shown to the user unchanged, as raw JSON.
  EXPECT_EQ(dialogos.Messages().back().text, R"(Ocorreu o Erro {"_mensagem":"arquivo inválido"})");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R"),
            1);
  // A stored protocol would let the consult ask for a file the service did not accept.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R AND "
                  "TOKEN_RETORNO_PLUGBOLETO IS NOT NULL"),
            0);
}

}  // namespace
}  // namespace kapro
