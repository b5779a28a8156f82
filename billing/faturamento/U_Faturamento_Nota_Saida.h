#pragma once
// "Detalhes Nota Fiscal": one outgoing invoice of the billed-invoice list, its header (the list's
// current row), items (through the item dialog), volumes, transport, totals, discounts, taxes and
// receivable titles. Invoices of ordinary load lists, and of distributions already distributed,
// keep their items, discounts, number, dates, order, customer, category and freight.
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"

namespace kapro::faturamento {

class TF_Faturamento_Nota_Saida_Item;
class TF_Nota_Faturada;

class TF_Faturamento_Nota_Saida : public TF_DetailGrid2 {
 public:
  // `nota` the list's invoice data set; `lista` the billed-invoice list (its load list, its
  // distributed batches and its totals), null when the form runs on its own.
  TF_Faturamento_Nota_Saida(db::Connection& conn, data::DataSet& nota,
                            TF_Nota_Faturada* lista = nullptr, QWidget* owner = nullptr);
  ~TF_Faturamento_Nota_Saida() override;

  // Header.
  ui::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit11, *RadiveDBDateTimeEdit1,
      *RadiveDBDateTimeEdit2, *DBEdit15, *DBEdit16, *DBEdit17;
  ui::SpeedButton *b_pedido, *b_cliente, *b_categoria;
  ui::DBText *DBText2, *DBText9;
  ui::Label *Label35, *Label36;
  ui::Panel* Panel1;
  ui::PageControl* PageControl1;
  // Items.
  ui::DBGrid* DBGrid1;
  ui::Panel* Panel4;
  ui::SpeedButton *B_Adiciona, *B_Modifica, *B_Exclui;
  ui::DBEdit *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10;
  ui::DBMemo *DBMemoCorpo, *DBMemoObservacoes;
  ui::Label* lblTotalItens;
  // Transport.
  ui::DBEdit *DBEdit12, *DBEdit13, *DBEdit14;
  ui::SpeedButton* b_transportadora;
  ui::DBText* DBText3;
  ui::DBRadioGroup* RadiveDBRadioGroup1;
  // Values.
  ui::Label *lblProdutos, *lblDescontos, *lblTotal, *lblNatureza;
  ui::DBGrid *DBGrid3, *DBGrid2;
  ui::Panel* Panel5;
  ui::SpeedButton *b_adiciona_desconto, *b_modifica_desconto, *b_exclui_desconto, *b_gerar;
  // Titles.
  ui::Edit *Edit1, *Edit2, *Edit3;
  ui::SpeedButton *b_especie_cobranca, *b_agente, *b_condicao, *b_GerarTitulo, *b_adicionartitulo,
      *b_modificartitulo;
  ui::Label *Label24, *Label25, *Label27;
  ui::DBGrid* DBGrid4;
  ui::PopupMenu* PopupMenu2;
  ui::MenuItem *Adiciona1, *Modifica1, *Exclui1, *Exclui2, *GerarTtulos1, *MenuItem1, *MenuItem2;

  data::Query Q_Item_Saida, Q_Desconto_Nota, Q_Tributacao_Saida, Q_Titulos;
  data::UpdateSQL Upd_Item_Saida;
  data::DataSource DS_Nota, DS_Item_Saida{&Q_Item_Saida}, DS_Desconto_Nota{&Q_Desconto_Nota},
      DS_Tributacao_Saida{&Q_Tributacao_Saida}, DS_Titulos{&Q_Titulos};
  TF_Faturamento_Nota_Saida_Item* F_Faturamento_Nota_Saida_Item;

  std::string Log_KAPRO, numero_pedido;
  double item_saida = 0;
  int plano_contas_unificado = 0;

  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;
  // Products, discounts and total of the invoice into its row (stored with it).
  void Atualiza_Totais();
  void DesabilitaAlteracoes();
  void B_AdicionaClick();
  void B_ModificaClick();
  void B_ExcluiClick();
  void Q_Item_SaidaAfterInsert();
  // Refuses (aborts) an item whose product has no ICMS group for the invoice.
  void Q_Item_SaidaBeforePost();
  // The batches a deleted item of a distribution had taken are free again.
  void Q_Item_SaidaAfterDelete();
  void b_exclui_descontoClick();
  void b_gerarClick();
  void b_pedidoClick();
  // An order number of the load list (FRIG/SOAP) fills the order and its category and locks the
  // category; an unknown one clears them and unlocks it.
  void DBEdit4Exit();
  void b_clienteClick();
  void DBEdit5Exit();
  // The category chosen, then an item added at once.
  void b_categoriaClick();
  void DBEdit11Exit();
  void b_transportadoraClick();
  void DBEdit12Exit();
  void b_especie_cobrancaClick();
  void Edit1Exit();
  void b_agenteClick();
  void Edit2Exit();
  void b_condicaoClick();
  void Edit3Exit();
  void b_GerarTituloClick();
  // A title of the invoice typed in the receivable titles' detail form (customer, company,
  // origin, collection species, agent and date preset; value and number too for FRIG/SOAP).
  void b_adicionartituloClick();
  // The current title changed in the receivable titles' detail form.
  void b_modificartituloClick();

 private:
  bool Frig();
  bool ClienteBloqueado();
  void EditaNota();
  // The totals shown; with `naNota` also written to the invoice row.
  void Totais(bool naNota);
  std::string Metodo();
  std::string LinhaItem(const std::string& acao);
  // The invoice row in insert or edit saved and put back in edit.
  void GravaNota();
  void AbreTitulos();
  void TravaGeracaoTitulos();
  // The agent and the collection species typed (a refusal shown and the edit focused if not).
  bool AgenteEEspeciePreenchidos();
  // Under METODO_B the invoice's weights from its items again, and the list reread on it.
  void CalculaPesoB();
  // Column `coluna` of the row chosen in the search over `sql` (`valor` bound to its
  // `parametro` when given), `edit` focused first; Null when cancelled.
  Variant Pesquisa(ui::Edit* edit, const std::string& sql, int coluna = 2,
                   const char* parametro = nullptr, const Variant& valor = Variant::Null());

  db::Connection& conn_;
  data::DataSet& nota_;
  TF_Nota_Faturada* lista_;
};

}  // namespace kapro::faturamento
