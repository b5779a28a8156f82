#pragma once
// The import of the oldest layouts (NF-e 2.00, CT-e 1.04): the document read into the import
// form's header, lines, titles and related documents; the lines mapped by the entry category's
// DE-PARA tables (or, for a CT-e, by the category's service parameters); the checks of the
// PARA codes; and the save that writes the inbound invoice with its items, learned mappings,
// orders, titles and related documents in one transaction, then the document and the items'
// unit cost.
#include <string>
#include <vector>

#include "core/datetime.h"
#include "inbound/importacao/documento_xml.h"
#include "inbound/importacao/importacao_xml.h"
#include "platform/db/connection.h"

namespace kapro::entrada::importacao::primeira {

struct TTitulo {
  double Fornecedor = 0;
  std::string RazaoSocial, NumeroDuplicata;
  double Valor = 0;
  int Sequencial = 0;
  TDateTime DataVencimento;
  int Aprovado = 0;
};

// A document a CT-e carries ("Documentos Referenciados").
struct TDocumentoRelacionado {
  std::string Nota, DataEmissao, especie, serie, chaveacesso, Mod, Valor;
};

struct TImportacao {
  // Set by the XML-data form that drives the import.
  double CodigoEmpresa = 0;
  bool CTe = false;
  std::string Xml;
  double codigo_fornecedor = 0;  // the supplier the caller found, 0 when none
  // Read from the document (ExecutaWS and Carrega).
  TDocumentoXml Documento;
  std::string CNPJDestinatario, CNPJEmitente, CNPJEmitenteCTe, CNPJTipoCTe;
  std::string UF, NomeEmitente;
  double codFornec = 0;                 // the emitter's entity
  double FornecedorTitulos = 0;         // the entity's supplier, whom the titles go to
  bool DataEmissaoDoDocumento = false;  // the emission date came from the document: locked
  // Typed on the form.
  TDateTime DataEmissao, DataEntrada;
  double SeqCategoriaEntrada = 0, old_Categoria = 0;
  std::vector<std::string> OrdensCompra;  // "year/number"
  // The form's data sets.
  std::vector<TItemImportacao> Itens;
  std::vector<TTitulo> Titulos;
  bool TitulosDoTransportador = false;  // made from the carrier's parcel plan: not editable
  std::vector<TDocumentoRelacionado> Documentos;
};

// Whether a document's version belongs to this import: NF-e "2.00" or "2.0", CT-e "1.04".
bool LeiauteDaPrimeiraGeracao(bool cte, const std::string& versao);

// Binds the document: the recipient, the emitter and, for a CT-e, the service taker.
void ExecutaWS(TImportacao& imp);

// The form's show: header values, the emitter's entity ("Entidade não cadastrada" when there
// is none), the emission date, the document's titles and a CT-e's related documents.
void Carrega(db::Connection& conn, TImportacao& imp);

// The category's exit: "Categoria de entrada não cadastrada" for an unknown one; the first
// category confirmed loads and maps the lines; every one rebuilds a CT-e's titles.
void ConfirmaCategoria(db::Connection& conn, TImportacao& imp, double categoria);

// The CT-e's titles again: the carrier's parcel plan when the category and the carrier make
// them automatically, else the document's bills.
void GeraTitulosAutomaticos(db::Connection& conn, TImportacao& imp, double categoria);

// The material of a line's ProdutoPara: name, stock unit, warehouse, direct application (with
// purchase orders listed, the first order's item of the material decides) and conversion
// factor. One that is gone or blocked is said in a box ("Material não existe ou está
// bloqueado!", "Material") and leaves the line without material; the line goes on.
void CarregaMaterial(db::Connection& conn, const TImportacao& imp, TItemImportacao& linha);

// The listed orders ("year/number") under key 0 of KAPRO.CLAUSULA_IN, which the purchase items
// query (the "Itens Compra" tab: order, material and its name, quantity, unit, unit value and
// total, by order and material) reads.
void ListaOrdensCompra(db::Connection& conn, const std::vector<std::string>& ordens);
extern const char* const kItensCompra;

// The search of the orders an invoice may deliver (value in column 1, "year/number"): sent,
// approved, not written off, of the company, with lines not fully received, of the emitter or
// a supplier of its head office; values at the index of the entry day (1 when it has none),
// what is pending of the lines, the delay since the expected delivery.
std::string SqlPesquisaOrdensCompra(const std::string& cnpjEmitente, double empresa,
                                    TDateTime entrada);

// A new factor: the converted quantity, three decimals, halves to even.
void AplicaFator(TItemImportacao& linha, double fator);

// The checks of the PARA columns: the message that refuses the code, empty when accepted (an
// empty code always is). The CFOP's check also gives the CFOP's default IPI situation.
std::string ValidaCfop(db::Connection& conn, const TImportacao& imp, const std::string& cfop,
                       std::string* ipiPadrao = nullptr);
std::string ValidaIcms(db::Connection& conn, const std::string& codigo);
std::string ValidaIpi(db::Connection& conn, const std::string& codigo);
std::string ValidaPisCofins(db::Connection& conn, const std::string& codigo);

// A title's supplier: its name, "Fornecedor não existe!" for an unknown code.
void FornecedorDoTitulo(db::Connection& conn, TTitulo& titulo, double fornecedor);

struct TResultado {
  double Nota = 0;
  bool AplicacaoDireta = false;  // some item needs its cost distribution before closing
};

// The save. The checks before the transaction raise with their own messages and write
// nothing; a failure inside it rolls everything back and raises again. After the commit the
// document (of any length) is stored and the items' unit cost refreshed.
TResultado Grava(db::Connection& conn, TImportacao& imp, TDateTime hoje);

// The unit cost of every item of an invoice (VALOR_UNITARIO), over the chain of invoices that
// complement one another, after the item's DIFAL is computed again; a new cost above 0 renews
// the depreciation base of an item under asset control.
void AtualizaCustoUnitario(db::Connection& conn, double nota);

}  // namespace kapro::entrada::importacao::primeira
