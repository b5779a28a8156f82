/*
 * Asks why selected invoices are being cancelled, checks the answer and hands it to the owning
 * TF_eDoc through dadosCancelamento. On showing, it scans the shared notas_ dataset, counts the
 * rows with reader items and from that picks either single fields or a grid with one entry per
 * row. What the user enters is then checked against the database. For a new billing, shipped boxes
 * are moved to a destination order by TF_ExportacaoProdutosExpedidos, and those moves are undone
 * when the destination changes or the dialog is given up. vConfirma, set on OK, is what stops the
 * closing step from undoing them.
 */
#include "edoc/U_eDocCancelamento.h"

#include <QString>
#include <utility>

#include "core/format.h"
#include "edoc/U_eDoc.h"
#include "edoc/texto_edoc.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/expedidos/U_ExportacaoProdutosExpedidos.h"

namespace kapro {

using edoc::Trim;

namespace {

// Put on in FormShow after the rows have been scanned, and taken off again by both B_OKClick and
// Desiste before the caller goes on with the dataset.
const char* const kFiltroLeitor = "QTD_ITENS_LEITOR >= 1";
// Shared by the transfer button and the check made on OK; each appends its own ending to this
// text.
const char* const kRestouTransferir =
    "Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem "
    "transferidos para o Pedido de Destino! Por favor, clique novamente em \"Transferência "
    "Expedição";

// Shown and not hidden by the rules (the dialog itself may not be showing yet).
bool Visivel(const QWidget* w) {
  return !w->isHidden();
}

// The state of an order as a destination: count, shipped load list, boxes of the other orders
// of its load list and boxes of its own.
const char* const kSqlEstadoPedido =
    "SELECT COUNT(*) TOTAL, MAX(R.EXPEDIDO) EXPEDIDO, "
    "MAX((SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L JOIN KAPRO_VEN.ITEM_PEDIDO I "
    "ON I.SEQUENCIAL_ITEM = L.SEQUENCIAL_ITEM_PEDIDO JOIN KAPRO_VEN.PEDIDO PP "
    "ON PP.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE PP.SEQUENCIAL_ROMANEIO = "
    "P.SEQUENCIAL_ROMANEIO AND I.SEQUENCIAL_PEDIDO <> P.SEQUENCIAL_PEDIDO)) EXPEDIDO_PEDIDO, "
    "MAX((SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE L JOIN KAPRO_VEN.ITEM_PEDIDO I "
    "ON I.SEQUENCIAL_ITEM = L.SEQUENCIAL_ITEM_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = "
    "P.SEQUENCIAL_PEDIDO)) EXPEDIDO_PEDIDO_ATUAL "
    "FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ROMANEIO R ON P.SEQUENCIAL_ROMANEIO = "
    "R.SEQUENCIAL_ROMANEIO WHERE P.SITUACAO = 'A' AND P.SEQUENCIAL_ROMANEIO IS NOT NULL "
    "AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA";

// The zero defaults double as "no such order": callers test Total == 0 before they look at the
// other numbers.
struct EstadoPedido {
  double Total = 0, Expedido = 0, ExpedidoPedido = 0, ExpedidoPedidoAtual = 0;
};

// The query is an aggregate without GROUP BY, so it yields one row even when no order matches. An
// unknown, unapproved or unlisted order therefore shows up as Total 0, not as an empty result.
EstadoPedido LeEstadoPedido(db::Connection& conn, double pedido, const Variant& empresa) {
  data::Query q(&conn);
  q.SQL.SetText(kSqlEstadoPedido);
  q.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Variant(pedido));
  q.ParamByName("CODIGO_EMPRESA").SetValue(empresa);
  q.Open();
  EstadoPedido e;
  if (q.IsEmpty()) return e;
  e.Total = q.FieldByName("TOTAL").AsFloat();
  e.Expedido = q.FieldByName("EXPEDIDO").AsFloat();
  e.ExpedidoPedido = q.FieldByName("EXPEDIDO_PEDIDO").AsFloat();
  e.ExpedidoPedidoAtual = q.FieldByName("EXPEDIDO_PEDIDO_ATUAL").AsFloat();
  return e;
}

}  // namespace

