// The billed-invoice list over the demo database, offscreen: the invoices of a load list with
// their state, totals and counters, the commands each row allows, manual addition (numbering,
// refusals, a row without number removed), deletion, undo, cancellation, observations, volumes,
// and the billing form holding the list.
#include <gtest/gtest.h>

#include "tests/billing/nota_faturada_fixture.h"

namespace kapro {
namespace nota_faturada_teste {
namespace {

// The extra row shares load list 3411 with 9009 and 9010 but carries ORIGEM 'M'. It goes in before
// the form opens, so the record count of 2 and the "2" in Label3 both show that it was left out of
// the list.
TEST_F(NotaFaturada, ListaAsNotasDoRomaneioComSituacaoTotaisEContadores) {
  // A standalone invoice on the same load list is never listed (a cancelled one: the total
  // leaves it out too).
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
      "SEQUENCIAL_ROMANEIO, ORIGEM, CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, VALOR_TOTAL, "
      "SITUACAO) VALUES (341199, 1, '9999', '1', 3411, 'M', 5001, 3401, 50, 'C')");
  TF_Nota_Faturada& f = Abre(3411);
  EXPECT_EQ(f.windowTitle().toStdString(), "Notas Faturadas  -  Romaneio: 3411");
  data::Query& q = f.Q_Nota_Fiscal;
  // An ASSERT, because the loop below moves to rows by number and reads their fields; with another
  // set of rows those reads would say nothing useful.
  ASSERT_EQ(q.RecordCount(), 2);
  struct Linha {
    const char *nota, *situacao, *fantasia, *boleto, *duplicata;
  } linhas[] = {{"9009", "Cancelada", "SABOR DO CAMPO", "", ""},
                {"9010", "Denegada", "NORTE ALIMENTOS", "", ""}};
  // LINHA and MAIOR_NOTA describe the whole list, so both rows must carry the same values: 2 and
  // 9010. The buttons follow the current row, which is why they are checked again after each move.
  for (const Linha& l : linhas) {
    Vai(f, l.nota);
    EXPECT_EQ(q.FieldByName("DESCRICAO_SITUACAO").AsString(), l.situacao) << l.nota;
    EXPECT_EQ(q.FieldByName("NOME_FANTAZIA").AsString(), l.fantasia) << l.nota;
    EXPECT_EQ(q.FieldByName("LINHA").AsFloat(), 2);
    EXPECT_EQ(q.FieldByName("MAIOR_NOTA").AsFloat(), 9010);
    // Cancelled and denied invoices print nothing and cannot be cancelled.
    EXPECT_FALSE(f.b_imprime_nota->isEnabled()) << l.nota;
    EXPECT_FALSE(f.b_Cancelar->isEnabled()) << l.nota;
    EXPECT_FALSE(f.NotaFiscal1->isEnabled()) << l.nota;
  }
  // Neither counts in the total; the quantity counts both.
  EXPECT_EQ(f.Label3->text().toStdString(), "2");
  EXPECT_EQ(f.Label4->text().toStdString(), "0,00");
  // FRIG: the trade name instead of the company name.
  EXPECT_FALSE(f.DBGrid1->Model()->Columns()[4].Visible);
  EXPECT_TRUE(f.DBGrid1->Model()->Columns()[5].Visible);

