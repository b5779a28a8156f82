#pragma once
// Pictures of TO_CHAR, TO_NUMBER and TO_DATE parsed once per thread and picture text: a
// query applies the same few pictures on every row.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kapro::db {

struct PictureHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Parsed, Parsed (*Parse)(std::string_view)>
const Parsed& CachedPicture(std::string_view picture) {
  constexpr size_t kLimit = 256;  // pictures built from data must not grow it without end
  thread_local std::unordered_map<std::string, Parsed, PictureHash, std::equal_to<>> cache;
  if (const auto it = cache.find(picture); it != cache.end()) return it->second;
  Parsed parsed = Parse(picture);  // a bad picture throws and stays out
  if (cache.size() >= kLimit) cache.clear();
  return cache.emplace(std::string(picture), std::move(parsed)).first->second;
}

}  // namespace kapro::db
