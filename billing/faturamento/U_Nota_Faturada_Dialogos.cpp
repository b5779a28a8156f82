/*
 * Small modal dialogs that work on the billed-invoice list that opens them. Each keeps a reference
 * to the list, the database connection or both, and hands its result back through the list's
 * fields, its own flags or a direct update. The volumes grid edits the list's own data source, and
 * the form-number dialog exchanges text through v_numero_aux and v_aux. The yes/no message is only
 * a shell whose labels and buttons the caller sets before showing it. The freight-bill dialog
 * chooses between two freight screens and is also registered to open by load list number.
 */
#include "billing/faturamento/U_Nota_Faturada_Dialogos.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

#include "billing/faturamento/U_nota_faturada.h"
#include "billing/faturamento/telas_externas.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "freight/U_Fretes_CTRC.h"
#include "platform/ui/layout.h"

namespace kapro::faturamento {

// The grid is bound to the list's own data source, so a typed volume lands in the list's dataset
// and nothing is copied back here. The list must outlive the dialog.
TF_Nota_Faturada_Volumes::TF_Nota_Faturada_Volumes(TF_Nota_Faturada& lista, QWidget* owner)
    : TF_DetailGrid2(owner) {
  setObjectName("F_Nota_Faturada_Volumes");
  SetCaption("Alterar Volumes Nota Fiscal Saída");
  // Rows come from the list's invoices, so the base form's button for a new one is hidden.
  B_Novo->setVisible(false);
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetDataSource(&lista.DS_Nota_Fiscal);
  auto coluna = [](const char* campo, const char* legenda, int largura, bool editavel) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    c.Editable = editavel;
    return c;
  };
  // Only the volume column accepts typing; the other three identify the invoice.
  DBGrid1->SetColumns({coluna("NUMERO_PEDIDO", "No. Pedido", 90, false),
                       coluna("NOTA_SAIDA", "No. Nota", 90, false),
                       coluna("RAZAO_SOCIAL", "Razão Social Cliente", 300, false),
                       coluna("QUANTIDADE_VOLUMES", "Volume", 80, true)});
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  resize(620, 320);
}

TF_Nota_Faturada_Volumes::~TF_Nota_Faturada_Volumes() {
  DestroyControls();
}

void TF_Nota_Faturada_Volumes::FormShow() {
  // Set before the base FormShow runs, so that code already finds the grid in it.
  FirstTabField = DBGrid1;
  TF_DetailGrid2::FormShow();
}

TF_Numero_Nota::TF_Numero_Nota(TF_Nota_Faturada& lista, QWidget* owner)
    : TFilter(owner), lista_(lista) {
  setObjectName("F_Numero_Nota");
  SetCaption("Formulário Inicial");
  Label1 = new ui::Label("Label1", "Número do formulário Inicial:", Client());
  CurrencyEdit1 = new ui::Edit("CurrencyEdit1", Client());
  CurrencyEdit1->setAlignment(Qt::AlignRight);
  ui::Lay(Client(), ui::Column({ui::Row({Label1, ui::Chars(CurrencyEdit1, 10)}), ui::Stretch()}));
  OnShow = [this] { FormShow(); };
  resize(320, 110);
}

TF_Numero_Nota::~TF_Numero_Nota() {
  DestroyControls();
}

// The caller sets v_numero_aux before showing the dialog, and 1201 appears as "1201". Resetting ok
// here means an earlier answer can't survive a second showing.
void TF_Numero_Nota::FormShow() {
  CurrencyEdit1->SetText(FormatFloat("0", lista_.v_numero_aux));
  ok = false;
}

// The text goes over as typed, without a check; the print run parses it.
void TF_Numero_Nota::B_OKClick() {
  TFilter::B_OKClick();
  lista_.v_aux = CurrencyEdit1->Text();
  ok = true;
}

// The text is handed over here as well, so v_aux alone doesn't tell OK from Cancel; the caller has
// to read ok.
void TF_Numero_Nota::B_CancelaClick() {
  TFilter::B_CancelaClick();
  lista_.v_aux = CurrencyEdit1->Text();
  ok = false;
}

TF_Faturamento_Mensagem::TF_Faturamento_Mensagem(QWidget* owner) : ui::Form(owner) {
  setObjectName("F_Faturamento_Mensagem");
  Panel1 = new ui::Panel("Panel1", this);
  Label1 = new ui::Label("Label1", "", Panel1);
  Label2 = new ui::Label("Label2", "", Panel1);
  Label1->setWordWrap(true);
  Label2->setWordWrap(true);
  BitBtn3 = new ui::Button("BitBtn3", "&Sim", Panel1);
  BitBtn2 = new ui::Button("BitBtn2", "&Não", Panel1);
  BitBtn3->OnClick = [this] { BitBtn3Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  ui::Lay(Panel1, ui::Column({Label1, Label2, ui::Row({ui::Stretch(), BitBtn3, BitBtn2})}));
  ui::Lay(this, ui::Column({ui::Grow(Panel1)}));
  resize(460, 160);
  // The centring uses the size set just above, so resize comes first. On a 1920 x 1080 screen the
  // 460 x 160 form goes to (730, 460).
  if (const QScreen* tela = QGuiApplication::primaryScreen())
    move((tela->geometry().width() - width()) / 2, (tela->geometry().height() - height()) / 2);
}

TF_Faturamento_Mensagem::~TF_Faturamento_Mensagem() {
  DestroyControls();
}

// The answer is stored before closing because the caller reads confirma once ShowModal returns.
void TF_Faturamento_Mensagem::BitBtn3Click() {
  confirma = true;
  Close();
}

void TF_Faturamento_Mensagem::BitBtn2Click() {
  confirma = false;
  Close();
}

// Enter answers no only when the caller has hidden the yes button, which leaves a single way out.
// With both buttons shown, the key is not handled here.
void TF_Faturamento_Mensagem::FormKeyDown(int key) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && BitBtn3->isHidden()) {
    confirma = false;
    Close();
  }
}