  // 3404: two generated invoices, boleto and duplicata by their orders' collection species.
  TF_Nota_Faturada& g = Abre(3404);
  // The expected total is summed from the table instead of written out. The plain SUM has no state
  // filter, which fits here because both invoices of 3404 are generated; on 3411, with its
  // cancelled and denied rows, it would not match the label.
  EXPECT_EQ(g.Label4->text().toStdString(),
            FormatFloat("###,###,##0.00",
                        Numero("SELECT SUM(VALOR_TOTAL) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                               "SEQUENCIAL_ROMANEIO = 3404")));
  Vai(g, "9001");
  EXPECT_EQ(g.Q_Nota_Fiscal.FieldByName("DESCRICAO_SITUACAO").AsString(), "Gerada");
  EXPECT_TRUE(g.b_imprime_nota->isEnabled());
  EXPECT_TRUE(g.SpeedButton2->isEnabled());
}

// Renaming the DEMO employee leaves the logged-in user without an employee row. Load list 3404
// still has its invoices, so the empty list comes from the user and not from the data, and the
// counter must read "0" instead of staying blank.
TEST_F(NotaFaturada, UsuarioSemFuncionarioVeListaVazia) {
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET USERNAME = 'OUTRO' WHERE USERNAME = 'DEMO'");
  TF_Nota_Faturada& f = Abre(3404);
  EXPECT_TRUE(f.Q_Nota_Fiscal.IsEmpty());
  EXPECT_FALSE(f.b_imprime_nota->isEnabled());
  EXPECT_EQ(f.Label3->text().toStdString(), "0");
}

// Load list 4200's invoices name no customer and no order category: each is listed all the
// same, so the grid holds what the total sums (1.875,40 + 312,00 + 980,00 + 2.450,75 + 640,00;
// the denied 4205 and the cancelled 4207 are listed and left out of the total).
TEST_F(NotaFaturada, InvoicesWithoutCustomerOrCategoryAreListed) {
  TF_Nota_Faturada& f = Abre(4200);
  data::Query& q = f.Q_Nota_Fiscal;
  std::vector<std::string> notas;
  // The walk collects the numbers in dataset order, so the comparison fixes the sort order as well
  // as the set of invoices.
  for (q.First(); !q.Eof(); q.Next()) notas.push_back(q.FieldByName("NOTA_SAIDA").AsString());
  EXPECT_EQ(notas,
            (std::vector<std::string>{"4201", "4202", "4203", "4204", "4205", "4206", "4207"}));
  EXPECT_EQ(f.Label3->text().toStdString(), "7");
  EXPECT_EQ(f.Label4->text().toStdString(), "6.258,15");
  // The grid's model is counted apart from the dataset, so that a row present in the query but
  // absent from the grid is noticed. The ASSERT protects the dereference on the next line.
  ASSERT_NE(f.DBGrid1->Model(), nullptr);
  EXPECT_EQ(f.DBGrid1->Model()->rowCount(), 7);
}

// Load list 5001 of company 1 carries invoice 5004 of company 2, which has no company row: the
// list shows all five invoices the footer counts (6.461,95 + 858,00 + 6.006,00 + 429,00 +
// 429,00), and its trade-name column the company name of customers without a trade name.
TEST_F(NotaFaturada, ListaAsNotasDeOutraEmpresaENomeDoClienteSemFantasia) {
  TF_Nota_Faturada& f = Abre(5001);
  EXPECT_EQ(f.Label3->text().toStdString(), "5");
  EXPECT_EQ(f.Label4->text().toStdString(), "14.183,95");
  ui::DataSetModel* m = f.DBGrid1->Model();
  ASSERT_NE(m, nullptr);
  // The rows below are read by column position, 2 for the invoice number and 5 for the trade name.
  // Fixing the field name of column 5 first makes a reordered grid fail here, with a clear reason,
  // and not in the text comparison.
  ASSERT_EQ(m->Columns()[5].FieldName, "NOME_FANTAZIA");
  std::vector<std::string> linhas;
  for (int r = 0; r < m->rowCount(); ++r) linhas.push_back(m->Text(r, 2) + "|" + m->Text(r, 5));
  const std::string distribuidora = "DISTRIBUIDORA DE CARNES NOBRES SÃO JOSÉ DO RIO PRETO LTDA";
  EXPECT_EQ(linhas, (std::vector<std::string>{"5001|" + distribuidora, "5002|JOÃO DA SILVA",
                                              "5003|" + distribuidora, "5004|" + distribuidora,
                                              "5006|MEAT IMPORTERS OF LISBON"}));
}

// On the demo, which bills by hand too, a double click on a billed invoice opens its detail.
TEST_F(NotaFaturada, ADoubleClickOpensTheDemoInvoicesDetail) {
  // The detail window is modal, so DBGrid1DblClick returns only after it closes. The runner's step
  // must therefore be in place before the call, both to look at the window and to close it; Done()
  // then tells a window that never opened from one of the wrong type.
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  ASSERT_TRUE(f.b_modifica->isVisible());
  bool detalhe = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    detalhe = dynamic_cast<faturamento::TF_Faturamento_Nota_Saida*>(w) != nullptr;
    ui::CloseWindow(w);
  });
  f.DBGrid1DblClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(detalhe);
}

// The test goes through the button rules in stages, each starting from the data the previous one
// left behind, so the order of the stages matters. A change to an invoice row is followed by
// Ativa_Query on the same form, a change to the user's rights by opening the form again.
TEST_F(NotaFaturada, ComandosPorLinha) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P', FATURAMENTO_MANUAL = 1");
  Exec(
      "UPDATE KAPRO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1, ALTERAR_NOTA_SAIDA = 1 "
      "WHERE USERNAME = 'DEMO'");
  TF_Nota_Faturada& f = Abre(3404);
  ASSERT_TRUE(f.B_Desfazer->isVisible());
  ASSERT_TRUE(f.b_Adiciona->isVisible());
  // Only the highest invoice of the list starts an undo.
  Vai(f, "9001");
  EXPECT_FALSE(f.B_Desfazer->isEnabled());
  EXPECT_TRUE(f.b_modifica->isEnabled());
  EXPECT_TRUE(f.b_excluir->isEnabled());
  Vai(f, "9002");
  EXPECT_TRUE(f.B_Desfazer->isEnabled());
  // A sister invoice of the order cancelled: this one cannot be deleted here.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
      "SEQUENCIAL_PEDIDO, SITUACAO) VALUES (340499, 1, '8999', '1', 340402, 'C')");
  // The sister invoice names order 340402 but no load list, so it is not a row of this list and
  // can be found only through the order that 9002 shares with it. It blocks deletion but not
  // modification.
  f.Ativa_Query(3404);
  Vai(f, "9002");
  EXPECT_FALSE(f.b_excluir->isEnabled());
  EXPECT_TRUE(f.b_modifica->isEnabled());

  // Printed: no change or deletion, cancellation by the user's right, no undo.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE NOTA_SAIDA = '9002'");
  // 9002 is still the highest number of the list, so the undo assertion below shows that being the
  // highest is not enough once the invoice is printed.
  f.Ativa_Query(3404);
  Vai(f, "9002");
  EXPECT_FALSE(f.b_modifica->isEnabled());
  EXPECT_FALSE(f.b_excluir->isEnabled());
  EXPECT_TRUE(f.b_Cancelar->isEnabled());
  EXPECT_FALSE(f.B_Desfazer->isEnabled());
  // With the button hidden its enabled state does not matter, so this fails only when the button
  // is visible and disabled.
  EXPECT_TRUE(f.SpeedButton1->isEnabled() || !f.SpeedButton1->isVisible());

