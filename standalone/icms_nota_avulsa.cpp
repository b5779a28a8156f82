/*
 * Computes the ICMS side of a standalone item on plain structs, with no database access and
 * nothing kept between calls. The item is changed in place, so order matters:
 * AplicaParametrosMonofasico writes the rates and percentages that CalculaTributacaoMonofasica
 * multiplies by the quantity base, and the DIFAL reads the base and ICMS value found on the item.
 * IcmsDoGrupo comes earlier, giving a new item its starting columns. The relief calculation works
 * on a base of its own and writes only the three relief columns.
 */
#include "standalone/icms_nota_avulsa.h"

#include <cmath>

#include "core/Rotinas.h"
#include "core/kapro_util.h"

namespace kapro::avulsa {

namespace {

// Each monophasic amount is rounded before the next one uses it, so moving or dropping a call can
// shift later results by a cent.
double R2(double v) {
  return RedondaValores(v, 2);
}

// The reason and the adjustment code go with a positive relief only; a value of 0 or less is
// stored without touching them.
void DefineDesoneracao(ItemNotaAvulsa& item, double valor, const RegraDesoneracao& regra) {
  item.VALOR_DESONERACAO = valor;
  if (valor > 0) {
    item.MOTIVO_DESONERACAO_ICMS = 9;
    item.COD_AJUSTE_ICMS_DESONERADO = regra.CodigoAjuste;
  }
}

// Acts only when a relief is stored, so a reason or code on an item without relief value is not
// wiped.
void LimpaDesoneracao(ItemNotaAvulsa& item) {
  if (item.VALOR_DESONERACAO <= 0) return;
  item.VALOR_DESONERACAO = 0;
  item.MOTIVO_DESONERACAO_ICMS = 0;
  item.COD_AJUSTE_ICMS_DESONERADO.clear();
}

// Every monophasic column back to nothing.
void ZeraMonofasico(ItemNotaAvulsa& item) {
  for (double* c : {&item.QBCMONORETEN, &item.ADREMICMSRETEN, &item.VICMSMONORETEN,
                    &item.QBCMONORET, &item.ADREMICMSRET, &item.VICMSMONORET, &item.VICMSMONOOP,
                    &item.VICMSMONODIF, &item.PERCENTUAL_INDICE_MISTURA, &item.PERCENTUAL_DESTINO})
    *c = 0;
  // The reduction reason rests at 9, the same default ParametrosMonofasico has, and not at 0 like
  // the amounts.
  item.MOTREDADREM = 9;
}

}  // namespace

const char* const kDifalNaoConfigurado =
    "Não é possível realizar esta operação porque o Grupo de ICMS está configurado para não "
    "calcular DIFAL para cliente Consumidor Final Contribuinte de ICMS!";

// nearbyint follows the current floating-point rounding mode, to nearest even by default. For
// instance 1.23456 becomes 12345.6, then 12346, then 1.2346.
double Arredonda4(double Valor) {
  return std::nearbyint(Valor * 10000) / 10000;
}

// The complement invoice is tested first, so it takes the item total whatever its point of sale or
// discount. The gross value does not deduct the discount: 10 units at 5.00 give 50.00 with or
// without one.
double ValorBaseDesoneracao(const ItemNotaAvulsa& item, const NotaDesoneracao& nota) {
  if (!nota.Encontrada) return 0;
  if (nota.NotaComplemento) return item.VALOR_TOTAL;
  if (nota.PontoVenda && !nota.Cupom && item.DESCONTO_VALOR == 0) return item.VALOR_TOTAL;
  return QuantidadeItem(item, nota.EmpresaAgri) * item.VALOR_UNITARIO;
}

void CalculaDesoneracaoResolucao(ItemNotaAvulsa& item, double base, const RegraDesoneracao& regra) {
  if (item.VALOR_TOTAL <= 0) return;
  const double a = item.ALIQUOTA_DESONERACAO / 100;
  const double r = item.REDUCAO_BASE_ICMS / 100;
  const bool beneficio =
      regra.ExigeBeneficio && item.ALIQUOTA_DESONERACAO > 0 && regra.EmpresaPossuiBeneficio;
  // A relief rate of 100% or more leaves nothing to gross up: no relief.
  if (beneficio && regra.Resolucao33 && a >= 1) {
    LimpaDesoneracao(item);
    return;
  }
  if (regra.TipoTributacao == 1) {
    if (beneficio && regra.Resolucao33) {
      if (regra.Diferimento == 0 && regra.TipoReducao > 0) {
        // The gross-up for a reduced base: with base 1000, relief rate 20 and reduction 50, 1000 x
        // (1 - 0.2 x 0.5) / 0.8 is 1125, and the relief is the 125 above the base.
        if (item.ALIQUOTA_DESONERACAO > 0 && item.REDUCAO_BASE_ICMS > 0)
          DefineDesoneracao(item, base * (1 - a * (1 - r)) / (1 - a) - base, regra);
        else
          LimpaDesoneracao(item);
      } else if (item.ALIQUOTA_DESONERACAO > 0 && regra.Diferimento == 1) {
        // Under deferral the reduction plays no part: base 1000 at a rate of 20 gives 1000 / 0.8 x
        // 0.2 = 250.
        DefineDesoneracao(item, base / (1 - a) * a, regra);
      } else {
        LimpaDesoneracao(item);
      }
    } else if (!beneficio) {
      // A company with the benefit but without resolution 33 enters neither branch, here and for
      // the other taxation types below, so the relief already on the item stays.
      LimpaDesoneracao(item);
    }
    return;
  }
  if (beneficio && regra.Resolucao33)
    DefineDesoneracao(item, base / (1 - a) * a, regra);
  else if (!beneficio)
    LimpaDesoneracao(item);
}

std::string SufixoCST(const std::string& cst) {
  // The length test comes first because size() is unsigned: on a one-character CST, size() - 2
  // would wrap and substr would throw.
  return cst.size() <= 2 ? cst : cst.substr(cst.size() - 2);
}

void AplicaParametrosMonofasico(ItemNotaAvulsa& item, const ParametrosMonofasico& p,
                                bool monofasico) {
  // Outside the monophasic regime the suffix is left empty, so an ordinary CST that happens to end
  // in 02 or 15 reaches the last branch and only has its columns zeroed.
  const std::string sufixo = monofasico ? SufixoCST(item.CODIGO_SITUACAO_TRIBUTARIA) : "";
  if (sufixo == "15") {
    // The retained base and value are results of CalculaTributacaoMonofasica, not parameters, so
    // they are set aside before the zeroing and put back after it.
    const double retencao = item.QBCMONORETEN, valorRetencao = item.VICMSMONORETEN;
    ZeraMonofasico(item);
    item.QBCMONORETEN = retencao;
    item.VICMSMONORETEN = valorRetencao;
    // The reduction is already inside this rate: 1.5 with a reduction of 10 gives 1.35. The
    // retained rate below keeps the full 1.5.
    item.ICMS = Arredonda4(p.AliquotaAdRem * (1 - p.ReducaoAdRem / 100));
    item.ADREMICMSRETEN = Arredonda4(p.AliquotaAdRem);
    item.REDUCAO_BASE_ICMS = p.ReducaoAdRem;
    item.MOTREDADREM = p.MotivoReducaoAdRem;
    item.PERCENTUAL_INDICE_MISTURA = p.IndiceMistura;
    item.PERCENTUAL_DESTINO = p.AliquotaDestino;
    item.CODIGO_PRODUTO_ANP = p.CodigoProdutoAnp;
  } else if (sufixo == "61") {
    const double retido = item.QBCMONORET, valorRetido = item.VICMSMONORET;
    ZeraMonofasico(item);
    item.QBCMONORET = retido;
    item.VICMSMONORET = valorRetido;
    item.ICMS = 0;
    item.ADREMICMSRET = p.AdRemRetidoAnteriormente;
  } else {
    ZeraMonofasico(item);
    if (sufixo == "02" || sufixo == "53") item.ICMS = p.AliquotaAdRem;
    if (sufixo == "53") {
      item.REDUCAO_BASE_ICMS = p.ReducaoAdRem;
      item.ICMS_DIFERIDO = p.IcmsDiferido;
    }
  }
}

double QuantidadeBaseMonofasica(const std::string& unidade, const std::string& tributavel,
                                double quantidade) {
  const std::string u = MaiusculasAscii(unidade), t = MaiusculasAscii(tributavel);
  if (u == t) return quantidade;
  // Equal units have already returned, so a negative quantity passes through unchanged there,
  // while KG to TON or G stops at 0. For positive amounts, 2500 KG is 2.5 TON and 2 KG is 2000 G.
  if (quantidade <= 0 && u == "KG" && (t == "TON" || t == "G")) return 0;
  if (t == "TON" && u == "KG") return quantidade / 1000;
  if (t == "G" && u == "KG") return quantidade * 1000;
  if (t == "KG" && u == "MC") return quantidade > 0 ? quantidade : 0;
  return quantidade;
}

void CalculaTributacaoMonofasica(ItemNotaAvulsa& item, double q) {
  const std::string sufixo = SufixoCST(item.CODIGO_SITUACAO_TRIBUTARIA);
  const bool liberada = item.BASE_ICMS_MANUAL != 0;
  if (sufixo == "02") {
    if (!liberada) item.BASE_CALCULO_ICMS = q;
    item.VALOR_ICMS_NFE = R2(item.ICMS * item.BASE_CALCULO_ICMS);
  } else if (sufixo == "15") {
    // With q 1000 and a blend of 20 the own base is 800 and the blend's is 800 / 0.8 x 0.2 = 200.
    // A released base of 900 is kept and drives the blend's instead: 225.
    const double mistura = item.PERCENTUAL_INDICE_MISTURA / 100;
    if (!liberada) item.BASE_CALCULO_ICMS = R2(q - q * mistura);
    item.VALOR_ICMS_NFE = R2(item.ICMS * item.BASE_CALCULO_ICMS);
    // A blend of 100% leaves no own base to scale: the whole quantity is the blend's.
    item.QBCMONORETEN = mistura < 1 ? R2(item.BASE_CALCULO_ICMS / (1 - mistura) * mistura) : R2(q);
    item.VICMSMONORETEN = R2(item.ADREMICMSRETEN * item.QBCMONORETEN);
    const std::string& anp = item.CODIGO_PRODUTO_ANP;
    // Applies to the three listed product codes only. The share may be stored as a percentage or
    // as a fraction, told apart at 2: both 50 and 0.5 turn a retained 300.00 into 150.00.
    if (item.PERCENTUAL_DESTINO > 0 &&
        (anp == "420102004" || anp == "420102005" || anp == "420105001"))
      item.VICMSMONORETEN =
          R2(item.PERCENTUAL_DESTINO > 2 ? item.VICMSMONORETEN * item.PERCENTUAL_DESTINO / 100
                                         : item.VICMSMONORETEN * item.PERCENTUAL_DESTINO);
  } else if (sufixo == "53") {
    if (!liberada) item.BASE_CALCULO_ICMS = q;
    // The full ICMS comes first, then the deferred part of it, and the invoice shows the
    // difference: rate 1.5 on 100 is 150.00, a deferral of 40 takes 60.00, and 90.00 remains.
    item.VICMSMONOOP = R2(item.ICMS * item.BASE_CALCULO_ICMS);
    item.VICMSMONODIF =
        item.ICMS_DIFERIDO > 0 ? R2(item.ICMS_DIFERIDO / 100 * item.VICMSMONOOP) : 0;
    item.VALOR_ICMS_NFE = item.VICMSMONOOP - item.VICMSMONODIF;
  } else if (sufixo == "61") {
    item.BASE_CALCULO_ICMS = 0;
    item.VALOR_ICMS_NFE = 0;
    item.QBCMONORET = q;
    item.VICMSMONORET = R2(item.ADREMICMSRET * item.QBCMONORET);
  }
}

// Must run after the item's base and ICMS value are final, since both are inputs. CalculaDifal
// works on a copy, whose results are written back whether it returns true or false; the internal
// rate and its reduction are inputs only.
bool CalculaDifalConsumidorFinal(ItemNotaAvulsa& item, const ContextoDifal& ctx) {
  DifalItem d;
  d.AliquotaIcms = item.ICMS;
  d.BaseIcms = item.BASE_CALCULO_ICMS;
  d.ValorIcms = item.VALOR_ICMS_NFE;
  d.ValorTotal = item.VALOR_TOTAL;
  d.AliquotaInterna = item.ALIQ_ICMS_INTERNA_UF_DESTINO;
  d.ReducaoInterna = item.ALIQ_INT_REDUCAO_DEST_DIFAL;
  d.Partilha = item.PERCENTUAL_ICMS_INTER_PART;
  d.Pobreza = item.PERCENTUAL_COMBATE_POBREZA;
  d.AliquotaInter = item.ALIQUOTA_ICMS_INTER;
  d.Base = item.BASE_CALCULO_ICMS_UF_DESTINO;
  const bool mensagem = CalculaDifal(d, ctx);
  item.PERCENTUAL_ICMS_INTER_PART = d.Partilha;
  item.PERCENTUAL_COMBATE_POBREZA = d.Pobreza;
  item.ALIQUOTA_ICMS_INTER = d.AliquotaInter;
  item.BASE_CALCULO_ICMS_UF_DESTINO = d.Base;
  item.VALOR_ICMS_INTER_UF_DESTINO = d.ValorDestino;
  item.VALOR_ICMS_INTER_UF_REM = d.ValorRemetente;
  item.VALOR_COMBATE_POBREZA = d.ValorPobreza;
  item.FORMA_CALCULO_DIFAL = d.Forma;
  return mensagem;
}

// The rate is a percentage: 1.65 on a base of 200 gives 3.30.
double ImpostoComplemento(double aliquota, double base) {
  return aliquota * base / 100;
}

IcmsGrupoItem IcmsDoGrupo(const TratamentoGrupoIcms& t) {
  const bool simples = t.SimplesNacional && t.ExcecaoSimplesNacional;
  auto escolhe = [&](const std::optional<double>& plano, const std::optional<double>& sn,
                     const std::optional<double>& cf) {
    // An absent Simples Nacional number is 0 and does not fall back to the plain rule, whereas an
    // absent final consumer number does, and reaches 0 only when the plain one is absent too.
    if (simples) return sn.value_or(0);
    if (t.ConsumidorFinal) return cf.value_or(plano.value_or(0));
    return plano.value_or(0);
  };
  IcmsGrupoItem r;
  r.CODIGO_SITUACAO_TRIBUTARIA =
      simples ? t.CstSimplesNacional
              : (t.ConsumidorFinal && !t.CstConsumidorFinal.empty() ? t.CstConsumidorFinal : t.Cst);
  r.AliquotaGrupo = escolhe(t.Aliquota, t.AliquotaSimplesNacional, t.AliquotaConsumidorFinal);
  r.ICMS = r.AliquotaGrupo;
  r.REDUCAO_BASE_ICMS = escolhe(t.Reducao, t.ReducaoSimplesNacional, t.ReducaoConsumidorFinal);
  r.DiferidoGrupo = escolhe(t.Diferido, t.DiferidoSimplesNacional, t.DiferidoConsumidorFinal);
  r.ICMS_DIFERIDO = r.DiferidoGrupo;
  r.ADREMICMSRETEN = t.AdRemIcmsReten;
  const std::string& cst = r.CODIGO_SITUACAO_TRIBUTARIA;
  if (cst == "002" || cst == "015" || cst == "053" || cst == "061") {
    // Replaces what was chosen above, even for a Simples Nacional recipient or a final consumer.
    // AliquotaGrupo and DiferidoGrupo are left alone and keep the chosen values.
    const double monofasica = t.Aliquota.value_or(0);
    r.ICMS_DIFERIDO = t.Diferido.value_or(0);
    r.ICMS = monofasica;
    r.REDUCAO_BASE_ICMS = t.AliquotaBeneficioFiscal;
    if (cst == "015") {
      // A plain rate of 1.5 with a retention of 10 leaves 1.35 as ICMS, and ADREMICMSRETEN then
      // carries the full 1.5 instead of the retention percentage.
      r.ICMS = monofasica - monofasica * t.AdRemIcmsReten / 100;
      r.ADREMICMSRETEN = monofasica;
    } else if (cst == "061") {
      r.ICMS = 0;
    }
  }
  return r;
}

std::string FaltaCreditoPresumido(const CreditoPresumido& c) {
  // The order of this table decides which gap is reported when several are blank. The pointers
  // refer to `c` and serve only during the call.
  const std::pair<const std::string*, const char*> campos[] = {
      {&c.CodigoAjuste, ", porém não foi informado o Código Ajuste Doc. Fiscal da Apuração e EFD"},
      {&c.CodigoAjusteApuracao,
       ", porém não foi informado o Código Ajuste Apuração ICMS da Apuração e EFD "},
      {&c.HistoricoIcms, ", porém não foi informado o Histórico da Apuração e EFD"},
      {&c.Observacao, ", porém não foi informado a Observação da Apuração e EFD"}};
  // Spaces are stripped before the test, so a field holding only blanks counts as missing. The
  // loop returns at the first one, and the others show up once that is filled.
  for (const auto& [valor, falta] : campos)
    if (RetiraEspacos(*valor).empty())
      return "ATENÇÃO: Grupo de ICMS possui alíquota de Crédito Presumido informada para o estado "
             "de " +
             c.Uf + falta + "Por favor, corrija a parametrização ou contacte o Suporte!";
  return {};
}

}  // namespace kapro::avulsa
