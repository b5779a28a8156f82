#pragma once
// "Detalhe - Seleção de Pallet" and "Detalhe - Seleção de Caixas": the free pallets or boxes of
// the item's product, marked in a check column and reserved for the order item at once.
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_DigitacaoPedidoDetalheProduto;

class TF_DigitacaoPedidoDetalheReserva : public TF_DetailGrid5 {
 public:
  TF_DigitacaoPedidoDetalheReserva(db::Connection& conn, TF_DigitacaoPedidoDetalheProduto& item,
                                   bool pallets);
  ~TF_DigitacaoPedidoDetalheReserva() override;

  data::Query Q_Selecao;
  data::DataSource DS_Selecao{&Q_Selecao};
  ui::DBGrid* cxGridSelecao;
  ui::Edit* Word_Search;
  ui::SpeedButton *btnPesquisar, *btnSelecionarTodos, *btnDesmarcarTodos;

  // Opens the selection for the product.
  void Abre(const Variant& produto);
  void MarcaTodos(int Valor);
  void Pesquisar();
  // "&Reservar".
  void B_GravaClick() override;
  void FormKeyPress(QWidget*, QChar&) override {}

 private:
  db::Connection& conn_;
  TF_DigitacaoPedidoDetalheProduto& item_;
  bool pallets_;
  Variant produto_;
};

class TF_DigitacaoPedidoDetalheReservaPallet : public TF_DigitacaoPedidoDetalheReserva {
 public:
  TF_DigitacaoPedidoDetalheReservaPallet(db::Connection& conn,
                                         TF_DigitacaoPedidoDetalheProduto& item)
      : TF_DigitacaoPedidoDetalheReserva(conn, item, true) {}
};

class TF_DigitacaoPedidoDetalheReservaCaixa : public TF_DigitacaoPedidoDetalheReserva {
 public:
  TF_DigitacaoPedidoDetalheReservaCaixa(db::Connection& conn,
                                        TF_DigitacaoPedidoDetalheProduto& item)
      : TF_DigitacaoPedidoDetalheReserva(conn, item, false) {}
};

}  // namespace kapro
