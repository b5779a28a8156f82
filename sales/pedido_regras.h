#pragma once
// The sales order's rules that need no window: the situation texts and their colours, the
// price checks of an item being posted, the three credit limits, the rounding the order form
// names, and the database blocks that close and reopen an order.
#include <cstdint>
#include <optional>
#include <string>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::pedido {

// round4 / round2 with ties to even; trunc toward zero (ArredondaDecimais, TruncaDecimais).
double ArredondaDecimais(int casas, double valor);
double TruncaDecimais(int casas, double valor);

// What the situation of an order is computed from (Q_BuscaSituacao).
struct DadosSituacao {
  std::string Situacao;  // stored SITUACAO
  int Fechado = 0;
  double QuantiaItens = 0, CountExpedido = 0, QuantidadePeso = 0, QuantidadeExpedido = 0;
  double ValorTotal = 0, PedidoMinimo = 0;
  int CorteAutomatico = 0, NotaSaida = 0, PedidoPlataforma = 0;
  std::optional<int> PedidoMix;  // null when the table's variation is neither 0 nor 1
  std::string SituacaoSintegra;
  double DescontoEspecial = 0;
  bool TemRomaneio = false;
};

struct Situacao {
  std::string SituacaoPed;     // "Pendente", "Incompleto", ...
  std::string SituacaoPedido;  // "CA", "C", "E"
  std::string CondicaoPedido;  // "CANCELADO", "FATURADO", "ABERTO", "EXPEDIDO"
};

Situacao ClassificaSituacao(const DadosSituacao& d);
// V_PEDIDO_PLATAFORMA of the order aliased `pedido`: 1 for a platform order whose items a
// grouping took (ITEM_DISTRIBUICAO_PEDIDO), else 0.
std::string SqlPedidoPlataformaAgrupado(const std::string& pedido);
// The stored order's situation (the order must exist).
Situacao SituacaoDoPedido(db::Connection& conn, const Variant& sequencialPedido);
// RGB of the situation text's font; nothing for a text without its own colour.
std::optional<uint32_t> CorSituacao(const std::string& situacaoPed);

// The price list row of an item (PPL_TABELA_PRECO).
struct LinhaPreco {
  int VendaLiberada = 0;
  double PrecoFifo = 0, PrecoTabela = 0, PrecoLiberado = 0, PrecoAcordo = 0, PrecoMaximo = 0;
  double PrecoMinimo = 0, PrecoMinimoTabela = 0, PrecoBase = 0, PrecoPromocao = 0;
  double TabelaPrecoBase = 0, PesoMinimoNegociado = 0;
  Variant SequencialProdutoBase;
  std::string NumeroTabelaBase;
};

// Reads the price list of a product for an order (ConsultaPrecoTabela).
struct ConsultaPreco {
  Variant Tabela, Produto, Empresa, Cliente, Condicao, Linha, Regiao, Representante, Especie, Secao,
      QuantidadePrevista, Item, CampanhaFifo, Data;
};
// `peso` is the item's weight (the item form's lookup); the order form passes none.
LinhaPreco LePreco(db::Connection& conn, const ConsultaPreco& c,
                   const Variant& peso = Variant(0.0));

// Where the item dialog puts the focus after a refusal.
enum class Foco { Nenhum, Padrao, ValorUnitario, CodigoProduto };

// A refusal of the posting: the message, its dialog type, and the field to focus.
struct Recusa {
  std::string Mensagem;
  bool Erro = false;  // error dialog; a warning otherwise
  Foco Campo = Foco::Padrao;
  bool LimpaQuantidadeValor = false;  // the FIFO floor clears quantity and unit value
};

// The price regime of an item (posting steps 13, 14 and the ceiling rule).
struct RegimePreco {
  double ValorUnitario = 0;
  int CampanhaFifo = 0;
  std::string CodigoProduto;
  bool ItemAbaixoTabela = false;  // sales parameter item_pedido_abaixo_tabela
  bool CondicaoDescontoAcrescer = false;
  bool UtilizaTabelaPreco = false;  // configuration UTILIZA_TABELA_PRECO = 1
  bool NecessitaAprovacao = false;  // the order's category
  std::string CalculoFaturamento;   // configuration CALCULO_FATURAMENTO
};

// What the price checks leave in the item (the values they complete) and the notice of a
// price above the ceiling that sends the order to approval.
struct PrecoAceito {
  std::optional<double> ValorUnitarioTabela, ValorUnitarioMinimo, PesoMinimoNegociado;
  std::string AvisoAprovacao;
  double PisoFifo = 0;
};

// Runs the FIFO floor and the price regime; a refusal in `recusa`.
PrecoAceito VerificaPreco(const RegimePreco& item, const LinhaPreco& lista,
                          std::optional<Recusa>& recusa);

