#pragma once
// The two forms of a standalone item's export references, both "Detalhes Serviços Exportação":
// one inbound invoice of an indirect export and one remittance invoice of a lot formation, each
// with its R.E. number and exported quantity, typed in the item form's own data sets.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro::avulsa {

class TF_Nota_Avulsa_Detalhe_Item;

// One inbound invoice the item's goods were bought from for export.
class TF_Nota_Avulsa_Detalhe_item_exportacao : public TF_DetailGrid5 {
 public:
  TF_Nota_Avulsa_Detalhe_item_exportacao(db::Connection& conn, TF_Nota_Avulsa_Detalhe_Item& item);
  ~TF_Nota_Avulsa_Detalhe_item_exportacao() override { DestroyControls(); }

  ui::DBEdit *DBEditRE, *DBEditnota, *DBEditqtd;
  ui::SpeedButton* btnNE;

  // The inbound invoices still able to supply the item; the chosen one checked at once.
  void btnNEClick();
  // The typed inbound invoice must exist with a balance left; its number, date, series and
  // supplier come along. Nothing while the key is empty.
  void DBEditnotaExit();

 private:
  db::Connection& conn_;
  TF_Nota_Avulsa_Detalhe_Item& item_;
};

// One remittance for lot formation whose lot the item exports from.
class TF_NotaAvulsaDetalheItemExportacaoRemessa : public TF_DetailGrid5 {
 public:
  TF_NotaAvulsaDetalheItemExportacaoRemessa(db::Connection& conn,
                                            TF_Nota_Avulsa_Detalhe_Item& item);
  ~TF_NotaAvulsaDetalheItemExportacaoRemessa() override { DestroyControls(); }

  // The reference's remittance when the form was shown (0 for a new reference).
  double vOldSequencialNotaSaida = 0;
  ui::DBEdit *DBEditRE, *DBEditnota, *DBEditqtd;
  ui::SpeedButton* btnNE;

  void FormShow() override;
  // The remittances with a lot balance of the item's material; the chosen one checked at once.
  void btnNEClick();
  // An emptied key clears what the reference shows of its remittance; the key it had when the
  // form opened is left alone; another must pass the search's conditions.
  void DBEditnotaExit();

 private:
  db::Connection& conn_;
  TF_Nota_Avulsa_Detalhe_Item& item_;
};

}  // namespace kapro::avulsa
