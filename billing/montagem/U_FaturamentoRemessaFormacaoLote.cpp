/*
 * Ties the items of an export order to a batch-formation NF-e, and lists and deletes those ties.
 * In the dialog the order comes first, then the NF-e, whose lookup fills Q_Itens; exported
 * quantities and REs are typed into those rows and stay in memory until B_ConfirmarClick hands
 * them to GravaVinculos. Pairs of current and previous values (order, NF-e id, NF-e number) decide
 * whether leaving a field loads data again. The page opens the dialog for its load list and reads
 * its own rows again when the dialog ends.
 */
#include "billing/montagem/U_FaturamentoRemessaFormacaoLote.h"

#include <QEvent>
#include <cmath>
#include <functional>

#include "billing/montagem/formacao_lote.h"
#include "billing/montagem/tela_distribuicao.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

namespace fl = billing::formacao_lote;

namespace {

// Does not return: Abort leaves by exception, so callers write what follows as if the check had
// passed. Whatever must happen on a refusal, such as moving the focus or cancelling an edit, has
// to come before the call.
[[noreturn]] void Recusa(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  Abort();
}

// No decimal places: it is used for keys, both in the fields and inside the search SQL.
std::string Numero(double v) {
  return FormatFloat("0", v);
}

// Runs `acao` when the watched control takes the focus.
class Entrada : public QObject {
 public:
  // The watched control is also the QObject parent, so it deletes the filter along with itself and
  // the `new` in the form's constructor needs no matching delete.
  Entrada(QWidget* alvo, std::function<void()> acao) : QObject(alvo), acao_(std::move(acao)) {
    alvo->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) acao_();
    // False lets the control go on to handle the event itself; true would swallow the focus
    // change.
    return false;
  }

 private:
  std::function<void()> acao_;
};

}  // namespace

TF_FaturamentoRemessaFormacaoLote::TF_FaturamentoRemessaFormacaoLote(db::Connection& conn,
                                                                     QWidget* owner)
    : TF_Single_Form5(owner), Q_Itens(&conn), conn_(conn) {
  setObjectName("F_FaturamentoRemessaFormacaoLote");
  SetCaption("Remessa Formação Lote");
  B_Sair->setText("&Cancelar");
  B_Confirmar = ToolBar1->AddButton("B_Confirmar", "&Ok", "Confirmar Remessa Formação Lote");
  B_Confirmar->OnClick = [this] { RunAction([this] { B_ConfirmarClick(); }); };
  txtRomaneio = new ui::Label("txtRomaneio", "", Client());
  edtPedido = ui::Chars(new ui::Edit("edtPedido", Client()), 10);
  btnPedido = new ui::SpeedButton("btnPedido", "...", Client(), "Pesquisar Pedido");
  txtPedido = new ui::Label("txtPedido", "", Client());
  edtNFeLote = ui::Chars(new ui::Edit("edtNFeLote", Client()), 12);
  btnNFeLote = new ui::SpeedButton("btnNFeLote", "...", Client(), "Pesquisar NFe Lote");
  txtNFeLote = new ui::Label("txtNFeLote", "", Client());
  edtNumeroRE = ui::Chars(new ui::Edit("edtNumeroRE", Client()), 20);
  pnlAguarde = new ui::Panel("pnlAguarde", Client());
  ui::Lay(pnlAguarde,
          ui::Column({new ui::Label(
              "lblAguarde", "Por favor aguarde... Localizando os dados da NFe Lote Informada",
              pnlAguarde)}));
  pnlAguarde->hide();
  Q_Itens.SQL.SetText(fl::kSqlItens);
  // With cached updates a row can be posted without any SQL being sent for it: here Post means
  // that the row passed BeforePost and its values are kept in memory.
  Q_Itens.SetCachedUpdates(true);
  Q_Itens.SetUpdateObject(&Upd_Itens);  // writes nothing
  // The rows are the items found by the NF-e lookup. They may be edited but not added to or
  // dropped, so both operations are aborted before they begin.
  Q_Itens.BeforeInsert = [](data::DataSet&) { Abort(); };
  Q_Itens.BeforeDelete = [](data::DataSet&) { Abort(); };
  // Runs inside Open, so the RE field is already disabled when edtNFeLoteExit refuses an empty
  // result.
  Q_Itens.AfterOpen = [this](data::DataSet& q) { edtNumeroRE->setEnabled(!q.IsEmpty()); };
  // Posts from the grid, from the RE fill and from the confirmation all pass through here.
  // ConfereItem answers with the refusal text, which is empty when the row is accepted.
  Q_Itens.BeforePost = [](data::DataSet& q) {
    const std::string recusa = fl::ConfereItem(q.FieldByName("QTDE_EXPORTADA").AsFloat(),
                                               q.FieldByName("SALDO_REMESSA").AsFloat(),
                                               q.FieldByName("NUMERO_RE").AsString());
    if (recusa.empty()) return;
    // Cancel comes first because Recusa leaves by exception, and the row would otherwise stay in
    // edit with the refused values.
    q.Cancel();
    Recusa(recusa);
  };
  grdItens = new ui::DBGrid("grdItens", Client());
  grdItens->SetDataSource(&DS_Itens);
  using montagem::tela::Col;
  ui::GridColumn exportada = Col("colQtdeExportada", "QTDE_EXPORTADA", "Qtde Exportada", 110);
  exportada.Editable = true;
  ui::GridColumn re = Col("colNumeroRE", "NUMERO_RE", "Número RE", 160);
  re.Editable = true;
  grdItens->SetColumns({Col("colProduto", "CODIGO_PRODUTO", "Produto", 70),
                        Col("colDescricao", "DESCRICAO_PRODUTO", "Descrição", 260),
                        Col("colSaldo", "SALDO_REMESSA", "Qtde Lote", 100), exportada, re});
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields({{"lblRomaneio", "Romaneio", {txtRomaneio}},
                       {"lblPedido", "Pedido", {edtPedido, btnPedido, ui::Grow(txtPedido)}},
                       {"lblNFeLote", "NFe Lote", {edtNFeLote, btnNFeLote, ui::Grow(txtNFeLote)}},
                       {"lblNumeroRE", "Número RE", {edtNumeroRE, ui::Stretch()}}}),
           pnlAguarde, ui::Grow(grdItens)}));
  resize(760, 420);
  btnPedido->OnClick = [this] { RunAction([this] { btnPedidoClick(); }); };
  btnNFeLote->OnClick = [this] { RunAction([this] { btnNFeLoteClick(); }); };
  edtPedido->OnExit = [this] { RunAction([this] { edtPedidoExit(); }); };
  new Entrada(edtNFeLote, [this] { edtNFeLoteEnter(); });
  edtNFeLote->OnExit = [this] { RunAction([this] { edtNFeLoteExit(); }); };
  edtNumeroRE->OnExit = [this] { RunAction([this] { edtNumeroREExit(); }); };
  montagem::tela::F3Clica(edtPedido, btnPedido);
  montagem::tela::F3Clica(edtNFeLote, btnNFeLote);
}

