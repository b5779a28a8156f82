// The settlement form and its dialogs, driven as a user would: settling by bank, by a single
// receipt, by cheque read from the serial reader, by conversion into three new titles, the
// settled list and its cancellation, and the refusals of the settlement type.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <filesystem>
#include <functional>

#include "core/kapro_util.h"
#include "framework/app/form_registry.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/settlement/U_DevolucaoMercadoria.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/settlement/U_Recebimento_Titulo_Cheque.h"
#include "receivables/settlement/U_Recebimento_Titulo_Cheque_Detalhe.h"
#include "receivables/settlement/U_Recebimento_Titulo_Conversao.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/receivables/base_liquidacao.h"

namespace kapro::teste {
namespace {

// Drives the settlement form and its modal dialogs over a test database, then reads back through
// SQL what each settlement stored. The fixture builds the form for client 6001 on 10/03/2025 with
// a fixed clock and recorded messages, so results do not depend on the day of the run. The usual
// path is to type a settlement type, mark or place the pending title, queue steps on a ModalRunner
// and call b_baixarClick, which returns once the dialogs are closed. Steps must therefore be
// queued before the click, and each one has to close its own dialog. Row and amount expectations
// rest on the four open titles 6101 to 6104.
class TelaLiquidacao : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  // The clock is set before the form is built, so whatever the form reads from it on creation
  // already falls on the test day; 0.6 of a day is 14:24. The filters are filled in before
  // FormShow, which is called directly and does not put the window on screen. Tests that need a
  // visible window call show() themselves.
  TelaLiquidacao() {
    ambiente.now = TDateTime(kHojeLiquidacao.Value + 0.6);
    form = std::make_unique<TF_Recebimento_Titulo>(*base.Conn, kSqlTitulosPendentes);
    form->DataBase->SetText("10/03/2025");
    form->ComboBox1->SetItemIndex(2);
    form->ComboBox1Change();
    form->Edit2->SetText("6001");
    form->FormShow();
  }
  // The form goes first, while the connection, the recorded dialogs and the fixed clock it may
  // still use are alive.
  ~TelaLiquidacao() override { form.reset(); }
  // Marks the pending rows at these positions.
  void Marca(std::initializer_list<int> linhas) {
    // Clearing first makes each call replace the earlier marks, and an empty list leaves nothing
    // marked. Rows count from 0 here, whereas SetRecNo counts from 1: row 2 and record 3 are both
    // title 6103.
    QItemSelectionModel* s = form->DBGrid3->selectionModel();
    s->clear();
    for (int l : linhas)
      s->select(form->DBGrid3->model()->index(l, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Setting the text from code does not move the focus, so the exit handler is run by hand. In
  // these tests 61 leads to the bank dialog, 62 to the cheque, 63 to the single receipt and 64 to
  // the conversion.
  void Tipo(const char* tipo) {
    form->Edit3->SetText(tipo);
    form->Edit3Exit();
  }
  std::string Texto(const std::string& sql) { return base.Texto(sql); }
  // The window shown whole at its size, its picture kept as kapro_<name>.png in the temporary
  // folder.
  static void Foto(QWidget* w, const std::string& nome) {
    // An empty list means that no control is cut off at the window's current size. This comparison
    // is what can fail the test; the saved picture is there for a person to look at.
    EXPECT_EQ(ui::CutControls(w), std::vector<std::string>{}) << nome;
    w->grab().save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / ("kapro_" + nome + ".png")).string()));
  }
  // A new cheque for the fourth open title: `passo` runs in its detail dialog.
  void NoNovoCheque(const std::function<void(TF_Recebimento_Titulo_Cheque_Detalhe&)>& passo) {
    form->Q_Titulo_Aberto.SetRecNo(3);
    Tipo("62");
    // The two steps run nested, not one after the other. The first runs in the cheque list, where
    // AdicionaClick opens the detail dialog and waits; the second then runs `passo` in that
    // dialog. When `passo` closes it, control returns to the first step, which cancels the list,
    // so nothing is settled. A `passo` that leaves the dialog open would keep AdicionaClick from
    // returning.
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      TF_Recebimento_Titulo_Cheque* c = F_Recebimento_Titulo_Cheque;
      c->Edit3->SetText("12345");
      c->AdicionaClick();
      c->B_Cancela->Click();
    });
    runner.Then([&](QWidget*) { passo(*F_Recebimento_Titulo_Cheque->Detalhe()); });
    form->b_baixarClick();
    EXPECT_TRUE(runner.Done());
  }
  // Every message is followed by a bar, so texts stay apart and the number of bars is the number
  // of messages.
  std::string Mensagens() {
    std::string r;
    for (const ui::MessageRequest& m : dialogs.Messages()) r += m.text + "|";
    return r;
  }

  // Declaration order matters: each scoped object holds on to the one declared before it, and the
  // form comes last so that it is built after them all and destroyed before them.
  BaseLiquidacao base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::FixedEnvironment ambiente;
  ui::ScopedEnvironment ambienteAtivo{ambiente};
  std::unique_ptr<TF_Recebimento_Titulo> form;
};

