#pragma once
// The four boleto forms: A4 pages of up to four sections (delivery receipt, payer's receipt,
// ficha de registro, ficha de compensação) holding boxes placed in pixels at 96 dpi from the
// section's top-left corner. Boxes are drawn in list order; a text box paints its rectangle
// white before its text, captions are drawn on what lies under them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kapro {

enum class TLayoutBoleto { Boleto, Boleto104, Boleto021, SemRegistro };

enum class TipoCaixa {
  Rotulo,  // a caption: a label whose text the form fixes
  Texto,   // a value box, opaque, one line clipped to its rectangle
  Memo,    // lines of text, opaque, cut at the box's foot
  Logo,    // the picture of the bank `banco`
  Barras,  // the bar code picture
  QrCode,  // the PIX QR code picture
  Linha,   // a one-pixel rule from (x, y) to (x + w, y + h)
  Corte,   // the dashed cut line
};

enum class Alinhamento { Esquerda, Centro, Direita };

struct CaixaBoleto {
  std::string nome;
  TipoCaixa tipo = TipoCaixa::Texto;
  int x = 0, y = 0, w = 0, h = 0;
  double pontos = 8;
  bool negrito = false;
  Alinhamento alinhamento = Alinhamento::Esquerda;
  bool justificado = false;  // Memo: lines spread to the full width
  bool quebraLinha = false;  // Rotulo: wraps inside its width
  bool visivel = true;
  std::string texto;                // Rotulo, Texto; Barras: the 44 digits; QrCode: the text
  std::vector<std::string> linhas;  // Memo
  std::string banco;                // Logo
};

struct SecaoBoleto {
  std::string nome;
  int altura = 0;
  bool ligada = true;
  std::vector<CaixaBoleto> caixas;

  // The box of that name; raises when the section has none.
  CaixaBoleto& Caixa(std::string_view nome);
  const CaixaBoleto* Procurar(std::string_view nome) const;
  CaixaBoleto* Procurar(std::string_view nome);
  // Moves the box to the end (drawn last) or the start (drawn first) of the list.
  void TrazerParaFrente(std::string_view nome);
  void EnviarParaTras(std::string_view nome);
};

enum SecaoIndice { kEntrega = 0, kRecibo = 1, kRegistro = 2, kCompensacao = 3 };
// What the names of a section's boxes end with: "Entrega", "", "2", "3".
const char* SufixoSecao(int secao);

struct FormularioBoleto {
  TLayoutBoleto layout = TLayoutBoleto::Boleto;
  std::string Titulo;  // the print job's and the preview window's name
  // Printed in this order; a section switched off takes no space.
  std::array<SecaoBoleto, 4> secoes;

  SecaoBoleto& Entrega() { return secoes[kEntrega]; }
  SecaoBoleto& Recibo() { return secoes[kRecibo]; }
  SecaoBoleto& Registro() { return secoes[kRegistro]; }
  SecaoBoleto& Compensacao() { return secoes[kCompensacao]; }
};

// Page: A4 portrait, margins top 5 mm, left 10 mm, right 10 mm, bottom 0.
inline constexpr double kLarguraPaginaMm = 210, kAlturaPaginaMm = 297;
inline constexpr double kMargemSuperiorMm = 5, kMargemEsquerdaMm = 10;
inline constexpr double kPixelsPorPolegada = 96;
// The room of a page for sections, in pixels.
inline constexpr int kAlturaUtil =
    static_cast<int>((kAlturaPaginaMm - kMargemSuperiorMm) / 25.4 * kPixelsPorPolegada);

// A fresh form of the layout with its design texts. A section left out (delivery receipt,
// ficha de registro) has no boxes and is switched off.
FormularioBoleto CriarFormulario(TLayoutBoleto layout, bool entrega = true, bool registro = true);

// The sections of each page with their tops: a section that does not fit below the previous
// ones starts a new page.
struct SecaoNaPagina {
  const SecaoBoleto* secao;
  int topo;
};
std::vector<std::vector<SecaoNaPagina>> PaginarFormulario(const FormularioBoleto& f);

}  // namespace kapro
