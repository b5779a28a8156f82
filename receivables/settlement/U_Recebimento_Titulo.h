#pragma once
// "Liquidação de Títulos": a client's open receivable titles settled by a settlement type
// (without a movement, through a bank account, by cheques, by conversion into new titles), and
// the settlements of a period listed, cancelled, changed and their promissory notes printed.
// The goods-return wizard opens it on the return's client; the bank, cheque and conversion
// dialogs work on its data sets through F_Recebimento_Titulo.
#include <string>
#include <vector>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "receivables/settlement/liquidacao.h"

namespace kapro {

class TF_Recebimento_Titulo : public TF_Single_Form {
 public:
  // `sqlPendentes`: the goods-return screen's query of the pending titles.
  TF_Recebimento_Titulo(db::Connection& conn, std::string sqlPendentes, QWidget* owner = nullptr);
  ~TF_Recebimento_Titulo() override;

  bool devolucao = false;
  bool devolucao_integral = false;
  std::string sql_anterior, sql_anterior_titulo;
  std::string v_tipo_baixa;
  double v_total_cheques_inserido = 0;
  int permite_cancelar = 0;

  ui::SpeedButton* b_detalhes;
  ui::ComboBox *DBLookupComboBox1, *DBLookupComboBox3;  // local company, company
  ui::Edit* DataBase;
  ui::ComboBox* ComboBox1;  // criterion
  ui::Edit* Edit2;          // client
  ui::Label* Label2;
  ui::SpeedButton* b_cliente;
  ui::Edit* Edit_Mes;
  ui::SpeedButton* b_executa;
  ui::PageControl* PageControl1;
  ui::TabSheet *TabSheet1, *TabSheet2;
  // "Títulos Pendentes"
  ui::Edit* Edit3;  // settlement type
  ui::SpeedButton* b_tipobaixa;
  ui::Label* Label4;
  ui::SpeedButton* b_baixar;
  ui::DBGrid* DBGrid3;
  // "Títulos Liquidados"
  ui::Edit *RadiveDateTimeEdit1, *RadiveDateTimeEdit2;
  ui::ComboBox* DBLookupComboBox2;
  ui::SpeedButton *SpeedButton1, *b_cancelar, *B_Imprime, *SpeedButton2, *b_modifica;
  ui::DBGrid *DBGrid1, *DBGrid2;
  ui::Label *lbValorTotal, *lbQuantidade;

  data::Query Q_Titulo_Aberto, Q_Recebimento_Titulo, Q_Empresa, Q_Local, Q_Tipo_Baixa, Q_Baixa;
  data::Query Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque,
      Q_Recebimento_Conversao;
  data::UpdateSQL Upd_Recebimento_Titulo, Upd_Recebimento_Titulo2, Upd_Recebimento_Titulo3,
      Upd_Recebimento_Titulo4;
  data::DataSource DS_Titulo_Aberto{&Q_Titulo_Aberto}, DS_Recebimento_Titulo{&Q_Recebimento_Titulo},
      DS_Baixa{&Q_Baixa}, DS_Linhas;

  void FormShow() override;
  void ComboBox1Change();
  void b_executaClick();
  void Reativa_Sql();
  // The type field left: false when "&Baixar" stays disabled.
  bool Edit3Exit();
  void b_tipobaixaClick();
  void b_baixarClick();
  // The current pending title in the title detail, every control disabled but "&Sair".
  void b_detalhesClick();
  void PageControl1Change();
  void SpeedButton1Click();
  void Q_BaixaAfterScroll();
  void b_cancelarClick();
  void SpeedButton2Click();
  void b_modificaClick();
  void B_ImprimeClick();

  // The company of the settlement under way: the local company of the current pending title.
  double EmpresaLocal();
  double TipoBaixa() const;
  // The lines of the settlement under way, shown again with their design text.
  void AbreLinhas(const std::string& filtro = {});
  // The key of company row `i` of a company list.
  double EmpresaSelecionada(const ui::ComboBox* lista) const;
  TipoLiquidacao TipoLinhaBaixa();

 private:
  void MontaPendentes();
  void MontaLiquidados();
  TituloPendente PendenteAtual();
  db::Connection& conn_;
  std::string sqlPendentes_;
  std::vector<double> empresas_, tipos_;
};

extern TF_Recebimento_Titulo* F_Recebimento_Titulo;

}  // namespace kapro
