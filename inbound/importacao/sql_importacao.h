#pragma once
// What the XML imports share to read documents' amounts and write what they teach: number and
// text conversions, single-row queries, the categories' DE-PARA lookups and learning, and the
// taxed check of a situation table.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "inbound/importacao/importacao_xml.h"
#include "inbound/situacao_tributaria_item.h"
#include "platform/db/connection.h"

namespace kapro::entrada::importacao::sql {

// An XML amount ("." before the decimals); empty is 0, anything else not a number raises.
double Num(const std::string& texto);
// Two decimals, half away from zero on the decimal value (20.955 is 20.96).
double R2(double v);
// The lines' shares of the header's discount, freight and other expenses by their value, as
// the stock cost and the closing take them: each amount only when no line of `itens` carries
// one of its own (the lines are then already net of the discount, or carry the charge); zeros
// otherwise. The discount's share is rounded line by line (R2); the charges' last line takes
// the cents the others leave.
struct PartesCabecalho {
  std::vector<double> Desconto, Frete, Despesas;
};
PartesCabecalho PartesDoCabecalho(const TDocumentoXml& d,
                                  const std::vector<TItemImportacao>& itens);
// `texto` without every occurrence of `parte`.
std::string Sem(std::string texto, const std::string& parte);
// Zeros on the left up to three characters; longer texts unchanged.
std::string Tres(std::string texto);
std::string Digitos(const std::string& texto);
// A "dd/mm/yyyy" text as a date; an empty date when it is not one.
TDateTime DataTexto(const std::string& ddmmaaaa);
Variant Texto(const std::string& t);
Variant NumOuNulo(double v);

// The first row of a query as variants by column name; empty when there is none.
using Linha = std::map<std::string, Variant>;
Linha Primeira(db::Connection& conn, std::string_view sql, const std::vector<Variant>& ps);
std::string S(const Linha& l, const char* c);
double F(const Linha& l, const char* c);
int64_t Exec(db::Connection& conn, std::string_view sql, const std::vector<Variant>& ps);
[[noreturn]] void Recusa(const std::string& texto);
// The entry and issue dates an import needs: given, and neither after today; each refusal's
// text after `prefixo`.
void ChecaDatas(TDateTime entrada, TDateTime emissao, TDateTime hoje,
                const std::string& prefixo = "");

// An access key ("NFe" prefix or not) that no inbound invoice of the company holds yet; one
// that does is refused with that invoice's number and entry date.
void ChecaChaveNaoImportada(db::Connection& conn, double empresa, const std::string& chaveXml);
// The invoice's header written by `grava` once per access key: the check runs again inside the
// saving transaction (the caller's), and a key another desk stored meanwhile, which the unique
// key of KAPRO_MAT.NOTA_ENTRADA refuses, is refused as the check refuses it. Gives grava's key.
double GravaNotaUnica(db::Connection& conn, double empresa, const std::string& chaveXml,
                      const std::function<double()>& grava);

// The party of an entity: its supplier code, or for a return its client code; the entity must
// be active. Each refusal is `prefixo` + its text (+ `fimInativa` after the inactive one's).
struct TParte {
  double Fornecedor = 0, Cliente = 0;
};
TParte ParteDaEntidade(db::Connection& conn, double entidade, bool devolucao,
                       const std::string& prefixo, const std::string& fimInativa);

// The company's connection type and voltage group for a utility model ("06", "28", "29");
// Null for any other model.
struct TLigacao {
  Variant Tipo = Variant::Null(), Grupo = Variant::Null();
};
TLigacao LigacaoDoModelo(db::Connection& conn, const std::string& modelo, double empresa);

// The document model of an imported invoice: the id of the model whose code the XML gives
// (Null when none), and the code the invoice keeps: that model's, else its category's.
struct TModeloImportado {
  Variant Id = Variant::Null();
  std::string Codigo;
};
TModeloImportado ModeloImportado(db::Connection& conn, const std::string& modelo, double categoria);

// The carrier's parcel plan for a freight category: titles come from it when the category is
// a freight one, the carrier of the entity has parcel rules and the configuration closes
// freight financially; its name, approval criterion ("T" when empty) and parcels by number.
struct TParcelaPlano {
  int Numero = 0;
  double Percentual = 0;
  int Dias = 0;
};
struct TPlanoTransportador {
  bool Automatico = false;
  std::string RazaoSocial, Criterio = "T";
  std::vector<TParcelaPlano> Parcelas;
};
TPlanoTransportador PlanoTransportador(db::Connection& conn, double entidade, double categoria);
// The plan's titles over `total`: each parcel its percentage (two decimals, halves away from
// zero) but the last, which takes the rest, so the titles sum to the total; a parcel of 0 makes
// none. The first of several is approved, only under criterion "S" when `aprovacaoPeloCriterio`.
struct TParcelaCalculada {
  double Valor = 0;
  int Dias = 0, Aprovado = 0;
};
std::vector<TParcelaCalculada> ParcelasDoPlano(const TPlanoTransportador& plano, double total,
                                               bool aprovacaoPeloCriterio);

// The entry category's switches the imports read (empty when there is no such category).
Linha Categoria(db::Connection& conn, double categoria);

// The DE-PARA of a category: the PARA column of the row whose DE column is `de`.
std::string Para(db::Connection& conn, const char* sql, double categoria, const std::string& de);
extern const char* const kParaCfop;
extern const char* const kParaIcms;
extern const char* const kParaIpi;
extern const char* const kParaPisCofins;
// An IPI situation as the catalogue KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI holds it: codes are
// compared filled with zeros to three characters ("50", "050"), so a mapping learned as "000"
// and a catalogue of "00" agree; a code the catalogue lacks stays as it is.
std::string SituacaoIpi(db::Connection& conn, const std::string& codigo);

// The document's lines all kept by the mapping: an NF-e without items, a CT-e without its
// freight line, or a mapping that kept fewer lines than the document has is refused, naming
// the lines left out.
void ChecaItensDoDocumento(const TDocumentoXml& documento,
                           const std::vector<TItemImportacao>& linhas);
// The refusal of a line without a material: its item, supplier code and description, and where
// it is mapped.
std::string ProdutoSemPara(const TItemImportacao& linha);
// The refusal of a line without an IPI situation: its item and the document's situation.
std::string IpiSemPara(const TItemImportacao& linha);

// What the lines teach: each unit as a conversion of its material and the category's CFOP,
// ICMS, IPI and PIS/COFINS DE-PARA rows.
void AprendeConversoesEDePara(db::Connection& conn, double categoria,
                              const std::vector<TItemImportacao>& itens);

// A unit of measure that is not registered.
class UnidadeInexistente : public Exception {
 public:
  UnidadeInexistente()
      : Exception("Unidade de Medida informada não existe! Por Favor verifique!") {}
};

// The item's warehouse must stock its material and its unit must exist (UnidadeInexistente);
// each refusal raises with its message.
void ChecaAlmoxarifadoEUnidade(db::Connection& conn, double material, double almoxarifado,
                               const std::string& unidade);

// The supplier's code of a material learned as the import looks it up: the code as the
// document sends it. The supplier's first link of the material takes the code, unless another of
// its links of that material already carries it; without a link one is inserted (the material's
// unit and the given description).
void AprendeCodigoFornecedor(db::Connection& conn, double fornecedor, double material,
                             const std::string& descricao, const std::string& codigo);

// The year and number of a listed order ("year/number"); false when it has no slash.
bool AnoNumeroOrdem(const std::string& ordem, Variant& ano, Variant& numero);

// The purchase orders ("year/number") the invoice delivers; an unknown order is skipped.
void GravaOrdensCompraEntregues(db::Connection& conn, const std::vector<std::string>& ordens,
                                double nota);

// The species of a CT-e's paper invoice by its model: "NF" for 1, "NFP" (a producer's) for 4,
// empty for any other.
std::string EspecieNotaPapel(const std::string& modelo);

// The producer's invoice a paper invoice of a CT-e stands for: the same day, species, number
// and series, without a key, and the invoice's value unless the CT-e gives it as "0"; the last
// match, Null when none.
Variant NotaDoProdutor(db::Connection& conn, const std::string& nota, const std::string& especie,
                       const std::string& serie, const std::string& valor, TDateTime dia);

// The delivered orders' lines receive the items (ATUALIZAORDEMCOMPRA), unless orders are
// received at the invoice's closing from a day not after the entry.
void RecebeOrdensCompra(db::Connection& conn, double nota, TDateTime entrada);

// The connected user's local collection company for `empresa`; Null when the user has none.
Variant EmpresaLocalCobranca(db::Connection& conn, double empresa);

// Taxed (CODIGO_TIPO_TRIBUTACAO 1) or not found, by a situation table.
// gravaParametrosCte: the freight mapping of a CT-e service description the category does not
// know yet, learned from the item row just written (its material, unit, situations and rates).
// True when a mapping was inserted.
bool AprendeParametroCte(db::Connection& conn, double categoria, const std::string& descricao,
                         double item);

bool Tributado(db::Connection& conn, const std::string& sql, const std::string& codigo);

}  // namespace kapro::entrada::importacao::sql
