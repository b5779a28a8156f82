#pragma once
// The tabs of the receivable title detail about what happened to the title: its bank
// instructions, the bordereau that negotiated it, the settlement history with the settled
// amounts by currency, the conversions, the credit-bureau boleto item, the profit/loss value,
// the collection comments and the cancelled settlements. They read the title row of the list
// (its data source) and are put among the form's own tabs in the form's order.
#include <QTabWidget>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Acompanhamento_Titulo_Receber;
class TF_Titulo_Receber_Novo_Detalhe_Instrucao;

class AbasTituloReceber {
 public:
  // `titulo` is the list's title data source; `form` runs the tabs' actions.
  AbasTituloReceber(db::Connection& conn, data::DataSource& titulo, ui::Form& form);
  AbasTituloReceber(const AbasTituloReceber&) = delete;
  AbasTituloReceber& operator=(const AbasTituloReceber&) = delete;

  // Puts the tabs into the page control among the tabs the form made, in the form's order.
  void Monta(QTabWidget* pages);
  // Opening of the form: the instructions, bordereau, history and summary are read again,
  // "Negociação" and "Lucros e Perdas" shown or hidden and the currency captions set.
  void Abre();
  // Closing: the captions the opening extended are put back.
  void Fecha();
  // The active tab changed: the tab's rows are read again (comments, conversions, credit
  // bureau, commissions).
  void MudouAba();
  // Last of the tab change: a fully settled title loses its day's quotation.
  void ZeraCotacaoLiquidado();
  // The foreign-currency and quotation panels beside the national one, or the national alone.
  void ExibePaineisMoeda(bool exibe);
  // The title's values and the settled totals shown again in the currency summary.
  void MostraResumo();
  // Leaving the profit/loss index: its value is the open value at the index's quotation of
  // the due date.
  void IndiceLucroPerdaExit();
  // Instruction grid: a double click shows a row's observation when it has one.
  void DBGrid2DblClick();
  // Comments: a new one, a change (by its author only) and a deletion (as the company's sales
  // parameters allow), each saved by the follow-up editor.
  void b_add_adicionaClick();
  void b_Mod_ComentarioClick();
  void b_exclui_comentarioClick();

  // "Instruções": the title's instructions, added, changed (the observation) and deleted
  // through "Detalhes Instrução"; each write is one transaction of the dialog.
  ui::Panel* TabSheet5;
  ui::DBGrid* DBGrid2;
  ui::Button *b_add_instrucao, *b_mod_Instrucao, *b_del_instrucao;
  data::Query Q_Instrucao;
  data::UpdateSQL Upd_Instrucao;
  data::DataSource DSQ_Instrucao_Titulo{&Q_Instrucao};
  // Before an instruction is added (true) or changed: the detail form saves the title. Inside
  // the dialog's save or delete transaction: the title row is read again. After an add, change
  // or delete: the detail form follows the title's new state.
  enum class OperacaoInstrucao { Adiciona, Modifica, Exclui };
  std::function<void(bool adicionando)> AntesInstrucao;
  std::function<void(bool excluindo)> AoGravarInstrucao;
  std::function<void(OperacaoInstrucao)> DepoisInstrucao;
  void b_add_instrucaoClick();
  void b_mod_InstrucaoClick();
  void b_del_instrucaoClick();
  void EstadoBotoesInstrucao();
  TF_Titulo_Receber_Novo_Detalhe_Instrucao& DialogoInstrucao();
  static const char* const kDevolucaoFinanceira;

  // "Negociação"
  ui::Panel* TabSheet4;
  data::Query Q_Bordero;
  data::DataSource DS_Bordero{&Q_Bordero};
  ui::CheckBox* cxRB_Factoring;
  ui::CheckBox* cxRB_Banco;
  ui::DBCheckBox* dbckbTitRetornaCartCobranca;

