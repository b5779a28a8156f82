#pragma once
// Fixed-width records declared as tables of fields. A layout lists every field with its
// 1-based first position, width and kind; a record is filled by field name and rendered in
// Windows-1252 bytes, so each field takes exactly its width:
//   N  number: digits, zero-filled on the left; a value that does not fit is refused
//   A  text: cut to the field, blank-filled on the right
//   C  code or key: blank-filled on the right; a value that does not fit is refused
// A field with a fixed content needs no value. Refusals name the title and the field.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/exceptions.h"

namespace kapro {

enum class TipoCampo : char { N = 'N', A = 'A', C = 'C' };

struct CampoLayout {
  std::string_view Nome;
  int Inicio;  // 1-based
  int Largura;
  TipoCampo Tipo;
  const char* Fixo = nullptr;  // fixed content, or null when the record supplies a value
};

struct LayoutRegistro {
  const char* Nome;
  int Largura;
  std::span<const CampoLayout> Campos;
};

// Problems of a layout: fields out of order, overlapping, leaving gaps, outside the record,
// of zero width, a fixed content of the wrong width, repeated names. Empty when sound.
std::vector<std::string> VerificaLayout(const LayoutRegistro& layout);

// A value that does not fit its field, a field name the layout lacks, a character that
// Windows-1252 cannot hold.
class ECampoRemessa : public Exception {
 public:
  using Exception::Exception;
};

class Registro {
 public:
  explicit Registro(const LayoutRegistro& layout);
  // Values are UTF-8; the field is found by name (raises ECampoRemessa when absent).
  Registro& Set(std::string_view campo, std::string_view valor);
  // The record in Windows-1252, exactly the layout's width. `titulo` names the title in
  // refusals ("" for header and trailer records).
  std::string Monta(std::string_view titulo) const;
  // Position (0-based) and width of a field, for counters written after the record.
  const CampoLayout& Campo(std::string_view nome) const;

 private:
  const LayoutRegistro& layout_;
  std::vector<std::string> valores_;
  std::vector<bool> definidos_;
};

}  // namespace kapro
