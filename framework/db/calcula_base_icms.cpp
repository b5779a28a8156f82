/*
 * Computes the ICMS base and value of an item in place, in the one ArgumentosBaseICMS the caller
 * passes. The item's shares of the invoice discount and expenses come first, then the rounding
 * remainders when Rateia is 1, then the base and the value by TipoTributacao and SomenteValor. The
 * order matters because CalculaBase reads the shares the earlier steps wrote. The database is only
 * read.
 */
#include "framework/db/calcula_base_icms.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro {

// The other items' shares come from their stored rows, so those must be written before this can
// find the true remainder; this item's own row is left out of the sum and its share taken from the
// arguments. With a discount of 10.00 over three equal items, 6.66 stored plus 3.33 here leaves
// 0.01, and the largest item ends with 3.34.
void RateiaDescontoItemEntrada(db::Connection& conn, double& Desconto, double& Acrescimo,
                               double /*ValorProduto*/, double DescontoNota, double AcrescimoNota,
                               double SequencialItem, double SequencialNota) {
  if (!(DescontoNota > 0 || AcrescimoNota > 0)) return;
  data::Query others(&conn);
  others.SQL.Assign({"SELECT NVL(SUM(I.DESCONTO_NOTA), 0) DESCONTO,",
                     "       NVL(SUM(I.DESPESAS_ACESSORIAS), 0) DESPESAS",
                     "  FROM KAPRO_MAT.ITEM_ENTRADA I", " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                     "   AND I.SEQUENCIAL_ITEM_ENTRADA <> :ITEM"});
  others.ParamByName("NOTA").SetValue(ValorChave(SequencialNota));
  others.ParamByName("ITEM").SetValue(ValorChave(SequencialItem));
  others.Open();
  // Amounts are in cents: the differences are compared as such.
  double desconto =
      Arredonda(2, DescontoNota - (others.FieldByName("DESCONTO").AsFloat() + Desconto));
  double despesas =
      Arredonda(2, AcrescimoNota - (others.FieldByName("DESPESAS").AsFloat() + Acrescimo));
  if (desconto == 0 && despesas == 0) return;
  data::Query largest(&conn);
  largest.SQL.Assign({"SELECT I.SEQUENCIAL_ITEM_ENTRADA FROM KAPRO_MAT.ITEM_ENTRADA I",
                      " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :NOTA", " ORDER BY I.VALOR_TOTAL DESC"});
  largest.ParamByName("NOTA").SetValue(ValorChave(SequencialNota));
  largest.Open();
  if (largest.IsEmpty() || largest.Fields(0).AsFloat() != SequencialItem) return;
  Desconto += desconto;
  Acrescimo += despesas;
}

namespace {

// The list price replaces m only when it is positive. With m 100, IPI 10, freight 5, a discount
// share of 5 and Reducao 20, soma is 110, the reduction 22 and the base 88.
void CalculaBase(ArgumentosBaseICMS& a, double m) {
  double valor = (a.ModalidadeICMS == 1 && a.ValorPauta > 0) ? a.ValorPauta : m;
  double soma = valor + a.ValorIPI + a.DespesasItem + a.ValorFrete;
  if (a.NaoConsideraDesconto == 0) soma -= a.DescontoItem;
  double reducao = Arredonda(2, soma * a.Reducao / 100);
  a.BaseCalculo = Arredonda(2, soma - reducao);
}

// Decimals of the price-inclusive computation: none for an invoice in the national currency.
int CasasMoeda(db::Connection& conn, double SequencialNota) {
  // An invoice that is not found, or whose CODIGO_INDICE is Null, keeps two decimals.
  Variant indice = BuscaValorCampo(conn, "KAPRO_MAT.NOTA_ENTRADA", "CODIGO_INDICE",
                                   "SEQUENCIAL_NOTA_ENTRADA", "", SequencialNota);
  if (indice.IsNull()) return 2;
  return indice == LeConfiguracao(conn, "moeda_nacional") ? 0 : 2;
}

}  // namespace

void CalculaBaseICMS(db::Connection& conn, ArgumentosBaseICMS& a) {
  a.DescontoItem = 0;
  a.DespesasItem = 0;
  // Both shares and the base start from this sum. With m 200, TotalNota 1000 and DescontosNota 50,
  // the item's part is 20 percent and its discount share 10.00.
  double m = a.ValorMercadoria + a.DescontoItemValor;
  // A zero total gives the item no share.
  if (a.DescontosNota > 0 && a.TotalNota != 0)
    a.DescontoItem = Arredonda(2, m * 100 / a.TotalNota * a.DescontosNota / 100);
  if (a.DespesasNota > 0 && a.TotalNota != 0)
    a.DespesasItem = Arredonda(2, a.DespesasNota * (m * 100 / a.TotalNota) / 100);
  if (a.Rateia == 1)
    RateiaDescontoItemEntrada(conn, a.DescontoItem, a.DespesasItem, m, a.DescontosNota,
                              a.DespesasNota, a.SequencialItem, a.SequencialNota);
  // A PercentualDiferimento of 30 gives 0.7, the part of the already rounded value that remains.
  double diferido = 1 - a.PercentualDiferimento / 100;
  // A SomenteValor other than 0 and 1 takes this full path even when the item is not taxed.
  if (a.TipoTributacao == 1 || (a.SomenteValor != 0 && a.SomenteValor != 1)) {
    // A base that came in filled is kept unless AtualizaBase is 1.
    if ((a.BaseCalculo == 0 || a.AtualizaBase == 1) && m > 0) CalculaBase(a, m);
    if (a.CalculaValor != 1) return;
    if (!(LeConfiguracao(conn, "codigo_pais_empresa") == Variant(5860))) {
      a.ValorICMS = Arredonda(2, a.BaseCalculo * a.Aliquota / 100);
    } else {
      int casas = CasasMoeda(conn, a.SequencialNota);
      a.BaseCalculo = Arredonda(casas, a.BaseCalculo);
      // The tax is contained in the base here: a base of 110 at 10 percent is divided by 11,
      // giving a tax of 10 and leaving a base of 100. A zero rate is handled apart because it
      // would be a divisor.
      a.ValorICMS =
          a.Aliquota != 0 ? Arredonda(casas, a.BaseCalculo / ((a.Aliquota + 100) / a.Aliquota)) : 0;
      a.BaseCalculo -= a.ValorICMS;
    }
    a.ValorICMS = diferido * a.ValorICMS;
  } else if (a.SomenteValor == 1) {
    a.ValorICMS = Arredonda(2, a.BaseCalculo * a.Aliquota / 100) * diferido;
  } else {
    // Cleared before CalculaBase runs, so that the base is computed without any reduction.
    a.Aliquota = 0;
    a.Reducao = 0;
    if (a.BaseCalculo == 0 || a.AtualizaBase == 1) CalculaBase(a, m);
    if (a.CalculaValor == 1) a.ValorICMS = 0;
  }
}

}  // namespace kapro
