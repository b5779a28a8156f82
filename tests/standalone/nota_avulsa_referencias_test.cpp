// The references of a standalone invoice over the demo database: the referenced-documents
// dialog (documents offered, ticked, typed by access key, refusals), the documents tab with the
// parts of another issuer's key, the containers with their checks, the discount dialog, the
// referenced invoice of a complementary invoice, and the tabs and panel the category shows.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "standalone/U_Nota_Avulsa.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/standalone/nota_avulsa_form_fixture.h"

namespace kapro::avulsa {
namespace {

// Fixture for these tests. The inherited `lista_`, `conn_` and `dialogs_` are the list form, the
// database connection and the recorder that answers and logs message boxes. The helpers open an
// invoice, count stored rows and add electronic documents to the demo data.
class NotaAvulsaReferencias : public teste::NotaAvulsaForm {
 protected:
  // Moves the list's query to the invoice and then shows the detail form. The order matters,
  // because the form works on the list's current row. The reference is to the form `lista_` holds,
  // not to a new one, so a second call moves the form an earlier reference still names. EXPECT is
  // used because gtest's ASSERT macros only work in functions returning void, so a missing invoice
  // is reported but the call goes on.
  TF_Nota_Avulsa_Detalhe& Detalhe(double nota) {
    EXPECT_TRUE(lista_->Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {Variant(nota)})) << nota;
    TF_Nota_Avulsa_Detalhe& d = *lista_->F_Nota_Avulsa_Detalhe;
    d.FormShow();
    return d;
  }
  // Counts through the test's own connection, which also sees rows it has not committed yet. A
  // count alone therefore does not prove a commit; the `InTransaction()` checks do that.
  int Conta(const std::string& sql) { return conn_->SelectValue(sql).AsInteger(); }
  // Collects the document ids listed in the dialog. It leaves the cursor at the end of the
  // dataset, so a caller must locate a row again before editing one. Being a set, it ignores the
  // order of the rows and would not show a row listed twice.
  std::set<double> Oferecidos(TF_Nota_Avulsa_Detalhe_Documentos_Referenciados& f) {
    std::set<double> ids;
    for (f.Q_Documentos.First(); !f.Q_Documentos.Eof(); f.Q_Documentos.Next())
      ids.insert(f.Q_Documentos.FieldByName("ID_NOTA_FISCAL").AsFloat());
    return ids;
  }
  // Adds an electronic document of company 1 for entity 5510, dated 15/12/2026. `sequencialNota`
  // is the invoice it belongs to, which decides whether it counts as the open invoice's own
  // document.
  void NotaFiscal(double id, int tipo, double sequencialNota, double categoria) {
    // `:ID` stands twice in the statement, as key and as document number, but its value is given
    // once. The list holds one value per distinct name, in order of first appearance.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SERIE, TIPO_DOCUMENTO, ESPECIE, SEQUENCIAL_NOTA, ID_ENTIDADE_DEST, DATA_EMISSAO, "
        "MODELO_NF, VALOR_TOTAL, CATEGORIA) VALUES (:ID, 1, :ID, '1', :TIPO, 'NFe', :SEQ, 5510, "
        "TO_DATE('15/12/2026', 'DD/MM/YYYY'), '55', 100, :CAT)",
        {Variant(id), Variant(tipo), Variant(sequencialNota), Variant(categoria)});
  }
};