// Builds the controls and wires them; what is shown or enabled is settled later in FormShow. The
// dialog works directly on the caller's dataset, so notas must stay alive as long as the dialog
// does.
TF_eDocCancelamento::TF_eDocCancelamento(TF_eDoc& manager, data::Query& notas, QWidget* owner)
    : TCF_Global_Form7(owner), manager_(manager), notas_(notas), DS_Notas(&notas) {
  setObjectName("F_eDocCancelamento");
  SetCaption("Cancelamento");
  B_OK = ToolBar1->AddButton("B_OK", "&OK", "Confirma os dados");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fecha a tela");
  B_OK->OnClick = [this] { B_OKClick(); };
  B_Sair->OnClick = [this] { B_SairClick(); };

  auto* grupo = new ui::GroupBox("GroupBoxJustificativa", "Justificativa", Client());
  MemoJustificativaCancelamento = new ui::Memo("MemoJustificativaCancelamento", grupo);
  ui::Lay(grupo, ui::Column({ui::Grow(MemoJustificativaCancelamento)}));

  pnlMotivoCancelamento = new ui::GroupBox("pnlMotivoCancelamento", "Motivo", Client());
  rdbDesistenciaVenda =
      new ui::RadioButton("rdbDesistenciaVenda", "Desistência da Venda", pnlMotivoCancelamento);
  rdbNovoFaturamento =
      new ui::RadioButton("rdbNovoFaturamento", "Novo Faturamento", pnlMotivoCancelamento);
  rdbDesistenciaVenda->setChecked(true);
  ui::Lay(pnlMotivoCancelamento, ui::Row({rdbDesistenciaVenda, rdbNovoFaturamento, ui::Stretch()}));
  // Qt emits clicked for a user's click but not for setChecked(), so code that puts the choice
  // back does not re-enter these handlers. Picking the withdrawal goes through a step that may
  // refuse it; picking the new billing goes straight to aplicaMotivo.
  QObject::connect(rdbDesistenciaVenda, &QRadioButton::clicked,
                   [this] { rdbDesistenciaVendaClick(); });
  QObject::connect(rdbNovoFaturamento, &QRadioButton::clicked, [this] { aplicaMotivo(); });

  pnlRecepcaoFisica = new ui::GroupBox("pnlRecepcaoFisica", "Recepção Física", Client());
  edtRecepcaoFisica = new ui::Edit("edtRecepcaoFisica", pnlRecepcaoFisica);
  ui::SetChars(edtRecepcaoFisica, 12);
  btnPesquisaRecepcao = new ui::Button("btnPesquisaRecepcao", "...", pnlRecepcaoFisica);
  btnPesquisaRecepcao->OnClick = [this] { PesquisaRecepcao(false); };
  // editingFinished comes on Enter and on loss of focus, so the check also runs when the user
  // merely passes through the field. An untouched field counts as 0 and is accepted there.
  QObject::connect(edtRecepcaoFisica, &QLineEdit::editingFinished,
                   [this] { edtRecepcaoFisicaExit(); });
  ui::Lay(pnlRecepcaoFisica, ui::Row({edtRecepcaoFisica, btnPesquisaRecepcao, ui::Stretch()}));

  pnlPedidoDestino = new ui::GroupBox("pnlPedidoDestino", "Pedido Destino", Client());
  edtPedidoDestino = new ui::Edit("edtPedidoDestino", pnlPedidoDestino);
  ui::SetChars(edtPedidoDestino, 12);
  btnPesquisaPedido = new ui::Button("btnPesquisaPedido", "...", pnlPedidoDestino);
  btnPesquisaPedido->OnClick = [this] { PesquisaPedido(false); };
  btnTranferenciaExpedicao =
      new ui::Button("btnTranferenciaExpedicao", "Transferir Expedição", pnlPedidoDestino);
  btnTranferenciaExpedicao->setToolTip(
      "Transferir Expedição do Pedido Origem para o Pedido Destino");
  btnTranferenciaExpedicao->OnClick = [this] { btnTranferenciaExpedicaoClick(); };
  QObject::connect(edtPedidoDestino, &QLineEdit::editingFinished,
                   [this] { edtPedidoDestinoExit(); });
  ui::Lay(pnlPedidoDestino,
          ui::Row({edtPedidoDestino, btnPesquisaPedido, btnTranferenciaExpedicao, ui::Stretch()}));

  pnlRealizouTransferencia = new ui::Panel("pnlRealizouTransferencia", Client());
  ckbRealizaTransferencia =
      new ui::CheckBox("ckbRealizaTransferencia", "Realizou Transferência dos Produtos Expedidos",
                       pnlRealizouTransferencia);
  // Disabled because it is a result, not an input: code ticks it when a transfer reports that it
  // is finished, and validaTransferenciaConcluida relies on that.
  ckbRealizaTransferencia->setEnabled(false);
  ui::Lay(pnlRealizouTransferencia, ui::Row({ckbRealizaTransferencia, ui::Stretch()}));

  pnlDocumentosItensLeitor =
      new ui::GroupBox("pnlDocumentosItensLeitor", "Documentos com Leitor", Client());
  DBGridDocumentos = new ui::DBGrid("DBGridDocumentos", pnlDocumentosItensLeitor);
  DBGridDocumentos->SetDataSource(&DS_Notas);
  btnGridPesquisaRecepcao =
      new ui::Button("btnGridPesquisaRecepcao", "...", pnlDocumentosItensLeitor);
  btnGridPesquisaPedido = new ui::Button("btnGridPesquisaPedido", "...", pnlDocumentosItensLeitor);
  btnGridTransferencia =
      new ui::Button("btnGridTransferencia", "Transferir Expedição", pnlDocumentosItensLeitor);
  btnGridPesquisaRecepcao->OnClick = [this] { PesquisaRecepcao(true); };
  btnGridPesquisaPedido->OnClick = [this] { PesquisaPedido(true); };
  btnGridTransferencia->OnClick = [this] { TransfereLinha(); };
  // The value from before the edit is passed on because the handler needs the previous destination
  // to undo the transfer made to it.
  DBGridDocumentos->OnCellEdited = [this](int coluna, const Variant& antes) {
    DBGridDocumentosCellEdited(coluna, antes);
  };
  // Enter confirms the cell (typed or not) and goes down the column, never to the next column.
  DBGridDocumentos->OnKeyDown = [this](int& tecla, int) {
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return;
    tecla = 0;
    if (DBGridDocumentos->CommitEdit() || !ConjuntoAberto() || notas_.IsEmpty()) return;
    const int coluna = DBGridDocumentos->SelectedIndex();
    const std::string campo = DBGridDocumentos->Model()->Columns()[coluna].FieldName;
    // With nothing to commit, the stored value is checked as if it had just been typed. It is also
    // passed as the old value, so old and new are equal and no transfer is undone.
    DBGridDocumentosCellEdited(coluna, notas_.FieldByName(campo).Value());
  };
  ui::Lay(
      pnlDocumentosItensLeitor,
      ui::Column({ui::Grow(DBGridDocumentos),
                  ui::Fields({{"LabelGridRecepcao", "Recepção Física", {btnGridPesquisaRecepcao}},
                              {"LabelGridDestino",
                               "Pedido Destino",
                               {btnGridPesquisaPedido, btnGridTransferencia}}})}));

  for (ui::Button* b :
       {btnPesquisaRecepcao, btnPesquisaPedido, btnGridPesquisaRecepcao, btnGridPesquisaPedido})
    b->setFixedWidth(32);
  ui::Lay(Client(), ui::Column({ui::Grow(grupo, 1), pnlMotivoCancelamento, pnlRecepcaoFisica,
                                pnlPedidoDestino, pnlRealizouTransferencia,
                                ui::Grow(pnlDocumentosItensLeitor, 2)}));
  // A reception is checked again while the grid moves from row to row.
  notas_.AfterScroll = [this](data::DataSet&) {
    // Rows without a reception number cost no query here, since ValidarRecepcaoFisica returns as
    // soon as it sees 0.
    if (Visivel(pnlDocumentosItensLeitor) && rdbDesistenciaVenda->isChecked())
      ValidarRecepcaoFisica();
  };
  OnShow = [this] { FormShow(); };
  // The undo runs first and its failure keeps the dialog open, so boxes are not left at the
  // destination without the user knowing. After OK, vConfirma makes the undo a no-op and keeps
  // Desiste from reporting a refusal over the confirmed answer.
  OnCloseQuery = [this](bool& pode) {
    pode = desfazTransferencias();
    if (pode && !vConfirma) Desiste();
  };
  resize(640, 520);
}

