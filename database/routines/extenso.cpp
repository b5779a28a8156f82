#include "core/extenso_idiomas.h"
#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

// The words of currency index `indice` in `idioma` (KAPRO_FIN.INDICE_EXTENSO); without a row
// the index's description stands for the unit and `fracao` for the cents.
PalavrasMoeda Palavras(db::Connection& conn, const Variant& indice, const char* idioma,
                       const PalavrasMoeda& fracao) {
  auto st = conn.Prepare(
      "SELECT MOEDA_SINGULAR, MOEDA_PLURAL, FRACAO_SINGULAR, FRACAO_PLURAL FROM "
      "KAPRO_FIN.INDICE_EXTENSO WHERE CODIGO_INDICE = :indice AND IDIOMA = :idioma");
  st->SetParam("indice", indice);
  st->SetParam("idioma", Variant(idioma));
  st->Execute();
  if (st->Next()) return {st->AsString(0), st->AsString(1), st->AsString(2), st->AsString(3)};
  st->Close();
  const Variant descricao = conn.SelectValue(
      "SELECT TRIM(DESCRICAO) FROM KAPRO_FIN.INDICE WHERE CODIGO_INDICE = :indice", {indice});
  const std::string moeda = descricao.IsNullOrEmpty() ? std::string() : descricao.AsString();
  return {moeda, moeda, fracao[2], fracao[3]};
}

db::RoutineSpec Extenso(const char* idioma, PalavrasMoeda fracao,
                        std::string (*texto)(double, const PalavrasMoeda&)) {
  return SoLeitura(Funcao(2, [=](db::RoutineCall& call) {
    if (call.Arg(0).IsNull()) return Variant::Null();
    return Variant(texto(call.Arg(0).AsFloat(), Palavras(call.Conn, call.Arg(1), idioma, fracao)));
  }));
}

}  // namespace

void RegisterExtenso(db::Connection& conn) {
  // KAPRO.EXTENSO_ESPANHOL(amount, currency index) and KAPRO.EXTENSO_INGLES(amount, index): the
  // amount in Spanish or English words with the index's currency words; Null for no amount.
  conn.RegisterRoutine("KAPRO.EXTENSO_ESPANHOL",
                       Extenso("ES", {"", "", "centavo", "centavos"}, ExtensoEspanhol));
  conn.RegisterRoutine("KAPRO.EXTENSO_INGLES",
                       Extenso("EN", {"", "", "cent", "cents"}, ExtensoIngles));
}

}  // namespace kapro::database::routines
