#pragma once
// What the simulated CT-e and MDF-e services share to write the authority's answers: the answer
// built as a tree (every value escaped by the writer), the time of an answer, and the files they
// leave in the component's folder.
#include <pugixml.hpp>
#include <string>

namespace kapro::edoc {

struct RespostaSimulada {
  pugi::xml_document doc;
  pugi::xml_node raiz;
  // The root element `nome` in the document's namespace and layout version.
  RespostaSimulada(const char* nome, const char* ns, const char* versao);
  std::string Texto() const;
};

pugi::xml_node FilhoXml(pugi::xml_node pai, const char* nome, const std::string& valor);
std::string SerializaXml(pugi::xml_node n);
// Now as the authority writes it ("yyyy-mm-ddThh:nn:ss-03:00").
std::string AgoraSimulado();
// `xml` as the file `nome` of `pasta` (created when missing; nothing without a folder); a
// failure raises naming the `documento` kind.
void EscreveArquivoSimulado(const std::string& pasta, const std::string& nome,
                            const std::string& xml, const char* documento);

}  // namespace kapro::edoc
