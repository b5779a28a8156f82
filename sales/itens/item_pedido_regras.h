#pragma once
// What the order item form decides without widgets: the unit price out of the price function's
// row, the average weight per unit and the units of a weighed item, the item total, the checks
// the order form calls while it saves an item (shipped quantity, price table of the item,
// commission rights), the campaign's validity, the shipping criteria's quantity, the export
// references' kilos and the billing units of a product.
#include <optional>
#include <string>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/db/connection.h"
#include "sales/pedido_regras.h"

namespace kapro::item {

// Round(valor × 10^casas) / 10^casas with halves to the even neighbour; casas 2 or 4.
double ArredondaValor(int casas, double valor);

// The prices the price function gives for the item (an empty value counts as 0).
struct PrecosTabela {
  double Minimo = 0, Tabela = 0, Liberado = 0, Promocao = 0, Acordo = 0;
};
struct PrecoEscolhido {
  double Preco = 0;
  double PrecoTabela = 0;  // v_preco_tabela: the minimum when above 0, else the table price
  std::string Descricao;   // lb_descricao_preco
};
// Released beats agreement, agreement beats promotion and table; every price rounded to 4.
PrecoEscolhido EscolhePreco(const PrecosTabela& p);

// The prices of the price function for the item (PPL_TABELA_PRECO).
PrecosTabela LePrecos(db::Connection& conn, const pedido::ConsultaPreco& consulta,
                      const Variant& peso);

// NVL(PERMITIR_ALTERAR_PRECO, 1) of the table's type; true when the table is not found.
bool PermiteAlterarPreco(db::Connection& conn, const Variant& tabela);

// The average weight figures of an item (AtualizaPesoMedio).
struct PesoMedio {
  double xPeso = 0;         // weight per unit
  double MediaPeso = 0;     // weight of the item
  int MediaQuantidade = 0;  // units of a weighed item
  std::string Descricao;    // "Peso Médio :" or "Unidade Média :"
  std::string Media;        // the number shown beside it
};
struct DadosPesoMedio {
  bool Unidade = true;        // measure "U" (else weighed)
  std::string CodigoUnidade;  // the item's CODIGO_UNIDADE_MEDIDA ("KG" prices units per kilo)
  double Quantidade = 0;
  bool ExpedidoItem = false;  // EXPEDIDO_ITEM 1
  double KilosExpedidos = 0, UnidadesExpedidas = 0;
  // The weight per unit the product gives (stock average or net weight); 0 or none: unknown.
  std::optional<double> PesoUnidade;
};
PesoMedio CalculaPesoMedio(const DadosPesoMedio& d);
// The same read from the database for the stored item and the product (`reservado`: the
// company's utiliza_estoque_reservado, the stock average through PKG_ITEM_PEDIDO.PESO_MEDIO).
PesoMedio AtualizaPesoMedio(db::Connection& conn, const Variant& item, const Variant& produto,
                            bool unidade, const std::string& codigoUnidade, double quantidade,
                            bool expedidoItem, bool reservado, const Variant& empresa,
                            const Variant& almoxarifado);

// Quantity × price (× the weight per unit for units priced per kilo) less the discount,
// rounded to cents with halves to even unless `semArredondar` (a country-5860 company in its
// foreign currency).
double ValorTotal(double quantidade, double unitario, double desconto, bool unidade,
                  const std::string& codigoUnidade, double xPeso, bool semArredondar);

// The shipped amount of a stored item: kilos for a weighed item, units for "U".
double QuantidadeExpedida(db::Connection& conn, const Variant& item, bool unidade);
// VerificaExpedicao: the refusal of a quantity below the shipped one, or none.
std::optional<std::string> RecusaExpedicao(double expedida, double quantidade, bool refaturamento);

// ValidaPermissaoUsuario: the refusal of a commission the user's mode forbids, or none.
std::optional<std::string> RecusaComissao(bool visualizaComissao, const Variant& modo,
                                          double antiga, double nova);

// validaTabelaPrecoItem: the refusal of the item's own price table, or none.
struct PedidoTabela {
  Variant Tabela;  // the item's table key
  Variant Condicao, Representante, Cliente, Empresa;
  bool Descentralizada = false;  // tabela_preco_descentralizada 1
};
std::optional<std::string> RecusaTabelaItem(db::Connection& conn, const PedidoTabela& p);

// CampanhaVigenteProduto: the campaign is the company's, valid on the date and has the
// product.
bool CampanhaVigenteProduto(db::Connection& conn, const Variant& campanha, const Variant& empresa,
                            TDateTime data, const Variant& codigoProduto);
// Campaigns offered to the product: valid, of the order's representative entity and table
// number, holding the product.
bool CampanhaOferecida(db::Connection& conn, const Variant& empresa, TDateTime data,
                       const Variant& entidadeRepresentante, const Variant& numeroTabela,
                       const Variant& codigoProduto);

// The unit quantity of a stored item for its shipping criteria (composition counted).
double QuantidadeUnidadesItem(db::Connection& conn, const Variant& item);
// The refusal of a criterion that takes the item's criteria above its unit quantity.
std::optional<std::string> RecusaCriterio(double somaCriterios, double quantidadeCriterio,
                                          double anterior, double quantidadePedido);

// validaQuantidadeExpIndireta: the refusal when the references' stored total differs from the
// item's kilos.
std::optional<std::string> RecusaExportacao(double totalReferencias, double quilosItem);
double TotalReferencias(db::Connection& conn, const Variant& item);

// The description of an allowed billing unit of the product (its material's conversions), or
// none.
std::optional<std::string> UnidadeFaturamento(db::Connection& conn, const Variant& codigoProduto,
                                              const std::string& unidade);

// A number in the shortest decimal form (12, 12.5, 0.001).
std::string Curto(double valor);

}  // namespace kapro::item
