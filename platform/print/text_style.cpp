/*
 * Turns the callers' pitch settings and font sets into a TextStyle, and a style into a character
 * width. Both style functions start from the default pitch and finish by adding the set's styles.
 */
#include "platform/print/text_style.h"

namespace kapro::print {
namespace {

TextStyle PitchStyle(TSize size) {
  switch (size) {
    case TSize::S05cpp:
      // Ten per inch doubled: 2 * 360 = 720 units, five characters per inch.
      return {.pitch = Pitch::Cpi10, .doubleWidth = true};
    case TSize::S10cpp:
      return {.pitch = Pitch::Cpi10};
    case TSize::S12cpp:
      return {.pitch = Pitch::Cpi12};
    case TSize::S17cpp:
      return {.pitch = Pitch::Cpi17};
    case TSize::S20cpp:
      return {.pitch = Pitch::Cpi20};
    case TSize::S15cpp:
      return {.pitch = Pitch::Cpi15};
  }
  return {};
}

// Only switches styles on, so double width from the pitch survives a set without `expandido`.
void AddStyles(TextStyle& style, TFonte font) {
  style.bold = style.bold || font.Has(TTipoFonte::negrito);
  style.italic = style.italic || font.Has(TTipoFonte::italico);
  style.underline = style.underline || font.Has(TTipoFonte::sublinhado);
  style.doubleWidth = style.doubleWidth || font.Has(TTipoFonte::expandido);
}

}  // namespace

TextStyle DefaultStyle(TSize pitch, TFonte defaultStyle) {
  TextStyle style = PitchStyle(pitch);
  AddStyles(style, defaultStyle);
  return style;
}

TextStyle FontStyle(TSize defaultPitch, TFonte font) {
  TextStyle style = PitchStyle(defaultPitch);
  // Narrowest first, so a set naming several pitches takes the narrowest.
  static constexpr struct {
    TTipoFonte member;
    Pitch pitch;
  } kPitches[] = {{TTipoFonte::comp20, Pitch::Cpi20},
                  {TTipoFonte::comp17, Pitch::Cpi17},
                  {TTipoFonte::comp15, Pitch::Cpi15},
                  {TTipoFonte::comp12, Pitch::Cpi12},
                  {TTipoFonte::normal, Pitch::Cpi10}};
  for (const auto& p : kPitches) {
    if (font.Has(p.member)) {
      // Replaces the whole style, dropping the double width of an S05cpp default: with `comp12` a
      // character is 300 wide, not 600, unless `expandido` is also in the set. The break keeps a
      // wider pitch from overriding it.
      style = {.pitch = p.pitch};
      break;
    }
  }
  AddStyles(style, font);
  return style;
}

// An inch is 3600 units, so 12 per inch gives 300. Cpi17 is 210, about 17.14 characters per inch.
int CharWidth(const TextStyle& style) {
  int width = 360;
  switch (style.pitch) {
    case Pitch::Cpi10:
      width = 360;
      break;
    case Pitch::Cpi12:
      width = 300;
      break;
    case Pitch::Cpi15:
      width = 240;
      break;
    case Pitch::Cpi17:
      width = 210;
      break;
    case Pitch::Cpi20:
      width = 180;
      break;
  }
  return style.doubleWidth ? 2 * width : width;
}

}  // namespace kapro::print
