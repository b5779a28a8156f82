#pragma once
// The list of accounting inconsistencies shown for a "CTB_ONLINE" error.
#include <QDialog>

#include "platform/db/connection.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace kapro {

class TF_ProcessarContabilizacaoInconsistencia : public QDialog {
 public:
  explicit TF_ProcessarContabilizacaoInconsistencia(db::Connection& database,
                                                    QWidget* parent = nullptr);
  // Closes and reopens Q_Inconsistencia into the grid.
  void AbreInconsistencias();
  int RowCount() const;

  QTableWidget* cxGrid1;
  QLabel* Rodape;
  QToolButton* B_Imprime;

 private:
  db::Connection& database_;
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

}  // namespace kapro
