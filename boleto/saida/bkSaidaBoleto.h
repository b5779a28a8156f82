#pragma once
// Boleto output: the filled form painted on a PDF, a printer, the preview window or a picture.
// One PDF may hold many boletos, one after the other.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "boleto/bkCobranca.h"
#include "boleto/saida/bkFormulario.h"
#include "boleto/saida/bkTela.h"

namespace kapro {

// Narrow element of the FEBRABAN bar code in millimetres; the wide one is three times it.
inline constexpr double kModuloBarrasMm = 0.254;

// Paints one page of a form (its sections with their tops) on a page-sized surface.
void PintarPagina(const std::vector<SecaoNaPagina>& pagina, TelaBoleto& tela);

// Many boletos into one PDF file, written through a temporary file and put in place when closed.
// The file is written directly (standard fonts, content compressed page by page): the
// system's PDF engine positions every glyph on its own and is ten times slower.
class PdfBoletos {
 public:
  explicit PdfBoletos(std::string caminho);
  ~PdfBoletos();
  PdfBoletos(const PdfBoletos&) = delete;
  PdfBoletos& operator=(const PdfBoletos&) = delete;

  // Appends the pages of a filled form.
  void Adicionar(const FormularioBoleto& f);
  // Fills the title's form (processing date `hoje`) and appends it.
  void Adicionar(TbkTitulo& t, TDateTime hoje);
  int Paginas() const;
  // Finishes the file; without it the destructor discards the partial file.
  void Concluir();

 private:
  std::string caminho_;
  std::unique_ptr<PdfDireto> pdf_;
};

// Page `indice` (0-based) of the filled form as a picture of `dpi` dots per inch.
QImage ImagemPagina(const FormularioBoleto& f, int indice, double dpi);

// A file name of a title that stays in its folder: "Tit" + nosso número + document number +
// the 14 digits of `agora` (day, month, year, hour, minute, second), characters that a file
// name must not hold turned into "_"; a name already taken in `pasta` gets "-2", "-3", ...
// The file is created empty, so a second caller within the same second never gets it.
std::string CriarArquivoBoleto(const std::string& pasta, const TbkTitulo& t, TDateTime agora,
                               const std::string& extensao);

// GerarPDF: writes the title's boleto into the temporary folder (CriarArquivoBoleto), puts the
// instruction lines into `mensagemInstrucao`; operation "I" prints it as well, "V" previews it.
// Origin other than "A" prints on the first printer named with "PDF", when there is one.
std::string GerarPDF(TbkTitulo& t, const std::string& operacao, const std::string& origem,
                     std::vector<std::string>& mensagemInstrucao);

// Prints the title's boleto on `impressora` ("" the default printer; a name holding "/" is a
// PDF file).
void Imprimir(TbkTitulo& t, const std::string& impressora = {});
// Shows the boleto in the preview window until it is closed.
void Visualizar(TbkTitulo& t);

// Page 1 of the generic form, one bit per pixel, at 96 dpi.
QImage ImagemBoleto(TbkTitulo& t);
// The ficha de compensação cut from ImagemBoleto: x 35 to 762, from y 720 to the foot.
QImage ImagemFichaCompensacao(TbkTitulo& t);

// The sum of three numbers written with the regional settings ("1", "2,5", "3" give "6,5").
std::string ModuloHsbc(const std::string& valor1, const std::string& valor2,
                       const std::string& valor3);

// The first installed printer whose name, upper-cased, holds "PDF"; `atual` when none does.
std::string ImpressoraPdf(const std::string& atual);

}  // namespace kapro