// The invoice starts with two references. Confirming the ticked 5530 makes three, the refused keys
// leave it at three, and the accepted key adds the last one.
TEST_F(NotaAvulsaReferencias, DocumentsOfferedTickedAndTypedByKey) {
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5510);
  // Outgoing documents of the entity: another invoice's (5530, category 5502), the NF-e of its
  // coupons 5514 and 5515 (5522, 5523), the invoice's own e-document (5531) and one out of the
  // period (5532); 5520 is referenced already.
  NotaFiscal(5530, 1, 9999, 5502);
  NotaFiscal(5531, 1, 5510, 5502);
  NotaFiscal(5532, 1, 9998, 5502);
  // The helper writes a fixed date, so this one is moved afterwards. 01/10/2026 lies before
  // 19/11/2026, the start date the dialog opens with, and that alone keeps 5532 out: its type,
  // entity and category are those of 5530, which is offered.
  conn_->ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET DATA_EMISSAO = TO_DATE('01/10/2026', 'DD/MM/YYYY') "
      "WHERE ID_NOTA_FISCAL = 5532");
  TF_Nota_Avulsa_Detalhe_Documentos_Referenciados f(*conn_, d, &d);
  // Set before `FormShow()`, so the dialog already knows its invoice when it fills the entity and
  // the start date. Customer and invoice are both numbered 5510 here, so the entity's name is what
  // shows that the customer was looked up.
  f.vSeqeuncialNotaSaida = 5510;
  f.FormShow();
  EXPECT_EQ(f.edtEntidade->Text(), "5510");
  EXPECT_EQ(f.lblEntidade->text().toStdString(), "FRIGORÍFICO VALE DO PARANAPANEMA LTDA");
  EXPECT_EQ(f.edtDataInicial->Text(), "19/11/2026");
  f.b_localizarClick();
  EXPECT_EQ(Oferecidos(f), (std::set<double>{5522, 5523, 5530}));
  // Inbound documents of the entity, whatever their source key; a category filters.
  f.rgTipo->SetItemIndex(0);
  // The list is checked straight after this handler, without `b_localizarClick()`, so changing the
  // document kind has to reload it by itself.
  f.rgTipoClick();
  EXPECT_EQ(Oferecidos(f), (std::set<double>{5521}));
  f.rgTipo->SetItemIndex(1);
  f.rgTipoClick();
  f.edtCategoria->SetText("5501");
  f.edtCategoriaExit();
  EXPECT_EQ(f.lblCategoria->text().toStdString(), "REMESSA MANUAL");
  f.b_localizarClick();
  // The added documents carry category 5502, so filtering by 5501 must leave nothing. Emptying the
  // field turns it into 0, which stands for no filter, and the search after it brings 5530 back
  // for the ticking below.
  EXPECT_TRUE(Oferecidos(f).empty());
  f.edtCategoria->SetText("");
  f.edtCategoriaExit();
  EXPECT_EQ(f.edtCategoria->Text(), "0");
  f.b_localizarClick();

  const std::string contagem =
      "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_SAIDA = 5510";
  // With nothing ticked the dialog reports and returns without throwing, and the stored count
  // stays at 2.
  f.b_confirmarClick();
  EXPECT_EQ(
      UltimaMensagem(),
      "Selecione ao menos um documento para Confirmar a Inserção de Documentos Referenciados");
  EXPECT_EQ(Conta(contagem), 2);
  // An ASSERT, since going on without the row would tick whichever document the cursor stands on.
  // The earlier search has to have listed 5530 again for this to succeed.
  ASSERT_TRUE(f.Q_Documentos.Locate("ID_NOTA_FISCAL", {Variant(5530.0)}));
  f.Q_Documentos.Edit();
  f.Q_Documentos.FieldByName("SELECIONAR").SetAsInteger(1);
  f.Q_Documentos.Post();
  f.b_confirmarClick();
  // A ticked document is stored by its id with the key left null. A typed key is stored the other
  // way round, as the last count of this test checks.
  EXPECT_EQ(Conta(contagem + " AND ID_NOTA_FISCAL_REFERENCIADA = 5530 AND CHAVE_ACESSO IS NULL"),
            1);

  // Another issuer's document: its key must be given and have 44 characters.
  TF_Nota_Avulsa_Detalhe_Documentos_Referenciados t(*conn_, d, &d);
  t.vSeqeuncialNotaSaida = 5510;
  t.FormShow();
  t.rgTipo->SetItemIndex(2);
  t.rgTipoClick();
  // `isVisibleTo` tells whether the widget would show if the dialog did, so it gives an answer
  // even though the dialog is never put on the screen. The third kind swaps the grid for the key
  // panel.
  EXPECT_TRUE(t.pnlChave->isVisibleTo(&t));
  EXPECT_FALSE(t.GridDocumentos->isVisibleTo(&t));
  // This text has 43 characters. Alone it is one short, with "12" added it has 45 and is one too
  // long, and with "1" added it has exactly the 44 required.
  const std::string chave = "3526125555555500019955001000000777100000777";
  struct Caso {
    std::string chave, mensagem;
  };
  for (const Caso& c : {Caso{"   ",
                             "Informe uma chave de acesso para Confirmar a Inserção de Documentos "
                             "Referenciados"},
                        Caso{chave, "Chave de Acesso deve possuir 44 dígitos"},
                        Caso{chave + "12", "Chave de Acesso deve possuir 44 dígitos"}}) {
    // Widens the edit so the 45-character case reaches the check whole. With a limit of 44 the
    // text would be cut to a valid length and accepted, and the refusal would never be exercised.
    t.edtChaveAcesso->setMaxLength(50);
    t.edtChaveAcesso->SetText(c.chave);
    t.b_confirmarClick();
    EXPECT_EQ(UltimaMensagem(), c.mensagem) << c.chave;
    EXPECT_EQ(Conta(contagem), 3) << c.chave;
  }
  t.edtChaveAcesso->SetText(chave + "1");
  t.b_confirmarClick();
  EXPECT_EQ(Conta(contagem + " AND ID_NOTA_FISCAL_REFERENCIADA IS NULL AND CHAVE_ACESSO = '" +
                  chave + "1'"),
            1);
  // No transaction is left open, so the references counted above are already committed and do not
  // wait for the invoice to be saved.
  EXPECT_FALSE(conn_->InTransaction());
}

