#pragma once
// How a receivable title becomes a boleto of the boleto web service: the map from the titles'
// columns to the service's member names and kinds, the builders of the inclusion and PDF
// request bodies, and the cutting of the boleto message into its eight lines.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/variant.h"
#include "platform/data/dataset.h"

namespace kapro {

enum class TJSONTipoCampo {
  tpString,
  tpNumeric,
  tpInteger,
  tpBoolean,
  tpDate,
  tpDateTime,
  tpMoney
};

// One member of a request: the column it reads (empty: none, the member takes its default),
// the member's name and its JSON kind.
struct TDeDadosParaJSON {
  std::string NomeColunaDataSet;
  std::string NomeColunaAPI;
  TJSONTipoCampo TipoDoCampoJSON;
};

// The boleto object of the inclusion (59 members, in the service's order) and the body of a
// PDF request (TipoImpressao).
const std::vector<TDeDadosParaJSON>& MapaBoleto();
const std::vector<TDeDadosParaJSON>& MapaImpressao();

// One title as the caller selected it: its columns by name (found without regard to case)
// and their values.
struct LinhaTitulo {
  std::vector<std::pair<std::string, Variant>> Colunas;
  // Null when the title has no such column.
  const Variant* Campo(const std::string& nome) const;
  // The column's text, empty when it is missing or null.
  std::string Texto(const std::string& nome) const;
  // The column's number, 0 when it is missing or null.
  double Numero(const std::string& nome) const;
};

// The rows of a caller's titles data set, from its first to its last: amounts as numbers with
// decimals even when they are whole, dates as dates.
std::vector<LinhaTitulo> LinhasTitulos(data::DataSet& titulos);

// The boleto message of a title (the bank's or account's text) with its placeholders already
// replaced by the title's values.
using ObservacaoBoleto = std::function<std::string(const LinhaTitulo& titulo)>;

// The JSON array of the boletos of the titles, one object per title in order, each with its
// message lines "TituloMensagem01".."TituloMensagem08".
std::string MontaJSONBoletos(const std::vector<LinhaTitulo>& titulos,
                             const std::vector<TDeDadosParaJSON>& mapa,
                             const ObservacaoBoleto& observacao);
// The PDF request for the boletos `ids`: the map's members read from `titulo` and "Boletos".
std::string MontaJSONImpressao(const LinhaTitulo& titulo, const std::vector<TDeDadosParaJSON>& mapa,
                               const std::vector<std::string>& ids);

// The message's lines: each sentence up to and including its ".", trimmed, cut to 70
// characters and without accents; at most eight; what follows the last "." is not a line.
std::vector<std::string> LinhasMensagemBoleto(const std::string& texto);

// The text in 7-bit ASCII: accented letters become their plain letters, any other character
// outside ASCII a question mark.
std::string RemoveAcento(const std::string& texto);

}  // namespace kapro
