#pragma once
// The text and value routines of the unit U_KAPRO that need no database: text replacement,
// line joining, file-name cleaning, the module's path and the terminal's name.
#include <string>
#include <string_view>
#include <vector>

#include "core/variant.h"

namespace kapro {

// The text with a-z upper-cased; every other byte (accented letters too) unchanged.
std::string MaiusculasAscii(std::string_view Texto);
// The cheque reader's line without ! : < > ? Ç ç.
std::string LimpaCMC7(std::string_view Leitura);
// Each of " * / : < > ? \ | replaced by "-".
std::string NomeArquivoValido(std::string_view Texto);
// Every occurrence of Antigo replaced by Novo, left to right, never searching inserted text;
// an empty Antigo leaves the text unchanged.
std::string SubstituiTexto(std::string_view Texto, std::string_view Antigo, std::string_view Novo);
// The lines (split at CR, LF or CR LF) trimmed, joined with one space after each, trimmed.
std::string RemoveQuebraLinha(std::string_view Texto);
// A message's line breaks as a screen or a terminal shows them: CR (the classic boxes' break),
// CR LF and LF CR each become one LF.
std::string QuebrasDeLinha(std::string_view Texto);
// The text without CR and LF, split at every character of Separador (empty pieces kept);
// an empty text gives no piece.
std::vector<std::string> SeparaTexto(std::string_view Texto, std::string_view Separador);

// Valor unless it is Null, else Padrao.
Variant Nvl(const Variant& Valor, const Variant& Padrao);
// SeVerdadeiro when Condicao reads as True, else SeFalso (Null raises EVariantError).
Variant IIf(const Variant& Condicao, const Variant& SeVerdadeiro, const Variant& SeFalso);

// The full path of the shared library (or program) this code is linked into.
std::string CaminhoModulo();
// The terminal's name in upper case: the remote client's name (environment "ClientName") when it
// is usable, else the computer's name (up to 15 characters).
std::string NomeEstacao();

}  // namespace kapro
