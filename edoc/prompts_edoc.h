#pragma once
// The small prompts of the e-document managers: which delivery-receipt prints to make, the
// NFS-e key the city hall did not return, and the next invoice number before a printed series
// goes on.
#include <string>

#include "framework/forms/C_Filter.h"
#include "framework/reports/C_Print_Form5.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_eDoc_Impressao_Comprovantes : public TF_Print_Form5 {
 public:
  explicit TF_eDoc_Impressao_Comprovantes(QWidget* owner = nullptr);
  ~TF_eDoc_Impressao_Comprovantes() override;

  ui::CheckBox* cbxComprovanteEntrega;
  ui::CheckBox* cbxRelacaoCanhotos;
  bool vVisualiza = false;

  void FormShow();
  // Closes with OK when a box is ticked; `visualiza` chooses the preview over the printer.
  void Confirma(bool visualiza);
};

// The key goes into the NFS-e service's own table TspdNFSe: a database file attached to the
// connection (setting KAPRO_EDOC_NFSE_BANCO / NfseBanco of [eDoc]) or, on the server back end,
// the schema that setting names (EDOCNFSE when empty).
class TF_eDocSetaChaveNFSe : public TFilter {
 public:
  explicit TF_eDocSetaChaveNFSe(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_eDocSetaChaveNFSe() override;

  ui::Edit* edNFSe;
  ui::Edit* edChave;

  void B_OKClick() override;

 private:
  db::Connection& conn_;
};

// The NFS-e service's table as the statements name it, the database attached when needed.
std::string TabelaNFSe(db::Connection& conn);

class TF_eDocValidaNumeroNota : public TFilter5 {
 public:
  explicit TF_eDocValidaNumeroNota(QWidget* owner = nullptr);
  ~TF_eDocValidaNumeroNota() override;

  double v_numero_nota = 0;
  ui::Edit* Edit1;

  void SpeedButton2Click() override;
};

}  // namespace kapro
