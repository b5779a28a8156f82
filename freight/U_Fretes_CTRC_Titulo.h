#pragma once
// "Informações para o Título": the data with which the database generates a freight bill's
// payable side (a payable title, or an inbound invoice without freight titles) and its
// receivable title, proposed from the company's sales parameters and the bill's cargo nature
// and handed back to the freight bill list on "&OK".
#include "framework/forms/C_Filter.h"
#include "freight/U_Fretes_CTRC.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro::frete {

class TF_Fretes_CTRC_Titulo : public TFilter {
 public:
  TF_Fretes_CTRC_Titulo(TF_Fretes_CTRC& lista, QWidget* owner = nullptr);
  ~TF_Fretes_CTRC_Titulo() override;

  // One side's code field with its search button and description label.
  struct Codigo {
    ui::Edit* Edit;
    ui::SpeedButton* Busca;
    ui::Label* Descricao;
  };
  ui::GroupBox *gbPagar, *gbReceber;
  Codigo ObjetoPagar, ContaPagar, ObjetoReceber, Especie, ContaReceber;
  ui::Memo *memoObservacaoPagar, *memoObservacaoReceber;
  ui::Edit *edtVencimentoPagar, *edtVencimentoReceber;
  ui::Label *lblVencimentoPagar, *lblContaReceber;
  data::Query Q_Parametro_Receber, Q_FreteCTRC, Q_NaturezaCarga;
  // 1: the accounts are tied to the accounting chart.
  int plano_contas_unificado = 0;

  void FormShow();
  void B_OKClick() override;
  // The cargo nature's INCLUI_TITULO_PAGAR is 1.
  bool IncluiTituloPagar();

  void ObjetoExit(Codigo& campo, char lado);
  void EspecieExit();
  void ContaExit(Codigo& campo, char lado);
  void VencimentoExit(ui::Edit* data);
  void PesquisaObjeto(Codigo& campo, char lado);
  void PesquisaEspecie();
  void PesquisaConta(Codigo& campo, char lado);
  // The side's cost object by the account ('P' payable, 'R' receivable): filled and locked for
  // an account with a cost centre and one cost object, open with a cost centre, cleared and
  // locked without one; left alone when the cargo nature fixes it.
  void verifica_conta_contabil(double codigo_empenho, char tipo);

 private:
  Codigo& ObjetoDoLado(char lado) { return lado == 'P' ? ObjetoPagar : ObjetoReceber; }
  bool FixadoPelaNatureza(char lado);
  void Trava(Codigo& campo, bool travado);

  TF_Fretes_CTRC& lista_;
  db::Connection& conn_;
};

// The list's title data through the dialog, for its current bill; true on "&OK".
bool PedeDadosTituloFrete(TF_Fretes_CTRC& lista, bool& incluiTituloPagar);

}  // namespace kapro::frete
