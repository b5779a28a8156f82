#pragma once
// The load list's rules that need no database: the weights file's lines, the freight figures
// of the price table, unloading and the per-order share, the ICMS retention on freight, the
// credit limits, the closing checks of an item, the return file's layout fields, the freight
// payment's totals, the pallet count and the print range.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/variant.h"

namespace kapro::romaneio {

// A refusal of the load-list rules, with the user's text.
class ERecusa : public Exception {
 public:
  using Exception::Exception;
};

// The text without its leading and trailing blanks.
std::string Apara(std::string_view texto);

// --- Weights file (".EXP", one box per fixed-width line) ------------------------------------

struct CaixaPesada {
  double pedido = 0;          // positions 1-6
  std::string numeroCaixa;    // derived, 11 characters
  std::string codigoProduto;  // positions 29-32, as read (trimmed)
  double peso = 0;            // net weight, positions 39-46 (decimal comma)
  double pesoEmbalagem = 0;   // positions 48-54
  double quantidade = 0;      // positions 56-58
  TDateTime dataProducao;     // 63-70 and 72-75
  std::string idLote;         // derived batch code
};

// Reads one line of a weights file; raises ERecusa for a line shorter than 75 characters or
// without the blanks between its fields, naming the field that is not a number or holds a
// negative weight, or the date that does not exist.
CaixaPesada LeLinhaPesos(std::string_view linha);

// The weights file of an order in the folder: folder + "/" + order "000000" + ".EXP".
std::string ArquivoPesos(const std::string& pasta, double pedido);

// --- Freight ----------------------------------------------------------------------------------

// The figures of one row of the price table that the bonuses use.
struct LinhaTabelaFrete {
  double valor = 0;
  double valorBonusKm = 0;
  double valorBonusKmPeso = 0;
  double faixaKmInicial = 0;
  double pesoMaximo = 0;
  double pesoBrutoRomaneio = 0;
};

// VALOR_BONUS_KM x (D - FAIXA_KM_INICIAL) when the range starts below D, else 0.
double BonusKm(const LinhaTabelaFrete& linha, double distancia);
// VALOR_BONUS_KM_PESO x (D - FAIXA_KM_INICIAL) when a maximum weight is set and the load's gross
// weight is above it, else 0.
double BonusPeso(const LinhaTabelaFrete& linha, double distancia);
// VALOR + BONUS_KM + BONUS_PESO.
double ValorTotalFrete(const LinhaTabelaFrete& linha, double distancia);
// "(Acima Peso Combinado " + the maximum weight as '999G999G999D999' with a decimal comma + " Kg)".
std::string LabelPesoAcima(double pesoMaximo);
// Unloading: the price per tonne / 1000 x the vehicle's capacity when it is at least the gross
// weight and the capacity is not disregarded, else x the gross weight.
double ValorDescarga(double valorTonelada, double capacidade, double pesoBruto,
                     bool desconsiderarCapacidade);
// The order's freight share of the manual per-order grid (FRETE_PEDIDO).
double FretePedido(double valorFrete, double capacidade, double pesoBrutoPedido,
                   double pesoBrutoTotal, double despesaAdicional);
// The ICMS retained on an order's freight: rate / 100 x base, rounded to the cent, ties to even.
double RetencaoIcmsFrete(double base, double aliquota);
// The freight buttons by the company's freight mode (CALCULA_FRETE_AUTOMATICO), the load
// list's modality, the user's freight permission and whether the freight is open. An empty
// value leaves the control as it is.
struct BotoesFrete {
  std::optional<bool> calcular, alterar, abaFrete, painel, fechar;
  // The automatic per-order grid's "Frete à Receber Cliente" and "Rateio Frete" locked.
  std::optional<bool> colunasSomenteLeitura;
  std::string textoFechar;    // "Fechar Frete" / "Reabrir Frete"; "" leaves the caption
  bool mostraFechar = false;  // a hidden closing button is shown (unless the
                              // forecast-versus-actual check is on)
};
BotoesFrete RegrasBotoesFrete(double calculaAutomatico, double modalidade, bool permissao,
                              bool aberto);
// What the price-table panel of the freight page shows. `valor` the price, `tipoValor` its
// type text, `fator` the factor label (with `textoFator`), `faixaKm` the km-range line and
// `bonus` the bonus panel.
struct PainelTabelaFrete {
  bool valor = true, tipoValor = true, fator = false, faixaKm = false, bonus = false;
  std::string textoFator;
};
// The panel by the price table's first row (`tipoValor`, `tipo` and the factor's text): the
// freight buttons' rules, or with `mudancaPagina` those of the freight page brought to the
// front. What a rule does not touch stays as it was.
void AplicaPainelTabelaFrete(PainelTabelaFrete& p, std::string_view tipoValor,
                             std::string_view tipo, std::string_view fator, bool mudancaPagina);
// A freight-change justification must have more than 14 characters once trimmed.
bool JustificativaFreteValida(std::string_view justificativa);

// --- Credit ------------------------------------------------------------------------------------

// The overall limit: refused only when the category and the customer both block by limit.
bool UltrapassouLimiteCredito(bool bloqueioCategoria, bool bloqueioCliente, double valor,
                              double disponivel);
// The per-order limit: a limit of 0 is no limit.
bool UltrapassouLimitePedido(double limite, double valorPedido);
// The per-day limit: what the customer's other orders of the day leave of it must hold the
// customer's value on the load list and the change; nothing left is exceeded. 0 = no limit.
bool UltrapassouLimiteDia(double limite, double valorOutrosPedidosDia, double valorCliente,
                          double valorPendente);

// --- Closing --------------------------------------------------------------------------------

struct ItemFechamento {
  std::string numeroPedido, codigoProduto, descricao;
  double quantidadePeso = 0, quantidadeExpedido = 0, pesoLiquido = 0;
  bool cancelado = false;
};

// The first refusal of an item at closing ("" when it passes).
std::string ConfereItemFechamento(const ItemFechamento& item, bool consistePesoLiquido);
// The expected quantity the divergence message names: the whole number nearest to
// expected + 0.4999, ties to even.
double QuantidadePrevista(double quantidadePeso, double pesoLiquido);

// --- Return file of a warehouse remittance --------------------------------------------------

struct CampoLayout {
  std::string nome;
  int posicao = 1;  // first character, from 1
  int tamanho = 0;
};

struct LinhaRemessa {
  Variant sequencialPedido;  // number, Null without the field
  Variant codigoProduto;     // text of the number ("000123" -> "123")
  double quantidade = 1;
  double peso = 0;
  Variant codigoBarras, unidade, carga, linhaEntrega;
  std::string pedidoTexto;  // as stored in the work table
};

// Reads one line of the return file by the warehouse's layout; a non-numeric order or product
// raises ERecusa with the line number; a non-numeric quantity or weight counts 0.
LinhaRemessa LeLinhaRemessa(const std::vector<CampoLayout>& layout, std::string_view linha,
                            int numeroLinha);

// --- Freight payment ----------------------------------------------------------------------

// Within one cent of each other.
bool ValoresConferem(double a, double b);

struct PagamentoFrete {
  Variant responsavel, tipoPagamento, valorTotalFrete, valorContrato;
  std::string banco, agencia, cnpjIpef, chavePix;
};
// The first refusal of a payment before it is saved ("" when it passes).
std::string ConferePagamentoFrete(const PagamentoFrete& p);

// --- Pallets and the print range --------------------------------------------------------------

struct ValidacaoPallet {
  double valor = 0;
  std::string mensagem;     // empty, or the message to show
  bool informacao = false;  // information icon (else error)
};
ValidacaoPallet ValidaQuantidadePallet(int qtdeCso, int qtdeCco, double valor);

// The refusal of a first/last load-list range ("" when it passes).
std::string ConfereFaixaRomaneios(double inicial, double final);

// A tax number as shown: 14 digits masked as a CNPJ, 11 as a CPF, any other text as it is.
std::string MascaraDocumento(std::string_view documento);
// A typed tax number as stored: its digits only.
std::string DigitosDocumento(std::string_view documento);

// The plate's edit mask for a UF.
std::string MascaraPlaca(std::string_view uf);

}  // namespace kapro::romaneio
