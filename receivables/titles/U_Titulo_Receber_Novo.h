#pragma once
// "Títulos a Receber": the receivable titles by company, situation and one search field, with
// their totals, overdue titles in red and open ones in blue. Opens the detail form to create,
// change, view or delete a title; every save of a title goes through the checks of the title
// data set. Rights are checked when each action runs.
#include <optional>
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form7.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/titles/titulos_receber.h"

namespace kapro {

class TF_Titulo_Receber_Novo_Detalhe;

class TF_Titulo_Receber_Novo : public TCF_Global_Form7 {
 public:
  explicit TF_Titulo_Receber_Novo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Titulo_Receber_Novo() override;

  ui::SpeedButton *B_Novo, *B_Altera, *B_Exclui, *B_Filtro, *B_Print, *b_exportar, *b_Boleto,
      *B_Sair;
  ui::ComboBox* DBLookupComboBox1;
  ui::CheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  ui::ComboBox* ComboBox1;
  ui::ComboBox* ComboBox2;
  ui::Edit* Word_Search;
  ui::Panel* pnlPeriodo;
  ui::Edit* edtDataInicial;
  ui::Edit* edtDataFinal;
  ui::RadioButton *rbMaiusculas, *rbMinusculas, *rbIdentico;
  ui::SpeedButton* B_Pesquisa;
  ui::CheckBox* ToggleSwitchFiltros;
  ui::DBGrid* grd_TituloReceber;
  ui::Label* lblTotais;
  ui::Button *btnSelecionarTodos, *btnDesmarcarTodos, *btnInverterSelecao;

  data::Query Q_Titulo_Receber;
  data::UpdateSQL UPD_Titulo_Receber;
  data::DataSource DS_Titulo_Receber{&Q_Titulo_Receber};
  data::Query Q_Empresa;
  TF_Titulo_Receber_Novo_Detalhe* F_Detalhe = nullptr;

  std::string sql_anterior;
  bool vSelecao = false;
  std::string OrdenacaoCxGrid;
  std::vector<ColunaOrdenada> ColunasOrdenadas;
  // Filter of the next opening; the search fills it from the panel, callers set it directly.
  FiltroTitulos Filtro;

  void FormShow();
  // Reads the panel into Filtro and opens the list.
  void B_PesquisaClick();
  // Opens the list with Filtro as it is.
  void AbreTitulos();
  void ComboBox1Change();
  // A click on the title of grid column `coluna`: the sorting changes and the list reopens in
  // the new order (the selection column does not sort).
  void OrdenaColuna(int coluna, CliqueOrdenacao clique);
  void SituacaoClick(ui::CheckBox* clicada);
  void B_NovoClick();
  void B_AlteraClick();
  void B_ExcluiClick();
  // The typed-criterion filter over the listed titles; the next search lists them afresh.
  void B_FiltroClick();
  // CSV export of the listed titles into `arquivo` (".csv" added when missing).
  void ExportaCSV(const std::string& arquivo);
  void b_exportarClick();
  // "Listagem de Títulos a Receber" of the listed titles, in a preview.
  void B_PrintClick();
  void MarcaTodos(int modo);
  // "&Boleto": new boletos for the marked titles without one (the dialog shown once), then the
  // stored boletos of the others viewed or printed as chosen; refusals become inconsistencies.
  void b_BoletoClick();
  // One row of KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA, written at once.
  void InsereInconsistencia(double titulo, const std::string& mensagem);
  // Tells the refusal of a title at the end of the run.
  void ContaRecusa(double titulo, const std::string& mensagem);
  // A failure of a title's run: an inconsistency, or only told when the title has a boleto.
  void RegistraFalha(double titulo, const std::string& mensagem);
  // The boleto run in progress (its first dialog's choices).
  ExecucaoBoletos Boletos;
  // The current title's "Gerado" is "Não" and its last boleto run left problems.
  bool TemInconsistencias();
  // "Detalhes Inconsistência" of the current title, when it has any.
  void MostraInconsistencias();  // 1 select, 0 clear, -1 invert
  void AtualizaTotais();
  double EmpresaSelecionada() const;
  // Current user rights, read when an action runs.
  bool VerificaDireito(bool inserir, bool alterar, bool excluir);

  void Q_Titulo_ReceberAfterInsert();
  void Q_Titulo_ReceberBeforePost();
  // Clears the advance, links the title to the open billed or standalone invoice, locks the
  // company under data replication and moves a due date that falls on a holiday; inside the
  // save's transaction.
  void Q_Titulo_ReceberAfterPost();
  // A new manual title while the back-dating parameter is set: its emission date may be chosen.
  bool habilitarDataEmissao(data::DataSet& q);

  // "Título a Receber Manual" of title `Chave` (updated value at `Data`) stored with the title
  // as a PDF (`GeraArquivo` 1, the only use).
  void GeraRelatorio(double Chave, TDateTime Data, int GeraArquivo);

  // Supplier advance the current title reimburses (found by the save's checks).
  double id_adiantamento_fornecedor = 0;
  // PLANO_CONTAS_UNIFICADO of the configuration, read at show: the account column then reads
  // "Conta Contábil".
  int plano_contas_unificado = 0;
  // Set by the standalone-invoice form: the title belongs to the invoice it edits.
  bool avulsa = false;
  // Invoice to which the installments made meanwhile are linked when the list is destroyed;
  // 0 for none.
  double vSeqNotaSaida = 0;
  // Links the titles listed under key 33 (installments) to invoice vSeqNotaSaida, in one
  // transaction.
  void RelacionaTitulosNota();

 private:
  // The new boletos of the marked titles without a stored one.
  void GeraBoletosNovos();
  // Steps of b_BoletoClick after the question, the list reopened afterwards by the caller.
  void BoletosMarcados();
  // Title `titulo` may have a boleto; else its inconsistency is recorded (its old ones gone).
  bool TituloAptoBoleto(double titulo);
  // Refuses a client, issuer or agent whose entity is inactive or missing.
  void VerificaEntidade(const char* codigo, const char* tabela, const char* papel);
  // The emission date of a back-dated manual title lies within the parameter's days.
  void ValidaDataEmissao();
  db::Connection& conn_;
  // The save's own move of the due date past a holiday is posting: no lock applies to it.
  bool prorrogando_ = false;
  std::vector<double> empresas_;
  std::optional<std::string> logotipo_;
};

}  // namespace kapro
