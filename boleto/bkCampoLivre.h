#pragma once
// The 25-character free field of the bar code and the nosso-número check digit of each bank.
// Each bank writes its free field in place, piece by piece at the widths it states.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kapro {

class TbkTitulo;

// Every bank's free field has this many characters.
inline constexpr size_t kCampoLivre = 25;

struct RegrasBoletoBanco {
  std::string_view codigo;
  std::string (*digito)(const TbkTitulo&);  // CalcularDigitoNossoNumero
  // Writes the free field at `campo` and returns the end of what it wrote.
  char* (*campo)(const TbkTitulo&, char* campo);
};
// One row per supported bank, in code order.
std::span<const RegrasBoletoBanco> TabelaRegrasBoleto();

// A text of the title itself whose significant digits (leading zeros aside) are more than the
// places the bank gives it in the free field.
struct PecaQueNaoCabe {
  std::string_view nome;   // "nosso número", "agência" or "conta"
  std::string_view valor;  // the title's text, trimmed
  size_t largura;
};
// Writes the title's free field with `regras` and answers the first of its nosso número, branch
// and account that did not fit. A part the bank computes from them is not seen.
std::optional<PecaQueNaoCabe> PrimeiraPecaQueNaoCabe(const TbkTitulo& t,
                                                     const RegrasBoletoBanco& regras);

// Check-digit rules of the banks, exposed for their worked examples.
std::string DigitoP7(std::string_view digitos);
std::string DigitoModulo11Alternativo(std::string_view digitos);
std::string DigitoPesos1973(std::string_view digitos);
std::string DigitoSicoob(std::string_view agencia, std::string_view cliente,
                         std::string_view nossoNumero);
std::string DigitosChaveAsbace(std::string_view chave);

}  // namespace kapro