// The AfterScroll hook captures this but sits on a dataset that outlives the dialog, so it has to
// be cleared or the next scroll would call into a destroyed object. Controls left to the QWidget
// destructor would go after DS_Notas, to which the grid holds a pointer.
TF_eDocCancelamento::~TF_eDocCancelamento() {
  notas_.AfterScroll = nullptr;
  DestroyControls();
}

void TF_eDocCancelamento::Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

bool TF_eDocCancelamento::ConjuntoAberto() const {
  return notas_.Active();
}

// Gives the current row's number, with 0 for a closed set, an empty set and a null field alike.
// Callers therefore treat 0, or anything below 1, as "not filled in" and need no guards of their
// own.
double TF_eDocCancelamento::Linha(const char* campo) const {
  if (!notas_.Active() || notas_.IsEmpty()) return 0;
  const data::Field& f = const_cast<data::Query&>(notas_).FieldByName(campo);
  return f.IsNull() ? 0 : f.AsFloat();
}

// Writes one field of the current row and posts at once, so the value is stored before the cursor
// moves. An edit already in progress is reused, and whatever else was pending in it is posted
// along.
void TF_eDocCancelamento::GravaLinha(const char* campo, const Variant& valor) {
  if (notas_.State() != data::DataSetState::Edit) notas_.Edit();
  // The transfer flag is read-only for the grid's check box, never for the dialog.
  data::Field& f = notas_.FieldByName(campo);
  // exchange() hands back the earlier flag, so a field that was writable stays writable and the
  // transfer flag becomes locked again.
  const bool somenteLeitura = std::exchange(f.ReadOnly, false);
  f.SetValue(valor);
  f.ReadOnly = somenteLeitura;
  notas_.Post();
}

// Blank or all-space text gives 0, the same meaning Linha gives to a missing value.
double TF_eDocCancelamento::NumeroEdit(const ui::Edit* edit) const {
  const std::string texto = Trim(edit->text().toStdString());
  return texto.empty() ? 0 : StrToFloat(texto);
}

void TF_eDocCancelamento::validaReimpressao(const std::string&) {}

