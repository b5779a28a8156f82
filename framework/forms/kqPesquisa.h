#pragma once
// The lookup button beside an edit: a click (or F3 in the edit) opens the search dialog over
// the button's SQL and writes the chosen key into the edit; leaving the edit with a typed key
// checks it against the same SQL and shows the row's description in a label. Parameters of
// the SQL are always bound, never written into its text.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/forms/C_PesquisaGlobal_kq.h"
#include "platform/ui/controls.h"

namespace kapro {

// Position (from 1) preselects the operator of the dialog's list.
enum TOperador {
  Iniciado = 1,
  Finalizado,
  Contendo,
  Igual,
  Menor,
  MenorIgual,
  Maior,
  MaiorIgual,
  Diferente
};

class TkqPesquisa : public ui::SpeedButton {
 public:
  TkqPesquisa(const std::string& name, QWidget* parent);
  const ui::ComponentClass& Class() const override;

  struct TQuorvane {
    int PacketRecords = -1;
    db::Connection* Connection = nullptr;
    std::string MsgNotFound = "...Não Encontrado";
    ui::Edit* Return = nullptr;
    std::string SQL;
    int Result = 0;
    int Default = 1;
    TOperador Operator = Contendo;
    ui::Label* Description = nullptr;
    int ResultDesc = 0;
    int Width = 468;
    std::vector<std::pair<std::string, Variant>> Params;
  } QuorvaneOptions;
  // Writes the current values into the parameter entries.
  std::function<void(QObject* sender)> OnParam;

  // Hooks the edit's exit and F3 (keeping its own handlers).
  void SetReturn(ui::Edit* edit);
  // The lookup; the button's own click handler runs after it.
  void Lookup();
  // Shows the description of the typed key; an unknown key shows MsgNotFound.
  void BuscaDescricao();
  TF_PesquisaGlobal_kq* Dialog() const { return dialog_; }

 private:
  void Param() {
    if (OnParam) OnParam(this);
  }
  std::function<void()> ownClick_;
  TF_PesquisaGlobal_kq* dialog_ = nullptr;
};

}  // namespace kapro
