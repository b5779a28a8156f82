#pragma once
// The billed-invoice list's small dialogs: the invoices' volumes, the first pre-printed form
// number and the mismatch question of the invoice print run, and the body observation of the
// selected invoices, and the freight-bill options. Each reads and writes the list it is given.
#include <QKeyEvent>

#include <functional>

#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Filter.h"
#include "freight/U_GerarFrete.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace kapro::faturamento {

class TF_Nota_Faturada;

// "Alterar Volumes Nota Fiscal Saída": the list's invoices with their volumes to type.
class TF_Nota_Faturada_Volumes : public TF_DetailGrid2 {
 public:
  explicit TF_Nota_Faturada_Volumes(TF_Nota_Faturada& lista, QWidget* owner = nullptr);
  ~TF_Nota_Faturada_Volumes() override;
  ui::DBGrid* DBGrid1;
  void FormShow() override;
};

// "Formulário Inicial": the first form number of a print run, suggested by the list's
// v_numero_aux; OK and Cancel both hand the typed number to the list's v_aux.
class TF_Numero_Nota : public TFilter {
 public:
  explicit TF_Numero_Nota(TF_Nota_Faturada& lista, QWidget* owner = nullptr);
  ~TF_Numero_Nota() override;
  ui::Label* Label1;
  ui::Edit* CurrencyEdit1;
  bool ok = false;
  void FormShow();
  void B_OKClick() override;
  void B_CancelaClick() override;

 private:
  TF_Nota_Faturada& lista_;
};

// The print run's yes/no question about an order whose titles do not match its value; the
// caller fills the labels and buttons and reads `confirma`.
class TF_Faturamento_Mensagem : public ui::Form {
 public:
  explicit TF_Faturamento_Mensagem(QWidget* owner = nullptr);
  ~TF_Faturamento_Mensagem() override;
  ui::Panel* Panel1;
  ui::Label *Label1, *Label2;
  ui::Button *BitBtn3, *BitBtn2;
  bool confirma = false;
  void BitBtn3Click();
  void BitBtn2Click();
  void FormKeyDown(int key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// "Atualizar Observação das Notas ": replaces or extends the body observation of the invoices
// selected in the list; only generated ones ("G") change.
class TF_AtualizaObservacaoNota : public TFilter {
 public:
  TF_AtualizaObservacaoNota(db::Connection& conn, TF_Nota_Faturada& lista,
                            QWidget* owner = nullptr);
  ~TF_AtualizaObservacaoNota() override;
  ui::Label* Label1;
  ui::GroupBox* GroupBox1;
  ui::Memo* Memo1;
  ui::RadioButton *RadiveRadioButton1, *RadiveRadioButton2;
  void FormShow();
  void B_OKClick() override;

 private:
  db::Connection& conn_;
  TF_Nota_Faturada& lista_;
};

// "Opções": the load list's freight bills, to edit in the freight-bill list ("Editar CTRC") or
// to generate ("Gerar CTRC"). Both screens belong to the freight area; until it builds them each
// is a stand-in that holds what this dialog hands over.
class TF_Nota_Faturada_CTRC : public TFilter5 {
 public:
  TF_Nota_Faturada_CTRC(db::Connection& conn, double romaneio, QWidget* owner = nullptr);
  ~TF_Nota_Faturada_CTRC() override;
  ui::RadioGroup* cxRadioGroup1;
  // The invoices "Gerar CTRC" hands to the freight-bill generator (none when unset).
  std::function<frete::ContextoGerarFrete()> Contexto;
  void SpeedButton2Click() override;

 private:
  db::Connection& conn_;
  double romaneio_;
};

}  // namespace kapro::faturamento