void TF_eDocCancelamento::validaJustificativa(const std::string& justificativa) {
  // The length is taken on the QString because std::string would count UTF-8 bytes, where "ç" is
  // 2. Spaces count too, as nothing is trimmed. For example, 14 characters are refused and 15
  // pass.
  if (QString::fromStdString(justificativa).size() < 15) {
    ui::MessageDlg("A justificativa deve conter mais de 15 caracteres!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    // Abort() ends the caller silently: the message has already been shown, and B_OKClick catches
    // the EAbort and simply returns.
    Abort();
  }
}

// ---- Opening ----

void TF_eDocCancelamento::FormShow() {
  // The same dialog object may be shown again, so the remembered destinations and the typed
  // numbers start from nothing each time.
  oldPedido = 0;
  newPedido = 0;
  edtRecepcaoFisica->clear();
  edtPedidoDestino->clear();
  ckbRealizaTransferencia->setChecked(false);
  // The order matters. The two scans set the flag and the count that configuraPaineis reads, and
  // aplicaMotivo needs the flags configuraPaineis sets.
  verificaItensLeitor();
  contaDocumentosComLeitor();
  configuraPaineis();
  aplicaMotivo();
  if (ConjuntoAberto()) {
    // Filtering has to wait until here: contaDocumentosComLeitor must clear old entries in all
    // rows, and configuraPaineis takes the company from the first row, which the filter might
    // hide.
    notas_.SetFilter(kFiltroLeitor);
    notas_.SetFiltered(true);
  }
  configuraTransferencia();
}

// Stops at the first row with reader items and leaves the cursor there; the scan that follows
// starts again from the first row.
void TF_eDocCancelamento::verificaItensLeitor() {
  vExistePedidoItensLeitor = false;
  if (!ConjuntoAberto()) return;
  for (notas_.First(); !notas_.Eof(); notas_.Next())
    if (Linha("QTD_ITENS_LEITOR") > 0) {
      vExistePedidoItensLeitor = true;
      break;
    }
}

// Counts the rows with reader items and also wipes the reception and destination left in the rows
// by an earlier use. For example, quantities 2, 0 and 5 give a count of 2, while all three rows
// are cleared. Ends on the first row, from which configuraPaineis reads the company.
void TF_eDocCancelamento::contaDocumentosComLeitor() {
  vQtdNfeSelecComLeitor = 0;
  if (!ConjuntoAberto()) return;
  for (notas_.First(); !notas_.Eof(); notas_.Next()) {
    notas_.Edit();
    notas_.FieldByName("ID_RECEPCAO_PRODUTO").SetValue(Variant::Null());
    notas_.FieldByName("SEQUENCIAL_PEDIDO_DESTINO").SetValue(Variant::Null());
    notas_.Post();
    if (Linha("QTD_ITENS_LEITOR") > 0) ++vQtdNfeSelecComLeitor;
  }
  notas_.First();
}

// Decides the starting layout from the company's parameters, the reader flag and the count. With
// reception required, one reader document shows the single fields and three show the grid instead.
// aplicaMotivo may later open more panels for the chosen motive.
void TF_eDocCancelamento::configuraPaineis() {
  vExigeRecepcaoFisicaDesistencia = vRecepcaoAutomatica = vNotaFaturamento = false;
  vVariosDocumentosComLeitor = false;
  // With no open dataset vNotaFaturamento stays false, so OK asks for nothing but the
  // justification and no transfer is undone.
  if (!ConjuntoAberto()) {
    for (QWidget* w :
         {static_cast<QWidget*>(pnlMotivoCancelamento), static_cast<QWidget*>(pnlRecepcaoFisica),
          static_cast<QWidget*>(pnlPedidoDestino), static_cast<QWidget*>(pnlDocumentosItensLeitor)})
      w->setVisible(false);
    return;
  }
  const Variant empresa =
      notas_.IsEmpty() ? Variant::Null() : notas_.FieldByName("CODIGO_EMPRESA").Value();
  data::Query p(&manager_.conn_);
  p.SQL.SetText(
      "SELECT EXIGE_RECEPCAO_CANCELAMENTO, REALIZA_RECEPCAO_AUTO FROM KAPRO_VEN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
  p.ParamByName("CODIGO_EMPRESA").SetValue(empresa);
  p.Open();
  // A company without a parameter row keeps both flags false: no reception is required and none is
  // automatic.
  if (!p.IsEmpty()) {
    vExigeRecepcaoFisicaDesistencia = p.FieldByName("EXIGE_RECEPCAO_CANCELAMENTO").AsFloat() == 1;
    vRecepcaoAutomatica = p.FieldByName("REALIZA_RECEPCAO_AUTO").AsFloat() == 1;
  }
  // Taken from whether the manager shows its TabSheetRomaneio tab, not from the data, so that tab
  // must be set up before this dialog is shown. The motive checks on OK and the undo of transfers
  // both hang on this flag.
  vNotaFaturamento = manager_.PageControl1->isTabVisible(
      manager_.PageControl1->indexOf(manager_.TabSheetRomaneio));
  const bool e = vExigeRecepcaoFisicaDesistencia, l = vExistePedidoItensLeitor;
  const int q = vQtdNfeSelecComLeitor;
  const bool recepcao = e && l && q == 1;
  pnlRecepcaoFisica->setVisible(recepcao);
  pnlRecepcaoFisica->setEnabled(recepcao);
  edtRecepcaoFisica->setEnabled(recepcao);
  btnPesquisaRecepcao->setEnabled(recepcao);
  pnlPedidoDestino->setVisible(l && q == 1);
  pnlMotivoCancelamento->setVisible(l);
  pnlDocumentosItensLeitor->setVisible(e && q > 1);
  // Tells the checks to read the current row and ignore the single fields.
  vVariosDocumentosComLeitor = e && q > 1;
  // Overrides the rules above. aplicaMotivo tests the same flag, so it does not bring these panels
  // back.
  if (!vNotaFaturamento)
    for (QWidget* w :
         {static_cast<QWidget*>(pnlMotivoCancelamento), static_cast<QWidget*>(pnlRecepcaoFisica),
          static_cast<QWidget*>(pnlPedidoDestino), static_cast<QWidget*>(pnlDocumentosItensLeitor)})
      w->setVisible(false);
}

// Locks the inputs of both motives first and then opens those of the chosen one, so a reception
// and a destination cannot be typed side by side.
void TF_eDocCancelamento::aplicaMotivo() {
  edtRecepcaoFisica->setEnabled(false);
  btnPesquisaRecepcao->setEnabled(false);
  edtPedidoDestino->setEnabled(false);
  btnPesquisaPedido->setEnabled(false);
  if (vNotaFaturamento && vExistePedidoItensLeitor) {
    const bool desistencia = rdbDesistenciaVenda->isChecked();
    if (vQtdNfeSelecComLeitor == 1) {
      if (desistencia) {
        // The transfer mark belongs to the destination being cleared. rdbDesistenciaVendaClick has
        // already undone the transfer by the time a click gets here.
        if (!edtPedidoDestino->text().isEmpty()) {
          edtPedidoDestino->clear();
          ckbRealizaTransferencia->setChecked(false);
        }
        // The panel is shown even where no reception is required, but then its field and button
        // stay locked.
        pnlRecepcaoFisica->setVisible(true);
        edtRecepcaoFisica->setEnabled(vExigeRecepcaoFisicaDesistencia);
        btnPesquisaRecepcao->setEnabled(vExigeRecepcaoFisicaDesistencia);
      } else {
        if (!edtRecepcaoFisica->text().isEmpty()) edtRecepcaoFisica->clear();
        edtPedidoDestino->setEnabled(true);
        btnPesquisaPedido->setEnabled(true);
      }
    } else if (vQtdNfeSelecComLeitor > 1) {
      // Can open a grid that configuraPaineis left hidden. For example, with two reader documents
      // and reception neither required nor automatic, the grid is absent for the withdrawal and
      // appears once the new billing is chosen.
      if (!desistencia || vExigeRecepcaoFisicaDesistencia || vRecepcaoAutomatica)
        pnlDocumentosItensLeitor->setVisible(true);
      btnGridPesquisaRecepcao->setVisible(desistencia);
      btnGridPesquisaRecepcao->setEnabled(!vRecepcaoAutomatica);
      btnGridPesquisaPedido->setVisible(!desistencia);
    }
  }
  // Has to come last, because it looks at whether the grid panel was made visible above.
  configuraTransferencia();
}

// Places the transfer controls where the user works: a button and a tick box beside the single
// destination field, or a button and a check column with the grid. The two sets are never shown
// together.
void TF_eDocCancelamento::configuraTransferencia() {
  const bool novo = rdbNovoFaturamento->isChecked();
  const bool grade = Visivel(pnlDocumentosItensLeitor);
  btnTranferenciaExpedicao->setVisible(novo && !grade);
  pnlRealizouTransferencia->setVisible(novo && !grade);
  btnGridTransferencia->setVisible(novo && grade);
  const bool desistencia = rdbDesistenciaVenda->isChecked();
  std::vector<ui::GridColumn> colunas = {
      ui::GridColumn::Of("DBGridDocumentosDocumento", "NUMERO_DOCUMENTO", "Documento"),
      ui::GridColumn::Of("DBGridDocumentosRecepcao", "ID_RECEPCAO_PRODUTO", "Recepção Física"),
      ui::GridColumn::Of("DBGridDocumentosDestino", "SEQUENCIAL_PEDIDO_DESTINO", "Pedido Destino")};
  ui::GridColumn transferencia = ui::GridColumn::Of(
      "DBGridDocumentosTransferencia", "FINALIZADA_TRANFERENCIA_PEDIDO", "Transferência Expedição");
  transferencia.CheckBox = true;
  // Positions 1 and 2 are the reception and destination columns of the list above, so reordering
  // that list means changing these indexes. Only the column of the chosen motive is visible.
  colunas[1].Visible = desistencia;
  colunas[1].Editable = !vRecepcaoAutomatica;
  colunas[2].Visible = !desistencia;
  colunas[2].Editable = true;
  transferencia.Visible = novo && grade;
  colunas.push_back(transferencia);
  DBGridDocumentos->SetColumns(colunas);
  // Keeps the user from ticking a transfer as done by hand; GravaLinha lifts the lock for the
  // dialog's own writes.
  if (ConjuntoAberto()) notas_.FieldByName("FINALIZADA_TRANFERENCIA_PEDIDO").ReadOnly = true;
}

// Copies the controls into the members passed to dadosCancelamento. The number that does not
// belong to the motive becomes 0. In grid mode the single fields are blank, so both numbers are 0
// and the rows carry the values.
void TF_eDocCancelamento::carregaDadosCancelamento() {
  // Text that is not a number gives 0 instead of an error, which lets the user leave the dialog
  // with a half-typed field.
  const auto inteiro = [](const ui::Edit* e) {
    double v = 0;
    return TryStrToFloat(Trim(e->text().toStdString()), v) ? static_cast<int>(v) : 0;
  };
  const bool desistencia = rdbDesistenciaVenda->isChecked();
  vMotivoCancelamento = desistencia ? "D" : "N";
  vRecepcaoFisica = desistencia ? inteiro(edtRecepcaoFisica) : 0;
  vPedidoDestino = rdbNovoFaturamento->isChecked() ? inteiro(edtPedidoDestino) : 0;
}

// ---- OK and Sair ----

void TF_eDocCancelamento::B_OKClick() {
  try {
    validaJustificativa(MemoJustificativaCancelamento->Text());
  } catch (const EAbort&) {
    return;
  }
  // Other cancellations need only the justification and skip the motive, its numbers and the
  // transfers.
  if (vNotaFaturamento) {
    const bool desistencia = rdbDesistenciaVenda->isChecked();
    const bool novo = rdbNovoFaturamento->isChecked();
    if (!desistencia && !novo) {
      Aviso("ATENÇÃO! Informe o Motivo do Cancelamento. Por favor verifique!");
      return;
    }
    // Stops at the first incomplete row and leaves the cursor on it, so the user lands on the
    // document named in the warning. Anything below 1 counts as not filled in, which covers null
    // and 0.
    if (Visivel(pnlDocumentosItensLeitor)) {
      for (notas_.First(); !notas_.Eof(); notas_.Next()) {
        const std::string numero = notas_.FieldByName("NUMERO_DOCUMENTO").AsString();
        if (desistencia && vExigeRecepcaoFisicaDesistencia && Linha("ID_RECEPCAO_PRODUTO") < 1) {
          Aviso(
              "ATENÇÃO!\rPara o motivo \"Desistência da Venda\" é obrigatório informar uma "
              "Recepção Física encerrada para Documento Nº " +
              numero + ",\r e a mesma se encontra sem preenchimento! Por favor, verifique!");
          return;
        }
        if (novo && Linha("SEQUENCIAL_PEDIDO_DESTINO") < 1) {
          Aviso(
              "ATENÇÃO!\rPara o motivo \"Novo Faturamento\" é obrigatório informar um Pedido "
              "de Destino para Documento Nº " +
              numero + ",\r e o mesmo se encontra sem preenchimento! Por favor, verifique!");
          return;
        }
      }
    } else if (desistencia && vExistePedidoItensLeitor && vExigeRecepcaoFisicaDesistencia &&
               edtRecepcaoFisica->text().isEmpty()) {
      Aviso(
          "ATENÇÃO! Para o motivo \"Desistência da Venda\" é obrigatório informar uma "
          "Recepção Física encerrada e a mesma se encontra sem preenchimento! Por favor, "
          "verifique!");
      edtRecepcaoFisica->setFocus();
      return;
    } else if (novo && edtPedidoDestino->text().isEmpty()) {
      Aviso(
          "ATENÇÃO! Para o motivo \"Novo Faturamento\" é obrigatório informar uma Pedido de "
          "Destino e o mesmo se encontra sem preenchimento! Por favor, verifique!");
      edtPedidoDestino->setFocus();
      return;
    }
    // Checked after the destinations, since a transfer can be complete only where there is a
    // destination.
    if (!validaTransferenciaConcluida()) return;
  }
  // The filter comes off before the manager is called, so it sees the whole selection again and
  // not just the rows with reader items.
  notas_.SetFiltered(false);
  if (manager_.Q_ParametrosVendas.Active() && !manager_.Q_ParametrosVendas.IsEmpty() &&
      manager_.Q_ParametrosVendas.FieldByName("UTILIZA_NFE").AsFloat() == 1)
    imprime = 0;
  carregaDadosCancelamento();
  manager_.dadosCancelamento(MemoJustificativaCancelamento->Text(), vMotivoCancelamento, imprime,
                             vRecepcaoFisica, vPedidoDestino, true);
  // Must be set before Close(): OnCloseQuery would otherwise undo the transfers just confirmed and
  // report the cancellation as given up.
  vConfirma = true;
  Close();
}

void TF_eDocCancelamento::B_SairClick() {
  Desiste();
  Close();
}

// Reports the refusal: the same call as on OK, but with false as its last argument and 0 for
// imprime. Lifting the filter gives the caller its full selection back.
void TF_eDocCancelamento::Desiste() {
  carregaDadosCancelamento();
  manager_.dadosCancelamento(MemoJustificativaCancelamento->Text(), vMotivoCancelamento, 0,
                             vRecepcaoFisica, vPedidoDestino, false);
  if (ConjuntoAberto()) notas_.SetFiltered(false);
}

// Undoes before aplicaMotivo because that clears and disables the destination field, and the
// single-document undo works only while the field is enabled. If the undo fails, the choice goes
// back to the new billing with its fields untouched.
void TF_eDocCancelamento::rdbDesistenciaVendaClick() {
  if (!desfazTransferencias()) {
    rdbNovoFaturamento->setChecked(true);
    return;
  }
  aplicaMotivo();
}

// ---- Checks ----

bool TF_eDocCancelamento::ValidarRecepcaoFisica() {
  // The typed number wins for a single document. When the grid is in use without
  // vVariosDocumentosComLeitor the field is blank, so the row's number is taken in that case too.
  const double recepcao = !vVariosDocumentosComLeitor && !edtRecepcaoFisica->text().isEmpty()
                              ? static_cast<int>(NumeroEdit(edtRecepcaoFisica))
                              : Linha("ID_RECEPCAO_PRODUTO");
  // A blank reception passes here; whether one is required is decided on OK.
  if (recepcao == 0) return true;
  // Counts the reception only if it is of type N, closed, has items, and belongs to the current
  // row's note and company. The values are listed in the order in which their names appear in the
  // text.
  const Variant total = manager_.conn_.SelectValue(
      "SELECT COUNT(*) TOTAL FROM KAPRO_VEN.RECEPCAO_PRODUTO RP WHERE RP.TIPO_RECEPCAO = 'N' "
      "AND RP.DATA_ENCERRAMENTO IS NOT NULL AND RP.ID_RECEPCAO_PRODUTO = :RECEPCAO "
      "AND EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA N JOIN KAPRO_VEN.ITEM_PEDIDO IP "
      "ON IP.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO WHERE N.SEQUENCIAL_NOTA_SAIDA = "
      "RP.SEQUENCIAL_NOTA_SAIDA AND N.SEQUENCIAL_NOTA_SAIDA = :NOTA AND IP.MODO_EMBARQUE = 'L') "
      "AND EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_RECEPCAO_PRODUTO IR WHERE IR.ID_RECEPCAO_PRODUTO "
      "= RP.ID_RECEPCAO_PRODUTO) AND RP.CODIGO_EMPRESA = :EMPRESA",
      {Variant(recepcao), Variant(Linha("SEQUENCIAL_NOTA")), Variant(Linha("CODIGO_EMPRESA"))});
  if (!total.IsNullOrEmpty() && total.AsInteger() > 0) return true;
  if (vVariosDocumentosComLeitor)
    Aviso("Documento Nº " + notas_.FieldByName("NUMERO_DOCUMENTO").AsString() +
          ", não será possível cancelar a Nota porque a Recepção Física informada não foi "
          "Encerrado! Por favor, verifique!");
  else
    Aviso(
        "Não é possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! "
        "Por favor, verifique!");
  return false;
}

// Clears whichever place holds the refused destination: the single field with its transfer mark,
// or else the current row. A row that is already null is not written again.
void TF_eDocCancelamento::LimpaDestinoLinha() {
  if (Visivel(pnlPedidoDestino) && edtPedidoDestino->isEnabled() &&
      !edtPedidoDestino->text().isEmpty()) {
    edtPedidoDestino->clear();
    ckbRealizaTransferencia->setChecked(false);
  } else if (ConjuntoAberto() && !notas_.IsEmpty() &&
             !notas_.FieldByName("SEQUENCIAL_PEDIDO_DESTINO").IsNull()) {
    GravaLinha("SEQUENCIAL_PEDIDO_DESTINO", Variant::Null());
  }
}

// Checks a destination in steps from cheap to costly and warns at the first one that fails. True
// means there is nothing against it, which includes a blank destination.
bool TF_eDocCancelamento::ValidaPedidoDestino() {
  const double destino = !vVariosDocumentosComLeitor && !edtPedidoDestino->text().isEmpty()
                             ? static_cast<int>(NumeroEdit(edtPedidoDestino))
                             : Linha("SEQUENCIAL_PEDIDO_DESTINO");
  if (destino == 0) return true;
  // Once the transfer is finished the destination holds the moved boxes, and the checks below
  // would refuse it for exactly that. A completed transfer is therefore accepted as it stands.
  if (rdbNovoFaturamento->isChecked() &&
      ((Visivel(pnlRealizouTransferencia) && ckbRealizaTransferencia->isChecked()) ||
       (Visivel(pnlDocumentosItensLeitor) && ConjuntoAberto() &&
        Linha("FINALIZADA_TRANFERENCIA_PEDIDO") > 0)))
    return true;
  const EstadoPedido e = LeEstadoPedido(manager_.conn_, destino, Variant(Linha("CODIGO_EMPRESA")));
  if (e.Total == 0) {
    Aviso(
        "Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui "
        "Romaneio ou não está na situação de Aprovado! Por favor, verifique!");
    return false;
  }
  // On a shipped load list, boxes of any order rule the destination out. For example, 4 boxes of
  // other orders fail here, 0 of others and 3 of its own fail in the next test, and 0 with 0 goes
  // on. A list not yet shipped passes both.
  if (e.Expedido == 1 && e.ExpedidoPedido > 0) {
    Aviso(
        "Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! Por "
        "favor, verifique!");
    LimpaDestinoLinha();
    return false;
  }
  if (e.Expedido == 1 && e.ExpedidoPedidoAtual > 0) {
    Aviso(
        "Não é possível cancelar a Nota porque o Pedido informado possui expedição! Por favor, "
        "verifique!");
    LimpaDestinoLinha();
    return false;
  }
  const Variant similares = manager_.conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.GRUPO_PRODUTO G "
      "ON G.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO OR G.PRODUTO_SUBSTITUIDO = "
      "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
      {Variant(destino)});
  const std::string composicao =
      "O Pedido de Destino informado possui itens de Composição ou Similares e será obrigado a "
      "fazer a transferência de produtos Expedidos manualmente!";
  // Unlike the two refusals above, the number stays in place and the transfer button can still use
  // it. Returning false only keeps the grid on this row, or makes edtPedidoDestinoExit stop early.
  if (!similares.IsNullOrEmpty() && similares.AsInteger() > 0) {
    Aviso(composicao + " ");
    return false;
  }
  // Only the order's first item is looked at.
  data::Query composto(&manager_.conn_);
  composto.SQL.SetText(
      "SELECT PR.SEQUENCIAL_PRODUTO, NVL(PR.ROMANEIO_COMPOSICAO, 0) ROMANEIO_COMPOSICAO, "
      "KAPRO_MAT.COMPOSICAO_VIRTUAL(PR.CODIGO_MATERIAL) COMPOSICAO_VIRTUAL FROM "
      "KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
      "WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ORDER BY I.SEQUENCIAL_ITEM");
  composto.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Variant(destino));
  composto.Open();
  // An order without items gives an empty result and passes.
  if (!composto.IsEmpty() && (composto.FieldByName("ROMANEIO_COMPOSICAO").AsInteger() == 1 ||
                              composto.FieldByName("COMPOSICAO_VIRTUAL").AsInteger() == 1)) {
    Aviso(composicao);
    return false;
  }
  return true;
}

