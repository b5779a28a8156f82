/*
 * Computes the DIFAL of one item in place: it fills in default rates, picks the single-base,
 * double-base or no-DIFAL branch from the context, and writes the shares, the poverty fund and the
 * form back to the item. The branches set their values before the form is settled, because a zero
 * destination share turns the form to "N" at the end.
 */
#include "core/difal.h"

#include <cmath>

#include "core/Rotinas.h"

namespace kapro {

namespace {

// Cents, halves to even on the double product.
double R2(double v) {
  return std::nearbyint(v * 100) / 100;
}

}  // namespace

double ValorBaseIcms(double operacao, double ipi, const ContextoDifal& ctx) {
  return ctx.ConsumidorFinal ? operacao + ipi : operacao;
}

bool CalculaDifal(DifalItem& item, const ContextoDifal& ctx) {
  std::string forma = ctx.Forma;
  if (item.Partilha <= 0) item.Partilha = 100;
  // With either rate absent the shares are cleared and the form is "N", but Base and AliquotaInter
  // keep what the caller put there.
  if (item.AliquotaInterna <= 0 || item.AliquotaIcms <= 0) {
    item.ValorRemetente = 0;
    item.ValorDestino = 0;
    item.ValorPobreza = 0;
    item.Forma = "N";
    return false;
  }
  if (item.Pobreza <= 0) item.Pobreza = 0;
  item.AliquotaInter = item.AliquotaIcms;
  const double partilha = item.Partilha;
  const double pobreza = item.Pobreza;
  const double interna = item.AliquotaInterna;
  const double reducao = item.ReducaoInterna;
  bool mensagem = false;
  bool simples = false, dupla = false;
  // A non-taxpayer takes the single base whatever the group's form says, so this test comes before
  // the one for "D".
  if (ctx.NaoContribuinte || (ctx.ConsumidorFinalContribuinte && forma == "U"))
    simples = true;
  else if (ctx.ConsumidorFinalContribuinte && forma == "D")
    dupla = true;
  if (simples) {
    forma = "U";
    double bd = item.BaseIcms;
    if (reducao > 0) bd = Arredonda(2, bd - reducao * bd / 100);
    item.Base = bd;
    // Base 1000, internal rate 18 and ICMS 120 give 180 - 120 = 60 to share out. The poverty fund
    // is worked out apart and not taken from it.
    const double difal = R2(interna / 100 * bd) - item.ValorIcms;
    item.ValorDestino = R2(partilha / 100 * difal);
    item.ValorRemetente = R2((100 - partilha) / 100 * difal);
    item.ValorPobreza = pobreza > 0 ? R2(bd * pobreza / 100) : 0;
  } else if (dupla) {
    // The item's own ICMS leaves the total and the destination's rates are then grossed up into
    // it. Total 1000, ICMS 120 at 12%, internal 18 and fund 2: 880 / 0.80 = 1100, 220 - 120 = 100,
    // less the fund's 20 leaves 80 to share.
    double b1 = item.ValorTotal - item.ValorIcms;
    if (reducao > 0) b1 = R2(b1 - R2(reducao * b1 / 100));
    double t = (pobreza + interna) / 100;
    if (t >= 1 && interna < 100) t = interna / 100;
    // A combined rate of 100% or more cannot be grossed up: the base stays as it is.
    const double bd = t < 1 ? R2(b1 / (1 - t)) : b1;
    item.Base = bd;
    const double difal = R2(bd * t) - R2(item.AliquotaInter * item.ValorTotal / 100);
    item.ValorPobreza = pobreza > 0 ? R2(item.ValorTotal * pobreza / 100) : 0;
    const double partilhado = difal - item.ValorPobreza;
    item.ValorDestino = R2(partilha * partilhado / 100);
    // Taken as the remainder, so that the two shares add up to the amount divided.
    item.ValorRemetente = partilhado - item.ValorDestino;
  } else {
    item.Base = 0;
    item.ValorDestino = 0;
    item.ValorRemetente = 0;
    item.ValorPobreza = 0;
    mensagem = forma == "N" || forma.empty();
    forma = "N";
  }
  if (item.ValorDestino == 0) forma = "N";
  item.Forma = forma;
  return mensagem;
}

}  // namespace kapro
