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
  bool pronta = false;              // the bank built it at its width: placed as it is
};

// A piece the bank has already formatted to its width (a join of formatted parts): it is not
// trimmed and filled again, so a blank inside it stays where it is.
constexpr Peca Pronta(Fonte fonte, uint8_t largura) {
  return {fonte, largura, nullptr, false, true};
}

// The text of each source: a view of the title's own text or of one the bank computed.
using ValoresCampoLivre = std::array<std::string_view, static_cast<size_t>(Fonte::Total)>;
// The pieces read back from a free field.
using PecasCampoLivre = std::array<std::string, static_cast<size_t>(Fonte::Total)>;

// The layout a bank chose for a title and the texts of its sources. It keeps the texts it
// computed, so it stays where it was filled (no copies).
class CampoLivre {
 public:
  CampoLivre() = default;
  CampoLivre(const CampoLivre&) = delete;
  CampoLivre& operator=(const CampoLivre&) = delete;

  // One source: takes a view of a lasting text, keeps a computed (temporary) one.
  class Valor {
   public:
    void operator=(const std::string& texto) { campo_.valores[fonte_] = texto; }
    void operator=(std::string_view texto) { campo_.valores[fonte_] = texto; }
    void operator=(const char* texto) { campo_.valores[fonte_] = texto; }
    void operator=(std::string&& texto);
    operator std::string_view() const { return campo_.valores[fonte_]; }

   private:
    friend class CampoLivre;
    Valor(CampoLivre& campo, size_t fonte) : campo_(campo), fonte_(fonte) {}
    CampoLivre& campo_;
    size_t fonte_;
  };
  Valor operator[](Fonte f) { return Valor(*this, static_cast<size_t>(f)); }
  // Room for `n` characters of a source the bank writes in place, kept as long as the field.
  char* Reservar(size_t n);

  std::span<const Peca> layout;
  ValoresCampoLivre valores{};

 private:
  std::array<std::string, 4> guardados_;
  size_t quantosGuardados_ = 0;
  char espaco_[48];
  size_t reservado_ = 0;
};

// Every piece's source through FormatarCampo to its width (a ready piece as it is), joined.
std::string MontarCampoLivre(std::span<const Peca> layout, const ValoresCampoLivre& valores);
// The widest free field a layout may give.
inline constexpr size_t kMaiorCampoLivre = 64;
// The same free field written at `destino` (of `capacidade` characters); returns its width.
size_t MontarCampoLivreEm(char* destino, size_t capacidade, std::span<const Peca> layout,
                          const ValoresCampoLivre& valores);
// The free field cut back into its sources by the same pieces.
PecasCampoLivre DesmontarCampoLivre(std::span<const Peca> layout, std::string_view campo);

struct RegrasBoletoBanco {
  std::string_view codigo;
  std::string (*digito)(const TbkTitulo&);        // CalcularDigitoNossoNumero
  void (*compor)(const TbkTitulo&, CampoLivre&);  // layout and sources of the free field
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