// Extra checks for the single field. An unchanged destination skips the box count, since it may
// hold boxes this dialog moved there: with 500 as the old order, 500 typed again passes, while 620
// is refused if it has boxes. Whether the load list has shipped is not asked here.
bool TF_eDocCancelamento::ValidaPedido(double vOrigem, double vDestino, double vOldDestino) {
  if (vOrigem == vDestino) {
    Aviso("O Pedido de Destino informado não pode ser o mesmo que o Pedido Origem! ");
    return false;
  }
  if (vDestino != vOldDestino &&
      LeEstadoPedido(manager_.conn_, vDestino, Variant(Linha("CODIGO_EMPRESA")))
              .ExpedidoPedidoAtual > 0) {
    Aviso(
        "Não é possível cancelar a Nota porque o Pedido informado já esta expedido! Por favor, "
        "verifique!");
    return false;
  }
  return true;
}

void TF_eDocCancelamento::DBGridDocumentosCellEdited(int coluna, const Variant& antes) {
  const bool destino = !rdbDesistenciaVenda->isChecked();
  const ui::DataSetModel& m = *DBGridDocumentos->Model();
  // The column is found by its name, which must match the one given in configuraTransferencia.
  // Edits in any column other than the chosen motive's are ignored.
  if (coluna != m.ColumnIndex(destino ? "DBGridDocumentosDestino" : "DBGridDocumentosRecepcao") ||
      !ConjuntoAberto())
    return;
  if (destino) {
    // The boxes moved to the row's previous destination go back first.
    const double anterior = antes.IsNullOrEmpty() ? 0 : antes.AsFloat();
    // For example, a row changed from 500 to 620 first has the transfer to 500 undone. If that
    // fails, 500 is written back, so the row still names the order that holds the boxes.
    if (anterior > 0 && anterior != Linha("SEQUENCIAL_PEDIDO_DESTINO") &&
        !desfazTransferenciaDocumento(Linha("SEQUENCIAL_PEDIDO"), anterior))
      GravaLinha("SEQUENCIAL_PEDIDO_DESTINO", antes);
  } else if (!ValidarRecepcaoFisica()) {
    return;
  }
  // Goes down only when the entry is accepted, so a refused one stays under the cursor. For a
  // withdrawal, a row with a blank destination passes this test at once.
  if (ValidaPedidoDestino()) notas_.Next();
}

