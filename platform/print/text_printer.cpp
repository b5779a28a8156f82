/*
 * Collects text into pages in memory and sends them out when the document is closed. Abrir creates
 * the first page, Imp and ImpF write on the last one, and Novapagina or Fechar stamps the current
 * geometry on it. Dialogs and devices come from a shared services object, by default one installed
 * for the whole process.
 */
#include "platform/print/text_printer.h"

#include "core/exceptions.h"
#include "platform/print/system_services.h"

namespace kapro::print {
namespace {

std::shared_ptr<TextPrinterServices>& InstalledServices() {
  static std::shared_ptr<TextPrinterServices> services;
  return services;
}

}  // namespace

// Creates the system services on first need. Installing null therefore restores them at the next
// call, while printers already built keep the services they were given.
std::shared_ptr<TextPrinterServices> DefaultTextPrinterServices() {
  auto& services = InstalledServices();
  if (!services) services = std::make_shared<SystemTextPrinterServices>();
  return services;
}

void SetDefaultTextPrinterServices(std::shared_ptr<TextPrinterServices> services) {
  InstalledServices() = std::move(services);
}

TextPrinter::TextPrinter(std::shared_ptr<TextPrinterServices> services)
    : services_(std::move(services)) {}

bool TextPrinter::Abrir() {
  document_ = TextDocument{};
  // An open document has at least one page; the calls to `pages.back()` rely on it.
  document_.pages.emplace_back();
  open_ = true;
  return true;
}

bool TextPrinter::Setup() {
  // Works on a copy, so a cancelled dialog leaves the properties untouched.
  SetupChoice choice{PortaComunicacao, NumerodeCopias, OpcoesPreview.Preview};
  if (services_->Setup(choice)) {
    PortaComunicacao = choice.porta;
    NumerodeCopias = choice.copias;
    OpcoesPreview.Preview = choice.preview;
    return true;
  }
  if (OnCancel) {
    try {
      OnCancel();
    } catch (...) {
      document_ = TextDocument{};
      open_ = false;
      throw;
    }
  }
  return false;
}

void TextPrinter::Imp(int linha, int coluna, std::string_view texto) {
  RequireOpen();
  document_.pages.back().Write(linha, coluna, texto,
                               DefaultStyle(FonteTamanhoPadrao, FonteEstiloPadrao));
}

void TextPrinter::ImpF(int linha, int coluna, std::string_view texto, TFonte fonte) {
  RequireOpen();
  document_.pages.back().Write(linha, coluna, texto, FontStyle(FonteTamanhoPadrao, fonte));
}

void TextPrinter::Novapagina() {
  RequireOpen();
  // Must precede the new page, since it stamps whichever page is last.
  StampGeometry();
  document_.pages.emplace_back();
}

bool TextPrinter::Fechar() {
  RequireOpen();
  StampGeometry();
  // Moved to a local so the printer is already closed and reusable if the output below throws.
  const TextDocument document = std::move(document_);
  document_ = TextDocument{};
  open_ = false;
  if (OpcoesPreview.Preview) {
    services_
        ->Preview({Titulo, OpcoesPreview.BotaoImprimir},
                  [this](const TextDocument& shown) { Print(shown); })
        ->Output(document);
  } else {
    Print(document);
  }
  return true;
}

void TextPrinter::Descarta(size_t paginas) {
  RequireOpen();
  if (paginas == 0) {
    document_ = TextDocument{};
    open_ = false;
  } else if (paginas < document_.pages.size()) {
    document_.pages.resize(paginas);
  }
}

const TextDocument& TextPrinter::Documento() {
  // A closed document has no pages, so there is no last page to stamp.
  if (open_) StampGeometry();
  return document_;
}

void TextPrinter::RequireOpen() const {
  if (!open_) throw Exception("Nenhum documento aberto na impressora de texto.");
}

void TextPrinter::StampGeometry() {
  TextPage& page = document_.pages.back();
  page.lines = TamanhoQteLinhas;
  page.columns = TamanhoQteColunas;
  page.linesPerInch = TamanhoQteLPP;
  page.pitch = FonteTamanhoPadrao;
  page.clipColumns = CortaColunas;
}

void TextPrinter::Print(const TextDocument& document) {
  services_->Printer(PortaComunicacao, NumerodeCopias, Titulo)->Output(document);
}

}  // namespace kapro::print
