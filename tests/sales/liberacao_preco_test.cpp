// The price releases' ranges, condition admission and save checks over the order entry demo.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "core/textfile.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_LiberacaoPreco.h"
#include "sales/U_LiberacaoPrecoDetalhe.h"
#include "sales/liberacao/liberacao_regras.h"
#include "tests/sales/base_digitacao.h"

namespace kapro::teste {
namespace {

using namespace kapro::liberacao;

TEST(FaixaLiberacao, TheFirstHoldingRangeAcceptsAndThePermissionDecidesTheRest) {
  // Each range is a minimum, a maximum and a kind: P measures the discount as a percentage of the
  // previous price, V as an amount.
  const std::vector<Faixa> percentuais = {{0, 5, "P"}, {5, 10, "P"}};
  const std::vector<Faixa> valor = {{0, 2, "V"}};
  struct Caso {
    const char* nome;
    std::vector<Faixa> faixas;
    bool permissao;
    double anterior, liberado;
    Alcada esperado;
    const char* mensagem;
  };
  // Limits are inclusive: from 100 to 95 is 5% and to 90 is 10%, both inside. In the amount cases
  // 10 - 8.004 = 1.996 fits under 2, while 10 - 7.5 = 2.5 does not, and that message quotes the
  // released price instead of the discount. Permission turns a refusal into Fora, never into
  // Dentro, so the caller can still tell that the ranges were passed. A user without ranges gets a
  // different text.
  const Caso casos[] = {
      {"5% no limite da primeira", percentuais, false, 100, 95, Alcada::Dentro, ""},
      {"10% no limite da segunda", percentuais, false, 100, 90, Alcada::Dentro, ""},
      {"12% com permissao", percentuais, true, 100, 88, Alcada::Fora, ""},
      {"12,5% sem permissao", percentuais, false, 100, 87.5, Alcada::Recusada,
       "Usuário não tem permissão de liberação de preço de 12,5%"},
      {"valor arredondado dentro", valor, false, 10, 8.004, Alcada::Dentro, ""},
      {"valor mostra o preco liberado", valor, false, 10, 7.5, Alcada::Recusada,
       "Usuário não tem permissão de liberação de preço de R$ 7,5000"},
      {"sem faixas sem permissao",
       {},
       false,
       10,
       9,
       Alcada::Recusada,
       "Usuário não tem permissão para liberação de preço."},
      {"sem faixas com permissao", {}, true, 10, 9, Alcada::Fora, ""},
  };
  for (const Caso& c : casos) {
    const ResultadoFaixa r = AvaliaFaixas(c.faixas, c.permissao, c.anterior, c.liberado);
    EXPECT_EQ(r.Resultado, c.esperado) << c.nome;
    EXPECT_EQ(r.Mensagem, c.mensagem) << c.nome;
  }
}

TEST(PrecoLiberacao, TheBandOfTheQuantityAndTheConditionsTerms) {
  LinhaVariacao banda;
  banda.Preco = 100;
  banda.PermiteDesconto = 1;
  banda.Desconto = 10;
  banda.VariacaoUnidadeVendida = 1;
  // These are the upper limits of the first two bands. The others stay empty, which means that no
  // further band is bounded.
  banda.Faixa[0] = Variant(10.0);
  banda.Faixa[1] = Variant(20.0);
  // Giving each band a different value lets the price reveal which band was chosen: 100 less the
  // 10% discount is 90, so 91 means the first band and 96 the sixth.
  for (int i = 0; i < 6; ++i) banda.ValorFaixa[i] = i + 1;
  // The order of the copies matters: simples takes over the whole band setup and only switches it
  // off, and condicao builds on that. Neither band values nor the discount should then reach their
  // prices.
  LinhaVariacao simples = banda;
  simples.VariacaoUnidadeVendida = 0;
  LinhaVariacao condicao = simples;
  condicao.Acrescimo = 3.333;
  condicao.LimiteDesconto = 1.005;
  condicao.Precisao = 1;
  struct Caso {
    const char* nome;
    // A reference, so each case reads the local line itself and those lines must outlive the
    // table.
    const LinhaVariacao& linha;
    double quantidade, preco;
  };
  // Quantity 10 equals the first limit and still belongs to that band. Quantity 500 is past the
  // limit of 20, but with no third limit it keeps the second value: 90 + 2 = 92. In the last case
  // one decimal of precision turns 3.333 into 3.3 and 1.005 into 1.0, so 100 becomes 102.3.
  const Caso casos[] = {
      {"faixa 1 ate o limite", banda, 10, 91},
      {"faixa 2", banda, 15, 92},
      // Band 3 is the last: FAIXA3 is empty.
      {"sem faixa 3 a quantidade cabe na 2", banda, 500, 92},
      {"tabela sem faixas usa o preco sem desconto", simples, 15, 100},
      {"acrescimo e limite arredondados", condicao, 0, 100 + 3.3 - 1.0},
  };
  for (const Caso& c : casos)
    EXPECT_NEAR(PrecoDaLinha(c.linha, c.quantidade), c.preco, 1e-9) << c.nome;
  // A sixth band when every band is bounded and the quantity passes them all.
  LinhaVariacao seis = banda;
  // Limits become 10, 20 and so on up to 60. Quantity 45 fits under 50, the fifth, giving 95; 55
  // fits under 60; 65 is past every limit and stays in the sixth.
  for (int i = 0; i < 6; ++i) seis.Faixa[i] = Variant(10.0 * (i + 1));
  EXPECT_NEAR(PrecoDaLinha(seis, 55), 96, 1e-9);
  EXPECT_NEAR(PrecoDaLinha(seis, 65), 96, 1e-9);
  EXPECT_NEAR(PrecoDaLinha(seis, 45), 95, 1e-9);
}

class LiberacaoPrecoTest : public BaseDigitacao {
 protected:
  // A release of customer 3901 by representative 391 on table 101 (type CA) with its condition.
  Liberacao Nova() {
    // The base release passes all the checks, so a test can break one field and know what caused
    // the refusal.
    Liberacao r;
    r.CodigoEmpresa = Variant(1.0);
    r.CodigoEntidadeCliente = Variant(3901.0);
    r.CodigoCliente = Variant(3901.0);
    r.CodigoEntidadeRepresentante = Variant(391.0);
    r.SequencialProduto = Variant(3901.0);
    r.NumeroTabela = "101";
    r.SequencialTabela = Variant(391.0);
    r.SequencialCondicao = Variant(391.0);
    // Equal prices mean no discount, which keeps the range check out of the way until a test
    // changes one of them.
    r.PrecoAnterior = 69.9;
    r.PrecoLiberado = Variant(69.9);
    return r;
  }
  void FaixaDoUsuario(double minimo, double maximo) {
    // The counter is static, so ids keep growing across the tests of one run and no two calls ever
    // insert the same one.
    static int id = 0;
    ++id;
    conn->ExecSQL("INSERT INTO KAPRO_VEN.FAIXA_LIBERACAO_PRECO VALUES (" + std::to_string(id) +
                  ", " + std::to_string(minimo) + ", " + std::to_string(maximo) + ", 'P')");
    // The user name is stored with blanks around it while the session's user is DEMO. The range
    // therefore applies only if the lookup ignores those blanks.
    conn->ExecSQL("INSERT INTO KAPRO_VEN.FAIXA_LIBERACAO_PRECO_USER VALUES (" + std::to_string(id) +
                  ", ' DEMO ')");
  }
  // Sets whether the demo user may release prices beyond the ranges: 1 allows it and 0 does not.
  void Permissao(int valor) {
    conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = " +
                  std::to_string(valor) + " WHERE USERNAME = 'DEMO'");
  }
};

TEST_F(LiberacaoPrecoTest, ConditionAdmissionFollowsTheTablesPriceType) {
  const Variant cliente(3901.0);
  // Table 101 (CA) lists conditions 391 and 392; 393 belongs to the situation only.
  EXPECT_TRUE(CondicaoAdmitida(*conn, cliente, Variant(391.0), Variant(391.0)));
  EXPECT_FALSE(CondicaoAdmitida(*conn, cliente, Variant(391.0), Variant(393.0)));
  // Table 102 (UN) takes any condition of the situation, and none outside it.
  EXPECT_TRUE(CondicaoAdmitida(*conn, cliente, Variant(392.0), Variant(393.0)));
  EXPECT_FALSE(CondicaoAdmitida(*conn, cliente, Variant(392.0), Variant(9999.0)));
  // A CO table needs an item price carrying the condition.
  conn->ExecSQL("UPDATE KAPRO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CO' WHERE NUMERO_TABELA = '101'");
  // The same table and condition were admitted at the start of the test. Under type CO the
  // condition list of the table no longer counts.
  EXPECT_FALSE(CondicaoAdmitida(*conn, cliente, Variant(391.0), Variant(391.0)));
  // Puts the condition on one product's price only. That is enough for the table to admit it,
  // since the check receives no product.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PRECO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 391 "
      "WHERE SEQUENCIAL_TABELA_PRECO = 391 AND SEQUENCIAL_PRODUTO = 3901");
  EXPECT_TRUE(CondicaoAdmitida(*conn, cliente, Variant(391.0), Variant(391.0)));
}

