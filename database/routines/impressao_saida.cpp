#include <string>

#include "core/Rotinas.h"
#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

// The digits of the registration in the state's mask ('#' a digit, anything else as it stands);
// empty when the digits do not fill the mask.
std::string Mascara(const std::string& digitos, std::string_view mascara) {
  std::string texto;
  size_t d = 0;
  for (char c : mascara) {
    if (c != '#') {
      texto += c;
      continue;
    }
    if (d == digitos.size()) return {};
    texto += digitos[d++];
  }
  return d == digitos.size() ? texto : std::string();
}

}  // namespace

void RegisterImpressaoSaida(db::Connection& conn) {
  // KAPRO.FORMATA_RG_INSCRICAO(registration, person type, state): a company's state
  // registration in its state's mask (SP, MG); anything else, a person's identity card or
  // "ISENTO", trimmed as it stands.
  conn.RegisterRoutine("KAPRO.FORMATA_RG_INSCRICAO", SoLeitura(Funcao(3, [](db::RoutineCall& call) {
                         const std::string inscricao = RetiraEspacos(call.Arg(0).AsString());
                         if (call.Arg(1).AsString() != "J") return Variant(inscricao);
                         const std::string digitos = SoNumeros(inscricao);
                         const std::string uf = call.Arg(2).AsString();
                         std::string formatada;
                         if (uf == "SP") formatada = Mascara(digitos, "###.###.###.###");
                         if (uf == "MG") formatada = Mascara(digitos, "###.###.###/####");
                         return Variant(formatada.empty() ? inscricao : formatada);
                       })));
  // KAPRO.FORMATA_CNPJ(text): its digits zero-filled to 14 in the mask 99.999.999/9999-99; a
  // text without digits as it stands.
  conn.RegisterRoutine("KAPRO.FORMATA_CNPJ", SoLeitura(Funcao(1, [](db::RoutineCall& call) {
                         if (call.Arg(0).IsNull()) return Variant::Null();
                         std::string cnpj = call.Arg(0).AsString();
                         if (SoNumeros(cnpj).empty()) return Variant(cnpj);
                         return Variant(FormataCNPJ(cnpj));
                       })));
  // KAPRO.FORMATA_CPF(text): its digits zero-filled to 11 in the mask 999.999.999-99; a text
  // without digits as it stands.
  conn.RegisterRoutine("KAPRO.FORMATA_CPF", SoLeitura(Funcao(1, [](db::RoutineCall& call) {
                         if (call.Arg(0).IsNull()) return Variant::Null();
                         std::string cpf = call.Arg(0).AsString();
                         if (SoNumeros(cpf).empty()) return Variant(cpf);
                         return Variant(FormataCPF(cpf));
                       })));
  // KAPRO_PCP.NUMERO_CONTRATO(invoice): the production contract the invoice delivers on; no
  // contracts are kept here, so none.
  conn.RegisterRoutine("KAPRO_PCP.NUMERO_CONTRATO",
                       SoLeitura(Funcao(1, [](db::RoutineCall&) { return Variant::Null(); })));
}

}  // namespace kapro::database::routines