  // "Histórico Recebimento" and the currency summary under its grid
  ui::Panel* TabSheet2;
  ui::DBGrid* DBGrid1;
  data::Query Q_Baixa;
  data::Query Q_ConfigKapro;
  data::Query Q_Resumo;
  data::DataSource DS_Baixa{&Q_Baixa};
  ui::Panel* pMoedaNacional;
  ui::Panel* pMoedaEstrangeira;
  ui::Panel* pCotacao;
  ui::Label* lbMoedaNacional;
  ui::Label* LbNacional;
  ui::Label* LbEstrangeira1;
  ui::Label* LbEstrangeira2;
  ui::Label* lbMoedaEstrangeira;
  // Values of the summary, by the column each shows.
  std::map<std::string, ui::Label*> Valores;
  // The summary's arrangement (A to E) by the foreign lines it shows.
  char LayoutResumo = 'A';

  // "Conversão"
  ui::Panel* TabConversao;
  data::Query Q_Conversao;
  data::Query Q_Origem;
  data::Query Q_Destino;
  data::DataSource DS_Origem{&Q_Origem};
  data::DataSource DS_Destino{&Q_Destino};
  ui::CxGrid* grdOrigem;
  ui::CxGrid* grdDestino;

  // "Serasa/PEFIN"
  ui::Panel* TabSerasa;
  data::Query Q_OrigemSerasa;
  data::Query Q_BoletoSerasa;
  data::DataSource DS_OrigemSerasa{&Q_OrigemSerasa};
  data::DataSource DS_BoletoSerasa{&Q_BoletoSerasa};
  ui::CxGrid* grdOrigemSerasa;
  ui::CxGrid* grdDestinoSerasa;
  // "Visualiza": the boleto of the current boleto item, issued on a temporary title.
  ui::Button* btnVisualizaBoletoSerasa;
  void btnVisualizaBoletoSerasaClick();

  // "Lucros e Perdas"
  ui::Panel* TabSheet7;
  data::Query Q_Indice;
  data::DataSource DS_Indice{&Q_Indice};
  ui::DBEdit* DBEditDataLucroPerda;
  ui::DBLookupComboBox* DBLookupComboBox3;
  ui::DBEdit* DBEditValorLucroPerda;

  // "Comentários"
  ui::Panel* TabSheet6;
  ui::DBGrid* DBGrid4;
  ui::Button* b_add_adiciona;
  ui::Button* b_Mod_Comentario;
  ui::Button* b_Del_comentario;
  data::Query Q_Comentario;
  data::UpdateSQL Upd_Comentario;
  data::DataSource Ds_Comentario{&Q_Comentario};
  data::Query QParametroVenda;
  // The follow-up editor, made at the first comment action.
  TF_Acompanhamento_Titulo_Receber* Acompanhamento();

  // "Comissão": the titles a conversion passed this title's commission to, over the tab.
  ui::Panel* Pnl_ComissaoConversao;
  ui::Label* Lbl_TituloConversao;
  data::Query Q_Comissao_Transferida;

  // "Hist. Cancelamento Baixa"
  ui::Panel* TabSheet9;
  ui::DBGrid* DBGridCancelamento;
  data::Query Q_HistCancelamentoBaixa;
  data::DataSource DS_HistCancelamentoBaixa{&Q_HistCancelamentoBaixa};

 private:
  void MontaHistorico();
  void MontaNegociacao();
  void MontaConversao();
  void MontaSerasa();
  void MontaLucroPerda();
  void MontaInstrucoes();
  void InstrucaoAntesGravar(data::DataSet& q);
  void AbreResumo();
  void LegendasMoeda();
  void Reabre(data::Query& q, const std::string& parametro);
  Variant Chave() const;
  // Shows a tab in its place among the form's, or takes it out.
  void MostraAba(QWidget* aba, bool visivel);
  db::Connection& conn_;
  data::DataSource& titulo_;
  ui::Form& form_;
  QTabWidget* pages_ = nullptr;
  std::vector<std::pair<QWidget*, QString>> legendas_;
  TF_Acompanhamento_Titulo_Receber* acompanhamento_ = nullptr;
  TF_Titulo_Receber_Novo_Detalhe_Instrucao* instrucao_ = nullptr;
};

}  // namespace kapro
