#pragma once
// "Remessa por Conta e Ordem": the page of the load-list detail form where the access key of
// each acquirer sale invoice is typed and the remittance closed or its closing undone.
#include <QWidget>

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_RemessaContaOrdem : public QWidget {
 public:
  TF_RemessaContaOrdem(db::Connection& conn, QWidget* parent);
  ~TF_RemessaContaOrdem() override;

  data::Query Q_NotaVendaAdquirente;
  data::UpdateSQL UpNotaVendaAdquirente;
  data::DataSource DS_NotaVendaAdquirente{&Q_NotaVendaAdquirente};
  ui::DBGrid* view_NotaVendaAdquirente;
  ui::Button* b_FecharRemessa;

  // The page is wanted when the load list has orders that need a key.
  static bool Visivel(db::Connection& conn, double romaneio);
  // Creates the missing rows while the remittance is open, lists them and sets the button.
  void Abre(double romaneio);
  // "Fechar" closes the remittance, "Desfazer Fechar" undoes the closing.
  void b_FecharRemessaClick();
  void AtualizaBotaoRemessa();

 private:
  db::Connection& conn_;
  double romaneio_ = 0;
};

}  // namespace kapro
