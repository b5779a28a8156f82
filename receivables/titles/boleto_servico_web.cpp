/*
 * Issues the boleto of one receivable title through the PlugBoleto web service and then requests
 * its documents. The title's data is read from the database into rows, a bank number is reserved
 * when the title has none, and the rows go to the service with a message built for the title. A
 * second, smaller query then feeds the document requests, and the requested action decides which
 * of them run. The order matters: the number must exist before the boleto is included, and the
 * inclusion comes before any document is asked for. Settings and document delivery can be replaced
 * by the caller, with defaults used otherwise.
 */
#include "receivables/titles/boleto_servico_web.h"

#include "boleto/issuing/nosso_numero.h"
#include "boleto/issuing/observacao_boleto.h"
#include "collection/webservice/boletos_plugboleto.h"
#include "core/exceptions.h"
#include "framework/app/session_setup.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "platform/data/query.h"

namespace kapro {

namespace {

// The boleto data of one title (its key in :TITULO_RECEBER): the title, its client's billing
// address (else the main one) and the city of that postal code, the species and its
// portfolio, the company, the bank and the title's account (else the bank's default one).
const char* const kSqlDados =
    "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.DATA_EMISSAO, T.NUMERO_TITULO_BANCO, T.DESCONTO, "
    "T.DATA_DESCONTO, T.MORA_DIARIA, T.SEQ_CONTA_CORRESPONDENTE, T.BANCO_CORRESPONDENTE, "
    "T.ID_INTEGRACAO_PLUGBOLETO, T.NUMERO_TITULO, T.CODIGO_EMPRESA, T.CODIGO_CLIENTE, "
    "CASE WHEN :OPCAO_VALOR = 2 THEN :DATA_BASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'O' "
    " THEN T.DATA_VENCIMENTO_ORIGINAL ELSE T.DATA_VENCIMENTO END AS DATA_VENCIMENTO, "
    "NVL(CASE WHEN :OPCAO_VALOR = 0 THEN T.VALOR WHEN :OPCAO_VALOR = 1 THEN "
    " KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) ELSE "
    " KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) "
    " END, 0) AS VALOR, "
    "EC.PERCENTUAL_MULTA AS MULTA, EC.ID_ESPECIE_COBRANCA, CA.DIAS_PROTESTO, "
    "C.RAZAO_SOCIAL AS NOME_CLIENTE, C.RAZAO_SOCIAL, KAPRO.SO_NUMERO(C.CGC) AS CNPJ_CLIENTE, "
    "CASE WHEN TRIM(C.ENDERECO_COBRANCA) IS NOT NULL THEN C.ENDERECO_COBRANCA ELSE C.ENDERECO "
    " END AS ENDERECO, "
    "CASE WHEN TRIM(C.ENDERECO_COBRANCA) IS NOT NULL THEN C.NUMERO_COBRANCA ELSE C.NUMERO END "
    " AS ENDERECO_NUMERO_PLUGBOLETO, "
    "CASE WHEN TRIM(C.ENDERECO_COBRANCA) IS NOT NULL THEN C.BAIRRO_COBRANCA ELSE C.BAIRRO END "
    " AS BAIRRO, "
    "KAPRO.SO_NUMERO(CASE WHEN TRIM(C.ENDERECO_COBRANCA) IS NOT NULL THEN C.CEP_COBRANCA ELSE "
    " C.CEP END) AS CEP, CI.UF, CI.DESCRICAO AS CIDADE, "
    "LPAD(T.CODIGO_BANCO, 3, '0') AS CODIGO_BANCO, B.LOCAL_PAGAMENTO, "
    "CC.SEQUENCIAL_CONTA_CORRENTE AS SEQ_CONTA_CORRENTE_DEFAULT, "
    "CC.NUMERO_CONTA AS CONTA_CORRENTE_DEFAULT, CC.DIGITO AS DIGITO_CONTA_CORRENTE_DEFAULT, "
    "CC.ACEITE_COBRANCA, CC.UTILIZA_OBSERVACAO_BOLETO, CC.OBSERVACAO_BOLETO AS OBS_CONTA, "
    "B.OBSERVACAO_BOLETO AS OBS_BANCO, 'Brasil' AS \"SacadoEnderecoPais\", "
    "'true' AS \"hibrido\" "
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_FIN.CEP CP ON CP.CEP = CASE WHEN TRIM(C.ENDERECO_COBRANCA) IS NOT NULL "
    " THEN C.CEP_COBRANCA ELSE C.CEP END "
    "LEFT JOIN KAPRO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE "
    "JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.CARTEIRA CA ON CA.ID_CARTEIRA = EC.ID_CARTEIRA "
    "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
    " NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE) "
    "WHERE T.SEQUENCIAL_TITULO_RECEBER = :TITULO_RECEBER AND T.DATA_BAIXA IS NULL";

// The title's key, value, integration id and the tax number of the company owning the title's
// correspondent account, or its own account (what the document requests send).
std::vector<LinhaTitulo> Solicitacao(db::Connection& conn, double titulo) {
  // Unlike the boleto data query, this one does not filter on the settlement date. The outer joins
  // keep the title's row even when it has no account, and CNPJ is then null.
  data::Query q(&conn);
  // The correspondent account comes first here, while the boleto data uses the title's own account
  // or the bank's default. With correspondent account 7 and own account 3, the CNPJ is that of the
  // company owning account 7.
  q.SQL.SetText(
      "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.VALOR, T.ID_INTEGRACAO_PLUGBOLETO, E.CGC AS CNPJ "
      "FROM KAPRO_FIN.TITULO_RECEBER T LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON "
      "CC.SEQUENCIAL_CONTA_CORRENTE = NVL(T.SEQ_CONTA_CORRESPONDENTE, "
      "T.SEQUENCIAL_CONTA_CORRENTE) LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = "
      "CC.CODIGO_EMPRESA WHERE T.SEQUENCIAL_TITULO_RECEBER = :T");
  q.ParamByName("T").SetValue(Variant(titulo));
  q.Open();
  return LinhasTitulos(q);
}

}  // namespace

// Gives an empty vector when the title does not exist, is already settled, or has no matching
// client or collection species, since those two are inner joins. Callers must test for that before
// using the first row.
std::vector<LinhaTitulo> DadosBoletoServicoWeb(db::Connection& conn, double titulo, int opcaoValor,
                                               TDateTime base) {
  data::Query q(&conn);
  q.SQL.SetText(kSqlDados);
  // The option picks both the amount and the due date. For a title of 1000 with 400 still open, 0
  // gives 1000 and 1 gives 400, both with the title's own due date (the original one when the
  // species says 'O'). With 2 the amount is the value updated to the base date, and that date also
  // becomes the due date. A null amount becomes 0.
  q.ParamByName("OPCAO_VALOR").SetValue(Variant(opcaoValor));
  q.ParamByName("DATA_BASE").SetValue(Variant(base));
  q.ParamByName("TITULO_RECEBER").SetValue(Variant(titulo));
  q.Open();
  return LinhasTitulos(q);
}

// The base date affects the result only when the option asks for the updated value. The
// justification goes only with the individual document request, as the batch request gets an empty
// text.
void BoletoServicoWeb(db::Connection& conn, double titulo, int opcaoValor, TDateTime base,
                      const std::string& justificativa, AcaoServicoWeb acao,
                      const ServicoWebBoleto& servico) {
  std::vector<LinhaTitulo> dados = DadosBoletoServicoWeb(conn, titulo, opcaoValor, base);
  // Stops before the service is contacted, and makes the reads of the first row just below valid.
  if (dados.empty()) throw Exception("Não há boletos a serem impressos!");
  const std::string numero = dados.front().Texto("NUMERO_TITULO_BANCO");
  // A lone "." counts as having no bank number, just like an empty text.
  if (numero.empty() || numero == ".") {
    // A number the reservation cannot give leaves the title as it is; the service then
    // takes whatever bank number the title has.
    try {
      GeraNossoNumero(conn, titulo);
    } catch (const std::exception&) {
    }
    // The rows in memory were read before the reservation, so they are read again to carry the new
    // number to the service.
    dados = DadosBoletoServicoWeb(conn, titulo, opcaoValor, base);
  }
  // This tax number is that of the title's own company, which can differ from the one in the
  // document request rows, taken from the account's company.
  ContextoPlugBoleto contexto{
      conn, {}, {}, CnpjEmpresa(conn, dados.front().Numero("CODIGO_EMPRESA"))};
  contexto.Configuracao = LeConfiguracaoPlugBoleto(
      servico.Configuracao ? servico.Configuracao
                           : LeitorConfiguracao([](const char* v, const char* k, const char* s) {
                               return ReadSetting(v, k, s);
                             }));
  // Without a delivery from the caller, a file goes to the printer only when its action is
  // "Print", and other actions leave it untouched. Inside the lambda, acao is this text and hides
  // the enum parameter of the same name.
  contexto.Interacao.Entrega =
      servico.Entrega ? servico.Entrega : [](const std::string& arquivo, const std::string& acao) {
        if (acao == "Print") ImprimeArquivo(arquivo);
      };
  // The message of the account (when it keeps its own) or of the bank, with the title's values.
  const ObservacaoBoleto observacao = [&conn](const LinhaTitulo& t) {
    // Only the value 1 selects the account's message. The account's text is then used even if it
    // is empty, with no fallback to the bank's.
    const std::string texto =
        t.Numero("UTILIZA_OBSERVACAO_BOLETO") == 1 ? t.Texto("OBS_CONTA") : t.Texto("OBS_BANCO");
    ValoresObservacao v;
    v.Titulo = t.Numero("SEQUENCIAL_TITULO_RECEBER");
    MarcasObservacao marcas;
    return SubstituiObservacao(conn, texto, v, marcas);
  };
  // The lambda above holds the connection by reference, which is sound because it is used during
  // this call.
  IncluiBoletosPlugBoleto(contexto, dados, observacao, nullptr);
  // Queried after the inclusion so that the rows hold the integration id the title has at this
  // point, not the one read earlier.
  const std::vector<LinhaTitulo> solicitacao = Solicitacao(conn, titulo);
  // The two tests are exclusions, not alternatives. ImprimeLote skips the individual request,
  // Visualiza skips the batch print, and any other action runs both, in this order.
  if (acao != AcaoServicoWeb::ImprimeLote)
    ImprimeBoletosPlugBoleto(contexto, solicitacao, "FINANCEIRO", "TITULOS_RECEBER",
                             justificativa);
  if (acao != AcaoServicoWeb::Visualiza)
    ImprimeLoteBoletosPlugBoleto(contexto, solicitacao, "Print", nullptr, "");
}

}  // namespace kapro