  // Without the right to change invoices nothing is added, changed or deleted.
  Exec(
      "UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_NOTA_SAIDA = 0, CANCELAR_PEDIDO = 0 "
      "WHERE USERNAME = 'DEMO'");
  TF_Nota_Faturada& g = Abre(3404);
  Vai(g, "9001");
  EXPECT_FALSE(g.b_Adiciona->isEnabled());
  EXPECT_FALSE(g.b_modifica->isEnabled());
  // The cancel right is checked on 9002 because that printed invoice could be cancelled a moment
  // ago with CANCELAR_PEDIDO at 1. The right is what has changed since, so the disabled button is
  // due to it.
  Vai(g, "9002");
  EXPECT_FALSE(g.b_Cancelar->isEnabled());
}

// Invoice 9001 of load list 3404 with a title, as the list deletes it by hand.
class ExclusaoNota : public NotaFaturada {
 protected:
  // Manual billing and the right to change invoices are what enable the delete button; without
  // them the ASSERT in Exclui fails before anything is deleted.
  void SetUp() override {
    NotaFaturada::SetUp();
    Exec("UPDATE KAPRO.CONFIG_KAPRO SET FATURAMENTO_MANUAL = 1");
    Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_NOTA_SAIDA = 1 WHERE USERNAME = 'DEMO'");
    Exec(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "SELECT 990011, CODIGO_EMPRESA, CODIGO_CLIENTE, '9001-1', 'DP', TRUNC(SYSDATE), "
        "TRUNC(SYSDATE), 100 FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9001'");
    // The title row has no column for the invoice key. This link row ties title 990011 to invoice
    // 9001 and its order, and gives the deletion its way from the invoice to the title.
    Exec(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) SELECT 990011, "
        "990011, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
        "NOTA_SAIDA = '9001'");
  }
  // A failed ASSERT leaves only this helper and the calling test goes on to its own checks, which
  // then find both rows still present. An exception from b_excluirClick passes through to the
  // caller, and the fault test below relies on that.
  void Exclui() {
    TF_Nota_Faturada& f = Abre(3404);
    Vai(f, "9001");
    ASSERT_TRUE(f.b_excluir->isEnabled());
    dialogs_.Answer(ui::ModalResult::Yes);
    f.b_excluirClick();
  }
  // The title and the invoice row still there.
  std::string Restam() {
    // The result reads titles/invoices: "1/1" means nothing was deleted and "0/0" that both went.
    // "0/1" would be the half-done state, an invoice that has lost its title.
    return FormatFloat("0", Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                                   "SEQUENCIAL_TITULO_RECEBER = 990011")) +
           "/" +
           FormatFloat("0", Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = "
                                   "'9001'"));
  }
};

TEST_F(ExclusaoNota, LevaOsTitulosComANota) {
  Exclui();
  EXPECT_EQ(Restam(), "0/0");
}

// The titles go in the deletion's one transaction: when the invoice row cannot be deleted, its
// title is still there.
TEST_F(ExclusaoNota, NotaQueNaoSaiDeixaOsTitulos) {
  KAPRO_SQLITE_ONLY("a SQLite trigger as the fault");
  // In SQLite, RAISE(ABORT) undoes the failing statement but leaves the surrounding transaction
  // open with its earlier changes. A title deleted before the invoice therefore comes back only if
  // the deletion code rolls back itself, and the two checks after the throw look for exactly that.
  Exec(
      "CREATE TEMP TRIGGER falha_exclusao BEFORE DELETE ON KAPRO_MAT.NOTA_SAIDA WHEN "
      "OLD.NOTA_SAIDA = '9001' BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");
  EXPECT_THROW(Exclui(), std::exception);
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_EQ(Restam(), "1/1");
}

// The two series cover both ways of numbering. Series 1 already has invoices, so the new one gets
// the highest number plus one; series 77 has none, so it starts at 1. A null `esperado` means that
// the number is worked out from the table.
TEST_F(NotaFaturada, AdicionaNumeraNaSerieERemoveASemNumero) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FATURAMENTO_MANUAL = 1, ATIVA_LOG_AUDITORIA = 0");
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_NOTA_SAIDA = 1 WHERE USERNAME = 'DEMO'");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET SEQUENCIAL_TRANSPORTADORA = 3401 WHERE CODIGO_EMPRESA = 1");
  struct Caso {
    const char* serie;
    const char* esperado;
  } casos[] = {{"1", nullptr}, {"77", "1"}};
  for (const Caso& c : casos) {
    Exec("UPDATE KAPRO_VEN.PARAMETROS SET SERIE = :1 WHERE CODIGO_EMPRESA = 1",
         {Variant(std::string(c.serie))});
    // This is read before the addition, since afterwards the maximum would include the new
    // invoice. TO_NUMBER makes the comparison numeric; as text, '9' would rank above '10'.
    const std::string esperado =
        c.esperado ? c.esperado
                   : FormatFloat("0", Numero("SELECT MAX(TO_NUMBER(KAPRO.SO_NUMERO(NOTA_SAIDA))) "
                                             "FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = '1'") +
                                          1);
    TF_Nota_Faturada& f = Abre(3404);
    // The callback sees the row while it is still being added, so it checks the defaults that the
    // list fills in. The query after it checks what was stored, including the carrier 3401 taken
    // from the company's parameters.
    AdicionaNota(f, [](data::Query& q) {
      EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), "G");
      EXPECT_EQ(q.FieldByName("ESPECIE_VOLUMES").AsString(), "CARNE BOVINA");
    });
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = :1 AND NOTA_SAIDA "
                     "= :2 AND SEQUENCIAL_ROMANEIO = 3404 AND SITUACAO = 'G' AND "
                     "SEQUENCIAL_TRANSPORTADORA = 3401",
                     {Variant(std::string(c.serie)), Variant(esperado)}),
              1)
        << c.serie;
    EXPECT_TRUE(f.Q_Nota_Fiscal.Locate("NOTA_SAIDA", {Variant(esperado)}));
  }
  // Each addition is audited before the detail opens, each save after it.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE FORM = 'F_Nota_Faturada' AND "
                   "ACTION = 'insert' AND OBSERVACAO LIKE '(Inclusão) - Usuário: DEMO - Data: %'"),
            2);
  // The two blanks after "(Gravação) -" are part of the stored text and the pattern needs them.
  // The count of 2 is one save for each series of the loop; the saves tried further down come
  // after it.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE FORM = 'F_Nota_Faturada' AND "
                   "OBSERVACAO LIKE '(Gravação) -  Nota Saída: % - Valor Total: 10 - Usuário: "
                   "DEMO - Data: %'"),
            2);

  // A row saved without number is removed again; an order of another load list is refused.
  TF_Nota_Faturada& f = Abre(3404);
  const double antes = Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA");
  // novo_registro is the flag that lets the dataset insert. The test sets it by hand to reach
  // Insert without the add button; the end of the test shows that with 0 the same call aborts.
  f.novo_registro = 1;
  f.Q_Nota_Fiscal.Insert();
  f.Q_Nota_Fiscal.FieldByName("NOTA_SAIDA").SetAsString("");
  f.Q_Nota_Fiscal.Post();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA"), antes);
  f.Q_Nota_Fiscal.Insert();
  // Order 340501 belongs to load list 3405, while the open list is 3404. The refused Post leaves
  // the row pending in the dataset, so it has to be cancelled before the next Insert is tried.
  f.Q_Nota_Fiscal.FieldByName("SEQUENCIAL_PEDIDO").SetAsFloat(340501);
  EXPECT_THROW(f.Q_Nota_Fiscal.Post(), EAbort);
  EXPECT_TRUE(Mostrou("O Pedido digitado não consta no Romaneio a ser Faturado !"));
  f.Q_Nota_Fiscal.Cancel();
  // Without "Adiciona" no row is inserted.
  f.novo_registro = 0;
  EXPECT_THROW(f.Q_Nota_Fiscal.Insert(), EAbort);
  // The exception alone would not be enough: a dataset left in Insert state after a refusal could
  // still post a row later.
  EXPECT_NE(f.Q_Nota_Fiscal.State(), data::DataSetState::Insert);
}

