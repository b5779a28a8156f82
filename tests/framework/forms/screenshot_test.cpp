/*
 * Opens a detail form and a search dialog over the five test customers, checks what their grids
 * list, and saves a picture of each in the temporary directory. Both windows are modal, so the
 * checks are queued on a runner before the blocking call and end by clicking a button that closes
 * the window.
 */
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "framework/forms/C_DetailGrid5.h"
#include "framework/forms/search_dialog.h"
#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

// A customer detail form as a business form lays it out: labels, data-aware edits and a grid.
class TF_ClienteDetalhe : public TF_DetailGrid5 {
 public:
  // The edits and the grid share one data source, so all of them are bound to the same data set.
  explicit TF_ClienteDetalhe(data::DataSource* source) {
    setObjectName("F_ClienteDetalhe");
    SetCaption("Detalhe Cliente");
    auto* layout = new QVBoxLayout(Client());
    auto* fields = new QFormLayout;
    const std::pair<const char*, const char*> edits[] = {
        {"Código", "CODIGO"}, {"Nome", "NOME"}, {"UF", "UF"}};
    int n = 1;
    for (auto [label, field] : edits) {
      auto* edit = new ui::DBEdit("DBEdit" + std::to_string(n), Client());
      edit->SetDataSource(source);
      edit->SetDataField(field);
      // The increment sits in the label's name, after the edit was named, so both controls of a
      // row share a number: DBEdit1 goes with Label1, then DBEdit2 with Label2.
      fields->addRow(new ui::Label("Label" + std::to_string(n++), label, Client()), edit);
    }
    layout->addLayout(fields);
    grid = new ui::DBGrid("DBGrid1", Client());
    grid->SetDataSource(source);
    layout->addWidget(grid, 1);
  }
  ui::DBGrid* grid;
};

// A failed save is recorded by the EXPECT and the path is still returned; an ASSERT could not be
// used in a function that returns a value.
std::string Shot(QWidget* w, const std::string& name) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  EXPECT_TRUE(w->grab().save(QString::fromStdString(path)));
  return path;
}

TEST(Screenshots, DetailFormAndSearchDialogOverData) {
  EnsureQtApp();
  TestDb db;
  Clientes clientes(db.conn.get());
  data::DataSource source(&clientes.query);
  std::unique_ptr<TF_ClienteDetalhe> form(ui::CreateForm<TF_ClienteDetalhe>(&source));
  {
    // The inner scope ends this runner before the second one is created for the search dialog.
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      EXPECT_EQ(form->grid->Model()->rowCount(), 5);
      EXPECT_FALSE(Shot(form.get(), "kapro_detalhe_cliente.png").empty());
      form->B_Sair->Click();
    });
    form->AlteraRegistro(clientes.query);
  }

  std::unique_ptr<TF_PesquisaGlobal5> search(ui::CreateForm<TF_PesquisaGlobal5>(db.conn.get()));
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    EXPECT_EQ(search->DBGrid1->Model()->rowCount(), 5);
    // The search bar shows every choice whole at the size the dialog opens with.
    EXPECT_EQ(ui::CutControls(search.get()), std::vector<std::string>{});
    Shot(search.get(), "kapro_pesquisa.png");
    search->B_Cancela->Click();
  });
  search->Open({"SELECT CODIGO \"Código\", NOME \"Nome\", UF FROM KAPRO.CLIENTE_TESTE", 1, 2, 3,
                pgWordSearch, ""});
}

}  // namespace
}  // namespace kapro
