/*
 * Works out the amounts of one inbound item in free functions: results come back by value or are
 * written into the struct the caller passes, and nothing is kept between calls. Most rounding goes
 * through `Redonda`, usually by way of `R2`; the DIFAL share uses `ArredondaFiscal`, except for
 * one reduced base. Within a routine the order matters, because bases are written first and the
 * values after them read those bases back from the same struct. A flag that blocks a base
 * therefore still lets the value be computed from the stored one.
 */
#include "inbound/fiscal/calculo_item_entrada.h"

#include "core/kapro_util.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "platform/db/oracle_format.h"

namespace kapro::fiscal {

double Redonda(double Valor, int Casas) {
  return db::RoundHalfAway(Valor, Casas);
}

namespace {

double R2(double v) {
  return Redonda(v, 2);
}

// "015" and "15" both give "15". The length test keeps size() - 2 from wrapping around on a
// shorter text, which would make substr throw.
std::string Sufixo(const std::string& situacao) {
  return situacao.size() >= 2 ? situacao.substr(situacao.size() - 2) : situacao;
}

}  // namespace

MercadoriaItem ValorTotalItem(double QuantidadeConversao, double ValorUnitarioItem,
                              double PercentualDesconto, double ValorDesconto) {
  MercadoriaItem m;
  m.Bruto = R2(QuantidadeConversao * ValorUnitarioItem);
  // Checked before the percentage is looked at, so a value above the gross is refused and flagged
  // even when the percentage then decides. Gross 100 with value 120 and no percentage: flag set,
  // net 100.
  if (ValorDesconto > m.Bruto) {
    m.DescontoRecusado = true;
    ValorDesconto = 0;
  }
  const double desconto =
      PercentualDesconto != 0 ? m.Bruto * PercentualDesconto / 100.0 : ValorDesconto;
  if (m.Bruto != 0) m.ValorMercadoria = m.Bruto - desconto;
  return m;
}

std::optional<double> ValorUnitarioItem(double ValorMercadoria, double ValorUnitarioAtual,
                                        double PercentualDesconto, double ValorDesconto,
                                        double QuantidadeConversao) {
  if (ValorMercadoria <= 0 || ValorUnitarioAtual > 0 || QuantidadeConversao == 0) return {};
  // The inverse of ValorTotalItem: net 90 at 10 % gives 90 / 0.9 = 100, and net 90 with a discount
  // value of 10 gives 90 + 10 = 100. Over a quantity of 4 the unit price is 25.
  const double bruto = PercentualDesconto <= 0
                           ? ValorMercadoria + ValorDesconto
                           : ValorMercadoria / ((100.0 - PercentualDesconto) / 100.0);
  return bruto / QuantidadeConversao;
}

double CustoItem(const CustoItemEntrada& c) {
  const double vm = R2(c.ValorMercadoria);
  // The share itself stays unrounded; only the discount taken from it goes to cents. An item of
  // 200 in a total of 1000 has 20 %, so an invoice discount of 50 costs it 10. A zero total gives
  // share 0 instead of a division by zero.
  const double participacao =
      c.TotalProdutosNota == 0 ? 0 : c.ValorMercadoria * 100.0 / c.TotalProdutosNota;
  const double desconto = c.ItensComDesconto ? 0 : R2(c.DescontosNota * participacao / 100.0);
  const double creditoIpi = c.CreditaIpi && c.Ipi > 0 ? R2(c.ValorIpiNfe) : 0;
  const double creditoIcms = c.CreditaIcms ? R2(c.ValorIcmsNfe) : 0;
  const double creditoPis = c.CreditaPis ? R2(c.ValorPis) : 0;
  const double creditoCofins = c.CreditaCofins ? R2(c.ValorCofins) : 0;
  double st = 0;
  if (c.CreditaIcmsSt) {
    st = R2(c.ValorIcmsSt);
    // The retained amount stands in only when the item's own ST is 0, so the two are never summed.
    if (c.ValorIcmsStRetido > 0 && c.ValorIcmsSt == 0) st += R2(c.ValorIcmsStRetido);
  }
  return R2(vm + R2(c.ValorIpi) - creditoIpi - creditoIcms - creditoPis - creditoCofins - desconto +
            R2(c.DespesasItem) + R2(c.ValorFrete) + st + R2(c.ValorDiferencialAliquota));
}

double CustoMedioUnitario(double CustoTotal, double QuantidadeEstoque) {
  return CustoTotal / (QuantidadeEstoque == 0 ? 1.0 : QuantidadeEstoque);
}

void ExcluiIcmsBasePisCofins(TributosItem& t, const DeducaoBasePisCofins& d) {
  const double s = t.ValorMercadoria + t.Despesas - t.DescontoNota + t.ValorFrete;
  // Both bases start again from the same sum, not from what t already holds, so a second call
  // gives the same result. Sum 1000 with ICMS 180 and fund 20 gives 800 when both are taken out,
  // 820 with the ICMS alone.
  auto base = [&](bool icms, bool fcp) {
    const double b = s - (icms ? t.IcmsDestacado : 0) - (fcp ? t.ValorCombatePobreza : 0);
    return b < 0 ? 0 : b;
  };
  t.BasePis = base(d.IcmsPis, d.FcpPis);
  t.BaseCofins = base(d.IcmsCofins, d.FcpCofins);
}

void CalculaIpiPisCofinsIss(TributosItem& t, const RecalculoTributos& r,
                            const ContextoTributos& c) {
  // The option to ignore the discount reaches only the IPI and ISS bases; the PIS/COFINS base
  // subtracts t.DescontoNota either way.
  const double desconto = c.NaoConsideraDesconto ? 0 : t.DescontoNota;
  if (c.TipoIpi == 1) {
    if (r.BaseIpi) t.BaseIpi = t.ValorMercadoria + t.Despesas + t.ValorFrete - desconto;
    if (r.ValorIpi) t.ValorIpiNfe = t.Ipi * t.BaseIpi / 100.0;
  } else {
    // Outside type 1 the rate is cleared whatever the flags say, and the base also takes in
    // t.ValorIpi.
    t.Ipi = 0;
    if (r.BaseIpi)
      t.BaseIpi = t.Despesas + t.ValorMercadoria + t.ValorIpi + t.ValorFrete - desconto;
    if (r.ValorIpi) t.ValorIpiNfe = 0;
  }
  if (r.BasePisCofins && !c.NotaComplemento)
    t.BasePis = t.BaseCofins = t.Despesas + t.ValorMercadoria - t.DescontoNota + t.ValorFrete;
  // Has to stay between the plain bases and the values: earlier, the assignment above would
  // overwrite it; later, the values would come from the unreduced bases.
  if (t.IcmsDestacado > 0 && c.Liminar) ExcluiIcmsBasePisCofins(t, *c.Liminar);
  if (c.TipoPisCofins == 1 || c.TipoPisCofins == 3) {
    if (r.ValorPis) t.ValorPis = t.AliquotaPis * t.BasePis / 100.0;
    if (r.ValorCofins) {
      if (t.IcmsDestacado == 0) t.BaseCofins = t.BasePis;
      t.ValorCofins = t.AliquotaCofins * t.BaseCofins / 100.0;
    }
  } else {
    // Rates and values are zeroed without looking at the flags, while the bases keep what they
    // had.
    t.AliquotaPis = t.ValorPis = t.AliquotaCofins = t.ValorCofins = 0;
  }
  if (r.BaseIss) t.BaseIss = t.Despesas + t.ValorMercadoria - desconto;
  if (r.ValorIss) t.ValorIss = t.AliquotaIss * t.BaseIss / 100.0;
}

double DesoneracaoF1(double Aliquota, double Base) {
  return Aliquota / 100.0 * Base;
}

// Grosses the merchandise up by the rate and takes the rate on that: 820 at 18 % is 820 / 0.82 =
// 1000, relief 180. The test for 100 keeps the divisor above zero.
double DesoneracaoF2(double Aliquota, double ValorMercadoria) {
  if (Aliquota >= 100) return 0;
  return ValorMercadoria / (1 - Aliquota / 100.0) * (Aliquota / 100.0);
}

// With rate 20, reduction 50 and merchandise 800: 0.9 x 800 / 0.8 = 900, less 800 is 100. A
// reduction of 0 gives 0, and one of 100 gives the same as DesoneracaoF2.
double DesoneracaoF3(double Aliquota, double Reducao, double ValorMercadoria) {
  if (Aliquota >= 100) return 0;
  return (1 - Aliquota / 100.0 * (1 - Reducao / 100.0)) * ValorMercadoria / (1 - Aliquota / 100.0) -
         ValorMercadoria;
}

// The order of the tests is the rule: the first that matches decides. `nada` leaves the item's
// relief as it is, while `limpa` wipes it, so the two are not interchangeable.
ResultadoDesoneracao CalculaDesoneracao(const EntradaDesoneracao& e) {
  using Acao = ResultadoDesoneracao::Efeito;
  const ResultadoDesoneracao nada, limpa{Acao::Limpa};
  const double f1 = DesoneracaoF1(e.Aliquota, e.Base);
  const auto define = [](double valor, int motivo, bool ajuste) {
    return ResultadoDesoneracao{Acao::Define, valor, motivo, ajuste};
  };
  const std::string& m = e.Metodo;
  const bool suframaPrimeiro = m == "METODO_M" || m == "METODO_H";
  if (!suframaPrimeiro && m != "METODO_E" && m != "METODO_O" && m != "METODO_P") return nada;
  if ((m == "METODO_O" || m == "METODO_P") && e.TemSuframa) return nada;
  // Stands before the benefit and resolution tests, so these two methods grant F1 here without
  // either. Reason 8 needs a public body with SuframaNulo set; otherwise it is 7.
  if (suframaPrimeiro && ((e.TemSuframa && e.SuframaValido) || e.OrgaoPublico))
    return define(f1, e.OrgaoPublico && e.SuframaNulo ? 8 : 7, false);
  if (!e.Beneficio) return limpa;
  if (!e.Resolucao) return m == "METODO_M" ? define(f1, 9, false) : nada;
  // The type step.
  const double f2 = DesoneracaoF2(e.Aliquota, e.ValorMercadoria);
  if (e.TipoTributacao == 2) return define(f2, 9, true);
  if (e.TipoTributacao == 1) {
    // A deferral, or no reduction type, rules out F3: deferral 1 with a rate gives F2, any other
    // deferral clears. Only deferral 0 with a reduction type of 1 or more reaches the reduction
    // formula.
    if (e.Diferimento != 0 || e.TipoReducao < 1)
      return e.Aliquota > 0 && e.Diferimento == 1 ? define(f2, 9, true) : limpa;
    return e.Aliquota > 0 && e.Reducao > 0
               ? define(DesoneracaoF3(e.Aliquota, e.Reducao, e.ValorMercadoria), 9, true)
               : limpa;
  }
  return e.Aliquota > 0 ? define(f2, 9, true) : limpa;
}

double QuantidadeUnidadeTributavel(double Quantidade, const std::string& UnidadeCompra,
                                   const std::string& UnidadeTributavel) {
  // Only the purchase unit is upper-cased; the taxable unit has to arrive in capitals to match.
  // 2500 "kg" against "TON" gives 2.5.
  const std::string compra = MaiusculasAscii(UnidadeCompra);
  auto convertida = [&](double q) { return Quantidade > 0 ? q : 0; };
  if (UnidadeTributavel == "TON" && compra == "KG") return convertida(Quantidade / 1000.0);
  if (UnidadeTributavel == "G" && compra == "KG") return convertida(Quantidade * 1000.0);
  if (UnidadeTributavel == "KG" && compra == "MC") return convertida(Quantidade);
  return Quantidade;
}

bool SituacaoMonofasica(const std::string& Situacao) {
  return Situacao == "002" || Situacao == "015" || Situacao == "053" || Situacao == "061";
}

void CalculaIcmsMonofasico(Monofasico& m, const std::string& Situacao, double q,
                           const LiberacaoMonofasico& l, const std::string& CodigoProdutoAnp) {
  m.BaseDiferencial = 0;
  m.IcmsDestacado = 0;
  const std::string s = Sufixo(Situacao);
  if (s == "02") {
    if (!l.Base) m.Base = q;
    if (!l.Valor) m.ValorIcms = R2(m.Icms * m.Base);
  } else if (s == "15") {
    const double mistura = m.IndiceMistura;
    // 1000 litres at a mixture of 27 leave a base of 730. The next step turns that back into the
    // mixed part, 0.27 x 730 / 0.73 = 270, and skips a mixture of 100, where the divisor would be
    // 0.
    if (!l.Base) m.Base = Redonda(q - q * mistura / 100.0, 4);
    if (!l.Valor) m.ValorIcms = R2(m.Icms * m.Base);
    if (!l.QBCMonoReten && mistura < 100)
      m.QBCMonoReten = R2(mistura / 100.0 * m.Base / (1 - mistura / 100.0));
    if (!l.VIcmsMonoReten) {
      m.VIcmsMonoReten = R2(m.AdRemReten * m.QBCMonoReten);
      const double p = m.PercentualDestino;
      // The destination share may come as a percentage or as a factor: above 2 it is divided by
      // 100, so 40 and 0.4 both keep 40 % of the retained value.
      if (p > 0 && (CodigoProdutoAnp == "420102004" || CodigoProdutoAnp == "420102005" ||
                    CodigoProdutoAnp == "420105001"))
        m.VIcmsMonoReten = R2(p / (p > 2 ? 100.0 : 1.0) * m.VIcmsMonoReten);
    }
  } else if (s == "53") {
    if (!l.Base) m.Base = q;
    // The operation and deferred values have no release flag, so they are recomputed even when the
    // ICMS value itself is kept.
    m.VIcmsMonoOp = R2(m.Icms * m.Base);
    m.VIcmsMonoDif = m.IcmsDiferido > 0 ? R2(m.VIcmsMonoOp * m.IcmsDiferido / 100.0) : 0;
    if (!l.Valor) m.ValorIcms = R2(m.VIcmsMonoOp - m.VIcmsMonoDif);
  } else if (s == "61") {
    m.Base = 0;
    m.ValorIcms = 0;
    if (!l.QBCMonoRet) m.QBCMonoRet = q;
    if (!l.VIcmsMonoRet) m.VIcmsMonoRet = R2(m.AdRemRet * m.QBCMonoRet);
  }
}

void CalculaPartilhaDifal(PartilhaDifal& p) {
  // The defaults are written back into p, so the caller sees them too. A share of 0 also becomes
  // 100.
  if (!p.PercentualPartilha || *p.PercentualPartilha == 0) p.PercentualPartilha = 100;
  if (!p.PercentualPobreza || *p.PercentualPobreza <= 0) p.PercentualPobreza = 0;
  const double d = p.AliquotaDestino, i = p.AliquotaInterestadual, s = *p.PercentualPartilha,
               f = *p.PercentualPobreza, red = p.ReducaoDestino, b = p.Base;
  p.Calculado = false;
  p.FaltaAliquotaDestino = false;
  // Written as !(x > 0) so that a NaN also lands here. The results are zeroed and count as
  // calculated; only a missing destination rate raises the flag.
  if (!(d > 0 && i > 0 && s > 0)) {
    p.BaseDestino = p.ValorInicio = p.ValorDestino = p.ValorPobreza = 0;
    p.FaltaAliquotaDestino = !(d > 0);
    p.Calculado = true;
    return;
  }
  if (!(p.ValorMercadoria > 0)) return;
  p.Calculado = true;
  auto rt = [](double v) { return ArredondaFiscal(v, 2); };
  const double w = rt(i * b / 100.0);
  double a = p.ValorBanco;
  if (p.Forma == "U") {
    p.BaseDestino = p.BaseBanco;
    double base = p.BaseBanco;
    if (red > 0) {
      // The reduction changes the base of the calculation, not the BaseDestino reported. Base
      // 1000, reduction 10, rates 18 and 12: 900 x 18 % = 162, less 120 leaves 42.
      base = R2(p.BaseDestino - red * p.BaseDestino / 100.0);
      a = rt(d / 100.0 * base) - w;
    }
    p.ValorDestino = rt(s / 100.0 * a);
    p.ValorInicio = rt(a * (100.0 - s) / 100.0);
    p.ValorPobreza = f == 0 ? 0 : rt(f / 100.0 * base);
    return;
  }
  if (red == 0 && f == 0) {
    p.BaseDestino = p.BaseBanco;
  } else {
    // Takes the interstate ICMS out and puts the destination tax in: base 1000 at 12 % leaves 880;
    // rate 18 plus fund 2 gives 880 / 0.8 = 1100, so the difference is 220 - 120 = 100.
    double c = ArredondaFiscal(b - w, 2);
    if (red > 0) c = ArredondaFiscal(c - red * c / 100.0, 2);
    double fator = (f + d) / 100.0;
    // When rate and fund together reach 100 %, the fund is dropped from the factor so that 1 -
    // fator stays above zero.
    if (fator >= 1 && d < 100) fator = d / 100.0;
    const double h = fator < 1 ? ArredondaFiscal(c / (1 - fator), 2) : c;
    p.BaseDestino = h;
    a = ArredondaFiscal(fator * h, 2) - w;
  }
  p.ValorPobreza = f == 0 ? 0 : ArredondaFiscal(f / 100.0 * b, 2);
  p.ValorDestino = ArredondaFiscal((a - p.ValorPobreza) * s / 100.0, 2);
  // The origin gets the remainder, so the three parts add up to the difference: 100 with fund 20
  // and a share of 60 gives 48 and 32.
  p.ValorInicio = ArredondaFiscal(a - p.ValorPobreza - p.ValorDestino, 2);
}

TotaisPrevidencia CalculaTotaisPrevidencia(double RetencaoPrincipal, double Subcontratado,
                                           double ProcessoPrincipal, double RetencaoAdicional,
                                           double ProcessoAdicional) {
  TotaisPrevidencia t;
  t.Principal = RetencaoPrincipal - Subcontratado - ProcessoPrincipal;
  t.Adicional = RetencaoAdicional - ProcessoAdicional;
  t.Geral = t.Principal + t.Adicional;
  return t;
}

}  // namespace kapro::fiscal
