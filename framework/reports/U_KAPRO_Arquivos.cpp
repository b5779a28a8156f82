/*
 * Opens and prints files through the dialog service, merges PDF files with qpdf, and answers
 * requests about DLLs. Opening, printing and merging first check that a path is a regular file;
 * the first two report a missing one by returning false, while the merge throws. The registration
 * routines do no more than show a message, RegistraPDFSplitMerge by way of RegistraDLL.
 */
#include "framework/reports/U_KAPRO_Arquivos.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

namespace kapro {

namespace {

bool IsFile(const std::string& path) {
  // A missing or unreadable path gives false instead of an exception, and so does a directory.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool IsPdfComponent(const std::string& dll) {
  // Only the file name counts, whatever its case or folder: "lib/pdfkit.dll" is compared as
  // "PDFKIT.DLL".
  const std::string name = MaiusculasAscii(std::filesystem::path(dll).filename().string());
  return name == "PDFSPLITMERGE.DLL" || name == "PDFKIT.DLL";
}

}  // namespace

bool AbreArquivo(const std::string& arquivo) {
  if (!IsFile(arquivo)) return false;
  if (!ui::Dialogs().OpenDocument(arquivo))
    ui::MessageDlg("Não foi possível mostrar o arquivo " + arquivo +
                       ": esta estação não tem um programa que o abra (para PDF, um visualizador "
                       "de PDF). O arquivo foi gravado e pode ser aberto por outro programa.",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  return true;
}

bool ImprimeArquivo(const std::string& arquivo) {
  if (!IsFile(arquivo)) return false;
  ui::Dialogs().PrintDocument(arquivo);
  return true;
}

std::string JuntaPDFs(const std::vector<std::string>& arquivos, const std::string& nomeArquivo) {
  // The name is appended without a separator, so the folder text must already end in one.
  const std::string destino = ui::Env().TempFolder() + nomeArquivo;
  // The inputs stay open until the merged file is written: its pages point into them.
  std::vector<std::unique_ptr<QPDF>> entradas;
  QPDF saida;
  saida.emptyPDF();
  QPDFPageDocumentHelper paginas(saida);
  for (const std::string& arquivo : arquivos) {
    // Thrown outside the try below, so this message is not wrapped in the one for unreadable
    // files.
    if (!IsFile(arquivo)) throw Exception("Arquivo PDF não encontrado: " + arquivo);
    auto entrada = std::make_unique<QPDF>();
    entrada->setSuppressWarnings(true);
    try {
      entrada->processFile(arquivo.c_str());
      // The false argument of addPage appends at the end, which keeps list and page order: files
      // of 2 and 3 pages become pages 1-2 and 3-5.
      for (QPDFPageObjectHelper& pagina : QPDFPageDocumentHelper(*entrada).getAllPages())
        paginas.addPage(pagina, false);
    } catch (const std::exception& e) {
      throw Exception("Não foi possível ler o arquivo PDF " + arquivo + ": " + e.what());
    }
    entradas.push_back(std::move(entrada));
  }
  try {
    QPDFWriter escritor(saida, destino.c_str());
    escritor.write();
  } catch (const std::exception& e) {
    throw Exception("Não foi possível gravar o arquivo " + destino + ": " + e.what());
  }
  return destino;
}

bool DLLCarregavel(const std::string& dll) {
  // Answered before dlopen, because no library of that name has to exist here.
  if (IsPdfComponent(dll)) return true;
  // The probe really loads the library, so its initialisers run; dlclose then gives the handle
  // back.
  void* handle = dlopen(dll.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

std::string MensagemRegistroDesnecessario(const std::string& dll) {
  return "O registro da DLL " + dll + " não é necessário neste sistema.";
}

void RegistraPDFSplitMerge(bool avisa) {
  RegistraDLL("PDFSplitMerge.DLL", true, avisa);
}

void RegistraDLL(const std::string& dll, bool /*registra*/, bool avisa) {
  if (avisa)
    ui::MessageDlg(MensagemRegistroDesnecessario(dll), ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
}

bool ExecutaComoAdministrador(const std::string& /*programa*/, const std::string& /*parametros*/) {
  return false;
}

}  // namespace kapro