void TF_eDocCancelamento::edtRecepcaoFisicaExit() {
  ValidarRecepcaoFisica();
}

// oldPedido is the destination last accepted, newPedido the one now typed. For example, going from
// 500 to 620 undoes the transfer to 500, clears the mark and makes 620 the old value; if the undo
// fails, the field shows 500 again. Emptying the field counts as a change to 0 and undoes as well.
void TF_eDocCancelamento::edtPedidoDestinoExit() {
  if (!ValidaPedidoDestino()) return;
  newPedido = NumeroEdit(edtPedidoDestino);
  // Falling back to the old number makes the comparison below find no change, so a refused order
  // does not trigger an undo.
  if (newPedido > 0 && !ValidaPedido(Linha("SEQUENCIAL_PEDIDO"), newPedido, oldPedido))
    newPedido = oldPedido;
  if (oldPedido > 0 && oldPedido != newPedido) {
    if (desfazTransferencias()) {
      ckbRealizaTransferencia->setChecked(false);
    } else {
      edtPedidoDestino->setText(QString::fromStdString(FormatFloat("0", oldPedido)));
      newPedido = oldPedido;
    }
  }
  oldPedido = newPedido;
}

// ---- Searches ----

std::string TF_eDocCancelamento::sqlPesquisaRecepcaoFisica() {
  // Repeats the conditions of ValidarRecepcaoFisica, so that what the list offers is also what the
  // check accepts; the two queries must change together. The note and company come from the
  // current row.
  return "SELECT RP.ID_RECEPCAO_PRODUTO \"Nº Recepção Física\", RP.DATA_RECEPCAO \"Data "
         "Recepção\" FROM KAPRO_VEN.RECEPCAO_PRODUTO RP WHERE RP.TIPO_RECEPCAO = 'N' AND "
         "RP.DATA_ENCERRAMENTO IS NOT NULL AND EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA N "
         "JOIN KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO WHERE "
         "N.SEQUENCIAL_NOTA_SAIDA = RP.SEQUENCIAL_NOTA_SAIDA AND N.SEQUENCIAL_NOTA_SAIDA = " +
         FormatFloat("0", Linha("SEQUENCIAL_NOTA")) +
         " AND IP.MODO_EMBARQUE = 'L') AND EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_RECEPCAO_PRODUTO "
         "IR WHERE IR.ID_RECEPCAO_PRODUTO = RP.ID_RECEPCAO_PRODUTO) AND RP.CODIGO_EMPRESA = " +
         FormatFloat("0", Linha("CODIGO_EMPRESA")) + " ORDER BY RP.ID_RECEPCAO_PRODUTO DESC";
}