// Another desk takes the number proposed to the invoice being added (series 77, number 1) while
// it is typed: the save gives it the next number, 2.
TEST_F(NotaFaturada, NumeroPropostoTomadoPorOutraMesaVaiAoSeguinte) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FATURAMENTO_MANUAL = 1");
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_NOTA_SAIDA = 1 WHERE USERNAME = 'DEMO'");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET SERIE = '77' WHERE CODIGO_EMPRESA = 1");
  TF_Nota_Faturada& f = Abre(3404);
  // The callback runs between the proposal and the save, the moment at which another desk can take
  // the number. The rival row names no load list, so the save has to look at the whole series and
  // not just at the invoices of 3404.
  AdicionaNota(f, [&](data::Query& q) {
    EXPECT_EQ(q.FieldByName("NOTA_SAIDA").AsString(), "1");
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE) VALUES (990077, 1, '1', '77', "
        "TRUNC(SYSDATE), 'G', 5001)");
  });
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = '77' AND NOTA_SAIDA "
                   "= '2' AND SEQUENCIAL_ROMANEIO = 3404"),
            1);
  // Two rows in all: the rival with number 1 and the added invoice with number 2. A third row
  // would mean that the retry had stored the invoice twice.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SERIE = '77'"), 2);
}

TEST_F(NotaFaturada, SeloJaImpressoRecusaAGravacao) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_SELO_FISCAL = 1 WHERE CODIGO_EMPRESA = 1");
  // SF123 goes to invoice 9003 of load list 3405, while the list opened is 3404. The duplicate
  // check must therefore reach beyond the rows on screen.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SELO_FISCAL = 'SF123' WHERE NOTA_SAIDA = '9003'");
  TF_Nota_Faturada& f = Abre(3404);
  EXPECT_TRUE(f.DBGrid1->Model()->Columns()[10].Visible);
  Vai(f, "9001");
  EXPECT_FALSE(f.DBGrid1->ReadOnly());
  f.Q_Nota_Fiscal.Edit();
  f.Q_Nota_Fiscal.FieldByName("SELO_FISCAL").SetAsString("SF123");
  EXPECT_THROW(f.Q_Nota_Fiscal.Post(), EAbort);
  EXPECT_TRUE(Mostrou(
      "Este número de Selo Fiscal já foi impresso em outra nota! Informe o número correto! "));
  // There is no second Edit() here. After the refused Post the row must still be in edit mode, so
  // that the user can correct the seal number and save again.
  f.Q_Nota_Fiscal.FieldByName("SELO_FISCAL").SetAsString("SF124");
  f.Q_Nota_Fiscal.Post();
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SELO_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = "
                              "'9001'")
                .AsString(),
            "SF124");
}

// One form goes through three attempts: refused by the invoice's state, declined at the question,
// and carried out. The first two must leave both invoices of 3404 in place, otherwise the third
// would start from the wrong data.
TEST_F(NotaFaturada, DesfazOPedidoDaMaiorNotaOuRecusaTudo) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P'");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  ASSERT_TRUE(f.B_Desfazer->isEnabled());
  // An invoice already sent refuses the undo; nothing changes.
  dialogs_.Answer(ui::ModalResult::Yes);
  EXPECT_THROW(f.B_DesfazerClick(), std::exception);
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3404"),
            2);
  // No to the question changes nothing either.
  Exec(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002')");
  // The NF-e row has just been set to 'D', which lifts the refusal met above. The answer No is now
  // what stops the undo, so the unchanged count is due to the answer alone.
  dialogs_.Answer(ui::ModalResult::No);
  f.B_DesfazerClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3404"),
            2);
  // Yes: only the current invoice's order is undone and back in "A".
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  // The second queued answer is for the closing message. Order 340402 goes back to "A" while
  // 340401, on the same load list, stays "F", because with FORMA_FATURAMENTO 'P' the undo works by
  // order.
  f.B_DesfazerClick();
  EXPECT_TRUE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002'"), 0);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                              "340402")
                .AsString(),
            "A");
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                              "340401")
                .AsString(),
            "F");
  // The test does not call Ativa_Query here, so the form must have refreshed its rows and its
  // counter by itself.
  EXPECT_EQ(f.Q_Nota_Fiscal.RecordCount(), 1);
  EXPECT_EQ(f.Label3->text().toStdString(), "1");
}