TF_FaturamentoRemessaFormacaoLote::~TF_FaturamentoRemessaFormacaoLote() {
  // The destructor body runs before the members are destroyed, so the controls go while Q_Itens
  // and DS_Itens, to which the grid is bound, still exist.
  DestroyControls();
}

// Blank or unreadable text counts as 0, which the callers treat as a field not filled in.
double TF_FaturamentoRemessaFormacaoLote::Valor(const ui::Edit* edit) const {
  double v = 0;
  return TryStrToFloat(edit->Text(), v) ? v : 0;
}

void TF_FaturamentoRemessaFormacaoLote::FormShow() {
  txtRomaneio->setText(QString::fromStdString(Numero(FSequencialRomaneio)));
  FIDNotaFiscal = FIDNotaFiscalOld = FNumeroNFe = FNumeroNFeOld = 0;
  edtPedido->SetText("0");
  txtPedido->setText("");
  edtNFeLote->SetText("0");
  txtNFeLote->setText("");
  edtNumeroRE->SetText("");
  edtNumeroRE->setEnabled(false);
  // The aggregate returns a row even for a load list without orders, so the count in column 1
  // decides. With exactly one order there is nothing to choose and it is filled in; with 0 or 2
  // the field stays at 0.
  auto st = conn_.Prepare(
      "SELECT /*PRG#4407*/ MIN(SEQUENCIAL_PEDIDO), COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE "
      "SEQUENCIAL_ROMANEIO = :R");
  st->SetParam("R", Variant(FSequencialRomaneio));
  st->Execute();
  if (st->Next() && st->AsFloat(1) == 1) {
    edtPedido->SetText(Numero(st->AsFloat(0)));
    // Closed before edtPedidoExit runs its own lookup on the same connection. The exit handler is
    // called by hand because setting the text is not leaving the field.
    st->Close();
    RunAction([this] { edtPedidoExit(); });
  }
}