// Lists approved orders of the row's company that are on a load list and have no boxes yet. It
// does not look at the boxes of other orders on that list, so ValidaPedidoDestino can still refuse
// an order picked here.
std::string TF_eDocCancelamento::sqlPesquisaPedidoDestino() {
  return "SELECT P.SEQUENCIAL_PEDIDO \"Nº Pedido Destino\", P.CODIGO_CLIENTE \"Cliente\", "
         "E.FANTASIA \"Nome Fantasia\", P.DATA_EMISSAO \"Data Emissao\" FROM KAPRO_VEN.PEDIDO P "
         "JOIN KAPRO_VEN.ENTIDADE E ON P.CODIGO_CLIENTE = E.ID_ENTIDADE WHERE P.SITUACAO = 'A' "
         "AND P.SEQUENCIAL_ROMANEIO IS NOT NULL AND P.CODIGO_EMPRESA = " +
         FormatFloat("0", Linha("CODIGO_EMPRESA")) +
         " AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_PEDIDO I JOIN KAPRO_VEN.ITEM_PEDIDO_LOTE L "
         "ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM WHERE I.SEQUENCIAL_PEDIDO = "
         "P.SEQUENCIAL_PEDIDO) ORDER BY P.SEQUENCIAL_PEDIDO DESC";
}