TEST_F(LiberacaoPrecoTest, SaveChecksRefuseInTheirOrder) {
  struct Caso {
    const char* nome;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*muda)(Liberacao&);
    const char* mensagem;
    bool erro;
    Foco foco;
  };
  // Each case spoils one field of a valid release. Foco tells which field the form should go to,
  // and Erro separates the two kinds of refusal. The last case lowers 69.9 to 60, about 14%, with
  // no range stored for the user, so it gets the text for users without ranges.
  const Caso casos[] = {
      {"sem produto", [](Liberacao& r) { r.SequencialProduto = Variant(); },
       "Não foi informado o produto. Por favor, verifique!", true, Foco::Produto},
      {"sem preco liberado", [](Liberacao& r) { r.PrecoLiberado = Variant(); },
       "Não foi informado o Preço Liberado. Por favor, verifique!", true, Foco::PrecoLiberado},
      {"tabela inexistente", [](Liberacao& r) { r.NumeroTabela = "999"; },
       "Tabela de Preço não existente ou não permitida para a empresa selecionada! ", true,
       Foco::Nenhum},
      {"condicao nao admitida", [](Liberacao& r) { r.SequencialCondicao = Variant(393.0); },
       "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", false,
       Foco::Nenhum},
      {"quantidade prevista", [](Liberacao& r) { r.VariacaoUnidadeVendida = 1; },
       "A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor "
       "verifique.",
       true, Foco::Nenhum},
      {"sem faixa nem permissao", [](Liberacao& r) { r.PrecoLiberado = Variant(60.0); },
       "Usuário não tem permissão para liberação de preço.", false, Foco::Nenhum},
  };
  for (const Caso& c : casos) {
    // A new release for every case, because the validation writes into the one it receives and a
    // change would leak into the next case.
    Liberacao r = Nova();
    c.muda(r);
    const std::optional<Recusa> recusa = ValidaLiberacao(*conn, r);
    // Stops the test when nothing was refused, as the lines below read through the optional.
    ASSERT_TRUE(recusa) << c.nome;
    EXPECT_EQ(recusa->Mensagem, c.mensagem) << c.nome;
    EXPECT_EQ(recusa->Erro, c.erro) << c.nome;
    EXPECT_EQ(recusa->Campo, c.foco) << c.nome;
  }
  // Inactive customer and representative entities come first.
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE IN (3901, 391)");
  // Both entities are now inactive, so the customer's message coming back shows that the customer
  // is checked before the representative.
  Liberacao r = Nova();
  EXPECT_EQ(ValidaLiberacao(*conn, r)->Mensagem,
            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ");
  // With no customer entity to find, that check passes and the representative's own is reached.
  r.CodigoEntidadeCliente = Variant(0.0);
  EXPECT_EQ(ValidaLiberacao(*conn, r)->Mensagem,
            "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ");
}

