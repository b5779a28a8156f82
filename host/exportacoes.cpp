/*
 * Tells which library exports can be called as forms, and words the refusal for the ones that
 * cannot. Two constant tables hold the knowledge: one lists the form exports by library, the other
 * maps the start of an export's name to the command that runs it. ExportacaoForm answers from the
 * first table; UsoDaExportacao draws on both to explain a refusal, and ListaExportacoesForm turns
 * the first into help text. Nothing here loads a library or checks that an export exists, so a new
 * form export has to be added to the table by hand.
 */
#include "host/exportacoes.h"

#include <strings.h>

#include <cctype>
#include <filesystem>
#include <string_view>

namespace kapro::host {

namespace {

// One row is one export that opens a form; a library with several such exports has several rows.
struct FormExport {
  const char* Biblioteca;
  const char* Nome;
  const char* Form;
};

// Row order is the order shown in the help and in the refusal text. Nome must carry the export's
// exact case, since ExportacaoForm compares it as it stands.
constexpr FormExport kFormExports[] = {
    {"Vendrix", "executa_faturamento", "the billing desk (Faturamento de Saída)"},
    {"Vendrix", "ex_nota_avulsa", "the standalone invoices (Nota Fiscal de Saída Manual)"},
    {"Finarel", "ex_titulo_receber", "the receivable titles (Títulos a Receber)"},
    {"Finarel", "ex_impressao_cheque_zamtro", "the cheque printing (Impressão dos Cheques)"},
    {"Bancora", "Ex_F_ArquivoRemessa", "the collection remittances (Arquivo de Remessa)"},
    {"Bancora", "Ex_F_ArquivoRetorno", "the collection returns (Arquivo de Retorno)"},
};

// Gives the order of the help's sections. The spelling must equal Biblioteca in the table above,
// because ListaExportacoesForm compares the two with case.
constexpr const char* kBibliotecas[] = {"Vendrix", "Finarel", "Bancora"};

// The other families of exports, by the start of their names (compared without case and
// underscores, so ex_impressao_nota_devolucao_x and ex_ImpressaoNotaDevolucaoX are one family).
struct Familia {
  // May be written with any case and underscores, as both sides are normalised before they are
  // compared.
  const char* Prefixo;
  // Completes the sentence "NAME não pode ser chamada como formulário: é ...", so it starts with a
  // noun phrase and has no final full stop.
  const char* Uso;
};

constexpr const char* kUsoBoleto =
    "uma impressão de boletos em formulário pré-impresso: imprime os títulos que o faturamento "
    "lhe passa; execute-a com erp-host imprimir DB BIBLIOTECA EXPORTACAO --boletos TITULO... "
    "--primeiro-numero N (--texto ARQUIVO | --escp ARQUIVO | --preview)";

constexpr const char* kUsoCertificado =
    "uma impressão de certificado sanitário ou guia de trânsito: o formulário de parâmetros de "
    "impressão a executa para uma nota avulsa; execute-a com erp-host imprimir DB Vendrix "
    "EXPORTACAO --certificados ID... (--texto ARQUIVO | --escp ARQUIVO | --preview)";

// No normalised prefix here is the start of another, so the order of the rows does not matter. If
// two ever overlapped, the later row would win, as UsoDaExportacao does not stop at the first
// match.
constexpr Familia kFamilias[] = {
    {"ex_impressao_nota_devolucao",
     "uma impressão de nota de devolução: imprime as devoluções que a lista de devoluções lhe "
     "passa; execute-a com erp-host imprimir DB BIBLIOTECA EXPORTACAO --devolucoes ID... "
     "(--texto ARQUIVO | --escp ARQUIVO | --preview)"},
    {"ex_imprime_boletos_nota_saida", kUsoBoleto},
    {"ex_impressao_certificado", kUsoCertificado},
    {"ex_impressao_duplicata",
     "uma impressão de duplicata: o formulário de notas faturadas a executa para as suas notas; "
     "execute-a com erp-host imprimir DB BIBLIOTECA EXPORTACAO --duplicatas ID... (--texto "
     "ARQUIVO | --escp ARQUIVO | --preview)"},
    {"ex_impressao_guia_transito", kUsoCertificado},
    {"ex_impressao_boleto", kUsoBoleto},
    {"ex_gera_remessa_cobranca",
     "um gerador de remessa, executado pelo formulário de remessa para as contas que o indicam; "
     "gere uma remessa com erp-host remessa DB SEQUENCIAL_REMESSA"},
    {"ex_importa_retorno",
     "um importador de retorno, executado pelo formulário de retorno para as contas que o "
     "indicam; importe um arquivo com erp-host retorno DB ARQUIVO --conta "
     "SEQUENCIAL_CONTA_CORRENTE"},
    {"ex_gera_pagamento_eletronico",
     "um gerador de arquivo de pagamento, executado pelo formulário de pagamento para as contas "
     "que o indicam; envie um pagamento com erp-host pagamento DB SEQUENCIAL_PAGAMENTO"},
    {"ex_processar_retorno",
     "um leitor de retorno de pagamento; leia um arquivo com erp-host retorno-pagamento DB "
     "ARQUIVO --banco CODIGO"},
    {"Ex_Host_",
     "uma entrada dos comandos do próprio erp-host (remessa, retorno, pagamento, "
     "retorno-pagamento, abrir)"},
};

// "Ex_Host_Faturar" becomes "exhostfaturar", which starts with "exhost", the normal form of the
// prefix "Ex_Host_". The cast to unsigned char is needed because tolower is undefined for negative
// char values.
std::string Normaliza(std::string_view nome) {
  std::string texto;
  for (char c : nome)
    if (c != '_') texto += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return texto;
}

// "Finarel" for "finarel", "Finarel.so" or "/x/Finarel.so".
std::string NomeDaBiblioteca(const std::string& library) {
  // The case stays as typed, which is why the callers compare the result with strcasecmp.
  return std::filesystem::path(library).stem().string();
}

// Joins the names with ", " in table order, or gives "nenhuma" for a library without a row.
std::string FormsDe(const char* biblioteca) {
  std::string texto;
  for (const FormExport& f : kFormExports)
    if (strcasecmp(f.Biblioteca, biblioteca) == 0)
      texto += std::string(texto.empty() ? "" : ", ") + f.Nome;
  return texto.empty() ? "nenhuma" : texto;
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

// The library matches in any case but the export does not: "finarel.so" with "ex_titulo_receber"
// is true, with "EX_TITULO_RECEBER" false.
bool ExportacaoForm(const std::string& library, const std::string& exportName) {
  const std::string nome = NomeDaBiblioteca(library);
  for (const FormExport& f : kFormExports)
    if (strcasecmp(f.Biblioteca, nome.c_str()) == 0 && exportName == f.Nome) return true;
  return false;
}

std::string UsoDaExportacao(const std::string& library, const std::string& exportName) {
  const std::string nome = NomeDaBiblioteca(library);
  // Stays as the reason when no family's prefix matches the name.
  std::string uso = "não é uma exportação de formulário";
  for (const Familia& f : kFamilias)
    if (Normaliza(exportName).rfind(Normaliza(f.Prefixo), 0) == 0) uso = std::string("é ") + f.Uso;
  return exportName + " não pode ser chamada como formulário: " + uso +
         ". As exportações de formulário de " + nome + ": " + FormsDe(nome.c_str()) +
         "; os seus outros formulários abrem com erp-host abrir";
}

}  // namespace kapro::host
