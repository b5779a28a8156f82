#pragma once
// "Adiciona Pedido ao Romaneio": the closed orders that are on no load list on the left, the
// load list being assembled on the right; orders are added (a new load list or a pending one),
// taken off, moved up and down, and the load list is sent to shipping.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "sales/lista/romaneio_pedidos.h"

namespace kapro {

// What the form reads of the order list that opens it while it is open.
struct ListaPedidosRomaneio {
  double Empresa = 0;
  TDateTime Data, DataFinal;  // the list's period
  std::string EqpVenda = "0", RegVenda = "0";
  bool AlterarPedidos = false, VisualizaPedidosUsuario = false;
  bool UtilizaProducaoEncomenda = false;
};

// The customers' tax-registry consult before a load list goes to shipping (the shipping
// area's consult form): `bloqueado`, `qtdeNaoConsultado` and the text of the blocked customers
// after gerenciaConsultaClienteSefaz; validarPedidosSemConsulta lets an authorised user release
// the orders that could not be consulted.
class ConsultaClienteSefazRomaneio {
 public:
  virtual ~ConsultaClienteSefazRomaneio() = default;
  virtual void gerenciaConsultaClienteSefaz(double romaneio) = 0;
  virtual bool validarPedidosSemConsulta() = 0;
  bool bloqueado = false;
  double qtdeNaoConsultado = 0;
  std::string mensagem;
};
using FabricaConsultaSefazRomaneio =
    std::function<std::unique_ptr<ConsultaClienteSefazRomaneio>(QWidget* owner)>;

// "Selecione o Romaneio": a pending load list of the user, typed or looked up.
class TF_DigitacaoPedidoSelecionaRomaneio : public TF_Single_Form5 {
 public:
  TF_DigitacaoPedidoSelecionaRomaneio(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_DigitacaoPedidoSelecionaRomaneio() override;
  std::string vFiltroDigitacaoPedido = "R";
  int cancela = 0;
  double escolhido = 0;  // the load list confirmed
  ui::Edit* NumEdit1;
  ui::SpeedButton *SpeedButton1, *SpeedButton3;
  void SpeedButton1Click();
  void B_SairClick() override;
  // Esc cancels: "Sair" is the dialog's "Ok".
  void Sair1Click() override { SpeedButton3->Click(); }
  // The offered load lists: not sealed, of the last 90 days, approved by a user of their
  // region (or of a team of one of their orders).
  std::string SqlRomaneios() const;

 private:
  db::Connection& conn_;
};

class TF_AdicionaPedidoRomaneio : public TF_Single_Form5 {
 public:
  TF_AdicionaPedidoRomaneio(db::Connection& conn, ListaPedidosRomaneio lista,
                            QWidget* owner = nullptr, FabricaConsultaSefazRomaneio consulta = {});
  ~TF_AdicionaPedidoRomaneio() override;

  std::string vFiltro_digitacao_pedido = "R";
  std::string sequencial_romaneio;
  bool existe_romaneio = false;
  // Set by the opener when it listed its orders under list-table key 2.
  void FiltraPedidosDaLista();

  data::Query Q_Pedidos, Q_Pedido_Romaneio;
  data::DataSource DS_Pedidos{&Q_Pedidos}, DS_Pedido_Romaneio{&Q_Pedido_Romaneio};
  ui::DBGrid *DBGrid1, *DBGrid2;
  ui::GroupBox *GroupBox1, *GroupBox2;
  ui::SpeedButton *b_Adiciona_Todos, *b_Adiciona, *b_Remove_Todos, *b_Remove, *b_Sobe, *b_Desce;
  ui::SpeedButton *b_enviar, *b_Romaneio;
  ui::CheckBox *chkMeusPedidos, *CHK_FiltroData;
  ui::RadioGroup* rdgNomeSocialRazaoSocial;
  ui::Edit *Edit1, *EDT_DataInicial, *EDT_DataFinal;
  ui::Button* B_Filtrar;
  ui::Label *Label4, *Label5;

