/*
 * Adds key handling to the tool bar form and offers two helpers that set the update flags of a
 * data set's fields. The helpers keep no state in the form, so they work on whatever data set is
 * passed.
 */
#include "framework/forms/C_Global_Form7.h"

#include <algorithm>

#include "platform/data/field.h"

namespace kapro {

TCF_Global_Form7::TCF_Global_Form7(QWidget* owner) : TF_Global_Form5(owner) {
  setObjectName("CF_Global_Form7");
  Template_Separator1 = new ui::Panel("Template_Separator1", ToolBar1);
  ToolBar1->AddControl(Template_Separator1, 4);
  KeyPreview = true;
  // The lambda calls the virtual FormKeyPress, so a descendant's override is reached without
  // assigning OnKeyPress again.
  OnKeyPress = [this](QWidget* sender, QChar& key) { FormKeyPress(sender, key); };
}

void TCF_Global_Form7::FormKeyPress(QWidget* sender, QChar& key) {
  ApplyEnterRule(*this, sender, key, kEnterGrids);
}

void TCF_Global_Form7::SetFlagField(data::DataSet& dataSet, const std::vector<std::string>& fields,
                                    unsigned flags) {
  for (const std::string& name : fields) {
    data::Field& field = dataSet.FieldByName(name);
    field.ProviderFlags = flags;
    field.Required = false;
  }
}

void TCF_Global_Form7::SetFlagKey(data::DataSet& dataSet, const std::vector<std::string>& keys) {
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    data::Field& field = dataSet.Fields(i);
    // The name must match exactly, including case. A field outside the list that had update and
    // where keeps update alone.
    if (std::find(keys.begin(), keys.end(), field.FieldName()) != keys.end()) {
      field.ProviderFlags = data::pfInUpdate | data::pfInWhere | data::pfInKey;
    } else {
      field.ProviderFlags &= ~static_cast<unsigned>(data::pfInWhere);
    }
  }
}

}  // namespace kapro