TEST_F(NotaAvulsaReferencias, DocumentsTabShowsKeyPartsAndDeletes) {
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5510);
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tsDocumentos)));
  EXPECT_FALSE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tsContainer)));
  EXPECT_FALSE(d.pnlNotaReferenciada->isVisibleTo(&d));
  // A key of only 25 characters. In the 44-digit layout of an NF-e key these reach the model and
  // the series, yet the expected row below has both empty: a key that is not whole is still listed
  // as "Terceiro" but is not split into parts.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS (ID_NOTA_SAIDA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_SAIDA, CHAVE_ACESSO) VALUES (5590, 5510, '4126129876543200011055003')");
  // The row was inserted behind the form's back after it was shown, so the references have to be
  // opened again to see it.
  d.AbreReferencias();
  data::Query& q = d.Q_NotaSaidaDocumentos;
  struct Linha {
    double id;
    std::string tipo, modelo, serie, numero, categoria;
  };
  // A document of the company brings its own data, category included. Another issuer's document
  // has only its key to go by, so the category stays empty. The series is shown as cut from the
  // key, "003", while the number loses the zeros that pad it to nine digits there and reads
  // "45678".
  for (const Linha& l : {Linha{5510, "Saída", "55", "1", "900", "5501"},
                         Linha{5511, "Terceiro", "55", "003", "45678", ""},
                         Linha{5590, "Terceiro", "", "", "", ""}}) {
    ASSERT_TRUE(q.Locate("ID_NOTA_SAIDA_DOCUMENTOS", {Variant(l.id)})) << l.id;
    EXPECT_EQ(q.FieldByName("TIPO_DOCUMENTO").AsString(), l.tipo) << l.id;
    EXPECT_EQ(q.FieldByName("CODIGO").AsString(), l.modelo) << l.id;
    EXPECT_EQ(q.FieldByName("SERIE").AsString(), l.serie) << l.id;
    EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), l.numero) << l.id;
    EXPECT_EQ(q.FieldByName("CATEGORIA").AsString(), l.categoria) << l.id;
  }
  // Deleting asks first and commits at once.
  ASSERT_TRUE(q.Locate("ID_NOTA_SAIDA_DOCUMENTOS", {Variant(5511.0)}));
  dialogs_.Answer(ui::ModalResult::No);
  // Command 1 deletes on the documents tab; on the containers tab deleting is command 2. The
  // answer must be set before the command, because the question is asked inside the call.
  d.ComandoDocumento(1);
  dialogs_.Answer(ui::ModalResult::Yes);
  // Finding the row again shows that the "No" kept it, and also puts the cursor back on it for the
  // deletion that follows.
  ASSERT_TRUE(q.Locate("ID_NOTA_SAIDA_DOCUMENTOS", {Variant(5511.0)}));
  d.ComandoDocumento(1);
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS WHERE "
                  "ID_NOTA_SAIDA_DOCUMENTOS = 5511"),
            0);
  EXPECT_FALSE(conn_->InTransaction());
}

TEST_F(NotaAvulsaReferencias, ContainersAreCheckedAndStored) {
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5513);
  // Tab visibility follows the invoice's category. Here it is the reverse of invoice 5510, which
  // shows the documents and hides the containers.
  EXPECT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tsContainer)));
  EXPECT_FALSE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.tsDocumentos)));
  data::Query& c = d.Q_Container;
  ASSERT_EQ(c.RecordCount(), 1);
  EXPECT_EQ(c.FieldByName("DESCRICAO_TIPO_CONTAINER").AsString(), "Reefer 40 pés");
  EXPECT_TRUE(d.b_altera_container->isEnabled());

  // Each of the three fields is required, in order; a full row is stored with its keys.
  std::vector<std::string> refusas;
  ui::ModalRunner runner;
  // The steps are queued before the command because `ComandoContainer(0)` opens the dialog modally
  // and returns only once it is closed. The lambda runs inside that call, and its final `close()`
  // is what lets the call come back.
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Avulsa_Detalhe_Container*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DBLookupComboBox1->count(), 5);
    const std::pair<const char*, const char*> campos[] = {
        {"NUMERO_OS", " OS-77 "}, {"NUMERO_CONTAINER", "TGHU1234567"}, {"TIPO_CONTAINER", ""}};
    // Each pass tries to save first and fills one field afterwards, so the three attempts meet
    // zero, one and two fields filled and are refused for the next one in turn. The type receives
    // an empty text and stays missing until the combo box sets it below. An attempt that did not
    // throw would leave `refusas` short and fail the comparison.
    for (const auto& [campo, valor] : campos) {
      try {
        f->Grava();
      } catch (const EAbort&) {
        refusas.push_back(UltimaMensagem());
      }
      c.FieldByName(campo).SetAsString(valor);
    }
    // The list shows the description and stores the code.
    f->DBLookupComboBox1->setCurrentIndex(f->DBLookupComboBox1->findText("Dry 20 pés"));
    f->Grava();
    // Cancelling after a successful save must not take the stored row away; the counts after the
    // dialog check this.
    f->Cancela();
    w->close();
  });
  d.ComandoContainer(0);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(refusas, (std::vector<std::string>{"O Número OS deve ser informado!",
                                               "O Número Container deve ser informado!",
                                               "O Tipo Container deve ser informado!"}));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA_ORDEM_SERVICO WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = 5513 AND NUMERO_CONTAINER = 'TGHU1234567' AND "
                  "TIPO_CONTAINER = '20DC'"),
            1);
  EXPECT_EQ(c.RecordCount(), 2);
  // Deleting asks first.
  ASSERT_TRUE(c.Locate("NUMERO_CONTAINER", {Variant("MSKU4412870")}));
  dialogs_.Answer(ui::ModalResult::Yes);
  d.ComandoContainer(2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA_ORDEM_SERVICO WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = 5513"),
            1);
}

TEST_F(NotaAvulsaReferencias, DiscountValueFromThePercentage) {
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5510);
  // The total is changed only in the edit buffer and dropped by the `Cancel()` at the end, so the
  // invoice in the database keeps its own.
  lista_->Q_Nota_Saida.Edit();
  lista_->Q_Nota_Saida.FieldByName("TOTAL_PRODUTOS").SetAsFloat(1234.56);
  data::Query descontos(conn_.get());
  // The false condition gives a dataset with the table's columns and no rows. With cached updates
  // the appended row stays in memory, so nothing is written to the table.
  descontos.SQL.SetText("SELECT * FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE 1 = 0");
  descontos.SetCachedUpdates(true);
  descontos.Open();
  descontos.Append();
  descontos.FieldByName("PERCENTUAL").SetAsFloat(10);
  d.F_Nota_Avulsa_Detalhe_Desconto->DS_Desconto.SetDataSet(&descontos);
  d.F_Nota_Avulsa_Detalhe_Desconto->CalculaValorDesconto();
  // 10% of 1234.56 is 123.456, taken from the percentage in the bound dataset and the total of the
  // list's current invoice. The value is not rounded to cents: 123.46 would fail here.
  EXPECT_DOUBLE_EQ(descontos.FieldByName("VALOR").AsFloat(), 123.456);
  // `descontos` is local and dies with this test body while the form lives on, so the data source
  // must let go of it first.
  d.F_Nota_Avulsa_Detalhe_Desconto->DS_Desconto.SetDataSet(nullptr);
  descontos.Cancel();
  lista_->Q_Nota_Saida.Cancel();
}

