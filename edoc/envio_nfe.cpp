/*
 * Sends NF-e notes through the e-document server and turns its answers into stored situations.
 * EnviaLoteNFe marks the notes 'P', builds their TX2 text, posts one batch and pairs the rows that
 * come back with the notes by access key; GravaRetornoNFe then writes what a parsed row means.
 * EnviaNFe joins the two for a single note. The SITUACAO column of NOTA_FISCAL is the state they
 * share, and another desk may change it meanwhile, so marking and restoring are conditional
 * updates. A failed build or a refused post puts the earlier situations back before the exception
 * goes on to the caller.
 */
#include "edoc/envio_nfe.h"

#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "edoc/grava_edoc.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

// Null becomes "" and padding is trimmed, so callers can compare with single letters and take ""
// as no situation.
std::string Situacao(db::Connection& conn, int64_t id) {
  const Variant v = conn.SelectValue(
      "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {Variant(id)});
  return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
}

Variant NumeroNFe(db::Connection& conn, int64_t id) {
  return conn.SelectValue(
      "SELECT NUMERO_DOCUMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
      {Variant(id)});
}

// Calling an empty std::function throws std::bad_function_call, hence the test. The other optional
// steps of PassosEnvioNFe need the same guard.
void Registra(const PassosEnvioNFe& passos, const std::string& texto) {
  if (passos.Log) passos.Log(texto);
}

}  // namespace

// 'P', 'D' and "" give false, so such a note can still be marked and sent. RecusaReenvio names
// exactly these four letters: one added here without a text there would fall into its last branch
// and read "encerrad".
bool Respondida(const std::string& situacao) {
  return situacao == "A" || situacao == "G" || situacao == "C" || situacao == "E";
}

// Returns quietly unless the situation is answered, so callers use it as a guard. The descriptions
// are stems completed by gender: {"CT-e", false}, number 12 and "C" give "O CT-e 12 já está
// cancelado e não pode ser enviado novamente." A null number leaves its place blank.
void RecusaReenvio(const DocumentoEnviado& documento, const Variant& numero,
                   const std::string& situacao) {
  if (!Respondida(situacao)) return;
  const char* descricao = situacao == "A"   ? "autorizad"
                          : situacao == "G" ? "denegad"
                          : situacao == "C" ? "cancelad"
                                            : "encerrad";
  const std::string genero = documento.Feminino ? "a" : "o";
  throw Exception("Atenção! " + std::string(documento.Feminino ? "A " : "O ") + documento.Nome +
                  " " + (numero.IsNullOrEmpty() ? std::string() : numero.AsString()) + " já está " +
                  descricao + genero + " e não pode ser enviad" + genero + " novamente.");
}

std::string RecusaEnvio(const DocumentoEnviado& documento, const Variant& numero,
                        const std::string& situacao) {
  // Turns the guard's exception into text, so both functions give the same wording for an answered
  // document. Control gets past the try only when the situation is not an answer.
  try {
    RecusaReenvio(documento, numero, situacao);
  } catch (const Exception& e) {
    return e.what();
  }
  const std::string genero = documento.Feminino ? "a" : "o";
  return "Atenção! " + std::string(documento.Feminino ? "A " : "O ") + documento.Nome + " " +
         (numero.IsNullOrEmpty() ? std::string() : numero.AsString()) +
         " não está mais em digitação e não foi enviad" + genero + ".";
}

