/*
 * Lists the rows of the accounting inconsistency table in a grid and prints the same table as a
 * report. The constructor builds the widgets and then calls FormCreate, which queries the
 * database, so the connection must already be usable; the grid stays empty until
 * AbreInconsistencias is called. Printing runs its own query instead of reading the grid, so the
 * two can differ if the table changed in between.
 */
#include "framework/app/U_ProcessarContabilizacaoInconsistencia.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/reports/RelatorioInconsistencias.h"
#include "platform/data/query.h"
#include "platform/ui/guard.h"

namespace kapro {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

struct GridColumn {
  const char* header;
  const char* field;
};
// Each entry pairs a heading with the result column that fills it, and the order here is the order
// on screen. DESCRICAO is the alias computed by the query in AbreInconsistencias. The grid's width
// and the fill loop both use std::size, so a new entry needs no other change than a matching query
// column.
constexpr GridColumn kColumns[] = {
    {"Empresa", "CODIGO_EMPRESA"}, {"Data", "DATA"},           {"Chave", "CHAVE"},
    {"Espécie", "ESPECIE"},        {"Documento", "DOCUMENTO"}, {"Descrição", "DESCRICAO"}};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    db::Connection& database, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      database_(database) {
  setObjectName("F_ProcessarContabilizacaoInconsistencia");
  setWindowTitle("Inconsistências Contábeis");
  auto* layout = new QVBoxLayout(this);
  auto* toolBar = new QToolBar(this);
  B_Imprime = new QToolButton(toolBar);
  B_Imprime->setObjectName("B_Imprime");
  B_Imprime->setText("&Imprime");
  B_Imprime->setToolTip("Imprimir o relatório");
  toolBar->addWidget(B_Imprime);
  // Qt does not support exceptions leaving a slot, so the click handler runs inside the guard.
  connect(B_Imprime, &QToolButton::clicked, this,
          [this] { ui::Guard([this] { B_ImprimeClick(); }); });
  layout->addWidget(toolBar);

  cxGrid1 = new QTableWidget(0, int(std::size(kColumns)), this);
  cxGrid1->setObjectName("cxGrid1");
  cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList headers;
  for (const GridColumn& column : kColumns) headers << QString::fromUtf8(column.header);
  cxGrid1->setHorizontalHeaderLabels(headers);
  cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  layout->addWidget(cxGrid1);
  Rodape = new QLabel(this);
  Rodape->setObjectName("Rodape");
  layout->addWidget(Rodape);
  resize(760, 420);
  FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
  // Both header texts are read once, at construction, so a dialog kept open goes on printing the
  // values from that moment.
  sEmpresaContabil = RazaoSocialEmpresa(database_, EmpresaAtual(database_).AsFloat());
  sPeriodoContabil =
      DateToStr(DataServidor(database_)) + " a " + DateToStr(DataServidor(database_));
}

void TF_ProcessarContabilizacaoInconsistencia::AbreInconsistencias() {
  // Clearing first makes a repeated call replace the list instead of appending to it.
  cxGrid1->setRowCount(0);
  auto query = database_.Prepare(
      "select i.*, substr(i.descricao_erro, 1, 250) descricao "
      "from kapro_fis.inconsistencia_contabilizacao i order by i.data, i.especie");
  query->Execute();
  while (query->Next()) {
    const int row = cxGrid1->rowCount();
    cxGrid1->insertRow(row);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
      const int index = query->FindColumn(kColumns[c].field);
      // A field absent from the result gives a blank cell instead of an error.
      const std::string text = index < 0 ? std::string() : query->Value(index).AsString();
      // The table takes ownership of the item, so nothing here deletes it.
      cxGrid1->setItem(row, c, new QTableWidgetItem(QString::fromStdString(text)));
    }
  }
  Rodape->setText(QString::fromStdString("Total:" + FormatFloat(",0", RowCount())));
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
  data::Query inconsistencias(&database_);
  // Selects without the shortened descricao alias, so the report works from the table's own
  // columns.
  inconsistencias.SQL.Add(
      "select i.* from kapro_fis.inconsistencia_contabilizacao i order by i.data, i.especie");
  inconsistencias.Open();
  // The logo is passed as a callable that uses this dialog's connection, so it must not be called
  // after the dialog is gone.
  ImprimeInconsistenciasContabeis(inconsistencias, sEmpresaContabil, sPeriodoContabil,
                                  [this] { return LogotipoEmpresa(database_); });
}

int TF_ProcessarContabilizacaoInconsistencia::RowCount() const {
  return cxGrid1->rowCount();
}

}  // namespace kapro
