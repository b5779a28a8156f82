/*
 * Delivers boletos as PDF files, print jobs, a preview window and images. In each case a filled
 * form is split by PaginarFormulario and its pages are drawn by PintarPagina on a PDF page or a
 * QPainter, so the outputs share one drawing path. PdfBoletos gathers the pages of one or more
 * forms and needs Concluir at the end. GerarPDF writes a file and may then print or show the
 * title; those steps fill a new form from the title instead of reusing the first.
 */
#include "boleto/saida/bkSaidaBoleto.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "boleto/saida/bkPreencherBoleto.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "platform/print/report_output.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/form.h"

namespace kapro {
namespace {

QPageLayout A4() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

TDateTime Hoje() {
  // The whole part of a TDateTime counts days and the fraction is the time, so 45000.75 becomes
  // 45000.
  return TDateTime{std::floor(ui::Env().Now().Value)};
}

// Letters, digits, "-" and "_" stay; anything else (separators, dots, blanks, control and
// accented characters) becomes "_", so the name never leaves its folder.
std::string ParteSegura(std::string_view texto) {
  std::string s;
  for (unsigned char c : texto) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                    c == '-' || c == '_';
    // Works byte by byte, so an accented letter in UTF-8 becomes two underscores, and "12/3"
    // becomes "12_3".
    s += ok ? static_cast<char>(c) : '_';
  }
  return s;
}

// The preview window: the pages one below the other, each fitting the window's height, a
// print button and a save button that offers PDF.
class TF_PreviewBoleto : public ui::Form {
 public:
  TF_PreviewBoleto(TbkTitulo& t, const FormularioBoleto& f) : titulo_(t), formulario_(f) {
    setObjectName("F_PreviewBoleto");
    SetCaption(f.Titulo);
    resize(860, 920);
    auto* layout = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout();
    B_Imprime = new ui::Button("B_Imprime", "Imprimir", this);
    B_Salva = new ui::Button("B_Salva", "Salvar", this);
    botoes->addWidget(B_Imprime);
    botoes->addWidget(B_Salva);
    botoes->addStretch();
    layout->addLayout(botoes);
    auto* rolagem = new QScrollArea(this);
    auto* paginas = new QWidget(rolagem);
    auto* coluna = new QVBoxLayout(paginas);
    // The page count comes from here, while ImagemPagina splits the form again for each page it
    // draws.
    const int n = static_cast<int>(PaginarFormulario(f).size());
    for (int i = 0; i < n; ++i) {
      auto* pagina = new QLabel(paginas);
      pagina->setPixmap(QPixmap::fromImage(ImagemPagina(f, i, kDpiPagina)));
      coluna->addWidget(pagina);
    }
    rolagem->setWidget(paginas);
    layout->addWidget(rolagem, 1);
    B_Imprime->OnClick = [this] { B_ImprimeClick(); };
    B_Salva->OnClick = [this] { B_SalvaClick(); };
  }
  ui::Button *B_Imprime, *B_Salva;

  // Prints from the title, through a newly filled form; saving writes the very form on display.
  // Cancelling the dialog does nothing.
  void B_ImprimeClick() {
    const std::optional<ui::PrintSettings> escolha = ui::Dialogs().Print({});
    if (escolha) Imprimir(titulo_, escolha->printer);
  }

  void B_SalvaClick() {
    ui::FileRequest pedido;
    pedido.kind = ui::FileRequest::Kind::Save;
    pedido.title = "Salvar boleto";
    pedido.filter = "Arquivos PDF (*.pdf)|*.pdf|Todos (*.*)|*.*";
    pedido.defaultExt = "pdf";
    const std::optional<std::string> arquivo = ui::Dialogs().ChooseFile(pedido);
    if (!arquivo) return;
    PdfBoletos pdf(*arquivo);
    pdf.Adicionar(formulario_);
    pdf.Concluir();
  }

 private:
  // An A4 page of 842 pixels fits the window at once.
  static constexpr double kDpiPagina = 72;
  // Title and form are held by reference and must outlive the window. Visualizar ensures this by
  // keeping the form in a local until the modal window closes.
  TbkTitulo& titulo_;
  const FormularioBoleto& formulario_;
};

}  // namespace

// Nothing is written yet; the PDF is created with the first form.
PdfBoletos::PdfBoletos(std::string caminho) : caminho_(std::move(caminho)) {}

PdfBoletos::~PdfBoletos() = default;

void PdfBoletos::Adicionar(const FormularioBoleto& f) {
  // The document takes its title from the first form; later ones just add pages.
  if (!pdf_) pdf_ = std::make_unique<PdfDireto>(caminho_, f.Titulo);
  for (const auto& pagina : PaginarFormulario(f)) PintarPagina(pagina, pdf_->NovaPagina());
}

void PdfBoletos::Adicionar(TbkTitulo& t, TDateTime hoje) {
  Adicionar(FormularioPreenchido(t, hoje));
}

int PdfBoletos::Paginas() const {
  return pdf_ ? pdf_->Paginas() : 0;
}

void PdfBoletos::Concluir() {
  // Without a form there is no document to close, so an empty batch raises instead of passing as a
  // success.
  if (!pdf_) throw Exception("Nenhum boleto para gravar em " + caminho_);
  pdf_->Concluir();
}

