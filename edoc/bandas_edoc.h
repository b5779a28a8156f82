/*
 * Appends items to the band passed in, naming each one after the band and the count of items
 * already there, which keeps generated names distinct as long as items are only added.
 */
#pragma once
// What the e-document managers' printed documents place on their bands: captions, fields and
// the company logo, in the fonts they share.
#include <string>

#include "platform/print/band_report.h"

namespace kapro::edoc::bandas {

// The section after the semicolon formats negative amounts, which keep their minus sign.
inline constexpr const char* kMoeda = "#,0.00;-#,0.00";
inline constexpr const char* kData = "dd/mm/yyyy";

inline const print::ReportFont kNormal{"Arial", 9};
inline const print::ReportFont kNegrito{"Arial", 9, true};
inline const print::ReportFont kTitulo{"Arial", 13, true};

inline void Rotulo(print::Band& b, const std::string& texto, double x, double y, double largura,
                   const print::ReportFont& f = kNegrito, print::Align a = print::Align::Left) {
  // On a band "ppX" that holds 3 items, the caption is named "ppXLbl3".
  b.items.push_back(print::ReportItem::Label(b.name + "Lbl" + std::to_string(b.items.size()), texto,
                                             QRectF(x, y, largura, 5), f, a));
}

inline void Campo(print::Band& b, const char* campo, double x, double y, double largura,
                  const char* formato = "", print::Align a = print::Align::Left,
                  const print::ReportFont& f = kNormal) {
  // The field's name is part of the item's name, yet the count still separates two uses of one
  // field.
  print::ReportItem i = print::ReportItem::Field(b.name + campo + std::to_string(b.items.size()),
                                                 campo, QRectF(x, y, largura, 5), f, a);
  i.format = formato;
  b.items.push_back(i);
}

// Only reserves the 28 by 16 rectangle; no picture is set here.
inline void Logo(print::Band& b, double x, double y) {
  print::ReportItem logo;
  logo.name = b.name + "Logo" + std::to_string(b.items.size());
  logo.kind = print::ItemKind::Image;
  logo.rect = QRectF(x, y, 28, 16);
  b.items.push_back(logo);
}

}  // namespace kapro::edoc::bandas