// Invoice 9002's title settled by the bank: the desk's undo is refused with the error form's
// text naming the title, and the invoice, its title and its order stay billed.
TEST_F(NotaFaturada, DesfazerRecusadoPorTituloBaixadoNomeiaOTitulo) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET FORMA_FATURAMENTO = 'P'");
  // With the NF-e row in state 'D' the undo is not refused for an invoice already sent, as in the
  // test above. That leaves the settled title as the reason for the refusal.
  Exec(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = (SELECT "
      "ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002')");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
      "VALOR_RECEBIDO, DATA_BAIXA) SELECT 990021, CODIGO_EMPRESA, CODIGO_CLIENTE, '9002-1', 'DP', "
      "TRUNC(SYSDATE), TRUNC(SYSDATE), 100, 100, TRUNC(SYSDATE) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
      "NOTA_SAIDA = '9002'");
  Exec(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) SELECT 990021, "
      "990021, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
      "NOTA_SAIDA = '9002'");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  ASSERT_TRUE(f.B_Desfazer->isEnabled());
  // Only the question gets an answer. The refusal leaves b_DesfazerClick as an exception, so no
  // closing message is expected.
  dialogs_.Answer(ui::ModalResult::Yes);
  try {
    f.B_DesfazerClick();
    ADD_FAILURE() << "undone";
  } catch (const std::exception& e) {
    // The test catches the exception by hand, not with EXPECT_THROW, because it needs the text.
    // MENSAGEM_ERRO turns the raw database error into what the user reads, and that text must name
    // both the title, 9002-1, and the invoice, 9002.
    EXPECT_EQ(conn_->SelectValue("SELECT KAPRO.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL", {e.what()})
                  .AsString(),
              "O título 9002-1 da Nota Fiscal 9002 já foi baixado. Faturamento não desfeito.");
  }
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_FALSE(Mostrou("Processamento Concluído!"));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002'"), 1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                   "SEQUENCIAL_TITULO_RECEBER = 990021"),
            1);
  EXPECT_EQ(
      conn_->SelectValue("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 340402")
          .AsString(),
      "F");
}

// The fixture gives invoice 9003 an open title linked to it and to order 340501, so the tests can
// see whether invoice, order and title change together or stay together. Cancela works the modal
// dialog from a runner step, which must be set before b_CancelarClick because that call returns
// only when the dialog is closed.
class Cancelamento : public NotaFaturada {
 protected:
  // Cancels 9003 (load list 3405, order 340501) through the dialog with `motivo`, the re-print
  // box as `reimprime` and `resposta` to the confirmation.
  void Cancela(TF_Nota_Faturada& f, const std::string& motivo, bool reimprime,
               ui::ModalResult resposta, bool* caixaHabilitada = nullptr) {
    Vai(f, "9003");
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* d = dynamic_cast<TF_Nota_Fiscal_Cancela*>(w);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->windowTitle().toStdString(), "Cancelamento de Nota Fiscal de Saída");
      // The enabled state is read before the helper touches the box. The pointer is optional, for
      // callers that do not test the re-print rule.
      if (caixaHabilitada) *caixaHabilitada = d->CheckBox1->isEnabled();
      d->Edit1->SetText(motivo);
      d->CheckBox1->setChecked(reimprime);
      dialogs_.Answer(resposta);
      // A confirmed cancellation ends in one more message, either the completion text or the
      // refusal, and that needs an Ok. After No there is no further message, and an extra answer
      // would be left over for a later dialog.
      if (resposta == ui::ModalResult::Yes) dialogs_.Answer(ui::ModalResult::Ok);
      d->B_OK->Click();
    });
    f.b_CancelarClick();
  }
  void SetUp() override {
    NotaFaturada::SetUp();
    Exec("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
    Exec(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
        "VALUES (349001, 1, 5001, '9003/1', 'DP', TRUNC(SYSDATE), TRUNC(SYSDATE) + 28, 1950)");
    Exec(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) SELECT 349001, "
        "349001, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO FROM KAPRO_MAT.NOTA_SAIDA WHERE "
        "NOTA_SAIDA = '9003'");
  }
  std::string Texto(const std::string& sql) { return conn_->SelectValue(sql).AsString(); }
};

TEST_F(Cancelamento, FrigComReimpressaoCancelaANotaEOPedido) {
  TF_Nota_Faturada& f = Abre(3405);
  ASSERT_TRUE(f.b_Cancelar->isEnabled());
  bool caixa = false;
  Cancela(f, "Avaria na carga", true, ui::ModalResult::Yes, &caixa);
  EXPECT_TRUE(caixa);
  EXPECT_TRUE(Mostrou("Cancelamento Concluído!"));
  // State, re-print flag and reason are joined into one string and compared at once. "C/1/Avaria
  // na carga" means cancelled, marked for re-print, with the typed reason kept in the fiscal book
  // observations.
  EXPECT_EQ(Texto("SELECT SITUACAO || '/' || REIMPRIMIR_NOTA || '/' || OBSERVACOES_LIVROS_FISCAIS "
                  "FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9003'"),
            "C/1/Avaria na carga");
  EXPECT_EQ(Texto("SELECT SITUACAO || '/' || REIMPRIMIR_NOTA FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 340501"),
            "C/1");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                   "SEQUENCIAL_TITULO_RECEBER = 349001"),
            0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE OBSERVACAO LIKE '(Cancelamento) - "
                   "Nota Saída: 9003 - Usuário: DEMO - Data: %'"),
            1);
  // The current row must still be 9003 and already show its new state, without the test querying
  // the list again.
  EXPECT_EQ(f.Q_Nota_Fiscal.FieldByName("DESCRICAO_SITUACAO").AsString(), "Cancelada");
}