TEST_F(TelaLiquidacao, BancoTresTitulosMarcados) {
  ASSERT_EQ(form->Q_Titulo_Aberto.RecordCount(), 4);
  EXPECT_TRUE(form->b_detalhes->isEnabled());
  Tipo("61");
  Marca({0, 1, 3});
  // The values are copied out inside the step, while the dialog is open, and compared after the
  // click has returned.
  std::string documento, total, conta, especie;
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    TF_Recebimento_Titulo_Banco* b = F_Recebimento_Titulo_Banco;
    b->Edit3Exit(false);
    Foto(b, "recebimento_titulo_banco");
    documento = b->Edit7->Text();
    total = b->Label9->text().toStdString();
    conta = b->Edit3->Text();
    especie = b->Edit6->Text();
    b->B_OK->Click();
  });
  form->b_baixarClick();
  EXPECT_TRUE(runner.Done());
  // With several titles in one movement there is no single document number to show, and the dialog
  // proposes this word instead.
  EXPECT_EQ(documento, "DIVERSOS");
  EXPECT_EQ(total, "1.407,50");  // 107,00 + 50,00 + 1.250,50
  EXPECT_EQ(conta, "12345");
  EXPECT_EQ(especie, "DEP");
  // The database turns the sum into text itself, with a decimal comma, no thousands separator and
  // no trailing zero: 1407,5 here against 1.407,50 on the label.
  EXPECT_EQ(Texto("SELECT COUNT(*) || '|' || SUM(VALOR_LIQUIDO) FROM KAPRO_FIN.RECEBIMENTO_TITULO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER IN (6101, 6102, 6104)"),
            "3|1407,5");
  EXPECT_EQ(Texto("SELECT VALOR || '|' || SEQUENCIAL_CONTA_CORRENTE FROM "
                  "KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"),
            "1407,5|10");
  // The pending list is read again: only 6103 is left.
  EXPECT_EQ(form->Q_Titulo_Aberto.RecordCount(), 1);

  // The settled list shows the movement; cancelling it opens the three titles again.
  form->PageControl1->SetActivePage(form->TabSheet2);
  // The period has to contain the settlement date, 10/03/2025, and takes effect when the search
  // button's handler runs.
  form->RadiveDateTimeEdit1->SetText("01/03/2025");
  form->RadiveDateTimeEdit2->SetText("31/03/2025");
  form->SpeedButton1Click();
  ASSERT_EQ(form->Q_Baixa.RecordCount(), 1);
  EXPECT_EQ(form->Q_Baixa.FieldByName("DOCUMENTO").AsString(), "DIVERSOS");
  EXPECT_EQ(form->lbValorTotal->text().toStdString(), "1.407,50");
  // One movement in the settled list stands for three title lines below it.
  EXPECT_EQ(form->DS_Linhas.GetDataSet()->RecordCount(), 3);
  EXPECT_TRUE(form->b_cancelar->isEnabled());
  EXPECT_FALSE(form->B_Imprime->isVisible());
  // The answer is queued before the command, because the confirmation is asked and answered inside
  // b_cancelarClick.
  dialogs.Answer(ui::ModalResult::Yes);
  form->b_cancelarClick();
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"), "0");
  EXPECT_EQ(form->Q_Baixa.RecordCount(), 0);
  EXPECT_EQ(form->Q_Titulo_Aberto.RecordCount(), 4);
}

