#pragma once
// The export references of a standalone item: the inbound invoices of an indirect export and
// the remittance invoices of a lot formation it exports from, each with its R.E. number. The
// checks a reference passes before it is stored.
#include <optional>
#include <string>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::avulsa {

// One reference as the reference form holds it; `QUANTIDADE_LOTE` is the remittance's lot
// balance for the material, not counting this reference (unused for an inbound reference).
struct ReferenciaExportacao {
  Variant NUMERO_RE;
  Variant QUANTIDADE_EXPORTADA;
  Variant QUANTIDADE_LOTE;
};

// The field a refused reference sends the focus to.
enum class CampoReferencia { NumeroRE, Quantidade, Nenhum };

struct RecusaReferencia {
  std::string Mensagem;
  CampoReferencia Campo = CampoReferencia::Nenhum;
};

// The before-post checks of an inbound (indirect export) reference: the R.E. first (a text of
// blanks counts as filled), then a positive exported quantity.
std::optional<RecusaReferencia> RecusaReferenciaEntrada(const ReferenciaExportacao& ref);
// The same two checks of a remittance reference, then the lot balance that must cover the
// exported quantity. The focus is not moved.
std::optional<RecusaReferencia> RecusaReferenciaRemessa(const ReferenciaExportacao& ref);

// The keys a new reference of a standalone item starts with: its own from the references'
// sequence, the item's, and the material of the item's product (Null for a product without one).
struct ChavesReferencia {
  Variant ID_ITEM_NOTA_EXPORTACAO, SEQUENCIAL_ITEM_NOTA_SERVICO, CODIGO_MATERIAL;
};
ChavesReferencia NovaReferenciaExportacao(db::Connection& conn, const Variant& item,
                                          const Variant& produto);

// What the item form shows of its page "Exportação": the page itself (a company that does not
// turn the references off, an invoice category of sub-operation "EXP"), its reference tabs at
// all, and each of the two kinds the category allows.
struct AbaExportacao {
  bool Pagina = false, Referencias = false, Entrada = false, Remessa = false;
};
AbaExportacao ConfiguraAbaExportacao(db::Connection& conn, const Variant& categoria);

// The stored references of an item against its quantity `quantidade` (QuantidadeItem: its
// weight by the kilo): the message when they add up to more or to less, nothing when they match.
std::optional<std::string> RecusaQuantidadeExportada(db::Connection& conn, const Variant& item,
                                                     double quantidade);

// The CFOPs of a remittance for lot formation (KAPRO_MAT.NATUREZA_OPERACAO), as numbers joined by
// commas for an IN list; "0" when there is none.
std::string ListaCfopRemessaFormacaoLote(db::Connection& conn);

// The search of an inbound reference, newest first: the items of inbound invoices bought for
// export (CFOP 1501 or 2501) of the material of `produto`, not referenced yet by `item` for that
// material and invoice, with their balance left (the quantity less what issued standalone
// invoices and orders not cancelled exported of the material); only those with a balance.
std::string SqlNotasEntradaExportacao(double item, double produto);

// What an inbound reference shows of its inbound invoice.
struct NotaEntradaExportacao {
  Variant NOTA_ENTRADA, DATA_ENTRADA, SERIE;
  std::string FORNECEDOR;  // supplier code "-" company name
};
// The message of an inbound invoice that is missing or whose items were exported whole.
extern const char* const kNotaExportacaoEsgotada;
// The inbound invoice typed in a reference, when it exists and still has an item whose quantity
// exceeds all that was exported from it (standalone items of issued invoices and export items of
// orders not cancelled, all materials together).
std::optional<NotaEntradaExportacao> ConfereNotaEntradaExportacao(db::Connection& conn,
                                                                  const Variant& notaEntrada);

// The lot balance of a remittance invoice for a material: the quantity of its e-document's items
// of that material under a lot-formation CFOP, less what the references other than `referencia`
// (0 for one not yet stored) export from it.
double SaldoLoteRemessa(db::Connection& conn, const Variant& notaSaida, const Variant& material,
                        const Variant& referencia);
// The same balance as an SQL expression over the SQL texts of the three arguments.
std::string SqlSaldoLoteRemessa(db::Connection& conn, const std::string& nota,
                                const std::string& material, const std::string& referencia);

// The search of a remittance reference, newest emission first: one row per remittance invoice
// whose e-document is authorised, that no standalone item references yet and that still has a
// lot balance of `material` (an SQL text); restricted to the invoice `nota` (an SQL text) unless
// it is empty.
std::string SqlNotasRemessaExportacao(db::Connection& conn, const std::string& material,
                                      const std::string& nota = {});

// What a remittance reference shows of its outgoing invoice.
struct NotaRemessaExportacao {
  Variant NOTA_SAIDA, DATA_EMISSAO, SERIE, CLIENTE;
  double QUANTIDADE_LOTE = 0;
};
// The remittance invoice typed in a reference, when its e-document is authorised, has items under
// a lot-formation CFOP, is not referenced yet by any standalone item and still has a lot balance
// of the material.
std::optional<NotaRemessaExportacao> ConfereNotaRemessaExportacao(db::Connection& conn,
                                                                  const Variant& notaSaida,
                                                                  const Variant& material);

}  // namespace kapro::avulsa