TEST_F(Cancelamento, RecusasENaoNadaMudam) {
  // NVL puts '-' in place of a null, so the starting state reads "I/-": printed, with no reason
  // recorded.
  const std::string antes =
      "SELECT NVL(SITUACAO, '-') || '/' || NVL(OBSERVACOES_LIVROS_FISCAIS, "
      "'-') FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9003'";
  const std::string auditoria =
      "SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE OBSERVACAO LIKE '(Cancelamento)%'";
  // No to the confirmation: nothing changes, no audit text either.
  TF_Nota_Faturada& f = Abre(3405);
  Cancela(f, "Desistencia", false, ui::ModalResult::No);
  EXPECT_EQ(Texto(antes), "I/-");
  EXPECT_EQ(Numero(auditoria), 0);
  // A settled title refuses the whole cancellation, the note included.
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TRUNC(SYSDATE) WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 349001");
  // The same open form is used after the title was settled directly in the database, so the
  // refusal has to come from the stored data and not from what the list loaded earlier.
  Cancela(f, "Avaria", false, ui::ModalResult::Yes);
  EXPECT_TRUE(Mostrou("A Nota Fiscal 9003 possui títulos baixados. Cancelamento não efetuado."));
  EXPECT_FALSE(Mostrou("Cancelamento Concluído!"));
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_EQ(Texto(antes), "I/-");
  EXPECT_EQ(Texto("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 340501"), "F");
  // The confirmed attempt is audited.
  EXPECT_EQ(Numero(auditoria), 1);
  // Billing method B: no re-print.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_B'");
  // `caixa` starts as true so that the false expected below must have been read from the dialog.
  // The form is not opened again after the configuration change, so the billing method has to be
  // looked up when the dialog is used.
  bool caixa = true;
  Cancela(f, "Avaria", false, ui::ModalResult::No, &caixa);
  EXPECT_FALSE(caixa);
}

TEST_F(Cancelamento, NfeEmProducaoPeloEmissorNaoAbreODialogo) {
  Exec(
      "UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_NFE = 1, IDENTIFICACAO_AMBIENTE_NFE = 1, "
      "TIPO_EMISSOR = 1 WHERE CODIGO_EMPRESA = 1");
  TF_Nota_Faturada& f = Abre(3405);
  Vai(f, "9003");
  // One Ok is queued for the notice and no runner is set, since the cancellation dialog must not
  // open at all.
  dialogs_.Answer(ui::ModalResult::Ok);
  f.b_CancelarClick();
  EXPECT_TRUE(Mostrou("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor KAPRO."));
  EXPECT_EQ(Texto("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9003'"), "I");
}

TEST_F(NotaFaturada, ObservacaoSoNasNotasGeradasSelecionadas) {
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'Entregar pela manha' WHERE "
      "NOTA_SAIDA = '9001'");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I', OBSERVACOES_CORPO = NULL WHERE "
      "NOTA_SAIDA = '9002'");
  // The lambda returns the Variant itself, so that callers can tell a null observation from an
  // empty text.
  auto corpo = [&](const char* nota) {
    return conn_->SelectValue(std::string("SELECT OBSERVACOES_CORPO FROM KAPRO_MAT.NOTA_SAIDA "
                                          "WHERE NOTA_SAIDA = '") +
                              nota + "'");
  };
  struct Caso {
    bool acrescenta;
    const char* esperado;
  } casos[] = {{true, "Entregar pela manha Portaria 2"}, {false, "Portaria 2"}};
  for (const Caso& c : casos) {
    // Each pass overwrites the observation, so it is put back first. Appending then gives
    // "Entregar pela manha" + blank + "Portaria 2", and replacing gives "Portaria 2" alone.
    Exec(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'Entregar pela manha' WHERE "
        "NOTA_SAIDA = '9001'");
    TF_Nota_Faturada& f = Abre(3404);
    f.b_SelecionarClick();
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* d = dynamic_cast<TF_AtualizaObservacaoNota*>(w);
      ASSERT_NE(d, nullptr);
      // The dialog opens with the existing observation and with replacement preselected:
      // RadiveRadioButton1 replaces, RadiveRadioButton2 appends.
      EXPECT_EQ(d->Memo1->Text(), "Entregar pela manha");
      EXPECT_TRUE(d->RadiveRadioButton1->isChecked());
      d->Memo1->SetText("Portaria 2");
      d->RadiveRadioButton2->setChecked(c.acrescenta);
      d->RadiveRadioButton1->setChecked(!c.acrescenta);
      d->B_OK->Click();
    });
    f.SpeedButton2Click();
    EXPECT_EQ(corpo("9001").AsString(), c.esperado);
    EXPECT_TRUE(corpo("9002").IsNull());  // printed: left unchanged
  }
  // "Acrescentar" on a generated invoice without observation: a blank, then the text.
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE NOTA_SAIDA = '9002'");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  // RecNo counts from 1 and the model's positions from 0, hence the minus one; RowOfPosition then
  // turns the position into a grid row. Only 9002 gets selected, so 9001 must keep the "Portaria
  // 2" of the last pass.
  f.DBGrid1->selectRow(f.DBGrid1->Model()->RowOfPosition(f.Q_Nota_Fiscal.RecNo() - 1));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_AtualizaObservacaoNota*>(w);
    d->Memo1->SetText("Fragil");
    d->RadiveRadioButton2->setChecked(true);
    d->B_OK->Click();
  });
  f.SpeedButton2Click();
  EXPECT_EQ(corpo("9002").AsString(), " Fragil");
  EXPECT_EQ(corpo("9001").AsString(), "Portaria 2");
}

