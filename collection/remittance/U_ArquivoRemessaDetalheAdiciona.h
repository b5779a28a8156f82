#pragma once
// The dialog that puts pending title instructions into the open remittance, chosen all at
// once, by the date they were generated, by title number, from closed load lists or by
// batch. OK moves the qualifying instructions into the remittance in one UPDATE; nothing else
// changes the database.
#include <optional>
#include <string>

#include "collection/remittance/selecao_instrucoes.h"
#include "framework/forms/C_Dialog_Form7.h"
#include "framework/forms/kqPesquisa.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_ArquivoRemessaDetalhe;

// The lookups of a title number, a species code and a batch number, for the forms that choose
// pending instructions.
void ConfiguraPesquisasInstrucoes(db::Connection& conn, TkqPesquisa* titulo, ui::Edit* numero,
                                  TkqPesquisa* especie, ui::Edit* codigo, TkqPesquisa* bordero,
                                  ui::Edit* lote);

class TF_ArquivoRemessaDetalheAdiciona : public TCF_Dialog_Form7 {
 public:
  // `detalhe` is the form that opened the dialog: its current instruction gives the only
  // kind a web-service remittance may take once it holds instructions.
  TF_ArquivoRemessaDetalheAdiciona(db::Connection& conn, double sequencialRemessa,
                                   TF_ArquivoRemessaDetalhe* detalhe = nullptr,
                                   QWidget* owner = nullptr);

  ui::RadioButton* cxRadioButton1;  // all pending instructions
  ui::RadioButton* cxRadioButton2;  // generated between two dates
  ui::Edit* cxDateEdit1;
  ui::Edit* cxDateEdit2;
  ui::RadioButton* cxRadioButton3;  // of one title
  ui::Edit* Edit2;                  // title number
  TkqPesquisa* kqPesquisa1;
  ui::RadioButton* cxRadioButton4;  // of the titles of closed load lists
  ui::RadioButton* cxRadioButton5;  // of one batch
  ui::Edit* Edit3;                  // batch number
  TkqPesquisa* kqPesquisa3;
  ui::CheckBox* CheckBox1;
  ui::Edit* Edit1;  // species code
  TkqPesquisa* kqPesquisa2;
  ui::Label* Label1;  // species description

  void FormShow();
  void B_OKClick() override;
  // Enables the controls of the chosen mode.
  void ModoAlterado();
  void CheckBox1Click();

 private:
  ModoSelecao ModoEscolhido() const;
  void CriaPesquisas();
  // The instruction kind the remittance is bound to, when its account goes through the
  // boleto web service and it already holds instructions.
  std::optional<double> InstrucaoUnica();
  // Q_RB3: the title's pending instructions and those already in the remittance have more
  // than one account.
  bool ContaDiferente(std::optional<double> instrucaoUnica);
  void Erro(const std::string& texto);

  db::Connection& conn_;
  double sequencialRemessa_;
  TF_ArquivoRemessaDetalhe* detalhe_;
  double banco_ = 0, empresa_ = 0, conta_ = 0;
  TDateTime data_;
  std::string tipoRemessa_;
};

}  // namespace kapro