namespace {

// Puts the first `quantas` notes of the batch back in the situations they had before the send,
// those still in process (another desk may have stored an answer meanwhile).
void RestauraSituacoes(db::Connection& conn, const std::vector<int64_t>& ids,
                       const std::vector<std::string>& anteriores, size_t quantas) {
  // ids and anteriores run in parallel, so `quantas` may not exceed either size. A situation read
  // as "" is written back as NULL.
  for (size_t i = 0; i < quantas; ++i)
    Grava(conn,
          "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = :S WHERE ID_NOTA_FISCAL = :ID AND "
          "SITUACAO = 'P'",
          {anteriores[i].empty() ? Variant::Null() : Variant(anteriores[i]), Variant(ids[i])},
          "Problemas ao restaurar a situação da NFe\r");
}

// Sets the note in process from the situation `lida` the check read. When another desk changed it
// meanwhile, from the situation it stands in now, unless that one is an answer (refused as a send
// again). The situation it replaced.
std::string MarcaEmProcesso(db::Connection& conn, int64_t id, std::string lida) {
  // Each round tries the update on condition of the last situation read. If it touches no row, the
  // situation is read again and tried anew, unless it is now an answer, which throws. Three lost
  // races in a row give up with the exception below, so the loop cannot spin on a note that keeps
  // changing.
  for (int tentativa = 0; tentativa < 3; ++tentativa) {
    if (SituacaoProcessamentoNFe(conn, id, lida)) return lida;
    lida = Situacao(conn, id);
    RecusaReenvio({"NFe", true}, NumeroNFe(conn, id), lida);
  }
  throw Exception("Problemas ao setar a NFe em processamento\r");
}

}  // namespace

