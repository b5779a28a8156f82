#pragma once
// "Detalhes Item Entrada": one item line of an inbound invoice, edited on the invoice form's
// item query: material, quantities, values and average cost, the entry-tax rules, and the
// taxes by tab (ICMS, monophasic ICMS, ICMS ST, IPI, PIS/COFINS, ISS, IVA, DIFAL, withholding)
// with their manual releases, and the import data.
#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Item_Novo : public TF_DetailGrid2 {
 public:
  // `item` is the invoice form's item source, `nota` the list's header row.
  TF_Nota_Entrada_Detalhe_Item_Novo(db::Connection& conn, data::DataSource& item,
                                    data::DataSet& nota, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Item_Novo() override { DestroyControls(); }

  void FormShow() override;
  // Material entry: the material's data and, when they apply, the entry-tax rules.
  void DBEdit1Exit();
  // The value edits' exit: values, average cost and every tax recomputed.
  void RecalculaTudo();
  // The tax edits' exit: the taxes recomputed with the releases as they stand.
  void RecalculaImpostos();
  void btnCalculoDifalClick();
  // Locks or unlocks the value edit of each release box.
  void AplicaLiberacoes();

  ui::PageControl *PageControl4, *PageControl1;
  ui::TabSheet *tbICMS, *tbMonofasico, *tbICMSST, *tbIPI, *tbPisCofins, *tbISS, *tbIVA, *tbDifal,
      *tbPrevidencia, *tbImportacao;
  ui::DBEdit *DBEdit1, *DBEdit13, *DBEdit3, *DBEdit12, *DBEdit17, *DBEdit14, *DBEdit15, *DBEdit46;
  ui::Button* btnCalculoDifal;
  // The tab of PageControl4 brought to the front at show (-1: none).
  int PaginaImposto = -1;

 private:
  db::Connection& conn_;
  data::DataSource& ds_;
  data::DataSet& nota_;
  bool executaVerificaSituacao = false;
};

}  // namespace kapro