// Nothing is marked here, so the current row is settled: 6101, the first of the list. The net
// amount typed is worked back to gross as 105 - 2 - 5 = 98.
TEST_F(TelaLiquidacao, AVistaComOValorDigitadoNaLinha) {
  Tipo("63");
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    TF_Recebimento_Titulo_Banco_Detalhe* d = F_Recebimento_Titulo_Banco_Detalhe;
    EXPECT_TRUE(d->DBEdit11->isEnabled());
    Foto(d, "recebimento_titulo_banco_detalhe");
    // The line is entered net: 105,00 with the surcharges of 2,00 and 5,00 gives 98,00 gross.
    d->Radio_Liquido->setChecked(true);
    // The field is set directly on the dataset, so Atualiza_Valor is called by hand to recompute
    // the line. The net option must be chosen first, since it decides which of the two amounts is
    // taken as typed.
    form->Q_Recebimento_Titulo.FieldByName("VALOR_LIQUIDO").SetAsFloat(105);
    d->Atualiza_Valor();
    d->B_Grava->Click();
  });
  form->b_baixarClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Texto("SELECT VALOR_BRUTO || '|' || VALOR_LIQUIDO || '|' || CONTA_ACRESCIMO1 FROM "
                  "KAPRO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = 6101"),
            "98|105|6102");
  // The title is credited with the gross 98, not with the net 105 that was received.
  EXPECT_EQ(Texto("SELECT VALOR_RECEBIDO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 6101"),
            "98");
  // Leaving with Sair writes nothing.
  form->Q_Titulo_Aberto.First();
  // The second pass reaches the same dialog and leaves it with Sair; the count below stays at 1,
  // the receipt from the first pass.
  ui::ModalRunner sair;
  sair.Then([&](QWidget*) { F_Recebimento_Titulo_Banco_Detalhe->B_Sair->Click(); });
  form->b_baixarClick();
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_FATURA"), "1");
}