// The base class still receives the key after the form's own handling.
void TF_Faturamento_Mensagem::keyPressEvent(QKeyEvent* event) {
  FormKeyDown(event->key());
  ui::Form::keyPressEvent(event);
}

TF_AtualizaObservacaoNota::TF_AtualizaObservacaoNota(db::Connection& conn, TF_Nota_Faturada& lista,
                                                     QWidget* owner)
    : TFilter(owner), conn_(conn), lista_(lista) {
  setObjectName("F_AtualizaObservacaoNota");
  SetCaption("Atualizar Observação das Notas ");
  Label1 = new ui::Label("Label1", "Opção", Client());
  RadiveRadioButton1 = new ui::RadioButton("RadiveRadioButton1", "Sobrepor", Client());
  RadiveRadioButton2 = new ui::RadioButton("RadiveRadioButton2", "Acrescentar", Client());
  RadiveRadioButton1->setChecked(true);
  GroupBox1 = new ui::GroupBox("GroupBox1", "Observação Corpo", Client());
  Memo1 = new ui::Memo("Memo1", GroupBox1);
  ui::Lay(GroupBox1, ui::Column({ui::Grow(Memo1)}));
  ui::Lay(Client(),
          ui::Column({ui::Row({Label1, RadiveRadioButton1, RadiveRadioButton2, ui::Stretch()}),
                      ui::Grow(GroupBox1)}));
  OnShow = [this] { FormShow(); };
  resize(520, 260);
}

TF_AtualizaObservacaoNota::~TF_AtualizaObservacaoNota() {
  DestroyControls();
}

// Suggests the current invoice's observation. With no invoice, or a null observation, the memo is
// left as it was.
void TF_AtualizaObservacaoNota::FormShow() {
  data::DataSet& nota = lista_.Q_Nota_Fiscal;
  if (nota.Active() && !nota.IsEmpty() && !nota.FieldByName("OBSERVACOES_CORPO").IsNull())
    Memo1->SetText(nota.FieldByName("OBSERVACOES_CORPO").AsString());
}

void TF_AtualizaObservacaoNota::B_OKClick() {
  data::DataSet& nota = lista_.Q_Nota_Fiscal;
  // The invoices change together or not at all.
  std::optional<db::Transaction> tx;
  // Inside a transaction that is already open, the updates join it and its owner commits;
  // otherwise one is opened here.
  if (!conn_.InTransaction()) tx.emplace(conn_);
  for (int posicao : lista_.DBGrid1->SelectedPositions()) {
    // Grid positions count from 0 and record numbers from 1, so position 4 is record 5.
    nota.SetRecNo(posicao + 1);
    // Appending starts from each invoice's own text: "A" with "B" typed becomes "A B". Replacing
    // gives every updated invoice the same text.
    const std::string texto =
        RadiveRadioButton1->isChecked()
            ? Memo1->Text()
            : nota.FieldByName("OBSERVACOES_CORPO").AsString() + " " + Memo1->Text();
    // Invoices in another situation are passed over without a message.
    if (nota.FieldByName("SITUACAO").AsString() == "G")
      conn_.ExecSQL(
          "UPDATE /*PRG#6320*/ KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = :OBSERVACOES_CORPO "
          "WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
          {Variant(texto), nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value()});
  }
  if (tx) tx->Commit();
  TFilter::B_OKClick();
}

TF_Nota_Faturada_CTRC::TF_Nota_Faturada_CTRC(db::Connection& conn, double romaneio, QWidget* owner)
    : TFilter5(owner), conn_(conn), romaneio_(romaneio) {
  setObjectName("F_Nota_Faturada_CTRC");
  SetCaption("Opções");
  cxRadioGroup1 = new ui::RadioGroup("cxRadioGroup1", "", Client());
  cxRadioGroup1->SetItems({"Editar CTRC", "Gerar CTRC"});
  cxRadioGroup1->SetItemIndex(0);
  ui::Lay(Client(), ui::Column({cxRadioGroup1, ui::Stretch()}));
  resize(260, 150);
}

TF_Nota_Faturada_CTRC::~TF_Nota_Faturada_CTRC() {
  DestroyControls();
}

void TF_Nota_Faturada_CTRC::SpeedButton2Click() {
  TFilter5::SpeedButton2Click();
  // Index 1 is "Gerar CTRC", the second item. Without a Contexto callback the generator receives a
  // default-built context.
  if (cxRadioGroup1->ItemIndex() == 1) {
    frete::ContextoGerarFrete c;
    if (Contexto) c = Contexto();
    frete::AbreGerarFrete(conn_, c, nullptr);
    return;
  }
  frete::AbreFretesDoRomaneio(conn_, romaneio_, this);
}

namespace {

// As the billed-invoice list opens it for its load list.
const RegistraForm kNotaFaturadaCTRC("TF_Nota_Faturada_CTRC", {"SEQUENCIAL_ROMANEIO"},
                                     [](db::Connection& conn, const ArgumentosForm& a) {
                                       // Opened through the registry, the dialog has no Contexto
                                       // set, so only the load list number reaches it.
                                       TF_Nota_Faturada_CTRC dialogo(
                                           conn, ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO"));
                                       dialogo.ShowModal();
                                     });

}  // namespace

}  // namespace kapro::faturamento
