#pragma once
// "Detalhes Recebimento": the settlement form's lines paid by post-dated cheques. The cheques
// are kept in the dialog until OK, which writes them, a settlement record per title and a
// link per title and cheque in one transaction (several titles with one cheque, or one title
// with several cheques); Cancela leaves nothing.
#include <string>

#include "framework/forms/C_Filter.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Banco_Detalhe;
class TF_Recebimento_Titulo_Cheque_Detalhe;

class TF_Recebimento_Titulo_Cheque : public TFilter {
 public:
  TF_Recebimento_Titulo_Cheque(db::Connection& conn, TF_Recebimento_Titulo& form);
  ~TF_Recebimento_Titulo_Cheque() override;

  std::string operacao_cheque, operacao;

  ui::DBGrid* DBGrid1;  // title lines
  ui::SpeedButton *b_modifica, *b_exclui;
  ui::Label* lbTotalTitulo;
  ui::Edit* Edit3;  // account
  ui::SpeedButton* b_conta;
  ui::Label *Label3, *Label4, *Label5, *Label6, *Label7;
  ui::DBGrid* DBGrid2;  // cheques
  ui::SpeedButton *b_adiciona, *b_modifica_cheque, *b_exclui_cheque;
  ui::Label* lbTotalCheque;

  // The cheques entered in this dialog (written on OK).
  data::Query Q_Cheque_Pre;
  data::UpdateSQL UpdateSQL3;
  data::DataSource DS_Cheque_Pre{&Q_Cheque_Pre};

  TF_Recebimento_Titulo& Form() { return form_; }
  TF_Recebimento_Titulo_Cheque_Detalhe* Detalhe() { return detalhe_; }

  void FormShow();
  bool Edit3Exit(bool usuario);
  void b_contaClick();
  void AdicionaClick();
  void ModificaChequeClick();
  void ExcluiChequeClick();
  void b_modificaClick();
  void b_excluiClick();
  // Several titles with one cheque or one title with several cheques, never both.
  void RegraAdicionar();
  void Valor_Total_Cheque();
  double TotalLiquido();
  void B_OKClick() override;
  void B_CancelaClick() override;

 private:
  db::Connection& conn_;
  TF_Recebimento_Titulo& form_;
  TF_Recebimento_Titulo_Banco_Detalhe* linha_;
  TF_Recebimento_Titulo_Cheque_Detalhe* detalhe_;
};

extern TF_Recebimento_Titulo_Cheque* F_Recebimento_Titulo_Cheque;

}  // namespace kapro