TEST_F(TelaLiquidacao, RecusasDoTipoDeBaixa) {
  // This row ties type 61 to a collection species. Of the two titles marked in the last case, 6101
  // passes and 6103 is the one named in the message.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_BAIXA_ESPECIE_COBRANCA (CODIGO_TIPO_BAIXA, ID_ESPECIE_COBRANCA) "
      "VALUES (61, 5001)");
  // `mensagem` is the whole expected output with a bar after each message, so an empty text means
  // that no message may appear. `habilitado` is the state of the settle button after the attempt:
  // a refused type turns it off, while a refused title leaves it on.
  struct Caso {
    const char* tipo;
    std::vector<int> marcados;
    const char* mensagem;
    bool habilitado;
  };
  const Caso casos[] = {
      {"0", {}, "Tipo de baixa inválida !|", false},
      {"65",
       {},
       "Tipo de baixa inválida !\nSó serão permitidas os tipos de baixa 'Cheque "
       "Pré-Datado', 'Banco', 'Cancelamento', 'Desconto Folha', 'Conversão' e 'A "
       "Vista'.|",
       false},
      {"66", {}, "", false},  // not for receivables: no message
      {"61",
       {0, 2},
       "O tipo de baixa selecionado não é permitido para a espécie de cobrança "
       "do(s) título(s): 6103/1!|",
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    // Each case records into its own dialogs, placed over the fixture's, so messages from an
    // earlier case are not counted again.
    ui::RecordingDialogs d;
    ui::ScopedDialogs s{d};
    form->Edit3->SetText(c.tipo);
    Marca({});
    if (!c.marcados.empty()) {
      // Marks are made after the exit handler, the same order of type first and rows second that
      // the other tests follow. The cases without marks skip the handler and show that the settle
      // command checks the type itself.
      form->Edit3Exit();
      QItemSelectionModel* sel = form->DBGrid3->selectionModel();
      for (int l : c.marcados)
        sel->select(form->DBGrid3->model()->index(l, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Calling the handler directly runs the check even when the previous case has left the button
    // disabled.
    form->b_baixarClick();
    std::string r;
    for (const ui::MessageRequest& m : d.Messages()) r += m.text + "|";
    EXPECT_EQ(r, c.mensagem);
    EXPECT_EQ(form->b_baixar->isEnabled(), c.habilitado);
  }
  // None of the refusals may leave rows behind in the work table.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM WORK_RECEBIMENTO"), "0");
}

// The reader on one end of a pseudo-terminal pair, configured for this workstation.
struct Leitor {
  explicit Leitor(db::Connection& conn) {
    char nome[256];
    // The name returned is the device path of the slave end. Stored as the reader's port, it makes
    // the cheque dialog open that end like a serial port, while the test writes to the master end.
    EXPECT_EQ(openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    conn.ExecSQL("INSERT INTO KAPRO.CONFIG_KAPRO (UTILIZA_LEITOR_CHEQUE) VALUES (1)");
    conn.ExecSQL(
        "INSERT INTO KAPRO_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, TIPO_LEITOR, "
        "PORTA_LEITOR, BITS_SEGUNDOS_LEITOR) VALUES (1, :E, 'S', :P, 9600)",
        {Variant(QString::fromStdString(NomeEstacao()).toUpper().toStdString()),
         Variant(std::string(nome))});
  }
  ~Leitor() {
    close(mestre);
    close(escravo);
  }
  // A short write would hand the dialog a cut reading, so the full length is required.
  void Le(const std::string& s) {
    EXPECT_EQ(write(mestre, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  int mestre = -1, escravo = -1;
};

TEST_F(TelaLiquidacao, ChequeLidoDoLeitorSerial) {
  // The reader is configured after the form was built but before the cheque dialogs open, which is
  // when its settings are needed.
  Leitor leitor(*base.Conn);
  form->Q_Titulo_Aberto.SetRecNo(3);  // 6103, 300,00
  Tipo("62");
  std::string lampada, valorProposto;
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    TF_Recebimento_Titulo_Cheque* c = F_Recebimento_Titulo_Cheque;
    c->Edit3->SetText("12345");
    c->AdicionaClick();
    Foto(c, "recebimento_titulo_cheque");
    c->B_OK->Click();
  });
  runner.Then([&](QWidget*) {
    TF_Recebimento_Titulo_Cheque_Detalhe* d = F_Recebimento_Titulo_Cheque->Detalhe();
    lampada = d->ComLed1->toolTip().toStdString();
    valorProposto = d->DBEdit10->Text();
    // With the reader active the bank is not typed by hand. The tests that type into this field
    // run without a Leitor.
    EXPECT_TRUE(d->DBEdit1->ReadOnly());
    // The reading is framed by the control characters 2 and 3. The stored bar code keeps its 30
    // digits and drops the separators; the first three, 237, are the bank and the next four, 3069,
    // the branch. Number 123 and account 123456 are stored without their leading zeros.
    leitor.Le("\x02<23730690<0180001235>200001234567:\x03");
    QElapsedTimer t;
    t.start();
    data::Query& q = F_Recebimento_Titulo_Cheque->Q_Cheque_Pre;
    // The bytes arrive through the event loop, so the step has to keep it turning until the field
    // is filled. After two seconds it gives up without failing here; the comparison of the stored
    // cheque then reports the missing reading.
    while (q.FieldByName("CODIGO_BARRA").AsString().empty() && t.elapsed() < 2000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The due date does not come from the reading. 10/04/2025 lies after the test day and so
    // passes the check that refuses an expired cheque.
    q.FieldByName("VENCIMENTO_ORIGINAL").SetValue(Variant(EncodeDate(2025, 4, 10)));
    q.FieldByName("VENCIMENTO").SetValue(Variant(EncodeDate(2025, 4, 10)));
    Foto(d, "recebimento_titulo_cheque_detalhe");
    d->B_Grava->Click();
  });
  form->b_baixarClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(lampada, "Leitor Ativado");
  EXPECT_EQ(valorProposto, "300,00");
  EXPECT_EQ(Texto("SELECT CODIGO_BANCO || '|' || CODIGO_AGENCIA || '|' || NUMERO_CHEQUE || '|' || "
                  "NUMERO_CONTA || '|' || CODIGO_BARRA || '|' || VALOR || '|' || "
                  "SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.CHEQUE_PRE"),
            "237|3069|123|123456|237306900180001235200001234567|300|10");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE"), "1");
  EXPECT_EQ(Texto("SELECT TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY') FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 6103"),
            "10/03/2025");
}

TEST_F(TelaLiquidacao, ChequeVencidoERecusado) {
  // The refusal, then the question on leaving with changes.
  dialogs.Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::No);
  NoNovoCheque([&](TF_Recebimento_Titulo_Cheque_Detalhe& d) {
    data::Query& q = F_Recebimento_Titulo_Cheque->Q_Cheque_Pre;
    // One day before the fixture's date, the nearest value that must be refused.
    q.FieldByName("VENCIMENTO").SetValue(Variant(EncodeDate(2025, 3, 9)));
    d.B_Grava->Click();  // refused: the dialog stays
    EXPECT_TRUE(d.isVisible());
    d.B_Sair->Click();
  });
  EXPECT_NE(Mensagens().find("Data de vencimento não pode ser menor que a data atual!"),
            std::string::npos);
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.CHEQUE_PRE"), "0");
}

// The cheque's bank and species: a code their tables lack is refused on leaving and at the save,
// the field named, the name shown beside it cleared, and no cheque is stored.
TEST_F(TelaLiquidacao, ChequeComBancoOuEspecieSemCadastroRecusado) {
  const struct {
    const char* campo;
    const char* mensagem;
    const char* nome;
  } casos[] = {{"DBEdit1", "Banco: código 999 não cadastrado!", "BANCO"},
               {"DBEdit5", "Espécie: código 999 não cadastrado!", "DESCRICAO_ESPECIE"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.campo);
    NoNovoCheque([&](TF_Recebimento_Titulo_Cheque_Detalhe& d) {
      data::DataSet& cheque = F_Recebimento_Titulo_Cheque->Q_Cheque_Pre;
      // The old name is planted so that finding the field null afterwards proves that the refusal
      // cleared it, not that it was empty from the start.
      cheque.FieldByName(caso.nome).SetAsString("ANTERIOR");
      teste::RecusadoAoSairEAoGravar(&d, d.findChild<ui::DBEdit*>(caso.campo), "999", caso.mensagem,
                                     dialogs, [&d] { d.B_GravaClick(); });
      EXPECT_TRUE(cheque.FieldByName(caso.nome).IsNull());
      // Cancelling the edit drops the pending changes, so leaving does not raise the question
      // about unsaved data.
      F_Recebimento_Titulo_Cheque->Q_Cheque_Pre.Cancel();
      d.B_Sair->Click();
    });
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.CHEQUE_PRE"), "0");
  }
}

// Tab goes down the cheque's fields as the screen shows them.
TEST_F(TelaLiquidacao, TabDoChequeSegueATela) {
  // The order follows the screen, not the numbers in the names: DBEdit4 comes after DBEdit6.
  const char* ordem[] = {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit5", "DBEdit6",
                         "DBEdit4", "DBEdit7", "DBEdit8", "DBEdit9", "DBEdit10"};
  NoNovoCheque([&](TF_Recebimento_Titulo_Cheque_Detalhe& d) {
    // Ten fields make nine steps; the loop stops one short because each field is compared with the
    // one after it.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
      QWidget* proximo = teste::ProximaEdicao(d.findChild<ui::DBEdit*>(ordem[i]), &d);
      ASSERT_NE(proximo, nullptr) << ordem[i];
      EXPECT_EQ(proximo->objectName().toStdString(), ordem[i + 1]) << "after " << ordem[i];
    }
    F_Recebimento_Titulo_Cheque->Q_Cheque_Pre.Cancel();
    d.B_Sair->Click();
  });
}

TEST_F(TelaLiquidacao, ConversaoEmTresNovosTitulos) {
  Tipo("64");
  Marca({0, 1});  // 100,00 + 50,00 gross
  std::vector<std::string> propostas;
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    TF_Recebimento_Titulo_Conversao* c = F_Recebimento_Titulo_Conversao;
    // Each call opens a detail dialog and waits for it, so the three steps queued below run inside
    // this loop. B_OK is reached once all three notes exist.
    for (int i = 0; i < 3; ++i) c->b_adicionaClick();
    Foto(c, "recebimento_titulo_conversao");
    c->B_OK->Click();
  });
  for (int i = 0; i < 3; ++i)
    runner.Then([&, i](QWidget*) {
      TF_Recebimento_Titulo_Conversao* c = F_Recebimento_Titulo_Conversao;
      data::Query& q = c->Q_Titulo_Destino;
      // The proposal is read before it is overwritten. Each new note is offered what is still
      // uncovered: 150, then 150 - 50 = 100, then 50.
      propostas.push_back(q.FieldByName("VALOR").AsString() + "/" +
                          q.FieldByName("CODIGO_ESPECIE").AsString());
      q.FieldByName("VALOR").SetAsFloat(50);
      q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetValue(Variant(EncodeDate(2025, 4 + i, 10)));
      q.FieldByName("DATA_VENCIMENTO").SetValue(Variant(EncodeDate(2025, 4 + i, 10)));
      if (i == 0) Foto(c->Detalhe(), "recebimento_titulo_conversao_detalhe");
      c->Detalhe()->B_Grava->Click();
    });
  form->b_baixarClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(propostas, (std::vector<std::string>{"150/NPR", "100/NPR", "50/NPR"}));
  EXPECT_EQ(Texto("SELECT COUNT(*) || '|' || SUM(VALOR) FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                  "CODIGO_ESPECIE = 'NPR' AND ORIGEM = 'D' AND CODIGO_CLIENTE = 6001"),
            "3|150");
  // COUNT of a column skips nulls, so this gives two source titles and three new ones whichever
  // rows they share.
  EXPECT_EQ(Texto("SELECT COUNT(SEQUENCIAL_TITULO_ORIGEM) || '|' || "
                  "COUNT(SEQUENCIAL_TITULO_DESTINO) FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER"),
            "2|3");
  // The settled list: a conversion row prints its notes and has nothing to change.
  form->PageControl1->SetActivePage(form->TabSheet2);
  form->RadiveDateTimeEdit1->SetText("10/03/2025");
  form->RadiveDateTimeEdit2->SetText("10/03/2025");
  form->SpeedButton1Click();
  ASSERT_EQ(form->Q_Baixa.RecordCount(), 1);
  EXPECT_EQ(form->Q_Baixa.FieldByName("ESPECIE").AsString(), "CONV.");
  EXPECT_EQ(form->Q_Baixa.FieldByName("VALOR").AsFloat(), 150);
  // isHidden tells whether the button itself was hidden. The form is not on screen yet, so
  // isVisible would be false in either case.
  EXPECT_FALSE(form->B_Imprime->isHidden());
  EXPECT_FALSE(form->b_modifica->isEnabled());
  form->show();
  Foto(form.get(), "recebimento_titulo_liquidados");
  form->hide();
}

TEST_F(TelaLiquidacao, DetalhesMostraOTituloSemEdicao) {
  form->Q_Titulo_Aberto.SetRecNo(2);  // 6102
  std::string numero;
  // Starting from true means the final check can pass only if the step ran and found the save
  // button disabled.
  bool grava = true;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe*>(w);
    ASSERT_NE(d, nullptr);
    numero = d->MainTable->FieldByName("NUMERO_TITULO").AsString();
    grava = d->B_Grava->isEnabled();
    EXPECT_TRUE(d->B_Sair->isEnabled());
    d->B_Sair->Click();
  });
  form->b_detalhes->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(numero, "6102/1");
  EXPECT_FALSE(grava);
}

TEST_F(TelaLiquidacao, TituloRetiradoDoMovimentoEContasModificadas) {
  Tipo("61");
  Marca({0, 3});  // 107,00 and 1.250,50
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) { F_Recebimento_Titulo_Banco->B_OK->Click(); });
  form->b_baixarClick();
  ASSERT_TRUE(runner.Done());
  form->PageControl1->SetActivePage(form->TabSheet2);
  form->RadiveDateTimeEdit1->SetText("10/03/2025");
  form->RadiveDateTimeEdit2->SetText("10/03/2025");
  form->SpeedButton1Click();
  ASSERT_EQ(form->Q_Baixa.RecordCount(), 1);
  data::DataSet& linhas = *form->DS_Linhas.GetDataSet();
  ASSERT_EQ(linhas.RecordCount(), 2);
  // "&Modifica": the amounts stay, the account typed is stored.
  ASSERT_TRUE(linhas.Locate("SEQUENCIAL_TITULO_RECEBER", {Variant(6101)}));
  ui::ModalRunner modifica;
  modifica.Then([&](QWidget*) {
    TF_Recebimento_Titulo_Banco_Detalhe* d = F_Recebimento_Titulo_Banco_Detalhe;
    EXPECT_TRUE(d->DBEdit1->ReadOnly());
    form->Q_Recebimento_Titulo.FieldByName("CONTA_CA1").SetAsString("3101");
    d->B_Grava->Click();
  });
  form->b_modificaClick();
  EXPECT_TRUE(modifica.Done());
  // The code typed, 3101, is stored as the account's key 6101. That key happens to have the same
  // digits as the title number in the WHERE clause.
  EXPECT_EQ(Texto("SELECT CONTA_ACRESCIMO1 || '|' || VALOR_LIQUIDO FROM "
                  "KAPRO_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 6101"),
            "6101|107");
  // "Ca&ncelar": 6101 leaves the movement, which keeps the other's net amount.
  ASSERT_TRUE(form->Q_Recebimento.Locate("SEQUENCIAL_TITULO_RECEBER", {Variant(6101)}));
  EXPECT_TRUE(form->SpeedButton2->isEnabled());
  form->SpeedButton2Click();
  // The movement began at 107,00 + 1.250,50 = 1.357,50 and drops to the net amount of the title
  // that stays.
  EXPECT_EQ(Texto("SELECT VALOR FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE ORIGEM = 'R'"), "1250,5");
  EXPECT_EQ(Texto("SELECT NVL(VALOR_RECEBIDO, 0) FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                  "SEQUENCIAL_TITULO_RECEBER = 6101"),
            "0");
  EXPECT_EQ(form->Q_Recebimento.RecordCount(), 1);
  // Without the employee's right, nothing is cancelled even when the command runs.
  form->permite_cancelar = 0;
  form->SpeedButton2Click();
  form->b_cancelarClick();
  // The one receipt left is that of 6104; both commands ran and removed nothing.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO"), "1");
}