// An update that fails on one invoice leaves every selected invoice as it was.
TEST_F(NotaFaturada, ObservacaoQueFalhaNumaNotaNaoMudaNenhuma) {
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G', OBSERVACOES_CORPO = 'Antes'");
  // The trigger fires for 9002 alone and only for the new text. The update of 9001 can therefore
  // succeed within the same run, and it has to be taken back when 9002 fails.
  Exec(
      "CREATE TRIGGER FALHA_9002 BEFORE UPDATE ON KAPRO_MAT.NOTA_SAIDA WHEN NEW.NOTA_SAIDA = "
      "'9002' AND NEW.OBSERVACOES_CORPO = 'Depois' BEGIN SELECT RAISE(ABORT, 'falha'); END");
  // These dialogs replace the fixture's scripted ones for the rest of the test, so the messages
  // counted below are those of this run alone.
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped(dialogs);
  TF_Nota_Faturada& f = Abre(3404);
  f.b_SelecionarClick();
  // With a single row selected the test would prove nothing about undoing the others, so it stops
  // here unless both are marked.
  ASSERT_EQ(f.DBGrid1->SelectedPositions().size(), 2u);
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_AtualizaObservacaoNota*>(w);
    ASSERT_NE(d, nullptr);
    d->Memo1->SetText("Depois");
    d->B_OK->Click();
    // Closing the window here lets the modal call return even if the failed save leaves the dialog
    // open.
    ui::CloseWindow(w);
  });
  f.SpeedButton2Click();
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                              "OBSERVACOES_CORPO = 'Depois'")
                .AsInteger(),
            0);
  EXPECT_FALSE(conn_->InTransaction());
}

TEST_F(NotaFaturada, VolumesGravadosPelaLista) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Nota_Faturada_Volumes*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Alterar Volumes Nota Fiscal Saída");
    EXPECT_FALSE(d->B_Novo->isVisible());
    // The dialog works on the list's own dataset: the value is set through f.Q_Nota_Fiscal and
    // B_Grava saves it. There is no Edit() call here, so the row must already be in edit mode when
    // the dialog opens.
    f.Q_Nota_Fiscal.FieldByName("QUANTIDADE_VOLUMES").SetAsFloat(12);
    d->B_Grava->Click();
    ui::CloseWindow(w);
  });
  f.b_volumesClick();
  EXPECT_EQ(Numero("SELECT QUANTIDADE_VOLUMES FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '9002'"),
            12);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO WHERE OBSERVACAO LIKE '(Gravação) -  "
                   "Nota Saída: 9002 - %'"),
            1);
}

TEST_F(NotaFaturada, NumeroDoFormularioEPerguntaDaImpressao) {
  TF_Nota_Faturada& f = Abre(3404);
  f.v_numero_aux = 512;
  // Each pass starts with 512 from v_numero_aux and types 1512. Both buttons leave "1512" in
  // f.v_aux, so a caller must look at `ok`, which starts false and becomes true only with B_OK,
  // before using the number.
  for (bool confirma : {true, false}) {
    TF_Numero_Nota numero(f);
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      EXPECT_EQ(numero.CurrencyEdit1->Text(), "512");
      EXPECT_FALSE(numero.ok);
      numero.CurrencyEdit1->SetText("1512");
      (confirma ? numero.B_OK : numero.B_Cancela)->Click();
    });
    numero.ShowModal();
    // Cancelling still hands the typed number over.
    EXPECT_EQ(f.v_aux, "1512");
    EXPECT_EQ(numero.ok, confirma);
  }
  struct Caso {
    bool simVisivel;
    int tecla;  // 0: the "&Sim" button, -1: "&Não"
    bool confirma, fechou;
  } casos[] = {{true, 0, true, true},
               {true, -1, false, true},
               {false, Qt::Key_Return, false, true},
               {true, Qt::Key_Return, false, false}};
  // Return closes the message only when "&Sim" is hidden, and then without confirming. With "&Sim"
  // visible the key does nothing, so the question cannot be passed by a stray Enter.
  for (const Caso& c : casos) {
    TF_Faturamento_Mensagem m;
    m.BitBtn3->setVisible(c.simVisivel);
    bool fechou = true;
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      if (c.tecla == 0)
        m.BitBtn3->Click();
      else if (c.tecla < 0)
        m.BitBtn2->Click();
      else {
        m.FormKeyDown(c.tecla);
        // The form counts as closed either when it is hidden or when it has a modal result, since
        // the result can be set before the window disappears. If it is still open the test closes
        // it, as ShowModal would not return otherwise.
        fechou = !m.isVisible() || m.GetModalResult() != ui::ModalResult::None;
        if (!fechou) m.Close();
      }
    });
    // Starting from true means that a false at the end was set by the form itself.
    m.confirma = true;
    m.ShowModal();
    // In the last case the key changes nothing and the test closes the form, so confirma must keep
    // its initial true; the table's value is not used there. For the cases that close by
    // themselves the table's value applies.
    EXPECT_EQ(m.confirma, c.tecla == 0 ? c.confirma : (c.fechou ? c.confirma : true));
    EXPECT_EQ(fechou, c.fechou);
  }
}

TEST_F(NotaFaturada, LiberarNotasRenumeraEmGeradas) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_FORMULARIO = 1");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = '512', SITUACAO = 'I' WHERE NOTA_SAIDA = "
      "'9001'");
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE NOTA_SAIDA = '9002'");
  TF_Nota_Faturada& f = Abre(3404);
  ASSERT_TRUE(f.SpeedButton1->isVisible());
  Vai(f, "512");
  EXPECT_TRUE(f.SpeedButton1->isEnabled());
  // Nothing selected: refused.
  f.DBGrid1->clearSelection();
  dialogs_.Answer(ui::ModalResult::Ok);
  f.SpeedButton1Click();
  EXPECT_TRUE(Mostrou("ATENÇÃO: É necessário selecionar a(s) nota(s) !"));
  f.DBGrid1->selectRow(f.DBGrid1->Model()->RowOfPosition(f.Q_Nota_Fiscal.RecNo() - 1));
  dialogs_.Answer(ui::ModalResult::No);
  f.SpeedButton1Click();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '512'"), 1);
  // The release adds 1000 to the form number, 512 becoming 1512, and puts the invoice back to
  // generated. The 512 is then free for the next print on that form.
  dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
  f.SpeedButton1Click();
  EXPECT_TRUE(Mostrou("Processo concluído com sucesso!"));
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = "
                              "'1512'")
                .AsString(),
            "G");
  // The invoice not selected keeps its number and state.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = "
                              "'9002'")
                .AsString(),
            "I");
  EXPECT_TRUE(f.Q_Nota_Fiscal.Locate("NOTA_SAIDA", {Variant(std::string("1512"))}));
}

