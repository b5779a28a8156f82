// libFuzzer target of the freight partners' answers as their integrations read them: a SOAP
// answer parsed and searched by local names (its fault, body and result), or a JSON answer
// parsed and its members read as text. The first byte chooses the kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/encoding.h"
#include "freight/json_texto.h"
#include "freight/xml_soap.h"

namespace soap = kapro::frete::soap;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string resposta(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    pugi::xml_document doc;
    if (!doc.load_string(kapro::XmlEmUtf8(resposta).c_str())) return 0;
    if (pugi::xml_node falha = soap::Busca(doc, "Fault"))
      (void)soap::Filho(falha, "faultstring").text().get();
    const pugi::xml_node corpo = soap::Busca(doc, "Body");
    for (const char* nome : {"Resultado", "Sucesso", "Mensagem", "Protocolo", "CodigoRetorno"})
      (void)soap::Busca(corpo, nome).text().as_string();
    return 0;
  }
  const kapro::frete::json documento = kapro::frete::json::parse(resposta, nullptr, false);
  if (documento.is_object())
    for (const auto& [nome, valor] : documento.items()) (void)kapro::frete::TextoJson(valor);
  return 0;
}
