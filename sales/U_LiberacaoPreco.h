#pragma once
// Stand-in of the price release list (its forms belong to the price releases' own work): it
// holds the release the order form asks for, a new one prefilled from the order's item or the
// change of a release found for it, and shows what it was handed.
#include <optional>
#include <string>

#include "framework/forms/C_Dialog_Form7.h"
#include "platform/ui/controls.h"

namespace kapro {

// The release request of the order form.
struct TLiberacaoTelaPedido {
  double CODIGO_CLIENTE = 0, CODIGO_EMPRESA = 0, CODIGO_REPRESENTANTE = 0;
  double SEQUENCIAL_TABELA_PRECO = 0;
  std::string NUMERO_TABELA, CODIGO_PRODUTO, DATA;
  double PRECO_ANTERIOR = 0, PRECO_LIBERADO = 0, COMISSAO = 0, ALTERA_COMISSAO = 0;
  double PRECO_CUSTO_ANTERIOR = 0, PRECO_CUSTO_LIBERADO = 0, ALTERA_PRECO_CUSTO = 0;
  double VENDA_LIBERADA = 0, LIBERADO_PRECO_FORA_ALCADA = 0, PESO_MINIMO_LIBERACAO = 0;
  double SEQUENCIAL_CONDICAO_PAGAMENTO = 0, CODIGO_CONDICAO_PAGAMENTO = 0;
  double SEQUENCIAL_ITEM_PEDIDO = 0;
};

class TF_LiberacaoPreco : public TCF_Dialog_Form7 {
 public:
  explicit TF_LiberacaoPreco(QWidget* owner = nullptr);
  ~TF_LiberacaoPreco() override { DestroyControls(); }
  // One request while the release runs from the order form; none otherwise.
  std::optional<TLiberacaoTelaPedido> vLiberacaoTelaPedido;
  // The release found for the item (0: a new release).
  double IdLiberacao = 0;
  ui::Label* lblPedido;
  // Shows the request: the change of release IdLiberacao, or a new one.
  void Abre();
};

}  // namespace kapro
