#pragma once
// The checks and completions every inbound invoice header passes just before it is posted
// (the list data set's before-post event): refusals with the system's messages, values taken
// from the registers, and the search for the first invoice of a complement chain. The chain
// reads the row, what the detail form shows and the list form's parameters; each refusal shows
// one dialog and ends in a silent abort.
#include <functional>
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro {

// What the chain reads of the detail form.
struct EstadoDetalheNota {
  std::string ErroChaveAcessoSefaz = "N";
  int vNFE_Produtor_Rural = 0;
  int contrato_despesa = 0;
  bool valida_ordem_compra_animais = true;
  bool OrdensCompraAnimaisVazias = true;
  // The close button reads "&Reabrir Nota": the invoice counts as closed.
  bool NotaFechada = false;
  // The detail form is on screen (an import closing an invoice drives it hidden).
  bool Visivel = true;
  // The access-key edit is enabled.
  bool ChaveHabilitada = true;
  // The column the party edit DBEdit1 is bound to and the caption of Label1.
  std::string CampoParte = "CODIGO_FORNECEDOR";
  std::string LegendaParte = "Fornecedor";
  // Focuses a control of the detail form by name when it can take focus.
  std::function<void(const std::string&)> Foca;
  // Brings the items page to the front.
  std::function<void()> MostraItens;
  // retornaSituacaoNfe of the detail form for an invoice key.
  std::function<std::string(double)> SituacaoNfe;
  // validar_emissao_compra of the detail form.
  bool ValidarEmissaoCompra = true;
};

// What the chain reads of the list form.
struct ParametrosListaNota {
  int utiliza_nfe = 0;
  int tipo_ambiente = 0;
  // The company's CGC of the list's company row; empty for "<Todas>".
  std::string CnpjEmpresaLista;
  // An XML import stored the invoice and no change command ran since.
  bool NotaImportada = false;
  // FLUXO_ENTRADA of the list ("EN": the goods are received before their invoice).
  std::string vFluxoEntrada;
};

// The link between an invoice and the invoice it complements.
struct TRetornoNFOrigem {
  double codigo_empresa = 0;
  double sequencial_nota_entrada = 0;
  double cod_cli_for = 0;
  int devolucao = 0;
  double Nota_Entrada = 0;
  std::string Serie;
  double Nota_Complemento = 0;
  std::string Serie_Complemento;
};

// An invoice looked for before another is stored with the same data.
struct DadosNotaSemelhante {
  double Empresa = 0;
  // Without a supplier the party is a customer.
  bool SemFornecedor = false;
  double Parte = 0;
  std::string Numero, Serie, Especie, Origem;
  // The invoice being stored (0 when new) and its rural property (0 when none).
  double Sequencial = 0, Propriedade = 0;
};

// Another invoice of the company with the same kind of party and party, number, series,
// species (in any case), origin and rural property: when one exists the user is asked whether
// to store this one all the same; the answer No ends in a silent abort.
void ConfirmaNotaSemelhante(db::Connection& conn, const DadosNotaSemelhante& n);

// The chain; raises EAbort after its message when the row may not be stored.
void ValidaNotaEntrada(db::Connection& conn, data::DataSet& nota, const EstadoDetalheNota& detalhe,
                       const ParametrosListaNota& lista);

// The import's closing of an invoice it stored: what ValidaChaveAcesso finds wrong with an
// electronic document's key (empty when the key fits), shown as a warning while the closing
// goes on.
std::string AvisoChaveNotaImportada(db::Connection& conn, double sequencial);

// The first invoice of the complement chain NF starts, or NF itself. A chain that comes back
// to an invoice already walked ends at the last invoice before the repetition.
TRetornoNFOrigem BuscaNFOrigem(db::Connection& conn, TRetornoNFOrigem NF);

}  // namespace kapro
