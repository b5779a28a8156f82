#pragma once
// What the integrations read of a JSON answer: a value as text.
#include <nlohmann/json.hpp>
#include <string>

namespace kapro::frete {

using json = nlohmann::ordered_json;

// Strings without quotes, numbers and true/false as written, null as "".
inline std::string TextoJson(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

}  // namespace kapro::frete
