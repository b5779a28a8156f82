/*
 * Turns the postal-code service's SOAP answer into address records. LeRespostaCep parses the text,
 * finds the Body and the response element in it, then reads one record per item of the list that
 * element holds; Busca and Filho do the lookups by local name. A list or an item may also be given
 * by reference: an href of "#x" is resolved by PorId to the element of the Body whose id is "x".
 */
#include "servicos/resposta_cep.h"

#include <cstring>
#include <string>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "servicos/U_CEP.h"

namespace kapro {

namespace cep {

// "soap:Body" gives "Body". The result points into `nome`, so it lives no longer than that text.
const char* Local(const char* nome) {
  const char* dois = std::strchr(nome, ':');
  return dois ? dois + 1 : nome;
}

pugi::xml_node Filho(pugi::xml_node no, const char* nome) {
  for (pugi::xml_node f : no.children())
    if (std::strcmp(Local(f.name()), nome) == 0) return f;
  return {};
}

pugi::xml_node Busca(pugi::xml_node no, const char* nome) {
  for (pugi::xml_node f : no.children()) {
    if (std::strcmp(Local(f.name()), nome) == 0) return f;
    if (pugi::xml_node achado = Busca(f, nome)) return achado;
  }
  return {};
}

}  // namespace cep

namespace {

using cep::Busca;
using cep::Filho;
using cep::Local;

pugi::xml_node PorId(pugi::xml_node raiz, const std::string& id) {
  for (pugi::xml_node f : raiz.children()) {
    if (id == f.attribute("id").value()) return f;
    if (pugi::xml_node achado = PorId(f, id)) return achado;
  }
  return {};
}

}  // namespace

// Raises when the text does not parse or the Body holds no response element; a response without
// items gives an empty array.
CepStructArray LeRespostaCep(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_string(XmlEmUtf8(xml).c_str()))
    throw Exception("Resposta inválida do serviço de CEP.");
  pugi::xml_node corpo = Busca(doc, "Body");
  pugi::xml_node resposta;
  for (pugi::xml_node f : corpo.children())
    if (std::string(Local(f.name())).ends_with("Response")) resposta = f;
  if (!resposta) throw Exception("Resposta inválida do serviço de CEP.");
  pugi::xml_node lista = resposta.first_child();
  if (const char* href = lista.attribute("href").value(); *href == '#')
    lista = PorId(corpo, href + 1);
  CepStructArray enderecos;
  // `item` is a copy of the node handle, so pointing it at a referenced element below does not
  // disturb the walk.
  for (pugi::xml_node item : lista.children()) {
    if (item.type() != pugi::node_element) continue;
    if (const char* href = item.attribute("href").value(); *href == '#')
      item = PorId(corpo, href + 1);
    auto campo = [&](const char* nome) { return std::string(Filho(item, nome).text().get()); };
    enderecos.push_back({campo("cod_munic"), campo("cep"), campo("endereco"), campo("uf"),
                         campo("nome_munic"), campo("bairro")});
  }
  return enderecos;
}

}  // namespace kapro