void TF_eDocCancelamento::PesquisaRecepcao(bool daGrade) {
  TF_PesquisaGlobal5 pesquisa(&manager_.conn_, this);
  PesquisaArgs a;
  a.SQL = sqlPesquisaRecepcaoFisica();
  a.DefaultOperator = 3;
  if (!daGrade) edtRecepcaoFisica->setFocus();
  const Variant v = pesquisa.Open(a);
  // Closing the search without a choice leaves the earlier number as it was.
  if (v.IsNullOrEmpty()) return;
  if (daGrade) {
    GravaLinha("ID_RECEPCAO_PRODUTO", v);
    return;
  }
  edtRecepcaoFisica->setText(QString::fromStdString(v.AsString()));
  // Called by hand because setText() does not emit editingFinished.
  edtRecepcaoFisicaExit();
}

void TF_eDocCancelamento::PesquisaPedido(bool daGrade) {
  TF_PesquisaGlobal5 pesquisa(&manager_.conn_, this);
  PesquisaArgs a;
  a.SQL = sqlPesquisaPedidoDestino();
  a.DefaultOperator = 3;
  a.DefaultField = daGrade ? 1 : 2;
  if (!daGrade) edtPedidoDestino->setFocus();
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  if (daGrade) {
    GravaLinha("SEQUENCIAL_PEDIDO_DESTINO", v);
    return;
  }
  // Here too the exit handler must be called explicitly, or oldPedido and newPedido would still
  // refer to the former order.
  edtPedidoDestino->setText(QString::fromStdString(v.AsString()));
  edtPedidoDestinoExit();
}

// ---- Transfers ----

void TF_eDocCancelamento::btnTranferenciaExpedicaoClick() {
  // Refreshes vPedidoDestino from the field first; under the withdrawal motive it becomes 0 and
  // the method ends.
  carregaDadosCancelamento();
  if (vPedidoDestino < 1 || !ConjuntoAberto()) return;
  TF_ExportacaoProdutosExpedidos transferencia(manager_.conn_, this);
  transferencia.SetarPedidoOrigemDestino(Linha("SEQUENCIAL_PEDIDO"), vPedidoDestino);
  ckbRealizaTransferencia->setChecked(transferencia.vFinalizadaTransferencia);
  // Remembered even when the transfer is incomplete, because some boxes may have moved: a later
  // change of the field then differs from oldPedido and triggers the undo.
  oldPedido = vPedidoDestino;
  if (transferencia.vFinalizadaTransferencia)
    ui::MessageDlg("Transferência Concluída", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  else
    Aviso(std::string(kRestouTransferir) + "\"");
}

// The grid's counterpart of the button above: origin and destination both come from the current
// row.
void TF_eDocCancelamento::TransfereLinha() {
  if (!ConjuntoAberto()) return;
  vPedidoDestino =
      rdbNovoFaturamento->isChecked() ? static_cast<int>(Linha("SEQUENCIAL_PEDIDO_DESTINO")) : 0;
  if (vPedidoDestino <= 0) return;
  TF_ExportacaoProdutosExpedidos transferencia(manager_.conn_, this);
  transferencia.SetarPedidoOrigemDestino(Linha("SEQUENCIAL_PEDIDO"), vPedidoDestino);
  if (transferencia.vFinalizadaTransferencia)
    ui::MessageDlg("Transferência Concluída", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  // Written for both outcomes, so a transfer that leaves items behind puts the row back to 0 and
  // OK stays blocked for it.
  GravaLinha("FINALIZADA_TRANFERENCIA_PEDIDO",
             Variant(transferencia.vFinalizadaTransferencia ? 1 : 0));
}

// True means that nothing remains to be undone, so it is also the answer when there was nothing to
// undo. Once vConfirma is set, the transfers are final and are left alone.
bool TF_eDocCancelamento::desfazTransferenciaDocumento(double origem, double destino) {
  if (!vNotaFaturamento || !ConjuntoAberto() || vConfirma || origem <= 0 || destino <= 0)
    return true;
  TF_ExportacaoProdutosExpedidos transferencia(manager_.conn_, this);
  return transferencia.DesfazerTransferenciaPedidoOrigemDestino(origem, destino);
}

bool TF_eDocCancelamento::desfazTransferencias() {
  if (!vNotaFaturamento || !ConjuntoAberto() || vConfirma) return true;
  // Uses vPedidoDestino, the order of the last transfer, and not the field, which may already show
  // a new number.
  if (Visivel(pnlPedidoDestino) && edtPedidoDestino->isEnabled() && vPedidoDestino > 0)
    return desfazTransferenciaDocumento(Linha("SEQUENCIAL_PEDIDO"), vPedidoDestino);
  if (!Visivel(pnlDocumentosItensLeitor)) return true;
  bool ok = true;
  // Stops at the first failure. With destinations 500, blank and 620 and a failure at 620, the
  // first row is back to 0, the blank one was skipped and the third keeps its mark, so the marks
  // still match what was undone.
  for (notas_.First(); ok && !notas_.Eof(); notas_.Next()) {
    const double destino = rdbNovoFaturamento->isChecked() ? Linha("SEQUENCIAL_PEDIDO_DESTINO") : 0;
    if (destino <= 0) continue;
    ok = desfazTransferenciaDocumento(Linha("SEQUENCIAL_PEDIDO"), destino);
    if (ok) GravaLinha("FINALIZADA_TRANFERENCIA_PEDIDO", Variant(0));
  }
  return ok;
}

// Looks at the tick box for a single destination and at the rows' flags for the grid. For a
// withdrawal neither branch applies and the answer is true. In the grid one row is enough to fail:
// flags 1, 1 and 0 give false.
bool TF_eDocCancelamento::validaTransferenciaConcluida() {
  bool ok = true;
  if (Visivel(pnlRealizouTransferencia) && vNotaFaturamento) {
    ok = ckbRealizaTransferencia->isChecked();
  } else if (Visivel(pnlDocumentosItensLeitor) && rdbNovoFaturamento->isChecked() &&
             ConjuntoAberto()) {
    try {
      for (notas_.First(); ok && !notas_.Eof(); notas_.Next())
        ok = Linha("FINALIZADA_TRANFERENCIA_PEDIDO") == 1;
    } catch (const std::exception&) {
      // An error while reading the rows counts as "not finished", so OK is held back instead of
      // going ahead on unknown data.
      ok = false;
    }
  }
  if (!ok) Aviso(std::string("ATENÇÃO!\r") + kRestouTransferir + ".");
  return ok;
}

}  // namespace kapro
