/*
 * Fills in, totals and cleans up the item lines of an inbound invoice, partly on the open data
 * sets and partly by SQL on the stored rows. A new line gets its defaults from PreencheNovaLinha,
 * and PreparaGravacaoLinha fills what is still empty before the line is written. The totals, the
 * tax regeneration and the questions asked before a deletion work on the database, so they see a
 * line once it is stored and not while it is being typed. Nothing is kept between calls; the
 * functions share a few small helpers that read nulls as 0, write optional fields and recognise a
 * foreign company.
 */
#include "inbound/linhas_nota_entrada.h"

#include <utility>
#include <vector>

#include "framework/db/helpers.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/item_entrada.h"
#include "inbound/outros_impostos_nota_entrada.h"

namespace kapro::entrada {
namespace {

// Null and empty count as 0. The sums below rely on this, because SQL returns NULL, not 0, for a
// SUM over no rows.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// A column the data set does not carry is skipped without an error, so the same defaults serve
// item queries with different columns. A misspelt name is skipped just as silently, so compare new
// names with the query.
void Poe(data::DataSet& item, const char* campo, const Variant& valor) {
  if (data::Field* f = item.FindField(campo)) f->SetValue(valor);
}

// A company outside Brazil whose installation does not use the IVA layout books no IPI.
bool EmpresaEstrangeiraSemIva(db::Connection& conn, const data::DataSet& nota) {
  // The country is that of the invoice's company, while the second test reads a setting of the
  // installation; both are compared as text. A company with "55" ends the test before the setting
  // is read.
  return CodigoPaisEmpresa(conn, nota.FieldByName("CODIGO_EMPRESA").Value()) != "55" &&
         LeConfiguracao(conn, "CODIGO_PAIS_EMPRESA").AsString() != "5860";
}

// Amounts, rates and flags that start at 0 instead of null. PreencheNovaLinha gives none of them
// another value; a field that needs a different default must be written after the loop over this
// list, or the 0 would replace it.
const char* const kZerosNovaLinha[] = {"VALOR_UNITARIO_ITEM",
                                       "PERCENTUAL_DESCONTO_ITEM",
                                       "VALOR_DESCONTO_ITEM",
                                       "VALOR_MERCADORIA",
                                       "APLICACAO_DIRETA",
                                       "VALOR_BASE_DEPRECIACAO_BEM",
                                       "VIDA_UTIL_BEM",
                                       "TAXA_DEPRECIACAO_BEM",
                                       "VALOR_DEPRECIACAO_ACUMULADA",
                                       "VALOR_BASE_CIAP_BEM",
                                       "VALOR_ORIGINAL_CIAP_BEM",
                                       "GERAR_CIAP_BEM",
                                       "CREDITA_ICMS_ST",
                                       "BASE_CALCULO_ICMS_ST",
                                       "ALIQUOTA_ICMS_ST",
                                       "ALIQUOTA_REDUCAO_ICMS_ST",
                                       "VALOR_ICMS_ST",
                                       "DESPESAS_ACESSORIAS",
                                       "TRIBUTACAO_ALTERADA_MANUAL",
                                       "ALIQUOTA_PERCENTUAL_PIS",
                                       "ALIQUOTA_PERCENTUAL_COFINS",
                                       "CREDITO_PRESUMIDO_PIS_COFINS",
                                       "VALOR_PIS_NFE",
                                       "VALOR_COFINS_NFE",
                                       "BASE_CALCULO_PIS",
                                       "BASE_CALCULO_COFINS",
                                       "VALOR_ISS",
                                       "ALIQUOTA_ISS",
                                       "BASE_CALCULO_ISS",
                                       "BASE_CALCULO_IMPORTACAO",
                                       "VALOR_IMPOSTO_IMPORTACAO",
                                       "DESPESAS_ADUANEIRAS",
                                       "IOF",
                                       "DESTACA_IPI_BASE_CALCULO_ICMS",
                                       "DESCONTO_NOTA",
                                       "VALOR_ICMS_ST_RETIDO",
                                       "IMPRIME_OBS_LIVROS",
                                       "IMPORT_VALOR_ADICIONAL_RENOV",
                                       "NAO_CONSIDERA_DESCONTO",
                                       "LIBERADO_VALOR_ICMS_NFE",
                                       "LIBERADO_VALOR_IPI_NFE",
                                       "LIBERADO_VALOR_PIS_NFE",
                                       "LIBERADO_VALOR_COFINS_NFE",
                                       "LIBERADO_VALOR_ISS",
                                       "LIBERA_RETENCAO_PRINCIPAL",
                                       "LIBERA_RETENCAO_ADICIONAL",
                                       "BASE_DIFERENCIAL_ALIQUOTA",
                                       "LIBERA_BASE_DIF_ALIQUOTA",
                                       "ICMS_DIFERIDO",
                                       "ALIQUOTA_DESONERACAO",
                                       "VALOR_DESONERACAO",
                                       "LIBERA_VALOR_DESONERACAO",
                                       "VALOR_ICMS_DESTACADO_NFE",
                                       "ALIQUOTA_ESTADO_ORIGEM",
                                       "VALOR_DIFERENCIAL_ALIQUOTA",
                                       "QBCMONORETEN",
                                       "ADREMICMSRETEN",
                                       "VICMSMONORETEN",
                                       "QBCMONORET",
                                       "ADREMICMSRET",
                                       "VICMSMONORET",
                                       "PERCENTUAL_DESTINO"};

}  // namespace

void PreencheNovaLinha(db::Connection& conn, data::DataSet& item, const data::DataSet& nota,
                       bool& cfopCopiado) {
  // Cleared first, so the caller gets a definite answer also when the invoice has no stored line
  // or its last line has no CFOP.
  cfopCopiado = false;
  const Variant categoria = nota.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value();
  auto cat = conn.Prepare(
      "SELECT CREDITA_ICMS, CREDITA_IPI, CREDITA_DIFERENCIAL_ALIQUOTA, IMPORTACAO FROM "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C");
  cat->SetParam(0, categoria);
  cat->Execute();
  const bool temCategoria = cat->Next();
  // Without a category row the line credits ICMS (1) but not IPI (0). A category that exists with
  // a null CREDITA_ICMS gives 0 through Numero, so the fallback of 1 belongs to the missing row
  // alone.
  Poe(item, "CREDITA_ICMS", Variant(temCategoria ? Numero(cat->Value(0)) : 1.0));
  Poe(item, "CREDITA_IPI", Variant(temCategoria ? Numero(cat->Value(1)) : 0.0));
  // Kept as the raw value instead of going through Numero, so a null in the category stays null in
  // the line and differs from an explicit 0. It is read here because the statement is closed
  // before the field is written.
  const Variant creditaDifal = temCategoria ? cat->Value(2) : Variant::Null();
  const bool importacao = temCategoria && Numero(cat->Value(3)) == 1;
  cat->Close();
  Poe(item, "CREDITA_PIS", Variant(0.0));
  Poe(item, "CREDITA_COFINS", Variant(0.0));
  for (const char* c : kZerosNovaLinha) Poe(item, c, Variant(0.0));
  Poe(item, "CALCULAR_DEPRECIACAO", Variant(1.0));
  Poe(item, "TPVIA_TRANSPORTE_INTERMEDIARIO", Variant(1.0));
  Poe(item, "IMPORT_TIPO_INTERMEDIADOR", Variant(1.0));
  Poe(item, "MOTREDADREM", Variant(9.0));
  Poe(item, "CREDITA_DIFERENCIAL_ALIQUOTA", creditaDifal);
  // This test and the later one on "5860" cannot both hold, since this one requires the setting to
  // differ from "5860". Between them, the IPI situation stays unset here only when the company's
  // country is "55" and the setting is not "5860".
  if (EmpresaEstrangeiraSemIva(conn, nota)) Poe(item, "SITUACAO_TRIBUTARIA_IPI", Variant("003"));
  if (importacao) Poe(item, "TIPO_DI", Variant(0.0));
  // The last line is the stored one with the highest sequence number; the line being inserted is
  // not in the table yet and so cannot be its own model.
  auto ultima = conn.Prepare(
      "SELECT CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA FROM KAPRO_MAT.ITEM_ENTRADA "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY SEQUENCIAL_ITEM_ENTRADA DESC LIMIT 1");
  ultima->SetParam(0, nota.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value());
  ultima->Execute();
  if (ultima->Next()) {
    // The CFOP and the ICMS situation are copied independently. A last line with a situation but
    // no CFOP still passes on the situation, and cfopCopiado stays false.
    if (!ultima->IsNull(0)) {
      Poe(item, "CODIGO_NATUREZA_OPERACAO", ultima->Value(0));
      cfopCopiado = true;
    }
    if (!ultima->IsNull(1)) Poe(item, "CODIGO_SITUACAO_TRIBUTARIA", ultima->Value(1));
  }
  ultima->Close();
  // Both situations are fixed for a new line; unlike the CFOP and the ICMS situation, they do not
  // follow the invoice's last line.
  Poe(item, "SITUACAO_TRIBUTARIA_PIS", Variant("72"));
  Poe(item, "SITUACAO_TRIBUTARIA_COFINS", Variant("72"));
  if (LeConfiguracao(conn, "CODIGO_PAIS_EMPRESA").AsString() == "5860")
    Poe(item, "SITUACAO_TRIBUTARIA_IPI", Variant("003"));
  Poe(item, "PREV_POSSUI_CONTRIBUICAO", Variant(0.0));
}

void FormataLinhas(data::DataSet& itens) {
  // Each pattern is paired with the fields that use it. A field belongs in one group: if it were
  // listed twice, the later group would win, since the loop simply overwrites the format.
  static const std::pair<const char*, std::vector<const char*>> kFormatos[] = {
      {"###,###,##0.00",
       {"VALOR_TOTAL",
        "VALOR_IPI",
        "VALOR_MERCADORIA",
        "IPI",
        "PERCENTUAL_DESCONTO",
        "PERCENTUAL_ACRESCIMO",
        "VALOR_DESCONTO",
        "VALOR_ACRESCIMO",
        "VALOR_BASE_DEPRECIACAO_BEM",
        "VALOR_DEPRECIACAO_ACUMULADA",
        "BASE_CALCULO_ICMS_ST",
        "VALOR_ICMS_ST",
        "VALOR_ICMS_NFE",
        "BASE_CALCULO_ICMS",
        "DIFERENCIAL_ALIQUOTA",
        "VALOR_FRETE",
        "VALOR_IPI_NFE",
        "BASE_CALCULO_IPI",
        "BASE_CALCULO_COFINS",
        "VALOR_PIS_NFE",
        "VALOR_COFINS_NFE",
        "BASE_CALCULO_PIS",
        "BASE_CALCULO_ISS",
        "VALOR_ISS",
        "DESPESAS_ACESSORIAS",
        "DESPESAS_ADUANEIRAS",
        "IOF",
        "BASE_CALCULO_IMPORTACAO",
        "VALOR_IMPOSTO_IMPORTACAO",
        "BASE_CALCULO_ICMS_ST_RETIDO",
        "DESCONTO_NOTA",
        "VALOR_ICMS_ST_RETIDO",
        "IMPRIME_OBS_VALOR_ICMS",
        "IMPRIME_OBS_BASE_CALCULO_ICMS",
        "DIFAL_BASE_ICMS_DESTINO",
        "DIFAL_VALOR_ICMS_INICIO",
        "DIFAL_VALOR_ICMS_DESTINO",
        "DIFAL_VALOR_COMBATE_POBREZA",
        "BASE_DIFERENCIAL_ALIQUOTA",
        "VALOR_DESONERACAO",
        "VALOR_ICMS_DESTACADO_NFE",
        "VALOR_DIFERENCIAL_ALIQUOTA"}},
      {"###,###,##0.0000",
       {"QUANTIDADE_CONVERSAO", "REDUCAO_ICMS", "ICMS", "ALIQUOTA_REDUCAO_ICMS_ST"}},
      {",0.0000",
       {"QUANTIDADE_UND", "ICMS_DIFERIDO", "ADREMICMSRETEN", "ADREMICMSRET", "PERCENTUAL_DESTINO"}},
      {"###,##0.0000000", {"VALOR_UNITARIO"}},
      {"###,##0.000000", {"CUSTO_MEDIO"}},
      {",0.0000000", {"VALOR_UNITARIO_ITEM"}},
      {",0.00",
       {"PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM", "TAXA_DEPRECIACAO_BEM",
        "VALOR_ORIGINAL_CIAP_BEM", "QBCMONORETEN", "VICMSMONORETEN", "QBCMONORET", "VICMSMONORET"}},
      {",0.000", {"VALOR_BASE_CIAP_BEM"}},
      {"#0.00",
       {"ALIQUOTA_ICMS_ST", "CREDITO_PRESUMIDO_PIS_COFINS", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_ISS",
        "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO", "IMPRIME_OBS_ALIQUOTA_ICMS",
        "IMPRIME_OBS_ALIQUOTA_REDUCAO", "IMPORT_VALOR_ADICIONAL_RENOV",
        "DIFAL_ALIQUOTA_ICMS_DESTINO", "DIFAL_PERCENTUAL_PARTILHA",
        "DIFAL_ALIQUOTA_REDUCAO_DESTINO", "DIFAL_ALIQUOTA_INTERESTADUAL",
        "DIFAL_PERCENTUAL_POBREZA", "ALIQUOTA_DESONERACAO", "ALIQUOTA_ESTADO_ORIGEM"}},
      {"#0.0000", {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"}}};
  for (const auto& [formato, campos] : kFormatos)
    for (const char* c : campos)
      if (data::Field* f = itens.FindField(c)) f->DisplayFormat = formato;
  // Boxes of a composed product count in fractions.
  if (data::Field* caixa = itens.FindField("QUANTIDADE_CAIXA")) {
    // The flag comes from the row that is current at the call. With 1 the format is ",0.00", so
    // 2.5 boxes show their fraction; 0, null or a missing flag field gives ",0" and whole numbers.
    const data::Field* composicao = itens.FindField("POSSUI_COMPOSICAO");
    caixa->DisplayFormat =
        composicao != nullptr && !composicao->IsNull() && composicao->AsFloat() != 0 ? ",0.00"
                                                                                     : ",0";
  }
}

void PreparaGravacaoLinha(data::DataSet& item) {
  // Only nulls are replaced, so a value already in the line is kept. Columns missing from the data
  // set are passed over.
  static const char* const kZeroQuandoNulo[] = {"VALOR_TOTAL",
                                                "ICMS",
                                                "IPI",
                                                "QUANTIDADE",
                                                "QUANTIDADE_CONFERIDA",
                                                "VALOR_UNITARIO",
                                                "PERCENTUAL_DESCONTO",
                                                "PERCENTUAL_ACRESCIMO",
                                                "VALOR_DESCONTO",
                                                "VALOR_ACRESCIMO",
                                                "REDUCAO_ICMS",
                                                "CREDITA_ICMS",
                                                "CREDITA_IPI",
                                                "QUANTIDADE_CONVERSAO",
                                                "VALOR_MERCADORIA",
                                                "VALOR_IPI",
                                                "QUANTIDADE_UND",
                                                "ALIQUOTA_DESONERACAO",
                                                "VALOR_DESONERACAO",
                                                "LIBERA_VALOR_DESONERACAO",
                                                "LIBERA_QBCMONORETEN",
                                                "LIBERA_VICMSMONORETEN",
                                                "LIBERA_QBCMONORET",
                                                "LIBERA_VICMSMONORET"};
  for (const char* c : kZeroQuandoNulo)
    if (data::Field* f = item.FindField(c); f != nullptr && f->IsNull()) f->SetAsFloat(0);
  if (data::Field* f = item.FindField("MOTREDADREM"); f != nullptr && f->IsNull()) f->SetAsFloat(9);
  // Has to follow the zero fill, because ICMS and IPI are in that list: an empty IPI is 0 by now
  // and is copied as 0, an ICMS of 18 as 18. Copied earlier, a null would reach the NF-e rate.
  Poe(item, "ALIQUOTA_ICMS_NFE", item.FieldByName("ICMS").Value());
  Poe(item, "ALIQUOTA_IPI_NFE", item.FieldByName("IPI").Value());
}

void IpiPadraoEmpresaEstrangeira(db::Connection& conn, data::DataSet& item,
                                 const data::DataSet& nota) {
  // The null test comes first, so a situation already chosen is kept and costs no lookup of the
  // company or the setting.
  if (item.FieldByName("SITUACAO_TRIBUTARIA_IPI").IsNull() && EmpresaEstrangeiraSemIva(conn, nota))
    item.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetAsString("003");
}

double SomaDescontosItens(db::Connection& conn, double nota, double semItem, double descontoItem) {
  // The line being edited is left out of the stored sum because its current discount arrives in
  // descontoItem. With stored discounts of 10 and 5, and the second changed to 8, the result is 10
  // + 8 = 18; without the exclusion the old 5 would count too and give 23. With no stored lines
  // the sum is NULL, read as 0, and descontoItem alone is returned.
  return Numero(conn.SelectValue(
             "SELECT SUM(NVL(VALOR_DESCONTO_ITEM, 0)) FROM KAPRO_MAT.ITEM_ENTRADA WHERE "
             "SEQUENCIAL_NOTA_ENTRADA = :N AND (:I = 0 OR SEQUENCIAL_ITEM_ENTRADA <> :I)",
             {Variant(nota), Variant(semItem)})) +
         descontoItem;
}

void TotaisDosItens(db::Connection& conn, data::DataSet& nota) {
  auto st = conn.Prepare(
      "SELECT SUM(NVL(VALOR_ICMS_ST, 0)), SUM(NVL(VALOR_FRETE, 0)), "
      "SUM(NVL(VALOR_IMPOSTO_IMPORTACAO, 0)), SUM(NVL(QBCMONORETEN, 0)), "
      "SUM(NVL(VICMSMONORETEN, 0)) FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N");
  st->SetParam(0, nota.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value());
  st->Execute();
  // An aggregate without GROUP BY returns exactly one row even when the invoice has no lines, so
  // the result of Next needs no test. The sums are then NULL and Numero turns them into 0.
  st->Next();
  // Paired by position with the columns of the SELECT above; a new total must be added at the same
  // place in both, and the size of somas and both loop limits raised with it.
  const char* const kCampos[] = {"SUBSTITUICAO_ICMS", "FRETE", "VALOR_IMPOSTO_IMPORTACAO",
                                 "QBCMONORETEN", "VICMSMONORETEN"};
  double somas[5];
  for (int i = 0; i < 5; ++i) somas[i] = Numero(st->Value(i));
  st->Close();
  // A header already being inserted or edited keeps its state and its pending changes. The row is
  // not posted here, so saving the totals is left to the caller.
  if (nota.State() == data::DataSetState::Browse) nota.Edit();
  for (int i = 0; i < 5; ++i) nota.FieldByName(kCampos[i]).SetAsFloat(somas[i]);
}

void RegeneraTributacao(db::Connection& conn, double nota) {
  // Lines with another origin than 'A' survive. The delete must come before the generation, or the
  // old automatic lines would stand beside the new ones.
  conn.ExecSQL(
      "/*PRG# 4488*/ DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
      "AND NVL(ORIGEM, 'A') = 'A'",
      {Variant(nota)});
  // The procedure receives the invoice, although its name speaks of an item. It cannot see edits
  // still pending in a data set, so the lines have to be stored before this call.
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:N); END;",
               {Variant(nota)});
}

bool PossuiEtiquetaImpressa(db::Connection& conn, double sequencialItemEntrada) {
  return conn.SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_MAT.LOTE_VALIDADE WHERE SEQUENCIAL_ITEM_ENTRADA = :I "
                 "AND ETIQUETA_IMPRESSA = 1",
                 {Variant(sequencialItemEntrada)})
             .AsInteger() > 0;
}

// Asks by material and not by line: when two lines of the invoice carry the same material, one
// adjustment makes the answer true for both.
bool PossuiAjusteRecepcao(db::Connection& conn, double material, double nota) {
  return conn.SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE WHERE "
                 "CODIGO_MATERIAL = :M AND SEQUENCIAL_NOTA_ENTRADA = :N",
                 {Variant(material), Variant(nota)})
             .AsInteger() > 0;
}

// The line's own row is not deleted here; this clears the records that hang on its sequence
// number.
void ExcluiDependentesLinha(db::Connection& conn, double sequencialItemEntrada) {
  conn.ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA_ADICAO WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
               {Variant(sequencialItemEntrada)});
  ExcluiBensItem(conn, sequencialItemEntrada);
  ExcluiCiapItem(conn, sequencialItemEntrada);
}

void ExcluiTitulosDifal(db::Connection& conn, double empresa, double nota) {
  // A value other than 1, null included, leaves the titles untouched.
  if (Numero(conn.SelectValue("SELECT NVL(GERAR_TITULO_PAGAR_DIFAL, 0) FROM "
                              "KAPRO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E",
                              {Variant(empresa)})) != 1)
    return;
  // The titles are found through the tax lines they point to, so those lines must still exist.
  // Call this before RegeneraTributacao, which deletes the automatic ones; afterwards the subquery
  // would no longer return their numbers.
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND "
      "SEQUENCIAL_TRIBUTACAO_ENTRADA IN (SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA FROM "
      "KAPRO_MAT.TRIBUTACAO_ENTRADA T WHERE T.SEQUENCIAL_NOTA_ENTRADA = :N AND "
      "T.CODIGO_TIPO_TRIBUTACAO = 4 AND T.DIFERENCIAL_ALIQUOTA IS NOT NULL AND "
      "T.CODIGO_TIPO_IMPOSTO = 1)",
      {Variant(nota)});
}

