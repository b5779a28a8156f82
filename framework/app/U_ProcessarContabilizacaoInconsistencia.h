#pragma once
// The list of accounting inconsistencies shown for a "CTB_ONLINE" error.
#include <QDialog>
#include <string>

#include "platform/db/connection.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace kapro {

class TF_ProcessarContabilizacaoInconsistencia : public QDialog {
 public:
  // Runs FormCreate.
  explicit TF_ProcessarContabilizacaoInconsistencia(db::Connection& database,
                                                    QWidget* parent = nullptr);
  // The company and the period printed in the report's header.
  void FormCreate();
  // Closes and reopens Q_Inconsistencia into the grid.
  void AbreInconsistencias();
  // Prints the list on the printer chosen in the print dialog, without preview.
  void B_ImprimeClick();
  int RowCount() const;

  QTableWidget* cxGrid1;
  QLabel* Rodape;
  QToolButton* B_Imprime;
  std::string sEmpresaContabil;
  std::string sPeriodoContabil;

 private:
  db::Connection& database_;
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

}  // namespace kapro
