/*
 * Registers titles as boletos over HTTP, fetches their PDFs and discards failed ones, keeping the
 * database in step with the answers. The integration id stored on a title drives the flow:
 * registration takes the titles without one, printing takes those that have one. In the per-title
 * runs a history record is filled as the exchange advances and written once per title, on success
 * or just before an error is rethrown, so it shows how far the exchange got. The batch print
 * writes no history and turns HTTP refusals into an empty path. JSON references point into parsed
 * answers, so each answer is held in a local while it is read.
 */
#include "collection/webservice/boletos_plugboleto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "collection/webservice/resposta_plugboleto.h"
#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/pasta_privada.h"

namespace kapro {

namespace {

using plugboleto::json;
using plugboleto::Membro;
using ojson = nlohmann::ordered_json;

// kSucesso and kErro are written to the history as the result, so changing their text changes what
// is recorded; kAtencao is only a message caption.
const char* const kSucesso = "Sucesso";
const char* const kErro = "Erro";
const char* const kAtencao = "Atenção";

// Gives a reference in both cases, hence the static null for an empty list or a value that is not
// an array. Otherwise the reference points into `lista`, which must outlive it.
const json& Primeiro(const json& lista) {
  static const json nulo;
  return lista.is_array() && !lista.empty() ? lista.at(0) : nulo;
}
// A value as text; null (or missing) is empty.
std::string TextoMembro(const json& valor) {
  // A value that is not a string is written as JSON, so the number 12 becomes "12" and an id sent
  // as a number can still be used.
  if (valor.is_null()) return {};
  return valor.is_string() ? valor.get<std::string>() : valor.dump();
}
// A member the answer must carry.
const json& Exigido(const json& objeto, const char* nome) {
  // Stops a lookup on a missing member, which nlohmann's const access does not turn into a null.
  // The reference returned belongs to `objeto`, so callers keep the parsed answer in a named
  // variable.
  if (!objeto.is_object() || !objeto.contains(nome))
    throw Exception(std::string("A resposta do serviço de boletos não traz o objeto ") + nome);
  return objeto.at(nome);
}

void Aviso(const ContextoPlugBoleto& contexto, const std::string& texto) {
  // Calling an empty std::function would throw, so without a message handler the warning is
  // dropped.
  if (contexto.Interacao.Mensagem)
    contexto.Interacao.Mensagem(texto, kAtencao, TtipoMensagem::alerta);
}

std::string Junta(const std::vector<std::string>& linhas) {
  std::string texto;
  // The separator goes in only once there is text: "a" and "b" give "a\nb", with no line break at
  // either end.
  for (const std::string& l : linhas) texto += (texto.empty() ? "" : "\n") + l;
  return texto;
}

// A request of the service, its JSON body in the code page the service reads.
net::HttpRequest Pedido(const ContextoPlugBoleto& contexto, const std::string& metodo,
                        const std::string& url, const std::string& corpo = {}) {
  net::HttpRequest pedido = CriaHttpPlugBoleto(contexto, metodo, url);
  // Texts are UTF-8 up to this point; converting here, in the one place where requests are built,
  // keeps callers from converting twice. A GET passes no body and sends an empty one.
  pedido.Body = Utf8ToCp1252(corpo);
  return pedido;
}

// The title, read as an integer.
double Sequencial(const LinhaTitulo& titulo) {
  return std::trunc(titulo.Numero("SEQUENCIAL_TITULO_RECEBER"));
}

std::string IdIntegracao(const LinhaTitulo& titulo) {
  // An id made only of blanks must count as no id, because both registration and printing decide
  // by whether this text is empty.
  return RetiraEspacos(titulo.Texto("ID_INTEGRACAO_PLUGBOLETO"));
}

// The error list of a refused boleto: its field and message pairs, without braces.
std::string ErrosInclusao(const json& resposta) {
  // Only the first failure is read, since each request carries a single title. When `erros` is
  // absent the whole `_erro` value is used, so the reason is not lost if it comes in another
  // shape.
  const json& falha = Primeiro(Membro(Membro(resposta, "_dados"), "_falha"));
  const json& erros = Membro(Membro(falha, "_erro"), "erros");
  std::string texto = ReplaceHexToString((erros.is_null() ? Membro(falha, "_erro") : erros).dump());
  // For example {"valor":"inválido"} becomes "valor":"inválido"; the quotes stay, and braces
  // inside a message go too.
  std::erase(texto, '{');
  std::erase(texto, '}');
  return texto;
}

// Collected over the whole run and delivered only after the last title, by
// IncluiBoletosPlugBoleto.
struct ListasInclusao {
  std::vector<std::string> Sucessos, Erros;
};

// One title's request and what its answer stores; `registro` gets the answer and result.
void IncluiTitulo(ContextoPlugBoleto& contexto, const TServicosPlugBoleto& servicos,
                  const LinhaTitulo& titulo, bool comLog, tLogBoleto& registro,
                  ListasInclusao& listas) {
  // Uses net::Send, not SendOk, because a refusal status is handled here and must not end the run;
  // only exceptions do that.
  const std::string nossoNumero = titulo.Texto("NUMERO_TITULO_BANCO");
  const net::HttpResponse resposta =
      net::Send(Pedido(contexto, "POST", servicos.IncluiServicoBoleto(), registro.json_envio));
  // Filled before the answer is parsed, so that if parsing throws, the history row still carries
  // what the service sent.
  registro.json_retorno = ReplaceHexToString(resposta.Body);
  const auto guardaId = [&](const std::string& id) {
    AtualizaIntegracaoTitulo(
        contexto.Conn, id, registro.sequencial_titulo_receber,
        TipoRemessaConta(contexto.Conn, titulo.Numero("SEQ_CONTA_CORRENTE_DEFAULT")));
  };
  // Status 200 does not mean the boleto was registered: the answer has to list it under
  // `_sucesso`, and an empty list there means a refusal described under `_falha`.
  if (resposta.Status == 200) {
    const json lido = plugboleto::Le(resposta.Body);
    const json& sucesso = Exigido(Exigido(lido, "_dados"), "_sucesso");
    if (sucesso.is_array() && !sucesso.empty()) {
      const std::string id = TextoMembro(Membro(sucesso.at(0), "idintegracao"));
      // Without an id the title would look unregistered and be sent again by a later run, so this
      // is raised as an error and not counted as a success.
      if (id.empty()) throw Exception("A resposta do serviço de boletos não traz o idintegracao");
      const std::string frase = "Boleto com título nosso número " + nossoNumero + " foi incluído.";
      guardaId(id);
      listas.Sucessos.push_back(frase);
      registro.resultado = kSucesso;
      registro.mensagem = frase;
      return;
    }
    const std::string erros = ErrosInclusao(lido);
    // The id of a refused boleto sits one level deeper, in the `_dados` of the first failure, and
    // not beside the error list.
    const std::string id = TextoMembro(Membro(
        Membro(Primeiro(Membro(Membro(lido, "_dados"), "_falha")), "_dados"), "idintegracao"));
    // A boleto the service already knows keeps its id; any other refusal is reported.
    if (!id.empty())
      guardaId(id);
    else
      listas.Erros.push_back("Ocorreu um erro:" + erros);
    // The history says "Erro" even when the refusal brought an id that was stored; in that case no
    // line reaches the caller's error list.
    registro.resultado = kErro;
    registro.mensagem = erros;
    return;
  }
  // Another status accepted by Ok() stores no id and leaves the result empty in the history.
  if (resposta.Ok()) return;
  registro.resultado = kErro;
  // The raw body is kept because an error status need not come with JSON; nothing is parsed from
  // here on.
  registro.mensagem = resposta.Body;

  if (resposta.Status == 400) {
    // With a log the texts wait in the list. Without one the user is warned at once, title by
    // title, and nothing is added to the list, so this refusal does not also raise the error at
    // the end of the run.
    if (comLog) {
      listas.Erros.push_back("Boleto com o título nosso número " + nossoNumero +
                             " não foi incluído. ");
      listas.Erros.push_back(
          "Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente Convenio "
          "Número. Campos Obrigatórios. ");
    } else {
      Aviso(contexto,
            " Boleto " + nossoNumero +
                " não Gerado, Verifique os campos Cedente Conta Número, "
                "Cedente Código Banco e/ou Cedente Convenio Número. Campos Obrigatórios.");
    }
  } else if (resposta.Status == 403) {
    if (comLog) {
      listas.Erros.push_back("Boleto com título nosso número " + nossoNumero +
                             " não foi incluído. ");
      listas.Erros.push_back("Número do Banco, Conta e/ou Dígito Verificador Inválidos. ");
    } else {
      Aviso(contexto,
            " Boleto " + nossoNumero +
                " não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. ");
    }
  }
}

std::string Consulta(const ContextoPlugBoleto& contexto, const TServicosPlugBoleto& servicos,
                     const char* parametro, const std::string& ids) {
  // SendOk raises net::EHttpStatus on a refusal. The batch print catches it, while the per-title
  // print records it and lets it through. `ids` may be one id or several joined by commas.
  return net::SendOk(
             Pedido(contexto, "GET",
                    servicos.ConsultaBoleto() + "?" + parametro + "=" + net::FormEncode(ids)))
      .Body;
}

// The document of a protocol, checked to be a PDF.
std::string BaixaPDF(const ContextoPlugBoleto& contexto, const TServicosPlugBoleto& servicos,
                     const std::string& protocolo) {
  // One short pause and then a single request: there is no polling, so a document that is not
  // ready by then ends in an error from this function.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string documento =
      net::SendOk(Pedido(contexto, "GET", servicos.ProtocoloPDF() + net::FormEncode(protocolo)))
          .Body;
  // An accepted status alone does not prove the body is a document; without this check an error
  // text could be stored against the title as its boleto.
  if (!documento.starts_with("%PDF-"))
    throw Exception("O serviço de boletos não devolveu um documento PDF para o protocolo " +
                    protocolo + ".");
  return documento;
}

// Letters, digits, "-" and "_" of a text that goes into a file name; anything else becomes "_".
std::string ParteNomeSegura(const std::string& texto) {
  // At most 60 bytes are kept, and each byte is judged by itself: "ab/1.2" becomes "ab_1_2". The
  // cast matters because isalnum is undefined for negative char values.
  std::string parte = texto.substr(0, 60);
  for (char& c : parte)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return parte;
}

// One registered title's document: consult, request, download, store.
void ImprimeTitulo(ContextoPlugBoleto& contexto, const TServicosPlugBoleto& servicos,
                   const LinhaTitulo& titulo, const std::string& id, const std::string& modulo,
                   const std::string& origem, const std::string& justificativa,
                   tLogBoleto& registro) {
  const std::string consulta = Consulta(contexto, servicos, "IdIntegracao", id);
  registro.json_retorno = ReplaceHexToString(consulta);
  const json lidaConsulta = plugboleto::Le(consulta);
  const json& dados = Exigido(lidaConsulta, "_dados");
  // No data for the id ends the title quietly, with an empty result in its history row and no
  // document.
  if (!dados.is_array() || dados.empty()) return;
  // The situation is put in upper case first because SituacaoImprimivel compares exact upper-case
  // text.
  if (SituacaoImprimivel(MaiusculasAscii(TextoMembro(Membro(dados.at(0), "situacao"))))) {
    const std::string resposta =
        net::SendOk(Pedido(contexto, "POST", servicos.SolicitandoPDF(),
                           MontaJSONImpressao(titulo, MapaImpressao(), {id})))
            .Body;
    // Replaces the consult's answer, so the history keeps the last of the two exchanges.
    registro.json_retorno = ReplaceHexToString(resposta);
    const json lido = plugboleto::Le(resposta);
    // Only the service's own failure status discards the boleto, never a word in its texts.
    if (MaiusculasAscii(TextoMembro(Membro(lido, "_status"))) == "FALHA") {
      // The print answer is not used for the reason, so the boleto is consulted once more, and
      // this happens before it is discarded.
      const json falha = plugboleto::Le(Consulta(contexto, servicos, "idIntegracao", id));
      const std::string motivo = TextoMembro(Membro(Primeiro(Exigido(falha, "_dados")), "motivo"));
      // The discard comes first: if it fails, its own error leaves here and the user is not told
      // of a discard that did not happen. The exception below then ends the whole print run.
      DescartaBoletoPlugBoleto(contexto, id);
      Aviso(contexto,
            "Atenção! Boleto em situação de Falha, por favor, verifique os dados do título.");
      throw Exception("Boleto em situação de Falha, descartado no serviço de boletos" +
                      (motivo.empty() ? std::string(".") : ": " + motivo));
    }
    // Only adds a note to the history; the download is attempted all the same.
    if (resposta.find("PROCESSANDO") != std::string::npos)
      registro.mensagem = "Impressão em processamento";
    const std::string documento = BaixaPDF(contexto, servicos, LeProtocoloPlugBoleto(resposta));
    // The document has been downloaded by now whatever the origin. The table is queried only for
    // "E-DOC", and any other origin stores nothing.
    if (origem == "TITULOS_RECEBER" ||
        (origem == "E-DOC" &&
         TituloSemBoletoGravado(contexto.Conn, registro.sequencial_titulo_receber))) {
      GravaBoletoTitulo(
          contexto.Conn,
          {registro.sequencial_titulo_receber, titulo.Numero("VALOR"),
           "pb_" + FormatDateTime("dd-mm-yyyy", Date()) + "_" + ParteNomeSegura(id) + ".pdf",
           documento},
          modulo, justificativa);
    }
  }
  registro.resultado = kSucesso;
}

// Keeps the request and answer already in the record and sets only result and message.
// GravaLogPlugBoleto swallows its own failures, so the caller's `throw;` still passes on the
// original error.
void Registra(ContextoPlugBoleto& contexto, tLogBoleto& registro, const std::exception& erro) {
  registro.resultado = kErro;
  registro.mensagem = erro.what();
  GravaLogPlugBoleto(contexto.Conn, registro);
}

// Matches part of a name in any case, so "TokenCedente" counts as a secret as well as "token".
bool SegredoNome(const std::string& nome) {
  const std::string n = MaiusculasAscii(nome);
  for (const char* parte : {"TOKEN", "SENHA", "PASSWORD", "SECRET", "APIKEY", "AUTHORIZATION"})
    if (n.find(parte) != std::string::npos) return true;
  return false;
}

// Walks the whole document in place. A secret member is replaced entirely, even when it holds an
// object or array, but a null stays null so the history shows that no value was sent:
// {"token":"x","itens":[{"senha":null}]} becomes {"token":"****","itens":[{"senha":null}]}.
void Mascara(ojson& valor) {
  if (valor.is_array()) {
    for (ojson& item : valor) Mascara(item);
  } else if (valor.is_object()) {
    for (auto& [nome, item] : valor.items()) {
      if (SegredoNome(nome) && !item.is_null())
        item = "****";
      else
        Mascara(item);
    }
  }
}

}  // namespace

// ---- inclusion ------------------------------------------------------------------------------

void IncluiBoletosPlugBoleto(ContextoPlugBoleto& contexto, const std::vector<LinhaTitulo>& titulos,
                             const ObservacaoBoleto& observacao, LogPlugBoleto* log) {
  // The document is built for all titles, registered ones included, because the loop pairs element
  // i with title i; filtering the titles beforehand on one side only would send one title's data
  // under another's number. The ordered type keeps the members in the order they were built.
  const ojson boletos = ojson::parse(MontaJSONBoletos(titulos, MapaBoleto(), observacao));
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  ListasInclusao listas;
  for (size_t i = 0; i < boletos.size(); ++i) {
    const LinhaTitulo& titulo = titulos[i];
    if (!IdIntegracao(titulo).empty()) continue;
    // The request is an array even for one boleto, hence the brackets. This same text is the body
    // sent and the history's copy, so it must not be masked here.
    tLogBoleto registro{Sequencial(titulo), "[" + boletos[i].dump() + "]", {}, {}, {}};
    try {
      IncluiTitulo(contexto, servicos, titulo, log != nullptr, registro, listas);
    } catch (const std::exception& e) {
      // The run stops here: ids stored for earlier titles are not undone by this code, and the
      // lines collected so far are not delivered.
      Registra(contexto, registro, e);
      throw;
    }
    GravaLogPlugBoleto(contexto.Conn, registro);
  }
  // With a log, refusals and successes become at most two entries, red first, each joining its
  // lines. Without one, the refusals raise a single error after every title has been tried, and
  // the successes are not reported.
  if (log != nullptr) {
    if (!listas.Erros.empty()) log->push_back({Junta(listas.Erros), CorLogPlugBoleto::Vermelho});
    if (!listas.Sucessos.empty())
      log->push_back({Junta(listas.Sucessos), CorLogPlugBoleto::VerdeEscuro});
  } else if (!listas.Erros.empty()) {
    throw Exception(Junta(listas.Erros));
  }
}

std::string TipoRemessaConta(db::Connection& conn, double sequencialConta) {
  const Variant tipo = conn.SelectValue(
      "SELECT TIPO_REMESSA FROM KAPRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :C",
      {Variant(sequencialConta)});
  // An account without a row and one with a null type look the same to the caller, and
  // AtualizaIntegracaoTitulo then writes NULL to the title.
  return tipo.IsNullOrEmpty() ? std::string() : tipo.AsString();
}

void AtualizaIntegracaoTitulo(db::Connection& conn, const std::string& idIntegracao,
                              double sequencialTitulo, const std::string& tipoRemessa) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = :ID, TIPO_REMESSA = :TIPO "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ",
      {Variant(idIntegracao), tipoRemessa.empty() ? Variant::Null() : Variant(tipoRemessa),
       Variant(sequencialTitulo)});
}

