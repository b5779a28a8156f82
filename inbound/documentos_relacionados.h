#pragma once
// The documents an inbound invoice refers to ("Documentos Relacionados", KAPRO_MAT.
// NOTA_ENTRADA_DOCUMENTOS): other inbound invoices, outgoing invoices one by one or every
// invoice of a load list, and CT-e freight bills; the rows an import could not resolve show
// as inconsistencies. The kind is chosen once per invoice; for inbound invoices the value can
// be apportioned by hand. No widgets: the list, the checks before a row is stored and the
// writes that go around the row.
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The invoice's related documents (parameter SEQUENCIAL_NOTA_ENTRADA), by key.
extern const char* const kSqlDocumentosRelacionados;
// The document a rural property (alias P of KAPRO_PEC.PROPRIEDADE_RURAL) issues under: its own
// CNPJ, else its farmer's CPF or CNPJ, else the digits of its entity's document.
extern const char* const kSqlDocumentoPropriedade;

// The kinds of related documents an invoice may choose (CODIGO, DESCRICAO) and the row TIPO
// each writes.
struct TipoDocumentoRelacionado {
  const char* Codigo;
  const char* Descricao;
  const char* Tipo;
};
const std::vector<TipoDocumentoRelacionado>& TiposDocumentosRelacionados();
// The same as a constant query (CODIGO, DESCRICAO) for the kind combo.
std::string SqlTiposDocumentosRelacionados();

// retornaValorPendenteRel: the invoice's stored total less what its rows apportion (0 at least).
double RetornaValorPendenteRel(db::Connection& conn, double nota);

// The page of the related-document dialog a row is posted from, and the invoice keys its
// lookups found: unset (nullopt), none (a Null value) or the key.
enum class AbaDocumento { NotaEntrada, NotaSaida, RecebimentoGado, NotaProdutor, CTe };
struct DialogoDocumento {
  AbaDocumento Aba = AbaDocumento::NotaEntrada;
  std::optional<Variant> NotaEntrada, NotaSaida;
  std::string Romaneio;  // the load-list box
  bool CTeInformado = false;
};

// q_DocumentosRelacionadosBeforePost: completes the row `doc` of invoice `nota` (the header
// row) and raises ERecusaNota for each refusal, in order. A load list without an invoice
// number inserts one row per invoice of it and returns true: the dialog then ends and its save
// removes the row posted in their place (ExcluiDocumentosSemNotaSaida).
bool VerificaDocumentoRelacionado(db::Connection& conn, data::DataSet& doc,
                                  const data::DataSet& nota, DialogoDocumento& dialogo,
                                  bool inserindo, bool notaFrete);

// q_DocumentosRelacionadosAfterInsert of the kind NP: a producer note "NFP" of model 4 and the
// header's emission date; a header naming a supplier and a property gives the producer (the
// supplier's entity, by its entity code) and that property.
void IniciaNotaProdutorDigitada(db::Connection& conn, data::DataSet& doc,
                                const data::DataSet& nota);

// The fiscal models of a typed-in producer note (code, text) as a constant query, and the
// species each sets ("NFe" for model 5, whose note alone carries an access key).
std::string SqlModelosNotaProdutor();
std::string EspecieModeloNotaProdutor(int modelo);

// sequencial_nota: the inbound (entrada) or outgoing invoice the row names by number, series,
// species and CNPJ (load list for an outgoing one); raises ERecusaNota when none, several, the
// invoice itself or a cancelled or denied one is found.
double SequencialNota(db::Connection& conn, const data::DataSet& doc, double nota, bool entrada);

// The deletion of a related document, committed at once.
void ExcluiDocumentoRelacionado(db::Connection& conn, double id);
// After the dialog's save of an NS invoice: its rows (kind "S", or none yet) without an
// outgoing invoice go; documents of other kinds (an import's "I" rows) stay.
void ExcluiDocumentosSemNotaSaida(db::Connection& conn, double nota);

