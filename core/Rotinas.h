#pragma once
// The unit Rotinas: padding and trimming, accents, registration numbers, month names,
// rounding, value conversion and check digits. Texts are UTF-8; positions and lengths count
// characters, and positions start at 1.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/currency.h"
#include "core/datetime.h"
#include "core/format_settings.h"

namespace kapro {

// ---- Padding, trimming and repetition ----

std::string SoNumeros(std::string_view Texto);
std::string RetiraEspacosDireita(std::string_view Texto);
std::string RetiraEspacosEsquerda(std::string_view Texto);
// Only the space character is removed; tabs and line breaks stay.
std::string RetiraEspacos(std::string_view Texto);
std::string ReplicaCaractere(char32_t Caractere, int Quantidade);
std::string ReplicaTexto(std::string_view Texto, int Quantidade);
std::string Espacos(int Quantidade);
// The padding counts the missing width on the untrimmed text and never cuts:
// CompletaEsquerda(" ab", 5) is "  ab" (5 - 3 spaces, then "ab").
std::string CompletaEsquerda(std::string_view Texto, int Tamanho);
std::string CompletaDireita(std::string_view Texto, int Tamanho);
std::string CompletaZeros(std::string_view Texto, int Tamanho);
std::string TrocaCaractere(std::string_view Texto, char32_t De, char32_t Para);
// Removes Quantidade characters from the 1-based Posicao; nothing when Posicao is outside.
std::string DeletaTexto(std::string_view Texto, int Posicao, int Quantidade);

// ---- Accents ----

// Accented vowels, Ç and Ñ (upper and lower case) become their plain letters.
std::string SubstituiAcentos(std::string_view Texto);
// One character for one through the fixed table of bank files: accented letters and some
// symbols become plain ASCII, quotes and some symbols become a space; the length is kept.
std::string RemoveAcentos(std::string_view Texto);

// ---- Registration numbers ----

// The digits as a number of at least 14 digits, zero-filled on the left.
std::string CNPJSemMascara(std::string_view Texto);
// The digits as 14 (11) digits masked 99.999.999/9999-99 (999.999.999-99), also written back.
// A text without any digit raises EConvertError.
std::string FormataCNPJ(std::string& CNPJ);
std::string FormataCPF(std::string& CPF);
// The standard modulo-11 check digits; punctuation (and, for a CNPJ, "/") is allowed, any
// other character fails; a text without digits passes.
bool ValidaCNPJ(std::string_view S);
bool ValidaCPF(std::string_view S);

// ---- Dates, numbers and values ----

// "Janeiro" ... "Dezembro"; empty outside 1..12.
std::string NomeMes(int Mes);
std::string MesPorExtenso(int Mes);
TDateTime PrimeiroDiaMes(TDateTime Data);

struct PartesDataHora {
  uint16_t Ano = 0, Mes = 0, Dia = 0, Hora = 0, Minuto = 0, Segundo = 0, Milissegundo = 0;
};
void DecodificaDataHora(PartesDataHora& Partes, TDateTime Valor);

// Valor x 10^Casas in extended precision, rounded with ties to even, divided back.
double Arredonda(int Casas, double Valor);
// The integer part, plus 1 when the fraction is 0.5 or more; negatives are cut toward zero.
int64_t ArredondaInteiro(Currency Valor);
// With "," as decimal separator: the text without its "." converted; Padrao when that fails
// or when the settings' decimal separator is not ",".
double ConverteValor(std::string_view Texto, double Padrao,
                     const FormatSettings& fs = DefaultFormatSettings());
// An amount as typed into a text column, blanks around it ignored: digits with "," before the
// decimals and "." between groups of three ("1.234,50"), or one "." before one or two
// decimals ("1234.5"). False for anything else (a sign, letters, a misplaced "."), so that a
// bad amount is refused instead of read as another.
bool ConverteValorDigitado(std::string_view Texto, double& Valor);

// ---- Check digits ----
// A non-digit where digits are expected raises EConvertError.

// Weights 2..PesoMaximo cycling from the last digit; the remainder, or 11 - remainder
// ("0" when the remainder is 0 or 1). Modulo11("123", 9, false) == "6".
std::string Modulo11(std::string_view Numero, int PesoMaximo, bool RetornaResto);
// Non-digits skipped. Modulo 10: weights 2,1,... with the product's digits added;
// Modulo 11: weights 2..9. Any other Modulo gives 0.
int DigitoModulo(std::string_view Numero, int Modulo);
// Up to 7 digits (blanks at the ends ignored), zero-filled; weights 2,7,6,5,4,3,2.
// A longer number raises EConvertError.
std::string DigitoModulo11Peso7(std::string_view Numero);
// The general check digit (position 5) of a 44-digit boleto bar code. Missing trailing digits
// of a shorter text count as 0; a text longer than 44 characters is not a bar code (false).
bool ValidaCodigoBarras(std::string_view Codigo);
// The three field check digits (positions 10, 21, 32) of a 47-digit digitable line. Missing
// trailing digits count as 0; a text longer than 47 characters is not a line (false).
bool ValidaLinhaDigitavel(std::string_view Linha);

}  // namespace kapro