bool ExistemItensCompostosEstoque(db::Connection& conn, double nota) {
  // The query returns a constant 1 for a match and no row otherwise, so a non-empty value means
  // yes. The joins are inner ones: a component without a stock entry or without an EFD item type
  // does not count.
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_MAT.ITEM_ENTRADA_COMPOSTO C JOIN KAPRO_MAT.ITEM_ENTRADA I "
                  "ON I.SEQUENCIAL_ITEM_ENTRADA = C.SEQUENCIAL_ITEM_ENTRADA JOIN "
                  "KAPRO_MAT.CONTA_CORRENTE_ESTOQUE E ON E.SEQUENCIAL_MATERIAL = "
                  "C.SEQUENCIAL_ESTOQUE JOIN KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = "
                  "C.CODIGO_MATERIAL JOIN KAPRO_FIS.TIPO_ITEM_EFD T ON T.ID_TIPO_ITEM_EFD = "
                  "M.ID_TIPO_ITEM_EFD WHERE C.SEQUENCIAL_NOTA_ENTRADA = :N AND EXISTS (SELECT 1 "
                  "FROM KAPRO_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = I.CODIGO_MATERIAL) AND "
                  "EXISTS (SELECT 1 FROM KAPRO_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = "
                  "C.CODIGO_MATERIAL)",
                  {Variant(nota)})
              .IsNullOrEmpty();
}

}  // namespace kapro::entrada