  void FormShow() override;
  virtual void b_AdicionaClick();
  virtual void b_Adiciona_TodosClick();
  void b_RemoveClick();
  void b_Remove_TodosClick();
  void b_SobeClick();
  void b_DesceClick();
  void b_EnviarClick();
  void b_RomaneioClick();
  void chkMeusPedidosClick();
  // Takes up a pending load list (refused when it was sent to the route planner and the user
  // may not change such load lists).
  void RetomaRomaneio(double romaneio);
  void B_FiltrarClick();
  // Closing with a load list shown asks whether to send it (else every order is taken off);
  // false keeps the form open. By loading order it stays open, silently.
  bool PodeFechar();
  // The selected rows' orders of a grid, in display order.
  std::vector<double> Selecionados(ui::DBGrid* grid, data::DataSet& ds) const;
  // validaClienteInadimplenteRomaneio of the order list: an overdue customer goes on a load
  // list only when a user with the right confirms it; who and when are kept for the link.
  bool validaClienteInadimplenteRomaneio(double empresa, double cliente, const std::string& nome);

 protected:
  // By loading order (TF_AdicionaPedidoRomaneioCarregamento): its own statements and weight,
  // positions kept on linking, orders with picked boxes left by "<<", the tax-registry consult
  // always run and no delivery-order reversal at sending.
  TF_AdicionaPedidoRomaneio(db::Connection& conn, ListaPedidosRomaneio lista, QWidget* owner,
                            FabricaConsultaSefazRomaneio consulta, bool carregamento);
  // The available orders' statement: the base one (with the opener's orders when it listed
  // them), or the one filtered by delivery date.
  void InstalaSql(bool filtroEntrega);
  void AbrePedidos();
  void AbreRomaneio();
  void HabilitaBotaoRomaneio();
  void AtualizaEstado();
  void Ocioso();
  void Adiciona(const std::vector<double>& escolhidos, bool todos);
  bool CriaOuEscolheRomaneio(const data::DataSet& referencia);
  // The production release and the overdue customer of an available order.
  bool PodeIncluir(double pedido);
  // The number of orders linked.
  int IncluiPedidosRomaneio(const std::vector<double>& pedidos, double ordem);
  // The highest position on the load list (0 without orders).
  double MaiorPosicao();
  double Romaneio() const;
  // The load list has an order sent to the route planner; `roteirizador` names the product.
  bool Roteirizado(double romaneio, std::string& roteirizador);
  bool PermiteAlterarRoteirizado();
  // The grid's orders as it shows them.
  std::vector<double> OrdemExibida(ui::DBGrid* grid, data::DataSet& ds) const;
  const bool carregamento_;
  db::Connection& conn_;
  ListaPedidosRomaneio lista_;
  FabricaConsultaSefazRomaneio consulta_;
  bool filtrarData_ = true, porPedidosLista_ = false;
  std::string usuarioInclusaoRomaneio_;
  TDateTime dataInclusaoRomaneio_;
};

// The load lists of companies that work with a loading order: open orders offered too, the
// categories' cost object matching the load list's, every order of one ">" given the same
// position, a load list with orders not closed.
class TF_AdicionaPedidoRomaneioCarregamento : public TF_AdicionaPedidoRomaneio {
 public:
  TF_AdicionaPedidoRomaneioCarregamento(db::Connection& conn, ListaPedidosRomaneio lista,
                                        QWidget* owner = nullptr,
                                        FabricaConsultaSefazRomaneio consulta = {});
  void b_AdicionaClick() override;
  void b_Adiciona_TodosClick() override;

 private:
  // The cost objects, then each order's checks; the linked ones take `ordem`. False when the
  // cost objects differ (nothing linked).
  bool IncluiPedidosRomaneio(const std::vector<double>& pedidos, double ordem);
  // Links the orders to the load list just created or chosen, or to the one shown.
  void Vincula(const std::vector<double>& pedidos, bool mostrado);
};

void VinculaFormsRomaneioPedidos();

}  // namespace kapro
