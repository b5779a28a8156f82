/*
 * Checks a typed NF-e key against two outside services: an XML database queried over SOAP and an
 * e-document server that can be asked to synchronise. ConsultaSituacaoChave consults the database
 * first; when nothing comes back it hands over to SincronizaDocumentosSefaz, which posts the
 * request, reads the answer's code and, for two of the codes, consults again. The two functions
 * call each other, and the flag in the shared EstadoChave limits that to one round. Settings are
 * loaded once into ParametrosEDoc and turned into an address and cookie before a request. Network
 * calls go through ServicosChave, so the decision logic runs without a network.
 */
#include "inbound/consulta_chave_sefaz.h"

#include <QString>
#include <QXmlStreamReader>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"
#include "platform/net/http.h"

namespace kapro::entrada {

// The LEFT JOIN keeps the company's row even when it has no parameter record: the CNPJ is still
// filled and the settings come back null, which AvisosServidorXML then reports one by one. With
// `empresa` 0 the DECODE takes the session's company instead.
ParametrosEDoc LeParametrosEDoc(db::Connection& conn, double empresa) {
  auto st = conn.Prepare(
      "SELECT LOWER(P.XML_HOST), P.XML_PORTA, P.XML_GRUPO, P.XML_USUARIO, P.XML_SENHA, "
      "P.EDOC_DELIMITADOR, E.CGC FROM KAPRO_FIS.EMPRESA E LEFT JOIN KAPRO_NFE.PARAMETROS P ON "
      "P.CODIGO_EMPRESA = E.CODIGO_EMPRESA WHERE E.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, "
      "KAPRO.PKG_KAPRO.GET_EMPRESA, :EMPRESA)");
  st->SetParam("EMPRESA", Variant(empresa));
  st->Execute();
  ParametrosEDoc p;
  if (st->Next()) {
    p.Host = st->Value(0);
    p.Porta = st->Value(1);
    p.Grupo = st->Value(2);
    p.Usuario = st->Value(3);
    p.Senha = st->Value(4);
    p.Delimitador = st->Value(5);
    p.Cnpj = SoNumeros(st->AsString(6));
  }
  st->Close();
  return p;
}

std::vector<std::string> AvisosServidorXML(const ParametrosEDoc& p) {
  // The order of this table is the order of the result, and ConfiguraServidorXML shows the last
  // entry, so moving a line changes which warning the user sees.
  const std::pair<const Variant*, const char*> avisos[] = {
      {&p.Host, "Atenção! Host não configurado!"},
      {&p.Porta, "Atenção! Porta não configurada!"},
      {&p.Grupo, "Atenção! Grupo não configurado!"},
      {&p.Usuario, "Atenção! Usuario não configurado!"},
      {&p.Senha, "Atenção! Senha não configurada!"},
      {&p.Delimitador, "Atenção! Delimitador não configurado!"}};
  std::vector<std::string> r;
  for (const auto& [valor, aviso] : avisos)
    if (valor->IsNull()) r.push_back(aviso);
  return r;
}

ServidorXml ConfiguraServidorXML(const ParametrosEDoc& p) {
  ServidorXml s;
  const std::vector<std::string> avisos = AvisosServidorXML(p);
  // With a setting missing the function returns before the address and cookie are built, so both
  // are usable only while Aviso is empty. If host and password are both missing, the label carries
  // the password warning, being the later of the two.
  if (!avisos.empty()) {
    s.Aviso = avisos.back();
    return s;
  }
  // The scheme is the configured address's; "http://" only when it names none.
  s.ServerURL = net::WithScheme(p.Host.AsString()) + ":" + p.Porta.AsString();
  // The peer reads its credentials from this cookie; each value goes encoded, so no setting
  // can add a field or a header line.
  s.Cookie = "ManagerAPIWeb=cnpj=" + net::FormEncode(p.Cnpj) +
             "&grupo=" + net::FormEncode(p.Grupo.AsString()) +
             "&usuario=" + net::FormEncode(p.Usuario.AsString()) +
             "&senha=" + net::FormEncode(p.Senha.AsString()) + ";";
  return s;
}

std::string MensagemServidorNaoConfigurado(const ParametrosEDoc& p) {
  return "Atenção! Host não configurado para CNPJ " + p.Cnpj;
}

std::string EnderecoXmlDb() {
  return ReadSetting("KAPRO_XMLDB_URL", "Endereco", "XmlDb");
}

namespace {

// Every occurrence of `de` in `texto` by `para`.
std::string Troca(std::string texto, const std::string& de, const std::string& para) {
  // An empty `de` is found at every position, so without this exit the loop would not finish.
  if (de.empty()) return texto;
  // The search resumes after the inserted text, so a replacement that contains `de` is not
  // replaced again. Turning "aa" into "a" in "aaaa" gives "aa", not "a".
  for (size_t i = texto.find(de); i != std::string::npos; i = texto.find(de, i + para.size()))
    texto.replace(i, de.size(), para);
  return texto;
}

// Escapes <, >, & and double quotes, so a value placed in the SOAP body cannot close its element.
// Single quotes pass unchanged, which suits the quoted key inside customwhere.
QString Escapa(const std::string& s) {
  return QString::fromStdString(s).toHtmlEscaped();
}

// Flattens the answer into notes without relying on the element that wraps each one: a field name
// seen a second time starts the next note. The sequence chave, situacao, chave gives two notes,
// the first with both fields and the second with its key; fields that did not come stay empty.
std::vector<NFeStruct> LeResposta(const std::string& corpo) {
  static const char* const kCampos[] = {"chave",
                                        "situacao",
                                        "serie",
                                        "dtautorizacao",
                                        "dtemissao",
                                        "dtcancelamento",
                                        "docdestinatario",
                                        "nomedestinatario",
                                        "cnpj",
                                        "nnf",
                                        "codnf",
                                        "xmldestinatario",
                                        "eventos",
                                        "email"};
  // Maps an index of kCampos to the member it fills. The two lists must keep the same order and
  // length, or values land in the wrong member.
  auto campo = [](NFeStruct& n, int i) -> std::string& {
    std::string* c[] = {&n.chave,
                        &n.situacao,
                        &n.serie,
                        &n.dtautorizacao,
                        &n.dtemissao,
                        &n.dtcancelamento,
                        &n.docdestinatario,
                        &n.nomedestinatario,
                        &n.cnpj,
                        &n.nnf,
                        &n.codnf,
                        &n.xmldestinatario,
                        &n.eventos,
                        &n.email};
    return *c[i];
  };
  QXmlStreamReader xml(QByteArray::fromStdString(corpo));
  std::vector<NFeStruct> notas;
  NFeStruct atual;
  std::vector<bool> lido(std::size(kCampos), false);
  bool envelope = false, algum = false;
  std::string falha;
  while (!xml.atEnd()) {
    if (!xml.readNext() || !xml.isStartElement()) continue;
    // name() gives the local name without its prefix, so "SOAP-ENV:Envelope" is recognised as
    // "Envelope" whatever prefix the service uses.
    const std::string nome = xml.name().toString().toStdString();
    if (nome == "Envelope") envelope = true;
    if (nome == "faultstring") falha = xml.readElementText().toStdString();
    for (size_t i = 0; i < std::size(kCampos); ++i) {
      if (nome != kCampos[i]) continue;
      // The finished note is stored before the repeated field is read, and the marks are reset so
      // that the new note can collect every field again.
      if (lido[i]) {
        notas.push_back(atual);
        atual = NFeStruct();
        std::fill(lido.begin(), lido.end(), false);
      }
      // readElementText consumes the element up to its end tag and raises a parser error when it
      // holds child elements, so such an answer ends in the exception below the loop.
      campo(atual, static_cast<int>(i)) = xml.readElementText().toStdString();
      lido[i] = true;
      algum = true;
    }
  }
  // The parser error is tested first because the loop also stops on malformed or truncated text;
  // notes collected up to that point are discarded rather than returned as a partial answer.
  if (xml.hasError() || !envelope)
    throw Exception("Resposta inválida do serviço de XML: não é um envelope SOAP.");
  if (!falha.empty()) throw Exception("O serviço de XML recusou a consulta: " + falha);
  // The last note has no repeated field after it to push it, so it is added here. An envelope
  // without known fields gives an empty list, which ConsultaSituacaoChave treats as not found.
  if (algum) notas.push_back(atual);
  return notas;
}

}  // namespace

std::vector<NFeStruct> ClienteXmlDb::ConsultaNotasDestinadas(
    const std::string& grupo, const std::string& cnpj, const std::string& datainicial,
    const std::string& datafinal, int limit, const std::string& customwhere) {
  if (endereco_.empty())
    throw Exception("Atenção! Endereço do serviço de XML não configurado ([XmlDb] Endereco).");
  // The text values go through Escapa before they enter the envelope; `limit` is an integer and
  // needs none.
  const QString corpo =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
          "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><NS1:"
          "ConsultaNotasDestinadas xmlns:NS1=\"urn:U_JXQ-IJXQ\"><grupo xsi:type=\"xsd:string\">") +
      Escapa(grupo) + "</grupo><cnpj xsi:type=\"xsd:string\">" + Escapa(cnpj) +
      "</cnpj><datainicial xsi:type=\"xsd:string\">" + Escapa(datainicial) +
      "</datainicial><datafinal xsi:type=\"xsd:string\">" + Escapa(datafinal) +
      "</datafinal><limit xsi:type=\"xsd:int\">" + QString::number(limit) +
      "</limit><customwhere xsi:type=\"xsd:string\">" + Escapa(customwhere) +
      "</customwhere></NS1:ConsultaNotasDestinadas></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  net::HttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = net::WithScheme(endereco_) + "/XmlDbWS.dll/soap/IJXQ";
  pedido.Headers = {{"Content-Type", "text/xml; charset=utf-8"},
                    {"SOAPAction", "\"urn:U_JXQ-IJXQ#ConsultaNotasDestinadas\""}};
  pedido.Body = corpo.toStdString();
  const net::HttpResponse resposta = net::Send(pedido);
  // A SOAP fault comes with status 500 and an envelope; anything else outside 2xx is a failure.
  if (!resposta.Ok() && resposta.Status != 500)
    throw net::EHttpStatus(resposta.Status, resposta.Body,
                           "O serviço de XML respondeu " + std::to_string(resposta.Status) + ".");
  // A status 500 also arrives here, so that the fault's own text reaches the user through
  // LeResposta instead of a bare status number.
  return LeResposta(resposta.Body);
}