ConfiguracaoServidor ConfiguracaoServidorEmpresa(db::Connection& conn, double empresa) {
  data::Query q(&conn);
  // The LEFT JOIN keeps the company's row when it has no parameters; its settings then come as
  // nulls and the loop below reports the first of them.
  q.SQL.SetText(
      "SELECT P.XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_USUARIO, P.XML_SENHA, "
      "P.EDOC_DELIMITADOR, KAPRO.SO_NUMERO(E.CGC) CNPJ FROM KAPRO_FIS.EMPRESA E "
      "LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
      "WHERE E.CODIGO_EMPRESA = :E");
  q.ParamByName("E").SetAsFloat(empresa);
  q.Open();
  const std::pair<const char*, const char*> exigidos[] = {
      {"XML_HOST", "Atenção! Host não configurado!"},
      {"XML_PORTA", "Atenção! Porta não configurada!"},
      {"XML_GRUPO", "Atenção! Grupo não configurado!"},
      {"XML_USUARIO", "Atenção! Usuario não configurado!"},
      {"XML_SENHA", "Atenção! Senha não configurada!"},
      {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
  // The order of the array decides which message appears when several settings are missing: with
  // port and password both null, only the port is named. An unknown company gives an empty query
  // and so the host message.
  for (const auto& [campo, mensagem] : exigidos)
    if (q.IsEmpty() || q.FieldByName(campo).IsNull()) throw Exception(mensagem);
  ConfiguracaoServidor c;
  c.Host = q.FieldByName("XML_HOST").AsString();
  c.Porta = std::to_string(q.FieldByName("XML_PORTA").AsInteger());
  c.Grupo = q.FieldByName("XML_GRUPO").AsString();
  c.Usuario = q.FieldByName("XML_USUARIO").AsString();
  c.Senha = q.FieldByName("XML_SENHA").AsString();
  c.Delimitador = q.FieldByName("EDOC_DELIMITADOR").AsString();
  // CNPJ is not among the required fields, so a null one becomes "" instead of raising.
  c.Cnpj = q.FieldByName("CNPJ").IsNull() ? std::string() : q.FieldByName("CNPJ").AsString();
  c.TimeoutMs = TimeoutServidorEdoc();
  return c;
}

// The condition on `lida` makes check and mark one statement, so two desks cannot both move a note
// out of the same situation. A null or blank column compares as ' ', which is why an empty `lida`
// is bound as " ": Oracle treats '' as NULL, and an equality with NULL never holds. Without `lida`
// the note is marked whatever its situation. True means a row was updated.
bool SituacaoProcessamentoNFe(db::Connection& conn, int64_t id,
                              const std::optional<std::string>& lida) {
  std::vector<Variant> valores{Variant(Trim(UsuarioBanco(conn))), Variant(id)};
  if (lida) valores.push_back(lida->empty() ? Variant(" ") : Variant(*lida));
  return Grava(conn,
               std::string("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', "
                           "USUARIO_TRANSMISSAO = :U WHERE ID_NOTA_FISCAL = :ID") +
                   (lida ? " AND COALESCE(NULLIF(TRIM(SITUACAO), ''), ' ') = :S" : ""),
               valores, "Problemas ao setar a NFe em processamento\r") > 0;
}

// Unconditional, unlike the marking: a caller that may be racing with another desk has to check
// the stored situation first, as GravaRetornoNFe does.
void SituacaoDigitacaoNFe(db::Connection& conn, int64_t id) {
  Grava(conn, "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :ID",
        {Variant(id)}, "Problemas ao setar a NFe em digitação\r");
}

// The date text must be dd/mm/yyyy hh:mm:ss, the mask of TO_DATE and the form
// DataAutorizacaoDaResposta produces. An empty date is bound as NULL, so the note is still
// authorised, without a date.
void SituacaoAutorizadaNFe(db::Connection& conn, const TRetornoManager& r) {
  Grava(conn,
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', "
        "DATA_AUTORIZACAO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS'), NUMERO_PROTOCOLO = :P "
        "WHERE ID_NOTA_FISCAL = :ID",
        {r.dataAutorizacao.empty() ? Variant::Null() : Variant(r.dataAutorizacao),
         Variant(r.protocolo), Variant(static_cast<int64_t>(r.id_documento))},
        "Problemas ao setar a NFe para Autorizada\r");
}

void SituacaoDenegadaNFe(db::Connection& conn, int64_t id) {
  Grava(conn, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE(:ID); END;", {Variant(id)},
        "Problemas ao setar a situação da NFe para Denegada!\r");
}

// The order of the tests matters: the contingency and green-cancelled cases must come before the
// general 'P' test and the black fallback, which would otherwise catch them. A 'P' note number 12
// in mode "Normal" with code 105 gives "NFe: 12 : Código 105  " plus the text, in red; the same
// note in "EPEC" gives "NFe: 12 : " plus the text, in green.
LinhaResultado LinhaResultadoNFe(const TRetornoManager& r, const std::string& tipo,
                                 bool canceladaEmVerde) {
  constexpr int kVerde = 0x8000, kVermelho = 255, kPreto = 0;
  const std::string f = r.descricaoFormaEmissao;
  const std::string inicio = tipo + ": " + r.numero_documento + " : ";
  const std::string codigo = inicio + "Código " + Trim(r.codigoRetorno) + "  " + r.descricaoRetorno;
  if ((r.situacao == "P" && (f == "FS-DA" || f == "DPEC" || f == "SCAN" || f == "EPEC")) ||
      (r.situacao == "C" && canceladaEmVerde))
    return {inicio + r.descricaoRetorno, kVerde};
  if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G") return {codigo, kVermelho};
  if (r.situacao != "A") return {codigo, kPreto};
  return {inicio + r.descricaoRetorno, kVerde};
}

void GravaXmlNFe(db::Connection& conn, const ClienteEdoc& cliente, const TRetornoManager& r) {
  // The XML that came with the answer spares a request. Otherwise the server is asked by key, and
  // an exception answer is replaced by two blanks, so that its error text is not stored as the
  // note's XML.
  std::string xml = r.xmlDestinatario;
  if (xml.empty()) {
    xml = cliente.Get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + r.chaveAcesso);
    if (validaExceptionSemRetornarExcecao(xml)) xml = "  ";
  }
  Grava(conn, "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = :X WHERE ID_NOTA_FISCAL = :ID",
        {Variant(xml), Variant(static_cast<int64_t>(r.id_documento))},
        "Problemas ao gravar o XML da NFe\r");
}

void ConsultaNFe(const ClienteEdoc& cliente, const std::string& chave, int64_t id,
                 TRetornoManager& r,
                 const std::function<std::string(const std::string&)>& descricao) {
  // The field order in this request is what lerRetornoManager reads by position, so the two change
  // together. Carriage returns are dropped and the text up to the first line break is parsed as
  // the one row.
  const std::string resposta = cliente.Get(
      "/ManagerAPIWeb/nfe/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,"
      "envemail,email,dtCancelamento,dtAutorizacao,numero,serie,nprotcanc&Filtro=chave=" +
      chave);
  // An exception answer (a key the server does not know) is read as a row without a situation.
  lerRetornoManager(Antes(SubstituiTexto(resposta, "\r", ""), "\n"), cliente.Delimitador(),
                    static_cast<double>(id), AbaEdoc::NFe, r, descricao);
}

std::string DescricaoSituacaoNFe(db::Connection& conn, const std::string& letra) {
  const Variant v =
      conn.SelectValue("SELECT KAPRO_NFE.DESCRICAO_SITUACAO(:S) FROM DUAL", {Variant(letra)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// For "[nProt:123]" inicio is 0 and fim is 10, so 3 characters from position 7 give "123". A
// missing tag or closing bracket gives "".
std::string ProtocoloDaResposta(const std::string& motivo) {
  const size_t inicio = motivo.find("[nProt:");
  if (inicio == std::string::npos) return {};
  const size_t fim = motivo.find(']', inicio);
  return fim == std::string::npos ? std::string()
                                  : Trim(motivo.substr(inicio + 7, fim - inicio - 7));
}

namespace {

// "[dhAut:AAAA-MM-DDThh:mm:ss...]" of an answer as dd/mm/yyyy hh:mm:ss; empty when absent.
std::string DataAutorizacaoDaResposta(const std::string& motivo) {
  // The 26 is the 7 characters of the tag plus the 19 of the date and time. "2024-05-06T07:08:09"
  // becomes "06/05/2024 07:08:09"; a time zone after the seconds is ignored. The length test comes
  // first because the fixed positions below need all 19 characters.
  const size_t inicio = motivo.find("[dhAut:");
  if (inicio == std::string::npos || motivo.size() < inicio + 26) return {};
  const std::string d = motivo.substr(inicio + 7, 19);
  if (d[4] != '-' || d[7] != '-' || d[10] != 'T') return {};
  return d.substr(8, 2) + "/" + d.substr(5, 2) + "/" + d.substr(0, 4) + " " + d.substr(11, 8);
}

// A refusal naming the authority's protocol settled: the server's row for the key when it holds
// the answer, else the protocol (and date) the refusal names, denied for a 205.
void AssentaProtocolo(TRetornoManager& r, const AcoesRetornoNFe& acoes) {
  // Without a named protocol, or with a situation already answered, r stays as it was read.
  const std::string protocolo = ProtocoloDaResposta(r.descricaoRetorno);
  if (protocolo.empty() || Respondida(r.situacao)) return;
  // The server's row is taken only when it says authorised or denied. It replaces r whole, so the
  // note id is carried over, and the protocol and number where the row left them empty.
  if (acoes.Consulta) {
    TRetornoManager c = acoes.Consulta(r.chaveAcesso);
    if (c.situacao == "A" || c.situacao == "G") {
      c.id_documento = r.id_documento;
      if (c.protocolo.empty()) c.protocolo = protocolo;
      if (c.numero_documento.empty()) c.numero_documento = r.numero_documento;
      r = c;
      return;
    }
  }
  r.situacao = Trim(r.codigoRetorno) == "205" ? "G" : "A";
  r.protocolo = protocolo;
  r.dataAutorizacao = DataAutorizacaoDaResposta(r.descricaoRetorno);
}

}  // namespace

// Failures of the request and exception answers from the server leave here as one Exception with
// the same prefix, so a caller has one type to handle.
void DescartaNFe(const ClienteEdoc& cliente, const std::string& chave) {
  try {
    validaException(cliente.Post("/ManagerAPIWeb/nfe/descarta", {{"chaveNota", chave}}),
                    cliente.Delimitador());
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao descartar NFe do Manager e-Doc!") + e.what());
  }
}

std::vector<RespostaNFe> EnviaLoteNFe(db::Connection& conn, const ClienteEdoc& cliente,
                                      const std::vector<int64_t>& ids, const OpcoesTx2& opcoes,
                                      const PassosEnvioNFe& passos) {
  const std::string d = cliente.Delimitador();
  // The situations before the send: what a server that refuses the batch leaves.
  std::vector<std::string> anteriores;
  // Every note is checked before any is marked, so one answered note refuses the whole batch with
  // nothing to undo. The situations are stored in the order of ids, and later steps rely on the
  // shared index.
  for (int64_t id : ids) {
    anteriores.push_back(Situacao(conn, id));
    RecusaReenvio({"NFe", true}, NumeroNFe(conn, id), anteriores.back());
  }
  if (!passos.Reenvio) {
    const std::string config = cliente.Get("/ManagerAPIWeb/nfe/modo?GetConfig=1");
    for (const std::string& l : Campos(SubstituiTexto(config, "\r", ""), "\n"))
      if (Trim(l) == "NumeroAutomatico=1")
        throw Exception(
            "Atenção! Operação não permitida!\r    O ducumento NF-e está com numeração\r      "
            "automática ativa no ManagerEdoc.");
    Registra(passos, "Montando lote de envio NFe...");
  }
  std::vector<std::string> lote;
  gerarNumeroLoteNFe(conn, lote);
  // Drops the first 8 characters of the line gerarNumeroLoteNFe put first. The rest is the value
  // the consult below filters by, and a shorter line would throw std::out_of_range.
  const std::string numeroLote = lote.front().substr(8);
  lote.push_back("Formato=tx2");
  std::vector<RespostaNFe> respostas;
  // A note the build refuses stops the batch before anything is sent: the notes already marked
  // in process go back to where they were, and the refusal to the caller.
  size_t marcadas = 0;
  try {
    for (int64_t id : ids) {
      // MarcaEmProcesso returns the situation it really replaced, which may be newer than the one
      // read above, so a restore goes back to that one. The counter rises only after the mark
      // succeeded.
      anteriores[marcadas] = MarcaEmProcesso(conn, id, anteriores[marcadas]);
      ++marcadas;
      Grava(conn, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA(:ID); END;",
            {Variant(id)}, "Problemas na Validação\r");
      if (passos.AntesDoTexto) passos.AntesDoTexto(id);
      TNFe fe;
      fe.id_nota = id;
      montarTx2NFe(conn, fe, opcoes);
      Grava(conn, "UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :T WHERE ID_NOTA_FISCAL = :ID",
            {Variant(TextoTx2(fe.NFe)), Variant(id)}, "Problemas ao gravar o TX2 da NFe\r");
      lote.insert(lote.end(), fe.NFe.begin(), fe.NFe.end());
      respostas.push_back({id, fe.chave_acesso, {}});
      if (passos.NoLote) passos.NoLote(id);
    }
  } catch (const ENFeVoltaDigitacao&) {
    // The note being built is the last one marked, at marcadas - 1. It goes to typing instead of
    // its earlier situation, and the ones before it are restored.
    RestauraSituacoes(conn, ids, anteriores, marcadas - 1);
    SituacaoDigitacaoNFe(conn, ids[marcadas - 1]);
    throw;
  } catch (...) {
    RestauraSituacoes(conn, ids, anteriores, marcadas);
    throw;
  }
  if (passos.Reenvio) lote.push_back("ignorarmodo=true");
  Registra(passos, passos.Reenvio ? "Enviando NFe...aguardando retorno da SEFAZ"
                                  : "Enviando Lote...aguardando retorno da SEFAZ");
  const std::string envio = cliente.Post("/ManagerAPIWeb/nfe/envia", {{"arquivo", TextoTx2(lote)}});
  // Only a refusal the server answers with brings the situations back. An exception thrown by the
  // post itself, or by the consult further down, passes with the notes still 'P'.
  try {
    validaException(envio, d);
  } catch (const std::exception&) {
    // Nothing was sent: each note goes back to where it was, and the answer to the caller.
    RestauraSituacoes(conn, ids, anteriores, ids.size());
    throw;
  }
  Registra(passos, "Processando retorno...");
  const std::string consulta = cliente.Get(
      "/ManagerAPIWeb/nfe/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,"
      "dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro="
      "lote=" +
      numeroLote);
  validaException(consulta, d);
  // The second requested field is the access key, hence campos[1]; lines with fewer than two
  // fields are skipped. The first row for a key stays, because a note that already has its row is
  // passed over. Notes without a row keep an empty linha.
  for (const std::string& bruta : Campos(SubstituiTexto(consulta, "\r", ""), "\n")) {
    const std::vector<std::string> campos = Campos(bruta, d);
    if (campos.size() < 2) continue;
    for (RespostaNFe& r : respostas)
      if (r.linha.empty() && r.chave == campos[1]) {
        r.linha = bruta;
        break;
      }
  }
  return respostas;
}

// The protocol is settled first because it can turn a refusal into 'A' or 'G', and the branches
// below work on that result. GravaXml and Descarta are called without a test, so callers must set
// them; the other actions are optional. A situation outside the five letters writes nothing.
void GravaRetornoNFe(db::Connection& conn, TRetornoManager& r, const AcoesRetornoNFe& acoes) {
  const auto id = static_cast<int64_t>(r.id_documento);
  AssentaProtocolo(r, acoes);
  if ((r.situacao == "P" || r.situacao == "D") && Respondida(Situacao(conn, id))) return;
  if (r.situacao == "A") {
    SituacaoAutorizadaNFe(conn, r);
    acoes.GravaXml(r);
  } else if (r.situacao == "G") {
    SituacaoDenegadaNFe(conn, id);
  } else if (r.situacao == "C") {
    if (acoes.Cancelada) acoes.Cancelada(r);
  } else if (r.situacao == "P") {
    if (acoes.Processando) acoes.Processando(r);
  } else if (r.situacao == "D") {
    // The server discards its copy before the note returns to typing. If the discard throws,
    // neither the situation nor the emission form changes here.
    acoes.Descarta(r.chaveAcesso);
    SituacaoDigitacaoNFe(conn, id);
    Grava(conn, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO(:ID, 1, NULL); END;",
          {Variant(id)}, "Problemas ao setar a forma de Emissão para Contingência! ");
  }
}

EnvioNFe EnviaNFe(db::Connection& conn, const ClienteEdoc& cliente, int64_t id,
                  const OpcoesTx2& opcoes) {
  // Empty steps mean no log and Reenvio false, so the server's numbering mode is checked. One id
  // in gives one answer, which makes front() valid.
  const RespostaNFe resposta = EnviaLoteNFe(conn, cliente, {id}, opcoes, {}).front();
  EnvioNFe envio{resposta.chave, {}, {}};
  // Without a row nothing is stored: the note keeps the situation the send left, and
  // envio.resposta stays empty.
  if (!resposta.linha.empty()) {
    const auto descricao = [&conn](const std::string& s) { return DescricaoSituacaoNFe(conn, s); };
    TRetornoManager r;
    lerRetornoManager(resposta.linha, cliente.Delimitador(), static_cast<double>(id), AbaEdoc::NFe,
                      r, descricao);
    r.id_documento = static_cast<double>(id);
    AcoesRetornoNFe acoes;
    acoes.GravaXml = [&](const TRetornoManager& a) { GravaXmlNFe(conn, cliente, a); };
    acoes.Descarta = [&](const std::string& chave) { DescartaNFe(cliente, chave); };
    acoes.Consulta = [&](const std::string& chave) {
      TRetornoManager c;
      ConsultaNFe(cliente, chave, id, c, descricao);
      return c;
    };
    GravaRetornoNFe(conn, r, acoes);
    envio.resposta = Trim(r.codigoRetorno) + " " + r.descricaoRetorno;
  }
  // Read back from the database, not taken from r, because GravaRetornoNFe may have kept another
  // desk's answer.
  envio.situacao = Situacao(conn, id);
  return envio;
}

}  // namespace kapro::edoc
