/*
 * Sends batches of boleto registrations, write-offs and changes to a web service as JSON, and
 * stores what it answers on the remittance, its error rows and the titles. A batch is posted
 * through one request builder; the answer is then either the result itself or a protocol whose
 * result is consulted. Automatic mode records the remittance as sent once the answer is accepted,
 * while the other mode decodes the returned files, offers them for saving and stores them. HTTP
 * refusals end in a message and false; missing settings and unreadable answers leave as
 * exceptions, so callers must expect both.
 */
#include "collection/webservice/U_PlugBoleto.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/Rotinas.h"
#include "core/digest.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/db/helpers.h"

namespace kapro {

namespace {

using json = nlohmann::json;

const char* const kTituloAutomatico = "PlugBoleto Automático";
const char* const kEnviadaAutomatica = "Remessa Automática enviada ao PlugBoleto com sucesso!";
const char* const kSemDados = "Atenção boleto não processado! Objeto _dados não encontrado";

// Every value of an answer is read as text; a JSON null reads as "null".
std::string Texto(const json& valor) {
  // A string is returned without its JSON quotes, which dump() would keep; a number such as 12
  // becomes "12". A missing member also reads "null", since Membro hands it over as a JSON null.
  if (valor.is_string()) return valor.get<std::string>();
  if (valor.is_null()) return "null";
  return valor.dump();
}

// Turns the JSON library's parse error into the program's own Exception, quoting at most the first
// 200 bytes of the answer. The HTTP handlers below don't catch it, so it reaches their caller.
json Le(const std::string& resposta) {
  try {
    return json::parse(resposta);
  } catch (const json::exception&) {
    throw Exception("A resposta do serviço de boletos não pôde ser lida: " +
                    resposta.substr(0, 200));
  }
}

// The reference points into `resposta`, so the parsed document must outlive every use of the
// result.
const json& Dados(const json& resposta) {
  if (!resposta.is_object() || !resposta.contains("_dados")) throw Exception(kSemDados);
  return resposta.at("_dados");
}

// Never throws for a missing member or a value that isn't an object: both give null, so callers
// test is_array() or pass the result straight to Texto.
const json& Membro(const json& objeto, const char* nome) {
  // Static because the function returns a reference: a local null would be gone by the time the
  // caller reads it.
  static const json nulo;
  return objeto.is_object() && objeto.contains(nome) ? objeto.at(nome) : nulo;
}

// The body as the service reads it: escapes turned into characters, in the ANSI code page.
std::string Corpo(const std::string& documento) {
  // The escapes must go first: they expand to UTF-8, which the second call then converts. An
  // escaped 00e7 becomes the bytes C3 A7 and then the single byte E7.
  return Utf8ToCp1252(ReplaceHexToString(documento));
}

// Builds a JSON array of strings with the double quotes inside each id removed: the ids A"1 and B2
// give ["A1","B2"], and an empty list gives [].
std::string ListaIds(const std::vector<std::string>& ids) {
  json lista = json::array();
  for (const std::string& id : ids) lista.push_back(ReplaceCommaText(id));
  return lista.dump();
}

std::string SemAspasSimples(std::string texto) {
  std::erase(texto, '\'');
  return texto;
}

// Without a message callback the text is dropped silently, so the calling method's return value is
// then the only sign of a refusal.
void Mostra(const ContextoPlugBoleto& contexto, const std::string& texto, const std::string& titulo,
            TtipoMensagem tipo) {
  if (contexto.Interacao.Mensagem) contexto.Interacao.Mensagem(texto, titulo, tipo);
}

// The common path of every request here. An empty `documento` sends no body, as the consults do;
// any other goes through Corpo first. A refusal by status arrives as net::EHttpStatus, which the
// batch methods catch.
net::HttpResponse Envia(const ContextoPlugBoleto& contexto, const std::string& metodo,
                        const std::string& url, const std::string& documento = {}) {
  net::HttpRequest pedido = CriaHttpPlugBoleto(contexto, metodo, url);
  pedido.Body = documento.empty() ? std::string() : Corpo(documento);
  return net::SendOk(pedido);
}

// The service's refusal as the user reads it: its status and its answer.
std::string TextoRecusa(const net::EHttpStatus& e) {
  return "Ocorreu o Erro " + std::to_string(e.Status) + (e.Body.empty() ? "" : " " + e.Body);
}

// A protocol read from an accepted answer, then one consult of its result.
std::string ConsultaProtocolo(const ContextoPlugBoleto& contexto, const std::string& resposta,
                              const std::string& consulta) {
  // An answer without "_dados" throws here, before the consult is made.
  const std::string protocolo = SemAspasSimples(LeProtocoloPlugBoleto(resposta));
  // Leaves the service 100 ms between accepting the batch and the consult, which is not repeated.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The protocol is joined directly to the address, so `consulta` must already end in a slash.
  return Envia(contexto, "GET", consulta + protocolo).Body;
}

// An automatic batch is recorded as sent only when the service accepted it.
bool RegistraAutomatica(ContextoPlugBoleto& contexto, const std::string& documento,
                        double sequencialRemessa) {
  // Stored before the message is shown, so a failure while storing never tells the user that the
  // remittance went out.
  GravaRemessaAutomatica(contexto, documento, sequencialRemessa);
  Mostra(contexto, kEnviadaAutomatica, kTituloAutomatico, TtipoMensagem::informacao);
  return true;
}

std::string PastaDe(const std::string& caminho) {
  return std::filesystem::path(caminho).parent_path().string();
}

// Stores one error row per refused title, all under one commit. A missing, non-array or empty list
// returns before a transaction is opened.
void GravaFalhas(db::Connection& conn, const json& falha, double sequencialRemessa) {
  if (!falha.is_array() || falha.empty()) return;
  db::Transaction tx(conn);
  for (const json& item : falha)
    GravaErroRemessaPlugBoleto(conn, sequencialRemessa,
                               Texto(Membro(item, "idintegracao")) + Texto(Membro(item, "_erro")));
  tx.Commit();
}

// An automatic registration is accepted unless the service refused every title; the
// titles it refused become error rows either way.
bool AceitaAutomatica(ContextoPlugBoleto& contexto, const json& resposta,
                      double sequencialRemessa) {
  const json& dados = Dados(resposta);
  const json& sucesso = Membro(dados, "_sucesso");
  const json& falha = Membro(dados, "_falha");
  // The error rows are committed before the verdict, so they remain when the batch is then
  // reported as refused.
  GravaFalhas(contexto.Conn, falha, sequencialRemessa);
  // One accepted title is enough: 3 in _sucesso and 2 in _falha give true. None and 2 give false.
  // With both lists empty or absent nothing was refused, which also counts as accepted.
  if ((sucesso.is_array() && !sucesso.empty()) || !falha.is_array() || falha.empty()) return true;
  Mostra(contexto, "O serviço de boletos recusou os títulos da remessa; veja os erros da remessa.",
         kTituloAutomatico, TtipoMensagem::erro);
  return false;
}

// Registration and write-off: the id list, then the answer per mode.
bool EnviaLista(ContextoPlugBoleto& contexto, const std::vector<std::string>& ids,
                double sequencialRemessa, ModoPlugBoleto modo, double empresa, bool baixa) {
  // Built outside the try: incomplete settings throw to the caller before anything is sent.
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  const std::string documento = ListaIds(ids);
  try {
    const std::string url =
        baixa ? servicos.GeraArquivoRemessaBaixa() : servicos.GeraArquivoRemessa();
    const std::string resposta = Envia(contexto, "POST", url, documento).Body;
    if (modo == ModoPlugBoleto::Automatico) {
      // A registration answers with the result, a write-off with a protocol: either must be
      // readable before the remittance counts as sent.
      const json lido = Le(resposta);
      if (baixa) {
        // The protocol itself is not kept; the call is made for its exception when the answer has
        // no "_dados", which stops the batch from being recorded as sent.
        LeProtocoloPlugBoleto(resposta);
      } else if (!AceitaAutomatica(contexto, lido, sequencialRemessa)) {
        return false;
      }
      return RegistraAutomatica(contexto, documento, sequencialRemessa);
    }
    // A write-off's answer only carries a protocol, so its result must be consulted; a
    // registration's answer already is the result.
    const std::string resultado =
        baixa ? ConsultaProtocolo(contexto, resposta, servicos.ConsultaRemessaBaixa()) : resposta;
    return TrataRetornoRemessaPlugBoleto(contexto, resultado, sequencialRemessa, empresa);
  } catch (const net::EHttpStatus& e) {
    // Only HTTP refusals, of the post or of the consult, end here. Other exceptions pass through
    // to the caller.
    Mostra(contexto, TextoRecusa(e), "PlugBoleto", TtipoMensagem::erro);
    return false;
  }
}

}  // namespace

// ---- settings and addresses -----------------------------------------------------------------

ConfiguracaoPlugBoleto LeConfiguracaoPlugBoleto(const LeitorConfiguracao& leitor) {
  // Each setting is asked for by its environment name and by its key in the BoletoWeb section.
  // Nothing is validated here: TServicosPlugBoleto's constructor does that when a batch is about
  // to be sent.
  ConfiguracaoPlugBoleto c;
  c.Producao = RetiraEspacos(leitor("KAPRO_PLUGBOLETO_PRODUCAO", "Producao", "BoletoWeb"));
  c.UrlProducao =
      RetiraEspacos(leitor("KAPRO_PLUGBOLETO_URL_PRODUCAO", "UrlProducao", "BoletoWeb"));
  c.UrlSandbox = RetiraEspacos(leitor("KAPRO_PLUGBOLETO_URL_SANDBOX", "UrlSandbox", "BoletoWeb"));
  c.CnpjSoftwareHouse =
      RetiraEspacos(leitor("KAPRO_PLUGBOLETO_CNPJ_SH", "CnpjSoftwareHouse", "BoletoWeb"));
  c.TokenSoftwareHouse =
      RetiraEspacos(leitor("KAPRO_PLUGBOLETO_TOKEN_SH", "TokenSoftwareHouse", "BoletoWeb"));
  double segundos = 0;
  // Only a readable, positive number replaces the default timeout: "30" gives 30000 ms, while "0",
  // a negative value or plain text leaves TimeoutMs as it was.
  if (TryStrToFloat(leitor("KAPRO_PLUGBOLETO_TIMEOUT", "TimeoutSegundos", "BoletoWeb"), segundos) &&
      segundos > 0)
    c.TimeoutMs = std::lround(segundos * 1000);
  return c;
}

TServicosPlugBoleto::TServicosPlugBoleto(const ConfiguracaoPlugBoleto& c) {
  const char* const ajuda = " (KAPRO_PLUGBOLETO_* ou a seção [BoletoWeb] de kapro.ini).";
  // Anything but exactly "0" or "1", an empty setting included, is refused, so neither environment
  // is ever assumed.
  if (c.Producao != "0" && c.Producao != "1")
    throw Exception(std::string("O serviço de boletos não está configurado: informe se é de "
                                "produção (1) ou homologação (0)") +
                    ajuda);
  // Only the chosen environment's address is required; the other one may stay empty.
  const std::string& base = c.Producao == "1" ? c.UrlProducao : c.UrlSandbox;
  if (base.empty())
    throw Exception(std::string("O serviço de boletos não está configurado: falta o endereço de ") +
                    (c.Producao == "1" ? "produção" : "homologação") + ajuda);
  if (c.CnpjSoftwareHouse.empty() || c.TokenSoftwareHouse.empty())
    throw Exception(std::string("O serviço de boletos não está configurado: falta o CNPJ ou o "
                                "token da software house") +
                    ajuda);
  // The paths below begin with a slash, so the slashes at the end of the configured address are
  // dropped to avoid doubling them.
  base_ = net::WithScheme(base);
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

std::string TServicosPlugBoleto::ConsultaBoleto() const {
  return base_ + "/api/v1/boletos";
}
std::string TServicosPlugBoleto::GeraArquivoRemessa() const {
  return base_ + "/api/v1/remessas/lote";
}
std::string TServicosPlugBoleto::GeraArquivoRemessaAlteracao() const {
  return base_ + "/api/v1/boletos/altera/lote";
}
// Unlike the address that takes the post, this one ends in a slash because ConsultaProtocolo
// appends the protocol to it.
std::string TServicosPlugBoleto::ConsultaRemessaAlteracao() const {
  return base_ + "/api/v1/boletos/altera/lote/";
}
std::string TServicosPlugBoleto::GeraArquivoRemessaBaixa() const {
  return base_ + "/api/v1/boletos/baixa/lote";
}
std::string TServicosPlugBoleto::ConsultaRemessaBaixa() const {
  return base_ + "/api/v1/boletos/baixa/lote/";
}
std::string TServicosPlugBoleto::UploadArquivoRetornoRemessa() const {
  return base_ + "/api/v1/retornos";
}
std::string TServicosPlugBoleto::ConsultaArquivoRetornoRemessa() const {
  return base_ + "/api/v1/retornos/";
}

// Fills in everything but the body, which Envia adds. Two CNPJs travel in the headers: the
// software house's from the settings and the cedente's from the context; without the latter no
// request is built.
net::HttpRequest CriaHttpPlugBoleto(const ContextoPlugBoleto& contexto, const std::string& metodo,
                                    const std::string& url) {
  if (contexto.CnpjCedente.empty())
    throw Exception(
        "A empresa não tem CNPJ cadastrado: o serviço de boletos exige o CNPJ do "
        "cedente.");
  net::HttpRequest pedido;
  pedido.Method = metodo;
  pedido.Url = url;
  pedido.ConnectTimeoutMs = contexto.Configuracao.ConnectTimeoutMs;
  pedido.TimeoutMs = contexto.Configuracao.TimeoutMs;
  pedido.Headers = {{"Content-Type", "application/json"},
                    {"cnpj-sh", contexto.Configuracao.CnpjSoftwareHouse},
                    {"token-sh", contexto.Configuracao.TokenSoftwareHouse},
                    {"cnpj-cedente", contexto.CnpjCedente}};
  return pedido;
}

// When this comes back empty and is used as the context's CnpjCedente, CriaHttpPlugBoleto refuses
// the request.
std::string CnpjEmpresa(db::Connection& conn, double empresa) {
  return SoNumeros(conn.SelectValue("SELECT CGC FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E",
                                    {Variant(empresa)})
                       .AsString());
}

// ---- text utilities ---------------------------------------------------------------------------

std::string ReplaceHexToString(const std::string& texto) {
  std::string out;
  out.reserve(texto.size());
  // The cast matters: isxdigit is undefined for negative values, which accented bytes have where
  // char is signed.
  const auto hexa = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < texto.size(); ++i) {
    // An escape takes six characters, so the last digit at i + 5 must still be inside the text.
    // Checking all four digits also keeps stoul from throwing; an incomplete escape is copied
    // unchanged.
    if (texto[i] == '\\' && i + 5 < texto.size() && texto[i + 1] == 'u' && hexa(texto[i + 2]) &&
        hexa(texto[i + 3]) && hexa(texto[i + 4]) && hexa(texto[i + 5])) {
      const auto codigo = static_cast<char32_t>(std::stoul(texto.substr(i + 2, 4), nullptr, 16));
      AppendUtf8(out, codigo);
      // Skips five characters and the loop's own increment the sixth, so reading resumes right
      // after the escape.
      i += 5;
    } else {
      out += texto[i];
    }
  }
  return out;
}

// Removes double quotes only; commas stay: 1,"2" becomes 1,2.
std::string ReplaceCommaText(const std::string& texto) {
  std::string out = texto;
  std::erase(out, '"');
  return out;
}

std::string LeProtocoloPlugBoleto(const std::string& resposta) {
  // The parsed document is a temporary that lives until the end of this expression. Texto copies
  // the value out before then, so no reference into it escapes.
  return Texto(Membro(Dados(Le(resposta)), "protocolo"));
}

// ---- batches ----------------------------------------------------------------------------------

bool EnviaRemessaPlugBoleto(ContextoPlugBoleto& contexto, const std::vector<std::string>& ids,
                            double sequencialRemessa, ModoPlugBoleto modo, double empresa) {
  return EnviaLista(contexto, ids, sequencialRemessa, modo, empresa, false);
}

bool EnviaBaixaPlugBoleto(ContextoPlugBoleto& contexto, const std::vector<std::string>& ids,
                          double sequencialRemessa, ModoPlugBoleto modo, double empresa) {
  return EnviaLista(contexto, ids, sequencialRemessa, modo, empresa, true);
}

std::string MontaJsonAlteracao(const std::vector<InstrucaoPlugBoleto>& instrucoes, int codigo) {
  json boletos = json::array();
  for (const InstrucaoPlugBoleto& i : instrucoes) {
    json boleto = {{"IdIntegracao", i.IdIntegracao}};
    // The code chooses the one field sent beside the id: 0 the due date, 1 the value, 2 the
    // rebate. With any other code, such as 9, the boleto carries only IdIntegracao and Complemento
    // is not read.
    if (codigo == 0) {
      boleto["TituloDataVencimento"] =
          FormatDateTime("dd/mm/yyyy", StrToDateTime(RetiraEspacos(i.Complemento)));
    } else if (codigo == 1 || codigo == 2) {
      boleto[codigo == 1 ? "TituloValor" : "TituloValorAbatimento"] =
          FormatFloat("#,##0.00", StrToFloat(RetiraEspacos(i.Complemento)));
    }
    boletos.push_back(std::move(boleto));
  }
  // "Tipo" goes as text, not as a number. The library orders keys alphabetically, so code 9 with
  // the id A1 gives {"Boletos":[{"IdIntegracao":"A1"}],"Tipo":"9"}.
  return json{{"Tipo", std::to_string(codigo)}, {"Boletos", std::move(boletos)}}.dump();
}

bool EnviaAlteracaoPlugBoleto(ContextoPlugBoleto& contexto,
                              const std::vector<InstrucaoPlugBoleto>& instrucoes, int codigo,
                              ModoPlugBoleto modo) {
  // Needed before back() below, which is undefined on an empty vector. No message is shown in this
  // case.
  if (instrucoes.empty()) return false;
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  // The last instruction supplies the remittance, company and instruction number for the whole
  // batch, so the list should belong to a single remittance.
  const InstrucaoPlugBoleto& atual = instrucoes.back();
  const std::string documento = MontaJsonAlteracao(instrucoes, codigo);
  std::string resposta;
  try {
    // This try covers the post alone: any refused status gives the same fixed message. The consult
    // further down has its own handler, which shows the service's answer.
    resposta = Envia(contexto, "POST", servicos.GeraArquivoRemessaAlteracao(), documento).Body;
  } catch (const net::EHttpStatus&) {
    Mostra(contexto,
           "Não Existe a Instrução " + FormatFloat("0", atual.CodigoInstrucao) +
               " Cadastrada para o Banco Selecionado ou Existe Titulo(s) não transmitidos para o "
               "Plug Boleto",
           "Atenção", TtipoMensagem::alerta);
    return false;
  }
  // The titles move to the automatic kind only once the service took the batch.
  const auto marca = [&] {
    // The titles are marked under a single commit rather than one each.
    db::Transaction tx(contexto.Conn);
    for (const InstrucaoPlugBoleto& i : instrucoes)
      MarcaTituloRemessaAutomatica(contexto.Conn, i.IdIntegracao);
    tx.Commit();
  };
  if (modo == ModoPlugBoleto::Automatico) {
    // Called for its check: an answer without "_dados" throws before a title is marked or the
    // remittance is recorded.
    LeProtocoloPlugBoleto(resposta);
    marca();
    return RegistraAutomatica(contexto, documento, atual.SequencialRemessa);
  }
  try {
    const std::string resultado =
        ConsultaProtocolo(contexto, resposta, servicos.ConsultaRemessaAlteracao());
    // Runs after the consult, so a refused consult leaves the titles' kind unchanged. It commits
    // before the result is handled, so the marks stay even when that returns false.
    marca();
    return TrataRetornoRemessaPlugBoleto(contexto, resultado, atual.SequencialRemessa,
                                         atual.CodigoEmpresa);
  } catch (const net::EHttpStatus& e) {
    Mostra(contexto, TextoRecusa(e), "PlugBoleto", TtipoMensagem::erro);
    return false;
  }
}

// Opens no transaction, leaving the commit to the caller. An id that matches no title changes no
// row and raises no error here.
void MarcaTituloRemessaAutomatica(db::Connection& conn, const std::string& id) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET TIPO_REMESSA = 'PA' "
      "WHERE ID_INTEGRACAO_PLUGBOLETO = :ID",
      {Variant(id)});
}

