#pragma once
// "Lista de Cortes de Produtos": the customer's pending cuts, recovered into the current order
// or discarded, and the cuts already discarded.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/forms/C_Single_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_DigitacaoPedidoListaCortesProdutos : public TCF_Single_Form7 {
 public:
  // The refusal of the customer's credit for a recovery worth `pendente`, or none.
  using GateCredito = std::function<std::optional<std::string>(double pendente)>;
  // `cliente` and `pedido`: CODIGO_CLIENTE and SEQUENCIAL_PEDIDO of the order the form serves.
  TF_DigitacaoPedidoListaCortesProdutos(db::Connection& conn, const Variant& cliente,
                                        const Variant& pedido, GateCredito credito, QWidget* owner);
  ~TF_DigitacaoPedidoListaCortesProdutos() override;

  ui::SpeedButton* btnRecuperar;
  ui::SpeedButton* btnDescartar;
  ui::MenuItem* Recuperar1;
  ui::MenuItem* Descartar1;
  ui::RadioGroup* rdgTipoFiltro;
  ui::PageControl* PageControl1;
  ui::TabSheet* tbsPendentes;
  ui::TabSheet* tbsDescartados;
  ui::CxGrid* grdPendentes;
  ui::CxGrid* grdDescartados;
  ui::Button* btnSelecionarTodos;
  ui::Button* btnDesmarcarTodos;
  ui::Button* btnInverterSelecao;
  data::MemTable Q_Pendentes;
  data::MemTable Q_Descartados;
  data::DataSource DS_Pendentes{&Q_Pendentes};
  data::DataSource DS_Descartados{&Q_Descartados};

  void FormShow();
  void AbreListas();
  void btnRecuperarClick();
  void btnDescartarClick();
  // 1 selects, 0 clears, -1 flips the rows the grid shows.
  void Seleciona(int marca);

 private:
  // The selected rows' items; `comEstoque`: only those with stock units and weight, their
  // values summed into `valor`.
  std::vector<Variant> Selecionados(bool comEstoque, double* valor);
  db::Connection& conn_;
  Variant cliente_, pedido_;
  GateCredito credito_;
};

}  // namespace kapro
