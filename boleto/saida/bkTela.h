#pragma once
// Where a boleto page is drawn: the few operations the painting needs, in device units with
// the origin at the page's top-left corner. One implementation draws with QPainter (preview,
// printer, pictures); the other writes PDF page content itself.
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace kapro {

struct FonteTela {
  double pontos = 8;
  bool negrito = false;
};

class TelaBoleto {
 public:
  virtual ~TelaBoleto() = default;
  // Device units per inch.
  virtual double Dpi() const = 0;
  virtual void Preencher(const QRectF& r, bool preto) = 0;
  virtual void Linha(QPointF de, QPointF ate, double espessura, bool tracejada) = 0;
  // Text starting at the baseline point.
  virtual void Texto(QPointF base, const FonteTela& fonte, std::string_view texto) = 0;
  virtual double Largura(const FonteTela& fonte, std::string_view texto) = 0;
  virtual double Ascendente(const FonteTela& fonte) = 0;
  virtual double AlturaLinha(const FonteTela& fonte) = 0;
  // Drawing stays inside the rectangle until Soltar.
  virtual void Recortar(const QRectF& r) = 0;
  virtual void Soltar() = 0;
  // The picture stretched to the rectangle.
  virtual void Imagem(const QRectF& r, const QImage& imagem) = 0;
};

// Drawing with QPainter on its device of `dpi` dots per inch.
class TelaQPainter : public TelaBoleto {
 public:
  TelaQPainter(QPainter& painter, double dpi) : p_(painter), dpi_(dpi) {}
  double Dpi() const override { return dpi_; }
  void Preencher(const QRectF& r, bool preto) override;
  void Linha(QPointF de, QPointF ate, double espessura, bool tracejada) override;
  void Texto(QPointF base, const FonteTela& fonte, std::string_view texto) override;
  double Largura(const FonteTela& fonte, std::string_view texto) override;
  double Ascendente(const FonteTela& fonte) override;
  double AlturaLinha(const FonteTela& fonte) override;
  void Recortar(const QRectF& r) override;
  void Soltar() override;
  void Imagem(const QRectF& r, const QImage& imagem) override;

 private:
  const QFont& Fonte(const FonteTela& f);
  QPainter& p_;
  double dpi_;
  std::map<std::pair<int, bool>, QFont> fontes_;
};

// A PDF file written page by page: the standard fonts Helvetica and Helvetica-Bold (the metrics
// of Arial) in Windows-1252, each picture stored once per file, each page's content
// compressed. Written as it goes to a temporary beside `caminho` (TemporaryFile), put in place
// by Concluir; destroyed before, it leaves `caminho` as it was.
class PdfDireto {
 public:
  explicit PdfDireto(const std::string& caminho, const std::string& titulo);
  ~PdfDireto();
  PdfDireto(const PdfDireto&) = delete;
  PdfDireto& operator=(const PdfDireto&) = delete;

  // Ends the page being drawn, if any, and starts an A4 page drawn in points (72 per inch).
  TelaBoleto& NovaPagina();
  int Paginas() const;
  // Ends the last page and writes the page tree and the cross-reference table.
  void Concluir();

 private:
  class Escritor;
  std::unique_ptr<Escritor> e_;
};

}  // namespace kapro
