/*
 * Ties the printed shape of a return form to the call that prints it: a constant LayoutDevolucao
 * holds positions, masks and page rules as data, and a routine with the Rotina signature prints
 * returns with it, given the connection, the owner form and the printer. The routines share one
 * parameter list, so their addresses can be stored and called through Rotina; changing one
 * signature breaks that conversion. The layouts are declared extern because a namespace-level
 * const is otherwise private to its own source file, so the file that defines one must include
 * this header for tests to link to it.
 */
#pragma once
// The return-invoice layouts: one routine per export (arguments as the host passes them, plus
// the library's database), and the declarations the routines print, for tests.
#include "platform/db/connection.h"
#include "prints/returns/devolucao.h"

namespace kapro::prints::devolucao {

using Rotina = void (*)(db::Connection& conn, TF_Devolucao_Nota_Saida& owner, print::TRDprint& rd);

// Corvela group.
extern const LayoutDevolucao Corvela, CorvelaQuimica, CorvelaCP;
void ImprimeNotaDevolucaoCorvela(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoCorvelaQuimica(db::Connection&, TF_Devolucao_Nota_Saida&,
                                        print::TRDprint&);
void ImprimeNotaDevolucaoCorvelaCP(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);

// Dunaxe firm.
extern const LayoutDevolucao Dunaxe, DunaxeSarpio, DunaxeQuelba, DunaxeLenfar, DunaxeMorvel;
void ImprimeNotaDevolucaoDunaxe(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoDunaxeSarpio(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoDunaxeQuelba(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
// Six Dunaxe routines stand beside five layouts: no constant named DunaxeContinuo is declared, so
// a test that goes through the layouts does not meet this one under its own name.
void ImprimeNotaDevolucaoDunaxeContinuo(db::Connection&, TF_Devolucao_Nota_Saida&,
                                        print::TRDprint&);
void ImprimeNotaDevolucaoDunaxeLenfar(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoDunaxeMorvel(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);

// Single-page forms with a row limit.
extern const LayoutDevolucao Olmadi, Pessel, Tirolha;
void ImprimeNotaDevolucaoOlmadi(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoPessel(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoTirolha(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);

// Nuvaro.
extern const LayoutDevolucao Nuvaro;
void ImprimeNotaDevolucaoNuvaro(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);

// PolvaneNorte and Ferlux.
extern const LayoutDevolucao PolvaneNorte, Ferlux;
// Both layouts come from one building function fed with two sets of positions, so a change to that
// function shows on both forms.
void ImprimeNotaDevolucaoPolvaneNorte(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoFerlux(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);

// Brasquel, Hestral and HestralNovo.
extern const LayoutDevolucao Brasquel, Hestral, HestralNovo;
void ImprimeNotaDevolucaoBrasquel(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoHestral(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoHestralNovo(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);

// Gelvaro and Pranol.
extern const LayoutDevolucao Gelvaro, Pranol;
void ImprimeNotaDevolucaoGelvaro(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);
void ImprimeNotaDevolucaoPranol(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);

// Calvento.
extern const LayoutDevolucao Calvento;
void ImprimeNotaDevolucaoCalvento(db::Connection&, TF_Devolucao_Nota_Saida&, print::TRDprint&);

}  // namespace kapro::prints::devolucao
