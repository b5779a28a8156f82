#pragma once
// The rules of an order row of the list's MainTable that need no window: the defaults of a new
// order, the warnings a new order shows, the reserved invoice number, and the first checks
// before the row is posted. The order form's controls they read or focus are named by their
// control names; the list and the order form turn a refusal into its dialog.
#include <functional>
#include <optional>
#include <string>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::gravacao_pedido {

enum class Dialogo {
  Aviso,
  Erro,
  Informacao,
  CaixaAviso,  // a message box with the form's caption and the warning icon
  Nenhum       // abort without a message (shown already, or refused a second time)
};

// A refused post: the message, its dialog, and what the order form does with it.
struct Recusa {
  std::string Mensagem;
  Dialogo Tipo = Dialogo::Aviso;
  std::string Foco;              // the order form's control that gets the focus ("" none)
  std::string FocoAlternativo;   // when Foco cannot take it
  bool HabilitaEspecie = false;  // DBEdit11 enabled and white before it is focused
  bool FechaDetalhe = false;     // the order form cancels its changes and closes
};

// What a new order takes from the list.
struct Novo {
  double Empresa = 0;
  std::string Filtro = "R";  // vFiltro_digitacao_pedido
  std::string EqpVenda = "0", RegVenda = "0", NomeRegiao;
  std::string Origem = "CA";
  TDateTime InicioPeriodo;  // the list's period start (Data)
  double ClienteRefaturamento = 0;
};

// MainTableAfterInsert's defaults (steps 2 to 7): the number, company, user, region and team,
// dates, zeros and texts; the numbering record when the configuration controls numbering.
// Fields the data set lacks are skipped.
void PadroesNovoPedido(db::Connection& conn, data::DataSet& pedido, const Novo& novo);

// verificaPedidoPedentes / verificaPedidoEntregaFutura: the warning, or "" when none applies.
std::string AvisoPedidosPendentes(db::Connection& conn, double empresa);
std::string AvisoEntregaFutura(db::Connection& conn, double empresa);

// geraRegistroNumeroReservado: the order's reserved-number rows rewritten; a number reserved
// by another order is refused.
std::optional<Recusa> GeraRegistroNumeroReservado(db::Connection& conn, data::DataSet& pedido);
// MainTableBeforeDelete: the order's reserved-number rows.
void ExcluiNumeroReservado(db::Connection& conn, const Variant& sequencialPedido);

// What the list and the open order form tell the checks.
struct Contexto {
  double Empresa = 0;                    // the list's company
  std::string Filtro = "R";              // vFiltro_digitacao_pedido
  bool NumeroReservadoVisivel = false;   // pnlNumeroReservado
  bool TabelaPrecoHabilitada = false;    // B_TabelaPreco
  bool EspeciePagamentoCliente = false;  // especie_pagamento_cliente
  bool GravandoPedido = false;
  // vValidouDuplicidadePedido: set when the user refused a duplicate order.
  bool ValidouDuplicidade = false;
  // The duplicate-order question; true continues. Without it the order is refused.
  std::function<bool(const std::string&)> Pergunta;
};

// MainTableBeforePost, first stage: the checks in their order, completing the row's derived
// fields on the way; the first refusal.
std::optional<Recusa> PrimeiraEtapa(db::Connection& conn, data::DataSet& pedido, Contexto& c);

}  // namespace kapro::gravacao_pedido
