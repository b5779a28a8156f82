#pragma once
// "Assistente - Devolução Mercadoria": the steps of a goods return the goods-return form has
// prepared. It records the return and updates the returned order's items, then, by the kind of
// return, hands over to the bank-instruction, settlement, order-entry, shipped-products,
// payable-title and receivable-title forms, and tells the goods-return form how it ended.
#include <array>
#include <string>

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace kapro {
class TF_DevolucaoMercadoria;
}

namespace kapro::avulsa {

// The kinds of return (items of the goods-return form's RadiveRadioGroup1).
enum TipoDevolucao {
  kDevolucao = 0,
  kRefaturamento = 1,
  kInstrucoes = 2,
  kBonificacao = 3,
  kRetornoBonificacao = 4,
  kDevolucaoRejeitada = 5,
  kClassificacao = 6,
  kTituloPagar = 7,
  kAbatimentoOutraVenda = 8,
};

// The return type code the package records for a kind ("Q" for a weight break).
std::string CodigoTipoDevolucao(int tipo, bool quebraPeso);

class TF_DevolucaoMercadoriaAssistente : public ui::Form {
 public:
  explicit TF_DevolucaoMercadoriaAssistente(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_DevolucaoMercadoriaAssistente() override;

  ui::PageControl* PageControl1;
  std::array<ui::TabSheet*, 12> Pagina{};
  // The "&Cancelar" of each page (Pagina6's asks nothing).
  std::array<ui::SpeedButton*, 12> Cancelar{};
  ui::SpeedButton *B_GerarPedido, *SpeedButton1, *SpeedButton2;    // Pagina0
  ui::SpeedButton *B_Instrucao, *SpeedButton5, *SpeedButton3;      // Pagina1
  ui::SpeedButton *SpeedButton6, *SpeedButton9, *SpeedButton7;     // Pagina2
  ui::SpeedButton *B_BaixaTitulo, *SpeedButton12, *SpeedButton10;  // Pagina3
  ui::SpeedButton *b_Pedido, *SpeedButton16, *SpeedButton15;       // Pagina4
  ui::SpeedButton *SpeedButton4, *SpeedButton11, *SpeedButton8;    // Pagina5
  ui::Edit* CurrencyEdit1;                                         // Pagina6: the reason
  ui::Label* Label16;
  ui::SpeedButton *SpeedButton17, *SpeedButton21, *SpeedButton14;
  ui::SpeedButton *SpeedButton20, *SpeedButton19, *SpeedButton18;                  // Pagina7
  ui::SpeedButton *SpeedButton22, *b_ExpManual, *SpeedButton24, *SpeedButton23;    // Pagina8
  ui::SpeedButton *SpeedButton33, *SpeedButton37, *SpeedButton35, *SpeedButton34;  // Pagina9
  ui::Edit* CurrencyEdit2;  // Pagina10: the abatement order
  ui::SpeedButton *SpeedButton38, *SpeedButton40, *SpeedButton39;
  ui::RadioGroup* cxRadioGroup1;  // Pagina11: 0 "Instrução", 1 "Título a Pagar"
  ui::SpeedButton *SpeedButton43, *SpeedButton42;

  std::string tipo_devolucao;
  double sequencial_pedido_abatimento = 0;
  double pedido = 0;  // the order entered for the return
  int v_controla_numeracao_pedido = 0;
  bool atualiza_item = false;
  bool titulo_devolucao = false;
  double gerou_titulo = 0;

  data::Query Q_ValidaPedido, Q_PedidoAgrupado, Q_Verifica_Categoria;
  // The order of the return order entry (one order by :SEQUENCIAL_PEDIDO, cached updates): a new
  // one gets its key and defaults on insert and is checked before it is posted.
  data::Query Q_Pedido;
  data::UpdateSQL UPD_Pedido;
  data::DataSource DS_Pedido{&Q_Pedido};
  void AbrePedido(double sequencialPedido);
  void Q_PedidoAfterInsert();
  void Q_PedidoBeforePost();

  void FormShow();
  int PaginaAtual() const;
  // The goods-return form that drives the wizard, and its kind of return.
  TF_DevolucaoMercadoria& Retorno() const;
  int Tipo() const;

  // Pagina6
  void CurrencyEdit1Exit();
  void SpeedButton17Click();
  void SpeedButton21Click();
  void SpeedButton14Click();
  // Pagina10
  void CurrencyEdit2Exit();
  void SpeedButton38Click();
  // Pagina0
  void B_GerarPedidoClick();
  void SpeedButton2Click();
  // Instructions (Pagina1, Pagina5, Pagina9) and the full-return pages.
  void B_InstrucaoClick();
  void SpeedButton6Click();
  void B_BaixaTituloClick();
  void SpeedButton3Click();
  // Pagina4 and Pagina8
  void b_PedidoClick();
  void SpeedButton15Click();
  void SpeedButton22Click();
  void b_ExpManualClick();
  // Payable and receivable titles.
  void SpeedButton37Click();
  void SpeedButton42Click();
  void SpeedButton20Click();
  // Back from Pagina1, Pagina5 and Pagina9.
  void VoltaInstrucao();
  // "&Cancelar": asks first except on the reason page, undoes the return, empties the returned
  // items and closes.
  void Cancela(bool pergunta);

 private:
  bool Integral() const;
  bool QuebraPeso() const;
  double PedidoAgrupado(const char* coluna, double padrao);
  double RepresentanteDevolvido() const;
  void VaiPara(int pagina);
  void Conclui();
  // The payable-title hand-over: the new title's key, 0 when none was saved.
  double LancaTituloPagar();
  void AoTeclar(ui::Edit* edit, const std::function<void()>& pesquisa,
                const std::function<void()>& confere);

  db::Connection& conn_;
};

// The goods-return form (global F_DevolucaoMercadoria) over a returned order: its client,
// company, invoice, load list, items and the company's instruction codes.
void CarregaDevolucao(db::Connection& conn, TF_DevolucaoMercadoria& retorno, double pedido);

// A wizard owned by `owner` on the database `conn`: the receivable title detail's (its
// DefineAssistenteDevolucao).
QWidget* CriaAssistenteDevolucao(db::Connection* conn, QWidget* owner);

// Keeps these forms in a library that opens them only through the host's "abrir".
void LigaFormsDevolucao();

}  // namespace kapro::avulsa
