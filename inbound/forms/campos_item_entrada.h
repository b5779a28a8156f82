#pragma once
// The item form's tabs of captioned edits and search buttons, shared by its pieces.
#include <QGridLayout>
#include <string>
#include <vector>

#include "platform/data/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/layout.h"

namespace kapro::entrada::tela {

struct Campo {
  const char* Coluna;
  const char* Legenda;
  const char* Formato = nullptr;
};

// The edits of a tab in rows of `colunas` caption-and-edit pairs; each edit is named "DB_" +
// its column.
inline std::vector<ui::DBEdit*> Aba(QWidget* host, data::DataSource& ds, std::vector<Campo> campos,
                                    int colunas = 3, QWidget* extra = nullptr) {
  auto* grade = new QGridLayout;
  std::vector<ui::DBEdit*> edits;
  int i = 0;
  for (const Campo& c : campos) {
    auto* rotulo = new ui::Label(std::string("lbl") + c.Coluna, c.Legenda, host);
    auto* e = new ui::DBEdit(std::string("DB_") + c.Coluna, host);
    e->SetDataSource(&ds);
    e->SetDataField(c.Coluna);
    ui::Chars(e, 14);
    grade->addWidget(rotulo, i / colunas, 2 * (i % colunas));
    grade->addWidget(e, i / colunas, 2 * (i % colunas) + 1);
    edits.push_back(e);
    ++i;
  }
  const int linhas = (i + colunas - 1) / colunas;
  if (extra != nullptr) grade->addWidget(extra, linhas, 0, 1, 2 * colunas);
  grade->setRowStretch(linhas + 1, 1);
  grade->setColumnStretch(2 * colunas, 1);
  ui::SetLayout(host, grade);
  return edits;
}

// The search button beside the code edit `codigo`; F3 in the edit presses it.
inline ui::SpeedButton* BotaoPesquisa(QWidget* host, const char* nome, ui::DBEdit* codigo) {
  auto* b = new ui::SpeedButton(nome, "", host);
  ui::SetGlyph(b, ui::Glyph::Ellipsis);
  codigo->OnKeyDown = [b](int& key, int) {
    if (key == Qt::Key_F3 && b->isEnabled()) {
      key = 0;
      b->Click();
    }
  };
  return b;
}

}  // namespace kapro::entrada::tela
