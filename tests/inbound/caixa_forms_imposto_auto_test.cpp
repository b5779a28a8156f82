// The import form's entry-tax mode follows its entry date, offscreen over the demo data.
#include <gtest/gtest.h>

#include <string>

#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "tests/inbound/caixa_forms_fixture.h"

namespace kapro {
namespace {

std::string Itens(data::MemTable& t) {
  std::string r;
  for (t.First(); !t.Eof(); t.Next())
    r += t.FieldByName("ProdutoDe").AsString() + ">" + t.FieldByName("ProdutoPara").AsString() +
         "|" + t.FieldByName("IcmsPara").AsString() + "\n";
  t.First();
  return r;
}

// Rules from 19/12/2026 18:00 on, counted by whole days: the items mapped by the category on
// the 18th stay as they are when the date crosses the start, while the rules button follows
// the date each time it changes.
TEST_F(CaixaForms, DataDeEntradaDecideOModoDosImpostosSemRemapearOsItens) {
  conn_->ExecSQL(
      "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('19/12/2026 18:00', "
      "'DD/MM/YYYY HH24:MI')");
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  CarregaNFeDemo(f);
  f.edt_CategoriaEntradaExit();
  const std::string mapeados = Itens(f.RxMemoryData);
  ASSERT_FALSE(mapeados.empty());
  EXPECT_FALSE(f.btnVisualizaRegrasImpostos->isVisibleTo(&f));
  const struct {
    const char* data;
    bool automatico;
  } casos[] = {{"19/12/2026", true}, {"18/12/2026", false}, {"20/12/2026", true}, {"", false}};
  for (const auto& c : casos) {
    f.edt_Data->setText(c.data);
    EXPECT_EQ(f.btnVisualizaRegrasImpostos->isVisibleTo(&f), c.automatico) << c.data;
    EXPECT_EQ(Itens(f.RxMemoryData), mapeados) << c.data;
  }
}

}  // namespace
}  // namespace kapro
