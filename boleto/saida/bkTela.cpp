/*
 * Draws boleto pages through one set of operations, either on a QPainter or as PDF operators
 * written by hand. In a PDF, drawing calls append to the text of the page in progress; when the
 * next page starts or the document is concluded, that text is deflated and written as an object
 * whose file position is kept for the cross-reference table. The PDF writer remembers the colour,
 * line style and text object it has emitted and leaves out what is already in force, so that
 * record must stay in step with the content. A page must be started before drawing, and concluding
 * comes last, since it closes the file and puts it in place.
 */
#include "boleto/saida/bkTela.h"

#include <zlib.h>

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <unistd.h>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/textfile.h"

namespace kapro {

// ---- QPainter

const QFont& TelaQPainter::Fonte(const FonteTela& f) {
  // The size is keyed in tenths of a point: 8.25 and 8.29 both give 82 and share the font made for
  // whichever came first.
  const auto chave = std::make_pair(static_cast<int>(f.pontos * 10), f.negrito);
  auto it = fontes_.find(chave);
  if (it != fontes_.end()) return it->second;
  QFont fonte("Arial");
  // Points become device pixels rounded to the nearest: 8 points at 96 dpi are 10.67, so 11. Qt
  // refuses a pixel size of zero, hence the minimum of 1.
  fonte.setPixelSize(std::max(1, static_cast<int>(f.pontos * dpi_ / 72.0 + 0.5)));
  fonte.setBold(f.negrito);
  // No ligatures: the texts stay searchable letter by letter.
  fonte.setStyleStrategy(QFont::PreferNoShaping);
  // A std::map does not move its entries, so the reference handed out stays valid when later fonts
  // are added.
  return fontes_.emplace(chave, fonte).first->second;
}

void TelaQPainter::Preencher(const QRectF& r, bool preto) {
  p_.fillRect(r, preto ? Qt::black : Qt::white);
}

void TelaQPainter::Linha(QPointF de, QPointF ate, double espessura, bool tracejada) {
  // A new pen for each line keeps the dashes of one from carrying over to the next.
  QPen pen(Qt::black, espessura);
  if (tracejada) pen.setStyle(Qt::DashLine);
  p_.setPen(pen);
  p_.drawLine(de, ate);
}

void TelaQPainter::Texto(QPointF base, const FonteTela& fonte, std::string_view texto) {
  p_.setPen(Qt::black);
  p_.setFont(Fonte(fonte));
  p_.drawText(base, QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())));
}

double TelaQPainter::Largura(const FonteTela& fonte, std::string_view texto) {
  // Measured for the painter's own device and with the cached font that Texto uses, so that layout
  // and drawing agree.
  return QFontMetricsF(Fonte(fonte), p_.device())
      .horizontalAdvance(QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())));
}

double TelaQPainter::Ascendente(const FonteTela& fonte) {
  return QFontMetricsF(Fonte(fonte), p_.device()).ascent();
}

double TelaQPainter::AlturaLinha(const FonteTela& fonte) {
  return QFontMetricsF(Fonte(fonte), p_.device()).height();
}

void TelaQPainter::Recortar(const QRectF& r) {
  // Saves the whole painter state, which Soltar brings back; each Recortar therefore needs one
  // Soltar.
  p_.save();
  p_.setClipRect(r);
}

void TelaQPainter::Soltar() {
  p_.restore();
}

void TelaQPainter::Imagem(const QRectF& r, const QImage& imagem) {
  p_.drawImage(r, imagem);
}

// ---- PDF

