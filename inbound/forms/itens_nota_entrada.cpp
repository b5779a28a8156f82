// "I&tens" of the inbound invoice detail form: the search, the tick boxes, the add, change and
// delete commands and the events of a line (its defaults, what its post writes, what its
// deletion takes with it).
#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/linhas_nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"

namespace kapro {
namespace {

using entrada::tela::EmEdicao;
using entrada::tela::Num;

}  // namespace

// Nearly every route by which a line is added, changed or removed passes through these handlers,
// so the commands below hold no defaults or follow-up writes of their own. vSelecao separates a
// tick from a real change: BeforeInsert and BeforeEdit clear it, MarcaItens sets it just before
// its post, and Q_Item_EntradaAfterPost returns early when it finds it set.
void TF_Nota_Entrada_Detalhe_Novo::LigaEventosItens() {
  Q_Item_Entrada.BeforeInsert = [this](data::DataSet&) { vSelecao = false; };
  Q_Item_Entrada.BeforeEdit = [this](data::DataSet&) { vSelecao = false; };
  Q_Item_Entrada.AfterInsert = [this](data::DataSet& q) {
    data::DataSet& n = lista_.Q_Nota_Entrada;
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    // b_modifica_itemClick locks the material and the supplier button, and a post may lock the
    // supplier too; a new line needs them open again before the user fills it.
    q.FieldByName("CODIGO_MATERIAL").ReadOnly = false;
    F_Nota_Entrada_Detalhe_Item_Novo->b_fornecedor->setEnabled(true);
    F_Nota_Entrada_Detalhe_Item_Novo->b_almoxarifado->setEnabled(true);
    if (auto* almox = F_Nota_Entrada_Detalhe_Item_Novo->findChild<QWidget*>("DBEdit11"))
      almox->setEnabled(true);
    // The key is drawn on insert rather than on post, so the line can already be identified while
    // it is being typed.
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_ENTRADA"));
    bool cfopCopiado = false;
    entrada::PreencheNovaLinha(conn_, q, n, cfopCopiado);
    // The radio group is moved only when the defaults left a value in TIPO_DI; with a null it
    // keeps its present position.
    if (!q.FieldByName("TIPO_DI").IsNull())
      F_Nota_Entrada_Detalhe_Item_Novo->cxDBRadioGroup2->SetItemIndex(0);
    // A copied CFOP the exit refuses is shown and left for the user to change.
    if (cfopCopiado) try {
        // Only EAbort is swallowed here; another exception from the exit still leaves the handler.
        F_Nota_Entrada_Detalhe_Item_Novo->DBEdit18Exit();
      } catch (const EAbort&) {
      }
    // Undoes the read-only state that the last post may have put on DBEdit1 when COMPRA_GRADE is
    // 1.
    F_Nota_Entrada_Detalhe_Item_Novo->DBEdit1->SetReadOnly(false);
    F_Nota_Entrada_Detalhe_Item_Novo->DBEdit1->setEnabled(true);
  };
  Q_Item_Entrada.AfterEdit = [this](data::DataSet& q) {
    if (!vSelecao) entrada::IpiPadraoEmpresaEstrangeira(conn_, q, lista_.Q_Nota_Entrada);
  };
  Q_Item_Entrada.AfterPost = [this](data::DataSet& q) { Q_Item_EntradaAfterPost(q); };
  Q_Item_Entrada.BeforeDelete = [this](data::DataSet& q) { Q_Item_EntradaBeforeDelete(q); };
  Q_Item_Entrada.AfterDelete = [this](data::DataSet& q) {
    // The titles go only once no line is left. Deleting three lines one by one returns here twice
    // and reaches ExcluiTitulosDifal on the third.
    if (!q.IsEmpty()) return;
    entrada::ExcluiTitulosDifal(conn_, Num(lista_.Q_Nota_Entrada.FieldByName("CODIGO_EMPRESA")),
                                Nota());
  };
  // Double click, menu and shortcuts are routed through the buttons, so one handler with one set
  // of guards serves them.
  grd_Itens->OnDblClick = [this] { b_modifica_item->Click(); };
  grd_Itens->Popup = new ui::PopupMenu("PopupMenu4", this);
  grd_Itens->Popup->Add("Adiciona3", "Adiciona", QKeySequence(Qt::Key_Insert),
                        [this] { b_add_item->Click(); });
  grd_Itens->Popup->Add("Modifica3", "Modifica", QKeySequence(Qt::Key_Return),
                        [this] { b_modifica_item->Click(); });
  grd_Itens->Popup->Add("Exclui3", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                        [this] { b_exclui_item->Click(); });
  grd_Itens->Popup->AddSeparator("N4");
  grd_Itens->Popup->Add("Seleciona1", "Seleciona");
  b_MarcarTodos->OnClick = [this] { RunAction([this] { MarcaItens(1); }); };
  b_DesmarcarTodos->OnClick = [this] { RunAction([this] { MarcaItens(0); }); };
  edtPesq->OnChange = [this] { RunAction([this] { edtPesqChange(); }); };
  // Qt emits activated when the user picks an entry, not when code changes the index, so the reset
  // in EntraItens does not run cbCampoPesqClick.
  QObject::connect(cbCampoPesq, QOverload<int>::of(&QComboBox::activated), this,
                   [this](int) { RunAction([this] { cbCampoPesqClick(); }); });
}

// Loads the lines of the current invoice and, when there are none and GERAR_ITEM_ENTRADA is 1, has
// them generated from its purchase orders and reads them again. It ends by resetting the search to
// its first field with an empty text.
void TF_Nota_Entrada_Detalhe_Novo::EntraItens() {
  auto reabre = [this] {
    // The query is closed first because a new parameter value counts from the next Open; left
    // open, it would keep the rows of the earlier value.
    Q_Item_Entrada.Close();
    Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    Q_Item_Entrada.Open();
  };
  reabre();
  if (Q_Item_Entrada.IsEmpty() && GERAR_ITEM_ENTRADA == 1) {
    // The generation receives just the connection and the invoice number, so header edits still in
    // memory have to be stored before it. An invoice in situation F skips the save.
    if (lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString() != "F") GravaEAltera();
    entrada::GeraItensOrdensNota(conn_, Nota());
    reabre();
  }
  cbCampoPesq->SetItemIndex(0);
  edtPesq->SetText("");
  if (TabSheetItens->isEnabled() && edtPesq->isVisible() && edtPesq->isEnabled())
    edtPesq->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::cbCampoPesqClick() {
  edtPesq->SetText("");
  edtPesq->setFocus();
}

// Moves the current line as the user types. An empty text or a closed query changes nothing, so
// clearing the box leaves the cursor where it is.
void TF_Nota_Entrada_Detalhe_Novo::edtPesqChange() {
  const std::string texto = edtPesq->Text();
  if (texto.empty() || !Q_Item_Entrada.Active()) return;
  // With both options a typed "paraf" can stop on "PARAFUSO".
  const data::LocateOptions opcoes{.CaseInsensitive = true, .PartialKey = true};
  try {
    if (cbCampoPesq->Text() == "Código") {
      double codigo = 0;
      if (!TryStrToFloat(texto, codigo)) {
        ui::MessageDlg(
            "O valor inserido não é válido. Por favor, insira um número ou escolha a opção "
            "\"DESCRIÇÃO\" no campo de Pesquisa",
            ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
        // After the warning the search still runs, with code 0.
        codigo = 0;
      }
      // Names and values are paired by position, so a field added to the string needs its value at
      // the same place in the list.
      Q_Item_Entrada.Locate("SEQUENCIAL_NOTA_ENTRADA;CODIGO_MATERIAL",
                            {Variant(Nota()), Variant(codigo)}, opcoes);
    } else if (cbCampoPesq->Text() == "Descrição") {
      Q_Item_Entrada.Locate("SEQUENCIAL_NOTA_ENTRADA;NOME_MATERIAL",
                            {Variant(Nota()), Variant(texto)}, opcoes);
    }
  } catch (const std::exception&) {
    edtPesq->SetText("");
  }
}

// Writes 1 or 0 into SELECIONADO of each line by a normal edit and post, which is why the events
// have to recognise these posts.
void TF_Nota_Entrada_Detalhe_Novo::MarcaItens(int valor) {
  data::DataSet& q = Q_Item_Entrada;
  if (!q.Active()) return;
  const int atual = q.RecNo();
  q.DisableControls();
  // The destructor runs on a normal end and on an exception alike, so the grid is never left with
  // its controls disabled. The cursor goes back before EnableControls, so the grid is redrawn on
  // the line the user was on.
  struct Restaura {
    TF_Nota_Entrada_Detalhe_Novo& f;
    int atual;
    ~Restaura() {
      data::DataSet& q = f.Q_Item_Entrada;
      // A position of 0 or one past the present count is not restored.
      if (atual > 0 && atual <= q.RecordCount()) q.SetRecNo(atual);
      q.EnableControls();
      f.vSelecao = false;
    }
  } restaura{*this, atual};
  for (q.First(); !q.Eof(); q.Next()) {
    q.Edit();
    q.FieldByName("SELECIONADO").SetAsInteger(valor);
    // This must stand between Edit and Post: BeforeEdit has just cleared the flag, and AfterPost
    // reads it. Set before Edit it would be lost, and a tick would run the totals and taxes for
    // every line.
    vSelecao = true;
    q.Post();
  }
}

// Keeps the header's discount in step with the lines'. DBEdit8 can be typed in only while the
// lines sum to 0 and adding lines is allowed; with "S" the header also receives the sum plus
// descontoItem. With lines summing 30 and descontoItem at -10, DESCONTOS becomes 20.
void TF_Nota_Entrada_Detalhe_Novo::configurarCampoDesconto(double sequencialItem,
                                                           double descontoItem,
                                                           const std::string& gravar) {
  const double linhas = entrada::SomaDescontosItens(conn_, Nota(), sequencialItem, 0);
  DBEdit8->setEnabled(linhas == 0 && b_add_item->isEnabled());
  if (gravar != "S") return;
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // A header already being edited is not put in edit again, so its pending changes stay.
  if (!EmEdicao(n)) n.Edit();
  n.FieldByName("DESCONTOS").SetAsFloat(linhas + descontoItem);
}

void TF_Nota_Entrada_Detalhe_Novo::AtualizaValorNota() {
  // The totals go into the header dataset first, and the save that follows stores them.
  entrada::TotaisDosItens(conn_, lista_.Q_Nota_Entrada);
  GravaEAltera();
}

// Stores a complete line and then refreshes what depends on it: discount, totals, taxes and totals
// again. The updates are applied first because the later steps work through the connection, not
// through the dataset's cache.
void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaAfterPost(data::DataSet& q) {
  // A post that only ticked or unticked the line writes nothing.
  if (vSelecao) return;
  // A line with a material and a unit price of 5 but a merchandise value of 0 is not complete, so
  // nothing is applied for it here.
  const bool completa = !q.FieldByName("CODIGO_MATERIAL").IsNull() &&
                        Num(q.FieldByName("VALOR_UNITARIO_ITEM")) > 0 &&
                        Num(q.FieldByName("VALOR_MERCADORIA")) > 0;
  // The key is kept now because the header's save may move the cursor; the Locate at the end uses
  // it.
  const double seqItem = q.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat();
  if (completa) {
    Q_Item_Entrada.ApplyUpdates();
    Q_Item_Entrada.CommitUpdates();
    // Both numbers are 0 because the line is already stored and its discount is part of the sum.
    if (!DBEdit8->isEnabled()) configurarCampoDesconto(0, 0, "S");
    AtualizaValorNota();
    Valor_Total();
    TF_Nota_Entrada_Detalhe_Item_Novo& item = *F_Nota_Entrada_Detalhe_Item_Novo;
    const bool grade = LeConfiguracao(conn_, "COMPRA_GRADE").AsString() == "1";
    item.DBEdit1->SetReadOnly(grade);
    item.b_fornecedor->setEnabled(!grade);
    data::DataSet& n = lista_.Q_Nota_Entrada;
    if (auto* entrada = findChild<QWidget*>("DBDateEdit1")) {
      const Variant desde = LeConfiguracao(conn_, "DATA_SISTEMA_CUSTO_NE");
      const data::Field& dataEntrada = n.FieldByName("DATA_ENTRADA");
      // The entry date is locked when the configured date is later than it. Equal dates, or either
      // value missing, leave it open.
      entrada->setEnabled(!(!desde.IsNullOrEmpty() && !dataEntrada.IsNull() &&
                            desde.AsDateTime().Value > dataEntrada.AsDateTime().Value));
    }
    entrada::RegeneraTributacao(conn_, Nota());
    item.AbreSeriePlaca();
    // The first totals were taken before the taxes were generated again, so they are taken once
    // more.
    AtualizaValorNota();
  }
  if (Num(q.FieldByName("VALOR_UNITARIO_ITEM")) == 0) entrada::RegeneraTributacao(conn_, Nota());
  // The line stays current after the header's save read the lines again.
  if (Q_Item_Entrada.Active() && !Q_Item_Entrada.IsEmpty())
    Q_Item_Entrada.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(seqItem)});
}

// Both questions come before the first write, so a No aborts the deletion with the line's
// dependents still in place.
void TF_Nota_Entrada_Detalhe_Novo::Q_Item_EntradaBeforeDelete(data::DataSet& q) {
  vSelecao = false;
  const double seqItem = q.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat();
  if (entrada::PossuiEtiquetaImpressa(conn_, seqItem) &&
      ui::MessageDlg("Atenção!Existem etiquetas impressas para o lote de validade!Se confirmar a "
                     "exclusão as etiquetas deverão ser substituídas!Deseja continuar?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    Abort();
  if (entrada::PossuiAjusteRecepcao(conn_, Num(q.FieldByName("CODIGO_MATERIAL")), Nota()) &&
      ui::MessageDlg("Atenção! Este item possui ajuste de recepção física, e caso seja excluído o "
                     "ajuste será excluído também. Deseja Continuar?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    Abort();
  // What hangs on the line is removed while the line itself still exists, by the key read above.
  entrada::ExcluiDependentesLinha(conn_, seqItem);
  // The line is still in the sum at this point, so its discount is passed as a negative. Lines
  // summing 30, one of 10 being deleted, give the header 20.
  if (!DBEdit8->isEnabled())
    configurarCampoDesconto(0, -Num(q.FieldByName("VALOR_DESCONTO_ITEM")), "S");
}

// The fields listed here can be changed only while the invoice has neither lines nor payable
// titles. Both queries are opened if closed, because the emptiness test needs their rows.
void TF_Nota_Entrada_Detalhe_Novo::habilitaDesabilitaCampos() {
  for (data::Query* q : {&Q_Item_Entrada, &Q_Titulo_Pagar})
    if (!q->Active()) {
      q->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
      q->Open();
    }
  const bool livre = Q_Item_Entrada.IsEmpty() && Q_Titulo_Pagar.IsEmpty();
  for (const char* nome : {"DBEdit25", "dbNFOrigem", "DBEdit1", "DBEdtCNPJPessoa", "DBEdit31",
                           "DBEdit2", "DBEdit3", "DBDateEdit1", "dbDataEmissao"})
    if (auto* e = findChild<ui::DBEdit*>(nome)) {
      e->setEnabled(livre);
      // The two dates are also made read-only, not just disabled.
      if (std::string(nome) == "DBDateEdit1" || std::string(nome) == "dbDataEmissao")
        e->SetReadOnly(!livre);
    }
  DBEdit4->setEnabled(livre && DBEdit28->isEnabled());
}

void TF_Nota_Entrada_Detalhe_Novo::b_add_itemClick() {
  if (!b_add_item->isEnabled()) return;
  // The header is stored before a line can refer to it.
  GravaEAltera();
  F_Nota_Entrada_Detalhe_Item_Novo->NovoRegistro(Q_Item_Entrada);
  // An insert still pending when the item form returns is dropped, so no half-filled line reaches
  // the reopened query.
  if (Q_Item_Entrada.State() == data::DataSetState::Insert) Q_Item_Entrada.Cancel();
  habilitaDesabilitaCampos();
  Q_Item_Entrada.Close();
  Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Item_Entrada.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_modifica_itemClick() {
  if (!b_modifica_item->isEnabled() || !Q_Item_Entrada.Active() || Q_Item_Entrada.IsEmpty()) return;
  TF_Nota_Entrada_Detalhe_Item_Novo& item = *F_Nota_Entrada_Detalhe_Item_Novo;
  item.b_almoxarifado->setEnabled(true);
  if (auto* almox = item.findChild<QWidget*>("DBEdit11")) almox->setEnabled(true);
  Q_Item_Entrada.FieldByName("CODIGO_MATERIAL").ReadOnly = true;
  item.b_fornecedor->setEnabled(false);
  lista_.NotaImportada = false;
  // The lock on the material is lifted when the method ends, even if AlteraRegistro throws;
  // otherwise later writes to the field would still meet it.
  struct Libera {
    data::Field& f;
    ~Libera() { f.ReadOnly = false; }
  } libera{Q_Item_Entrada.FieldByName("CODIGO_MATERIAL")};
  item.AlteraRegistro(Q_Item_Entrada);
  Q_Item_Entrada.Close();
  Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_Item_Entrada.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_itemClick() {
  if (!b_exclui_item->isEnabled() || !Q_Item_Entrada.Active() || Q_Item_Entrada.IsEmpty()) return;
  data::DataSet& q = Q_Item_Entrada;
  int marcadas = 0;
  // The comparison adds 1 or 0, so five lines with two ticked give 2.
  for (q.First(); !q.Eof(); q.Next()) marcadas += Num(q.FieldByName("SELECIONADO")) == 1;
  // An imported invoice loses its lines together or not at all: four ticked out of five is
  // refused. With none ticked this message also comes before the one below.
  if (Num(lista_.Q_Nota_Entrada.FieldByName("IMPORTADA")) == 1 && marcadas != q.RecordCount()) {
    ui::MessageDlg(
        "Atenção! \r\nSelecione Todos os itens para realizar a exclusão.\r\nNão é permitido "
        "excluir itens individuais quando a Nota Fiscal for importada por XML",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  if (marcadas == 0) {
    ui::MessageDlg("Não há ítens selecionados!", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    return;
  }
  if (ui::MessageDlg("Deseja excluir todos os registros selecionados?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  q.DisableControls();
  struct Reativa {
    data::DataSet& q;
    ~Reativa() { q.EnableControls(); }
  } reativa{q};
  // Each deletion, with what it takes with it, is stored at once (its questions come first, so
  // no transaction waits on them).
  q.First();
  while (!q.Eof()) {
    // Next is called only for a line that stays. Delete already puts the cursor on the following
    // line, so another Next would skip it: with A and B both ticked, deleting A leaves B current.
    if (Num(q.FieldByName("SELECIONADO")) != 1) {
      q.Next();
      continue;
    }
    q.Delete();
    Q_Item_Entrada.ApplyUpdates();
    Q_Item_Entrada.CommitUpdates();
  }
  // The header's totals and the automatic tax lines no longer count the deleted lines.
  AtualizaValorNota();
  Valor_Total();
  entrada::RegeneraTributacao(conn_, Nota());
}

}  // namespace kapro