// ---- answers ----------------------------------------------------------------------------------

bool TrataRetornoRemessaPlugBoleto(ContextoPlugBoleto& contexto, const std::string& resposta,
                                   double sequencialRemessa, double empresa) {
  // Must stay alive through the whole method: `dados`, `sucesso` and `falha` are references into
  // it.
  const json lido = Le(resposta);
  const json& dados = Dados(lido);
  const json& sucesso = Membro(dados, "_sucesso");
  const json& falha = Membro(dados, "_falha");
  db::Connection& conn = contexto.Conn;
  // With no accepted item there is no file to save: the refusals become error rows and the
  // remittance row is left untouched.
  if (!sucesso.is_array() || sucesso.empty()) {
    GravaFalhas(conn, falha, sequencialRemessa);
    return false;
  }
  for (const json& item : sucesso) {
    // Only the file's own name: the service's text never chooses the folder.
    std::string nome = std::filesystem::path(Texto(Membro(item, "arquivo"))).filename().string();
    const std::string arquivo = DecodificaBase64(Texto(Membro(item, "remessa")));
    std::optional<std::string> caminho;
    // The service's file name is only the suggestion. Without a callback or a chosen path nothing
    // is written to disk, yet the remittance is still updated, under the suggested name.
    if (contexto.Interacao.SalvarComo) caminho = contexto.Interacao.SalvarComo(nome);
    if (caminho) {
      // Written before the transaction opens, so a failed write changes nothing in the database
      // for this item. The closing line break goes to the file only, not to the stored ARQUIVO.
      WriteFileBytes(*caminho, arquivo + "\r\n");
      nome = *caminho;
    }
    const std::string situacao = Texto(Membro(item, "situacao"));
    // Any situation other than the two named, a missing one included, is stored as "E".
    const std::string letra = situacao == "GERADA" ? "G" : situacao == "FALHA" ? "F" : "E";
    // One transaction per item: the remittance and the remembered folder change together, and
    // items already committed stay if a later one fails.
    db::Transaction tx(conn);
    AtualizaRemessaPlugBoleto(conn, letra, arquivo, Texto(Membro(item, "mensagem")),
                              sequencialRemessa, nome);
    if (caminho)
      conn.ExecSQL(
          "UPDATE KAPRO_FIN.PARAMETROS SET DIRETORIO_REMESSA = :D WHERE CODIGO_EMPRESA = :E",
          {Variant(PastaDe(*caminho)), Variant(empresa)});
    tx.Commit();
  }
  return true;
}

