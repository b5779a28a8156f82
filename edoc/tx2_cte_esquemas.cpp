// The CT-e and MDF-e texts read into their groups, the shared writing of their XML, and the check
// of a document against the authority's schemas (the document's and its road modal's).
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "edoc/servidor_edoc_local.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_cte_xml.h"

#ifndef KAPRO_ESQUEMAS_PADRAO
#define KAPRO_ESQUEMAS_PADRAO "../shared/schemas"
#endif

namespace kapro::edoc {

const std::string* GrupoTx2::Campo(const std::string& id) const {
  // LeTx2 stores the map's keys in upper case, so the lookup ignores the case of `id`. A field
  // that is present but empty counts as absent and gives null. The pointer aims into the map and
  // lives no longer than this group.
  const auto i = Campos.find(Maiusculas(id));
  return i == Campos.end() || i->second.empty() ? nullptr : &i->second;
}

std::string GrupoTx2::Valor(const std::string& id) const {
  const std::string* v = Campo(id);
  return v ? *v : std::string();
}

// Looks at direct children, not deeper ones, in the order of the text. The pointers aim into
// Filhos, so a later change of that vector invalidates them.
std::vector<const GrupoTx2*> GrupoTx2::Grupos(const std::string& nome) const {
  std::vector<const GrupoTx2*> r;
  const std::string n = Maiusculas(nome);
  for (const GrupoTx2& g : Filhos)
    if (g.Nome == n) r.push_back(&g);
  return r;
}

const GrupoTx2* GrupoTx2::Primeiro(const std::string& nome) const {
  const auto g = Grupos(nome);
  return g.empty() ? nullptr : g.front();
}

// The stack holds the path of open groups, the root first and the innermost last. Adding a child
// may move its siblings in memory, but those are already closed and off the stack, so no stored
// pointer goes stale.
GrupoTx2 LeTx2(const std::string& texto) {
  GrupoTx2 raiz;
  std::vector<GrupoTx2*> pilha = {&raiz};
  for (const std::string& linha : local::Linhas(texto)) {
    const std::string l = Trim(linha);
    if (l.empty()) continue;
    const std::string m = Maiusculas(l);
    if (l.find('=') == std::string::npos && m.starts_with("INCLUIR")) {
      // The seven letters of INCLUIR are cut off: "incluirinfNFe" opens a child named "INFNFE".
      pilha.back()->Filhos.push_back({m.substr(7), {}, {}});
      pilha.push_back(&pilha.back()->Filhos.back());
    } else if (l.find('=') == std::string::npos && m.starts_with("SALVAR")) {
      // The name after SALVAR is not compared: the verb closes whatever group is innermost. The
      // root stays on the stack, so a surplus closing line changes nothing.
      if (pilha.size() > 1) pilha.pop_back();
    } else if (l.find('=') != std::string::npos) {
      // The name comes from the trimmed line but the value from the untrimmed one. A field
      // repeated in one group keeps its last value.
      pilha.back()->Campos[Maiusculas(Trim(Antes(l, "=")))] = Depois(linha, "=");
    }
  }
  return raiz;
}

void EscreveCampos(pugi::xml_node pai, const GrupoTx2& g, std::initializer_list<const char*> ids) {
  for (const char* id : ids) {
    const std::string s(id);
    const size_t igual = s.find('=');
    const std::string campo = igual == std::string::npos ? s : s.substr(igual + 1);
    // "UFIni=UFini_29" gives element UFIni from field UFini_29, while "cUF_5" gives element cUF
    // from field cUF_5. XML names are case-sensitive, so the explicit form is needed where the
    // text's spelling differs from the schema's.
    const std::string elemento =
        igual == std::string::npos ? campo.substr(0, campo.find('_')) : s.substr(0, igual);
    if (const std::string* v = g.Campo(campo))
      pai.append_child(elemento.c_str()).text().set(v->c_str());
  }
}

bool TemCampo(const GrupoTx2& g, std::initializer_list<const char*> ids) {
  for (const char* id : ids) {
    const std::string s(id);
    // Without "=", find gives npos and npos + 1 wraps to 0, so the whole string is the identifier.
    if (g.Campo(s.substr(s.find('=') + 1))) return true;
  }
  return false;
}

pugi::xml_node Documento(pugi::xml_node doc, const char* raiz, const char* ns, const char* inf,
                         const GrupoTx2& g) {
  pugi::xml_node r = doc.append_child(raiz);
  r.append_attribute("xmlns") = ns;
  pugi::xml_node i = r.append_child(inf);
  i.append_attribute("versao") = g.Valor("versao_2").c_str();
  i.append_attribute("Id") = g.Valor("id_3").c_str();
  return i;
}

void AssinaturaSimulada(pugi::xml_node documento, const std::string& id) {
  const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
  const std::string texto =
      "<Signature xmlns=\"" + dsig +
      "\"><SignedInfo><CanonicalizationMethod "
      "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
      "Algorithm=\"" +
      dsig + "rsa-sha1\"/><Reference URI=\"#" + id + "\"><Transforms><Transform Algorithm=\"" +
      dsig +
      "enveloped-signature\"/><Transform "
      "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
      "Algorithm=\"" +
      dsig +
      "sha1\"/><DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue></Reference></"
      "SignedInfo><SignatureValue>AAAA</SignatureValue><KeyInfo><X509Data><X509Certificate>AAAA</"
      "X509Certificate></X509Data></KeyInfo></Signature>";
  pugi::xml_document assinatura;
  // The signature is parsed in a document of its own and then copied, because a pugixml node
  // belongs to its document and this one ends with the function.
  assinatura.load_string(texto.c_str());
  documento.append_copy(assinatura.first_child());
}

std::string TextoXml(const pugi::xml_node& doc) {
  std::ostringstream out;
  doc.print(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

namespace {

std::string Pasta(const char* variavel, const char* modelo) {
  const char* pasta = std::getenv(variavel);
  if (pasta && *pasta) return pasta;
  return (std::filesystem::path(KAPRO_ESQUEMAS_PADRAO) / modelo).string();
}

bool Existe(const std::string& pasta, const char* arquivo) {
  // With an error code, exists reports a failed lookup as false instead of throwing.
  std::error_code erro;
  return std::filesystem::exists(std::filesystem::path(pasta) / arquivo, erro);
}

// Every message of a check, without the portal's namespace, as the authority's texts show it.
void GuardaErro(void* destino, xmlErrorPtr erro) {
  if (!erro || !erro->message) return;
  std::string texto = erro->message;
  for (const std::string ns :
       {"{http://www.portalfiscal.inf.br/cte}", "{http://www.portalfiscal.inf.br/mdfe}"})
    for (size_t onde; (onde = texto.find(ns)) != std::string::npos;) texto.erase(onde, ns.size());
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.pop_back();
  static_cast<std::vector<std::string>*>(destino)->push_back(texto);
}

// The compiled schemas by file, shared: libxml2 validates with one from any thread.
xmlSchemaPtr Compilado(const std::string& arquivo) {
  static std::mutex trava;
  static std::map<std::string, std::shared_ptr<xmlSchema>> compilados;
  // The lock is held through the compilation too, so two threads asking for the same file compile
  // it once.
  const std::lock_guard guarda(trava);
  if (const auto c = compilados.find(arquivo); c != compilados.end()) return c->second.get();
  std::vector<std::string> falhas;
  xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(arquivo.c_str());
  xmlSchemaPtr schema = nullptr;
  if (ctx) {
    xmlSchemaSetParserStructuredErrors(ctx, GuardaErro, &falhas);
    schema = xmlSchemaParse(ctx);
    xmlSchemaFreeParserCtxt(ctx);
  }
  if (!schema)
    throw std::runtime_error("Esquema não encontrado: " + arquivo +
                             (falhas.empty() ? std::string() : ": " + falhas.front()));
  // The map keeps the schema until the program ends, so the raw pointer stays valid for callers; a
  // schema file changed on disk is not read again. A failed compilation is not stored, so the next
  // call tries again.
  compilados[arquivo] = std::shared_ptr<xmlSchema>(schema, &xmlSchemaFree);
  return schema;
}

void Valida(const std::string& arquivo, const std::string& xml, std::vector<std::string>& falhas) {
  xmlSchemaPtr schema = Compilado(arquivo);
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  if (!doc) {
    falhas.push_back("XML mal formado");
    return;
  }
  std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> ctx(
      xmlSchemaNewValidCtxt(schema), &xmlSchemaFreeValidCtxt);
  // `falhas` may already hold messages of an earlier check, so the count taken here tells whether
  // this one added any. A non-zero result without a message still yields a failure.
  const size_t antes = falhas.size();
  xmlSchemaSetValidStructuredErrors(ctx.get(), GuardaErro, &falhas);
  if (xmlSchemaValidateDoc(ctx.get(), doc.get()) != 0 && falhas.size() == antes)
    falhas.push_back("documento fora do esquema");
}

// The document against its schema, then the content of its road modal (infModal/rodo) on its
// own against the modal's schema.
std::vector<std::string> ValidaComModal(const std::string& pasta, const char* documento,
                                        const char* modal, const char* ns, const std::string& xml) {
  std::vector<std::string> falhas;
  Valida((std::filesystem::path(pasta) / documento).string(), xml, falhas);
  pugi::xml_document doc;
  // Malformed text already has its message from Valida, and there is no modal to look for in it.
  if (!doc.load_string(xml.c_str())) return falhas;
  // pugixml compares names as written and does not resolve namespaces, so the path needs no
  // prefix.
  const pugi::xpath_node rodo = doc.select_node("//infModal/rodo");
  if (!rodo) return falhas;
  pugi::xml_document conteudo;
  pugi::xml_node copia = conteudo.append_copy(rodo.node());
  // Inside the document, rodo takes its namespace from the root; copied out alone it would have
  // none and fail the schema. Removing an existing xmlns first avoids writing it twice.
  copia.remove_attribute("xmlns");
  copia.prepend_attribute("xmlns") = ns;
  Valida((std::filesystem::path(pasta) / modal).string(), TextoXml(conteudo), falhas);
  return falhas;
}

}  // namespace

std::string PastaEsquemasCTe() {
  return Pasta("KAPRO_CTE_SCHEMAS", "cte-4.00");
}

std::string PastaEsquemasMDFe() {
  return Pasta("KAPRO_MDFE_SCHEMAS", "mdfe-3.00");
}

// Looks for the document's schema alone; a missing modal schema shows up as an exception from
// Compilado during validation.
bool EsquemasCTeDisponiveis() {
  return Existe(PastaEsquemasCTe(), "cte_v4.00.xsd");
}

bool EsquemasMDFeDisponiveis() {
  return Existe(PastaEsquemasMDFe(), "mdfe_v3.00.xsd");
}

std::vector<std::string> ValidaEsquemaCTe(const std::string& xml) {
  return ValidaComModal(PastaEsquemasCTe(), "cte_v4.00.xsd", "cteModalRodoviario_v4.00.xsd",
                        "http://www.portalfiscal.inf.br/cte", xml);
}

std::vector<std::string> ValidaEsquemaMDFe(const std::string& xml) {
  return ValidaComModal(PastaEsquemasMDFe(), "mdfe_v3.00.xsd", "mdfeModalRodoviario_v3.00.xsd",
                        "http://www.portalfiscal.inf.br/mdfe", xml);
}

}  // namespace kapro::edoc
