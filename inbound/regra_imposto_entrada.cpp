/*
 * Finds the tax rule that best fits an inbound item, and holds the SQL and texts that display a
 * rule. Each of the three lookups writes its criteria as a list of SQL conditions, strictest
 * first, and hands it to Busca, which has the database number every valid rule by the first
 * condition it meets and returns the lowest as an array of values. That array is read by the
 * header's positions, so the selected columns and the enums must change together. The two
 * configuration readers stand apart: no lookup consults them.
 */
#include "inbound/regra_imposto_entrada.h"

#include <string>
#include <utility>

namespace kapro::entrada {

namespace {

// Both ends inclusive, by whole days.
const char* const kVigencia =
    " AND (R.DATA_INICIAL IS NULL OR TRUNC(R.DATA_INICIAL) <= TRUNC(:DATA_ENTRADA)) AND "
    "(R.DATA_FINAL IS NULL OR TRUNC(R.DATA_FINAL) >= TRUNC(:DATA_ENTRADA))";

// "= given" and "empty" (Null counts as 0) of a narrowing column.
std::string Igual(const char* coluna, const char* parametro) {
  // A Null column makes this comparison unknown, so a rule that leaves the column empty does not
  // meet it, even when the given value is 0.
  return std::string("R.") + coluna + " = :" + parametro;
}
// Selects the general rules, those that leave a criterion open. With a given 0, a column holding 0
// meets both Igual and Vazio while a Null column meets only Vazio, so their order in the level
// list decides the rank.
std::string Vazio(const char* coluna) {
  return std::string("NVL(R.") + coluna + ", 0) = 0";
}

// The rules of `tabela` that pass `filtro`, each with the first level of `niveis` it meets;
// the first row of the lowest level, or the not-found array.
TRetornaRegra Busca(db::Connection& conn, const std::string& colunas, const char* tabela,
                    const std::string& filtro, const std::vector<std::string>& niveis,
                    const std::vector<std::pair<const char*, Variant>>& parametros,
                    size_t elementos) {
  // Numbers the levels from 1 in list order. CASE stops at the first WHEN that holds, so a rule
  // meeting levels 2 and 4 gets 2. There is no ELSE, so a rule that meets none gets Null. The list
  // must not be empty, since a CASE without a WHEN is not valid SQL.
  std::string nivel = "CASE";
  for (size_t i = 0; i < niveis.size(); ++i)
    nivel += " WHEN " + niveis[i] + " THEN " + std::to_string(i + 1);
  nivel += " END";
  // The level is computed in an inner query because a WHERE cannot use an alias from its own
  // SELECT list. The outer WHERE drops the rules without a level and the ORDER BY puts the lowest
  // number in front, so reading one row is enough. The caller's column list, filter and levels
  // must use the alias R.
  auto st = conn.Prepare("SELECT * FROM (SELECT " + colunas + ", " + nivel + " PRIORIDADE FROM " +
                         tabela + " R WHERE " + filtro + kVigencia +
                         ") REGRA WHERE PRIORIDADE IS NOT NULL ORDER BY PRIORIDADE");
  // Binding goes by name: DATA_ENTRADA stands twice in kVigencia but is listed once. A new
  // placeholder in a filter or level needs its own pair in the caller's list.
  for (const auto& [nome, valor] : parametros) st->SetParam(nome, valor);
  st->Execute();
  TRetornaRegra regra;
  if (st->Next()) {
    regra.reserve(elementos);
    // Copies by position. PRIORIDADE follows the caller's columns, at index elementos, and is left
    // out. A column added to the list needs elementos raised as well, or the last one is lost.
    for (size_t i = 0; i < elementos; ++i) regra.push_back(st->Value(static_cast<int>(i)));
  }
  st->Close();
  // The result has at least one element, so element 0 can be read at once. When no rule was found
  // the other positions do not exist, so RegraEncontrada must be asked before reading one such as
  // kIcmsCst.
  if (regra.empty()) return {Variant(0)};
  return regra;
}

}  // namespace

// Selects by id alone, without the validity test of the lookups, so an expired rule still shows.
// The NCM comes by a left join because a rule may leave it empty. The single-phase flag uses
// EXISTS, which answers 'Não' for an unregistered situation and cannot multiply the row. A Null
// reduction reason is shown as 9, 'Outros', and any other value than 9 takes the passenger
// transport text.
const char* const kSqlVisualizaRegraICMS =
    "SELECT 0 SELECIONADO, R.ID_PARAMETRO_IMP_ENT_ICMS, R.SEQUENCIAL_CATEGORIA_ENTRADA, "
    "C.DESCRICAO DESCRICAO_CATEGORIA_ENTRADA, R.UF_ORIGEM, R.UF_DESTINO, "
    "R.NATUREZA_ESTABELECIMENTO, CASE R.NATUREZA_ESTABELECIMENTO WHEN 1 THEN 'Distribuidor' "
    "WHEN 2 THEN 'Fabricante' WHEN 3 THEN 'Operador Logístico' WHEN 4 THEN 'Importador' ELSE '' "
    "END DESCRICAO_NATUREZA, R.ENQUADRAMENTO_ESTABELECIMENTO, CASE "
    "R.ENQUADRAMENTO_ESTABELECIMENTO WHEN 1 THEN 'Consumidor' WHEN 2 THEN 'Simples Nacional' "
    "ELSE '' END DESCRICAO_ENQUADRAMENTO, R.ID_CLASSIFICACAO_FISCAL, CF.CODIGO_NCM, "
    "R.DATA_INICIAL, R.DATA_FINAL, R.CODIGO_NATUREZA_OPERACAO, R.CODIGO_SITUACAO_TRIBUTARIA, "
    "R.ALIQUOTA, R.ALIQUOTA_REDUCAO, R.PERC_ST_INTERNO, R.PERC_ST_MVA, R.PERC_ST_REDUCAO, "
    "R.ALIQUOTA_DIFERIMENTO, R.USUARIO_CRIACAO, R.DATA_CRIACAO, R.USUARIO_ALTERACAO, "
    "R.DATA_ALTERACAO, R.ALIQUOTA_ORIGEM, R.ALIQUOTA_ICMS_INTERNO, R.ALIQUOTA_DIFERENCIAL, CASE "
    "WHEN R.DIFAL_FORMA_CALCULO = 'D' THEN 'Base Dupla (Por Dentro)' ELSE 'Base Única (Por "
    "Fora)' END DESCRICAO_DIFAL_FORMA_CALCULO, CASE WHEN EXISTS (SELECT 1 FROM "
    "KAPRO_FIS.SITUACAO_TRIBUTARIA ST WHERE ST.CODIGO_SITUACAO_TRIBUTARIA = "
    "R.CODIGO_SITUACAO_TRIBUTARIA AND ST.TRIBUTACAO_MONOFASICA = 1) THEN 'Sim' ELSE 'Não' END "
    "TRIBUTACAO_MONOFASICA, NVL(R.MOTIVO_REDUCAO_AD_REM, 9) MOTIVO_REDUCAO_AD_REM, CASE WHEN "
    "NVL(R.MOTIVO_REDUCAO_AD_REM, 9) = 9 THEN 'Outros' ELSE 'Transporte coletivo de "
    "passageiros' END DESC_MOTIVO_REDUCAO_AD_REM, NVL(R.ALIQUOTA_DESTINO, 0) ALIQUOTA_DESTINO, "
    "NVL(R.ALIQUOTA_AD_REM_ICMS_RET_ANT, 0) ALIQUOTA_AD_REM_ICMS_RET_ANT FROM "
    "KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS R JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON "
    "C.SEQUENCIAL_CATEGORIA_ENTRADA = R.SEQUENCIAL_CATEGORIA_ENTRADA LEFT JOIN "
    "KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = R.ID_CLASSIFICACAO_FISCAL "
    "WHERE R.ID_PARAMETRO_IMP_ENT_ICMS = :id_parametro_imp_ent_icms";

// Supplier and NCM are both optional in a rule, hence the left joins: with inner joins a general
// rule would vanish from the view.
const char* const kSqlVisualizaRegraIPI =
    "SELECT R.ID_PARAMETRO_IMP_ENT_IPI, R.SEQUENCIAL_CATEGORIA_ENTRADA, C.DESCRICAO "
    "DESCRICAO_CATEGORIA_ENTRADA, R.ID_ENTIDADE, F.CGC, F.RAZAO_SOCIAL, "
    "R.ID_CLASSIFICACAO_FISCAL, CF.CODIGO_NCM, R.DATA_INICIAL, R.DATA_FINAL, "
    "R.CODIGO_SITUACAO_TRIBUTARIA, R.ALIQUOTA, R.USUARIO_CRIACAO, R.DATA_CRIACAO, "
    "R.USUARIO_ALTERACAO, R.DATA_ALTERACAO FROM KAPRO_FIS.PARAMETRO_IMP_ENT_IPI R JOIN "
    "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "R.SEQUENCIAL_CATEGORIA_ENTRADA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = "
    "R.ID_ENTIDADE LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
    "R.ID_CLASSIFICACAO_FISCAL WHERE R.ID_PARAMETRO_IMP_ENT_IPI = :id_parametro_imp_ent_ipi";

// The framing texts here belong to this tax and differ from those of the ICMS statement for the
// same numbers. A framing outside 1 to 3 has no ELSE and comes back Null.
const char* const kSqlVisualizaRegraPISCOFINS =
    "SELECT R.ID_PARAMETRO_IMP_ENT_PISCOFINS, R.SEQUENCIAL_CATEGORIA_ENTRADA, C.DESCRICAO "
    "DESCRICAO_CATEGORIA_ENTRADA, R.ID_ENTIDADE, F.CGC, F.RAZAO_SOCIAL, "
    "R.ENQUADRAMENTO_ESTABELECIMENTO, CASE R.ENQUADRAMENTO_ESTABELECIMENTO WHEN 1 THEN 'Pessoa "
    "Jurídica' WHEN 2 THEN 'Pessoa Física' WHEN 3 THEN 'Consumidor Final' END "
    "DESCRICAO_ENQUADRAMENTO, R.ID_CLASSIFICACAO_FISCAL, CF.CODIGO_NCM, R.DATA_INICIAL, "
    "R.DATA_FINAL, R.CODIGO_BASE_CREDITO, R.CODIGO_TIPO_CREDITO, R.CODIGO_SITUACAO_TRIBUTARIA, "
    "R.ALIQUOTA_PIS, R.ALIQUOTA_COFINS, R.CREDITO_PRESUMIDO, R.USUARIO_CRIACAO, R.DATA_CRIACAO, "
    "R.USUARIO_ALTERACAO, R.DATA_ALTERACAO FROM KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS R JOIN "
    "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
    "R.SEQUENCIAL_CATEGORIA_ENTRADA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = "
    "R.ID_ENTIDADE LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
    "R.ID_CLASSIFICACAO_FISCAL WHERE R.ID_PARAMETRO_IMP_ENT_PISCOFINS = "
    ":id_parametro_imp_ent_piscofins";

// The same four texts stand in the CASE of kSqlVisualizaRegraICMS, so a new nature has to be added
// in both places.
std::string DescricaoNaturezaEstabelecimento(int natureza) {
  switch (natureza) {
    case 1:
      return "Distribuidor";
    case 2:
      return "Fabricante";
    case 3:
      return "Operador Logístico";
    case 4:
      return "Importador";
    default:
      return "";
  }
}

std::string DescricaoEnquadramentoICMS(int enquadramento) {
  return enquadramento == 1 ? "Consumidor" : "";
}

std::string DescricaoEnquadramentoPISCOFINS(int enquadramento) {
  return enquadramento == 2 ? "Simples Nacional" : "";
}

bool RegraEncontrada(const TRetornaRegra& regra) {
  // The order matters: the size is tested before element 0 is touched, and Null before the
  // conversion to a number. Busca's not-found array {0} fails the last test.
  return !regra.empty() && !regra[0].IsNullOrEmpty() && regra[0].AsFloat() > 0;
}

bool usaImpostoEntradaAutomatico(db::Connection& conn) {
  auto st = conn.Prepare(
      "SELECT CASE WHEN INICIO_IMPOSTO_ENTRADA_AUTO IS NOT NULL THEN 1 ELSE 0 END "
      "IMPOSTO_ENTRADA_AUTOMATICO FROM KAPRO.CONFIG_KAPRO");
  st->Execute();
  // Without a row the && stops before Value(0) is read, which gives false. Only the first row
  // counts.
  const bool usa = st->Next() && st->Value(0).AsInteger() == 1;
  st->Close();
  return usa;
}

Variant inicioImpostoEntradaAutomatico(db::Connection& conn) {
  auto st = conn.Prepare("SELECT INICIO_IMPOSTO_ENTRADA_AUTO FROM KAPRO.CONFIG_KAPRO");
  st->Execute();
  // Null has two sources here, no configuration row or a row whose day is not set, and the caller
  // cannot tell them apart.
  Variant inicio = st->Next() ? st->Value(0) : Variant::Null();
  st->Close();
  return inicio;
}

// Category and both states must match exactly. Nature, framing and NCM may each be given or left
// empty in the rule, which makes eight levels: all three, then the pairs, then one alone, then
// none. Take an item with nature 1, framing 2 and NCM 50: a rule for nature 1 and framing 2
// without NCM is level 2 and beats one for nature 1 and NCM 50 without framing, level 3. A rule
// with framing 1 meets no level, because a criterion must be equal or empty, and is dropped.
TRetornaRegra buscaRegraImpostoEntradaICMS(db::Connection& conn, int categoria,
                                           const std::string& ufOrigem,
                                           const std::string& ufDestino, int natureza,
                                           int enquadramento, int classificacao,
                                           TDateTime dataEntrada) {
  const std::string nat = Igual("NATUREZA_ESTABELECIMENTO", "NATUREZA_ESTABELECIMENTO");
  const std::string enq = Igual("ENQUADRAMENTO_ESTABELECIMENTO", "ENQUADRAMENTO_ESTABELECIMENTO");
  const std::string ncm = Igual("ID_CLASSIFICACAO_FISCAL", "ID_CLASSIFICACAO_FISCAL");
  const std::string semNat = Vazio("NATUREZA_ESTABELECIMENTO");
  const std::string semEnq = Vazio("ENQUADRAMENTO_ESTABELECIMENTO");
  const std::string semNcm = Vazio("ID_CLASSIFICACAO_FISCAL");
  auto e = [](const std::string& a, const std::string& b, const std::string& c) {
    return a + " AND " + b + " AND " + c;
  };
  // The column order is the one RegraICMS indexes, from 0 to 31. Position 29 repeats the rate of
  // position 10 when the situation is '015' and is 0 otherwise; the comparison is with text,
  // leading zero included.
  return Busca(
      conn,
      "R.ID_PARAMETRO_IMP_ENT_ICMS, R.SEQUENCIAL_CATEGORIA_ENTRADA, R.UF_ORIGEM, R.UF_DESTINO, "
      "R.NATUREZA_ESTABELECIMENTO, R.ENQUADRAMENTO_ESTABELECIMENTO, R.DATA_INICIAL, "
      "R.DATA_FINAL, R.CODIGO_NATUREZA_OPERACAO, R.CODIGO_SITUACAO_TRIBUTARIA, R.ALIQUOTA, "
      "R.ALIQUOTA_REDUCAO, R.PERC_ST_INTERNO, R.PERC_ST_MVA, R.PERC_ST_REDUCAO, "
      "R.ALIQUOTA_DIFERIMENTO, R.USUARIO_CRIACAO, R.DATA_CRIACAO, R.USUARIO_ALTERACAO, "
      "R.DATA_ALTERACAO, R.ID_CLASSIFICACAO_FISCAL, R.ALIQUOTA_DIFERENCIAL, R.CREDITA_ICMS, "
      "R.CREDITA_ICMS_ST, R.CREDITA_DIFERENCIAL_ALIQUOTA, R.FORMATO_ICMS_ST_RETIDO, "
      "R.ALIQUOTA_ORIGEM, R.ALIQUOTA_ICMS_INTERNO, R.MOTIVO_REDUCAO_AD_REM MOTREDADREM, CASE "
      "WHEN R.CODIGO_SITUACAO_TRIBUTARIA = '015' THEN R.ALIQUOTA ELSE 0 END ADREMICMSRETEN, "
      "R.ALIQUOTA_AD_REM_ICMS_RET_ANT ADREMICMSRET, R.ALIQUOTA_DESTINO PERCENTUAL_DESTINO",
      "KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS",
      "R.SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA AND R.UF_ORIGEM = "
      ":UF_ORIGEM AND R.UF_DESTINO = :UF_DESTINO",
      {e(nat, enq, ncm), e(nat, enq, semNcm), e(nat, semEnq, ncm), e(semNat, enq, ncm),
       e(nat, semEnq, semNcm), e(semNat, semEnq, ncm), e(semNat, enq, semNcm),
       e(semNat, semEnq, semNcm)},
      {{"SEQUENCIAL_CATEGORIA_ENTRADA", Variant(categoria)},
       {"UF_ORIGEM", Variant(ufOrigem)},
       {"UF_DESTINO", Variant(ufDestino)},
       {"NATUREZA_ESTABELECIMENTO", Variant(natureza)},
       {"ENQUADRAMENTO_ESTABELECIMENTO", Variant(enquadramento)},
       {"ID_CLASSIFICACAO_FISCAL", Variant(classificacao)},
       {"DATA_ENTRADA", Variant(dataEntrada)}},
      kIcmsElementos);
}

TRetornaRegra buscaRegraImpostoEntradaIPI(db::Connection& conn, int categoria, int classificacao,
                                          int entidade, TDateTime dataEntrada) {
  const std::string ncm = Igual("ID_CLASSIFICACAO_FISCAL", "ID_CLASSIFICACAO_FISCAL");
  // Three levels: NCM with supplier, NCM alone, then rules without NCM. The second and third do
  // not test the supplier column, unlike the ICMS levels, which ask for an empty column wherever a
  // criterion is not matched.
  return Busca(
      conn,
      "R.ID_PARAMETRO_IMP_ENT_IPI, R.SEQUENCIAL_CATEGORIA_ENTRADA, R.ID_ENTIDADE, "
      "R.DATA_INICIAL, R.DATA_FINAL, R.CODIGO_SITUACAO_TRIBUTARIA, R.ALIQUOTA, "
      "R.USUARIO_CRIACAO, R.DATA_CRIACAO, R.USUARIO_ALTERACAO, R.DATA_ALTERACAO, "
      "R.ID_CLASSIFICACAO_FISCAL, R.CREDITA_IPI, R.DEBITA_IPI",
      "KAPRO_FIS.PARAMETRO_IMP_ENT_IPI",
      "R.SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA",
      {ncm + " AND " + Igual("ID_ENTIDADE", "ID_ENTIDADE"), ncm, Vazio("ID_CLASSIFICACAO_FISCAL")},
      {{"SEQUENCIAL_CATEGORIA_ENTRADA", Variant(categoria)},
       {"ID_CLASSIFICACAO_FISCAL", Variant(classificacao)},
       {"ID_ENTIDADE", Variant(entidade)},
       {"DATA_ENTRADA", Variant(dataEntrada)}},
      kIpiElementos);
}

TRetornaRegra buscaRegraImpostoEntradaPISCOFINS(db::Connection& conn, int categoria,
                                                int classificacao, int enquadramento, int entidade,
                                                TDateTime dataEntrada) {
  const std::string ncm = Igual("ID_CLASSIFICACAO_FISCAL", "ID_CLASSIFICACAO_FISCAL");
  // NVL on both sides lets a given framing of 0 match a rule whose framing is Null, which Igual
  // would not do.
  const std::string enq =
      "NVL(R.ENQUADRAMENTO_ESTABELECIMENTO, 0) = NVL(:ENQUADRAMENTO_ESTABELECIMENTO, 0)";
  // Five levels: NCM, framing and supplier; NCM and framing with no supplier; NCM and supplier
  // with no framing; NCM alone; no NCM. The first wraps the supplier in NVL, so a given supplier
  // of 0 already matches a rule without one at level 1. The last two test neither framing nor
  // supplier.
  return Busca(conn,
               "R.ID_PARAMETRO_IMP_ENT_PISCOFINS, R.SEQUENCIAL_CATEGORIA_ENTRADA, "
               "R.ENQUADRAMENTO_ESTABELECIMENTO, R.ID_ENTIDADE, R.DATA_INICIAL, R.DATA_FINAL, "
               "R.CODIGO_BASE_CREDITO, R.CODIGO_TIPO_CREDITO, R.CODIGO_SITUACAO_TRIBUTARIA, "
               "R.ALIQUOTA_PIS, R.ALIQUOTA_COFINS, R.CREDITO_PRESUMIDO, R.USUARIO_CRIACAO, "
               "R.DATA_CRIACAO, R.USUARIO_ALTERACAO, R.DATA_ALTERACAO, R.ID_CLASSIFICACAO_FISCAL, "
               "R.CREDITA_PIS, R.CREDITA_COFINS",
               "KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS",
               "R.SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA",
               {ncm + " AND " + enq + " AND NVL(R.ID_ENTIDADE, 0) = :ID_ENTIDADE",
                ncm + " AND " + enq + " AND " + Vazio("ID_ENTIDADE"),
                ncm + " AND " + Vazio("ENQUADRAMENTO_ESTABELECIMENTO") + " AND " +
                    Igual("ID_ENTIDADE", "ID_ENTIDADE"),
                ncm, Vazio("ID_CLASSIFICACAO_FISCAL")},
               {{"SEQUENCIAL_CATEGORIA_ENTRADA", Variant(categoria)},
                {"ID_CLASSIFICACAO_FISCAL", Variant(classificacao)},
                {"ENQUADRAMENTO_ESTABELECIMENTO", Variant(enquadramento)},
                {"ID_ENTIDADE", Variant(entidade)},
                {"DATA_ENTRADA", Variant(dataEntrada)}},
               kPisElementos);
}

}  // namespace kapro::entrada
