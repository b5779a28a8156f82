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
#include "sales/lista/consulta_sefaz_cliente.h"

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
  std::string Foco;                // the order form's control that gets the focus ("" none)
  std::string FocoAlternativo;     // when Foco cannot take it
  bool HabilitaEspecie = false;    // DBEdit11 enabled and white before it is focused
  bool FechaDetalhe = false;       // the order form cancels its changes and closes
  std::string Titulo;              // the caption of a CaixaAviso ("" the form's)
  int Pagina = -1;                 // the page of PageControl1 shown first
  bool CategoriaRecusada = false;  // the order form's Categoria_OK becomes false
  bool MarcaDataEntrega = false;   // CheckBox1 ("Data Entrega") is checked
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

  // Second stage. What the order form answers; a check whose answer is unset does not run.
  std::string Origem = "CA";
  std::function<bool()> UltrapassouLimiteCredito;  // pending value 0, the item not updated
  std::function<bool()> UltrapassouLimitePedido;   // pending value 0
  std::function<bool(double)> AtivaConsultaSEFAZ;  // the category asks for the consult
  ConsultaCadastroSefaz* Sefaz = nullptr;          // the stand-in consult when null
  double PromocionalAte = 0, EspecialAte = 0, FinanceiroAte = 0;  // 0: no ceiling
  // The delivery place chosen in DBLookupComboBox2 (Null: none chosen); unset: no order form.
  std::optional<Variant> LocalEntrega;
  bool ModificaItem = false;
  bool AbaExportacaoComItens = false;  // Tab_Exp visible and Q_Item_Pedido not empty
  bool NotaDevolucaoVisivel = false;   // pnlNotaDevolucao
  // Set by the customer's consult (check 36): the letter the order form shows.
  std::optional<std::string> SituacaoSefaz;
};

// MainTableBeforePost, first stage: the checks in their order, completing the row's derived
// fields on the way; the first refusal.
std::optional<Recusa> PrimeiraEtapa(db::Connection& conn, data::DataSet& pedido, Contexto& c);
// The second stage, after the first.
std::optional<Recusa> SegundaEtapa(db::Connection& conn, data::DataSet& pedido, Contexto& c);
// Both stages as an order's post runs them: what the order form's save calls on its order row
// before posting it (VerificaDataEntrega after it, when "Data Entrega" is checked).
std::optional<Recusa> VerificaPedido(db::Connection& conn, data::DataSet& pedido, Contexto& c);

// The order's commercial agreement (Q_AcordoComercial): its discount and whether it is added
// back; nothing without an agreement.
struct Acordo {
  double Valor = 0, Acrescer = 0;
};
std::optional<Acordo> AcordoComercial(db::Connection& conn, const Variant& empresa,
                                      const Variant& cliente, const Variant& representante,
                                      const Variant& especie, const Variant& condicao,
                                      const Variant& secao);

// MainTableAfterPost with the "Data Entrega" box checked: the delivery date within the company's
// longest term (calendar days, or working days by the financial calendar with "U") and not
// before the issue date.
std::optional<Recusa> VerificaDataEntrega(db::Connection& conn, data::DataSet& pedido,
                                          double empresa);

}  // namespace kapro::gravacao_pedido
