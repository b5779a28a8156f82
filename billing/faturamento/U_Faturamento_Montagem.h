#pragma once
// The billing desk's " Expedição " and " Romaneio " tabs, shown when the company runs the
// simplified manual expedition: an order's shipped quantities and weights typed item by item and
// its expedition concluded; expedited orders put on a new or an existing load list in loading
// order, its header filled and the load list released for billing.
#include <QObject>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "sales/lista/U_Adiciona_Pedido_Romaneio.h"

namespace kapro {

class TF_Faturamento;

class MontagemRomaneio : public QObject {
 public:
  MontagemRomaneio(TF_Faturamento& form, db::Connection& conn);
  ~MontagemRomaneio() override;

  // Expedição tab.
  ui::Edit* edtPedidoExpedicao;
  ui::Button *btnLocalizaPedidos, *btnConcluirExpedicao, *btnEditarPedido;
  ui::Label *lblData, *lblCategoria, *lblCliente, *lblRepresentante;
  ui::DBGrid* viewPedidoExpedicao;
  data::Query Q_Pedido, Q_Item_Pedido;
  data::DataSource DS_Pedido{&Q_Pedido}, DS_Item_Pedido{&Q_Item_Pedido};

  // Romaneio tab.
  ui::ComboBox* ComboRomaneio;
  ui::Edit* edtRomaneio;
  ui::Label* lblNumeroRomaneio;
  ui::DBGrid *viewPedidosExpedidos, *viewRomaneio;
  ui::SpeedButton *btnAdicionar, *btnRemover, *btnOrdemUp, *btnOrdemDown;
  ui::SpeedButton *SpeedButton4, *SpeedButton5, *SpeedButton6;  // pick list selection
  ui::SpeedButton *SpeedButton3, *SpeedButton7, *SpeedButton8;  // load-list selection
  ui::Button *btnGravaRomaneio, *btnCancelaRomaneio;
  ui::PageControl* pgcRomaneio;
  ui::DBLookupComboBox* dblkModalidadeFrete;
  ui::DBEdit *deDataRomaneio, *deDataSaida, *teHorarioLacre, *dbeLacre, *DBEdit1, *DBEdit2,
      *DBEdit7, *DBEdit8, *DBEdit9, *DBE_Entregador2;
  ui::DBMemo* mmObservacoes;
  ui::DBComboBox* cmbUF;
  ui::SpeedButton *b_transportadora, *b_veiculo, *b_motorista, *b_entregador, *b_entregador2;
  ui::Label *lblTransportadora, *lblVeiculo, *lblMotorista, *lblEntregador, *lblEntregador2;
  data::Query Q_PedidosExpedidos, Q_RomaneiosNaoFaturados, Q_ModalidadePadrao;
  data::MemTable Q_Pedido_RomaneioTMP, Q_RomaneioTMP;
  data::DataSource DS_PedidosExpedidos{&Q_PedidosExpedidos},
      DS_Pedido_RomaneioTMP{&Q_Pedido_RomaneioTMP}, DS_RomaneioTMP{&Q_RomaneioTMP},
      DS_ModalidadePadrao{&Q_ModalidadePadrao};

  std::string sequencial_romaneio, pedidoMarchant, usuarioInclusaoRomaneio;
  int qtde_marchant = 0;
  double ordem_carregamento = 0, vCodigoVeiculoOld = 0;
  TDateTime dataInclusaoRomaneio;
  // The customers' tax-registry consult of the release; empty: the consult dialog.
  FabricaConsultaSefazRomaneio consultaSefaz;
  // The list-table key under which the orders of the load list being built are kept out of
  // the pick list.
  static constexpr int kChaveMontagem = 31;

  // Expedição.
  void btnLocalizaPedidosClick();
  void btnConcluirExpedicaoClick();
  void btnEditarPedidoClick();
  void LimpaPedidoExpedicao();
  // Romaneio.
  void EntraRomaneio();
  void ComboRomaneioCloseUp();
  void btnAdicionarClick();
  void btnRemoverClick();
  void btnOrdemUpClick();
  void btnOrdemDownClick();
  void btnGravaRomaneioClick();
  void btnCancelaRomaneioClick();
  void HabilitaDadosRomaneio(bool habilita);
  void AtualizaPedidosExpedidos();
  int QuantidadePedidosSelecionados();
  int QuantidadePedidosRomaneioSelecionados();
  void MarcaPedidosExpedidos(int valor);
  void MarcaPedidosRomaneio(int valor);
  void InverteSelecaoPedidosExpedidos();
  void InverteSelecaoPedidos();
  std::string ListaPedidosRomaneio();
  void RenumeraOrdemCarregamento();
  bool ValidaClienteInadimplente(double empresa, double cliente);
  bool ValidaModalidadeFreteRomaneio(double romaneio);
  // Transport lookups of the header.
  void b_transportadoraClick();
  void b_veiculoClick();
  void b_motoristaClick();
  void b_entregadorClick();
  void b_entregador2Click();
  void DBEdit2Exit();
  void DBEdit7Exit();
  void DBEdit8Exit();
  void DBEdit9Exit();
  void DBE_Entregador2Exit();

 private:
  void CriaExpedicao();
  void CriaRomaneio();
  void DefineConjuntos();
  void CarregaRomaneioEdicao();
  bool Novo() const;
  void Marca(ui::DBGrid* grade, data::DataSet& q, int valor);
  void Move(int passo);
  bool EmEdicao() const;
  void PoeCabecalho(const char* campo, const Variant& v);
  // A crew member's exit: the employee's name in `nome` and the label, refused when inactive.
  void SaidaFuncionario(const char* campo, const char* nome, ui::Label* rotulo,
                        const char* inativo);
  void Pesquisa(ui::DBEdit* edit, const std::string& sql, const char* campo,
                void (MontagemRomaneio::*saida)());
  TF_Faturamento& f_;
  db::Connection& conn_;
  data::UpdateSQL upd_;
  // The load list of each entry of ComboRomaneio (0 for "Novo").
  std::vector<double> romaneios_;
};

}  // namespace kapro
