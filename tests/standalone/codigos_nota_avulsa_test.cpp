// The code fields of the manual outgoing invoice on the demo's invoice 5501: a code its table
// does not hold is refused, the field named, as the field is left and again at the save, and
// nothing of it is stored.
#include <gtest/gtest.h>

#include <string>

#include "framework/app/form_registry.h"
#include "platform/ui/modal.h"
#include "standalone/U_Nota_Avulsa.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::avulsa {
namespace {

class CodigosNotaAvulsa : public database::testing::SessaoDemoTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    SessaoDemoTest::SetUp();
  }
  std::string Guardado(const std::string& coluna) {
    return Texto("SELECT " + coluna +
                 " FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5501");
  }
};

TEST_F(CodigosNotaAvulsa, UnknownCodesAreRefusedOnLeavingAndAtTheSaveAndNothingIsStored) {
  using D = TF_Nota_Avulsa_Detalhe;
  const struct {
    ui::DBEdit* D::*edit;
    const char* coluna;
    const char* guardada;  // the invoice's column the field decides
    const char* mensagem;
  } casos[] = {
      {&D::edtCategoria, "SEQUENCIAL_CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO",
       "Categoria: código 99999 não cadastrado!"},
      {&D::edtCodigoCondicao, "CODIGO_CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
       "Condição Pagamento: código 99999 não cadastrado!"},
      {&D::edtMoeda, "CODIGO_INDICE", "CODIGO_INDICE", "Moeda: código 99999 não cadastrado!"},
      {&D::edtEspecieCobranca, "ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA",
       "Espécie Cobrança: código 99999 não cadastrado!"},
      {&D::edtTransportadora, "SEQUENCIAL_TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
       "Transportadora: código 99999 não cadastrado!"},
      {&D::edtPorto, "SEQUENCIAL_PORTO", "SEQUENCIAL_PORTO",
       "Porto Embarque: código 99999 não cadastrado!"},
  };
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<D&>(*w);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.coluna);
      const std::string antes = Guardado(c.guardada);
      const std::string lido = d.MainTable->FieldByName(c.coluna).AsString();
      teste::RecusadoAoSairEAoGravar(w, d.*c.edit, "99999", c.mensagem, dialogs,
                                     [&d] { d.Grava(); });
      EXPECT_EQ(Guardado(c.guardada), antes);
      d.MainTable->FieldByName(c.coluna).SetAsString(lido);
    }
    d.MainTable->Cancel();
    w->hide();
  });
  EXPECT_EQ(
      AbreFormRegistrado(*conn, "TF_Nota_Avulsa_Detalhe", {"SEQUENCIAL_NOTA_SAIDA=5501", "ABA=0"},
                         [](const std::string& m) { ADD_FAILURE() << m; }),
      ResultadoAbertura::Aberto);
  EXPECT_TRUE(runner.Done());
}

}  // namespace
}  // namespace kapro::avulsa
