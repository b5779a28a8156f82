#pragma once
// The outgoing-invoice layouts: one routine per export (the billed-invoice form as the host
// passes it, plus the library's database), and the declarations the routines print, for tests.
#include "platform/db/connection.h"
#include "prints/layout/form_layout.h"
#include "prints/outgoing/chamador.h"

namespace kapro::prints::saida {

using Rotina = void (*)(db::Connection& conn, TF_Nota_Faturada& form);

// Tirolha.
extern const Geometria TirolhaPagina;
extern const Bloco TirolhaCabecalho, TirolhaProduto, TirolhaTotais;
void ImprimeNotaSaidaTirolha(db::Connection&, TF_Nota_Faturada&);

// Polvane and Polvane norte.
void ImprimeNotaSaidaPolvane(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaPolvaneNorte(db::Connection&, TF_Nota_Faturada&);

// Nuvaro.
void ImprimeNotaSaidaNuvaro(db::Connection&, TF_Nota_Faturada&);

// Hestral novo and Hestral: the invoices of `clausula_in`.
void ImprimeNotaSaidaHestralNovo(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaHestral(db::Connection&, TF_Nota_Faturada&);

// Cambrel: the standalone service invoices of list key 3, on the component the caller gives.
void ImprimeNotaSaidaAvulsaServicoCambrels(db::Connection&, print::TRDprint& rd);

// Dunaxe, which prints the invoices of companies 4 and 5 on the Sarpio and Quelba forms, and
// the two plants' layouts.
void ImprimeNotaSaidaDunaxe(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaDunaxeSarpio(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaDunaxeQuelba(db::Connection&, TF_Nota_Faturada&);

// The Dunaxe continuous form and its plants Lenfar and Morvel (companies 4 and 5 to their
// plants' Dunaxe forms).
void ImprimeNotaSaidaDunaxeContinuo(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaDunaxeLenfar(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaDunaxeMorvel(db::Connection&, TF_Nota_Faturada&);

// Corvela, which hands the run to Corvela Quimica when the grid's invoice is of company 6;
// Corvela Quimica has no export.
void ImprimeNotaSaidaCorvela(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaCorvelaQuimica(db::Connection&, TF_Nota_Faturada&);
// CorvelaCP: each invoice on its billing type's queue, with the set-up dialog.
void ImprimeNotaSaidaCorvelaCP(db::Connection&, TF_Nota_Faturada&);

// Olmadi and Pessel: one page of 20 body lines per invoice on the model layouts' numbering.
void ImprimeNotaSaidaOlmadi(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaPessel(db::Connection&, TF_Nota_Faturada&);
// Ombrel: the same design with the load list's driver and the invoice's substitution tax.
void ImprimeNotaSaidaOmbrel(db::Connection&, TF_Nota_Faturada&);

// Gelvaro (on its billing type's queue) and Pranol: each invoice under its stored number, the
// preview on, the rows over pages.
void ImprimeNotaSaidaGelvaro(db::Connection&, TF_Nota_Faturada&);
void ImprimeNotaSaidaPranol(db::Connection&, TF_Nota_Faturada&);

// Brasquel: the invoices of `clausula_in` in one document after the set-up dialog, over pages.
void ImprimeNotaSaidaBrasquel(db::Connection&, TF_Nota_Faturada&);
// Calvento: the same way, the installments by their index, the packaging declaration.
void ImprimeNotaSaidaCalvento(db::Connection&, TF_Nota_Faturada&);

// Valdemor: every invoice on its page of one document after the print dialog, numbered.
void ImprimeNotaSaidaValdemor(db::Connection&, TF_Nota_Faturada&);

// Ferlux: every invoice in one document after the print dialog, on the component's geometry.
void ImprimeNotaSaidaFerlux(db::Connection&, TF_Nota_Faturada&);

}  // namespace kapro::prints::saida
