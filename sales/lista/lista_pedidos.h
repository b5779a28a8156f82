#pragma once
// The sales order list of one company: the orders the user may see with their situation in the
// list, and the search that narrows them by period, situations and one field.
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"

namespace kapro::lista_pedidos {

// MainTable: the orders of :CODIGO_EMPRESA the session user sees, newest number first, with
// SITUACAO_PED, SITUACAO_PEDIDO, CONDICAO_PEDIDO, the item totals (VALOR_TOTAL through the
// item-value routine, PESO, QUANTIA_ITENS, COUNT_EXPEDIDO) and the names. Markers
// "/*FILTRO_DATA*/", "/*FILTRO_PEDIDO*/", "/*FILTRO_ROMANEIO*/" (order level), "/*FILTRO*/",
// "/*FILTRO_SITUACAO*/", "/*FILTRO_PRODUCAO_ENCOMENDA*/" (list level); parameters
// CODIGO_EMPRESA, CONSULTA, SOMENTE_AGUARDANDO_LIBERACAO, DATA, DATA_FINAL, REGIAO_VENDA,
// CODIGO_EQUIPE_VENDA.
extern const char* const SQL_PEDIDOS;

// Q_ItemPedido: the items of :SEQUENCIAL_PEDIDO with the product's name, the unit ("Und" or
// "Peso"), the quantities (nulls 0), PESO by the order's situation (billed: the gross weighed
// quantity; cancelled: the net weight; else the quantity, by unit times the average weight),
// PESO_LIQUIDO and VALOR_TOTAL by the item-value routine, as the list's order total sums it.
extern const std::string SQL_ITENS_PEDIDO;

// The situation texts, in the order the situation filter lists them.
extern const char* const SITUACOES[8];
// The made-to-order production states (DESCRICAO_SITUACAO_PRODUCAO), in the boxes' order.
extern const char* const PRODUCAO[4];

// ComboCampo and ComboOperador.
enum class Campo {
  NumeroPedido,
  Categoria,
  Romaneio,
  Cliente,
  CnpjCliente,
  EquipeVenda,
  RegiaoVenda
};
extern const char* const OPERADORES[9];  // "Contendo" ... "<>"
// ComboPeriodo.
enum class Periodo { Hoje, Ontem, EstaSemana, SemanaPassada, EsteMes, MesPassado, Personalizado };

// The first and last day of a period seen from the server's day `hoje`.
void IntervaloPeriodo(Periodo periodo, TDateTime hoje, TDateTime& inicio, TDateTime& fim);

struct Busca {
  int Empresa = 0;
  Campo campo = Campo::NumeroPedido;
  int Operador = 3;  // "="
  std::string Texto;
  int TipoData = 0;  // 0 issued, 1 billed
  TDateTime Inicio, Fim;
  bool Situacoes[8] = {true, true, true, true, true, true, true, true};
  bool Consulta = false;  // origem "CO": export orders too
  bool SomenteAguardandoLiberacao = false;
  // The production boxes, when the company produces to order and "Produção sob Encomenda" is
  // ticked: one to three of them narrow the list.
  bool FiltraProducao = false;
  bool Producao[4] = {true, true, true, true};
};

// The statement and its values: the field's condition at its marker (the value always bound),
// the period and the situations unless the search is by order or load list with a text, and
// the production states.
struct Consulta {
  std::string Sql;
  std::vector<std::pair<std::string, Variant>> Parametros;
};
Consulta MontaConsulta(const Busca& busca);

// The look-ups of the search field (result column 1, the code): customers with their trade
// name or, with `razaoSocial`, their company name; the session user's sales teams by
// description; the sales regions after a first row 0 "< Todas >", every region for a user who
// sees every order (`todas`), else the user's.
std::string SqlPesquisaCliente(bool razaoSocial);
std::string SqlPesquisaEquipeVenda();
std::string SqlPesquisaRegiaoVenda(bool todas);

// The sales region number of the list's search text (RegVenda): a text that is not an integer
// is no region's number (-1), so it matches nothing instead of failing.
double RegiaoVendaPesquisa(const std::string& regVenda);

}  // namespace kapro::lista_pedidos
