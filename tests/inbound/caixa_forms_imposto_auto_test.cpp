// The import form's header as it is typed, offscreen over the demo data: the entry-tax mode
// follows the entry date, and the warning to fill the header follows the date and category.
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

// The warning to fill the header follows the entry date and the category as they are typed:
// it stays while either is missing or the category is no whole number other than 0.
TEST_F(CaixaForms, AvisoDePreenchimentoSegueADataEACategoria) {
  TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(*conn_);
  CarregaNfe4567(f);
  const struct {
    const char* data;
    const char* categoria;
    bool aviso;
  } casos[] = {{"18/12/2026", "", true},     {"18/12/2026", "9501", false},
               {"", "9501", true},           {"18/12/2026", "0", true},
               {"18/12/2026", "95a1", true}, {"18/12/2026", "00", true}};
  for (const auto& c : casos) {
    f.edt_Data->setText(c.data);
    f.edt_CategoriaEntrada->setText(c.categoria);
    EXPECT_EQ(f.lbPreenchimento->isVisibleTo(&f), c.aviso) << c.data << "|" << c.categoria;
  }
}

}  // namespace
}  // namespace kapro
