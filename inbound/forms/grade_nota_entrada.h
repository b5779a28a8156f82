#pragma once
// What the inbound invoice form's pieces share: read-only grids, a refusal shown to the clerk,
// field values and edit states.
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "inbound/fechamento_nota_entrada.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

namespace kapro::entrada::tela {

[[noreturn]] inline void Recusa(const ERecusaNota& e) {
  const ui::MsgDlgType tipo = e.Tipo == TipoRecusa::Erro          ? ui::MsgDlgType::Error
                              : e.Tipo == TipoRecusa::Advertencia ? ui::MsgDlgType::Warning
                                                                  : ui::MsgDlgType::Information;
  ui::MessageDlg(e.what(), tipo, {ui::ModalResult::Ok});
  Abort();
}

inline ui::GridColumn Col(const char* campo, const char* legenda, int largura,
                          const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

inline ui::DBGrid* Grade(const std::string& nome, QWidget* pai, data::DataSource* ds,
                         std::vector<ui::GridColumn> colunas) {
  auto* g = new ui::DBGrid(nome, pai);
  g->SetReadOnly(true);
  g->SetDataSource(ds);
  g->SetColumns(std::move(colunas));
  return g;
}

inline double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

inline bool EmEdicao(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

// A search's choice into `campo` of `dados`, put in edit; false when nothing was chosen.
inline bool PoeEscolha(const Variant& codigo, data::DataSet& dados, const char* campo) {
  if (codigo.IsNullOrEmpty()) return false;
  if (!EmEdicao(dados)) dados.Edit();
  dados.FieldByName(campo).SetValue(codigo);
  return true;
}

}  // namespace kapro::entrada::tela
