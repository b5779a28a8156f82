#pragma once
// Root of the seventh-generation forms: the toolbar strip, Enter as Tab, and the procedures
// that set the update roles of a data set's fields.
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form5.h"
#include "framework/forms/enter_rule.h"
#include "platform/data/dataset.h"

namespace kapro {

class TCF_Global_Form7 : public TF_Global_Form5 {
 public:
  explicit TCF_Global_Form7(QWidget* owner = nullptr);

  ui::Panel* Template_Separator1;

  virtual void FormKeyPress(QWidget* sender, QChar& key);

  // Sets the provider flags of each named field to exactly `flags` and makes it not
  // required; a missing name raises the data set's error (earlier fields keep the change).
  void SetFlagField(data::DataSet& dataSet, const std::vector<std::string>& fields, unsigned flags);
  // Key fields get update, where and key; every other field loses where.
  void SetFlagKey(data::DataSet& dataSet, const std::vector<std::string>& keys);
};

}  // namespace kapro
