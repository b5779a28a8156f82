#pragma once
// What the pages of the payment modality form are built from: the banks' payment-form and
// service lists and the small control helpers every page uses.
#include <QGridLayout>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/variant.h"
#include "platform/data/data_source.h"
#include "platform/data/field.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro::modalidade {

using Forma = std::pair<const char*, const char*>;  // code, name in the bank's list

// The payment-form lists of the banks' pages.
extern const std::vector<Forma> kFormasBB;
extern const std::vector<Forma> kFormasSantander;
extern const std::vector<Forma> kFormasBradesco;
extern const std::vector<Forma> kFormasCnab240;
extern const std::vector<Forma> kFormasItau;
extern const std::vector<Forma> kFormasReal;
extern const std::vector<Forma> kFormasUnibanco;
extern const std::vector<Forma> kFormasCitibank;
extern const std::vector<Forma> kFormasHSBC;

// The payment purposes and service types of the pages, each with its stored values.
extern const std::vector<std::string> kServicosCnab240;
extern const std::vector<std::string> kValoresServicosCnab240;
extern const std::vector<std::string> kServicosItau;
extern const std::vector<std::string> kValoresServicosItau;
extern const std::vector<std::string> kServicosSantander;
extern const std::vector<std::string> kValoresServicosSantander;
extern const std::vector<std::string> kServicosTitulo;
extern const std::vector<std::string> kValoresServicosTitulo;

// The controls of a kind inside `pai` (the kit's controls carry no meta-object of their own).
template <class T>
std::vector<T*> Controles(QWidget* pai) {
  std::vector<T*> r;
  for (QWidget* w : pai->findChildren<QWidget*>())
    if (auto* c = dynamic_cast<T*>(w)) r.push_back(c);
  return r;
}

// The name of the bank `codigo` ("" for none).
std::string NomeBanco(db::Connection& conn, const Variant& codigo);
// The stored value of a choice's item ("" for none).
std::string ValorDoGrupo(const ui::DBRadioGroup* grupo);
std::string Texto(const data::Field& f);
double Numero(const data::Field& f);
// A data-bound group stores the clicked item in its own click handler: `depois` runs after it.
void AposClique(ui::RadioGroup* grupo, std::function<void()> depois);
void MostraAba(ui::PageControl* pc, QWidget* aba, bool visivel);
ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo, int largura);
// A choice group's items laid out in `colunas` columns, row by row.
void EmColunas(ui::RadioGroup* grupo, int colunas);
// A choice bound to `campo`, its items in `colunas` columns.
ui::DBRadioGroup* Grupo(const std::string& nome, const std::string& legenda, QWidget* pai,
                        data::DataSource* ds, const char* campo,
                        const std::vector<std::string>& itens,
                        const std::vector<std::string>& valores, int colunas);
// Rows of a whole line added at the end of a page's table; a stretching empty last row stays
// last.
void Acrescenta(QWidget* pagina, std::initializer_list<QWidget*> controles);

// A caption-and-controls table built line by line.
struct Grade {
  explicit Grade(QWidget* host);
  void Linha(const std::string& nome, const std::string& legenda,
             std::initializer_list<QWidget*> controles);
  void Inteira(QWidget* w) { g->addWidget(w, linha++, 0, 1, 2); }
  void Fim() { g->setRowStretch(linha, 1); }
  QGridLayout* g;
  int linha = 0;
};

}  // namespace kapro::modalidade
