/*
 * Lists a supplier's open advances in a read-only grid and links the selected ones to one invoice.
 * Abre fills the query parameters and must run before there are rows to pick; it remembers them so
 * that the list can be reloaded after linking. SpeedButton1Click links title by title, then
 * reloads the list and notifies the caller, even when a title is refused.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"

#include "core/exceptions.h"
#include "inbound/caixa/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/titulos_nota_entrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(
    db::Connection& conn, double nota, std::function<void()> vinculados, QWidget* owner)
    : TF_Single_Form(owner),
      Q_Titulo_Adiantamento(&conn),
      conn_(conn),
      nota_(nota),
      vinculados_(std::move(vinculados)) {
  setObjectName("F_Nota_Entrada_Detalhe_Titulo_Adiantamento");
  SetCaption("Titulo Adiantamento");
  SpeedButton1 = ToolBar1->AddButton("SpeedButton1", "Adiciona no Vencimento",
                                     "Adiciona os títulos selecionados nos vencimentos da nota");
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_Titulo_Adiantamento);
  DBGrid1->SortOnTitleClick = true;
  DBGrid1->SetColumns(ColunasTituloAdiantamento());
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  resize(1180, 380);
  Q_Titulo_Adiantamento.SQL.SetText(entrada::kSqlAdiantamentos);
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::Abre(const Variant& cgcFornecedor,
                                                       const Variant& empresa) {
  // Kept for the reload in SpeedButton1Click, which passes these same members back in; the
  // assignments then change nothing.
  cgc_ = cgcFornecedor;
  empresa_ = empresa;
  Q_Titulo_Adiantamento.Close();
  Q_Titulo_Adiantamento.ParamByName("CGC_FORNECEDOR").SetValue(cgc_);
  Q_Titulo_Adiantamento.ParamByName("CODIGO_EMPRESA").SetValue(empresa_);
  Q_Titulo_Adiantamento.Open();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::FormShow() {
  TF_Single_Form::FormShow();
  MostraOrdemCompraAdiantamento(*DBGrid1, Q_Titulo_Adiantamento);
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::SpeedButton1Click() {
  const std::vector<double> titulos = TitulosSelecionados(*DBGrid1, Q_Titulo_Adiantamento);
  if (titulos.empty()) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    DBGrid1->setFocus();
    Abort();
  }
  // The destructor does the reload and the callback, so they run on a normal end and also when
  // Abort() or another exception leaves the loop. It is declared after the empty-selection check,
  // so that exit reloads nothing.
  struct Reabre {
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento& f;
    ~Reabre() {
      f.Abre(f.cgc_, f.empresa_);
      if (f.vinculados_) f.vinculados_();
    }
  } reabre{*this};
  // Walks a list taken before any linking, so it doesn't depend on the grid. With three titles and
  // the second refused, the first has been processed and the third is not tried.
  for (double t : titulos) {
    try {
      entrada::VinculaAdiantamento(conn_, nota_, t);
    } catch (const entrada::ERecusaNota& e) {
      // Only a refusal becomes a message here; other exceptions pass through to RunAction.
      ui::MessageDlg(e.what(), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
  }
}

}  // namespace kapro