TEST_F(TelaLiquidacao, TelasCabemEmSeusTamanhos) {
  // The fixture does not show the form, so it is shown here to be laid out at its real size before
  // the check.
  form->show();
  Foto(form.get(), "recebimento_titulo");
  form->hide();
  TF_DevolucaoMercadoria devolucao(*base.Conn);
  devolucao.show();
  Foto(&devolucao, "devolucao_mercadoria");
}

// The host's openers: each dialog opens as "&Baixar" opens it over the client's pending
// titles, and the notes of a conversion open in the preview; nothing is written when they close.
TEST_F(TelaLiquidacao, OsDialogosAbremSozinhosComoOsAbreOBaixar) {
  // The fixture's form is closed first so that the openers start with no settlement form at all.
  // The global pointer must be null again once the form is gone.
  form.reset();
  EXPECT_EQ(F_Recebimento_Titulo, nullptr);
  const auto abre = [this](const std::string& classe, const std::string& argumento,
                           const std::function<bool(QWidget*)>& eDele) {
    SCOPED_TRACE(classe);
    bool visto = false;
    ui::ModalRunner runner;
    // The step records whether the window that opened has the expected class and then closes it,
    // which lets AbreFormRegistrado return. Without `visto`, an opener that showed no dialog would
    // go unnoticed.
    runner.Then([&](QWidget* w) {
      visto = eDele(w);
      w->close();
    });
    std::string erro;
    EXPECT_EQ(AbreFormRegistrado(*base.Conn, classe, {argumento},
                                 [&](const std::string& m) { erro = m; }),
              ResultadoAbertura::Aberto)
        << erro;
    EXPECT_TRUE(visto);
  };
  const std::string cliente = "CODIGO_CLIENTE=6001";
  abre("TF_Recebimento_Titulo_Banco", cliente,
       [](QWidget* w) { return dynamic_cast<TF_Recebimento_Titulo_Banco*>(w) != nullptr; });
  abre("TF_Recebimento_Titulo_Cheque", cliente,
       [](QWidget* w) { return dynamic_cast<TF_Recebimento_Titulo_Cheque*>(w) != nullptr; });
  abre("TF_Recebimento_Titulo_Conversao", cliente,
       [](QWidget* w) { return dynamic_cast<TF_Recebimento_Titulo_Conversao*>(w) != nullptr; });
  abre("TF_Recebimento_Titulo_Banco_Detalhe", cliente,
       [](QWidget* w) { return dynamic_cast<TF_Recebimento_Titulo_Banco_Detalhe*>(w) != nullptr; });
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_FATURA"), "0");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO"), "0");
}

// The fixture touches neither company list, so 0 is their starting value, and all four open titles
// come through unfiltered.
TEST_F(TelaLiquidacao, AsListasDeEmpresaComecamEmTodas) {
  EXPECT_EQ(form->EmpresaSelecionada(form->DBLookupComboBox1), 0);
  EXPECT_EQ(form->EmpresaSelecionada(form->DBLookupComboBox3), 0);
  EXPECT_EQ(form->Q_Titulo_Aberto.RecordCount(), 4);
}

}  // namespace
}  // namespace kapro::teste
