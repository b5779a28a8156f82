#pragma once
// Reading the postal-code service's SOAP answers: elements found by their local name, whatever
// prefix the service gives them.
#include <pugixml.hpp>

namespace kapro::cep {

// The name without its namespace prefix.
const char* Local(const char* nome);
// The first child of that local name (an empty node when there is none).
pugi::xml_node Filho(pugi::xml_node no, const char* nome);
// The first descendant of that local name, depth first.
pugi::xml_node Busca(pugi::xml_node no, const char* nome);

}  // namespace kapro::cep
