/*
 * Chooses, from a bank code and the return file itself, the function that will read that file, and
 * returns it uncalled. The file is opened here for bank 237 alone, whose two layouts share one
 * code. Beside that stand a lookup of a payment item by its modality and the tab-separated text of
 * one result row.
 */
#include <cstdio>

#include "core/exceptions.h"
#include "core/format.h"
#include "payments/frame/digitos.h"
#include "payments/returns/retorno_comum.h"

namespace kapro {

std::function<void(db::Connection&, ProcessarRetornoForm&)> LeitorDoBanco(
    const std::string& codigo, const std::string& arquivo) {
  int64_t banco = 0;
  // Codes are compared as numbers, so "033" and "33" pick the same reader.
  if (!TryStrToInt(codigo, banco) || banco <= 0 || banco > 999)
    throw Exception("Banco desconhecido: " + codigo);
  switch (banco) {
    case 1:
      return ProcessarRetornoBrasil;
    case 33:
      return ProcessarRetornoSantander;
    case 237: {
      // A CNAB 240 header opens with the bank's code; a Pagfor header with its record type 0.
      const std::string header = LinhasRetorno(arquivo).front();
      // front() is valid because LinhasRetorno refuses an empty file.
      return header.size() > 240 || !header.starts_with("237") ? ProcessarRetornoBradesco
                                                               : ProcessarRetornoBradescoCNAB240;
    }
    case 341:
      return ProcessarRetornoItau;
    case 356:
      return ProcessarRetornoREAL;
    case 399:
      return ProcessarRetornoHSBC;
    case 409:
      return ProcessarRetornoUnibanco;
    case 422:
      return ProcessarRetornoSafra;
    default:
      // banco is captured by value, since the function runs after this call has returned.
      return [banco](db::Connection& base, ProcessarRetornoForm& form) {
        ProcessarRetornoCNAB240DoBanco(base, form, static_cast<int>(banco));
      };
  }
}

// The returned function keeps a reference to base, so the connection must outlive it.
std::function<std::optional<double>(double)> ConsultaItemPagamentoBase(db::Connection& base) {
  return [&base](double modalidade) -> std::optional<double> {
    const Variant item = base.SelectValue(
        "SELECT SEQUENCIAL_ITEM_PAGAMENTO FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO "
        "WHERE ID_TITULO_PAGAR_MODALIDADE = :ID_TITULO_PAGAR_MODALIDADE",
        {modalidade});
    if (item.IsNull()) return std::nullopt;
    return item.AsFloat();
  };
}

// A Null gives an empty column, so there are ten tabs and the columns never shift.
std::string LinhaTabulada(const LinhaRetorno& r) {
  const auto texto = [](const Variant& v) { return v.IsNull() ? std::string() : v.AsString(); };
  std::string linha = texto(r.SITUACAO);
  for (const Variant* v : {&r.IR1, &r.IR2, &r.IR3, &r.IR4, &r.IR5, &r.FORNECEDOR, &r.NUMERO_TITULO,
                           &r.NUMERO_PAGAMENTO})
    linha += "\t" + texto(*v);
  char valor[64] = "";
  if (!r.VALOR_PAGAMENTO.IsNull())
    std::snprintf(valor, sizeof valor, "%.2f", r.VALOR_PAGAMENTO.AsFloat());
  linha += std::string("\t") + valor + "\t";
  if (!r.DATA_PAGAMENTO.IsNull())
    linha += FormatDateTime("dd\"/\"mm\"/\"yyyy", r.DATA_PAGAMENTO.AsDateTime());
  return linha;
}

}  // namespace kapro
