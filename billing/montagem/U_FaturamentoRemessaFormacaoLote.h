#pragma once
// "Remessa Formação Lote": the page of the load-list detail form listing the ties of its export
// orders' items to batch-formation NF-e, and the dialog that adds them (an order of the load
// list, a batch NF-e found or typed, each item's exported quantity and its RE).
#include <QWidget>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_FaturamentoRemessaFormacaoLote : public TF_Single_Form5 {
 public:
  TF_FaturamentoRemessaFormacaoLote(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_FaturamentoRemessaFormacaoLote() override;

  double FSequencialRomaneio = 0;
  double FSequencialPedido = 0, FSequencialPedidoOLD = 0;
  double FIDNotaFiscal = 0, FIDNotaFiscalOld = 0, FNumeroNFe = 0, FNumeroNFeOld = 0;

  ui::Label *txtRomaneio, *txtPedido, *txtNFeLote;
  ui::Edit *edtPedido, *edtNFeLote, *edtNumeroRE;
  ui::SpeedButton *btnPedido, *btnNFeLote, *B_Confirmar;
  ui::Panel* pnlAguarde;
  ui::DBGrid* grdItens;
  data::Query Q_Itens;
  data::UpdateSQL Upd_Itens;
  data::DataSource DS_Itens{&Q_Itens};

  void FormShow() override;
  void btnPedidoClick();
  void edtPedidoExit();
  void btnNFeLoteClick();
  void edtNFeLoteEnter();
  void edtNFeLoteExit();
  void edtNumeroREExit();
  void B_ConfirmarClick();

 private:
  double Valor(const ui::Edit* edit) const;
  db::Connection& conn_;
};

class TF_RemessaFormacaoLote : public QWidget {
 public:
  TF_RemessaFormacaoLote(db::Connection& conn, QWidget* parent);
  ~TF_RemessaFormacaoLote() override;

  data::Query Q_ItemPedidoExportacao;
  data::UpdateSQL Upd_ItemPedidoExportacao;
  data::DataSource DS_ItemPedidoExportacao{&Q_ItemPedidoExportacao};
  ui::DBGrid* grdRemessaFormacao;
  ui::SpeedButton *btnInserirRemessaFormacaoLote, *btnExcluirRemessaFormacaoLote;

  // The page is shown when the load list has an order that sells from a formed batch.
  static bool Visivel(db::Connection& conn, double romaneio);
  void Abre(double romaneio);
  void btnInserirRemessaFormacaoLoteClick();
  void btnExcluirRemessaFormacaoLoteClick();

 private:
  db::Connection& conn_;
  double romaneio_ = 0;
};

}  // namespace kapro
