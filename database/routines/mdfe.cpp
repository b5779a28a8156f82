// KAPRO_FIS.PKG_MDFE: the texts of a cargo manifest's situation, emission form and issuer kind.
#include <span>
#include <utility>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

using Textos = std::span<const std::pair<const char*, const char*>>;

// The text of the code in `textos`; another code as it is, Null for none.
Variant Descricao(db::RoutineCall& call, Textos textos) {
  const Variant v = call.Arg(0);
  // Tested before the conversion to text, since an empty code would match no key and come back
  // from the last return as an empty text instead of Null.
  if (v.IsNullOrEmpty()) return Variant::Null();
  const std::string codigo = v.AsString();
  // The first equal key wins; the comparison is of contents and case-sensitive, so "A" gives
  // "Autorizado" but "a" comes back as "a".
  for (const auto& [chave, texto] : textos)
    if (codigo == chave) return Variant(texto);
  return Variant(codigo);
}

// MdfesRomaneio::Gera inserts manifests as 'D', and DesfazMdfeRomaneio refuses to undo any that is
// neither 'D' nor 'C'.
constexpr std::pair<const char*, const char*> kSituacoes[] = {
    {"D", "Digitação"}, {"P", "Processamento"}, {"A", "Autorizado"},
    {"G", "Denegado"},  {"C", "Cancelado"},     {"E", "Encerrado"}};
// The keys are text even for numeric codes, because Descricao compares them with the argument's
// AsString.
constexpr std::pair<const char*, const char*> kFormas[] = {{"1", "Normal"}, {"2", "Contingência"}};
constexpr std::pair<const char*, const char*> kEmitentes[] = {
    {"1", "Prestador de serviço de transporte"},
    {"2", "Transportador de carga própria"},
    {"3", "Prestador de serviço de transporte com CT-e globalizado"}};

}  // namespace

void RegisterMdfe(db::Connection& conn) {
  // Each lambda only binds its table to Descricao, whose span views the static array without
  // copying it.
  conn.RegisterRoutine(
      "KAPRO_FIS.PKG_MDFE.DESCRICAO_SITUACAO",
      SoLeitura(Funcao(1, [](db::RoutineCall& c) { return Descricao(c, kSituacoes); })));
  conn.RegisterRoutine(
      "KAPRO_FIS.PKG_MDFE.DESCRICAO_FORMA_EMISSAO",
      SoLeitura(Funcao(1, [](db::RoutineCall& c) { return Descricao(c, kFormas); })));
  conn.RegisterRoutine(
      "KAPRO_FIS.PKG_MDFE.DESCRICAO_TIPO_EMITENTE",
      SoLeitura(Funcao(1, [](db::RoutineCall& c) { return Descricao(c, kEmitentes); })));
}

}  // namespace kapro::database::routines
