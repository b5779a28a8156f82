#pragma once
// "Arquivo de Retorno": the returns of one company and bank in a period. New returns are
// created here and opened in the import form; a return is ignored or deleted from here; a
// warning shows when returns of the company wait for their processing.
#include <string>
#include <vector>

#include "framework/forms/C_EntryGrid7.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_ArquivoRetorno : public TCF_EntryGrid7 {
 public:
  explicit TF_ArquivoRetorno(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_ArquivoRetorno() override;

  ui::ComboBox* comboEmpresas;
  ui::Edit* nedtCodBanco;
  // The bank search (also F3 in the bank's edit).
  ui::SpeedButton* btnBanco;
  ui::Label* lblBanco;
  ui::Edit* cxDataInicial;
  ui::Edit* cxDataFinal;
  ui::GroupBox* grpAtencao;
  ui::Label* lblAtencao;
  ui::Button* btnVerAtencao;
  ui::DBGrid* grdRetornoPrincipal;
  data::Query qryEmpresa;

  // The folder last used for return files.
  std::string DiretorioRetorno;

  void FormShow() override;
  double EmpresaSelecionada() const;
  // Selects the company in the combo (0: "< Todas >").
  void SelecionaEmpresa(double empresa);
  std::string PegarDiretorioRetorno(double Empresa);
  void SetarDiretorioRetorno(const std::string& Diretorio, double Empresa);
  void B_LocalizaClick();
  // Chooses the bank by its name in the global search.
  void btnBancoClick();
  // A new return on the bank of the edit, for the selected company; opens its import form
  // unless `abre` is false. The new return's key.
  double NovoRetorno(double sequencialContaCorrente = 0, bool abre = true);
  void B_AlteraClick();
  // True when the current return may be deleted; a return whose lines are all ignored is
  // marked ignored instead (false).
  bool ValidacaoRetornoExcluir();
  void btnIgnoradoClick();
  bool VisualizaAtencao();
  void ExibeAtencao(bool exibe);

 private:
  void AbreDetalhe(double sequencialRetorno);
  double RetornoAtual();

  db::Connection& conn_;
  std::vector<double> empresas_;
};

}  // namespace kapro
