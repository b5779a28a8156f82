// Painting the boxes of a boleto form with QPainter.
#include <qrencode.h>

#include <QPainter>
#include <map>
#include <memory>
#include <mutex>

#include "boleto/bkCodigoBarra.h"
#include "boleto/saida/bkQrCode.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "core/exceptions.h"

namespace kapro {

// The text is prefixed with the UTF-8 byte order mark, so three extra bytes count towards the
// symbol's capacity. Version 0 lets libqrencode choose the smallest symbol that fits at error
// correction level L. A null result becomes an exception, which also leaves PintarPagina with the
// page partly drawn.
ModulosQr CodificarQrCode(const std::string& texto) {
  const std::string dados = "\xEF\xBB\xBF" + texto;
  std::unique_ptr<QRcode, void (*)(QRcode*)> qr(
      QRcode_encodeData(static_cast<int>(dados.size()),
                        reinterpret_cast<const unsigned char*>(dados.data()), 0, QR_ECLEVEL_L),
      QRcode_free);
  if (!qr) throw Exception("O texto do QR Code PIX não cabe em um QR Code");
  ModulosQr m;
  m.lado = qr->width;
  m.preto.resize(static_cast<size_t>(m.lado) * static_cast<size_t>(m.lado));
  // Only the lowest bit of a libqrencode module is its colour, 1 for black; the other bits are
  // flags about its role in the symbol.
  for (size_t i = 0; i < m.preto.size(); ++i) m.preto[i] = qr->data[i] & 1;
  return m;
}

namespace {

// The bank pictures: a word mark per bank code, drawn once.
struct MarcaBanco {
  const char* banco;
  const char* palavra;
  QRgb fundo, letra;
};
// Colours are 0xAARRGGBB. The code is compared as text, so leading zeros count: "021" matches and
// "21" does not.
constexpr MarcaBanco kMarcas[] = {
    {"021", "BANESTES", 0xff00529b, 0xffffffff},   {"033", "Santander", 0xffec0000, 0xffffffff},
    {"094", "FINAXIS", 0xff1d3557, 0xffffffff},    {"104", "CAIXA", 0xff005ca9, 0xfff39200},
    {"133", "CRESOL", 0xff00883a, 0xffffffff},     {"212", "original", 0xff00a650, 0xffffffff},
    {"224", "FIBRA", 0xff003b71, 0xffffffff},      {"246", "ABC", 0xff0a2d6e, 0xffffffff},
    {"274", "BMP", 0xff1b1464, 0xffffffff},        {"329", "QI", 0xff111111, 0xffffffff},
    {"341", "Itaú", 0xffec7000, 0xff003399},       {"356", "Real", 0xff006a4e, 0xffffdd00},
    {"399", "HSBC", 0xffffffff, 0xffdb0011},       {"457", "UY3", 0xff2f2f2f, 0xffffffff},
    {"604", "INDUSTRIAL", 0xff004b8d, 0xffffffff}, {"643", "PINE", 0xff003057, 0xffffffff},
    {"653", "VOITER", 0xff5f259f, 0xffffffff},     {"707", "DAYCOVAL", 0xff002f6c, 0xffffffff},
    {"748", "SICREDI", 0xff3fa535, 0xffffffff},    {"756", "SICOOB", 0xff003641, 0xff00ae9d},
};

// Returns a reference that outlives the lock: map nodes do not move on insertion, and no entry is
// erased or changed here. The lock also covers the drawing, so two threads cannot draw the same
// mark twice. A code absent from kMarcas gets a plain white picture, which is cached too.
const QImage& Marca(const std::string& banco) {
  static std::mutex mutex;
  static std::map<std::string, QImage> marcas;
  const std::lock_guard lock(mutex);
  auto it = marcas.find(banco);
  if (it != marcas.end()) return it->second;
  QImage imagem(528, 128, QImage::Format_RGB32);
  imagem.fill(Qt::white);
  for (const MarcaBanco& m : kMarcas) {
    if (banco != m.banco) continue;
    // The painter lives for one iteration, so it has finished with the image before the image is
    // moved into the map.
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromRgb(m.fundo));
    p.setPen(QPen(QColor::fromRgb(m.letra), 4));
    p.drawRoundedRect(QRectF(4, 4, 520, 120), 18, 18);
    QFont fonte("Liberation Sans");
    fonte.setPixelSize(84);
    fonte.setBold(true);
    p.setFont(fonte);
    p.drawText(QRectF(0, 0, 528, 128), Qt::AlignCenter, QString::fromUtf8(m.palavra));
  }
  return marcas.emplace(banco, std::move(imagem)).first->second;
}

struct Pintor {
  TelaBoleto& tela;
  // At 300 dpi this is 300 / 96 = 3.125, so a box 100 pixels wide covers 312.5 units.
  double k;  // device units per form pixel
  // Top-left corner of the current section in device units; PintarPagina sets it before drawing
  // that section's boxes.
  double x0 = 0, y0 = 0;