void GravaLogPlugBoleto(db::Connection& conn, const tLogBoleto& registro) {
  try {
    // Masking happens at this point, so callers hand over the raw texts. It runs inside the try,
    // so a failure in it is ignored like a database one.
    conn.ExecSQL(
        "BEGIN KAPRO_FIN.PKG_HISTORICO_PLUGBOLETO.INSERIR_LOG(:p_sequencial_titulo_receber, "
        ":p_json, :p_json_retorno, :p_resultado, :p_mensagem); END;",
        {Variant(registro.sequencial_titulo_receber), Variant(MascaraSegredos(registro.json_envio)),
         Variant(MascaraSegredos(registro.json_retorno)), Variant(registro.resultado),
         Variant(registro.mensagem)});
  } catch (const std::exception&) {
    // The history never stops a run.
  }
}

std::string MascaraSegredos(const std::string& texto) {
  // Parsing is told not to throw, because the texts may not be JSON: the print run records a URL
  // as its request, and that comes back unchanged. A lone number or string is also returned as it
  // was, while JSON objects and arrays are written again without their original spacing.
  ojson lido = ojson::parse(texto, nullptr, false);
  if (lido.is_discarded() || !lido.is_structured()) return texto;
  Mascara(lido);
  return lido.dump();
}

// ---- documents ------------------------------------------------------------------------------

