/*
 * Decides whether the ticked rows of a billing list may be grouped, stopping at the first refusal,
 * and separately marks a load list for distribution. The check compares columns as trimmed texts
 * and moves the dataset's own cursor, which it puts back at the end. The mark is a direct update
 * that does not depend on the check.
 */
#include "billing/montagem/agrupamento.h"

#include <utility>
#include <vector>

namespace kapro::montagem {

namespace {

// The column as a text without the blanks around it.
std::string Texto(const data::DataSet& q, const char* campo) {
  const Variant v = q.FieldByName(campo).Value();
  if (v.IsNullOrEmpty()) return std::string();
  const std::string t = v.AsString();
  const size_t inicio = t.find_first_not_of(' ');
  // A text of blanks counts as empty, the same as null, and substr would throw on npos. For " AB "
  // the start is 1 and the last non-blank 2, giving length 2.
  if (inicio == std::string::npos) return std::string();
  return t.substr(inicio, t.find_last_not_of(' ') - inicio + 1);
}

}  // namespace

// With no row ticked the result is also "", so an empty text does not prove that there is anything
// to group.
std::string RecusaAgrupamento(data::DataSet& romaneios) {
  // The columns every ticked load list shares with the first one, with their refusals.
  static const std::pair<const char*, const char*> kIguais[] = {
      {"DATA_ROMANEIO",
       "Para continuar todos os romaneios selecionados devem ser da mesma \"Data\"."},
      {"DATA_FATURAMENTO",
       "Para continuar todos os romaneios selecionados devem ser da mesma \"Data Faturamento\"."},
      {"PLACA_VEICULO",
       "Para continuar todos os romaneios selecionados devem ter a mesma \"Placa\"."},
      {"CODIGO_VEICULO",
       "Para continuar todos os romaneios selecionados devem ter o mesmo \"Veículo\"."},
      {"SEQUENCIAL_TRANSPORTADORA",
       "Para continuar todos os romaneios selecionados devem ser a mesma \"Transportadora\"."},
      {"CODIGO_MOTORISTA",
       "Para continuar todos os romaneios selecionados devem o mesmo \"Motorista\"."}};
  const auto marca = romaneios.GetBookmark();
  std::string recusa;
  std::vector<std::string> referencia;
  for (romaneios.First(); recusa.empty() && !romaneios.Eof(); romaneios.Next()) {
    if (Texto(romaneios, "SELECAO_EDOC") != "1") continue;
    // The first ticked row supplies the reference and then matches itself below, so it still goes
    // through the single-row checks.
    if (referencia.empty())
      for (const auto& [campo, texto] : kIguais) referencia.push_back(Texto(romaneios, campo));
    // The order of kIguais decides which refusal is shown when several columns differ. Two rows
    // without a driver count as equal, while a row with one and a row without do not.
    for (size_t i = 0; recusa.empty() && i < std::size(kIguais); ++i)
      if (Texto(romaneios, kIguais[i].first) != referencia[i]) recusa = kIguais[i].second;
    // Keeps the checks below from replacing the refusal just found.
    if (!recusa.empty()) break;
    if (Texto(romaneios, "TIPO_ROMANEIO") != "I")
      recusa =
          "Para continuar todos os romaneios selecionados devem estar \"Faturados\" e "
          "\"Autorizados\".";
    else if (!Texto(romaneios, "ID_MDFE").empty())
      recusa = "Para continuar nenhum romaneio selecionado pode ter MDF-e relacionado.";
    else if (!Texto(romaneios, "SEQUENCIAL_ROMANEIO_MESTRE").empty())
      recusa = "Para continuar nenhum romaneio selecionado pode ter \"Romaneio Mestre\".";
    else if (Texto(romaneios, "RM") == "1")
      recusa = "Para continuar nenhum romaneio selecionado pode ser um \"Romaneio Mestre\".";
  }
  // The loop only ends by running out or breaking, so a refusal also restores the row.
  romaneios.GotoBookmark(marca);
  return recusa;
}

// Overwrites DISTRIBUIR whatever it held; a number that matches no load list changes nothing.
void MarcaDistribuicao(db::Connection& conn, const Variant& romaneio) {
  conn.ExecSQL(
      " update /*PRG# 4405*/ kapro_ven.romaneio     set distribuir = 'C'  WHERE "
      "SEQUENCIAL_ROMANEIO = :R",
      {romaneio});
}

}  // namespace kapro::montagem
