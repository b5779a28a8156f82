#include "host/exportacoes.h"

#include <strings.h>

#include <cctype>
#include <filesystem>
#include <string_view>

namespace kapro::host {

namespace {

struct FormExport {
  const char* Biblioteca;
  const char* Nome;
  const char* Form;
};

constexpr FormExport kFormExports[] = {
    {"Vendrix", "executa_faturamento", "the billing desk (Faturamento de Saída)"},
    {"Vendrix", "ex_nota_avulsa", "the standalone invoices (Nota Fiscal de Saída Manual)"},
    {"Finarel", "ex_titulo_receber", "the receivable titles (Títulos a Receber)"},
    {"Finarel", "ex_impressao_cheque_zamtro", "the cheque printing (Impressão dos Cheques)"},
    {"Bancora", "Ex_F_ArquivoRemessa", "the collection remittances (Arquivo de Remessa)"},
    {"Bancora", "Ex_F_ArquivoRetorno", "the collection returns (Arquivo de Retorno)"},
};

constexpr const char* kBibliotecas[] = {"Vendrix", "Finarel", "Bancora"};

// The other families of exports, by the start of their names (compared without case and
// underscores, so ex_impressao_nota_devolucao_x and ex_ImpressaoNotaDevolucaoX are one family).
struct Familia {
  const char* Prefixo;
  const char* Uso;
};

constexpr const char* kUsoBoleto =
    "a boleto print on pre-printed forms: it prints the titles the billing form hands it; run it "
    "with erp-host imprimir DB LIBRARY EXPORT --boletos TITULO... --primeiro-numero N (--texto "
    "FILE | --escp FILE | --preview)";

constexpr const char* kUsoCertificado =
    "a sanitary certificate or transit guide print: the print-parameter form runs it for a "
    "standalone invoice; run it with erp-host imprimir DB Vendrix EXPORT --certificados ID... "
    "(--texto FILE | --escp FILE | --preview)";

constexpr Familia kFamilias[] = {
    {"ex_impressao_nota_devolucao",
     "a return-invoice print: it prints the returns the host's return list hands it; run it with "
     "erp-host imprimir DB LIBRARY EXPORT --devolucoes ID... (--texto FILE | --escp FILE | "
     "--preview)"},
    {"ex_imprime_boletos_nota_saida", kUsoBoleto},
    {"ex_impressao_certificado", kUsoCertificado},
    {"ex_impressao_duplicata",
     "a duplicata print: the billed-invoice form runs it for its invoices; run it with erp-host "
     "imprimir DB LIBRARY EXPORT --duplicatas ID... (--texto FILE | --escp FILE | --preview)"},
    {"ex_impressao_guia_transito", kUsoCertificado},
    {"ex_impressao_boleto", kUsoBoleto},
    {"ex_gera_remessa_cobranca",
     "a remittance writer, run by the remittance form for the accounts that name it; generate a "
     "remittance with erp-host remessa DB SEQUENCIAL_REMESSA"},
    {"ex_importa_retorno",
     "a return importer, run by the return form for the accounts that name it; import a file "
     "with erp-host retorno DB FILE --conta SEQUENCIAL_CONTA_CORRENTE"},
    {"ex_gera_pagamento_eletronico",
     "a payment-file writer, run by the payment form for the accounts that name it; send a "
     "payment run with erp-host pagamento DB SEQUENCIAL_PAGAMENTO"},
    {"ex_processar_retorno",
     "a payment return reader; read a file with erp-host retorno-pagamento DB FILE --banco CODE"},
    {"Ex_Host_",
     "an entry of erp-host's own commands (remessa, retorno, pagamento, retorno-pagamento, "
     "abrir)"},
};

std::string Normaliza(std::string_view nome) {
  std::string texto;
  for (char c : nome)
    if (c != '_') texto += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return texto;
}

// "Finarel" for "finarel", "Finarel.so" or "/x/Finarel.so".
std::string NomeDaBiblioteca(const std::string& library) {
  return std::filesystem::path(library).stem().string();
}

std::string FormsDe(const char* biblioteca) {
  std::string texto;
  for (const FormExport& f : kFormExports)
    if (strcasecmp(f.Biblioteca, biblioteca) == 0)
      texto += std::string(texto.empty() ? "" : ", ") + f.Nome;
  return texto.empty() ? "none" : texto;
}

}  // namespace

std::string ListaExportacoesForm() {
  std::string texto;
  for (const char* biblioteca : kBibliotecas) {
    texto += std::string("        ") + biblioteca + ":\n";
    bool algum = false;
    for (const FormExport& f : kFormExports)
      if (f.Biblioteca == std::string(biblioteca)) {
        texto += std::string("          ") + f.Nome + "  " + f.Form + "\n";
        algum = true;
      }
    if (!algum)
      texto += "          none (its return-invoice prints run through erp-host imprimir)\n";
  }
  return texto;
}

bool ExportacaoForm(const std::string& library, const std::string& exportName) {
  const std::string nome = NomeDaBiblioteca(library);
  for (const FormExport& f : kFormExports)
    if (strcasecmp(f.Biblioteca, nome.c_str()) == 0 && exportName == f.Nome) return true;
  return false;
}

std::string UsoDaExportacao(const std::string& library, const std::string& exportName) {
  const std::string nome = NomeDaBiblioteca(library);
  std::string uso = "it is not a form export";
  for (const Familia& f : kFamilias)
    if (Normaliza(exportName).rfind(Normaliza(f.Prefixo), 0) == 0)
      uso = std::string("it is ") + f.Uso;
  return exportName + " cannot be called as a form: " + uso + ". The form exports of " + nome +
         ": " + FormsDe(nome.c_str()) + "; its other forms open with erp-host abrir";
}

}  // namespace kapro::host