TEST_F(LiberacaoPrecoTest, ADiscountWithinARangeSkipsTheLaterChecks) {
  FaixaDoUsuario(0, 5);
  Liberacao r = Nova();
  // From 100 to 96 is 4%, inside the range of 0 to 5.
  r.PrecoAnterior = 100;
  r.PrecoLiberado = Variant(96.0);
  r.NumeroTabela = "999";  // would be refused after the range check
  // Preset to 1 to show that an accepted release has the flag cleared and does not keep an earlier
  // value.
  r.LiberadoForaAlcada = 1;
  EXPECT_FALSE(ValidaLiberacao(*conn, r));
  EXPECT_EQ(r.LiberadoForaAlcada, 0);
  // Accepting through a range also records who released the price.
  EXPECT_EQ(r.Usuario, "DEMO");
}

TEST_F(LiberacaoPrecoTest, ADiscountBeyondTheRangesNeedsThePermissionAndIsFlagged) {
  FaixaDoUsuario(0, 5);
  Liberacao r = Nova();
  r.PrecoAnterior = 100;
  // From 100 to 88 is 12%, past the maximum of 5. The same release is refused first and accepted
  // once the permission is set, then with the flag raised.
  r.PrecoLiberado = Variant(88.0);
  EXPECT_EQ(ValidaLiberacao(*conn, r)->Mensagem,
            "Usuário não tem permissão de liberação de preço de 12%");
  Permissao(1);
  EXPECT_FALSE(ValidaLiberacao(*conn, r));
  EXPECT_EQ(r.LiberadoForaAlcada, 1);
  // Outside the ranges the table checks still run: a UN table drops the condition.
  r.NumeroTabela = "102";
  // The table's number and its key must change together, or the release would describe two
  // different tables.
  r.SequencialTabela = Variant(392.0);
  EXPECT_FALSE(ValidaLiberacao(*conn, r));
  // The validation clears the condition in the caller's release, since a UN price serves any
  // condition.
  EXPECT_TRUE(r.SequencialCondicao.IsNullOrEmpty());
}

