#pragma once
// "Liberação de Preço": the price releases of one company, newest first. Its data set is the
// release being saved wherever it is saved from: a new release takes the company, the day and
// the user, and every post runs the release checks. The order form keeps one hidden instance
// and releases an item's price through it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/reports/C_EntryGrid.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

// The release request of the order form: entity codes of customer and representative, the
// order's table, product, prices and flags.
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

class TF_LiberacaoPrecoDetalhe;

class TF_LiberacaoPreco : public TF_EntryGrid5 {
 public:
  explicit TF_LiberacaoPreco(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_LiberacaoPreco() override;

  data::Query Q_MainTable, Q_Empresa, Q_Parametros;
  data::UpdateSQL UPD_MainTable;
  data::DataSource DS_MainTable{&Q_MainTable};
  ui::ComboBox* DBLookupComboBox1;
  ui::DBGrid* DBGrid1;
  ui::SpeedButton* SpeedButton1;

  // One request while the release runs from the order form; none otherwise.
  std::optional<TLiberacaoTelaPedido> vLiberacaoTelaPedido;
  // The release found for the item (0: a new release).
  double IdLiberacao = 0;
  // Shows the detail form on the request: the release IdLiberacao takes the released price, or
  // a new release is made from the request. A refused or abandoned save leaves nothing written.
  void Abre();

  void FormShow() override;
  void B_LocalizaClick() override;
  // New, change (also the grid's double click) and delete, by the sender: the detail form on
  // the list's data set.
  void B_NovoClick(QObject* sender);
  void B_ExcluiClick() override;
  std::unique_ptr<TF_LiberacaoPrecoDetalhe> F_LiberacaoPrecoDetalhe;
  void DBLookupComboBox1CloseUp();
  // "Planilha de Liberação": the sheet, then the list read again.
  void SpeedButton1Click();
  // The company of the box.
  double Empresa() const;

 private:
  // A new release takes customer, representative, table and condition of the company's newest
  // release on a table not cancelled.
  void CopiaUltima();
  // The release checks on the record being posted; a refusal shows its box and cancels.
  void ValidaRegistro();
  // Runs the change (a post or a delete) and writes it in a transaction of its own; a failure
  // drops the change.
  void Grava(const std::function<void()>& mudanca);
  db::Connection& conn_;
  std::vector<double> empresas_;
};

// Keeps the list registered in a library that links this folder.
void VinculaFormsLiberacaoPreco();

}  // namespace kapro
