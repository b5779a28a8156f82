/*
 * Drives the receivable titles list, its detail form and the functions behind them against a
 * database, then checks both what the screen shows and what the tables hold. Most tests follow one
 * path: tick the situation boxes, run the search, locate a title by CHAVE, then open a form or
 * call a function on that current row. Modal forms block their caller, so the steps to run inside
 * them are queued on a ModalRunner beforehand, and answers to questions are queued on the dialogs
 * before the click that asks. Saved results are read back with separate SELECTs, so a value that
 * stayed in the form's dataset does not pass for a stored one. The expected keys, totals and dates
 * belong to the fixture's demo titles 5101 to 5110 and its fixed day, and change with them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QShortcut>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_FiltroGlobal.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_GerarParcelasContasReceber.h"
#include "receivables/titles/U_Titulo_Receber_Inconsistencias.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/relatorio_titulos.h"
#include "tests/core/disco_cheio.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/receivables/base_receber.h"
#include "tests/receivables/tela_receber.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// The same day as the database's SYSDATE in these tests: rows dated TRUNC(SYSDATE) - 1 are
// expected to read 09/03/2025, so today is 10/03/2025. Literal dates further down, such as the
// 20/03/2025 holiday, rest on it.
const TDateTime kHoje = teste::kHojeReceber;
const char* const kSemDireito = "Usuário sem permissão para esta operação.";

// Opens the list in the constructor, so a test body starts with the list form ready. GoogleTest
// builds a new fixture object for each test, so box states, filters and recorded messages are not
// carried over through its members.
class Titulos : public teste::TelaReceber {
 protected:
  Titulos() { AbreLista(); }
  // Collects the keys of the listed rows. The set drops order and repeated keys, so a test that
  // cares about either walks the rows or checks RecordCount itself. The walk leaves the cursor
  // past the last row, which is why tests locate a title again before acting on it.
  std::set<int> Chaves() {
    std::set<int> r;
    for (Q().First(); !Q().Eof(); Q().Next()) r.insert(Q().FieldByName("CHAVE").AsInteger());
    return r;
  }
  // Ticks the open, settled and overdue boxes, in that order. Tests call B_PesquisaClick
  // afterwards to bring the listed rows in line with the boxes.
  void Situacao(bool a, bool l, bool v) {
    lista->CheckBox1->setChecked(a);
    lista->CheckBox2->setChecked(l);
    lista->CheckBox3->setChecked(v);
  }
  // Looks for the text inside any message recorded so far, not just the latest. An earlier message
  // with the same text is enough for true, so a test that must tell one message from two counts
  // Messages() instead.
  bool Mostrou(const std::string& texto) {
    for (const auto& m : dialogs.Messages())
      if (m.text.find(texto) != std::string::npos) return true;
    return false;
  }
};

// Checks that ticked situations add up, and that the totals are computed from the rows the search
// left in the list.
TEST_F(Titulos, SituationBoxesChooseTheTitlesAndTheTotalsFollow) {
  struct Caso {
    bool a, l, v;
    std::set<int> chaves;
  };
  // The ten demo titles fall into three separate groups: seven open, 5103 settled, and 5102 and
  // 5108 overdue. Each expected set is the union of the ticked groups, so open plus settled gives
  // 7 + 1 = 8 keys. An overdue title is not listed under open alone. The combination with no box
  // ticked has its own test, LastSituationBoxStaysTicked.
  const Caso casos[] = {
      {true, false, false, {5101, 5104, 5105, 5106, 5107, 5109, 5110}},
      {true, true, false, {5101, 5103, 5104, 5105, 5106, 5107, 5109, 5110}},
      {true, false, true, {5101, 5102, 5104, 5105, 5106, 5107, 5108, 5109, 5110}},
      {false, true, false, {5103}},
      {false, true, true, {5102, 5103, 5108}},
      {false, false, true, {5102, 5108}},
      {true, true, true, {5101, 5102, 5103, 5104, 5105, 5106, 5107, 5108, 5109, 5110}},
  };
  for (const Caso& c : casos) {
    Situacao(c.a, c.l, c.v);
    lista->B_PesquisaClick();
    // The three flags are printed on failure, so "110" points to the open plus settled case.
    EXPECT_EQ(Chaves(), c.chaves) << c.a << c.l << c.v;
  }
  Situacao(true, false, false);
  lista->B_PesquisaClick();
  // Nothing has been received on the seven open titles and none is past due, so the updated total
  // equals the face total, 70856.00. The label must show the same figures with a dot for thousands
  // and a comma for decimals.
  const TotaisTitulos t = SomaTitulos(Q());
  EXPECT_EQ(t.Quantidade, 7);
  EXPECT_NEAR(t.Valor, 70856.00, 0.001);
  EXPECT_EQ(lista->lblTotais->text().toStdString(),
            "Títulos: 7    Valor: 70.856,00    Recebido: 0,00    Atualizado: 70.856,00");
  Situacao(false, true, false);
  lista->B_PesquisaClick();
  // The only settled title, 5103, brings 980.00 received. With nothing left open its updated value
  // is 0, although its face value is not.
  const TotaisTitulos s = SomaTitulos(Q());
  EXPECT_NEAR(s.Recebido, 980.00, 0.001);
  EXPECT_NEAR(s.Atualizado, 0, 0.001);
}

// Goes through the kinds of search field in turn, then the caller's filter and the sort text.
// ComboBox1Change is called by hand after each SetItemIndex, because the operators and the period
// panel follow from it.
TEST_F(Titulos, SearchFieldsCompanyKeyAndOrder) {
  Situacao(true, true, true);
  lista->ComboBox1->SetItemIndex(4);  // Favorecido
  lista->ComboBox1Change();
  // Typed in lower case, yet it finds the titles of a client whose name is stored in capitals,
  // with the word in the middle: the search ignores case and matches part of the name.
  lista->Word_Search->SetText("boa");
  lista->B_PesquisaClick();
  EXPECT_EQ(Chaves(), (std::set<int>{5101, 5106}));

  lista->ComboBox1->SetItemIndex(kCampoBoletoGerado);
  lista->ComboBox1Change();
  // A yes/no field accepts the answer without its accent, and the search rewrites the box to
  // "Não". Only 5106 has its boleto generated, so nine of the ten titles remain.
  lista->Word_Search->SetText("nao");
  lista->B_PesquisaClick();
  EXPECT_EQ(lista->Word_Search->Text(), "Não");
  EXPECT_EQ(Chaves().size(), 9u);
  EXPECT_FALSE(Chaves().contains(5106));

  lista->ComboBox1->SetItemIndex(1);  // Chave: numeric operators
  lista->ComboBox1Change();
  EXPECT_EQ(lista->ComboBox2->Items(), (std::vector<std::string>{"=", "<", "<=", ">", ">=", "<>"}));
  // Text that is not a number fails for a numeric field and leaves the dataset closed, so rows of
  // the previous search cannot be taken for the answer. The valid search that follows must open it
  // again.
  lista->Word_Search->SetText("abc");
  EXPECT_ANY_THROW(lista->B_PesquisaClick());
  EXPECT_FALSE(Q().Active());
  lista->Word_Search->SetText("5108");
  // The comparison is strict: with 5108 typed, 5108 itself is left out and 5109 and 5110 are
  // listed.
  lista->ComboBox2->SetItemIndex(3);  // >
  lista->B_PesquisaClick();
  EXPECT_EQ(Chaves(), (std::set<int>{5109, 5110}));

  lista->ComboBox1->SetItemIndex(kCampoPeriodo);
  lista->ComboBox1Change();
  EXPECT_FALSE(lista->pnlPeriodo->isHidden());
  // The period is typed as dd/mm/yyyy text, so the test formats its dates the way a user would
  // enter them. The range runs from 20/03/2025 to 30/03/2025.
  lista->edtDataInicial->SetText(FormatDateTime("dd/mm/yyyy", kHoje + 10));
  lista->edtDataFinal->SetText(FormatDateTime("dd/mm/yyyy", kHoje + 20));
  lista->B_PesquisaClick();
  EXPECT_EQ(Chaves(), (std::set<int>{5101, 5106, 5107}));

  lista->ComboBox1->SetItemIndex(0);
  lista->ComboBox1Change();

  // A caller asks for one title: the situation boxes are not used; another company's key or
  // a negative key lists nothing.
  lista->Filtro = FiltroTitulos();
  lista->Filtro.Chave = 5103;
  lista->AbreTitulos();
  EXPECT_EQ(Chaves(), (std::set<int>{5103}));
  // The filter keeps its fields between calls: Chave is still 5103 here, so the list is asked for
  // that key in company 2 and finds nothing. Assigning a new FiltroTitulos is what clears it.
  lista->Filtro.Empresa = 2;
  lista->AbreTitulos();
  EXPECT_TRUE(Chaves().empty());
  lista->Filtro = FiltroTitulos();
  lista->Filtro.Chave = -1;
  lista->AbreTitulos();
  EXPECT_TRUE(Q().IsEmpty());

  lista->Filtro = FiltroTitulos();
  // The space after DESC belongs to the order text that the column clicks build, and the statement
  // is compared character for character, spaces included.
  lista->OrdenacaoCxGrid = "VALOR DESC ,CHAVE ASC";
  lista->AbreTitulos();
  EXPECT_NE(Q().SQL.Text().find(" ORDER BY VALOR DESC ,CHAVE ASC  "), std::string::npos);
  Q().First();
  // Descending by value puts the title with the largest amount first, which shows that the order
  // reached the database as well as the statement text.
  EXPECT_EQ(Q().FieldByName("CHAVE").AsInteger(), 5104);
}

// The grid's title clicks: a click sorts by one column (a second click descends), Shift adds
// a column, Ctrl takes one out; the selection column never sorts.
TEST_F(Titulos, GridSortsByOneOrSeveralColumns) {
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  const ui::DataSetModel* m = lista->grd_TituloReceber->Model();
  // Columns are found by name because clicks are passed on as column positions, and a position
  // changes whenever a column is added or moved.
  const int valor = m->ColumnIndex("colVALOR");
  const int cliente = m->ColumnIndex("colCODIGO_CLIENTE");
  const int chave = m->ColumnIndex("colCHAVE");
  struct Passo {
    int coluna;
    CliqueOrdenacao clique;
    std::string ordem;
  };
  // Each step starts from the order the previous one left, so the rows cannot be shuffled. Adding
  // CHAVE to a client order gives "CODIGO_CLIENTE ASC,CHAVE ASC"; adding it again turns only CHAVE
  // to descending. In the last step VALOR is already ascending within a two-column order, and a
  // plain click still gives "VALOR ASC": the click descends only when that column was the whole
  // order.
  const Passo passos[] = {
      {valor, CliqueOrdenacao::Sozinha, "VALOR ASC"},
      {valor, CliqueOrdenacao::Sozinha, "VALOR DESC "},
      {cliente, CliqueOrdenacao::Sozinha, "CODIGO_CLIENTE ASC"},
      {chave, CliqueOrdenacao::Acrescenta, "CODIGO_CLIENTE ASC,CHAVE ASC"},
      {chave, CliqueOrdenacao::Acrescenta, "CODIGO_CLIENTE ASC,CHAVE DESC "},
      {m->ColumnIndex("colcheck"), CliqueOrdenacao::Acrescenta, "CODIGO_CLIENTE ASC,CHAVE DESC "},
      {cliente, CliqueOrdenacao::Retira, "CHAVE DESC "},
      {valor, CliqueOrdenacao::Acrescenta, "CHAVE DESC ,VALOR ASC"},
      {valor, CliqueOrdenacao::Sozinha, "VALOR ASC"},
  };
  for (const Passo& p : passos) {
    lista->OrdenaColuna(p.coluna, p.clique);
    EXPECT_EQ(lista->OrdenacaoCxGrid, p.ordem);
  }
  // Client ascending, key descending: the database returns the rows in that order.
  lista->OrdenaColuna(cliente, CliqueOrdenacao::Sozinha);
  // The first call adds CHAVE ascending and the second turns it to descending, the same two clicks
  // a user needs.
  lista->OrdenaColuna(chave, CliqueOrdenacao::Acrescenta);
  lista->OrdenaColuna(chave, CliqueOrdenacao::Acrescenta);
  EXPECT_NE(Q().SQL.Text().find(" ORDER BY CODIGO_CLIENTE ASC,CHAVE DESC   "), std::string::npos);
  std::vector<int> chaves;
  for (Q().First(); !Q().Eof(); Q().Next()) chaves.push_back(Q().FieldByName("CHAVE").AsInteger());
  // Keys fall within one client and jump up again when the next client starts: 5106, 5101, then
  // 5107, 5102, then 5110, 5109, 5108. A vector is used here because the set from Chaves() would
  // hide the order.
  EXPECT_EQ(chaves, (std::vector<int>{5106, 5101, 5107, 5102, 5110, 5109, 5108, 5103, 5105, 5104}));
  // Showing the list again starts unsorted.
  lista->FormShow();
  EXPECT_TRUE(lista->OrdenacaoCxGrid.empty());
  // Adding a column to an empty order gives the same text as a plain click, with no leading comma.
  lista->OrdenaColuna(chave, CliqueOrdenacao::Acrescenta);
  EXPECT_EQ(lista->OrdenacaoCxGrid, "CHAVE ASC");
}

// "Valor Cancelado" is what settlements of a cancellation type wrote off; "Valor Recebido" what
// was settled up to today. The list computes both in its statement and agrees with the
// database's functions, title by title.
TEST_F(Titulos, CancelledAndReceivedValuesAgreeWithTheDatabase) {
  db::Connection& c = *base.Conn;
  // The two settlement types differ in TIPO: 'N' is the one whose amounts count as cancelled, 'B'
  // stands for ordinary money received. The rows below refer to them by code.
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO) "
      "SELECT 5800, 'Cancelamento', 'N' FROM DUAL "
      "UNION ALL SELECT 5801, 'Banco', 'B' FROM DUAL");
  struct Caso {
    int chave;
    const char* titulo;  // what the title went through
    Variant recebido;    // VALOR_RECEBIDO of the title row
    double cancelado, liquidado;
  };
  // The two computed columns follow different rules. The received value counts settlements of both
  // types dated up to today: 5804 has 400 received and 600 written off, so 1000. The cancelled
  // value has no date limit: the 250 written off on 5807 is dated tomorrow, so it shows 250
  // cancelled and 0 received. On 5806 the title row already holds 700 (200, plus 450 and a 50
  // discount dated in two days), but only the 200 is settled by today.
  const Caso casos[] = {
      {5801, "open", Variant::Null(), 0, 0},
      {5802, "partly received", Variant(300.0), 0, 300},
      {5803, "received", Variant(1000.0), 0, 1000},
      {5804, "written off in part, the rest received", Variant(1000.0), 600, 1000},
      {5805, "its settlement cancelled", Variant::Null(), 0, 0},
      {5806, "a settlement dated after today", Variant(700.0), 0, 200},
      {5807, "written off with a date after today", Variant(250.0), 250, 0},
  };
  // Prepared once and executed for each case. DIA appears three times but is set once by name, so
  // issue date and both due dates are the same day; the face value is fixed at 1000.
  auto titulo = c.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, "
      "DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, CODIGO_EMPENHO, ORIGEM, "
      "MANUAL, CODIGO_INDICE, USUARIO_CRIACAO) VALUES (:CHAVE, 1, 1, 5001, :NUMERO, 'DM', :DIA, "
      ":DIA, :DIA, 1000, :RECEBIDO, 5001, 'D', 1, 1, 'DEMO')");
  for (const Caso& k : casos) {
    titulo->SetParam("CHAVE", Variant(k.chave));
    titulo->SetParam("NUMERO", Variant(std::to_string(k.chave) + "/1"));
    titulo->SetParam("DIA", Variant(kHoje + (-10)));
    titulo->SetParam("RECEBIDO", k.recebido);
    titulo->Execute();
  }
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
      "CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) "
      "SELECT 5801, 5802, 5801, TRUNC(SYSDATE) - 2, 300, 300 FROM DUAL "
      "UNION ALL SELECT 5802, 5803, 5801, TRUNC(SYSDATE) - 1, 1000, 1000 FROM DUAL "
      "UNION ALL SELECT 5803, 5804, 5801, TRUNC(SYSDATE) - 1, 400, 400 FROM DUAL "
      "UNION ALL SELECT 5804, 5806, 5801, TRUNC(SYSDATE) - 3, 200, 200 FROM DUAL");
  // DESCONTO1 is part of what a settlement takes off the title: 450 plus 50 on title 5806 explains
  // the 700 in its row together with the earlier 200.
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, DESCONTO1) "
      "SELECT 5801, 5804, 5800, TRUNC(SYSDATE) - 1, 600, 600, 0 FROM DUAL "
      "UNION ALL SELECT 5802, 5806, 5801, TRUNC(SYSDATE) + 2, 450, 450, 50 FROM DUAL "
      "UNION ALL SELECT 5803, 5807, 5800, TRUNC(SYSDATE) + 1, 250, 250, 0 FROM DUAL");
  // The cancelled settlement of 5805 leaves only this record and no row in the settlement tables,
  // so both of its computed values must be zero.
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.CANCELAMENTO_BAIXA_RECEBER (ID_CANCELAMENTO_BAIXA_RECEBER, "
      "SEQUENCIAL_TITULO_RECEBER, DATA_CANCELAMENTO, USUARIO, DATA_BAIXA, VALOR) "
      "SELECT 5801, 5805, TRUNC(SYSDATE) - 1, 'DEMO', TRUNC(SYSDATE) - 4, 500 FROM DUAL");
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  for (const Caso& k : casos) {
    // Stops the test when the title is missing; going on would compare the expected values with
    // whatever row the cursor was on.
    ASSERT_TRUE(Q().Locate("CHAVE", {Variant(k.chave)})) << k.titulo;
    EXPECT_NEAR(Q().FieldByName("VALOR_CANCELADO").AsFloat(), k.cancelado, 1e-9) << k.titulo;
    // This is the list's computed column, not the VALOR_RECEBIDO stored in the title. Title 5806
    // tells them apart: 200 here against 700 in the row.
    EXPECT_NEAR(Q().FieldByName("VALOR_RECEBIDO_GRID").AsFloat(), k.liquidado, 1e-9) << k.titulo;
    EXPECT_NEAR(Valor("SELECT KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_CANCELADO(:T) FROM DUAL",
                      {Variant(k.chave)})
                    .AsFloat(),
                k.cancelado, 1e-9)
        << k.titulo;
    // The package function takes the cut-off date as an argument; today is passed so that it
    // answers the same question as the list.
    EXPECT_NEAR(Valor("SELECT KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(:T, TRUNC(SYSDATE), 1) "
                      "FROM DUAL",
                      {Variant(k.chave)})
                    .AsFloat(),
                k.liquidado, 1e-9)
        << k.titulo;
  }
  // The cursor is still on 5807, the last title located in the loop, hence 250,00. Adding a case
  // after it changes the row this line reads.
  EXPECT_EQ(Q().FieldByName("VALOR_CANCELADO").DisplayText(), "250,00");
}

// The updated value of a title in reais is what is open today with the fine, once, and the
// daily interest of each day past due, as the fine and interest settings read the title's
// MULTA and MORA_DIARIA; the list, the title's refresh and the package agree.
TEST_F(Titulos, UpdatedValueCarriesTheFineAndTheInterestOfTheDaysPastDue) {
  db::Connection& c = *base.Conn;
  struct Caso {
    int chave;
    const char* titulo;
    const char* calculo;  // CALCULO_MULTA and CALCULO_MORA
    int vence;            // due date, days from today
    double multa, mora, recebido, abatimento;
    bool baixado;
    double atualizado;
  };
  // Fine and percentage interest are taken on what is still open, not on the face value: 5823 owes
  // 700, so 700 + 14 + 5 = 719. A daily amount is not scaled down: it stays 0,50 a day with 700 or
  // 950 open. A title due today is not late yet, and one with nothing left open gets neither fine
  // nor interest, however late it is, as 5827 and 5828 show.
  const Caso casos[] = {
      // 1000 x 2% = 20 and 0,50 a day for 10 days = 5.
      {5821, "10 days late, rate fine and daily amount", "", -10, 2, 0.5, 0, 0, false, 1025},
      // 12,50 and 1000 x 0,1% a day for 10 days = 10.
      {5822, "10 days late, fine amount and daily rate", "METODO_C", -10, 12.5, 0.1, 0, 0, false,
       1022.5},
      // 700 open: 700 x 2% = 14 and 0,50 x 10 = 5.
      {5823, "partly received, late", "", -10, 2, 0.5, 300, 0, false, 719},
      // 950 open: 950 x 2% = 19 and 0,50 x 3 = 1,50.
      {5824, "rebated, 3 days late", "", -3, 2, 0.5, 0, 50, false, 970.5},
      {5825, "not yet due", "", 5, 2, 0.5, 0, 0, false, 1000},
      {5826, "due today", "", 0, 2, 0.5, 0, 0, false, 1000},
      {5827, "settled late", "", -10, 2, 0.5, 1000, 0, true, 0},
      {5828, "rebated in full, late", "", -10, 2, 0.5, 0, 1000, false, 0},
  };
  auto titulo = c.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, "
      "DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, ABATIMENTO, MULTA, "
      "MORA_DIARIA, DATA_BAIXA, CODIGO_EMPENHO, ORIGEM, MANUAL, CODIGO_INDICE, USUARIO_CRIACAO) "
      "VALUES (:CHAVE, 1, 1, 5001, :NUMERO, 'DM', :EMISSAO, :DIA, :DIA, 1000, :RECEBIDO, "
      ":ABATIMENTO, :MULTA, :MORA, :BAIXA, 5001, 'D', 1, 1, 'DEMO')");
  for (const Caso& k : casos) {
    titulo->SetParam("CHAVE", Variant(k.chave));
    titulo->SetParam("NUMERO", Variant(std::to_string(k.chave) + "/1"));
    titulo->SetParam("EMISSAO", Variant(kHoje + (-20)));
    titulo->SetParam("DIA", Variant(kHoje + k.vence));
    titulo->SetParam("RECEBIDO", Variant(k.recebido));
    titulo->SetParam("ABATIMENTO", Variant(k.abatimento));
    titulo->SetParam("MULTA", Variant(k.multa));
    titulo->SetParam("MORA", Variant(k.mora));
    // The settlement date is what closes the title; every other case binds null here, so 5823
    // remains open although part of it has been received.
    titulo->SetParam("BAIXA", k.baixado ? Variant(kHoje + (-1)) : Variant::Null());
    titulo->Execute();
  }
  // Makes currency 1 the national one. The titles above are stored with CODIGO_INDICE 1, so their
  // values are in reais and need no exchange rate.
  c.ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (MOEDA_NACIONAL) VALUES (1)");
  Situacao(true, true, true);
  for (const Caso& k : casos) {
    // The settings are changed before each search because the updated value is computed when the
    // list is read. The UPDATE has no WHERE, so it reaches whatever configuration rows exist.
    c.ExecSQL(std::string("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_MULTA = '") + k.calculo +
              "', CALCULO_MORA = '" + k.calculo + "'");
    lista->B_PesquisaClick();
    ASSERT_TRUE(Q().Locate("CHAVE", {Variant(k.chave)})) << k.titulo;
    // For these titles both columns are expected to hold the same number.
    for (const char* campo : {"VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR"})
      EXPECT_NEAR(Q().FieldByName(campo).AsFloat(), k.atualizado, 1e-9) << k.titulo << campo;
    EXPECT_NEAR(Valor("SELECT KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:T) FROM DUAL",
                      {Variant(k.chave)})
                    .AsFloat(),
                k.atualizado, 1e-9)
        << k.titulo;
    // The refresh after a bank instruction reads the same updated value.
    Q().Edit();
    // Puts a deliberately wrong value in the row, so the check after the refresh cannot pass on
    // the value the search had already read. The dataset must be in edit for this, and the Cancel
    // below drops the edit before the next case searches again.
    Q().FieldByName("VALOR_ATUALIZADO").SetAsFloat(1);
    lista->F_Detalhe->RecarregaTituloReceber(true);
    EXPECT_NEAR(Q().FieldByName("VALOR_ATUALIZADO").AsFloat(), k.atualizado, 1e-9) << k.titulo;
    Q().Cancel();
  }
}

// The return invoices of a title's outgoing invoice: the list shows the highest number (as a
// number) with its species and series, and the detail shows them in its return-invoice panel.
TEST_F(Titulos, ReturnInvoiceOfTheOutgoingInvoice) {
  db::Connection& c = *base.Conn;
  c.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
      "ESPECIE) SELECT 5801, 1, '7001', '1', 'NFE' FROM DUAL "
      "UNION ALL SELECT 5802, 1, '7002', '1', 'NFE' FROM DUAL");
  c.ExecSQL(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) "
      "SELECT 5801, 5101, 5801 FROM DUAL UNION ALL SELECT 5802, 5102, 5802 FROM DUAL");
  // The numbers are text of different lengths. Compared as text, '999' would be the highest and
  // '01207' the lowest; compared as numbers, 1207 wins. The stored text, leading zero included, is
  // what must be shown.
  c.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, "
      "SERIE, ESPECIE) SELECT 5801, 1, '985', '2', 'NF' FROM DUAL "
      "UNION ALL SELECT 5802, 1, '01207', '3', 'NFE' FROM DUAL "
      "UNION ALL SELECT 5803, 1, '999', '2', 'NF' FROM DUAL");
  c.ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA) "
      "SELECT 5801, 5801 FROM DUAL");
  // Three incoming invoices hang on the single return of outgoing invoice 5801. A plain join would
  // list title 5101 three times, which is why RecordCount is checked below. Outgoing invoice 5802
  // has no return, so title 5102 must show none.
  c.ExecSQL(
      "INSERT INTO KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_ENTRADA) "
      "SELECT 5801, 5801 FROM DUAL UNION ALL SELECT 5801, 5802 FROM DUAL "
      "UNION ALL SELECT 5801, 5803 FROM DUAL");
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  EXPECT_EQ(Q().RecordCount(), 10);  // one row per title: the return invoices add none
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5101)}));
  EXPECT_EQ(Q().FieldByName("NOTA_SAIDA").AsString(), "7001");
  EXPECT_EQ(Q().FieldByName("ESPECIE_NOTA").AsString(), "NFE");
  EXPECT_EQ(Q().FieldByName("NOTA_ENTRADA").AsString(), "01207");
  EXPECT_EQ(Q().FieldByName("ESPECIE").AsString(), "NFE");
  EXPECT_EQ(Q().FieldByName("SERIE").AsString(), "3");
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5102)}));
  EXPECT_EQ(Q().FieldByName("NOTA_SAIDA").AsString(), "7002");
  // Without a return invoice the column is null, and the title is still listed.
  EXPECT_TRUE(Q().FieldByName("NOTA_ENTRADA").IsNull());

  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  for (const int chave : {5101, 5102}) {
    ui::ModalRunner runner;
    // The step is queued first and runs once B_AlteraClick has opened the detail form, since that
    // call does not return until the form is hidden. The panel is checked for both titles, so one
    // that is permanently visible or permanently hidden fails.
    runner.Then([&](QWidget* w) {
      d.FormActivate();
      EXPECT_EQ(!d.pnNotaEntrada->isHidden(), chave == 5101);
      if (chave == 5101) {
        EXPECT_EQ(d.Edits["DBEdit21"]->Text(), "01207");
        EXPECT_EQ(d.Edits["DBEdit22"]->Text(), "NFE");
        EXPECT_EQ(d.Edits["DBEdit23"]->Text(), "3");
      }
      for (const char* e : {"DBEdit21", "DBEdit22", "DBEdit23"})
        EXPECT_TRUE(d.Edits[e]->ReadOnly()) << e;
      w->hide();
    });
    // The detail form works on the list's current row, so the title has to be located right before
    // the click.
    ASSERT_TRUE(Q().Locate("CHAVE", {Variant(chave)}));
    lista->B_AlteraClick();
    // Proves that the queued step ran. If the form had never opened, the expectations inside the
    // step would have been skipped silently.
    EXPECT_TRUE(runner.Done());
  }
}

TEST_F(Titulos, OpenTitlesBlueOverdueRedSettledBlack) {
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ui::DataSetModel* m = lista->grd_TituloReceber->Model();
  // Asks the model's colour handler about one title. RecNo counts from 1 and model rows from 0,
  // hence the subtraction. The text colour starts as black, so black for the settled title means
  // that the handler left it alone or set it to black.
  auto cor = [&](int chave) {
    EXPECT_TRUE(Q().Locate("CHAVE", {Variant(chave)}));
    QColor texto(Qt::black), fundo(Qt::white);
    m->OnCellColor(Q().RecNo() - 1, 0, texto, fundo);
    return texto;
  };
  EXPECT_EQ(cor(5101), QColor(Qt::blue));
  EXPECT_EQ(cor(5102), QColor(Qt::red));
  EXPECT_EQ(cor(5103), QColor(Qt::black));
}

// With the unified chart of accounts the account column is the accounting account; the
// colours survive the new caption.
TEST_F(Titulos, AccountColumnFollowsTheChartOfAccounts) {
  // Finds the column by its internal name, which stays the same when the caption changes. A
  // missing column gives an empty caption, and the comparison then fails.
  auto legenda = [&] {
    for (const ui::GridColumn& c : lista->grd_TituloReceber->Model()->Columns())
      if (c.Name == "colCODIGO_EMPENHO") return c.Caption;
    return std::string();
  };
  EXPECT_EQ(legenda(), "Empenho");
  // Old configuration rows are removed first, so the setting is read from the one row inserted
  // next.
  base.Conn->ExecSQL("DELETE FROM KAPRO.CONFIG_KAPRO");
  base.Conn->ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (PLANO_CONTAS_UNIFICADO) VALUES (1)");
  // Showing the form again is what reads the setting and renames the column. The colour check
  // afterwards makes sure that the handler is still attached.
  lista->FormShow();
  EXPECT_EQ(lista->plano_contas_unificado, 1);
  EXPECT_EQ(legenda(), "Conta Contábil");
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5101)}));
  QColor texto(Qt::black), fundo(Qt::white);
  lista->grd_TituloReceber->Model()->OnCellColor(Q().RecNo() - 1, 0, texto, fundo);
  EXPECT_EQ(texto, QColor(Qt::blue));
}

// Calls the click handler as if the user had just cleared the last ticked box. The handler ticks
// another box, not the one clicked: clearing the first turns on the second, clearing the third
// turns on the first. A search therefore has at least one situation to look for.
TEST_F(Titulos, LastSituationBoxStaysTicked) {
  Situacao(false, false, false);
  lista->SituacaoClick(lista->CheckBox1);
  EXPECT_TRUE(lista->CheckBox2->isChecked());
  Situacao(false, false, false);
  lista->SituacaoClick(lista->CheckBox3);
  EXPECT_TRUE(lista->CheckBox1->isChecked());
}

// Selection marks live only in the listed rows. Marking all and then passing -1 twice must end
// where it began, with each row at 1, and leave no update waiting to be written; a new search
// starts with the marks at 0.
TEST_F(Titulos, SelectionMarksWriteNothing) {
  lista->MarcaTodos(1);
  lista->MarcaTodos(-1);
  lista->MarcaTodos(-1);
  for (Q().First(); !Q().Eof(); Q().Next()) EXPECT_EQ(Q().FieldByName("check").AsInteger(), 1);
  EXPECT_FALSE(Q().UpdatesPending());
  lista->B_PesquisaClick();
  for (Q().First(); !Q().Eof(); Q().Next()) EXPECT_EQ(Q().FieldByName("check").AsInteger(), 0);
}

// Fills a new title as the user would in the detail form.
void PreencheTitulo(data::Query& q, const std::string& numero) {
  // Needs a dataset already in insert, as it is inside the new-title form. The values are set but
  // not posted; saving is left to the test. The issue date is not set here, so a test that depends
  // on it assigns its own.
  q.FieldByName("NUMERO_TITULO").SetAsString(numero);
  q.FieldByName("CODIGO_CLIENTE").SetAsFloat(5001);
  q.FieldByName("CODIGO_EMPENHO").SetAsFloat(5001);
  q.FieldByName("CODIGO_ESPECIE").SetAsString("DM");
  q.FieldByName("VALOR").SetAsFloat(1000);
  // Both due dates start equal. Installments are counted from this day, today plus 30.
  q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(kHoje + 30);
  q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(kHoje + 30);
}

TEST_F(Titulos, F3InAClientFieldSearchesAndReadsTheName) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  ui::ModalRunner runner;
  // The second and third steps serve the search windows opened from within the first one, which is
  // still running at that point. They run in the order the windows open: F3 takes client 5004,
  // then the button takes 5001. Choosing a different client each time shows that the button really
  // ran a search of its own.
  runner
      .Then([&](QWidget* w) {
        auto* f3 = d.Edits["DBEdit2"]->findChild<QShortcut*>();
        ASSERT_NE(f3, nullptr);
        EXPECT_EQ(f3->key(), QKeySequence(Qt::Key_F3));
        emit f3->activated();  // the search runs modally inside
        EXPECT_EQ(Q().FieldByName("CODIGO_CLIENTE").AsInteger(), 5004);
        EXPECT_EQ(Q().FieldByName("RAZAO_SOCIAL_CLIENTE").AsString(),
                  "DISTRIBUIDORA NORTE ALIMENTOS SA");
        // The button beside the field runs the same search.
        ui::SpeedButton* b = d.findChild<ui::SpeedButton*>("b_cliente");
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isEnabled());
        b->Click();
        EXPECT_EQ(Q().FieldByName("CODIGO_CLIENTE").AsInteger(), 5001);
        w->hide();
      })
      .Then([&](QWidget* w) {
        auto* pesquisa = dynamic_cast<TF_PesquisaGlobal7*>(w);
        ASSERT_NE(pesquisa, nullptr);
        // Accepting the search takes its current row, so the client is located before OK is
        // clicked.
        ASSERT_TRUE(pesquisa->Query.Locate("Código", {Variant(5004)}));
        pesquisa->B_OK->Click();
      })
      .Then([&](QWidget* w) {
        auto* pesquisa = dynamic_cast<TF_PesquisaGlobal7*>(w);
        ASSERT_NE(pesquisa, nullptr);
        ASSERT_TRUE(pesquisa->Query.Locate("Código", {Variant(5001)}));
        pesquisa->B_OK->Click();
      });
  lista->B_NovoClick();
  EXPECT_TRUE(runner.Done());
  // An invoice title's client is locked: its button is disabled and F3 opens nothing.
  runner.Then([&](QWidget* w) {
    EXPECT_FALSE(d.findChild<ui::SpeedButton*>("b_cliente")->isEnabled());
    // No further step is queued, so a search window opened here would find nothing to answer it.
    // On a locked field the shortcut has to return without opening one.
    emit d.Edits["DBEdit2"]->findChild<QShortcut*>()->activated();
    w->hide();
  });
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5106)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// Follows a new title from insert to installments, with two nested forms: the detail form opens
// first, and b_parcelaClick opens the installment form from inside it. The tables are read once
// both have closed.
TEST_F(Titulos, NewTitleWithInstallmentsAndObservation) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(Q().State(), data::DataSetState::Insert);
    EXPECT_EQ(Q().FieldByName("ORIGEM").AsString(), "D");
    EXPECT_EQ(Q().FieldByName("SITUACAO_APROVACAO").AsString(), "P");
    EXPECT_FALSE(d.Edits["DBEdit1"]->ReadOnly());
    PreencheTitulo(Q(), "9001/1");
    d.b_add_pagarClick();  // saves the new title first
    // The second click on the add button stores this complete row and starts another. That one
    // gets only a day, so Grava drops it, and the count below finds a single observation.
    d.Q_Observacao.FieldByName("DIA").SetAsString("15");
    d.Q_Observacao.FieldByName("N_NOTA").SetAsString("004518");
    d.Q_Observacao.FieldByName("VALOR").SetAsString("500,00");
    d.b_add_pagarClick();  // a day without a value is not kept
    d.Q_Observacao.FieldByName("DIA").SetAsString("16");
    d.Grava();
    d.b_parcelaClick();
    EXPECT_EQ(d.gerou_parcela, 1);
    EXPECT_EQ(Chaves().size(), 1u);  // the list shows the last installment
    w->close();
  });
  runner.Then([&](QWidget* w) {
    auto& f = dynamic_cast<TF_GerarParcelasContasReceber&>(*w);
    EXPECT_EQ(f.Label7->text().toStdString(), "1.000,00");
    EXPECT_EQ(f.RadiveRadioGroup1->ItemIndex(), 1);
    EXPECT_FALSE(f.Label3->isVisibleTo(&f));
    EXPECT_EQ(f.Edit2->Text(), "30");
    f.Edit1->SetText("2");
    // The answer has to be waiting before B_OKClick, because the question is asked inside that
    // call.
    dialogs.Answer(ui::ModalResult::Yes);
    f.B_OKClick();
    EXPECT_TRUE(f.isVisible());  // the form stays open
    // Numbering goes on from the source: 9001/1 with two installments gives 9001-2 and 9001-3, and
    // the form keeps the last one. New numbers use a dash although the source has a slash.
    EXPECT_EQ(f.v_numero_titulo, "9001-3");
    w->close();
  });
  lista->B_NovoClick();
  EXPECT_TRUE(runner.Done());
  const double origem = Valor(
                            "SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                            "NUMERO_TITULO = '9001/1'")
                            .AsFloat();
  EXPECT_GT(origem, 0);
  // The four observation columns are read as one string. The third was not filled, and Oracle
  // joins a null as empty text, which gives the two bars in a row.
  EXPECT_EQ(Valor("SELECT OBSERVACAO1 || '|' || OBSERVACAO2 || '|' || OBSERVACAO3 || '|' || "
                  "OBSERVACAO4 FROM KAPRO_FIN.TITULO_RECEBER_OBSERVACAO WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = :T",
                  {Variant(origem)})
                .AsString(),
            "15|004518||500,00");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_OBSERVACAO WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = :T",
                  {Variant(origem)})
                .AsInteger(),
            1);
  EXPECT_EQ(
      Valor("SELECT MANUAL FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
            {Variant(origem)})
          .AsInteger(),
      1);
  // The installment number sets the distance from the source's due date. With a 30 day interval,
  // 9001-2 falls on today + 30 + 30 = 60 days and 9001-3 on today + 30 + 60 = 90 days.
  for (int i : {2, 3}) {
    const std::string numero = "9001-" + std::to_string(i);
    EXPECT_DOUBLE_EQ(
        Valor("SELECT DATA_VENCIMENTO FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
              {Variant(numero)})
            .AsDateTime()
            .Value,
        (kHoje + 30 + 30 * (i - 1)).Value)
        << numero;
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 33").AsInteger(), 2);
  // Closing after installments searches again with the default filter.
  EXPECT_TRUE(lista->CheckBox1->isChecked());
  EXPECT_FALSE(lista->CheckBox2->isChecked());
  EXPECT_GT(Chaves().size(), 3u);
}

// A batch of installments is created whole or not at all. A refusal comes back as text in Recusa
// with no keys, not as an exception.
TEST_F(Titulos, InstallmentsAreAllOrNothing) {
  // A second run for the same source finds its first number taken: nothing is created.
  const ResultadoParcelas primeira = GeraParcelas(*base.Conn, 5108, 1, false, 30);
  ASSERT_EQ(primeira.Chaves.size(), 0u);  // 5008-2 already exists
  EXPECT_NE(primeira.Recusa.find("Já existe um título a receber com este mesmo número"),
            std::string::npos);
  // With the fourth argument true, both installments keep the source's original due date, and the
  // interval of 30 does not move them. Numbers 5008-4 and 5008-5 are free and get created.
  const ResultadoParcelas fixo = GeraParcelas(*base.Conn, 5110, 2, true, 30);
  ASSERT_EQ(fixo.Chaves.size(), 2u);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO IN "
                  "('5008-4', '5008-5') AND DATA_VENCIMENTO = :D",
                  {Valor("SELECT DATA_VENCIMENTO_ORIGINAL FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                         "SEQUENCIAL_TITULO_RECEBER = 5110")})
                .AsInteger(),
            2);
  // This run would need 5008-4, 5008-5 and 5008-6. The first two are taken by the run above, so
  // 5008-6 must not be created either, although its number is free.
  const ResultadoParcelas repetida = GeraParcelas(*base.Conn, 5110, 3, true, 30);
  EXPECT_TRUE(repetida.Chaves.empty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5008-6'")
                .AsInteger(),
            0);
}

// An installment carries the source's whole record but for its key, number and due dates.
TEST_F(Titulos, InstallmentCopiesTheSourcesRecord) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_COBRANCA = 11, SEQUENCIAL_TRANSPORTADORA = "
      "12, SEQUENCIAL_TITULO_ANTERIOR = 13, USUARIO_BAIXA = 'COBRANCA', COMISSAO = 14.5, "
      "TERMO_RESPONSABILIDADE = 1, USUARIO_REABERTURA = 15, DATA_REABERTURA = TRUNC(SYSDATE) - 1, "
      "DATA_COMISSAO = TRUNC(SYSDATE) - 2, NUMERO_COBRANCA = 16, CODIGO_REPRESENTANTE_BAIXA = "
      "5000, SEQUENCIAL_AD = 17, DATA_LUCRO_PERDA = TRUNC(SYSDATE) - 3, "
      "CODIGO_INDICE_LUCRO_PERDA = 1, VALOR_LUCRO_PERDA = 18.25, ID_CONTRATO = 19 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 5110");
  // The columns set above hold mostly different values, so a column left out of the copy or
  // swapped with another shows up as a difference in the string compared below.
  const ResultadoParcelas r = GeraParcelas(*base.Conn, 5110, 1, true, 30);
  ASSERT_EQ(r.Chaves.size(), 1u);
  // Sixteen columns are joined into one string and compared at once. Numbers come out with a
  // decimal comma, so 14.5 reads 14,5, and the dates count back from 10/03/2025.
  const std::string registro =
      "SELECT SEQUENCIAL_COBRANCA || '|' || SEQUENCIAL_TRANSPORTADORA || '|' || "
      "SEQUENCIAL_TITULO_ANTERIOR || '|' || USUARIO_BAIXA || '|' || COMISSAO || '|' || "
      "TERMO_RESPONSABILIDADE || '|' || USUARIO_REABERTURA || '|' || "
      "TO_CHAR(DATA_REABERTURA, 'DD/MM/YYYY') || '|' || TO_CHAR(DATA_COMISSAO, 'DD/MM/YYYY') || "
      "'|' || NUMERO_COBRANCA || '|' || CODIGO_REPRESENTANTE_BAIXA || '|' || SEQUENCIAL_AD || "
      "'|' || TO_CHAR(DATA_LUCRO_PERDA, 'DD/MM/YYYY') || '|' || CODIGO_INDICE_LUCRO_PERDA || '|' "
      "|| VALOR_LUCRO_PERDA || '|' || ID_CONTRATO FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T";
  EXPECT_EQ(Valor(registro, {Variant(r.Chaves[0])}).AsString(),
            "11|12|13|COBRANCA|14,5|1|15|09/03/2025|08/03/2025|16|5000|17|07/03/2025|1|18,25|19");
}

TEST_F(Titulos, RefusedInstallmentLeavesTheNewTitleUnsaved) {
  // 5008-2 exists for client 5003 on the emission date of the new title: refused.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_ESPECIE_TITULO = 1");
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    // The next number after 5008-1 is 5008-2. Client and issue date are set after the helper,
    // because it fills in client 5001 and the clash needs client 5003 with the issue date of title
    // 5109.
    PreencheTitulo(Q(), "5008-1");
    Q().FieldByName("CODIGO_CLIENTE").SetAsFloat(5003);
    Q().FieldByName("DATA_EMISSAO")
        .SetValue(Valor("SELECT DATA_EMISSAO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                        "SEQUENCIAL_TITULO_RECEBER = 5109"));
    d.b_parcelaClick();
    EXPECT_EQ(Q().State(), data::DataSetState::Edit);  // back into edit, as after any refusal
    w->hide();
  });
  runner.Then([&](QWidget* w) {
    auto& f = dynamic_cast<TF_GerarParcelasContasReceber&>(*w);
    dialogs.Answer(ui::ModalResult::Yes);
    // The refusal is shown as a message and then ends the click with EAbort. No key was created,
    // so v_new_sequencial stays 0.
    EXPECT_THROW(f.B_OKClick(), EAbort);
    EXPECT_EQ(f.v_new_sequencial, 0);
    w->close();
  });
  lista->B_NovoClick();
  EXPECT_TRUE(Mostrou("Já existe um título a receber com este mesmo número"));
  // The title typed in the form must have vanished with the refused installments. Had it been
  // saved on its own first, the count would be 2.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5008-1'")
                .AsInteger(),
            1);  // only the demo's own
}

TEST_F(Titulos, TitleNumbersSplitIntoPrefixAndInstallment) {
  struct Caso {
    const char* numero;
    const char* prefixo;
    int parcela;
  };
  // A slash splits as well as the dash passed in. The first piece is the prefix and the second the
  // installment, so "8-2-X" gives 8 and 2 and ignores the rest. A second piece that is not a
  // number counts as 0, and a number without a separator has no prefix and becomes the installment
  // itself, as 777 does.
  for (const Caso& c : {Caso{"123/1", "123", 1}, Caso{"123-4", "123", 4}, Caso{"777", "", 777},
                        Caso{"55-A", "55", 0}, Caso{"8-2-X", "8", 2}}) {
    const NumeroParcela p = SeparaNumeroTitulo(c.numero, "-");
    EXPECT_EQ(p.Prefixo, c.prefixo) << c.numero;
    EXPECT_EQ(p.Parcela, c.parcela) << c.numero;
  }
}

// The title and its first observation are valid, while the second observation reuses key 5101. The
// save fails on that last row, and neither the title 9100/1 nor observation 9100 may remain, which
// holds only if all three are written in one transaction.
TEST_F(Titulos, SavingTitleWithSubRowsIsOneTransaction) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    PreencheTitulo(Q(), "9100/1");
    d.Q_Observacao.Append();
    d.Q_Observacao.FieldByName("ID_TITULO_RECEBER_OBSERVACAO").SetAsFloat(9100);
    d.Q_Observacao.FieldByName("DIA").SetAsString("01");
    d.Q_Observacao.FieldByName("VALOR").SetAsString("10,00");
    d.Q_Observacao.Post();
    d.Q_Observacao.Append();
    d.Q_Observacao.FieldByName("ID_TITULO_RECEBER_OBSERVACAO").SetAsFloat(5101);  // taken
    d.Q_Observacao.FieldByName("DIA").SetAsString("02");
    d.Q_Observacao.FieldByName("VALOR").SetAsString("20,00");
    EXPECT_ANY_THROW(d.Grava());
    w->hide();
  });
  lista->B_NovoClick();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '9100/1'")
                .AsInteger(),
            0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_OBSERVACAO "
                  "WHERE ID_TITULO_RECEBER_OBSERVACAO = 9100")
                .AsInteger(),
            0);
}

// The observation rows of a title: "Exclui" deletes at once, a save of an empty list adds
// nothing; the commissions come from the agents' current account and cannot be typed.
TEST_F(Titulos, ObservationRowsAndCommissionsOfATitle) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  // Counts in the table and not in the form's dataset, so it shows at which moment the row is
  // really gone.
  auto observacoes = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER_OBSERVACAO "
               "WHERE SEQUENCIAL_TITULO_RECEBER = 5102")
        .AsInteger();
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    ASSERT_EQ(d.Q_Observacao.RecordCount(), 1);
    EXPECT_EQ(d.Q_Observacao.FieldByName("N_NOTA").AsString(), "004512");
    EXPECT_EQ(d.DBGrid3->model()->headerData(1, Qt::Horizontal).toString().toStdString(),
              "Nota Nº");
    // Clicks the real button, which also proves that it is wired to its handler. The deletion
    // reaches the table without waiting for Grava; the save that follows on the empty list must
    // not put a row back.
    d.b_exclui_pagar->click();
    EXPECT_EQ(observacoes(), 0);  // before any save
    d.Grava();
    w->hide();
  });
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5102)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(observacoes(), 0);

  runner.Then([&](QWidget* w) {
    ASSERT_EQ(d.Q_Comissao.RecordCount(), 1);
    EXPECT_EQ(d.Q_Comissao.FieldByName("RAZAO_SOCIAL").AsString(),
              Valor("SELECT RAZAO_SOCIAL FROM KAPRO_FIN.REPRESENTANTE "
                    "WHERE CODIGO_REPRESENTANTE = 5000")
                  .AsString());
    EXPECT_EQ(d.Q_Comissao.FieldByName("VALOR_COMISSAO").DisplayText(), "312,50");
    EXPECT_TRUE(d.Grd_Comissao->ReadOnly());
    // The form has no button for adding commissions, and together with the read-only grid this
    // leaves no way to type one.
    EXPECT_EQ(d.findChild<QWidget*>("b_add_comissao"), nullptr);
    w->hide();
  });
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5101)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

TEST_F(Titulos, RightsAreCheckedWhenTheActionRuns) {
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  // Rights are withdrawn after the list is already open, so a check made only at opening time
  // would miss this. The refusal comes at Post: the edit and the assignment before it are still
  // accepted.
  base.Conn->Session().NoUpdate = true;
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5101)}));
  Q().Edit();
  Q().FieldByName("VALOR").SetAsFloat(1);
  EXPECT_THROW(Q().Post(), EAbort);
  EXPECT_TRUE(Mostrou(kSemDireito));
  // A refused Post leaves the row in edit with the value 1, so it is cancelled before going on.
  Q().Cancel();
  base.Conn->Session().NoUpdate = false;
  base.Conn->Session().NoDelete = true;
  // The button refuses without deleting, and the row is still in the table. The direct Delete
  // further down must stop at the same right, so the check does not depend on the button.
  lista->B_ExcluiClick();
  EXPECT_EQ(
      Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5101")
          .AsInteger(),
      1);
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5101)}));
  EXPECT_THROW(Q().Delete(), EAbort);  // also when a caller deletes the row itself
  base.Conn->Session().NoDelete = false;
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5107)}));
  // The confirmation is answered in advance; it is asked only now that the right has been given
  // back.
  dialogs.Answer(ui::ModalResult::Yes);  // "Deseja excluir registro?"
  lista->B_ExcluiClick();
  EXPECT_EQ(
      Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5107")
          .AsInteger(),
      0);
  base.Conn->Session().NoInsert = true;
  lista->B_NovoClick();  // refused before the detail form opens
  // Still browsing means that no insert was started, so there is no half-filled row left to
  // cancel.
  EXPECT_EQ(Q().State(), data::DataSetState::Browse);
}

TEST_F(Titulos, LockedFieldChangedIsRefusedAtSave) {
  // Takes the right to alter titles away from every employee, as the UPDATE has no WHERE, so it
  // does not matter which one the session belongs to.
  base.Conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET ALTERAR_TITULO = 0");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(lista->F_Detalhe->Edits["DBEdit4"]->ReadOnly());
    // Writes straight to the dataset, which a read-only control does not prevent. Grava therefore
    // compares the locked fields itself and refuses, and title 5107 keeps its 640.00.
    Q().FieldByName("VALOR").SetAsFloat(1);  // past the locked control
    EXPECT_THROW(lista->F_Detalhe->Grava(), EAbort);
    w->hide();
  });
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5107)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(Mostrou(kSemDireito));
  EXPECT_DOUBLE_EQ(
      Valor("SELECT VALOR FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5107")
          .AsFloat(),
      640.0);
}

// An invoice title's dates are locked, yet its save still moves a due date off a holiday: the
// move is the save's own, not the user's change.
TEST_F(Titulos, SaveMovesALockedDueDateOffAHoliday) {
  // Title 5106 falls due on 20/03/2025. Registering that day as a holiday, without a company,
  // forces the save to move the date to the next day, 21/03/2025.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.FERIADO (DATA, CODIGO_EMPRESA, DESCRICAO) VALUES "
      "(TO_DATE('20/03/2025', 'DD/MM/YYYY'), NULL, 'Feriado')");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(lista->F_Detalhe->Edits["RadiveDBDateTimeEdit3"]->ReadOnly());
    lista->F_Detalhe->Grava();
    // A change the user makes to the locked date is still refused.
    Q().Edit();
    // Sets the date to 25/03/2025 by hand. This save must be refused even though the previous one
    // changed the same field, and the Cancel below discards it, so the table keeps the date from
    // the first save.
    Q().FieldByName("DATA_VENCIMENTO").SetAsDateTime(kHoje + 15);
    EXPECT_THROW(lista->F_Detalhe->Grava(), EAbort);
    Q().Cancel();
    w->hide();
  });
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5106)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  // Two saves, one message: the refusal of the typed date. If the first save had taken its own
  // move for a user's change, there would be a refusal from it too.
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(Valor("SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 5106")
                .AsString(),
            "21/03/2025");
}

// The detail form over an overdue demo title is filled and readable; with KAPRO_SCREENSHOTS
// set the picture is kept in that folder.
TEST_F(Titulos, DetailFormShowsTheTitle) {
  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(d.Edits["DBEdit1"]->Text(), "5002/1");
    EXPECT_EQ(d.Edits["DBEdit2"]->Text(), "5002");
    EXPECT_EQ(d.Q_Observacao.RecordCount(), 1);
    // Gives the form a fixed size before it is drawn, so the picture does not depend on the size
    // it happened to open with.
    w->resize(1000, 460);
    const QPixmap imagem = w->grab();
    EXPECT_GT(imagem.width(), 0);
    // The picture is saved only when the variable is set; otherwise it is enough that the form can
    // be drawn.
    if (const char* pasta = std::getenv("KAPRO_SCREENSHOTS"))
      imagem.save(QString::fromStdString(std::string(pasta) + "/detalhe_titulo.png"));
    w->hide();
  });
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5102)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

TEST_F(Titulos, GeneratedCellShowsTheBoletoProblems) {
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5106)}));
  EXPECT_EQ(Q().FieldByName("GERADO").AsString(), "Sim");
  // The answer concerns the current row, so the title is located before each call. 5106 has its
  // boleto and no problems; 5107 has one recorded.
  EXPECT_FALSE(lista->TemInconsistencias());
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5107)}));
  EXPECT_TRUE(lista->TemInconsistencias());
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Titulo_Receber_Inconsistencias*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Detalhes Inconsistência");
    EXPECT_EQ(d->Q_Inconsistencias.RecordCount(), 1);
    EXPECT_NE(d->Q_Inconsistencias.FieldByName("MENSAGEM").AsString().find("homologada"),
              std::string::npos);
    w->hide();
  });
  lista->MostraInconsistencias();
  EXPECT_TRUE(runner.Done());
}

// Calls the rules directly, without database or form, which is why this is a plain TEST. The
// result maps a control's name to its state, and the form's controls follow from it.
TEST(RegrasEdicaoTitulo, StateByOriginRightAndApproval) {
  using E = EstadoCampo;
  EntradaRegras novo;
  novo.Inserindo = true;
  novo.Origem = "D";
  auto r = RegrasEdicao(novo);
  EXPECT_EQ(r["DBEdit1"], E::Aberto);
  EXPECT_EQ(r["b_cliente"], E::Habilitado);
  EXPECT_EQ(r["RadiveDBRadioGroup1"], E::Habilitado);

  // For a title of origin F the identifying fields, the value and the due date are locked, and
  // DBEdit13 is disabled outright. An open outgoing invoice frees the value field again.
  EntradaRegras fat;
  fat.Origem = "F";
  r = RegrasEdicao(fat);
  for (const char* c : {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit15", "DBEdit16", "DBEdit4",
                        "RadiveDBDateTimeEdit3"})
    EXPECT_EQ(r[c], E::Travado) << c;
  EXPECT_EQ(r["DBEdit27"], E::Aberto);
  EXPECT_EQ(r["DBEdit13"], E::Desabilitado);
  fat.NotaSaidaAberta = true;
  EXPECT_EQ(RegrasEdicao(fat)["DBEdit4"], E::Aberto);

  // The flags add up on the same input, so each check includes those set before it. The right to
  // alter opens DBEdit2, and the last flag, TemRomaneio, overrides that and disables it. A rule
  // that stops depending on an earlier flag can therefore change a later check.
  EntradaRegras contrato;
  contrato.Origem = "T";
  r = RegrasEdicao(contrato);
  EXPECT_EQ(r["DBEdit2"], E::Travado);
  // Asks with count because reading a missing key with [] would add it. A control that is absent
  // from the result keeps the state it had.
  EXPECT_EQ(r.count("DBEdit12"), 0u);  // species untouched
  contrato.DireitoAlterar = true;
  EXPECT_EQ(RegrasEdicao(contrato)["DBEdit2"], E::Aberto);
  contrato.ReplicacaoDados = true;
  EXPECT_EQ(RegrasEdicao(contrato)["DBEdit30"], E::Travado);
  contrato.TemBaixas = true;
  EXPECT_EQ(RegrasEdicao(contrato)["DBEdit13"], E::Desabilitado);
  contrato.TemRomaneio = true;
  r = RegrasEdicao(contrato);
  EXPECT_EQ(r["DBEdit2"], E::Desabilitado);
  EXPECT_EQ(r["RadiveDBRadioGroup1"], E::Desabilitado);

  EntradaRegras enviado;
  enviado.Origem = "D";
  enviado.Manual = true;
  enviado.DireitoAlterar = true;
  // While the title waits for approval and approval is mandatory, its fields stay locked in spite
  // of the right to alter. Either change releases them: approval no longer mandatory opens
  // DBEdit3, and the situation going back to "P" opens DBEdit1.
  enviado.SituacaoAprovacao = "N";
  enviado.AprovacaoObrigatoria = true;
  r = RegrasEdicao(enviado);
  EXPECT_EQ(r["DBEdit1"], E::Travado);
  EXPECT_EQ(r["DBEdit3"], E::Travado);
  enviado.AprovacaoObrigatoria = false;
  EXPECT_EQ(RegrasEdicao(enviado)["DBEdit3"], E::Aberto);
  enviado.SituacaoAprovacao = "P";
  EXPECT_EQ(RegrasEdicao(enviado)["DBEdit1"], E::Aberto);
}

TEST_F(Titulos, ApprovalRequestCycle) {
  // SolicitaAprovacao answers with the reason for a refusal and with empty text when it succeeds.
  // A settled title cannot be sent, nor can one with requests pending.
  EXPECT_EQ(SolicitaAprovacao(*base.Conn, 5103, 'F'),
            "Operação não permitida! O Título já foi baixado.");
  EXPECT_NE(SolicitaAprovacao(*base.Conn, 5105, 'R').find("Existem Solicitações Pendentes"),
            std::string::npos);

  TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(d.B_EnviarAprovacao->isVisibleTo(&d));
    EXPECT_EQ(d.B_EnviarAprovacao->text().toStdString(), "Enviar Aprovação");
    dialogs.Answer(ui::ModalResult::Yes);
    // Sending turns the same button into the way back, changes the status panel and locks the
    // fields at once, without the form being opened again.
    d.B_EnviarAprovacaoClick();
    EXPECT_EQ(d.B_EnviarAprovacao->text().toStdString(), "Retornar Edição");
    EXPECT_EQ(d.pnlSituacaoAprovacao->text().toStdString(), "Aguardando Aprovação");
    EXPECT_TRUE(d.Edits["DBEdit1"]->ReadOnly());
    w->hide();
  });
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ASSERT_TRUE(Q().Locate("CHAVE", {Variant(5104)}));
  lista->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT SITUACAO_APROVACAO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 5104")
                .AsString(),
            "N");
  // Plays the part of the approver, whose screen is not used here: the title is refused and gets
  // an approval date.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = 'R', DATA_APROVACAO = SYSDATE "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 5104");
  EXPECT_EQ(SolicitaAprovacao(*base.Conn, 5104, 'R'), "");
  // The refused title goes back to "P" and loses its approval date. NVL turns the null date into
  // x, so "P-x" checks both columns at once.
  EXPECT_EQ(Valor("SELECT SITUACAO_APROVACAO || '-' || NVL(TO_CHAR(DATA_APROVACAO), 'x') FROM "
                  "KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 5104")
                .AsString(),
            "P-x");
}

TEST_F(Titulos, BankAccountValidation) {
  Situacao(true, true, true);
  lista->B_PesquisaClick();
  ContaValidada estado;
  // Puts a title in edit with the given bank, account and number, and leaves it there because the
  // validation writes into the current row. An edit left by the previous case is cancelled first.
  // The old bank and account are noted before they are overwritten, since the validation receives
  // them in estado.
  auto prepara = [&](int chave, const Variant& banco, const Variant& conta, const Variant& numero) {
    if (Q().State() != data::DataSetState::Browse) Q().Cancel();
    ASSERT_TRUE(Q().Locate("CHAVE", {Variant(chave)}));
    estado.AntigoBanco = Q().FieldByName("CODIGO_BANCO").AsFloat();
    estado.AntigaConta = Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat();
    Q().Edit();
    Q().FieldByName("CODIGO_BANCO").SetValue(banco);
    Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta);
    Q().FieldByName("NUMERO_CONTA").SetValue(numero);
  };
  // An account of another bank.
  prepara(5101, Variant(341.0), Variant(10.0), Variant("12345"));
  // Account 10 belongs to bank 756, not 341. Besides returning the message, the validation clears
  // the account, so the wrong one cannot be saved by accident.
  EXPECT_EQ(ValidaContaCorrente(*base.Conn, Q(), estado),
            "Conta corrente inválida ou não pertence ao banco informado!");
  EXPECT_TRUE(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").IsNull());
  // A bank that collects through a correspondent: the title moves to the correspondent account.
  prepara(5101, Variant(99.0), Variant(20.0), Variant("55555"));
  EXPECT_EQ(ValidaContaCorrente(*base.Conn, Q(), estado), "");
  // Account 20 of bank 99 collects through account 30 of bank 341. The title takes the latter as
  // its own, while the number, bank and key that were typed are kept in the correspondent columns.
  EXPECT_EQ(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 30);
  EXPECT_EQ(Q().FieldByName("CODIGO_BANCO").AsInteger(), 341);
  EXPECT_EQ(Q().FieldByName("NUMERO_CONTA").AsString(), "77777");
  EXPECT_EQ(Q().FieldByName("SEQ_CONTA_CORRESPONDENTE").AsInteger(), 20);
  EXPECT_EQ(Q().FieldByName("BANCO_CORRESPONDENTE").AsInteger(), 99);
  EXPECT_EQ(Q().FieldByName("NUMERO_CONTA_CORRES").AsString(), "55555");
  EXPECT_EQ(Q().FieldByName("NOME_BANCO_CORRESPONDENTE").AsString(), "BANCO COM CORRESPONDENTE");
  // Running the validation again on a title already moved must change nothing; moving it once more
  // would overwrite the original account kept in the correspondent columns.
  EXPECT_EQ(ValidaContaCorrente(*base.Conn, Q(), estado), "");  // not moved again
  EXPECT_EQ(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 30);
  // A settled title is not validated.
  prepara(5103, Variant(341.0), Variant(10.0), Variant("12345"));
  // The same mismatched pair that was refused for 5101 passes here and stays untouched.
  EXPECT_EQ(ValidaContaCorrente(*base.Conn, Q(), estado), "");
  EXPECT_EQ(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 10);
  // Local companies in use: an account of another company.
  prepara(5104, Variant(756.0), Variant(10.0), Variant("12345"));
  // Bank and account match this time, so the local company is the only difference. The check
  // applies only while UtilizaEmpresaLocal is on; it is switched off again below because the later
  // cases share estado.
  Q().FieldByName("CODIGO_EMPRESA_LOCAL").SetAsFloat(2);
  estado.UtilizaEmpresaLocal = true;
  EXPECT_EQ(ValidaContaCorrente(*base.Conn, Q(), estado),
            "A Conta Corrente informada pertence a outra empresa. Por favor verifique!");
  estado.UtilizaEmpresaLocal = false;
  // No account number: every account column is cleared.
  prepara(5106, Variant(756.0), Variant(10.0), Variant::Null());
  EXPECT_EQ(ValidaContaCorrente(*base.Conn, Q(), estado), "");
  EXPECT_TRUE(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").IsNull());
  EXPECT_TRUE(Q().FieldByName("BANCO_CORRESPONDENTE").IsNull());
  // A typed account number is looked up at the title's bank only.
  prepara(5106, Variant(341.0), Variant::Null(), Variant("12345"));
  lista->F_Detalhe->PesquisarConta = true;  // typed
  EXPECT_THROW(lista->F_Detalhe->DBEdit17Exit(), EAbort);
  EXPECT_TRUE(Mostrou("Conta corrente inválida ou não pertence ao banco informado!"));
  EXPECT_TRUE(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").IsNull());
  // Only the bank is corrected; the number typed before is still in the row, and now it is found.
  // PesquisarConta is set again because leaving the field looks the number up as a typed one.
  Q().FieldByName("CODIGO_BANCO").SetAsFloat(756);
  lista->F_Detalhe->PesquisarConta = true;
  lista->F_Detalhe->DBEdit17Exit();
  EXPECT_EQ(Q().FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 10);
  EXPECT_EQ(Q().FieldByName("NOME_CONTA_CORRENTE").AsString(), "Sicoob Cobrança");
  Q().Cancel();
}

TEST_F(Titulos, ListReportShowsTheSearchAndTotals) {
  Situacao(true, false, false);
  lista->B_PesquisaClick();
  CabecalhoTitulos cabecalho;
  cabecalho.Abertos = true;
  cabecalho.Empresa = "<Todas>";
  cabecalho.Usuario = "DEMO";
  TRelatorioTitulos relatorio(Q(), cabecalho);
  // Prepare lays the report out and returns the number of pages, so it has to run before Pages()
  // is read.
  ASSERT_EQ(relatorio.Prepare(), 1);
  const std::string texto = relatorio.Pages()[0].Text();
  for (const char* esperado :
       {"Listagem de Títulos a Receber", "[X] Abertos", "[  ] Liquidados", "[  ] Vencidos",
        "Empresa:", "<Todas>", "Emp.", "Vr. Atualizado", "SUPERMERCADOS BOA COMPRA LTDA", "Total",
        "70.856,00", "KAPRO - Sistemas Corporativos", "DEMO"}) {
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  }
  ui::ModalRunner runner;
  // Starts at 0, so if the print button opened some other form, or none, the comparison at the end
  // fails.
  int paginas = 0;
  runner.Then([&](QWidget* w) {
    if (auto* preview = dynamic_cast<TF_Preview*>(w)) paginas = preview->ppViewer1->PageCount();
    w->close();
  });
  lista->B_PrintClick();
  EXPECT_EQ(paginas, 1);
}

// A total wider than its column prints whole: its cell grows to the left, never cutting the
// leading digits ("101.006,00", not ".01.006,00").
TEST_F(Titulos, ListReportPrintsALargeTotalWhole) {
  Situacao(true, false, false);
  lista->B_PesquisaClick();
  // Which title is raised does not matter, since only the total is checked: 70856 + 30150 =
  // 101006. The list is searched again afterwards so that the report sees the new value.
  Q().First();
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = VALOR + 30150 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(Q().FieldByName("CHAVE").AsInteger())});
  lista->B_PesquisaClick();
  CabecalhoTitulos cabecalho;
  TRelatorioTitulos relatorio(Q(), cabecalho);
  ASSERT_EQ(relatorio.Prepare(), 1);
  // The report's design of the total, compared below with what was actually drawn on the page.
  const print::ReportItem& desenho = relatorio.summary.Item("somaVALOR");
  const print::PageOp* total = nullptr;
  for (const print::PageOp& op : relatorio.Pages()[0].ops)
    if (op.name == "somaVALOR") total = &op;
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text, "101.006,00");
  // The drawn cell must be at least as wide as its text; the tiny margin absorbs floating point
  // rounding.
  EXPECT_GE(total->rect.width() + 1e-9, print::TextWidth(total->text, total->font));
  // The right edge stays where the design puts it, shifted by the page margin, so the digits
  // remain aligned with the column above and the extra width goes to the left.
  EXPECT_DOUBLE_EQ(total->rect.right(), relatorio.marginLeft + desenho.rect.right());
}

TEST_F(Titulos, CsvExportQuotesAndKeepsTheExtension) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET RAZAO_SOCIAL = 'BOA COMPRA, FILIAL' WHERE CODIGO_CLIENTE = "
      "5001");
  lista->ComboBox1->SetItemIndex(15);  // Código Cliente
  lista->ComboBox1Change();
  // The operators depend on the type of field, so position 3 means equal here, while for the key
  // field used earlier it means greater than.
  lista->ComboBox2->SetItemIndex(3);  // =
  lista->Word_Search->SetText("5001");
  lista->B_PesquisaClick();
  // The name already ends in .csv, and the export must not add the extension a second time.
  const std::string arquivo = (base.Pasta / "titulos.csv").string();
  lista->ExportaCSV(arquivo);
  ASSERT_TRUE(fs::exists(arquivo));
  EXPECT_FALSE(fs::exists(arquivo + ".csv"));
  const std::string texto = ReadFileBytes(arquivo);
  // A name with a comma inside is put in quotes, so it does not split into two columns.
  EXPECT_NE(texto.find(",\"BOA COMPRA, FILIAL\",5001,5001,"), std::string::npos) << texto;
  // Amounts are written with a decimal point, unlike on the screen, because the comma separates
  // the columns. A null column is left empty between two commas.
  EXPECT_NE(texto.find(",12500.00,,0.00,"), std::string::npos) << texto;
  // A disk that fills up midway says so and leaves the file written before.
  {
    // The full disk lasts only for this block. The file is read after it ends and must be byte for
    // byte the first export, so the failed one has not replaced or cut it.
    const teste::DiscoCheio cheio(1);
    EXPECT_THROW(lista->ExportaCSV(arquivo), Exception);
  }
  EXPECT_EQ(ReadFileBytes(arquivo), texto);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// "Filtro": a typed criterion narrows the listed titles; the next search lists them afresh.
TEST_F(Titulos, FilterNarrowsTheListedTitles) {
  Situacao(true, false, false);
  lista->B_PesquisaClick();
  ASSERT_EQ(Chaves().size(), 7u);
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_FiltroGlobal*>(w);
    ASSERT_NE(f, nullptr);
    // The criterion is typed as an SQL condition on the list's columns. Both keys are among the
    // seven open titles, so only the narrowing is tested.
    f->MemoWhere->SetText("CHAVE IN (5101, 5104)");
    f->B_OK->Click();
  });
  lista->B_Filtro->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Chaves(), (std::set<int>{5101, 5104}));
  // The situation boxes have not changed, so getting all seven titles back shows that the search
  // drops the typed criterion.
  lista->B_PesquisaClick();
  EXPECT_EQ(Chaves().size(), 7u);
}

}  // namespace
}  // namespace kapro
