#pragma once
// The dot-matrix text printer: the component the dot-matrix layouts print through, with the
// names they use (`Abrir`, `Setup`, `Imp`, `ImpF`, `Novapagina`, `Fechar`, `TamanhoQteLinhas`,
// ...). Pages live in memory as lines and columns; `Fechar` sends them to the printer as an
// Epson ESC/P stream, or to the preview window.
//
// Lifecycle:
// - `Abrir` starts a document. A document left open by a run that ended early (an exception,
//   a refused item limit, a set-up the layout gave up after) is never printed: the next `Abrir`
//   discards it and starts afresh, so one failed print does not block the next ones.
// - `Setup` shows the set-up dialog. When the user cancels it returns false and, when
//   `OnCancel` is set, runs it; when the handler raises (the silent abort, EAbort) the open
//   document is discarded, so a cancelled set-up prints nothing and shows nothing. Without a
//   handler the document stays open and prints on the settings it had, as callers that ignore the
//   answer expect.
// - `Imp`, `ImpF`, `Novapagina` and `Fechar` need an open document (kapro::Exception
//   otherwise). `Fechar` closes it before it prints, so a printer error leaves no open document.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/print/text_device.h"
#include "platform/print/text_page.h"
#include "platform/print/text_style.h"

namespace kapro::print {

// The print button of the preview window.
enum class TBotaoPreview { Ativo, Inativo, Invisivel };

struct TOpcoesPreview {
  bool Preview = false;  // `Fechar` shows the preview instead of printing
  TBotaoPreview BotaoImprimir = TBotaoPreview::Ativo;
};

// What the set-up dialog lets the user choose.
struct SetupChoice {
  std::string porta;  // print queue, or a file when it holds a path ("/tmp/nota.prn")
  int copias = 1;
  bool preview = false;
};

struct PreviewOptions {
  std::string titulo;
  TBotaoPreview botaoImprimir = TBotaoPreview::Ativo;
};

// The interactive and output steps of a job; tests replace them (RecordingTextPrinterServices).
class TextPrinterServices {
 public:
  virtual ~TextPrinterServices() = default;
  // The set-up dialog; false when the user cancels (`choice` is then left as it was).
  virtual bool Setup(SetupChoice& choice) = 0;
  // The device that prints on `porta`.
  virtual std::unique_ptr<TextDevice> Printer(const std::string& porta, int copias,
                                              const std::string& titulo) = 0;
  // The preview window; `print` sends the shown document to the printer.
  virtual std::unique_ptr<TextDevice> Preview(const PreviewOptions& options,
                                              std::function<void(const TextDocument&)> print) = 0;
};

// The services a printer created without any gets: the Qt dialogs and the raw queue or file
// (SystemTextPrinterServices) unless a test installed others.
std::shared_ptr<TextPrinterServices> DefaultTextPrinterServices();
void SetDefaultTextPrinterServices(std::shared_ptr<TextPrinterServices> services);

class TextPrinter {
 public:
  explicit TextPrinter(
      std::shared_ptr<TextPrinterServices> services = DefaultTextPrinterServices());

  // Geometry and defaults. They may change while a document is open: lines, columns, line
  // spacing and default pitch apply to a page as they stand when the page ends; a text takes
  // the pitch and style that stand when it is printed.
  int TamanhoQteLinhas = 66;
  int TamanhoQteColunas = 80;
  TLinha TamanhoQteLPP = TLinha::Seis;
  TSize FonteTamanhoPadrao = TSize::S10cpp;
  // False: text past TamanhoQteColunas prints too (forms laid out in a condensed pitch on
  // stationery wider than the declared columns).
  bool CortaColunas = true;
  TFonte FonteEstiloPadrao;  // style of `Imp` texts
  // The print queue (or a file path) the document goes to; chosen again in `Setup`.
  std::string PortaComunicacao = "LPT1";
  int NumerodeCopias = 1;
  // Kept for the callers that set it: the raw stream goes to the queue either way.
  bool UsaGerenciadorImpr = true;
  // Title of the print job and of the preview window.
  std::string Titulo;
  TOpcoesPreview OpcoesPreview;
  int Tag = 0;
  std::function<void()> OnCancel;

  bool Abrir();
  bool Setup();
  // Text at a 1-based line and column of the current page, in the default pitch and style.
  void Imp(int linha, int coluna, std::string_view texto);
  // The same in a font set.
  void ImpF(int linha, int coluna, std::string_view texto, TFonte fonte);
  void Novapagina();
  // Ends the document: prints it, or shows the preview when `OpcoesPreview.Preview` is on.
  bool Fechar();

  // Keeps the first `paginas` pages of the open document and drops the rest; with 0 the
  // document is dropped and closed, nothing printed.
  void Descarta(size_t paginas);

  bool Aberto() const { return open_; }
  // The open document (the last page's geometry as the properties stand now).
  const TextDocument& Documento();

 private:
  void RequireOpen() const;
  void StampGeometry();
  void Print(const TextDocument& document);

  std::shared_ptr<TextPrinterServices> services_;
  TextDocument document_;
  bool open_ = false;
};

using TRDprint = TextPrinter;

}  // namespace kapro::print
