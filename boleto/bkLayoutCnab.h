#pragma once
// Fixed-width CNAB records declared as tables of fields: 1-based inclusive positions, a kind
// and the name of the value that fills the field. One engine builds and reads every record.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/currency.h"
#include "framework/core/datetime.h"

namespace kapro {

enum class TipoCampo : uint8_t {
  Texto,           // left-aligned, blank-filled
  Numero,          // right-aligned, zero-filled (keeps the last digits)
  TextoDireita,    // right-aligned, blank-filled
  NumeroEsquerda,  // left-aligned, zero-filled on the right
  Constante,       // the constant text of the field
  Brancos,
  Zeros,
};

struct CampoCnab {
  uint16_t inicio, fim;  // 1-based, inclusive
  std::string_view nome;
  TipoCampo tipo;
  std::string_view constante = {};
};

struct LayoutCnab {
  std::string_view nome;
  int tamanho;  // record length
  std::span<const CampoCnab> campos;
  bool completo = true;  // a written record covers every position; a read one may skip some
};

// Values of a record by field name.
using ValoresCnab = std::map<std::string_view, std::string>;

// Every field of the layout filled through FormatarCampo; a field without a value is a
// programming error (std::logic_error). Positions a partial layout skips are blanks.
std::string MontarRegistro(const LayoutCnab& layout, const ValoresCnab& valores);
// The text of a named field of a record held in Windows-1252, as UTF-8.
std::string LerCampo(const LayoutCnab& layout, std::string_view registro, std::string_view nome);
// Problems of a layout: positions out of order or outside the record, overlaps, gaps (for
// complete layouts), widths that do not add up, repeated names, constants of the wrong width.
std::vector<std::string> VerificarLayout(const LayoutCnab& layout);
// Every layout the engine writes or reads, by file family.
std::vector<LayoutCnab> LayoutsCnab400();
std::vector<LayoutCnab> LayoutsCnab240();

// Field texts.
std::string DataDdMmAa(TDateTime data);    // "ddmmyy"
std::string DataDdMmAaaa(TDateTime data);  // "ddmmyyyy"
std::string HoraHhMmSs(TDateTime data);    // "hhmmss"
std::string Centavos(Currency valor);      // whole cents, as ParaCentavos rounds them

// Reading: a field that is not a number raises the conversion error of StrToInt; blank or zero
// dates give no date (0); an impossible date raises the date error.
int64_t LerInteiro(std::string_view texto);
Currency LerValor(std::string_view texto);
TDateTime LerDataDdMmAa(std::string_view texto);  // year above 69 is 19YY, else 20YY
TDateTime LerDataDdMmAaaa(std::string_view texto);

}  // namespace kapro