TEST_F(NotaAvulsaReferencias, ReferencedInvoiceOfAComplement) {
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5511);
  data::Query& nota = lista_->Q_Nota_Saida;
  EXPECT_TRUE(d.pnlNotaReferenciada->isVisibleTo(&d));
  EXPECT_EQ(nota.FieldByName("NUMERO_NOTA_REFERENCIADA").AsString(), "900");
  nota.Edit();
  // Clearing the number clears the key and date, not the species and series.
  nota.FieldByName("NUMERO_NOTA_REFERENCIADA").SetValue(Variant::Null());
  d.edtNumeroReferenciadaExit();
  EXPECT_TRUE(nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").IsNull());
  EXPECT_TRUE(nota.FieldByName("DATA_EMISSAO_REFERENCIADA").IsNull());
  EXPECT_EQ(nota.FieldByName("ESPECIE_REFERENCIADA").AsString(), "NFe");
  // Unknown: information only; missing species or series: refused.
  nota.FieldByName("NUMERO_NOTA_REFERENCIADA").SetAsString("901");
  // Number 901 with species and series filled leads to a search that finds nothing. The handler
  // reports it and returns normally, so the user can go on.
  d.edtNumeroReferenciadaExit();
  EXPECT_EQ(UltimaMensagem(), "Nota de Referência não encontrada!");
  EXPECT_TRUE(nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").IsNull());
  nota.FieldByName("SERIE_REFERENCIADA").SetValue(Variant::Null());
  // A missing series throws before any search, although the number is still the unknown 901: the
  // message is about the series and not about the invoice.
  EXPECT_THROW(d.edtNumeroReferenciadaExit(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "A série da nota de referência deve ser informada.");
  // Species and series are both null now and the message names the species, so the species is
  // checked first.
  nota.FieldByName("ESPECIE_REFERENCIADA").SetValue(Variant::Null());
  EXPECT_THROW(d.edtNumeroReferenciadaExit(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "A espécie da nota de referência deve ser informada.");
  // Found by number, species and series of the company.
  nota.FieldByName("ESPECIE_REFERENCIADA").SetAsString("NFe");
  nota.FieldByName("SERIE_REFERENCIADA").SetAsString("1");
  nota.FieldByName("NUMERO_NOTA_REFERENCIADA").SetAsString("900");
  d.edtNumeroReferenciadaExit();
  EXPECT_EQ(nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").AsFloat(), 5520);
  EXPECT_EQ(DateToStr(nota.FieldByName("DATA_EMISSAO_REFERENCIADA").AsDateTime()), "10/12/2026");
  // The id was so far only in the edit buffer. The query after the save reads it from the table,
  // which shows that the looked-up reference is stored with the invoice.
  d.Grava();
  EXPECT_EQ(conn_
                ->SelectValue("SELECT ID_NOTA_FISCAL_REFERENCIA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                              "SEQUENCIAL_NOTA_SAIDA = 5511")
                .AsFloat(),
            5520);

  // A complementary category chosen on another invoice shows the panel with its defaults.
  database::testing::ParametrosVendas(*conn_, 1, "ESPECIE, SERIE", "'NFe', '1'");
  // `o` and `d` name the same form, now on another invoice, so the panel seen above for 5511 has
  // to be hidden again by showing 5502.
  TF_Nota_Avulsa_Detalhe& o = Detalhe(5502);
  EXPECT_FALSE(o.pnlNotaReferenciada->isVisibleTo(&o));
  nota.Edit();
  nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(5510);
  // Assigning the field in code does not stand for leaving the edit, so the handler is called by
  // hand. It shows the panel and fills species, series and purpose in the buffer, which `Cancel()`
  // then discards.
  o.edtCategoriaExit();
  EXPECT_TRUE(o.pnlNotaReferenciada->isVisibleTo(&o));
  EXPECT_EQ(nota.FieldByName("ESPECIE_REFERENCIADA").AsString(), "NFe");
  EXPECT_EQ(nota.FieldByName("SERIE_REFERENCIADA").AsString(), "1");
  EXPECT_EQ(nota.FieldByName("FINALIDADE_EMISSAO").AsString(), "2");
  nota.Cancel();
}

TEST_F(NotaAvulsaReferencias, CouponOfTheInvoice) {
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5517);
  data::Query& nota = lista_->Q_Nota_Saida;
  EXPECT_TRUE(d.pnlCupom->isVisibleTo(&d));
  EXPECT_FALSE(d.pnlNotaReferenciada->isVisibleTo(&d));
  EXPECT_EQ(nota.FieldByName("NOME_PDV").AsString(), "CAIXA 01 - AÇOUGUE DA LOJA");
  nota.Edit();
  // An unknown equipment is refused and cleared; a known one is copied.
  nota.FieldByName("CODIGO_PDV").SetAsString("999");
  EXPECT_THROW(d.edtCodigoPdvExit(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "ATENÇÃO: Equipamento ECF não cadastro. Por favor verifique!");
  EXPECT_TRUE(nota.FieldByName("SEQUENCIAL_PDV").IsNull());
  nota.FieldByName("CODIGO_PDV").SetAsString("001");
  d.edtCodigoPdvExit();
  EXPECT_EQ(nota.FieldByName("SEQUENCIAL_PDV").AsFloat(), 5510);

  // The number typed: one coupon from the day on fills the reference and keeps the number;
  // none clears it; two report their count and open the search, which also offers the
  // invoice issued at the point of sale without a coupon.
  auto digita = [&](const char* dia) {
    nota.FieldByName("NUMERO_CUPOM_FISCAL").SetAsInteger(1234);
    nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").SetValue(Variant::Null());
    nota.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").SetAsDateTime(StrToDate(dia));
    d.edtNumeroCupomExit();
  };
  digita("15/12/2026");
  EXPECT_EQ(nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").AsFloat(), 5523);
  EXPECT_EQ(nota.FieldByName("NUMERO_CUPOM_FISCAL").AsInteger(), 1234);
  digita("16/12/2026");
  EXPECT_EQ(UltimaMensagem(),
            "Não foi encontrado o Cupom Fiscal informado, clique no botão para realizar a "
            "pesquisa!");
  EXPECT_TRUE(nota.FieldByName("NUMERO_CUPOM_FISCAL").IsNull());
  std::set<std::string> oferecidos;
  ui::ModalRunner runner;
  // Queued before the number is typed, because the search opens modally inside the exit handler.
  // Columns are read by position: 1 is the number, 3 the date and 5 the document's id.
  runner.Then([&](QWidget* w) {
    auto* p = dynamic_cast<SearchDialogBase*>(w);
    ASSERT_NE(p, nullptr);
    for (p->Query.First(); !p->Query.Eof(); p->Query.Next())
      oferecidos.insert(p->Query.Fields(1).AsString() + "/" +
                        DateToStr(p->Query.Fields(3).AsDateTime()));
    // The loop above ended past the last row, so the walk starts over. It stops on 5524, and the
    // row under the cursor is the one OK takes.
    p->Query.First();
    while (!p->Query.Eof() && p->Query.Fields(5).AsFloat() != 5524) p->Query.Next();
    p->B_OK->Click();
  });
  digita("14/12/2026");
  EXPECT_TRUE(runner.Done());
  // Three rows are offered though the message below counts two: the third, number 77, is the
  // invoice without a coupon, which the count by typed number leaves out.
  EXPECT_EQ(oferecidos,
            (std::set<std::string>{"1234/14/12/2026", "1234/15/12/2026", "77/16/12/2026"}));
  EXPECT_TRUE(dialogs_.Messages().size() >= 2);
  EXPECT_EQ(dialogs_.Messages()[dialogs_.Messages().size() - 1].text,
            "Foram encontrados 2 Cupons Fiscais com o número informado!");
  EXPECT_EQ(nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").AsFloat(), 5524);
  // A choice in the search replaces the typed 1234 with the number of the chosen document, unlike
  // the single match above, which keeps what was typed.
  EXPECT_EQ(nota.FieldByName("NUMERO_CUPOM_FISCAL").AsString(), "77");

  // Saving asks for the coupon number; a category without coupon clears the coupon fields.
  nota.FieldByName("NUMERO_CUPOM_FISCAL").SetValue(Variant::Null());
  EXPECT_THROW(d.Grava(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "ATENÇÃO: É necessário informar o Número do Cupom Fiscal. Por favor verifique!");
  nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(5511);
  d.ConfiguraTelaCategoria();
  EXPECT_FALSE(d.pnlCupom->isVisibleTo(&d));
  EXPECT_TRUE(nota.FieldByName("SEQUENCIAL_PDV").IsNull());
  EXPECT_TRUE(nota.FieldByName("CODIGO_PDV").IsNull());
  EXPECT_TRUE(nota.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").IsNull());
  nota.Cancel();
}

// Leaving the header's codes: descriptions filled, inactive or unknown customers and carriers
// refused, a weighing read only when it changed.
TEST_F(NotaAvulsaReferencias, HeaderLookups) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (5591, "
      "5591, 'TRANSPORTES PARADOS LTDA', 0)");
  // Two carriers that differ in their entity: 5591 belongs to the inactive entity added above,
  // 5592 to the active customer 5510. The refusal of a carrier therefore comes from the entity's
  // `ATIVA`, not from the carrier's own row.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL) VALUES (5591, 5591, 'TRANSPORTES PARADOS LTDA')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL) VALUES (5592, 5510, 'FRIGORÍFICO VALE DO PARANAPANEMA LTDA')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, "
      "SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO) VALUES (5591, 5591, '30/60 DIAS')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, CODIGO_EMPRESA, PESO_LIQUIDO, PESO_BRUTO, "
      "PLACA, UF_PLACA, CANCELADO) VALUES (5591, 1, 900, 950, 'ABC1D23', 'PR', 0)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PESAGEM (ID_PESAGEM, CODIGO_EMPRESA, PESO_LIQUIDO, PESO_BRUTO, "
      "PLACA, UF_PLACA, CANCELADO) VALUES (5592, 1, 500, 520, 'XYZ9A87', 'SP', 1)");
  // Two orders of the customer: 88101 in situation 'A' with load list 77, and 88102 in situation
  // 'C', which is the cancelled one the table below expects to be refused.
  for (const char* pedido :
       {"(5591, 88101, 1, 5510, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'A', 77)",
        "(5592, 88102, 1, 5510, TO_DATE('02/12/2026', 'DD/MM/YYYY'), 'C', 78)"})
    conn_->ExecSQL(std::string("INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, "
                               "CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, "
                               "SEQUENCIAL_ROMANEIO) VALUES ") +
                   pedido);
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.PORTO (SEQUENCIAL_PORTO, DESCRICAO, UF) VALUES (5591, 'PARANAGUÁ', "
      "'PR')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.CODIGO_ATIVIDADE (CODIGO_ATIVIDADE, DESCRICAO) VALUES (1401, "
      "'LUBRIFICAÇÃO, LIMPEZA E REVISÃO DE MÁQUINAS')");
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5510);
  data::Query& nota = lista_->Q_Nota_Saida;
  nota.Edit();
  auto valor = [&](const char* campo) { return nota.FieldByName(campo).AsString(); };

  // One exit handler to run: `codigo` goes into `campo`, `saida` is called on the form, and column
  // `descricao` must then hold `esperado`. The handlers are pointers to member functions, so they
  // all need the same signature.
  struct Caso {
    const char* nome;
    const char* campo;
    Variant codigo;
    void (TF_Nota_Avulsa_Detalhe::*saida)();
    const char* descricao;  // the column filled
    std::string esperado;
    std::string refusa;  // empty: accepted
  };
  const std::string inativo =
      "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
      "Entidades! ";
  // The cases share one invoice in edit and run in this order, so a value may come from the case
  // before. The unknown activity 1402 expects the description left by 1401, as its refusal clears
  // nothing. An unknown customer gets the message for an inactive one, and an inactive carrier is
  // refused although its name is filled in. Carrier 0 is accepted and leaves the name empty.
  const Caso casos[] = {
      {"customer", "CODIGO_CLIENTE", Variant(5510.0), &TF_Nota_Avulsa_Detalhe::edtClienteExit,
       "ESTADO_CLIENTE", "SP", ""},
      {"unknown customer", "CODIGO_CLIENTE", Variant(999999.0),
       &TF_Nota_Avulsa_Detalhe::edtClienteExit, "RAZAO_SOCIAL_CLIENTE", "", inativo},
      {"condition", "CODIGO_CONDICAO_PAGAMENTO", Variant(5591.0),
       &TF_Nota_Avulsa_Detalhe::edtCodigoCondicaoExit, "DESCRICAO_CONDICAO_PAGAMENTO", "30/60 DIAS",
       ""},
      {"currency", "CODIGO_INDICE", Variant(5600.0), &TF_Nota_Avulsa_Detalhe::edtMoedaExit,
       "DESCRICAO_INDICE", "Euro", ""},
      {"collection species", "ID_ESPECIE_COBRANCA", Variant(3002.0),
       &TF_Nota_Avulsa_Detalhe::edtEspecieCobrancaExit, "DESCRICAO_ESPECIE_COBRANCA",
       "Boleto Bradesco", ""},
      {"order", "NUMERO_PEDIDO", Variant("88101"), &TF_Nota_Avulsa_Detalhe::edtPedidoExit,
       "SEQUENCIAL_ROMANEIO", "77", ""},
      {"cancelled order", "NUMERO_PEDIDO", Variant("88102"), &TF_Nota_Avulsa_Detalhe::edtPedidoExit,
       "NUMERO_PEDIDO", "88102", "Pedido inexistente!"},
      {"port", "SEQUENCIAL_PORTO", Variant(5591.0), &TF_Nota_Avulsa_Detalhe::edtPortoExit,
       "DESC_PORTO", "PARANAGUÁ", ""},
      {"service activity", "CODIGO_ATIVIDADE_SERVICO", Variant(1401.0),
       &TF_Nota_Avulsa_Detalhe::edtAtividadeExit, "DESCRICAO_COD_ATIVIDADE",
       "LUBRIFICAÇÃO, LIMPEZA E REVISÃO DE MÁQUINAS", ""},
      {"unknown service activity", "CODIGO_ATIVIDADE_SERVICO", Variant(1402.0),
       &TF_Nota_Avulsa_Detalhe::edtAtividadeExit, "DESCRICAO_COD_ATIVIDADE",
       "LUBRIFICAÇÃO, LIMPEZA E REVISÃO DE MÁQUINAS", "Código Atividade não cadastrado!"},
      {"carrier 0", "SEQUENCIAL_TRANSPORTADORA", Variant(0.0),
       &TF_Nota_Avulsa_Detalhe::edtTransportadoraExit, "RAZAO_SOCIAL_TRANSPORTADORA", "", ""},
      {"active carrier", "SEQUENCIAL_TRANSPORTADORA", Variant(5592.0),
       &TF_Nota_Avulsa_Detalhe::edtTransportadoraExit, "RAZAO_SOCIAL_TRANSPORTADORA",
       "FRIGORÍFICO VALE DO PARANAPANEMA LTDA", ""},
      {"inactive carrier", "SEQUENCIAL_TRANSPORTADORA", Variant(5591.0),
       &TF_Nota_Avulsa_Detalhe::edtTransportadoraExit, "RAZAO_SOCIAL_TRANSPORTADORA",
       "TRANSPORTES PARADOS LTDA",
       "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
       "Entidades! "},
  };
  for (const Caso& c : casos) {
    // Accepted codes must add no message at all, so the count is taken before each handler runs.
    // Refused ones must throw, apart from the order, which only reports.
    const size_t antes = dialogs_.Messages().size();
    nota.FieldByName(c.campo).SetValue(c.codigo);
    if (c.refusa.empty()) {
      (d.*c.saida)();
      EXPECT_EQ(dialogs_.Messages().size(), antes) << c.nome;
    } else if (c.saida == &TF_Nota_Avulsa_Detalhe::edtPedidoExit) {
      (d.*c.saida)();  // the order's refusal keeps the number typed
      EXPECT_EQ(UltimaMensagem(), c.refusa) << c.nome;
    } else {
      EXPECT_THROW((d.*c.saida)(), EAbort) << c.nome;
      EXPECT_EQ(UltimaMensagem(), c.refusa) << c.nome;
    }
    EXPECT_EQ(valor(c.descricao), c.esperado) << c.nome;
  }
  // A cleared customer stops the exit without a message.
  const size_t antes = dialogs_.Messages().size();
  nota.FieldByName("CODIGO_CLIENTE").SetValue(Variant::Null());
  EXPECT_THROW(d.edtClienteExit(), EAbort);
  EXPECT_EQ(dialogs_.Messages().size(), antes);

  // Weighings: read when changed; a cancelled one clears the number and the plate.
  nota.FieldByName("ID_PESAGEM").SetAsFloat(5591);
  d.edtPesagemExit();
  EXPECT_EQ(valor("PESO_LIQUIDO") + "|" + valor("PESO_BRUTO") + "|" + valor("PLACA_VEICULO") + "|" +
                valor("UF_PLACA"),
            "900|950|ABC1D23|PR");
  // Stands for a weight corrected by hand. Leaving the field again with the same weighing 5591
  // must keep 880; reading it again would bring back 900.
  nota.FieldByName("PESO_LIQUIDO").SetAsFloat(880);
  d.edtPesagemExit();
  EXPECT_EQ(valor("PESO_LIQUIDO"), "880") << "the same weighing is not read again";
  nota.FieldByName("ID_PESAGEM").SetAsFloat(5592);
  d.edtPesagemExit();
  EXPECT_EQ(UltimaMensagem(), "ATENÇÃO! Pesagem Balanção informada foi Cancelada.");
  EXPECT_TRUE(nota.FieldByName("ID_PESAGEM").IsNull());
  EXPECT_TRUE(nota.FieldByName("PLACA_VEICULO").IsNull());
  // An unknown weighing is reported but its number stays in the field, while the cancelled one
  // above had it cleared. Neither throws.
  nota.FieldByName("ID_PESAGEM").SetAsFloat(5599);
  d.edtPesagemExit();
  EXPECT_EQ(UltimaMensagem(), "Pesagem inválida ou não cadastrada no sistema!");
  EXPECT_EQ(valor("ID_PESAGEM"), "5599");
  // An export category shows the port of embarkation.
  EXPECT_FALSE(d.pnlPorto->isVisibleTo(d.tsTransportador));
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP' WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 5511");
  // The invoice's category did not change, only the category's row in the database, so the screen
  // setup has to read that row again to show the port.
  d.ConfiguraTelaCategoria();
  EXPECT_TRUE(d.pnlPorto->isVisibleTo(d.tsTransportador));
  // An electronic service category shows the service activity.
  EXPECT_FALSE(d.pnlAtividade->isVisibleTo(d.pnlCabecalho));
  nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(5503);
  d.ConfiguraTelaCategoria();
  EXPECT_TRUE(d.pnlAtividade->isVisibleTo(d.pnlCabecalho));
  nota.Cancel();
}

// An invoice of an export category is stored only with its port of embarkation, unless it is
// finished.
TEST_F(NotaAvulsaReferencias, ExportInvoiceIsStoredOnlyWithItsPort) {
  // Turns the category this invoice already has into an export one, so the invoice needs no
  // change. It runs before the form is opened.
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP' WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = (SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM "
      "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 5510)");
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5510);
  data::Query& nota = lista_->Q_Nota_Saida;
  d.ConfiguraTelaCategoria();
  ASSERT_TRUE(d.pnlPorto->isVisibleTo(d.tsTransportador));
  // Each pass clears the port again, because the first one ends with a port stored. The rule sits
  // on the dataset's `Post()`, so it holds without going through the form's save. After a refusal
  // the row is still in edit, and the port can be filled and posted with no second `Edit()`.
  for (const char* situacao : {"D", "F"}) {
    nota.Edit();
    nota.FieldByName("SEQUENCIAL_PORTO").Clear();
    nota.FieldByName("SITUACAO").SetAsString(situacao);
    if (situacao[0] == 'F') {
      EXPECT_NO_THROW(nota.Post());
      continue;
    }
    EXPECT_THROW(nota.Post(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "Categoria informada define que se trata de uma nota de Exportação, portanto é "
              "obrigatório informar o Porto Embarque da aba transportes! Por favor verifique!");
    nota.FieldByName("SEQUENCIAL_PORTO").SetAsFloat(391);
    EXPECT_NO_THROW(nota.Post());
  }
}

// The save takes the typed order's key and load list (an unknown number is refused, none
// clears both) and, under METODO_C, the state of the rural property's postal code.
TEST_F(NotaAvulsaReferencias, SaveTakesTheOrderAndThePropertysState) {
  // The order copies company, customer and issue date from the invoice, so it fits it in each of
  // these, and carries load list 77.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO) SELECT 5593, 5593, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, 77 FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
      "5510");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, CEP) VALUES (5593, "
      "'FAZENDA SERRA', '89801000')");
  // The state is taken from the property only under this billing method, so it is set before the
  // form is opened and the invoice saved.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'");
  Detalhe(5510);
  data::Query& nota = lista_->Q_Nota_Saida;
  auto campo = [&](const char* c) { return nota.FieldByName(c).AsString(); };
  nota.Edit();
  nota.FieldByName("NUMERO_PEDIDO").SetAsString("5599");
  // On saving, an unknown order number throws and stops the post, whereas leaving the field with
  // one only shows the message. The row stays in edit, so the corrected number is posted below
  // without a new `Edit()`.
  EXPECT_THROW(nota.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Pedido inexistente!");
  nota.FieldByName("NUMERO_PEDIDO").SetAsString("5593");
  nota.FieldByName("ID_PROPRIEDADE_RURAL").SetAsFloat(5593);
  nota.Post();
  // Key 5593 and load list 77 come from the order found by its number, and SC from the property's
  // postal code 89801000. None of the three was typed.
  EXPECT_EQ(campo("SEQUENCIAL_PEDIDO") + "|" + campo("SEQUENCIAL_ROMANEIO") + "|" + campo("UF"),
            "5593|77|SC");
  nota.Edit();
  nota.FieldByName("NUMERO_PEDIDO").Clear();
  nota.Post();
  EXPECT_TRUE(nota.FieldByName("SEQUENCIAL_PEDIDO").IsNull());
  EXPECT_TRUE(nota.FieldByName("SEQUENCIAL_ROMANEIO").IsNull());
}

// The rural property follows the customer's relationships by the billing method and the
// company's line of business; leaving it names one of the customer's properties only.
TEST_F(NotaAvulsaReferencias, RuralPropertyOfTheCustomer) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.TIPO_ENTIDADE (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO) "
      "VALUES (5591, 9, 'PRODUTOR RURAL')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.TIPO_ENTIDADE (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO) "
      "VALUES (5592, 5, 'FORNECEDOR DE GADO')");
  // One property belongs to customer 5510 and the other to entity 4501, so the second exists but
  // is not the invoice's customer's.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME) VALUES "
      "(5591, 5510, 'SÍTIO BOA VISTA')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME) VALUES "
      "(5592, 4501, 'FAZENDA DE OUTRO')");
  TF_Nota_Avulsa_Detalhe& d = Detalhe(5510);
  // Runs the rule again and returns what it did to the field as "visible/enabled". The form is
  // opened only once, so `HabilitaPropriedade()` must pick up settings changed in the database
  // between calls.
  auto estado = [&] {
    d.HabilitaPropriedade();
    return std::string(d.edtPropriedade->isVisibleTo(d.pnlCabecalho) ? "visível" : "oculta") + "/" +
           (d.edtPropriedade->isEnabled() ? "habilitada" : "desabilitada");
  };
  // Leaves the customer with at most one relationship. The argument is the type's code while the
  // table stores its key: 9 becomes 5591, another non-zero value becomes 5592, and 0 stores
  // nothing.
  auto relacao = [&](int tipo) {
    conn_->ExecSQL("DELETE FROM KAPRO_VEN.RELACIONAMENTO_ENTIDADE");
    if (tipo != 0)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_VEN.RELACIONAMENTO_ENTIDADE (ID_RELACIONAMENTO_ENTIDADE, "
          "ID_ENTIDADE, ID_TIPO_ENTIDADE) VALUES (5591, 5510, :T)",
          {Variant(tipo == 9 ? 5591.0 : 5592.0)});
  };
  struct Caso {
    const char* calculo;
    const char* ramo;
    int relacao;
    std::string esperado;
  };
  // Under METODO_A relationship 9 enables the field. Under METODO_B the line of business decides:
  // FRIG stays disabled even with 9, SOAP is enabled with 5, AGRI needs no relationship, and COML
  // hides the field whatever the customer is.
  for (const Caso& c : {Caso{"METODO_A", "FRIG", 0, "visível/desabilitada"},
                        Caso{"METODO_A", "FRIG", 9, "visível/habilitada"},
                        Caso{"METODO_B", "FRIG", 9, "visível/desabilitada"},
                        Caso{"METODO_B", "SOAP", 5, "visível/habilitada"},
                        Caso{"METODO_B", "AGRI", 0, "visível/habilitada"},
                        Caso{"METODO_B", "COML", 5, "oculta/desabilitada"}}) {
    conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = :C", {Variant(c.calculo)});
    conn_->ExecSQL("UPDATE KAPRO_FIS.EMPRESA SET RAMO_ATIVIDADE = :R WHERE CODIGO_EMPRESA = 1",
                   {Variant(c.ramo)});
    relacao(c.relacao);
    EXPECT_EQ(estado(), c.esperado) << c.calculo << " " << c.ramo << " " << c.relacao;
  }
  data::Query& nota = lista_->Q_Nota_Saida;
  nota.Edit();
  // The customer's own property comes first so that its name is in the field when 5592 follows.
  // The empty result then shows that another entity's property is not named and that the old name
  // does not linger.
  for (const auto& [propriedade, descricao] :
       {std::pair{5591.0, "SÍTIO BOA VISTA"}, std::pair{5592.0, ""}}) {
    nota.FieldByName("ID_PROPRIEDADE_RURAL").SetAsFloat(propriedade);
    d.edtPropriedadeExit();
    EXPECT_EQ(nota.FieldByName("DESCRICAO").AsString(), descricao) << propriedade;
  }
  nota.Cancel();
}

}  // namespace
}  // namespace kapro::avulsa