void TF_FaturamentoRemessaFormacaoLote::btnPedidoClick() {
  edtPedido->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = fl::kSqlPesquisaPedido;
  std::string sql = a.SQL;
  const std::string marca = ":SEQUENCIAL_ROMANEIO";
  // The key goes into the SQL as text. The trunc keeps Numero from rounding up: 12.6 gives 12, not
  // 13. The marker must be present in kSqlPesquisaPedido, as replace throws on a position past the
  // end.
  sql.replace(sql.find(marca), marca.size(), Numero(std::trunc(FSequencialRomaneio)));
  a.SQL = sql;
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  edtPedido->SetText(Numero(v.AsFloat()));
  edtPedidoExit();
}

// Accepts an order of this load list or empties the NF-e side. A value of 0 clears without a
// message; an unknown order shows the error, clears and aborts; a valid one shows its name and
// resets the NF-e if it differs from the order accepted last.
void TF_FaturamentoRemessaFormacaoLote::edtPedidoExit() {
  FSequencialPedido = Valor(edtPedido);
  // Forgetting the last accepted order makes the same number count as a change when it is typed
  // again.
  auto semPedido = [this] {
    FSequencialPedidoOLD = 0;
    edtNFeLote->SetText("0");
    edtNFeLoteExit();
  };
  if (FSequencialPedido <= 0) {
    txtPedido->setText("");
    semPedido();
    return;
  }
  const Variant nome = fl::NomePedido(conn_, FSequencialRomaneio, FSequencialPedido);
  if (nome.IsNull()) {
    ui::MessageDlg("Atenção! Pedido não localizado. Por favor verifique! ", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    semPedido();
    Abort();
  }
  txtPedido->setText(QString::fromStdString(nome.AsString()));
  if (FSequencialPedidoOLD != FSequencialPedido) {
    edtNFeLote->SetText("0");
    edtNFeLoteExit();
  }
  // Set last, so an exception from the NF-e reset leaves the old value and the next exit tries the
  // reset again.
  FSequencialPedidoOLD = Valor(edtPedido);
}

void TF_FaturamentoRemessaFormacaoLote::btnNFeLoteClick() {
  if (Valor(edtPedido) <= 0) {
    edtPedido->setFocus();
    Recusa("Atenção! É necessário informa o Pedido. Por favor verifique! ");
  }
  edtNFeLote->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  std::string sql = fl::kSqlPesquisaNFe;
  const std::string marca = ":SEQUENCIAL_PEDIDO";
  // Handles a marker that occurs several times. Each pass searches from the start again, and the
  // loop ends because the digits put in contain no marker.
  for (size_t i = sql.find(marca); i != std::string::npos; i = sql.find(marca))
    sql.replace(i, marca.size(), Numero(std::trunc(Valor(edtPedido))));
  a.SQL = sql;
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  // Clearing the old values forces a load even when the same NF-e is picked again: with id 500
  // loaded and 500 chosen, the comparison in edtNFeLoteExit is 500 against 0.
  FIDNotaFiscalOld = FNumeroNFe = FNumeroNFeOld = 0;
  FIDNotaFiscal = v.AsFloat();
  edtNFeLoteExit();
}

// Keeps the number as it stood before typing, so that edtNFeLoteExit can tell a mere visit to the
// field from a change.
void TF_FaturamentoRemessaFormacaoLote::edtNFeLoteEnter() {
  FNumeroNFeOld = Valor(edtNFeLote);
}

void TF_FaturamentoRemessaFormacaoLote::edtNFeLoteExit() {
  FNumeroNFe = Valor(edtNFeLote);
  // Nothing has changed since the last load. Reading again would discard the quantities and REs
  // already typed into the grid.
  if (FIDNotaFiscal == FIDNotaFiscalOld && FNumeroNFe == FNumeroNFeOld) return;
  if (FIDNotaFiscal <= 0 && FNumeroNFe <= 0) {
    edtNFeLote->SetText("0");
    txtNFeLote->setText("");
    return;
  }
  pnlAguarde->show();
  try {
    Q_Itens.Close();
    Q_Itens.ParamByName("ID_NOTA_FISCAL").SetAsFloat(FIDNotaFiscal);
    Q_Itens.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(FSequencialPedido);
    Q_Itens.ParamByName("NUMERO_RE").SetAsString(fl::ReDaConsulta(edtNumeroRE->Text()));
    Q_Itens.ParamByName("NUMERO_DOCUMENTO").SetAsFloat(FNumeroNFe);
    Q_Itens.Open();
  } catch (...) {
    // The waiting panel must not outlast a failed query; the bare throw passes the same exception
    // on.
    pnlAguarde->hide();
    throw;
  }
  pnlAguarde->hide();
  if (Q_Itens.IsEmpty())
    Recusa(
        "Atenção! NFe Lote não localizada ou não possuem Qtde a Serem Exportada. Por favor "
        "verifique! ");
  Q_Itens.First();
  txtNFeLote->setText(QString::fromStdString(Q_Itens.FieldByName("NOME_DEST").AsString()));
  // After a load the id stands in all four members and in the field. With id 500 both comparisons
  // are then 500 against 500, and leaving the field untouched returns at the first test.
  FIDNotaFiscal = FIDNotaFiscalOld = FNumeroNFe = FNumeroNFeOld =
      Q_Itens.FieldByName("ID_NOTA_FISCAL").AsFloat();
  edtNFeLote->SetText(Numero(FIDNotaFiscal));
}

// Gives the typed RE to the rows whose RE is blank and leaves the others alone: with rows blank,
// A1, blank and B2 typed, the result is B2, A1, B2. A field holding just spaces changes nothing.
void TF_FaturamentoRemessaFormacaoLote::edtNumeroREExit() {
  const std::string re = edtNumeroRE->Text();
  if (re.find_first_not_of(' ') == std::string::npos || !Q_Itens.Active()) return;
  for (Q_Itens.First(); !Q_Itens.Eof(); Q_Itens.Next()) {
    const std::string atual = Q_Itens.FieldByName("NUMERO_RE").AsString();
    if (atual.find_first_not_of(' ') != std::string::npos) continue;
    Q_Itens.Edit();
    Q_Itens.FieldByName("NUMERO_RE").SetAsString(re);
    // Post runs the BeforePost check, so a refused row ends the loop there, while the rows before
    // it keep their new RE.
    Q_Itens.Post();
  }
  Q_Itens.First();
}

void TF_FaturamentoRemessaFormacaoLote::B_ConfirmarClick() {
  auto recusa = [](QWidget* foco, const char* texto) {
    foco->setFocus();
    Recusa(texto);
  };
  if (Valor(edtPedido) <= 0) recusa(edtPedido, "É obrigatório informar o Pedido.");
  if (Valor(edtNFeLote) <= 0) recusa(edtNFeLote, "É obrigatório informar a NFe Lote.");
  if (edtNumeroRE->Text().empty()) recusa(edtNumeroRE, "É obrigatório informar o Número RE.");
  if (!Q_Itens.Active() || Q_Itens.IsEmpty())
    recusa(edtNumeroRE, "Não existem itens para serem incluídos.");
  // A cell may still be in edit when the button is pressed. Posting it puts the row through the
  // BeforePost check, and a refusal ends the confirmation before anything is written.
  if (Q_Itens.State() == data::DataSetState::Edit) Q_Itens.Post();
  std::vector<fl::Vinculo> vinculos;
  for (Q_Itens.First(); !Q_Itens.Eof(); Q_Itens.Next())
    vinculos.push_back({Q_Itens.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat(),
                        Q_Itens.FieldByName("CODIGO_MATERIAL").AsFloat(),
                        Q_Itens.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat(),
                        Q_Itens.FieldByName("QTDE_EXPORTADA").AsFloat(),
                        Q_Itens.FieldByName("NUMERO_RE").AsString()});
  Q_Itens.First();
  try {
    fl::GravaVinculos(conn_, vinculos);
  } catch (const EAbort&) {
    // Caught ahead of the general handler, so a deliberate stop is not reported as a failed
    // insertion.
    throw;
  } catch (const std::exception& e) {
    // Recusa aborts before Close is reached, so the dialog stays open with the typed rows and the
    // confirmation can be tried again.
    Recusa(std::string("Falha ao inserir a Remessa Formação Lote. Erro: ") + e.what());
  }
  Close();
}

TF_RemessaFormacaoLote::TF_RemessaFormacaoLote(db::Connection& conn, QWidget* parent)
    : QWidget(parent), Q_ItemPedidoExportacao(&conn), conn_(conn) {
  setObjectName("tabRemessaFormacaoLote");
  Q_ItemPedidoExportacao.SQL.SetText(fl::kSqlItemPedidoExportacao);
  Q_ItemPedidoExportacao.SetCachedUpdates(true);
  // Deletion is the one operation given SQL here. The OLD_ parameter takes the key with which the
  // row was read.
  Upd_ItemPedidoExportacao.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE ID_ITEM_PEDIDO_EXPORTACAO = "
      ":OLD_ID_ITEM_PEDIDO_EXPORTACAO");
  Q_ItemPedidoExportacao.SetUpdateObject(&Upd_ItemPedidoExportacao);
  grdRemessaFormacao = new ui::DBGrid("grdRemessaFormacao", this);
  grdRemessaFormacao->SetDataSource(&DS_ItemPedidoExportacao);
  using montagem::tela::Col;
  grdRemessaFormacao->SetColumns(
      {Col("colPedido", "QUEBRA_1_PEDIDO", "Pedido:", 220),
       Col("colNFe", "GRUPO_2_NOTA", "NFe", 360),
       Col("colProduto", "CODIGO_PRODUTO", "Produto", 70),
       Col("colDescricao", "DESCRICAO_PRODUTO", "Descrição", 240),
       Col("colQtdeLote", "QUANTIDADE_ENVIADA", "Qtde Lote", 100),
       Col("colQtdeExportado", "QUANTIDADE_EXPORTADA", "Quantidade Exportado", 140)});
  btnInserirRemessaFormacaoLote = new ui::SpeedButton("btnInserirRemessaFormacaoLote", "Incluir",
                                                      this, "Inclui Remessa Formação Lote");
  btnExcluirRemessaFormacaoLote = new ui::SpeedButton("btnExcluirRemessaFormacaoLote", "Excluir",
                                                      this, "Exclui Remessa Formação Lote");
  btnInserirRemessaFormacaoLote->OnClick = [this] {
    ui::RunUserAction(this, [this] { btnInserirRemessaFormacaoLoteClick(); });
  };
  btnExcluirRemessaFormacaoLote->OnClick = [this] {
    ui::RunUserAction(this, [this] { btnExcluirRemessaFormacaoLoteClick(); });
  };
  ui::Lay(this, ui::Column({ui::Row({btnInserirRemessaFormacaoLote, btnExcluirRemessaFormacaoLote,
                                     ui::Stretch()}),
                            ui::Grow(grdRemessaFormacao)}));
}

