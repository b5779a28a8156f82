// The readers of the tax authority's XML returns: element names as the public return schemas
// spell them, namespaces and attributes ignored, the tree walked by position.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>

#include "core/encoding.h"
#include "core/format.h"
#include "core/motivo_xml.h"
#include "core/pasta_privada.h"
#include "core/texto_aparado.h"
#include "servicos/retornos_sefaz.h"

namespace kapro {

namespace {

using No = pugi::xml_node;

// The document element, or an empty node for a text without one.
No Raiz(pugi::xml_document& doc, const std::string& xml) {
  // load_string copies the text into `doc`, so this local may go. The nodes, though, are handles
  // into `doc`: each reader keeps its document alive until it has taken its values.
  const std::string texto = XmlEmUtf8(xml);
  const pugi::xml_parse_result lido = doc.load_string(texto.c_str(), pugi::parse_default);
  // A text with no element at all is let through: document_element() is then empty, Filhos visits
  // nothing and the reader leaves its fields blank. Other parse failures raise, with the reason
  // and the offset in the converted text.
  if (!lido && lido.status != pugi::status_no_document_element)
    throw EXmlInvalido(std::string("XML inválido: ") + MotivoXml(lido) + " (posição " +
                       std::to_string(lido.offset) + ")");
  return doc.document_element();
}

// The name as written, prefix included: "ns2:cStat" does not equal "cStat". An empty node gives an
// empty string.
std::string Nome(No n) {
  return n.name();
}

// The first text or CDATA directly under the element. Text of nested elements is not gathered, and
// a missing element gives an empty string, so the readers need not test child() before calling
// this.
std::string Valor(No n) {
  return n.child_value();
}

// The element's direct child elements, in document order.
template <typename F>
void Filhos(No n, F&& f) {
  // An empty node has no first child, so `f` is not called and the readers can pass on a lookup
  // that failed.
  for (No c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) f(c);
}

// Skips text and other non-element nodes, which first_child() alone would return.
No PrimeiroFilho(No n) {
  for (No c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

// The children of the element's first child element.
template <typename F>
void Netos(No n, F&& f) {
  // The returns wrap their data in one inner element, as in protNFe > infProt > nProt: given
  // protNFe, `f` sees nProt. The wrapper's name is not checked, and later siblings of the wrapper
  // are not visited.
  Filhos(PrimeiroFilho(n), f);
}

// "a\r\nb\n" gives "a" and "b": the carriage return is dropped and a final line break adds no
// empty line. An empty text gives no lines.
std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    linhas.push_back(l);
  }
  return linhas;
}

// Keeps the answer as received, not the converted text that was parsed. The readers call it last,
// so a record whose parse raised has no XML lines.
void Termina(TRetornoManager& r, const std::string& xml) {
  r.XML = Linhas(xml);
}

}  // namespace

void lerRetornoStatusServico(const std::string& Xml, TRetornoManager& r) {
  // The record is cleared before parsing, so nothing of an earlier answer survives in it, even
  // when Raiz raises.
  r = {};
  pugi::xml_document doc;
  Filhos(Raiz(doc, Xml), [&](No c) {
    if (Nome(c) == "cStat") r.situacao = Valor(c);
    if (Nome(c) == "xMotivo") r.descricaoRetorno = Valor(c);
  });
  Termina(r, Xml);
}

void lerRetornoEnvio(const std::string& Xml, TRetornoManager& r) {
  r = {};
  pugi::xml_document doc;
  const No raiz = Raiz(doc, Xml);
  // A root without both status elements is refused here, because child() would otherwise give
  // empty strings that look like an answer with no status. An empty root skips the test and leaves
  // the record blank.
  if (raiz && (!raiz.child("cStat") || !raiz.child("xMotivo")))
    throw EXmlInvalido("XML inválido: o retorno do envio não traz cStat e xMotivo");
  Filhos(raiz, [&](No c) {
    r.situacao = Valor(raiz.child("cStat"));
    r.descricaoSituacao = Valor(raiz.child("xMotivo"));
    // nRec is the receipt of a batch taken in for later processing; the protocol elements below
    // come when the answer already carries the result.
    if (Nome(c) == "infRec") r.recibo = Valor(c.child("nRec"));
    if (Nome(c) == "protMDFe" || Nome(c) == "protCTe")
      Netos(c, [&](No n) {
        if (Nome(n) == "chMDFe" || Nome(n) == "chCTe") r.chaveAcesso = Valor(n);
        if (Nome(n) == "nProt") r.protocolo = Valor(n);
        if (Nome(n) == "dhRecbto") r.dataAutorizacao = formatarDataHoraSefaz(Valor(n));
      });
  });
  Termina(r, Xml);
}

// Takes two shapes. A CT-e answer has retEventoCTe as its root with infEvento right under it; the
// other has retEnvEvento below the root, then retEvento and infEvento. The reason text lands in
// descricaoSituacao for the first and in descricaoRetorno for the second, so callers must read the
// field that fits the document.
void lerRetornoEvento(const std::string& Xml, TRetornoManager& r) {
  r = {};
  pugi::xml_document doc;
  const No raiz = Raiz(doc, Xml);
  if (Nome(raiz) == "retEventoCTe" && raiz.child("infEvento"))
    Filhos(raiz.child("infEvento"), [&](No n) {
      if (Nome(n) == "chCTe") r.chaveAcesso = Valor(n);
      if (Nome(n) == "nProt") r.protocolo = Valor(n);
      if (Nome(n) == "dhRegEvento") r.dataAutorizacao = formatarDataHoraSefaz(Valor(n));
      if (Nome(n) == "cStat") r.situacao = Valor(n);
      if (Nome(n) == "xMotivo") r.descricaoSituacao = Valor(n);
    });
  Filhos(raiz, [&](No c) {
    if (Nome(c) != "retEnvEvento") return;
    // With several retEvento elements each one writes the same fields, so the last value met
    // stays.
    Filhos(c, [&](No ev) {
      if (Nome(ev) != "retEvento") return;
      Filhos(ev, [&](No inf) {
        if (Nome(inf) != "infEvento") return;
        Filhos(inf, [&](No n) {
          if (Nome(n) == "xMotivo") r.descricaoRetorno = Valor(n);
          if (Nome(n) == "cStat") r.situacao = Valor(n);
          if (Nome(n) == "dhRegEvento") r.dataAutorizacao = formatarDataHoraSefaz(Valor(n));
          if (Nome(n) == "nProt") r.protocolo = Valor(n);
        });
      });
    });
  });
  Termina(r, Xml);
}

// Reads a consult answer in which the protocol and the events may stand side by side.
// Authorization goes to protocolo and dataAutorizacao, cancellation and closing to fields of their
// own, so one record can hold all three. Elements are taken in document order, and a later one
// overwrites a field that an earlier one filled.
void lerRetornoSefaz(const std::string& Xml, TRetornoManager& r) {
  r = {};
  pugi::xml_document doc;
  // The cancellation event of an event list: its key, protocol and date.
  const auto evento = [&](No ev, const char* chave) {
    // `ev` is the retEvento-like element; its first child element holds the data. tpEvento is read
    // before the walk because it decides which fields the protocol and date belong to.
    const No inf = PrimeiroFilho(ev);
    const std::string tipo = Valor(inf.child("tpEvento"));
    if (tipo == "110111")
      Filhos(inf, [&](No n) {
        if (Nome(n) == chave) r.chaveAcesso = Valor(n);
        if (Nome(n) == "nProt") r.protocoloCancelamento = Valor(n);
        if (Nome(n) == "dhRegEvento") r.dataCancelamento = formatarDataHoraSefaz(Valor(n));
      });
    else if (tipo == "110112" && std::string(chave) == "chMDFe")
      Filhos(inf, [&](No n) {
        if (Nome(n) == chave) r.chaveAcesso = Valor(n);
        if (Nome(n) == "nProt") r.protocoloEncerramento = Valor(n);
        if (Nome(n) == "dhRegEvento") r.dataEncerramento = formatarDataHoraSefaz(Valor(n));
      });
  };
  // Events of other types pass through `evento` without a trace, so a record with an empty
  // protocoloCancelamento may still come from an answer that lists events.
  Filhos(Raiz(doc, Xml), [&](No c) {
    const std::string nome = Nome(c);
    if (nome == "cStat") r.situacao = Valor(c);
    if (nome == "xMotivo") r.descricaoSituacao = Valor(c);
    if (nome == "protNFe" || nome == "protCTe" || nome == "protMDFe")
      Netos(c, [&](No n) {
        if (Nome(n) == "chNFe" || Nome(n) == "chCTe" || Nome(n) == "chMDFe")
          r.chaveAcesso = Valor(n);
        if (Nome(n) == "nProt") r.protocolo = Valor(n);
        if (Nome(n) == "dhRecbto") r.dataAutorizacao = formatarDataHoraSefaz(Valor(n));
      });
    if (nome == "retCancNFe")
      Netos(c, [&](No n) {
        if (Nome(n) == "chNFe") r.chaveAcesso = Valor(n);
        if (Nome(n) == "nProt") r.protocoloCancelamento = Valor(n);
        if (Nome(n) == "dhRecbto") r.dataCancelamento = formatarDataHoraSefaz(Valor(n));
      });
    // The event file holds both the request and its answer; only the retEvento child is read,
    // since the protocol and registration date come from the answer.
    if (nome == "procEventoNFe")
      Filhos(c, [&](No ev) {
        if (Nome(ev) == "retEvento") evento(ev, "chNFe");
      });
    if (nome == "procEventoCTe")
      Filhos(c, [&](No ev) {
        if (Nome(ev) == "retEventoCTe") evento(ev, "chCTe");
      });
    if (nome == "procEventoMDFe")
      Filhos(c, [&](No ev) {
        if (Nome(ev) == "retEventoMDFe") evento(ev, "chMDFe");
      });
    // Here tpEvento is not looked at: whatever event the list returns has its protocol stored as a
    // cancellation. Its cStat and xMotivo also replace those read from the root before it.
    if (nome == "retEnvEvento")
      Filhos(c, [&](No ev) {
        if (Nome(ev) != "retEvento") return;
        Netos(ev, [&](No n) {
          if (Nome(n) == "cStat") r.situacao = Valor(n);
          if (Nome(n) == "xMotivo") r.descricaoSituacao = Valor(n);
          if (Nome(n) == "chNFe") r.chaveAcesso = Valor(n);
          if (Nome(n) == "nProt") r.protocoloCancelamento = Valor(n);
          if (Nome(n) == "dhRegEvento") r.dataCancelamento = formatarDataHoraSefaz(Valor(n));
        });
      });
  });
  Termina(r, Xml);
}

// Sizes the batch to Quantidade before reading, with a negative count taken as 0. Results fill the
// slots in the order the answer lists them, not the order the documents were sent, so a result
// must be matched to its document by chaveAcesso. With Quantidade 3 and two protNFe, the third
// slot stays blank.
void lerRetornoConsultaRecibo(const std::string& Xml, int Quantidade, TRetornoRecibo& r) {
  r = {};
  r.protNFe.resize(Quantidade > 0 ? Quantidade : 0);
  pugi::xml_document doc;
  size_t proximo = 0;
  Filhos(Raiz(doc, Xml), [&](No c) {
    const std::string nome = Nome(c);
    if (nome == "nRec") r.nRec = Valor(c);
    if (nome == "cStat") r.cStat = Valor(c);
    if (nome == "dhRecbto") r.dhRecbto = formatarDataHoraSefaz(Valor(c));
    if (nome == "xMotivo") r.xMotivo = Valor(c);
    // Answers beyond the batch's size are not the batch's: they are left out.
    if (nome == "protNFe" && proximo < r.protNFe.size()) {
      // The reference stays valid because protNFe is not resized after the start.
      TRetornoManager& p = r.protNFe[proximo++];
      Netos(c, [&](No n) {
        if (Nome(n) == "chNFe") p.chaveAcesso = Valor(n);
        if (Nome(n) == "cStat") p.situacao = Valor(n);
        if (Nome(n) == "nProt") p.protocolo = Valor(n);
        if (Nome(n) == "dhRecbto") p.dataAutorizacao = formatarDataHoraSefaz(Valor(n));
        if (Nome(n) == "xMotivo") p.descricaoSituacao = Valor(n);
      });
      // Each result carries the lines of the whole batch answer, not just its own part.
      Termina(p, Xml);
    }
  });
}

// Handles three shapes by the name of the root's child: retEnvEvento, a bare infEvento, and
// retEvento. In the first the status goes to codigoRetorno and descricaoRetorno, in the other two
// to situacao and descricaoSituacao.
void lerRetornoCancelamento(const std::string& Xml, TRetornoManager& r) {
  r = {};
  pugi::xml_document doc;
  Filhos(Raiz(doc, Xml), [&](No c) {
    const std::string nome = Nome(c);
    if (nome == "retEnvEvento")
      Filhos(c, [&](No ev) {
        if (Nome(ev) != "retEvento") return;
        Netos(ev, [&](No n) {
          if (Nome(n) == "chNFe") r.chaveAcesso = Valor(n);
          if (Nome(n) == "cStat") r.codigoRetorno = Valor(n);
          if (Nome(n) == "nProt") r.protocoloCancelamento = Valor(n);
          if (Nome(n) == "dhRegEvento") r.dataCancelamento = formatarDataHoraSefaz(Valor(n));
          if (Nome(n) == "xMotivo") r.descricaoRetorno = Valor(n);
          // Relies on xMotivo standing before xEvento, as the schema orders them: "Evento
          // registrado" followed by "Cancelamento" gives "Evento registrado. Cancelamento".
          if (Nome(n) == "xEvento") r.descricaoRetorno = r.descricaoRetorno + ". " + Valor(n);
        });
      });
    if (nome == "infEvento")
      Filhos(c, [&](No n) {
        if (Nome(n) == "chCTe" || Nome(n) == "chMDFe") r.chaveAcesso = Valor(n);
        if (Nome(n) == "nProt") r.protocoloCancelamento = Valor(n);
        if (Nome(n) == "cStat") r.situacao = Valor(n);
        if (Nome(n) == "dhRegEvento") r.dataCancelamento = formatarDataHoraSefaz(Valor(n));
        if (Nome(n) == "xMotivo") r.descricaoSituacao = Valor(n);
      });
    if (nome == "retEvento") {
      Netos(c, [&](No n) {
        if (Nome(n) == "chNFe") r.chaveAcesso = Valor(n);
        if (Nome(n) == "cStat") r.situacao = Valor(n);
        if (Nome(n) == "nProt") r.protocoloCancelamento = Valor(n);
        if (Nome(n) == "dhRegEvento") r.dataCancelamento = formatarDataHoraSefaz(Valor(n));
        if (Nome(n) == "xMotivo") r.descricaoSituacao = Valor(n);
        // Composed from descricaoSituacao, which keeps the bare reason; again xMotivo has to come
        // first.
        if (Nome(n) == "xEvento") r.descricaoRetorno = r.descricaoSituacao + ". " + Valor(n);
      });
      // Without an xEvento nothing was composed above, so the bare reason serves for both
      // descriptions.
      if (!TextoAparado(r.descricaoSituacao).empty() && TextoAparado(r.descricaoRetorno).empty())
        r.descricaoRetorno = r.descricaoSituacao;
    }
  });
  Termina(r, Xml);
}

// The data lies directly in infInut under the root, hence Filhos and not Netos. The status goes to
// codigoRetorno, and situacao stays empty.
void lerRetornoInutilizacao(const std::string& Xml, TRetornoManager& r) {
  r = {};
  pugi::xml_document doc;
  Filhos(Raiz(doc, Xml), [&](No c) {
    if (Nome(c) != "infInut") return;
    Filhos(c, [&](No n) {
      if (Nome(n) == "cStat") r.codigoRetorno = Valor(n);
      if (Nome(n) == "dhRecbto") r.dataAutorizacao = formatarDataHoraSefaz(Valor(n));
      if (Nome(n) == "xMotivo") r.descricaoRetorno = Valor(n);
      if (Nome(n) == "nProt") r.protocolo = Valor(n);
    });
  });
  Termina(r, Xml);
}

void lerRetornoConsultaDocumento(const std::string& Texto, const std::string& TagChave,
                                 const std::string& Chave, TRetornoManager& r) {
  try {
    lerRetornoSefaz(Texto, r);
  } catch (const std::exception&) {
    // Without a cStat there is nothing to salvage, so the reader's own exception goes on to the
    // caller, type and all.
    if (Texto.find("cStat") == std::string::npos) throw;
    // Drops whatever the reader had stored before it failed. The scan restores four fields only;
    // dates and the XML lines stay empty on this path.
    r = {};
    r.situacao = extrairValorTag(Texto, "<cStat", "</cStat");
    r.protocolo = extrairValorTag(Texto, "<nProt", "</nProt");
    r.chaveAcesso = extrairValorTag(Texto, "<" + TagChave, "</" + TagChave);
    r.descricaoSituacao = extrairValorTag(Texto, "<xMotivo", "</xMotivo");
  }
  // Runs after both paths, so a well-formed answer that names no key also gets the key that was
  // asked for.
  if (r.chaveAcesso.empty()) r.chaveAcesso = Chave;
}

void lerRetornoConsultaSituacao(const std::string& Xml, TRetornoManager& r) {
  r = {};
  pugi::xml_document doc;
  Filhos(Raiz(doc, Xml), [&](No c) {
    const std::string nome = Nome(c);
    // The root's status is provisional: a protNFe or resNFe that follows replaces it with the
    // document's own. A root cStat of 100 followed by a protocol with 101 ends as 101.
    if (nome == "cStat" || nome == "cSitNFe") r.situacao = Valor(c);
    if (nome == "xMotivo") r.descricaoSituacao = Valor(c);
    if (nome == "protNFe")
      Netos(c, [&](No n) {
        if (Nome(n) == "cStat") r.situacao = Valor(n);
        if (Nome(n) == "xMotivo") r.descricaoSituacao = Valor(n);
        if (Nome(n) == "chNFe") r.chaveAcesso = Valor(n);
        if (Nome(n) == "nProt") r.protocolo = Valor(n);
        if (Nome(n) == "dhRecbto") r.dataAutorizacao = formatarDataHoraSefaz(Valor(n));
      });
    if (nome == "resNFe")
      Netos(c, [&](No n) {
        if (Nome(n) == "cSitNFe") r.situacao = Valor(n);
        if (Nome(n) == "chNFe") r.chaveAcesso = Valor(n);
        if (Nome(n) == "nProt") r.protocolo = Valor(n);
        if (Nome(n) == "dhRecbto") r.dataAutorizacao = formatarDataHoraSefaz(Valor(n));
      });
  });
  Termina(r, Xml);
}

std::string mensagemRetornoInvalido(const std::string& Recebido) {
  std::string visto(TextoAparado(Recebido));
  // Line breaks and tabs become blanks so that the quoted answer stays on one line of the message;
  // the \r in the text below are the message's own breaks.
  for (char& c : visto)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  // 250 bytes become the first 200 plus "..."; exactly 200 are shown whole.
  if (visto.size() > 200) visto = visto.substr(0, 200) + "...";
  return "A resposta recebida não é um retorno válido: " +
         (visto.empty() ? std::string("(resposta vazia)") : "\"" + visto + "\"") +
         ".\rNada foi alterado: o documento continua em Processamento.\rUtilize o botão "
         "Resolver mais tarde para consultar a sua situação na SEFAZ.";
}

// `ler` does the parsing and returns the status code; Recebido is used only for the message.
void lerRetornoValido(const std::string& Recebido, const std::function<std::string()>& ler) {
  std::string codigo;
  try {
    codigo = std::string(TextoAparado(ler()));
  } catch (const EXmlInvalido&) {
    codigo.clear();
  }
  // The test for empty is needed because all_of is true for an empty range. "100" passes; "" and
  // "10a" raise.
  if (codigo.empty() ||
      !std::all_of(codigo.begin(), codigo.end(), [](unsigned char c) { return std::isdigit(c); }))
    throw Exception(mensagemRetornoInvalido(Recebido));
}

// The letters are document situations. Any code not listed, 0 included, falls to "D", so a code
// that does not settle the document has to be listed explicitly: 105 gives "P", while 217 gives
// "D".
std::string situacaoPorCodigoSefaz(int Codigo) {
  switch (Codigo) {
    case 1:
    case 100:
    case 138:
      return "A";
    case 3:
    case 101:
    case 135:
    case 151:
      return "C";
    case 103:
    case 104:
    case 105:
    case 204:
    case 501:
      return "P";
    case 110:
    case 205:
    case 301:
    case 302:
    case 303:
      return "G";
    case 132:
      return "E";
    case 656:
      return "X";
    default:
      return "D";
  }
}

// The first 19 characters hold date and time, so the time zone is cut off without converting the
// hour.
std::string formatarDataHoraSefaz(const std::string& Valor) {
  std::string v = Valor.substr(0, 19);
  for (char& c : v)
    if (c == 'T') c = ' ';
  // Padding keeps the fixed positions below within the string, where substr would otherwise throw.
  // "2024-03-05" gives "05/03/2024" followed by blanks, and an empty value gives blanks around the
  // two slashes, not an empty string.
  v.resize(19, ' ');
  return v.substr(8, 2) + "/" + v.substr(5, 2) + "/" + v.substr(0, 4) + " " + v.substr(11, 8);
}

// Fuso is appended as given and does not shift the hour: "-03:00" gives
// "2024-03-05T14:07:09-03:00".
std::string formatarDataHoraXml(const std::string& Fuso, TDateTime Valor) {
  return FormatDateTime("yyyy-mm-dd", Valor) + "T" + FormatDateTime("hh:nn:ss", Valor) + Fuso;
}

// Plain text search, so it also works on a text the parser refuses. In "<cStat>100</cStat>" the
// marker "<cStat" has 6 characters, the value starts at 0 + 6 + 1 = 7, past the ">", and the end
// marker is at 10: three characters, "100". A missing marker or an empty element gives an empty
// string.
std::string extrairValorTag(const std::string& Texto, const std::string& MarcaInicio,
                            const std::string& MarcaFim) {
  const size_t a = Texto.find(MarcaInicio);
  if (a == std::string::npos) return {};
  const size_t inicio = a + MarcaInicio.size() + 1;
  const size_t b = Texto.find(MarcaFim);
  if (b == std::string::npos || b <= inicio) return {};
  return Texto.substr(inicio, b - inicio);
}

// Gives the text of docZip only when it is the first element of loteDistDFeInt, otherwise an empty
// string. The content is returned as it stands, with no decoding here.
std::string extrairDocZip(const std::string& Xml) {
  pugi::xml_document doc;
  std::string valor;
  Filhos(Raiz(doc, Xml), [&](No c) {
    if (Nome(c) != "loteDistDFeInt") return;
    const No primeiro = PrimeiroFilho(c);
    if (Nome(primeiro) == "docZip") valor = Valor(primeiro);
  });
  return valor;
}

// A state that is not found and one without a time zone both give an empty string, so the caller
// cannot tell them apart.
std::string obterFusoHorario(db::Connection& conn, const std::string& UF) {
  const Variant v =
      conn.SelectValue("select fuso_horario from kapro_mat.estado where uf = :pUF", {Variant(UF)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The limit is reported by an empty string, not an exception, so callers have to test for it.
std::string obterDiretorioTemporario() {
  std::string pasta = PastaTemporariaPrivada();
  if (pasta.size() > 260) return {};
  return pasta;
}

}  // namespace kapro
