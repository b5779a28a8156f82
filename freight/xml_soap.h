#pragma once
// Reading the answers of the partners' SOAP services: elements found by their local name,
// whatever prefix the service gives them.
#include <pugixml.hpp>

#include <cstring>

namespace kapro::frete::soap {

// The name without its namespace prefix.
inline const char* Local(const char* nome) {
  const char* dois = std::strchr(nome, ':');
  return dois ? dois + 1 : nome;
}

// The first child of that local name (an empty node when there is none).
inline pugi::xml_node Filho(pugi::xml_node no, const char* nome) {
  for (pugi::xml_node f : no.children())
    if (std::strcmp(Local(f.name()), nome) == 0) return f;
  return {};
}

// The first descendant of that local name, depth first.
inline pugi::xml_node Busca(pugi::xml_node no, const char* nome) {
  for (pugi::xml_node f : no.children()) {
    if (std::strcmp(Local(f.name()), nome) == 0) return f;
    if (pugi::xml_node achado = Busca(f, nome)) return achado;
  }
  return {};
}

}  // namespace kapro::frete::soap