namespace {

// 210 x 297 mm in points: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 = 841.89.
constexpr double kLarguraA4 = 595.28, kAlturaA4 = 841.89;

// Advance widths of the Windows-1252 characters per point of size, read once from the
// Arial-metric font of the machine; ascent and line height alike.
struct Metricas {
  // Indexed by the Windows-1252 byte. Entries that are not measured (below 32, or without a
  // character) stay 0 and add no width.
  std::array<double, 256> largura{};
  double ascendente = 0, altura = 0;
};

const Metricas& MetricasFonte(bool negrito) {
  static std::once_flag pronto;
  static std::array<Metricas, 2> m;
  // Both weights are measured in the first call, under call_once so that threads may ask at the
  // same time; afterwards the table is only read.
  std::call_once(pronto, [] {
    for (int b = 0; b < 2; ++b) {
      QFont f("Liberation Sans");
      // At 1000 pixels an advance of 556 becomes 0.556 per point, so a caller at 8 points gets
      // 4.448.
      f.setPixelSize(1000);
      f.setBold(b == 1);
      const QFontMetricsF fm(f);
      for (int c = 32; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        std::string utf8;
        try {
          utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
        } catch (const Exception&) {
          continue;
        }
        m[b].largura[c] = fm.horizontalAdvance(QString::fromUtf8(utf8.c_str())) / 1000;
      }
      m[b].ascendente = fm.ascent() / 1000;
      m[b].altura = fm.height() / 1000;
    }
  });
  return m[negrito ? 1 : 0];
}

// Calls `byte` with the Windows-1252 byte of each character of the UTF-8 text; a character
// the code page lacks gives "?".
template <typename Fn>
void Cp1252(std::string_view texto, Fn&& byte) {
  size_t i = 0;
  char32_t c = 0;
  while (i < texto.size()) {
    const unsigned char b = static_cast<unsigned char>(texto[i]);
    if (b < 0x80) {
      byte(static_cast<char>(b));
      ++i;
      continue;
    }
    // After a sequence that cannot be decoded the index is set to one byte past its start, so the
    // loop moves on whatever the decoder left in it.
    const size_t inicio = i;
    if (!NextCodePoint(texto, i, c)) {
      byte('?');
      i = inicio + 1;
    } else if (c >= 0xA0 && c <= 0xFF) {
      // These code points have the same value in Windows-1252 ("ã" is E3 in both), which spares
      // the conversion; characters such as the euro sign need the table.
      byte(static_cast<char>(c));
    } else {
      try {
        byte(Utf8ToCp1252(texto.substr(inicio, i - inicio))[0]);
      } catch (const Exception&) {
        byte('?');
      }
    }
  }
}

// A PDF string's bytes: Windows-1252, with "(", ")" and "\" escaped.
void Cadeia(std::string& s, std::string_view texto) {
  Cp1252(texto, [&](char c) {
    // A bare parenthesis could end the PDF string early and a bare backslash would start an
    // escape.
    if (c == '(' || c == ')' || c == '\\') s += '\\';
    s += c;
  });
}

// A number rounded to two decimals, without trailing zeros ("8", "12.5", "0.75").
void Numero(std::string& s, double v) {
  // Whole hundredths keep exponents and the regional decimal sign out of the file. 12.504 gives
  // 1250, written "12.5"; -0.004 gives 0, written "0" and not "-0".
  int64_t centesimos = std::llround(v * 100);
  if (centesimos < 0) {
    s += '-';
    centesimos = -centesimos;
  }
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, centesimos / 100);
  s.append(buf, static_cast<size_t>(r.ptr - buf));
  const int resto = static_cast<int>(centesimos % 100);
  if (resto == 0) return;
  s += '.';
  s += static_cast<char>('0' + resto / 10);
  if (resto % 10 != 0) s += static_cast<char>('0' + resto % 10);
}

// A deflate stream kept for the whole file and reset for each stream it compresses.
class Compressor {
 public:
  Compressor() {
    if (deflateInit(&z_, Z_BEST_SPEED) != Z_OK) {
      throw Exception("Não foi possível comprimir as páginas do PDF");
    }
  }
  ~Compressor() { deflateEnd(&z_); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  // Deflates `dados` into `saida`.
  void Comprimir(const std::string& dados, std::string& saida) {
    // Drops the previous stream but keeps its memory, so the cost of setting up zlib is paid once
    // per file.
    deflateReset(&z_);
    // With room for the worst case a single deflate call must finish the stream, so any result
    // other than Z_STREAM_END is an error.
    saida.resize(deflateBound(&z_, static_cast<uLong>(dados.size())));
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z_.avail_in = static_cast<uInt>(dados.size());
    z_.next_out = reinterpret_cast<Bytef*>(saida.data());
    z_.avail_out = static_cast<uInt>(saida.size());
    if (deflate(&z_, Z_FINISH) != Z_STREAM_END) {
      throw Exception("Não foi possível comprimir as páginas do PDF");
    }
    saida.resize(z_.total_out);
  }

 private:
  // Zeroed, because zlib takes null allocator fields as a request for its default ones.
  z_stream z_{};
};

}  // namespace

