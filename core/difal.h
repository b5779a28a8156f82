#pragma once
// The interstate-consumer ICMS (DIFAL) of an invoice item, shared by the standalone invoice and
// billing: the destination's base, its share of the difference of rates and the poverty fund.
#include <string>

namespace kapro {

// What the DIFAL reads of the recipient and the product's ICMS group.
struct ContextoDifal {
  std::string Forma;                         // FORMA_DIFAL_CONSUMIDOR_FINAL: "U", "D", "N"
  bool NaoContribuinte = false;              // the recipient pays no ICMS
  bool ConsumidorFinalContribuinte = false;  // a taxpayer buying as final consumer
  bool ConsumidorFinal = false;  // the note goes to a final consumer (its NF-e's indFinal 1)
};

// The value an item's ICMS base is taken from: its operation's value, plus its IPI when the
// recipient is a final consumer (the IPI stays out of it only between taxpayers).
double ValorBaseIcms(double operacao, double ipi, const ContextoDifal& ctx);

// The item's values the DIFAL reads and writes (rates in percent). Read: the item's ICMS rate,
// base and value, its total, the destination's internal rate and its base reduction. Read and
// written: the destination's share (100 when not positive), the poverty-fund rate (0 when not
// positive), the interstate rate (the item's ICMS rate once computed) and the destination's
// base. Written: the two shares of the difference, the poverty fund and the form ("U" single
// base, "D" double base, "N" none).
struct DifalItem {
  double AliquotaIcms = 0, BaseIcms = 0, ValorIcms = 0, ValorTotal = 0;
  double AliquotaInterna = 0, ReducaoInterna = 0;
  double Partilha = 0, Pobreza = 0, AliquotaInter = 0, Base = 0;
  double ValorDestino = 0, ValorRemetente = 0, ValorPobreza = 0;
  std::string Forma;
};

// Single base over the ICMS base for a non-taxpayer (or a taxpayer final consumer whose group
// says "U"), double base over the total for a taxpayer final consumer whose group says "D",
// none otherwise. Returns true when the group forbids the DIFAL of a taxpayer final consumer
// (the caller tells the user).
bool CalculaDifal(DifalItem& item, const ContextoDifal& ctx);

}  // namespace kapro