void AtualizaRemessaPlugBoleto(db::Connection& conn, const std::string& situacao,
                               const std::string& arquivo, const std::string& mensagem,
                               double sequencialRemessa, const std::string& nomeArquivo) {
  // Overwrites the result of any earlier send of this remittance. DATA_ENVIO keeps the day without
  // its time, and USUARIO is the database session's user. The caller commits.
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET SITUACAO = :SITUACAO, ARQUIVO = :ARQUIVO, "
      "MENSAGEM = :MENSAGEM, NOME_ARQUIVO = :NOME, DATA_ENVIO = TRUNC(SYSDATE), USUARIO = USER "
      "WHERE SEQUENCIAL_REMESSA = :SEQ",
      {Variant(situacao), Variant(arquivo), Variant(mensagem), Variant(nomeArquivo),
       Variant(sequencialRemessa)});
}

void GravaErroRemessaPlugBoleto(db::Connection& conn, double sequencialRemessa,
                                const std::string& erro) {
  // Each call takes a new sequence number, so sending a remittance again adds rows beside the
  // earlier errors instead of replacing them.
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.ERROS_REMESSA_PLUGBOLETO (ID_ERROS_REMESSA_PLUGBOLETO, "
      "SEQUENCIAL_REMESSA, ERRO, DATA_HORA) VALUES (:ID, :SEQ, :ERRO, SYSDATE)",
      {Variant(ProximoSequencial(conn, "KAPRO_FIN.SQ_ERROS_REMESSA_PLUGBOLETO")),
       Variant(sequencialRemessa), Variant(erro)});
}

void GravaRemessaAutomatica(ContextoPlugBoleto& contexto, const std::string& documento,
                            double sequencialRemessa) {
  // The copy on disk is optional and holds the body as it was sent, in the ANSI code page. The
  // ARQUIVO column below receives the document before that conversion.
  if (!contexto.Interacao.PastaPrograma.empty())
    WriteFileBytes(
        std::filesystem::path(contexto.Interacao.PastaPrograma) / "QUORVANERemessaAutomatica.txt",
        Corpo(documento) + "\r\n");
  contexto.Conn.ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET SITUACAO = 'E', ARQUIVO = :ARQUIVO, "
      "MENSAGEM = 'Remessa Encaminhada ao Banco', NOME_ARQUIVO = :NOME, "
      "DATA_ENVIO = TRUNC(SYSDATE), USUARIO = USER WHERE SEQUENCIAL_REMESSA = :SEQ",
      {Variant(documento + "\r\n"),
       Variant("Remessa Automatica " + FormatFloat("0", sequencialRemessa)),
       Variant(sequencialRemessa)});
}

}  // namespace kapro