TEST_F(LiberacaoPrecoTest, ANewReleaseReadsTheTablePriceAgain) {
  // Gives the product a cost, which the price search returns beside the price and the save copies
  // into the release.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
      "PRECO_CUSTO) VALUES (391, 3901, 40)");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.TABELA_PRECO_CONDICAO SET ACRESCIMO = 10, PRECISAO = 2 "
      "WHERE SEQUENCIAL_TABELA_PRECO = 391 AND SEQUENCIAL_CONDICAO_PAGAMENTO = 391");
  // The last argument is the quantity, 0 here because the table has no bands. The condition's 10%
  // is added to the table price: 69.90 + 6.99 = 76.89.
  const std::optional<PrecoLiberacao> p =
      BuscaPrecoLiberacao(*conn, Variant(391.0), Variant(3901.0), Variant(391.0), 0);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->Preco, 76.89, 1e-9);  // 69,90 + 10 %
  EXPECT_EQ(p->PrecoCusto, 40);
  EXPECT_EQ(p->VendaLiberada, 1);
  // A product without a price in the table gives an empty result, not a price of zero.
  EXPECT_FALSE(BuscaPrecoLiberacao(*conn, Variant(391.0), Variant(9999.0), Variant(), 0));

  Liberacao r = Nova();
  r.PrecoAnterior = 0;
  r.PrecoLiberado = Variant(75.0);
  // Asks the validation to replace the previous price, left at 0 above, with the one just
  // searched. The cost comes along with it.
  r.RelePreco = true;
  EXPECT_FALSE(ValidaLiberacao(*conn, r));
  EXPECT_NEAR(r.PrecoAnterior, 76.89, 1e-9);
  EXPECT_EQ(r.PrecoCustoAnterior, 40);
  // A change that keeps product and table keeps the stored previous price.
  r.PrecoAnterior = 50;
  // The stored 50 is far from the table's 76.89, so a second reading would show at once.
  r.RelePreco = false;
  EXPECT_FALSE(ValidaLiberacao(*conn, r));
  EXPECT_EQ(r.PrecoAnterior, 50);
}

TEST_F(LiberacaoPrecoTest, NoDiscountRunsNoRangeCheck) {
  Liberacao r = Nova();
  // Raising 69.9 to 75 is no discount. The old flag is still cleared, but no user is recorded, in
  // contrast to a release accepted through a range.
  r.PrecoLiberado = Variant(75.0);
  r.LiberadoForaAlcada = 1;
  EXPECT_FALSE(ValidaLiberacao(*conn, r));
  EXPECT_EQ(r.LiberadoForaAlcada, 0);
  EXPECT_TRUE(r.Usuario.empty());
}

