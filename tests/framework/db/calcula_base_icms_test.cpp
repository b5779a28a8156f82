/*
 * Checks the ICMS base and value worked out for one item of an incoming note, and the sharing of
 * the note's discount and expenses among its items. A test fills an ArgumentosBaseICMS, and
 * CalculaBaseICMS writes its results into the same object, so each case starts from a fresh one.
 * RateiaDescontoItemEntrada then corrects a rounded share with the help of the items already
 * stored.
 */
#include "framework/db/calcula_base_icms.h"

#include <string>

#include "core/exceptions.h"
#include "tests/framework/db/fixture.h"

namespace kapro {
namespace {

class CalculaBaseICMSTest : public DatabaseTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the database that conn() gives.
    DatabaseTest::SetUp();
    conn().ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_INDICE) VALUES (1, "
        "1)");
  }
  // A taxed item of note 1, the note inserted in SetUp; a test sets just the amounts its case
  // needs.
  static ArgumentosBaseICMS Tributado() {
    ArgumentosBaseICMS a;
    a.TipoTributacao = 1;
    a.CalculaValor = 1;
    a.SequencialNota = 1;
    a.SequencialItem = 10;
    return a;
  }
};

TEST_F(CalculaBaseICMSTest, SharesAndTaxedValues) {
  ArgumentosBaseICMS a = Tributado();
  // The item is 1000 of 4000, a quarter of the note: discount 25 of 100 and expenses 10 of 40. The
  // base is 1000 - 25 + 10 = 985, and 12% of it is 118.20.
  a.ValorMercadoria = 1000;
  a.TotalNota = 4000;
  a.DescontosNota = 100;
  a.DespesasNota = 40;
  a.Aliquota = 12;
  CalculaBaseICMS(conn(), a);
  EXPECT_DOUBLE_EQ(a.DescontoItem, 25);
  EXPECT_DOUBLE_EQ(a.DespesasItem, 10);
  EXPECT_DOUBLE_EQ(a.BaseCalculo, 985);
  EXPECT_DOUBLE_EQ(a.ValorICMS, 118.2);

  struct Case {
    const char* name;
    double frete, diferimento, pauta;
    int modalidade, nao_considera;
    double base, icms;
  };
  // Freight joins the base: 1050 at 12% is 126. Deferral halves the tax to 63 and leaves the base
  // alone. The list price of 800 takes the place of the merchandise value.
  for (const Case& c : std::vector<Case>{
           {"freight", 50, 0, 0, 0, 0, 1050, 126},
           {"deferral", 50, 50, 0, 0, 0, 1050, 63},
           {"list price", 0, 0, 800, 1, 0, 800, 96},
           {"discount kept out", 0, 0, 0, 0, 1, 1000, 120},
       }) {
    SCOPED_TRACE(c.name);
    ArgumentosBaseICMS b = Tributado();
    b.ValorMercadoria = 1000;
    b.TotalNota = 4000;
    // Set for the last case alone, whose base stays 1000 instead of losing the share of 25.
    b.DescontosNota = c.nao_considera ? 100 : 0;
    b.Aliquota = 12;
    b.ValorFrete = c.frete;
    b.PercentualDiferimento = c.diferimento;
    b.ModalidadeICMS = c.modalidade;
    b.ValorPauta = c.pauta;
    b.NaoConsideraDesconto = c.nao_considera;
    CalculaBaseICMS(conn(), b);
    EXPECT_DOUBLE_EQ(b.BaseCalculo, c.base);
    EXPECT_DOUBLE_EQ(b.ValorICMS, c.icms);
  }
}

TEST_F(CalculaBaseICMSTest, UntaxedZeroMerchandiseAndPriceInclusiveTax) {
  ArgumentosBaseICMS a = Tributado();
  // An untaxed item has its rate, reduction and tax cleared even when they come in filled; the
  // base is still the merchandise value, rounded.
  a.TipoTributacao = 0;
  a.Aliquota = 12;
  a.Reducao = 10;
  a.ValorMercadoria = 100.005;
  a.ValorICMS = 5;
  CalculaBaseICMS(conn(), a);
  EXPECT_EQ(a.Aliquota, 0);
  EXPECT_EQ(a.Reducao, 0);
  EXPECT_DOUBLE_EQ(a.BaseCalculo, 100);  // 100.005 rounds to the even cent
  EXPECT_EQ(a.ValorICMS, 0);

  ArgumentosBaseICMS z = Tributado();
  z.Aliquota = 12;
  CalculaBaseICMS(conn(), z);
  EXPECT_EQ(z.BaseCalculo, 0);

  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_PAIS_EMPRESA = 5860, MOEDA_NACIONAL = 1");
  ArgumentosBaseICMS p = Tributado();
  // Under this configuration the tax is inside the amount given as base: 110000 at 10% splits into
  // 110000 / 1.1 = 100000 and 10000 of tax.
  p.BaseCalculo = 110000;
  p.Aliquota = 10;
  CalculaBaseICMS(conn(), p);
  EXPECT_DOUBLE_EQ(p.ValorICMS, 10000);
  EXPECT_DOUBLE_EQ(p.BaseCalculo, 100000);

  // A zero total gives no share of the discount or the expenses.
  ArgumentosBaseICMS zero = Tributado();
  zero.DescontosNota = 10;
  zero.DespesasNota = 5;
  zero.ValorMercadoria = 10;
  zero.TotalNota = 0;
  EXPECT_NO_THROW(CalculaBaseICMS(conn(), zero));
  EXPECT_EQ(zero.DescontoItem, 0);
  EXPECT_EQ(zero.DespesasItem, 0);
}

TEST_F(CalculaBaseICMSTest, RemaindersGoToTheLargestItem) {
  for (const char* linha :
       {"10, 1, 500, 0, 0", "11, 1, 300, 33.33, 3.33", "12, 1, 200, 33.33, 3.33"})
    conn().ExecSQL(std::string("INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, "
                               "SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL, DESCONTO_NOTA, "
                               "DESPESAS_ACESSORIAS) VALUES (") +
                   linha + ")");
  double desconto = 33.33, despesas = 3.33;
  // The other two items hold 33.33 each, so item 10, the largest, takes what is left of the 100:
  // 33.34. The expenses work alike: 10 - 6.66 = 3.34.
  RateiaDescontoItemEntrada(conn(), desconto, despesas, 500, 100, 10, 10, 1);
  EXPECT_DOUBLE_EQ(desconto, 33.34);
  EXPECT_DOUBLE_EQ(despesas, 3.34);
  desconto = 33.33;
  despesas = 3.33;
  RateiaDescontoItemEntrada(conn(), desconto, despesas, 300, 100, 10, 11, 1);
  EXPECT_DOUBLE_EQ(desconto, 33.33);  // not the largest item
}

}  // namespace
}  // namespace kapro
