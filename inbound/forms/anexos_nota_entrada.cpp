// "Anexos" of the inbound invoice detail form: the invoice's own attachments added, changed and
// deleted; the attachments of its titles are listed with them and only opened.
#include "core/exceptions.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/anexos_titulo_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"

namespace kapro {
namespace {

using entrada::tela::EmEdicao;
using entrada::tela::Num;

}  // namespace

// Wires the attachment grid, its popup menu and its three buttons: a double click or a menu item
// presses the matching button, and the button runs its handler inside RunAction. HabilitaAnexos
// sets the buttons after each scroll and open of Q_NotaEntradaAnexos, and the handlers test
// isEnabled again before acting. A completed change ends in AbreAnexos, whose reopening fires
// AfterOpen and so sets the buttons for the new list.
void TF_Nota_Entrada_Detalhe_Novo::LigaAnexos() {
  B_AdicionaAnexos->OnClick = [this] { RunAction([this] { B_AdicionaAnexosClick(); }); };
  B_ModificaAnexos->OnClick = [this] { RunAction([this] { B_ModificaAnexosClick(); }); };
  B_ExcluiAnexos->OnClick = [this] { RunAction([this] { B_ExcluiAnexosClick(); }); };
  grd_Anexos->OnDblClick = [this] { B_ModificaAnexos->Click(); };
  grd_Anexos->Popup = new ui::PopupMenu("PopupMenuAnexos", this);
  grd_Anexos->Popup->Add("MenuAdicionaAnexo", "Adiciona", QKeySequence(Qt::Key_Insert),
                         [this] { B_AdicionaAnexos->Click(); });
  grd_Anexos->Popup->Add("MenuModificaAnexo", "Modifica", QKeySequence(Qt::ALT | Qt::Key_Return),
                         [this] { B_ModificaAnexos->Click(); });
  grd_Anexos->Popup->Add("MenuExcluiAnexo", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         [this] { B_ExcluiAnexos->Click(); });
  Q_NotaEntradaAnexos.AfterScroll = [this](data::DataSet&) { HabilitaAnexos(); };
  Q_NotaEntradaAnexos.AfterOpen = [this](data::DataSet&) { HabilitaAnexos(); };
}

void TF_Nota_Entrada_Detalhe_Novo::HabilitaAnexos() {
  const std::string s = lista_.Q_Nota_Entrada.Active()
                            ? lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString()
                            : std::string();
  // Situations F, C and R shut all three buttons, whatever row is current. With the header query
  // closed s is empty, and the row rules below decide.
  if (s == "F" || s == "C" || s == "R") {
    for (QWidget* b : {B_AdicionaAnexos, B_ModificaAnexos, B_ExcluiAnexos}) b->setEnabled(false);
    return;
  }
  B_AdicionaAnexos->setEnabled(true);
  // Only a row with TIPO "N" is the invoice's own. On an empty list, or on the attachment of a
  // title, adding stays possible while changing and deleting go off.
  const bool propria = Q_NotaEntradaAnexos.Active() && !Q_NotaEntradaAnexos.IsEmpty() &&
                       Q_NotaEntradaAnexos.FieldByName("TIPO").AsString() == "N";
  B_ModificaAnexos->setEnabled(propria);
  B_ExcluiAnexos->setEnabled(propria);
}

void TF_Nota_Entrada_Detalhe_Novo::AbreAnexos() {
  // Closed first, so that Open runs the query again with the current invoice and shows what was
  // just added, changed or deleted.
  Q_NotaEntradaAnexos.Close();
  Q_NotaEntradaAnexos.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  Q_NotaEntradaAnexos.Open();
}

void TF_Nota_Entrada_Detalhe_Novo::B_AdicionaAnexosClick() {
  if (!B_AdicionaAnexos->isEnabled()) return;
  if (EmEdicao(lista_.Q_Nota_Entrada)) GravaEAltera();
  TF_Titulo_Pagar_Detalhe_Anexos f(conn_, this);
  f.SetCaption("Detalhes Anexos");
  f.Origem = pagar::OrigemAnexo::NotaEntrada;
  f.Titulo = Nota();
  f.ShowModal();
  AbreAnexos();
}

void TF_Nota_Entrada_Detalhe_Novo::B_ModificaAnexosClick() {
  if (!B_ModificaAnexos->isEnabled() || Q_NotaEntradaAnexos.IsEmpty()) return;
  // The id is taken before GravaEAltera and before AbreAnexos reopens the query; Locate needs it
  // at the end to return to the same row.
  const double id = Num(Q_NotaEntradaAnexos.FieldByName("ID_NOTA_ENTRADA_ANEXOS"));
  if (EmEdicao(lista_.Q_Nota_Entrada)) GravaEAltera();
  TF_Titulo_Pagar_Detalhe_Anexos f(conn_, this);
  f.SetCaption("Detalhes Anexos");
  f.Origem = pagar::OrigemAnexo::NotaEntrada;
  f.Titulo = Nota();
  // Anexo is what tells a change from an addition: B_AdicionaAnexosClick leaves it unset.
  f.Anexo = id;
  f.edtArquivo->SetText(Q_NotaEntradaAnexos.FieldByName("NOME_ARQUIVO").AsString());
  f.edtDescricao->SetText(Q_NotaEntradaAnexos.FieldByName("DESCRICAO").AsString());
  f.ShowModal();
  AbreAnexos();
  Q_NotaEntradaAnexos.Locate("ID_NOTA_ENTRADA_ANEXOS", {Variant(id)});
}

void TF_Nota_Entrada_Detalhe_Novo::B_ExcluiAnexosClick() {
  if (!B_ExcluiAnexos->isEnabled() || Q_NotaEntradaAnexos.IsEmpty()) return;
  const double id = Num(Q_NotaEntradaAnexos.FieldByName("ID_NOTA_ENTRADA_ANEXOS"));
  if (EmEdicao(lista_.Q_Nota_Entrada)) GravaEAltera();
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // The invoice is matched beside the id, so an id that belongs to another invoice deletes
  // nothing.
  conn_.ExecSQL(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :ID AND "
      "SEQUENCIAL_NOTA_ENTRADA = :N",
      {Variant(id), Variant(Nota())});
  AbreAnexos();
}

}  // namespace kapro