// The list over the demo releases: the company's releases newest first, a deletion asked
// before, and a release from the order refused by the checks leaving nothing behind.
TEST_F(LiberacaoPrecoTest, TheListDeletesAndSavesThroughItsChecks) {
  for (const std::string& c : db::SplitStatements(
           ReadFileBytes(fs::path(KAPRO_SOURCE_DIR) / "database/demo/demo_pedidos_liberacao.sql")))
    conn->ExecSQL(c);
  UsuarioDaEmpresa();
  // QApplication keeps references to argc and argv for as long as it lives, so they must be static
  // and not locals of the test.
  static int argc = 1;
  static char nome[] = "test_sales";
  static char* argv[] = {nome, nullptr};
  // Qt allows one application object per process, so an existing one is reused. It is not deleted,
  // as later tests may need it.
  if (!QApplication::instance()) new QApplication(argc, argv);
  ui::RecordingDialogs dialogos;
  // Installed before the form is created, so the form is destroyed first and its dialogs are
  // answered by the recorder to the very end.
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<TF_LiberacaoPreco> lista(ui::CreateForm<TF_LiberacaoPreco>(*conn));
  lista->B_LocalizaClick();  // the chosen order stays
  // A reference to the form's own dataset, so it follows every search, sort and edit made through
  // the form.
  data::Query& m = lista->Q_MainTable;
  ASSERT_EQ(m.RecordCount(), 3);
  EXPECT_EQ(m.FieldByName("ID_LIBERACAO_PRECO").AsFloat(), 39103);
  EXPECT_EQ(m.FieldByName("Preço Liberado").DisplayText(), "95,0000");
  EXPECT_EQ(m.FieldByName("Cliente").AsString(), "BOI NOBRE");
  EXPECT_EQ(m.FieldByName("VENDA_LIBERADA").AsFloat(), 1);
  // Sorting must change only the order: another release comes first and all three rows remain.
  lista->DBGrid1->OnTitleClick(4);  // by the released price
  EXPECT_EQ(m.FieldByName("ID_LIBERACAO_PRECO").AsFloat(), 39102);
  EXPECT_EQ(m.RecordCount(), 3);
  lista->B_LocalizaClick();

  // A new release starts from the company, the day and the user; billing by "METODO_C" also
  // takes the newest release's customer, representative, table and condition.
  m.Insert();
  EXPECT_EQ(m.FieldByName("CODIGO_EMPRESA").AsFloat(), 1);
  EXPECT_EQ(m.FieldByName("Usuário Liberação").AsString(), "DEMO");
  EXPECT_EQ(m.FieldByName("REDE").AsFloat(), 0);
  EXPECT_TRUE(m.FieldByName("CODIGO_CLIENTE").IsNull());
  // The pending insert has to be dropped before the next one, which must start from fresh
  // defaults.
  m.Cancel();
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'");
  // The form is not created again after the setting changes, so the defaults have to be worked out
  // at each insert.
  m.Insert();
  EXPECT_EQ(m.FieldByName("CODIGO_CLIENTE").AsFloat(), 3902);
  EXPECT_EQ(m.FieldByName("Número Tabela").AsString(), "101");
  EXPECT_EQ(m.FieldByName("Condição Pagamento").AsString(), "A VISTA");
  // The product is not taken from the newest release and must be chosen each time.
  EXPECT_TRUE(m.FieldByName("SEQUENCIAL_PRODUTO").IsNull());
  m.Cancel();

  // Counts in the database and not in the dataset, so only what was really written or deleted
  // shows.
  auto guardadas = [&] {
    return Valor("SELECT COUNT(*) FROM KAPRO_VEN.LIBERACAO_PRECO").AsFloat();
  };
  // The answer is prepared before the click because the question is asked while the click is being
  // handled.
  dialogos.Answer(ui::ModalResult::No);
  lista->B_ExcluiClick();
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja excluir registro?");
  EXPECT_EQ(guardadas(), 3);
  dialogos.Answer(ui::ModalResult::Yes);
  // The deletion acts on the current row. That is 39102, which the price order put first and the
  // two cancelled inserts left in place.
  lista->B_ExcluiClick();
  EXPECT_EQ(guardadas(), 2);
  EXPECT_TRUE(Valor("SELECT 1 FROM KAPRO_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = 39102")
                  .IsNullOrEmpty());

  // 20 % off the table price (21.50) is beyond the demo user's ranges (up to 10 %) and the user
  // has no permission; the request's own previous price gives way to the table's.
  TLiberacaoTelaPedido r;
  r.CODIGO_CLIENTE = 3901;
  r.CODIGO_EMPRESA = 1;
  r.CODIGO_REPRESENTANTE = 391;
  r.SEQUENCIAL_TABELA_PRECO = 391;
  r.NUMERO_TABELA = "101";
  r.CODIGO_PRODUTO = "3904";
  // Measured against this 100 the discount would be 82.8%. The 20% in the refusal below therefore
  // proves that the table's 21.50 was used.
  r.PRECO_ANTERIOR = 100;
  r.PRECO_LIBERADO = 17.2;
  r.SEQUENCIAL_CONDICAO_PAGAMENTO = 391;
  // Read from the database so that the condition's code and its key describe the same row.
  r.CODIGO_CONDICAO_PAGAMENTO = Valor(
                                    "SELECT CODIGO_CONDICAO_PAGAMENTO FROM "
                                    "KAPRO_VEN.CONDICAO_PAGAMENTO WHERE "
                                    "SEQUENCIAL_CONDICAO_PAGAMENTO = 391")
                                    .AsFloat();
  lista->vLiberacaoTelaPedido = r;
  // The detail form loads the request, warns on the price and its save refuses it; closed,
  // nothing is left pending.
  ui::ModalRunner recusa;
  // The step is registered before Abre, because the detail form is modal and the test cannot act
  // on it from outside until it closes.
  recusa.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_LiberacaoPrecoDetalhe&>(*w);
    EXPECT_EQ(m.FieldByName("CODIGO_CLIENTE").AsFloat(), 3901);
    EXPECT_EQ(m.FieldByName("SEQUENCIAL_TABELA_PRECO").AsFloat(), 391);
    EXPECT_FALSE(d.DBEdit1->isEnabled());
    EXPECT_FALSE(d.SpeedButton1->isEnabled());
    EXPECT_TRUE(d.DBEdit4->isEnabled());
    EXPECT_FALSE(d.B_Novo->isEnabled());
    // The save reports a refusal by showing the message and then throwing EAbort, so the text is
    // read from the last recorded dialog.
    EXPECT_THROW(d.B_GravaClick(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text,
              "Usuário não tem permissão de liberação de preço de 20%");
    // Closing with a pending insert asks about keeping the changes, so the answer must be ready
    // before close is called.
    dialogos.Answer(ui::ModalResult::No);  // the changes are not kept
    w->close();
  });
  lista->Abre();
  // Without this check, a form that never opened would skip all the expectations inside the step
  // and the test could still pass.
  EXPECT_TRUE(recusa.Done());
  EXPECT_EQ(guardadas(), 2);
  // Back in browse state, so the refused insert was cancelled and cannot be posted by a later
  // action.
  EXPECT_EQ(m.State(), data::DataSetState::Browse);
  // Within the user's ranges the same release is written, not flagged.
  lista->vLiberacaoTelaPedido->PRECO_LIBERADO = 19.78;
  ui::ModalRunner grava;
  grava.Then([&](QWidget* w) {
    // A refusal here would leave the modal form open and the test waiting. The handler records the
    // failure with the last message and the previous price, then closes the form. On success the
    // save itself has to close it.
    try {
      dynamic_cast<TF_LiberacaoPrecoDetalhe&>(*w).B_GravaClick();
    } catch (const EAbort&) {
      ADD_FAILURE() << dialogos.Messages().back().text << " "
                    << m.FieldByName("Preço Anterior").AsString();
      w->close();
    }
  });
  lista->Abre();
  EXPECT_TRUE(grava.Done());
  EXPECT_EQ(guardadas(), 3);
  // Zero shows that the release went through the user's ranges and not through the permission.
  EXPECT_EQ(Valor("SELECT LIBERADO_PRECO_FORA_ALCADA FROM KAPRO_VEN.LIBERACAO_PRECO WHERE "
                  "SEQUENCIAL_PRODUTO = 3904")
                .AsFloat(),
            0);
}

}  // namespace
}  // namespace kapro::teste