TEST_F(NotaFaturada, OrdemDeEntregaDoRomaneioDaNotaAgri) {
  Exec("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = 'AGRI' WHERE CODIGO_EMPRESA = 1");
  TF_Nota_Faturada& f = Abre(3404);
  ASSERT_TRUE(f.b_ordem_entrega->isVisible());
  int paginas = -1;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* previa = dynamic_cast<TF_Preview*>(w);
    ASSERT_NE(previa, nullptr);
    paginas = previa->ppViewer1->PageCount();
    ui::CloseWindow(w);
  });
  f.b_ordem_entregaClick();
  EXPECT_EQ(paginas, 1);
  // Key 0 holds two entries, yet the preview has a single page: the delivery order covers the load
  // list as a whole and is not printed invoice by invoice.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0"), 2);
  // Only cancelled and denied invoices: nothing to deliver.
  TF_Nota_Faturada& g = Abre(3411);
  dialogs_.Answer(ui::ModalResult::Ok);
  // Load list 3411 has just the cancelled 9009 and the denied 9010. The handler shows its message
  // first and then aborts, so the Ok must be queued before the call.
  EXPECT_THROW(g.b_ordem_entregaClick(), EAbort);
  EXPECT_TRUE(Mostrou("Não há ordens de entrega a serem impressas !"));
}

// RetZero and RetRec pad on the left, with zeros and with blanks, and leave a text longer than the
// width whole. RetSpace pads on the right and does cut: "abc" at width 2 becomes "ab", so it is
// the one that can lose characters.
TEST(NotaFaturadaTextos, RetZeroRetRecRetSpace) {
  EXPECT_EQ(RetZero("7", 3), "007");
  EXPECT_EQ(RetZero("1234", 3), "1234");
  EXPECT_EQ(RetRec("7", 3), "  7");
  EXPECT_EQ(RetRec("abc", 2), "abc");
  EXPECT_EQ(RetSpace("abc", 2), "ab");
  EXPECT_EQ(RetSpace("a", 3), "a  ");
}

TEST_F(NotaFaturada, FormularioDeFaturamentoGuardaALista) {
  std::unique_ptr<TF_Faturamento> fat(ui::CreateForm<TF_Faturamento>(*conn_));
  ASSERT_NE(fat->NotaFaturada(), nullptr);
  // The global points to the TNotaFaturadaTitulos base, so the list's pointer is converted before
  // the two are compared. It must be null again once the billing form is destroyed, or its users
  // would follow a dangling pointer.
  EXPECT_EQ(F_Nota_Faturada, static_cast<TNotaFaturadaTitulos*>(fat->NotaFaturada()));
  EXPECT_FALSE(fat->NotaFaturada()->isVisible());
  fat.reset();
  EXPECT_EQ(F_Nota_Faturada, nullptr);
}

// The freight-bill options: "Editar CTRC" hands the load list's first freight bill's company and
// date, today and the three states to the freight-bill list; "Gerar CTRC" opens the generator.
TEST_F(NotaFaturada, FreightBillOptionsHandTheLoadListsBillsOver) {
  // The freight bill names invoice 340402 and no load list, so it is found for 3404 through the
  // invoice. Its date differs from today's, which lets the check below tell the first day of the
  // range from the last.
  Exec(
      "INSERT INTO KAPRO_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA, NUMERO_CTRC, "
      "DATA_EMISSAO, SITUACAO, CODIGO_EMPRESA) VALUES (1, 340402, 77, :D, 'P', 1)",
      {Variant(TDateTime{46000})});
  faturamento::TF_Nota_Faturada_CTRC opcoes(*conn_, 3404);
  EXPECT_EQ(opcoes.windowTitle().toStdString(), "Opções");
  EXPECT_EQ(opcoes.cxRadioGroup1->ItemIndex(), 0);
  // "Editar CTRC": the freight-bill list on the load list's bills, from the first one's day.
  std::string filtro;
  {
    ui::ModalRunner r;
    r.Then([&](QWidget* w) {
      auto* l = dynamic_cast<frete::TF_Fretes_CTRC*>(w);
      ASSERT_NE(l, nullptr);
      // The string packs what the freight-bill list received: edit flag, company, first and last
      // day, a 1 if all three state boxes are ticked, and the number of bills. One comparison then
      // shows every difference at once.
      filtro = std::to_string(l->editar_frete) + " " + FormatFloat("0", l->EmpresaSelecionada()) +
               " " + l->DataInicial->Text() + " " + l->DataFinal->Text() + " " +
               std::to_string(l->cbPendentes->isChecked() && l->cbImpressos->isChecked() &&
                              l->cbCancelados->isChecked()) +
               " " + std::to_string(l->Q_Fretes.RecordCount());
      w->close();
    });
    opcoes.SpeedButton2Click();
    EXPECT_TRUE(r.Done());
  }
  EXPECT_EQ(filtro, "1 1 " + FormatDateTime("dd/mm/yyyy", TDateTime{46000}) + " " +
                        FormatDateTime("dd/mm/yyyy", ambiente_.now) + " 1 1");
  // "Gerar CTRC": the freight-bill generator with the invoices the list hands over.
  opcoes.Contexto = [] { return frete::ContextoGerarFrete{1, 3404, "E", {{340402, 340402}}}; };
  opcoes.cxRadioGroup1->SetItemIndex(1);
  bool gerador = false;
  {
    ui::ModalRunner r;
    r.Then([&](QWidget* w) {
      gerador = dynamic_cast<frete::TF_GerarFrete*>(w) != nullptr;
      w->close();
    });
    opcoes.SpeedButton2Click();
    EXPECT_TRUE(r.Done());
  }
  EXPECT_TRUE(gerador);
}

}  // namespace
}  // namespace nota_faturada_teste
}  // namespace kapro