// Looks for each code followed directly by the delimiter, anywhere in the answer, and the first
// match in the order below wins: with "|" as delimiter, an answer holding both "138|" and "137|"
// counts as 138. The result starts red and just the 137 branch clears it. `consultar` is
// overwritten on each call, so the caller's earlier value does not matter.
ResultadoChave InterpretaSincronizacao(const std::string& resposta, const std::string& delim,
                                       bool& consultar) {
  ResultadoChave r;
  r.Vermelho = true;
  consultar = false;
  if (resposta.find("138" + delim) != std::string::npos) {
    r.Rotulo = "Existem mais documentos, por favor repita a operação.";
    consultar = true;
  } else if (resposta.find("137" + delim) != std::string::npos) {
    r.Rotulo = "Sincronismo OK. Não existem mais documentos para sincronizar.";
    r.Vermelho = false;
    consultar = true;
  } else if (resposta.find("656" + delim) != std::string::npos) {
    // Neither the problem mark nor `consultar` is set here, so the caller shows this label alone
    // and does not consult the key.
    r.Rotulo = "Consumo indevido, tente mais tarde.";
  } else if (resposta.find("EXCEPTION") != std::string::npos) {
    r.Rotulo = Troca(resposta, "EXCEPTION,EspdAPIWebAuthenticationException,", "");
    r.Sinal = Marca::Problema;
  } else {
    // An unrecognised answer is shown whole, each delimiter turned into a line break so that its
    // fields appear one below the other.
    r.Rotulo = Troca(resposta, delim, "\r");
    r.Sinal = Marca::Problema;
  }
  return r;
}

