#pragma once
// The exits of the inbound invoice header, without widgets: the issuer (supplier, or client
// on a customer's return) by code or CNPJ, the company, the currency and the category, which
// completes the header and tells the form which groups and pages it shows.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// carregaFornecedor: the supplier by code (or by CNPJ) fills the issuer fields and empties the
// client's; an unknown supplier leaves them empty, an inactive entity is refused. Suppliers
// sharing the CNPJ are offered to `escolhe` (the list's SQL; the code picked, or null, which
// leaves the supplier empty).
using EscolheFornecedor = std::function<Variant(const std::string& sql)>;
void CarregaFornecedor(db::Connection& conn, data::DataSet& nota, bool porCnpj,
                       const EscolheFornecedor& escolhe = {});
// carregaCliente: the same for the client of a customer's return.
void CarregaCliente(db::Connection& conn, data::DataSet& nota, bool porCnpj);
// DBEdit5Exit: a company the user may not use is refused; else its name and state.
void SaidaEmpresa(db::Connection& conn, data::DataSet& nota);
// DBEdit31Exit: the currency's description.
void SaidaMoeda(db::Connection& conn, data::DataSet& nota);
// DBEdit13Exit: the carrier's name and plate; an unknown carrier or an inactive entity is
// refused, a code of 0 or less only clears the name.
void SaidaTransportadora(db::Connection& conn, data::DataSet& nota);
// DBEdit19Exit, DBEdit22Exit: the freight's origin or destination city's name, empty for a
// city that does not exist.
void SaidaCidadeFrete(db::Connection& conn, data::DataSet& nota, const char* cidade,
                      const char* descricao);

// What the category tells the form.
struct EfeitosCategoria {
  bool Encontrada = false;
  bool Devolucao = false, Frete = false, Impostos = true, Transporte = false, CreditoAtivo = false,
       ImprimeNota = false;
  // INFORMAR_EQUIPAMENTO_ITEM: the page "Histórico do Bem" is shown.
  bool Equipamento = false;
  // VALIDA_COMISSAO, VALIDA_COMISSAO_COMPRA, VALIDA_FECHAMENTO_FRETE_COMPRA and
  // CONTRATO_DESPESA: the closings and the expense-contract parcel the invoice pays.
  bool ValidaComissao = false, ValidaComissaoCompra = false, ValidaFreteCompra = false,
       ContratoDespesa = false;
  // RELACIONAR_DOCUMENTOS: the page "Documentos Relacionados" is shown.
  bool RelacionarDocumentos = false;
  // UTILIZA_INVOICE: the page "Invoices" is shown.
  bool Invoices = false;
  // SOLICITA_NUMERO_RECEPCAO: the invoice names the physical reception of its products.
  bool SolicitaRecepcao = false;
  // SOLICITAR_BOLETIM_OCORRENCIA, EXIGE_ORDEM_ABASTECIMENTO and EXIGE_ORDEM_COMPRA_ANIMAIS: the
  // header group of occurrence reports, fuelling orders or cattle orders.
  bool SolicitarBoletim = false, ExigeAbastecimento = false, ExigeAnimais = false;
  // NFE_PRODUTOR_RURAL: a rural producer's own NF-e.
  bool ProdutorRural = false;
  // An import under PORTARIA_CAT108_2013: the invoice's total is not recomputed.
  bool ImportacaoCat108 = false;
};
// DBEdit28Exit: the category's name and flags into the header; on a new invoice the model
// and species defaults and the origin "M"; the issuer kind follows the return flag.
EfeitosCategoria SaidaCategoria(db::Connection& conn, data::DataSet& nota);

// The company's own inbound NF-e: a category that prints it, for a company that uses NF-e (or,
// on a customer's return, that controls its invoice numbers). Such an invoice is of origin "D"
// with the series and species of the sales parameters (the raw material's, a rural producer's
// category the producer's; the return's when the company uses NF-e) and its number comes from
// the company's NF-e counter of that series (the rural producer's counter for its category):
// shown as the next one while it is typed, drawn when it is stored. True when it applies (the
// species, series and number are not typed then).
bool NumeracaoPropria(db::Connection& conn, data::DataSet& nota, const EfeitosCategoria& e,
                      bool utilizaNfe);
// Before a new invoice of origin "D" is stored: its number drawn from the counter.
void NumeroPropriaNaGravacao(db::Connection& conn, data::DataSet& nota);

// configuraAbaEnergia: the energy and utility models (06, 28, 29, 66) take the company's
// connection type and voltage group where the header has none (0 or null); any other model
// has neither (a value becomes 0, a null stays). True when the model shows the energy page.
bool ConfiguraAbaEnergia(db::Connection& conn, data::DataSet& nota);

// DBEdit17Exit: the typed transport modality (CODIGO_MODALIDADE_TRANSPORTE) gives the header its
// id, description and plate use; an empty one clears them; an unknown one raises ERecusaNota.
void SaidaModalidadeTransporte(db::Connection& conn, data::DataSet& nota);

// The transport page's searches: carriers ("Razão Social", "Código") and transport modalities
// ("Código", "Descrição") by the word typed (WordSearch), cities ("Código", "Cidade", "UF").
extern const char* const kSqlPesquisaTransportadoras;
extern const char* const kSqlPesquisaModalidadesTransporte;
extern const char* const kSqlPesquisaCidadesFrete;

// The freight dialog's searches: suppliers ("Razão Social", "Código", "CGC", "Fantasia"); the
// inbound invoices of the supplier FORNECEDOR in the company EMPRESA ("Nota Entrada", "Série",
// "Espécie", "Data Entrada"), newest emission first; those of the number NUMERO, with "Data
// Emissão" and "Sequencial".
extern const char* const kSqlPesquisaFornecedoresFrete;
extern const char* const kSqlPesquisaNotasFrete;
extern const char* const kSqlPesquisaNotasDoNumero;
// ObtemSequencialNota: the keys of the supplier's invoices of that number (the text of a whole
// number) in the company.
std::vector<double> NotasDoFornecedor(db::Connection& conn, const std::string& numero,
                                      const Variant& fornecedor, const Variant& empresa);

// The freight modalities (CODIGO_MODALIDADE_FRETE, DESCRICAO, CODIGO) as a constant query:
// the header's TIPO_FRETE (CODIGO) is "C" for code 0, "F" for code 1, the code for any other.
std::string SqlModalidadesFrete();

// configuraTransporte: what the transport page allows. Other models than the transport
// documents (57, 63, 67) edit it freely. A transport document being edited takes its
// category's freight type and modality (as if typed) when the category or the model `mudou`:
// with either
// set the page is locked (the freight type stays open when the category has none) and a
// modality frees it again on an invoice not closed, cancelled or denied; with neither the
// page is free unless the invoice is closed.
struct ConfiguracaoTransporte {
  bool Aplica = false;  // false: the page keeps its state
  bool Livre = false;
  bool TipoFreteLivre = false;
  // The category gives no transport modality: its edit stays open on a locked page.
  bool ModalidadeLivre = false;
};
ConfiguracaoTransporte ConfiguraTransporte(db::Connection& conn, data::DataSet& nota, bool mudou);

}  // namespace kapro::entrada