  QRectF Ret(int x, int y, int w, int h) const {
    return QRectF(x0 + x * k, y0 + y * k, w * k, h * k);
  }
  static FonteTela Fonte(const CaixaBoleto& c) { return {c.pontos, c.negrito}; }

  void Linha(const CaixaBoleto& c, bool tracejada) {
    tela.Linha(QPointF(x0 + c.x * k, y0 + c.y * k),
               QPointF(x0 + (c.x + c.w) * k, y0 + (c.y + c.h) * k), k, tracejada);
  }

  // One line of text in the rectangle, by the box's alignment.
  // The width is measured only when the alignment needs it and the caller has none (< 0).
  void UmaLinha(const QRectF& r, const FonteTela& fonte, Alinhamento a, std::string_view texto,
                double largura = -1) {
    // For a rectangle from 100 to 300 and a text 60 wide, right alignment starts at 240 and
    // centring at 170. A text wider than the rectangle starts left of it in both cases, so
    // clipping then cuts its beginning.
    if (a != Alinhamento::Esquerda && largura < 0) largura = tela.Largura(fonte, texto);
    const double x = a == Alinhamento::Direita  ? r.right() - largura
                     : a == Alinhamento::Centro ? r.left() + (r.width() - largura) / 2
                                                : r.left();
    tela.Texto(QPointF(x, r.top() + tela.Ascendente(fonte)), fonte, texto);
  }

  // The words of a paragraph in lines no wider than `largura`.
  std::vector<std::vector<std::string_view>> Quebrar(std::string_view texto, const FonteTela& fonte,
                                                     double largura) {
    // Starting with one line means an empty paragraph still yields a line, holding one empty word,
    // and so takes up a blank line's height. The words are views into `texto`, which must outlive
    // the result.
    std::vector<std::vector<std::string_view>> linhas(1);
    const double espaco = tela.Largura(fonte, " ");
    double usado = 0;
    size_t inicio = 0;
    while (inicio <= texto.size()) {
      size_t fim = texto.find(' ', inicio);
      if (fim == std::string_view::npos) fim = texto.size();
      const std::string_view palavra = texto.substr(inicio, fim - inicio);
      const double w = tela.Largura(fonte, palavra);
      // With a width of 100, a space of 4 and words of 40, 50 and 30, the second word fits (44 +
      // 50 = 94) and the third wraps (98 + 30 = 128). A word wider than the limit stays whole on
      // its own line and overruns.
      if (!linhas.back().empty() && usado + w > largura) {
        linhas.emplace_back();
        usado = 0;
      }
      linhas.back().push_back(palavra);
      usado += w + espaco;
      inicio = fim + 1;
    }
    return linhas;
  }

  // Lines wrapped to the box and cut at its foot; with `justificado` every line but the last
  // of its paragraph spreads its words to the full width.
  void Paragrafos(const CaixaBoleto& c, const std::vector<std::string>& paragrafos,
                  const QRectF& r) {
    const FonteTela fonte = Fonte(c);
    const double altura = tela.AlturaLinha(fonte);
    double y = r.top();
    for (const std::string& paragrafo : paragrafos) {
      const auto linhas = Quebrar(paragrafo, fonte, r.width());
      for (size_t i = 0; i < linhas.size(); ++i) {
        // Half a form pixel of tolerance keeps a last line that misses only by rounding. The
        // return drops the remaining paragraphs as well, not just this one.
        if (y + altura > r.bottom() + 0.5 * k) return;
        const auto& palavras = linhas[i];
        // Requiring two words also keeps the division below from having a zero divisor.
        if (c.justificado && i + 1 < linhas.size() && palavras.size() > 1) {
          double usado = 0;
          for (std::string_view w : palavras) usado += tela.Largura(fonte, w);
          // Three words totalling 170 in a width of 200 leave two gaps of 15; the font's own space
          // width plays no part.
          const double folga = (r.width() - usado) / static_cast<double>(palavras.size() - 1);
          double x = r.left();
          for (std::string_view w : palavras) {
            tela.Texto(QPointF(x, y + tela.Ascendente(fonte)), fonte, w);
            x += tela.Largura(fonte, w) + folga;
          }
        } else {
          std::string linha;
          for (std::string_view w : palavras) {
            if (!linha.empty()) linha += ' ';
            linha += w;
          }
          UmaLinha(QRectF(r.left(), y, r.width(), altura), fonte, c.alinhamento, linha);
        }
        y += altura;
      }
    }
  }

  // A caption draws on what lies under it and is not clipped; a value box paints its
  // rectangle white and clips what does not fit.
  void Texto(const CaixaBoleto& c, bool opaco) {
    const QRectF r = Ret(c.x, c.y, c.w, c.h);
    // Done before the empty check, so a value box without text still blanks what lies under it.
    if (opaco) tela.Preencher(r, false);
    if (c.texto.empty()) return;
    const FonteTela fonte = Fonte(c);
    if (c.quebraLinha) {
      // The huge height disables the cut at the foot, so wrapped text is bounded by the box's
      // width only.
      Paragrafos(c, {c.texto}, QRectF(r.left(), r.top(), r.width(), 1e6));
      return;
    }
    // A caption passes -1, which rules out clipping and leaves any measuring to UmaLinha.
    const double largura = opaco ? tela.Largura(fonte, c.texto) : -1;
    const bool recorta = largura > r.width();
    if (recorta) tela.Recortar(r);
    UmaLinha(r, fonte, c.alinhamento, c.texto, largura);
    if (recorta) tela.Soltar();
  }

