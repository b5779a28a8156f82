#pragma once
// What the host knows of the libraries' exports: the form exports it calls with the modal
// flag, and the other families, which take what another command of the host hands them.
#include <string>

namespace kapro::host {

// The form exports of each library and the host entry "abrir", for erp-host --help.
std::string ListaExportacoesForm();

// True when `exportName` of `library` (a name or a path; any case) opens a form.
bool ExportacaoForm(const std::string& library, const std::string& exportName);

// Why `exportName` cannot be called as a form, and what runs it.
std::string UsoDaExportacao(const std::string& library, const std::string& exportName);

}  // namespace kapro::host