ServicosChave ServicosReais(const std::string& enderecoXmlDb) {
  ServicosChave s;
  // The address is captured by value because the lambda outlives this call. An empty address is
  // accepted here and raises at the first consult.
  s.Consulta = [enderecoXmlDb](const std::string& g, const std::string& c, const std::string& i,
                               const std::string& f, int l, const std::string& w) {
    return ClienteXmlDb(enderecoXmlDb).ConsultaNotasDestinadas(g, c, i, f, l, w);
  };
  s.Sincroniza = [](const ServidorXml& servidor) {
    net::HttpRequest pedido;
    pedido.Method = "POST";
    pedido.Url = servidor.ServerURL + "/ManagerAPIWeb/nfe/envia";
    pedido.Headers = {{"Cookie", servidor.Cookie},
                      {"Content-Type", "application/x-www-form-urlencoded"},
                      {"Accept", "text/html, */*"}};
    // The inner text is encoded so that its "=" stays part of the value of `arquivo` instead of
    // reading as another name and value pair.
    pedido.Body = "arquivo=" + net::FormEncode("Documento=dfe");
    return net::Send(pedido).Body;
  };
  return s;
}

ResultadoChave SincronizaDocumentosSefaz(const ParametrosEDoc& p, const std::string& chave,
                                         const Variant& entrada, const Variant& emissao,
                                         EstadoChave& estado, const ServicosChave& servicos) {
  const ServidorXml servidor = ConfiguraServidorXML(p);
  if (!servidor.Aviso.empty()) throw Exception(MensagemServidorNaoConfigurado(p));
  // Set before the request goes out, so if the service raises, the key remains marked as not
  // found.
  estado.ErroChaveAcessoSefaz = "NÃO LOCALIZADA";
  const std::string resposta = servicos.Sincroniza(servidor);
  // Must be set before the consult below: with the flag at 0 a miss there would call this function
  // again, and the two would go on calling each other while the key stays missing.
  estado.SincronizaTecnoSpeed = 1;
  bool consultar = false;
  ResultadoChave r = InterpretaSincronizacao(resposta, p.Delimitador.AsString(), consultar);
  if (consultar) {
    ResultadoChave segunda = ConsultaSituacaoChave(p, chave, entrada, emissao, estado, servicos);
    // An authorised key has a mark but no label, hence the test of both. When the consult yields
    // neither, the synchronisation's own message is returned.
    if (!segunda.Rotulo.empty() || segunda.Sinal != Marca::Nenhuma) return segunda;
  }
  return r;
}

