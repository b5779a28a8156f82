#pragma once
// Attachments of payable titles: the file's bytes live in KAPRO_FIN.TITULO_PAGAR_ANEXOS.ARQUIVO.
// Opening one writes it to the user's private temporary folder under a safe name of its own
// and hands it to the desktop; programs, scripts and links are saved there, never opened.
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::pagar {

// The stored name made safe for a file: trailing blanks and dots dropped, its extension (from the
// last ".") removed wherever it stands, blanks, quotes, "%*,./:<>?\|" and control characters made
// "_", the extension put back; a name left empty becomes "anexo".
std::string NomeArquivoAnexo(const std::string& nome);

// Programs, scripts and links, by extension (trailing blanks and dots dropped first, as the
// desktop's shell does): saved, not opened.
bool AnexoExecutavel(const std::string& nome);

// The folder of opened attachments: the setting KAPRO_PASTA_ANEXOS / PastaAnexos of [Anexos],
// by default "anexos" in the user's private scratch folder; created with owner-only rights,
// and refused (Exception) when it is a link or open to others.
std::string PastaAnexos();

// Where an attachment is kept: a payable title's, or an inbound invoice's
// (KAPRO_MAT.NOTA_ENTRADA_ANEXOS).
enum class OrigemAnexo { Titulo, NotaEntrada };

// Stores a new attachment of the title (or of the inbound invoice `titulo` names) with the bytes
// of `caminho`, row and content in one transaction; returns its key. A file that cannot be read
// raises naming it.
double GravaAnexo(db::Connection& conn, double titulo, const std::string& descricao,
                  const std::string& caminho, OrigemAnexo origem = OrigemAnexo::Titulo);
// Replaces the description (and, when `caminho` is not empty, the file) of an attachment.
void AlteraAnexo(db::Connection& conn, double id, const std::string& descricao,
                 const std::string& caminho, OrigemAnexo origem = OrigemAnexo::Titulo);

// Writes attachment `id` to its own folder under PastaAnexos (an earlier copy is replaced)
// and returns the file's path.
std::string SalvaAnexo(db::Connection& conn, double id, OrigemAnexo origem = OrigemAnexo::Titulo);

// Saves attachment `id` and opens it with the desktop's program, or tells where a program,
// script or link was saved.
void AbreAnexo(db::Connection& conn, double id, OrigemAnexo origem = OrigemAnexo::Titulo);

// An inbound invoice's attachments (parameter SEQUENCIAL_NOTA_ENTRADA): its own (TIPO 'N');
// its titles' when it has no split maturities (titles that pay a livestock settlement are the
// settlement's); its maturities' titles'; the titles of the livestock settlements that include
// it (TIPO 'T', ORIGEM "Título - " and the number). ID_ANEXO is the attachment's key.
std::string SqlAnexosNotaEntrada();
// Opens the current row of a data set of SqlAnexosNotaEntrada, when it has a file.
void AbreAnexoNotaEntrada(db::Connection& conn, data::DataSet& anexos);

}  // namespace kapro::pagar
