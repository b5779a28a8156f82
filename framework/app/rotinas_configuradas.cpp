/*
 * Keeps one set of routine names per kind, filled by RegistraRotinaConfigurada objects, and turns
 * a configured name into a function address. ResolveRotina prepares the name, asks RotinaDoTipo
 * whether it is both registered for the kind and exported, and only then fetches the address, so
 * it never returns null.
 */
#include "framework/app/rotinas_configuradas.h"

#include <map>
#include <set>

#include "core/exceptions.h"
#include "framework/app/exports.h"

namespace kapro {

namespace {

// Built on the first call, so static objects in other files can register in whatever order they
// are constructed; std::less<> lets find take a string_view.
std::map<TipoRotina, std::set<std::string, std::less<>>>& Registros() {
  static std::map<TipoRotina, std::set<std::string, std::less<>>> registros;
  return registros;
}

}  // namespace

RegistraRotinaConfigurada::RegistraRotinaConfigurada(TipoRotina tipo, const char* nome) {
  Registros()[tipo].insert(nome);
}

std::string RemoveBrancos(std::string_view texto) {
  const char* const brancos = " \t\r\n";
  const size_t inicio = texto.find_first_not_of(brancos);
  if (inicio == std::string_view::npos) return {};
  // For " ab " the first and last non-blanks are at 1 and 2, so 2 - 1 + 1 = 2 characters are
  // taken.
  return std::string(texto.substr(inicio, texto.find_last_not_of(brancos) - inicio + 1));
}

void* ResolveRotina(TipoRotina tipo, std::string_view nome) {
  const std::string procurado =
      tipo == TipoRotina::BoletoBanco ? std::string(nome) : RemoveBrancos(nome);
  if (procurado.empty()) throw ErroCarregandoDll();
  if (!RotinaDoTipo(tipo, procurado)) throw ErroCarregandoDll();
  return FindExport(procurado);
}

bool RotinaDoTipo(TipoRotina tipo, std::string_view nome) {
  // A kind with no registrations gets an empty set here, so the answer is false.
  const auto& registro = Registros()[tipo];
  return registro.find(nome) != registro.end() && FindExport(nome) != nullptr;
}

const char* MensagemFalhaRotina(TipoRotina tipo) {
  switch (tipo) {
    case TipoRotina::ImpressaoNotaSaida:
      return "Não foi possível executar a impressão da(s) nota(s)!";
    case TipoRotina::ImpressaoDuplicata:
      return "Não foi possível executar a impressão da(s) duplicata(s)!";
    case TipoRotina::BoletoBanco:
      return "Não foi possível executar a impressão de boletos do banco";
    case TipoRotina::ExportacaoPedido:
      return "Não foi possível gerar os arquivos de Exportação de Pedido!";
    case TipoRotina::CertificadoSanitario:
      return "Não foi possível executar a impressão do(s) certificado(s) sanitário!";
    case TipoRotina::GuiaTransito:
      return "Não foi possível executar a impressão da(s) guia(s) de transito!";
  }
  return "";
}

}  // namespace kapro