ResultadoChave ConsultaSituacaoChave(const ParametrosEDoc& p, const std::string& chaveTexto,
                                     const Variant& entrada, const Variant& emissao,
                                     EstadoChave& estado, const ServicosChave& servicos) {
  ResultadoChave r;
  const std::string chave = RetiraEspacos(chaveTexto);
  // A key that is empty or holds anything but digits gives a blank result and leaves `estado`
  // untouched. The length is not checked here.
  if (chave.empty() || SoNumeros(chave) != chave) return r;
  const ServidorXml servidor = ConfiguraServidorXML(p);
  if (!servidor.Aviso.empty()) throw Exception(MensagemServidorNaoConfigurado(p));
  std::string inicio, fim;
  if (!entrada.IsNullOrEmpty() && !emissao.IsNullOrEmpty()) {
    // With both dates known the search runs from emission to entry.
    inicio = FormatDateTime("dd/mm/yyyy", emissao.AsDateTime());
    fim = FormatDateTime("dd/mm/yyyy", entrada.AsDateTime());
  } else {
    // Without an emission date the window is the 15 days up to the entry: an entry on 20/03/2024
    // searches from 05/03/2024 to 20/03/2024.
    const TDateTime e = entrada.IsNullOrEmpty() ? TDateTime(0) : entrada.AsDateTime();
    inicio = FormatDateTime("dd/mm/yyyy", TDateTime(e.Value - 15));
    fim = FormatDateTime("dd/mm/yyyy", e);
  }
  // The key is digits only (checked above), so it cannot change the service's filter.
  const std::vector<NFeStruct> notas =
      servicos.Consulta(p.Grupo.AsString(), p.Cnpj, inicio, fim, 50, " chave like '" + chave + "'");
  if (notas.empty()) {
    // A nonzero flag means a synchronisation has already run, so the miss is final and reported.
    // The flag goes back to 0 so that the user's next attempt may synchronise once more.
    if (estado.SincronizaTecnoSpeed != 0) {
      r.Rotulo = "Nota não localizada na SEFAZ! Tente a opção Sincronizar!";
      r.Vermelho = true;
      r.Sinal = Marca::Problema;
      r.Dialogo =
          "Nota não localizada na SEFAZ! Pode ser que existam Documentos que não foram "
          "sincronizados!\rPor favor, informe a Data de Entrada e Emissão da nota, verifique "
          "clicando no botão\r\"Sincronizar com SEFAZ\" e repita a operação! ";
      estado.ErroChaveAcessoSefaz = "NÃO LOCALIZADA";
      estado.SincronizaTecnoSpeed = 0;
      return r;
    }
    return SincronizaDocumentosSefaz(p, chave, entrada, emissao, estado, servicos);
  }
  // Entries with another key are skipped, and if the same key comes more than once the last entry
  // decides. When none matches, the result stays blank and `estado` keeps its value.
  for (const NFeStruct& n : notas) {
    if (RetiraEspacos(n.chave) != chave) continue;
    // Any status other than "AUTORIZADA" blocks the invoice. The label is the same for all of
    // them, while the dialog and `estado` carry the status the service gave.
    if (n.situacao != "AUTORIZADA") {
      r.Rotulo = "Nota Cancelada na SEFAZ!";
      r.Vermelho = true;
      r.Sinal = Marca::Problema;
      estado.ErroChaveAcessoSefaz = n.situacao;
      r.Dialogo = "Não é permitido gravar essa Nota pois ela se encontra " + n.situacao +
                  " na SEFAZ! Por favor, verifique!";
    } else {
      // Starts from a fresh result to drop the label and dialog an earlier entry of the same key
      // may have left. "N" is also the initial value of the state, meaning no error.
      r = ResultadoChave();
      r.Sinal = Marca::Autorizada;
      estado.ErroChaveAcessoSefaz = "N";
    }
  }
  return r;
}

// Decides whether the key check applies at all. Another model returns before the database is read,
// and a null or zero parameter leaves the check off.
bool ConsultaChaveAcessoSefaz(db::Connection& conn, double empresa, const std::string& modelo) {
  if (modelo != "55") return false;
  const Variant v =
      BuscaValorCampo(conn, "KAPRO_MAT.NOTA_ENTRADA_PARAMETROS", "CONSULTA_CHAVE_ACESSO_SEFAZ",
                      "CODIGO_EMPRESA", "", Variant(empresa));
  return !v.IsNullOrEmpty() && v.AsFloat() > 0;
}

}  // namespace kapro::entrada
