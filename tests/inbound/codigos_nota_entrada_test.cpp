// The header code fields of the inbound invoice detail on the demo's invoice 95001: a code its
// table does not hold is refused, the field named, as the field is left and again at the save,
// and nothing of it is stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/exceptions.h"
#include "framework/app/form_registry.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

class CodigosNotaEntrada : public database::testing::SessaoDemoTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    SessaoDemoTest::SetUp();
  }
  std::string Guardado(const std::string& coluna) {
    return Texto("SELECT " + coluna +
                 " FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  }
};

TEST_F(CodigosNotaEntrada, UnknownCodesAreRefusedOnLeavingAndAtTheSaveAndNothingIsStored) {
  using D = TF_Nota_Entrada_Detalhe_Novo;
  const struct {
    const char* controle;
    const char* coluna;
    const char* mensagem;
  } casos[] = {
      {"DBEdit5", "CODIGO_EMPRESA", "Empresa: código 999 não cadastrado!"},
      {"DBEdit1", "CODIGO_FORNECEDOR", "Fornecedor: código 999 não cadastrado!"},
      {"DBEdit_Cliente", "CODIGO_CLIENTE", "Cliente: código 999 não cadastrado!"},
      {"DBEdit28", "SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria: código 999 não cadastrado!"},
      {"DBEdit31", "CODIGO_INDICE", "Moeda: código 999 não cadastrado!"},
      {"DBEdit_Transp", "SEQUENCIAL_TRANSPORTADORA", "Transportadora: código 999 não cadastrado!"},
  };
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<D&>(*w);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.controle);
      const std::string antes = Guardado(c.coluna);
      auto* edit = d.findChild<ui::DBEdit*>(c.controle);
      ASSERT_NE(edit, nullptr);
      teste::RecusadoAoSairEAoGravar(w, edit, "999", c.mensagem, dialogs, [&d] { d.Grava(); });
      EXPECT_EQ(Guardado(c.coluna), antes);
      d.MainTable->FieldByName(c.coluna).SetAsString(antes);
    }
    d.MainTable->Cancel();
    w->hide();
  });
  EXPECT_EQ(AbreFormRegistrado(*conn, "TF_Nota_Entrada_Detalhe_Novo",
                               {"SEQUENCIAL_NOTA_ENTRADA=95001", "ABA=0"},
                               [](const std::string& m) { ADD_FAILURE() << m; }),
            ResultadoAbertura::Aberto);
  EXPECT_TRUE(runner.Done());
}

// Tab follows the screen: down the header's first column, then the second.
TEST_F(CodigosNotaEntrada, TabFollowsTheOrderOnTheScreen) {
  const char* ordem[] = {"DBEdit5",       "DBDateEdit1",
                         "DBEdit1",       "DBEdit_Cliente",
                         "DBEdit28",      "DBEdit_ChaveAcessoNFe",
                         "DBEdit31",      "DBEdtModeloDocumento",
                         "DBEdit2",       "DBEdit3",
                         "dbDataEmissao", "DBEdit_UF",
                         "DBEdit4",       "DBEdit25"};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
      QWidget* proximo = teste::ProximaEdicao(w->findChild<ui::DBEdit*>(ordem[i]));
      ASSERT_NE(proximo, nullptr) << ordem[i];
      EXPECT_EQ(proximo->objectName().toStdString(), ordem[i + 1]) << "after " << ordem[i];
    }
    w->hide();
  });
  EXPECT_EQ(AbreFormRegistrado(*conn, "TF_Nota_Entrada_Detalhe_Novo",
                               {"SEQUENCIAL_NOTA_ENTRADA=95001", "ABA=0"},
                               [](const std::string& m) { ADD_FAILURE() << m; }),
            ResultadoAbertura::Aberto);
  EXPECT_TRUE(runner.Done());
}

}  // namespace
}  // namespace kapro
