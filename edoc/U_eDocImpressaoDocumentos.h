#pragma once
// "Impressão de Documentos" of the CT-e under list key 16: the carriage-service contracts and
// the carriers' declarations (document templates, each read from list key 17 holding its CT-e
// alone), then the freight letters and the trip fuel orders of the manager that opened it.
#include <string>

#include "framework/reports/C_Print_Form5.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "servicos/modelos_documento.h"

namespace kapro {

class TF_eDoc;

class TF_eDocImpressaoDocumentos : public TF_Print_Form5 {
 public:
  TF_eDocImpressaoDocumentos(db::Connection& conn, TF_eDoc& gerenciador, QWidget* owner = nullptr);
  ~TF_eDocImpressaoDocumentos() override;

  ui::CheckBox *chkContrato, *chkDeclaracao, *chkCartaFrete, *chkAbastecimento;
  // One row per document the CT-e of key 16 can print: TIPO "CO", "DE", "CA" or "AB" (the
  // template's file is read when it prints).
  data::Query ppQ_Reports;
  int cont = 0;  // template documents of the current command

  // The document list reopened; a box enabled and ticked per kind it lists.
  void FormShow();
  // Preview (B_Visualiza) or print (B_Imprime) of the ticked kinds.
  void B_VisualizaClick(QObject* comando);

 private:
  void Modelo(QObject* comando);
  void Texto(QObject* comando, double id);

  db::Connection& conn_;
  TF_eDoc& gerenciador_;
  servicos::MotorModelos motor_;
};

}  // namespace kapro