QImage ImagemPagina(const FormularioBoleto& f, int indice, double dpi) {
  const auto paginas = PaginarFormulario(f);
  // The index counts from 0, the message from 1.
  if (indice < 0 || indice >= static_cast<int>(paginas.size()))
    throw Exception("O boleto não tem a página " + std::to_string(indice + 1));
  // Pixels per millimetre. Adding 0.5 rounds to the nearest pixel: 297 mm at 72 dpi is 841.9, so
  // 842.
  const double k = dpi / 25.4;
  QImage imagem(static_cast<int>(kLarguraPaginaMm * k + 0.5),
                static_cast<int>(kAlturaPaginaMm * k + 0.5), QImage::Format_RGB32);
  imagem.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  imagem.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  imagem.fill(Qt::white);
  QPainter painter(&imagem);
  painter.setRenderHint(QPainter::TextAntialiasing);
  TelaQPainter tela(painter, dpi);
  PintarPagina(paginas[static_cast<size_t>(indice)], tela);
  return imagem;
}

std::string CriarArquivoBoleto(const std::string& pasta, const TbkTitulo& t, TDateTime agora,
                               const std::string& extensao) {
  const std::string base = "Tit" + ParteSegura(t.NossoNumero) + ParteSegura(t.NumeroDocumento) +
                           FormatDateTime("ddmmyyyyhhnnss", agora);
  std::string dir = pasta;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // The first attempt has no suffix, later ones get "-2" up to "-9999".
  for (int n = 1; n < 10000; ++n) {
    const std::string caminho =
        dir + base + (n == 1 ? std::string() : "-" + std::to_string(n)) + extensao;
    // O_EXCL makes the existence test and the creation one step, so two processes cannot obtain
    // the same name. The file stays behind empty to hold the name, readable by its owner only.
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return caminho;
    }
    // Just a name already taken is worth another try; a missing folder or denied access would fail
    // again.
    if (errno != EEXIST) throw Exception("Não foi possível criar o arquivo " + caminho);
  }
  throw Exception("Não foi possível criar um arquivo para o título em " + dir);
}

std::string ImpressoraPdf(const std::string& atual) {
  for (const QString& nome : QPrinterInfo::availablePrinterNames()) {
    if (nome.toUpper().contains("PDF")) return nome.toStdString();
  }
  return atual;
}

std::string GerarPDF(TbkTitulo& t, const std::string& operacao, const std::string& origem,
                     std::vector<std::string>& mensagemInstrucao) {
  const FormularioBoleto f = FormularioPreenchido(t, Hoje());
  // Returns the lines as placed on the receipt, generated ones included.
  mensagemInstrucao = f.secoes[kRecibo].Procurar("txtInstrucoes")->linhas;
  const std::string caminho =
      CriarArquivoBoleto(ui::Env().TempFolder(), t, ui::Env().Now(), ".pdf");
  try {
    PdfBoletos pdf(caminho);
    pdf.Adicionar(f);
    pdf.Concluir();
  } catch (...) {
    std::error_code ignorado;
    // Removes the file already created to reserve the name. The error_code form does not throw, so
    // the original exception is the one passed on.
    std::filesystem::remove(caminho, ignorado);
    throw;
  }
  // Just the first character matters: 'I' prints, 'V' shows, and anything else, including an empty
  // text, does neither. Both happen after the try block, so a printing failure leaves the finished
  // PDF in place.
  const char acao = operacao.empty() ? 'X' : operacao[0];
  if (acao == 'I') Imprimir(t, origem == "A" ? std::string() : ImpressoraPdf({}));
  if (acao == 'V') Visualizar(t);
  return caminho;
}

void Imprimir(TbkTitulo& t, const std::string& impressora) {
  const FormularioBoleto f = FormularioPreenchido(t, Hoje());
  QPrinter device(QPrinter::HighResolution);
  print::SetUpPrinter(device, impressora);
  device.setDocName(QString::fromStdString(f.Titulo));
  device.setFullPage(true);
  device.setPageLayout(A4());
  QPainter painter;
  if (!painter.begin(&device)) throw Exception("Não foi possível iniciar a impressão");
  TelaQPainter tela(painter, device.resolution());
  bool primeira = true;
  for (const auto& pagina : PaginarFormulario(f)) {
    // The printer already has a page once the painter begins, so a new one is started between
    // pages only.
    if (!primeira) device.newPage();
    primeira = false;
    PintarPagina(pagina, tela);
  }
  painter.end();
}

void Visualizar(TbkTitulo& t) {
  const FormularioBoleto f = FormularioPreenchido(t, Hoje());
  TF_PreviewBoleto preview(t, f);
  preview.ShowModal();
}

QImage ImagemBoleto(TbkTitulo& t) {
  // Uses the general layout whatever the bank, and takes just the first page, reduced to one bit
  // per pixel.
  FormularioBoleto f = CriarFormulario(TLayoutBoleto::Boleto);
  PrepararFormulario(t, f, Hoje());
  return ImagemPagina(f, 0, kPixelsPorPolegada).convertToFormat(QImage::Format_Mono);
}

QImage ImagemFichaCompensacao(TbkTitulo& t) {
  const QImage pagina = ImagemBoleto(t);
  // Cuts the strip from row 720 to the bottom, 727 pixels wide (762 - 35), and stretches it to the
  // full page width; the height grows by one row.
  return pagina.copy(35, 720, 762 - 35, pagina.height() - 720)
      .scaled(pagina.width(), pagina.height() - 719);
}

std::string ModuloHsbc(const std::string& valor1, const std::string& valor2,
                       const std::string& valor3) {
  // A plain sum returned as text: "10", "20" and "5" give "35".
  return FloatToStr(StrToFloat(valor1) + StrToFloat(valor2) + StrToFloat(valor3));
}

}  // namespace kapro
