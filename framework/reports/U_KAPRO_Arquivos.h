#pragma once
// The file and desktop routines of U_KAPRO: open or print a file with the program the desktop
// associates with it, merge PDF files, and the registration of the PDF component, which this
// system does not need (the merge is built in), so those routines are no-ops that say so.
#include <string>
#include <vector>

namespace kapro {

// True when the file exists (it is then handed to the desktop); a desktop without a program
// for it is told in a warning naming the file.
bool AbreArquivo(const std::string& arquivo);
bool ImprimeArquivo(const std::string& arquivo);

// Merges the PDF files, in list order, into the temporary folder + nomeArquivo and returns that
// path. A missing or unreadable input, or a target that cannot be written, raises
// kapro::Exception naming the file.
std::string JuntaPDFs(const std::vector<std::string>& arquivos, const std::string& nomeArquivo);

// The names of the former PDF component ("PDFSplitMerge.DLL", "pdfkit.dll") are always loadable:
// the merge is part of this system. Any other name is tried with the dynamic loader.
bool DLLCarregavel(const std::string& dll);

// Component registration does not exist on this system: these do nothing; with `avisa` they
// tell the user so.
void RegistraPDFSplitMerge(bool avisa);
void RegistraDLL(const std::string& dll, bool registra, bool avisa);
// Elevated start is not available: returns false without starting anything.
bool ExecutaComoAdministrador(const std::string& programa, const std::string& parametros);

// The message RegistraDLL shows with `avisa`.
std::string MensagemRegistroDesnecessario(const std::string& dll);

}  // namespace kapro