void GravaBoletoTitulo(db::Connection& conn, const TDadosBoleto& dados, const std::string& modulo,
                       const std::string& justificativa) {
  // For any other module the document is still stored, but with both ORIGEM and JUSTIFICATIVA
  // null, even if a justification was given.
  const bool conhecido = modulo == "FINANCEIRO" || modulo == "GESTAO_VENDAS";
  const std::string origem = modulo == "FINANCEIRO" ? "M" : modulo == "GESTAO_VENDAS" ? "A" : "";
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
      "SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO, DATA_CRIACAO, "
      "ORIGEM, VALOR_BOLETO, JUSTIFICATIVA) VALUES (KAPRO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, "
      ":SEQ, :NOME, :ARQUIVO, USER, SYSDATE, :ORIGEM, :VALOR, :JUSTIFICATIVA)",
      {Variant(dados.sequencialTitulo), Variant(dados.nomeArquivo), Variant(dados.arquivoBoleto),
       origem.empty() ? Variant::Null() : Variant(origem), Variant(dados.valorBoleto),
       conhecido && !justificativa.empty() ? Variant(justificativa) : Variant::Null()});
}

bool TituloSemBoletoGravado(db::Connection& conn, double sequencialTitulo) {
  return conn.SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                 "WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ",
                 {Variant(sequencialTitulo)})
             .AsInteger() == 0;
}

