/*
 * Exchanges a bank return with the boleto service and writes the titles it reports into
 * ARQUIVO_RETORNO. EnviaArquivoRetornoPlugBoleto stores the token that ConsultaRetornoPlugBoleto
 * later puts in its query, so the upload comes first. The consult takes the reconciled titles,
 * which need a further request per id, and then the unreconciled ones, whose data is already in
 * the answer. Both paths end in InsereLinha and translate the service's code through
 * InstrucaoDaOcorrenciaPlugBoleto, whose exception ends the consult. Members are read as text, so
 * a missing one shows up as "null" in the comparisons.
 */
#include "collection/webservice/retorno_plugboleto.h"

#include "collection/webservice/resposta_plugboleto.h"

#include <map>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/digest.h"
#include "core/exceptions.h"
#include "core/format.h"

namespace kapro {

namespace {

using plugboleto::json;

std::string Texto(const json& objeto, const char* nome) {
  return plugboleto::TextoDe(objeto, nome);
}

json LeDados(const std::string& resposta) {
  return plugboleto::Dados(ReplaceHexToString(resposta));
}

// Amounts come as decimal text with the comma ("0,00"), dates as "dd/mm/yyyy".
Variant Valor(const std::string& texto) {
  // A missing member arrives as the text "null" and counts as 0, while "1,50" becomes 1.5.
  return texto.empty() || texto == "null" ? Variant(0) : Variant(StrToFloat(texto));
}
Variant Data(const std::string& texto) {
  // Unlike an amount, a missing date stays null in the row.
  return texto.empty() || texto == "null" ? Variant::Null() : Variant(DateOf(StrToDate(texto)));
}
std::string SemAspas(std::string texto) {
  std::erase(texto, '\'');
  return texto;
}

std::string Hoje() {
  return FormatDateTime("dd/mm/yyyy", Date());
}

// One KAPRO_FIN.ARQUIVO_RETORNO row of the return, its key from the return rows' sequence.
void InsereLinha(db::Connection& conn, const RetornoPlugBoleto& r,
                 std::map<std::string, Variant> colunas) {
  colunas["SEQUENCIAL_RETORNO"] = Variant(r.Sequencial);
  colunas["CODIGO_EMPRESA"] = Variant(r.Empresa);
  colunas["SEQUENCIAL_CONTA_CORRENTE"] = Variant(r.Conta);
  colunas["SEQUENCIAL_CONTA_ORIGINAL"] = Variant(r.Conta);
  colunas["CODIGO_EMPRESA_BANCO"] = Variant("");
  colunas["EXECUTA_RET_INSTRUCAO"] = Variant(1);
  for (const char* zero : {"ATUALIZA_NOSSO_NUMERO", "REJEITADO", "PROCESSADO", "SELECIONA",
                           "VALOR_BRUTO", "VALOR_ENCARGOS"})
    colunas[zero] = Variant(0);
  // The std::map yields its columns in the same order for both strings, which keeps each name
  // matched to its parameter: columns A and B add ", A, B" to one and ", :A, :B" to the other. The
  // names become part of the SQL text and must be real column names; the values travel as
  // parameters.
  std::string nomes = "ID_ARQUIVO_RETORNO", valores = "KAPRO_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL";
  for (const auto& [nome, valor] : colunas) {
    nomes += ", " + nome;
    valores += ", :" + nome;
  }
  auto st = conn.Prepare("INSERT INTO KAPRO_FIN.ARQUIVO_RETORNO (" + nomes + ") VALUES (" +
                         valores + ")");
  for (const auto& [nome, valor] : colunas) st->SetParam(nome, valor);
  st->Execute();
}

// The reconciled title of one id at the service: a row per movement, or one row for the
// entry confirmed when it has none. An error status of the query skips the title.
void ConsultaTituloConciliado(ContextoPlugBoleto& contexto, const RetornoPlugBoleto& r,
                              const std::string& id) {
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  net::HttpRequest pedido = CriaHttpPlugBoleto(
      contexto, "GET",
      servicos.ConsultaBoleto() + "?IdIntegracao=" + net::FormEncode(SemAspas(id)));
  const net::HttpResponse resposta = net::Send(pedido);
  // An error status, or a _dados that is not a filled array, leaves this title without a row and
  // the consult goes on with the next id. An answer without _dados raises instead.
  if (!resposta.Ok()) return;
  const json dados = LeDados(resposta.Body);
  if (!dados.is_array() || dados.empty()) return;
  const json& t = dados.front();
  // The payment date is settled first because the credit date falls back on it: with neither
  // present both become today, and with the payment date alone both are that day.
  std::string pagamento = Texto(t, "PagamentoData");
  if (pagamento == "null") pagamento = Hoje();
  std::string credito = Texto(t, "PagamentoDataCredito");
  if (credito == "null") credito = pagamento;
  const std::string nossoNumero = Texto(t, "TituloNossoNumero");
  const double titulo = TituloPorNossoNumero(contexto.Conn, nossoNumero);
  // The row is flagged for the bank movement when the title is both paid and LIQUIDADO. Texto
  // makes a JSON true and the string "true" compare alike.
  const bool liquidado =
      Texto(t, "PagamentoRealizado") == "true" && Texto(t, "situacao") == "LIQUIDADO";
  // Amounts and payment dates come from the title, so they repeat in each of its rows; the code,
  // message, date and fee belong to the movement. A fee of "0,00" leaves COMPLEMENTO empty, and an
  // empty date gives way to the issue date.
  const auto linha = [&](int codigo, const std::string& mensagem, const std::string& data,
                         const std::string& taxa) {
    InsereLinha(
        contexto.Conn, r,
        {{"COMPLEMENTO", Variant(taxa == "0,00" ? std::string() : taxa)},
         {"EXECUTA_MOV_BANCARIO", Variant(liquidado ? 1 : 0)},
         {"VALOR_PAGO", Valor(Texto(t, "PagamentoValorPago"))},
         {"VALOR_DESPESA", Valor(Texto(t, "PagamentoValorOutrasDespesas"))},
         {"VALOR_ACRESCIMO", Valor(Texto(t, "TituloValorJuros"))},
         {"VALOR_DESCONTO", Valor(Texto(t, "TituloValorDesconto"))},
         {"SEU_NUMERO", Variant(Texto(t, "TituloNossoNumeroImpressao"))},
         {"NOSSO_NUMERO", Variant(nossoNumero)},
         {"NUMERO_TITULO", Variant(Texto(t, "TituloNumeroDocumento"))},
         {"NUMERO_CONTA_CORRENTE", Variant(SoNumeros(Texto(t, "CedenteConta")))},
         {"DIGITO_CONTA_CORRENTE", Variant(Texto(t, "CedenteContaNumeroDV"))},
         {"NUMERO_AGENCIA", Variant(SoNumeros(Texto(t, "CedenteAgencia")))},
         {"DIGITO_AGENCIA", Variant(Texto(t, "CedenteAgenciaDV"))},
         {"SEQUENCIAL_TITULO_RECEBER", Variant(titulo)},
         {"CODIGO_OCORRENCIA", Variant(InstrucaoDaOcorrenciaPlugBoleto(contexto.Conn, codigo))},
         {"DESCRICAO_OCORRENCIA", Variant(SubstituiAcentos(mensagem))},
         {"DATA_MOVIMENTO", Data(data.empty() ? Texto(t, "TituloDataEmissao") : data)},
         {"DATA_OPERACAO", Data(pagamento)},
         {"DATA_CREDITO", Data(credito)},
         {"CARTEIRA_TITULO", Valor(Texto(t, "CedenteCarteira"))}});
  };
  // The conditional copies the array, since its other branch is a temporary, and the const
  // reference keeps that copy alive to the end of the function.
  const json& movimentos = t.contains("TituloMovimentos") ? t.at("TituloMovimentos") : json();
  if (!movimentos.is_array() || movimentos.empty()) {
    // A title without movements still gets a row, under code 2 and dated today, so an instruction
    // has to exist for code 2 as well.
    linha(2, "Entrada Confirmada", Hoje(), {});
    return;
  }
  for (const json& m : movimentos) {
    // The code is read as text and converted, so "06" and 6 lead to the same instruction.
    linha(static_cast<int>(StrToFloat(Texto(m, "codigo"))), Texto(m, "mensagem"), Texto(m, "data"),
          Texto(m, "taxa"));
    // DESPESAS is set, not added to, from the title's own amount, so three movements write the
    // same value three times. A title without movements has returned by now and keeps its
    // DESPESAS.
    contexto.Conn.ExecSQL(
        "UPDATE KAPRO_FIN.TITULO_RECEBER SET DESPESAS = :D WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {Valor(Texto(t, "PagamentoValorOutrasDespesas")), Variant(titulo)});
  }
}

// An unreconciled title: its nosso número stands in this return once.
void InsereTituloNaoConciliado(ContextoPlugBoleto& contexto, const RetornoPlugBoleto& r,
                               const json& t) {
  db::Connection& conn = contexto.Conn;
  // Deleting before the insert lets a return be consulted again without doubling this title's
  // unprocessed row. NVL makes a null PROCESSADO count as unprocessed.
  const std::string nossoNumero = Texto(t, "TituloNossoNumero");
  // Only this return's unprocessed rows of that nosso número give way.
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE NOSSO_NUMERO = :N AND SEQUENCIAL_RETORNO = :R "
      "AND NVL(PROCESSADO, 0) = 0",
      {Variant(nossoNumero), Variant(r.Sequencial)});
  auto conta = conn.Prepare(
      "SELECT C.NUMERO_CONTA, C.DIGITO, A.CODIGO_AGENCIA, A.DIGITO FROM KAPRO_FIN.CONTA_CORRENTE C "
      "LEFT JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
      "WHERE C.SEQUENCIAL_CONTA_CORRENTE = :C");
  conta->SetParam("C", Variant(r.Conta));
  conta->Execute();
  // The places follow the SELECT: account, its digit, agency, its digit. They stay empty texts
  // when the account is not found; an account without an agency still comes back through the LEFT
  // JOIN, with nulls in the last two.
  std::vector<Variant> dadosConta(4, Variant(""));
  if (conta->Next())
    for (int i = 0; i < 4; ++i) dadosConta[static_cast<size_t>(i)] = conta->Value(i);
  conta->Close();
  std::string pagamento = Texto(t, "PagamentoData");
  std::string credito = Texto(t, "PagamentoDataCredito");
  // Today is not used as a default here: without a payment date the movement and operation dates
  // are stored as null, and so is the credit date if it is missing too.
  if (credito == "null") credito = pagamento;
  const json& ocorrencias = t.contains("Ocorrencias") ? t.at("Ocorrencias") : json();
  // The first occurrence alone is kept, and just if it is a string; a missing or empty list gives
  // an empty description.
  const std::string ocorrencia =
      ocorrencias.is_array() && !ocorrencias.empty() && ocorrencias.front().is_string()
          ? ocorrencias.front().get<std::string>()
          : std::string();
  // The lookups run while the row is being built, so a code without an instruction raises before
  // the insert but after the delete above. A title that is not found does not stop the row; its
  // key is stored as 0.
  InsereLinha(
      conn, r,
      {{"COMPLEMENTO", Variant("")},
       {"EXECUTA_MOV_BANCARIO", Variant(Texto(t, "PagamentoRealizado") == "true" ? 1 : 0)},
       {"VALOR_PAGO", Valor(Texto(t, "PagamentoValorPago"))},
       {"VALOR_DESPESA", Valor(Texto(t, "PagamentoValorTaxaCobranca"))},
       {"VALOR_ACRESCIMO", Variant(0)},
       {"VALOR_DESCONTO", Variant(0)},
       {"SEU_NUMERO", Variant(Texto(t, "TituloIdentificacaoEmpresa"))},
       {"NOSSO_NUMERO", Variant(nossoNumero)},
       {"NUMERO_TITULO", Variant(Texto(t, "TituloNumeroDocumento"))},
       {"NUMERO_CONTA_CORRENTE", dadosConta[0]},
       {"DIGITO_CONTA_CORRENTE", dadosConta[1]},
       {"NUMERO_AGENCIA", dadosConta[2]},
       {"DIGITO_AGENCIA", dadosConta[3]},
       {"SEQUENCIAL_TITULO_RECEBER", Variant(LocalizaTituloPlugBoleto(conn, nossoNumero, r.Banco))},
       {"CODIGO_OCORRENCIA", Variant(InstrucaoDaOcorrenciaPlugBoleto(
                                 conn, static_cast<int>(StrToFloat(Texto(t, "CodigoMovimento")))))},
       {"DESCRICAO_OCORRENCIA", Variant(ocorrencia)},
       {"DATA_MOVIMENTO", Data(pagamento)},
       {"DATA_OPERACAO", Data(pagamento)},
       {"DATA_CREDITO", Data(credito)},
       {"CONCILIADO", Variant("N")}});
}

// The open titles of the bank whose nosso número as the boleto prints it is :N: the bank's
// routine when its portfolio prints boletos, else the number itself. Banks whose routine the
// database does not have compare the number itself.
const char* const kSqlNossoNumeroImpresso =
    "SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM (SELECT T.SEQUENCIAL_TITULO_RECEBER, "
    "TRIM(CASE WHEN CA.IMPRIME_BOLETO = 0 THEN T.NUMERO_TITULO_BANCO "
    "WHEN CA.IMPRIME_BOLETO = 1 THEN CASE "
    "WHEN :B = 1 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRASIL(T.NUMERO_TITULO_BANCO, "
    "LENGTH(TRIM(CC.CODIGO_EMPRESA_BANCO))) "
    "WHEN :B IN (237, 633, 229, 653) THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO("
    "NVL(TRIM(CA.CARTEIRA_REMESSA), CA.CARTEIRA_IMPRESSAO), T.NUMERO_TITULO_BANCO) "
    "WHEN :B = 348 OR (:B = 246 AND T.CODIGO_BANCO = 237) THEN "
    "KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO(CA.CARTEIRA_IMPRESSAO, T.NUMERO_TITULO_BANCO) "
    "WHEN :B = 224 AND T.CODIGO_BANCO = 237 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO("
    "NVL(TRIM(CA.CARTEIRA_REMESSA), CA.CARTEIRA_IMPRESSAO), T.NUMERO_TITULO_BANCO) "
    "WHEN :B = 707 THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO(CA.VARIACAO, "
    "T.NUMERO_TITULO_BANCO) "
    "WHEN :B IN (353, 33, 4) THEN KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_SANTANDER("
    "T.NUMERO_TITULO_BANCO) "
    "WHEN :B = 246 THEN NULL ELSE T.NUMERO_TITULO_BANCO END END) AS IMPRESSO "
    "FROM KAPRO_FIN.TITULO_RECEBER T "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
    "ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KAPRO_FIN.CARTEIRA CA ON CA.ID_CARTEIRA = EC.ID_CARTEIRA "
    "WHERE T.CODIGO_BANCO = :B AND T.DATA_BAIXA IS NULL AND T.NUMERO_TITULO_BANCO IS NOT NULL "
    "AND T.NUMERO_TITULO_BANCO <> '.') WHERE IMPRESSO = :N";

}  // namespace

bool EnviaArquivoRetornoPlugBoleto(ContextoPlugBoleto& contexto, double sequencialRetorno,
                                   const std::string& arquivo) {
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  net::HttpRequest pedido =
      CriaHttpPlugBoleto(contexto, "POST", servicos.UploadArquivoRetornoRemessa());
  // Base64 turns the file's raw bytes into ASCII; dump would throw on bytes that are not valid
  // UTF-8.
  pedido.Body = json{{"Arquivo", CodificaBase64Bytes(arquivo)}}.dump();
  const net::HttpResponse resposta = net::Send(pedido);
  if (!resposta.Ok()) {
    if (contexto.Interacao.Mensagem)
      contexto.Interacao.Mensagem("Ocorreu o Erro " + resposta.Body, "PlugBoleto",
                                  TtipoMensagem::erro);
    return false;
  }
  // The token is written after the service accepts the upload, so a refused file leaves an earlier
  // token in place.
  const std::string protocolo = LeProtocoloPlugBoleto(resposta.Body);
  contexto.Conn.ExecSQL(
      "UPDATE KAPRO_FIN.RETORNO SET TOKEN_RETORNO_PLUGBOLETO = :T WHERE SEQUENCIAL_RETORNO = :R",
      {Variant(protocolo), Variant(sequencialRetorno)});
  if (contexto.Interacao.Mensagem)
    contexto.Interacao.Mensagem("Arquivo de Retorno Importado com sucesso.", "PlugBoleto",
                                TtipoMensagem::informacao);
  return true;
}

std::string BuscaTokenRetornoPlugBoleto(db::Connection& conn, double sequencialRetorno) {
  const Variant v = conn.SelectValue(
      "SELECT TOKEN_RETORNO_PLUGBOLETO FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R",
      {Variant(sequencialRetorno)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// True means that the service reported at least one title, not that a row was inserted, since
// ConsultaTituloConciliado may skip a title.
bool ConsultaRetornoPlugBoleto(ContextoPlugBoleto& contexto, const RetornoPlugBoleto& r) {
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  const net::HttpResponse resposta = net::SendOk(CriaHttpPlugBoleto(
      contexto, "GET",
      servicos.ConsultaArquivoRetornoRemessa() +
          net::FormEncode(BuscaTokenRetornoPlugBoleto(contexto.Conn, r.Sequencial))));
  const json dados = LeDados(resposta.Body);
  const json& titulos = dados.contains("titulos") ? dados.at("titulos") : json();
  const json& naoConciliados =
      dados.contains("titulosNaoConciliados") ? dados.at("titulosNaoConciliados") : json();
  // A missing member is null here, so is_array comes first and rules it out along with any other
  // shape. One filled list is enough to go on.
  const bool semTitulos = !titulos.is_array() || titulos.empty();
  const bool semNaoConciliados = !naoConciliados.is_array() || naoConciliados.empty();
  if (semTitulos && semNaoConciliados) {
    if (contexto.Interacao.Mensagem)
      contexto.Interacao.Mensagem(
          "Ocorreu um Erro ao Tentar Consultar o Arquivo " + Texto(dados, "mensagem") + " ",
          "PlugBoleto", TtipoMensagem::erro);
    return false;
  }
  if (!semTitulos)
    for (const json& item : titulos)
      ConsultaTituloConciliado(contexto, r, Texto(item, "idIntegracao"));
  if (!semNaoConciliados)
    for (const json& item : naoConciliados) InsereTituloNaoConciliado(contexto, r, item);
  return true;
}

double LocalizaTituloPlugBoleto(db::Connection& conn, const std::string& nossoNumero,
                                double banco) {
  // By the digits, read as numbers ("000123-4" finds the title of "1234"), among the titles
  // of the bank or its correspondent; then exactly.
  const std::string digitos = SoNumeros(nossoNumero);
  if (!digitos.empty()) {
    // Zeros are cut from the text instead of converting it to a number, so a long nosso número
    // cannot overflow or lose digits. "0001234" gives "1234", and "000" gives "0", which keeps it
    // apart from a text without digits.
    const auto numero = [](const std::string& d) {
      const size_t i = d.find_first_not_of('0');
      return i == std::string::npos ? std::string("0") : d.substr(i);
    };
    auto q = conn.Prepare(
        "SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO FROM KAPRO_FIN.TITULO_RECEBER "
        "WHERE (CODIGO_BANCO = :B OR BANCO_CORRESPONDENTE = :B) "
        "AND NUMERO_TITULO_BANCO IS NOT NULL ORDER BY SEQUENCIAL_TITULO_RECEBER");
    q->SetParam("B", Variant(banco));
    q->Execute();
    const std::string procurado = numero(digitos);
    // The comparison runs here row by row, and the query does not look at DATA_BAIXA, so titles
    // that have one can match too. The ordering makes the lowest key win when several titles share
    // the digits.
    while (q->Next()) {
      const std::string d = SoNumeros(q->Value(1).AsString());
      if (!d.empty() && numero(d) == procurado) {
        const double titulo = q->AsFloat(0);
        q->Close();
        return titulo;
      }
    }
    q->Close();
  }
  // The printed form is tried before the stored number, and among titles without DATA_BAIXA; the
  // second query has no such limit. MIN returns a row even when nothing matches, holding a null,
  // which is why the value is tested and not just Next.
  for (const char* sql : {kSqlNossoNumeroImpresso,
                          "SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KAPRO_FIN.TITULO_RECEBER "
                          "WHERE NUMERO_TITULO_BANCO = :N AND CODIGO_BANCO = :B"}) {
    auto q = conn.Prepare(sql);
    q->SetParam("N", Variant(nossoNumero));
    q->SetParam("B", Variant(banco));
    q->Execute();
    const Variant v = q->Next() ? q->Value(0) : Variant::Null();
    q->Close();
    if (!v.IsNullOrEmpty()) return v.AsFloat();
  }
  return 0;
}

// No bank is given, so the lowest key wins across all of them. The text must match exactly:
// "000123" does not find "123", unlike in LocalizaTituloPlugBoleto.
double TituloPorNossoNumero(db::Connection& conn, const std::string& nossoNumero) {
  const Variant v = conn.SelectValue(
      "SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE NUMERO_TITULO_BANCO = :N",
      {Variant(nossoNumero)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

double InstrucaoDaOcorrenciaPlugBoleto(db::Connection& conn, int codigo) {
  const Variant v = conn.SelectValue(
      "SELECT MIN(CODIGO_INSTRUCAO_COBRANCA) FROM KAPRO_FIN.INSTRUCAO_COBRANCA "
      "WHERE OCORRENCIA_PLUGBOLETO = :C",
      {Variant(codigo)});
  // Raising here keeps a row without an instruction from being inserted. When several instructions
  // carry the code, MIN has taken the lowest.
  if (v.IsNullOrEmpty())
    throw Exception("Verifique em Codigo Instrucao Cobranca, a Ocorrencia do Plug Boleto");
  return v.AsFloat();
}

}  // namespace kapro
