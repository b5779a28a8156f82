// The total of demo import invoice 95006 (products 27.350,00 and accessory expenses 1.850,00:
// 29.200,00): a freight of 100,00 makes it 29.300,00, unless its category imports under the
// CAT 108/2013 rule, which keeps the total the invoice was given.
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

TEST_F(NotaEntrada, TotalDaImportacaoCat108) {
  for (const auto& [cat108, total] : {std::pair{0, 29300.0}, {1, 29200.0}}) {
    SCOPED_TRACE(cat108);
    Exec(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET PORTARIA_CAT108_2013 = :C WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 9504",
        {Variant(cat108)});
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95006);
    data::DataSet& n = lista_->Q_Nota_Entrada;
    if (n.State() == data::DataSetState::Browse) n.Edit();
    n.FieldByName("FRETE").SetAsFloat(100);
    d.Valor_Total();
    EXPECT_DOUBLE_EQ(n.FieldByName("VALOR_TOTAL").AsFloat(), total);
    n.Cancel();
  }
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
