#pragma once
// A desk's code-field table: its form opened through the form registry, and in each case a code
// its table lacks typed into a field of the form's row and left, then the save, refused; the
// stored row kept as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/form_registry.h"
#include "platform/data/query.h"
#include "platform/ui/modal.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::teste {

// The demo session of a desk's code-field table, whose cases are checked against one stored row
// (`linha`: "TABLE WHERE condition").
class TabelaDeCodigos : public database::testing::SessaoDemoTest {
 protected:
  explicit TabelaDeCodigos(std::string linha) : linha_(std::move(linha)) {}
  void SetUp() override {
    EnsureQtApp();
    SessaoDemoTest::SetUp();
  }
  // What the stored row holds in `coluna`, "" for null.
  std::string Guardado(const std::string& coluna) {
    return Texto("SELECT " + coluna + " FROM " + linha_);
  }

 private:
  std::string linha_;
};

// `codigo` typed into `edit` and left, then `grava`: refused as RecusadoAoSairEAoGravar checks,
// or, with `propria` (the exit's own words, "" when not checked), as RecusadoNaGravacao does;
// what `guardado` reads of the stored row unchanged.
inline void RecusadoSemGravar(QWidget* janela, ui::DBEdit* edit, const char* codigo,
                              const char* propria, const std::string& mensagem,
                              const ui::RecordingDialogs& dialogs,
                              const std::function<void()>& grava,
                              const std::function<std::string()>& guardado) {
  ASSERT_NE(edit, nullptr);
  const std::string antes = guardado();
  if (propria == nullptr) {
    RecusadoAoSairEAoGravar(janela, edit, codigo, mensagem, dialogs, grava);
  } else {
    RecusadoNaGravacao(janela, edit, codigo, propria, mensagem, dialogs, grava);
  }
  EXPECT_EQ(guardado(), antes);
}

// As above for the field `campo` of `tabela`, the field given back the value it had; `nome`, the
// field that shows the name of the code beside it, cleared by the refusal.
inline void RecusadoSemGravar(QWidget* janela, ui::DBEdit* edit, data::Query& tabela,
                              const std::string& campo, const char* codigo, const char* propria,
                              const std::string& mensagem, const ui::RecordingDialogs& dialogs,
                              const std::function<void()>& grava,
                              const std::function<std::string()>& guardado,
                              const char* nome = nullptr) {
  const std::string lido = tabela.FieldByName(campo).AsString();
  if (nome != nullptr) {
    if (tabela.State() == data::DataSetState::Browse) tabela.Edit();
    tabela.FieldByName(nome).SetAsString("ANTERIOR");
  }
  RecusadoSemGravar(janela, edit, codigo, propria, mensagem, dialogs, grava, guardado);
  if (nome != nullptr) {
    EXPECT_TRUE(tabela.FieldByName(nome).IsNull()) << nome;
  }
  tabela.FieldByName(campo).SetAsString(lido);
}

// A code edit of a `Form`, the column it writes and the refusal of a code its table lacks.
template <class Form>
struct CodigoSemCadastro {
  ui::DBEdit* Form::*edit;
  const char* coluna;
  const char* mensagem;
  const char* nome = nullptr;  // shown beside the field, cleared by the refusal
};

// Each of `casos` through RecusadoSemGravar with code 99999 on the form's MainTable: its column
// stored as it was (`guardado`), then given back to the form by `restaura`.
template <class Form, std::size_t N>
inline void RecusaCodigosSemCadastro(QWidget* janela, Form& form,
                                     const CodigoSemCadastro<Form> (&casos)[N],
                                     const ui::RecordingDialogs& dialogs,
                                     const std::function<void()>& grava,
                                     const std::function<std::string(const char*)>& guardado,
                                     const std::function<void(const char*)>& restaura) {
  for (const CodigoSemCadastro<Form>& c : casos) {
    SCOPED_TRACE(c.coluna);
    if (c.nome != nullptr) {
      if (form.MainTable->State() == data::DataSetState::Browse) form.MainTable->Edit();
      form.MainTable->FieldByName(c.nome).SetAsString("ANTERIOR");
    }
    RecusadoSemGravar(janela, form.*c.edit, "99999", nullptr, c.mensagem, dialogs, grava,
                      [&] { return guardado(c.coluna); });
    if (c.nome != nullptr) {
      EXPECT_TRUE(form.MainTable->FieldByName(c.nome).IsNull()) << c.nome;
    }
    restaura(c.coluna);
  }
}

// The registered form `classe` opened with `argumentos` as its desk opens it, `runner` walking
// it through every step.
inline void AbrePeloRegistro(db::Connection& conn, const std::string& classe,
                             const std::vector<std::string>& argumentos,
                             const ui::ModalRunner& runner) {
  EXPECT_EQ(AbreFormRegistrado(conn, classe, argumentos,
                               [](const std::string& m) { ADD_FAILURE() << m; }),
            ResultadoAbertura::Aberto);
  EXPECT_TRUE(runner.Done());
}

}  // namespace kapro::teste