// The unit-price ceiling (ValidaPrecoMaximo): a refusal, or the approval notice in `aviso`.
std::optional<Recusa> ValidaPrecoMaximo(double teto, double liberado, double unitario,
                                        int campanhaFifo, bool necessitaAprovacao,
                                        const std::string& calculoFaturamento, std::string& aviso);

// The customer's credit row (Q_Credito_Cliente, live mode).
struct LinhaCredito {
  bool Aberta = false;
  double LimitePedido = 0, LimitePedidoRede = 0, CreditoTotal = 0, Tolerancia = 0;
  double DebitoFinanceiro = 0, PedidosPendentes = 0, DebitoTotal = 0, Disponivel = 0;
  int BloqueioLimiteCliente = 0;
  std::string DescricaoSituacao, Vencimentos;
  // Of a snapshot: its remark and whether it was written (" " and 1 live).
  std::string ObservacaoAtualizacao = " ";
  int SituacaoAtualizacao = 1;
};
LinhaCredito LeCredito(db::Connection& conn, const Variant& cliente, const Variant& categoria,
                       const Variant& condicao, const Variant& empresa, const Variant& dataEntrega);
// The credit row from the customer's latest snapshot (UTILIZA_LIMITE_CREDITO_RPL 1): its credit,
// debt and pending orders; the debt less this order's value, the available credit plus the
// category's tolerance; "LIMITE DESATUALIZADO!!!" without a snapshot.
LinhaCredito LeCreditoInstantaneo(db::Connection& conn, const Variant& cliente,
                                  const Variant& categoria, const Variant& condicao,
                                  const Variant& empresa, const Variant& dataEntrega,
                                  const Variant& pedido);
// Writes a new snapshot of the customer (up to 3 attempts, each committed); true when one was.
bool AtualizaHistoricoCredito(db::Connection& conn, const Variant& cliente, const Variant& empresa);
// The logo (JPEG bytes, possibly empty) of the outside supplier that analyses the customer's
// credit (FORMA_ANALISE_CREDITO 2); none for any other customer.
std::optional<std::string> LogoAnaliseCredito(db::Connection& conn, const Variant& cliente);

// The per-order limit in force: the customer's, else its chain's, 0 for none.
double LimiteEfetivo(const LinhaCredito& c);
// The value of the customer's (or its chain's) other orders of the emission date.
double ValorPedidosDia(db::Connection& conn, const Variant& cliente, const Variant& pedido,
                       const Variant& dataEmissao, double limiteRede);

bool UltrapassaCredito(const LinhaCredito& c, bool cartao, bool categoriaBloqueia, double pendente);
bool UltrapassaPedido(const LinhaCredito& c, bool cartao, double totalPedido, double pendente);
bool UltrapassaDia(const LinhaCredito& c, double pedidosDia, double totalPedido, double pendente);

// Closing (one block, committed on its own): the order's validation, then FECHADO 1,
// REVALIDAR_PEDIDO 0, the production state and the store-chain generation. A reason from the
// validation is raised as application error -20001 and nothing is written.
void FechaPedido(db::Connection& conn, const Variant& sequencialPedido,
                 const std::string& situacaoProducao);
// Reopening: with a generated distribution undone (situation A, no cancellation), or plainly
// (REVALIDAR_PEDIDO 1).
void ReabrePedido(db::Connection& conn, const Variant& sequencialPedido, bool comDistribuicao);
// True when the order has store orders generated from it.
bool PossuiPedidosDistribuicao(db::Connection& conn, const Variant& sequencialPedido);
// Re-billed: the order was re-billed from an occurrence report (BOLETIM_PEDIDO_REFATURADO).
bool PedidoRefaturado(db::Connection& conn, const Variant& sequencialPedido);
// The first check that forbids reopening the order for the session's user, or nothing.
std::optional<Recusa> MotivoNaoReabrir(db::Connection& conn, const Variant& sequencialPedido);

// The charge kind allowed to the order: one of the customer's kinds, or of the representative's
// when the customer has none.
bool EspecieAutorizada(db::Connection& conn, const Variant& especie, const Variant& cliente,
                       const Variant& representante);
// A freight mode offered to the order: the customer's own with its charged-freight setting, the
// company's default, the others; the defaults first, then by code. Layouts before NF-e 4 offer
// no mode 3 or 4.
struct ModalidadeFrete {
  double Codigo = 0;
  std::string Descricao;
  int Padrao = 0, CobrarFrete = 0;
};
std::vector<ModalidadeFrete> ModalidadesFrete(db::Connection& conn, const Variant& empresa,
                                              const Variant& cliente);
// True when a transfer order generated the order.
bool GeradoPorOrdemTransferencia(db::Connection& conn, const Variant& sequencialPedido);

// Deletes every item of the order (with their distribution rows) in one transaction: an order
// left below its minimum value goes without its items.
void ExcluiItensPedido(db::Connection& conn, const Variant& sequencialPedido);

}  // namespace kapro::pedido
