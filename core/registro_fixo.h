#pragma once
// Fixed-width records declared as tables of fields (bank remittances, returns, payment files).
// A layout lists each field with its 1-based first position, width, kind and name; a record is
// filled by field name and rendered in Windows-1252 bytes of exactly the layout's width.
// Upper-casing and accent folding are the callers' job: values reach the engine as they go.
// Text fields carry only characters the code page prints: a control character (tab, CR, LF, NUL,
// ESC...) in free text becomes a blank, and in a code or key refuses the value.
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/exceptions.h"

namespace kapro {

enum class TipoCampo : uint8_t {
  Numero,          // digits, zero-filled on the left; refused when too long or not digits
  NumeroEsquerda,  // digits, zero-filled on the right; refused when too long or not digits
  NumeroCortado,   // digits, zero-filled on the left, keeping the last digits: rolling counters
  Texto,           // blank-filled on the right, cut to the field
  TextoDireita,    // blank-filled on the left, keeps the last characters
  Codigo,          // code or key: blank-filled on the right, refused when too long
  Constante,       // the field's constant, no value
  Brancos,         // blanks, no value
  Zeros,           // zeros, no value
};

struct CampoFixo {
  int inicio;   // 1-based
  int largura;  // characters
  TipoCampo tipo;
  std::string_view nome;
  std::string_view constante = {};

  constexpr int fim() const { return inicio + largura - 1; }
  constexpr bool TemValor() const {
    return tipo != TipoCampo::Constante && tipo != TipoCampo::Brancos && tipo != TipoCampo::Zeros;
  }
};

// A field by first position and width.
constexpr CampoFixo Campo(std::string_view nome, int inicio, int largura, TipoCampo tipo,
                          std::string_view constante = {}) {
  return {inicio, largura, tipo, nome, constante};
}
// A field by first and last position (both 1-based, inclusive).
constexpr CampoFixo Entre(int inicio, int fim, std::string_view nome, TipoCampo tipo,
                          std::string_view constante = {}) {
  return {inicio, fim - inicio + 1, tipo, nome, constante};
}

struct LayoutFixo {
  std::string_view nome;
  int largura;  // record width
  std::span<const CampoFixo> campos;
  bool completo = true;  // covers every position; a reader's layout lists only what it reads
};

// A value that does not fit its field, a field the layout lacks or left without a value, a
// character Windows-1252 cannot hold. Refusals of values name the title and the field.
class ECampoRegistro : public Exception {
 public:
  using Exception::Exception;
};

// The record is kept as its bytes: constants, blanks and zeros are laid once, and each value is
// formatted in place as it is set, so a record filled again for each title allocates nothing
// and is handed over by one copy. A value the field refuses is kept and refused when the record
// is built, naming the title, in the order of the layout's fields.
class RegistroFixo {
 public:
  explicit RegistroFixo(const LayoutFixo& layout);
  // Values are UTF-8. A field the layout lacks, or one without value, raises ECampoRegistro.
  RegistroFixo& Set(std::string_view campo, std::string_view valor) {
    return SetIndice(Indice(campo), valor);
  }
  // The same for the layout's field at `indice` (its position in layout.campos).
  RegistroFixo& SetIndice(size_t indice, std::string_view valor);
  // Forgets every value set: each field of value must be set again before the record is built.
  void Limpa();
  // For a writer that gives every field of value of each record in one pass: starts the record
  // with each of them counted as given, each then written by Escreve or, where Escreve declines
  // it, by SetIndice (which keeps a refusal as always).
  void Inicia();
  // Writes a value of printable ASCII (digits for numbers) into a field of one kind exactly as
  // SetIndice writes it, with no bookkeeping, at the field's bytes and width; false, nothing
  // written, when the value needs SetIndice: a refusal, a byte to convert or to blank.
  using Escritor = bool (*)(char* destino, size_t largura, std::string_view valor);
  static Escritor EscritorDe(TipoCampo tipo);
  // The bytes of the field at `indice`, for a writer that lays a value there itself.
  char* Bytes(size_t indice) { return bytes_.data() + layout_->campos[indice].inicio - 1; }
  // The record in Windows-1252, exactly the layout's width; positions a partial layout skips
  // are blanks. `titulo` names the title in refusals ("" for header and trailer records).
  std::string Monta(std::string_view titulo) const;
  // The same record appended to `saida`, as a file is built.
  void MontaEm(std::string& saida, std::string_view titulo) const;
  const CampoFixo& Campo(std::string_view nome) const;
  const LayoutFixo& Layout() const { return *layout_; }

