#pragma once
// The receivable title of a financial approval row, shown read-only through the receivables
// list and its detail form.
#include <QWidget>
#include <functional>

#include "platform/db/connection.h"

namespace kapro {

// What the approval list hands over: the company and title of its current rows, and how its
// refresh timer is switched on again.
struct AprovacaoTituloReceber {
  double Empresa = 0;
  double Titulo = 0;
  std::function<void()> ReativaAtualizacao;
};

// ExibeTituloReceberAprovacao: opens the title whatever its state (open, settled or overdue),
// shows its detail with every control disabled but "Sair" and, whatever happens, releases the
// receivables list and resumes the approval list's refresh. Errors reach the caller.
void ExibeTituloReceberAprovacao(db::Connection& conn, QWidget* lista,
                                 const AprovacaoTituloReceber& aprovacao);

}  // namespace kapro
