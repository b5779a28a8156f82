#pragma once
// "Emissão de Manifesto Carga": the cargo manifests of a company by situation, each grouping the
// outgoing invoices carried under one freight bill, with its detail "Manifesto Carga Detalhe"
// (the manifest, its freight bill and the invoices taken over from the bill).
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "framework/reports/C_EntryGrid.h"
#include "freight/caixa_empresas.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/print/text_printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro::frete {

class TF_Fretes_CTRC;
class TF_ManifestoCarga;

class TF_ManifestoCargaDetalhe : public TF_DetailGrid2 {
 public:
  TF_ManifestoCargaDetalhe(db::Connection& conn, TF_ManifestoCarga& lista, QWidget* owner);
  ~TF_ManifestoCargaDetalhe() override;

  ui::DBEdit *DBEditNumero, *DBEditData, *DBEditFrete;
  ui::DBMemo* DBMemoObservacao;
  ui::SpeedButton *b_Frete, *b_Notas, *B_ExcluiItem;
  ui::DBGrid* DBGrid1;
  data::Query Q_ManifestoCargaItem;
  data::UpdateSQL upd_Item;
  data::DataSource DS_Item{&Q_ManifestoCargaItem};
  // The NOTAS_MANIFESTO of the freight bill last looked up.
  std::string notas;
  // The manifest the list deletes: its items go in the deletion's transaction.
  Variant excluindo;

  void FormCreate() override;
  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;
  void AbreItens();
  void DBEditFreteExit();
  void b_FreteClick();
  // Takes over the invoices of the manifest's freight bill (button or F8).
  void b_NotasClick();
  void B_ExcluiItemClick();

 private:
  TF_ManifestoCarga& lista_;
  db::Connection& conn_;
};

class TF_ManifestoCarga : public TF_EntryGrid2 {
 public:
  // `fretes` is the freight bill list that started the manifest, when one did.
  TF_ManifestoCarga(db::Connection& conn, TF_Fretes_CTRC* fretes = nullptr,
                    QWidget* owner = nullptr);
  ~TF_ManifestoCarga() override;

  ui::SpeedButton *B_Cancelar, *B_Liberar;
  ui::ComboBox* cbEmpresa;
  ui::CheckBox *cbGeradas, *cbImpressos, *cbCancelados;
  ui::DBGrid* DBGrid1;
  data::Query Q_ManifestoCarga, Q_Empresa, Q_Relatorio;
  data::UpdateSQL upd_Manifesto;
  data::DataSource DS_ManifestoCarga{&Q_ManifestoCarga};
  print::TextPrinter RDprint1;
  // 1 while the freight bill list drives the form.
  int frete = 0;
  TF_ManifestoCargaDetalhe* F_ManifestoCargaDetalhe = nullptr;

  double EmpresaSelecionada() const;
  void SelecionaEmpresa(double empresa);
  void CarregaEmpresas();
  void FormShow() override;
  void Atualizar();
  void AtualizaBotoes();
  void B_NovoClick();
  void B_AlteraClick() override;
  void B_ExcluiClick() override;
  void B_PrintClick() override;
  void B_CancelarClick();
  void B_LiberarClick();

 private:
  db::Connection& conn_;
  TF_Fretes_CTRC* fretes_;
  CaixaEmpresas empresas_;
};

// The freight bill list's "&Manifesto": a new manifest for its current bill.
void NovoManifestoDoFrete(TF_Fretes_CTRC& fretes);

// Links the form into a library, so the host's "abrir" finds it.
void VinculaManifestoCarga();

}  // namespace kapro::frete
