#pragma once
// Settings and font sets of the dot-matrix text printer, with the names its callers use.
#include <cstdint>
#include <initializer_list>

namespace kapro::print {

// Line spacing: 6 or 8 lines per inch.
enum class TLinha { Seis, Oito };

// Default pitch, in characters per inch.
enum class TSize { S05cpp, S10cpp, S12cpp, S17cpp, S20cpp, S15cpp };

// Members of a font set: styles, double width, and pitches (`normal` is 10 characters per
// inch; `comp12` .. `comp15` are condensed pitches).
enum class TTipoFonte {
  negrito,
  italico,
  sublinhado,
  expandido,
  normal,
  comp12,
  comp17,
  comp20,
  comp15
};

// A set of TTipoFonte, as `ImpF` takes it: ImpF(l, c, t, {TTipoFonte::negrito,
// TTipoFonte::comp12}).
class TFonte {
 public:
  TFonte() = default;
  TFonte(TTipoFonte member) : bits_(Bit(member)) {}  // one member is a set
  TFonte(std::initializer_list<TTipoFonte> members) {
    for (TTipoFonte m : members) bits_ |= Bit(m);
  }
  bool Has(TTipoFonte member) const { return (bits_ & Bit(member)) != 0; }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TFonte&) const = default;

 private:
  static uint16_t Bit(TTipoFonte m) {
    return static_cast<uint16_t>(1u << static_cast<unsigned>(m));
  }
  uint16_t bits_ = 0;
};

// The pitches a printer knows; 17 and 20 are the condensed forms of 10 and 12.
enum class Pitch { Cpi10, Cpi12, Cpi15, Cpi17, Cpi20 };

// How one printed character looks.
struct TextStyle {
  Pitch pitch = Pitch::Cpi10;
  bool doubleWidth = false;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const TextStyle&) const = default;
};

// The style of a plain `Imp`: the default pitch with the default style set.
TextStyle DefaultStyle(TSize pitch, TFonte defaultStyle);
// The style of `ImpF`: the set's pitch (the narrowest when it names several; the default pitch
// when it names none) and its styles.
TextStyle FontStyle(TSize defaultPitch, TFonte font);
// Width of one character, in 1/3600 inch.
int CharWidth(const TextStyle& style);

}  // namespace kapro::print
