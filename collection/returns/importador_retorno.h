#pragma once
// The engine every return importer runs: the file-name check, the layout guard, the checks of
// the whole file before anything stored changes, and the reading of each record through the
// importer's tables into return rows, each matched to its title and account.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/returns/U_InterfaceRetorno.h"
#include "collection/returns/layouts_retorno.h"
#include "core/encoding.h"
#include "core/variant.h"

namespace kapro {

// Reads form.ArquivoImportado with the importer's tables. A refused file shows its message
// and ends with a silent abort (EAbort) before anything is written; a line that fails becomes
// an error row with its line number and message, and the other lines go on.
void ImportaRetorno(TInterfaceRetorno& form, const ImportadorRetorno& importador);
// The importer exported under `exportacao` (the exports forward here).
void ImportaRetornoPorNome(TInterfaceRetorno& form, std::string_view exportacao);

// The file's problem as a message, or empty when every line has the layout's width, the
// first line is the file header of `banco`, the last the trailer, every byte is text, every
// amount digits (blank in CNAB 400) and every eight-digit date blank, zeros or a calendar date;
// in a CNAB 240 file also each T segment has its U and the counts and totals the trailers
// inform are the file's. `linhas`: the lines of `bytes`.
std::string VerificaArquivoRetorno(std::string_view bytes,
                                   const std::vector<std::string_view>& linhas,
                                   const VarianteRetorno& variante, int banco);

// Conversions of a cut field (already trimmed or not): numbers that are none give 0, dates that
// are none give Null. `anoAtual` places two-digit years (the hundred years from 50 before it).
double NumeroRetorno(std::string_view texto);
Variant DataRetorno(std::string_view texto, Conversao conversao, int anoAtual);
// The motive text of a motive field for an occurrence, read as the importer reads it.
std::string TextoMotivos(const ImportadorRetorno& imp, int ocorrencia, std::string_view campo);

}  // namespace kapro
