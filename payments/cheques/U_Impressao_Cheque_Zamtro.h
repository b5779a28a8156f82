#pragma once
// "Impressão dos Cheques": the cheques the company issued from one checking account without a
// number are listed in the session's work table; the user chooses the account, adjusts the
// list, gives the cheques consecutive numbers as their fronts are printed on continuous forms,
// and prints their backs, listing copies, the list of issued cheques and receipts.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/forms/C_Form.h"
#include "payments/cheques/impressao_cheque.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/print/band_report.h"
#include "platform/print/text_printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_PesquisaGlobal;
class TF_Impressao_Cheque_Modifica_Zamtro;

class TF_Impressao_Cheque_Zamtro : public TF_Single_Form {
 public:
  explicit TF_Impressao_Cheque_Zamtro(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Impressao_Cheque_Zamtro() override;

  ui::Edit* RadiveSpinEdit1;  // bank code
  ui::Edit* Edit1;            // agency code
  ui::Edit* RadiveSpinEdit2;  // account number
  ui::Edit *Edit2, *Edit3, *Edit4;
  ui::SpeedButton *b_conta, *SpeedButton3, *SpeedButton4, *b_executa;
  ui::GroupBox* GroupBox1;
  ui::Edit* RadiveSpinEdit3;  // first cheque number
  ui::Edit* RadiveSpinEdit4;  // last cheque number
  ui::DBGrid* DBGrid1;
  ui::DBEdit* DBEdit1;
  ui::SpeedButton *B_Print, *b_verso, *SpeedButton1, *b_relacao, *SpeedButton2;
  ui::SpeedButton *B_selecionar, *b_adiciona, *b_modifica, *b_exclui;

  data::Query TB_Banco;
  data::Query TB_Work_Cheque;
  data::UpdateSQL UP_Work_Cheque;
  data::DataSource DS_Work_Cheque{&TB_Work_Cheque};
  data::Query Q_Total;
  data::DataSource DSQ_Total{&Q_Total};
  data::Query Q_Cheque;
  print::TextPrinter RDprint1;

  double seq_conta = 0;
  int contador = 0;
  // Movement keys of the cheques of the last print run.
  std::vector<double> clausula_in_movimento;
  double inicial_copia = 0;
  double inicial_cheque = 0;

  // The library's search dialog; the form makes its own when none is given.
  TF_PesquisaGlobal* Pesquisa = nullptr;
  // Shows a report on screen; unset: the preview form.
  std::function<void(print::BandReport&)> VisualizaRelatorio;

  db::Connection& Conexao() const { return conn_; }
  int Banco() const;
  double Numero(const ui::Edit* edit) const;
  void SetNumero(ui::Edit* edit, double numero);
  // The agency key the agency check found (0 when none).
  double SequencialAgencia() const { return sequencialAgencia_; }

  void FormCreate() override;
  void BancoExit();
  void AgenciaExit();
  void ContaExit();
  void b_contaClick();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void b_executaClick();
  void b_adicionaClick();
  void b_modificaClick();
  void b_excluiClick();
  void B_selecionarClick();
  void B_PrintClick();
  void b_versoClick();
  void SpeedButton1Click();
  void b_relacaoClick();
  void SpeedButton2Click();

  // The fronts of the print run: asks the printer, numbers the cheques and their bank
  // movements in one write transaction and prints. False (nothing numbered) when there is no
  // cheque or the printer dialog was cancelled.
  bool Imprime_Cheque();
  void Impressao_Verso();

  // The list filtered on the account, the action buttons and the total.
  void FiltraLista();
  void EstadoBotoes();
  void ReabreTotal();
  // Movement keys of the rows selected in the grid.
  std::vector<double> ChavesSelecionadas();
  void Visualiza(print::BandReport& relatorio);

  static const char* const kInicialZero;
  static const char* const kInicialMaior;
  static const char* const kNumeroEmitido;

 private:
  struct ChequeDaExecucao {
    std::string nominal;
    TDateTime data;
    double valor = 0;
    double movimento = 0;
  };
  // The rows of Q_Cheque: the account's listed cheques in order, as many as the numbers typed.
  std::vector<ChequeDaExecucao> ChequesDaExecucao();
  LayoutCheque PosicionaBanco();
  std::string CidadeEmpresa();
  // Opens the printer's job on the layout's sheet and asks where it goes; false when cancelled.
  bool AbreImpressao(const LayoutCheque& layout, bool frente);
  TF_PesquisaGlobal& Busca();
  // The search dialog over `sql` (result column 1, word search); a chosen value goes into
  // `campo` and that field's check runs.
  void PesquisaCampo(const std::string& sql,
                     const std::vector<std::pair<const char*, Variant>>& params, ui::Edit* campo,
                     void (TF_Impressao_Cheque_Zamtro::*check)());
  bool Confirma(const std::string& pergunta);
  void Erro(const std::string& texto, QWidget* foco);

  db::Connection& conn_;
  double sequencialAgencia_ = 0;
  TF_Impressao_Cheque_Modifica_Zamtro* modifica_ = nullptr;
  std::unique_ptr<TF_PesquisaGlobal> pesquisaPropria_;
};

// The open cheque form (the last one created), as the dialogs and reports reach it.
extern TF_Impressao_Cheque_Zamtro* F_Impressao_Cheque_Zamtro;

// Opens the cheque form with the library's search dialog through ExibeTela; one at a time, as
// the list lives in the session's work table.
void AbreImpressaoCheque(db::Connection& conn, TF_PesquisaGlobal* pesquisa, bool modal);

}  // namespace kapro