 private:
  enum Estado : uint8_t { kSemValor, kDefinido, kRecusado };

  size_t Indice(std::string_view nome) const {
    // A record filled in layout order by the layout's own names: the next field, at once.
    const auto& campos = layout_->campos;
    size_t i = proximo_;
    while (i < campos.size() && !campos[i].TemValor()) ++i;
    if (i < campos.size() && campos[i].nome.data() == nome.data() &&
        campos[i].nome.size() == nome.size()) {
      proximo_ = i + 1;
      return i;
    }
    return Busca(nome);
  }
  // Indice for any other name.
  size_t Busca(std::string_view nome) const;
  // Raises the refusal of the first field, in layout order, left without value or refused.
  [[noreturn]] void Recusa(std::string_view titulo) const;

  // The field last found for the text at a name's address: callers name fields by literals,
  // so the same address asks for the same field (the name is still compared).
  struct Dica {
    const char* endereco = nullptr;
    size_t indice = 0;
  };
  static constexpr size_t kDicas = 64;

  const LayoutFixo* layout_;
  std::string bytes_;                   // the record as filled so far (at least the layout's width)
  std::vector<Estado> estados_;         // of each field
  std::vector<std::string> recusados_;  // the values refused, as given
  size_t comValor_ = 0;                 // fields of value kinds
  size_t semValor_ = 0;                 // fields of value not set since Limpa
  size_t recusas_ = 0;                  // fields whose value was refused
  std::string convertido_;              // a value of other than ASCII in Windows-1252
  mutable size_t proximo_ = 0;          // where the next search by name starts
  mutable std::array<Dica, kDicas> dicas_{};
};

// `n` bytes of `c` at `destino`: the few bytes of a field by overlapping words, without a call.
[[gnu::always_inline]] inline void PreencheBytes(char* destino, char c, size_t n) {
  const uint64_t padrao = static_cast<unsigned char>(c) * 0x0101010101010101ULL;
  const auto grava = [padrao](char* p, size_t largura) { std::memcpy(p, &padrao, largura); };
  if (n > 32) {
    std::memset(destino, c, n);
  } else if (n >= 16) {
    grava(destino, 8);
    grava(destino + 8, 8);
    grava(destino + n - 16, 8);
    grava(destino + n - 8, 8);
  } else if (n >= 8) {
    grava(destino, 8);
    grava(destino + n - 8, 8);
  } else if (n >= 4) {
    grava(destino, 4);
    grava(destino + n - 4, 4);
  } else if (n >= 2) {
    grava(destino, 2);
    grava(destino + n - 2, 2);
  } else if (n == 1) {
    *destino = c;
  }
}

// The text of a named field of a record held in Windows-1252, as UTF-8; a short record gives
// what there is of the field.
std::string LerCampo(const LayoutFixo& layout, std::string_view registro, std::string_view nome);
// The same for a field found once, for readers of many records.
std::string LerCampo(const CampoFixo& campo, std::string_view registro);
// A layout's field by name; ECampoRegistro when the layout lacks it.
const CampoFixo& CampoDoLayout(const LayoutFixo& layout, std::string_view nome);

// A number read from a bank file: digits only, at most 18 of them; a sign, a blank, "$" or "0x"
// raises EConvertError ("'x' não é um número inteiro válido").
int64_t LerDigitos(std::string_view texto);
// The named numeric field of a record through LerDigitos; a refusal names the field.
int64_t LerNumero(const LayoutFixo& layout, std::string_view registro, std::string_view nome);

// The records joined with CR LF, as the file's bytes, checked by VerificarArquivo.
std::string ArquivoRegistros(std::span<const std::string> registros, int largura);
// The bytes of a fixed-width file, records ended by CR LF: a record that is not exactly
// `largura` characters (-1: the first record's width) or holds a control character (a stray
// CR or LF among them) raises ECampoRegistro, so that nothing is written.
void VerificarArquivo(std::string_view bytes, int largura = -1);
// The same check for a file whose records may have any of the widths given (a CNAB 444
// remittance: header and trailer of 400, details of 444). A file checked a piece at a time (each
// cut after a CR LF) passes the count of records before the piece, so that a refusal numbers
// its record as in the whole file; returns the count after it.
size_t VerificarArquivo(std::string_view bytes, std::span<const int> larguras,
                        size_t anteriores = 0);

// Problems of a layout: fields out of order, overlapping, outside the record, of no width,
// gaps and widths not adding up (complete layouts), repeated names, constants of the wrong
// width, fields of value kinds without a name. Empty when sound.
std::vector<std::string> VerificarLayout(const LayoutFixo& layout);

}  // namespace kapro
