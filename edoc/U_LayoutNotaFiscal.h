#pragma once
// "Layout Nota Fiscal": the paper-form invoice layouts (KAPRO_FIS.LAYOUT_NOTA_FISCAL) with their
// detail "Detalhes Layout Nota Fiscal", which edits a layout's description and opens the layout
// text in the editor "Gerador de Relatórios". A layout is the stored layout text the print
// panel reads through the pipelines "NotaFiscal" and "ItemNota".
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "framework/reports/C_EntryGrid.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/print/row_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_LayoutNotaFiscal;

// The editor of one layout's text; closing it after a change asks whether to save.
class TF_LayoutDesigner : public TF_Global_Form {
 public:
  explicit TF_LayoutDesigner(QWidget* owner = nullptr);
  ~TF_LayoutDesigner() override;
  ui::Memo* Texto;
  bool Salvar = false;  // the user chose to save when it closed
  void FormClose(ui::CloseAction& action);
};

class TF_LayoutNotaFiscalDetalhe : public TF_DetailGrid5 {
 public:
  TF_LayoutNotaFiscalDetalhe(db::Connection& conn, TF_LayoutNotaFiscal& lista, QWidget* owner);
  ~TF_LayoutNotaFiscalDetalhe() override;

  ui::DBEdit *DBEditCodigo, *DBEditDescricao;
  ui::Button* B_AbrirArquivo;
  // The value-added-tax withholding receipt a layout prints through the pipeline
  // "Imprime_Comprovante_Retencao" (parameter ID_RELACIONAMENTO_RETENCAO_IVA): the receipt, its
  // supplier, the titles it covers, the total withheld in Spanish words, the company's rates
  // and receipt layout and the currency's symbol.
  data::Query Q_Imprime_Comprovante_Retencao;
  data::DataSource DS_Imprime_Comprovante_Retencao{&Q_Imprime_Comprovante_Retencao};
  print::DataSetRows RBpp_Imprime_Comprovante_Retencao{Q_Imprime_Comprovante_Retencao};

  // Saves a pending insert or change (and edits again), refuses an empty description, then
  // opens the editor on the row's layout.
  void B_AbrirArquivoClick();
  // The editor on the current row's layout; a save writes only LAYOUT of that row.
  void DesignReport();

 private:
  db::Connection& conn_;
  TF_LayoutNotaFiscal& lista_;
};

class TF_LayoutNotaFiscal : public TF_EntryGrid5 {
 public:
  explicit TF_LayoutNotaFiscal(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_LayoutNotaFiscal() override;

  data::Query MainQuery;
  data::UpdateSQL Upd_MainQuery;
  data::DataSource DS_MainQuery{&MainQuery};
  ui::DBGrid* DBGrid1;
  TF_LayoutNotaFiscalDetalhe* F_LayoutNotaFiscalDetalhe = nullptr;

  void FormShow() override;
  void B_NovoClick();
  void B_AlteraClick() override;
  void B_ExcluiClick() override;

  // The paper forms of the user's printer (else the system's default): form `FormName` of
  // `ax` x `ay` centimetres defined and selected; `FormName` made the printer's default.
  void SetCustomForm(const std::string& FormName, int ax, int ay);
  void SetFormToPrinter(const std::string& FormName);

 private:
  db::Connection& conn_;
};

// Keeps the screens (and their "abrir" entry) in a library that names nothing else of them.
void LigaLayoutNotaFiscal();

}  // namespace kapro
