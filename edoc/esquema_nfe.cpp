/*
 * Validates NF-e XML with libxml2 against a schema that is compiled on first use and kept for the
 * life of the process. ValidaEsquemaNFe gets the shared schema from Compilado, parses the text and
 * returns the first error that GuardaErro captured.
 */
#include "edoc/esquema_nfe.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace kapro::edoc {

namespace {

// Keeps the first message only: once the text is filled, later errors return at once. With the
// namespace in braces removed, the name reads as in "Element 'CNPJ'", and trailing line breaks and
// blanks are cut.
void GuardaErro(void* destino, xmlErrorPtr erro) {
  auto* mensagem = static_cast<std::string*>(destino);
  if (!mensagem->empty() || !erro || !erro->message) return;
  // The element's name without the portal's namespace, as the authority's texts show it.
  const std::string ns = "{http://www.portalfiscal.inf.br/nfe}";
  for (std::string texto = erro->message;;) {
    const size_t onde = texto.find(ns);
    if (onde == std::string::npos) {
      *mensagem = texto;
      break;
    }
    texto.erase(onde, ns.size());
  }
  while (!mensagem->empty() && (mensagem->back() == '\n' || mensagem->back() == ' '))
    mensagem->pop_back();
}

// The compiled schema, shared: libxml2 validates with it from any thread.
struct Esquema {
  xmlSchemaPtr schema = nullptr;
  ~Esquema() {
    if (schema) xmlSchemaFree(schema);
  }
};

// call_once also counts a failed load as done, so after a failure every call throws until the
// process restarts, even if the folder is filled meanwhile.
const Esquema& Compilado() {
  static std::once_flag uma;
  static Esquema esquema;
  static std::string falha;
  std::call_once(uma, [] {
    const std::string arquivo = (std::filesystem::path(PastaEsquemasNFe()) / "nfe_v4.00.xsd");
    xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(arquivo.c_str());
    if (!ctx) return;
    xmlSchemaSetParserStructuredErrors(ctx, GuardaErro, &falha);
    esquema.schema = xmlSchemaParse(ctx);
    xmlSchemaFreeParserCtxt(ctx);
  });
  if (!esquema.schema)
    throw std::runtime_error("Esquema da NF-e não encontrado em " + PastaEsquemasNFe() +
                             (falha.empty() ? std::string() : ": " + falha));
  return esquema;
}

}  // namespace

std::string PastaEsquemasNFe() {
  const char* pasta = std::getenv("KAPRO_NFE_SCHEMAS");
  return pasta && *pasta ? pasta : "/usr/local/share/kapro/nfe-schemas";
}

bool EsquemasNFeDisponiveis() {
  std::error_code erro;
  return std::filesystem::exists(std::filesystem::path(PastaEsquemasNFe()) / "nfe_v4.00.xsd", erro);
}

std::string ValidaEsquemaNFe(const std::string& xml) {
  const Esquema& esquema = Compilado();
  std::string mensagem;
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "nfe.xml", "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  if (!doc) return "XML mal formado";
  std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> ctx(
      xmlSchemaNewValidCtxt(esquema.schema), &xmlSchemaFreeValidCtxt);
  xmlSchemaSetValidStructuredErrors(ctx.get(), GuardaErro, &mensagem);
  // libxml2 returns 0 for a valid document, a positive code for an invalid one and -1 for an
  // internal error. The fallback text covers a failure that reported no message.
  const int r = xmlSchemaValidateDoc(ctx.get(), doc.get());
  if (r == 0) return {};
  return mensagem.empty() ? "documento fora do esquema" : mensagem;
}

}  // namespace kapro::edoc