class PdfDireto::Escritor : public TelaBoleto {
 public:
  Escritor(const std::string& caminho, const std::string& titulo)
      : caminho_(caminho), titulo_(titulo), temporario_(caminho) {
    // The stdio stream gets its own copy of the descriptor, because fclose closes the one it holds
    // while temporario_ still needs its own for Commit.
    const int descritor = ::dup(temporario_.Descriptor());
    arquivo_ = descritor < 0 ? nullptr : ::fdopen(descritor, "wb");
    if (arquivo_ == nullptr) {
      // The destructor does not run when the constructor throws, so the copy is closed here.
      if (descritor >= 0) ::close(descritor);
      throw Exception("Não foi possível gravar o arquivo " + caminho);
    }
    Gravar("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // Slots 0 to 6 exist from the start, so the first number Reservar gives is 7.
    offsets_.assign(kPrimeiroLivre, 0);
  }
  ~Escritor() override {
    if (arquivo_ != nullptr) std::fclose(arquivo_);
  }

  void NovaPagina() {
    // The page in progress must reach the file before its content is cleared. Colour, line width
    // and dashes are forgotten too, because each PDF page starts with the default graphics state.
    FecharPagina();
    aberta_ = true;
    conteudo_.clear();
    estado_ = {};
    tinta_.fill(false);
  }

  void Concluir() {
    // The objects with fixed numbers are written last, when the pictures and pages are known;
    // pages already written refer to them by number, which PDF allows.
    FecharPagina();
    // Fonts, resources, page tree, document information and catalog.
    for (int b = 0; b < 2; ++b) {
      // These are standard PDF fonts, so none is embedded, and WinAnsiEncoding matches the bytes
      // that Cp1252 gives.
      Objeto(kFonte + b, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") +
                             (b == 1 ? "Helvetica-Bold" : "Helvetica") +
                             " /Encoding /WinAnsiEncoding >>");
    }
    std::string imagens;
    for (const auto& [chave, img] : imagens_) {
      imagens += "/Im" + std::to_string(img.numero) + " " + std::to_string(img.objeto) + " 0 R ";
    }
    Objeto(kRecursos, "<< /Font << /F1 " + std::to_string(kFonte) + " 0 R /F2 " +
                          std::to_string(kFonte + 1) + " 0 R >> /XObject << " + imagens +
                          ">> /ProcSet [/PDF /Text /ImageC] >>");
    std::string kids;
    for (int p : paginas_) kids += std::to_string(p) + " 0 R ";
    Objeto(kArvore, "<< /Type /Pages /Count " + std::to_string(paginas_.size()) + " /Kids [" +
                        kids + "] >>");
    std::string titulo;
    Cadeia(titulo, titulo_);
    Objeto(kInformacao, "<< /Title (" + titulo + ") /Creator (Kapro) >>");
    Objeto(kCatalogo, "<< /Type /Catalog /Pages " + std::to_string(kArvore) + " 0 R >>");
    // Taken before the table is written, since startxref must give the table's first byte.
    const long xref = std::ftell(arquivo_);
    // Object 0 heads the list of free objects. Each entry must be exactly 20 bytes long, hence the
    // blank before its line feed.
    std::string tabela = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char linha[32];
    for (size_t i = 1; i < offsets_.size(); ++i) {
      std::snprintf(linha, sizeof linha, "%010ld 00000 n \n", offsets_[i]);
      tabela += linha;
    }
    tabela += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
              std::to_string(kCatalogo) + " 0 R /Info " + std::to_string(kInformacao) +
              " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Gravar(tabela);
    // Gravar does not look at its results, so a failed write shows up here through ferror. Commit
    // comes only after flush and close have succeeded, and the null pointer keeps the destructor
    // from closing twice.
    const bool ok = std::fflush(arquivo_) == 0 && !std::ferror(arquivo_);
    const bool fechado = std::fclose(arquivo_) == 0;
    arquivo_ = nullptr;
    if (!ok || !fechado) throw Exception("Não foi possível gravar o arquivo " + caminho_);
    temporario_.Commit();
  }

  int Paginas() const { return static_cast<int>(paginas_.size()) + (aberta_ ? 1 : 0); }

  // TelaBoleto, in points from the page's top-left corner.
  double Dpi() const override { return 72; }

  void Preencher(const QRectF& r, bool preto) override {
    // White on a part of the page where nothing is drawn yet changes nothing.
    if (!preto && !Tingido(r)) return;
    // Only marks are added: white painted over black leaves the cells marked, which at worst
    // writes a later white box that was not needed.
    if (preto) Tingir(r);
    FecharTexto();
    Cor(preto);
    Retangulo(r);
    conteudo_ += " re f\n";
  }

  void Linha(QPointF de, QPointF ate, double espessura, bool tracejada) override {
    // Paths are not allowed inside a text object. The stroke colour is separate from the fill
    // colour of Cor and stays at its default black.
    FecharTexto();
    if (espessura != estado_.espessura) {
      Numero(conteudo_, espessura);
      conteudo_ += " w\n";
      estado_.espessura = espessura;
    }
    if (tracejada != estado_.tracejada) {
      conteudo_ += tracejada ? "[3 3] 0 d\n" : "[] 0 d\n";
      estado_.tracejada = tracejada;
    }
    // A line from (8, 41.89) to (100, 41.89) is written "8 800 m 100 800 l S".
    Ponto(de.x(), de.y());
    conteudo_ += " m ";
    Ponto(ate.x(), ate.y());
    conteudo_ += " l S\n";
    Tingir(QRectF(de, ate).normalized().adjusted(-espessura, -espessura, espessura, espessura));
  }

  // Consecutive texts share one text object; the font is set when it changes.
  void Texto(QPointF base, const FonteTela& fonte, std::string_view texto) override {
    Cor(true);
    if (!emTexto_) {
      conteudo_ += "BT\n";
      emTexto_ = true;
      estado_.fonte = {};
    }
    if (fonte.pontos != estado_.fonte.pontos || fonte.negrito != estado_.fonte.negrito) {
      conteudo_ += fonte.negrito ? "/F2 " : "/F1 ";
      Numero(conteudo_, fonte.pontos);
      conteudo_ += " Tf\n";
      estado_.fonte = fonte;
    }
    // Tm sets an absolute position, so a text does not depend on where the one before it ended.
    conteudo_ += "1 0 0 1 ";
    Ponto(base.x(), base.y());
    conteudo_ += " Tm (";
    const Metricas& m = MetricasFonte(fonte.negrito);
    double largura = 0;
    Cp1252(texto, [&](char c) {
      // The cast matters: where char is signed, bytes above 127 would give a negative index.
      largura += m.largura[static_cast<unsigned char>(c)];
      if (c == '(' || c == ')' || c == '\\') conteudo_ += '\\';
      conteudo_ += c;
    });
    conteudo_ += ") Tj\n";
    // Glyphs rise no higher than the size above the baseline and fall a third of it below.
    Tingir(QRectF(base.x(), base.y() - fonte.pontos, largura * fonte.pontos, 1.34 * fonte.pontos));
  }

  double Largura(const FonteTela& fonte, std::string_view texto) override {
    const Metricas& m = MetricasFonte(fonte.negrito);
    double w = 0;
    Cp1252(texto, [&](char c) { w += m.largura[static_cast<unsigned char>(c)]; });
    return w * fonte.pontos;
  }
  double Ascendente(const FonteTela& fonte) override {
    return MetricasFonte(fonte.negrito).ascendente * fonte.pontos;
  }
  double AlturaLinha(const FonteTela& fonte) override {
    return MetricasFonte(fonte.negrito).altura * fonte.pontos;
  }

  void Recortar(const QRectF& r) override {
    FecharTexto();
    conteudo_ += "q ";
    Retangulo(r);
    conteudo_ += " re W n\n";
    // There is room for one saved state, so a clip must be released before the next one starts.
    salvo_ = estado_;
  }
  void Soltar() override {
    FecharTexto();
    conteudo_ += "Q\n";
    // Q takes the viewer back to the state before the clip; the record has to follow, or a later
    // call would leave out an operator that is needed again.
    estado_ = salvo_;
  }

  void Imagem(const QRectF& r, const QImage& imagem) override {
    Tingir(r);
    FecharTexto();
    // The key belongs to the QImage data: copies that share it are stored once, while a picture
    // built anew is stored again even with equal pixels.
    auto it = imagens_.find(imagem.cacheKey());
    // The picture object goes to the file at once, while the page's content is still in memory, so
    // the two never mix.
    if (it == imagens_.end()) it = imagens_.emplace(imagem.cacheKey(), GravarImagem(imagem)).first;
    // PDF draws a picture in a unit square; the matrix stretches it and puts its lower left corner
    // in place, and q and Q confine that to this picture.
    conteudo_ += "q ";
    Numero(conteudo_, r.width());
    conteudo_ += " 0 0 ";
    Numero(conteudo_, r.height());
    conteudo_ += ' ';
    Ponto(r.left(), r.bottom());
    conteudo_ += " cm /Im" + std::to_string(it->second.numero) + " Do Q\n";
  }

 private:
  // Objects whose numbers are known from the start; pages and pictures follow them.
  static constexpr int kCatalogo = 1, kArvore = 2, kFonte = 3, kRecursos = 5, kInformacao = 6,
                       kPrimeiroLivre = 7;
  struct ImagemPdf {
    int numero, objeto;
  };

  void Gravar(const std::string& s) { std::fwrite(s.data(), 1, s.size(), arquivo_); }

  // The number can be referred to at once; its offset stays 0 until Objeto or Fluxo writes the
  // object.
  int Reservar() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size()) - 1;
  }

  void Objeto(int numero, const std::string& corpo) {
    offsets_[static_cast<size_t>(numero)] = std::ftell(arquivo_);
    Gravar(std::to_string(numero) + " 0 obj\n" + corpo + "\nendobj\n");
  }

  void Fluxo(int numero, const std::string& dicionario, const std::string& dados) {
    offsets_[static_cast<size_t>(numero)] = std::ftell(arquivo_);
    Gravar(std::to_string(numero) + " 0 obj\n<< " + dicionario + " /Length " +
           std::to_string(dados.size()) + " /Filter /FlateDecode >>\nstream\n");
    Gravar(dados);
    Gravar("\nendstream\nendobj\n");
  }

  ImagemPdf GravarImagem(const QImage& imagem) {
    const QImage rgb = imagem.convertToFormat(QImage::Format_RGB888);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()) * 3);
    // Copied row by row because QImage pads its rows to four bytes: 5 pixels use 15 bytes of 16,
    // and the padding must stay out.
    for (int y = 0; y < rgb.height(); ++y) {
      bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                   static_cast<size_t>(rgb.width()) * 3);
    }
    const ImagemPdf img{static_cast<int>(imagens_.size()) + 1, Reservar()};
    std::string comprimido;
    compressor_.Comprimir(bytes, comprimido);
    Fluxo(img.objeto,
          "/Type /XObject /Subtype /Image /Width " + std::to_string(rgb.width()) + " /Height " +
              std::to_string(rgb.height()) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
          comprimido);
    return img;
  }

  void FecharPagina() {
    // Makes the call harmless before the first page.
    if (!aberta_) return;
    FecharTexto();
    aberta_ = false;
    const int conteudo = Reservar();
    compressor_.Comprimir(conteudo_, comprimido_);
    Fluxo(conteudo, "", comprimido_);
    const int pagina = Reservar();
    std::string caixa;
    Numero(caixa, kLarguraA4);
    caixa += ' ';
    Numero(caixa, kAlturaA4);
    Objeto(pagina, "<< /Type /Page /Parent " + std::to_string(kArvore) + " 0 R /MediaBox [0 0 " +
                       caixa + "] /Resources " + std::to_string(kRecursos) + " 0 R /Contents " +
                       std::to_string(conteudo) + " 0 R >>");
    paginas_.push_back(pagina);
  }

  void FecharTexto() {
    if (!emTexto_) return;
    conteudo_ += "ET\n";
    emTexto_ = false;
  }

  void Cor(bool preto) {
    const int cor = preto ? 0 : 1;
    if (cor == estado_.cor) return;
    conteudo_ += preto ? "0 g\n" : "1 g\n";
    estado_.cor = cor;
  }

  // Where the page has been drawn on, in cells of 4 points: enough to leave out the white
  // boxes painted over blank paper.
  static constexpr int kCelula = 4, kColunas = 149, kLinhas = 211;
  // Calls `fn` on the cells the rectangle touches until it returns true. A box from x 10 to 21
  // covers columns 2 to 5; what lies outside the page counts for the border cells.
  template <typename Fn>
  void Celulas(const QRectF& r, Fn&& fn) {
    const int x0 = std::clamp(static_cast<int>(r.left() / kCelula), 0, kColunas - 1);
    const int x1 = std::clamp(static_cast<int>(r.right() / kCelula), 0, kColunas - 1);
    const int y0 = std::clamp(static_cast<int>(r.top() / kCelula), 0, kLinhas - 1);
    const int y1 = std::clamp(static_cast<int>(r.bottom() / kCelula), 0, kLinhas - 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (fn(tinta_[static_cast<size_t>(y * kColunas + x)])) return;
      }
    }
  }
  void Tingir(const QRectF& r) {
    Celulas(r, [](bool& c) {
      c = true;
      return false;
    });
  }
  bool Tingido(const QRectF& r) {
    bool tingido = false;
    Celulas(r, [&](bool& c) { return tingido = c; });
    return tingido;
  }

  // A point of the page, its y turned to count from the foot as PDF does.
  void Ponto(double x, double y) {
    Numero(conteudo_, x);
    conteudo_ += ' ';
    Numero(conteudo_, kAlturaA4 - y);
  }

  void Retangulo(const QRectF& r) {
    // The PDF rectangle starts at its lower left corner, which is the bottom edge here because y
    // grows downwards.
    Ponto(r.left(), r.bottom());
    conteudo_ += ' ';
    Numero(conteudo_, r.width());
    conteudo_ += ' ';
    Numero(conteudo_, r.height());
  }

  std::string caminho_, titulo_;
  TemporaryFile temporario_;
  std::FILE* arquivo_ = nullptr;
  // The index is the object number, the value its byte position in the file.
  std::vector<long> offsets_;
  std::vector<int> paginas_;
  std::map<qint64, ImagemPdf> imagens_;
  std::string conteudo_;
  bool aberta_ = false;
  // The graphics state the content has set (-1: not yet), and the one a clip saved.
  struct Estado {
    int cor = -1;
    double espessura = -1;
    bool tracejada = false;
    FonteTela fonte{0, false};
  } estado_, salvo_;
  bool emTexto_ = false;
  std::array<bool, kColunas * kLinhas> tinta_{};
  Compressor compressor_;
  std::string comprimido_;
};

PdfDireto::PdfDireto(const std::string& caminho, const std::string& titulo)
    : e_(std::make_unique<Escritor>(caminho, titulo)) {}

PdfDireto::~PdfDireto() = default;

TelaBoleto& PdfDireto::NovaPagina() {
  // The same surface serves all pages, so a reference kept from an earlier page draws on the
  // current one.
  e_->NovaPagina();
  return *e_;
}

int PdfDireto::Paginas() const {
  return e_->Paginas();
}

void PdfDireto::Concluir() {
  e_->Concluir();
}

}  // namespace kapro
