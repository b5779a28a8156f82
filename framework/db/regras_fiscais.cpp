/*
 * Answers tax questions about operations, tax situations and products, each with one query built
 * on the database helpers. Some rules are read from columns, others are left to package functions
 * called inside the SQL. A missing row becomes Null, false, zero or empty text instead of an
 * error, so callers cannot tell it from a stored value of that kind.
 */
#include "framework/db/regras_fiscais.h"

#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"

namespace kapro {

// TiposNatureza is joined into the SQL as a list: "1, 2" becomes "TIPO_NATUREZA IN (1, 2)". It
// must be fixed text of the calling code and not empty, since Oracle rejects an empty IN list.
Variant BuscaOperacaoSTDief(db::Connection& conn, std::string_view TiposNatureza,
                            double ValorImposto, double CodigoNatureza) {
  // Only a tax of exactly 0 selects the _SEM column; a negative amount uses the other one.
  std::string coluna = ValorImposto == 0 ? "OPERACAO_ST_DIEF_SEM" : "OPERACAO_ST_DIEF";
  return BuscaValorCampo(conn, "KAPRO_MAT.NATUREZA_OPERACAO", coluna, "CODIGO_NATUREZA_OPERACAO",
                         "TIPO_NATUREZA IN (" + std::string(TiposNatureza) + ")", CodigoNatureza);
}

bool SituacaoTributariaMonofasica(db::Connection& conn, std::string_view CodigoSituacaoTributaria) {
  Variant monofasica =
      BuscaValorCampo(conn, "KAPRO_FIS.SITUACAO_TRIBUTARIA", "NVL(TRIBUTACAO_MONOFASICA, 0)",
                      "CODIGO_SITUACAO_TRIBUTARIA", "", Variant(CodigoSituacaoTributaria));
  // NVL already turns a Null flag into 0, so IsNull here means that no row was found. The length
  // test also protects the substr below, whose start would wrap around for a text shorter than two
  // characters.
  if (monofasica.IsNull() || monofasica.AsFloat() != 1 || CodigoSituacaoTributaria.size() < 3)
    return false;
  std::string_view final = CodigoSituacaoTributaria.substr(CodigoSituacaoTributaria.size() - 2);
  // Both the flag and the ending must agree: with the flag at 1, "061" is accepted and "060" is
  // not.
  return final == "02" || final == "15" || final == "53" || final == "61";
}

int64_t ProdutoTributacaoMonofasica(db::Connection& conn, std::string_view Tipo,
                                    double SequencialProduto) {
  auto query = AbreConsulta(
      conn,
      {"SELECT KAPRO_VEN.PKG_PRODUTO_ORIGEM_COMBUSTIVEL.PRODUTO_TRIBUTACAO_MONOFASICA(",
       "         :sequencial_produto, :tipo) tributacao_monofasica", "  FROM KAPRO.DUAL"},
      {{"sequencial_produto", ValorChave(SequencialProduto)}, {"tipo", Variant(Tipo)}});
  return query->IsEmpty() ? 0 : query->FieldByName("tributacao_monofasica").AsInteger();
}

std::string UnidadeTributavelProduto(db::Connection& conn, double SequencialProduto) {
  // The inner join drops a product without a fiscal classification, so it gives empty text just as
  // an unknown product does.
  auto query = AbreConsulta(conn,
                            {"SELECT CF.UNIDADE_TRIBUTAVEL", "  FROM KAPRO_VEN.PRODUTO P",
                             "  JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF",
                             "    ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL",
                             " WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"},
                            {{"SEQUENCIAL_PRODUTO", ValorChave(SequencialProduto)}});
  return query->IsEmpty() ? "" : query->Fields(0).AsString();
}

int64_t SomaIPIBaseCalculoICMS(db::Connection& conn, std::string_view CodigoProduto,
                               double SequencialCategoriaPedido, double CodigoCliente) {
  // The statement finds the product by its code and hands its SEQUENCIAL_PRODUTO to the package
  // function. For an unknown code there is no row to call the function on, and the result is 0.
  auto query = AbreConsulta(
      conn,
      {"SELECT KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.SOMA_IPI_BASE_CALCULO_ICMS(",
       "         :sequencial_categoria_pedido, :codigo_cliente, P.SEQUENCIAL_PRODUTO) soma",
       "  FROM KAPRO_VEN.PRODUTO P", " WHERE P.CODIGO_PRODUTO = :codigo_produto"},
      {{"sequencial_categoria_pedido", ValorChave(SequencialCategoriaPedido)},
       {"codigo_cliente", ValorChave(CodigoCliente)},
       {"codigo_produto", Variant(CodigoProduto)}});
  return query->IsEmpty() ? 0 : query->FieldByName("soma").AsInteger();
}

void BuscaAdRemICMSCombustivel(db::Connection& conn, double& AliquotaAdRem, double& IndiceMistura,
                               double CodigoMaterial, TDateTime DataEntrada) {
  // Cleared before the query, so that a material without a valid row yields zeros and not the
  // caller's earlier values.
  AliquotaAdRem = 0;
  IndiceMistura = 0;
  // A Null start or end leaves the period open on that side. TRUNC drops the time of day, so both
  // limit days count in full: an entry at 15:00 on the last day still matches.
  auto query = AbreConsulta(
      conn,
      {"SELECT C.ADREM_ICMS, C.INDICE_MISTURA", "  FROM KAPRO_VEN.PRODUTO P",
       "  JOIN KAPRO_FIS.COMBUSTIVEIS_TRIB_MONOFASIC C ON C.CODIGO_PRODUTO_ANP = "
       "P.CODIGO_PRODUTO_ANP",
       " WHERE P.CODIGO_MATERIAL = :codigo_material",
       "   AND (C.DATA_INICIO IS NULL OR TRUNC(C.DATA_INICIO) <= TRUNC(:data_entrada))",
       "   AND (C.DATA_FIM IS NULL OR TRUNC(C.DATA_FIM) >= TRUNC(:data_entrada))"},
      {{"codigo_material", ValorChave(CodigoMaterial)}, {"data_entrada", Variant(DataEntrada)}});
  if (query->IsEmpty()) return;
  AliquotaAdRem = query->FieldByName("ADREM_ICMS").AsFloat();
  IndiceMistura = query->FieldByName("INDICE_MISTURA").AsFloat();
}

}  // namespace kapro
