#pragma once
// The NF-e batch's groups beyond the header and the item row: the referenced documents (Nref),
// an item's import declaration (DI/ADI), presumed credit (I05G), export (detExport/ExportInd) and
// fuel origin (LA18), and the payments (YA), with the technical-note dates they depend on.
#include <optional>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/variant.h"

namespace kapro::db {
class Connection;
}

namespace kapro::edoc {

// The start of a technical note of the layout for a company, model and environment ("P"/"H"):
// the company's own row, else the row for every company; null when the note is not registered.
Variant DataVigenciaNotaTecnica(db::Connection& conn, const std::string& codigo, double versao,
                                double empresa, const std::string& modelo,
                                const std::string& ambiente);

// In force: registered, with a start not later than the database's clock.
bool NotaTecnicaVigente(db::Connection& conn, const std::string& codigo, double versao,
                        double empresa, const std::string& modelo, const std::string& ambiente);

// The start of a note for an MDF-e: its company, model "58", the environment ("P" when empty);
// 01/01/2021 when the MDF-e or the note's start is not found.
TDateTime DataVigenciaNotaTecnicaMDFe(db::Connection& conn, const std::string& codigo,
                                      double versao, double idMdfe, const std::string& ambiente);
// For a document (an MDF-e): a start later than 01/01/2021 and not later than the database's
// clock.
bool notaTecnicaVigente(db::Connection& conn, const std::string& codigo, double versao,
                        double idDocumento, const std::string& ambiente);
bool notaTecnica2021001Vigente(db::Connection& conn, double idDocumento,
                               const std::string& ambiente);

// The batch refused before the send: the NF-e goes back to typing.
class ENFeVoltaDigitacao : public Exception {
 public:
  using Exception::Exception;
};

// The documents the NF-e refers to, one Nref group each; a key already written by an earlier
// source is not written again.
void GeraPartesReferenciadasNFe(db::Connection& conn, std::vector<std::string>& linhas,
                                int64_t idNota);

// The item's import declaration with its additions, and its presumed credit when
// `credPresumido` (the company sends it and note 2019.001 is in force).
void GeraPartesImportacaoItem(db::Connection& conn, std::vector<std::string>& linhas,
                              int64_t idItem, bool credPresumido);

// The export fields of an item shipped in a container of its order: the container product's
// drawback act and export registration, as plain fields of the first such product; nothing
// without one.
void gerarGrupoExportacaoItemTX2(db::Connection& conn, std::vector<std::string>& linhas,
                                 int64_t idItem);

// detExport per indirect-export row (each with the drawback number and its ExportInd), or the
// drawback number alone in one detExport.
void GeraPartesExportacaoItem(db::Connection& conn, std::vector<std::string>& linhas,
                              int64_t idItem);

// One LA18 group per fuel origin of the item's product.
void GeraPartesOrigemCombustivelItem(db::Connection& conn, std::vector<std::string>& linhas,
                                     int64_t idItem);

// CNPJ_INTERMEDIADOR and IDENTIFICACAO_PERFIL of the NF-e's order category; empty without.
std::string obterIntermediadorNota(db::Connection& conn, int64_t idNota);
std::string obterPerfilNota(db::Connection& conn, int64_t idNota);

// The description (xPag_YA02a) a payment of means 99 ("Outros") carries, as the authority asks:
// the one given, blanks trimmed and cut to the layout's 60 characters, else "Outros"; none for
// any other means.
std::optional<std::string> DescricaoMeioPagamento(const std::string& tPag,
                                                  const std::string& descricao);

// The YA groups of the NF-e (a means 99 with its collection species' description), and the
// intermediary's YB group when the batch says it was sold
// through one. Codes 16 to 19 before note 2020.006 raise ENFeVoltaDigitacao;
// without the note in force the intermediary indicator line is taken out of the batch.
void GeraPartesPagamentoNFe(db::Connection& conn, std::vector<std::string>& linhas, int64_t idNota,
                            const std::string& ambiente);

}  // namespace kapro::edoc
