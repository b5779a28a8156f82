#pragma once
// "Título a Pagar": the payable titles by company, status and one search field, overdue open
// titles in red and other open ones in blue. Its data set Q_TituloPagar is the record every
// form of the payables edits: the detail form works on it in place, and its events hold the
// rules of a new, stored and deleted title. The inbound invoice form and the goods-return
// wizard create it hidden and drive it.
#include <optional>
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "payables/titulos_pagar.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_DataPagamento;

class TF_Titulo_Pagar : public TF_Global_Form {
 public:
  explicit TF_Titulo_Pagar(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Titulo_Pagar() override;

  ui::SpeedButton *B_Novo, *B_Altera, *B_Exclui, *B_Print, *B_Recibo, *B_Sair;
  ui::ComboBox* Combo_Empresa;
  ui::CheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
  ui::ComboBox *ComboBox1, *ComboBox2;
  ui::Edit* Word_Search;
  ui::RadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
  ui::SpeedButton* B_Pesquisa;
  ui::DBGrid* DBGrid1;

  data::Query Q_TituloPagar;
  data::UpdateSQL Upd_TituloPagar;
  data::DataSource DS_TituloPagar{&Q_TituloPagar};
  TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;
  TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;

  // "O" until shown (callers that drive the list hidden), "T" once shown.
  std::string v_origem = "O";
  int utiliza_devolucao = 0;
  // Raised while the detail form stores the title because its modalities changed the
  // portfolio value.
  bool v_atualiza_modalidade = false;
  double v_EmpresaDevolucao = 0, v_ClienteDevolucao = 0, v_ValorDevolucao = 0;
  bool titulo = false;
  std::string sql_titulo_pagar;
  // The filter of the next opening; the search fills it from the panel, callers set it.
  pagar::Filtro Filtro;
  std::string Log_Kapro;

  void FormShow();
  // The permitted companies and "<Todas>", which is chosen.
  void AbreEmpresas();
  void B_PesquisaClick();
  // Reloads with the filters on screen and the given "PagFor" filter.
  void Recarrega(bool retornoPagfor);
  // Opens the list with Filtro as it is (the callers' contract).
  void AbreTitulos();
  void ComboBox1Change();
  void B_NovoClick();
  void B_AlteraClick();
  void B_ExcluiClick();
  // "Listagem de Títulos a Pagar" of the listed titles, in a preview.
  void B_PrintClick();
  // The payment receipts of the selected rows.
  void B_ReciboClick();
  // Keys of the grid's selected rows, in the list's order.
  std::vector<double> ChavesSelecionadas();
  double EmpresaSelecionada() const;
  // A new stand-alone title ("D") may be dated back by the parameter's days.
  bool habilitarDataEmissao(data::DataSet& q);
  // ALTERA_TITULO_PAGAR of the title's company.
  bool PermiteAlterarAprovados();

  void Q_TituloPagarAfterInsert();
  // The checks before the title is stored (they also complete the row); the first refusal.
  pagar::Recusa VerificaTitulo();
  void Q_TituloPagarBeforePost();
  void Q_TituloPagarAfterEdit();
  void Q_TituloPagarBeforeDelete();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  db::Connection& conn_;
  std::vector<double> empresas_;
  std::optional<std::string> logotipo_;
};

}  // namespace kapro
