#pragma once
// "Digitação Pedido Venda": the sales orders of one company, searched by period, situations and
// one field, coloured by situation; from here orders are created and changed (the order form),
// cancelled, moved to another company, put on load lists and printed.
#include <functional>
#include <string>

#include "framework/reports/C_EntryGrid.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "sales/lista/gravacao_pedido.h"
#include "sales/lista/lista_pedidos.h"

namespace kapro::lista {

class TF_DigitacaoPedido : public TF_EntryGrid5 {
 public:
  explicit TF_DigitacaoPedido(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_DigitacaoPedido() override;

  data::Query Q_MainTable, Q_Empresa, Q_Parametros, Q_VerificaPermissao;
  data::DataSource DS_MainTable{&Q_MainTable};
  ui::ComboBox *ComboEmpresa, *ComboPeriodo, *ComboTipoData, *ComboCampo, *ComboOperador;
  ui::Edit *Data, *DataFinal, *Word_Search;
  // The name of the customer, sales team or sales region typed in Word_Search.
  ui::Label *lbCliente, *lbEquipeVendas, *lbRegiaoVenda;
  // Their look-ups, each shown with its label; a chosen code goes into Word_Search.
  ui::SpeedButton *btnPesquisaCliente, *btnPesqEquipeVendas, *btnPesqRegiaoVenda;
  void btnPesquisaClienteClick();
  void btnPesqEquipeVendasClick();
  void btnPesqRegiaoVendaClick();
  void Word_SearchExit();
  ui::Panel* pnData;
  ui::GroupBox* gbSituacoes;
  ui::CheckBox* cbSituacao[8];  // cbIncompletos ... cbReprovados, in the filter's order
  ui::CheckBox* cbSituacoes;
  // Made-to-order production: the boxes of its four states and of them all, shown where the
  // company produces to order; a state box never leaves the four unticked.
  ui::GroupBox* gbProducaoEncomenda;
  ui::CheckBox* ckbProducao[4];  // Planejamento, Produzindo, Finalizado, Estoque
  ui::CheckBox* ckbProducaoSobEncomenda;
  void ckbProducaoClick(int box);
  // The period and situation controls, disabled while an order or load list number is searched.
  void HabilitaPeriodo();
  ui::DBGrid* grd_Pedido;
  ui::Button *B_Carregamento, *B_Cancela, *B_MoverPedido;
  // The orders to print are the grid's selected rows (the "Imprime" marks).
  ui::Button *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
  ui::CheckBox* cb_somente_aguardando_liberacao;
  // The current order's items under the order grid, with their sums; "Expandir Ítens" shows
  // them and "Retrair Ítens" hides them.
  data::Query Q_ItemPedido;
  data::DataSource DS_ItemPedido{&Q_ItemPedido};
  ui::DBGrid* grd_ItemPedido;
  ui::Button *b_Expandir, *b_Retrair;
  void b_ExpandirClick();
  void b_RetrairClick();
  void AbreItens();
  // The footers: "N Pedidos" with the sums of weight, discount and value of the listed orders;
  // the items' value, quantity, weight and original quantity.
  ui::Label *lblRodapePedido, *lblRodapeItens;
  std::string RodapePedidos();
  std::string RodapeItens();
  // "Exportar para Excel" exports the grid; the hidden cxButton1 stores the situation boxes as
  // the user's preference, restored at show.
  ui::Button *btnExportaExcel, *cxButton1;
  void btnExportaExcelClick();
  void cxButton1Click();
  std::string origem = "CA";
  std::string vFiltro_digitacao_pedido = "R";
  bool ChamadaTelaDetalhe = false;

  void FormShow() override;
  void B_LocalizaClick() override;
  // Why the user may not change the current order ("" when he may).
  std::string RecusaAlteracao();
  void B_AlteraClick() override;
  void B_NovoClick();
  void B_CancelaClick();
  void B_MoverPedidoClick();
  void B_CarregamentoClick();
  void B_PrintClick() override;
  void B_Pesquisa_PrincipalClick();
  // The company chosen in ComboEmpresa.
  double Empresa() const;
  // Chooses that company, with its parameters, as the order editing of the billing screen
  // does; false when the session may not use it.
  bool EscolheEmpresa(double empresa);
  // The search the controls describe.
  lista_pedidos::Busca BuscaAtual() const;
  // Button state by the focused order.
  void AtualizaBotoes();

  // The order row's events: the defaults of a new order with its warnings, and the checks
  // before it is posted (a refusal shows its message and aborts the post).
  void MainTableAfterInsert();
  void MainTableBeforePost();
  void MainTableAfterPost();
  // The same on the order form's own order row: the defaults with the warnings, the checks
  // before its post (a refusal shown and aborted) and the step after it.
  void NovoPedido(data::DataSet& pedido);
  void VerificaGravacao(data::DataSet& pedido);
  void AposGravar(data::DataSet& pedido);
  void MainTableBeforeEdit();
  void MainTableBeforeDelete();
  void verificaPedidoPedentes();
  void verificaPedidoEntregaFutura();
  // Rewrites the current order's reserved-number row; a refusal aborts.
  void geraRegistroNumeroReservado();
  // The operations other forms call: the order's route-planner return, the deletions of an
  // order and its links (each block committed by itself), the freight modes of a load list and
  // the audit row.
  struct TRetornoPedido {
    int idRoteirizador = 0, idRoteirizadorPedido = 0;
  };
  TRetornoPedido verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido);
  void excluiPedido(int codigoEmpresa, int sequencialPedido);
  void excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido);
  void excluiIntegracao(int codigoEmpresa, int sequencialPedido);
  bool ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio);
  // Writes the audit row when auditing is on, and then clears `log`.
  void Registra_Log_KAPRO(std::string& log, const std::string& action, const std::string& form);
  // The change text composed when an order is opened for change (TextoAlteracao of the
  // focused order).
  std::string Log;
  std::string TextoAlteracao();
  bool vSelecao = false;  // the post comes from a grid check box: no checks
  bool validarGravacaoPedido = true;
  bool vValidouDuplicidadePedido = false;
  double CodigoClienteRefaturamento = 0;  // re-billing (origem "BO")
  // What the open order form tells the checks, and how it takes their focus and closing.
  struct EstadoDetalhe {
    bool pnlNumeroReservadoVisivel = false;
    bool B_TabelaPrecoHabilitado = false;
    bool especie_pagamento_cliente = false;
    bool GravandoPedido = false;
    bool modifica_item = false;
    bool Tab_ExpComItens = false;  // the export tab visible with Q_Item_Pedido not empty
    bool pnlNotaDevolucaoVisivel = false;
    bool CheckBox1Marcado = false;  // "Data Entrega"
    double promocional_ate = 0, especial_ate = 0, financeiro_ate = 0;
    // SEQUENCIAL_LOCAL_ENTREGA of Q_LocalEntrega when DBLookupComboBox2 has a key, else Null.
    std::function<Variant()> LocalEntrega;
    std::function<bool()> UltrapassouLimiteCredito;  // (0, false)
    std::function<bool()> UltrapassouLimitePedido;   // (0)
    std::function<bool(double)> ativaConsultaSEFAZ;
    ConsultaCadastroSefaz* Sefaz = nullptr;
    // Focus on the named control; false when it cannot take it.
    std::function<bool(const std::string&)> Foca;
    std::function<void()> HabilitaEspecie;  // DBEdit11 enabled and white
    std::function<void()> CancelaEFecha;
    std::function<void(int)> MostraPagina;   // PageControl1
    std::function<void()> RecusaCategoria;   // Categoria_OK := False
    std::function<void()> MarcaDataEntrega;  // CheckBox1 checked
    // txtSituacaoConsultaSefaz and btnHabilitaPedido by the consulted letter.
    std::function<void(const std::string& texto, bool habilitaPedido)> MostraSituacaoSefaz;
    // After a post: DBEdit5 and B_TabelaPreco disabled; without "Data Entrega" the focus on
    // DBEdit1, dbEquipeVenda, Panel_AgenteCliente or PageControl1.
    std::function<void()> AposGravar, FocaAposGravar;
  } Detalhe;
  // EqpVenda / RegVenda: the search text when the search is by sales team / region, else "0".
  std::string EqpVenda() const;
  std::string RegVenda() const;

 private:
  double Permissao(const char* coluna);
  // The chosen company's sales parameters: the filter kind and the name column's caption.
  void AbreParametros();
  void AbreDetalhe(bool novo);
  void ProcuraDeNovo(const Variant& pedido);
  void Pesquisa(const std::string& sql);
  // Shows a refusal of the order row and aborts.
  [[noreturn]] void Recusa(const gravacao_pedido::Recusa& r);
  db::Connection& conn_;
  std::vector<double> empresas_;
};

// Keeps the list registered in a library that links this folder.
void VinculaFormsListaPedido();

}  // namespace kapro::lista
