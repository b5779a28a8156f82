#pragma once
// The goods-return screen "Devolução de Produtos" and its wizard's step "&Baixa Título" stand
// here, until the standalone-invoice and goods-return forms are built, for what the settlement
// and bank-instruction forms read of them: the return's kind and scope, the weight-loss box,
// the returned order, whether it is grouped, the return's key, the totals of its items, the
// instruction codes of the parameters, the titles' instruction query and the pending titles'
// query.
#include <string>

#include "framework/forms/C_Form.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

// The totals of the returned items (Q_WorkItemPedido).
struct TotaisDevolucao {
  double TOTAL_GERAL = 0, TOTAL_DESCONTO = 0, TOTAL_DESCONTO_2 = 0, TOTAL_VALOR_ICMS_ST = 0,
         DESCONTO_SOBREPRECO = 0;
};

// The instruction codes of the return parameters (Q_Parametros).
struct ParametrosDevolucao {
  double codigo_instrucao_integral = 0, codigo_instrucao_parcial = 0, CLASSIFICACAO_SEM_ENVIO = 0,
         CODIGO_BONIFICACAO = 0, devolucao_outra_venda_s_envio = 0;
};

// The open titles of the view with their fine, interest and updated value at :DATA_BASE, of
// the companies the user may see (0 in :EMPRESA or :LOCAL: every company); the settlement
// form adds its client and month.
extern const char* const kSqlTitulosPendentes;
// The open titles of the returned order (:SEQUENCIAL_PEDIDO) with the columns of the
// instruction form's title list; the text ends inside its WHERE clause.
extern const char* const kSqlInstrucaoTitulo;

class TF_DevolucaoMercadoria : public TF_Single_Form {
 public:
  TF_DevolucaoMercadoria(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_DevolucaoMercadoria() override;

  ui::RadioGroup* RadiveRadioGroup1;  // kind of return, items 0 to 8
  ui::RadioGroup* RadiveRadioGroup2;  // 0 "Parcial", 1 "Integral"
  ui::CheckBox* CheckBox1;            // "Quebra de Peso"
  ui::Edit* Edit_Cliente;
  ui::Edit* Edit_Pedido;
  ui::Edit* DBLookupComboBox1;  // the return's company
  ui::SpeedButton* B_BaixaTitulo;
  ui::SpeedButton* B_ExcluiItem;  // removes the current returned item

  std::string Q_InstrucaoTitulo = kSqlInstrucaoTitulo;
  std::string composicao_comissao;  // COMPOSICAO of the agent's commission type (Q_Representante)
  std::string Q_TitulosPendentes = kSqlTitulosPendentes;
  TotaisDevolucao Q_WorkItemPedido;
  ParametrosDevolucao Q_Parametros;
  bool pedido_agrupado = false;
  double id_devolucao_pedido = 0;

  // What the goods-return wizard reads: the returned items (SEQUENCIAL_PRODUTO, QUANTIDADE,
  // DESCONTO; Q_WorkItemPedido keeps their totals), the returned order and invoice, the
  // return's client, the client and value of a payable title, the returned invoice's load list;
  // and what it writes back.
  data::MemTable Q_ItensDevolvidos;
  double pedido_devolvido = 0, nota_devolvida = 0, codigo_cliente_devolucao = 0,
         cliente_titulo_pagar = 0, valor_devolucao = 0, transportadora_devolucao = 0;
  std::string placa_veiculo_devolucao, numero_lacre_devolucao;
  bool devolucao_concluida = false;
  int assistente_em_uso = 0;

  double Cliente() const;
  double Empresa() const;
  // Deletes the current returned item; the data set is left on the next one.
  void B_ExcluiItemClick();
  // The wizard's step: the settlement form on the return's client, modal.
  void B_BaixaTituloClick();

 private:
  db::Connection& conn_;
};

extern TF_DevolucaoMercadoria* F_DevolucaoMercadoria;

// The settlement form as the wizard opens it on `cliente` (`integral`: a whole-sale return).
void AbreLiquidacaoDevolucao(db::Connection& conn, const std::string& sqlPendentes, double cliente,
                             bool integral, QWidget* owner);

// Keeps these forms in a library that opens them only through the host's "abrir".
void LigaFormsLiquidacao();

}  // namespace kapro
