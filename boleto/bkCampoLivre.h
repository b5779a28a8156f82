#pragma once
// The 25-character free field of the bar code and the nosso-número check digit of each bank.
// A free field is declared as a list of pieces (source, width); the bank fills the sources
// from the title, and the same list splits a free field back into its sources.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kapro {

class TbkTitulo;

enum class Fonte : uint8_t {
  Constante,
  AG,    // branch
  DA,    // branch check digit
  PA,    // branch post
  CC,    // account
  DC,    // account check digit
  CED,   // beneficiary code
  DCED,  // its check digit
  CONV,  // agreement
  EMP,   // company code at the bank
  NN,    // nosso número
  CART,  // portfolio
  PARC,  // instalment
  DV,    // nosso-número check digit
  TC,    // contract kind
  NC,    // contract number
  DCT,   // contract check digit
  DJ,    // Julian due date
  VENC,  // due date as yymmdd
  X1,    // bank-specific computed parts
  X2,
  X3,
  X4,
  Total
};

struct Peca {
  Fonte fonte;
  uint8_t largura;
  const char* constante = nullptr;  // for Fonte::Constante
  bool esquerda = false;            // left-aligned, zero-filled on the right
};

using ValoresCampoLivre = std::array<std::string, static_cast<size_t>(Fonte::Total)>;

struct CampoLivre {
  std::span<const Peca> layout;
  ValoresCampoLivre valores;
  std::string& operator[](Fonte f) { return valores[static_cast<size_t>(f)]; }
};

// Every piece's source through FormatarCampo to its width, joined.
std::string MontarCampoLivre(std::span<const Peca> layout, const ValoresCampoLivre& valores);
// The free field cut back into its sources by the same pieces.
ValoresCampoLivre DesmontarCampoLivre(std::span<const Peca> layout, std::string_view campo);

struct RegrasBoletoBanco {
  std::string_view codigo;
  std::string (*digito)(const TbkTitulo&);  // CalcularDigitoNossoNumero
  CampoLivre (*compor)(const TbkTitulo&);   // layout and sources of GetCampoLivreCodigoBarra
};
// One row per supported bank, in code order.
std::span<const RegrasBoletoBanco> TabelaRegrasBoleto();

// Check-digit rules of the banks, exposed for their worked examples.
std::string DigitoP7(std::string_view digitos);
std::string DigitoModulo11Alternativo(std::string_view digitos);
std::string DigitoPesos1973(std::string_view digitos);
std::string DigitoSicoob(std::string_view agencia, std::string_view cliente,
                         std::string_view nossoNumero);
std::string DigitosChaveAsbace(std::string_view chave);

}  // namespace kapro
