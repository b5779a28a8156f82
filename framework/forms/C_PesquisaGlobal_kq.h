#pragma once
// The search dialog of the lookup button: grid captions from the SELECT's double-quoted
// column labels; either all rows loaded and filtered locally while the user types, or the
// SQL rewritten with the search condition (value bound) in packet mode.
#include <string>
#include <utility>
#include <vector>

#include "framework/forms/search_dialog.h"

namespace kapro {

class TF_PesquisaGlobal_kq : public SearchDialogBase {
 public:
  explicit TF_PesquisaGlobal_kq(db::Connection* connection, QWidget* owner = nullptr);

  std::vector<std::string> Campos;  // the column labels, in order
  std::string Select;               // the caller's SELECT without the labels

  // Parametros: values bound to the ":name" markers of the SQL.
  Variant Open(const PesquisaArgs& args, int PacketRecord,
               const std::vector<std::pair<std::string, Variant>>& Parametros = {});
  void B_LocalizaClick() override;
  void ExtraiCampos(const std::string& sql);

 private:
  void FiltraLocal();
  int packetRecord_ = -1;
};

}  // namespace kapro