TF_RemessaFormacaoLote::~TF_RemessaFormacaoLote() {
  // The grid is a child widget, deleted by the QWidget base after this class's members are gone.
  // Detaching it here keeps it from reaching a data source that no longer exists.
  grdRemessaFormacao->SetDataSource(nullptr);
}

bool TF_RemessaFormacaoLote::Visivel(db::Connection& conn, double romaneio) {
  return fl::PossuiVendaExportacaoLote(conn, romaneio);
}

// Remembers the load list, because the reloads around the dialog have to open the same one.
void TF_RemessaFormacaoLote::Abre(double romaneio) {
  romaneio_ = romaneio;
  Q_ItemPedidoExportacao.Close();
  Q_ItemPedidoExportacao.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(romaneio);
  Q_ItemPedidoExportacao.Open();
}

void TF_RemessaFormacaoLote::btnInserirRemessaFormacaoLoteClick() {
  {
    TF_FaturamentoRemessaFormacaoLote dialogo(conn_, this);
    // Must be set before ShowModal: FormShow displays it and looks up the orders by it.
    dialogo.FSequencialRomaneio = romaneio_;
    try {
      dialogo.ShowModal();
    } catch (...) {
      // The page is refreshed on this path too, and the exception then goes on to RunUserAction.
      Abre(romaneio_);
      throw;
    }
  }
  Abre(romaneio_);
}

void TF_RemessaFormacaoLote::btnExcluirRemessaFormacaoLoteClick() {
  if (!Q_ItemPedidoExportacao.Active() || Q_ItemPedidoExportacao.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir o registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // Delete removes the row in memory, ApplyUpdates sends the DELETE, and CommitUpdates clears the
  // cache. Without the last step the same deletion would still be pending at the next
  // ApplyUpdates.
  Q_ItemPedidoExportacao.Delete();
  Q_ItemPedidoExportacao.ApplyUpdates();
  Q_ItemPedidoExportacao.CommitUpdates();
}

}  // namespace kapro

namespace kapro {

namespace {

// The dialog as the load-list detail form opens it for the load list.
const RegistraForm kRegistro("TF_FaturamentoRemessaFormacaoLote", {"SEQUENCIAL_ROMANEIO"},
                             [](db::Connection& conn, const ArgumentosForm& a) {
                               TF_FaturamentoRemessaFormacaoLote dialogo(conn);
                               dialogo.FSequencialRomaneio =
                                   ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO");
                               dialogo.ShowModal();
                             });

}  // namespace

}  // namespace kapro
