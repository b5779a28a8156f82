#pragma once
// "Detalhes da Devolução": what a goods return did to one receivable title, read only: the title
// with its order, invoices and agent, the bank instructions given on it, the returned items with
// their discounts and commission reversals, and the agent's commission entries of the order.
#include "framework/forms/C_Consult_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro::avulsa {

class TF_AprovacaoTituloPagarDetalhe : public TF_Consult_Form {
 public:
  explicit TF_AprovacaoTituloPagarDetalhe(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_AprovacaoTituloPagarDetalhe() override;

  // Opened from an order's history (the order entry) rather than from the approval's titles.
  bool titulo_historico = false;
  // The current receivable title of the opener (the approval list's, or the history form's).
  double sequencial_titulo_receber = 0;
  // The order of the order entry, in history mode.
  double sequencial_pedido_historico = 0;

  data::Query Q_Detalhes, Q_Instrucao, Q_Comissao, Q_ContaCorrente;
  data::DataSource DS_Detalhes{&Q_Detalhes}, DS_Instrucao{&Q_Instrucao}, DS_Comissao{&Q_Comissao},
      DS_ContaCorrente{&Q_ContaCorrente};
  ui::DBText *txtPedido, *txtNota, *txtTitulo;
  ui::Label* lblAgente;
  ui::PageControl* PageControl1;
  ui::TabSheet *tsInstrucoes, *tsItens, *tsContaCorrente;
  ui::DBGrid *GridInstrucao, *GridComissao, *GridContaCorrente;
  ui::Label *lblDescontoTotal, *lblValorBase, *lblComissao, *lblExtorno;

  void FormShow() override;
  // "&Título Receber": the title read only.
  void b_detalheClick();
  // "&Pedido": the return's order in the order entry, read only.
  void b_imprimeClick();

 private:
  void Abre(data::Query& q, const char* parametro, double valor);
  db::Connection& conn_;
};

// Keeps this form in a library that opens it only through the host's "abrir".
void LigaFormsAprovacao();

}  // namespace kapro::avulsa
