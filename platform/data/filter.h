#pragma once
// Filter expressions of data sets: FIELD op value terms (=, <>, <, >, <=, >=, IS [NOT] NULL)
// joined by AND, OR, NOT and parentheses. Texts are in single quotes; a text ending in "*"
// compared with = or <> matches by prefix unless partial compare is off.
#include <memory>
#include <string_view>

#include "platform/data/dataset.h"

namespace kapro::data {

struct FilterOptions {
  bool CaseInsensitive = false;
  bool NoPartialCompare = false;
};

class FilterExpression {
 public:
  struct Node;
  // Field names are resolved against `dataset`; a syntax error raises EDatabaseError.
  static std::unique_ptr<FilterExpression> Parse(std::string_view text, const DataSet& dataset,
                                                 FilterOptions options);
  ~FilterExpression();
  bool Accepts(const Record& record) const;

 private:
  FilterExpression() = default;
  std::unique_ptr<Node> root_;
  FilterOptions options_;
};

}  // namespace kapro::data
