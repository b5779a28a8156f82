// Painting the boxes of a boleto form with QPainter.
#include <qrencode.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <map>
#include <memory>
#include <mutex>

#include "boleto/bkCodigoBarra.h"
#include "boleto/saida/bkQrCode.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "core/exceptions.h"

namespace kapro {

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
  QPainter& p;
  double k;  // device pixels per form pixel
  double dpi;
  double x0 = 0, y0 = 0;
  std::map<std::pair<int, bool>, QFont> fontes;

  QRectF Ret(int x, int y, int w, int h) const {
    return QRectF(x0 + x * k, y0 + y * k, w * k, h * k);
  }
  const QFont& Fonte(double pontos, bool negrito) {
    const auto chave = std::make_pair(static_cast<int>(pontos * 10), negrito);
    auto it = fontes.find(chave);
    if (it != fontes.end()) return it->second;
    QFont f("Arial");
    f.setPixelSize(std::max(1, static_cast<int>(pontos * dpi / 72.0 + 0.5)));
    f.setBold(negrito);
    // No ligatures: the texts of a PDF stay searchable letter by letter.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return fontes.emplace(chave, f).first->second;
  }
  static int Flags(Alinhamento a) {
    return Qt::AlignTop | (a == Alinhamento::Direita  ? Qt::AlignRight
                           : a == Alinhamento::Centro ? Qt::AlignHCenter
                                                      : Qt::AlignLeft);
  }

  void Linha(const CaixaBoleto& c, bool tracejada) {
    QPen pen(Qt::black, std::max(1.0, k));
    if (tracejada) pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(x0 + c.x * k, y0 + c.y * k),
               QPointF(x0 + (c.x + c.w) * k, y0 + (c.y + c.h) * k));
  }

  void Texto(const CaixaBoleto& c, bool opaco) {
    const QRectF r = Ret(c.x, c.y, c.w, c.h);
    if (opaco) p.fillRect(r, Qt::white);
    if (c.texto.empty()) return;
    p.setPen(Qt::black);
    p.setFont(Fonte(c.pontos, c.negrito));
    int flags = Flags(c.alinhamento);
    if (!opaco) flags |= Qt::TextDontClip;
    if (c.quebraLinha) flags |= Qt::TextWordWrap;
    p.drawText(r, flags, QString::fromStdString(c.texto));
  }

  // Lines wrapped to the box, cut at its foot; justified lines spread their words to the width
  // except the last line of each paragraph.
  void Memo(const CaixaBoleto& c) {
    const QRectF r = Ret(c.x, c.y, c.w, c.h);
    p.fillRect(r, Qt::white);
    const QFont& fonte = Fonte(c.pontos, c.negrito);
    p.setFont(fonte);
    p.setPen(Qt::black);
    const QFontMetricsF m(fonte, p.device());
    const double altura = m.height();
    double y = r.top();
    for (const std::string& linha : c.linhas) {
      const QStringList palavras = QString::fromStdString(linha).split(' ');
      std::vector<QStringList> quebradas(1);
      double largura = 0;
      for (const QString& palavra : palavras) {
        const double w = m.horizontalAdvance(palavra + ' ');
        if (!quebradas.back().isEmpty() && largura + m.horizontalAdvance(palavra) > r.width()) {
          quebradas.emplace_back();
          largura = 0;
        }
        quebradas.back().append(palavra);
        largura += w;
      }
      for (size_t i = 0; i < quebradas.size(); ++i) {
        if (y + altura > r.bottom() + 0.5) return;
        const QRectF linhaRet(r.left(), y, r.width(), altura);
        const bool espalha = c.justificado && i + 1 < quebradas.size() && quebradas[i].size() > 1;
        if (espalha) {
          double usado = 0;
          for (const QString& w : quebradas[i]) usado += m.horizontalAdvance(w);
          const double folga = (r.width() - usado) / static_cast<double>(quebradas[i].size() - 1);
          double x = r.left();
          for (const QString& w : quebradas[i]) {
            p.drawText(QPointF(x, y + m.ascent()), w);
            x += m.horizontalAdvance(w) + folga;
          }
        } else {
          p.save();
          p.setClipRect(r);
          p.drawText(linhaRet, Flags(c.alinhamento), quebradas[i].join(' '));
          p.restore();
        }
        y += altura;
      }
    }
  }

  // The interleaved 2 of 5 pattern at the FEBRABAN module widths, from the box's left edge.
  void Barras(const CaixaBoleto& c) {
    if (c.texto.empty()) return;
    TbkCobCodBar codigo;
    codigo.Codigo = c.texto;
    const std::string padrao = codigo.CodificarBarras();
    const QRectF r = Ret(c.x, c.y, c.w, c.h);
    if (padrao == "Erro") {
      p.setFont(Fonte(12, true));
      p.drawText(r, Qt::AlignCenter, "Erro");
      return;
    }
    const double estreita = kModuloBarrasMm / 25.4 * dpi;
    double x = r.left();
    for (size_t i = 0; i < padrao.size(); ++i) {
      const double w = padrao[i] == '1' ? 3 * estreita : estreita;
      if (i % 2 == 0) p.fillRect(QRectF(x, r.top(), w, r.height()), Qt::black);
      x += w;
    }
  }

  // One module per cell, a quiet zone of one module, stretched to the box.
  void QrCode(const CaixaBoleto& c) {
    if (c.texto.empty()) return;
    const ModulosQr m = CodificarQrCode(c.texto);
    const QRectF r = Ret(c.x, c.y, c.w, c.h);
    p.fillRect(r, Qt::white);
    const double lado = m.lado + 2;
    const double mx = r.width() / lado, my = r.height() / lado;
    for (int y = 0; y < m.lado; ++y) {
      for (int x = 0; x < m.lado;) {
        if (!m.Preto(x, y)) {
          ++x;
          continue;
        }
        int fim = x;
        while (fim < m.lado && m.Preto(fim, y)) ++fim;
        p.fillRect(QRectF(r.left() + (x + 1) * mx, r.top() + (y + 1) * my, (fim - x) * mx, my),
                   Qt::black);
        x = fim;
      }
    }
  }

  void Caixa(const CaixaBoleto& c) {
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
        p.drawImage(Ret(c.x, c.y, c.w, c.h), Marca(c.banco));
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

void PintarPagina(const std::vector<SecaoNaPagina>& pagina, QPainter& painter, double dpi) {
  Pintor pintor{painter, dpi / kPixelsPorPolegada, dpi, 0, 0, {}};
  for (const SecaoNaPagina& s : pagina) {
    pintor.x0 = kMargemEsquerdaMm / 25.4 * dpi;
    pintor.y0 = kMargemSuperiorMm / 25.4 * dpi + s.topo * pintor.k;
    // The rules last: a value box overlapping the grid never hides it.
    for (const CaixaBoleto& c : s.secao->caixas) {
      if (c.tipo != TipoCaixa::Linha) pintor.Caixa(c);
    }
    for (const CaixaBoleto& c : s.secao->caixas) {
      if (c.tipo == TipoCaixa::Linha) pintor.Caixa(c);
    }
  }
}

}  // namespace kapro
