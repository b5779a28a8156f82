/*
 * Detail segments become text as soon as they are added, while headers and trailers stay editable
 * until Linhas renders them with the final counts. Arquivo240 has each lot, in creation order,
 * append its records to one vector. This moves the segments out, so Linhas runs once, after the
 * last segment is added.
 */
#include "bankfiles/cnab240.h"

namespace kapro {

namespace {
std::string Numero(int valor) {
  return std::to_string(valor);
}
}  // namespace

Lote240::Lote240(int numero, RegistroFixo header, RegistroFixo trailer)
    : numero_(numero), header_(std::move(header)), trailer_(std::move(trailer)) {}

void Lote240::AdicionaSegmento(RegistroFixo& segmento, std::string_view titulo) {
  segmento.Set("LOTE", Numero(numero_));
  // Numbered before the push, so the first segment gets 1; the caller's record keeps these values
  // until the next call overwrites them.
  segmento.Set("NUMERO_REGISTRO", Numero(static_cast<int>(segmentos_.size()) + 1));
  segmentos_.push_back(segmento.Monta(titulo));
}

void Lote240::Linhas(std::vector<std::string>& saida) {
  header_.Set("LOTE", Numero(numero_));
  trailer_.Set("LOTE", Numero(numero_));
  // Counted before the segments are cleared below: three segments give 5.
  trailer_.Set("QTDE_REGISTROS_LOTE", Numero(Registros()));
  saida.push_back(header_.Monta({}));
  for (std::string& s : segmentos_) saida.push_back(std::move(s));
  segmentos_.clear();
  saida.push_back(trailer_.Monta({}));
}

Arquivo240::Arquivo240(RegistroFixo header, RegistroFixo trailer)
    : header_(std::move(header)), trailer_(std::move(trailer)) {}

// The returned reference lasts only until the next NovoLote, which may reallocate the vector;
// finish one lot before opening another.
Lote240& Arquivo240::NovoLote(RegistroFixo header, RegistroFixo trailer) {
  return lotes_.emplace_back(static_cast<int>(lotes_.size()) + 1, std::move(header),
                             std::move(trailer));
}

std::vector<std::string> Arquivo240::Linhas() {
  // Starts with the file header and trailer: lots of 3 and 1 segments give 2 + 5 + 3 = 10.
  int registros = 2;
  for (const Lote240& l : lotes_) registros += l.Registros();
  trailer_.Set("QTDE_LOTES", Numero(static_cast<int>(lotes_.size())));
  trailer_.Set("QTDE_REGISTROS", Numero(registros));
  std::vector<std::string> linhas;
  linhas.reserve(static_cast<size_t>(registros));
  linhas.push_back(header_.Monta({}));
  for (Lote240& l : lotes_) l.Linhas(linhas);
  linhas.push_back(trailer_.Monta({}));
  return linhas;
}

}  // namespace kapro