  void Memo(const CaixaBoleto& c) {
    const QRectF r = Ret(c.x, c.y, c.w, c.h);
    tela.Preencher(r, false);
    Paragrafos(c, c.linhas, r);
  }

  // The interleaved 2 of 5 pattern at the FEBRABAN module widths, from the box's left edge.
  void Barras(const CaixaBoleto& c) {
    if (c.texto.empty()) return;
    TbkCobCodBar codigo;
    codigo.Codigo = c.texto;
    const std::string padrao = codigo.CodificarBarras();
    const QRectF r = Ret(c.x, c.y, c.w, c.h);
    if (padrao == "Erro") {
      UmaLinha(r, {12, true}, Alinhamento::Centro, "Erro");
      return;
    }
    // Module width comes from millimetres and the device resolution, not from the box: its width
    // does not scale the bars.
    const double estreita = kModuloBarrasMm / 25.4 * tela.Dpi();
    double x = r.left();
    for (size_t i = 0; i < padrao.size(); ++i) {
      // Even positions are bars and odd ones gaps, so "1000" gives a bar of 3 modules, then a gap,
      // a bar and a gap of 1 each.
      const double w = padrao[i] == '1' ? 3 * estreita : estreita;
      if (i % 2 == 0) tela.Preencher(QRectF(x, r.top(), w, r.height()), true);
      x += w;
    }
  }

  // One module per cell, a quiet zone of one module, stretched to the box.
  void QrCode(const CaixaBoleto& c) {
    if (c.texto.empty()) return;
    const ModulosQr m = CodificarQrCode(c.texto);
    const QRectF r = Ret(c.x, c.y, c.w, c.h);
    tela.Preencher(r, false);
    // The 2 adds one light module on each side: 25 modules in a width of 108 give cells of 108 /
    // 27 = 4, the first starting 4 in.
    const double lado = m.lado + 2;
    const double mx = r.width() / lado, my = r.height() / lado;
    for (int y = 0; y < m.lado; ++y) {
      for (int x = 0; x < m.lado;) {
        if (!m.Preto(x, y)) {
          ++x;
          continue;
        }
        // Neighbouring dark modules in a row become one rectangle, leaving no joins inside the
        // run.
        int fim = x;
        while (fim < m.lado && m.Preto(fim, y)) ++fim;
        tela.Preencher(QRectF(r.left() + (x + 1) * mx, r.top() + (y + 1) * my, (fim - x) * mx, my),
                       true);
        x = fim;
      }
    }
  }

  void Caixa(const CaixaBoleto& c) {
    // A hidden box does not even paint its white background.
    if (!c.visivel) return;
    switch (c.tipo) {
      case TipoCaixa::Rotulo:
        Texto(c, false);
        break;
      case TipoCaixa::Texto:
        Texto(c, true);
        break;
      case TipoCaixa::Memo:
        Memo(c);
        break;
      case TipoCaixa::Logo:
        tela.Imagem(Ret(c.x, c.y, c.w, c.h), Marca(c.banco));
        break;
      case TipoCaixa::Barras:
        Barras(c);
        break;
      case TipoCaixa::QrCode:
        QrCode(c);
        break;
      case TipoCaixa::Linha:
        Linha(c, false);
        break;
      case TipoCaixa::Corte:
        Linha(c, true);
        break;
    }
  }
};

}  // namespace

// Draws one page as laid out by PaginarFormulario. Each section's `topo` is in form pixels and is
// scaled here, while the margins convert straight from millimetres.
void PintarPagina(const std::vector<SecaoNaPagina>& pagina, TelaBoleto& tela) {
  const double dpi = tela.Dpi();
  Pintor pintor{tela, dpi / kPixelsPorPolegada};
  for (const SecaoNaPagina& s : pagina) {
    pintor.x0 = kMargemEsquerdaMm / 25.4 * dpi;
    pintor.y0 = kMargemSuperiorMm / 25.4 * dpi + s.topo * pintor.k;
    // The rules last: a value box overlapping the grid never hides it.
    for (const CaixaBoleto& c : s.secao->caixas) {
      // List order holds within each pass. The cut line belongs to this one, so an opaque box
      // later in the list can cover it.
      if (c.tipo != TipoCaixa::Linha) pintor.Caixa(c);
    }
    for (const CaixaBoleto& c : s.secao->caixas) {
      if (c.tipo == TipoCaixa::Linha) pintor.Caixa(c);
    }
  }
}

}  // namespace kapro