// The dialog's lookups. The client's or supplier's name by CNPJ ("" when none).
std::string NomePorCnpj(db::Connection& conn, const std::string& cnpj);
// Q_BuscaNota: the inbound invoice of that number and CNPJ still free for the invoice.
Variant BuscaNotaEntrada(db::Connection& conn, double nota, const std::string& numero,
                         const std::string& cnpj);
// The chosen inbound invoice into the row: CNPJ, name, number, series, species, key, entry.
void PreencheNotaEntrada(db::Connection& conn, data::DataSet& doc, const Variant& chave);
// The load list must be carried by the invoice's supplier or hold an invoice of it.
bool RomaneioDoFornecedor(db::Connection& conn, const Variant& romaneio, double fornecedor);
// The outgoing invoice by key (`porChave`) or by number, within the load list when one is given
// and else of the supplier: its data into the row; its key, or Null.
Variant PreencheNotaSaida(db::Connection& conn, data::DataSet& doc, const Variant& valor,
                          bool porChave, const Variant& romaneio, double fornecedor);
// The CT-e `id` among those the invoice's party may relate: its data into the row (TIPO 'C');
// false when it is not one of them.
bool PreencheCTe(db::Connection& conn, data::DataSet& doc, const data::DataSet& nota,
                 const Variant& id);

// The cattle-reception page. The supplier box: "<Todos>" for none or 0, else the name.
void PreencheFornecedorGado(db::Connection& conn, data::DataSet& doc);
// The producer note `id` and its reception into the row (the row's reception kept when set);
// false when there is no such note.
bool PreencheNotaProdutor(db::Connection& conn, data::DataSet& doc, const Variant& id);
// The freight a cattle reception paid, 0 when none.
double FreteRecebimentoGado(db::Connection& conn, const Variant& id);

// The typed-in producer note page. The cattle producer of that entity code (an entity related
// to the entity type of code 5): its ID_ENTIDADE and NOME, or nothing.
struct Pecuarista {
  Variant IdEntidade;
  std::string Nome;
};
std::optional<Pecuarista> BuscaPecuarista(db::Connection& conn, const Variant& codigo);
// The producer's first rural property (ID, DESCRICAO), or nothing.
std::optional<std::pair<Variant, Variant>> PrimeiraPropriedade(db::Connection& conn,
                                                               const Variant& entidade);
// The description of the property when it is the producer's, else Null.
Variant DescricaoPropriedade(db::Connection& conn, const Variant& propriedade,
                             const Variant& entidade);

// The dialog's searches, one statement per search button. Their parameters: NOTA (this
// invoice), CGC (the CNPJ box, Null when empty), FORNECEDOR (the header's or the reception
// page's supplier), ROMANEIO (Null for none), RECEBIMENTO and NOTA_PRODUTOR (Null for none),
// ENTIDADE (a party or producer entity).
namespace pesquisa_documento {
extern const char* const kClientesFornecedores;  // returns "CNPJ" (2)
extern const char* const kNotasEntrada;          // CGC, NOTA; returns "Sequencial" (5)
std::string Romaneios();                         // FORNECEDOR; returns "Romaneio" (1)
std::string NotasSaida();                    // ROMANEIO, FORNECEDOR, NOTA; returns "Sequencial" (6)
extern const char* const kFornecedoresGado;  // returns "Código" (1)
extern const char* const kNotasProdutor;     // FORNECEDOR, RECEBIMENTO, NOTA; "Código" (1)
extern const char* const kRecebimentos;      // NOTA_PRODUTOR; returns "Código" (1)
extern const char* const kPecuaristas;       // returns "Entidade" (1)
extern const char* const kPropriedades;      // ENTIDADE; returns "Propriedade Rural" (1)
std::string CTes();                          // ENTIDADE, NOTA; returns "CTE" (1)
}  // namespace pesquisa_documento
// The entity of the invoice's party for its CT-e: its supplier's, else its client's; Null when
// it has neither.
Variant EntidadeParteCTe(db::Connection& conn, const data::DataSet& nota);

}  // namespace kapro::entrada
