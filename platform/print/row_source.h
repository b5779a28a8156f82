#pragma once
// What a band report reads: rows walked from the first, fields by name as values and as the
// texts to print. A data set is the usual source (DataSetRows); any other list of rows can
// implement the interface.
#include <string>

#include "core/variant.h"

namespace kapro::data {
class DataSet;
}

namespace kapro::print {

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual Variant Value(const std::string& field) const = 0;
  // The printed text: the field's display text.
  virtual std::string Text(const std::string& field) const = 0;
};

// Rows of a data set, opened when it is closed; the report moves its cursor.
class DataSetRows : public RowSource {
 public:
  explicit DataSetRows(data::DataSet& dataset) : dataset_(dataset) {}
  void First() override;
  void Next() override;
  bool Eof() const override;
  Variant Value(const std::string& field) const override;
  std::string Text(const std::string& field) const override;

 private:
  data::DataSet& dataset_;
};

}  // namespace kapro::print
