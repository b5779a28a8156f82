#pragma once
// "Exportação de Produtos Expedidos": moves shipped label boxes from the items of one sales order
// to those of another and back, each order in this database or in the linked one. The NF-e
// cancellation dialogs open it to hand a cancelled invoice's boxes to the order replacing it (by
// itself when the origin has neither composed nor similar products) and to move them back; the
// goods-return wizard opens it for the order generated for a return.
#include <memory>
#include <string>
#include <vector>

#include "sales/expedidos/transferencia_caixas.h"
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_ExportacaoProdutosExpedidos : public TF_Single_Form {
 public:
  explicit TF_ExportacaoProdutosExpedidos(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_ExportacaoProdutosExpedidos() override;

  ui::Panel *Panel3, *Panel4, *Panel5;
  ui::Edit *nedtPedOrigem, *Edt_ItemOrigem, *nedtPedDestino, *Edt_ItemDestino;
  ui::SpeedButton *btnPsqPedOrigem, *b_item_origem, *btnPsqPedDestino, *b_item_destino;
  ui::Label *lblPedidoOrigem, *lb_ItemOrigem, *lblPedidoDestino, *Lb_ItemDestino;
  ui::SpeedButton *btnOrigemDestino, *btnOrigemDestinoTodos, *btnDestinoOrigem,
      *btnDestinoOrigemTodos;
  ui::DBGrid *cxGridOrigem, *cxGridDestino;
  data::MemTable Q_Origem, Q_Destino;
  data::DataSource DS_Origem{&Q_Origem}, DS_Destino{&Q_Destino};

  double pedidoOrigemAntigo = 0, pedidoDestinoAntigo = 0;
  std::string link_PedidoOrigem, link_PedidoDestino;
  double nSeqItemPedidoOrigem = 0, nSeqItemPedidoDestino = 0;
  int nTodos = 0;
  bool vSimilarComposicao = true;
  bool vDesfazerTransferenciaPedido = false;
  bool executandoDevolucao = false;
  bool executandoCancelamentoNFe = false;
  bool vFinalizadaTransferencia = false;

  // Cancellation mode: the two orders set, and the form shown unless an undo runs.
  void SetarPedidoOrigemDestino(double AOrigem, double ADestino);
  // Moves ADestino's boxes back to AOrigem without showing the form; false when boxes had to
  // be moved product by product and some are still on ADestino.
  bool DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino);

  void FormShow() override;
  void FormClose();
  // Exits of the edits: false when refused (the focus is back in the edit).
  bool nedtPedOrigemExit();
  bool nedtPedDestinoExit();
  bool Edt_ItemOrigemExit();
  bool Edt_ItemDestinoExit();
  void btnPsqPedOrigemClick();
  void btnPsqPedDestinoClick();
  void b_item_origemClick();
  void b_item_destinoClick();
  void btnOrigemDestinoClick();
  void btnOrigemDestinoTodosClick();
  void btnDestinoOrigemClick();
  void btnDestinoOrigemTodosClick();

 private:
  bool PedidoExit(bool destino);
  bool ItemExit(bool destino);
  void PesquisaPedido(bool destino);
  void PesquisaItem(bool destino);
  void AtualizaBotoesTransferencia();
  void AbreLista(bool destino, expedidos::Base base, double pedido, double codigo);
  // Moves the selected (or all) boxes of one grid to the other side's order.
  void TransferirCaixas(bool paraDestino, bool todos);
  bool Confirma(bool todos);
  void Recusa(ui::Edit* edit, const std::string& texto);
  db::Connection& conn_;
  expedidos::Bases bases_;
};

}  // namespace kapro
