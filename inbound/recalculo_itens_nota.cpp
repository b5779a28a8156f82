/*
 * Recalculates the lines of an inbound invoice after its header totals change, and derives weights
 * and unit costs from them. PrecisaRecalcular tells from old and new totals whether the work is
 * due. RecalculaLinhas loads the lines, passes each through CalculaBaseICMS, stores the results
 * and hands over to AjustaDiferencaRateioNota, which settles what rounding left over.
 * LeMarcaManual has to be read before that, since RecalculaLinhas resets the mark it looks for.
 * The functions pass data through the ITEM_ENTRADA rows rather than through shared memory, so the
 * order of the updates matters.
 */
#include "inbound/recalculo_itens_nota.h"

#include <utility>
#include <vector>

#include "framework/db/calcula_base_icms.h"
#include "inbound/item_entrada.h"
#include "platform/data/query.h"
#include "platform/db/oracle_format.h"

namespace kapro::entrada {

namespace {

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The header's discount is spread only when the lines carry none of their own; otherwise it
// states theirs and nothing of it is left to share.
double DescontoARatear(db::Connection& conn, const Variant& nota, double descontos) {
  // With a header discount of 50, lines whose own discounts sum to 0 give 50 to share, and lines
  // that sum to 50 give 0. NVL makes an invoice without lines count as 0 too.
  return Num(conn.SelectValue("SELECT /*PRG #1757*/ NVL(SUM(VALOR_DESCONTO_ITEM), 0) FROM "
                              "KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                              {nota})) == 0
             ? descontos
             : 0;
}

}  // namespace

bool PrecisaRecalcular(const TotaisRecalculo& t) {
  // The comparison is exact, with no tolerance, so totals that differ by a fraction of a cent
  // count as changed.
  if (t.ProdutosNovo == t.ProdutosAntigo && t.DespesasNovo == t.DespesasAntigo &&
      t.DescontosNovo == t.DescontosAntigo)
    return false;
  // Without expenses or discount, before or now, there is nothing to spread. Products going from
  // 100 to 120 with both at zero return false; the same change with expenses of 10 returns true. A
  // discount removed, 10 to 0, also returns true, since the lines still carry their old shares.
  return !(t.DespesasNovo <= 0 && t.DespesasAntigo <= 0 && t.DescontosNovo <= 0 &&
           t.DescontosAntigo <= 0);
}

// Lines marked 0, 1 and NULL give AlgumaManual true and Linhas 2, because COUNT of a column skips
// NULLs.
MarcaManual LeMarcaManual(db::Connection& conn, double sequencialNota) {
  auto st = conn.Prepare(
      "SELECT /*PRG #1757*/ MAX(NVL(TRIBUTACAO_ALTERADA_MANUAL, 0)), "
      "COUNT(TRIBUTACAO_ALTERADA_MANUAL) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  st->SetParam("NOTA", Variant(sequencialNota));
  st->Execute();
  MarcaManual m;
  if (st->Next()) {
    // An aggregate without GROUP BY returns a row even for an invoice without lines; its MAX is
    // then NULL, hence the test before reading it.
    m.AlgumaManual = !st->IsNull(0) && st->AsFloat(0) == 1;
    m.Linhas = static_cast<int>(st->AsInteger(1));
  }
  st->Close();
  return m;
}

void RecalculaLinhas(db::Connection& conn, double sequencialNota, const CabecalhoRecalculo& c) {
  const Variant nota(sequencialNota);
  const double descontos = c.Descontos, totalNota = c.Produtos + c.Servicos,
               despesasNota = c.Despesas;
  // Decided once for the whole invoice, so that every line is worked out from the same amount to
  // share.
  const double aRatear = DescontoARatear(conn, nota, descontos);

  // `A` is both input and output of CalculaBaseICMS. The two old amounts are kept outside it so
  // that they survive the call and can be given to the distribution package.
  struct Linha {
    Variant Item;
    ArgumentosBaseICMS A;
    double DescontoAntigo = 0, DespesasAntigas = 0;
  };
  std::vector<Linha> linhas;
  auto st = conn.Prepare(
      "SELECT /*PRG #1757*/ SEQUENCIAL_ITEM_ENTRADA, NVL(DESPESAS_ACESSORIAS, 0), NVL(ICMS, 0), "
      "NVL(REDUCAO_ICMS, 0), NVL(BASE_CALCULO_ICMS, 0), NVL(VALOR_ICMS_NFE, 0), CASE WHEN "
      "NVL(DESTACA_IPI_BASE_CALCULO_ICMS, 0) = 1 THEN NVL(VALOR_IPI, 0) ELSE 0 END, "
      "NVL(VALOR_MERCADORIA, 0), NVL(VALOR_FRETE, 0), NVL(CODIGO_TIPO_TRIBUTACAO, 0), "
      "NVL(NAO_CONSIDERA_DESCONTO, 0), NVL(DESCONTO_NOTA, 0) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :NOTA ORDER BY SEQUENCIAL_ITEM_ENTRADA");
  st->SetParam("NOTA", nota);
  st->Execute();
  // All lines are read into memory and the cursor is closed before the first update of the same
  // table.
  while (st->Next()) {
    Linha l;
    l.Item = st->Value(0);
    ArgumentosBaseICMS& a = l.A;
    a.DespesasItem = l.DespesasAntigas = st->AsFloat(1);
    a.Aliquota = st->AsFloat(2);
    a.Reducao = st->AsFloat(3);
    a.BaseCalculo = st->AsFloat(4);
    a.ValorICMS = st->AsFloat(5);
    // The IPI, where the line's material puts it into the ICMS base.
    a.ValorIPI = st->AsFloat(6);
    a.ValorMercadoria = st->AsFloat(7);
    a.ValorFrete = st->AsFloat(8);
    a.TipoTributacao = static_cast<int>(st->AsInteger(9));
    a.NaoConsideraDesconto = static_cast<int>(st->AsInteger(10));
    l.DescontoAntigo = st->AsFloat(11);
    // The header amounts are the same on every line; the share of each line comes out of the call
    // below, from its own values against these totals.
    a.DescontosNota = aRatear;
    a.TotalNota = totalNota;
    a.DespesasNota = despesasNota;
    a.AtualizaBase = 1;
    a.CalculaValor = 1;
    a.SequencialNota = sequencialNota;
    a.SequencialItem = st->AsFloat(0);
    linhas.push_back(l);
  }
  st->Close();
  for (Linha& l : linhas) {
    // Works on l.A in place: DescontoItem is not filled in above, and the update takes it and the
    // other amounts from the struct after the call.
    CalculaBaseICMS(conn, l.A);
    const ArgumentosBaseICMS& a = l.A;
    // :DESPESAS appears twice in the text but has one entry in the value list, which follows the
    // order in which the names first appear. The expenses go to both DESPESAS_ACESSORIAS and
    // ACRESCIMO_NOTA, and the adjustment step later corrects the two together. The manual and
    // release marks are cleared because the values they referred to have just been replaced.
    conn.ExecSQL(
        "UPDATE /*PRG #1757*/ KAPRO_MAT.ITEM_ENTRADA SET DESPESAS_ACESSORIAS = :DESPESAS, "
        "ACRESCIMO_NOTA = :DESPESAS, ICMS = :ICMS, REDUCAO_ICMS = :REDUCAO, BASE_CALCULO_ICMS = "
        ":BASE, VALOR_ICMS_NFE = :VALOR, TRIBUTACAO_ALTERADA_MANUAL = 0, DESCONTO_NOTA = "
        ":DESCONTO, LIBERADO_VALOR_ICMS_NFE = 0, LIBERADO_VALOR_IPI_NFE = 0, "
        "LIBERADO_VALOR_PIS_NFE = 0, LIBERADO_VALOR_COFINS_NFE = 0, LIBERADO_VALOR_ISS = 0 WHERE "
        "SEQUENCIAL_ITEM_ENTRADA = :ITEM",
        {Variant(a.DespesasItem), Variant(a.Aliquota), Variant(a.Reducao), Variant(a.BaseCalculo),
         Variant(a.ValorICMS), Variant(a.DescontoItem), l.Item});
    // The package receives old and new amounts side by side. The old ones come from the values
    // read at the start, as the row itself already holds the new ones.
    conn.ExecSQL(
        "BEGIN KAPRO_MAT.PKG_ITEM_ENTRADA.ATUALIZAR_DISTRIBUICAO_FINANC(:ITEM, :OLD_DESCONTO, "
        ":OLD_DESPESAS, :NEW_DESCONTO, :NEW_DESPESAS); END;",
        {l.Item, Variant(l.DescontoAntigo), Variant(l.DespesasAntigas), Variant(a.DescontoItem),
         Variant(a.DespesasItem)});
  }
  // Must follow the whole loop: it sums the shares stored in the table, and a line not yet updated
  // would show up as a false difference.
  AjustaDiferencaRateioNota(conn, sequencialNota, c);
}

void AjustaDiferencaRateioNota(db::Connection& conn, double sequencialNota,
                               const CabecalhoRecalculo& c) {
  const Variant nota(sequencialNota);
  // Asks again how much discount is to be shared, so the function can also be called without
  // RecalculaLinhas and arrive at the same amount.
  const double despesas = c.Despesas, descontos = DescontoARatear(conn, nota, c.Descontos);
  // The largest line takes the difference, when the lines' merchandise makes the header's
  // products and services (their totals carry IPI and ICMS ST, which the header keeps apart).
  Variant corrigida;
  if (despesas > 0 || descontos > 0) {
    // Expenses of 10.00 shared over three equal lines as 3.33 store 9.99, and the first row
    // returned takes the missing 0.01. The comparison with :TOTAL has the same result for all
    // lines, so either all come back or none; with none, no difference is corrected. Equal totals
    // are settled by the lower sequence, which makes the choice repeatable.
    auto st = conn.Prepare(
        "SELECT /*PRG #1757*/ I.SEQUENCIAL_ITEM_ENTRADA, :DESCONTOS - (SELECT "
        "NVL(SUM(X.DESCONTO_NOTA), 0) FROM KAPRO_MAT.ITEM_ENTRADA X WHERE "
        "X.SEQUENCIAL_NOTA_ENTRADA = :NOTA), :DESPESAS - (SELECT NVL(SUM(X.ACRESCIMO_NOTA), 0) "
        "FROM KAPRO_MAT.ITEM_ENTRADA X WHERE X.SEQUENCIAL_NOTA_ENTRADA = :NOTA) FROM "
        "KAPRO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND (SELECT "
        "ROUND(SUM(NVL(X.VALOR_MERCADORIA, 0) + NVL(X.VALOR_DESCONTO_ITEM, 0)), 2) FROM "
        "KAPRO_MAT.ITEM_ENTRADA X WHERE X.SEQUENCIAL_NOTA_ENTRADA = :NOTA) = ROUND(:TOTAL, 2) "
        "ORDER BY "
        "NVL(I.VALOR_TOTAL, 0) DESC, I.SEQUENCIAL_ITEM_ENTRADA");
    st->SetParam("NOTA", nota);
    st->SetParam("DESCONTOS", Variant(descontos));
    st->SetParam("DESPESAS", Variant(despesas));
    st->SetParam("TOTAL", Variant(c.Produtos + c.Servicos));
    st->Execute();
    if (st->Next()) {
      const Variant item = st->Value(0);
      // Rounding to two places removes floating point residue, so that a difference such as
      // 0.0000001 does not cause an update. The result may be negative when the shares add up to
      // more than the header.
      const double difDesconto = db::RoundHalfAway(st->AsFloat(1), 2),
                   difDespesas = db::RoundHalfAway(st->AsFloat(2), 2);
      st->Close();
      if (difDesconto != 0 || difDespesas != 0) {
        conn.ExecSQL(
            "UPDATE /*PRG #1757*/ KAPRO_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = NVL(DESCONTO_NOTA, "
            "0) + :DESCONTO, ACRESCIMO_NOTA = NVL(ACRESCIMO_NOTA, 0) + :DESPESAS, "
            "DESPESAS_ACESSORIAS = NVL(DESPESAS_ACESSORIAS, 0) + :DESPESAS WHERE "
            "SEQUENCIAL_ITEM_ENTRADA = :ITEM",
            {Variant(difDesconto), Variant(difDespesas), item});
        // Set only when a correction was written, so the distribution below is left alone if the
        // shares already matched.
        corrigida = item;
      }
    } else {
      st->Close();
    }
  }
  // The corrected line's last distribution line takes what its distribution misses.
  if (!corrigida.IsNullOrEmpty()) {
    // Runs after the line's correction because it reads the corrected expenses and discount. The
    // distribution is matched by invoice, material and warehouse, and MAX of the key picks the row
    // that takes the difference. A line without distribution rows returns nothing.
    auto st = conn.Prepare(
        "SELECT /*PRG #1757*/ NVL(I.VALOR_TOTAL, 0) + NVL(I.DESPESAS_ACESSORIAS, 0) - "
        "NVL(I.DESCONTO_NOTA, 0) + NVL(I.VALOR_ICMS_ST_RETIDO, 0) - SUM(NVL(L.VALOR, 0)), "
        "MAX(L.ID_OBJETO_CUSTO_ITEM_ENTRADA), NVL(I.VALOR_TOTAL, 0) + "
        "NVL(I.DESPESAS_ACESSORIAS, 0) - NVL(I.DESCONTO_NOTA, 0) - SUM(NVL(L.VALOR, 0)) FROM "
        "KAPRO_MAT.ITEM_ENTRADA I JOIN KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA L ON "
        "L.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA AND L.CODIGO_MATERIAL = "
        "I.CODIGO_MATERIAL AND L.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO WHERE "
        "I.SEQUENCIAL_ITEM_ENTRADA = :ITEM GROUP BY I.VALOR_TOTAL, I.DESPESAS_ACESSORIAS, "
        "I.DESCONTO_NOTA, I.VALOR_ICMS_ST_RETIDO");
    st->SetParam("ITEM", corrigida);
    st->Execute();
    // Column 2 is the difference without the retained ICMS ST and decides whether to act; column 0
    // includes it and is the amount added. A distribution that already matches without the ST is
    // therefore left unchanged.
    const bool linha = st->Next() && db::RoundHalfAway(st->AsFloat(2), 2) != 0;
    const double diferenca = linha ? db::RoundHalfAway(st->AsFloat(0), 2) : 0;
    const Variant id = linha ? st->Value(1) : Variant();
    st->Close();
    if (linha && diferenca != 0)
      conn.ExecSQL(
          "UPDATE /*PRG #1757*/ KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = NVL(VALOR, 0) + "
          ":DIFERENCA WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :ID",
          {Variant(diferenca), id});
  }
  // The unit costs with the header's discount.
  const double produtos = c.Produtos, descontoCabecalho = c.Descontos;
  // Tests the header's discount itself, not the amount left to share, so unit costs are also
  // renewed when the lines carry discounts of their own. Anything added below this return is
  // skipped for invoices without a discount.
  if (descontoCabecalho <= 0) return;
  // The function's result is divided by QUANTIDADE_UND; a NULL or zero quantity divides by 1
  // instead of raising an error.
  auto st = conn.Prepare(
      "SELECT /*PRG #1757*/ SEQUENCIAL_ITEM_ENTRADA, "
      "KAPRO_MAT.CALCULA_VALOR_UNITARIO(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
      ":DESCONTO_NOTA, :TOTAL_PRODUTOS) / CASE WHEN NVL(QUANTIDADE_UND, 0) = 0 THEN 1 ELSE "
      "QUANTIDADE_UND END FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  st->SetParam("NOTA", nota);
  st->SetParam("DESCONTO_NOTA", Variant(descontoCabecalho));
  st->SetParam("TOTAL_PRODUTOS", Variant(produtos));
  st->Execute();
  // The costs are collected first, so the query that reads ITEM_ENTRADA is closed before its rows
  // are updated.
  std::vector<std::pair<Variant, double>> custos;
  while (st->Next()) custos.emplace_back(st->Value(0), st->AsFloat(1));
  st->Close();
  for (const auto& [item, custo] : custos)
    conn.ExecSQL(
        "UPDATE /*PRG #1757*/ KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = :CUSTO WHERE "
        "SEQUENCIAL_ITEM_ENTRADA = :ITEM",
        {Variant(custo), item});
}

// The net weight of a line is its quantity when the unit is KG. Otherwise, with the product's flag
// at 0, it is boxes times PESO_LIQUIDO, so 10 boxes of 2.5 give 25; quantity stands in when the
// boxes are NULL. With the flag set, the quantity is taken as it is. Lines whose material has no
// PRODUTO row fall out through the inner join.
PesosNota PesoNota(db::Connection& conn, double sequencialNota) {
  auto st = conn.Prepare(
      "SELECT /*PRG #1757*/ SUM(PL.LIQUIDO), SUM(PL.LIQUIDO + PL.TARA) FROM (SELECT CASE WHEN "
      "I.CODIGO_UNIDADE_MEDIDA = 'KG' THEN NVL(I.QUANTIDADE, 0) WHEN "
      "NVL(P.APURACAO_QUANTIDADE_EXPEDIDA, 0) = 0 THEN NVL(I.QUANTIDADE_CAIXA, NVL(I.QUANTIDADE, "
      "0)) * NVL(P.PESO_LIQUIDO, 0) ELSE NVL(I.QUANTIDADE, 0) END LIQUIDO, "
      "NVL(P.QUANTIDADE_EMBALAGEM, 1) * NVL(P.EMBALAGEM_INDIVIDUAL, 0) + NVL(E.PESO, 0) + "
      "NVL(P.EMBALAGEM_COLETIVA, 0) TARA FROM KAPRO_MAT.ITEM_ENTRADA I JOIN KAPRO_VEN.PRODUTO P "
      "ON P.CODIGO_MATERIAL = I.CODIGO_MATERIAL LEFT JOIN KAPRO_VEN.EMBALAGEM E ON "
      "E.CODIGO_EMBALAGEM = P.CODIGO_EMBALAGEM WHERE I.SEQUENCIAL_NOTA_ENTRADA = :NOTA) PL");
  st->SetParam("NOTA", Variant(sequencialNota));
  st->Execute();
  PesosNota p;
  if (st->Next()) {
    // The sums are kept as Variants because they are NULL when no line qualifies, which a number
    // could not tell from a weight of zero.
    p.Liquido = st->Value(0);
    p.Bruto = st->Value(1);
  }
  st->Close();
  return p;
}

void AtualizaCustoMedioUnitario(db::Connection& conn, double sequencialNota) {
  data::Query nota(&conn), itens(&conn);
  nota.SQL.SetText(
      "SELECT /*PRG #1757*/ * FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  nota.ParamByName("NOTA").SetAsFloat(sequencialNota);
  nota.Open();
  itens.SQL.SetText(
      "SELECT /*PRG #1757*/ I.* FROM KAPRO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = "
      ":NOTA ORDER BY I.SEQUENCIAL_ITEM_ENTRADA");
  itens.ParamByName("NOTA").SetAsFloat(sequencialNota);
  // The rows serve as a working buffer: the loop at the end edits them, and the result is written
  // by its own UPDATE.
  itens.SetCachedUpdates(true);
  itens.Open();
  if (nota.IsEmpty() || itens.IsEmpty()) return;
  // Which situation of the first line leaves a tax in the cost.
  const auto tipo = [&](const char* sql, const char* coluna) {
    // The parameter is set by position, so the helper does not depend on the name each statement
    // gives it. The result is empty when the situation code has no row, and each test below treats
    // that as a reason to recalculate, which also protects the indexing.
    auto st = conn.Prepare(sql);
    st->SetParam(0, itens.FieldByName(coluna).AsVariant());
    st->Execute();
    std::vector<Variant> r;
    if (st->Next())
      for (int i = 0; i < st->ColumnCount(); ++i) r.push_back(st->Value(i));
    st->Close();
    return r;
  };
  // The dataset has just been opened and stands on its first row, whose codes decide for the whole
  // invoice. This must stay ahead of the loop that moves the cursor.
  const auto ipi = tipo(kSqlTipoSituacaoIpi, "SITUACAO_TRIBUTARIA_IPI");
  // The taxes are tried in turn, and the first that calls for it settles the matter: IPI of kind
  // 1, then ICMS of kind 1 or with substitution, then PIS of kind 1 not at zero rate. Later
  // queries are skipped once one has said yes.
  bool recalcula = ipi.empty() || Num(ipi[0]) == 1;
  if (!recalcula) {
    const auto icms = tipo(
        "SELECT CODIGO_TIPO_TRIBUTACAO, SUBSTITUICAO_TRIBUTARIA FROM "
        "KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :C",
        "CODIGO_SITUACAO_TRIBUTARIA");
    recalcula = icms.empty() || Num(icms[0]) == 1 || Num(icms[1]) == 1;
  }
  if (!recalcula) {
    const auto pis = tipo(
        "SELECT CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO FROM "
        "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :C",
        "SITUACAO_TRIBUTARIA_PIS");
    recalcula = pis.empty() || (Num(pis[0]) == 1 && Num(pis[1]) != 1);
  }
  if (!recalcula) return;
  for (itens.First(); !itens.Eof(); itens.Next()) {
    // RecalculaCusto gets the row in edit state and VALOR_UNITARIO is read back from it
    // afterwards. Of whatever it changes in the row, that column alone is stored by the UPDATE.
    itens.Edit();
    RecalculaCusto(conn, itens, nota);
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = :V WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
        {itens.FieldByName("VALOR_UNITARIO").AsVariant(),
         itens.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant()});
    // Drops the edit once the value is stored, so that moving to the next row does not post the
    // buffer.
    itens.Cancel();
  }
}

}  // namespace kapro::entrada
