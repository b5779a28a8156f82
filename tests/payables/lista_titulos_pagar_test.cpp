// The payable title list's own controls over the demo database: the company list and the
// status filters.
#include "tests/payables/titulos_pagar_fixture.h"

namespace kapro::titulos_pagar_teste {
namespace {

// The companies of the listed titles, in order of code.
std::set<int> EmpresasListadas(data::Query& q) {
  std::set<int> empresas;
  for (q.First(); !q.Eof(); q.Next())
    empresas.insert(static_cast<int>(q.FieldByName("CODIGO_EMPRESA").AsInteger()));
  return empresas;
}

// Closing the company list reloads the titles of the chosen company, "PagFor" as last
// searched; "<Todas>" lists every permitted company again.
TEST_F(Pagar, FecharListaDeEmpresasRecarregaOsTitulos) {
  // A second permitted company, with no title.
  conn_->ExecSQL(
      "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) SELECT USER, "
      "MAX(E.CODIGO_EMPRESA) FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA NOT IN (SELECT "
      "P.CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS P)");
  TF_Titulo_Pagar lista(*conn_);
  lista.CheckBox1->setChecked(true);
  lista.CheckBox2->setChecked(true);
  lista.CheckBox3->setChecked(true);
  lista.B_PesquisaClick();
  const std::set<int> todas = EmpresasListadas(lista.Q_TituloPagar);
  ASSERT_FALSE(todas.empty());
  const std::vector<std::string> itens = lista.Combo_Empresa->Items();
  auto escolhe = [&](const std::string& item) {
    const auto i = std::find(itens.begin(), itens.end(), item);
    ASSERT_NE(i, itens.end()) << item;
    const int indice = static_cast<int>(i - itens.begin());
    lista.Combo_Empresa->SetItemIndex(indice);
    emit lista.Combo_Empresa->activated(indice);
  };
  std::string semTitulos;
  for (const std::string& item : itens)
    if (item != "<Todas>" && !todas.count(std::stoi(item.substr(1, 3)))) semTitulos = item;
  ASSERT_FALSE(semTitulos.empty());
  lista.CheckBox4->setChecked(true);
  escolhe(semTitulos);
  EXPECT_TRUE(lista.Q_TituloPagar.IsEmpty());
  EXPECT_FALSE(lista.Filtro.RetornoPagfor);
  EXPECT_EQ(lista.Filtro.Empresa, std::stoi(semTitulos.substr(1, 3)));

  lista.CheckBox4->setChecked(false);
  escolhe("<Todas>");
  EXPECT_EQ(EmpresasListadas(lista.Q_TituloPagar), todas);
}

}  // namespace
}  // namespace kapro::titulos_pagar_teste
