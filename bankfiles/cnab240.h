#pragma once
// A FEBRABAN CNAB 240 file as a tree: file header, lots (lot header, detail segments, lot
// trailer), file trailer. The tree numbers the lots and the segments inside each lot and
// writes the record counts of the trailers; writers only fill the records' own fields.
//
// Field names the tree fills: LOTE (every record of a lot), NUMERO_REGISTRO (detail
// segments), QTDE_REGISTROS_LOTE (lot trailer), QTDE_LOTES and QTDE_REGISTROS (file trailer).
#include <string>
#include <string_view>
#include <vector>

#include "core/registro_fixo.h"

namespace kapro {

class Lote240 {
 public:
  Lote240(int numero, RegistroFixo header, RegistroFixo trailer);
  // Renders one detail segment as the next record of the lot.
  void AdicionaSegmento(RegistroFixo& segmento, std::string_view titulo);
  RegistroFixo& Trailer() { return trailer_; }
  // Lot header, segments and lot trailer.
  int Registros() const { return static_cast<int>(segmentos_.size()) + 2; }
  void Linhas(std::vector<std::string>& saida);

 private:
  int numero_;
  RegistroFixo header_;
  RegistroFixo trailer_;
  std::vector<std::string> segmentos_;
};

class Arquivo240 {
 public:
  Arquivo240(RegistroFixo header, RegistroFixo trailer);
  Lote240& NovoLote(RegistroFixo header, RegistroFixo trailer);
  // Every record in Windows-1252, in file order.
  std::vector<std::string> Linhas();

 private:
  RegistroFixo header_;
  RegistroFixo trailer_;
  std::vector<Lote240> lotes_;
};

}  // namespace kapro