bool SituacaoImprimivel(const std::string& situacao) {
  // An empty situation, which is what a missing member becomes, is not asked for a document
  // either.
  return !situacao.empty() && situacao != "REJEITADO";
}

void ImprimeBoletosPlugBoleto(ContextoPlugBoleto& contexto, const std::vector<LinhaTitulo>& titulos,
                              const std::string& modulo, const std::string& origem,
                              const std::string& justificativa) {
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  for (const LinhaTitulo& titulo : titulos) {
    const std::string id = IdIntegracao(titulo);
    // A title never registered is skipped without a history row.
    if (id.empty()) continue;
    // The consult has no body, so its URL stands as the request in the history.
    tLogBoleto registro{
        Sequencial(titulo), servicos.ConsultaBoleto() + "?IdIntegracao=" + id, {}, {}, {}};
    try {
      ImprimeTitulo(contexto, servicos, titulo, id, modulo, origem, justificativa, registro);
    } catch (const std::exception& e) {
      Registra(contexto, registro, e);
      throw;
    }
    // Written once per title after the whole exchange; the catch above writes its own row and
    // rethrows, so a failed title does not get two.
    GravaLogPlugBoleto(contexto.Conn, registro);
  }
}

std::string ImprimeLoteBoletosPlugBoleto(ContextoPlugBoleto& contexto,
                                         const std::vector<LinhaTitulo>& titulos,
                                         const std::string& acao, LogPlugBoleto* log,
                                         const std::string& pasta) {
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  std::string ids;
  for (const LinhaTitulo& titulo : titulos) {
    const std::string id = IdIntegracao(titulo);
    // Builds a list such as "A1,B2" for a single consult; titles without an id leave no empty item
    // in it.
    if (!id.empty()) ids += (ids.empty() ? "" : ",") + id;
  }
  std::string documento;
  try {
    const json consulta = plugboleto::Le(Consulta(contexto, servicos, "IdIntegracao", ids));
    const json& dados = Exigido(consulta, "_dados");
    if (log != nullptr && (!dados.is_array() || dados.empty()))
      log->push_back({"Não foi possível solicitar os Boletos", CorLogPlugBoleto::Vermelho});
    // The ids requested come from the service's answer and not from the titles, so rejected
    // boletos are left out of the joint document.
    std::vector<std::string> pedidos;
    if (dados.is_array())
      for (const json& boleto : dados)
        if (SituacaoImprimivel(MaiusculasAscii(TextoMembro(Membro(boleto, "situacao")))))
          pedidos.push_back(TextoMembro(Membro(boleto, "idintegracao")));
    // One request covers all the boletos, so the print settings can come from only one row: the
    // last title, or an empty row when there are no titles.
    const std::string resposta =
        net::SendOk(Pedido(contexto, "POST", servicos.SolicitandoPDF(),
                           MontaJSONImpressao(titulos.empty() ? LinhaTitulo{} : titulos.back(),
                                              MapaImpressao(), pedidos)))
            .Body;
    documento = BaixaPDF(contexto, servicos, LeProtocoloPlugBoleto(resposta));
  } catch (const net::EHttpStatus& e) {
    // Any HTTP refusal gives an empty path, and these four also warn the user. Other errors, such
    // as an answer without `_dados` or a document that is not a PDF, are not caught and reach the
    // caller.
    if (e.Status == 400 || e.Status == 401 || e.Status == 403 || e.Status == 404)
      Aviso(contexto, "Ocorreu algum Erro ao Solicitar o Processo de Geração de Boletos. ");
    return {};
  }
  const std::string base = pasta.empty() ? PastaTemporariaPrivada() : pasta + "/";
  // The effective user id in the folder name keeps users who share the same base folder apart.
  const std::string arquivo =
      GravaArquivoPrivado(base + "kapro-boletos-" + std::to_string(::geteuid()),
                          "QUORVANEPlugBoleto", ".pdf", documento);
  // With another action, or without a handler, the file is just saved; its path is returned in
  // every case.
  if ((acao == "Print" || acao == "Open") && contexto.Interacao.Entrega)
    contexto.Interacao.Entrega(arquivo, acao);
  return arquivo;
}

void DescartaBoletoPlugBoleto(ContextoPlugBoleto& contexto, const std::string& idIntegracao) {
  const TServicosPlugBoleto servicos(contexto.Configuracao);
  // The service takes a list, so a single id is sent as an array of one, as in ["A1"]. SendOk
  // raises on a refusal, which ImprimeTitulo relies on to skip its warning.
  plugboleto::Le(net::SendOk(Pedido(contexto, "POST", servicos.DescartaServicoBoleto(),
                                    json::array({idIntegracao}).dump()))
                     .Body);
}

}  // namespace kapro
