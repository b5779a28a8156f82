#pragma once
// Digit, text and file routines the payment files and returns share.
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"

namespace kapro {

// The ASCII digits of a postal code as a number of at least eight digits ("00000000" when
// there is none); never cut.
std::string CEPSemMascara(std::string_view cep);
// The general check digit (position 5) of a 44-digit boleto bar code, 1 to 9: the text is
// trimmed, cut to 44 and zero-filled; characters other than digits count 0.
int DigitoCodigoBarras(std::string_view codigo);

// Only the ASCII letters and digits of the text.
std::string SomenteAlfanumericos(std::string_view texto);
// The text without blanks and control characters at its ends.
std::string_view Apara(std::string_view texto);
// An amount in whole cents as digits, rounded half away from zero on its 15 significant
// digits ("-" first when negative, which number fields refuse).
std::string Centavos(double valor);
// The day as DDMMYYYY (day 0 is 30121899).
std::string DataDDMMAAAA(TDateTime data);
// The lines of a bank file's bytes (CR LF, LF or CR end a line; a last line without an
// ending still counts), as views into them.
std::vector<std::string_view> SeparaLinhas(std::string_view bytes);
// The lines of a bank file as its Windows-1252 bytes (a file saved again as UTF-8 converted
// back, so a line's width counts its characters).
std::vector<std::string> LinhasArquivoBanco(const std::string& caminho);

}  // namespace kapro
