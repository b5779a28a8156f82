/*
 * Lets the user pick a key in a search dialog or type it and have it checked. SetReturn hooks the
 * edit: F3 leads to Lookup and leaving it to BuscaDescricao, which Lookup also calls to fill the
 * label after a choice. Both refresh the parameters through OnParam before using the SQL. Result
 * and ResultDesc are column positions counted from 1.
 */
#include "framework/forms/kqPesquisa.h"

#include "platform/data/query.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {
const ui::ComponentClass kTkqPesquisa{"TkqPesquisa", &ui::cls::TSpeedButton};
}

TkqPesquisa::TkqPesquisa(const std::string& name, QWidget* parent)
    : ui::SpeedButton(name, "", parent) {
  ui::SetGlyph(this, ui::Glyph::Search);
  // Drops the existing click connections so that a click runs Lookup, which itself calls OnClick
  // at its end; F3 thus triggers OnClick too.
  disconnect(this, &QToolButton::clicked, nullptr, nullptr);
  connect(this, &QToolButton::clicked, this,
          [this] { ui::RunUserAction(this, [this] { Lookup(); }); });
}

const ui::ComponentClass& TkqPesquisa::Class() const {
  return kTkqPesquisa;
}

void TkqPesquisa::SetReturn(ui::Edit* edit) {
  QuorvaneOptions.Return = edit;
  std::function<void()> ownExit = edit->OnExit;
  edit->OnExit = [this, edit, ownExit] {
    if (edit->Text().empty()) return;
    BuscaDescricao();
    if (ownExit) ownExit();
  };
  std::function<void(int&, int)> ownKey = edit->OnKeyDown;
  edit->OnKeyDown = [this, ownKey](int& key, int modifiers) {
    // The edit's own handler goes first and can change the key, in which case F3 opens nothing.
    if (ownKey) ownKey(key, modifiers);
    if (key == Qt::Key_F3) {
      key = 0;
      Lookup();
    }
  };
}

void TkqPesquisa::Lookup() {
  TQuorvane& o = QuorvaneOptions;
  Param();
  dialog_ = ui::CreateForm<TF_PesquisaGlobal_kq>(o.Connection, window());
  dialog_->resize(o.Width, dialog_->height());
  PesquisaArgs args{o.SQL, o.Result, o.Default, o.Operator, pgWordSearch, ""};
  const Variant chosen = dialog_->Open(args, o.PacketRecords, o.Params);
  // A null value means that nothing was chosen and leaves the edit as it was.
  if (!chosen.IsNull() && o.Return != nullptr) {
    // A data-aware edit takes the value through its link, a plain one as text.
    if (auto* bound = dynamic_cast<ui::DBEdit*>(o.Return)) {
      bound->Link.Write(chosen);
    } else {
      o.Return->SetText(chosen.AsString());
    }
    if (o.Description != nullptr && o.ResultDesc > 0) BuscaDescricao();
    o.Return->setFocus();
  }
  if (OnClick) OnClick();
}

void TkqPesquisa::BuscaDescricao() {
  TQuorvane& o = QuorvaneOptions;
  Param();
  data::Query q(o.Connection);
  // The condition 1 = 0 yields no rows but still the columns, which is how the key column's name
  // is found. With "SELECT ID, NOME FROM T" and Result 1 the name is ID, and the second query
  // filters on "ID" = :campo.
  q.SQL.SetText("SELECT * FROM (" + o.SQL + ") WHERE 1 = 0");
  for (const auto& [name, value] : o.Params) {
    // Entries of Params that the SQL does not mention are skipped.
    if (data::Param* p = q.GetParams().FindParam(name)) p->SetValue(value);
  }
  q.Open();
  const std::string key = q.Fields(o.Result - 1).FieldName();
  q.SQL.SetText("SELECT * FROM (" + o.SQL + ") WHERE \"" + key + "\" = :campo");
  for (const auto& [name, value] : o.Params) {
    if (data::Param* p = q.GetParams().FindParam(name)) p->SetValue(value);
  }
  q.ParamByName("campo").SetAsString(o.Return->Text());
  q.Open();
  if (!q.IsEmpty()) {
    if (o.Description != nullptr) {
      // A ResultDesc of 2 reads Fields(1), so it must be at least 1 whenever a label is set.
      o.Description->setText(QString::fromStdString(q.Fields(o.ResultDesc - 1).AsString()));
    }
    return;
  }
  ui::MessageDlg(o.MsgNotFound, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  if (o.Description != nullptr) o.Description->setText(QString::fromStdString(o.MsgNotFound));
  o.Return->setFocus();
}

}  // namespace kapro
