#pragma once
// The standalone-invoice layouts: one routine per export (arguments as the host passes them,
// plus the library's database), and the declarations the routines print, for tests.
#include "prints/standalone/avulsa.h"

namespace kapro::prints::avulsa {

// The Dunaxe firm: the head office's form, which hands companies 4 and 5 to their plants'
// forms (Sarpio, Quelba).
extern const LayoutAvulsa Dunaxe, DunaxeSarpio, DunaxeQuelba;
void ImprimeNotaAvulsaDunaxe(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaDunaxeSarpio(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaDunaxeQuelba(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Dunaxe continuous forms, which continue an invoice over further sheets: the head
// office's and the Lenfar and Morvel plants'; they hand companies 4 and 5 over as the Dunaxe
// form does.
extern const LayoutAvulsa DunaxeContinuo, DunaxeLenfar, DunaxeMorvel;
void ImprimeNotaAvulsaDunaxeContinuo(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaDunaxeLenfar(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaDunaxeMorvel(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Tirolha firm: one sheet per invoice, the titles as running text.
extern const LayoutAvulsa Tirolha;
void ImprimeNotaAvulsaTirolha(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Zentra firm: goods and services in blocks of their own, over further sheets; other firms'
// layouts hand it the invoices of company 3.
extern const LayoutAvulsa Zentra;
void ImprimeNotaAvulsaZentra(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Nuvaro firm: 17 rows a sheet over further sheets, a receipt stub on every sheet.
extern const LayoutAvulsa Nuvaro;
void ImprimeNotaAvulsaNuvaro(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Polvane firm's two forms and the Sulmaro firm's: numbered from the company's sequence when
// the forms are controlled, over further sheets.
extern const LayoutAvulsa Polvane, PolvaneNorte, Sulmaro;
void ImprimeNotaAvulsaPolvane(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaPolvaneNorte(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaSulmaro(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Cambrel Gotrino plant: a continuous form with the total in words.
extern const LayoutAvulsa CambrelGotrino;
void ImprimeNotaAvulsaCambrelGotrino(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Hestral firm's older and newer forms: every listed invoice, the list form's rural
// property as the address, numbered before the pages when forms are controlled.
extern const LayoutAvulsa Hestral, HestralNovo;
void ImprimeNotaAvulsaHestral(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaHestralNovo(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Filcor firm: a text file with its own ESC/P codes sent to the printer port as it is
// (RDprint's PortaComunicacao: a queue, or a file when it holds a path).
void ImprimeNotaAvulsaFilcor(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Corvela firm: its form, which hands company 6 to the Corvela Quimica one (not exported),
// and the Corvela CP one; all count their rows a sheet.
extern const LayoutAvulsa Corvela, CorvelaQuimica, CorvelaCP;
void ImprimeNotaAvulsaCorvela(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaCorvelaCP(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaCorvelaQuimica(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Ferlux firm: the counted rows of the Corvela forms, 14 a page, on a 12-inch sheet;
// the company's options choose the exit mark, the IPI columns and the freight-service block.
extern const LayoutAvulsa Ferlux;
void ImprimeNotaAvulsaFerlux(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Olmadi, Pessel and Ombrel firms: one sheet per invoice; company 3's invoices go to the
// Zentra form.
extern const LayoutAvulsa Olmadi, Pessel, Ombrel;
void ImprimeNotaAvulsaOlmadi(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaPessel(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaOmbrel(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Brasquel firm: 14 rows a page over further pages, every listed invoice whatever its origin;
// with the forms not controlled the run numbers them from 1 and marks them of series "U".
void ImprimeNotaAvulsaBrasquel(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Calvento firm: 13 item lines a page, numbered from the company's sequence when the forms
// are controlled; it hands company 3 to the Ulmeno form (goods and services, 8 item lines) and
// company 7 to the Grendo one (19), neither exported, which number every first print.
extern const LayoutAvulsa Calvento, Ulmeno, Grendo;
void ImprimeNotaAvulsaCalvento(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaUlmeno(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaGrendo(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Gelvaro and Pranol firms: goods and services in areas of their own over further sheets,
// in preview, marked printed only when the preview was switched off in the printer set-up.
extern const LayoutAvulsa Gelvaro, Pranol;
void ImprimeNotaAvulsaGelvaro(db::Connection&, FormNotaAvulsa*, print::TRDprint&);
void ImprimeNotaAvulsaPranol(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

// The Dabrel firm: goods (12 lines a sheet) and services (13) in areas of their own with the
// invoice's discounts, over further sheets, in preview.
extern const LayoutAvulsa Dabrel;
void ImprimeNotaAvulsaDabrel(db::Connection&, FormNotaAvulsa*, print::TRDprint&);

}  // namespace kapro::prints::avulsa
